/*
 * Runs the dialog in which a list of subjects, teachers, groups, classes or pupils is prepared for
 * printing, and loops between that dialog and the print or preview. ParametrerImpressionListes
 * turns a tag from 10 to 16 into a variant from 0 to 6, which selects the margins, the column
 * genre and the titles. The tag must be set between construction and the first show, because
 * FormShow derives the variant from it and fills the preview grid and the column lists. Column
 * widths, ranks and visibility live in the column catalogue: user actions write there first or
 * straight after, and the grid is then realigned. Widths are stored in preview pixels and become
 * millimetres only through the printable zone, so a change of paper side or margin rescales them.
 */
#include "EcnPrLst.h"

#include "AjustementTexte.h"
#include "EtiquetteAjustee.h"

#include "EcnOngletMiseEnPage.h"
#include "DemandeEcrans.h"

#include "FichePrevoir.h"
#include "KalPrChoix.h"
#include "KalPrLst.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnEditionListes.h"
#include "EcnOnglets.h"
#include "KalColon.h"
#include "KalParametresImpression.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VclPrStp.h"
#include "VclPrint.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

// Set by FormShow from the variant; the column callbacks read it each time they touch the
// catalogue.
uint8_t GenreImprime = 0;
// Paper side less the left and right margins, for each orientation. Margins wider than the paper
// make it negative, so read it through ZoneVariante, which stops at 0.
int32_t ZoneImprimeePortrait = 0;
int32_t ZoneImprimeePaysage = 0;
// BtnPrevoirClick stores the open tab here, and the constructor of the next dialog shows that tab
// again.
int32_t PageNotebookListes = 0;

namespace {

// Classes come before groups here, while the variants put groups (2) before classes (3). A variant
// therefore cannot be obtained by subtracting 1; TagImpressionListes does the mapping.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

// Indexed by variant, that is tag minus 10: tag 15 gives variant 5, the pupils of the groups. The
// titles in TitreVariante follow the same order.
constexpr uint8_t GenresVariantes[7] = {GenreMatieresImpression, GenreProfesseursImpression, GenreGroupesImpression,
                                        GenreClassesImpression,  GenreElevesImpression,      GenreElevesDesGroupes,
                                        GenreElevesDesClasses};

// The preview panel's designed width: the grid pixels of the printable zone are two fewer.
constexpr int LargeurPanelLargeurImp = 463;

QString TitreVariante(uint8_t v) {
  static const char* const Titres[7] = {"Liste des matieres",        "Liste des professeurs", "Liste des groupes",
                                        "Liste des classes",         "Liste des élèves",      "Liste des élèves du groupe",
                                        "Liste des élèves de la classe"};
  return Traduire("EcnPrLst", QString::fromUtf8(Titres[std::min<uint8_t>(v, 6)]));
}

// The pupils of groups (5) and of classes (6) are counted by group and by class, so they share the
// texts of variants 2 and 3.
QString TexteChoix(uint8_t v) {
  static const char* const Textes[5] = {"Nombre de matières à imprimer", "Nombre de professeurs à imprimer",
                                        "Nombre de groupes à imprimer", "Nombre de classes à imprimer",
                                        "Nombre de élèves à imprimer"};
  const uint8_t i = v == 5 ? 2 : v == 6 ? 3 : std::min<uint8_t>(v, 4);
  return Traduire("EcnPrLstChoix", QString::fromUtf8(Textes[i]));
}

// A copy of a catalogue record, by record number.
bool LireColonne(uint32_t Numero, TypeColonne& Colonne) {
  // Record number 0 means no record. Colonne is written only on success, so a caller must test the
  // result before using it.
  if (TableColonnes == nullptr || Numero == 0) return false;
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  AllerAEnregistrement(TableColonnes, Numero);
  if (StatutTable != StatutTrouve) return false;
  Colonne = *TableColonnes;
  return true;
}

// Matches the end of the name, so one test serves the same column in several genres. These columns
// start at 42 pixels instead of 92.
bool ColonneEtroite(const QString& Nom) {
  return Nom.endsWith(u"Sexe") || Nom.endsWith(u"Majeur") || Nom.endsWith(u"Redoubl") || Nom == u"ColProfCiv";
}

// A title in bold centred, the short one when the long one does not fit.
void DessinerTitre(QPainter& p, const QRect& R, const QString& Long, const QString& Court, int Retrait) {
  // The measure is taken with the bold font, as a plain one would underestimate the width. Retrait
  // is the space kept free: in a cell 92 pixels wide with 14 kept, a long title of up to 78 pixels
  // stays.
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics m(f);
  const QString t = m.horizontalAdvance(Long) > R.width() - Retrait ? Court : Long;
  p.setPen(Qt::black);
  EcrireTexteAligne(p, R, Qt::AlignCenter, t);
}

// Only teachers, classes and groups offer the extraction scope; for subjects and pupils the button
// is hidden and ChoisirDocuments never selects it.
bool AvecExtraction() {
  return ListeRessourceCourante == ListeProfesseurs || ListeRessourceCourante == ListeClasses ||
         ListeRessourceCourante == ListeGroupes;
}

QString TexteZone(int32_t Zone) {
  return Traduire("EcnPrLstZonimprimee", u"Zone imprimée : "_s) + QString::number(std::max(Zone, 0)) +
         Traduire("EcnPrLstmm", u" mm"_s);
}

}  // namespace

template <class F>
void TFicheParamImpListe::Executer(F&& Action) {
  ProtegerImpression(Action);
}

