/*
 * Builds the page-layout controls of three kinds of print dialog and writes each change by the
 * user straight into the settings record, with no separate step of saving. The constructor builds
 * and connects the controls but loads nothing: Charger fills them from the record. FChamps is
 * asked for the field pointers at each use, so they follow the variant current at that moment.
 * FChargement is up while the code itself rewrites the texts and lists, and their handlers then
 * store nothing. Work that asks the printer runs through ProtegerImpression, so a printer error
 * ends that step with a message.
 */
#include "EcnOngletMiseEnPage.h"
#include "EtiquetteAjustee.h"

#include "EcnPrUtl.h"
#include "Kalprutl.h"

#include "Interaction.h"
#include "Traduc.h"
#include "VclPrint.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// Catches EVekPrinter alone; another exception goes on to the caller. The rest of Action is
// skipped after an error, so what must not be stored on failure has to come after the printer
// call.
void ProtegerImpression(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EVekPrinter& e) {
    AfficherMessage(true, e.Texte(), QString(), GenreAlerte, Boutons({BoutonOK}));
  }
}

TOngletMiseEnPage::TOngletMiseEnPage(GenreMiseEnPage Genre, const LibellesMiseEnPage& Libelles,
                                     std::function<ChampsParametresImpression()> Champs, QWidget* Parent)
    : QWidget(Parent), FGenre(Genre), FChamps(std::move(Champs)) {
  // Created in the order of each dialog's tab chain.
  switch (Genre) {
    case GenreMiseEnPage::Listes: {
      auto* grille = new QGridLayout(this);
      grille->addWidget(CreerOrientation(Libelles), 0, 0);
      grille->addWidget(CreerPolices(Libelles), 0, 1);
      grille->addWidget(CreerMarges(Libelles), 1, 0);
      grille->addWidget(CreerImprimante(Libelles), 1, 1);
      CreerTitres(Libelles, 70);
      int ligne = 2;
      for (QWidget* w : std::initializer_list<QWidget*>{LabelTitreDePage, TitreDePage, LabelPiedDePage, PiedDePage})
        grille->addWidget(w, ligne++, 0, 1, 2);
      break;
    }
    case GenreMiseEnPage::Services: {
      auto* colonne = new QVBoxLayout(this);
      colonne->setContentsMargins(0, 0, 0, 0);
      auto* grille = new QGridLayout;
      colonne->addLayout(grille);
      grille->addWidget(CreerImprimante(Libelles), 0, 0, 1, 2);
      grille->addWidget(CreerOrientation(Libelles), 1, 0);
      grille->addWidget(CreerPolices(Libelles), 1, 1);
      grille->addWidget(CreerMarges(Libelles), 2, 0, 1, 2);
      CreerTitres(Libelles, 60);
      // Replaces the name CreerTitres has just given, so it must come after it; object names are
      // case-sensitive when looked up.
      PiedDePage->setObjectName(u"PieddePage"_s);
      for (QWidget* w : std::initializer_list<QWidget*>{LabelTitreDePage, TitreDePage, LabelPiedDePage, PiedDePage})
        colonne->addWidget(w);
      break;
    }
    case GenreMiseEnPage::Bulletins:
      FColonne = new QVBoxLayout(this);
      FColonne->addWidget(CreerOrientation(Libelles));
      FColonne->addWidget(CreerPolices(Libelles));
      FColonne->addWidget(CreerMarges(Libelles));
      break;
  }

  // Connected once everything is built: adding the sizes to the empty TailleStandard moves its
  // index from -1 to 0, and a handler already in place would store the first size over the
  // record's.
  connect(BtnPortrait, &QToolButton::clicked, this, [this] { BtnPortraitClick(); });
  connect(BtnPaysage, &QToolButton::clicked, this, [this] { BtnPaysageClick(); });
  // The refused-margin message answers the user's typing, never a text set by the program.
  const auto signal = Genre == GenreMiseEnPage::Bulletins ? &QLineEdit::textEdited : &QLineEdit::textChanged;
  // textChanged also fires for setText, so on the lists and services FChargement is what keeps
  // Charger from storing margins; textEdited does not fire then.
  for (QLineEdit* e : {MaskEditHaut, MaskEditBas, MaskEditGauche, MaskEditDroite})
    connect(e, signal, this, [this, e] { MargeChangee(e); });
  connect(TailleStandard, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1 means no selection; its empty text would be stored as size 0.
    if (!FChargement && i >= 0) *FChamps().TailleStandard = TailleStandard->itemText(i).toInt();
  });
  connect(NomDuFont, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (!FChargement) FChamps().NomDuFont->Affecter(t);
  });
  // The report cards have neither memo; CreerTitres makes both together, so one test covers the
  // two.
  if (TitreDePage != nullptr) {
    connect(TitreDePage, &QPlainTextEdit::textChanged, this, [this] { TitreChange(); });
    connect(PiedDePage, &QPlainTextEdit::textChanged, this, [this] { PiedChange(); });
  }
}

