/*
 * Builds the table of class results and keeps its averages: a row per student when one class or
 * group is chosen, a row per class or group when there are several, and a column per service row.
 * CalculerResultatsClasse creates rows and columns, CalculerMoyennesResultatsClasse fills in the
 * averages, and TrierResultatsClasse sets the keys behind the displayed order. Everything works on
 * the context ContexteResultats points at. A row's Colonnes field is its index into three parallel
 * arrays, Moyennes, MoyennesEcartis and Choix, whose entries follow the service rows in the order
 * of index 1; whatever changes that order must keep the arrays in step.
 */
#include "KalAffResultatClasseMoyenne.h"

#include "Interaction.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMoyenne.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "TableInd.h"
#include "Traduc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

ContexteResultatsClasse* ContexteResultats = nullptr;

// The screen's context is created at the first call and lives until the program ends. The function
// only returns it; making it current is the work of GardeContexteResultats.
ContexteResultatsClasse* ContexteTableauMoyennes() {
  static ContexteResultatsClasse Ecran;
  return &Ecran;
}
// When set, and rows already exist, CalculerResultatsClasse computes the averages again on the
// existing rows and columns, and the choices made by the user survive.
bool RecalculOptionsEcartis = false;

// The previous context is kept in the guard itself, so guards can be nested as long as they end in
// reverse order.
GardeContexteResultats::GardeContexteResultats(ContexteResultatsClasse* Contexte) : Precedent(ContexteResultats) {
  ContexteResultats = Contexte;
}

GardeContexteResultats::~GardeContexteResultats() { ContexteResultats = Precedent; }

namespace {

// Lignes is null before the first calculation and again after ViderResultatsClasse, so most entry
// points test this first.
bool Pret() { return ContexteResultats != nullptr && ContexteResultats->Lignes != nullptr; }

ValeurNote MoyenneSimple(const AccumulateurNotes& a) { return MoyenneAccumulateur(a, false, CoefficientUn, CoefficientUn, ArrondiAucun); }
ValeurNote MoyennePonderee(const AccumulateurNotes& a) { return MoyenneAccumulateur(a, true, CoefficientUn, CoefficientUn, ArrondiAucun); }

// Columns count from 1 and stored notes from 0, so column 3 reads Notes[2]. Column 0, or one past
// Longueur, gives NoteSansResultat, which lets callers pass a column without checking it.
ValeurNote Entree(const AccumulateurNotes& a, uint32_t i) {
  return i >= 1 && i <= a.Longueur ? static_cast<ValeurNote>(a.Notes[i - 1]) : NoteSansResultat;
}

// The column service rows, in index order: every row in the Ecartis tab, else the shown ones.
std::vector<TypeLigneServiceResultat> ColonnesServices() {
  std::vector<TypeLigneServiceResultat> v;
  TypeLigneServiceResultat* t = ContexteResultats->Services.Lignes;
  if (t == nullptr) return v;
  // Callers may be relying on the current service row, so it is noted here and sought again after
  // the walk. They receive copies of the rows, which stay valid when the table moves.
  const uint32_t courant = NumeroEnregistrement(t);
  PremierEnregistrement(t, 1);
  // The walk stops at the first hidden row instead of skipping it, and so counts on index 1
  // placing the shown rows first.
  while (StatutTable > 0 && (t->Affichee != 0 || PanneauEcartisOuvert)) {
    v.push_back(*t);
    EnregistrementSuivant(t, 1);
  }
  if (courant != 0) AllerAEnregistrement(t, courant);
  return v;
}

// The three arrays grow together, so one index, counted from 0, is valid in all of them. Growing
// may move earlier entries: references to them must not be kept across this call.
uint32_t NouvelEmplacement() {
  ContexteResultatsClasse& c = *ContexteResultats;
  c.Moyennes.emplace_back();
  c.MoyennesEcartis.emplace_back();
  c.Choix.emplace_back();
  InitialiserAccumulateur(c.Moyennes.back());
  InitialiserAccumulateur(c.MoyennesEcartis.back());
  return static_cast<uint32_t>(c.Moyennes.size() - 1);
}

// After this the Colonnes field of existing rows leads nowhere, so the rows must go as well, as
// they do in ViderResultatsClasse.
void LibererEmplacements() {
  ContexteResultatsClasse& c = *ContexteResultats;
  for (AccumulateurNotes& a : c.Moyennes) LibererAccumulateur(a);
  for (AccumulateurNotes& a : c.MoyennesEcartis) LibererAccumulateur(a);
  c.Moyennes.clear();
  c.MoyennesEcartis.clear();
  c.Choix.clear();
}

void AjouterLigne(const QString& Nom, uint32_t Enregistrement) {
  TypeLigneResultatClasse& l = *ContexteResultats->Lignes;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.Nom.Affecter(Nom);
  l.Enregistrement = Enregistrement;
  // The record has just been filled with zeros, and a zero would read as an average of 0.00. The
  // averages are therefore set to the no-result code explicitly.
  l.MoyenneGenerale = NoteSansResultat;
  l.MoyenneEcartisGenerale = NoteSansResultat;
  l.MoyenneSimulee = NoteSansResultat;
  l.Colonnes = NouvelEmplacement();
  AjouterEnregistrement(ContexteResultats->Lignes);
}

bool AjouterEleve(void*) {
  QString nom;
  NomPrenomEleve(nom);
  // Namesakes keep a row each: the index goes on with the record number.
  AjouterLigne(nom, NumeroEnregistrement(TableEleves));
  return false;
}

// The rows' records in an index order.
std::vector<uint32_t> NumerosLignes(uint32_t Index) {
  // Working from a list of record numbers lets callers seek and rewrite rows, even their sort
  // keys, without disturbing the walk.
  std::vector<uint32_t> v;
  TypeLigneResultatClasse* t = ContexteResultats->Lignes;
  PremierEnregistrement(t, Index);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, Index);
  }
  return v;
}

