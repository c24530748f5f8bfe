// Archiving a base file into a zip archive and restoring one from an archive: the file
// dialogs, the questions, and the progress panel TFicheZip.
#pragma once

#include "Compactage.h"
#include "KalFichier.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;

// A frameless panel centred on the screen: the wait picture, the status text and the percent bar.
class TFicheZip : public QWidget {
 public:
  explicit TFicheZip(QWidget* Parent = nullptr);

  QLabel* Image1;
  QLabel* Panel1;
  QProgressBar* ProgressBar1;

  // Progress of the archive or the restore, in percent.
  void StatusBar(int Pourcentage);
};

// The open, save and folder dialogs of the command; tests script them.
class TDialoguesArchive {
 public:
  virtual ~TDialoguesArchive() = default;
  // False when cancelled.
  virtual bool Ouvrir(const QString& Dossier, const QString& Titre, const QString& Filtre, QString& Chemin);
  virtual bool Enregistrer(const QString& Dossier, const QString& Titre, const QString& Filtre, const QString& Nom,
                           QString& Chemin);
  // An existing folder, none of its files.
  virtual bool Repertoire(const QString& Dossier, const QString& Titre, QString& Chemin);
};

struct ChoixArchive {
  QString Source;  // the base to archive, or the archive to read
  QString Cible;   // the archive to write, or the folder to restore into
};

// The dialogs and questions; true when the operation may run. Both ask for a folder: the
// archive is written there under the proposed name, the base restored there under its own.
bool ChoisirFichiersArchive(bool Archive, TDialoguesArchive& Dialogues, ChoixArchive& Choix);
// The archive proposed for a base: X.kal -> X.kal.zip.
QString NomArchiveProposee(const QString& Base);
// A member of an archive that holds a base's header, and what the open's check of that header
// makes of it.
struct MembreBase {
  int Index;
  EnTeteDeBase Examen;
};
// The members of an archive that hold a base's header, whatever their names (not folders,
// links nor encrypted members), in their order; none when it holds no base.
std::vector<MembreBase> MembresBases(ArchiveZipLue& Archive);
// The name of the restored base: the member's own file name when it is a base, else the
// archive's name with ".kal" in place of ".zip" (a.kal.zip -> a.kal, sauvegarde.zip -> sauvegarde.kal).
// Never a hidden name: leading dots are dropped, and a member named ".kal" takes the archive's name.
QString NomBaseRestauree(const QString& Archive, const QString& Membre);
// Nom in Dossier, or "name (2).ext", "name (3).ext"... when taken: nothing is overwritten.
QString CheminLibre(const QString& Dossier, const QString& Nom);

// The room a restore may take in its folder: the bytes free there, and a cap whatever the room.
// Tests give their own.
class TPlaceRestauration {
 public:
  virtual ~TPlaceRestauration() = default;
  // -1 when it cannot be known.
  virtual int64_t OctetsLibres(const QString& Dossier);
  uint64_t Plafond = TailleMaximaleMembreZip;
};

// The whole command (archive flag); the default dialogs and room when none is given. Only the
// members that are bases are restored, each written under a provisional name and kept under its
// own only when the open's reader reads it; one that does not is removed, and one whose header
// refuses it (a newer version, a size the header belies) is not written: each is named with its
// reason. An archive without a base, or whose bases announce more than the cap or the room, is
// refused with nothing written; the room failing on the way leaves nothing written either. An
// archive of several bases has each restored, all named in the message. Returns the restored
// base when the user asked to open it (one base restored), else an empty text.
QString ArchiverRestaurerBase(bool Archive, TDialoguesArchive* Dialogues = nullptr, TPlaceRestauration* Place = nullptr);
