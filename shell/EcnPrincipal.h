// The program's single top-level window: its caption, the start and full menus that
// follow the loaded state of the base, the client area into which the areas dock, and
// the decision whether the program may close.
#pragma once

#include "VclCanva.h"

#include <QLabel>
#include <QMainWindow>

#include <cstdint>

class TFicheMenus;

class TEcranPrincipal : public QMainWindow {
 public:
  explicit TEcranPrincipal(QWidget* Parent = nullptr);
  ~TEcranPrincipal() override;

  void MarquerBaseModifiee();
  void MettreAJourTitre();
  // OnCharge of the base's file state: full menu and areas when loaded, start menu when not.
  void FichierKALCharge();

  // The client area: the tool bar at its top, the current area below.
  QWidget* ZoneClient;
  QLabel* LabelTestPolice;
  QWidget* PanelFocus;

  int LargeurZoneClient() const;
  int HauteurZoneClient() const;
  int HauteurBarreOutils() const;
  void RealignerZoneClient();

  // The window's menu: one of the two menu sets of the menus form.
  void FixerMenu(const QList<class QMenu*>& Menus);
  QList<class QMenu*> MenusAffiches() const { return Menus; }

 protected:
  void closeEvent(QCloseEvent* Evenement) override;
  void showEvent(QShowEvent* Evenement) override;
  void resizeEvent(QResizeEvent* Evenement) override;

 private:
  bool FormCloseQuery();
  QList<class QMenu*> Menus;
};

extern TEcranPrincipal* EcranPrincipal;

// "Eskolan - Version 1.1.1.3", then " - (" name [" modifié"] ")" when a base is loaded.
QString TitreFenetre(bool Charge, const QString& NomFichier, bool Modifie);

// The main window's colour dialog, shared by the subject list and the settings dialog, opened on
// that colour ($00BBGGRR); false when cancelled, else the colour chosen.
bool ChoisirCouleurPrincipale(uint32_t& Couleur);
