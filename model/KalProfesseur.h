// Teachers; record 1 is reserved and carries the establishment password. Section 4 of the base file.
// Index 1: identifier; 2: name, first name (unique); 3: extracted first, name, first name.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Cryptage.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeProfesseur {
  uint32_t Identifiant;
  uint8_t Extrait;
  ChaineCourte<16> Nom;
  ChaineCourte<16> Prenom;
  uint8_t Remplissage;
  uint32_t Civilite;
  uint32_t Generation;  // number of the last copy made for the teacher
  TypeMotDePasseCode MotDePasse;
};
#pragma pack(pop)
static_assert(sizeof(TypeProfesseur) == 64);

extern TypeProfesseur* TableProfesseurs;
extern TPile PileProfesseurs;
extern int32_t& CompteurProfesseurs;

void ViderProfesseur(TypeProfesseur& Enregistrement);
void CreerTableProfesseurs();
void DetruireTableProfesseurs();
void EmpilerPositionProfesseurs();
void DepilerPositionProfesseurs();
uint32_t NombreProfesseurs();
int64_t TailleProfesseurs(int32_t n);
void LireTableProfesseurs(TFluxLecture& Flux, int32_t n);
void EcrireTableProfesseurs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Record number of the current teacher (0: the school; 1: a base of the teacher edition).
extern uint32_t ProfesseurCourant;
extern bool EstProfesseurPrincipal;
extern bool BaseMonoProfesseur;

// The civility (when asked and present) and a blank, the name, and a blank and the first
// name when asked; of the current teacher record, or of record Enregistrement.
void LibelleProfesseur(bool AvecCivilite, bool AvecPrenom, QString& Texte);
void LibelleProfesseurParId(uint32_t Enregistrement, bool AvecCivilite, bool AvecPrenom, QString& Texte);
// The current teacher's label for copy file names: the first 8 (short form) or 16 characters
// of the name, each of . / : < > ? \ | made a blank.
void NomFichierProfesseur(bool FormeCourte, QString& Texte);
// Whether the teacher of record Enregistrement is the main teacher of a class.
bool EstProfesseurPrincipalDUneClasse(uint32_t Enregistrement);

// The head of establishment: no teacher current, and the user did not enter as a teacher.
bool DroitsChefEtablissement();
// Gives the teachers selected in the teacher list the no-password value, after the question;
// only for the head of establishment. True when passwords were reset.
bool SupprimerMotsDePasseProfesseurs();

// Inserts the buffer with the next identifier and the no-password value; marks the base modified.
// False (counter as it was) when another teacher has the same name and first name.
bool AjouterProfesseur();
// Makes current the n-th teacher with that extracted flag in name order (reserved record aside).
void AllerProfesseur(uint8_t Extrait, uint32_t n);
// Extracted teachers, the reserved record not counted: the teacher list's row count.
uint32_t NombreProfesseursExtraits();
// Seeks an extracted teacher by the beginning of his name; never the reserved record.
bool ChercherProfesseurParNom(const QString& Texte);
// The teacher of that record has a service.
bool ProfesseurNumeroEstUtilise(uint32_t Enregistrement);
// Deletes the current teacher, his services, and his place as main teacher of a class.
void SupprimerProfesseur();
// Deletes the selected teachers that are not used, after the question; the set keeps the used
// ones. True when the deletion was agreed.
bool SupprimerSelectionProfesseurs(TypeTableauIndices& Selection);
