// Area 2 (SERVICES): five tabs, each docking the services screen beside the resource list
// that selects what it shows ("Tous les services" docks none).
#pragma once

#include "EcnOnglets.h"
#include "VekPanel.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QTabWidget;

class TFicheServices : public QWidget {
 public:
  explicit TFicheServices(QWidget* Parent = nullptr);

  QTabWidget* OngletServices;
  std::array<TVekPanel*, 5> Panneaux{};  // PanelGeneral ... PanelEleves

  void OngletServicesChange();

 private:
  int FPageCourante = -1;
};
inline TFicheServices* FicheServices = nullptr;

// Resource-list kind docked by each page.
constexpr uint8_t GenresPagesServices[5] = {0, 2, 3, 4, 5};

void AfficherServices(QWidget* Principal, int32_t SousOnglet);
void MasquerServices();
void RafraichirServices(uint8_t Argument);
void RetaillerServices();
// The area as the dispatcher sees it, with its menu commands, registered while the caller keeps it.
std::unique_ptr<TZoneEcran> InstallerOngletServices();
