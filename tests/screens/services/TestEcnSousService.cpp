/*
 * Tests the creation of sub-services for a selection of services: the list of sub-subject names
 * offered, the questions asked when assignments already exist, the refusals, and the form itself.
 * A test fills Selection, calls RemplirSousMatieresSelection when it needs the names, then creates
 * or renames through the same Selection. Questions are answered from the queue in
 * Interaction.Reponses and texts shown are collected in Interaction.Messages, so both are set or
 * cleared before the call under test. Only the last test runs the form for real, with timers
 * acting as the user.
 */
#include "EcnSousService.h"

#include "EcoleListeServices.h"

#include "EcnInactivite.h"
#include "KalDevoir.h"
#include "KalPeriode.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "Saisies.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class SousServices : public EcoleListeServices {
 protected:
  // Must be initialised before use and released at the end; SetUp and TearDown do both for each
  // test.
  TypeTableauIndices Selection;

  void SetUp() override {
    EcoleListeServices::SetUp();
    InitialiserEnsemble(Selection);
  }
  void TearDown() override {
    LibererEnsemble(Selection);
    DetruireSousMatieresSelection();
    LibererFichesDifferees();
    EcoleListeServices::TearDown();
  }

  // Replaces the previous selection rather than adding to it, so a loop can call it again for each
  // case.
  void Choisir(std::initializer_list<uint32_t> Services) {
    ViderEnsemble(Selection);
    for (uint32_t s : Services) AjouterElementEnFin(s, Selection);
  }

  // The entries: name, "*" when not common.
  static std::vector<std::string> Entrees() {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= NombreSousMatieresSelection(); ++i)
      if (AllerSousMatiereSelection(i))
        v.push_back(SousMatieresSelection->Nom.EnQString().toStdString() + (SousMatieresSelection->Commune ? "" : "*"));
    return v;
  }

  // The own assignments of a service and, by sub-subject label, of its sub-services.
  static std::map<std::string, uint32_t> Devoirs(uint32_t Service) {
    // The key "=" holds the service's own count. Labels are the other keys, so two sub-services
    // with the same label would share one entry and keep the last count.
    std::map<std::string, uint32_t> m;
    AllerAEnregistrement(TableServices, Service);
    m["="] = NombreDevoirsDuService(false, false, nullptr);
    for (uint32_t s : Enfants(Service, 0)) {
      AllerAEnregistrement(TableServices, s);
      QString nom;
      NomMatiereService(nom);
      // Moves to the sub-service again, so the count does not depend on the record
      // NomMatiereService leaves current.
      AllerAEnregistrement(TableServices, s);
      m[nom.toStdString()] = NombreDevoirsDuService(false, false, nullptr);
    }
    return m;
  }
};

TEST_F(SousServices, UnNomAbsentDUneMatiereEstGriseEtLaCreationLAjouteSousElle) {
  // The two services have different subjects and no name is under both, so the three entries carry
  // a star. Creating Oral for both puts it under maths too, and only its star goes.
  const uint32_t anglaisC = Service(Martin, Anglais, ClasseC, 0), mathsC = Service(Martin, Maths, ClasseC, 0);
  Choisir({anglaisC, mathsC});
  RemplirSousMatieresSelection(Selection);
  EXPECT_EQ(Entrees(), (std::vector<std::string>{"Ecrit*", "Geometrie*", "Oral*"}));
  ASSERT_TRUE(CreerSousServicesSelection({QStringLiteral("Oral")}, Selection));
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(Devoirs(anglaisC), (std::map<std::string, uint32_t>{{"=", 0}, {"Oral", 0}}));
  EXPECT_EQ(Devoirs(mathsC), (std::map<std::string, uint32_t>{{"=", 0}, {"Oral", 0}}));
  RemplirSousMatieresSelection(Selection);
  EXPECT_EQ(Entrees(), (std::vector<std::string>{"Ecrit*", "Geometrie*", "Oral"}));
}

