#include "EcnPrLst.h"

#include "DemandeEcrans.h"

#include "FichePrevoir.h"
#include "KalPrChoix.h"
#include "KalPrLst.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnEditionListes.h"
#include "EcnOnglets.h"
#include "Interaction.h"
#include "KalColon.h"
#include "KalParametresImpression.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VclPrStp.h"
#include "VclPrint.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

uint8_t GenreImprime = 0;
int32_t ZoneImprimeePortrait = 0;
int32_t ZoneImprimeePaysage = 0;
int32_t PageNotebookListes = 0;

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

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

QString TexteChoix(uint8_t v) {
  static const char* const Textes[5] = {"Nombre de matières à imprimer", "Nombre de professeurs à imprimer",
                                        "Nombre de groupes à imprimer", "Nombre de classes à imprimer",
                                        "Nombre de élèves à imprimer"};
  const uint8_t i = v == 5 ? 2 : v == 6 ? 3 : std::min<uint8_t>(v, 4);
  return Traduire("EcnPrLstChoix", QString::fromUtf8(Textes[i]));
}

// A copy of a catalogue record, by record number.
bool LireColonne(uint32_t Numero, TypeColonne& Colonne) {
  if (TableColonnes == nullptr || Numero == 0) return false;
  GardePosition garde(TableColonnes, PileTable(TableColonnes));
  AllerAEnregistrement(TableColonnes, Numero);
  if (StatutTable != StatutTrouve) return false;
  Colonne = *TableColonnes;
  return true;
}

bool ColonneEtroite(const QString& Nom) {
  return Nom.endsWith(u"Sexe") || Nom.endsWith(u"Majeur") || Nom.endsWith(u"Redoubl") || Nom == u"ColProfCiv";
}

// A title in bold centred, the short one when the long one does not fit.
void DessinerTitre(QPainter& p, const QRect& R, const QString& Long, const QString& Court, int Retrait) {
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics m(f);
  const QString t = m.horizontalAdvance(Long) > R.width() - Retrait ? Court : Long;
  p.setPen(Qt::black);
  p.drawText(R, Qt::AlignCenter, t);
}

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
  try {
    Action();
  } catch (const EVekPrinter& e) {
    AfficherMessage(true, e.Texte(), QString(), GenreAlerte, Boutons({BoutonOK}));
  }
}

