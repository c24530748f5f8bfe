#include <string>
#include <vector>

#include "EcoleGraphes.h"

using namespace Qt::StringLiterals;

namespace {

// The graph options a print command hands the engine.
void Options(uint8_t Repartition, uint8_t Niveau) {
  TDemandeImpression d;
  d.AvecRepartition = Repartition;
  d.AvecMoyenneNiveau = Niveau;
  FixerDemandeGraphe(d);
}

TEST(PrefixeTitreGraphe, DocumentsEtGenres) {
  struct Cas {
    uint8_t Documents;
    int32_t Genre;
    QString Prefixe;
  };
  const Cas cas[] = {
      {1, 1, u"Histogramme des moyennes de "_s},
      {3, 2, u"Profil de l'élève "_s},
      {2, 3, u"Ecart des moyennes : "_s},
      {1, 4, u"Moyennes de "_s},
      {4, 1, u"Histogramme des moyennes de la classe : "_s},
      {5, 2, u"Profil de la classe : "_s},
      {4, 3, u"Ecart avec la moyenne du niveau : "_s},
      {5, 4, u"Moyennes de "_s},
      {6, 2, u"Moyennes comparées des classes : "_s},
      {7, 3, u"Moyennes comparées des élèves : "_s},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << int(c.Documents) << " " << c.Genre);
    DocumentsGraphe = c.Documents;
    GenreGraphe = c.Genre;
    PrefixeTitreGraphe = u"ancien"_s;
    ChoisirPrefixeTitreGraphe();
    EXPECT_EQ(PrefixeTitreGraphe, c.Prefixe);
  }
  // No choice yet: the prefix is left as it is.
  DocumentsGraphe = 0;
  PrefixeTitreGraphe = u"ancien"_s;
  ChoisirPrefixeTitreGraphe();
  EXPECT_EQ(PrefixeTitreGraphe, u"ancien"_s);
  OublierGraphesImprimes();
}

TEST(LargeurGroupeGraphe, SelonOptions) {
  struct Cas {
    uint8_t Repartition, Niveau;
    std::vector<size_t> Eleves;  // per entry: 0 a class bar
    int32_t Largeur;
  };
  const Cas cas[] = {
      {0, 0, {0}, 31}, {1, 0, {0}, 92}, {1, 1, {0}, 112}, {0, 1, {2}, 82}, {1, 0, {3, 0}, 61 + 93 + 61 + 31},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Largeur);
    Options(c.Repartition, c.Niveau);
    TypeGrapheMatiere g = GrapheEssai(u"X"_s, 0, N(10), {});
    for (size_t n : c.Eleves) {
      TypeInfosMatiere m;
      TypeGrapheService s;
      s.Eleves.resize(n);
      m.Services.push_back(s);
      g.Ressources[0].Matieres.push_back(m);
    }
    EXPECT_EQ(LargeurGroupeGraphe(g, 30), c.Largeur);
  }
  OublierGraphesImprimes();
}

// The cut into pages of data made by hand.
class Repartition : public ::testing::Test {
 protected:
  void TearDown() override { OublierGraphesImprimes(); }
  static void Remplir(int Enregistrements, std::initializer_list<EntreeEssai> Entrees) {
    DonneesGrapheImpression.clear();
    for (int i = 0; i < Enregistrements; ++i)
      DonneesGrapheImpression.push_back(GrapheEssai(u"G%1"_s.arg(i), 0xFF, N(10), Entrees, i));
  }
};

TEST_F(Repartition, BarresCoupeesEntieres) {
  Options(1, 0);
  GenreGraphe = 1;
  // 92 units a group: eleven fit (10 + 11 x 92 = 1022), the twelfth starts a page.
  Remplir(12, {{N(12), {}}});
  RepartirGrapheEnPages();
  ASSERT_EQ(NombrePagesGraphe, 2);
  EXPECT_EQ(PagesGraphe[0].Nombre, 11);
  EXPECT_EQ(PagesGraphe[0].Utilisee, 1022);
  EXPECT_EQ(PagesGraphe[0].BordsDroits.front(), 102);
  EXPECT_EQ(PagesGraphe[0].BordsDroits.back(), 1022);
  EXPECT_EQ(PagesGraphe[1].Nombre, 1);
  EXPECT_EQ(PagesGraphe[1].BordsDroits[0], 102);
  // With the level band each group is 112: nine fit (1018), then nine more.
  Options(1, 1);
  Remplir(18, {{N(12), {}}});
  RepartirGrapheEnPages();
  ASSERT_EQ(NombrePagesGraphe, 2);
  EXPECT_EQ(PagesGraphe[0].Nombre, 9);
  EXPECT_EQ(PagesGraphe[0].Utilisee, 1018);
  EXPECT_EQ(PagesGraphe[1].Nombre, 9);
  for (const LigneGraphe& l : PagesGraphe) EXPECT_LE(l.Utilisee, 1047);
}

