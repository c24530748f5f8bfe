#include "DemandeDirecte.h"
#include "KalPrSer.h"

#include "EcoleListes.h"

#include "EcnAffService.h"
#include "KalAffService.h"
#include "KalService.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Martin teaches Anglais in 2nde B and Breton in 2nde A, Durand Anglais in 1ere C.
class ServicesImprimes : public ListesImprimees {
 protected:
  void SetUp() override {
    ListesImprimees::SetUp();
    auto mat = Zero<TypeMatiere>();
    mat.Identifiant = 91;
    mat.Code = "BRE";
    mat.Libelle = "Breton";
    Breton = Inserer(TableMatieres, mat);
    ASSERT_NE(Service(Martin, Anglais, ClasseB, 0), 0u);
    ASSERT_NE(Service(Martin, Breton, ClasseA, 0), 0u);
    ASSERT_NE(Service(Durand, Anglais, ClasseC, 0), 0u);
    OngletCourant = OngletServices;
    ListeRessourceCourante = 2;
    VarianteServices = 1;
    ChoixDocuments = ChoixSelection;
    AjouterElement(Martin, DescripteursListesRessources[2].Selection);
    AjouterElement(Durand, DescripteursListesRessources[2].Selection);
  }
  void TearDown() override {
    VarianteServices = 0;
    ListesImprimees::TearDown();
  }
  // Word boxes of pdftotext -bbox, page by page.
  struct Mot {
    QString Texte;
    double X, Y;
  };
  std::vector<std::vector<Mot>> MotsParPage() const {
    const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
    std::vector<std::vector<Mot>> pages;
    const QRegularExpression re(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(0).startsWith(u"<page"))
        pages.emplace_back();
      else if (!pages.empty())
        pages.back().push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return pages;
  }
  // The request of the services area for those records of the list Liste.
  static TDemandeImpression Demande(uint8_t Liste, const std::vector<uint32_t>& Choisis,
                                    uint8_t Choix = ChoixSelection) {
    return DemandeDe(OngletServices, Liste, Choisis, Choix);
  }
  static const Mot* Premier(const std::vector<Mot>& Mots, const QString& Texte) {
    for (const Mot& m : Mots)
      if (m.Texte == Texte) return &m;
    return nullptr;
  }
  uint32_t Breton = 0;
};

TEST_F(ServicesImprimes, ImpressionSepareeUneFeuilleParProfesseurDansLOrdreDeLEcran) {
  ParametresImpressionServices.ImpressionSeparee[1] = 1;
  MoteurServices(Demande(2, {Martin, Durand}));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(u"Liste des services du Professeur Martin"_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains(u"Liste des services du Professeur Durand"_s)) << pages[1].toStdString();
  EXPECT_FALSE(pages[0].contains(u"1ere C"_s));
  EXPECT_FALSE(pages[1].contains(u"Breton"_s));
  for (const QString& t : {u"Matière"_s, u"Classe>Groupe"_s, u"Professeur"_s, u"Nb. dev."_s, u"Coef. moy. gén."_s})
    EXPECT_TRUE(pages[0].contains(t)) << t.toStdString();
  EXPECT_FALSE(pages[0].contains(u"Coef. moy. m"_s));
  // The services screen's sort: by subject, then by class.
  EXPECT_LT(pages[0].indexOf(u"Anglais"_s), pages[0].indexOf(u"Breton"_s));
  TDemandeImpression parEleve = Demande(2, {Martin, Durand});
  parEleve.ColonnesTriServices[2][0] = u"ColServiceEleve"_s;
  MoteurServices(parEleve);
  const QStringList parClasse = Pages();
  ASSERT_EQ(parClasse.size(), 2);
  EXPECT_LT(parClasse[0].indexOf(u"Breton"_s), parClasse[0].indexOf(u"Anglais"_s));
  // The screens' list is not the engine's.
  EXPECT_EQ(ListeServicesCourante, nullptr);
}

// The engine prints what the request names, whatever the screens hold: Durand alone, while
// the screens have Martin and Durand selected and no area shown.
TEST_F(ServicesImprimes, LaDemandeSeuleDecide) {
  ParametresImpressionServices.ImpressionSeparee[1] = 1;
  TDemandeImpression demande;
  demande.Onglet = 2;
  demande.Liste = 2;
  AjouterElement(Durand, demande.Selection(2));
  OngletCourant = 0;
  ListeRessourceCourante = 0;
  MoteurServices(demande);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Liste des services du Professeur Durand"_s)) << pages[0].toStdString();
  EXPECT_FALSE(pages[0].contains(u"Martin"_s));
}

TEST_F(ServicesImprimes, SansImpressionSepareeUnSeulTitre) {
  ParametresImpressionServices.ImpressionSeparee[1] = 0;
  MoteurServices(Demande(2, {Martin, Durand}));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].count(u"Liste des services"_s), 1);
  EXPECT_FALSE(pages[0].contains(u" du Professeur"_s));
  EXPECT_TRUE(pages[0].contains(u"Breton"_s));
  EXPECT_TRUE(pages[0].contains(u"1ere C"_s));
}

