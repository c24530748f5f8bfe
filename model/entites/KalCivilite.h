// Civilities of guardians and teachers. Section 1 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeCivilite {
  uint32_t Identifiant;
  ChaineCourte<20> Libelle;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeCivilite) == 28);

extern TypeCivilite* TableCivilites;
extern TPile PileCivilites;
extern int32_t& CompteurCivilites;

void ViderCivilite(TypeCivilite& Enregistrement);
void CreerTableCivilites();
void DetruireTableCivilites();
void EmpilerPositionCivilites();
void DepilerPositionCivilites();
uint32_t NombreCivilites();
int64_t TailleCivilites(int32_t n);
struct ContexteLecture;
void LireTableCivilites(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableCivilites(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer (or a civility of that label) with the next identifier; false (counter as
// it was) when refused.
bool AjouterCivilite();
bool AjouterCivilite(const QString& Libelle);
// The empty civility (record 1), "M.", "Mlle", "Mme" and "M. et Mme"; the ones present are kept.
void AjouterCivilitesParDefaut();

// Records 1 to 5 always; otherwise a teacher or a guardian has the current civility.
bool CiviliteEstUtilisee();
// Teachers and guardians that have it get no civility, then it is deleted; the five default
// civilities are kept.
void SupprimerCivilite();
