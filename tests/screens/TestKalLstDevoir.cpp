/*
 * Checks which assignments are listed, and how marking by teacher, class or subject changes that
 * choice. SetUp creates four assignments and then computes the list, which takes in all of them.
 * Tests change the choice through Marquer and read it back through Listes, comparing sets of
 * record numbers. Modes 1, 2 and 3 add, remove and replace; other modes must leave the choice
 * alone.
 */
#include "KalLstDevoir.h"

#include "EcoleListeServices.h"

#include "KalDevoir.h"
#include "KalNoteDEleve.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// On the small school of services: an assignment of Martin's oral sub-service (2nde A), of
// Durand's German of 2nde A, of his German group (parts of 2nde A and 2nde B) and of his maths of 2nde B.
class ListeDevoirs : public EcoleListeServices {
 protected:
  // Record numbers of the four assignments, filled in by SetUp; Listes looks at these and no
  // others.
  uint32_t Oral = 0, AllemandClasse = 0, AllemandGroupe = 0, MathsClasse = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    Oral = Devoir(SousOral, 0, {Yann});
    AllemandClasse = Devoir(AllemandA, 0, {});
    AllemandGroupe = DevoirDeGroupe(AllemandLatin, {PartieA, PartieB});
    MathsClasse = Devoir(MathsB, 0, {Maiwenn});
    // Comes last because the list is a separate table computed from the assignments existing at
    // that moment.
    CalculerListeDevoirs();
  }
  void TearDown() override {
    DetruireListeDevoirs();
    EcoleListeServices::TearDown();
  }

  // A group's assignment has one record but is linked to several class parts, so it can be reached
  // from each of their classes. The identifier is the section's last one plus one, which keeps it
  // distinct from those of the other assignments.
  static uint32_t DevoirDeGroupe(uint32_t Groupe, std::initializer_list<uint32_t> Parties) {
    auto d = Zero<TypeDevoir>();
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = Groupe;
    d.Date = 45600;
    d.Coefficient = 256;
    const uint32_t devoir = Inserer(TableDevoirs, d);
    for (uint32_t p : Parties) Lier(devoir, p, 0);
    return devoir;
  }

  // The caller owns the returned set and must release it with LibererEnsemble, as Marquer does for
  // its three.
  static TypeTableauIndices Ensemble(std::initializer_list<uint32_t> Elements) {
    TypeTableauIndices e;
    InitialiserEnsemble(e);
    for (uint32_t x : Elements) AjouterElement(x, e);
    return e;
  }

  // The listed assignments.
  std::set<uint32_t> Listes() const {
    std::set<uint32_t> s;
    for (uint32_t d : {Oral, AllemandClasse, AllemandGroupe, MathsClasse})
      if (DevoirListe(d)) s.insert(d);
    // The total is compared with the four known assignments, so a listed line that belongs to none
    // of them makes the test fail too.
    EXPECT_EQ(NombreDevoirsListes(), s.size());
    return s;
  }

  void Marquer(uint8_t Mode, std::initializer_list<uint32_t> Professeurs, std::initializer_list<uint32_t> Classes,
               std::initializer_list<uint32_t> Matieres = {}) {
    TypeTableauIndices p = Ensemble(Professeurs), c = Ensemble(Classes), m = Ensemble(Matieres);
    MarquerDevoirsExtraction(Mode, p, c, m);
    LibererEnsemble(p);
    LibererEnsemble(c);
    LibererEnsemble(m);
  }
};

