/*
 * Checks the report templates: the period bits and labels, which templates count as used, the
 * default "Standard" template, old record layouts, merging a copy, and the edits a user makes. Two
 * fixtures share the work: Bulletins starts from empty tables, and EditionModeles adds "Standard"
 * as record 1 and counts how often the base is marked. Most edits act on the current template, so
 * tests select it again before each call and before reading a result. Record 1 has a special
 * place: it is the source of new templates and can be neither renamed nor deleted.
 */
#include "BaseExemple.h"

#include "KalBulletin.h"
#include "KalCorrespondances.h"
#include "KalJourFerie.h"
#include "KalPeriode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Bulletins : public ::testing::Test {
 protected:
  void SetUp() override {
    ReinitialiserEtat();
    CreerToutesTables();
    TypeNotationCourant = 1;
  }
  void TearDown() override {
    // Done here and not only in the merge test, since a failed ASSERT would leave that test before
    // its own reset.
    ModeCopieProfesseur = false;
    DetruireTableCorrespondances();
    TypeNotationCourant = 1;
  }

  // Inserts the record directly, without the cutting and duplicate checks of AjouterBulletin, so
  // the caller must give distinct identifiers and names. The result is the record number used by
  // AllerAEnregistrement and by a class's Bulletin field.
  static uint32_t Modele(int32_t Identifiant, const char* Nom) {
    auto b = Zero<TypeBulletin>();
    b.Identifiant = Identifiant;
    b.Nom = Nom;
    return Inserer(TableBulletins, b);
  }

  static uint32_t Periode(uint8_t Type, uint8_t Rang) {
    auto p = Zero<TypePeriode>();
    // Identifier and name come from the number of periods already there (50, 51, 52...), so the
    // many rows of one test do not collide.
    p.Identifiant = 50 + NombrePeriodes();
    p.Nom = std::to_string(p.Identifiant);
    p.TypeNotation = Type;
    p.Rang = Rang;
    return Inserer(TablePeriodes, p);
  }
};

// With notation 1, ranks 0 to 2 give bits 1 to 3; with notation 2, ranks 0 and 1 give bits 5 and
// 6. A free period, a higher rank, another notation or record 0 gives bit 8. For example rank 1 of
// a type 2 period under notation 1 gives 1 + 1 = 2.
TEST_F(Bulletins, LeBitDUnePeriodeSuitLaNotationCouranteEtLeRang) {
  struct Cas {
    uint8_t TypePeriode;
    uint8_t Notation;
    uint8_t Rang;
    int Bit;
  } cas[] = {
      {0, 1, 0, 8}, {0, 2, 1, 8},  // a free period
      {1, 1, 0, 1}, {1, 1, 1, 2}, {1, 1, 2, 3}, {1, 1, 3, 8},
      {2, 2, 0, 5}, {2, 2, 1, 6}, {2, 2, 2, 8},
      {1, 2, 0, 5},  // the selector's notation decides, not the period's
      {2, 1, 1, 2}, {3, 3, 0, 8}, {1, 3, 0, 8}, {1, 0, 0, 8}, {1, 4, 0, 8},
  };
  for (const Cas& c : cas) {
    const uint32_t p = Periode(c.TypePeriode, c.Rang);
    TypeNotationCourant = c.Notation;
    EXPECT_EQ(BitPeriodeBulletin(p), c.Bit) << int(c.TypePeriode) << " " << int(c.Notation) << " " << int(c.Rang);
  }
  EXPECT_EQ(BitPeriodeBulletin(0), 8);
}