TFicheParamImpListe::TFicheParamImpListe(QWidget* Parent) : QDialog(Parent) {
  setObjectName(u"FicheParamImpListe"_s);
  setWindowTitle(Traduire("EcnPrLstIMPRESSION", u"IMPRESSION"_s));
  // Without the title bar's close button the user leaves through the three buttons or Escape, and
  // each of these ends in done().
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
  const QScreen* ecran = QGuiApplication::primaryScreen();

  auto* principal = new QVBoxLayout(this);
  LabelTitre = new QLabel(this);
  LabelTitre->setObjectName(u"LabelTitre"_s);
  QFont grand = LabelTitre->font();
  grand.setBold(true);
  grand.setPointSize(grand.pointSize() + 4);
  LabelTitre->setFont(grand);
  principal->addWidget(LabelTitre);

  TabbedNoteBook = new QTabWidget(this);
  principal->addWidget(TabbedNoteBook, 1);

  // ---- Page 1: layout ----
  auto libelle = [](const char* Cle, const char16_t* Defaut) { return Traduire(Cle, QString::fromUtf16(Defaut)); };
  // The last argument is called when the tab needs its fields, not now. It reads FVariante at that
  // moment, which matters because FormShow sets the variant only after this constructor has
  // finished.
  OngletMiseEnPage = new TOngletMiseEnPage(
      GenreMiseEnPage::Listes,
      {libelle("EcnPrLstMiseenpage", u"Mise en page"), libelle("EcnPrLstPortrait", u"Portrait"),
       libelle("EcnPrLstPaysage", u"Paysage"), libelle("EcnPrLstPolice", u"Police"),
       libelle("EcnPrLstTailleStandard", u"Taille standard"), libelle("EcnPrLstMarges", u"Marges (cm)"),
       libelle("EcnPrLstHaut", u"Haut"), libelle("EcnPrLstBas", u"Bas"), libelle("EcnPrLstGauche", u"Gauche"),
       libelle("EcnPrLstDroite", u"Droite"), libelle("EcnPrLstImprimante", u"Imprimante"),
       libelle("EcnPrLstFormat", u"Format"), libelle("EcnPrLstConfiguer", u"Configuer"),
       libelle("EcnPrLstTitreDePage", u"Titre de page"), libelle("EcnPrLstPiedDePage", u"Pied de page")},
      [this] { return ChampsDeVariante(ParametresImpressionListes, FVariante); });
  OngletMiseEnPage->SurChangementOrientation = [this](bool Portrait) { ChangerOrientation(Portrait); };
  OngletMiseEnPage->SurMargeHorizontale = [this] { MargeHorizontaleChangee(); };
  TabbedNoteBook->addTab(OngletMiseEnPage, libelle("EcnPrLstMiseenpage", u"Mise en page"));

  CreerPageColonnes();
  principal->addLayout(CreerChoixEtBoutons());

  // FormCreate
  if (ecran != nullptr && ecran->geometry().width() == 640) move((640 - width()) / 2, 0);
  // The clamp keeps a stored tab number within the tabs that exist.
  TabbedNoteBook->setCurrentIndex(std::clamp(PageNotebookListes, 0, TabbedNoteBook->count() - 1));
  CheckBoxAvecEleve->setVisible(ListeRessourceCourante == ListeClasses || ListeRessourceCourante == ListeGroupes);
  RadioBtnExtraction->setVisible(AvecExtraction());
  ChoisirDocuments();
  // Entry i stands for i + 1 copies. The list is filled before the signal is connected, since
  // adding the first item to an empty combo box changes its index and would set NombreCopies to 1.
  for (int i = 1; i <= 50; ++i) ComboBoxNumCopies->addItem(QString::number(i));

  connect(OngletMiseEnPage->BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  connect(ComboBoxNumCopies, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index changes made while loading, or an emptied selection (-1), must not overwrite the
    // number of copies.
    if (FChargement || i < 0) return;
    NombreCopies = i + 1;
    Executer([] { Imprimante.SetCopies(NombreCopies); });
  });
  // The scope buttons use clicked rather than toggled, so the setChecked calls in ChoisirDocuments
  // do not come back through these handlers.
  connect(RadioBtnSelection, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixSelection; });
  connect(RadioBtnExtraction, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixExtraction; });
  connect(RadioBtnTotalite, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixTout; });
  connect(CheckBoxAvecEleve, &QCheckBox::clicked, this, [this] { CheckBoxAvecEleveClick(); });
  connect(BtnValider, &QPushButton::clicked, this, [this] { BtnImprimerClick(); });
  connect(BtnPrevoir, &QPushButton::clicked, this, [this] { BtnPrevoirClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnFermerClick(); });
}

