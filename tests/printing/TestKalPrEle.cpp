/*
 * Prints student sheets to a PDF through MoteurFichesEleves, then reads the file back as text, XML
 * or pixels to check page order, content, bold type and layout. The fixture first sets the birth
 * dates and the footer that the pages must show. Other tests call ListerDocumentsEleves and
 * NombreDocumentsAImprimer without printing, so that the list, the announced count and the pages
 * are held to the same choice of students. A print must come before any read of Fichier.
 */
#include "KalPrEle.h"

#include "DemandeDirecte.h"

#include "EcoleListes.h"
#include "FichePrevoir.h"

#include "Dates.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Yann, of age, in 2nde A with Anna; Maïwenn in 2nde B; Loïc in 1ere C.
class FichesImprimees : public ListesImprimees {
 protected:
  // The base SetUp comes first because the edits need its records. Each edit moves to a record,
  // changes the field, then saves; moving on before the save would leave the change unwritten.
  void SetUp() override {
    ListesImprimees::SetUp();
    AllerAEnregistrement(TableEleves, Yann);
    // 7000 days are about 19 years, so Yann is of age; Anna's 5000 are under 14 years.
    TableEleves->DateNaissance = Maintenant() - 7000;
    ModifierEnregistrement(TableEleves);
    AllerAEnregistrement(TableEleves, Anna);
    TableEleves->DateNaissance = Maintenant() - 5000;
    ModifierEnregistrement(TableEleves);
    ParametresImpressionEleves.PiedDePage.Affecter(QString(u"Pied des fiches"_s));
  }
  // The names in the order of the pages.
  QStringList PrenomsParPage() const {
    QStringList prenoms;
    for (const QString& p : Pages()) {
      // The capture stops at the first blank. A page without a match adds an empty string, so the
      // list keeps one entry per page and a missing name shows at its own index.
      const auto m = QRegularExpression(uR"(Prénom : (\S+))"_s).match(p);
      prenoms << (m.hasMatch() ? m.captured(1) : QString());
    }
    return prenoms;
  }
};

TEST_F(FichesImprimees, TroisElevesSelectionnesTroisPages) {
  // The students are passed in another order than the one expected, so the check fails if the
  // engine merely keeps the selection order.
  MoteurFichesEleves(DemandeDe(OngletRessources, 5, {Maiwenn, Yann, Loic}));
  EXPECT_EQ(InfoPdf(Fichier, u"Title"_s), u"Tableau des élèves"_s);
  const QStringList pages = Pages();
  ASSERT_EQ(pages.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QString& p = pages[i];
    for (const QString& t : {u"Liste des Elèves"_s, u"IDENTITE"_s, u"Nom : Le Gall"_s, u"ANNEE EN COURS"_s,
                             u"Pied des fiches"_s, TexteMarqueProduit, u"Page : %1"_s.arg(i + 1)})
      EXPECT_TRUE(p.contains(t)) << t.toStdString() << "\n" << p.toStdString();
  }
  // Index 4: by class, then name.
  EXPECT_EQ(PrenomsParPage(), (QStringList{u"Yann"_s, u"Maïwenn"_s, u"Loïc"_s}));
  EXPECT_TRUE(pages[0].contains(u"Classe : 2nde A"_s));
  EXPECT_TRUE(pages[1].contains(u"Classe : 2nde B"_s));
  EXPECT_TRUE(pages[2].contains(u"Classe : 1ere C"_s));
}

