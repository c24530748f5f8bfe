/*
 * Tests the adding, naming, telling apart, removal from class and deletion of students against a
 * small school rebuilt for each test. The record functions work on global tables that each hold
 * one current record: a test moves a table to a record, or fills it by hand, then calls a function
 * that reads it from there. Walks and searches move that position too, which is why
 * AllerAEnregistrement is repeated before many checks. The deletion and removal dialogs are driven
 * by queued answers, and the texts shown are compared word for word. Students are referred to by
 * record number; the Identifiant field is a separate value.
 */
#include "EcoleServices.h"

#include <gtest/gtest.h>

namespace {

// The school's records and helpers (ClasseA, Latin, Martin, Yann, Service, Devoir, Inserer,
// Existe) are not defined here, so they come in through EcoleServices.
class Eleves : public ::testing::Test, public EcoleServices {
 protected:
  // The membership clock is set before Creer, so the school is built and tested at one fixed
  // moment, whatever the day of the run.
  void SetUp() override {
    FixerInteraction(&Interaction);
    FixerMaintenantAppartenances(45600.5);
    Creer();
  }
  // The clock and the interaction are global while Interaction is a member of the fixture: its
  // address has to be withdrawn before the object dies.
  void TearDown() override {
    FixerMaintenantAppartenances(0);
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  // Enters a student and returns his record number; a Classe of 0 enters him without class. A
  // gtest ASSERT cannot be used in a function that returns a value, so a refused entry marks the
  // test as failed but still returns the number of whatever record is current.
  static uint32_t Inscrire(const char* Nom, const char* Prenoms, uint32_t Classe) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = Nom;
    TableEleves->Prenoms = Prenoms;
    EXPECT_TRUE(AjouterEleve(Classe));
    return NumeroEnregistrement(TableEleves);
  }

  // Counts the records that meet the condition by walking the whole table. The walk runs on the
  // global StatutTable, so the condition must not search or move through a table, and the caller
  // has to go back to his own record afterwards.
  template <class T, class F>
  static uint32_t Compter(T* Table, F&& Condition) {
    uint32_t n = 0;
    PremierEnregistrement(Table, 0);
    while (StatutTable > 0) {
      if (Condition(*Table)) ++n;
      EnregistrementSuivant(Table, 0);
    }
    return n;
  }

  // Only the first Nombre elements count. A vector keeps their order and duplicates, which the
  // test of the picking order compares.
  static std::vector<uint32_t> Elements(const TypeTableauIndices& e) {
    return std::vector<uint32_t>(e.Elements.begin(), e.Elements.begin() + e.Nombre);
  }

