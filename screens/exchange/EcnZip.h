// Archiving a base file into a zip archive and restoring one from an archive: the file
// dialogs, the questions, and the progress panel TFicheZip.
#pragma once

#include <QString>
#include <QWidget>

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
  QString Cible;   // the archive to write, or the file to restore
};

// The dialogs and questions; true when the operation may run. A restore asks for a folder and
// writes the proposed name there.
bool ChoisirFichiersArchive(bool Archive, TDialoguesArchive& Dialogues, ChoixArchive& Choix);
// The names proposed: X.kal -> X.kal.zip; X.kal.zip -> X.kal_Archive.kal (or .tut, or .???).
QString NomArchiveProposee(const QString& Base);
QString NomRestaurationProposee(const QString& Archive, QString* Filtre = nullptr);

// The whole command (archive flag); the default dialogs when none is given.
void ArchiverRestaurerBase(bool Archive, TDialoguesArchive* Dialogues = nullptr);
