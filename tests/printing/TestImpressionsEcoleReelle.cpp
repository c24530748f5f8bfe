// The second school (as untidy as a real one), the third (its students reading alike) and one
// whose names fill their fields printed to PDF: every student a document shows has his whole
// name, two students never print alike, and the subjects of one table print whole; in portrait,
// the results and grade lists keep every figure whole at the legible floor at least; the lists
// print every column chosen, whole.
#include "EcoleNotes.h"
#include "GenerateurEcole.h"

#include "DemandeEcrans.h"
#include "EcnLstClasse.h"
#include "EcnPrGraphe.h"

#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalCoefficientGeneral.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMEF.h"
#include "KalPrBul.h"
#include "KalPrBulletinClient.h"
#include "KalPrEle.h"
#include "KalPrGraphe.h"
#include "KalPrLst.h"
#include "KalPrNot.h"
#include "KalPrRel.h"
#include "KalPrRes.h"
#include "KalPrSer.h"
#include "KalPrSim.h"
#include "Kalprutl.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalTextesListes.h"
#include "PagesLues.h"
#include "VCLGraphique.h"
#include "VclFichi.h"
#include "VclPrint.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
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
    InitialiserParametresImpression();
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

  // A word of the PDF as pdftotext -bbox reads it, in points, with its page (from 1).
  struct MotLu {
    QString Texte;
    double X1, Y1, X2, Y2;
    int Page;
  };
  static std::vector<MotLu> MotsDuFichier(double& LargeurPage) {
    const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
    std::vector<MotLu> mots;
    int page = 0;
    const QRegularExpression re(
        uR"re(<page width="([\d.]+)"|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      if (!m.captured(1).isEmpty()) {
        ++page;
        LargeurPage = m.captured(1).toDouble();
        continue;
      }
      QString t = m.captured(6);
      t.replace(u"&apos;"_s, u"'"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s)
          .replace(u"&amp;"_s, u"&"_s);
      mots.push_back({t, m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                      m.captured(5).toDouble(), page});
    }
    return mots;
  }
  // A grade or an average as the tables print them, brackets and codes included.
  static bool EstChiffre(const QString& Mot) {
    static const QRegularExpression re(uR"(^\(?(\d{1,3},\d\d|Abs|Disp|N\.not)\)?$)"_s);
    return re.match(Mot).hasMatch();
  }
  // What the portrait check counted.
  struct Compte {
    int Rangees = 0, Chiffres = 0, Entre = 0, Codes = 0;
  };
  // The rows of the printed tables (the lines that hold a figure), page by page: each figure one
  // whole word at the legible floor at least, clear of the text before it by half a standard
  // height (the insets of its cell and of the one before), inside the usable width; the names
  // at the floor at least and no two rows of a page named alike.
  static Compte VerifierTableaux() {
    double largeurPage = 0;
    const std::vector<MotLu> mots = MotsDuFichier(largeurPage);
    EXPECT_FALSE(mots.empty());
    const double k = 72.0 / Imprimante.ResolutionX();
    const int32_t u = TaillePolice;
    // The school's name at two thirds of the standard height, the legible floor at least, gives
    // the words' height per point.
    double parPoint = 0, x0 = 0;
    for (const MotLu& m : mots)
      if (m.Page == 1 && m.Texte == u"Lycée"_s) {
        parPoint = (m.Y2 - m.Y1) / (std::max(2 * u / 3, HauteurPlancherImprimee()) * k);
        x0 = m.X1;
        break;
      }
    EXPECT_GT(parPoint, 0.5);
    if (parPoint <= 0.5) return {};
    const double plancher = 6.0 * 0.97, demi = (u / 2) * k * 0.9, droite = x0 + LargeurUtile * k + 0.5;
    // The pages drawn in grey at four pixels a point: no grid line (one pixel wide at least) runs
    // through the blank before a figure nor through the inset after it.
    QTemporaryDir rendus;
    int pageChargee = 0;
    QImage image;
    const auto ligneDans = [&](const MotLu& m, double Gauche, double Droite) {
      if (pageChargee != m.Page) {
        pageChargee = m.Page;
        const QString n = QString::number(m.Page), base = rendus.filePath(u"p"_s + n);
        // Written and read raw (PGM): a compressed picture of this size costs more than its drawing.
        SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"288"_s, u"-gray"_s, u"-f"_s, n, u"-l"_s, n, u"-singlefile"_s, Fichier, base});
        image = QImage(base + u".pgm"_s);
        EXPECT_FALSE(image.isNull()) << "page " << m.Page;
      }
      if (image.isNull()) return false;
      const double h = m.Y2 - m.Y1;
      const int haut = static_cast<int>(4 * (m.Y1 + 0.25 * h)), bas = static_cast<int>(4 * (m.Y2 - 0.25 * h));
      for (int x = static_cast<int>(std::ceil(4 * Gauche)); x <= static_cast<int>(4 * Droite); ++x) {
        bool sombre = x >= 0 && x < image.width() && bas > haut;
        for (int y = haut; y <= bas && sombre; ++y) sombre = y >= 0 && y < image.height() && qGray(image.pixel(x, y)) < 170;
        if (sombre) return true;
      }
      return false;
    };
    Compte compte;
    std::map<int, std::vector<const MotLu*>> parPage;
    for (const MotLu& m : mots) {
      EXPECT_LE(m.X2, largeurPage) << m.Texte.toStdString() << " past the paper";
      parPage[m.Page].push_back(&m);
    }
    // The tops of a row's words (names lowered to fit keep their base line) stand within a third
    // of a row of its first one.
    const double rangee = (6 * u / 5) * k / 3;
    for (auto& [page, l] : parPage) {
      std::set<QString> noms;
      std::stable_sort(l.begin(), l.end(), [](const MotLu* a, const MotLu* b) { return a->Y1 < b->Y1; });
      std::vector<std::vector<const MotLu*>> rangees;
      for (const MotLu* m : l) {
        if (rangees.empty() || m->Y1 - rangees.back().front()->Y1 > rangee) rangees.emplace_back();
        rangees.back().push_back(m);
      }
      for (std::vector<const MotLu*>& r : rangees) {
        std::sort(r.begin(), r.end(), [](const MotLu* a, const MotLu* b) { return a->X1 < b->X1; });
        const auto premier = std::find_if(r.begin(), r.end(), [](const MotLu* m) { return EstChiffre(m->Texte); });
        if (premier == r.end()) continue;
        EXPECT_NE(premier, r.begin()) << "a row of figures without its name: " << r.front()->Texte.toStdString()
                                      << " page " << page;
        if (premier == r.begin()) continue;
        ++compte.Rangees;
        QStringList nom;
        for (auto it = r.begin(); it != premier; ++it) {
          nom << (*it)->Texte;
          EXPECT_GE(((*it)->Y2 - (*it)->Y1) / parPoint, plancher) << (*it)->Texte.toStdString() << " page " << page;
        }
        const QString n = nom.join(u' ');
        EXPECT_TRUE(noms.insert(n).second) << "two rows printed alike: " << n.toStdString() << " page " << page;
        for (auto it = premier; it != r.end(); ++it) {
          const MotLu& m = **it;
          const QString contexte = n + u" … "_s + m.Texte;
          EXPECT_TRUE(EstChiffre(m.Texte)) << "not one whole figure: " << contexte.toStdString() << " page " << page;
          EXPECT_GE((m.Y2 - m.Y1) / parPoint, plancher) << contexte.toStdString() << " page " << page;
          EXPECT_GE(m.X1 - (*(it - 1))->X2, demi) << "touching: " << contexte.toStdString() << " page " << page;
          EXPECT_LE(m.X2, droite) << contexte.toStdString() << " page " << page;
          EXPECT_FALSE(ligneDans(m, m.X1 - 1.4, m.X1 - 0.1)) << "on the line before: " << contexte.toStdString() << " page " << page;
          EXPECT_FALSE(ligneDans(m, m.X2 - 0.1, m.X2 + demi - 0.3)) << "on the line after: " << contexte.toStdString() << " page " << page;
          ++compte.Chiffres;
          compte.Entre += m.Texte.startsWith(u'(');
          compte.Codes += !m.Texte.contains(u',');
        }
      }
    }
    return compte;
  }
  // A page of the PDF as an image, to look at.
  static void Rendre(const QString& Nom, int Page) {
    if (qEnvironmentVariableIsEmpty("ESKOLAN_RENDUS")) return;
    const QString base = QDir(qEnvironmentVariable("ESKOLAN_RENDUS")).filePath(Nom);
    const QString n = QString::number(Page);
    SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"100"_s, u"-f"_s, n, u"-l"_s, n, u"-png"_s, u"-singlefile"_s, Fichier, base});
  }
  // The results of the first class and of the table of the classes, and the grade lists of the
  // first class's services, in portrait at the default and the largest standard size.
  static void VerifierPortrait(const char* NomEcole) {
    const ClasseGeneree& premiere = Ecole->Classes.front();
    std::vector<uint32_t> classes;
    for (const ClasseGeneree& c : Ecole->Classes) classes.push_back(c.Classe);
    for (int32_t taille : {6, 10}) {
      SCOPED_TRACE(testing::Message() << "taille " << taille);
      InitialiserParametresImpression();
      ParametresImpressionResultats.Portrait[3] = 1;
      ParametresImpressionResultats.TailleStandard[3] = taille;
      ParametresImpressionNotes.Portrait[3] = 1;
      ParametresImpressionNotes.TailleStandard[3] = taille;
      const QString suffixe = QString::fromUtf8(NomEcole) + u'-' + QString::number(taille);
      {
        SCOPED_TRACE("résultats de la classe");
        Imprime([&] { ImprimerResultats(premiere.Classe); });
        const Compte c = VerifierTableaux();
        EXPECT_GE(c.Rangees, 10);
        Rendre(u"resultats-"_s + suffixe, 1);
      }
      {
        SCOPED_TRACE("tableau des classes");
        ParametresImpressionResultats.NoteDesEleves[3] = 0;
        Imprime([&] {
          OngletCourant = OngletResultats;
          ListeRessourceCourante = 3;
          VarianteResultats = 3;
          for (uint32_t c : classes) AjouterElement(c, DescripteursListesRessources[3].Selection);
          ImprimerResultatsClasses(DemandeDe(OngletResultats, 3, classes));
        });
        EXPECT_GE(VerifierTableaux().Rangees, static_cast<int>(classes.size()));
      }
      {
        SCOPED_TRACE("notes des services de la classe");
        Imprime([&] {
          OngletCourant = OngletNotes;
          ListeRessourceCourante = 3;
          VarianteNotes = 3;
          MoteurListeNotes(DemandeDe(OngletNotes, 3, {premiere.Classe}, ChoixExtraction), true);
        });
        const Compte c = VerifierTableaux();
        EXPECT_GE(c.Rangees, 20);
        EXPECT_GT(c.Chiffres, 100);
        Rendre(u"notes-"_s + suffixe, 1);
        // Bracketed grades and codes among them, the widest texts of their columns.
        EXPECT_GT(c.Entre, 0);
        EXPECT_GT(c.Codes, 0);
      }
    }
  }

  static void VerifierChaqueImpression(const char* NomEcole);
  // The services list, identity sheet and simulations of the check (Genre a Moteur), and the
  // graphs.
  static void VerifierMoteurEnPlus(int Genre, const QString& Document);
  static void VerifierGraphes();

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

