#include "EcoleProfesseurs.h"

#include "KalAffResultatProfesseurMoyenne.h"

#include "KalAffService.h"
#include "KalNiveau.h"

#include <set>
#include <string>
#include <vector>

namespace {

class MoyennesProfesseurs : public EcoleProfesseurs {
 protected:
  void SetUp() override {
    EcoleProfesseurs::SetUp();
    ResultatsProfesseurCourant = &Contexte;
  }
  void TearDown() override {
    ViderResultatsProfesseur();
    ResultatsProfesseurCourant = nullptr;
    EcoleProfesseurs::TearDown();
  }

  void Calculer(std::initializer_list<uint32_t> Ids) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    for (uint32_t i : Ids) AjouterElementEnFin(i, ids);
    CalculerResultatsProfesseur(ids);
    LibererEnsemble(ids);
  }

  struct Ligne {
    ValeurNote Moyenne;
    std::vector<ValeurNote> Valeurs;
    bool operator==(const Ligne&) const = default;
  };
  // Rows in display order: name, average and values.
  std::vector<std::pair<std::string, Ligne>> Lignes() {
    std::vector<std::pair<std::string, Ligne>> v;
    for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p) {
      EXPECT_TRUE(AllerLigneResultatsProfesseur(p));
      Ligne l{V(Contexte.Lignes->Moyenne), {}};
      for (uint32_t c = 1; c <= NombreColonnesResultatsProfesseur(); ++c) l.Valeurs.push_back(ValeurResultatProfesseur(c));
      v.emplace_back(Contexte.Lignes->Nom.EnQString().trimmed().toStdString(), l);
    }
    return v;
  }
  std::vector<std::string> Noms() {
    std::vector<std::string> v;
    for (const auto& [nom, l] : Lignes()) v.push_back(nom);
    return v;
  }
  // Column i's equivalence and level name ("" without level).
  std::pair<uint32_t, std::string> Colonne(uint32_t i) {
    EXPECT_TRUE(AllerColonneResultatsProfesseur(i));
    const TypeLigneServiceResultat l = *Contexte.Services.Lignes;
    std::string niveau;
    if (l.PositionNiveau != 0 && AllerPositionNom(TableNiveaux, l.PositionNiveau)) niveau = TableNiveaux->Nom.EnQString().toStdString();
    const uint32_t equivalence = l.Equivalence;  // the row is packed
    return {equivalence, niveau};
  }

  TypeResultatsProfesseur Contexte;
};

// One teacher: a row per class he teaches, a column per equivalence, the engine's class figures.
TEST_F(MoyennesProfesseurs, UnProfesseurLignesClasses) {
  const uint32_t mathsB = Service(Martin, Maths, ClasseB, 0);
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(AnglaisB, {{Maiwenn, N(9)}});
  Noter(mathsB, {{Maiwenn, N(11)}});
  Noter(MathsA, {{Yann, N(4)}});  // Durand's: not Martin's table
  // Computed under the wait window.
  struct Attente : InteractionReponses {
    std::vector<QString> Textes;
    void Patienter(const QString& Message, const std::function<void()>& Operation) override {
      Textes.push_back(Message);
      Operation();
    }
  } attente;
  FixerInteraction(&attente);
  Calculer({Martin});
  FixerInteraction(&Interaction);
  EXPECT_EQ(attente.Textes, std::vector<QString>{QStringLiteral("Traitement en cours ...")});
  EXPECT_EQ(Contexte.UnProfesseur, 1);
  EXPECT_EQ(Contexte.Professeur, Martin);
  ASSERT_EQ(NombreColonnesResultatsProfesseur(), 2u);
  EXPECT_EQ(Colonne(1).first, Langues);
  EXPECT_EQ(Colonne(2).first, Sciences);
  for (const auto& [nom, l] : Lignes()) {
    uint32_t k = 0;
    for (uint32_t c : {ClasseA, ClasseB, ClasseC})
      if (AllerAEnregistrement(TableClasses, c), TableClasses->Nom.EnQString().toStdString() == nom) k = c;
    ASSERT_NE(k, 0u) << nom;
    std::vector<ValeurNote> engine;
    for (uint32_t meta : {Langues, Sciences}) {
      AllerAEnregistrement(TableClasses, k);
      ValeurNote b, n, x;
      MoyennesClasseMatiere(meta, Martin, b, n, x);
      engine.push_back(n);
    }
    EXPECT_EQ(l.Valeurs, engine) << nom;
  }
  // Maths not taught in 2nde A nor 1ere C: not concerned (the grey cell).
  const std::vector<std::pair<std::string, Ligne>> attendu = {
      {"1ere C", {NoteSansResultat, {NoteSansResultat, NoteNonConcernee}}},
      {"2nde A", {N(14), {N(14), NoteNonConcernee}}},
      {"2nde B", {N(10), {N(9), N(11)}}},
  };
  EXPECT_EQ(Lignes(), attendu);
  EXPECT_EQ(Contexte.MoyenneGenerale, N(12));
  ASSERT_TRUE(AllerColonneResultatsProfesseur(1));
  EXPECT_EQ(V(Contexte.Services.Lignes->MoyenneColonne), N(11, 50));
  ASSERT_TRUE(AllerColonneResultatsProfesseur(2));
  EXPECT_EQ(V(Contexte.Services.Lignes->MoyenneColonne), N(11));
}

