/*
 * Builds and runs a print settings dialog whose controls write to a settings record as soon as
 * they change, so closing it undoes nothing. Derived forms supply the record through Champs(), a
 * set of pointers to one variant's fields, while the scope and the copies live in the globals
 * ChoixDocuments and NombreCopies. Showing or activating the form reloads the controls from that
 * state, with FChargement raised to keep change handlers from storing what is being loaded.
 * Executer returns 1 for print, 6 for preview and 2 for close, and the services loop at the end
 * uses this to run its engine.
 */
#include "EcnPrSer.h"

#include "DemandeEcrans.h"

#include "FichePrevoir.h"
#include "KalPrChoix.h"
#include "KalPrSer.h"
#include "Kalprutl.h"
#include "SortieImpression.h"

#include "EcnOnglets.h"
#include "Interaction.h"
#include "Traduc.h"
#include "VclPrStp.h"
#include "VclPrint.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// These values are compared with ListeRessourceCourante and also index
// DescripteursListesRessources, so they must keep the numbering used there.
enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

// A text of the form cut to the record's 255 characters.
void Affecter(TexteImpression* Champ, const QString& Texte) {
  // A variant without the field passes a null pointer and nothing is stored.
  if (Champ != nullptr) Champ->Affecter(Texte.left(255));
}

}  // namespace

