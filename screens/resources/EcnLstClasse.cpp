/*
 * Runs the class list: its columns, sort, selection, in-place edits, and the commands that give
 * the selected classes a level, notation, main teacher, report or council date. The shared state
 * is DescripteursListesRessources[3].Selection: SurSelection fills it from the selected rows, and
 * the Affecter functions loop over it, rewriting records through LireClasse and ModifierClasse.
 * DefinirColonnes builds the cells, RemplirLignes orders Lignes through a sort table, and painting
 * reads each class again by its record number. Table reads move a current record that other code
 * relies on, hence the GardePosition around many of them; SurSelection instead leaves the chosen
 * class current.
 */
#include "EcnLstClasse.h"

#include "AjustementTexte.h"
#include "EcnAffPeriode.h"
#include "EcnChoixDate.h"
#include "EcnLstEleve.h"
#include "EcnLstProfesseur.h"
#include "EcnMenus.h"
#include "EcnParametre.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalBulletin.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeClasse.h"
#include "KalService.h"
#include "KalShell.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

// One row per listed class with its sort keys; RemplirLignes creates and fills it, LibererTri
// destroys it.
TypeLigneTri* TableTriClasses = nullptr;
// Kept outside the form, so the sort column outlives a rebuild of the columns when the area
// changes.
QString ColonneTriClasses = QStringLiteral("ColClasseNom");
// Model for the next new class: CreerClasseListe copies it whole, then sets the name and two
// flags, so level, notation and the other fields come from the class last selected.
TypeClasse ClasseCreation{};
// Pick order of the selected classes, carried from one SurSelection to the next, which reconciles
// it with the new set.
std::vector<uint32_t> OrdreSelectionClasses;

namespace {

const QString NomColonne = QStringLiteral("ColClasseNom");

// Per width class 1 to 4.
constexpr int32_t LargeursNom[4] = {80, 80, 80, 120};
constexpr int32_t LargeursNomServices[4] = {60, 60, 60, 124};
constexpr int32_t LargeursNomNotes[4] = {80, 80, 80, 135};
// DefinirColonnes adds LargeursBulletin to this when the report column is not shown: at width
// class 4, 120 + 60 = 180 for the name.
constexpr int32_t LargeursNomBulletins[4] = {50, 50, 50, 120};
constexpr int32_t LargeursEffectif[4] = {23, 23, 23, 30};
constexpr int32_t LargeursNiveau[4] = {25, 25, 25, 28};
constexpr int32_t LargeursNotation[4] = {55, 55, 55, 79};
constexpr int32_t LargeursProf[4] = {85, 85, 85, 123};
constexpr int32_t LargeursBulletin[4] = {52, 52, 52, 60};
constexpr int32_t LargeursConseil[4] = {50, 50, 50, 55};
constexpr int32_t HauteursLignes[4] = {16, 17, 18, 19};

// Clamped so that a width index outside 0 to 3 cannot read past the four-entry tables.
int32_t Indice() { return std::clamp<int32_t>(IndiceLargeurEcran, 0, 3); }

// True for 0 only. User 1 may edit as well (the tests there are <= 1) but does not get the columns
// reserved by this function; above 1, the number is a teacher's record.
bool Chef() { return ProfesseurCourant == 0; }

// The classes whose main teacher is the teacher logged in.
std::vector<uint32_t> ClassesDuProfesseurCourant() {
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  if (TableProfesseurs != nullptr && ProfesseurCourant > 1) {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
    // The walk is given no teacher, hence the move to the teacher's record just before; when that
    // record is not found the result stays empty.
    if (StatutTable == StatutTrouve) ParcourirClassesDuProfPrincipal(AjouterClasseALaListe, &s);
  }
  // Copied out before the set is freed; only the first Nombre entries of Elements count.
  std::vector<uint32_t> r(s.Elements.begin(), s.Elements.begin() + s.Nombre);
  LibererEnsemble(s);
  return r;
}

// The page shown in the current area.
bool PageCourante(uint8_t Onglet, int32_t Page) {
  return OngletCourant == Onglet && DescripteursOnglets[Onglet].DernierSousOnglet == Page;
}

// Copies the record out and puts the table back where it was, so a class can be read in the middle
// of a walk or a paint. For number 0, a missing table or a record not found, it returns false and
// leaves c untouched.
bool LireClasse(uint32_t n, TypeClasse& c) {
  if (TableClasses == nullptr || n == 0) return false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, n);
  const bool ok = StatutTable == StatutTrouve;
  if (ok) c = *TableClasses;
  return ok;
}

void RefuserNom() {
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnLstClasseNomExistant", "Ce nom est déjà dans la liste !"), QString(), GenreAlerte,
                  Boutons({BoutonOK}));
}

// The record numbers of a table whose 32-bit field at Decalage holds Valeur.
template <class T>
std::vector<uint32_t> EnregistrementsAvec(T* Table, std::size_t Decalage, uint32_t Valeur) {
  std::vector<uint32_t> r;
  if (Table == nullptr) return r;
  PremierEnregistrement(Table, 0);
  while (StatutTable > 0) {
    uint32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(Table) + Decalage, 4);
    if (v == Valeur) r.push_back(NumeroEnregistrement(Table));
    EnregistrementSuivant(Table, 0);
  }
  return r;
}

// Null when the list does not exist. The Affecter commands also take a null rectangle as "no
// anchor given" and then call this themselves.
QRect AncreListe() {
  return FicheListeClasses != nullptr ? RectangleEcran(FicheListeClasses->Liste) : QRect();
}