// Bits 0, 4 and 7 are the headings of the three groups, whose short and long labels are the same.
// A number outside 0 to 8 gives an empty text.
TEST_F(Bulletins, LesLibellesDesBitsDePeriode) {
  struct Cas {
    int Bit;
    const char* Court;
    const char* Long;
  } cas[] = {{0, "Notation Trimestrielle", "Notation Trimestrielle"}, {1, "T1", "Trimestre1"}, {3, "T3", "Trimestre3"},
             {4, "Notation Semestrielle", "Notation Semestrielle"},   {6, "S2", "Semestre2"},   {7, "Notation Continue", "Notation Continue"},
             {8, "C", "Continue"},                                    {9, "", ""},              {-1, "", ""}};
  for (const Cas& c : cas) {
    EXPECT_EQ(LibelleCourtPeriodeBulletin(c.Bit), QString::fromUtf8(c.Court)) << c.Bit;
    EXPECT_EQ(LibelleLongPeriodeBulletin(c.Bit), QString::fromUtf8(c.Long)) << c.Bit;
  }
}

// The first template counts as used although no class holds it, the second because a class does.
// The question must not move the current record, since a deletion acting on it would then hit
// another template.
TEST_F(Bulletins, LePremierModeleEtCeuxDesClassesSontUtilises) {
  const uint32_t premier = Modele(1, "Standard");
  const uint32_t pris = Modele(2, "College");
  const uint32_t libre = Modele(3, "Libre");
  auto c = Zero<TypeClasse>();
  c.Identifiant = 10;
  c.Nom = "2A";
  c.Bulletin = pris;
  Inserer(TableClasses, c);

  struct Cas {
    uint32_t Modele;
    bool Utilise;
  } cas[] = {{premier, true}, {pris, true}, {libre, false}};
  for (const Cas& k : cas) {
    AllerAEnregistrement(TableBulletins, k.Modele);
    EXPECT_EQ(BulletinUtilise(), k.Utilise) << k.Modele;
    EXPECT_EQ(NumeroEnregistrement(TableBulletins), k.Modele) << "le modèle reste courant";
  }
  AllerAEnregistrement(TableBulletins, libre);
  EXPECT_EQ(SupprimerBulletin(), 0);
  EXPECT_EQ(NombreBulletins(), 2u);
}

// Both names are cut to eight letters before they are compared, "Troisièm" and "TROISIèM", and
// case is ignored. The "è" is the same in both, so only plain letters are tested for case. The
// refusal must leave the identifier counter alone.
TEST_F(Bulletins, UnNomEstCoupeAHuitEtUnDoublonQuelleQueSoitLaCasseEstRefuse) {
  ViderBulletin(*TableBulletins);
  ASSERT_TRUE(AjouterBulletin(QStringLiteral("Troisièmes")));
  EXPECT_EQ(TableBulletins->Nom.EnQString(), QStringLiteral("Troisièm"));
  const int32_t compteur = CompteurBulletins;
  ViderBulletin(*TableBulletins);
  EXPECT_FALSE(AjouterBulletin(QStringLiteral("TROISIèMES")));
  EXPECT_EQ(CompteurBulletins, compteur);
  EXPECT_EQ(NombreBulletins(), 1u);
}

TEST_F(Bulletins, StandardNEstAjouteQuUneFoisEtRevientApresUnRenommage) {
  AjouterBulletinsParDefaut();
  AjouterBulletinsParDefaut();
  ASSERT_EQ(NombreBulletins(), 1u);
  AllerAEnregistrement(TableBulletins, 1);
  const TypeBulletin b = *TableBulletins;
  EXPECT_EQ(b.Nom.Vue(), "Standard");
  EXPECT_EQ(b.RubriquesConseil[4].Libelle.EnQString(), QStringLiteral("Avis du conseil de classe"));
  // 0x000E is bits 1, 2 and 3 (2 + 4 + 8), the three terms of the period bits. The braces hand the
  // test macro a copy of the field in place of a reference to it.
  EXPECT_EQ(uint16_t{b.RubriquesConseil[4].Periodes}, 0x000E);
  EXPECT_EQ(uint16_t{b.RubriquesConseil[1].Periodes}, 0);
  EXPECT_EQ(b.Portrait, 1);
  EXPECT_EQ(b.AfficherNombreDevoirs, 0);
  EXPECT_EQ(b.FonctionSignataire.EnQString(), QStringLiteral("Président Du Conseil de Classe"));
  EXPECT_EQ(b.EnTeteDesParametres, 1);

  // "Standard" is recognised by its name, so once it is renamed a second call adds a new one and
  // the renamed template stays.
  TableBulletins->Nom = "Ancien";
  ModifierEnregistrement(TableBulletins);
  AjouterBulletinsParDefaut();
  EXPECT_EQ(NombreBulletins(), 2u);
}

