// The students of the selected classes or groups (view 1 of the class and group data views):
// the work table of KalAffEleve shown as a list sorted by one column; one selected class or
// group adds existing students through its "Ajouter" row.
#pragma once

#include "KalEleve.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class TFicheAffichageEleve : public QWidget {
 public:
  explicit TFicheAffichageEleve(QWidget* Parent = nullptr);

  TVekPanel* PanelEleve;
  TVekPanel* PanelFenetreEleve;
  TVekPanel* PanelTitreEleve;
  TVekPanel* PanelListeEleve;
  TVekSortedStringList* ListeEleve;
  bool Affichee = false;
  // The students in display order (record numbers), rebuilt with the work table.
  std::vector<uint32_t> Lignes;

  void DefinirColonnes();
  // The name column, then the class column, widened to their students' texts while all the
  // columns take at most Place pixels.
  void ElargirColonnes(int32_t Place);
  void SurSelection();
  void SurTrierColonnes();
  void SurSuppression();
};
inline TFicheAffichageEleve* FicheAffichageEleve = nullptr;

// The creation row's buffer: a copy of the last selected student.
extern TypeEleve EleveCreation;

void AfficherAffichageEleves(QWidget* Hote, int32_t Argument);
void MasquerAffichageEleves();
void RafraichirAffichageEleves(uint8_t Argument);
void RetaillerAffichageEleves();
void RafraichirElevesDesClasses();
void RafraichirElevesDesGroupes();
// The students picked in the pick list join the selected group, or the selected class (those
// who have grades and a class stay, with a message each).
void AjouterElevesSelectionnes(const std::vector<uint32_t>& Eleves);
// The creation row's "Ajouter": the students' pick list over the list, then the chosen students
// added; false when nothing was chosen.
bool AjouterElevesChoisis(TVekStringList* L);
// The student of the n-th selected row (rows in increasing order) made current.
bool PositionnerEleveAffichage(int32_t n);
// Take the first selected student out of the selected groups / classes after confirmation.
bool RetirerEleveDesGroupesSelectionnes();
bool RetirerEleveDesClassesSelectionnees();
