// The second school (as untidy as a real one) and the third (its students reading alike) printed
// to PDF: every student a document shows has his whole name, two students never print alike,
// and the subjects of one table print whole.
#include "EcoleNotes.h"
#include "GenerateurEcole.h"

#include "KalBulletin.h"
#include "KalEleve.h"
#include "KalPrBul.h"
#include "KalPrBulletinClient.h"
#include "KalPrNot.h"
#include "KalPrRel.h"
#include "KalPrRes.h"
#include "KalPrSer.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "Kalprutl.h"
#include "PagesLues.h"
#include "VclPrint.h"

#include <QPrinter>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// A printed text, blanks and line ends aside, case aside (the short name lowers the first name).
QString Serre(QString Texte) { return Texte.remove(QRegularExpression(u"\\s+"_s)).toCaseFolded(); }

class ImpressionsDeLEcoleReelle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcoleReelle()); }
  static void Preparer(const ParametresEcole& Parametres) {
    FixerInteraction(&Interaction);
    ConstruireCatalogueColonnes();
    Ecole = std::make_unique<EcoleGeneree>(GenererEcole(Parametres));
    NommerCatalogueColonnes();
    CreerCatalogueColonnes();
    ReinitialiserColonnesImpression();
    InitialiserParametresImpression();
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    SelectionnerTrimestre(*Ecole, 0);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    NomEtablissement.Affecter(u"Lycée de l'Essai"_s);
    Dossier = std::make_unique<QTemporaryDir>();
    Fichier = Dossier->filePath(u"ecole.pdf"_s);
    ImprimerVersPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
  static void TearDownTestSuite() {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    ContexteGrille = nullptr;
    ServiceCourantSelection = 0;
    VarianteListes = VarianteResultats = VarianteReleves = VarianteBulletins = VarianteServices = VarianteNotes = 0;
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ChoixDocuments = ChoixSelection;
    QLocale::setDefault(QLocale::c());
    InitialiserParametresImpression();
    DetruireToutesTables();
    DetruireCatalogueColonnes();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
    Dossier.reset();
    Ecole.reset();
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ContexteGrille = nullptr;
  }

  // The students whose class is Classe, in record order.
  static std::vector<uint32_t> ElevesDeLaClasse(uint32_t Classe) {
    std::vector<uint32_t> e;
    for (uint32_t n = 1; n <= NumeroMaximalTable(TableEleves); ++n)
      if (const auto* r = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, n)); r != nullptr && r->Annees[1].Classe == Classe)
        e.push_back(n);
    return e;
  }
  static std::vector<uint32_t> ElevesDuGroupe(uint32_t Groupe) {
    std::set<uint32_t> e;
    for (uint32_t n = 1; n <= NumeroMaximalTable(TableRelationsGroupeEleve); ++n)
      if (const auto* r = static_cast<const TypeRelationGroupeEleve*>(EnregistrementStocke(TableRelationsGroupeEleve, n));
          r != nullptr && r->Groupe == Groupe)
        e.insert(r->Eleve);
    return {e.begin(), e.end()};
  }
  // The name a document prints: "NOM Prénoms" as typed, or the short "NOM Prénom" of the tables,
  // with the text that tells him from a homonym.
  static QString NomImprime(uint32_t Eleve, bool PrenomsEntiers) {
    AllerAEnregistrement(TableEleves, Eleve);
    if (PrenomsEntiers) return NomPrenomsEleve();
    QString t;
    NomPrenomEleve(t);
    return t;
  }
  // Each name found whole in the text, apart from the longer names that hold it, and no start of
  // a name closed by "…".
  static void VerifierNoms(const QString& Texte, const QStringList& Noms) {
    for (qsizetype i = 0; i < Noms.size(); ++i) {
      const QString nom = Serre(Noms[i]);
      for (qsizetype j = i + 1; j < Noms.size(); ++j)
        EXPECT_NE(nom, Serre(Noms[j])) << "two students bear one name: " << Noms[i].toStdString();
      qsizetype seuls = Texte.count(nom);
      for (const QString& autre : Noms)
        if (Serre(autre) != nom && Serre(autre).contains(nom)) seuls -= Texte.count(Serre(autre)) * Serre(autre).count(nom);
      const qsizetype debut = Texte.indexOf(nom.left(12));
      EXPECT_GE(seuls, 1) << Noms[i].toStdString() << " not printed whole; printed: "
                          << (debut < 0 ? std::string("nothing") : Texte.mid(debut, nom.size() + 8).toStdString());
      for (qsizetype n = 8; n < nom.size(); ++n)
        EXPECT_FALSE(Texte.contains(nom.left(n) + QChar(0x2026))) << Noms[i].toStdString() << " cut at " << n;
    }
  }
  // The results of one class, as the results area prints them from the classes list.
  static void ImprimerResultats(uint32_t Classe) {
    OngletCourant = OngletResultats;
    ListeRessourceCourante = 3;
    VarianteResultats = 3;
    AjouterElement(Classe, DescripteursListesRessources[3].Selection);
    ImprimerResultatsClasses(DemandeDe(OngletResultats, 3, {Classe}));
  }
  // The PDF's text in the order it was written.
  static QString TexteEcrit() { return Serre(SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s})); }
  // The text of the document Impression writes, from no list selection left by another.
  static QString Imprime(const std::function<void()>& Impression) {
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    QFile::remove(Fichier);
    Impression();
    return TexteEcrit();
  }
  // The document names each of the students whole and none as another.
  static void VerifierImpression(const std::function<void()>& Impression, const std::vector<uint32_t>& Eleves,
                                 bool PrenomsEntiers) {
    const QString texte = Imprime(Impression);
    ASSERT_FALSE(texte.isEmpty());
    QStringList noms;
    for (uint32_t e : Eleves) noms << NomImprime(e, PrenomsEntiers);
    VerifierNoms(texte, noms);
  }

  static void ImprimerReleves(uint32_t Classe) {
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    VarianteReleves = 3;
    MoteurRelevesNotes(DemandeDe(OngletNotes, 3, {Classe}, ChoixExtraction));
  }
  static void ImprimerBulletins(uint32_t Classe) {
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    VarianteBulletins = 3;
    MoteurImpressionBulletins(DemandeDe(OngletBulletins, 3, {Classe}, ChoixExtraction));
  }
  static void ImprimerListeDeClasse(uint32_t Classe) {
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 3;
    VarianteListes = 6;
    MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 3, {Classe}));
  }
  static void ImprimerListeDEleves(const std::vector<uint32_t>& Eleves) {
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 5;
    VarianteListes = 4;
    MoteurListeEleves(DemandeDe(OngletRessources, 5, Eleves));
  }
  static void ImprimerNotes(uint32_t Classe, uint32_t Service, ContexteGrilleNotes& Grille) {
    OngletCourant = OngletNotes;
    ListeRessourceCourante = 3;
    VarianteNotes = 3;
    ContexteGrille = &Grille;
    ServiceCourantSelection = Service;
    TDemandeImpression d = DemandeDe(OngletNotes, 3, {Classe}, ChoixSelection, 3);
    d.ServiceChoisi = Service;
    d.ColonneTriGrille = Grille.ColonneTri;
    MoteurListeNotes(d, true);
  }

  static inline InteractionReponses Interaction;
  static inline std::unique_ptr<EcoleGeneree> Ecole;
  static inline std::unique_ptr<QTemporaryDir> Dossier;
  static inline QString Fichier;
};

