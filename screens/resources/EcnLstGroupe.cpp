/*
 * Shows the groups as a sorted, editable list docked into a host panel and keeps the set of
 * selected groups. The list walks a table of record numbers in row order, and each step makes that
 * row's group the current record, which the cell painters then read. A refresh turns selected rows
 * into record numbers, rebuilds the table, selects the same groups again, then stores the
 * selection in the resource entry and refreshes the display. Activation only sets up, docks and
 * sizes the panels, so rows need a refresh. After deactivation the selection lives in the entry's
 * set alone.
 */
#include "EcnLstGroupe.h"
#include "VCLAlign.h"

#include "KalColon.h"

#include "EcnAffPeriode.h"
#include "EcnDonnees.h"
#include "EcnLstEleve.h"
#include "EcnLstProfesseur.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

// One entry per listed group, in row order. The list counts its rows from 1, so row r is entry r -
// 1, and code that takes a row from the list checks its bounds first.
std::vector<LigneTriGroupe> TableTriGroupes;
// An alias of the shared array's slot: writing here changes the stored sort column itself.
ChaineCourte<30>& ColonneTriGroupes = NomsColonnesTri[1];
// Model for the creation row: a copy of an existing group made by ChoisirGroupesSelectionnes,
// whose name alone is replaced when a group is created.
TypeGroupe GroupeCreation{};

