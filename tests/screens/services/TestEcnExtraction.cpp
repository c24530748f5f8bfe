/*
 * Tests two extraction forms driven by ticks in lists. The first keeps or clears the Extrait flag
 * of teachers according to the ticked equivalences; the second adds to, removes from or replaces
 * the list of assignments according to ticked classes, teachers and subjects. Both fixtures
 * imitate a click by selecting a row and then calling the selection handler, which turns the
 * selection into a tick. Results are read back from the stored flag or from the assignment list
 * once the form's button has been clicked.
 */
#include "EcnExtraction.h"
#include "EcnExtractionDevoir.h"

#include "EcoleListeServices.h"

#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalLstDevoir.h"
#include "KalMetaMatiere.h"
#include "KalProfesseur.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Martin teaches English (equivalence Langues) and Durand German and maths (none).
class ExtractionProfesseurs : public EcoleListeServices {
 protected:
  // Both teachers start extracted, so a flag dropping to 0 can only come from the form.
  void SetUp() override {
    EcoleListeServices::SetUp();
    for (uint32_t p : {Martin, Durand}) Extraire(p, 1);
  }
  // The record has to be made current before its field is set, and nothing is stored until
  // ModifierEnregistrement writes it.
  static void Extraire(uint32_t Professeur, uint8_t Drapeau) {
    AllerAEnregistrement(TableProfesseurs, Professeur);
    TableProfesseurs->Extrait = Drapeau;
    ModifierEnregistrement(TableProfesseurs);
  }
  // Moves to the teacher again, so the flag read is that of the right record whatever the form
  // left current.
  static uint8_t Extrait(uint32_t Professeur) {
    AllerAEnregistrement(TableProfesseurs, Professeur);
    return TableProfesseurs->Extrait;
  }
  // The row of an equivalence (from 1, name order).
  static uint32_t LigneEquivalence(uint32_t Equivalence) {
    AllerAEnregistrement(TableMetaMatieres, Equivalence);
    return PositionDansIndex(TableMetaMatieres, 2);
  }
  // Selecting from code is followed by a direct call to the handler, which does the ticking.
  static void Cliquer(TFicheExtraction& f, uint32_t Ligne) {
    f.ListeMatieres->SelectionnerLigne(Ligne);
    f.ListeMatieresSurSelection();
  }
};

// Ticks live in EquivalencesCochees, not in the list's selection: after a click the selection is
// empty again while the tick remains. The button is enabled only while a tick is left.
TEST_F(ExtractionProfesseurs, UnClicCocheUnSecondDecocheEtExtraireSuitLesCoches) {
  TFicheExtraction f;
  f.FormShow();
  EXPECT_FALSE(f.BtnValider->isEnabled());
  Cliquer(f, LigneEquivalence(Langues));
  EXPECT_TRUE(ContientElement(Langues, f.EquivalencesCochees));
  EXPECT_EQ(f.ListeMatieres->NombreLignesSelectionnees(), 0u);
  EXPECT_TRUE(f.BtnValider->isEnabled());
  Cliquer(f, LigneEquivalence(Langues));
  EXPECT_EQ(f.EquivalencesCochees.Nombre, 0u);
  EXPECT_FALSE(f.BtnValider->isEnabled());
}

TEST_F(ExtractionProfesseurs, ExtraireRetireLesProfesseursSansLEquivalence) {
  TFicheExtraction f;
  f.FormShow();
  // Martin's English carries Langues, so his flag stays 1; neither of Durand's subjects does, so
  // his falls to 0.
  Cliquer(f, LigneEquivalence(Langues));
  f.BtnValiderClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Extrait(Martin), 1);
  EXPECT_EQ(Extrait(Durand), 0);
}

TEST_F(ExtractionProfesseurs, FermerNeChangeRien) {
  // The flags start different, 0 and 1, so a form that set both to one value on closing would be
  // noticed.
  Extraire(Durand, 0);
  TFicheExtraction f;
  f.FormShow();
  Cliquer(f, LigneEquivalence(Langues));
  f.BtnFermer->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_EQ(Extrait(Martin), 1);
  EXPECT_EQ(Extrait(Durand), 0);
}

// The assignment list of the small school: Martin's oral (2nde A), Durand's German of
// 2nde A, his German group (2nde A and 2nde B) and his maths of 2nde B.
class ExtractionDevoirs : public EcoleListeServices {
 protected:
  uint32_t Oral = 0, AllemandClasse = 0, AllemandGroupe = 0, MathsClasse = 0;

  void SetUp() override {
    EcoleListeServices::SetUp();
    Oral = Devoir(SousOral, 0, {Yann});
    AllemandClasse = Devoir(AllemandA, 0, {});
    // The group assignment is built by hand because it hangs on the group service and is linked to
    // both parts, which makes it belong to 2nde A and 2nde B at once.
    auto d = Zero<TypeDevoir>();
    d.Identifiant = static_cast<uint32_t>(++DerniersIdentifiants[SectionDevoirs]);
    d.Service = AllemandLatin;
    d.Date = 45600;
    d.Coefficient = 256;
    AllemandGroupe = Inserer(TableDevoirs, d);
    Lier(AllemandGroupe, PartieA, 0);
    Lier(AllemandGroupe, PartieB, 0);
    MathsClasse = Devoir(MathsB, 0, {Maiwenn});
    // Computed last, once the four assignments are stored, so that the list starts with all of
    // them.
    CalculerListeDevoirs();
  }
  void TearDown() override {
    DetruireListeDevoirs();
    EcoleListeServices::TearDown();
  }

