#include "EcnLogo.h"

#include "AjustementTexte.h"

#include "EcnInactivite.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "KalFichier.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "VekSpeedButton.h"

#include <QAction>
#include <QGridLayout>
#include <QIconEngine>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TFicheLogo* FicheLogo = nullptr;
TFormImageEskolan* FormImageEskolan = nullptr;

namespace {

// Named by the installed family: no lookup of "Arial" among the fonts at each size. Built
// here, without the shared table of fonts: the drawings below may be made on another thread.
QFont Police(int Pixels) {
  QFont f(NomPoliceInstallee(QStringLiteral("Arial")));
  f.setBold(true);
  f.setPixelSize(Pixels);
  return f;
}

// The icon's "E", bold sans, three quarters of the icon high, centred as a line of text: drawn
// as a shape, for the window system asks for the icon before any font is ready.
QPolygonF LettreE(int Taille) {
  static constexpr double Trace[][2] = {{0.0669, 0.0},     {0.0669, -0.688},  {0.6079, -0.688},  {0.6079, -0.5767},
                                        {0.2109, -0.5767}, {0.2109, -0.4038}, {0.5781, -0.4038}, {0.5781, -0.2925},
                                        {0.2109, -0.2925}, {0.2109, -0.1113}, {0.6279, -0.1113}, {0.6279, 0.0}};
  const double corps = Taille * 3 / 4;
  const double gauche = (Taille - 0.667 * corps) / 2, ligne = (Taille - 1.1172 * corps) / 2 + 0.9053 * corps;
  QPolygonF e;
  // On whole pixels, as hinting puts a letter's straight edges: sharp at the small sizes.
  for (const auto& [x, y] : Trace) e << QPointF(std::round(gauche + x * corps), std::round(ligne + y * corps));
  return e;
}

}  // namespace

const QImage& ImageEskolan() {
  static const QImage image = [] {
    QImage i(688, 453, QImage::Format_RGB32);
    QPainter p(&i);
    QLinearGradient g(0, 0, 0, 453);
    g.setColorAt(0, QColor(0x40, 0x80, 0x80));
    g.setColorAt(1, QColor(0x10, 0x30, 0x50));
    p.fillRect(i.rect(), g);
    // Right of x = 360: the start panel's buttons end at 321 even at the smallest window.
    const QRect titre(360, 40, 318, 90), sousTitre(360, 130, 318, 40);
    p.setPen(QColor(0xFF, 0xFF, 0x80));
    p.setFont(Police(60));
    EcrireTexteAligne(p, titre, Qt::AlignCenter, QStringLiteral("ESKOLAN"));
    p.setPen(Qt::white);
    p.setFont(Police(20));
    EcrireTexteAligne(p, sousTitre, Qt::AlignCenter, Utf8("Logiciel de gestion de notes"));
    return i;
  }();
  return image;
}

const std::vector<QImage>& ImagesIconeEskolan() {
  static const std::vector<QImage> images = [] {
    std::vector<QImage> i;
    // The sizes task bars and window switchers take, up to twice over on a dense screen: every
    // window sends them all to the window system when it is created.
    for (const int taille : {16, 24, 32, 48, 64, 128}) {
      QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      QLinearGradient g(0, 0, 0, taille);
      g.setColorAt(0, QColor(0x40, 0x80, 0x80));
      g.setColorAt(1, QColor(0x10, 0x30, 0x50));
      p.setPen(Qt::NoPen);
      p.setBrush(g);
      p.drawRoundedRect(QRectF(0, 0, taille, taille), taille / 6.0, taille / 6.0);
      p.setBrush(QColor(0xFF, 0xFF, 0x80));
      p.drawPolygon(LettreE(taille));
      p.end();
      // Kept unpremultiplied, as window systems take an icon: a window's creation converts none.
      i.push_back(image.convertToFormat(QImage::Format_ARGB32));
    }
    return i;
  }();
  return images;
}

namespace {

QIcon IconeDe(QImage::Format Format) {
  QIcon icone;
  for (const QImage& image : ImagesIconeEskolan())
    icone.addPixmap(QPixmap::fromImage(image.convertToFormat(Format), Qt::NoFormatConversion));
  return icone;
}

// The icon drawn the first time a window system asks for it: a start without a window
// manager (or a window that never shows) does not draw seven sizes of text.
class TMoteurIconeEskolan : public QIconEngine {
 public:
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    Dessin().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
  }
  QSize actualSize(const QSize& Taille, QIcon::Mode Mode, QIcon::State State) override {
    return Fenetre().actualSize(Taille, Mode, State);
  }
  QPixmap pixmap(const QSize& Taille, QIcon::Mode Mode, QIcon::State State) override {
    return (Exacte(Taille, Mode) ? Fenetre() : Dessin()).pixmap(Taille, 1.0, Mode, State);
  }
  QPixmap scaledPixmap(const QSize& Taille, QIcon::Mode Mode, QIcon::State State, qreal Echelle) override {
    if (Echelle == 1.0 && Exacte(Taille, Mode)) return Fenetre().pixmap(Taille, 1.0, Mode, State);
    return Dessin().pixmap(Taille / Echelle, Echelle, Mode, State);
  }
  QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
    return Fenetre().availableSizes(Mode, State);
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("TMoteurIconeEskolan"); }
  QIconEngine* clone() const override { return new TMoteurIconeEskolan; }

 private:
  // The drawn sizes, as a window system takes them.
  static const QIcon& Fenetre() {
    static const QIcon icone = IconeDe(QImage::Format_ARGB32);
    return icone;
  }
  // Painted, scaled or greyed, the icon is the premultiplied pictures, made when first asked.
  static const QIcon& Dessin() {
    static const QIcon icone = IconeDe(QImage::Format_ARGB32_Premultiplied);
    return icone;
  }
  static bool Exacte(const QSize& Taille, QIcon::Mode Mode) {
    return Mode == QIcon::Normal && Fenetre().availableSizes().contains(Taille);
  }
};

}  // namespace

