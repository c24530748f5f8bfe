#include "EcoleProfesseurs.h"

#include "KalAffResultatProfesseurGraphique.h"
#include "KalAffService.h"

#include <string>
#include <vector>

namespace {

class GraphesProfesseurs : public EcoleProfesseurs {
 protected:
  void SetUp() override {
    EcoleProfesseurs::SetUp();
    InitialiserEnsemble(Selection);
    InitialiserEnsemble(Ordre);
  }
  void TearDown() override {
    ViderGraphesProfesseurs();
    {
      GardeListeServices garde(&Liste);
      ViderListeServices();
    }
    LibererEnsemble(Selection);
    LibererEnsemble(Ordre);
    EcoleProfesseurs::TearDown();
  }

  // Ids in the order picked.
  void Calculer(std::initializer_list<uint32_t> Ids) {
    ViderEnsemble(Selection);
    ViderEnsemble(Ordre);
    for (uint32_t i : Ids) {
      AjouterElement(i, Selection);
      AjouterElementEnFin(i, Ordre);
    }
    GardeListeServices garde(&Liste);
    CalculerGraphesProfesseurs(Selection, Ordre);
  }

  struct Barre {
    uint32_t Professeur;
    TCouleur Couleur;
    std::string Ressource;
    ValeurNote Moyenne;
    bool operator==(const Barre&) const = default;
  };
  struct Colonne {
    std::string Matiere;
    std::string Niveau;
    std::vector<Barre> Barres;
    bool operator==(const Colonne&) const = default;
  };
  std::vector<Colonne> Colonnes() {
    std::vector<Colonne> v;
    for (int c = 0; c < NombreColonnesGrapheProfesseurs(); ++c) {
      Colonne k{MatiereColonneProfesseurs(c)->Nom.toStdString(), NiveauColonneProfesseurs(c)->Niveau.Nom.toStdString(), {}};
      for (int o = 0; o < NombreObjetsColonneProfesseurs(c); ++o) {
        const ObjetGrapheProfesseur x = ObjetColonneProfesseurs(c, o);
        k.Barres.push_back({x.Professeur->Professeur, x.Professeur->Couleur, x.Service->NomRessource.toStdString(),
                            x.Service->Histogramme.Moyenne});
      }
      v.push_back(k);
    }
    return v;
  }

  TypeTableauIndices Selection, Ordre;
  TypeListeServices Liste;
};

// One teacher, the same subject in two classes of one level: one column, two bars in his colour.
TEST_F(GraphesProfesseurs, UnProfesseurDeuxClassesUnNiveau) {
  Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
  Noter(AnglaisB, {{Maiwenn, N(9)}});
  Calculer({Martin});
  const std::vector<Colonne> attendu = {
      {"Langues", "2nde", {{Martin, 0x0000FFFF, "2nde A", N(14)}, {Martin, 0x0000FFFF, "2nde B", N(9)}}},
  };
  EXPECT_EQ(Colonnes(), attendu);
  // The band: the level's average over its classes (14 and 9).
  EXPECT_EQ(NiveauColonneProfesseurs(0)->Niveau.Moyenne, N(11, 50));
  // 1ere C has no grade: no bar, no column.
  ASSERT_EQ(TableGrapheProfesseurs.size(), 1u);
  EXPECT_EQ(TableGrapheProfesseurs[0].Niveaux.size(), 1u);
}

// Two teachers: bars grouped by teacher in the order picked, each in the colour of his place.
TEST_F(GraphesProfesseurs, DeuxProfesseursGardentLeursCouleurs) {
  const uint32_t anglaisDurand = Service(Durand, Anglais, ClasseB, 0);
  // Different subjects of one equivalence share the column.
  Noter(S, {{Yann, N(12)}});
  Noter(anglaisDurand, {{Maiwenn, N(15)}});
  Noter(MathsA, {{Yann, N(8)}, {Anne, N(10)}});
  Calculer({Durand, Martin});
  const std::vector<Colonne> attendu = {
      {"Langues", "2nde", {{Durand, 0x0000FFFF, "2nde B", N(15)}, {Martin, 0x0000FF00, "2nde A", N(12)}}},
      {"Sciences", "2nde", {{Durand, 0x0000FFFF, "2nde A", N(9)}}},
  };
  std::vector<Colonne> colonnes = Colonnes();
  EXPECT_EQ(colonnes, attendu);
  // Picked the other way round, the colours follow the teachers' places.
  Calculer({Martin, Durand});
  colonnes = Colonnes();
  ASSERT_EQ(colonnes.size(), 2u);
  ASSERT_EQ(colonnes[0].Barres.size(), 2u);
  EXPECT_EQ(colonnes[0].Barres[0].Professeur, Martin);
  EXPECT_EQ(colonnes[0].Barres[0].Couleur, 0x0000FFFFu);
  EXPECT_EQ(colonnes[0].Barres[1].Couleur, 0x0000FF00u);
}

// A group service is labelled with its group's name and drawn as a group's.
TEST_F(GraphesProfesseurs, ServiceDeGroupe) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  const uint32_t latin = Service(Martin, Anglais, 0, Latin);
  ASSERT_NE(latin, 0u);
  // The assignment is given in the period of each per-class part.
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
  Calculer({Martin});
  ASSERT_EQ(NombreColonnesGrapheProfesseurs(), 1);
  ASSERT_EQ(NombreObjetsColonneProfesseurs(0), 1);
  const ObjetGrapheProfesseur x = ObjetColonneProfesseurs(0, 0);
  EXPECT_TRUE(x.Service->Groupe);
  EXPECT_EQ(x.Service->NomRessource, QStringLiteral("Latin"));
  EXPECT_EQ(x.Service->Histogramme.Moyenne, N(12));
}

// No grade in the period: no column at all.
TEST_F(GraphesProfesseurs, SansNoteAucuneColonne) {
  Calculer({Martin, Durand});
  EXPECT_EQ(NombreColonnesGrapheProfesseurs(), 0);
  for (const TypeGrapheProfesseursMatiere& m : TableGrapheProfesseurs) EXPECT_EQ(m.Vide, 1);
  Calculer({});
  EXPECT_EQ(NombreColonnesGrapheProfesseurs(), 0);
}

}  // namespace