// Shows on each button how many documents its scope holds, then settles ChoixDocuments on a scope
// that has something to print. The global itself may change here, so the button checked and the
// scope printed stay the same.
void TFicheParamImpListe::ChoisirDocuments() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t extraction = NombreDocumentsAImprimer(demande, ChoixExtraction);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  RadioBtnSelection->setText(Traduire("EcnPrLstSelection", u"Sélection"_s) + u" ("_s + QString::number(selection) +
                             u')');
  RadioBtnExtraction->setText(Traduire("EcnPrLstExtraction", u"Extraction"_s) + u" ("_s +
                              QString::number(extraction) + u')');
  RadioBtnTotalite->setText(Traduire("EcnPrLstTout", u"Tout"_s) + u" ("_s + QString::number(tout) + u')');
  const bool extractionPossible = AvecExtraction();
  RadioBtnSelection->setEnabled(true);
  RadioBtnExtraction->setEnabled(true);
  RadioBtnTotalite->setEnabled(true);
  // Last resort: the whole list becomes the scope and the other two are closed off.
  auto toutSeul = [this] {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(false);
    RadioBtnExtraction->setEnabled(false);
  };
  switch (ChoixDocuments) {
    case ChoixExtraction:
      // A requested extraction that is empty or impossible goes directly to the whole list, even
      // if a selection exists.
      if (extractionPossible && extraction > 0) {
        RadioBtnSelection->setEnabled(selection > 0);
        RadioBtnExtraction->setChecked(true);
      } else {
        toutSeul();
      }
      break;
    case ChoixTout:
      RadioBtnSelection->setEnabled(selection > 0);
      RadioBtnExtraction->setEnabled(extractionPossible && extraction > 0);
      RadioBtnTotalite->setChecked(true);
      break;
    default:
      // The selection comes first, then the extraction, then everything. With no teacher selected
      // and 12 extracted, the scope becomes the extraction and the selection button is disabled.
      if (selection > 0) {
        RadioBtnSelection->setChecked(true);
      } else if (extractionPossible && extraction > 0) {
        ChoixDocuments = ChoixExtraction;
        RadioBtnExtraction->setChecked(true);
        RadioBtnSelection->setEnabled(false);
      } else {
        toutSeul();
      }
      break;
  }
}

