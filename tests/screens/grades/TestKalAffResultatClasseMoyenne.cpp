#include "../../model/EcoleDeuxClasses.h"

#include "KalAffResultatClasseMoyenne.h"

#include "KalMoyenne.h"
#include "KalRelationProfMetaMatiere.h"

#include <map>
#include <string>
#include <vector>

#ifdef QT_WIDGETS_LIB
#error "the averages table's tests link QtWidgets"
#endif

namespace {

constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }
// A field of a packed record, copied: the assertions bind references.
ValeurNote V(ValeurNote Valeur) { return Valeur; }

class TableauMoyennes : public EcoleDeuxClasses {
 protected:
  void SetUp() override {
    EcoleDeuxClasses::SetUp();
    ContexteResultats = &Contexte;
  }
  void TearDown() override {
    ViderResultatsClasse();
    ContexteResultats = nullptr;
    PanneauEcartisOuvert = false;
    EcoleDeuxClasses::TearDown();
  }

  void Calculer(uint8_t Genre, std::initializer_list<uint32_t> Ids) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    for (uint32_t i : Ids) AjouterElementEnFin(i, ids);
    CalculerResultatsClasse(Genre, ids);
    LibererEnsemble(ids);
  }

  // Row by name: its general average and column entries.
  struct Ligne {
    ValeurNote Generale;
    std::vector<ValeurNote> Colonnes;
    bool operator==(const Ligne&) const = default;
  };
  std::map<std::string, Ligne> Lignes() {
    std::map<std::string, Ligne> m;
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
      EXPECT_TRUE(AllerLigneResultats(p));
      Ligne l{Contexte.Lignes->MoyenneGenerale, {}};
      for (uint32_t c = 1; c <= NombreColonnesResultats(); ++c) l.Colonnes.push_back(MoyenneColonneResultats(c));
      m[Contexte.Lignes->Nom.EnQString().toStdString()] = l;
    }
    return m;
  }

  std::vector<std::string> Ordre() {
    std::vector<std::string> v;
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
      EXPECT_TRUE(AllerLigneResultats(p));
      v.push_back(Contexte.Lignes->Nom.EnQString().toStdString());
    }
    return v;
  }

  ContexteResultatsClasse Contexte;
};

// One class: a row per student, a column per service, the engine's figures.
TEST_F(TableauMoyennes, UneClasse) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(S, {{Yann, N(14)}});
  Noter(MathsA, {{Yann, N(8)}});
  // Computed under the wait window.
  struct Attente : InteractionReponses {
    std::vector<QString> Textes;
    void Patienter(const QString& Message, const std::function<void()>& Operation) override {
      Textes.push_back(Message);
      Operation();
    }
  } attente;
  FixerInteraction(&attente);
  Calculer(3, {ClasseA});
  FixerInteraction(&Interaction);
  EXPECT_EQ(attente.Textes, std::vector<QString>{QStringLiteral("Traitement en cours ...")});
  EXPECT_EQ(Contexte.LignesEleves, 1);
  ASSERT_EQ(NombreColonnesResultats(), 2u);  // Anglais, then Maths
  // Yann: English (12 + 14) / 2 = 13, maths 8, general (13 + 8) / 2; Anne: English 16 only.
  const std::map<std::string, Ligne> attendu = {
      {"Le Gall Yann", {N(10, 50), {N(13), N(8)}}},
      {"Le Gall Anne", {N(16), {N(16), NoteSansResultat}}},
  };
  EXPECT_EQ(Lignes(), attendu);
  // The engine agrees on each entry.
  for (uint32_t e : {Yann, Anne}) {
    AllerAEnregistrement(TableEleves, e);
    ValeurNote b, n, x;
    MoyennesEleveService(S, 0, true, true, b, n, x);
    EXPECT_EQ(n, e == Yann ? N(13) : N(16));
  }
  EXPECT_EQ(Contexte.MoyenneGenerale, N(13, 25));
  EXPECT_EQ(TexteMoyenneGeneraleResultats(), QStringLiteral("13,25"));
  ASSERT_TRUE(AllerColonneResultats(1));
  EXPECT_EQ(V(Contexte.Services.Lignes->MoyenneColonne), N(14, 50));
  ASSERT_TRUE(AllerColonneResultats(2));
  EXPECT_EQ(V(Contexte.Services.Lignes->MoyenneColonne), N(8));
}

