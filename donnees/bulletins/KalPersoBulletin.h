// Each class's report-card layout: the order of its subjects, their report-card subject groups
// and what their lines show. The layout lives in the class's services and in the class's
// customised flag; this unit builds working tables of one class's lines from them and writes
// them back. The class chooser of the model class is in KalPersoBulletinChoix.
#pragma once

#include "Longset.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

#pragma pack(push, 1)
// One line per subject and teacher of the class.
struct TypeLignePersoBulletin {
  uint32_t Services;  // slot of the line's services (record numbers, in insertion order), see ServicesLignePerso
  uint32_t Ordre;     // the services' Ordre, 0xFFFFFFFF when never laid out
  int32_t SousOrdre;
  int32_t PositionSurMatiere;  // label-index position of the report-card subject group, -1 none
  int32_t PositionMatiere;     // name-index position of the subject
  int32_t Professeur;          // record number
  int32_t NombreLignes;
  int32_t NombreSousLignes;
  int32_t LignesProfesseurs;
  int32_t LignesMatieres;
  uint8_t Regroupee;
  uint8_t AfficherEnseignants;
  uint8_t AfficherSousServices;
  uint8_t AfficherMoyenneDiscipline;
  uint8_t ProfesseursDifferents;
  uint8_t AfficherMoyenneRegroupement;
};
// Line 0 is the service itself, lines 1.. its sub-services.
struct TypeSousLignePersoBulletin {
  int32_t NumeroLigne;         // record number of its line
  int32_t NumeroLigneService;  // record number of its row in the service list
  int32_t CleSousLigne;        // 0 for line 0, else PositionMatiere
  uint8_t EstSousMatiere;
  int32_t PositionMatiere;  // sub-subject's position when EstSousMatiere, else the subject's
  int32_t Professeur;       // record number
  int32_t PositionGroupe;   // 0 for a class service
};
#pragma pack(pop)

extern TypeLignePersoBulletin* TableLignesPerso;
extern TypeSousLignePersoBulletin* TableSousLignesPerso;
// The class whose layout CopierModelePerso copies.
extern int32_t ClasseModelePerso;

void CreerTablesPerso();
void DetruireTablesPerso();
// The services of the current line.
const TypeTableauIndices& ServicesLignePerso();

// The lines of the current class, with the current template's teacher option.
void CalculerPersoBulletin();
// Numbers the lines and writes the layout into their services.
void AppliquerOrdrePerso();
// Gives the lines the keys AppliquerOrdrePerso would write, the services left as they are.
void NumeroterLignesPerso();
// The alphabetical order of subjects and group labels, groups kept together.
void OrdreParDefautPerso();
// The layout of class ClasseModelePerso on the current class's lines; the subjects it lacks go last.
void CopierModelePerso();
// Computes and stores the current class's ClassePersonnalisee.
void CalculerClassePersonnalisee();
// A line of the class is in the group at that label-index position (it is left current).
bool SurMatierePresentePerso(int32_t Position);
// Sub-services shown or hidden on every service of the current line; hiding them shows the
// subject's own average.
void BasculerSousServicesPerso();

// Sub-line n (0 = the service's line) of a line, and the number of sub-lines after line 0.
void AllerASousLignePerso(int32_t n, uint32_t Ligne);
int32_t NombreSousLignesPerso();

// Cell texts of the current line.
void TexteSurMatierePerso(QString& Texte);
void TexteMatierePerso(QString& Texte);
void TexteGroupePerso(QString& Texte);
void TexteSousMatierePerso(int32_t n, QString& Texte);
void TexteGroupeSousLignePerso(int32_t n, QString& Texte);
void TexteProfesseurPerso(int32_t n, QString& Texte);

// The actions of the layout screen. Each writes the services of the current class, rebuilds the
// working lines from them and marks the base modified once, when a stored value changed; Lignes
// are record numbers of TableLignesPerso.

// The current class's template made current, else the first in name order.
void AllerBulletinClassePerso();
// The lines rebuilt from the services and numbered; nothing is written.
void ActualiserPersoBulletin();
// The lines grouped under the group at that label-index position: after its lines when the
// class has it already, else after every line.
void RegrouperLignesPerso(const std::vector<uint32_t>& Lignes, int32_t PositionSurMatiere, bool MoyenneRegroupement);
// The lines out of their group, after every line.
void DissocierLignesPerso(const std::vector<uint32_t>& Lignes, bool MoyenneRegroupement);
// One rank up (Haut) or down: inside their group when fewer lines than the group has are
// moved, else the lines of their Ordre swap with the neighbouring run. False when nothing moved.
bool DeplacerLignesPerso(const std::vector<uint32_t>& Lignes, bool Haut);
// The subject's own average shown or hidden on every service of the current line; only while
// it shows its sub-services.
bool BasculerMoyenneDisciplinePerso();
// The current line's subject has sub-subjects.
bool SousMatieresLignePerso();
// AfficherMoyenneRegroupement of every service of the class's lines.
void FixerMoyenneRegroupementPerso(bool Afficher);
// Any service of the class's lines shows its group's mean.
bool MoyenneRegroupementPerso();
// The default order written and the class no longer customised.
void OrdreParDefautClassePerso();
// The layout of class ClasseModelePerso copied onto each class; the current class stays current
// and its lines are rebuilt.
void CopierModeleSurClassesPerso(const TypeTableauIndices& Classes);
// The lines in report-card order (index 1), and the lines sharing an Ordre with one of Lignes.
std::vector<uint32_t> LignesPersoEnOrdre();
std::vector<uint32_t> LignesDeMemeOrdrePerso(const std::vector<uint32_t>& Lignes);
// A line's subject and teacher, which survive a rebuild, and the line holding them now (0 none).
std::pair<int32_t, int32_t> CleLignePerso(uint32_t Ligne);
uint32_t LigneDeClePerso(std::pair<int32_t, int32_t> Cle);
