// The resident class list (resource list 3), which lends its panels to the areas.
#pragma once

#include <QWidget>

class TFicheListeClasses : public QWidget {
 public:
  explicit TFicheListeClasses(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheListeClasses"); }
};

inline TFicheListeClasses* FicheListeClasses = nullptr;