// The results of the first class and of the class a student joined, the first class's grade
// statements, report cards, lists and grades, the choir's list and grades: every student whole,
// none printed as another. (The services prints name classes and groups, no student.)
TEST_F(ImpressionsDeLEcoleReelle, ChaqueEleveImprimeEntierEtDistinct) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  const uint32_t classe = premiere.Classe, groupe = Ecole->Cas.Groupe;
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe), choeur = ElevesDuGroupe(groupe);
  ASSERT_FALSE(eleves.empty());
  ASSERT_GT(choeur.size(), 10u);
  // The look-alike pairs are in the first class.
  uint32_t paires = 0;
  for (const auto& [a, b] : Ecole->Cas.Homonymes)
    paires += std::count(eleves.begin(), eleves.end(), a) + std::count(eleves.begin(), eleves.end(), b) == 2;
  ASSERT_GE(paires, 3u);
  ASSERT_NE(std::count(choeur.begin(), choeur.end(), Ecole->Cas.EleveTardif), 0);
  const uint32_t service = premiere.Services.front();
  // The class the moved student joined during the trimester.
  const uint32_t rejointe = Ecole->Cas.ClasseRejointe;
  const std::vector<uint32_t> elevesRejointe = ElevesDeLaClasse(rejointe);
  ASSERT_NE(std::count(elevesRejointe.begin(), elevesRejointe.end(), Ecole->Cas.EleveDeplace), 0);

  ContexteGrilleNotes grille;
  struct Cas {
    const char* Document;
    std::function<void()> Imprimer;
    const std::vector<uint32_t>& Eleves;
    bool PrenomsEntiers;
  };
  const Cas cas[] = {
      {"résultats de la classe", [&] { ImprimerResultats(classe); }, eleves, false},
      {"résultats de la classe rejointe", [&] { ImprimerResultats(rejointe); }, elevesRejointe, false},
      {"relevés de notes de la classe", [&] { ImprimerReleves(classe); }, eleves, true},
      {"bulletins de la classe", [&] { ImprimerBulletins(classe); }, eleves, true},
      {"liste de la classe", [&] { ImprimerListeDeClasse(classe); }, eleves, true},
      {"liste du Chœur",
       [&] {
         OngletCourant = OngletRessources;
         ListeRessourceCourante = 4;
         VarianteListes = 5;
         MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 4, {groupe}));
       },
       choeur, true},
      {"liste des élèves de la classe", [&] { ImprimerListeDEleves(eleves); }, eleves, true},
      {"notes d'un service de la classe", [&] { ImprimerNotes(classe, service, grille); }, eleves, false},
      {"notes du Chœur",
       [&] {
         OngletCourant = OngletNotes;
         ListeRessourceCourante = 4;
         VarianteNotes = 3;
         ContexteGrille = &grille;
         ServiceCourantSelection = Ecole->Cas.ServiceDuGroupe;
         TDemandeImpression d = DemandeDe(OngletNotes, 4, {groupe}, ChoixSelection, 4);
         d.ServiceChoisi = Ecole->Cas.ServiceDuGroupe;
         d.ColonneTriGrille = grille.ColonneTri;
         MoteurListeNotes(d, true);
       },
       choeur, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Document);
    VerifierImpression(c.Imprimer, c.Eleves, c.PrenomsEntiers);
  }
}

