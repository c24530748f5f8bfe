// The class graphs printed through their dialog on the second school (as untidy as a real one),
// on a school whose names fill their fields and on the third (students reading alike): every
// label whole, no text under the legible floor, one file per student named after him.
#include "EcnPrGraphe.h"
#include "EcoleGraphes.h"
#include "GenerateurEcole.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "../model/EcoleServices.h"
#include "KalMetaMatiere.h"
#include "VclFichi.h"

#include <QDir>
#include <QFontInfo>
#include <QTest>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A printed text, blanks and line ends aside.
QString Serre(QString Texte) { return Texte.remove(QRegularExpression(u"\\s+"_s)); }

class GraphesDeLEcoleReelle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcoleReelle()); }
  static void Preparer(const ParametresEcole& Parametres) {
    FixerInteraction(&Interaction);
    Ecole = std::make_unique<EcoleGeneree>(GenererEcole(Parametres));
    SelectionnerTrimestre(*Ecole, 0);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  }
  static void TearDownTestSuite() {
    QLocale::setDefault(QLocale::c());
    DetruireToutesTables();
    FixerInteraction(nullptr);
    Ecole.reset();
  }
  void SetUp() override {
    OublierGraphesImprimes();
    Fichier = Dossier.filePath(u"graphes.pdf"_s);
    ImprimerVersPdf(Fichier);
  }
  void TearDown() override {
    Fiche.reset();
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    OrdreSelectionClasses.clear();
    ViderEnsemble(SelectionOrdonneeEleves);
    Imprimante.FichierPdf.clear();
    OublierGraphesImprimes();
    Interaction.Messages.clear();
  }
  // The first class selected in the class list, the graph kind shown, the dialog opened on it.
  TFichePrGraphe& Ouvrir(int32_t Genre) {
    TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    ViderEnsemble(s);
    AjouterElement(Ecole->Classes.front().Classe, s);
    OrdreSelectionClasses = {Ecole->Classes.front().Classe};
    ViderEnsemble(SelectionOrdonneeEleves);
    GenreGraphe = Genre;
    FixerDemandeGraphe(DemandeImpressionEcrans());
    Fiche = std::make_unique<TFichePrGraphe>();
    Fiche->show();
    return *Fiche;
  }
  // The PDF files the folder holds.
  QStringList Fichiers() const { return QDir(Dossier.path()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name); }
  // Every text of the file whole: no "…", each equivalence's name and each subject's label found
  // (blanks and line breaks aside), and no word printed under the 6 pt floor.
  static void VerifierTextesEntiers(const QString& Chemin) {
    SCOPED_TRACE(Chemin.toStdString());
    const QString texte = SortieOutil(u"pdftotext"_s, {u"-raw"_s, Chemin, u"-"_s});
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_FALSE(texte.contains(QChar(0x2026))) << texte.toStdString();
    const QString serre = Serre(texte);
    std::set<QString> equivalences;
    for (const TypeGrapheMatiere* g : EnregistrementsGraphe()) {
      equivalences.insert(g->Nom);
      for (const TypeInfosRessource& r : g->Ressources)
        for (const TypeInfosMatiere& m : r.Matieres)
          if (GenreGraphe == 1) EXPECT_TRUE(serre.contains(Serre(m.Texte))) << m.Texte.toStdString();
    }
    EXPECT_FALSE(equivalences.empty());
    for (const QString& e : equivalences) EXPECT_TRUE(serre.contains(Serre(e))) << e.toStdString();
    // Word boxes of pdftotext -bbox: a 6 pt font gives boxes about 6.9 pt high.
    const QString boites = SortieOutil(u"pdftotext"_s, {u"-bbox"_s, Chemin, u"-"_s});
    const QRegularExpression re(uR"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    int mots = 0;
    for (auto it = re.globalMatch(boites); it.hasNext();) {
      const auto m = it.next();
      const double hauteur = m.captured(2).toDouble() - m.captured(1).toDouble();
      ++mots;
      EXPECT_GE(hauteur, 6.5) << m.captured(3).toStdString();
    }
    EXPECT_GT(mots, 20);
  }

  void UnFichierParEleveASonNomEtChaqueLibelleEntier();
  void LesEcartsDeLaClasseEntiers();

  static inline InteractionReponses Interaction;
  static inline std::unique_ptr<EcoleGeneree> Ecole;
  std::unique_ptr<TFichePrGraphe> Fiche;
  QTemporaryDir Dossier;
  QString Fichier;
};

