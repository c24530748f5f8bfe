#include "DemandeDirecte.h"
#include "EcoleServices.h"
#include "KalPrChoix.h"
#include "KalPrRel.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"
#include "PagesLues.h"
#include "PatienterImp.h"

#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "KalAffReleve.h"
#include "KalAffService.h"
#include "KalCivilite.h"
#include "KalFichier.h"
#include "KalParametresImpression.h"
#include "KalResponsable.h"
#include "KalService.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ExemplairesReleve, UnExemplaireParDestinataireOuUnSansAdresse) {
  struct Cas {
    bool Premier, Second;
    std::vector<int> Suite;  // the copies from 0 until done
  } cas[] = {
      {true, true, {1, 2, 4}},
      {true, false, {1, 4}},
      {false, true, {2, 4}},
      {false, false, {3, 4}},
  };
  for (const Cas& c : cas) {
    std::vector<int> suite;
    uint8_t e = 0;
    do {
      e = ExemplaireReleveSuivant(e, c.Premier, c.Second);
      suite.push_back(e);
    } while (e < 4 && suite.size() < 10);
    EXPECT_EQ(suite, c.Suite) << c.Premier << c.Second;
  }
}

TEST(ColonnesReleve, PasSelonQueLesLargeursTiennentOuNon) {
  // u = 10, "020,000" 60 wide: the grade pitch g is 60.
  struct Cas {
    const char* Nom;
    std::vector<int32_t> Largeurs;
    int32_t W;
    bool S;
    int32_t G;
    bool F;
    std::vector<int32_t> Pas;
  } cas[] = {
      // Fitting, no grade: empty columns as wide as a grade up to the width.
      {"sans note", {200}, 1000, false, 0, true, {190, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60}},
      // Fitting with grades: a column measured 0 takes the width of the one before it.
      {"avec notes", {200, 80, 0, 80}, 1000, false, 3, true,
       {200, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80, 80}},
      // Not fitting: the subject keeps its width, the grades share the rest.
      {"partage", {400, 90, 90, 90}, 1000, false, 3, false, {400, 66, 66, 66, 66, 66, 66, 66, 66, 66}},
      {"partage avec sous-matières", {300, 200, 90}, 1000, true, 1, false, {300, 200, 62, 62, 62, 62, 62, 62, 62, 62}},
      // Nothing left to share: the first columns only, never a division by zero.
      {"trop étroit", {300}, 100, false, 0, false, {300}},
      {"trop étroit avec sous-matières", {300, 200}, 100, true, 0, false, {300, 200}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(PasColonnesReleve(c.Largeurs, c.W, 10, 60, c.S, c.G, c.F), c.Pas) << c.Nom;
  }
}

// Class 2nde A: Anna (no guardian receives the documents) and Yann (both do); Maïwenn in
// 2nde B, which has no service: no statement. English by Martin, graded for both.
class RelevesImprimes : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    InitialiserParametresImpression();
    ChoisirPremierTrimestre();
    AnneeScolaire.Affecter(u"2024-2025"_s);
    Anna = Eleve(103, "Anna", ClasseA);
    Membre(300, ClasseA, Yann);
    Membre(301, ClasseA, Anna);
    Membre(302, ClasseB, Maiwenn);
    Monsieur = Civilite(900, "M.");
    Madame = Civilite(901, "Mme");
    Responsables(Yann, 910);
    S = Service(Martin, Anglais, ClasseA, 0);
    Devoir(S, 1, {Yann, Anna});
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    ChoixDocuments = ChoixTout;
    VarianteReleves = 3;
    ParametresImpressionReleves.ImprimerAdresseResponsable = 1;
    Fichier = Dossier.filePath(u"releves.pdf"_s);
    ImprimerVersPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
  void TearDown() override {
    LibererListeElevesSelection();
    ViderEnsemble(SelectionListeElevesSelection);
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    VarianteReleves = 0;
    ChoixDocuments = ChoixSelection;
    InitialiserParametresImpression();
    OublierCalendrier();
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // Pierre and Marie Le Gall, both receiving the documents, living apart.
  void Responsables(uint32_t E, uint32_t Id) {
    auto r = Zero<TypeResponsable>();
    r.Identifiant = Id;
    for (int k = 0; k < 2; ++k) {
      TypePartieResponsable& p = r.Parties[k];
      p.Nom = "Le Gall";
      p.Prenoms = k == 0 ? "Pierre" : "Marie";
      p.Adresse1 = k == 0 ? "3 rue du Port" : "8 quai Neuf";
      p.CodePostal = "29000";
      p.Ville = k == 0 ? "Quimper" : "Brest";
      p.Civilite = k == 0 ? Monsieur : Madame;
      p.Destinataire = 1;
    }
    const uint32_t n = Inserer(TableResponsables, r);
    AllerAEnregistrement(TableEleves, E);
    TableEleves->Responsable = n;
    ModifierEnregistrement(TableEleves);
  }
  // The pick list of class A with these students selected.
  void Selectionner(std::initializer_list<uint32_t> Eleves, std::initializer_list<uint32_t> Classes = {}) {
    TypeTableauIndices classes;
    InitialiserEnsemble(classes);
    for (uint32_t c : Classes) AjouterElement(c, classes);
    RemplirListeElevesSelection(3, classes);
    LibererEnsemble(classes);
    ViderEnsemble(SelectionListeElevesSelection);
    for (uint32_t e : Eleves) {
      uint32_t position = 0;
      for (PremierEnregistrement(TableLignesElevesSelection, 1); StatutTable > 0;
           EnregistrementSuivant(TableLignesElevesSelection, 1)) {
        ++position;
        if (TableLignesElevesSelection->NumeroEleve == e) AjouterElement(position, SelectionListeElevesSelection);
      }
    }
    ChoixDocuments = ChoixSelection;
  }
  QStringList Pages() const { return TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts); }
  // The NOTES area's request from the classes list, these classes selected.
  static TDemandeImpression Releves(const std::vector<uint32_t>& Classes = {}, uint8_t Choix = ChoixTout) {
    return DemandeDe(OngletNotes, 3, Classes, Choix);
  }
  // The same with these students picked in the pick list, in its rows' order.
  static TDemandeImpression Choisis(std::initializer_list<uint32_t> Eleves) {
    TDemandeImpression d = Releves({}, ChoixSelection);
    for (uint32_t e : Eleves) AjouterElementEnFin(e, d.ElevesChoisis);
    d.LignesElevesChoisies = d.ElevesChoisis.Nombre;
    return d;
  }

  InteractionReponses Interaction;
  QTemporaryDir Dossier;
  QString Fichier;
  uint32_t Anna = 0, Monsieur = 0, Madame = 0, S = 0;
};

