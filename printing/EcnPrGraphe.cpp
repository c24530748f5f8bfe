/*
 * Runs the modal form that previews and prints the class graphs. Checking a radio button leads to
 * BtnRadioClick, which lists the documents and builds the first one as page objects in
 * PagesRapports; the navigation buttons then rebuild for another document or move within those
 * pages. The preview borrows a raw pointer into PagesRapports, so it is cleared before the list is
 * emptied or replaced. Title prefix, footer, font and identity option live in globals shared with
 * the page builder, and an edit changes the built pages in place. Closing with result 1 prints the
 * documents one by one, reusing the same page list.
 */
#include "EcnPrGraphe.h"

#include "DemandeEcrans.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "EcnAffResultatClasseGraphique.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalEleve.h"
#include "EcnPrUtl.h"
#include "Kalprutl.h"
#include "Messages.h"
#include "PatienterImp.h"
#include "SortieImpression.h"
#include "Traduc.h"
#include "VclFichi.h"
#include "VclPrint.h"

using namespace Qt::StringLiterals;

// Set by done before it prints and frees the graph data, and read by the form's destructor so that
// the same release is not repeated. FormShow puts it back to 0.
uint8_t ImpressionGrapheEnCours = 0;

namespace {

// A printer error is shown, never passed to the event loop.
void Proteger(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EVekPrinter& e) {
    AfficherMessage(true, e.Texte(), QString(), GenreAlerte, Boutons({BoutonOK}));
  }
}

// The selection is indexed from 1 to Nombre and may hold zero entries, which are not counted, so
// the result can be lower than Nombre.
int ElevesChoisis() {
  int n = 0;
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) ++n;
  return n;
}

// Takes the selection's count as it stands, with no test of single entries as ElevesChoisis does.
int ClassesChoisies() { return static_cast<int>(DescripteursListesRessources[3].Selection.Nombre); }

QString NomDocumentGraphes() {
  return NomDocumentImpression(Traduire("EcnPrGrapheNomDocument", "Graphes"), true);
}

// A negative index means that no printer is selected: the answer is then false and no device is
// looked up.
bool ImprimantePdf() {
  const int i = Imprimante.PrinterIndex();
  return i >= 0 && Imprimante.Peripherique(i).EstImprimantePdf();
}

// On the PDF file printer each document of "Tout imprimer" goes to its own file, named after
// the student or class it shows, when there are several; a single document keeps the name asked.
// Two documents whose names would make one file name are numbered apart.
class GardeFichiersNommes {
 public:
  // Keeps the file name asked for, then splits it into the parts that Choisir recombines.
  // "/tmp/notes.pdf" gives folder "/tmp", name "notes" and suffix "pdf"; an empty name falls back
  // to a default file in the documents folder.
  GardeFichiersNommes() : FFichier(Imprimante.FichierPdf) {
    QString base = FFichier;
    if (base.isEmpty())
      base = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                 .filePath(Traduire("EcnPrGrapheImpressionGraphe", "Impression des graphes") + u".pdf"_s);
    const QFileInfo f(base);
    FDossier = f.absolutePath();
    FNom = f.completeBaseName();
    FSuffixe = f.suffix().isEmpty() ? u"pdf"_s : f.suffix();
  }
  // The name asked for comes back however the printing ends, an exception included, so a later job
  // does not inherit the last student's file name.
  ~GardeFichiersNommes() { Imprimante.FichierPdf = FFichier; }
  GardeFichiersNommes(const GardeFichiersNommes&) = delete;
  GardeFichiersNommes& operator=(const GardeFichiersNommes&) = delete;
  // Must be called before the document's job starts. With FNom "Graphes", a first "Dupont" gives
  // "Graphes - Dupont.pdf", and a later "DUPONT" finds its folded name taken and becomes "Graphes
  // - DUPONT (2).pdf".
  void Choisir(int32_t Document) {
    QString qui = NomFichierPortable(NomDocumentGraphe(Document));
    // A name with nothing left once made portable is replaced by the document's number.
    if (qui.isEmpty()) qui = QString::number(Document);
    QString nom = u"%1 - %2"_s.arg(FNom, qui);
    // Case aside: a file system may not tell "Le Gall" from "LE GALL".
    for (int k = 2; FPris.contains(nom.toCaseFolded()); ++k) nom = u"%1 - %2 (%3)"_s.arg(FNom, qui).arg(k);
    // The folded form is stored, since that is what the search above compares.
    FPris.insert(nom.toCaseFolded());
    Imprimante.FichierPdf = QDir(FDossier).filePath(nom + u'.' + FSuffixe);
  }

