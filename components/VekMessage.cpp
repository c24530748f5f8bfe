/*
 * Builds and runs the modal message box, and offers it with the wait windows through one
 * interaction object. AfficherMessage has CreerFicheMessage assemble the window from pictures and
 * a font factor held in one lazily created object, guards the keyboard while exec runs, then
 * translates the modal result into a button the caller offered. The button set is a bit mask whose
 * bit numbers also index the button table. Text and fonts must be set before the message label is
 * measured, since that decides between scrolling and narrowing.
 */
#include "VekMessage.h"

#include "AjustementTexte.h"

#include "Patience.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ESKOLAN_XCB 1
#endif

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// The error_code overload keeps a failed link read from throwing, which matters because this runs
// during static initialisation; the name is then empty.
QString NomExecutable() {
  std::error_code e;
  const std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", e);
  return e ? QString() : QString::fromStdString(p.filename().string());
}

// The four backgrounds: a gradient in the kind's colours, a sign on the left, and a dark
// band at the bottom left under the kind's name.
QImage FondMessage(QColor Haut, QColor BasCouleur, QColor Signe, QChar Symbole) {
  QImage image(494, 232, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 232);
  g.setColorAt(0.0, QColor(250, 250, 252));
  g.setColorAt(0.55, Haut);
  g.setColorAt(1.0, BasCouleur);
  p.fillRect(image.rect(), g);
  QLinearGradient bande(0, 0, 300, 0);
  bande.setColorAt(0.0, BasCouleur.darker(160));
  bande.setColorAt(1.0, QColor(0, 0, 0, 0));
  p.fillRect(QRect(0, 176, 300, 56), bande);
  QRadialGradient disque(QPointF(48, 84), 34);
  disque.setColorAt(0.0, Signe.lighter(150));
  disque.setColorAt(1.0, Signe);
  p.setPen(QPen(Signe.darker(150), 2));
  p.setBrush(disque);
  p.drawEllipse(QPointF(48, 84), 32, 32);
  QFont f(NomPoliceInstallee(QStringLiteral("Arial")));
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  EcrireTexteAligne(p, QRect(16, 52, 64, 64), Qt::AlignCenter, QString(Symbole));
  return image;
}

// A light of 18 x 19: the lit glyph on the left, the dimmed one on the right, on $C3C3C3.
QImage Feu(QColor Couleur) {
  // Two cells of 9 pixels side by side: the second starts at x = 9, so its dark frame begins at x
  // = 10. The fill grey must stay equal to the transparent colour given to the buttons in
  // CreerFicheMessage, or a grey box would show around the light.
  QImage image(18, 19, QImage::Format_RGB32);
  image.fill(QColor(0xC3, 0xC3, 0xC3));
  QPainter p(&image);
  for (int i = 0; i < 2; ++i) {
    const QColor c = i == 0 ? Couleur : QColor(0x80, 0x80, 0x80);
    p.fillRect(QRect(i * 9 + 1, 2, 7, 15), QColor(40, 40, 40));
    p.fillRect(QRect(i * 9 + 2, 6, 5, 7), c);
    p.fillRect(QRect(i * 9 + 3, 7, 2, 2), i == 0 ? c.lighter(160) : QColor(0xFF, 0xFF, 0xFF));
  }
  return image;
}

// Indexed by the message kind, in the same order as the array of backgrounds in CreerFicheMessage.
const std::array<const char*, 4> NomsGenres = {"Alerte", "Confirmation", "Conseil", "Information"};

struct DescriptionBouton {
  const char* Nom;
  const char* Legende;
  int32_t Resultat;
  int Feu;  // 0 green, 1 red, 2 orange, -1 none
};

// Indexed by BoutonMessage, so the rows must keep the order of that enumeration. The help row has
// result 0 because its click is handled by OnClick instead of ending the box.
const std::array<DescriptionBouton, 6> DescriptionsBoutons = {{
    {"Yes", "&Oui", mrYes, 0},
    {"No", "&Non", mrNo, 1},
    {"OK", "OK", mrOk, 0},
    {"Cancel", "Annuler", mrCancel, 2},
    {"Retry", "&Retenter", mrRetry, -1},
    {"Help", "&Aide", 0, -1},
}};

bool Contient(EnsembleBoutons e, BoutonMessage b) { return (e >> b) & 1u; }

QFont PoliceMessage(int Points, bool Gras) { return PolicePoints(QStringLiteral("Arial"), Points, Gras, DpiEcran()); }

