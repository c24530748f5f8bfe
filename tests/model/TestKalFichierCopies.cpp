// Teacher copies on a small generated school: made at school, worked on by the teacher,
// merged back. After every merge the school base must write and open again.
#include "BaseExemple.h"
#include "ShellScripte.h"
#include "GenerateurEcole.h"
#include "KalAnnexes.h"
#include "KalCorrespondances.h"
#include "KalDonneesProfesseur.h"
#include "KalFichier.h"
#include "KalMoyenne.h"
#include "KalShell.h"
#include "OctetsBase.h"

#include "ParamRegistre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <tuple>
#include <memory>
#include <set>
#include <span>
#include <string>

namespace {

// An unreadable file and an empty one both give an empty array, so a caller that needs the
// contents checks isEmpty, as PreparerBases does for the school's bytes.
QByteArray LireFichier(const QString& Chemin) {
  QFile f(Chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Truncate drops the old contents, so a shorter copy written over a longer one leaves no old tail
// behind. The ASSERT needs a void function and leaves this helper alone: after a failed open the
// calling test goes on with its next line.
void Ecrire(const QString& Chemin, const QByteArray& Octets) {
  QFile f(Chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Octets);
}

// Every table as the base file holds it, section by section.
struct Tables {
  // The element at index s - 1 holds section s, since sections are numbered from 1. Each element
  // is the section's records laid end to end in sorted order, not in the order of the file.
  std::vector<std::vector<uint8_t>> Sections;
  bool operator==(const Tables&) const = default;
};
// The snapshot is taken from the tables in memory through the section writers, without touching
// the base file, so it also sees changes that were not saved. A base has to be loaded when it is
// called.
Tables Instantane() {
  Tables t;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    std::vector<uint8_t> octets;
    TFluxEcriture flux(octets);
    DescriptionSection(s).Ecrire(flux, nullptr);
    flux.Vider();
    // Records are written in the order of record numbers of other tables, which a reload
    // changes: they are compared as a set.
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(1));
    std::vector<std::vector<uint8_t>> enregistrements;
    // Cuts the bytes into records of taille bytes: with 12 bytes and a size of 4 they start at 0,
    // 4 and 8. A size of 0 gives no record at all instead of a loop that cannot advance, and the
    // section is then stored empty.
    for (std::size_t i = 0; taille != 0 && i + taille <= octets.size(); i += taille)
      enregistrements.emplace_back(octets.begin() + static_cast<std::ptrdiff_t>(i),
                                   octets.begin() + static_cast<std::ptrdiff_t>(i + taille));
    // Sorting puts the records in byte order whatever order they were written in. Equal records
    // stay side by side, so a record held twice still differs from the same record held once.
    std::sort(enregistrements.begin(), enregistrements.end());
    octets.clear();
    for (const auto& e : enregistrements) octets.insert(octets.end(), e.begin(), e.end());
    t.Sections.push_back(std::move(octets));
  }
  return t;
}

// The sections that differ, with the first differing byte of each.
::testing::AssertionResult MemesTables(const Tables& a, const Tables& b) {
  // Both arguments come from Instantane, so they have the same number of sections and the shorter
  // bound leaves nothing out. The reported offset counts bytes in the sorted records: divide it by
  // the record size to find the record's rank, not its place in the file. When one section is the
  // beginning of the other, the offset is the shorter size.
  std::string ecarts;
  for (std::size_t s = 0; s < a.Sections.size() && s < b.Sections.size(); ++s) {
    const auto& x = a.Sections[s];
    const auto& y = b.Sections[s];
    if (x == y) continue;
    std::size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    ecarts += " section " + std::to_string(s + 1) + " (" + std::to_string(x.size()) + " / " + std::to_string(y.size()) +
              " octets, écart à " + std::to_string(i) + ")";
  }
  if (ecarts.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tables différentes:" << ecarts;
}

// Record numbers belong to the base that is open, and a service need not have the same one in the
// school and in a copy. The tests therefore keep identifiers and translate them here after each
// opening. The library call rewrites its argument in place, hence the local variable.
uint32_t Numero(int32_t Section, uint32_t Identifiant) {
  uint32_t ref = Identifiant;
  EnregistrementDIdentifiant(ref, Section, ModeCopieProfesseur);
  return ref;
}

// The reverse of Numero. It reads the open base's tables, so it has to be called before
// LibererBase, as the model setup does when it stores its identifiers.
uint32_t Identifiant(int32_t Section, uint32_t Numero) {
  uint32_t ref = Numero;
  IdentifiantDEnregistrement(ref, Section);
  return ref;
}

// The text of a comment (identifiers of the student, service and period); "-" when none.
std::string Appreciation(uint32_t Eleve, uint32_t Service, uint32_t Periode) {
  // The search works on the current student and the current service, so both tables are positioned
  // first. When a comment is found it stays the current record of TableAppreciations, and the
  // tests that call SupprimerAppreciation right afterwards count on that.
  AllerAEnregistrement(TableEleves, Numero(SectionEleves, Eleve));
  AllerAEnregistrement(TableServices, Numero(SectionServices, Service));
  return ChercherAppreciationDuService(1, Numero(SectionPeriodes, Periode)) ? TableAppreciations->Texte.EnQString().toStdString()
                                                                              : "-";
}

// The counters a base file stores as its origin's.
BlocCompteurs BlocOrigine(const QByteArray& Octets) {
  BlocCompteurs b;
  // The block is the last part of the header, so it starts at TailleEnteteBase less its own size.
  // Copying the bytes avoids reading the structure through a pointer that may not be aligned. The
  // array must hold at least a whole header.
  std::memcpy(&b, Octets.constData() + TailleEnteteBase - sizeof(BlocCompteurs), sizeof b);
  return b;
}

// The school and the copies of two of its teachers, made once for the whole program.
struct Modele {
  // The folder in which the model is built, removed with the structure. The tests do not work in
  // it: they write the byte arrays below into folders of their own, so one test cannot change what
  // the next one starts from.
  QTemporaryDir Dossier;
  QByteArray Ecole;
  QByteArray CopieT, CopieU;
  QString NomCopieT, NomCopieU;
  // Identifiers, because the same values have to find the records in the school, in either copy
  // and in a merged base that was opened again, where record numbers may differ.
  uint32_t ProfT = 0, ProfU = 0;        // identifiers
  uint32_t ServiceT = 0, ServiceU = 0;  // identifiers
  uint32_t Eleve0 = 0, Eleve1 = 0;
  uint32_t Trimestre1 = 0, Trimestre3 = 0;
};
// Set while the suite runs and null outside it. SetUp checks it, since a failed assertion in
// SetUpTestSuite does not by itself prevent the tests from starting.
Modele* M = nullptr;

const TypeMotDePasseCode& MotDePasseEcole() {
  // Encoded at the first call and kept, so each opening of a school base is answered with the same
  // block.
  static const TypeMotDePasseCode bloc = [] {
    TypeMotDePasseCode b{};
    CoderMotDePasse("lycee", b);
    return b;
  }();
  return bloc;
}

class CopiesProfesseurs : public ::testing::Test {
 protected:
  // Kept for the whole suite: the shared model is built with it.
  static inline ShellScripte Shell;
  // Puts the program folder and the settings file under Racine, so a run reads and writes its
  // settings inside a temporary folder. It is called for the model and again for each test, which
  // also gives the two shell answers below their usual value after a test replaced them.
  static void Environnement(const QString& Racine) {
    Shell.Installer();
    QDir().mkpath(Racine + QStringLiteral("/programme"));
    FixerRepertoireProgramme(Racine + QStringLiteral("/programme"));
    InitialiserRegistre(InitialiserVersion, Racine + QStringLiteral("/reglages.ini"));
    // Opening the school asks for its password: this answers without a dialog.
    Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { b = MotDePasseEcole(); };
    // Answering no to the merge summary keeps the import from generating a new copy afterwards.
    // The test of the regenerated copy replaces this answer.
    Shell.AfficherBilanFusion = [](const QString&, bool& Oui) { Oui = false; };
  }

  static void SetUpTestSuite() {
    M = new Modele;
    const QString racine = M->Dossier.path();
    Environnement(racine);
    InteractionScriptee interaction;
    // The interaction is a local object, so it is withdrawn with FixerInteraction(nullptr) at the
    // end of this function, before it goes out of scope.
    FixerInteraction(&interaction);
    ReinitialiserEtat();
    NomFichierDOS = 0;  // long copy names, whatever a test before left in the header
    const EcoleGeneree ecole = GenererEcole(ParametresEcole{25, 3});
    const ClasseGeneree& classe = ecole.Classes.front();
    // Two main services of the class taught by two different teachers.
    uint32_t serviceT = 0, serviceU = 0;
    for (uint32_t s : classe.Services) {
      AllerAEnregistrement(TableServices, s);
      // Leaves out the services of a group and the records that are not main services, so that the
      // model's two services belong to the whole class.
      if (TableServices->Groupe != 0 || TableServices->EstService == 0) continue;
      if (serviceT == 0)
        serviceT = s;
      else if (serviceU == 0 && TableServices->Professeur != Service(serviceT).Professeur)
        serviceU = s;
    }
    ASSERT_NE(serviceU, 0u);
    const uint32_t t1 = ecole.Trimestres[0];
    // Three comments in one trimester: two pupils in the first service, and the first pupil again
    // in the second service. A merge that removes one of them can then be checked against the same
    // service with another pupil, and against the same pupil with another teacher.
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[0], serviceT, 1, t1, QStringLiteral("Bien.")));
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[1], serviceT, 1, t1, QStringLiteral("Assez bien.")));
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[0], serviceU, 1, t1, QString::fromUtf8("Sérieux.")));
    // The record numbers are turned into identifiers while the generated school is still loaded;
    // from here on the model refers to nothing by record number.
    M->ServiceT = Identifiant(SectionServices, serviceT);
    M->ServiceU = Identifiant(SectionServices, serviceU);
    M->ProfT = Identifiant(SectionProfesseurs, Service(serviceT).Professeur);
    M->ProfU = Identifiant(SectionProfesseurs, Service(serviceU).Professeur);
    M->Eleve0 = Identifiant(SectionEleves, classe.Eleves[0]);
    M->Eleve1 = Identifiant(SectionEleves, classe.Eleves[1]);
    M->Trimestre1 = Identifiant(SectionPeriodes, t1);
    M->Trimestre3 = Identifiant(SectionPeriodes, ecole.Trimestres[2]);

    const QString bases = racine + QStringLiteral("/modele");
    QDir().mkpath(bases);
    FichierKAL.FixerNomFichier(QStringLiteral("Lycée.kal"));
    FichierKAL.FixerRepertoire(bases);
    // The school gets its name, its folder and a file on disk before the copies are made beside
    // it.
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    for (uint32_t p : {M->ProfT, M->ProfU}) {
      // GenererCopieProfesseur works on the current teacher, so the table is positioned anew on
      // each pass. It returns the name without its extension, which is added when the name is
      // stored.
      AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, p));
      QString nom;
      ASSERT_TRUE(GenererCopieProfesseur(bases, nom));
      (p == M->ProfT ? M->NomCopieT : M->NomCopieU) = nom + QStringLiteral(".tut");
    }
    // Written a second time, so that the bytes kept as the school are those of the base as it
    // stands after both copies were generated from it.
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    M->Ecole = LireFichier(bases + QStringLiteral("/Lycée.kal"));
    M->CopieT = LireFichier(bases + u'/' + M->NomCopieT);
    M->CopieU = LireFichier(bases + u'/' + M->NomCopieU);
    LibererBase();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  static void TearDownTestSuite() {
    // Also called at the end of the derived suite, where M is null: deleting a null pointer does
    // nothing, and the registry and program folder are released in the same way.
    delete M;
    M = nullptr;
    LibererRegistre();
    FixerRepertoireProgramme(QString());
  }

  // Returns a copy of the record, which stays valid when the table moves on. The call itself moves
  // TableServices: a field of the record that was current before must be saved beforehand.
  static TypeService Service(uint32_t Numero) {
    AllerAEnregistrement(TableServices, Numero);
    return *TableServices;
  }

  void SetUp() override {
    ASSERT_NE(M, nullptr);
    PreparerBases(M->Ecole, M->NomCopieT, M->CopieT);
    // Bases is set by PreparerBases, so the second copy's path can only be built after that call.
    CopieU = Bases + u'/' + M->NomCopieU;
    Ecrire(CopieU, M->CopieU);
  }

  // The test's own folder with the school base and a teacher's copy; the school opened.
  void PreparerBases(const QByteArray& OctetsEcole, const QString& NomCopie, const QByteArray& OctetsCopie) {
    // Stops here when the model could not be built or read back, instead of failing later on a
    // base file with no contents.
    ASSERT_FALSE(OctetsEcole.isEmpty());
    ASSERT_TRUE(Dossier.isValid());
    Environnement(Dossier.path());
    FixerInteraction(&Interaction);
    Bases = Dossier.path() + QStringLiteral("/bases");
    QDir().mkpath(Bases);
    Ecole = Bases + QStringLiteral("/Lycée.kal");
    // CopieT is whichever copy the fixture passes in: the first teacher's in this class, the choir
    // teacher's in the derived one. The shared tests and helpers use the same member for both.
    CopieT = Bases + u'/' + NomCopie;
    Ecrire(Ecole, OctetsEcole);
    Ecrire(CopieT, OctetsCopie);
    OuvrirEcole();
  }

  void TearDown() override {
    // Shell is static and outlives the test, so a hook replaced by a test would still be in place
    // for the next one. The standard collection and a refused teacher password are put back here;
    // the other usual answers come back with Environnement.
    Shell.CollecterDonneesProfesseur = CollecterDonneesProfesseur;
    Shell.SaisirMotDePasseProfesseur = [] { return false; };
    Fermer();
    FixerInteraction(nullptr);
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    ReinitialiserEtat();
  }

  // Closes without saving. A test that wants its changes in the file calls EnregistrerBase or
  // EnregistrerCopie first, because both opening helpers start with this call.
  static void Fermer() {
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierSauvegarde.FixerModifie(false);
  }

  // A default argument cannot name a non-static member, so an empty path stands for Ecole. The
  // current teacher and the teacher entry are reset before opening, since a copy opened earlier
  // leaves its owner in ProfesseurCourant; the last check confirms that the base was opened
  // without a teacher.
  void OuvrirEcole(const QString& Chemin = QString()) {
    Fermer();
    ProfesseurCourant = 0;
    EntreeEnseignant = false;
    ASSERT_TRUE(OuvrirBase(Chemin.isEmpty() ? Ecole : Chemin));
    ASSERT_EQ(ProfesseurCourant, 0u);
  }

  // The teacher opens his copy.
  void OuvrirCopie(const QString& Chemin) {
    Fermer();
    // Accepts the teacher's password without choosing a teacher: for a copy, opening itself sets
    // ProfesseurCourant to the owner, as the first test checks. From then on Numero and
    // Identifiant translate within the copy, until OuvrirEcole is called.
    Shell.SaisirMotDePasseProfesseur = [] { return true; };
    ASSERT_TRUE(OuvrirBase(Chemin));
  }

  void EnregistrerCopie() {
    // Marked as modified even when nothing changed, so that the tests which open a copy and save
    // it again go through a real save. The flag must be down afterwards, which shows that the save
    // was completed.
    MarquerBaseModifiee();
    EnregistrerBase();
    ASSERT_FALSE(FichierKAL.Modifie());
  }

  // The merged school base writes and opens again with the same tables.
  void VerifierReouverture() {
    ASSERT_TRUE(FichierKAL.Charge());
    // The snapshot comes before the writing and is compared with the tables read back. The base
    // goes to a file of its own, so Ecole keeps its contents, but Fusion.kal is the open base on
    // return and the messages have been cleared: check messages and merged values before calling
    // this.
    const Tables avant = Instantane();
    const QString chemin = Bases + QStringLiteral("/Fusion.kal");
    ASSERT_TRUE(EcrireBase(chemin, false));
    Interaction.Messages.clear();
    OuvrirEcole(chemin);
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_TRUE(MemesTables(Instantane(), avant));
  }

  // A new assignment of the service in the period, with a grade of the student (identifiers).
  static uint32_t NouveauDevoir(uint32_t Service, uint32_t Periode, uint32_t Eleve, double Date) {
    // Both identifiers are translated together for the open base, and a span over this single pair
    // links the assignment to one service in one period.
    const PaireServicePeriode lien{Numero(SectionServices, Service), Numero(SectionPeriodes, Periode)};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = Date;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(lien.Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
    // The identifier is read right after the creation, while the new assignment is current, and is
    // what the caller gets. The grade below needs the record number instead. The checks here are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    const uint32_t id = TableDevoirs->Identifiant;
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 3000;
    TableNotesDEleve->Eleve = Numero(SectionEleves, Eleve);
    TableNotesDEleve->Devoir = devoir;
    EXPECT_TRUE(AjouterNoteDEleve());
    return id;
  }

  // Declared first and so destroyed last: the folder is still there while the other members go.
  QTemporaryDir Dossier;
  QString Bases, Ecole, CopieT, CopieU;
  InteractionScriptee Interaction;
};

