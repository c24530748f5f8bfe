#include "VCLAlign.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>

namespace {

// The panel docked into a host goes back to its first owner when the host is freed, even after
// moving from host to host; a panel given back before leaves the freed host alone.
TEST(VCLAlign, AncrageRenduALaLiberationDeLHote) {
  QWidget proprietaire;
  QPointer<QWidget> panneau = new QWidget(&proprietaire);
  auto* hote1 = new QWidget;
  auto* hote2 = new QWidget;
  AncrerDansHote(panneau, hote1);
  AncrerDansHote(panneau, hote2);
  delete hote1;
  ASSERT_FALSE(panneau.isNull());
  EXPECT_EQ(panneau->parent(), hote2);
  delete hote2;
  ASSERT_FALSE(panneau.isNull());
  EXPECT_EQ(panneau->parent(), &proprietaire);
  EXPECT_TRUE(panneau->isHidden());

  auto* hote3 = new QWidget;
  AncrerDansHote(panneau, hote3);
  panneau->setParent(&proprietaire);
  auto* ailleurs = new QWidget;
  panneau->setParent(ailleurs);  // moved by other code: the old host's guard leaves it alone
  delete hote3;
  EXPECT_EQ(panneau->parent(), ailleurs);
  delete ailleurs;
  EXPECT_TRUE(panneau.isNull());

  // A host inside the owner goes with the owner, and the panel with them.
  auto* fiche = new QWidget;
  auto* dedans = new QWidget(fiche);
  QPointer<QWidget> p = new QWidget(fiche);
  AncrerDansHote(p, dedans);
  delete fiche;
  EXPECT_TRUE(p.isNull());
}

// A panel made in its host for a form is given back to that form when the host goes, as a
// docked one is; docked again elsewhere, it still goes back to the form.
TEST(VCLAlign, UnPanneauCreeDansLHoteRevientASaFiche) {
  QWidget fiche;
  auto* hote = new QWidget;
  QPointer<QWidget> panneau = new QWidget(hote);
  AncrerCreeDansHote(panneau, &fiche);
  EXPECT_EQ(panneau->parent(), hote);
  delete hote;
  ASSERT_FALSE(panneau.isNull());
  EXPECT_EQ(panneau->parent(), &fiche);
  EXPECT_TRUE(panneau->isHidden());

  auto* premier = new QWidget;
  auto* second = new QWidget;
  panneau->setParent(premier);
  AncrerCreeDansHote(panneau, &fiche);
  AncrerDansHote(panneau, second);
  delete premier;
  EXPECT_EQ(panneau->parent(), second);
  delete second;
  ASSERT_FALSE(panneau.isNull());
  EXPECT_EQ(panneau->parent(), &fiche);
}

// A panel whose font is its own moves between a form and a host of other fonts without any of
// its controls being told, and they keep the font they were made with. Without it they are told.
TEST(VCLAlign, UnPanneauALaPoliceFigeeSeDeplaceSansRienDire) {
  struct Compteur : QObject {
    int Changements = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::FontChange) ++Changements;
      return false;
    }
  };
  for (const bool figee : {true, false}) {
    QWidget fiche, hote;
    QFont police(QStringLiteral("DejaVu Serif"));
    police.setPixelSize(17);
    police.setItalic(true);
    hote.setFont(police);
    auto* panneau = new QWidget(&hote);
    if (figee) FigerPolice(panneau);
    auto* libelle = new QLabel(QStringLiteral("Du : "), panneau);
    const QFont avant = libelle->font();
    Compteur compteur;
    libelle->installEventFilter(&compteur);
    panneau->setParent(&fiche);
    panneau->setParent(&hote);
    panneau->setParent(&fiche);
    if (figee) {
      EXPECT_EQ(compteur.Changements, 0);
      EXPECT_EQ(libelle->font(), avant);
      EXPECT_EQ(libelle->font().pixelSize(), 17);
    } else {
      EXPECT_GT(compteur.Changements, 0);
      EXPECT_NE(libelle->font(), avant);
    }
  }
}

TEST(VCLAlign, HautBasGaucheDroiteEtClient) {
  std::vector<ElementAligne> e = {{alClient, QRect(0, 0, 1, 1)},   {alRight, QRect(0, 0, 5, 1)},
                                  {alLeft, QRect(0, 0, 15, 1)},    {alBottom, QRect(0, 0, 1, 20)},
                                  {alTop, QRect(0, 0, 1, 10)},     {alNone, QRect(3, 4, 5, 6)}};
  AlignerRectangles(e, QRect(0, 0, 100, 80));
  EXPECT_EQ(e[4].Limites, QRect(0, 0, 100, 10));
  EXPECT_EQ(e[3].Limites, QRect(0, 60, 100, 20));
  EXPECT_EQ(e[2].Limites, QRect(0, 10, 15, 50));
  EXPECT_EQ(e[1].Limites, QRect(95, 10, 5, 50));
  EXPECT_EQ(e[0].Limites, QRect(15, 10, 80, 50));
  EXPECT_EQ(e[5].Limites, QRect(3, 4, 5, 6));
}

TEST(VCLAlign, OrdreSelonLaPositionCourante) {
  std::vector<ElementAligne> e = {{alTop, QRect(0, 30, 1, 10)}, {alTop, QRect(0, 5, 1, 7)},
                                  {alBottom, QRect(0, 40, 1, 4)}, {alBottom, QRect(0, 70, 1, 3)}};
  AlignerRectangles(e, QRect(2, 2, 50, 100));
  EXPECT_EQ(e[1].Limites, QRect(2, 2, 50, 7));
  EXPECT_EQ(e[0].Limites, QRect(2, 9, 50, 10));
  EXPECT_EQ(e[3].Limites, QRect(2, 99, 50, 3));  // the lowest goes to the bottom first
  EXPECT_EQ(e[2].Limites, QRect(2, 95, 50, 4));
}

TEST(VCLAlign, LesControlesCachesNePrennentPasDePlace) {
  QWidget parent;
  parent.resize(60, 40);
  auto* haut = new QWidget(&parent);
  haut->resize(10, 8);
  auto* cache = new QWidget(&parent);
  cache->resize(10, 5);
  auto* client = new QWidget(&parent);
  FixerAlign(haut, alTop);
  FixerAlign(cache, alTop);
  FixerAlign(client, alClient);
  cache->hide();
  AlignerControles(&parent, parent.rect());
  EXPECT_EQ(AlignDe(haut), alTop);
  EXPECT_EQ(AlignDe(&parent), alNone);
  EXPECT_EQ(client->geometry(), QRect(0, 8, 60, 32));
}

}  // namespace
