/*
 * Checks the per-service student list of the report cards: its rows, averages, sort keys and
 * teacher comments, against a small school held in tables. The fixture fills the base, points the
 * global ModeleBulletinClient at its own Modele and sets the sort column; CalculerBulletinClient
 * then builds the rows from the base for one service and period. The text functions take no row
 * argument: they read the row that AllerLigneBulletinClient made current, so each test builds,
 * moves to a row, then reads or saves. Tables, current teacher and model are shared global state,
 * which TearDown resets.
 */
#include "../../model/EcoleDevoirs.h"

#include "KalAffBulletinClient.h"
#include "KalBulletin.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The whole points go above the low byte and the hundredths into it: N(8, 50) is 8 * 256 + 50 =
// 2098, read back as 8.50. Centiemes has to stay between 0 and 99, as 256 would carry into the
// points.
constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }

// Raised by the callback that SetUp installs. It lives outside the fixture because that lambda
// captures nothing and could not reach a member.
int Marques = 0;

// A grade text with the locale's decimal separator.
std::string D(const char* Texte) { return QString::fromUtf8(Texte).replace(u'.', QLocale().decimalPoint()).toStdString(); }

// Yann and Nolwenn (both "Le Gall") in class 2nde A, English by Martin (S); trimester 1
// current; the first template with teacher rubrics A and B shown.
class AffBulletinClient : public Devoirs {
 protected:
  uint32_t Nolwenn = 0;
  TypeBulletinClient Modele;

  // The base class must have created the tables before the second student and the class membership
  // are inserted. The marking callback comes last, so that changes made while preparing are not
  // counted.
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Nolwenn = Eleve(103, "Nolwenn", ClasseA);
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 121;
    rce.Classe = ClasseA;
    rce.Eleve = Nolwenn;
    // Leaves the membership without an end.
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    Rubriques(1);
    ModeleBulletinClient = &Modele;
    ColonneTriBulletinClient = 1;
    MesuresBulletinClient = TypeMesuresBulletinClient{};
    Marques = 0;
    FixerMarquageBase([] { ++Marques; });
  }

  // The rows are emptied while ModeleBulletinClient still points at Modele; with the pointer
  // already null the call would have no model to work on.
  void TearDown() override {
    FixerMarquageBase(nullptr);
    ViderBulletinClient();
    ModeleBulletinClient = nullptr;
    ProfesseurCourant = 0;
    OublierCalendrier();
    Devoirs::TearDown();
  }

  // Sets the shown flag for every template, with k < Affichees: 1 sets index 0 only, 2 sets
  // indexes 0 and 1. The guard puts the template position back on return, since the loop runs past
  // the last record.
  static void Rubriques(int Affichees) {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    PremierEnregistrement(TableBulletins, 0);
    while (StatutTable > 0) {
      TableBulletins->NombreRubriquesProfesseurs = 3;
      for (int k = 0; k < 3; ++k) TableBulletins->RubriquesProfesseurs[k].Affichee = k < Affichees ? 1 : 0;
      ModifierEnregistrement(TableBulletins);
      EnregistrementSuivant(TableBulletins, 0);
    }
  }

  // Creates an assignment for service S in period 1 with a single grade in it. The new record's
  // number is read straight after CreerDevoir, while it is still current, because the grade and
  // the statistics both refer to it. Each call adds another assignment, so two calls for one
  // student give "2/2".
  void Noter(uint32_t Eleve, ValeurNote Note) {
    const PaireServicePeriode lien{S, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(S, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
    CalculerStatistiquesDevoirNumero(d);
  }

  void Optionnel() {
    AllerAEnregistrement(TableServices, S);
    TableServices->Optionnel = 1;
    ModifierEnregistrement(TableServices);
  }

  // Each row in index 1 order: name, assignments, average.
  std::vector<std::string> Lignes() {
    // Rows count from 1, and the move returns false past the last one, which ends the loop. An
    // empty list gives an empty vector.
    std::vector<std::string> v;
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n) {
      QString nom, dev, moy;
      TexteNomEleveClient(nom);
      TexteNombreDevoirsClient(dev);
      TexteMoyenneEleveClient(moy);
      v.push_back((nom + u'|' + dev + u'|' + moy).toStdString());
    }
    return v;
  }

  // The rows built with each sort column, against the order expected.
  struct OrdreAttendu {
    int Colonne;
    std::vector<std::string> Ordre;
  };
  void Ordres(const std::vector<OrdreAttendu>& Cas) {
    for (const OrdreAttendu& c : Cas) {
      SCOPED_TRACE(c.Colonne);
      // The build reads the sort column, so it is set first and the rows are rebuilt for each
      // case.
      ColonneTriBulletinClient = c.Colonne;
      CalculerBulletinClient(S, 1);
      EXPECT_EQ(Lignes(), c.Ordre);
    }
  }

  // On success the loop stops on the matching row and leaves it current; the tests rely on this to
  // read Modele.Lignes and save comments afterwards.
  bool LigneDe(const char* Nom) {
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n) {
      QString nom;
      TexteNomEleveClient(nom);
      if (nom == QString::fromUtf8(Nom)) return true;
    }
    return false;
  }
};