TEST_F(CopiesProfesseurs, UneAppreciationSupprimeeDansLaCopieDisparaitALEcole) {
  OuvrirCopie(CopieT);
  EXPECT_EQ(ProfesseurCourant, Numero(SectionProfesseurs, M->ProfT));
  EXPECT_GT(ProfesseurCourant, 1u);
  ASSERT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "Bien.");
  // Deletes the comment that the call to Appreciation on the line above left current. Another
  // lookup between the two lines would change which comment is removed.
  SupprimerAppreciation(nullptr);
  MarquerBaseModifiee();
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "-");
  EnregistrerCopie();

  OuvrirEcole();
  ASSERT_TRUE(ImporterCopieProfesseur(CopieT));
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "-");
  // The other two comments must survive, which tells a deletion carried over by the merge from a
  // merge that loses comments of the same service or of the same pupil.
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre1), "Assez bien.");
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceU, M->Trimestre1), "Sérieux.");
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieEnregistreeDeuxFoisGardeSesCompteursDOrigine) {
  // After the copy was made, the school gives the teacher an assignment in a period it then closes.
  const uint32_t d = NouveauDevoir(M->ServiceT, M->Trimestre3, M->Eleve0, 45700);
  AllerAEnregistrement(TablePeriodes, Numero(SectionPeriodes, M->Trimestre3));
  // An assignment of a closed period keeps its identifier through the merge, while those of open
  // periods get new ones. Closing the period is what allows the assignment to be looked up by d
  // afterwards.
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  MarquerBaseModifiee();
  EnregistrerBase();

  OuvrirCopie(CopieT);
  const uint32_t a = NouveauDevoir(M->ServiceT, M->Trimestre1, M->Eleve1, 45600);
  EXPECT_EQ(a, d) << "the copy and the school number their new records alike";
  EnregistrerCopie();
  OuvrirCopie(CopieT);
  EnregistrerCopie();
  // Compared with the copy as it was first generated, after two openings and two saves. A save
  // that put the copy's current counters in place of the origin's would already differ after the
  // new assignment.
  EXPECT_EQ(BlocOrigine(LireFichier(CopieT)).Valeurs, BlocOrigine(M->CopieT).Valeurs);

  OuvrirEcole();
  const uint32_t devoirs = NombreDevoirs();
  ASSERT_TRUE(ImporterCopieProfesseur(CopieT));
  EXPECT_EQ(NombreDevoirs(), devoirs + 1);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, d), StatutTrouve);
  EXPECT_EQ(TableDevoirs->Date, 45700);
  // The copy's assignment is a new one, with its grade.
  bool trouve = false;
  // The usual walk through a table: StatutTable is positive while a record is current, and the
  // second argument chooses the order, 0 here. The date alone is not enough: the identifier must
  // also differ from d, or the copy's assignment would have taken the place of the school's.
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    trouve = trouve || (TableDevoirs->Date == 45600 && TableDevoirs->Identifiant != d);
  EXPECT_TRUE(trouve);
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieDontLeProprietaireEstAbsentEstRefusee) {
  // An owner unknown to the copy, and one whose identifier is a record number of the copy
  // without being the identifier of one of its teachers.
  struct Cas {
    const QByteArray* Copie;
    uint16_t Proprietaire;
  };
  // The first case is an owner number that belongs to nobody. The second is searched for below,
  // because it depends on the identifiers that the generated copies happen to contain.
  std::vector<Cas> cas = {{&M->CopieT, 999}};
  for (const QByteArray* copie : {&M->CopieT, &M->CopieU}) {
    OuvrirCopie(copie == &M->CopieT ? CopieT : CopieU);
    std::set<uint32_t> identifiants;
    for (PremierEnregistrement(TableProfesseurs, 0); StatutTable > 0; EnregistrementSuivant(TableProfesseurs, 0))
      identifiants.insert(TableProfesseurs->Identifiant);
    // Looks for a number that is valid as a record number but is no teacher's identifier: with
    // three teachers whose identifiers are 1, 5 and 9, n = 2 qualifies. It catches an owner looked
    // up by record number instead of by identifier. The size test stops after one find, and the
    // ASSERT below fails if neither copy offers one.
    for (uint16_t n = 2; n <= NombreProfesseurs() && cas.size() < 2; ++n)
      if (identifiants.count(n) == 0) cas.push_back({copie, n});
  }
  ASSERT_EQ(cas.size(), 2u);
  OuvrirEcole();
  const Tables ecole = Instantane();

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Proprietaire);
    QByteArray octets = *c.Copie;
    // The owner is held in bytes 12 and 13 of the file, low byte first: 999 is 0x03E7, so 0xE7
    // goes to byte 12 and 0x03 to byte 13. Writing through the index detaches the array, so the
    // model's own bytes are unchanged.
    octets[12] = static_cast<char>(c.Proprietaire & 0xFF);
    octets[13] = static_cast<char>(c.Proprietaire >> 8);
    const QString chemin = Bases + QStringLiteral("/sans proprietaire.tut");
    Ecrire(chemin, octets);

    Fermer();
    // Set by hand, since OuvrirCopie asserts that the opening succeeds and here it must fail. The
    // password is accepted, so the refusal comes from the owner and not from the prompt.
    Shell.SaisirMotDePasseProfesseur = [] { return true; };
    Interaction.Messages.clear();
    EXPECT_FALSE(OuvrirBase(chemin));
    EXPECT_FALSE(FichierKAL.Charge());
    ASSERT_FALSE(Interaction.Messages.empty());
    EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Chargement Impossible"));

    OuvrirEcole();
    Interaction.Messages.clear();
    // The import must refuse the same file with a single message, and leave the school loaded with
    // the tables it had before the first case.
    EXPECT_FALSE(ImporterCopieProfesseur(chemin));
    EXPECT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_TRUE(MemesTables(Instantane(), ecole));
    VerifierReouverture();
  }
}

