/*
 * Checks the dialog that prints the list of appreciations: its wording, the four text sizes
 * offered, the sections it hides, and how changes reach the global settings and are later reset.
 * The fixture builds on the marks-list data and makes the report-card tab current.
 */
#include "EcnPrBulletinClient.h"

#include "EcoleNotes.h"

#include "KalAnnexes.h"

#include <gtest/gtest.h>

namespace {

class DialogueAppreciations : public ListesDeNotes {
 protected:
  void SetUp() override {
    // The base fixture goes first, so that the tab and settings chosen here are the ones that
    // remain.
    ListesDeNotes::SetUp();
    OngletCourant = OngletBulletins;
    InitialiserParametresImpressionAppreciations();
  }
};

TEST_F(DialogueAppreciations, LesTaillesDe5A8SansMargesNiTitres) {
  TFicheParamImpBulletinClient f;
  f.show();
  EXPECT_EQ(f.LabelTitre->text(), u"Liste des appréciations"_s);
  EXPECT_EQ(f.GroupBoxChoix->title(), u"Imprimer les appréciations"_s);
  EXPECT_EQ(f.RadioBtnSelection->text(), u"des services sélectionnés"_s);
  EXPECT_EQ(f.RadioBtnExtraction->text(), u"des classes sélectionnées"_s);
  EXPECT_EQ(f.RadioBtnTotalite->text(), u"de toutes les classes"_s);
  for (QComboBox* c : {f.TailleStandard, f.TailleCommentaire}) {
    ASSERT_EQ(c->count(), 4);
    EXPECT_EQ(c->itemText(0), u"5"_s);
    EXPECT_EQ(c->itemText(3), u"8"_s);
    EXPECT_EQ(c->currentText(), u"6"_s);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{f.Marges, f.TitreDePage, f.PieddePage, f.Option})
    EXPECT_FALSE(w->isVisibleTo(&f));
  f.TailleStandard->setCurrentText(u"8"_s);
  f.TailleCommentaire->setCurrentText(u"5"_s);
  f.BtnPortrait->click();
  // A reference to the global settings rather than a copy, so the same name shows both the changed
  // values and the defaults after the reset.
  const TypeParametresImpressionAppreciations& r = ParametresImpressionAppreciations;
  EXPECT_EQ(r.TailleStandard[0], 8);
  EXPECT_EQ(r.TailleCommentaires[0], 5);
  EXPECT_EQ(r.Portrait[0], 1);
  f.close();
  // The settings last until the next base: they are back at their defaults with it.
  InitialiserParametresImpression();
  EXPECT_EQ(r.TailleStandard[0], 6);
  EXPECT_EQ(r.TailleCommentaires[0], 6);
  EXPECT_EQ(r.Portrait[0], 0);
}

}  // namespace
