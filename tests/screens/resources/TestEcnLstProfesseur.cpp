/*
 * Checks the teacher list on freshly built tables: the order in which selections are remembered,
 * sorting and search, duplicate refusal, deletion, title assignment and entry through the creation
 * row. A fixture rebuilds the tables, the list form and the shared globals around each test, and
 * replaces the user dialogs with scripted answers whose messages are recorded. Tests add records,
 * refresh the list, set a selection by record number, then call the list's functions and read back
 * the table, the shared selection descriptor and the messages. Reading a teacher moves the shared
 * TableProfesseurs buffer, so the position has to be set before each read. Where an entry field or
 * dialog blocks the caller, a timer plays the user.
 */
#include "EcnLstProfesseur.h"

#include "ClavierAzerty.h"
#include "ShellScripte.h"
#include "EcnMenus.h"
#include "EcnAffPeriode.h"
#include "EcnDonnees.h"
#include "EcnMenus.h"

#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "InteractionScriptee.h"
#include "KalCivilite.h"
#include "KalFichier.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"

#include "EcnLstSelection.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "EcnVide.h"
#include "Saisies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Counts calls to the marking callback installed by SetUp, which resets it to zero. Tests compare
// values before and after an action.
int Marquages = 0;

// Copies just the first Nombre entries, since the array behind Elements may hold more than the
// part in use.
std::vector<uint32_t> Elements(const TypeTableauIndices& e) {
  return std::vector<uint32_t>(e.Elements.begin(), e.Elements.begin() + e.Nombre);
}

// Builds a set through AjouterElement rather than filling the array directly, so the count and the
// contents stay in step.
TypeTableauIndices Ensemble(std::initializer_list<uint32_t> v) {
  TypeTableauIndices e;
  for (uint32_t x : v) AjouterElement(x, e);
  return e;
}

// Each case replays successive selections into one order. With A, AB, ABC then BC the expected
// result is {0, B, C}: A leaves a zero and B and C keep their places. After ABC, AC, ABC the
// result is {A, 0, C, B}, so B returns at the end and not in its old place. A selection cut down
// to one record leaves that record alone, without a zero before it.
TEST(OrdreSelectionProfesseurs, SuitLOrdreDesChoixEtGardeLesPlaces) {
  constexpr uint32_t A = 11, B = 12, C = 13;
  struct Cas {
    const char* Nom;
    std::vector<std::vector<uint32_t>> Selections;
    std::vector<uint32_t> Attendu;
  } cas[] = {
      {"A, AB, ABC, BC", {{A}, {A, B}, {A, B, C}, {B, C}}, {0, B, C}},
      {"AB puis B seul", {{A, B}, {B}}, {B}},
      {"un ajout et un retrait dans le même passage", {{A, B}, {A, C}}, {A, B, C}},
      {"une place libérée ne resert pas", {{A, B, C}, {A, C}, {A, B, C}}, {A, 0, C, B}},
      {"plus rien", {{A, B}, {}}, {}},
      {"les nouveaux en ordre d'enregistrement", {{C}, {A, B, C}}, {C, A, B}},
  };
  for (const Cas& c : cas) {
    // The order lives across the whole sequence of one case, while the set e is rebuilt for each
    // step; the result therefore depends on the history and not just on the last selection.
    TypeTableauIndices ordre;
    for (const std::vector<uint32_t>& s : c.Selections) {
      TypeTableauIndices e;
      for (uint32_t x : s) AjouterElement(x, e);
      ActualiserOrdreSelection(ordre, e);
    }
    EXPECT_EQ(Elements(ordre), c.Attendu) << c.Nom;
  }
}

class ListeProfesseurs : public ::testing::Test {
 protected:
  // The list shown in Hote, as the current resource list.
  static void Ouvrir(TVekPanel& Hote) {
    Hote.resize(800, 500);
    Hote.show();
    // The current resource list is set before activation, and the refresh comes last so that the
    // rows reflect records added before Ouvrir.
    ListeRessourceCourante = 2;
    ActiverListeProfesseurs(&Hote, 0);
    RafraichirListeProfesseurs();
  }
  InteractionScriptee Interaction;
  // The teacher list as the model asks for it.
  ShellScripte Shell{&InterfaceShellFenetres()};