// Champs() and ChoisirDocuments() are pure virtual here, so this constructor must not call them:
// it only connects handlers that will, and each derived constructor calls ChoisirDocuments()
// itself. Prefixe is kept as a pointer, not copied, so it must outlive the form; the derived forms
// pass string literals.
TFicheParamImpSimple::TFicheParamImpSimple(const char* Prefixe, QWidget* Parent) : QDialog(Parent), FPrefixe(Prefixe) {
  setObjectName(u"FicheParamImp"_s + QString::fromLatin1(Prefixe));
  setWindowTitle(Texte("IMPRESSION", u"IMPRESSION"_s));
  // Without the title bar's close button, the form is left through its own buttons or the Escape
  // key, which done() maps to the close code.
  setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowCloseButtonHint);
  auto* principal = new QVBoxLayout(this);
  LabelTitre = new QLabel(this);
  LabelTitre->setObjectName(u"LabelTitre"_s);
  QFont grand = LabelTitre->font();
  grand.setBold(true);
  grand.setPointSize(grand.pointSize() + 4);
  LabelTitre->setFont(grand);
  principal->addWidget(LabelTitre);

  auto* grille = new QGridLayout;
  principal->addLayout(grille);
  auto* imprimante = new QWidget(this);
  auto* imp = new QGridLayout(imprimante);
  LabelImprimante = new QLabel(Texte("Imprimante", u"Imprimante :"_s), imprimante);
  LabelImprimante1 = new QLabel(imprimante);
  LabelImprimante1->setObjectName(u"LabelImprimante1"_s);
  LabelFormat = new QLabel(Texte("Format", u"Format :"_s), imprimante);
  LabelFormat1 = new QLabel(imprimante);
  LabelFormat1->setObjectName(u"LabelFormat1"_s);
  BtnConfig = new QPushButton(Texte("Config", u"&Configurer"_s), imprimante);
  BtnConfig->setObjectName(u"BtnConfig"_s);
  imp->addWidget(LabelImprimante, 0, 0);
  imp->addWidget(LabelImprimante1, 0, 1);
  imp->addWidget(LabelFormat, 1, 0);
  imp->addWidget(LabelFormat1, 1, 1);
  imp->addWidget(BtnConfig, 2, 0, 1, 2);
  grille->addWidget(imprimante, 0, 0, 1, 2);

  MiseEnPage = new QGroupBox(Texte("MiseEnPage", u"Mise en page"_s), this);
  auto* orientation = new QGridLayout(MiseEnPage);
  BtnPortrait = BoutonOrientation(MiseEnPage, u"BtnPortrait"_s, true);
  BtnPaysage = BoutonOrientation(MiseEnPage, u"BtnPaysage"_s, false);
  LabelPortrait = new QLabel(Texte("LabelPortrait", u"Portrait"_s), MiseEnPage);
  LabelPaysage = new QLabel(Texte("LabelPaysage", u"Paysage"_s), MiseEnPage);
  orientation->addWidget(BtnPortrait, 0, 0);
  orientation->addWidget(LabelPortrait, 0, 1);
  orientation->addWidget(BtnPaysage, 1, 0);
  orientation->addWidget(LabelPaysage, 1, 1);
  grille->addWidget(MiseEnPage, 1, 0);

  Polices = new QGroupBox(Texte("Polices", u"Police"_s), this);
  auto* polices = new QGridLayout(Polices);
  NomDuFont = new QComboBox(Polices);
  NomDuFont->setObjectName(u"NomDuFont"_s);
  LabelTailleStandard = new QLabel(Texte("TaileSt", u"Taille standard"_s), Polices);
  TailleStandard = new QComboBox(Polices);
  TailleStandard->setObjectName(u"TailleStandard"_s);
  // Filled before the change handler is connected further down; otherwise adding the first item
  // would call Champs() during construction.
  for (int i = 1; i <= 10; ++i) TailleStandard->addItem(QString::number(i));
  polices->addWidget(NomDuFont, 0, 0, 1, 2);
  polices->addWidget(LabelTailleStandard, 1, 0);
  polices->addWidget(TailleStandard, 1, 1);
  grille->addWidget(Polices, 1, 1);

  Marges = new QGroupBox(Texte("Marges", u"Marges (cm)"_s), this);
  auto* marges = new QGridLayout(Marges);
  auto champ = [this](const QString& Nom) {
    auto* e = new QLineEdit(Marges);
    e->setObjectName(Nom);
    e->setMaxLength(4);
    e->setFixedWidth(48);
    return e;
  };
  MaskEditHaut = champ(u"MaskEditHaut"_s);
  MaskEditBas = champ(u"MaskEditBas"_s);
  MaskEditGauche = champ(u"MaskEditGauche"_s);
  MaskEditDroite = champ(u"MaskEditDroite"_s);
  LabelHaut = new QLabel(Texte("LabelHaut", u"Haut"_s), Marges);
  LabelBas = new QLabel(Texte("LabelBas", u"Bas"_s), Marges);
  LabelGauche = new QLabel(Texte("LabelGauche", u"Gauche"_s), Marges);
  LabelDroite = new QLabel(Texte("LabelDroite", u"Droite"_s), Marges);
  marges->addWidget(LabelHaut, 0, 0);
  marges->addWidget(MaskEditHaut, 0, 1);
  marges->addWidget(LabelBas, 0, 2);
  marges->addWidget(MaskEditBas, 0, 3);
  marges->addWidget(LabelGauche, 1, 0);
  marges->addWidget(MaskEditGauche, 1, 1);
  marges->addWidget(LabelDroite, 1, 2);
  marges->addWidget(MaskEditDroite, 1, 3);
  grille->addWidget(Marges, 2, 0, 1, 2);

  LabelTitreDePage = new QLabel(Texte("LabelTitreDePage", u"Titre de page"_s), this);
  TitreDePage = new QPlainTextEdit(this);
  TitreDePage->setObjectName(u"TitreDePage"_s);
  TitreDePage->setFixedHeight(40);
  LabelPiedDePage = new QLabel(Texte("LabelPiedDePage", u"Pied de page"_s), this);
  PieddePage = new QPlainTextEdit(this);
  PieddePage->setObjectName(u"PieddePage"_s);
  PieddePage->setFixedHeight(60);
  principal->addWidget(LabelTitreDePage);
  principal->addWidget(TitreDePage);
  principal->addWidget(LabelPiedDePage);
  principal->addWidget(PieddePage);

  auto* bas = new QHBoxLayout;
  GroupBoxChoix = new QGroupBox(Texte("Choix", u"Choix des documents à imprimer"_s), this);
  GroupBoxChoix->setObjectName(u"GroupBoxChoix"_s);
  auto* choix = new QVBoxLayout(GroupBoxChoix);
  RadioBtnSelection = new QRadioButton(GroupBoxChoix);
  RadioBtnSelection->setObjectName(u"RadioBtnSelection"_s);
  RadioBtnExtraction = new QRadioButton(GroupBoxChoix);
  RadioBtnExtraction->setObjectName(u"RadioBtnExtraction"_s);
  RadioBtnTotalite = new QRadioButton(GroupBoxChoix);
  RadioBtnTotalite->setObjectName(u"RadioBtnTotalite"_s);
  choix->addWidget(RadioBtnSelection);
  choix->addWidget(RadioBtnExtraction);
  choix->addWidget(RadioBtnTotalite);
  bas->addWidget(GroupBoxChoix);
  auto* milieu = new QVBoxLayout;
  LabelCopies = new QLabel(Texte("NbCopies", u"Nb. de copies"_s), this);
  ComboBoxNumCopies = new QComboBox(this);
  ComboBoxNumCopies->setObjectName(u"ComboBoxNumCopies"_s);
  Option = new QGroupBox(Texte("Option", u"Option"_s), this);
  Option->setObjectName(u"Option"_s);
  auto* option = new QVBoxLayout(Option);
  UneParPage = new QCheckBox(Texte("UneParPage", u"Impression séparée"_s), Option);
  UneParPage->setObjectName(u"UneParPage"_s);
  option->addWidget(UneParPage);
  milieu->addWidget(LabelCopies);
  milieu->addWidget(ComboBoxNumCopies);
  milieu->addWidget(Option);
  bas->addLayout(milieu);
  auto* boutons = new QVBoxLayout;
  BtnValider = new QPushButton(Texte("BtnValider", u"&Imprimer"_s), this);
  BtnValider->setObjectName(u"BtnValider"_s);
  BtnPrevoir = new QPushButton(Texte("BtnPrevoir", u"&Aperçu avant l'impression"_s), this);
  BtnPrevoir->setObjectName(u"BtnPrevoir"_s);
  BtnAnnuler = new QPushButton(Texte("Annuler", u"&Fermer"_s), this);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_s);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnPrevoir);
  boutons->addWidget(BtnAnnuler);
  bas->addLayout(boutons);
  principal->addLayout(bas);

  const QScreen* ecran = QGuiApplication::primaryScreen();
  // On a screen 640 pixels wide the form is centred at the top edge: a 600 pixel form starts at x
  // = 20.
  if (ecran != nullptr && ecran->geometry().width() == 640) move((640 - sizeHint().width()) / 2, 0);

  connect(BtnPortrait, &QToolButton::clicked, this, [this] { BtnPortraitClick(); });
  connect(BtnPaysage, &QToolButton::clicked, this, [this] { BtnPaysageClick(); });
  connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
  for (QLineEdit* e : {MaskEditHaut, MaskEditBas, MaskEditGauche, MaskEditDroite})
    connect(e, &QLineEdit::textChanged, this, [this, e] { MargeChangee(e); });
  connect(TailleStandard, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FChargement && i >= 0) *Champs().TailleStandard = TailleStandard->itemText(i).toInt();
  });
  connect(NomDuFont, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!FChargement) Affecter(Champs().NomDuFont, t);
  });
  connect(TitreDePage, &QPlainTextEdit::textChanged, this, [this] {
    // The record keeps CR LF line ends while the edit works with LF. The conversion comes before
    // the cut to 255, so a line break counts for two: 250 characters with 10 breaks become 260 and
    // lose the last 5.
    if (!FChargement) Affecter(Champs().TitreDePage, TitreDePage->toPlainText().replace(u"\n"_s, u"\r\n"_s));
  });
  connect(PieddePage, &QPlainTextEdit::textChanged, this, [this] {
    if (!FChargement) Affecter(Champs().PiedDePage, PieddePage->toPlainText().replace(u"\n"_s, u"\r\n"_s));
  });
  // clicked, unlike toggled, is not emitted by setChecked, so loading the box needs no FChargement
  // test. The pointer is null for a variant that has no such setting.
  connect(UneParPage, &QCheckBox::clicked, this, [this](bool Coche) {
    if (uint8_t* s = Champs().ImpressionSeparee) *s = Coche ? 1 : 0;
  });
  connect(ComboBoxNumCopies, &QComboBox::currentIndexChanged, this, [this](int i) { ComboBoxNumCopiesChange(i); });
  // The scope buttons also use clicked: code that checks one of them has to set ChoixDocuments
  // itself.
  connect(RadioBtnSelection, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixSelection; });
  connect(RadioBtnExtraction, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixExtraction; });
  connect(RadioBtnTotalite, &QRadioButton::clicked, this, [] { ChoixDocuments = ChoixTout; });
  connect(BtnValider, &QPushButton::clicked, this, [this] {
    // The same code goes to ReglerSelonBoutonImpression and to done, 1 for print and 6 for
    // preview, and the call comes before the form closes. Closing with 2 skips it.
    ReglerSelonBoutonImpression(1);
    done(1);
  });
  connect(BtnPrevoir, &QPushButton::clicked, this, [this] {
    ReglerSelonBoutonImpression(6);
    done(6);
  });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
}