// A new template never names another school: it prints the settings' header, and its own
// header name starts as the establishment's name (cut to 30).
TEST_F(Bulletins, UnNouveauModeleImprimeLEnTeteDeLEtablissement) {
  const struct {
    QString Etablissement, NomEnTete;
  } cas[] = {{QString(), QString()},
             {QStringLiteral("Lycée de Cornouaille"), QStringLiteral("Lycée de Cornouaille")},
             {QString(40, u'L'), QString(30, u'L')}};
  for (const auto& c : cas) {
    // The tables are made anew for each row: with "Standard" already present, nothing would be
    // added and the header name of the previous row would be read.
    CreerToutesTables();
    NomEtablissement.Affecter(c.Etablissement);
    AjouterBulletinsParDefaut();
    AllerAEnregistrement(TableBulletins, 1);
    EXPECT_EQ(TableBulletins->EnTeteDesParametres, 1);
    EXPECT_EQ(TableBulletins->NomEnTete.EnQString(), c.NomEnTete);
    EXPECT_FALSE(TableBulletins->NomEnTete.EnQString().contains(QStringLiteral("Orvane")));
  }
  NomEtablissement.Affecter(std::string_view());
}

// Before 1.0.1.0 the record has 13 option bytes, before 1.0.4.0 15; the two strings follow.
TEST_F(Bulletins, LesDispositionsAnciennesSeConvertissent) {
  // The same record in three lengths of option block. Options the old layout lacks must read as 0,
  // and the strings after them must be found at their shifted place.
  struct Cas {
    VersionBase Version;
    std::size_t Options;
    uint8_t ProfesseurPrincipal, Date, DateConseil;
  } cas[] = {{{1, 0, 0, 9}, 13, 0, 0, 0}, {{1, 0, 3, 0}, 15, 1, 1, 0}, {{1, 0, 4, 0}, 16, 1, 1, 1}};
  int32_t id = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Options);
    std::vector<uint8_t> r(sizeof(TypeBulletin), 0);
    // Identifier in bytes 0 to 3, length of the name at byte 4, letters from byte 5. The
    // identifier changes with each row because the rows are read into the same table, giving M10,
    // M11 and M12.
    std::memcpy(r.data(), &id, 4);
    const std::string nom = "M" + std::to_string(id);
    r[4] = static_cast<uint8_t>(nom.size());
    std::memcpy(r.data() + 5, nom.data(), nom.size());
    std::fill(r.begin() + 1210, r.begin() + 1210 + static_cast<std::ptrdiff_t>(c.Options), uint8_t{1});
    // Each string takes 31 bytes, length included. With 13 options the first starts at 1223 and
    // the second at 1254; with 16 they start at 1226 and 1257. Read without conversion, the 7 at
    // byte 1223 would pass for an option.
    const std::size_t fonction = 1210 + c.Options, entete = fonction + 31;
    r[fonction] = 7;
    std::memcpy(r.data() + fonction + 1, "Proviso", 7);
    r[entete] = 5;
    std::memcpy(r.data() + entete + 1, "Lycee", 5);
    TFluxLecture flux(r);
    LireTableBulletins(flux, 1, ContexteLecture{c.Version});
    ViderBulletin(*TableBulletins);
    // The search by key 1 takes its identifier from the record buffer, which is cleared first.
    TableBulletins->Identifiant = id++;
    ChercherCle(TableBulletins, 1);
    ASSERT_EQ(StatutTable, StatutTrouve);
    const TypeBulletin b = *TableBulletins;
    EXPECT_EQ(b.Nom.Texte(), nom);
    EXPECT_EQ(b.Portrait, 1);
    EXPECT_EQ(b.AfficherProfesseurPrincipal, c.ProfesseurPrincipal);
    EXPECT_EQ(b.AfficherDate, c.Date);
    EXPECT_EQ(b.AfficherDateConseil, c.DateConseil);
    EXPECT_EQ(b.FonctionSignataire.Texte(), "Proviso");
    EXPECT_EQ(b.NomEnTete.Texte(), "Lycee");
  }
}

