// The teacher extraction dialog: the teachers who teach the ticked subject equivalences
// become the extracted ones.
#pragma once

#include "Longset.h"
#include "VCLListeTriee.h"

#include <QDialog>
#include <QPushButton>

class QLabel;
class QPainter;

// The tick of the extraction lists, at the top left corner of a cell.
void DessinerCoche(QPainter& p, const QRect& Cellule);

class TFicheExtraction : public QDialog {
 public:
  explicit TFicheExtraction(QWidget* Parent = nullptr);
  ~TFicheExtraction() override;

  QLabel* Memo1;
  TVekSortedStringList* ListeMatieres;
  QPushButton* BtnValider;
  QPushButton* BtnFermer;
  // Record numbers of the ticked equivalences.
  TypeTableauIndices EquivalencesCochees;

  void FormShow();
  void ListeMatieresSurSelection();
  void BtnValiderClick();
};

extern TFicheExtraction* FicheExtraction;
void AfficherExtractionProfesseurs();
