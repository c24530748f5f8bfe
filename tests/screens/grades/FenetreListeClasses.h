// A main window of the given size with the real class list docked on its tabs, the listed
// classes shown and extracted; and its closing.
#pragma once

#include "EcnInactivite.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "EcnVide.h"
#include "KalClasse.h"
#include "TableInd.h"

#include <QSize>

#include <cstdint>
#include <initializer_list>

inline void OuvrirFenetreListeClasses(QSize Taille, std::initializer_list<uint32_t> Classes) {
  for (uint32_t c : Classes) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Visible = 1;
    TableClasses->Extraite = 1;
    ModifierEnregistrement(TableClasses);
  }
  EcranPrincipal = new TEcranPrincipal;
  EcranPrincipal->resize(Taille);
  EcranPrincipal->show();
  FicheListeClasses = new TFicheListeClasses;
  InstallerListeClasses();
  DescripteursListesRessources[3].Liste = ZoneListeRessource(3)->Liste();
  EcranPrincipal->RealignerZoneClient();
  CalculerTailleEcran(true);
}

inline void FermerFenetreListeClasses() {
  PermuterOnglet(0, 0);
  LibererFichesDifferees();
  LibererListeElevesSelection();
  delete FicheListeClasses;
  FicheListeClasses = nullptr;
  delete EcranPrincipal;
  EcranPrincipal = nullptr;
  ColonneTriClasses = QStringLiteral("ColClasseNom");
}
