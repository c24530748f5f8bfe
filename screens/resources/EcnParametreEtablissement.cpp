/*
 * Builds the letterhead tab: logo, text lines, fonts, alignment and a live preview, all kept in
 * one header record. A user action raises a signal whose handler reads the whole record, changes
 * its own fields, writes it back and redraws through Apercu. Two flags steer this: FRempli lets
 * handlers store only once Remplir has filled the controls, and FDefilement keeps the two size
 * bars from answering each other. A new picture must go through ChargerImage, then
 * DeterminerLesMaximas, then FixerBarre, because the bar ranges depend on the picture's ratios and
 * the positions on the ranges.
 */
#include "EcnParametreEtablissement.h"

#include "EcnMenus.h"
#include "FichierProvisoire.h"
#include "Interaction.h"
#include "KalShell.h"
#include "Patience.h"
#include "Saisies.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VekSpeedButton.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

int Arrondi(double v) { return static_cast<int>(std::lround(v)); }

// The order matters: the position in this table is the combo index that the header stores in
// Styles, so reordering it would change the meaning of saved headers.
const char* const NomsStyles[4] = {"Normal", "Italique", "Gras", "Gras Italique"};

QLabel* Etiquette(const QString& T, QWidget* Parent, int X, int Y, int L = 80) {
  auto* l = new QLabel(T, Parent);
  l->setGeometry(X, Y, L, 20);
  return l;
}

}  // namespace

