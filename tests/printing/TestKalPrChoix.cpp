#include "KalPrChoix.h"

#include "DemandeDirecte.h"
#include "DemandeEcrans.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffReleve.h"
#include "EcnLstClasse.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstService.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcoleServices.h"
#include "KalAffEleve.h"
#include "KalAffNote.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "KalAffResultatSimulationVisualisation.h"
#include "KalAffService.h"
#include "KalColon.h"
#include "KalPeriode.h"
#include "KalShell.h"
#include "Comparai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Three classes (2nde A with two students, 2nde B with one, 1ere C with none today), two
// teachers (Martin teaching 2nde A and 2nde B) and the Latin group of two students.
class Documents : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    const uint32_t anna = Eleve(103, "Anna", ClasseA);
    Membre(300, ClasseA, Yann);
    Membre(301, ClasseA, anna);
    Membre(302, ClasseB, Maiwenn);
    DansGroupe(Yann, Latin);
    DansGroupe(Maiwenn, Latin);
    AllerAEnregistrement(TableProfesseurs, Durand);
    TableProfesseurs->Extrait = 1;
    ModifierEnregistrement(TableProfesseurs);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    ASSERT_NE(Service(Martin, Anglais, ClasseA, 0), 0u);
    ASSERT_NE(Service(Martin, Anglais, ClasseB, 0), 0u);
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    LibererEnsemble(SelectionListeElevesSelection);
    VuesDonneeClasse.Courante = VuesDonneeGroupe.Courante = 0;
    ReleveOuvert = false;
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  static void Choisir(uint8_t Liste, std::initializer_list<uint32_t> Records) {
    for (uint32_t r : Records) AjouterElement(r, DescripteursListesRessources[Liste].Selection);
  }
  InteractionReponses Interaction;
};

TEST_F(Documents, ParOngletListeEtChoix) {
  struct Cas {
    uint8_t Onglet, Liste, VueClasses, VueGroupes;
    bool Releve;
    uint32_t Selection, Extraction, Tout;
  };
  const Cas cas[] = {
      {1, 1, 1, 1, false, 0, 0, 1},  // one subject besides the reserved record
      {1, 2, 1, 1, false, 1, 1, 2},  // Durand is extracted
      {1, 3, 1, 1, false, 2, 0, 3},
      {1, 3, 2, 1, false, 7, 3, 4},  // student sheets: the pick list, then the students by their class field
      {1, 4, 1, 1, false, 1, 0, 1},
      {1, 4, 1, 2, false, 7, 2, 2},
      {1, 5, 1, 1, false, 2, 2, 4},
      {2, 1, 1, 1, false, 0, 0, 0},
      {2, 2, 1, 1, false, 1, 1, 1},  // Martin alone has services
      {2, 3, 1, 1, false, 2, 2, 2},  // 2nde A and 2nde B
      {2, 4, 1, 1, false, 1, 1, 0},
      {2, 5, 1, 1, false, 0, 0, 0},
      {3, 3, 1, 1, true, 7, 2, 3},
      {3, 3, 1, 1, false, 0, 1, 2},  // grade tables: no service chosen; Martin's in 2nde A and B
      {4, 2, 1, 1, false, 1, 1, 2},
      {4, 3, 1, 1, false, 1, 2, 3},
      {4, 4, 1, 1, false, 1, 0, 1},  // a table per group
      {4, 1, 1, 1, false, 0, 0, 1},  // no subject chosen; "Tout": one table of the classes
      {5, 0, 1, 1, false, 7, 2, 3},
      {5, 3, 1, 1, false, 7, 2, 3},
      {5, 5, 1, 1, false, 2, 2, 4},
      {5, 1, 1, 1, false, 0, 0, 0},
      {0, 1, 1, 1, false, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    // Martin, 2nde A and 1ere C, Latin, Yann and Maïwenn selected; seven rows picked.
    TDemandeImpression d = DemandeDe(c.Onglet, c.Liste, {Martin}, ChoixSelection, 2);
    for (uint32_t r : {ClasseA, ClasseC}) AjouterElement(r, d.Selection(3));
    AjouterElement(Latin, d.Selection(4));
    for (uint32_t r : {Yann, Maiwenn}) AjouterElement(r, d.Selection(5));
    d.LignesElevesChoisies = 7;
    d.VueClasses = c.VueClasses;  // the data tabs' own views
    d.VueGroupes = c.VueGroupes;
    d.ReleveNotes = c.Releve;
    const uint32_t attendu[3] = {c.Selection, c.Extraction, c.Tout};
    for (uint8_t choix = 0; choix < 3; ++choix)
      EXPECT_EQ(NombreDocumentsAImprimer(d, choix), attendu[choix])
          << "onglet " << int(c.Onglet) << " liste " << int(c.Liste) << " choix " << int(choix);
    EXPECT_EQ(NombreDocumentsAImprimer(d, 3), 0u);
  }
}

// A teacher main teacher of 2nde A: "Tout" counts only that class where his pages show him no
// other (the statements, the report cards, the simulations), every class elsewhere.
TEST_F(Documents, ToutDUnEnseignantCompteSesClassesDeProfPrincipal) {
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->ProfesseurPrincipal = Martin;
  ModifierEnregistrement(TableClasses);
  struct Cas {
    uint8_t Onglet;
    bool Releve, Simulations;
    uint32_t Chef, Enseignant;
  };
  const Cas cas[] = {
      {3, true, false, 3, 2},   // statements: the students of 2nde A
      {5, false, false, 3, 2},  // report cards
      {4, false, true, 3, 1},   // simulations: 2nde A
      {4, false, false, 3, 3},  // class results: every class
  };
  for (const Cas& c : cas) {
    TDemandeImpression d = DemandeDe(c.Onglet, 3, {});
    d.ReleveNotes = c.Releve;
    d.Simulations = c.Simulations;
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), c.Chef) << int(c.Onglet) << c.Simulations;
    d.ProfesseurPrincipal = Martin;
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), c.Enseignant) << int(c.Onglet) << c.Simulations;
  }
}

