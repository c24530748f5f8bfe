// The BULLETINS area: a page control whose five tabs host the screens of the report cards
// (templates, per-class layout, the report card by student, comment entry, verification).
#pragma once

#include "EcnOnglets.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QTabWidget>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class TFicheBulletins : public QWidget {
 public:
  explicit TFicheBulletins(QWidget* Parent = nullptr);

  QTabWidget* OngletBulletins;
  // PanelModeles, PanelPersoBulletin, PanelBulletins, PanelListeEleveClient, PanelVerification
  std::array<TVekPanel*, 5> Panneaux{};
  TVekPanel* PanelBulletins() const { return Panneaux[2]; }
  TVekPanel* PanelBoutonsBulletin;
  TVekSpeedButton* BtnAffListe;
  TVekSpeedButton* BtnAffEleve;

  void OngletBulletinsChange(int Page);
  void BtnAffichageClick(TVekSpeedButton* Sender);
  // The comment-entry tab's view follows ModeAffichageAppreciations.
  void BasculerAffichageAppreciations();
  int PageCourante() const { return PagePrecedente; }

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  int PagePrecedente = -1;
  bool Changement = false;
};

extern TFicheBulletins* FicheBulletins;
// The view of the comment-entry tab: 1 the teacher's students by service, 2 one student at a time.
extern uint8_t ModeAffichageAppreciations;

void AfficherBulletins(QWidget* Principal, int32_t SousOnglet);
void MasquerBulletins();
void RafraichirBulletins(uint8_t Argument);
void RetaillerBulletins();
// The page shown while the area is current, -1 otherwise.
int PageBulletins();

std::unique_ptr<TZoneEcran> InitialiserZoneBulletins();
