// The second school (as untidy as a real one) printed to PDF: every student a document shows has
// his whole name, two students never print alike, and the subjects of one table print whole.
#include "EcoleNotes.h"
#include "GenerateurEcole.h"

#include "KalBulletin.h"
#include "KalEleve.h"
#include "KalPrBul.h"
#include "KalPrNot.h"
#include "KalPrRel.h"
#include "KalPrRes.h"
#include "KalPrSer.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// A printed text, blanks and line ends aside, case aside (the short name lowers the first name).
QString Serre(QString Texte) { return Texte.remove(QRegularExpression(u"\\s+"_s)).toCaseFolded(); }

class ImpressionsDeLEcoleReelle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FixerInteraction(&Interaction);
    ConstruireCatalogueColonnes();
    Ecole = std::make_unique<EcoleGeneree>(GenererEcole(ParametresEcoleReelle()));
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
  // The name a document prints: "NOM Prénoms" as typed, or the short "NOM Prénom" of the tables.
  static QString NomImprime(uint32_t Eleve, bool PrenomsEntiers) {
    AllerAEnregistrement(TableEleves, Eleve);
    if (PrenomsEntiers) return TableEleves->Nom.EnQString() + u' ' + TableEleves->Prenoms.EnQString();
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
      {"relevés de notes de la classe",
       [&] {
         OngletCourant = OngletNotes;
         ListeRessourceCourante = 3;
         VarianteReleves = 3;
         MoteurRelevesNotes(DemandeDe(OngletNotes, 3, {classe}, ChoixExtraction));
       },
       eleves, true},
      {"bulletins de la classe",
       [&] {
         OngletCourant = OngletBulletins;
         ListeRessourceCourante = 3;
         VarianteBulletins = 3;
         MoteurImpressionBulletins(DemandeDe(OngletBulletins, 3, {classe}, ChoixExtraction));
       },
       eleves, true},
      {"liste de la classe",
       [&] {
         OngletCourant = OngletRessources;
         ListeRessourceCourante = 3;
         VarianteListes = 6;
         MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 3, {classe}));
       },
       eleves, true},
      {"liste du Chœur",
       [&] {
         OngletCourant = OngletRessources;
         ListeRessourceCourante = 4;
         VarianteListes = 5;
         MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 4, {groupe}));
       },
       choeur, true},
      {"liste des élèves de la classe",
       [&] {
         OngletCourant = OngletRessources;
         ListeRessourceCourante = 5;
         VarianteListes = 4;
         MoteurListeEleves(DemandeDe(OngletRessources, 5, eleves));
       },
       eleves, true},
      {"notes d'un service de la classe",
       [&] {
         OngletCourant = OngletNotes;
         ListeRessourceCourante = 3;
         VarianteNotes = 3;
         ContexteGrille = &grille;
         ServiceCourantSelection = service;
         TDemandeImpression d = DemandeDe(OngletNotes, 3, {classe}, ChoixSelection, 3);
         d.ServiceChoisi = service;
         d.ColonneTriGrille = grille.ColonneTri;
         MoteurListeNotes(d, true);
       },
       eleves, false},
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
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    QFile::remove(Fichier);
    c.Imprimer();
    const QString texte = TexteEcrit();
    ASSERT_FALSE(texte.isEmpty());
    QStringList noms;
    for (uint32_t e : c.Eleves) noms << NomImprime(e, c.PrenomsEntiers);
    VerifierNoms(texte, noms);
  }
}

// The class's results table: each subject's title whole, no two alike.
TEST_F(ImpressionsDeLEcoleReelle, LesMatieresDuTableauDeResultatsEntieresEtDistinctes) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  QFile::remove(Fichier);
  ImprimerResultats(premiere.Classe);
  const QString texte = TexteEcrit();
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

}  // namespace
