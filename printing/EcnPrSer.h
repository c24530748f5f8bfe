// "Liste des services": the settings of the services list print (layout, scope, copies,
// "Impression séparée"), and the loop that shows it and runs the services engine. The form is
// shared with the student sheets' settings (EcnPrEle), which differ only by their record,
// their scope buttons and their texts.
#pragma once

#include "EcnOngletMiseEnPage.h"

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

// The form of the services and student-sheet settings; Prefixe begins every text key.
class TFicheParamImpSimple : public QDialog {
  Q_OBJECT

 public:
  TFicheParamImpSimple(const char* Prefixe, QWidget* Parent);

  int Tag = 10;

  QLabel* LabelTitre;
  TOngletMiseEnPage* OngletMiseEnPage;
  // The tab's controls that the dialogs built on this one change.
  QToolButton *BtnPortrait, *BtnPaysage;
  QGroupBox* Polices;
  QLabel* LabelTailleStandard;
  QComboBox* TailleStandard;
  QGroupBox* Marges;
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

  void BtnConfigClick();
  void ComboBoxNumCopiesChange(int Rang);

 protected:
  // The fields of the variant edited.
  virtual ChampsParametresImpression Champs() = 0;
  // Captions, visibility and checks of the scope buttons.
  virtual void ChoisirDocuments() = 0;
  // The form's own controls loaded from the variant on show and activation, after the shared
  // ones and while Chargement() holds.
  virtual void ChargerOptions() {}
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void done(int r) override;
  QString Texte(const char* Role, const QString& Defaut) const;
  // Runs a handler; a printer error is shown, never passed to the event loop.
  void Proteger(const std::function<void()>& Action);
  // Hides the form and has Executer show it again (hiding ends exec()).
  void Reprendre();
  // True while the controls are being loaded: their change handlers store nothing.
  bool Chargement() const { return FChargement; }
  // "Sélection (n)" and "Tout (n)" with their counts; the selection is kept while it holds documents.
  void ChoisirSelectionOuTout();

 private:
  void FormShow();
  void FormActivate();
  void SelectionnerCopies();

  const char* FPrefixe;
  bool FChargement = false;
  bool FReprendre = false;
};

// The form of the results and simulations prints: with several classes selected the layout choice
// ("Note des élèves" or "Note des classes") takes the scope's place; the option box holds the shading
// and teacher-name boxes.
class TFicheParamImpResultats : public TFicheParamImpSimple {
  Q_OBJECT

 public:
  QGroupBox* GroupBoxOption = nullptr;
  QRadioButton *RadioButtonEleve = nullptr, *RadioButtonClasse = nullptr;
  QCheckBox *FondDeLigneAlternee = nullptr, *AvecNomProf = nullptr;

 protected:
  using TFicheParamImpSimple::TFicheParamImpSimple;
  // The shading and teacher-name boxes, in the untitled option box.
  void CreerCasesOptions();
  // The layout choice, placed just after the scope box.
  void CreerChoixNotes(const QString& Titre, const QString& Eleve, const QString& Classe);
  void ChoisirDocuments() override;
};

// The number of classes selected in the classes list.
uint32_t NombreClassesSelectionnees();

// The variant of a list's settings for the current list (subjects 0, teachers 1, groups 2,
// classes 3); any other list keeps Variante.
void ChoisirVarianteListe(uint8_t& Variante);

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