// A student's general averages over his main services whose equivalence has a shown column.
void MoyennesGeneralesEleveVisibles(const std::set<uint32_t>& Equivalences, ValeurNote& Brute, ValeurNote& Nette,
                                    ValeurNote& Ecartis) {
  struct Donnees {
    const std::set<uint32_t>* Equivalences;
    std::vector<uint32_t> Services;
  } d{&Equivalences, {}};
  // The services are only collected during the walk, and their averages are computed afterwards,
  // because that computation may move the tables being walked. The lambda captures nothing and
  // receives its data through the pointer.
  ParcourirServicesDeLEleve(
      [](void* p) {
        auto& d = *static_cast<Donnees*>(p);
        if (!EstServicePrincipal()) return false;
        // A subject that is not found keeps equivalence 0, and its service counts only if a shown
        // column has equivalence 0 too.
        uint32_t equivalence = 0;
        if (TableMatieres != nullptr) {
          GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
          AllerAEnregistrement(TableMatieres, TableServices->Matiere);
          if (StatutTable == StatutTrouve) equivalence = TableMatieres->MetaMatiere;
        }
        if (d.Equivalences->count(equivalence) != 0) d.Services.push_back(NumeroEnregistrement(TableServices));
        return false;
      },
      &d);
  AccumulateurLocal b, n, e;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t s : d.Services) {
    ValeurNote vb = NoteSansResultat, vn = NoteSansResultat, ve = NoteSansResultat;
    MoyennesEleveService(s, 0, true, true, vb, vn, ve);
    // The service is made current again before each of the two lookups below, because the average
    // and then the optional test may have moved the table.
    AllerAEnregistrement(TableServices, s);
    const bool facultatif = ServiceFacultatif();
    AllerAEnregistrement(TableServices, s);
    // Without a general coefficient of its own the service weighs one.
    int16_t c = static_cast<int16_t>(CoefficientUn);
    if (TableCoefficientsGeneraux != nullptr && ChercherCoefficientGeneralDuService(0)) c = TableCoefficientsGeneraux->Coefficient;
    AjouterNoteAccumulateur(vb, CoefficientUn, facultatif, b.Acc);
    // Only the net average is weighted. With net averages of 12.00 at coefficient 2 and 9.00 at
    // coefficient 1, the result is (24 + 9) / 3 = 11.00, where a plain mean would give 10.50.
    AjouterNoteAccumulateur(vn, c, facultatif, n.Acc);
    AjouterNoteAccumulateur(ve, CoefficientUn, facultatif, e.Acc);
  }
  Brute = MoyenneSimple(b.Acc);
  Nette = MoyennePonderee(n.Acc);
  Ecartis = MoyenneSimple(e.Acc);
}

// The students of the current class today, or of the current group.
std::vector<uint32_t> ElevesDuRegroupement(uint8_t Genre) {
  std::vector<uint32_t> v;
  auto noter = [](void* p) {
    static_cast<std::vector<uint32_t>*>(p)->push_back(NumeroEnregistrement(TableEleves));
    return false;
  };
  if (Genre == 4) {
    ParcourirElevesVusDuGroupe(noter, &v);
  } else {
    const TypeDate aujourdhui = AujourdhuiAppartenances();
    ParcourirElevesVusDeLaClasse(noter, &v, aujourdhui, aujourdhui);
  }
  return v;
}

}  // namespace

// Releases the accumulators, the rows and the service rows, and leaves Lignes null so that later
// calls see there is no table. The kind of rows and the sort column are not touched.
void ViderResultatsClasse() {
  if (ContexteResultats == nullptr) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  LibererEmplacements();
  if (c.Lignes != nullptr) DetruireTable(c.Lignes);
  c.Lignes = nullptr;
  {
    // ViderLignesServices takes no argument, so the guard directs it to this context's service
    // rows for the length of the block.
    GardeLignesServices garde(&c.Services);
    ViderLignesServices();
  }
  c.MoyenneGenerale = c.MoyenneSimuleeGenerale = c.MoyenneEcartisGenerale = NoteSansResultat;
}