namespace {

// Index of the groups' entry in DescripteursListesRessources, also compared with
// ListeRessourceCourante to know whether this list is the current one.
constexpr uint8_t Genre = 4;
constexpr TCouleur Marine = 0x800000;
// These width and font tables are indexed by ClasseLargeur(), 0 to 3. Values need not grow with
// the class: the name column goes from 160 in class 1 to 90 in class 2.
constexpr std::array<int32_t, 4> LargeursNom = {120, 160, 90, 120};
constexpr std::array<int32_t, 4> LargeursClasses = {70, 80, 90, 100};
// Ten more than LargeursClasses in each class, used when the notation column is absent.
constexpr std::array<int32_t, 4> LargeursClassesSansNotation = {80, 90, 100, 110};
constexpr std::array<int32_t, 4> LargeursEffectif = {23, 23, 23, 30};
constexpr std::array<int32_t, 4> LargeursNotation = {70, 80, 90, 100};
constexpr std::array<int32_t, 4> TaillesPetites = {8, 8, 8, 9};
constexpr std::array<int32_t, 4> TaillesGrandes = {6, 7, 7, 7};
constexpr std::array<int32_t, 4> HauteursLignes = {16, 17, 18, 19};

// These names also choose the sort key: RemplirTableTriGroupes compares the wanted column with
// them, and a name it does not know sorts by group name.
const QString ColNom = QStringLiteral("ColGroupeNom");
const QString ColClasse = QStringLiteral("ColGroupeClasse");
const QString ColEffectif = QStringLiteral("ColGroupeEffectif");
const QString ColNotation = QStringLiteral("ColGroupeNotation");

DescripteurListeRessource& Entree() { return DescripteursListesRessources[Genre]; }

TVekSortedStringList* Liste() { return FicheListeGroupes == nullptr ? nullptr : FicheListeGroupes->ListeGroupes; }

// A screen index above 3 uses the last entry of the width tables, so they are never read past
// their end.
std::size_t ClasseLargeur() { return std::min<std::size_t>(IndiceLargeurEcran, 3); }

// The notation column is shown in the areas that work by period type.
bool AvecNotation() { return OngletCourant != OngletNotes && OngletCourant != OngletBulletins; }

// The sort table's row being painted, from 0.
std::size_t Curseur = 0;
// The sort table exists between a refresh and the list's deactivation.
bool TableTriCreee = false;

QString Colonne() {
  const QString c = ColonneTriGroupes.EnQString();
  return c.isEmpty() ? ColNom : c;
}

bool EnCreation(const TVekStringList* L) { return L->OperationEnCours() == OperationCreation; }

// Grid row to data row: with two fixed rows, grid row 2 gives 1. A fixed row gives 0 or less,
// which AllerLigne refuses.
int32_t LigneDonnee(const TVekCustomList* L, int32_t Ligne) { return Ligne - L->FixedRows() + 1; }

// The group of a data row (from 1) made current.
bool AllerLigne(int32_t Ligne) {
  // Tested before anything moves, so a refused row leaves both Curseur and the current record as
  // they were.
  if (TableGroupes == nullptr || Ligne < 1 || static_cast<std::size_t>(Ligne) > TableTriGroupes.size()) return false;
  Curseur = static_cast<std::size_t>(Ligne - 1);
  AllerAEnregistrement(TableGroupes, TableTriGroupes[Curseur].Numero);
  return StatutTable > 0;
}

// The headcount stored when the table was built, so painting does not count again. It follows
// Curseur, so AllerLigne must have run for the row.
uint32_t EffectifCourant() { return Curseur < TableTriGroupes.size() ? TableTriGroupes[Curseur].Effectif : 0; }

QString LibelleNotation(uint8_t Type) {
  QString texte;
  LibelleTypeNotation(Type, texte);
  return texte;
}

// Names of classes (record numbers) in name order, joined by "/".
void SelectionnerSeul(uint32_t Numero) {
  // The rows are rebuilt first so that a new or renamed group has its row at the right rank. Only
  // then can its number be selected, and ChoisirGroupesSelectionnes passes that on to the entry
  // and the display.
  if (FicheListeGroupes == nullptr) return;
  FicheListeGroupes->TrierLesGroupes();
  TypeTableauIndices s;
  AjouterElement(Numero, s);
  RestaurerSelectionGroupes(s);
  ChoisirGroupesSelectionnes();
  if (ListeRessourceCourante == Genre) RetaillerListeGroupes();
}

// Cell editor of the name column, for both existing groups and the creation row. It steers the
// list's walk through its last two arguments: Pas set to 0 makes no step, Continuer set to false
// ends the walk.
void EditerNom(TVekStringList* L, int32_t Colonne, int32_t Ligne, int32_t& Pas, bool& Continuer) {
  const bool creation = EnCreation(L);
  if (!creation && !AllerLigne(LigneDonnee(L, Ligne))) {
    Continuer = false;
    return;
  }
  QString texte = creation ? QString() : TableGroupes->Nom.EnQString();
  // A cancelled entry ends the walk and an erroneous one makes no step. Any other failure leaves
  // both arguments as received.
  if (!SaisirChampCellule(L, 0, Colonne, Ligne, 16, true, true, texte)) {
    if (EtatSaisie & SaisieAnnulee)
      Continuer = false;
    else if (EtatSaisie & SaisieErreur)
      Pas = 0;
    return;
  }
  if (!EnregistrerNomGroupe(creation, texte)) {
    Pas = 0;
    return;
  }
  // The group stored is selected alone: the walk ends on it.
  Continuer = false;
  // Must come before SelectionnerSeul, which resizes the list only when it is the current resource
  // list.
  if (creation) ListeRessourceCourante = Genre;
  SelectionnerSeul(NumeroEnregistrement(TableGroupes));
}

}  // namespace

// Stores a typed name, in a new group or in the current one, and returns true only when it was
// stored. A missing table or a name refused by AccepterNomSaisi returns false with no message from
// here; a refusal by the store beeps and shows the alert.
bool EnregistrerNomGroupe(bool Creation, const QString& Saisi) {
  QString nom = Saisi;
  if (TableGroupes == nullptr || !AccepterNomSaisi(nom)) return false;
  bool enregistre;
  if (Creation) {
    GroupeCreation.Nom.Affecter(nom);
    enregistre = AjouterGroupe(GroupeCreation);
  } else {
    enregistre = ChangerNomGroupe(nom);
  }
  if (enregistre) return true;
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnLstGroupeNomDejaDansListe", QString::fromUtf8("Ce nom est déjà dans la liste !")),
                  QString(), GenreAlerte, Boutons({BoutonOK}));
  return false;
}