QGroupBox* TOngletMiseEnPage::CreerOrientation(const LibellesMiseEnPage& Libelles) {
  MiseEnPage = new QGroupBox(Libelles.MiseEnPage, this);
  BtnPortrait = BoutonOrientation(MiseEnPage, u"BtnPortrait"_s, true);
  if (FGenre == GenreMiseEnPage::Bulletins) {
    auto* orientation = new QHBoxLayout(MiseEnPage);
    BtnPortrait->setText(Libelles.Portrait);
    BtnPaysage = BoutonOrientation(MiseEnPage, u"BtnPaysage"_s, false);
    BtnPaysage->setText(Libelles.Paysage);
    for (QToolButton* b : {BtnPortrait, BtnPaysage}) {
      b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      orientation->addWidget(b);
    }
    orientation->addStretch();
    return MiseEnPage;
  }
  auto* orientation = new QGridLayout(MiseEnPage);
  BtnPaysage = BoutonOrientation(MiseEnPage, u"BtnPaysage"_s, false);
  LabelPortrait = new QLabel(Libelles.Portrait, MiseEnPage);
  LabelPaysage = new QLabel(Libelles.Paysage, MiseEnPage);
  orientation->addWidget(BtnPortrait, 0, 0);
  orientation->addWidget(LabelPortrait, 0, 1);
  orientation->addWidget(BtnPaysage, 1, 0);
  orientation->addWidget(LabelPaysage, 1, 1);
  return MiseEnPage;
}

QGroupBox* TOngletMiseEnPage::CreerPolices(const LibellesMiseEnPage& Libelles) {
  Polices = new QGroupBox(Libelles.Police, this);
  // Called at a different point in each branch, since Qt's default tab order follows creation: the
  // size comes before the font on the report cards and after it elsewhere.
  const auto ajouterTailles = [this] {
    TailleStandard = new QComboBox(Polices);
    TailleStandard->setObjectName(u"TailleStandard"_s);
    // One row per GenreMiseEnPage value, in the enum's order: Services is 1, so sizes 1 to 10.
    // Reordering the enum without the table would give a dialog another's sizes.
    const int tailles[3][2] = {{1, 20}, {1, 10}, {5, 10}};
    const auto [premiere, derniere] = tailles[static_cast<int>(FGenre)];
    for (int i = premiere; i <= derniere; ++i) TailleStandard->addItem(QString::number(i));
  };
  if (FGenre == GenreMiseEnPage::Bulletins) {
    auto* polices = new QFormLayout(Polices);
    ajouterTailles();
    NomDuFont = new QComboBox(Polices);
    NomDuFont->setObjectName(u"NomDuFont"_s);
    polices->addRow(Libelles.TailleStandard, TailleStandard);
    polices->addRow(NomDuFont);
    LabelTailleStandard = qobject_cast<QLabel*>(polices->labelForField(TailleStandard));
    return Polices;
  }
  auto* polices = new QGridLayout(Polices);
  NomDuFont = new QComboBox(Polices);
  NomDuFont->setObjectName(u"NomDuFont"_s);
  LabelTailleStandard = new QLabel(Libelles.TailleStandard, Polices);
  ajouterTailles();
  polices->addWidget(NomDuFont, 0, 0, 1, 2);
  polices->addWidget(LabelTailleStandard, 1, 0);
  polices->addWidget(TailleStandard, 1, 1);
  return Polices;
}

