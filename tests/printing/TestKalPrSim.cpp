#include "DemandeDirecte.h"
#include "KalPrSim.h"

#include "EcoleSimulations.h"
#include "../model/EcoleHomonymes.h"
#include "PatienterImp.h"

#include <QImage>
#include <QTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

TEST(LargeursSimulation, PremiereColonneEtLesAutres) {
  struct Cas {
    uint32_t n, Premiere, Autre;
  } cas[] = {{2, 500, 500}, {3, 333, 333}, {8, 500, 71}, {10, 400, 66},
               // Four shares would leave the others nothing (n = 4) or less than a figure.
               {4, 500, 166}, {5, 500, 125}, {7, 500, 83}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(LargeurColonneSimulation(1, c.n, 1000), c.Premiere);
    for (uint32_t i = 2; i <= c.n; ++i) EXPECT_EQ(LargeurColonneSimulation(i, c.n, 1000), c.Autre);
  }
  EXPECT_EQ(LargeurColonneSimulation(1, 0, 1000), 0u);
  EXPECT_EQ(LargeurColonneSimulation(2, 1, 1000), 0u);
}

TEST(LargeursSimulation, CoefficientsSousLeurFormeLaPlusCourte) {
  struct Cas {
    int16_t Coefficient;
    const char* Texte;
  } cas[] = {{256, "1"}, {256 + 50, "1,5"}, {25, "0,25"}, {2 * 256 + 5, "2,05"}, {0, "0"}, {12 * 256, "12"}};
  for (const Cas& c : cas) EXPECT_EQ(TexteCoefficientSimulation(c.Coefficient), QString::fromUtf8(c.Texte));
}

struct Mot {
  QString Texte;
  double X, Y, X2, Y2;
};

// Word boxes of pdftotext -bbox, page by page.
std::vector<std::vector<Mot>> MotsDuFichier(const QString& Fichier) {
  const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
  std::vector<std::vector<Mot>> pages;
  const QRegularExpression re(
      uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(u"<page"))
      pages.emplace_back();
    else if (!pages.empty())
      pages.back().push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                              m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return pages;
}

// The figures of the first page of the file, each with a pixel column of air (a quarter of a
// point) between its ink and the grid line on either side; the number of figures seen.
int ChiffresDegagesDesLignes(const QString& Fichier, const QString& Image) {
  const std::vector<std::vector<Mot>> mots = MotsDuFichier(Fichier);
  if (mots.empty()) return 0;
  // The page at 4 pixels a point.
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"288"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, u"-singlefile"_s, Fichier, Image});
  const QImage image(Image + u".png"_s);
  if (image.isNull()) return 0;
  const auto sombre = [&image](int x, int y) {
    const QColor p = image.pixelColor(x, y);
    // Lines and ink, smoothed; neither the yellow nor the cyan background.
    return std::max({p.red(), p.green(), p.blue()}) < 235;
  };
  int chiffres = 0;
  for (const Mot& m : mots[0]) {
    if (!QRegularExpression(u"^\\(?\\d+,\\d\\d\\)?$"_s).match(m.Texte).hasMatch()) continue;
    ++chiffres;
    // A grid line runs down the whole height of the word's box and past it; the ink does not.
    const int haut = static_cast<int>(m.Y * 4) - 3, bas = static_cast<int>(m.Y2 * 4) + 3;
    const auto ligne = [&](int x) {
      for (int y = haut; y <= bas; ++y)
        if (!sombre(x, y)) return false;
      return true;
    };
    const int milieu = static_cast<int>((m.X + m.X2) / 2 * 4);
    int apres = milieu, avant = milieu;
    while (apres < image.width() - 1 && !ligne(apres)) ++apres;
    while (avant > 0 && !ligne(avant)) --avant;
    // The ink: dark within the box, in a column no line crosses above or below it.
    int gauche = apres, droite = avant;
    for (int x = avant + 1; x < apres; ++x)
      for (int y = haut + 3; y <= bas - 3; ++y)
        if (sombre(x, y) && !sombre(x, haut) && !sombre(x, bas)) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x);
        }
    EXPECT_GE(apres - droite - 1, 4) << m.Texte.toStdString() << " at " << m.X2;
    EXPECT_GE(gauche - avant - 1, 4) << m.Texte.toStdString() << " at " << m.X;
  }
  return chiffres;
}

