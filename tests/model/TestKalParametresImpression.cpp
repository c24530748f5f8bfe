/*
 * Checks the print settings: their defaults, the byte layout of their records and the reading of
 * side files written by successive versions. The settings live in global records, one per kind of
 * printout, and most of their fields are arrays with one element per variant. LireImpression
 * handles a whole file, while the LireParametresImpression functions read one record from a bare
 * stream and choose its layout from the global VersionImpressionLue, which must therefore be set
 * first. Tests build old records byte by byte, read them, and check both the fields and that the
 * stream is used up.
 */
#include "KalAnnexes.h"
#include "KalColon.h"
#include "KalParametresImpression.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes the record's memory as it stands, padding and characters past a text's length included, so
// two records compare equal only if they match byte for byte.
template <class R>
std::vector<uint8_t> Octets(const R& Record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&Record);
  return std::vector<uint8_t>(p, p + sizeof(R));
}

// The eight saved records in the order of the side file.
std::vector<std::vector<uint8_t>> Sauves() {
  // The index in this list is also the index into the sizes and the letters of the version table
  // below, and into the fill bytes 0x41 + i. ParametresImpressionAppreciations is left out because
  // the side file doesn't hold it.
  return {Octets(ParametresImpressionBulletins), Octets(ParametresImpressionEleves),   Octets(ParametresImpressionListes),
          Octets(ParametresImpressionNotes),     Octets(ParametresImpressionReleves),  Octets(ParametresImpressionResultats),
          Octets(ParametresImpressionServices),  Octets(ParametresImpressionSimulations)};
}

// A printer setup: device name, its own size at +36 and its driver-extra size at +38.
std::vector<uint8_t> Reglage() {
  // 60 + 10 gives the 70 bytes of the whole block. The last byte is set so that a reader which
  // stopped after the first 60 would be noticed.
  std::vector<uint8_t> r(70, 0);
  r[0] = 'P';
  r[36] = 60;
  r[38] = 10;
  r[69] = 0x77;
  return r;
}

class ParametresImpression : public ::testing::Test {
 protected:
  void SetUp() override {
    InitialiserParametresImpression();
    ConstruireCatalogueColonnes();
  }
  void TearDown() override {
    DetruireCatalogueColonnes();
    InitialiserParametresImpression();
    // Tests set this global by hand to choose a layout, so it goes back to the current version for
    // the next one.
    VersionImpressionLue = VersionCourante;
  }
};

// A field's position in its record, for records offsetof does not take (not standard-layout).
template <class Record, class Champ>
std::size_t Position(Champ Record::*Membre) {
  // Only the distance between two addresses inside the same object is used; the values in r play
  // no part.
  static const Record r{};
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(r.*Membre)) - reinterpret_cast<const char*>(&r));
}

// Records of the current layout are read from the file as raw bytes, so moving a field would
// change the file format. The positions follow from the arrays: in the lists record the titles
// start at 148, and two groups of seven 256-byte texts put NomDuFont at 148 + 3584 = 3732.
TEST_F(ParametresImpression, LesChampsSontAuxPositionsDuFichier) {
  struct Cas {
    const char* Champ;
    std::size_t Position;
    std::size_t Attendue;
  } cas[] = {
      {"Listes.MargeGauche", offsetof(TypeParametresImpressionListes, MargeGauche), 8},
      {"Listes.TitreDePage", offsetof(TypeParametresImpressionListes, TitreDePage), 148},
      {"Listes.NomDuFont", offsetof(TypeParametresImpressionListes, NomDuFont), 3732},
      {"Listes.AvecEleves", offsetof(TypeParametresImpressionListes, AvecEleves), 5524},
      {"Services.ImpressionSeparee", offsetof(TypeParametresImpressionServices, ImpressionSeparee), 48},
      {"Services.MargeBas", offsetof(TypeParametresImpressionServices, MargeBas), 104},
      {"Services.NomDuFont", offsetof(TypeParametresImpressionServices, NomDuFont), 2184},
      {"Eleves.Portrait", offsetof(TypeParametresImpressionEleves, Portrait), 13},
      {"Eleves.MargeGauche", offsetof(TypeParametresImpressionEleves, MargeGauche), 16},
      {"Eleves.PiedDePage", offsetof(TypeParametresImpressionEleves, PiedDePage), 292},
      {"Notes.MinimumColonnesDevoir", offsetof(TypeParametresImpressionNotes, MinimumColonnesDevoir), 76},
      {"Notes.TitreDePage", offsetof(TypeParametresImpressionNotes, TitreDePage), 108},
      {"Releves.TailleStandard", offsetof(TypeParametresImpressionReleves, TailleStandard), 72},
      {"Releves.ImprimerAppreciation", offsetof(TypeParametresImpressionReleves, ImprimerAppreciation), 3160},
      {"Releves.ImprimerCoefficients", offsetof(TypeParametresImpressionReleves, ImprimerCoefficients), 3163},
      {"Resultats.NoteDesEleves", offsetof(TypeParametresImpressionResultats, NoteDesEleves), 8},
      {"Resultats.PiedDePage", offsetof(TypeParametresImpressionResultats, PiedDePage), 1120},
      {"Bulletins.HauteurCelluleMin", Position(&TypeParametresImpressionBulletins::HauteurCelluleMin), 88},
      {"Bulletins.TailleCommentaires", Position(&TypeParametresImpressionBulletins::TailleCommentaires), 104},
      {"Bulletins.NomDuFont", Position(&TypeParametresImpressionBulletins::NomDuFont), 2184},
      {"Bulletins.OptionsServices", Position(&TypeParametresImpressionBulletins::OptionsServices), 3208},
      {"Bulletins.ImprimerAnnotations", Position(&TypeParametresImpressionBulletins::ImprimerAnnotations), 3222},
  };
  for (const Cas& c : cas) EXPECT_EQ(c.Position, c.Attendue) << c.Champ;
}

