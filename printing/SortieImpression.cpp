/*
 * Runs print jobs for the settings dialogs and tells the user how they ended.
 * BouclerParametresImpression shows the dialog and sends its result to a preview, through
 * ImprimerSansRisque, or to the printer, through LancerTravailImpression. The latter settles the
 * PDF file, runs the engine, then reads what the printer recorded in BilanFichiers and the
 * ImpressionInterrompue flag. Exceptions from the engine stop here and become a message built by
 * TexteErreurImpression. Much of the state is global, so flags are reset before or after a run to
 * keep one job from affecting the next.
 */
#include "SortieImpression.h"

#include "FichePrevoir.h"
#include "KalPrChoix.h"
#include "Kalprutl.h"

#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Traduc.h"
#include "VclFichi.h"
#include "VclPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Accepts the proposed folder and name without showing anything; in force until another question
// is installed.
class TQuestionParDefaut : public TQuestionFichierImpression {
 public:
  bool ChoisirFichierPdf(const QString& Dossier, const QString& Nom, QString& Chemin) override {
    Chemin = QDir(Dossier).filePath(Nom);
    return true;
  }
};

// The detailed view of the dialog shows each column's title whole ("Dernière modification").
void ElargirColonnes(QFileDialog& Dialogue) {
  auto* vue = Dialogue.findChild<QTreeView*>(u"treeView"_s);
  // The view is looked up by its object name inside the dialog; when there is none, the dialog
  // keeps its size.
  if (vue == nullptr) return;
  QHeaderView* titres = vue->header();
  int total = 0;
  for (int i = 0; i < titres->count(); ++i) {
    if (titres->isSectionHidden(i)) continue;
    // A column can grow to its title's width but does not shrink. Hidden columns are left out of
    // the total; visible columns adding up to 700 give a dialog at least 960 wide.
    titres->resizeSection(i, std::max(titres->sectionSize(i), titres->sectionSizeHint(i)));
    total += titres->sectionSize(i);
  }
  // Room beside the view for the places list and the frames.
  Dialogue.resize(std::max(Dialogue.width(), total + 260), Dialogue.height());
}

class TQuestionDialogue : public TQuestionFichierImpression {
 public:
  // Chemin is written only after an accepted choice, so a cancelled dialog leaves the caller's
  // value as it was.
  bool ChoisirFichierPdf(const QString& Dossier, const QString& Nom, QString& Chemin) override {
    QFileDialog dialogue(QApplication::activeWindow(), Traduire("SortieImpressionTitre", u"Enregistrer le document PDF"_s),
                         QDir(Dossier).filePath(Nom), Traduire("SortieImpressionFiltre", u"Documents PDF (*.pdf)"_s));
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // Added by the dialog when the name typed has no extension.
    dialogue.setDefaultSuffix(u"pdf"_s);
    ElargirColonnes(dialogue);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return false;
    Chemin = dialogue.selectedFiles().constFirst();
    return true;
  }
};

TQuestionParDefaut QuestionParDefaut;
TQuestionFichierImpression* QuestionCourante = &QuestionParDefaut;

bool ImprimantePdfCourante() {
  const int i = Imprimante.PrinterIndex();
  // The index is tested first because a negative one means no current printer, and Peripherique
  // must not be asked for it.
  return i >= 0 && Imprimante.Peripherique(i).EstImprimantePdf();
}

// The text of the exception being handled.
QString CauseCourante() {
  try {
    // Rethrows the exception in progress to sort it by type, so this must be called from inside a
    // catch block; without a current exception, the bare throw would end the program.
    throw;
  } catch (const EVekPrinter& e) {
    return e.Texte();
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return Traduire("SortieImpressionErreurInconnue", u"erreur inconnue"_s);
  }
}

// An engine without its final block may leave the document open: it is abandoned.
void AbandonnerTravail() {
  if (!Imprimante.ImpressionEnCours) return;
  try {
    // Aborted is set before the document is closed, so that closing it counts as an abandonment. A
    // second exception is swallowed because the first error is the one being reported.
    Imprimante.Aborted = true;
    Imprimante.TerminerDocument();
  } catch (...) {
  }
}

