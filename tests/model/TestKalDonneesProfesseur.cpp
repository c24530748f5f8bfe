#include "KalDonneesProfesseur.h"

#include "BaseExemple.h"
#include "GenerateurEcole.h"
#include "KalClasse.h"
#include "KalCorrespondances.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalRelationDevoirService.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalTables.h"

#include "TableInd.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

using Ensemble = std::set<uint32_t>;

Ensemble Contenu(const TypeTableauIndices& t) { return Ensemble(t.Elements.begin(), t.Elements.begin() + t.Nombre); }

uint32_t Id(int32_t Section, uint32_t Numero) {
  IdentifiantDEnregistrement(Numero, Section);
  return Numero;
}

// A school of two classes, built once; each test starts from its image.
class DonneesProfesseur : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FixerInteraction(&InteractionSuite);
    ReinitialiserEtat();
    Ecole = new EcoleGeneree(GenererEcole(ParametresEcole{50, 3}));
    Image = new OctetsBruts(ImageBase());
  }
  static void TearDownTestSuite() {
    DetruireToutesTables();
    delete Ecole;
    delete Image;
    Ecole = nullptr;
    Image = nullptr;
    FixerInteraction(nullptr);
  }
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    ASSERT_TRUE(RestaurerImageBase(*Image));
  }
  void TearDown() override { FixerInteraction(nullptr); }

  // The sets of the copy of teacher record p.
  static TypeListesCopie Collecter(uint32_t p) {
    std::unique_ptr<TypeListesCopie> l;
    InitialiserListesCopie(l);
    AllerAEnregistrement(TableProfesseurs, p);
    CollecterDonneesProfesseur(*l);
    TypeListesCopie copie = *l;
    LibererListesCopie(l);
    return copie;
  }

  // A plain service of the first class and its teacher (record numbers).
  static void ServiceDeClasse(uint32_t& Service, uint32_t& Professeur) {
    for (uint32_t s : Ecole->Classes[0].Services) {
      AllerAEnregistrement(TableServices, s);
      if (TableServices->Groupe == 0 && TableServices->EstService != 0) {
        Service = s;
        Professeur = TableServices->Professeur;
        return;
      }
    }
  }

  static uint32_t PositionService(uint32_t Service) {
    AllerAEnregistrement(TableServices, Service);
    return PositionDansIndex(TableServices, 2);
  }

  // The members of the current group that the screens list, by record number.
  static Ensemble ElevesVus() {
    Ensemble v;
    ParcourirElevesVusDuGroupe(
        [](void* d) {
          static_cast<Ensemble*>(d)->insert(NumeroEnregistrement(TableEleves));
          return false;
        },
        &v);
    return v;
  }

  // The members of group g that the copy holds, by record number.
  static Ensemble ElevesDeLaCopie(const TypeListesCopie& l, uint32_t g) {
    Ensemble v;
    for (uint32_t m : Contenu(l.Ensembles[SectionRelationsGroupeEleve - 1]))
      if (ChercherParIdentifiant(TableRelationsGroupeEleve, m) == StatutTrouve && TableRelationsGroupeEleve->Groupe == g)
        v.insert(TableRelationsGroupeEleve->Eleve);
    return v;
  }

  static inline EcoleGeneree* Ecole = nullptr;
  static inline OctetsBruts* Image = nullptr;
  static inline InteractionScriptee InteractionSuite;
  InteractionScriptee Interaction;
};

TEST_F(DonneesProfesseur, UnProfesseurSansServiceNeDonneQueLesReservesEtLesCivilites) {
  std::memset(static_cast<void*>(TableProfesseurs), 0, sizeof(TypeProfesseur));
  TableProfesseurs->Nom = "Seul";
  ASSERT_TRUE(AjouterProfesseur());
  const uint32_t p = NumeroEnregistrement(TableProfesseurs);
  const TypeListesCopie l = Collecter(p);

  Ensemble civilites;
  for (PremierEnregistrement(TableCivilites, 0); StatutTable > 0; EnregistrementSuivant(TableCivilites, 0))
    civilites.insert(TableCivilites->Identifiant);
  ASSERT_FALSE(civilites.empty());
  for (int32_t s = 1; s <= NombreSections; ++s) {
    SCOPED_TRACE(s);
    Ensemble attendu;
    if (s == SectionCivilites) attendu = civilites;
    if (s == SectionProfesseurs) attendu = {1, Id(SectionProfesseurs, p)};
    if (s == SectionClasses || s == SectionGroupes || s == SectionMatieres || s == SectionNiveaux) attendu = {1};
    EXPECT_EQ(Contenu(l.Ensembles[static_cast<std::size_t>(s - 1)]), attendu);
  }
}

