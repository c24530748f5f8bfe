/*
 * Exercises the loading, saving and password change of the establishment account table against a
 * real file in a temporary folder. The fixture points the program folder and the settings there
 * and puts in an interaction that stores messages, so a test can read what the user would have
 * been told. The table is global: tests load it, or feed it raw records, then look at the record
 * count and at the coded password that counts as the establishment's. Saving, destroying and
 * loading again shows whether a change reached the file and not just memory.
 */
#include "EcnCompteEtablissement.h"

#include "Interaction.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "TableInd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers mrOk at once and runs waiting operations directly, so nothing under test blocks on a
// dialog and each message stays available for checking.
class InteractionScriptee : public TInteraction {
 public:
  std::vector<QString> Messages;
  int32_t AfficherMessage(bool, const QString& Message, const QString&, uint8_t, EnsembleBoutons, int32_t) override {
    Messages.push_back(Message);
    return mrOk;
  }
  void Patienter(const QString&, const std::function<void()>& Operation) override { Operation(); }
  void Patienter2(const QString&, const std::function<void()>& Operation) override { Operation(); }
};

class Comptes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    FixerRepertoireProgramme(Dossier.path());
    InitialiserRegistre(InitialiserVersion, Dossier.filePath(QStringLiteral("reglages.ini")));
    FixerInteraction(&Interaction);
  }
  // Undoes SetUp in reverse order once the table is gone. The interaction is a member of the
  // fixture, so the global pointer to it has to be cleared before the fixture is destroyed.
  void TearDown() override {
    DetruireTableComptes();
    FixerInteraction(nullptr);
    LibererRegistre();
    FixerRepertoireProgramme(QString());
  }
  // Builds a record whose unused bytes are zero. Tests copy these records byte by byte into
  // streams and compare the bytes written back, so a stray value in a gap would make equal records
  // look different.
  static TypeCompteEtablissement Compte(const char* Cle, const char* MotDePasse) {
    TypeCompteEtablissement c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.Nom.Affecter(std::string_view("Direction"));
    c.Cle.Affecter(std::string_view(Cle));
    CoderMotDePasse(MotDePasse, c.MotDePasse);
    return c;
  }
  static TypeMotDePasseCode Bloc(const char* MotDePasse) {
    TypeMotDePasseCode b{};
    CoderMotDePasse(MotDePasse, b);
    return b;
  }
  // Gives the coded password that the program currently takes as the establishment's.
  // VerifierMotDePasse then compares a plain text with it.
  static TypeMotDePasseCode Etablissement() {
    TypeMotDePasseCode b{};
    LireMotDePasseEtablissementCompte(b);
    return b;
  }

  QTemporaryDir Dossier;
  InteractionScriptee Interaction;
};