void FixerCouleurTexte(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

// The application owns the object; QPointer turns null when it is destroyed, so a stale address is
// not returned.
QPointer<TVekMessageJPEG> Instance;

}  // namespace

QString NomApplication = NomExecutable();

// Example: 96 dpi gives 32 * 72 / 96 = 24 points and factor 1.0; 144 dpi gives 16 points and about
// 0.667, so fonts asked for in points keep their pixel size and the fixed layout still holds them.
// A zero or negative Dpi counts as 96.
float FacteurPoliceDpi(int Dpi) { return static_cast<float>(MulDiv(32, 72, Dpi > 0 ? Dpi : 96)) / 24.0f; }

// At factor 16 / 24, 12 points become 8 and 24 become 16. nearbyint follows the current rounding
// mode, by default halves to even.
int PointsEchelle(int Points, float Facteur) {
  return static_cast<int>(std::nearbyint(static_cast<float>(Points) * Facteur));
}

TVekMessageJPEG::TVekMessageJPEG(QObject* Parent) : QObject(Parent) {
  ImageAlerte = FondMessage(QColor(230, 120, 100), QColor(150, 20, 20), QColor(200, 30, 30), u'!');
  ImageConfirmation = FondMessage(QColor(120, 160, 220), QColor(20, 50, 130), QColor(30, 80, 180), u'?');
  ImageConseil = FondMessage(QColor(130, 200, 130), QColor(20, 100, 40), QColor(30, 140, 60), u'*');
  ImageInformation = FondMessage(QColor(120, 200, 210), QColor(10, 90, 110), QColor(20, 130, 160), u'i');
  ImageFeuRouge = Feu(QColor(220, 20, 20));
  ImageFeuOrange = Feu(QColor(250, 150, 0));
  ImageFeuVert = Feu(QColor(20, 190, 40));
  TestFont = PolicePixels(QStringLiteral("MS Sans Serif"), -32);
  FacteurPolice = FacteurPoliceDpi(DpiEcran());
}

// Creation waits for the first call because drawing text into the pictures and reading the screen
// need a running GUI application.
TVekMessageJPEG& FicheMessageJPEG() {
  if (!Instance) Instance = new TVekMessageJPEG(QCoreApplication::instance());
  return *Instance;
}

TVekMessageForm::TVekMessageForm(QWidget* Parent) : QDialog(Parent) {
  setFont(QGuiApplication::font());
}

void TVekMessageForm::AfficherAide() {}

// QDialog's own handler is not called, so its built-in Escape and Enter behaviour does not apply
// here.
void TVekMessageForm::keyPressEvent(QKeyEvent* e) {
  // Only the buttons answer keys: a box without a Cancel button ignores Escape.
  if (DistribuerToucheDialogue(this, e->key(), e->modifiers(), e->text())) e->accept();
  else e->ignore();
}

void TVekMessageForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  raise();
  activateWindow();
}

// Closing from the title bar also arrives here; ResultatMessage later turns mrCancel into an
// answer that was offered.
void TVekMessageForm::reject() { done(mrCancel); }

std::vector<BoutonMessage> BoutonsDe(EnsembleBoutons Boutons) {
  std::vector<BoutonMessage> r;
  for (int b = BoutonOui; b <= BoutonAide; ++b)
    if (Contient(Boutons, static_cast<BoutonMessage>(b))) r.push_back(static_cast<BoutonMessage>(b));
  return r;
}

// The order runs from the most to the least cautious answer: closing a Yes/No box gives mrNo, and
// closing a box with OK alone gives mrOk. mrCancel comes back without a Cancel button only if none
// of No, OK or Yes was offered.
int32_t ResultatMessage(int32_t ResultatModal, EnsembleBoutons Boutons) {
  if (ResultatModal != mrCancel) return ResultatModal;
  if (Contient(Boutons, BoutonAnnuler)) return mrCancel;
  if (Contient(Boutons, BoutonNon)) return mrNo;
  if (Contient(Boutons, BoutonOK)) return mrOk;
  if (Contient(Boutons, BoutonOui)) return mrYes;
  return mrCancel;
}

// The remainder of the widest line by the label width estimates the last wrapped piece; while it
// is under a fifth of the width, the width shrinks by a fifth. With 400 and 377 the remainder is
// 23, under 75, so the width becomes 302; 400 % 302 = 98 is not under 60, so 302 is kept. A single
// line, or lines that all fit, leave the width alone. The test on Largeur / 5 prevents an endless
// loop, since below 5 the step would be zero.
int LargeurMessageAjustee(int LargeurMax, int NombreLignes, int Largeur) {
  if (NombreLignes < 2 || LargeurMax < Largeur) return Largeur;
  while (Largeur / 5 > 0 && LargeurMax % Largeur < Largeur / 5) Largeur -= Largeur / 5;
  return Largeur;
}

