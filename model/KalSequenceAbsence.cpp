#include "KalSequenceAbsence.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeSequenceAbsence* TableSequencesAbsence = nullptr;
TPile PileSequencesAbsence;

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeSequenceAbsence, Nom), 2},
    {offsetof(TypeSequenceAbsence, TexteDebut), 5},
    {offsetof(TypeSequenceAbsence, TexteFin), 5},
};

}  // namespace

void ViderSequenceAbsence(TypeSequenceAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeSequenceAbsence));
}

void DetruireTableSequencesAbsence() { DetruireTableEntite(TableSequencesAbsence); }

void CreerTableSequencesAbsence() {
  DetruireTableSequencesAbsence();
  // No identifier: index 1 is the name.
  CreerTable(TableSequencesAbsence, 0, 1);
  DefinirIndex(TableSequencesAbsence, 1, 1, true);
  DefinirCle(TableSequencesAbsence, 1, 1, &TableSequencesAbsence->Nom, sizeof(TableSequencesAbsence->Nom),
             ComparaisonString);
}

void EmpilerPositionSequencesAbsence() { EmpilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

void DepilerPositionSequencesAbsence() { DepilerPositionEntite(TableSequencesAbsence, PileSequencesAbsence); }

uint32_t NombreSequencesAbsence() { return NombreEntite(TableSequencesAbsence); }

int64_t TailleSequencesAbsence(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeSequenceAbsence)); }

void LireTableSequencesAbsence(TFluxLecture& Flux, int32_t n) {
  // Bases before 1.0.10.0 hold no time slots, whatever their count.
  if (VersionBaseAnterieureA(1, 0, 10, 0)) return;
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeSequenceAbsence));
  for (int32_t i = 0; i < n; ++i) {
    TypeSequenceAbsence r;
    Flux.Lire(&r, sizeof r);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    if (ModeCopieProfesseur) continue;
    InsererEnregistrement(TableSequencesAbsence, r);
    VerifierLecture();
  }
}

// Always the whole table, in record-number order.
void EcrireTableSequencesAbsence(TFluxEcriture& Flux, const TypeTableauIndices*) {
  if (TableSequencesAbsence == nullptr) return;
  EmpilerPositionSequencesAbsence();
  try {
    PremierEnregistrement(TableSequencesAbsence, 0);
    while (StatutTable > 0) {
      Flux.Ecrire(TableSequencesAbsence, sizeof(TypeSequenceAbsence));
      EnregistrementSuivant(TableSequencesAbsence, 0);
    }
  } catch (...) {
    DepilerPositionSequencesAbsence();
    throw;
  }
  DepilerPositionSequencesAbsence();
}
