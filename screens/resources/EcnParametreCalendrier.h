// The "Calendrier et jours fériés" tab of the settings dialog: the first day of the school year,
// the school-year text, the worked half-days of the week and the closed days, edited with the mouse.
#pragma once

#include "Dates.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabBar;
class TCustomGrille;
class TVekStringList;

class TPageCalendrier : public QWidget {
 public:
  explicit TPageCalendrier(QWidget* Parent = nullptr);

  QLabel* LabelCommentaireFerie;
  TCustomGrille* GrilleSaisieOuvres;
  QWidget* PanelPremierLundi;
  QDateEdit* DT1erJour;
  QLineEdit* AnneeScolaire;
  QTabBar* TabSetCalendrier;
  TCustomGrille* GrilleSaisieQuinzaine;
  QLabel* PanelJoursFeries;
  TVekStringList* ListeJoursFeries;
  // The closed-day records, in identifier order.
  std::vector<uint32_t> JoursFeries;
  // The worked half-days as the grid shows them during a drag.
  uint8_t OuvresGrille[14] = {};
  // Called after the first day changed (the dialog reloads the period pickers).
  std::function<void()> SurPremierJourChange;

  // Month tabs, tab shown, titles, first day and school year, list and work copy from the base.
  void Installer();
  void VekEdit1erJourChange();
  void AnneeScolaireChange();
  void TabSetCalendrierChange(int Onglet);
  // The day of a cell of the calendar grid.
  TypeDate JourCellule(int Col, int Row) const;
  bool DansAnnee(TypeDate Jour) const;
  bool JourFerieAffiche(int Col, int Row) const;
  // Left-button editing of the closed days: press, move over cells, release.
  void AppuiCalendrier(int Col, int Row);
  void MouvementCalendrier(int Col, int Row);
  void RelacheCalendrier();
  // The same for the worked half-days (Col: the day from Monday, Row: 0 morning, 1 afternoon).
  void AppuiOuvres(int Col, int Row);
  void MouvementOuvres(int Col, int Row);
  void RelacheOuvres();
  void RafraichirJoursFeries();
  // A selected row shows the month tab of its first day.
  void ListeJoursFeriesSurSelection();
  void SupprimerJourFerieSelectionne();

 private:
  void DessinerJour(int Col, int Row, class QPainter& p, const QRect& R);
  void DessinerDemiJournee(int Col, int Row, class QPainter& p, const QRect& R);
  bool FRemplissage = false;
  TypeDate FPremierJourOuverture = 0;
  bool FGlisseCalendrier = false;
  int FAncre = 0, FDerniere = -1;
  std::array<uint8_t, 42> FCopie{};
  bool FGlisseOuvres = false;
  int FAncreCol = 0, FAncreRow = 0;
  uint8_t FValeurOuvres = 0;
};

// The first cell of the calendar grid: the Monday on or before the 1st of the month tab shown.
TypeDate PremierLundiGrille();

// The closed-day list: the columns "Férié du" and " au " over the records of JoursFeries, one
// title row, deletion allowed.
void InitialiserListeJoursFeries(TVekStringList* Liste, const std::vector<uint32_t>* JoursFeries);