void AjusterMessage(QLabel* Message) {
  if (!Message) return;
  // Must be the font CreerFicheMessage gives the label, otherwise the measured widths would not
  // match the wrapping on screen.
  const QFont police = PoliceMessage(PointsEchelle(12, FicheMessageJPEG().FacteurPolice), true);
  const QFontMetrics fm(police);
  const QStringList lignes = Message->text().split(QLatin1Char('\n'));
  int largeurMax = 0;
  for (QString ligne : lignes) {
    if (ligne.endsWith(QLatin1Char('\r'))) ligne.chop(1);
    largeurMax = std::max(largeurMax, fm.horizontalAdvance(ligne));
  }
  // Has to equal the label width set in CreerFicheMessage, as the comparison and the shift below
  // start from it.
  const int largeur = 377;
  const int l = LargeurMessageAjustee(largeurMax, static_cast<int>(lignes.size()), largeur);
  if (l == largeur) return;
  // Half the lost width goes to each side: for 302 the label moves 37 pixels right, from 96 to
  // 133, and stays centred in its place.
  Message->move(Message->x() + (largeur - l) / 2, Message->y());
  Message->resize(l, Message->height());
}

// Call it once the label has its text, font, wrapping and geometry, because heightForWidth depends
// on them.
bool DefilerMessageLong(QLabel* Message) {
  if (Message == nullptr || Message->heightForWidth(Message->width()) <= Message->height()) return false;
  QWidget* fiche = Message->parentWidget();
  auto* zone = new QScrollArea(fiche);
  zone->setObjectName(QStringLiteral("DefilementMessage"));
  zone->setGeometry(Message->geometry());
  zone->setFrameShape(QFrame::NoFrame);
  zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The picture shows through, as behind a short message.
  zone->setAutoFillBackground(false);
  zone->viewport()->setAutoFillBackground(false);
  // The bar takes part of the width, so the text wraps sooner and its height is computed again for
  // the narrower label; the old height could cut off the last lines.
  const int largeur = zone->width() - zone->verticalScrollBar()->sizeHint().width();
  Message->setParent(nullptr);
  Message->resize(largeur, Message->heightForWidth(largeur));
  // The scroll area takes ownership of the label detached above, so it is still destroyed with the
  // form.
  zone->setWidget(Message);
  Message->setAutoFillBackground(false);  // the scroll area fills its widget
  zone->setFocusPolicy(Qt::NoFocus);
  return true;
}

