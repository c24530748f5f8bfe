#include "../../model/EcoleDevoirs.h"

#include "EcnDevoir.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnSelection.h"
#include "KalSaisie.h"

#include "KalJourFerie.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

namespace {

// Martin's English service of class A with one assignment of trimester 1 graded for Yann.
class FicheDevoir : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    FixerHorloge([] { return 45600.5; });
    DebutAnneeScolaire = 45537;
    PeriodeChoisieParType[1] = 3;  // trimester 2
    D = NouveauDevoir(1, 2560);
    ServiceCourantSelection = S;
  }
  void TearDown() override {
    ServiceCourantSelection = 0;
    InitialiserSelectionPeriode();
    ProfesseurCourant = 0;
    DebutAnneeScolaire = 0;
    FixerHorloge(nullptr);
    Devoirs::TearDown();
  }
  static void Cloturer(uint32_t Periode) {
    AllerAEnregistrement(TablePeriodes, Periode);
    TablePeriodes->Cloturee = 1;
    ModifierEnregistrement(TablePeriodes);
  }
  uint32_t D = 0;
};

// What the dialog lets the user touch, in each state.
TEST_F(FicheDevoir, TableDesEtats) {
  struct Cas {
    const char* Nom;
    bool Creation;
    bool AutreProfesseur;  // else the head of establishment
    bool Verrouille, Cloture;
    const char* Titre;
    bool Supprimer, DateEtCoefficient, Facultatif, Periodes, Verrou, Valider;
  };
  const Cas cas[] = {
      {"création", true, false, false, false, "Création d'un devoir", false, true, true, true, true, true},
      {"modification", false, false, false, false, "Modification d'un devoir", true, true, true, true, true, true},
      {"visualisation", false, true, false, false, "Visualisation d'un devoir", false, false, false,
       false, false, false},
      {"verrouillé", false, false, true, false, "Modification d'un devoir", true, false, false, false, true, true},
      {"figé par la clôture", false, false, false, true, "Modification d'un devoir", true, false, false, true, false,
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TearDown();
    SetUp();
    ProfesseurCourant = c.AutreProfesseur ? Durand : 0;
    AllerAEnregistrement(TableDevoirs, D);
    TableDevoirs->Verrouille = c.Verrouille ? 1 : 0;
    ModifierEnregistrement(TableDevoirs);
    if (c.Cloture) Cloturer(1);
    AllerAEnregistrement(TableDevoirs, D);
    TFicheDevoir f(c.Creation);
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.Titre));
    EXPECT_EQ(!f.BtnSupprimer->isHidden(), c.Supprimer);
    EXPECT_EQ(f.PanelInfosDevoir->isEnabled(), c.DateEtCoefficient);
    EXPECT_EQ(f.CBDevoirFacultatif->isEnabled(), c.Facultatif);
    EXPECT_EQ(f.PanelInfosServices->isEnabled(), c.Periodes);
    EXPECT_EQ(f.CBDevoirVerrouille->isEnabled(), c.Verrou);
    EXPECT_EQ(f.BtnCreerValider->isEnabled(), c.Valider);
    EXPECT_EQ(f.CBDevoirVerrouille->isHidden(), c.Creation);
  }
}

TEST_F(FicheDevoir, CreationLieeALaPeriodeChoisieEtSuppression) {
  {
    TFicheDevoir f(true);
    f.FormShow();
    ASSERT_EQ(f.Paires.size(), 1u);
    EXPECT_EQ(f.Paires[0].Service, S);
    EXPECT_EQ(f.Paires[0].Periode, 2u);
    FichierKAL.FixerModifie(false);
    ASSERT_TRUE(f.BtnCreerValiderClick());
    EXPECT_TRUE(FichierKAL.Modifie());
    EXPECT_EQ(TableDevoirs->Date, 45600);
  }
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  Interaction.Reponses = {mrYes};
  f.BtnSupprimerClick();
  EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Voulez-vous supprimer ce devoir ?"));
  EXPECT_FALSE(Existe(TableDevoirs, D));
}