TEST_F(DonneesProfesseur, SeulsLesElevesDeLaClasseAujourdhuiSontCopies) {
  uint32_t service = 0, professeur = 0;
  ServiceDeClasse(service, professeur);
  ASSERT_NE(service, 0u);
  // A student of the second class was in the first one until last year.
  const uint32_t classe = Ecole->Classes[0].Classe;
  const uint32_t eleve = Ecole->Classes[1].Eleves[0];
  ViderRelationClasseEleve(*TableRelationsClasseEleve);
  TableRelationsClasseEleve->Classe = classe;
  TableRelationsClasseEleve->Eleve = eleve;
  TableRelationsClasseEleve->Fin = AujourdhuiAppartenances() - 365;
  ASSERT_TRUE(AjouterRelationClasseEleve());
  const uint32_t ancienne = TableRelationsClasseEleve->Identifiant;

  const TypeListesCopie l = Collecter(professeur);
  const Ensemble appartenances = Contenu(l.Ensembles[SectionRelationsClasseEleve - 1]);
  const Ensemble eleves = Contenu(l.Ensembles[SectionEleves - 1]);
  EXPECT_EQ(appartenances.count(ancienne), 0u);
  for (uint32_t e : Ecole->Classes[0].Eleves) EXPECT_EQ(eleves.count(Id(SectionEleves, e)), 1u);
  EXPECT_TRUE(Contenu(l.Ensembles[SectionServices - 1]).count(PositionService(service)));
  EXPECT_TRUE(Contenu(l.Ensembles[SectionClasses - 1]).count(Id(SectionClasses, classe)));
}

TEST_F(DonneesProfesseur, UneNoteDUnEleveHorsDeLaCopieNEstPasCopiee) {
  // An assignment of a service of the first class, and its teacher.
  uint32_t devoir = 0, professeur = 0;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0 && devoir == 0;
       EnregistrementSuivant(TableRelationsDevoirService, 0)) {
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (TableServices->Classe != Ecole->Classes[0].Classe || TableServices->Groupe != 0) continue;
    devoir = TableRelationsDevoirService->Devoir;
    professeur = TableServices->Professeur;
  }
  ASSERT_NE(devoir, 0u);
  const uint32_t etranger = Ecole->Classes[1].Eleves[3];
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Note = 1500;
  TableNotesDEleve->Eleve = etranger;
  TableNotesDEleve->Devoir = devoir;
  ASSERT_TRUE(AjouterNoteDEleve());
  const uint32_t noteEtrangere = NumeroEnregistrement(TableNotesDEleve);
  ASSERT_TRUE(ChercherNoteDEleve(devoir, Ecole->Classes[0].Eleves[0]));
  const uint32_t noteDeLaClasse = NumeroEnregistrement(TableNotesDEleve);

  const TypeListesCopie l = Collecter(professeur);
  const Ensemble notes = Contenu(l.Ensembles[SectionNotesDEleve - 1]);
  EXPECT_TRUE(Contenu(l.Ensembles[SectionDevoirs - 1]).count(Id(SectionDevoirs, devoir)));
  EXPECT_EQ(notes.count(noteDeLaClasse), 1u);
  if (Contenu(l.Ensembles[SectionEleves - 1]).count(Id(SectionEleves, etranger)) == 0) {
    EXPECT_EQ(notes.count(noteEtrangere), 0u);
  }
}

TEST_F(DonneesProfesseur, UnServiceSansMatiereRecoitLaMatiereReservee) {
  uint32_t service = 0, professeur = 0;
  ServiceDeClasse(service, professeur);
  AllerAEnregistrement(TableServices, service);
  TableServices->Matiere = 0;
  ModifierEnregistrement(TableServices);

  const TypeListesCopie l = Collecter(professeur);
  AllerAEnregistrement(TableServices, service);
  ASSERT_EQ(ChercherParIdentifiant(TableMatieres, 1), StatutTrouve);
  EXPECT_EQ(TableServices->Matiere, NumeroEnregistrement(TableMatieres));
  EXPECT_TRUE(Contenu(l.Ensembles[SectionMatieres - 1]).count(1));
}