void CalculerResultatsClasse(uint8_t Genre, const TypeTableauIndices& Identifiants) {
  if (ContexteResultats == nullptr) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  // An empty selection leaves no table at all, and the context returns to student rows.
  if (Identifiants.Nombre == 0) {
    ViderResultatsClasse();
    c.LignesEleves = 1;
    return;
  }
  // On this path the kind and the identifiers passed in are not used: the rows and columns of the
  // last full calculation stay. The accumulators must be emptied because the calculation appends
  // to them; Choix is deliberately left out.
  if (RecalculOptionsEcartis && Pret()) {
    for (AccumulateurNotes& a : c.Moyennes) ViderAccumulateur(a);
    for (AccumulateurNotes& a : c.MoyennesEcartis) ViderAccumulateur(a);
  } else {
    ViderResultatsClasse();
    c.Genre = Genre;
    // One class or group has a column per service; several are compared by subject equivalence,
    // since each has services of its own.
    c.Services.ParEquivalence = Identifiants.Nombre > 1 ? 1 : 0;
    CreerTable(c.Lignes, 0, 2);
    TypeLigneResultatClasse* t = c.Lignes;
    DefinirIndex(t, 1, 2, true);
    DefinirCle(t, 1, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
    DefinirCle(t, 1, 2, &t->Enregistrement, 4, ComparaisonCardinaux);
    // The displayed order. Rows with equal keys fall back on the name and then on the record
    // number. CleTri is 0 in new rows, so until TrierResultatsClasse runs this index follows the
    // names.
    DefinirIndex(t, 2, 3, false);
    DefinirCle(t, 2, 1, &t->CleTri, 4, ComparaisonEntiers);
    DefinirCle(t, 2, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
    DefinirCle(t, 2, 3, &t->Enregistrement, 4, ComparaisonCardinaux);
    {
      GardeLignesServices garde(&c.Services);
      CalculerLignesServices(Genre, Identifiants);
    }
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
    GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    if (Identifiants.Nombre == 1) {
      c.LignesEleves = 1;
      // The students listed are those of the class within the selected period, whereas the
      // averages of a class row, in MoyennesColonnesClasse, take its students of today.
      if (Genre == 3 && TableClasses != nullptr) {
        AllerAEnregistrement(TableClasses, Identifiants[1]);
        if (StatutTable == StatutTrouve)
          ParcourirElevesVusDeLaClasse(AjouterEleve, nullptr, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());
      } else if (Genre == 4 && TableGroupes != nullptr) {
        AllerAEnregistrement(TableGroupes, Identifiants[1]);
        if (StatutTable == StatutTrouve) ParcourirElevesVusDuGroupe(AjouterEleve, nullptr);
      }
    } else {
      c.LignesEleves = 0;
      void* table = Genre == 4 ? static_cast<void*>(TableGroupes) : static_cast<void*>(TableClasses);
      for (uint32_t i = 1; i <= Identifiants.Nombre && table != nullptr; ++i) {
        AllerAEnregistrement(table, Identifiants[i]);
        // A class or group that no longer exists is skipped, so there may be fewer rows than
        // identifiers.
        if (StatutTable != StatutTrouve) continue;
        AjouterLigne(Genre == 4 ? TableGroupes->Nom.EnQString() : TableClasses->Nom.EnQString(), Identifiants[i]);
      }
    }
  }
  Patienter(Traduire("KalAffResultatClasseMoyenneTraitement", QStringLiteral("Traitement en cours ...")),
            [] { CalculerMoyennesResultatsClasse(); });
}

// Works in two passes. The first goes through the rows, fills their column entries and sets their
// general averages; the second reads those entries down each column. The accumulators must be
// empty beforehand, since the first pass appends.
void CalculerMoyennesResultatsClasse() {
  if (!Pret()) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
  AccumulateurLocal generales, ecartis, simulees;
  bool simulee = false;
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    const uint32_t enregistrement = c.Lignes->Enregistrement;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
    if (c.LignesEleves != 0) {
      // MoyennesColonnesEleve finds both its student and its row through the current records, so
      // both are sought just before the call.
      AllerAEnregistrement(TableEleves, enregistrement);
      AllerAEnregistrement(c.Lignes, r);
      MoyennesColonnesEleve(0, b, n, e);
    } else {
      AllerAEnregistrement(c.Genre == 4 ? static_cast<void*>(TableGroupes) : static_cast<void*>(TableClasses), enregistrement);
      AllerAEnregistrement(c.Lignes, r);
      MoyennesColonnesClasse(b, n, e);
    }
    AllerAEnregistrement(c.Lignes, r);
    c.Lignes->MoyenneGenerale = n;
    c.Lignes->MoyenneEcartisGenerale = e;
    // This needs the row's column entries, so it has to follow the call that fills them.
    if (PanneauEcartisOuvert) c.Lignes->MoyenneSimulee = MoyenneSimuleeLigne();
    const ValeurNote s = c.Lignes->MoyenneSimulee;
    ModifierEnregistrement(c.Lignes);
    AjouterNoteAccumulateur(n, CoefficientUn, false, generales.Acc);
    if (PanneauEcartisOuvert) {
      AjouterNoteAccumulateur(e, CoefficientUn, false, ecartis.Acc);
      simulee = simulee || EstNote(s);
      // A row without a simulated average contributes its ordinary one: a simulated 13.00 and an
      // ordinary 11.00 give 12.00. The flag set above keeps the total at no result when no row is
      // simulated.
      AjouterNoteAccumulateur(EstNote(s) ? s : n, CoefficientUn, false, simulees.Acc);
    }
  }
  // When the rows are classes or groups, their overall average is given only while the Ecartis
  // panel is open.
  c.MoyenneGenerale = c.LignesEleves != 0 || PanneauEcartisOuvert ? MoyenneSimple(generales.Acc) : NoteSansResultat;
  if (PanneauEcartisOuvert) {
    c.MoyenneSimuleeGenerale = simulee ? MoyenneSimple(simulees.Acc) : NoteSansResultat;
    c.MoyenneEcartisGenerale = MoyenneSimple(ecartis.Acc);
  }
  // The column averages, written on the service rows.
  TypeLigneServiceResultat* t = c.Services.Lignes;
  if (t == nullptr) return;
  std::vector<uint32_t> colonnes;
  PremierEnregistrement(t, 1);
  // The condition must remain the one in ColonnesServices: entry i of every row belongs to column
  // i of this walk. Record numbers are collected here, not copies, because the rows are written to
  // below.
  while (StatutTable > 0 && (t->Affichee != 0 || PanneauEcartisOuvert)) {
    colonnes.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, 1);
  }
  const std::vector<uint32_t> lignes = NumerosLignes(1);
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    AllerAEnregistrement(t, colonnes[i]);
    const bool facultatif = t->Facultatif != 0;
    AccumulateurLocal m, x;
    for (uint32_t r : lignes) {
      AllerAEnregistrement(c.Lignes, r);
      const uint32_t s = c.Lignes->Colonnes;
      // The entries were stored without regard to the optional flag; it is applied here, to the
      // column's own average.
      AjouterNoteAccumulateur(Entree(c.Moyennes[s], static_cast<uint32_t>(i + 1)), CoefficientUn, facultatif, m.Acc);
      if (PanneauEcartisOuvert)
        AjouterNoteAccumulateur(Entree(c.MoyennesEcartis[s], static_cast<uint32_t>(i + 1)), CoefficientUn, facultatif, x.Acc);
    }
    // The column's row is sought once more so that both averages are written on it.
    AllerAEnregistrement(t, colonnes[i]);
    t->MoyenneColonne = MoyenneSimple(m.Acc);
    t->MoyenneEcartisColonne = PanneauEcartisOuvert ? MoyenneSimple(x.Acc) : NoteSansResultat;
    ModifierEnregistrement(t);
  }
}