// The class's results table: each subject's title whole, no two alike.
TEST_F(ImpressionsDeLEcoleReelle, LesMatieresDuTableauDeResultatsEntieresEtDistinctes) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  const QString texte = Imprime([&] { ImprimerResultats(premiere.Classe); });
  ASSERT_FALSE(texte.isEmpty());
  std::set<QString> titres;
  for (uint32_t s : premiere.Services) {
    AllerAEnregistrement(TableServices, s);
    QString titre;
    NomMatiereService(titre);
    EXPECT_TRUE(titres.insert(titre).second) << "two subjects titled " << titre.toStdString();
    EXPECT_TRUE(texte.contains(Serre(titre) + u'(')) << titre.toStdString();
  }
  EXPECT_GT(titres.size(), 5u);
}

// The third school: students of one name and first name, and names that differ in their middle.
class ImpressionsDeLEcoleHomonymes : public ImpressionsDeLEcoleReelle {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcoleHomonymes()); }
};

// The first class's results, grade statements, report cards, lists, grades and comment sheet:
// each of two homonyms printed with his own text after his name, every name whole, none printed
// as another.
TEST_F(ImpressionsDeLEcoleHomonymes, ChaqueHomonymeSImprimeAvecSonTexte) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  const uint32_t classe = premiere.Classe, service = premiere.Services.front();
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe);
  // The school's pairs, and the text that tells each apart (none for names parting in the middle).
  ASSERT_EQ(Ecole->Sosies.size(), 6u);
  auto identifiant = [](uint32_t e) { return QString::number(static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, e))->Identifiant); };
  const auto& [martin1, martin2] = Ecole->Sosies[0];
  const auto& [kerouedan1, kerouedan2] = Ecole->Sosies[1];
  const auto& [borgne1, borgne2] = Ecole->Sosies[2];
  const std::pair<uint32_t, QString> textes[] = {
      {martin1, u"(12/03/2010)"_s},       {martin2, u"(05/11/2009)"_s},
      {kerouedan1, u"(INE 070809123AB)"_s}, {kerouedan2, u"(INE 070809124AB)"_s},
      {borgne1, u"(n° "_s + identifiant(borgne1) + u')'}, {borgne2, u"(n° "_s + identifiant(borgne2) + u')'},
      {Ecole->Sosies[3].first, QString()}, {Ecole->Sosies[4].second, QString()},
      {Ecole->Sosies[5].first, u"(02/05/2010)"_s}};
  for (const auto& [e, texte] : textes) EXPECT_EQ(DistinctionEleve(e), texte) << e;

  ContexteGrilleNotes grille;
  struct Cas {
    const char* Document;
    std::function<void()> Imprimer;
    bool PrenomsEntiers;
  };
  const Cas cas[] = {
      {"résultats de la classe", [&] { ImprimerResultats(classe); }, false},
      {"relevés de notes de la classe", [&] { ImprimerReleves(classe); }, true},
      {"bulletins de la classe", [&] { ImprimerBulletins(classe); }, true},
      {"liste de la classe", [&] { ImprimerListeDeClasse(classe); }, true},
      {"liste des élèves de la classe", [&] { ImprimerListeDEleves(eleves); }, true},
      {"notes d'un service de la classe", [&] { ImprimerNotes(classe, service, grille); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Document);
    VerifierImpression(c.Imprimer, eleves, c.PrenomsEntiers);
  }
  // The teacher's comment sheets of the class's services: on each, the two rows of a pair told
  // apart by the text between brackets after their name (whole where it fits, else cut in its
  // middle).
  const QString feuille = Imprime([&] {
    OngletCourant = OngletBulletins;
    ListeRessourceCourante = 3;
    TDemandeImpression d = DemandeDe(OngletBulletins, 3, {classe}, ChoixExtraction, 3);
    d.ServiceChoisi = service;
    MoteurImpressionAppreciations(d, 0);
  });
  ASSERT_FALSE(feuille.isEmpty());
  for (const auto& [a, b] : Ecole->Sosies) {
    if (DistinctionEleve(a).isEmpty()) continue;
    AllerAEnregistrement(TableEleves, a);
    const QString nom = Serre(TableEleves->Nom.EnQString());
    std::map<QString, qsizetype> vus;
    QRegularExpressionMatchIterator i =
        QRegularExpression(QRegularExpression::escape(nom) + u"[^()\\d]{0,30}?[(…]([^()]+)\\)"_s).globalMatch(feuille);
    while (i.hasNext()) ++vus[i.next().captured(1)];
    ASSERT_EQ(vus.size(), 2u) << nom.toStdString() << ": " << feuille.mid(feuille.indexOf(nom), 60).toStdString();
    // Each of the two on every sheet.
    for (const auto& [texte, fois] : vus) EXPECT_EQ(fois, premiere.Services.size()) << texte.toStdString();
  }
}

}  // namespace

