#include "KalPrRes.h"
#include "DemandeEcrans.h"

#include "EcoleResultats.h"

#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnInactivite.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "PatienterImp.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers as told and clicks "Interrompre" at the first wait.
struct AttenteInterrompue : InteractionReponses {
  int Appels = 0;
  void Patienter(const QString&, const std::function<void()>& Operation) override {
    if (++Appels == 1 && PatienterImp != nullptr) PatienterImp->Interrompre->click();
    Operation();
  }
};

class ResultatsClasses : public ResultatsImprimes {
 protected:
  // Martin teaches class A forty subjects, each in an equivalence of its own when asked, and
  // grades Yann once in each: the subjects' names, or the equivalences'.
  std::vector<QString> QuaranteServices(bool Equivalences) {
    std::vector<QString> noms;
    for (uint32_t i = 0; i < 40; ++i) {
      auto m = Zero<TypeMatiere>();
      m.Identifiant = 600 + i;
      m.Libelle.Affecter(u"Matière %1"_s.arg(i, 2, 10, QChar(u'0')));
      m.Code.Affecter(u"M%1"_s.arg(i));
      noms.push_back(m.Libelle.EnQString());
      if (Equivalences) {
        auto meta = Zero<TypeMetaMatiere>();
        meta.Identifiant = 700 + i;
        meta.Nom.Affecter(u"Domaine %1"_s.arg(i, 2, 10, QChar(u'0')));
        noms.back() = meta.Nom.EnQString();
        m.MetaMatiere = Inserer(TableMetaMatieres, meta);
      }
      const uint32_t service = Service(Martin, Inserer(TableMatieres, m), ClasseA, 0);
      EXPECT_NE(service, 0u);
      Noter(service, {{Yann, static_cast<ValeurNote>(i * 128)}});
    }
    return noms;
  }
  // One class's results computed into the current view.
  static void CalculerClasse(uint32_t Classe) {
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    AjouterElement(Classe, ids);
    CalculerResultatsClasse(3, ids);
    LibererEnsemble(ids);
  }
  // The lines of a page that begin with Debut (after blanks).
  static QStringList LignesCommencant(const QString& Page, const QString& Debut) {
    QStringList l;
    for (const QString& ligne : Page.split(u'\n'))
      if (ligne.trimmed().startsWith(Debut)) l << ligne.simplified();
    return l;
  }
  // The results of every element of a list printed with "Tout", the other teachers' classes
  // hidden or not: the PDF's text.
  QString TexteDeTout(uint8_t Liste, bool Masque) {
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    Choisir(Liste, {});
    QFile::remove(Fichier);
    TDemandeImpression d = Demande();
    d.Choix = ChoixTout;
    d.MasquerAutresClasses = Masque;
    ImprimerResultatsClasses(d);
    return TextePdf(Fichier);
  }
  // Pixels of the first page whose colour is neither grey nor white: the shaded bands.
  int PixelsColores() const {
    const QString base = Dossier.filePath(u"rendu"_s);
    SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"40"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, Fichier, base});
    QImage image(base + u"-1.png"_s);
    if (image.isNull()) image.load(base + u"-01.png"_s);
    EXPECT_FALSE(image.isNull());
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 30) ++n;
      }
    return n;
  }
};

// The row texts as the screen's view computes them: average, then each column.
QStringList ValeursEcran(uint32_t Position) {
  QStringList v;
  EXPECT_TRUE(AllerLigneResultats(Position));
  QString t;
  NoteEnTexte(ContexteResultats->Lignes->MoyenneGenerale, false, t);
  v << t;
  for (uint32_t c = 1; c <= NombreColonnesResultats(); ++c) {
    NoteEnTexte(MoyenneColonneResultats(c), false, t);
    if (!t.isEmpty()) v << t;
  }
  return v;
}

TEST_F(ResultatsClasses, UneClasseLesValeursDeLaVueDeLEcran) {
  Choisir(3, {ClasseA});
  ContexteResultatsClasse* ecran = ContexteTableauMoyennes();
  std::map<QString, QStringList> attendu;
  QString nomEcran;
  {
    GardeContexteResultats garde(ecran);
    // The screen shows class B: printing class A leaves it as it is.
    CalculerClasse(ClasseB);
    EXPECT_TRUE(AllerLigneResultats(1));
    nomEcran = ecran->Lignes->Nom.EnQString();
  }
  {
    ContexteResultatsClasse vue;
    GardeContexteResultats garde(&vue);
    CalculerClasse(ClasseA);
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
      const QStringList v = ValeursEcran(p);
      attendu[ContexteResultats->Lignes->Nom.EnQString()] = v;
    }
    ViderResultatsClasse();
  }
  ASSERT_EQ(attendu.size(), 2u);
  EXPECT_EQ(attendu[u"Le Gall Yann"_s], (QStringList{u"10,50"_s, u"13,00"_s, u"8,00"_s}));
  ImprimerResultatsClasses(Demande());
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Classe : 2nde A"_s));
  EXPECT_TRUE(pages[0].contains(u"Résultats"_s));
  EXPECT_TRUE(pages[0].contains(u"1er TRIMESTRE"_s));
  EXPECT_TRUE(pages[0].contains(u"Lycée de l'Essai"_s));
  EXPECT_TRUE(pages[0].contains(u"Page : 1"_s));
  for (const auto& [nom, valeurs] : attendu) {
    SCOPED_TRACE(nom.toStdString());
    const QStringList lignes = LignesCommencant(pages[0], nom);
    ASSERT_EQ(lignes.size(), 1);
    EXPECT_EQ(lignes[0], nom + u' ' + valeurs.join(u' '));
  }
  EXPECT_EQ(ContexteResultats, nullptr);
  GardeContexteResultats garde(ecran);
  ASSERT_EQ(NombreLignesResultats(), 1u);
  ASSERT_TRUE(AllerLigneResultats(1));
  EXPECT_EQ(ecran->Lignes->Nom.EnQString(), nomEcran);
  ViderResultatsClasse();
}

