// The shared pick-list popup, resident for the whole run.
#pragma once

#include <QWidget>

class TFicheSelection : public QWidget {
 public:
  explicit TFicheSelection(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheSelection"); }
};

inline TFicheSelection* FicheSelection = nullptr;
