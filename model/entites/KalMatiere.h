// Subjects; record 1 is the reserved blank subject. Section 9 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeMatiere {
  uint32_t Identifiant;
  ChaineCourte<6> Code;
  ChaineCourte<20> Libelle;
  uint8_t Extraite;
  uint8_t Remplissage[3];
  uint32_t Couleur;
  uint32_t MetaMatiere;
};
#pragma pack(pop)
static_assert(sizeof(TypeMatiere) == 44);

extern TypeMatiere* TableMatieres;
extern TPile PileMatieres;
extern int32_t& CompteurMatieres;

void ViderMatiere(TypeMatiere& Enregistrement);
void CreerTableMatieres();
void DetruireTableMatieres();
void EmpilerPositionMatieres();
void DepilerPositionMatieres();
uint32_t NombreMatieres();
int64_t TailleMatieres(int32_t n);
struct ContexteLecture;
void LireTableMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The reserved blank subject; when it exists the insertion is refused and the counter stays advanced.
void AjouterMatiereParDefaut();
// The pattern's insertion of the buffer; a subject without equivalence gets the one named after
// it (created with Couleur when missing), and with SousMatieresParDefaut "Ecrit" and "Oral".
bool AjouterMatiere(uint32_t Couleur, bool SousMatieresParDefaut);
void AjouterMetaMatiereDeLaMatiere(uint32_t Couleur);
// Attaches the current subject to another equivalence, carrying the level links and the
// teachers' Ecartis sums along; always false.
bool ChangerMetaMatiereMatiere(uint32_t Nouvelle);
// The Ecartis sums of these statistics records rebuilt from their teachers' assignments.
void RecalculerSommesProfMetaMatiere(const std::vector<uint32_t>& Enregistrements);

// A service teaches it, one of its sub-subjects is used, or a student takes it as an option.
bool MatiereEstUtilisee();
bool MatiereEstUtiliseeParNumero(uint32_t Enregistrement);
// Its general coefficients, sub-subjects, services and student options, then the record.
void SupprimerMatiere();
void SupprimerMatiereParNumero(uint32_t Enregistrement);
bool SupprimerSelectionMatieres(TypeTableauIndices& Selection);

// The colour and the name of the subject's equivalence, made current.
uint32_t CouleurMatiere();
void NomMetaMatiereDeLaMatiere(QString& Nom);
// The subjects of the current equivalence.
bool ParcourirMatieresDeLaMetaMatiere(FonctionRappel Rappel, void* Donnees);
uint32_t NombreMatieresExtraites();
// Type-ahead of the subjects list: the first subject at or after the text (by code or by
// label), else the last; false when none or the reserved record 1 is reached.
bool ChercherMatiereParCodeOuLibelle(const QString& Texte, bool ParCode);

// ---- What the subject list does to the subjects ----
// The code proposed for a new subject: its label with a to z upper-cased, cut to 6 characters.
QString CodeProposeMatiere(const QString& Libelle);
// A new subject from the model's label, code and equivalence; without equivalence it gets one
// named like it in $00FFFF; always the sub-subjects "Ecrit" and "Oral". False for an empty label
// or code or a (label, code) pair already listed. The new subject is current.
bool CreerMatiere(const TypeMatiere& Modele);
// False, the record unchanged, for an empty text or a (label, code) pair already listed.
bool ChangerLibelleMatiere(uint32_t Matiere, const QString& Libelle);
bool ChangerCodeMatiere(uint32_t Matiere, const QString& Code);
// Every subject of the selection attached to the equivalence.
void AppliquerMetaMatiereMatieres(const TypeTableauIndices& Selection, uint32_t MetaMatiere);
// The colour stored in the equivalence of every subject of the selection.
void AppliquerCouleurMatieres(const TypeTableauIndices& Selection, uint32_t Couleur);
