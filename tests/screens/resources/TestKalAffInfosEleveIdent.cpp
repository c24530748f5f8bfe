/*
 * Tests the lists behind a student's identity page: combo items, dialog rows, creation, renaming
 * and deletion of the records they show, and the student's options by rank. The fixture builds all
 * tables with default data, a few named records and one student, and replaces user questions with
 * scripted answers. The functions tested work on global table buffers that hold one current record
 * each, so the tests go to a record before reading, renaming or deleting it, and read a new
 * record's number from the buffer right after creating it. Combo items count from 0, dialog rows
 * and option ranks from 1.
 */
#include "KalAffInfosEleveIdent.h"

#include "InteractionScriptee.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEnumeration.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalLieu.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalPays.h"
#include "KalProfesseur.h"
#include "KalRelationMatiereEleve.h"
#include "KalSituation.h"
#include "KalTables.h"
#include "TableInd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// Counts the calls that mark the base as changed. It is global so that the hook set in SetUp can
// reach it without capturing anything.
int Marquages = 0;

// Holds the record numbers of the data created for each test. Tests compare against these numbers
// and not against fixed ones, except for the default records, such as class 1 or civilities 1 to
// 5.
class InfosEleveIdent : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  uint32_t Lycee = 0, College = 0, Ampere = 0;
  uint32_t Lille = 0, Arras = 0;
  uint32_t Belge = 0;
  uint32_t Cadre = 0, Externe = 0, Interne = 0, Boursier = 0;
  uint32_t Seconde = 0, Premiere = 0;
  uint32_t C6A = 0, C5B = 0;
  uint32_t Eleve = 0;

  void SetUp() override {
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    // The counter outlives the fixture, so it is reset for each test. Creating records can raise
    // it again, so a test compares it before and after a change instead of expecting a fixed
    // value.
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
    Lycee = Etablissement("LYC", "Pasteur", "Lille");
    College = Etablissement("CLG", "Hugo", "");
    Ampere = Etablissement("CLG", "Ampère", "Lyon");
    Lille = Creer(TableIdentLieux, {"Lille"}, TableLieux);
    Arras = Creer(TableIdentLieux, {"Arras"}, TableLieux);
    Belge = Creer(TableIdentNationalites, {"Belge"}, TablePays);
    // Categories, regimes and statuses share TableEnumerations and differ by kind: 0 for "Cadre",
    // 2 for the regimes, 3 for the statuses.
    EXPECT_TRUE(CreerEnumerationNommee(0, "Cadre"));
    Cadre = NumeroEnregistrement(TableEnumerations);
    Interne = Creer(TableIdentRegimes, {"Interne"}, TableEnumerations);
    Externe = Creer(TableIdentRegimes, {"Externe"}, TableEnumerations);
    Boursier = Creer(TableIdentStatuts, {"Boursier"}, TableEnumerations);
    Seconde = Creer(TableIdentMEF, {"Seconde générale"}, TableMEF);
    Premiere = Creer(TableIdentMEF, {"Première S"}, TableMEF);
    C6A = Creer(TableIdentClasses, {"6A"}, TableClasses);
    C5B = Creer(TableIdentClasses, {"5B"}, TableClasses);
    TypeEleve e;
    ViderEleve(e);
    e.Nom = "DUPONT";
    e.Prenoms = "Jean";
    // AjouterEleve takes the student from the table buffer, so the prepared record is copied there
    // first. The cast to void* tells the compiler that the raw copy over a class type is intended.
    std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);
    EXPECT_TRUE(AjouterEleve(0));
    Eleve = NumeroEnregistrement(TableEleves);
  }
  void TearDown() override {
    // Both hooks are removed before the tables go. Interaction is a member of the fixture and dies
    // with it, so the global pointer to it must not remain.
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
  }
  // Creates an establishment from short form, name and place, and returns its number, read from
  // the buffer that the creation leaves on the new record. EXPECT is used because ASSERT cannot be
  // used in a function that returns a value.
  uint32_t Etablissement(const char* Sigle, const char* Nom, const char* Lieu) {
    EXPECT_TRUE(CreerEnregistrementIdent(TableIdentEtablissements,
                                         {QString::fromUtf8(Sigle), QString::fromUtf8(Nom), QString::fromUtf8(Lieu)}));
    return NumeroEnregistrement(TableEtablissements);
  }
  // Does the same for the tables described by one text. Tampon must be the buffer that really
  // stores the records: nationalities are in TablePays, regimes and statuses in TableEnumerations.
  template <class T>
  static uint32_t Creer(GenreTableIdent Table, const QStringList& Textes, T* Tampon) {
    EXPECT_TRUE(CreerEnregistrementIdent(Table, Textes)) << Textes.join(',').toStdString();
    return NumeroEnregistrement(Tampon);
  }
  // Applies a change to a copy of the stored student, then stores the copy, so the other fields
  // keep their values. A failed ASSERT here leaves only this helper, not the test that called it.
  template <class F>
  void ChangerEleve(F&& Changer) {
    AllerAEnregistrement(TableEleves, Eleve);
    TypeEleve e = *TableEleves;
    Changer(e);
    ASSERT_TRUE(ModifierEleve(Eleve, e));
  }
  // Reads the student again from the table and returns a copy, which later moves in the table
  // cannot change.
  static TypeEleve Lu(uint32_t n) {
    AllerAEnregistrement(TableEleves, n);
    return *TableEleves;
  }
};