TEST_F(CopiesProfesseurs, UneCopieSansLaMatiereDUnServiceEstRefusee) {
  const uint32_t matiere = Identifiant(SectionMatieres, Service(Numero(SectionServices, M->ServiceT)).Matiere);
  // Runs the standard collection, then takes the subject out of the lists. The copy is otherwise
  // complete: it still holds the service, whose subject it lacks.
  Shell.CollecterDonneesProfesseur = [matiere](TypeListesCopie& Listes) {
    CollecterDonneesProfesseur(Listes);
    RetirerElement(matiere, Listes[SectionMatieres]);
  };
  AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, M->ProfT));
  QString nom;
  // Generated outside Bases, so the copy prepared by SetUp is neither replaced nor mixed up with
  // this one.
  ASSERT_TRUE(GenererCopieProfesseur(Dossier.path(), nom));
  Shell.CollecterDonneesProfesseur = CollecterDonneesProfesseur;
  // Taken after the generation, so that the refused merge is the only thing between the two
  // snapshots.
  const Tables ecole = Instantane();

  Interaction.Messages.clear();
  EXPECT_FALSE(ImporterCopieProfesseur(Dossier.path() + u'/' + nom + QStringLiteral(".tut")));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur.\r\n"
                                                   "Le fichier '") + nom + QStringLiteral(".tut' n'a pas été fusionné."));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(MemesTables(Instantane(), ecole));
  VerifierReouverture();
}

// The copy generated anew after its merge: written, it is said; not written (a student listed
// that the base does not hold leaves its size short), the merge stands and the message names
// the teacher, never saying that the file was generated.
TEST_F(CopiesProfesseurs, UneCopieRegenereeApresLaFusionNEstDiteGenereeQueSiElleEstEcrite) {
  AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, M->ProfT));
  // The name is read while the school is open and kept as text, because each pass below closes and
  // opens the base again.
  const QString professeur = TableProfesseurs->Nom.EnQString() + u' ' + TableProfesseurs->Prenom.EnQString();
  for (const bool ecrite : {true, false}) {
    SCOPED_TRACE(ecrite);
    Ecrire(CopieT, M->CopieT);  // the copy written anew replaces it
    OuvrirEcole();
    Shell.CollecterDonneesProfesseur = [ecrite](TypeListesCopie& Listes) {
      CollecterDonneesProfesseur(Listes);
      // Adds a pupil identifier that no pupil of the school has. The list then announces one more
      // record than can be written, which makes the generation fail after a merge that succeeded.
      if (!ecrite) AjouterElement(0x7FFFFFF0, Listes[SectionEleves]);
    };
    // The merge's summary is answered "Oui": the copy is generated anew.
    Shell.AfficherBilanFusion = [](const QString&, bool& Oui) { Oui = true; };
    const QStringList avant = QDir(Bases).entryList({QStringLiteral("*.tut")}, QDir::Files);
    Interaction.Messages.clear();
    EXPECT_TRUE(ImporterCopieProfesseur(CopieT));
    // TearDown does not reset this hook; the next SetUp does, through Environnement.
    Shell.AfficherBilanFusion = nullptr;
    Shell.CollecterDonneesProfesseur = CollecterDonneesProfesseur;
    ASSERT_FALSE(Interaction.Messages.empty());
    const QString dernier = Interaction.Messages.back();
    const QStringList apres = QDir(Bases).entryList({QStringLiteral("*.tut")}, QDir::Files);
    if (ecrite) {
      // A copy written anew replaces the old one: the number of files stays the same while the
      // list of names changes. In the other branch the list must be identical, so the old copy is
      // still there and no partial file was left.
      ASSERT_EQ(apres.size(), avant.size());
      EXPECT_NE(apres, avant);
      EXPECT_TRUE(dernier.startsWith(QStringLiteral("Génération du fichier ")) &&
                  dernier.endsWith(QStringLiteral(".tut terminée !")))
          << dernier.toStdString();
    } else {
      EXPECT_EQ(apres, avant);
      EXPECT_EQ(dernier, QStringLiteral("La copie de ") + professeur + QStringLiteral(" n'a pas pu être générée."));
      for (const QString& m : Interaction.Messages) EXPECT_FALSE(m.contains(QStringLiteral("terminée"))) << m.toStdString();
    }
    EXPECT_TRUE(FichierKAL.Charge());
  }
}

TEST_F(CopiesProfesseurs, UneCopieTronqueeArreteLImportationEtLaisseLEcoleChargee) {
  // The second teacher's copy brings a comment.
  OuvrirCopie(CopieU);
  // This comment exists in the second copy and not in the school, so its absence after the import
  // shows that the second copy was not merged.
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceU), 1,
                                  Numero(SectionPeriodes, M->Trimestre1), QStringLiteral("Attentif.")));
  EnregistrerCopie();
  // The first one is cut short in its sections.
  const QString coupee = Bases + QStringLiteral("/coupee.tut");
  Ecrire(coupee, M->CopieT.left(M->CopieT.size() - 200));

  OuvrirEcole();
  // The flag must still be up after the failed import, otherwise the unsaved work at school could
  // be closed without being saved.
  MarquerBaseModifiee();  // unsaved work at school
  const Tables ecole = Instantane();
  Interaction.Messages.clear();
  // The damaged copy comes first, so stopping there leaves nothing merged: the tables are those of
  // the snapshot, and the sound copy after it is not used.
  ImporterCopiesProfesseurs({coupee, CopieU});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur.\r\n"
                                                   "Le fichier 'coupee.tut' n'a pas été fusionné."));
  EXPECT_FALSE(EchecChargement);
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_TRUE(MemesTables(Instantane(), ecole));
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "-");

  // Alone, the second copy is merged.
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({CopieU});
  // An import that merges a single copy successfully ends without a message. The message with the
  // number of files is expected in the tests where two copies are merged.
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "Attentif.");
  QString dossier;
  LireParametreSession(QStringLiteral("Base importation professeur"), dossier);
  // The import remembers the folder of the chosen files in the session settings, with a slash at
  // its end.
  EXPECT_EQ(dossier, Bases + u'/');
  VerifierReouverture();
}

// A copy whose sections all read but which goes on with bytes no base holds: the merge fails
// once its last record is merged. The school is put back as it was, saved byte for byte as
// before, still marked modified; the same copy without those bytes changes it.
TEST_F(CopiesProfesseurs, UneFusionQuiEchoueApresSonDernierEnregistrementLaisseLEcoleOctetPourOctet) {
  OuvrirCopie(CopieT);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceT), 1,
                                  Numero(SectionPeriodes, M->Trimestre3), QStringLiteral("Progrès.")));
  NouveauDevoir(M->ServiceT, M->Trimestre1, M->Eleve0, 45650);
  EnregistrerCopie();
  const QByteArray copie = LireFichier(CopieT);
  // The nine extra bytes come after the last section, so each section reads normally and the
  // failure arrives when the school has already been changed by the merge. This differs from the
  // truncated copies, whose sections cannot be read to the end.
  Ecrire(CopieT, copie + QByteArray(9, '\x55'));

  OuvrirEcole();
  // Unsaved work at school: the other teacher's comment deleted.
  ASSERT_EQ(EnregistrerAppreciation(Numero(SectionEleves, M->Eleve0), Numero(SectionServices, M->ServiceU), 1,
                                    Numero(SectionPeriodes, M->Trimestre1), QString(), 255),
            AppreciationEcrite);
  const uint32_t devoirs = NombreDevoirs();
  // Saved under one name: the header holds it.
  const QString enregistree = Bases + QStringLiteral("/Enregistrée.kal");
  const QByteArray avant = EnregistrerOctetsBase(enregistree);
  // Marked again after the save above, so that the later check of Modifie speaks of the state
  // before the merge and not of that save.
  MarquerBaseModifiee();
  Interaction.Messages.clear();
  EXPECT_FALSE(ImporterCopieProfesseur(CopieT));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].endsWith(QStringLiteral("' n'a pas été fusionné."))) << Interaction.Messages[0].toStdString();
  EXPECT_FALSE(EchecChargement);
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(NombreDevoirs(), devoirs);
  // Stricter than MemesTables, which sorts the records before comparing: the bytes also depend on
  // the order of the records and on the header.
  EXPECT_OCTETS_EGAUX(EnregistrerOctetsBase(enregistree), avant);

  Ecrire(CopieT, copie);
  // The same copy without the extra bytes is merged and does change the school. This shows that
  // the tail caused the failure and that there was something to undo: one assignment and one
  // comment.
  EXPECT_TRUE(ImporterCopieProfesseur(CopieT));
  EXPECT_EQ(NombreDevoirs(), devoirs + 1);
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre3), "Progrès.");
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, PlusieursCopiesDUnProfesseurSeulLaPlusRecenteEstFusionnee) {
  // Two copies of the second teacher: the older one has a comment the newer one lacks.
  OuvrirCopie(CopieU);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceU), 1,
                                  Numero(SectionPeriodes, M->Trimestre1), QStringLiteral("Ancienne.")));
  EnregistrerCopie();
  const QString ancienne = Bases + QStringLiteral("/U - Lycée - 01.tut");
  const QString recente = Bases + QStringLiteral("/U - Lycée - 07.tut");
  // The saved copy becomes the older one, and the model's untouched bytes are written as the newer
  // one. Apart from the comment, both files therefore hold the same teacher's same data.
  QFile::rename(CopieU, ancienne);
  Ecrire(recente, M->CopieU);

  OuvrirEcole();
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({ancienne, recente, CopieT});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  // Three files are offered and two are counted: one for each teacher. The older copy's comment
  // must not reach the school, even though that file comes first in the list.
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("L'importation de 2 fichiers professeur est terminée !"));
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "-");
  VerifierReouverture();
}


