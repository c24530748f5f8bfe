/*
 * Checks how grades, the statistics stored in their assignments and the saved bytes of the base
 * stay in step. NouveauDevoir takes a period and a mark, and that mark becomes Yann's grade; the
 * tests then add, change or delete grades and read the assignment again. Results come back through
 * the tables' current records, so an assignment has to be reloaded with AllerAEnregistrement
 * before its mean is read. The last tests write the whole base to memory, sometimes reorder its
 * records, and read it back.
 */
#include "EcoleDevoirs.h"

#include "KalRelationProfMetaMatiere.h"

#include "KalFichier.h"
#include "OctetsBase.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace {

TEST_F(Devoirs, SupprimerUneNoteRecalculeLaMoyenneSeulementSurDemande) {
  const uint32_t d = NouveauDevoir(1, 3072);
  for (bool recalculer : {false, true}) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 2048;
    TableNotesDEleve->Eleve = Maiwenn;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
    CalculerStatistiquesDevoirNumero(d);
    AllerAEnregistrement(TableDevoirs, d);
    ASSERT_EQ(TableDevoirs->Moyenne, 2560);
    ASSERT_TRUE(ChercherNoteDEleve(d, Yann));
    bool drapeau = recalculer;
    SupprimerNoteDEleve(drapeau);
    AllerAEnregistrement(TableDevoirs, d);
    // The mean of 3072 and 2048 is 2560. Deleting Yann's 3072 with the flag false leaves that
    // stored value in place; with the flag true it becomes 2048, the only mark left.
    EXPECT_EQ(TableDevoirs->Moyenne, recalculer ? 2048 : 2560);
    // Yann's grade back for the next round.
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 3072;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = d;
    ASSERT_TRUE(AjouterNoteDEleve());
    ASSERT_TRUE(ChercherNoteDEleve(d, Maiwenn));
    // This deletion leaves the stored mean out of date, which does no harm: the next round calls
    // CalculerStatistiquesDevoirNumero before it reads the mean.
    bool non = false;
    SupprimerNoteDEleve(non);
  }
}

void NoterEleve(uint32_t Devoir, uint32_t Eleve, int16_t Valeur) {
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Note = Valeur;
  TableNotesDEleve->Eleve = Eleve;
  TableNotesDEleve->Devoir = Devoir;
  // A fatal assertion in a helper returns from the helper only; the calling test is marked as
  // failed but goes on.
  ASSERT_TRUE(AjouterNoteDEleve());
}

// Leaves TableDevoirs positioned on the assignment it has dated.
void Dater(uint32_t Devoir, TypeDate Date) {
  AllerAEnregistrement(TableDevoirs, Devoir);
  TableDevoirs->Date = Date;
  ModifierEnregistrement(TableDevoirs);
}

TEST_F(Devoirs, LesNotesDeLEleveEntreDeuxDatesIncluses) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(1, 2048);
  const uint32_t d3 = NouveauDevoir(1, 1024);
  Dater(d1, 45600);
  Dater(d2, 45610);
  Dater(d3, 45620);
  AllerAEnregistrement(TableEleves, Yann);
  struct Cas {
    TypeDate Debut, Fin;
    int32_t Attendu;
  };
  // Both bounds are included: 45610..45610 finds d2, and 45601..45619 loses d1 and d3 by one day
  // each. A start of 0 lies before all the dates, so 0..45609 finds d1, whereas an end of 0 or a
  // reversed range finds nothing.
  const Cas cas[] = {{0, 0, 0}, {45600, 0, 0}, {45610, 45610, 1}, {45600, 45620, 3}, {45601, 45619, 1},
                     {45621, 46000, 0}, {45620, 45600, 0}, {0, 45609, 1}};
  for (const Cas& c : cas) {
    int32_t n = 0;
    ParcourirNotesDeLEleveEntreDates(RappelCompteur, &n, c.Debut, c.Fin);
    EXPECT_EQ(n, c.Attendu) << c.Debut << ".." << c.Fin;
  }
  // The assignments table's position is kept.
  AllerAEnregistrement(TableDevoirs, d2);
  int32_t n = 0;
  ParcourirNotesDeLEleveEntreDates(RappelCompteur, &n, 45600, 45620);
  EXPECT_EQ(NumeroEnregistrement(TableDevoirs), d2);
}

