#include "EcoleListeServices.h"
#include "EcransScriptes.h"

#include "EcnAffNote.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnNote.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "VCLListeColonnes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The NOTES area over stand-in teacher, class and group lists that only record their docking;
// the tests fill their selection sets as the real lists would.
class ZoneNotes : public EcoleListeServices {
 protected:
  std::vector<std::string> Activations;
  TVekPanel* Hotes[6] = {};
  std::unique_ptr<TZoneEcran> Notes;
  std::unique_ptr<ZoneScriptee> Ressources;
  std::unique_ptr<ZoneScriptee> Listes[6];

  void SetUp() override {
    EcoleListeServices::SetUp();
    Notes = InitialiserZoneNotes();
    DescripteursOnglets[OngletNotes].DernierSousOnglet = 0;
    // Area 1 only takes and gives back the current area, as the data area does.
    Ressources = std::make_unique<ZoneScriptee>(TZoneEcran::GenreOnglet, OngletRessources);
    Ressources->SurAfficher = [](QWidget*, int32_t) { OngletCourant = OngletRessources; };
    Ressources->SurMasquer = [] {
      if (OngletCourant == OngletRessources) OngletCourant = 0;
    };
    for (uint8_t k = 1; k <= 5; ++k) {
      DescripteurListeRessource d;
      InitialiserEnsemble(d.Selection);
      Listes[k] = std::make_unique<ZoneScriptee>(TZoneEcran::GenreListe, k);
      Listes[k]->SurAfficher = [this, k](QWidget* Hote, int32_t Argument) {
        Activations.push_back(std::to_string(k) + "/" + Hote->objectName().toStdString() + "/" + std::to_string(Argument));
        Hotes[k] = static_cast<TVekPanel*>(Hote);
      };
      DescripteursListesRessources[k] = d;
    }
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    FichierKAL.FixerCharge(true);
  }

  void TearDown() override {
    PermuterOnglet(0, 0);
    FichierKAL.FixerCharge(false);
    LibererFichesDifferees();
    for (DescripteurListeRessource& d : DescripteursListesRessources) {
      LibererEnsemble(d.Selection);
      d = DescripteurListeRessource{};
    }
    DescripteursOnglets[OngletNotes] = DescripteurOnglet{};
    DescripteursOnglets[OngletRessources] = DescripteurOnglet{};
    OublierServiceCourantSelection();
    EcoleListeServices::TearDown();
  }

  static void Selectionner(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t i : Ids) AjouterElement(i, DescripteursListesRessources[Genre].Selection);
    RafraichirAffichage(false, 1);
  }

  static QString Titre() { return FicheAffichageNote->PanelTitreNote->Caption(); }
  static TVekSortedStringList* Choix() { return FicheListeServicesSelection->ListeServicesSelection; }
  static int32_t Lignes() { return Choix()->Liste()->RowCount() - Choix()->Liste()->FixedRows(); }

  static void ChoisirLigne(uint32_t d) {
    Choix()->ViderSelection();
    Choix()->SelectionnerLigne(d);
    ChoisirServiceCourantSelection();
  }
};