TEST(Correspondances, LaTableFaitPartieDeLaCleEtLaPremiereCorrespondanceReste) {
  CreerTableCorrespondances();
  // A correspondence to 0 counts as found: the call returns true and sets the identifier to 0.
  // Without a correspondence it returns false and leaves the identifier at 10, as the
  // SectionEleves case checks. Callers therefore need the return value to tell the two apart.
  AjouterCorrespondance(SectionClasses, 10, 0);
  AjouterCorrespondance(SectionGroupes, 10, 7);
  // A second entry for the same table and identifier does not replace the first: 10 in
  // SectionGroupes still translates to 7, not 9.
  AjouterCorrespondance(SectionGroupes, 10, 9);
  struct Cas {
    int32_t Table;
    uint32_t Ancien;
    bool Trouve;
    uint32_t Nouveau;
  };
  for (const Cas& c : std::vector<Cas>{{SectionClasses, 10, true, 0}, {SectionGroupes, 10, true, 7}, {SectionEleves, 10, false, 10}}) {
    SCOPED_TRACE(c.Table);
    uint32_t id = c.Ancien;
    EXPECT_EQ(TraduireIdentifiant(id, c.Table), c.Trouve);
    EXPECT_EQ(id, c.Nouveau);
  }
  DetruireTableCorrespondances();
  uint32_t id = 10;
  // Once the table is destroyed, a translation is still allowed and simply finds nothing.
  EXPECT_FALSE(TraduireIdentifiant(id, SectionGroupes));
}

// The copy kept for one teacher, from the copies offered in order (generation, path).
TEST(CopiesRetenues, LaPlusRecenteDeChaqueProfesseurEstGardee) {
  struct Cas {
    const char* Nom;
    bool NomsCourts;
    std::vector<std::pair<uint32_t, const char*>> Offertes;
    const char* Gardee;
  };
  // With long names a copy replaces the one kept only if its generation is greater, so 5 after 5
  // keeps the first. With short names a copy without a counter, generation 0, wins on either side:
  // it replaces 7, it is not replaced by 9, and between two of them the later one is kept.
  const std::vector<Cas> cas = {
      {"03 puis 07", false, {{3, "a"}, {7, "b"}}, "b"},
      {"07 puis 03", false, {{7, "a"}, {3, "b"}}, "a"},
      {"égales", false, {{5, "a"}, {5, "b"}}, "a"},
      {"sans compteur après", false, {{7, "a"}, {0, "b"}}, "a"},
      {"noms courts : sans compteur après", true, {{7, "a"}, {0, "b"}}, "b"},
      {"noms courts : sans compteur avant", true, {{0, "a"}, {9, "b"}}, "a"},
      {"noms courts : deux sans compteur", true, {{0, "a"}, {0, "b"}}, "b"},
  };
  // NomFichierDOS is global and changes the rule from case to case, so the value found here is put
  // back after the loop.
  const uint16_t nomsCourts = NomFichierDOS;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    NomFichierDOS = c.NomsCourts ? 1 : 0;
    CreerTableCopiesRetenues();
    // Another teacher's copy between them changes nothing.
    RetenirCopie(8, 1, QStringLiteral("autre"));
    for (const auto& [generation, chemin] : c.Offertes) RetenirCopie(5, generation, QString::fromUtf8(chemin));
    // One record for each owner, 8 and 5, however many copies were offered for owner 5.
    ASSERT_EQ(NombreEnregistrements(TableCopiesRetenues), 2u);
    // The key is set in the table's own record before the search. Once found, the record's Chemin
    // is an index into CheminsCopiesRetenues, not the path itself.
    TableCopiesRetenues->Proprietaire = 5;
    ChercherCle(TableCopiesRetenues, 1);
    ASSERT_EQ(StatutTable, StatutTrouve);
    EXPECT_EQ(CheminsCopiesRetenues.value(static_cast<qsizetype>(TableCopiesRetenues->Chemin)), QString::fromUtf8(c.Gardee));
    DetruireTableCopiesRetenues();
  }
  NomFichierDOS = nomsCourts;
}

TEST_F(CopiesProfesseurs, UneCopieTravailleeEtEnregistreeDeuxFoisRevientEntiere) {
  OuvrirCopie(CopieT);
  NouveauDevoir(M->ServiceT, M->Trimestre1, M->Eleve1, 45610);
  ASSERT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "Bien.");
  SupprimerAppreciation(nullptr);
  EnregistrerCopie();
  // The copy is opened and saved again without any new work. The assignment and the deletion made
  // before the first save must both still reach the school, so the second save may not take the
  // worked copy as a new starting point.
  OuvrirCopie(CopieT);
  EnregistrerCopie();

  OuvrirEcole();
  const uint32_t devoirs = NombreDevoirs();
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({CopieT});
  EXPECT_TRUE(Interaction.Messages.empty());
  // One assignment more and one comment less: the addition and the deletion come back together,
  // and the comments that were not touched stay.
  EXPECT_EQ(NombreDevoirs(), devoirs + 1);
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "-");
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre1), "Assez bien.");
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceU, M->Trimestre1), "Sérieux.");
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, AnnulerPendantLaGenerationArreteApresLaCopieEnCours) {
  QTemporaryDir copies;
  const std::vector<uint32_t> professeurs = {Numero(SectionProfesseurs, M->ProfT), Numero(SectionProfesseurs, M->ProfU)};
  const uint8_t liste = ListeRessourceCourante;
  ListeRessourceCourante = 2;
  Shell.ProfesseursSelectionnes = [professeurs] { return professeurs; };
  Shell.ChoisirRepertoireCopies = [&copies](QString& D) { D = copies.path(); };
  // The click on "Annuler" seen while the first copy's name is shown.
  Shell.AfficherProfesseurEnCours = [](const QString&) { EchecChargement = true; };
  Interaction.Messages.clear();
  GenererCopiesProfesseurs();
  Shell.ProfesseursSelectionnes = nullptr;
  Shell.ChoisirRepertoireCopies = nullptr;
  Shell.AfficherProfesseurEnCours = nullptr;
  ListeRessourceCourante = liste;
  // The flag is global and would otherwise stay raised for whatever runs next.
  EchecChargement = false;
  EXPECT_EQ(QDir(copies.path()).entryList({QStringLiteral("*.tut")}, QDir::Files).size(), 1);
  ASSERT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Génération interrompue !"));
}

TEST_F(CopiesProfesseurs, UnProfesseurConnecteNImportePasLaCopieDUnAutre) {
  OuvrirCopie(CopieU);
  ASSERT_GT(ProfesseurCourant, 1u);
  InfoCopieProfesseur info;
  uint32_t erreurs = 0;
  ExaminerCopieProfesseur(CopieT, info, erreurs);
  // Equality and not a test of one flag: no other error may be reported for this copy. The owner
  // is still returned with the error, as an identifier.
  EXPECT_EQ(erreurs, static_cast<uint32_t>(ErreurCopieAutreProfesseur));
  EXPECT_EQ(info.Proprietaire, M->ProfT);

  QString libelle;
  // The label is built from the teacher's record number in the open copy and kept for comparison
  // with the end of the message.
  LibelleProfesseurParId(ProfesseurCourant, true, false, libelle);
  // Here the open base is the teacher's own copy. The refused import must leave it loaded and
  // unchanged, just as it leaves the school in the other tests.
  const Tables copie = Instantane();
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({CopieT});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Chargement impossible !\r\nLe fichier '") + M->NomCopieT +
                                         QStringLiteral("' n'appartient pas à ") + libelle + u'.');
  EXPECT_TRUE(MemesTables(Instantane(), copie));
  EXPECT_TRUE(FichierKAL.Charge());
}

TEST_F(CopiesProfesseurs, UnProfesseurConnecteNeVoitQueSesServicesQuandLesAutresSontMasques) {
  // The setting is saved with the school and the base is opened again, because the services are
  // hidden while the base is being opened for a teacher.
  MasquerAutresProfs = 1;
  MarquerBaseModifiee();
  EnregistrerBase();
  const uint32_t t = Numero(SectionProfesseurs, M->ProfT);
  Fermer();
  EntreeEnseignant = true;
  // The school has many teachers, so the password prompt itself has to choose one. This is where
  // it differs from OuvrirCopie, whose prompt only accepts.
  Shell.SaisirMotDePasseProfesseur = [t] {
    ProfesseurCourant = t;
    return true;
  };
  ASSERT_TRUE(OuvrirBase(Ecole));
  ASSERT_EQ(ProfesseurCourant, t);
  AllerAEnregistrement(TableServices, Numero(SectionServices, M->ServiceT));
  EXPECT_EQ(TableServices->Visible, 1);
  // The class is saved before TableServices moves to the other teacher's service. It must remain
  // visible, since the connected teacher has a service in it.
  const uint32_t classe = TableServices->Classe;
  AllerAEnregistrement(TableServices, Numero(SectionServices, M->ServiceU));
  EXPECT_EQ(TableServices->Visible, 0);
  AllerAEnregistrement(TableClasses, classe);
  EXPECT_EQ(TableClasses->Visible, 1);
}