  // Which of the four known assignments are in the list now; other assignments would not show
  // here.
  std::set<uint32_t> Listes() const {
    std::set<uint32_t> s;
    for (uint32_t d : {Oral, AllemandClasse, AllemandGroupe, MathsClasse})
      if (DevoirListe(d)) s.insert(d);
    return s;
  }
  // The grid row of a record in a list: its position in the name index less the reserved first.
  static uint32_t Ligne(void* Table, uint32_t Numero) {
    AllerAEnregistrement(Table, Numero);
    return PositionDansIndex(Table, 2) - 1;
  }
  static void Cocher(TFicheExtractionDevoir& f, TVekSortedStringList* Liste, void* Table, uint32_t Numero) {
    Liste->SelectionnerLigne(Ligne(Table, Numero));
    f.SurSelection(Liste);
  }
  const std::set<uint32_t> Tous() const { return {Oral, AllemandClasse, AllemandGroupe, MathsClasse}; }
};

TEST_F(ExtractionDevoirs, LesTitresComptentLesCochesSansLEnregistrementReserve) {
  TFicheExtractionDevoir f;
  const uint32_t classes = NombreClasses() - 1;
  EXPECT_EQ(f.ListeClasses->Liste()->RowCount() - 1, static_cast<int32_t>(classes));
  EXPECT_EQ(f.PanelTitreClasse->Caption(), QStringLiteral("Classes : 0/%1").arg(classes));
  Cocher(f, f.ListeClasses, TableClasses, ClasseA);
  Cocher(f, f.ListeClasses, TableClasses, ClasseB);
  EXPECT_EQ(f.PanelTitreClasse->Caption(), QStringLiteral("Classes : 2/%1").arg(classes));
  // Ticking ClasseA a second time unticks it, so the count goes from 2 to 1.
  Cocher(f, f.ListeClasses, TableClasses, ClasseA);
  EXPECT_EQ(f.PanelTitreClasse->Caption(), QStringLiteral("Classes : 1/%1").arg(classes));
  EXPECT_EQ(f.ListeClasses->NombreLignesSelectionnees(), 0u);
  Cocher(f, f.ListeProfesseurs, TableProfesseurs, Martin);
  EXPECT_EQ(f.PanelTitreProfesseur->Caption(),
            QStringLiteral("Professeurs : 1/%1").arg(NombreProfesseurs() - 1));
  EXPECT_TRUE(f.PanelTitreMatiere->Caption().startsWith(QString::fromUtf8("Matières : 0/")));
}

TEST_F(ExtractionDevoirs, DeuxClassesAjouteesPuisEnleveesEtRemplacer) {
  {
    // A new form is opened in each block, but the assignment list carries over from one to the
    // next, so the order of the blocks matters. Replacing with nothing ticked empties the list.
    TFicheExtractionDevoir f;
    f.BtnRemplacer->click();
    EXPECT_EQ(ModeExtractionDevoirs, 3);
    EXPECT_EQ(Listes(), std::set<uint32_t>{});
  }
  {
    TFicheExtractionDevoir f;
    // ClasseA brings Oral and both German assignments, ClasseB the group's again and the maths
    // one: together all four, on a list left empty above.
    Cocher(f, f.ListeClasses, TableClasses, ClasseA);
    Cocher(f, f.ListeClasses, TableClasses, ClasseB);
    f.BtnAjouter->click();
    EXPECT_EQ(Listes(), Tous());
  }
  {
    TFicheExtractionDevoir f;
    Cocher(f, f.ListeClasses, TableClasses, ClasseA);
    Cocher(f, f.ListeClasses, TableClasses, ClasseB);
    f.BtnEnlever->click();
    EXPECT_EQ(Listes(), std::set<uint32_t>{});
  }
  {
    TFicheExtractionDevoir f;
    // Ticks in different lists add up rather than narrow each other: Martin brings Oral, ClasseB
    // brings the group and maths assignments. Only AllemandClasse matches neither.
    Cocher(f, f.ListeProfesseurs, TableProfesseurs, Martin);
    Cocher(f, f.ListeClasses, TableClasses, ClasseB);
    f.BtnRemplacer->click();
    EXPECT_EQ(Listes(), (std::set<uint32_t>{Oral, AllemandGroupe, MathsClasse}));
  }
}

TEST_F(ExtractionDevoirs, UneMatiereCocheeAgitCommeUnProfesseur) {
  TFicheExtractionDevoir f;
  Cocher(f, f.ListeMatieres, TableMatieres, Maths);
  f.BtnRemplacer->click();
  EXPECT_EQ(Listes(), std::set<uint32_t>{MathsClasse});
}

TEST_F(ExtractionDevoirs, AnnulerEtLaFermetureNeChangentRien) {
  {
    TFicheExtractionDevoir f;
    // The tick alone must not touch the list, which still holds all four assignments after both
    // ways of leaving.
    Cocher(f, f.ListeClasses, TableClasses, ClasseA);
    f.BtnAnnuler->click();
    EXPECT_EQ(ModeExtractionDevoirs, 0);
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  {
    TFicheExtractionDevoir f;
    Cocher(f, f.ListeClasses, TableClasses, ClasseA);
    f.reject();
  }
  EXPECT_EQ(Listes(), Tous());
}

}  // namespace