QGroupBox* TOngletMiseEnPage::CreerMarges(const LibellesMiseEnPage& Libelles) {
  Marges = new QGroupBox(Libelles.Marges, this);
  const bool bulletins = FGenre == GenreMiseEnPage::Bulletins;
  auto champ = [this, bulletins](const QString& Nom) {
    auto* e = new QLineEdit(Marges);
    e->setObjectName(Nom);
    if (bulletins) return e;
    e->setMaxLength(4);
    e->setFixedWidth(48);
    return e;
  };
  MaskEditHaut = champ(u"MaskEditHaut"_s);
  MaskEditBas = champ(u"MaskEditBas"_s);
  MaskEditGauche = champ(u"MaskEditGauche"_s);
  MaskEditDroite = champ(u"MaskEditDroite"_s);
  const std::pair<QLabel**, const QString*> libelles[4] = {
      {&LabelHaut, &Libelles.Haut}, {&LabelBas, &Libelles.Bas}, {&LabelGauche, &Libelles.Gauche}, {&LabelDroite, &Libelles.Droite}};
  QLineEdit* const champs[4] = {MaskEditHaut, MaskEditBas, MaskEditGauche, MaskEditDroite};
  if (bulletins) {
    // One row a margin.
    auto* marges = new QFormLayout(Marges);
    for (int i = 0; i < 4; ++i) {
      marges->addRow(*libelles[i].second, champs[i]);
      *libelles[i].first = qobject_cast<QLabel*>(marges->labelForField(champs[i]));
    }
    return Marges;
  }
  // Top and bottom on the first row, left and right on the second.
  auto* marges = new QGridLayout(Marges);
  for (int i = 0; i < 4; ++i) {
    *libelles[i].first = new QLabel(*libelles[i].second, Marges);
    // Label and field share a row, two columns per margin: i = 3 (right) gives row 1, label in
    // column 2, field in column 3.
    marges->addWidget(*libelles[i].first, i / 2, (i % 2) * 2);
    marges->addWidget(champs[i], i / 2, (i % 2) * 2 + 1);
  }
  return Marges;
}

QWidget* TOngletMiseEnPage::CreerImprimante(const LibellesMiseEnPage& Libelles) {
  auto* imprimante = new QWidget(this);
  auto* imp = new QGridLayout(imprimante);
  LabelImprimante = new QLabel(Libelles.Imprimante, imprimante);
  LabelImprimante1 = new QLabel(imprimante);
  LabelImprimante1->setObjectName(u"LabelImprimante1"_s);
  LabelFormat = new QLabel(Libelles.Format, imprimante);
  LabelFormat1 = new QLabel(imprimante);
  LabelFormat1->setObjectName(u"LabelFormat1"_s);
  // A long printer or paper name is fitted to the room the layout gives it.
  SuivreEtiquette(LabelImprimante1);
  SuivreEtiquette(LabelFormat1);
  BtnConfig = new QPushButton(Libelles.Configurer, imprimante);
  BtnConfig->setObjectName(u"BtnConfig"_s);
  imp->addWidget(LabelImprimante, 0, 0);
  imp->addWidget(LabelImprimante1, 0, 1);
  imp->addWidget(LabelFormat, 1, 0);
  imp->addWidget(LabelFormat1, 1, 1);
  imp->addWidget(BtnConfig, 2, 0, 1, 2);
  return imprimante;
}

void TOngletMiseEnPage::CreerTitres(const LibellesMiseEnPage& Libelles, int HauteurPied) {
  LabelTitreDePage = new QLabel(Libelles.TitreDePage, this);
  TitreDePage = new QPlainTextEdit(this);
  TitreDePage->setObjectName(u"TitreDePage"_s);
  TitreDePage->setFixedHeight(40);
  LabelPiedDePage = new QLabel(Libelles.PiedDePage, this);
  PiedDePage = new QPlainTextEdit(this);
  PiedDePage->setObjectName(u"PiedDePage"_s);
  PiedDePage->setFixedHeight(HauteurPied);
}

void TOngletMiseEnPage::Charger() {
  const ChampsParametresImpression c = FChamps();
  // Puts back the former value at the end of the scope, even when an exception leaves it, so a
  // nested load does not lift the guard of an outer one.
  const QScopedValueRollback<bool> chargement(FChargement, true);
  // An unknown size: the nearest of the lists, the tenth of the services, none on the report cards.
  const int32_t taille = *c.TailleStandard;
  // A rank in the list, not a size. For the lists 25 is clamped to 20, rank 19; for the services
  // rank 9 is the size 10. The record keeps its 25, as the handler stores nothing during the load.
  const int rangInconnu = FGenre == GenreMiseEnPage::Listes     ? std::clamp(taille, 1, 20) - 1
                          : FGenre == GenreMiseEnPage::Services ? 9
                                                                : -1;
  SelectionnerDansCombo(TailleStandard, QString::number(taille), rangInconnu);
  MontrerOrientation();
  const std::pair<QLineEdit*, int32_t> marges[4] = {
      {MaskEditHaut, *c.MargeHaut}, {MaskEditBas, *c.MargeBas}, {MaskEditGauche, *c.MargeGauche}, {MaskEditDroite, *c.MargeDroite}};
  // Margins are kept as whole tenths of a centimetre: 10 stands for 1 cm.
  for (const auto& [champ, dixiemes] : marges) {
    QString t;
    TexteMarge(dixiemes, t);
    champ->setText(t);
  }
  SelectionnerDansCombo(NomDuFont, c.NomDuFont->EnQString(), 0);
  if (TitreDePage != nullptr) {
    TitreDePage->setPlainText(c.TitreDePage->EnQString().replace(u"\r\n"_s, u"\n"_s));
    PiedDePage->setPlainText(c.PiedDePage->EnQString().replace(u"\r\n"_s, u"\n"_s));
  }
}

