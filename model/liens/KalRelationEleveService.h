// Bonus or malus of a student in a service and period. Section 30 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationEleveService {
  uint32_t Identifiant;
  uint32_t Eleve;
  uint32_t Lien;  // the (period, service) settings
  int16_t Note;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationEleveService) == 16);

extern TypeRelationEleveService* TableRelationsEleveService;
extern TPile PileRelationsEleveService;
extern int32_t& CompteurRelationsEleveService;

void ViderRelationEleveService(TypeRelationEleveService& Enregistrement);
void CreerTableRelationsEleveService();
void DetruireTableRelationsEleveService();
void EmpilerPositionRelationsEleveService();
void DepilerPositionRelationsEleveService();
uint32_t NombreRelationsEleveService();
int64_t TailleRelationsEleveService(int32_t n);
struct ContexteLecture;
void LireTableRelationsEleveService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsEleveService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// ---- Bonus or malus of the students (the student is the current student) ----

bool AjouterRelationEleveService();
// On the (period, service) link when it exists; the buffer's grade is kept.
void AjouterBonusMalusEleve(uint32_t Eleve, uint32_t Service, uint32_t Periode);
// For the current student and the current service; true when something changed.
bool ChangerBonusMalusEleve(int16_t Note, uint32_t Periode);
int16_t BonusMalusEleve(uint32_t Periode);
// A student's bonus or malus on a service for a period (0 removes it), read back, the base
// marked modified; Change tells whether it changed. False when refused: no period or a closed
// one, the student or the service missing, or the value not held. Positions are kept.
bool EnregistrerBonusMalusEleve(uint32_t Eleve, uint32_t Service, uint32_t Periode, int16_t Note, bool& Change);
bool ParcourirBonusMalusDeLEleve(FonctionRappel Rappel, void* Donnees);
bool ParcourirElevesDuServicePeriode(FonctionRappel Rappel, void* Donnees);
bool ParcourirBonusMalusDuService(FonctionRappel Rappel, void* Donnees);
// Iterator callbacks on the current entry.
bool SupprimerBonusMalusEleve(void* Donnees);
bool SupprimerBonusMalusPeriodesOuvertes(void* Donnees);
bool ConvertirBonusMalusEleve(void* Donnees);  // uint8_t*: the class's new notation type
