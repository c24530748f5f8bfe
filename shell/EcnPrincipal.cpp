/*
 * Builds the main window and ties its menus, title and areas to the state of the base. The handler
 * installed on FichierKAL leads to FichierKALCharge, which switches the menu bar, sets up or frees
 * the areas and rewrites the title. The panels docked in ZoneClient are realigned at each resize.
 * Closing goes through FormCloseQuery, which can refuse: a running entry must end first, then the
 * base must agree to close.
 */
#include "EcnPrincipal.h"

#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

TEcranPrincipal* EcranPrincipal = nullptr;

// With no base loaded, the name and the modified flag are ignored. A modified base X adds " - (X
// modifié)" to the program's title.
QString TitreFenetre(bool Charge, const QString& NomFichier, bool Modifie) {
  QString titre = QStringLiteral("Eskolan - Version 1.1.1.3");
  if (Charge) {
    titre += QStringLiteral(" - (") + NomFichier;
    if (Modifie) titre += QString::fromUtf8(" modifié");
    titre += QStringLiteral(")");
  }
  return titre;
}

namespace {

// A greyed title etched in the palette's light colour, as the classic grey menu bar draws it.
class StyleBarreMenus : public QProxyStyle {
 public:
  void drawItemText(QPainter* Peintre, const QRect& Rectangle, int Alignement, const QPalette& Palette, bool Actif,
                    const QString& Texte, QPalette::ColorRole Role) const override {
    // NoRole gets the plain drawing alone, since it names no palette entry that could be
    // recoloured.
    if (Role != QPalette::NoRole && (!Actif || Palette.currentColorGroup() == QPalette::Disabled)) {
      // The same text in the light colour, a pixel down and right, under the grey one.
      QPalette relief = Palette;
      // Light is read from the disabled group, the one the constructor sets to white on the menu
      // bar.
      relief.setColor(Palette.currentColorGroup(), Role, Palette.color(QPalette::Disabled, QPalette::Light));
      QProxyStyle::drawItemText(Peintre, Rectangle.translated(1, 1), Alignement, relief, Actif, Texte, Role);
    }
    QProxyStyle::drawItemText(Peintre, Rectangle, Alignement, Palette, Actif, Texte, Role);
  }
};

}  // namespace

TEcranPrincipal::TEcranPrincipal(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("EcranPrincipal");
  // A provisional title, replaced by MettreAJourTitre when the window is first shown.
  setWindowTitle(QStringLiteral("Eskolan Version 1.0"));
  setFont(PolicePixels("Arial", 13));
  QPalette p = palette();
  p.setColor(QPalette::Window, CouleurQt(clSilver));
  setPalette(p);
  // A greyed menu title stays readable on the silver bar: dark grey over a white emboss.
  QMenuBar* barre = menuBar();
  QPalette pb = barre->palette();
  pb.setColor(QPalette::Disabled, QPalette::ButtonText, CouleurQt(clGray));
  pb.setColor(QPalette::Disabled, QPalette::WindowText, CouleurQt(clGray));
  pb.setColor(QPalette::Disabled, QPalette::Light, CouleurQt(clWhite));
  barre->setPalette(pb);
  auto* style = new StyleBarreMenus;
  // setStyle does not take ownership; as a child of the bar, the style is deleted with it.
  style->setParent(barre);
  barre->setStyle(style);

  ZoneClient = new QWidget(this);
  ZoneClient->setObjectName("ZoneClient");
  setCentralWidget(ZoneClient);

  LabelTestPolice = new QLabel(this);
  LabelTestPolice->setObjectName("LabelTestPolice");
  QFont police(NomPoliceInstallee("Times New Roman"));
  police.setPixelSize(16);
  LabelTestPolice->setFont(police);
  LabelTestPolice->hide();

  PanelFocus = new QWidget(ZoneClient);
  PanelFocus->setObjectName("PanelFocus");
  PanelFocus->hide();

  FichierKAL.OnCharge = [this](QObject*) { FichierKALCharge(); };
  EcranPrincipal = this;
}

TEcranPrincipal::~TEcranPrincipal() {
  // The handler captures this window, so it must go before the window does, or a later change of
  // base would call a destroyed object.
  FichierKAL.OnCharge = nullptr;
  if (EcranPrincipal == this) EcranPrincipal = nullptr;
}

