// Levels of the classes; record 1 is the reserved empty level. Section 2 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeNiveau {
  uint32_t Identifiant;
  ChaineCourte<6> Nom;
  uint8_t Remplissage;
};
#pragma pack(pop)
static_assert(sizeof(TypeNiveau) == 12);

extern TypeNiveau* TableNiveaux;
extern TPile PileNiveaux;
extern int32_t& CompteurNiveaux;

void ViderNiveau(TypeNiveau& Enregistrement);
void CreerTableNiveaux();
void DetruireTableNiveaux();
void EmpilerPositionNiveaux();
void DepilerPositionNiveaux();
uint32_t NombreNiveaux();
int64_t TailleNiveaux(int32_t n);
struct ContexteLecture;
void LireTableNiveaux(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableNiveaux(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Plain insertion of the buffer with the next identifier; false (counter as it was) when refused.
bool AjouterNiveau();
// The reserved empty level; when it exists the insertion is refused and the counter stays advanced.
void AjouterNiveauParDefaut();

// A class other than the reserved one has the current level (or level record Enregistrement).
bool NiveauEstUtilise();
bool NiveauNumeroEstUtilise(uint32_t Enregistrement);
// Its classes go to level 0, its links to subject equivalences are deleted, then the level.
void SupprimerNiveau();
void SupprimerNiveauNumero(uint32_t Enregistrement);
// Every level but the first (in identifier order) that no class has.
void SupprimerNiveauxInutilises();
bool SupprimerSelectionNiveaux(TypeTableauIndices& Selection);

// The settings' list: a new level, or a level renamed; the label loses its outer blanks and is
// cut to 6 characters. False for an empty label or one already there (case ignored).
bool CreerNiveauNomme(const QString& Nom);
bool RenommerNiveau(uint32_t Enregistrement, const QString& Nom);
