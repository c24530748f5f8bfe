// General coefficients of the subjects, per class or simulation. Section 38 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeCoefficientGeneral {
  uint32_t Identifiant;
  uint32_t Matiere;
  uint32_t Simulation;
  uint32_t Classe;
  int16_t Coefficient;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeCoefficientGeneral) == 20);

extern TypeCoefficientGeneral* TableCoefficientsGeneraux;
extern TPile PileCoefficientsGeneraux;
extern int32_t& CompteurCoefficientsGeneraux;

void ViderCoefficientGeneral(TypeCoefficientGeneral& Enregistrement);
void CreerTableCoefficientsGeneraux();
void DetruireTableCoefficientsGeneraux();
void EmpilerPositionCoefficientsGeneraux();
void DepilerPositionCoefficientsGeneraux();
uint32_t NombreCoefficientsGeneraux();
int64_t TailleCoefficientsGeneraux(int32_t n);
struct ContexteLecture;
void LireTableCoefficientsGeneraux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableCoefficientsGeneraux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Adds the buffer (its coefficient as the caller left it) for (subject, simulation, class).
bool AjouterCoefficientGeneral(uint32_t Matiere, uint32_t Simulation, uint32_t Classe);
// The general coefficient of the current service's subject (of its attachment target when
// attached): under a simulation, or for its class (every per-class part agreeing for a group
// service). Found: it is current.
bool ChercherCoefficientGeneralDuService(uint32_t Simulation);

// Iteration callback: deletes the current record; returns false.
bool SupprimerCoefficientGeneral(void* Donnees = nullptr);
// Every coefficient of the current class, subject or simulation.
void SupprimerCoefficientsGenerauxDeLaClasse();
void SupprimerCoefficientsGenerauxDeLaMatiere();
void SupprimerCoefficientsGenerauxDeLaSimulation();
// The coefficients of the current class (index 6), subject (index 2) or simulation (index 4),
// each made current; a callback may delete the current record.
bool ParcourirCoefficientsGenerauxDeLaClasse(FonctionRappel Rappel, void* Donnees);
bool ParcourirCoefficientsGenerauxDeLaMatiere(FonctionRappel Rappel, void* Donnees);
bool ParcourirCoefficientsGenerauxDeLaSimulation(FonctionRappel Rappel, void* Donnees);