// Works in two passes: the record numbers are gathered first, then each group is visited by number
// to work out its keys. The calls made for a row therefore cannot disturb the walk along the
// index.
void RemplirTableTriGroupes(const QString& Colonne) {
  TableTriGroupes.clear();
  // Set even when there is no table to read: from now on SauverSelectionGroupes takes the
  // selection from the list's rows, not from the entry.
  TableTriCreee = true;
  if (TableGroupes == nullptr) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  std::vector<uint32_t> groupes;
  // The loop stops at the first group that is not both visible and extracted, so it relies on
  // order 3 placing the wanted groups together at the start.
  PremierEnregistrement(TableGroupes, 3);
  while (StatutTable > 0 && TableGroupes->Visible != 0 && TableGroupes->Extrait != 0) {
    // The reserved record, the only one without a name, is never listed.
    if (TableGroupes->Nom.Longueur != 0) groupes.push_back(NumeroEnregistrement(TableGroupes));
    EnregistrementSuivant(TableGroupes, 3);
  }
  for (uint32_t g : groupes) {
    AllerAEnregistrement(TableGroupes, g);
    LigneTriGroupe l;
    l.Numero = g;
    l.Effectif = NombreElevesVusDuGroupe();
    l.Cle2 = TableGroupes->Nom.EnQString();
    // The headcount key is 99999 minus the count, padded to five digits, so that a text sort puts
    // the largest groups first: 25 students give 99974, 8 give 99991, and 99974 sorts ahead.
    if (Colonne == ColClasse)
      l.Cle1 = TexteGroupeClasse();
    else if (Colonne == ColEffectif)
      l.Cle1 = QStringLiteral("%1").arg(99999 - static_cast<int64_t>(l.Effectif), 5, 10, QLatin1Char('0'));
    else if (Colonne == ColNotation)
      l.Cle1 = LibelleNotation(TableGroupes->TypeNotation);
    else
      l.Cle1 = l.Cle2;
    // Texts that agree on their first 40 characters count as equal, and the name in Cle2 then
    // decides.
    l.Cle1 = l.Cle1.left(40);
    TableTriGroupes.push_back(l);
  }
  // Case is ignored. Groups equal on both keys keep the order in which the index gave them.
  std::stable_sort(TableTriGroupes.begin(), TableTriGroupes.end(), [](const LigneTriGroupe& a, const LigneTriGroupe& b) {
    const int c = a.Cle1.compare(b.Cle1, Qt::CaseInsensitive);
    if (c != 0) return c < 0;
    return a.Cle2.compare(b.Cle2, Qt::CaseInsensitive) < 0;
  });
}

