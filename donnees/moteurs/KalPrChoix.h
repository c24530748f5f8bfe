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

// The number of documents the request would print under a scope.
uint32_t NombreDocumentsAImprimer(const TDemandeImpression& Demande, uint8_t Choix);
bool AucuneMatiere();

// Document sets of the list engine: the index-2 positions of the teachers, classes or groups
// that the request's scope prints, in the order visited; true when the set is not empty.
bool EnsembleProfesseursAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);
bool EnsembleClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);
bool EnsembleGroupesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);

// Document sets of the list engine over the lists on screen: rows (from 1) of the subject,
// student, class or group list, in ascending order; the selected rows of the list, the rows of
// extracted classes or groups, or every row. False when the set is empty or the list has no rows.
bool EnsembleLignesMatieresAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);
bool EnsembleLignesElevesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);
bool EnsembleLignesClassesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);
bool EnsembleLignesGroupesAImprimer(const TDemandeImpression& Demande, TypeTableauIndices& Ensemble);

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