  InteractionReponses Interaction;
};

// Deleting a student takes everything that hangs on him; his guardians go with the last of
// their children.
TEST_F(Eleves, SupprimerUnEleveEmporteToutCeQuiLuiEstAttache) {
  // Inserer's result, not the identifier 300, is what the students' Responsable field receives and
  // what Existe is asked about later.
  auto resp = Zero<TypeResponsable>();
  resp.Identifiant = 300;
  const uint32_t famille = Inserer(TableResponsables, resp);
  const uint32_t anna = Inscrire("Kerjean", "Anna", ClasseA);
  const uint32_t soeur = Inscrire("Kerjean", "Soazig", ClasseA);
  // Both sisters share one guardian, so the first deletion must spare him and the second must take
  // him.
  for (uint32_t e : {anna, soeur}) {
    AllerAEnregistrement(TableEleves, e);
    TableEleves->Responsable = famille;
    ModifierEnregistrement(TableEleves);
  }
  ASSERT_TRUE(AjouterRelationGroupeEleve(anna, Latin));
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  const uint32_t devoir = Devoir(s, 1, {anna, soeur});
  auto abs = Zero<TypeAbsence>();
  abs.Identifiant = 310;
  abs.Eleve = static_cast<int32_t>(anna);
  Inserer(TableAbsences, abs);
  auto opt = Zero<TypeRelationMatiereEleve>();
  opt.Identifiant = 320;
  opt.Eleve = anna;
  opt.Matiere = Anglais;
  Inserer(TableRelationsMatiereEleve, opt);
  AllerAEnregistrement(TableEleves, anna);
  ViderTelephoneEleve(*TableTelephonesEleve);
  TableTelephonesEleve->Eleve = anna;
  TableTelephonesEleve->Rang = 2;
  ASSERT_TRUE(AjouterTelephoneEleve());
  // The refused second entry must leave this counter as it was, so its value is noted between the
  // two attempts.
  const int32_t compteur = CompteurTelephonesEleve;
  TableTelephonesEleve->Eleve = anna;
  TableTelephonesEleve->Rang = 2;
  EXPECT_FALSE(AjouterTelephoneEleve());  // one entry per rank
  EXPECT_EQ(CompteurTelephonesEleve, compteur);
  // The telephone search is given a rank and no student, so anna has to be the current record
  // first.
  AllerAEnregistrement(TableEleves, anna);
  EXPECT_TRUE(ChercherTelephoneEleve(2));
  ASSERT_TRUE(AjouterAppreciation(anna, s, 1, 1, QStringLiteral("Bien.")));
  AllerAEnregistrement(TableEleves, anna);
  EXPECT_EQ(NombreElevesDuResponsable(), 2u);

  SupprimerEleveNumero(anna);
  EXPECT_FALSE(Existe(TableEleves, anna));
  // Grades and class memberships also exist for the sister, so those checks look at anna alone.
  // Absences, options, telephones and appreciations were entered for anna only, and a total of
  // zero is enough.
  EXPECT_EQ(Compter(TableRelationsGroupeEleve, [&](const TypeRelationGroupeEleve& r) { return r.Eleve == anna; }), 0u);
  EXPECT_EQ(NombreAbsences(), 0u);
  EXPECT_FALSE(ChercherNoteDEleve(devoir, anna));
  EXPECT_TRUE(ChercherNoteDEleve(devoir, soeur));
  EXPECT_EQ(Compter(TableRelationsClasseEleve, [&](const TypeRelationClasseEleve& r) { return r.Eleve == anna; }), 0u);
  EXPECT_EQ(NombreRelationsMatiereEleve(), 0u);
  EXPECT_EQ(NombreTelephonesEleve(), 0u);
  EXPECT_EQ(NombreAppreciations(), 0u);
  EXPECT_TRUE(Existe(TableResponsables, famille));

  SupprimerEleveNumero(soeur);
  EXPECT_FALSE(Existe(TableResponsables, famille));
}

// A deleted student keeps no rank in the picking order: his record number may serve again.
TEST_F(Eleves, LEleveSupprimePerdSonRangDansLaSelectionOrdonnee) {
  const uint32_t anna = Inscrire("Kerjean", "Anna", ClasseA), soeur = Inscrire("Kerjean", "Soazig", ClasseA);
  ViderEnsemble(SelectionOrdonneeEleves);
  // Ranks are blanked, not closed up: from {anna, 0, soeur, anna} both of anna's places become 0
  // and soeur stays third.
  for (uint32_t e : {anna, 0u, soeur, anna}) AjouterElementEnFin(e, SelectionOrdonneeEleves);
  SupprimerEleveNumero(anna);
  EXPECT_EQ(Elements(SelectionOrdonneeEleves), (std::vector<uint32_t>{0, 0, soeur, 0}));
  ViderEnsemble(SelectionOrdonneeEleves);
}

// In a base of the teacher edition a student added without class stays; taken out of his
// class, he leaves the base.
TEST_F(Eleves, DansUneBaseEnseignantLEleveSansClasseResteEtLeRetireDisparait) {
  // A nonzero ProfesseurCourant is what makes this a teacher's base; it goes back to 0 before the
  // duplicate check below.
  ProfesseurCourant = 1;
  const uint32_t anna = Inscrire("Kerjean", "Anna", 0);
  EXPECT_TRUE(Existe(TableEleves, anna));
  EXPECT_EQ(TableEleves->Annees[1].Classe, 0u);
  const uint32_t erwan = Inscrire("Le Bihan", "Erwan", ClasseA);
  RetirerEleveNumero(erwan);
  EXPECT_FALSE(Existe(TableEleves, erwan));
  ProfesseurCourant = 0;

  // Same name, first names and birth date: refused, the counter given back.
  const int32_t compteur = CompteurEleves;
  // ViderEleve leaves the birth date as it was for the first Anna, so all three fields agree. She
  // has no class and this one asks for ClasseA: the class does not make them different students.
  ViderEleve(*TableEleves);
  TableEleves->Nom = "Kerjean";
  TableEleves->Prenoms = "Anna";
  EXPECT_FALSE(AjouterEleve(ClasseA));
  EXPECT_EQ(CompteurEleves, compteur);
  EXPECT_TRUE(ChercherEleveParNom(QStringLiteral("Ker")));
  EXPECT_EQ(NumeroEnregistrement(TableEleves), anna);
}

// The name is built from the current record's fields, so the cases are never added to the base.
// One forename is kept and only its first letter stays a capital: "JEAN PIERRE" gives "Jean", yet
// "LE ROY" keeps both words, and a hyphenated forename stays whole.
TEST_F(Eleves, NomPrenomEleve) {
  struct Cas {
    const char* Prenoms;
    const char* Attendu;
  };
  const Cas cas[] = {
      {"", "Kerjean"},
      {"ANNA", "Kerjean Anna"},
      {"JEAN PIERRE", "Kerjean Jean"},
      {"LE ROY", "Kerjean Le roy"},
      {"MARIE-ANNE", "Kerjean Marie-anne"},
  };
  for (const Cas& c : cas) {
    ViderEleve(*TableEleves);
    TableEleves->Nom = "Kerjean";
    TableEleves->Prenoms = c.Prenoms;
    QString texte;
    NomPrenomEleve(texte);
    EXPECT_EQ(texte, QString::fromUtf8(c.Attendu)) << c.Prenoms;
  }
  AllerAEnregistrement(TableEleves, Yann);
  QString classe;
  NomClasseEleve(classe);
  EXPECT_EQ(classe, QStringLiteral("2nde A"));
}

// Students whose "NOM Prénom" reads alike get one text each that tells them apart, the same
// way for all of them; a name no other student bears gets none.
TEST_F(Eleves, LesHomonymesSontDistinguesDUneSeuleFacon) {
  // A Naissance of 0 means that the birth date is not known.
  struct Fiche {
    const char* Nom;
    const char* Prenoms;
    TypeDate Naissance;
    const char* Ine;
  };
  // Attendus runs parallel to Fiches; an empty text means that the student needs no distinction.
  struct Cas {
    const char* Situation;
    std::vector<Fiche> Fiches;
    std::vector<const char*> Attendus;  // "#" stands for the identifier
  };
  const TypeDate jour = DateVersJours(QDate(2013, 3, 12)), autre = DateVersJours(QDate(2012, 11, 5));
  // Dates serve if all are known and different, then the INE, then the identifier. One clash
  // changes the text for the whole set: of three, two born on the same day, even the third gets
  // his number although his date is unique. Case and second forenames do not separate names, so
  // "Marie Claire" and "Marie Anne" are alike. Where two share a date, one is "Léa Anne", since
  // the same name, forenames and date would be refused.
  const Cas cas[] = {
      {"noms différents", {{"MARTIN", "Léa", 0, ""}, {"MARTIN", "Lou", 0, ""}}, {"", ""}},
      {"dates différentes", {{"MARTIN", "Léa", jour, ""}, {"Martin", "LÉA", autre, ""}}, {"(12/03/2013)", "(05/11/2012)"}},
      {"second prénom seul différent",
       {{"MARTIN", "Marie Claire", jour, ""}, {"MARTIN", "Marie Anne", autre, ""}},
       {"(12/03/2013)", "(05/11/2012)"}},
      {"même date, INE différents",
       {{"MARTIN", "Léa", jour, "070809123AB"}, {"MARTIN", "Léa Anne", jour, "070809124AB"}},
       {"(INE 070809123AB)", "(INE 070809124AB)"}},
      {"une date manque", {{"MARTIN", "Léa", jour, ""}, {"MARTIN", "Léa", 0, ""}}, {"(n° #)", "(n° #)"}},
      {"trois, deux nés le même jour",
       {{"MARTIN", "Léa", jour, ""}, {"MARTIN", "Léa Anne", jour, ""}, {"MARTIN", "Léa", autre, ""}},
       {"(n° #)", "(n° #)", "(n° #)"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Situation);
    std::vector<uint32_t> eleves;
    for (const Fiche& f : c.Fiches) {
      ViderEleve(*TableEleves);
      TableEleves->Nom.Affecter(QString::fromUtf8(f.Nom));
      TableEleves->Prenoms.Affecter(QString::fromUtf8(f.Prenoms));
      TableEleves->DateNaissance = f.Naissance;
      TableEleves->NumeroNational.Affecter(QString::fromUtf8(f.Ine));
      ASSERT_TRUE(AjouterEleve(ClasseA));
      eleves.push_back(NumeroEnregistrement(TableEleves));
    }
    const std::map<uint32_t, QString> distinctions = DistinctionsEleves(eleves);
    for (std::size_t i = 0; i < eleves.size(); ++i) {
      AllerAEnregistrement(TableEleves, eleves[i]);
      // The number shown is the Identifiant, which is known only once the student is entered,
      // hence the replacement here.
      const QString attendu = QString::fromUtf8(c.Attendus[i]).replace(u'#', QString::number(TableEleves->Identifiant));
      // A student who needs no distinction is absent from the map, which counts as an empty text.
      const auto d = distinctions.find(eleves[i]);
      EXPECT_EQ(d == distinctions.end() ? QString() : d->second, attendu) << i;
      // The base-wide text is the same, and the short name carries it.
      EXPECT_EQ(DistinctionEleve(eleves[i]), attendu) << i;
      QString nom;
      NomPrenomEleve(nom);
      EXPECT_EQ(nom, attendu.isEmpty() ? NomCourtEleve(*TableEleves) : NomCourtEleve(*TableEleves) + u' ' + attendu);
    }
    // Of a set holding one of them only, nobody needs telling apart.
    EXPECT_TRUE(DistinctionsEleves({eleves.front()}).empty());
    // DistinctionEleve compares with the whole base, so a "MARTIN Léa" left over from one case
    // would become a homonym in the next.
    for (uint32_t e : eleves) SupprimerEleveNumero(e);
  }
}

// The questions of the deletion of selected students, and what each answer deletes.
TEST_F(Eleves, SupprimerUneSelectionDElevesSelonLeursNotes) {
  struct Cas {
    int Notes;        // how many of the selected have grades
    int Libres;       // how many have none
    std::deque<int32_t> Reponses;
    std::vector<QString> Textes;
    int Supprimes;    // how many students go
    bool Resultat;
  };
  const QString touteLaSelection = QStringLiteral("Voulez-vous supprimer la sélection ?");
  // With {2, 1, {mrNo, mrYes}}, the first answer keeps the two graded students and the second
  // deletes the ungraded one: 1 goes and the result is true. Cancelling the second question
  // deletes nobody and gives false. When all the selected are graded there is no remainder to ask
  // about.
  const Cas cas[] = {
      {1, 0, {mrYes}, {QStringLiteral("Des notes sont définies pour cet élève. Voulez-vous vraiment le supprimer ?")}, 1, true},
      {2, 0, {mrCancel}, {QStringLiteral("Des notes sont définies pour ces élèves, Voulez-vous vraiment les supprimer ?")}, 0, false},
      {1, 2, {mrYes}, {QStringLiteral("1 élève est déjà noté. Voulez-vous vraiment le supprimer ?")}, 3, true},
      {2, 1, {mrNo, mrYes},
       {QStringLiteral("2 élèves sont déjà notés. Voulez-vous vraiment les supprimer ?"),
        QStringLiteral("Voulez-vous tout de même supprimer le reste de la sélection ?")},
       1, true},
      {2, 1, {mrNo, mrCancel},
       {QStringLiteral("2 élèves sont déjà notés. Voulez-vous vraiment les supprimer ?"),
        QStringLiteral("Voulez-vous tout de même supprimer le reste de la sélection ?")},
       0, false},
      {0, 2, {mrYes}, {touteLaSelection}, 2, true},
  };
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  // Counts on across the cases, because students who were spared stay in the base and a second one
  // of the same name would be refused.
  int n = 0;
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    std::vector<uint32_t> notes;
    for (int i = 0; i < c.Notes + c.Libres; ++i) {
      const std::string nom = "Eleve" + std::to_string(++n);
      const uint32_t e = Inscrire(nom.c_str(), "X", ClasseA);
      AjouterElement(e, selection);
      if (i < c.Notes) notes.push_back(e);
    }
    for (uint32_t e : notes) Devoir(s, 1, {e});
    const uint32_t avant = NombreEleves();
    // The same Interaction serves all the cases, so what the previous one recorded has to be
    // cleared.
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = c.Reponses;
    EXPECT_EQ(SupprimerSelectionEleves(selection), c.Resultat) << n;
    EXPECT_EQ(Interaction.Messages, c.Textes) << n;
    for (uint8_t g : Interaction.Genres) EXPECT_EQ(g, GenreConfirmation);
    EXPECT_EQ(avant - NombreEleves(), static_cast<uint32_t>(c.Supprimes)) << n;
    // Deleted students leave the selection as well: in the case of two graded and one free,
    // answered no then yes, 2 + 1 - 1 = 2 remain.
    EXPECT_EQ(selection.Nombre, static_cast<uint32_t>(c.Notes + c.Libres - c.Supprimes)) << n;
  }
}

// The questions of the removal of selected students from their classes.
TEST_F(Eleves, RetirerUneSelectionDElevesDeLeurClasse) {
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  // Gives the record number of the student's first class membership. The selection to remove is
  // made of these, not of student numbers, and the student must have a membership for the result
  // to mean anything.
  auto appartenance = [](uint32_t e) {
    PremierEnregistrement(TableRelationsClasseEleve, 0);
    while (StatutTable > 0 && TableRelationsClasseEleve->Eleve != e) EnregistrementSuivant(TableRelationsClasseEleve, 0);
    return NumeroEnregistrement(TableRelationsClasseEleve);
  };
  struct Cas {
    int Notes, Libres;
    int32_t Reponse;
    QString Texte;
    uint8_t Genre;
    int Retires;
  };
  // Graded students are never removed, whatever the answer. If nobody else is selected the message
  // is mere information; otherwise the question concerns the rest, so {1, 1, mrYes} removes 1 and
  // {2, 1, mrCancel} removes none.
  const Cas cas[] = {
      {1, 0, mrOk, QStringLiteral("Des notes étant définies pour cet élève, il ne peut être retiré de sa classe !"), GenreInformation, 0},
      {2, 0, mrOk, QStringLiteral("Des notes étant définies pour ces élèves, ils ne peuvent être retirés de leur classe!"),
       GenreInformation, 0},
      {1, 1, mrYes,
       QStringLiteral("1 élève étant déjà noté ne sera pas retiré de sa classe !\r\n"
                      "Voulez-vous retirer le reste de la sélection de leur classe ?"),
       GenreConfirmation, 1},
      {2, 1, mrCancel,
       QStringLiteral("2 élèves étant déjà notés ne seront pas retirés de leur classe !\r\n"
                      "Voulez-vous retirer le reste de la sélection de leur classe ?"),
       GenreConfirmation, 0},
      {0, 1, mrYes, QStringLiteral("Voulez-vous retirer cet éléve de sa classe ?"), GenreConfirmation, 1},
      {0, 2, mrYes, QStringLiteral("Voulez-vous retirer ces élèves de leur classe ?"), GenreConfirmation, 2},
  };
  int n = 0;
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    std::vector<uint32_t> eleves;
    for (int i = 0; i < c.Notes + c.Libres; ++i) {
      const std::string nom = "Eleve" + std::to_string(++n);
      const uint32_t e = Inscrire(nom.c_str(), "X", ClasseA);
      eleves.push_back(e);
      if (i < c.Notes) Devoir(s, 1, {e});
    }
    for (uint32_t e : eleves) AjouterElement(appartenance(e), selection);
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    RetirerSelectionElevesDeLeurClasse(selection);
    // Has to stop the test on a wrong count, since the next lines read element 0.
    ASSERT_EQ(Interaction.Messages.size(), 1u) << n;
    EXPECT_EQ(Interaction.Messages[0], c.Texte);
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    // This is not a teacher's base, so a removed student keeps his record and shows a class of 0;
    // he can still be visited here.
    int retires = 0;
    for (uint32_t e : eleves) {
      AllerAEnregistrement(TableEleves, e);
      if (TableEleves->Annees[1].Classe == 0) ++retires;
    }
    EXPECT_EQ(retires, c.Retires) << n;
    // After a yes, the memberships left in the selection are those of the graded students.
    if (c.Reponse == mrYes) {
      EXPECT_EQ(selection.Nombre, static_cast<uint32_t>(c.Notes)) << n;
    }
  }
}

}  // namespace
