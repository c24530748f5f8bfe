/*
 * Loads and writes the periods of a base, adds new ones under a running identifier and supplies a
 * default set. The name serves as second key: a record refused at load is looked up by name, and
 * only its closed flag is merged into the period already there. The functions work on the record
 * buffer behind TablePeriodes and learn the outcome from the shared StatutTable, to be tested
 * before another table call changes it.
 */
#include "KalPeriode.h"

#include "KalEntite.h"

#include "Traduc.h"

#include <cstddef>
#include <cstring>

TypePeriode* TablePeriodes = nullptr;
TPile PilePeriodes;
int32_t& CompteurPeriodes = DerniersIdentifiants.Valeurs[26];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypePeriode, Nom), 20},
};

}  // namespace

void ViderPeriode(TypePeriode& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypePeriode));
}

void DetruireTablePeriodes() { DetruireTableEntite(TablePeriodes); }

void CreerTablePeriodes() {
  CreerTableEntite(TablePeriodes, 2);
  DefinirIndex(TablePeriodes, 2, 1, true);
  // The key is given as an address inside the record buffer, so the table must exist before this
  // call. LireTablePeriodes fills that same field before it seeks on index 2.
  DefinirCle(TablePeriodes, 2, 1, &TablePeriodes->Nom, sizeof(TablePeriodes->Nom), ComparaisonString);
}

void EmpilerPositionPeriodes() { EmpilerPositionEntite(TablePeriodes, PilePeriodes); }

void DepilerPositionPeriodes() { DepilerPositionEntite(TablePeriodes, PilePeriodes); }

uint32_t NombrePeriodes() { return NombreEntite(TablePeriodes); }

int64_t TaillePeriodes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypePeriode)); }

void LireTablePeriodes(TFluxLecture& Flux, int32_t n) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypePeriode));
  for (int32_t i = 0; i < n; ++i) {
    TypePeriode r;
    Flux.Lire(&r, sizeof r);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    if (ModeCopieProfesseur) {
      // The identifier is mapped to itself and nothing is inserted, so references to periods keep
      // their numbers in this mode.
      AjouterCorrespondance(SectionPeriodes, r.Identifiant, r.Identifiant);
      continue;
    }
    InsererEnregistrement(TablePeriodes, r);
    if (StatutTable >= 0) continue;
    // A period already there (a default row) takes the closed flag of the one read; the load goes on.
    std::memcpy(&TablePeriodes->Nom, &r.Nom, sizeof r.Nom);
    // A record whose name is not found either is left out, and the loop goes on.
    ChercherCle(TablePeriodes, 2);
    if (StatutTable == StatutTrouve) {
      TablePeriodes->Cloturee = r.Cloturee;
      ModifierEnregistrement(TablePeriodes);
    }
  }
}

void EcrireTablePeriodes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TablePeriodes, PilePeriodes, [](TFluxEcriture& F, TypePeriode& r) {
    F.Ecrire(&r, sizeof r);
  });
}

int32_t PeriodeChoisieParType[5] = {0, 2, 2, 1, 0};
TypeDate DebutPeriodeAffichee = 0;
TypeDate FinPeriodeAffichee = 0;

bool AjouterPeriode() {
  if (TablePeriodes == nullptr) return false;
  // With the counter at 9 the record gets 10; a refused insertion puts the counter back to 9, so
  // no number is lost.
  TablePeriodes->Identifiant = static_cast<uint32_t>(++CompteurPeriodes);
  AjouterEnregistrement(TablePeriodes);
  if (StatutTable != StatutTrouve) {
    --CompteurPeriodes;
    return false;
  }
  MarquerBaseModifiee();
  return true;
}

void AjouterPeriodesParDefaut() {
  if (TablePeriodes == nullptr) return;
  struct Defaut {
    const char* Cle;
    const char* Nom;
    uint8_t Type, Rang, Libre;
  };
  static const Defaut defauts[] = {
      {"KalPeriodeTrimestre1", "Trimestre1", 1, 0, 0},   {"KalPeriodeTrimestre2", "Trimestre2", 1, 1, 0},
      {"KalPeriodeTrimestre3", "Trimestre3", 1, 2, 0},   {"KalPeriodeSemestre1", "Semestre1", 2, 0, 0},
      {"KalPeriodeSemestre2", "Semestre2", 2, 1, 0},     {"KalPeriodeAnnuelle", "Annuelle", 3, 0, 0},
      {"KalPeriodeBacBlanc", "Bac blanc", 0, 0, 1},      {"KalPeriodeBrevetBlanc", "Brevet blanc", 0, 0, 1},
      {"KalPeriodeHorsPeriode", "Hors période", 0, 0, 1},
  };
  for (const Defaut& d : defauts) {
    ViderPeriode(*TablePeriodes);
    TablePeriodes->Nom.Affecter(Traduire(d.Cle, QString::fromUtf8(d.Nom)));
    TablePeriodes->TypeNotation = d.Type;
    TablePeriodes->Rang = d.Rang;
    TablePeriodes->Libre = d.Libre;
    // A refusal does not stop the loop, and its number goes to the next default: starting from 0,
    // if the first is refused the second gets 1.
    AjouterPeriode();
  }
}

void CompleterPeriodesAncienneBase() {
  // The counter is put back at the end, so the defaults are numbered from 1 without changing the
  // count the caller had.
  int32_t compteur = CompteurPeriodes;
  CompteurPeriodes = 0;
  AjouterPeriodesParDefaut();
  CompteurPeriodes = compteur;
}
