/*
 * Runs the Ecartis tab: an averages table over a strip of options, where two radio buttons pick
 * the reference and two pairs of arrows set the gaps. Opening builds a form that is not itself
 * shown and moves its main panel and button into the host; closing stops the table, takes both
 * back and releases the form. A change made by the user goes through ModifierOptionsEcartis and
 * then recomputes the table. AffichageEcartis holds the mode while the table is open and is 0
 * after a close. Gaps are stored as positive counts of quarter points.
 */
#include "EcnAffResultatEcartis.h"

#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPreference.h"
#include "EcnVide.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalShell.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

TFicheAffichageResultatEcartis* FicheAffichageResultatEcartis = nullptr;

namespace {

constexpr TCouleur Rouge = 0x0000FF;
constexpr TCouleur Vert = 0x008000;
// Zone widths in pixels, indexed by ClasseLargeurEcran - 1 once that class is held to 1..4.
constexpr int32_t LargeursZone[4] = {400, 500, 600, 800};

// Hundredths of a grade value.
int32_t Centiemes(ValeurNote v) { return PointsNote(v) * 100 + CentiemesNote(v); }

// The table recomputed with its rows and the students' choices kept.
void RecalculerTableauEcartis() {
  // The destructor lowers the flag on every way out, an exception included, so a later plain
  // refresh does not run with it still raised.
  struct Garde {
    Garde() { RecalculOptionsEcartis = true; }
    ~Garde() { RecalculOptionsEcartis = false; }
  } garde;
  RafraichirTableauMoyennes();
}

// Ecart counts quarter points: 6 gives 6 / 4.0 = 1.5, written "+1.50" or "+1,50". asprintf writes
// a dot whatever the locale, hence the replacement.
QString LibelleEcart(char Signe, uint16_t Ecart) {
  return QString::asprintf("%c%1.2f", Signe, Ecart / 4.0).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}  // namespace

uint32_t CouleurEcartis(ValeurNote Moyenne, ValeurNote MoyenneEcartis) {
  // Only two grades compare; a code (not concerned, absent...) is no value.
  if (!EstNote(Moyenne) || !EstNote(MoyenneEcartis)) return clBlack;
  // The gap in whole quarter points, the rest dropped: 12.00 against 12.60 is 60 hundredths and 60
  // * 4 / 100 = 2, which turns red with EcartBas at 2 but stays black at 3. Multiplying first
  // matters, as 60 / 100 alone would give 0.
  const int32_t d = std::abs(Centiemes(Moyenne) - Centiemes(MoyenneEcartis)) * 4 / 100;
  // Compared as the unsigned words they are stored in.
  if (static_cast<uint16_t>(MoyenneEcartis) >= static_cast<uint16_t>(Moyenne)) return d >= EcartBas ? Rouge : clBlack;
  return d >= EcartHaut ? Vert : clBlack;
}

TUpDownEcartis::TUpDownEcartis(QWidget* Parent) : QSpinBox(Parent) {
  lineEdit()->hide();
  setFrame(false);
  setWrapping(false);
}

TFicheAffichageResultatEcartis::TFicheAffichageResultatEcartis(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageResultatEcartis"));
  PanelResultatEcartis = new TVekPanel(this);
  PanelResultatEcartis->setObjectName(QStringLiteral("PanelResultatEcartis"));
  PanelResultatEcartis->SetBevelOuter(bvNone);
  PanelResultatEcartis->SetColor(clSilver);
  PanelTableau = new TVekPanel(PanelResultatEcartis);
  PanelTableau->setObjectName(QStringLiteral("PanelTableauEcartis"));
  PanelTableau->SetBevelOuter(bvNone);
  PanelTableau->SetColor(clSilver);

  BtnMasquerEcartis = new QPushButton(Traduire("FicheAffichageResultatEcartisBtnMasquerEcartisCaption", "Masquer l'onglet Ecartis"), this);
  BtnMasquerEcartis->setObjectName(QStringLiteral("BtnMasquerEcartis"));
  BtnMasquerEcartis->resize(177, 21);
  QObject::connect(BtnMasquerEcartis, &QPushButton::clicked, this, [this] { BtnMasquerEcartisClick(); });

  PanelEcartisBottom = new TVekPanel(PanelResultatEcartis);
  PanelEcartisBottom->setObjectName(QStringLiteral("PanelEcartisBottom"));
  PanelEcartisBottom->SetBevelOuter(bvNone);
  PanelEcartisBottom->SetBorderWidth(10);
  PanelEcartisBottom->SetColor(clSilver);
  QWidget* b = PanelEcartisBottom;
  RadioEcartisNiveau = new QRadioButton(Traduire("FicheAffichageResultatEcartisRadioEcartisNiveauCaption",
                                              "Ecartis calculées par rapport au niveau"),
                                        b);
  RadioEcartisNiveau->setObjectName(QStringLiteral("RadioEcartisNiveau"));
  RadioEcartisNiveau->setProperty("Tag", 1);
  RadioEcartisNiveau->setGeometry(10, 10, 330, 20);
  RadioEcartisEtablissement = new QRadioButton(
      Traduire("FicheAffichageResultatEcartisRadioEcartisEtablissementCaption", "Ecartis calculées par rapport à tout l'établissement"),
      b);
  RadioEcartisEtablissement->setObjectName(QStringLiteral("RadioEcartisEtablissement"));
  RadioEcartisEtablissement->setProperty("Tag", 2);
  RadioEcartisEtablissement->setGeometry(10, 34, 330, 20);
  LabelTitreEcart = new QLabel(Traduire("FicheAffichageResultatEcartisLabelTitreEcartCaption", "Ecart avec l'Ecartis :"), b);
  LabelTitreEcart->setObjectName(QStringLiteral("LabelTitreEcart"));
  LabelTitreEcart->setGeometry(350, 10, 130, 20);
  // Builds one gap row: a caption, a white read-out and the arrows against its right edge (514 +
  // 44 = 558). The new widgets go back through the reference parameters into the form's fields;
  // Tag is 1 for the upper gap, 2 for the lower.
  auto ecart = [b](const char* NomE, const char* TexteE, const char* NomLabel, const char* NomUpDown, int Tag, int y,
                   QLabel*& E, QLabel*& Label, TUpDownEcartis*& UpDown) {
    E = new QLabel(QString::fromLatin1(TexteE), b);
    E->setObjectName(QLatin1String(NomE));
    E->setGeometry(490, y, 22, 20);
    Label = new QLabel(b);
    Label->setObjectName(QLatin1String(NomLabel));
    Label->setAlignment(Qt::AlignCenter);
    Label->setAutoFillBackground(true);
    QPalette p = Label->palette();
    p.setColor(QPalette::Window, Qt::white);
    Label->setPalette(p);
    Label->setGeometry(514, y, 44, 20);
    UpDown = new TUpDownEcartis(b);
    UpDown->setObjectName(QLatin1String(NomUpDown));
    UpDown->setProperty("Tag", Tag);
    UpDown->setGeometry(558, y, 17, 20);
  };
  ecart("LabelE1", "E+", "LabelEcartHaut", "UpDownEcartHaut", 1, 10, LabelE1, LabelEcartHaut, UpDownEcartHaut);
  ecart("LabelE2", "E-", "LabelEcartBas", "UpDownEcartBas", 2, 34, LabelE2, LabelEcartBas, UpDownEcartBas);
  // Both ranges exclude 0, so a gap set here is at least a quarter point. setRange moves the
  // initial 0 to 1 or -1 and emits valueChanged, so it has to run before the connections below;
  // otherwise building the form would overwrite the stored gaps.
  UpDownEcartHaut->setRange(1, 40);
  // With negative values the up arrow shrinks the lower gap, from -6 to -5 for instance.
  UpDownEcartBas->setRange(-40, -1);

  // clicked does not follow setChecked, whereas valueChanged does follow setValue; that is why
  // loading the arrows needs FChargement.
  for (QRadioButton* r : {RadioEcartisNiveau, RadioEcartisEtablissement})
    QObject::connect(r, &QRadioButton::clicked, this, [this, r] { RadioEcartisClick(r); });
  for (TUpDownEcartis* u : {UpDownEcartHaut, UpDownEcartBas})
    QObject::connect(u, &QSpinBox::valueChanged, this, [this, u] { UpDownEcartClick(u); });

  PanelResultatEcartis->hide();
  BtnMasquerEcartis->hide();
}

void TFicheAffichageResultatEcartis::EcrireLibelles() {
  LabelEcartHaut->setText(LibelleEcart('+', EcartHaut));
  LabelEcartBas->setText(LibelleEcart('-', EcartBas));
}

void TFicheAffichageResultatEcartis::RadioEcartisClick(QRadioButton* Sender) {
  if (FChargement || Sender == nullptr) return;
  const uint16_t mode = static_cast<uint16_t>(Sender->property("Tag").toInt());
  // A click on the button already checked also arrives here; nothing is recomputed when the mode
  // is both stored and in use.
  if (mode == ModeEcartis && mode == AffichageEcartis) return;
  ModifierOptionsEcartis(mode, EcartHaut, EcartBas);
  AffichageEcartis = ModeEcartis;
  RecalculerTableauEcartis();
}

void TFicheAffichageResultatEcartis::UpDownEcartClick(TUpDownEcartis* Sender) {
  if (FChargement || Sender == nullptr) return;
  if (Sender->property("Tag").toInt() == 1) {
    ModifierOptionsEcartis(ModeEcartis, static_cast<uint16_t>(Sender->value()), EcartBas);
  } else {
    // The box holds the lower gap negated: -6 is stored as EcartBas = 6, the positive count
    // CouleurEcartis compares with.
    ModifierOptionsEcartis(ModeEcartis, EcartHaut, static_cast<uint16_t>(-Sender->value()));
  }
  EcrireLibelles();
  RecalculerTableauEcartis();
}

void TFicheAffichageResultatEcartis::BtnMasquerEcartisClick() { AfficherPreferences(0, true); }

// The options keep 64 pixels at the bottom (their second row ends at 54, plus 10) and the table
// gets the rest: a height of 500 leaves it 436. Below 64 the table shrinks to 0 instead of going
// negative.
void TFicheAffichageResultatEcartis::Disposer() {
  const int w = PanelResultatEcartis->width(), h = PanelResultatEcartis->height();
  PanelEcartisBottom->setGeometry(0, std::max(0, h - 64), w, 64);
  PanelTableau->setGeometry(0, 0, w, std::max(0, h - 64));
}

void OuvrirPanneauEcartis(QWidget* Hote) {
  if (PanneauEcartisOuvert || Hote == nullptr) return;
  // A form from the last close may still await its deferred release; when that release is
  // cancelled here, the form is deleted at once and the pointer replaced below.
  if (FicheAffichageResultatEcartis != nullptr && AnnulerLiberationFiche(FicheAffichageResultatEcartis))
    delete FicheAffichageResultatEcartis;
  PanneauEcartisOuvert = true;
  auto* f = new TFicheAffichageResultatEcartis;
  FicheAffichageResultatEcartis = f;
  AncrerDansHote(f->PanelResultatEcartis, Hote);
  AncrerDansHote(f->BtnMasquerEcartis, Hote);
  f->PanelResultatEcartis->setGeometry(0, 30, Hote->width(), std::max(0, Hote->height() - 30));
  f->Disposer();
  // Set before the table opens and cleared after it closes, so the mode covers the table's whole
  // life.
  AffichageEcartis = ModeEcartis;
  OuvrirTableauMoyennes(f->PanelTableau);
  {
    // setValue fires UpDownEcartClick, which without this flag would write the options back and
    // recompute the table while the controls are half loaded.
    f->FChargement = true;
    (AffichageEcartis == 1 ? f->RadioEcartisNiveau : f->RadioEcartisEtablissement)->setChecked(true);
    f->UpDownEcartHaut->setValue(EcartHaut);
    f->UpDownEcartBas->setValue(-static_cast<int>(EcartBas));
    f->FChargement = false;
  }
  f->EcrireLibelles();
  ActiverOptionsEcartis();
  f->PanelResultatEcartis->show();
  f->BtnMasquerEcartis->show();
}

void FermerPanneauEcartis() {
  if (!PanneauEcartisOuvert) return;
  TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
  if (f != nullptr) {
    f->PanelResultatEcartis->hide();
    f->BtnMasquerEcartis->hide();
  }
  FermerTableauMoyennes();
  AffichageEcartis = 0;
  if (f != nullptr) {
    // Both must be the form's children again before its release, or they would stay in the host
    // after it is gone.
    f->PanelResultatEcartis->setParent(f);
    f->BtnMasquerEcartis->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageResultatEcartis);
  }
  PanneauEcartisOuvert = false;
}

