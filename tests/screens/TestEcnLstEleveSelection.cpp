/*
 * These tests cover the pick list of students and the student record pages beside it. The fixture
 * builds a small base directly in the tables, with helpers that return record numbers, and fixes
 * the clock at 15 June 2024 inside a displayed period of 1 January to 30 June. A typical test
 * enrols students, restores the membership clock, chooses classes, shows and refreshes the list,
 * then selects rows and has the selection noted. Text entry blocks inside the list's own event
 * loop, so a timer-driven Script types the answers meanwhile. Much of the state is global, which
 * is why TearDown resets it.
 */
#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TypeDate Jour(int a, int m, int j) { return DateVersJours(QDate(a, m, j)); }
TypeDate Horloge = 0;
// A plain function reading a variable, so a test can move the time without installing another
// clock.
TypeDate HorlogeFixe() { return Horloge; }

// Each field that opens gets the next text ("=" validates it as offered, "<Echap>" cancels);
// any field after the script is cancelled. Offerts gets the texts offered.
class Script {
 public:
  QStringList Offerts;
  int Etape = 0;
  explicit Script(QStringList Touches) : FTouches(std::move(Touches)) {
    // The calls that open a field return only once entry is over; this timer fires inside their
    // event loop and plays the user.
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      // A field is served once, however many ticks pass while it stays open. FDernier is a
      // QPointer, so it becomes null when its field is destroyed and a later field at the same
      // address is still seen as new.
      if (ChampSimpleEnCours.isNull() || ChampSimpleEnCours == FDernier || !ChampSimpleEnCours->isVisible()) return;
      FDernier = ChampSimpleEnCours;
      Offerts << ChampSimpleEnCours->text();
      // Cancelling past the end of the script keeps an unexpected field from blocking the test for
      // ever.
      const QString t = Etape < FTouches.size() ? FTouches[Etape] : QStringLiteral("<Echap>");
      // Advances for cancelled fields too: Etape counts the fields served, not the texts accepted.
      ++Etape;
      if (t == "<Echap>") {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
        return;
      }
      if (t != "=") {
        // The offered text is removed first, otherwise the typed text would be mixed with it.
        ChampSimpleEnCours->selectAll();
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Delete);
        QTest::keyClicks(ChampSimpleEnCours, t);
      }
      QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    });
    FMinuterie.start();
  }

 private:
  QStringList FTouches;
  QTimer FMinuterie;
  QPointer<TChampsSaisieSimple> FDernier;
};

class EcransEnSaisie : public TInterfaceEcrans {
 public:
  bool EnCours = false;
  // Reports a running edit once and ends it: the first call returns true, the next one false.
  // PagesDeLaFiche relies on this when it asks for the same tab twice.
  bool AnnulerEditionEnCours() override {
    const bool e = EnCours;
    EnCours = false;
    return e;
  }
};

class ListeElevesSelection : public ::testing::Test {
 protected:
  InteractionScriptee Interaction;
  EcransEnSaisie Ecrans;
  uint32_t Identifiants = 7000;
  TVekPanel Hote;