TEST_F(FicheDevoir, PeriodeClotureeRefusee) {
  Cloturer(2);
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  EXPECT_FALSE(f.ChangerPeriodeDevoir(0, 2));
  EXPECT_EQ(Interaction.Messages.back(),
            QString::fromUtf8("Vous ne pouvez pas affecter cette période car elle est cloturée et le devoir est noté."));
  EXPECT_EQ(f.Paires[0].Periode, 1u);
  // Nor created in one.
  TFicheDevoir g(true);
  g.FormShow();
  EXPECT_FALSE(g.BtnCreerValiderClick());
}

// The right to change comes from the assignment's own service: Durand, opening Martin's
// assignment from his own service's row, only views it.
TEST_F(FicheDevoir, LeDroitVientDuServiceDuDevoir) {
  ServiceCourantSelection = Service(Durand, Anglais, ClasseB, 0);
  ProfesseurCourant = Durand;
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  EXPECT_FALSE(f.Modifiable);
  EXPECT_FALSE(f.BtnCreerValider->isEnabled());
}

// A student graded in the class who has left it since still freezes the closed period.
TEST_F(FicheDevoir, FigeSelonLaClasseALaDateDuDevoir) {
  PremierEnregistrement(TableRelationsClasseEleve, 0);
  ASSERT_EQ(TableRelationsClasseEleve->Eleve, Yann);
  TableRelationsClasseEleve->Fin = 45610;
  ModifierEnregistrement(TableRelationsClasseEleve);
  auto r = Zero<TypeRelationClasseEleve>();
  r.Identifiant = 121;
  r.Classe = ClasseB;
  r.Eleve = Yann;
  r.Fin = FinAppartenanceOuverte;
  Inserer(TableRelationsClasseEleve, r);
  AllerAEnregistrement(TableEleves, Yann);
  TableEleves->Annees[1].Classe = ClasseB;
  ModifierEnregistrement(TableEleves);
  Cloturer(1);
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  EXPECT_TRUE(f.DevoirFigeParCloture());
  EXPECT_FALSE(f.BtnSupprimer->isEnabled());
}

void Touche(QWidget* W, int Cle) {
  QKeyEvent e(QEvent::KeyPress, Cle, Qt::NoModifier);
  QApplication::sendEvent(W, &e);
}

// Runs Action once the entry field of the coming local loop exists.
void PendantLaSaisie(std::function<void()> Action) {
  QTimer::singleShot(0, [Action] {
    ASSERT_NE(ChampSaisieNote, nullptr);
    Action();
  });
}

// The (service, period) links of an assignment.
std::map<uint32_t, uint32_t> Liens(uint32_t Devoir) {
  std::map<uint32_t, uint32_t> r;
  PremierEnregistrement(TableRelationsDevoirService, 0);
  while (StatutTable > 0) {
    if (TableRelationsDevoirService->Devoir == Devoir)
      r[TableRelationsDevoirService->Service] = TableRelationsDevoirService->Periode;
    EnregistrementSuivant(TableRelationsDevoirService, 0);
  }
  return r;
}

// A group over 2nde A (trimesters) and 2nde B (semesters): each class part gets the period
// chosen for its own notation type, whichever part the service list had selected.
TEST_F(FicheDevoir, CreationPourUnGroupeLieChaquePartieDeClasse) {
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->TypeNotation = 2;
  ModifierEnregistrement(TableClasses);
  PeriodeChoisieParType[2] = 3;  // second semester: period 5
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  const uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  std::map<uint32_t, uint32_t> classeDePartie;
  PremierEnregistrement(TableServices, 0);
  while (StatutTable > 0) {
    if (TableServices->Groupe == Latin && TableServices->Classe != 0)
      classeDePartie[NumeroEnregistrement(TableServices)] = TableServices->Classe;
    EnregistrementSuivant(TableServices, 0);
  }
  ASSERT_EQ(classeDePartie.size(), 2u);
  ServiceCourantSelection = classeDePartie.begin()->first;
  TFicheDevoir f(true);
  EXPECT_EQ(f.Service, g);
  f.FormShow();
  EXPECT_EQ(f.LabelRessource->text(), QString::fromUtf8("Elèves du groupe :"));
  EXPECT_EQ(f.PanelNomRessource->Caption(), QStringLiteral("Latin"));
  EXPECT_EQ(f.ListeDetailDevoir->RowCount(), 3);
  ASSERT_TRUE(f.BtnCreerValiderClick());
  std::map<uint32_t, uint32_t> attendus;
  for (const auto& [partie, classe] : classeDePartie) attendus[partie] = classe == ClasseA ? 2u : 5u;
  EXPECT_EQ(Liens(f.Devoir), attendus);
}

