/*
 * Shows the printed pages one at a time over the whole screen. The engines reach the window
 * through TApercuFichePrevoir, which puts a new form in the global FichePrevoir for a page, lends
 * its image for the drawing and then runs the form modally. The buttons leave their answer in
 * PoursuivreApercu and ImpressionDepuisApercu before they close the form. The backdrop is a
 * separate window that only holds its place behind the pages.
 */
#include "FichePrevoir.h"

#include "Kalprutl.h"
#include "PatienterImp.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

TFichePrevoir* FichePrevoir = nullptr;
TFichePrevoirPanel* FichePrevoirPanel = nullptr;

namespace {

// Without a primary screen, an 800 by 600 rectangle stands in so that the layouts still have a
// size.
QRect RectangleEcran() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

TFichePrevoir::TFichePrevoir(QWidget* Owner)
    : QDialog(Owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(u"FichePrevoir"_s);
  setWindowTitle(u"Aperçu"_s);
  PanelPrevoir = new QWidget(this);
  PanelPrevoir->setObjectName(u"PanelPrevoir"_s);
  ScrollBox1 = new QScrollArea(PanelPrevoir);
  ScrollBox1->setObjectName(u"ScrollBox1"_s);
  ScrollBox1->setAlignment(Qt::AlignCenter);
  // Created without a parent: setWidget below gives it to the scroll area, which then deletes it.
  ImagePrevoir = new TImageApercu();
  ImagePrevoir->setObjectName(u"ImagePrevoir"_s);
  ScrollBox1->setWidget(ImagePrevoir);
  ImagePrevoir->FixerBoiteDefilement(ScrollBox1);
  BtnSuivant = new QPushButton(u"&Suivant"_s, PanelPrevoir);
  BtnSuivant->setObjectName(u"BtnSuivant"_s);
  BtnLancerImpression = new QPushButton(u"&Lancer l'impression"_s, PanelPrevoir);
  BtnLancerImpression->setObjectName(u"BtnLancerImpression"_s);
  BtnTerminer = new QPushButton(u"&Fermer"_s, PanelPrevoir);
  BtnTerminer->setObjectName(u"BtnTerminer"_s);
  QFont gras = BtnTerminer->font();
  gras.setBold(true);
  BtnTerminer->setFont(gras);
  // Push buttons in a QDialog are auto-default, so Enter could press one of them; this turns that
  // off.
  for (QPushButton* b : {BtnSuivant, BtnLancerImpression, BtnTerminer}) b->setAutoDefault(false);

  // The flag is set before accept, so it is already right when exec returns to the caller.
  connect(BtnSuivant, &QPushButton::clicked, this, [this] {
    PoursuivreApercu = 1;
    accept();
  });
  connect(BtnTerminer, &QPushButton::clicked, this, [this] {
    PoursuivreApercu = 0;
    reject();
  });
  // Ends the preview like the close button, but also asks for the real print.
  connect(BtnLancerImpression, &QPushButton::clicked, this, [this] {
    PoursuivreApercu = 0;
    ImpressionDepuisApercu = 1;
    accept();
  });
  Disposer();
}

TFichePrevoir::~TFichePrevoir() {
  // Clears the global only if it still points here, so that deleting a form leaves no dangling
  // pointer and a newer form is not forgotten.
  if (FichePrevoir == this) FichePrevoir = nullptr;
}

void TFichePrevoir::Disposer() {
  // The form takes the screen's size first, because the positions below are worked out from width
  // and height.
  setGeometry(RectangleEcran());
  const int w = width(), h = height();
  PanelPrevoir->setGeometry(0, 0, w, h);
  const int hb = BtnTerminer->sizeHint().height();
  const int lb = std::max({BtnTerminer->sizeHint().width(), BtnSuivant->sizeHint().width(),
                           BtnLancerImpression->sizeHint().width()});
  // The box leaves 1 percent of the width free, a third of it on the left: for 1920 pixels, a box
  // of 1901 at 6.
  const int lboite = w - w / 100;
  const int gauche = (w - lboite) / 3;
  ScrollBox1->setGeometry(gauche, gauche, lboite, std::max(h - 2 * hb, 0));
  const int droite = ScrollBox1->geometry().right() + 1;
  const int haut = ScrollBox1->geometry().bottom() + 1 + hb / 4;
  // The buttons share the widest one's width and are set from the right edge leftwards.
  BtnTerminer->setGeometry(droite - lb, haut, lb, hb);
  BtnSuivant->setGeometry(droite - 2 * lb, haut, lb, hb);
  BtnLancerImpression->setGeometry(droite - 3 * lb, haut, lb, hb);
}

void TFichePrevoir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A print job in progress keeps its destination; otherwise the drawing goes to the screen.
  if (!VekCanvasDestination.ImprimanteCible().ImpressionEnCours) VekCanvasDestination.SetSurImprimante(false);
}