  void SetUp() override {
    ProfesseurCourant = 0;
    // The column catalogue comes before the tables and the tables before their default data;
    // TearDown destroys the tables, then the catalogue.
    ConstruireCatalogueColonnes();
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerInterfaceEcrans(&Ecrans);
    FixerMarquageBase([] {});
    Horloge = Jour(2024, 6, 15) + 0.5;
    FixerHorloge(HorlogeFixe);
    // In these tests list 3 holds the classes, 4 the groups and 5 the students.
    for (int l : {3, 4, 5}) InitialiserEnsemble(DescripteursListesRessources[l].Selection);
    ListeRessourceCourante = 3;
    OngletCourant = OngletNotes;
    ModeSelectionPeriode = 3;
    DebutPeriodeAffichee = Jour(2024, 1, 1);
    FinPeriodeAffichee = Jour(2024, 6, 30);
    Hote.resize(600, 400);
  }
  void TearDown() override {
    // The screens are hidden and released while the tables they display still exist.
    MasquerInfosEleve();
    MasquerInfosEleveClient();
    MasquerListeElevesSelection();
    LibererFichesDifferees();
    LibererListeElevesSelection();
    for (int l : {3, 4, 5}) DescripteursListesRessources[l] = DescripteurListeRessource{};
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    ModeSelectionPeriode = 1;
    ProfesseurCourant = 0;
    FixerHorloge(nullptr);
    FixerMaintenantAppartenances(0);
    FixerMarquageBase(nullptr);
    FixerInterfaceEcrans(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
    DetruireCatalogueColonnes();
  }

  uint32_t Classe(const char* Nom) {
    TypeClasse c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    // One counter numbers classes, students and memberships, so no identifier is used twice: the
    // first record gets 7001. The helpers return the record number instead, and that is what
    // memberships and selections refer to.
    c.Identifiant = ++Identifiants;
    c.Nom = Nom;
    c.TypeNotation = 1;
    c.Visible = 1;
    // The table object doubles as the buffer of its current record. Copying a zeroed record over
    // it leaves no field behind from the record read before.
    std::memcpy(static_cast<void*>(TableClasses), &c, sizeof c);
    AjouterEnregistrement(TableClasses);
    return NumeroEnregistrement(TableClasses);
  }
  uint32_t Groupe(const char* Nom) {
    ViderGroupe(*TableGroupes);
    TableGroupes->Nom = Nom;
    EXPECT_TRUE(AjouterGroupe());
    return NumeroEnregistrement(TableGroupes);
  }
  uint32_t Eleve(const char* Nom) {
    TypeEleve e;
    // Zeroing also leaves DateNaissance at 0, the "no birth date" state that the birth date test
    // starts from.
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.Identifiant = ++Identifiants;
    e.Nom = Nom;
    e.Prenoms = "Jean";
    std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);
    AjouterEnregistrement(TableEleves);
    return NumeroEnregistrement(TableEleves);
  }
  // A membership of the student that ended that day, as a base keeps it for a student with grades.
  void Quitte(uint32_t E, uint32_t C, TypeDate Le) {
    TypeRelationClasseEleve r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.Identifiant = ++Identifiants;
    r.Classe = C;
    r.Eleve = E;
    r.Fin = Le;
    std::memcpy(static_cast<void*>(TableRelationsClasseEleve), &r, sizeof r);
    AjouterEnregistrement(TableRelationsClasseEleve);
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  // The student joins the class on that day.
  void Inscrire(uint32_t E, uint32_t C, TypeDate Le) {
    // The membership clock stays on this day after the call, so tests set it back to Horloge
    // before filling the list.
    FixerMaintenantAppartenances(Le);
    EXPECT_TRUE(ChangerClasseEleve(E, C, true));
  }
  static void Choisir(uint8_t Genre, std::initializer_list<uint32_t> Ressources) {
    // Changes only the stored selection; the list follows at the next
    // RafraichirListeElevesSelection.
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t r : Ressources) AjouterElement(r, DescripteursListesRessources[Genre].Selection);
  }
  // Each listed student's name, in italics ("*NOM") when he is no longer in that class.
  static QStringList Lignes() {
    QStringList r;
    // Goes through the sort table, whose positions start at 1, and from each entry to its line.
    // TrierElevesSelection must therefore have run since the last filling.
    for (uint32_t i = 1; i <= NombreEnregistrements(TableTriElevesSelection); ++i) {
      AllerAPosition(TableTriElevesSelection, 1, i);
      AllerAEnregistrement(TableLignesElevesSelection, TableTriElevesSelection->NumeroLigne);
      r << QString(TableLignesElevesSelection->Present ? "" : "*") + TableLignesElevesSelection->Nom.EnQString();
    }
    return r;
  }
  static TVekSortedStringList* Liste() { return FicheListeElevesSelection->ListeElevesSelection; }
  // Gives the row counted from 1, or 0 when the student isn't listed: with ALPHA, BRAVO and
  // CHARLIE listed, CHARLIE is on row 3.
  static int32_t LigneDe(uint32_t Eleve) {
    const std::vector<uint32_t> e = ElevesListeSelection();
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == Eleve) return static_cast<int32_t>(i + 1);
    return 0;
  }
  static std::vector<uint32_t> Ordonnee() {
    std::vector<uint32_t> r;
    // Ranks start at 1 and Nombre includes the emptied ones, so the zeros show up in the result.
    for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i) r.push_back(SelectionOrdonneeEleves[i]);
    return r;
  }
};

