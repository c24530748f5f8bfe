// Where a printed document goes and what becomes of a print that fails. On the PDF printer the
// file is asked at each print (a question the program installs and tests script) and said when
// written; an error ends the job with a message naming what failed, never the program.
#pragma once

#include <QString>

#include <functional>

class TQuestionFichierImpression {
 public:
  virtual ~TQuestionFichierImpression() = default;
  // The save question of a PDF document: the folder and the name proposed; the path chosen,
  // false when cancelled. An existing file is only replaced once the user has agreed.
  virtual bool ChoisirFichierPdf(const QString& Dossier, const QString& Nom, QString& Chemin) = 0;
};

// The installed question; nullptr puts back the default, which asks nothing and takes the
// proposed file.
void FixerQuestionFichierImpression(TQuestionFichierImpression* Question);
// Installs the standard save dialog (the program does it once at start-up).
void InstallerQuestionFichierImpression();

// The folder where PDF documents are proposed: the user's documents folder, made when missing.
QString DossierDocumentsImpression();
// The name a document's file is proposed under: Document, the names of the selected classes,
// groups, teachers or subjects the print covers, and with AvecPeriode the period shown
// ("Bulletins 3A - 1er trimestre.pdf").
QString NomDocumentImpression(const QString& Document, bool AvecPeriode);

// The message of a print error: what failed (the preview, the printer, or the file and its
// folder) and why.
QString TexteErreurImpression(const QString& Cause, const QString& Fichier = QString(), bool Apercu = false);

// Runs a print command, or with Apercu a preview run; an exception is turned into the error
// message, an open document is abandoned, and nothing else changes. False after an error.
bool ImprimerSansRisque(const std::function<void()>& Impression, bool Apercu = false);

// Runs a job on the printer. On the PDF printer without a fixed file (Imprimante.FichierPdf)
// the file is asked first, the name proposed by NomDocument, and each file the job wrote whole
// is said (a job may write one per document). An interrupted job says so; on a file, its
// interrupted document is not written and a file of that name stays as it was. False when the
// question was cancelled, the job interrupted or failed (its error shown).
bool LancerTravailImpression(const std::function<void()>& Lancer, const std::function<QString()>& NomDocument);

// The loop of every settings dialog: Montrer shows a new dialog and returns its result; 1 runs
// Lancer once, 6 runs it in the preview and again on the printer when the preview asks so
// (else the dialog comes back), any other result ends the loop unless Autre (given that
// result) asks for the dialog again. A failed run shows its error and ends the loop; on the
// PDF printer the file is asked first, its name proposed by NomDocument.
void BouclerParametresImpression(const std::function<int()>& Montrer, const std::function<void()>& Lancer,
                                 const std::function<bool(int)>& Autre = {},
                                 const std::function<QString()>& NomDocument = {});