TEST_F(CopiesProfesseurs, UneCopieRefuseeEstNommeeEtOuiPoursuitNonArreteTout) {
  // Each copy brings a comment.
  OuvrirCopie(CopieT);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceT), 1,
                                  Numero(SectionPeriodes, M->Trimestre3), QStringLiteral("De T.")));
  EnregistrerCopie();
  OuvrirCopie(CopieU);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceU), 1,
                                  Numero(SectionPeriodes, M->Trimestre1), QStringLiteral("De U.")));
  EnregistrerCopie();

  struct Cas {
    uint16_t Proprietaire;
    const char* Raison;
  };
  // The two owners lead to different refusals: 1 is reported as a file the program did not
  // generate, and 999 as a teacher the school does not have. The %1 is replaced by the full path
  // of the file.
  const std::vector<Cas> raisons = {
      {1, "Le fichier '%1' n'a pas été généré par le logiciel Eskolan !"},
      {999, "Le professeur du fichier '%1' n'existe pas actuellement dans la base !"},
  };
  for (const Cas& r : raisons) {
    for (const int32_t reponse : {mrYes, mrNo}) {
      SCOPED_TRACE(std::to_string(r.Proprietaire) + (reponse == mrYes ? " oui" : " non"));
      QByteArray octets = M->CopieT;
      octets[12] = static_cast<char>(r.Proprietaire & 0xFF);
      octets[13] = static_cast<char>(r.Proprietaire >> 8);
      const QString refusee = Bases + QStringLiteral("/refusee.tut");
      Ecrire(refusee, octets);

      OuvrirEcole();
      const Tables ecole = Instantane();
      Interaction.Messages.clear();
      Interaction.Reponses = {reponse};
      // The refused file stands between two good ones. After yes, both good copies are merged.
      // After no, not even the first one is, so the files are examined and the question asked
      // before any merge changes the school.
      ImporterCopiesProfesseurs({CopieT, refusee, CopieU});
      const QString question = QString::fromUtf8(r.Raison).arg(refusee) +
                               QStringLiteral("\r\nVoulez-vous continuer avec les fichiers restants ?");
      if (reponse == mrYes) {
        ASSERT_EQ(Interaction.Messages.size(), 2u);
        EXPECT_EQ(Interaction.Messages[0], question);
        EXPECT_EQ(Interaction.Messages[1], QStringLiteral("L'importation de 2 fichiers professeur est terminée !"));
        EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre3), "De T.");
        EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "De U.");
      } else {
        ASSERT_EQ(Interaction.Messages.size(), 1u);
        EXPECT_EQ(Interaction.Messages[0], question);
        EXPECT_TRUE(MemesTables(Instantane(), ecole));
      }
    }
  }
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieTronqueeAuMilieuLaisseLaFusionDeLaPremiereSeule) {
  // A third teacher with a service of a class, and his copy with a new assignment.
  uint32_t serviceV = 0, professeurV = 0, eleveV = 0;
  // Stops at the first main service of a class that is taught by neither of the model's two
  // teachers. The class is copied before the walk through the class members, and the first pupil
  // found there will get the grade.
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0 && serviceV == 0; EnregistrementSuivant(TableServices, 0)) {
    const uint32_t p = TableServices->Professeur;
    if (TableServices->EstService == 0 || TableServices->Groupe != 0 || TableServices->Classe == 0) continue;
    if (p == Numero(SectionProfesseurs, M->ProfT) || p == Numero(SectionProfesseurs, M->ProfU)) continue;
    serviceV = Identifiant(SectionServices, NumeroEnregistrement(TableServices));
    professeurV = p;
    const uint32_t classe = TableServices->Classe;
    for (PremierEnregistrement(TableRelationsClasseEleve, 0); StatutTable > 0 && eleveV == 0;
         EnregistrementSuivant(TableRelationsClasseEleve, 0))
      if (TableRelationsClasseEleve->Classe == classe) eleveV = Identifiant(SectionEleves, TableRelationsClasseEleve->Eleve);
  }
  // Also covers the case where no third teacher was found, since the pupil is only looked for once
  // a service has been chosen.
  ASSERT_NE(eleveV, 0u);
  AllerAEnregistrement(TableProfesseurs, professeurV);
  QString nomV;
  ASSERT_TRUE(GenererCopieProfesseur(Bases, nomV));
  // Saves the school after the third copy was generated, so that the file opened again below is
  // the base that copy comes from.
  EnregistrerBase();
  const QString copieV = Bases + u'/' + nomV + QStringLiteral(".tut");
  OuvrirCopie(copieV);
  NouveauDevoir(serviceV, M->Trimestre1, eleveV, 45650);
  EnregistrerCopie();
  OuvrirCopie(CopieT);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceT), 1,
                                  Numero(SectionPeriodes, M->Trimestre3), QStringLiteral("De T.")));
  EnregistrerCopie();
  // The second teacher's newest copy is cut short.
  const QString coupee = Bases + QStringLiteral("/U - Lycée - 09.tut");
  Ecrire(coupee, M->CopieU.left(M->CopieU.size() - 300));

  OuvrirEcole();
  MarquerBaseModifiee();
  const uint32_t devoirs = NombreDevoirs();
  Interaction.Messages.clear();
  // The damaged copy is in the middle. What was merged before it stays, it leaves no trace itself,
  // and the third copy is not started: its assignment is missing, so the count is unchanged while
  // the first copy's comment is there.
  ImporterCopiesProfesseurs({CopieT, coupee, copieV});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur.\r\n"
                                                   "Le fichier 'U - Lycée - 09.tut' n'a pas été fusionné."));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre3), "De T.");
  EXPECT_EQ(NombreDevoirs(), devoirs);
  const Tables trois = Instantane();

  // Merging the first copy alone into the same school must give exactly the same tables, which
  // shows that the damaged copy was undone completely and not just in the fields checked above.
  OuvrirEcole();
  ImporterCopiesProfesseurs({CopieT});
  EXPECT_TRUE(MemesTables(trois, Instantane()));
  // The third copy alone merges its assignment.
  ImporterCopiesProfesseurs({copieV});
  EXPECT_EQ(NombreDevoirs(), devoirs + 1);
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, LesNomsVenusDeLEnteteNeTouchentAucunAutreFichier) {
  const QString parent = QFileInfo(Bases).absolutePath();
  AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, M->ProfT));
  // The name holds characters that mean something in a file pattern, which must not disturb the
  // search for this teacher's old copies.
  TableProfesseurs->Nom = "A*[B";
  ModifierEnregistrement(TableProfesseurs);
  // A base name with folder separators. The generated name must contain no slash, so the copy
  // stays in Bases.
  NomBaseOrigine = "../../x";
  QString premier;
  ASSERT_TRUE(GenererCopieProfesseur(Bases, premier));
  ASSERT_FALSE(premier.contains(u'/'));
  ASSERT_TRUE(QFileInfo::exists(Bases + u'/' + premier + QStringLiteral(".tut")));
  // A name that the old copies' pattern matches only with its counter taken as a wildcard.
  const QString voisin = premier.left(premier.size() - 2) + QStringLiteral("ab");
  Ecrire(Bases + u'/' + voisin + QStringLiteral(".tut"), QByteArray("autre"));
  const QStringList autour = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  // As after the merge of a copy whose header carries that name.
  NomBaseOrigine = "../../x";
  QString second;
  ASSERT_TRUE(GenererCopieProfesseur(Bases, second));
  EXPECT_NE(second, premier);
  EXPECT_TRUE(QFileInfo::exists(Bases + u'/' + second + QStringLiteral(".tut")));
  EXPECT_FALSE(QFileInfo::exists(Bases + u'/' + premier + QStringLiteral(".tut")));
  EXPECT_EQ(LireFichier(Bases + u'/' + voisin + QStringLiteral(".tut")), QByteArray("autre"));
  // The folder above Bases must list the same entries as before, so nothing was created or removed
  // there.
  EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), autour);
}

// ---- The merge on the untidy school: nothing the copy did not hold ----

// A link as the user reads it: its assignment (text, date), service and period by identifiers.
using LienLu = std::tuple<std::string, double, uint32_t, uint32_t>;
std::vector<LienLu> LiensDesDevoirs() {
  std::vector<LienLu> liens;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0;
       EnregistrementSuivant(TableRelationsDevoirService, 0)) {
    // The link is copied before the assignment table is positioned and the references are
    // translated. The assignment is described by its text and date because a merge may give it a
    // new identifier, which would make unchanged links look different.
    const TypeRelationDevoirService l = *TableRelationsDevoirService;
    AllerAEnregistrement(TableDevoirs, l.Devoir);
    liens.emplace_back(TableDevoirs->Texte.EnQString().toStdString(), TableDevoirs->Date,
                       Identifiant(SectionServices, l.Service), Identifiant(SectionPeriodes, l.Periode));
  }
  // MemesEnregistrements works on sorted lists, so the sort is part of what this function
  // promises.
  std::sort(liens.begin(), liens.end());
  return liens;
}

