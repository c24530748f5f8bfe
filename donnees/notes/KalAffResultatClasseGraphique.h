// The data behind the results graphs: the distribution of a set of averages in 20 one-point
// buckets, a level's average in an equivalence, the colours of the selected resources, and the
// class graphs' table: per subject equivalence, per class or group, per subject text, the
// distribution of each service's averages and the averages of the selected students.
#pragma once

#include "Couleurs.h"
#include "KalCalcul.h"
#include "Longset.h"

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
// While one lives, each level average above is computed once per level and equivalence, and
// each service's distribution of averages once: a print of many documents asks for the same ones
// again. The base must not change meanwhile.
class GardeCalculsGraphes {
 public:
  GardeCalculsGraphes();
  ~GardeCalculsGraphes();
  GardeCalculsGraphes(const GardeCalculsGraphes&) = delete;
  GardeCalculsGraphes& operator=(const GardeCalculsGraphes&) = delete;

 private:
  bool FProprietaire;
};
// The colour of a resource's slot in its list's colour-slot set (0: no slot).
TCouleur CouleurEmplacementGraphe(uint32_t Emplacement);

struct TypeGrapheEleve {
  QString Nom;  // name and first name, whole
  TCouleur Couleur = 0;
  uint32_t Eleve = 0;
  ValeurNote Moyenne = NoteSansResultat;
};

struct TypeGrapheService {
  int32_t NombreEleves = 0;
  uint32_t ServiceRacine = 0;
  std::vector<TypeGrapheEleve> Eleves;
  TypeHistogramme Histogramme;
};

struct TypeInfosMatiere {
  QString TexteCourt;
  QString Texte;
  std::vector<TypeGrapheService> Services;
};

struct TypeInfosRessource {
  QString Nom;
  TCouleur Couleur = 0;
  uint32_t PositionGroupe = 0;  // 0 for a class
  uint32_t PositionClasse = 0;  // 0 for a group
  std::vector<TypeInfosMatiere> Matieres;
};

// One per subject equivalence met. The records own strings and nested arrays: the table is a
// vector in the order met; the columns follow (shown first, not empty first, order).
struct TypeGrapheMatiere {
  uint8_t Vide = 1;
  uint8_t Affichee = 1;
  int32_t Ordre = 0;
  TypeMoyenneNiveau Niveau;
  uint32_t Equivalence = 0;
  TCouleur Couleur = 0;
  QString Nom;
  std::vector<TypeInfosRessource> Ressources;
};

constexpr TCouleur CouleurGroupeGraphe = 0x00EAEAEA;

extern std::vector<TypeGrapheMatiere> TableGrapheMatieres;
// The histogram's display options (each on at start), on screen and on paper.
extern uint8_t AvecRepartition, AvecMoyenneClasse, AvecMoyenneNiveau;

// The evolution of one selected student, period by period, per root service.
struct TypeMoyennePeriode {
  QString Titre;  // at most 20 characters
  ValeurNote Moyenne = NoteSansResultat;
};

struct TypeInfosServiceEleve {
  QString Libelle;  // of the root service's subject
  uint32_t ServiceRacine = 0;
  std::vector<TypeMoyennePeriode> Periodes;
};

struct TypeGrapheEvolution {
  uint8_t Vide = 1;
  uint8_t Affichee = 1;
  int32_t Ordre = 0;
  uint32_t Equivalence = 0;
  TCouleur Couleur = 0;
  QString Nom;
  std::vector<TypeInfosServiceEleve> Services;
};

extern std::vector<TypeGrapheEvolution> TableGrapheEvolution;

// "Trimestre1".."Trimestre3" or "Semestre1", "Semestre2" by TypeNotationCourant; empty otherwise.
QString TexteTitrePeriode(int Indice);
// 3 for trimesters, 2 for semesters, 0 otherwise.
int NombrePeriodesNotation();

// The period selection switched to one period of the current notation type (index from 0), given
// back however the computation ends.
class GardeSelectionPeriode {
 public:
  GardeSelectionPeriode();
  ~GardeSelectionPeriode();
  void Choisir(int Indice);
  GardeSelectionPeriode(const GardeSelectionPeriode&) = delete;
  GardeSelectionPeriode& operator=(const GardeSelectionPeriode&) = delete;

 private:
  uint8_t FMode, FType;
  int32_t FChoix, FCourante;
};

// Rebuilds the table for the selected classes (OrdreClasses: their colour slots), or, when the
// student slot set holds students, for those students (0 in the places of deselected ones).
// The service list is the one ListeServicesCourante points at.
void CalculerGraphesClasse(const TypeTableauIndices& Classes, const std::vector<uint32_t>& OrdreClasses,
                           const TypeTableauIndices& Eleves);
// The same into another table, without the evolution: the screens' tables are left as they are.
void CalculerGraphesDocument(const TypeTableauIndices& Classes, const std::vector<uint32_t>& OrdreClasses,
                             const TypeTableauIndices& Eleves, std::vector<TypeGrapheMatiere>& Table);
void ViderGraphesClasse();
// The records of the histogram's columns, in column order.
std::vector<const TypeGrapheMatiere*> ColonnesGrapheClasse();
// The same over another table of the same kind.
std::vector<const TypeGrapheMatiere*> ColonnesGrapheClasse(const std::vector<TypeGrapheMatiere>& Table);
int NombreColonnesGraphe();
// The evolution's columns: its shown, non-empty records (shown first, not empty first, order).
std::vector<const TypeGrapheEvolution*> ColonnesGrapheEvolution();
int NombreColonnesEvolution();

// Objects of a histogram column (from 0): its service entries over its class or group entries
// and subject entries, in the order made.
struct ObjetGrapheClasse {
  const TypeInfosRessource* Ressource = nullptr;
  const TypeInfosMatiere* Matiere = nullptr;
  const TypeGrapheService* Service = nullptr;
  const TypeGrapheMatiere* Graphe = nullptr;  // the column's record
};
int NombreObjetsColonneGraphe(int Colonne);
ObjetGrapheClasse ObjetColonneGraphe(int Colonne, int Objet);
// The columns of the gap graph and the axes of the profile: every service entry of the histogram's
// columns; with students, one whose first student has no average is left out.
std::vector<ObjetGrapheClasse> ColonnesEcartGraphe();
// The rows of the gap graph: twice the larger whole-point distance above or below, plus 4.
int EcartMaximalGraphe();
int EcartMaximalGraphe(const std::vector<TypeGrapheMatiere>& Table);