TEST_F(FichesImprimees, ValeursEnGrasLibellesEnMaigreOuiPourLeMajeurSeul) {
  MoteurFichesEleves(DemandeDe(OngletRessources, 5, {Yann, Anna}));
  const QString xml = SortieOutil(u"pdftohtml"_s, {u"-xml"_s, u"-i"_s, u"-stdout"_s, Fichier});
  // The text before the first page tag is the XML header; mid(1) drops it so that pages[0] is the
  // first sheet.
  const QStringList pages = xml.split(u"<page "_s, Qt::SkipEmptyParts).mid(1);
  ASSERT_EQ(pages.size(), 2);
  // Anna first (name order within the class), a minor; Yann of age.
  EXPECT_TRUE(pages[0].contains(u"<b>Anna</b>"_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[0].contains(u"<b>Non</b>"_s));
  EXPECT_FALSE(pages[0].contains(u"<b>Oui</b>"_s));
  EXPECT_TRUE(pages[1].contains(u"<b>Oui</b>"_s));
  EXPECT_TRUE(pages[1].contains(u"<b>2nde A</b>"_s));
  for (const QString& l : {u"Majeur : "_s, u"Nom : "_s, u"Classe : "_s}) {
    EXPECT_FALSE(pages[1].contains(u"<b>"_s + l)) << l.toStdString();
    // Proves the label is on the page, since its mere absence would also satisfy the check above.
    // It is trimmed because the output may not keep the trailing space.
    EXPECT_TRUE(pages[1].contains(l.trimmed())) << l.toStdString();
  }
}

TEST_F(FichesImprimees, DeuxClassesUneApresLAutre) {
  // The current class is one that is not printed, so a position left on 2nde A or 2nde B would be
  // noticed.
  AllerAEnregistrement(TableClasses, ClasseC);
  MoteurFichesEleves(DemandeDe(OngletRessources, 3, {ClasseB, ClasseA}, ChoixExtraction));
  EXPECT_EQ(PrenomsParPage(), (QStringList{u"Anna"_s, u"Yann"_s, u"Maïwenn"_s}));
  // The current class is back.
  EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseC);

  // With ChoixTout the two classes passed no longer limit the print: Loïc of 1ere C comes out too.
  MoteurFichesEleves(DemandeDe(OngletRessources, 3, {ClasseB, ClasseA}, ChoixTout));
  EXPECT_EQ(PrenomsParPage(), (QStringList{u"Anna"_s, u"Yann"_s, u"Maïwenn"_s, u"Loïc"_s}));
}

TEST_F(FichesImprimees, LesDocumentsParListeEtChoix) {
  const uint32_t latin = Latin;
  DansGroupe(Maiwenn, latin);
  DansGroupe(Yann, latin);
  // A teacher of a base hiding the other teachers' information sees 2nde A alone, and of the
  // group's service its part in 2nde A.
  for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Visible = c == ClasseA ? 1 : 0;
    ModifierEnregistrement(TableClasses);
  }
  ASSERT_NE(Service(Durand, Anglais, 0, latin), 0u);
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0)) {
    // Hiding the services of 2nde B is what removes Maïwenn from the masked list 4, where Yann
    // alone remains.
    TableServices->Visible = TableServices->Classe == ClasseB ? 0 : 1;
    ModifierEnregistrement(TableServices);
  }
  struct Cas {
    uint8_t Liste, Choix;
    std::vector<uint32_t> Eleves;  // in print order
    bool Masque = false;
  } cas[] = {
      {5, ChoixExtraction, {}},
      {5, ChoixTout, {Anna, Yann, Maiwenn, Loic}},
      {4, ChoixTout, {Yann, Maiwenn}},
      {3, ChoixSelection, {}},
      {5, ChoixTout, {Anna, Yann}, true},
      {3, ChoixTout, {Anna, Yann}, true},
      {4, ChoixTout, {Yann}, true},
  };
  for (const Cas& c : cas) {
    // The casts make the uint8_t values print as numbers instead of characters.
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << int(c.Choix) << " " << c.Masque);
    TypeTableauIndices e;
    InitialiserEnsemble(e);
    uint8_t index = 0;
    TDemandeImpression d = DemandeDe(OngletRessources, c.Liste, {}, c.Choix);
    d.MasquerAutresClasses = c.Masque;
    // The result tells whether the set has at least one document.
    EXPECT_EQ(ListerDocumentsEleves(d, e, index), !c.Eleves.empty());
    std::vector<uint32_t> eleves;
    for (uint32_t i = 1; i <= e.Nombre; ++i) {
      // Entries count from 1 and are positions in the order given by index, not record numbers, so
      // the number is read after moving there.
      AllerAPosition(TableEleves, index, e[i]);
      eleves.push_back(NumeroEnregistrement(TableEleves));
    }
    EXPECT_EQ(eleves, c.Eleves);
    LibererEnsemble(e);
  }
  TDemandeImpression d = DemandeDe(OngletRessources, 3, {}, ChoixTout);
  d.MasquerAutresClasses = true;
  MoteurFichesEleves(d);
  EXPECT_EQ(PrenomsParPage(), (QStringList{u"Anna"_s, u"Yann"_s}));
}