// In portrait at the default and the largest size, every figure of the results and the grade
// lists whole, at the floor at least and clear of its neighbours, every name on one line.
TEST_F(ImpressionsDeLEcoleReelle, EnPortraitLesChiffresRestentLisiblesEtEntiers) { VerifierPortrait("reelle"); }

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

TEST_F(ImpressionsDeLEcoleHomonymes, EnPortraitLesChiffresRestentLisiblesEtLesHomonymesDistincts) {
  VerifierPortrait("homonymes");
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
TEST_F(ImpressionsDeLEcoleAuxChampsPleins, EnPortraitLesChiffresRestentLisiblesEtEntiers) { VerifierPortrait("noms-longs"); }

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
    for (const ::MotLu& m : page.Mots) {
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
      for (const ::MotLu& m : page.Mots) {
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

// ---- One check over every print ----

namespace {

// The engines the check prints, with the parameters their dialog leaves (orientation and
// standard size of the variant printed) and the largest size the dialog offers.
enum class Moteur { Resultats, Notes, Releves, Bulletins, Appreciations, ListeDeClasse, Services, FichesEleves, Simulations };
struct ImpressionControlee {
  const char* Document;
  Moteur Genre;
  int32_t PlusGrandeTaille;
};
constexpr ImpressionControlee ImpressionsControlees[] = {
    {"résultats de la classe", Moteur::Resultats, 10},
    {"notes des services de la classe", Moteur::Notes, 10},
    {"relevés de notes de la classe", Moteur::Releves, 8},
    {"bulletins de la classe", Moteur::Bulletins, 10},
    {"feuille d'appréciations", Moteur::Appreciations, 8},
    {"élèves de la classe", Moteur::ListeDeClasse, 20},
    {"services de la classe", Moteur::Services, 10},
    {"fiche d'identité d'un élève", Moteur::FichesEleves, 10},
    {"simulations de la classe", Moteur::Simulations, 8},
};

// The orientation and standard size of the engine's variant.
std::pair<uint8_t*, int32_t*> Reglages(Moteur Genre) {
    switch (Genre) {
      case Moteur::Resultats: return {&ParametresImpressionResultats.Portrait[3], &ParametresImpressionResultats.TailleStandard[3]};
      case Moteur::Notes: return {&ParametresImpressionNotes.Portrait[3], &ParametresImpressionNotes.TailleStandard[3]};
      case Moteur::Releves: return {&ParametresImpressionReleves.Portrait[3], &ParametresImpressionReleves.TailleStandard[3]};
      case Moteur::Bulletins: return {&ParametresImpressionBulletins.Portrait[3], &ParametresImpressionBulletins.TailleStandard[3]};
      case Moteur::Appreciations:
        return {&ParametresImpressionAppreciations.Portrait[0], &ParametresImpressionAppreciations.TailleStandard[0]};
      case Moteur::ListeDeClasse: return {&ParametresImpressionListes.Portrait[6], &ParametresImpressionListes.TailleStandard[6]};
      case Moteur::Services: return {&ParametresImpressionServices.Portrait[3], &ParametresImpressionServices.TailleStandard[3]};
      case Moteur::FichesEleves: return {&ParametresImpressionEleves.Portrait, &ParametresImpressionEleves.TailleStandard};
      case Moteur::Simulations:
        return {&ParametresImpressionSimulations.Portrait[3], &ParametresImpressionSimulations.TailleStandard[3]};
    }
    return {};
  }
// Every word of the PDF at the floor at least, inside the printable area and clear of every
// line; the faults found, one a line.
QString Defauts(const QString& Fichier) {
    const QRectF zone = Imprimante.Handle()->pageRect(QPrinter::Point);
    QStringList defauts;
    int n = 0;
    for (const PageLue& page : LirePages(Fichier)) {
      ++n;
      for (const ::MotLu& m : page.Mots)
        if (const QString d = DefautDuMot(m, page, zone, 6); !d.isEmpty() && defauts.size() < 12)
          defauts << u"page %1, « %2 » at (%3, %4): %5"_s.arg(n).arg(m.Texte).arg(m.Boite.left(), 0, 'f', 1).arg(m.Boite.top(), 0, 'f', 1).arg(d);
    }
    for (const double t : TaillesInclinees(Fichier))
      if (t < 6 * 0.95 && defauts.size() < 12) defauts << u"a slanted text at %1 pt"_s.arg(t, 0, 'f', 1);
    return defauts.join(u'\n');
  }

// The lines of a page: words whose box shares half its height with the box of the line's first
// word (a name lowered to fit keeps its base line), each line left to right.
std::vector<std::vector<const ::MotLu*>> LignesDeLaPage(const PageLue& Page) {
  std::vector<const ::MotLu*> mots;
  for (const ::MotLu& m : Page.Mots) mots.push_back(&m);
  std::stable_sort(mots.begin(), mots.end(), [](const ::MotLu* a, const ::MotLu* b) { return a->Boite.top() < b->Boite.top(); });
  std::vector<std::vector<const ::MotLu*>> lignes;
  for (const ::MotLu* m : mots) {
    const auto commun = [m](const ::MotLu* a) {
      return std::min(a->Boite.bottom(), m->Boite.bottom()) - std::max(a->Boite.top(), m->Boite.top()) >=
             0.5 * std::min(a->Boite.height(), m->Boite.height());
    };
    if (lignes.empty() || !commun(lignes.back().front())) lignes.emplace_back();
    lignes.back().push_back(m);
  }
  for (auto& l : lignes)
    std::sort(l.begin(), l.end(), [](const ::MotLu* a, const ::MotLu* b) { return a->Boite.left() < b->Boite.left(); });
  return lignes;
}

// Two words of a page written over each other (their boxes crossing by more than a little); the
// faults, one a line.
QString MotsChevauches(const QString& Fichier) {
  QStringList defauts;
  int n = 0;
  for (const PageLue& page : LirePages(Fichier)) {
    ++n;
    for (std::size_t i = 0; i < page.Mots.size(); ++i)
      for (std::size_t j = i + 1; j < page.Mots.size(); ++j) {
        const QRectF a = page.Mots[i].Boite, b = page.Mots[j].Boite, c = a.intersected(b);
        if (c.width() > 0.5 && c.height() > 0.3 * std::min(a.height(), b.height()) && defauts.size() < 12)
          defauts << u"page %1, « %2 » over « %3 » at (%4, %5)"_s.arg(n).arg(page.Mots[i].Texte, page.Mots[j].Texte)
                         .arg(a.left(), 0, 'f', 1).arg(a.top(), 0, 'f', 1);
      }
  }
  return defauts.join(u'\n');
}

// The figures of the table rows (the lines whose first word is none of Entetes): each grade or
// average one whole word ("12,3" or "15,6013,42" is a figure cut or run into its neighbour),
// clear of the word before it and of every vertical line; the faults, one a line.
QString DefautsDesChiffres(const QString& Fichier, const QStringList& Entetes) {
  static const QRegularExpression chiffre(uR"(^\(?(\d{1,3},\d\d|Abs|Disp|N\.not)\)?$)"_s);
  static const QRegularExpression semblable(uR"(\d,|,\d|^\(\d|\d\)$)"_s);
  QStringList defauts;
  int n = 0;
  for (const PageLue& page : LirePages(Fichier)) {
    ++n;
    for (const auto& ligne : LignesDeLaPage(page)) {
      if (Entetes.contains(ligne.front()->Texte)) continue;
      for (std::size_t i = 1; i < ligne.size(); ++i) {
        const ::MotLu& m = *ligne[i];
        if (!semblable.match(m.Texte).hasMatch()) continue;
        QString d;
        if (!chiffre.match(m.Texte).hasMatch()) {
          d = u"not one whole figure"_s;
        } else if (m.Boite.left() - ligne[i - 1]->Boite.right() < 0.2 * m.Boite.height()) {
          d = u"touching « %1 »"_s.arg(ligne[i - 1]->Texte);
        } else {
          for (const TraitLu& t : page.Traits)
            if (std::abs(t.X1 - t.X2) < 0.01 && t.X1 > m.Boite.left() - 0.4 && t.X1 < m.Boite.right() + 0.4 &&
                std::min(t.Y1, t.Y2) < m.Boite.center().y() && std::max(t.Y1, t.Y2) > m.Boite.center().y())
              d = u"touching the line at x = %1"_s.arg(t.X1);
        }
        if (!d.isEmpty() && defauts.size() < 12)
          defauts << u"page %1, « %2 » after « %3 »: %4"_s.arg(n).arg(m.Texte, ligne.front()->Texte, d);
      }
    }
  }
  return defauts.join(u'\n');
}

// The rows of the tables (the lines whose first word is none of Entetes and that hold a grade
// or an average): each named by the words before its first figure, that name one of Noms whole
// or cut as on screen (both its ends kept, "…" between), no two rows alike and every student's
// row printed; the faults, one a line.
QString DefautsDesNomsDeRangees(const QString& Fichier, const QStringList& Noms, const QStringList& Entetes) {
  static const QRegularExpression chiffre(uR"(^\(?(\d{1,3},\d\d|Abs|Disp|N\.not)\)?$)"_s);
  QStringList defauts;
  std::set<QString> vus;
  for (const PageLue& page : LirePages(Fichier, false)) {
    std::set<QString> surLaPage;
    for (const auto& ligne : LignesDeLaPage(page)) {
      if (Entetes.contains(ligne.front()->Texte)) continue;
      const auto premier =
          std::find_if(ligne.begin(), ligne.end(), [](const ::MotLu* m) { return chiffre.match(m->Texte).hasMatch(); });
      if (premier == ligne.end() || premier == ligne.begin()) continue;
      QStringList mots;
      for (auto it = ligne.begin(); it != premier; ++it) mots << (*it)->Texte;
      const QString nom = mots.join(u' ');
      if (nom.startsWith(u"MOYENNE"_s)) continue;
      if (!surLaPage.insert(nom).second) defauts << u"two rows printed alike: "_s + nom;
      const qsizetype points = nom.indexOf(QChar(0x2026));
      bool quelquun = false;
      for (const QString& n : Noms)
        if (points < 0 ? n == nom : n.startsWith(nom.left(points)) && n.endsWith(nom.mid(points + 1))) {
          vus.insert(n);
          quelquun = true;
        }
      if (!quelquun) defauts << u"a row named as no student: "_s + nom;
    }
  }
  for (const QString& n : Noms)
    if (vus.count(n) == 0) defauts << u"no row for "_s + n;
  return defauts.mid(0, 12).join(u'\n');
}

// Each of Entetes printed whole, as one word, on every page; the faults, one a line.
QString DefautsDesEntetes(const QString& Fichier, const QStringList& Entetes) {
  QStringList defauts;
  int n = 0;
  for (const PageLue& page : LirePages(Fichier, false)) {
    ++n;
    for (const QString& e : Entetes)
      if (std::none_of(page.Mots.begin(), page.Mots.end(), [&](const ::MotLu& m) { return m.Texte == e; }))
        defauts << u"page %1: « %2 » not printed whole"_s.arg(n).arg(e);
  }
  return defauts.mid(0, 12).join(u'\n');
}

// Two simulations linked to the class, once: the longest name a simulation takes and a short
// one, a coefficient of 0 and one of 1,5 among their subjects'.
void LierSimulations(uint32_t Classe, const std::vector<uint32_t>& Services) {
  if (NombreSimulations() != 0) return;
  std::vector<uint32_t> matieres;
  for (uint32_t s : Services) {
    AllerAEnregistrement(TableServices, s);
    if (std::find(matieres.begin(), matieres.end(), TableServices->Matiere) == matieres.end())
      matieres.push_back(TableServices->Matiere);
  }
  const std::pair<const char*, std::vector<int16_t>> simulations[] = {
      {"Scientifique", {3 * 256, 0, 256 + 50, 2 * 256}},
      {"Lettres", {256, 4 * 256, 0, 256 + 25}},
  };
  for (const auto& [nom, coefficients] : simulations) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = nom;
    ASSERT_TRUE(AjouterSimulation());
    const uint32_t s = NumeroEnregistrement(TableSimulations);
    ASSERT_TRUE(AjouterRelationClasseSimulation(Classe, s));
    for (std::size_t i = 0; i < coefficients.size() && i < matieres.size(); ++i) {
      if (coefficients[i] == 0) continue;
      ViderCoefficientGeneral(*TableCoefficientsGeneraux);
      TableCoefficientsGeneraux->Coefficient = coefficients[i];
      ASSERT_TRUE(AjouterCoefficientGeneral(matieres[i], s, 0));
    }
  }
}

}  // namespace

// Every engine in portrait and landscape at the default and the largest standard size, on the
// first class: each word legible and inside the page and its frame, each student whole and
// none printed as another; the tables' figures whole and clear of their neighbours, the lists'
// chosen columns all printed.
void ImpressionsDeLEcoleReelle::VerifierChaqueImpression(const char* NomEcole) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  const uint32_t classe = premiere.Classe;
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe);
  ASSERT_FALSE(eleves.empty());
  for (const ImpressionControlee& i : ImpressionsControlees)
    for (const uint8_t portrait : {1, 0})
      for (const bool plusGrande : {false, true}) {
        InitialiserParametresImpression();
        const auto [orientation, taille] = Reglages(i.Genre);
        *orientation = portrait;
        if (plusGrande) *taille = i.PlusGrandeTaille;
        const QString document = u"%1, %2, %3, taille %4"_s.arg(QString::fromUtf8(i.Document), QString::fromUtf8(NomEcole),
                                                              portrait != 0 ? u"portrait"_s : u"paysage"_s)
                                     .arg(*taille);
        SCOPED_TRACE(document.toStdString());
        bool prenomsEntiers = true, tableau = false;
        switch (i.Genre) {
          case Moteur::Resultats:
            Imprime([&] { ImprimerResultats(classe); });
            prenomsEntiers = false;
            tableau = true;
            break;
          case Moteur::Notes:
            Imprime([&] {
              OngletCourant = OngletNotes;
              ListeRessourceCourante = 3;
              VarianteNotes = 3;
              MoteurListeNotes(DemandeDe(OngletNotes, 3, {classe}, ChoixExtraction), true);
            });
            prenomsEntiers = false;
            tableau = true;
            break;
          case Moteur::Releves: Imprime([&] { ImprimerReleves(classe); }); break;
          case Moteur::Bulletins: Imprime([&] { ImprimerBulletins(classe); }); break;
          case Moteur::Appreciations:
            Imprime([&] {
              OngletCourant = OngletBulletins;
              ListeRessourceCourante = 3;
              TDemandeImpression d = DemandeDe(OngletBulletins, 3, {classe}, ChoixExtraction, 3);
              d.ServiceChoisi = premiere.Services.front();
              MoteurImpressionAppreciations(d, 0);
            });
            prenomsEntiers = false;
            break;
          case Moteur::ListeDeClasse:
            // Every column chosen, whole; then the words of the same file.
            VerifierListe(i.Document, 6, GenreElevesDesClasses, ColonnesChoisies::Toutes, *taille, eleves,
                          [&] { ImprimerListeDeClasse(classe); }, Fichier);
            break;
          case Moteur::Services:
          case Moteur::FichesEleves:
          case Moteur::Simulations: VerifierMoteurEnPlus(static_cast<int>(i.Genre), document); continue;
        }
        ASSERT_GE(InfoPdf(Fichier, u"Pages"_s).toInt(), 1);
        // The page set as the orientation chosen: taller than wide in portrait.
        const QStringList format = InfoPdf(Fichier, u"Page size"_s).split(u' ');
        ASSERT_GE(format.size(), 3);
        EXPECT_EQ(format[0].toDouble() < format[2].toDouble(), portrait != 0) << format.join(u' ').toStdString();
        const QString defauts = Defauts(Fichier);
        EXPECT_TRUE(defauts.isEmpty()) << defauts.toStdString();
        QStringList noms;
        for (uint32_t e : eleves) noms << NomImprime(e, prenomsEntiers);
        // The tables cut a long name as on screen, their rows checked apart by their own check.
        if (tableau) {
          EXPECT_GE(VerifierTableaux().Rangees, 10);
          // Their subject titles slanted, read with their size.
          EXPECT_GE(TaillesInclinees(Fichier).size(), 10u);
        } else if (i.Genre != Moteur::ListeDeClasse) {
          VerifierNoms(TexteEcrit(), noms);
        }
      }
  VerifierGraphes();
}