class SimulationsPdf : public SimulationsImprimees {
 protected:
  // The request of the results area for those classes of the class list, from the list Liste.
  TDemandeImpression Demande(const std::vector<uint32_t>& Classes, uint8_t Choix = ChoixSelection,
                             uint8_t Liste = 3) const {
    return DemandeDe(OngletResultats, Liste, Classes, Choix, 3);
  }
  void TearDown() override {
    ViderVisualisationSimulation();
    ContexteVisualisationSimulationCourant = nullptr;
    ContexteSimulation.ColonneTri = 0;
    SimulationsImprimees::TearDown();
  }
  std::vector<std::vector<Mot>> MotsParPage() const { return MotsDuFichier(Fichier); }
  static const Mot* Premier(const std::vector<Mot>& Mots, const QString& Texte) {
    for (const Mot& m : Mots)
      if (m.Texte == Texte) return &m;
    return nullptr;
  }
  // The words on the line of a word, left to right.
  static std::vector<Mot> SurLaLigne(const std::vector<Mot>& Mots, const Mot& Repere) {
    std::vector<Mot> v;
    for (const Mot& m : Mots)
      if (std::abs((m.Y + m.Y2) / 2 - (Repere.Y + Repere.Y2) / 2) < 2) v.push_back(m);
    std::sort(v.begin(), v.end(), [](const Mot& a, const Mot& b) { return a.X < b.X; });
    return v;
  }
  // The figures of a student's row from pdftohtml, left to right, "*" before a bold one.
  QStringList Rangee(const QString& Prenom) const {
    const QString xml = SortieOutil(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, Fichier});
    const QRegularExpression re(uR"re(<text top="(\d+)" left="(\d+)"[^>]*>(.*?)</text>)re"_s);
    struct Texte {
      int Haut, Gauche;
      QString Contenu;
    };
    std::vector<Texte> textes;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
      const auto m = it.next();
      textes.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
    }
    int haut = -1000;
    for (const Texte& t : textes)
      if (t.Contenu.contains(Prenom)) haut = t.Haut;
    std::sort(textes.begin(), textes.end(), [](const Texte& a, const Texte& b) { return a.Gauche < b.Gauche; });
    QStringList rangee;
    for (const Texte& t : textes) {
      if (std::abs(t.Haut - haut) > 4 || t.Contenu.contains(Prenom)) continue;
      QString c = t.Contenu;
      const bool gras = c.startsWith(u"<b>"_s);
      c.remove(u"<b>"_s).remove(u"</b>"_s);
      rangee << (gras ? u"*"_s : QString()) + c.trimmed();
    }
    return rangee;
  }
};