TEST_F(DonneesProfesseur, LeProfesseurPrincipalRecoitTousLesServicesEtAppreciationsGeneralesDeSaClasse) {
  uint32_t service = 0, professeur = 0;
  ServiceDeClasse(service, professeur);
  const ClasseGeneree& classe = Ecole->Classes[1];
  AllerAEnregistrement(TableClasses, classe.Classe);
  TableClasses->ProfesseurPrincipal = professeur;
  ModifierEnregistrement(TableClasses);
  ASSERT_TRUE(AjouterAppreciation(classe.Eleves[2], 0, 1, Ecole->Trimestres[0], QStringLiteral("Bon trimestre.")));
  const uint32_t generale = TableAppreciations->Identifiant;

  const TypeListesCopie l = Collecter(professeur);
  const Ensemble services = Contenu(l.Ensembles[SectionServices - 1]);
  uint32_t nombre = 0;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0)) {
    if (TableServices->Classe != classe.Classe || TableServices->Supprime != 0) continue;
    ++nombre;
    EXPECT_EQ(services.count(PositionDansIndex(TableServices, 2)), 1u) << NumeroEnregistrement(TableServices);
  }
  EXPECT_GT(nombre, 5u);
  EXPECT_EQ(Contenu(l.Ensembles[SectionAppreciations - 1]).count(generale), 1u);
  // Every sub-subject of a subject in the copy, and every grade's assignment, is in it too.
  const Ensemble matieres = Contenu(l.Ensembles[SectionMatieres - 1]);
  for (uint32_t sm : Contenu(l.Ensembles[SectionSousMatieres - 1])) {
    ASSERT_EQ(ChercherParIdentifiant(TableSousMatieres, sm), StatutTrouve);
    EXPECT_EQ(matieres.count(Id(SectionMatieres, TableSousMatieres->Matiere)), 1u);
  }
  const Ensemble devoirs = Contenu(l.Ensembles[SectionDevoirs - 1]);
  for (uint32_t n : Contenu(l.Ensembles[SectionNotesDEleve - 1])) {
    AllerAEnregistrement(TableNotesDEleve, n);
    EXPECT_EQ(devoirs.count(Id(SectionDevoirs, TableNotesDEleve->Devoir)), 1u);
  }
}

TEST_F(DonneesProfesseur, LeMarquageRendVisiblesLesSeulesDonneesDuProfesseur) {
  uint32_t service = 0, professeur = 0;
  ServiceDeClasse(service, professeur);
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0; EnregistrementSuivant(TableServices, 0)) {
    TableServices->Visible = 0;
    ModifierEnregistrement(TableServices);
  }
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0)) {
    TableClasses->Visible = 0;
    ModifierEnregistrement(TableClasses);
  }
  ProfesseurCourant = professeur;
  MarquerDonneesProfesseur();
  const TypeListesCopie l = Collecter(professeur);
  const Ensemble copie = Contenu(l.Ensembles[SectionServices - 1]);
  // Marked exactly where collected.
  for (PremierEnregistrement(TableServices, 2); StatutTable > 0; EnregistrementSuivant(TableServices, 2)) {
    const bool collecte = copie.count(PositionDansIndex(TableServices, 2)) != 0;
    EXPECT_EQ(TableServices->Visible != 0, collecte) << NumeroEnregistrement(TableServices);
  }
  AllerAEnregistrement(TableClasses, Ecole->Classes[0].Classe);
  EXPECT_EQ(TableClasses->Visible, 1);
  EXPECT_EQ(ProfesseurCourant, professeur);
}

