// Absence time slots (no identifier: index 1 is the name). Section 42 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeSequenceAbsence {
  int32_t Identifiant;  // always 0
  ChaineCourte<2> Nom;
  uint8_t Remplissage1;
  TypeDate Debut;
  TypeDate Fin;
  ChaineCourte<5> TexteDebut;
  ChaineCourte<5> TexteFin;
  uint8_t Genre;
  uint8_t Remplissage2[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeSequenceAbsence) == 40);

extern TypeSequenceAbsence* TableSequencesAbsence;
extern TPile PileSequencesAbsence;

void ViderSequenceAbsence(TypeSequenceAbsence& Enregistrement);
void CreerTableSequencesAbsence();
void DetruireTableSequencesAbsence();
void EmpilerPositionSequencesAbsence();
void DepilerPositionSequencesAbsence();
uint32_t NombreSequencesAbsence();
int64_t TailleSequencesAbsence(int32_t n);
void LireTableSequencesAbsence(TFluxLecture& Flux, int32_t n);
void EcrireTableSequencesAbsence(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts a slot (texts of the form HHhMM); false when a slot of that name exists.
bool AjouterSequenceAbsence(const QString& Nom, const QString& Debut, const QString& Fin, uint8_t Genre);
// M1 to M5 (08H00 to 13H00, morning) and S0 to S4 (13H00 to 18H00, afternoon).
void AjouterSequencesAbsenceParDefaut();