  // Also called by hand in the deletion test, so it must reset everything a previous pass on the
  // same fixture object could have left, recorded messages included. The tables and default data
  // come before the form that shows them.
  void SetUp() override {
    ProfesseurCourant = 0;
    ModeCopieProfesseur = false;
    CreerToutesTables();
    AjouterDonneesParDefaut();
    Interaction.Messages.clear();
    Interaction.Genres.clear();
    FixerInteraction(&Interaction);
    Marquages = 0;
    FixerMarquageBase([] { ++Marquages; });
    FicheListeProfesseurs = new TFicheListeProfesseurs;
    InstallerListeProfesseurs();
    // The descriptor for list 2 is pointed at the list of the form just installed; tests read the
    // current selection through this same descriptor.
    DescripteursListesRessources[2].Liste = ZoneListeRessource(2)->Liste();
    OngletCourant = OngletRessources;
    ListeRessourceCourante = 0;
  }
  // Undoes the globals set by SetUp. The descriptor is reset so that no later test finds the
  // pointer to this form's list, and the interaction is unhooked because Interaction is a member
  // that dies with the fixture.
  void TearDown() override {
    delete FicheListeProfesseurs;
    FicheListeProfesseurs = nullptr;
    DescripteursListesRessources[2] = DescripteurListeRessource{};
    OngletCourant = 0;
    ViderEnsemble(OrdreSelectionProfesseurs);
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    LibererFichesDifferees();
  }

  // Adds a teacher and returns its record number, the key used by selections. Extrait set to 0
  // keeps the teacher out of the rows.
  static uint32_t Professeur(const char* Nom, const char* Prenom, uint8_t Extrait = 1) {
    // The table buffer is shared, so it is emptied first; otherwise fields of the last record read
    // would pass into the new one.
    ViderProfesseur(*TableProfesseurs);
    TableProfesseurs->Nom = Nom;
    TableProfesseurs->Prenom = Prenom;
    TableProfesseurs->Extrait = Extrait;
    EXPECT_TRUE(AjouterProfesseur()) << Nom;
    return NumeroEnregistrement(TableProfesseurs);
  }

  // Gives the teacher a service, which makes him count as used when deletion is asked for.
  static void ServiceDe(uint32_t Professeur) {
    TypeService s;
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    // The identifier is taken from the count before the insertion, so successive services get
    // different ones: 500 with an empty table, then 501.
    s.Identifiant = 500 + NombreServices();
    s.EstService = 1;
    s.Professeur = Professeur;
    std::memcpy(static_cast<void*>(TableServices), &s, sizeof s);
    AjouterEnregistrement(TableServices);
    ASSERT_EQ(StatutTable, StatutTrouve);
  }

  static TVekSortedStringList* Liste() { return FicheListeProfesseurs->ListeProfesseurs; }
  // Row count without the fixed rows, whose number changes with editing rights, so the result is
  // the number of teachers shown.
  static int32_t Lignes() { return Liste()->Liste()->RowCount() - Liste()->Liste()->FixedRows(); }
  // Moves the table to record n as a side effect; anything read from TableProfesseurs afterwards
  // concerns that teacher.
  static QString NomDe(uint32_t n) {
    AllerAEnregistrement(TableProfesseurs, n);
    return TableProfesseurs->Nom.EnQString() + u' ' + TableProfesseurs->Prenom.EnQString();
  }
};

TEST_F(ListeProfesseurs, LesLignesSontLesProfesseursExtraitsParNom) {
  const uint32_t martin = Professeur("MARTIN", "Paul");
  const uint32_t durand = Professeur("DURAND", "Anne");
  Professeur("ABEL", "Luc", 0);
  RafraichirListeProfesseurs();
  EXPECT_EQ(Lignes(), 2);
  // Rows count from 1 and follow the name, not the order of creation: DURAND was added second but
  // stands on row 1. ABEL has Extrait 0 and gets no row.
  for (auto [ligne, numero] : {std::pair<uint32_t, uint32_t>{1, durand}, {2, martin}}) {
    AllerProfesseur(1, ligne);
    EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), numero) << ligne;
  }
  // Two extracted teachers out of the three added. This total leaves out the reserved record that
  // NombreProfesseurs counts.
  EXPECT_EQ(FicheListeProfesseurs->LabelProfesseurs->text(), "Professeurs : 2 / 3");
  ASSERT_TRUE(ChercherProfesseurParNom("MA"));
  EXPECT_EQ(NumeroEnregistrement(TableProfesseurs), martin);
  EXPECT_FALSE(ChercherProfesseurParNom(""));
}

