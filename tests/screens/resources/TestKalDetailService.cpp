/*
 * Covers the detail view of one service: the rows built for a group or class service, which
 * coefficients may be edited on each row, and the attachment of group parts to class services.
 * RemplirDetailService fills a table of rows for a service, and the helpers walk that table by
 * index or search it by service. The editing functions change the service or coefficient records
 * themselves, so a test refills the detail before it looks at rows again. Services are often read
 * through the table's current record, which has to be positioned beforehand.
 */
#include "KalDetailService.h"

#include "EcoleListeServices.h"

#include "KalCoefficientGeneral.h"
#include "KalService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Beside the small school of services: a group Grec with a student of each class and
// Martin's German group service over it, its part for 2nde A attached to Durand's German
// service of 2nde A (which so holds the parts of Latin and of Grec).
class DetailService : public EcoleListeServices {
 protected:
  // Record numbers, with 0 for not set; the last three are the parts of AllemandGrec, one for each
  // class.
  uint32_t Grec = 0, AllemandGrec = 0, GrecA = 0, GrecB = 0, GrecC = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    auto g = Zero<TypeGroupe>();
    g.Identifiant = 111;
    g.Nom = "Grec";
    Grec = Inserer(TableGroupes, g);
    // The group was inserted directly with identifier 111, so the last identifier recorded for its
    // section is brought into line by hand.
    DerniersIdentifiants[SectionGroupes] = 111;
    // The students join before the service is created, because its parts follow the classes found
    // in the group.
    for (uint32_t e : {Yann, Maiwenn, Loic}) DansGroupe(e, Grec);
    AllemandGrec = Service(Martin, Allemand, 0, Grec);
    ASSERT_NE(AllemandGrec, 0u);
    // Parts are told apart by class rather than by order. Whatever is neither 2nde A nor 2nde B
    // falls to GrecC.
    for (uint32_t p : Enfants(AllemandGrec, 1)) {
      const uint32_t k = Lire(p).Classe;
      (k == ClasseA ? GrecA : k == ClasseB ? GrecB : GrecC) = p;
    }
    ASSERT_NE(GrecC, 0u);
    // RattacherService attaches the current service record, so the table must be on GrecA first.
    AllerAEnregistrement(TableServices, GrecA);
    ASSERT_TRUE(RattacherService(AllemandA));
  }
  void TearDown() override {
    // The detail goes before the base fixture takes down what it was built from.
    DetruireDetailService();
    EcoleListeServices::TearDown();
  }

  // Rows in index order: "H" or "-", subject or sub-subject, class, teacher, then "c" when the
  // coefficient and "g" when the general coefficient may be edited, and "r" when attached.
  static std::vector<std::string> Lignes(bool ModeClasse) {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= NombreLignesDetail(); ++i) {
      if (!AllerLigneDetail(i)) break;
      const TypeLigneDetailService l = *TableDetailService;
      std::string s = (l.Entete ? "H " : "- ") + NomMatiereLigneDetail(l).toStdString() + " | " +
                      NomClasseLigneDetail(l, ModeClasse).toStdString() + " | " +
                      NomProfesseurLigneDetail(l).trimmed().toStdString();
      // Flags are added in the fixed order c, g, r, so an attached row with an editable
      // coefficient reads "[cr]"; a row without flags gets no brackets.
      std::string f = std::string(l.CoefficientModifiable ? "c" : "") + (l.CoefficientGeneralModifiable ? "g" : "") +
                      (l.Rattachement != 0 ? "r" : "");
      if (!f.empty()) s += " [" + f + "]";
      v.push_back(s);
    }
    return v;
  }

  // Finds a service's row by scanning from index 1. If it is absent the test is marked failed and
  // a zeroed row returned, so the caller carries on to its own checks.
  static TypeLigneDetailService LigneDuService(uint32_t Service) {
    for (uint32_t i = 1; i <= NombreLignesDetail(); ++i)
      if (AllerLigneDetail(i) && TableDetailService->Service == Service) return *TableDetailService;
    ADD_FAILURE() << "service " << Service << " absent";
    return {};
  }

  // Gives 256, that is 1.00, when the service has no general coefficient record. Moves the service
  // table as a side effect.
  static int16_t CoefficientGeneralDe(uint32_t Service) {
    AllerAEnregistrement(TableServices, Service);
    return ChercherCoefficientGeneralDuService(0) ? TableCoefficientsGeneraux->Coefficient : int16_t{256};
  }
};