// "Rubriques": the preview of the column widths within the printable zone, and the column chooser.
void TFicheParamImpListe::CreerPageColonnes() {
  auto* page2 = new QWidget;
  auto* colonnes = new QVBoxLayout(page2);
  Panel3 = new QLabel(page2);
  Panel3->setObjectName(u"Panel3"_s);
  colonnes->addWidget(Panel3);
  auto* apercu = new QWidget(page2);
  apercu->setFixedHeight(110);
  GraphicPanel1 = new TGraphicPanel(apercu);
  GraphicPanel1->setGeometry(0, 0, 8, 30);
  PanelLargeurImp = new TVekPanel(apercu);
  PanelLargeurImp->setObjectName(u"PanelLargeurImp"_s);
  PanelLargeurImp->setGeometry(8, 0, LargeurPanelLargeurImp, 30);
  // The width is fixed because it is the scale of the whole preview: TexteLargeurColonne divides
  // by it to turn pixels into millimetres, and FixerLargeurReference takes the reference width
  // from it.
  PanelLargeurImp->setFixedWidth(LargeurPanelLargeurImp);
  GraphicPanel2 = new TGraphicPanel(apercu);
  GraphicPanel2->setGeometry(8 + LargeurPanelLargeurImp, 0, 8, 30);
  GraphicPanel3 = new TGraphicPanel(PanelLargeurImp);
  GraphicPanel3->setGeometry(2, 5, 120, 20);
  EditZoneImprimee = new QLineEdit(PanelLargeurImp);
  EditZoneImprimee->setObjectName(u"EditZoneImprimee"_s);
  EditZoneImprimee->setReadOnly(true);
  EditZoneImprimee->setAlignment(Qt::AlignCenter);
  EditZoneImprimee->setGeometry(126, 4, 211, 22);
  GraphicPanel4 = new TGraphicPanel(PanelLargeurImp);
  GraphicPanel4->setGeometry(341, 5, 120, 20);
  GraphicPanel5 = new TGraphicPanel(apercu);
  GraphicPanel5->setGeometry(6, 30, 4, 80);
  GraphicPanel6 = new TGraphicPanel(apercu);
  GraphicPanel6->setGeometry(8 + LargeurPanelLargeurImp - 3, 30, 4, 80);
  ListeImpressionDonnees = new TVekStringList(apercu);
  ListeImpressionDonnees->setObjectName(u"ListeImpressionDonnees"_s);
  // The grid is wider than the printable panel, which ends at x = 471, so that columns running
  // past the zone can still be seen and resized.
  ListeImpressionDonnees->setGeometry(9, 34, 700, 70);
  colonnes->addWidget(apercu);
  auto* entetes = new QHBoxLayout;
  auto entete = [page2](const QString& Texte) {
    auto* l = new QLabel(Texte, page2);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  entetes->addWidget(entete(Traduire("EcnPrLstDisponibles", u"Disponibles"_s)));
  entetes->addWidget(entete(Traduire("EcnPrLstImprimees", u"Imprimées"_s)));
  colonnes->addLayout(entetes);
  VekSelectionNomDesColonnes = new TVekSelection(page2);
  VekSelectionNomDesColonnes->setObjectName(u"VekSelectionNomDesColonnes"_s);
  VekSelectionNomDesColonnes->setMinimumHeight(200);
  colonnes->addWidget(VekSelectionNomDesColonnes, 1);
  TabbedNoteBook->addTab(page2, Traduire("EcnPrLstRubriques", u"Rubriques"_s));

  // Decorative panels: hatching beside the zone, red arrows and the zone's edges.
  auto hachures = [](TGraphicPanel* g, QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    // Starting one height to the left of the panel lets the slanted lines cover its left corner
    // too.
    for (int x = -g->height(); x < g->width(); x += 5) p.drawLine(x, g->height(), x + g->height(), 0);
  };
  GraphicPanel1->OnPaint = hachures;
  GraphicPanel2->OnPaint = hachures;
  auto fleche = [](bool Gauche) {
    return [Gauche](TGraphicPanel* g, QPainter& p) {
      p.setPen(QPen(Qt::red, 3));
      const int y = g->height() / 2, w = g->width();
      p.drawLine(2, y, w - 2, y);
      // d leads the two strokes of the head back from the tip towards the shaft: +6 for a tip on
      // the left, -6 on the right.
      const int bout = Gauche ? 2 : w - 2, d = Gauche ? 6 : -6;
      p.drawLine(bout, y, bout + d, y - 6);
      p.drawLine(bout, y, bout + d, y + 6);
    };
  };
  GraphicPanel3->OnPaint = fleche(true);
  GraphicPanel4->OnPaint = fleche(false);
  auto bords = [](TGraphicPanel* g, QPainter& p) {
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(1, 0, 1, g->height());
    p.drawLine(g->width() - 2, 0, g->width() - 2, g->height());
  };
  GraphicPanel5->OnPaint = bords;
  GraphicPanel6->OnPaint = bords;

  // The preview grid: a title row and a row of widths.
  TVekStringList* g = ListeImpressionDonnees;
  g->SetVekOptions(SansSelection);
  g->SetOptions(g->Options() | goColSizing | goColMoving);
  // A resize by the user goes to the catalogue first, and the grid is then reread from it.
  // FChargement is raised while the code itself sets widths, so those changes are not stored as if
  // the user had made them.
  g->SurTailleColonneChangee = [this](TVekCustomList*, int Numero) {
    if (FChargement) return;
    FixerLargeurImpressionColonne(GenreImprime, ListeImpressionDonnees->NomColonne(Numero),
                                  ListeImpressionDonnees->LargeurColonne(Numero));
    CalculerZonesImprimees();
    AppliquerCatalogueApercu(FVariante);
  };
  // A column dragged in the grid gives new ranks to its neighbours too, so the ranks of the whole
  // grid are saved before the chooser is refilled in the new order.
  g->OnColumnMoved = [this](TVekCustomList*, int, int) {
    if (FChargement) return;
    EnregistrerRangsColonnes();
    RemplirSelectionColonnes(false);
  };

  TVekSelection* s = VekSelectionNomDesColonnes;
  s->OnListeChange = [this](TVekSelection*) { ListeChange(); };
  // Up and down share one handler, because exchanging two neighbours gives the same result in both
  // directions.
  s->OnClicUp = [this](TVekSelection*, uint32_t Inf, uint32_t Sup) { EchangerColonnes(Inf, Sup); };
  s->OnClicDown = [this](TVekSelection*, uint32_t Inf, uint32_t Sup) { EchangerColonnes(Inf, Sup); };
  GarderPositionCatalogue(s);
}

// The scope, the copies and the buttons below the notebook.
QLayout* TFicheParamImpListe::CreerChoixEtBoutons() {
  auto* bas = new QHBoxLayout;
  GroupBoxChoix = new QGroupBox(this);
  auto* choix = new QVBoxLayout(GroupBoxChoix);
  RadioBtnSelection = new QRadioButton(GroupBoxChoix);
  RadioBtnSelection->setObjectName(u"RadioBtnSelection"_s);
  RadioBtnExtraction = new QRadioButton(GroupBoxChoix);
  RadioBtnExtraction->setObjectName(u"RadioBtnExtraction"_s);
  RadioBtnTotalite = new QRadioButton(GroupBoxChoix);
  RadioBtnTotalite->setObjectName(u"RadioBtnTotalite"_s);
  choix->addWidget(RadioBtnSelection);
  choix->addWidget(RadioBtnExtraction);
  choix->addWidget(RadioBtnTotalite);
  bas->addWidget(GroupBoxChoix);
  auto* copies = new QVBoxLayout;
  Label1 = new QLabel(u"Nombre de copies"_s, this);
  ComboBoxNumCopies = new QComboBox(this);
  ComboBoxNumCopies->setObjectName(u"ComboBoxNumCopies"_s);
  CheckBoxAvecEleve = new QCheckBox(Traduire("EcnPrLstAvecLesEleves", u"Avec les élèves"_s), this);
  CheckBoxAvecEleve->setObjectName(u"CheckBoxAvecEleve"_s);
  copies->addWidget(Label1);
  copies->addWidget(ComboBoxNumCopies);
  copies->addWidget(CheckBoxAvecEleve);
  bas->addLayout(copies);
  auto* boutons = new QVBoxLayout;
  BtnValider = new QPushButton(Traduire("EcnPrLstImprimer", u"&Imprimer"_s), this);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnPrevoir = new QPushButton(Traduire("EcnPrLstApecu", u"Aperçu"_s), this);
  BtnPrevoir->setObjectName(u"BtnPrevoir"_s);
  BtnAnnuler = new QPushButton(Traduire("EcnPrLstAnnuler", u"Annuler"_s), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnPrevoir);
  boutons->addWidget(BtnAnnuler);
  bas->addLayout(boutons);
  return bas;
}

// The one-time setup runs at the first show and not in the constructor, since it needs the Tag
// that the caller sets in between. The values are refreshed at each show.
void TFicheParamImpListe::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!FMontre) {
    FMontre = true;
    FormShow();
  }
  AffecterLesValeurs();
}

void TFicheParamImpListe::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Coming back to the window rereads the paper and the zone, which may have changed meanwhile.
  // FMontre holds this back until FormShow has chosen the variant.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && FMontre) AffecterLesValeurs();
}

