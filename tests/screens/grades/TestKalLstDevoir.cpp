/*
 * Checks the list of assignments with its filters, grade statistics and sort orders, and the list
 * of one assignment's students. The fixtures store assignments, from which CalculerListeDevoirs
 * derives one TableListeDevoirs row each; marking then changes which rows count as listed. Sorting
 * is a separate step: the key functions set the order, and a walk along an index reads it. Tables
 * are read through a current record and the shared StatutTable, so each lookup replaces what the
 * previous one loaded. New assignments or grades need another calculation before the list shows
 * them.
 */
#include "KalLstDevoir.h"

#include "EcoleListeServices.h"

#include "KalCalcul.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalNoteDEleve.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// On the small school of services: an assignment of Martin's oral sub-service (2nde A), of
// Durand's German of 2nde A, of his German group (parts of 2nde A and 2nde B) and of his maths of 2nde B.
class ListeDevoirs : public EcoleListeServices {
 protected:
  uint32_t Oral = 0, AllemandClasse = 0, AllemandGroupe = 0, MathsClasse = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    Oral = Devoir(SousOral, 0, {Yann});
    AllemandClasse = Devoir(AllemandA, 0, {});
    AllemandGroupe = DevoirDeGroupe(AllemandLatin, {PartieA, PartieB});
    MathsClasse = Devoir(MathsB, 0, {Maiwenn});
    CalculerListeDevoirs();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the derived list first, then the school it was
    // calculated from.
    DetruireListeDevoirs();
    EcoleListeServices::TearDown();
  }

  // A group's assignment carries the group as its service and one link for each class part. It is
  // expected under 2nde A as well as 2nde B.
  static uint32_t DevoirDeGroupe(uint32_t Groupe, std::initializer_list<uint32_t> Parties) {
    auto d = Zero<TypeDevoir>();
    // The section's last identifier is advanced before use, so the new assignment does not take
    // the number of the one before.
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = Groupe;
    d.Date = 45600;
    d.Coefficient = 256;
    const uint32_t devoir = Inserer(TableDevoirs, d);
    for (uint32_t p : Parties) Lier(devoir, p, 0);
    return devoir;
  }

  // The caller owns the returned set and has to release it with LibererEnsemble, as Marquer does
  // for its three.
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
    // DevoirListe is asked about the four fixture assignments alone, so a fifth listed row would
    // make this comparison fail. Tests that add assignments read the rows or Ordre instead.
    EXPECT_EQ(NombreDevoirsListes(), s.size());
    return s;
  }

  // Mode 1 adds the matching assignments to the list, 2 takes them off and 3 lists them alone. One
  // set is enough to match an assignment, and an empty set matches nothing.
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
  // A row has either a class or a group, with 0 in the other field.
  for (const Cas& c : {Cas{Oral, Anglais, ClasseA, 0, Martin}, Cas{AllemandGroupe, Allemand, 0, Latin, Durand},
                       Cas{MathsClasse, Maths, ClasseB, 0, Durand}}) {
    // The record buffer doubles as the search key: it is cleared, given the assignment, then
    // filled with the row found.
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
  TableListeDevoirs->Devoir = AllemandClasse;
  ChercherCle(TableListeDevoirs, 1);
  // -1 stands for no grade, since 0 is a real grade of 0.00.
  EXPECT_EQ(TableListeDevoirs->NoteBasse, -1);
  EXPECT_EQ(TableListeDevoirs->NoteMediane, -1);
}

TEST_F(ListeDevoirs, DeuxClassesAjouteesPuisEnleveesAvecLeursGroupes) {
  // No assignment belongs to class C, so replacing by it empties the list and gives the additions
  // a known start.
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
    // The criteria add up. Martin's only assignment is in 2nde A, so requiring teacher and class
    // together would leave "Martin et la 2nde B" empty; the expected list joins his oral with the
    // two assignments that reach 2nde B.
    std::initializer_list<uint32_t> Professeurs, Classes, Matieres;
    std::set<uint32_t> Attendus;
  };
  const Cas cas[] = {
      {"la classe 2nde A et son groupe", {}, {ClasseA}, {}, {Oral, AllemandClasse, AllemandGroupe}},
      {"Martin et la 2nde B", {Martin}, {ClasseB}, {}, {Oral, AllemandGroupe, MathsClasse}},
      {"Durand", {Durand}, {}, {}, {AllemandClasse, AllemandGroupe, MathsClasse}},
      {"la matière Anglais, par le sous-service", {}, {}, {Anglais}, {Oral}},
      {"Maths et Allemand", {}, {}, {Maths, Allemand}, {AllemandClasse, AllemandGroupe, MathsClasse}},
  };
  for (const Cas& c : cas) {
    // Mode 3 drops the previous case's selection, so no reset is needed between cases.
    Marquer(3, c.Professeurs, c.Classes, c.Matieres);
    EXPECT_EQ(Listes(), c.Attendus) << c.Nom;
  }
}

