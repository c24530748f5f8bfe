/*
 * Keeps the grades, each tied to an assignment and a student, and moves them between the table and
 * the base file. In memory the two links are record numbers; reading converts them from the file's
 * identifiers and writing converts them back. Table calls report through the shared StatutTable,
 * so it has to be tested before another call replaces it. Walks over the table save its current
 * position and restore it at the end.
 */
#include "KalNoteDEleve.h"

#include "KalEleve.h"
#include "KalEntite.h"

#include <vector>

#include <cstddef>
#include <cstring>

TypeNoteDEleve* TableNotesDEleve = nullptr;
TPile PileNotesDEleve;

namespace {

}  // namespace

void ViderNoteDEleve(TypeNoteDEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeNoteDEleve));
}

void DetruireTableNotesDEleve() { DetruireTableEntite(TableNotesDEleve); }

void CreerTableNotesDEleve() {
  DetruireTableNotesDEleve();
  // No identifier: index 1 is the assignment and the student, one grade for each pair.
  CreerTable(TableNotesDEleve, 0, 1);
  DefinirIndex(TableNotesDEleve, 1, 2, true);
  // The assignment is the first key part, so its grades lie side by side in index 1;
  // SupprimerNotesDuDevoir relies on this to stop at the first other assignment.
  DefinirCle(TableNotesDEleve, 1, 1, &TableNotesDEleve->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(TableNotesDEleve, 1, 2, &TableNotesDEleve->Eleve, 4, ComparaisonCardinaux);
}

void SupprimerNotesDuDevoir(uint32_t Devoir, uint32_t Classe) {
  if (TableNotesDEleve == nullptr || Devoir == 0) return;
  std::vector<uint32_t> notes;
  EmpilerPositionNotesDEleve();
  // Clearing leaves the student at 0, so the search aims at the start of the assignment's run.
  // That exact key need not exist, which is why the loop accepts any positive status and compares
  // Devoir itself.
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Devoir = Devoir;
  ChercherCle(TableNotesDEleve, 1);
  while (StatutTable > 0 && TableNotesDEleve->Devoir == Devoir) {
    bool garder = false;
    if (Classe != 0) {
      // With a class given, a grade is kept unless its student is found and belongs to that class;
      // a missing student table therefore deletes nothing.
      garder = true;
      if (TableEleves != nullptr) {
        EmpilerPositionEleves();
        AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
        garder = !(StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == Classe);
        DepilerPositionEleves();
      }
    }
    // Record numbers are collected first and deleted after the walk, so no deletion disturbs the
    // index being followed.
    if (!garder) notes.push_back(NumeroEnregistrement(TableNotesDEleve));
    EnregistrementSuivant(TableNotesDEleve, 1);
  }
  for (uint32_t n : notes) {
    AllerAEnregistrement(TableNotesDEleve, n);
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableNotesDEleve);
  }
  DepilerPositionNotesDEleve();
}

void EmpilerPositionNotesDEleve() { EmpilerPositionEntite(TableNotesDEleve, PileNotesDEleve); }

void DepilerPositionNotesDEleve() { DepilerPositionEntite(TableNotesDEleve, PileNotesDEleve); }

uint32_t NombreNotesDEleve() { return NombreEntite(TableNotesDEleve); }

int64_t TailleNotesDEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeNoteDEleve)); }

// Before 1.0.9.0 a grade is 6 bytes: the grade, then the student's and the assignment's 16-bit identifiers.
void LireTableNotesDEleve(TFluxLecture& Flux, int32_t n) {
  bool ancien = VersionBaseAnterieureA(1, 0, 9, 0);
  // The count is checked against the size on file, which is 6 bytes for an old record and 12 for a
  // current one.
  VerifierNombreEnregistrements(Flux, n, ancien ? 6 : sizeof(TypeNoteDEleve));
  for (int32_t i = 0; i < n; ++i) {
    TypeNoteDEleve r{};
    if (ancien) {
      r.Note = Flux.LireEntierCourt();
      r.Eleve = Flux.LireMot();
      r.Devoir = Flux.LireMot();
    } else {
      Flux.Lire(&r, sizeof r);
    }
    // Both links are converted before either result is tested. Outside teacher-copy mode the
    // results are ignored and the grade is inserted anyway; in that mode both must succeed.
    bool devoir = ChampVersEnregistrement(&r.Devoir, SectionDevoirs);
    bool eleve = ChampVersEnregistrement(&r.Eleve, SectionEleves);
    if (!ModeCopieProfesseur) {
      InsererEnregistrement(TableNotesDEleve, r);
    } else if (devoir && eleve) {
      // The copy's grade takes the place of the school's for the same assignment and student.
      InsererEnregistrement(TableNotesDEleve, r);
      if (StatutTable == StatutDoublon) {
        // The pair is set again as the search key to bring the existing record into the buffer;
        // then only its grade is changed.
        TableNotesDEleve->Devoir = r.Devoir;
        TableNotesDEleve->Eleve = r.Eleve;
        ChercherCle(TableNotesDEleve, 1);
        if (StatutTable == StatutTrouve) {
          TableNotesDEleve->Note = r.Note;
          ModifierEnregistrement(TableNotesDEleve);
          if (StatutTable >= 0) MarquerBaseModifiee();
        }
      } else if (StatutTable == StatutTrouve) {
        MarquerBaseModifiee();
      }
    }
    VerifierLecture();
  }
}

// In index-1 order; a teacher copy's set holds record numbers.
void EcrireTableNotesDEleve(TFluxEcriture& Flux, const TypeTableauIndices* Numeros) {
  if (TableNotesDEleve == nullptr) return;
  auto ecrire = [&Flux]() {
    // Works on a copy, so the conversion to identifiers never touches the table's own record
    // buffer.
    TypeNoteDEleve r = *TableNotesDEleve;
    ChampVersIdentifiant(&r.Devoir, SectionDevoirs);
    ChampVersIdentifiant(&r.Eleve, SectionEleves);
    Flux.Ecrire(&r, sizeof r);
  };
  EmpilerPositionNotesDEleve();
  try {
    if (Numeros != nullptr) {
      // The set is numbered from 1, and a number whose record is not found is skipped.
      for (uint32_t i = 1; i <= Numeros->Nombre; ++i) {
        AllerAEnregistrement(TableNotesDEleve, (*Numeros)[i]);
        if (StatutTable == StatutTrouve) ecrire();
      }
    } else {
      PremierEnregistrement(TableNotesDEleve, 1);
      while (StatutTable > 0) {
        ecrire();
        EnregistrementSuivant(TableNotesDEleve, 1);
      }
    }
  } catch (...) {
    // A failed write must still take its saved position off the stack before the exception goes
    // on.
    DepilerPositionNotesDEleve();
    throw;
  }
  DepilerPositionNotesDEleve();
}
