// "IMPRESSION": the report-card print settings (page, fonts, cell heights, margins, which
// services without grades are printed, copies and scope), and the loop that shows it and
// runs the report-card engine.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdint>
#include <functional>

struct TDemandeImpression;

// The scope radio buttons for the counts of selected students, of students of the selected
// classes and of all students: the choice (possibly changed) and which buttons are enabled.
struct EtatChoixBulletins {
  uint8_t Choix = 0;
  bool Selection = true, Extraction = true, Totalite = true;
};
EtatChoixBulletins ChoisirDocumentsBulletins(uint8_t Choix, uint32_t Selection, uint32_t Extraction, uint32_t Tout);

// The cell heights follow each other: the least maximum for a minimum, the greatest minimum
// for a maximum (millimetres).
int32_t MaximumMinimalCellule(int32_t Minimum);
int32_t MinimumMaximalCellule(int32_t Maximum);

class TOngletMiseEnPage;

class TFicheParamImpListeBulletin : public QDialog {
  Q_OBJECT

 public:
  explicit TFicheParamImpListeBulletin(QWidget* Parent = nullptr);

  int Tag = 12;
  // The engine "Imprimer" and "Aperçu" run: the report-card engine unless a test gives another.
  std::function<void(const TDemandeImpression&)> Moteur;

  QLabel* LabelTitre;
  QLabel *LabelImprimante, *LabelImprimante1, *LabelFormat, *LabelFormat1;
  QPushButton* BtnConfig;
  QLabel* Label1;
  QComboBox* ComboBoxNumCopies;
  QGroupBox* GroupBoxChoix;
  QRadioButton *RadioBtnSelection, *RadioBtnExtraction, *RadioBtnTotalite;
  QPushButton *BtnValider, *BtnPrevoir, *BtnAnnuler;
  QTabWidget* TabbedNoteBook;
  TOngletMiseEnPage* OngletMiseEnPage;
  QComboBox* TailleCommentaire;
  QCheckBox* CBMoyenneGeneraleEnGras;
  QGroupBox* GroupBoxTailles;
  QLabel* ImageCellule;
  QComboBox *ComboBoxTailleMin, *ComboBoxTailleMax;
  // Options 0 to 5 of the services then of the sub-services (no sub-service box for option 6).
  QCheckBox* CBServices[6];
  QCheckBox* CBSousServices[6];
  QRadioButton *RBAnnotation, *RBSansAnnotation;

  // The controls loaded again from the current variant.
  void AffecterLesValeurs();
  void TailleMinChangee();
  void TailleMaxChangee();
  void BtnConfigClick();
  void BtnImprimerClick();
  void BtnPrevoirClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void ChoisirDocuments();

  bool FChargement = false;
  bool FMontre = false;
};

// Shows the dialog in a loop and runs the engine on "Imprimer" or "Aperçu" (zoom 90) for the
// request, its scope and copies as the dialog leaves them.
void ParametrerImpressionBulletins(int Tag, TDemandeImpression Demande);