QString TFicheParamImpSimple::Texte(const char* Role, const QString& Defaut) const {
  // The key is the prefix followed by the role: "EcnPrSer" and "Titre" give "EcnPrSerTitre".
  // Defaut is handed to Traduire with it.
  return Traduire(std::string(FPrefixe) + Role, Defaut);
}

// A throw abandons the rest of Action, but the caller goes on after Proteger returns; the
// orientation handlers rely on this to reset their buttons. Exceptions other than EVekPrinter pass
// through.
void TFicheParamImpSimple::Proteger(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EVekPrinter& e) {
    AfficherMessage(true, e.Texte(), QString(), GenreAlerte, Boutons({BoutonOK}));
  }
}

int TFicheParamImpSimple::Executer() {
  int r = 0;
  do {
    // Cleared before each run, so that the form is shown again only if Reprendre() was called
    // during that run. The result of a run ended by hiding is overwritten by the next one.
    FReprendre = false;
    r = exec();
  } while (FReprendre);
  return r;
}

// FormShow must come first: it sets the orientation buttons from the printer, then FormActivate
// sets them from the record, which therefore wins. Both run again each time Executer shows the
// form.
void TFicheParamImpSimple::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
  FormActivate();
}

void TFicheParamImpSimple::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  auto active = [this, e] { return e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible(); };
  // Reloads when the window becomes active again, since the printer or the global settings may
  // have changed meanwhile. Losing activation reloads nothing.
  if (active()) FormActivate();
}