// Lists in portrait, the rest in landscape; margins 10 (0 for report cards and comment
// sheets); size 6; "Arial"; the titles of each record.
TEST_F(ParametresImpression, LesValeursParDefautDesNeufRecords) {
  // Reaches the fields that the records share through pointers, so that one loop can check records
  // of different types. Each pointer must lead to at least Variantes elements, and Titres needs as
  // many entries.
  struct Commun {
    const char* Record;
    int Variantes;
    const uint8_t* Portrait;
    const int32_t* Marges[4];
    const int32_t* Taille;
    const TexteImpression* Titre;
    const TexteImpression* Pied;
    const TexteImpression* Police;
    uint8_t PortraitAttendu;
    int32_t MargeAttendue;
    std::vector<const char*> Titres;
    // Kept last with a default, so that entries which don't name a size, those of the macro among
    // them, expect 6.
    int32_t TailleAttendue = 6;
  };
// The field arrays decay to pointers to their first variant, and the trailing arguments become the
// list of titles, one for each variant.
#define COMMUN(R, V, P, M, ...)                                                                                       \
  Commun {                                                                                                            \
    #R, V, R.Portrait, {R.MargeGauche, R.MargeHaut, R.MargeDroite, R.MargeBas}, R.TailleStandard, R.TitreDePage, \
        R.PiedDePage, R.NomDuFont, P, M, {__VA_ARGS__}                                                            \
  }
  // This record has single fields instead of arrays, so its entry below passes their addresses and
  // counts one variant.
  auto& e = ParametresImpressionEleves;
  const Commun cas[] = {
      COMMUN(ParametresImpressionListes, 7, 1, 10, "Liste des matières", "Liste des professeurs", "Liste des groupes",
             "Liste des classes", "Liste des élèves", "Liste des élèves du groupe", "Liste des élèves de la classe"),
      COMMUN(ParametresImpressionServices, 4, 0, 10, "Liste des services", "Liste des services", "Liste des services",
             "Liste des services"),
      Commun{"ParametresImpressionEleves", 1, &e.Portrait, {&e.MargeGauche, &e.MargeHaut, &e.MargeDroite, &e.MargeBas},
             &e.TailleStandard, &e.TitreDePage, &e.PiedDePage, &e.NomDuFont, 0, 10, {"Liste des Elèves"}},
      COMMUN(ParametresImpressionNotes, 4, 0, 10, "", "", "", ""),
      COMMUN(ParametresImpressionReleves, 4, 0, 10, "", "", "", ""),
      COMMUN(ParametresImpressionResultats, 4, 0, 10, "Résultats", "Résultats", "Résultats", "Résultats"),
      COMMUN(ParametresImpressionSimulations, 4, 0, 10, "Liste des Simulations", "Liste des Simulations",
             "Liste des Simulations", "Liste des Simulations"),
      // Report cards as a parent reads them: A4 portrait, 1 cm margins, size 8.
      Commun{"ParametresImpressionBulletins", 4, ParametresImpressionBulletins.Portrait,
             {ParametresImpressionBulletins.MargeGauche, ParametresImpressionBulletins.MargeHaut,
              ParametresImpressionBulletins.MargeDroite, ParametresImpressionBulletins.MargeBas},
             ParametresImpressionBulletins.TailleStandard, ParametresImpressionBulletins.TitreDePage,
             ParametresImpressionBulletins.PiedDePage, ParametresImpressionBulletins.NomDuFont, 1, 10, {"", "", "", ""}, 8},
      COMMUN(ParametresImpressionAppreciations, 4, 0, 0, "", "", "", ""),
  };
#undef COMMUN
  for (const Commun& c : cas) {
    for (int v = 0; v < c.Variantes; ++v) {
      SCOPED_TRACE(std::string(c.Record) + " variante " + std::to_string(v));
      EXPECT_EQ(c.Portrait[v], c.PortraitAttendu);
      for (const int32_t* m : c.Marges) EXPECT_EQ(m[v], c.MargeAttendue);
      EXPECT_EQ(c.Taille[v], c.TailleAttendue);
      EXPECT_EQ(c.Titre[v].EnQString(), QString::fromUtf8(c.Titres[v]));
      EXPECT_EQ(c.Pied[v].Longueur, 0);
      EXPECT_EQ(c.Police[v].EnQString(), QStringLiteral("Arial"));
    }
  }

  // The records' own fields.
  for (int v = 0; v < 7; ++v) EXPECT_EQ(ParametresImpressionListes.AvecEleves[v], 0);
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    // The outer array runs over the columns and the inner one over the variants.
    for (auto& colonne : ParametresImpressionServices.ColonnesServices) EXPECT_EQ(colonne[v], 1);
    EXPECT_EQ(ParametresImpressionServices.ImpressionSeparee[v], 1);
    EXPECT_EQ(ParametresImpressionNotes.ImprimerServicesSansDevoir[v], 0);
    EXPECT_EQ(ParametresImpressionNotes.SansFondAlterne[v], 0);
    EXPECT_EQ(ParametresImpressionNotes.MinimumColonnesDevoir[v], 20);
    EXPECT_EQ(ParametresImpressionReleves.Drapeau[v], 1);
    EXPECT_EQ(ParametresImpressionResultats.AvecNomProfesseur[v], 0);
    EXPECT_EQ(ParametresImpressionResultats.SansFondAlterne[v], 1);
    EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[v], 1);
    EXPECT_EQ(ParametresImpressionSimulations.SansFondAlterne[v], 0);
    EXPECT_EQ(ParametresImpressionSimulations.NoteDesEleves[v], 1);
    EXPECT_EQ(ParametresImpressionBulletins.Drapeau[v], 1);
    EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMax[v], 20);
    EXPECT_EQ(ParametresImpressionBulletins.HauteurCelluleMin[v], 12);
    EXPECT_EQ(ParametresImpressionBulletins.TailleCommentaires[v], 8);
    EXPECT_EQ(ParametresImpressionAppreciations.Drapeau[v], 1);
    EXPECT_EQ(ParametresImpressionAppreciations.HauteurCelluleMax[v], 15);
    EXPECT_EQ(ParametresImpressionAppreciations.HauteurCelluleMin[v], 10);
    EXPECT_EQ(ParametresImpressionAppreciations.TailleCommentaires[v], 6);
  }
  EXPECT_EQ(ParametresImpressionEleves.DrapeauReserve, 1);
  // These options are single bytes for the whole record, without variants, and so are checked
  // outside the loop.
  const TypeParametresImpressionReleves& r = ParametresImpressionReleves;
  EXPECT_EQ(std::vector<int>({r.ImprimerAppreciation, r.ImprimerAdresseResponsable, r.ImprimerEnTeteEtablissement,
                              r.ImprimerCoefficients}),
            std::vector<int>({1, 0, 1, 0}));
  for (uint8_t o : ParametresImpressionBulletins.OptionsServices) EXPECT_EQ(o, 1);
  EXPECT_EQ(ParametresImpressionBulletins.ImprimerAnnotations, 1);
  // The sum of the eight records in the side file: 3224 + 804 + 5532 + 3180 + 3164 + 3168 + 3208 +
  // 3168. The comment sheets are not counted.
  EXPECT_EQ(TailleParametresImpression(), 25448);
}

