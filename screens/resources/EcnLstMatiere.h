// The resident subject list (resource list 1), which lends its panels to the areas.
#pragma once

#include <QWidget>

class TFicheListeMatieres : public QWidget {
 public:
  explicit TFicheListeMatieres(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheListeMatieres"); }
};

inline TFicheListeMatieres* FicheListeMatieres = nullptr;
