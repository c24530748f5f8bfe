/*
 * Runs the dialog that edits two password-protected consultation modes as working copies and
 * writes them back when it closes. Each mode climbs through three states: active (Actif),
 * confirmation open (Confirmation) and complete (Complet). Filling or clearing a field from code
 * emits the same textChanged signals as typing, so ActiverMode, EditPasswordChange,
 * ActiverConfirmation, EditConfirmChange and ValiderMode call one another through the fields. The
 * visibility of the two mode buttons follows these states, so that the second mode is offered once
 * the first is complete. done() calls FormClose, which builds the new pair of modes and passes it
 * to ModifierModesConsultation.
 */
#include "EcnModeConsult.h"

#include "ChaineCourte.h"
#include "EcnInactivite.h"
#include "EcnMotDePasse.h"
#include "Interaction.h"
#include "KalShell.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

TFicheModeConsult* FicheModeConsult = nullptr;

// The order matters: index i is both the check box and byte i of the rights record. Box 1 depends
// on box 0, and box 5 on boxes 3 and 4.
const char* const LibellesCases[6] = {
    "Accès aux informations élèves", "Accès aux absences des élèves",      "Accès aux Ecartis",
    "Accès aux bulletins et appréciations", "Toutes les impressions", "Impressions des bulletins"};

// Reads the rights record as consecutive bytes, so its first six bytes must stay in the order of
// LibellesCases.
uint8_t* Octets(TypeDroitsConsultation& d) { return reinterpret_cast<uint8_t*>(&d); }

void Colorer(QWidget* Champ, bool Blanc) {
  QPalette p = Champ->palette();
  p.setColor(QPalette::Base, Blanc ? CouleurQt(clWhite) : CouleurQt(clBtnFace));
  Champ->setPalette(p);
}

// A stored mode password other than the empty one (or a block never set).
bool ModeDefini(const TypeMotDePasseCode& Bloc) {
  return !(Bloc == TypeMotDePasseCode{} || VerifierMotDePasse(std::string_view(), Bloc) ||
           VerifierMotDePasse(MotDePasseVide, Bloc));
}

void Informer(const char* Texte) {
  AfficherMessage(true, QString::fromUtf8(Texte), QString(), GenreInformation, Boutons({BoutonOK}));
}

}  // namespace

// Different for the two modes, since mode 2 must differ from mode 1.
QString TFicheModeConsult::MotDePasseConserve(int Mode) { return QString(8 + 2 * Mode, QLatin1Char('*')); }

