// The second school (as untidy as a real one) and the third (its students reading alike) printed
// to PDF: every student a document shows has his whole name, two students never print alike,
// and the subjects of one table print whole. The lists print every column chosen, whole, on
// these schools and on one whose fields are full.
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
#include "KalClasse.h"
#include "KalColon.h"
#include "KalGroupe.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPrLst.h"
#include "KalRelationMatiereEleve.h"
#include "VCLGraphique.h"

#include <QFontMetricsF>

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

// ---- The list prints: every column the user chose printed whole ----

// The screen's text of a student column of the lists, by the word after its prefix.
QString TexteColonneEleve(const QString& Mot) {
  QString t;
  if (const auto procedure = ProcedureColonneEleve(Mot)) procedure(t);
  return t.simplified();
}

// The words of a box of a page, line by line (a line ends where the next word stands lower),
// each line's words joined by a blank.
QStringList LignesDans(const std::vector<MotPdfPage>& Mots, double Gauche, double Droite, double Haut, double Bas) {
  std::vector<MotPdfPage> dans;
  for (const MotPdfPage& m : Mots)
    if (m.X1 >= Gauche - 0.5 && m.X1 < Droite - 0.5 && m.Y1 >= Haut && m.Y1 < Bas) dans.push_back(m);
  std::stable_sort(dans.begin(), dans.end(), [](const MotPdfPage& a, const MotPdfPage& b) {
    return std::abs(a.Y1 - b.Y1) > 1.0 ? a.Y1 < b.Y1 : a.X1 < b.X1;
  });
  QStringList lignes;
  double y = -1000;
  for (const MotPdfPage& m : dans) {
    if (std::abs(m.Y1 - y) > 1.0 || lignes.isEmpty())
      lignes << m.Texte;
    else
      lignes.back() += u' ' + m.Texte;
    y = m.Y1;
  }
  return lignes;
}

enum class ColonnesChoisies { ParDefaut, ParDefautEtClasse, Toutes };