// The print command takes each row's column choices of the results screen into the request.
TEST_F(ResultatsClasses, LesChoixDesColonnesDeLEcranPassentDansLaDemande) {
  Choisir(3, {ClasseA});
  ContexteResultatsClasse* ecran = ContexteTableauMoyennes();
  uint32_t eleve = 0;
  {
    GardeContexteResultats garde(ecran);
    CalculerClasse(ClasseA);
    ASSERT_TRUE(AllerLigneResultats(1));
    eleve = ecran->Lignes->Enregistrement;
    ecran->Choix[ecran->Lignes->Colonnes] = {1, 0};
  }
  ASSERT_TRUE(eleve == Yann || eleve == Anne);
  // By the student's record, a student row's kind being 0.
  const std::pair<uint8_t, uint32_t> cle{0, eleve};
  const TDemandeImpression d = DemandeImpressionEcrans();
  ASSERT_EQ(d.ChoixColonnesResultats.count(cle), 1u);
  EXPECT_EQ(d.ChoixColonnesResultats.at(cle), (std::vector<uint32_t>{1, 0}));
  GardeContexteResultats garde(ecran);
  ViderResultatsClasse();
  EXPECT_TRUE(DemandeImpressionEcrans().ChoixColonnesResultats.empty());
}

// Service titles bold with the class's coefficient, sub-service titles italic with their own.
TEST_F(ResultatsClasses, TitresDesServicesEnGrasDesSousServicesEnItalique) {
  ASSERT_TRUE(AjouterSousService(S, Oral, 256 + 50, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  Noter(oral, {{Yann, 11 * 256}});
  Choisir(3, {ClasseA});
  ImprimerResultatsClasses(Demande());
  const QString xml = SortieOutil(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, Fichier});
  // The slanted titles come in pieces: the pieces of each style, joined.
  QString gras, italique;
  const QRegularExpression re(u"<text [^>]*>(<b>|<i>)([^<]*)"_s);
  for (auto it = re.globalMatch(xml); it.hasNext();) {
    const auto m = it.next();
    (m.captured(1) == u"<b>"_s ? gras : italique) += m.captured(2);
  }
  EXPECT_TRUE(gras.contains(u"NomMoyenneAnglais (1)"_s)) << gras.toStdString();
  EXPECT_TRUE(gras.contains(u"Maths (1)"_s));
  EXPECT_EQ(italique, u"Oral (1,5)"_s);
}

// With the teachers' names: a second slanted line under every service column, and under a
// sub-service column only when a sub-service of its service has another teacher.
TEST_F(ResultatsClasses, NomsDesProfesseursSousLesTitres) {
  ASSERT_TRUE(AjouterSousService(S, Oral, 256 + 50, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  Choisir(3, {ClasseA});
  VarianteResultats = 3;
  ParametresImpressionResultats.AvecNomProfesseur[3] = 1;
  struct Cas {
    uint32_t ProfesseurOral;
    const char* Italique;
  } cas[] = {{Martin, "Oral (1,5)"}, {Durand, "Oral (1,5)Durand"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Italique);
    AllerAEnregistrement(TableServices, oral);
    TableServices->Professeur = c.ProfesseurOral;
    ModifierEnregistrement(TableServices);
    ImprimerResultatsClasses(Demande());
    const QString xml = SortieOutil(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, Fichier});
    QString gras, italique, simple;
    const QRegularExpression re(u"<text [^>]*>(<b>|<i>)?([^<]*)"_s);
    for (auto it = re.globalMatch(xml); it.hasNext();) {
      const auto m = it.next();
      (m.captured(1) == u"<b>"_s ? gras : m.captured(1) == u"<i>"_s ? italique : simple) += m.captured(2);
    }
    EXPECT_EQ(italique, QString::fromUtf8(c.Italique));
    EXPECT_TRUE(gras.contains(u"Anglais (1)"_s));
    // Each service column's teacher, regular.
    EXPECT_TRUE(simple.contains(u"Classe : 2nde AMartinDurand"_s)) << simple.toStdString();
  }
}

// "Note des classes" with three selected classes: one table of exactly those classes.
TEST_F(ResultatsClasses, TroisClassesUnTableauDeTroisLignes) {
  Choisir(3, {ClasseA, ClasseB, ClasseC});
  VarianteResultats = 3;
  ParametresImpressionResultats.NoteDesEleves[3] = 0;
  ImprimerResultatsClasses(Demande());
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_FALSE(pages[0].contains(u"Classe :"_s));
  for (const QString& c : {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s}) EXPECT_EQ(LignesCommencant(pages[0], c).size(), 1) << c.toStdString();
  const QStringList lignes = pages[0].split(u'\n');
  QStringList rangees;
  for (const QString& l : lignes)
    if (QRegularExpression(u"^\\s*(1ere C|2nde A|2nde B|Moyenne)\\b"_s).match(l).hasMatch()) rangees << l.simplified();
  ASSERT_EQ(rangees.size(), 4);
  EXPECT_TRUE(rangees[3].startsWith(u"Moyenne"_s));
  // Class A's languages (English: 13 and 16) and sciences (8).
  // Class A: its students' general averages (10,50 and 16,00), languages (13,00 and 16,00), sciences.
  EXPECT_EQ(rangees[0], u"1ere C"_s);
  EXPECT_EQ(rangees[1], u"2nde A 13,25 14,50 8,00"_s);
  EXPECT_EQ(rangees[2], u"2nde B 15,00 15,00"_s);
}

// The base hides the other teachers' information and a teacher sees 2nde A alone: "Tout", per
// class, in the table of the classes or by subject, prints no other class; the head's prints them.
TEST_F(ResultatsClasses, UnEnseignantSousMasqueNImprimeQueLesClassesQuIlVoit) {
  for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Visible = c == ClasseA ? 1 : 0;
    ModifierEnregistrement(TableClasses);
  }
  struct Cas {
    uint8_t Liste, Variante;
    QString Vu;
  };
  // By subject, 2nde A alone is tabled by its students.
  for (const Cas& c : {Cas{3, 0, u"2nde A"_s}, Cas{3, 3, u"2nde A"_s}, Cas{1, 3, u"Yann"_s}})
    for (bool masque : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(c.Liste) << " " << int(c.Variante) << " " << masque);
      VarianteResultats = c.Variante;
      const QString texte = TexteDeTout(c.Liste, masque);
      EXPECT_TRUE(texte.contains(masque ? c.Vu : u"2nde A"_s)) << texte.toStdString();
      EXPECT_EQ(texte.contains(u"2nde B"_s), !masque) << texte.toStdString();
    }
}