// A student who left a selected class during the period is in italics; when he is in another
// selected class now he is listed once, upright; the period decides who is listed.
TEST_F(ListeElevesSelection, RemplissageParClassesEtGroupes) {
  const uint32_t a = Classe("3A"), b = Classe("3B"), c = Classe("3C");
  const uint32_t parti = Eleve("PARTI"), passe = Eleve("PASSE"), reste = Eleve("RESTE");
  // PARTI and PASSE both leave 3A on 1 March, for 3C and 3B. With 3A alone both are in italics;
  // adding 3B turns PASSE upright, since he is there now, while PARTI's 3C is never selected. A
  // period starting on 1 April drops both.
  Quitte(parti, a, Jour(2024, 3, 1));
  Inscrire(parti, c, Jour(2024, 3, 1));
  Quitte(passe, a, Jour(2024, 3, 1));
  Inscrire(passe, b, Jour(2024, 3, 1));
  Inscrire(reste, a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);

  struct Cas {
    std::initializer_list<uint32_t> Classes;
    TypeDate Debut;
    QStringList Attendu;
  } cas[] = {
      {{a}, Jour(2024, 1, 1), {"*PARTI", "*PASSE", "RESTE"}},
      {{a, b}, Jour(2024, 1, 1), {"*PARTI", "PASSE", "RESTE"}},
      {{b, a}, Jour(2024, 1, 1), {"*PARTI", "PASSE", "RESTE"}},
      // After they left, only the one who stayed.
      {{a}, Jour(2024, 4, 1), {"RESTE"}},
  };
  // The pair {a, b} and {b, a} must give the same list: the current membership wins whichever
  // class is read first.
  for (const Cas& k : cas) {
    DebutPeriodeAffichee = k.Debut;
    RemplirListeElevesSelection(3, [&] {
      TypeTableauIndices s;
      for (uint32_t r : k.Classes) AjouterElement(r, s);
      return s;
    }());
    TrierElevesSelection();
    EXPECT_EQ(Lignes(), k.Attendu) << Lignes().join(',').toStdString();
  }

  const uint32_t g1 = Groupe("Latin"), g2 = Groupe("Grec");
  AjouterRelationGroupeEleve(parti, g1);
  // PARTI is in both chosen groups, yet he must appear once: three relations give two lines.
  AjouterRelationGroupeEleve(parti, g2);
  AjouterRelationGroupeEleve(reste, g2);
  TypeTableauIndices groupes;
  AjouterElement(g1, groupes);
  AjouterElement(g2, groupes);
  RemplirListeElevesSelection(4, groupes);
  TrierElevesSelection();
  EXPECT_EQ(Lignes(), QStringList({"PARTI", "RESTE"}));
}

// Picking one at a time keeps the order; a student dropped leaves 0 at his rank; picked again he
// is appended.
TEST_F(ListeElevesSelection, SelectionOrdonnee) {
  const uint32_t a = Classe("3A");
  const uint32_t e1 = Eleve("ALPHA"), e2 = Eleve("BRAVO"), e3 = Eleve("CHARLIE");
  for (uint32_t e : {e1, e2, e3}) Inscrire(e, a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  ASSERT_EQ(ElevesListeSelection(), (std::vector<uint32_t>{e1, e2, e3}));

  // Rows in an order other than the students': CHARLIE, then ALPHA, then BRAVO.
  auto cocher = [](std::initializer_list<uint32_t> Eleves) {
    // The whole row selection is rebuilt on each call, so the ranks already given have to survive
    // from the previous noting. Until the last call, each step adds or drops a single student.
    Liste()->ViderSelection();
    for (uint32_t e : Eleves) Liste()->SelectionnerLigne(static_cast<uint32_t>(LigneDe(e)));
    NoterSelectionListeElevesSelection();
  };
  cocher({e3});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e3}));
  cocher({e3, e1});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e3, e1}));
  cocher({e3, e1, e2});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e3, e1, e2}));
  cocher({e3, e2});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e3, 0, e2}));
  cocher({e3, e2, e1});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e3, 0, e2, e1}));
  // The ordered selection has four ranks here, one of them emptied; this set counts only the three
  // students.
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 3u);
  EXPECT_EQ(FicheListeElevesSelection->LabelElevesSelection->text(), QString::fromUtf8("Elèves : 3 / 3"));
  EXPECT_EQ(FicheListeElevesSelection->TitreSelectionListeElevesSelection->text(), "3");

  // One row: the ordered selection is that student alone.
  cocher({e2});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e2}));
  EXPECT_EQ(EleveCourantSelection.Nom.EnQString(), "BRAVO");
}

