/*
 * Checks what adding, extracting, deleting and changing a class does to the records that hang on
 * it: levels, students, groups, equivalence links, assignments and statistics. The helpers fill
 * the current record of a table, call the model and return the record number, which the tests
 * later use to come back to that row. Model calls move the shared table cursors, so a test
 * positions the table again before it reads or changes a class. Questions to the user go through
 * Interaction, which plays scripted answers and keeps the messages shown.
 */
#include "EcoleServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Classes : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    // Memberships get a fixed current time, so results do not depend on the clock. TearDown puts
    // back 0, since the setting is global.
    FixerMaintenantAppartenances(45600.5);
    Creer();
  }
  void TearDown() override {
    FixerMaintenantAppartenances(0);
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // Fills the current record of TableClasses, then has AjouterClasse insert it; the number is read
  // from the position the insertion leaves. The check is an EXPECT because a gtest ASSERT cannot
  // be used in a function that returns a value.
  static uint32_t NouvelleClasse(const char* Nom) {
    ViderClasse(*TableClasses);
    TableClasses->Nom = Nom;
    EXPECT_TRUE(AjouterClasse());
    return NumeroEnregistrement(TableClasses);
  }

  // Same scheme as NouvelleClasse for a student, enrolled at once in the given class.
  static uint32_t Inscrire(const char* Nom, uint32_t Classe) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = Nom;
    EXPECT_TRUE(AjouterEleve(Classe));
    return NumeroEnregistrement(TableEleves);
  }

  InteractionReponses Interaction;
};

TEST_F(Classes, UneClasseAjouteeRecoitLeNiveauDeSonInitiale) {
  const uint32_t niveaux = NombreNiveaux();
  // "Terminale S" and "tle ES" share the initial T whatever the case, so the first creates level
  // "T", the second reuses it, and the number of levels grows by one.
  const uint32_t ts = NouvelleClasse("Terminale S");
  const uint32_t tes = NouvelleClasse("tle ES");
  AllerAEnregistrement(TableClasses, ts);
  const uint32_t niveau = TableClasses->Niveau;
  ASSERT_NE(niveau, 0u);
  AllerAEnregistrement(TableNiveaux, niveau);
  EXPECT_TRUE(TableNiveaux->Nom == "T");
  AllerAEnregistrement(TableClasses, tes);
  EXPECT_EQ(TableClasses->Niveau, niveau);
  EXPECT_EQ(NombreNiveaux(), niveaux + 1);
  // The name is unique: refused, the counter given back.
  const int32_t compteur = CompteurClasses;
  ViderClasse(*TableClasses);
  TableClasses->Nom = "Terminale S";
  // A refused addition must leave CompteurClasses where it was, otherwise identifiers would be
  // lost on each duplicate name.
  EXPECT_FALSE(AjouterClasse());
  EXPECT_EQ(CompteurClasses, compteur);
}

TEST_F(Classes, ExtractionEtComptesLaissentLaClasseReservee) {
  const uint32_t ts = NouvelleClasse("Terminale S");
  const uint32_t tes = NouvelleClasse("Tle ES");
  const uint32_t stmg = NouvelleClasse("STMG");
  EXPECT_EQ(NombreClassesVisibles(), 3u);  // the classes made directly are hidden
  EXPECT_EQ(NombreClassesExtraites(), 3u);
  TypeTableauIndices selection;
  // Three classes are visible and two are selected, so extraction goes from 3 to 2. Removing the
  // same two leaves 0, and ToutExtraireClasses brings back 3.
  AjouterElement(ts, selection);
  AjouterElement(stmg, selection);
  ExtraireSelectionClasses(selection);
  EXPECT_EQ(NombreClassesExtraites(), 2u);
  // The search takes the beginning of a name: "T" fits both "Terminale S" and "Tle ES", and the
  // first is returned. An empty text finds nothing, although it begins every name.
  EXPECT_TRUE(ChercherClasseParNom(QStringLiteral("T")));
  EXPECT_EQ(NumeroEnregistrement(TableClasses), ts);
  EXPECT_FALSE(ChercherClasseParNom(QString()));
  EnleverSelectionClasses(selection);
  EXPECT_EQ(NombreClassesExtraites(), 0u);
  ToutExtraireClasses();
  EXPECT_EQ(NombreClassesExtraites(), 3u);
  AllerAEnregistrement(TableClasses, tes);
  EXPECT_EQ(TableClasses->Extraite, 1);
  EXPECT_EQ(NiveauDesClassesSelectionnees(selection), 1u);  // Terminale S (T) and STMG (S) differ
}