// The base hides the other teachers' information: a teacher sees 2nde A alone (the other classes
// not visible to him), and "Tout" counts only it and its students; the head counts every one.
TEST_F(Documents, ToutDUnEnseignantSousMasqueCompteLesClassesQuIlVoit) {
  for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
    AllerAEnregistrement(TableClasses, c);
    TableClasses->Visible = c == ClasseA ? 1 : 0;
    ModifierEnregistrement(TableClasses);
  }
  struct Cas {
    uint8_t Onglet, Liste, VueClasses;
    uint32_t Chef, Enseignant;
  };
  const Cas cas[] = {
      {1, 3, 1, 3, 1},  // class list
      {1, 3, 2, 4, 2},  // student sheets: Yann and Anna of 2nde A
      {1, 5, 1, 4, 2},  // student list
      {4, 3, 1, 3, 1},  // results by class
      {4, 1, 1, 1, 1},  // the one table of the classes by subject
  };
  for (const Cas& c : cas) {
    TDemandeImpression d = DemandeDe(c.Onglet, c.Liste, {});
    d.VueClasses = c.VueClasses;
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), c.Chef) << int(c.Onglet) << " " << int(c.Liste);
    d.MasquerAutresClasses = true;
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), c.Enseignant) << int(c.Onglet) << " " << int(c.Liste);
  }
  // Nothing visible: not even the subjects' table of the classes.
  AllerAEnregistrement(TableClasses, ClasseA);
  TableClasses->Visible = 0;
  ModifierEnregistrement(TableClasses);
  TDemandeImpression d = DemandeDe(4, 1, {});
  d.MasquerAutresClasses = true;
  EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), 0u);
}