// A side file of a version, built byte by byte: header, no column, the eight records at the
// sizes given (each filled with its own byte 0x41, 0x42, ...), then one printer setup.
std::vector<uint8_t> FichierVersion(const VersionBase& Version, const std::vector<std::size_t>& Tailles) {
  std::vector<uint8_t> o;
  TFluxEcriture f(o);
  f.EcrireMot(0xFFFE);
  // The header is the leading word and these 32 words, 66 bytes in all. Words that aren't set stay
  // 0.
  uint16_t bloc[32] = {Version.a, Version.b, Version.c, Version.d};
  // Before 1.0.5.0 the fourth version word is missing and the counts come two bytes earlier.
  const bool troisMots = ComparerVersions(Version, 1, 0, 5, 0) < 0;
  if (troisMots) {
    bloc[3] = 0;  // columns
    bloc[4] = 1;  // setups
  } else {
    bloc[4] = 0;
    bloc[5] = 1;
  }
  for (uint16_t m : bloc) f.EcrireMot(m);
  for (std::size_t i = 0; i < Tailles.size(); ++i) {
    // Each record has its own fill byte, so a record read at the wrong size would pull its
    // neighbour's bytes in or shift all that follows.
    std::vector<uint8_t> record(Tailles[i], static_cast<uint8_t>(0x41 + i));
    f.Ecrire(record.data(), record.size());
  }
  const std::vector<uint8_t> r = Reglage();
  f.Ecrire(r.data(), r.size());
  f.Vider();
  return o;
}

TEST_F(ParametresImpression, ChaqueVersionSeLitALaTailleDeSesRecordsEtGardeSesReglages) {
  struct Cas {
    VersionBase Version;
    std::vector<std::size_t> Tailles;  // report cards, student sheets, lists, grade tables,
                                       // statements, results, services, simulations
    const char* Brut;                  // R: read raw, -: keeps its defaults, C: converted (below)
  } cas[] = {
      {{1, 0, 2, 0}, {3208, 804, 5148, 3208, 3208, 3208, 3208, 3160}, "CRCCCCRC"},
      {{1, 0, 3, 0}, {3208, 804, 7212, 3208, 3208, 3208, 3208, 3160}, "CRCCCCRC"},
      {{1, 0, 5, 0}, {3208, 804, 7212, 3208, 3212, 3208, 3208, 3160}, "CRCCCCRC"},
      {{1, 0, 6, 0}, {3208, 804, 7212, 3208, 3212, 3164, 3208, 3164}, "CRCCCCRC"},
      {{1, 0, 8, 1}, {3208, 804, 5532, 3208, 3212, 3164, 3208, 3164}, "CRRCCCRC"},
      {{1, 0, 9, 0}, {3224, 804, 5532, 3208, 3212, 3164, 3208, 3164}, "CRRCCCRC"},
      {{1, 0, 10, 0}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3164}, "RRRRRRRC"},
      {{1, 1, 0, 3}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3164}, "RRRRRRRC"},
      {{1, 1, 0, 4}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3168}, "RRRRRRRR"},
      {{1, 1, 1, 3}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3168}, "RRRRRRRR"},
  };
  InitialiserParametresImpression();
  // Taken once, before the first file, as the reference that converted records are compared with.
  const std::vector<std::vector<uint8_t>> defauts = Sauves();
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version.a) + "." + std::to_string(c.Version.b) + "." + std::to_string(c.Version.c) +
                 "." + std::to_string(c.Version.d));
    const std::vector<uint8_t> fichier = FichierVersion(c.Version, c.Tailles);
    TFluxLecture flux(fichier);
    ASSERT_TRUE(LireImpression(flux));
    // Nothing left over means that each record took exactly the size its version gives it, and
    // that the printer setup was found right after them.
    EXPECT_EQ(flux.Restant(), 0u);
    // Still one setup after each of the ten files, so a read replaces the list instead of adding
    // to it.
    ASSERT_EQ(ReglagesImprimantes.size(), 1u);
    EXPECT_EQ(ReglagesImprimantes[0], Reglage());
    const std::vector<std::vector<uint8_t>> lus = Sauves();
    for (std::size_t i = 0; i < lus.size(); ++i) {
      if (c.Brut[i] == 'R')
        EXPECT_EQ(lus[i], std::vector<uint8_t>(lus[i].size(), static_cast<uint8_t>(0x41 + i))) << "record " << i;
      else if (c.Brut[i] == 'C')
        EXPECT_NE(lus[i], defauts[i]) << "record " << i;
      else
        EXPECT_EQ(lus[i], defauts[i]) << "record " << i;
    }
  }
}