TFicheParamImpListe::TFicheParamImpListe(QWidget* Parent) : QDialog(Parent) {
  setObjectName(u"FicheParamImpListe"_s);
  setWindowTitle(Traduire("EcnPrLstIMPRESSION", u"IMPRESSION"_s));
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
  auto* page1 = new QWidget;
  auto* grille = new QGridLayout(page1);
  MiseEnPage = new QGroupBox(Traduire("EcnPrLstMiseenpage", u"Mise en page"_s), page1);
  auto* orientation = new QGridLayout(MiseEnPage);
  BtnPortrait = BoutonOrientation(MiseEnPage, u"BtnPortrait"_s, true);
  BtnPaysage = BoutonOrientation(MiseEnPage, u"BtnPaysage"_s, false);
  Label30 = new QLabel(Traduire("EcnPrLstPortrait", u"Portrait"_s), MiseEnPage);
  Label34 = new QLabel(Traduire("EcnPrLstPaysage", u"Paysage"_s), MiseEnPage);
  orientation->addWidget(BtnPortrait, 0, 0);
  orientation->addWidget(Label30, 0, 1);
  orientation->addWidget(BtnPaysage, 1, 0);
  orientation->addWidget(Label34, 1, 1);
  grille->addWidget(MiseEnPage, 0, 0);

  Polices = new QGroupBox(Traduire("EcnPrLstPolice", u"Police"_s), page1);
  auto* polices = new QGridLayout(Polices);
  NomDuFont = new QComboBox(Polices);
  NomDuFont->setObjectName(u"NomDuFont"_s);
  Label20 = new QLabel(Traduire("EcnPrLstTailleStandard", u"Taille standard"_s), Polices);
  TailleStandard = new QComboBox(Polices);
  TailleStandard->setObjectName(u"TailleStandard"_s);
  for (int i = 1; i <= 20; ++i) TailleStandard->addItem(QString::number(i));
  polices->addWidget(NomDuFont, 0, 0, 1, 2);
  polices->addWidget(Label20, 1, 0);
  polices->addWidget(TailleStandard, 1, 1);
  grille->addWidget(Polices, 0, 1);

  Marges = new QGroupBox(Traduire("EcnPrLstMarges", u"Marges (cm)"_s), page1);
  auto* marges = new QGridLayout(Marges);
  auto champ = [this](const QString& Nom) {
    auto* e = new QLineEdit(Marges);
    e->setObjectName(Nom);
    e->setMaxLength(4);
    e->setFixedWidth(48);
    return e;
  };
  MaskEditHaut = champ(u"MaskEditHaut"_s);
  MaskEditBas = champ(u"MaskEditBas"_s);
  MaskEditGauche = champ(u"MaskEditGauche"_s);
  MaskEditDroite = champ(u"MaskEditDroite"_s);
  Label28 = new QLabel(Traduire("EcnPrLstHaut", u"Haut"_s), Marges);
  Label26 = new QLabel(Traduire("EcnPrLstBas", u"Bas"_s), Marges);
  Label27 = new QLabel(Traduire("EcnPrLstGauche", u"Gauche"_s), Marges);
  Label25 = new QLabel(Traduire("EcnPrLstDroite", u"Droite"_s), Marges);
  marges->addWidget(Label28, 0, 0);
  marges->addWidget(MaskEditHaut, 0, 1);
  marges->addWidget(Label26, 0, 2);
  marges->addWidget(MaskEditBas, 0, 3);
  marges->addWidget(Label27, 1, 0);
  marges->addWidget(MaskEditGauche, 1, 1);
  marges->addWidget(Label25, 1, 2);
  marges->addWidget(MaskEditDroite, 1, 3);
  grille->addWidget(Marges, 1, 0);

  auto* imprimante = new QWidget(page1);
  auto* imp = new QGridLayout(imprimante);
  LabelImprimante = new QLabel(Traduire("EcnPrLstImprimante", u"Imprimante"_s), imprimante);
  LabelImprimante1 = new QLabel(imprimante);
  LabelImprimante1->setObjectName(u"LabelImprimante1"_s);
  LabelFormat = new QLabel(Traduire("EcnPrLstFormat", u"Format"_s), imprimante);
  LabelFormat1 = new QLabel(imprimante);
  LabelFormat1->setObjectName(u"LabelFormat1"_s);
  BtnConfig = new QPushButton(Traduire("EcnPrLstConfiguer", u"Configuer"_s), imprimante);
  BtnConfig->setObjectName(u"BtnConfig"_s);
  imp->addWidget(LabelImprimante, 0, 0);
  imp->addWidget(LabelImprimante1, 0, 1);
  imp->addWidget(LabelFormat, 1, 0);
  imp->addWidget(LabelFormat1, 1, 1);
  imp->addWidget(BtnConfig, 2, 0, 1, 2);
  grille->addWidget(imprimante, 1, 1);

  LabelTitreDePage = new QLabel(Traduire("EcnPrLstTitreDePage", u"Titre de page"_s), page1);
  TitreDePage = new QPlainTextEdit(page1);
  TitreDePage->setObjectName(u"TitreDePage"_s);
  TitreDePage->setFixedHeight(40);
  LabelPiedDePage = new QLabel(Traduire("EcnPrLstPiedDePage", u"Pied de page"_s), page1);
  PiedDePage = new QPlainTextEdit(page1);
  PiedDePage->setObjectName(u"PiedDePage"_s);
  PiedDePage->setFixedHeight(70);
  grille->addWidget(LabelTitreDePage, 2, 0, 1, 2);
  grille->addWidget(TitreDePage, 3, 0, 1, 2);
  grille->addWidget(LabelPiedDePage, 4, 0, 1, 2);
  grille->addWidget(PiedDePage, 5, 0, 1, 2);
  TabbedNoteBook->addTab(page1, Traduire("EcnPrLstMiseenpage", u"Mise en page"_s));

  // ---- Page 2: the print columns ----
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

  // ---- Scope, copies and buttons ----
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
  BtnValider = new QPushButton(Traduire("EcnPrLstImprimer", u"Imprimer"_s), this);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnPrevoir = new QPushButton(Traduire("EcnPrLstApecu", u"Aperçu"_s), this);
  BtnPrevoir->setObjectName(u"BtnPrevoir"_s);
  BtnAnnuler = new QPushButton(Traduire("EcnPrLstAnnuler", u"Annuler"_s), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnPrevoir);
  boutons->addWidget(BtnAnnuler);
  bas->addLayout(boutons);
  principal->addLayout(bas);

  // Decorative panels: hatching beside the zone, red arrows and the zone's edges.
  auto hachures = [](TGraphicPanel* g, QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    for (int x = -g->height(); x < g->width(); x += 5) p.drawLine(x, g->height(), x + g->height(), 0);
  };
  GraphicPanel1->OnPaint = hachures;
  GraphicPanel2->OnPaint = hachures;
  auto fleche = [](bool Gauche) {
    return [Gauche](TGraphicPanel* g, QPainter& p) {
      p.setPen(QPen(Qt::red, 3));
      const int y = g->height() / 2, w = g->width();
      p.drawLine(2, y, w - 2, y);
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

  // FormCreate
  if (ecran != nullptr && ecran->geometry().width() == 640) move((640 - width()) / 2, 0);
  TabbedNoteBook->setCurrentIndex(std::clamp(PageNotebookListes, 0, TabbedNoteBook->count() - 1));
  CheckBoxAvecEleve->setVisible(ListeRessourceCourante == ListeClasses || ListeRessourceCourante == ListeGroupes);
  RadioBtnExtraction->setVisible(AvecExtraction());
  ChoisirDocuments();
  for (int i = 1; i <= 50; ++i) ComboBoxNumCopies->addItem(QString::number(i));

  connect(BtnPortrait, &QToolButton::clicked, this, [this] { BtnPortraitClick(); });
  connect(BtnPaysage, &QToolButton::clicked, this, [this] { BtnPaysageClick(); });
  connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  for (QLineEdit* e : {MaskEditHaut, MaskEditBas, MaskEditGauche, MaskEditDroite})
    connect(e, &QLineEdit::textChanged, this, [this, e] { MargeChangee(e); });
  connect(TailleStandard, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FChargement && i >= 0) ParametresImpressionListes.TailleStandard[FVariante] = i + 1;
  });
  connect(NomDuFont, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!FChargement) ParametresImpressionListes.NomDuFont[FVariante].Affecter(t);
  });
  connect(TitreDePage, &QPlainTextEdit::textChanged, this, [this] {
    if (FChargement) return;
    QString t = TitreDePage->toPlainText();
    // One line of 100 characters at most.
    QString propre = t;
    propre.remove(u'\n');
    propre.remove(u'\r');
    propre = propre.left(100);
    if (propre != t) {
      FChargement = true;
      TitreDePage->setPlainText(propre);
      TitreDePage->moveCursor(QTextCursor::End);
      FChargement = false;
    }
    ParametresImpressionListes.TitreDePage[FVariante].Affecter(propre);
  });
  connect(PiedDePage, &QPlainTextEdit::textChanged, this, [this] {
    if (FChargement) return;
    QString t = PiedDePage->toPlainText();
    t.replace(u"\n"_s, u"\r\n"_s);
    if (t.size() > 255) {
      t = t.left(255);
      if (t.endsWith(u'\r')) t.chop(1);
      FChargement = true;
      QString affiche = t;
      PiedDePage->setPlainText(affiche.replace(u"\r\n"_s, u"\n"_s));
      PiedDePage->moveCursor(QTextCursor::End);
      FChargement = false;
    }
    ParametresImpressionListes.PiedDePage[FVariante].Affecter(t);
  });
  connect(ComboBoxNumCopies, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FChargement || i < 0) return;
    NombreCopies = i + 1;
    Executer([] { Imprimante.SetCopies(NombreCopies); });
  });
  connect(RadioBtnSelection, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixSelection; });
  connect(RadioBtnExtraction, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixExtraction; });
  connect(RadioBtnTotalite, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixTout; });
  connect(CheckBoxAvecEleve, &QCheckBox::clicked, this, [this] { CheckBoxAvecEleveClick(); });
  connect(BtnValider, &QPushButton::clicked, this, [this] { BtnImprimerClick(); });
  connect(BtnPrevoir, &QPushButton::clicked, this, [this] { BtnPrevoirClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnFermerClick(); });

  // The preview grid: a title row and a row of widths.
  TVekStringList* g = ListeImpressionDonnees;
  g->SetVekOptions(SansSelection);
  g->SetOptions(g->Options() | goColSizing | goColMoving);
  g->SurTailleColonneChangee = [this](TVekCustomList*, int Numero) {
    if (FChargement) return;
    FixerLargeurImpressionColonne(GenreImprime, ListeImpressionDonnees->NomColonne(Numero),
                                  ListeImpressionDonnees->LargeurColonne(Numero));
    CalculerZonesImprimees();
    AppliquerCatalogueApercu(FVariante);
  };
  g->OnColumnMoved = [this](TVekCustomList*, int, int) {
    if (FChargement) return;
    EnregistrerRangsColonnes();
    RemplirSelectionColonnes(false);
  };

  TVekSelection* s = VekSelectionNomDesColonnes;
  s->OnListeChange = [this](TVekSelection*) { ListeChange(); };
  s->OnClicUp = [this](TVekSelection*, uint32_t Inf, uint32_t Sup) { EchangerColonnes(Inf, Sup); };
  s->OnClicDown = [this](TVekSelection*, uint32_t Inf, uint32_t Sup) { EchangerColonnes(Inf, Sup); };
  GarderPositionCatalogue(s);
}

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
  auto toutSeul = [this] {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(false);
    RadioBtnExtraction->setEnabled(false);
  };
  switch (ChoixDocuments) {
    case ChoixExtraction:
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
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && FMontre) AffecterLesValeurs();
}