// Builds two separate panel trees, title and window, because docking moves each of them into the
// host on its own. The callbacks capture nothing and reach the list's state through the file's
// globals.
TFicheListeGroupes::TFicheListeGroupes(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheListeGroupes"));
  PanelTitreGroupes = new TVekPanel(this);
  TitreSelectionListeGroupes = new TVekPanel(PanelTitreGroupes);
  TitreSelectionListeGroupes->SetColor(clHighlight);
  TitreListeGroupes = new TVekPanel(PanelTitreGroupes);
  LabelGroupes = new QLabel(TitreListeGroupes);
  QFont gras = LabelGroupes->font();
  gras.setBold(true);
  LabelGroupes->setFont(gras);
  PanelPeriode = new TVekPanel(TitreListeGroupes);
  PanelPeriode->hide();
  PanelFenetreGroupes = new TVekPanel(this);
  PanelListeGroupes = new TVekPanel(PanelFenetreGroupes);
  ListeGroupes = new TVekSortedStringList(PanelListeGroupes);
  BrancherColonnesCatalogue(ListeGroupes, GenreGroupesEcran);
  ListeGroupes->SetNombreTris(1);
  ListeGroupes->FixerTitreTri(1, QStringLiteral("Tri"));
  TVekStringList* l = ListeGroupes->Liste();
  l->SetFixedCols(0);
  l->SetVekOptions(AvecMultiSelec | AvecCreation | AvecSuppression | AvecModification);

  ListeGroupes->SurSelection = [](TVekSortedStringList*) { ChoisirGroupesSelectionnes(); };
  // Walking the rows moves the current records, so this push and the pop below belong together:
  // removing one would unbalance the position stacks.
  ListeGroupes->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionsToutesTables(); };
  ListeGroupes->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionsToutesTables(); };
  ListeGroupes->SurAccederAuPremier = [](TVekSortedStringList* L, TListCoord c) {
    return AllerLigne(LigneDonnee(L->Liste(), c.Y));
  };
  // Curseur counts from 0 and AllerLigne from 1, so the next row is Curseur + 2: on the first row
  // Curseur is 0 and row 2 is asked for. Past the last row it returns false.
  ListeGroupes->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    return AllerLigne(static_cast<int32_t>(Curseur) + 2);
  };
  ListeGroupes->SurSuppression = [](TVekSortedStringList*) { SupprimerGroupesSelectionnes(); };
  // The new column name is stored before sorting, since TrierLesGroupes reads it back through
  // Colonne().
  ListeGroupes->SurTrierColonnes = [](TVekSortedStringList* L, TypeTrisChanges) {
    ColonneTriGroupes.Affecter(L->ColonneTri(1));
    if (FicheListeGroupes != nullptr) FicheListeGroupes->TrierLesGroupes();
  };
  // Gives the row, from 1, of the group found by name. A group that exists but is not among the
  // listed rows gives -1, like a name not found.
  ListeGroupes->SurParseur = [](TVekSortedStringList*, const QString& Texte) {
    if (!ChercherGroupeParNom(Texte)) return -1;
    const uint32_t g = NumeroEnregistrement(TableGroupes);
    for (std::size_t i = 0; i < TableTriGroupes.size(); ++i)
      if (TableTriGroupes[i].Numero == g) return static_cast<int>(i) + 1;
    return -1;
  };
  // The name of the first selected group, or an empty text without a usable selection. The guard
  // puts the group table back where it was.
  ListeGroupes->SurAccederInfoFantome = [](TVekSortedStringList* L, int, int) {
    QString texte;
    if (L->NombreLignesSelectionnees() == 0) return texte;
    const uint32_t r = L->LigneSelectionnee(1);
    if (r >= 1 && r <= TableTriGroupes.size()) {
      GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, TableTriGroupes[r - 1].Numero);
      if (StatutTable > 0) texte = TableGroupes->Nom.EnQString();
    }
    return texte;
  };
}

// The columns depend on the current tab through AvecNotation, so they are rebuilt at each
// activation. The data painters take no account of the row number: they draw whatever group
// AllerLigne made current.
void TFicheListeGroupes::DefinirColonnes() {
  TVekSortedStringList* liste = ListeGroupes;
  liste->ViderColonnes();
  // The text is captured by value because the painter is kept by the list and outlives this call.
  auto titre = [](const QString& Texte) -> TProcedureDessin {
    return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      EcrireCellule(L, R, Texte, Qt::AlignHCenter, true, 0);
    };
  };
  // The creation row shows the model's name on white during a creation, and the "Nouveau" label
  // the rest of the time.
  auto nouveau = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    if (EnCreation(L)) {
      p->fillRect(R, Qt::white);
      p->setPen(Qt::black);
      return EcrireCellule(L, R, GroupeCreation.Nom.EnQString(), Qt::AlignLeft, false, 5);
    }
    QFont f = p->font();
    f.setPointSize(PetitesPolices ? 8 : 7);
    p->setFont(f);
    p->setPen(CouleurQt(Marine));
    EcrireCellule(L, R, Traduire("EcnLstGroupeNouveau", QStringLiteral("Nouveau")), Qt::AlignHCenter, true, 0);
  };
  const std::size_t c = ClasseLargeur();
  const bool notation = AvecNotation();
  // The name is the only column given an editor. Its painter's last argument is true for a group
  // whose headcount is 0.
  liste->AjouterColonne(ColNom, LargeursNom[c], titre(QStringLiteral("Nom")), nouveau,
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, TableGroupes->Nom.EnQString(), Qt::AlignLeft, false, 5, EffectifCourant() == 0);
                        },
                        EditerNom, QString());
  liste->AjouterColonne(ColClasse, notation ? LargeursClasses[c] : LargeursClassesSansNotation[c],
                        titre(QStringLiteral("Classe")), {},
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, TexteGroupeClasse(), Qt::AlignLeft, false, 3, EffectifCourant() == 0);
                        },
                        {}, QString());
  liste->AjouterColonne(ColEffectif, LargeursEffectif[c], titre(QStringLiteral("Effectif")), {},
                        [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                          EcrireCellule(L, R, QString::number(EffectifCourant()), Qt::AlignHCenter, false, 0);
                        },
                        {}, QString());
  if (notation)
    liste->AjouterColonne(ColNotation, LargeursNotation[c], titre(QStringLiteral("Notation")), {},
                          [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                            const uint8_t type = TableGroupes->TypeNotation;
                            EcrireCellule(L, R, LibelleNotation(type), Qt::AlignLeft, false, 3, type == 0);
                          },
                          {}, QString());
  for (const QString& nom : {ColClasse, ColEffectif, ColNotation}) liste->RendreColonneNommeeModifiable(nom, false);
  liste->FixerOrdreSaisie(1, 1);
}