// Escape arrives as QDialog::Rejected, which is 0, and becomes 2, the code of the close button.
// Callers thus have one value to test.
void TFicheParamImpSimple::done(int r) { QDialog::done(r == QDialog::Rejected ? 2 : r); }

void TFicheParamImpSimple::FormShow() {
  Proteger([this] {
    const int i = Imprimante.PrinterIndex();
    const QStringList& noms = Imprimante.Printers();
    // An index outside the printer list, such as -1, leaves the label empty.
    LabelImprimante1->setText(i >= 0 && i < noms.size() ? noms[i] : QString());
    int32_t largeur = 0, longueur = 0;
    QString nom;
    Imprimante.InfosPapier(largeur, longueur, nom);
    LabelFormat1->setText(nom);
    FChargement = true;
    // The printer and the record use opposite codes: Orientation() is 0 for portrait, whereas the
    // record's Portrait is nonzero for it.
    BtnPaysage->setChecked(Imprimante.Orientation() != 0);
    BtnPortrait->setChecked(Imprimante.Orientation() == 0);
    FChargement = false;
  });
}

void TFicheParamImpSimple::FormActivate() {
  const ChampsParametresImpression c = Champs();
  // setText and setPlainText below emit change signals. Without this flag, loading the first
  // margin would run MargeChangee against a neighbour still holding its old text, and could reset
  // it to 0.
  FChargement = true;
  SelectionnerDansCombo(TailleStandard, QString::number(*c.TailleStandard), 9);
  BtnPortrait->setChecked(*c.Portrait != 0);
  BtnPaysage->setChecked(*c.Portrait == 0);
  QString t;
  TexteMarge(*c.MargeHaut, t);
  MaskEditHaut->setText(t);
  TexteMarge(*c.MargeBas, t);
  MaskEditBas->setText(t);
  TexteMarge(*c.MargeGauche, t);
  MaskEditGauche->setText(t);
  TexteMarge(*c.MargeDroite, t);
  MaskEditDroite->setText(t);
  TitreDePage->setPlainText(c.TitreDePage->EnQString().replace(u"\r\n"_s, u"\n"_s));
  PieddePage->setPlainText(c.PiedDePage->EnQString().replace(u"\r\n"_s, u"\n"_s));
  UneParPage->setChecked(c.ImpressionSeparee != nullptr && *c.ImpressionSeparee != 0);
  // Called while FChargement still holds, so handlers of a derived form can test Chargement().
  ChargerOptions();
  FChargement = false;
  // This and SelectionnerCopies raise and lower FChargement themselves, hence their place after
  // the flag is lowered.
  NomDuFontRemplir();
  SelectionnerCopies();
}

