// The resident group list (resource list 4), which lends its panels to the areas.
#pragma once

#include <QWidget>

class TFicheListeGroupes : public QWidget {
 public:
  explicit TFicheListeGroupes(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheListeGroupes"); }
};

inline TFicheListeGroupes* FicheListeGroupes = nullptr;