// The same teacher sees the Latin group alone: the results by group with "Tout" print Latin and
// not Grec, which is hidden from him; the head's print both.
TEST_F(ResultatsClasses, UnEnseignantSousMasqueNImprimeQueLesGroupesQuIlVoit) {
  DansGroupe(Yann, Latin);
  auto gro = Zero<TypeGroupe>();
  gro.Identifiant = 111;
  gro.Nom = "Grec";
  const uint32_t grec = Inserer(TableGroupes, gro);
  DansGroupe(Anne, grec);
  for (uint32_t g : {Latin, grec}) {
    AllerAEnregistrement(TableGroupes, g);
    TableGroupes->Visible = g == Latin ? 1 : 0;
    ModifierEnregistrement(TableGroupes);
  }
  // His service of Latin, with its part in 2nde A: the students he sees of the group.
  ASSERT_NE(Service(Durand, Maths, 0, Latin), 0u);
  VarianteResultats = 2;
  for (bool masque : {false, true}) {
    SCOPED_TRACE(masque);
    const QString texte = TexteDeTout(4, masque);
    EXPECT_TRUE(texte.contains(u"Groupe : Latin"_s)) << texte.toStdString();
    EXPECT_EQ(texte.contains(u"Groupe : Grec"_s), !masque) << texte.toStdString();
  }
}

// Per class: a class without students is skipped; a group prints as itself.
TEST_F(ResultatsClasses, ClasseSansEleveSauteeGroupeImprimeCommeTel) {
  Choisir(3, {ClasseC, ClasseA});
  ImprimerResultatsClasses(Demande());
  QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Classe : 2nde A"_s));
  EXPECT_FALSE(pages[0].contains(u"1ere C"_s));

  DansGroupe(Yann, Latin);
  DansGroupe(Anne, Latin);
  auto gro = Zero<TypeGroupe>();
  gro.Identifiant = 111;
  gro.Nom = "Grec";
  const uint32_t grec = Inserer(TableGroupes, gro);
  ASSERT_NE(Service(Durand, Maths, 0, Latin), 0u);
  for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
  Choisir(4, {Latin, grec});
  VarianteResultats = 2;
  ImprimerResultatsClasses(Demande());
  pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Groupe : Latin"_s));
  EXPECT_FALSE(pages[0].contains(u"Grec"_s));
  EXPECT_EQ(LignesCommencant(pages[0], u"Le Gall Anne"_s).size(), 1);
  EXPECT_EQ(LignesCommencant(pages[0], u"Le Gall Yann"_s).size(), 1);
}

