/*
 * Checks the common ground of the tables: counter slots, saved positions, and translation between
 * record numbers and identifiers. Files store identifiers while the tables in use refer to each
 * other by record number, so every reference is converted on saving and loading, in place and with
 * 0 meaning none. The faster lookups, frozen or through a directory, are compared with plain
 * searches of the same table. Many checks also require the current record to be unchanged, since
 * callers depend on it.
 */
#include "BaseExemple.h"
#include "KalCorrespondances.h"
#include "KalTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

class TablesBase : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    RemplirBaseExemple();
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  InteractionScriptee Interaction;
};

}  // namespace

// The two slots are crossed with respect to their sections. CompteurAbsences, checked in the last
// test, refers to slot 42 and must stay in step with this.
TEST(CompteursBase, LesSlots42Et43SontEchanges) {
  EXPECT_EQ(SlotDeSection(SectionSequencesAbsence), 43);
  EXPECT_EQ(SlotDeSection(SectionAbsences), 42);
  EXPECT_EQ(SlotDeSection(SectionPeriodes), 27);
}

TEST(CompteursBase, LesBlocsAnciensSontDecales) {
  struct Cas {
    VersionBase Version;
    int32_t Lus;
    int32_t Slot1, Slot2, Slot42, Slot43;
  };
  // The oldest block holds 41 values and is moved up one slot: slot 1 stays 0, value 1 lands in
  // slot 2 and value 41 in slot 42. The 42-value block isn't moved and only lacks slot 43. The
  // last one fills all 43.
  const Cas cas[] = {{{1, 0, 3, 0}, 41, 0, 1, 41, 0}, {{1, 0, 6, 9}, 42, 1, 2, 42, 0}, {{1, 0, 7, 0}, 43, 1, 2, 42, 43}};
  for (const Cas& c : cas) {
    std::vector<uint8_t> o;
    TFluxEcriture f(o);
    // Each value equals its position in the block, so a slot's content tells which value went
    // there.
    for (int32_t i = 1; i <= c.Lus; ++i) f.EcrireEntier(i);
    f.EcrireEntier(-7);  // what follows the block
    TFluxLecture flux(o);
    BlocCompteurs bloc;
    LireCompteurs(flux, bloc, ContexteLecture{c.Version});
    // Four bytes per counter and no more: reading one too many would swallow the -7.
    EXPECT_EQ(flux.Position(), 4u * static_cast<std::size_t>(c.Lus));
    EXPECT_EQ(bloc[1], c.Slot1);
    EXPECT_EQ(bloc[2], c.Slot2);
    EXPECT_EQ(bloc[42], c.Slot42);
    EXPECT_EQ(bloc[43], c.Slot43);
  }
}

