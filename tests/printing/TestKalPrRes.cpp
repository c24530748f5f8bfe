#include "KalPrRes.h"

#include "EcoleResultats.h"

#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "PatienterImp.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ResultatsClasses : public ResultatsImprimes {
 protected:
  // The lines of a page that begin with Debut (after blanks).
  static QStringList LignesCommencant(const QString& Page, const QString& Debut) {
    QStringList l;
    for (const QString& ligne : Page.split(u'\n'))
      if (ligne.trimmed().startsWith(Debut)) l << ligne.simplified();
    return l;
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
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    AjouterElement(ClasseB, ids);
    // The screen shows class B: printing class A leaves it as it is.
    CalculerResultatsClasse(3, ids);
    LibererEnsemble(ids);
    EXPECT_TRUE(AllerLigneResultats(1));
    nomEcran = ecran->Lignes->Nom.EnQString();
  }
  {
    ContexteResultatsClasse vue;
    GardeContexteResultats garde(&vue);
    TypeTableauIndices ids;
    InitialiserEnsemble(ids);
    AjouterElement(ClasseA, ids);
    CalculerResultatsClasse(3, ids);
    LibererEnsemble(ids);
    for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
      const QStringList v = ValeursEcran(p);
      attendu[ContexteResultats->Lignes->Nom.EnQString()] = v;
    }
    ViderResultatsClasse();
  }
  ASSERT_EQ(attendu.size(), 2u);
  EXPECT_EQ(attendu[u"Le Gall Yann"_s], (QStringList{u"10,50"_s, u"13,00"_s, u"8,00"_s}));
  ImprimerResultatsClasses();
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

// Service titles bold with the class's coefficient, sub-service titles italic with their own.
TEST_F(ResultatsClasses, TitresDesServicesEnGrasDesSousServicesEnItalique) {
  ASSERT_TRUE(AjouterSousService(S, Oral, 384, false, true));
  const uint32_t oral = NumeroEnregistrement(TableServices);
  Noter(oral, {{Yann, 11 * 256}});
  Choisir(3, {ClasseA});
  ImprimerResultatsClasses();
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

// "Note des classes" with three selected classes: one table of exactly those classes.
TEST_F(ResultatsClasses, TroisClassesUnTableauDeTroisLignes) {
  Choisir(3, {ClasseA, ClasseB, ClasseC});
  VarianteResultats = 3;
  ParametresImpressionResultats.NoteDesEleves[3] = 0;
  ImprimerResultatsClasses();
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

// Per class: a class without students is skipped; a group prints as itself.
TEST_F(ResultatsClasses, ClasseSansEleveSauteeGroupeImprimeCommeTel) {
  Choisir(3, {ClasseC, ClasseA});
  ImprimerResultatsClasses();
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
  ImprimerResultatsClasses();
  pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(u"Groupe : Latin"_s));
  EXPECT_FALSE(pages[0].contains(u"Grec"_s));
  EXPECT_EQ(LignesCommencant(pages[0], u"Le Gall Anne"_s).size(), 1);
  EXPECT_EQ(LignesCommencant(pages[0], u"Le Gall Yann"_s).size(), 1);
}

// Alternate shading: coloured bands with the option, none without.
TEST_F(ResultatsClasses, FondAlterneSelonLOption) {
  Choisir(3, {ClasseA});
  VarianteResultats = 3;
  ParametresImpressionResultats.SansFondAlterne[3] = 0;
  ImprimerResultatsClasses();
  EXPECT_GT(PixelsColores(), 20);
  ParametresImpressionResultats.SansFondAlterne[3] = 1;
  ImprimerResultatsClasses();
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
      EXPECT_EQ(g.n, static_cast<int32_t>(c.Colonnes) + 2);
      EXPECT_LT(g.cw, w20);
      EXPECT_LT(g.fh, u);
      EXPECT_GE(g.fh, 1);
    }
  }
  EXPECT_EQ(TexteCoefficient(256), u"1"_s);
  EXPECT_EQ(TexteCoefficient(384), u"1,5"_s);
  EXPECT_EQ(TexteCoefficient(512 + 64), u"2,25"_s);
}

}  // namespace
