#include "KalPrNot.h"

#include "EcoleNotes.h"

#include "EcnAffNote.h"
#include "KalAffService.h"
#include "KalPeriode.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GeometrieListeNotes, ColonnesPenteEtPoliceDesNotes) {
  struct Cas {
    int32_t u;
    uint32_t A;
    int32_t m;
    int32_t Colonnes;
  } cas[] = {
      {40, 3, 20, 23},  {40, 45, 20, 48}, {25, 0, 10, 13},   {57, 20, 20, 23},
      {33, 3, 35, 38},  {40, 3, 500, 0}, {40, 3, -4, 6},
  };
  ImprimerVersPdf(QDir::temp().filePath(u"geometrie.pdf"_s));
  Imprimante.SetOrientation(1);
  PreparerPage(10, 10, 10, 10, 6, u"Arial"_s, QString());
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.u << " " << c.A << " " << c.m);
    const GeometrieListeNotes g = CalculerGeometrieListeNotes(c.u, LargeurUtile, 15 * c.u, 6 * c.u, c.A, c.m);
    // 0: more empty columns asked than hold at the grades' width, as many as hold.
    if (c.Colonnes != 0) {
      EXPECT_EQ(g.n, c.Colonnes);
    } else {
      PolicePage(g.g, false);
      const int32_t colonne = LargeurTexte(u" 20,00"_s) + c.u / 2 + 2;
      EXPECT_LT(g.n, static_cast<int32_t>(c.m) + 3);
      EXPECT_LE(g.w1 + (g.n - 1) * colonne, g.E);
      EXPECT_GT(g.w1 + g.n * colonne, g.E);
    }
    EXPECT_EQ(g.d, g.h);
    EXPECT_EQ(g.h, g.Y0 - 8 * c.u);
    EXPECT_EQ(g.E, LargeurUtile + c.u - g.d);
    // Every column fits between the name column and the table's end.
    EXPECT_LE(g.w1 + (g.n - 1) * g.w, g.E);
    EXPECT_EQ(g.p - g.w, c.u % 2);
    // The grades at the standard height or lower, never under the legible floor; "20,00" with a
    // blank before it and the inset after it in every column of a page that holds them all.
    EXPECT_LE(g.g, c.u);
    EXPECT_GE(g.g, std::min(c.u, HauteurPlancherImprimee()));
    PolicePage(g.g, false);
    if (g.Devoirs == c.A) EXPECT_LE(LargeurTexte(u" 20,00"_s) + c.u / 2 + 2, g.w) << g.w;
    else EXPECT_EQ(g.g, std::min(c.u, HauteurPlancherImprimee()));
  }
}

TEST_F(ListesDeNotes, LeTexteDeLaPeriode) {
  struct Cas {
    uint8_t Mode;
    int32_t Periode;
    QString Attendu;
  } cas[] = {
      {0, 1, u"Toutes les notes"_s},           {1, 1, u"Notes de l'année"_s},
      {2, 1, u"Notes du Trimestre 1"_s},       {2, 2, u"Notes du Trimestre 2"_s},
      {2, 5, u"Notes du Semestre 2"_s},        {4, 2, u"Notes de la période Trimestre2"_s},
      {3, 1, u"Notes du 02/09/2024 au 28/11/2024"_s}, {7, 1, QString()},
  };
  DebutPeriodeAffichee = 45537;
  FinPeriodeAffichee = 45624.5;
  for (const Cas& c : cas) {
    ModeSelectionPeriode = c.Mode;
    PeriodeCourante = c.Periode;
    EXPECT_EQ(TextePeriodeListeNotes(), c.Attendu) << int(c.Mode);
  }
  EXPECT_EQ(TexteServiceListeNotes(u"2nde A"_s, QString(), u"Martin"_s, u"Anglais"_s),
            u"Classe : 2nde A / Matière : Anglais / Professeur : Martin"_s);
  EXPECT_EQ(TexteServiceListeNotes(QString(), u"Latin"_s, u"Martin"_s, u"Anglais"_s),
            u"Groupe : Latin / Matière : Anglais / Professeur : Martin"_s);
  EXPECT_EQ(TexteServiceListeNotes(u"2nde A"_s, u"Latin"_s, u"Martin"_s, u"Anglais"_s),
            u"Groupe : Latin(Classe : 2nde A) / Matière : Anglais / Professeur : Martin"_s);
}

