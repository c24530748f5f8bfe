// The period choice of a template zone: for each notation type the periods whose report cards
// show the zone, ticked or not. Opened by the template editor on its current template and zone;
// each click writes the choice into the template.
#pragma once

#include "ChaineCourte.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QDialog>
#include <QLabel>

#include <cstdint>

#pragma pack(push, 1)
struct TypeLignePeriodeBulletin {
  int32_t Identifiant;  // 1..9, the row
  ChaineCourte<22> Libelle;
  uint8_t Genre;  // 0 heading, 1 period
  uint8_t Coche;
};
#pragma pack(pop)

// The council slot (1..6) of the current template whose periods are chosen.
extern int32_t RubriqueOrientationEditee;

class TFichePeriodeBulletin : public QDialog {
 public:
  explicit TFichePeriodeBulletin(QWidget* Parent = nullptr);
  ~TFichePeriodeBulletin() override;

  QLabel* LabelZone;
  TVekSortedStringList* ListePeriode;
  TVekPanel* PanelExplication;
  TVekSpeedButton* SpeedButton2;  // "Fermer"

  void ListePeriodeSurSelection();
  void SpeedButton2Click();

 private:
  TypeLignePeriodeBulletin* TablePeriodesBulletin = nullptr;
  void LibererTable();
};

// The template editor's period labels rewritten (in EcnModelesBulletins).
void AfficherPeriodesOrientation();