// The classes' sheets announced by the dialog are those printed, also for a student who is in
// a class by its field without being its member today.
TEST_F(FichesImprimees, LesNombresAnnoncesSontCeuxImprimes) {
  AllerAEnregistrement(TableEleves, Anna);
  // Only the field changes; Anna's membership of 2nde A is left alone, which makes the two
  // disagree.
  TableEleves->Annees[1].Classe = ClasseB;
  ModifierEnregistrement(TableEleves);
  for (uint8_t choix : {ChoixExtraction, ChoixTout}) {
    SCOPED_TRACE(int(choix));
    TDemandeImpression demande = DemandeDe(OngletRessources, 3, {ClasseB}, choix);
    demande.VueClasses = 2;
    TypeTableauIndices e;
    InitialiserEnsemble(e);
    uint8_t index = 0;
    ListerDocumentsEleves(demande, e, index);
    // Keeps the equality below from passing as 0 against 0.
    EXPECT_GT(e.Nombre, 0u);
    EXPECT_EQ(NombreDocumentsAImprimer(demande, choix), e.Nombre);
    LibererEnsemble(e);
  }
}

TEST_F(FichesImprimees, UnEnsembleVideDonneUnePageSurLImprimante) {
  MoteurFichesEleves(DemandeDe(OngletRessources, 5, {}, ChoixExtraction));
  const QStringList pages = Pages();
  ASSERT_EQ(InfoPdf(Fichier, u"Pages"_s), u"1"_s);
  const QString texte = TextePdf(Fichier);
  EXPECT_TRUE(texte.contains(TexteMarqueProduit));
  EXPECT_TRUE(texte.contains(u"Pied des fiches"_s));
  EXPECT_FALSE(texte.contains(u"IDENTITE"_s));
}

TEST_F(FichesImprimees, UneFicheRessembleALaReference) {
  ParametresImpressionEleves.Portrait = 1;
  MoteurFichesEleves(DemandeDe(OngletRessources, 5, {Yann}));
  const QString base = Dossier.filePath(u"fiche"_s);
  // With -singlefile the output is named base.png, without a page number, which is the name loaded
  // next.
  SortieOutil(u"pdftoppm"_s, {u"-r"_s, u"20"_s, u"-gray"_s, u"-png"_s, u"-singlefile"_s, Fichier, base});
  QImage image(base + u".png"_s);
  ASSERT_FALSE(image.isNull());
  const QString chemin = QStringLiteral(ESKOLAN_TEST_DATA) + u"/FicheEleve.png"_s;
  // ESKOLAN_ECRIRE_REFERENCES=1 writes the reference again after a deliberate layout change.
  if (qEnvironmentVariableIntValue("ESKOLAN_ECRIRE_REFERENCES") == 1) image.save(chemin);
  // Loaded after the optional save, so a run that rewrites the reference compares the image with
  // the new one.
  QImage reference(chemin);
  ASSERT_FALSE(reference.isNull());
  ASSERT_EQ(image.size(), reference.size());
  // Loosely: the dates of the header differ; compare the dark pixels per band of rows.
  auto bandes = [](const QImage& i) {
    // One counter per ten rows, plus one for a last incomplete band: 234 rows give 24.
    std::vector<int> b(static_cast<std::size_t>(i.height() / 10 + 1), 0);
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x)
        if (qGray(i.pixel(x, y)) < 128) ++b[static_cast<std::size_t>(y / 10)];
    return b;
  };
  const std::vector<int> a = bandes(image), r = bandes(reference);
  // Band 0, the top ten rows, is skipped. The tolerance grows with the reference: 50 dark pixels
  // allow 6 + 10 = 16 either way, so 34 to 66 pass. The equal sizes asserted above give both
  // vectors the same length.
  for (std::size_t k = 1; k < a.size(); ++k) EXPECT_NEAR(a[k], r[k], 6 + r[k] / 5) << "bande " << k;
}

}  // namespace
