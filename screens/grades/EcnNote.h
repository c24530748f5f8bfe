// The NOTES area: a page control whose tabs dock the teacher, class or group list with the
// grade-entry screen, or the class list with the grade statement.
#pragma once

#include "EcnOnglets.h"
#include "VekPanel.h"

#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class TFicheNotes : public QWidget {
 public:
  explicit TFicheNotes(QWidget* Parent = nullptr);

  QTabWidget* OngletNotes;
  std::array<TVekPanel*, 5> Panneaux{};  // PanelProfesseurs, PanelClasses, PanelGroupes, PanelReleve, PanelAffichageDevoir
  TVekPanel* PanelProfesseurs() const { return Panneaux[0]; }
  TVekPanel* PanelClasses() const { return Panneaux[1]; }
  TVekPanel* PanelGroupes() const { return Panneaux[2]; }
  TVekPanel* PanelReleve() const { return Panneaux[3]; }
  TVekPanel* PanelAffichageDevoir() const { return Panneaux[4]; }

  void OngletNotesChange(int Page);

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  int PagePrecedente = -1;
  bool Changement = false;
};

extern TFicheNotes* FicheNotes;

void AfficherNotes(QWidget* Principal, int32_t SousOnglet);
void MasquerNotes();
void RafraichirNotes(uint8_t Argument);
void RetaillerNotes();

// The area as the dispatcher sees it, registered while the caller keeps it (at start-up).
std::unique_ptr<TZoneEcran> InitialiserZoneNotes();
