/*
 * Imports VEK timetable files into a school base and compares the resulting tables, counters and
 * messages with what was written. Lycee describes a small school in an EcrivainVek, whose Octets
 * become a file through Ecrire; ConstruireBaseDepuisVek then loads it into global tables. Those
 * globals outlive a test, so the fixture frees the base before and after each one, and loops that
 * need a fresh start free it between cases. Messages are collected by the scripted interaction,
 * where the tests read them. Tests that alter one field of Lycee depend on the order of its lists.
 */
#include "KalTransfertVek.h"

#include "Compactage.h"

#include "EcrivainVek.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMotifDAbsence.h"
#include "KalNiveau.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeClasse.h"
#include "KalService.h"
#include "KalShell.h"
#include "TableInd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <string>
#include <vector>

namespace {

// The same values serve as the kind of a resource, as the role in a course link and as both kinds
// in a resource link.
enum : uint8_t { Prof = 0, Grp = 1, Cls = 2, Part = 3 };

// Two teachers, a group linked to 4A through a resource link, 4A and 4B (main teacher Durand,
// level "4E"), a part of 4B in a grouping; courses: (1) Durand + group + 4A + the part of 4B,
// (2) Martin + 4A, (3) Durand + Martin + 4B, (4) Martin and no class, (5) excluded, (6) type 1.
EcrivainVek Lycee(uint16_t Majeure, uint16_t Mineure, uint16_t Revision) {
  EcrivainVek v;
  v.Majeure = Majeure, v.Mineure = Mineure, v.Revision = Revision;
  // Links name resources by their place here, counted from 1: DURAND is 1, LATIN 3, 4A 4 and the
  // room 7. For a teacher the number after the kind is the title; for a class it is the level,
  // counted from 0, followed by the main teacher's resource number. The last number of 4B-1 is its
  // grouping, counted from 1.
  v.Ressources = {{"DURAND", Prof, 2},          {"MARTIN", Prof, 3},       {"LATIN", Grp},
                  {"4A", Cls, 0, 1},            {"4B", Cls, 0, 1},         {"4B-1", Part, 0, 0, 1},
                  {"SALLE 12", 4}};
  // The 5 is the resource number of 4B, so a part in this grouping belongs to 4B.
  v.Regroupements = {{"DEMI", 5}};
  v.Matieres = {{"FR", "Francais", 0xFF}, {"MATH", "Mathematiques", 0xFF00}};
  // The first number is the subject, counted from 1: course 1 is in FR and course 2 in MATH.
  v.CoursListe = {{1}, {2}, {1}, {2}, {1, 0, 1}, {1, 1, 0}};
  // Each link gives the resource, the course and the role, so {3, 1, Grp} puts LATIN in course 1.
  // Other tests index into this list, where entry 4 is Martin in course 2; keep the order when
  // adding links.
  v.LiensCours = {{1, 1, Prof}, {3, 1, Grp}, {4, 1, Cls}, {6, 1, Part},
                  {2, 2, Prof}, {4, 2, Cls},
                  {1, 3, Prof}, {2, 3, Prof}, {5, 3, Cls},
                  {2, 4, Prof},
                  {1, 5, Prof}, {4, 5, Cls},
                  {1, 6, Prof}, {4, 6, Cls}};
  v.LiensRessources = {{Grp, 3, Cls, 4}, {Grp, 3, Part, 6}};
  v.Niveaux = {"4E", "3E"};
  v.Motifs = {"Maladie", "Transport"};
  v.JoursFeries = {{46300, 46301}};
  return v;
}

// The four fields of a service that the tests compare, as table record numbers. A zero means that
// the service has no such class, group or teacher.
struct Service {
  uint32_t Classe, Groupe, Professeur, Matiere;
};

class KalTransfertVekTest : public ::testing::Test {
 protected:
  QTemporaryDir Dossier;
  InteractionScriptee Interaction;

