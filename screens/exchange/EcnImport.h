// "Importation de données ASCII": the dialog of the text import of students (kind 5) and of
// student x group links (kind 4), over the import of the exchange library.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TVekSelection;

class TFicheImport : public QDialog {
 public:
  TFicheImport(uint8_t Genre, QWidget* Parent = nullptr);

  QLabel* TitreImport;
  QGroupBox* GroupBoxFormat;
  QRadioButton* SelTab;
  QRadioButton* SelVirgule;
  QRadioButton* SelPointVirgule;
  QRadioButton* SelAutre;
  QLineEdit* EditAutre;
  QCheckBox* CheckSauterTitre;
  QGroupBox* GroupBoxFichier;
  QLineEdit* EditNomFichier;
  QPushButton* BtnParcourir;
  QGroupBox* GroupBoxChamps;
  QLabel* PanelTitreOrigine;
  QLabel* PanelTitreDestination;
  TVekSelection* VekSelectionChamps;
  QLabel* LabelCommentaire;
  QGroupBox* GroupBoxContenu;
  QLabel* Commentaire;
  QProgressBar* JaugeImport;
  QPushButton* BtnImporter;
  QPushButton* BtnAnnuler;

  uint8_t Genre() const { return FGenre; }
  void FormShow();
  void TesterActivationBoutonImporter();
  void BtnParcourirClick();
  void BtnValiderClick();
  // The separator the buttons give (a null character when "Autre :" has none).
  QChar Separateur() const;

 private:
  void RemplirChamps();
  void ListeChange();
  bool SurRequetePassage(uint32_t Element) const;
  uint8_t FGenre;
  int32_t FLignes = 0;
};

// The folder of the last file examined, kept until the program ends.
extern QString RepertoireImportASCII;

// Creates the dialog for the kind, shows it modally and frees it.
void AfficherImportASCII(uint8_t Genre);