// Prints a list of the first class's students with the columns chosen and checks each page:
// every chosen column on one of the bands, its title whole, its cells the screen's texts whole
// (a name cut as on screen: both ends kept, two students never alike), every word of the table
// at or above the legible floor and inside its column and the printable area.
void VerifierListe(const char* Document, uint8_t Variante, uint8_t Genre, ColonnesChoisies Choix, int32_t Taille,
                   const std::vector<uint32_t>& Eleves, const std::function<void()>& Imprimer, const QString& Fichier) {
  SCOPED_TRACE(Document);
  ReinitialiserColonnesImpression();
  const QString prefixe = NomsColonnesGenre(Genre).value(1).chopped(3);  // "ColEleve", "ColCEleve"...
  for (const QString& nom : NomsColonnesGenre(Genre))
    if (Choix == ColonnesChoisies::Toutes || (Choix == ColonnesChoisies::ParDefautEtClasse && nom == prefixe + u"Classe"_s))
      AfficherColonneCatalogue(Genre, nom, true);
  std::vector<TypeColonne> choisies;
  for (const TypeColonne& c : ColonnesDuGenre(Genre))
    if ((c.Drapeaux & ColonneAutorisee) != 0 && (c.Drapeaux & ColonneAffichee) != 0) choisies.push_back(c);
  QFile::remove(Fichier);
  const int32_t taille = ParametresImpressionListes.TailleStandard[Variante];
  ParametresImpressionListes.TailleStandard[Variante] = Taille;
  Imprimer();
  ParametresImpressionListes.TailleStandard[Variante] = taille;
  ReinitialiserColonnesImpression();
  ASSERT_GE(choisies.size(), 4u);

  const std::vector<std::vector<MotPdfPage>> pages = MotsPdfParPage(Fichier);
  const std::vector<BandeListe> bandes = DernieresBandesListe;
  ASSERT_FALSE(bandes.empty());
  ASSERT_EQ(pages.size() % bandes.size(), 0u) << pages.size() << " pages, " << bandes.size() << " bands";
  // The points of a printer pixel, and the em size in points of a word's box height (the font's
  // ascent and descent over its em).
  const double k = 72.0 / Imprimante.ResolutionX();
  QFont police(NomPoliceInstallee(u"Arial"_s));
  police.setPixelSize(1000);
  const QFontMetricsF fm(police);
  const double boite = (fm.ascent() + fm.descent()) / 1000.0;
  const int32_t W = LargeurUtile, h = TaillePolice;
  // By band and place in it, the rows its column printed, page after page.
  std::map<std::pair<std::size_t, std::size_t>, QStringList> imprimes;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(testing::Message() << "page " << p + 1);
    const std::vector<MotPdfPage>& mots = pages[p];
    const BandeListe& bande = bandes[p % bandes.size()];
    // The page's origin: the school's name at the corner of the margins.
    const auto lycee = std::find_if(mots.begin(), mots.end(), [](const MotPdfPage& m) { return m.Texte == u"Lycée"; });
    ASSERT_NE(lycee, mots.end());
    const double X0 = lycee->X1, Y0 = lycee->Y1;
    const double titres = Y0 + 3.8 * h * k, lignes = Y0 + 6 * h * k, bas = Y0 + HauteurUtile * k;
    for (const MotPdfPage& m : mots) {
      if (m.Y1 < titres || m.Y1 >= bas) continue;
      EXPECT_GE((m.Y2 - m.Y1) / boite, 5.95) << m.Texte.toStdString();
      EXPECT_LE(m.X2, X0 + W * k + 0.5) << m.Texte.toStdString();
    }
    int32_t x = 0;
    for (std::size_t c = 0; c < bande.Colonnes.size(); ++c) {
      ASSERT_LT(bande.Colonnes[c], choisies.size());
      const TypeColonne& colonne = choisies[bande.Colonnes[c]];
      SCOPED_TRACE(colonne.Nom.EnQString().toStdString());
      const double g = X0 + x * k, d = X0 + (x + bande.Largeurs[c]) * k;
      x += bande.Largeurs[c];
      EXPECT_LE(x, W);
      for (const MotPdfPage& m : mots)
        if (m.Y1 >= titres && m.Y1 < bas && m.X1 >= g - 0.5 && m.X1 < d - 0.5) EXPECT_LE(m.X2, d + 0.5) << m.Texte.toStdString();
      EXPECT_EQ(LignesDans(mots, g, d, titres, lignes).join(u' ').toStdString(), colonne.TitreLong.EnQString().toStdString());
      imprimes[{p % bandes.size(), c}] << LignesDans(mots, g, d, lignes, bas);
    }
  }
  // The cells of each column against the screen's texts of the students.
  std::vector<int> vues(choisies.size(), 0);
  for (auto& [place, lignes] : imprimes) {
    const TypeColonne& colonne = choisies[bandes[place.first].Colonnes[place.second]];
    ++vues[bandes[place.first].Colonnes[place.second]];
    const QString mot = colonne.Nom.EnQString().mid(prefixe.size());
    SCOPED_TRACE(testing::Message() << "bande " << place.first + 1 << ", " << mot.toStdString());
    QStringList attendus;
    for (uint32_t e : Eleves) {
      AllerAEnregistrement(TableEleves, e);
      if (const QString t = TexteColonneEleve(mot); !t.isEmpty()) attendus << t;
    }
    if (mot != u"Nom" && mot != u"Prenom" && mot != u"Classe") {
      attendus.sort();
      lignes.sort();
      EXPECT_EQ(lignes.join(u'|').toStdString(), attendus.join(u'|').toStdString());
      continue;
    }
    // A name whole, or cut as on screen: both its ends kept, two students never alike.
    ASSERT_EQ(lignes.size(), attendus.size()) << lignes.join(u'|').toStdString();
    QStringList distincts = attendus, formes;
    distincts.removeDuplicates();
    for (const QString& t : distincts) {
      if (lignes.contains(t)) {
        formes << t;
        continue;
      }
      const auto forme = std::find_if(lignes.begin(), lignes.end(), [&t](const QString& i) {
        const qsizetype points = i.indexOf(QChar(0x2026));
        return points > 0 && t.startsWith(i.left(points)) && t.endsWith(i.mid(points + 1));
      });
      EXPECT_NE(forme, lignes.end()) << t.toStdString() << " not printed whole nor cut as on screen";
      if (forme != lignes.end()) formes << *forme;
    }
    formes.removeDuplicates();
    EXPECT_EQ(formes.size(), distincts.size()) << "two students printed alike";
  }
  for (std::size_t c = 0; c < choisies.size(); ++c)
    EXPECT_GE(vues[c], 1) << choisies[c].Nom.EnQString().toStdString() << " not printed";
}

