/*
 * Builds a small school in memory, computes the report-card layout of one class and checks the
 * lines obtained and what is written back to the services. Calculer puts TableClasses on the class
 * and fills TableLignesPerso; the tests then read that table through its current record, so a
 * helper that moves the record changes what the next accessor answers. Computing alone leaves the
 * services as they were: OrdreParDefautPerso and AppliquerOrdrePerso write to them, and a test
 * computes again before it reads the lines afterwards. Tables and settings are globals, which is
 * why TearDown empties them after each test.
 */
#include "../model/EcoleServices.h"

#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalPersoBulletin.h"
#include "KalSurMatiere.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Class 2nde A: English by Martin as a class service with an oral sub-service and as the
// Latin group's part for the class, German, History and Maths by Durand. Class 2nde B, the
// model: English and Maths only.
class PersoBulletin : public ::testing::Test, public EcoleServices {
 protected:
  // Record numbers, 0 until SetUp fills them; the final A or B tells the class of the service.
  // PartieLatinA is the child that the Latin group service has for 2nde A, not the group service
  // itself.
  uint32_t Allemand = 0, Histoire = 0, Maths = 0;
  uint32_t AnglaisA = 0, PartieLatinA = 0, AllemandA = 0, HistoireA = 0, MathsA = 0;
  uint32_t AnglaisB = 0, MathsB = 0;

  void SetUp() override {
    Creer();
    Allemand = Matiere(91, "ALL", "Allemand");
    Histoire = Matiere(92, "HIS", "Histoire");
    Maths = Matiere(93, "MAT", "Maths");
    DansGroupe(Yann, Latin);
    AnglaisA = Service(Martin, Anglais, ClasseA, 0);
    ASSERT_TRUE(AjouterSousService(AnglaisA, Oral, 256, false, false));
    const uint32_t latin = Service(Martin, Anglais, 0, Latin);
    ASSERT_NE(latin, 0u);
    // A group service carries no class of its own, so the part is found among its children by
    // class. If none matches, PartieLatinA stays 0 and the assertion below stops the setup.
    for (uint32_t p : Enfants(latin, 1))
      if (Lire(p).Classe == ClasseA) PartieLatinA = p;
    ASSERT_NE(PartieLatinA, 0u);
    AllemandA = Service(Durand, Allemand, ClasseA, 0);
    HistoireA = Service(Durand, Histoire, ClasseA, 0);
    MathsA = Service(Durand, Maths, ClasseA, 0);
    AnglaisB = Service(Martin, Anglais, ClasseB, 0);
    MathsB = Service(Durand, Maths, ClasseB, 0);
    // No test positions TableBulletins again, so they all run with record 1 current.
    AllerAEnregistrement(TableBulletins, 1);
  }