// In a merge the school's templates win: both records of the copy are read past, the known
// "Standard" and the new "Copie", and none is inserted.
TEST_F(Bulletins, UneCopieFusionneeNApporteAucunModele) {
  Modele(1, "Standard");
  std::vector<uint8_t> bloc;
  {
    TFluxEcriture flux(bloc);
    for (auto [id, nom] : {std::pair<int32_t, const char*>{1, "Standard"}, {4, "Copie"}}) {
      auto b = Zero<TypeBulletin>();
      b.Identifiant = id;
      b.Nom = nom;
      flux.Ecrire(&b, sizeof b);
    }
    // A marker after the section. Reading it back proves that exactly two records were consumed;
    // skipping too few or too many would shift whatever follows in a real file.
    flux.EcrireCardinal(0xCAFE);
  }
  CreerTableCorrespondances();
  ModeCopieProfesseur = true;
  TFluxLecture lecture(bloc);
  LireTableBulletins(lecture, 2, ContexteLecture{VersionCourante, true});
  ModeCopieProfesseur = false;
  EXPECT_EQ(lecture.LireCardinal(), 0xCAFEu) << "la section de la copie est consommée";
  ASSERT_EQ(NombreBulletins(), 1u);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->Nom.Vue(), "Standard");
}

}  // namespace

namespace {

// Starts from "Standard" with AfficherNombreDevoirs at 0, so a test can set it to 1 elsewhere and
// tell which template a copy came from. The marking callback is installed last, so the preparation
// is not counted, and it is removed before the base fixture cleans up. Marques is static because
// the lambda has no captures.
class EditionModeles : public Bulletins {
 protected:
  static inline int Marques = 0;
  void SetUp() override {
    Bulletins::SetUp();
    AjouterBulletinsParDefaut();
    AllerAEnregistrement(TableBulletins, 1);
    TableBulletins->AfficherNombreDevoirs = 0;
    ModifierEnregistrement(TableBulletins);
    Marques = 0;
    FixerMarquageBase([] { ++Marques; });
  }
  void TearDown() override {
    FixerMarquageBase(nullptr);
    Bulletins::TearDown();
  }
  // The template of that name, left current; 0 when none.
  static uint32_t Nomme(const char* Nom) {
    // Walks the templates in the order of index 2 and compares names exactly, case included.
    // Callers rely on the match staying current and edit TableBulletins right after.
    for (uint32_t e = 1; e <= NombreBulletins(); ++e) {
      AllerAPosition(TableBulletins, 2, e);
      if (TableBulletins->Nom.Vue() == Nom) return NumeroEnregistrement(TableBulletins);
    }
    return 0;
  }
};

}  // namespace

// Blanks and tabs go at both ends only; the blank inside "B c" stays. A name made of blanks
// becomes empty, which creation and renaming then refuse.
TEST_F(EditionModeles, LesNomsSaisisSontDebarrassesDesBlancsEtTabulations) {
  struct Cas {
    const char* Saisi;
    const char* Nom;
  } cas[] = {{"  A  ", "A"}, {"\tB c\t ", "B c"}, {"   ", ""}, {"", ""}, {"D", "D"}};
  for (const Cas& c : cas) EXPECT_EQ(NomBulletinSaisi(QString::fromUtf8(c.Saisi)), QString::fromUtf8(c.Nom)) << c.Saisi;
}