TEST_F(InfosEleveIdent, LesCombosDonnentLeursElementsEtLesEnregistrementsDeLeursItems) {
  // Makes sure of the default French record: its number is taken by position, and the check below
  // confirms that the position led to the expected nationality.
  const uint32_t france = [] {
    AllerAPosition(TablePays, 4, 2);
    return NumeroEnregistrement(TablePays);
  }();
  ASSERT_EQ(TablePays->Nationalite.EnQString(), QString::fromUtf8("Française"));
  // One combo with its full list of texts and, for some records, the item each must select. Item
  // -1 means that nothing is selected, which is not the same as item 0, the empty text.
  struct Cas {
    ComboIdent Combo;
    QStringList Elements;
    std::vector<std::pair<uint32_t, int32_t>> EnregistrementItem;  // record -> item
  } cas[] = {
      {{ComboEtablissements},
       {"", QString::fromUtf8("CLG Ampère - Lyon"), "CLG Hugo", "LYC Pasteur - Lille"},
       {{0, 0}, {Ampere, 1}, {College, 2}, {Lycee, 3}}},
      {{ComboLieux}, {"", "Arras", "Lille"}, {{0, 0}, {Arras, 1}, {Lille, 2}}},
      {{ComboNationalites}, {"", "Belge", QString::fromUtf8("Française")}, {{0, 0}, {Belge, 1}, {france, 2}}},
      {{ComboMEF}, {"", QString::fromUtf8("Première S"), QString::fromUtf8("Seconde générale")},
       {{0, -1}, {Premiere, 1}, {Seconde, 2}}},
      // The reserved class is not listed and there is no empty item.
      {{ComboClasses}, {"5B", "6A"}, {{0, -1}, {C5B, 0}, {C6A, 1}}},
      // The empty civility is the first item: record 1, not "none".
      {{ComboCivilites}, {"", "M.", "M. et Mme", "Mlle", "Mme"}, {{0, -1}, {1, 0}, {2, 1}, {5, 2}, {3, 3}}},
      // Kind 0 comes first in the index: the kinds after it count from their own first value.
      {{ComboEnumerations, 2}, {"", "Externe", "Interne"}, {{0, 0}, {Externe, 1}, {Interne, 2}, {Boursier, 0}}},
      {{ComboEnumerations, 3}, {"", "Boursier"}, {{0, 0}, {Boursier, 1}}},
      {{ComboEnumerations, 0}, {"", "Cadre"}, {{0, 0}, {Cadre, 1}}},
  };
  for (const Cas& c : cas) {
    // Puts the combo and the enumeration kind into one number for failure messages: the last digit
    // is the kind, the rest is the combo.
    SCOPED_TRACE(static_cast<int>(c.Combo.Genre) * 10 + c.Combo.GenreEnumeration);
    EXPECT_EQ(ElementsComboIdent(c.Combo), c.Elements);
    for (auto [enregistrement, item] : c.EnregistrementItem) {
      EXPECT_EQ(ItemComboIdent(c.Combo, enregistrement), item) << enregistrement;
      // The way back is checked only where it exists. Item -1 has no record, and Boursier, a
      // status, falls on the empty item of the regime list, which leads back to record 0 and not
      // to Boursier.
      if (item >= 0 && (enregistrement != Boursier || c.Combo.GenreEnumeration == 3)) {
        EXPECT_EQ(EnregistrementItemComboIdent(c.Combo, item), enregistrement) << item;
      }
    }
    // Items outside the list give record 0 on both sides: -1, and the size, which is one past the
    // last item. For the classes "5B" and "6A" that is item 2.
    EXPECT_EQ(EnregistrementItemComboIdent(c.Combo, -1), 0u);
    EXPECT_EQ(EnregistrementItemComboIdent(c.Combo, static_cast<int32_t>(c.Elements.size())), 0u);
  }
  // A formation that no longer exists shows the empty item.
  EXPECT_EQ(ItemComboIdent({ComboMEF}, 999), 0);
  // The class list has no empty item to fall back on, so an unknown class selects nothing.
  EXPECT_EQ(ItemComboIdent({ComboClasses}, 999), -1);
}