TEST_F(Classes, SupprimerUneSelectionDeClasses) {
  // A service is what makes ClasseA and ClasseC used; ClasseB has none and can be deleted.
  Service(Martin, Anglais, ClasseA, 0);
  Service(Martin, Anglais, ClasseC, 0);
  const uint32_t d = NouvelleClasse("2nde D");
  // One deletion attempt: the selection, the current teacher (non-zero for the teacher edition),
  // the scripted answer, the message and kind expected, and what must remain in the selection
  // afterwards.
  struct Cas {
    std::vector<uint32_t> Selection;
    uint32_t Professeur;
    int32_t Reponse;
    QString Texte;
    uint8_t Genre;
    std::vector<uint32_t> Reste;
  };
  const QString reste = QStringLiteral("\r\nVoulez-vous supprimer le reste de la sélection ?");
  // The cases run in order on the same base, so their order matters. Refusal and cancellation come
  // first and change nothing. The fourth deletes ClasseB and keeps ClasseA in the selection
  // because it is used. A case that needs ClasseB must therefore stand before it.
  const Cas cas[] = {
      {{ClasseA}, 0, mrOk, QStringLiteral("Cette classe étant utilisée, elle ne peut être supprimée !"), GenreInformation, {ClasseA}},
      {{ClasseA, ClasseC}, 0, mrOk, QStringLiteral("Ces classes étant utilisées, elles ne peuvent être supprimées !"), GenreInformation,
       {ClasseA, ClasseC}},
      {{ClasseA, ClasseB, ClasseC}, 0, mrCancel, QStringLiteral("2 classes utilisées ne seront pas supprimées.") + reste,
       GenreConfirmation, {ClasseA, ClasseB, ClasseC}},
      {{ClasseA, ClasseB}, 0, mrYes, QStringLiteral("1 classe utilisée ne sera pas supprimée.") + reste, GenreConfirmation, {ClasseA}},
      {{d}, 1, mrYes,
       QStringLiteral("Attention : Tous les élèves de cette classe vont être supprimés !\r\nVoulez-vous supprimer la sélection ?"),
       GenreConfirmation, {}},
  };
  // Gives the last case a student to delete with the class. With a current teacher set, this
  // student does not block the deletion but changes the question asked.
  const uint32_t enD = Inscrire("Kerjean", d);
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    for (uint32_t k : c.Selection) AjouterElement(k, selection);
    // Set just for the call and put back to 0 before the assertions, since an ASSERT that fails
    // leaves the test at once and would otherwise leave the global set.
    ProfesseurCourant = c.Professeur;
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    // The result is true for mrYes alone; both the information box closed by mrOk and the
    // cancelled question give false.
    EXPECT_EQ(SupprimerSelectionClasses(selection), c.Reponse == mrYes);
    ProfesseurCourant = 0;
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], c.Texte);
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    // Nombre gives the number of valid entries, so the comparison stops there and not at the end
    // of Elements.
    EXPECT_EQ(std::vector<uint32_t>(selection.Elements.begin(), selection.Elements.begin() + selection.Nombre), c.Reste);
  }
  EXPECT_FALSE(Existe(TableClasses, ClasseB));
  EXPECT_FALSE(Existe(TableClasses, d));
  // In a base of the teacher edition the class's students go with it.
  EXPECT_FALSE(Existe(TableEleves, enD));
}

