// Places (referential). Section 19 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeLieu {
  uint32_t Identifiant;
  uint32_t Departement;
  uint32_t Pays;
  ChaineCourte<20> Nom;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeLieu) == 36);

extern TypeLieu* TableLieux;
extern TPile PileLieux;
extern int32_t& CompteurLieux;

void ViderLieu(TypeLieu& Enregistrement);
void CreerTableLieux();
void DetruireTableLieux();
void EmpilerPositionLieux();
void DepilerPositionLieux();
uint32_t NombreLieux();
int64_t TailleLieux(int32_t n);
struct ContexteLecture;
void LireTableLieux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableLieux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterLieu();
// Some student was born there.
bool LieuEstUtilise();
// Its students lose it, then it is deleted.
void SupprimerLieu();
// The places of the current country, each made current.
bool ParcourirLieuxDuPays(FonctionRappel Rappel, void* Donnees);
// The name, with " (department code)" when the place has a department.
void LibelleLieu(QString& Texte);
