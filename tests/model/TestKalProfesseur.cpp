/*
 * Exercises the teacher records of a school base: creation, copy file names, deletion, extraction,
 * and the merging of a teacher's copy back into the school. The tests work through global tables
 * with one current record each: a search or AllerAEnregistrement fills the buffer, the assertions
 * read it, and ModifierEnregistrement writes a change back. Which record is current is therefore
 * part of the input of many calls. Dialog answers and shell callbacks are scripted, and since they
 * and the tables are shared by the whole process, each test or its fixture undoes them at the end.
 */
#include "EcoleServices.h"
#include "ShellScripte.h"

#include "KalShell.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TypeMotDePasseCode Bloc(const char* MotDePasse) {
  TypeMotDePasseCode b{};
  CoderMotDePasse(MotDePasse, b);
  return b;
}

class Professeurs : public ::testing::Test, public EcoleServices {
 protected:
  ShellScripte Shell;
  void SetUp() override {
    FixerInteraction(&Interaction);
    LectureAvant = Shell.LireMotDePasseEtablissement;
    // Static, so the slow coding runs once for all the tests of the fixture; the static storage
    // also lets the lambda below use the block without capturing it.
    static const TypeMotDePasseCode etablissement = Bloc("lycee");
    Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { b = etablissement; };
    // Built last, once the dialog answers and the establishment password are in place, because a
    // new base reads that password for its record 1.
    Creer();
  }
  void TearDown() override {
    // The callback and the interaction belong to the process rather than to the test; the
    // interaction in particular points at a member of this fixture and must be unhooked before
    // that member dies.
    Shell.LireMotDePasseEtablissement = LectureAvant;
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
    NomFichierDOS = 0;
  }

  // The buffer zeroed with the names: coding a password is slow, only AjouterProfesseur does it.
  static void Cle(const char* Nom, const char* Prenom) {
    // Clears the whole buffer, password and identifier included, so it has to come before the
    // names. Only the buffer changes: the stored record stays as it was until something writes it.
    // The cast to void* tells the compiler that the raw overwrite of a class object is intended.
    std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
    TableProfesseurs->Nom = Nom;
    TableProfesseurs->Prenom = Prenom;
  }

  // Returns the record number of the added teacher, read while he is still the current record.
  // EXPECT is used because the ASSERT macros return without a value and do not compile in a
  // function that returns one.
  static uint32_t Nouveau(const char* Nom, const char* Prenom) {
    Cle(Nom, Prenom);
    TableProfesseurs->Nom = Nom;
    TableProfesseurs->Prenom = Prenom;
    EXPECT_TRUE(AjouterProfesseur());
    return NumeroEnregistrement(TableProfesseurs);
  }

  std::function<void(TypeMotDePasseCode&)> LectureAvant;
  // Supplies the scripted answers in Reponses and records what was asked in Messages and Genres.
  InteractionReponses Interaction;
};

