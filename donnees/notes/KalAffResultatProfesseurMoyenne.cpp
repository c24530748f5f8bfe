/*
 * Builds, sorts and serves a grid of averages held in a context that ResultatsProfesseurCourant
 * points at. The calculation first fills the service rows, which become the columns, then adds one
 * row per class or teacher, and only then computes the cells, the row averages, the general
 * average and the column averages. Cells live in vectors beside the row table, and each row keeps
 * the number of its slot. Sorting only rewrites the key of index 2, which the display reads by
 * position. Readers work on the current row, so a row must be selected before its values are asked
 * for.
 */
#include "KalAffResultatProfesseurMoyenne.h"

#include "Interaction.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalMoyenne.h"
#include "KalNiveau.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "TableInd.h"
#include "Traduc.h"

#include <cstring>
#include <set>

TypeResultatsProfesseur* ResultatsProfesseurCourant = nullptr;
TypeResultatsProfesseur ResultatsProfesseurEcran;

// The former context is kept so that guards can nest: the destructor puts it back, which needs
// guards to end in the reverse order of their creation. The context itself is not owned and must
// outlive the guard.
GardeResultatsProfesseur::GardeResultatsProfesseur(TypeResultatsProfesseur* Contexte) : Precedent(ResultatsProfesseurCourant) {
  ResultatsProfesseurCourant = Contexte;
}

GardeResultatsProfesseur::~GardeResultatsProfesseur() { ResultatsProfesseurCourant = Precedent; }

namespace {

bool Pret() { return ResultatsProfesseurCourant != nullptr && ResultatsProfesseurCourant->Lignes != nullptr; }

// Plain mean without final rounding; the callers add each value with CoefficientUn, so all count
// alike.
ValeurNote MoyenneSimple(const AccumulateurNotes& a) {
  return MoyenneAccumulateur(a, false, CoefficientUn, CoefficientUn, ArrondiAucun);
}

// Takes the record numbers before any work is done on the rows, so that callers can move the
// current record or rewrite a row without disturbing the walk. The context and its row table must
// exist.
std::vector<uint32_t> NumerosLignes(uint32_t Index) {
  std::vector<uint32_t> v;
  TypeLigneResultatProfesseur* t = ResultatsProfesseurCourant->Lignes;
  PremierEnregistrement(t, Index);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, Index);
  }
  return v;
}

// The service rows in their index 1 order: the columns.
std::vector<TypeLigneServiceResultat> Colonnes() {
  std::vector<TypeLigneServiceResultat> v;
  TypeLigneServiceResultat* t = ResultatsProfesseurCourant->Services.Lignes;
  if (t == nullptr) return v;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    v.push_back(*t);
    EnregistrementSuivant(t, 1);
  }
  return v;
}

// Index 1 (name, then record) is the stable order used by the calculations. Index 2 puts CleTri
// first and falls back on name and record, so rows with equal keys still have a fixed order.
void CreerTableLignes() {
  TypeLigneResultatProfesseur*& t = ResultatsProfesseurCourant->Lignes;
  CreerTable(t, 0, 2);
  // Rows are kept by record: namesakes keep a row each.
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 1, 2, &t->Enregistrement, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 3, false);
  DefinirCle(t, 2, 1, &t->CleTri, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 3, &t->Enregistrement, 4, ComparaisonCardinaux);
}

// The slot number is the size of Valeurs before the new empty vector is appended: the third row
// gets slot 2. Both steps must stay together, or rows would point at another row's cells.
void AjouterLigne(const QString& Nom, uint32_t Enregistrement) {
  TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  TypeLigneResultatProfesseur& l = *c.Lignes;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.Nom.Affecter(Nom);
  l.Enregistrement = Enregistrement;
  l.Moyenne = NoteSansResultat;
  l.Valeurs = static_cast<uint32_t>(c.Valeurs.size());
  c.Valeurs.emplace_back();
  AjouterEnregistrement(c.Lignes);
}

// Returns false so that the walk over the services goes on. The set keeps a class once even when
// the teacher has several services in it; services without a class are left out.
bool NoterClasseDuService(void* Donnees) {
  if (TableServices->Classe != 0) static_cast<std::set<uint32_t>*>(Donnees)->insert(TableServices->Classe);
  return false;
}

