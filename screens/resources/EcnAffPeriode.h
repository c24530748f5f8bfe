// The period selector: a small docked bar (a combo box and an optional pair of dates) that the
// resource lists place in their period panel. The choice lives in the program-wide period
// globals of the model; a change asks the current area to refresh.
#pragma once

#include "Dates.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QDateEdit;
class QLabel;
class TVekPanel;

class TFicheAffichagePeriode : public QWidget {
 public:
  // Hote: the panel the bar is made in, docked there from the start (the form by default).
  explicit TFicheAffichagePeriode(QWidget* Parent = nullptr, QWidget* Hote = nullptr);

  TVekPanel* PanelPeriode;
  TVekPanel* PanelCBPeriode;
  QComboBox* CBPeriode;
  TVekPanel* PanelDates;
  // Made when the dates are first shown.
  QDateEdit* SaisieDateDebutPeriode = nullptr;
  QDateEdit* SaisieDateFinPeriode = nullptr;

  uint8_t TypeNotation() const { return FTypeNotation; }
  bool Restreinte() const { return FRestreinte; }
  bool DatesAffichees() const { return FDatesAffichees; }
  int32_t DernierIndexFixe() const { return FDernierFixe; }

  void FixerTypeNotation(uint8_t Type);
  void FixerSelectionRestreinte(bool Restreinte);
  void Rafraichir();
  void CBPeriodeChange();
  void SaisieDateDebutPeriodeChange();
  void SaisieDateFinPeriodeChange();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void AfficherDates(bool Afficher);
  void CreerDates();
  void PlacerControles();

  uint8_t FTypeNotation = 0;
  bool FDatesAffichees = false;
  bool FRestreinte = false;
  int32_t FDernierFixe = 0;
  bool FRafraichissement = false;
};

inline TFicheAffichagePeriode* FicheAffichagePeriode = nullptr;
// The selector is docked somewhere.
extern bool SelecteurPeriodeAffiche;

void AfficherSelecteurPeriode(QWidget* Hote, bool Restreinte);
void MasquerSelecteurPeriode();
void PlacerSelecteurPeriode();
// Installs the model's hooks onto the selector (at start-up).
void InstallerSelecteurPeriode();

// ---- The rules of the combo, apart from the widget ----

// The combo's texts for a scheme (1 trimesters, 2 semesters, 3 continuous year), special periods
// excluded; DernierFixe receives the index of the last of them.
QStringList ElementsFixesPeriode(uint8_t Type, bool Restreinte, int32_t& DernierFixe);
// What choosing item i does to ModeSelectionPeriode, PeriodeCourante and PeriodeChoisieParType;
// the saved mode is forgotten unless Rafraichissement.
void AppliquerChoixPeriode(int32_t Item, int32_t DernierFixe, bool Restreinte, uint8_t Type, bool Rafraichissement);
// The item that shows the current choice (a vanished special period falls back to mode 2).
int32_t ItemChoixPeriode(int32_t DernierFixe, bool Restreinte, uint8_t Type);