// Another teacher only looks: no field, no pick list, only "Annuler" closes.
TEST_F(FicheDevoir, VisualisationSansAucuneSaisie) {
  ProfesseurCourant = Durand;
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Visualisation d'un devoir"));
  EXPECT_EQ(f.BtnCreerValider->text(), QStringLiteral("Valider"));
  for (QWidget* w : std::initializer_list<QWidget*>{f.SaisieDateDevoir, f.CBDevoirVerrouille, f.CBDevoirFacultatif,
                                                    f.BtnCreerValider, f.PanelInfosDevoir, f.PanelInfosServices})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(f.BtnAnnulerFermer->isEnabled());
  EXPECT_FALSE(f.ListeDetailDevoir->Colonne(2)->Modifiable);
  f.PanelCoeffDevoirClick();
  f.SaisirPeriodeDevoir(1);
  EXPECT_EQ(ChampSaisieNote, nullptr);
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(f.CoefficientDevoirSaisi, 256u);
}

// Ticking "Devoir verrouillé" shuts everything but the box itself, in red; unticking opens it again.
TEST_F(FicheDevoir, CaseVerrouilleeFermeLaSaisie) {
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  const std::initializer_list<QWidget*> fermes{f.PanelInfosDevoir, f.CBDevoirFacultatif, f.BtnSupprimer,
                                               f.PanelInfosServices};
  for (bool coche : {true, false}) {
    SCOPED_TRACE(coche);
    f.CBDevoirVerrouille->click();
    ASSERT_EQ(f.CBDevoirVerrouille->isChecked(), coche);
    for (QWidget* w : fermes) EXPECT_EQ(w->isEnabled(), !coche) << w->objectName().toStdString();
    EXPECT_FALSE(f.SaisieDateDevoir->isEnabled() && coche);
    EXPECT_TRUE(f.CBDevoirVerrouille->isEnabled());
    EXPECT_TRUE(f.BtnCreerValider->isEnabled());
    EXPECT_EQ(f.CBDevoirVerrouille->palette().color(QPalette::WindowText), coche ? QColor(Qt::red) : QColor(Qt::black));
  }
  f.CBDevoirFacultatif->click();
  EXPECT_EQ(f.CBDevoirFacultatif->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// The coefficient is typed over its panel: Escape belongs to the field, not to the dialog; a
// value out of range is refused with its message; a good one is shown and stored.
TEST_F(FicheDevoir, CoefficientSaisiSurLePanneau) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  f.show();
  f.activateWindow();

  PendantLaSaisie([&f] {
    EXPECT_FALSE(f.EchapFerme);
    Touche(&f, Qt::Key_Escape);
    Touche(ChampSaisieNote, Qt::Key_Escape);
  });
  QTest::mouseClick(f.PanelCoeffDevoir, Qt::LeftButton);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.result(), 0);
  EXPECT_TRUE(f.EchapFerme);
  EXPECT_EQ(f.CoefficientDevoirSaisi, 256u);

  PendantLaSaisie([] {
    ChampSaisieNote->setText(QStringLiteral("99,50"));
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  f.PanelCoeffDevoirClick();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00."));
  EXPECT_EQ(f.CoefficientDevoirSaisi, 256u);
  EXPECT_EQ(f.PanelCoeffDevoir->Caption(), QStringLiteral("1,00"));

  PendantLaSaisie([] {
    ChampSaisieNote->setText(QStringLiteral("3,50"));
    Touche(ChampSaisieNote, Qt::Key_Return);
  });
  QTest::mouseClick(f.PanelCoeffDevoir, Qt::LeftButton);
  EXPECT_EQ(f.CoefficientDevoirSaisi, 3u * 256u + 50u);
  EXPECT_EQ(f.PanelCoeffDevoir->Caption(), QStringLiteral("3,50"));
  EXPECT_EQ(QApplication::focusWidget(), f.BtnCreerValider);
  ASSERT_TRUE(f.BtnCreerValiderClick());
  AllerAEnregistrement(TableDevoirs, D);
  EXPECT_EQ(TableDevoirs->Coefficient, 3u * 256u + 50u);
  f.hide();
}

// A key as an AZERTY keyboard sends it: Shift for the digits.
void ToucheAzerty(QWidget* W, QChar c) {
  const bool chiffre = c.isDigit();
  const int cle = chiffre ? Qt::Key_0 + c.digitValue() : c == u',' ? Qt::Key_Comma : Qt::Key_unknown;
  QKeyEvent e(QEvent::KeyPress, cle, chiffre ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
  QApplication::sendEvent(W, &e);
}

// "Créer un devoir" shown until it ends; whatever goes wrong, it does not stay up (false then).
bool AfficherCreationDevoirSousGarde() {
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [] {
    AnnulerEditionEnCoursSaisie();
    if (FicheDevoirAffichee != nullptr) FicheDevoirAffichee->reject();
  });
  garde.start(5000);
  AfficherCreationDevoir();
  return garde.isActive();
}

// The dialog made the active window, as a window system does with a new dialog: the field has the
// keyboard focus, and a click elsewhere takes it.
void Activer(QWidget* Fenetre) {
  Fenetre->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Fenetre));
}