// Moves both tables inside the guards' scope and leaves it as the case says.
static uint32_t DeplacerSousGarde(int Sortie) {
  // The guard saves the position when built and restores it when destroyed, so a return or an
  // exception both bring the table back.
  GardePosition classes(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition matieres(TableMatieres, PileMatieres);  // the form over a table and its pile
  AllerAEnregistrement(TableClasses, 1);
  AllerAEnregistrement(TableMatieres, 1);
  // The result is worked out before the guards are destroyed, so the caller gets 1 and not the
  // position they restore.
  if (Sortie == 1) return NumeroEnregistrement(TableClasses);
  if (Sortie == 2) throw std::runtime_error("sortie");
  AllerAEnregistrement(TableClasses, 3);
  return NumeroEnregistrement(TableClasses);
}

TEST_F(TablesBase, UneGardeRemetLesTablesEnPlaceQuelleQueSoitLaSortie) {
  for (int sortie : {0, 1, 2}) {
    // Position 2 differs from the ones used under the guards, 1 and 3, so a missing restore can't
    // go unnoticed.
    AllerAEnregistrement(TableClasses, 2);
    AllerAEnregistrement(TableMatieres, 2);
    if (sortie == 2)
      EXPECT_THROW(DeplacerSousGarde(sortie), std::runtime_error);
    else
      EXPECT_EQ(DeplacerSousGarde(sortie), sortie == 1 ? 1u : 3u);
    EXPECT_EQ(NumeroEnregistrement(TableClasses), 2u) << "sortie " << sortie;
    EXPECT_EQ(NumeroEnregistrement(TableMatieres), 2u) << "sortie " << sortie;
    // Empty piles show that each saved position was taken off once, even after the exception.
    EXPECT_FALSE(PileClasses.PileNonVide());
    EXPECT_FALSE(PileMatieres.PileNonVide());
  }
}

TEST_F(TablesBase, LesConversionsLaissentLeCourantEnPlace) {
  AllerAEnregistrement(TableClasses, 2);
  uint32_t ref = 1;  // class 2nde B, identifier 52
  EXPECT_TRUE(IdentifiantDEnregistrement(ref, SectionClasses));
  EXPECT_EQ(ref, 52u);
  EXPECT_EQ(NumeroEnregistrement(TableClasses), 2u);
  EXPECT_TRUE(EnregistrementDIdentifiant(ref, SectionClasses, false));
  EXPECT_EQ(ref, 1u);
  EXPECT_EQ(NumeroEnregistrement(TableClasses), 2u);
  EXPECT_EQ(TableClasses->Identifiant, 51u);
  uint32_t zero = 0;
  // Zero means no reference: it converts to itself and counts as a success, unlike a lost
  // reference.
  EXPECT_TRUE(IdentifiantDEnregistrement(zero, SectionClasses));
  EXPECT_TRUE(EnregistrementDIdentifiant(zero, SectionClasses, false));
  EXPECT_EQ(zero, 0u);
}

// Frozen during a save's walk, the lookups give what the lookups by moves give: the answers,
// the status after each one, the table's current record and buffer, whatever its current
// record is (live, none, just deleted).
TEST_F(TablesBase, LesConversionsFigeesRepondentCommeLesRecherches) {
  // Moves the table, runs the same conversions with or without the frozen lookups, and records
  // everything a caller could observe after each one.
  const auto convertir = [](uint32_t Courant, bool Figees) {
    AllerAEnregistrement(TableClasses, Courant);
    // Optionals make the frozen state conditional while tying it to this call. They are destroyed
    // in reverse order, so the frozen identifiers go before the save they depend on.
    std::optional<IdentifiantsDeSauvegarde> sauvegarde;
    std::optional<IdentifiantsFiges> figees;
    if (Figees) {
      sauvegarde.emplace();
      figees.emplace();
    }
    std::vector<int64_t> trace;
    // The list mixes repeated numbers, the empty reference 0 and an unknown record, so an answer
    // remembered from an earlier call would show.
    for (uint32_t ref : {2u, 0u, 1u, 999u, 2u, 1u, 3u, 1u}) {
      const bool trouve = IdentifiantDEnregistrement(ref, SectionClasses);
      // The conversion has already replaced ref, so the trace holds the identifier, not the record
      // number asked for.
      trace.insert(trace.end(), {ref, trouve, StatutTable, NumeroEnregistrement(TableClasses), TableClasses->Identifiant});
    }
    return trace;
  };
  for (const bool supprime : {false, true}) {
    // Class 1 is deleted at the start of the second round only, so the current record 1 below is
    // live in the first round and freed in the second.
    if (supprime) {
      AllerAEnregistrement(TableClasses, 1);
      SupprimerEnregistrement(TableClasses);
    }
    for (const uint32_t courant : {2u, 0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "courant " << courant << (supprime ? ", classe 1 supprimée" : ""));
      const std::vector<int64_t> parDeplacements = convertir(courant, false);
      EXPECT_EQ(convertir(courant, true), parDeplacements);
    }
  }
}

TEST_F(TablesBase, UneReferencePerdueDevientZero) {
  AllerAEnregistrement(TableClasses, 1);
  SupprimerEnregistrement(TableClasses);
  uint32_t ref = 1;
  EXPECT_FALSE(IdentifiantDEnregistrement(ref, SectionClasses));
  // The lost reference is also set to 0, so a caller that ignores the result doesn't keep a
  // dangling number.
  EXPECT_EQ(ref, 0u);
  ref = 52;
  EXPECT_FALSE(EnregistrementDIdentifiant(ref, SectionClasses, false));
  EXPECT_EQ(ref, 0u);
}

TEST_F(TablesBase, EnFusionUnIdentifiantInconnuDesCorrespondancesDevientZero) {
  CreerTableCorrespondances();
  AjouterCorrespondance(SectionClasses, 900, 51);
  uint32_t connu = 900;
  EXPECT_TRUE(EnregistrementDIdentifiant(connu, SectionClasses, true));
  EXPECT_EQ(connu, 2u);  // identifier 51 is record 2
  uint32_t existant = 52;  // exists in the open base, but the copy's 52 has no correspondence
  EXPECT_FALSE(EnregistrementDIdentifiant(existant, SectionClasses, true));
  EXPECT_EQ(existant, 0u);
}

// A directory answers each identifier as a search of the table's identifier index would:
// a freed record number, identifier 0, unknown identifiers, and identifiers too far apart
// for a dense directory; the table's current record is made current again.
TEST_F(TablesBase, UnRepertoireRepondCommeLIndexDesIdentifiants) {
  // The reference answer, or 0 if not found. The search moves the table, so the position is put
  // back before returning.
  const auto parLIndex = [](uint32_t Identifiant) {
    const uint32_t courant = NumeroEnregistrement(TableClasses);
    const uint32_t n = ChercherParIdentifiant(TableClasses, Identifiant) == StatutTrouve ? NumeroEnregistrement(TableClasses) : 0;
    AllerAEnregistrement(TableClasses, courant);
    return n;
  };
  AllerAEnregistrement(TableClasses, 1);
  SupprimerEnregistrement(TableClasses);
  for (const bool eloigne : {false, true}) {
    SCOPED_TRACE(eloigne ? "identifiants éloignés" : "identifiants proches");
    if (eloigne) {
      AllerAEnregistrement(TableClasses, 2);
      ASSERT_EQ(StatutTable, StatutTrouve);
      // One identifier of four thousand million among values around 50 leaves too wide a gap for a
      // dense directory.
      TableClasses->Identifiant = 4000000000u;
      ModifierEnregistrement(TableClasses);
    }
    AllerAEnregistrement(TableClasses, 2);
    // Built in each round after the table has been changed, so that it reflects the identifiers as
    // they now stand.
    const RepertoireIdentifiants repertoire(SectionClasses, false);
    EXPECT_EQ(repertoire.EstDense(), !eloigne);
    EXPECT_EQ(NumeroEnregistrement(TableClasses), 2u);
    std::vector<uint32_t> identifiants = {0, 1, 51, 52, 53, 4000000000u, 4000000001u};
    // Adds each stored identifier and the one just above it, a likely place for an error at a
    // boundary. Freed numbers give null and are skipped; the identifier is in the first four bytes
    // of a record.
    for (uint32_t n = 1; n <= NumeroMaximalTable(TableClasses); ++n)
      if (const void* e = EnregistrementStocke(TableClasses, n)) {
        uint32_t id;
        std::memcpy(&id, e, sizeof id);
        identifiants.insert(identifiants.end(), {id, id + 1});
      }
    for (const uint32_t id : identifiants) {
      uint32_t ref = id;
      const bool trouve = repertoire.EnregistrementDIdentifiant(ref);
      const uint32_t attendu = id == 0 ? 0 : parLIndex(id);
      EXPECT_EQ(ref, attendu) << "identifiant " << id;
      // Zero is accepted as no reference; any other identifier must belong to a record.
      EXPECT_EQ(trouve, id == 0 || attendu != 0) << "identifiant " << id;
    }
  }
}

// The dense table a directory hands to a reader's loop answers each identifier as the
// directory does: 0, the highest identifier held, the ones just above, far ones; a directory
// of identifiers too far apart hands none.
TEST_F(TablesBase, LaTableDUnRepertoireDenseRepondCommeLui) {
  uint32_t plusHaut = 0;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableClasses); ++n)
    if (const void* e = EnregistrementStocke(TableClasses, n)) {
      uint32_t id;
      std::memcpy(&id, e, sizeof id);
      plusHaut = std::max(plusHaut, id);
    }
  ASSERT_GT(plusHaut, 0u);
  const RepertoireIdentifiants repertoire(SectionClasses, false);
  ASSERT_TRUE(repertoire.EstDense());
  const RepertoireIdentifiants::Table table = repertoire.TableDense();
  ASSERT_NE(table.Numeros, nullptr);
  // Goes to about twice the highest identifier, to pass the end of the table as well as its holes.
  for (uint32_t id = 0; id <= 2 * plusHaut + 2; ++id) {
    uint32_t attendu = id;
    repertoire.EnregistrementDIdentifiant(attendu);
    EXPECT_EQ(table.Numero(id), attendu) << "identifiant " << id;
  }
  // The first index outside the table, then two extreme values: each must give 0 without reading
  // past the end.
  for (const uint32_t id : {static_cast<uint32_t>(table.Nombre), uint32_t{0x7FFFFFF0u}, UINT32_MAX}) EXPECT_EQ(table.Numero(id), 0u) << id;

  AllerAEnregistrement(TableClasses, 2);
  ASSERT_EQ(StatutTable, StatutTrouve);
  TableClasses->Identifiant = 4000000000u;
  ModifierEnregistrement(TableClasses);
  const RepertoireIdentifiants eloigne(SectionClasses, false);
  // A null array tells the reader's loop that there is no dense table to use.
  EXPECT_EQ(eloigne.TableDense().Numeros, nullptr);
}