void TFicheParamImpSimple::SelectionnerCopies() {
  FChargement = true;
  ComboBoxNumCopies->clear();
  for (int i = 1; i <= 50; ++i) ComboBoxNumCopies->addItem(QString::number(i));
  // The list starts at 1, so the index is the count less one: 3 copies select index 2. A count of
  // 0 is shown as 1 and one of 80 as 50, without changing NombreCopies.
  ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
  FChargement = false;
}

void TFicheParamImpSimple::NomDuFontRemplir() {
  Proteger([this] {
    const ChampsParametresImpression c = Champs();
    FChargement = true;
    RemplirPolices(NomDuFont, Imprimante.Fonts(), c.NomDuFont->EnQString());
    FChargement = false;
    // The change handler was muted during filling, so the font now shown is stored here
    // explicitly. The record then agrees with the list even if the selection differs from the
    // stored name.
    Affecter(c.NomDuFont, NomDuFont->currentText());
  });
}

void TFicheParamImpSimple::BtnPortraitClick() {
  Proteger([this] {
    // The printer is set before the record: if it refuses, the exception skips the store and
    // Portrait keeps its former value.
    OrienterImprimante(1);
    *Champs().Portrait = 1;
  });
  // Reads the record back rather than assuming success, so after a refusal the buttons return to
  // the orientation still in force.
  BtnPortrait->setChecked(*Champs().Portrait != 0);
  BtnPaysage->setChecked(*Champs().Portrait == 0);
}

void TFicheParamImpSimple::BtnPaysageClick() {
  Proteger([this] {
    OrienterImprimante(0);
    *Champs().Portrait = 0;
  });
  // As for portrait, the buttons follow the record, whether or not the printer accepted the
  // change.
  BtnPortrait->setChecked(*Champs().Portrait != 0);
  BtnPaysage->setChecked(*Champs().Portrait == 0);
}

// Stores one margin after checking it against the opposite one, top with bottom and left with
// right. If the two together reach the limit, the field being edited falls back to 0 and the other
// is left alone.
void TFicheParamImpSimple::MargeChangee(QLineEdit* Champ) {
  if (FChargement) return;
  Proteger([this, Champ] {
    const ChampsParametresImpression c = Champs();
    const bool portrait = *c.Portrait != 0;
    const bool vertical = Champ == MaskEditHaut || Champ == MaskEditBas;
    QLineEdit* autre = Champ == MaskEditHaut     ? MaskEditBas
                       : Champ == MaskEditBas    ? MaskEditHaut
                       : Champ == MaskEditGauche ? MaskEditDroite
                                                 : MaskEditGauche;
    // The limit is the page dimension along the margin's axis divided by 20. Height and width
    // change places in landscape.
    const int32_t limite = vertical ? (portrait ? Imprimante.PageHeight() : Imprimante.PageWidth()) / 20
                                    : (portrait ? Imprimante.PageWidth() : Imprimante.PageHeight()) / 20;
    int32_t valeur = ValeurMarge(Champ->text());
    // The sum is taken in 64 bits so that two large values cannot overflow. Reaching the limit is
    // already too much: with a page height of 1000 the limit is 50, so margins of 30 and 20 reset
    // the edited one, while 30 and 19 are kept.
    if (static_cast<int64_t>(valeur) + ValeurMarge(autre->text()) >= limite) {
      // setText emits textChanged again; the flag stops this handler from re-entering itself.
      FChargement = true;
      Champ->setText(u"0"_s);
      FChargement = false;
      valeur = 0;
    }
    // A negative value is stored as 0, though the text stays as typed.
    valeur = std::max(valeur, 0);
    if (Champ == MaskEditHaut) *c.MargeHaut = valeur;
    if (Champ == MaskEditBas) *c.MargeBas = valeur;
    if (Champ == MaskEditGauche) *c.MargeGauche = valeur;
    if (Champ == MaskEditDroite) *c.MargeDroite = valeur;
  });
}

void TFicheParamImpSimple::ComboBoxNumCopiesChange(int Rang) {
  // Rang is -1 when the list is emptied. Otherwise it is the count less one, so rank 0 asks for
  // one copy.
  if (FChargement || Rang < 0) return;
  Proteger([this, Rang] {
    try {
      // The printer comes first: NombreCopies changes only once it has accepted the count. On
      // failure the list goes back to the old count, and the rethrow lets Proteger show the
      // message.
      Imprimante.SetCopies(Rang + 1);
      NombreCopies = Rang + 1;
    } catch (const EVekPrinter&) {
      // The copies shown stay those in use.
      FChargement = true;
      ComboBoxNumCopies->setCurrentIndex(std::clamp(NombreCopies, 1, 50) - 1);
      FChargement = false;
      throw;
    }
  });
}

