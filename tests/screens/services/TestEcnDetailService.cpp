/*
 * Tests the service detail form: which title and columns it shows to which user, how it writes a
 * general coefficient and an attachment, and how its list moves through the rows while painting.
 * The form depends on globals, so a test sets the current user first, then builds the form, then
 * gives it its main service. Tests that read rows also call FormShow. Row helpers and table reads
 * share the tables' current record, so most checks move to a row or record just before reading it.
 */
#include "EcnDetailService.h"

#include "EcoleListeServices.h"

#include "EcnInactivite.h"
#include "EcnSelection.h"
#include "KalProfesseur.h"
#include "KalService.h"

#include <QTimer>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The detail of Durand's German group service (parts of 2nde A, attached, and 2nde B).
class FicheDetail : public EcoleListeServices {
 protected:
  void SetUp() override {
    EcoleListeServices::SetUp();
    ListeRessourceCourante = 3;
  }
  // EstProfesseurPrincipal is a global that outlives the fixture, so it goes back to false here
  // for the next test.
  void TearDown() override {
    LibererFichesDifferees();
    EstProfesseurPrincipal = false;
    EcoleListeServices::TearDown();
  }
  // Gives the position, from 1, of the row holding Service, or 0 when there is none. The found row
  // stays current.
  static uint32_t LigneDuService(uint32_t Service) {
    for (uint32_t i = 1; i <= NombreLignesDetail(); ++i)
      if (AllerLigneDetail(i) && TableDetailService->Service == Service) return i;
    return 0;
  }
};

TEST_F(FicheDetail, LeTitreEtLesColonnesSuiventLeServiceEtLUtilisateur) {
  struct Cas {
    const char* Nom;
    uint32_t Professeur;
    bool Principal;
    bool General;
  };
  // A current teacher of 0 is the head. Head and form teacher see the general coefficient column;
  // a plain teacher does not.
  for (const Cas& c : {Cas{"chef d'établissement", 0, false, true}, Cas{"professeur principal", Martin, true, true},
                       Cas{"professeur", Martin, false, false}}) {
    ProfesseurCourant = c.Professeur;
    EstProfesseurPrincipal = c.Principal;
    TFicheDetailService f;
    EXPECT_EQ(f.windowTitle().toStdString(), "Détail du service du groupe");
    f.SetNumeroServicePrincipal(AllemandLatin);
    EXPECT_EQ(f.windowTitle().toStdString(), "Détail du service [Allemand / Latin / Durand] ") << c.Nom;
    EXPECT_EQ(f.ListeDetail->ColonneNommeeAffichee(QStringLiteral("ColServiceCoefficientGeneral")), c.General) << c.Nom;
    EXPECT_TRUE(f.ListeDetail->ColonneNommeeAffichee(QStringLiteral("ColServiceServiceRattachement"))) << c.Nom;
  }
  // The last case left Martin as the user, so the head is put back before the class service is
  // opened.
  ProfesseurCourant = 0;
  TFicheDetailService f;
  f.SetNumeroServicePrincipal(AllemandA);
  EXPECT_EQ(f.Mode(), ModeDetailService::Classe);
  EXPECT_FALSE(f.ListeDetail->ColonneNommeeAffichee(QStringLiteral("ColServiceServiceRattachement")));
}

TEST_F(FicheDetail, LeCoefficientGeneralEtLeRattachementParLaListeDeChoix) {
  // The form picks through this global selection form, and the timer below dereferences it, so it
  // must exist before ChoisirRattachement is called.
  FicheSelection = new TFicheSelection;
  TFicheDetailService f;
  f.SetNumeroServicePrincipal(AllemandLatin);
  f.FormShow();
  ASSERT_EQ(NombreLignesDetail(), 2u);
  EXPECT_EQ(f.ListeDetail->Liste()->RowCount(), 3);
  f.AppliquerCoefficientGeneral(LigneDuService(PartieB), 384);
  AllerLigneDetail(LigneDuService(PartieB));
  EXPECT_EQ(int16_t{TableDetailService->CoefficientGeneral}, 384);
  // The pick list: "Aucun" then the services of 2nde B without group; the second is chosen.
  QString titre;
  int lignes = 0;
  // Armed before ChoisirRattachement because that call returns only once the list is closed; the
  // choice has to be made from inside its event loop. Row 2 is expected to be MathsB.
  QTimer::singleShot(20, [&] {
    TFicheSelection* s = FicheSelection;
    titre = s->windowTitle();
    lignes = s->NombreLignesSelection();
    s->ListeSelection->SelectionnerLigne(2);
    s->ListeSelectionSurSelection();
    s->BoutonValiderClick();
  });
  f.ChoisirRattachement(LigneDuService(PartieB));
  EXPECT_EQ(titre.toStdString(), "Sélectionnez un service de rattachement");
  EXPECT_EQ(lignes, 2);
  AllerAEnregistrement(TableServices, PartieB);
  EXPECT_EQ(ServiceDeRattachement(), MathsB);
  delete FicheSelection;
  FicheSelection = nullptr;
}

// The list walks the detail rows itself as it paints: each painted row is the row of its
// position, and the current row is the same before and after.
TEST_F(FicheDetail, LaListeParcourtSesLignesEtGardeLaLigneCourante) {
  TFicheDetailService f;
  f.SetNumeroServicePrincipal(AllemandLatin);
  f.FormShow();
  ASSERT_EQ(NombreLignesDetail(), 2u);
  std::vector<std::pair<int32_t, uint32_t>> atteintes;
  auto acceder = f.ListeDetail->SurAccederAuPremier;
  f.ListeDetail->SurAvancer = [&](TVekSortedStringList* S, TListCoord C) {
    const bool r = acceder(S, C);
    atteintes.emplace_back(C.Y, NumeroEnregistrement(TableDetailService));
    return r;
  };
  // Both hooks get the recording wrapper, so the first row and the later ones are logged. The
  // wrapper calls the copy taken earlier, not itself.
  f.ListeDetail->SurAccederAuPremier = f.ListeDetail->SurAvancer;
  ASSERT_TRUE(AllerLigneDetail(1));
  const uint32_t premiere = NumeroEnregistrement(TableDetailService);
  (void)f.ListeDetail->grab();
  EXPECT_EQ(NumeroEnregistrement(TableDetailService), premiere);
  ASSERT_FALSE(atteintes.empty());
  std::vector<int32_t> lignes;
  for (const auto& [y, enregistrement] : atteintes) {
    lignes.push_back(y);
    ASSERT_TRUE(AllerLigneDetail(static_cast<uint32_t>(y)));
    EXPECT_EQ(enregistrement, NumeroEnregistrement(TableDetailService)) << y;
  }
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), 2), lignes.end()) << "la deuxième ligne est peinte";
  // The wrapper refers to locals declared after the form and so destroyed before it; the plain
  // handler is put back first.
  f.ListeDetail->SurAccederAuPremier = acceder;
  f.ListeDetail->SurAvancer = acceder;
}

}  // namespace
