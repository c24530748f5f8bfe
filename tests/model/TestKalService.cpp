/*
 * Exercises services, meaning a teacher teaching a subject to a class or a group, on a school base
 * the fixture rebuilds for each test. A main service is its own parent; the per-class parts of a
 * group service and its sub-services hang below it and are listed by Enfants, with 1 for parts and
 * 0 for sub-services. Model calls act on the table's current record, so the tests move
 * TableServices with AllerAEnregistrement before a call and read the result from the same table.
 * Tests hold record numbers, which differ from the stored Identifiant values.
 */
#include "EcoleServices.h"

#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationProfMetaMatiere.h"

#include <gtest/gtest.h>

namespace {

// Inheriting from EcoleServices lets the tests use its helpers and records, such as Service,
// Devoir, Martin or ClasseA, without a prefix.
class Services : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    // The model receives the address of a fixture member, so TearDown has to take it back before
    // the fixture is destroyed.
    FixerInteraction(&Interaction);
    Creer();
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
    // Two tests switch this global on and don't switch it off. Resetting it here also covers a
    // test that an ASSERT ended early.
    ModeConversion = false;
  }
  InteractionReponses Interaction;
};

uint32_t ClasseDe(uint32_t Service) { return EcoleServices::Lire(Service).Classe; }

// Asks Enfants for children having the same EstService value as the service itself: 1 gives the
// parts of a group service, 0 the parts of a group sub-service. The result is sorted, so callers
// needn't know the order of the parts, and duplicates are kept, so a class with two parts by
// mistake would fail the comparison.
std::vector<uint32_t> ClassesDesParties(uint32_t Service) {
  std::vector<uint32_t> classes;
  for (uint32_t p : EcoleServices::Enfants(Service, EcoleServices::Lire(Service).EstService)) classes.push_back(ClasseDe(p));
  std::sort(classes.begin(), classes.end());
  return classes;
}

TEST_F(Services, UnServiceDeClasseAUnLienParPeriodeEtSesStatistiques) {
  // The arguments are teacher, subject, class and group, with 0 for whichever of the last two
  // doesn't apply. The result is a record number, or 0 when the service is refused.
  uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(Lire(s).Parent, s);
  // The counter holds the last identifier given out, so it equals that of the service just
  // created.
  EXPECT_EQ(Lire(s).Identifiant, static_cast<uint32_t>(CompteurServices));
  EXPECT_EQ(NombreRelationsPeriodeService(), 9u);
  EXPECT_TRUE(ChercherRelationProfMetaMatiere(Martin, Langues, Seconde));
  // The calls below take no service argument and work on the current record, hence this move.
  AllerAEnregistrement(TableServices, s);
  EXPECT_TRUE(ChercherRelationNiveauMetaMatiereDuService());
  QString libelle;
  LibelleService(libelle);
  EXPECT_EQ(libelle, QStringLiteral("Anglais / Martin"));
  EXPECT_EQ(CouleurService(), 0x00FF00u);
  EXPECT_TRUE(EstServicePrincipal());

  // The same service twice is refused and gives its identifier back.
  const int32_t compteur = CompteurServices;
  EXPECT_EQ(Service(Martin, Anglais, ClasseA, 0), 0u);
  EXPECT_EQ(CompteurServices, compteur);
  EXPECT_EQ(NombreServices(), 1u);
}

