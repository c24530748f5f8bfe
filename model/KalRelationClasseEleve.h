// Class memberships of the students. Section 26 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Links one student to one class. In memory Classe and Eleve are record numbers; in the file they
// are identifiers.
struct TypeRelationClasseEleve {
  uint32_t Identifiant;
  uint32_t Classe;
  uint32_t Eleve;
  TypeDate Fin;  // 2^63 while the membership runs
};
#pragma pack(pop)
// Three 4-byte fields and an 8-byte date make 20 only because of the packing; with the date
// aligned on 8 bytes the size would be 24 and the stored records would no longer match.
static_assert(sizeof(TypeRelationClasseEleve) == 20);

extern TypeRelationClasseEleve* TableRelationsClasseEleve;
extern TPile PileRelationsClasseEleve;
extern int32_t& CompteurRelationsClasseEleve;

void ViderRelationClasseEleve(TypeRelationClasseEleve& Enregistrement);
void CreerTableRelationsClasseEleve();
void DetruireTableRelationsClasseEleve();
void EmpilerPositionRelationsClasseEleve();
void DepilerPositionRelationsClasseEleve();
uint32_t NombreRelationsClasseEleve();
int64_t TailleRelationsClasseEleve(int32_t n);
void LireTableRelationsClasseEleve(TFluxLecture& Flux, int32_t n);
void EcrireTableRelationsClasseEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// End of a membership still running: 2^63.
constexpr TypeDate FinAppartenanceOuverte = 9223372036854775808.0;
