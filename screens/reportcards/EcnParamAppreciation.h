// The comment-entry assistant (the library as a small window over a comment cell) and the
// settings window "Edition des appréciations", which edits the library kind by kind.
#pragma once

#include "EcnAppreciationGenerique.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRect>
#include <QSize>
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
  QPushButton* BtnAide;
  QPushButton* BtnFermer;

  void OngletAppreciationGeneriqueChange(int Page);

 protected:
  void showEvent(QShowEvent* Evenement) override;
  void keyPressEvent(QKeyEvent* Evenement) override;

 private:
  int PagePrecedente = -1;
  bool Changement = false;
};

extern TFicheParamAppreciation* FicheParamAppreciation;

// The report card the assistant is opened from (screen coordinates): its panel, the bottom of
// its window, and whether a row of it is selected.
struct OrigineBulletin {
  QRect Panneau;
  int32_t BasFenetre = 0;
  bool LigneSelectionnee = false;
};

// The assistant window's place: above the report card when Bulletin is given, else at the
// remembered place (Haut 0: none) or centred; centred too when it would pass the main window's
// bottom. Principale is the main window's size, Ecran the screen's available area.
QRect PlacementAssistant(const OrigineBulletin* Bulletin, QSize Principale, const QRect& Ecran, int32_t Haut, int32_t Gauche,
                         int32_t Hauteur);

// Opens the assistant on the kind of a rubric code 1..9 and waits for its answer. On a
// validation Texte becomes the chosen generic comment's text. Appelant is the cell's list: its
// window takes the keys back when the assistant closes (else the window active at the call).
// Eleve, the student the comment is for, is named in the assistant's caption.
enum ResultatAssistant : uint8_t { AssistantSaisir, AssistantValide, AssistantAnnule };
ResultatAssistant LancerAssistantAppreciation(int32_t Rubrique, QString& Texte, const OrigineBulletin* Bulletin = nullptr,
                                              QWidget* Appelant = nullptr, const QString& Eleve = QString());
// The menu command "Edition des appréciations".
void OuvrirEditionAppreciations();