// A class changing level takes its subjects' equivalences along: the new level gets the link,
// the old one keeps it while another of its classes teaches the equivalence.
TEST_F(Classes, LeNiveauDUneClasseEmporteSesEquivalences) {
  Service(Martin, Anglais, ClasseA, 0);
  Service(Martin, Anglais, ClasseB, 0);
  // Reads the level and equivalence links as sorted pairs, so that the comparison does not depend
  // on the order in which the links were created.
  auto liens = [] {
    std::vector<std::pair<uint32_t, uint32_t>> l;
    PremierEnregistrement(TableRelationsNiveauMetaMatiere, 2);
    while (StatutTable > 0) {
      l.emplace_back(TableRelationsNiveauMetaMatiere->Niveau, TableRelationsNiveauMetaMatiere->MetaMatiere);
      EnregistrementSuivant(TableRelationsNiveauMetaMatiere, 2);
    }
    std::sort(l.begin(), l.end());
    return l;
  };
  using Liens = std::vector<std::pair<uint32_t, uint32_t>>;
  ASSERT_EQ(liens(), (Liens{{Seconde, Langues}}));
  uint32_t niveau = Premiere;
  AllerAEnregistrement(TableClasses, ClasseA);
  // ClasseA moves to Premiere while ClasseB still teaches Langues in Seconde, so both levels hold
  // the link. Once ClasseB has followed, Seconde has no class left that teaches it and its link
  // goes.
  ChangerNiveauClasse(&niveau);
  EXPECT_EQ(TableClasses->Niveau, Premiere);
  Liens attendus{{Seconde, Langues}, {Premiere, Langues}};
  // The expected pairs are sorted too, since the test does not assume which of the two level
  // numbers is the smaller.
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(liens(), attendus);
  AllerAEnregistrement(TableClasses, ClasseB);
  ChangerNiveauClasse(&niveau);
  EXPECT_EQ(liens(), (Liens{{Premiere, Langues}}));
  // The classes of the level, the reserved one never visited.
  AllerAEnregistrement(TableNiveaux, Premiere);
  TypeTableauIndices classes;
  // The walk works on the current record of TableNiveaux, hence the move just before. ClasseA and
  // ClasseB have joined one class already in Premiere, which makes 3.
  ParcourirClassesDuNiveau(AjouterClasseALaListe, &classes);
  EXPECT_EQ(classes.Nombre, 3u);
}

// The teachers' Ecartis statistics are kept per level: they follow the class to its new level.
TEST_F(Classes, LeNiveauDUneClasseEmporteLesStatistiquesDeSesProfesseurs) {
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  const uint32_t d = Devoir(s, 1, {Yann});
  // The assignment's own statistics are computed first; the per-level totals checked below come
  // from the recalculation that follows.
  CalculerStatistiquesDevoirNumero(d);
  RecalculerStatistiquesEcartis();
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  uint32_t niveau = Premiere;
  AllerAEnregistrement(TableClasses, ClasseA);
  ChangerNiveauClasse(&niveau);
  // The change goes through other records, yet it must leave TableClasses on the class the caller
  // was working on.
  EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseA);
  EXPECT_FALSE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Premiere));
  // The sums are carried over to the new level: 2560 over 256 gives an average of 10.
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, 2560u);
}

// A class moving to semesters takes its assignment links and its groups' notation along.
TEST_F(Classes, LaNotationDUneClasseEmporteSesLiensEtSesGroupes) {
  const uint32_t anna = Inscrire("Kerjean", ClasseA);
  ASSERT_TRUE(AjouterRelationGroupeEleve(anna, Latin));
  AllerAEnregistrement(TableGroupes, Latin);
  // Checks the starting notation, without which finding 2 at the end would prove nothing.
  ASSERT_EQ(TableGroupes->TypeNotation, 1);
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  Devoir(s, 1, {anna});
  AllerAEnregistrement(TableClasses, ClasseA);
  ChangerNotationClasse(2);
  EXPECT_EQ(TableClasses->TypeNotation, 2);
  // The notation is not read on the link itself but through its period: after the change the link
  // has to point to a period whose TypeNotation is 2.
  PremierEnregistrement(TableRelationsDevoirService, 0);
  ASSERT_GT(StatutTable, 0);
  AllerAEnregistrement(TablePeriodes, TableRelationsDevoirService->Periode);
  EXPECT_EQ(TablePeriodes->TypeNotation, 2);
  AllerAEnregistrement(TableGroupes, Latin);
  EXPECT_EQ(TableGroupes->TypeNotation, 2);
}

