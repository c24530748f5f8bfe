#include "EcoleProfesseurs.h"

#include "KalAffResultatClasseGraphique.h"
#include "KalAffService.h"

#include <string>
#include <vector>

namespace {

// The distribution: buckets of whole points, the top bucket closed on both sides.
TEST(HistogrammeMoyennes, Tranches) {
  struct Cas {
    std::vector<ValeurNote> Notes;
    bool Facultatif;
    std::vector<std::pair<int, uint16_t>> Tranches;  // the non-empty buckets
    int16_t Bas, Haut;
    uint32_t Max;
    ValeurNote Moyenne;
  };
  const Cas cas[] = {
      {{N(20), N(12)}, false, {{12, 1}, {19, 1}}, 12, 20, 1, N(16)},
      // 12.00 is the highest: both go to bucket 11.
      {{N(12), N(9, 50), N(12), N(10, 50)}, false, {{9, 1}, {10, 1}, {11, 2}}, 9, 12, 2, N(11)},
      {{N(12, 25), N(3, 75)}, false, {{3, 1}, {12, 1}}, 3, 13, 1, N(8)},
      // Special codes are left out of the buckets; a single whole value shows its bucket.
      {{N(8), NoteNonConcernee}, false, {{7, 1}}, 7, 8, 1, N(8)},
      // Every average equal: one full bar, inside the range drawn.
      {{N(12), N(12), N(12)}, false, {{11, 3}}, 11, 12, 3, N(12)},
      {{N(12, 50), N(12, 50)}, false, {{12, 2}}, 12, 13, 2, N(12, 50)},
      {{N(0), N(0)}, false, {{0, 2}}, 0, 1, 2, N(0)},
      // An optional service under 10.00: no result, no bucket.
      {{N(8), N(9)}, true, {}, 0, 0, 0, NoteSansResultat},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Notes.size());
    AccumulateurLocal a;
    for (ValeurNote n : c.Notes) AjouterNoteAccumulateur(n, CoefficientUn, false, a.Acc);
    TypeHistogramme h;
    HistogrammeMoyennes(h, c.Facultatif, a.Acc);
    std::vector<std::pair<int, uint16_t>> tranches;
    for (std::size_t i = 0; i < h.Valeurs.size(); ++i)
      if (h.Valeurs[i] != 0) tranches.emplace_back(static_cast<int>(i), h.Valeurs[i]);
    EXPECT_EQ(tranches, c.Tranches);
    EXPECT_EQ(h.PointBas, c.Bas);
    EXPECT_EQ(h.PointHaut, c.Haut);
    EXPECT_EQ(h.MaxValeurs, c.Max);
    EXPECT_EQ(h.Moyenne, c.Moyenne);
    // Every non-empty bucket lies in the range the graph draws.
    for (const auto& [t, n] : tranches) EXPECT_TRUE(t >= h.PointBas && t < h.PointHaut) << t;
  }
}

TEST(CouleurEmplacementGraphe, Palette) {
  EXPECT_EQ(CouleurEmplacementGraphe(0), 0x0000FFFFu);
  EXPECT_EQ(CouleurEmplacementGraphe(1), 0x0000FFFFu);
  EXPECT_EQ(CouleurEmplacementGraphe(2), 0x0000FF00u);
  EXPECT_EQ(CouleurEmplacementGraphe(7), 0x006666FFu);
  EXPECT_EQ(CouleurEmplacementGraphe(8), 0x0000FFFFu);
}

// The selected classes' services by equivalence, class or group and subject text.
class GraphesClasses : public EcoleProfesseurs {
 protected:
  void SetUp() override {
    EcoleProfesseurs::SetUp();
    InitialiserEnsemble(Classes);
    InitialiserEnsemble(Eleves);
  }
  void TearDown() override {
    ViderGraphesClasse();
    {
      GardeListeServices garde(&Liste);
      ViderListeServices();
    }
    LibererEnsemble(Classes);
    LibererEnsemble(Eleves);
    EcoleProfesseurs::TearDown();
  }

  // Classes in the order picked; students in their slots (0 for a free one).
  void Calculer(std::initializer_list<uint32_t> Ids, std::initializer_list<uint32_t> ElevesChoisis = {}) {
    ViderEnsemble(Classes);
    ViderEnsemble(Eleves);
    Ordre.clear();
    for (uint32_t i : Ids) {
      AjouterElement(i, Classes);
      Ordre.push_back(i);
    }
    for (uint32_t e : ElevesChoisis) AjouterElementEnFin(e, Eleves);
    GardeListeServices garde(&Liste);
    CalculerGraphesClasse(Classes, Ordre, Eleves);
  }

