// The data behind the teacher graphs: per subject equivalence and level, the services of the
// selected teachers, each with the distribution of its students' averages; the level's average
// as a band. Columns and objects are numbered from 0 as the graph asks for them.
#pragma once

#include "KalAffResultatClasseGraphique.h"

#include "Longset.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TypeInfosService {
  uint32_t Service = 0;
  QString Libelle;  // the service's subject
  QString NomRessource;  // its group, or its class
  bool Groupe = false;
  TypeHistogramme Histogramme;
};

struct TypeProfesseurServices {
  uint32_t Professeur = 0;
  TCouleur Couleur = 0;
  std::vector<TypeInfosService> Services;
};

struct TypeNiveauProfesseurs {
  TypeMoyenneNiveau Niveau;
  std::vector<TypeProfesseurServices> Professeurs;
};

// One per subject equivalence met. The records own strings and nested arrays, so the table is
// a vector kept in the order they were met; the columns take the non-empty ones first.
struct TypeGrapheProfesseursMatiere {
  uint8_t Vide = 1;
  uint32_t Equivalence = 0;
  TCouleur Couleur = 0;
  QString Nom;
  std::vector<TypeNiveauProfesseurs> Niveaux;
};

extern std::vector<TypeGrapheProfesseursMatiere> TableGrapheProfesseurs;

// Rebuilds the table from the services of the selected teachers (the service list is the one
// ListeServicesCourante points at). Ordre: the teachers in the order they were picked, 0 in the
// places of those deselected since; a teacher's colour is that of his place.
void CalculerGraphesProfesseurs(const TypeTableauIndices& Selection, const TypeTableauIndices& Ordre);
void ViderGraphesProfesseurs();

struct ObjetGrapheProfesseur {
  const TypeProfesseurServices* Professeur = nullptr;
  const TypeInfosService* Service = nullptr;
};

int NombreColonnesGrapheProfesseurs();
const TypeGrapheProfesseursMatiere* MatiereColonneProfesseurs(int Colonne);
const TypeNiveauProfesseurs* NiveauColonneProfesseurs(int Colonne);
int NombreObjetsColonneProfesseurs(int Colonne);
ObjetGrapheProfesseur ObjetColonneProfesseurs(int Colonne, int Objet);
