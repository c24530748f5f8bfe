// "Liste des services": the settings of the services list print (layout, scope, copies,
// "Impression séparée"), and the loop that shows it and runs the services engine. The form is
// shared with the student sheets' settings (EcnPrEle), which differ only by their record,
// their scope buttons and their texts.
#pragma once

#include "KalParametresImpression.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdint>
#include <functional>

// The fields of one variant of a settings record that the form edits.
struct ChampsParametresImpression {
  uint8_t* Portrait = nullptr;
  int32_t* MargeGauche = nullptr;
  int32_t* MargeHaut = nullptr;
  int32_t* MargeDroite = nullptr;
  int32_t* MargeBas = nullptr;
  int32_t* TailleStandard = nullptr;
  TexteImpression* TitreDePage = nullptr;
  TexteImpression* PiedDePage = nullptr;
  TexteImpression* NomDuFont = nullptr;
  uint8_t* ImpressionSeparee = nullptr;  // none on the student sheets
};

// The form of the services and student-sheet settings; Prefixe begins every text key.
class TFicheParamImpSimple : public QDialog {
  Q_OBJECT

 public:
  TFicheParamImpSimple(const char* Prefixe, QWidget* Parent);

  int Tag = 10;

  QLabel* LabelTitre;
  QLabel *LabelImprimante, *LabelImprimante1, *LabelFormat, *LabelFormat1;
  QPushButton* BtnConfig;
  QGroupBox* MiseEnPage;
  QToolButton *BtnPortrait, *BtnPaysage;
  QLabel *LabelPortrait, *LabelPaysage;
  QGroupBox* Polices;
  QLabel* LabelTailleStandard;
  QComboBox* TailleStandard;
  QComboBox* NomDuFont;
  QGroupBox* Marges;
  QLabel *LabelHaut, *LabelBas, *LabelGauche, *LabelDroite;
  QLineEdit *MaskEditHaut, *MaskEditBas, *MaskEditGauche, *MaskEditDroite;
  QLabel *LabelTitreDePage, *LabelPiedDePage;
  QPlainTextEdit *TitreDePage, *PieddePage;
  QLabel* LabelCopies;
  QComboBox* ComboBoxNumCopies;
  QGroupBox* GroupBoxChoix;
  QRadioButton *RadioBtnSelection, *RadioBtnExtraction, *RadioBtnTotalite;
  QGroupBox* Option;
  QCheckBox* UneParPage;
  QPushButton *BtnValider, *BtnPrevoir, *BtnAnnuler;

  // The form's run: exec again after "&Configurer" hid it.
  int Executer();

  void BtnPortraitClick();
  void BtnPaysageClick();
  void BtnConfigClick();
  void MargeChangee(QLineEdit* Champ);
  void ComboBoxNumCopiesChange(int Rang);

 protected:
  // The fields of the variant edited.
  virtual ChampsParametresImpression Champs() = 0;
  // Captions, visibility and checks of the scope buttons.
  virtual void ChoisirDocuments() = 0;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void done(int r) override;
  QString Texte(const char* Role, const QString& Defaut) const;
  // Runs a handler; a printer error is shown, never passed to the event loop.
  void Proteger(const std::function<void()>& Action);
  // Hides the form and has Executer show it again (hiding ends exec()).
  void Reprendre();
  // The form's own controls loaded from the variant, after the shared ones.
  virtual void ActiverOptions() {}
  // True while the controls are being loaded: their change handlers store nothing.
  bool Chargement() const { return FChargement; }

 private:
  void FormShow();
  void FormActivate();
  void NomDuFontRemplir();
  void SelectionnerCopies();

  const char* FPrefixe;
  bool FChargement = false;
  bool FReprendre = false;
};

class TFicheParamImpListeSer : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeSer(QWidget* Parent = nullptr);

 protected:
  ChampsParametresImpression Champs() override;
  void ChoisirDocuments() override;
};

// Shows the services dialog with the tag of the current list; the subjects list runs no engine.
void ParametrerImpressionServices(int Tag);
// The tag of the services dialog: 10 without a list or for subjects, 11 teachers, 12 groups,
// 13 classes.
int TagImpressionServices();
