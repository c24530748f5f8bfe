// GardeTailleEcran: the main window's sizes and size classes that a screen test sets, put back when it ends.
// GardeGrandesPolices: the larger fonts of the display, put back when it ends.
#pragma once

#include "EcnVide.h"

#include <QApplication>
#include <QFont>

class GardeTailleEcran {
 public:
  GardeTailleEcran() = default;
  ~GardeTailleEcran() {
    LargeurClient = FLargeur;
    HauteurUtile = FHauteur;
    ClasseLargeurEcran = FClasseLargeur;
    ClasseHauteurEcran = FClasseHauteur;
  }
  GardeTailleEcran(const GardeTailleEcran&) = delete;
  GardeTailleEcran& operator=(const GardeTailleEcran&) = delete;

 private:
  int32_t FLargeur = LargeurClient, FHauteur = HauteurUtile, FClasseLargeur = ClasseLargeurEcran,
          FClasseHauteur = ClasseHauteurEcran;
};

// The display's larger fonts (120 pixels per inch where the program was drawn at 96): the texts
// set in points a quarter larger on windows laid out in pixels, and PetitesPolices down, as the
// program finds them at its start.
class GardeGrandesPolices {
 public:
  GardeGrandesPolices() {
    PetitesPolices = false;
    QFont grande = FPolice;
    grande.setPointSizeF(FPolice.pointSizeF() * 120 / 96);
    QApplication::setFont(grande);
  }
  ~GardeGrandesPolices() {
    QApplication::setFont(FPolice);
    PetitesPolices = FPetites;
  }
  GardeGrandesPolices(const GardeGrandesPolices&) = delete;
  GardeGrandesPolices& operator=(const GardeGrandesPolices&) = delete;

 private:
  bool FPetites = PetitesPolices;
  QFont FPolice = QApplication::font();
};