TEST_F(RelevesImprimes, UnReleveParDestinataireChacunSurSaPage) {
  ASSERT_EQ(EnregistrerAppreciationReleve(Yann, u"Bon trimestre, continuez."_s), AppreciationEnregistree);
  // The screen's statement, service list and student list stay the current ones around the run.
  ContexteReleve ecran;
  TypeListeServices services;
  GardeContexteReleve gardeEcran(&ecran);
  GardeListeServices gardeServices(&services);
  AllerAEnregistrement(TableEleves, Anna);
  CalculerReleve(false);
  const TypeLigneReleve* lignesEcran = ecran.Lignes;
  MoteurRelevesNotes(Releves());
  EXPECT_EQ(ContexteReleveCourant, &ecran);
  EXPECT_EQ(ListeServicesCourante, &services);
  EXPECT_EQ(ListeElevesCourante, &ListeElevesEcran);
  EXPECT_EQ(ecran.Lignes, lignesEcran);
  EXPECT_EQ(NombreLignesReleve(), 1u);
  ViderReleve();
  ViderListeServices();

  // Anna without address, then Yann for Pierre, then for Marie; Maïwenn has no statement.
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 3) << TextePdf(Fichier).toStdString();
  const struct {
    const char16_t* Eleve;
    const char16_t* Adresse;  // empty: no address box
  } attendu[] = {{u"Anna", u""}, {u"Yann", u"M. Le Gall Pierre"}, {u"Yann", u"Mme Le Gall Marie"}};
  for (int i = 0; i < 3; ++i) {
    const QString& p = pages[i];
    SCOPED_TRACE(p.toStdString());
    EXPECT_TRUE(p.contains(QString::fromUtf16(attendu[i].Eleve)));
    const QString adresse = QString::fromUtf16(attendu[i].Adresse);
    if (adresse.isEmpty()) {
      EXPECT_FALSE(p.contains(u"Le Gall Pierre"_s));
      EXPECT_FALSE(p.contains(u"29000"_s));
    } else {
      EXPECT_TRUE(p.contains(adresse));
    }
    for (const QString& t : {u"Relevé de notes du 1er TRIMESTRE"_s, u"Année 2024-2025"_s, u"2nde A"_s, u"Anglais"_s,
                             u"Martin"_s, u"10,00"_s, u"Appréciation"_s})
      EXPECT_TRUE(p.contains(t)) << t.toStdString();
    EXPECT_FALSE(p.contains(u"(1)"_s));
  }
  EXPECT_TRUE(pages[1].contains(u"29000 Quimper"_s));
  EXPECT_TRUE(pages[2].contains(u"29000 Brest"_s));
  EXPECT_FALSE(pages[2].contains(u"Quimper"_s));
  EXPECT_TRUE(pages[1].contains(u"Bon trimestre, continuez."_s));
  EXPECT_FALSE(pages[0].contains(u"continuez"_s));
  EXPECT_FALSE(TextePdf(Fichier).contains(u"Maïwenn"_s));
}