// The students list (default and every column) and the classes with their students (with the
// class): each of the first class's students under every column chosen.
void VerifierListesDeLaClasse(const EcoleGeneree& Ecole, const QString& Fichier) {
  const uint32_t classe = Ecole.Classes.front().Classe;
  std::vector<uint32_t> eleves;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableEleves); ++n)
    if (const auto* r = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, n)); r != nullptr && r->Annees[1].Classe == classe)
      eleves.push_back(n);
  ASSERT_FALSE(eleves.empty());
  const auto listeEleves = [&] {
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 5;
    VarianteListes = 4;
    MoteurListeEleves(DemandeDe(OngletRessources, 5, eleves));
  };
  const auto classeEtEleves = [&] {
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 3;
    VarianteListes = 6;
    MoteurListeElevesParClasseOuGroupe(DemandeDe(OngletRessources, 3, {classe}));
  };
  struct Cas {
    const char* Document;
    uint8_t Variante, Genre;
    ColonnesChoisies Choix;
    int32_t Taille;
    std::function<void()> Imprimer;
  };
  // The default standard size, and the largest the dialog offers.
  const Cas cas[] = {
      {"liste des élèves, colonnes par défaut", 4, GenreElevesImpression, ColonnesChoisies::ParDefaut, 6, listeEleves},
      {"liste des élèves, toutes les colonnes", 4, GenreElevesImpression, ColonnesChoisies::Toutes, 6, listeEleves},
      {"liste des élèves, colonnes par défaut, taille 20", 4, GenreElevesImpression, ColonnesChoisies::ParDefaut, 20,
       listeEleves},
      {"élèves de la classe, avec la classe", 6, GenreElevesDesClasses, ColonnesChoisies::ParDefautEtClasse, 6, classeEtEleves},
      {"élèves de la classe, toutes les colonnes", 6, GenreElevesDesClasses, ColonnesChoisies::Toutes, 6, classeEtEleves},
  };
  for (const Cas& c : cas) VerifierListe(c.Document, c.Variante, c.Genre, c.Choix, c.Taille, eleves, c.Imprimer, Fichier);
}

TEST_F(ImpressionsDeLEcoleReelle, ListesChaqueColonneChoisieEntiere) { VerifierListesDeLaClasse(*Ecole, Fichier); }

// A school whose first class fills every field its lists print: names, first names, class,
// national number, formation, groups and options.
class ImpressionsDeLEcoleAuxChampsPleins : public ImpressionsDeLEcoleReelle {
 protected:
  static void SetUpTestSuite() {
    ParametresEcole p;
    p.NombreEleves = 50;
    p.NomsLongs = true;
    Preparer(p);
    const ClasseGeneree& premiere = Ecole->Classes.front();
    AllerAEnregistrement(TableClasses, premiere.Classe);
    TableClasses->Nom.Affecter(u"2nde-Européenne1"_s);
    ModifierEnregistrement(TableClasses);
    ViderMEF(*TableMEF);
    TableMEF->LibelleLong.Affecter(u"2NDE GENERALE ET TECHNOLOGIQUE EUROPEENNE"_s);
    AjouterMEF();
    const uint32_t mef = NumeroEnregistrement(TableMEF);
    std::vector<uint32_t> groupes;
    for (const QString& g : {u"Chorale-Lycéenne"_s, u"Atelier-Théâtre1"_s}) {
      ViderGroupe(*TableGroupes);
      TableGroupes->Nom.Affecter(g);
      AjouterGroupe();
      groupes.push_back(NumeroEnregistrement(TableGroupes));
    }
    std::vector<uint32_t> options;
    for (const QString& m : {u"Langues et cultures"_s, u"Sciences numériques"_s, u"Management et gestion"_s}) {
      ViderMatiere(*TableMatieres);
      TableMatieres->Libelle.Affecter(m);
      TableMatieres->Code.Affecter(m.left(6));
      AjouterMatiere(0, false);
      options.push_back(NumeroEnregistrement(TableMatieres));
    }
    for (std::size_t i = 0; i < premiere.Eleves.size(); ++i) {
      const uint32_t e = premiere.Eleves[i];
      AllerAEnregistrement(TableEleves, e);
      TableEleves->Nom.Affecter(u"Le Goff de Kerguelé"_s + QChar(u'a' + static_cast<char16_t>(i % 26)));
      TableEleves->Prenoms.Affecter(u"Jean-Christophe Alexandre"_s);
      TableEleves->NumeroNational.Affecter(u"070809%1AB"_s.arg(i, 3, 10, QChar(u'0')));
      TableEleves->DateEntree = DateVersJours(QDate(2024, 9, 2));
      TableEleves->Annees[1].MEF = mef;
      ModifierEnregistrement(TableEleves);
      for (uint32_t g : groupes) AjouterRelationGroupeEleve(e, g);
      for (std::size_t o = 0; o < options.size(); ++o) AjouterRelationMatiereEleve(options[o], e, static_cast<uint32_t>(o + 1), 1);
    }
  }
};

TEST_F(ImpressionsDeLEcoleAuxChampsPleins, ListesChaqueColonneChoisieEntiere) { VerifierListesDeLaClasse(*Ecole, Fichier); }

}  // namespace