TEST_F(SimulationsPdf, EnTeteEnEscalierEtMeilleuresMoyennesEnGras) {
  MoteurSimulations(Demande({ClasseA}));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  for (const QString& t : {u"Liste des Simulations"_s, u"de la classe 2nde A"_s, u"ELEVE"_s, u"Alpha"_s, u"Delta"_s,
                           u"Bulletin"_s, u"1,5"_s, u"MOYENNE DE LA CLASSE"_s,
                           u"* Meilleur moyenne simulée en gras"_s, u"Page : 1"_s, TexteMarqueProduit})
    EXPECT_TRUE(pages[0].contains(t)) << t.toStdString() << "\n" << pages[0].toStdString();

  // The slanted service titles come out letter by letter.
  EXPECT_TRUE(SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(u'\n').contains(u"AnglaisMaths"_s));

  // One line per entry, a row height apart, each lower than the one before.
  const std::vector<std::vector<Mot>> mots = MotsParPage();
  ASSERT_EQ(mots.size(), 1u);
  const Mot* alpha = Premier(mots[0], u"Alpha"_s);
  const Mot* delta = Premier(mots[0], u"Delta"_s);
  const Mot* bulletin = Premier(mots[0], u"Bulletin"_s);
  ASSERT_TRUE(alpha && delta && bulletin);
  EXPECT_GT(delta->Y, alpha->Y + 1);
  EXPECT_NEAR(bulletin->Y - delta->Y, delta->Y - alpha->Y, 1.0);
  // Each line holds its coefficients: Alpha's maths cell is empty, Delta's "2" and "1".
  QStringList ligneAlpha, ligneDelta;
  for (const Mot& m : SurLaLigne(mots[0], *alpha)) ligneAlpha << m.Texte;
  for (const Mot& m : SurLaLigne(mots[0], *delta)) ligneDelta << m.Texte;
  EXPECT_EQ(ligneAlpha, (QStringList{u"Alpha"_s, u"1,5"_s}));
  EXPECT_EQ(ligneDelta, (QStringList{u"Delta"_s, u"2"_s, u"1"_s}));

  // The empty cell of Alpha's line under maths is yellow.
  const std::vector<Mot> delta2 = SurLaLigne(mots[0], *delta);
  const Mot& mathsDelta = delta2.back();
  const QString base = Dossier.filePath(u"page"_s);
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-png"_s, u"-singlefile"_s, Fichier, base});
  const QImage image(base + u".png"_s);
  ASSERT_FALSE(image.isNull());
  const QColor jaune = image.pixelColor(static_cast<int>((mathsDelta.X + mathsDelta.X2) / 2),
                                        static_cast<int>((alpha->Y + alpha->Y2) / 2));
  EXPECT_GT(jaune.red(), 200);
  EXPECT_GT(jaune.green(), 200);
  EXPECT_LT(jaune.blue(), 80);
  // English's cell beside it is not.
  const Mot anglaisAlpha = SurLaLigne(mots[0], *alpha).back();
  const QColor blanc =
      image.pixelColor(static_cast<int>(anglaisAlpha.X2 + 2), static_cast<int>((alpha->Y + alpha->Y2) / 2));
  EXPECT_GT(blanc.blue(), 200);

  // Entries, then English and maths: the best simulated averages bold, ties both, never "Bulletin".
  EXPECT_EQ(Rangee(u"Yann"_s), (QStringList{u"*12,00"_s, u"10,67"_s, u"10,00"_s, u"12,00"_s, u"8,00"_s}));
  EXPECT_EQ(Rangee(u"Anne"_s), (QStringList{u"*16,00"_s, u"15,33"_s, u"15,00"_s, u"16,00"_s, u"14,00"_s}));
  EXPECT_EQ(Rangee(u"Erwan"_s), (QStringList{u"*10,00"_s, u"*10,00"_s, u"10,00"_s, u"10,00"_s, u"10,00"_s}));
}

// Every average clear of the grid lines around its cell, at the default and the largest standard
// size, in landscape and portrait: a pixel column of air between its ink and each line.
TEST_F(SimulationsPdf, LesMoyennesNeTouchentPasLesLignesDeLaGrille) {
  struct Cas {
    int32_t Taille;
    uint8_t Portrait;
  } cas[] = {{6, 0}, {8, 0}, {6, 1}, {8, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Taille << " " << int(c.Portrait));
    ParametresImpressionSimulations.TailleStandard[3] = c.Taille;
    ParametresImpressionSimulations.Portrait[3] = c.Portrait;
    MoteurSimulations(Demande({ClasseA}));
    ASSERT_EQ(MotsParPage().size(), 1u);
    const int chiffres = ChiffresDegagesDesLignes(Fichier, Dossier.filePath(u"grille"_s));
    // Three students and the class's row, each with its three entries and two subjects.
    EXPECT_EQ(chiffres, 4 * 5);
  }
}

TEST_F(SimulationsPdf, LeNomDuProfesseurSousLaMatiereAvecLOption) {
  for (uint8_t avec : {0, 1}) {
    SCOPED_TRACE(int(avec));
    ParametresImpressionSimulations.AvecNomProfesseur[3] = avec;
    MoteurSimulations(Demande({ClasseA}));
    const QString texte = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(u'\n');
    EXPECT_TRUE(texte.contains(u"Anglais"_s));
    EXPECT_EQ(texte.contains(u"Martin"_s), avec == 1);
    EXPECT_EQ(texte.contains(u"Durand"_s), avec == 1);
  }
}