// The base hides the other teachers' information: a teacher sees the Latin group alone (Grec is
// not visible to him). The group list and the results by group count only Latin, whatever the
// extraction flags; the head counts both groups.
TEST_F(Documents, UnEnseignantSousMasqueNeCompteQueLesGroupesQuIlVoit) {
  auto grec = Zero<TypeGroupe>();
  grec.Identifiant = 111;
  grec.Nom = "Grec";
  const uint32_t Grec = Inserer(TableGroupes, grec);
  for (uint32_t g : {Latin, Grec}) {
    AllerAEnregistrement(TableGroupes, g);
    TableGroupes->Visible = g == Latin ? 1 : 0;
    TableGroupes->Extrait = 1;  // a teacher's read extracts every group
    ModifierEnregistrement(TableGroupes);
  }
  struct Cas {
    uint8_t Onglet, VueGroupes, Choix;
    uint32_t Chef, Enseignant;
  };
  const Cas cas[] = {
      {1, 1, ChoixExtraction, 2, 1},
      {1, 1, ChoixTout, 2, 1},
      {4, 1, ChoixTout, 2, 1},  // a results table per group
  };
  for (const Cas& c : cas) {
    TDemandeImpression d = DemandeDe(c.Onglet, 4, {});
    d.VueGroupes = c.VueGroupes;
    EXPECT_EQ(NombreDocumentsAImprimer(d, c.Choix), c.Chef) << int(c.Onglet) << " " << int(c.VueGroupes) << " " << int(c.Choix);
    d.MasquerAutresClasses = true;
    EXPECT_EQ(NombreDocumentsAImprimer(d, c.Choix), c.Enseignant)
        << int(c.Onglet) << " " << int(c.VueGroupes) << " " << int(c.Choix);
  }
}

// The grades tab counts the picked students while the statement screen is open, the classes' once it is closed.
TEST_F(Documents, ReleveOuvertSurLEcran) {
  Choisir(3, {ClasseA, ClasseC});
  OngletCourant = 3;
  ListeRessourceCourante = 3;
  TVekPanel hote;
  hote.resize(600, 400);
  AfficherReleve(&hote);
  ASSERT_TRUE(ReleveOuvert);
  for (uint32_t ligne = 1; ligne <= 7; ++ligne) AjouterElement(ligne, SelectionListeElevesSelection);
  EXPECT_EQ(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixSelection), 7u);
  EXPECT_EQ(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixTout), 3u);
  FermerReleve();
  EXPECT_FALSE(ReleveOuvert);
  EXPECT_EQ(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixSelection), 0u);
  EXPECT_EQ(NombreDocumentsAImprimer(DemandeImpressionEcrans(), ChoixTout), 2u);
  LibererFichesDifferees();
}

TEST_F(Documents, AucuneMatiereSansAutreQueLaReservee) {
  EXPECT_FALSE(AucuneMatiere());
  AllerAEnregistrement(TableMatieres, Anglais);
  SupprimerEnregistrement(TableMatieres);
  EXPECT_EQ(NombreDocumentsAImprimer(DemandeDe(1, 1, {}), 2), 0u);
  EXPECT_TRUE(AucuneMatiere());
}

TEST_F(Documents, EnsemblesDuMoteurDeListes) {
  // Durand and Martin selected in the teachers list.
  auto demande = [this](uint8_t Choix) { return DemandeDe(0, 0, {Durand, Martin}, Choix, 2); };
  auto nomsDe = [](const TypeTableauIndices& e) {
    std::vector<QString> noms;
    for (uint32_t i = 1; i <= e.Nombre; ++i) {
      AllerAPosition(TableProfesseurs, 2, e[i]);
      noms.push_back(TableProfesseurs->Nom.EnQString());
    }
    return noms;
  };
  TypeTableauIndices e;
  EXPECT_TRUE(EnsembleProfesseursAImprimer(demande(ChoixSelection), e));
  EXPECT_EQ(e.Nombre, 2u);
  EXPECT_TRUE(EnsembleProfesseursAImprimer(demande(ChoixExtraction), e));
  EXPECT_EQ(nomsDe(e), (std::vector<QString>{u"Durand"_s}));
  EXPECT_TRUE(EnsembleProfesseursAImprimer(demande(ChoixTout), e));
  EXPECT_EQ(e.Nombre, 2u);
  EXPECT_EQ(EnsembleClassesAImprimer(demande(ChoixTout), e), true);
  EXPECT_EQ(e.Nombre, 3u);
  EXPECT_FALSE(EnsembleGroupesAImprimer(demande(ChoixExtraction), e));
  LibererEnsemble(e);
}

