#include "KalPrBulletinClient.h"

#include "EcoleNotes.h"

#include "EcnOnglets.h"
#include "KalAffBulletinClient.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalProfesseur.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LargeursAppreciations, LesRubriquesAfficheesSePartagentLeReste) {
  struct Cas {
    uint8_t Rubriques;
    std::array<int32_t, 6> Attendues;
  } cas[] = {
      {0b111, {200, 50, 50, 234, 233, 233}}, {0b101, {200, 50, 50, 350, 0, 350}},
      {0b010, {200, 50, 50, 0, 700, 0}},     {0b110, {200, 50, 50, 0, 350, 350}},
      {0b000, {200, 50, 50, 0, 0, 0}},
  };
  for (const Cas& c : cas) EXPECT_EQ(LargeursAppreciations(1000, 50, 200, c.Rubriques), c.Attendues) << int(c.Rubriques);
  // A page narrower than the fixed columns leaves the rubrics nothing, never less.
  EXPECT_EQ(LargeursAppreciations(100, 50, 200, 0b111), (std::array<int32_t, 6>{200, 50, 50, 0, 0, 0}));
}

// The grade fixture in the BULLETINS area, every template showing the rubrics given.
class FeuillesAppreciations : public ListesDeNotes {
 protected:
  void SetUp() override {
    ListesDeNotes::SetUp();
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    Rubriques(0b101);
    InitialiserParametresImpressionAppreciations();
  }
  // The BULLETINS area's request from the list Liste: the class selected and Martin's English
  // chosen in the service pick list.
  // The class selected is 2nde A unless Classe is given.
  TDemandeImpression Feuilles(uint8_t Liste = 3, uint8_t Choix = ChoixExtraction, uint32_t Classe = 0) const {
    TDemandeImpression d = DemandeDe(OngletBulletins, Liste, {Classe != 0 ? Classe : ClasseA}, Choix, 3);
    d.ServiceChoisi = S;
    return d;
  }
  void TearDown() override {
    ModeleBulletinClient = nullptr;
    ListesDeNotes::TearDown();
  }
  static void Rubriques(uint8_t Affichees) {
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    for (PremierEnregistrement(TableBulletins, 0); StatutTable > 0; EnregistrementSuivant(TableBulletins, 0)) {
      TableBulletins->NombreRubriquesProfesseurs = 3;
      for (int k = 0; k < 3; ++k) TableBulletins->RubriquesProfesseurs[k].Affichee = (Affichees >> k) & 1;
      ModifierEnregistrement(TableBulletins);
    }
  }
  // Stores a student's comment of rubric k in the service for the current period.
  static void Commenter(uint32_t Service, const QString& Nom, int k, const QString& Texte) {
    TypeBulletinClient modele;
    ModeleBulletinClient = &modele;
    CalculerBulletinClient(Service, static_cast<uint32_t>(PeriodeCourante));
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n) {
      QString t;
      TexteNomEleveClient(t);
      if (t == Nom) {
        EXPECT_EQ(EnregistrerAppreciationClient(Service, k, Texte), AppreciationEnregistree);
        break;
      }
    }
    ViderBulletinClient();
    ModeleBulletinClient = nullptr;
  }
};

// Students whose names part only in their middle: the sheet prints each name with its whole first
// names, once, and every name ends before the number of grades.
TEST_F(FeuillesAppreciations, ChaqueNomEntierEtDistinctDansSaColonne) {
  const std::pair<const char*, const char*> eleves[] = {{"Vasconcelos-Ferreira", "Ana-Margarida-Sofia"},
                                                        {"Vasconcelos-Pereira", "Ana-Margarida-Sofia"},
                                                        {"Ben Abdallah", "Samir"},
                                                        {"Ben Abdellah", "Samir"}};
  QStringList noms = {u"Le Gall Yann"_s, u"Le Gall Anna"_s};
  uint32_t id = 500;
  for (const auto& [nom, prenoms] : eleves) {
    auto e = Zero<TypeEleve>();
    e.Identifiant = id;
    e.Nom.Affecter(QString::fromUtf8(nom));
    e.Prenoms.Affecter(QString::fromUtf8(prenoms));
    e.Annees[1].Classe = ClasseA;
    Membre(id + 100, ClasseA, Inserer(TableEleves, e));
    noms << QString::fromUtf8(nom) + u' ' + QString::fromUtf8(prenoms);
    ++id;
  }
  TypeBulletinClient ecran;
  ModeleBulletinClient = &ecran;
  MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  for (const QString& n : noms) EXPECT_EQ(pages[0].count(n), 1) << n.toStdString() << "\n" << pages[0].toStdString();
  const std::vector<Mot> mots = Mots();
  double dev = -1;
  for (const Mot& m : mots)
    if (m.Texte == u"Dev."_s) dev = m.X1;
  ASSERT_GT(dev, 0);
  for (const Mot& m : mots)
    if (m.Texte.startsWith(u"Ana-"_s) || m.Texte == u"Samir"_s || m.Texte == u"Yann"_s) EXPECT_LT(m.X2, dev) << m.Texte.toStdString();
}