QIcon IconeEskolan() { return QIcon(new TMoteurIconeEskolan); }

TFormImageEskolan::TFormImageEskolan(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FormImageEskolan"));
  resize(688, 453);
  Logo = new QLabel(this);
  Logo->setObjectName(QStringLiteral("Logo"));
  Logo->setGeometry(rect());
  Logo->setAlignment(Qt::AlignCenter);
  Logo->setScaledContents(true);
  Logo->setPixmap(QPixmap::fromImage(ImageEskolan()));
}

namespace {

// Takes back a form waiting for its release, and makes the form when missing.
template <typename Fiche>
void AssurerFiche(Fiche*& Variable) {
  if (Variable != nullptr && AnnulerLiberationFiche(Variable)) {
    delete Variable;
    Variable = nullptr;
  }
  if (Variable == nullptr) Variable = new Fiche;
}

// Whether the menu command a start button runs exists in this build.
bool CommandeDisponible(const char* Element) {
  return FicheMenus != nullptr && FicheMenus->CommandeConstruite(QString::fromLatin1(Element));
}

}  // namespace

QPixmap PictureLogo() {
  AssurerFiche(FormImageEskolan);
  return FormImageEskolan->Logo->pixmap();
}

TFicheLogo::TFicheLogo(QWidget* Parent) : QWidget(Parent) {
  PanelLogo = new TVekPanel(this);
  PanelLogo->setObjectName("PanelLogo");
  PanelLogo->setAutoFillBackground(true);
  QPalette pal = PanelLogo->palette();
  pal.setColor(QPalette::Window, QColor(0x40, 0x80, 0x80));
  PanelLogo->setPalette(pal);
  Image1 = new QLabel(PanelLogo);
  Image1->setScaledContents(true);
  Image1->setPixmap(PictureLogo());
  // Yellow text on the logo, without a style sheet to parse and polish.
  QPalette jaune;
  jaune.setColor(QPalette::WindowText, Qt::yellow);
  auto etiquette = [this, &jaune](const char* Nom, const char* Texte) {
    auto* l = new QLabel(Utf8(Texte), PanelLogo);
    l->setObjectName(QString::fromLatin1(Nom));
    l->setFont(Police(19));
    l->setPalette(jaune);
    l->hide();
    return l;
  };
  auto bouton = [this](const char* Nom, const char* Texte, const char* Element) {
    auto* b = new TVekSpeedButton(PanelLogo);
    b->setObjectName(QString::fromLatin1(Nom));
    b->setGeometry(12, 0, 309, 40);
    b->SetCaption(Utf8(Texte));
    b->setFont(Police(15));
    b->hide();
    const QString element = QString::fromLatin1(Element);
    // The command runs at the next idle pass, once the click is over.
    b->OnClick = [element](TVekSpeedButton*) {
      if (FicheMenus == nullptr) return;
      QAction* a = FicheMenus->Element(element);
      if (a == nullptr || !a->isEnabled()) return;
      // Cleared before the command runs: a command left disabled meanwhile would stay queued.
      FixerActionDifferee(
          [](QObject* o) {
            EffacerActionDifferee();
            if (auto* action = qobject_cast<QAction*>(o)) action->trigger();
          },
          a);
    };
    return b;
  };
  LabelNouvelleBase = etiquette("LabelNouvelleBase", "NOUVELLE BASE");
  ButtonConstruire = bouton("ButtonConstruire", "Construire une base à partir de GEP", "CmdConstruireDepuisGEP");
  ButtonConstruireVek = bouton("ButtonConstruireVek", "Construire une base à partir de VEK", "CmdCreerDepuisVEK");
  ButtonCreer = bouton("ButtonCreer", "Créer une nouvelle base vide", "CmdNouvelleBase");
  LabelOuvrirUneBaseExistante = etiquette("LabelOuvrirUneBaseExistante", "BASES EXISTANTES");
  ButtonOuvrir = bouton("ButtonOuvrir", "", "CmdChargerBase");
  ButtonRecherche = bouton("ButtonRecherche", "Recherche automatique des bases", "Rechercherunebase");
  AncrerDansPrincipal(PanelLogo);
  Placer();
}

