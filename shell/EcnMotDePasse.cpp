/*
 * Runs one modal password dialog whose panels, captions and checks depend on TypeDialogue.
 * AfficherMotDePasse first puts the teacher and account tables on the records concerned, then
 * builds the form, runs it and puts the account's position back. The constructor builds every
 * panel and FormShow shows those of the type. Enter is caught by eventFilter, which moves through
 * the fields or ends in BtnOkClick, where each type's entry is checked. Teacher checks read the
 * current record of TableProfesseurs, so that record must be set before them. Checks also set the
 * global AucunMotDePasse, which the next password change uses for its layout.
 */
#include "EcnMotDePasse.h"

#include "EcnCompteEtablissement.h"
#include "EcnInactivite.h"

#include "CaracteresAnsi.h"
#include "Interaction.h"
#include "KalCivilite.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

// Read when a dialog of type 3 is built: true leaves out the current password. Only the layout
// rests on it, since BtnOkClick then checks an empty entry against the stored block all the same.
bool AucunMotDePasse = false;
bool EntreeEnseignantDemarrage = false;
TFicheMotDePasse* FicheMotDePasse = nullptr;


namespace {

// In pixels, and the least width of the dialog: 130 + 130 + 22 is the establishment's field at its
// usual place, its width and the margin at its right.
constexpr int LargeurFiche = 282;
constexpr int HauteurBoutons = 48;

// Printable characters only, so that the no-password value cannot be typed; in capitals where
// the base has the capital (a µ stays a µ).
QString FormeMotDePasse(const QString& Texte) {
  // Taken by code point and not by QChar, so that a character made of two surrogates is tested and
  // kept as a whole.
  QString propre;
  for (char32_t c : Texte.toUcs4()) {
    if (!QChar::isPrint(c)) continue;
    const QString lettre = QString::fromUcs4(&c, 1);
    const QString capitale = lettre.toUpper();
    // The capital may be longer than the letter: "ß" gives "SS", so the result can have more
    // characters than the text received.
    propre += CaractereHorsAnsi(capitale).isEmpty() ? capitale : lettre;
  }
  return propre;
}

// Changes the masking character alone; the other hints and the drawing stay with the proxied
// style, so a masked field looks like the others.
class TStyleMotDePasse : public QProxyStyle {
 public:
  int styleHint(StyleHint Indice, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Retour) const override {
    if (Indice == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(Indice, Option, Widget, Retour);
  }
};

// QWidget::setStyle takes no ownership of a style, so one instance can serve all the masked fields
// and none of them deletes it.
QStyle* StyleMotDePasse() {
  // Kept for the whole run: the fields refer to it until they are destroyed.
  static QStyle* style = new TStyleMotDePasse;
  return style;
}

// A password keeps only the characters the base can hold: another would be stored as "?", and
// two different passwords would open the same base.
QLineEdit* CreerChamp(QWidget* Parent, int Longueur, bool Masque, const QString& NomChamp) {
  auto* champ = new QLineEdit(Parent);
  champ->setMaxLength(Longueur);
  RefuserCaracteresHorsAnsi(champ, NomChamp, FormeMotDePasse);
  if (Masque) {
    champ->setEchoMode(QLineEdit::Password);
    champ->setStyle(StyleMotDePasse());
  }
  return champ;
}

}  // namespace

// Stands between two anonymous namespaces because the header declares it for other callers, while
// CreerChamp stays local. Fields made through it follow the same rules as those of this dialog.
QLineEdit* CreerChampMotDePasse(QWidget* Parent, int Longueur, bool Masque, const QString& NomChamp) {
  return CreerChamp(Parent, Longueur, Masque, NomChamp);
}

namespace {

// adjustSize gives the label its real width at once, without waiting for a layout; the constructor
// reads that width to place the establishment's field.
QLabel* CreerLibelle(QWidget* Parent, const QString& Texte, int x, int y) {
  auto* l = new QLabel(Texte, Parent);
  l->move(x, y);
  l->adjustSize();
  return l;
}

// The height given here is final and FormShow adds it up; the position is set there too, and the
// width may be enlarged.
QWidget* CreerPanel(QWidget* Parent, int Hauteur) {
  auto* p = new QWidget(Parent);
  p->resize(LargeurFiche, Hauteur);
  return p;
}

// The establishment account's block; false when there is no usable account.
bool BlocEtablissement(TypeMotDePasseCode& Bloc) {
  if (CompteEtablissement == nullptr) return false;
  // AllerCompteEtablissement moves the table, so the caller's record is noted first and made
  // current again afterwards; 0 means there was none. The block is copied before moving back,
  // while the account is still the current record.
  const uint32_t courant = NumeroEnregistrement(CompteEtablissement);
  const bool trouve = AllerCompteEtablissement();
  if (trouve) Bloc = CompteEtablissement->MotDePasse;
  if (courant != 0) AllerAEnregistrement(CompteEtablissement, courant);
  return trouve;
}

bool VerifierEtablissement(const QString& Saisie) {
  TypeMotDePasseCode bloc{};
  // Without an account even an empty entry is refused. VerifierMotDePasse is not reached then, so
  // the flag is cleared here; otherwise it would keep the result of an earlier check.
  if (!BlocEtablissement(bloc)) {
    AucunMotDePasse = false;
    return false;
  }
  return VerifierMotDePasse(Saisie, bloc);
}

// The current teacher's block; false when no teacher is current.
bool VerifierProfesseurCourant(const QString& Saisie) {
  // Record number 0 means that no record is current: the block is not read, and an empty entry is
  // refused like any other.
  if (TableProfesseurs == nullptr || NumeroEnregistrement(TableProfesseurs) == 0) {
    AucunMotDePasse = false;
    return false;
  }
  return VerifierMotDePasse(Saisie, TableProfesseurs->MotDePasse);
}

QString LibelleCivilite(uint32_t Civilite) {
  QString texte;
  if (Civilite == 0 || TableCivilites == nullptr) return texte;
  // Placed before the move, so that the civility table is back on its former record when the
  // function returns. A record that is not found leaves the text empty.
  GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
  AllerAEnregistrement(TableCivilites, Civilite);
  if (StatutTable > 0) texte = TableCivilites->Libelle.EnQString();
  return texte;
}

}  // namespace

// The no-password case is settled before the comparison. With such a block, "" is accepted and
// sets the flag, while "AB" is refused and clears it; with a block made from "AB", "" is refused
// without being compared. MotDePasseVide is tried besides the unset block because
// StockerNouveauMotDePasse stores an empty password in that coded form.
bool VerifierMotDePasse(const QString& Saisie, const TypeMotDePasseCode& Bloc) {
  bool accepte;
  // A character the base cannot hold would be compared as "?": such an entry is no password.
  if (!CaractereHorsAnsi(Saisie).isEmpty())
    accepte = false;
  else if (Bloc == TypeMotDePasseCode{} || VerifierMotDePasse(MotDePasseVide, Bloc))
    accepte = Saisie.isEmpty();
  else
    accepte = !Saisie.isEmpty() && VerifierMotDePasse(std::string_view(QStringVersAnsi(Saisie)), Bloc);
  AucunMotDePasse = accepte && Saisie.isEmpty();
  return accepte;
}

// All the panels are built whatever the type, so the handlers can touch any field without testing
// whether it exists. The window flags give a title bar without the usual close button. FormShow
// comes last because it reads and places all these widgets.
TFicheMotDePasse::TFicheMotDePasse(int TypeDialogue, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      TypeDialogue(TypeDialogue) {
  setObjectName(QStringLiteral("FicheMotDePasse"));

  PanelChoixEntree = CreerPanel(this, 130);
  // Both radio buttons have the same parent, which is what makes Qt treat them as exclusive.
  RadioChef = new QRadioButton(QString::fromUtf8("Chef d'établissement"), PanelChoixEntree);
  RadioChef->move(16, 8);
  LabelEtablissement = CreerLibelle(PanelChoixEntree, QStringLiteral("Mot de passe :"), 40, 40);
  PasswordEtablissement = CreerChamp(PanelChoixEntree, 12, true, QStringLiteral("Mot de passe"));
  // The field after its label, however wide the font makes it.
  PasswordEtablissement->setGeometry(std::max(130, LabelEtablissement->x() + LabelEtablissement->width() + 2), 36, 130, 22);
  auto* biseau = new QFrame(PanelChoixEntree);
  biseau->setFrameShape(QFrame::HLine);
  biseau->setFrameShadow(QFrame::Sunken);
  biseau->setGeometry(10, 76, LargeurFiche - 20, 2);
  RadioEnseignant = new QRadioButton(QStringLiteral("Enseignant"), PanelChoixEntree);
  RadioEnseignant->move(16, 94);

  PanelUsername = CreerPanel(this, 56);
  LabelUserName = CreerLibelle(PanelUsername, QStringLiteral("Nom du professeur :"), 72, 6);
  UserName = CreerChamp(PanelUsername, 16, false, QStringLiteral("Nom du professeur"));
  UserName->setGeometry(72, 24, 190, 22);

  PanelVerification = CreerPanel(this, 135);
  auto* attention = CreerLibelle(PanelVerification, QStringLiteral("Attention :"), 10, 8);
  QFont gras = attention->font();
  gras.setBold(true);
  attention->setFont(gras);
  // Measured again, since CreerLibelle sized the label for the normal font and the bold text is
  // wider.
  attention->adjustSize();
  auto* difference = new QLabel(QString::fromUtf8("Cette base a été enregistrée avec un mot de passe établissement "
                                                  "différent de votre mot de passe actuel !"),
                                PanelVerification);
  difference->setWordWrap(true);
  difference->setGeometry(10, 28, LargeurFiche - 20, 52);
  auto* consigne =
      new QLabel(QStringLiteral("Pour ouvrir cette base, veuillez entrer le mot de passe initial :"), PanelVerification);
  consigne->setWordWrap(true);
  consigne->setGeometry(10, 86, LargeurFiche - 20, 40);

  PanelPassword = CreerPanel(this, 70);
  // Neither placed nor sized here: placerLibelle in FormShow gives it its text, alignment and
  // position for each type.
  LabelPassword = new QLabel(QStringLiteral("Mot de passe :"), PanelPassword);
  Password = CreerChamp(PanelPassword, 12, true, QStringLiteral("Mot de passe"));
  Password->setGeometry(72, 34, 140, 22);

  PanelNewPassword = CreerPanel(this, 110);
  LabelNewPassword = CreerLibelle(PanelNewPassword, QStringLiteral("Nouveau mot de passe :"), 72, 6);
  NewPassword = CreerChamp(PanelNewPassword, 12, true, QStringLiteral("Nouveau mot de passe"));
  NewPassword->setGeometry(72, 24, 140, 22);
  LabelConfirmPassword = CreerLibelle(PanelNewPassword, QStringLiteral("Confirmation du mot de passe :"), 72, 56);
  ConfirmPassword = CreerChamp(PanelNewPassword, 12, true, QStringLiteral("Confirmation du mot de passe"));
  ConfirmPassword->setGeometry(72, 74, 140, 22);

  PanelBoutons = CreerPanel(this, HauteurBoutons);
  BtnOk = new QPushButton(QStringLiteral("Ok"), PanelBoutons);
  BtnOk->setGeometry(50, 12, 80, 25);
  BtnCancel = new QPushButton(QStringLiteral("Annuler"), PanelBoutons);
  BtnCancel->setGeometry(152, 12, 80, 25);
  // Buttons of a QDialog are auto-default at first, and the one with the focus would become the
  // default. With that off, FixerDefaut alone decides.
  for (QPushButton* b : {BtnOk, BtnCancel}) b->setAutoDefault(false);

  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(RadioChef, &QRadioButton::clicked, this, [this] { ChoixVersionClick(); });
  connect(RadioEnseignant, &QRadioButton::clicked, this, [this] { ChoixVersionClick(); });
  // textEdited comes from typing and not from setText, so the label written by
  // ChercherProfesseurConnexion does not undo the choice just made. Typing over it drops that
  // choice and brings the limit back to 16, which cuts a longer text; the limit must be handled
  // while HomonymeChoisi is still true.
  connect(UserName, &QLineEdit::textEdited, this, [this] {
    if (HomonymeChoisi) UserName->setMaxLength(16);
    NombreHomonymes = 0;
    HomonymeChoisi = false;
  });
  connect(Password, &QLineEdit::textChanged, this, [this] { PasswordChange(); });
  for (QLineEdit* champ : {PasswordEtablissement, UserName, Password, NewPassword, ConfirmPassword})
    champ->installEventFilter(this);

  FormShow();
}

void TFicheMotDePasse::FormShow() {
  const bool type1 = TypeDialogue == 1, type2 = TypeDialogue == 2, type3 = TypeDialogue == 3, type4 = TypeDialogue == 4;
  PanelChoixEntree->setVisible(type1);
  // In a login, ProfesseurCourant 0 asks for a name, 1 shows no name, and 2 or more shows the name
  // of the record, locked.
  PanelUsername->setVisible(type2 && ProfesseurCourant != 1);
  PanelVerification->setVisible(type4);
  PanelPassword->setVisible(type2 || type4 || (type3 && !AucunMotDePasse));
  PanelNewPassword->setVisible(type3);
  int haut = 0;
  for (QWidget* p : {PanelChoixEntree, PanelUsername, PanelVerification, PanelPassword, PanelNewPassword, PanelBoutons}) {
    // isHidden and not isVisible: the dialog itself is not shown yet, so isVisible would be false
    // for every panel. A login with a name stacks 56 + 70 + 48, which makes a height of 174.
    if (p->isHidden()) continue;
    p->move(0, haut);
    haut += p->height();
  }
  // Wider when the establishment's password field had to move after its label.
  const int largeur = type1 ? std::max(LargeurFiche, PasswordEtablissement->x() + PasswordEtablissement->width() + 22) : LargeurFiche;
  for (QWidget* p : {PanelChoixEntree, PanelUsername, PanelVerification, PanelPassword, PanelNewPassword, PanelBoutons})
    p->resize(largeur, p->height());
  // In type 1, a label 80 wide leaves the field at 130 and the width at 282; a label 100 wide
  // moves the field to 40 + 100 + 2 = 142, and the dialog becomes 142 + 130 + 22 = 294 wide.
  setFixedSize(largeur, haut);

  // The password label: left-aligned at 72, or centred from 10.
  auto placerLibelle = [this](const QString& Texte, bool AGauche) {
    LabelPassword->setText(Texte);
    if (AGauche) {
      LabelPassword->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      // From 72 to 272, which leaves the same margin of 10 at the right as the centred form.
      LabelPassword->setGeometry(72, 12, LargeurFiche - 82, 18);
    } else {
      LabelPassword->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
      LabelPassword->setGeometry(10, 12, LargeurFiche - 20, 18);
    }
  };

  if (type1) {
    setWindowTitle(Traduire("EcnMotDePasseChoixEntree", QString::fromUtf8("Choix du mode d'entrée")));
    RadioChef->setChecked(true);
    // setChecked does not emit clicked, so the fields are enabled by a direct call.
    ChoixVersionClick();
  } else if (type2) {
    setWindowTitle(Traduire("EcnMotDePasseSaisie", QStringLiteral("Saisie du mot de passe")));
    placerLibelle(QStringLiteral("Mot de passe :"), true);
    // AfficherMotDePasse has already made this teacher's record current. Disabling the field also
    // tells BtnOkClick not to search by name.
    if (ProfesseurCourant >= 2 && TableProfesseurs != nullptr) {
      UserName->setText(TableProfesseurs->Nom.EnQString().toUpper());
      UserName->setEnabled(false);
    }
    // While a name is still to be typed no button is the default; UserNameKeyPress gives Ok that
    // role once the teacher is found.
    FixerDefaut(ProfesseurCourant == 0 ? nullptr : BtnOk);
    NombreHomonymes = 0;
    HomonymeChoisi = false;
  } else if (type3) {
    setWindowTitle(AucunMotDePasse ? QString::fromUtf8("Définition d'un mot de passe")
                                   : QStringLiteral("Modification du mot de passe"));
    if (ProfesseurCourant == 0) {
      placerLibelle(QString::fromUtf8("Mot de passe du chef d'établissement :"), false);
    } else if (ProfesseurCourant == 1) {
      placerLibelle(QStringLiteral("Mot de passe :"), true);
    } else {
      QString libelle;
      LibelleProfesseur(true, false, libelle);
      placerLibelle(QStringLiteral("Mot de passe de ") + libelle + QStringLiteral(" :"), false);
    }
    // Enter first goes from field to field; Ok becomes the default when it leaves the new password
    // for the confirmation.
    FixerDefaut(nullptr);
  } else if (type4) {
    setWindowTitle(QStringLiteral("Saisie du mot de passe initial"));
    placerLibelle(QStringLiteral("Mot de passe :"), true);
    // Puts the buttons in the state of an empty field: Ok disabled, Annuler as the default.
    PasswordChange();
  }
}

void TFicheMotDePasse::showEvent(QShowEvent* Evenement) {
  QDialog::showEvent(Evenement);
  // Done after QDialog::showEvent, which may place the window itself. The size is already final,
  // so the centre can be worked out here.
  if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
  QLineEdit* focus = nullptr;
  switch (TypeDialogue) {
    case 1:
      focus = PasswordEtablissement;
      break;
    case 2:
      // From 1 upwards the name is hidden or locked, so the password is the first field that can
      // be typed in.
      focus = ProfesseurCourant == 0 ? UserName : Password;
      break;
    case 3:
      focus = AucunMotDePasse ? NewPassword : Password;
      break;
    default:
      focus = Password;
  }
  focus->setFocus();
}

// With nullptr neither button is the default, and Enter in a field without its own step in
// eventFilter does nothing.
void TFicheMotDePasse::FixerDefaut(QPushButton* Bouton) {
  BtnOk->setDefault(Bouton == BtnOk);
  BtnCancel->setDefault(Bouton == BtnCancel);
}

void TFicheMotDePasse::Avertir(const QString& Texte, QWidget* Champ) {
  AfficherMessage(true, Texte, QString(), GenreAlerte, Boutons({BoutonOK}));
  if (Champ != nullptr) Champ->setFocus();
}

void TFicheMotDePasse::ChoixVersionClick() {
  const bool chef = RadioChef->isChecked();
  PasswordEtablissement->setEnabled(chef);
  LabelEtablissement->setEnabled(chef);
  if (chef) PasswordEtablissement->setFocus();
  UserName->setEnabled(!chef);
  LabelUserName->setEnabled(!chef);
  Password->setEnabled(!chef);
  if (!chef && !PanelUsername->isHidden()) UserName->setFocus();
  // In the entry dialog Ok stays the default for both choices, so a teacher, who has no password
  // to type at this point, can leave with Enter.
  FixerDefaut(TypeDialogue == 1 || chef ? BtnOk : nullptr);
}

void TFicheMotDePasse::PasswordChange() {
  if (TypeDialogue != 4) return;
  // An empty initial password cannot be sent: Ok is disabled and Enter cancels until something is
  // typed.
  const bool vide = Password->text().isEmpty();
  BtnOk->setEnabled(!vide);
  FixerDefaut(vide ? BtnCancel : BtnOk);
}

// Settles the teacher before the password is typed, including the choice among homonyms. If the
// search fails, Ok does not become the default.
void TFicheMotDePasse::UserNameKeyPress() {
  if (UserName->text().isEmpty()) {
    Avertir(QStringLiteral("Saisissez un nom de professeur !"), UserName);
    return;
  }
  if (ChercherProfesseurConnexion()) {
    Password->setFocus();
    FixerDefaut(BtnOk);
  }
}

// An early check when Enter is pressed in a password change. Leaving the field with Tab skips it
// without harm, since BtnOkClick checks the current password again.
void TFicheMotDePasse::PasswordKeyPress() {
  const bool ecole = ProfesseurCourant == 0;
  const bool accepte = ecole ? VerifierEtablissement(Password->text()) : VerifierProfesseurCourant(Password->text());
  if (accepte)
    NewPassword->setFocus();
  else
    Avertir(QStringLiteral("Mot de passe actuel incorrect !"), Password);
}

// Handles both Enter keys for the fields and always consumes them, so that QDialog does not press
// the default button a second time; other keys go on to the field. Name, current password and new
// password have their own steps, and the remaining fields act on the default button.
bool TFicheMotDePasse::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Evenement->type() != QEvent::KeyPress) return QDialog::eventFilter(Objet, Evenement);
  const int touche = static_cast<QKeyEvent*>(Evenement)->key();
  if (touche != Qt::Key_Return && touche != Qt::Key_Enter) return QDialog::eventFilter(Objet, Evenement);
  if (Objet == UserName) {
    UserNameKeyPress();
  } else if (Objet == Password && TypeDialogue == 3) {
    PasswordKeyPress();
  } else if (Objet == NewPassword) {
    ConfirmPassword->setFocus();
    FixerDefaut(BtnOk);
  } else if (BtnOk->isDefault() && BtnOk->isEnabled()) {
    BtnOkClick();
  } else if (BtnCancel->isDefault()) {
    reject();
  }
  return true;
}