// The order counts: the variant comes first because the margins and the genre depend on it, then
// the zone that the width cells display, then the grid's columns, and only then the catalogue
// values applied to them.
void TFicheParamImpListe::FormShow() {
  OngletMiseEnPage->MontrerImprimante();
  // Tags 10 to 16 give variants 0 to 6. A tag outside that range is brought to the nearest end, so
  // the arrays indexed by variant stay within bounds.
  FVariante = static_cast<uint8_t>(std::clamp(Tag - 10, 0, 6));
  VarianteListes = FVariante;
  GenreImprime = GenresVariantes[FVariante];
  CalculerZonesImprimees();
  DefinirColonnesApercu();
  AppliquerCatalogueApercu(FVariante);
  RemplirSelectionColonnes(true);
  OngletMiseEnPage->NomDuFontRemplir();
  FChargement = true;
  // Three copies select index 2. FChargement keeps the combo's handler from sending the value back
  // to the printer.
  ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
  FChargement = false;
}

void TFicheParamImpListe::AffecterLesValeurs() {
  const uint8_t v = FVariante;
  LabelTitre->setText(TitreVariante(v));
  GroupBoxChoix->setTitle(TexteChoix(v));
  // From variant 5 on, the columns describe the pupils and not the group or class that was chosen,
  // hence the other heading.
  Panel3->setText(v >= 5 ? Traduire("EcnPrLstRubriquesDEleve", u"Rubriques d'élève"_s)
                         : Traduire("EcnPrLstRubriques", u"Rubriques"_s));
  AfficherParametresVariante(v);
  OngletMiseEnPage->MontrerFormat();
  CalculerZonesImprimees();
  MontrerZone();
}

void TFicheParamImpListe::AfficherParametresVariante(uint8_t v) {
  OngletMiseEnPage->Charger();
  FChargement = true;
  // The box reflects the variant itself, not the stored AvecEleves values: it is ticked exactly
  // for the two variants that list pupils.
  CheckBoxAvecEleve->setChecked(v == 5 || v == 6);
  FChargement = false;
}

// Landscape takes the long side of the paper as its width, but the same left and right margins.
// With paper of 210 by 297 and margins of 10 and 10, the zones are 190 in portrait and 277 in
// landscape.
void TFicheParamImpListe::CalculerZonesImprimees() {
  int32_t largeur = 0, longueur = 0;
  QString nom;
  Executer([&] { Imprimante.InfosPapier(largeur, longueur, nom); });
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  const int32_t marges = r.MargeGauche[FVariante] + r.MargeDroite[FVariante];
  ZoneImprimeePortrait = largeur - marges;
  ZoneImprimeePaysage = longueur - marges;
}

// The zone for the orientation stored for this variant, never negative. It uses the last computed
// zones, so call CalculerZonesImprimees first when the margins or the paper have changed.
int32_t TFicheParamImpListe::ZoneVariante() const {
  const int32_t z = ParametresImpressionListes.Portrait[FVariante] != 0 ? ZoneImprimeePortrait : ZoneImprimeePaysage;
  return std::max(z, 0);
}

void TFicheParamImpListe::MontrerZone() { EditZoneImprimee->setText(TexteZone(ZoneVariante())); }

// Rebuilds the grid's columns for the current genre. The widths given here are starting values,
// which AppliquerCatalogueApercu replaces for the columns that have a rank.
void TFicheParamImpListe::DefinirColonnesApercu() {
  TVekStringList* g = ListeImpressionDonnees;
  FChargement = true;
  g->ViderColonnes();
  const QStringList noms = NomsColonnesGenre(GenreImprime);
  // The loop starts at 1, so the first name of the genre gets no column in the preview.
  for (qsizetype i = 1; i < noms.size(); ++i) {
    const QString nom = noms[i];
    int32_t largeur = ColonneEtroite(nom) ? 42 : 92;
    if (nom == u"ColMatiereCode") largeur = 96;
    if (nom == u"ColMatiereLibelle" || nom == u"ColMatiereEquivalence") largeur = 120;
    // The name is captured by value because the painting takes place long after this loop has
    // ended.
    auto titre = [nom](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      QPainter* c = L->Canvas();
      if (c == nullptr) return;
      QPainter& p = *c;
      p.fillRect(R, QColor(0xC0, 0xC0, 0xC0));
      QString longue, court;
      // A successful search leaves TableColonnes on the record found, so the titles must be read
      // at once. Reading them at each paint means that a change in the catalogue needs only a
      // redraw.
      if (ChercherColonneCatalogue(GenreImprime, nom)) {
        longue = TableColonnes->TitreLong.EnQString();
        court = TableColonnes->TitreCourt.EnQString();
      }
      DessinerTitre(p, R, longue, court, 14);
    };
    auto cellule = [this, nom](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      QPainter* c = L->Canvas();
      if (c == nullptr) return;
      QPainter& p = *c;
      int32_t w = 0;
      if (ChercherColonneCatalogue(GenreImprime, nom)) w = TableColonnes->Largeurs[IndiceLargeurImpression];
      // QRect::right() is the last pixel inside, hence the + 1. The limit is 461 for the panel of
      // 463: a cell from 400 to 492 passes it and turns pink, warning that the column goes beyond
      // the printable zone.
      const bool horsZone = R.right() + 1 > PanelLargeurImp->width() - 2;
      p.fillRect(R, horsZone ? QColor(255, 193, 254) : QColor(Qt::white));
      p.setPen(Qt::black);
      EcrireTexteAligne(p, R, Qt::AlignCenter, TexteLargeurColonne(w, R.width()));
    };
    g->AjouterColonne(nom, largeur, titre, {}, cellule, {}, QString());
  }
  g->ReconstruireColonnes();
  // One fixed row for the titles and one row for the widths.
  g->SetRowCount(2);
  g->SetFixedRows(1);
  FChargement = false;
}

