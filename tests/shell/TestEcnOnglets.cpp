#include "EcnOnglets.h"
#include "EcransScriptes.h"
#include "VekPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTabBar>

#include <memory>
#include <string>
#include <vector>

namespace {

// An area or a list whose operations write what they are asked into a journal.
class ZoneJournal : public TZoneEcran {
 public:
  ZoneJournal(GenreZone Genre, uint8_t Numero, std::vector<std::string>& Journal)
      : TZoneEcran(Genre, Numero), I(Numero), EstListe(Genre == GenreListe), J(Journal) {}
  void Afficher(QWidget*, int32_t s) override {
    if (EstListe) {
      J.push_back("LA" + std::to_string(I));
      return;
    }
    J.push_back("A" + std::to_string(I) + "." + std::to_string(s));
    OngletCourant = I;
    DescripteursOnglets[I].DernierSousOnglet = s;
  }
  void Masquer() override {
    if (EstListe) {
      J.push_back("LD" + std::to_string(I));
      return;
    }
    if (OngletCourant != I) return;
    J.push_back("M" + std::to_string(I));
    OngletCourant = 0;
  }
  void Rafraichir(uint8_t a) override {
    J.push_back(EstListe ? "LR" + std::to_string(I) : "R" + std::to_string(I) + "." + std::to_string(a));
  }
  void Retailler() override {}

 private:
  uint8_t I;
  bool EstListe;
  std::vector<std::string>& J;
};

// Areas and lists whose operations write what they are asked into a journal.
class Repartiteur : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint8_t i = 1; i <= 5; ++i) {
      Zones.push_back(std::make_unique<ZoneJournal>(TZoneEcran::GenreOnglet, i, Journal));
      Zones.push_back(std::make_unique<ZoneJournal>(TZoneEcran::GenreListe, i, Journal));
    }
    InitialiserOnglets();
    Journal.clear();
  }
  void TearDown() override {
    LibererOnglets();
    Zones.clear();
  }
  std::vector<std::string> Journal;
  std::vector<std::unique_ptr<ZoneJournal>> Zones;
  EcransScriptes Ecrans;
};

TEST_F(Repartiteur, ChargementMontreLaPremiereZone) {
  EXPECT_EQ(OngletCourant, 1);
  EXPECT_EQ(DescripteursOnglets[3].Couleur, 0x0080FFu);
}

TEST_F(Repartiteur, PermuterOnglet) {
  struct Cas {
    uint8_t Onglet;
    int32_t SousOnglet;
    std::vector<std::string> Attendu;
  };
  const Cas cas[] = {
      {1, 0, {}},                 // already shown: nothing at all
      {1, 2, {"A1.2"}},           // another page of the current area: it is not hidden
      {3, 0, {"M1", "A3.0"}},
      {0, 0, {"M3"}},             // no area: every area hidden
      {4, 1, {"A4.1"}},
  };
  for (const Cas& c : cas) {
    Journal.clear();
    PermuterOnglet(c.Onglet, c.SousOnglet);
    EXPECT_EQ(Journal, c.Attendu) << int(c.Onglet) << "." << c.SousOnglet;
  }
}

TEST_F(Repartiteur, PermuterListeRessource) {
  PermuterListeRessource(3, nullptr, 0);
  EXPECT_EQ(Journal, (std::vector<std::string>{"LD1", "LD2", "LD3", "LD4", "LD5", "LA3", "LR3"}));
  Journal.clear();
  PermuterListeRessource(3, nullptr, 0);  // the same list: refreshed only
  EXPECT_EQ(Journal, (std::vector<std::string>{"LR3"}));
  Journal.clear();
  RafraichirAffichage(true, 0);
  RafraichirAffichage(false, 7);
  EXPECT_EQ(Journal, (std::vector<std::string>{"LR3", "R1.7"}));
  Journal.clear();
  FermerListeRessource();
  EXPECT_EQ(ListeRessourceCourante, 0);
  EXPECT_EQ(Journal.size(), 5u);
}