// A teacher's request prints the statements of the classes he is main teacher of, "Tout" included.
TEST_F(RelevesImprimes, ToutDUnEnseignantNImprimeQueSesClasses) {
  Devoir(Service(Durand, Anglais, ClasseB, 0), 1, {Maiwenn});
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  for (uint32_t professeur : {0u, Martin}) {
    TDemandeImpression demande = Releves();
    demande.ProfesseurPrincipal = professeur;
    MoteurRelevesNotes(demande);
    const QString texte = TextePdf(Fichier);
    EXPECT_TRUE(texte.contains(u"Anna"_s)) << professeur;
    EXPECT_EQ(texte.contains(u"wenn"_s), professeur == 0) << professeur;
  }
}

TEST_F(RelevesImprimes, UneErreurDImprimanteRendSesInstancesALEcran) {
  ContexteReleve ecran;
  TypeListeServices services;
  TypeListeEleves eleves;
  GardeContexteReleve gardeEcran(&ecran);
  GardeListeServices gardeServices(&services);
  GardeListeEleves gardeEleves(&eleves);
  Imprimante.FichierPdf = Dossier.filePath(u"absent/releves.pdf"_s);
  EXPECT_THROW(MoteurRelevesNotes(Releves()), EVekPrinter);
  EXPECT_EQ(ContexteReleveCourant, &ecran);
  EXPECT_EQ(ListeServicesCourante, &services);
  EXPECT_EQ(ListeElevesCourante, &eleves);
  EXPECT_EQ(eleves.Lignes, nullptr);
}