TEST_F(EditionModeles, UneCreationCopieStandardEtUneDuplicationLeModeleCourant) {
  ASSERT_TRUE(CreerBulletinNomme(QStringLiteral("  A  ")));
  const uint32_t a = Nomme("A");
  ASSERT_NE(a, 0u);
  // Makes A differ from "Standard", so that 0 in a new template means a copy of record 1 and 1
  // means a copy of A.
  TableBulletins->AfficherNombreDevoirs = 1;
  ModifierEnregistrement(TableBulletins);
  const int avant = Marques;

  // The creation row copies record 1 even with A current.
  AllerAEnregistrement(TableBulletins, a);
  ASSERT_TRUE(CreerBulletinNomme(QStringLiteral("B")));
  ASSERT_NE(Nomme("B"), 0u);
  EXPECT_EQ(TableBulletins->AfficherNombreDevoirs, 0);
  // The button copies the current template.
  AllerAEnregistrement(TableBulletins, a);
  ASSERT_TRUE(DupliquerBulletin(QStringLiteral("Sans nom")));
  ASSERT_NE(Nomme("Sans nom"), 0u);
  EXPECT_EQ(TableBulletins->AfficherNombreDevoirs, 1);
  EXPECT_EQ(Marques, avant + 2);

  // Blanks and names in use add nothing.
  const uint32_t n = NombreBulletins();
  AllerAEnregistrement(TableBulletins, a);
  // "a" clashes with "A" because case is ignored, and " B " clashes with "B" once trimmed. A is
  // selected again before each duplication, as the failed creation may have moved the current
  // record.
  for (const char* nom : {"   ", "\t", "a", "Standard", " B "}) {
    EXPECT_FALSE(CreerBulletinNomme(QString::fromUtf8(nom))) << nom;
    AllerAEnregistrement(TableBulletins, a);
    EXPECT_FALSE(DupliquerBulletin(QString::fromUtf8(nom))) << nom;
  }
  EXPECT_EQ(NombreBulletins(), n);
  EXPECT_EQ(Marques, avant + 2);
}

// Renaming follows the rules of creation: trimmed, cut to eight letters, refused when blank or
// already in use. Here "standard" clashes with record 1. Only the two accepted names mark the
// base.
TEST_F(EditionModeles, StandardGardeSonNomEtUnRenommageEnDoublonNeChangeRien) {
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_FALSE(RenommerBulletin(QStringLiteral("Autre")));
  EXPECT_EQ(Nomme("Standard"), 1u);
  ASSERT_TRUE(CreerBulletinNomme(QStringLiteral("A")));
  const uint32_t a = Nomme("A");
  const int avant = Marques;
  struct Cas {
    const char* Saisi;
    bool Fait;
    const char* Nom;
  } cas[] = {{"standard", false, "A"}, {"  ", false, "A"}, {" Lycée ", true, "Lycée"}, {"Troisièmes", true, "Troisièm"}};
  for (const Cas& c : cas) {
    AllerAEnregistrement(TableBulletins, a);
    EXPECT_EQ(RenommerBulletin(QString::fromUtf8(c.Saisi)), c.Fait) << c.Saisi;
    AllerAEnregistrement(TableBulletins, a);
    EXPECT_EQ(TableBulletins->Nom.EnQString(), QString::fromUtf8(c.Nom)) << c.Saisi;
  }
  EXPECT_EQ(Marques, avant + 2);
  EXPECT_EQ(NombreBulletins(), 2u);
}

