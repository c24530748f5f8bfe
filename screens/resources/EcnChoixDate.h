// The small calendar dialog through which screens ask for one date next to where the user
// clicked; it can also answer that there is no date.
#pragma once

#include "Dates.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

class QCalendarWidget;
class QPushButton;
class TVekPanel;

class TFicheChoixDate : public QDialog {
 public:
  explicit TFicheChoixDate(QWidget* Parent = nullptr);

  QCalendarWidget* Calendrier;
  TVekPanel* PanelAucune;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
  TypeDate DateChoisie = 0;  // 0: no date
  TypeDate DateMin = 0, DateMax = 0;  // 0 or less: no limit

  void BtnOkClick();
  void PanelAucuneClick();
};

inline TFicheChoixDate* FicheChoixDate = nullptr;

// Top-left corner of a dialog of that size asked at Point, kept inside the main window.
QPoint PositionChoixDate(const QPoint& Point, const QRect& Principale, const QSize& Taille);

// True when ended with OK; Date is then the chosen day, or 0 for "Aucune date". A bound of 0
// or less is no limit; a day outside the bounds is refused at OK with a message (a given date
// outside them is shown as it is, never moved to the bound). An empty caption keeps "Choix de
// la date".
bool ChoisirDate(const QString& Titre, const QPoint& Point, TypeDate& Date, TypeDate DateMin, TypeDate DateMax);