  void SetUp() override {
    // Must come before any call that may report something, since the messages are read from this
    // object.
    FixerInteraction(&Interaction);
    FixerRepertoireProgramme(Dossier.path());
    EntreeEnseignant = false;
    LibererBase();
    // A base an earlier test filled without loading it stays marked: closing it would ask to save.
    FichierKAL.FixerModifie(false);
    FichierSauvegarde.FixerModifie(false);
  }
  void TearDown() override {
    // The base is freed while the interaction is still installed. The pointer is then reset
    // because Interaction dies with the fixture.
    LibererBase();
    FixerInteraction(nullptr);
    FixerRepertoireProgramme(QString());
  }
  // Returns the full path. The file is closed when f goes out of scope, so the bytes are on disk
  // before the caller opens it. Writing the same name again replaces the earlier content.
  QString Ecrire(const QByteArray& Octets, const QString& Nom = "emploi.vek") {
    QFile f(Dossier.filePath(Nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Octets);
    return f.fileName();
  }
  // Copies the stored records out of a table. Numbers start at 1 and may have gaps, for which
  // EnregistrementStocke gives null; those are skipped, so a position in the result is not a
  // record number.
  template <class T>
  std::vector<T> Enregistrements(T* Table) {
    std::vector<T> l;
    for (uint32_t k = 1; k <= NumeroMaximalTable(Table); ++k)
      if (const void* r = EnregistrementStocke(Table, k)) l.push_back(*static_cast<const T*>(r));
    return l;
  }
  uint32_t Numero(const std::string& Nom, TypeClasse*) {
    for (uint32_t k = 1; k <= NumeroMaximalTable(TableClasses); ++k)
      if (auto* c = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, k)); c && c->Nom == Nom) return k;
    return 0;
  }
  // Finds a record number by exact name, or 0 when there is none, as numbering starts at 1. The
  // tests look numbers up this way because a record number need not match the resource number in
  // the file.
  template <class T>
  uint32_t NumeroNom(T* Table, const std::string& Nom) {
    for (uint32_t k = 1; k <= NumeroMaximalTable(Table); ++k)
      if (auto* c = static_cast<const T*>(EnregistrementStocke(Table, k)); c && c->Nom == Nom) return k;
    return 0;
  }
  std::vector<Service> Services() {
    std::vector<Service> l;
    for (const TypeService& s : Enregistrements(TableServices))
      l.push_back({s.Classe, s.Groupe, s.Professeur, s.Matiere});
    return l;
  }
};

TEST_F(KalTransfertVekTest, VersionsLuesEtRefusees) {
  struct Cas {
    uint16_t Ma, Mi, Re;
    bool Lue;
  };
  // The cases sit on both sides of each end of the accepted range. 6.0.20 has a higher revision
  // than 6.1.0 but a lower minor number, so the parts must be compared in order.
  for (Cas c : {Cas{6, 0, 9, false}, Cas{6, 0, 20, false}, Cas{6, 1, 0, true}, Cas{6, 1, 1, true}, Cas{6, 1, 2, true},
                Cas{7, 0, 0, true}, Cas{7, 0, 1, false}, Cas{8, 0, 0, false}}) {
    Interaction.Messages.clear();
    LibererBase();
    const QString chemin = Ecrire(Lycee(c.Ma, c.Mi, c.Re).Octets());
    EXPECT_EQ(ConstruireBaseDepuisVek(chemin), c.Lue) << c.Ma << '.' << c.Mi << '.' << c.Re;
    EXPECT_EQ(FichierKAL.Charge(), c.Lue);
    if (!c.Lue) {
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0],
                QString::fromUtf8("Chargement Impossible\nemploi.vek : Lecture impossible : Eskolan lit uniquement des bases VEK "
                                  "de la version 6.1.0 à la version 7.0.0"));
    }
  }
}

