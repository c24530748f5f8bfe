// Long names and levels on the list prints and the comment sheet: every text prints whole where
// a size down to the legible floor lets it (a column title on two lines where it has blanks),
// else cut with "…", and nothing runs past its column.
#include "AjustementTexte.h"
#include "EcoleNotes.h"

#include "KalAffBulletinClient.h"
#include "KalBulletin.h"
#include "KalGroupe.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalPrBulletinClient.h"
#include "KalProfesseur.h"
#include "VCLGraphique.h"

#include <QFontMetrics>
#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TextesImprimes : public ListesDeNotes {
 protected:
  void SetUp() override {
    ListesDeNotes::SetUp();
    if (NombreBulletins() == 0) AjouterBulletinsParDefaut();
    InitialiserParametresImpressionAppreciations();
    // The list dialog not closed yet: the columns at their narrowest.
    LargeurReference = 600;
    Renommer(TableNiveaux, Premiere, "WWWWWW");
    AllerAEnregistrement(TableEleves, Yann);
    TableEleves->Nom = "D'AUVERGNE-LAMOTTE";
    TableEleves->Prenoms = "Jean-Christophe";
    ModifierEnregistrement(TableEleves);
    AllerAEnregistrement(TableEleves, Anna);
    TableEleves->Nom = "WWWWWWWWWWWWWWWWWWWW";
    ModifierEnregistrement(TableEleves);
    Renommer(TableGroupes, Latin, "Grec ancien WWWW");
    Renommer(TableMetaMatieres, Langues, "Langues et cultures");
    AllerAEnregistrement(TableProfesseurs, Martin);
    TableProfesseurs->Nom = "Delacroix-Montmo";
    ModifierEnregistrement(TableProfesseurs);
  }
  void TearDown() override {
    ModeleBulletinClient = nullptr;
    ListesDeNotes::TearDown();
  }
  template <class T>
  static void Renommer(T* Table, uint32_t Numero, const char* Nom) {
    AllerAEnregistrement(Table, Numero);
    Table->Nom = Nom;
    ModifierEnregistrement(Table);
  }

  // The first page's words, as printed (pdftotext writes them as XML text).
  std::vector<Mot> MotsLus() const {
    std::vector<Mot> mots = Mots();
    for (Mot& m : mots)
      m.Texte.replace(u"&apos;"_s, u"'"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&lt;"_s, u"<"_s)
          .replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
    return mots;
  }
  // Printer pixels to points, and the page's origin in points: the school's name is printed at
  // the corner of the margins.
  double k = 0, X0 = 0, Y0 = 0;
  bool Origine(const std::vector<Mot>& Mots) {
    k = 72.0 / Imprimante.ResolutionX();
    for (const Mot& m : Mots)
      if (m.Texte == u"Lycée") {
        X0 = m.X1;
        Y0 = m.Y1;
        return true;
      }
    return false;
  }
  // The width of a text at the legible floor in the list's font: Entier when it fits with room
  // to spare, Coupe when it is too wide, else Limite (no verdict).
  enum Verdict { Entier, Coupe, Limite };
  static Verdict AuPlancher(const QString& Texte, int32_t Largeur, bool Gras, uint8_t Variante) {
    QString nom = ParametresImpressionListes.NomDuFont[Variante].EnQString();
    QFont f(NomPoliceInstallee(nom.isEmpty() ? u"Arial"_s : nom));
    f.setBold(Gras);
    f.setPixelSize(HauteurPlancherPolice(Imprimante.Handle()));
    const int l = QFontMetrics(f, Imprimante.Handle()).horizontalAdvance(Texte);
    // A pixel either way covers the rounding of a text's advance against its drawn width.
    return l + 1 <= Largeur ? Entier : l > Largeur + 1 ? Coupe : Limite;
  }
  // The words of a column of the table (a band of x in points; the next column's first glyph
  // may start a little before its edge), in reading order, joined.
  static QString TexteColonne(const std::vector<Mot>& Mots, double Gauche, double Droite, double Haut, double Bas) {
    std::vector<Mot> dans;
    for (const Mot& m : Mots)
      if (m.X1 >= Gauche - 0.5 && m.X1 < Droite - 0.5 && m.Y1 >= Haut && m.Y1 < Bas) dans.push_back(m);
    std::stable_sort(dans.begin(), dans.end(), [](const Mot& a, const Mot& b) {
      return std::abs(a.Y1 - b.Y1) > 1.0 ? a.Y1 < b.Y1 : a.X1 < b.X1;
    });
    QStringList t;
    for (const Mot& m : dans) t << m.Texte;
    return t.join(u' ');
  }
  static void VerifierTexte(const QString& Colonne, const QString& Texte, Verdict v) {
    if (v == Entier) {
      EXPECT_TRUE(Colonne.contains(Texte)) << Texte.toStdString() << " in: " << Colonne.toStdString();
    } else if (v == Coupe) {
      EXPECT_FALSE(Colonne.contains(Texte)) << Texte.toStdString();
      bool coupe = false;
      for (qsizetype n = Texte.size() - 1; n > 0 && !coupe; --n) coupe = Colonne.contains(Texte.left(n) + QChar(0x2026));
      EXPECT_TRUE(coupe) << Texte.toStdString() << " in: " << Colonne.toStdString();
    }
  }
};