// "Interrompre" confirmed while the first class is computed: the next class is not printed.
TEST_F(ResultatsClasses, UneInterruptionArreteAvantLaClasseSuivante) {
  AttenteInterrompue attente;
  attente.Reponses = {mrYes};
  FixerInteraction(&attente);
  Choisir(3, {ClasseA, ClasseB});
  QWidget fenetre;
  fenetre.show();
  ImprimerResultatsClasses(Demande());
  FixerInteraction(&Interaction);
  EXPECT_EQ(attente.Appels, 1);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(u"Classe : 2nde A"_s));
  EXPECT_FALSE(texte.contains(u"2nde B"_s));
  EXPECT_EQ(PatienterImp, nullptr);
}

// Alternate shading: coloured bands with the option, none without.
TEST_F(ResultatsClasses, FondAlterneSelonLOption) {
  Choisir(3, {ClasseA});
  VarianteResultats = 3;
  ParametresImpressionResultats.SansFondAlterne[3] = 0;
  ImprimerResultatsClasses(Demande());
  EXPECT_GT(PixelsColores(), 20);
  ParametresImpressionResultats.SansFondAlterne[3] = 1;
  ImprimerResultatsClasses(Demande());
  EXPECT_EQ(PixelsColores(), 0);
}

// Narrow values leave room: empty columns fill the width up to the margin.
TEST_F(ResultatsClasses, GeometrieColonnesVidesJusquALaMarge) {
  PreparerPage(10, 10, 10, 10, 6, u"Arial"_s, QString());
  const int32_t u = TaillePolice, W = LargeurUtile;
  AppliquerHauteurPolice(u);
  const int32_t w20 = LargeurTexte(u" 20,00"_s);
  struct Cas {
    uint32_t Colonnes;
    bool Elargie;
  } cas[] = {{1, true}, {3, true}, {60, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Colonnes);
    AppliquerHauteurPolice(u);
    const GeometrieResultats g = CalculerGeometrieResultats(u, W, 4 * u, 10 * u, c.Colonnes, 16, 2);
    EXPECT_EQ(g.Bande, g.Yh - 4 * u);
    EXPECT_EQ(g.Pente, g.Bande);
    if (c.Elargie) {
      EXPECT_EQ(g.cw, w20 + u);
      EXPECT_GT(g.n, static_cast<int32_t>(c.Colonnes) + 2);
      // The columns reach the margin, less the slant, without passing it.
      EXPECT_LE(g.nw + (g.n - 1) * g.cw + g.Pente, W);
      EXPECT_GT(g.nw + g.n * g.cw + g.Pente, W);
      EXPECT_EQ(g.fh, u);
    } else {
      // Too many for the page: the values at the legible floor, the columns that hold there told.
      EXPECT_EQ(g.n, static_cast<int32_t>(c.Colonnes) + 2);
      EXPECT_EQ(g.fh, std::min(u, HauteurPlancherImprimee()));
      EXPECT_LT(g.Colonnes, c.Colonnes);
      EXPECT_GE(g.Colonnes, 1u);
    }
  }
}

// More services than a portrait page holds with the averages at the legible floor: the table goes
// on in bands of columns, page after page, each with the names and their averages, every service
// in one band.
TEST_F(ResultatsClasses, TropDeServicesPourLaPageContinuentSurLesPagesSuivantes) {
  const std::vector<QString> titres = QuaranteServices(false);
  Choisir(3, {ClasseA});
  VarianteResultats = 3;
  ParametresImpressionResultats.Portrait[3] = 1;
  ParametresImpressionResultats.TailleStandard[3] = 10;
  ImprimerResultatsClasses(Demande());
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(u"Page : %1"_s.arg(p + 1)));
    EXPECT_TRUE(pages[p].contains(u"Classe : 2nde A"_s));
    EXPECT_EQ(LignesCommencant(pages[p], u"Le Gall Yann"_s).size(), 1);
    EXPECT_EQ(LignesCommencant(pages[p], u"Le Gall Anne"_s).size(), 1);
    EXPECT_EQ(LignesCommencant(pages[p], u"Moyenne "_s).size(), 1);
  }
  // The slanted titles, read in the order they are written: each service once.
  const QString ecrits = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(QRegularExpression(u"\\s"_s));
  for (const QString& t : titres) EXPECT_EQ(ecrits.count(QString(t).remove(u' ') + u"(1)"_s), 1) << t.toStdString();
}