// Creates the controls, connects them and fills them last. Remplir begins by lowering FRempli, so
// the signals raised by that first filling reach the handlers but store nothing. The widgets
// belong to their Qt parents and need no explicit deletion.
TPageEtablissement::TPageEtablissement(QWidget* Parent) : QWidget(Parent) {
  auto* groupe = new QGroupBox(Traduire("EcnParamEnTete", " En-tête complet de l'établissement "), this);
  groupe->setGeometry(6, 4, 612, 374);
  AffLogoType = new QCheckBox(QStringLiteral("AFFICHER LE LOGOTYPE"), groupe);
  AffLogoType->setGeometry(10, 20, 180, 20);
  CheminDeLImage = new QLineEdit(groupe);
  CheminDeLImage->setGeometry(10, 44, 250, 22);
  CheminDeLImage->setEnabled(false);
  BtnFormationAC = new QPushButton(QStringLiteral("..."), groupe);
  BtnFormationAC->setGeometry(262, 44, 24, 22);
  Etiquette(Traduire("EcnParamRedimensionner", "Redimensionner l'image :"), groupe, 300, 20, 200);
  Etiquette(Traduire("EcnParamTailleH", "Taille horizontale"), groupe, 300, 40, 110);
  ScrollW = new QScrollBar(Qt::Horizontal, groupe);
  ScrollW->setGeometry(410, 42, 190, 16);
  Etiquette(Traduire("EcnParamTailleV", "Taille verticale"), groupe, 300, 62, 110);
  ScrollH = new QScrollBar(Qt::Horizontal, groupe);
  ScrollH->setGeometry(410, 64, 190, 16);
  Proportion = new QCheckBox(Traduire("EcnParamProportions", "Garder les proportions"), groupe);
  Proportion->setGeometry(300, 84, 200, 20);
  // The text's switch on the row of the proportions, its two placements on a row of their own,
  // so that every caption is read whole.
  AffTexte = new QCheckBox(QStringLiteral("AFFICHER LE TEXTE"), groupe);
  AffTexte->setGeometry(10, 84, std::max(180, AffTexte->sizeHint().width()), 20);
  AffichageTexteDroite = new QRadioButton(Traduire("EcnParamTexteDroite", "Afficher le texte à droite du logo"), groupe);
  AffichageTexteDroite->setGeometry(10, 110, std::max(280, AffichageTexteDroite->sizeHint().width()), 20);
  AffichageTexteDessous = new QRadioButton(Traduire("EcnParamTexteDessous", "Afficher le texte en dessous du logo"), groupe);
  AffichageTexteDessous->setGeometry(300, 110, std::max(300, AffichageTexteDessous->sizeHint().width()), 20);
  Police1 = new QComboBox(groupe);
  Police2 = new QComboBox(groupe);
  for (QComboBox* c : {Police1, Police2}) c->setObjectName(c == Police1 ? QStringLiteral("Police1") : QStringLiteral("Police2"));
  for (std::size_t i = 0; i < 5; ++i) {
    const int y = 138 + static_cast<int>(i) * 26;
    Etiquette(QStringLiteral("Ligne %1 :").arg(i + 1), groupe, 8, y, 54);
    Lignes[i] = new QLineEdit(groupe);
    Lignes[i]->setGeometry(62, y, 220, 22);
    // Same limit as the cut to 50 characters made when AffichageTexte stores the line.
    Lignes[i]->setMaxLength(50);
    RefuserCaracteresHorsAnsi(Lignes[i], QStringLiteral("Ligne %1").arg(i + 1));
    Tailles[i] = new QComboBox(groupe);
    Tailles[i]->setGeometry(440, y, 50, 22);
    Styles[i] = new QComboBox(groupe);
    Styles[i]->setGeometry(494, y, 110, 22);
  }
  Police1->setGeometry(286, 138, 150, 22);
  Police2->setGeometry(286, 164, 150, 22);
  for (std::size_t i = 0; i < 3; ++i) {
    Fonts[i] = new QLabel(groupe);
    Fonts[i]->setGeometry(286, 190 + static_cast<int>(i) * 26, 150, 22);
  }
  Fer_Gauche = new TVekSpeedButton(groupe);
  Fer_Centrer = new TVekSpeedButton(groupe);
  Fer_Droit = new TVekSpeedButton(groupe);
  const char* legendes[3] = {"G", "C", "D"};
  int x = 10;
  for (TVekSpeedButton* b : {Fer_Gauche, Fer_Centrer, Fer_Droit}) {
    b->SetGroupIndex(1);
    // x runs through 10, 36 and 62, so (x - 10) / 26 gives 0, 1 and 2 and picks the matching
    // letter.
    b->SetCaption(QString::fromLatin1(legendes[(x - 10) / 26]));
    b->setGeometry(x, 274, 24, 22);
    x += 26;
  }
  Cadre = new QFrame(groupe);
  // The 2-pixel border on each side leaves 252 by 84 inside. Those figures return as the upper
  // limits of the size bars and as the drawing rectangle in Apercu, so all three must change
  // together.
  Cadre->setGeometry(300, 272, 256, 88);
  Cadre->setStyleSheet(QStringLiteral("QFrame { border: 2px solid red; }"));
  CadreCanvas = new TImageApercu(Cadre);
  CadreCanvas->setGeometry(2, 2, 252, 84);
  Destination.SetSurImprimante(false);
  Destination.FixerImage(CadreCanvas);

  // Only the user's actions store: the filling sets the controls with the guard down.
  for (QCheckBox* c : {AffLogoType, AffTexte})
    connect(c, &QCheckBox::toggled, this, [this] { AffichageTexte(); });
  // One connection serves both radio buttons: they share a parent, so Qt makes them exclusive and
  // choosing the other one toggles this one as well.
  connect(AffichageTexteDroite, &QRadioButton::toggled, this, [this] { AffichageTexte(); });
  connect(Proportion, &QCheckBox::toggled, this, [this] {
    if (!FRempli) return;
    TypeEnTeteDocuments e = LireEnTeteDocuments();
    e.GarderProportions = Proportion->isChecked() ? 1 : 0;
    ModifierEnTeteDocuments(e);
    DeterminerLesMaximas();
  });
  for (QLineEdit* l : Lignes) connect(l, &QLineEdit::textChanged, this, [this] { AffichageTexte(); });
  for (std::size_t i = 0; i < 5; ++i) {
    connect(Tailles[i], &QComboBox::currentIndexChanged, this, [this] { AffichageTexte(); });
    connect(Styles[i], &QComboBox::currentIndexChanged, this, [this] { AffichageTexte(); });
  }
  for (QComboBox* c : {Police1, Police2}) connect(c, &QComboBox::currentIndexChanged, this, [this] { AffichageTexte(); });
  connect(ScrollW, &QScrollBar::valueChanged, this, [this] { ScrollWChange(); });
  connect(ScrollH, &QScrollBar::valueChanged, this, [this] { ScrollHChange(); });
  connect(BtnFormationAC, &QPushButton::clicked, this, [this] { BtnFormationACClick(); });
  connect(CheminDeLImage, &QLineEdit::textChanged, this, [this] { CheminDeLImageChange(); });
  Fer_Gauche->OnClick = [this](TVekSpeedButton*) { FixerAlignement(0); };
  Fer_Centrer->OnClick = [this](TVekSpeedButton*) { FixerAlignement(1); };
  Fer_Droit->OnClick = [this](TVekSpeedButton*) { FixerAlignement(2); };
  Remplir();
}