// The lists record of a 1.0.2 file: five variants, each field an array of five.
TEST_F(ParametresImpression, ListesDUn102CinqVariantesLesElevesAuxDefauts) {
  std::vector<uint8_t> bloc(5148, 0);
  auto entier = [&bloc](std::size_t Position, int32_t v) { std::memcpy(bloc.data() + Position, &v, 4); };
  // Texts are stored as a length byte followed by the characters, with no terminator.
  auto texte = [&bloc](std::size_t Position, const std::string& t) {
    bloc[Position] = static_cast<uint8_t>(t.size());
    std::memcpy(bloc.data() + Position + 1, t.data(), t.size());
  };
  // Five flags, then from 8 five groups of five integers, 20 bytes each (margins and size), then
  // from 108 three groups of five 256-byte texts, 1280 bytes each. The last group ends at 2668 +
  // 1280 = 3948.
  for (std::size_t v = 0; v < 5; ++v) {
    bloc[v] = v % 2;
    entier(8 + 4 * v, 11 + static_cast<int32_t>(v));
    entier(28 + 4 * v, 21 + static_cast<int32_t>(v));
    entier(48 + 4 * v, 31 + static_cast<int32_t>(v));
    entier(68 + 4 * v, 41 + static_cast<int32_t>(v));
    entier(88 + 4 * v, 5 + static_cast<int32_t>(v));
    texte(108 + 256 * v, "Titre " + std::to_string(v));
    texte(1388 + 256 * v, "Pied " + std::to_string(v));
    texte(2668 + 256 * v, "Police " + std::to_string(v));
  }
  // The rest of the old record holds nothing that is kept. The filler would show up in AvecEleves
  // if the reader took its flags from there.
  std::fill(bloc.begin() + 3948, bloc.end(), uint8_t{0xEE});
  ParametresImpressionListes.AvecEleves[2] = 1;
  InitialiserParametresImpressionListes();
  const TypeParametresImpressionListes defauts = ParametresImpressionListes;
  // Set again after the defaults were copied, so the 0 expected at the end shows that the reader
  // itself resets the flag.
  ParametresImpressionListes.AvecEleves[2] = 1;
  // The stream holds the bare record with no header, so the version has to be supplied here.
  VersionImpressionLue = {1, 0, 2, 0};
  TFluxLecture flux(bloc);
  LireParametresImpressionListes(flux);
  EXPECT_EQ(flux.Restant(), 0u);
  const TypeParametresImpressionListes& r = ParametresImpressionListes;
  for (std::size_t v = 0; v < 5; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(r.Portrait[v], v % 2);
    EXPECT_EQ(r.MargeGauche[v], 11 + static_cast<int32_t>(v));
    EXPECT_EQ(r.MargeHaut[v], 21 + static_cast<int32_t>(v));
    EXPECT_EQ(r.MargeDroite[v], 31 + static_cast<int32_t>(v));
    EXPECT_EQ(r.MargeBas[v], 41 + static_cast<int32_t>(v));
    EXPECT_EQ(r.TailleStandard[v], 5 + static_cast<int32_t>(v));
    EXPECT_EQ(r.TitreDePage[v].EnQString(), QString::fromStdString("Titre " + std::to_string(v)));
    EXPECT_EQ(r.PiedDePage[v].EnQString(), QString::fromStdString("Pied " + std::to_string(v)));
    EXPECT_EQ(r.NomDuFont[v].EnQString(), QString::fromStdString("Police " + std::to_string(v)));
    EXPECT_EQ(r.AvecEleves[v], 0);
  }
  // The file has no data for variants 5 and 6, which therefore keep their default titles and
  // margins.
  for (std::size_t v = 5; v < 7; ++v) {
    EXPECT_EQ(r.Portrait[v], defauts.Portrait[v]);
    EXPECT_EQ(r.MargeGauche[v], 10);
    EXPECT_EQ(r.TitreDePage[v].EnQString(), defauts.TitreDePage[v].EnQString());
    EXPECT_EQ(r.AvecEleves[v], 0);
  }
}

// A 1.0.7 file: today's fields as they are, the "with students" flags at 7204.
TEST_F(ParametresImpression, ListesDUn107AvecLesElevesEn7204) {
  InitialiserParametresImpressionListes();
  TypeParametresImpressionListes attendu = ParametresImpressionListes;
  attendu.MargeGauche[6] = 17;
  attendu.TitreDePage[5].Affecter(std::string_view("Groupe"));
  // Lies beyond the six characters of "Groupe": the text area is carried over whole, not just up
  // to its length.
  attendu.TitreDePage[5].Caracteres[100] = 'z';
  attendu.Portrait[3] = 0;
  std::vector<uint8_t> bloc(7212, 0xAB);
  // AvecEleves starts at 5524 in today's record, and the old layout is the same up to that point.
  // Between there and 7204 the block keeps its 0xAB filler, which must not appear in the result.
  std::memcpy(bloc.data(), &attendu, 5524);
  const uint8_t avec[7] = {0, 0, 1, 0, 0, 0, 1};
  std::memcpy(bloc.data() + 7204, avec, 7);
  // The record's padding keeps its value; the unused bytes are not read into it.
  std::memcpy(attendu.AvecEleves, avec, 7);
  ParametresImpressionListes.Remplissage1 = attendu.Remplissage1 = 0;
  ParametresImpressionListes.Remplissage2 = attendu.Remplissage2 = 0;
  VersionImpressionLue = {1, 0, 7, 0};
  TFluxLecture flux(bloc);
  LireParametresImpressionListes(flux);
  EXPECT_EQ(flux.Restant(), 0u);
  EXPECT_EQ(Octets(ParametresImpressionListes), Octets(attendu));
}