TEST_F(ListeProfesseurs, LaSelectionSeGardeParNumeroDEnregistrement) {
  const uint32_t martin = Professeur("MARTIN", "Paul");
  Professeur("DURAND", "Anne");
  const uint32_t bernard = Professeur("BERNARD", "Lea");
  RafraichirListeProfesseurs();
  // Rows run BERNARD, DURAND, MARTIN while the records were created MARTIN, DURAND, BERNARD. The
  // saved set must come back in record order, whatever the rows' order.
  RestaurerSelectionProfesseurs(Ensemble({martin, bernard}));
  TypeTableauIndices s;
  SauverSelectionProfesseurs(s);
  EXPECT_EQ(Elements(s), (std::vector<uint32_t>{martin, bernard}));
  ChoisirProfesseursSelectionnes();
  EXPECT_EQ(Elements(DescripteursListesRessources[2].Selection), (std::vector<uint32_t>{martin, bernard}));
  EXPECT_EQ(FicheListeProfesseurs->TitreSelectionListeProfesseurs->Caption(), "2");
  // The creation row copies the last selected teacher in row order.
  EXPECT_EQ(ProfesseurCreation.Nom.EnQString(), "MARTIN");
  EXPECT_EQ(ProfesseursSelectionnes(), (std::vector<uint32_t>{martin, bernard}));
}

// A duplicate is the same name together with the same first name. The first argument tells an
// existing record (false) from the creation row (true), and the refusal must hold on both paths.
TEST_F(ListeProfesseurs, UnDoublonEstRefuseAvecSonTexte) {
  Professeur("MARTIN", "Paul");
  const uint32_t autre = Professeur("MARTIN", "Anne");  // the same name with another first name
  const int32_t compteur = CompteurProfesseurs;

  AllerAEnregistrement(TableProfesseurs, autre);
  // ProfesseurCreation is loaded with the record being edited; after a refusal it must hold the
  // old value again, as must the table.
  ProfesseurCreation = *TableProfesseurs;
  EXPECT_FALSE(EnregistrerPrenomProfesseur(false, "Paul"));
  EXPECT_EQ(NomDe(autre), "MARTIN Anne");
  EXPECT_EQ(ProfesseurCreation.Prenom.EnQString(), "Anne");

  ViderProfesseur(ProfesseurCreation);
  // The name alone is accepted even though two MARTIN exist; the conflict appears when the first
  // name completes the pair.
  EXPECT_TRUE(EnregistrerNomProfesseur(true, "MARTIN"));
  EXPECT_FALSE(EnregistrerPrenomProfesseur(true, "Paul"));
  // A refused creation uses up no identifier and adds no record: the count of 3 is the two
  // teachers plus the reserved record.
  EXPECT_EQ(CompteurProfesseurs, compteur);
  EXPECT_EQ(NombreProfesseurs(), 3u);

  const uint32_t durand = Professeur("DURAND", "Paul");
  AllerAEnregistrement(TableProfesseurs, durand);
  ProfesseurCreation = *TableProfesseurs;
  // Changing DURAND Paul to MARTIN would create a second MARTIN Paul, so here the name is refused,
  // with the text for names, which ends the list of three messages.
  EXPECT_FALSE(EnregistrerNomProfesseur(false, "MARTIN"));
  EXPECT_EQ(NomDe(durand), "DURAND Paul");
  EXPECT_EQ(ProfesseurCreation.Nom.EnQString(), "DURAND");

  EXPECT_EQ(Interaction.Messages, (std::vector<QString>{QString::fromUtf8("Ce professeur est déjà dans la liste !"),
                                                        QString::fromUtf8("Ce professeur est déjà dans la liste !"),
                                                        QString::fromUtf8("Ce nom est déjà dans la liste !")}));
}