// Area 1 has no multi-selection: the first picked row only.
TEST_F(ListeElevesSelection, UneSeuleLigneHorsNotes) {
  // SetUp leaves OngletNotes current, the tab under which SelectionOrdonnee records several
  // students.
  OngletCourant = OngletRessources;
  const uint32_t a = Classe("3A");
  const uint32_t e1 = Eleve("ALPHA"), e2 = Eleve("BRAVO");
  for (uint32_t e : {e1, e2}) Inscrire(e, a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  Liste()->SelectionnerLigne(1);
  Liste()->SelectionnerLigne(2);
  NoterSelectionListeElevesSelection();
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 1u);
}

// The record's page shown last is shared by the three data tabs; without the absences right
// the previous-year page keeps its index; a running edit only gets cancelled.
TEST_F(ListeElevesSelection, PagesDeLaFiche) {
  OngletCourant = OngletRessources;
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeGroupe();
  InitialiserVuesDonneeEleve();
  DroitsConsultation.Absences = 0;
  // Local to the test, so it is destroyed before TearDown runs; both record pages are hidden while
  // it is still alive.
  TVekPanel hote(&Hote);
  AfficherInfosEleve(&hote, 0);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  QTabWidget* o = FicheAffichageInfosEleve->OngletInfosEleve;
  // The tab is hidden, not removed, so the previous-year page stays at index 3 and stored page
  // numbers keep their meaning.
  EXPECT_FALSE(o->isTabVisible(2));
  EXPECT_EQ(o->tabText(3), QString::fromUtf8("AnnéePrécédente"));
  o->setCurrentIndex(3);
  for (TableVuesDonnee* v : {&VuesDonneeClasse, &VuesDonneeGroupe, &VuesDonneeEleve}) EXPECT_EQ(v->Vues[2].DernierSousOnglet, 3);

  Ecrans.EnCours = true;
  o->setCurrentIndex(1);
  // With an edit running, the change of tab is spent on cancelling it and the page returns to 3.
  // The same request then succeeds, because nothing is being edited any more.
  EXPECT_EQ(o->currentIndex(), 3);
  EXPECT_FALSE(Ecrans.EnCours);
  o->setCurrentIndex(1);
  EXPECT_EQ(VuesDonneeEleve.Vues[2].DernierSousOnglet, 1);
  // Nothing selected: the title asks for a class.
  EXPECT_EQ(FicheAffichageInfosEleve->Pages[1]->Titre->text(), QString::fromUtf8("Sélectionnez une classe"));
  MasquerInfosEleve();
  // TearDown doesn't reset this right, so it is given back here for the tests that follow.
  DroitsConsultation.Absences = 1;

  // A teacher gets the identity page alone, whatever page was stored.
  ProfesseurCourant = 2;
  // The display function is picked while the views are initialised, so this has to come after
  // ProfesseurCourant is set.
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeEleve();
  EXPECT_EQ(VuesDonneeClasse.Vues[2].Afficher, &AfficherInfosEleveClient);
  EXPECT_EQ(VuesDonneeEleve.Vues[2].Afficher, &AfficherInfosEleveClient);
  AfficherInfosEleveClient(&hote, 1);
  // Page 1 was asked for, but page 0 is stored, and in the groups' view too, although that one
  // wasn't initialised again.
  EXPECT_EQ(VuesDonneeGroupe.Vues[2].DernierSousOnglet, 0);
  EXPECT_TRUE(FicheAffichageInfosEleveClient->Affichee);
  MasquerInfosEleveClient();
}

