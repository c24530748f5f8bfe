// The "Absences" page of the student record: the shown student's absences, entered, corrected
// and deleted in place, with their reasons and time slots.
#pragma once

#include "KalAbsence.h"
#include "VCLListeColonnes.h"
#include "VekPanel.h"

#include <QLabel>
#include <QWidget>

class TFicheAbsencesEleve : public QWidget {
 public:
  explicit TFicheAbsencesEleve(QWidget* Parent = nullptr);

  TVekPanel* PanelAffichageAbsences;
  TVekPanel* PanelTitreAbsences;
  QLabel* LabelTitreAbsences;
  TVekPanel* PanelAbsences;
  TVekStringList* ListeAbsences;
  // Lateness takes no part here: kept hidden.
  TVekPanel* PanelTitreRetard;
  TVekStringList* ListeRetards;

  // The selected absence's copy, or the absence being created.
  TypeAbsence AbsenceSaisie{};

  void DefinirColonnesAbsences();
  void AjusterListeAbsences();
  void RetaillerAbsencesEleve();
  void RafraichirListeAbsences();
  void NoterAbsenceSelectionnee();
  // The absence record of a data row (grid row), 0 when none; AbsenceSaisie becomes its copy.
  uint32_t AbsenceDeLaLigne(int32_t ARow);
};

inline TFicheAbsencesEleve* FicheAbsencesEleve = nullptr;
inline bool AbsencesEleveAffichee = false;

void AfficherAbsencesEleve(QWidget* Hote);
void MasquerAbsencesEleve();
void RafraichirAbsencesEleve();
// The refresh run when the settings dialog closes.
void InstallerRafraichissementAbsences();