TEST_F(SimulationsPdf, LesElevesDansLOrdreDeLEcranQuiNeChangePas) {
  ContexteVisualisationSimulationCourant = &ContexteSimulation;
  TypeTableauIndices classe;
  InitialiserEnsemble(classe);
  AjouterElementEnFin(ClasseA, classe);
  CalculerVisualisationSimulation(classe);
  LibererEnsemble(classe);
  // Sorted on Alpha's averages, best first.
  ContexteSimulation.ColonneTri = 1;
  TrierVisualisationSimulation();
  // The print command takes the screen's sort into the request.
  TDemandeImpression demande = Demande({ClasseA});
  demande.ColonneTriSimulation = 1;
  MoteurSimulations(demande);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const qsizetype anne = pages[0].indexOf(u"Le Gall Anne"_s), yann = pages[0].indexOf(u"Le Gall Yann"_s),
                  erwan = pages[0].indexOf(u"Le Gall Erwan"_s);
  EXPECT_TRUE(anne >= 0 && anne < yann && yann < erwan) << pages[0].toStdString();
  EXPECT_EQ(ContexteVisualisationSimulationCourant, &ContexteSimulation);
  EXPECT_EQ(ContexteSimulation.Classe, ClasseA);
  EXPECT_EQ(ContexteSimulation.ColonneTri, 1);
  EXPECT_EQ(NombreLignesSimulation(), 3u);
  EXPECT_FALSE(ContexteImpressionSimulationActif);
  EXPECT_EQ(ContexteImpressionSimulation.Lignes, nullptr);
}

TEST_F(SimulationsPdf, UnSautDePageRepeteLEnTeteEnEscalier) {
  EXPECT_TRUE(AjouterRelationClasseSimulation(ClasseB, Alpha));
  for (uint32_t i = 0; i < 70; ++i) {
    const uint32_t e = Eleve(200 + i, QStringLiteral("E%1").arg(i, 2, 10, QChar(u'0')).toUtf8().constData(), ClasseB);
    Membre(300 + i, ClasseB, e);
  }
  ParametresImpressionSimulations.TailleStandard[3] = 8;
  MoteurSimulations(Demande({ClasseB}));
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  for (qsizetype p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    for (const QString& t : {u"de la classe 2nde B"_s, u"ELEVE"_s, u"Alpha"_s, u"Bulletin"_s,
                             u"* Meilleur moyenne simulée en gras"_s, u"Page : %1"_s.arg(p + 1)})
      EXPECT_TRUE(pages[p].contains(t)) << t.toStdString();
  }
  EXPECT_TRUE(pages.back().contains(u"MOYENNE DE LA CLASSE"_s));
  EXPECT_FALSE(pages.front().contains(u"MOYENNE DE LA CLASSE"_s));
  EXPECT_TRUE(pages.back().contains(u"Le Gall E69"_s));
}

TEST_F(SimulationsPdf, UneInterruptionArreteAvantLaClasseSuivante) {
  EXPECT_TRUE(AjouterRelationClasseSimulation(ClasseB, Delta));
  Interaction.Reponses = {mrYes};
  const TDemandeImpression demande = Demande({ClasseA, ClasseB});
  EXPECT_TRUE(InterrompreQuand([&] { return ContexteImpressionSimulation.Classe == ClasseA; },
                               [&demande] { ImprimerSimulations(demande); }));
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"de la classe 2nde A"_s));
  EXPECT_TRUE(pages[0].contains(u"MOYENNE DE LA CLASSE"_s));
  EXPECT_FALSE(ContexteImpressionSimulationActif);
  EXPECT_EQ(PatienterImp, nullptr);
}

// Heights measured down to 0 or below (a page narrower than the names) are taken as 1: a
// height of 0 or less would not give the small font the measure asks for.

