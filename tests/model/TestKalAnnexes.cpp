/*
 * Checks how the side files kept beside a school base are read, converted, saved and merged:
 * columns and options in .cfg, print settings in .imp, the comment library in .app. A test either
 * builds the bytes of a file with Annexe and Ecrire or lets the program save its own globals, then
 * changes those globals, loads, and compares. Values travel through globals and through the
 * current record of each table, so a test sets a state that differs from the expected one before
 * it loads; otherwise a load that did nothing would pass. The fixture points the program at a
 * temporary folder and undoes this afterwards.
 */
#include "BaseExemple.h"
#include "KalAnnexes.h"
#include "KalAppreciationGenerique.h"
#include "KalColon.h"
#include "KalFamilleGenerique.h"
#include "KalParametresImpression.h"
#include "KalShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A side file built word by word: marker, the 64-byte block, then the rest.
std::vector<uint8_t> Annexe(std::initializer_list<std::pair<int, uint16_t>> Mots, const std::vector<uint8_t>& Suite) {
  // A position in Mots is a byte offset inside the block, so it has to be even and below 64: {12,
  // ';'} fills bloc[6] and lands at offset 2 + 12 = 14 of the file. Positions that are not given
  // stay 0.
  std::vector<uint8_t> o;
  TFluxEcriture f(o);
  f.EcrireMot(0xFFFE);
  uint16_t bloc[32] = {};
  for (auto [position, valeur] : Mots) bloc[position / 2] = valeur;
  for (uint16_t m : bloc) f.EcrireMot(m);
  f.Ecrire(Suite.data(), Suite.size());
  f.Vider();
  return o;
}

// WriteOnly alone truncates, so a short case leaves no tail of a longer one written before it to
// the same path. A failed ASSERT leaves only this helper, not the calling test.
void Ecrire(const QString& Chemin, const std::vector<uint8_t>& Octets) {
  QFile f(Chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char*>(Octets.data()), static_cast<qint64>(Octets.size()));
}

// A missing file and an empty one both give an empty array, which is why tests that care about
// presence ask QFileInfo::exists as well.
QByteArray Lire(const QString& Chemin) {
  QFile f(Chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The record is cleared first so that no field of the previously current family leaks into the new
// one. EXPECT is used because ASSERT cannot stand in a function that returns a value. The result
// is the record number that comments store in their Famille field.
uint32_t AjouterFamille(uint8_t Genre, const char* Nom) {
  ViderFamilleGenerique(*TableFamillesGeneriques);
  TableFamillesGeneriques->Type = Genre;
  TableFamillesGeneriques->Nom = Nom;
  EXPECT_TRUE(AjouterFamilleGenerique());
  return NumeroEnregistrement(TableFamillesGeneriques);
}

// Famille has to be a record number returned by AjouterFamille. The new comment is left to the
// program to stamp, so ProfesseurCourant must be set before this call when a test wants comments
// of a given owner.
void AjouterAppreciation(uint32_t Famille, const char* Texte) {
  ViderAppreciationGenerique(*TableAppreciationsGeneriques);
  TableAppreciationsGeneriques->Famille = Famille;
  TableAppreciationsGeneriques->Texte = Texte;
  EXPECT_TRUE(AjouterAppreciationGenerique());
}

// Kind, family name and text of every comment, in index order.
std::vector<std::string> Bibliotheque() {
  std::vector<std::string> r;
  PremierEnregistrement(TableAppreciationsGeneriques, 1);
  while (StatutTable > 0) {
    // The comment is copied before the family table is moved. StatutTable is shared by the tables,
    // so the step to the next comment comes last in the loop: the condition must see its status,
    // not that of the family lookup.
    TypeAppreciationGenerique a = *TableAppreciationsGeneriques;
    AllerAEnregistrement(TableFamillesGeneriques, a.Famille);
    r.push_back(std::to_string(TableFamillesGeneriques->Type) + "/" + TableFamillesGeneriques->Nom.Texte() + "/" +
                a.Texte.Texte());
    EnregistrementSuivant(TableAppreciationsGeneriques, 1);
  }
  // Sorting the lines makes two libraries comparable whatever the order in which their records
  // were added, which the merge test needs.
  std::sort(r.begin(), r.end());
  return r;
}

// Gives each test an empty program folder, a base named "Lycée.kal" with no owner, scripted
// answers in place of dialogs, and a fresh column catalogue. The tables of the comment library are
// not made here: tests that fill it call CreerBibliothequeVide first.
class Annexes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    FixerRepertoireProgramme(Dossier.path());
    NomBase = QStringLiteral("Lycée.kal");
    ProfesseurCourant = 0;
    NomFichierDOS = 0;
    FixerInteraction(&Interaction);
    ConstruireCatalogueColonnes();
  }
  void TearDown() override {
    DetruireCatalogueColonnes();
    // Interaction is a member and dies with the fixture, so the program must let go of its address
    // here. The temporary folder is removed at that same moment, hence the reset of the program
    // folder too.
    FixerInteraction(nullptr);
    FixerRepertoireProgramme(QString());
    ProfesseurCourant = 0;
    NomFichierDOS = 0;
    NomBase.clear();
    DetruireToutesTables();
  }
  QTemporaryDir Dossier;
  InteractionScriptee Interaction;
};