TEST_F(ListeProfesseurs, UnNouveauProfesseurGardeLesChampsDuCourantSaufIdentiteEtMotDePasse) {
  const uint32_t modele = Professeur("MARTIN", "Paul");
  AllerAEnregistrement(TableProfesseurs, modele);
  TableProfesseurs->Civilite = 3;
  TableProfesseurs->Generation = 4;
  // Alters one byte of the stored password so that it differs from the one the record was created
  // with; copying it to the new teacher would then make the final password check fail.
  TableProfesseurs->MotDePasse[0] ^= 0x55;
  ModifierEnregistrement(TableProfesseurs);
  RafraichirListeProfesseurs();
  RestaurerSelectionProfesseurs(Ensemble({modele}));
  // Choosing the selected teacher loads the creation row from him, which is how his title reaches
  // the new record.
  ChoisirProfesseursSelectionnes();
  const int marquages = Marquages;
  ASSERT_TRUE(EnregistrerNomProfesseur(true, "NOUVEAU"));
  ASSERT_TRUE(EnregistrerPrenomProfesseur(true, "Jean"));
  EXPECT_GT(Marquages, marquages);
  // Copied at once, while the table buffer still stands on the teacher just added.
  const TypeProfesseur p = *TableProfesseurs;
  EXPECT_EQ(p.Nom.EnQString(), "NOUVEAU");
  EXPECT_EQ(p.Prenom.EnQString(), "Jean");
  EXPECT_EQ(p.Civilite, 3u);
  EXPECT_EQ(p.Identifiant, static_cast<uint32_t>(CompteurProfesseurs));
  EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, p.MotDePasse));
}

// Used teachers are never deleted. If the selection holds nothing else, a plain message is shown;
// if it is mixed, the user is asked about the rest; if all are free, the user is asked about the
// whole selection. Restants adds the reserved record, so two used and one free with a yes leaves 2
// + 1 = 3.
TEST_F(ListeProfesseurs, LaSuppressionRefuseLesProfesseursUtilises) {
  struct Cas {
    const char* Nom;
    int Utilises;
    int Libres;
    int32_t Reponse;
    QString Message;
    std::size_t Restants;  // teachers left, reserved record included
  } cas[] = {
      {"un utilisé", 1, 0, mrOk, QString::fromUtf8("Ce professeur étant utilisé, il ne peut être supprimé !"), 2},
      {"deux utilisés", 2, 0, mrOk, QString::fromUtf8("Ces professeurs étant utilisés, ils ne peuvent être supprimés !"), 3},
      {"un utilisé, un libre", 1, 1, mrYes,
       QString::fromUtf8("1 professeur utilisé ne sera pas supprimé.\r\nVoulez-vous supprimer le reste de la sélection ?"), 2},
      {"deux utilisés, un libre", 2, 1, mrYes,
       QString::fromUtf8("2 professeurs utilisés ne seront pas supprimés.\r\nVoulez-vous supprimer le reste de la sélection ?"), 3},
      {"libres, annulé", 0, 2, mrCancel, QString::fromUtf8("Voulez-vous supprimer la sélection ?"), 3},
      {"libres", 0, 2, mrYes, QString::fromUtf8("Voulez-vous supprimer la sélection ?"), 1},
  };
  for (const Cas& c : cas) {
    // Each case needs fresh tables. The pair runs in this order because the framework has already
    // called SetUp once and will call TearDown once more at the end.
    TearDown();
    SetUp();
    TypeTableauIndices selection, utilises;
    for (int i = 0; i < c.Utilises; ++i) {
      const uint32_t n = Professeur(QStringLiteral("UTILISE%1").arg(i).toLatin1().constData(), "A");
      ServiceDe(n);
      AjouterElement(n, selection);
      AjouterElement(n, utilises);
    }
    for (int i = 0; i < c.Libres; ++i)
      AjouterElement(Professeur(QStringLiteral("LIBRE%1").arg(i).toLatin1().constData(), "B"), selection);
    RafraichirListeProfesseurs();
    RestaurerSelectionProfesseurs(selection);
    // The scripted answer must be in place before the call, which asks its question and acts on
    // the reply before returning.
    Interaction.Reponses = {c.Reponse};
    SupprimerProfesseursSelectionnes();
    ASSERT_EQ(Interaction.Messages.size(), 1u) << c.Nom << ' ' << Interaction.Messages.back().toStdString();
    EXPECT_EQ(Interaction.Messages[0], c.Message) << c.Nom;
    EXPECT_EQ(NombreProfesseurs(), c.Restants) << c.Nom;
    if (c.Reponse == mrYes) {
      // After a confirmed deletion the teachers that could not be removed stay selected; when all
      // were free the selection ends up empty.
      EXPECT_EQ(Elements(DescripteursListesRessources[2].Selection), Elements(utilises)) << c.Nom;
    }
  }
}