// The classes of a group are those linked to it and those of its students, even when the
// links were dropped once the group had students.
TEST_F(Services, UnServiceDeGroupeAUnePartieParClasseDuGroupe) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  // Yann brings in ClasseA and Maiwenn ClasseB. No student of ClasseC is in the group, so this
  // link is the only source of the third part.
  LienGroupeClasse(Latin, ClasseC);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_NE(g, 0u);
  EXPECT_EQ(Lire(g).Parent, g);
  EXPECT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseA, ClasseB, ClasseC}));
  for (uint32_t p : Enfants(g, 1)) {
    // Higher identifiers show that the parts are numbered after their group service.
    EXPECT_GT(Lire(p).Identifiant, Lire(g).Identifiant);
    EXPECT_EQ(Lire(p).Groupe, Latin);
  }
  AllerAEnregistrement(TableGroupes, Latin);
  // Four is the group service plus its three parts, since the parts carry the group too.
  EXPECT_EQ(NombreServicesDuGroupe(), 4u);
  // Period links for the group service only.
  EXPECT_EQ(NombreRelationsPeriodeService(), 9u);
  // Classes of two levels: no common level.
  AllerAEnregistrement(TableServices, g);
  EXPECT_EQ(NiveauDuService(), 0u);

  // A part reaches its group service and its settings.
  uint32_t partieA = 0;
  // The part is found by its class because nothing here fixes the order of the parts.
  for (uint32_t p : Enfants(g, 1))
    if (ClasseDe(p) == ClasseA) partieA = p;
  AllerAEnregistrement(TableServices, partieA);
  EXPECT_EQ(NiveauDuService(), Seconde);
  ASSERT_TRUE(AllerServiceDuGroupe());
  EXPECT_EQ(NumeroEnregistrement(TableServices), g);
  // The link is asked for with the part but found on the group service. Parts have no period links
  // of their own, which is why the count stayed at 9 with four services.
  ASSERT_TRUE(ChercherLienPeriodeService(1, partieA));
  EXPECT_EQ(TableRelationsPeriodeService->Service, g);

  // A group sub-service gets one part per part of its group service.
  ASSERT_TRUE(AjouterSousService(g, Oral, 512, false, false));
  // A successful AjouterSousService leaves the new sub-service current, so its number must be read
  // before any other move in the table.
  uint32_t sous = NumeroEnregistrement(TableServices);
  EXPECT_EQ(Lire(sous).Classe, 0u);
  EXPECT_EQ(ClassesDesParties(sous), (std::vector<uint32_t>{ClasseA, ClasseB, ClasseC}));
  AllerAEnregistrement(TableServices, partieA);
  // The sub-service was added to the group service, yet the ClasseA part now counts one as well.
  EXPECT_EQ(NombreSousServices(), 1u);
}

// Membership is changed straight in the link table, then the two repair calls are run by hand, in
// the place of a real save and reread.
TEST_F(Services, LesPartiesSuiventLesElevesQuiEntrentEtSortentALaRelecture) {
  DansGroupe(Yann, Latin);
  // The link's record number is kept so that exactly this membership can be deleted later.
  uint32_t lienMaiwenn = DansGroupe(Maiwenn, Latin);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseA, ClasseB}));
  uint32_t partieA = Enfants(g, 1)[0];
  // There are two parts in no assumed order: if the first isn't the ClasseA one, the second is.
  if (ClasseDe(partieA) != ClasseA) partieA = Enfants(g, 1)[1];
  // One assignment with one grade, on the part whose class stays. Both must still be there after
  // the repair.
  uint32_t devoir = Devoir(partieA, 1, {Yann});

  // Maïwenn leaves, Loïc joins.
  AllerAEnregistrement(TableRelationsGroupeEleve, lienMaiwenn);
  SupprimerEnregistrement(TableRelationsGroupeEleve);
  DansGroupe(Loic, Latin);
  // Conversion mode is on for the repairs; TearDown turns it off again.
  ModeConversion = true;
  CorrigerServicesApresLecture();
  CompleterLiensPeriodesServices();
  // The ClasseB part went with Maiwenn and a ClasseC part came with Loic, while the record number
  // of the ClasseA part is unchanged.
  EXPECT_EQ(ClassesDesParties(g), (std::vector<uint32_t>{ClasseA, ClasseC}));
  // The part of a class still in the group keeps its grades.
  EXPECT_TRUE(Existe(TableServices, partieA));
  EXPECT_TRUE(Existe(TableDevoirs, devoir));
  EXPECT_EQ(NombreNotesDEleve(), 1u);
}

// Adding a sub-service to a service that already has an assignment forces a choice about where the
// assignment goes. Conserver and Autoriser are passed on as the last two arguments of
// AjouterSousService.
TEST_F(Services, UnSousServiceRecueilleLesDevoirsSeulementSiCestPermis) {
  struct Cas {
    bool Conserver, Autoriser, Reussi;
    const char* NomCible;  // the sub-service that ends with the assignment
  };
  // With both flags false the addition is refused. With Autoriser alone the assignment moves into
  // the new Oral sub-service. With both, it ends in a sub-service that bears the subject's own
  // name, Anglais, beside the new Oral one.
  const Cas cas[] = {{false, false, false, nullptr}, {false, true, true, "Oral"}, {true, true, true, "Anglais"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.NomCible == nullptr ? "refusé" : c.NomCible);
    // Each case needs a fresh base: creating the same service a second time would be refused and
    // give 0.
    Creer();
    uint32_t s = Service(Martin, Anglais, ClasseA, 0);
    uint32_t devoir = Devoir(s, 1, {Yann});
    EXPECT_EQ(AjouterSousService(s, Oral, 512, c.Conserver, c.Autoriser), c.Reussi);
    if (!c.Reussi) {
      EXPECT_EQ(NombreServices(), 1u);
      continue;
    }
    const uint32_t oral = NumeroEnregistrement(TableServices);
    EXPECT_EQ(Lire(oral).Matiere, Oral);
    EXPECT_EQ(Lire(oral).Coefficient, 512);
    // The Devoir field of the buffer serves as the search key. The first link found under it tells
    // which service now holds the assignment.
    TableRelationsDevoirService->Devoir = devoir;
    PremierEnregistrement(TableRelationsDevoirService, 1);
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    QString nom;
    NomMatiereService(nom);
    EXPECT_EQ(nom, QString::fromUtf8(c.NomCible));
    EXPECT_EQ(TableServices->Parent, s);
    AllerAEnregistrement(TableServices, s);
    // With the first argument false only the service's own assignments count, and it has none
    // left. With true, those of its sub-services are added, which finds the one that moved.
    EXPECT_EQ(NombreDevoirsDuService(false, false, nullptr), 0u);
    EXPECT_EQ(NombreDevoirsDuService(true, false, nullptr), 1u);
  }
}