// A copy of the set, which counts from 1: a loop that writes records is not disturbed if the
// selection changes meanwhile.
std::vector<uint32_t> ClassesDeLaSelection() {
  std::vector<uint32_t> r;
  const TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) r.push_back(s[i]);
  return r;
}

bool TrieSurColonne(const QString& Colonne) { return ColonneTriClasses == Colonne; }

// Only a change to the sort column can move rows, so for another column a repaint is enough: the
// cells read the records again as they are drawn. A list that is not active is just marked for
// repaint as well.
void RafraichirSiTrie(const QString& Colonne) {
  if (TrieSurColonne(Colonne) && FicheListeClasses != nullptr && FicheListeClasses->Active())
    FicheListeClasses->Rafraichir();
  else if (FicheListeClasses != nullptr)
    FicheListeClasses->Liste->Invalidate();
}

}  // namespace

// ---- Texts ----

uint32_t NombreElevesDeLaClasse(uint32_t Classe) { return NombreElevesDeLaClasse(Classe, QDate::currentDate()); }

uint32_t NombreElevesDeLaClasse(uint32_t Classe, const QDate& Jour) {
  if (TableRelationsClasseEleve == nullptr || Classe == 0) return 0;
  GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  // On the index of the class, end and student: the class's memberships that end from that day on.
  ViderRelationClasseEleve(*TableRelationsClasseEleve);
  TableRelationsClasseEleve->Classe = Classe;
  TableRelationsClasseEleve->Fin = DateVersJours(Jour);
  // Student 0 comes before every real student number, so the search starts at the first membership
  // of that end date.
  TableRelationsClasseEleve->Eleve = 0;
  ChercherCle(TableRelationsClasseEleve, 2);
  uint32_t n = 0;
  // The memberships of a class follow each other in this index, so the first record of another
  // class ends the count. With Jour on 10 March, a membership ending on the 9th lies before the
  // starting point and one ending on the 10th is counted.
  while (StatutTable > 0 && TableRelationsClasseEleve->Classe == Classe) {
    ++n;
    EnregistrementSuivant(TableRelationsClasseEleve, 2);
  }
  return n;
}

// ---- Operations ----

bool CreerClasseListe(const QString& Nom) {
  // Trimmed before it is cut, so that leading spaces do not use up the 16 characters, the same
  // limit as the cell edit in EditerNom.
  const QString nom = Nom.trimmed().left(16);
  // A used name is refused by the name index.
  if (TableClasses == nullptr || nom.isEmpty()) return false;
  TypeClasse c = ClasseCreation;
  c.Nom.Affecter(nom);
  // Both flags are forced whatever the model held, because RemplirLignes leaves out a class that
  // has either one at 0.
  c.Extraite = 1;
  c.Visible = 1;
  return AjouterClasse(c);
}

bool RenommerClasse(uint32_t Classe, const QString& Nom) { return ChangerNomClasse(Classe, Nom.trimmed().left(16)); }