// Record 1 is the school's: a new base has it with the establishment password, and neither a
// second pass of the default rows nor a load adds another, though each advances the counter.
TEST(ProfesseurReserve, UneBaseNeuveNAQueLeProfesseurReserve) {
  ShellScripte Shell;
  InteractionReponses interaction;
  FixerInteraction(&interaction);
  const auto lectureAvant = Shell.LireMotDePasseEtablissement;
  // A block filled by hand instead of coded from a text: finding the same bytes in record 1 shows
  // that the base stored what the callback gave.
  Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { b.fill(0x5A); };
  ReinitialiserEtat();
  ASSERT_TRUE(NouvelleBase());
  ASSERT_EQ(NombreProfesseurs(), 1u);
  AllerAEnregistrement(TableProfesseurs, 1);
  EXPECT_EQ(TableProfesseurs->Nom.Longueur, 0);
  TypeMotDePasseCode etablissement;
  etablissement.fill(0x5A);
  EXPECT_EQ(TableProfesseurs->MotDePasse, etablissement);
  EXPECT_EQ(NombreClasses(), 1u);
  EXPECT_EQ(NombreGroupes(), 1u);
  EXPECT_EQ(NombreClassesExtraites(), 0u);
  EXPECT_EQ(IndexDernierGroupeExtrait(), 0u);
  // One class, one group and one teacher are counted above, and the teacher's name is empty, yet
  // searching for an empty name must not return any of them.
  EXPECT_FALSE(ChercherClasseParNom(QString()));
  EXPECT_FALSE(ChercherGroupeParNom(QString()));
  EXPECT_FALSE(ChercherProfesseurParNom(QString()));
  const int32_t compteur = CompteurProfesseurs;
  AjouterDonneesParDefaut();
  EXPECT_EQ(NombreProfesseurs(), 1u);
  EXPECT_EQ(CompteurProfesseurs, compteur + 1);

  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  // Fresh tables, so that the counts checked after the load come from the bytes written and not
  // from rows still in memory.
  CreerToutesTables();
  TFluxLecture lecture(octets);
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  // The header is read before the tables and shares its context with them; if it fails, the &&
  // skips the tables. ApresLectureBase then finishes the load from the same context.
  ASSERT_TRUE(LireEnteteBase(lecture, contexte, false, erreurs) && LireTablesBase(lecture, contexte));
  ApresLectureBase(contexte);
  EXPECT_EQ(NombreProfesseurs(), 1u);
  EXPECT_EQ(NombreClasses(), 1u);
  EXPECT_EQ(NombreGroupes(), 1u);
  // One step for the second pass of the default rows and one for the load: from c the counter goes
  // to c + 1, then c + 2, with the teacher count still at 1.
  EXPECT_EQ(CompteurProfesseurs, compteur + 2);

  DetruireToutesTables();
  Shell.LireMotDePasseEtablissement = lectureAvant;
  FixerInteraction(nullptr);
  ReinitialiserEtat();
}

TEST_F(Professeurs, UnProfesseurAjouteCommenceSansMotDePasse) {
  ViderProfesseur(*TableProfesseurs);
  TableProfesseurs->Nom = "Guivarch";
  // Put in the buffer on purpose: AjouterProfesseur has to replace it with the empty password, as
  // the check after the call shows.
  TableProfesseurs->MotDePasse = Bloc("secret");
  ASSERT_TRUE(AjouterProfesseur());
  EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse));
  EXPECT_EQ(TableProfesseurs->Identifiant, static_cast<uint32_t>(CompteurProfesseurs));
  // The same name and first name are refused, the counter given back.
  const int32_t compteur = CompteurProfesseurs;
  Cle("Guivarch", "");
  EXPECT_FALSE(AjouterProfesseur());
  EXPECT_EQ(CompteurProfesseurs, compteur);
}

TEST_F(Professeurs, NomFichierProfesseurDistingueLesHomonymes) {
  struct Cas {
    const char* Nom;
    const char* Prenom;
    bool Court;
    // The short form holds at most 8 characters. Kerouredan and Kerouredec both start with Kerour,
    // so six letters, an underscore and the initial separate them. Kerangal and Kerangall also
    // share the initial A, so seven letters and a number are used instead. In St.Pierre the dot
    // becomes a space before the cut, giving "St Pierr".
    const char* Attendu;
  };
  // Martin and Durand are there already, without first names.
  const Cas cas[] = {
      {"Kerouredan", "Alain", true, "Kerour_A"},
      {"Kerouredec", "Bernard", true, "Kerour_B"},
      {"Kerangal", "Anne", true, "Keranga1"},
      {"Kerangall", "Alan", true, "Keranga2"},
      {"Le Roy", "Jean", true, "Le Roy_J"},
      {"Le Roy", "Paul", true, "Le Roy_P"},
      {"Le Goff", "Jean", true, "Le Gof_J"},
      {"Le Goff", "Yves", true, "Le Gof_Y"},
      {"St.Pierre", "Marc", true, "St Pierr"},
      {"Le Roy", "Jean", false, "Le Roy Jean"},
      {"Zucchi", "Ana", true, "Zucchi"},  // last of the name index: no namesake
  };
  // All the teachers are created before any name is asked for, since a name depends on the
  // namesakes present. Le Roy Jean is listed twice, for the short and the long form, so the key
  // search keeps him from being added again.
  for (const Cas& c : cas) {
    Cle(c.Nom, c.Prenom);
    ChercherCle(TableProfesseurs, 2);
    if (StatutTable != StatutTrouve) Nouveau(c.Nom, c.Prenom);
  }
  for (const Cas& c : cas) {
    Cle(c.Nom, c.Prenom);
    ChercherCle(TableProfesseurs, 2);
    ASSERT_EQ(StatutTable, StatutTrouve);
    // Kept to check that the call, which has to look at the namesakes, comes back to the teacher
    // it started from.
    const uint32_t n = NumeroEnregistrement(TableProfesseurs);
    QString texte;
    NomFichierProfesseur(c.Court, texte);
    EXPECT_EQ(texte, QString::fromUtf8(c.Attendu)) << c.Nom << " " << c.Prenom;
    EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), n);
  }
}