// A service with grades can't just change hands, or Martin's assignments would pass to Durand. The
// service itself goes to Durand and gets two sub-services: one for Martin with the old assignment,
// and an empty one for Durand.
TEST_F(Services, ChangerDeProfesseurUnServiceNoteLeScindeEnDeuxSousServices) {
  uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  Devoir(s, 1, {Yann});
  AllerAEnregistrement(TableServices, s);
  ASSERT_TRUE(ChangerProfesseurService(Durand, true));
  EXPECT_EQ(Lire(s).Professeur, Durand);
  std::vector<uint32_t> sous = Enfants(s, 0);
  ASSERT_EQ(sous.size(), 2u);
  for (uint32_t ss : sous) {
    AllerAEnregistrement(TableServices, ss);
    // The expected count follows the teacher found in the record, so the order of the two
    // sub-services doesn't matter.
    const bool ancien = TableServices->Professeur == Martin;
    EXPECT_EQ(NombreDevoirsDuService(false, false, nullptr), ancien ? 1u : 0u);
    QString nom;
    NomMatiereService(nom);
    EXPECT_EQ(nom, QStringLiteral("Anglais"));
  }

  // Durand has his own Anglais service in the class: a duplicate change fails and is undone.
  uint32_t autre = Service(Martin, Anglais, ClasseB, 0);
  uint32_t identique = Service(Durand, Anglais, ClasseB, 0);
  ASSERT_NE(identique, 0u);
  const uint32_t nombre = NombreServices();
  AllerAEnregistrement(TableServices, autre);
  EXPECT_FALSE(ChangerProfesseurService(Durand, true));
  // Both the teacher and the number of services are checked, to catch a change that was only half
  // undone.
  EXPECT_EQ(Lire(autre).Professeur, Martin);
  EXPECT_EQ(NombreServices(), nombre);
  AllerAEnregistrement(TableServices, autre);
  // With false as second argument the same change is accepted, even though Durand's twin service
  // is there.
  EXPECT_TRUE(ChangerProfesseurService(Durand, false));
}

TEST_F(Services, SupprimerUnServiceDeGroupeEmporteToutCeQuiEnDepend) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  const std::vector<uint32_t> parties = Enfants(g, 1);
  ASSERT_EQ(parties.size(), 2u);
  // One assignment is shared: it is created on the first part and then linked to the second, with
  // a grade for a student of each class. The deletion has to remove both links, both grades and
  // the assignment.
  uint32_t devoir = Devoir(parties[0], 1, {Yann, Maiwenn});
  Lier(devoir, parties[1], 1);
  auto app = Zero<TypeAppreciation>();
  app.Identifiant = 500;
  app.Eleve = Yann;
  // The appreciation hangs on the group service, not on a part, so it is reached by a different
  // path from the grades.
  app.Service = g;
  app.Periode = 1;
  Inserer(TableAppreciations, app);
  // The starting count is checked so that the zero expected at the end proves a removal.
  ASSERT_EQ(NombreRelationsProfMetaMatiere(), 1u);

  AllerAEnregistrement(TableServices, g);
  // Only the group service is current and deleted; its parts and the records tied to them must
  // follow from this one call.
  SupprimerService();
  EXPECT_EQ(NombreServices(), 0u);
  EXPECT_EQ(NombreRelationsPeriodeService(), 0u);
  EXPECT_EQ(NombreDevoirs(), 0u);
  EXPECT_EQ(NombreRelationsDevoirService(), 0u);
  EXPECT_EQ(NombreNotesDEleve(), 0u);
  EXPECT_EQ(NombreAppreciations(), 0u);
  EXPECT_EQ(NombreRelationsProfMetaMatiere(), 0u);
  EXPECT_EQ(NombreRelationsNiveauMetaMatiere(), 0u);
}

