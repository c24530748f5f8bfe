// Consultation modes: the record of allowed features that the screens test, and the dialog
// that defines the two modes (password and rights) that each base stores with its header.
#pragma once

#include "KalFichier.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The features the screens allow; every byte 1 from the start of the program on.
extern TypeDroitsConsultation DroitsConsultation;

class TFicheModeConsult : public QDialog {
 public:
  explicit TFicheModeConsult(QWidget* Parent = nullptr);

  // Per mode (index 0 for mode 1, 1 for mode 2).
  QGroupBox* GroupeMode[2] = {};
  QGroupBox* GroupeControle[2] = {};
  QLabel* LabelMotDePasse[2] = {};
  QLabel* LabelConfirmation[2] = {};
  QLineEdit* EditPassword[2] = {};
  QLineEdit* EditConfirm[2] = {};
  QGroupBox* GroupeFonctionnalites[2] = {};
  QCheckBox* CasesFonctionnalites[2][6] = {};  // Tags 1..6 for mode 1, 7..12 for mode 2
  QPushButton* ButtonMode1 = nullptr;
  QPushButton* ButtonMode2 = nullptr;
  QPushButton* BoutonFermer = nullptr;

  bool Actif[2] = {false, false};
  bool Confirmation[2] = {false, false};
  bool Complet[2] = {false, false};
  QString MotDePasse[2];
  TypeDroitsConsultation Droits[2];

  void ButtonModeClick(int Mode);
  void FermerModeSiIncomplet(int Mode);
  void EditPasswordChange(int Mode);
  void EditPasswordKeyPress(int Mode);
  void EditConfirmChange(int Mode);
  void EditConfirmKeyPress(int Mode);
  void EditConfirmExit(int Mode);
  void CheckBoxFonctionnalitesClick(int Tag);
  // Stores the modes into the base (whatever closed the dialog).
  void FormClose();

  // A stored password cannot be shown: a defined mode's fields hold a placeholder, and the
  // stored password is kept until the user types in the password field.
  static QString MotDePasseConserve(int Mode);
  bool Conserve[2] = {false, false};

 protected:
  void done(int Resultat) override;
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void ActiverMode(int Mode, bool Valeur, bool Force = false);
  void ActiverConfirmation(int Mode, bool Valeur);
  void ValiderMode(int Mode, bool Valeur, bool Force = false);
  void AppliquerCases(int Mode);
  void FermerParDefaut(bool Defaut);
  // Whether a password typed for a mode is the other mode's: the one typed there, or the stored
  // one while its placeholder is shown.
  bool MotDePasseDeLAutreMode(int Mode, const QString& Texte) const;
  bool Ferme = false;
};

// Shows the dialog modally; it goes to the deferred release when closed.
void DefinirModesConsultation();