void TFicheParamImpListe::FormShow() {
  Executer([this] {
    const int i = Imprimante.PrinterIndex();
    const QStringList& noms = Imprimante.Printers();
    LabelImprimante1->setText(i >= 0 && i < noms.size() ? noms[i] : QString());
  });
  FVariante = static_cast<uint8_t>(std::clamp(Tag - 10, 0, 6));
  VarianteListes = FVariante;
  GenreImprime = GenresVariantes[FVariante];
  CalculerZonesImprimees();
  DefinirColonnesApercu();
  AppliquerCatalogueApercu(FVariante);
  RemplirSelectionColonnes(true);
  NomDuFontRemplir();
  FChargement = true;
  ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
  FChargement = false;
}

void TFicheParamImpListe::AffecterLesValeurs() {
  const uint8_t v = FVariante;
  LabelTitre->setText(TitreVariante(v));
  GroupBoxChoix->setTitle(TexteChoix(v));
  Panel3->setText(v >= 5 ? Traduire("EcnPrLstRubriquesDEleve", u"Rubriques d'élève"_s)
                         : Traduire("EcnPrLstRubriques", u"Rubriques"_s));
  AfficherParametresVariante(v);
  Executer([this] {
    int32_t largeur = 0, longueur = 0;
    QString nom;
    Imprimante.InfosPapier(largeur, longueur, nom);
    LabelFormat1->setText(nom);
  });
  CalculerZonesImprimees();
  MontrerZone();
}