// The services list of the first class (its column titles whole), the identity sheet of its
// student of the longest name (his name and first names whole) and the class's simulations
// (each student whole and none as another, each average whole and clear of its neighbours):
// each word legible, inside the printable area and its frame, over no other.
void ImpressionsDeLEcoleReelle::VerifierMoteurEnPlus(int Genre, const QString& Document) {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  const uint32_t classe = premiere.Classe;
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe);
  QStringList entetes;
  switch (static_cast<Moteur>(Genre)) {
    case Moteur::Services: {
      Imprime([&] {
        OngletCourant = OngletServices;
        ListeRessourceCourante = 3;
        VarianteServices = 3;
        MoteurServices(DemandeDe(OngletServices, 3, {classe}));
      });
      const QString texte = TexteEcrit();
      for (const QString& titre : {u"Matière"_s, u"Classe>Groupe"_s, u"Professeur"_s, u"Coef. moy. mat."_s, u"Nb. dev."_s,
                                   u"Coef. moy. gén."_s})
        EXPECT_TRUE(texte.contains(Serre(titre))) << titre.toStdString() << " not printed whole";
      break;
    }
    case Moteur::FichesEleves: {
      uint32_t plusLong = eleves.front();
      for (uint32_t e : eleves)
        if (NomImprime(e, true).size() > NomImprime(plusLong, true).size()) plusLong = e;
      Imprime([&] {
        OngletCourant = OngletRessources;
        ListeRessourceCourante = 5;
        MoteurFichesEleves(DemandeDe(OngletRessources, 5, {plusLong}));
      });
      AllerAEnregistrement(TableEleves, plusLong);
      QString nom, prenoms;
      TexteEleveNom(nom);
      TexteElevePrenom(prenoms);
      const QString texte = TexteEcrit();
      EXPECT_TRUE(texte.contains(u"nom:"_s + Serre(nom))) << nom.toStdString() << " not printed whole";
      EXPECT_TRUE(texte.contains(u"prénom:"_s + Serre(prenoms))) << prenoms.toStdString() << " not printed whole";
      break;
    }
    case Moteur::Simulations: {
      LierSimulations(classe, premiere.Services);
      Imprime([&] {
        OngletCourant = OngletResultats;
        ListeRessourceCourante = 3;
        VarianteSimulations = 3;
        MoteurSimulations(DemandeDe(OngletResultats, 3, {classe}, ChoixSelection, 3));
      });
      QStringList noms;
      for (uint32_t e : eleves) noms << NomImprime(e, false);
      entetes << u"ELEVE"_s << u"Bulletin"_s << u"Scientifique"_s << u"Lettres"_s;
      const QString rangees = DefautsDesNomsDeRangees(Fichier, noms, entetes);
      EXPECT_TRUE(rangees.isEmpty()) << rangees.toStdString();
      const QString chiffres = DefautsDesChiffres(Fichier, entetes);
      EXPECT_TRUE(chiffres.isEmpty()) << chiffres.toStdString();
      const QString titres = DefautsDesEntetes(Fichier, entetes);
      EXPECT_TRUE(titres.isEmpty()) << titres.toStdString();
      break;
    }
    default: FAIL() << Document.toStdString();
  }
  ASSERT_GE(InfoPdf(Fichier, u"Pages"_s).toInt(), 1);
  const QString defauts = Defauts(Fichier);
  EXPECT_TRUE(defauts.isEmpty()) << defauts.toStdString();
  const QString chevauches = MotsChevauches(Fichier);
  EXPECT_TRUE(chevauches.isEmpty()) << chevauches.toStdString();
}

