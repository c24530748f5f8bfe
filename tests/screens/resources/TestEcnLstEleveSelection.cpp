#include "EcnAffDonneeClasse.h"
#include "EcnAffDonneeEleve.h"
#include "EcnAffInfosEleve.h"
#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "InteractionScriptee.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalNoteDEleve.h"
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
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TypeDate Jour(int a, int m, int j) { return DateVersJours(QDate(a, m, j)); }
TypeDate Horloge = 0;
TypeDate HorlogeFixe() { return Horloge; }

// Each field that opens gets the next text ("=" validates it as offered, "<Echap>" cancels);
// any field after the script is cancelled. Offerts gets the texts offered.
class Script {
 public:
  QStringList Offerts;
  int Etape = 0;
  explicit Script(QStringList Touches) : FTouches(std::move(Touches)) {
    FMinuterie.setInterval(5);
    QObject::connect(&FMinuterie, &QTimer::timeout, [this] {
      if (ChampSimpleEnCours.isNull() || ChampSimpleEnCours == FDernier || !ChampSimpleEnCours->isVisible()) return;
      FDernier = ChampSimpleEnCours;
      Offerts << ChampSimpleEnCours->text();
      const QString t = Etape < FTouches.size() ? FTouches[Etape] : QStringLiteral("<Echap>");
      ++Etape;
      if (t == "<Echap>") {
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
        return;
      }
      if (t != "=") {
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
  EtatEcrans Etat;
  void LireEtatEcrans(EtatEcrans& E) override { E = Etat; }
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
    ConstruireCatalogueColonnes();
    CreerToutesTables();
    AjouterDonneesParDefaut();
    FixerInteraction(&Interaction);
    FixerInterfaceEcrans(&Ecrans);
    FixerMarquageBase([] {});
    Horloge = Jour(2024, 6, 15) + 0.5;
    FixerHorloge(HorlogeFixe);
    for (int l : {3, 4, 5}) InitialiserEnsemble(DescripteursListesRessources[l].Selection);
    ListeRessourceCourante = 3;
    OngletCourant = OngletNotes;
    ModeSelectionPeriode = 3;
    DebutPeriodeAffichee = Jour(2024, 1, 1);
    FinPeriodeAffichee = Jour(2024, 6, 30);
    Hote.resize(600, 400);
  }
  void TearDown() override {
    MasquerInfosEleve();
    MasquerInfosEleveClient();
    MasquerListeElevesSelection();
    LibererFichesDifferees();
    LibererListeElevesSelection();
    for (int l : {3, 4, 5}) DescripteursListesRessources[l] = DescripteurListeRessource{};
    delete FicheSelection;
    FicheSelection = nullptr;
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
    c.Identifiant = ++Identifiants;
    c.Nom = Nom;
    c.TypeNotation = 1;
    c.Visible = 1;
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
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.Identifiant = ++Identifiants;
    e.Nom = Nom;
    e.Prenoms = "Jean";
    std::memcpy(static_cast<void*>(TableEleves), &e, sizeof e);
    AjouterEnregistrement(TableEleves);
    return NumeroEnregistrement(TableEleves);
  }
  void Noter(uint32_t E) {
    TypeNoteDEleve n;
    std::memset(static_cast<void*>(&n), 0, sizeof n);
    n.Eleve = E;
    n.Note = 100;
    n.Devoir = 1;
    std::memcpy(static_cast<void*>(TableNotesDEleve), &n, sizeof n);
    AjouterEnregistrement(TableNotesDEleve);
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  // The pick list docked in the shown host and laid out for that usable size.
  // Largeur: the width the resource list's columns may use.
  void Placer(int32_t Hauteur, int32_t Largeur) {
    Hote.show();
    HauteurUtile = Hauteur;
    LargeurMaxColonnes = Largeur;
    LargeurLibreListe = Largeur + LargeurDefilement;
    RetaillerListeElevesSelection();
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
    ASSERT_EQ(StatutTable, StatutTrouve);
  }
  // The student joins the class on that day.
  void Inscrire(uint32_t E, uint32_t C, TypeDate Le) {
    FixerMaintenantAppartenances(Le);
    EXPECT_TRUE(ChangerClasseEleve(E, C, true));
  }
  static void Choisir(uint8_t Genre, std::initializer_list<uint32_t> Ressources) {
    ViderEnsemble(DescripteursListesRessources[Genre].Selection);
    for (uint32_t r : Ressources) AjouterElement(r, DescripteursListesRessources[Genre].Selection);
  }
  // Each listed student's name, in italics ("*NOM") when he is no longer in that class.
  static QStringList Lignes() {
    QStringList r;
    for (uint32_t i = 1; i <= NombreEnregistrements(TableTriElevesSelection); ++i) {
      AllerAPosition(TableTriElevesSelection, 1, i);
      AllerAEnregistrement(TableLignesElevesSelection, TableTriElevesSelection->NumeroLigne);
      r << QString(TableLignesElevesSelection->Present ? "" : "*") + TableLignesElevesSelection->Nom.EnQString();
    }
    return r;
  }
  static TVekSortedStringList* Liste() { return FicheListeElevesSelection->ListeElevesSelection; }
  static int32_t LigneDe(uint32_t Eleve) {
    const std::vector<uint32_t> e = ElevesListeSelection();
    for (std::size_t i = 0; i < e.size(); ++i)
      if (e[i] == Eleve) return static_cast<int32_t>(i + 1);
    return 0;
  }
  static std::vector<uint32_t> Ordonnee() {
    std::vector<uint32_t> r;
    for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i) r.push_back(SelectionOrdonneeEleves[i]);
    return r;
  }
};

// A student who left a selected class during the period is in italics; when he is in another
// selected class now he is listed once, upright; the period decides who is listed.
TEST_F(ListeElevesSelection, RemplissageParClassesEtGroupes) {
  const uint32_t a = Classe("3A"), b = Classe("3B"), c = Classe("3C");
  const uint32_t parti = Eleve("PARTI"), passe = Eleve("PASSE"), reste = Eleve("RESTE");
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
  EXPECT_EQ(DescripteursListesRessources[5].Selection.Nombre, 3u);
  EXPECT_EQ(FicheListeElevesSelection->LabelElevesSelection->text(), QString::fromUtf8("Elèves : 3 / 3"));
  EXPECT_EQ(FicheListeElevesSelection->TitreSelectionListeElevesSelection->text(), "3");

  // One row: the ordered selection is that student alone.
  cocher({e2});
  EXPECT_EQ(Ordonnee(), (std::vector<uint32_t>{e2}));
  EXPECT_EQ(EleveCourantSelection.Nom.EnQString(), "BRAVO");
}

// Area 1 has no multi-selection: the first picked row only.
// A host freed while the list is docked in it gives the panel back: hiding and refreshing
// afterwards touch no freed widget (ASan would say so).
TEST_F(ListeElevesSelection, HoteLibereAvantLaListe) {
  const uint32_t a = Classe("3A");
  Inscrire(Eleve("ALPHA"), a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  auto* hote = new TVekPanel(&Hote);
  AfficherListeElevesSelection(hote);
  RafraichirListeElevesSelection(true);
  QWidget* panneau = FicheListeElevesSelection->PanelElevesSelection;
  ASSERT_EQ(panneau->parent(), hote);
  delete hote;
  EXPECT_EQ(panneau->parent(), FicheListeElevesSelection);
  EXPECT_FALSE(panneau->isVisible());
  RafraichirListeElevesSelection(true);
  EXPECT_EQ(ElevesListeSelection().size(), 1u);
  MasquerListeElevesSelection();
  // Docked again into a live host, it follows the new one.
  AfficherListeElevesSelection(&Hote);
  EXPECT_EQ(FicheListeElevesSelection->PanelElevesSelection->parent(), &Hote);
}

TEST_F(ListeElevesSelection, UneSeuleLigneHorsNotes) {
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
  TVekPanel hote(&Hote);
  AfficherInfosEleve(&hote, 0);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  QTabWidget* o = FicheAffichageInfosEleve->OngletInfosEleve;
  EXPECT_FALSE(o->isTabVisible(2));
  EXPECT_EQ(o->tabText(3), QString::fromUtf8("AnnéePrécédente"));
  o->setCurrentIndex(3);
  for (TableVuesDonnee* v : {&VuesDonneeClasse, &VuesDonneeGroupe, &VuesDonneeEleve}) EXPECT_EQ(v->Vues[2].DernierSousOnglet, 3);

  Ecrans.EnCours = true;
  o->setCurrentIndex(1);
  EXPECT_EQ(o->currentIndex(), 3);
  EXPECT_FALSE(Ecrans.EnCours);
  o->setCurrentIndex(1);
  EXPECT_EQ(VuesDonneeEleve.Vues[2].DernierSousOnglet, 1);
  // Nothing selected: the title asks for a class.
  EXPECT_EQ(FicheAffichageInfosEleve->Pages[1]->Titre->text(), QString::fromUtf8("Sélectionnez une classe"));
  MasquerInfosEleve();
  DroitsConsultation.Absences = 1;

  // A teacher gets the identity page alone, whatever page was stored.
  ProfesseurCourant = 2;
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeEleve();
  EXPECT_EQ(VuesDonneeClasse.Vues[2].Afficher, &AfficherInfosEleveClient);
  EXPECT_EQ(VuesDonneeEleve.Vues[2].Afficher, &AfficherInfosEleveClient);
  AfficherInfosEleveClient(&hote, 1);
  EXPECT_EQ(VuesDonneeGroupe.Vues[2].DernierSousOnglet, 0);
  EXPECT_TRUE(FicheAffichageInfosEleveClient->Affichee);
  MasquerInfosEleveClient();
}

// Shown on the page seen last, the record opens there even while an edit runs: only a user's
// tab change is held back by an edit. The page gets its title and stays the one seen last.
TEST_F(ListeElevesSelection, LaFicheSOuvreSurSaPageMalgreUneSaisie) {
  OngletCourant = OngletRessources;
  InitialiserVuesDonneeClasse();
  InitialiserVuesDonneeGroupe();
  InitialiserVuesDonneeEleve();
  // The students tab: no pick list whose refresh would end the edit first.
  ListeRessourceCourante = 5;
  TVekPanel hote(&Hote);
  Ecrans.EnCours = true;
  AfficherInfosEleve(&hote, 3);
  ASSERT_NE(FicheAffichageInfosEleve, nullptr);
  EXPECT_EQ(FicheAffichageInfosEleve->OngletInfosEleve->currentIndex(), 3);
  EXPECT_EQ(VuesDonneeClasse.Vues[2].DernierSousOnglet, 3);
  EXPECT_EQ(FicheAffichageInfosEleve->Pages[3]->Titre->text(), QString::fromUtf8("Sélectionnez un élève"));
  MasquerInfosEleve();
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
  Hote.show();
  const int32_t hauteur = HauteurUtile, largeur = LargeurLibreListe;
  HauteurUtile = 390;
  LargeurLibreListe = 500;
  RetaillerListeElevesSelection();
  HauteurUtile = hauteur;
  LargeurLibreListe = largeur;
  TVekStringList* l = Liste()->Liste();
  ASSERT_EQ(l->FixedRows(), 2);
  ASSERT_GT(Liste()->NumeroColonne("ColAffichagedateNaissanceEleve"), 0);
  {
    Script s({"NOUVEAU", "Tom"});
    l->SaisirLigneCreation({0, 1});
    EXPECT_GE(s.Etape, 2);
  }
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
  EXPECT_EQ(NombreEnregistrements(TableEleves), 2u);

  // ALBERT has no birth date: today's date is offered, validated as is it stays empty; a
  // future date is refused.
  Interaction.Messages.clear();
  Liste()->ViderSelection();
  Liste()->SelectionnerLigne(static_cast<uint32_t>(LigneDe(albert)));
  NoterSelectionListeElevesSelection();
  const int32_t ligne = l->FixedRows() + LigneDe(albert) - 1;
  const int32_t colonne = Liste()->NumeroColonne("ColAffichagedateNaissanceEleve") - 1;
  {
    Script s({"="});
    l->ModifierLigne({colonne, ligne});
    ASSERT_FALSE(s.Offerts.isEmpty());
    EXPECT_EQ(s.Offerts[0], JoursVersDate(std::floor(Horloge)).toString("dd/MM/yyyy"));
  }
  AllerAEnregistrement(TableEleves, albert);
  EXPECT_EQ(TableEleves->DateNaissance, 0);
  {
    Script s({"01/01/2030", "<Echap>"});
    l->ModifierLigne({colonne, ligne});
  }
  EXPECT_EQ(Interaction.Messages, std::vector<QString>{"01/01/2030 n'est pas une date valide"});
  {
    Script s({"05/03/2010"});
    l->ModifierLigne({colonne, ligne});
  }
  AllerAEnregistrement(TableEleves, albert);
  EXPECT_EQ(TableEleves->DateNaissance, Jour(2010, 3, 5));
}

// The creation row exists in area 1 only, with one class selected and no logged-in teacher.
TEST_F(ListeElevesSelection, LigneDeCreation) {
  const uint32_t a = Classe("3A"), b = Classe("3B");
  Inscrire(Eleve("ALPHA"), a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  struct Cas {
    uint8_t Onglet;
    uint32_t Professeur;
    std::initializer_list<uint32_t> Classes;
    int32_t LignesFixes;
  } cas[] = {
      {OngletRessources, 0, {a}, 2},    {OngletRessources, 1, {a}, 2}, {OngletRessources, 0, {a, b}, 1},
      {OngletRessources, 2, {a}, 1},    {OngletNotes, 0, {a}, 1},
  };
  for (const Cas& c : cas) {
    OngletCourant = c.Onglet;
    ProfesseurCourant = c.Professeur;
    ViderEnsemble(DescripteursListesRessources[3].Selection);
    for (uint32_t r : c.Classes) AjouterElement(r, DescripteursListesRessources[3].Selection);
    AfficherListeElevesSelection(&Hote);
    RafraichirListeElevesSelection(true);
    EXPECT_EQ(Liste()->Liste()->FixedRows(), c.LignesFixes) << int(c.Onglet) << "/" << c.Professeur << "/" << c.Classes.size();
    EXPECT_EQ(ElevesListeSelection().size(), 1u);
    MasquerListeElevesSelection();
    LibererFichesDifferees();
  }
}

// A student created just after another was picked starts blank: nothing of the picked one
// (birth date, national number, guardian) goes into him.
TEST_F(ListeElevesSelection, CreationApresUnChoixPartDeRien) {
  ProfesseurCourant = 1;
  OngletCourant = OngletRessources;
  FixerMaintenantAppartenances(Horloge);
  const uint32_t a = Classe("3A");
  const uint32_t albert = Eleve("ALBERT");
  AllerAEnregistrement(TableEleves, albert);
  TableEleves->DateNaissance = Jour(2010, 3, 5);
  TableEleves->NumeroNational = "123456789AB";
  TableEleves->Responsable = 42;
  ModifierEnregistrement(TableEleves);
  Inscrire(albert, a, Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  Placer(390, 500);
  Liste()->SelectionnerLigne(static_cast<uint32_t>(LigneDe(albert)));
  NoterSelectionListeElevesSelection();
  ASSERT_EQ(EleveCourantSelection.Nom.EnQString(), "ALBERT");
  {
    Script s({"NOUVEAU", "Tom"});
    Liste()->Liste()->SaisirLigneCreation({0, 1});
  }
  ASSERT_TRUE(ChercherEleveParNom(QStringLiteral("NOUVEAU")));
  EXPECT_EQ(TableEleves->Prenoms.EnQString(), "Tom");
  EXPECT_EQ(TableEleves->DateNaissance, 0);
  EXPECT_EQ(TableEleves->NumeroNational.Longueur, 0);
  EXPECT_EQ(TableEleves->Responsable, 0u);
  EXPECT_EQ(TableEleves->Annees[1].Classe, a);
}

// Painting walks the rows; the students' position and the current work row come back after.
TEST_F(ListeElevesSelection, LaPeintureRendLesPositions) {
  const uint32_t a = Classe("3A");
  const uint32_t e1 = Eleve("ALPHA"), e2 = Eleve("BRAVO"), e3 = Eleve("CHARLIE");
  for (uint32_t e : {e1, e2, e3}) Inscrire(e, a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  Placer(400, 500);
  AllerAPosition(TableLignesElevesSelection, 2, 2);
  const uint32_t travail = NumeroEnregistrement(TableLignesElevesSelection);
  AllerAEnregistrement(TableEleves, e1);
  ASSERT_FALSE(Liste()->Liste()->grab().isNull());
  EXPECT_EQ(NumeroEnregistrement(TableLignesElevesSelection), travail);
  EXPECT_EQ(TableLignesElevesSelection->NumeroEleve, e2);
  EXPECT_EQ(NumeroEnregistrement(TableEleves), e1);
}

// Column widths, font and row height follow the size classes; the pick list lies under the
// third of the usable height left to the resource list, the list inside its panel's frame.
TEST_F(ListeElevesSelection, TaillesParClasseEtPlacement) {
  const uint32_t a = Classe("3A");
  Inscrire(Eleve("ALPHA"), a, Jour(2024, 1, 10));
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  const int32_t largeur = ClasseLargeurEcran, hauteur = ClasseHauteurEcran, utile = HauteurUtile, libre = LargeurLibreListe,
                colonnes = LargeurMaxColonnes;
  const bool petites = PetitesPolices;
  struct Cas {
    int32_t Largeur, Hauteur;
    bool Petites;
    int32_t Nom, Prenom, Points, Ligne;
  } cas[] = {
      {1, 1, true, 70, 75, 8, 16},  {2, 2, false, 70, 75, 7, 17}, {3, 3, true, 80, 90, 8, 18},
      {4, 4, false, 100, 130, 7, 19}, {4, 1, true, 100, 130, 9, 16}, {1, 4, false, 70, 75, 6, 19},
  };
  TVekSortedStringList* L = Liste();
  for (const Cas& c : cas) {
    ClasseLargeurEcran = c.Largeur;
    ClasseHauteurEcran = c.Hauteur;
    PetitesPolices = c.Petites;
    Placer(400, 500);
    const std::string k = std::to_string(c.Largeur) + "/" + std::to_string(c.Hauteur);
    EXPECT_EQ(L->LargeurColonne(L->NumeroColonne("ColAffichageNomEleve")), c.Nom) << k;
    EXPECT_EQ(L->LargeurColonne(L->NumeroColonne("ColAffichagePrenomEleve")), c.Prenom) << k;
    EXPECT_EQ(L->LargeurColonne(L->NumeroColonne("ColAffichageClasseEleve")), 70) << k;
    EXPECT_EQ(L->Liste()->font().pointSize(), c.Points) << k;
    EXPECT_EQ(L->Liste()->DefaultRowHeight(), c.Ligne) << k;
    // (400 - 10) / 3 = 130 for the resource list; the rest, less 16, under it.
    EXPECT_EQ(HauteurListe, 130);
    const int32_t w = std::min(500, L->LargeurTotale()) + LargeurDefilement;
    EXPECT_EQ(FicheListeElevesSelection->PanelElevesSelection->geometry(), QRect(5, 145, w, 254)) << k;
    EXPECT_EQ(FicheListeElevesSelection->PanelTitreElevesSelection->geometry(), QRect(0, 0, w, 20));
    EXPECT_EQ(FicheListeElevesSelection->PanelListeElevesSelection->geometry(), QRect(0, 23, w, 231));
    const int m = FicheListeElevesSelection->PanelListeElevesSelection->LargeurCadre();
    EXPECT_EQ(L->geometry(), QRect(m, m, w - 2 * m, 231 - 2 * m - 2));
  }
  // Narrower than the columns: cut to the width the columns may use, the allowance added.
  Placer(400, 120);
  EXPECT_EQ(FicheListeElevesSelection->PanelElevesSelection->width(), 120 + LargeurDefilement);
  // No width left: the panel is collapsed.
  Placer(400, 0);
  EXPECT_EQ(FicheListeElevesSelection->PanelElevesSelection->size(), QSize(0, 130));
  ClasseLargeurEcran = largeur;
  ClasseHauteurEcran = hauteur;
  PetitesPolices = petites;
  HauteurUtile = utile;
  LargeurLibreListe = libre;
  LargeurMaxColonnes = colonnes;
}

// "Elèves : rows / total": the base's students; for a teacher beside a report card or a grade
// statement, the students of the classes he is the main teacher of.
TEST_F(ListeElevesSelection, TotalDuTitre) {
  TypeProfesseur p;
  ViderProfesseur(p);
  p.Identifiant = ++Identifiants;
  p.Nom = "MARTIN";
  ASSERT_TRUE(AjouterProfesseur(p));
  const uint32_t prof = NumeroEnregistrement(TableProfesseurs);
  ASSERT_GT(prof, 1u);
  const uint32_t a = Classe("3A"), b = Classe("3B");
  AllerAEnregistrement(TableClasses, a);
  TableClasses->ProfesseurPrincipal = prof;
  ModifierEnregistrement(TableClasses);
  for (const char* n : {"A1", "A2", "A3"}) Inscrire(Eleve(n), a, Jour(2024, 1, 10));
  Inscrire(Eleve("B1"), b, Jour(2024, 1, 10));
  Eleve("SANS");
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {b});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  struct Cas {
    uint32_t Professeur;
    bool Releve, Bulletins;
    const char* Attendu;
  } cas[] = {
      {0, true, true, "Elèves : 1 / 5"},
      {prof, false, false, "Elèves : 1 / 5"},
      {prof, true, false, "Elèves : 1 / 3"},
      {prof, false, true, "Elèves : 1 / 3"},
  };
  for (const Cas& c : cas) {
    ProfesseurCourant = c.Professeur;
    Ecrans.Etat.ReleveNotesAffiche = c.Releve;
    Ecrans.Etat.BulletinsAffiches = c.Bulletins;
    AfficherInfosListeElevesSelection();
    EXPECT_EQ(FicheListeElevesSelection->LabelElevesSelection->text(), QString::fromUtf8(c.Attendu));
  }
}

// Runs Action shortly after each showing of the window, while it is watched.
class AChaqueOuverture : public QObject {
 public:
  AChaqueOuverture(QWidget* Fenetre, std::function<void()> Action) : FFenetre(Fenetre), FAction(std::move(Action)) {
    FFenetre->installEventFilter(this);
  }
  ~AChaqueOuverture() override { FFenetre->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) QTimer::singleShot(10, this, FAction);
    return false;
  }

 private:
  QWidget* FFenetre;
  std::function<void()> FAction;
};

// Variant A: every validation of the student dialog ("Elèves", cancel button "Fermer") adds the
// chosen students to the class and opens the dialog again; a student with grades keeps his
// class; "Fermer" ends the adding.
TEST_F(ListeElevesSelection, AjoutJusquaFermer) {
  OngletCourant = OngletRessources;
  FicheSelection = new TFicheSelection;
  const uint32_t a = Classe("3A"), b = Classe("3B");
  const uint32_t libre = Eleve("LIBRE"), note = Eleve("NOTE"), autre = Eleve("AUTRE");
  Inscrire(note, b, Jour(2024, 1, 10));
  Noter(note);
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  Placer(400, 500);
  ASSERT_TRUE(ElevesListeSelection().empty());

  const std::vector<uint32_t> choix = {libre, note, autre};
  int ouvertures = 0;
  QStringList titres, boutons;
  // Each showing of the dialog: the next student chosen and validated, then "Fermer".
  auto choisir = [&] {
    ++ouvertures;
    titres << FicheSelection->windowTitle();
    boutons << FicheSelection->BoutonAnnuler->text();
    if (static_cast<std::size_t>(ouvertures) > choix.size()) return FicheSelection->BoutonAnnuler->click();
    const uint32_t e = choix[static_cast<std::size_t>(ouvertures - 1)];
    auto ligne = [](bool Element, uint32_t Numero) {
      for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
        if (FicheSelection->AllerALigne(r) && (TableSelection->EstElement != 0) == Element &&
            static_cast<uint32_t>(TableSelection->Numero) == Numero)
          return r;
      return 0;
    };
    auto cocher = [](int32_t r) {
      FicheSelection->ListeSelection->ViderSelection();
      FicheSelection->ListeSelection->SelectionnerLigne(static_cast<uint32_t>(r));
      FicheSelection->ListeSelectionSurSelection();
    };
    int32_t r = ligne(true, e);
    if (r == 0) {
      // A student of another class is under its heading, which opens when picked.
      AllerAEnregistrement(TableEleves, e);
      if (const int32_t entete = ligne(false, TableEleves->Annees[1].Classe); entete > 0) cocher(entete);
      r = ligne(true, e);
    }
    if (r == 0) return FicheSelection->BoutonAnnuler->click();
    cocher(r);
    FicheSelection->BoutonValider->click();
  };
  {
    const AChaqueOuverture filtre(FicheSelection, choisir);
    Liste()->Liste()->SaisirLigneCreation({0, 1});
  }

  EXPECT_EQ(ouvertures, 4);
  EXPECT_EQ(titres, QStringList(4, QString::fromUtf8("Elèves")));
  EXPECT_EQ(boutons, QStringList(4, QStringLiteral("Fermer")));
  EXPECT_EQ(Interaction.Messages,
            std::vector<QString>{QString::fromUtf8("L'élève NOTE ne peut changer de classe car il a déjà des notes.")});
  for (auto [e, c] : {std::pair{libre, a}, {note, b}, {autre, a}}) {
    AllerAEnregistrement(TableEleves, e);
    EXPECT_EQ(TableEleves->Annees[1].Classe, c) << TableEleves->Nom.EnQString().toStdString();
  }
  EXPECT_EQ(ElevesListeSelection(), (std::vector<uint32_t>{autre, libre}));
}

// Thirty students put in a class with one dialog: on the creation row of the class's pick list,
// the first student clicked and the last one Shift-clicked select them all; one validation puts
// them all in the class, and "Fermer" on the dialog shown again ends the adding.
TEST_F(ListeElevesSelection, TrenteElevesDansUneClasseEnUnSeulChoix) {
  OngletCourant = OngletRessources;
  FicheSelection = new TFicheSelection;
  const uint32_t a = Classe("2A");
  std::vector<uint32_t> eleves;
  for (int i = 1; i <= 30; ++i) {
    const std::string nom = "ELEVE" + std::to_string(10 + i);
    eleves.push_back(Eleve(nom.c_str()));
  }
  FixerMaintenantAppartenances(Horloge);
  Choisir(3, {a});
  AfficherListeElevesSelection(&Hote);
  RafraichirListeElevesSelection(true);
  Placer(400, 500);
  int ouvertures = 0;
  uint32_t choisis = 0;
  auto choisir = [&] {
    if (++ouvertures > 1) return FicheSelection->BoutonAnnuler->click();
    TVekStringList* l = FicheSelection->ListeSelection;
    int32_t premiere = 0, derniere = 0;
    for (int32_t r = 1; r <= FicheSelection->NombreLignesSelection(); ++r)
      if (FicheSelection->AllerALigne(r) && TableSelection->EstElement != 0) {
        if (premiere == 0) premiere = r;
        derniere = r;
      }
    ASSERT_GT(premiere, 0);
    auto clic = [l](int32_t r, Qt::KeyboardModifiers m) {
      l->SetTopRow(std::max(l->FixedRows(), r - 1 - 2));
      const QPoint p = l->CellRect(0, r - 1 + l->FixedRows()).center();
      QTest::mouseClick(l->viewport(), Qt::LeftButton, m, p);
    };
    clic(premiere, Qt::NoModifier);
    clic(derniere, Qt::ShiftModifier);
    choisis = l->NombreLignesSelectionnees();
    FicheSelection->BoutonValider->click();
  };
  {
    const AChaqueOuverture filtre(FicheSelection, choisir);
    Liste()->Liste()->SaisirLigneCreation({0, 1});
  }

  EXPECT_EQ(ouvertures, 2);
  EXPECT_EQ(choisis, 30u);
  for (uint32_t e : eleves) {
    AllerAEnregistrement(TableEleves, e);
    EXPECT_EQ(TableEleves->Annees[1].Classe, a) << TableEleves->Nom.EnQString().toStdString();
  }
  EXPECT_EQ(ElevesListeSelection().size(), 30u);
}

// Removal: the selected row dragged out of the list asks the model's question; "Oui" takes the
// student out of the selected class or group (his other groups stay) and off the list; "Non"
// changes nothing.
TEST_F(ListeElevesSelection, RetraitEnGlissantHorsDeLaListe) {
  OngletCourant = OngletRessources;
  const uint32_t a = Classe("3A");
  const uint32_t latin = Groupe("Latin"), grec = Groupe("Grec");
  struct Cas {
    uint8_t Genre;
    int Reponse;
    const char* Question;
    QStringList Lignes;
  } cas[] = {
      {3, mrNo, "Voulez-vous retirer cet éléve de sa classe ?", {"CLASSE"}},
      {3, mrYes, "Voulez-vous retirer cet éléve de sa classe ?", {}},
      {4, mrNo, "Voulez-vous supprimer cet élève de ce groupe ?", {"GROUPE"}},
      {4, mrYes, "Voulez-vous supprimer cet élève de ce groupe ?", {}},
  };
  for (const Cas& c : cas) {
    const uint32_t e = Eleve(c.Genre == 3 ? "CLASSE" : "GROUPE");
    Inscrire(e, a, Jour(2024, 1, 10));
    for (uint32_t g : {latin, grec}) ASSERT_TRUE(AjouterRelationGroupeEleve(e, g));
    FixerMaintenantAppartenances(Horloge);
    ListeRessourceCourante = c.Genre;
    if (c.Genre == 3)
      Choisir(3, {a});
    else
      Choisir(4, {latin});
    AfficherListeElevesSelection(&Hote);
    RafraichirListeElevesSelection(true);
    Placer(400, 500);
    const int32_t ligne = LigneDe(e);
    ASSERT_GT(ligne, 0);
    TVekStringList* l = Liste()->Liste();
    const QPoint p = l->CellRect(0, l->FixedRows() + ligne - 1).center();
    Interaction.Messages.clear();
    Interaction.Reponses = {c.Reponse};
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, p);
    // Moved more than 5 pixels the ghost shows at once; released outside the list.
    QMouseEvent glisse(QEvent::MouseMove, p + QPoint(0, 8), l->viewport()->mapToGlobal(p + QPoint(0, 8)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l->viewport(), &glisse);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, QPoint(-30, p.y()));
    EXPECT_EQ(Interaction.Messages, std::vector<QString>{QString::fromUtf8(c.Question)});
    const bool retire = c.Reponse == mrYes;
    AllerAEnregistrement(TableEleves, e);
    if (c.Genre == 3) {
      EXPECT_EQ(TableEleves->Annees[1].Classe, retire ? 0u : a);
    } else {
      EXPECT_EQ(EleveDansGroupe(latin), !retire);
      EXPECT_TRUE(EleveDansGroupe(grec));
    }
    EXPECT_EQ(Lignes(), c.Lignes);
    MasquerListeElevesSelection();
    LibererFichesDifferees();
    SupprimerEleveNumero(e);
  }
}

}  // namespace
