// A teacher logged in on the school base that hides the other teachers' information sees of the
// students what his copy holds: each teacher of the untidy school in turn, every screen that
// lists or counts students, the type-ahead search and the print requests.

#include "MarcheDesCommandes.h"

#include "DemandeEcrans.h"
#include "DemandeImpression.h"
#include "EcnAffEleve.h"
#include "EcnAffInfosEleveIdent.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstService.h"
#include "EcnMenus.h"
#include "KalAffNote.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalPrChoix.h"
#include "KalPrEle.h"
#include "KalPrLst.h"
#include "KalProfesseur.h"
#include "KalRelationGroupeEleve.h"
#include "KalTables.h"
#include "TableInd.h"
#include "VCLListe.h"

#include <QTest>

#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace commandes;

namespace {

using Ensemble = std::set<uint32_t>;

// A teacher of the school: his record, the name typed at the login and, for a name two teachers
// share, his row in the pick list the login shows (first names in order), 0 otherwise.
struct Enseignant {
  uint32_t Numero = 0;
  QString Nom;
  int Homonyme = 0;
};

// The students of the current teacher's copy, as its generation chooses them, by record number.
Ensemble ElevesDeSaCopie() {
  std::unique_ptr<TypeListesCopie> l;
  InitialiserListesCopie(l);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  CollecterDonneesProfesseur(*l);
  Ensemble v;
  const TypeTableauIndices& ids = (*l)[SectionEleves];
  for (uint32_t i = 1; i <= ids.Nombre; ++i)
    if (ChercherParIdentifiant(TableEleves, ids[i]) == StatutTrouve) v.insert(NumeroEnregistrement(TableEleves));
  LibererListesCopie(l);
  return v;
}

Ensemble Contenu(const std::vector<uint32_t>& v) { return Ensemble(v.begin(), v.end()); }

// The groups of each student of the current teacher's copy, from its group memberships.
std::map<uint32_t, Ensemble> GroupesDeSaCopie() {
  std::unique_ptr<TypeListesCopie> l;
  InitialiserListesCopie(l);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  CollecterDonneesProfesseur(*l);
  std::map<uint32_t, Ensemble> v;
  const TypeTableauIndices& ids = (*l)[SectionRelationsGroupeEleve];
  for (uint32_t i = 1; i <= ids.Nombre; ++i)
    if (ChercherParIdentifiant(TableRelationsGroupeEleve, ids[i]) == StatutTrouve)
      v[TableRelationsGroupeEleve->Eleve].insert(TableRelationsGroupeEleve->Groupe);
  LibererListesCopie(l);
  return v;
}

// Each class of the class list shown clicked in turn; Lire adds what the screen shows for it.
template <class F>
void ParClasse(F&& Lire) {
  ASSERT_NE(FicheListeClasses, nullptr);
  const std::vector<uint32_t> classes = FicheListeClasses->Lignes;
  for (uint32_t c : classes) {
    SCOPED_TRACE(c);
    ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, c));
    Lire(c);
  }
}

// The students of the grade grid shown, by record number.
Ensemble ElevesDeLaGrille() {
  Ensemble v;
  if (ContexteGrille == nullptr || ContexteGrille->Lignes == nullptr) return v;
  for (PremierEnregistrement(ContexteGrille->Lignes, 2); StatutTable > 0; EnregistrementSuivant(ContexteGrille->Lignes, 2)) {
    const uint32_t rang = ContexteGrille->Lignes->RangEleve;
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAPosition(TableEleves, 3, rang);
    if (StatutTable > 0) v.insert(NumeroEnregistrement(TableEleves));
  }
  return v;
}

}  // namespace

// The untidy school written once with the hide option on; each test starts the program on its
// own copy of it and logs in as one teacher (no password), by his name.
class ElevesSousMasque : public CommandesDesEcrans, public ::testing::WithParamInterface<int> {
 protected:
  static void SetUpTestSuite() {
    Dossier = new QTemporaryDir;
    ASSERT_TRUE(Dossier->isValid());
    Donnees = {};
    Enseignants.clear();
    // A school base, whatever copy a test before opened: the header written names no owner.
    EstCopieProfesseur = false;
    IdentifiantProprietaire = 0;
    InitialiserProfesseurCourant();
    GenererEcole(ParametresEcoleReelle());
    for (PremierEnregistrement(TableProfesseurs, 2); StatutTable > 0; EnregistrementSuivant(TableProfesseurs, 2)) {
      if (TableProfesseurs->Nom.Longueur == 0) continue;
      Enseignant e{NumeroEnregistrement(TableProfesseurs), TableProfesseurs->Nom.EnQString(), 0};
      if (!Enseignants.empty() && Enseignants.back().Nom == e.Nom) {
        if (Enseignants.back().Homonyme == 0) Enseignants.back().Homonyme = 1;
        e.Homonyme = Enseignants.back().Homonyme + 1;
      }
      Enseignants.push_back(e);
    }
    MasquerAutresProfs = 1;
    ASSERT_TRUE(EcrireBase(Dossier->filePath(QStringLiteral("Ecole.kal")), false));
    MasquerAutresProfs = 0;
    LibererBase();
    FichierKAL.FixerCharge(false);
  }
  void TearDown() override {
    CommandesDesEcrans::TearDown();
    // The option read from the file stays with the program: the next tests start without it.
    MasquerAutresProfs = 0;
  }
  static inline std::vector<Enseignant> Enseignants;
};