TEST_F(ListeDevoirs, ChaqueDevoirALaLigneDeSonServiceEtToutEstListe) {
  ASSERT_EQ(NombreEnregistrements(TableListeDevoirs), 4u);
  EXPECT_EQ(Listes(), (std::set<uint32_t>{Oral, AllemandClasse, AllemandGroupe, MathsClasse}));
  struct Cas {
    uint32_t Devoir, Matiere, Classe, Groupe, Professeur;
  };
  for (const Cas& c : {Cas{Oral, Anglais, ClasseA, 0, Martin}, Cas{AllemandGroupe, Allemand, 0, Latin, Durand},
                       Cas{MathsClasse, Maths, ClasseB, 0, Durand}}) {
    // The whole record is zeroed before the key is set, so nothing from an earlier line remains in
    // the search. Index 1 finds a line by its assignment.
    std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
    TableListeDevoirs->Devoir = c.Devoir;
    ChercherCle(TableListeDevoirs, 1);
    ASSERT_EQ(StatutTable, StatutTrouve);
    EXPECT_EQ(TableListeDevoirs->Matiere, c.Matiere) << c.Devoir;
    EXPECT_EQ(TableListeDevoirs->Classe, c.Classe) << c.Devoir;
    EXPECT_EQ(TableListeDevoirs->Groupe, c.Groupe) << c.Devoir;
    EXPECT_EQ(TableListeDevoirs->Professeur, c.Professeur) << c.Devoir;
  }
  // Without a numeric grade, no lowest nor median grade.
  std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
  // This assignment was created without any pupil's grade, so -1 stands for the absent values
  // rather than a grade of 0.
  TableListeDevoirs->Devoir = AllemandClasse;
  ChercherCle(TableListeDevoirs, 1);
  EXPECT_EQ(TableListeDevoirs->NoteBasse, -1);
  EXPECT_EQ(TableListeDevoirs->NoteMediane, -1);
}

TEST_F(ListeDevoirs, DeuxClassesAjouteesPuisEnleveesAvecLeursGroupes) {
  // Replacing by a class with no assignment in the list empties it, which gives the additions a
  // known start. The group's assignment spans both classes and must still be listed once and
  // removed once.
  Marquer(3, {}, {ClasseC});
  EXPECT_EQ(Listes(), std::set<uint32_t>{});
  Marquer(1, {}, {ClasseA, ClasseB});
  EXPECT_EQ(Listes(), (std::set<uint32_t>{Oral, AllemandClasse, AllemandGroupe, MathsClasse}));
  Marquer(2, {}, {ClasseA, ClasseB});
  EXPECT_EQ(Listes(), std::set<uint32_t>{});
}

TEST_F(ListeDevoirs, RemplacerNeLaisseQueLesDevoirsDesProfesseursEtClassesCoches) {
  struct Cas {
    const char* Nom;
    std::initializer_list<uint32_t> Professeurs, Classes, Matieres;
    std::set<uint32_t> Attendus;
  };
  // The criteria add up instead of narrowing each other: for Martin and 2nde B, Oral comes from
  // the teacher, the German group and the maths from the class, and only the German of 2nde A is
  // left out.
  const Cas cas[] = {
      {"la classe 2nde A et son groupe", {}, {ClasseA}, {}, {Oral, AllemandClasse, AllemandGroupe}},
      {"Martin et la 2nde B", {Martin}, {ClasseB}, {}, {Oral, AllemandGroupe, MathsClasse}},
      {"Durand", {Durand}, {}, {}, {AllemandClasse, AllemandGroupe, MathsClasse}},
      {"la matière Anglais, par le sous-service", {}, {}, {Anglais}, {Oral}},
      {"Maths et Allemand", {}, {}, {Maths, Allemand}, {AllemandClasse, AllemandGroupe, MathsClasse}},
  };
  for (const Cas& c : cas) {
    Marquer(3, c.Professeurs, c.Classes, c.Matieres);
    EXPECT_EQ(Listes(), c.Attendus) << c.Nom;
  }
}

TEST_F(ListeDevoirs, UnModeInconnuNeChangeRien) {
  // Taking out Durand's assignments leaves a partial list. Adding, removing or replacing with the
  // arguments below would each alter it, so an unknown mode treated as a valid one would be
  // noticed.
  Marquer(2, {Durand}, {});
  const std::set<uint32_t> avant = Listes();
  for (uint8_t mode : {0, 4, 255}) {
    Marquer(mode, {Martin}, {ClasseA, ClasseB}, {Maths});
    EXPECT_EQ(Listes(), avant) << int(mode);
  }
}

}  // namespace
