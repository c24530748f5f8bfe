/*
 * Shows the comment library in two ways: embedded in the tabs of a settings dialog, and as a
 * separate tool window that answers a report-card cell. Both set TypeAppreciationCourant before
 * asking for the library, because the kind isn't passed as a parameter, and both free the library
 * when done. The assistant looks synchronous to its caller: it runs a local event loop until the
 * window answers, is destroyed or the application quits. Windows left over from a previous use are
 * deleted before new ones are built.
 */
#include "EcnParamAppreciation.h"

#include "EcnAideAppreciation.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "KalAnnexes.h"
#include "KalAppreciationGenerique.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWindow>
#include <QPointer>
#include <QScreen>

#include <algorithm>

TFicheParamAppreciation* FicheParamAppreciation = nullptr;

namespace {

struct OngletParam {
  const char* Nom;
  const char* Panneau;
  uint8_t Type;
};
// The array index is the tab's page number, so the order here must match Panneaux. Type isn't the
// index: page 3 edits kind 6. The constructor hides pages 3 to 5 as a block, so the orientation
// kinds must stay last.
const OngletParam Onglets[6] = {
    {"TabComportement", "Panelcomportement", 0}, {"TabProgression", "PanelProgression", 1}, {"TabConseil", "PanelConseil", 2},
    {"TabDemande", "PanelDemande", 6},           {"TabAvis", "PanelAvis", 7},               {"TabDecision", "PanelDecision", 8},
};

// Answers "Fermer" for the assistant on a press outside its window, except while the library
// asks to confirm a deletion or another window (a message, the help) is modal.
class GardeClicExterieur : public QObject {
 public:
  // Installed on the application, the filter sees the events of every object, so the guard should
  // live only as long as the wait for the answer.
  explicit GardeClicExterieur(TFicheAppreciation* Fiche) : Fiche(Fiche) { qApp->installEventFilter(this); }
  ~GardeClicExterieur() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() != QEvent::MouseButtonPress || Fiche.isNull() || SuppressionDemandee ||
        QApplication::activeModalWidget() != nullptr)
      return false;
    // Qt also delivers a press to the QWindow, which isn't a widget; the cast drops that pass.
    // Returning false lets the press still reach the widget that was clicked.
    auto* w = qobject_cast<QWidget*>(Objet);
    if (w != nullptr && w->window() != Fiche.data()) Fiche->Repondre(ResultatAnnuler);
    return false;
  }

 private:
  QPointer<TFicheAppreciation> Fiche;
};

}  // namespace