// Needs the student and his row to be current. It appends one entry per column to the row's
// accumulators, so a second call without emptying them would put the new entries after the old
// ones, where the column numbers do not reach.
void MoyennesColonnesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  Brute = Nette = Ecartis = NoteSansResultat;
  if (!Pret() || NumeroEnregistrement(ContexteResultats->Lignes) == 0) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t s = c.Lignes->Colonnes;
  if (s >= c.Moyennes.size()) return;
  AccumulateurLocal b, n, e;
  for (const TypeLigneServiceResultat& l : ColonnesServices()) {
    const bool principale = l.LignePrincipale != 0;
    ValeurNote vb = NoteSansResultat, vn = NoteSansResultat, ve = NoteSansResultat;
    // Only main rows count in the general averages below. The others fill their column, with
    // coefficient one, and go no further.
    MoyennesEleveService(l.Service, Professeur, principale, principale, vb, vn, ve);
    const int16_t coefficient = principale ? l.CoefficientGeneral : static_cast<int16_t>(CoefficientUn);
    // A note is added for every column, even without a result, because a column is found again by
    // its position alone.
    AjouterNoteAccumulateur(vn, coefficient, false, c.Moyennes[s]);
    if (PanneauEcartisOuvert) {
      AjouterNoteAccumulateur(ve, coefficient, false, c.MoyennesEcartis[s]);
      // A full calculation gives each column a choice of 0. When only the options are
      // recalculated, the earlier choices are still there and adding more would lengthen the list.
      if (!RecalculOptionsEcartis) c.Choix[s].push_back(0);
    }
    if (principale) {
      const bool facultatif = l.Facultatif != 0;
      AjouterNoteAccumulateur(vb, CoefficientUn, facultatif, b.Acc);
      AjouterNoteAccumulateur(vn, coefficient, facultatif, n.Acc);
      AjouterNoteAccumulateur(ve, coefficient, facultatif, e.Acc);
    }
  }
  Brute = MoyenneSimple(b.Acc);
  Nette = MoyennePonderee(n.Acc);
  // The general Ecartis average depends on the display option, while the column entries above
  // depend on the panel being open.
  Ecartis = AffichageEcartis != 0 ? MoyennePonderee(e.Acc) : NoteSansResultat;
}

