// Establishments (referential). Section 16 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeEtablissement {
  uint32_t Identifiant;
  ChaineCourte<8> Code;
  ChaineCourte<6> Sigle;
  ChaineCourte<30> Nom;
  ChaineCourte<30> Lieu;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeEtablissement) == 84);

extern TypeEtablissement* TableEtablissements;
extern TPile PileEtablissements;
extern int32_t& CompteurEtablissements;

void ViderEtablissement(TypeEtablissement& Enregistrement);
void CreerTableEtablissements();
void DetruireTableEtablissements();
void EmpilerPositionEtablissements();
void DepilerPositionEtablissements();
uint32_t NombreEtablissements();
int64_t TailleEtablissements(int32_t n);
struct ContexteLecture;
void LireTableEtablissements(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableEtablissements(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterEtablissement();
// Some student has it as last establishment attended, previous-year or current-year one.
bool EtablissementEstUtilise();
// Those student fields get 0, then it is deleted.
void SupprimerEtablissement();
// "Sig. Name - place" of the current establishment; empty when the table does not exist.
void LibelleEtablissement(QString& Texte);
