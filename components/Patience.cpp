/*
 * Shows a centred wait window while an operation runs synchronously in the calling thread. The
 * constructors lay out the panel, measure the message and fit the window or its label to it before
 * centring. ExecuterOperation then shows the window, whose show event disables the other windows,
 * paints it, runs the operation and hides it again, the hide event enabling them. The list of
 * disabled windows is the state that ties these events together.
 */
#include "Patience.h"

#include "Messages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>
#include <QScreen>

namespace {

void FixerCouleurTexte(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

}  // namespace

void TFenetresDesactivees::Desactiver(const QWidget* Sauf) {
  // Undoes an earlier call first, so the list restarts from the windows' own state. Windows
  // already disabled are skipped below and so stay disabled after Reactiver.
  Reactiver();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == Sauf || !w->isVisible() || !w->isEnabled()) continue;
    w->setEnabled(false);
    Fenetres.emplace_back(w);
  }
}

void TFenetresDesactivees::Reactiver() {
  // The guarded pointers turn null when a window is destroyed during the wait; such entries are
  // passed over.
  for (const QPointer<QWidget>& w : Fenetres)
    if (w) w->setEnabled(true);
  Fenetres.clear();
}

// ---------------------------------------------------------------------------------------------

TFenetrePatience::TFenetrePatience(QWidget* Owner, const QString& Nom, const QString& Titre, int Largeur, int Hauteur)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(Nom);
  setWindowTitle(Titre);
  resize(Largeur, Hauteur);

  Panel1 = new TVekPanel(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  FixerAlign(Panel1, alClient);
}

// A hide event during the base class's destruction no longer reaches this class, so the windows
// are enabled here; after a normal hide the list is empty and nothing happens.
TFenetrePatience::~TFenetrePatience() { Desactivees.Reactiver(); }

void TFenetrePatience::FormShow() { Desactivees.Desactiver(this); }
void TFenetrePatience::FormHide() { Desactivees.Reactiver(); }
void TFenetrePatience::showEvent(QShowEvent*) { FormShow(); }
void TFenetrePatience::hideEvent(QHideEvent*) { FormHide(); }
void TFenetrePatience::resizeEvent(QResizeEvent*) { AlignerControles(this, rect()); }

void TFenetrePatience::Centrer() {
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect e = s->geometry();
    // The screen's origin is added because it need not be 0,0. A window 172 wide on a screen 1920
    // wide starts 874 pixels from its left edge.
    move(e.x() + (e.width() - width()) / 2, e.y() + (e.height() - height()) / 2);
  }
}

void TFenetrePatience::ExecuterOperation(const std::function<void()>& Operation) {
  // Its destructor also runs when Operation throws, so the other windows are enabled again before
  // the exception reaches the caller. Hiding comes before Terminer, so the picture is not seen to
  // vanish.
  struct Masquer {
    TFenetrePatience& F;
    ~Masquer() {
      F.hide();
      F.Terminer();
    }
  } garde{*this};
  show();
  // Painted at once, since the operation holds the thread and no ordinary paint event would be
  // handled until it returns.
  repaint();
  // Let the window system map and paint it once; the user's input waits.
  TraiterMessagesHorsSaisie();
  // Calling an empty std::function would throw; without an operation the window just shows and
  // hides.
  if (Operation) Operation();
}

// ---------------------------------------------------------------------------------------------

TPatienter::TPatienter(QWidget* Owner, const QString& Message)
    : TFenetrePatienceDe(Owner, QStringLiteral("Patienter"), QStringLiteral("Patientez"), 172, 203) {
  Panel1->SetColor(clWhite);
  Panel1->SetBevelWidth(2);

  Texte = new TGraphicPanel(Panel1);
  Texte->setObjectName(QStringLiteral("Texte"));
  Texte->resize(Texte->width(), 31);
  Texte->SetBevelOuter(bvNone);
  Texte->SetColor(clNavy);
  Texte->setFont(PolicePixels(QStringLiteral("Arial"), -13, true));
  FixerCouleurTexte(Texte, CouleurQt(clWhite));
  Texte->SetAlignment(taCenter);
  FixerAlign(Texte, alBottom);

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(QPixmap::fromImage(ImagePatienter()));
  FixerAlign(Image1, alClient);

  // The layout has to run before the measure below, which compares the message with the strip's
  // laid-out width.
  AlignerControles(this, rect());
  Panel1->Realigner();

  const int w = QFontMetrics(PolicePoints(QStringLiteral("Arial"), 10, true, DpiEcran())).horizontalAdvance(Message);
  // The window only widens. A message of 200 pixels needs 204, more than the initial 172, so the
  // window becomes 216 wide and is laid out again; a short one leaves it as it is.
  if (w + 4 > Texte->width()) {
    resize(w + 16, height());
    AlignerControles(this, rect());
    Panel1->Realigner();
  }
  Texte->SetCaption(Message);
  Centrer();
}

void TPatienter::Terminer() { Image1->clear(); }

// ---------------------------------------------------------------------------------------------

TPatience2::TPatience2(QWidget* Owner, const QString& Message)
    : TFenetrePatienceDe(Owner, QStringLiteral("Patience2"), QStringLiteral("Patientez 2"), 218, 49) {
  Panel1->SetColor(clBlue);
  Panel1->SetBevelInner(bvLowered);

  Texte = new QLabel(Panel1);
  Texte->setObjectName(QStringLiteral("Texte"));
  Texte->setGeometry(48, 5, 160, 36);
  Texte->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Texte->setWordWrap(true);
  Texte->setTextFormat(Qt::PlainText);
  Texte->setFont(PolicePixels(QStringLiteral("Arial"), -13, true));
  FixerCouleurTexte(Texte, CouleurQt(clWhite));

  Image1 = new QLabel(Panel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(3, 8, 38, 32);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setPixmap(QPixmap::fromImage(ImagePatience2()));

  AlignerControles(this, rect());

  Texte->setText(Message);
  // The width stays 160 and the height follows the wrapped message.
  Texte->resize(160, Texte->heightForWidth(160));
  const int hPanneau = Panel1->height();
  // Centred in the panel's height: a text 32 high in a panel of 49 starts at 8. One as tall as the
  // panel or taller starts at 0, so its first lines stay visible.
  Texte->move(Texte->x(), Texte->height() < hPanneau ? (hPanneau - Texte->height()) / 2 : 0);
  Centrer();
}