// Grade tables: Martin has a service in 2nde A (with its sub-service) and one in 2nde B,
// Durand the Latin group's service (one part per class of the group); one assignment, in
// Martin's 2nde A service, in period 1.
TEST_F(Documents, TablesDeNotesParServiceParentOuAvecDevoirs) {
  uint32_t anglaisA = 0;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0 && anglaisA == 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Professeur == Martin && TableServices->Classe == ClasseA) anglaisA = NumeroEnregistrement(TableServices);
  ASSERT_NE(anglaisA, 0u);
  AllerAEnregistrement(TableServices, anglaisA);
  auto oral = *TableServices;
  oral.Identifiant = 500;
  oral.EstService = 0;
  oral.Parent = anglaisA;
  oral.Matiere = Oral;
  Inserer(TableServices, oral);
  const uint32_t latin = Service(Durand, Anglais, 0, Latin);
  ASSERT_NE(latin, 0u);
  uint32_t parties = 0;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Parent == latin && NumeroEnregistrement(TableServices) != latin) ++parties;
  ASSERT_EQ(parties, 2u);  // 2nde A and 2nde B
  Devoir(anglaisA, 1, {Yann});
  const uint8_t mode = ModeSelectionPeriode, type = TypeNotationCourant;
  const int32_t periode = PeriodeChoisieParType[1];
  TypeNotationCourant = 1;
  PeriodeChoisieParType[1] = 3;
  struct Cas {
    const char* Nom;
    uint8_t SansNote, Mode, Liste;
    std::initializer_list<uint32_t> Choisis;
    uint32_t ServiceChoisi, Selection, Extraction, Tout;
  };
  const Cas cas[] = {
      // One table per parent: the sub-service and the group's parts count once.
      {"professeurs", 1, 0, 2, {Martin}, 7, 1, 2, 3},
      {"professeurs sans service choisi", 1, 0, 2, {Martin}, 0, 0, 2, 3},
      {"classes", 1, 0, 3, {ClasseA, ClasseC}, 7, 1, 2, 4},
      {"groupes", 1, 0, 4, {Latin}, 7, 1, 1, 1},
      // Only the services with an assignment in the selected periods.
      {"professeurs avec devoirs", 0, 0, 2, {Martin}, 7, 1, 1, 1},
      {"classes avec devoirs", 0, 0, 3, {ClasseA, ClasseC}, 7, 1, 1, 1},
      {"classes choisies sans devoir", 0, 0, 3, {ClasseB, ClasseC}, 7, 0, 0, 1},
      {"groupe sans devoir", 0, 0, 4, {Latin}, 7, 0, 0, 0},
      {"devoir hors des periodes choisies", 0, 2, 3, {ClasseA}, 7, 0, 0, 0},
      {"les eleves n'ont pas de tables", 1, 0, 5, {Yann}, 7, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    ModeSelectionPeriode = c.Mode;
    TDemandeImpression d = DemandeDe(OngletNotes, c.Liste, c.Choisis);
    d.ServiceChoisi = c.ServiceChoisi;
    d.AvecServicesSansNote = c.SansNote;
    const uint32_t attendu[3] = {c.Selection, c.Extraction, c.Tout};
    for (uint8_t choix = 0; choix < 3; ++choix) EXPECT_EQ(NombreDocumentsAImprimer(d, choix), attendu[choix]) << c.Nom << " " << int(choix);
  }
  ModeSelectionPeriode = mode;
  TypeNotationCourant = type;
  PeriodeChoisieParType[1] = periode;
}

