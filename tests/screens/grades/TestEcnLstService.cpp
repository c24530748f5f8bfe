/*
 * Checks the service pick list: which services each tab offers, how the list and its title are
 * laid out in a host panel, and what hiding releases. What is shown depends on globals, namely the
 * current tab, the current resource list and its selection set, so these are set before
 * AfficherListeServicesSelection is called. TearDown hides the list first, then frees the set and
 * restores the sizes.
 */
#include "EcoleListeServices.h"

#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnVide.h"

#include <gtest/gtest.h>

namespace {

// The pick list docked straight into a panel, on the class list's selection.
class ListeChoixServices : public EcoleListeServices {
 protected:
  TVekPanel Hote;
  // These are read when the fixture is constructed, before SetUp, so TearDown can put back the
  // sizes that the layout test changes.
  int32_t HauteurUtileAvant = HauteurUtile, HauteurListeAvant = HauteurListe, LargeurLibreAvant = LargeurLibreListe;

  void SetUp() override {
    EcoleListeServices::SetUp();
    Hote.resize(600, 500);
    InitialiserEnsemble(DescripteursListesRessources[3].Selection);
    AjouterElement(ClasseA, DescripteursListesRessources[3].Selection);
    ListeRessourceCourante = 3;
  }

  void TearDown() override {
    MasquerListeServicesSelection();
    LibererFichesDifferees();
    LibererEnsemble(DescripteursListesRessources[3].Selection);
    OngletCourant = 0;
    OublierServiceCourantSelection();
    HauteurUtile = HauteurUtileAvant;
    HauteurListe = HauteurListeAvant;
    LargeurLibreListe = LargeurLibreAvant;
    EcoleListeServices::TearDown();
  }

  static int32_t Lignes() {
    TVekStringList* l = FicheListeServicesSelection->ListeServicesSelection->Liste();
    return l->RowCount() - l->FixedRows();
  }
};

TEST_F(ListeChoixServices, LesBulletinsNOffrentQueLesServicesTitres) {
  OngletCourant = OngletNotes;
  AfficherListeServicesSelection(&Hote);
  EXPECT_EQ(Lignes(), 6);
  // The list is hidden and shown again so that it is filled anew for the other tab; 6 rows become
  // 2, and the title's caption carries that count.
  MasquerListeServicesSelection();
  OngletCourant = OngletBulletins;
  AfficherListeServicesSelection(&Hote);
  EXPECT_EQ(Lignes(), 2);
  EXPECT_EQ(FicheListeServicesSelection->TitreSelectionListeServicesSelection->Caption(), QStringLiteral("2"));
}

TEST_F(ListeChoixServices, UnHoteTropEtroitNeDonneAucuneTailleALaListeMaisGardeLeTitre) {
  OngletCourant = OngletNotes;
  LargeurLibreListe = 0;
  HauteurUtile = 400;
  // With a host 8 pixels wide the list must shrink to 0 by 0 while its title keeps its place and
  // height.
  Hote.resize(8, 500);
  AfficherListeServicesSelection(&Hote);
  RetaillerListeServicesSelection();
  EXPECT_EQ(HauteurListe, 130);
  EXPECT_EQ(FicheListeServicesSelection->PanelServicesSelection->size(), QSize(0, 0));
  EXPECT_EQ(FicheListeServicesSelection->PanelTitreServicesSelection->geometry().top(), 145);
  EXPECT_EQ(FicheListeServicesSelection->PanelTitreServicesSelection->height(), 20);

  Hote.resize(600, 500);
  RetaillerListeServicesSelection();
  const QRect liste = FicheListeServicesSelection->PanelServicesSelection->geometry();
  // The title spans 145 to 165 and the list starts 5 pixels lower, at 170. Its height is 400 - 130
  // - 40 = 230, so it ends at 170 + 230 = 400, the whole of HauteurUtile.
  EXPECT_EQ(liste.topLeft(), QPoint(5, 170));
  EXPECT_EQ(liste.height(), 400 - 130 - 40);
  EXPECT_EQ(liste.width(), FicheListeServicesSelection->PanelTitreServicesSelection->width());
  EXPECT_GT(liste.width(), 0);
}

TEST_F(ListeChoixServices, MasquerLibereLesLignesEtRendLePointeur) {
  OngletCourant = OngletNotes;
  AfficherListeServicesSelection(&Hote);
  // While the list is shown the current pointer aims at ListeServicesEcran; hiding must clear both
  // the pointer and the rows.
  EXPECT_EQ(ListeServicesCourante, &ListeServicesEcran);
  EXPECT_NE(ListeServicesEcran.Lignes, nullptr);
  MasquerListeServicesSelection();
  EXPECT_FALSE(ListeServicesSelectionAffichee);
  EXPECT_EQ(ListeServicesCourante, nullptr);
  EXPECT_EQ(ListeServicesEcran.Lignes, nullptr);
  // Hidden, a refresh does nothing.
  RafraichirListeServicesSelection(true);
  EXPECT_EQ(ListeServicesEcran.Lignes, nullptr);
}

}  // namespace
