// The averages engine: a student's averages in a service, a subject equivalence and overall,
// and the class, group, service and level averages built from them. Each entry point gives the
// plain (brute), the net (coefficients, extremes, rounding, bonus or malus) and, while the
// Ecartis view is on, the Ecartis average; -1 not concerned, -2 no result. Every entry point
// works on the current records and restores the positions it moves.
#pragma once

#include "KalCalcul.h"

#include "Longset.h"

#include <cstdint>
#include <vector>

// One row of the averages table: the grades of one (subject, sub-subject, group).
struct LigneMoyenne {
  uint32_t Matiere = 0;
  uint32_t SousMatiere = 0;  // 0 for a main service
  uint32_t Groupe = 0;
  uint8_t ParSousMatiere = 0;  // the setting when the row was made
  int16_t Coefficient = 256;
  int16_t PoidsPlusHaute = 256;
  int16_t PoidsPlusBasse = 256;
  uint8_t Arrondi = 0;
  ValeurNote Nette = NoteSansResultat;
  ValeurNote Brute = NoteSansResultat;
  ValeurNote Ecartis = NoteSansResultat;
  AccumulateurNotes Notes;
  AccumulateurNotes NotesEcartis;
};

// The rows in the order they were made; each keeps its accumulators, freed with the table.
struct TableMoyennes {
  std::vector<LigneMoyenne> Lignes;
};

void CreerTableMoyennes(TableMoyennes& Table);
void LibererTableMoyennes(TableMoyennes& Table);
// The row of a service, made when missing with the service's coefficient and its weights of
// the highest and lowest grade for the current period; the service is current after.
LigneMoyenne& LigneDuService(TableMoyennes& Table, uint32_t Service);
// An assignment's grade into a row, weighted by the row's coefficient too when the row averages
// by sub-subject.
void AjouterNoteLigne(LigneMoyenne& Ligne, ValeurNote Note, int16_t Coefficient, bool Optionnelle);
// A student's plain and net averages from his rows: main-service rows pool their grades,
// sub-subject rows count by their own average; the net one rounded by Arrondi.
void MoyennesDesLignes(TableMoyennes& Table, uint8_t Arrondi, ValeurNote& Brute, ValeurNote& Nette);

// The current student in a service for the current period selection; -1 three times when he
// does not follow it today.
void MoyennesEleveService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                          ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis);
// Several students (record numbers) in one service, each as MoyennesEleveService gives it
// for him, from one walk of the service's assignments and grades; Ecartis stays -2 while the
// Ecartis view is off.
struct MoyennesDEleve {
  ValeurNote Brute = NoteSansResultat;
  ValeurNote Nette = NoteSansResultat;
  ValeurNote Ecartis = NoteSansResultat;
};
void MoyennesElevesService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                           const std::vector<uint32_t>& Eleves, std::vector<MoyennesDEleve>& Moyennes);
// The current student over a list of services (record numbers); -1 for an empty list.
void MoyennesEleveServices(const TypeTableauIndices& Services, uint32_t Professeur, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis);
void MoyennesGeneralesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis);
void MoyennesEleveMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                          ValeurNote& Ecartis);
// Means over the students of the current class in the selected period, or of the current group.
void MoyennesClasseService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis);
void MoyennesGroupeService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis);
// Means over the students of the current service.
void MoyennesService(uint32_t Professeur, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                     ValeurNote& Nette, ValeurNote& Ecartis);
void MoyennesGeneralesClasse(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis);
void MoyennesClasseMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis);
void MoyennesNiveauMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis);
// The lowest and highest student averages of the current service; -1 when there is none.
void ExtremesMoyennesService(ValeurNote& BruteBasse, ValeurNote& BruteHaute, ValeurNote& NetteBasse,
                             ValeurNote& NetteHaute, ValeurNote& EcartisBasse, ValeurNote& EcartisHaute,
                             bool AvecSousServices, bool AvecRattaches);