TEST_F(ListeProfesseurs, LaCiviliteChoisieVaATousLesSelectionnes) {
  const uint32_t a = Professeur("MARTIN", "Paul");
  const uint32_t b = Professeur("DURAND", "Anne");
  const uint32_t c = Professeur("BERNARD", "Lea");
  RafraichirListeProfesseurs();
  RestaurerSelectionProfesseurs(Ensemble({a, b}));
  ChoisirProfesseursSelectionnes();

  const TChoixCivilite parDefaut = ChoisirCiviliteProfesseurs;
  // The pick list is a plain function: what it is shown and answers lives here.
  static QString titre, fermer;
  // Static variables can be used by the lambda without being captured, which lets it stand in for
  // a plain function.
  static QStringList lignes;
  static int32_t choix;
  static bool valide;
  choix = 0;
  valide = false;
  ChoisirCiviliteProfesseurs = [](QWidget*, const QString& T, const QString& F, const QStringList& L, int32_t& Ligne) {
    titre = T;
    fermer = F;
    lignes = L;
    Ligne = choix;
    return valide;
  };
  // With the choice not validated the call returns false, yet the list has been shown, so its
  // title, button text and rows can be checked.
  EXPECT_FALSE(AffecterCiviliteProfesseurs(nullptr));
  EXPECT_EQ(titre, QString::fromUtf8("Civilités"));
  EXPECT_EQ(fermer, "Fermer");
  ASSERT_EQ(lignes.size(), static_cast<qsizetype>(NombreCivilites()));
  EXPECT_EQ(lignes[0], "Aucune");

  valide = true;
  // Ligne counts from 1, so choice 3 is the entry lignes[2] and position 3 in the titles table.
  choix = 3;
  EXPECT_TRUE(AffecterCiviliteProfesseurs(nullptr));
  AllerAPosition(TableCivilites, 1, 3);
  const uint32_t civilite = NumeroEnregistrement(TableCivilites);
  const QString libelle = TableCivilites->Libelle.EnQString();
  EXPECT_EQ(lignes[2], libelle);
  // What is stored is the record number of the title, not the row chosen. The third teacher was
  // not selected and keeps 0.
  for (auto [n, attendue] : {std::pair<uint32_t, uint32_t>{a, civilite}, {b, civilite}, {c, 0}}) {
    AllerAEnregistrement(TableProfesseurs, n);
    EXPECT_EQ(TableProfesseurs->Civilite, attendue) << n;
  }
  AllerAEnregistrement(TableProfesseurs, a);
  EXPECT_EQ(TexteProfCiv(), libelle);

  // Validated with no row: nothing changes, but the cell counts as done.
  choix = 0;
  EXPECT_TRUE(AffecterCiviliteProfesseurs(nullptr));
  AllerAEnregistrement(TableProfesseurs, b);
  EXPECT_EQ(TableProfesseurs->Civilite, civilite);
  // The pick function is global and would otherwise stay replaced for the tests that follow.
  ChoisirCiviliteProfesseurs = parDefaut;
}

// Until the shared pick list is there, the label-list dialog stands for it.
TEST_F(ListeProfesseurs, LeChoixDeCiviliteParLaListeDeLibelles) {
  const uint32_t a = Professeur("MARTIN", "Paul");
  RafraichirListeProfesseurs();
  RestaurerSelectionProfesseurs(Ensemble({a}));
  ChoisirProfesseursSelectionnes();
  QString titre, fermer;
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  // AffecterCiviliteProfesseurs does not return until the dialog closes, so the answer comes from
  // a timer running meanwhile. Ticks that find no visible dialog do nothing; the first that finds
  // one stops the timer, so the dialog is answered once.
  QObject::connect(minuterie, &QTimer::timeout, [&, minuterie] {
    if (FicheListeSelection == nullptr || !FicheListeSelection->isVisible()) return;
    minuterie->stop();
    minuterie->deleteLater();
    titre = FicheListeSelection->windowTitle();
    fermer = FicheListeSelection->BtnAnnuler->text();
    FicheListeSelection->ListeSelection->SelectionnerLigne(2);
    // The row is set by code, so the selection change is notified explicitly before the validate
    // button is clicked.
    FicheListeSelection->ListeSelection->Liste()->NotifierSelection();
    FicheListeSelection->BtnValider->click();
  });
  minuterie->start();
  EXPECT_TRUE(AffecterCiviliteProfesseurs(nullptr));
  EXPECT_EQ(titre, QString::fromUtf8("Civilités"));
  EXPECT_EQ(fermer, "Fermer");
  AllerAPosition(TableCivilites, 1, 2);
  const uint32_t civilite = NumeroEnregistrement(TableCivilites);
  AllerAEnregistrement(TableProfesseurs, a);
  EXPECT_EQ(TableProfesseurs->Civilite, civilite);
}