// With ProfesseurCourant at 0 the title gives listed and visible groups, such as "Groupes : 12 /
// 40"; otherwise only the second number. The small panel on the left shows how many rows are
// selected.
void TFicheListeGroupes::MettreAJourTitres() {
  QString texte = Traduire("EcnLstGroupeGroupes", QStringLiteral("Groupes")) + QStringLiteral(" : ");
  if (ProfesseurCourant == 0) texte += QString::number(TableTriGroupes.size()) + QStringLiteral(" / ");
  texte += QString::number(NombreGroupesVisibles());
  LabelGroupes->setText(texte);
  TitreSelectionListeGroupes->SetCaption(QString::number(ListeGroupes->NombreLignesSelectionnees()));
}

// The list knows its selection by row, and sorting changes the rows, so the selection is saved as
// record numbers before the table is replaced and restored after the row count is set. On the
// first call after a deactivation, the saved set comes from the entry.
void TFicheListeGroupes::TrierLesGroupes() {
  TypeTableauIndices s;
  SauverSelectionGroupes(s);
  RemplirTableTriGroupes(Colonne());
  ListeGroupes->FixerNombreLignes(static_cast<int32_t>(TableTriGroupes.size()), 0);
  RestaurerSelectionGroupes(s);
}

void ActiverListeGroupes(TVekPanel* Hote, uint8_t Argument) {
  TFicheListeGroupes* f = FicheListeGroupes;
  if (f == nullptr) return;
  f->PanelTitreGroupes->hide();
  f->PanelFenetreGroupes->hide();
  f->DefinirColonnes();
  // Must follow DefinirColonnes, which empties the columns and creates them again.
  AppliquerColonnesCatalogue(f->ListeGroupes, GenreGroupesEcran);
  f->ListeGroupes->PlacerTri(1, Colonne());
  // Editing is open only on the resources tab, with ProfesseurCourant at 0 or 1.
  if (OngletCourant != OngletRessources || ProfesseurCourant > 1)
    InterdireEditionListe(f->ListeGroupes);
  else
    AutoriserEditionListe(f->ListeGroupes);
  f->TitreListeGroupes->SetColor(DescripteursOnglets[OngletCourant].Couleur);
  AncrerDansHote(f->PanelTitreGroupes, Hote);
  AncrerDansHote(f->PanelFenetreGroupes, Hote);
  // Remembered so that resizing places the period selector and deactivation hides it only if it
  // was shown here.
  f->SelecteurPeriodeAffiche = Argument != 0;
  f->PanelPeriode->setVisible(f->SelecteurPeriodeAffiche);
  if (f->SelecteurPeriodeAffiche) AfficherSelecteurPeriode(f->PanelPeriode, OngletCourant == OngletBulletins);
  f->PanelTitreGroupes->show();
  f->PanelFenetreGroupes->show();
  RetaillerListeGroupes();
}