TEST_F(SimulationsPdf, UnePageTropEtroiteNeDonneJamaisUneHauteurNulle) {
  MoteurSimulations(Demande({ClasseA}));
  const std::vector<Mot> mots = MotsParPage().at(0);
  // The staircase's "ELEVE" ("Bulletin" is cut on the narrow page).
  const Mot* large = Premier(mots, u"ELEVE"_s);
  ASSERT_NE(large, nullptr);
  const double normal = large->Y;
  for (uint8_t avec : {0, 1}) {
    SCOPED_TRACE(int(avec));
    TypeParametresImpressionResultats& r = ParametresImpressionSimulations;
    r.MargeGauche[3] = r.MargeDroite[3] = 145;
    r.AvecNomProfesseur[3] = avec;
    MoteurSimulations(Demande({ClasseA}));
    ASSERT_EQ(Pages().size(), 1);
    // The header band measured at the smallest height: the staircase much higher up.
    const std::vector<Mot> motsEtroits = MotsParPage().at(0);
    const Mot* etroit = Premier(motsEtroits, u"ELEVE"_s);
    ASSERT_NE(etroit, nullptr);
    EXPECT_LT(etroit->Y, normal / 2) << etroit->Y << " " << normal;
  }
}

TEST_F(SimulationsPdf, UneErreurDeLImprimanteRendAuxEcransLeurContexte) {
  EXPECT_TRUE(AjouterRelationClasseSimulation(ClasseB, Delta));
  ContexteVisualisationSimulationCourant = &ContexteSimulation;
  AllerAEnregistrement(TableClasses, ClasseC);
  // The job ended behind the engine's back once the first class is printed.
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [this] {
    if (ContexteImpressionSimulation.Classe == ClasseA && Imprimante.ImpressionEnCours) Imprimante.TerminerDocument();
  });
  minuterie.start(0);
  EXPECT_THROW(MoteurSimulations(Demande({ClasseA, ClasseB})), EVekPrinter);
  minuterie.stop();
  EXPECT_EQ(ContexteVisualisationSimulationCourant, &ContexteSimulation);
  EXPECT_FALSE(ContexteImpressionSimulationActif);
  EXPECT_EQ(ContexteImpressionSimulation.Lignes, nullptr);
  EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseC);
}

TEST_F(SimulationsPdf, LaSelectionParNumeroToutParNom) {
  struct Cas {
    uint8_t Choix;
    std::vector<uint32_t> Choisies;
    QStringList Classes;
  } cas[] = {
      {ChoixSelection, {ClasseB, ClasseA}, {u"2nde A"_s, u"2nde B"_s}},
      {ChoixTout, {}, {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s}},
      {ChoixExtraction, {ClasseA}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.Choix));
    MoteurSimulations(Demande(c.Choisies, c.Choix));
    QStringList classes;
    const QStringList pages = Pages();
    for (const QString& p : pages) {
      const auto m = QRegularExpression(u"de la classe (\\S+ \\S+)"_s).match(p);
      if (m.hasMatch()) classes << m.captured(1);
    }
    EXPECT_EQ(classes, c.Classes);
    // Nothing to print: the mark alone, on one page.
    if (c.Classes.isEmpty()) {
      ASSERT_EQ(pages.size(), 1);
      EXPECT_EQ(pages[0].trimmed(), TexteMarqueProduit);
    }
  }
}

