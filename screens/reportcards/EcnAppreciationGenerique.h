// The library of generic comments: families of one rubric kind on the left, the selected
// family's comments on the right. Docked in a tab of "Edition des appréciations", or shown as
// the assistant window from a comment cell.
#pragma once

#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>

class QEventLoop;

// The window's answers.
enum : int32_t { ResultatAucun = 0, ResultatOK = 1, ResultatAnnuler = 2, ResultatOui = 6 };

class TFicheAppreciation : public QWidget {
 public:
  explicit TFicheAppreciation(bool Assistant, QWidget* Parent = nullptr);
  ~TFicheAppreciation() override;

  TVekPanel* PanelListeGenerique;
  TVekPanel* PanelFamille;
  TVekSortedStringList* ListeFamille;
  TVekPanel* PanelAppreciation;
  TVekSortedStringList* ListeAppreciation;
  TVekPanel* PanelMemo;
  QPushButton* BtnValider;
  QPushButton* BtnAnnuler;
  QPushButton* BtnFermer;
  QCheckBox* CBAffichageAssistant;
  // Under the comments' titles while the kind has no category: how to start one.
  QLabel* LabelAucuneCategorie;

  // Set by the buttons and the double click; ResultatAucun while the window is open.
  int32_t Resultat = ResultatAucun;
  // The assistant's wait for an answer, ended by the first answer.
  QPointer<QEventLoop> Attente;
  void Repondre(int32_t Reponse);
  // F1: the help window.
  std::function<void()> SurAide;
  // The form serves as the assistant (true) or is docked in the settings window.
  const bool Assistant;
  // The selected family (record number, 0 none).
  uint32_t FamilleSelectionnee = 0;

  void RemplirFamilles();
  void RemplirAppreciations();
  void SelectionFamille();
  void SelectionAppreciation();
  // Column widths of the two lists (the cell width is 2 pixels less).
  void FixerLargeurs(int32_t Familles, int32_t Appreciations, int32_t HauteurListes);
  void Disposer();

 protected:
  void resizeEvent(QResizeEvent* Evenement) override;
  void closeEvent(QCloseEvent* Evenement) override;
  void keyPressEvent(QKeyEvent* Evenement) override;

 private:
  void EditerFamille(int32_t ACol, int32_t ARow, bool& Continuer);
  void EditerAppreciation(int32_t ACol, int32_t ARow, bool& Continuer);
  void ActiverBoutons(bool Actifs);
};

// The kind shown (0 to 8), and its caption.
extern uint8_t TypeAppreciationCourant;
QString LibelleTypeAppreciation(uint8_t Type);
// The kind of a rubric code 1 to 9 of the callers; any other code leaves Courant.
uint8_t TypeDuCodeRubrique(int32_t Code, uint8_t Courant);
extern int32_t LargeurFamilles;
extern int32_t LargeurAppreciations;
// A deletion confirmation of the library is on screen: a click outside does not close the assistant.
extern bool SuppressionDemandee;
// The assistant window's remembered place (top 0: none).
extern int32_t HautAssistant, GaucheAssistant, HauteurAssistant;

extern TFicheAppreciation* FicheAppreciation;
TFicheAppreciation* AfficherBibliothequeAppreciations(TVekPanel* Hote, bool AvecBoutons);
void LibererBibliothequeAppreciations();