// A group of both classes on a base hiding the other teachers' information: Durand, whose part of
// the group is in 2nde A (its part in 2nde B is Martin's, hidden from him), gets the group's table
// with the row of Yann alone; the head gets a row per member.
TEST_F(TableauMoyennes, UnGroupeSousMasqueNeDonneQueLesLignesDesPartiesDuProfesseur) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  ASSERT_NE(Service(Durand, Maths, 0, Latin), 0u);
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Groupe == Latin && TableServices->Classe == ClasseB) {
      TableServices->Professeur = Martin;
      TableServices->Visible = 0;
      ModifierEnregistrement(TableServices);
    }
  MasquerAutresProfs = 1;
  ProfesseurCourant = Durand;
  Calculer(4, {Latin});
  EXPECT_EQ(Ordre(), std::vector<std::string>{"Le Gall Yann"});
  ProfesseurCourant = 0;
  Calculer(4, {Latin});
  EXPECT_EQ(Ordre().size(), 2u);
  MasquerAutresProfs = 0;
}

// Several classes: a row per class, a column per equivalence, no general average.
TEST_F(TableauMoyennes, PlusieursClasses) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(MathsA, {{Yann, N(8)}});
  Noter(AnglaisB, {{Maiwenn, N(10)}});
  Calculer(3, {ClasseA, ClasseB});
  EXPECT_EQ(Contexte.LignesEleves, 0);
  ASSERT_EQ(NombreColonnesResultats(), 2u);
  std::map<std::string, Ligne> lignes = Lignes();
  ASSERT_EQ(lignes.size(), 2u);
  for (uint32_t k : {ClasseA, ClasseB}) {
    AllerAEnregistrement(TableClasses, k);
    const std::string nom = TableClasses->Nom.EnQString().toStdString();
    std::vector<ValeurNote> engine;
    for (uint32_t meta : {Langues, Sciences}) {
      AllerAEnregistrement(TableClasses, k);
      ValeurNote b, n, x;
      MoyennesClasseMatiere(meta, 0, b, n, x);
      engine.push_back(n);
    }
    EXPECT_EQ(lignes[nom].Colonnes, engine) << nom;
  }
  EXPECT_EQ(lignes["2nde A"].Colonnes[0], N(14));
  EXPECT_EQ(lignes["2nde B"].Colonnes[0], N(10));
  EXPECT_EQ(Contexte.MoyenneGenerale, NoteSansResultat);
  EXPECT_EQ(TexteMoyenneGeneraleResultats(), QString());
}