// What the page and its dialogs stored is found again in the base written and read back.
TEST_F(InfosEleveIdent, RetrouveApresEcritureEtRelecture) {
  ChangerEleve([&](TypeEleve& e) {
    e.LieuNaissance = Lille;
    e.Nationalite = Belge;
    e.DernierEtablissement = Ampere;
    e.Annees[1].MEF = Premiere;
    e.Annees[1].Regime = Interne;
    e.Statut = Boursier;
  });
  // Turns each stored reference into the text the page would show: record to item, then item to
  // text. The student is looked up by name, so no record number is assumed after the base is read
  // back. QStringList::value gives an empty text for an index outside the list, so a lost
  // reference shows up as a difference and does not crash.
  auto libelles = [] {
    QStringList l;
    for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0)) {
      if (TableEleves->Nom.EnQString() != "DUPONT") continue;
      // A copy is kept, so the lookups below do not depend on what the buffer holds.
      const TypeEleve e = *TableEleves;
      l << ElementsComboIdent({ComboLieux}).value(ItemComboIdent({ComboLieux}, e.LieuNaissance))
        << ElementsComboIdent({ComboNationalites}).value(ItemComboIdent({ComboNationalites}, e.Nationalite))
        << ElementsComboIdent({ComboEtablissements}).value(ItemComboIdent({ComboEtablissements}, e.DernierEtablissement))
        << ElementsComboIdent({ComboMEF}).value(ItemComboIdent({ComboMEF}, e.Annees[1].MEF))
        << ElementsComboIdent({ComboEnumerations, 2}).value(ItemComboIdent({ComboEnumerations, 2}, e.Annees[1].Regime))
        << ElementsComboIdent({ComboEnumerations, 3}).value(ItemComboIdent({ComboEnumerations, 3}, e.Statut));
      break;
    }
    return l;
  };
  const QStringList avant = libelles();
  // The texts are first compared with known ones, so the comparison after the reload cannot
  // succeed on two lists that are equally wrong.
  EXPECT_EQ(avant, (QStringList{"Lille", "Belge", QString::fromUtf8("CLG Ampère - Lyon"), QString::fromUtf8("Première S"),
                                "Interne", "Boursier"}));
  ASSERT_TRUE(RestaurerImageBase(ImageBase()));
  EXPECT_EQ(libelles(), avant);
}

