// The report-card tab of the BULLETINS area: the card of the student picked in the docked
// student pick list, laid out as on paper, with its comments typed in place.
#pragma once

#include "EcnParamAppreciation.h"
#include "KalAffBulletin.h"
#include "KalAnnexes.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

class TFicheAffichageBulletin : public QWidget {
 public:
  explicit TFicheAffichageBulletin(QWidget* Parent = nullptr);
  ~TFicheAffichageBulletin() override;

  TVekPanel* PanelBulletin;
  TVekPanel* PanelTitreBulletin;
  TVekPanel* PanelFenetreBulletin;
  TVekSortedStringList* BulletinEleve;
  QPlainTextEdit* MemoAppreciation;  // hidden; the model wraps with CouperTexteBulletin
  TVekPanel* PanelMoyenne;
  QLabel* Label1;
  TVekPanel* Panel1;
  TVekPanel* Panel2;
  TVekPanel* PanelAbsence;
  QLabel* Label2;
  TVekPanel* Panel4;
  TVekPanel* PanelRetard;
  QLabel* LabelOrientation;
  TVekPanel* PanelOrientation;
  TVekSortedStringList* ListeOrientation;
  QLabel* LabelApprGenerales;
  TVekPanel* PanelAppreciationsGenerales;
  TVekSortedStringList* ListeAppreciationsGenerales;

  // The screen's own model, and the student whose card it holds (record number, 0 none).
  TypeAffichageBulletin Affichage;
  uint32_t EleveBulletin = 0;
  // The cell filled through the assistant, painted yellow (column, row; -1 none).
  int32_t ColonneAssistant = -1, LigneAssistant = -1;

  void PanelBulletinPreResize();
  void DefinirColonnes();
  void FixerLargeursColonnes();
  void FixerHauteursLignes();
  // Hides the card's parts with a title.
  void MasquerBulletin(const QString& Titre);

 private:
  // The lists' pointer events: the current grid row and council entry, saved and restored
  // around each painted zone.
  void SauverPointeurs();
  void RestaurerPointeurs();
  std::vector<std::pair<uint32_t, uint32_t>> Pointeurs;
  void EditerAppreciation(int32_t k, int32_t ACol, int32_t ARow, bool& Continuer);
  void EditerAppreciationGenerale(TVekSortedStringList* Liste, bool Orientation, int32_t ACol, int32_t ARow, bool& Continuer);
};

// The report-card screens' builders: a panel named Nom; a label named Nom in bold Arial of Pixels pixels.
TVekPanel* PanneauBulletin(QWidget* Parent, const char* Nom);
QLabel* EtiquetteBulletin(QWidget* Parent, const char* Nom, const QString& Texte, int Pixels);

extern TFicheAffichageBulletin* FicheAffichageBulletin;
extern bool AffichageBulletinAffiche;

// While AssistantSaisieActif (kept in the ".app" file), a comment cell is filled through
// LancerAssistantAppreciation.

void AfficherAffichageBulletin(QWidget* Hote);
void MasquerAffichageBulletin();
void RetaillerAffichageBulletin();
void RafraichirAffichageBulletin();