// Fills the cells row by row, then averages them by column. All rows must have been added before:
// the loop holds a reference into Valeurs, which an added slot could invalidate.
void CalculerValeurs() {
  TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  const std::vector<TypeLigneServiceResultat> colonnes = Colonnes();
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  AccumulateurLocal generale;
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    TypeLigneResultatProfesseur l = *c.Lignes;
    std::vector<ValeurNote>& valeurs = c.Valeurs[l.Valeurs];
    valeurs.clear();
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
    // With one teacher the row is a class, made current for the average calls, and its average is
    // computed by MoyennesGeneralesClasse rather than from the cells. A class no longer found
    // keeps no cells and stays at NoteSansResultat.
    if (c.UnProfesseur != 0) {
      AllerAEnregistrement(TableClasses, l.Enregistrement);
      if (StatutTable == StatutTrouve) {
        for (const TypeLigneServiceResultat& s : colonnes) {
          MoyennesClasseMatiere(s.Equivalence, c.Professeur, b, n, e);
          valeurs.push_back(n);
        }
        MoyennesGeneralesClasse(c.Professeur, b, n, e);
        l.Moyenne = n;
      }
    } else {
      AccumulateurLocal ligne;
      for (const TypeLigneServiceResultat& s : colonnes) {
        // A column whose level cannot be reached keeps NoteNonConcernee, yet still pushes a cell:
        // cell k must always belong to column k.
        n = NoteNonConcernee;
        if (AllerPositionNom(TableNiveaux, s.PositionNiveau)) MoyennesNiveauMatiere(s.Equivalence, l.Enregistrement, b, n, e);
        valeurs.push_back(n);
        AjouterNoteAccumulateur(n, CoefficientUn, false, ligne.Acc);
      }
      l.Moyenne = MoyenneSimple(ligne.Acc);
    }
    // The row is made current again before it is written; the changes wait in the copy l, since
    // fetching the record reloads the table's buffer.
    AllerAEnregistrement(c.Lignes, r);
    *c.Lignes = l;
    ModifierEnregistrement(c.Lignes);
    // The general average is the mean of the row averages, each with the same weight whatever the
    // number of cells behind it.
    AjouterNoteAccumulateur(l.Moyenne, CoefficientUn, false, generale.Acc);
  }
  c.MoyenneGenerale = MoyenneSimple(generale.Acc);
  TypeLigneServiceResultat* t = c.Services.Lignes;
  if (t == nullptr) return;
  const std::vector<uint32_t> lignes = NumerosLignes(1);
  uint32_t i = 0;
  std::vector<uint32_t> numeros;
  // Same index 1 walk as in Colonnes, so i, raised once per service row, is also the cell's place
  // in each row. The numbers are gathered first because the rows are modified in the loop below.
  for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1)) numeros.push_back(NumeroEnregistrement(t));
  for (uint32_t numero : numeros) {
    AccumulateurLocal colonne;
    for (uint32_t r : lignes) {
      AllerAEnregistrement(c.Lignes, r);
      const std::vector<ValeurNote>& v = c.Valeurs[c.Lignes->Valeurs];
      // A row left without cells counts as NoteSansResultat instead of being read out of bounds.
      AjouterNoteAccumulateur(i < v.size() ? v[i] : NoteSansResultat, CoefficientUn, false, colonne.Acc);
    }
    AllerAEnregistrement(t, numero);
    t->MoyenneColonne = MoyenneSimple(colonne.Acc);
    ModifierEnregistrement(t);
    ++i;
  }
}

}  // namespace

// Brings the context back to no rows, cells or service rows. ColonneTri is left alone, so the
// chosen sort column survives a new calculation.
void ViderResultatsProfesseur() {
  if (ResultatsProfesseurCourant == nullptr) return;
  TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  c.Valeurs.clear();
  if (c.Lignes != nullptr) DetruireTable(c.Lignes);
  c.Lignes = nullptr;
  {
    GardeLignesServices garde(&c.Services);
    ViderLignesServices();
  }
  c.MoyenneGenerale = 0;
}

// An empty selection leaves no row table, so the readers then find no rows. New rows have a CleTri
// of 0 and therefore come in name order until TrierResultatsProfesseur is called.
void CalculerResultatsProfesseur(const TypeTableauIndices& Identifiants) {
  if (ResultatsProfesseurCourant == nullptr) return;
  TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  ViderResultatsProfesseur();
  if (Identifiants.Nombre == 0) {
    c.UnProfesseur = 1;
    c.Professeur = 0;
    return;
  }
  std::vector<uint32_t> ids;
  for (uint32_t i = 1; i <= Identifiants.Nombre; ++i) ids.push_back(Identifiants[i]);
  // The grouping must be set before CalculerLignesServices builds the columns. Levels split the
  // columns only when several teachers are selected.
  c.Services.ParEquivalence = 1;
  c.Services.ParNiveau = ids.size() > 1 ? 1 : 0;
  CreerTableLignes();
  {
    GardeLignesServices garde(&c.Services);
    CalculerLignesServices(2, Identifiants);
  }
  if (TableProfesseurs == nullptr) return;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  if (ids.size() == 1) {
    c.UnProfesseur = 1;
    c.Professeur = ids[0];
    std::set<uint32_t> classes;
    AllerAEnregistrement(TableProfesseurs, ids[0]);
    if (StatutTable == StatutTrouve && TableServices != nullptr) ParcourirServicesDuProfesseur(NoterClasseDuService, &classes);
    for (uint32_t k : classes) {
      if (TableClasses == nullptr) break;
      AllerAEnregistrement(TableClasses, k);
      if (StatutTable == StatutTrouve) AjouterLigne(TableClasses->Nom.EnQString(), k);
    }
  } else {
    c.UnProfesseur = 0;
    c.Professeur = 0;
    for (uint32_t p : ids) {
      AllerAEnregistrement(TableProfesseurs, p);
      if (StatutTable != StatutTrouve) continue;
      QString libelle;
      LibelleProfesseur(false, true, libelle);
      AjouterLigne(libelle.trimmed(), p);
    }
  }
  Patienter(Traduire("KalAffResultatProfesseurMoyenneTraitement", QStringLiteral("Traitement en cours ...")),
            [] { CalculerValeurs(); });
}