void TFicheParamImpListe::AfficherParametresVariante(uint8_t v) {
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  FChargement = true;
  TailleStandard->setCurrentIndex(std::clamp(r.TailleStandard[v], 1, 20) - 1);
  BtnPortrait->setChecked(r.Portrait[v] != 0);
  BtnPaysage->setChecked(r.Portrait[v] == 0);
  QString t;
  TexteMarge(r.MargeHaut[v], t);
  MaskEditHaut->setText(t);
  TexteMarge(r.MargeBas[v], t);
  MaskEditBas->setText(t);
  TexteMarge(r.MargeGauche[v], t);
  MaskEditGauche->setText(t);
  TexteMarge(r.MargeDroite[v], t);
  MaskEditDroite->setText(t);
  SelectionnerDansCombo(NomDuFont, r.NomDuFont[v].EnQString(), 0);
  TitreDePage->setPlainText(r.TitreDePage[v].EnQString());
  PiedDePage->setPlainText(r.PiedDePage[v].EnQString().replace(u"\r\n"_s, u"\n"_s));
  CheckBoxAvecEleve->setChecked(v == 5 || v == 6);
  FChargement = false;
}

void TFicheParamImpListe::CalculerZonesImprimees() {
  int32_t largeur = 0, longueur = 0;
  QString nom;
  Executer([&] { Imprimante.InfosPapier(largeur, longueur, nom); });
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  const int32_t marges = r.MargeGauche[FVariante] + r.MargeDroite[FVariante];
  ZoneImprimeePortrait = largeur - marges;
  ZoneImprimeePaysage = longueur - marges;
}