TEST_F(KalTransfertVekTest, PasUnFichierVekEtBaseAbsente) {
  EcrivainVek v = Lycee(7, 0, 0);
  QByteArray o = v.Octets();
  // Spoiling the first byte is enough for the file to stop being recognised, even though the rest
  // is intact.
  o[0] = 0;
  EXPECT_FALSE(ConstruireBaseDepuisVek(Ecrire(o)));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Chargement Impossible\nemploi.vek : Lecture impossible : Ce n'est pas un fichier VEK"));
  EXPECT_FALSE(ConstruireBaseDepuisVek(Dossier.filePath("absente.vek")));
  // The message of the first refusal is still in the list, hence back() here.
  EXPECT_EQ(Interaction.Messages.back(), QString::fromUtf8("La base n'existe pas."));
  EXPECT_EQ(Interaction.Genres.back(), GenreAlerte);
}

// An open base is kept when the file is not a timetable base at all.
TEST_F(KalTransfertVekTest, UnFichierEtrangerLaisseLaBaseOuverte) {
  ASSERT_TRUE(NouvelleBase());
  // NouvelleBase supplies the tables; the loaded flag and the name are set by hand so that any
  // change made by the refused import would show.
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerNomFichier("ouverte.kal");
  EXPECT_FALSE(ConstruireBaseDepuisVek(Ecrire("PK\x03\x04 pas un emploi du temps")));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), "ouverte.kal");
  EXPECT_NE(TableClasses, nullptr);
}

// A file of 3 GB, or one byte over the limit (sparse: no disk used), is refused from its header or
// its size, before it is read and while the open base stays open.
TEST_F(KalTransfertVekTest, UnFichierEnormeEstRefuseSansEtreLu) {
  ASSERT_TRUE(NouvelleBase());
  FichierKAL.FixerCharge(true);
  FichierKAL.FixerNomFichier("ouverte.kal");
  struct Cas {
    const char* Nom;
    QByteArray Debut;
    int64_t Taille;
    const char* Message;
  } cas[] = {
      {"zéros", QByteArray(), int64_t{3} << 30, "Chargement Impossible\nenorme.vek : Lecture impossible : Ce n'est pas un fichier VEK"},
      {"en-tête de base VEK", Lycee(7, 0, 0).Octets(), int64_t{3} << 30,
       "Chargement Impossible\nenorme.vek : Lecture impossible : le fichier fait 3072 Mo, bien plus qu'une base VEK (256 Mo au "
       "plus)."},
      // One byte over the limit never reads as the limit itself.
      {"un octet de trop", Lycee(7, 0, 0).Octets(), (int64_t{256} << 20) + 1,
       "Chargement Impossible\nenorme.vek : Lecture impossible : le fichier fait 256,1 Mo, bien plus qu'une base VEK (256 Mo au "
       "plus)."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QFile f(Dossier.filePath(QStringLiteral("enorme.vek")));
    // All cases reuse one file name; truncating removes the header and the length left by the
    // previous case.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Debut);
    // Extends the file far past the few bytes written, without writing the rest.
    ASSERT_TRUE(f.resize(c.Taille));
    f.close();
    Interaction.Messages.clear();
    EXPECT_FALSE(ConstruireBaseDepuisVek(f.fileName()));
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8(c.Message));
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), "ouverte.kal");
    EXPECT_NE(TableClasses, nullptr);
  }
}

// Repeats the full import check for several versions; the parameter holds the major, minor and
// revision numbers.
class KalTransfertVekLayouts : public KalTransfertVekTest, public ::testing::WithParamInterface<std::array<uint16_t, 3>> {};