// "Créer un devoir" as a teacher does it: a click on the coefficient (and a double-click that
// selects it, or not), the new value typed and "Créer" clicked at once, without Tab or Enter. The
// value typed is the assignment's; a value out of range is refused with its message at the click
// and the dialog stays open on the coefficient it had.
TEST_F(FicheDevoir, LeCoefficientTapeEstGardeQuandOnCliqueSurCreer) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  struct Cas {
    const char* Tape;
    bool Cree;
    uint16_t Coefficient;
    bool DoubleClic = true;
  } cas[] = {{"2", true, 2 * 256}, {"3,5", true, 3 * 256 + 50}, {"99,5", false, 256}, {"3", true, 3 * 256, false}};
  for (const Cas& c : cas) {
    Interaction.Messages.clear();
    const uint32_t devoirs = NombreDevoirs();
    bool ouvert = false;
    QString affiche;
    QTimer::singleShot(0, [&] {
      TFicheDevoir* f = FicheDevoirAffichee;
      ASSERT_NE(f, nullptr);
      Activer(f);
      PendantLaSaisie([&, f] {
        ouvert = true;
        QWidget* champ = ChampSaisieNote;
        EXPECT_EQ(QApplication::focusWidget(), champ);
        const QPoint milieu = champ->rect().center();
        if (c.DoubleClic) {
          QTest::mouseClick(champ, Qt::LeftButton, Qt::NoModifier, milieu);
          QTest::mouseDClick(champ, Qt::LeftButton, Qt::NoModifier, milieu);
        }
        for (QChar ch : QString::fromUtf8(c.Tape)) ToucheAzerty(champ, ch);
        QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
      });
      QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
      if (!c.Cree) {
        // Refused: the dialog is still up, on its former coefficient.
        QTimer::singleShot(0, [&, f] {
          EXPECT_TRUE(f->isVisible());
          affiche = f->PanelCoeffDevoir->Caption();
          f->BtnAnnulerFermer->click();
        });
      }
    });
    EXPECT_TRUE(AfficherCreationDevoirSousGarde()) << c.Tape;
    EXPECT_TRUE(ouvert) << c.Tape;
    if (c.Cree) {
      ASSERT_EQ(NombreDevoirs(), devoirs + 1) << c.Tape;
      AllerAEnregistrement(TableDevoirs, FicheDevoirAffichee->Devoir);
      EXPECT_EQ(TableDevoirs->Coefficient, c.Coefficient) << c.Tape;
      EXPECT_TRUE(Interaction.Messages.empty()) << c.Tape;
    } else {
      EXPECT_EQ(NombreDevoirs(), devoirs) << c.Tape;
      EXPECT_EQ(affiche, QStringLiteral("1,00")) << c.Tape;
      ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Tape;
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("La valeur doit être comprise entre  0,00 et 99,00."));
    }
    LibererFichesDifferees();
  }
}