TEST_F(Repartiteur, UneEditionEnCoursEstAnnuleeAvantDeRafraichir) {
  int annulations = 0;
  Ecrans.AnnulerEditionEnCours = [&] {
    ++annulations;
    return true;
  };
  RafraichirAffichage(false, 0);
  RetaillerAffichage();
  EXPECT_EQ(annulations, 2);
  Ecrans.AnnulerEditionEnCours = [] { return false; };
}

TEST_F(Repartiteur, DechargementVideLesSelections) {
  AjouterElement(4, DescripteursListesRessources[5].Selection);
  LibererOnglets();
  EXPECT_EQ(OngletCourant, 0);
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 0u);
  InitialiserOnglets();
}

// A menu command reaches the current list only, and only a command it has.
TEST_F(Repartiteur, UneCommandeDuMenuVaALaListeCourante) {
  static std::vector<std::string> commandes;
  commandes.clear();
  Zones[5]->AjouterCommande("CmdToutSelectionner", [] { commandes.push_back("3"); });
  Zones[3]->AjouterCommande("CmdToutSelectionner", [] { commandes.push_back("2"); });
  EXPECT_FALSE(ExecuterCommandeListe("CmdToutSelectionner"));  // no current list
  PermuterListeRessource(3, nullptr, 0);
  EXPECT_TRUE(ExecuterCommandeListe("CmdToutSelectionner"));
  EXPECT_FALSE(ExecuterCommandeListe("CmdSupprimerSelection"));
  EXPECT_EQ(commandes, (std::vector<std::string>{"3"}));
}

// A screen area leaves the dispatcher when it is destroyed: nothing can call it any more.
TEST_F(Repartiteur, UneZoneDetruiteQuitteLeRepartiteur) {
  {
    ZoneJournal remplacante(TZoneEcran::GenreOnglet, 2, Journal);
    EXPECT_EQ(ZoneOnglet(2), &remplacante);
  }
  EXPECT_EQ(ZoneOnglet(2), nullptr);
  Zones.clear();
  for (uint8_t i = 1; i <= 5; ++i) EXPECT_EQ(ZoneListeRessource(i), nullptr) << int(i);
  Journal.clear();
  PermuterOnglet(3, 0);
  PermuterListeRessource(3, nullptr, 0);
  RafraichirAffichage(false, 0);
  EXPECT_TRUE(Journal.empty());
}

// An area's tab widget paints the pixels a plain one paints, over the whole widget or the part
// a repaint asks: the tabs' strip, a band across the frame's top edge, the middle of the page.
TEST(OngletsZone, PeintCommeUnOngletOrdinaire) {
  QTabWidget ordinaire;
  TOngletsZone zone;
  for (QTabWidget* o : {&ordinaire, static_cast<QTabWidget*>(&zone)}) {
    for (const char* titre : {"Matières", "Professeurs", "Elèves"}) o->addTab(new QWidget, QString::fromUtf8(titre));
    o->setCurrentIndex(1);
    o->resize(420, 300);
    o->show();
  }
  QApplication::processEvents();
  const QRect barre = zone.tabBar()->geometry();
  const struct {
    const char* Nom;
    QRegion Region;
  } cas[] = {{"tout", QRegion(zone.rect())},
             {"la barre", QRegion(barre)},
             {"le bord du cadre", QRegion(QRect(0, barre.bottom() - 3, 420, 8))},
             {"deux morceaux", QRegion(QRect(5, 5, 100, 150)) + QRegion(QRect(300, 200, 100, 90))}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    QImage images[2];
    int k = 0;
    for (QTabWidget* o : {&ordinaire, static_cast<QTabWidget*>(&zone)}) {
      QImage& image = images[k++];
      image = QImage(o->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(QColor(40, 160, 90));
      o->render(&image, QPoint(), c.Region, QWidget::DrawChildren);
    }
    EXPECT_TRUE(images[0] == images[1]);
  }
}

}  // namespace