// Needs the class or group and its row to be current. It fills the row's entries by equivalence,
// then works out the general averages from the students, not from those entries.
void MoyennesColonnesClasse(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  Brute = Nette = Ecartis = NoteSansResultat;
  if (!Pret() || NumeroEnregistrement(ContexteResultats->Lignes) == 0) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t s = c.Lignes->Colonnes;
  if (s >= c.Moyennes.size()) return;
  const std::vector<TypeLigneServiceResultat> colonnes = ColonnesServices();
  // This set limits the general averages to the subjects that have a column, so hiding one changes
  // them at the next calculation.
  std::set<uint32_t> equivalences;
  for (const TypeLigneServiceResultat& l : colonnes) {
    const uint32_t equivalence = l.Equivalence;  // the row is packed
    equivalences.insert(equivalence);
  }
  // A group row averages its own students; a class row its students of today.
  const std::vector<uint32_t> eleves = ElevesDuRegroupement(c.Genre);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  for (const TypeLigneServiceResultat& l : colonnes) {
    ValeurNote vb = NoteSansResultat, vn = NoteSansResultat, ve = NoteSansResultat;
    // For a group the average is built here from its own students, each with the same weight. For
    // a class a single call gives it.
    if (c.Genre == 4) {
      AccumulateurLocal n, x;
      for (uint32_t e : eleves) {
        AllerAEnregistrement(TableEleves, e);
        ValeurNote b1 = NoteSansResultat, n1 = NoteSansResultat, e1 = NoteSansResultat;
        MoyennesEleveMatiere(l.Equivalence, 0, b1, n1, e1);
        AjouterNoteAccumulateur(n1, CoefficientUn, false, n.Acc);
        AjouterNoteAccumulateur(e1, CoefficientUn, false, x.Acc);
      }
      vn = MoyenneSimple(n.Acc);
      ve = MoyenneSimple(x.Acc);
    } else {
      MoyennesClasseMatiere(l.Equivalence, 0, vb, vn, ve);
    }
    AjouterNoteAccumulateur(vn, CoefficientUn, false, c.Moyennes[s]);
    if (PanneauEcartisOuvert) {
      AjouterNoteAccumulateur(ve, CoefficientUn, false, c.MoyennesEcartis[s]);
      if (!RecalculOptionsEcartis) c.Choix[s].push_back(0);
    }
  }
  AccumulateurLocal b, n, e;
  // Each student's general averages are computed first and then averaged, so a student with few
  // subjects weighs as much as one with many.
  for (uint32_t eleve : eleves) {
    AllerAEnregistrement(TableEleves, eleve);
    ValeurNote vb = NoteSansResultat, vn = NoteSansResultat, ve = NoteSansResultat;
    MoyennesGeneralesEleveVisibles(equivalences, vb, vn, ve);
    AjouterNoteAccumulateur(vb, CoefficientUn, false, b.Acc);
    AjouterNoteAccumulateur(vn, CoefficientUn, false, n.Acc);
    AjouterNoteAccumulateur(ve, CoefficientUn, false, e.Acc);
  }
  Brute = MoyenneSimple(b.Acc);
  Nette = MoyenneSimple(n.Acc);
  Ecartis = MoyenneSimple(e.Acc);
}

ValeurNote MoyenneSimuleeLigne() {
  if (!Pret() || NumeroEnregistrement(ContexteResultats->Lignes) == 0) return NoteSansResultat;
  ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t s = c.Lignes->Colonnes;
  if (s >= c.Moyennes.size()) return NoteSansResultat;
  const std::vector<TypeLigneServiceResultat> colonnes = ColonnesServices();
  const AccumulateurNotes& m = c.Moyennes[s];
  const AccumulateurNotes& x = c.MoyennesEcartis[s];
  const std::vector<uint32_t>& choix = c.Choix[s];
  AccumulateurLocal a;
  bool choisi = false;
  for (uint32_t i = 0; i < m.Longueur; ++i) {
    // The choices and the Ecartis notes may be shorter than the list of averages; a column beyond
    // either end keeps its ordinary note.
    const bool ecartis = i < choix.size() && choix[i] == 1 && i < x.Longueur;
    choisi = choisi || ecartis;
    const bool facultatif = i < colonnes.size() && colonnes[i].Facultatif != 0;
    const uint16_t note = ecartis ? x.Notes[i] : m.Notes[i];
    const int16_t poids = ecartis ? x.Coefficients[i] : m.Coefficients[i];
    // A real note stored with weight 0 is given coefficient one, otherwise it would have no effect
    // on the weighted mean.
    AjouterNoteAccumulateur(static_cast<ValeurNote>(note), EstNote(static_cast<ValeurNote>(note)) && poids == 0 ? int16_t(CoefficientUn) : poids,
                            facultatif, a.Acc);
  }
  return choisi ? MoyennePonderee(a.Acc) : NoteSansResultat;
}