TEST_F(InfosEleveIdent, LesLignesDesDialoguesSuiventLeurOrdreSansLaClasseReservee) {
  // The expected first column of each dialog, in row order. For establishments this is the short
  // form, so "CLG" appears twice.
  struct Cas {
    GenreTableIdent Table;
    QStringList Colonne1;
  } cas[] = {
      {TableIdentEtablissements, {"CLG", "CLG", "LYC"}},
      {TableIdentLieux, {"Arras", "Lille"}},
      // Country-name order: "Belge" (named after its nationality) before "France".
      {TableIdentNationalites, {"Belge", QString::fromUtf8("Française")}},
      {TableIdentRegimes, {"Externe", "Interne"}},
      {TableIdentStatuts, {"Boursier"}},
      {TableIdentMEF, {QString::fromUtf8("Première S"), QString::fromUtf8("Seconde générale")}},
      {TableIdentClasses, {"5B", "6A"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Table));
    ASSERT_EQ(NombreLignesIdent(c.Table), c.Colonne1.size());
    QStringList lu;
    for (int32_t l = 1; l <= NombreLignesIdent(c.Table); ++l) {
      ASSERT_TRUE(AllerLigneIdent(c.Table, l));
      lu << TexteCelluleIdent(c.Table, 1);
    }
    EXPECT_EQ(lu, c.Colonne1);
    // One row past the last must be refused.
    EXPECT_FALSE(AllerLigneIdent(c.Table, NombreLignesIdent(c.Table) + 1));
  }
  // LigneIdent gives the row of a record, counted from 1, and 0 when the dialog does not list it.
  // "6A" was created first but comes second by name; record 1 is the reserved class, and Interne
  // is in the same table as the statuses but of another kind.
  EXPECT_EQ(LigneIdent(TableIdentClasses, C6A), 2);
  EXPECT_EQ(LigneIdent(TableIdentClasses, 1), 0);
  EXPECT_EQ(LigneIdent(TableIdentRegimes, Interne), 2);
  EXPECT_EQ(LigneIdent(TableIdentStatuts, Interne), 0);
  ASSERT_TRUE(AllerLigneIdent(TableIdentEtablissements, 1));
  EXPECT_EQ(TexteCelluleIdent(TableIdentEtablissements, 2), QString::fromUtf8("Ampère"));
  // The label joins the columns and adds the place after a dash. "CLG Hugo", which has no place,
  // is shown without the dash.
  EXPECT_EQ(LibelleIdent(TableIdentEtablissements), QString::fromUtf8("CLG Ampère - Lyon"));
}