bool TFicheMotDePasse::ChercherProfesseurConnexion() {
  // After a choice the field holds a full label and no longer a plain name, so a new search would
  // not find it. The chosen record is still current.
  if (HomonymeChoisi) return true;
  const QString nom = UserName->text().left(16).toUpper();
  std::vector<TypeProfesseur> homonymes;
  std::vector<uint32_t> numeros;
  if (TableProfesseurs != nullptr && !nom.isEmpty()) {
    PremierEnregistrement(TableProfesseurs, 1);
    while (StatutTable > 0) {
      if (TableProfesseurs->Nom.EnQString().toUpper() == nom) {
        // The walk moves the current record, so each match is copied; its number goes at the same
        // index in numeros, to return to it later.
        homonymes.push_back(*TableProfesseurs);
        numeros.push_back(NumeroEnregistrement(TableProfesseurs));
      }
      EnregistrementSuivant(TableProfesseurs, 1);
    }
  }
  // In name and first-name order, as the teacher list shows them.
  std::vector<std::size_t> ordre(homonymes.size());
  // Indexes are sorted instead of the records, which keeps homonymes and numeros in step. First
  // names Paul, Anne, Marc at 0, 1, 2 give the order 1, 2, 0, and choosing row 1 leads to index 1,
  // Anne. Equal first names keep the order of the walk.
  for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
  std::stable_sort(ordre.begin(), ordre.end(), [&homonymes](std::size_t a, std::size_t b) {
    return ComparaisonString(&homonymes[a].Prenom, &homonymes[b].Prenom, sizeof(ChaineCourte<16>)) < 0;
  });
  NombreHomonymes = static_cast<int>(homonymes.size());
  if (NombreHomonymes == 0) {
    // Leaves no teacher current, so that VerifierProfesseurCourant refuses any password after an
    // unknown name.
    if (TableProfesseurs != nullptr) AllerAEnregistrement(TableProfesseurs, 0);
    Avertir(QStringLiteral("Nom de professeur inconnu !"), UserName);
    return false;
  }
  AllerAEnregistrement(TableProfesseurs, numeros[ordre[0]]);
  if (NombreHomonymes == 1) return true;

  std::vector<QStringList> lignes;
  for (std::size_t i : ordre)
    lignes.push_back({LibelleCivilite(homonymes[i].Civilite), homonymes[i].Nom.EnQString(), homonymes[i].Prenom.EnQString()});
  const int32_t choix = InterfaceEcrans().ChoisirDansListe(
      UserName->mapToGlobal(QPoint(0, 0)),
      Traduire("EcnMotDePasseSelectionProf", QString::fromUtf8("Sélectionnez le professeur ")) + nom,
      {{QStringLiteral("Civil."), 40}, {QStringLiteral("Nom"), 160}, {QString::fromUtf8("Prénom"), 160}}, lignes);
  // Rows count from 1; a value outside the list means that nothing was chosen, and the false
  // returned stops the callers before any password is checked.
  if (choix < 1 || choix > NombreHomonymes) return false;
  AllerAEnregistrement(TableProfesseurs, numeros[ordre[static_cast<std::size_t>(choix - 1)]]);
  QString libelle;
  LibelleProfesseur(false, true, libelle);
  // Raised before setText, which would otherwise cut the label to 16 characters.
  UserName->setMaxLength(34);
  UserName->setText(libelle.toUpper());
  HomonymeChoisi = true;
  return true;
}