// The teacher edition's base, one class: students created and edited in the pick list.
TEST_F(ListeElevesSelection, CreationEtEditionEditionProfesseur) {
  ProfesseurCourant = 1;
  OngletCourant = OngletRessources;
  FixerMaintenantAppartenances(Horloge);
  const uint32_t a = Classe("3A");
  const uint32_t albert = Eleve("ALBERT");
  Inscrire(albert, a, Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  // Script ignores a field that isn't visible, so the host must really be shown before anything is
  // typed.
  Hote.show();
  // The list takes its size from these two globals; they are lent values for one resize and then
  // restored for the other tests.
  const int32_t hauteur = HauteurUtile, largeur = LargeurLibreListe;
  HauteurUtile = 390;
  LargeurLibreListe = 500;
  RetaillerListeElevesSelection();
  HauteurUtile = hauteur;
  LargeurLibreListe = largeur;
  TVekStringList* l = Liste()->Liste();
  // Titles are on grid row 0 and the creation row on 1, hence the cell {0, 1} used below.
  ASSERT_EQ(l->FixedRows(), 2);
  ASSERT_GT(Liste()->NumeroColonne("ColAffichagedateNaissanceEleve"), 0);
  {
    Script s({"NOUVEAU", "Tom"});
    l->SaisirLigneCreation({0, 1});
    EXPECT_GE(s.Etape, 2);
  }
  // A successful search leaves TableEleves on the student, whose class is read next.
  ASSERT_TRUE(ChercherEleveParNom(QStringLiteral("NOUVEAU")));
  EXPECT_EQ(TableEleves->Annees[1].Classe, a);
  EXPECT_EQ(ElevesListeSelection().size(), 2u);
  EXPECT_TRUE(Interaction.Messages.empty());

  // The same student again is refused; nothing created.
  {
    Script s({"NOUVEAU", "Tom", "<Echap>"});
    l->SaisirLigneCreation({0, 1});
  }
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8("Cet élève est déjà dans la liste.")});
  // ALBERT and the first NOUVEAU.
  EXPECT_EQ(NombreEnregistrements(TableEleves), 2u);

  // ALBERT has no birth date: today's date is offered, validated as is it stays empty; a
  // future date is refused.
  Interaction.Messages.clear();
  Liste()->ViderSelection();
  Liste()->SelectionnerLigne(static_cast<uint32_t>(LigneDe(albert)));
  NoterSelectionListeElevesSelection();
  // Converts from list rows to grid cells: with two fixed rows, list row 1 is grid row 2 + 1 - 1 =
  // 2. Columns are numbered from 1 by NumeroColonne but from 0 in a cell.
  const int32_t ligne = l->FixedRows() + LigneDe(albert) - 1;
  const int32_t colonne = Liste()->NumeroColonne("ColAffichagedateNaissanceEleve") - 1;
  {
    Script s({"="});
    l->ModifierLigne({colonne, ligne});
    ASSERT_FALSE(s.Offerts.isEmpty());
    // The clock stands at noon, so the fraction is dropped before the date is formatted.
    EXPECT_EQ(s.Offerts[0], JoursVersDate(std::floor(Horloge)).toString("dd/MM/yyyy"));
  }
  AllerAEnregistrement(TableEleves, albert);
  EXPECT_EQ(TableEleves->DateNaissance, 0);
  {
    Script s({"01/01/2030", "<Echap>"});
    l->ModifierLigne({colonne, ligne});
  }
  // Messages was emptied before the first edit, so this exact match also proves that validating
  // the offered date raised no message.
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{"01/01/2030 n'est pas une date valide"});
  {
    Script s({"05/03/2010"});
    l->ModifierLigne({colonne, ligne});
  }
  AllerAEnregistrement(TableEleves, albert);
  // The text is read as day, month, year: 05/03/2010 is 5 March.
  EXPECT_EQ(TableEleves->DateNaissance, Jour(2010, 3, 5));
}

}  // namespace