class ResultatsProfesseurs : public ResultatsClasses {
 protected:
  void SetUp() override {
    ResultatsClasses::SetUp();
    VarianteResultats = 1;
    ParametresImpressionResultats.SansFondAlterne[1] = 0;
  }
  // Word boxes of pdftotext -bbox, page by page.
  struct Mot {
    QString Texte;
    double Y;
  };
  std::vector<std::vector<Mot>> MotsParPage() const {
    const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
    std::vector<std::vector<Mot>> pages;
    const QRegularExpression re(uR"re(<page |<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    for (auto it = re.globalMatch(html); it.hasNext();) {
      const auto m = it.next();
      if (m.captured(0).startsWith(u"<page"))
        pages.emplace_back();
      else if (!pages.empty())
        pages.back().push_back({m.captured(3), (m.captured(1).toDouble() + m.captured(2).toDouble()) / 2});
    }
    return pages;
  }
  // For each row whose name matches Nom, page after page: whether its band is coloured.
  std::vector<bool> RangeesOmbrees(const QRegularExpression& Nom) const {
    std::vector<bool> v;
    const std::vector<std::vector<Mot>> pages = MotsParPage();
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const QString base = Dossier.filePath(u"ombre"_s);
      const QString n = QString::number(p + 1);
      SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-f"_s, n, u"-l"_s, n, u"-png"_s, u"-singlefile"_s, Fichier, base});
      const QImage image(base + u".png"_s);
      EXPECT_FALSE(image.isNull());
      for (const Mot& m : pages[p]) {
        if (!Nom.match(m.Texte).hasMatch()) continue;
        const int y = static_cast<int>(m.Y);
        bool colore = false;
        for (int x = 0; x < image.width() && !colore; ++x) {
          const QColor c = image.pixelColor(x, y);
          colore = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 30;
        }
        v.push_back(colore);
      }
    }
    return v;
  }
};

// The teacher's classes as the teacher-results view computes them, by name: average and columns.
std::map<QString, QStringList> VueProfesseur(uint32_t Professeur) {
  std::map<QString, QStringList> m;
  TypeResultatsProfesseur vue;
  GardeResultatsProfesseur garde(&vue);
  TypeTableauIndices ids;
  InitialiserEnsemble(ids);
  AjouterElement(Professeur, ids);
  CalculerResultatsProfesseur(ids);
  LibererEnsemble(ids);
  for (uint32_t p = 1; p <= NombreLignesResultatsProfesseur(); ++p) {
    EXPECT_TRUE(AllerLigneResultatsProfesseur(p));
    QStringList v;
    QString t;
    NoteEnTexte(vue.Lignes->Moyenne, false, t);
    v << t;
    for (uint32_t c = 1; c <= NombreColonnesResultatsProfesseur(); ++c) {
      NoteEnTexte(ValeurResultatProfesseur(c), false, t);
      if (!t.isEmpty()) v << t;
    }
    m[vue.Lignes->Nom.EnQString()] = v;
  }
  ViderResultatsProfesseur();
  return m;
}

// Selected against name order, the teachers print in name order, each from a new page, the page
// numbers running on; the screen's context stays as it was.
TEST_F(ResultatsProfesseurs, EnOrdreAlphabetiqueUnePageChacun) {
  ASSERT_LT(Martin, Durand);
  Choisir(2, {Martin, Durand});
  const auto martin = VueProfesseur(Martin), durand = VueProfesseur(Durand);
  ASSERT_EQ(martin.size(), 2u);
  ImprimerResultatsProfesseurs(Demande());
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 2);
  const std::map<QString, QStringList>* attendus[2] = {&durand, &martin};
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(p == 0 ? u"Professeur : Durand"_s : u"Professeur : Martin"_s));
    EXPECT_TRUE(pages[p].contains(u"Page : %1"_s.arg(p + 1)));
    EXPECT_TRUE(pages[p].contains(u"Résultats"_s));
    EXPECT_TRUE(pages[p].contains(u"du 1er TRIMESTRE - Année "_s));
    for (const auto& [nom, valeurs] : *attendus[p]) {
      const QStringList lignes = LignesCommencant(pages[p], nom);
      ASSERT_EQ(lignes.size(), 1) << nom.toStdString();
      EXPECT_EQ(lignes[0], nom + u' ' + valeurs.join(u' '));
    }
    EXPECT_EQ(LignesCommencant(pages[p], u"Moyenne "_s).size(), 1);
  }
  EXPECT_EQ(ResultatsProfesseurCourant, nullptr);
  EXPECT_EQ(ResultatsProfesseurEcran.Lignes, nullptr);
}

