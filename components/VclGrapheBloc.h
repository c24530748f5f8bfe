// The block graph: one signed quantity per column, drawn as a shaded block rising above or
// hanging below the middle line of the grid; one grid row is one unit of the value.
#pragma once

#include "VclControlGrille.h"

#include <QWidget>

#include <functional>
#include <vector>

// Column width: MaxColonnesVisibles columns share the width when there are more columns (they
// scroll), otherwise the columns share it, kept between 48 and 68.
int LargeurColonneBloc(int Largeur, int MargeGauche, int MaxColonnesVisibles, int NombreColonnes);
// The block of a value in a column (Gauche, Largeur) of a grid of NombreLignes rows.
QRect RectangleBloc(double Valeur, int HauteurLigne, int NombreLignes, int Gauche, int Largeur);

class TVekGrapheBloc;

class TObjetBloc : public QWidget {
  Q_OBJECT

 public:
  TObjetBloc(TVekGrapheBloc* Graphe, QWidget* Parent, int Numero);
  int32_t Numero;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  TVekGrapheBloc* FGraphe;
};

class TVekGrapheBloc : public TVekControlGrille {
  Q_OBJECT

 public:
  explicit TVekGrapheBloc(QWidget* Parent = nullptr);
  ~TVekGrapheBloc() override;

  // Asked with the graph's form as Sender.
  std::function<TCouleur(QObject* Sender, int Colonne)> SurCouleurBloc;
  std::function<QString(QObject* Sender, int Colonne)> SurLibelleBloc;
  std::function<double(QObject* Sender, int Colonne)> SurValeurBloc;

  Qt::CursorShape CurseurObjetFils() const { return FCurseurObjetFils; }
  void SetCurseurObjetFils(Qt::CursorShape v) { FCurseurObjetFils = v; }
  const std::vector<TObjetBloc*>& Blocs() const { return FBlocs; }

 private:
  friend class TObjetBloc;
  void PlacerBlocs();
  void ChangerNombreBlocs(int n);
  std::vector<TObjetBloc*> FBlocs;
  Qt::CursorShape FCurseurObjetFils = Qt::ArrowCursor;
};