// Returns a window without parent that the caller must delete. Both callbacks are ignored here:
// AfficherMessage runs them around exec.
TVekMessageForm* CreerFicheMessage(const QString& Message, const QString& Titre, uint8_t Genre, EnsembleBoutons Boutons,
                                   const RappelFicheMessage&, const RappelFicheMessage&) {
  TVekMessageJPEG& images = FicheMessageJPEG();
  // A kind outside the four known ones is shown as an alert.
  const uint8_t genre = Genre <= GenreInformation ? Genre : static_cast<uint8_t>(GenreAlerte);
  auto* f = new TVekMessageForm();
  f->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint);
  f->setFixedSize(494, 231);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect e = s->geometry();
    f->move(e.x() + (e.width() - f->width()) / 2, e.y() + (e.height() - f->height()) / 2);
  }
  // Every caller passes an empty title: the title bar then says which program speaks.
  f->setWindowTitle(Titre.isEmpty() ? NomApplication : Titre);
  f->setLayoutDirection(QGuiApplication::layoutDirection());

  // Created first so that the labels and buttons added later lie above it; sibling widgets stack
  // in creation order.
  auto* image = new QLabel(f);
  image->setObjectName(QStringLiteral("Image"));
  image->setGeometry(0, 0, 494, 231);
  // The pictures are 232 pixels high and the label 231, so they are scaled to fit it.
  image->setScaledContents(true);
  const std::array<const QImage*, 4> fonds = {&images.ImageAlerte, &images.ImageConfirmation, &images.ImageConseil,
                                              &images.ImageInformation};
  image->setPixmap(QPixmap::fromImage(*fonds[genre]));

  auto* nomApp = new QLabel(f);
  nomApp->setObjectName(QStringLiteral("NomApp"));
  nomApp->setTextFormat(Qt::PlainText);
  nomApp->setGeometry(10, 2, 377, 20);
  nomApp->setFont(PoliceMessage(9, true));
  FixerCouleurTexte(nomApp, CouleurQt(clGray));
  nomApp->setText(NomApplication);
  nomApp->adjustSize();

  const float facteur = images.FacteurPolice;
  auto* message = new QLabel(f);
  message->setObjectName(QStringLiteral("Message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message->setGeometry(96, 40, 377, 113);
  QString texte = Message;
  texte.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  message->setText(texte);
  message->setFont(PoliceMessage(PointsEchelle(12, facteur), true));
  FixerCouleurTexte(message, CouleurQt(0x804000));
  // A long message takes its whole place and scrolls; a short one may be narrowed.
  if (!DefilerMessageLong(message)) AjusterMessage(message);

  auto* nomType = new QLabel(f);
  nomType->setObjectName(QStringLiteral("NomType"));
  nomType->setTextFormat(Qt::PlainText);
  nomType->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  nomType->setGeometry(15, 188, 272, 33);
  nomType->setFont(PoliceMessage(PointsEchelle(24, facteur), true));
  FixerCouleurTexte(nomType, CouleurQt(clWhite));
  nomType->setText(QString::fromUtf8(NomsGenres[genre]));

  // Enter and Escape targets follow different priorities: in a Yes/No box the default is Yes and
  // the cancel button No, while a lone OK is both. If the fallback was not offered, no button in
  // the loop matches it and none gets the role.
  const BoutonMessage defaut = Contient(Boutons, BoutonOK) ? BoutonOK : Contient(Boutons, BoutonOui) ? BoutonOui : BoutonAnnuler;
  const BoutonMessage annulation =
      Contient(Boutons, BoutonAnnuler) ? BoutonAnnuler : Contient(Boutons, BoutonNon) ? BoutonNon : BoutonOK;
  const std::vector<BoutonMessage> liste = BoutonsDe(Boutons);
  const int n = static_cast<int>(liste.size());
  // The row is right-aligned with a margin of 15: three buttons start at 494 - 246 - 15 = 233 and
  // end at 479.
  int gauche = f->width() - n * 82 - 15;
  const QFont policeBouton = PoliceMessage(facteur == 1.0f ? 10 : 9, true);
  const QColor couleurBouton = genre <= GenreConfirmation ? CouleurQt(clWhite) : f->palette().color(QPalette::WindowText);
  const std::array<const QImage*, 3> feux = {&images.ImageFeuVert, &images.ImageFeuRouge, &images.ImageFeuOrange};
  for (BoutonMessage b : liste) {
    const DescriptionBouton& d = DescriptionsBoutons[b];
    auto* bouton = new TVekSpeedButton(f);
    bouton->setObjectName(QString::fromUtf8(d.Nom));
    bouton->setGeometry(gauche, f->height() - 36, 82, 23);
    gauche += 82;
    bouton->SetTransparent(true);
    bouton->setFont(policeBouton);
    FixerCouleurTexte(bouton, couleurBouton);
    bouton->ModalResult = d.Resultat;
    bouton->SetNumGlyphs(2);
    bouton->SetGlyphTransparentColor(0xC3C3C3);
    bouton->SetGlyphAlign(baLeft);
    bouton->GlyphHorizMargin = 6;
    bouton->SetCaptionAlign(d.Feu >= 0 ? baRight : baCenter);
    bouton->SetCaptionAlignment(taCenter);
    if (d.Feu >= 0) bouton->SetGlyph(*feux[static_cast<std::size_t>(d.Feu)]);
    bouton->SetCaption(QString::fromUtf8(d.Legende));
    bouton->SetDefault(b == defaut);
    bouton->Cancel = b == annulation;
    // Capturing f is sound because the form is the button's parent and outlives it.
    if (b == BoutonAide) bouton->OnClick = [f](TVekSpeedButton*) { f->AfficherAide(); };
  }
  return f;
}

namespace {

// While the box is up, keys meant for any other window (the grid behind it, an entry field that
// kept the focus) are dropped: they belong to the box or to nobody. A window behind that takes
// the keyboard back (a click in it, a window manager) hands it on to the box at once.
class TGardeClavier : public QObject, public QAbstractNativeEventFilter {
 public:
  // Both filters act on the whole application, so the guard should live exactly as long as the box
  // is in use; the destructor takes them off again.
  explicit TGardeClavier(QWidget* Boite) : FBoite(Boite) {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Fenetre) {
      // A null window means the focus left the program; the box does not pull it back from another
      // application.
      if (Fenetre != nullptr && Devant() && Fenetre != FBoite->windowHandle()) FBoite->activateWindow();
    });
  }
  ~TGardeClavier() override {
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
  }

  // Without a window manager, the X server leaves the keyboard on a window behind the box when
  // that window gets it back, the box cannot take it again, and Qt drops the keys of a window
  // the box blocks: the keys of the program's windows go to the box instead.
  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
#ifdef ESKOLAN_XCB
    if (Type != "xcb_generic_event_t" || !Devant()) return false;
    auto* e = static_cast<xcb_generic_event_t*>(Message);
    // The top bit marks events sent by another client in the X protocol; masking it lets those be
    // recognised by type as well.
    const uint8_t genre = e->response_type & 0x7F;
    if (genre == XCB_KEY_PRESS || genre == XCB_KEY_RELEASE) {
      // XCB gives key presses and releases the same structure, so one cast serves both.
      auto* touche = reinterpret_cast<xcb_key_press_event_t*>(e);
      // effectiveWinId does not force the creation of a native window; 0 means there is none yet
      // and the event is left unchanged.
      const auto boite = static_cast<xcb_window_t>(FBoite->effectiveWinId());
      if (boite != 0) touche->event = boite;
    }
#else
    Q_UNUSED(Type);
    Q_UNUSED(Message);
#endif
    // False lets Qt process the event, now carrying the box's window; the filter redirects keys
    // and swallows nothing.
    return false;
  }

 protected:
  // Returning true drops the event. A widget is judged by its top-level window, so the box's own
  // buttons keep their keys. For objects that are neither widget nor window, shortcuts are dropped
  // and plain keys pass.
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
        break;
      default:
        return false;
    }
    if (!FBoite) return false;
    if (auto* w = qobject_cast<QWidget*>(o)) return w->window() != FBoite;
    if (auto* f = qobject_cast<QWindow*>(o)) return f != FBoite->windowHandle();
    return e->type() == QEvent::Shortcut;
  }

 private:
  // The box is shown and no other modal window is over it.
  bool Devant() const { return FBoite && FBoite->isVisible() && QApplication::activeModalWidget() == FBoite; }
  QPointer<QWidget> FBoite;
};

}  // namespace