void TFicheParamImpSimple::Reprendre() {
  // hide() makes exec() return, so the flag has to be set for Executer to loop instead of
  // returning to its caller.
  FReprendre = true;
  hide();
}

void TFicheParamImpSimple::BtnConfigClick() {
  // Hiding the form ends its exec(): Executer shows it again once the handler is done.
  Reprendre();
  Proteger([this] {
    TVekPrinterSetup().Execute();
    // The click handlers are reused to carry the orientation chosen in the printer setup into the
    // record and the buttons.
    if (Imprimante.Orientation() == 0)
      BtnPortraitClick();
    else
      BtnPaysageClick();
    // The fonts offered come from the printer, which the setup may have changed, so the list is
    // rebuilt. The copies are then taken from the printer, held to 1 to 50, and shown.
    NomDuFontRemplir();
    NombreCopies = std::clamp(Imprimante.Copies(), 1, 50);
    SelectionnerCopies();
  });
}

// Sets the captions from the counts, for instance "Sélection (3)" and "Tout (40)", then settles
// ChoixDocuments. "Tout" is kept if already chosen; any other scope, extraction included, becomes
// the selection if it holds documents, and "Tout" if it is empty.
void TFicheParamImpSimple::ChoisirSelectionOuTout() {
  const TDemandeImpression demande = DemandeImpressionEcrans();
  const uint32_t selection = NombreDocumentsAImprimer(demande, ChoixSelection);
  const uint32_t tout = NombreDocumentsAImprimer(demande, ChoixTout);
  RadioBtnSelection->setText(Texte("tSelection", u"Sélection"_s) + u" ("_s + QString::number(selection) + u')');
  RadioBtnTotalite->setText(Texte("Tout", u"Tout"_s) + u" ("_s + QString::number(tout) + u')');
  RadioBtnSelection->setEnabled(true);
  RadioBtnTotalite->setEnabled(true);
  if (ChoixDocuments == ChoixTout) {
    RadioBtnTotalite->setChecked(true);
    // "Tout" stays checked, but the user may still switch to the selection when it is not empty.
    RadioBtnSelection->setEnabled(selection > 0);
  } else if (selection > 0) {
    ChoixDocuments = ChoixSelection;
    RadioBtnSelection->setChecked(true);
  } else {
    ChoixDocuments = ChoixTout;
    RadioBtnTotalite->setChecked(true);
    RadioBtnSelection->setEnabled(false);
  }
}

uint32_t NombreClassesSelectionnees() { return DescripteursListesRessources[ListeClasses].Selection.Nombre; }

void ChoisirVarianteListe(uint8_t& Variante) {
  // Variants do not follow the list numbers: groups are list 4 but variant 2, while classes are 3
  // in both. Reordering either side would attach the settings to the wrong list.
  switch (ListeRessourceCourante) {
    case ListeMatieres: Variante = 0; break;
    case ListeProfesseurs: Variante = 1; break;
    case ListeGroupes: Variante = 2; break;
    case ListeClasses: Variante = 3; break;
    default: break;
  }
}

// ---- Results and simulations ----

void TFicheParamImpResultats::CreerCasesOptions() {
  // The separate-printing box gives its place to the two options added here, in the same group box
  // and layout.
  UneParPage->setVisible(false);
  Option->setTitle(QString());
  FondDeLigneAlternee = new QCheckBox(u"Fond de ligne alternée"_s, Option);
  FondDeLigneAlternee->setObjectName(u"FondDeLigneAlternee"_s);
  AvecNomProf = new QCheckBox(u"Avec nom du professeur"_s, Option);
  AvecNomProf->setObjectName(u"AvecNomProf"_s);
  Option->layout()->addWidget(FondDeLigneAlternee);
  Option->layout()->addWidget(AvecNomProf);
}