// Per member: a duplicate creation and a duplicate rename are refused, a free record goes
// without a question, a used one asks: Non keeps all, Oui clears the students' references.
TEST_F(InfosEleveIdent, CreationRenommageEtSuppressionParTable) {
  // Champ points to the student's field that refers to the table. It is null for regimes and
  // formations, whose reference is inside Annees[1], where a pointer to a member of TypeEleve
  // cannot lead. Libre is 0 when the fixture has only one record of that sort, and the test then
  // creates a second one.
  struct Cas {
    GenreTableIdent Table;
    QStringList Doublon;      // creation refused
    int32_t LigneRenommee;    // its column 1 (2 for establishments) renamed onto Doublon's
    uint32_t TypeEleve::*Champ;
    uint32_t Utilise;
    uint32_t Libre;
    QString Question;
  };
  // The duplicates are written in another case than the stored texts ("LILLE", "belge"), so each
  // refusal also shows that case is ignored.
  Cas cas[] = {
      {TableIdentEtablissements, {"clg", "hugo", ""}, 0, &TypeEleve::DernierEtablissement, Lycee, College,
       QString::fromUtf8("Cet établissement est utilisé dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer cet "
                         "établissement ?")},
      {TableIdentLieux, {"LILLE"}, 0, &TypeEleve::LieuNaissance, Lille, Arras,
       QString::fromUtf8("Ce lieu est utilisé dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer ce lieu ?")},
      {TableIdentNationalites, {"belge"}, 0, &TypeEleve::Nationalite, Belge, 0,
       QString::fromUtf8("Cette nationalité est utilisée dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer "
                         "cette nationalité ?")},
      {TableIdentRegimes, {"interne"}, 0, nullptr, Interne, Externe,
       QString::fromUtf8("Ce régime est utilisé dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer ce régime ?")},
      {TableIdentStatuts, {"BOURSIER"}, 0, &TypeEleve::Statut, Boursier, 0,
       QString::fromUtf8("Ce statut est utilisé dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer ce statut ?")},
      {TableIdentMEF, {QString::fromUtf8("seconde générale")}, 0, nullptr, Seconde, Premiere,
       QString::fromUtf8("Cette formation est utilisée dans la fiche d'un élève.\nSouhaitez-vous vraiment supprimer cette "
                         "formation ?")},
  };
  for (Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Table));
    // Makes the student refer to the record under test, so that its deletion has to ask.
    ChangerEleve([&](TypeEleve& e) {
      if (c.Champ != nullptr) e.*c.Champ = c.Utilise;
      if (c.Table == TableIdentRegimes) e.Annees[1].Regime = c.Utilise;
      if (c.Table == TableIdentMEF) e.Annees[1].MEF = c.Utilise;
    });
    const int32_t lignes = NombreLignesIdent(c.Table);
    // Cleared for each case, so the checks below that no message was shown concern this table
    // alone.
    Interaction.Messages.clear();
    EXPECT_FALSE(CreerEnregistrementIdent(c.Table, c.Doublon));
    EXPECT_EQ(NombreLignesIdent(c.Table), lignes);

    // The other record renamed onto the used one's text: refused, nothing changes.
    const int32_t colonne = c.Table == TableIdentEtablissements ? 2 : 1;
    // Nationalities and statuses have no free record yet, so one named "Autre" is created. Its
    // number is read from the buffer of its own table; the casts give both branches of the choice
    // one type.
    const uint32_t autre = c.Libre != 0 ? c.Libre : [&] {
      EXPECT_TRUE(CreerEnregistrementIdent(c.Table, {"Autre", "Autre", ""}));
      return NumeroEnregistrement(c.Table == TableIdentNationalites ? static_cast<void*>(TablePays)
                                                                    : static_cast<void*>(TableEnumerations));
    }();
    // Reads the text of the free record, then that of the used one. Each reading works on the
    // current row, so the row is set before each. Rows are found from the record number because
    // names decide their order.
    ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, autre)));
    const QString avant = TexteCelluleIdent(c.Table, colonne);
    ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, c.Utilise)));
    const QString pris = TexteCelluleIdent(c.Table, colonne);
    // Establishments skip the renaming part: two of them may share a name, as long as the whole
    // record differs.
    if (c.Table != TableIdentEtablissements) {
      ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, autre)));
      // The taken text is given in lower case, so a simple comparison of characters would let it
      // through.
      EXPECT_FALSE(RenommerEnregistrementIdent(c.Table, colonne, pris.toLower()));
      // Goes to the record again, so the text compared is the stored one and not what the refused
      // attempt may have left in the buffer.
      ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, autre)));
      EXPECT_EQ(TexteCelluleIdent(c.Table, colonne), avant);
      EXPECT_TRUE(Interaction.Messages.empty());
      // A free rename is stored and marks the base.
      const int marquages = Marquages;
      EXPECT_TRUE(RenommerEnregistrementIdent(c.Table, colonne, avant + "x"));
      EXPECT_GT(Marquages, marquages);
      ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, autre)));
      EXPECT_EQ(TexteCelluleIdent(c.Table, colonne), avant + "x");
    }

    // A free record goes without a question.
    ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, autre)));
    EXPECT_TRUE(SupprimerEnregistrementIdent(c.Table));
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_EQ(LigneIdent(c.Table, autre), 0);

    // Used: Non keeps all, Oui deletes and clears the student's reference.
    for (int32_t reponse : {mrNo, mrYes}) {
      // One answer is given per deletion, and exactly one question is expected, with the text for
      // this table.
      Interaction.Reponses = {reponse};
      ASSERT_TRUE(AllerLigneIdent(c.Table, LigneIdent(c.Table, c.Utilise)));
      EXPECT_EQ(SupprimerEnregistrementIdent(c.Table), reponse == mrYes);
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages.back(), c.Question);
      Interaction.Messages.clear();
      const TypeEleve e = Lu(Eleve);
      // Reads the reference from where this table keeps it: the member given by Champ, or the
      // regime or formation of Annees[1]. After Oui it must be 0; after Non it still holds the
      // used record.
      const uint32_t lu = c.Champ != nullptr               ? e.*c.Champ
                          : c.Table == TableIdentRegimes ? e.Annees[1].Regime
                                                         : e.Annees[1].MEF;
      EXPECT_EQ(lu, reponse == mrYes ? 0u : c.Utilise);
      EXPECT_EQ(LigneIdent(c.Table, c.Utilise) != 0, reponse != mrYes);
    }
  }
}

// A country made from a nationality takes it as name: two in a row are both stored.
TEST_F(InfosEleveIdent, DeuxNationalitesCreeesDeSuite) {
  const int32_t n = NombreLignesIdent(TableIdentNationalites);
  EXPECT_TRUE(CreerEnregistrementIdent(TableIdentNationalites, {"Espagnole"}));
  EXPECT_EQ(TablePays->Nom.EnQString(), "Espagnole");
  EXPECT_TRUE(CreerEnregistrementIdent(TableIdentNationalites, {"Italienne"}));
  // The combo has one more entry than the dialog, its empty item: two nationalities at the start
  // give 4 rows and 5 items here.
  EXPECT_EQ(NombreLignesIdent(TableIdentNationalites), n + 2);
  EXPECT_EQ(ElementsComboIdent({ComboNationalites}).size(), n + 3);
}

