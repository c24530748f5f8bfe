#include "EcnOngletMiseEnPage.h"

#include "ClavierAzerty.h"
#include "InteractionScriptee.h"
#include "MoteurEssai.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class OngletMiseEnPage : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ImprimerVersPdf(Dossier.filePath(u"page.pdf"_s));
    RemettreRecord();
  }
  void TearDown() override { FixerInteraction(nullptr); }

  // Variant 2 in landscape, with margins, a size and texts; the others empty.
  void RemettreRecord() {
    Record = {};
    Interaction.Messages.clear();
    Record.Portrait[2] = 0;
    Record.MargeHaut[2] = 15;
    Record.MargeBas[2] = 5;
    Record.MargeGauche[2] = 0;
    Record.MargeDroite[2] = 20;
    Record.TailleStandard[2] = 8;
    Record.TitreDePage[2].Affecter(u"Classes"_s);
    Record.PiedDePage[2].Affecter(u"Ligne 1\r\nLigne 2"_s);
    Record.NomDuFont[2].Affecter(u"Arial"_s);
  }

  // The tab of that kind on variant 2 of the record, loaded.
  std::unique_ptr<TOngletMiseEnPage> Onglet(GenreMiseEnPage Genre) {
    auto o = std::make_unique<TOngletMiseEnPage>(Genre, LibellesMiseEnPage{},
                                                 [this] { return ChampsDeVariante(Record, 2); });
    o->show();
    o->Charger();
    return o;
  }
  // Replaces the field's text as the user does, by typing over all of it.
  static void Retaper(QLineEdit* Champ, const QString& Texte) {
    QTest::keyClick(Champ, Qt::Key_A, Qt::ControlModifier);
    TaperAzerty(Champ, Texte);
  }

  InteractionScriptee Interaction;
  QTemporaryDir Dossier;
  TypeParametresImpressionServices Record;
};

const GenreMiseEnPage Genres[] = {GenreMiseEnPage::Listes, GenreMiseEnPage::Services, GenreMiseEnPage::Bulletins};

TEST_F(OngletMiseEnPage, LeRecordSeMontreEtLaSaisieYRetourne) {
  for (GenreMiseEnPage genre : Genres) {
    SCOPED_TRACE(static_cast<int>(genre));
    RemettreRecord();
    auto o = Onglet(genre);
    EXPECT_TRUE(o->BtnPaysage->isChecked());
    EXPECT_FALSE(o->BtnPortrait->isChecked());
    EXPECT_EQ(o->MaskEditHaut->text(), u"1,5"_s);
    EXPECT_EQ(o->MaskEditBas->text(), u"0,5"_s);
    EXPECT_EQ(o->MaskEditGauche->text(), u"0,0"_s);
    EXPECT_EQ(o->MaskEditDroite->text(), u"2,0"_s);
    EXPECT_EQ(o->TailleStandard->currentText(), u"8"_s);
    if (genre != GenreMiseEnPage::Bulletins) {
      EXPECT_EQ(o->TitreDePage->toPlainText(), u"Classes"_s);
      EXPECT_EQ(o->PiedDePage->toPlainText(), u"Ligne 1\nLigne 2"_s);
    }

    // The comma of the French keyboard and the full stop both read as the decimal mark.
    Retaper(o->MaskEditGauche, u"0,7"_s);
    Retaper(o->MaskEditHaut, u"0.8"_s);
    EXPECT_EQ(Record.MargeGauche[2], 7);
    EXPECT_EQ(Record.MargeHaut[2], 8);
    EXPECT_EQ(Record.MargeDroite[2], 20);
    o->BtnPortrait->click();
    EXPECT_EQ(Record.Portrait[2], 1);
    EXPECT_TRUE(o->BtnPortrait->isChecked());
    o->TailleStandard->setCurrentText(u"9"_s);
    EXPECT_EQ(Record.TailleStandard[2], 9);
    if (genre != GenreMiseEnPage::Bulletins) {
      o->PiedDePage->clear();
      o->PiedDePage->setFocus();
      TaperAzerty(o->PiedDePage, u"Bas"_s);
      QTest::keyClick(o->PiedDePage, Qt::Key_Return);
      TaperAzerty(o->PiedDePage, u"de page"_s);
      EXPECT_EQ(Record.PiedDePage[2].EnQString(), u"Bas\r\nde page"_s);
    }
    // The other variants are untouched.
    EXPECT_EQ(Record.MargeGauche[1], 0);
    EXPECT_EQ(Record.TailleStandard[1], 0);
    EXPECT_TRUE(Interaction.Messages.empty());
  }
}

