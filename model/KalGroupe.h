// Groups of students; record 1 is reserved (empty name). Section 6 of the base file.
// Index 1: identifier; 2: name (unique); 3: visible first, extracted first, name.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeGroupe {
  uint32_t Identifiant;
  ChaineCourte<16> Nom;
  uint8_t Extrait;
  uint8_t Visible;
  uint8_t TypeNotation;
};
#pragma pack(pop)
static_assert(sizeof(TypeGroupe) == 24);

extern TypeGroupe* TableGroupes;
extern TPile PileGroupes;
extern int32_t& CompteurGroupes;

void ViderGroupe(TypeGroupe& Enregistrement);
void CreerTableGroupes();
void DetruireTableGroupes();
void EmpilerPositionGroupes();
void DepilerPositionGroupes();
uint32_t NombreGroupes();
int64_t TailleGroupes(int32_t n);
void LireTableGroupes(TFluxLecture& Flux, int32_t n);
void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer with the next identifier and notation type 0; marks the base modified.
// False (counter as it was) when the name is taken.
bool AjouterGroupe();
// Visible and extracted groups, reserved record aside: the group list's row count.
uint32_t IndexDernierGroupeExtrait();
// Visible groups, reserved record aside.
uint32_t NombreGroupesVisibles();
// Seeks a visible extracted group by the beginning of its name; never the reserved record.
bool ChercherGroupeParNom(const QString& Texte);
// Of the current group.
uint32_t NombreElevesDuGroupe();
// The notation type shared by the current classes of its students; 4 when they differ, 0 without students.
uint8_t NotationDuGroupe();
// The classes linked to the current group, each made current, until Rappel answers true.
bool ParcourirClassesDuGroupe(FonctionRappel Rappel, void* Donnees);
// The group of that record has a service.
bool GroupeNumeroEstUtilise(uint32_t Enregistrement);
// Deletes the current group with its services and its class and student links.
void SupprimerGroupe();
// Deletes the selected groups that are not used, after the question; the set keeps the used
// ones. True when the deletion was agreed.
bool SupprimerSelectionGroupes(TypeTableauIndices& Selection);