// Several teachers: a row per teacher, a column per (equivalence, level); a group service
// without class gives no column.
TEST_F(MoyennesProfesseurs, PlusieursProfesseursColonnesNiveaux) {
  Service(Durand, Maths, 0, Latin);
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(AnglaisB, {{Maiwenn, N(10)}});
  Noter(AnglaisC, {{Loic, N(15)}});
  Noter(MathsA, {{Yann, N(8)}});
  Calculer({Martin, Durand});
  EXPECT_EQ(Contexte.UnProfesseur, 0);
  EXPECT_EQ(Contexte.Professeur, 0u);
  ASSERT_EQ(NombreColonnesResultatsProfesseur(), 3u);
  std::vector<std::pair<uint32_t, std::string>> colonnes;
  for (uint32_t i = 1; i <= 3; ++i) colonnes.push_back(Colonne(i));
  const std::vector<std::pair<uint32_t, std::string>> attendues = {{Langues, "1ere"}, {Langues, "2nde"}, {Sciences, "2nde"}};
  EXPECT_EQ(colonnes, attendues);
  // Each value is the level's figure for the teacher.
  std::map<std::string, Ligne> lignes;
  for (const auto& [nom, l] : Lignes()) lignes[nom] = l;
  ASSERT_EQ(lignes.size(), 2u);
  ASSERT_EQ(lignes.count("Martin"), 1u);
  ASSERT_EQ(lignes.count("Durand"), 1u);
  // 2nde English: class A 14, class B 10 -> 12; 1ere: 15.
  EXPECT_EQ(lignes["Martin"].Valeurs, (std::vector<ValeurNote>{N(15), N(12), NoteNonConcernee}));
  EXPECT_EQ(lignes["Martin"].Moyenne, N(13, 50));
  EXPECT_EQ(lignes["Durand"].Valeurs[2], N(8));
  EXPECT_EQ(lignes["Durand"].Moyenne, N(8));
  AllerAEnregistrement(TableNiveaux, Seconde);
  ValeurNote b, n, x;
  MoyennesNiveauMatiere(Langues, Martin, b, n, x);
  EXPECT_EQ(n, N(12));
}

// Only group services: no class, no row; an empty selection empties the context.
TEST_F(MoyennesProfesseurs, SansClasseNiSelection) {
  const uint32_t morvan = Professeur(72, "Morvan", "Gwen");
  Service(morvan, Anglais, 0, Latin);
  Calculer({morvan});
  EXPECT_EQ(NombreLignesResultatsProfesseur(), 0u);
  EXPECT_EQ(NombreColonnesResultatsProfesseur(), 1u);
  Calculer({});
  EXPECT_EQ(NombreLignesResultatsProfesseur(), 0u);
  EXPECT_EQ(Contexte.Services.Lignes, nullptr);
  EXPECT_EQ(Contexte.UnProfesseur, 1);
  EXPECT_EQ(Contexte.MoyenneGenerale, 0);
}

// Two teachers whose labels agree on their first 20 characters keep two rows, each with its
// whole label, and the teacher average counts both.
TEST_F(MoyennesProfesseurs, HomonymesDeuxLignes) {
  const uint32_t a = Professeur(73, "Kerguelen-Tremarec", "Anna"), b = Professeur(74, "Kerguelen-Tremarec", "Annaig");
  const uint32_t sa = Service(a, Anglais, ClasseA, 0), sb = Service(b, Maths, ClasseB, 0);
  Noter(sa, {{Yann, N(10)}});
  Noter(sb, {{Maiwenn, N(20)}});
  Calculer({a, b});
  const std::vector<std::string> noms = Noms();
  ASSERT_EQ(noms.size(), 2u);
  // Each label whole.
  EXPECT_EQ(std::set<std::string>(noms.begin(), noms.end()),
            (std::set<std::string>{"Kerguelen-Tremar Anna", "Kerguelen-Tremar Annaig"}));  // names of 16
  EXPECT_EQ(Contexte.MoyenneGenerale, N(15));
}

// Sort keys: list order, the average (no result first, then the best), a column (not
// concerned last).
TEST_F(MoyennesProfesseurs, ClesDeTri) {
  const uint32_t mathsB = Service(Martin, Maths, ClasseB, 0);
  Noter(S, {{Yann, N(12)}});
  Noter(AnglaisB, {{Maiwenn, N(16)}});
  Noter(mathsB, {{Maiwenn, N(4)}});
  Calculer({Martin});
  struct Cas {
    int32_t Colonne;
    std::vector<std::string> Ordre;
  };
  // 2nde A: 12, English 12, maths not concerned; 2nde B: 10, English 16, maths 4; 1ere C: no result.
  const Cas cas[] = {
      {0, {"1ere C", "2nde A", "2nde B"}},
      {1, {"1ere C", "2nde A", "2nde B"}},
      {2, {"1ere C", "2nde B", "2nde A"}},
      {3, {"2nde B", "1ere C", "2nde A"}},
  };
  // Class names order: "1ere C" < "2nde A" < "2nde B".
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Colonne);
    Contexte.ColonneTri = c.Colonne;
    TrierResultatsProfesseur();
    EXPECT_EQ(Noms(), c.Ordre);
  }
}

}  // namespace