bool ChangerNotationClasseListe(uint32_t Classe, uint8_t Type) {
  TypeClasse c;
  // The class is read before the change because the refusal message needs its name. A type outside
  // 1 to 3 or an unknown class returns false without a message.
  if (Type < 1 || Type > 3 || !LireClasse(Classe, c)) return false;
  // Refused only when graded assignments would cross a closed period.
  if (!ChangerNotationClasseNumero(Classe, Type)) {
    AfficherMessage(true,
                    Traduire("EcnLstClasseNotationCloturee",
                          "La notation de la classe ") +
                        c.Nom.EnQString() +
                        Traduire("EcnLstClasseNotationCloturee2",
                              " ne peut pas être changée : des devoirs notés sont dans une période clôturée !"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  return true;
}

bool SupprimerClassesSelectionnees() {
  TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
  bool supprime;
  {
    // This block puts the class table back before the list is refilled, so the record the refresh
    // leaves current is not undone afterwards.
    GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
    supprime = SupprimerSelectionClasses(s);
  }
  if (!supprime) return false;
  if (FicheListeClasses != nullptr && FicheListeClasses->Active()) {
    FicheListeClasses->Liste->ViderSelection();
    // The old rows are dropped before the selection is restored, so that a deleted class can no
    // longer be matched to a row.
    FicheListeClasses->Lignes.clear();
    FicheListeClasses->RestaurerSelection(s);
    FicheListeClasses->Rafraichir();
    // Once the rows are back, the selection is restored from a copy, because SurSelection empties
    // and refills s.
    TypeTableauIndices garde;
    InitialiserEnsemble(garde);
    CopierEnsemble(s, garde);
    FicheListeClasses->RestaurerSelection(garde);
    LibererEnsemble(garde);
  }
  return true;
}

// ---- Commands ----

namespace {

// Each write marks the base modified.
template <class Appliquer>
bool AppliquerAuxSelectionnees(Appliquer f) {
  bool change = false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  // f stands before the ||, otherwise the first change would keep the remaining classes from being
  // processed.
  for (uint32_t c : ClassesDeLaSelection()) change = f(c) || change;
  return change;
}

}  // namespace

// True means that a level was chosen, not that a record changed: EditerPicker uses the result to
// decide whether the edit goes on. The other Affecter functions follow the same rule.
bool AffecterNiveauClasses(const QRect& Ancre) {
  if (TableNiveaux == nullptr) return false;
  // 0 is the answer without a choice, so a level can be replaced here but not cleared.
  const uint32_t niveau = ChoisirArticleSelection(false, Ancre.isNull() ? AncreListe() : Ancre);
  if (niveau == 0) return false;
  AppliquerAuxSelectionnees([niveau](uint32_t c) {
    TypeClasse r;
    // A class already at this level is not written again, which would mark the base modified for
    // nothing.
    if (!LireClasse(c, r) || r.Niveau == niveau) return false;
    r.Niveau = niveau;
    return ModifierClasse(c, r);
  });
  RafraichirSiTrie(QStringLiteral("ColClasseNiveau"));
  return true;
}

bool AffecterNotationClasses(const QRect& Ancre) {
  // The order of the rows is the numbering of the notations: row 1 is stored as type 1, row 3 as
  // type 3. Moving a row would change what is written to the classes.
  const std::vector<QStringList> lignes = {{Traduire("KalPeriodeTrimestrielle", "Trimestrielle")},
                                           {Traduire("KalPeriodeSemestrielle", "Semestrielle")},
                                           {Traduire("KalPeriodeContinue", "Continue")}};
  const int32_t choix = ChoisirLignesSelection(Ancre.isNull() ? AncreListe() : Ancre, Traduire("EcnLstClasseNotation", "Notation"),
                                               Traduire("EcnSelectionFermer", "Fermer"), {140}, lignes);
  if (choix < 1) return false;
  const auto type = static_cast<uint8_t>(choix);
  std::vector<uint32_t> classes = ClassesDeLaSelection();
  // A refusal shows its message for that class and the loop goes on with the others.
  for (uint32_t c : classes) ChangerNotationClasseListe(c, type);
  if (!classes.empty()) {
    TypeClasse premiere;
    // The first class is read again instead of using type, since its change may have been refused:
    // the period must follow the notation the class really has.
    if (LireClasse(classes.front(), premiere)) AdapterPeriodeALaNotation(premiere.TypeNotation);
  }
  RafraichirSiTrie(QStringLiteral("ColClasseNotation"));
  return true;
}

bool AffecterProfPrincipalClasses(QWidget* Ancre) {
  if (FicheSelection == nullptr) return false;
  if (!ChoisirProfesseurDeLaClasseSelection(Ancre != nullptr ? Ancre : FicheListeClasses->Liste,
                                            Traduire("EcnSelectionFermer", "Fermer")))
    return false;
  // Row 1 means "no teacher" only if its key in TableSelection is 0; otherwise it is an ordinary
  // row and its number is kept. AllerALigne has to run before Cle is tested, as it makes that row
  // current. Unlike the level, the teacher can thus be cleared, by storing 0.
  int32_t prof = FicheSelection->NumeroSelectionne(1);
  // The first row stands for no teacher.
  if (FicheSelection->ListeSelection->LigneSelectionnee(1) == 1 && TableSelection != nullptr && FicheSelection->AllerALigne(1) &&
      TableSelection->Cle == 0)
    prof = 0;
  AppliquerAuxSelectionnees([prof](uint32_t c) {
    TypeClasse r;
    if (!LireClasse(c, r) || r.ProfesseurPrincipal == static_cast<uint32_t>(prof)) return false;
    r.ProfesseurPrincipal = static_cast<uint32_t>(prof);
    return ModifierClasse(c, r);
  });
  RafraichirSiTrie(QStringLiteral("ColClasseProfPrincipal"));
  return true;
}

bool AffecterBulletinClasses(const QRect& Ancre) {
  if (TableBulletins == nullptr) return false;
  const std::vector<uint32_t> bulletins =
      EnregistrementsParNom(TableBulletins, [](const TypeBulletin& b) { return b.Nom.EnQString(); });
  std::vector<QStringList> lignes;
  // One line per entry of bulletins, in the same order: the choice is turned back into a record by
  // its position alone, so no entry may be skipped here.
  for (uint32_t b : bulletins) {
    AllerAEnregistrement(TableBulletins, b);
    lignes.push_back({TableBulletins->Nom.EnQString()});
  }
  const int32_t choix = ChoisirLignesSelection(Ancre.isNull() ? AncreListe() : Ancre, Traduire("EcnLstClasseBulletin", "Bulletin"),
                                               Traduire("EcnSelectionFermer", "Fermer"), {140}, lignes);
  if (choix < 1) return false;
  // Choices count from 1 and the vector from 0: choice 3 is bulletins[2].
  const uint32_t bulletin = bulletins[static_cast<std::size_t>(choix - 1)];
  AppliquerAuxSelectionnees([bulletin](uint32_t c) {
    TypeClasse r;
    if (!LireClasse(c, r) || r.Bulletin == bulletin) return false;
    r.Bulletin = bulletin;
    return ModifierClasse(c, r);
  });
  RafraichirSiTrie(QStringLiteral("ColClasseBulletin"));
  return true;
}

bool AffecterDateConseilClasses(const QPoint& Point) {
  const int32_t slot = NumeroConseilDePeriode(PeriodeCourante);
  // Besides refusing periods without a council, this keeps slot - 1 within 0 to 2, the range used
  // on DatesConseil below.
  if (slot < 1 || slot > 3 || ModeSelectionPeriode == 4) {
    AfficherMessage(true,
                    Traduire("EcnLstClasseAucuneDateConseil",
                          "Aucune date de conseil ne peut être indiquée pour cette période !"),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  const std::vector<uint32_t> classes = ClassesDeLaSelection();
  // The date picker opens on today, or on the class's own date when it is the only one selected
  // and already has one; several classes may hold different dates, so none of them is proposed.
  TypeDate date = DateVersJours(QDate::currentDate());
  TypeClasse une;
  if (classes.size() == 1 && LireClasse(classes.front(), une) && une.DatesConseil[slot - 1] > 0)
    date = une.DatesConseil[slot - 1];
  if (!ChoisirDate(Traduire("EcnLstClasseDateConseil", "Date du conseil"), Point, date, 0, 0)) return false;
  AppliquerAuxSelectionnees([slot, date](uint32_t c) {
    TypeClasse r;
    // slot was worked out from the current period and suits classes of the current notation only;
    // those under another notation are passed over without a message, as are those already at this
    // date.
    if (!LireClasse(c, r) || r.TypeNotation != TypeNotationCourant || r.DatesConseil[slot - 1] == date) return false;
    r.DatesConseil[slot - 1] = date;
    return ModifierClasse(c, r);
  });
  // No refill, even when the list is sorted on this column: RemplirLignes gives council dates no
  // key and orders them by name, so a new date cannot move a row.
  if (FicheListeClasses != nullptr) FicheListeClasses->Liste->Invalidate();
  return true;
}

void SelectionnerToutesClasses() {
  if (FicheListeClasses == nullptr) return;
  for (uint32_t l = 1; l <= FicheListeClasses->Lignes.size(); ++l) FicheListeClasses->Liste->SelectionnerLigne(l);
  FicheListeClasses->Liste->Invalidate();
  // Called explicitly once the rows are selected: the commands read the shared set, not the list,
  // and this is what carries the rows over to it.
  FicheListeClasses->SurSelection();
}

// ---- The list ----

TFicheListeClasses::TFicheListeClasses(QWidget* Parent) : TFicheListeRessource(3, QStringLiteral("Classes"), Parent) {
  // Until a first SurSelection supplies a model, a new class starts from a cleared record.
  ViderClasse(ClasseCreation);
  Liste->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierLesClasses(); };
  // The class at or after the typed text in name order (the last one past every name); none
  // when it is not listed.
  Liste->SurParseur = [this](TVekSortedStringList*, const QString& Texte) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    if (!ChercherClasseParNom(Texte)) return -1;
    const int32_t l = LigneEnregistrement(NumeroEnregistrement(TableClasses));
    return l > 0 ? l : -1;
  };
  Liste->SurAccederInfoFantome = [this](TVekSortedStringList*, int, int) {
    TypeClasse c;
    return Liste->NombreLignesSelectionnees() > 0 &&
                   LireClasse(EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(1))), c)
               ? c.Nom.EnQString()
               : QString();
  };
  Liste->SurRequeteSuppression = [](TVekSortedStringList*, TListCoord) {
    SupprimerClassesSelectionnees();
    // False even after a deletion: the rows have already been refilled from the table, so the list
    // has none to take away itself.
    return false;
  };
}

// On these pages RemplirLignes lists the classes whose main teacher is logged in, and it does so
// without the Visible and Extraite tests applied to the full list.
bool ListeClassesDuProfPrincipal() {
  return ProfesseurCourant > 1 &&
         (PageCourante(OngletNotes, 3) || PageCourante(OngletResultats, 2) || PageCourante(OngletBulletins, 2));
}

QString TFicheListeClasses::TexteTitre() const {
  QString t = Traduire("EcnLstClasseClasses", "Classes") + QStringLiteral(" : ");
  // For user 0 the title gives listed classes over visible ones: 12 rows out of 15 visible classes
  // end in "12 / 15". The two differ when visible classes have Extraite at 0, since these are
  // counted below but not listed.
  if (Chef()) t += QString::number(Lignes.size()) + QStringLiteral(" / ");
  if (ProfesseurCourant > 1 && (PageCourante(OngletNotes, 3) || PageCourante(OngletBulletins, 2)))
    return t + QString::number(ClassesDuProfesseurCourant().size());
  uint32_t visibles = 0;
  if (TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    PremierEnregistrement(TableClasses, 0);
    while (StatutTable > 0) {
      if (TableClasses->Visible != 0 && TableClasses->Nom.Longueur != 0) ++visibles;
      EnregistrementSuivant(TableClasses, 0);
    }
  }
  return t + QString::number(visibles);
}

void TFicheListeClasses::DefinirColonnes() {
  const int32_t i = Indice();
  const uint8_t zone = OngletCourant;
  // The columns are rebuilt from nothing each time, because they depend on the area, the user and
  // the width class together.
  Liste->ViderColonnes();
  auto titre = [](const QString& T) {
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
  };
  // A class's name cut keeps both ends: "2nde-Européenne1" and "2nde-Européenne2" differ at the end.
  auto donnee = [this](auto Texte, Qt::Alignment A, int Marge, Qt::TextElideMode Coupe = Qt::ElideRight) {
    // The settings are captured by value: this painter runs long after DefinirColonnes has
    // returned, when its locals are gone.
    return [this, Texte, A, Marge, Coupe](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
      TypeClasse c;
      // A row that stands for no class, or whose class can no longer be read, is left undrawn.
      const int32_t l = LigneDonnee(ARow);
      if (l < 1 || !LireClasse(EnregistrementLigne(l), c)) return;
      TCouleur couleur = clBlack;
      // Texte receives the colour by reference and may turn it red, so it has to be called before
      // the drawing and not inside its argument list.
      const QString texte = Texte(c, l, couleur);
      DessinerTexteCellule(L, R, Etat, texte, A, couleur, Marge, Coupe);
    };
  };
  auto editeur = [this](int32_t Colonne) {
    // Colonne is the fixed number EditerPicker switches on, while ACol is the place on screen,
    // which varies: in the Bulletins area the report is the second column but keeps number 6.
    return [this, Colonne](TVekStringList*, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
      if (Colonne == 1)
        EditerNom(ARow, ACol, Pas, Continuer);
      else
        EditerPicker(Colonne, ACol, ARow, Pas, Continuer);
    };
  };
  const bool modifiable = ProfesseurCourant <= 1;
  // Name.
  int32_t largeurNom = zone == OngletServices ? LargeursNomServices[i]
                       : zone == OngletNotes  ? LargeursNomNotes[i]
                       : zone == OngletBulletins ? LargeursNomBulletins[i] + (Chef() ? 0 : LargeursBulletin[i])
                                                 : LargeursNom[i];
  const int32_t nom = Liste->AjouterColonne(
      NomColonne, largeurNom, titre(Traduire("KalColonNomLong", "Nom")),
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerCreationColonne(L, R, Traduire("EcnLstClasseNouvelle", "Nouvelle"));
      },
      donnee([this](const TypeClasse& c, int32_t l, TCouleur& couleur) {
        // The name of a class without students is drawn in red.
        if (Effectif(EnregistrementLigne(l)) == 0) couleur = clRed;
        return c.Nom.EnQString();
      }, Qt::AlignLeft, 5, CoupeNom),
      zone == OngletRessources && modifiable ? TProcedureEdition(editeur(1)) : TProcedureEdition{}, QString());
  Liste->FixerOrdreSaisie(nom, 1);
  if (zone != OngletBulletins)
    Liste->AjouterColonne(QStringLiteral("ColClasseEffectif"), LargeursEffectif[i], titre(Traduire("EcnLstClasseEff", "Eff.")),
                          {}, donnee([this](const TypeClasse&, int32_t l, TCouleur&) {
                            // Goes through Effectif, whose stored counts spare a walk of the
                            // memberships for each cell painted.
                            return QString::number(Effectif(EnregistrementLigne(l)));
                          }, Qt::AlignRight, i == 3 ? 5 : 2),
                          {}, QString());
  if ((zone == OngletRessources || zone == OngletServices || zone == OngletResultats) && Chef())
    Liste->AjouterColonne(QStringLiteral("ColClasseNiveau"), LargeursNiveau[i], titre(Traduire("EcnLstClasseNiv", "Niv.")),
                          {}, donnee([](const TypeClasse& c, int32_t, TCouleur&) { return TexteClasseNiveau(c); },
                                     Qt::AlignHCenter, 1),
                          modifiable ? TProcedureEdition(editeur(3)) : TProcedureEdition{}, QString());
  if (zone == OngletRessources || zone == OngletNotes)
    Liste->AjouterColonne(QStringLiteral("ColClasseNotation"), LargeursNotation[i],
                          titre(Traduire("EcnLstClasseNotation", "Notation")), {},
                          donnee([](const TypeClasse& c, int32_t, TCouleur& couleur) {
                            // Only the low seven bits are tested: 0 and 128 both count as no
                            // notation and are drawn in red.
                            if ((c.TypeNotation & 127) == 0) couleur = clRed;
                            return TexteClasseNotation(c);
                          }, Qt::AlignLeft, 3),
                          modifiable ? TProcedureEdition(editeur(4)) : TProcedureEdition{}, QString());
  if ((zone == OngletRessources || zone == OngletServices) && ProfesseurCourant != 1)
    Liste->AjouterColonne(QStringLiteral("ColClasseProfPrincipal"), LargeursProf[i],
                          titre(i == 3 ? Traduire("EcnLstClasseProfPrincipalLong", "Professeur principal")
                                       : Traduire("EcnLstClasseProfPrincipal", "Prof. principal")),
                          {}, donnee([](const TypeClasse& c, int32_t, TCouleur&) { return TexteClasseProfPrincipal(c); },
                                     Qt::AlignLeft, 3),
                          modifiable ? TProcedureEdition(editeur(5)) : TProcedureEdition{}, QString());
  if ((zone == OngletRessources || zone == OngletBulletins) && Chef())
    Liste->AjouterColonne(QStringLiteral("ColClasseBulletin"), LargeursBulletin[i],
                          titre(Traduire("EcnLstClasseBulletin", "Bulletin")), {},
                          donnee([](const TypeClasse& c, int32_t, TCouleur&) { return TexteClasseBulletin(c); },
                                 Qt::AlignHCenter, 1),
                          modifiable ? TProcedureEdition(editeur(6)) : TProcedureEdition{}, QString());
  // The editor is given without testing modifiable, since Chef() is true only for user 0, who may
  // edit.
  if (zone == OngletRessources && Chef())
    Liste->AjouterColonne(QStringLiteral("ColClasseDateConseil"), LargeursConseil[i],
                          titre(Traduire("EcnLstClasseConseil", "Conseil")), {},
                          donnee([](const TypeClasse& c, int32_t, TCouleur&) { return TexteClasseDateConseil(c); },
                                 Qt::AlignHCenter, 1),
                          TProcedureEdition(editeur(7)), QString());
  // A new class asks only its name; its other columns are changed afterwards on their cells.
  for (int32_t r = 2; r <= Liste->Liste()->NombreColonnes(); ++r) Liste->FixerOrdreSaisie(0, r);
  Liste->Liste()->ReconstruireColonnes();
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(PetitesPolices ? (i == 3 ? 9 : 8) : (i == 0 ? 6 : 7));
  Liste->Liste()->setFont(f);
  AjusterLargeurs();
  // ClasseHauteurEcran counts from 1, unlike Indice(): class 4 takes HauteursLignes[3], 19 high.
  Liste->Liste()->SetDefaultRowHeight(HauteursLignes[std::clamp<int32_t>(ClasseHauteurEcran, 1, 4) - 1]);
  if (ProfesseurCourant > 1)
    InterdireEditionListe(Liste);
  else
    AutoriserEditionListe(Liste);
  Liste->Liste()->SetVekOptions(static_cast<TVekOptions>(Liste->Liste()->VekOptions() | AvecMultiSelec));
  // The remembered column may not exist in this area: after a sort on the report, the Services
  // area falls back to the name. RemplirLignes then remembers whichever column the list really
  // sorts on.
  Liste->PlacerTri(1, Liste->NumeroColonne(ColonneTriClasses) > 0 ? ColonneTriClasses : NomColonne);
}