// "des élèves des classes sélectionnées", "Tout imprimer": one file per student who has
// averages, each named after the student it shows (his homonym's text with it), none twice.
// Every histogram's subject labels and equivalence names whole, the small ones on two lines.
void GraphesDeLEcoleReelle::UnFichierParEleveASonNomEtChaqueLibelleEntier() {
  TFichePrGraphe& f = Ouvrir(1);
  QTest::mouseClick(f.BtnEleveClasseSelectionnee, Qt::LeftButton);
  ASSERT_GT(f.NombreDocuments, 10);
  std::map<QString, uint32_t> attendus;
  for (int32_t n = 1; n <= f.NombreDocuments; ++n) {
    const QString nom = u"graphes - "_s + NomFichierPortable(NomDocumentGraphe(n)) + u".pdf"_s;
    EXPECT_TRUE(attendus.emplace(nom, n).second) << "two students in one file: " << nom.toStdString();
  }
  QTest::mouseClick(f.BtnValider, Qt::LeftButton);
  const QStringList fichiers = Fichiers();
  EXPECT_GT(fichiers.size(), 10);
  for (const QString& nom : fichiers) {
    SCOPED_TRACE(nom.toStdString());
    const auto i = attendus.find(nom);
    ASSERT_NE(i, attendus.end()) << "a file named after no student";
    // The file shows the student its name says.
    const uint32_t n = i->second;
    PreparerDocumentGraphe(static_cast<int32_t>(n));
    QString titre;
    TitrePageGraphe(static_cast<int32_t>(n), titre);
    const QString chemin = Dossier.filePath(nom);
    EXPECT_TRUE(Serre(TextePdf(chemin)).contains(Serre(titre))) << titre.toStdString();
    VerifierTextesEntiers(chemin);
  }
}

// The class's deviation blocks: each equivalence's name under its slot whole.
void GraphesDeLEcoleReelle::LesEcartsDeLaClasseEntiers() {
  TFichePrGraphe& f = Ouvrir(3);
  ASSERT_TRUE(f.BtnClassesSelectionnees->isChecked());
  QTest::mouseClick(f.BitImprimerPageEnCours, Qt::LeftButton);
  PreparerDocumentGraphe(1);
  VerifierTextesEntiers(Fichier);
}

TEST_F(GraphesDeLEcoleReelle, UnFichierParEleveASonNomEtChaqueLibelleEntier) {
  UnFichierParEleveASonNomEtChaqueLibelleEntier();
}
TEST_F(GraphesDeLEcoleReelle, LesEcartsDeLaClasseEntiers) { LesEcartsDeLaClasseEntiers(); }

// The dialog's "Police" box shows the family the pages are written in.
TEST_F(GraphesDeLEcoleReelle, LaPoliceEnUsageDansSaBoite) {
  TFichePrGraphe& f = Ouvrir(1);
  ASSERT_FALSE(f.PagesRapports.empty());
  const QString enUsage = QFontInfo(f.PagesRapports[0]->LibelleTitre->Police()).family();
  EXPECT_FALSE(f.ComboPolice->currentText().isEmpty());
  EXPECT_EQ(f.ComboPolice->currentText(), enUsage);
}

// Names as long as their fields take.
class GraphesDeLEcoleAuxNomsLongs : public GraphesDeLEcoleReelle {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcole{.NombreEleves = 50, .NomsLongs = true}); }
};

TEST_F(GraphesDeLEcoleAuxNomsLongs, UnFichierParEleveASonNomEtChaqueLibelleEntier) {
  UnFichierParEleveASonNomEtChaqueLibelleEntier();
}
TEST_F(GraphesDeLEcoleAuxNomsLongs, LesEcartsDeLaClasseEntiers) {
  LesEcartsDeLaClasseEntiers();
}

// Students of one name and first name: each his own file.
class GraphesDeLEcoleHomonymes : public GraphesDeLEcoleReelle {
 protected:
  static void SetUpTestSuite() { Preparer(ParametresEcoleHomonymes()); }
};

TEST_F(GraphesDeLEcoleHomonymes, UnFichierParEleveASonNomEtChaqueLibelleEntier) {
  UnFichierParEleveASonNomEtChaqueLibelleEntier();
}

}  // namespace