TFicheModeConsult::TFicheModeConsult(QWidget* Parent) : QDialog(Parent) {
  setObjectName("FicheModeConsult");
  setWindowTitle(QString::fromUtf8("Définition des modes de consultation"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* principal = new QVBoxLayout(this);
  for (int n = 0; n < 2; ++n) {
    GroupeMode[n] = new QGroupBox(QString::fromUtf8("  Mode consultation n°%1  ").arg(n + 1), this);
    auto* ligne = new QHBoxLayout(GroupeMode[n]);
    GroupeControle[n] = new QGroupBox(QString::fromUtf8(" Contrôle d'accès "), GroupeMode[n]);
    auto* grille = new QGridLayout(GroupeControle[n]);
    LabelMotDePasse[n] = new QLabel(QStringLiteral("Mot de passe"), GroupeControle[n]);
    LabelConfirmation[n] = new QLabel(QStringLiteral("Confirmation"), GroupeControle[n]);
    EditPassword[n] = CreerChampMotDePasse(GroupeControle[n], 12, true, QStringLiteral("Mot de passe"));
    EditPassword[n]->setObjectName(QStringLiteral("EditPassword%1").arg(n + 1));
    EditConfirm[n] = CreerChampMotDePasse(GroupeControle[n], 12, true, QStringLiteral("Confirmation"));
    EditConfirm[n]->setObjectName(QStringLiteral("EditConfirm%1").arg(n + 1));
    grille->addWidget(LabelMotDePasse[n], 0, 0);
    grille->addWidget(EditPassword[n], 0, 1);
    grille->addWidget(LabelConfirmation[n], 1, 0);
    grille->addWidget(EditConfirm[n], 1, 1);
    ligne->addWidget(GroupeControle[n]);
    GroupeFonctionnalites[n] = new QGroupBox(QString::fromUtf8(" Fonctionnalités "), GroupeMode[n]);
    auto* colonne = new QVBoxLayout(GroupeFonctionnalites[n]);
    for (int i = 0; i < 6; ++i) {
      QCheckBox* c = new QCheckBox(QString::fromUtf8(LibellesCases[i]), GroupeFonctionnalites[n]);
      // Numbers the boxes 1 to 12 across both modes: n = 1 and i = 2 give 9, which
      // CheckBoxFonctionnalitesClick turns back into mode 1, box 2.
      const int tag = n * 6 + i + 1;
      c->setProperty("Tag", tag);
      // clicked, unlike toggled, is not emitted by setChecked, so AppliquerCases can untick a box
      // without changing the rights byte behind it.
      connect(c, &QCheckBox::clicked, this, [this, tag] { CheckBoxFonctionnalitesClick(tag); });
      colonne->addWidget(c);
      CasesFonctionnalites[n][i] = c;
      c->installEventFilter(this);
    }
    ligne->addWidget(GroupeFonctionnalites[n]);
    principal->addWidget(GroupeMode[n]);

    connect(EditPassword[n], &QLineEdit::textChanged, this, [this, n] { EditPasswordChange(n); });
    // textEdited comes from the user's input and not from setText, so putting the placeholder into
    // the field leaves Conserve true.
    connect(EditPassword[n], &QLineEdit::textEdited, this, [this, n] { Conserve[n] = false; });
    connect(EditConfirm[n], &QLineEdit::textChanged, this, [this, n] { EditConfirmChange(n); });
    EditPassword[n]->installEventFilter(this);
    EditConfirm[n]->installEventFilter(this);
  }
  auto* boutons = new QHBoxLayout;
  ButtonMode1 = new QPushButton(this);
  ButtonMode1->setObjectName("ButtonMode1");
  ButtonMode2 = new QPushButton(this);
  ButtonMode2->setObjectName("ButtonMode2");
  BoutonFermer = new QPushButton(QStringLiteral("Fermer"), this);
  ButtonMode1->installEventFilter(this);
  ButtonMode2->installEventFilter(this);
  boutons->addWidget(ButtonMode1);
  boutons->addWidget(ButtonMode2);
  boutons->addStretch();
  boutons->addWidget(BoutonFermer);
  principal->addLayout(boutons);
  connect(ButtonMode1, &QPushButton::clicked, this, [this] { ButtonModeClick(0); });
  connect(ButtonMode2, &QPushButton::clicked, this, [this] { ButtonModeClick(1); });
  connect(BoutonFermer, &QPushButton::clicked, this, &QDialog::accept);

  // FormCreate.
  for (int n = 0; n < 2; ++n) {
    // Must be loaded before ActiverMode, which copies MotDePasse into the fields. The placeholder
    // is 8 asterisks for index 0 and 10 for index 1.
    Droits[n] = ModesConsultation[static_cast<std::size_t>(n)].Droits;
    Conserve[n] = ModeDefini(ModesConsultation[static_cast<std::size_t>(n)].MotDePasse);
    MotDePasse[n] = Conserve[n] ? MotDePasseConserve(n) : QString();
  }
  // Forced because Actif starts false, and an unused mode would otherwise return early with its
  // controls still enabled. With a stored password, the placeholder goes into both fields and the
  // signals make the mode complete. The second mode opens only if the first is active.
  ActiverMode(0, !MotDePasse[0].isEmpty(), true);
  ActiverMode(1, Actif[0] && !MotDePasse[1].isEmpty(), true);
  ValiderMode(0, Complet[0], true);
  ValiderMode(1, Complet[1], true);
  // Comes last because filling the password fields above runs EditPasswordChange, which takes the
  // default away from this button.
  FermerParDefaut(true);
}

void TFicheModeConsult::FermerParDefaut(bool Defaut) {
  // Both flags go together, since an auto-default button in a dialog can become the default again
  // on receiving the focus.
  BoutonFermer->setDefault(Defaut);
  BoutonFermer->setAutoDefault(Defaut);
}

// Switching a mode off empties its fields but keeps MotDePasse, Droits and Conserve, so switching
// it on again restores the last validated password and its rights.
void TFicheModeConsult::ActiverMode(int n, bool Valeur, bool Force) {
  if (Valeur == Actif[n] && !Force) return;
  Actif[n] = Valeur;
  GroupeMode[n]->setEnabled(Valeur);
  GroupeControle[n]->setEnabled(Valeur);
  LabelMotDePasse[n]->setEnabled(Valeur);
  EditPassword[n]->setEnabled(Valeur);
  QPushButton* bouton = n == 0 ? ButtonMode1 : ButtonMode2;
  if (Valeur) {
    Colorer(EditPassword[n], true);
    // The password goes first: EditConfirmChange compares the confirmation with it, and a later
    // password change would not validate the mode.
    EditPassword[n]->setText(MotDePasse[n]);
    EditConfirm[n]->setText(MotDePasse[n]);
    bouton->setText(QString::fromUtf8("Désactiver le mode de consultation n°%1").arg(n + 1));
  } else {
    EditPassword[n]->clear();
    Colorer(EditPassword[n], false);
    ActiverConfirmation(n, false);
    // ActiverConfirmation has already invalidated the mode, but without Force; this call still
    // greys the boxes during construction, when Complet was already false.
    ValiderMode(n, false, Force);
    bouton->setText(n == 0 ? QStringLiteral("Activer un premier mode de consultation")
                           : QStringLiteral("Activer un second mode de consultation"));
  }
  // While the second mode is active and the first complete, the first cannot be switched off.
  if (n == 1) ButtonMode1->setVisible(!Actif[1] || !Complet[0]);
}

void TFicheModeConsult::ActiverConfirmation(int n, bool Valeur) {
  Confirmation[n] = Valeur;
  EditConfirm[n]->setEnabled(Valeur);
  LabelConfirmation[n]->setEnabled(Valeur);
  Colorer(EditConfirm[n], Valeur);
  if (!Valeur) {
    EditConfirm[n]->clear();
    // Called directly because clearing an already empty field emits no textChanged.
    ValiderMode(n, false);
  }
}

void TFicheModeConsult::AppliquerCases(int n) {
  const uint8_t* d = Octets(Droits[n]);
  const bool c = Complet[n];
  for (int i = 0; i < 6; ++i) {
    CasesFonctionnalites[n][i]->setEnabled(c);
    CasesFonctionnalites[n][i]->setChecked(c && d[i] == 1);
  }
  // Overrides the loop for the dependent boxes. With d[0] = 0 and d[1] = 1, box 1 is greyed and
  // unticked while its byte stays 1.
  CasesFonctionnalites[n][1]->setEnabled(c && d[0] == 1);
  CasesFonctionnalites[n][1]->setChecked(c && d[0] == 1 && d[1] == 1);
  CasesFonctionnalites[n][5]->setEnabled(c && d[3] == 1 && d[4] == 1);
  CasesFonctionnalites[n][5]->setChecked(c && d[3] == 1 && d[4] == 1 && d[5] == 1);
}

void TFicheModeConsult::ValiderMode(int n, bool Valeur, bool Force) {
  if (Valeur == Complet[n] && !Force) return;
  Complet[n] = Valeur;
  GroupeFonctionnalites[n]->setEnabled(Valeur);
  AppliquerCases(n);
  // Remembers the last validated password. A different text first clears the confirmation, so
  // Complet drops to false and the early return above does not skip this update.
  if (Valeur) MotDePasse[n] = EditPassword[n]->text();
  if (n == 0) {
    ButtonMode2->setVisible(Complet[0] || Complet[1]);
    if (!Valeur) ButtonMode1->setVisible(true);
  }
}

void TFicheModeConsult::ButtonModeClick(int n) {
  ActiverMode(n, !Actif[n]);
  if (Actif[n] && EditPassword[n]->text().isEmpty()) {
    EditPassword[n]->setFocus();
    FermerParDefaut(false);
  }
  // ValiderMode refreshes this button for the first mode only, so switching the second off is
  // handled here: with neither mode complete, the button disappears.
  if (n == 1) ButtonMode2->setVisible(Complet[0] || Complet[1]);
}

void TFicheModeConsult::FermerModeSiIncomplet(int n) {
  if (Actif[n] && !Complet[n]) ActiverMode(n, false);
}

bool TFicheModeConsult::MotDePasseDeLAutreMode(int n, const QString& Texte) const {
  const int autre = 1 - n;
  if (Texte.isEmpty() || !Actif[autre]) return false;
  // The field shows asterisks here, so the typed text is checked against the stored block, which
  // stays unchanged until the dialog closes.
  if (Conserve[autre] && EditPassword[autre]->text() == MotDePasseConserve(autre))
    return VerifierMotDePasse(Texte, ModesConsultation[static_cast<std::size_t>(autre)].MotDePasse);
  return Texte == EditPassword[autre]->text();
}

void TFicheModeConsult::EditPasswordChange(int n) {
  FermerParDefaut(false);
  const QString texte = EditPassword[n]->text();
  if (texte != MotDePasse[n]) EditConfirm[n]->clear();
  // Evaluated at each change: if the other mode uses "abcd", typing "abcd" closes the confirmation
  // and "abcde" opens it again. The mode's own placeholder is accepted without comparison.
  ActiverConfirmation(n, !texte.isEmpty() && (texte == MotDePasseConserve(n) || !MotDePasseDeLAutreMode(n, texte)));
}

void TFicheModeConsult::EditPasswordKeyPress(int n) {
  const QString texte = EditPassword[n]->text();
  if (texte.isEmpty()) {
    Informer("Un mode de consultation doit obligatoirement avoir un mot de passe !");
  } else if (texte != MotDePasseConserve(n) && MotDePasseDeLAutreMode(n, texte)) {
    Informer("Les deux modes de consultation doivent obligatoirement avoir des mots de passe différents !");
  } else {
    EditConfirm[n]->setFocus();
    return;
  }
  EditPassword[n]->clear();
  ActiverConfirmation(n, false);
}

void TFicheModeConsult::EditConfirmChange(int n) {
  const QString confirmation = EditConfirm[n]->text();
  ValiderMode(n, !confirmation.isEmpty() && confirmation == EditPassword[n]->text());
  // A confirmation filled from code is greyed at once. While the user is typing in it the field
  // stays enabled, as disabling it would take the focus away.
  if (!EditConfirm[n]->hasFocus()) EditConfirm[n]->setEnabled(Confirmation[n] && confirmation.isEmpty());
}

void TFicheModeConsult::EditConfirmKeyPress(int n) {
  if (EditConfirm[n]->text() != EditPassword[n]->text()) {
    Informer("Le mot de passe et sa confirmation sont différents !");
    EditConfirm[n]->clear();
    return;
  }
  FermerParDefaut(true);
  BoutonFermer->setFocus();
}

void TFicheModeConsult::EditConfirmExit(int n) {
  // Locks a matching confirmation; changing the password clears it and opens it again.
  if (Complet[n]) EditConfirm[n]->setEnabled(false);
}

void TFicheModeConsult::CheckBoxFonctionnalitesClick(int Tag) {
  const int n = Tag <= 6 ? 0 : 1;
  const int i = (Tag - 1) % 6;
  QCheckBox* const* cases = CasesFonctionnalites[n];
  if (!cases[i]->isEnabled()) return;
  uint8_t* d = Octets(Droits[n]);
  d[i] = cases[i]->isChecked() ? 1 : 0;
  if (i == 0) {
    cases[1]->setEnabled(cases[0]->isChecked());
    // d[1] is left as it was, so ticking box 0 again brings back the earlier choice. Box 5 works
    // the same way with boxes 3 and 4.
    cases[1]->setChecked(cases[0]->isChecked() && d[1] == 1);
  }
  if (i == 3 || i == 4) {
    const bool permis = cases[3]->isChecked() && cases[4]->isChecked();
    cases[5]->setEnabled(permis);
    cases[5]->setChecked(permis && d[5] == 1);
  }
}

bool TFicheModeConsult::eventFilter(QObject* Objet, QEvent* Evenement) {
  for (int n = 0; n < 2; ++n) {
    const int autre = 1 - n;
    bool duMode = Objet == EditPassword[n] || Objet == EditConfirm[n] || Objet == (n == 0 ? ButtonMode1 : ButtonMode2);
    for (QCheckBox* c : CasesFonctionnalites[n]) duMode = duMode || Objet == c;
    // Moving to one mode's controls switches off the other if its password was left unconfirmed,
    // so two unfinished modes do not stay open together.
    if (Evenement->type() == QEvent::FocusIn && duMode) FermerModeSiIncomplet(autre);
    if (Evenement->type() == QEvent::KeyPress) {
      auto* touche = static_cast<QKeyEvent*>(Evenement);
      if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
        if (Objet == EditPassword[n]) {
          EditPasswordKeyPress(n);
          // Swallows the key so that QDialog does not also press its default button.
          return true;
        }
        if (Objet == EditConfirm[n]) {
          EditConfirmKeyPress(n);
          return true;
        }
      }
    }
    if (Evenement->type() == QEvent::FocusOut && Objet == EditConfirm[n]) EditConfirmExit(n);
  }
  return QDialog::eventFilter(Objet, Evenement);
}

void TFicheModeConsult::FormClose() {
  if (Ferme) return;
  Ferme = true;
  // A mode switched off may still hold its last validated password; emptying it makes the mode be
  // saved as undefined.
  for (int n = 0; n < 2; ++n)
    if (!Complet[n]) MotDePasse[n].clear();

  // The stored block of a mode whose password was kept, else a new one.
  auto bloc = [this](int n) {
    if (Conserve[n] && Complet[n]) return ModesConsultation[static_cast<std::size_t>(n)].MotDePasse;
    TypeMotDePasseCode b{};
    CoderMotDePasse(QStringVersAnsi(MotDePasse[n]), b);
    return b;
  };

  // Changes go into a copy because bloc() still reads the stored blocks from ModesConsultation.
  std::array<TypeModeConsultation, 2> modes = ModesConsultation;
  if (Complet[0] || !Complet[1]) {
    for (int n = 0; n < 2; ++n) {
      TypeModeConsultation& stocke = modes[static_cast<std::size_t>(n)];
      // An emptied password replaces the block only if a mode was defined there, so closing
      // without changes hands back the same blocks.
      const bool garde = Conserve[n] && Complet[n];
      // A password kept keeps its stored block: a new block of the same password would differ.
      const bool autreMotDePasse =
          !garde && (MotDePasse[n].isEmpty() ? ModeDefini(stocke.MotDePasse)
                                              : !VerifierMotDePasse(std::string_view(QStringVersAnsi(MotDePasse[n])),
                                                                    stocke.MotDePasse));
      if (autreMotDePasse) stocke.MotDePasse = bloc(n);
      // An incomplete mode keeps its stored rights.
      if (Complet[n]) stocke.Droits = Droits[n];
    }
  } else {
    // Mode 1 left incomplete while mode 2 is complete: mode 2 becomes mode 1.
    const TypeMotDePasseCode premier = bloc(1);
    // Must precede the next line, which overwrites the first mode's rights. The second mode
    // inherits them and is left with an empty password.
    modes[1].Droits = modes[0].Droits;
    modes[0].Droits = Droits[1];
    modes[0].MotDePasse = premier;
    CoderMotDePasse(std::string_view(), modes[1].MotDePasse);
  }
  ModifierModesConsultation(modes);
}

void TFicheModeConsult::done(int Resultat) {
  // Closing with the button or with Escape ends here, so both save the entries.
  FormClose();
  QDialog::done(Resultat);
}

void DefinirModesConsultation() {
  // A dialog from an earlier call may still await its deferred release; once that is cancelled, it
  // has to be deleted here before the pointer is reused.
  if (AnnulerLiberationFiche(FicheModeConsult)) {
    delete FicheModeConsult;
    FicheModeConsult = nullptr;
  }
  FicheModeConsult = new TFicheModeConsult;
  FicheModeConsult->exec();
  LibererFicheDifferee(FicheModeConsult, &FicheModeConsult);
}