TEST_F(ParametresImpression, UnFichierRelitSesRecordsALOctetPres) {
  // Bytes past a text's length, and settings off their defaults.
  ParametresImpressionListes.TitreDePage[3].Affecter(std::string_view("Classes"));
  ParametresImpressionListes.TitreDePage[3].Caracteres[200] = 'x';
  ParametresImpressionBulletins.PiedDePage[0].Caracteres[254] = 'y';
  ParametresImpressionReleves.ImprimerCoefficients = 1;
  ParametresImpressionSimulations.MargeBas[2] = 25;
  ParametresImpressionEleves.Reserve[5] = 9;
  ReglagesImprimantes = {Reglage()};
  // Taken after all the changes above, as the state that the file has to bring back.
  const std::vector<std::vector<uint8_t>> avant = Sauves();

  std::vector<uint8_t> fichier;
  {
    TFluxEcriture f(fichier);
    EcrireImpression(f);
    f.Vider();
  }
  // Wipes the changed settings, so that finding them again can only be the work of the file.
  InitialiserParametresImpression();
  TFluxLecture flux(fichier);
  ASSERT_TRUE(LireImpression(flux));
  EXPECT_EQ(Sauves(), avant);
  EXPECT_EQ(ReglagesImprimantes.size(), 1u);

  std::vector<uint8_t> relu;
  {
    TFluxEcriture f(relu);
    EcrireImpression(f);
    f.Vider();
  }
  // Comparing whole files also covers what Sauves doesn't show, such as the header and the printer
  // setup.
  EXPECT_EQ(relu, fichier);
}

TEST_F(ParametresImpression, UnFichierPlusRecentLaisseLesValeursParDefautEtLesFeuillesNeSontJamaisLues) {
  InitialiserParametresImpression();
  const std::vector<std::vector<uint8_t>> defauts = Sauves();
  const std::vector<uint8_t> appreciations = Octets(ParametresImpressionAppreciations);
  const std::vector<uint8_t> fichier =
      FichierVersion({1, 1, 1, 4}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3168});
  // Changed after its defaults were copied, so the last check proves that LireImpression resets
  // this record too, even when it refuses the file.
  ParametresImpressionAppreciations.MargeHaut[0] = 7;
  TFluxLecture flux(fichier);
  EXPECT_FALSE(LireImpression(flux));
  EXPECT_EQ(Sauves(), defauts);
  EXPECT_EQ(Octets(ParametresImpressionAppreciations), appreciations) << "les feuilles d'appréciations reviennent aux défauts";
}

TEST_F(ParametresImpression, UnFichierTronqueDansSesRecordsEstUneErreurDeLecture) {
  std::vector<uint8_t> fichier = FichierVersion({1, 1, 1, 3}, {3224, 804, 5532, 3180, 3164, 3168, 3208, 3168});
  // Keeps the 66-byte header, the report cards and the student sheets whole, and the first 100
  // bytes of the lists record.
  fichier.resize(2 + 64 + 3224 + 804 + 100);
  TFluxLecture flux(fichier);
  // A truncated file raises an exception, unlike a file that is too recent, for which the function
  // returns false.
  EXPECT_THROW(LireImpression(flux), EReadVekError);
}

// The grade tables' record before 1.0.10.0: the flag became the no-shading flag, the fields
// behind it moved, the two new settings take their defaults.
TEST_F(ParametresImpression, NotesDUnFichierAncienConverties) {
  std::vector<uint8_t> bloc(3208, 0);
  auto entier = [&bloc](std::size_t Position, int32_t v) { std::memcpy(bloc.data() + Position, &v, 4); };
  for (std::size_t v = 0; v < 4; ++v) {
    bloc[v] = 9;  // bytes no longer read
    bloc[48 + v] = static_cast<uint8_t>(v % 2);
    bloc[52 + v] = 1;
    // Four margin arrays of 16 bytes each start at 56, so the size follows at 56 + 64 = 120. The
    // values 1 + m + v differ between neighbouring margins and variants, so a swapped array would
    // be noticed.
    for (std::size_t m = 0; m < 4; ++m) entier(56 + 16 * m + 4 * v, static_cast<int32_t>(1 + m + v));
    entier(120 + 4 * v, 3);
    // The three groups of four texts start at 136, 1160 and 2184, which fills the record up to
    // 3208.
    bloc[136 + 256 * v] = 5;
    std::memcpy(bloc.data() + 137 + 256 * v, "Notes", 5);
    bloc[1160 + 256 * v] = 4;
    std::memcpy(bloc.data() + 1161 + 256 * v, "Pied", 4);
    bloc[2184 + 256 * v] = 4;
    std::memcpy(bloc.data() + 2185 + 256 * v, "Sans", 4);
  }
  TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  // Moves the two settings that the old record lacks off their defaults, so the 0 and 20 expected
  // below must come from the conversion.
  for (std::size_t v = 0; v < 4; ++v) {
    r.ImprimerServicesSansDevoir[v] = 1;
    r.MinimumColonnesDevoir[v] = 30;
  }
  VersionImpressionLue = {1, 0, 9, 0};
  TFluxLecture flux(bloc);
  LireParametresImpressionNotes(flux);
  EXPECT_EQ(flux.Restant(), 0u);
  for (std::size_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    EXPECT_EQ(r.ImprimerServicesSansDevoir[v], 0);
    EXPECT_EQ(r.SansFondAlterne[v], v % 2);
    EXPECT_EQ(r.Portrait[v], 1);
    EXPECT_EQ(r.MargeGauche[v], static_cast<int32_t>(1 + v));
    EXPECT_EQ(r.MargeHaut[v], static_cast<int32_t>(2 + v));
    EXPECT_EQ(r.MargeDroite[v], static_cast<int32_t>(3 + v));
    EXPECT_EQ(r.MargeBas[v], static_cast<int32_t>(4 + v));
    EXPECT_EQ(r.MinimumColonnesDevoir[v], 20);
    EXPECT_EQ(r.TailleStandard[v], 3);
    EXPECT_EQ(r.TitreDePage[v].EnQString(), QStringLiteral("Notes"));
    EXPECT_EQ(r.PiedDePage[v].EnQString(), QStringLiteral("Pied"));
    EXPECT_EQ(r.NomDuFont[v].EnQString(), QStringLiteral("Sans"));
  }
  // From 1.0.10.0 the record is read as it stands, a minimum out of the list included.
  std::vector<uint8_t> brut(sizeof(TypeParametresImpressionNotes), 0);
  TypeParametresImpressionNotes attendu{};
  // 35 must come back unchanged: a raw read doesn't bring the value back into range.
  attendu.MinimumColonnesDevoir[2] = 35;
  attendu.SansFondAlterne[1] = 1;
  attendu.TitreDePage[3].Caracteres[200] = 'x';
  std::memcpy(brut.data(), &attendu, sizeof attendu);
  VersionImpressionLue = {1, 0, 10, 0};
  TFluxLecture courant(brut);
  LireParametresImpressionNotes(courant);
  // Compares all the bytes, including the character set far beyond the empty text's length.
  EXPECT_EQ(Octets(r), brut);
}

}  // namespace