void RafraichirPanneauEcartis() {
  if (!PanneauEcartisOuvert) return;
  RafraichirTableauMoyennes();
  ActiverOptionsEcartis();
}

// Lays the panel against the host's right edge: class 3 in a host 1000 wide gives 600 at x = 400,
// while a host of 350 gives 350 at x = 0. The top 30 pixels are left to the button.
void RetaillerPanneauEcartis() {
  TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
  if (!PanneauEcartisOuvert || f == nullptr) return;
  QWidget* hote = f->PanelResultatEcartis->parentWidget();
  if (hote == nullptr) return;
  HauteurZoneDroite = HauteurUtile - 20;
  const int largeur = std::min(LargeursZone[std::clamp(ClasseLargeurEcran, 1, 4) - 1], std::max(0, hote->width()));
  f->PanelResultatEcartis->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  f->BtnMasquerEcartis->move(std::max(0, hote->width() - f->BtnMasquerEcartis->width() - 15), 5);
  // Has to come before the table is sized, since the rectangle read below is the one set here.
  f->Disposer();
  if (QWidget* t = FicheAffichageResultatGroupeClasseMoyenne != nullptr
                       ? FicheAffichageResultatGroupeClasseMoyenne->PanelAffichageResultatGroupeClasseMoyenne
                       : nullptr)
    t->setGeometry(f->PanelTableau->rect());
  RetaillerTableauMoyennes();
  LargeurZoneDroite = largeur + 10;
  RetaillerListeRessource();
}

void ActiverOptionsEcartis() {
  TFicheAffichageResultatEcartis* f = FicheAffichageResultatEcartis;
  if (!PanneauEcartisOuvert || f == nullptr) return;
  // The index is tested first, so a list number above 5 disables the options without reading the
  // descriptor array.
  const bool selection = ListeRessourceCourante <= 5 && DescripteursListesRessources[ListeRessourceCourante].Selection.Nombre > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{f->RadioEcartisNiveau, f->RadioEcartisEtablissement, f->LabelTitreEcart,
                                                    f->LabelE1, f->LabelEcartHaut, f->UpDownEcartHaut, f->LabelE2,
                                                    f->LabelEcartBas, f->UpDownEcartBas})
    w->setEnabled(selection);
}
