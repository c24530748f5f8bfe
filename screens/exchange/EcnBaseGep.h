// The dialog that replaces the open base's absences by those of a GEP export folder.
#pragma once

#include <QDialog>

class QLabel;
class QFrame;
class QPushButton;
class TDirectoryListBox;
class TDriveComboBox;

class TFicheBasesGEP : public QDialog {
 public:
  explicit TFicheBasesGEP(QWidget* Parent = nullptr);
  ~TFicheBasesGEP() override;

  QLabel* LabelRepertoire;
  QLabel* LabelLecteurs;
  TDriveComboBox* DriveComboBoxLecteurs;
  TDirectoryListBox* DirectoryListBoxRepertoires;
  QLabel* LabelRepertoireCourant;
  QFrame* PanelBase;
  QLabel* LabelBaseTrouvee;
  QLabel* LabelBasePartielle;
  QPushButton* BtnFichiersManquants;
  QPushButton* BoutonCharger;
  QPushButton* BtnAnnuler;

  void FormCreate();
  void FormDestroy();
  void DirectoryListBoxRepertoiresChange();
  void MettreAJourFicheAbsences();
  // "Importer": may raise what the import raises.
  void ImporterAbsencesGEP();
  void BoutonChargerClick();
  void BtnFichiersManquantsClick();
  void BtnAnnulerClick();
};

inline TFicheBasesGEP* FicheBasesGEP = nullptr;

void PreparerImportAbsencesGEP(TFicheBasesGEP* Fiche);
void AfficherImportAbsencesGEP(TFicheBasesGEP* Fiche);