// Keeps the picture and its two ratios; a picture 200 by 100 gives 2 and 0.5. The floor of 1 keeps
// a null image from causing a division by zero.
void TPageEtablissement::ChargerImage(const QImage& Image) {
  Image1 = Image;
  const double l = std::max(1, Image.width()), h = std::max(1, Image.height());
  FRapportLH = l / h;
  FRapportHL = h / l;
}

// Loads the stored header into the controls with FRempli down, so that no half-filled state is
// written back. The one write made here is the removal of a logo path that yields no picture.
void TPageEtablissement::Remplir() {
  FRempli = false;
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  CheminDeLImage->setText(e.CheminLogo.EnQString());
  AffLogoType->setChecked(e.AfficherLogo != 0);
  AffTexte->setChecked(e.AfficherTexte != 0);
  Proportion->setChecked(e.GarderProportions != 0);
  AffichageTexteDroite->setChecked(e.TexteADroite != 0);
  AffichageTexteDessous->setChecked(e.TexteADroite == 0);
  const QStringList familles = QFontDatabase::families();
  for (QComboBox* c : {Police1, Police2}) {
    c->clear();
    c->addItems(familles);
  }
  for (std::size_t i = 0; i < 5; ++i) {
    Tailles[i]->clear();
    // Sizes run from 6 to 14, so index and size differ by 6: a stored size of 10 selects index 4.
    // The selection below relies on this, while AffichageTexte reads the size back from the item's
    // text.
    for (int t = 6; t <= 14; ++t) Tailles[i]->addItem(QString::number(t));
    Styles[i]->clear();
    for (const char* s : NomsStyles) Styles[i]->addItem(QString::fromUtf8(s));
  }
  // The search ignores case; a font that is not installed falls back to the first entry.
  auto choisir = [](QComboBox* c, const QString& Nom) {
    const int i = c->findText(Nom, Qt::MatchFixedString);
    c->setCurrentIndex(i >= 0 ? i : 0);
  };
  // An empty first font means that none was chosen yet, and both combos then take the default.
  // This default reaches the header only at the next user change.
  if (e.Police1.Taille() > 0) {
    choisir(Police1, e.Police1.EnQString());
    choisir(Police2, e.Police2.EnQString());
  } else {
    choisir(Police1, NomPoliceInstallee(QStringLiteral("Arial")));
    choisir(Police2, NomPoliceInstallee(QStringLiteral("Arial")));
  }
  for (std::size_t i = 0; i < 5; ++i) {
    Styles[i]->setCurrentIndex(e.Styles[i]);
    Tailles[i]->setCurrentIndex(e.Tailles[i] - 6);
    Lignes[i]->setText(e.Lignes[i].EnQString());
  }
  for (QLabel* f : Fonts) f->setText(QStringLiteral(" ") + Police2->currentText());
  const QString chemin = e.CheminLogo.EnQString();
  QImage logo;
  // A file that exists but cannot be decoded leaves the image null too, and is treated like a
  // missing one.
  if (!chemin.isEmpty() && QFileInfo::exists(chemin)) logo.load(chemin);
  if (!logo.isNull()) {
    ChargerImage(logo);
    DeterminerLesMaximas();
    FixerBarre(ScrollH, e.HauteurLogo);
    // The width is set last, so with the proportions kept it has the final say and the height is
    // recomputed from it.
    FixerBarre(ScrollW, e.LargeurLogo);
  } else {
    if (!chemin.isEmpty()) {
      // The file is gone: the header forgets it.
      e.CheminLogo.Affecter(std::string_view());
      ModifierEnTeteDocuments(e);
      CheminDeLImage->clear();
    }
    ChargerImage(ImagePatienter());
    DeterminerLesMaximas();
    // A waiting picture stands in at full height; FRempli is still down, so its size does not
    // replace the stored one.
    FixerBarre(ScrollH, ScrollH->maximum());
  }
  Fer_Gauche->SetDown(e.Alignement == 0);
  Fer_Centrer->SetDown(e.Alignement == 1);
  Fer_Droit->SetDown(e.Alignement == 2);
  FRempli = true;
  Apercu();
}

