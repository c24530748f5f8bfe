// The curve graph: broken-line curves of grades over equal columns, with an optional grey area
// for a reference series behind them. Each grid row is one grade point.
#pragma once

#include "VclControlGrille.h"

#include <QPoint>

#include <cstdint>
#include <functional>

// Every column's width: the columns share the width and never scroll.
int LargeurColonneCourbe(int Largeur, int MargeGauche, int NombreColonnes);
// The point of a grade in a column of width w above the base line (hundredths multiplied first).
QPoint PointCourbe(int Colonne, int w, int Base, int HauteurLigne, uint16_t Valeur);

class TVekGrapheCourbe : public TVekControlGrille {
  Q_OBJECT

 public:
  explicit TVekGrapheCourbe(QWidget* Parent = nullptr);

  int32_t NombreCourbes() const { return FNombreCourbes; }
  // Takes effect at the next paint.
  void FixerNombreCourbes(int32_t n) { FNombreCourbes = n; }
  uint8_t AvecCourbeFond = 0;

  std::function<uint16_t(QObject* Sender, uint32_t NumCourbe, int ACol)> SurValeurCourbe;
  std::function<TCouleur(QObject* Sender, uint32_t NumCourbe)> SurCouleurCourbe;
  std::function<uint16_t(QObject* Sender, int ACol)> SurValeurCourbeFond;

  void Dessiner(QPainter& p) override;

 private:
  void DessinerFond(QPainter& p);
  int32_t FNombreCourbes = 0;
};