// Tab from the date reaches the coefficient and opens its entry; the value typed there, left by
// Tab, is on the panel and is the assignment's once "Créer" is clicked.
TEST_F(FicheDevoir, LaTabulationAtteintLeCoefficient) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const uint32_t devoirs = NombreDevoirs();
  int tabulations = 0;
  bool ouvert = false;
  QString affiche;
  QTimer saisie;
  QObject::connect(&saisie, &QTimer::timeout, [&] {
    if (ChampSaisieNote == nullptr || !ChampSaisieNote->isVisible() || ouvert) return;
    ouvert = true;
    TFicheDevoir* f = FicheDevoirAffichee;
    EXPECT_EQ(QApplication::focusWidget(), ChampSaisieNote.data());
    ToucheAzerty(ChampSaisieNote, u'3');
    QTest::keyClick(ChampSaisieNote, Qt::Key_Tab);
    QTimer::singleShot(0, [&, f] {
      affiche = f->PanelCoeffDevoir->Caption();
      QTest::mouseClick(f->BtnCreerValider, Qt::LeftButton);
    });
  });
  saisie.start(5);
  QTimer::singleShot(0, [&] {
    TFicheDevoir* f = FicheDevoirAffichee;
    ASSERT_NE(f, nullptr);
    Activer(f);
    ASSERT_EQ(QApplication::focusWidget(), f->SaisieDateDevoir);
    // Day, month, year, then the coefficient.
    while (!ouvert && tabulations < 8 && f->isVisible()) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ++tabulations;
      QTest::qWait(20);
    }
  });
  EXPECT_TRUE(AfficherCreationDevoirSousGarde());
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(tabulations, 3);
  EXPECT_EQ(affiche, QStringLiteral("3,00"));
  ASSERT_EQ(NombreDevoirs(), devoirs + 1);
  AllerAEnregistrement(TableDevoirs, FicheDevoirAffichee->Devoir);
  EXPECT_EQ(TableDevoirs->Coefficient, 3 * 256);
  EXPECT_TRUE(Interaction.Messages.empty());
  LibererFichesDifferees();
}

