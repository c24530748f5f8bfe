#include "../../model/EcoleDevoirs.h"

#include "KalAffAppreciationBulletin.h"
#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalService.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Yann in class 2nde A, English by Martin (S); the templates show the rubrics a case asks for.
class AffAppreciationBulletin : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
  }
  void TearDown() override {
    DetruireTableCasesAppreciation();
    DetruireTablePointsProgression();
    TypeNotationCourant = 0;
    Devoirs::TearDown();
  }

  static void Rubriques(std::array<uint8_t, 3> Affichees) {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    PremierEnregistrement(TableBulletins, 0);
    while (StatutTable > 0) {
      TableBulletins->NombreRubriquesProfesseurs = 3;
      for (std::size_t k = 0; k < 3; ++k) TableBulletins->RubriquesProfesseurs[k].Affichee = Affichees[k];
      ModifierEnregistrement(TableBulletins);
      EnregistrementSuivant(TableBulletins, 0);
    }
  }

  void Courants() const {
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableClasses, ClasseA);
    AllerAEnregistrement(TableServices, S);
  }

  static void Point(uint32_t Periode, TypeDate Date) {
    *TablePointsProgression = TypePointProgression{};
    TablePointsProgression->Periode = Periode;
    TablePointsProgression->Date = Date;
    AjouterEnregistrement(TablePointsProgression);
  }
};

TEST(IndicePeriodeDevoir, LAnneeEtLesPeriodesSpecialesComptentDansLaPremiere) {
  const std::pair<uint32_t, uint32_t> cas[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 1}, {8, 1}, {0, 1}};
  for (auto [periode, indice] : cas) EXPECT_EQ(IndicePeriodeDevoir(periode), indice) << periode;
}

// The case of the r-th period and the c-th shown rubric is at (r - 1) x shown + c + 1.
TEST_F(AffAppreciationBulletin, PlaceDesCasesSelonLesRubriquesAffichees) {
  struct Cas {
    const char* Nom;
    uint8_t Notation;
    std::array<uint8_t, 3> Affichees;
    uint32_t Nombre;
    uint32_t Periode;
    uint8_t Colonne;
    uint32_t Position;
  };
  const Cas cas[] = {
      {"semestres, trois rubriques", 2, {1, 1, 1}, 6, 5, 1, 5},
      {"semestres, rubriques 1 et 3", 2, {1, 0, 1}, 4, 5, 2, 4},
      {"trimestres, rubriques 1 et 2", 1, {1, 1, 0}, 6, 3, 0, 5},
      {"contrôle continu", 3, {1, 1, 0}, 2, 6, 1, 2},
      {"autre notation", 0, {0, 1, 0}, 1, 0, 1, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Rubriques(c.Affichees);
    TypeNotationCourant = c.Notation;
    Courants();
    CalculerCasesAppreciation();
    ASSERT_NE(TableCasesAppreciation, nullptr);
    EXPECT_EQ(NombreEnregistrements(TableCasesAppreciation), c.Nombre);
    AllerAPosition(TableCasesAppreciation, 1, c.Position);
    ASSERT_GT(StatutTable, 0);
    EXPECT_EQ(uint32_t{TableCasesAppreciation->Periode}, c.Periode);
    EXPECT_EQ(uint8_t{TableCasesAppreciation->Colonne}, c.Colonne);
  }
}

TEST_F(AffAppreciationBulletin, UneCaseDesigneLAppreciationDeLEleve) {
  Rubriques({1, 1, 0});
  TypeNotationCourant = 2;
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 2, 5, QStringLiteral("Bien.")));
  const uint32_t a = NumeroEnregistrement(TableAppreciations);
  // Another period and another rubric are not his case's.
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 2, 1, QStringLiteral("Trimestre.")));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 3, 5, QStringLiteral("Cachée.")));
  Courants();
  CalculerCasesAppreciation();
  std::vector<std::pair<uint32_t, uint32_t>> cases;
  PremierEnregistrement(TableCasesAppreciation, 1);
  while (StatutTable > 0) {
    cases.emplace_back(TableCasesAppreciation->Periode * 10 + TableCasesAppreciation->Colonne + 1, TableCasesAppreciation->Appreciation);
    EnregistrementSuivant(TableCasesAppreciation, 1);
  }
  const std::vector<std::pair<uint32_t, uint32_t>> attendu{{41, 0}, {42, 0}, {51, 0}, {52, a}};
  EXPECT_EQ(cases, attendu);
}