TEST_F(SousServices, LesDevoirsExistantsSuiventLesReponsesAuxDeuxQuestions) {
  struct Cas {
    const char* Nom;
    std::deque<int32_t> Reponses;
    bool Cree;
    std::map<std::string, uint32_t> Devoirs;
    std::vector<std::string> Messages;
  };
  const std::string attention =
      "Attention : des devoirs ont déjà été crées pour certains services de la sélection. \r\n"
      "Voulez-vous les affecter à leur sous-service ? ";
  const std::string autre = "Voulez-vous créer un autre sous-service pour affecter les devoirs ? ";
  // Each answer serves one question in turn. With yes, the two assignments go to Geometrie, the
  // first name passed, and the second question is not asked. With no then yes, a further
  // sub-service named after the subject takes them. With two refusals nothing is created, the
  // service keeps its 2 assignments and a third message explains it.
  const Cas cas[] = {
      {"oui : dans le premier sous-service", {mrYes}, true, {{"=", 0}, {"Geometrie", 2}, {"Oral", 0}}, {attention}},
      {"non puis oui : dans un sous-service au nom de la matière",
       {mrNo, mrYes},
       true,
       {{"=", 0}, {"Geometrie", 0}, {"Oral", 0}, {"Maths", 2}},
       {attention, autre}},
      {"non puis non : rien n'est créé, et le message dit pourquoi",
       {mrNo, mrNo},
       false,
       {{"=", 2}},
       {attention, autre,
        "Les devoirs déjà créés doivent être affectés à un sous-service : ni le nouveau, ni un autre n'a été "
        "choisi.\r\nCréation impossible !!"}},
  };
  for (const Cas& c : cas) {
    // The same teacher, subject and class are used in each round, which works because the service
    // is deleted at the end of the loop.
    const uint32_t s = Service(Martin, Maths, ClasseC, 0);
    ASSERT_NE(s, 0u) << c.Nom;
    Devoir(s, 1, {Loic});
    Devoir(s, 1, {Loic});
    Choisir({s});
    Interaction.Messages.clear();
    Interaction.Reponses = c.Reponses;
    EXPECT_EQ(CreerSousServicesSelection({QStringLiteral("Geometrie"), QStringLiteral("Oral")}, Selection), c.Cree)
        << c.Nom;
    EXPECT_EQ(Devoirs(s), c.Devoirs) << c.Nom;
    std::vector<std::string> messages;
    for (const QString& m : Interaction.Messages) messages.push_back(m.toStdString());
    EXPECT_EQ(messages, c.Messages) << c.Nom;
    // The next case starts from a service without sub-service.
    AllerAEnregistrement(TableServices, s);
    // Deletes the current record, hence the move to the service just before.
    SupprimerService();
  }
}

// Once their period is closed, graded assignments stay where they are: no sub-service takes them.
TEST_F(SousServices, LesDevoirsDUnePeriodeClotureeNeChangentPasDeService) {
  const uint32_t s = Service(Martin, Maths, ClasseC, 0);
  Devoir(s, 1, {Loic});
  Devoir(s, 1, {Loic});
  AllerAEnregistrement(TablePeriodes, 1);
  // Checked before the change, so that the period is closed only if it was really found. The
  // assignments were added while it was still open.
  ASSERT_EQ(StatutTable, StatutTrouve);
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  Choisir({s});
  Interaction.Messages.clear();
  // A yes is ready in the queue, so the failure cannot come from a refused question. The single
  // message expected is the explanation, not the question.
  Interaction.Reponses = {mrYes};
  EXPECT_FALSE(CreerSousServicesSelection({QStringLiteral("Geometrie")}, Selection));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Un service de la sélection contient au moins un devoir noté dans "
                                                       "une période cloturée : ses devoirs ne peuvent plus être "
                                                       "affectés à un sous-service.\r\nCréation impossible !!"));
  EXPECT_EQ(Devoirs(s), (std::map<std::string, uint32_t>{{"=", 2}}));
}

