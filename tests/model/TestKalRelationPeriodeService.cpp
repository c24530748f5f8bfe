/*
 * Checks the settings a service keeps for each period, such as rounding and coefficients, and the
 * bonus or malus of a student in it. The setters act on the current service and on
 * `PeriodeCourante`, the bonus calls on the current student too, so tests position the tables
 * before calling. The last test takes a base through a full round trip: save, copy for a teacher,
 * changes in the copy, then import at school, with scripted shell callbacks standing in for the
 * dialogs.
 */
#include "EcoleServices.h"
#include "ShellScripte.h"
#include "KalAnnexes.h"
#include "KalShell.h"

#include "ParamRegistre.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReglagesPeriode : public ::testing::Test, public EcoleServices {
 protected:
  ShellScripte Shell;
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    InitialiserSelectionPeriode();
  }
  void TearDown() override {
    InitialiserSelectionPeriode();
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // Answers 99 when the period has no link to the service, a value none of the tests expects as a
  // rounding. A successful search also leaves that link current.
  static uint8_t Arrondi(uint32_t Periode, uint32_t Service) {
    return ChercherLienPeriodeService(Periode, Service) ? TableRelationsPeriodeService->Arrondi : uint8_t{99};
  }
  InteractionReponses Interaction;
};

// A group's assignments are linked to its parts: the period they lie in keeps its own setting.
TEST_F(ReglagesPeriode, UnReglageVaAuxPeriodesSansNoteDuService) {
  // Yann joins before the service is made, so the service has a part of his class on which the
  // assignment can hang.
  DansGroupe(Yann, Latin);
  uint32_t g = Service(Martin, Anglais, 0, Latin);
  Devoir(Enfants(g, 1)[0], 1, {Yann});
  PeriodeCourante = 2;
  AllerAEnregistrement(TableServices, g);
  uint8_t arrondi = 2;
  FixerArrondiService(&arrondi);
  // Period 1 holds the assignment and stays at 0; periods 2 to 9 take the 2, though only period 2
  // was current.
  for (uint32_t p = 1; p <= 9; ++p) EXPECT_EQ(Arrondi(p, g), p == 1 ? 0 : 2) << p;
  // The part reads its group's settings.
  AllerAEnregistrement(TableServices, Enfants(g, 1)[0]);
  EXPECT_EQ(TypeArrondiService(), 2);
  int16_t poids = 512;
  FixerCoefficientNoteHaute(&poids);
  EXPECT_EQ(CoefficientNoteHaute(), 512);
  // Setting the high coefficient leaves the low one at 256.
  EXPECT_EQ(CoefficientNoteBasse(), 256);
  // The 512 is read only through a period that took it: with `PeriodeCourante` at 0 the same
  // service answers 256 again.
  PeriodeCourante = 0;
  EXPECT_EQ(CoefficientNoteHaute(), 256);
}

TEST_F(ReglagesPeriode, BonusMalusDUnEleve) {
  uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, s);
  struct Cas {
    int16_t Note;
    bool Change;
    uint32_t Entrees;
  };
  // Played in order on one entry: 128 creates it, 128 again changes nothing, -256 overwrites it, 0
  // removes it, and a second 0 finds nothing to remove. The result tells whether something
  // changed.
  const Cas cas[] = {{128, true, 1}, {128, false, 1}, {-256, true, 1}, {0, true, 0}, {0, false, 0}};
  for (const Cas& c : cas) {
    EXPECT_EQ(ChangerBonusMalusEleve(c.Note, 1), c.Change) << c.Note;
    EXPECT_EQ(NombreRelationsEleveService(), c.Entrees) << c.Note;
  }
  // The 300 is stored even while the column is off; it can be read once the column is switched on
  // below.
  ChangerBonusMalusEleve(300, 1);
  EXPECT_EQ(BonusMalusEleve(1), 0);  // the column is off
  PeriodeCourante = 1;
  uint8_t oui = 1;
  FixerBonusMalusService(&oui);
  EXPECT_EQ(BonusMalusEleve(1), 300);
  EXPECT_EQ(BonusMalusEleve(0), 0);

  // From the year to trimesters: one entry becomes three.
  ChangerBonusMalusEleve(0, 1);
  // The entry of period 1 has just been removed by a 0, so this one is alone when the conversion
  // starts and the three counted afterwards all come from it.
  ChangerBonusMalusEleve(200, 6);
  ParcourirBonusMalusDeLEleve(
      [](void*) {
        uint8_t type = 1;
        return ConvertirBonusMalusEleve(&type);
      },
      nullptr);
  EXPECT_EQ(NombreRelationsEleveService(), 3u);
  for (uint32_t p = 1; p <= 3; ++p) EXPECT_EQ(BonusMalusEleve(p), 200) << p;
}