void TFicheListeClasses::LibererTri() { DetruireTableTri(TableTriClasses); }

void TFicheListeClasses::RemplirLignes() {
  CreerTableTri(TableTriClasses);
  const QString colonne = Liste->ColonneTri(1);
  // The list's own sort column wins; when it gives none, the last one remembered is used.
  if (!colonne.isEmpty()) ColonneTriClasses = colonne;
  const uint8_t critere = NumeroColonneClasse(ColonneTriClasses);
  if (TableClasses != nullptr) {
    std::vector<uint32_t> classes;
    if (ListeClassesDuProfPrincipal()) {
      classes = ClassesDuProfesseurCourant();
    } else {
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      PremierEnregistrement(TableClasses, 0);
      while (StatutTable > 0) {
        if (TableClasses->Visible != 0 && TableClasses->Extraite != 0 && TableClasses->Nom.Longueur != 0)
          classes.push_back(NumeroEnregistrement(TableClasses));
        EnregistrementSuivant(TableClasses, 0);
      }
    }
    // Must come before the keys, which read Effectifs; the cells then find their counts ready too.
    CompterEffectifs(classes);
    // Keys of the sort column for every row, then the table loaded in one sort: record
    // numbers and ties in the classes' order.
    std::vector<TypeLigneTri> rangees(classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
      TypeLigneTri& l = rangees[i];
      // Zeroed whole, so a class that cannot be read below still gives a row with blank keys
      // instead of leftover bytes, and stays in the list.
      std::memset(static_cast<void*>(&l), 0, sizeof l);
      l.NumeroLigne = classes[i];
      l.ValeurLigne = static_cast<int32_t>(Effectifs[classes[i]]);
      TypeClasse c;
      if (!LireClasse(classes[i], c)) continue;
      QString cle;
      switch (critere) {
        case 1: cle = c.Nom.EnQString(); break;
        // The count is taken from 99999 so that an ascending text order puts the largest classes
        // first: 30 students give 99969, 25 give 99974. The five padded digits make text order
        // agree with number order.
        case 2: cle = QStringLiteral("%1").arg(99999 - l.ValeurLigne, 5, 10, QLatin1Char('0')); break;
        case 3: cle = TexteClasseNiveau(c); break;
        case 4: cle = TexteClasseNotation(c); break;
        case 5: cle = TexteClasseProfPrincipal(c); break;
        case 6: cle = TexteClasseBulletin(c); break;
        default: break;  // the council date orders by name
      }
      CleDeTri(cle, l.CleTri1);
      // Second key for every sort: classes with the same level, report or count follow each other
      // by name, and a sort with an empty first key comes down to the name alone.
      CleDeTri(c.Nom.EnQString(), l.CleTri2);
    }
    const auto nombre = static_cast<uint32_t>(rangees.size());
    ReserverEnregistrements(TableTriClasses, nombre);
    ChargementTable chargement(TableTriClasses);
    if (nombre > 0) AjouterEnregistrements(TableTriClasses, rangees.data(), nombre, sizeof(TypeLigneTri));
    // The loading has to be ended before the walk below, which reads the rows through index 1.
    chargement.Terminer();
  }
  Lignes.clear();
  PremierEnregistrement(TableTriClasses, 1);
  while (StatutTable > 0) {
    Lignes.push_back(uint32_t{TableTriClasses->NumeroLigne});
    EnregistrementSuivant(TableTriClasses, 1);
  }
  // Done again after each fill, since the widths come from the texts of the rows now listed.
  AjusterLargeurs();
}

