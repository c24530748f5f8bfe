// Each class's report-card layout: the order of its subjects, their report-card subject groups
// and what their lines show. The layout lives in the class's services and in the class's
// customised flag; this unit builds working tables of one class's lines from them and writes
// them back. The class chooser of the model class is in KalPersoBulletinChoix.
#pragma once

#include "Longset.h"

#include <QString>

#include <cstdint>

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