// A teacher's request prints only the classes he is main teacher of (2nde A), whatever the scope
// and whatever else the request selects; the head's prints them all.
TEST_F(SimulationsPdf, UnEnseignantNImprimeQueSesClassesDeProfPrincipal) {
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  struct Cas {
    uint32_t Professeur;
    uint8_t Choix;
    std::vector<uint32_t> Choisies;
    QStringList Classes;
  } cas[] = {
      {0, ChoixTout, {}, {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s}},
      {Martin, ChoixTout, {}, {u"2nde A"_s}},
      {Martin, ChoixSelection, {ClasseC, ClasseB, ClasseA}, {u"2nde A"_s}},
      {Durand, ChoixTout, {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Professeur << " " << int(c.Choix));
    TDemandeImpression d = Demande(c.Choisies, c.Choix);
    d.ProfesseurPrincipal = c.Professeur;
    MoteurSimulations(d);
    const QString texte = TextePdf(Fichier);
    QStringList classes;
    for (auto it = QRegularExpression(u"de la classe (\\S+ \\S+)"_s).globalMatch(texte); it.hasNext();)
      classes << it.next().captured(1);
    EXPECT_EQ(classes, c.Classes);
    for (const char* autre : {"1ere C", "2nde B"})
      if (!c.Classes.contains(QString::fromUtf8(autre))) {
        EXPECT_FALSE(texte.contains(QString::fromUtf8(autre))) << autre;
      }
  }
}

// The subjects and teachers lists open the results dialog: what is edited there is printed, on
// the classes of the class list. The list is the request's, the one shown when the command started.
TEST_F(SimulationsPdf, LesReglagesDuDialogueDesResultatsPourLesMatieresEtLesProfesseurs) {
  for (uint8_t liste : {1, 2}) {
    SCOPED_TRACE(int(liste));
    VarianteResultats = liste - 1;
    VarianteSimulations = 3;
    ParametresImpressionResultats.TitreDePage[liste - 1].Affecter(u"Conseil de décembre"_s);
    ParametresImpressionResultats.Portrait[liste - 1] = 1;
    ParametresImpressionSimulations.Portrait[3] = 0;
    // The class list is shown now (the fixture's): the engine follows the request.
    MoteurSimulations(Demande({ClasseA}, ChoixSelection, liste));
    const QString texte = Pages().join(QString());
    EXPECT_TRUE(texte.contains(u"Conseil de décembre"_s)) << texte.toStdString();
    EXPECT_TRUE(texte.contains(u"de la classe 2nde A"_s));
    EXPECT_FALSE(texte.contains(u"Liste des Simulations"_s));
    EXPECT_TRUE(InfoPdf(Fichier, u"Page size"_s).startsWith(u"595 x 842"_s)) << InfoPdf(Fichier, u"Page size"_s).toStdString();
  }
}

// 2nde A with its look-alike students, printed to PDF from the class list.
class SimulationsHomonymes : public EcoleHomonymes {
 protected:
  void SetUp() override {
    EcoleHomonymes::SetUp();
    Fichier = Dossier.filePath(u"simulations.pdf"_s);
    PreparerImpressionSimulations(Fichier);
  }
  void TearDown() override {
    ViderVisualisationSimulation();
    ContexteVisualisationSimulationCourant = nullptr;
    OublierImpressionSimulations();
    OublierCalendrier();
    EcoleHomonymes::TearDown();
  }
  QTemporaryDir Dossier;
  QString Fichier;
};

// The figures of the look-alike students' rows clear of the grid lines, at the default and the
// largest standard size.
TEST_F(SimulationsHomonymes, LesMoyennesNeTouchentPasLesLignesDeLaGrille) {
  for (int32_t taille : {6, 8}) {
    SCOPED_TRACE(taille);
    ParametresImpressionSimulations.TailleStandard[3] = taille;
    ImprimerSimulations(DemandeDe(OngletResultats, 3, {ClasseA}, ChoixSelection, 3));
    EXPECT_GT(ChiffresDegagesDesLignes(Fichier, Dossier.filePath(u"grille"_s)), 20);
  }
}

// Each look-alike student's whole name on a line of his own, each subject's whole title.
TEST_F(SimulationsHomonymes, LesNomsSontImprimesEntiers) {
  ImprimerSimulations(DemandeDe(OngletResultats, 3, {ClasseA}, ChoixSelection, 3));
  const QStringList lignes = TextePdf(Fichier).split(u'\n');
  for (const QString& nom : NomsSosies()) {
    SCOPED_TRACE(nom.toStdString());
    EXPECT_EQ(lignes.filter(QRegularExpression(u"^\\s*"_s + QRegularExpression::escape(nom) + u"\\s"_s)).size(), 1);
  }
  // The slanted titles, read in the order they are written, blanks aside: each subject whole.
  const QString titres = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(QRegularExpression(u"\\s"_s));
  for (const QString& titre : TitresMatieres()) EXPECT_TRUE(titres.contains(QString(titre).remove(u' '))) << titre.toStdString();
}

}  // namespace