// Deleting a class: its students leave it, its links go.
TEST_F(Classes, SupprimerUneClasseEnRetireSesElevesEtSesLiens) {
  const uint32_t anna = Inscrire("Kerjean", ClasseB);
  LienGroupeClasse(Latin, ClasseB);
  auto mef = Zero<TypeRelationClasseMEF>();
  mef.Identifiant = 140;
  mef.Classe = ClasseB;
  Inserer(TableRelationsClasseMEF, mef);
  auto sim = Zero<TypeRelationClasseSimulation>();
  sim.Identifiant = 150;
  sim.Classe = ClasseB;
  Inserer(TableRelationsClasseSimulation, sim);
  AllerAEnregistrement(TableClasses, ClasseB);
  // A student, a group link, an MEF link and a simulation link do not make a class used, so it may
  // be deleted with all of them present.
  EXPECT_FALSE(ClasseEstUtilisee());
  SupprimerClasseNumero(ClasseB);
  EXPECT_FALSE(Existe(TableClasses, ClasseB));
  EXPECT_TRUE(Existe(TableEleves, anna));
  // The student record survives, with its class reset to 0 for that year.
  EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);
  EXPECT_EQ(NombreRelationsClasseEleve(), 0u);
  EXPECT_EQ(NombreRelationsGroupeClasse(), 0u);
  EXPECT_EQ(NombreRelationsClasseMEF(), 0u);
  EXPECT_EQ(NombreRelationsClasseSimulation(), 0u);
}

}  // namespace

// The fields the report-card layout and the imports set on a class: written when they change,
// nothing else of the class moved; the same value again writes nothing. The base is left to the
// action to mark, once.
TEST_F(Classes, UnChampFixeSurUneClasseNEstEcritQueSIlChange) {
  // One setter with the field it writes, given as a pointer to member so that the same loop can
  // check different fields. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  struct Cas {
    bool (*Fixer)(uint32_t Classe);
    uint8_t TypeClasse::*Champ;
    uint8_t Valeur;
  };
  const Cas cas[] = {
      {[](uint32_t c) { return FixerClassePersonnalisee(c, true); }, &TypeClasse::ClassePersonnalisee, 1},
      {[](uint32_t c) { return FixerNotationClasseImportee(c, 3); }, &TypeClasse::TypeNotation, 3},
  };
  // Static so that the lambda given to FixerMarquageBase can count without a capture.
  static int marques;
  FixerMarquageBase([] { ++marques; });
  // Returns a copy of the record, because the pointed-to record changes with the next move in the
  // table.
  const auto lire = [](uint32_t c) {
    AllerAEnregistrement(TableClasses, c);
    return *TableClasses;
  };
  for (const Cas& c : cas) {
    marques = 0;
    TypeClasse attendu = lire(ClasseB);
    // The field must start with another value, otherwise the first call would have nothing to
    // write.
    ASSERT_NE(attendu.*c.Champ, c.Valeur);
    attendu.*c.Champ = c.Valeur;
    EXPECT_TRUE(c.Fixer(ClasseB));
    const TypeClasse ecrit = lire(ClasseB);
    // Compares the whole record byte by byte: a change to some other field would show here.
    EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof attendu), 0);
    const uint64_t version = VersionTable(TableClasses);
    EXPECT_TRUE(c.Fixer(ClasseB));
    EXPECT_EQ(VersionTable(TableClasses), version) << "the same value is not written again";
    // A number beyond the last record makes the setter return false, and the table version stays
    // the same.
    EXPECT_FALSE(c.Fixer(NombreClasses() + 10));
    EXPECT_EQ(VersionTable(TableClasses), version);
    EXPECT_EQ(marques, 0);
  }
  // The hook is global and would stay in place for the following tests.
  FixerMarquageBase(nullptr);
}