TEST_F(TextesImprimes, ListesEntieresAuDessusDuPlancherEtDansLeursColonnes) {
  struct Cellules {
    const char16_t* Colonne;
    QStringList Textes;
  };
  struct Cas {
    uint8_t Liste, Variante, Genre;
    std::vector<Cellules> Attendues;
    std::vector<uint32_t> Selection = {};
    // A column made narrow in the dialog: widened to its title where the page has room.
    const char16_t* Etroite = nullptr;
  };
  const Cas cas[] = {
      {3, 3, GenreClassesImpression,
       {{u"ColClasseNiveau", {u"2nde"_s, u"WWWWWW"_s}}, {u"ColClasseNotation", {u"Trimestrielle"_s}}}},
      {5, 4, GenreElevesImpression,
       {{u"ColEleveNom", {u"D'AUVERGNE-LAMOTTE"_s, u"WWWWWWWWWWWWWWWWWWWW"_s}},
        {u"ColElevePrenom", {u"Jean-Christophe"_s}}},
       {},
       u"ColEleveNoNation"},
      {3, 6, GenreElevesDesClasses,
       {{u"ColCEleveNom", {u"D'AUVERGNE-LAMOTTE"_s, u"WWWWWWWWWWWWWWWWWWWW"_s}},
        {u"ColCElevePrenom", {u"Jean-Christophe"_s}}},
       {ClasseA}},
      {1, 0, GenreMatieresImpression, {{u"ColMatiereEquivalence", {u"Langues et cultures"_s}}}},
      {2, 1, GenreProfesseursImpression, {{u"ColProfNom", {u"Delacroix-Montmo"_s}}}},
      {4, 2, GenreGroupesImpression, {{u"ColGroupeNom", {u"Grec ancien WWWW"_s}}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << "liste " << int(c.Liste) << " variante " << int(c.Variante));
    VarianteListes = c.Variante;
    if (c.Etroite != nullptr) FixerLargeurImpressionColonne(c.Genre, QString::fromUtf16(c.Etroite), 40);
    QFile::remove(Fichier);
    const TDemandeImpression demande =
        DemandeDe(OngletRessources, c.Liste, c.Selection, c.Selection.empty() ? ChoixTout : ChoixSelection);
    if (c.Liste == 1)
      ImprimerListeMatieres(demande);
    else
      MoteurListeRessources(demande);
    const std::vector<Mot> mots = MotsLus();
    ASSERT_TRUE(Origine(mots));
    const int32_t W = LargeurUtile, h = TaillePolice;
    // The column titles' band (their first line may stand a line above) and the rows below.
    const double titres = Y0 + 3.8 * h * k, lignes = Y0 + 6 * h * k, bas = Y0 + HauteurUtile * k;
    int32_t x = 0;
    int verifies = 0;
    // The widths the page was laid out with (a naming column widened to its longest text).
    const std::vector<int32_t> largeurs = DernieresLargeursListe;
    std::size_t rang = 0;
    for (const TypeColonne& col : ColonnesDuGenre(c.Genre)) {
      if ((col.Drapeaux & ColonneAutorisee) == 0 || (col.Drapeaux & ColonneAffichee) == 0) continue;
      if (x >= W) break;
      ASSERT_LT(rang, largeurs.size());
      const int32_t l = largeurs[rang++];
      const int32_t droite = std::min(x + l, W);
      const double g = X0 + x * k, d = X0 + droite * k;
      // Nothing past the column's right edge, titles and rows.
      for (const Mot& m : mots)
        if (m.Y1 >= titres && m.Y1 < bas && m.X1 >= g - 0.5 && m.X1 < d - 0.5) {
          EXPECT_LE(m.X2, d + 0.5) << m.Texte.toStdString() << " past " << col.Nom.EnQString().toStdString();
        }
      // The title: whole on one line or two where the floor lets it.
      const QString titre = col.TitreLong.EnQString();
      Verdict v = AuPlancher(titre, droite - x, true, c.Variante);
      if (v == Coupe && titre.contains(u' ')) {
        v = Limite;
        const QStringList mots2 = titre.split(u' ');
        for (qsizetype i = 1; i < mots2.size(); ++i)
          if (AuPlancher(mots2.mid(0, i).join(u' '), droite - x, true, c.Variante) == Entier &&
              AuPlancher(mots2.mid(i).join(u' '), droite - x, true, c.Variante) == Entier)
            v = Entier;
      }
      VerifierTexte(TexteColonne(mots, g, d, titres, lignes), titre, v);
      if (c.Etroite != nullptr && col.Nom.EnQString() == QString::fromUtf16(c.Etroite)) {
        // Widened past its dialog width to what its title needs, where the page has room: whole on
        // one line.
        EXPECT_GT(droite - x, LargeurImprimee(40, W));
        EXPECT_NE(AuPlancher(titre, droite - x, true, c.Variante), Coupe);
        EXPECT_EQ(v, Entier);
        double premiere = 0, seconde = 0;
        for (const Mot& m : mots)
          if (m.X1 >= g - 0.5 && m.X1 < d - 0.5 && m.Y1 >= titres && m.Y1 < lignes)
            (m.Texte == titre.section(u' ', 0, 0) ? premiere : seconde) = m.Y1;
        EXPECT_GT(premiere, 0);
        EXPECT_NEAR(seconde, premiere, 0.5);
      }
      verifies += v != Limite;
      // The cells, inset by 20 pixels.
      int32_t n = std::min(l, W - x - 20);
      if (n > 40) n -= 40;
      for (const Cellules& cel : c.Attendues) {
        if (col.Nom.EnQString() != QString::fromUtf16(cel.Colonne)) continue;
        const QString colonne = TexteColonne(mots, g, d, lignes, bas);
        for (const QString& t : cel.Textes) {
          const Verdict vt = AuPlancher(t, n, false, c.Variante);
          EXPECT_NE(vt, Limite) << t.toStdString() << " " << n;
          VerifierTexte(colonne, t, vt);
          ++verifies;
        }
      }
      x += l;
    }
    EXPECT_GE(verifies, 3);
  }
}

// The comment sheet: the long names whole with their first names, neither past the name column.
TEST_F(TextesImprimes, FeuilleDAppreciationsNomsEntiersDansLeurColonne) {
  TypeBulletinClient ecran;
  ModeleBulletinClient = &ecran;
  TDemandeImpression d = DemandeDe(OngletBulletins, 3, {ClasseA}, ChoixExtraction, 3);
  d.ServiceChoisi = S;
  MoteurImpressionAppreciations(d, LigneServiceCourantSelection);
  const std::vector<Mot> mots = MotsLus();
  const QString texte = Pages().value(0);
  EXPECT_TRUE(texte.contains(u"D'AUVERGNE-LAMOTTE Jean-Christophe"_s)) << texte.toStdString();
  double dev = 0;
  for (const Mot& m : mots)
    if (m.Texte == u"Dev.") dev = m.X1;
  ASSERT_GT(dev, 0);
  // The "Dev." column starts half a standard height before its title.
  const double k = 72.0 / Imprimante.ResolutionX();
  const double limite = dev - TaillePolice / 2.0 * k + 0.5;
  int noms = 0;
  for (const Mot& m : mots)
    if (m.Texte.startsWith(u"D'AUVERGNE"_s) || m.Texte.startsWith(u"WWW"_s)) {
      ++noms;
      EXPECT_LE(m.X2, limite) << m.Texte.toStdString();
    }
  EXPECT_GE(noms, 2);
}

}  // namespace
