// The preferences of the open base: the Ecartis tab, the automatic save and its delay, how a
// service average is computed, short file names, and what teachers may do. Each option takes
// effect as soon as it is changed.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

class TFichePreference : public QDialog {
 public:
  // Page 0 "Généralités", 1 "Autorisations", any other the designed page ("Autorisations").
  TFichePreference(uint8_t Page, bool Rappel, QWidget* Parent = nullptr);

  QTabWidget* PageControl;
  QWidget* PanelPreferences;
  QGroupBox *GroupeEcartis, *GroupeSauvegarde, *GroupeMoyenne, *GroupeNovell;
  QCheckBox* CheckBoxMasquerEcartis;
  QCheckBox* SauvegardeAutomatic;
  QComboBox* ComboDelaiSauvegarde;
  QRadioButton *RBMoyenneParSousMatiere, *RBMoyenneDevoirs;
  QCheckBox* CheckBoxNomFichierDOS;
  QCheckBox* CheckBoxMasquerAutresProfs;
  QCheckBox* CheckBoxAutoriserImprBulletin;
  QCheckBox* CBAutoriserEditionOrientation;
  QPushButton* BtnFermer;

  void CheckBoxMasquerEcartisClick();
  void SauvegardeAutomaticClick();
  void ComboDelaiSauvegardeChange(int Index);
  void ModeDeCalculClick(QRadioButton* Bouton);
  void CheckBoxNomFichierDOSClick();
  void CheckBoxMasquerAutresProfsClick();
  void CheckBoxAutoriserImprBulletinClick();
  void CBAutoriserEditionOrientationClick();
  void BtnFermerClick();

 protected:
  // Closing by the button or the escape key: the reminder and the areas that depend on the options.
  void done(int Resultat) override;

 private:
  void Fermeture();
  void AfficherSauvegardeAuto();
  bool Ferme = false;
  bool Rappel;
  bool EcartisMasqueAuDebut;
};

void AfficherPreferences(uint8_t Page, bool Rappel);