// The report-card record of each layout: where its fields were and what each conversion forces.
TEST_F(ParametresImpression, BulletinsLesQuatreVersionsDuRecord) {
  struct Cas {
    VersionBase Version;
    std::size_t Taille;
    std::size_t Portrait, Marges;  // positions of the portrait flags and of the left margins
    bool Drapeaux;                 // the flags are read (else 0)
    const char* Options;           // per option byte: L read, 1 forced, D kept at its default
    bool Cellules;                 // the cell and comment fields are read (else 20, 12, 6)
  } cas[] = {
      {{1, 0, 4, 0}, 3208, 52, 56, false, "DDDDDDDDDDDDDDD", false},
      {{1, 0, 8, 0}, 3208, 4, 8, true, "111111111111DD1", false},
      {{1, 0, 9, 0}, 3224, 4, 8, true, "LLLLLLLLLLLL11L", false},
      {{1, 0, 10, 0}, 3224, 4, 8, true, "LLLLLLLLLLLLLLL", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version.c));
    std::vector<uint8_t> bloc(c.Taille, 0);
    auto entier = [&bloc](std::size_t Position, int32_t v) { std::memcpy(bloc.data() + Position, &v, 4); };
    for (std::size_t v = 0; v < 4; ++v) {
      bloc[v] = 7;
      bloc[c.Portrait + v] = 1;
      for (std::size_t m = 0; m < 4; ++m) entier(c.Marges + 16 * m + 4 * v, static_cast<int32_t>(1 + m));
      // In the oldest layout the margins start at 56 and go on at 72, 88 and 104, so these writes
      // would overwrite three of them.
      if (c.Portrait == 4) {  // cells and comments in today's layout (margins in the oldest)
        entier(72 + 4 * v, 33);
        entier(88 + 4 * v, 31);
        entier(104 + 4 * v, 9);
      }
      // The size and the fonts are at the same positions in all four layouts.
      entier(120 + 4 * v, 8);
      bloc[2184 + 256 * v] = 4;
      std::memcpy(bloc.data() + 2185 + 256 * v, "Sans", 4);
    }
    // The option bytes in the file are 0, which sets them apart from a forced 1 and from the 9 put
    // into the record below.
    for (std::size_t i = 3208; i < c.Taille; ++i) bloc[i] = 0;
    InitialiserParametresImpressionBulletins();
    // 9 is given neither by the file nor by a conversion, so a byte that still holds 9 afterwards
    // was left alone by the reader.
    std::fill(std::begin(ParametresImpressionBulletins.OptionsServices),
              std::end(ParametresImpressionBulletins.OptionsServices), uint8_t{9});
    ParametresImpressionBulletins.ImprimerAnnotations = 9;
    VersionImpressionLue = c.Version;
    TFluxLecture flux(bloc);
    LireParametresImpressionBulletins(flux);
    EXPECT_EQ(flux.Restant(), 0u);
    const TypeParametresImpressionBulletins& r = ParametresImpressionBulletins;
    for (std::size_t v = 0; v < 4; ++v) {
      EXPECT_EQ(r.Drapeau[v], c.Drapeaux ? 7 : 0);
      EXPECT_EQ(r.Portrait[v], 1);
      EXPECT_EQ(r.MargeGauche[v], 1);
      EXPECT_EQ(r.MargeHaut[v], 2);
      EXPECT_EQ(r.MargeDroite[v], 3);
      EXPECT_EQ(r.MargeBas[v], 4);
      EXPECT_EQ(r.HauteurCelluleMax[v], c.Cellules ? 33 : 20);
      EXPECT_EQ(r.HauteurCelluleMin[v], c.Cellules ? 31 : 12);
      EXPECT_EQ(r.TailleCommentaires[v], c.Cellules ? 9 : 6);
      EXPECT_EQ(r.TailleStandard[v], 8);
      EXPECT_EQ(r.NomDuFont[v].EnQString(), QStringLiteral("Sans"));
    }
    for (std::size_t j = 0; j < 15; ++j) {
      // Fourteen option bytes from 3208, then ImprimerAnnotations at 3222 as the fifteenth.
      const uint8_t octet = j < 14 ? r.OptionsServices[j] : r.ImprimerAnnotations;
      const uint8_t attendu = c.Options[j] == 'L' ? 0 : c.Options[j] == '1' ? 1 : 9;
      EXPECT_EQ(octet, attendu) << "option byte " << 3208 + j;
    }
  }
}