TEST_F(AffBulletinClient, LignesTextesEtExtremesDUnServiceFacultatif) {
  Optionnel();
  Noter(Yann, N(8, 50));
  Noter(Nolwenn, N(12));
  CalculerBulletinClient(S, 1);
  // Name order; the optional 8.50 between brackets, not 12.00; below 10 out of the extremes.
  EXPECT_EQ(Lignes(), (std::vector<std::string>{"Le Gall Nolwenn|1/1|" + D("12.00"), "Le Gall Yann|1/1|" + D("(8.50)")}));
  QString basse, haute;
  TexteMoyenneBasseClient(basse);
  TexteMoyenneHauteClient(haute);
  EXPECT_EQ(basse.toStdString(), D("12.00"));
  EXPECT_EQ(haute.toStdString(), D("12.00"));
  // The service, its class and a template stay current.
  EXPECT_EQ(NumeroEnregistrement(TableServices), S);
  EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseA);
  EXPECT_NE(NumeroEnregistrement(TableBulletins), 0u);
}

// Without grades both students still get a row, but the two extremes treat the lack of an average
// differently: the lowest gives an empty text, the highest gives zero.
TEST_F(AffBulletinClient, SansMoyenneLaPlusHauteVautZeroEtLaPlusBasseRien) {
  CalculerBulletinClient(S, 1);
  EXPECT_EQ(NombreLignesBulletinClient(), 2u);
  QString basse, haute;
  TexteMoyenneBasseClient(basse);
  TexteMoyenneHauteClient(haute);
  EXPECT_EQ(basse, QString());
  EXPECT_EQ(haute.toStdString(), D("0.00"));
}

TEST_F(AffBulletinClient, ClesDeTri) {
  // With equal coefficients, 15 and 9 average (15 + 9) / 2 = 12.00.
  Noter(Yann, N(15));
  Noter(Yann, N(9));
  // Column 3: Nolwenn without grade (a code) comes before every real average.
  Ordres({
      {1, {"Le Gall Nolwenn||", "Le Gall Yann|2/2|" + D("12.00")}},
      {2, {"Le Gall Yann|2/2|" + D("12.00"), "Le Gall Nolwenn||"}},
      {3, {"Le Gall Nolwenn||", "Le Gall Yann|2/2|" + D("12.00")}},
  });
}

// The same with the grades on the other student: whichever student the build visits first gets
// his own key, not the first place or the last.
TEST_F(AffBulletinClient, LePremierEleveVisiteALaCleDeSaLigne) {
  Noter(Nolwenn, N(15));
  Noter(Nolwenn, N(9));
  Ordres({
      {2, {"Le Gall Nolwenn|2/2|" + D("12.00"), "Le Gall Yann||"}},
      {3, {"Le Gall Yann||", "Le Gall Nolwenn|2/2|" + D("12.00")}},
  });
}