 private:
  QString FFichier, FDossier, FNom, FSuffixe;
  QSet<QString> FPris;
};

}  // namespace

// ---- Preview ----

TApercuGraphe::TApercuGraphe(QWidget* Parent) : QWidget(Parent) {
  setObjectName(u"PanelPreview"_s);
  setMinimumSize(460, 330);
  // The widget paints just the page image in paintEvent, so Qt has to fill the grey around it from
  // the palette.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(p);
}

// Borrows the page without owning it and renders its image at once. A page changed afterwards has
// to be passed again to be seen, and null has to be passed before the page is destroyed.
void TApercuGraphe::Montrer(const PageGraphe* Page) {
  FPage = Page;
  FImage = Page != nullptr ? Page->Rapport->Apercu() : QImage();
  update();
}

void TApercuGraphe::paintEvent(QPaintEvent*) {
  if (FImage.isNull()) return;
  QPainter p(this);
  // Centred, but never at a negative offset: an image 400 wide in a widget 460 wide starts at 30,
  // and one 500 wide starts at 0 with its right side cut.
  p.drawImage(QPoint(std::max(0, (width() - FImage.width()) / 2), std::max(0, (height() - FImage.height()) / 2)),
              FImage);
}

// ---- Print dialog ----

TDialogueImpressionGraphe::TDialogueImpressionGraphe(int32_t NombrePages, QWidget* Parent) : QDialog(Parent) {
  setObjectName(u"DialogueImpressionGraphe"_s);
  setWindowTitle(Traduire("EcnPrGrapheImpressionGraphe", "Impression des graphes"));
  auto* g = new QGridLayout(this);
  ComboImprimante = new QComboBox(this);
  ComboImprimante->setObjectName(u"ComboImprimante"_s);
  // If the printers cannot be listed the combo stays empty at index -1, which BtnConfigClick reads
  // as "keep the current printer".
  try {
    ComboImprimante->addItems(Imprimante.Printers());
    ComboImprimante->setCurrentIndex(Imprimante.PrinterIndex());
  } catch (const EVekPrinter&) {
  }
  // With no pages the range is still the valid 1 to 1.
  const int32_t n = std::max(1, NombrePages);
  PremierePage = new QSpinBox(this);
  PremierePage->setObjectName(u"PremierePage"_s);
  PremierePage->setRange(1, n);
  PremierePage->setValue(1);
  DernierePage = new QSpinBox(this);
  DernierePage->setObjectName(u"DernierePage"_s);
  DernierePage->setRange(1, n);
  DernierePage->setValue(n);
  Copies = new QSpinBox(this);
  Copies->setObjectName(u"Copies"_s);
  Copies->setRange(1, 99);
  g->addWidget(new QLabel(Traduire("EcnPrGrapheImprimante", "Imprimante :"), this), 0, 0);
  g->addWidget(ComboImprimante, 0, 1, 1, 3);
  g->addWidget(new QLabel(Traduire("EcnPrGraphePagesDe", "Pages de"), this), 1, 0);
  g->addWidget(PremierePage, 1, 1);
  g->addWidget(new QLabel(Traduire("EcnPrGraphePagesA", "à"), this), 1, 2);
  g->addWidget(DernierePage, 1, 3);
  g->addWidget(new QLabel(Traduire("EcnPrGrapheCopies", "Nb. de copies"), this), 2, 0);
  g->addWidget(Copies, 2, 1);
  BtnOK = new QPushButton(u"OK"_s, this);
  BtnOK->setObjectName(u"BtnOK"_s);
  BtnOK->setDefault(true);
  BtnAnnuler = new QPushButton(Traduire("EcnPrGrapheAnnuler", "Annuler"), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  g->addWidget(BtnOK, 3, 2);
  g->addWidget(BtnAnnuler, 3, 3);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
  // The two handlers keep the first page at or below the last by dragging the other box along:
  // with 1 to 2 shown, raising the first page to 4 sets the last to 4. The nested signal then
  // finds equal values and stops.
  connect(PremierePage, &QSpinBox::valueChanged, this, [this](int v) {
    if (DernierePage->value() < v) DernierePage->setValue(v);
  });
  connect(DernierePage, &QSpinBox::valueChanged, this, [this](int v) {
    if (PremierePage->value() > v) PremierePage->setValue(v);
  });
}

// ---- The form ----

TFichePrGraphe::TFichePrGraphe(QWidget* Parent) : QDialog(Parent) {
  setObjectName(u"FichePrGraphe"_s);
  setWindowTitle(Traduire("EcnPrGrapheTitre", "Impression des graphes"));
  auto* principal = new QVBoxLayout(this);
  OngletParametres = new QTabWidget(this);
  OngletParametres->setObjectName(u"OngletParametres"_s);
  principal->addWidget(OngletParametres);

  PageApercu = new QWidget(OngletParametres);
  auto* apercu = new QVBoxLayout(PageApercu);
  PanelPreview = new TApercuGraphe(PageApercu);
  apercu->addWidget(PanelPreview, 1);
  GroupBoxApercu = new QGroupBox(Traduire("EcnPrGrapheApercuDuGraphe", "Aperçu du graphe"), PageApercu);
  GroupBoxApercu->setObjectName(u"GroupBoxApercu"_s);
  auto* nav = new QHBoxLayout(GroupBoxApercu);
  BtnPrecedent = new QPushButton(Traduire("EcnPrGraphePrecedent", "&Précédent"), GroupBoxApercu);
  BtnPrecedent->setObjectName(u"BtnPrecedent"_s);
  LabelGrapheEnCours = new QLabel(GroupBoxApercu);
  LabelGrapheEnCours->setObjectName(u"LabelGrapheEnCours"_s);
  LabelGrapheEnCours->setMinimumWidth(200);
  BtnSuivant = new QPushButton(Traduire("EcnPrGrapheSuivant", "&Suivant"), GroupBoxApercu);
  BtnSuivant->setObjectName(u"BtnSuivant"_s);
  BtnPagePrecedente = new QToolButton(GroupBoxApercu);
  BtnPagePrecedente->setObjectName(u"BtnPagePrecedente"_s);
  BtnPagePrecedente->setArrowType(Qt::LeftArrow);
  LabelPage = new QLabel(GroupBoxApercu);
  LabelPage->setObjectName(u"LabelPage"_s);
  LabelPage->setMinimumWidth(80);
  LabelPage->setAlignment(Qt::AlignCenter);
  BtnPageSuivante = new QToolButton(GroupBoxApercu);
  BtnPageSuivante->setObjectName(u"BtnPageSuivante"_s);
  BtnPageSuivante->setArrowType(Qt::RightArrow);
  nav->addWidget(BtnPrecedent);
  nav->addWidget(LabelGrapheEnCours, 1);
  nav->addWidget(BtnSuivant);
  nav->addSpacing(20);
  nav->addWidget(BtnPagePrecedente);
  nav->addWidget(LabelPage);
  nav->addWidget(BtnPageSuivante);
  apercu->addWidget(GroupBoxApercu);
  OngletParametres->addTab(PageApercu, Traduire("EcnPrGrapheApercu", "Aperçu"));

  PageParametres = new QWidget(OngletParametres);
  auto* param = new QGridLayout(PageParametres);
  GroupBoxChoix = new QGroupBox(Traduire("EcnPrGrapheImprimer", "Imprimer"), PageParametres);
  GroupBoxChoix->setObjectName(u"GroupBoxChoix"_s);
  auto* choix = new QVBoxLayout(GroupBoxChoix);
  LabelTypeGraphe = new QLabel(GroupBoxChoix);
  LabelTypeGraphe->setObjectName(u"LabelTypeGraphe"_s);
  // A label has no click signal, so eventFilter watches its mouse release and opens the print
  // dialog.
  LabelTypeGraphe->installEventFilter(this);
  choix->addWidget(LabelTypeGraphe);
  // The buttons made here share one parent, so Qt treats them as one exclusive group,
  // BtnComparaison included although a label separates it from the others. The order of the calls
  // is the order on screen.
  auto radio = [this, choix](const char* Nom) {
    auto* b = new QRadioButton(GroupBoxChoix);
    b->setObjectName(QString::fromLatin1(Nom));
    choix->addWidget(b);
    return b;
  };
  BtnSelectionEleve = radio("BtnSelectionEleve");
  BtnEleveClasseSelectionnee = radio("BtnEleveClasseSelectionnee");
  BtnEleveToutesClasses = radio("BtnEleveToutesClasses");
  BtnClassesSelectionnees = radio("BtnClassesSelectionnees");
  BtnToutesClasses = radio("BtnToutesClasses");
  LabelComparaison = new QLabel(Traduire("EcnPrGrapheComparaison", "l'histogramme des comparaisons :"), GroupBoxChoix);
  LabelComparaison->setObjectName(u"LabelComparaison"_s);
  choix->addWidget(LabelComparaison);
  BtnComparaison = radio("BtnComparaison");
  choix->addStretch(1);
  param->addWidget(GroupBoxChoix, 0, 0, 5, 1);
  param->setRowStretch(4, 1);

  CheckBoxAjouterIdentite =
      new QCheckBox(Traduire("EcnPrGrapheAjouterIdentite", "Ajouter nom de l'élève (ou de la classe)"), PageParametres);
  CheckBoxAjouterIdentite->setObjectName(u"CheckBoxAjouterIdentite"_s);
  param->addWidget(CheckBoxAjouterIdentite, 0, 1);
  auto* textes = new QGridLayout;
  LabelTitreDePage = new QLabel(Traduire("EcnPrGrapheTitreDePage", "Titre de page :"), PageParametres);
  TitreDePage = new QLineEdit(PageParametres);
  TitreDePage->setObjectName(u"TitreDePage"_s);
  TitreDePage->setMaxLength(100);
  LabelPiedDePage = new QLabel(Traduire("EcnPrGraphePiedDePage", "Pied de page :"), PageParametres);
  PiedDePage = new QLineEdit(PageParametres);
  PiedDePage->setObjectName(u"PiedDePage"_s);
  PiedDePage->setMaxLength(255);
  textes->addWidget(LabelTitreDePage, 0, 0);
  textes->addWidget(TitreDePage, 0, 1);
  textes->addWidget(LabelPiedDePage, 1, 0);
  textes->addWidget(PiedDePage, 1, 1);
  param->addLayout(textes, 1, 1);
  Polices = new QGroupBox(Traduire("EcnPrGraphePolice", "Police"), PageParametres);
  auto* polices = new QVBoxLayout(Polices);
  ComboPolice = new QComboBox(Polices);
  ComboPolice->setObjectName(u"ComboPolice"_s);
  polices->addWidget(ComboPolice);
  param->addWidget(Polices, 2, 1);
  GroupBoxImprimante = new QGroupBox(Traduire("EcnPrGrapheChoixImprimante", "Choix de l'imprimante"), PageParametres);
  auto* imprimante = new QHBoxLayout(GroupBoxImprimante);
  ComboImprimante = new QComboBox(GroupBoxImprimante);
  ComboImprimante->setObjectName(u"ComboImprimante"_s);
  BtnConfig = new QPushButton(Traduire("EcnPrGrapheConfigurer", "&Configurer"), GroupBoxImprimante);
  BtnConfig->setObjectName(u"BtnConfig"_s);
  // Hidden from the start; the same BtnConfigClick is reached by a mouse click on LabelTypeGraphe.
  BtnConfig->setVisible(false);
  imprimante->addWidget(ComboImprimante, 1);
  imprimante->addWidget(BtnConfig);
  param->addWidget(GroupBoxImprimante, 3, 1);
  OngletParametres->addTab(PageParametres, Traduire("EcnPrGrapheParametres", "Paramétres"));

  auto* boutons = new QHBoxLayout;
  BitImprimerPageEnCours = new QPushButton(Traduire("EcnPrGrapheImprimerPageEnCours", "Imprimer la page en cours"), this);
  BitImprimerPageEnCours->setObjectName(u"BitImprimerPageEnCours"_s);
  BtnValider = new QPushButton(Traduire("EcnPrGrapheToutImprimer", "Tout imprimer"), this);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnAnnuler = new QPushButton(Traduire("EcnPrGrapheFermer", "&Fermer"), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  boutons->addWidget(BitImprimerPageEnCours);
  boutons->addStretch(1);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnAnnuler);
  principal->addLayout(boutons);

  // Both buttons close through the overridden done: 1 prints every document first, 2 just closes.
  connect(BtnValider, &QPushButton::clicked, this, [this] { done(1); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
  connect(BtnSuivant, &QPushButton::clicked, this, [this] { BtnSuivantClick(); });
  connect(BtnPrecedent, &QPushButton::clicked, this, [this] { BtnPrecedentClick(); });
  connect(BtnPageSuivante, &QToolButton::clicked, this, [this] { BtnPageSuivanteClick(); });
  connect(BtnPagePrecedente, &QToolButton::clicked, this, [this] { BtnPagePrecedenteClick(); });
  connect(OngletParametres, &QTabWidget::currentChanged, this, [this](int p) { OngletParametresChange(p); });
  // editingFinished comes on Enter or loss of focus, so the titles are renewed once per edit and
  // not at each key.
  connect(TitreDePage, &QLineEdit::editingFinished, this, [this] { TitreDePageExit(); });
  connect(PiedDePage, &QLineEdit::editingFinished, this, [this] { PiedDePageExit(); });
  // Connected to clicked and not to toggled: the handler calls setChecked itself, and toggled
  // would call it back.
  connect(CheckBoxAjouterIdentite, &QCheckBox::clicked, this, [this] { CheckBoxAjouterIdentiteClick(); });
  connect(ComboPolice, &QComboBox::currentIndexChanged, this, [this](int r) { ComboPoliceChange(r); });
  connect(ComboImprimante, &QComboBox::currentIndexChanged, this, [this](int r) { ComboImprimanteChange(r); });
  connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  connect(BitImprimerPageEnCours, &QPushButton::clicked, this, [this] { BitImprimerPageEnCoursClick(); });
  // A button's position in this array is the tag given to BtnRadioClick, so the order must match
  // the table there.
  const std::array<QRadioButton*, 5> boutonsChoix = {BtnSelectionEleve, BtnEleveClasseSelectionnee,
                                                     BtnEleveToutesClasses, BtnClassesSelectionnees, BtnToutesClasses};
  for (int tag = 0; tag < 5; ++tag)
    connect(boutonsChoix[static_cast<std::size_t>(tag)], &QRadioButton::toggled, this, [this, tag](bool Coche) {
      // Changing the choice also emits toggled from the button being unchecked; without this test
      // the document would be built twice.
      if (Coche) BtnRadioClick(tag);
    });
  connect(BtnComparaison, &QRadioButton::toggled, this, [this](bool Coche) {
    if (Coche) BtnRadioClick(TagComparaison);
  });

  // FormCreate.
  TagComparaison = ElevesChoisis() > 0 ? 6 : 5;
  PageCourante = 0;
  CheckBoxAjouterIdentite->setChecked(AjouterIdentiteGraphe != 0);
  resize(760, 560);
}

// The preview lets go of its page first: PagesRapports is a member and is destroyed before the
// child widgets are. After a full print, done has already freed the pages and data, so that step
// is skipped here.
TFichePrGraphe::~TFichePrGraphe() {
  PanelPreview->Montrer(nullptr);
  if (ImpressionGrapheEnCours == 0) {
    LibererPagesRapports();
    LibererPagesGraphe();
    LibererDonneesGrapheImpression();
  }
  ViderListeServicesGraphe();
}

// Qt sends a show event again when a hidden window returns. Just the first one sets the form up,
// so a later one does not lose the user's choice, and the flag is raised before the call so that a
// nested event cannot start over.
void TFichePrGraphe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (FMontree) return;
  FMontree = true;
  FormShow();
}

// The font and printer lists are filled before ChoisirDocuments, which may already build and show
// a document.
void TFichePrGraphe::FormShow() {
  ImpressionGrapheEnCours = 0;
  OngletParametres->setCurrentIndex(0);
  RemplirPolices();
  RemplirImprimantes();
  PiedDePage->setText(PiedDePageGraphe);
  ChoisirDocuments();
  // With no student and no class selected no button gets checked and nothing is built, so the
  // navigation buttons have to be set from here.
  if (PagesRapports.empty()) MettreAJourNavigationGraphe();
}

// Works out the starting choice from the number of selected students s and classes c. One student
// gives 1, several give 7, a single class alone gives 4, and the remaining cases give 6.
void TFichePrGraphe::ChoisirDocuments() {
  const int s = ElevesChoisis();
  const int c = ClassesChoisies();
  DocumentsGraphe = s == 1 ? 1 : s >= 2 ? 7 : s == 0 && c == 1 ? 4 : 6;
  BtnSelectionEleve->setEnabled(s >= 1);
  BtnSelectionEleve->setText(s < 2 ? Traduire("EcnPrGrapheSelectionEleve", "de l'élève sélectionné")
                                   : Traduire("EcnPrGrapheSelectionEleves", "des élèves sélectionnés"));
  BtnEleveClasseSelectionnee->setText(
      Traduire("EcnPrGrapheImpEleveDeSelectionClasse", "des élèves des classes sélectionnées"));
  BtnEleveToutesClasses->setText(
      Traduire("EcnPrGrapheImpEleveTouteClasseExtraite", "des élèves de toutes les classes extraites"));
  BtnToutesClasses->setText(Traduire("EcnPrGrapheImpTouteClasseExtraites", "de toutes les classes extraites"));
  BtnClassesSelectionnees->setText(Traduire("EcnPrGrapheImpSelectionClasse", "des classes sélectionnées"));
  BtnComparaison->setEnabled(s > 1 || c > 1);
  BtnComparaison->setText(s < 2 ? Traduire("EcnPrGrapheImpComparaisonClasse", "des classes sélectionnées")
                                : Traduire("EcnPrGrapheImpComparaisonEleve", "des élèves sélectionnés"));
  switch (GenreGraphe) {
    case 1: LabelTypeGraphe->setText(Traduire("EcnPrGrapheImpHistogramme", "les histogrammes :")); break;
    case 2: LabelTypeGraphe->setText(Traduire("EcnPrGrapheImpProfil", "les profils :")); break;
    case 3: LabelTypeGraphe->setText(Traduire("EcnPrGrapheImpEcart", "les écarts des moyennes :")); break;
    default: break;
  }
  // Checking a button emits toggled, so BtnRadioClick runs inside these lines: DocumentsGraphe is
  // set again from its table and the first document is built before the method returns.
  if (s == 1) BtnSelectionEleve->setChecked(true);
  if (s == 0 && c == 1) BtnClassesSelectionnees->setChecked(true);
  if (s > 1 || c > 1) BtnComparaison->setChecked(true);
}

void TFichePrGraphe::RemplirPolices() {
  QStringList noms;
  try {
    noms = Imprimante.Fonts();
  } catch (const EVekPrinter&) {
    // With no usable printer the choice falls back to the families Qt knows.
    noms = QFontDatabase::families();
  }
  // The family the pages are written in is shown ("Arial" stands for Liberation Sans here).
  FChargement = true;
  ::RemplirPolices(ComboPolice, noms, PoliceGraphe);
  // Filling the combo moves its index and emits currentIndexChanged; from here on a change counts
  // as the user's.
  FChargement = false;
}

void TFichePrGraphe::RemplirImprimantes() {
  // While the flag is up ComboImprimanteChange ignores the signals. Without it, adding rows to the
  // empty combo would select row 0 and make that the current printer before PrinterIndex is read
  // below.
  FChargement = true;
  ComboImprimante->clear();
  try {
    ComboImprimante->addItems(Imprimante.Printers());
    ComboImprimante->setCurrentIndex(Imprimante.PrinterIndex());
  } catch (const EVekPrinter&) {
  }
  FChargement = false;
}

// Switches to another set of documents and starts again at its first one. The preview is cleared
// before the build, since the build destroys the page it points to.
void TFichePrGraphe::BtnRadioClick(int Tag) {
  // Tag 0 gives choice 1 and tag 6 gives choice 7; the test below keeps the index inside the seven
  // entries.
  static constexpr uint8_t Choix[7] = {1, 2, 3, 4, 5, 6, 7};
  if (Tag < 0 || Tag > 6) return;
  DocumentsGraphe = Choix[Tag];
  ListerDocumentsGraphe();
  NombreDocuments = NombreDocumentsDuChoix(DocumentsGraphe);
  ChoisirPrefixeTitreGraphe();
  DocumentCourant = 1;
  LibererPageMontree();
  Patienter(Traduire("EcnPrGrapheTraitementEnCours", "Traitement en cours"), [this] { ConstruireDocumentGraphe(); });
  // On the settings tab nothing is shown; OngletParametresChange shows the page when the user
  // comes back to the preview.
  if (OngletParametres->currentIndex() == 0) MontrerPage();
}

// Replaces PagesRapports with the pages of DocumentCourant. The order matters: the old pages go
// first, then the data are prepared, then split into pages, and the page objects are built from
// that split.
void TFichePrGraphe::ConstruireDocumentGraphe() {
  // Keeps a click from starting a second build during this one. MettreAJourNavigationGraphe
  // enables the buttons again at the end, according to the new position.
  for (QWidget* b : std::initializer_list<QWidget*>{BtnPrecedent, BtnSuivant, BtnPagePrecedente, BtnPageSuivante})
    b->setEnabled(false);
  LibererPagesRapports();
  PreparerDocumentGraphe(DocumentCourant);
  RepartirGrapheEnPages();
  QString court;
  TitreCourtGraphe(DocumentCourant, court);
  LabelGrapheEnCours->setText(court);
  // CreerPageGraphe takes the page's index from the list's size, so this loop relies on the list
  // having been emptied above.
  for (int32_t i = 0; i < NombrePagesGraphe; ++i) CreerPageGraphe(PagesRapports, DocumentCourant);
  TitreDePage->setText(PrefixeTitreGraphe);
  PageCourante = 0;
  MettreAJourNavigationGraphe();
}

// Documents count from 1 and pages from 0, hence the different tests. On document 1 of 3, at page
// index 0 of 2, both forward buttons are enabled, both backward ones are not, and the label shows
// 1/2.
void TFichePrGraphe::MettreAJourNavigationGraphe() {
  BtnSuivant->setEnabled(DocumentCourant < NombreDocuments);
  BtnPrecedent->setEnabled(DocumentCourant > 1);
  BtnPagePrecedente->setEnabled(PageCourante > 0);
  BtnPageSuivante->setEnabled(PageCourante + 1 < NombrePagesGraphe);
  LabelPage->setText(Traduire("EcnprGraphePageActive", "Page ") + u"%1/%2"_s.arg(PageCourante + 1).arg(NombrePagesGraphe));
}

// The order is needed: clearing the list destroys the pages, and the preview would keep a dangling
// pointer.
void TFichePrGraphe::LibererPagesRapports() {
  LibererPageMontree();
  PagesRapports.clear();
}

// Also serves to refresh the page on show, because Montrer renders a new image each time. An index
// outside the list empties the preview.
void TFichePrGraphe::MontrerPage() {
  if (PageCourante >= 0 && PageCourante < static_cast<int32_t>(PagesRapports.size()))
    PanelPreview->Montrer(PagesRapports[static_cast<std::size_t>(PageCourante)].get());
  else
    PanelPreview->Montrer(nullptr);
}

void TFichePrGraphe::LibererPageMontree() { PanelPreview->Montrer(nullptr); }

// Builds the next document and shows its first page, as ConstruireDocumentGraphe resets
// PageCourante to 0. At the last document it does nothing.
void TFichePrGraphe::BtnSuivantClick() {
  if (DocumentCourant >= NombreDocuments) return;
  LibererPageMontree();
  ++DocumentCourant;
  Patienter(Traduire("EcnPrGrapheTraitementEnCours", "Traitement en cours"), [this] { ConstruireDocumentGraphe(); });
  MontrerPage();
}

void TFichePrGraphe::BtnPrecedentClick() {
  if (DocumentCourant <= 1) return;
  LibererPageMontree();
  --DocumentCourant;
  Patienter(Traduire("EcnPrGrapheTraitementEnCours", "Traitement en cours"), [this] { ConstruireDocumentGraphe(); });
  MontrerPage();
}

// The document's pages already exist, so this just moves the preview within PagesRapports and
// builds nothing.
void TFichePrGraphe::BtnPageSuivanteClick() {
  if (PageCourante + 1 < NombrePagesGraphe) {
    LibererPageMontree();
    ++PageCourante;
    MontrerPage();
  }
  MettreAJourNavigationGraphe();
}

void TFichePrGraphe::BtnPagePrecedenteClick() {
  if (PageCourante > 0) {
    LibererPageMontree();
    --PageCourante;
    MontrerPage();
  }
  MettreAJourNavigationGraphe();
}

// Leaving the preview tab drops the page shown and disables the printing of the current document;
// coming back renders the page afresh, with any settings changed meanwhile.
void TFichePrGraphe::OngletParametresChange(int Page) {
  if (PagesRapports.empty()) return;
  if (Page == 1) {
    LibererPageMontree();
    BitImprimerPageEnCours->setEnabled(false);
  } else {
    BitImprimerPageEnCours->setEnabled(true);
    MontrerPage();
  }
}

void TFichePrGraphe::TitreDePageExit() {
  PrefixeTitreGraphe = TitreDePage->text();
  RenouvelerTitresGraphe(PagesRapports, DocumentCourant);
  // A null page means the settings tab is in front; the new title then appears when the preview
  // tab is opened again.
  if (PanelPreview->Page() != nullptr) MontrerPage();
}

void TFichePrGraphe::CheckBoxAjouterIdentiteClick() {
  // The stored option is flipped and the box is then set from it, so the two agree whatever state
  // the click left the box in.
  AjouterIdentiteGraphe = AjouterIdentiteGraphe != 0 ? 0 : 1;
  CheckBoxAjouterIdentite->setChecked(AjouterIdentiteGraphe != 0);
  RenouvelerTitresGraphe(PagesRapports, DocumentCourant);
  if (PanelPreview->Page() != nullptr) MontrerPage();
}

void TFichePrGraphe::PiedDePageExit() {
  PiedDePageGraphe = PiedDePage->text();
  RenouvelerPiedGraphe(PagesRapports);
  if (PanelPreview->Page() != nullptr) MontrerPage();
}

void TFichePrGraphe::ComboPoliceChange(int Rang) {
  // Index -1 means an emptied list, and FChargement means the list is being filled; neither is a
  // choice by the user.
  if (FChargement || Rang < 0) return;
  PoliceGraphe = ComboPolice->itemText(Rang);
  RenouvelerPoliceGraphe(PagesRapports);
  if (PanelPreview->Page() != nullptr) MontrerPage();
}

void TFichePrGraphe::ComboImprimanteChange(int Rang) {
  if (FChargement || Rang < 0) return;
  Proteger([Rang] { Imprimante.SetPrinterIndex(Rang); });
}

// Opens the print dialog on the last values used. Nothing is applied until it is accepted; then
// the page range and copies are kept for later prints from this form, and both lists are read
// again because the printer may have changed.
void TFichePrGraphe::BtnConfigClick() {
  TDialogueImpressionGraphe d(static_cast<int32_t>(PagesRapports.size()), this);
  d.Copies->setValue(std::max(1, NombreCopies));
  // Zero means that no bound has been chosen yet, so the dialog keeps its full range. A stored
  // bound beyond the page count is brought back into range by the spin box.
  if (PremierePage > 0) d.PremierePage->setValue(PremierePage);
  if (DernierePage > 0) d.DernierePage->setValue(DernierePage);
  if (d.exec() != QDialog::Accepted) return;
  // If the printer cannot be selected a message is shown, and the page range and copies below are
  // still stored.
  Proteger([&d] {
    if (d.ComboImprimante->currentIndex() >= 0) Imprimante.SetPrinterIndex(d.ComboImprimante->currentIndex());
  });
  PremierePage = d.PremierePage->value();
  DernierePage = d.DernierePage->value();
  NombreCopies = d.Copies->value();
  RemplirImprimantes();
  RemplirPolices();
}

bool TFichePrGraphe::eventFilter(QObject* Objet, QEvent* e) {
  if (Objet == LabelTypeGraphe && e->type() == QEvent::MouseButtonRelease) {
    BtnConfigClick();
    return true;
  }
  return QDialog::eventFilter(Objet, e);
}

// One call is one print job, holding the pages of PagesRapports that fall within the chosen range.
void TFichePrGraphe::ImprimerDocument() {
  ImprimerPagesGraphe(PagesRapports, PremierePage, DernierePage, NombreCopies);
}

// Prints the document now in PagesRapports within the chosen range, not just the page on show.
void TFichePrGraphe::BitImprimerPageEnCoursClick() {
  LancerTravailImpression(
      [this] {
        PatienterImpression(Traduire("KalPrGrapheImpressionEnCours", "Impression en cours ..."),
                            [this] { ImprimerDocument(); });
      },
      NomDocumentGraphes);
}

// Rebuilds and prints each document in turn, so the pages of one document at a time are in memory.
// A document without data is skipped and the loop goes on.
void TFichePrGraphe::ImprimerTousDocuments() {
  // Files are named apart just when a PDF printer receives several documents; otherwise Choisir is
  // not called and the name asked for is used.
  const bool nommes = ImprimantePdf() && NombreDocuments > 1;
  GardeFichiersNommes fichiers;
  DocumentCourant = 1;
  // The interruption is tested between documents, so a document already begun is finished first.
  // PatienterImp may be null, which counts as not interrupted.
  while (!(PatienterImp != nullptr && PatienterImp->Interrompu != 0) && DocumentCourant <= NombreDocuments) {
    LibererPagesRapports();
    if (PreparerDocumentGraphe(DocumentCourant) > 0) {
      RepartirGrapheEnPages();
      for (int32_t i = 0; i < NombrePagesGraphe; ++i) CreerPageGraphe(PagesRapports, DocumentCourant);
      if (nommes) fichiers.Choisir(DocumentCourant);
      ImprimerDocument();
    }
    ++DocumentCourant;
    // Lets pending events through, so that a click on the wait window can reach the test at the
    // top of the loop.
    TraiterMessagesEnAttente();
  }
}

// Every way of closing passes here. Escape and the window's close button arrive as Rejected and
// become 2, the same as the close button of the form.
void TFichePrGraphe::done(int r) {
  if (r == QDialog::Rejected) r = 2;
  LibererPageMontree();
  if (r == 1) {
    // Raised before the print because the data are freed below, after the job that needs them; the
    // destructor then leaves them alone.
    ImpressionGrapheEnCours = 1;
    LancerTravailImpression(
        [this] {
          PatienterImpression(Traduire("KalPrGrapheImpressionEnCours", "Impression en cours ..."),
                              [this] { ImprimerTousDocuments(); });
        },
        NomDocumentGraphes);
    LibererPagesRapports();
    LibererPagesGraphe();
    LibererDonneesGrapheImpression();
  }
  QDialog::done(r);
}

// Does nothing unless the first displayed graph is of kind 1, 2 or 3.
void AfficherImpressionGraphe() {
  const uint8_t genre = GraphesAffiches[0];
  if (genre < 1 || genre > 3) return;
  GenreGraphe = genre;
  FixerDemandeGraphe(DemandeImpressionEcrans());
  // An earlier form still awaiting release is deleted before the new one exists: its destructor
  // frees graph data held in common, and run later it would take them from the new form.
  if (FichePrGraphe != nullptr && AnnulerLiberationFiche(FichePrGraphe)) delete FichePrGraphe;
  FichePrGraphe = new TFichePrGraphe;
  FichePrGraphe->exec();
  LibererFicheDifferee(FichePrGraphe, &FichePrGraphe);
}