TEST_P(KalTransfertVekLayouts, LaBaseConstruite) {
  const auto [ma, mi, re] = GetParam();
  EcrivainVek v = Lycee(ma, mi, re);
  ASSERT_TRUE(ConstruireBaseDepuisVek(Ecrire(v.Octets(), "Lycee Parc.vek")));
  // The base takes the name of the VEK file with its own extension and stays in the same folder.
  // It counts as modified because nothing has been saved under that name yet.
  EXPECT_EQ(FichierKAL.NomFichier(), "Lycee Parc.kal");
  EXPECT_EQ(FichierKAL.Repertoire(), Dossier.path());
  EXPECT_TRUE(FichierKAL.Modifie());
  // Lycee sets neither the school name nor the start of the year, so both values come from what
  // EcrivainVek writes by default.
  EXPECT_EQ(NomEtablissement.Texte(), "Lycee du Parc");
  EXPECT_EQ(DebutAnneeScolaire, 46266);
  // Monday to Friday open; timetable day 3 (Wednesday) has no afternoon.
  const uint8_t demi[14] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(DemiJourneesOuvrees[i], demi[i]) << i;

  const uint32_t durand = NumeroNom(TableProfesseurs, "DURAND"), martin = NumeroNom(TableProfesseurs, "MARTIN");
  ASSERT_NE(durand, 0u);
  ASSERT_NE(martin, 0u);
  const TypeProfesseur pd = *static_cast<const TypeProfesseur*>(EnregistrementStocke(TableProfesseurs, durand));
  EXPECT_EQ(uint32_t{pd.Civilite}, 2u);
  const uint32_t latin = NumeroNom(TableGroupes, "LATIN");
  const uint32_t c4a = NumeroNom(TableClasses, "4A"), c4b = NumeroNom(TableClasses, "4B");
  ASSERT_NE(latin, 0u);
  ASSERT_NE(c4a, 0u);
  ASSERT_NE(c4b, 0u);
  // A class part does not become a class. It shows only through the class of its grouping, in the
  // relations and services below.
  EXPECT_EQ(NumeroNom(TableClasses, "4B-1"), 0u);
  const TypeClasse classeA = *static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, c4a));
  const TypeClasse* a = &classeA;
  // The file gives resource 1 as main teacher; the import has to turn that into Durand's record
  // number in TableProfesseurs.
  EXPECT_EQ(uint32_t{a->ProfesseurPrincipal}, durand);
  const uint32_t niveau4 = NumeroNom(TableNiveaux, "4E");
  ASSERT_NE(niveau4, 0u);
  EXPECT_EQ(uint32_t{a->Niveau}, niveau4);
  // No class uses this level, yet it is imported.
  EXPECT_NE(NumeroNom(TableNiveaux, "3E"), 0u);

  std::vector<std::string> motifs;
  for (const TypeMotifDAbsence& m : Enregistrements(TableMotifsDAbsence)) motifs.push_back(m.Libelle.Texte());
  // Only presence is tested, here and for the holiday, so other entries in these tables do not
  // matter.
  EXPECT_NE(std::find(motifs.begin(), motifs.end(), "Transport"), motifs.end());
  bool ferie = false;
  for (const TypeJourFerie& j : Enregistrements(TableJoursFeries)) ferie = ferie || (j.Debut == 46300 && j.Fin == 46301);
  EXPECT_TRUE(ferie);

  uint32_t fr = 0, math = 0;
  // Subjects are matched on Code, while NumeroNom compares Nom.
  for (uint32_t k = 1; k <= NumeroMaximalTable(TableMatieres); ++k)
    if (auto* m = static_cast<const TypeMatiere*>(EnregistrementStocke(TableMatieres, k))) {
      if (m->Code == "FR") fr = k;
      if (m->Code == "MATH") math = k;
    }
  ASSERT_NE(fr, 0u);
  ASSERT_NE(math, 0u);

  // The group is linked to 4A directly and to 4B through its part's grouping.
  std::vector<uint32_t> classes;
  for (const TypeRelationGroupeClasse& r : Enregistrements(TableRelationsGroupeClasse))
    if (r.Groupe == latin) classes.push_back(r.Classe);
  // Sorting makes the check independent of record order. Comparing whole vectors also catches a
  // class linked twice to the group.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<uint32_t>{std::min(c4a, c4b), std::max(c4a, c4b)}));

  // Course 1: a group service of Durand in French with a part for 4A and one for 4B;
  // course 2: Martin's class service in maths for 4A; the others are not converted.
  int groupe = 0, parties = 0, classe = 0;
  for (const Service& s : Services()) {
    // Services without a teacher are left out of the comparison; any other service that fits none
    // of the three expected forms fails the test.
    if (s.Professeur == 0) continue;
    if (s.Groupe == latin && s.Classe == 0 && s.Professeur == durand && s.Matiere == fr) ++groupe;
    else if (s.Groupe == latin && (s.Classe == c4a || s.Classe == c4b) && s.Matiere == fr) ++parties;
    else if (s.Groupe == 0 && s.Classe == c4a && s.Professeur == martin && s.Matiere == math) ++classe;
    else ADD_FAILURE() << "service " << s.Classe << ' ' << s.Groupe << ' ' << s.Professeur << ' ' << s.Matiere;
  }
  EXPECT_EQ(groupe, 1);
  EXPECT_EQ(parties, 2);
  EXPECT_EQ(classe, 1);
  // Of the six courses, the excluded one and the one of type 1 are not counted, although both have
  // a teacher and a class. Courses 3 and 4 are counted but not converted, which gives the 4 - 2 =
  // 2 of the message.
  EXPECT_EQ(CoursVekComptes, 4u);
  EXPECT_EQ(CoursVekConvertis, 2u);
  ASSERT_FALSE(Interaction.Messages.empty());
  EXPECT_EQ(Interaction.Messages.back(),
            QString::fromUtf8("Seuls les cours contenant un groupe ou une classe, ainsi qu'un professeur sont récupérés "
                              "dans Eskolan.\n2 cours ne sont pas dans ce cas."));
  EXPECT_EQ(Interaction.Genres.back(), GenreInformation);
}