// "Créer un devoir" with 3 typed over the coefficient: only a real click on "Créer" (press and
// release on it), or Space on it once it holds the focus, validates the 3 and creates the
// assignment with it. A right-click, or a press slid off "Créer" before its release, creates
// nothing, whether an entry runs or not.
TEST_F(FicheDevoir, SeulUnVraiClicSurCreerCreeLeDevoir) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const auto clicDroit = [](QPushButton* b) { QTest::mouseClick(b, Qt::RightButton); };
  const auto glisse = [](QPushButton* b) {
    const QPoint dehors(b->width() / 2, -15);
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseMove(b, dehors);
    QTest::mouseRelease(b, Qt::LeftButton, {}, dehors);
  };
  const auto espace = [](QPushButton* b) { QTest::keyClick(b, Qt::Key_Space); };
  const auto clic = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
  const auto rien = [](QPushButton*) {};
  struct Cas {
    const char* Nom;
    bool Saisie;
    std::function<void(QPushButton*)> Geste, Suite;
    bool Cree;
  } cas[] = {
      {"clic droit sur Créer, puis Espace", true, clicDroit, espace, true},
      {"appui glissé hors de Créer, puis un vrai clic", true, glisse, clic, true},
      {"clic droit sur Créer seul", true, clicDroit, rien, false},
      {"sans saisie, appui glissé hors de Créer", false, glisse, rien, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Interaction.Messages.clear();
    const uint32_t devoirs = NombreDevoirs();
    uint32_t pendant = 0;
    bool ouvertPendant = false, ouvertApres = false;
    QTimer::singleShot(0, [&] {
      TFicheDevoir* f = FicheDevoirAffichee;
      ASSERT_NE(f, nullptr);
      Activer(f);
      const auto geste = [&, f] {
        c.Geste(f->BtnCreerValider);
        QTest::qWait(20);
        pendant = NombreDevoirs();
        ouvertPendant = f->isVisible();
        c.Suite(f->BtnCreerValider);
        if (!c.Cree)
          QTimer::singleShot(50, [&, f] {
            ouvertApres = f->isVisible();
            // An entry still running ends first; then "Annuler" closes.
            AnnulerEditionEnCoursSaisie();
            QTimer::singleShot(20, [f] { QTest::mouseClick(f->BtnAnnulerFermer, Qt::LeftButton); });
          });
      };
      if (!c.Saisie) {
        geste();
        return;
      }
      PendantLaSaisie([&, f, geste] {
        EXPECT_EQ(QApplication::focusWidget(), ChampSaisieNote.data());
        ToucheAzerty(ChampSaisieNote, u'3');
        geste();
      });
      QTest::mouseClick(f->PanelCoeffDevoir, Qt::LeftButton);
    });
    EXPECT_TRUE(AfficherCreationDevoirSousGarde());
    EXPECT_EQ(pendant, devoirs);
    EXPECT_TRUE(ouvertPendant);
    if (c.Cree) {
      ASSERT_EQ(NombreDevoirs(), devoirs + 1);
      AllerAEnregistrement(TableDevoirs, FicheDevoirAffichee->Devoir);
      EXPECT_EQ(TableDevoirs->Coefficient, 3 * 256);
    } else {
      EXPECT_TRUE(ouvertApres);
      EXPECT_EQ(NombreDevoirs(), devoirs);
    }
    EXPECT_TRUE(Interaction.Messages.empty());
    LibererFichesDifferees();
  }
}

// The period cell: a frozen row refuses at once; a frozen choice is refused after the pick
// list; any other choice becomes the row's period.
TEST_F(FicheDevoir, PeriodeChangeeParLaListe) {
  InitialiserReglagesSelection();
  FicheSelection = new TFicheSelection;
  struct Cas {
    const char* Nom;
    uint32_t Cloturee;  // 0: none
    int32_t Choix;      // row of the pick list, 0: the pick list must not open
    const char* Alerte;
    uint32_t Periode;
  } cas[] = {
      {"période du devoir figée", 1, 0, "Vous ne pouvez pas modifier cette période car elle est cloturée et le devoir est noté.", 1},
      {"période choisie cloturée", 3, 3, "Vous ne pouvez pas affecter cette période car elle est cloturée et le devoir est noté.", 1},
      {"période libre", 0, 2, nullptr, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    for (uint32_t p : {1u, 2u, 3u}) {
      AllerAEnregistrement(TablePeriodes, p);
      TablePeriodes->Cloturee = p == c.Cloturee ? 1 : 0;
      ModifierEnregistrement(TablePeriodes);
    }
    Interaction.Messages.clear();
    AllerAEnregistrement(TableDevoirs, D);
    TFicheDevoir f(false);
    f.FormShow();
    bool ouverte = false;
    QTimer::singleShot(0, [&ouverte, &c] {
      if (!FicheSelection->isVisible()) return;
      ouverte = true;
      FicheSelection->ListeSelection->SelectionnerLigne(static_cast<uint32_t>(c.Choix));
      FicheSelection->ListeSelectionSurSelection();
      FicheSelection->BoutonValiderClick();
    });
    f.ListeDetailDevoir->ModifierLigne(TListCoord{1, 1});
    QApplication::processEvents();
    EXPECT_EQ(ouverte, c.Choix != 0);
    if (c.Alerte != nullptr) {
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8(c.Alerte));
    } else {
      EXPECT_TRUE(Interaction.Messages.empty());
    }
    EXPECT_EQ(f.Paires[0].Periode, c.Periode);
  }
  delete FicheSelection;
  FicheSelection = nullptr;
}

