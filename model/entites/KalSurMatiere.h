// Report-card subject groups. Section 8 of the base file. Index 1: identifier; index 2: label,
// unique without regard to case.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeSurMatiere {
  int32_t Identifiant;
  ChaineCourte<12> Libelle;
  uint8_t Reserve[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeSurMatiere) == 20);

extern TypeSurMatiere* TableSurMatieres;
extern TPile PileSurMatieres;
extern int32_t& CompteurSurMatieres;

void ViderSurMatiere(TypeSurMatiere& Enregistrement);
void CreerTableSurMatieres();
void DetruireTableSurMatieres();
void EmpilerPositionSurMatieres();
void DepilerPositionSurMatieres();
uint32_t NombreSurMatieres();
int64_t TailleSurMatieres(int32_t n);
struct ContexteLecture;
void LireTableSurMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableSurMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// A new base has no group: nothing to add.
void AjouterSurMatieresParDefaut();
// Inserts the buffer with the next identifier and marks the base modified; false (counter as it
// was) when its label is already taken, whatever its case.
bool AjouterSurMatiere();
// The same from a record put in the buffer first.
bool AjouterSurMatiere(const TypeSurMatiere& Enregistrement);
// The current group's new label, the base marked modified; false, the record and the buffer
// unchanged, when the table refuses (no current group, the label taken).
bool ChangerLibelleSurMatiere(const QString& Libelle);
// A service refers to the current group.
bool SurMatiereEstUtilisee();
// Clears the current group from every service that has it, then deletes it and marks the
// base modified.
void SupprimerSurMatiere();
