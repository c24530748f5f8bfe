// Groups of students; record 1 is reserved (empty name). Section 6 of the base file.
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
struct ContexteLecture;
void LireTableGroupes(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The reserved record (empty name), refused when the base has it already.
void AjouterGroupeParDefaut();
// Inserts the buffer with the next identifier and notation type 0.
bool AjouterGroupe();
// The same from a record put in the buffer first.
bool AjouterGroupe(const TypeGroupe& Enregistrement);
// The current group's new name, the base marked modified; false, the record and the buffer
// unchanged, when the table refuses (no current group, the name taken).
bool ChangerNomGroupe(const QString& Nom);
// The notation type of the current group's students' classes: one type, 4 for several, 0 for none.
uint8_t NotationDuGroupe();
void ActualiserNotationGroupe();
// The group has a service.
bool GroupeEstUtilise();
bool GroupeNumeroEstUtilise(uint32_t Enregistrement);
void SupprimerGroupe();
void SupprimerGroupeNumero(uint32_t Enregistrement);
// Confirmed deletion of selected groups; the selection keeps the used ones.
bool SupprimerSelectionGroupes(TypeTableauIndices& Selection);

void ChangerExtractionGroupesVisibles(uint8_t Drapeau);
void ToutExtraireGroupes();
void ChangerExtractionSelectionGroupes(const TypeTableauIndices& Selection, uint8_t Drapeau);
void ExtraireSelectionGroupes(const TypeTableauIndices& Selection);
void EnleverSelectionGroupes(const TypeTableauIndices& Selection);

bool ChercherGroupeParNom(const QString& Texte);
uint32_t NombreGroupesExtraits();
uint32_t IndexDernierGroupeExtrait();
uint32_t NombreGroupesVisibles();

bool ParcourirGroupes(FonctionRappel Rappel, void* Donnees);
// The groups that have students of the current class now, each once.
bool ParcourirGroupesDeLaClasse(FonctionRappel Rappel, void* Donnees);
// Iterator callbacks adding the current group's record number, or its index-2 position, to a set.
bool AjouterGroupeALaListe(void* Donnees);
bool AjouterRangGroupeALaListe(void* Donnees);
