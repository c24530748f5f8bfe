#include "EcnAffAnneePrecedente.h"

#include "AjustementTexte.h"

#include "EcnAffInfosEleveIdent.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalAffInfosEleveIdent.h"
#include "KalEleve.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLListeColonnes.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <array>

namespace {

// Editing is open when ProfesseurCourant is 0 or 1; from 2 upwards the page is read-only.
bool PeutEditer() { return ProfesseurCourant <= 1; }

// Turns a screen class of 1 to 4 into an array index of 0 to 3. Out-of-range values are clamped,
// so 0 gives index 0 and 7 gives index 3.
std::size_t ClasseLargeur() { return static_cast<std::size_t>(std::clamp(ClasseLargeurEcran, 1, 4) - 1); }
std::size_t ClasseHauteur() { return static_cast<std::size_t>(std::clamp(ClasseHauteurEcran, 1, 4) - 1); }

// Indexed by ClasseLargeur(): the smallest class gives columns of 62, 46 and 60 pixels, 168 in
// total. HauteursLigne is indexed by ClasseHauteur() instead.
constexpr std::array<int, 4> LargeursOption1 = {62, 72, 72, 80};
constexpr std::array<int, 4> LargeursOption2 = {46, 54, 54, 60};
constexpr std::array<int, 4> LargeursOption3 = {60, 80, 90, 100};
constexpr std::array<int, 4> HauteursLigne = {16, 17, 18, 19};
constexpr int HauteurChamp = 21, HauteurLabel = 13;

// Bold and centred, embossed while the list is disabled.
void DessinerTitre(TVekStringList* L, const QRect& R, const QString& Texte_) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(true);
  p->setFont(f);
  if (!L->isEnabled()) {
    // The white copy, shifted one pixel down and right, must be drawn first: the gray text then
    // covers it and leaves only a light edge.
    p->setPen(Qt::white);
    EcrireTexteAligne(*p, R.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, Texte_);
    p->setPen(Qt::gray);
  } else {
    p->setPen(Qt::black);
  }
  EcrireTexteAligne(*p, R, Qt::AlignCenter | Qt::TextSingleLine, Texte_);
}

// The caller keeps no pointer to the label: Disposer() finds it again by this object name, so the
// two spellings must match.
QLabel* Libelle(QWidget* Parent, const char* Nom, const QString& Texte_) {
  auto* l = new QLabel(Texte_, Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->adjustSize();
  return l;
}

QComboBox* Combo(QWidget* Parent, const char* Nom) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Nom));
  return c;
}

}  // namespace