  void TearDown() override {
    DetruireTablesPerso();
    ListeServicesCourante = nullptr;
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  static uint32_t Matiere(uint32_t Id, const char* Code, const char* Libelle) {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = Id;
    m.Code = Code;
    m.Libelle = Libelle;
    // The counter of the last identifier follows the one given here, so calls must come with
    // rising identifiers (91, 92, 93); a lower one would move the counter back.
    DerniersIdentifiants[SectionMatieres] = static_cast<int32_t>(Id);
    return Inserer(TableMatieres, m);
  }

  // CalculerPersoBulletin takes no argument: the class is the current record of TableClasses,
  // which has to be set just before.
  static void Calculer(uint32_t Classe) {
    AllerAEnregistrement(TableClasses, Classe);
    CalculerPersoBulletin();
  }

  // The subjects of the lines in report-card order.
  static std::vector<std::string> OrdreDesLignes() {
    // StatutTable reports the last move, so it is tested right after each one. The walk ends past
    // the last line, and a caller that wants a line must position the table again.
    std::vector<std::string> v;
    PremierEnregistrement(TableLignesPerso, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatierePerso(m);
      v.push_back(m.toStdString());
      EnregistrementSuivant(TableLignesPerso, 1);
    }
    return v;
  }

  // What the services hold: "Ordre.SousOrdre group" ("-" without group).
  static std::string Disposition(uint32_t Service) {
    // Order 1, sub-order 2 in a marked group gives "1.2 Activit\xe9s R"; a service never laid out
    // and without group gives "0.0 -".
    const TypeService s = Lire(Service);
    std::string groupe = "-";
    if (s.SurMatiere != 0) {
      AllerAEnregistrement(TableSurMatieres, s.SurMatiere);
      groupe = TableSurMatieres->Libelle.Texte();
    }
    return std::to_string(s.Ordre) + "." + std::to_string(s.SousOrdre) + " " + groupe + (s.Regroupee ? " R" : "");
  }

  static uint32_t Groupe(const char* Libelle, std::initializer_list<uint32_t> Services) {
    auto g = Zero<TypeSurMatiere>();
    g.Identifiant = 300 + static_cast<int32_t>(NombreSurMatieres());
    g.Libelle.Affecter(QString::fromUtf8(Libelle));
    const uint32_t numero = Inserer(TableSurMatieres, g);
    // Joining a group sets the link and the mark only. Ordre and SousOrdre keep their values until
    // a layout is applied.
    for (uint32_t s : Services) {
      AllerAEnregistrement(TableServices, s);
      TableServices->SurMatiere = numero;
      TableServices->Regroupee = 1;
      ModifierEnregistrement(TableServices);
    }
    return numero;
  }

  // On success the line found stays current, ready for accessors such as NombreSousLignesPerso; on
  // false there is no current line to read.
  static bool AllerLigneDe(const char* Matiere) {
    PremierEnregistrement(TableLignesPerso, 1);
    while (StatutTable > 0) {
      QString m;
      TexteMatierePerso(m);
      if (m == QLatin1String(Matiere)) return true;
      EnregistrementSuivant(TableLignesPerso, 1);
    }
    return false;
  }
};

// 2nde A has five services but four lines, since its two English services share one. The list of
// services counts from 1, and the sum checks both members without fixing their order.
TEST_F(PersoBulletin, LeServiceDeClasseEtLaPartieDuGroupeFontUneLigne) {
  Calculer(ClasseA);
  EXPECT_EQ(NombreEnregistrements(TableLignesPerso), 4u);
  ASSERT_TRUE(AllerLigneDe("Anglais"));
  const TypeTableauIndices& services = ServicesLignePerso();
  ASSERT_EQ(services.Nombre, 2u);
  EXPECT_EQ(services[1] + services[2], AnglaisA + PartieLatinA);
  EXPECT_EQ(NombreSousLignesPerso(), 1) << "le sous-service oral";
  QString texte;
  TexteSousMatierePerso(1, texte);
  EXPECT_EQ(texte, QStringLiteral("Oral"));
  TexteProfesseurPerso(0, texte);
  EXPECT_EQ(texte, QStringLiteral(" Martin"));

  // Both services of the line receive the same place: second, because Allemand comes before
  // Anglais.
  AppliquerOrdrePerso();
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(PartieLatinA), "2.1 -");
}

TEST_F(PersoBulletin, UneClasseJamaisDisposeeSuitLOrdreDesNomsEtNEstPasPersonnaliseeApresLOrdreParDefaut) {
  AllerAEnregistrement(TableClasses, ClasseA);
  // The mark starts at 1 so that the 0 read at the end proves the recalculation cleared it.
  TableClasses->ClassePersonnalisee = 1;
  ModifierEnregistrement(TableClasses);
  Calculer(ClasseA);
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Allemand", "Anglais", "Histoire", "Maths"}));
  EXPECT_EQ(Disposition(HistoireA), "0.0 -") << "rien n'est écrit avant l'application";

  OrdreParDefautPerso();
  EXPECT_EQ(Disposition(AllemandA), "1.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(HistoireA), "3.1 -");
  EXPECT_EQ(Disposition(MathsA), "4.1 -");
  EXPECT_EQ(Disposition(AnglaisB), "0.0 -") << "les autres classes ne changent pas";

  Calculer(ClasseA);
  CalculerClassePersonnalisee();
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 0);
}

