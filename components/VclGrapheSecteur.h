// The radar graph: per grid cell, axes radiating from the centre at equal angles, one per item,
// with a student's grades joined as a closed outline and the class's as a dotted one.
#pragma once

#include "VclControlGrille.h"

#include <QPoint>

#include <cstdint>
#include <functional>

// The radius (a multiple of ValeurMax) and the pixels per grade point.
struct RayonRadar {
  int Rayon = 0;
  int Pas = 0;
};
RayonRadar CalculerRayonRadar(int LargeurColonne, int HauteurLigne, int ValeurMax);
// The distance from the centre of a grade on an axis of radius R.
int RayonValeur(int R, uint16_t Valeur, int ValeurMax);
// The end of axis k of N at radius R about the centre.
QPoint PointAxe(QPoint Centre, int R, int k, int N);
// Where a value marker's label goes for a point P about the centre C (codes of DessinerPointValeur).
uint8_t PositionLibelleRadar(QPoint P, QPoint C);
// The axis a point belongs to; -1 when there is no axis.
int ChercherSecteurEnPoint(QPoint Point, int LargeurColonne, int HauteurLigne, int ValeurMax, int NombreSecteurs);

class TVekGrapheSecteur : public TVekControlGrille {
  Q_OBJECT

 public:
  explicit TVekGrapheSecteur(QWidget* Parent = nullptr);

  int32_t NombreSecteurs() const { return FNombreSecteurs; }
  // Stores the count and repaints the surface at once.
  void SetNombreSecteurs(int32_t v);
  uint8_t AvecMoyenneClasse = 1;

  using TCouleurAxe = std::function<TCouleur(QObject* Sender, int Colonne, int Ligne, uint32_t NumSecteur)>;
  using TValeurAxe = std::function<uint16_t(QObject* Sender, int Colonne, int Ligne, uint32_t NumSecteur)>;
  TCouleurAxe SurCouleurAxe, SurCouleurFontAxe;
  std::function<QString(QObject* Sender, int Colonne, int Ligne, uint32_t NumSecteur)> SurLibelleAxe;
  TValeurAxe SurValeurClasse, SurValeurEleve;

  int SecteurEnPoint(QPoint Point) const;
  void Dessiner(QPainter& p) override;

 private:
  void DessinerAxes(QPainter& p, int c, int l, QPoint C, int R);
  void DessinerValeurs(QPainter& p, int c, int l, QPoint C, int R);
  int32_t FNombreSecteurs = 0;
};