// Runs SupprimerSelectionServices on several selections and checks the one message shown, its
// kind, the result and what is left in the selection. The rows share a base and run in order: the
// fourth deletes sousVide, which the fifth then names again.
TEST_F(Services, SupprimerUneSelectionExpliqueCeQuiResteEtDemandeConfirmation) {
  DansGroupe(Yann, Latin);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  // Yann is the only student of the group, so there is a single part.
  uint32_t partie = Enfants(g, 1)[0];
  uint32_t note = Service(Martin, Anglais, ClasseB, 0);
  // The assignment is what makes this service impossible to delete.
  Devoir(note, 1, {Maiwenn});
  uint32_t vide = Service(Martin, Anglais, ClasseC, 0);
  ASSERT_TRUE(AjouterSousService(vide, Oral, 256, false, false));
  uint32_t sousVide = NumeroEnregistrement(TableServices);

  struct Cas {
    uint32_t Professeur;
    std::vector<uint32_t> Selection;
    int32_t Reponse;
    const char* Message;
    uint8_t Genre;
    bool Resultat;
    // Record numbers still selected after the call; those that were deleted have been taken out.
    std::vector<uint32_t> Reste;
  };
  const std::string continuer = "\r\nVoulez-vous continuer ?";
  // In the third row note is blocked but sousVide is not, so a confirmation is asked, and mrCancel
  // leaves both selected. In the fourth, Martin may delete sub-services only: mrYes removes
  // sousVide and leaves vide, so the result is true with a selection of one.
  const Cas cas[] = {
      {0, {partie}, mrOk, "Voulez-vous supprimer la sélection ?", GenreAlerte, false, {partie}},
      {0, {note}, mrOk, "Seuls les services sans devoir peuvent être supprimés !", GenreAlerte, false, {note}},
      {0, {note, sousVide}, mrCancel, "Seuls les services sans devoir peuvent être supprimés !\r\nVoulez-vous continuer ?",
       GenreConfirmation, false, {note, sousVide}},
      {Martin, {vide, sousVide}, mrYes, "Seuls les sous-services peuvent être supprimés !\r\nVoulez-vous continuer ?",
       GenreConfirmation, true, {vide}},
      {Durand, {sousVide}, mrOk, "Seuls les sous-services du professeur 'Durand' peuvent être supprimés !", GenreAlerte,
       false, {sousVide}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Message);
    // Zero runs the row as the school, a teacher's number as that teacher's copy, where other
    // rules apply. The last row leaves Durand set, so the deletion after the loop also happens in
    // a copy.
    ProfesseurCourant = c.Professeur;
    // Messages pile up from one call to the next, so they are cleared to let each row expect
    // exactly one.
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    Interaction.Reponses = {c.Reponse};
    TypeTableauIndices selection;
    for (uint32_t s : c.Selection) AjouterElement(s, selection);
    EXPECT_EQ(SupprimerSelectionServices(selection), c.Resultat);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QString::fromUtf8(c.Message));
    EXPECT_EQ(Interaction.Genres[0], c.Genre);
    // Only the first Nombre elements belong to the selection; the storage behind them may be
    // longer.
    std::vector<uint32_t> reste(selection.Elements.begin(), selection.Elements.begin() + selection.Nombre);
    EXPECT_EQ(reste, c.Reste);
  }
  // The teacher's deleted sub-service stays, marked, for the merge; lookups no longer see it.
  ASSERT_TRUE(Existe(TableServices, sousVide));
  EXPECT_EQ(TableServices->Supprime, 1);
  AllerAEnregistrement(TableServices, vide);
  EXPECT_EQ(NombreSousServices(), 0u);
  // Deleting the same sub-service again in the copy: the second mark is refused by the unique
  // index, so the record goes instead of staying live.
  ASSERT_TRUE(AjouterSousService(vide, Oral, 256, false, false));
  uint32_t encore = NumeroEnregistrement(TableServices);
  SupprimerService();
  EXPECT_FALSE(Existe(TableServices, encore));
}