TEST_F(EditionModeles, UnModeleUtiliseNEstPasSupprime) {
  ASSERT_TRUE(CreerBulletinNomme(QStringLiteral("Pris")));
  const uint32_t pris = Nomme("Pris");
  ASSERT_TRUE(CreerBulletinNomme(QStringLiteral("Libre")));
  const uint32_t libre = Nomme("Libre");
  // A class without any student still holds its template.
  auto c = Zero<TypeClasse>();
  c.Identifiant = 10;
  c.Nom = "2A";
  c.Bulletin = pris;
  Inserer(TableClasses, c);
  const int avant = Marques;
  // Record 1 is refused although no class uses it, and "Pris" because of the class. Neither
  // refusal marks the base.
  for (uint32_t e : {1u, pris}) {
    AllerAEnregistrement(TableBulletins, e);
    EXPECT_FALSE(SupprimerBulletinInutilise()) << e;
  }
  EXPECT_EQ(NombreBulletins(), 3u);
  EXPECT_EQ(Marques, avant);
  AllerAEnregistrement(TableBulletins, libre);
  EXPECT_TRUE(SupprimerBulletinInutilise());
  EXPECT_EQ(NombreBulletins(), 2u);
  EXPECT_EQ(Marques, avant + 1);
}

// Shown teacher rubrics (A, B, C) and clicks -> shown after, stored or refused.
TEST_F(EditionModeles, LaDerniereRubriqueMontreeDUnTrioResteMontree) {
  struct Clic {
    int32_t Rubrique;
    bool Affichee;
    bool Fait;
  };
  struct Cas {
    const char* Nom;
    uint8_t Depart[3];
    std::vector<Clic> Clics;
    uint8_t Fin[3];
  } cas[] = {
      {"B seule reste", {0, 1, 0}, {{2, false, false}}, {0, 1, 0}},
      {"A puis B", {0, 1, 0}, {{1, true, true}, {2, false, true}}, {1, 0, 0}},
      {"toutes cachées une à une", {1, 1, 1}, {{1, false, true}, {3, false, true}, {2, false, false}}, {0, 1, 0}},
  };
  for (bool conseil : {false, true}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (conseil ? " (conseil)" : " (professeurs)"));
      AllerAEnregistrement(TableBulletins, 1);
      for (int k = 0; k < 3; ++k)
        (conseil ? TableBulletins->RubriquesConseil : TableBulletins->RubriquesProfesseurs)[k].Affichee = c.Depart[k];
      ModifierEnregistrement(TableBulletins);
      for (const Clic& k : c.Clics) EXPECT_EQ(AfficherRubriqueBulletin(conseil, k.Rubrique, k.Affichee), k.Fait);
      AllerAEnregistrement(TableBulletins, 1);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ((conseil ? TableBulletins->RubriquesConseil : TableBulletins->RubriquesProfesseurs)[k].Affichee, c.Fin[k]) << k;
    }
  }
  // The orientation trio is not bound by the rule.
  EXPECT_FALSE(AfficherRubriqueBulletin(true, 4, false));
}

TEST_F(EditionModeles, UneRubriqueDOrientationCocheeVideSesPeriodes) {
  AllerAEnregistrement(TableBulletins, 1);
  // Indexes 3 to 5 are rubrics 4 to 6 in the calls below, which count from 1. They start hidden
  // but with periods set, so the emptying can be seen.
  for (int k = 3; k < 6; ++k) {
    TableBulletins->RubriquesConseil[k].Affichee = 0;
    TableBulletins->RubriquesConseil[k].Periodes = 0x000E;
  }
  ModifierEnregistrement(TableBulletins);
  bool premiere = false;
  // The third argument is an output: true when no other rubric of the orientation trio was shown
  // before, so true for rubric 4 and false for rubric 5 after it.
  ASSERT_TRUE(AfficherRubriqueOrientation(4, true, premiere));
  EXPECT_TRUE(premiere);
  EXPECT_EQ(TextePeriodesRubrique(4), QStringLiteral("()"));
  ASSERT_TRUE(BasculerPeriodeRubriqueBulletin(4, 1));
  ASSERT_TRUE(BasculerPeriodeRubriqueBulletin(4, 6));
  EXPECT_EQ(TextePeriodesRubrique(4), QStringLiteral("(T1 S2 )"));
  ASSERT_TRUE(AfficherRubriqueOrientation(5, true, premiere));
  EXPECT_FALSE(premiere);
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(uint16_t{TableBulletins->RubriquesConseil[4].Periodes}, 0);
  EXPECT_EQ(TableBulletins->RubriquesConseil[4].Affichee, 1);
  EXPECT_EQ(TextePeriodesRubrique(5), QStringLiteral("()"));
  // Bits 1 and 6, toggled above, give 2 + 64 = 0x0042. Showing rubric 5 emptied its own periods
  // and left those of rubric 4 alone.
  EXPECT_EQ(uint16_t{TableBulletins->RubriquesConseil[3].Periodes}, 0x0042);
}