// Converts preview pixels to printed millimetres, cut down to a whole number and then raised by 1.
// A column of 92 in a zone of 190 gives 92 * 190 / 463 = 37, shown as 38. The unit is dropped when
// number and unit with 6 spare pixels do not fit in the cell.
QString TFicheParamImpListe::TexteLargeurColonne(int32_t Largeur, int32_t LargeurCellule) const {
  // At least 1, so that the division below holds even for a panel without width.
  const int32_t panneau = std::max(PanelLargeurImp->width(), 1);
  const int64_t n = static_cast<int64_t>(Largeur) * ZoneVariante() / panneau + 1;
  const QString nombre = QString::number(n), mm = Traduire("EcnPrLstmm", u" mm"_s);
  const QFontMetrics m(ListeImpressionDonnees->font());
  if (LargeurCellule < m.horizontalAdvance(nombre) + m.horizontalAdvance(mm) + 6) return nombre;
  return nombre + mm;
}

// Brings the grid into line with the catalogue: width, rank, permission and visibility.
// FChargement stays up throughout, otherwise the grid's own callbacks could write half-applied
// ranks and widths back to the catalogue.
void TFicheParamImpListe::AppliquerCatalogueApercu(uint8_t v) {
  TVekStringList* g = ListeImpressionDonnees;
  FChargement = true;
  for (const TypeColonne& c : ColonnesDuGenre(GenresVariantes[std::min<uint8_t>(v, 6)])) {
    const QString nom = c.Nom.EnQString();
    // Columns without a rank, or absent from the grid, are left as they are.
    if (c.Rang == 0 || g->NumeroColonne(nom) <= 0) continue;
    const bool autorisee = (c.Drapeaux & ColonneAutorisee) != 0;
    g->FixerLargeurColonneNommee(nom, c.Largeurs[IndiceLargeurImpression]);
    // A rank beyond the grid is brought back to its end: rank 9 among 7 columns becomes 7.
    g->DeplacerColonneNommee(nom, std::clamp<int32_t>(c.Rang, 1, g->NombreColonnes()));
    g->AutoriserColonneNommee(nom, autorisee);
    // A column must be both authorised and displayed to appear; the display flag alone is not
    // enough.
    g->AfficherColonneNommee(nom, autorisee && (c.Drapeaux & ColonneAffichee) != 0);
    g->RendreColonneNommeeModifiable(nom, (c.Drapeaux & ColonneModifiable) != 0);
  }
  FChargement = false;
  g->update();
}

// With Redefinir, both lists first receive their single drawn column, which is needed once, in
// FormShow. Later calls pass false and only refill the elements from the catalogue.
void TFicheParamImpListe::RemplirSelectionColonnes(bool Redefinir) {
  TVekSelection* s = VekSelectionNomDesColonnes;
  if (Redefinir) {
    for (auto [liste, elements] : {std::pair{s->ListeOrigine, &s->ElementsOrigine},
                                   std::pair{s->ListeDestination, &s->ElementsDestination}}) {
      TVekStringList* l = liste;
      // The painting code keeps this pointer. It refers to an array inside the selection control,
      // so the array must not be moved or replaced while the lists exist.
      const TypeTableauIndices* e = elements;
      l->ViderColonnes();
      l->AjouterColonne(
          u"Colonne"_s, 50, {}, {},
          [e](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
            // Rows count from 0 and elements from 1: without fixed rows, row 0 draws element 1. A
            // row past the last element, or one whose record cannot be read, is left unpainted.
            const int32_t i = ARow - L->FixedRows() + 1;
            TypeColonne c;
            if (i < 1 || static_cast<uint32_t>(i) > e->Nombre || !LireColonne((*e)[static_cast<uint32_t>(i)], c))
              return;
            QPainter* peintre = L->Canvas();
            if (peintre == nullptr) return;
            QPainter& p = *peintre;
            p.fillRect(R, (Etat & gdSelected) != 0 ? QColor(0, 0, 128) : QColor(Qt::white));
            DessinerTitre(p, R, c.TitreLong.EnQString(), c.TitreCourt.EnQString(), 4);
          },
          {}, QString());
      l->ReconstruireColonnes();
      l->SetFixedRows(0);
    }
  }
  RemplirSelectionCatalogue(s, GenreImprime, false);
}

// Writes the rank of each grid column to the catalogue, hidden and unauthorised ones included;
// RangsSelonGrille is the variant limited to authorised columns.
void TFicheParamImpListe::EnregistrerRangsColonnes() {
  TVekStringList* g = ListeImpressionDonnees;
  for (int32_t n = 1; n <= g->NombreColonnes(); ++n) FixerRangColonne(GenreImprime, g->NomColonne(n), g->RangColonne(n));
}

// After names have moved between the two lists, the left one holds the columns to hide and the
// right one those to print. Each is applied to the catalogue and to the grid, and the lists are
// then refilled so that they follow the catalogue's state.
void TFicheParamImpListe::ListeChange() {
  TVekSelection* s = VekSelectionNomDesColonnes;
  auto appliquer = [this](const TypeTableauIndices& Elements, bool Afficher) {
    for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
      TypeColonne c;
      // Works on a copy of the record, since the calls below use the catalogue themselves and may
      // move its current position.
      if (!LireColonne(Elements[i], c)) continue;
      const QString nom = c.Nom.EnQString();
      AfficherColonneCatalogue(GenreImprime, nom, Afficher);
      FChargement = true;
      ListeImpressionDonnees->AfficherColonneNommee(nom, Afficher);
      FChargement = false;
    }
  };
  appliquer(s->ElementsOrigine, false);
  appliquer(s->ElementsDestination, true);
  RemplirSelectionColonnes(false);
}

