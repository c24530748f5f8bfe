// A new base built from a timetable base (".vek", versions 6.1.0 to 7.0.0): teachers, groups,
// classes, subjects, levels, absence reasons, closed days, the calendar and the courses that
// become services. The file is read section by section; what is not needed is skipped by size.
#pragma once

#include "ChaineCourte.h"
#include "Flux.h"

#include <QString>

#include <cstdint>

struct ContexteLectureVek {
  TFluxLecture* Flux = nullptr;
  uint16_t Majeure = 0;
  uint16_t Mineure = 0;
  uint16_t Revision = 0;
  uint32_t Creneaux = 0;  // slots per day x days
  uint32_t Jours = 0;
};

// Resource kinds, and the roles of a resource in a course.
enum : uint8_t { RessourceProfesseur = 0, RessourceGroupe = 1, RessourceClasse = 2, RessourcePartie = 3, RessourceAutre = 4 };

#pragma pack(push, 1)
struct TypeRessourceVek {
  ChaineCourte<30> Nom;
  uint32_t Regroupement;  // grouping number from 1, 0 = none
  uint32_t Enregistrement;  // the base record created for it, 0 = none
  uint8_t Genre;
};
struct TypeRegroupementVek {
  ChaineCourte<12> Nom;
  uint32_t Classe;  // class resource
};
struct TypeCoursVek {
  uint8_t Type;  // 0 = ordinary course
  uint8_t Exclusion;
  uint32_t Valeur;
  uint32_t Matiere;  // subject number in the file, from 1
};
struct TypeLienCoursVek {
  uint32_t Ressource;
  uint32_t Cours;
  uint8_t Role;
};
struct TypeLienRessourcesVek {
  uint8_t Genre1;
  uint32_t Ressource1;
  uint8_t Genre2;
  uint32_t Ressource2;
};
#pragma pack(pop)

extern TypeRessourceVek* TableRessourcesVek;
extern TypeRegroupementVek* TableRegroupementsVek;
extern TypeCoursVek* TableCoursVek;
extern TypeLienCoursVek* TableLiensCoursVek;
extern TypeLienRessourcesVek* TableLiensRessourcesVek;

// The largest file taken for a timetable base (a school's is a few megabytes).
constexpr int64_t TailleMaximaleBaseVek = int64_t{256} << 20;

// The whole transfer: closes the open base, builds the new one named after the file with
// ".kal". True when a base was built; a file that cannot be read leaves the base that was open
// as it was (none when none was).
bool ConstruireBaseDepuisVek(const QString& Chemin);

// The same from a zip archive: its member (the second of two, else the first) is unpacked into
// a temporary folder, built, then deleted; the base is named after the member, in the archive's
// folder. An archive without a usable member builds nothing and keeps the open base.
bool ConstruireBaseDepuisVekCompactee(const QString& Archive);

// The read of an open file into the new base (working tables made and freed around it).
// EReadVekError for a file that cannot be read.
void LireBaseVek(ContexteLectureVek& Contexte);

// The base record created for a resource of the file, 0 for 0 or one without.
uint32_t RessourceVekVersBase(uint32_t Ressource);

// The last transfer's course counts (for its message and for tests).
extern uint32_t CoursVekComptes;
extern uint32_t CoursVekConvertis;