namespace {

// Every word of the PDF legible, inside the printable area and clear of every frame line (the
// product mark in the corner aside); the faults found, at most a few, one a line.
QString DefautsDesPages(const QString& Fichier) {
  const QRectF zone = Imprimante.Handle()->pageRect(QPrinter::Point);
  const QStringList marque = TexteMarqueProduit.split(u' ');
  QStringList defauts;
  int n = 0;
  for (const PageLue& page : LirePages(Fichier)) {
    ++n;
    for (const MotLu& m : page.Mots) {
      if (marque.contains(m.Texte) && m.Boite.top() > page.Hauteur - 20) continue;
      if (const QString d = DefautDuMot(m, page, zone, 6); !d.isEmpty() && defauts.size() < 8)
        defauts << u"page %1, « %2 »: %3"_s.arg(n).arg(m.Texte, d);
    }
  }
  return defauts.join(u'\n');
}

// Report cards or grade statements, printed as the dialogs leave their settings for them:
// orientation, the statement's address (with the coefficients), the cards' cell height, the
// standard size.
struct Feuilles {
  const char* Document;
  bool Bulletins;
  uint8_t Portrait;
  uint8_t Adresse = 1;
  int32_t CelluleMin = 12;  // a larger one gives the cards continuation pages
  int32_t Taille = 6;
  int32_t Marges = 10;  // the statements' (tenths of a cm)
};

constexpr Feuilles FeuillesVerifiees[] = {
    {"bulletins, portrait", true, 1},
    {"bulletins sur deux pages, portrait", true, 1, 1, 30},
    {"bulletins, paysage", true, 0},
    {"relevés avec adresse et coefficients, portrait", false, 1},
    {"relevés avec adresse et coefficients, paysage", false, 0},
    {"relevés avec adresse et coefficients, paysage, taille 8, marges de 2 cm", false, 0, 1, 12, 8, 20},
    {"relevés sans adresse, portrait", false, 1, 0},
};

}  // namespace