// Gathers the texts of every listed class for all the columns, whichever the area shows, and hands
// them over by column name. Records that cannot be read add no text.
void TFicheListeClasses::AjusterLargeurs() {
  QStringList noms, niveaux, notations, professeurs, bulletins, conseils;
  for (uint32_t n : Lignes) {
    TypeClasse c;
    if (!LireClasse(n, c)) continue;
    noms << c.Nom.EnQString();
    niveaux << TexteClasseNiveau(c);
    notations << TexteClasseNotation(c);
    professeurs << TexteClasseProfPrincipal(c);
    bulletins << TexteClasseBulletin(c);
    conseils << TexteClasseDateConseil(c);
  }
  // A council date takes the width of the widest date the locale writes.
  conseils << QLocale().toString(QDate(2028, 12, 28), QLocale::ShortFormat);
  // Must agree with DefinirColonnes, which writes the long main teacher title at the same index 3;
  // otherwise the column would be measured on a title it does not show.
  const bool large = Indice() == 3;
  // The count is measured on "999" rather than on real values, so its width does not move when
  // students come and go.
  ElargirColonnes(Liste->Liste(),
                  {{NomColonne, Traduire("KalColonNomLong", "Nom"), noms},
                   {QStringLiteral("ColClasseEffectif"), Traduire("EcnLstClasseEff", "Eff."), {QStringLiteral("999")}},
                   {QStringLiteral("ColClasseNiveau"), Traduire("EcnLstClasseNiv", "Niv."), niveaux},
                   {QStringLiteral("ColClasseNotation"), Traduire("EcnLstClasseNotation", "Notation"), notations},
                   {QStringLiteral("ColClasseProfPrincipal"),
                    large ? Traduire("EcnLstClasseProfPrincipalLong", "Professeur principal")
                          : Traduire("EcnLstClasseProfPrincipal", "Prof. principal"),
                    professeurs},
                   {QStringLiteral("ColClasseBulletin"), Traduire("EcnLstClasseBulletin", "Bulletin"), bulletins},
                   {QStringLiteral("ColClasseDateConseil"), Traduire("EcnLstClasseConseil", "Conseil"), conseils}});
}