// Builds the controls, then the list columns, then the combo contents, and connects the handlers
// last. The panel stays hidden until AfficherFicheAnneePrecedente() has placed it in a host.
TFicheAnneePrecedente::TFicheAnneePrecedente(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAnneePrecedente"));
  Remplissage = 1;
  PanelAnneePrecedente = new TVekPanel(this);
  PanelAnneePrecedente->setObjectName(QStringLiteral("PanelAnneePrecedente"));
  PanelAnneePrecedente->SetColor(clSilver);
  PanelAnneePrecedente->SetBevelOuter(bvNone);
  PanelTitreAnneePrecedente = new QLabel(PanelAnneePrecedente);
  PanelTitreAnneePrecedente->setObjectName(QStringLiteral("PanelTitreAnneePrecedente"));
  PanelTitreAnneePrecedente->setAlignment(Qt::AlignCenter);
  QFont gras = PanelTitreAnneePrecedente->font();
  gras.setBold(true);
  PanelTitreAnneePrecedente->setFont(gras);
  PanelAffichageAnneePrecedente = new TVekPanel(PanelAnneePrecedente);
  PanelAffichageAnneePrecedente->setObjectName(QStringLiteral("PanelAffichageAnneePrecedente"));
  PanelAffichageAnneePrecedente->SetColor(clSilver);
  PanelAffichageAnneePrecedente->SetBevelOuter(bvNone);
  VekPanelAnneePrecedente = new TVekPanel(PanelAffichageAnneePrecedente);
  VekPanelAnneePrecedente->setObjectName(QStringLiteral("VekPanelAnneePrecedente"));
  VekPanelAnneePrecedente->SetColor(clSilver);
  QWidget* v = VekPanelAnneePrecedente;
  Libelle(v, "LabelFormationAP", Traduire("EcnAffAnneePrecedenteFormation", "Formation"));
  CBFormationAP = Combo(v, "CBFormationAP");
  Libelle(v, "LabelOptionsAP", Traduire("EcnAffAnneePrecedenteOptions", "Options"));
  ListeOptionsAnneePrecedente = new TVekStringList(v);
  ListeOptionsAnneePrecedente->setObjectName(QStringLiteral("ListeOptionsAnneePrecedente"));
  Libelle(v, "LabelClasseAP", Traduire("EcnAffAnneePrecedenteClasse", "Classe"));
  CBClasseAP = Combo(v, "CBClasseAP");
  Libelle(v, "LabelEtablissementAP", Traduire("EcnAffAnneePrecedenteEtablissement", "Etablissement"));
  CBEtablissementAP = Combo(v, "CBEtablissementAP");
  PanelAnneePrecedente->hide();

  // The options: "Option" + rank, then the subject's code and label where the rank has one.
  TVekStringList* l = ListeOptionsAnneePrecedente;
  const std::size_t cl = ClasseLargeur();
  // Left empty for a read-only user, so the columns get no edit handler. The right is read once
  // here; ChoisirOptionAnneePrecedente() tests it again at the time of the edit.
  TProcedureEdition edition;
  if (PeutEditer())
    edition = [this](TVekStringList* L, int32_t, int32_t ARow, int32_t& Pas, bool& Continuer) {
      Pas = 0;
      Continuer = false;
      // Converts a grid row to a rank starting at 1: with one fixed row, grid row 3 gives 3 - 1 +
      // 1 = rank 3.
      ChoisirOptionAnneePrecedente(ARow - L->FixedRows() + 1);
    };
  // Makes the draw handler shared by the two subject columns: column 2 draws the code, any other
  // the label. The subject is looked up at each paint, so a repaint is enough to show a changed
  // option.
  auto cellule = [this](int Colonne) {
    return [this, Colonne](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
      if (FEleve == 0 || TableMatieres == nullptr) return;
      const uint32_t m = MatiereOptionEleve(FEleve, static_cast<uint32_t>(ARow - L->FixedRows() + 1), 0);
      if (m == 0) return;
      // Painting moves the shared position of the subject table; the guard puts it back for
      // whatever code was using it.
      GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
      AllerAEnregistrement(TableMatieres, m);
      // StatutTable holds the outcome of the move just made, so it is tested before the record is
      // read. A subject that is not found leaves the cell blank.
      if (StatutTable != StatutTrouve) return;
      if (QPainter* p = L->Canvas())
        EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    Colonne == 2 ? TableMatieres->Code.EnQString() : TableMatieres->Libelle.EnQString());
    };
  };
  l->SetFixedCols(1);
  l->AjouterColonne(
      QStringLiteral("1"), LargeursOption1[cl], {}, {},
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
        DessinerTitre(L, R, Traduire("EcnAffInfosEleveIdentOption", "Option") + QString::number(ARow - L->FixedRows() + 1));
      },
      edition, QString());
  l->AjouterColonne(
      QStringLiteral("2"), LargeursOption2[cl],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitre(L, R, Traduire("EcnAffAnneePrecedenteCodeMatiere", "Code"));
      },
      {}, cellule(2), edition, QString());
  l->AjouterColonne(
      QStringLiteral("3"), LargeursOption3[cl],
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitre(L, R, Traduire("EcnAffAnneePrecedenteLibelleMatiere", "Libellé"));
      },
      {}, cellule(3), edition, QString());
  l->SetVekOptions(AvecModification);
  l->SetRowCount(1);
  QFont f = l->font();
  f.setPointSize(PetitesPolices ? std::array<int, 4>{8, 8, 8, 9}[cl] : std::array<int, 4>{6, 7, 7, 7}[cl]);
  l->setFont(f);
  l->SetDefaultRowHeight(HauteursLigne[ClasseHauteur()]);

  RemplirComboEtablissements(CBEtablissementAP);
  RemplirComboClasses(CBClasseAP);
  RemplirComboMEF(CBFormationAP);
  // Connected after the three combos are filled, so that filling them does not reach
  // ComboChange().
  for (QComboBox* c : {CBFormationAP, CBClasseAP, CBEtablissementAP})
    connect(c, &QComboBox::currentIndexChanged, this, [this, c] { ComboChange(c); });
  PanelAffichageAnneePrecedente->OnPreResize = [this](TVekCustomPanel*) { Disposer(); };
  PanelAnneePrecedente->OnPreResize = [this](TVekCustomPanel*) { RetaillerFicheAnneePrecedente(); };
  Remplissage = 0;
}

TFicheAnneePrecedente::~TFicheAnneePrecedente() {
  // The global is cleared only if it still points here, so destroying an old fiche cannot drop the
  // pointer to a newer one.
  if (FicheAnneePrecedente == this) FicheAnneePrecedente = nullptr;
}