void DesactiverListeGroupes() {
  TFicheListeGroupes* f = FicheListeGroupes;
  if (f == nullptr) return;
  if (f->SelecteurPeriodeAffiche) MasquerSelecteurPeriode();
  f->SelecteurPeriodeAffiche = false;
  f->PanelPeriode->hide();
  f->PanelTitreGroupes->hide();
  f->PanelFenetreGroupes->hide();
  // The panels go back to the form, or Qt would delete them along with the host if it were
  // destroyed.
  f->PanelTitreGroupes->setParent(f);
  f->PanelFenetreGroupes->setParent(f);
  // Without its sort table the list keeps its selection in the entry's set.
  SauverSelectionGroupes(Entree().Selection);
  // Only after the save above, which needs the table to turn rows into record numbers.
  TableTriGroupes.clear();
  TableTriCreee = false;
}

void RafraichirListeGroupes() {
  TFicheListeGroupes* f = FicheListeGroupes;
  if (f == nullptr) return;
  f->TrierLesGroupes();
  ChoisirGroupesSelectionnes();
  if (ListeRessourceCourante == Genre) RetaillerListeGroupes();
}

// Gives the selection as record numbers, whichever place holds it. The rows are read while the
// sort table exists, for example rows 2 and 5 give the numbers in entries 1 and 4; otherwise the
// entry's set is used.
void SauverSelectionGroupes(TypeTableauIndices& Ensemble) {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return;
  if (!TableTriCreee) {
    // When the caller passes the entry's own set it already holds the answer, and copying it onto
    // itself is avoided.
    if (&Ensemble != &Entree().Selection) CopierEnsemble(Entree().Selection, Ensemble);
    return;
  }
  ViderEnsemble(Ensemble);
  for (uint32_t i = 1; i <= l->NombreLignesSelectionnees(); ++i) {
    const uint32_t r = l->LigneSelectionnee(i);
    if (r >= 1 && r <= TableTriGroupes.size()) AjouterElement(TableTriGroupes[r - 1].Numero, Ensemble);
  }
}

// Replaces the list's selection with the rows whose group is in the set; groups without a row are
// passed over. The entry's set is not updated here, so a caller that wants it to follow calls
// ChoisirGroupesSelectionnes next.
void RestaurerSelectionGroupes(const TypeTableauIndices& Ensemble) {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return;
  l->ViderSelection();
  for (std::size_t i = 0; i < TableTriGroupes.size(); ++i)
    if (ContientElement(TableTriGroupes[i].Numero, Ensemble)) l->SelectionnerLigne(static_cast<uint32_t>(i + 1));
  l->MontrerSelection();
  l->Liste()->InvaliderListe();
}

// Makes the list's selection the program's: stores it in the entry, adapts the period, refreshes
// the display and prepares the creation row. The first selected group decides the period, while
// the last one serves as the model.
void ChoisirGroupesSelectionnes() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr || TableGroupes == nullptr) return;
  TypeTableauIndices& s = Entree().Selection;
  SauverSelectionGroupes(s);
  uint32_t courant = 0;
  if (l->NombreLignesSelectionnees() > 0) {
    const uint32_t r = l->LigneSelectionnee(1);
    if (r >= 1 && r <= TableTriGroupes.size()) {
      AllerAEnregistrement(TableGroupes, TableTriGroupes[r - 1].Numero);
      AdapterPeriodeALaNotation(NotationDuGroupe());
      // The creation row copies the last selected group.
      const uint32_t d = l->LigneSelectionnee(l->NombreLignesSelectionnees());
      if (d >= 1 && d <= TableTriGroupes.size()) courant = TableTriGroupes[d - 1].Numero;
    }
  } else {
    // With nothing selected, the first group in order 2 becomes the model. If there is none,
    // courant stays 0 and the model is emptied.
    PremierEnregistrement(TableGroupes, 2);
    if (StatutTable > 0) courant = NumeroEnregistrement(TableGroupes);
  }
  RafraichirAffichage(false, 1);
  // The group is sought again by number because the current record may no longer be the wanted
  // one: the steps above stop on the first selected group, not the last.
  if (courant != 0) AllerAEnregistrement(TableGroupes, courant);
  if (courant != 0 && StatutTable > 0)
    GroupeCreation = *TableGroupes;
  else
    ViderGroupe(GroupeCreation);
  if (FicheListeGroupes != nullptr) FicheListeGroupes->MettreAJourTitres();
}