// One point per assignment: the year period counts in period 1; a missing grade is -2; an
// assignment without grades has -2 both ways, one with codes only 0.00 and -1.
TEST_F(AffAppreciationBulletin, UnPointParDevoir) {
  const uint32_t nolwenn = Eleve(103, "Nolwenn", ClasseA);
  struct Cas {
    const char* Nom;
    uint32_t Periode;
    int16_t NoteYann;  // NoteSansResultat: the grade goes to Nolwenn; NoteNonConcernee: no grade at all
    uint32_t Indice;
    ValeurNote Eleve, Haute, Basse;
  };
  const Cas cas[] = {
      {"année", 6, 12 * 256, 1, 12 * 256, 12 * 256, 12 * 256},
      {"semestre 2", 5, 8 * 256, 2, 8 * 256, 8 * 256, 8 * 256},
      {"sans note de l'élève", 3, NoteSansResultat, 3, NoteSansResultat, 15 * 256, 15 * 256},
      {"sans aucune note", 2, NoteNonConcernee, 2, NoteSansResultat, NoteSansResultat, NoteSansResultat},
      // Nothing graded: no highest nor lowest grade (never 00,00 on the screen).
      {"absent seulement", 7, NoteAbsent, 1, NoteAbsent, NoteSansResultat, NoteSansResultat},
  };
  TypeDate date = 45600;
  for (const Cas& c : cas) {
    const uint32_t d = NouveauDevoir(c.Periode, c.NoteYann == NoteSansResultat ? int16_t{15 * 256} : c.NoteYann);
    ASSERT_TRUE(ChercherNoteDEleve(d, Yann)) << c.Nom;
    if (c.NoteYann == NoteSansResultat) {
      TableNotesDEleve->Eleve = nolwenn;
      ModifierEnregistrement(TableNotesDEleve);
    } else if (c.NoteYann == NoteNonConcernee) {
      SupprimerEnregistrement(TableNotesDEleve);
    }
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Date = date;
    ModifierEnregistrement(TableDevoirs);
    date += 1;
  }
  CreerTablePointsProgression();
  Courants();
  AjouterPointsDevoirs();
  ASSERT_EQ(NombreEnregistrements(TablePointsProgression), std::size(cas));
  PremierEnregistrement(TablePointsProgression, 2);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ASSERT_GT(StatutTable, 0);
    const TypePointProgression p = *TablePointsProgression;
    EXPECT_EQ(uint32_t{p.Periode}, c.Indice);
    EXPECT_EQ(ValeurNote{p.ValeurEleve}, c.Eleve);
    EXPECT_EQ(ValeurNote{p.ValeurHaute}, c.Haute);
    EXPECT_EQ(ValeurNote{p.ValeurBasse}, c.Basse);
    EXPECT_EQ(p.SousMatiere.Texte(), "");
    EnregistrementSuivant(TablePointsProgression, 2);
  }
}

TEST_F(AffAppreciationBulletin, DevoirsDUnePeriodeApresSonPoint) {
  CreerTablePointsProgression();
  Point(2, 45610);
  Point(1, 45600);
  Point(1, 0);
  Point(1, 45590);
  Point(2, 0);
  EXPECT_EQ(NombreDevoirsPeriode(1), 2u);
  EXPECT_EQ(NombreDevoirsPeriode(2), 1u);
  EXPECT_EQ(NombreDevoirsPeriode(3), 0u);
  EXPECT_FALSE(AllerPointPeriode(3));
  ASSERT_TRUE(AllerPointPeriode(2));
  EXPECT_EQ(TypeDate{TablePointsProgression->Date}, 0.0);
  // Index 2: the period points first, then the assignments by date.
  PremierEnregistrement(TablePointsProgression, 2);
  std::vector<TypeDate> dates;
  while (StatutTable > 0) {
    dates.push_back(TypeDate{TablePointsProgression->Date});
    EnregistrementSuivant(TablePointsProgression, 2);
  }
  EXPECT_EQ(dates, (std::vector<TypeDate>{0, 0, 45590, 45600, 45610}));
}

constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// A period point's or the year's four figures.
struct Figures {
  ValeurNote Eleve, Haute, Basse, Classe;
  bool operator==(const Figures&) const = default;
};
void PrintTo(const Figures& f, std::ostream* os) {
  *os << "{" << f.Eleve << ", " << f.Haute << ", " << f.Basse << ", " << f.Classe << "}";
}
Figures PointPeriode(uint32_t i) {
  if (!AllerPointPeriode(i)) return {-99, -99, -99, -99};
  const TypePointProgression p = *TablePointsProgression;
  return {p.ValeurEleve, p.ValeurHaute, p.ValeurBasse, p.ValeurClasse};
}
Figures FiguresAnnee() { return {MoyenneEleveAnnee, MoyenneHauteAnnee, MoyenneBasseAnnee, MoyenneClasseAnnee}; }

// Trimesters, one period chosen (the third, to see it restored); Nolwenn joins Yann in 2nde A.
class SaisieAppreciations : public AffAppreciationBulletin {
 protected:
  void SetUp() override {
    AffAppreciationBulletin::SetUp();
    ChoisirPremierTrimestre();
    PeriodeChoisieParType[1] = 4;
    Nolwenn = Eleve(103, "Nolwenn", ClasseA);
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 121;
    rce.Classe = ClasseA;
    rce.Eleve = Nolwenn;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
  }
  void TearDown() override {
    OublierCalendrier();
    AffAppreciationBulletin::TearDown();
  }

  // An assignment of the service linked in that period with the grades given.
  static void Noter(uint32_t Service, uint32_t Periode, TypeDate Date,
                    std::initializer_list<std::pair<uint32_t, ValeurNote>> Notes) {
    const uint32_t d = Devoir(Service, Periode, {}, Date);
    for (auto [eleve, note] : Notes) {
      auto n = Zero<TypeNoteDEleve>();
      n.Note = note;
      n.Eleve = eleve;
      n.Devoir = d;
      Inserer(TableNotesDEleve, n);
    }
    CalculerStatistiquesDevoirNumero(d);
  }
  void Notes() const {
    Noter(S, 1, 45600, {{Yann, N(12)}, {Nolwenn, N(8)}});
    Noter(S, 2, 45700, {{Yann, N(16)}, {Nolwenn, N(6)}});
  }

  uint32_t Nolwenn = 0;
};

// Each period point covers its own period in the one-period mode, the whole selection in the
// others; the selector's choice and mode are as they were.
TEST_F(SaisieAppreciations, PointsDesPeriodesSelonLeModeDeSelection) {
  Notes();
  struct Cas {
    const char* Nom;
    uint8_t Mode;
    Figures P1, P2;
  };
  const Figures annee{N(14), N(14), N(7), N(10, 50)};
  const Cas cas[] = {
      {"une période", 2, {N(12), N(12), N(8), N(10)}, {N(16), N(16), N(6), N(11)}},
      {"tous les devoirs", 0, annee, annee},
      {"toute l'année", 1, annee, annee},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ModeSelectionPeriode = c.Mode;
    Courants();
    CreerTablePointsProgression();
    AjouterPointsPeriodes();
    EXPECT_EQ(NombreEnregistrements(TablePointsProgression), 3u);
    EXPECT_EQ(PointPeriode(1), c.P1);
    EXPECT_EQ(PointPeriode(2), c.P2);
    EXPECT_TRUE(AllerPointPeriode(3));
    EXPECT_EQ(PeriodeChoisieParType[1], 4);
    EXPECT_EQ(ModeSelectionPeriode, c.Mode);
  }
}

// A period where nothing is graded yet has no figure at all: its highest and lowest average are
// empty, not 00,00 (the students' averages are all "no result").
TEST_F(SaisieAppreciations, UnePeriodeSansNoteNAPasDeChiffre) {
  Notes();
  ModeSelectionPeriode = 2;
  Courants();
  CreerTablePointsProgression();
  AjouterPointsPeriodes();
  const Figures vide{NoteSansResultat, NoteSansResultat, NoteSansResultat, NoteSansResultat};
  EXPECT_EQ(PointPeriode(3), vide);
  EXPECT_EQ(PointPeriode(1), (Figures{N(12), N(12), N(8), N(10)}));
}