TEST_F(TablesBase, DepilerSansPositionNeChangeRien) {
  AllerAEnregistrement(TableEleves, 2);
  // Nothing was saved, so the table stays on record 2; the save and restore just below then prove
  // that the pile still works.
  DepilerPositionEleves();
  EXPECT_EQ(NumeroEnregistrement(TableEleves), 2u);
  EmpilerPositionEleves();
  AllerAEnregistrement(TableEleves, 1);
  DepilerPositionEleves();
  EXPECT_EQ(NumeroEnregistrement(TableEleves), 2u);
  DetruireTableEleves();
  DepilerPositionEleves();  // no table: nothing
  EXPECT_EQ(TableEleves, nullptr);
}

TEST_F(TablesBase, EcrireAvecUnEnsembleNEcritQueLesIdentifiantsListes) {
  TypeTableauIndices ensemble;
  InitialiserEnsemble(ensemble);
  std::vector<uint8_t> vide;
  {
    TFluxEcriture f(vide);
    EcrireTableEleves(f, &ensemble);
  }
  // An empty set means no records at all, not the absence of a filter.
  EXPECT_TRUE(vide.empty());
  AjouterElement(232, ensemble);
  AjouterElement(999, ensemble);  // unknown: not written
  std::vector<uint8_t> un;
  {
    TFluxEcriture f(un);
    EcrireTableEleves(f, &ensemble);
  }
  // Exactly one record was written, in its in-memory size, and its first four bytes are the
  // identifier.
  ASSERT_EQ(un.size(), sizeof(TypeEleve));
  uint32_t id;
  std::memcpy(&id, un.data(), 4);
  EXPECT_EQ(id, 232u);
  LibererEnsemble(ensemble);
}

TEST_F(TablesBase, CreerToutesTablesRemetLesCompteursAZero) {
  NombresEnregistrements[5] = 9;
  CreerToutesTables();
  EXPECT_EQ(DerniersIdentifiants[SlotDeSection(SectionEleves)], 0);
  EXPECT_EQ(DerniersIdentifiantsOrigine[1], 0);
  EXPECT_EQ(NombreEleves(), 0u);
  EXPECT_NE(TableAbsences, nullptr);
  EXPECT_NE(TableSequencesAbsence, nullptr);
  // The named counters are references into the array. Comparing addresses shows that each is tied
  // to its slot, which equal values, all zero here, couldn't do.
  EXPECT_EQ(&CompteurAbsences, &DerniersIdentifiants[42]);
  EXPECT_EQ(&CompteurEleves, &DerniersIdentifiants[23]);
}