// Docked with the flag, the list carries the shared period selector (restricted in area 5);
// the menu's "Tout sélectionner" and the views' resize reach this list.
TEST_F(ListeProfesseurs, SelecteurDePeriodeCommandesDuMenuEtRetaillage) {
  InstallerSelecteurPeriode();
  Professeur("MARTIN", "Paul");
  Professeur("DURAND", "Anne");
  TVekPanel hote;
  OngletCourant = OngletBulletins;
  ListeRessourceCourante = 2;
  ActiverListeProfesseurs(&hote, 1);
  ASSERT_TRUE(SelecteurPeriodeAffiche);
  ASSERT_NE(FicheAffichagePeriode, nullptr);
  // The period panel is shared between screens, so its parent shows whether this list is the one
  // now holding it.
  EXPECT_EQ(FicheAffichagePeriode->PanelPeriode->parentWidget(), FicheListeProfesseurs->PanelPeriode);
  EXPECT_TRUE(FicheAffichagePeriode->Restreinte());

  RafraichirListeProfesseurs();
  ASSERT_EQ(Lignes(), 2);
  // CommandeListe returns a callable, run here on the spot; the deletion command further down is
  // just checked for existence.
  ZoneListeRessource(2)->CommandeListe("CmdToutSelectionner")();
  EXPECT_EQ(Liste()->NombreLignesSelectionnees(), 2u);
  EXPECT_EQ(DescripteursListesRessources[2].Selection.Nombre, 2u);
  EXPECT_TRUE(ZoneListeRessource(2)->CommandeListe("CmdSupprimerSelection"));

  ASSERT_TRUE(ZoneListeRessource(2));
  LargeurClient = 1000;
  HauteurUtile = 600;
  LargeurZoneDroite = 400;
  ZoneListeRessource(2)->Retailler();
  // With a client width of 1000, the title starts at 5 and is 990 wide, which leaves 5 on the
  // right as well.
  EXPECT_EQ(FicheListeProfesseurs->PanelTitreProfesseurs->geometry(), QRect(5, 5, 990, 20));

  DesactiverListeProfesseurs();
  EXPECT_FALSE(SelecteurPeriodeAffiche);
  ListeRessourceCourante = 0;
}

// Editing needs both the resources area and a current teacher of 0 or 1. When allowed, the
// creation row adds a second fixed row; otherwise a single fixed row remains and the three options
// are off.
TEST_F(ListeProfesseurs, EditionSelonLaZoneEtLUtilisateur) {
  struct Cas {
    uint8_t Onglet;
    uint32_t Professeur;
    int32_t Fixes;
    TVekOptions Options;
  } cas[] = {
      {OngletRessources, 0, 2, AvecCreation | AvecSuppression | AvecModification},
      {OngletRessources, 1, 2, AvecCreation | AvecSuppression | AvecModification},
      {OngletRessources, 2, 1, 0},
      {OngletResultats, 0, 1, 0},
  };
  TVekPanel hote;
  for (const Cas& c : cas) {
    OngletCourant = c.Onglet;
    ProfesseurCourant = c.Professeur;
    ListeRessourceCourante = 2;
    ActiverListeProfesseurs(&hote, 0);
    const TVekStringList* l = Liste()->Liste();
    EXPECT_EQ(l->FixedRows(), c.Fixes) << int(c.Onglet) << ' ' << c.Professeur;
    EXPECT_EQ(l->VekOptions() & (AvecCreation | AvecSuppression | AvecModification), c.Options);
    // The host panel is never shown, so isVisible would be false throughout; isVisibleTo tells
    // whether the button would appear with its panel.
    EXPECT_EQ(FicheListeProfesseurs->BtnExtraire->isVisibleTo(FicheListeProfesseurs->PanelFenetreProfesseurs),
              c.Onglet == OngletResultats);
    DesactiverListeProfesseurs();
    ListeRessourceCourante = 0;
  }
  ProfesseurCourant = 0;
}