// Only the row at Position is simulated again; the overall figure is then rebuilt from the
// averages stored on all the rows. Position refers to the displayed order, and that row is current
// again at the end.
void RecalculerLigneResultatsClasse(uint32_t Position) {
  if (!AllerLigneResultats(Position)) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  c.Lignes->MoyenneSimulee = MoyenneSimuleeLigne();
  ModifierEnregistrement(c.Lignes);
  AccumulateurLocal a;
  bool simulee = false;
  const uint32_t courant = NumeroEnregistrement(c.Lignes);
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    const ValeurNote s = c.Lignes->MoyenneSimulee, g = c.Lignes->MoyenneGenerale;  // the row is packed
    simulee = simulee || EstNote(s);
    AjouterNoteAccumulateur(EstNote(s) ? s : g, CoefficientUn, false, a.Acc);
  }
  c.MoyenneSimuleeGenerale = simulee ? MoyenneSimple(a.Acc) : NoteSansResultat;
  AllerAEnregistrement(c.Lignes, courant);
}

// Switches one cell between its ordinary and its Ecartis note, and returns false without changing
// anything if the panel is closed or the cell has no Ecartis note.
bool BasculerChoixEcartis(uint32_t Position, uint32_t Colonne) {
  if (!PanneauEcartisOuvert || !AllerLigneResultats(Position) || Colonne == 0) return false;
  ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t s = c.Lignes->Colonnes;
  if (s >= c.Choix.size() || !EstNote(Entree(c.MoyennesEcartis[s], Colonne))) return false;
  std::vector<uint32_t>& choix = c.Choix[s];
  // The list may be shorter than the column number. With one choice stored, switching column 3
  // extends it to three entries and sets the last to 1.
  if (choix.size() < Colonne) choix.resize(Colonne, 0);
  choix[Colonne - 1] = choix[Colonne - 1] == 1 ? 0 : 1;
  RecalculerLigneResultatsClasse(Position);
  return true;
}

void TrierResultatsClasse() {
  if (!Pret()) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  // The rows are taken through index 1, which does not contain CleTri, as the loop rewrites that
  // key.
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    TypeLigneResultatClasse l = *c.Lignes;
    int32_t cle = 0;
    // ColonneTri selects the key: 0 or less for the usual order of students, classes or groups, 1
    // for the general average, and k from 2 on for column k - 1.
    if (c.ColonneTri <= 0) {
      if (c.LignesEleves != 0) {
        AllerAEnregistrement(TableEleves, l.Enregistrement);
        cle = StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableEleves, 4)) : 0;
      } else {
        cle = static_cast<int32_t>(PositionNom(c.Genre == 4 ? static_cast<void*>(TableGroupes) : static_cast<void*>(TableClasses),
                                               l.Enregistrement));
      }
    } else if (c.ColonneTri == 1) {
      // Subtracting turns the order round, so a higher average has a smaller key: 15.00 is 3840
      // and gives 61695, while 10.00 is 2560 and gives 62975.
      cle = 65535 - static_cast<int32_t>(static_cast<uint16_t>(l.MoyenneGenerale));
    } else {
      const ValeurNote v = l.Colonnes < c.Moyennes.size() ? Entree(c.Moyennes[l.Colonnes], static_cast<uint32_t>(c.ColonneTri - 1))
                                                          : NoteSansResultat;
      // Other notes reach 65534 at most, which leaves 65535 to NoteNonConcernee alone, the largest
      // key of all.
      cle = v == NoteNonConcernee ? 65535 : 65534 - static_cast<int32_t>(static_cast<uint16_t>(v));
    }
    l.CleTri = cle;
    AllerAEnregistrement(c.Lignes, r);
    *c.Lignes = l;
    ModifierEnregistrement(c.Lignes);
  }
}

// Positions count from 1 in index 2, so the row a position leads to changes after each sort.
bool AllerLigneResultats(uint32_t Position) {
  if (!Pret() || Position == 0) return false;
  AllerAPosition(ContexteResultats->Lignes, 2, Position);
  return StatutTable > 0;
}

// The kind is 0 for a student row and the context's kind for a class or group row, so that record
// numbers from different tables are not confused. Without a current row both values are 0.
std::pair<uint8_t, uint32_t> CleLigneResultats() {
  if (!Pret() || NumeroEnregistrement(ContexteResultats->Lignes) == 0) return {0, 0};
  const ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t enregistrement = c.Lignes->Enregistrement;  // the row is packed
  return {c.LignesEleves != 0 ? uint8_t{0} : c.Genre, enregistrement};
}

uint32_t NombreLignesResultats() { return Pret() ? NombreEnregistrements(ContexteResultats->Lignes) : 0; }