void SelectionnerTousGroupes() {
  TVekSortedStringList* l = Liste();
  if (l == nullptr) return;
  for (std::size_t i = 1; i <= TableTriGroupes.size(); ++i) l->SelectionnerLigne(static_cast<uint32_t>(i));
  // The refresh saves the rows just selected, restores them after sorting, and stores them in the
  // entry.
  RafraichirListeGroupes();
}

void SupprimerGroupesSelectionnes() {
  TypeTableauIndices& s = Entree().Selection;
  SauverSelectionGroupes(s);
  if (!SupprimerSelectionGroupes(s)) return;
  TypeTableauIndices restants;
  // A copy is needed because s is the entry's own set, which the refresh rewrites from the list's
  // rows.
  CopierEnsemble(s, restants);
  RafraichirListeGroupes();
  RestaurerSelectionGroupes(restants);
  ChoisirGroupesSelectionnes();
}

// Does nothing unless this is the current resource list. Column widths are settled first, since
// the panels are laid out from their total, and the inner controls come last because they follow
// the panels' resulting size.
void RetaillerListeGroupes() {
  TFicheListeGroupes* f = FicheListeGroupes;
  if (f == nullptr || ListeRessourceCourante != Genre) return;
  const std::size_t c = ClasseLargeur();
  TVekSortedStringList* liste = f->ListeGroupes;
  liste->FixerLargeurColonneNommee(ColNom, LargeursNom[c]);
  liste->FixerLargeurColonneNommee(ColClasse, AvecNotation() ? LargeursClasses[c] : LargeursClassesSansNotation[c]);
  liste->FixerLargeurColonneNommee(ColEffectif, LargeursEffectif[c]);
  if (AvecNotation()) liste->FixerLargeurColonneNommee(ColNotation, LargeursNotation[c]);
  AppliquerLargeursCatalogue(liste, GenreGroupesEcran);
  QFont police = liste->Liste()->font();
  police.setPointSize(PetitesPolices ? TaillesPetites[c] : TaillesGrandes[c]);
  liste->Liste()->setFont(police);
  QStringList noms, classes, notations;
  if (TableGroupes != nullptr) {
    GardePosition groupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    for (const LigneTriGroupe& g : TableTriGroupes) {
      AllerAEnregistrement(TableGroupes, g.Numero);
      // A listed group whose record is not found adds no text to the width calculation.
      if (StatutTable != StatutTrouve) continue;
      noms << TableGroupes->Nom.EnQString();
      classes << TexteGroupeClasse();
      notations << LibelleNotation(TableGroupes->TypeNotation);
    }
  }
  // The headcount column is widened for the sample "999", whatever the real counts are.
  ElargirColonnes(liste->Liste(), {{ColNom, QStringLiteral("Nom"), noms},
                                   {ColClasse, QStringLiteral("Classe"), classes},
                                   {ColEffectif, QStringLiteral("Effectif"), {QStringLiteral("999")}},
                                   {ColNotation, QStringLiteral("Notation"), notations}});
  // Height classes 1 to 4 become indexes 0 to 3. A class of 0 is treated as 1 and gives 16, a
  // class of 6 is treated as 4 and gives 19.
  const std::size_t h = static_cast<std::size_t>(std::clamp(ClasseHauteurEcran, 1, 4) - 1);
  liste->Liste()->SetDefaultRowHeight(HauteursLignes[h]);
  DisposerListeRessource(f->PanelTitreGroupes, f->PanelFenetreGroupes, liste->LargeurTotale());
  const QSize titre = f->PanelTitreGroupes->size();
  // The selection count takes the left 40 pixels. The label starts 5 pixels into the rest, hence
  // 45: a title 300 wide leaves 260 for the panel and 255 for the label.
  f->TitreSelectionListeGroupes->setGeometry(0, 0, 40, titre.height());
  f->TitreListeGroupes->setGeometry(40, 0, std::max(0, titre.width() - 40), titre.height());
  f->LabelGroupes->setGeometry(5, 0, std::max(0, titre.width() - 45), titre.height());
  if (f->SelecteurPeriodeAffiche) {
    // The selector is right-aligned and at most 300 wide. A title of 500 leaves 460, so it sits at
    // 160; a title of 240 leaves 200, which it fills from 0.
    const int largeur = std::min(300, std::max(0, titre.width() - 40));
    f->PanelPeriode->setGeometry(std::max(0, titre.width() - 40 - largeur), 0, largeur, titre.height());
    PlacerSelecteurPeriode();
  }
  const QSize fenetre = f->PanelFenetreGroupes->size();
  f->PanelListeGroupes->setGeometry(0, 0, fenetre.width(), fenetre.height());
  liste->setGeometry(0, 0, fenetre.width(), fenetre.height());
  f->MettreAJourTitres();
}