TEST_F(OngletMiseEnPage, UneMargeTropLargeSelonLeGenre) {
  struct Cas {
    GenreMiseEnPage Genre;
    const char16_t* Tape;
    const char16_t* Montre;
    int32_t Enregistre;
    const char16_t* Message;
  } cas[] = {
      // The pair fills the page: the margin typed goes back to 0 without a word.
      {GenreMiseEnPage::Listes, u"99,9", u"0", 0, nullptr},
      {GenreMiseEnPage::Services, u"99,9", u"0", 0, nullptr},
      // The report cards take 1 cm at most, and say so.
      {GenreMiseEnPage::Bulletins, u"1,5", u"1,0", 10, u"La marge de droite est limitée à 1 cm."},
      {GenreMiseEnPage::Bulletins, u"0,4", u"0,4", 4, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.Tape).toStdString());
    RemettreRecord();
    auto o = Onglet(c.Genre);
    // Pasted over the field in one go.
    o->MaskEditDroite->selectAll();
    o->MaskEditDroite->insert(QString::fromUtf16(c.Tape));
    EXPECT_EQ(o->MaskEditDroite->text(), QString::fromUtf16(c.Montre));
    EXPECT_EQ(Record.MargeDroite[2], c.Enregistre);
    ASSERT_EQ(Interaction.Messages.size(), c.Message != nullptr ? 1u : 0u);
    if (c.Message != nullptr) {
      EXPECT_EQ(Interaction.Messages[0], QString::fromUtf16(c.Message));
    }
  }
}

TEST_F(OngletMiseEnPage, UneTailleInconnueSelonLeGenre) {
  const std::pair<GenreMiseEnPage, const char16_t*> cas[] = {
      {GenreMiseEnPage::Listes, u"20"}, {GenreMiseEnPage::Services, u"10"}, {GenreMiseEnPage::Bulletins, u""}};
  for (const auto& [genre, montre] : cas) {
    SCOPED_TRACE(static_cast<int>(genre));
    RemettreRecord();
    Record.TailleStandard[2] = 42;
    auto o = Onglet(genre);
    EXPECT_EQ(o->TailleStandard->currentText(), QString::fromUtf16(montre));
    EXPECT_EQ(Record.TailleStandard[2], 42);
  }
}

TEST_F(OngletMiseEnPage, LesTextesLongsSontCoupesCommeEnregistres) {
  for (GenreMiseEnPage genre : {GenreMiseEnPage::Listes, GenreMiseEnPage::Services}) {
    SCOPED_TRACE(static_cast<int>(genre));
    RemettreRecord();
    auto o = Onglet(genre);
    // 254 characters and a line break make 256 with CR LF: the record keeps the 254, without a lone CR.
    o->PiedDePage->setPlainText(QString(254, u'x') + u"\nsuite"_s);
    EXPECT_EQ(Record.PiedDePage[2].EnQString(), QString(254, u'x'));
    EXPECT_EQ(o->PiedDePage->toPlainText(), QString(254, u'x'));
  }
  // The lists' title is one line of 100 characters.
  auto o = Onglet(GenreMiseEnPage::Listes);
  o->TitreDePage->setPlainText(u"Liste\n"_s + QString(120, u'y'));
  EXPECT_EQ(Record.TitreDePage[2].EnQString(), u"Liste"_s + QString(95, u'y'));
  EXPECT_EQ(o->TitreDePage->toPlainText(), u"Liste"_s + QString(95, u'y'));
}

}  // namespace