void TFicheAnneePrecedente::RafraichirFicheAnneePrecedente() {
  if (TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  FEleve = PositionnerEleveLigne(1) ? NumeroEnregistrement(TableEleves) : 0;
  QString t;
  if (FEleve != 0) {
    t = Traduire("EcnAffAnneePrecedenteInfos", "Scolarité de l'année précédente de") + u' ' + NomPrenomsEleve();
  } else {
    t = Traduire("EcnAffAnneePrecedenteSelectionnezEleve", "Sélectionnez un élève");
  }
  PanelTitreAnneePrecedente->setText(t);
  PanelTitreAnneePrecedente->setStyleSheet(FEleve != 0 ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
  PanelAffichageAnneePrecedente->setEnabled(FEleve != 0);
  for (QComboBox* c : {CBFormationAP, CBClasseAP, CBEtablissementAP}) c->setEnabled(PeutEditer());
  RafraichirChampsAnneePrecedente();
}

void TFicheAnneePrecedente::RafraichirChampsAnneePrecedente() {
  // A counter rather than a flag, so nested fills stay protected until the outermost one ends. The
  // signal blockers below cover only the reset to -1; during the selections that follow, this
  // counter is what keeps ComboChange() from writing to the record.
  ++Remplissage;
  for (QComboBox* c : {CBFormationAP, CBClasseAP, CBEtablissementAP}) {
    const QSignalBlocker b(c);
    c->setCurrentIndex(-1);
  }
  if (FEleve != 0) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, FEleve);
    if (StatutTable == StatutTrouve) {
      const TypeAnneeEleve a = TableEleves->Annees[0];
      SelectionnerComboMEF(a.MEF, CBFormationAP);
      // Class 0 means no class: the combo then stays at -1, blank, as reset above.
      if (a.Classe != 0) SelectionnerComboClasse(a.Classe, CBClasseAP);
      SelectionnerComboEtablissement(a.Etablissement, CBEtablissementAP);
    }
  }
  ListeOptionsAnneePrecedente->ViderSelection();
  // Six option rows, one per rank, follow the fixed rows when there is a student, otherwise none.
  ListeOptionsAnneePrecedente->SetRowCount(ListeOptionsAnneePrecedente->FixedRows() + (FEleve != 0 ? 6 : 0));
  ListeOptionsAnneePrecedente->InvaliderListe();
  --Remplissage;
}

// Replaces the subject at one rank, 1 to 6, with the one picked in the selection list. Nothing is
// written if the pick is abandoned, if no record is selected or if OptionEleveLibre() refuses the
// subject for that rank.
void TFicheAnneePrecedente::ChoisirOptionAnneePrecedente(int32_t Rang) {
  if (!PeutEditer() || Rang < 1 || Rang > 6 || TableEleves == nullptr) return;
  uint32_t eleve;
  {
    // The inner block restores the table position before the pick list opens; only the record
    // number is carried across.
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    if (!PositionnerEleveLigne(1)) return;
    eleve = NumeroEnregistrement(TableEleves);
  }
  if (ChoisirMatiereSelection(ListeOptionsAnneePrecedente, true) && FicheSelection != nullptr) {
    const int32_t m = FicheSelection->NumeroSelectionne();
    if (m > 0 && OptionEleveLibre(eleve, static_cast<uint32_t>(Rang), static_cast<uint32_t>(m), 0))
      ModifierOptionEleveRang(eleve, static_cast<uint32_t>(Rang), static_cast<uint32_t>(m), 0);
  }
  ListeOptionsAnneePrecedente->InvaliderListe();
}

// Saves one combo's new value: copies the student's record, changes a single field of Annees[0]
// and writes the whole record back. It does nothing while Remplissage is not zero.
void TFicheAnneePrecedente::ComboChange(QComboBox* Combo) {
  if (Remplissage != 0 || TableEleves == nullptr) return;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  if (!PositionnerEleveLigne(1)) return;
  FEleve = NumeroEnregistrement(TableEleves);
  TypeEleve r = *TableEleves;
  const int item = Combo->currentIndex();
  if (Combo == CBFormationAP) {
    r.Annees[0].MEF = EnregistrementItemComboIdent({ComboMEF}, item);
  } else if (Combo == CBClasseAP) {
    // No item leads back to no class.
    const uint32_t classe = EnregistrementItemComboIdent({ComboClasses}, item);
    // Leaves before the save, so the stored class is untouched. The other two combos have no such
    // test and store the number they get, even 0.
    if (classe == 0) return;
    r.Annees[0].Classe = classe;
  } else {
    r.Annees[0].Etablissement = EnregistrementItemComboIdent({ComboEtablissements}, item);
  }
  // If the save fails, the fields are reloaded so that the combos show the stored values again
  // instead of the rejected choice.
  if (!EnregistrerEleveIdent(FEleve, r)) RafraichirChampsAnneePrecedente();
}

