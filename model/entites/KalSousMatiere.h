// Sub-subjects of the subjects. Section 10 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeSousMatiere {
  uint32_t Identifiant;
  uint32_t Matiere;
  ChaineCourte<20> Libelle;
  uint8_t Supprimee;  // deleted in a teacher copy
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeSousMatiere) == 32);

extern TypeSousMatiere* TableSousMatieres;
extern TPile PileSousMatieres;
extern int32_t& CompteurSousMatieres;

void ViderSousMatiere(TypeSousMatiere& Enregistrement);
void CreerTableSousMatieres();
void DetruireTableSousMatieres();
void EmpilerPositionSousMatieres();
void DepilerPositionSousMatieres();
uint32_t NombreSousMatieres();
int64_t TailleSousMatieres(int32_t n);
struct ContexteLecture;
void LireTableSousMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableSousMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer under the subject with the next identifier; false (counter as it was) when refused.
bool AjouterSousMatiere(uint32_t Matiere);
// The current subject's live sub-subject of that name, created when missing; 0 for an empty name.
uint32_t ChercherOuAjouterSousMatiere(const QString& Nom);
// Under the current subject: "Ecrit" and "Oral".
void AjouterSousMatieresParDefaut();
// A sub-service is built on the current sub-subject (or on record Enregistrement).
bool SousMatiereEstUtilisee();
bool SousMatiereEstUtiliseeParNumero(uint32_t Enregistrement);
// Its sub-services, then the record; in a teacher copy it stays with its deletion mark.
void SupprimerSousMatiere();
void SupprimerSousMatiereParNumero(uint32_t Enregistrement);
// Refuses the used ones and, in a teacher copy, those that came from the school base.
bool SupprimerSelectionSousMatieres(TypeTableauIndices& Selection);
// The live sub-subjects of the current subject, in label order.
bool ParcourirSousMatieres(FonctionRappel Rappel, void* Donnees);
uint32_t NombreSousMatieresDeLaMatiere();

// ---- What the sub-subjects view does ----
// The sub-subjects of these subjects named exactly so (same characters and case).
void SousMatieresNommees(const TypeTableauIndices& Matieres, const QString& Nom, TypeTableauIndices& Resultat);
// The name added under every subject; false only when refused under all of them.
bool CreerSousMatiereMatieres(const TypeTableauIndices& Matieres, const QString& Nom);
// The name changed under every subject that has it; false when any change was refused.
bool RenommerSousMatiereMatieres(const TypeTableauIndices& Matieres, const QString& Ancien, const QString& Nouveau);
// A teacher copy keeps the sub-subjects that came with it from the school base.
bool SousMatiereProtegee(uint32_t Enregistrement);
