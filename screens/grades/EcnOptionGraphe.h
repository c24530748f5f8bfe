// The options of the class graphs and of the averages table: which subject equivalences are shown
// for the level of the selected classes and in which order (kept in the level x equivalence links
// of the base), and, for the graphs, three display options of the histogram.
#pragma once

#include "VCLSelection.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <vector>

struct TypeMatiereGraphe {
  int32_t Ordre = 0;
  uint32_t Equivalence = 0;
  uint32_t Niveau = 0;
  uint8_t Affichee = 0;
};

// One row per equivalence, in the order shown (shown first, then order).
extern std::vector<TypeMatiereGraphe> TableMatieresGraphe;

// Rebuilds the rows from the class graphs' records (from the averages table's service rows when
// view 1 is current) and the links of the level.
void RemplirTableMatieresGraphe(uint32_t Niveau);
// Equivalences passed to the shown ones, after Derniere (the last shown before, 0 for none), or
// back to the hidden ones; each change goes to the graphs or the table and into its link.
void PasserMatieresGraphe(const std::vector<uint32_t>& Equivalences, bool VersAffichees, uint32_t Derniere);
// The two equivalences that exchanged places in the shown list (Premiere now first), and that
// list in its new order.
void MonterMatiereGraphe(uint32_t Premiere, uint32_t Seconde, const std::vector<uint32_t>& Affichees);
void DescendreMatiereGraphe(uint32_t Premiere, uint32_t Seconde, const std::vector<uint32_t>& Affichees);

class TFicheOptionGraphe : public QDialog {
 public:
  explicit TFicheOptionGraphe(QWidget* Parent = nullptr);

  QGroupBox* GroupBoxSelection;
  QLabel* TitreDisponibles;
  QLabel* TitreAffichees;
  TVekSelection* SelectionMatiere;
  QGroupBox* GroupOptions;
  QCheckBox* CheckBoxMoyenneClasse;
  QCheckBox* CheckBoxRepartition;
  QCheckBox* CheckBoxMoyenneNiveau;
  QPushButton* BtnFermer;

  // Fills the lists from the graphs or the averages table of the selected classes.
  void Remplir();

 private:
  void CheckBoxClick(QCheckBox* Sender);
  uint32_t FNiveau = 0;
};

extern TFicheOptionGraphe* FicheOptionGraphe;

// Shows the dialog modally, then releases it (deferred).
void OuvrirOptionsGraphe();