namespace {

// Adapter through which the screen dispatcher drives the list. It holds no state of its own and
// forwards to the functions above.
class TZoneListeGroupes : public TZoneEcran {
 public:
  TZoneListeGroupes() : TZoneEcran(GenreListe, ::Genre) {
    AjouterCommande("CmdToutSelectionner", SelectionnerTousGroupes);
    AjouterCommande("CmdSupprimerSelection", SupprimerGroupesSelectionnes);
  }
  // The dispatcher docks a list into a panel.
  void Afficher(QWidget* Hote, int32_t Argument) override {
    // The cast is not checked, so the host has to be a TVekPanel.
    ActiverListeGroupes(static_cast<TVekPanel*>(Hote), static_cast<uint8_t>(Argument));
  }
  void Masquer() override { DesactiverListeGroupes(); }
  void Rafraichir(uint8_t) override { RafraichirListeGroupes(); }
  void Retailler() override { RetaillerListeGroupes(); }
  // The :: is needed: a plain Liste() here would be this method calling itself.
  QWidget* Liste() const override { return ::Liste(); }
  void SauverSelection(TypeTableauIndices& Ensemble) override { SauverSelectionGroupes(Ensemble); }
  void RestaurerSelection(const TypeTableauIndices& Ensemble) override { RestaurerSelectionGroupes(Ensemble); }
  // Unlike deactivation, this drops the rows without saving the selection, so the entry's set,
  // left as it was, becomes the reference again.
  void ViderListe() override {
    if (TVekSortedStringList* l = ::Liste()) l->ViderSelection();
    TableTriGroupes.clear();
    TableTriCreee = false;
  }
};

}  // namespace

// The form must already exist, otherwise no zone is installed. The form owns the zone, and a
// second call replaces the first one.
void InstallerListeGroupes() {
  if (FicheListeGroupes != nullptr) FicheListeGroupes->ZoneListe = std::make_unique<TZoneListeGroupes>();
}

namespace {

// Callback given to ParcourirGroupesVusDeLEleve for each group. Donnees must point to a
// TypeTableauIndices, as nothing checks the type.
bool AjouterGroupeCourant(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableGroupes), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

}  // namespace

// Replaces the groups' selection with the groups of the selected students. It writes straight into
// the entry's set, which TrierLesGroupes picks up when the list is next filled after a
// deactivation; nothing happens while the group list is the current one.
void SelectionnerGroupesDesEleves() {
  if (ListeRessourceCourante == Genre || TableEleves == nullptr || TableGroupes == nullptr) return;
  TypeTableauIndices& groupes = Entree().Selection;
  // Emptied before the walk, so having no student selected leaves no group selected.
  ViderEnsemble(groupes);
  // The walk moves students, groups and their links, so each table has its own guard to restore
  // its position on leaving.
  GardePosition eleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition positions(EmpilerPositionGroupes, DepilerPositionGroupes);
  GardePosition liens(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  const int32_t nombre = static_cast<int32_t>(DescripteursListesRessources[5].Selection.Nombre);
  for (int32_t n = 1; n <= nombre; ++n)
    if (PositionnerEleveLigne(n)) ParcourirGroupesVusDeLEleve(AjouterGroupeCourant, &groupes);
}
