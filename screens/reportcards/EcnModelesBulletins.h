// The report-card template editor (tab "Maquettes des bulletins"): the list of templates with
// their creation, duplication, renaming and deletion, and the two parameter columns of the
// selected template.
#pragma once

#include "ChaineCourte.h"
#include "VCLListeColonnes.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>

struct TypeBulletin;

// The zone line height z and the text line height t of a parameter column of that height.
struct LignesZones {
  int z = 22;
  int t = 14;
};
LignesZones LignesColonneParam1(int Hauteur);
LignesZones LignesColonneParam2(int Hauteur);

class TFicheAffichageModelesBulletins : public QWidget {
 public:
  explicit TFicheAffichageModelesBulletins(QWidget* Parent = nullptr);

  TVekPanel* PanelModeles;
  TVekPanel* PanelTitreModeles;
  TVekPanel* PanelFenetreListe;
  TVekStringList* ListeModeles;
  TVekPanel* VekPanelParam1;
  TVekSpeedButton* BtnCreer;
  TVekPanel* VekPanelParam2;

  // One rubric row: its box, its label panel and, for orientation, "..." and the periods.
  struct LigneRubrique {
    QCheckBox* Case = nullptr;
    TVekPanel* Libelle = nullptr;
    TVekSpeedButton* Bouton = nullptr;
    QLabel* Periodes = nullptr;
  };
  TVekPanel* VekPanelObservations;
  TVekPanel* VekPanelApprConseil;
  TVekPanel* VekPanelOrientation;
  TVekPanel* VekPanelResponsable;
  std::array<LigneRubrique, 3> RubriquesProfesseurs;
  std::array<LigneRubrique, 3> RubriquesGenerales;
  std::array<LigneRubrique, 3> RubriquesOrientation;
  // les enseignants, la moyenne générale, les coefficients, le nombre de notes, les moyennes sup et inf
  std::array<QCheckBox*, 5> OptionsColonnes{};
  QCheckBox* CheckBoxResponsable;
  TVekPanel* VekPanelResp1;

  TVekPanel* VekPanelEnteteEts;
  QRadioButton* RadioButtonEnTete;
  QRadioButton* RadioButtonNom;
  TVekPanel* VekPanelNom;
  TVekPanel* PanelAdresseEnvoi;
  QCheckBox* CheckBoxAdresseEnvoi;
  TVekPanel* VekPanelEnteteEleve;
  // Né(e) le, Redoublant, Absences, Effectif, Date, Professeur principal, Conseil de classe
  std::array<QCheckBox*, 7> OptionsEntete{};
  QCheckBox* CheckBoxRetards;
  TVekPanel* PanelPage;
  TVekSpeedButton* SpeedButton1;
  TVekSpeedButton* SpeedButton2;
  TVekPanel* VekPanelApercu;
  TVekPanel* PanelFormat;
  // portrait with and without the address, landscape with and without
  std::array<QLabel*, 4> Apercus{};
  // The small picture button of each numbered zone, 1 to 6.
  std::array<TVekSpeedButton*, 6> BoutonsZones{};
  QFileDialog* SelectionLogo;

  void AfficherModele();
  void AfficherPeriodes();
  void FixerPortrait();
  void FixerPaysage();
  void OuvrirPeriodesOrientation();

  void ListeModelesSurSelection();
  void ListeModelesSurSuppression();
  void BtnCreerClick();
  void PanelModelesPreResize();

 private:
  void DefinirColonnes();
  void EditerNom(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void ActiverParametres(bool Actifs);
  void CreerZones();
  void VekPanelParam1PreResize();
  void VekPanelParam2PreResize();
  void VekPanelApercuPreResize();
  // A box whose handler runs on a left mouse-down with the negation of its state.
  QCheckBox* Case(QWidget* Parent, const QString& Texte, std::function<void(bool)> Action);
  void LigneRubriques(std::array<LigneRubrique, 3>& Lignes, TVekPanel* Zone, bool Conseil, int32_t Premier);
  void CaseRubrique(bool Conseil, int32_t Rubrique, bool Coche);
  void EditerLibelle(TVekPanel* Panneau, bool Conseil, int32_t Rubrique);
  void EditerTexte(TVekPanel* Panneau, ChaineCourte<30> TypeBulletin::*Champ);
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
  std::map<QObject*, std::function<void(bool)>> ActionsCases;
  std::map<QObject*, std::function<void()>> DoubleClics;
};

extern TFicheAffichageModelesBulletins* FicheAffichageModelesBulletins;
// The list row selected when the editor was last hidden (1 at start, 0 none).
extern uint32_t ModeleSelectionne;

void AfficherModelesBulletins(QWidget* Hote);
void MasquerModelesBulletins();
void RetaillerModelesBulletins();
// The list's row count set to the number of templates.
void CompterModelesBulletins();
