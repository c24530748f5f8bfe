// Services and sub-services. Section 28 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
// Packed because its bytes are the file's record: the current format is read and written as one
// block, and older formats are copied by fixed offsets. Moving or resizing a field breaks both.
struct TypeService {
  uint32_t Identifiant;
  uint8_t EstService;  // 1 service, 0 sub-service
  uint8_t Supprime;    // deleted in a teacher copy
  uint8_t Groupement;
  uint8_t AfficherMoyennesSousServices;
  uint8_t AfficherMoyenneMatiere;
  uint8_t AfficherMoyenneGroupement;
  uint8_t Optionnel;
  uint8_t Visible;
  // An identifier in the file, a record number in memory. A service's parent is itself or its
  // group service; a sub-service's is a service.
  uint32_t Parent;
  uint32_t Rattachement;
  uint32_t SurMatiere;
  uint32_t Matiere;  // subject of a service, sub-subject of a sub-service
  uint32_t Professeur;
  uint32_t Classe;
  uint32_t Groupe;
  uint32_t RelationMatiereMEF;
  uint32_t RangBulletin;
  uint32_t RangGroupement;
  // Points times 256 plus hundredths: 1.50 is 256 + 50 = 306.
  int16_t Coefficient;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeService) == 56);

extern TypeService* TableServices;
extern TPile PileServices;
extern int32_t& CompteurServices;

void ViderService(TypeService& Enregistrement);
void CreerTableServices();
void DetruireTableServices();
void EmpilerPositionServices();
void DepilerPositionServices();
uint32_t NombreServices();
int64_t TailleServices(int32_t n);
void LireTableServices(TFluxLecture& Flux, int32_t n);
void EcrireTableServices(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
