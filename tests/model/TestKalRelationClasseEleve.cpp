#include "EcoleServices.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

constexpr TypeDate Rentree = 45537.0;  // 2 September 2024

class Appartenances : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    FixerMaintenantAppartenances(Rentree + 0.5);
    Creer();
    // Class B leads to its own MEF.
    auto mef = Zero<TypeMEF>();
    mef.Identifiant = 130;
    mef.LibelleLong = "SECONDE GENERALE";
    MefB = Inserer(TableMEF, mef);
    auto lien = Zero<TypeRelationClasseMEF>();
    lien.Identifiant = 140;
    lien.Classe = ClasseB;
    lien.MEF = MefB;
    Inserer(TableRelationsClasseMEF, lien);
  }
  void TearDown() override {
    FixerMaintenantAppartenances(0);
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // A new student placed in the class through the model.
  static uint32_t Inscrire(const char* Nom, uint32_t Classe) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = Nom;
    TableEleves->Prenoms = "Anna";
    EXPECT_TRUE(AjouterEleve(Classe));
    return NumeroEnregistrement(TableEleves);
  }

  struct Appartenance {
    uint32_t Classe;
    TypeDate Fin;
    bool operator==(const Appartenance&) const = default;
  };
  static std::vector<Appartenance> AppartenancesDe(uint32_t Eleve) {
    std::vector<Appartenance> l;
    PremierEnregistrement(TableRelationsClasseEleve, 3);
    while (StatutTable > 0) {
      if (TableRelationsClasseEleve->Eleve == Eleve) l.push_back({TableRelationsClasseEleve->Classe, TableRelationsClasseEleve->Fin});
      EnregistrementSuivant(TableRelationsClasseEleve, 3);
    }
    return l;
  }

  static uint32_t ClasseDe(uint32_t Eleve) {
    AllerAEnregistrement(TableEleves, Eleve);
    return TableEleves->Annees[1].Classe;
  }

  static uint32_t Effectif(uint32_t Classe) {
    AllerAEnregistrement(TableClasses, Classe);
    return NombreElevesDeLaClasse();
  }

  // The base written, then read back into fresh tables.
  static bool EcrireEtRelire() {
    std::vector<uint8_t> octets;
    TFluxEcriture ecriture(octets);
    EcrireTablesBase(ecriture);
    ReinitialiserEtat();
    CreerToutesTables();
    TFluxLecture lecture(octets);
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    return LireEnteteBase(lecture, contexte, false, erreurs) && LireTablesBase(lecture, contexte);
  }

  uint32_t MefB = 0;
  InteractionReponses Interaction;
};

