/*
 * Runs the bar that picks the period to display: a combo of fixed and special periods, plus two
 * date fields for a free one. The choice lives in shared globals; ElementsFixesPeriode builds the
 * fixed items, AppliquerChoixPeriode turns an index into that state and ItemChoixPeriode turns the
 * state back into an index, so the three must agree on the item order. Rafraichir ties them
 * together, and FRafraichissement keeps it from re-entering. User changes end in
 * RafraichirAffichage. AfficherSelecteurPeriode and MasquerSelecteurPeriode dock and remove the
 * bar.
 */
#include "EcnAffPeriode.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VekPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

bool SelecteurPeriodeAffiche = false;

namespace {

// The special periods in the order of the period table's third index (the special ones lead it).
std::vector<std::pair<uint32_t, QString>> PeriodesSpeciales() {
  std::vector<std::pair<uint32_t, QString>> r;
  if (TablePeriodes == nullptr) return r;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  PremierEnregistrement(TablePeriodes, 3);
  // The scan ends at the first record whose Libre is 0, relying on the index order. The rank in
  // this list is what ties a combo item to its record.
  while (StatutTable > 0 && TablePeriodes->Libre != 0) {
    r.emplace_back(NumeroEnregistrement(TablePeriodes), TablePeriodes->Nom.EnQString());
    EnregistrementSuivant(TablePeriodes, 3);
  }
  return r;
}

// Anything outside 1 to 3 becomes 3, which also bounds the index used for PeriodeChoisieParType.
uint8_t TypeValide(uint8_t Type) { return Type >= 1 && Type <= 3 ? Type : 3; }

}  // namespace

// Returns the items that precede the special periods, and the index of the last one in
// DernierFixe: 5, 4 and 2 for types 1, 2 and 3. The restricted list keeps only the periods
// themselves, which gives 2, 1 and 0.
QStringList ElementsFixesPeriode(uint8_t Type, bool Restreinte, int32_t& DernierFixe) {
  Type = TypeValide(Type);
  QStringList e;
  if (!Restreinte) e << Traduire("EcnPeriodeTousDevoirs", QStringLiteral("Tous les devoirs"));
  switch (Type) {
    case 1:
      if (!Restreinte) e << Traduire("EcnPeriodeAnneeCompleteTrim", QStringLiteral("Année (Trois trimestres)"));
      e << Traduire("EcnPeriodeTrimestre1", QStringLiteral("Trimestre 1"))
        << Traduire("EcnPeriodeTrimestre2", QStringLiteral("Trimestre 2"))
        << Traduire("EcnPeriodeTrimestre3", QStringLiteral("Trimestre 3"));
      break;
    case 2:
      if (!Restreinte) e << Traduire("EcnPeriodeAnneeCompleteSem", QStringLiteral("Année (Deux semestres)"));
      e << Traduire("EcnPeriodeSemestre1", QStringLiteral("Semestre 1"))
        << Traduire("EcnPeriodeSemestre2", QStringLiteral("Semestre 2"));
      break;
    default: e << Traduire("EcnPeriodeAnneeCompleteSem", QStringLiteral("Année continue")); break;
  }
  if (!Restreinte) e << Traduire("EcnPeriodePeriodeChoix", QStringLiteral("Période au choix"));
  DernierFixe = static_cast<int32_t>(e.size()) - 1;
  return e;
}

// Turns combo index i into the shared state, f being the last fixed index. PeriodeCourante is
// reset first and stays 0 where no single period applies, as with free dates. A refresh leaves
// ModeSelectionPeriodeMemorise alone; a user's choice clears it.
void AppliquerChoixPeriode(int32_t i, int32_t f, bool Restreinte, uint8_t Type, bool Rafraichissement) {
  Type = TypeValide(Type);
  PeriodeCourante = 0;
  if (!Rafraichissement) ModeSelectionPeriodeMemorise = false;
  if (i > f) {
    const auto speciales = PeriodesSpeciales();
    // Special periods follow the fixed items: with f = 5, i = 7 gives rang 2, the second in the
    // list. A rang past the end leaves PeriodeCourante at 0.
    const auto rang = static_cast<std::size_t>(i - f);
    ModeSelectionPeriode = 4;
    if (rang <= speciales.size()) PeriodeCourante = static_cast<int32_t>(speciales[rang - 1].first);
    return;
  }
  if (Restreinte) {
    ModeSelectionPeriode = 2;
    // The choice is remembered as its index in the unrestricted list, so both lists share it. The
    // second semester is i = 1 here: 3 is stored and PeriodeCourante becomes 5, just as i = 3
    // gives in the full list.
    PeriodeChoisieParType[Type] = Type == 3 ? i + 1 : i + 2;
    PeriodeCourante = Type == 1 ? i + 1 : Type == 2 ? i + 4 : 6;
    return;
  }
  if (i <= 0) {
    ModeSelectionPeriode = 0;
  } else if (i == 1 && (Type != 3 || ModeSelectionPeriode == 1 || ModeSelectionPeriode == 3 ||
                        ModeSelectionPeriode == 4)) {
    // For type 3, index 1 is both the whole year and the only period. Coming from mode 1, 3 or 4
    // it gives mode 1; from 0 or 2 it falls to the last branch and mode 2. PeriodeCourante is 6
    // either way.
    ModeSelectionPeriode = 1;
    if (Type == 3) PeriodeCourante = 6;
  } else if (i == f) {
    ModeSelectionPeriode = 3;
  } else {
    ModeSelectionPeriode = 2;
    PeriodeChoisieParType[Type] = i;
    PeriodeCourante = Type == 1 ? i - 1 : Type == 2 ? i + 2 : 6;
  }
}