TEST_F(Repartition, EcartsAuDelaAbandonnes) {
  GenreGraphe = 3;
  // 20 subjects: 10 + 18 x 56 = 1018; the last two are not placed.
  Remplir(4, {{N(12), {}}, {N(11), {}}, {N(9), {}}, {N(8), {}}, {N(7), {}}});
  RepartirGrapheEnPages();
  ASSERT_EQ(NombrePagesGraphe, 1);
  EXPECT_EQ(PagesGraphe[0].Nombre, 18);
  EXPECT_EQ(PagesGraphe[0].BordsDroits.front(), 66);
  EXPECT_EQ(PagesGraphe[0].Utilisee, 1018);
  // The entries walk the records, resources, subjects and entries in order.
  ObjetGrapheClasse e;
  ASSERT_TRUE(EntreeGrapheDePage(6, 0, e));
  EXPECT_EQ(e.Graphe->Nom, u"G1"_s);
  EXPECT_EQ(e.Matiere->TexteCourt, u"M2"_s);
  EXPECT_FALSE(EntreeGrapheDePage(20, 0, e));
}

TEST_F(Repartition, ProfilSurUnePage) {
  GenreGraphe = 2;
  Remplir(30, {{N(12), {}}});
  RepartirGrapheEnPages();
  ASSERT_EQ(NombrePagesGraphe, 1);
  EXPECT_EQ(PagesGraphe[0].Nombre, 0);
}

// ---- Documents and titles on the school ----

TEST_F(GraphesImprimes, DocumentsDesChoix) {
  ChoisirDemande({ClasseB, ClasseA}, {Anne, Yann});
  EXPECT_EQ(NombreDocumentsDuChoix(1), 2);
  EXPECT_EQ(NombreDocumentsDuChoix(2), 3);  // Yann, Anne, Maiwenn
  EXPECT_EQ(NombreDocumentsDuChoix(3), 4);
  EXPECT_EQ(NombreDocumentsDuChoix(4), 2);
  EXPECT_EQ(NombreDocumentsDuChoix(5), 3);
  EXPECT_EQ(NombreDocumentsDuChoix(6), 1);
  EXPECT_EQ(NombreDocumentsDuChoix(7), 1);
  GenreGraphe = 1;
  // Selected classes by name: 2nde A first though picked second.
  Documents(4);
  QString court;
  TitreCourtGraphe(1, court);
  EXPECT_EQ(court, u"Résultats de la 2nde A"_s);
  TitreCourtGraphe(2, court);
  EXPECT_EQ(court, u"Résultats de la 2nde B"_s);
  // Students in the order picked.
  Documents(1);
  QString titre;
  TitrePageGraphe(1, titre);
  EXPECT_EQ(titre, u"Histogramme des moyennes de Anne Le Gall"_s);
}

TEST_F(GraphesImprimes, Titres) {
  struct Cas {
    uint8_t Documents;
    int32_t Genre;
    bool AvecEleves;
    uint8_t Identite;
    QString Titre, Court;
  };
  const Cas cas[] = {
      {1, 1, true, 1, u"Histogramme des moyennes de Yann Le Gall"_s, u"Résultats de Le Gall"_s},
      {1, 3, true, 1, u"Ecart des moyennes : Yann Le Gall / 2nde A"_s, u"Résultats de Le Gall"_s},
      {1, 1, true, 0, u"Histogramme des moyennes de "_s, u"Résultats de Le Gall"_s},
      {4, 2, false, 1, u"Profil de la classe : 2nde A"_s, u"Résultats de la 2nde A"_s},
      {4, 3, false, 1, u"Ecart avec la moyenne du niveau : 2nde A / niveau 2nde"_s, u"Résultats de la 2nde A"_s},
      // A deviation of a class names it only when no student is picked.
      {4, 3, true, 1, u"Ecart avec la moyenne du niveau : "_s, u"Résultats de la 2nde A"_s},
      {6, 1, false, 1, u"Moyennes comparées des classes : 2nde A, 2nde B"_s, u"Comparaison classes"_s},
      {7, 1, true, 1, u"Moyennes comparées des élèves : Le Gall, Le Gall"_s, u"Comparaison élèves"_s},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Titre.toStdString());
    if (c.AvecEleves)
      ChoisirDemande({ClasseA, ClasseB}, {Yann, Anne});
    else
      ChoisirDemande({ClasseA, ClasseB}, {});
    GenreGraphe = c.Genre;
    AjouterIdentiteGraphe = c.Identite;
    Documents(c.Documents);
    QString titre, court;
    TitrePageGraphe(1, titre);
    TitreCourtGraphe(1, court);
    EXPECT_EQ(titre, c.Titre);
    EXPECT_EQ(court, c.Court);
  }
}