// However many namesakes share a short name, and however their first names begin, no two of
// them get the same copy file name.
TEST_F(Professeurs, NomFichierProfesseurCourtNeDonneJamaisDeuxFoisLeMemeNom) {
  struct Ensemble {
    const char* Nom;
    std::vector<const char*> Prenoms;
  };
  // The sets mix distinct and repeated initials: Paul and Pierre share P, one Ho has no first name
  // at all, and three of the Tanguy first names start with an accented E in either case.
  const Ensemble ensembles[] = {
      {"Dupont", {"Jacques", "Paul", "Pierre"}},
      {"Quemener", {"Anne", "Bruno", "Yves", "Benoît"}},
      {"Lefebvre-Martin", {"Alice", "Bernard", "Aline", "Claude", "Bruno"}},
      {"Ho", {"", "Alice", "Arthur", "Marc"}},
      {"Tanguy", {"Émile", "Fabrice", "émilie", "Éric"}},
  };
  for (const Ensemble& e : ensembles) {
    SCOPED_TRACE(e.Nom);
    std::vector<uint32_t> professeurs;
    for (const char* prenom : e.Prenoms) professeurs.push_back(Nouveau(e.Nom, prenom));
    QStringList noms;
    // A second loop, so that each name is computed with the whole set of namesakes in the base.
    for (uint32_t p : professeurs) {
      AllerAEnregistrement(TableProfesseurs, p);
      QString nom;
      NomFichierProfesseur(true, nom);
      EXPECT_LE(nom.size(), 8);
      // Compared without regard to case, because two names differing only by case would be the
      // same file on Windows.
      EXPECT_FALSE(noms.contains(nom, Qt::CaseInsensitive)) << nom.toStdString();
      noms << nom;
    }
  }
}