// Sort keys: without a result first, the best next, not concerned last.
TEST_F(TableauMoyennes, ClesDeTri) {
  const uint32_t bleuenn = Eleve(104, "Bleuenn", ClasseA);
  Membre(123, ClasseA, bleuenn);
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(MathsA, {{Yann, N(8)}});
  Calculer(3, {ClasseA});
  struct Cas {
    int32_t Colonne;
    std::vector<std::string> Ordre;
  };
  const Cas cas[] = {
      {0, {"Le Gall Anne", "Le Gall Bleuenn", "Le Gall Yann"}},
      {1, {"Le Gall Bleuenn", "Le Gall Anne", "Le Gall Yann"}},
      {2, {"Le Gall Bleuenn", "Le Gall Anne", "Le Gall Yann"}},
      {3, {"Le Gall Anne", "Le Gall Bleuenn", "Le Gall Yann"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Colonne);
    Contexte.ColonneTri = c.Colonne;
    TrierResultatsClasse();
    EXPECT_EQ(Ordre(), c.Ordre);
  }
  // A not-concerned entry sorts after every average.
  ASSERT_TRUE(AllerLigneResultats(1));
  const std::string premier = Contexte.Lignes->Nom.EnQString().toStdString();
  Contexte.Moyennes[Contexte.Lignes->Colonnes].Notes[0] = static_cast<uint16_t>(NoteNonConcernee);
  Contexte.ColonneTri = 2;
  TrierResultatsClasse();
  EXPECT_EQ(Ordre().back(), premier);
}

// Two students whose names agree on their first 20 characters keep two rows.
TEST_F(TableauMoyennes, HomonymesDeuxLignes) {
  const uint32_t marie = Eleve(105, "Christophe-Marie", ClasseA), marc = Eleve(106, "Christophe-Marc", ClasseA);
  Membre(124, ClasseA, marie);
  Membre(125, ClasseA, marc);
  Noter(S, {{marie, N(10)}, {marc, N(20)}});
  Calculer(3, {ClasseA});
  ASSERT_EQ(NombreLignesResultats(), 4u);
  // The class average counts both: (10 + 20 + Anne none + Yann none) / 2.
  EXPECT_EQ(Contexte.MoyenneGenerale, N(15));
}

TEST_F(TableauMoyennes, ChoixEcartisBascule) {
  PanneauEcartisOuvert = true;
  AffichageEcartis = 1;
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(MathsA, {{Yann, N(8)}});
  Calculer(3, {ClasseA});
  ContexteResultatsClasse& c = Contexte;
  uint32_t yann = 0;
  for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
    if (AllerLigneResultats(p) && c.Lignes->Enregistrement == Yann) yann = p;
  ASSERT_NE(yann, 0u);
  EXPECT_EQ(V(c.Lignes->MoyenneSimulee), NoteSansResultat);
  EXPECT_EQ(c.MoyenneSimuleeGenerale, NoteSansResultat);
  ASSERT_TRUE(BasculerChoixEcartis(yann, 1));
  ASSERT_TRUE(AllerLigneResultats(yann));
  EXPECT_TRUE(EstNote(V(c.Lignes->MoyenneSimulee)));
  EXPECT_TRUE(EstNote(c.MoyenneSimuleeGenerale));
  ASSERT_TRUE(BasculerChoixEcartis(yann, 1));
  ASSERT_TRUE(AllerLigneResultats(yann));
  EXPECT_EQ(V(c.Lignes->MoyenneSimulee), NoteSansResultat);
  EXPECT_EQ(c.MoyenneSimuleeGenerale, NoteSansResultat);
  // No Ecartis average in the column: nothing to choose.
  EXPECT_FALSE(BasculerChoixEcartis(yann, 3));
}

// Three columns, three groups: groups 1 and 2 exchange in every row.
TEST_F(TableauMoyennes, PermuterGroupesColonnes) {
  const uint32_t physique = [&] {
    auto m = Zero<TypeMatiere>();
    m.Identifiant = 92;
    m.Code = "PHY";
    m.Libelle = "Physique";
    return Inserer(TableMatieres, m);
  }();
  const uint32_t physiqueA = Service(Durand, physique, ClasseA, 0);
  Noter(S, {{Yann, N(12)}});
  Noter(MathsA, {{Yann, N(8)}});
  Noter(physiqueA, {{Yann, N(15)}});
  Calculer(3, {ClasseA});
  ASSERT_EQ(NombreColonnesResultats(), 3u);
  auto yann = [&] {
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
      if (AllerLigneResultats(p) && Contexte.Lignes->Enregistrement == Yann)
        return std::vector<ValeurNote>{MoyenneColonneResultats(1), MoyenneColonneResultats(2), MoyenneColonneResultats(3)};
    return std::vector<ValeurNote>{};
  };
  EXPECT_EQ(yann(), (std::vector<ValeurNote>{N(12), N(8), N(15)}));
  EXPECT_EQ(PositionGroupeColonnes(2), 2u);
  EXPECT_EQ(NombreSousColonnes(2), 1u);
  PermuterGroupesColonnes(1);
  EXPECT_EQ(yann(), (std::vector<ValeurNote>{N(8), N(12), N(15)}));
  PermuterGroupesColonnes(2);
  EXPECT_EQ(yann(), (std::vector<ValeurNote>{N(8), N(15), N(12)}));
  DeplacerColonneEnFin(1);
  EXPECT_EQ(yann(), (std::vector<ValeurNote>{N(15), N(12), N(8)}));
}

}  // namespace