void TFicheParamImpResultats::CreerChoixNotes(const QString& Titre, const QString& Eleve, const QString& Classe) {
  GroupBoxOption = new QGroupBox(Titre, this);
  GroupBoxOption->setObjectName(u"GroupBoxOption"_s);
  // The buttons get a group box of their own as parent. Qt makes sibling radio buttons exclusive,
  // so choosing a layout does not uncheck the scope.
  auto* option = new QVBoxLayout(GroupBoxOption);
  RadioButtonEleve = new QRadioButton(Eleve, GroupBoxOption);
  RadioButtonEleve->setObjectName(u"RadioButtonEleve"_s);
  RadioButtonClasse = new QRadioButton(Classe, GroupBoxOption);
  RadioButtonClasse->setObjectName(u"RadioButtonClasse"_s);
  option->addWidget(RadioButtonEleve);
  option->addWidget(RadioButtonClasse);
  // The row holding the scope box is a local of the base constructor, so it is found by searching
  // the layouts: indexOf gives -1 for those that do not contain the box. There the box is at 0 and
  // the new one goes in at 1, before the copies column.
  for (QBoxLayout* l : findChildren<QBoxLayout*>())
    if (const int i = l->indexOf(GroupBoxChoix); i >= 0) {
      l->insertWidget(i + 1, GroupBoxOption);
      break;
    }
}

// Uses GroupBoxOption, so CreerChoixNotes must have run before. Exactly one of the two boxes is
// shown, depending on whether two or more classes are selected.
void TFicheParamImpResultats::ChoisirDocuments() {
  const bool plusieurs = NombreClassesSelectionnees() >= 2;
  GroupBoxChoix->setVisible(!plusieurs);
  GroupBoxOption->setVisible(plusieurs);
  if (!plusieurs) {
    ChoisirSelectionOuTout();
    return;
  }
  // With the scope box hidden the user cannot choose a scope, so the selected classes are imposed,
  // replacing an earlier "Tout".
  ChoixDocuments = ChoixSelection;
  RadioBtnSelection->setChecked(true);
}

// ---- Services ----

TFicheParamImpListeSer::TFicheParamImpListeSer(QWidget* Parent) : TFicheParamImpSimple("EcnPrSer", Parent) {
  LabelTitre->setText(Texte("Titre", u"Liste des services"_s));
  RadioBtnExtraction->setVisible(false);
  // Outside lists 1 to 5 the scope and option boxes are hidden, but the scope is still settled
  // below.
  const bool liste = ListeRessourceCourante >= ListeMatieres && ListeRessourceCourante <= ListeEleves;
  GroupBoxChoix->setVisible(liste);
  Option->setVisible(liste);
  ChoisirDocuments();
}

ChampsParametresImpression TFicheParamImpListeSer::Champs() {
  TypeParametresImpressionServices& r = ParametresImpressionServices;
  // Caps the index at 3, so a larger VarianteServices edits the last variant handled here.
  const uint8_t v = std::min<uint8_t>(VarianteServices, 3);
  // The pointers are matched by position, so their order matters: left, top, right, bottom for the
  // margins. They point into the global record, and writing through them changes the settings at
  // once.
  return {&r.Portrait[v],       &r.MargeGauche[v], &r.MargeHaut[v],  &r.MargeDroite[v],
          &r.MargeBas[v],       &r.TailleStandard[v], &r.TitreDePage[v], &r.PiedDePage[v],
          &r.NomDuFont[v],      &r.ImpressionSeparee[v]};
}

void TFicheParamImpListeSer::ChoisirDocuments() { ChoisirSelectionOuTout(); }

// The loop below does not call this: it takes its tag from the caller.
int TagImpressionServices() {
  switch (ListeRessourceCourante) {
    case ListeProfesseurs: return 11;
    case ListeGroupes: return 12;
    case ListeClasses: return 13;
    default: return 10;
  }
}

void ParametrerImpressionServices(int Tag) {
  // The scope is reset and the variant chosen before the loop, because the form reads both while
  // it is being built and shown.
  ReinitialiserChoixDocuments();
  VekCanvasDestination.SetZoom(100);
  ChoisirVarianteListe(VarianteServices);
  // Settled once for the whole loop, whereas the request is built afresh at each run of the engine
  // and so picks up the current state of the screens.
  const bool moteur = ListeRessourceCourante != ListeMatieres;
  BouclerParametresImpression(
      [Tag] {
        // The form lives for one pass: it is destroyed when this function returns, and the choices
        // last through the globals it wrote.
        TFicheParamImpListeSer fiche;
        fiche.Tag = Tag;
        return fiche.Executer();
      },
      [moteur] {
        if (moteur) ImprimerServices(DemandeImpressionEcrans());
      },
      {}, [] { return NomDocumentImpression(Traduire("EcnPrSerNomDocument", u"Services"_s), false); });
}