TEST_F(Comptes, PremierDemarrageCompteParDefautEcritAussitot) {
  ChargerComptes();
  EXPECT_TRUE(Interaction.Messages.empty());
  ASSERT_EQ(NombreEnregistrements(CompteEtablissement), 1u);
  ASSERT_TRUE(AllerCompteEtablissement());
  EXPECT_EQ(CompteEtablissement->Nom.EnQString(), "Administrateur");
  EXPECT_EQ(CompteEtablissement->Genre, 0);
  EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, Etablissement()));
  QFile fichier(NomFichierComptes());
  ASSERT_TRUE(fichier.exists());
  // 62 bytes for a table holding one account; the next test writes foreign bytes of this same
  // length, so that its size alone does not give it away.
  EXPECT_EQ(fichier.size(), 8 + 54);
  EXPECT_FALSE(fichier.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

TEST_F(Comptes, FichierPerduOuIlisibleSignaleSansMotDePasseVide) {
  ChargerComptes();
  // Each way of spoiling the file must lead to one message naming the file and to an empty table,
  // not to the default account of a first start, whose password is the empty one.
  struct Cas {
    const char* Nom;
    std::function<void()> Abimer;
  } cas[] = {
      {"absent", [] { QFile::remove(NomFichierComptes()); }},
      {"tronqué", [] { QFile::resize(NomFichierComptes(), 30); }},
      {"étranger",
       [] {
         QFile f(NomFichierComptes());
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write(QByteArray(8 + 54, 'x'));
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Starts each case from a good file: the end of the previous pass removed both the file and
    // the setting, so this load creates the default account again.
    ChargerComptes();
    ASSERT_TRUE(QFile::exists(NomFichierComptes()));
    c.Abimer();
    Interaction.Messages.clear();
    ChargerComptes();
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(Interaction.Messages[0].contains(NomFichierComptes()));
    // No account: nothing is the establishment password, the empty text least of all.
    EXPECT_FALSE(AllerCompteEtablissement());
    EXPECT_EQ(NombreEnregistrements(CompteEtablissement), 0u);
    // The broken file is left for the administrator to restore.
    if (std::strcmp(c.Nom, "absent") != 0) {
      EXPECT_TRUE(QFile::exists(NomFichierComptes()));
    }
    QFile::remove(NomFichierComptes());
    // Without this the next load would see a lost file instead of a first start: the setting is
    // what tells the two apart when no file exists.
    EcrireParametreSession(QStringLiteral("Compte Etablissement"), QString());
  }
}

TEST_F(Comptes, LectureSansClesEtClesEgalesSansCasse) {
  const TypeCompteEtablissement sansCle = Compte("", "A"), majuscules = Compte("SPR", "B"), minuscules = Compte("spr", "C"),
                                autre = Compte("ADJ", "D");
  std::vector<uint8_t> octets;
  for (const TypeCompteEtablissement* c : {&sansCle, &majuscules, &minuscules, &autre}) {
    const auto* p = reinterpret_cast<const uint8_t*>(c);
    octets.insert(octets.end(), p, p + sizeof *c);
  }
  TFluxLecture flux(octets);
  LireTableComptes(flux, 4);
  // Of four records, the one without a key is dropped and "spr" counts as a duplicate of "SPR",
  // which leaves SPR and ADJ. The first of the two equal keys wins, hence password "B" and not
  // "C".
  EXPECT_EQ(NombreEnregistrements(CompteEtablissement), 2u);
  EXPECT_TRUE(VerifierMotDePasse("B", Etablissement()));

  // Only keyless records: the default account.
  TFluxLecture seul(reinterpret_cast<const uint8_t*>(&sansCle), sizeof sansCle);
  LireTableComptes(seul, 1);
  EXPECT_EQ(NombreEnregistrements(CompteEtablissement), 1u);
  EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, Etablissement()));
}

TEST_F(Comptes, EcritureEnOrdreDesEnregistrementsPositionGardee) {
  const TypeCompteEtablissement a = Compte("ADJ", "D"), b = Compte("SPR", "B");
  std::vector<uint8_t> octets;
  for (const TypeCompteEtablissement* c : {&a, &b}) {
    const auto* p = reinterpret_cast<const uint8_t*>(c);
    octets.insert(octets.end(), p, p + sizeof *c);
  }
  TFluxLecture flux(octets);
  LireTableComptes(flux, 2);
  // Stands on ADJ, the first of two records, before writing. Writing goes through the whole table
  // and has to come back to this record, otherwise the caller's current record would change under
  // it.
  AllerAEnregistrement(CompteEtablissement, 1);
  std::vector<uint8_t> ecrits;
  {
    TFluxEcriture sortie(ecrits);
    EcrireTableComptes(sortie);
  }
  EXPECT_EQ(ecrits, octets);
  EXPECT_EQ(NumeroEnregistrement(CompteEtablissement), 1u);
  ASSERT_TRUE(SauverComptes());
  DetruireTableComptes();
  ChargerComptes();
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(NombreEnregistrements(CompteEtablissement), 2u);
  EXPECT_TRUE(VerifierMotDePasse("B", Etablissement()));
}

TEST_F(Comptes, EchecDEcritureSignale) {
  ChargerComptes();
  ASSERT_TRUE(QFile::remove(NomFichierComptes()));
  ASSERT_TRUE(QDir().mkpath(NomFichierComptes()));  // the file's place taken: nothing can be written there
  EXPECT_FALSE(SauverComptes());
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Le compte de l'établissement n'a pas pu être enregistré")));
}

// Goes through a change that succeeds, one that cannot be written and one without an account. The
// table is destroyed and loaded again after the first, so "neuf" must come from the file.
TEST_F(Comptes, NouveauMotDePasseEcritOuRefuseSansRienChanger) {
  ChargerComptes();
  ASSERT_TRUE(ChangerMotDePasseEtablissement(Bloc("neuf")));
  DetruireTableComptes();
  ChargerComptes();
  EXPECT_TRUE(VerifierMotDePasse("neuf", Etablissement()));
  // The file cannot be written: the account keeps its password.
  ASSERT_TRUE(QFile::remove(NomFichierComptes()));
  ASSERT_TRUE(QDir().mkpath(NomFichierComptes()));
  EXPECT_FALSE(ChangerMotDePasseEtablissement(Bloc("autre")));
  EXPECT_TRUE(VerifierMotDePasse("neuf", Etablissement()));
  // No account "SPR": nothing to change.
  ASSERT_TRUE(AllerCompteEtablissement());
  // Removes the current record, which is why AllerCompteEtablissement has to succeed just before.
  SupprimerEnregistrement(CompteEtablissement);
  EXPECT_FALSE(ChangerMotDePasseEtablissement(Bloc("autre")));
}

}  // namespace
