// The resident student list (resource list 5), which lends its panels to the areas.
#pragma once

#include <QWidget>

class TFicheListeEleves : public QWidget {
 public:
  explicit TFicheListeEleves(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheListeEleves"); }
};

inline TFicheListeEleves* FicheListeEleves = nullptr;
