// Teachers; record 1 is reserved and carries the establishment password. Section 4 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Cryptage.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeProfesseur {
  uint32_t Identifiant;
  uint8_t Extrait;
  ChaineCourte<16> Nom;
  ChaineCourte<16> Prenom;
  uint8_t Remplissage;
  uint32_t Civilite;
  uint32_t Generation;  // number of the last copy made for the teacher
  TypeMotDePasseCode MotDePasse;
};
#pragma pack(pop)
static_assert(sizeof(TypeProfesseur) == 64);

extern TypeProfesseur* TableProfesseurs;
extern TPile PileProfesseurs;
extern int32_t& CompteurProfesseurs;

void ViderProfesseur(TypeProfesseur& Enregistrement);
void CreerTableProfesseurs();
void DetruireTableProfesseurs();
void EmpilerPositionProfesseurs();
void DepilerPositionProfesseurs();
uint32_t NombreProfesseurs();
int64_t TailleProfesseurs(int32_t n);
void LireTableProfesseurs(TFluxLecture& Flux, int32_t n);
void EcrireTableProfesseurs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Record number of the current teacher (0: the school; 1: a base of the teacher edition).
extern uint32_t ProfesseurCourant;
extern bool EstProfesseurPrincipal;
extern bool BaseMonoProfesseur;