TEST_F(DetailService, UnServiceDeGroupeSurTroisClassesDonneTroisTitresAvecLeursSousServices) {
  const uint32_t ecrit = SousMatiere(150, Allemand, "Ecrit");
  // Added once on the group service, the sub-service shows up under all three parts in the rows
  // below.
  ASSERT_TRUE(AjouterSousService(AllemandGrec, ecrit, 256, false, true));
  RemplirDetailService(AllemandGrec);
  EXPECT_EQ(ModeDuService(AllemandGrec), ModeDetailService::Groupe);
  // The part of 2nde A, attached and with a sub-service now, edits no coefficient; the parts
  // not attached carry the general coefficient; every sub-service row its own coefficient.
  EXPECT_EQ(Lignes(false), (std::vector<std::string>{
                               "H Allemand | 1ere C | Martin [g]",
                               "- Ecrit | 1ere C | Martin [c]",
                               "H Allemand | 2nde A | Martin [r]",
                               "- Ecrit | 2nde A | Martin [c]",
                               "H Allemand | 2nde B | Martin [g]",
                               "- Ecrit | 2nde B | Martin [c]",
                           }));
  EXPECT_GT(uint32_t{LigneDuService(GrecB).NombreServicesDeSaClasse}, 0u);
  // Class 1ere C has no service of its own, so its part has nothing to be attached to and the next
  // list is empty.
  EXPECT_EQ(uint32_t{LigneDuService(GrecC).NombreServicesDeSaClasse}, 0u);
  EXPECT_EQ(ServicesDeRattachement(GrecC), std::vector<uint32_t>{});
  EXPECT_EQ(ServicesDeRattachement(GrecB), std::vector<uint32_t>{MathsB});
  // The candidates are chosen by class, not by subject: the German part is offered the English
  // service as well.
  EXPECT_EQ(ServicesDeRattachement(GrecA), (std::vector<uint32_t>{AllemandA, AnglaisA}));
}

TEST_F(DetailService, UnServiceDeClasseMontreSesPartiesRattacheesAvecLeurCoefficient) {
  RemplirDetailService(AllemandA);
  EXPECT_EQ(ModeDuService(AllemandA), ModeDetailService::Classe);
  // The trailing space belongs to the expected title.
  EXPECT_EQ(TitreDetailService(AllemandA).toStdString(), "Détail du service [Allemand / 2nde A / Durand] ");
  const std::vector<std::string> l = Lignes(true);
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.front().substr(0, 2), "H ");
  // In class mode both attached parts show their group after the class, and their own coefficient
  // can be edited but not the general one.
  EXPECT_NE(std::find(l.begin(), l.end(), "- Allemand | 2nde A > Latin | Durand [cr]"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "- Allemand | 2nde A > Grec | Martin [cr]"), l.end());
}

TEST_F(DetailService, UnePartieRattacheeAvecSousServicesQuitteLeDetailDeLaClasse) {
  // The sub-service reaches the attached part GrecA too, which is what changes the detail of
  // AllemandA.
  ASSERT_TRUE(AjouterSousService(AllemandGrec, SousMatiere(150, Allemand, "Ecrit"), 256, false, true));
  RemplirDetailService(AllemandA);
  // The part's row goes; its sub-services stay as child rows.
  for (uint32_t i = 1; i <= NombreLignesDetail(); ++i) {
    ASSERT_TRUE(AllerLigneDetail(i));
    EXPECT_NE(uint32_t{TableDetailService->Service}, GrecA);
  }
  const std::vector<std::string> l = Lignes(true);
  EXPECT_NE(std::find(l.begin(), l.end(), "- Ecrit | 2nde A > Grec | Martin [c]"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "- Allemand | 2nde A > Latin | Durand [cr]"), l.end());
}

