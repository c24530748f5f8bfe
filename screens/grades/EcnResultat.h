// The RESULTATS area: a page control whose tabs host the teacher results, the class results,
// the simulations and the Ecartis comparison, each with the resource list it needs.
#pragma once

#include "EcnOnglets.h"
#include "VekPanel.h"

#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class TFicheResultats : public QWidget {
 public:
  explicit TFicheResultats(QWidget* Parent = nullptr);

  QTabWidget* OngletResultats;
  // PanelProfesseurs, PanelClasses, PanelSimulation, PanelEcartis, PanelEcartisProf
  std::array<TVekPanel*, 5> Panneaux{};
  TVekPanel* PanelProfesseurs() const { return Panneaux[0]; }
  TVekPanel* PanelClasses() const { return Panneaux[1]; }
  TVekPanel* PanelSimulation() const { return Panneaux[2]; }
  TVekPanel* PanelEcartis() const { return Panneaux[3]; }

  void AjusterOnglets();
  void OngletResultatsChange(int Page);
  int PageCourante() const { return PagePrecedente; }

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  int PagePrecedente = -1;
  bool Changement = false;
};

extern TFicheResultats* FicheResultats;

void AfficherOngletResultats(QWidget* Principal, int32_t SousOnglet);
void MasquerOngletResultats();
void RafraichirOngletResultats(uint8_t Reconstruire);
void RetaillerOngletResultats();
// The page shown while the area is current, -1 otherwise.
int PageResultats();

std::unique_ptr<TZoneEcran> InitialiserZoneResultats();
