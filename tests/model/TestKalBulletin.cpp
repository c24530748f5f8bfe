#include "BaseExemple.h"

#include "KalBulletin.h"
#include "KalCorrespondances.h"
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
    ModeCopieProfesseur = false;
    DetruireTableCorrespondances();
    TypeNotationCourant = 1;
  }

  static uint32_t Modele(int32_t Identifiant, const char* Nom) {
    auto b = Zero<TypeBulletin>();
    b.Identifiant = Identifiant;
    b.Nom = Nom;
    return Inserer(TableBulletins, b);
  }

  static uint32_t Periode(uint8_t Type, uint8_t Rang) {
    auto p = Zero<TypePeriode>();
    p.Identifiant = 50 + NombrePeriodes();
    p.Nom = std::to_string(p.Identifiant);
    p.TypeNotation = Type;
    p.Rang = Rang;
    return Inserer(TablePeriodes, p);
  }
};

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
  EXPECT_EQ(uint16_t{b.RubriquesConseil[4].Periodes}, 0x000E);
  EXPECT_EQ(uint16_t{b.RubriquesConseil[1].Periodes}, 0);
  EXPECT_EQ(b.Portrait, 1);
  EXPECT_EQ(b.AfficherNombreDevoirs, 0);
  EXPECT_EQ(b.FonctionSignataire.EnQString(), QStringLiteral("Président Du Conseil de Classe"));

  TableBulletins->Nom = "Ancien";
  ModifierEnregistrement(TableBulletins);
  AjouterBulletinsParDefaut();
  EXPECT_EQ(NombreBulletins(), 2u);
}

// Before 1.0.1.0 the record has 13 option bytes, before 1.0.4.0 15; the two strings follow.
TEST_F(Bulletins, LesDispositionsAnciennesSeConvertissent) {
  struct Cas {
    VersionBase Version;
    std::size_t Options;
    uint8_t ProfesseurPrincipal, Date, DateConseil;
  } cas[] = {{{1, 0, 0, 9}, 13, 0, 0, 0}, {{1, 0, 3, 0}, 15, 1, 1, 0}, {{1, 0, 4, 0}, 16, 1, 1, 1}};
  int32_t id = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Options);
    std::vector<uint8_t> r(sizeof(TypeBulletin), 0);
    std::memcpy(r.data(), &id, 4);
    const std::string nom = "M" + std::to_string(id);
    r[4] = static_cast<uint8_t>(nom.size());
    std::memcpy(r.data() + 5, nom.data(), nom.size());
    std::fill(r.begin() + 1210, r.begin() + 1210 + static_cast<std::ptrdiff_t>(c.Options), uint8_t{1});
    const std::size_t fonction = 1210 + c.Options, entete = fonction + 31;
    r[fonction] = 7;
    std::memcpy(r.data() + fonction + 1, "Proviso", 7);
    r[entete] = 5;
    std::memcpy(r.data() + entete + 1, "Lycee", 5);
    TFluxLecture flux(r);
    LireTableBulletins(flux, 1, ContexteLecture{c.Version});
    ViderBulletin(*TableBulletins);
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