bool TFicheMotDePasse::StockerNouveauMotDePasse(const QString& Nouveau) {
  const bool ecole = ProfesseurCourant == 0;
  // An empty password is stored as MotDePasseVide, which VerifierMotDePasse recognises and which
  // cannot be typed in a field.
  const std::string valeur = Nouveau.isEmpty() ? std::string(MotDePasseVide) : QStringVersAnsi(Nouveau);
  // One block for the account and the base: the next open finds them equal.
  TypeMotDePasseCode bloc{};
  CoderMotDePasse(valeur, bloc);
  // A refused account leaves the base as it was.
  if (ecole && !ChangerMotDePasseEtablissement(bloc)) return false;
  // For the establishment this is record 1, made current by AfficherMotDePasse; otherwise it is
  // the teacher's own record.
  if (TableProfesseurs != nullptr && NumeroEnregistrement(TableProfesseurs) != 0) ChangerMotDePasseProfesseur(bloc);
  // Keeps the entry itself, empty when there is no password, as type 1 does, and not the
  // MotDePasseVide used for the block.
  if (ecole) RetenirMotDePasseEntree(QStringVersAnsi(Nouveau));
  return true;
}

// A refused entry returns with the dialog still open and the focus usually on the field to
// correct; accept and reject end the exec of AfficherMotDePasse. ProfesseurCourant and the entry
// mode change only once the checks are passed.
void TFicheMotDePasse::BtnOkClick() {
  switch (TypeDialogue) {
    case 1: {
      // The password is checked only for the head of establishment; choosing the teacher's entry
      // leaves AucunMotDePasse as it was.
      if (RadioChef->isChecked() && !VerifierEtablissement(PasswordEtablissement->text())) {
        Avertir(QString::fromUtf8("Mot de passe de l'établissement incorrect !"), PasswordEtablissement);
        return;
      }
      EntreeEnseignant = RadioEnseignant->isChecked();
      EntreeEnseignantDemarrage = EntreeEnseignant;
      if (EntreeEnseignant)
        OublierMotDePasseEntree();
      else
        RetenirMotDePasseEntree(QStringVersAnsi(PasswordEtablissement->text()));
      accept();
      return;
    }
    case 2: {
      // A hidden or locked name means that AfficherMotDePasse has set the record; a search by name
      // could ask again among homonyms.
      if (!PanelUsername->isHidden() && UserName->isEnabled()) {
        if (UserName->text().isEmpty()) {
          Avertir(QStringLiteral("Saisissez un nom de professeur !"), UserName);
          return;
        }
        if (!ChercherProfesseurConnexion()) return;
      }
      if (!VerifierProfesseurCourant(Password->text())) {
        Avertir(QStringLiteral("Mot de passe incorrect !"), Password);
        return;
      }
      // Noted while the verified record is current, since the table's position is put back when
      // AfficherMotDePasse returns.
      ProfesseurCourant = NumeroEnregistrement(TableProfesseurs);
      // A head of establishment who opened a teacher's base is himself again; a teacher stays one.
      EntreeEnseignant = EntreeEnseignantDemarrage;
      accept();
      return;
    }
    case 3: {
      const bool ecole = ProfesseurCourant == 0;
      // The panel is asked and not AucunMotDePasse, which a check may have changed since the
      // layout was made. The empty entry passes only if the block still holds no password.
      const QString actuel = PanelPassword->isHidden() ? QString() : Password->text();
      const bool accepte = ecole ? VerifierEtablissement(actuel) : VerifierProfesseurCourant(actuel);
      if (!accepte) {
        Avertir(ecole ? QString::fromUtf8("Mot de passe du chef d'établissement incorrect !")
                      : QStringLiteral("Mot de passe actuel incorrect !"),
                Password);
        return;
      }
      const QString nouveau = NewPassword->text();
      // Such a password could be stored but never entered again, since VerifierMotDePasse refuses
      // any entry with that character.
      const QString refuse = CaractereHorsAnsi(nouveau);
      if (!refuse.isEmpty()) {
        Avertir(MessageCaractereHorsAnsi(refuse, QStringLiteral("Nouveau mot de passe")), NewPassword);
        return;
      }
      if (nouveau != ConfirmPassword->text()) {
        if (!ConfirmPassword->text().isEmpty())
          Avertir(QString::fromUtf8("Le nouveau mot de passe et sa confirmation sont différents !"), nullptr);
        else
          Avertir(QStringLiteral("Veuillez confirmer votre nouveau mot de passe !"), ConfirmPassword);
        return;
      }
      // An unchanged password ends as a cancellation and nothing is written; this includes Ok with
      // all fields empty when no password is defined.
      if (nouveau == actuel) {
        reject();
        return;
      }
      if (!StockerNouveauMotDePasse(nouveau)) {
        reject();
        return;
      }
      // The check above described the old password. Going from "AB" to none, it left false; true
      // here makes the next change open as a definition.
      AucunMotDePasse = nouveau.isEmpty();
      accept();
      return;
    }
    case 4: {
      // Checked against the teacher record set by AfficherMotDePasse: record 1 when
      // ProfesseurCourant is 0.
      if (!VerifierProfesseurCourant(Password->text())) {
        Avertir(QStringLiteral("Mot de passe incorrect !"), Password);
        return;
      }
      accept();
      return;
    }
    default:
      reject();
  }
}