TEST_F(ListesDeNotes, LaSelectionDansLOrdreDeLEcranAvecSesMoyennes) {
  Ecran.ColonneTri = 1;  // the screen sorts by net average: Yann first
  MoteurListeNotes(Demande(), OrdreChronologique);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  for (const QString& t : {u"Lycée de l'Essai"_s, u"Notes du Trimestre 1"_s, u"Page : 1"_s,
                           u"Classe : 2nde A / Matière : Anglais / Professeur : Martin"_s})
    EXPECT_TRUE(p.contains(t)) << t.toStdString() << "\n" << p.toStdString();
  const QRegularExpression yann(uR"(Le Gall Yann\s+14,00\s+14,00\s+Abs\s+14,00)"_s);
  const QRegularExpression anna(uR"(Le Gall Anna\s+10,00\s+10,00\s+11,00\s+9,00)"_s);
  const QRegularExpression classe(uR"(Moy. de la classe\s+12,00\s+12,00\s+11,00\s+11,50)"_s);
  const auto y = yann.match(p), a = anna.match(p), c = classe.match(p);
  ASSERT_TRUE(y.hasMatch() && a.hasMatch() && c.hasMatch()) << p.toStdString();
  EXPECT_LT(y.capturedStart(), a.capturedStart());
  EXPECT_LT(a.capturedStart(), c.capturedStart());
  // The titles at 45 degrees come out a letter a line: joined, they read in column order.
  QString titres = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s});
  titres.remove(u'\n');
  EXPECT_TRUE(titres.contains(u"NomMoyennenetteMoyennebruteAnglais(04/11)Anglais(15/10)Le Gall Yann"_s))
      << titres.toStdString();
  // The screen's grid and list are the screen's again.
  EXPECT_EQ(ContexteGrille, &Ecran);
  EXPECT_EQ(Ecran.Lignes, nullptr);
  EXPECT_EQ(ListeServicesCourante, nullptr);

  // By name, assignments in date order.
  Ecran.ColonneTri = 0;
  OrdreChronologique = true;
  MoteurListeNotes(Demande(), OrdreChronologique);
  const QString n = Pages().value(0);
  EXPECT_LT(n.indexOf(u"Le Gall Anna"_s), n.indexOf(u"Le Gall Yann"_s));
  titres = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Fichier, u"-"_s});
  titres.remove(u'\n');
  EXPECT_TRUE(titres.contains(u"Anglais(15/10)Anglais(04/11)"_s)) << titres.toStdString();

  // A date window.
  ModeSelectionPeriode = 3;
  DebutPeriodeAffichee = 45537;
  FinPeriodeAffichee = 45624;
  MoteurListeNotes(Demande(), OrdreChronologique);
  EXPECT_TRUE(Pages().value(0).contains(u"Notes du 02/09/2024 au 28/11/2024"_s));
}

// The closing row follows the list, whatever the service.
TEST_F(ListesDeNotes, LaListeDesGroupesFermeSurLaMoyenneDuGroupe) {
  VarianteNotes = 2;
  MoteurListeNotes(Demande(4), OrdreChronologique);
  const QString p = Pages().value(0);
  EXPECT_TRUE(QRegularExpression(uR"(Moy. du groupe\s+12,00\s+12,00\s+11,00\s+11,50)"_s).match(p).hasMatch())
      << p.toStdString();
  EXPECT_FALSE(p.contains(u"Moy. de la classe"_s));
}