// These are the four versions that VersionsLuesEtRefusees expects to be read. They share one set
// of assertions, so a difference in layout must not show in the base.
INSTANTIATE_TEST_SUITE_P(Versions, KalTransfertVekLayouts,
                         ::testing::Values(std::array<uint16_t, 3>{6, 1, 0}, std::array<uint16_t, 3>{6, 1, 1},
                                           std::array<uint16_t, 3>{6, 1, 2}, std::array<uint16_t, 3>{7, 0, 0}));

TEST_F(KalTransfertVekTest, LesTaillesSelonLaVersion) {
  // 6.1.1: 128-byte counts block, 168-byte courses; 7.0.0: 188 and 172.
  EcrivainVek ancien = Lycee(6, 1, 1), recent = Lycee(7, 0, 0);
  // One course is the only record kept, so its size can be read from the total. Its subject 1 no
  // longer exists once the subjects are emptied, and the file must still load.
  ancien.CoursListe = {{1, 1}};  // no grid
  recent.CoursListe = {{1, 1}};
  ancien.Ressources = recent.Ressources = {};
  ancien.LiensCours = recent.LiensCours = {};
  ancien.LiensRessources = recent.LiensRessources = {};
  ancien.Regroupements = recent.Regroupements = {};
  ancien.Matieres = recent.Matieres = {};
  ancien.Niveaux = recent.Niveaux = {};
  ancien.Motifs = recent.Motifs = {};
  ancien.JoursFeries = recent.JoursFeries = {};
  const int enteteAncien = ancien.Entete().size(), enteteRecent = recent.Entete().size();
  // The header is measured apart and taken off. The 153 bytes are common to both versions, so the
  // newer file is 60 + 4 = 64 bytes longer after its header.
  EXPECT_EQ(ancien.Octets().size() - enteteAncien, 128 + 153 + 168);
  EXPECT_EQ(recent.Octets().size() - enteteRecent, 188 + 153 + 172);
  EXPECT_TRUE(ConstruireBaseDepuisVek(Ecrire(ancien.Octets())));
  LibererBase();
  EXPECT_TRUE(ConstruireBaseDepuisVek(Ecrire(recent.Octets())));
}