// Exchanges two columns, given by their record numbers, in the grid, then saves the ranks that
// result. If a record is missing or a column has no rank, nothing moves, but the ranks and lists
// are still refreshed.
void TFicheParamImpListe::EchangerColonnes(uint32_t ElementA, uint32_t ElementB) {
  TypeColonne a, b;
  TVekStringList* g = ListeImpressionDonnees;
  if (LireColonne(ElementA, a) && LireColonne(ElementB, b)) {
    const QString nomA = a.Nom.EnQString(), nomB = b.Nom.EnQString();
    // Both ranks are read before the first move, which would change them.
    const int32_t ra = g->RangColonneNommee(nomA), rb = g->RangColonneNommee(nomB);
    if (ra > 0 && rb > 0 && ra != rb) {
      FChargement = true;
      const QString premier = ra < rb ? nomA : nomB, second = ra < rb ? nomB : nomA;
      // With ranks 2 and 5, the column at 2 goes to 5 first, then the one that was at 5 goes to 2.
      g->DeplacerColonneNommee(premier, std::max(ra, rb));
      g->DeplacerColonneNommee(second, std::min(ra, rb));
      FChargement = false;
    }
  }
  RangsSelonGrille();
  RemplirSelectionColonnes(false);
}

void TFicheParamImpListe::RangsSelonGrille() {
  TVekStringList* g = ListeImpressionDonnees;
  for (const TypeColonne& c : ColonnesDuGenre(GenreImprime)) {
    if ((c.Drapeaux & ColonneAutorisee) == 0) continue;
    const QString nom = c.Nom.EnQString();
    const int32_t r = g->RangColonneNommee(nom);
    // Columns the grid does not know keep their rank in the catalogue.
    if (r > 0) FixerRangColonne(GenreImprime, nom, r);
  }
}

// Called by the layout tab when the orientation changes. The zone shown is worked out from the
// argument rather than from the stored orientation, and the widths must be converted before the
// grid is reloaded from the catalogue.
void TFicheParamImpListe::ChangerOrientation(bool Portrait) {
  int32_t largeur = 0, longueur = 0;
  QString nom;
  Imprimante.InfosPapier(largeur, longueur, nom);
  OngletMiseEnPage->LabelFormat1->setText(nom);
  AjusterEtiquette(OngletMiseEnPage->LabelFormat1);
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  const int32_t marges = r.MargeGauche[FVariante] + r.MargeDroite[FVariante];
  const int32_t zone = (Portrait ? largeur : longueur) - marges;
  EditZoneImprimee->setText(TexteZone(zone));
  ConvertirLargeursOrientation(Portrait);
  AppliquerCatalogueApercu(FVariante);
}

// A width in pixels is a share of the zone, so the same millimetres need more pixels on the
// narrower side. On paper of 210 by 297, a width of 100 becomes 100 * 297 / 210 = 141 going to
// portrait. The sides of the paper are used without the margins, so the millimetres are kept only
// approximately. Call it once per change, as each call scales again.
void TFicheParamImpListe::ConvertirLargeursOrientation(bool VersPortrait) {
  int32_t largeur = 0, longueur = 0;
  QString nom;
  Imprimante.InfosPapier(largeur, longueur, nom);
  // Without a paper size the widths stay.
  if (largeur <= 0 || longueur <= 0) return;
  for (const TypeColonne& c : ColonnesDuGenre(GenreImprime)) {
    const QString n = c.Nom.EnQString();
    if (ListeImpressionDonnees->NumeroColonne(n) <= 0) continue;
    const int32_t w = c.Largeurs[IndiceLargeurImpression];
    FixerLargeurImpressionColonne(GenreImprime, n, VersPortrait ? MulDiv(w, longueur, largeur) : MulDiv(w, largeur, longueur));
  }
}

// The new zone comes first in the arguments, though the factor is old over new. From 190 to 170, a
// width of 92 becomes 103, and both are shown as 38 mm. An empty zone on either side leaves the
// widths alone, which avoids a division by 0.
void TFicheParamImpListe::ConvertirLargeursZone(int32_t Nouvelle, int32_t Ancienne) {
  if (Nouvelle <= 0 || Ancienne <= 0) return;
  for (const TypeColonne& c : ColonnesDuGenre(GenreImprime)) {
    const QString n = c.Nom.EnQString();
    if (c.Rang == 0) continue;
    FixerLargeurImpressionColonne(GenreImprime, n, MulDiv(c.Largeurs[IndiceLargeurImpression], Ancienne, Nouvelle));
  }
}

void TFicheParamImpListe::MargeHorizontaleChangee() {
  // The columns keep their printed millimetres in the new zone.
  const int32_t ancienne = ZoneVariante();
  // The old zone has to be read before this call, which overwrites the globals it comes from;
  // afterwards the ratio would be 1 and no width would change.
  CalculerZonesImprimees();
  MontrerZone();
  ConvertirLargeursZone(ZoneVariante(), ancienne);
  CalculerZonesImprimees();
  AppliquerCatalogueApercu(FVariante);
}