// The base hides the other teachers' information and each teacher in turn logs in: every group
// shows him exactly the members his copy holds. The first class's main teacher, who also teaches
// the second class, sees the Spanish group of the two classes with the first class's members
// alone, the group's part in the second class being another teacher's. The head, and every
// teacher with the option off, see every member.
TEST_F(DonneesProfesseur, SurLaBaseMasqueeUnGroupeMontreLesElevesDeLaCopie) {
  const uint32_t premiere = Ecole->Classes[0].Classe, seconde = Ecole->Classes[1].Classe;
  uint32_t principal = 0;
  for (PremierEnregistrement(TableServices, 0); StatutTable > 0 && principal == 0; EnregistrementSuivant(TableServices, 0))
    if (TableServices->Classe == seconde && TableServices->Groupe == 0) principal = TableServices->Professeur;
  ASSERT_NE(principal, 0u);
  AllerAEnregistrement(TableClasses, premiere);
  TableClasses->ProfesseurPrincipal = principal;
  ModifierEnregistrement(TableClasses);
  std::vector<uint32_t> groupes;
  for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
    if (TableGroupes->Nom.Longueur != 0) groupes.push_back(NumeroEnregistrement(TableGroupes));
  ASSERT_FALSE(groupes.empty());
  const Ensemble premiers(Ecole->Classes[0].Eleves.begin(), Ecole->Classes[0].Eleves.end());

  MasquerAutresProfs = 1;
  for (uint32_t p = 2; p <= NombreEnregistrements(TableProfesseurs); ++p) {
    SCOPED_TRACE(p);
    // The flags as the readers leave them for a teacher, then his login's marking.
    for (void* table : {static_cast<void*>(TableServices), static_cast<void*>(TableClasses), static_cast<void*>(TableGroupes)})
      for (PremierEnregistrement(table, 0); StatutTable > 0; EnregistrementSuivant(table, 0)) {
        if (table == TableServices) TableServices->Visible = 0;
        if (table == TableClasses) TableClasses->Visible = 0;
        if (table == TableGroupes) TableGroupes->Visible = 0;
        ModifierEnregistrement(table);
      }
    ProfesseurCourant = p;
    MarquerDonneesProfesseur();
    const TypeListesCopie l = Collecter(p);
    for (uint32_t g : groupes) {
      AllerAEnregistrement(TableGroupes, g);
      const Ensemble vus = ElevesVus();
      EXPECT_EQ(vus, ElevesDeLaCopie(l, g)) << "groupe " << g;
      EXPECT_EQ(NombreElevesVusDuGroupe(), vus.size());
      if (p == principal) {
        AllerAEnregistrement(TableClasses, seconde);
        ASSERT_NE(TableClasses->Visible, 0) << "la seconde classe est la sienne";
        EXPECT_EQ(vus, premiers);
        EXPECT_LT(vus.size(), NombreElevesDuGroupe());
      }
    }
  }

  for (const auto& [masquer, professeur] : {std::pair{uint16_t{1}, 0u}, std::pair{uint16_t{0}, principal}}) {
    MasquerAutresProfs = masquer;
    ProfesseurCourant = professeur;
    for (uint32_t g : groupes) {
      AllerAEnregistrement(TableGroupes, g);
      EXPECT_EQ(NombreElevesVusDuGroupe(), NombreElevesDuGroupe()) << masquer << " " << professeur;
    }
  }
}

// The untidy school: its teachers teach one class, several, a group's part or none, and one
// student left a class for another during the year.
class ElevesVusDeLEcoleReelle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FixerInteraction(&InteractionSuite);
    ReinitialiserEtat();
    Ecole = new EcoleGeneree(GenererEcole(ParametresEcoleReelle()));
  }
  static void TearDownTestSuite() {
    DetruireToutesTables();
    delete Ecole;
    Ecole = nullptr;
    ReinitialiserEtat();
    FixerInteraction(nullptr);
  }
  void TearDown() override { ReinitialiserEtat(); }

  // The students of teacher record p's copy, by record number.
  static Ensemble ElevesDeLaCopie(uint32_t p) {
    std::unique_ptr<TypeListesCopie> l;
    InitialiserListesCopie(l);
    AllerAEnregistrement(TableProfesseurs, p);
    CollecterDonneesProfesseur(*l);
    Ensemble v;
    for (uint32_t id : Contenu(l->Ensembles[SectionEleves - 1]))
      if (ChercherParIdentifiant(TableEleves, id) == StatutTrouve) v.insert(NumeroEnregistrement(TableEleves));
    LibererListesCopie(l);
    return v;
  }

  // The groups of each student in teacher record p's copy, from its group memberships.
  static std::map<uint32_t, Ensemble> GroupesDeLaCopie(uint32_t p) {
    std::unique_ptr<TypeListesCopie> l;
    InitialiserListesCopie(l);
    AllerAEnregistrement(TableProfesseurs, p);
    CollecterDonneesProfesseur(*l);
    std::map<uint32_t, Ensemble> v;
    for (uint32_t id : Contenu(l->Ensembles[SectionRelationsGroupeEleve - 1]))
      if (ChercherParIdentifiant(TableRelationsGroupeEleve, id) == StatutTrouve)
        v[TableRelationsGroupeEleve->Eleve].insert(TableRelationsGroupeEleve->Groupe);
    LibererListesCopie(l);
    return v;
  }

  // Teacher record p logged in on the base that hides the other teachers' information: the
  // flags as the readers leave them, then his login's marking.
  static void Connecter(uint32_t p) {
    for (void* table : {static_cast<void*>(TableServices), static_cast<void*>(TableClasses), static_cast<void*>(TableGroupes)})
      for (PremierEnregistrement(table, 0); StatutTable > 0; EnregistrementSuivant(table, 0)) {
        if (table == TableServices) TableServices->Visible = 0;
        if (table == TableClasses) TableClasses->Visible = TableClasses->Nom.Longueur == 0 ? 1 : 0;
        if (table == TableGroupes) TableGroupes->Visible = TableGroupes->Nom.Longueur == 0 ? 1 : 0;
        ModifierEnregistrement(table);
      }
    MasquerAutresProfs = 1;
    ProfesseurCourant = p;
    MarquerDonneesProfesseur();
  }

  // An iterator callback that runs a lambda on each record and never stops the walk.
  template <class F>
  static FonctionRappel Rappel(F&) {
    return [](void* Donnees) {
      (*static_cast<F*>(Donnees))();
      return false;
    };
  }

  static Ensemble ContenuVus(const TElevesVus& Vus) {
    Ensemble v;
    for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0))
      if (Vus.ContientCourant()) v.insert(NumeroEnregistrement(TableEleves));
    return v;
  }

  static inline EcoleGeneree* Ecole = nullptr;
  static inline InteractionScriptee InteractionSuite;
};