class FeuillesDesEleves : public ImpressionsDeLEcoleReelle {
 protected:
  // The class printed, the settings the case asks for.
  static void Regler(const Feuilles& f) {
    ParametresImpressionReleves.Portrait[3] = f.Portrait;
    ParametresImpressionReleves.ImprimerAdresseResponsable = f.Adresse;
    ParametresImpressionReleves.ImprimerCoefficients = f.Adresse;
    ParametresImpressionBulletins.Portrait[3] = f.Portrait;
    ParametresImpressionBulletins.HauteurCelluleMin[3] = f.CelluleMin;
    ParametresImpressionBulletins.HauteurCelluleMax[3] = std::max(f.CelluleMin + 8, 20);
    ParametresImpressionReleves.TailleStandard[3] = ParametresImpressionBulletins.TailleStandard[3] = f.Taille;
    for (auto* marge : {&ParametresImpressionReleves.MargeHaut, &ParametresImpressionReleves.MargeBas,
                        &ParametresImpressionReleves.MargeGauche, &ParametresImpressionReleves.MargeDroite})
      (*marge)[3] = f.Marges;
    QFile::remove(Fichier);
  }
  static void Imprimer(const Feuilles& f, uint32_t Classe) {
    Regler(f);
    if (f.Bulletins)
      ImprimerBulletins(Classe);
    else
      ImprimerReleves(Classe);
  }
  void TearDown() override {
    InitialiserParametresImpression();
    ImpressionsDeLEcoleReelle::TearDown();
  }
  // Every card and statement of the class: each word legible and inside its frame.
  static void VerifierChaqueTexte(uint32_t Classe) {
    for (const Feuilles& f : FeuillesVerifiees) {
      SCOPED_TRACE(f.Document);
      Imprimer(f, Classe);
      ASSERT_GE(InfoPdf(Fichier, u"Pages"_s).toInt(), 20);
      const QString defauts = DefautsDesPages(Fichier);
      EXPECT_TRUE(defauts.isEmpty()) << defauts.toStdString();
    }
  }
};

class FeuillesDeLEcoleReelle : public FeuillesDesEleves {};
class FeuillesDeLEcoleAuxNomsPleins : public FeuillesDesEleves {
 protected:
  static void SetUpTestSuite() {
    ParametresEcole p;
    p.NombreEleves = 25;
    p.AvecBulletins = true;
    p.NomsLongs = true;
    Preparer(p);
    // Names and first names at their fields' full lengths.
    for (uint32_t e : Ecole->Classes.front().Eleves) {
      AllerAEnregistrement(TableEleves, e);
      TableEleves->Nom.Affecter(TableEleves->Nom.EnQString().leftJustified(20, u'M').left(20));
      TableEleves->Prenoms.Affecter(TableEleves->Prenoms.EnQString().leftJustified(25, u'W').left(25));
      ModifierEnregistrement(TableEleves);
    }
  }
};

TEST_F(FeuillesDeLEcoleReelle, ChaqueTexteLisibleEtDansSonCadre) { VerifierChaqueTexte(Ecole->Classes.front().Classe); }