// A student moved from class to class over the year: his record and his membership follow,
// and a membership that carried no grade does not outlive the move.
TEST_F(Appartenances, UnEleveChangeDeClasseAuFilDesDates) {
  const uint32_t anna = Inscrire("Kerjean", ClasseA);
  EXPECT_EQ(ClasseDe(anna), ClasseA);
  EXPECT_EQ(AppartenancesDe(anna), (std::vector<Appartenance>{{ClasseA, FinAppartenanceOuverte}}));
  EXPECT_EQ(Effectif(ClasseA), 1u);

  FixerMaintenantAppartenances(Rentree + 40.25);
  EXPECT_TRUE(ChangerClasseEleve(anna, ClasseB, false));
  EXPECT_EQ(ClasseDe(anna), ClasseB);
  AllerAEnregistrement(TableEleves, anna);
  EXPECT_EQ(TableEleves->Annees[1].MEF, MefB);
  EXPECT_EQ(AppartenancesDe(anna), (std::vector<Appartenance>{{ClasseB, FinAppartenanceOuverte}}));
  EXPECT_EQ(Effectif(ClasseA), 0u);
  EXPECT_EQ(Effectif(ClasseB), 1u);
  AllerAEnregistrement(TableEleves, anna);
  EXPECT_TRUE(EleveDansClasseALaDate(ClasseB, Rentree + 40));
  EXPECT_FALSE(EleveDansClasseALaDate(ClasseA, Rentree + 40));

  // Moving into the class he is in does nothing unless forced.
  EXPECT_TRUE(ChangerClasseEleve(anna, ClasseB, false));
  EXPECT_EQ(AppartenancesDe(anna).size(), 1u);

  // Once graded, he stays where he is: refused, not failed.
  FixerMaintenantAppartenances(Rentree + 80.5);
  const uint32_t s = Service(Martin, Anglais, ClasseB, 0);
  Devoir(s, 1, {anna}, Rentree + 60);
  EXPECT_TRUE(ChangerClasseEleve(anna, ClasseC, false));
  EXPECT_EQ(ClasseDe(anna), ClasseB);
  AllerAEnregistrement(TableEleves, anna);
  EXPECT_FALSE(FermerAppartenanceClasse(ClasseC, Rentree + 80));
  EXPECT_EQ(AppartenancesDe(anna), (std::vector<Appartenance>{{ClasseB, FinAppartenanceOuverte}}));

  // Out of his class with no grade: no class, no membership, no MEF.
  const uint32_t erwan = Inscrire("Le Bihan", ClasseB);
  EXPECT_EQ(Effectif(ClasseB), 2u);
  EXPECT_TRUE(ChangerClasseEleve(erwan, 0, false));
  EXPECT_EQ(ClasseDe(erwan), 0u);
  AllerAEnregistrement(TableEleves, erwan);
  EXPECT_EQ(TableEleves->Annees[1].MEF, 0u);
  EXPECT_TRUE(AppartenancesDe(erwan).empty());
  EXPECT_EQ(Effectif(ClasseB), 1u);
}

// The date windows: every membership ending from the start on, up to the whole group of the
// first end date at or after the window's end.
TEST_F(Appartenances, LesFenetresDeDatesDesClassesEtDesEleves) {
  struct Ligne {
    uint32_t Eleve;
    TypeDate Fin;
  };
  const Ligne lignes[] = {{Yann, Rentree + 10}, {Maiwenn, Rentree + 20}, {Loic, Rentree + 20}, {Yann, FinAppartenanceOuverte}};
  // Yann left A on day 10 and came back; Maïwenn and Loïc left on day 20.
  uint32_t id = 500;
  for (const Ligne& l : lignes) {
    auto r = Zero<TypeRelationClasseEleve>();
    r.Identifiant = ++id;
    r.Classe = ClasseA;
    r.Eleve = l.Eleve;
    r.Fin = l.Fin;
    Inserer(TableRelationsClasseEleve, r);
  }
  struct Cas {
    TypeDate Debut, Fin;
    std::vector<uint32_t> Eleves;
  };
  const Cas cas[] = {
      {0, 0, {}},
      {Rentree + 5, Rentree + 5, {Yann}},
      {Rentree + 15, Rentree + 15, {Maiwenn, Loic}},
      {Rentree + 20, Rentree + 20, {Maiwenn, Loic}},
      {Rentree + 25, Rentree + 25, {Yann}},
      {0, Rentree + 15, {Yann, Maiwenn, Loic}},
      {Rentree + 11, Rentree + 100, {Maiwenn, Loic, Yann}},
  };
  for (const Cas& c : cas) {
    std::vector<uint32_t> vus;
    AllerAEnregistrement(TableClasses, ClasseA);
    ParcourirElevesDeLaClasse(
        [](void* D) {
          static_cast<std::vector<uint32_t>*>(D)->push_back(NumeroEnregistrement(TableEleves));
          return false;
        },
        &vus, c.Debut, c.Fin);
    std::vector<uint32_t> attendus = c.Eleves;
    std::sort(vus.begin(), vus.end());
    std::sort(attendus.begin(), attendus.end());
    EXPECT_EQ(vus, attendus) << c.Debut - Rentree << " " << c.Fin - Rentree;
  }
  AllerAEnregistrement(TableEleves, Yann);
  EXPECT_TRUE(EleveDansClasseALaDate(ClasseA, Rentree + 5));
  EXPECT_FALSE(EleveDansClasseALaDate(ClasseB, Rentree + 5));
  AllerAEnregistrement(TableEleves, Maiwenn);
  EXPECT_FALSE(EleveDansClasseALaDate(ClasseA, Rentree + 30));
}

