// Settings of a service in a period. Section 29 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationPeriodeService {
  uint32_t Identifiant;
  uint32_t Service;
  uint32_t Periode;
  uint8_t BonusMalus;
  uint8_t Remplissage1;
  int16_t PoidsPlusHaute;
  int16_t PoidsPlusBasse;
  uint8_t Arrondi;
  uint8_t Remplissage2;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationPeriodeService) == 20);

extern TypeRelationPeriodeService* TableRelationsPeriodeService;
extern TPile PileRelationsPeriodeService;
extern int32_t& CompteurRelationsPeriodeService;

void ViderRelationPeriodeService(TypeRelationPeriodeService& Enregistrement);
void CreerTableRelationsPeriodeService();
void DetruireTableRelationsPeriodeService();
void EmpilerPositionRelationsPeriodeService();
void DepilerPositionRelationsPeriodeService();
uint32_t NombreRelationsPeriodeService();
int64_t TailleRelationsPeriodeService(int32_t n);
struct ContexteLecture;
void LireTableRelationsPeriodeService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsPeriodeService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// ---- Period links (the service is the current service, the period the current period) ----

bool AjouterRelationPeriodeService(uint32_t Periode, uint32_t Service);
void CreerLiensPeriodesDuService(uint32_t Service);
void CreerLiensServicesDeLaPeriode(uint32_t Periode);
void SupprimerLiensPeriodesDuService(uint32_t Service);
void SupprimerLiensServicesDeLaPeriode(uint32_t Periode);
// Makes the link of (period, the service or its group service) current.
bool ChercherLienPeriodeService(uint32_t Periode, uint32_t Service);
bool ChercherLienPeriodeCouranteService(uint32_t Service);
uint8_t TypeArrondiService();
int16_t CoefficientNoteHaute();
int16_t CoefficientNoteBasse();
bool BonusMalusService();
// Setters for the current service in the current period and in every period not yet graded
// in it. Data: uint8_t* (rounding, bonus/malus flag) or int16_t* (weights).
bool FixerArrondiService(void* Donnees);
bool FixerCoefficientNoteHaute(void* Donnees);
bool FixerCoefficientNoteBasse(void* Donnees);
bool FixerBonusMalusService(void* Donnees);
// One of those setters on a service, the base marked modified; false when there is no current
// period, it is closed, or the service is missing. Positions are kept.
bool ChangerReglageService(uint32_t Service, FonctionRappel Fixer, void* Donnees);
bool ParcourirPeriodesDuService(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaPeriode(FonctionRappel Rappel, void* Donnees);