void TFicheListeClasses::TrierLesClasses() {
  // A cursor placed while the list is being shown: the display fills it next.
  if (!Active()) return;
  RemplirLignesSelectionGardee();
  Liste->Invalidate();
}

// Stores, beside the counts, the day they hold for, the time of the next day check and the version
// of the memberships: Effectif compares these three to know when the counts are out of date.
void TFicheListeClasses::CompterEffectifs(const std::vector<uint32_t>& Classes) {
  Effectifs.clear();
  JourEffectifs = QDate::currentDate();
  ProchainJour = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // One day is used for the whole loop, so a count that runs past midnight does not mix two dates.
  for (uint32_t c : Classes) Effectifs[c] = NombreElevesDeLaClasse(c, JourEffectifs);
  VersionEffectifs = TableRelationsClasseEleve != nullptr ? VersionTable(TableRelationsClasseEleve) : 0;
}

uint32_t TFicheListeClasses::Effectif(uint32_t Classe) {
  // Counted again only once the memberships or the day changed since; the day (the clock read
  // in the time zone) is looked at once a second.
  const uint64_t version = TableRelationsClasseEleve != nullptr ? VersionTable(TableRelationsClasseEleve) : 0;
  bool autreJour = false;
  if (const auto maintenant = std::chrono::steady_clock::now(); maintenant >= ProchainJour) {
    autreJour = QDate::currentDate() != JourEffectifs;
    ProchainJour = maintenant + std::chrono::seconds(1);
  }
  // Recounts every listed class at once, so that the stored version and day hold for the whole
  // map.
  if (version != VersionEffectifs || autreJour) CompterEffectifs(Lignes);
  const auto e = Effectifs.find(Classe);
  // A class outside the counted rows is counted directly for the same day, and the result is not
  // stored.
  return e != Effectifs.end() ? e->second : NombreElevesDeLaClasse(Classe, JourEffectifs);
}