// A stored date outside the school year shows as its first day; the time of day is dropped.
TEST_F(FicheDevoir, DateHorsAnneeAfficheeAuDebut) {
  const struct {
    TypeDate Stockee, Affichee;
  } cas[] = {{45600.75, 45600}, {45536, 45537}, {45537 + 366, 45537}, {45537 + 365, 45537 + 365}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Stockee);
    AllerAEnregistrement(TableDevoirs, D);
    TableDevoirs->Date = c.Stockee;
    ModifierEnregistrement(TableDevoirs);
    TFicheDevoir f(false);
    f.FormShow();
    EXPECT_EQ(f.SaisieDateDevoir->date(), JoursVersDate(c.Affichee));
    ASSERT_TRUE(f.BtnCreerValiderClick());
    AllerAEnregistrement(TableDevoirs, D);
    EXPECT_EQ(TableDevoirs->Date, c.Affichee);
  }
}

// The subject line of a main service and of a sub-service; the teacher line for the head only.
TEST_F(FicheDevoir, LibellesServiceEtSousService) {
  AllerAEnregistrement(TableProfesseurs, Martin);
  TableProfesseurs->Prenom = "Paul";
  ModifierEnregistrement(TableProfesseurs);
  // A service without assignments, so that its sub-service is created at once.
  const uint32_t b = Service(Martin, Anglais, ClasseB, 0);
  ASSERT_TRUE(AjouterSousService(b, Oral, 256, false, false));
  const uint32_t sous = NumeroEnregistrement(TableServices);
  const struct {
    const char* Nom;
    uint32_t Service, Professeur;
    const char* Label;
    const char* Matiere;
    const char* Classe;
    bool LigneProfesseur;
  } cas[] = {
      {"service", S, 0, "Matière :", "Anglais", "2nde A", true},
      {"sous-service", sous, 0, "Sous-matière :", "Oral  ", "2nde B", true},
      {"sous-service vu par son professeur", sous, Martin, "Sous-matière :", "Oral  ", "2nde B", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    ServiceCourantSelection = c.Service;
    ProfesseurCourant = c.Professeur;
    TFicheDevoir f(true);
    f.FormShow();
    EXPECT_EQ(f.LabelMatiereDevoir->text(), QString::fromUtf8(c.Label));
    EXPECT_EQ(f.PanelMatiereDevoir->Caption(), QString::fromUtf8(c.Matiere));
    EXPECT_EQ(f.PanelMatiereService->Caption(), QStringLiteral("Anglais"));
    EXPECT_EQ(f.PanelCouleurMatiereService->Color(), 0x00FF00u);
    EXPECT_EQ(f.PanelCouleurMatiereDevoir->Color(), 0x00FF00u);
    EXPECT_EQ(f.LabelRessource->text(), QString::fromUtf8("Elèves de la classe :"));
    EXPECT_EQ(f.PanelNomRessource->Caption(), QString::fromUtf8(c.Classe));
    EXPECT_EQ(!f.PanelNomProfesseur->isHidden(), c.LigneProfesseur);
    if (c.LigneProfesseur) {
      EXPECT_EQ(f.PanelNomProfesseur->Caption(), QStringLiteral("Martin Paul"));
    }
    EXPECT_EQ(f.size(), QSize(287, 402 - 62));
    EXPECT_TRUE(f.EditCommentaire->isHidden());
  }
}

// The dialog is shown modally, left for the deferred release, and taken back by the next showing.
TEST_F(FicheDevoir, LibereeApresLAffichage) {
  QTimer::singleShot(0, [] {
    ASSERT_NE(FicheDevoirAffichee, nullptr);
    EXPECT_TRUE(FicheDevoirAffichee->isVisible());
    FicheDevoirAffichee->BtnCreerValider->click();
  });
  AfficherCreationDevoir();
  ASSERT_NE(FicheDevoirAffichee, nullptr);
  EXPECT_EQ(NombreFichesALiberer(), 1);
  EXPECT_EQ(Liens(FicheDevoirAffichee->Devoir).size(), 1u);
  AllerAEnregistrement(TableDevoirs, D);
  QTimer::singleShot(0, [] {
    ASSERT_NE(FicheDevoirAffichee, nullptr);
    EXPECT_EQ(FicheDevoirAffichee->windowTitle(), QStringLiteral("Modification d'un devoir"));
    FicheDevoirAffichee->BtnAnnulerFermer->click();
  });
  AfficherDevoir();
  EXPECT_EQ(NombreFichesALiberer(), 1);
  LibererFichesDifferees();
  EXPECT_EQ(FicheDevoirAffichee, nullptr);
}

// A row whose period is closed is written in silver: no dark pixel is left in its cells.
TEST_F(FicheDevoir, LignePeriodeClotureeEnArgent) {
  for (bool cloturee : {false, true}) {
    SCOPED_TRACE(cloturee);
    AllerAEnregistrement(TablePeriodes, 1);
    TablePeriodes->Cloturee = cloturee ? 1 : 0;
    ModifierEnregistrement(TablePeriodes);
    AllerAEnregistrement(TableDevoirs, D);
    TFicheDevoir f(false);
    f.FormShow();
    f.show();
    QApplication::processEvents();
    const QImage image = f.ListeDetailDevoir->viewport()->grab().toImage();
    for (int32_t colonne : {0, 1}) {
      const QRect cellule = f.ListeDetailDevoir->CellRect(colonne, 1).intersected(image.rect());
      bool fonce = false;
      for (int y = cellule.top(); y <= cellule.bottom(); ++y)
        for (int x = cellule.left(); x <= cellule.right(); ++x) {
          const QColor c = image.pixelColor(x, y);
          if (c.red() < 100 && c.green() < 100 && c.blue() < 100) fonce = true;
        }
      EXPECT_EQ(fonce, !cloturee) << colonne;
    }
    f.hide();
  }
}

// A double click on the period cell opens the pick list over it.
TEST_F(FicheDevoir, DoubleClicSurLaPeriode) {
  InitialiserReglagesSelection();
  FicheSelection = new TFicheSelection;
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  f.show();
  f.activateWindow();
  QApplication::processEvents();
  QRect ancre;
  QTimer::singleShot(0, [&ancre] {
    if (!FicheSelection->isVisible()) return;
    ancre = FicheSelection->frameGeometry();
    FicheSelection->ListeSelection->SelectionnerLigne(3);
    FicheSelection->ListeSelectionSurSelection();
    FicheSelection->BoutonValiderClick();
  });
  QWidget* vue = f.ListeDetailDevoir->viewport();
  const QPoint point = f.ListeDetailDevoir->CellRect(1, 1).center();
  QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseDClick(vue, Qt::LeftButton, Qt::NoModifier, point);
  // The popup stands beside the cell, 12 pixels above its top.
  ASSERT_FALSE(ancre.isNull());
  EXPECT_EQ(ancre.top(), vue->mapToGlobal(f.ListeDetailDevoir->CellRect(1, 1).topLeft()).y() - 12);
  EXPECT_EQ(f.Paires[0].Periode, 3u);
  EXPECT_EQ(FicheSelection->windowTitle(), QString::fromUtf8("Sélectionner"));
  f.hide();
  delete FicheSelection;
  FicheSelection = nullptr;
}

}  // namespace
