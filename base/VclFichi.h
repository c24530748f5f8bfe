// The state of one open file (loaded, modified, read-only, its folder and name) announced
// through events, the path routines that go with it, and the program's own folder.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

using TNotifyEvent = std::function<void(QObject* Sender)>;

class TFichier : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Consulte READ Consulte WRITE FixerConsulte)
  Q_PROPERTY(bool Charge READ Charge WRITE FixerCharge)
  Q_PROPERTY(bool Modifie READ Modifie WRITE FixerModifie)
  Q_PROPERTY(bool Active READ Active WRITE FixerActive)
  Q_PROPERTY(QString Repertoire READ Repertoire WRITE FixerRepertoire)
  Q_PROPERTY(QString NomFichier READ NomFichier WRITE FixerNomFichier)

 public:
  explicit TFichier(QObject* Proprietaire = nullptr);
  ~TFichier() override;

  // Read-only file: never offered for saving.
  bool Consulte() const { return FConsulte; }
  void FixerConsulte(bool Valeur) { FConsulte = Valeur; }
  // Unloading also clears Modifie (OnCharge fires first, then OnModifie).
  bool Charge() const { return FCharge; }
  void FixerCharge(bool Valeur);
  bool Modifie() const { return FModifie; }
  void FixerModifie(bool Valeur);
  bool Active() const { return FActive; }
  void FixerActive(bool Valeur) { FActive = Valeur; }
  // Kept without a trailing "/", except the root "/".
  const QString& Repertoire() const { return FRepertoire; }
  void FixerRepertoire(const QString& Valeur);
  const QString& NomFichier() const { return FNomFichier; }
  void FixerNomFichier(const QString& Valeur);

  // Fired only when the value changes.
  TNotifyEvent OnCharge;
  TNotifyEvent OnModifie;
  TNotifyEvent OnNomFichier;

 private:
  bool FConsulte = false;
  bool FCharge = false;
  bool FModifie = false;
  bool FActive = false;
  QString FRepertoire;
  QString FNomFichier;
};

// Result := Nom when Dossier is empty, else Dossier without one trailing "/", "/", Nom.
void ConcatenerChemin(QString& Resultat, const QString& Dossier, const QString& Nom);

// True when the path's last component is empty, or when that entry (file, folder or link)
// exists with exactly that name: the file system tells case apart.
bool CheminExiste(const QString& Chemin);

// A file name made of a text, for any file system the file may be copied to: its letters kept,
// accents included; the characters a name cannot hold there (\ / : * ? " < > | and controls)
// become "-", and the blanks and dots it cannot end with are dropped. Empty when nothing is left.
QString NomFichierPortable(const QString& Texte);

// The program's own folder for its side files, logo and temporary files: the executable's
// folder when it is writable, else the user's data folder (created when missing). No
// trailing "/". Every unit asks here.
QString RepertoireExecutable();
// The same choice for a given executable's folder.
QString ChoisirRepertoireExecutable(const QString& DossierProgramme);