TEST_F(SousServices, LeMemeSousServiceDeuxFoisNEstPasDouble) {
  // AnglaisA already has Oral as a sub-service. Asking for it again succeeds both times yet leaves
  // the number of children as it was.
  Choisir({AnglaisA});
  const std::size_t avant = Enfants(AnglaisA, 0).size();
  ASSERT_TRUE(CreerSousServicesSelection({QStringLiteral("Oral")}, Selection));
  ASSERT_TRUE(CreerSousServicesSelection({QStringLiteral("Oral")}, Selection));
  EXPECT_EQ(Enfants(AnglaisA, 0).size(), avant);
  TypeTableauIndices positions;
  InitialiserEnsemble(positions);
  // Collects the sub-services already present for the selection; for a single service their number
  // must equal that of its children.
  SousServicesExistants(Selection, positions);
  EXPECT_EQ(positions.Nombre, avant);
  LibererEnsemble(positions);
}

TEST_F(SousServices, UnNomDejaListeEstRefuseALaCreationCommeAuRenommage) {
  struct Cas {
    const char* Nom;
    bool Creation;
    const char* Ancien;
    const char* Nouveau;
    bool Fait;
    std::vector<std::string> Apres;
  };
  // The cases run in order on the same data. The first two are refused and leave Ecrit and Oral;
  // the third turns Ecrit into Ecrits, which the fourth still expects beside Projet. "oral"
  // clashes with "Oral", so case does not count in the comparison.
  const Cas cas[] = {
      {"renommer sur un nom de la liste, casse comprise", false, "Ecrit", "oral", false, {"Ecrit", "Oral"}},
      {"créer un nom présent sous chaque matière", true, "", "Oral", false, {"Ecrit", "Oral"}},
      {"renommer sur un nom libre", false, "Ecrit", "Ecrits", true, {"Ecrits", "Oral"}},
      {"créer un nom nouveau", true, "", "Projet", true, {"Ecrits", "Oral", "Projet"}},
  };
  Choisir({AnglaisA});
  for (const Cas& c : cas) {
    RemplirSousMatieresSelection(Selection);
    Interaction.Messages.clear();
    EXPECT_EQ(EnregistrerSousMatiereSelection(c.Creation, QString::fromUtf8(c.Ancien), QString::fromUtf8(c.Nouveau), Selection),
              c.Fait)
        << c.Nom;
    // A refusal gives exactly one message, a success none.
    EXPECT_EQ(Interaction.Messages.size(), c.Fait ? 0u : 1u) << c.Nom;
    if (!c.Fait && !Interaction.Messages.empty()) {
      EXPECT_EQ(Interaction.Messages[0].toStdString(), "Ce nom est déjà dans la liste") << c.Nom;
    }
    RemplirSousMatieresSelection(Selection);
    EXPECT_EQ(Entrees(), c.Apres) << c.Nom;
  }
}

TEST_F(SousServices, UnCoefficientVerrouilleEstRefuse) {
  // The change to 512 passes while the period is open. Once it is closed and Yann has an
  // assignment in it, 768 is refused and the stored value must still be 512.
  ASSERT_TRUE(ChangerCoefficientSousService(SousOral, 512));
  EXPECT_EQ(Lire(SousOral).Coefficient, 512);
  AllerAEnregistrement(TablePeriodes, 1);
  ASSERT_EQ(StatutTable, StatutTrouve);
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  Devoir(SousOral, 1, {Yann});
  EXPECT_FALSE(ChangerCoefficientSousService(SousOral, 768));
  EXPECT_EQ(Lire(SousOral).Coefficient, 512);
}

TEST_F(SousServices, LeBoutonSuitLaSelectionDesNomsEtDesServices) {
  const uint32_t anglaisC = Service(Martin, Anglais, ClasseC, 0);
  Choisir({anglaisC});
  TFicheSousService f(Selection);
  f.FormShow();
  EXPECT_FALSE(f.BtnCreer->isEnabled());
  EXPECT_EQ(f.PanelMatierePrincipale->Caption().toStdString(), "ANG Anglais");
  // Selecting from code is followed by an explicit update of the button. Row 2 is Oral; row 1 then
  // adds to the selection instead of replacing it, so two names are selected and the label turns
  // plural.
  f.ListeSousMatiere->SelectionnerLigne(2);
  f.MettreAJourBoutonCreerSousService();
  EXPECT_TRUE(f.BtnCreer->isEnabled());
  EXPECT_EQ(f.BtnCreer->text().toStdString(), "Créer le sous-service");
  EXPECT_EQ(f.NomsSelectionnes(), QStringList{QStringLiteral("Oral")});
  f.ListeSousMatiere->SelectionnerLigne(1);
  f.MettreAJourBoutonCreerSousService();
  EXPECT_EQ(f.BtnCreer->text().toStdString(), "Créer les sous-services");
  f.BtnCreerClick();
  EXPECT_EQ(f.SousServices().Nombre, 2u);
  EXPECT_EQ(Enfants(anglaisC, 0).size(), 2u);
  // A new name is created under the subject and selected again.
  ASSERT_TRUE(f.EnregistrerNom(true, QString(), QStringLiteral("Projet")));
  EXPECT_EQ(f.NomsSelectionnes(), QStringList{QStringLiteral("Projet")});
  EXPECT_EQ(f.BtnCreer->text().toStdString(), "Créer le sous-service");
}