// With Afficher false no window is built and the answer is mrOk if OK was offered, otherwise
// mrYes. The form belongs to this call, so callbacks must not keep its pointer.
int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                        EnsembleBoutons Boutons, const RappelFicheMessage& AvantAffichage,
                        const RappelFicheMessage& ApresFermeture, int32_t ContexteAide) {
  if (!Afficher) return Contient(Boutons, BoutonOK) ? mrOk : mrYes;
  std::unique_ptr<TVekMessageForm> fiche(CreerFicheMessage(Message, Titre, Genre, Boutons, AvantAffichage, ApresFermeture));
  // Declared after the form so that it is destroyed first, removing its filters while the box
  // still exists.
  const TGardeClavier Clavier(fiche.get());
  int32_t resultat = mrNone;
  try {
    if (AvantAffichage) AvantAffichage(fiche.get());
    // Set after AvantAffichage, so help values that callback writes into the form are replaced.
    fiche->HelpContext = ContexteAide;
    fiche->HelpFile.clear();
    resultat = fiche->exec();
  } catch (...) {
    // The closing callback also runs when the box fails. Its own exception is reported and held
    // here, so the first one is what the caller receives.
    if (ApresFermeture) {
      try {
        ApresFermeture(fiche.get());
      } catch (...) {
        SignalerExceptionEvenement("AfficherMessage");
      }
    }
    throw;
  }
  // Placed outside the try block: if this callback throws, it is not run a second time by the
  // handler above.
  if (ApresFermeture) ApresFermeture(fiche.get());
  return ResultatMessage(resultat, Boutons);
}

namespace {

class TInteractionGraphique : public TInteraction {
 public:
  int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                          EnsembleBoutons Boutons, int32_t ContexteAide) override {
    // The leading :: is required, as the member of the same name hides the free function.
    return ::AfficherMessage(Afficher, Message, Titre, Genre, Boutons, nullptr, nullptr, ContexteAide);
  }
  void Patienter(const QString& Message, const std::function<void()>& Operation) override {
    TPatienter::Executer(Message, Operation);
  }
  void Patienter2(const QString& Message, const std::function<void()>& Operation) override {
    TPatience2::Executer(Message, Operation);
  }
};

// Static storage keeps the object alive for the whole run, so the address handed to
// FixerInteraction stays valid.
TInteractionGraphique Graphique;

}  // namespace

void InstallerInteractionGraphique() { FixerInteraction(&Graphique); }
