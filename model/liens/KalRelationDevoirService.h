// Services and periods of the assignments. Section 32 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeRelationDevoirService {
  uint32_t Identifiant;
  uint32_t Devoir;
  uint32_t Service;
  uint32_t Periode;
};
#pragma pack(pop)
static_assert(sizeof(TypeRelationDevoirService) == 16);

extern TypeRelationDevoirService* TableRelationsDevoirService;
extern TPile PileRelationsDevoirService;
extern int32_t& CompteurRelationsDevoirService;

void ViderRelationDevoirService(TypeRelationDevoirService& Enregistrement);
void CreerTableRelationsDevoirService();
void DetruireTableRelationsDevoirService();
void EmpilerPositionRelationsDevoirService();
void DepilerPositionRelationsDevoirService();
uint32_t NombreRelationsDevoirService();
int64_t TailleRelationsDevoirService(int32_t n);
struct ContexteLecture;
void LireTableRelationsDevoirService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableRelationsDevoirService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts a link with the next identifier; the identifier goes back when the pair exists.
bool AjouterRelationDevoirService(uint32_t Devoir, uint32_t Service, uint32_t Periode);

// The service a merged link goes to: a sub-service named like the subject when the school
// gave the service sub-services after the copy was made.
uint32_t ServiceDeLienFusionne(uint32_t Service);
// After a merged link: the owner's grades of that class in an open period give way to the copy's.
void NettoyerLienFusionne();

bool ConvertirPeriodeLien(void* Donnees);
bool ParcourirLiensDeLaPeriode(FonctionRappel Rappel, void* Donnees);
bool ParcourirLiens(FonctionRappel Rappel, void* Donnees);

// After reading a base before 1.0.5.0 or opened for conversion (a step of the read's
// conversions): the links of an assignment
// to a group sub-service's per-class parts are spread over the parts of their classes.
void ConvertirLiensAncienneBase();