// Refusals leave no base; bad references leave their course unconverted.
TEST_F(KalTransfertVekTest, FichiersHostiles) {
  // Each case damages a fresh Lycee through Modifier and says whether the file must still load.
  // Counts and grid sizes that cannot be right refuse the whole file; bad references, an overlong
  // level name and unreadable dates do not.
  struct Cas {
    const char* Nom;
    void (*Modifier)(EcrivainVek&);
    bool Lue;
  };
  const Cas cas[] = {
      {"niveau de longueur 255", [](EcrivainVek& v) { v.LongueurNiveauForcee = 255; }, true},
      {"compte enorme", [](EcrivainVek& v) { v.ComptesForces[0] = 0xFFFFFFFF; }, false},
      {"compte enorme ignore", [](EcrivainVek& v) { v.ComptesForces[46] = 0x7FFFFFFF; }, false},
      {"creneaux x jours", [](EcrivainVek& v) { v.CreneauxParJour = 0xFFFF, v.Jours = 0xFFFF; }, false},
      {"9 jours", [](EcrivainVek& v) { v.Jours = 9, v.CreneauxParJour = 1; }, true},
      {"ressource hors table", [](EcrivainVek& v) { v.LiensCours.push_back({99, 2, Prof}); v.LiensCours.push_back({0xFFFFFFFF, 2, Cls}); }, true},
      {"matiere hors table", [](EcrivainVek& v) { v.CoursListe[1].Matiere = 0xFFFFFFFF; }, true},
      {"genre et role inconnus", [](EcrivainVek& v) { v.Ressources[6].Genre = 200; v.LiensCours.push_back({7, 2, 250}); }, true},
      {"principal qui n'est pas un professeur", [](EcrivainVek& v) { v.Ressources[3].V80 = 3; }, true},
      {"civilite et niveau hors table", [](EcrivainVek& v) { v.Ressources[0].V76 = 0xFFFFFFFF; v.Ressources[3].V76 = 0xFFFFFFFF; }, true},
      {"regroupement hors table", [](EcrivainVek& v) { v.Ressources[5].Regroupement = 0x7FFFFFFF; v.Regroupements[0].Classe = 0xFFFFFFFF; }, true},
      {"date illisible", [](EcrivainVek& v) { v.Debut = std::numeric_limits<double>::quiet_NaN(); v.JoursFeries = {{1e300, -1e300}}; }, true},
  };
  for (const Cas& c : cas) {
    LibererBase();
    Interaction.Messages.clear();
    EcrivainVek v = Lycee(7, 0, 0);
    c.Modifier(v);
    const bool lue = ConstruireBaseDepuisVek(Ecrire(v.Octets()));
    EXPECT_EQ(lue, c.Lue) << c.Nom;
    EXPECT_EQ(FichierKAL.Charge(), c.Lue) << c.Nom;
    if (!c.Lue) {
      EXPECT_EQ(TableClasses, nullptr) << c.Nom;
      ASSERT_FALSE(Interaction.Messages.empty());
      EXPECT_TRUE(Interaction.Messages.back().startsWith("Chargement Impossible")) << c.Nom;
    }
  }
  // A course naming a subject or a resource out of the file is counted, not converted.
  LibererBase();
  EcrivainVek v = Lycee(7, 0, 0);
  // The file has two subjects, so 3 is the first number out of range. Course 2 is lost and only
  // course 1 is converted.
  v.CoursListe[1].Matiere = 3;
  ASSERT_TRUE(ConstruireBaseDepuisVek(Ecrire(v.Octets())));
  EXPECT_EQ(CoursVekComptes, 4u);
  EXPECT_EQ(CoursVekConvertis, 1u);
  LibererBase();
  v = Lycee(7, 0, 0);
  // There are seven resources, so 8 is just past the end and course 2 is left without a teacher.
  v.LiensCours[4].Ressource = 8;  // Martin's link to course 2 names no resource
  ASSERT_TRUE(ConstruireBaseDepuisVek(Ecrire(v.Octets())));
  EXPECT_EQ(CoursVekConvertis, 1u);
}

TEST_F(KalTransfertVekTest, UnFichierCoupeNeLaissePasDeBase) {
  const QByteArray entier = Lycee(7, 0, 0).Octets();
  // Cut inside the header, the counts, and every few records of the sections.
  for (int longueur = 0; longueur < entier.size(); longueur += longueur < 700 ? 37 : 211) {
    LibererBase();
    Interaction.Messages.clear();
    EXPECT_FALSE(ConstruireBaseDepuisVek(Ecrire(entier.left(longueur)))) << longueur;
    EXPECT_FALSE(FichierKAL.Charge()) << longueur;
    EXPECT_EQ(TableClasses, nullptr) << longueur;
    // The import's working table has to go too when reading stops halfway.
    EXPECT_EQ(TableRessourcesVek, nullptr);
    ASSERT_FALSE(Interaction.Messages.empty()) << longueur;
    EXPECT_TRUE(Interaction.Messages.back().startsWith("Chargement Impossible")) << longueur;
  }
}