void TOngletMiseEnPage::NomDuFontRemplir() {
  ProtegerImpression([this] {
    const ChampsParametresImpression c = FChamps();
    {
      // Refilling the list can pass through selections the user did not make; the guard keeps them
      // out of the record, and the one that remains is stored once after the block. If Fonts()
      // throws, the variant's font stays.
      const QScopedValueRollback<bool> chargement(FChargement, true);
      RemplirPolices(NomDuFont, Imprimante.Fonts(), c.NomDuFont->EnQString());
    }
    // A printer without fonts leaves the variant's font as it is.
    if (NomDuFont->count() > 0) c.NomDuFont->Affecter(NomDuFont->currentText());
  });
}

void TOngletMiseEnPage::MontrerImprimante() {
  ProtegerImpression([this] {
    const int i = Imprimante.PrinterIndex();
    const QStringList& noms = Imprimante.Printers();
    LabelImprimante1->setText(i >= 0 && i < noms.size() ? noms[i] : QString());
    AjusterEtiquette(LabelImprimante1);
  });
}

void TOngletMiseEnPage::MontrerFormat() {
  ProtegerImpression([this] {
    int32_t largeur = 0, longueur = 0;
    QString nom;
    // A failure here leaves the former paper name on screen, since the label is written
    // afterwards.
    Imprimante.InfosPapier(largeur, longueur, nom);
    LabelFormat1->setText(nom);
    AjusterEtiquette(LabelFormat1);
  });
}

void TOngletMiseEnPage::MontrerOrientation() {
  const bool portrait = *FChamps().Portrait != 0;
  // setChecked does not emit clicked, so showing the state does not call ChoisirOrientation again.
  BtnPortrait->setChecked(portrait);
  BtnPaysage->setChecked(!portrait);
}

void TOngletMiseEnPage::BtnPortraitClick() { ChoisirOrientation(true); }

void TOngletMiseEnPage::BtnPaysageClick() { ChoisirOrientation(false); }

void TOngletMiseEnPage::ChoisirOrientation(bool Portrait) {
  ProtegerImpression([this, Portrait] {
    // The printer turns first: if it fails with an error, the variant keeps its orientation and
    // SurChangementOrientation is not called.
    OrienterImprimante(Portrait ? 1 : 0);
    uint8_t* p = FChamps().Portrait;
    // Called before the store, so the callback still finds the old orientation in the record, and
    // skipped when nothing changes: a stored 1 with Portrait true goes straight to the write.
    if ((*p != 0) != Portrait && SurChangementOrientation) SurChangementOrientation(Portrait);
    *p = Portrait ? 1 : 0;
  });
  // Outside the guarded action, so that after a printer error the buttons return to the stored
  // orientation.
  MontrerOrientation();
}

int32_t TOngletMiseEnPage::LimiteMarge(QLineEdit* Champ, bool Portrait) const {
  const bool vertical = Champ == MaskEditHaut || Champ == MaskEditBas;
  // The lists measure the left margin on the printer's orientation, not the variant's.
  if (Champ == MaskEditGauche && FGenre == GenreMiseEnPage::Listes) Portrait = Imprimante.Orientation() == 0;
  // Top and bottom are measured along the height in portrait and the width in landscape, left and
  // right the other way round. Left in landscape: false == false, so the height.
  const bool hauteur = vertical == Portrait;
  return (hauteur ? Imprimante.PageHeight() : Imprimante.PageWidth()) / 20;
}