TEST_F(InfosEleveIdent, ClasseCreeeRenommeeEtLimitesDesChamps) {
  const int32_t n = NombreLignesIdent(TableIdentClasses);
  EXPECT_FALSE(CreerEnregistrementIdent(TableIdentClasses, {"6a"}));
  EXPECT_TRUE(CreerEnregistrementIdent(TableIdentClasses, {"4C avec un nom trop long"}));
  // Class names are cut to 16 characters on creation, and the cut name is the one stored. The long
  // name is not refused.
  EXPECT_EQ(TableClasses->Nom.EnQString(), "4C avec un nom t");
  EXPECT_EQ(NombreLignesIdent(TableIdentClasses), n + 1);
  ASSERT_TRUE(AllerLigneIdent(TableIdentClasses, LigneIdent(TableIdentClasses, C5B)));
  EXPECT_FALSE(RenommerEnregistrementIdent(TableIdentClasses, 1, "6A"));
  // The refused rename is followed by a new move to the record before the next try, since renaming
  // acts on the current one.
  ASSERT_TRUE(AllerLigneIdent(TableIdentClasses, LigneIdent(TableIdentClasses, C5B)));
  EXPECT_TRUE(RenommerEnregistrementIdent(TableIdentClasses, 1, "5C"));
  AllerAEnregistrement(TableClasses, C5B);
  EXPECT_EQ(TableClasses->Nom.EnQString(), "5C");
  // Classes cannot be deleted here, even "5C", which the student does not use. It stays at row 2,
  // after the new "4C avec un nom t" and before "6A".
  EXPECT_FALSE(SupprimerEnregistrementIdent(TableIdentClasses));
  EXPECT_EQ(LigneIdent(TableIdentClasses, C5B), 2);
}

TEST_F(InfosEleveIdent, CivilitesSituationsEtCategories) {
  // Case ignored; per kind for enumerations.
  EXPECT_FALSE(CreerCiviliteNommee("m."));
  // An empty text is refused as well.
  EXPECT_FALSE(CreerCiviliteNommee(""));
  EXPECT_TRUE(CreerCiviliteNommee("Dr"));
  // Read at once, while the buffer is still on the new civility; the number is needed for the
  // deletion at the end.
  const uint32_t dr = NumeroEnregistrement(TableCivilites);
  EXPECT_FALSE(CreerEnumerationNommee(0, "CADRE"));
  // The same text as in kind 0 is accepted: names only have to differ within a kind.
  EXPECT_TRUE(CreerEnumerationNommee(2, "Cadre"));
  // Two situations may share a code.
  EXPECT_TRUE(CreerSituationNommee("V", "Veuve"));
  EXPECT_TRUE(CreerSituationNommee("M", "Marie"));
  EXPECT_TRUE(CreerSituationNommee("M", "Mariee"));
  // Situations are compared by label, ignoring case: "MARIE" clashes with "Marie", while code "M"
  // was accepted twice. An empty code is refused even with a new label.
  EXPECT_FALSE(CreerSituationNommee("m", "MARIE"));
  EXPECT_FALSE(CreerSituationNommee("", "Veuf"));
  // The combo follows the labels: "Veuve" was created first and comes last.
  EXPECT_EQ(ElementsComboIdent({ComboSituations}), (QStringList{"", "Marie", "Mariee", "Veuve"}));
  EXPECT_EQ(ItemComboIdent({ComboSituations}, 0), 0);

  // Renaming a value onto another of its kind is refused; the same label in another kind is not.
  AllerEnumeration(2, LigneIdent(TableIdentRegimes, Externe));
  EXPECT_FALSE(RenommerEnumerationCourante("interne"));
  // The refused rename worked on the buffer, so the record is loaded again before the next one.
  AllerAEnregistrement(TableEnumerations, Externe);
  EXPECT_TRUE(RenommerEnumerationCourante("Boursier"));

  // The civility dialog leaves out the empty one; 1 to 5 and used ones stay, silently.
  ASSERT_TRUE(AllerLigneCivilite(1));
  // "Dr" is row 1, ahead of "M."; the empty civility, which heads the combo, is missing from the
  // dialog.
  EXPECT_EQ(TableCivilites->Libelle.EnQString(), "Dr");
  for (uint32_t k = 1; k <= 5; ++k) {
    AllerAEnregistrement(TableCivilites, k);
    EXPECT_FALSE(SupprimerCiviliteChoisie()) << k;
  }
  // Five default civilities plus "Dr" make six. This count includes the empty one that the dialog
  // leaves out.
  EXPECT_EQ(NombreCivilites(), 6u);
  EXPECT_TRUE(Interaction.Messages.empty());
  AllerAEnregistrement(TableCivilites, dr);
  EXPECT_TRUE(SupprimerCiviliteChoisie());
  EXPECT_EQ(NombreCivilites(), 5u);
}

