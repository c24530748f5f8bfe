// The report card of one student for the current period, as tables that the report-card
// screen draws and the report-card printing prints: a header, one row per service with its
// sub-rows, the class-council comments, and the texts of every cell. No widgets: comments are
// wrapped by CouperTexteBulletin, the same for the screen and the printing.
#pragma once

#include "ChaineCourte.h"
#include "Dates.h"
#include "KalBulletin.h"
#include "KalCalcul.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#pragma pack(push, 1)
struct TypeLigneBulletin {
  int32_t Service;
  uint32_t Ordre;  // 0xFFFFFFFF when the class never laid it out
  int32_t SousOrdre;
  int32_t PositionSurMatiere;  // label-index position of its report-card subject group, 0 none
  int32_t PositionMatiere;
  int32_t NombreLignes;
  int32_t LignesProfesseurs;
  int32_t LignesMatieres;
  int32_t NombreSousLignes;
  uint8_t AfficherEnseignants;
  uint8_t AfficherMoyennesInfSup;
  uint8_t AfficherNombreDevoirs;
  uint8_t AfficherMoyenneGenerale;
  uint8_t AfficherCoefficients;
  uint8_t Regroupee;
  uint8_t AfficherSousServices;
  uint8_t AfficherMoyenneDiscipline;
  uint8_t AfficherMoyenneRegroupement;
  uint8_t ProfesseursDifferents;
  uint8_t Facultatif;
};
// Line 0 is the service itself, lines 1.. its retained sub-services.
struct TypeSousLigneBulletin {
  int32_t NumeroLigne;
  int32_t NumeroLigneService;
  int32_t CleSousLigne;  // 0 for line 0, else PositionMatiere
  uint8_t EstSousMatiere;
  int32_t PositionMatiere;
  int32_t Professeur;
  ValeurNote MoyenneEleve;
  ValeurNote MoyenneClasse;
  ValeurNote MoyenneInf;
  ValeurNote MoyenneSup;
  ValeurNote Coefficient;
  int32_t NombreDevoirsEvalues;
  int32_t NombreDevoirs;
  uint8_t HorsImpression;
};
struct TypeAppreciationGeneraleBulletin {
  int32_t Rubrique;  // council slot 1..6
  int32_t Hauteur;   // pixels on the report-card screen
};
#pragma pack(pop)

// A student's assignments in a service that have a grade of each kind.
struct ComptesDevoirsEleve {
  uint32_t AvecNote = 0;
  uint32_t Notes = 0;  // numeric grades
  uint32_t Absences = 0;
  uint32_t Dispenses = 0;
  uint32_t NonNotes = 0;
};

// What the cards of one class share, worked out for the first card that needs it.
struct ValeursDeClasseBulletin {
  // By service, line kind, group position (0: the class) and class record.
  std::map<std::tuple<uint32_t, bool, uint32_t, uint32_t>, ValeurNote> MoyennesClasse;
  // By service: the lowest and highest averages.
  std::map<uint32_t, std::pair<ValeurNote, ValeurNote>> Extremes;
  // By service, line kind and the students' class: their counts by student.
  std::map<std::tuple<uint32_t, bool, uint32_t>, std::unordered_map<uint32_t, ComptesDevoirsEleve>> Comptes;
  // By service and period record.
  std::map<std::pair<uint32_t, uint32_t>, bool> DevoirsDansPeriode;
};

