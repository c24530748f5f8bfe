// The comment-entry assistant (the library as a small window over a comment cell) and the
// settings window "Edition des appréciations", which edits the library kind by kind.
#pragma once

#include "EcnAppreciationGenerique.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>

#include <array>
#include <cstdint>

class TFicheParamAppreciation : public QDialog {
 public:
  explicit TFicheParamAppreciation(QWidget* Parent = nullptr);

  QTabWidget* OngletAppreciationGenerique;
  // Panelcomportement, PanelProgression, PanelConseil, PanelDemande, PanelAvis, PanelDecision
  std::array<TVekPanel*, 6> Panneaux{};
  QCheckBox* CBAffichageAssistant;
  QPushButton* BtnFermer;

  void OngletAppreciationGeneriqueChange(int Page);

 protected:
  void showEvent(QShowEvent* Evenement) override;

 private:
  int PagePrecedente = -1;
  bool Changement = false;
};

extern TFicheParamAppreciation* FicheParamAppreciation;

// Opens the assistant on the kind of a rubric code 1..9 and waits for its answer. On a
// validation Texte becomes the chosen generic comment's text.
enum ResultatAssistant : uint8_t { AssistantSaisir, AssistantValide, AssistantAnnule };
ResultatAssistant LancerAssistantAppreciation(int32_t Rubrique, QString& Texte);
// The menu command "Edition des appréciations".
void OuvrirEditionAppreciations();