// Opens the printer's own setup, then carries its choices back into the dialog: orientation,
// paper, zone, fonts and copies.
void TFicheParamImpListe::BtnConfigClick() {
  Executer([this] {
    TVekPrinterSetup().Execute();
    // Orientation 0 is handled as portrait. The tab's own button handlers are used so that the
    // change takes the same path as a click by the user.
    if (Imprimante.Orientation() == 0)
      OngletMiseEnPage->BtnPortraitClick();
    else
      OngletMiseEnPage->BtnPaysageClick();
    int32_t largeur = 0, longueur = 0;
    QString nom;
    Imprimante.InfosPapier(largeur, longueur, nom);
    OngletMiseEnPage->LabelFormat1->setText(nom);
    AjusterEtiquette(OngletMiseEnPage->LabelFormat1);
    CalculerZonesImprimees();
    MontrerZone();
    AppliquerCatalogueApercu(FVariante);
    OngletMiseEnPage->NomDuFontRemplir();
    // The combo box offers 1 to 50 copies, so a printer set to 80 is brought back to 50.
    NombreCopies = std::clamp(Imprimante.Copies(), 1, 50);
    FChargement = true;
    ComboBoxNumCopies->setCurrentIndex(NombreCopies - 1);
    FChargement = false;
  });
}

// Switches between a list of groups or classes and the same list with pupils. Since the genre and
// columns differ, the dialog closes with its own result, and ParametrerImpressionListes swaps the
// tag for its partner.
void TFicheParamImpListe::CheckBoxAvecEleveClick() {
  const uint8_t v = FVariante;
  uint8_t a = 0, b = 0;
  if (v == 2 || v == 5) {
    a = 2;
    b = 5;
  } else if (v == 3 || v == 6) {
    a = 3;
    b = 6;
  } else {
    return;
  }
  const uint8_t avec = CheckBoxAvecEleve->isChecked() ? 1 : 0;
  // Both variants of the pair receive the value, because TagImpressionListes chooses the version
  // with pupils as soon as either one is set. Clearing only one would leave the choice in force.
  ParametresImpressionListes.AvecEleves[a] = avec;
  ParametresImpressionListes.AvecEleves[b] = avec;
  done(ResultatAvecEleves);
}

// The dialog does not print: it prepares the output and closes with 1 for printing or 6 for the
// preview, leaving the launch to the loop in ParametrerImpressionListes.
void TFicheParamImpListe::BtnImprimerClick() {
  ReglerSelonBoutonImpression(1);
  done(1);
}

void TFicheParamImpListe::BtnPrevoirClick() {
  // Saved for the preview only, after which the user may come back to the dialog and expects the
  // same tab.
  PageNotebookListes = TabbedNoteBook->currentIndex();
  ReglerSelonBoutonImpression(6);
  done(6);
}

void TFicheParamImpListe::BtnFermerClick() { done(2); }

void TFicheParamImpListe::FixerLargeurReference() {
  // A panel not laid out yet keeps the last reference.
  const int32_t l = PanelLargeurImp->width() - 2;
  if (l >= 1) LargeurReference = l;
}

// Each way of closing passes here, so the reference width is up to date before exec() returns and
// a print can start. Escape arrives as 0 and is turned into 2, the result of the cancel button.
void TFicheParamImpListe::done(int r) {
  FixerLargeurReference();
  QDialog::done(r == QDialog::Rejected ? 2 : r);
}

// Gives the tag for the current list, ready for ParametrerImpressionListes. Groups give 12, or 15
// with pupils; classes give 13, or 16. An unknown list gives 0, which that function refuses.
int TagImpressionListes() {
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  switch (ListeRessourceCourante) {
    case ListeMatieres: return 10;
    case ListeProfesseurs: return 11;
    case ListeGroupes: return r.AvecEleves[2] != 0 || r.AvecEleves[5] != 0 ? 15 : 12;
    case ListeClasses: return r.AvecEleves[3] != 0 || r.AvecEleves[6] != 0 ? 16 : 13;
    case ListeEleves: return 14;
    default: return 0;
  }
}

void ParametrerImpressionListes(int Tag) {
  // Refused before any shared state is touched; the tag also indexes the document names below.
  if (Tag < 10 || Tag > 16) return;
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  VarianteListes = static_cast<uint8_t>(Tag - 10);
  // Reads the current list and the screens' request at launch, so it takes the scope chosen in the
  // dialog that has just closed.
  auto lancer = [] {
    if (ListeRessourceCourante == ListeMatieres)
      ImprimerListeMatieres(DemandeImpressionEcrans());
    else
      ImprimerListeRessources(DemandeImpressionEcrans());
  };
  BouclerParametresImpression(
      [&Tag] {
        // A new dialog for each pass: its variant is fixed at the first show, so a changed tag
        // needs a fresh one.
        TFicheParamImpListe fiche;
        fiche.Tag = Tag;
        return fiche.exec();
      },
      lancer,
      [&Tag](int Resultat) {
        // Only the change of the pupils box is dealt with here; for any other result the tag stays
        // the same.
        if (Resultat != ResultatAvecEleves) return false;
        // 12 and 15 change places, as do 13 and 16 below. The two tests cannot undo each other,
        // because neither pair contains a tag of the other.
        if (Tag == 12 || Tag == 15) Tag = Tag == 12 ? 15 : 12;
        if (Tag == 13 || Tag == 16) Tag = Tag == 13 ? 16 : 13;
        VarianteListes = static_cast<uint8_t>(Tag - 10);
        return true;
      },
      [&Tag] {
        static const char16_t* const Listes[] = {u"Liste des matières", u"Liste des professeurs", u"Liste des groupes",
                                                 u"Liste des classes", u"Liste des élèves", u"Liste des élèves",
                                                 u"Liste des élèves"};
        // The translation key ends in the tag, as in EcnPrLstNomDocument12, so each variant can
        // have its own name even where the default texts are the same.
        return NomDocumentImpression(Traduire("EcnPrLstNomDocument" + std::to_string(Tag),
                                              QString::fromUtf16(Listes[Tag - 10])),
                                     false);
      });
}