// Places the controls in two columns, the right one starting 48 pixels after the formation combo.
// With rows of 16, the list is 4 * 16 + 8 = 72 high; the combo sits at y = 21, the list at 21 + 21
// + 16 = 58, and the panel is 26 + 21 + 72 + 32 = 151 high.
void TFicheAnneePrecedente::Disposer() {
  TVekStringList* l = ListeOptionsAnneePrecedente;
  const int h = HauteurChamp, e = HauteurLabel;
  const int largeurListe = l->LargeurTotale() + 4;
  const int hauteurListe = 4 * HauteursLigne[ClasseHauteur()] + 8;
  auto etiquette = [this](const char* Nom) { return VekPanelAnneePrecedente->findChild<QLabel*>(QString::fromLatin1(Nom)); };
  VekPanelAnneePrecedente->setGeometry(0, 0, PanelAffichageAnneePrecedente->width(), 2 * e + h + hauteurListe + 32);
  etiquette("LabelFormationAP")->move(8, 8);
  CBFormationAP->setGeometry(8, 8 + e, largeurListe + LargeurDefilement, h);
  etiquette("LabelOptionsAP")->move(8, CBFormationAP->y() + h + 16 - e);
  l->setGeometry(8, CBFormationAP->y() + h + 16, largeurListe, hauteurListe);
  const int x2 = CBFormationAP->x() + CBFormationAP->width() + 48;
  // The right column takes the remaining width but never less than 120 pixels, so in a narrow host
  // it runs past the panel's edge.
  const int largeur2 = std::max(120, VekPanelAnneePrecedente->width() - x2 - 8);
  etiquette("LabelClasseAP")->move(x2, 8);
  CBClasseAP->setGeometry(x2, 8 + e, largeur2, h);
  etiquette("LabelEtablissementAP")->move(x2, CBClasseAP->y() + h + 16 - e);
  CBEtablissementAP->setGeometry(x2, CBClasseAP->y() + h + 16, largeur2, h);
}

void TFicheAnneePrecedente::RetaillerFicheAnneePrecedente() {
  const int W = PanelAnneePrecedente->width(), H = PanelAnneePrecedente->height();
  PanelTitreAnneePrecedente->setGeometry(0, 1, W, 20);
  PanelAffichageAnneePrecedente->setGeometry(0, 26, std::max(0, W - 4), std::max(0, H - 26));
  // Called directly as well as through OnPreResize, so the controls are placed even when the inner
  // panel's size has not changed.
  Disposer();
}

void AfficherFicheAnneePrecedente(QWidget* Hote) {
  if (AnneePrecedenteAffichee || Hote == nullptr) return;
  // A fiche hidden earlier may still be waiting for its deferred release. If that release can be
  // cancelled, the old fiche is deleted here, before the global is reused.
  if (FicheAnneePrecedente != nullptr && AnnulerLiberationFiche(FicheAnneePrecedente)) {
    delete FicheAnneePrecedente;
    FicheAnneePrecedente = nullptr;
  }
  // Must be set before the refresh below, which returns at once while this flag is false.
  AnneePrecedenteAffichee = true;
  // Created without a parent and never shown itself: only its panel goes into the host, and
  // MasquerFicheAnneePrecedente() has to release the fiche.
  FicheAnneePrecedente = new TFicheAnneePrecedente;
  TVekPanel* p = FicheAnneePrecedente->PanelAnneePrecedente;
  p->hide();
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->setGeometry(Hote->rect());
  RafraichirFicheAnneePrecedente();
  p->show();
  FicheAnneePrecedente->RetaillerFicheAnneePrecedente();
}

void MasquerFicheAnneePrecedente() {
  if (!AnneePrecedenteAffichee) return;
  if (FicheAnneePrecedente != nullptr) {
    TVekPanel* p = FicheAnneePrecedente->PanelAnneePrecedente;
    p->hide();
    FixerAlign(p, alNone);
    // Gives the panel back to the fiche before the release, so that it is destroyed with the fiche
    // and no longer belongs to the host.
    p->setParent(FicheAnneePrecedente);
    p->show();
    // The release is deferred, so the global can still be set when the page is next shown;
    // AfficherFicheAnneePrecedente() deals with that case.
    LibererFicheDifferee(FicheAnneePrecedente, &FicheAnneePrecedente);
  }
  AnneePrecedenteAffichee = false;
}

// Can be called at any time: it does nothing unless the page is displayed.
void RafraichirFicheAnneePrecedente() {
  if (!AnneePrecedenteAffichee || FicheAnneePrecedente == nullptr) return;
  FicheAnneePrecedente->RafraichirFicheAnneePrecedente();
}