TEST_F(Devoirs, MaximumMinimumEtMedianeDuDevoir) {
  const uint32_t d = NouveauDevoir(1, 3072);
  NoterEleve(d, Maiwenn, 1024);
  NoterEleve(d, Loic, -3);  // absent: no mark
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(NoteMaximaleDevoir(), 3072);
  EXPECT_EQ(NoteMinimaleDevoir(), 1024);
  // Loic's -3 is left out. Counted as a value it would make the minimum -3 and the median 1024;
  // with the two real marks the median is halfway between 1024 and 3072.
  EXPECT_EQ(NoteMedianeDevoir(), 2048);
  // An optional assignment still gives its grades whole.
  TableDevoirs->Optionnel = 1;
  ModifierEnregistrement(TableDevoirs);
  EXPECT_EQ(NoteMinimaleDevoir(), 1024);
  bool oui = true;
  for (uint32_t e : {Yann, Maiwenn, Loic}) {
    ASSERT_TRUE(ChercherNoteDEleve(d, e));
    SupprimerNoteDEleve(oui);
  }
  AllerAEnregistrement(TableDevoirs, d);
  // With no grade left the maximum is 0 but the minimum and the median are -1, so callers can't
  // test the three for emptiness in the same way.
  EXPECT_EQ(NoteMaximaleDevoir(), 0);
  EXPECT_EQ(NoteMinimaleDevoir(), -1);
  EXPECT_EQ(NoteMedianeDevoir(), -1);
}

TEST_F(Devoirs, SupprimerLesNotesDUneClasseGardeLesAutres) {
  const uint32_t d = NouveauDevoir(1, 3072);
  NoterEleve(d, Maiwenn, 1024);
  CalculerStatistiquesDevoirNumero(d);
  AllerAEnregistrement(TableDevoirs, d);
  uint32_t classe = ClasseA;
  // The callback deletes grades while the walk over them is under way, and gets the class through
  // the untyped pointer argument.
  ParcourirNotesDuDevoir(SupprimerNoteDeLaClasse, &classe);
  // -99 is what Note answers when the student has no grade in the assignment.
  EXPECT_EQ(Note(d, Yann), -99);
  EXPECT_EQ(Note(d, Maiwenn), 1024);
  AllerAEnregistrement(TableDevoirs, d);
  EXPECT_EQ(TableDevoirs->Moyenne, 1024);  // recomputed
}

TEST_F(Devoirs, UneNoteDePeriodeClotureeResteEnPlace) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  NoterEleve(d1, Maiwenn, 1024);  // not in the class of the assignment's service
  const uint32_t d2 = NouveauDevoir(2, 2048);
  AllerAEnregistrement(TablePeriodes, 1);
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  bool recalculer = true;
  for (uint32_t d : {d1, d2}) {
    AllerAEnregistrement(TableDevoirs, d);
    ParcourirNotesDuDevoir(SupprimerNotePeriodeOuverte, &recalculer);
  }
  // Period 1 is closed, which protects Yann's grade in d1. Maiwenn's goes although it belongs to
  // the same assignment, and d2 lies in period 2, which is still open.
  EXPECT_EQ(Note(d1, Yann), 3072);
  EXPECT_EQ(Note(d1, Maiwenn), -99);
  EXPECT_EQ(Note(d2, Yann), -99);
  AllerAEnregistrement(TableDevoirs, d2);
  // Yann's was the only grade of d2, so the recomputed mean is -2, the value for an assignment
  // without marks.
  EXPECT_EQ(TableDevoirs->Moyenne, -2);
}

