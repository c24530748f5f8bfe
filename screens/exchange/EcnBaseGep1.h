// The dialog that builds a new base from a GEP export folder: the folder pickers, the data
// kinds with the files each needs (red when absent, grey when deselected), and "Construire".
#pragma once

#include "VCLListe.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QFrame;
class TDirectoryListBox;
class TDriveComboBox;
class TVekStringList;

class TFicheBasesGEP1 : public QDialog {
 public:
  explicit TFicheBasesGEP1(QWidget* Parent = nullptr);
  ~TFicheBasesGEP1() override;

  QLabel* LabelTrouveBase;
  QLabel* LabelChoixDonnees;
  QLabel* LabelFichiersManquants;
  QLabel* LabelLecteurs;
  TDriveComboBox* DriveComboBoxLecteurs;
  QLabel* LabelChoixRepertoire;
  TDirectoryListBox* DirectoryListBoxRepertoires;
  QLabel* LabelRepertoireCourant;
  QFrame* PanelListe;
  TVekStringList* ListFichiers;
  QLabel* LabelBaseGep;
  QFrame* PanelBase;
  QLabel* LabelBaseTrouvee;
  QLabel* LabelBasePartielle;
  QPushButton* BoutonCharger;
  QPushButton* BtnAnnuler;
  QImage CocheVerte;

  void FormCreate();
  void FormDestroy();
  void FormActivate();
  void DirectoryListBoxRepertoiresChange();
  void MettreAJourLaFicheSelonRepertoireCourant();
  // "Construire": may raise what the import raises.
  void TransfererBaseGEP();
  // The button's handler: runs TransfererBaseGEP, shows an error's text, closes the dialog.
  void BoutonChargerClick();
  void BtnAnnulerClick();
  void AjusterLignesFichiersGEP();

  bool ListFichiersSurAccederAuPremier(TListCoord Cellule);
  bool ListFichiersSurAvancer(TListCoord Cellule);
  void ListFichiersSurSelection();
  void ListFichiersSurSauverPointeurs();
  void ListFichiersSurRestaurerPointeurs();

 protected:
  void showEvent(QShowEvent* Event) override;

 private:
  void Positionner(int32_t Ligne);
  void ListFichiersMouseDown(int X, int Y);
};

inline TFicheBasesGEP1* FicheBasesGEP1 = nullptr;

// Prepares the dialog for building a base (mode, title, button, remembered folder).
void PreparerConstructionBaseGEP(TFicheBasesGEP1* Fiche);
// Prepares it and shows it modally.
void AfficherConstructionBaseGEP(TFicheBasesGEP1* Fiche);

// The remembered folder when it still holds a "*.dbf" file (any case), else empty.
QString RepertoireGEPMemorise();
