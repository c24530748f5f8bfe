// A deterministic school built through the model units from a seed: classes of 25 students,
// 12 services per class over three trimesters of six assignments each, with weights of the
// extremes, roundings, special grades, group services with per-class parts, sub-services and
// optional services. Tests use a small one, the benchmarks a large one.
#pragma once

#include "KalNoteDEleve.h"

#include <cstdint>
#include <vector>

struct ParametresEcole {
  uint32_t NombreEleves = 200;  // rounded up to whole classes of 25
  uint32_t Graine = 1;
  // Guardians for every student (both receiving the report card for one in three, the first
  // only for another, none for the last) and, in the first trimester, comments of the three
  // teacher rubrics for each service and of the six council rubrics.
  bool AvecBulletins = false;
  // Classes named by level, "6-00" to "3-NN" (a quarter of them each), rather than "C1" on.
  bool ClassesParNiveau = false;
  // Grades added at the end, assignment date after assignment date across the classes, as a
  // year of typing leaves them, rather than with each assignment as it is made.
  bool NotesDansLOrdreDeSaisie = false;
  // Names as long as their fields take: students "Delacroix-Montmorin" and "Le Goff de Kerguélen",
  // first names of 25 W, equivalences and subjects such as "Physique-Chimie", one in five each.
  bool NomsLongs = false;
};

struct ClasseGeneree {
  uint32_t Classe = 0;
  std::vector<uint32_t> Eleves;
  // The services its students follow and that count as main services (a group service
  // through its per-class part), in record-number order.
  std::vector<uint32_t> Services;
};

struct EcoleGeneree {
  std::vector<ClasseGeneree> Classes;
  std::vector<uint32_t> Trimestres;  // period records of the three trimesters
  uint32_t NombreNotes = 0;
  uint32_t NombreNotesSpeciales = 0;
};

// Creates every table anew (the open base is dropped without a question) and fills them.
EcoleGeneree GenererEcole(const ParametresEcole& Parametres);

// Selects one trimester (0 to 2) for the averages.
void SelectionnerTrimestre(const EcoleGeneree& Ecole, uint32_t Trimestre);

// Grades taken out of storage order: every third one deleted, then added back in reverse
// into the freed numbers. The grades moved, in the order they were deleted; none when an add
// is refused.
std::vector<TypeNoteDEleve> RemanierNotes();
