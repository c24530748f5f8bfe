// The service list model: the services of a selection of teachers, classes, groups or students
// (or all services) as a sorted table of display rows, with the column texts shared by the
// lists that show services. It needs no widgets; the cell drawing is in KalAffServiceDessin.
#pragma once

#include "ChaineCourte.h"
#include "Longset.h"

#include <QString>

#include <array>
#include <cstdint>

// One display row. Subject, sub-subject, class, group, teacher and report-card group fields are
// positions in the name order of their tables (0 = none), so that comparing them compares names.
#pragma pack(push, 1)
struct TypeLigneService {
  uint8_t LignePrincipale;  // 1 heading, 0 child row (sub-service or attached per-class part)
  int32_t CleTri1Nombre;
  int32_t CleTri2Nombre;
  ChaineCourte<40> CleTri1Texte;
  ChaineCourte<40> CleTri2Texte;
  uint32_t Service;  // record number
  uint32_t Matiere;
  uint32_t SousMatiere;
  uint32_t Classe;
  uint32_t Groupe;
  uint32_t Professeur;
  uint32_t ServiceParent;  // record number of the service the row is listed under
  uint32_t SurMatiere;
  uint32_t MatiereParent;
  uint32_t ClasseParent;
  uint32_t GroupeParent;
  uint32_t ProfesseurParent;
  uint32_t NombreDevoirs;
  uint32_t NombreSousServices;
  uint32_t NombreServicesRattaches;
  uint32_t NombreServicesDeSaClasse;
  uint32_t NombrePartiesRattachees;
  uint32_t Rattachement;  // record number of the service it is attached to
  int16_t Coefficient;
  int16_t CoefficientGeneral;
  uint8_t Facultatif;
  uint8_t CoefficientApplicable;
  uint8_t CoefficientGeneralApplicable;
  uint8_t CoefficientDifferent;
  uint8_t CoefficientGeneralDifferent;
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneService) == 172);

struct TypeListeServices {
  TypeLigneService* Lignes = nullptr;  // the row table, nil until computed
  uint8_t Calculee = 0;
  uint8_t GroupeeParClasse = 0;
  TypeTableauIndices Professeurs;  // the selected teachers of the teacher kind
  uint8_t Genre = 0;               // 0 all, 2 teachers, 3 classes, 4 groups, 5 students
  uint8_t SansNombreDevoirs = 0;   // rows left without their assignment counts
  ChaineCourte<30> ColonneTri1;
  ChaineCourte<30> ColonneTri2;
};

// The list every routine below works on; nil when none.
extern TypeListeServices* ListeServicesCourante;
// The instance shared by the services screen and the service pick list.
extern TypeListeServices ListeServicesEcran;
// The services screen's sort cursor 1 and 2 column names of each resource-list kind 0..5; the
// print of the services follows them.
extern std::array<std::array<QString, 2>, 6> ColonnesTriServices;

// Points ListeServicesCourante at a list for its lifetime and puts the previous one back.
class GardeListeServices {
 public:
  explicit GardeListeServices(TypeListeServices* Liste);
  ~GardeListeServices();
  GardeListeServices(const GardeListeServices&) = delete;
  GardeListeServices& operator=(const GardeListeServices&) = delete;

 private:
  TypeListeServices* Precedente;
};

// Ids: record numbers of the selection of the resource list of that kind.
// A record's position in its table's name order (index 2), or its number when the table has no
// such index; 0 for no record. The table may move.
uint32_t PositionNom(void* Table, uint32_t Numero);
// Moves a table to a position PositionNom gave; false when no record is there.
bool AllerPositionNom(void* Table, uint32_t Position);

void CalculerListeServices(uint8_t Genre, const TypeTableauIndices& Identifiants);
void TrierListeServices(const QString& Colonne1, const QString& Colonne2);
void ViderListeServices();

// A list of its own made current for its lifetime, emptied and the previous one put back after.
struct ListeServicesPropre {
  TypeListeServices Liste;
  GardeListeServices Garde{&Liste};
  ListeServicesPropre() = default;
  ~ListeServicesPropre() { ViderListeServices(); }
  ListeServicesPropre(const ListeServicesPropre&) = delete;
  ListeServicesPropre& operator=(const ListeServicesPropre&) = delete;
};
void EmpilerPositionListeServices();
void DepilerPositionListeServices();
// Typing search on ListeServicesEcran: the row's position in the display order, or -1.
int32_t ChercherLigneService(const QString& Texte);
uint32_t ProfesseurLigneService();
uint32_t NombreLignesServices();

// Texts of the current row.
void TexteServiceMatiere(QString& Texte);
void TexteServiceMatiereCourt(QString& Texte);
void TexteServiceEleve(bool Inverse, QString& Texte);
void TexteServiceProfesseur(QString& Texte);
// Texts of a row shared by the services screen and the printing of service lists.
void TexteServiceCoefficientMatiere(const TypeLigneService& Ligne, QString& Texte);
void TexteServiceNombreDevoirs(const TypeLigneService& Ligne, QString& Texte);
void TexteServiceCoefficientGeneral(const TypeLigneService& Ligne, QString& Texte);