TEST_F(FeuillesAppreciations, LesRubriquesDuModeleLeursTitresEtLesMoyennes) {
  Commenter(S, u"Le Gall Yann"_s, 3, u"Continuez ainsi"_s);
  TypeBulletinClient ecran;
  ModeleBulletinClient = &ecran;
  MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
  EXPECT_EQ(ModeleBulletinClient, &ecran);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  for (const QString& t : {u"APPRECIATIONS"_s, u"Classe : 2nde A / Service : Anglais / Professeur : Martin"_s, u"Nom"_s,
                           u"Dev."_s, u"Note"_s, u"Comportement"_s, u"Conseils"_s, u"Continuez ainsi"_s,
                           u"Moyenne de classe : "_s, u"Moyenne inf. : "_s, u"Moyenne sup. : "_s, u"Page : 1"_s})
    EXPECT_TRUE(p.contains(t)) << t.toStdString() << "\n" << p.toStdString();
  EXPECT_FALSE(p.contains(u"Progression"_s));
  EXPECT_LT(p.indexOf(u"Le Gall Anna"_s), p.indexOf(u"Le Gall Yann"_s));
  // "Comportement" and "Conseils" share the rest; the comment stands in the third column.
  const std::vector<Mot> mots = Mots();
  auto x = [&mots](const QString& t) {
    for (const Mot& m : mots)
      if (m.Texte == t) return m.X1;
    return -1.0;
  };
  ASSERT_GT(x(u"Conseils"_s), 0);
  EXPECT_GT(x(u"Conseils"_s), x(u"Comportement"_s));
  EXPECT_GE(x(u"Continuez"_s), x(u"Conseils"_s) - 20);

  // Only the second rubric: it takes the whole rest.
  Rubriques(0b010);
  MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
  const QString seule = Pages().value(0);
  EXPECT_TRUE(seule.contains(u"Progression"_s));
  EXPECT_FALSE(seule.contains(u"Comportement"_s));
  EXPECT_FALSE(seule.contains(u"Continuez"_s));
}

TEST_F(FeuillesAppreciations, UnServiceSansEleveImprimeDesTirets) {
  MoteurImpressionAppreciations(Feuilles(3, ChoixExtraction, ClasseC), LigneServiceCourantSelection);
  const QString p = Pages().value(0);
  EXPECT_TRUE(p.contains(u"Classe : 1ere C"_s)) << p.toStdString();
  for (const QString& t : {u"Moyenne de classe : -"_s, u"Moyenne inf. : -"_s, u"Moyenne sup. : -"_s})
    EXPECT_TRUE(p.contains(t)) << t.toStdString() << "\n" << p.toStdString();
}

