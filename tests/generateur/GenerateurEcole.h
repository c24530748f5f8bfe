// A deterministic school built through the model units from a seed: classes of 25 students,
// 12 services per class over three trimesters of six assignments each, with weights of the
// extremes, roundings, special grades, group services with per-class parts, sub-services and
// optional services. Tests use a small one, the benchmarks a large one.
#pragma once

#include "KalNoteDEleve.h"

#include <cstdint>
#include <utility>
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
  // A school as untidy as a real one (see ParametresEcoleReelle).
  bool EcoleReelle = false;
  // Students of real names, students who read alike among them (see ParametresEcoleHomonymes).
  bool Homonymes = false;
};

// The second school: four classes of 2nde ("2nde-Européenne1", "2nde-Européenne2",
// "2nde-Générale3", "2nde-Générale4") whose students bear real French names in Windows-1252
// (hyphenated family names, particles, compound first names, names filling their fields, pairs
// of one family that read alike over the first 20 characters of "NOM Prénom"); teachers named
// the same way, long subject labels and a music choir. Every student has a birth date and every
// teacher is extracted, as in a real school's base. Its untidy cases, named in EcoleReelle:
// the choir filled in two sittings around its first assignment, a student who changes class in
// the middle of the first trimester, the choir's teacher teaching none of two of its classes;
// guardians, absences and comments. Grades are typed at the end, as a year of typing leaves them.
ParametresEcole ParametresEcoleReelle();

// The third school: two classes of the first school's kind whose students bear real names, the
// first class holding two by two students of one name and first name (born on different days;
// on one day, with their national numbers; one of no known birth date), of names that differ in their middle
// only ("Vasconcelos-Ferreira" / "Vasconcelos-Pereira", "Ben Abdallah" / "Ben Abdellah") and
// of first names that differ past the first one; a third "MARTIN Léa" in the second class.
ParametresEcole ParametresEcoleHomonymes();

struct ClasseGeneree {
  uint32_t Classe = 0;
  std::vector<uint32_t> Eleves;
  // The services its students follow and that count as main services (a group service
  // through its per-class part), in record-number order.
  std::vector<uint32_t> Services;
};

// The untidy cases of the second school (zeros in the first).
struct CasDeLEcoleReelle {
  // Students of one class that share a family name and differ only past the 20th character
  // of "NOM Prénom" (or at it, for two family names filling their field).
  std::vector<std::pair<uint32_t, uint32_t>> Homonymes;
  // Students whose name and first names fill their fields.
  uint32_t NomsPleins = 0;
  // The choir: a group of students of the first and fourth classes, whose service got its first
  // assignment before a student of the third class joined it (AjouterRelationGroupeEleve).
  uint32_t Groupe = 0, ServiceDuGroupe = 0, PremierDevoirDuGroupe = 0, EleveTardif = 0;
  // The choir's teacher, who teaches the first class only.
  uint32_t ProfesseurDuGroupe = 0;
  // The student who left the third class for the fourth on that date, in the first trimester,
  // before any grade: graded in the fourth from that date on.
  uint32_t EleveDeplace = 0, ClasseQuittee = 0, ClasseRejointe = 0;
  TypeDate DateDuChangement = 0;
};

struct EcoleGeneree {
  std::vector<ClasseGeneree> Classes;
  std::vector<uint32_t> Trimestres;  // period records of the three trimesters
  uint32_t NombreNotes = 0;
  uint32_t NombreNotesSpeciales = 0;
  CasDeLEcoleReelle Cas;
  // The third school's students of the first class that read alike, two by two.
  std::vector<std::pair<uint32_t, uint32_t>> Sosies;
};

// Creates every table anew (the open base is dropped without a question) and fills them.
EcoleGeneree GenererEcole(const ParametresEcole& Parametres);

// Selects one trimester (0 to 2) for the averages.
void SelectionnerTrimestre(const EcoleGeneree& Ecole, uint32_t Trimestre);

// Grades taken out of storage order: every third one deleted, then added back in reverse
// into the freed numbers. The grades moved, in the order they were deleted; none when an add
// is refused.
std::vector<TypeNoteDEleve> RemanierNotes();
