// Countries (referential). Section 17 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypePays {
  uint32_t Identifiant;
  ChaineCourte<3> Code;
  ChaineCourte<20> Nom;
  ChaineCourte<20> Nationalite;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypePays) == 52);

extern TypePays* TablePays;
extern TPile PilePays;
extern int32_t& CompteurPays;

void ViderPays(TypePays& Enregistrement);
void CreerTablePays();
void DetruireTablePays();
void EmpilerPositionPays();
void DepilerPositionPays();
uint32_t NombrePays();
int64_t TaillePays(int32_t n);
struct ContexteLecture;
void LireTablePays(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTablePays(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

bool AjouterPays();
// "100", "France", "Française"; when it exists the insertion is refused and the counter stays advanced.
void AjouterPaysParDefaut();
// Some student has it as nationality.
bool PaysEstUtilise();
// Its places and its students lose it, then it is deleted.
void SupprimerPays();
// The current country's nationality; empty when the table does not exist.
void NationalitePays(QString& Texte);
