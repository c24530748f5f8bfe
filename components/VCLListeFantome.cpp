#include "VCLListeFantome.h"

#include "VCLGraphique.h"
#include "VCLListe.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

class FenetreFantome : public QWidget {
 public:
  FenetreFantome()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(132, 23);
  }
  QString Texte;
  TCouleur Fond = clBtnFace, Encre = clWhite;
  bool Cadre = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), CouleurQt(Fond));
    p.setPen(CouleurQt(Encre));
    QRect r = rect();
    const QString t = Texte.left(255);
    const bool Centre = fontMetrics().horizontalAdvance(t) + 2 <= width();
    DessinerTexte(p, r, t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (Centre ? DT_CENTER : DT_LEFT));
    if (Cadre) CadreGDI(p, rect(), CouleurQt(Encre));
  }
};

QPointer<FenetreFantome> Fantome;

void Creer(TVekCustomList& Liste, TCouleur Fond, bool Cadre) {
  FantomeListe::Liberer();
  Fantome = new FenetreFantome;
  Fantome->Texte = QStringLiteral("Selection");
  Fantome->Fond = Fond;
  Fantome->Cadre = Cadre;
  Fantome->setGeometry(0, 0, Liste.DefaultColWidth(), Liste.DefaultRowHeight());
  Fantome->setFont(Liste.font());
}

QRect Ecran() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 800, 800);
}

}  // namespace

namespace FantomeListe {

void CreerGlissement(TVekCustomList& Liste) {
  Creer(Liste, Liste.OperationEnCours() == OperationSuppression ? clRed : clGreen, false);
  Fantome->Encre = clWhite;
}

void CreerAide(TVekCustomList& Liste) {
  Creer(Liste, 0xE1FFFF, true);
  Fantome->Encre = clBlack;
  Fantome->setFont(PolicePixels(QStringLiteral("Arial"), Liste.font().pixelSize() > 0 ? -Liste.font().pixelSize() : -13));
}

bool Existe() { return !Fantome.isNull(); }
bool Visible() { return Fantome && Fantome->isVisible(); }
QWidget* Fenetre() { return Fantome.data(); }

void FixerTexte(const QString& Texte) {
  if (!Fantome) return;
  Fantome->Texte = Texte;
  Fantome->update();
}

QString Texte() { return Fantome ? Fantome->Texte : QString(); }

void FixerCouleurs(TCouleur Fond, TCouleur Texte) {
  if (!Fantome) return;
  Fantome->Fond = Fond;
  Fantome->Encre = Texte;
  Fantome->update();
}

TCouleur CouleurFond() { return Fantome ? Fantome->Fond : clBtnFace; }
TCouleur CouleurTexte() { return Fantome ? Fantome->Encre : clBlack; }

void Placer(QPoint P, bool GarderAEcran) {
  if (!Fantome) return;
  const QRect E = Ecran();
  const int Largeur = Fantome->fontMetrics().horizontalAdvance(Fantome->Texte) + 5;
  const int Hauteur = Fantome->height();
  int x = P.x() < 0 ? 3 : (P.x() > E.width() - Fantome->width() - 3 ? E.width() - Fantome->width() - 3 : P.x() + 3);
  int y = P.y() < 0 ? 3 : (P.y() > E.height() - Hauteur - 3 ? E.height() - Hauteur - 3 : P.y() + 3);
  if (GarderAEcran) {
    if (x + Largeur > E.width() - 3) x = E.width() - Largeur - 3;
    if (x < 3) x = 3;
    if (y + Hauteur > E.height() - 3) y = E.height() - Hauteur - 3;
    if (y < 3) y = 3;
  }
  Fantome->setGeometry(x, y, Largeur, Hauteur);
}

void PlacerLigne(QPoint P, QPoint Q, int Largeur, int Hauteur) {
  Placer(P, false);
  if (QRect(0, 0, Largeur, Hauteur).contains(Q))
    FixerCouleurs(clYellow, clBlack);
  else
    FixerCouleurs(clRed, clWhite);
}

void CouleursParDefaut(TVekCustomList& Liste, TCouleur& Fond, TCouleur& Texte) {
  Texte = clWhite;
  const QPoint Souris = Liste.viewport()->mapFromGlobal(QCursor::pos());
  if (Liste.viewport()->rect().contains(Souris))
    Fond = clNavy;
  else
    Fond = Liste.OperationEnCours() == OperationSuppression ? clRed : clGreen;
}

void Montrer() {
  if (!Fantome) return;
  Fantome->show();
  Fantome->raise();
}

void Cacher() {
  if (Fantome) Fantome->hide();
}

void Liberer() {
  if (!Fantome) return;
  Fantome->hide();
  delete Fantome.data();
  Fantome = nullptr;
}

}  // namespace FantomeListe
