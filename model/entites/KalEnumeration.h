// Enumeration values (referential), by kind. Section 20 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeEnumeration {
  uint32_t Identifiant;
  ChaineCourte<35> Libelle;
  uint8_t Genre;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeEnumeration) == 44);

extern TypeEnumeration* TableEnumerations;
extern TPile PileEnumerations;
extern int32_t& CompteurEnumerations;

void ViderEnumeration(TypeEnumeration& Enregistrement);
void CreerTableEnumerations();
void DetruireTableEnumerations();
void EmpilerPositionEnumerations();
void DepilerPositionEnumerations();
uint32_t NombreEnumerations();
int64_t TailleEnumerations(int32_t n);
struct ContexteLecture;
void LireTableEnumerations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableEnumerations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The kinds: 0 socio-professional category, 1 a per-guardian value of the student record,
// 2 régime, 3 student status.
bool AjouterEnumeration();
// The first value of the kind (index 2) becomes current; the n-th (from 1) in label order.
void AllerPremiereEnumeration(uint8_t Genre);
void AllerEnumeration(uint8_t Genre, uint32_t n);
uint32_t NombreEnumerationsDuGenre(uint8_t Genre);
uint32_t PositionPremiereEnumeration(uint8_t Genre);
uint32_t RangEnumerationDansSonGenre();
// All values in record order.
bool ParcourirEnumerations(FonctionRappel Rappel, void* Donnees);
// A student holds the current value in a field of its kind, or (kind 0) a guardian has it.
bool EnumerationEstUtilisee();
// Every field that holds it gets 0, then the value is deleted.
void SupprimerEnumeration();