// Each teacher in turn logs in: the students shown him are his copy's, in the whole list and in
// each class's walk over the first trimester (the student who left a class shows in it only to a
// teacher of his new class); the count is theirs. The head, and the same teacher with the option
// off, see every student.
TEST_F(ElevesVusDeLEcoleReelle, UnEnseignantVoitLesElevesDeSaCopie) {
  const uint32_t tous = NombreEleves();
  ASSERT_GT(tous, 0u);
  ASSERT_NE(Ecole->Cas.EleveDeplace, 0u);
  std::set<std::size_t> tailles;
  bool deplaceCache = false;
  for (uint32_t p = 2; p <= NumeroMaximalTable(TableProfesseurs); ++p) {
    if (EnregistrementStocke(TableProfesseurs, p) == nullptr) continue;
    SCOPED_TRACE(p);
    Connecter(p);
    ASSERT_TRUE(DonneesAutresProfesseursMasquees());
    const Ensemble copie = ElevesDeLaCopie(p);
    const TElevesVus vus;
    EXPECT_EQ(ContenuVus(vus), copie);
    EXPECT_EQ(vus.Nombre(), copie.size());
    tailles.insert(copie.size());
    for (const ClasseGeneree& c : Ecole->Classes) {
      AllerAEnregistrement(TableClasses, c.Classe);
      Ensemble dansLaClasse;
      auto noter = [&dansLaClasse] { dansLaClasse.insert(NumeroEnregistrement(TableEleves)); };
      ParcourirElevesVusDeLaClasse(Rappel(noter), &noter, 0, FinAppartenanceOuverte);
      for (uint32_t e : dansLaClasse) EXPECT_TRUE(copie.count(e) != 0) << "classe " << c.Classe << " élève " << e;
      if (c.Classe == Ecole->Cas.ClasseQuittee && copie.count(Ecole->Cas.EleveDeplace) == 0) {
        EXPECT_EQ(dansLaClasse.count(Ecole->Cas.EleveDeplace), 0u);
        deplaceCache = true;
      }
    }
    // Each of his students' groups shown are the group memberships his copy holds of him.
    const std::map<uint32_t, Ensemble> groupes = GroupesDeLaCopie(p);
    for (uint32_t e : copie) {
      AllerAEnregistrement(TableEleves, e);
      Ensemble montres;
      auto noter = [&montres] { montres.insert(NumeroEnregistrement(TableGroupes)); };
      ParcourirGroupesVusDeLEleve(Rappel(noter), &noter);
      const auto g = groupes.find(e);
      EXPECT_EQ(montres, g == groupes.end() ? Ensemble{} : g->second) << "élève " << e;
    }
    MasquerAutresProfs = 0;
    EXPECT_EQ(TElevesVus().Nombre(), tous);
    EXPECT_TRUE(EleveVu(Ecole->Cas.EleveDeplace));
  }
  // Teachers of one class, of several and of none are among them.
  EXPECT_GE(tailles.size(), 3u);
  EXPECT_TRUE(deplaceCache);
  MasquerAutresProfs = 1;
  ProfesseurCourant = 0;
  EXPECT_FALSE(TElevesVus().Masque());
  EXPECT_EQ(TElevesVus().Nombre(), tous);
}

}  // namespace