// The template's own header name, when chosen, is the one typed, else the establishment's.
TEST_F(EditionModeles, LeNomDEnTeteChoisiEstLeNomSaisiSinonCeluiDeLEtablissement) {
  const struct {
    const char* Saisi;
    const char* Etablissement;
    const char* Imprime;
  } cas[] = {{"", "Lycée Kerichen", "Lycée Kerichen"},
             {"  ", "Lycée Kerichen", "Lycée Kerichen"},
             {"Collège", "Lycée Kerichen", "Collège"},
             {"", "", ""},
             {"", "Lycée polyvalent de la presqu'île de Crozon", "Lycée polyvalent de la presqu'"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Imprime);
    NomEtablissement.Affecter(QString::fromUtf8(c.Etablissement));
    AllerAEnregistrement(TableBulletins, 1);
    TableBulletins->EnTeteDesParametres = 1;
    TableBulletins->NomEnTete.Affecter(QString::fromUtf8(c.Saisi));
    ModifierEnregistrement(TableBulletins);
    const int avant = Marques;
    // Leaving the settings' header fills in the template's own name only if it is blank, with the
    // establishment's name cut to 30 letters: "Lycée polyvalent de la presqu'" is exactly 30. Each
    // of the two choices marks the base once.
    ASSERT_TRUE(ChoisirEnTeteBulletin(false));
    AllerAEnregistrement(TableBulletins, 1);
    EXPECT_EQ(TableBulletins->EnTeteDesParametres, 0);
    EXPECT_EQ(TableBulletins->NomEnTete.EnQString().trimmed(), QString::fromUtf8(c.Imprime));
    ASSERT_TRUE(ChoisirEnTeteBulletin(true));
    AllerAEnregistrement(TableBulletins, 1);
    EXPECT_EQ(TableBulletins->EnTeteDesParametres, 1);
    EXPECT_EQ(Marques, avant + 2);
  }
  NomEtablissement.Affecter(std::string_view());
}

TEST_F(EditionModeles, LesTextesSontCoupesEtUneOptionDeColonnePeutNePasMarquer) {
  AllerAEnregistrement(TableBulletins, 1);
  const int avant = Marques;
  // 132 letters are given and 127 kept, so the final "yz" is lost. Of the four text calls, only
  // this one and the signatory's are accepted, which makes two marks.
  ASSERT_TRUE(FixerLibelleRubriqueBulletin(true, 2, QString(130, u'x') + QStringLiteral("yz")));
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->RubriquesConseil[1].Libelle.EnQString(), QString(127, u'x'));
  EXPECT_FALSE(FixerLibelleRubriqueBulletin(false, 4, QStringLiteral("x")));
  ASSERT_TRUE(FixerTexteBulletin(&TypeBulletin::FonctionSignataire, QString(31, u's')));
  EXPECT_FALSE(FixerTexteBulletin(&TypeBulletin::NomEnTete, QString()));
  AllerAEnregistrement(TableBulletins, 1);
  EXPECT_EQ(TableBulletins->FonctionSignataire.EnQString(), QString(30, u's'));
  EXPECT_EQ(Marques, avant + 2);

  // The last argument at false stores the option without marking the base; the next call, without
  // it, marks.
  ASSERT_TRUE(FixerOptionBulletin(&TypeBulletin::AfficherCoefficients, 1, false));
  EXPECT_EQ(Marques, avant + 2);
  ASSERT_TRUE(FixerOptionBulletin(&TypeBulletin::AfficherCoefficients, 0));
  EXPECT_EQ(Marques, avant + 3);
}
