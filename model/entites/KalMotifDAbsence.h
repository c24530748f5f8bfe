// Absence reasons. Section 41 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeMotifDAbsence {
  int32_t Identifiant;
  ChaineCourte<12> Libelle;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeMotifDAbsence) == 20);

extern TypeMotifDAbsence* TableMotifsDAbsence;
extern TPile PileMotifsDAbsence;
extern int32_t& CompteurMotifsDAbsence;

void ViderMotifDAbsence(TypeMotifDAbsence& Enregistrement);
void CreerTableMotifsDAbsence();
void DetruireTableMotifsDAbsence();
void EmpilerPositionMotifsDAbsence();
void DepilerPositionMotifsDAbsence();
uint32_t NombreMotifsDAbsence();
int64_t TailleMotifsDAbsence(int32_t n);
struct ContexteLecture;
void LireTableMotifsDAbsence(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableMotifsDAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer with the next identifier; false (counter as it was) when refused, as a
// label already present in any letter case is.
bool AjouterMotifDAbsence();
// "Aucun", record 1 of a new base; kept out when a reason of that label exists.
void AjouterMotifDAbsenceParDefaut();
// Whether an absence has the current reason, or the current reason is record 1.
bool MotifDAbsenceUtilise();
// Deletes the current reason's absences, then the reason (callback form: false).
bool SupprimerMotifDAbsence(void* Donnees = nullptr);

// A reason made from a typed label (cut to 12 characters); false, nothing stored, when the
// label is empty or taken in any letter case. The new reason is current.
bool CreerMotifDAbsenceNomme(const QString& Libelle);
// Deletes the current reason unless it is protected (record 1 or used); silent. True when deleted.
bool SupprimerMotifDAbsenceChoisi();
// The reason at that position (from 1) in label order made current; false past the end.
bool AllerRangMotifDAbsence(int32_t Rang);