TEST_F(Professeurs, SupprimerUneSelectionDeProfesseurs) {
  Service(Martin, Anglais, ClasseA, 0);
  Service(Durand, Anglais, ClasseB, 0);
  const uint32_t guivarch = Nouveau("Guivarch", "");
  const uint32_t lebras = Nouveau("Le Bras", "");
  struct Cas {
    std::vector<uint32_t> Selection;
    int32_t Reponse;
    QString Texte;
    uint8_t Genre;
    // What the selection must still hold after the call: the teachers that were not deleted.
    std::vector<uint32_t> Reste;
  };
  const QString reste = QStringLiteral("\r\nVoulez-vous supprimer le reste de la sélection ?");
  const Cas cas[] = {
      {{Martin}, mrOk, QStringLiteral("Ce professeur étant utilisé, il ne peut être supprimé !"), GenreInformation, {Martin}},
      {{Martin, Durand}, mrOk, QStringLiteral("Ces professeurs étant utilisés, ils ne peuvent être supprimés !"), GenreInformation,
       {Martin, Durand}},
      {{Martin, Durand, guivarch}, mrCancel, QStringLiteral("2 professeurs utilisés ne seront pas supprimés.") + reste,
       GenreConfirmation, {Martin, Durand, guivarch}},
      {{Martin, guivarch}, mrYes, QStringLiteral("1 professeur utilisé ne sera pas supprimé.") + reste, GenreConfirmation, {Martin}},
      {{lebras}, mrYes, QStringLiteral("Voulez-vous supprimer la sélection ?"), GenreConfirmation, {}},
  };
  // The cases share one base and depend on their order: mrCancel leaves Guivarch in place in the
  // third, so that mrYes can delete him in the fourth.
  for (const Cas& c : cas) {
    TypeTableauIndices selection;
    for (uint32_t p : c.Selection) AjouterElement(p, selection);
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    SupprimerSelectionProfesseurs(selection);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], c.Texte);
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    // Only the first Nombre entries count; the storage behind them may be longer.
    EXPECT_EQ(std::vector<uint32_t>(selection.Elements.begin(), selection.Elements.begin() + selection.Nombre), c.Reste);
  }
  EXPECT_FALSE(Existe(TableProfesseurs, guivarch));
  EXPECT_FALSE(Existe(TableProfesseurs, lebras));

  // A deleted teacher takes his services along and leaves his class without main teacher.
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->ProfesseurPrincipal = Durand;
  ModifierEnregistrement(TableClasses);
  AllerAEnregistrement(TableProfesseurs, Durand);
  // Counts for the current teacher, hence the move to Durand just before.
  EXPECT_EQ(NombreClassesDuProfPrincipal(), 1u);
  EXPECT_TRUE(EstProfPrincipalDeLaClasse(Durand, ClasseB));
  SupprimerProfesseurNumero(Durand);
  EXPECT_FALSE(Existe(TableProfesseurs, Durand));
  AllerAEnregistrement(TableClasses, ClasseB);
  EXPECT_EQ(TableClasses->ProfesseurPrincipal, 0u);
  EXPECT_FALSE(ParcourirServicesDeLaClasse(RappelExistence, nullptr, true));
}

TEST_F(Professeurs, ExtractionEtRechercheLaissentLeProfesseurReserve) {
  ToutExtraireProfesseurs();
  EXPECT_EQ(NombreProfesseursExtraits(), 2u);
  EXPECT_EQ(CompterProfesseursExtraits(), 2u);
  EXPECT_TRUE(ChercherProfesseurParNom(QStringLiteral("Du")));
  EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), Durand);
  // A text beyond the last name still succeeds and lands on Martin, the last teacher in name
  // order.
  EXPECT_TRUE(ChercherProfesseurParNom(QStringLiteral("Zz")));
  EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), Martin);
  EXPECT_FALSE(ChercherProfesseurParNom(QString()));
  AllerProfesseur(1, 1);
  EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), Durand);

  Shell.ProfesseursSelectionnes = [this] { return std::vector<uint32_t>{Martin}; };
  ExtraireSelectionProfesseurs();
  EXPECT_EQ(NombreProfesseursExtraits(), 1u);
  EnleverSelectionProfesseurs();
  EXPECT_EQ(NombreProfesseursExtraits(), 0u);
  EXPECT_EQ(CompterProfesseursExtraits(), 0u);
  AllerAEnregistrement(TableProfesseurs, 1);
  // The reserved teacher keeps his extraction mark while both counts are 0, so the counts leave
  // him out.
  EXPECT_EQ(TableProfesseurs->Extrait, 1);
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>(); };
}