TEST_F(ListesDeNotes, ToutesLesClassesUnePageParServiceSansPageBlanche) {
  Ecran.ColonneTri = 1;
  MoteurListeNotes(Demande(3, ChoixTout), OrdreChronologique);
  QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 2) << TextePdf(Fichier).toStdString();
  EXPECT_TRUE(pages[0].contains(u"Classe : 2nde A"_s));
  EXPECT_TRUE(pages[1].contains(u"Classe : 2nde B / Matière : Anglais / Professeur : Durand"_s));
  EXPECT_TRUE(pages[1].contains(u"Le Gall Maïwenn"_s));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"2"_s);
  // The service without assignment, printed when asked, on its own page with empty columns.
  ParametresImpressionNotes.ImprimerServicesSansDevoir[3] = 1;
  MoteurListeNotes(Demande(3, ChoixTout), OrdreChronologique);
  pages = Pages();
  ASSERT_EQ(pages.size(), 3);
  EXPECT_TRUE(pages[0].contains(u"Classe : 1ere C"_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(u"Moy. de la classe"_s));
  EXPECT_EQ(InfoPdf(Fichier, u"Pages"_s), u"3"_s);
  EXPECT_EQ(ContexteGrille, &Ecran);
}

// More assignments than a portrait page holds with the grades at the legible floor: the grid goes
// on in bands of columns, page after page, each with the names, their averages and the class's
// row; every grade printed once, whole.
TEST_F(ListesDeNotes, TropDeDevoirsPourLaPageContinuentSurLesPagesSuivantes) {
  for (int i = 0; i < 40; ++i) Noter(S, 45540 + i, {{Yann, N(i % 20)}});
  ParametresImpressionNotes.Portrait[3] = 1;
  ParametresImpressionNotes.TailleStandard[3] = 10;
  MoteurListeNotes(Demande(), OrdreChronologique);
  const QStringList pages = Pages();
  ASSERT_GE(pages.size(), 2);
  QString lignesYann;
  for (int p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(u"Page : %1"_s.arg(p + 1)));
    const QRegularExpression yann(uR"(\n\s*Le Gall Yann\s+(.*)\n)"_s), classe(uR"(\n\s*Moy. de la classe\s)"_s);
    const auto m = yann.match(pages[p]);
    ASSERT_TRUE(m.hasMatch()) << pages[p].toStdString();
    EXPECT_TRUE(classe.match(pages[p]).hasMatch());
    lignesYann += u' ' + m.captured(1);
  }
  // His two averages on every page, and his 42 grades once each, every one whole.
  const QStringList lues = lignesYann.simplified().split(u' ');
  EXPECT_EQ(lues.size(), 2 * pages.size() + 42) << lignesYann.toStdString();
  for (const QString& n : lues) EXPECT_TRUE(QRegularExpression(uR"(^(\d{1,2},\d\d|Abs)$)"_s).match(n).hasMatch()) << n.toStdString();
}

TEST_F(ListesDeNotes, LesLignesAlterneesSurFondColoreOuBlanc) {
  Ecran.ColonneTri = 1;
  auto fond = [this](const QString& Prenom) {
    const QString base = Dossier.filePath(u"page"_s);
    SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-png"_s, u"-singlefile"_s, Fichier, base});
    const QImage image(base + u".png"_s);
    for (const Mot& m : Mots())
      if (m.Texte == Prenom) return image.pixelColor(static_cast<int>(m.X2) + 2, static_cast<int>((m.Y1 + m.Y2) / 2));
    return QColor();
  };
  MoteurListeNotes(Demande(), OrdreChronologique);
  const QColor premiere = fond(u"Yann"_s), seconde = fond(u"Anna"_s);
  ASSERT_TRUE(premiere.isValid() && seconde.isValid());
  EXPECT_NE(premiere, QColor(Qt::white));
  EXPECT_EQ(premiere.blue(), 0) << "yellow on a colour printer";
  EXPECT_EQ(seconde, QColor(Qt::white));
  ParametresImpressionNotes.SansFondAlterne[3] = 1;
  MoteurListeNotes(Demande(), OrdreChronologique);
  EXPECT_EQ(fond(u"Yann"_s), QColor(Qt::white));
  EXPECT_EQ(fond(u"Anna"_s), QColor(Qt::white));
}

}  // namespace
