// The rows of the teacher's comment-entry list: one per student of a service, with his average,
// his assignment counts and his three teacher comments cut into lines. The tab and the
// comment-sheet printing each build into their own record, designated by ModeleBulletinClient.
#pragma once

#include "KalAffBulletin.h"
#include "KalCalcul.h"
#include "Stockage.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>

#pragma pack(push, 1)
struct TypeLigneBulletinClient {
  uint32_t CleTri;
  uint32_t PositionEleve;  // position in the student table's index 2
  ValeurNote Moyenne;      // -1 not concerned, -2 no grade
  uint32_t NombreDevoirsEvalues;
  uint32_t NombreDevoirs;
  uint32_t NombreLignes;
  uint8_t Facultatif;
  uint8_t Modifiable;
};
#pragma pack(pop)

struct TypeBulletinClient {
  ValeurNote MoyenneHaute = 0;
  ValeurNote MoyenneBasse = NoteNonConcernee;
  TypeLigneBulletinClient* Lignes = nullptr;
  // The display lines of teacher rubrics 1..3, by row record number.
  std::map<uint32_t, std::array<QStringList, 3>> LignesAppreciation;
};

// The measures comments are cut with: the tab's width class and its comment column widths.
// The tab sets them at each layout; the printing uses them as they are.
struct TypeMesuresBulletinClient {
  int32_t ClasseLargeur = 4;
  std::array<int32_t, 3> LargeursColonnes{180, 180, 180};
};
extern TypeMesuresBulletinClient MesuresBulletinClient;
// Width of the shown comment columns together, and font height, by width class.
int32_t LargeurAppreciationsClient(int32_t ClasseLargeur);
int32_t HauteurPoliceBulletinClient(int32_t ClasseLargeur);

extern TypeBulletinClient* ModeleBulletinClient;

// Points ModeleBulletinClient at a model for its lifetime and puts the previous one back.
class GardeBulletinClient {
 public:
  explicit GardeBulletinClient(TypeBulletinClient* Contexte);
  ~GardeBulletinClient();
  GardeBulletinClient(const GardeBulletinClient&) = delete;
  GardeBulletinClient& operator=(const GardeBulletinClient&) = delete;

 private:
  TypeBulletinClient* Precedent;
};
extern TPile PileBulletinClient;
// The tab's sort column, 1, 2 or 3.
extern int32_t ColonneTriBulletinClient;

// Rebuilds the rows for a service (record number) and a period id; the service list row of that
// service current. The service, its class and the class's template are current afterwards.
void CalculerBulletinClient(uint32_t Service, uint32_t Periode);
void ViderBulletinClient();
void EmpilerPositionBulletinClient();
void DepilerPositionBulletinClient();
uint32_t CleTriBulletinClient(const QString& Colonne);
// The same key for a row given.
uint32_t CleTriLigneBulletinClient(const TypeLigneBulletinClient& Ligne, const QString& Colonne);
// Cuts the current student's comments in the current service into the current row's lists;
// the larger of Minimum and the longest line count.
uint32_t DecouperAppreciationsClient(uint32_t Minimum, uint32_t Periode);
// 255 with one shown teacher rubric, 210 with two, 180 with three; the current template.
int32_t LongueurMaxAppreciationClient();
// Makes the row of rank n (1-based) in index 1 order current; false when there is none.
bool AllerLigneBulletinClient(uint32_t n);
uint32_t NombreLignesBulletinClient();

void TexteNomEleveClient(QString& Texte);
void TexteNombreDevoirsClient(QString& Texte);
void TexteMoyenneEleveClient(QString& Texte);
void TexteLigneAppreciationClient(int32_t k, int32_t n, QString& Texte);
int32_t NombreLignesAppreciationClient(int32_t k);
void TexteMoyenneServiceClient(QString& Texte);
void TexteMoyenneBasseClient(QString& Texte);
void TexteMoyenneHauteClient(QString& Texte);

// The current row's comment of rubric k for the service in PeriodeCourante, cut to
// LongueurMaxAppreciation; "" when none.
QString AppreciationClient(uint32_t Service, int32_t k);
// Stores the current row's comment of rubric k: added whole (up to 255), replaced cut to
// LongueurMaxAppreciation, deleted when the text is empty; then the row's lines rebuilt.
ResultatAppreciationBulletin EnregistrerAppreciationClient(uint32_t Service, int32_t k, const QString& Texte);
