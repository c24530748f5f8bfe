// The per-class layout of the report card (tab " Personnalisation des disciplines par classe"):
// the subjects of the class chosen in the class list in report-card order, their groups, arrows,
// the sub-service and subject-average columns and the copy of another class's layout.
#pragma once

#include "VCLListeColonnes.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class TFichePersoBulletin : public QWidget {
 public:
  explicit TFichePersoBulletin(QWidget* Parent = nullptr);

  TVekPanel* PanelPrincipal;
  TVekPanel* PanelTitrePerso;
  TVekPanel* PanelGauche;
  TVekSpeedButton* BtnChoixModele;
  TVekPanel* PanelCommentaireGauche;
  TVekSpeedButton* BtnFlecheHaut;
  TVekSpeedButton* BtnFlecheBas;
  std::array<QLabel*, 18> LabelsG{};
  TVekSpeedButton* BtnOrdreParDefaut;
  TVekPanel* PanelCentre;
  TVekStringList* ListePerso;
  TVekPanel* PanelDroite;
  TVekPanel* PanelDroite1;
  TVekPanel* PanelDroite2;
  std::array<QLabel*, 18> LabelsD{};
  TVekSpeedButton* BtnRegrouper;
  TVekSpeedButton* BtnDissocier;
  QLabel* BmpCoche1;
  QLabel* BmpCoche2;
  QCheckBox* CheckBoxAfficherMoyenneRegroupement;

  // The selected lines (record numbers of TableLignesPerso).
  std::vector<uint32_t> Selection;
  // The class shown (record number), 0 when none; the commands act on it alone.
  uint32_t Classe = 0;
  // That class made current; false when none is shown.
  bool AllerClasse() const;

  void DefinirColonnes();
  void FixerHauteursLignes();
  // Shows the class's lines, or the title alone when no class is selected.
  void Afficher(bool AvecClasse);

  void ListePersoSurSelection();
  void BtnRegrouperClick();
  void BtnDissocierClick();
  void BtnFlecheClick(bool Haut);
  void BtnOrdreParDefautClick();
  void BtnChoixModeleClick();
  void CheckBoxAfficherMoyenneRegroupementClick(bool Coche);
  void PanelPrincipalPreResize();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  // The grid's data rows selected again on these lines.
  void Reselectionner(const std::vector<std::pair<int32_t, int32_t>>& Cles);
  std::vector<std::pair<int32_t, int32_t>> ClesSelection() const;
  void ApresRegroupement();
  int XClic = -1;
  std::vector<uint32_t> PilePointeurs;
};

extern TFichePersoBulletin* FichePersoBulletin;

void AfficherPersoBulletin(QWidget* Hote);
void MasquerPersoBulletin();
void RetaillerPersoBulletin();
void RafraichirPersoBulletin();
// Empties the list's selection when the screen exists.
void RafraichirListePersoBulletin();
bool PersoBulletinAffiche();