TEST_F(AffBulletinClient, AppreciationsSaisiesCoupeesEtLignes) {
  ProfesseurCourant = Martin;
  // Shows the second rubric as well, since the cases write to rubrics 1 and 2.
  Rubriques(2);
  CalculerBulletinClient(S, 1);
  ASSERT_TRUE(LigneDe("Le Gall Yann"));
  const QString longue = QString(250, u'a');
  struct Cas {
    const char* Nom;
    int Rubrique;
    QString Texte;
    ResultatAppreciationBulletin Resultat;
    int Stockee;  // length stored, -1 none
  };
  // The cases run in order on the same row, each starting from what the previous one stored. 250
  // characters are kept whole when the comment is added, but 251 are cut to 210 when they replace
  // it; an empty text then deletes the record.
  const Cas cas[] = {
      {"vide sans appréciation", 1, QString(), AppreciationInchangee, -1},
      {"ajout entier", 1, longue, AppreciationEnregistree, 250},
      {"remplacement coupé à 210", 1, longue + u'b', AppreciationEnregistree, 210},
      {"courte", 2, QStringLiteral("Bien."), AppreciationEnregistree, 5},
      {"effacée", 1, QString(), AppreciationEnregistree, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const int marques = Marques;
    EXPECT_EQ(EnregistrerAppreciationClient(S, c.Rubrique, c.Texte), c.Resultat);
    EXPECT_EQ(Marques > marques, c.Resultat == AppreciationEnregistree);
    // The lookup takes only the rubric and the period, so the student and the service have to be
    // the current records.
    AllerAEnregistrement(TableEleves, Yann);
    AllerAEnregistrement(TableServices, S);
    const bool existe = ChercherAppreciationDuService(static_cast<uint32_t>(c.Rubrique), 1);
    EXPECT_EQ(existe ? TableAppreciations->Texte.EnQString().size() : -1, c.Stockee);
    // Shown: at most 210 characters, in lines.
    EXPECT_EQ(AppreciationClient(S, c.Rubrique).size(), std::min(c.Stockee < 0 ? 0 : c.Stockee, 210));
    QString texte;
    for (int i = 1; i <= NombreLignesAppreciationClient(c.Rubrique); ++i) {
      QString l;
      TexteLigneAppreciationClient(c.Rubrique, i, l);
      texte += l;
    }
    // The joined lines have as many characters as the shown text, so splitting loses none: the 250
    // stored give 210 here.
    EXPECT_EQ(texte.size(), std::min(c.Stockee < 0 ? 0 : c.Stockee, 210));
    const uint32_t lignes = Modele.Lignes->NombreLignes;
    // The row is as high as its longest rubric, and at least one line when both are empty.
    EXPECT_EQ(static_cast<int>(lignes), std::max({1, NombreLignesAppreciationClient(1), NombreLignesAppreciationClient(2)}));
  }
  // A short comment and an empty rubric: one line.
  const uint32_t lignes = Modele.Lignes->NombreLignes;
  EXPECT_EQ(lignes, 1u);
  // Rebuilt from the base, the same lines.
  CalculerBulletinClient(S, 1);
  ASSERT_TRUE(LigneDe("Le Gall Yann"));
  QString l;
  TexteLigneAppreciationClient(2, 1, l);
  EXPECT_EQ(l.toStdString(), "Bien.");
}

TEST_F(AffBulletinClient, AutreProfesseurEtPeriodeClotureeRefusent) {
  ProfesseurCourant = Durand;
  CalculerBulletinClient(S, 1);
  ASSERT_TRUE(LigneDe("Le Gall Yann"));
  // The unary plus hands the macro a promoted copy instead of a reference to the field.
  EXPECT_EQ(+Modele.Lignes->Modifiable, 0);
  EXPECT_EQ(EnregistrerAppreciationClient(S, 1, QStringLiteral("x")), AppreciationNonAutorisee);
  ProfesseurCourant = Martin;
  InverserCloturePeriode(1);
  // Taken after the period is closed, so that only a mark made by the refused save would show.
  const int marques = Marques;
  CalculerBulletinClient(S, 1);
  ASSERT_TRUE(LigneDe("Le Gall Yann"));
  // The row stays editable for the service's own teacher although the period is closed; the
  // closure is reported only when saving.
  EXPECT_EQ(+Modele.Lignes->Modifiable, 1);
  EXPECT_EQ(EnregistrerAppreciationClient(S, 1, QStringLiteral("x")), AppreciationPeriodeCloturee);
  EXPECT_EQ(NombreAppreciations(), 0u);
  EXPECT_EQ(Marques, marques);
}

TEST_F(AffBulletinClient, SansModeleRienNeSeFait) {
  ModeleBulletinClient = nullptr;
  CalculerBulletinClient(S, 1);
  EmpilerPositionBulletinClient();
  DepilerPositionBulletinClient();
  ViderBulletinClient();
  EXPECT_EQ(NombreLignesBulletinClient(), 0u);
  EXPECT_EQ(Modele.Lignes, nullptr);
  // Starts non-empty to show that the function clears its output even without a model.
  QString t = QStringLiteral("x");
  TexteMoyenneHauteClient(t);
  EXPECT_EQ(t, QString());
}

}  // namespace
