// GardeTailleEcran: the main window's sizes and size classes that a screen test sets, put back when it ends.
#pragma once

#include "EcnVide.h"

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