TEST_F(ListeDevoirs, UnModeInconnuNeChangeRien) {
  // Leaves Oral alone, a state that any valid mode would change with the criteria below: adding or
  // replacing would list all four, removing would drop Oral.
  Marquer(2, {Durand}, {});
  const std::set<uint32_t> avant = Listes();
  for (uint8_t mode : {0, 4, 255}) {
    Marquer(mode, {Martin}, {ClasseA, ClasseB}, {Maths});
    EXPECT_EQ(Listes(), avant) << int(mode);
  }
}

// ---- Statistics, sort keys and the students of an assignment ----

class ListeDevoirsNotes : public ListeDevoirs {
 protected:
  // A grade record; its assignment, student and value.
  static void Noter(uint32_t Devoir, uint32_t Eleve, int16_t Note) {
    auto n = Zero<TypeNoteDEleve>();
    n.Note = Note;
    n.Eleve = Eleve;
    n.Devoir = Devoir;
    Inserer(TableNotesDEleve, n);
  }
  static void Ligne(uint32_t Devoir) {
    std::memset(static_cast<void*>(TableListeDevoirs), 0, sizeof(TypeLigneListeDevoir));
    TableListeDevoirs->Devoir = Devoir;
    ChercherCle(TableListeDevoirs, 1);
    // A failed ASSERT leaves this helper but not the calling test, which goes on reading the
    // buffer with the failure recorded.
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  // The assignments in the order of index 2.
  static std::vector<uint32_t> Ordre() {
    std::vector<uint32_t> o;
    // The walk takes unlisted rows too, and ends when StatutTable is no longer positive.
    PremierEnregistrement(TableListeDevoirs, 2);
    while (StatutTable > 0) {
      o.push_back(TableListeDevoirs->Devoir);
      EnregistrementSuivant(TableListeDevoirs, 2);
    }
    return o;
  }
  // (student, grade) in the order of index 1.
  static std::vector<std::pair<uint32_t, int16_t>> Eleves() {
    std::vector<std::pair<uint32_t, int16_t>> o;
    // The order is that of the last CalculerClesElevesDevoir call, so a table filled once can be
    // read by grade, then by name.
    PremierEnregistrement(TableElevesDevoir, 1);
    while (StatutTable > 0) {
      o.emplace_back(TableElevesDevoir->Eleve, TableElevesDevoir->Note);
      EnregistrementSuivant(TableElevesDevoir, 1);
    }
    return o;
  }
  void TearDown() override {
    // Also runs after tests that did not fill the student table, such as NomsDesColonnes.
    DetruireElevesDevoir();
    ListeDevoirs::TearDown();
  }
};

TEST_F(ListeDevoirsNotes, StatistiquesDesSeulesNotesNumeriques) {
  const uint32_t Erwan = Eleve(103, "Erwan", ClasseB);
  const uint32_t d = Devoir(MathsB, 0, {});
  Noter(d, Yann, 8 * 256);
  Noter(d, Maiwenn, 12 * 256);
  Noter(d, Loic, 15 * 256 + 50);
  Noter(d, Erwan, NoteAbsent);
  // SetUp calculated the list before this assignment and its grades existed. The absence stays out
  // of the statistics: the median is the middle one of 8.00, 12.00 and 15.50.
  CalculerListeDevoirs();
  Ligne(d);
  EXPECT_EQ(TableListeDevoirs->NoteHaute, 15 * 256 + 50);
  EXPECT_EQ(TableListeDevoirs->NoteBasse, 8 * 256);
  EXPECT_EQ(TableListeDevoirs->NoteMediane, 12 * 256);
  // By grade: the absent student first, then 8.00, 12.00, 15.50.
  RemplirElevesDevoir(d);
  CalculerClesElevesDevoir(true);
  const std::vector<std::pair<uint32_t, int16_t>> parNote = {{Erwan, NoteAbsent},
                                                              {Yann, int16_t{8 * 256}},
                                                              {Maiwenn, int16_t{12 * 256}},
                                                              {Loic, int16_t{15 * 256 + 50}}};
  EXPECT_EQ(Eleves(), parNote);
  // By name: Erwan, Loïc, Maïwenn, Yann.
  CalculerClesElevesDevoir(false);
  const std::vector<uint32_t> noms = {Erwan, Loic, Maiwenn, Yann};
  std::vector<uint32_t> lus;
  for (auto [e, n] : Eleves()) lus.push_back(e);
  EXPECT_EQ(lus, noms);
}

TEST_F(ListeDevoirsNotes, ClesParPointEntierEnOrdreDesEnregistrements) {
  struct Cas {
    const char* Nom;
    int Colonne;
    std::vector<uint32_t> Attendu;
  };
  // Averages 12.90, 12.10 and 11.99 for three assignments in record order; the fourth has none.
  auto moyenne = [](uint32_t Devoir, int16_t Moyenne) {
    // The record is made current before its field is set, because ModifierEnregistrement saves the
    // current record.
    AllerAEnregistrement(TableDevoirs, Devoir);
    TableDevoirs->Moyenne = Moyenne;
    ModifierEnregistrement(TableDevoirs);
  };
  moyenne(Oral, 12 * 256 + 90);
  moyenne(AllemandClasse, 12 * 256 + 10);
  moyenne(AllemandGroupe, 11 * 256 + 99);
  moyenne(MathsClasse, NoteSansResultat);
  AllerAEnregistrement(TableDevoirs, MathsClasse);
  // Only the whole day counts: 45599 comes before the 45600 of the group's assignment. Rounding
  // would give 45600, a tie that record order would settle against MathsClasse, inserted last.
  TableDevoirs->Date = 45599.9;
  ModifierEnregistrement(TableDevoirs);
  CalculerListeDevoirs();
  const Cas cas[] = {
      {"moyenne: sans moyenne (0), 11, puis 12.90 et 12.10 dans leur ordre", 5,
       {MathsClasse, AllemandGroupe, Oral, AllemandClasse}},
      {"date au jour entier", 3, {MathsClasse, Oral, AllemandClasse, AllemandGroupe}},
      {"commentaire: tout à 0, ordre des enregistrements", 4, {Oral, AllemandClasse, AllemandGroupe, MathsClasse}},
  };
  for (const Cas& c : cas) {
    // Column 4 gives every row the same second key, so ties fall to record order: 12.90 and 12.10
    // both have the key 12, and Oral comes before AllemandClasse because it was stored first.
    CalculerClesDevoirs(c.Colonne, 4);
    EXPECT_EQ(Ordre(), c.Attendu) << c.Nom;
  }
  // Teachers by name (Durand before Martin), then classes before... by their name positions.
  CalculerClesDevoirs(0, 3);
  const std::vector<uint32_t> o = Ordre();
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o.back(), Oral);  // Martin's
  // An unlisted row goes after the listed ones whatever its keys.
  Marquer(2, {}, {}, {Allemand});
  // Keys are set again because the marking changed which rows are listed. By average alone,
  // AllemandGroupe with 11 would come before Oral with 12; unlisted, it falls behind.
  CalculerClesDevoirs(5, 4);
  EXPECT_EQ(NombreDevoirsListes(), 2u);
  const std::vector<uint32_t> tous = Ordre();
  const std::vector<uint32_t> listes(tous.begin(), tous.begin() + 2);
  EXPECT_EQ(listes, (std::vector<uint32_t>{MathsClasse, Oral}));
}