// Gives each row an ascending key, then returns to the row that was current. It must be run again
// after ColonneTri changes or the values are recalculated.
void TrierResultatsProfesseur() {
  if (!Pret()) return;
  TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const uint32_t courant = NumeroEnregistrement(c.Lignes);
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    TypeLigneResultatProfesseur l = *c.Lignes;
    uint32_t cle = 0;
    if (c.ColonneTri <= 0) {
      cle = PositionNom(c.UnProfesseur != 0 ? static_cast<void*>(TableClasses) : static_cast<void*>(TableProfesseurs),
                        l.Enregistrement);
    } else if (c.ColonneTri == 1) {
      // Subtracting turns the ascending index into a descending one: a raw average of 3000 gives
      // 62535 and one of 2500 gives 63035, so 3000 comes first.
      cle = 65535u - static_cast<uint16_t>(l.Moyenne);
    } else {
      const std::vector<ValeurNote>& v = c.Valeurs[l.Valeurs];
      const std::size_t i = static_cast<std::size_t>(c.ColonneTri - 2);
      const ValeurNote x = i < v.size() ? v[i] : NoteSansResultat;
      // Starting from 65534 keeps 65535 for the cells not concerned, which end the list: even a
      // raw 0 gives 65534 and stays ahead of them. ColonneTri 2 reads cell 0.
      cle = x == NoteNonConcernee ? 65535u : 65534u - static_cast<uint16_t>(x);
    }
    l.CleTri = cle;
    AllerAEnregistrement(c.Lignes, r);
    *c.Lignes = l;
    ModifierEnregistrement(c.Lignes);
  }
  if (courant != 0) AllerAEnregistrement(c.Lignes, courant);
}

uint32_t NombreLignesResultatsProfesseur() { return Pret() ? NombreEnregistrements(ResultatsProfesseurCourant->Lignes) : 0; }

// Positions start at 1 and follow index 2, so the same position can give another row after a sort.
bool AllerLigneResultatsProfesseur(uint32_t Position) {
  if (!Pret() || Position == 0) return false;
  AllerAPosition(ResultatsProfesseurCourant->Lignes, 2, Position);
  return StatutTable > 0;
}

// Needs a current row, as left by AllerLigneResultatsProfesseur. Column 1 reads cell 0; a column
// past the row's cells gives NoteSansResultat, which also covers rows whose class was not found.
ValeurNote ValeurResultatProfesseur(uint32_t Colonne) {
  if (!Pret() || NumeroEnregistrement(ResultatsProfesseurCourant->Lignes) == 0 || Colonne == 0) return NoteSansResultat;
  const TypeResultatsProfesseur& c = *ResultatsProfesseurCourant;
  const uint32_t s = c.Lignes->Valeurs;
  if (s >= c.Valeurs.size() || Colonne > c.Valeurs[s].size()) return NoteSansResultat;
  return c.Valeurs[s][Colonne - 1];
}

uint32_t NombreColonnesResultatsProfesseur() {
  return ResultatsProfesseurCourant != nullptr ? NombreEnregistrements(ResultatsProfesseurCourant->Services.Lignes) : 0;
}

// Reads index 1 of the service rows, the order in which the cells were stored, so column i here
// matches column i of ValeurResultatProfesseur.
bool AllerColonneResultatsProfesseur(uint32_t Colonne) {
  if (ResultatsProfesseurCourant == nullptr || ResultatsProfesseurCourant->Services.Lignes == nullptr || Colonne == 0 ||
      Colonne > NombreColonnesResultatsProfesseur())
    return false;
  AllerAPosition(ResultatsProfesseurCourant->Services.Lignes, 1, Colonne);
  return StatutTable > 0;
}
