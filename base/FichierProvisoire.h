// A file the program writes outside the base (a PDF, an archive, a picture) is written under a
// provisional name beside its final one and put in place only once complete and on the disk, so
// that an earlier file of that name stays whole whatever stops the writing (an error, a full
// disk, the program killed). What a stopped writing left behind goes at the next one there.
#pragma once

#include <QByteArray>
#include <QString>

class TFichierProvisoire {
 public:
  // A new empty file beside Final (beside its target when Final is a link), held locked while
  // this object lives; first, the provisional files a stopped writing left in that folder go.
  explicit TFichierProvisoire(const QString& Final);
  // Not put in place: the provisional file goes, the earlier file stays.
  ~TFichierProvisoire();
  TFichierProvisoire(const TFichierProvisoire&) = delete;
  TFichierProvisoire& operator=(const TFichierProvisoire&) = delete;

  bool Cree() const { return FDescripteur >= 0; }
  // The provisional file: written through its name or through Handle.
  const QString& Chemin() const { return FChemin; }
  const QString& Final() const { return FFinal; }
  int Handle() const { return FDescripteur; }
  // Why the file could not be made or put in place, in the user's words.
  const QString& Erreur() const { return FErreur; }
  // Sent to the disk, then renamed onto the final name with an earlier file's permissions.
  // False, with Erreur, when that fails: the provisional file is gone, the earlier one as it was.
  bool MettreEnPlace();
  void Abandonner();

 private:
  QString FFinal;
  QString FChemin;
  QString FErreur;
  int FDescripteur = -1;
};

// Octets written whole to Final through a provisional file. False, with Erreur, when Final
// could not be written: an earlier file of that name is then as it was.
bool EcrireFichierEntier(const QString& Final, const QByteArray& Octets, QString& Erreur);

// Whether Nom (a file name, without its folder) is of the kind given to provisional files.
bool EstNomProvisoire(const QString& Nom);

// Removes from Dossier the provisional files that no writing in progress holds (left by one
// that stopped on the way); the number removed.
int NettoyerFichiersProvisoires(const QString& Dossier);

// The reason of a system error (errno) in the user's words.
QString TexteErreurSysteme(int Code);
