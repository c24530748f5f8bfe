// The password dialog: the entry mode at start-up (1), the teacher login when a base opens (2),
// the change of one's password (3) and the initial password of a base saved under another
// establishment password (4). Passwords are only ever checked against their stored blocks.
#pragma once

#include "Cryptage.h"
#include "EcnOnglets.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The last verification accepted an empty entry: no password is defined.
extern bool AucunMotDePasse;
// The choice made in the entry dialog: a teacher stays one for the whole run, whatever base he
// opens or creates afterwards.
extern bool EntreeEnseignantDemarrage;

// A password field: upper case, printable characters only, at most Longueur, shown as "*" when
// Masque; a character the base cannot hold is refused as typed, with a message naming NomChamp.
QLineEdit* CreerChampMotDePasse(QWidget* Parent, int Longueur, bool Masque, const QString& NomChamp);

// Checks an entry against a stored block: a block of the no-password value (or never set)
// accepts only an empty entry, any other block only its own password; an entry with a character
// the base cannot hold, none. Sets AucunMotDePasse.
bool VerifierMotDePasse(const QString& Saisie, const TypeMotDePasseCode& Bloc);


class TFicheMotDePasse : public QDialog {
 public:
  explicit TFicheMotDePasse(int TypeDialogue, QWidget* Parent = nullptr);

  int TypeDialogue;

  QWidget* PanelChoixEntree;
  QWidget* PanelUsername;
  QWidget* PanelVerification;
  QWidget* PanelPassword;
  QWidget* PanelNewPassword;
  QWidget* PanelBoutons;

  QRadioButton* RadioChef;
  QRadioButton* RadioEnseignant;
  QLabel* LabelEtablissement;
  QLineEdit* PasswordEtablissement;
  QLabel* LabelUserName;
  QLineEdit* UserName;
  QLabel* LabelPassword;
  QLineEdit* Password;
  QLabel* LabelNewPassword;
  QLineEdit* NewPassword;
  QLabel* LabelConfirmPassword;
  QLineEdit* ConfirmPassword;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // Homonyms of the typed name: their count, and whether one of them has been chosen.
  int NombreHomonymes = 0;
  bool HomonymeChoisi = false;

  // Shows the panels of the type, stacks them and sets the captions, focus and default button.
  void FormShow();
  void ChoixVersionClick();
  // Finds the teacher of the typed name (choosing among homonyms); true when one is current.
  bool ChercherProfesseurConnexion();
  void BtnOkClick();

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;
  void showEvent(QShowEvent* Evenement) override;

 private:
  void UserNameKeyPress();
  void PasswordKeyPress();
  void PasswordChange();
  void FixerDefaut(QPushButton* Bouton);
  void Avertir(const QString& Texte, QWidget* Champ);
  bool StockerNouveauMotDePasse(const QString& Nouveau);
};

// Shows the dialog of the type (1 to 4); true when it ends with Ok.
bool AfficherMotDePasse(int TypeDialogue);
// Types 1 and 3; types 2 and 4 are the base file's SaisirMotDePasseProfesseur and
// SaisirMotDePasseInitial (the shell interface of the main window).
bool ChoisirModeEntree();
bool ModifierMotDePasse();

// Set while a dialog is shown (tests drive it through its fields).
extern TFicheMotDePasse* FicheMotDePasse;