// A teacher's copy brings its settings into open periods and nothing into closed ones.
TEST_F(ReglagesPeriode, LaFusionDUneCopieRespecteLesPeriodesCloturees) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString bases = dossier.path() + QStringLiteral("/bases");
  const QString copies = dossier.path() + QStringLiteral("/copies");
  QDir().mkpath(bases);
  QDir().mkpath(copies);
  // The program folder and the settings file both lie in the temporary folder, so what the test
  // writes there goes away with `dossier`.
  FixerRepertoireProgramme(dossier.path());
  InitialiserRegistre(InitialiserVersion, dossier.path() + QStringLiteral("/reglages.ini"));

  auto rce = Zero<TypeRelationClasseEleve>();
  rce.Identifiant = 120;
  rce.Classe = ClasseA;
  rce.Eleve = Yann;
  rce.Fin = FinAppartenanceOuverte;
  Inserer(TableRelationsClasseEleve, rce);
  const uint32_t s = Service(Martin, Anglais, ClasseA, 0);
  // Record numbers may differ once a base is reloaded; the identifier is what finds the service
  // again in the copy and back at school.
  const uint32_t idService = Lire(s).Identifiant;
  AllerAEnregistrement(TablePeriodes, 7);
  // Period 7 is closed before the copy is made, while period 1 stays open: each change below is
  // made in both to compare them.
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  AllerAEnregistrement(TableEleves, Yann);
  AllerAEnregistrement(TableServices, s);
  ChangerBonusMalusEleve(100, 1);
  ChangerBonusMalusEleve(200, 7);
  AllerAEnregistrement(TableProfesseurs, 1);
  LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  FichierKAL.FixerNomFichier(QStringLiteral("Sans_Nom"));
  FichierKAL.FixerCharge(true);
  MarquerBaseModifiee();
  Shell.ChoisirFichierEnregistrement = [bases](const QString&, const QString&, QString& Chemin) {
    Chemin = bases + QStringLiteral("/Lycée.kal");
    return true;
  };
  EnregistrerBaseSous();
  ASSERT_FALSE(FichierKAL.Modifie());

  ListeRessourceCourante = 2;
  const uint32_t martin = Martin;
  Shell.ProfesseursSelectionnes = [martin] { return std::vector<uint32_t>{martin}; };
  Shell.ChoisirRepertoireCopies = [copies](QString& D) { D = copies; };
  GenererCopiesProfesseurs();
  const QStringList tut = QDir(copies).entryList({QStringLiteral("*.tut")}, QDir::Files);
  ASSERT_EQ(tut.size(), 1);
  const QString copie = copies + u'/' + tut[0];
  EnregistrerBase();  // the teacher's generation number
  ASSERT_TRUE(FermerBase());

  // The teacher changes the settings and the bonus of both periods in his copy.
  Shell.SaisirMotDePasseProfesseur = [] { return true; };
  ProfesseurCourant = Martin;
  ASSERT_TRUE(OuvrirBase(copie));
  ASSERT_EQ(ChercherParIdentifiant(TableServices, idService), StatutTrouve);
  const uint32_t sCopie = NumeroEnregistrement(TableServices);
  for (uint32_t p : {1u, 7u}) {
    ASSERT_TRUE(ChercherLienPeriodeService(p, sCopie));
    TableRelationsPeriodeService->Arrondi = 3;
    ModifierEnregistrement(TableRelationsPeriodeService);
  }
  ASSERT_EQ(NombreRelationsEleveService(), 2u);
  PremierEnregistrement(TableRelationsEleveService, 0);
  while (StatutTable > 0) {
    // Period 1 goes from 100 to 150 and period 7 from 200 to 250 in the copy. The sum is computed
    // as an int, hence the cast back.
    TableRelationsEleveService->Note = static_cast<int16_t>(TableRelationsEleveService->Note + 50);
    ModifierEnregistrement(TableRelationsEleveService);
    EnregistrementSuivant(TableRelationsEleveService, 0);
  }
  // The records were changed directly in their tables, so the base is marked as modified before it
  // is saved.
  MarquerBaseModifiee();
  EnregistrerBase();
  ASSERT_TRUE(FermerBase());

  // Back at school.
  ProfesseurCourant = 0;
  EntreeEnseignant = false;
  Shell.SaisirMotDePasseProfesseur = [] { return false; };
  ASSERT_TRUE(OuvrirBase(bases + QStringLiteral("/Lycée.kal")));
  ImporterCopieProfesseur(copie);
  EXPECT_FALSE(EchecChargement);
  ASSERT_EQ(ChercherParIdentifiant(TableServices, idService), StatutTrouve);
  const uint32_t sEcole = NumeroEnregistrement(TableServices);
  EXPECT_EQ(Arrondi(1, sEcole), 3);
  EXPECT_EQ(Arrondi(7, sEcole), 0);
  AllerAEnregistrement(TableServices, sEcole);
  uint32_t yann = 100;
  // `yann` goes in as the identifier 100 and comes back as the record number used on the next
  // line.
  EnregistrementDIdentifiant(yann, SectionEleves, ModeCopieProfesseur);
  AllerAEnregistrement(TableEleves, yann);
  PeriodeCourante = 1;
  uint8_t oui = 1;
  FixerBonusMalusService(&oui);
  // The open period takes the copy's 150; the closed one keeps the school's 200, not 250. The two
  // counts below show that existing entries were updated and none added.
  EXPECT_EQ(BonusMalusEleve(1), 150);
  EXPECT_EQ(BonusMalusEleve(7), 200);
  EXPECT_EQ(NombreRelationsEleveService(), 2u);
  EXPECT_EQ(NombreServices(), 1u);

  // The callbacks and file states outlive the test, so they are put back to neutral values, and
  // the modified flags are cleared before the base is released.
  Shell.ChoisirFichierEnregistrement = [](const QString&, const QString&, QString&) { return false; };
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>(); };
  Shell.ChoisirRepertoireCopies = [](QString&) {};
  ListeRessourceCourante = 0;
  FichierKAL.FixerModifie(false);
  FichierKAL.FixerCharge(false);
  FichierKAL.FixerNomFichier(QString());
  FichierKAL.FixerRepertoire(QString());
  FichierSauvegarde.FixerModifie(false);
  LibererBase();
  LibererRegistre();
  FixerRepertoireProgramme(QString());
}

}  // namespace
