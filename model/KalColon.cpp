/*
 * Turns column names into sort criterion numbers and builds the temporary tables that order list
 * rows. A list gets its criterion from the name lookup, creates a sort table, then fills the keys
 * of each row with texts cut to the key length. The same table reference serves for creation and
 * destruction, and it must be null or point to a live table.
 */
#include "KalColon.h"

#include "TableInd.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// The position in the array is the criterion number, so "ColMatiereLibelle" gives 2; reordering
// the names would change the numbers.
constexpr std::array<const char*, 4> NomsColonnesMatieres = {"ColMatiereBidon", "ColMatiereCode", "ColMatiereLibelle",
                                                             "ColMatiereEquivalence"};
constexpr std::array<const char*, 5> NomsColonnesGroupes = {"ColGroupeBidon", "ColGroupeNom", "ColGroupeClasse",
                                                            "ColGroupeEffectif", "ColGroupeNotation"};
constexpr std::array<const char*, 8> NomsColonnesClasses = {
    "ColClasseBidon",    "ColClasseNom",           "ColClasseEffectif", "ColClasseNiveau",
    "ColClasseNotation", "ColClasseProfPrincipal", "ColClasseBulletin", "ColClasseDateConseil"};

template <std::size_t N>
uint8_t Numero(const std::array<const char*, N>& Noms, const QString& Nom) {
  const QString coupe = Nom.left(30);
  for (std::size_t i = 0; i < N; ++i)
    if (coupe == QLatin1String(Noms[i])) return static_cast<uint8_t>(i);
  return 0;
}

}  // namespace

uint8_t NumeroColonneMatiere(const QString& Nom) { return Numero(NomsColonnesMatieres, Nom); }
uint8_t NumeroColonneClasse(const QString& Nom) { return Numero(NomsColonnesClasses, Nom); }
uint8_t NumeroColonneGroupe(const QString& Nom) { return Numero(NomsColonnesGroupes, Nom); }

void DetruireTableTri(TypeLigneTri*& Table) {
  if (Table == nullptr) return;
  DetruireTable(Table);
  Table = nullptr;
}

void CreerTableTri(TypeLigneTri*& Table) {
  DetruireTableTri(Table);
  CreerTable(Table, 0, 2);
  // Not unique, so rows with three equal keys can coexist. The key addresses below lie inside the
  // record buffer, hence the table must be created first.
  DefinirIndex(Table, 1, 3, false);
  DefinirCle(Table, 1, 1, &Table->CleTri1, sizeof Table->CleTri1, ComparaisonString);
  DefinirCle(Table, 1, 2, &Table->CleTri2, sizeof Table->CleTri2, ComparaisonString);
  DefinirCle(Table, 1, 3, &Table->CleTri3, sizeof Table->CleTri3, ComparaisonString);
  DefinirIndex(Table, 2, 1, true);
  DefinirCle(Table, 2, 1, &Table->NumeroLigne, sizeof Table->NumeroLigne, ComparaisonCardinaux);
}

// Texts that differ only after their 40th character get the same key.
void CleDeTri(const QString& Texte, ChaineCourte<40>& Cle) { Cle.Affecter(Texte.left(40)); }
