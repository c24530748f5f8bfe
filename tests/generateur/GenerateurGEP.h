// A deterministic GEP export written as the 21 dBase files of a folder: subjects, teachers,
// classes of 25 students with their main teacher, MEF and their classes, groups and their
// classes, schools, nomenclatures, situations, and the files that later imports read.
#pragma once

#include <QString>

#include <cstdint>

struct ParametresGEP {
  uint32_t NombreEleves = 750;  // rounded up to whole classes of 25
  uint32_t NombreMatieres = 12;
  uint32_t NombreGroupes = 10;
  uint32_t NombreEtablissements = 5;
};

// What the folder holds, for the tests' expectations.
struct ExportGEP {
  uint32_t Classes = 0;
  uint32_t Professeurs = 0;
  uint32_t Matieres = 0;
  uint32_t MEF = 0;
  uint32_t Groupes = 0;
  uint32_t Etablissements = 0;
  uint32_t Nomenclatures = 0;  // rows of the four known natures
  uint32_t Situations = 0;
  uint32_t Eleves = 0;
  uint32_t Responsables = 0;
  uint32_t LiensGroupes = 0;
  uint32_t Services = 0;  // class services and group services, parts not counted
  uint32_t Devoirs = 0;
  uint32_t Notes = 0;  // grade rows, special grades included
  uint32_t Absences = 0;
  uint32_t Sequences = 0;
};

ExportGEP GenererDossierGEP(const QString& Dossier, const ParametresGEP& Parametres = {});