// Teachers come out in name order whatever order they were selected or created in.
TEST_F(Documents, LesProfesseursChoisisSortentParNom) {
  auto prof = Zero<TypeProfesseur>();
  prof.Identifiant = 72;
  prof.Nom = "Abalain";
  const uint32_t abalain = Inserer(TableProfesseurs, prof);
  TypeTableauIndices e;
  ASSERT_TRUE(EnsembleProfesseursAImprimer(DemandeDe(0, 0, {Martin, abalain}, ChoixSelection, 2), e));
  std::vector<QString> noms;
  for (uint32_t i = 1; i <= e.Nombre; ++i) {
    AllerAPosition(TableProfesseurs, 2, e[i]);
    noms.push_back(TableProfesseurs->Nom.EnQString());
  }
  EXPECT_EQ(noms, (std::vector<QString>{u"Abalain"_s, u"Martin"_s}));
  LibererEnsemble(e);
}

// The subject list's rows, from its row table, without the list on screen: every row, none
// selected.
TEST_F(Documents, LignesDesMatieresEtDesGroupes) {
  CreerTableTri(TableTriMatieres);
  for (uint32_t n : {3u, 1u, 2u}) {
    std::memset(static_cast<void*>(TableTriMatieres), 0, sizeof(TypeLigneTri));
    TableTriMatieres->NumeroLigne = n;
    CleDeTri(QString::number(10 - n), TableTriMatieres->CleTri1);
    AjouterEnregistrement(TableTriMatieres);
  }
  auto g = Zero<TypeGroupe>();
  g.Identifiant = 111;
  g.Nom = "Breton";
  g.Extrait = 1;
  const uint32_t breton = Inserer(TableGroupes, g);
  TableTriGroupes = {{u"B"_s, u"Breton"_s, breton, 0}, {u"L"_s, u"Latin"_s, Latin, 2}};
  TypeTableauIndices e;
  struct Cas {
    uint8_t Choix;
    std::vector<uint32_t> Matieres, Groupes;
  };
  const Cas cas[] = {{ChoixSelection, {}, {}}, {ChoixExtraction, {1, 2, 3}, {1}}, {ChoixTout, {1, 2, 3}, {1, 2}}};
  for (const Cas& c : cas) {
    ChoixDocuments = c.Choix;
    EXPECT_EQ(EnsembleLignesMatieresAImprimer(DemandeImpressionEcrans(), e), !c.Matieres.empty());
    EXPECT_EQ(std::vector<uint32_t>(e.Elements.begin(), e.Elements.begin() + e.Nombre), c.Matieres) << int(c.Choix);
    EXPECT_EQ(EnsembleLignesGroupesAImprimer(DemandeImpressionEcrans(), e), !c.Groupes.empty());
    EXPECT_EQ(std::vector<uint32_t>(e.Elements.begin(), e.Elements.begin() + e.Nombre), c.Groupes) << int(c.Choix);
  }
  // Index 1 orders the rows by their keys: record 3 first.
  AllerAPosition(TableTriMatieres, 1, 1);
  EXPECT_EQ(uint32_t{TableTriMatieres->NumeroLigne}, 3u);
  ChoixDocuments = ChoixSelection;
  TableTriGroupes.clear();
  DetruireTableTri(TableTriMatieres);
  EXPECT_FALSE(EnsembleLignesMatieresAImprimer(DemandeImpressionEcrans(), e));
  LibererEnsemble(e);
}

// The subject row of the list engine's work table, the equivalence table left where it was.
TEST_F(Documents, LigneDeMatiere) {
  TypeLigneMatiere* table = nullptr;
  CreerTable(table, 0, 1);
  DefinirIndex(table, 1, 1, false);
  DefinirCle(table, 1, 1, &table->Cle, sizeof table->Cle, ComparaisonEntiersLongs);
  auto meta = Zero<TypeMetaMatiere>();
  meta.Identifiant = 81;
  meta.Nom = "Sciences";
  const uint32_t sciences = Inserer(TableMetaMatieres, meta);
  AllerAEnregistrement(TableMetaMatieres, sciences);
  AllerAEnregistrement(TableMatieres, Anglais);
  AjouterLigneMatiere(table);
  EXPECT_EQ(NumeroEnregistrement(TableMetaMatieres), sciences);
  ASSERT_EQ(NombreEnregistrements(table), 1u);
  PremierEnregistrement(table, 1);
  EXPECT_EQ(uint8_t{table->Genre}, 1);
  EXPECT_EQ(int32_t{table->Cle}, 0);
  EXPECT_EQ(uint32_t{table->Matiere}, Anglais);
  EXPECT_EQ(table->Code.EnQString(), u"ANG"_s);
  EXPECT_EQ(table->Libelle.EnQString(), u"Anglais"_s);
  EXPECT_EQ(table->MetaMatiere.EnQString(), u"Langues"_s);
  DetruireTable(table);
}