// A new sub-subject typed in the "Nouveau" row, then "Créer le sous-service" clicked at once,
// without Return: the click validates the name, then creates the sub-service under it.
TEST_F(SousServices, UnClicSurCreerPendantLaSaisieDuNomCreeLeSousService) {
  const uint32_t anglaisC = Service(Martin, Anglais, ClasseC, 0);
  Choisir({anglaisC});
  Interaction.Messages.clear();
  bool saisie = false;
  // Becomes null by itself when the form is destroyed, so the timers can test it before touching
  // the form.
  QPointer<TFicheSousService> fiche;
  // AfficherCreationSousServices does not return until the form closes, so the user's actions have
  // to come from timers started beforehand. This one polls until the form is visible.
  QTimer ouverture;
  QObject::connect(&ouverture, &QTimer::timeout, [&] {
    if (fiche != nullptr || FicheSousService == nullptr || !FicheSousService->isVisible()) return;
    // Set before the wait below, which runs the event loop: another tick of this timer during the
    // wait then returns at once instead of opening the field twice.
    fiche = FicheSousService;
    fiche->activateWindow();
    if (!QTest::qWaitForWindowActive(fiche)) return;
    // A press on the creation row opens its field.
    TVekStringList* l = fiche->ListeSousMatiere->Liste();
    // The creation row is the last of the fixed rows; the point lies a few pixels inside its cell.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, l->CellRect(0, l->FixedRows() - 1).top() + 5));
  });
  QTimer frappe;
  QObject::connect(&frappe, &QTimer::timeout, [&] {
    if (saisie || fiche == nullptr || ChampSimpleEnCours == nullptr || !ChampSimpleEnCours->isVisible()) return;
    // Set before the keys and the click, since these may process events and let the timer fire
    // again; the name is typed only once.
    saisie = true;
    EXPECT_EQ(QApplication::focusWidget(), ChampSimpleEnCours.data());
    QTest::keyClicks(ChampSimpleEnCours, QStringLiteral("Projet"));
    QTest::mouseClick(fiche->BtnCreer, Qt::LeftButton);
    // Closing is put off by 50 ms so that it comes after the click on BtnCreer has been handled.
    QTimer::singleShot(50, [&] {
      if (fiche != nullptr) QTest::mouseClick(fiche->BtnFermer, Qt::LeftButton);
    });
  });
  // Ends the test after 5 seconds if the scenario gets stuck: the open entry is cancelled first,
  // then the form is rejected, so AfficherCreationSousServices can return.
  QTimer garde;
  garde.setSingleShot(true);
  QObject::connect(&garde, &QTimer::timeout, [&] {
    AnnulerSaisieEnCours();
    if (fiche != nullptr) fiche->reject();
  });
  ouverture.start(5);
  frappe.start(5);
  garde.start(5000);
  AfficherCreationSousServices(Selection);
  // A single-shot timer stops being active once it fires, so this shows that the form was closed
  // by the scenario and not by the guard.
  EXPECT_TRUE(garde.isActive());
  EXPECT_TRUE(saisie);
  EXPECT_EQ(Devoirs(anglaisC), (std::map<std::string, uint32_t>{{"=", 0}, {"Projet", 0}}));
  EXPECT_TRUE(Interaction.Messages.empty());
}

}  // namespace