// One owner's model (the screen's, the printing's).
struct TypeAffichageBulletin {
  ValeurNote MoyenneGeneraleEleve = NoteSansResultat;
  ValeurNote MoyenneGeneraleClasse = NoteSansResultat;
  uint16_t ColonnesBulletin = 0;
  int32_t NombreRubriquesProfesseursAffichees = 0;
  int32_t NombreRubriquesGeneralesAffichees = 0;
  int32_t NombreRubriquesOrientationAffichees = 0;
  uint8_t AfficherSignataire = 0;
  uint8_t AfficherEffectif = 0;
  uint8_t AfficherRedoublant = 0;
  uint8_t AfficherAbsences = 0;
  uint8_t AfficherNaissance = 0;
  uint8_t ImprimerAdresseResponsable = 0;
  uint8_t EnTeteDesParametres = 0;
  uint8_t Portrait = 0;
  uint8_t AfficherProfesseurPrincipal = 0;
  uint8_t AfficherDate = 0;
  uint8_t AfficherDateConseil = 0;
  ChaineCourte<30> FonctionSignataire;
  ChaineCourte<30> NomEnTete;
  int32_t ProfesseurPrincipal = 0;
  TypeDate DateConseil = 0;
  TypeRubriqueBulletin RubriquesProfesseurs[3]{};
  TypeRubriqueBulletin RubriquesConseil[6]{};
  TypeLigneBulletin* LignesBulletin = nullptr;
  TypeAppreciationGeneraleBulletin* AppreciationsGeneralesBulletin = nullptr;
  TypeSousLigneBulletin* SousLignesBulletin = nullptr;
  // The string lists the rows and the council entries own, by record number.
  std::map<uint32_t, std::array<QStringList, 3>> LignesAppreciations;
  std::map<uint32_t, QStringList> LignesTexte;
  // The model of a print run, under which no record, setting or period changes: the class
  // values are kept from card to card, and the rows' comments are left to the printing, which
  // fits them in its own cells.
  bool ModeleDImpression = false;
  ValeursDeClasseBulletin ValeursDeClasse;
};

// Bits of ColonnesBulletin.
enum : uint16_t {
  ColonneMatiere = 1u << 0,
  ColonneCoefficient = 1u << 1,
  ColonneNombreDevoirs = 1u << 2,
  ColonneMoyenneEleve = 1u << 3,
  ColonneMoyenneClasse = 1u << 4,
  ColonneMoyenneInf = 1u << 5,
  ColonneMoyenneSup = 1u << 6,
  ColonneAppreciation1 = 1u << 7,
};

extern TypeAffichageBulletin* AffichageBulletinCourant;

// Points AffichageBulletinCourant at a record for its lifetime and puts the previous one back.
class GardeAffichageBulletin {
 public:
  explicit GardeAffichageBulletin(TypeAffichageBulletin* Affichage);
  ~GardeAffichageBulletin();
  GardeAffichageBulletin(const GardeAffichageBulletin&) = delete;
  GardeAffichageBulletin& operator=(const GardeAffichageBulletin&) = delete;

 private:
  TypeAffichageBulletin* Precedent;
};

// The measures the model wraps comments with: the screen's width and height classes (1..4).
// The screen sets them at each resize; the printing uses them as they are.
struct TypeMesuresBulletin {
  int32_t ClasseLargeur = 4;
  int32_t ClasseHauteur = 1;
};
extern TypeMesuresBulletin MesuresBulletin;

// Column widths of the report-card screen for a width class and the current template.
struct LargeursBulletin {
  int32_t Matiere = 0;
  int32_t Numerique = 0;
  std::array<int32_t, 3> Appreciations{};  // 0 for a hidden rubric
  int32_t Rubrique = 0;                    // column "1" of the council lists
  int32_t Texte = 0;                       // column "2" of the council lists
  int32_t Panneau = 0;                     // width of the docked panel
};
LargeursBulletin CalculerLargeursBulletin(int32_t ClasseLargeur);
// 14 pixels, 16 in the largest class.
int32_t HauteurLigneBulletin(int32_t Classe);

// A comment cut into the lines a multi-line edit of that pixel width shows it in, in Arial of
// that pixel height. The screen's hidden comment control and the printing use it alike.
QStringList CouperTexteBulletin(const QString& Texte, int32_t Largeur, int32_t HauteurPolice);

void ViderAffichageBulletin();
void CreerTablesAffichageBulletin();