// The class list on screen, in name order: 1ere C, 2nde A, 2nde B.
class LignesDesClasses : public Documents {
 protected:
  void SetUp() override {
    Documents::SetUp();
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Visible = 1;
      TableClasses->Extraite = 1;
      ModifierEnregistrement(TableClasses);
    }
    FicheListeClasses = new TFicheListeClasses;
    InstallerListeClasses();
    DescripteursListesRessources[3].Liste = ZoneListeRessource(3)->Liste();
    InitialiserEnsemble(DescripteursListesRessources[3].Selection);
    OngletCourant = OngletRessources;
    Hote.resize(600, 400);
    PermuterListeRessource(3, &Hote, 0);
    // Listed, then no longer extracted.
    AllerAEnregistrement(TableClasses, ClasseA);
    TableClasses->Extraite = 0;
    ModifierEnregistrement(TableClasses);
  }
  void TearDown() override {
    FermerListeRessource();
    DescripteursListesRessources[3].Liste = nullptr;
    delete FicheListeClasses;
    FicheListeClasses = nullptr;
    ChoixDocuments = ChoixSelection;
    Documents::TearDown();
  }
  // The classes of the rows of a set, by name.
  static std::vector<QString> Classes(const TypeTableauIndices& e) {
    std::vector<QString> noms;
    for (uint32_t i = 1; i <= e.Nombre; ++i) {
      AllerAPosition(TableTriClasses, 1, e[i]);
      AllerAEnregistrement(TableClasses, TableTriClasses->NumeroLigne);
      noms.push_back(TableClasses->Nom.EnQString());
    }
    return noms;
  }
  TVekPanel Hote;
};

TEST_F(LignesDesClasses, ChoisiesExtraitesOuToutes) {
  ASSERT_NE(TableTriClasses, nullptr);
  for (uint32_t c : {ClasseB, ClasseC})
    FicheListeClasses->Liste->SelectionnerLigne(static_cast<uint32_t>(FicheListeClasses->LigneEnregistrement(c)));
  AllerAEnregistrement(TableClasses, ClasseA);
  struct Cas {
    uint8_t Choix;
    std::vector<QString> Noms;
  };
  const Cas cas[] = {
      {ChoixSelection, {u"1ere C"_s, u"2nde B"_s}},  // the list's order, not the order of the picks
      {ChoixExtraction, {u"1ere C"_s, u"2nde B"_s}},
      {ChoixTout, {u"1ere C"_s, u"2nde A"_s, u"2nde B"_s}},
  };
  TypeTableauIndices e;
  for (const Cas& c : cas) {
    ChoixDocuments = c.Choix;
    EXPECT_TRUE(EnsembleLignesClassesAImprimer(DemandeImpressionEcrans(), e));
    EXPECT_EQ(Classes(e), c.Noms) << int(c.Choix);
    // The class table keeps its record through the walk.
    AllerAEnregistrement(TableClasses, ClasseA);
    EnsembleLignesClassesAImprimer(DemandeImpressionEcrans(), e);
    EXPECT_EQ(NumeroEnregistrement(TableClasses), ClasseA);
  }
  FicheListeClasses->Liste->ViderSelection();
  ChoixDocuments = ChoixSelection;
  EXPECT_FALSE(EnsembleLignesClassesAImprimer(DemandeImpressionEcrans(), e));
  LibererEnsemble(e);
}