// Groupings are numbered by their place in the file, a repeated one included.
TEST_F(KalTransfertVekTest, UnRegroupementRepeteGardeSonNumero) {
  EcrivainVek v = Lycee(7, 0, 0);
  v.Regroupements = {{"DEMI", 5}, {"DEMI", 5}, {"TIERS", 4}};
  // TIERS is third in the list and belongs to resource 4, which is 4A. If the repeated DEMI were
  // merged, TIERS would become number 2 and this reference would lead nowhere.
  v.Ressources[5].Regroupement = 3;  // the part now belongs to 4A's grouping
  ASSERT_TRUE(ConstruireBaseDepuisVek(Ecrire(v.Octets())));
  const uint32_t latin = NumeroNom(TableGroupes, "LATIN"), c4a = NumeroNom(TableClasses, "4A");
  int parties4A = 0;
  for (const Service& s : Services())
    if (s.Groupe == latin && s.Classe == c4a) ++parties4A;
  // 4A now reaches course 1 twice, directly and through the part, but must get a single service
  // and a single relation with the group.
  EXPECT_EQ(parties4A, 1);
  std::vector<uint32_t> classes;
  for (const TypeRelationGroupeClasse& r : Enregistrements(TableRelationsGroupeClasse))
    if (r.Groupe == latin) classes.push_back(r.Classe);
  EXPECT_EQ(classes, std::vector<uint32_t>{c4a});
}

TEST_F(KalTransfertVekTest, UneBaseCompactee) {
  // The archive gets a folder of its own so that the test can tell which folder the base takes.
  QDir(Dossier.path()).mkpath("archives");
  // Two members: the second is the timetable base.
  const QString vek = Ecrire(Lycee(7, 0, 0).Octets(), "lycee.vek");
  const QString lisezmoi = Ecrire("notes", "lisezmoi.txt");
  const QString archive = Dossier.filePath("archives/lycee.zip");
  QString erreur;
  ASSERT_TRUE(CompacterFichierZip(archive, lisezmoi, {}, erreur));
  {
    // Add the base as second member.
    int code = 0;
    // Flag 0 opens the archive just made, without creating or emptying it.
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), 0, &code);
    ASSERT_NE(z, nullptr);
    QFile f(vek);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    static QByteArray octets;
    octets = f.readAll();
    // The final 0 of zip_source_buffer leaves the bytes with the caller. libzip reads them when
    // zip_close writes the archive, so they must stay unchanged until then.
    ASSERT_GE(zip_file_add(z, "sous/lycee.vek", zip_source_buffer(z, octets.constData(), octets.size(), 0), 0), 0);
    ASSERT_EQ(zip_close(z), 0);
  }
  ASSERT_TRUE(ConstruireBaseDepuisVekCompactee(archive));
  EXPECT_EQ(FichierKAL.NomFichier(), "lycee.kal");
  // The base belongs to the folder of the archive, not to the one the VEK file was first written
  // in nor to the member's sous folder.
  EXPECT_EQ(FichierKAL.Repertoire(), Dossier.filePath("archives"));
  EXPECT_NE(NumeroNom(TableClasses, "4A"), 0u);
  // A broken archive keeps the open base and says why.
  const QString casse = Ecrire("PK\x03\x04 coupee", "casse.zip");
  // The successful import left messages of its own; clearing them lets the count below cover the
  // broken archive alone.
  Interaction.Messages.clear();
  EXPECT_FALSE(ConstruireBaseDepuisVekCompactee(casse));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), "lycee.kal");
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith("Archive illisible")) << Interaction.Messages[0].toStdString();
}

}  // namespace