TEST_F(InfosEleveIdent, OptionsParRang) {
  // Clears the buffer before filling it, so nothing from the previous subject is carried into the
  // new one, then returns the new record's number.
  auto matiere = [](const char* Code) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = Code;
    TableMatieres->Libelle = Code;
    EXPECT_TRUE(AjouterMatiere(0, false));
    return NumeroEnregistrement(TableMatieres);
  };
  const uint32_t ang = matiere("ANG"), esp = matiere("ESP"), lat = matiere("LAT");
  // Reads the six ranks in order; an empty rank gives 0. Without a year, the options are those of
  // the current year, 1.
  auto rangs = [this] {
    std::vector<uint32_t> r;
    for (uint32_t k = 1; k <= 6; ++k) r.push_back(MatiereOptionEleve(Eleve, k));
    return r;
  };
  ModifierOptionEleveRang(Eleve, 1, ang);
  ModifierOptionEleveRang(Eleve, 2, esp);
  EXPECT_EQ(rangs(), (std::vector<uint32_t>{ang, esp, 0, 0, 0, 0}));
  // Replaced in place.
  ModifierOptionEleveRang(Eleve, 2, lat);
  // In the current year a new subject replaces the old one: lat takes rank 2 and esp is gone,
  // although rank 3 was free. In the previous year the same choice moves the held subject down.
  EXPECT_EQ(rangs(), (std::vector<uint32_t>{ang, lat, 0, 0, 0, 0}));
  // The reserved subject removes the rank's option, the others stay.
  ModifierOptionEleveRang(Eleve, 1, 1);
  // Record 1 is the reserved subject, standing for "none". Rank 1 becomes empty and lat stays at
  // rank 2: nothing moves up.
  EXPECT_EQ(rangs(), (std::vector<uint32_t>{0, lat, 0, 0, 0, 0}));
  // An empty rank takes the subject; the other options stay held.
  ModifierOptionEleveRang(Eleve, 1, esp);
  const std::vector<uint32_t> r = rangs();
  EXPECT_EQ(r[0], esp);
  // Only rank 1 is fixed here. For lat the test asks that it is held exactly once, wherever it is;
  // ang, removed before, must not come back.
  EXPECT_EQ(std::count(r.begin(), r.end(), lat), 1);
  EXPECT_EQ(std::count(r.begin(), r.end(), ang), 0);
}