// Saves a base with a group service, a group sub-service and a part attached to another service,
// then rereads it and checks that parents, parts and attachments still point to the right records.
TEST_F(Services, UneBaseEnregistreeEtRelueGardeSesServices) {
  DansGroupe(Yann, Latin);
  DansGroupe(Maiwenn, Latin);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  ASSERT_TRUE(AjouterSousService(g, Oral, 512, false, false));
  uint32_t c = Service(Durand, Anglais, ClasseC, 0);
  const uint32_t cible = Service(Martin, Anglais, ClasseA, 0);
  AllerAEnregistrement(TableServices, Enfants(g, 1)[0]);
  // Attaches the current record, one part of the group service, to the ClasseA service.
  ASSERT_TRUE(RattacherService(cible));
  (void)c;
  const uint32_t services = NombreServices(), liens = NombreRelationsPeriodeService();

  std::vector<uint8_t> octets;
  TFluxEcriture ecriture(octets);
  EcrireTablesBase(ecriture);
  // The writer is still alive, so what it holds back has to be pushed into the byte vector before
  // the reader takes its address and size.
  ecriture.Vider();
  // The tables are emptied, so what is counted later can come only from the bytes.
  CreerToutesTables();
  TFluxLecture lecture(octets.data(), octets.size());
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  // The header comes first in the stream and is read with the context that the table reader uses
  // next.
  ASSERT_TRUE(LireEnteteBase(lecture, contexte, true, erreurs));
  ModeConversion = true;  // the repairs find nothing to do on a sound base
  contexte.Conversion = ModeConversion;
  ASSERT_TRUE(LireTablesBase(lecture, contexte));
  ApresLectureBase(contexte);
  EXPECT_EQ(NombreServices(), services);
  EXPECT_EQ(NombreRelationsPeriodeService(), liens);

  ASSERT_EQ(ChercherParIdentifiant(TableServices, Lire(g).Identifiant), StatutTrouve);
  uint32_t groupe = 0;
  PremierEnregistrement(TableServices, 0);
  // The group service is searched for by content, since its record number may have changed. Having
  // no class isn't enough, because the group sub-service has none either; EstService equal to 1
  // tells them apart.
  while (StatutTable > 0) {
    if (TableServices->Classe == 0 && TableServices->Groupe != 0 && TableServices->EstService == 1)
      groupe = NumeroEnregistrement(TableServices);
    EnregistrementSuivant(TableServices, 0);
  }
  ASSERT_NE(groupe, 0u);
  EXPECT_EQ(Lire(groupe).Parent, groupe);
  AllerAEnregistrement(TableServices, groupe);
  EXPECT_EQ(NombrePartiesRattachees(), 1u);
  // One attached part is enough for the group service to stop counting as a main one.
  EXPECT_FALSE(EstServicePrincipal());
  EXPECT_EQ(ClassesDesParties(groupe).size(), 2u);
  ASSERT_EQ(Enfants(groupe, 0).size(), 1u);
  EXPECT_EQ(ClassesDesParties(Enfants(groupe, 0)[0]).size(), 2u);
}

}  // namespace

// The report-card layout of a service: only its fields are written, and only when they change.
// The base is left to the layout action to mark, once.
TEST_F(Services, LaMiseEnPageDUnServiceNEcritQueSesChampsEtQuandIlsChangent) {
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  ASSERT_NE(s, 0u);
  // Being static, the counter can be used by a lambda that captures nothing. A static is
  // initialised only once, so it is set to zero separately.
  static int marques;
  marques = 0;
  FixerMarquageBase([] { ++marques; });
  // The expected record is the service as it was, with only the three layout fields changed.
  // Comparing all the bytes then catches a write to any other field.
  TypeService attendu = Lire(s);
  EXPECT_TRUE(ChangerMiseEnPageService(s, [](MiseEnPageService& m) {
    m.Ordre = 4;
    m.SousOrdre = 2;
    m.AfficherMoyenneDiscipline = 1;
  }));
  attendu.Ordre = 4;
  attendu.SousOrdre = 2;
  attendu.AfficherMoyenneDiscipline = 1;
  const TypeService ecrit = Lire(s);
  EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof attendu), 0);
  const uint64_t version = VersionTable(TableServices);
  // Ordre is already 4: the call still succeeds, but the table version doesn't move because
  // nothing is written.
  EXPECT_TRUE(ChangerMiseEnPageService(s, [](MiseEnPageService& m) { m.Ordre = 4; }));
  EXPECT_EQ(VersionTable(TableServices), version) << "the same layout is not written again";
  // With one service this asks for record 11, which doesn't exist, so the result is false and
  // nothing is written.
  EXPECT_FALSE(ChangerMiseEnPageService(NombreServices() + 10, [](MiseEnPageService& m) { m.Ordre = 1; }));
  EXPECT_EQ(VersionTable(TableServices), version);
  EXPECT_EQ(marques, 0);
  FixerMarquageBase(nullptr);
}