bool AfficherMotDePasse(int TypeDialogue) {
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const uint32_t compte = CompteEtablissement != nullptr ? NumeroEnregistrement(CompteEtablissement) : 0;
  // The previous dialog is released later and not at the end of its call, so it may still be
  // waiting. It is deleted here before the global pointer serves for the new one.
  if (FicheMotDePasse != nullptr && AnnulerLiberationFiche(FicheMotDePasse)) delete FicheMotDePasse;
  FicheMotDePasse = nullptr;
  if (TableProfesseurs != nullptr) {
    // Must precede the constructor, whose FormShow reads the current record. For types 1 and 2
    // without a current teacher, record 0 leaves none current, so that a login has to find one by
    // name.
    if (ProfesseurCourant != 0)
      AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
    else if (TypeDialogue == 3 || TypeDialogue == 4)
      AllerAEnregistrement(TableProfesseurs, 1);
    else
      AllerAEnregistrement(TableProfesseurs, 0);
  }
  if (ProfesseurCourant == 0) AllerCompteEtablissement();

  FicheMotDePasse = new TFicheMotDePasse(TypeDialogue);
  const bool accepte = FicheMotDePasse->exec() == QDialog::Accepted;
  LibererFicheDifferee(FicheMotDePasse, &FicheMotDePasse);

  if (CompteEtablissement != nullptr && compte != 0) AllerAEnregistrement(CompteEtablissement, compte);
  return accepte;
}

bool ChoisirModeEntree() { return AfficherMotDePasse(1); }

bool ModifierMotDePasse() { return AfficherMotDePasse(3); }

