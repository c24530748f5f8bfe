/*
 * These tests drive the assignment dialog TFicheDevoir through its members, with no user input.
 * Each one positions TableDevoirs on D before building an editing form, because the constructor
 * receives only the creation flag and the form works on the current record. FormShow then fills
 * the widgets and the service and period pairs, after which the tests read them or call the button
 * handlers directly. The fixture adds a fixed clock, a chosen trimester and the assignment D to
 * the base set up by Devoirs, and questions are answered from Interaction.Reponses.
 */
#include "../model/EcoleDevoirs.h"

#include "EcnDevoir.h"
#include "EcnLstService.h"

#include "KalJourFerie.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"

#include <algorithm>
#include <iterator>

namespace {

// Martin's English service of class A with one assignment of trimester 1 graded for Yann.
class FicheDevoir : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    // Day 45600 at noon: the creation test expects a new assignment dated 45600, without the half
    // day.
    FixerHorloge([] { return 45600.5; });
    DebutAnneeScolaire = 45537;
    PeriodeChoisieParType[1] = 3;  // trimester 2
    D = NouveauDevoir(1, 2560);
    ServiceCourantSelection = S;
  }
  // These are globals that outlive the fixture, so they are put back before the base itself is
  // taken down.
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
  // The two restricted rows differ: a locked assignment keeps the lock box enabled so that it can
  // be unlocked, while a closed period disables the lock box but leaves the periods panel enabled.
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
    // The lock and the closure are written to the tables, so each row rebuilds the base; the calls
    // stay paired with the SetUp and TearDown that the framework runs around the test.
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
    // isHidden reads the button's own flag, so the result doesn't depend on the window being on
    // screen, as isVisible would.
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
    // Cleared first, so that the flag found afterwards can only come from the creation.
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
  // The chosen trimester 2 is now closed, so the pair offered for a new assignment is refused at
  // validation.
  g.FormShow();
  EXPECT_FALSE(g.BtnCreerValiderClick());
}

// The right to change comes from the assignment's own service: Durand, opening Martin's
// assignment from his own service's row, only views it.
TEST_F(FicheDevoir, LeDroitVientDuServiceDuDevoir) {
  // The selected service is Durand's own; a form judging by it instead of by the service of D
  // would let him edit.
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
  // The student's record now names class B, so only the ended membership still ties Yann to the
  // class where he was graded.
  TableEleves->Annees[1].Classe = ClasseB;
  ModifierEnregistrement(TableEleves);
  Cloturer(1);
  AllerAEnregistrement(TableDevoirs, D);
  TFicheDevoir f(false);
  f.FormShow();
  EXPECT_TRUE(f.DevoirFigeParCloture());
  EXPECT_FALSE(f.BtnSupprimer->isEnabled());
}

}  // namespace