// A teacher of more subject equivalences than a portrait page holds with the averages at the
// legible floor: his table goes on in bands of columns, each equivalence in one band.
TEST_F(ResultatsProfesseurs, TropDEquivalencesPourLaPageContinuentSurLesPagesSuivantes) {
  const std::vector<QString> titres = QuaranteServices(true);
  ParametresImpressionResultats.Portrait[1] = 1;
  ParametresImpressionResultats.TailleStandard[1] = 10;
  Choisir(2, {Martin});
  ImprimerResultatsProfesseurs(Demande());
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(u"Professeur : Martin"_s));
    EXPECT_TRUE(pages[p].contains(u"Page : %1"_s.arg(p + 1)));
    EXPECT_EQ(LignesCommencant(pages[p], u"2nde A "_s).size(), 1);
    EXPECT_EQ(LignesCommencant(pages[p], u"Moyenne "_s).size(), 1);
  }
  const QString ecrits = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(QRegularExpression(u"\\s"_s));
  for (const QString& t : titres) EXPECT_EQ(ecrits.count(QString(t).remove(u' ')), 1) << t.toStdString();
}

// More classes than a page holds: the headers come again on the next page, the number goes up,
// and the shading goes on alternating across the break; without the option nothing is shaded.
TEST_F(ResultatsProfesseurs, UnePageSuivanteRepeteLesEntetesEtLeFond) {
  for (int i = 0; i < 45; ++i) {
    const uint32_t c = Classe(200 + static_cast<uint32_t>(i), qPrintable(u"T%1"_s.arg(i, 2, 10, QChar(u'0'))), Seconde);
    ASSERT_NE(Service(Martin, Anglais, c, 0), 0u);
  }
  Choisir(2, {Martin});
  ImprimerResultatsProfesseurs(Demande());
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  int rangees = 0;
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(u"Professeur : Martin"_s));
    EXPECT_TRUE(pages[p].contains(u"Page : %1"_s.arg(p + 1)));
    EXPECT_EQ(LignesCommencant(pages[p], u"Nom"_s).size(), 1);
    for (int i = 0; i < 45; ++i) rangees += static_cast<int>(LignesCommencant(pages[p], u"T%1"_s.arg(i, 2, 10, QChar(u'0'))).size());
  }
  EXPECT_EQ(rangees, 45);
  EXPECT_EQ(LignesCommencant(pages.last(), u"Moyenne "_s).size(), 1);
  const std::vector<bool> ombres = RangeesOmbrees(QRegularExpression(u"^T\\d\\d$"_s));
  ASSERT_EQ(ombres.size(), 45u);
  for (std::size_t i = 0; i < ombres.size(); ++i) EXPECT_EQ(ombres[i], i % 2 == 0) << i;
  ParametresImpressionResultats.SansFondAlterne[1] = 1;
  ImprimerResultatsProfesseurs(Demande());
  const std::vector<bool> sans = RangeesOmbrees(QRegularExpression(u"^T\\d\\d$"_s));
  EXPECT_EQ(sans, std::vector<bool>(45, false));
}

// "Interrompre" confirmed while the first teacher is computed: the next teacher is not printed,
// the job ends normally.
TEST_F(ResultatsProfesseurs, UneInterruptionArreteAvantLeProfesseurSuivant) {
  AttenteInterrompue attente;
  attente.Reponses = {mrYes};
  FixerInteraction(&attente);
  Choisir(2, {Martin, Durand});
  QWidget fenetre;
  fenetre.show();
  ImprimerResultatsProfesseurs(Demande());
  FixerInteraction(&Interaction);
  EXPECT_GE(attente.Appels, 1);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Professeur : Durand"_s));
  EXPECT_FALSE(pages[0].contains(u"Martin"_s));
  EXPECT_EQ(PatienterImp, nullptr);
}

// The job ended behind the engine's back while the first teacher is on paper: the screens get
// their views back and the engine's own is emptied.
TEST_F(ResultatsProfesseurs, UneErreurDeLImprimanteRendAuxEcransLeurContexte) {
  Choisir(2, {Martin, Durand});
  TypeResultatsProfesseur* const avant = ResultatsProfesseurCourant;
  LignesServicesResultats* const colonnesAvant = LignesServicesCourantes;
  ResultatsProfesseurCourant = &ResultatsProfesseurEcran;
  LignesServicesResultats colonnes;
  LignesServicesCourantes = &colonnes;
  TypeResultatsProfesseur* moteur = nullptr;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&moteur] {
    if (ResultatsProfesseurCourant != &ResultatsProfesseurEcran && Imprimante.ImpressionEnCours) {
      moteur = ResultatsProfesseurCourant;
      Imprimante.TerminerDocument();
    }
  });
  minuterie.start(0);
  EXPECT_THROW(MoteurResultatsProfesseurs(Demande()), EVekPrinter);
  minuterie.stop();
  ASSERT_NE(moteur, nullptr);
  EXPECT_EQ(moteur->Lignes, nullptr);
  EXPECT_EQ(ResultatsProfesseurCourant, &ResultatsProfesseurEcran);
  EXPECT_EQ(LignesServicesCourantes, &colonnes);
  EXPECT_EQ(ResultatsProfesseurEcran.Lignes, nullptr);
  ResultatsProfesseurCourant = avant;
  LignesServicesCourantes = colonnesAvant;
}