uint32_t NombreColonnesResultats() { return ContexteResultats != nullptr ? static_cast<uint32_t>(ColonnesServices().size()) : 0; }

// Colonne can be used directly as a position in index 1 because the shown rows come first there.
// The check against the number of columns keeps hidden rows out of reach while the panel is
// closed.
bool AllerColonneResultats(uint32_t Colonne) {
  if (ContexteResultats == nullptr || ContexteResultats->Services.Lignes == nullptr || Colonne == 0 ||
      Colonne > NombreColonnesResultats())
    return false;
  AllerAPosition(ContexteResultats->Services.Lignes, 1, Colonne);
  return StatutTable > 0;
}

QString TexteMoyenneGeneraleResultats() {
  QString t;
  if (ContexteResultats != nullptr) NoteEnTexte(ContexteResultats->MoyenneGenerale, false, t);
  return t;
}

QString TexteMoyenneSimuleeResultats() {
  QString t;
  if (ContexteResultats != nullptr) NoteEnTexte(ContexteResultats->MoyenneSimuleeGenerale, false, t);
  return t;
}

QString TexteMoyenneEcartisResultats() {
  QString t;
  if (ContexteResultats != nullptr) NoteEnTexte(ContexteResultats->MoyenneEcartisGenerale, false, t);
  return t;
}

// Gives the note the current row displays in a column, which is the Ecartis one if it was chosen.
// With the panel closed the choices are ignored but not erased.
ValeurNote MoyenneColonneResultats(uint32_t Colonne) {
  if (!Pret() || NumeroEnregistrement(ContexteResultats->Lignes) == 0) return NoteSansResultat;
  ContexteResultatsClasse& c = *ContexteResultats;
  const uint32_t s = c.Lignes->Colonnes;
  if (s >= c.Moyennes.size() || Colonne == 0) return NoteSansResultat;
  const bool choisi = PanneauEcartisOuvert && Colonne <= c.Choix[s].size() && c.Choix[s][Colonne - 1] == 1;
  return Entree(choisi ? c.MoyennesEcartis[s] : c.Moyennes[s], Colonne);
}

QString TexteMoyenneColonneResultats(uint32_t Colonne) {
  const ValeurNote v = MoyenneColonneResultats(Colonne);
  QString t;
  NoteEnTexte(v, false, t);
  const std::vector<TypeLigneServiceResultat> colonnes = ContexteResultats != nullptr ? ColonnesServices()
                                                                                      : std::vector<TypeLigneServiceResultat>{};
  const bool facultatif = Colonne >= 1 && Colonne <= colonnes.size() && colonnes[Colonne - 1].Facultatif != 0;
  // An optional average below ten is put in brackets: 8.50 gets them and 10.00 does not. Special
  // codes, read as unsigned, lie far above ten and stay without.
  if (facultatif && !t.isEmpty() && static_cast<uint16_t>(v) < NoteDix) t = QLatin1Char('(') + t + QLatin1Char(')');
  return t;
}

namespace {

// Moves entries of every row: the averages, the Ecartis averages and the choices stay aligned.
template <typename F>
void PourChaqueLigne(F Operation) {
  if (!Pret()) return;
  ContexteResultatsClasse& c = *ContexteResultats;
  // Goes through the storage slots directly, so it reaches every row whatever the sort order and
  // leaves the current row where it is.
  for (std::size_t s = 0; s < c.Moyennes.size(); ++s) Operation(c.Moyennes[s], c.MoyennesEcartis[s], c.Choix[s]);
}

template <typename T>
void Tourner(std::vector<T>& v, uint32_t Longueur, uint32_t Debut, uint32_t Milieu, uint32_t Fin) {
  // The element at Milieu comes to Debut and what stood before it moves behind: A B C D with 0, 1
  // and 4 becomes B C D A. A range that is empty or reaches past the entries changes nothing,
  // which covers Ecartis lists left empty while the panel is closed.
  if (Fin > Longueur || Fin > v.size() || Debut >= Milieu || Milieu >= Fin) return;
  std::rotate(v.begin() + Debut, v.begin() + Milieu, v.begin() + Fin);
}

// Notes, coefficients and optional flags are parallel arrays, so they turn together and each note
// keeps its weight.
void TournerAccumulateur(AccumulateurNotes& a, uint32_t Debut, uint32_t Milieu, uint32_t Fin) {
  Tourner(a.Notes, a.Longueur, Debut, Milieu, Fin);
  Tourner(a.Coefficients, a.Longueur, Debut, Milieu, Fin);
  Tourner(a.Optionnelles, a.Longueur, Debut, Milieu, Fin);
}

void TournerChoix(std::vector<uint32_t>& v, uint32_t Debut, uint32_t Milieu, uint32_t Fin) {
  Tourner(v, static_cast<uint32_t>(v.size()), Debut, Milieu, Fin);
}

// Root subject of each column (one column per group by equivalence).
std::vector<uint32_t> RacinesColonnes() {
  std::vector<uint32_t> v;
  if (ContexteResultats == nullptr) return v;
  const bool parEquivalence = ContexteResultats->Services.ParEquivalence != 0;
  uint32_t i = 0;
  for (const TypeLigneServiceResultat& l : ColonnesServices()) {
    const uint32_t racine = l.MatiereRacine;  // the row is packed
    // By equivalence each column gets a number of its own and thus forms a group alone. Otherwise
    // neighbouring columns with the same root subject form one group.
    v.push_back(parEquivalence ? ++i : racine);
  }
  return v;
}

}  // namespace