int32_t TFicheParamImpListe::ZoneVariante() const {
  const int32_t z = ParametresImpressionListes.Portrait[FVariante] != 0 ? ZoneImprimeePortrait : ZoneImprimeePaysage;
  return std::max(z, 0);
}

void TFicheParamImpListe::MontrerZone() { EditZoneImprimee->setText(TexteZone(ZoneVariante())); }

void TFicheParamImpListe::DefinirColonnesApercu() {
  TVekStringList* g = ListeImpressionDonnees;
  FChargement = true;
  g->ViderColonnes();
  const QStringList noms = NomsColonnesGenre(GenreImprime);
  for (qsizetype i = 1; i < noms.size(); ++i) {
    const QString nom = noms[i];
    int32_t largeur = ColonneEtroite(nom) ? 42 : 92;
    if (nom == u"ColMatiereCode") largeur = 96;
    if (nom == u"ColMatiereLibelle" || nom == u"ColMatiereEquivalence") largeur = 120;
    auto titre = [nom](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      QPainter* c = L->Canvas();
      if (c == nullptr) return;
      QPainter& p = *c;
      p.fillRect(R, QColor(0xC0, 0xC0, 0xC0));
      QString longue, court;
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
      const bool horsZone = R.right() + 1 > PanelLargeurImp->width() - 2;
      p.fillRect(R, horsZone ? QColor(255, 193, 254) : QColor(Qt::white));
      p.setPen(Qt::black);
      p.drawText(R, Qt::AlignCenter, TexteLargeurColonne(w, R.width()));
    };
    g->AjouterColonne(nom, largeur, titre, {}, cellule, {}, QString());
  }
  g->ReconstruireColonnes();
  g->SetRowCount(2);
  g->SetFixedRows(1);
  FChargement = false;
}

QString TFicheParamImpListe::TexteLargeurColonne(int32_t Largeur, int32_t LargeurCellule) const {
  const int32_t panneau = std::max(PanelLargeurImp->width(), 1);
  const int64_t n = static_cast<int64_t>(Largeur) * ZoneVariante() / panneau + 1;
  const QString nombre = QString::number(n), mm = Traduire("EcnPrLstmm", u" mm"_s);
  const QFontMetrics m(ListeImpressionDonnees->font());
  if (LargeurCellule < m.horizontalAdvance(nombre) + m.horizontalAdvance(mm) + 6) return nombre;
  return nombre + mm;
}

void TFicheParamImpListe::AppliquerCatalogueApercu(uint8_t v) {
  TVekStringList* g = ListeImpressionDonnees;
  FChargement = true;
  for (const TypeColonne& c : ColonnesDuGenre(GenresVariantes[std::min<uint8_t>(v, 6)])) {
    const QString nom = c.Nom.EnQString();
    if (c.Rang == 0 || g->NumeroColonne(nom) <= 0) continue;
    const bool autorisee = (c.Drapeaux & ColonneAutorisee) != 0;
    g->FixerLargeurColonneNommee(nom, c.Largeurs[IndiceLargeurImpression]);
    g->DeplacerColonneNommee(nom, std::clamp<int32_t>(c.Rang, 1, g->NombreColonnes()));
    g->AutoriserColonneNommee(nom, autorisee);
    g->AfficherColonneNommee(nom, autorisee && (c.Drapeaux & ColonneAffichee) != 0);
    g->RendreColonneNommeeModifiable(nom, (c.Drapeaux & ColonneModifiable) != 0);
  }
  FChargement = false;
  g->update();
}