// A title too long for half the width is drawn smaller, never wider than half the usable width,
// however small it has to get; the teacher's name beside it likewise.
TEST_F(ResultatsProfesseurs, UnTitreTropLongEstReduitALaMoitieDeLaLargeur) {
  ParametresImpressionResultats.TitreDePage[1].Affecter(QString(250, u'W'));
  AllerAEnregistrement(TableProfesseurs, Durand);
  TableProfesseurs->Nom.Affecter(QString(16, u'D'));
  ModifierEnregistrement(TableProfesseurs);
  Choisir(2, {Durand});
  ImprimerResultatsProfesseurs(Demande());
  const QString html = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Fichier, u"-"_s});
  const QRegularExpression page(uR"re(<page width="([\d.]+)")re"_s);
  const double largeur = page.match(html).captured(1).toDouble();
  ASSERT_GT(largeur, 0);
  // 1 cm margins.
  const double moitie = (largeur - 2 * 72 / 2.54) / 2;
  for (const QString& mot : {QString(250, u'W'), QString(16, u'D')}) {
    const QRegularExpression re(uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">%1</word>)re"_s.arg(mot));
    const auto m = re.match(html);
    ASSERT_TRUE(m.hasMatch()) << mot.left(3).toStdString();
    EXPECT_LT(m.captured(2).toDouble() - m.captured(1).toDouble(), moitie);
    EXPECT_GT(m.captured(2).toDouble() - m.captured(1).toDouble(), 0.0);
  }
}

// The rows follow the sort column of the screen's view: list order, average or one column.
TEST_F(ResultatsProfesseurs, LesLignesSuiventLeTriDeLEcran) {
  // Anne: English 16, maths 4, average 10; Yann: 13, 8, average 10,50.
  Noter(MathsA, {{Anne, 4 * 256}});
  struct Cas {
    bool Professeurs;
    int32_t ColonneTri;
    QString Premier, Second;
  } cas[] = {
      {false, 0, u"Le Gall Anne"_s, u"Le Gall Yann"_s},
      {false, 1, u"Le Gall Yann"_s, u"Le Gall Anne"_s},
      {false, 2, u"Le Gall Anne"_s, u"Le Gall Yann"_s},
      {false, 3, u"Le Gall Yann"_s, u"Le Gall Anne"_s},
      {true, 0, u"2nde A"_s, u"2nde B"_s},
      {true, 1, u"2nde B"_s, u"2nde A"_s},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Professeurs << " " << c.ColonneTri);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    if (c.Professeurs) {
      Choisir(2, {Martin});
      VarianteResultats = 1;
      TDemandeImpression d = Demande();
      d.ColonneTriResultatsProfesseur = c.ColonneTri;
      ImprimerResultatsProfesseurs(d);
    } else {
      Choisir(3, {ClasseA});
      VarianteResultats = 3;
      TDemandeImpression d = Demande();
      d.ColonneTriResultatsClasses = c.ColonneTri;
      ImprimerResultatsClasses(d);
    }
    const QStringList pages = Pages();
    ASSERT_EQ(pages.size(), 1);
    auto ligne = [&pages](const QString& Nom) {
      return pages[0].indexOf(QRegularExpression(u"\\n\\s*"_s + QRegularExpression::escape(Nom)));
    };
    EXPECT_GE(ligne(c.Premier), 0);
    EXPECT_LT(ligne(c.Premier), ligne(c.Second));
  }
}

// 2nde A with its look-alike students, and a namesake of one of them.
class ResultatsHomonymes : public ResultatsImprimesSur<EcoleHomonymes> {
 protected:
  void SetUp() override {
    ResultatsImprimesSur<EcoleHomonymes>::SetUp();
    auto e = Zero<TypeEleve>();
    e.Identifiant = 290;
    e.Nom = "DUPONT-MARTINEZ";
    e.Prenoms = "Jean-Charles";
    e.DateNaissance = 38000;  // his cousin's is not known
    e.Annees[1].Classe = ClasseA;
    Homonyme = Inserer(TableEleves, e);
    Membre(390, ClasseA, Homonyme);
    int points = 15;
    for (uint32_t s : ServicesMatieres) Noter(s, {{Homonyme, static_cast<ValeurNote>(points-- * 256)}});
    // Each assignment's statistics and each teacher's habits by equivalence, that the Ecartis
    // averages compare.
    for (uint32_t d = 1; d <= NumeroMaximalTable(TableDevoirs); ++d)
      if (EnregistrementStocke(TableDevoirs, d) != nullptr) CalculerStatistiquesDevoirNumero(d);
    RecalculerStatistiquesEcartis();
  }
  void TearDown() override {
    FermerTableauMoyennes();
    PanneauEcartisOuvert = false;
    AffichageEcartis = 0;
    LibererFichesDifferees();
    ResultatsImprimesSur<EcoleHomonymes>::TearDown();
  }
  // The lines of a page that begin with Debut (after blanks).
  static QStringList LignesCommencant(const QString& Page, const QString& Debut) {
    QStringList l;
    for (const QString& ligne : Page.split(u'\n'))
      if (ligne.trimmed().startsWith(Debut)) l << ligne.simplified();
    return l;
  }
  uint32_t Homonyme = 0;
};