// The inverse of AppliquerChoixPeriode, though not a pure lookup: when the current special period
// is not in the list, the shared mode is changed to 2 and the period remembered for the type is
// used.
int32_t ItemChoixPeriode(int32_t f, bool Restreinte, uint8_t Type) {
  Type = TypeValide(Type);
  if (ModeSelectionPeriode == 4) {
    const auto speciales = PeriodesSpeciales();
    for (std::size_t k = 0; k < speciales.size(); ++k)
      if (static_cast<int32_t>(speciales[k].first) == PeriodeCourante) return f + static_cast<int32_t>(k) + 1;
    ModeSelectionPeriode = 2;
  }
  const int32_t complet = PeriodeChoisieParType[Type];
  if (Restreinte) {
    // The restricted list goes by the remembered period whatever the mode. For type 1, a stored 4
    // gives item 2, while a stored 1, the whole year, gives -1 and is clamped to 0.
    const int32_t item = Type == 3 ? complet - 1 : complet - 2;
    return std::clamp(item, 0, f);
  }
  switch (ModeSelectionPeriode) {
    case 0: return 0;
    case 1: return 1;
    case 3: return f;
    default: return std::clamp(complet, 1, std::max(1, f - 1));
  }
}

TFicheAffichagePeriode::TFicheAffichagePeriode(QWidget* Parent, QWidget* Hote) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichagePeriode"));
  PanelPeriode = new TVekPanel(Hote != nullptr ? Hote : this);
  PanelPeriode->hide();
  PanelPeriode->setObjectName(QStringLiteral("PanelPeriode"));
  PanelPeriode->SetBevelOuter(bvNone);
  PanelPeriode->resize(400, 41);
  // The bar carries its whole font: going back to its form tells none of its controls.
  FigerPolice(PanelPeriode);
  PanelCBPeriode = new TVekPanel(PanelPeriode);
  PanelCBPeriode->SetBevelOuter(bvNone);
  PanelCBPeriode->resize(168, 41);
  FixerAlign(PanelCBPeriode, alLeft);
  CBPeriode = new QComboBox(PanelCBPeriode);
  CBPeriode->setObjectName(QStringLiteral("CBPeriode"));
  CBPeriode->setGeometry(3, 2, 162, 20);
  PanelDates = new TVekPanel(PanelPeriode);
  PanelDates->SetBevelOuter(bvNone);
  PanelDates->resize(232, 41);
  FixerAlign(PanelDates, alClient);
  PanelCBPeriode->installEventFilter(this);
  PanelDates->installEventFilter(this);
  connect(CBPeriode, &QComboBox::currentIndexChanged, this, [this](int) { CBPeriodeChange(); });
  // Creation.
  FRafraichissement = true;
  AfficherDates(false);
  FRestreinte = false;
  // FRafraichissement is held here, so the type is recorded but nothing is filled yet.
  FixerTypeNotation(TypeNotationCourant);
  PanelPeriode->hide();
  FRafraichissement = false;
}

bool TFicheAffichagePeriode::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Evenement->type() == QEvent::Resize && (Objet == PanelCBPeriode || Objet == PanelDates)) PlacerControles();
  return QWidget::eventFilter(Objet, Evenement);
}

// The controls keep their height of 20 pixels, or take the bar's when it is lower, so that a
// host's title bar never cuts them.
void TFicheAffichagePeriode::PlacerControles() {
  const int hauteur = std::min(20, PanelCBPeriode->height());
  // Centred, but at most 2 pixels down: a bar 41 high gives 2, one 22 high gives 1, and one 15
  // high gives controls of 15 at 0.
  const int y = std::clamp((PanelCBPeriode->height() - hauteur) / 2, 0, 2);
  CBPeriode->setGeometry(3, y, 162, hauteur);
  // Only direct children are taken, so the inner parts of the date fields are left to Qt. Their x
  // and width are kept.
  const QList<QWidget*> dates = PanelDates->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* w : dates) w->setGeometry(w->x(), y, w->width(), hauteur);
}

