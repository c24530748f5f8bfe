// The print wait window: the engine's message and an "Interrompre" button the engines poll
// between pages and documents; the other windows are disabled while an engine runs.
#pragma once

#include "DemandeImpression.h"
#include "Patience.h"

#include <QFrame>
#include <QPushButton>

#include <cstdint>
#include <functional>

class TPatienterImp : public TFenetrePatience {
  Q_OBJECT

 public:
  TPatienterImp(QWidget* Owner, const QString& Message);
  ~TPatienterImp() override;

  QWidget* Panel3;
  QPushButton* Interrompre;
  TGraphicPanel* Texte;
  QFrame* Bevel1;
  // 1 once the user has confirmed the interruption.
  uint8_t Interrompu = 0;

  // Shows the window while Moteur runs; it is closed however Moteur ends, and its exception
  // goes on to the caller.
  static void Executer(const QString& Message, const std::function<void()>& Moteur);

 protected:
  void Terminer() override;

 private:
  void InterrompreClick();
};

// The window of the engine running now, or none.
extern TPatienterImp* PatienterImp;

// The engines' wait window: this window, and its interruption.
TInterfaceAttenteImpression& AttentePatienterImp();