TEST_F(ListeDevoirsNotes, NomsDesColonnes) {
  EXPECT_EQ(NumeroColonneDevoir(QStringLiteral("ColProfesseurDuDevoir")), 0);
  EXPECT_EQ(NumeroColonneDevoir(QStringLiteral("ColCoeffDuDevoir")), 9);
  // Names are matched with their case, and an unknown one gives -1 because 0 is a real column.
  EXPECT_EQ(NumeroColonneDevoir(QStringLiteral("colcoeffdudevoir")), -1);
  EXPECT_EQ(NumeroColonneDevoir(QStringLiteral("ColNomEleve")), -1);
}

// 1,200 students: position + grade x 1000 would mix them; sorted by grade, then name, for any count.
TEST_F(ListeDevoirsNotes, TriParNoteSur1200Eleves) {
  // A combined key fails past 1,000 students: position 1100 with grade 0 gives 1100, above the
  // 1050 of position 50 with grade 1.
  const uint32_t d = Devoir(MathsB, 0, {});
  std::vector<std::pair<uint32_t, int16_t>> notes;
  for (int i = 0; i < 1200; ++i) {
    // Names in the reverse of record order; grades 0.00, 0.01 and absent in turn.
    const std::string prenom = "P" + std::to_string(9999 - i);
    // First names run from P9999 down to P8800, all with four digits, so text order agrees with
    // number order.
    const uint32_t e = Eleve(static_cast<uint32_t>(1000 + i), prenom.c_str(), ClasseB);
    const int16_t note = i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : NoteAbsent;
    Noter(d, e, note);
    notes.emplace_back(e, note);
  }
  RemplirElevesDevoir(d);
  CalculerClesElevesDevoir(true);
  const auto lus = Eleves();
  ASSERT_EQ(lus.size(), 1200u);
  // Absent has to come before 0.00 whatever its stored code, so it is compared as -1, below the
  // lowest grade used.
  auto rang = [](int16_t n) { return n == NoteAbsent ? -1 : n; };
  for (std::size_t i = 1; i < lus.size(); ++i) {
    ASSERT_LE(rang(lus[i - 1].second), rang(lus[i].second)) << i;
    // Within one grade, names ascending: later records first here.
    if (lus[i - 1].second == lus[i].second) {
      // Names fall as record numbers rise, so ascending names mean descending records. The strict
      // comparison also rejects a student listed twice in a row.
      ASSERT_GT(lus[i - 1].first, lus[i].first) << i;
    }
  }
}

}  // namespace