TFicheLogo::~TFicheLogo() {
  delete PanelLogo.data();
  if (EcranPrincipal != nullptr) EcranPrincipal->RealignerZoneClient();
}

void TFicheLogo::Afficher() {
  // The titles are measured when first shown: the start window does not draw their font.
  if (!TitresMesures) {
    LabelNouvelleBase->adjustSize();
    LabelOuvrirUneBaseExistante->adjustSize();
    TitresMesures = true;
    Placer();
  }
  const bool creation = ModeProgramme.Octets[1] == 1 && !EntreeEnseignant;
  for (QWidget* w : std::initializer_list<QWidget*>{LabelNouvelleBase, ButtonCreer, ButtonConstruire, ButtonConstruireVek}) {
    w->setVisible(creation);
    w->setEnabled(creation);
  }
  // A button whose command this build does not have yet stays disabled.
  ButtonConstruire->setEnabled(creation && CommandeDisponible("CmdConstruireDepuisGEP"));
  ButtonConstruireVek->setEnabled(creation && CommandeDisponible("CmdCreerDepuisVEK"));
  ButtonCreer->setEnabled(creation && CommandeDisponible("CmdNouvelleBase"));
  ButtonOuvrir->SetCaption(Utf8("Ouvrir une base ESKOLAN"));
  for (QWidget* w : std::initializer_list<QWidget*>{LabelOuvrirUneBaseExistante, ButtonOuvrir, ButtonRecherche}) w->show();
  ButtonOuvrir->setEnabled(CommandeDisponible("CmdChargerBase"));
  ButtonRecherche->setEnabled(CommandeDisponible("Rechercherunebase"));
  PanelLogo->show();
}

void TFicheLogo::Placer() {
  Image1->setGeometry(PanelLogo->rect());
  int y = PanelLogo->height() - 60;
  const std::initializer_list<std::pair<QWidget*, int>> pile = {
      {LabelNouvelleBase, 5}, {ButtonConstruire, 5}, {ButtonConstruireVek, 5}, {ButtonCreer, 10},
      {LabelOuvrirUneBaseExistante, 5}, {ButtonOuvrir, 5}, {ButtonRecherche, 0}};
  for (const auto& [w, ecart] : pile) y -= w->height();
  for (const auto& [w, ecart] : pile) {
    w->move(12, y);
    y += w->height() + ecart;
  }
}

TFicheAPropos::TFicheAPropos(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral("A propos de ESKOLAN..."));
  setFixedWidth(262);
  auto* l = new QVBoxLayout(this);
  auto* image = new QLabel(this);
  image->setObjectName("Image1");
  image->setFixedSize(253, 159);
  image->setScaledContents(true);
  image->setPixmap(PictureLogo());
  l->addWidget(image);
  for (const char* t : {"ESKOLAN 1.1.1.3", "Logiciel de gestion de notes", "Version établissement"}) {
    auto* e = new QLabel(Utf8(t), this);
    e->setAlignment(Qt::AlignCenter);
    l->addWidget(e);
  }
  auto* g = new QGridLayout;
  const char* const lignes[][2] = {{"TEL :", "-"}, {"FAX :", "-"}, {"EMAIL :", "-"}, {"SITE INTERNET :", "-"},
                                   {"ADRESSE :", "Eskolan Etablissement"}};
  int r = 0;
  for (const auto& ligne : lignes) {
    g->addWidget(new QLabel(Utf8(ligne[0]), this), r, 0);
    g->addWidget(new QLabel(Utf8(ligne[1]), this), r++, 1);
  }
  l->addLayout(g);
  auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
  fermer->setObjectName("BtnFermer");
  connect(fermer, &QPushButton::clicked, this, &QDialog::reject);
  l->addWidget(fermer);
}

void AfficherAPropos() {
  {
    TFicheAPropos dialogue(EcranPrincipal);
    dialogue.exec();
  }
  // With a base loaded the picture form is not needed any more.
  if (FichierKAL.Charge() && FormImageEskolan != nullptr) LibererFicheDifferee(FormImageEskolan, &FormImageEskolan);
}

void CreerFichesAccueil() {
  AssurerFiche(FormImageEskolan);
  AssurerFiche(FicheLogo);
}

void LibererFichesAccueil() {
  if (FormImageEskolan != nullptr) LibererFicheDifferee(FormImageEskolan, &FormImageEskolan);
  if (FicheLogo != nullptr) LibererFicheDifferee(FicheLogo, &FicheLogo);
}

void MasquerFicheLogo() {
  if (FicheLogo == nullptr) return;
  FicheLogo->PanelLogo->hide();
  if (EcranPrincipal != nullptr) EcranPrincipal->repaint();
}

void AfficherFicheLogo() {
  if (FicheLogo != nullptr) FicheLogo->Afficher();
}

void PlacerFicheLogo() {
  if (FicheLogo != nullptr && EcranPrincipal != nullptr && EcranPrincipal->isVisible()) FicheLogo->Placer();
}
