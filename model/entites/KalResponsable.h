// Guardian pairs of the students. Section 22 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypePartieResponsable {
  ChaineCourte<20> Nom;
  ChaineCourte<25> Prenoms;
  ChaineCourte<25> Adresse1;
  ChaineCourte<25> Adresse2;
  ChaineCourte<5> CodePostal;
  ChaineCourte<30> Ville;
  uint32_t Situation;
  uint32_t Categorie;
  uint32_t Civilite;
  uint8_t AucunSecondResponsable;  // only guardian 1's: the second one is not shown
  uint8_t Destinataire;  // receives the report cards
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypePartieResponsable) == 152);

#pragma pack(push, 1)
struct TypeResponsable {
  uint32_t Identifiant;
  int32_t EnfantsACharge;
  int32_t EnfantsSecondDegre;
  int32_t EnfantsEtablissement;
  TypePartieResponsable Parties[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeResponsable) == 320);

extern TypeResponsable* TableResponsables;
extern TPile PileResponsables;
extern int32_t& CompteurResponsables;

void ViderResponsable(TypeResponsable& Enregistrement);
void CreerTableResponsables();
void DetruireTableResponsables();
void EmpilerPositionResponsables();
void DepilerPositionResponsables();
uint32_t NombreResponsables();
int64_t TailleResponsables(int32_t n);
struct ContexteLecture;
void LireTableResponsables(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableResponsables(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Plain insertion of the buffer with the next identifier.
bool AjouterResponsable();
// The same with r as the new record.
bool AjouterResponsable(const TypeResponsable& r);
// Clears the guardian from its students (with their two per-guardian values), then deletes it.
void SupprimerResponsable();
// The guardian records whose first or second guardian has the current civility, or the current
// enumeration value as category (nothing for a value of another kind), in record order.
bool ParcourirResponsablesDeLaCivilite(FonctionRappel Rappel, void* Donnees);
bool ParcourirResponsablesDeLEnumeration(FonctionRappel Rappel, void* Donnees);
// Iteration callbacks (Donnees: uint32_t*, a record number): each guardian of the current
// record whose civility, category or family situation is that one gets 0; the record is rewritten.
bool EffacerCiviliteResponsable(void* Donnees);
bool EffacerCategorieResponsable(void* Donnees);
bool EffacerSituationResponsable(void* Donnees);