// The graphs of the three kinds through their dialog, "Tout imprimer" for two students of the
// first class (two that read alike where the school has them) and for the first two classes:
// one file for each, named after whom it shows; every word at the floor at least and inside
// the report's margins, none over another; every subject's label and every equivalence's name
// whole, no text cut with "…".
void ImpressionsDeLEcoleReelle::VerifierGraphes() {
  const ClasseGeneree& premiere = Ecole->Classes.front();
  ASSERT_GE(Ecole->Classes.size(), 2u);
  std::pair<uint32_t, uint32_t> paire{premiere.Eleves[0], premiere.Eleves[1]};
  if (!Ecole->Cas.Homonymes.empty()) paire = Ecole->Cas.Homonymes.front();
  if (!Ecole->Sosies.empty()) paire = Ecole->Sosies.front();
  const QString dossier = Dossier->filePath(u"graphes"_s);
  const double marge = MargeRapportMm * 72 / 25.4;
  for (const int32_t genre : {1, 2, 3})
    for (const bool desEleves : {true, false}) {
      SCOPED_TRACE(testing::Message() << "graphe " << genre << (desEleves ? ", des élèves" : ", des classes"));
      QDir(dossier).removeRecursively();
      ASSERT_TRUE(QDir().mkpath(dossier));
      TypeTableauIndices& classes = DescripteursListesRessources[3].Selection;
      ViderEnsemble(classes);
      OrdreSelectionClasses.clear();
      ViderEnsemble(SelectionOrdonneeEleves);
      for (std::size_t c = 0; c < (desEleves ? 1u : 2u); ++c) {
        AjouterElement(Ecole->Classes[c].Classe, classes);
        OrdreSelectionClasses.push_back(Ecole->Classes[c].Classe);
      }
      if (desEleves) {
        AjouterElementEnFin(paire.first, SelectionOrdonneeEleves);
        AjouterElementEnFin(paire.second, SelectionOrdonneeEleves);
      }
      LibererDonneesGrapheImpression();
      LibererPagesGraphe();
      GenreGraphe = genre;
      DocumentsGraphe = 0;
      AjouterIdentiteGraphe = 1;
      AvecRepartition = AvecMoyenneClasse = AvecMoyenneNiveau = 1;
      FixerDemandeGraphe(DemandeImpressionEcrans());
      ImprimerVersPdf(QDir(dossier).filePath(u"graphes.pdf"_s));
      std::map<QString, int32_t> attendus;
      {
        TFichePrGraphe fiche;
        fiche.show();
        QTest::mouseClick(desEleves ? fiche.BtnSelectionEleve : fiche.BtnClassesSelectionnees, Qt::LeftButton);
        ASSERT_EQ(fiche.NombreDocuments, 2);
        for (int32_t n = 1; n <= 2; ++n) {
          const QString qui = NomDocumentGraphe(n);
          if (desEleves) {
            AllerAEnregistrement(TableEleves, n == 1 ? paire.first : paire.second);
            EXPECT_TRUE(qui.startsWith(TableEleves->Nom.EnQString())) << qui.toStdString();
          } else {
            AllerAEnregistrement(TableClasses, Ecole->Classes[static_cast<std::size_t>(n - 1)].Classe);
            EXPECT_EQ(qui, TableClasses->Nom.EnQString());
          }
          EXPECT_TRUE(attendus.emplace(u"graphes - "_s + NomFichierPortable(qui) + u".pdf"_s, n).second)
              << "two documents named alike: " << qui.toStdString();
        }
        QTest::mouseClick(fiche.BtnValider, Qt::LeftButton);
      }
      const QStringList fichiers = QDir(dossier).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
      EXPECT_EQ(fichiers.size(), 2) << fichiers.join(u", "_s).toStdString();
      for (const QString& nom : fichiers) {
        SCOPED_TRACE(nom.toStdString());
        const auto a = attendus.find(nom);
        ASSERT_NE(a, attendus.end()) << "a file named after no student nor class";
        const QString chemin = QDir(dossier).filePath(nom);
        PreparerDocumentGraphe(a->second);
        QString titre;
        TitrePageGraphe(a->second, titre);
        const QString texte = Serre(SortieOutil(u"pdftotext"_s, {u"-raw"_s, chemin, u"-"_s}));
        EXPECT_TRUE(texte.contains(Serre(titre))) << titre.toStdString();
        EXPECT_FALSE(texte.contains(QChar(0x2026)));
        // The bars and blocks under their equivalence's name, the bars and spokes under their
        // subject's label, the blocks under its code.
        for (const TypeGrapheMatiere* g : EnregistrementsGraphe()) {
          if (genre != 2) EXPECT_TRUE(texte.contains(Serre(g->Nom))) << g->Nom.toStdString();
          for (const TypeInfosRessource& r : g->Ressources)
            for (const TypeInfosMatiere& m : r.Matieres) {
              const QString libelle = genre == 3 ? m.TexteCourt : m.Texte;
              EXPECT_TRUE(texte.contains(Serre(libelle))) << libelle.toStdString();
            }
        }
        QStringList defauts;
        int n = 0;
        for (const PageLue& page : LirePages(chemin)) {
          ++n;
          const QRectF zone = QRectF(0, 0, page.Largeur, page.Hauteur).adjusted(marge, marge, -marge, -marge);
          for (const ::MotLu& m : page.Mots) {
            const QRectF& b = m.Boite;
            // A word read upwards: its size is its box's width.
            const double taille = b.height() > 2 * b.width() && m.Texte.size() > 2 ? b.width() : b.height();
            QString d;
            if (taille < 6 * 0.95)
              d = u"%1 pt"_s.arg(taille, 0, 'f', 1);
            else if (b.left() < zone.left() - 0.5 || b.right() > zone.right() + 0.5 || b.top() < zone.top() - 0.5 ||
                     b.bottom() > zone.bottom() + 0.5)
              d = u"past the margins"_s;
            if (!d.isEmpty() && defauts.size() < 12)
              defauts << u"page %1, « %2 » at (%3, %4): %5"_s.arg(n).arg(m.Texte).arg(b.left(), 0, 'f', 1).arg(b.top(), 0, 'f', 1).arg(d);
          }
        }
        EXPECT_TRUE(defauts.isEmpty()) << defauts.join(u'\n').toStdString();
        const QString chevauches = MotsChevauches(chemin);
        EXPECT_TRUE(chevauches.isEmpty()) << chevauches.toStdString();
      }
    }
  ViderEnsemble(DescripteursListesRessources[3].Selection);
  OrdreSelectionClasses.clear();
  ViderEnsemble(SelectionOrdonneeEleves);
  LibererDonneesGrapheImpression();
  LibererPagesGraphe();
  ViderListeServicesGraphe();
  ImprimerVersPdf(Fichier);
}

TEST_F(ImpressionsDeLEcoleReelle, ChaqueImpressionLisibleEtEntiere) { VerifierChaqueImpression("réelle"); }
TEST_F(ImpressionsDeLEcoleAuxChampsPleins, ChaqueImpressionLisibleEtEntiere) { VerifierChaqueImpression("champs pleins"); }

class ImpressionsDeLEcoleRangee : public ImpressionsDeLEcoleReelle {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcole{.NombreEleves = 50, .AvecBulletins = true}); }
};

TEST_F(ImpressionsDeLEcoleRangee, ChaqueImpressionLisibleEtEntiere) { VerifierChaqueImpression("rangée"); }