// To be called from a catch block, since CauseCourante needs the current exception. The message is
// composed before the job is abandoned, while the printer is still as the error left it.
void SignalerErreur(const QString& Fichier, bool Apercu) {
  const QString message = TexteErreurImpression(CauseCourante(), Fichier, Apercu);
  AbandonnerTravail();
  qWarning("%s", qUtf8Printable(message));
  AfficherMessage(true, message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

// The names of the records of a selection: the first three, then "etc".
template <class Nom>
QString NomsSelection(const TypeTableauIndices& Selection, Nom NomDe) {
  QStringList noms;
  // Selections count from 1. Up to four non-blank names are gathered, the fourth serving only to
  // show that there are more: 3A, 3B, 3C, 3D, 3E stops at 3D and gives "3A, 3B, 3C etc", while
  // exactly three names are listed without "etc".
  for (uint32_t i = 1; i <= Selection.Nombre && noms.size() <= 3; ++i) {
    const QString n = NomDe(Selection[i]).trimmed();
    if (!n.isEmpty()) noms << n;
  }
  if (noms.size() > 3) {
    noms.removeLast();
    return noms.join(u", "_s) + u" etc"_s;
  }
  return noms.join(u", "_s);
}

QString NomsSelectionCourante() {
  // When everything is printed no name is listed, so the file keeps the plain document name.
  if (ChoixDocuments == ChoixTout) return {};
  switch (ListeRessourceCourante) {
    case 1:
      return NomsSelection(DescripteursListesRessources[1].Selection, [](uint32_t n) -> QString {
        if (TableMatieres == nullptr || n == 0) return {};
        GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
        AllerAEnregistrement(TableMatieres, n);
        // A record that cannot be reached gives an empty name, which NomsSelection skips.
        return StatutTable == StatutTrouve ? TableMatieres->Libelle.EnQString() : QString();
      });
    case 2:
      return NomsSelection(DescripteursListesRessources[2].Selection, [](uint32_t n) {
        return NomEnregistrement(TableProfesseurs, n, EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
      });
    case 4:
      return NomsSelection(DescripteursListesRessources[4].Selection, [](uint32_t n) {
        return NomEnregistrement(TableGroupes, n, EmpilerPositionGroupes, DepilerPositionGroupes);
      });
    case 3:
    case 5:
      // Students are printed by the classes they are chosen from.
      return NomsSelection(DescripteursListesRessources[3].Selection, [](uint32_t n) {
        return NomEnregistrement(TableClasses, n, EmpilerPositionClasses, DepilerPositionClasses);
      });
    default:
      return {};
  }
}

QString NomPeriode() {
  QString t;
  TextePeriodeImprimee(t, false);
  t = t.trimmed();
  for (const QString& du : {u"du "_s, u"de "_s})
    if (t.startsWith(du, Qt::CaseInsensitive)) t = t.mid(du.size());
  // The leading article is dropped whatever its case, then the rest is lowered: "Du 1er Trimestre"
  // becomes "1er trimestre", which reads well after the dash in the file name.
  return t.toLower();
}

// A file name of the document's name: portable, never empty.
QString NomFichier(const QString& Nom) {
  // The name is cut to 150 characters before it is made portable, since a list of selected names
  // can be long. The emptiness test comes after, because cleaning may leave nothing.
  QString n = NomFichierPortable(Nom.left(150));
  if (n.isEmpty()) n = Traduire("SortieImpressionNomParDefaut", u"Impression"_s);
  return n + u".pdf"_s;
}

// The PDF printer writes to the file asked for one job (none: the printer's own file stays),
// and drops an interrupted document rather than leave its pages under that name.
class GardeFichierPdf {
 public:
  // FPose records whether this guard set the file, so the destructor does not clear a path that
  // was fixed elsewhere. Dropping interrupted documents is switched on in both cases.
  explicit GardeFichierPdf(const QString& Fichier) : FPose(!Fichier.isEmpty()) {
    if (FPose) Imprimante.FichierPdf = Fichier;
    Imprimante.AbandonnerDocumentInterrompu = true;
  }
  ~GardeFichierPdf() {
    if (FPose) Imprimante.FichierPdf.clear();
    Imprimante.AbandonnerDocumentInterrompu = false;
  }
  // A copy would clear the path and the flag a second time, possibly while the job is still
  // running.
  GardeFichierPdf(const GardeFichierPdf&) = delete;
  GardeFichierPdf& operator=(const GardeFichierPdf&) = delete;

 private:
  bool FPose;
};

// Why a PDF file cannot be written there (its folder missing, not a folder or protected, the
// file protected), after a " : "; empty when nothing stands in the way.
QString ObstacleFichierPdf(const QString& Fichier) {
  const QFileInfo f(Fichier);
  const QFileInfo dossier(f.absolutePath());
  // Tested before the missing folder case, so that a path occupied by an ordinary file gets its
  // own message.
  if (dossier.exists() && !dossier.isDir())
    return Traduire("SortieImpressionPasUnDossier", u" : « %1 » n'est pas un dossier"_s).arg(dossier.filePath());
  if (!dossier.isDir())
    return Traduire("SortieImpressionDossierAbsent", u" : le dossier « %1 » n'existe pas"_s).arg(dossier.filePath());
  if (!dossier.isWritable())
    return Traduire("SortieImpressionDossierProtege", u" : le dossier « %1 » est protégé en écriture"_s).arg(dossier.filePath());
  if (f.exists() && !f.isWritable())
    return Traduire("SortieImpressionFichierProtege", u" : le fichier est protégé en écriture"_s);
  // The rights shown are not always those applied (a system folder, a read-only medium): tried.
  QFile essai(Fichier);
  // Must be read before the open, which creates a missing file. Append mode leaves the content of
  // an existing file intact, and a file created just for the trial is removed afterwards.
  const bool existait = essai.exists();
  if (!essai.open(QIODevice::Append))
    return existait ? Traduire("SortieImpressionFichierProtege", u" : le fichier est protégé en écriture"_s)
                    : Traduire("SortieImpressionDossierProtege", u" : le dossier « %1 » est protégé en écriture"_s)
                          .arg(dossier.filePath());
  essai.close();
  if (!existait) essai.remove();
  return {};
}

void Informer(const QString& Texte) {
  AfficherMessage(true, Texte, QString(), GenreInformation, Boutons({BoutonOK}));
}

// What an interrupted job left: on a file, the documents finished before the interruption; the
// interrupted one is not written, and a file of its name stays as it was.
QString TexteInterruption(bool Pdf, const TVekPrinter::TBilanFichiers& Bilan, const QString& Fichier) {
  const QString titre = Traduire("SortieImpressionInterrompue", u"Impression interrompue"_s);
  if (!Pdf)
    return titre + Traduire("SortieImpressionInterrompueImprimante",
                            u" : les pages terminées avant l'interruption ont été envoyées à l'imprimante."_s);
  QStringList ecrits;
  for (const QString& f : Bilan.Ecrits) ecrits << QDir::toNativeSeparators(f);
  if (!ecrits.isEmpty())
    return titre + Traduire("SortieImpressionInterrompueDocuments",
                            u".\nLes documents terminés avant l'interruption sont enregistrés, un par fichier :\n%1"_s)
                       .arg(ecrits.join(u'\n'));
  QString t = titre + Traduire("SortieImpressionInterrompueRien", u" : le document n'a pas été enregistré."_s);
  // The first file the printer reports as left alone is named, or the requested one if it reports
  // none. The sentence is added only if that file really exists.
  const QString laisse = Bilan.Laisses.value(0, Fichier);
  if (!laisse.isEmpty() && QFileInfo(laisse).isFile())
    t += u'\n' + Traduire("SortieImpressionInterrompueIntact", u"Le fichier « %1 » n'a pas été modifié."_s)
                     .arg(QDir::toNativeSeparators(laisse));
  return t;
}

}  // namespace

// Only the pointer is kept, so the question must outlive its use here.
void FixerQuestionFichierImpression(TQuestionFichierImpression* Question) {
  QuestionCourante = Question != nullptr ? Question : &QuestionParDefaut;
}

void InstallerQuestionFichierImpression() {
  // Static, so that the pointer kept in QuestionCourante stays valid after this function returns.
  static TQuestionDialogue dialogue;
  FixerQuestionFichierImpression(&dialogue);
}

QString DossierDocumentsImpression() {
  QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The home folder stands in when the system gives no documents folder.
  if (dossier.isEmpty()) dossier = QDir::homePath();
  QDir().mkpath(dossier);
  return dossier;
}

QString NomDocumentImpression(const QString& Document, bool AvecPeriode) {
  QString nom = Document;
  const QString selection = NomsSelectionCourante();
  // An empty part brings no separator: without selection or period the result is Document alone.
  if (!selection.isEmpty()) nom += u' ' + selection;
  if (AvecPeriode) {
    const QString periode = NomPeriode();
    if (!periode.isEmpty()) nom += u" - "_s + periode;
  }
  return nom;
}

// The subject of the message is chosen in order: the preview, the file, the printer, then no
// printer at all. With an empty Fichier outside a preview, the PDF printer's own fixed file is
// used if there is one.
QString TexteErreurImpression(const QString& Cause, const QString& Fichier, bool Apercu) {
  QString fichier = Fichier;
  QString imprimante;
  // Asking the printer may itself throw, and this often runs while another error is being handled;
  // the message is then built with what is known so far.
  try {
    if (fichier.isEmpty() && !Apercu && ImprimantePdfCourante()) fichier = Imprimante.FichierPdf;
    const int i = Imprimante.PrinterIndex();
    if (i >= 0) imprimante = Imprimante.Printers().value(i);
  } catch (...) {
  }
  QString quoi;
  QString obstacle;
  if (Apercu) {
    quoi = Traduire("SortieImpressionApercu", u"L'aperçu n'a pas pu être préparé"_s);
  } else if (!fichier.isEmpty()) {
    obstacle = ObstacleFichierPdf(fichier);
    quoi = Traduire("SortieImpressionFichier", u"Le fichier « %1 » n'a pas pu être écrit"_s).arg(QDir::toNativeSeparators(fichier)) +
           obstacle;
  } else if (!imprimante.isEmpty()) {
    quoi = Traduire("SortieImpressionImprimante", u"L'imprimante « %1 » n'a pas pu imprimer"_s).arg(imprimante);
  } else {
    quoi = Traduire("SortieImpressionAucuneImprimante", u"Aucune imprimante n'est disponible"_s);
  }
  // The folder or the file is the cause: the printer's own error only follows from it.
  if (!obstacle.isEmpty() || Cause.isEmpty())
    return Traduire("SortieImpressionAnnulee", u"Impression annulée."_s) + u'\n' + quoi + u'.';
  QString texte = Traduire("SortieImpressionAnnulee", u"Impression annulée."_s) + u'\n' + quoi + u".\n"_s +
                  Traduire("SortieImpressionCause", u"Cause : %1"_s).arg(Cause);
  // A document is put under its file's name only when whole: the file there is the earlier one.
  if (!fichier.isEmpty() && QFileInfo(fichier).isFile())
    texte += u'\n' + Traduire("SortieImpressionFichierIntact", u"Le fichier qui portait déjà ce nom n'a pas été modifié."_s);
  return texte;
}

bool ImprimerSansRisque(const std::function<void()>& Impression, bool Apercu) {
  try {
    Impression();
    return true;
  } catch (...) {
    // No file is passed: TexteErreurImpression finds the printer's fixed file by itself when there
    // is one.
    SignalerErreur(QString(), Apercu);
    return false;
  }
}

// The steps must keep this order: settle the file, check it can be written, clear the results,
// run, then read the results. A recorded error is reported before an interruption, and an
// interruption before success.
bool LancerTravailImpression(const std::function<void()>& Lancer, const std::function<QString()>& NomDocument) {
  QString fichier;
  bool demande = false;
  bool pdf = false;
  try {
    pdf = ImprimantePdfCourante();
    if (pdf) {
      fichier = Imprimante.FichierPdf;
      // A path already fixed on the printer is used without a question, and demande stays false,
      // so no success message follows either.
      if (fichier.isEmpty()) {
        const QString dossier = DossierDocumentsImpression();
        const QString nom = NomFichier(NomDocument ? NomDocument() : QString());
        // Cancelling is the user's own choice, so it returns false without a message.
        if (!QuestionCourante->ChoisirFichierPdf(dossier, nom, fichier)) return false;
        demande = true;
      }
      // A folder that cannot take the file: said at once, nothing is printed.
      if (!ObstacleFichierPdf(fichier).isEmpty()) {
        const QString message = TexteErreurImpression(QString(), fichier);
        qWarning("%s", qUtf8Printable(message));
        AfficherMessage(true, message, QString(), GenreAlerte, Boutons({BoutonOK}));
        return false;
      }
    }
    // Cleared before the run, otherwise the files, error or interruption of an earlier job would
    // be reported for this one.
    Imprimante.BilanFichiers = {};
    ImpressionInterrompue = 0;
    // The guard ends with the try block, so FichierPdf is already cleared when the catch runs;
    // that is why fichier is passed explicitly to SignalerErreur.
    GardeFichierPdf garde(demande ? fichier : QString());
    Lancer();
  } catch (...) {
    SignalerErreur(fichier, false);
    return false;
  }
  const TVekPrinter::TBilanFichiers bilan = Imprimante.BilanFichiers;
  // An error can also be recorded by the printer without an exception reaching this point, so a
  // normal return of Lancer does not prove success.
  if (!bilan.Erreur.isEmpty()) {
    const QString message = TexteErreurImpression(bilan.Erreur, bilan.FichierEnErreur);
    qWarning("%s", qUtf8Printable(message));
    AfficherMessage(true, message, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  if (ImpressionInterrompue == 1) {
    // Lowered once read, so that it does not mark a later job as interrupted.
    ImpressionInterrompue = 0;
    Informer(TexteInterruption(pdf, bilan, fichier));
    return false;
  }
  // Said only when the job wrote its files (an engine may find nothing to print).
  if (bilan.Ecrits.isEmpty() || !demande) return true;
  QStringList ecrits;
  for (const QString& f : bilan.Ecrits) ecrits << QDir::toNativeSeparators(f);
  if (ecrits.size() > 1)
    Informer(Traduire("SortieImpressionEnregistres", u"Les %1 documents sont enregistrés, un par fichier :\n%2"_s)
                 .arg(ecrits.size())
                 .arg(ecrits.join(u'\n')));
  else
    Informer(Traduire("SortieImpressionEnregistre", u"Le document est enregistré dans le fichier :\n%1"_s)
                 .arg(ecrits.constFirst()));
  return true;
}

void BouclerParametresImpression(const std::function<int()>& Montrer, const std::function<void()>& Lancer,
                                 const std::function<bool(int)>& Autre, const std::function<QString()>& NomDocument) {
  for (;;) {
    const int resultat = Montrer();
    if (resultat == 6) {
      // Any backdrop still held by the global is deleted first; deleting a null pointer does
      // nothing.
      delete FichePrevoirPanel;
      FichePrevoirPanel = new TFichePrevoirPanel();
      FichePrevoirPanel->show();
      // The backdrop goes however the engine ends.
      struct Fond {
        ~Fond() {
          delete FichePrevoirPanel;
          FichePrevoirPanel = nullptr;
        }
      } fond;
      ApercuSansZoom = 1;
      // A failed job ends the loop: its message has been shown.
      if (!ImprimerSansRisque(Lancer, true)) {
        // A print request raised before the failure is dropped, so that it cannot start a job
        // after a later preview.
        ImpressionDepuisApercu = 0;
        return;
      }
      // The same Lancer runs a second time, so the destination canvas is first switched to the
      // printer without zoom. The request is lowered before the job starts. When the preview asked
      // for nothing, the loop shows a new dialog.
      if (ImpressionDepuisApercu == 1) {
        VekCanvasDestination.SetSurImprimante(true);
        VekCanvasDestination.SetAvecZoom(false);
        PoursuivreApercu = 1;
        ImpressionDepuisApercu = 0;
        LancerTravailImpression(Lancer, NomDocument);
        return;
      }
    } else if (resultat == 1) {
      LancerTravailImpression(Lancer, NomDocument);
      // Returns whatever the outcome, since the job has already reported a failure or interruption
      // itself.
      return;
    } else if (!Autre || !Autre(resultat)) {
      return;
    }
  }
}
