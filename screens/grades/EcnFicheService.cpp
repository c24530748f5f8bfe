/*
 * Builds a small tool window that stays above the others, with a bottom band holding three text
 * labels and a button. The session settings carry its screen position: each show reads and bounds
 * the stored texts, each hide writes the current coordinates back. The constructor sets alignments
 * and fixed sizes, while the resize handler does the actual placing. A click on the button stores
 * mode 0, hides the window, which saves the position on the way, and then refreshes the grade
 * grid.
 */
#include "EcnFicheService.h"

#include "EcnAffNote.h"
#include "ParamRegistre.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// The pin of the "pin back" button, 16 x 16 on a transparent ground.
QImage ImageFixer() {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so the ground has to be cleared before anything is drawn.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::white);
  p.setBrush(Qt::white);
  p.drawRect(5, 1, 5, 7);
  p.drawLine(3, 8, 12, 8);
  p.drawLine(7, 9, 7, 14);
  return image;
}

// Empty or non-numeric text makes toInt fail and gives ParDefaut. A number is bounded from above
// by Limite; a negative one comes back unchanged.
int Coordonnee(const QString& Texte, int Limite, int ParDefaut) {
  bool ok = false;
  const int v = Texte.trimmed().toInt(&ok);
  return ok ? std::min(v, Limite) : ParDefaut;
}

}  // namespace

TFicheService::TFicheService(QWidget* Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FicheService"));
  setWindowTitle(Traduire("EcnFicheServiceCaption", QStringLiteral("Fiche service")));
  // Qt holds the resize event of a window not yet shown until its first show, so resizeEvent finds
  // the panels and labels created below.
  setFixedSize(191, 224);
  setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelFondInfos = new TVekPanel(this);
  PanelFondInfos->setObjectName(QStringLiteral("PanelFondInfos"));
  PanelFondInfos->SetColor(clNavy);
  PanelFondInfos->resize(191, 56);
  FixerAlign(PanelFondInfos, alBottom);
  PanelReduire = new TVekPanel(PanelFondInfos);
  PanelReduire->setObjectName(QStringLiteral("PanelReduire"));
  PanelReduire->SetColor(clNavy);
  PanelReduire->resize(27, 56);
  FixerAlign(PanelReduire, alRight);
  // Gets no size of its own: alClient leaves it what PanelReduire does not take, 191 - 27 = 164
  // pixels wide.
  PanelInfos = new TVekPanel(PanelFondInfos);
  PanelInfos->setObjectName(QStringLiteral("PanelInfos"));
  PanelInfos->SetColor(clNavy);
  PanelInfos->SetBorderWidth(3);
  FixerAlign(PanelInfos, alClient);
  QLabel** labels[3] = {&LabelInfo1, &LabelInfo2, &LabelInfo3};
  // White text in every state, without a style sheet to parse and polish.
  QPalette blanc;
  blanc.setColor(QPalette::WindowText, Qt::white);
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromUtf8("Durée"), PanelInfos);
    l->setObjectName(QStringLiteral("LabelInfo%1").arg(i + 1));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(PolicePixels(QStringLiteral("Arial"), 12, true));
    l->setPalette(blanc);
    *labels[i] = l;
  }
  BtnFixerFiche = new TVekSpeedButton(PanelReduire);
  BtnFixerFiche->setObjectName(QStringLiteral("BtnFixerFiche"));
  BtnFixerFiche->setGeometry(4, 4, 19, 19);
  BtnFixerFiche->SetGlyph(ImageFixer());
  BtnFixerFiche->setToolTip(Traduire("EcnFicheServiceFermerFiche", QStringLiteral("Fermer la fiche")));
  BtnFixerFiche->OnClick = [this](TVekSpeedButton*) { BtnFixerFicheClick(); };
}

void TFicheService::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Outer panel first: the second call and the labels both measure rectangles that the step before
  // has set.
  AlignerControles(this, rect());
  AlignerControles(PanelFondInfos, PanelFondInfos->rect());
  const QRect r = PanelInfos->rect().adjusted(3, 3, -3, -3);
  // With PanelInfos at 164 x 56 the inner area is 158 x 50, so h is 16. The third label takes the
  // remaining 18, which loses no pixel to the division.
  const int h = r.height() / 3;
  LabelInfo1->setGeometry(r.left(), r.top(), r.width(), h);
  LabelInfo2->setGeometry(r.left(), r.top() + h, r.width(), h);
  LabelInfo3->setGeometry(r.left(), r.top() + 2 * h, r.width(), r.height() - 2 * h);
}

// The 50 pixel margin keeps a corner of the card reachable after a change to a smaller screen: on
// 1366 x 768 a stored left of 1900 becomes 1316, and empty texts give 683, 384.
QPoint PositionFicheService(const QString& Haut, const QString& Gauche, QSize Ecran) {
  return {Coordonnee(Gauche, Ecran.width() - 50, Ecran.width() / 2), Coordonnee(Haut, Ecran.height() - 50, Ecran.height() / 2)};
}

void TFicheService::FormShow() {
  QString haut, gauche;
  LireParametreSession(QStringLiteral("TopFicheService"), haut);
  LireParametreSession(QStringLiteral("LeftFicheService"), gauche);
  const QScreen* ecran = QGuiApplication::primaryScreen();
  const QSize taille = ecran != nullptr ? ecran->geometry().size() : QSize(800, 600);
  move(PositionFicheService(haut, gauche, taille));
}

void TFicheService::FormHide() {
  EcrireParametreSession(QStringLiteral("TopFicheService"), QString::number(y()));
  EcrireParametreSession(QStringLiteral("LeftFicheService"), QString::number(x()));
}

void TFicheService::showEvent(QShowEvent* e) {
  // Moves the window before the base class handles the event.
  FormShow();
  QWidget::showEvent(e);
}

void TFicheService::hideEvent(QHideEvent* e) {
  FormHide();
  QWidget::hideEvent(e);
}

void TFicheService::BtnFixerFicheClick() {
  EnregistrerModeFicheDetache(0);
  hide();
  RafraichirGrilleNotes();
}

void EnregistrerModeFicheDetache(int Mode) {
  EcrireParametreSession(QStringLiteral("ModeFicheDetache"), QString::number(Mode));
}