TEST_F(Professeurs, LEquipePedagogiqueDesClassesOuDesGroupes) {
  Service(Martin, Anglais, ClasseA, 0);
  DansGroupe(Loic, Latin);
  Service(Durand, Anglais, 0, Latin);
  AllerAEnregistrement(TableClasses, ClasseB);
  // Durand gets no service for class B here: being its main teacher is enough to put him in its
  // team.
  TableClasses->ProfesseurPrincipal = Durand;
  ModifierEnregistrement(TableClasses);
  struct Cas {
    uint8_t Liste;
    std::vector<uint32_t> Selection;
    std::vector<uint32_t> Extraits;
  };
  const Cas cas[] = {
      {3, {ClasseA}, {Martin}},
      {3, {ClasseB}, {Durand}},
      {3, {ClasseC}, {Durand}},  // through the group's part for C
      {3, {ClasseA, ClasseB}, {Martin, Durand}},
      {4, {Latin}, {Durand}},
  };
  for (const Cas& c : cas) {
    // Tells how the selection is to be read: with 3 its numbers are classes, with 4 they are
    // groups.
    ListeRessourceCourante = c.Liste;
    TypeTableauIndices selection;
    for (uint32_t n : c.Selection) AjouterElement(n, selection);
    ExtraireEquipePedagogique(selection);
    std::vector<uint32_t> extraits;
    for (uint32_t p : {Martin, Durand}) {
      AllerAEnregistrement(TableProfesseurs, p);
      if (TableProfesseurs->Extrait != 0) extraits.push_back(p);
    }
    EXPECT_EQ(extraits, c.Extraits) << int(c.Liste) << " " << c.Selection[0];
  }
  ListeRessourceCourante = 0;

  int rafraichissements = 0;
  Shell.RafraichirListeProfesseurs = [&rafraichissements] { ++rafraichissements; };
  TypeTableauIndices langues;
  AjouterElement(Langues, langues);
  ExtraireProfesseursDesMetaMatieres(langues);
  EXPECT_EQ(CompterProfesseursExtraits(), 2u);
  TypeTableauIndices autres;
  AjouterElement(Langues + 1, autres);
  ExtraireProfesseursDesMetaMatieres(autres);
  EXPECT_EQ(CompterProfesseursExtraits(), 0u);
  EXPECT_EQ(rafraichissements, 2);
  // The callback holds a reference to a local counter, so it is replaced before the test returns.
  Shell.RafraichirListeProfesseurs = [] {};
}

// A copy made for one teacher, with its students in their compact form, merged back: the
// teacher takes the copy's password and the higher copy generation, and the students of the
// school keep what the compact form does not carry.
class CopieProfesseur : public Professeurs {
 protected:
  void SetUp() override {
    Professeurs::SetUp();
    ASSERT_TRUE(Dossier.isValid());
    FichierKAL.FixerNomFichier(QStringLiteral("Lycée.kal"));
    ViderEleve(*TableEleves);
    TableEleves->Nom = "Kerjean";
    TableEleves->Prenoms = "Anna";
    TableEleves->NumeroExterne = 4242;
    ASSERT_TRUE(AjouterEleve(ClasseA));
    Anna = NumeroEnregistrement(TableEleves);
    Service(Martin, Anglais, ClasseA, 0);
    AllerAEnregistrement(TableProfesseurs, Martin);
    TableProfesseurs->Generation = 3;
    TableProfesseurs->MotDePasse = Bloc("copie");
    ModifierEnregistrement(TableProfesseurs);
    QString nom;
    // Copies the current teacher, so Martin must still be the one loaded above. His generation
    // goes from 3 to 4, which the tests below rely on.
    ASSERT_TRUE(GenererCopieProfesseur(Dossier.path(), nom));
    Copie = Dossier.path() + u'/' + nom + QStringLiteral(".tut");
    ASSERT_TRUE(QFile::exists(Copie));
  }
  void TearDown() override {
    FichierKAL.FixerNomFichier(QString());
    Professeurs::TearDown();
  }
  QTemporaryDir Dossier;
  QString Copie;
  uint32_t Anna = 0;
};