TEST_F(ZoneNotes, LaDirectionVoitQuatreOngletsEtUnEnseignantNonPrincipalDeux) {
  PermuterOnglet(OngletNotes, 0);
  ASSERT_NE(FicheNotes, nullptr);
  QTabWidget* o = FicheNotes->OngletNotes;
  ASSERT_EQ(o->count(), 5);
  EXPECT_EQ(o->tabText(0), QStringLiteral("Saisie par professeur"));
  EXPECT_EQ(o->tabText(3), QString::fromUtf8("Relevé de notes"));
  const std::vector<bool> direction = {true, true, true, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o->isTabVisible(i), direction[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(o->currentIndex(), 0);
  EXPECT_EQ(Activations, (std::vector<std::string>{"2/PanelProfesseurs/1"}));
  EXPECT_EQ(OngletCourant, OngletNotes);

  PermuterOnglet(0, 0);
  LibererFichesDifferees();
  ProfesseurCourant = Durand;
  EstProfesseurPrincipal = false;
  PermuterOnglet(OngletNotes, 0);
  o = FicheNotes->OngletNotes;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(o->isTabVisible(i), i == 1 || i == 2) << i;
  // Asking for the hidden first tab opens "Saisie par classe".
  EXPECT_EQ(o->currentIndex(), 1);
  EXPECT_EQ(DescripteursOnglets[OngletNotes].DernierSousOnglet, 1);
  EXPECT_EQ(ListeRessourceCourante, 3);
}

TEST_F(ZoneNotes, ChoisirUneClassePuisUnServiceFaitSuivreLeTitre) {
  PermuterOnglet(OngletNotes, 1);
  EXPECT_EQ(ListeRessourceCourante, 3);
  ASSERT_TRUE(ListeServicesSelectionAffichee);
  ASSERT_NE(FicheAffichageNote, nullptr);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez une classe"));
  EXPECT_EQ(Lignes(), 0);

  Selectionner(3, {ClasseA});
  EXPECT_EQ(Lignes(), 6);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez un service"));
  EXPECT_EQ(ServiceCourantSelection, 0u);

  ChoisirLigne(4);  // the English heading of 2nde A, under the three German rows
  EXPECT_EQ(ServiceCourantSelection, AnglaisA);
  ClasseLargeurEcran = 1;
  RafraichirGrilleNotes();
  EXPECT_EQ(Titre(), QStringLiteral("Classe 2nde A (Martin)"));
  EXPECT_FALSE(FicheAffichageNote->BtnCreer->isEnabled());  // a heading with sub-services
  EXPECT_EQ(FicheAffichageNote->LabelNomEleve->text(), QString::fromUtf8("0 élèves"));
  ChoisirLigne(6);
  EXPECT_EQ(ServiceCourantSelection, SousOral);
  EXPECT_TRUE(FicheAffichageNote->BtnCreer->isEnabled());

  // The chosen service is found again after a rebuild, and lost when no longer listed.
  Selectionner(3, {ClasseA, ClasseB});
  EXPECT_EQ(ServiceCourantSelection, SousOral);
  Selectionner(3, {ClasseB});
  EXPECT_EQ(ServiceCourantSelection, 0u);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez un service"));

  // The group tab: its own list, the group service heading only.
  FicheNotes->OngletNotes->setCurrentIndex(2);
  EXPECT_EQ(ListeRessourceCourante, 4);
  EXPECT_EQ(Titre(), QString::fromUtf8("Sélectionnez un groupe"));
  Selectionner(4, {Latin});
  ASSERT_EQ(Lignes(), 1);
  ChoisirLigne(1);
  EXPECT_EQ(ServiceCourantSelection, AllemandLatin);
  ClasseLargeurEcran = 4;
  RafraichirGrilleNotes();
  EXPECT_EQ(Titre(), QString::fromUtf8("Notes des élèves du groupe Latin"));
  ClasseLargeurEcran = 1;
}

TEST_F(ZoneNotes, LeServiceChoisiSurvitAuxOngletsMaisPasAuDechargementDeLaBase) {
  PermuterOnglet(OngletNotes, 1);
  Selectionner(3, {ClasseA});
  ChoisirLigne(1);
  ASSERT_EQ(ServiceCourantSelection, AllemandA);
  PermuterOnglet(OngletRessources, 0);
  EXPECT_FALSE(ListeServicesSelectionAffichee);
  EXPECT_EQ(ListeServicesCourante, nullptr);
  EXPECT_EQ(ServiceCourantSelection, AllemandA);
  PermuterOnglet(OngletNotes, 1);
  EXPECT_EQ(ServiceCourantSelection, AllemandA);
  EXPECT_EQ(Choix()->LigneSelectionnee(1), 1u);

  // Unloading the base forgets it, whatever area is shown.
  PermuterOnglet(OngletRessources, 0);
  EXPECT_EQ(ServiceCourantSelection, AllemandA);
  FichierKAL.FixerCharge(false);
  LibererOnglets();
  EXPECT_EQ(ServiceCourantSelection, 0u);
  EXPECT_EQ(LigneServiceCourantSelection, 0u);
}

TEST_F(ZoneNotes, LaListeDesServicesOmetLesProfesseursPourUnEnseignantSeul) {
  PermuterOnglet(OngletNotes, 1);
  EXPECT_EQ(Choix()->NombreColonnes(), 3);
  // The class tab puts the class before the teacher.
  EXPECT_LT(Choix()->RangColonneNommee(QStringLiteral("ColServiceEleve")),
            Choix()->RangColonneNommee(QStringLiteral("ColServiceProfesseur")));
  PermuterOnglet(0, 0);
  LibererFichesDifferees();
  // A teacher on a base that holds only him besides the reserved record.
  ProfesseurCourant = Martin;
  AllerAEnregistrement(TableProfesseurs, Durand);
  SupprimerEnregistrement(TableProfesseurs);
  PermuterOnglet(OngletNotes, 1);
  EXPECT_EQ(Choix()->NombreColonnes(), 2);
  EXPECT_EQ(Choix()->LargeurColonneNommee(QStringLiteral("ColServiceMatiere")), 125);
  EXPECT_EQ(Choix()->LargeurColonneNommee(QStringLiteral("ColServiceEleve")), 125);
}

}  // namespace

namespace {

// A docked resource list as the real ones lay themselves out: a list panel placed by the area
// rule, holding a list of many rows.
struct ListeAncree {
  TVekPanel* Panneau = nullptr;
  TVekStringList* Liste = nullptr;
  void Placer() {
    DisposerListeRessource(nullptr, Panneau, Liste->LargeurTotale());
    Liste->setGeometry(Panneau->rect());
  }
};

}  // namespace

// The teacher and class lists dock above the service pick list: at each window size class the
// list stops above the pick list's title and its last row can be scrolled into view.
TEST_F(ZoneNotes, ChaqueListeAncreeAtteintSaDerniereLigne) {
  std::map<uint8_t, ListeAncree> ancrees;
  for (uint8_t k : {2, 3}) {
    Listes[k]->SurAfficher = [this, k, &ancrees](QWidget* Panneau, int32_t) {
      auto* Hote = static_cast<TVekPanel*>(Panneau);
      Hotes[k] = Hote;
      ListeAncree& a = ancrees[k];
      if (a.Panneau == nullptr || a.Panneau->parentWidget() != Hote) {
        a.Panneau = new TVekPanel(Hote);
        a.Liste = new TVekStringList(a.Panneau);
        a.Liste->AjouterColonne(QStringLiteral("Nom"), 120, {}, {}, {}, {}, QString());
        a.Liste->FixerNombreLignes(80, 0);
      }
      a.Panneau->show();
      Listes[k]->SurRetailler = [&a] { a.Placer(); };
    };
  }
  const struct Taille {
    int32_t Largeur, Hauteur;
  } tailles[] = {{630, 370}, {790, 490}, {1014, 660}};
  for (uint8_t page : {0, 1}) {
    const uint8_t k = page == 0 ? 2 : 3;
    PermuterOnglet(OngletNotes, page);
    ASSERT_TRUE(ListeServicesSelectionAffichee);
    // Shown, so that the lists lay out their viewports.
    Hotes[k]->window()->resize(1100, 800);
    Hotes[k]->window()->show();
    for (const Taille& t : tailles) {
      TaillesEcran e{LargeurClient, HauteurUtile, ClasseLargeurEcran, ClasseHauteurEcran};
      ClasserTailleEcran(e, t.Largeur, t.Hauteur);
      LargeurClient = e.LargeurClient;
      HauteurUtile = e.HauteurUtile;
      ClasseLargeurEcran = e.ClasseLargeur;
      ClasseHauteurEcran = e.ClasseHauteur;
      HauteurListe = HauteurUtile - 10;
      Hotes[k]->resize(LargeurClient, HauteurUtile);
      RetaillerNotes();
      const ListeAncree& a = ancrees[k];
      const QWidget* titreChoix = FicheListeServicesSelection->PanelTitreServicesSelection;
      EXPECT_LT(a.Panneau->geometry().bottom(), titreChoix->y()) << int(k) << " " << t.Hauteur;
      EXPECT_GT(a.Panneau->height(), 0);
      // As far down as the scroll bar goes.
      for (int i = 0; i < 100; ++i) a.Liste->Defiler(false, SB_PAGEDOWN);
      const QRect derniere = a.Liste->CellRect(0, a.Liste->RowCount() - 1);
      EXPECT_FALSE(derniere.isEmpty()) << int(k) << " " << t.Hauteur;
      EXPECT_LE(derniere.bottom(), a.Liste->viewport()->height()) << int(k) << " " << t.Hauteur;
    }
  }
  for (uint8_t k : {2, 3}) Listes[k]->SurRetailler = nullptr;
}
