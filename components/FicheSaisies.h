// The resident form that holds the shared controller of the in-place entry fields.
#pragma once

#include <QWidget>

class TFicheSaisies : public QWidget {
 public:
  explicit TFicheSaisies(QWidget* Parent = nullptr) : QWidget(Parent) { setObjectName("FicheSaisies"); }
};

inline TFicheSaisies* FicheSaisies = nullptr;