// Typing a name, then a first name, on the creation row adds the teacher and selects him alone.
// A teacher's name and first name typed are kept without the blanks around them; a name of
// blanks is refused with its own message and the cell is edited again.
TEST_F(ListeProfesseurs, UnNomDeBlancsEstRefuseEtLesBlancsAutourOtes) {
  TVekPanel hote;
  Ouvrir(hote);
  const QStringList saisies = {"   ", "  DUPONT  ", "  Jean  "};
  int etape = 0;
  // Remembers the last field typed into, so a later tick does not type again while that field is
  // still open. QPointer turns null when the field is destroyed, so a new field is not mistaken
  // for the old one.
  QPointer<TChampsSaisieSimple> dernier;
  QTimer minuterie;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    // Testing etape against the size first also keeps saisies from being read past its end once
    // the three texts are used.
    if (etape == saisies.size() || ChampSimpleEnCours.isNull() || ChampSimpleEnCours == dernier ||
        !ChampSimpleEnCours->isVisible())
      return;
    dernier = ChampSimpleEnCours;
    TaperAzerty(ChampSimpleEnCours, saisies[etape++]);
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
  });
  minuterie.start(5);
  Liste()->Liste()->SaisirLigneCreation({1, 1});
  minuterie.stop();
  // All three texts were used: the blanks were refused and the cell reopened, then the name and
  // the first name were accepted.
  EXPECT_EQ(etape, 3);
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Le nom ne peut pas être vide !")});
  ASSERT_EQ(DescripteursListesRessources[2].Selection.Nombre, 1u);
  EXPECT_EQ(NomDe(DescripteursListesRessources[2].Selection[1]), "DUPONT Jean");
  DesactiverListeProfesseurs();
  ListeRessourceCourante = 0;
}

TEST_F(ListeProfesseurs, CreationParLaLigneNouveau) {
  Professeur("MARTIN", "Paul");
  LargeurClient = 800;
  HauteurUtile = 500;
  LargeurMaxColonnes = 700;
  LargeurDefilement = 16;
  TVekPanel hote;
  Ouvrir(hote);
  ASSERT_EQ(Lignes(), 1);

  // One text for each cell: the name, then the first name, whose field opens once the name is
  // validated.
  const QStringList saisies = {"DUPONT", "Jean"};
  int etape = 0;
  QPointer<TChampsSaisieSimple> dernier;
  auto* minuterie = new QTimer(qApp);
  minuterie->setInterval(5);
  QObject::connect(minuterie, &QTimer::timeout, [&, minuterie] {
    if (ChampSimpleEnCours.isNull() || ChampSimpleEnCours == dernier || !ChampSimpleEnCours->isVisible()) return;
    dernier = ChampSimpleEnCours;
    QTest::keyClicks(ChampSimpleEnCours, saisies[etape]);
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    // Stops on the last text, so no further tick can index beyond the list.
    if (++etape == saisies.size()) {
      minuterie->stop();
      minuterie->deleteLater();
    }
  });
  minuterie->start();
  // Blocks while the cells of the creation row, row 1 under the heading, are being filled; the
  // timer must already be running.
  Liste()->Liste()->SaisirLigneCreation({1, 1});
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(Lignes(), 2);
  ASSERT_EQ(DescripteursListesRessources[2].Selection.Nombre, 1u);
  // The selection is indexed from 1, so with a count of 1 this is its sole record.
  EXPECT_EQ(NomDe(DescripteursListesRessources[2].Selection[1]), "DUPONT Jean");
  EXPECT_EQ(Liste()->NombreLignesSelectionnees(), 1u);
  // DUPONT sorts before MARTIN, so the new teacher is on row 1 even though he was added last.
  EXPECT_EQ(Liste()->LigneSelectionnee(1), 1u);
  EXPECT_TRUE(Interaction.Messages.empty());
  DesactiverListeProfesseurs();
  ListeRessourceCourante = 0;
}

}  // namespace
