// The data behind the results graphs: the distribution of a set of averages in 20 one-point
// buckets, a level's average in an equivalence, and the colours of the selected resources.
#pragma once

#include "Couleurs.h"
#include "KalCalcul.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TypeHistogramme {
  int16_t PointBas = 0;   // whole points of the lowest average
  int16_t PointHaut = 0;  // whole points of the highest, rounded up
  uint32_t MaxValeurs = 0;
  ValeurNote Moyenne = NoteSansResultat;
  std::vector<uint16_t> Valeurs;  // 20 counts: bucket b holds b.00 to b.99
};

struct TypeMoyenneNiveau {
  uint32_t Niveau = 0;
  QString Nom;  // at most 6 characters
  ValeurNote Moyenne = 0;
};

constexpr int NombreTranchesHistogramme = 20;

// The mean of the accumulated averages and their distribution; an optional service under 10.00
// gets no distribution and no result.
void HistogrammeMoyennes(TypeHistogramme& Histogramme, bool Facultatif, const AccumulateurNotes& Acc);
// The level of the current service and that level's net average in the equivalence (every
// teacher); all zero without a level. Positions are kept.
void MoyenneNiveauDuService(uint32_t Equivalence, TypeMoyenneNiveau& Niveau);
// The colour of a resource's slot in its list's colour-slot set (0: no slot).
TCouleur CouleurEmplacementGraphe(uint32_t Emplacement);