  // Per equivalence: "resource (colour) / subject / mean [students]".
  std::map<std::string, std::vector<std::string>> Contenu() {
    std::map<std::string, std::vector<std::string>> m;
    for (const TypeGrapheMatiere& g : TableGrapheMatieres) {
      std::vector<std::string>& v = m[g.Nom.toStdString() + (g.Vide != 0 ? " (vide)" : "")];
      for (const TypeInfosRessource& r : g.Ressources)
        for (const TypeInfosMatiere& x : r.Matieres)
          for (const TypeGrapheService& s : x.Services) {
            std::string e = r.Nom.toStdString() + " " + QString::number(r.Couleur, 16).toStdString() + " / " +
                            x.Texte.toStdString() + " / " + std::to_string(s.Histogramme.Moyenne);
            for (const TypeGrapheEleve& l : s.Eleves) e += " [" + l.Nom.toStdString() + " " + std::to_string(l.Moyenne) + "]";
            v.push_back(e);
          }
    }
    return m;
  }

  TypeTableauIndices Classes, Eleves;
  std::vector<uint32_t> Ordre;
  TypeListeServices Liste;
};

TEST_F(GraphesClasses, ParEquivalenceEtClasse) {
  auto meta = Zero<TypeMetaMatiere>();
  meta.Identifiant = 82;
  meta.Nom = "Arts";
  const uint32_t arts = Inserer(TableMetaMatieres, meta);
  auto dessin = Zero<TypeMatiere>();
  dessin.Identifiant = 92;
  dessin.Code = "DES";
  dessin.Libelle = "Dessin";
  dessin.MetaMatiere = arts;
  Service(Durand, Inserer(TableMatieres, dessin), ClasseA, 0);  // no grade: dropped
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(AnglaisB, {{Maiwenn, N(9)}});
  Noter(MathsA, {{Yann, N(8)}});
  Calculer({ClasseB, ClasseA});
  std::map<std::string, std::vector<std::string>> contenu = Contenu();
  ASSERT_EQ(contenu.size(), 3u) << ::testing::PrintToString(contenu);
  // Class B picked first takes the first colour.
  ASSERT_EQ(contenu["Langues"].size(), 2u);
  EXPECT_NE(contenu["Langues"][0].find(" ffff / "), std::string::npos) << contenu["Langues"][0];
  EXPECT_NE(contenu["Langues"][0].find("/ " + std::to_string(N(9))), std::string::npos) << contenu["Langues"][0];
  EXPECT_NE(contenu["Langues"][1].find(" ff00 / "), std::string::npos) << contenu["Langues"][1];
  EXPECT_NE(contenu["Langues"][1].find("/ " + std::to_string(N(14))), std::string::npos) << contenu["Langues"][1];
  EXPECT_EQ(contenu["Sciences"].size(), 1u);
  // The equivalence of the service without grades is empty and gives no column.
  EXPECT_TRUE(contenu["Arts (vide)"].empty());
  EXPECT_EQ(NombreColonnesGraphe(), 2);
  // Column 0 holds the two English services, class B's first.
  ASSERT_EQ(NombreObjetsColonneGraphe(0), 2);
  EXPECT_EQ(ObjetColonneGraphe(0, 0).Ressource->Nom, QStringLiteral("2nde B"));
  EXPECT_EQ(ObjetColonneGraphe(0, 1).Service->Histogramme.Moyenne, N(14));
  EXPECT_EQ(ObjetColonneGraphe(0, 2).Service, nullptr);
  // Gaps to the level's English (11.50): 14 is 2.50 above, 9 is 2.50 below; maths alone in its level.
  EXPECT_EQ(EcartMaximalGraphe(), 2 * 2 + 4);
}