// A comment of five lines pushes the next student below its last line; two lines keep the step.
TEST_F(FeuillesAppreciations, UnLongCommentaireRepousseLaLigneSuivante) {
  // Three narrow rubrics on a portrait page, comments larger than the names; 180 characters.
  Rubriques(0b111);
  ParametresImpressionAppreciations.Portrait[0] = 1;
  ParametresImpressionAppreciations.TailleStandard[0] = 5;
  ParametresImpressionAppreciations.TailleCommentaires[0] = 8;
  QString long5;
  for (int i = 0; i < 35; ++i) long5 += u"bien "_s;
  long5 += u"FIN"_s;
  Commenter(S, u"Le Gall Anna"_s, 1, long5);
  MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
  const std::vector<Mot> mots = Mots();
  const Mot *fin = nullptr, *anna = nullptr, *yann = nullptr;
  for (const Mot& m : mots) {
    if (m.Texte == u"FIN"_s) fin = &m;
    if (m.Texte == u"Anna"_s) anna = &m;
    if (m.Texte == u"Yann"_s) yann = &m;
  }
  ASSERT_TRUE(fin && anna && yann) << TextePdf(Fichier).toStdString();
  const double ligne = anna->Y2 - anna->Y1;
  EXPECT_GT(fin->Y1 - anna->Y1, 3 * ligne) << "at least four lines";
  EXPECT_GT(yann->Y1, fin->Y2);

  Commenter(S, u"Le Gall Anna"_s, 1, u"Deux lignes"_s);
  MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
  double a = 0, y = 0;
  for (const Mot& m : Mots()) {
    if (m.Texte == u"Anna"_s) a = m.Y1;
    if (m.Texte == u"Yann"_s) y = m.Y1;
  }
  EXPECT_NEAR(y - a, 3 * ligne, ligne / 2 + 1);
}

// The sheet follows the tab's sort column, whichever student the build visits first: Yann has
// one graded assignment and 14, Anna two and a lower average.
TEST_F(FeuillesAppreciations, LaFeuilleSuitLaColonneDeTri) {
  struct Cas {
    int Colonne;
    bool AnnaDAbord;
  };
  for (const Cas& c : {Cas{1, true}, Cas{2, true}, Cas{3, false}}) {
    ColonneTriBulletinClient = c.Colonne;
    MoteurImpressionAppreciations(Feuilles(), LigneServiceCourantSelection);
    const QString p = Pages().value(0);
    ASSERT_TRUE(p.contains(u"Le Gall Anna"_s) && p.contains(u"Le Gall Yann"_s)) << p.toStdString();
    EXPECT_EQ(p.indexOf(u"Le Gall Anna"_s) < p.indexOf(u"Le Gall Yann"_s), c.AnnaDAbord) << c.Colonne;
  }
  ColonneTriBulletinClient = 1;
}

TEST_F(FeuillesAppreciations, ToutSurLesProfesseursUnePageParService) {
  MoteurImpressionAppreciations(Feuilles(2, ChoixTout), LigneServiceCourantSelection);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 3) << TextePdf(Fichier).toStdString();
  // Durand (2nde B, 1ere C) before Martin, by name.
  EXPECT_TRUE(pages[0].contains(u"Professeur : Durand"_s));
  EXPECT_TRUE(pages[1].contains(u"Professeur : Durand"_s));
  EXPECT_TRUE(pages[2].contains(u"Classe : 2nde A / Service : Anglais / Professeur : Martin"_s));
  for (const QString& p : pages) EXPECT_EQ(p.count(u"APPRECIATIONS"_s), 1);
  EXPECT_EQ(ListeServicesCourante, nullptr);
}

// Each sheet takes the period chosen for its own class's notation type, whichever class
// record happens to be current.
TEST_F(FeuillesAppreciations, ChaqueFeuilleALaPeriodeDuTypeDeSaClasse) {
  AllerAEnregistrement(TableClasses, ClasseB);
  TableClasses->TypeNotation = 2;
  ModifierEnregistrement(TableClasses);
  PeriodeChoisieParType[2] = 2;  // the second semester
  const int32_t semestre = PeriodeCouranteDuType(2);
  ASSERT_NE(semestre, PeriodeCourante);
  Commenter(S, u"Le Gall Yann"_s, 1, u"Trimestre de Yann"_s);
  PeriodeCourante = semestre;
  Commenter(S2, u"Le Gall Maïwenn"_s, 1, u"Semestre de Maiwenn"_s);
  PeriodeCourante = 1;
  // From the teachers list: Durand's 2nde B in semesters, Martin's 2nde A in trimesters.
  AllerAEnregistrement(TableClasses, ClasseA);
  MoteurImpressionAppreciations(Feuilles(2, ChoixTout), LigneServiceCourantSelection);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Trimestre de Yann"_s)) << texte.toStdString();
  EXPECT_TRUE(texte.contains(u"Semestre de Maiwenn"_s)) << texte.toStdString();
  EXPECT_EQ(PeriodeCourante, 1);
}

}  // namespace