// The print command takes into the request the sorts and options the screens show; a request
// built without screens has the values of a program just started.
TEST(DemandeEcrans, LesTrisEtOptionsDesEcrans) {
  const TDemandeImpression neuve;
  const TDemandeImpression initiale = DemandeImpressionEcrans();
  EXPECT_EQ(neuve.ColonnesTriServices, initiale.ColonnesTriServices);
  EXPECT_EQ(neuve.AvecSousServicesResultats, initiale.AvecSousServicesResultats);
  EXPECT_EQ(neuve.ColonneTriSimulation, initiale.ColonneTriSimulation);
  EXPECT_EQ(neuve.AvecRepartition, initiale.AvecRepartition);
  EXPECT_EQ(neuve.AvecMoyenneNiveau, initiale.AvecMoyenneNiveau);

  ContexteGrilleNotes grille;
  grille.ColonneTri = 3;
  ContexteGrille = &grille;
  ResultatsProfesseurEcran.ColonneTri = 2;
  ContexteSimulation.ColonneTri = 4;
  AffichageEleves.ColonneTri = "ColPrenomEleve";
  AffichageEleves.NumeroTri = 5;
  ColonnesTriServices[2][0] = u"ColServiceEleve"_s;
  AvecRepartition = 0;
  AvecMoyenneNiveau = 1;
  ContexteTableauMoyennes()->ColonneTri = 6;
  ContexteTableauMoyennes()->Services.AvecSousServices = 0;
  TDemandeImpression d = DemandeImpressionEcrans();
  EXPECT_EQ(d.ColonneTriGrille, 3);
  EXPECT_EQ(d.ColonneTriResultatsProfesseur, 2);
  EXPECT_EQ(d.ColonneTriSimulation, 4);
  EXPECT_EQ(d.ColonneTriEleves, "ColPrenomEleve");
  EXPECT_EQ(d.NumeroTriEleves, 5);
  EXPECT_EQ(d.ColonnesTriServices[2][0], u"ColServiceEleve"_s);
  EXPECT_EQ(d.ColonnesTriServices[0][1], u"ColServiceProfesseur"_s);
  EXPECT_EQ(d.AvecRepartition, 0);
  EXPECT_EQ(d.AvecMoyenneNiveau, 1);
  EXPECT_EQ(d.ColonneTriResultatsClasses, 6);
  EXPECT_EQ(d.AvecSousServicesResultats, 0);
  EXPECT_EQ(d.ListeServicesAffichee, &ListeServicesEcran);
  // A simulation view shown gives its own sort.
  ContexteVisualisationSimulation vue;
  vue.ColonneTri = 7;
  ContexteVisualisationSimulationCourant = &vue;
  EXPECT_EQ(DemandeImpressionEcrans().ColonneTriSimulation, 7);

  ContexteVisualisationSimulationCourant = nullptr;
  ContexteGrille = nullptr;
  ResultatsProfesseurEcran.ColonneTri = 0;
  ContexteSimulation.ColonneTri = 0;
  AffichageEleves.ColonneTri = "";
  AffichageEleves.NumeroTri = 0;
  ColonnesTriServices = initiale.ColonnesTriServices;
  AvecRepartition = initiale.AvecRepartition;
  AvecMoyenneNiveau = initiale.AvecMoyenneNiveau;
  ContexteTableauMoyennes()->ColonneTri = initiale.ColonneTriResultatsClasses;
  ContexteTableauMoyennes()->Services.AvecSousServices = initiale.AvecSousServicesResultats;
}

TEST(ChoixDocuments, ValeursInitialesEtRemiseAZero) {
  EXPECT_EQ(AvecServicesSansNote, 1);
  ChoixDocuments = ChoixTout;
  NombreCopies = 12;
  ReinitialiserChoixDocuments();
  EXPECT_EQ(ChoixDocuments, ChoixSelection);
  EXPECT_EQ(NombreCopies, 1);
}

}  // namespace
