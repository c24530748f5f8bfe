// "Paramètres d'impression des listes": the settings of a resource list's print (layout, scope,
// copies) and its print columns, their order and widths in a preview grid; and the loop that
// shows it and runs the list engine.
#pragma once

#include "KalColon.h"
#include "VCLListeColonnes.h"
#include "VCLSelection.h"
#include "VekPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstdint>
#include <vector>

// The print kind of the variant shown.
extern uint8_t GenreImprime;
// Printable widths in millimetres of the current paper, portrait and landscape.
extern int32_t ZoneImprimeePortrait;
extern int32_t ZoneImprimeePaysage;
// The notebook page shown when the preview was last asked for.
extern int32_t PageNotebookListes;

// The modal result of the "Avec les élèves" check box.
constexpr int ResultatAvecEleves = 7;

class TFicheParamImpListe : public QDialog {
  Q_OBJECT

 public:
  explicit TFicheParamImpListe(QWidget* Parent = nullptr);

  int Tag = 10;

  QLabel* LabelTitre;
  QTabWidget* TabbedNoteBook;
  QGroupBox* GroupBoxChoix;
  QRadioButton* RadioBtnSelection;
  QRadioButton* RadioBtnExtraction;
  QRadioButton* RadioBtnTotalite;
  QLabel* Label1;
  QComboBox* ComboBoxNumCopies;
  QCheckBox* CheckBoxAvecEleve;
  QGroupBox* MiseEnPage;
  QToolButton* BtnPortrait;
  QToolButton* BtnPaysage;
  QLabel* Label30;
  QLabel* Label34;
  QGroupBox* Polices;
  QComboBox* NomDuFont;
  QLabel* Label20;
  QComboBox* TailleStandard;
  QGroupBox* Marges;
  QLabel *Label25, *Label26, *Label27, *Label28;
  QLineEdit *MaskEditHaut, *MaskEditBas, *MaskEditGauche, *MaskEditDroite;
  QLabel* LabelImprimante;
  QLabel* LabelImprimante1;
  QLabel* LabelFormat;
  QLabel* LabelFormat1;
  QPushButton* BtnConfig;
  QLabel* LabelTitreDePage;
  QPlainTextEdit* TitreDePage;
  QLabel* LabelPiedDePage;
  QPlainTextEdit* PiedDePage;
  QLabel* Panel3;
  TVekPanel* PanelLargeurImp;
  TVekStringList* ListeImpressionDonnees;
  QLineEdit* EditZoneImprimee;
  TGraphicPanel *GraphicPanel1, *GraphicPanel2, *GraphicPanel3, *GraphicPanel4, *GraphicPanel5, *GraphicPanel6;
  TVekSelection* VekSelectionNomDesColonnes;
  QPushButton* BtnValider;
  QPushButton* BtnPrevoir;
  QPushButton* BtnAnnuler;

  // The variant's settings shown again (every time the form becomes active).
  void AffecterLesValeurs();
  void AfficherParametresVariante(uint8_t v);
  void CalculerZonesImprimees();
  void AppliquerCatalogueApercu(uint8_t v);
  void RemplirSelectionColonnes(bool Redefinir);
  // The width row's text of a column of that print width, for a cell of that width.
  QString TexteLargeurColonne(int32_t Largeur, int32_t LargeurCellule) const;
  // The zone of the variant's orientation, in millimetres (0 when the margins fill the paper).
  int32_t ZoneVariante() const;

  void BtnPortraitClick();
  void BtnPaysageClick();
  void BtnConfigClick();
  void ChangerOrientation(bool Portrait);
  void MargeChangee(QLineEdit* Champ);
  void CheckBoxAvecEleveClick();
  void BtnImprimerClick();
  void BtnPrevoirClick();
  void BtnFermerClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void done(int r) override;

 private:
  void FormShow();
  void DefinirColonnesApercu();
  void ChoisirDocuments();
  void NomDuFontRemplir();
  void FixerLargeurReference();
  void EnregistrerRangsColonnes();
  void RangsSelonGrille();
  void ConvertirLargeursOrientation(bool VersPortrait);
  void ConvertirLargeursZone(int32_t Nouvelle, int32_t Ancienne);
  void MontrerZone();
  void ListeChange();
  void EchangerColonnes(uint32_t ElementA, uint32_t ElementB);
  // Runs a handler; a printer error is shown, never passed to the event loop.
  template <class F>
  void Executer(F&& Action);

  uint8_t FVariante = 0;
  bool FChargement = false;
  bool FMontre = false;
};

// Shows the lists dialog in a loop from the tag of the current list and runs the engine on
// "Imprimer" or "Aperçu"; "Avec les élèves" switches to the other variant.
void ParametrerImpressionListes(int Tag);
// The tag the print command opens the lists dialog with, from the current list and the
// "with students" flags.
int TagImpressionListes();