TEST_F(PersoBulletin, UnGroupeDontLeLibelleEstPremierPasseDevantAvecSesMatieresDansLOrdreDesLignes) {
  // Maths is passed first, yet History gets 1.1 and Maths 1.2: the rank inside a group comes from
  // the order of the lines, not from the order of joining.
  Groupe("Activités", {MathsA, HistoireA});
  Calculer(ClasseA);
  OrdreParDefautPerso();
  EXPECT_EQ(Disposition(HistoireA), "1.1 Activit\xe9s R");
  EXPECT_EQ(Disposition(MathsA), "1.2 Activit\xe9s R");
  EXPECT_EQ(Disposition(AllemandA), "2.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "3.1 -");

  Calculer(ClasseA);
  EXPECT_EQ(OrdreDesLignes(), (std::vector<std::string>{"Histoire", "Maths", "Allemand", "Anglais"}));
  CalculerClassePersonnalisee();
  AllerAEnregistrement(TableClasses, ClasseA);
  EXPECT_EQ(TableClasses->ClassePersonnalisee, 1);
  EXPECT_TRUE(SurMatierePresentePerso(1));
  QString texte;
  TexteSurMatierePerso(texte);
  EXPECT_EQ(texte, QStringLiteral("Activités"));
  EXPECT_FALSE(SurMatierePresentePerso(2));
}

TEST_F(PersoBulletin, UneMatiereQueLeModeleNAPasPasseEnDernier) {
  // The model puts Maths before English.
  for (auto [service, ordre] : {std::pair{MathsB, 1}, {AnglaisB, 2}}) {
    AllerAEnregistrement(TableServices, service);
    TableServices->Ordre = ordre;
    TableServices->SousOrdre = 1;
    ModifierEnregistrement(TableServices);
  }

  // 2nde A laid out by name first: German and History lose their places.
  Calculer(ClasseA);
  // The layout by name gives German 1, English 2, History 3, Maths 4. With the model's Maths 1 and
  // English 2, the two subjects it lacks move behind them and keep their own relative order.
  OrdreParDefautPerso();
  Calculer(ClasseA);
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  CopierModelePerso();
  AppliquerOrdrePerso();
  EXPECT_EQ(Disposition(MathsA), "1.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "2.1 -");
  EXPECT_EQ(Disposition(PartieLatinA), "2.1 -");
  EXPECT_EQ(Disposition(AllemandA), "3.1 -");
  EXPECT_EQ(Disposition(HistoireA), "4.1 -");
}

TEST_F(PersoBulletin, UnModeleJamaisDisposeRemetLOrdreDesNoms) {
  Groupe("Activités", {HistoireA});
  Calculer(ClasseA);
  OrdreParDefautPerso();  // History first, in its group
  Calculer(ClasseA);
  // The model's services still hold order 0, so copying it brings no places; History keeps its
  // group.
  ClasseModelePerso = static_cast<int32_t>(ClasseB);
  CopierModelePerso();
  AppliquerOrdrePerso();
  // Lines never laid out: the groups first, then the subjects by name.
  EXPECT_EQ(Disposition(HistoireA), "1.1 Activit\xe9s R");
  EXPECT_EQ(Disposition(AllemandA), "2.1 -");
  EXPECT_EQ(Disposition(AnglaisA), "3.1 -");
  EXPECT_EQ(Disposition(MathsA), "4.1 -");
}

TEST_F(PersoBulletin, MasquerLesSousServicesAfficheLaMoyenneDeLaDiscipline) {
  AllerAEnregistrement(TableServices, AnglaisA);
  TableServices->AfficherSousServices = 1;
  // The average starts hidden, so the 1 found after the switch can only come from hiding the
  // sub-services.
  TableServices->AfficherMoyenneDiscipline = 0;
  ModifierEnregistrement(TableServices);
  Calculer(ClasseA);
  ASSERT_TRUE(AllerLigneDe("Anglais"));
  EXPECT_EQ(TableLignesPerso->AfficherSousServices, 1);
  EXPECT_EQ(TableLignesPerso->NombreLignes, 3) << "matière, enseignant et la ligne de l'oral";

  BasculerSousServicesPerso();
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 0);
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 1);
  // The switch writes to both services of the line, including the group's part, which has no
  // sub-service set up here.
  EXPECT_EQ(Lire(PartieLatinA).AfficherSousServices, 0);
  EXPECT_EQ(TableLignesPerso->AfficherMoyenneDiscipline, 1);
  EXPECT_EQ(TableLignesPerso->NombreLignes, 2);

  BasculerSousServicesPerso();
  EXPECT_EQ(Lire(AnglaisA).AfficherSousServices, 1);
  EXPECT_EQ(Lire(AnglaisA).AfficherMoyenneDiscipline, 1) << "montrer les sous-services ne la cache pas";
}

}  // namespace
