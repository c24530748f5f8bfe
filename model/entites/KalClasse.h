// Classes; record 1 is reserved (empty name). Section 5 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeClasse {
  uint32_t Identifiant;
  uint8_t Extraite;
  uint8_t Visible;
  ChaineCourte<16> Nom;
  uint8_t TypeNotation;
  uint32_t Bulletin;
  uint32_t Niveau;
  uint32_t ProfesseurPrincipal;
  uint8_t ClassePersonnalisee;  // the report-card layout differs from the default
  uint8_t Remplissage[3];
  TypeDate DatesConseil[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeClasse) == 64);

extern TypeClasse* TableClasses;
extern TPile PileClasses;
extern int32_t& CompteurClasses;

void ViderClasse(TypeClasse& Enregistrement);
void CreerTableClasses();
void DetruireTableClasses();
void EmpilerPositionClasses();
void DepilerPositionClasses();
uint32_t NombreClasses();
int64_t TailleClasses(int32_t n);
struct ContexteLecture;
void LireTableClasses(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableClasses(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The default notation type of new classes and groups (set on the settings screen).
extern uint8_t TypeNotationParDefaut;

// The classes chosen in the class list and the result screens (record numbers).
extern TypeTableauIndices ClassesSelectionnees;

// The reserved record (empty name), refused when the base has it already.
void AjouterClasseParDefaut();
// Inserts the buffer with the next identifier and the default notation type; a class without
// level gets the level named after its initial.
bool AjouterClasse();
// The same from a record put in the buffer first.
bool AjouterClasse(const TypeClasse& Enregistrement);
// Writes a class record back and marks the base modified; false when the table refuses
// (no such class, a key taken).
bool ModifierClasse(uint32_t Classe, const TypeClasse& Enregistrement);
// A new name for a class; refused when empty or when another class, the reserved record
// included, has it whatever the case. The same name again changes nothing.
bool ChangerNomClasse(uint32_t Classe, const QString& Nom);
// Whether class Classe's report-card layout differs from its model's; the grading type an
// import found for it, set as it stands (nothing of the class converted). Each is written when it
// changes; false when the class is missing or the write refused. The class is left current. The
// base is not marked here: a change commits the edit in progress (the layout action or the import
// marks it once for all its writes).
bool FixerClassePersonnalisee(uint32_t Classe, bool Personnalisee);
bool FixerNotationClasseImportee(uint32_t Classe, uint8_t TypeNotation);
void AttribuerNiveauParInitiale();
// Iterator callbacks on the current class: level (uint32_t*), main teacher (uint32_t*).
bool ChangerNiveauClasse(void* Donnees);
bool ChangerProfPrincipalClasse(void* Donnees);
void ChangerNotationClasse(uint8_t TypeNotation);
// The same on class Classe (type 1 to 3); refused (false) when a graded assignment of its
// services would leave or enter a closed period. The same type again changes nothing.
bool ChangerNotationClasseNumero(uint32_t Classe, uint8_t TypeNotation);

bool ClasseEstUtilisee();
bool ClasseNumeroEstUtilisee(uint32_t Enregistrement);
void SupprimerClasse();
void SupprimerClasseNumero(uint32_t Enregistrement);
// Confirmed deletion of selected classes (record numbers); the selection keeps the used ones.
bool SupprimerSelectionClasses(TypeTableauIndices& Selection);

// Extraction flags of the visible classes, the reserved record left alone; the selection
// variants work on the class list's selection (record numbers).
void ChangerExtractionClassesVisibles(uint8_t Drapeau);
void ToutExtraireClasses();
void ChangerExtractionSelectionClasses(const TypeTableauIndices& Selection, uint8_t Drapeau);
void ExtraireSelectionClasses(const TypeTableauIndices& Selection);
void EnleverSelectionClasses(const TypeTableauIndices& Selection);

bool ChercherClasseParNom(const QString& Texte);
uint32_t NombreClassesExtraites();
uint32_t NombreClassesVisibles();

// Iterators: each class made current, a true callback result stops, the position is kept.
bool ParcourirClasses(FonctionRappel Rappel, void* Donnees);
bool ParcourirClassesDuNiveau(FonctionRappel Rappel, void* Donnees);
bool ParcourirClassesDuProfPrincipal(FonctionRappel Rappel, void* Donnees);
bool ParcourirClassesDesElevesDuGroupe(FonctionRappel Rappel, void* Donnees);
uint32_t NombreClassesDuProfPrincipal();
// Iterator callbacks adding the current class's index-2 position, or its record number, to a set.
bool AjouterRangClasseALaListe(void* Donnees);
bool AjouterClasseALaListe(void* Donnees);
// Iterator callback for a common level (uint32_t*: 0 at the start, 0 again when they differ).
bool ComparerNiveauClasse(void* Donnees);
// The level the selected classes share, or 1 (the reserved level) when they differ.
uint32_t NiveauDesClassesSelectionnees(const TypeTableauIndices& Selection);