// Whether a student follows a service on a date: his class for a class service, his group and
// class for a part, one of its parts for a group service.
TEST_F(Appartenances, UnEleveSuitLesServicesDeSaClasseEtDeSesGroupes) {
  const uint32_t anna = Inscrire("Kerjean", ClasseA);
  const uint32_t erwan = Inscrire("Le Bihan", ClasseB);
  const uint32_t classe = Service(Martin, Anglais, ClasseA, 0);
  ASSERT_TRUE(AjouterRelationGroupeEleve(anna, Latin));
  const uint32_t groupe = Service(Durand, Anglais, 0, Latin);
  ASSERT_NE(groupe, 0u);
  const TypeDate jour = Rentree + 1;
  struct Cas {
    uint32_t Eleve, Service;
    bool Suit;
  };
  const Cas cas[] = {{anna, classe, true}, {erwan, classe, false}, {anna, groupe, true}, {erwan, groupe, false}};
  for (const Cas& c : cas) {
    AllerAEnregistrement(TableEleves, c.Eleve);
    EXPECT_EQ(EleveSuitService(c.Service, jour), c.Suit) << c.Eleve << " " << c.Service;
  }
  std::vector<uint32_t> eleves;
  AllerAEnregistrement(TableServices, groupe);
  ParcourirElevesDuService(
      [](void* D) {
        static_cast<std::vector<uint32_t>*>(D)->push_back(NumeroEnregistrement(TableEleves));
        return false;
      },
      &eleves);
  EXPECT_EQ(eleves, std::vector<uint32_t>{anna});
}

// A student moved from A to B without grades is saved and reloaded with his one running membership.
TEST_F(Appartenances, UnEleveDeplaceSeRelitAvecUneSeuleAppartenance) {
  const uint32_t anna = Inscrire("Kerjean", ClasseA);
  FixerMaintenantAppartenances(Rentree + 3.5);
  ASSERT_TRUE(ChangerClasseEleve(anna, ClasseB, false));
  AllerAEnregistrement(TableEleves, anna);
  const uint32_t id = TableEleves->Identifiant;

  ASSERT_TRUE(EcrireEtRelire());
  ASSERT_EQ(ChercherParIdentifiant(TableEleves, id), StatutTrouve);
  const uint32_t relu = NumeroEnregistrement(TableEleves);
  ASSERT_EQ(AppartenancesDe(relu).size(), 1u);
  EXPECT_EQ(AppartenancesDe(relu)[0].Fin, FinAppartenanceOuverte);
  AllerAEnregistrement(TableClasses, AppartenancesDe(relu)[0].Classe);
  EXPECT_TRUE(TableClasses->Nom == "2nde B");
}

// A base read keeps a student's memberships of his current class only.
TEST_F(Appartenances, UneLectureNeGardeQueLesAppartenancesDeLaClasseActuelle) {
  const uint32_t anna = Inscrire("Kerjean", ClasseA);
  const uint32_t yann = Inscrire("Le Gall", ClasseB);
  for (const auto& [eleve, classe, fin] : {std::tuple{anna, ClasseB, Rentree + 1.0}, std::tuple{yann, ClasseA, Rentree + 2.0}}) {
    auto m = Zero<TypeRelationClasseEleve>();
    m.Identifiant = static_cast<uint32_t>(++CompteurRelationsClasseEleve);
    m.Classe = classe;
    m.Eleve = eleve;
    m.Fin = fin;
    Inserer(TableRelationsClasseEleve, m);
  }
  ASSERT_EQ(AppartenancesDe(anna).size(), 2u);

  ASSERT_TRUE(EcrireEtRelire());
  for (const uint32_t eleve : {anna, yann}) {
    const auto relues = AppartenancesDe(eleve);
    ASSERT_EQ(relues.size(), 1u) << "élève " << eleve;
    EXPECT_EQ(relues[0].Classe, ClasseDe(eleve));
    EXPECT_EQ(relues[0].Fin, FinAppartenanceOuverte);
  }
}

}  // namespace
