// The list print engine: the resource lists printed as tables with the columns, order and
// widths chosen in the list print settings dialog, and the students of each chosen class or
// group, one class or group after another.
#pragma once

#include "KalPrChoix.h"

#include <QString>

#include <cstdint>
#include <vector>

// The subject work table (KalPrChoix's row); exists only while one subject row is printed.
extern TypeLigneMatiere* TableLigneMatiere;

// Runs the subjects engine under the wait window ("Aucune donnée!" without any subject).
void ImprimerListeMatieres();
// Runs MoteurListeRessources under the wait window.
void ImprimerListeRessources();
// The engine of the current resource list.
void MoteurListeRessources();
void MoteurListeMatieres();
void MoteurListeProfesseurs();
void MoteurListeGroupes();
void MoteurListeClasses();
void MoteurListeEleves();
// The students of each class (VarianteListes 6) or group (5) of the choice.
void MoteurListeElevesParClasseOuGroupe();

// The printed width in printer pixels of a column of print width Largeur, for a usable width W.
int32_t LargeurImprimee(int32_t Largeur, int32_t W);

// The record numbers each list prints for the current ChoixDocuments, in print order.
std::vector<uint32_t> MatieresAImprimer();
std::vector<uint32_t> ProfesseursAImprimer();
std::vector<uint32_t> ClassesAImprimer();
std::vector<uint32_t> GroupesAImprimer();
std::vector<uint32_t> ElevesAImprimer();
