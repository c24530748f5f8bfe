/*
 * Keeps the table of student absences in memory and moves it between the base file and that table.
 * Reading goes through LireAbsence, which turns the older day-and-slot layout into start and end
 * moments, then resolves the student reference. Writing does the reverse for that reference and
 * emits the current layout.
 */
#include "KalAbsence.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeAbsence* TableAbsences = nullptr;
TPile PileAbsences;
int32_t& CompteurAbsences = DerniersIdentifiants.Valeurs[41];

namespace {

// Motif stays off this list, so reference resolution leaves it as it is.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeAbsence, Eleve), SectionEleves},
};

// Hours of the slots 1 to 10 of the absences of bases before 1.0.10.0: 8 h to 18 h.
TypeDate HeureCreneau(int32_t Creneau, bool Debut) {
  if (Creneau < 1 || Creneau > 10) return 0;
  return (7.0 + Creneau + (Debut ? 0 : 1)) / 24.0;
}

// Before 1.0.10.0: 40 bytes, first and last day with the slot numbers of the start and the end.
void LireAbsence(TFluxLecture& Flux, TypeAbsence& r) {
  if (!VersionBaseAnterieureA(1, 0, 10, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  r.Identifiant = Flux.LireEntier();
  r.Eleve = Flux.LireEntier();
  r.Motif = Flux.LireEntier();
  TypeDate premier = Flux.LireReel();
  TypeDate dernier = Flux.LireReel();
  int32_t debut = Flux.LireEntier();
  int32_t fin = Flux.LireEntier();
  // The fields read so far take 36 bytes; these 4 complete the 40 that LireTableAbsences announces
  // as the old record size.
  Flux.Sauter(4);
  r.Debut = premier + HeureCreneau(debut, true);
  r.Fin = dernier + HeureCreneau(fin, false);
}

}  // namespace

void ViderAbsence(TypeAbsence& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeAbsence));
}

void DetruireTableAbsences() { DetruireTableEntite(TableAbsences); }

void CreerTableAbsences() { CreerTableEntite(TableAbsences, 1); }

void EmpilerPositionAbsences() { EmpilerPositionEntite(TableAbsences, PileAbsences); }

void DepilerPositionAbsences() { DepilerPositionEntite(TableAbsences, PileAbsences); }

uint32_t NombreAbsences() { return NombreEntite(TableAbsences); }

int64_t TailleAbsences(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeAbsence)); }

void LireTableAbsences(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableAbsences, SectionAbsences, VersionBaseAnterieureA(1, 0, 10, 0) ? 40 : sizeof(TypeAbsence),
                  ModeFusion::Generique, std::span<const ChampChaine>(), LireAbsence, [](TypeAbsence& r) {
                    // The reason is a record number in the file too.
                    bool eleve = ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // An unresolved student makes the result false in ModeCopieProfesseur alone;
                    // otherwise the result is true.
                    return eleve || !ModeCopieProfesseur;
                  });
}

void EcrireTableAbsences(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableAbsences, PileAbsences, [](TFluxEcriture& F, TypeAbsence& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