// Every screen that lists students, its count, the type-ahead search of the students list and
// the print requests of the lists and sheets hold the students of the teacher's copy, no more and
// no fewer: the students of the classes he teaches (a group's part included) or is main teacher of.
TEST_P(ElevesSousMasque, ChaqueVueMontreLesElevesDeSaCopie) {
  ASSERT_LT(static_cast<std::size_t>(GetParam()), Enseignants.size());
  const Enseignant& e = Enseignants[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(e.Nom.toStdString() + " " + std::to_string(e.Homonyme));
  ASSERT_NO_FATAL_FAILURE(Lancer({true, e.Nom, QString(), e.Homonyme}));
  ASSERT_EQ(ProfesseurCourant, e.Numero);
  ASSERT_TRUE(DonneesAutresProfesseursMasquees());
  const Ensemble copie = ElevesDeSaCopie();
  // The school has more: a student of no class and the classes of other teachers.
  EXPECT_LT(copie.size(), NombreEleves());
  const QString titre = QStringLiteral("Elèves : ") + QString::number(copie.size());

  // RESSOURCES › Elèves and SERVICES › Par élèves: the list and its count.
  for (const char* menu : {"MenuAfficherDonneesElevesListe", "MenuAfficherServicesParEleves"}) {
    SCOPED_TRACE(menu);
    ASSERT_NO_FATAL_FAILURE(Menu(menu));
    ASSERT_NE(FicheListeEleves, nullptr);
    EXPECT_EQ(Contenu(FicheListeEleves->Lignes), copie);
    EXPECT_EQ(FicheListeEleves->LabelTitre->text(), titre);
  }

  // RESSOURCES › Elèves › Fiches élèves: each of his students' identity sheet, with the groups
  // his copy holds of the student.
  {
    ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesFiche"));
    const std::map<uint32_t, Ensemble> groupes = GroupesDeSaCopie();
    const std::vector<uint32_t> lignes = FicheListeEleves->Lignes;
    for (uint32_t n : lignes) {
      ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeEleves, n));
      TFicheAffichageInfosEleveIdent* f = FicheAffichageInfosEleveIdent;
      ASSERT_NE(f, nullptr);
      AllerAEnregistrement(TableEleves, n);
      EXPECT_TRUE(f->PanelTitreEleveIdent->text().contains(TableEleves->Nom.EnQString())) << "élève " << n;
      const auto g = groupes.find(n);
      EXPECT_EQ(static_cast<std::size_t>(f->ListeGroupes->RowCount() - f->ListeGroupes->FixedRows()),
                g == groupes.end() ? 0u : g->second.size())
          << "élève " << n;
    }
  }

  // The type-ahead search of the students list, from the first letter of each student's name
  // that the list does not show: the row it reaches is one of his.
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
  TVekStringList* liste = FicheListeEleves->Liste->Liste();
  std::set<QChar> initiales;
  for (PremierEnregistrement(TableEleves, 0); StatutTable > 0; EnregistrementSuivant(TableEleves, 0))
    if (copie.count(NumeroEnregistrement(TableEleves)) == 0 && TableEleves->Nom.Longueur > 0) {
      const QChar c = TableEleves->Nom.EnQString().at(0).toUpper();
      if (c >= u'A' && c <= u'Z') initiales.insert(c);
    }
  for (QChar c : initiales) {
    liste->setFocus();
    QTest::keyClick(liste, static_cast<char>(c.toLatin1()));
    for (uint32_t i = 1; i <= liste->NombreLignesSelectionnees(); ++i)
      EXPECT_EQ(copie.count(FicheListeEleves->EnregistrementLigne(static_cast<int32_t>(liste->LigneSelectionnee(i)))), 1u)
          << "initiale " << c.toLatin1();
  }

  // The print requests of the students list and of the students' sheets, with "Tout".
  {
    TDemandeImpression d = DemandeImpressionEcrans();
    d.Choix = ChoixTout;
    EXPECT_EQ(Contenu(ElevesAImprimer(d)), copie);
    EXPECT_EQ(NombreDocumentsAImprimer(d, ChoixTout), copie.size());
    TypeTableauIndices fiches;
    InitialiserEnsemble(fiches);
    uint8_t index = 0;
    ListerDocumentsEleves(d, fiches, index);
    Ensemble imprimes;
    for (uint32_t i = 1; i <= fiches.Nombre; ++i) {
      AllerAPosition(TableEleves, index, fiches[i]);
      if (StatutTable > 0) imprimes.insert(NumeroEnregistrement(TableEleves));
    }
    LibererEnsemble(fiches);
    EXPECT_EQ(imprimes, copie);
  }

  // RESSOURCES › Classes: the students beside each class listed.
  Ensemble vus;
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonnees"));
  ASSERT_NO_FATAL_FAILURE(OngletDonnees(2));
  ASSERT_EQ(ListeRessourceCourante, 3);
  ASSERT_NO_FATAL_FAILURE(ParClasse([&vus](uint32_t) {
    ASSERT_TRUE(FicheAffichageEleve != nullptr && FicheAffichageEleve->Affichee);
    vus.insert(FicheAffichageEleve->Lignes.begin(), FicheAffichageEleve->Lignes.end());
  }));
  EXPECT_EQ(vus, copie);

  // The student pick lists beside the class list: NOTES › Relevés de notes and BULLETINS ›
  // Saisie par élève, where the teacher reaches them (his own classes alone there).
  for (const char* menu : {"MenuAfficherNotesReleveNotes", "MenuAfficherBulletinsBulletins"}) {
    SCOPED_TRACE(menu);
    vus.clear();
    FicheMenus->GererInactivite();
    if (!FicheMenus->Element(menu)->isEnabled()) continue;
    ASSERT_NO_FATAL_FAILURE(Menu(menu));
    ASSERT_NO_FATAL_FAILURE(ParClasse([&vus, &copie](uint32_t) {
      const std::vector<uint32_t> choix = ElevesListeSelection();
      for (uint32_t n : choix) EXPECT_EQ(copie.count(n), 1u) << "élève " << n;
      vus.insert(choix.begin(), choix.end());
    }));
  }

  // RESULTATS › Par classes › Tableau de moyennes: the student rows of each class.
  vus.clear();
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
  ASSERT_NO_FATAL_FAILURE(ParClasse([&vus](uint32_t) {
    ContexteResultatsClasse* c = ContexteTableauMoyennes();
    ASSERT_TRUE(c != nullptr && c->Lignes != nullptr && c->LignesEleves != 0);
    for (PremierEnregistrement(c->Lignes, 0); StatutTable > 0; EnregistrementSuivant(c->Lignes, 0))
      vus.insert(uint32_t{c->Lignes->Enregistrement});
  }));
  EXPECT_EQ(vus, copie);

  // NOTES › Saisie par classe: the grid of each service offered for each class holds his
  // students alone.
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherNotesSaisieClasse"));
  ASSERT_NO_FATAL_FAILURE(ParClasse([&copie](uint32_t) {
    ASSERT_NE(FicheListeServicesSelection, nullptr);
    TVekStringList* services = FicheListeServicesSelection->ListeServicesSelection->Liste();
    for (int32_t r = services->FixedRows(); r < services->RowCount(); ++r) {
      CliquerLigne(services, r);
      for (uint32_t n : ElevesDeLaGrille()) EXPECT_EQ(copie.count(n), 1u) << "service " << ServiceCourantSelection << " élève " << n;
    }
  }));
}

// The head, the option on, sees every student in the list and its count.
TEST_F(ElevesSousMasque, LeChefVoitTousLesEleves) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  ASSERT_EQ(ProfesseurCourant, 0u);
  ASSERT_NE(MasquerAutresProfs, 0);
  ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherDonneesElevesListe"));
  EXPECT_EQ(FicheListeEleves->Lignes.size(), NombreEleves());
  EXPECT_EQ(FicheListeEleves->LabelTitre->text(), QStringLiteral("Elèves : ") + QString::number(NombreEleves()));
}

INSTANTIATE_TEST_SUITE_P(ChaqueEnseignant, ElevesSousMasque, ::testing::Range(0, 40));
