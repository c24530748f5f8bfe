// Teachers; record 1 is reserved and carries the establishment password. Section 4 of the base file.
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
struct ContexteLecture;
void LireTableProfesseurs(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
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
// of the name, told apart from a namesake by his initial, his rank or his first name; each
// of . / : < > ? \ | made a blank.
void NomFichierProfesseur(bool FormeCourte, QString& Texte);
// Whether the teacher of record Enregistrement is the main teacher of a class.
bool EstProfesseurPrincipalDUneClasse(uint32_t Enregistrement);
bool ProfesseurEstProfPrincipal(uint32_t Enregistrement);
bool EstProfPrincipalDeLaClasse(uint32_t Professeur, uint32_t Classe);
// Main teacher of the student's class of this year; the student table keeps its position.
bool EstProfPrincipalDeLEleve(uint32_t Professeur, uint32_t Eleve);

// The result graphs work for the school (no teacher current).
extern bool GraphesModeEtablissement;
// No teacher current: the school's own view.
void InitialiserProfesseurCourant();

// The reserved record 1: empty names, the establishment password. Refused (and the counter
// left advanced) when the base has it already.
void AjouterProfesseurParDefaut();
// Inserts the buffer with the next identifier and the no-password value.
bool AjouterProfesseur();
// Iterator callback: civility := *(uint32_t*)Donnees; rewrite.
bool ChangerCiviliteProfesseur(void* Donnees);
// The same from a record put in the buffer first.
bool AjouterProfesseur(const TypeProfesseur& Enregistrement);
// Edits of the current teacher, the base marked modified; false, the record and the buffer
// unchanged, when the table refuses (no current teacher, the name and first name taken).
bool ChangerNomProfesseur(const QString& Nom);
bool ChangerPrenomProfesseur(const QString& Prenom);
// The current teacher's password: its scrambled block.
bool ChangerMotDePasseProfesseur(const TypeMotDePasseCode& Bloc);
// Gives the teachers of a selection (record numbers) that civility, the base marked modified
// when one was written; false when one of them is missing or refused. The position is kept.
bool ChangerCiviliteProfesseurs(const TypeTableauIndices& Selection, uint32_t Civilite);

// The teacher has a service.
bool ProfesseurEstUtilise();
bool ProfesseurNumeroEstUtilise(uint32_t Enregistrement);
// Deletes the current teacher with his services; the classes he led lose their main teacher.
void SupprimerProfesseur();
void SupprimerProfesseurNumero(uint32_t Enregistrement);
// Confirmed deletion of selected teachers (record numbers); the selection keeps the used ones.
bool SupprimerSelectionProfesseurs(TypeTableauIndices& Selection);

// Extraction flags of the teacher list; the reserved record is never touched.
void ChangerExtractionProfesseurs(uint8_t Drapeau);
void ToutExtraireProfesseurs();
void ChangerExtractionSelectionProfesseurs(uint8_t Drapeau);
void ExtraireSelectionProfesseurs();
void EnleverSelectionProfesseurs();

// Extracts only the teachers of the selected classes (main teacher and services, groups'
// parts included) or groups, as the list shown holds classes or groups.
void ExtraireEquipePedagogique(const TypeTableauIndices& Selection);
// Extracts only the teachers with a service whose subject belongs to one of the equivalences.
void ExtraireProfesseursDesMetaMatieres(const TypeTableauIndices& MetaMatieres);

// Position n after the first record of index 3 whose extracted flag is Drapeau.
void AllerProfesseur(uint8_t Drapeau, uint32_t n);
// Type-ahead among the extracted teachers; never the reserved record.
bool ChercherProfesseurParNom(const QString& Texte);
uint32_t NombreProfesseursExtraits();
uint32_t CompterProfesseursExtraits();

// The teachers of the class's services, groups' per-class parts included.
void ProfesseursDeLaClasse(uint32_t Classe, TypeTableauIndices& Professeurs);
// Record-number order; the reserved record included.
bool ParcourirProfesseurs(FonctionRappel Rappel, void* Donnees);
// The teachers of the current civility, by name, the reserved record left out.
bool ParcourirProfesseursDeLaCivilite(FonctionRappel Rappel, void* Donnees);

// The head of establishment: no teacher current, and the user did not enter as a teacher.
bool DroitsChefEtablissement();
// Gives the teachers selected in the teacher list the no-password value, after the question;
// only for the head of establishment. True when passwords were reset.
bool SupprimerMotsDePasseProfesseurs();