void TFicheParamImpListe::RemplirSelectionColonnes(bool Redefinir) {
  TVekSelection* s = VekSelectionNomDesColonnes;
  if (Redefinir) {
    for (auto [liste, elements] : {std::pair{s->ListeOrigine, &s->ElementsOrigine},
                                   std::pair{s->ListeDestination, &s->ElementsDestination}}) {
      TVekStringList* l = liste;
      const TypeTableauIndices* e = elements;
      l->ViderColonnes();
      l->AjouterColonne(
          u"Colonne"_s, 50, {}, {},
          [e](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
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

void TFicheParamImpListe::EnregistrerRangsColonnes() {
  TVekStringList* g = ListeImpressionDonnees;
  for (int32_t n = 1; n <= g->NombreColonnes(); ++n) FixerRangColonne(GenreImprime, g->NomColonne(n), g->RangColonne(n));
}

void TFicheParamImpListe::ListeChange() {
  TVekSelection* s = VekSelectionNomDesColonnes;
  auto appliquer = [this](const TypeTableauIndices& Elements, bool Afficher) {
    for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
      TypeColonne c;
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

void TFicheParamImpListe::EchangerColonnes(uint32_t ElementA, uint32_t ElementB) {
  TypeColonne a, b;
  TVekStringList* g = ListeImpressionDonnees;
  if (LireColonne(ElementA, a) && LireColonne(ElementB, b)) {
    const QString nomA = a.Nom.EnQString(), nomB = b.Nom.EnQString();
    const int32_t ra = g->RangColonneNommee(nomA), rb = g->RangColonneNommee(nomB);
    if (ra > 0 && rb > 0 && ra != rb) {
      FChargement = true;
      const QString premier = ra < rb ? nomA : nomB, second = ra < rb ? nomB : nomA;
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
    if (r > 0) FixerRangColonne(GenreImprime, nom, r);
  }
}

void TFicheParamImpListe::NomDuFontRemplir() {
  Executer([this] {
    FChargement = true;
    RemplirPolices(NomDuFont, Imprimante.Fonts(), ParametresImpressionListes.NomDuFont[FVariante].EnQString());
    FChargement = false;
    ParametresImpressionListes.NomDuFont[FVariante].Affecter(NomDuFont->currentText());
  });
}

void TFicheParamImpListe::BtnPortraitClick() {
  Executer([this] {
    OrienterImprimante(1);
    if (ParametresImpressionListes.Portrait[FVariante] == 0) ChangerOrientation(true);
    ParametresImpressionListes.Portrait[FVariante] = 1;
  });
  BtnPortrait->setChecked(ParametresImpressionListes.Portrait[FVariante] != 0);
  BtnPaysage->setChecked(ParametresImpressionListes.Portrait[FVariante] == 0);
}

void TFicheParamImpListe::BtnPaysageClick() {
  Executer([this] {
    OrienterImprimante(0);
    if (ParametresImpressionListes.Portrait[FVariante] != 0) ChangerOrientation(false);
    ParametresImpressionListes.Portrait[FVariante] = 0;
  });
  BtnPortrait->setChecked(ParametresImpressionListes.Portrait[FVariante] != 0);
  BtnPaysage->setChecked(ParametresImpressionListes.Portrait[FVariante] == 0);
}

void TFicheParamImpListe::ChangerOrientation(bool Portrait) {
  int32_t largeur = 0, longueur = 0;
  QString nom;
  Imprimante.InfosPapier(largeur, longueur, nom);
  LabelFormat1->setText(nom);
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  const int32_t marges = r.MargeGauche[FVariante] + r.MargeDroite[FVariante];
  const int32_t zone = (Portrait ? largeur : longueur) - marges;
  EditZoneImprimee->setText(TexteZone(zone));
  ConvertirLargeursOrientation(Portrait);
  AppliquerCatalogueApercu(FVariante);
}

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

void TFicheParamImpListe::ConvertirLargeursZone(int32_t Nouvelle, int32_t Ancienne) {
  if (Nouvelle <= 0 || Ancienne <= 0) return;
  for (const TypeColonne& c : ColonnesDuGenre(GenreImprime)) {
    const QString n = c.Nom.EnQString();
    if (c.Rang == 0) continue;
    FixerLargeurImpressionColonne(GenreImprime, n, MulDiv(c.Largeurs[IndiceLargeurImpression], Ancienne, Nouvelle));
  }
}

void TFicheParamImpListe::MargeChangee(QLineEdit* Champ) {
  if (FChargement) return;
  Executer([this, Champ] {
    TypeParametresImpressionListes& r = ParametresImpressionListes;
    const uint8_t v = FVariante;
    const bool portrait = r.Portrait[v] != 0;
    const bool vertical = Champ == MaskEditHaut || Champ == MaskEditBas;
    QLineEdit* autre = Champ == MaskEditHaut     ? MaskEditBas
                       : Champ == MaskEditBas    ? MaskEditHaut
                       : Champ == MaskEditGauche ? MaskEditDroite
                                                 : MaskEditGauche;
    int32_t limite = 0;
    if (vertical)
      limite = (portrait ? Imprimante.PageHeight() : Imprimante.PageWidth()) / 20;
    else if (Champ == MaskEditDroite)
      limite = (portrait ? Imprimante.PageWidth() : Imprimante.PageHeight()) / 20;
    else
      limite = (Imprimante.Orientation() == 0 ? Imprimante.PageWidth() : Imprimante.PageHeight()) / 20;
    int32_t valeur = ValeurMarge(Champ->text());
    const int32_t valeurAutre = ValeurMarge(autre->text());
    if (static_cast<int64_t>(valeur) + valeurAutre >= limite) {
      FChargement = true;
      Champ->setText(u"0"_s);
      FChargement = false;
      valeur = 0;
    }
    valeur = std::max(valeur, 0);
    const int32_t ancienne = ZoneVariante();
    if (Champ == MaskEditHaut) r.MargeHaut[v] = valeur;
    if (Champ == MaskEditBas) r.MargeBas[v] = valeur;
    if (Champ == MaskEditGauche) r.MargeGauche[v] = valeur;
    if (Champ == MaskEditDroite) r.MargeDroite[v] = valeur;
    if (vertical) return;
    CalculerZonesImprimees();
    MontrerZone();
    ConvertirLargeursZone(ZoneVariante(), ancienne);
    CalculerZonesImprimees();
    AppliquerCatalogueApercu(v);
  });
}

void TFicheParamImpListe::BtnConfigClick() {
  Executer([this] {
    TVekPrinterSetup().Execute();
    if (Imprimante.Orientation() == 0)
      BtnPortraitClick();
    else
      BtnPaysageClick();
    int32_t largeur = 0, longueur = 0;
    QString nom;
    Imprimante.InfosPapier(largeur, longueur, nom);
    LabelFormat1->setText(nom);
    CalculerZonesImprimees();
    MontrerZone();
    AppliquerCatalogueApercu(FVariante);
    NomDuFontRemplir();
    NombreCopies = std::clamp(Imprimante.Copies(), 1, 50);
    FChargement = true;
    ComboBoxNumCopies->setCurrentIndex(NombreCopies - 1);
    FChargement = false;
  });
}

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
  ParametresImpressionListes.AvecEleves[a] = avec;
  ParametresImpressionListes.AvecEleves[b] = avec;
  done(ResultatAvecEleves);
}

void TFicheParamImpListe::BtnImprimerClick() {
  ReglerSelonBoutonImpression(1);
  done(1);
}

void TFicheParamImpListe::BtnPrevoirClick() {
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

void TFicheParamImpListe::done(int r) {
  FixerLargeurReference();
  QDialog::done(r == QDialog::Rejected ? 2 : r);
}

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
  if (Tag < 10 || Tag > 16) return;
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  VarianteListes = static_cast<uint8_t>(Tag - 10);
  auto lancer = [] {
    if (ListeRessourceCourante == ListeMatieres)
      ImprimerListeMatieres(DemandeImpressionEcrans());
    else
      ImprimerListeRessources(DemandeImpressionEcrans());
  };
  BouclerParametresImpression(
      [&Tag] {
        TFicheParamImpListe fiche;
        fiche.Tag = Tag;
        return fiche.exec();
      },
      lancer,
      [&Tag](int Resultat) {
        if (Resultat != ResultatAvecEleves) return false;
        if (Tag == 12 || Tag == 15) Tag = Tag == 12 ? 15 : 12;
        if (Tag == 13 || Tag == 16) Tag = Tag == 13 ? 16 : 13;
        VarianteListes = static_cast<uint8_t>(Tag - 10);
        return true;
      },
      [&Tag] {
        static const char16_t* const Listes[] = {u"Liste des matières", u"Liste des professeurs", u"Liste des groupes",
                                                 u"Liste des classes", u"Liste des élèves", u"Liste des élèves",
                                                 u"Liste des élèves"};
        return NomDocumentImpression(Traduire("EcnPrLstNomDocument" + std::to_string(Tag),
                                              QString::fromUtf16(Listes[Tag - 10])),
                                     false);
      });
}