TEST_F(FeuillesDeLEcoleAuxNomsPleins, ChaqueTexteLisibleEtDansSonCadre) {
  VerifierChaqueTexte(Ecole->Classes.front().Classe);
}

// What was seen on the cards and statements of a student whose "NOM Prénoms" fill their fields
// (46 characters): the name line past the page's right edge, the statement's "Année" on the
// address box's top line, the grades' dates at about 4 points. Now the name is whole or cut in
// its middle with "…", keeping both its ends, "Année" above the box, the dates at the floor or
// above.
TEST_F(FeuillesDeLEcoleAuxNomsPleins, LeNomLAnneeEtLesDatesDUnReleveEtDUnBulletin) {
  const uint32_t eleve = Ecole->Classes.front().Eleves.front();
  AllerAEnregistrement(TableEleves, eleve);
  const QString nom = TableEleves->Nom.EnQString(), prenoms = TableEleves->Prenoms.EnQString();
  ASSERT_EQ(nom.size() + 1 + prenoms.size(), 46);
  const QRegularExpression date(u"^\\d\\d/\\d\\d(/\\d{4})?$"_s);
  for (const Feuilles& f : FeuillesVerifiees) {
    SCOPED_TRACE(f.Document);
    OngletCourant = f.Bulletins ? OngletBulletins : OngletNotes;
    ListeRessourceCourante = 5;
    Regler(f);
    if (f.Bulletins) {
      VarianteBulletins = 3;
      MoteurImpressionBulletins(DemandeDe(OngletBulletins, 5, {eleve}, ChoixSelection));
    } else {
      VarianteReleves = 3;
      TDemandeImpression d = DemandeDe(OngletNotes, 5, {}, ChoixSelection);
      AjouterElementEnFin(eleve, d.ElevesChoisis);
      d.LignesElevesChoisies = 1;
      MoteurRelevesNotes(d);
    }
    const std::vector<PageLue> pages = LirePages(Fichier);
    ASSERT_FALSE(pages.empty());
    if (f.CelluleMin > 12) ASSERT_GE(pages.size(), 2u) << "a continuation page";
    int lignesDuNom = 0, dates = 0, annees = 0;
    for (const PageLue& page : pages) {
      // The name's line: its words from the one that begins with the name.
      for (std::size_t i = 0; i < page.Mots.size(); ++i) {
        if (!page.Mots[i].Texte.startsWith(nom.left(8))) continue;
        ++lignesDuNom;
        QString ligne;
        for (std::size_t j = i; j < page.Mots.size() && std::abs(page.Mots[j].Boite.top() - page.Mots[i].Boite.top()) < 1; ++j) {
          ligne += page.Mots[j].Texte + u' ';
          EXPECT_LE(page.Mots[j].Boite.right(), page.Largeur) << page.Mots[j].Texte.toStdString();
        }
        ligne = ligne.trimmed();
        EXPECT_TRUE(ligne.startsWith(nom + u' ' + prenoms) ||
                    QRegularExpression(u"^"_s + QRegularExpression::escape(nom.left(4)) + u".*\u2026.*"_s +
                                       QRegularExpression::escape(prenoms.right(3)))
                        .match(ligne)
                        .hasMatch())
            << ligne.toStdString();
      }
      for (const MotLu& m : page.Mots) {
        if (date.match(m.Texte).hasMatch() && !f.Bulletins) {
          ++dates;
          EXPECT_GE(m.Taille(), 6 * 0.95) << m.Texte.toStdString();
        }
        if (m.Texte == u"Année"_s) {
          ++annees;
          EXPECT_TRUE(DefautDuMot(m, page, QRectF(0, 0, page.Largeur, page.Hauteur), 6).isEmpty())
              << DefautDuMot(m, page, QRectF(0, 0, page.Largeur, page.Hauteur), 6).toStdString();
        }
      }
    }
    EXPECT_GE(lignesDuNom, static_cast<int>(pages.size()));
    if (!f.Bulletins) {
      EXPECT_GT(dates, 5);
      EXPECT_GE(annees, 1);
    }
  }
}