TEST_F(RelevesImprimes, UnMotPlusLargeQueLaLigneEstCoupeEtLePiedSuitSesLignes) {
  const QString mot(200, u'W');
  ASSERT_EQ(EnregistrerAppreciationReleve(Anna, mot), AppreciationEnregistree);
  ParametresImpressionReleves.PiedDePage[3].Affecter(u"Lycée de Cornouaille\r\n29000 Quimper"_s);
  MoteurRelevesNotes(Choisis({Anna}));
  const QString texte = TextePdf(Fichier);
  EXPECT_EQ(texte.count(u'W'), 200);
  EXPECT_FALSE(texte.contains(mot));
  EXPECT_TRUE(texte.contains(u"Lycée de Cornouaille"_s));
  EXPECT_TRUE(texte.contains(u"29000 Quimper"_s));
}

TEST_F(RelevesImprimes, UneInterruptionArreteLeTravailAvantLEleveSuivant) {
  Interaction.Reponses = {mrYes};
  EXPECT_TRUE(InterrompreQuand(
      [&] { return Imprimante.ImpressionEnCours && NumeroEnregistrement(TableEleves) == Anna; }, [] { ImprimerRelevesNotes(Releves()); }));
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Anna"_s));
  EXPECT_FALSE(texte.contains(u"Yann"_s));
  EXPECT_EQ(PatienterImp, nullptr);
}

TEST_F(RelevesImprimes, LesClassesSelectionneesEtUnEleveSansLigneNAjouteAucunePage) {
  MoteurRelevesNotes(Releves({ClasseB}, ChoixExtraction));
  // Only Maïwenn, without any row: the job holds its first page and nothing else.
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_FALSE(TextePdf(Fichier).contains(u"Relevé de notes"_s));

  // The pick list on 2nde B: the engine fills a list of its own.
  Selectionner({}, {ClasseB});
  const TypeLigneEleveSelection* lignesEcran = TableLignesElevesSelection;
  MoteurRelevesNotes(Releves({ClasseB, ClasseA}, ChoixExtraction));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"3"_s);
  EXPECT_EQ(TableLignesElevesSelection, lignesEcran);
  EXPECT_EQ(NombreEnregistrements(TableLignesElevesSelection), 1u);
  // Selected students: a last one without rows leaves no page behind.
  MoteurRelevesNotes(Choisis({Anna, Maiwenn}));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  EXPECT_TRUE(TextePdf(Fichier).contains(u"Anna"_s));
}

