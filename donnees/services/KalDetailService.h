// The detail of a grouped service: its per-class parts, sub-services and attached services as
// rows of a work table, with the coefficient and attachment changes the detail dialog makes.
// No widgets.
#pragma once

#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <vector>

// Subject, sub-subject, class, group and teacher are positions in the name order of their
// tables (0 = none), so that the unique index orders the rows by names.
#pragma pack(push, 1)
struct TypeLigneDetailService {
  uint8_t Entete;                        // 1 heading, 0 child row
  uint8_t CoefficientModifiable;
  uint8_t CoefficientGeneralModifiable;
  uint32_t Matiere;
  uint32_t SousMatiere;
  uint32_t Classe;
  uint32_t Groupe;
  uint32_t Professeur;
  uint32_t Service;  // record number
  uint32_t NombreSousServices;
  uint32_t NombreServicesRattaches;
  uint32_t NombreServicesDeSaClasse;
  uint32_t NombrePartiesRattachees;
  uint32_t Rattachement;  // record number of the service it is attached to, 0 when none
  int16_t Coefficient;
  int16_t CoefficientGeneral;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneDetailService) == 51);

// The detail table, nil until filled; index 1 orders subject, class, group, heading first,
// teacher, sub-subject.
extern TypeLigneDetailService* TableDetailService;
extern TPile PileDetailService;

// The three modes of the dialog, from the main service's class and group.
enum class ModeDetailService : uint8_t { Groupe, Classe, Partie };
ModeDetailService ModeDuService(uint32_t Service);

// The service whose detail is shown for a service: a sub-service's parent, and for a per-class
// part of a sub-service the parent's part of the same class.
uint32_t ServicePrincipalDuDetail(uint32_t Service);
// "Détail du service [subject / group / class / teacher] ".
QString TitreDetailService(uint32_t Service);

// (Re)fills the table for the main service; the positions of the tables are kept.
void RemplirDetailService(uint32_t Service);
void DetruireDetailService();
uint32_t NombreLignesDetail();
// The row at position n (from 1) of index 1; false outside.
bool AllerLigneDetail(uint32_t Position);

// A row for the current service and, for a service, rows for its sub-services.
bool AjouterLigneDetail();
void CompleterDetailService(bool ModeClasse);

// Names of a row's cells.
QString NomMatiereLigneDetail(const TypeLigneDetailService& Ligne);
QString NomClasseLigneDetail(const TypeLigneDetailService& Ligne, bool ModeClasse);
QString NomProfesseurLigneDetail(const TypeLigneDetailService& Ligne);
QString NomRattachementLigneDetail(const TypeLigneDetailService& Ligne);

// The changes of a row's service; false and nothing changed when ServiceModifiable refuses.
bool ChangerCoefficientDetail(uint32_t Service, int16_t Coefficient);
// 1.00 deletes the general coefficient of the service's class and subject, another value
// updates or creates it.
bool ChangerCoefficientGeneralDetail(uint32_t Service, int16_t Coefficient);
// Attaches the per-class part to Cible (0: "Aucun"), a service of its class without group.
bool RattacherLigneDetail(uint32_t Service, uint32_t Cible);
// The services (not sub-services) of the part's class without group, in label order.
std::vector<uint32_t> ServicesDeRattachement(uint32_t Partie);