TEST_F(Devoirs, LEleveANoteSelonLaPeriodeChoisie) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(2, -5);
  struct Cas {
    uint8_t Mode;
    uint32_t Devoir, Eleve;
    bool Attendu;
  };
  // Mode 0 accepts either period; mode 2 accepts d2 but not d1 under the choice set below. The
  // special code -5 in d2 counts as having a grade.
  const Cas cas[] = {{0, d1, Yann, true}, {0, d2, Yann, true}, {0, d1, Maiwenn, false},
                     {2, d1, Yann, false}, {2, d2, Yann, true}, {2, d2, Maiwenn, false}};
  // These selections are globals shared with other tests. The loop uses EXPECT, not ASSERT, so a
  // failed case still reaches the lines that restore them.
  const uint8_t mode = ModeSelectionPeriode, type = TypeNotationCourant;
  const int32_t choix = PeriodeChoisieParType[1];
  TypeNotationCourant = 1;
  PeriodeChoisieParType[1] = 3;  // second trimester
  for (const Cas& c : cas) {
    ModeSelectionPeriode = c.Mode;
    AllerAEnregistrement(TableDevoirs, c.Devoir);
    AllerAEnregistrement(TableEleves, c.Eleve);
    EXPECT_EQ(EleveANoteDansDevoir(), c.Attendu) << int(c.Mode) << " " << c.Devoir << " " << c.Eleve;
  }
  ModeSelectionPeriode = mode;
  TypeNotationCourant = type;
  PeriodeChoisieParType[1] = choix;
}

TEST_F(Devoirs, UnChargementRecalculeLesStatistiquesDesNotes) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(1, 2048);
  // Grades changed behind the statistics: one to another mark, one to a special code.
  ASSERT_TRUE(ChercherNoteDEleve(d1, Yann));
  TableNotesDEleve->Note = 1024;
  ModifierEnregistrement(TableNotesDEleve);
  ASSERT_TRUE(ChercherNoteDEleve(d2, Yann));
  TableNotesDEleve->Note = -4;
  ModifierEnregistrement(TableNotesDEleve);
  AllerAEnregistrement(TableDevoirs, d1);
  ASSERT_EQ(TableDevoirs->Moyenne, 3072);
  // The rows are found again by identifier after the reload, since a row number is only a position
  // in the table.
  const uint32_t idD1 = TableDevoirs->Identifiant;
  AllerAEnregistrement(TableDevoirs, d2);
  const uint32_t idD2 = TableDevoirs->Identifiant;

  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  ecriture.Vider();
  CreerToutesTables();
  TFluxLecture lecture(octets.data(), octets.size());
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  // The header comes first: it fills the context that LireTablesBase needs.
  ASSERT_TRUE(LireEnteteBase(lecture, contexte, true, erreurs));
  ASSERT_TRUE(LireTablesBase(lecture, contexte));
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD1), StatutTrouve);
  EXPECT_EQ(TableDevoirs->Moyenne, 1024);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, idD2), StatutTrouve);
  EXPECT_FALSE(EstNote(TableDevoirs->Moyenne));
  // The comparison sums hold the one assignment left with a mark.
  uint32_t martin = 70, service = 0;
  // Turns the identifier 70 into a record number in place; TableServices->Professeur is compared
  // with that number below.
  ASSERT_TRUE(EnregistrementDIdentifiant(martin, SectionProfesseurs, ModeCopieProfesseur));
  AllerAEnregistrement(TableServices, 0);
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Professeur == martin) service = NumeroEnregistrement(TableServices);
  // The loop ran to the end of the table, and MetaMatiereDuService and NiveauDuService work on the
  // current service, so the one found has to be selected again.
  AllerAEnregistrement(TableServices, service);
  ASSERT_TRUE(ChercherRelationProfMetaMatiere(martin, MetaMatiereDuService(), NiveauDuService()));
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeCoefficients, 256u);
  EXPECT_EQ(TableRelationsProfMetaMatiere->SommeMoyennes, MultiplierValeurs(1024, 256));
}

// The whole base as a save writes it, and the base read back from such bytes.
QByteArray OctetsDesTables() {
  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  ecriture.Vider();
  return QByteArray(reinterpret_cast<const char*>(octets.data()), static_cast<qsizetype>(octets.size()));
}

::testing::AssertionResult Relire(const QByteArray& Octets) {
  CreerToutesTables();
  TFluxLecture lecture(reinterpret_cast<const uint8_t*>(Octets.constData()), static_cast<std::size_t>(Octets.size()));
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  if (!LireEnteteBase(lecture, contexte, true, erreurs) || !LireTablesBase(lecture, contexte))
    return ::testing::AssertionFailure() << "la base ne se relit pas";
  return ::testing::AssertionSuccess();
}