void TOngletMiseEnPage::MargeChangee(QLineEdit* Champ) {
  if (FChargement) return;
  ProtegerImpression([this, Champ] {
    const ChampsParametresImpression c = FChamps();
    int32_t valeur = 0;
    if (FGenre == GenreMiseEnPage::Bulletins) {
      valeur = std::max(ValeurMarge(Champ->text()), 0);
      // The limit is 10 tenths, itself accepted: 1.5 cm reads as 15, brings the message, then 10
      // is shown and stored.
      if (valeur > 10) {
        const QString message = Champ == MaskEditHaut ? Traduire("ECNPrBulAlerte", u"La marge du haut est limitée à 1 cm."_s)
                                : Champ == MaskEditBas ? Traduire("ECNPrBulAlerte", u"La marge du bas est limitée à 1 cm."_s)
                                : Champ == MaskEditGauche
                                    ? Traduire("ECNPrBulAlerte", u"La marge de gauche est limitée à 1 cm."_s)
                                    : Traduire("ECNPrBulAlerte", u"La marge de droite est limitée à 1 cm."_s);
        AfficherMessage(true, message, QString(), GenreAlerte, Boutons({BoutonOK}));
        valeur = 10;
        QString t;
        TexteMarge(valeur, t);
        const QScopedValueRollback<bool> chargement(FChargement, true);
        Champ->setText(t);
      }
    } else {
      // A pair of margins that fills the page: the margin typed is set back to 0.
      QLineEdit* autre = Champ == MaskEditHaut     ? MaskEditBas
                         : Champ == MaskEditBas    ? MaskEditHaut
                         : Champ == MaskEditGauche ? MaskEditDroite
                                                   : MaskEditGauche;
      valeur = ValeurMarge(Champ->text());
      // The sum is made in 64 bits so two large values cannot overflow. Equality is refused too:
      // with a limit of 148, typing 100 beside 48 sets the typed margin to 0 and leaves the other.
      // LimiteMarge asks the printer; if that throws, nothing is stored.
      if (static_cast<int64_t>(valeur) + ValeurMarge(autre->text()) >= LimiteMarge(Champ, *c.Portrait != 0)) {
        const QScopedValueRollback<bool> chargement(FChargement, true);
        Champ->setText(u"0"_s);
        valeur = 0;
      }
      valeur = std::max(valeur, 0);
    }
    if (Champ == MaskEditHaut) *c.MargeHaut = valeur;
    if (Champ == MaskEditBas) *c.MargeBas = valeur;
    if (Champ == MaskEditGauche) *c.MargeGauche = valeur;
    if (Champ == MaskEditDroite) *c.MargeDroite = valeur;
    // Comes after the store, so the callback reads the new margin.
    if ((Champ == MaskEditGauche || Champ == MaskEditDroite) && SurMargeHorizontale) SurMargeHorizontale();
  });
}

namespace {

// The text of a memo as the record keeps it: lines separated by CR LF, at most 255 characters
// without a lone CR at the end; Coupe tells whether the memo must show the text cut.
QString TexteEnregistre(const QString& Texte, bool& Coupe) {
  QString t = Texte;
  t.replace(u"\n"_s, u"\r\n"_s);
  Coupe = t.size() > 255;
  if (Coupe) {
    t = t.left(255);
    // The cut can fall inside a CR LF pair: 254 letters and a line break make 256, the cut keeps
    // the CR, and chop leaves the 254 letters.
    if (t.endsWith(u'\r')) t.chop(1);
  }
  return t;
}

}  // namespace

void TOngletMiseEnPage::TitreChange() {
  if (FChargement) return;
  const QString t = TitreDePage->toPlainText();
  QString enregistre;
  bool coupe = false;
  if (FGenre == GenreMiseEnPage::Listes) {
    // One line of 100 characters at most.
    enregistre = t;
    enregistre.remove(u'\n');
    enregistre.remove(u'\r');
    enregistre = enregistre.left(100);
    // True for a removed line break as well as for a text over 100 characters: AB, break, CD is
    // shown again as ABCD.
    coupe = enregistre != t;
  } else {
    enregistre = TexteEnregistre(t, coupe);
  }
  if (coupe) {
    const QScopedValueRollback<bool> chargement(FChargement, true);
    // replace works in place, so it is given a copy; enregistre must keep its CR LF for the store
    // below.
    TitreDePage->setPlainText(QString(enregistre).replace(u"\r\n"_s, u"\n"_s));
    // setPlainText puts the cursor back at the start; without this the next letter typed would go
    // before the title.
    TitreDePage->moveCursor(QTextCursor::End);
  }
  FChamps().TitreDePage->Affecter(enregistre);
}

// The footer keeps its line breaks for the lists too, unlike the title, and has the 255 limit.
void TOngletMiseEnPage::PiedChange() {
  if (FChargement) return;
  bool coupe = false;
  const QString enregistre = TexteEnregistre(PiedDePage->toPlainText(), coupe);
  if (coupe) {
    // setPlainText fires textChanged; without the guard PiedChange would run again from inside
    // itself.
    const QScopedValueRollback<bool> chargement(FChargement, true);
    PiedDePage->setPlainText(QString(enregistre).replace(u"\r\n"_s, u"\n"_s));
    PiedDePage->moveCursor(QTextCursor::End);
  }
  FChamps().PiedDePage->Affecter(enregistre);
}