// The dates are made the first time they are shown: most bars never show them.
void TFicheAffichagePeriode::CreerDates() {
  if (SaisieDateDebutPeriode != nullptr) return;
  auto* du = new QLabel(QStringLiteral("Du : "), PanelDates);
  du->setGeometry(2, 2, 28, 20);
  SaisieDateDebutPeriode = new QDateEdit(PanelDates);
  SaisieDateDebutPeriode->setGeometry(30, 2, 84, 20);
  auto* au = new QLabel(QStringLiteral("au : "), PanelDates);
  au->setGeometry(118, 2, 28, 20);
  SaisieDateFinPeriode = new QDateEdit(PanelDates);
  SaisieDateFinPeriode->setGeometry(146, 2, 84, 20);
  for (QDateEdit* d : {SaisieDateDebutPeriode, SaisieDateFinPeriode}) {
    d->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    d->setCalendarPopup(true);
  }
  connect(SaisieDateDebutPeriode, &QDateEdit::dateChanged, this, [this](QDate) { SaisieDateDebutPeriodeChange(); });
  connect(SaisieDateFinPeriode, &QDateEdit::dateChanged, this, [this](QDate) { SaisieDateFinPeriodeChange(); });
  // The panel may already be lower than 20 pixels with no resize to come, so the new controls are
  // fitted at once.
  PlacerControles();
}

void TFicheAffichagePeriode::AfficherDates(bool Afficher) {
  FDatesAffichees = Afficher;
  if (Afficher) CreerDates();
  PanelDates->setVisible(Afficher);
}

// Type 0 counts as 3, and an unchanged type skips the refresh.
void TFicheAffichagePeriode::FixerTypeNotation(uint8_t Type) {
  if (Type == 0) Type = 3;
  if (Type == FTypeNotation) return;
  FTypeNotation = Type;
  Rafraichir();
}

void TFicheAffichagePeriode::FixerSelectionRestreinte(bool Restreinte) {
  FRestreinte = Restreinte;
  Rafraichir();
}

void TFicheAffichagePeriode::Rafraichir() {
  if (!SelecteurPeriodeAffiche || FRafraichissement) return;
  FRafraichissement = true;
  QStringList elements = ElementsFixesPeriode(FTypeNotation, FRestreinte, FDernierFixe);
  // Both index conversions count in the order of PeriodesSpeciales, so the items must be appended
  // in that order. Names are cut to 22 characters.
  for (const auto& [numero, nom] : PeriodesSpeciales()) elements << QStringLiteral("* ") + nom.left(22);
  const int32_t item = ItemChoixPeriode(FDernierFixe, FRestreinte, FTypeNotation);
  {
    const QSignalBlocker bloqueur(CBPeriode);
    CBPeriode->clear();
    CBPeriode->addItems(elements);
    CBPeriode->setCurrentIndex(item);
  }
  // A combo does not signal an unchanged index: the choice shown is applied here.
  AppliquerChoixPeriode(item, FDernierFixe, FRestreinte, FTypeNotation, true);
  const bool dates = ModeSelectionPeriode == 3;
  AfficherDates(dates);
  if (dates) {
    // The date handlers write the shared bounds even during a refresh, so the signals are blocked
    // while the range and dates are set; otherwise a date adjusted to the range could overwrite a
    // bound.
    const QSignalBlocker b1(SaisieDateDebutPeriode), b2(SaisieDateFinPeriode);
    const QDate premier = JoursVersDate(std::floor(DebutAnneeScolaire));
    for (QDateEdit* d : {SaisieDateDebutPeriode, SaisieDateFinPeriode})
      if (premier.isValid()) d->setDateRange(premier, premier.addDays(365));
    SaisieDateDebutPeriode->setDate(JoursVersDate(std::floor(DebutPeriodeAffichee)));
    SaisieDateFinPeriode->setDate(JoursVersDate(std::floor(FinPeriodeAffichee)));
  }
  FRafraichissement = false;
}

void TFicheAffichagePeriode::CBPeriodeChange() {
  if (FRafraichissement) return;
  AppliquerChoixPeriode(CBPeriode->currentIndex(), FDernierFixe, FRestreinte, FTypeNotation, false);
  // Needed after the choice is applied, because the new mode decides whether the date fields
  // appear.
  Rafraichir();
  RafraichirAffichage(false, 0);
}