// The simulations record of each layout: the flag arrays each had, then margins, sizes and texts.
TEST_F(ParametresImpression, SimulationsLesTroisVersionsDuRecord) {
  struct Cas {
    VersionBase Version;
    std::size_t Taille;
    int Fond, Eleves, Portrait;  // positions of those flag arrays, -1 when absent
  } cas[] = {
      {{1, 0, 5, 9}, 3160, -1, 0, 4},
      {{1, 0, 6, 0}, 3164, 0, 4, 8},
      {{1, 1, 0, 3}, 3164, 0, 4, 8},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version.b) + "." + std::to_string(c.Version.c) + "." + std::to_string(c.Version.d));
    std::vector<uint8_t> bloc(c.Taille, 0);
    // The part after the flags is the same in each layout: five arrays of 16 bytes and three
    // groups of 1024 bytes of text, 3152 in all. It starts at 8 in the 3160-byte record and at 12
    // in the 3164-byte ones.
    const std::size_t suite = c.Taille - 3152;
    for (std::size_t v = 0; v < 4; ++v) {
      if (c.Fond >= 0) bloc[c.Fond + v] = 1;
      bloc[c.Eleves + v] = static_cast<uint8_t>(v % 2);
      bloc[c.Portrait + v] = 1;
      // The fifth array, m = 4, is the text size, which gives the 40 + v expected below.
      for (std::size_t m = 0; m < 5; ++m) {
        const int32_t valeur = static_cast<int32_t>(10 * m + v);
        std::memcpy(bloc.data() + suite + 16 * m + 4 * v, &valeur, 4);
      }
      bloc[suite + 80 + 256 * v] = 5;
      std::memcpy(bloc.data() + suite + 81 + 256 * v, "Titre", 5);
      bloc[suite + 2128 + 256 * v] = 4;
      std::memcpy(bloc.data() + suite + 2129 + 256 * v, "Sans", 4);
    }
    InitialiserParametresImpressionSimulations();
    // Both flag arrays are set to 1 first, so that a 0 after the read was written by the
    // conversion and isn't just the default.
    std::fill(std::begin(ParametresImpressionSimulations.AvecNomProfesseur),
              std::end(ParametresImpressionSimulations.AvecNomProfesseur), uint8_t{1});
    std::fill(std::begin(ParametresImpressionSimulations.SansFondAlterne),
              std::end(ParametresImpressionSimulations.SansFondAlterne), uint8_t{1});
    VersionImpressionLue = c.Version;
    TFluxLecture flux(bloc);
    LireParametresImpressionSimulations(flux);
    EXPECT_EQ(flux.Restant(), 0u);
    // Simulations use the same record type as the results.
    const TypeParametresImpressionResultats& r = ParametresImpressionSimulations;
    for (std::size_t v = 0; v < 4; ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(r.AvecNomProfesseur[v], 0);
      EXPECT_EQ(r.SansFondAlterne[v], c.Fond >= 0 ? 1 : 0);
      EXPECT_EQ(r.NoteDesEleves[v], v % 2);
      EXPECT_EQ(r.Portrait[v], 1);
      EXPECT_EQ(r.MargeGauche[v], static_cast<int32_t>(v));
      EXPECT_EQ(r.MargeHaut[v], static_cast<int32_t>(10 + v));
      EXPECT_EQ(r.MargeDroite[v], static_cast<int32_t>(20 + v));
      EXPECT_EQ(r.MargeBas[v], static_cast<int32_t>(30 + v));
      EXPECT_EQ(r.TailleStandard[v], static_cast<int32_t>(40 + v));
      EXPECT_EQ(r.TitreDePage[v].EnQString(), QStringLiteral("Titre"));
      // No footer was written into the block, so its length byte is 0.
      EXPECT_TRUE(r.PiedDePage[v].EnQString().isEmpty());
      EXPECT_EQ(r.NomDuFont[v].EnQString(), QStringLiteral("Sans"));
    }
  }
  // From 1.1.0.4 the record is read as it stands.
  std::vector<uint8_t> brut(sizeof(TypeParametresImpressionResultats));
  // Neighbouring bytes differ and the pattern repeats only every 256 bytes, so a small shift or a
  // field treated specially would break the comparison.
  for (std::size_t i = 0; i < brut.size(); ++i) brut[i] = static_cast<uint8_t>(i * 7);
  VersionImpressionLue = {1, 1, 0, 4};
  TFluxLecture flux(brut);
  LireParametresImpressionSimulations(flux);
  EXPECT_EQ(flux.Restant(), 0u);
  EXPECT_EQ(Octets(ParametresImpressionSimulations), brut);
}