void TFichePrevoir::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  const int hb = BtnTerminer->sizeHint().height();
  const int lboite = width() - width() / 100;
  const int gauche = (width() - lboite) / 3;
  // Same formula as in Disposer: change both together.
  ScrollBox1->setGeometry(gauche, gauche, lboite, std::max(height() - 2 * hb, 0));
}

// Accepting, rejecting and closing the visible form all pass through here.
void TFichePrevoir::done(int r) {
  // The destination lets go of the page before the form goes.
  if (!VekCanvasDestination.ImprimanteCible().ImpressionEnCours) {
    VekCanvasDestination.FixerImage(nullptr);
  }
  QDialog::done(r);
}

void AfficherPageApercu(uint8_t Derniere) {
  // The local pointer keeps hold of the form for the delete; the destructor then resets the
  // global.
  TFichePrevoir* f = FichePrevoir;
  if (!f) return;
  f->Disposer();
  f->BtnSuivant->setEnabled(Derniere != 1);
  f->exec();
  delete f;
}

namespace {

// The engines' preview: each page a new form, shown modally once drawn.
class TApercuFichePrevoir : public TInterfaceApercu {
 public:
  void NouvellePage() override {
    // The destructor resets FichePrevoir, and deleting a null pointer does nothing, so the first
    // page needs no special case.
    delete FichePrevoir;
    FichePrevoir = new TFichePrevoir();
  }
  TImageApercu* ImagePage() override { return FichePrevoir ? FichePrevoir->ImagePrevoir : nullptr; }
  void MontrerPage(bool Derniere) override { AfficherPageApercu(Derniere ? 1 : 0); }
  void DernierePageAtteinte() override {
    if (FichePrevoir) FichePrevoir->BtnSuivant->setEnabled(false);
  }
  // Unlike MontrerPage, this does not free the form, which stays until LibererPage or the next
  // NouvellePage.
  void MontrerPageEnCours() override {
    if (!FichePrevoir) return;
    FichePrevoir->Disposer();
    FichePrevoir->exec();
  }
  void FermerPage() override {
    if (FichePrevoir) FichePrevoir->close();
  }
  void LibererPage() override {
    delete FichePrevoir;
    FichePrevoir = nullptr;
  }
  bool PageOuverte() const override { return FichePrevoir != nullptr; }
};

}  // namespace

void InstallerFenetresImpression() {
  // Static because its address is handed over and must stay valid after the return.
  static TApercuFichePrevoir Apercu;
  FixerInterfaceApercu(&Apercu);
  FixerInterfaceAttenteImpression(&AttentePatienterImp());
}

// ---------------------------------------------------------------------------------------------

TFichePrevoirPanel::TFichePrevoirPanel(QWidget* Owner)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(u"FichePrevoirPanel"_s);
  setWindowTitle(u"Aperçu"_s);
  // A disabled window takes no clicks or keys; the backdrop is there to be seen only.
  setEnabled(false);
  auto* panel = new QWidget(this);
  panel->setObjectName(u"Panel1"_s);
  setGeometry(RectangleEcran());
  panel->setGeometry(rect());
}

void TFichePrevoirPanel::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  setGeometry(RectangleEcran());
}

bool TFichePrevoirPanel::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) setGeometry(RectangleEcran());
  if (e->type() == QEvent::Resize) {
    // Whatever asks for another size, the backdrop keeps the screen's.
    if (size() != RectangleEcran().size()) setGeometry(RectangleEcran());
    if (auto* p = findChild<QWidget*>(u"Panel1"_s)) p->setGeometry(rect());
  }
  return QWidget::event(e);
}