void TEcranPrincipal::MettreAJourTitre() {
  setWindowTitle(TitreFenetre(FichierKAL.Charge(), FichierKAL.NomFichier(), FichierKAL.Modifie()));
}

// Serves both directions, in mirrored order: on loading the menus come before the areas, on
// unloading the areas are freed before the starting menus return.
void TEcranPrincipal::FichierKALCharge() {
  if (FichierKAL.Charge()) {
    if (FicheMenus != nullptr) FixerMenu(FicheMenus->MenuCharge);
    InitialiserOnglets();
  } else {
    LibererOnglets();
    if (FicheMenus != nullptr) FixerMenu(FicheMenus->MenuDebut);
  }
  MettreAJourTitre();
}

void TEcranPrincipal::FixerMenu(const QList<QMenu*>& NouveauxMenus) {
  Menus = NouveauxMenus;
  QMenuBar* barre = menuBar();
  // The bar does not own the menus added to it, so clearing it leaves them alive for a later
  // switch. An empty list simply empties the bar.
  barre->clear();
  for (QMenu* m : Menus) barre->addMenu(m);
}

int TEcranPrincipal::LargeurZoneClient() const { return ZoneClient->width(); }

int TEcranPrincipal::HauteurZoneClient() const { return ZoneClient->height(); }

int TEcranPrincipal::HauteurBarreOutils() const {
  if (FicheMenus == nullptr || FicheMenus->SpeedPanel == nullptr) return 0;
  QWidget* barre = FicheMenus->SpeedPanel;
  // Counts only a bar docked in ZoneClient. isVisibleTo ignores whether the window itself is
  // shown, so the height is right even before the first display.
  return barre->parentWidget() == ZoneClient && barre->isVisibleTo(ZoneClient) ? barre->height() : 0;
}

void TEcranPrincipal::RealignerZoneClient() { AlignerControles(ZoneClient, ZoneClient->rect()); }

// True when the window may close. Each refusal comes before anything is hidden or undocked, so the
// window stays usable.
bool TEcranPrincipal::FormCloseQuery() {
  InterfaceEcrans().FermerFicheSelection();
  // A running entry ends first, as by Entrée; the window closes once its value is in.
  if (EditionEnCours()) {
    // The present close is refused; once the entry has ended, close() starts the whole sequence
    // again. The QPointer covers a window destroyed in the meantime.
    if (FicheMenus != nullptr)
      FicheMenus->ExecuterApresEdition([fenetre = QPointer<TEcranPrincipal>(this)] {
        if (fenetre) fenetre->close();
      });
    return false;
  }
  if (!FermerBase()) return false;
  hide();
  // The docked panels go back to their own forms; left as children of this window, they would be
  // deleted with it.
  if (FicheVide != nullptr) RetirerDuPrincipal(FicheVide->PanelVide, FicheVide);
  if (FicheMenus != nullptr) RetirerDuPrincipal(FicheMenus->SpeedPanel, FicheMenus);
  for (int i = 1; i <= 5; ++i)
    if (TZoneEcran* z = ZoneOnglet(static_cast<uint8_t>(i))) z->Masquer();
  return true;
}

void TEcranPrincipal::closeEvent(QCloseEvent* Evenement) {
  if (!FormCloseQuery()) {
    Evenement->ignore();
    return;
  }
  hide();
  FixerMenu({});
  Evenement->accept();
}

// Can run more than once, as Qt sends a show event each time the window is shown again.
void TEcranPrincipal::showEvent(QShowEvent* Evenement) {
  QMainWindow::showEvent(Evenement);
  InterfaceEcrans().CreerFichesAccueil();
  MettreAJourTitre();
}

void TEcranPrincipal::resizeEvent(QResizeEvent* Evenement) {
  QMainWindow::resizeEvent(Evenement);
  RealignerZoneClient();
  // The logo is placed only while no base is loaded, and after the client area has been realigned.
  if (!FichierKAL.Charge()) InterfaceEcrans().PlacerFicheLogo();
}

bool ChoisirCouleurPrincipale(uint32_t& Couleur) {
  // An open modal dialog becomes the parent, so that the colour dialog opens above it and not
  // behind.
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr) parent = EcranPrincipal;
  const QColor c = QColorDialog::getColor(CouleurQt(Couleur), parent);
  // Cancelling gives an invalid colour: Couleur is then left unchanged.
  if (!c.isValid()) return false;
  Couleur = CouleurDeQt(c);
  return true;
}
