// The resident teacher list (resource list 2), which lends its panels to the areas.
#pragma once

#include <QWidget>

class TFicheListeProfesseurs : public QWidget {
 public:
  explicit TFicheListeProfesseurs(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheListeProfesseurs"); }
};

inline TFicheListeProfesseurs* FicheListeProfesseurs = nullptr;
