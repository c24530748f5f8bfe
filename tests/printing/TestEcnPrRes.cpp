#include "EcnPrRes.h"

#include "EcoleResultats.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using DialogueResultats = ResultatsImprimes;

// Fewer than two selected classes: "Sélection" / "Tout" with their counts; two or more: the
// layout choice, the selection printed.
TEST_F(DialogueResultats, GroupesEtBoutonsSelonLesClassesSelectionnees) {
  struct Cas {
    std::vector<uint32_t> Classes;
    uint8_t Choix;         // ChoixDocuments before
    bool Choix_, Options;  // GroupBoxChoix, GroupBoxOption shown
    const char* Coche;     // S, T
    bool SelectionActive;
    uint8_t ChoixApres;
  } cas[] = {
      {{}, ChoixSelection, true, false, "T", false, ChoixTout},
      {{ClasseA}, ChoixSelection, true, false, "S", true, ChoixSelection},
      {{ClasseA}, ChoixTout, true, false, "T", true, ChoixTout},
      {{}, ChoixTout, true, false, "T", false, ChoixTout},
      {{ClasseA, ClasseB, ClasseC}, ChoixTout, false, true, "S", true, ChoixSelection},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Classes.size() << " " << int(c.Choix));
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    Choisir(3, {});
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[3].Selection);
    ChoixDocuments = c.Choix;
    TFicheParamImpListeResult f;
    f.show();
    EXPECT_EQ(f.GroupBoxChoix->isVisibleTo(&f), c.Choix_);
    EXPECT_EQ(f.GroupBoxOption->isVisibleTo(&f), c.Options);
    EXPECT_EQ(f.RadioBtnSelection->isChecked() ? "S" : "T", std::string(c.Coche));
    EXPECT_EQ(f.RadioBtnSelection->isEnabled(), c.SelectionActive);
    EXPECT_EQ(ChoixDocuments, c.ChoixApres);
    EXPECT_FALSE(f.TitreDePage->isVisibleTo(&f));
    EXPECT_TRUE(f.PieddePage->isVisibleTo(&f));
    EXPECT_EQ(f.LabelTitre->text(), u"Liste des Résultats"_s);
    if (c.Choix_) {
      EXPECT_EQ(f.RadioBtnSelection->text(), u"Sélection (%1)"_s.arg(NombreDocumentsAImprimer(ChoixSelection)));
      EXPECT_EQ(f.RadioBtnTotalite->text(), u"Tout (%1)"_s.arg(NombreDocumentsAImprimer(ChoixTout)));
    }
  }
}

// The options follow their boxes when toggled from the keyboard, in the variant of the list.
TEST_F(DialogueResultats, LeClavierMetAJourLeRecord) {
  Choisir(3, {ClasseA, ClasseB, ClasseC});
  VarianteResultats = 3;
  TFicheParamImpListeResult f;
  f.show();
  ASSERT_TRUE(f.RadioButtonEleve->isChecked());
  EXPECT_TRUE(f.AvecNomProf->isVisibleTo(&f));
  f.RadioButtonClasse->setFocus();
  QTest::keyClick(f.RadioButtonClasse, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 0);
  // The teachers' names belong to the class tables only.
  EXPECT_FALSE(f.AvecNomProf->isVisibleTo(&f));
  QTest::keyClick(f.FondDeLigneAlternee, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.SansFondAlterne[3], f.FondDeLigneAlternee->isChecked() ? 0 : 1);
  EXPECT_TRUE(f.FondDeLigneAlternee->isChecked());
  QTest::keyClick(f.RadioButtonEleve, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[3], 1);
  f.AvecNomProf->setFocus();
  QTest::keyClick(f.AvecNomProf, Qt::Key_Space);
  EXPECT_EQ(ParametresImpressionResultats.AvecNomProfesseur[3], 1);
  // The other variants are untouched.
  EXPECT_EQ(ParametresImpressionResultats.NoteDesEleves[2], 1);
  EXPECT_EQ(ParametresImpressionResultats.SansFondAlterne[2], 1);
  EXPECT_EQ(ParametresImpressionResultats.AvecNomProfesseur[2], 0);
}

// "Avec nom du professeur": never for the teachers; for classes under two selected classes, or
// with "Note des élèves".
TEST_F(DialogueResultats, AvecNomDuProfesseurSelonLaVarianteEtLaDisposition) {
  struct Cas {
    uint8_t Liste, Variante;
    std::vector<uint32_t> Classes;
    uint8_t NoteDesEleves;
    bool Visible;
  } cas[] = {
      {2, 1, {}, 1, false},
      {2, 1, {ClasseA, ClasseB}, 1, false},
      {3, 3, {ClasseA}, 0, true},
      {3, 3, {ClasseA, ClasseB}, 1, true},
      {3, 3, {ClasseA, ClasseB}, 0, false},
      {4, 2, {}, 1, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Classes.size() << " " << int(c.NoteDesEleves));
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[3].Selection);
    ListeRessourceCourante = c.Liste;
    VarianteResultats = c.Variante;
    ParametresImpressionResultats.NoteDesEleves[c.Variante] = c.NoteDesEleves;
    TFicheParamImpListeResult f;
    f.show();
    EXPECT_EQ(f.AvecNomProf->isVisibleTo(&f), c.Visible);
    EXPECT_EQ(f.RadioButtonClasse->isChecked(), c.NoteDesEleves == 0);
  }
}

}  // namespace