TEST_F(DetailService, LeCoefficientGeneralAUnSupprimeSonEnregistrementUneAutreValeurLeCree) {
  EXPECT_EQ(CoefficientGeneralDe(GrecB), 256);
  const uint32_t avant = NombreCoefficientsGeneraux();
  ASSERT_TRUE(ChangerCoefficientGeneralDetail(GrecB, 512));
  EXPECT_EQ(NombreCoefficientsGeneraux(), avant + 1);
  EXPECT_EQ(CoefficientGeneralDe(GrecB), 512);
  RemplirDetailService(AllemandGrec);
  EXPECT_EQ(int16_t{LigneDuService(GrecB).CoefficientGeneral}, 512);
  // Back at 256 the record is removed, not stored as 1.00: the count returns to its start and the
  // helper answers with its default.
  ASSERT_TRUE(ChangerCoefficientGeneralDetail(GrecB, 256));
  EXPECT_EQ(NombreCoefficientsGeneraux(), avant);
  EXPECT_EQ(CoefficientGeneralDe(GrecB), 256);
}

TEST_F(DetailService, LeCoefficientNeChangeQueLEnregistrementDeLaLigne) {
  // 128 is 0.50; neither the parent service nor the sibling part follows, both staying at 256.
  ASSERT_TRUE(ChangerCoefficientDetail(GrecA, 128));
  EXPECT_EQ(Lire(GrecA).Coefficient, 128);
  EXPECT_EQ(Lire(AllemandGrec).Coefficient, 256);
  EXPECT_EQ(Lire(GrecB).Coefficient, 256);
}

TEST_F(DetailService, LeRattachementSeChoisitEtSeRetireAvecAucun) {
  // A service of another class is refused.
  EXPECT_FALSE(RattacherLigneDetail(GrecB, AnglaisA));
  // ServiceDeRattachement takes no argument and reads the current record, hence the repositioning
  // before each reading.
  AllerAEnregistrement(TableServices, GrecB);
  EXPECT_EQ(ServiceDeRattachement(), 0u);
  ASSERT_TRUE(RattacherLigneDetail(GrecB, MathsB));
  AllerAEnregistrement(TableServices, GrecB);
  EXPECT_EQ(ServiceDeRattachement(), MathsB);
  RemplirDetailService(AllemandGrec);
  EXPECT_EQ(NomRattachementLigneDetail(LigneDuService(GrecB)).toStdString(), "Maths / Durand");
  // A target of 0 detaches the part.
  ASSERT_TRUE(RattacherLigneDetail(GrecB, 0));
  AllerAEnregistrement(TableServices, GrecB);
  EXPECT_EQ(ServiceDeRattachement(), 0u);
}

TEST_F(DetailService, UnSousServiceOuvreLeDetailDeSonParent) {
  EXPECT_EQ(ServicePrincipalDuDetail(SousOral), AnglaisA);
  EXPECT_EQ(ServicePrincipalDuDetail(AllemandGrec), AllemandGrec);
  // Nothing to detail for a service without sub-service, attachment or group.
  RemplirDetailService(MathsB);
  // MathsB has the sub-service Geometrie, so it does have rows.
  EXPECT_GT(NombreLignesDetail(), 0u);
  const uint32_t seul = Service(Durand, Anglais, ClasseC, 0);
  RemplirDetailService(seul);
  // The rows left by MathsB are gone, so filling replaces the previous detail even when there is
  // nothing to show.
  EXPECT_EQ(NombreLignesDetail(), 0u);
}

}  // namespace