// Yann and Maiwenn in the Latin group: its service is entered once, grey, under the group.
TEST_F(GraphesClasses, ServiceDeGroupeUneFois) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  const uint32_t latin = Service(Durand, Anglais, 0, Latin);
  std::vector<PaireServicePeriode> liens;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Parent == latin && TableServices->Classe != 0) liens.push_back({NumeroEnregistrement(TableServices), 1});
  ASSERT_EQ(liens.size(), 2u);
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = 45600;
  TableDevoirs->Coefficient = 256;
  ASSERT_TRUE(CreerDevoir(latin, std::span<const PaireServicePeriode>(liens)));
  const uint32_t d = NumeroEnregistrement(TableDevoirs);
  for (auto [e, n] : {std::pair{Yann, N(10)}, std::pair{Maiwenn, N(14)}}) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = n;
    TableNotesDEleve->Eleve = e;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
  }
  Calculer({ClasseA, ClasseB});
  const std::vector<std::string> langues = Contenu()["Langues"];
  ASSERT_EQ(langues.size(), 1u) << ::testing::PrintToString(langues);
  EXPECT_NE(langues[0].find(" eaeaea / "), std::string::npos) << langues[0];
  EXPECT_NE(langues[0].find("/ " + std::to_string(N(12))), std::string::npos) << langues[0];
  for (const TypeGrapheMatiere& g : TableGrapheMatieres) {
    if (g.Equivalence != Langues) continue;
    ASSERT_EQ(g.Ressources.size(), 1u);
    EXPECT_EQ(g.Ressources[0].PositionClasse, 0u);
  }
}

// With students chosen, each service they follow carries their averages in their colours.
TEST_F(GraphesClasses, ElevesChoisis) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(MathsA, {{Yann, N(8)}});
  Calculer({ClasseA}, {0, Anne});
  ASSERT_EQ(NombreColonnesGraphe(), 1) << ::testing::PrintToString(Contenu());
  const TypeGrapheMatiere* m = ColonnesGrapheClasse()[0];
  ASSERT_EQ(m->Ressources.size(), 1u);
  const TypeGrapheService& s = m->Ressources[0].Matieres[0].Services[0];
  ASSERT_EQ(s.Eleves.size(), 1u);
  EXPECT_EQ(s.Eleves[0].Eleve, Anne);
  EXPECT_EQ(s.Eleves[0].Couleur, 0x0000FF00u);  // her slot is the second
  EXPECT_EQ(s.Eleves[0].Moyenne, N(16));
  // Maths: Anne follows it without an average: the record is empty.
  for (const TypeGrapheMatiere& g : TableGrapheMatieres)
    if (g.Equivalence == Sciences) { EXPECT_EQ(g.Vide, 1); }
}


// One chosen student: his averages trimester by trimester, the period selection given back.
TEST_F(GraphesClasses, EvolutionDUnEleve) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  const PaireServicePeriode lien{S, 2};
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = 45650;
  TableDevoirs->Coefficient = 256;
  ASSERT_TRUE(CreerDevoir(S, std::span<const PaireServicePeriode>(&lien, 1)));
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Note = N(15);
  TableNotesDEleve->Eleve = Yann;
  TableNotesDEleve->Devoir = NumeroEnregistrement(TableDevoirs);
  ASSERT_TRUE(AjouterNoteDEleve());
  PeriodeChoisieParType[1] = 3;
  PeriodeCourante = 2;
  Calculer({ClasseA}, {Yann});
  EXPECT_EQ(ModeSelectionPeriode, 2);
  EXPECT_EQ(PeriodeChoisieParType[1], 3);
  EXPECT_EQ(PeriodeCourante, 2);
  ASSERT_EQ(NombreColonnesEvolution(), 1);
  const TypeGrapheEvolution* m = ColonnesGrapheEvolution()[0];
  EXPECT_EQ(m->Equivalence, Langues);
  ASSERT_EQ(m->Services.size(), 1u);
  EXPECT_EQ(m->Services[0].ServiceRacine, S);
  std::vector<std::pair<std::string, ValeurNote>> periodes;
  for (const TypeMoyennePeriode& p : m->Services[0].Periodes) periodes.emplace_back(p.Titre.toStdString(), p.Moyenne);
  const std::vector<std::pair<std::string, ValeurNote>> attendu = {
      {"Trimestre1", N(12)}, {"Trimestre2", N(15)}, {"Trimestre3", NoteSansResultat}};
  EXPECT_EQ(periodes, attendu);
}

// No evolution for two students, nor with a continuous notation.
TEST_F(GraphesClasses, PasDEvolution) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Calculer({ClasseA}, {Yann, Anne});
  EXPECT_TRUE(TableGrapheEvolution.empty());
  EXPECT_EQ(NombreColonnesGraphe(), 1);
  TypeNotationCourant = 3;
  Calculer({ClasseA}, {Yann});
  EXPECT_TRUE(TableGrapheEvolution.empty());
  TypeNotationCourant = 1;
  EXPECT_EQ(TexteTitrePeriode(1), QStringLiteral("Trimestre2"));
  TypeNotationCourant = 2;
  EXPECT_EQ(TexteTitrePeriode(1), QStringLiteral("Semestre2"));
  EXPECT_EQ(TexteTitrePeriode(2), QString());
  TypeNotationCourant = 1;
}

}  // namespace
