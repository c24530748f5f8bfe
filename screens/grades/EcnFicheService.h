// The detachable service card window, resident for the whole run.
#pragma once

#include <QWidget>

class TFicheService : public QWidget {
 public:
  explicit TFicheService(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheService"); }
};

inline TFicheService* FicheService = nullptr;