// Builds the current student's card for PeriodeCourante; filter 0 every service (screen),
// 1 what the report-card print settings retain.
bool CalculerBulletinEleve(uint8_t Filtre);
void CalculerColonnesBulletin();
void NumeroterLignesBulletin();
bool CalculerAppreciationsGeneralesBulletin();
// Wraps the current row's teacher comments; the larger of Lignes and their line counts.
int32_t CalculerLignesAppreciationsBulletin(int32_t Lignes);
// After a comment of the current row changed: its lines wrapped again and its line count
// (subject and teacher lines, or the longest comment) recomputed.
void RecalculerLigneBulletin();
// The wrapped lines and height of the council comment of that rubric.
int32_t MesurerAppreciationGeneraleBulletin(int32_t Rubrique, QStringList* Lignes = nullptr);

void AllerASousLigneBulletin(int32_t n, uint32_t Ligne);
uint32_t CouleurSousLigneBulletin(int32_t n);
QString LibelleRubriqueProfesseur(int32_t k);
int32_t NombreRubriquesProfesseursAffichees();
int32_t NombreRubriquesGeneralesAffichees();
int32_t NombreRubriquesOrientationAffichees();
int32_t LongueurMaxAppreciation();
// The limit of a council comment: 127 for rubrics 1 and 2; 255 - (n x 255) div 10 for rubric 3
// (n rubrics 1 and 2 shown); 115 for orientation rubrics 4 and 5; 255 otherwise.
int32_t LongueurMaxAppreciationGenerale(int32_t Rubrique);

// Cell texts of the current row and its sub-row n.
void TexteMatiereBulletin(QString& Texte);
void TexteSousMatiereBulletin(int32_t n, QString& Texte);
void TexteMoyenneEleveBulletin(int32_t n, QString& Texte);
void TexteMoyenneClasseBulletin(int32_t n, QString& Texte);
void TexteMoyenneInfBulletin(int32_t n, QString& Texte);
void TexteMoyenneSupBulletin(int32_t n, QString& Texte);
void TexteCoeffBulletin(int32_t n, QString& Texte);
void TexteNbDevoirsBulletin(int32_t n, QString& Texte);
void TexteProfesseurBulletin(int32_t n, QString& Texte);
void TexteLigneAppreciationBulletin(int32_t k, int32_t i, QString& Texte);
void TexteSurMatiereBulletin(QString& Texte);
// Line i of the current council entry.
void TexteLigneAppreciationGeneraleBulletin(int32_t i, QString& Texte);
void TexteMoyenneGeneraleEleveBulletin(QString& Texte);
void TexteMoyenneGeneraleClasseBulletin(QString& Texte);
void TexteAbsencesBulletin(QString& Texte);

// ---- Typing comments on the card (the current student, PeriodeCourante) ----
enum ResultatAppreciationBulletin : uint8_t {
  AppreciationEnregistree,  // added, replaced or deleted; the base is marked modified
  AppreciationInchangee,    // nothing to do (no comment and an empty text, or the same text)
  AppreciationRefusee,      // the insert was refused; nothing changed
  AppreciationNonAutorisee,
  AppreciationPeriodeCloturee,
};
// The answer of the comments' one write (KalAppreciation) as the screens give it.
enum ResultatEcritureAppreciation : uint8_t;
ResultatAppreciationBulletin ResultatBulletinDeLEcriture(ResultatEcritureAppreciation Ecriture);
// Teacher comments: the head, or a logged-in teacher who is main teacher of the student's class.
bool SaisieAppreciationsProfesseursAutorisee();
// Council comments: the head, or such a main teacher when the base lets teachers enter them.
bool SaisieAppreciationsConseilAutorisee();
// The student's comment of a rubric for a service (0: a council rubric), "" when none.
QString AppreciationBulletin(uint32_t Service, uint32_t Rubrique);
// Adds, replaces (cut to Limite) or, with an empty text, deletes.
ResultatAppreciationBulletin EnregistrerAppreciationBulletin(uint32_t Service, uint32_t Rubrique, const QString& Texte,
                                                             int32_t Limite);
// Deletes every teacher comment of the current student in PeriodeCourante for a service.
ResultatAppreciationBulletin SupprimerAppreciationsServiceBulletin(uint32_t Service);