// Column 2 of a b c d gives a c d b, and the last column stays in place. Only the rows' entries
// move here: the service rows have to be reordered to match, or the columns would show one
// another's averages.
void DeplacerColonneEnFin(uint32_t n) {
  PourChaqueLigne([n](AccumulateurNotes& m, AccumulateurNotes& x, std::vector<uint32_t>& choix) {
    if (n == 0) return;
    TournerAccumulateur(m, n - 1, n, m.Longueur);
    TournerAccumulateur(x, n - 1, n, x.Longueur);
    TournerChoix(choix, n - 1, n, static_cast<uint32_t>(choix.size()));
  });
}

// Groups and positions count from 1. With roots 5 5 8 8 8, group 2 starts at column 3. Group 0, or
// one past the last, gives 0.
uint32_t PositionGroupeColonnes(uint32_t Groupe) {
  const std::vector<uint32_t> r = RacinesColonnes();
  uint32_t groupe = 0;
  for (uint32_t i = 0; i < r.size(); ++i) {
    if (i == 0 || r[i] != r[i - 1]) ++groupe;
    if (groupe == Groupe) return i + 1;
  }
  return 0;
}

// Counts the neighbours that share the root of the group's first column: with roots 5 5 8 8 8,
// group 2 has 3 columns.
uint32_t NombreSousColonnes(uint32_t Groupe) {
  const std::vector<uint32_t> r = RacinesColonnes();
  const uint32_t p = PositionGroupeColonnes(Groupe);
  if (p == 0) return 0;
  uint32_t n = 1;
  while (p - 1 + n < r.size() && r[p - 1 + n] == r[p - 1]) ++n;
  return n;
}

// Exchanges group n with the next one even if their sizes differ. With roots 5 5 8 8 8 and n = 1,
// the starts are 1 and 3 and the end is 3 - 1 + 3 = 5, which gives 8 8 8 5 5. The positions are
// read from the service rows, so these must still be in the old order at the time of the call.
void PermuterGroupesColonnes(uint32_t n) {
  const uint32_t a = PositionGroupeColonnes(n), b = PositionGroupeColonnes(n + 1);
  if (a == 0 || b == 0) return;
  const uint32_t fin = b - 1 + NombreSousColonnes(n + 1);
  PourChaqueLigne([a, b, fin](AccumulateurNotes& m, AccumulateurNotes& x, std::vector<uint32_t>& choix) {
    TournerAccumulateur(m, a - 1, b - 1, fin);
    TournerAccumulateur(x, a - 1, b - 1, fin);
    TournerChoix(choix, a - 1, b - 1, fin);
  });
}

// Takes every service row, hidden ones included, unlike ColonnesServices. An equivalence is
// repeated as often as it has rows.
std::vector<uint32_t> EquivalencesColonnesResultats() {
  std::vector<uint32_t> v;
  if (ContexteResultats == nullptr || ContexteResultats->Services.Lignes == nullptr) return v;
  TypeLigneServiceResultat* t = ContexteResultats->Services.Lignes;
  const uint32_t courant = NumeroEnregistrement(t);
  for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1)) {
    const uint32_t e = t->Equivalence;  // the row is packed
    v.push_back(e);
  }
  if (courant != 0) AllerAEnregistrement(t, courant);
  return v;
}

// Applies one visibility and one order to all the rows of an equivalence; 0 is refused. The
// averages stored per row are not rearranged, so they have to be calculated again before being
// read by column.
void FixerColonnesEquivalence(uint32_t Equivalence, uint8_t Affichee, int32_t Ordre) {
  if (ContexteResultats == nullptr || ContexteResultats->Services.Lignes == nullptr || Equivalence == 0) return;
  TypeLigneServiceResultat* t = ContexteResultats->Services.Lignes;
  // The rows are gathered first: the change moves them in the index.
  std::vector<uint32_t> lignes;
  for (PremierEnregistrement(t, 0); StatutTable > 0; EnregistrementSuivant(t, 0))
    if (t->Equivalence == Equivalence) lignes.push_back(NumeroEnregistrement(t));
  for (uint32_t r : lignes) {
    AllerAEnregistrement(t, r);
    if (StatutTable != StatutTrouve) continue;
    t->Affichee = Affichee;
    t->OrdreEquivalence = Ordre;
    ModifierEnregistrement(t);
  }
}