// Where section Section starts in a saved base, and its size.
std::pair<qsizetype, qsizetype> PlaceSection(const QByteArray& Octets, int32_t Section) {
  // The counts are read from the first of three blocks of this size at the end of the header.
  // Sections follow the header in order from number 1, so a section starts after the summed sizes
  // of those before it.
  BlocCompteurs nombres;
  std::memcpy(&nombres, Octets.constData() + TailleEnteteBase - 3 * sizeof nombres, sizeof nombres);
  qsizetype debut = TailleEnteteBase;
  for (int32_t s = 1; s < Section; ++s) debut += DescriptionSection(s).Taille(nombres[SlotDeSection(s)]);
  return {debut, DescriptionSection(Section).Taille(nombres[SlotDeSection(Section)])};
}

// The records of a section in the reverse order.
QByteArray Inverser(QByteArray Octets, int32_t Section) {
  const auto [debut, taille] = PlaceSection(Octets, Section);
  BlocCompteurs nombres;
  std::memcpy(&nombres, Octets.constData() + TailleEnteteBase - 3 * sizeof nombres, sizeof nombres);
  const int32_t n = nombres[SlotDeSection(Section)];
  const qsizetype t = n > 0 ? taille / n : 0;
  // A separate copy is the source because the loop overwrites Octets: with three records, position
  // 2 receives record 0 after position 0 has already been replaced.
  const QByteArray section = Octets.mid(debut, taille);
  for (int32_t i = 0; i < n; ++i) Octets.replace(debut + i * t, t, section.mid((n - 1 - i) * t, t));
  return Octets;
}

// A base whose students (or assignments) are stored against the order of their identifiers
// opens, and its first save writes the grades in the order of (assignment, student)
// identifiers, as the next save does and as the base saved before did.
TEST_F(Devoirs, LesNotesSEnregistrentDansLOrdreDesIdentifiantsQuelQueSoitLOrdreLu) {
  const uint32_t d1 = NouveauDevoir(1, 3072);
  const uint32_t d2 = NouveauDevoir(1, 2048);
  const uint32_t d3 = NouveauDevoir(1, 1024);
  for (uint32_t d : {d1, d2, d3}) {
    NoterEleve(d, Maiwenn, static_cast<int16_t>(1000 + d));
    NoterEleve(d, Loic, static_cast<int16_t>(2000 + d));
  }
  const QByteArray rangee = OctetsDesTables();
  const auto [debutNotes, tailleNotes] = PlaceSection(rangee, SectionNotesDEleve);
  // Three assignments with three grades each: Yann's from NouveauDevoir and the two added above.
  ASSERT_EQ(tailleNotes, 9 * qsizetype{sizeof(TypeNoteDEleve)});
  // The saved grades: assignment then student identifiers rising.
  std::vector<std::pair<uint32_t, uint32_t>> cles;
  for (qsizetype i = 0; i < 9; ++i) {
    TypeNoteDEleve n;
    std::memcpy(&n, rangee.constData() + debutNotes + i * qsizetype{sizeof n}, sizeof n);
    cles.emplace_back(n.Devoir, n.Eleve);
  }
  ASSERT_TRUE(std::is_sorted(cles.begin(), cles.end()));
  // Sorted with no equal neighbours means strictly rising keys.
  ASSERT_EQ(std::adjacent_find(cles.begin(), cles.end()), cles.end());

  const struct {
    const char* Nom;
    std::vector<int32_t> Sections;
  } cas[] = {{"élèves à l'envers", {SectionEleves}},
             {"devoirs à l'envers", {SectionDevoirs}},
             {"élèves et devoirs à l'envers", {SectionEleves, SectionDevoirs}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    QByteArray desordre = rangee;
    for (int32_t s : c.Sections) desordre = Inverser(desordre, s);
    // Reversing a section of fewer than two records would change nothing and the case would prove
    // nothing.
    ASSERT_NE(desordre, rangee);
    ASSERT_TRUE(Relire(desordre));
    const QByteArray premiere = OctetsDesTables();
    ASSERT_TRUE(Relire(premiere));
    const QByteArray seconde = OctetsDesTables();
    // Only the grades are compared with the first save, as the reversed sections themselves may be
    // written in another order. Their sizes don't change, so the offsets taken from rangee still
    // hold.
    EXPECT_OCTETS_EGAUX(premiere.mid(debutNotes, tailleNotes), rangee.mid(debutNotes, tailleNotes));
    EXPECT_OCTETS_EGAUX(premiere, seconde);
  }
}

}  // namespace