// Each row is a settings file of one layout, with one column record of 108 bytes, the automatic
// save and sometimes the sort names. The header words depend on the version: the separator is at
// byte 12 in most rows but at byte 10 in the row with a three-word version, where the record count
// also moves from byte 8 to byte 6.
TEST_F(Annexes, LesFichiersDAffichageAnciensSontConvertis) {
  std::vector<uint8_t> colonne(108, 7);
  std::vector<uint8_t> sauvegarde = {1, 0, 5, 0};  // on, every 30 minutes
  struct Cas {
    const char* Nom;
    std::vector<uint8_t> Fichier;
    uint16_t Separateur;
    bool Chronologique;
    uint16_t MoyenneParSousMatiere;
    uint16_t Intervalle;
  };
  std::vector<uint8_t> suite = colonne;
  suite.insert(suite.end(), sauvegarde.begin(), sauvegarde.end());
  std::vector<uint8_t> horsBornes = colonne;
  // Interval 57 is outside the accepted range and comes back as 2, while the 5 of the other rows
  // is kept as it is.
  for (uint8_t o : {1, 0, 57, 0}) horsBornes.push_back(o);
  std::vector<uint8_t> avecNoms = suite;
  // Six sort names of 31 bytes each: the length 3, the three letters, then 27 bytes of padding.
  for (int i = 0; i < 6; ++i) {
    avecNoms.push_back(3);
    for (uint8_t c : {'N', 'o', 'm'}) avecNoms.push_back(c);
    avecNoms.insert(avecNoms.end(), 27, 0);
  }
  std::vector<Cas> cas = {
      {"1.0.9.0", Annexe({{0, 1}, {2, 0}, {4, 9}, {6, 0}, {8, 1}, {12, ';'}, {14, 1}, {16, 1}}, suite), ';', false, 1, 5},
      // No chronological-order word: the flag keeps its value.
      {"1.0.4.2 (trois mots)", Annexe({{0, 1}, {2, 0}, {4, 4}, {6, 1}, {10, ';'}, {12, 1}}, suite), ';', true, 0, 5},
      {"1.0.10.0", Annexe({{0, 1}, {2, 0}, {4, 10}, {6, 0}, {8, 1}, {16, 1}}, suite), '\t', true, 0, 5},
      {"intervalle hors bornes", Annexe({{0, 1}, {2, 1}, {4, 0}, {6, 2}, {8, 1}}, horsBornes), '\t', false, 0, 2},
      {"1.1.1.3", Annexe({{0, 1}, {2, 1}, {4, 1}, {6, 3}, {8, 1}, {12, ','}}, avecNoms), ',', false, 0, 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // These globals outlive a row, so they are put back before each load. The chronological flag
    // starts at true so that a false result can only come from the load.
    MoyenneParSousMatiere = 0;
    DevoirsEnOrdreChronologique = true;
    NomsColonnesTri[0] = "";
    Ecrire(CheminConfig(), c.Fichier);
    ChargerConfig();
    // Still being there under its own name shows that the file was accepted, since an unreadable
    // one is renamed.
    EXPECT_TRUE(QFileInfo::exists(CheminConfig()));
    // The record full of 7s matches no known column, and loading it neither adds to the 107 screen
    // columns nor removes one.
    EXPECT_EQ(NombreColonnesCatalogue(GroupeEcran), 107u);
    EXPECT_EQ(SeparateurImport, c.Separateur);
    EXPECT_EQ(DevoirsEnOrdreChronologique, c.Chronologique);
    EXPECT_EQ(MoyenneParSousMatiere, c.MoyenneParSousMatiere);
    EXPECT_TRUE(SauvegardeAutoActive);
    EXPECT_EQ(IntervalleSauvegardeAuto, c.Intervalle);
    EXPECT_EQ(NomsColonnesTri[0].Texte(), std::string(c.Nom) == "1.1.1.3" ? "Nom" : "");
  }
  // TearDown does not reset this global, so the last row's value would otherwise reach later
  // tests.
  MoyenneParSousMatiere = 0;
}

// Changes one property of each sort (hidden, shown, rank, width) on screen and print columns,
// saves both files, and expects the values back after the catalogue has been rebuilt from nothing.
TEST_F(Annexes, LesColonnesSeRelisentDesFichiersAnnexes) {
  ReinitialiserColonnesEcran();
  ReinitialiserColonnesImpression();
  AfficherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveNaissance"), false);
  FixerRangColonne(GenreElevesEcran, QStringLiteral("ColEleveNom"), 6);
  FixerLargeurEcranColonne(GenreMatieresEcran, QStringLiteral("ColMatiereLibelle"), 4, 211);
  AfficherColonneCatalogue(GenreElevesDesGroupes, QStringLiteral("ColGEleveClasse"), true);
  FixerRangColonne(GenreElevesDesGroupes, QStringLiteral("ColGEleveClasse"), 2);
  SauverConfig();
  SauverImpression();
  // The header, the 107 screen records, the automatic save (4 bytes) and the six sort columns.
  EXPECT_EQ(Lire(CheminConfig()).size(), 2 + 64 + 107 * 108 + 4 + 6 * 31);
  // The count is the header word at byte 8, after the two bytes of the marker, low byte first:
  // 0x7A is 122.
  EXPECT_EQ(Lire(CheminImpression()).mid(2 + 8, 2), QByteArray("\x7a\x00", 2));  // 122 records

  // Rebuilding and resetting wipes the edits from memory, so what is found below can only come
  // from the files. They are loaded in the opposite order to the save, as neither may disturb the
  // columns of the other.
  ConstruireCatalogueColonnes();
  ReinitialiserColonnesEcran();
  ReinitialiserColonnesImpression();
  ChargerImpression();
  ChargerConfig();
  // Returns a copy, because the next search replaces the current record behind TableColonnes.
  auto colonne = [](uint8_t Genre, const char* Nom) {
    EXPECT_TRUE(ChercherColonneCatalogue(Genre, QString::fromLatin1(Nom)));
    return *TableColonnes;
  };
  EXPECT_EQ(colonne(GenreElevesEcran, "ColEleveNaissance").Drapeaux & ColonneAffichee, 0);
  EXPECT_EQ(colonne(GenreElevesEcran, "ColEleveNom").Rang, 6);
  // Widths are set by a number that starts at 1 and stored from 0, so width 4 is Largeurs[3].
  EXPECT_EQ(colonne(GenreMatieresEcran, "ColMatiereLibelle").Largeurs[3], 211);
  EXPECT_NE(colonne(GenreElevesDesGroupes, "ColGEleveClasse").Drapeaux & ColonneAffichee, 0);
  EXPECT_EQ(colonne(GenreElevesDesGroupes, "ColGEleveClasse").Rang, 2);
}

// A side file that already holds what a save would write stays the same file; a change of
// the same size is written.
TEST_F(Annexes, UnFichierAnnexeInchangeNEstPasReecrit) {
  // Equal bytes cannot tell a skipped save from an identical rewrite. The inode number can, when a
  // save puts a new file in place of the old one. The name goes through encodeName because it
  // holds an accent.
  const auto inode = [](const QString& Chemin) {
    struct stat etat {};
    EXPECT_EQ(::stat(QFile::encodeName(Chemin).constData(), &etat), 0);
    return etat.st_ino;
  };
  ReinitialiserColonnesEcran();
  SauverConfig();
  const QByteArray premiere = Lire(CheminConfig());
  const auto avant = inode(CheminConfig());
  SauverConfig();
  EXPECT_EQ(Lire(CheminConfig()), premiere);
  EXPECT_EQ(inode(CheminConfig()), avant);

  FixerLargeurEcranColonne(GenreMatieresEcran, QStringLiteral("ColMatiereLibelle"), 4, 211);
  SauverConfig();
  const QByteArray seconde = Lire(CheminConfig());
  // Column records have a fixed size, so a new width changes bytes but not the length. A save that
  // compared only sizes would lose this edit.
  EXPECT_EQ(seconde.size(), premiere.size());
  EXPECT_NE(seconde, premiere);
  ConstruireCatalogueColonnes();
  ReinitialiserColonnesEcran();
  ChargerConfig();
  ASSERT_TRUE(ChercherColonneCatalogue(GenreMatieresEcran, QStringLiteral("ColMatiereLibelle")));
  EXPECT_EQ(TableColonnes->Largeurs[3], 211);
}

TEST_F(Annexes, UneConfigurationAnterieureA1010MontreLeSexe) {
  ReinitialiserColonnesEcran();
  ASSERT_TRUE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveSexe")));
  TypeColonne sexe = *TableColonnes;
  sexe.Drapeaux &= ~ColonneAffichee;
  // Uses the raw bytes of a real catalogue record, so the loader recognises the column and only
  // the display flag differs.
  std::vector<uint8_t> suite(reinterpret_cast<const uint8_t*>(&sexe),
                             reinterpret_cast<const uint8_t*>(&sexe) + sizeof sexe);
  for (uint8_t o : {1, 0, 2, 0}) suite.push_back(o);
  struct Cas {
    uint16_t Version;
    bool Affichee;
  };
  for (Cas c : {Cas{9, true}, Cas{10, false}}) {
    SCOPED_TRACE(c.Version);
    Ecrire(CheminConfig(), Annexe({{0, 1}, {2, 0}, {4, c.Version}, {6, 0}, {8, 1}}, suite));
    ChargerConfig();
    ASSERT_TRUE(ChercherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveSexe")));
    EXPECT_EQ((TableColonnes->Drapeaux & ColonneAffichee) != 0, c.Affichee);
  }
}

TEST_F(Annexes, UnFichierIllisibleEstMisDeCoteEtUnFichierRecentNEstPasTouche) {
  // Cut inside its column records.
  std::vector<uint8_t> tronque = Annexe({{0, 1}, {2, 1}, {4, 1}, {6, 3}, {8, 2}, {12, ';'}}, std::vector<uint8_t>(150, 0));
  Ecrire(CheminConfig(), tronque);
  IntervalleSauvegardeAuto = 7;
  ChargerConfig();
  EXPECT_FALSE(QFileInfo::exists(CheminConfig()));
  EXPECT_EQ(Lire(CheminConfig() + QStringLiteral(".illisible")).size(), static_cast<qsizetype>(tronque.size()));
  EXPECT_EQ(SeparateurImport, '\t');
  EXPECT_EQ(IntervalleSauvegardeAuto, 2);

  std::vector<uint8_t> recent = Annexe({{0, 1}, {2, 1}, {4, 2}, {6, 0}, {12, ';'}}, {1, 2, 3});
  Ecrire(CheminImpression(), recent);
  ChargerImpression();
  SauverImpression();
  EXPECT_EQ(Lire(CheminImpression()), QByteArray(reinterpret_cast<const char*>(recent.data()), static_cast<qsizetype>(recent.size())));
}

// A byte of a print settings record, as the side file holds it.
template <class R>
uint8_t& Octet(R& Record, std::size_t Position) {
  // Gives a reference, so it serves to write and to read. Position is not checked and must be
  // below sizeof(R).
  return reinterpret_cast<uint8_t*>(&Record)[Position];
}

TEST_F(Annexes, LesReglagesDImprimanteSontBornes) {
  InitialiserParametresImpression();
  Octet(ParametresImpressionListes, 100) = 9;
  Octet(ParametresImpressionSimulations, 3167) = 4;
  // A printer setup carries its own length: 50 at bytes 36 and 37 plus 10 at byte 38 make the 60
  // bytes of the vector. The reader relies on these two numbers to find where a setup ends.
  std::vector<uint8_t> reglage(60, 0);
  reglage[0] = 'P';
  reglage[36] = 50;  // own size
  reglage[38] = 10;  // driver extra
  ReglagesImprimantes = {reglage};
  SauverImpression();
  // Puts the defaults back so that the 9 and the 4 below must come from the file.
  InitialiserParametresImpression();
  ChargerImpression();
  EXPECT_EQ(Octet(ParametresImpressionListes, 100), 9);
  EXPECT_EQ(Octet(ParametresImpressionSimulations, 3167), 4);
  ASSERT_EQ(ReglagesImprimantes.size(), 1u);
  EXPECT_EQ(ReglagesImprimantes[0], reglage);

  // A second setup that says it is larger than what follows is left out.
  QByteArray fichier = Lire(CheminImpression());
  // The count of setups is the header word at byte 10. It goes from 1 to 2, low byte only, to
  // announce the one appended below.
  fichier[2 + 10] = 2;
  std::vector<uint8_t> faux(40, 0);
  // Bytes 0xFF 0x7F read as a length of 32767 while only 40 bytes are left. The first setup and
  // the print records must survive.
  faux[36] = 0xFF;
  faux[37] = 0x7F;
  fichier.append(reinterpret_cast<const char*>(faux.data()), 40);
  Ecrire(CheminImpression(), std::vector<uint8_t>(fichier.begin(), fichier.end()));
  ChargerImpression();
  EXPECT_EQ(ReglagesImprimantes.size(), 1u);
  EXPECT_EQ(Octet(ParametresImpressionListes, 100), 9);
}

TEST_F(Annexes, UnFichierDImpressionIllisibleEstMisDeCoteEtLesValeursParDefautReviennent) {
  InitialiserParametresImpression();
  // The margin 33 is saved, then the file is cut in another record. Getting 10 back shows that one
  // damaged record sends the notes settings back to their defaults too, so loaded and default
  // values are not mixed.
  ParametresImpressionNotes.MargeGauche[1] = 33;
  SauverImpression();
  QByteArray fichier = Lire(CheminImpression());
  fichier.chop(500);  // inside the simulations record
  Ecrire(CheminImpression(), std::vector<uint8_t>(fichier.begin(), fichier.end()));
  ChargerImpression();
  EXPECT_FALSE(QFileInfo::exists(CheminImpression()));
  EXPECT_EQ(Lire(CheminImpression() + QStringLiteral(".illisible")), fichier);
  EXPECT_EQ(ParametresImpressionNotes.MargeGauche[1], 10);
}

// First a save and a reload into an emptied library, then a merge into one that holds other
// families. A text may appear once per family, and ranks start at 1.
TEST_F(Annexes, UneBibliothequeSeRelitEtSeFusionne) {
  CreerBibliothequeVide();
  uint32_t travail = AjouterFamille(1, "Travail");
  uint32_t attitude = AjouterFamille(0, "Attitude");
  AjouterAppreciation(travail, "Bon travail.");
  AjouterAppreciation(travail, "Des efforts.");
  AjouterAppreciation(attitude, "Agréable.");
  ViderAppreciationGenerique(*TableAppreciationsGeneriques);
  TableAppreciationsGeneriques->Famille = travail;
  TableAppreciationsGeneriques->Texte = "Bon travail.";
  EXPECT_FALSE(AjouterAppreciationGenerique()) << "un doublon dans la même famille est refusé";
  EXPECT_EQ(NombreFamillesGeneriquesDuType(1), 1u);
  EXPECT_EQ(RangFamilleGenerique(0, attitude), 1u);
  EXPECT_EQ(NombreAppreciationsGeneriquesDeLaFamille(travail), 2u);
  const std::vector<std::string> attendu = Bibliotheque();
  SauverAppreciationsGeneriques(Dossier.path(), true);
  CreerBibliothequeVide();
  ChargerAppreciationsGeneriques(Dossier.path());
  EXPECT_EQ(Bibliotheque(), attendu);

  // A copy's library whose families interleave known and new ones.
  QFile::rename(Dossier.path() + QStringLiteral("/Lycée.app"), Dossier.path() + QStringLiteral("/copie.app"));
  // "Absences" comes first here and "Travail" second, an order the copy does not have. The merge
  // has to translate family numbers, or "Bon travail." could end under "Absences". "Travail" is
  // recognised by kind and name and not doubled, so the three families are Absences, Travail and
  // Attitude.
  CreerBibliothequeVide();
  uint32_t autre = AjouterFamille(0, "Absences");
  AjouterFamille(1, "Travail");
  AjouterAppreciation(autre, "Trop d'absences.");
  std::vector<std::string> fusion = Bibliotheque();
  fusion.insert(fusion.end(), attendu.begin(), attendu.end());
  std::sort(fusion.begin(), fusion.end());
  QByteArray copie = Lire(Dossier.path() + QStringLiteral("/copie.app"));
  TFluxLecture flux(reinterpret_cast<const uint8_t*>(copie.constData()), static_cast<std::size_t>(copie.size()));
  ASSERT_TRUE(LireFichierAppreciationsGeneriques(flux, false));
  EXPECT_EQ(Bibliotheque(), fusion);
  EXPECT_EQ(NombreFamillesGeneriques(), 3u);
}

// The assistant's switch is kept in the library's file; without the file it is on.
TEST_F(Annexes, LAssistantSeRelitDeLaBibliotheque) {
  for (bool actif : {false, true}) {
    SCOPED_TRACE(actif);
    CreerBibliothequeVide();
    AssistantSaisieActif = actif;
    SauverAppreciationsGeneriques(Dossier.path(), true);
    // The opposite value is set before the load, so a load that ignored the switch would fail in
    // one of the two turns.
    AssistantSaisieActif = !actif;
    ChargerAppreciationsGeneriques(Dossier.path());
    EXPECT_EQ(AssistantSaisieActif, actif);
  }
  ASSERT_TRUE(QFile::remove(Dossier.path() + QStringLiteral("/Lycée.app")));
  AssistantSaisieActif = false;
  ChargerAppreciationsGeneriques(Dossier.path());
  EXPECT_TRUE(AssistantSaisieActif);
}

// A copy's library merged on top of the user's brings its comments, not its owner's switch.
TEST_F(Annexes, LaBibliothequeDUneCopieGardeLeReglageDeLAssistant) {
  for (bool actif : {false, true}) {
    SCOPED_TRACE(actif);
    CreerBibliothequeVide();
    AjouterAppreciation(AjouterFamille(1, "Travail"), "Bon travail.");
    AssistantSaisieActif = !actif;  // the copy's owner's
    SauverAppreciationsGeneriques(Dossier.path(), true);
    // The copy's library is kept in memory, since the user's library is then built from empty and
    // the merge reads from a stream, not from the folder.
    const QByteArray copie = Lire(Dossier.path() + QStringLiteral("/Lycée.app"));
    CreerBibliothequeVide();
    AssistantSaisieActif = actif;  // the user's
    TFluxLecture flux(reinterpret_cast<const uint8_t*>(copie.constData()), static_cast<std::size_t>(copie.size()));
    ASSERT_TRUE(LireFichierAppreciationsGeneriques(flux, false));
    EXPECT_EQ(Bibliotheque(), std::vector<std::string>{"1/Travail/Bon travail."});
    EXPECT_EQ(AssistantSaisieActif, actif);
  }
}

// With an owner set, only that owner's comments are written: two of the three. The family was
// created by the school but is written all the same, because the comments refer to it. Hence 66
// bytes of header, one family of 53 and two comments of 264, 647 in all.
TEST_F(Annexes, UneBaseAvecProprietaireNEcritQueSesAppreciations) {
  CreerBibliothequeVide();
  uint32_t f = AjouterFamille(2, "Orientation");
  AjouterAppreciation(f, "Commune.");
  ProfesseurCourant = 3;
  AjouterAppreciation(f, "Propre 1.");
  AjouterAppreciation(f, "Propre 2.");
  std::vector<uint8_t> o;
  TFluxEcriture flux(o);
  EcrireFichierAppreciationsGeneriques(flux, false);
  flux.Vider();
  EXPECT_EQ(o[2 + 10], 2);
  EXPECT_EQ(o.size(), 66u + 53u + 2u * 264u);
}

TEST_F(Annexes, UneBibliothequeAncienneRecoitLeDrapeauDeLaBase) {
  // Older records are shorter: 52 bytes for a family against 53 now, 260 for a comment against
  // 264. The family holds its kind, a length and the letters; the comment holds the family number
  // in four bytes, then a length and the text.
  std::vector<uint8_t> suite(52, 0);
  suite[0] = 4;
  suite[1] = 3;
  suite[2] = 'A';
  suite[3] = 'b';
  suite[4] = 's';
  std::vector<uint8_t> app(260, 0);
  app[0] = 1;
  app[4] = 2;
  app[5] = 'O';
  app[6] = 'k';
  suite.insert(suite.end(), app.begin(), app.end());
  Ecrire(Dossier.path() + QStringLiteral("/Lycée.app"), Annexe({{0, 1}, {2, 1}, {4, 0}, {6, 0}, {8, 1}, {10, 1}, {12, 0}}, suite));
  ProfesseurCourant = 0;
  ChargerAppreciationsGeneriques(Dossier.path());
  ASSERT_EQ(NombreFamillesGeneriques(), 1u);
  PremierEnregistrement(TableFamillesGeneriques, 1);
  EXPECT_EQ(TableFamillesGeneriques->Type, 4);
  EXPECT_EQ(TableFamillesGeneriques->Nom.Texte(), "Abs");
  EXPECT_EQ(TableFamillesGeneriques->FamilleProfesseur, 0);
  EXPECT_EQ(Bibliotheque(), std::vector<std::string>{"4/Abs/Ok"});
  // The header word at byte 12 is 0, and the assistant ends off, whereas a missing file turns it
  // on.
  EXPECT_FALSE(AssistantSaisieActif);
}

// The short form drops the blanks, then keeps eight letters: "LycéeduParcEst" gives "LycéeduP".
// The name taken from a copy's header loses its folders and its extension, so the library is
// looked for by base name alone.
TEST_F(Annexes, NomCourtDeLaBibliotheque) {
  NomBase = QStringLiteral("Lycée du Parc Est.kal");
  NomFichierDOS = 1;
  EXPECT_EQ(NomBibliothequeUtilisateur(), QStringLiteral("LycéeduP"));
  NomFichierDOS = 0;
  EXPECT_EQ(NomBibliothequeUtilisateur(), QStringLiteral("Lycée du Parc Est"));
  NomBaseOrigine = "../../Autre.kal";
  EXPECT_EQ(NomBibliothequeCopie(), QStringLiteral("Autre"));
}

// The header keeps the school base's name in Windows-1252, where "Ł" and "ź" become "?": the
// library that came with a copy is looked for under the letters of the open file's name, or
// with "_" for each letter lost, never under a "?".
TEST_F(Annexes, LaBibliothequeDUneCopieGardeLesLettresDuNomDeSaBase) {
  // The open file's name and the origin name are not part of the fixture's reset, so the test
  // saves and restores them itself.
  const QString ouvertAvant = FichierKAL.NomFichier();
  const ChaineCourte<40> origineAvant = NomBaseOrigine;
  struct Cas {
    const char* Ouvert;
    const char* Origine;
    const char* Bibliotheque;
  } cas[] = {
      {"Łódź école.kal", "Łódź école.kal", "Łódź école"},
      {"MARTIN - Łódź école - 03.tut", "Łódź école.kal", "Łódź école"},
      {"Lodz.kal", "Łódź école.kal", "_ód_ école"},
      {"MARTIN - Lycée - 01.tut", "Lycée.kal", "Lycée"},
  };
  // In the first two rows the header's "?ód? école" fits the open file's name, whole or between
  // the separators of a copy's name, and the lost letters are taken from there. "Lodz" does not
  // fit, so each "?" becomes "_". "Lycée" loses nothing in Windows-1252 and is used as it is.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Ouvert);
    FichierKAL.FixerNomFichier(QString::fromUtf8(c.Ouvert));
    NomBaseOrigine.Affecter(QString::fromUtf8(c.Origine));
    EXPECT_EQ(NomBibliothequeCopie(), QString::fromUtf8(c.Bibliotheque));
  }
  FichierKAL.FixerNomFichier(ouvertAvant);
  NomBaseOrigine = origineAvant;
}

}  // namespace

// An empty base name would make files called just ".cfg" and ".imp", which a plain listing hides,
// hence the Hidden filter. The second half saves again with a name to show that only the missing
// name had stopped the writing.
TEST_F(Annexes, UneBaseSansNomNEcritPasDeFichiersAnnexes) {
  InitialiserConfig();
  NomBase.clear();
  SauverConfig();
  SauverImpression();
  EXPECT_TRUE(QDir(Dossier.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  NomBase = QStringLiteral("Lycée.kal");
  SauverConfig();
  SauverImpression();
  EXPECT_TRUE(QFileInfo::exists(Dossier.filePath(QStringLiteral("Lycée.cfg"))));
  EXPECT_TRUE(QFileInfo::exists(Dossier.filePath(QStringLiteral("Lycée.imp"))));
}
