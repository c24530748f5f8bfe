// The per-student view of the tab "Saisie des appréciations": one student of one service at a
// time, with his grades per period, his progression curve against the class, his identity and
// the grid of his teacher comments, one row per period of the scheme.
#pragma once

#include "KalAffService.h"
#include "Longset.h"
#include "VCLGraphique.h"
#include "VCLListeColonnes.h"
#include "VclGrapheCourbe.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

// A caption painted turned a quarter left, read from bottom to top.
class TRotatedLabel : public QWidget {
 public:
  explicit TRotatedLabel(QWidget* Parent = nullptr) : QWidget(Parent) {}
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& v) {
    FCaption = v;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString FCaption;
};

class TFicheAppreciationBulletin : public QWidget {
 public:
  explicit TFicheAppreciationBulletin(QWidget* Parent = nullptr);
  ~TFicheAppreciationBulletin() override;

  TVekPanel* PanelAppreciationBulletin;
  TVekPanel* PanelTitre;
  QLabel* LabelClasse;
  QComboBox* ComboClasse;
  QLabel* LabelService;
  QComboBox* ComboService;
  QLabel* LabelEleve;
  QComboBox* ComboEleve;
  TVekSpeedButton* BtnPrecedent;
  TVekSpeedButton* BtnSuivant;
  TVekPanel* PanelListeNotes;
  std::array<TVekStringList*, 3> ListeNotes{};
  TVekPanel* PanelGraphe;
  TVekPanel* PanelFondTitreGraphe;
  TVekPanel* PanelTitreGraphe;
  QLabel* LabelNomClasse;
  QLabel* LabelNomEleve;
  TVekGrapheCourbe* GrapheCourbe;
  TVekPanel* PanelInfosEleve;
  QLabel* LabelNom;
  TVekPanel* PanelNom;
  QLabel* LabelPrenom;
  TVekPanel* PanelPrenom;
  QLabel* LabelNaissance;
  TVekPanel* PanelNaissance;
  QLabel* LabelDateEntree;
  TVekPanel* PanelDateEntree;
  QLabel* LabelSexe;
  TVekPanel* PanelSexe;
  QRadioButton* BtnSexeM;
  QRadioButton* BtnSexeF;
  QCheckBox* CheckBoxRedoublant;
  TVekStringList* ListeInfos;
  TVekPanel* PanelAppreciation;
  TVekStringList* ListeAppreciation;
  TVekPanel* PanelRotatedLabel;
  std::array<TRotatedLabel*, 3> RotatedLabelPeriode{};
  QPlainTextEdit* MemoSaisie;  // hidden

  // Periods of the scheme: 3 trimesters, 2 semesters, 1 otherwise.
  int32_t NombrePeriodes = 1;
  // Positions (student index 2) of the service's students, in ComboEleve's order.
  TypeTableauIndices ElevesService;
  // Positions (index 1) of the view's service rows, in ComboService's order.
  TypeTableauIndices LignesServices;
  // The view's own service list, current while the view is shown.
  TypeListeServices ListeServices;
  // The classes of ComboClasse (record numbers), in its order.
  std::vector<uint32_t> ClassesCombo;
  // The student shown (record number, 0 none).
  uint32_t EleveAffiche = 0;
  // His name and whole first names, as the grids' first rows show them.
  QString NomEleveAffiche;

  void ComboClasseChange();
  void ComboServiceChange();
  void ComboEleveChange();
  void BtnSuivantClick();
  void BtnPrecedentClick();

  void PanelTitrePreResize();
  void PanelAppreciationBulletinPreResize();
  void PanelInfosElevePreResize();
  void PanelAppreciationPreResize();
  void PanelListeNotesPreResize();

  // The grade grids and the curve of the student shown.
  void DefinirGrillesDevoirs();
  void DefinirCourbe();
  // The number of assignment columns of the grade grids.
  int32_t NombreColonnesDevoirs() const { return FColonnesDevoirs; }
  // The comment grid of the student shown.
  void DefinirGrilleAppreciation();
  void RemplirIdentite();
  // Editing comment cell (grid column, grid row); the answer to the grid in Continuer.
  void EditerAppreciation(int32_t ACol, int32_t ARow, bool& Continuer);
  // The teacher rubric (1..3) of a grid column.
  int32_t RubriqueColonne(int32_t ACol) const;
  // The comment text a cell shows, broken into the lines painted in 18-pixel bands.
  QStringList LignesCase(int32_t ACol, int32_t ARow) const;

 private:
  void DefinirListeInfos();
  void DefinirColonnesNotes(TVekStringList* L, int32_t Grille);
  void PeindreNotes(TVekStringList* L, int32_t Grille, int32_t Colonne, int32_t ARow, QRect& R);
  void PeindreInfos(int32_t Colonne, int32_t ARow, QRect& R);
  void PeindreAppreciation(int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState Etat);
  void MontrerEleve();
  int32_t FColonnesDevoirs = 0;
};

extern TFicheAppreciationBulletin* FicheAppreciationBulletin;
extern bool SaisieAppreciationsAffichee;
// Height of a comment line in the comment grid, whatever the font.
constexpr int32_t HauteurBandeAppreciation = 18;

void AfficherSaisieAppreciations(TVekPanel* Hote);
void InitialiserSaisieAppreciations();
void MasquerSaisieAppreciations();

// The period name over grade grid i (1..3) for TypeNotationCourant.
QString NomPeriodeGrille(int32_t Grille);
// The curve's column colours: red when the n-th assignment (from 1, period-then-date order) is
// the last of its period, silver otherwise; column 0 asks whether period 1 has none.
TCouleur CouleurColonneCourbe(int32_t n);
// Assignment column j (4, 5...) of grade grid i: the record of the points table it shows, made
// current; false when the column is past the period's assignments.
bool AllerPointColonne(int32_t i, int32_t j);
// Counts for column "3" of period i: the assignments with a grade of the student, and those
// with an average.
void CompterDevoirsPeriode(int32_t i, uint32_t& NotesEleve, uint32_t& Moyennes);