// A document past the selection: no data, one empty page, no short title, the bare prefix.
TEST_F(GraphesImprimes, DocumentAbsent) {
  ChoisirDemande({ClasseA}, {Yann});
  GenreGraphe = 1;
  Documents(1);
  EXPECT_GT(PreparerDocumentGraphe(1), 0);
  EXPECT_EQ(PreparerDocumentGraphe(2), 0);
  EXPECT_TRUE(DonneesGrapheImpression.empty());
  RepartirGrapheEnPages();
  ASSERT_EQ(NombrePagesGraphe, 1);
  EXPECT_EQ(PagesGraphe[0].Nombre, 0);
  QString titre, court;
  TitrePageGraphe(2, titre);
  TitreCourtGraphe(2, court);
  EXPECT_EQ(titre, u"Histogramme des moyennes de "_s);
  EXPECT_TRUE(court.isEmpty());
}

// The document's data: a student's averages as sub-entries of his class's entries; the screens'
// graph table and service list are left as they were.
TEST_F(GraphesImprimes, DonneesDuDocumentSansToucherLesEcrans) {
  TableGrapheMatieres.push_back(GrapheEssai(u"Ecran"_s, 0, N(10), {{N(5), {}}}));
  TypeListeServices* courante = ListeServicesCourante;
  ChoisirDemande({ClasseA}, {Anne, Yann});
  GenreGraphe = 1;
  Documents(1);
  ASSERT_EQ(PreparerDocumentGraphe(2), 2);  // Yann: English and maths
  std::vector<std::string> vues;
  for (const TypeGrapheMatiere* g : EnregistrementsGraphe())
    for (const TypeInfosRessource& r : g->Ressources)
      for (const TypeInfosMatiere& m : r.Matieres)
        for (const TypeGrapheService& s : m.Services) {
          ASSERT_EQ(s.Eleves.size(), 1u);
          vues.push_back(g->Nom.toStdString() + " " + std::to_string(s.Histogramme.Moyenne) + " " +
                         std::to_string(s.Eleves[0].Moyenne));
        }
  std::sort(vues.begin(), vues.end());
  EXPECT_EQ(vues, (std::vector<std::string>{"Langues " + std::to_string(N(14)) + " " + std::to_string(N(12)),
                                            "Sciences " + std::to_string(N(9)) + " " + std::to_string(N(8))}));
  // A class document: its own entries without sub-entries.
  ChoisirDemande({ClasseB, ClasseC}, {});
  Documents(5);
  ASSERT_EQ(PreparerDocumentGraphe(3), 1);  // 2nde B
  EXPECT_EQ(EnregistrementsGraphe()[0]->Ressources[0].Nom, u"2nde B"_s);
  EXPECT_TRUE(EnregistrementsGraphe()[0]->Ressources[0].Matieres[0].Services[0].Eleves.empty());
  ASSERT_EQ(TableGrapheMatieres.size(), 1u);
  EXPECT_EQ(TableGrapheMatieres[0].Nom, u"Ecran"_s);
  EXPECT_EQ(ListeServicesCourante, courante);
  EXPECT_EQ(ListeServicesEcran.Lignes, nullptr);
  TableGrapheMatieres.clear();
}

// Every student's document: the same data whether the level averages and distributions are
// kept from one document to the next or computed each time.
TEST_F(GraphesImprimes, CalculsGardesIdentiques) {
  ChoisirDemande({}, {});
  GenreGraphe = 1;
  Documents(3);
  auto lire = [] {
    std::vector<std::string> v;
    for (int32_t n = 1; n <= 4; ++n) {
      PreparerDocumentGraphe(n);
      for (const TypeGrapheMatiere* g : EnregistrementsGraphe())
        for (const TypeInfosRessource& r : g->Ressources)
          for (const TypeInfosMatiere& m : r.Matieres)
            for (const TypeGrapheService& s : m.Services) {
              std::string e = std::to_string(n) + " " + g->Nom.toStdString() + " " + g->Niveau.Nom.toStdString() + " " +
                              std::to_string(g->Niveau.Moyenne) + " " + r.Nom.toStdString() + " " +
                              std::to_string(s.Histogramme.Moyenne) + " " + std::to_string(s.NombreEleves);
              for (uint16_t c : s.Histogramme.Valeurs) e += " " + std::to_string(c);
              for (const TypeGrapheEleve& l : s.Eleves) e += " [" + std::to_string(l.Moyenne) + "]";
              v.push_back(e);
            }
    }
    return v;
  };
  const std::vector<std::string> calcules = lire();
  ASSERT_EQ(calcules.size(), 6u) << ::testing::PrintToString(calcules);
  GardeCalculsGraphes garde;
  EXPECT_EQ(lire(), calcules);
  EXPECT_EQ(lire(), calcules);
}

}  // namespace