TEST_F(RelevesImprimes, LesCoefficientsEtUnServiceDecoupe) {
  // English split into Oral (graded twice, coefficients 2 and 1,5) and Ecrit (not graded).
  auto sm = Zero<TypeSousMatiere>();
  sm.Identifiant = 96;
  sm.Matiere = Anglais;
  sm.Libelle = "Ecrit";
  const uint32_t ecrit = Inserer(TableSousMatieres, sm);
  ASSERT_TRUE(AjouterSousService(S, Oral, 256, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  ASSERT_TRUE(AjouterSousService(S, ecrit, 256, false, true));
  for (uint16_t coefficient : {uint16_t{512}, uint16_t{306}}) {
    const uint32_t d = Devoir(oral, 1, {Yann});
    AllerAEnregistrement(TableDevoirs, d);
    TableDevoirs->Coefficient = coefficient;
    ModifierEnregistrement(TableDevoirs);
  }
  ParametresImpressionReleves.ImprimerAdresseResponsable = 0;
  ParametresImpressionReleves.ImprimerCoefficients = 1;
  MoteurRelevesNotes(Choisis({Yann}));
  // Two copies, for Pierre and Marie, without address.
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 2);
  for (const QString& p : pages) {
    SCOPED_TRACE(p.toStdString());
    EXPECT_FALSE(p.contains(u"Quimper"_s));
    EXPECT_TRUE(p.contains(u"(2)"_s));
    EXPECT_TRUE(p.contains(u"(1,5)"_s));
    EXPECT_TRUE(p.contains(u"Oral"_s));
    EXPECT_TRUE(p.contains(u"Ecrit"_s));
    // The split service's subject once, on its first sub-service row.
    EXPECT_EQ(p.count(u"Anglais"_s), 1);
  }
  ParametresImpressionReleves.ImprimerCoefficients = 0;
  MoteurRelevesNotes(Choisis({Yann}));
  EXPECT_FALSE(TextePdf(Fichier).contains(u"(2)"_s));
}

// Where the student's name begins on the page, in points from the page's top-left corner.
QPointF PlaceDuMot(const QString& Fichier, const QString& Mot) {
  const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, Fichier, u"-"_s});
  const QRegularExpression re(u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>"_s.arg(Mot));
  const auto m = re.match(html);
  return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

TEST_F(RelevesImprimes, LaPlaceDuTitreDansLesQuatreDispositions) {
  ParametresImpressionReleves.ImprimerAppreciation = 0;
  // Margins of 1 cm (28 points); the header box ends about 280 points from the page's left.
  struct Cas {
    const char* Nom;
    uint8_t Portrait, Adresse, EnTete;
    bool Droite;                  // right of the header box
    double YMin, YMax;            // the name's top
  } cas[] = {
      {"portrait, adresse", 1, 1, 1, false, 100, 140},
      {"portrait sans adresse", 1, 0, 1, true, 60, 100},
      {"paysage, en-tête", 0, 1, 1, true, 60, 100},
      {"paysage sans en-tête", 0, 0, 0, false, 30, 60},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    ParametresImpressionReleves.Portrait[3] = c.Portrait;
    ParametresImpressionReleves.ImprimerAdresseResponsable = c.Adresse;
    ParametresImpressionReleves.ImprimerEnTeteEtablissement = c.EnTete;
    MoteurRelevesNotes(Choisis({Anna}));
    const QPointF p = PlaceDuMot(Fichier, u"Anna"_s);
    ASSERT_GE(p.x(), 0) << TextePdf(Fichier).toStdString();
    if (c.Droite)
      EXPECT_GT(p.x(), 250);
    else
      EXPECT_LT(p.x(), 120);
    EXPECT_GT(p.y(), c.YMin);
    EXPECT_LT(p.y(), c.YMax);
    // "Relevé de notes" stays right-aligned on its line.
    EXPECT_GT(PlaceDuMot(Fichier, u"Relevé"_s).x(), 300);
  }
}

}  // namespace

// More grades than the page holds at their measured widths, in portrait: the columns share the
// width, and each date, grade and coefficient stays at the legible floor or above, inside its
// cell, whole; a date the cell cannot hold whole loses its year ("07/09"), never its day.
TEST_F(RelevesImprimes, DesNotesNombreusesRestentLisiblesDansLeursCases) {
  for (int i = 0; i < 24; ++i) Devoir(S, 1, {Anna}, 45540 + i);
  ParametresImpressionReleves.Portrait[3] = 1;
  ParametresImpressionReleves.ImprimerCoefficients = 1;
  MoteurRelevesNotes(Choisis({Anna}));
  const std::vector<PageLue> pages = LirePages(Fichier);
  ASSERT_FALSE(pages.empty());
  const QRegularExpression date(u"^\\d\\d/\\d\\d(/\\d{4})?$"_s);
  int dates = 0;
  for (const PageLue& page : pages)
    for (const MotLu& m : page.Mots) {
      if (m.Texte == u"Eskolan"_s || m.Texte == u"Etablissement"_s) continue;  // the product mark
      const QString defaut = DefautDuMot(m, page, QRectF(0, 0, page.Largeur, page.Hauteur), 6);
      EXPECT_TRUE(defaut.isEmpty()) << m.Texte.toStdString() << ": " << defaut.toStdString();
      EXPECT_FALSE(m.Texte.contains(QChar(0x2026))) << m.Texte.toStdString();
      if (date.match(m.Texte).hasMatch() && m.Boite.top() > 100) ++dates;
    }
  EXPECT_GE(dates, 25);
}
