// Comments of the report cards. Section 36 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeAppreciation {
  uint32_t Identifiant;
  uint8_t Supprimee;
  uint8_t Remplissage[3];
  uint32_t Eleve;
  uint32_t Service;
  uint32_t Periode;
  uint32_t Rubrique;
  ChaineCourte<255> Texte;
};
#pragma pack(pop)
static_assert(sizeof(TypeAppreciation) == 280);

extern TypeAppreciation* TableAppreciations;
extern TPile PileAppreciations;
extern int32_t& CompteurAppreciations;

void ViderAppreciation(TypeAppreciation& Enregistrement);
void CreerTableAppreciations();
void DetruireTableAppreciations();
void EmpilerPositionAppreciations();
void DepilerPositionAppreciations();
uint32_t NombreAppreciations();
int64_t TailleAppreciations(int32_t n);
struct ContexteLecture;
void LireTableAppreciations(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableAppreciations(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Comments of the current service (index 3) and of the current period (index 5); a callback may delete the comment it is given.
bool ParcourirAppreciationsDuService(FonctionRappel Rappel, void* Donnees);
bool ParcourirAppreciationsDeLaPeriode(FonctionRappel Rappel, void* Donnees);
// Iterator callback: deletes the current comment, kept with its mark in a teacher's copy when the school base knew it.
bool SupprimerAppreciation(void* Donnees);
bool ParcourirAppreciationsDeLEleve(FonctionRappel Rappel, void* Donnees);
bool ParcourirAppreciationsGeneralesDeLEleve(FonctionRappel Rappel, void* Donnees);
// A new comment (no mark, the text cut to 255 characters); false when one has that key.
bool AjouterAppreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode, const QString& Texte);
// The one write of a comment (Eleve, Service, Rubrique, Periode): an empty text deletes it, a new
// one is added (cut to 255), an existing one takes the text cut to Limite. The base is marked
// modified only when something changed; a write the table refuses is reported.
enum ResultatEcritureAppreciation : uint8_t { AppreciationEcrite, AppreciationIdentique, AppreciationNonEcrite };
ResultatEcritureAppreciation EnregistrerAppreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode,
                                                     const QString& Texte, int32_t Limite);
// The comment of the current student in the current service, in general or on the grade statement; it becomes current.
bool ChercherAppreciationDuService(uint32_t Rubrique, uint32_t Periode);
// The three comments of the current student in the current service for Periode deleted as one
// edit; false when there was none.
bool SupprimerAppreciationsDuService(uint32_t Periode);
bool ChercherAppreciationGenerale(uint32_t Rubrique, uint32_t Periode);
bool ChercherAppreciationDuReleve(uint32_t Periode);