// Shared by the check boxes, radio buttons, text lines and combos: any of them stores the whole
// group. Reading the header first preserves the fields set elsewhere, such as the logo path, its
// size and the alignment.
void TPageEtablissement::AffichageTexte() {
  if (!FRempli) return;
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  e.AfficherLogo = AffLogoType->isChecked() ? 1 : 0;
  e.TexteADroite = AffichageTexteDroite->isChecked() ? 1 : 0;
  e.AfficherTexte = AffTexte->isChecked() ? 1 : 0;
  for (std::size_t i = 0; i < 5; ++i) {
    e.Tailles[i] = static_cast<int16_t>(Tailles[i]->currentText().toInt());
    e.Lignes[i].Affecter(Lignes[i]->text().left(50));
    // A combo without a selection returns -1, which is stored as 0, the normal style.
    e.Styles[i] = static_cast<int16_t>(std::max(0, Styles[i]->currentIndex()));
  }
  e.Police1.Affecter(Police1->currentText().left(50));
  e.Police2.Affecter(Police2->currentText().left(50));
  NormaliserEnTeteDocuments(e);
  ModifierEnTeteDocuments(e);
  for (QLabel* f : Fonts) f->setText(QStringLiteral(" ") + Police2->currentText());
  Apercu();
}

// 0 is left, 1 centre and 2 right. The buttons are updated even while the guard is down; only the
// storing and the redraw depend on it.
void TPageEtablissement::FixerAlignement(uint8_t Alignement) {
  Fer_Gauche->SetDown(Alignement == 0);
  Fer_Centrer->SetDown(Alignement == 1);
  Fer_Droit->SetDown(Alignement == 2);
  if (!FRempli) return;
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  e.Alignement = Alignement;
  ModifierEnTeteDocuments(e);
  Apercu();
}

// Sets the bar ranges so that the logo fits 252 by 84 and, where the ratio allows, neither side
// falls below 28. FDefilement is raised meanwhile because a narrower range can move a bar and fire
// its handler before the other range is ready.
void TPageEtablissement::DeterminerLesMaximas() {
  const bool garde = FDefilement;
  FDefilement = true;
  if (Proportion->isChecked()) {
    // Here the height is the limiting side. For 200 by 100 the full height gives a width of 168,
    // so the width runs from 28 to 168 and the height from 14 to 84. A very tall picture, 100 by
    // 400, would give 21, so the width is pinned at 28 and the height at 84.
    if (Arrondi(FRapportLH * 84) < 253) {
      ScrollH->setMaximum(84);
      ScrollW->setRange(28, std::max(28, Arrondi(84 * FRapportLH)));
      ScrollH->setMinimum(std::min(84, Arrondi(FRapportHL * 28)));
    } else {
      // Here the width limits. For 1000 by 200 the height runs from 28 to 50 and the width from
      // 140 to 252.
      ScrollW->setMaximum(252);
      ScrollH->setRange(28, std::max(28, Arrondi(252 * FRapportHL)));
      ScrollW->setMinimum(std::min(252, Arrondi(FRapportLH * 28)));
    }
  } else {
    ScrollW->setRange(28, 252);
    ScrollH->setRange(28, 84);
  }
  FDefilement = garde;
  // Brings the height back in step with the width under the new ranges. It has no effect if the
  // caller had already raised FDefilement.
  if (Proportion->isChecked()) ScrollWChange();
}

// Qt signals only a real change of value, and it clamps the position to the range first. Asking
// for 100 on a bar already at its maximum of 84 raises nothing, hence the direct call.
void TPageEtablissement::FixerBarre(QScrollBar* Barre, int Position) {
  // The change handler runs even when the bar is already there.
  const int avant = Barre->value();
  Barre->setValue(Position);
  if (Barre->value() != avant) return;
  if (Barre == ScrollW)
    ScrollWChange();
  else
    ScrollHChange();
}

// Both sizes: with the proportions kept the other one moved too.
void TPageEtablissement::StockerTailleLogo() {
  if (FRempli) {
    TypeEnTeteDocuments e = LireEnTeteDocuments();
    e.LargeurLogo = ScrollW->value();
    e.HauteurLogo = ScrollH->value();
    ModifierEnTeteDocuments(e);
  }
  Apercu();
}

