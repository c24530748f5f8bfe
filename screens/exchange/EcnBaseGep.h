// The dialog that chooses a GEP export folder and imports from it into the open base: its
// absences, which replace the base's, or its students (with what they refer to).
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
  // The folder examined for the students: "Elèves" and its required files.
  void MettreAJourFicheEleves();
  void BoutonChargerClick();
  void BtnFichiersManquantsClick();
  void BtnAnnulerClick();
};

inline TFicheBasesGEP* FicheBasesGEP = nullptr;

void PreparerImportAbsencesGEP(TFicheBasesGEP* Fiche);
void AfficherImportAbsencesGEP(TFicheBasesGEP* Fiche);
void PreparerImportElevesGEP(TFicheBasesGEP* Fiche);
void AfficherImportElevesGEP(TFicheBasesGEP* Fiche);
