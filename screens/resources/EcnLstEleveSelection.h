// The student pick list docked under the class or group list: the students of the selected
// classes (over the displayed period) or groups, one row each. Picking students sets the
// students' selection of the whole program and tells the dependent screens.
#pragma once

#include "ChaineCourte.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalLstEleveSelection.h"
#include "Longset.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

#include <cstdint>
#include <vector>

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