TFicheParamAppreciation::TFicheParamAppreciation(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheParamAppreciation"));
  setWindowTitle(Traduire("EcnParamAppreciationCaption", "Edition des appréciations"));
  resize(640, 390);
  OngletAppreciationGenerique = new QTabWidget(this);
  OngletAppreciationGenerique->setObjectName(QStringLiteral("OngletAppreciationGenerique"));
  OngletAppreciationGenerique->setGeometry(5, 5, 630, 320);
  Changement = true;
  for (int i = 0; i < 6; ++i) {
    auto* p = new TVekPanel;
    p->setObjectName(QString::fromLatin1(Onglets[i].Panneau));
    p->SetBevelOuter(bvNone);
    Panneaux[static_cast<std::size_t>(i)] = p;
    OngletAppreciationGenerique->addTab(p, LibelleTypeAppreciation(Onglets[i].Type));
    p->setProperty("NomOnglet", QString::fromLatin1(Onglets[i].Nom));
  }
  // Orientation only with a base open and a teacher other than the reserved record 1.
  const bool orientation = FichierKAL.Charge() && ProfesseurCourant != 1;
  for (int i = 3; i < 6; ++i) OngletAppreciationGenerique->setTabVisible(i, orientation);
  Changement = false;
  CBAffichageAssistant = new QCheckBox(
      Traduire("EcnParamAppreciationNePasUtiliser", "Ne pas utiliser l'assistant de saisie. La saisie se fera directement dans le bulletin"),
      this);
  CBAffichageAssistant->setObjectName(QStringLiteral("CBAffichageAssistant"));
  CBAffichageAssistant->setGeometry(5, 335, 520, 20);
  CBAffichageAssistant->setChecked(!AssistantSaisieActif);
  // The pressed signal comes before the box toggles, so isChecked() still gives the old state,
  // which is the new value of the setting. With the box ticked (assistant off), a press reads true
  // and turns the assistant on, then the release unticks the box.
  QObject::connect(CBAffichageAssistant, &QCheckBox::pressed, this,
                   [this] { AssistantSaisieActif = CBAffichageAssistant->isChecked(); });
  // The help window, also on F1.
  BtnAide = new QPushButton(Traduire("EcnParamAppreciationAide", "Aide"), this);
  BtnAide->setObjectName(QStringLiteral("BtnAide"));
  BtnAide->setGeometry(450, 355, 90, 26);
  // Push buttons in a QDialog are auto-default, so without this Enter could open the help.
  BtnAide->setAutoDefault(false);
  QObject::connect(BtnAide, &QPushButton::clicked, this, [] { AfficherAideAppreciation(); });
  BtnFermer = new QPushButton(Traduire("EcnParamAppreciationFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->setGeometry(545, 355, 90, 26);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, [this] { done(ResultatAnnuler); });
  QObject::connect(OngletAppreciationGenerique, &QTabWidget::currentChanged, this, [this](int Page) {
    if (Changement) return;
    // An edit in progress is cancelled and the tab stays.
    if (PagePrecedente >= 0 && AnnulerEditionEnCours()) {
      // Setting the index emits currentChanged again. The flag makes that nested call return at
      // once, so the library isn't reloaded on the page it never left.
      Changement = true;
      OngletAppreciationGenerique->setCurrentIndex(PagePrecedente);
      Changement = false;
      return;
    }
    OngletAppreciationGeneriqueChange(Page);
  });
}

void TFicheParamAppreciation::showEvent(QShowEvent* Evenement) {
  QDialog::showEvent(Evenement);
  // PagePrecedente is -1 until a page has been filled, so only the first show loads the library; a
  // later show keeps the page as it is.
  if (PagePrecedente < 0) OngletAppreciationGeneriqueChange(OngletAppreciationGenerique->currentIndex());
}

void TFicheParamAppreciation::keyPressEvent(QKeyEvent* Evenement) {
  if (Evenement->key() == Qt::Key_F1) {
    AfficherAideAppreciation();
    return;
  }
  QDialog::keyPressEvent(Evenement);
}

// Moves the single library to another tab: it is released from the old panel, the kind is
// switched, then it is built again in the new one. The kind must change before the library is
// shown. The range test also drops the -1 Qt sends when no tab is current.
void TFicheParamAppreciation::OngletAppreciationGeneriqueChange(int Page) {
  if (Page < 0 || Page > 5) return;
  PagePrecedente = Page;
  LibererBibliothequeAppreciations();
  TypeAppreciationCourant = Onglets[Page].Type;
  TVekPanel* p = Panneaux[static_cast<std::size_t>(Page)];
  // Sized by hand so the library is built at its real size: 630 x 320 gives 624 x 290.
  p->resize(OngletAppreciationGenerique->width() - 6, OngletAppreciationGenerique->height() - 30);
  AfficherBibliothequeAppreciations(p, false);
}

QRect PlacementAssistant(const OrigineBulletin* Bulletin, QSize Principale, const QRect& Ecran, int32_t Haut, int32_t Gauche,
                         int32_t Hauteur) {
  // A remembered top of 0 means no remembered place, and Gauche is then ignored as well.
  const bool memorise = Haut != 0;
  QRect r;
  if (Bulletin != nullptr) {
    const int32_t bas = Bulletin->BasFenetre;
    // With a row selected the top equals bas, so the test below fails and the window goes under
    // the report card. With a main window 700 high, bas 500 and a panel 600 wide, it is 590 wide
    // and max(195, 150) = 195 high. With no row selected it starts halfway down and takes three
    // quarters of the main width.
    const int32_t haut = memorise ? Haut : Bulletin->LigneSelectionnee ? bas : (bas + 1) / 2;
    const int32_t gauche = memorise ? Gauche : Bulletin->Panneau.left() + 8;
    if (haut < bas)
      r = QRect(gauche, haut, Principale.width() * 3 / 4, Hauteur);
    else
      r = QRect(gauche, haut, std::max(Bulletin->Panneau.width() - 10, 200), std::max(Principale.height() - haut - 5, 150));
  } else {
    r = QRect(0, 0, Principale.width() * 3 / 4, Hauteur);
    if (memorise)
      r.moveTopLeft(QPoint(Gauche, Haut));
    else
      r.moveCenter(Ecran.center());
  }
  // Only the position changes, not the size. With bas at 600 in the same example the height is
  // raised to 150, 750 passes 700, and the window is centred.
  if (r.top() + r.height() > Principale.height()) r.moveCenter(Ecran.center());
  return r;
}

ResultatAssistant LancerAssistantAppreciation(int32_t Rubrique, QString& Texte, const OrigineBulletin* Bulletin,
                                              QWidget* Appelant, const QString& Eleve) {
  TypeAppreciationCourant = TypeDuCodeRubrique(Rubrique, TypeAppreciationCourant);
  if (FicheAppreciation != nullptr && AnnulerLiberationFiche(FicheAppreciation)) {
    delete FicheAppreciation;
    FicheAppreciation = nullptr;
  }
  // Guarded pointers, because either window can be destroyed while the local loop runs.
  QPointer<QWidget> principale = Appelant != nullptr ? Appelant->window() : QApplication::activeWindow();
  QPointer<TFicheAppreciation> f = AfficherBibliothequeAppreciations(nullptr, true);
  f->setWindowFlag(Qt::Tool);
  const QString genre = LibelleTypeAppreciation(TypeAppreciationCourant);
  f->setWindowTitle(Eleve.isEmpty() ? genre : genre + QStringLiteral(" - ") + Eleve);
  f->SurAide = [] { AfficherAideAppreciation(); };
  const QRect ecran = QApplication::primaryScreen() != nullptr ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 800, 600);
  const QSize taille = principale != nullptr ? principale->size() : ecran.size();
  f->setGeometry(PlacementAssistant(Bulletin, taille, ecran, HautAssistant, GaucheAssistant, HauteurAssistant));
  // Both are reset before the window shows: an old answer would end the wait at once, and a
  // deletion flag left set would make the outside-click guard ignore presses.
  f->Resultat = ResultatAucun;
  SuppressionDemandee = false;
  // Above the report card, and the keys are its own.
  if (principale != nullptr) {
    // Forces the native window to exist; before that windowHandle() is null and no transient
    // parent could be set.
    f->winId();
    f->windowHandle()->setTransientParent(principale->windowHandle());
  }
  f->show();
  f->Disposer();
  f->raise();
  f->activateWindow();
  f->ListeFamille->Liste()->setFocus(Qt::ActiveWindowFocusReason);
  int32_t resultat = ResultatAnnuler;
  {
    GardeClicExterieur garde(f);
    QEventLoop attente;
    f->Attente = &attente;
    // Ended by the window's first answer, its destruction or the application ending.
    QObject::connect(f.data(), &QObject::destroyed, &attente, [&attente] { attente.exit(0); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &attente, [f] {
      if (f) f->Repondre(ResultatAnnuler);
    });
    if (f->Resultat == ResultatAucun && !QCoreApplication::closingDown()) attente.exec();
    if (!f.isNull()) {
      // The loop is a local of this block, so the window must not keep its address.
      f->Attente = nullptr;
      resultat = f->Resultat == ResultatAucun ? ResultatAnnuler : f->Resultat;
    }
  }
  if (!f.isNull()) f->hide();
  // The keys go back to the report card, where "Passer en saisie" opens the cell: asked after
  // the assistant's own activation, which may still be on its way.
  if (principale != nullptr && principale->windowHandle() != nullptr) principale->windowHandle()->requestActivate();
  // The window was destroyed during the wait, so there is nothing left to read.
  if (f.isNull()) return AssistantAnnule;
  // A validation counts only with a current record and a selected row; otherwise it becomes a
  // cancellation and Texte keeps its value. The text is copied before the library is released
  // below.
  if (resultat == ResultatOK && TableAppreciationsGeneriques != nullptr && NumeroEnregistrement(TableAppreciationsGeneriques) != 0 &&
      f->ListeAppreciation->NombreLignesSelectionnees() > 0) {
    f->SelectionAppreciation();
    Texte = TableAppreciationsGeneriques->Texte.EnQString();
  } else if (resultat == ResultatOK) {
    resultat = ResultatAnnuler;
  }
  LibererBibliothequeAppreciations();
  return resultat == ResultatOK ? AssistantValide : resultat == ResultatOui ? AssistantSaisir : AssistantAnnule;
}

void OuvrirEditionAppreciations() {
  if (FicheParamAppreciation != nullptr && AnnulerLiberationFiche(FicheParamAppreciation)) {
    delete FicheParamAppreciation;
    FicheParamAppreciation = nullptr;
  }
  FicheParamAppreciation = new TFicheParamAppreciation;
  FicheParamAppreciation->exec();
  LibererBibliothequeAppreciations();
  // Released later rather than deleted here; the pointer's address goes along, and the test at the
  // top handles a release still pending at the next opening.
  LibererFicheDifferee(FicheParamAppreciation, &FicheParamAppreciation);
}