// The results record of each layout: where its fields were and what the conversion forces.
TEST_F(ParametresImpression, ResultatsLesTroisVersionsDuRecord) {
  struct Cas {
    VersionBase Version;
    std::size_t Taille;
    std::size_t Drapeaux, Marges, Tailles, Textes;  // NoteDesEleves, left margins, sizes, titles
    uint8_t AvecNom, SansFond;                       // expected, bytes 0 + v and 4 + v being 1
  } cas[] = {
      {{1, 0, 5, 0}, 3208, 48, 56, 120, 136, 0, 0},
      {{1, 0, 9, 0}, 3164, 4, 12, 76, 92, 0, 1},
      {{1, 0, 10, 0}, 3168, 8, 16, 80, 96, 1, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version.c));
    std::vector<uint8_t> bloc(c.Taille, 0);
    auto entier = [&bloc](std::size_t Position, int32_t v) { std::memcpy(bloc.data() + Position, &v, 4); };
    auto texte = [&bloc](std::size_t Position, const char* t) {
      bloc[Position] = static_cast<uint8_t>(std::strlen(t));
      std::memcpy(bloc.data() + Position + 1, t, std::strlen(t));
    };
    for (std::size_t v = 0; v < 4; ++v) {
      bloc[v] = 1;
      // When Drapeaux is 4, these positions hold the NoteDesEleves flags, which are written on the
      // next line.
      if (c.Drapeaux != 4) bloc[4 + v] = 1;
      // 0 is the opposite of the default, so finding it after the read shows that the flag came
      // from the file. The portrait flags, four bytes further on, get 1 for the same reason.
      bloc[c.Drapeaux + v] = 0;      // "Note des classes"
      bloc[c.Drapeaux + 4 + v] = 1;  // portrait
      for (std::size_t m = 0; m < 4; ++m) entier(c.Marges + 16 * m + 4 * v, static_cast<int32_t>(1 + m));
      entier(c.Tailles + 4 * v, 8);
      texte(c.Textes + 256 * v, "Tit");
      // Titles, footers and fonts follow one another, 4 x 256 = 1024 bytes apart.
      texte(c.Textes + 1024 + 256 * v, "Pied");
      texte(c.Textes + 2048 + 256 * v, "Sans");
    }
    InitialiserParametresImpressionResultats();
    VersionImpressionLue = c.Version;
    TFluxLecture flux(bloc);
    LireParametresImpressionResultats(flux);
    EXPECT_EQ(flux.Restant(), 0u);
    const TypeParametresImpressionResultats& r = ParametresImpressionResultats;
    for (std::size_t v = 0; v < 4; ++v) {
      EXPECT_EQ(r.AvecNomProfesseur[v], c.AvecNom);
      EXPECT_EQ(r.SansFondAlterne[v], c.SansFond);
      EXPECT_EQ(r.NoteDesEleves[v], 0);
      EXPECT_EQ(r.Portrait[v], 1);
      EXPECT_EQ(r.MargeGauche[v], 1);
      EXPECT_EQ(r.MargeHaut[v], 2);
      EXPECT_EQ(r.MargeDroite[v], 3);
      EXPECT_EQ(r.MargeBas[v], 4);
      EXPECT_EQ(r.TailleStandard[v], 8);
      EXPECT_EQ(r.TitreDePage[v].EnQString(), QStringLiteral("Tit"));
      EXPECT_EQ(r.PiedDePage[v].EnQString(), QStringLiteral("Pied"));
      EXPECT_EQ(r.NomDuFont[v].EnQString(), QStringLiteral("Sans"));
    }
  }
}

// The statement record of each layout: the oldest one's fields further on, the three options
// of 1.0.5.0, the coefficient option of 1.0.10.0.
TEST_F(ParametresImpression, RelevesLesTroisVersionsDuRecord) {
  struct Cas {
    VersionBase Version;
    std::size_t Taille;
    std::size_t Debut;       // position of the reserved bytes
    // Contains zero bytes, so it must be read by index and not as a C string.
    const char* Options;     // the four option bytes after reading
  } cas[] = {
      {{1, 0, 4, 0}, 3208, 48, "\x01\x00\x01\x00"},
      {{1, 0, 5, 0}, 3212, 48, "\x05\x06\x07\x00"},
      {{1, 0, 7, 0}, 3212, 48, "\x05\x06\x07\x00"},
      {{1, 0, 10, 0}, 3164, 0, "\x05\x06\x07\x08"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Version.c));
    std::vector<uint8_t> bloc(c.Taille, 0);
    auto entier = [&bloc](std::size_t Position, int32_t v) { std::memcpy(bloc.data() + Position, &v, 4); };
    // The layout is the same from this point on in each version; only its starting position moves,
    // from 48 to 0 in 1.0.10.0.
    const std::size_t d = c.Debut;
    for (std::size_t v = 0; v < 4; ++v) {
      bloc[d + v] = 7;
      bloc[d + 4 + v] = 1;
      for (std::size_t m = 0; m < 4; ++m) entier(d + 8 + 16 * m + 4 * v, static_cast<int32_t>(1 + m));
      entier(d + 72 + 4 * v, 8);
      bloc[d + 88 + 256 * v] = 5;
      std::memcpy(bloc.data() + d + 89 + 256 * v, "Titre", 5);
      bloc[d + 2136 + 256 * v] = 4;
      std::memcpy(bloc.data() + d + 2137 + 256 * v, "Sans", 4);
    }
    for (std::size_t i = 0; i < 4 && d + 3160 + i < c.Taille; ++i) bloc[d + 3160 + i] = static_cast<uint8_t>(5 + i);
    InitialiserParametresImpressionReleves();
    VersionImpressionLue = c.Version;
    TFluxLecture flux(bloc);
    LireParametresImpressionReleves(flux);
    EXPECT_EQ(flux.Restant(), 0u);
    const TypeParametresImpressionReleves& r = ParametresImpressionReleves;
    for (std::size_t v = 0; v < 4; ++v) {
      EXPECT_EQ(r.Drapeau[v], 7);
      EXPECT_EQ(r.Portrait[v], 1);
      EXPECT_EQ(r.MargeGauche[v], 1);
      EXPECT_EQ(r.MargeHaut[v], 2);
      EXPECT_EQ(r.MargeDroite[v], 3);
      EXPECT_EQ(r.MargeBas[v], 4);
      EXPECT_EQ(r.TailleStandard[v], 8);
      EXPECT_EQ(r.TitreDePage[v].EnQString(), QStringLiteral("Titre"));
      EXPECT_EQ(r.NomDuFont[v].EnQString(), QStringLiteral("Sans"));
    }
    EXPECT_EQ(std::vector<int>({r.ImprimerAppreciation, r.ImprimerAdresseResponsable, r.ImprimerEnTeteEtablissement,
                                r.ImprimerCoefficients}),
              std::vector<int>({c.Options[0], c.Options[1], c.Options[2], c.Options[3]}));
  }
}
