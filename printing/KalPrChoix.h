// The print scope shared by every settings dialog and engine: selection, extraction or
// everything, the number of copies, and the number of documents each scope would print.
#pragma once

#include "ChaineCourte.h"
#include "DemandeImpression.h"
#include "Longset.h"

#include <cstdint>

extern uint8_t ChoixDocuments;
extern int32_t NombreCopies;
extern uint8_t AvecServicesSansNote;

// What every run of the dialog loop starts from: the selection, one copy.
void ReinitialiserChoixDocuments();

// The views of other screens that the counts read: the screens' own state.
extern uint32_t& NombreElevesChoisis;  // rows selected in the student pick list
extern uint8_t& VueClasses;            // classes data tab: 1 list, 2 student sheets
extern uint8_t& VueGroupes;            // groups data tab: 1 list, 2 student sheets
extern bool& VueReleveNotes;           // the NOTES area shows the grade statement

uint32_t NombreDocumentsAImprimer(uint8_t Choix);
bool AucuneMatiere();

// Document sets of the list engine: the index-2 positions of the teachers, classes or groups
// that the current ChoixDocuments prints, in the order visited; true when the set is not empty.
bool EnsembleProfesseursAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleClassesAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleGroupesAImprimer(TypeTableauIndices& Ensemble);

// Document sets of the list engine over the lists on screen: positions in index 1 of the row
// table of the subject, student or class list (for groups, rows of the group list from 1), in
// ascending order; the selected rows of the list, the rows of extracted classes or groups, or
// every row. False when the set is empty or the list has no rows.
bool EnsembleLignesMatieresAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleLignesElevesAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleLignesClassesAImprimer(TypeTableauIndices& Ensemble);
bool EnsembleLignesGroupesAImprimer(TypeTableauIndices& Ensemble);

#pragma pack(push, 1)
// The one row of the list engine's subject work table (index 1 on Cle, not unique).
struct TypeLigneMatiere {
  uint8_t Genre;  // 1: a subject row
  int32_t Cle;
  uint32_t Matiere;  // record number in TableMatieres
  ChaineCourte<6> Code;
  ChaineCourte<20> Libelle;
  ChaineCourte<20> MetaMatiere;  // name of its equivalence, empty when none
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneMatiere) == 58);

// Adds the current subject's row to that work table; the equivalence table keeps its position.
void AjouterLigneMatiere(TypeLigneMatiere* Table);