TEST_F(ServicesImprimes, LesClassesOntSixColonnesEtLeurNom) {
  VarianteServices = 3;
  MoteurServices(Demande(3, {ClasseA}));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Liste des services de la Classe 2nde A"_s)) << pages[0].toStdString();
  // The narrow columns' titles whole, over two lines where needed.
  const QString mots = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).simplified();
  for (const char* titre : {"Coef. moy. mat.", "Nb. dev.", "Coef. moy. gén."})
    EXPECT_TRUE(mots.contains(QString::fromUtf8(titre))) << titre << "\n" << mots.toStdString();
  EXPECT_TRUE(pages[0].contains(u"Breton"_s));
  EXPECT_FALSE(pages[0].contains(u"1ere C"_s));
}

TEST_F(ServicesImprimes, SansListeChaqueServiceUneFois) {
  VarianteServices = 0;
  MoteurServices(Demande(0, {}, ChoixTout));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].count(u"Breton"_s), 1);
  EXPECT_EQ(pages[0].count(u"Anglais"_s), 2);
  EXPECT_EQ(pages[0].count(u"1ere C"_s), 1);
  EXPECT_FALSE(pages[0].contains(u" de la Classe"_s));
}

TEST_F(ServicesImprimes, SansDocumentRienNEstImprime) {
  MoteurServices(Demande(2, {}));
  EXPECT_FALSE(QFile::exists(Fichier));
}

TEST_F(ServicesImprimes, UnTexteTropLargeSeCoupeAuxVirgulesEtPousseLaLigneSuivante) {
  auto mat = Zero<TypeMatiere>();
  mat.Identifiant = 92;
  mat.Code = "HG";
  mat.Libelle = "Aaa, Bbbb, Ccccc, Dd";
  const uint32_t hg = Inserer(TableMatieres, mat);
  ASSERT_NE(Service(Martin, hg, ClasseA, 0), 0u);
  ParametresImpressionServices.MargeGauche[1] = 120;
  ParametresImpressionServices.MargeDroite[1] = 120;
  ParametresImpressionServices.TailleStandard[1] = 10;
  MoteurServices(Demande(2, {Martin}));
  const auto pages = MotsParPage();
  ASSERT_EQ(pages.size(), 1u);
  const auto& mots = pages[0];
  const Mot* a = Premier(mots, u"Aaa,"_s);
  const Mot* d = Premier(mots, u"Dd"_s);
  const Mot* anglais = Premier(mots, u"Anglais"_s);
  const Mot* breton = Premier(mots, u"Breton"_s);
  ASSERT_TRUE(a && d && anglais && breton);
  // The cut lines start at the cell's left edge, one under the other.
  EXPECT_NEAR(a->X, d->X, 0.5);
  EXPECT_GT(d->Y, a->Y + 1);
  // Rows: Aaa..., then Anglais, then Breton; the row after the cut cell starts below its last line.
  EXPECT_GT(anglais->Y, d->Y);
  const double pasSimple = breton->Y - anglais->Y;
  EXPECT_GT(anglais->Y - a->Y, pasSimple + 1);
}

TEST_F(ServicesImprimes, LesLargeursDeColonnes) {
  struct Cas {
    uint8_t Variante;
    int32_t L, T;
    std::vector<int32_t> Attendu;
  } cas[] = {
      {1, 1500, 10, {400, 400, 400, 100, 200}},
      {0, 1500, 11, {401, 401, 401, 101, 201}},
      {3, 1800, 10, {500, 500, 500, 100, 100, 100}},
      {2, 1810, 1, {501, 501, 501, 101, 101, 111}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Variante) << " " << c.L << " " << c.T);
    EXPECT_EQ(LargeursColonnesServices(c.Variante, c.L, c.T), c.Attendu);
  }
}

TEST_F(ServicesImprimes, UnePageNeufeAvantUneLigneTropBasse) {
  // Enough services to pass the bottom of a landscape page at the largest size.
  for (int i = 0; i < 40; ++i) {
    auto mat = Zero<TypeMatiere>();
    mat.Identifiant = 200 + i;
    mat.Code.Affecter(QString(u"M%1"_s).arg(i));
    mat.Libelle.Affecter(QString(u"Matiere %1"_s).arg(i, 2, 10, QChar(u'0')));
    ASSERT_NE(Service(Durand, Inserer(TableMatieres, mat), ClasseB, 0), 0u);
  }
  ParametresImpressionServices.TailleStandard[1] = 10;
  ParametresImpressionServices.ImpressionSeparee[1] = 1;
  MoteurServices(Demande(2, {Durand}));
  const auto pages = MotsParPage();
  ASSERT_GE(pages.size(), 2u);
  // Each page keeps a margin of two standard lines above the frame's bottom: the lowest row of
  // the first page starts above the limit, and the titles come again on the next one.
  const double pixel = 72.0 / Imprimante.ResolutionX();
  double plusBas = 0;
  for (const Mot& m : pages[0])
    if (m.Texte.startsWith(u"Matiere") == false && m.Texte.size() == 2 && m.Texte[0].isDigit()) plusBas = std::max(plusBas, m.Y);
  // A heading row starts one step under the line that separates it from the row before.
  const int32_t rangee = 6 * TaillePolice / 5, pas = 2 * rangee / 3;
  const double limite = (MargeHaut + HauteurUtile - 2 * TaillePolice) * pixel;
  EXPECT_LT(plusBas, limite + pas * pixel + 1);
  EXPECT_GT(plusBas, limite - (rangee + pas) * pixel - 1);
  EXPECT_NE(Premier(pages[1], u"Nb."_s), nullptr);
  EXPECT_NE(Premier(pages[1], u"Durand"_s), nullptr);
}

}  // namespace