// The class's results print each student's whole name, the look-alike ones on a line each,
// and each subject's whole title.
TEST_F(ResultatsHomonymes, LesNomsSontImprimesEntiers) {
  Choisir(3, {ClasseA});
  ImprimerResultatsClasses(Demande());
  const QString texte = TextePdf(Fichier);
  for (const QString& nom : NomsSosies()) {
    SCOPED_TRACE(nom.toStdString());
    // The namesake prints as his cousin does.
    EXPECT_EQ(LignesCommencant(texte, nom + u' ').size(), nom == u"DUPONT-MARTINEZ Jean-charles"_s ? 2 : 1);
  }
  // The slanted titles, read in the order they are written, blanks aside: each subject whole.
  const QString titres = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s}).remove(QRegularExpression(u"\\s"_s));
  for (const QString& titre : TitresMatieres())
    EXPECT_TRUE(titres.contains(QString(titre).remove(u' ') + u"(1)"_s)) << titre.toStdString();
}

// In the Ecartis tab, a double click on a cell of one of two students named alike chooses his
// Ecartis average there; the print shows it on his row only.
TEST_F(ResultatsHomonymes, LeChoixEcartisDUnEleveResteLeSien) {
  Choisir(3, {ClasseA});
  PanneauEcartisOuvert = true;
  AffichageEcartis = 2;
  QWidget hote;
  hote.resize(1000, 600);
  hote.show();
  OuvrirTableauMoyennes(&hote);
  ASSERT_NE(FicheAffichageResultatGroupeClasseMoyenne, nullptr);
  TVekStringList* l = FicheAffichageResultatGroupeClasseMoyenne->ListeEleves->Liste();
  ContexteResultatsClasse* ecran = ContexteTableauMoyennes();
  const uint32_t cible = Sosies[1];  // DUPONT-MARTINEZ Jean-charles, the namesake's cousin
  // The grid row of a student, the slot of his row.
  auto ligne = [&](uint32_t Eleve, uint32_t& Emplacement) {
    GardeContexteResultats garde(ecran);
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p)
      if (AllerLigneResultats(p) && CleLigneResultats() == std::pair<uint8_t, uint32_t>{0, Eleve}) {
        Emplacement = ecran->Lignes->Colonnes;
        return static_cast<int32_t>(p) + l->FixedRows() - 1;
      }
    return -1;
  };
  uint32_t slot = 0, slotHomonyme = 0;
  const int32_t rangee = ligne(cible, slot);
  ASSERT_GE(rangee, 0);
  ASSERT_GE(ligne(Homonyme, slotHomonyme), 0);
  // The first service cell whose Ecartis average is a grade other than the average.
  uint32_t choisie = 0;
  for (uint32_t c = 1; c <= ecran->MoyennesEcartis[slot].Longueur && choisie == 0; ++c) {
    const ValeurNote moyenne = static_cast<ValeurNote>(ecran->Moyennes[slot].Notes[c - 1]);
    const ValeurNote ecartis = static_cast<ValeurNote>(ecran->MoyennesEcartis[slot].Notes[c - 1]);
    if (!EstNote(ecartis) || ecartis == moyenne) continue;
    const QPoint cellule(l->XColonneNommee(QString::number(4 + c)) + 5, l->CellRect(0, rangee).top() + 5);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cellule);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, cellule);
    choisie = c;
  }
  ASSERT_NE(choisie, 0u) << "no Ecartis average apart from its average";
  ASSERT_GE(ecran->Choix[slot].size(), choisie);
  EXPECT_EQ(ecran->Choix[slot][choisie - 1], 1u);
  EXPECT_EQ(std::count(ecran->Choix[slotHomonyme].begin(), ecran->Choix[slotHomonyme].end(), 1u), 0);

  // The rows as the screen shows them: the print has the same, the choice on its student's only.
  QStringList attendues;
  {
    GardeContexteResultats garde(ecran);
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
      const QStringList v = ValeursEcran(p);
      if (ecran->Lignes->Nom.EnQString().startsWith(u"DUPONT-MARTINEZ Jean-charles"_s))
        attendues << ecran->Lignes->Nom.EnQString() + u' ' + v.join(u' ');
    }
  }
  ASSERT_EQ(attendues.size(), 2);
  EXPECT_NE(attendues[0], attendues[1]);
  TDemandeImpression d = Demande();
  d.ChoixColonnesResultats = DemandeImpressionEcrans().ChoixColonnesResultats;
  ImprimerResultatsClasses(d);
  EXPECT_EQ(LignesCommencant(TextePdf(Fichier), u"DUPONT-MARTINEZ Jean-charles"_s).join(u'\n').toStdString(),
            attendues.join(u'\n').toStdString());
}

}  // namespace