void TFicheAffichagePeriode::SaisieDateDebutPeriodeChange() {
  const TypeDate d = DateVersJours(SaisieDateDebutPeriode->date());
  if (d == DebutPeriodeAffichee) return;
  DebutPeriodeAffichee = d;
  // Crossed bounds are exchanged, not refused: with a period from 10 to 20, a start moved to 25
  // gives 20 to 25, and Rafraichir then shows them in order.
  if (DebutPeriodeAffichee > FinPeriodeAffichee) std::swap(DebutPeriodeAffichee, FinPeriodeAffichee);
  const bool rafraichissement = FRafraichissement;
  Rafraichir();
  if (!rafraichissement) RafraichirAffichage(false, 0);
}

void TFicheAffichagePeriode::SaisieDateFinPeriodeChange() {
  const TypeDate d = DateVersJours(SaisieDateFinPeriode->date());
  if (d == FinPeriodeAffichee) return;
  FinPeriodeAffichee = d;
  if (FinPeriodeAffichee < DebutPeriodeAffichee) std::swap(DebutPeriodeAffichee, FinPeriodeAffichee);
  const bool rafraichissement = FRafraichissement;
  Rafraichir();
  if (!rafraichissement) RafraichirAffichage(false, 0);
}

void AfficherSelecteurPeriode(QWidget* Hote, bool Restreinte) {
  if (SelecteurPeriodeAffiche) return;
  // A bar still waiting for its deferred release is deleted now if that release can be cancelled.
  if (FicheAffichagePeriode != nullptr && AnnulerLiberationFiche(FicheAffichagePeriode)) {
    delete FicheAffichagePeriode;
    FicheAffichagePeriode = nullptr;
  }
  SelecteurPeriodeAffiche = true;
  // Made in the host: docked without moving its controls into another font.
  FicheAffichagePeriode = new TFicheAffichagePeriode(nullptr, Hote);
  TVekPanel* panneau = FicheAffichagePeriode->PanelPeriode;
  panneau->hide();
  AncrerCreeDansHote(panneau, FicheAffichagePeriode);
  FixerAlign(panneau, alClient);
  // Makes the first fill, which needs SelecteurPeriodeAffiche to be true already.
  FicheAffichagePeriode->FixerSelectionRestreinte(Restreinte);
  panneau->show();
  panneau->raise();
}

void MasquerSelecteurPeriode() {
  if (!SelecteurPeriodeAffiche) return;
  if (FicheAffichagePeriode != nullptr) {
    TVekPanel* panneau = FicheAffichagePeriode->PanelPeriode;
    panneau->hide();
    FixerAlign(panneau, alNone);
    // Back under the form, the panel is destroyed with it and no longer depends on the host.
    panneau->setParent(FicheAffichagePeriode);
    panneau->show();
    LibererFicheDifferee(FicheAffichagePeriode, &FicheAffichagePeriode);
  }
  SelecteurPeriodeAffiche = false;
}

// Moves and resizes the host itself, keeping its y and height; the width follows the two panels
// plus 3 pixels.
void PlacerSelecteurPeriode() {
  if (!SelecteurPeriodeAffiche || FicheAffichagePeriode == nullptr) return;
  QWidget* hote = FicheAffichagePeriode->PanelPeriode->parentWidget();
  if (hote == nullptr) return;
  const int largeur = FicheAffichagePeriode->PanelCBPeriode->width() + FicheAffichagePeriode->PanelDates->width() + 3;
  hote->setGeometry(LargeurClient - LargeurZoneDroite - 50, hote->y(), largeur, hote->height());
}

namespace {
// Lets code that knows only TSelecteurPeriode reach the current bar. The pointer is tested on each
// call, as the form comes and goes; without one, TypeNotation answers 0.
class TSelecteurPeriodeAffiche : public TSelecteurPeriode {
 public:
  bool Existe() override { return SelecteurPeriodeAffiche && FicheAffichagePeriode != nullptr; }
  uint8_t TypeNotation() override {
    return FicheAffichagePeriode != nullptr ? FicheAffichagePeriode->TypeNotation() : uint8_t{0};
  }
  void FixerTypeNotation(uint8_t Type) override {
    if (FicheAffichagePeriode != nullptr) FicheAffichagePeriode->FixerTypeNotation(Type);
  }
  void Rafraichir() override {
    if (FicheAffichagePeriode != nullptr) FicheAffichagePeriode->Rafraichir();
  }
};
}  // namespace

void InstallerSelecteurPeriode() {
  // Being static, the object outlives this call, so the pointer handed over stays valid; calling
  // again installs the same one.
  static TSelecteurPeriodeAffiche selecteur;
  FixerSelecteurPeriode(&selecteur);
}