// Two sorted lists of records as read: what the second lacks and what it has more.
template <class T>
::testing::AssertionResult MemesEnregistrements(const std::vector<T>& Avant, const std::vector<T>& Apres) {
  std::vector<T> retires, ajoutes;
  // Both lists must be sorted. Repetitions count: a record present twice before and once after is
  // reported once as removed. This also reveals a link or grade that the merge duplicated.
  std::set_difference(Avant.begin(), Avant.end(), Apres.begin(), Apres.end(), std::back_inserter(retires));
  std::set_difference(Apres.begin(), Apres.end(), Avant.begin(), Avant.end(), std::back_inserter(ajoutes));
  if (retires.empty() && ajoutes.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "retirés " << ::testing::PrintToString(retires) << ", ajoutés "
                                       << ::testing::PrintToString(ajoutes);
}

// A grade as the user reads it: its assignment (text, date), the student's identifier, the value.
using NoteLue = std::tuple<std::string, double, uint32_t, int16_t>;
std::vector<NoteLue> NotesDesDevoirs() {
  std::vector<NoteLue> notes;
  for (PremierEnregistrement(TableNotesDEleve, 0); StatutTable > 0; EnregistrementSuivant(TableNotesDEleve, 0)) {
    // Copied before TableDevoirs is positioned, as for the links. The pupil is given by identifier
    // and the value as stored, so a grade that moved to another pupil or changed appears as one
    // removed and one added.
    const TypeNoteDEleve n = *TableNotesDEleve;
    AllerAEnregistrement(TableDevoirs, n.Devoir);
    notes.emplace_back(TableDevoirs->Texte.EnQString().toStdString(), TableDevoirs->Date, Identifiant(SectionEleves, n.Eleve),
                       n.Note);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// The live services (not per-class parts) of a subject for a class or a group, by identifiers.
std::vector<uint32_t> ServicesDeLaMatiere(uint32_t Matiere, uint32_t Classe, uint32_t Groupe) {
  // The subject, class and group are compared with the references held in the service, which are
  // record numbers; the values returned are identifiers. A group of 0 asks for the service of the
  // class itself.
  std::vector<uint32_t> services;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0)) {
    const TypeService& r = *TableServices;
    if (r.Supprime == 0 && r.EstService != 0 && r.Matiere == Matiere && r.Classe == Classe && r.Groupe == Groupe)
      services.push_back(r.Identifiant);
  }
  return services;
}

// A student's plain average in a service over one period (identifiers), as the results give it.
ValeurNote MoyenneDansPeriode(uint32_t Eleve, uint32_t Service, uint32_t Periode) {
  // The period selection is global. Both values are saved and put back, so that asking for an
  // average does not change what later calculations in the same test cover.
  const uint8_t mode = ModeSelectionPeriode;
  const int32_t courante = PeriodeCourante;
  ModeSelectionPeriode = 4;
  PeriodeCourante = static_cast<int32_t>(Numero(SectionPeriodes, Periode));
  AllerAEnregistrement(TableEleves, Numero(SectionEleves, Eleve));
  ValeurNote brute = NoteSansResultat, nette = NoteSansResultat, ecartis = NoteSansResultat;
  // Works for the current pupil, hence the positioning above. The three results start as
  // NoteSansResultat, and the plain one is what the function returns.
  MoyennesEleveService(Numero(SectionServices, Service), 0, true, true, brute, nette, ecartis);
  ModeSelectionPeriode = mode;
  PeriodeCourante = courante;
  return brute;
}

// The untidy school and its choir teacher's copy, made once.
struct ModeleReel {
  // Same arrangement as Modele: the folder serves for building, and the tests start from the two
  // byte arrays and the identifiers.
  QTemporaryDir Dossier;
  QByteArray Ecole, Copie;
  QString NomCopie;
  uint32_t Professeur = 0, Remplacant = 0;  // identifiers
  uint32_t ServiceDeClasse = 0, ServiceASousServices = 0, Eleve = 0;
  uint32_t ServiceDuGroupe = 0, EleveTardif = 0, ClasseDuTardif = 0, PremierDevoir = 0;
  uint32_t Trimestre1 = 0;
};
ModeleReel* R = nullptr;

// The static setup and teardown hide those of the base class, so M is not built for this suite.
// SetUp is replaced as well, because the inherited one requires M; the helpers are shared.
class FusionSurLEcoleReelle : public CopiesProfesseurs {
 protected:
  static void SetUpTestSuite() {
    R = new ModeleReel;
    const QString racine = R->Dossier.path();
    Environnement(racine);
    InteractionScriptee interaction;
    FixerInteraction(&interaction);
    ReinitialiserEtat();
    NomFichierDOS = 0;
    const EcoleGeneree ecole = GenererEcole(ParametresEcoleReelle());
    const CasDeLEcoleReelle& cas = ecole.Cas;
    ASSERT_NE(cas.ServiceDuGroupe, 0u);
    R->Professeur = Identifiant(SectionProfesseurs, cas.ProfesseurDuGroupe);
    R->ServiceDuGroupe = Identifiant(SectionServices, cas.ServiceDuGroupe);
    R->EleveTardif = Identifiant(SectionEleves, cas.EleveTardif);
    R->ClasseDuTardif = Identifiant(SectionClasses, ecole.Classes[2].Classe);
    R->PremierDevoir = Identifiant(SectionDevoirs, cas.PremierDevoirDuGroupe);
    R->Trimestre1 = Identifiant(SectionPeriodes, ecole.Trimestres[0]);
    // The same teacher's first service of the first class (with sub-services), and a class
    // service of a subject of its own there, graded and without sub-services.
    const ClasseGeneree& classe = ecole.Classes.front();
    AllerAEnregistrement(TableServices, classe.Services.front());
    // The tests about services given to the replacement rely on this teacher having both the choir
    // and this service, so that his single copy covers them.
    ASSERT_EQ(TableServices->Professeur, cas.ProfesseurDuGroupe);
    R->ServiceASousServices = TableServices->Identifiant;
    // Adding the subject leaves it current, and its record number is used at once to create the
    // service. The service in turn becomes current and gives the values read below.
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = "ASTR";
    TableMatieres->Libelle = "Astronomie";
    ASSERT_TRUE(AjouterMatiere(0, false));
    ASSERT_TRUE(CreerService(NumeroEnregistrement(TableMatieres), cas.ProfesseurDuGroupe, classe.Classe, 0));
    const uint32_t astronomie = NumeroEnregistrement(TableServices);
    R->ServiceDeClasse = TableServices->Identifiant;
    // Two assignments, 20 and 5 days before the change date, both in the first trimester. The
    // statistics test finds them by the first pupil's grade of 2800 and expects exactly two, so
    // the grade and the number of dates cannot be changed here alone.
    for (TypeDate date : {ecole.Cas.DateDuChangement - 20, ecole.Cas.DateDuChangement - 5})
      ASSERT_NE(NoterDevoir(astronomie, {{classe.Eleves[0], 2800}, {classe.Eleves[1], 1500}}, date, 512, false,
                            ecole.Trimestres[0]),
                0u);
    R->Eleve = Identifiant(SectionEleves, classe.Eleves.front());
    // Takes the first teacher after record 1 who is not the choir teacher. The loop ends as soon
    // as one is stored, and the check after it fails if the school has no other.
    for (PremierEnregistrement(TableProfesseurs, 0); StatutTable > 0 && R->Remplacant == 0;
         EnregistrementSuivant(TableProfesseurs, 0))
      if (NumeroEnregistrement(TableProfesseurs) > 1 && NumeroEnregistrement(TableProfesseurs) != cas.ProfesseurDuGroupe)
        R->Remplacant = TableProfesseurs->Identifiant;
    ASSERT_NE(R->Remplacant, 0u);

    const QString bases = racine + QStringLiteral("/modele");
    QDir().mkpath(bases);
    FichierKAL.FixerNomFichier(QStringLiteral("Lycée.kal"));
    FichierKAL.FixerRepertoire(bases);
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    AllerAEnregistrement(TableProfesseurs, cas.ProfesseurDuGroupe);
    QString nom;
    ASSERT_TRUE(GenererCopieProfesseur(bases, nom));
    R->NomCopie = nom + QStringLiteral(".tut");
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    R->Ecole = LireFichier(bases + QStringLiteral("/Lycée.kal"));
    R->Copie = LireFichier(bases + u'/' + R->NomCopie);
    LibererBase();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  static void TearDownTestSuite() {
    delete R;
    R = nullptr;
    // M is null in this suite, so the base teardown only releases the registry and the program
    // folder.
    CopiesProfesseurs::TearDownTestSuite();
  }

  void SetUp() override {
    ASSERT_NE(R, nullptr);
    PreparerBases(R->Ecole, R->NomCopie, R->Copie);
  }

  // A new assignment of Service (record number) in the first trimester, named Texte, with one
  // grade of Eleve (identifier), its statistics made as the grade entry makes them.
  static void Noter(uint32_t Service, uint32_t Eleve, ValeurNote Note, TypeDate Date, const char* Texte) {
    // The service is a record number and the pupil an identifier: callers often pass a class part,
    // which they find by record number. The text is set afterwards and serves to recognise the
    // assignment after the merge, whatever its new identifier.
    const uint32_t d = NoterDevoir(Service, {{Numero(SectionEleves, Eleve), Note}}, Date, 256, false,
                                   Numero(SectionPeriodes, R->Trimestre1));
    ASSERT_NE(d, 0u);
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Texte = Texte;
    ModifierEnregistrement(TableDevoirs);
    CalculerStatistiquesDevoirNumero(d);
  }

  // The per-class part of a group record (record number) for the late member's class; 0 when none.
  static uint32_t PartieDuTardif(uint32_t Groupe) {
    AllerAEnregistrement(TableServices, Groupe);
    // Builds the key from the group record with only the class changed, then searches with key 3.
    // The changed values stay in the table's working record and are not stored, since
    // ModifierEnregistrement is not called.
    TypeService partie = *TableServices;
    partie.Classe = Numero(SectionClasses, R->ClasseDuTardif);
    *TableServices = partie;
    ChercherCle(TableServices, 3);
    return StatutTable == StatutTrouve ? NumeroEnregistrement(TableServices) : 0;
  }

  // The merge command as the menu runs it, on the copy alone.
  void Fusionner() { ImporterCopiesProfesseurs({CopieT}); }

  // The Ecartis sums of every teacher x equivalence x level record that holds any, by the
  // identifiers of the three (a rebuilt record has a new identifier of its own).
  using Cle = std::tuple<uint32_t, uint32_t, uint32_t>;
  using Sommes = std::map<Cle, std::array<uint32_t, 4>>;
  static Sommes SommesEcartis() {
    Sommes s;
    for (PremierEnregistrement(TableRelationsProfMetaMatiere, 0); StatutTable > 0;
         EnregistrementSuivant(TableRelationsProfMetaMatiere, 0)) {
      // Records with no coefficients are left out, so a record emptied by the merge and one that
      // no longer exists compare as equal.
      const TypeRelationProfMetaMatiere r = *TableRelationsProfMetaMatiere;
      if (r.SommeCoefficients == 0) continue;
      s[{Identifiant(SectionProfesseurs, r.Professeur), Identifiant(SectionMetaMatieres, r.MetaMatiere),
         Identifiant(SectionNiveaux, r.Niveau)}] = {r.SommeMoyennes, r.SommeEcartsHaut, r.SommeEcartsBas,
                                                   r.SommeCoefficients};
    }
    return s;
  }

  // The records whose sums differ, each as teacher / equivalence / level.
  static ::testing::AssertionResult MemesSommes(const Sommes& Avant, const Sommes& Apres) {
    std::string ecarts;
    // The union of the keys of both maps: insert adds the missing keys and keeps the existing
    // ones, so a record present on one side only is also visited. Its absent side is printed as a
    // dash.
    Sommes tout = Avant;
    tout.insert(Apres.begin(), Apres.end());
    for (const auto& [cle, sommes] : tout) {
      const auto a = Avant.find(cle), b = Apres.find(cle);
      if (a != Avant.end() && b != Apres.end() && a->second == b->second) continue;
      const auto texte = [](const Sommes& s, Sommes::const_iterator i) {
        if (i == s.end()) return std::string("-");
        std::string t;
        for (uint32_t v : i->second) t += " " + std::to_string(v);
        return t;
      };
      ecarts += " [" + std::to_string(std::get<0>(cle)) + "/" + std::to_string(std::get<1>(cle)) + "/" +
                std::to_string(std::get<2>(cle)) + ":" + texte(Avant, a) + " ->" + texte(Apres, b) + "]";
    }
    if (ecarts.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sommes Ecartis différentes:" << ecarts;
  }

  // The choir teacher's records among them.
  static Sommes SommesDuProfesseurDuGroupe(const Sommes& Toutes) {
    Sommes s;
    for (const auto& [cle, sommes] : Toutes)
      if (std::get<0>(cle) == R->Professeur) s[cle] = sommes;
    return s;
  }

  // The head gives a service to the replacement (the services screen's change).
  static void ConfierAuRemplacant(uint32_t Service) {
    // ChangerProfesseurService acts on the current service, which is why the table is positioned
    // first. The change stays in memory unless the test saves it.
    AllerAEnregistrement(TableServices, Numero(SectionServices, Service));
    ASSERT_TRUE(ChangerProfesseurService(Numero(SectionProfesseurs, R->Remplacant), false));
    MarquerBaseModifiee();
  }
};

TEST_F(FusionSurLEcoleReelle, UneCopieFusionneeNeLieAucunDevoirQueLaCopieNeLiaitPas) {
  // The late member of the choir is not concerned by the work done before he joined; a closed
  // first trimester gets nothing from the merge either, not even what the teacher typed in it.
  struct Cas {
    const char* Nom;
    bool Clos;
    bool DevoirDansLaCopie;
  };
  const Cas cas[] = {
      {"premier trimestre ouvert", false, false},
      {"premier trimestre clos", true, false},
      {"premier trimestre clos, devoir de la copie", true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const bool clos = c.Clos;
    if (c.DevoirDansLaCopie) {
      OuvrirCopie(CopieT);
      // Typed in the copy while the first trimester is still open there; the school closes it
      // before the merge. The links and grades are then compared with those of the school alone,
      // so this assignment must be left out.
      Noter(Numero(SectionServices, R->ServiceDeClasse), R->Eleve, 3300, 45600, "Copie");
      EnregistrerCopie();
    }
    OuvrirEcole();
    if (clos) {
      // This call reverses the state, so it relies on the school having just been opened again
      // with the trimester open. The check on the next line confirms that it is now closed.
      InverserCloturePeriode(Numero(SectionPeriodes, R->Trimestre1));
      ASSERT_TRUE(PeriodeCloturee(Numero(SectionPeriodes, R->Trimestre1)));
    }
    const uint32_t devoir = Numero(SectionDevoirs, R->PremierDevoir);
    // The starting condition of the test: the late pupil is not concerned by this assignment.
    // Without it, finding the same answer after the merge would prove nothing.
    ASSERT_FALSE(EleveDansClasseDuDevoir(Numero(SectionEleves, R->EleveTardif), devoir));
    AllerAEnregistrement(TableDevoirs, devoir);
    const QString texte = TableDevoirs->Texte.EnQString();
    const TypeDate date = TableDevoirs->Date;
    const auto liens = LiensDesDevoirs();
    const auto notes = NotesDesDevoirs();
    const uint32_t services = NombreServices();
    // The average is taken before the merge and compared afterwards. It would change if the merge
    // attached the late pupil to work done before he joined.
    const ValeurNote tardif = MoyenneDansPeriode(R->EleveTardif, R->ServiceDuGroupe, R->Trimestre1);

    Interaction.Messages.clear();
    Fusionner();
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_TRUE(MemesEnregistrements(liens, LiensDesDevoirs()));
    EXPECT_TRUE(MemesEnregistrements(notes, NotesDesDevoirs()));
    EXPECT_EQ(NombreServices(), services);
    EXPECT_EQ(PeriodeCloturee(Numero(SectionPeriodes, R->Trimestre1)), clos);
    // The merge gives the teacher's open-period assignments new identifiers: it is found by its text and date.
    uint32_t premier = 0;
    for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0 && premier == 0; EnregistrementSuivant(TableDevoirs, 0))
      if (TableDevoirs->Texte.EnQString() == texte && TableDevoirs->Date == date) premier = NumeroEnregistrement(TableDevoirs);
    ASSERT_NE(premier, 0u);
    EXPECT_FALSE(EleveDansClasseDuDevoir(Numero(SectionEleves, R->EleveTardif), premier));
    EXPECT_EQ(MoyenneDansPeriode(R->EleveTardif, R->ServiceDuGroupe, R->Trimestre1), tardif);
    VerifierReouverture();
    // The third case saves work into the copy, so the original bytes are put back at the end of
    // each pass.
    Ecrire(CopieT, R->Copie);
  }
}

// A copy of the real school that fails once its last record is merged, after the school's
// open-period grades went out and the copy's went in, each by one lot: the school is put back
// grade for grade, saved byte for byte as before.
TEST_F(FusionSurLEcoleReelle, UneFusionQuiEchoueApresSesNotesLaisseLEcoleOctetPourOctet) {
  Ecrire(CopieT, R->Copie + QByteArray(9, '\x55'));
  OuvrirEcole();
  const QString enregistree = Bases + QStringLiteral("/Enregistrée.kal");
  const QByteArray avant = EnregistrerOctetsBase(enregistree);
  const auto notes = NotesDesDevoirs();
  Interaction.Messages.clear();
  EXPECT_FALSE(ImporterCopieProfesseur(CopieT));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_FALSE(EchecChargement);
  // Compared before the bytes because a difference here names the grades concerned, while the byte
  // comparison also covers the rest of the base.
  EXPECT_TRUE(MemesEnregistrements(notes, NotesDesDevoirs()));
  EXPECT_OCTETS_EGAUX(EnregistrerOctetsBase(enregistree), avant);
  Ecrire(CopieT, R->Copie);
}

// Each assignment's statistics, by identifiers.
std::vector<std::vector<int64_t>> StatistiquesDesDevoirs() {
  std::vector<std::vector<int64_t>> s;
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    s.push_back({TableDevoirs->Identifiant, TableDevoirs->Moyenne, TableDevoirs->EcartHaut, TableDevoirs->EcartBas});
  std::sort(s.begin(), s.end());
  return s;
}

// After a merge, each assignment's statistics are those its grades give: one grade changed in
// the copy, an assignment whose grades the copy removed, with the first trimester open or closed
// in the school.
TEST_F(FusionSurLEcoleReelle, ApresLaFusionChaqueDevoirALesStatistiquesDeSesNotes) {
  for (const bool clos : {false, true}) {
    SCOPED_TRACE(clos);
    OuvrirCopie(CopieT);
    const uint32_t eleve = Numero(SectionEleves, R->Eleve);
    std::vector<uint32_t> devoirs;  // the two astronomy assignments, graded 2800 for him
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Eleve = eleve;
    // The search uses key 2 with only the pupil filled in, which leads to his first grade, and the
    // walk goes on while the record is still his. The assignments are collected first, because
    // changing grades inside the loop would disturb the walk.
    for (ChercherCle(TableNotesDEleve, 2); StatutTable > 0 && TableNotesDEleve->Eleve == eleve;
         EnregistrementSuivant(TableNotesDEleve, 2))
      if (TableNotesDEleve->Note == 2800) devoirs.push_back(TableNotesDEleve->Devoir);
    ASSERT_EQ(devoirs.size(), 2u);
    bool change = false;
    ASSERT_TRUE(EnregistrerNoteDEleve(eleve, devoirs[0], 3700, change));
    SupprimerNotesDuDevoir(devoirs[1], 0);
    // Called after the removal so that the copy holds the statistics of an assignment without
    // grades; the merge must then bring the school to the same agreement.
    CalculerStatistiquesDevoirNumero(devoirs[1]);
    EnregistrerCopie();
    OuvrirEcole();
    if (clos) InverserCloturePeriode(Numero(SectionPeriodes, R->Trimestre1));
    Fusionner();
    const auto apres = StatistiquesDesDevoirs();
    // Recalculates the statistics from the grades, which gives the expected values. The list kept
    // just before must already be equal to them, so it has to be read before this call.
    CalculerStatistiquesDevoirs();
    EXPECT_EQ(apres, StatistiquesDesDevoirs());
    Ecrire(CopieT, R->Copie);
  }
}

TEST_F(FusionSurLEcoleReelle, UnServiceConfieAUnRemplacantResteLeSeulDeSaMatiere) {
  struct Cas {
    const char* Nom;
    // A pointer to a member of ModeleReel: it gives the identifier through R and also tells which
    // service the case is about, as the two comparisons below do.
    uint32_t ModeleReel::*Service;
    bool DevoirDansLaCopie;  // the teacher typed an assignment in his copy meanwhile
  };
  const Cas cas[] = {
      {"service de classe", &ModeleReel::ServiceDeClasse, false},
      {"service de classe, devoir de la copie", &ModeleReel::ServiceDeClasse, true},
      {"service du groupe", &ModeleReel::ServiceDuGroupe, false},
      {"service du groupe, devoir de la copie", &ModeleReel::ServiceDuGroupe, true},
      // Its sub-services keep their grades and their teacher: nothing to split.
      {"service à sous-services", &ModeleReel::ServiceASousServices, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t service = R->*c.Service;
    const bool duGroupe = c.Service == &ModeleReel::ServiceDuGroupe;
    // Giving away a service normally leaves each teacher a sub-service of his own. The one that
    // already has sub-services is not split, so no new sub-service is expected for the
    // replacement.
    const bool scinde = c.Service != &ModeleReel::ServiceASousServices;
    const uint32_t eleve = duGroupe ? R->EleveTardif : R->Eleve;
    if (c.DevoirDansLaCopie) {
      OuvrirCopie(CopieT);
      // For a group service the assignment goes to the student's class part.
      uint32_t cible = Numero(SectionServices, service);
      if (duGroupe) cible = PartieDuTardif(cible);
      ASSERT_NE(cible, 0u);
      Noter(cible, eleve, 3200, 45620, "Copie");
      EnregistrerCopie();
    }
    OuvrirEcole();
    AllerAEnregistrement(TableServices, Numero(SectionServices, service));
    // Copied before the change of teacher. After the merge, its subject, class and group must
    // still lead to this one service, with the same identifier.
    const TypeService avant = *TableServices;
    ConfierAuRemplacant(service);
    // The replacement grades in his sub-service.
    uint32_t sienne = 0;
    for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
      if (TableServices->EstService == 0 && TableServices->Parent == Numero(SectionServices, service) &&
          TableServices->Professeur == Numero(SectionProfesseurs, R->Remplacant))
        sienne = NumeroEnregistrement(TableServices);
    ASSERT_EQ(sienne != 0, scinde);
    if (duGroupe && scinde) sienne = PartieDuTardif(sienne);
    if (scinde) {
      ASSERT_NE(sienne, 0u);
      Noter(sienne, eleve, 1200, 45640, "Remplacant");
    }
    // Read after the change of teacher and the replacement's grade, and just before the merge.
    // They are the expected result, to which the copy's own assignment is added below when the
    // case has one.
    auto liens = LiensDesDevoirs();
    auto notes = NotesDesDevoirs();
    const uint32_t services = NombreServices();
    const ValeurNote moyenne = MoyenneDansPeriode(eleve, service, R->Trimestre1);

    Interaction.Messages.clear();
    Fusionner();
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_EQ(ServicesDeLaMatiere(avant.Matiere, avant.Classe, avant.Groupe),
              std::vector<uint32_t>{avant.Identifiant});
    EXPECT_EQ(NombreServices(), services);
    if (c.DevoirDansLaCopie) {
      // The copy's assignment is in the sub-service the change left its teacher, for his class.
      const std::vector<LienLu> apres = LiensDesDevoirs();
      std::vector<LienLu> copie;
      std::copy_if(apres.begin(), apres.end(), std::back_inserter(copie), [](const LienLu& l) { return std::get<0>(l) == "Copie"; });
      ASSERT_EQ(copie.size(), 1u);
      const uint32_t lie = Numero(SectionServices, std::get<2>(copie.front()));
      AllerAEnregistrement(TableServices, lie);
      EXPECT_EQ(TableServices->Professeur, Numero(SectionProfesseurs, R->Professeur));
      EXPECT_EQ(TableServices->EstService, 0);
      if (duGroupe) {
        // A part of his group sub-service.
        EXPECT_EQ(TableServices->Classe, Numero(SectionClasses, R->ClasseDuTardif));
        // For the choir the link leads to a class part, so this goes up one level to the group
        // sub-service, which has no class. The parent check that follows then reads the right
        // record in both cases: the sub-service, whose parent is the service given away.
        AllerAEnregistrement(TableServices, TableServices->Parent);
        EXPECT_EQ(TableServices->Classe, 0u);
        EXPECT_EQ(TableServices->Professeur, Numero(SectionProfesseurs, R->Professeur));
      }
      EXPECT_EQ(TableServices->Parent, Numero(SectionServices, service));
      liens.push_back(copie.front());
      std::sort(liens.begin(), liens.end());
      // The same text, date, pupil and value as typed in the copy above. The list is sorted again
      // because the comparison requires it.
      notes.emplace_back("Copie", 45620, eleve, 3200);
      std::sort(notes.begin(), notes.end());
    }
    EXPECT_TRUE(MemesEnregistrements(liens, LiensDesDevoirs()));
    EXPECT_TRUE(MemesEnregistrements(notes, NotesDesDevoirs()));
    // With an assignment from the copy the pupil's average is meant to change, so it is only
    // compared when the copy brings nothing.
    if (!c.DevoirDansLaCopie) EXPECT_EQ(MoyenneDansPeriode(eleve, service, R->Trimestre1), moyenne);
    VerifierReouverture();
    Ecrire(CopieT, R->Copie);
  }
}

TEST_F(FusionSurLEcoleReelle, UnServiceConfieSansDevoirEstNommeEtNonLaisseLaBaseCommeAvant) {
  // A new service of the teacher, in his new copy; he grades in it, the head gives it away meanwhile.
  const uint32_t matiere = [] {
    AllerAEnregistrement(TableServices, Numero(SectionServices, R->ServiceDeClasse));
    return TableServices->Matiere;
  }();
  const uint32_t professeur = Numero(SectionProfesseurs, R->Professeur);
  const uint32_t classe = Numero(SectionClasses, R->ClasseDuTardif);
  // A service without assignments at school, so changing its teacher leaves no sub-service of his
  // to receive the grades typed in the copy. That is what leads to the question.
  ASSERT_TRUE(CreerService(matiere, professeur, classe, 0));
  const uint32_t nouveau = TableServices->Identifiant;
  AllerAEnregistrement(TableProfesseurs, professeur);
  QString nom;
  ASSERT_TRUE(GenererCopieProfesseur(Bases, nom));
  const QString copie = Bases + u'/' + nom + QStringLiteral(".tut");
  EnregistrerBase();
  // The bytes are kept because the loop saves its change of teacher into the file: each answer has
  // to start from the school before that change.
  const QByteArray ecole = LireFichier(Ecole);
  OuvrirCopie(copie);
  Noter(Numero(SectionServices, nouveau), R->EleveTardif, 3000, 45620, "Copie");
  EnregistrerCopie();

  for (const int32_t reponse : {mrNo, mrYes}) {
    SCOPED_TRACE(reponse == mrYes ? "oui" : "non");
    Ecrire(Ecole, ecole);
    OuvrirEcole();
    ConfierAuRemplacant(nouveau);
    // Saved so that the modified flag is down before the import. After no it must still be down,
    // which shows that the refused merge did not even mark the base.
    EnregistrerBase();
    ASSERT_FALSE(FichierKAL.Modifie());
    const Tables avant = Instantane();
    const uint32_t devoirs = NombreDevoirs();
    AllerAEnregistrement(TableServices, Numero(SectionServices, nouveau));
    QString libelle;
    // Describes the current service, hence the positioning just above. The class is then made
    // current to supply its name to the expected question.
    LibelleService(libelle);
    AllerAEnregistrement(TableClasses, classe);
    const QString question = QStringLiteral("Le service « ") + libelle + QStringLiteral(" » de la classe ") +
                             TableClasses->Nom.EnQString() +
                             QStringLiteral(" a été confié à un autre professeur depuis la génération de la copie : les "
                                            "devoirs de la copie pour ce service ne peuvent pas y être fusionnés.\r\n"
                                            "Voulez-vous poursuivre la fusion sans eux ?");
    Interaction.Messages.clear();
    Interaction.Reponses = {reponse};
    ImporterCopiesProfesseurs({copie});
    ASSERT_FALSE(Interaction.Messages.empty());
    EXPECT_EQ(Interaction.Messages.front(), question);
    EXPECT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(ServicesDeLaMatiere(matiere, classe, 0), std::vector<uint32_t>{nouveau});
    AllerAEnregistrement(TableServices, Numero(SectionServices, nouveau));
    // True for both answers: yes merges the rest of the copy without these assignments, and no
    // merges nothing. In neither case may they end up in the service given away.
    EXPECT_EQ(NombreDevoirsDuService(true, false, nullptr), 0u);
    if (reponse == mrNo) {
      EXPECT_TRUE(MemesTables(Instantane(), avant));
      EXPECT_FALSE(FichierKAL.Modifie());
      EXPECT_EQ(NombreDevoirs(), devoirs);
    }
    VerifierReouverture();
  }
}

TEST_F(FusionSurLEcoleReelle, LesSommesEcartisRecalculeesSontCellesQueLesNotesOntTenues) {
  // Every grade typed kept its teacher's sums. Rebuilding them from the assignments must find the
  // same, each of the choir's assignments counted once: the records of the choir's subject when
  // its equivalence is changed and given back, then every record, as an old base's opening does.
  const Sommes tenues = SommesEcartis();
  // Guards against an empty comparison: without any sums for the choir teacher, the equalities
  // below would hold whatever the calculation did.
  ASSERT_FALSE(SommesDuProfesseurDuGroupe(tenues).empty());
  AllerAEnregistrement(TableServices, Numero(SectionServices, R->ServiceDuGroupe));
  const uint32_t matiere = TableServices->Matiere;
  AllerAEnregistrement(TableMatieres, matiere);
  const uint32_t equivalence = TableMatieres->MetaMatiere;
  ViderMetaMatiere(*TableMetaMatieres);
  TableMetaMatieres->Nom = "Arts";
  ASSERT_TRUE(AjouterMetaMatiere());
  const uint32_t arts = NumeroEnregistrement(TableMetaMatieres);
  // The subject goes to the new equivalence, then back to its own. Each change acts on the current
  // subject and rebuilds the sums concerned, so after the second one they must equal those kept
  // while the grades were typed.
  for (uint32_t e : {arts, equivalence}) {
    AllerAEnregistrement(TableMatieres, matiere);
    ChangerMetaMatiereMatiere(e);
  }
  EXPECT_TRUE(MemesSommes(tenues, SommesEcartis()));
  // Now rebuilds the whole set of records, against the same reference, so both ways of
  // recalculating are held to the values kept grade by grade.
  RecalculerStatistiquesEcartis();
  EXPECT_TRUE(MemesSommes(tenues, SommesEcartis()));
}

TEST_F(FusionSurLEcoleReelle, UneCopieFusionneeSansChangementLaisseLesSommesEcartis) {
  const Sommes avant = SommesEcartis();
  ASSERT_FALSE(SommesDuProfesseurDuGroupe(avant).empty());
  // Even an unchanged copy makes the merge take out the teacher's open-period grades and put the
  // copy's in. The sums must lose and regain the same amounts, so a grade counted twice or not
  // withdrawn appears as a difference.
  Fusionner();
  EXPECT_TRUE(MemesSommes(avant, SommesEcartis()));
  VerifierReouverture();
}

}  // namespace