// The year figures cover the whole year whatever the selection, which is kept.
TEST_F(SaisieAppreciations, ChiffresDeLAnnee) {
  Notes();
  ModeSelectionPeriode = 2;
  Courants();
  CalculerMoyennesAnnee();
  EXPECT_EQ(FiguresAnnee(), (Figures{N(14), N(14), N(7), N(10, 50)}));
  EXPECT_EQ(ModeSelectionPeriode, 2);
}

// A service without any student: no highest nor lowest average, in the periods and the year.
TEST_F(SaisieAppreciations, ServiceSansEleve) {
  const uint32_t vide = Service(Martin, Anglais, ClasseC, 0);
  ASSERT_NE(vide, 0u);
  Noter(vide, 1, 45600, {{Loic, N(9)}});
  Courants();
  CalculerSaisieAppreciations(vide);
  for (uint32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(AllerPointPeriode(i));
    EXPECT_EQ(ValeurNote{TablePointsProgression->ValeurHaute}, NoteSansResultat);
    EXPECT_EQ(ValeurNote{TablePointsProgression->ValeurBasse}, NoteSansResultat);
  }
  EXPECT_EQ(MoyenneHauteAnnee, NoteSansResultat);
  EXPECT_EQ(MoyenneBasseAnnee, NoteSansResultat);
}

// Semesters: two period points each followed by its assignment, the cases of periods 4 and 5,
// and the service left current.
TEST_F(SaisieAppreciations, ToutEstRecalculePourLeServiceChoisi) {
  Rubriques({1, 1, 0});
  TypeNotationCourant = 2;
  PeriodeChoisieParType[2] = 2;
  ModeSelectionPeriode = 2;
  Noter(S, 4, 45600, {{Yann, N(12)}, {Nolwenn, N(8)}});
  Noter(S, 5, 45750, {{Yann, N(16)}});
  Noter(S, 5, 45760, {{Nolwenn, N(4)}});
  Courants();
  AllerAEnregistrement(TableServices, Service(Durand, Anglais, ClasseB, 0));
  CalculerSaisieAppreciations(S);
  EXPECT_EQ(NumeroEnregistrement(TableServices), S);
  EXPECT_EQ(NombreEnregistrements(TablePointsProgression), 5u);
  EXPECT_EQ(NombreDevoirsPeriode(1), 1u);
  EXPECT_EQ(NombreDevoirsPeriode(2), 2u);
  EXPECT_FALSE(AllerPointPeriode(3));
  EXPECT_EQ(PointPeriode(2), (Figures{N(16), N(16), N(4), N(10)}));
  EXPECT_EQ(PeriodeChoisieParType[2], 2);
  EXPECT_EQ(NombreEnregistrements(TableCasesAppreciation), 4u);
  EXPECT_EQ(FiguresAnnee(), (Figures{N(14), N(14), N(6), N(10)}));
}

// For a sub-service the cases hold its parent's comments, never its own.
TEST_F(SaisieAppreciations, UnSousServiceMontreLesAppreciationsDuService) {
  Rubriques({1, 0, 0});
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 1, 1, QStringLiteral("Du service.")));
  const uint32_t a = NumeroEnregistrement(TableAppreciations);
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, false));
  const uint32_t sous = NumeroEnregistrement(TableServices);
  ASSERT_NE(sous, S);
  ASSERT_EQ(uint32_t{TableServices->Parent}, S);
  ASSERT_TRUE(AjouterAppreciation(Yann, sous, 1, 2, QStringLiteral("Du sous-service.")));
  Courants();
  CalculerSaisieAppreciations(sous);
  std::vector<std::pair<uint32_t, uint32_t>> cases;
  PremierEnregistrement(TableCasesAppreciation, 1);
  while (StatutTable > 0) {
    cases.emplace_back(TableCasesAppreciation->Periode, TableCasesAppreciation->Appreciation);
    EnregistrementSuivant(TableCasesAppreciation, 1);
  }
  const std::vector<std::pair<uint32_t, uint32_t>> attendu{{1, a}, {2, 0}, {3, 0}};
  EXPECT_EQ(cases, attendu);
}