TEST_F(InfosEleveIdent, OptionsDeLAnneePrecedente) {
  std::vector<uint32_t> m;
  for (const char* code : {"ANG", "ESP", "LAT", "GRE", "ALL", "ITA", "RUS"}) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = code;
    TableMatieres->Libelle = code;
    EXPECT_TRUE(AjouterMatiere(0, false));
    m.push_back(NumeroEnregistrement(TableMatieres));
  }
  // Year 0 is the previous year and year 1 the current one; both are read, to show that changing
  // one leaves the other alone.
  auto rangs = [this](uint8_t Annee) {
    std::vector<uint32_t> r;
    for (uint32_t k = 1; k <= 6; ++k) r.push_back(MatiereOptionEleve(Eleve, k, Annee));
    return r;
  };
  // Ranks 1, 2 and 4 are filled, leaving rank 3 as a gap between held options for the steps below.
  // Each step starts from the result of the one before.
  ModifierOptionEleveRang(Eleve, 1, m[0], 0);
  ModifierOptionEleveRang(Eleve, 2, m[1], 0);
  ModifierOptionEleveRang(Eleve, 4, m[2], 0);
  // "Aucune" on a rank without option changes nothing.
  ModifierOptionEleveRang(Eleve, 3, 1, 0);
  EXPECT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[1], 0, m[2], 0, 0}));
  EXPECT_EQ(rangs(1), (std::vector<uint32_t>(6, 0))) << "l'année en cours n'est pas touchée";
  // A subject chosen on an empty rank between held ones takes it; nothing moves.
  ModifierOptionEleveRang(Eleve, 3, m[3], 0);
  ASSERT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[1], m[3], m[2], 0, 0}));
  // A held rank with a gap after it: the options move down into the gap, the rest stays.
  ModifierOptionEleveRang(Eleve, 6, m[5], 0);
  // Before this call the ranks are m0, m1, m3, m2, empty, m5. m4 takes rank 3, m3 and m2 move to
  // ranks 4 and 5, and the gap at rank 5 stops the shift before m5.
  ModifierOptionEleveRang(Eleve, 3, m[4], 0);
  ASSERT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[1], m[4], m[3], m[2], m[5]}));
  // Ranks 2 to 6 filled: a subject chosen at rank 2 is inserted, the others move down and
  // the one at rank 6 is dropped.
  ModifierOptionEleveRang(Eleve, 2, m[6], 0);
  // m1, m4, m3 and m2 move from ranks 2 to 5 down to 3 to 6, and m5 falls off the end. Rank 1 lies
  // before the insertion and keeps m0.
  EXPECT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[6], m[1], m[4], m[3], m[2]}));
  // A subject already held at another rank changes nothing.
  ModifierOptionEleveRang(Eleve, 1, m[3], 0);
  // m3 is already at rank 5, so choosing it at rank 1 neither moves it nor replaces m0.
  EXPECT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[6], m[1], m[4], m[3], m[2]}));
  // The same subject again on its own rank changes nothing either.
  ModifierOptionEleveRang(Eleve, 2, m[6], 0);
  EXPECT_EQ(rangs(0), (std::vector<uint32_t>{m[0], m[6], m[1], m[4], m[3], m[2]}));
  EXPECT_EQ(rangs(1), (std::vector<uint32_t>(6, 0))) << "l'année en cours n'est pas touchée";
}

// An option is held once a year: a subject held at another rank is refused with its rank
// named; the same rank, "none", another subject or the other year are free.
TEST_F(InfosEleveIdent, UneOptionNEstPriseQuUneFoisParAnnee) {
  std::vector<uint32_t> m;
  for (const char* code : {"ANG", "ESP", "LAT"}) {
    ViderMatiere(*TableMatieres);
    TableMatieres->Code = code;
    TableMatieres->Libelle = code;
    EXPECT_TRUE(AjouterMatiere(0, false));
    m.push_back(NumeroEnregistrement(TableMatieres));
  }
  // One option in each year: m0 at rank 1 of the current year, m1 at rank 2 of the previous one.
  // The cases below then differ only in rank, subject and year.
  ModifierOptionEleveRang(Eleve, 1, m[0]);
  ModifierOptionEleveRang(Eleve, 2, m[1], 0);
  // Refused are m0 at rank 3 of year 1 and m1 at rank 4 of year 0, each held elsewhere in that
  // year. The same two subjects are free in the year where they are not held, and subject 1,
  // "none", is free as well.
  const struct {
    uint32_t Rang, Matiere;
    uint8_t Annee;
    bool Libre;
  } cas[] = {{3, m[0], 1, false}, {1, m[0], 1, true}, {3, 1, 1, true}, {3, m[2], 1, true},
             {3, m[1], 1, true},  {4, m[1], 0, false}, {4, m[0], 0, true}};
  for (const auto& c : cas) {
    Interaction.Messages.clear();
    // The year is an 8-bit number, which a stream would print as a character, so it is converted
    // to int.
    EXPECT_EQ(OptionEleveLibre(Eleve, c.Rang, c.Matiere, c.Annee), c.Libre) << c.Rang << ' ' << int{c.Annee};
    // A refusal shows one message, and an accepted choice shows none.
    EXPECT_EQ(Interaction.Messages.size(), c.Libre ? 0u : 1u);
  }
  EXPECT_EQ(OptionEleveLibre(Eleve, 5, m[1], 0), false);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  // The message names rank 2, where the subject is held, and not rank 5, which was asked for.
  EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8("Cette matière est déjà l'option 2 de l'élève."));
}

}  // namespace