// Qualified with the base class, so the override below does not run: its own steps, such as
// emptying entry 5's selection or changing the creation model, are not taken.
void TFicheListeClasses::ChoisirClassesSelectionnees() {
  TFicheListeRessource::SurSelection();
}

void TFicheListeClasses::SurSelection() {
  // Entry 5 is the students' selection, the one SelectionnerClassesDesEleves walks; it is dropped
  // as soon as the choice of classes changes.
  ViderEnsemble(DescripteursListesRessources[5].Selection);
  // The set, the period selector on the first selected class's notation, the pick order.
  TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
  ViderEnsemble(s);
  // The two ends of the selection have separate uses: the first class sets the period, the last
  // one becomes the creation model and the current record.
  uint32_t premiere = 0, derniere = 0;
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) {
    const uint32_t n = EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(i)));
    // A selected row that stands for no class must not put a 0 in the set.
    if (n == 0) continue;
    AjouterElement(n, s);
    if (premiere == 0) premiere = n;
    derniere = n;
  }
  TypeClasse c;
  if (premiere != 0 && LireClasse(premiere, c)) AdapterPeriodeALaNotation(c.TypeNotation);
  // The pick order follows the teachers' rule.
  TypeTableauIndices ordre;
  InitialiserEnsemble(ordre);
  // Added at the end one after the other, which keeps the order in which the classes were picked.
  for (uint32_t o : OrdreSelectionClasses) AjouterElementEnFin(o, ordre);
  ActualiserOrdreSelection(ordre, s);
  // Copied back before the working set is freed, again limited to its first Nombre entries.
  OrdreSelectionClasses.assign(ordre.Elements.begin(), ordre.Elements.begin() + ordre.Nombre);
  LibererEnsemble(ordre);
  // The creation row inherits the last selected class, else the first of the name order; that
  // class is current before the views refresh, so that they show the class just chosen.
  if (derniere == 0 && TableClasses != nullptr) {
    const auto ordre = EnregistrementsParNom(TableClasses, [](const TypeClasse& k) { return k.Nom.EnQString(); });
    if (!ordre.empty()) derniere = ordre.front();
  }
  if (derniere != 0 && LireClasse(derniere, c)) {
    ClasseCreation = c;
    if (TableClasses != nullptr) AllerAEnregistrement(TableClasses, derniere);
  }
  MettreAJourTitre();
  if (FActive) RafraichirAffichage(false, 1);
  // Placed a second time because the refresh may have moved the table; callers find the chosen
  // class current on return.
  if (derniere != 0 && TableClasses != nullptr) AllerAEnregistrement(TableClasses, derniere);
}

void TFicheListeClasses::Retailler() {
  if (!FActive || ListeRessourceCourante != GenreListe) return;
  TFicheListeRessource::Retailler();
  if (FSelecteur && Chef() && OngletCourant == OngletRessources && FicheAffichagePeriode != nullptr) {
    // Wide enough for the period combo and the dates side by side, plus a margin of 3.
    const int largeur = FicheAffichagePeriode->PanelCBPeriode->width() + FicheAffichagePeriode->PanelDates->width() + 3;
    // Shifted left by the combo's width but never further than 130: a panel at 300 with a combo of
    // 100 starts at 200, while one at 200 stops at 130 instead of 100.
    const int gauche = std::max(130, PanelPeriode->x() - FicheAffichagePeriode->PanelCBPeriode->width());
    PanelPeriode->setGeometry(gauche, 0, largeur, TitreListe->height());
  } else if (FSelecteur) {
    PanelPeriode->setGeometry(std::max(130, PanelPeriode->x()), 0, PanelPeriode->width(), TitreListe->height());
  }
}

