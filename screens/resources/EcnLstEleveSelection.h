// The student pick list docked under the class or group list: the students of the selected
// classes (over the displayed period) or groups, one row each. Picking students sets the
// students' selection of the whole program and tells the dependent screens.
#pragma once

#include "ChaineCourte.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeLigneEleveSelection {
  int32_t PositionEleve;  // position in the students' name index
  int32_t PositionRessource;  // position of the class or group in its name index
  uint32_t NumeroEleve;
  ChaineCourte<20> Nom;
  uint8_t Present;  // in the class now, or listed through a group
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneEleveSelection) == 36);

class TFicheListeElevesSelection : public QWidget {
 public:
  explicit TFicheListeElevesSelection(QWidget* Parent = nullptr);

  TVekPanel* PanelElevesSelection;
  TVekPanel* PanelTitreElevesSelection;
  QLabel* TitreSelectionListeElevesSelection;
  TVekPanel* TitreListeElevesSelection;
  QLabel* LabelElevesSelection;
  TVekPanel* PanelListeElevesSelection;
  TVekSortedStringList* ListeElevesSelection;

  void DefinirColonnesListeElevesSelection();
};
inline TFicheListeElevesSelection* FicheListeElevesSelection = nullptr;

extern bool ListeElevesSelectionAffichee;

// A student list: its work rows and their sort records. The pick list has one; a print engine
// may fill its own.
struct TypeListeEleves {
  TypeLigneEleveSelection* Lignes = nullptr;
  TypeLigneTri* Tri = nullptr;
};
extern TypeListeEleves ListeElevesEcran;
// The list RemplirListeElevesSelection fills; the pick list's unless an engine switched its own in.
extern TypeListeEleves* ListeElevesCourante;
// The pick list's tables.
extern TypeLigneEleveSelection*& TableLignesElevesSelection;
extern TypeLigneTri*& TableTriElevesSelection;

// Points ListeElevesCourante at a list for its lifetime and puts the previous one back.
class GardeListeEleves {
 public:
  explicit GardeListeEleves(TypeListeEleves* Liste);
  ~GardeListeEleves();
  GardeListeEleves(const GardeListeEleves&) = delete;
  GardeListeEleves& operator=(const GardeListeEleves&) = delete;

 private:
  TypeListeEleves* Precedente;
};
// Frees a list's tables.
void DetruireListeEleves(TypeListeEleves& Liste);
extern TypeTableauIndices SelectionListeElevesSelection;
extern TypeEleve EleveCourantSelection;
extern ChaineCourte<30> ColonneTriSelection;

void AfficherListeElevesSelection(QWidget* Hote);
void MasquerListeElevesSelection();
void RafraichirListeElevesSelection(bool Reconstruire);
// The resource list gets a third of the usable height and the pick list is placed under it.
void RetaillerListeElevesSelection();
// Column widths and font by width class, row height by height class.
void AjusterPoliceListeElevesSelection();
void PlacerListeElevesSelection();
// Rebuilds the current list's work and sort tables from a set of classes (3, the students over
// the selected period) or groups (4); its work rows in index 1 follow the students' name order.
void RemplirListeElevesSelection(uint8_t Genre, const TypeTableauIndices& Ensemble);
// Keys of the sort records from the column under the cursor.
void TrierElevesSelection();
// Sort key of a pick-list column number (NumeroColonneSelectionEleve) for the current student;
// 4 is the birth date of the teacher edition's list. False for another number.
bool CleTriEleveSelection(uint8_t Numero, ChaineCourte<40>& Cle);
void ReselectionnerElevesSelection();
void NoterSelectionListeElevesSelection();
// SelectionOrdonneeEleves follows the students' selection: picks appended, a student dropped
// leaves 0 at his rank when several are selected.
void OrdonnerSelectionEleves(bool Multiple);
// "Elèves : rows / total"; the total is the base's students, or beside a report card or a grade
// statement the students of the current teacher's classes.
void AfficherInfosListeElevesSelection();
// The student of the n-th selected row made current; false when none.
bool PositionnerEleveSelection(int32_t n);
// The record numbers of the students in row order.
std::vector<uint32_t> ElevesListeSelection();
void LibererListeElevesSelection();
// Screens told after a pick: the class graphs (not built yet, nothing to do), the report card
// and the grade statement.
void RafraichirGraphesClasse();
void RafraichirBulletinEleve();
void RafraichirReleveNotes();
// The refreshes of the report card and the grade statement, set by each screen while it is
// shown (nullptr while hidden: this list cannot see those screens).
using Rafraichissement = void (*)();
inline Rafraichissement RafraichissementBulletin = nullptr;
inline Rafraichissement RafraichissementReleveNotes = nullptr;
inline Rafraichissement RafraichissementGraphesClasse = nullptr;
