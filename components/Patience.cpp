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

// An hourglass in the box, sand in the lower bulb.
void DessinerSablier(QPainter& p, const QRectF& r, const QColor& Cadre, const QColor& Sable) {
  p.setRenderHint(QPainter::Antialiasing);
  const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
  QPolygonF verre;
  verre << QPointF(x + w * 0.15, y + h * 0.1) << QPointF(x + w * 0.85, y + h * 0.1) << QPointF(x + w * 0.55, y + h * 0.5)
        << QPointF(x + w * 0.85, y + h * 0.9) << QPointF(x + w * 0.15, y + h * 0.9) << QPointF(x + w * 0.45, y + h * 0.5);
  p.setPen(QPen(Cadre, std::max<qreal>(1.0, w / 24)));
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawPolygon(verre);
  QPolygonF sable;
  sable << QPointF(x + w * 0.5, y + h * 0.62) << QPointF(x + w * 0.78, y + h * 0.88) << QPointF(x + w * 0.22, y + h * 0.88);
  p.setPen(Qt::NoPen);
  p.setBrush(Sable);
  p.drawPolygon(sable);
  p.setPen(QPen(Cadre, std::max<qreal>(1.0, w / 12)));
  p.drawLine(QPointF(x + w * 0.08, y + h * 0.08), QPointF(x + w * 0.92, y + h * 0.08));
  p.drawLine(QPointF(x + w * 0.08, y + h * 0.92), QPointF(x + w * 0.92, y + h * 0.92));
}

void FixerCouleurTexte(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

}  // namespace

void TFenetresDesactivees::Desactiver(const QWidget* Sauf) {
  Reactiver();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == Sauf || !w->isVisible() || !w->isEnabled()) continue;
    w->setEnabled(false);
    Fenetres.emplace_back(w);
  }
}

void TFenetresDesactivees::Reactiver() {
  for (const QPointer<QWidget>& w : Fenetres)
    if (w) w->setEnabled(true);
  Fenetres.clear();
}

QImage ImagePatienter() {
  QImage image(170, 165, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 0, 165);
  g.setColorAt(0.0, QColor(255, 255, 255));
  g.setColorAt(1.0, QColor(170, 190, 230));
  p.fillRect(image.rect(), g);
  DessinerSablier(p, QRectF(45, 20, 80, 125), QColor(0, 0, 128), QColor(210, 160, 60));
  return image;
}

const QImage& ImagePatience2() {
  static const QImage image = [] {
    QImage i(32, 29, QImage::Format_RGB32);
    i.fill(CouleurQt(clBlue));
    QPainter p(&i);
    DessinerSablier(p, QRectF(6, 1, 20, 27), QColor(255, 255, 255), QColor(255, 210, 0));
    return i;
  }();
  return image;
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

TFenetrePatience::~TFenetrePatience() { Desactivees.Reactiver(); }

void TFenetrePatience::FormShow() { Desactivees.Desactiver(this); }
void TFenetrePatience::FormHide() { Desactivees.Reactiver(); }
void TFenetrePatience::showEvent(QShowEvent*) { FormShow(); }
void TFenetrePatience::hideEvent(QHideEvent*) { FormHide(); }
void TFenetrePatience::resizeEvent(QResizeEvent*) { AlignerControles(this, rect()); }

void TFenetrePatience::Centrer() {
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect e = s->geometry();
    move(e.x() + (e.width() - width()) / 2, e.y() + (e.height() - height()) / 2);
  }
}

void TFenetrePatience::ExecuterOperation(const std::function<void()>& Operation) {
  struct Masquer {
    TFenetrePatience& F;
    ~Masquer() {
      F.hide();
      F.Terminer();
    }
  } garde{*this};
  show();
  repaint();
  // Let the window system map and paint it once; the user's input waits.
  TraiterMessagesHorsSaisie();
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

  AlignerControles(this, rect());
  Panel1->Realigner();

  const int w = QFontMetrics(PolicePoints(QStringLiteral("Arial"), 10, true, DpiEcran())).horizontalAdvance(Message);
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
  Texte->resize(160, Texte->heightForWidth(160));
  const int hPanneau = Panel1->height();
  Texte->move(Texte->x(), Texte->height() < hPanneau ? (hPanneau - Texte->height()) / 2 : 0);
  Centrer();
}