void TFicheListeClasses::EditerNom(int32_t ARow, int32_t ACol, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const bool creation = l->OperationEnCours() == OperationCreation;
  // The creation row has no record behind it, so 0 stands for it and no class is read.
  const uint32_t classe = creation ? 0 : EnregistrementLigne(LigneDonnee(ARow));
  TypeClasse c{};
  if (!creation && !LireClasse(classe, c)) {
    Continuer = false;
    return;
  }
  QString nom = creation ? QString() : c.Nom.EnQString();
  const bool valide = SaisirChampCellule(l, 0, ACol, ARow, 16, true, true, nom);
  // Puts off the new sort until the edit leaves the column: sorting after each rename would move
  // the rows while the edit goes on from one to the next.
  bool fin = false;
  if (!valide || (EtatSaisie & SaisieAnnulee) != 0) {
    Continuer = false;
    fin = true;
  } else if (!AccepterNomSaisi(nom)) {
    // A refused name leaves the step at 0, so the edit stays on this cell; a name already in use
    // ends the same way, after its message.
    Pas = 0;
  } else if (creation ? CreerClasseListe(nom) : RenommerClasse(classe, nom)) {
    if (creation) {
      // Read at once, while the class just added is still the current record and before the
      // refresh uses the table.
      const uint32_t nouvelle = NumeroEnregistrement(TableClasses);
      TypeTableauIndices s;
      InitialiserEnsemble(s);
      AjouterElement(nouvelle, s);
      // The list is refilled first, as the new class needs a row before it can be selected.
      Rafraichir();
      RestaurerSelection(s);
      LibererEnsemble(s);
      // The new class, now selected, becomes the shared selection and the model for the next
      // creation.
      SurSelection();
    } else {
      l->InvalidateRow(ARow);
      // The last row leaves no further name to edit, so this is where the delayed sort may take
      // place: with 11 rows, that is row 10.
      fin = ARow >= l->RowCount() - 1;
    }
  } else {
    RefuserNom();
    Pas = 0;
  }
  // A creation has already refreshed the list above, so only renames are left to sort here.
  if (fin && !creation && TrieSurColonne(NomColonne)) Rafraichir();
}

void TFicheListeClasses::EditerPicker(int32_t Colonne, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  // Screen coordinates of the edited cell, used for the date picker alone; the other choices are
  // anchored on the whole list.
  const QRect cellule(l->viewport()->mapToGlobal(l->CellRect(ACol, ARow).topLeft()), l->CellRect(ACol, ARow).size());
  bool accepte = false;
  switch (Colonne) {
    // Each of these commands works on the whole selection, not just on the class of the edited
    // row.
    case 3: accepte = AffecterNiveauClasses(RectangleEcran(Liste)); break;
    case 4: accepte = AffecterNotationClasses(RectangleEcran(Liste)); break;
    case 5: accepte = AffecterProfPrincipalClasses(Liste); break;
    case 6: accepte = AffecterBulletinClasses(RectangleEcran(Liste)); break;
    case 7: accepte = AffecterDateConseilClasses(cellule.topRight()); break;
    default: break;
  }
  // Closing a choice without an answer ends the edit; an accepted one lets it go on by one step.
  if (!accepte) Continuer = false;
  Pas = 1;
  l->InvalidateRow(ARow);
}

void InstallerListeClasses() {
  if (FicheListeClasses == nullptr) return;
  FicheListeClasses->Inscrire();
  // The menu's commands, anchored on the list.
  TZoneEcran& z = *FicheListeClasses->ZoneListe;
  // The commands capture no class: they read the selection at the moment they run, so they stay
  // valid when the list is refilled.
  z.AjouterCommande("CmdSupprimerSelection", [] { SupprimerClassesSelectionnees(); });
  z.AjouterCommande("CmdToutSelectionner", [] { SelectionnerToutesClasses(); });
  z.AjouterCommande("CmdAffecterNiveau", [] { AffecterNiveauClasses(AncreListe()); });
  z.AjouterCommande("CmdAffecterLaNotation", [] { AffecterNotationClasses(AncreListe()); });
  // A null anchor makes the function use the list itself.
  z.AjouterCommande("CmdAffecterProfPrincipal", [] { AffecterProfPrincipalClasses(nullptr); });
  z.AjouterCommande("CmdAffecterlebulletin", [] { AffecterBulletinClasses(AncreListe()); });
  z.AjouterCommande("CmdAffecterDateConseil", [] { AffecterDateConseilClasses(QCursor::pos()); });
}

void SelectionnerClassesDesEleves() {
  // Does nothing while the class list is the current one, since its own selection would be
  // overwritten here.
  if (ListeRessourceCourante == 3 || TableEleves == nullptr) return;
  TypeTableauIndices& classes = DescripteursListesRessources[3].Selection;
  // Emptied before the walk, so that with no student selected the class selection ends up empty
  // too.
  ViderEnsemble(classes);
  // PositionnerEleveLigne moves the student table at each turn; the guard puts it back at the end.
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // Student lines count from 1. Those that cannot be reached, or whose Annees[1] holds class 0,
  // add nothing to the set.
  const int32_t nombre = static_cast<int32_t>(DescripteursListesRessources[5].Selection.Nombre);
  for (int32_t n = 1; n <= nombre; ++n)
    if (PositionnerEleveLigne(n) && TableEleves->Annees[1].Classe != 0) AjouterElement(TableEleves->Annees[1].Classe, classes);
}