// Row r of the comment grid by scheme, and where a typed comment goes; a closed period refuses.
TEST_F(SaisieAppreciations, UneCaseSaisieVaALaPeriodeDeSaLigne) {
  Rubriques({1, 1, 1});
  struct Cas {
    const char* Nom;
    uint8_t Notation;
    uint32_t Ligne;
    uint32_t Periode;    // the period id of the row
    uint32_t Stockee;    // the comment's period
  };
  const Cas cas[] = {
      {"trimestres, ligne 3", 1, 3, 3, 3},
      {"semestres, ligne 2", 2, 2, 5, 5},
      {"contrôle continu", 3, 1, 6, 6},
      {"autre notation", 0, 1, 1, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeNotationCourant = c.Notation;
    Courants();
    EXPECT_EQ(PeriodeLigneAppreciation(c.Ligne), c.Periode);
    EXPECT_EQ(EnregistrerAppreciationCase(S, c.Ligne, 2, QStringLiteral("Sérieux.")), AppreciationEnregistree);
    EXPECT_TRUE(ChercherAppreciationDuService(2, c.Stockee));
    EXPECT_EQ(AppreciationCase(S, c.Ligne, 2), QStringLiteral("Sérieux."));
    // An empty text deletes it.
    EXPECT_EQ(EnregistrerAppreciationCase(S, c.Ligne, 2, QString()), AppreciationEnregistree);
    EXPECT_FALSE(ChercherAppreciationDuService(2, c.Stockee));
  }
  TypeNotationCourant = 2;
  InverserCloturePeriode(5);
  ASSERT_TRUE(PeriodeCloturee(5));
  Courants();
  EXPECT_EQ(EnregistrerAppreciationCase(S, 2, 1, QStringLiteral("Trop tard.")), AppreciationPeriodeCloturee);
  EXPECT_FALSE(ChercherAppreciationDuService(1, 5));
  EXPECT_EQ(EnregistrerAppreciationCase(S, 1, 1, QStringLiteral("À temps.")), AppreciationEnregistree);
}

// Typed on a sub-service row, a comment goes to its parent service; only the head and the
// parent's teacher may write it, not the sub-service's own teacher.
TEST_F(SaisieAppreciations, LesAppreciationsDUnSousServiceSontCellesDuService) {
  Rubriques({1, 0, 0});
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, false));
  const uint32_t sous = NumeroEnregistrement(TableServices);
  TableServices->Professeur = Durand;
  ModifierEnregistrement(TableServices);
  EXPECT_EQ(ServicePorteurAppreciations(sous), S);
  EXPECT_EQ(ServicePorteurAppreciations(S), S);
  const uint32_t professeur = ProfesseurCourant;
  struct Cas {
    uint32_t Professeur;
    bool Autorise;
    const char* Texte;
  };
  for (const Cas& c : {Cas{1, true, "Oral soigné."}, Cas{Martin, true, "Oral très soigné."}, Cas{Durand, false, "Refusé."}}) {
    SCOPED_TRACE(c.Professeur);
    ProfesseurCourant = c.Professeur;
    EXPECT_EQ(SaisieAppreciationCaseAutorisee(sous), c.Autorise);
    Courants();
    EXPECT_EQ(EnregistrerAppreciationCase(sous, 1, 1, QString::fromUtf8(c.Texte)),
              c.Autorise ? AppreciationEnregistree : AppreciationNonAutorisee);
  }
  ProfesseurCourant = professeur;
  AllerAEnregistrement(TableServices, S);
  ASSERT_TRUE(ChercherAppreciationDuService(1, 1));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), QString::fromUtf8("Oral très soigné."));
  AllerAEnregistrement(TableServices, sous);
  EXPECT_FALSE(ChercherAppreciationDuService(1, 1));
}

// The editor opens on the first characters the shown rubrics leave room for; the whole text stays.
TEST_F(SaisieAppreciations, LEditeurOuvreUnTexteCoupe) {
  Rubriques({1, 1, 1});
  const QString long_ = QString(250, QChar(u'a'));
  ASSERT_TRUE(AjouterAppreciation(Yann, S, 3, 1, long_));
  Courants();
  CalculerCasesAppreciation();
  EXPECT_EQ(AppreciationCase(S, 1, 3), long_.left(180));
  EXPECT_EQ(TableAppreciations->Texte.EnQString(), long_);
  // A rubric outside 1..3 is rubric 1.
  EXPECT_EQ(AppreciationCase(S, 1, 7), QString());
}

}  // namespace