TEST_F(CopieProfesseur, UnProfesseurConnuReprendSonMotDePasseEtSaGeneration) {
  const TypeMotDePasseCode copie = [&] {
    AllerAEnregistrement(TableProfesseurs, Martin);
    EXPECT_EQ(TableProfesseurs->Generation, 4u);
    return TableProfesseurs->MotDePasse;
  }();
  AllerAEnregistrement(TableProfesseurs, Martin);
  // Puts the school behind the copy, 2 against 4, and gives it another password, so that a merge
  // that changed nothing would be noticed.
  TableProfesseurs->Generation = 2;
  TableProfesseurs->MotDePasse = Bloc("ecole");
  ModifierEnregistrement(TableProfesseurs);
  const uint32_t professeurs = NombreProfesseurs();
  const uint32_t eleves = NombreEleves();

  ImporterCopieProfesseur(Copie);
  EXPECT_FALSE(EchecChargement);
  EXPECT_EQ(ProfesseurCourant, 0u);
  EXPECT_EQ(NombreProfesseurs(), professeurs);
  AllerAEnregistrement(TableProfesseurs, Martin);
  EXPECT_EQ(TableProfesseurs->Generation, 4u);
  EXPECT_EQ(TableProfesseurs->MotDePasse, copie);
  EXPECT_EQ(NombreEleves(), eleves);
  AllerAEnregistrement(TableEleves, Anna);
  EXPECT_EQ(TableEleves->NumeroExterne, 4242u);
  EXPECT_EQ(TableEleves->Annees[1].Classe, ClasseA);
}

TEST_F(CopieProfesseur, UnProfesseurInconnuEstAjouteSansMotDePasse) {
  // The school renamed its teacher since: the copy's owner matches nobody.
  AllerAEnregistrement(TableProfesseurs, Martin);
  // Both the name and the identifier change, so that neither can tie the copy's owner to this
  // record.
  TableProfesseurs->Nom = "Martin-Le Du";
  TableProfesseurs->Identifiant = 90;
  ModifierEnregistrement(TableProfesseurs);
  const uint32_t professeurs = NombreProfesseurs();

  ImporterCopieProfesseur(Copie);
  EXPECT_FALSE(EchecChargement);
  EXPECT_EQ(NombreProfesseurs(), professeurs + 1);
  Cle("Martin", "");
  ChercherCle(TableProfesseurs, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  // The copy was made with a password, but a teacher added by the merge starts with the empty one.
  EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, TableProfesseurs->MotDePasse));
  EXPECT_GT(TableProfesseurs->Identifiant, 71u);
  EXPECT_NE(TableProfesseurs->Identifiant, 90u);
}

}  // namespace

namespace {

// A link of the copy that the school base lost comes back with a new identifier, and the
// group service gets its part for the student's class again.
TEST_F(CopieProfesseur, UnLienDeGroupeDeLaCopieRevientAvecUnNouvelIdentifiant) {
  ImporterCopieProfesseur(Copie);  // nothing to add: the base is the copy's origin
  ASSERT_FALSE(EchecChargement);
  EXPECT_EQ(NombreRelationsGroupeEleve(), 0u);

  ASSERT_TRUE(AjouterRelationGroupeEleve(Anna, Latin));
  const uint32_t lien = NumeroEnregistrement(TableRelationsGroupeEleve);
  const uint32_t ancien = TableRelationsGroupeEleve->Identifiant;
  const uint32_t g = Service(Martin, Anglais, 0, Latin);
  // The service covers the whole group, and its single child is the part for class A, where Anna
  // is.
  ASSERT_EQ(Enfants(g, 1).size(), 1u);
  AllerAEnregistrement(TableProfesseurs, Martin);
  QString nom;
  ASSERT_TRUE(GenererCopieProfesseur(Dossier.path(), nom));
  // Removes the link only after the copy was written: the copy still has it, while the school
  // loses both the link and the part that depended on it.
  RetirerEleveDuGroupeNumero(lien);
  ASSERT_TRUE(Enfants(g, 1).empty());

  ImporterCopieProfesseur(Dossier.path() + u'/' + nom + QStringLiteral(".tut"));
  ASSERT_FALSE(EchecChargement);
  ASSERT_EQ(NombreRelationsGroupeEleve(), 1u);
  PremierEnregistrement(TableRelationsGroupeEleve, 0);
  EXPECT_EQ(TableRelationsGroupeEleve->Eleve, Anna);
  EXPECT_NE(TableRelationsGroupeEleve->Identifiant, ancien);
  ASSERT_EQ(Enfants(g, 1).size(), 1u);
  EXPECT_EQ(Lire(Enfants(g, 1)[0]).Classe, ClasseA);
}

}  // namespace