// Moving the other bar fires its handler, which FDefilement makes return at once. Without that,
// rounding would feed back: at a ratio of 3, a width of 100 gives a height of 33, which would pull
// the width to 99.
void TPageEtablissement::ScrollWChange() {
  if (FDefilement) return;
  FDefilement = true;
  if (Proportion->isChecked()) ScrollH->setValue(Arrondi(ScrollW->value() * FRapportHL));
  FDefilement = false;
  StockerTailleLogo();
}

void TPageEtablissement::ScrollHChange() {
  if (FDefilement) return;
  FDefilement = true;
  if (Proportion->isChecked()) ScrollW->setValue(Arrondi(ScrollH->value() * FRapportLH));
  FDefilement = false;
  StockerTailleLogo();
}

void TPageEtablissement::BtnFormationACClick() {
  const QFileInfo info(LireEnTeteDocuments().CheminLogo.EnQString());
  QStringList chemins;
  if (!InterfaceShell().ChoisirFichiersOuverture(info.absolutePath(), info.fileName(),
                                                 FiltreDialogue(QStringLiteral("Bitmaps (*.bmp)|*.bmp")), 1, false, chemins) ||
      chemins.isEmpty())
    return;
  ChoisirLogo(chemins.first());
}

// Returns false, after a message, with the header and the preview unchanged if the picture cannot
// be read, the path is too long or the copy fails. Only once the copy is written do the path,
// picture and sizes change.
bool TPageEtablissement::ChoisirLogo(const QString& Fichier) {
  QImage image;
  if (!image.load(Fichier)) {
    AfficherMessage(true, Traduire("EcnParamLogoIllisible", "Cette image ne peut pas être lue."), QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return false;
  }
  // Each base keeps its own copy: the header holds a path, never the picture.
  const QString copie = CheminLogoBase();
  // The path field is cut to 200 characters when stored, so a longer path would be saved truncated
  // and no longer lead to the copy.
  if (copie.size() > 200) {
    AfficherMessage(true,
                    Traduire("EcnParamLogoCheminLong", "Le chemin du logo dépasse 200 caractères : ") + copie, QString(),
                    GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  // Written whole or not at all: the logo already there stays until then.
  QByteArray octets;
  QBuffer tampon(&octets);
  QString erreur;
  // The picture is encoded in memory first, so a failed encoding never reaches the disk. In that
  // case erreur stays empty and the message omits the parentheses.
  if (!tampon.open(QIODevice::WriteOnly) || !image.save(&tampon, "BMP") || !EcrireFichierEntier(copie, octets, erreur)) {
    AfficherMessage(true,
                    Traduire("EcnParamLogoCopie", "Le logo ne peut pas être copié dans ") + copie +
                        (erreur.isEmpty() ? QString() : QStringLiteral(" (") + erreur + u')'),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  // The path goes to the header through the field's change handler.
  const bool rempli = FRempli;
  // The guard is raised so that the change handler stores the path even if the page was not
  // filled, then put back as it was. An unchanged text raises no signal, which is why the handler
  // is called directly when the path is the same.
  FRempli = true;
  if (CheminDeLImage->text() == copie)
    CheminDeLImageChange();
  else
    CheminDeLImage->setText(copie);
  FRempli = rempli;
  ChargerImage(image);
  DeterminerLesMaximas();
  // A new logo starts at the greatest height allowed; with the proportions kept, the width
  // follows.
  FixerBarre(ScrollH, ScrollH->maximum());
  Apercu();
  return true;
}

// The field is disabled for typing, so its changes come from code: Remplir's are ignored by the
// guard, while ChoisirLogo's are stored.
void TPageEtablissement::CheminDeLImageChange() {
  if (!FRempli) return;
  TypeEnTeteDocuments e = LireEnTeteDocuments();
  e.CheminLogo.Affecter(CheminDeLImage->text().left(200));
  ModifierEnTeteDocuments(e);
}

void TPageEtablissement::Apercu() {
  // Nothing can be drawn until the preview widget has an image to paint on.
  if (CadreCanvas->Image.isNull()) return;
  DessinerEnTeteEtablissement(Destination, QRect(0, 0, 252, 84), false, &Image1);
}

