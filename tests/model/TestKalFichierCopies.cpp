// Teacher copies on a small generated school: made at school, worked on by the teacher,
// merged back. After every merge the school base must write and open again.
#include "BaseExemple.h"
#include "ShellScripte.h"
#include "GenerateurEcole.h"
#include "KalAnnexes.h"
#include "KalCorrespondances.h"
#include "KalFichier.h"
#include "KalShell.h"

#include "ParamRegistre.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <span>
#include <string>

namespace {

QByteArray LireFichier(const QString& Chemin) {
  QFile f(Chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void Ecrire(const QString& Chemin, const QByteArray& Octets) {
  QFile f(Chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Octets);
}

// Every table as the base file holds it, section by section.
struct Tables {
  std::vector<std::vector<uint8_t>> Sections;
  bool operator==(const Tables&) const = default;
};
Tables Instantane() {
  Tables t;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    std::vector<uint8_t> octets;
    TFluxEcriture flux(octets);
    DescriptionSection(s).Ecrire(flux, nullptr);
    flux.Vider();
    // Records are written in the order of record numbers of other tables, which a reload
    // changes: they are compared as a set.
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(1));
    std::vector<std::vector<uint8_t>> enregistrements;
    for (std::size_t i = 0; taille != 0 && i + taille <= octets.size(); i += taille)
      enregistrements.emplace_back(octets.begin() + static_cast<std::ptrdiff_t>(i),
                                   octets.begin() + static_cast<std::ptrdiff_t>(i + taille));
    std::sort(enregistrements.begin(), enregistrements.end());
    octets.clear();
    for (const auto& e : enregistrements) octets.insert(octets.end(), e.begin(), e.end());
    t.Sections.push_back(std::move(octets));
  }
  return t;
}
void PrintTo(const Tables& t, std::ostream* os) { *os << t.Sections.size() << " sections"; }

// The sections that differ, with the first differing byte of each.
::testing::AssertionResult MemesTables(const Tables& a, const Tables& b) {
  std::string ecarts;
  for (std::size_t s = 0; s < a.Sections.size() && s < b.Sections.size(); ++s) {
    const auto& x = a.Sections[s];
    const auto& y = b.Sections[s];
    if (x == y) continue;
    std::size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    ecarts += " section " + std::to_string(s + 1) + " (" + std::to_string(x.size()) + " / " + std::to_string(y.size()) +
              " octets, écart à " + std::to_string(i) + ")";
  }
  if (ecarts.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tables différentes:" << ecarts;
}

uint32_t Numero(int32_t Section, uint32_t Identifiant) {
  uint32_t ref = Identifiant;
  EnregistrementDIdentifiant(ref, Section, ModeCopieProfesseur);
  return ref;
}

uint32_t Identifiant(int32_t Section, uint32_t Numero) {
  uint32_t ref = Numero;
  IdentifiantDEnregistrement(ref, Section);
  return ref;
}

// The text of a comment (identifiers of the student, service and period); "-" when none.
std::string Appreciation(uint32_t Eleve, uint32_t Service, uint32_t Periode) {
  AllerAEnregistrement(TableEleves, Numero(SectionEleves, Eleve));
  AllerAEnregistrement(TableServices, Numero(SectionServices, Service));
  return ChercherAppreciationDuService(1, Numero(SectionPeriodes, Periode)) ? TableAppreciations->Texte.EnQString().toStdString()
                                                                              : "-";
}

// The counters a base file stores as its origin's.
BlocCompteurs BlocOrigine(const QByteArray& Octets) {
  BlocCompteurs b;
  std::memcpy(&b, Octets.constData() + TailleEnteteBase - sizeof(BlocCompteurs), sizeof b);
  return b;
}

// The school and the copies of two of its teachers, made once for the whole program.
struct Modele {
  QTemporaryDir Dossier;
  QByteArray Ecole;
  QByteArray CopieT, CopieU;
  QString NomCopieT, NomCopieU;
  uint32_t ProfT = 0, ProfU = 0;        // identifiers
  uint32_t ServiceT = 0, ServiceU = 0;  // identifiers
  uint32_t Eleve0 = 0, Eleve1 = 0;
  uint32_t Trimestre1 = 0, Trimestre3 = 0;
};
Modele* M = nullptr;

const TypeMotDePasseCode& MotDePasseEcole() {
  static const TypeMotDePasseCode bloc = [] {
    TypeMotDePasseCode b{};
    CoderMotDePasse("lycee", b);
    return b;
  }();
  return bloc;
}

class CopiesProfesseurs : public ::testing::Test {
 protected:
  // Kept for the whole suite: the shared model is built with it.
  static inline ShellScripte Shell;
  static void Environnement(const QString& Racine) {
    Shell.Installer();
    QDir().mkpath(Racine + QStringLiteral("/programme"));
    FixerRepertoireProgramme(Racine + QStringLiteral("/programme"));
    InitialiserRegistre(InitialiserVersion, Racine + QStringLiteral("/reglages.ini"));
    Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { b = MotDePasseEcole(); };
    Shell.AfficherBilanFusion = [](const QString&, bool& Oui) { Oui = false; };
  }

  static void SetUpTestSuite() {
    M = new Modele;
    const QString racine = M->Dossier.path();
    Environnement(racine);
    InteractionScriptee interaction;
    FixerInteraction(&interaction);
    ReinitialiserEtat();
    const EcoleGeneree ecole = GenererEcole(ParametresEcole{25, 3});
    const ClasseGeneree& classe = ecole.Classes.front();
    // Two main services of the class taught by two different teachers.
    uint32_t serviceT = 0, serviceU = 0;
    for (uint32_t s : classe.Services) {
      AllerAEnregistrement(TableServices, s);
      if (TableServices->Groupe != 0 || TableServices->EstService == 0) continue;
      if (serviceT == 0)
        serviceT = s;
      else if (serviceU == 0 && TableServices->Professeur != Service(serviceT).Professeur)
        serviceU = s;
    }
    ASSERT_NE(serviceU, 0u);
    const uint32_t t1 = ecole.Trimestres[0];
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[0], serviceT, 1, t1, QStringLiteral("Bien.")));
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[1], serviceT, 1, t1, QStringLiteral("Assez bien.")));
    ASSERT_TRUE(AjouterAppreciation(classe.Eleves[0], serviceU, 1, t1, QString::fromUtf8("Sérieux.")));
    M->ServiceT = Identifiant(SectionServices, serviceT);
    M->ServiceU = Identifiant(SectionServices, serviceU);
    M->ProfT = Identifiant(SectionProfesseurs, Service(serviceT).Professeur);
    M->ProfU = Identifiant(SectionProfesseurs, Service(serviceU).Professeur);
    M->Eleve0 = Identifiant(SectionEleves, classe.Eleves[0]);
    M->Eleve1 = Identifiant(SectionEleves, classe.Eleves[1]);
    M->Trimestre1 = Identifiant(SectionPeriodes, t1);
    M->Trimestre3 = Identifiant(SectionPeriodes, ecole.Trimestres[2]);

    const QString bases = racine + QStringLiteral("/modele");
    QDir().mkpath(bases);
    FichierKAL.FixerNomFichier(QStringLiteral("Lycée.kal"));
    FichierKAL.FixerRepertoire(bases);
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    for (uint32_t p : {M->ProfT, M->ProfU}) {
      AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, p));
      QString nom;
      ASSERT_TRUE(GenererCopieProfesseur(bases, nom));
      (p == M->ProfT ? M->NomCopieT : M->NomCopieU) = nom + QStringLiteral(".tut");
    }
    ASSERT_TRUE(EcrireBase(bases + QStringLiteral("/Lycée.kal"), false));
    M->Ecole = LireFichier(bases + QStringLiteral("/Lycée.kal"));
    M->CopieT = LireFichier(bases + u'/' + M->NomCopieT);
    M->CopieU = LireFichier(bases + u'/' + M->NomCopieU);
    LibererBase();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }

  static void TearDownTestSuite() {
    delete M;
    M = nullptr;
    LibererRegistre();
    FixerRepertoireProgramme(QString());
  }

  static TypeService Service(uint32_t Numero) {
    AllerAEnregistrement(TableServices, Numero);
    return *TableServices;
  }

  void SetUp() override {
    ASSERT_NE(M, nullptr);
    ASSERT_FALSE(M->Ecole.isEmpty());
    ASSERT_TRUE(Dossier.isValid());
    Environnement(Dossier.path());
    FixerInteraction(&Interaction);
    Bases = Dossier.path() + QStringLiteral("/bases");
    QDir().mkpath(Bases);
    Ecole = Bases + QStringLiteral("/Lycée.kal");
    CopieT = Bases + u'/' + M->NomCopieT;
    CopieU = Bases + u'/' + M->NomCopieU;
    Ecrire(Ecole, M->Ecole);
    Ecrire(CopieT, M->CopieT);
    Ecrire(CopieU, M->CopieU);
    OuvrirEcole();
  }

  void TearDown() override {
    Shell.CollecterDonneesProfesseur = CollecterDonneesProfesseurParDefaut;
    Shell.SaisirMotDePasseProfesseur = [] { return false; };
    Fermer();
    FixerInteraction(nullptr);
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    ReinitialiserEtat();
  }

  static void Fermer() {
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierSauvegarde.FixerModifie(false);
  }

  void OuvrirEcole(const QString& Chemin = QString()) {
    Fermer();
    ProfesseurCourant = 0;
    EntreeEnseignant = false;
    ASSERT_TRUE(OuvrirBase(Chemin.isEmpty() ? Ecole : Chemin));
    ASSERT_EQ(ProfesseurCourant, 0u);
  }

  // The teacher opens his copy.
  void OuvrirCopie(const QString& Chemin) {
    Fermer();
    Shell.SaisirMotDePasseProfesseur = [] { return true; };
    ASSERT_TRUE(OuvrirBase(Chemin));
  }

  void EnregistrerCopie() {
    MarquerBaseModifiee();
    EnregistrerBase();
    ASSERT_FALSE(FichierKAL.Modifie());
  }

  // The merged school base writes and opens again with the same tables.
  void VerifierReouverture() {
    ASSERT_TRUE(FichierKAL.Charge());
    const Tables avant = Instantane();
    const QString chemin = Bases + QStringLiteral("/Fusion.kal");
    ASSERT_TRUE(EcrireBase(chemin, false));
    Interaction.Messages.clear();
    OuvrirEcole(chemin);
    EXPECT_TRUE(Interaction.Messages.empty());
    EXPECT_TRUE(MemesTables(Instantane(), avant));
  }

  // A new assignment of the service in the period, with a grade of the student (identifiers).
  static uint32_t NouveauDevoir(uint32_t Service, uint32_t Periode, uint32_t Eleve, double Date) {
    const PaireServicePeriode lien{Numero(SectionServices, Service), Numero(SectionPeriodes, Periode)};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = Date;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(lien.Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
    const uint32_t id = TableDevoirs->Identifiant;
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 3000;
    TableNotesDEleve->Eleve = Numero(SectionEleves, Eleve);
    TableNotesDEleve->Devoir = devoir;
    EXPECT_TRUE(AjouterNoteDEleve());
    return id;
  }

  QTemporaryDir Dossier;
  QString Bases, Ecole, CopieT, CopieU;
  InteractionScriptee Interaction;
};

TEST_F(CopiesProfesseurs, UneAppreciationSupprimeeDansLaCopieDisparaitALEcole) {
  OuvrirCopie(CopieT);
  EXPECT_EQ(ProfesseurCourant, Numero(SectionProfesseurs, M->ProfT));
  EXPECT_GT(ProfesseurCourant, 1u);
  ASSERT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "Bien.");
  SupprimerAppreciation(nullptr);
  MarquerBaseModifiee();
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "-");
  EnregistrerCopie();

  OuvrirEcole();
  ASSERT_TRUE(ImporterCopieProfesseur(CopieT));
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceT, M->Trimestre1), "-");
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceT, M->Trimestre1), "Assez bien.");
  EXPECT_EQ(Appreciation(M->Eleve0, M->ServiceU, M->Trimestre1), "Sérieux.");
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieEnregistreeDeuxFoisGardeSesCompteursDOrigine) {
  // After the copy was made, the school gives the teacher an assignment in a period it then closes.
  const uint32_t d = NouveauDevoir(M->ServiceT, M->Trimestre3, M->Eleve0, 45700);
  AllerAEnregistrement(TablePeriodes, Numero(SectionPeriodes, M->Trimestre3));
  TablePeriodes->Cloturee = 1;
  ModifierEnregistrement(TablePeriodes);
  MarquerBaseModifiee();
  EnregistrerBase();

  OuvrirCopie(CopieT);
  const uint32_t a = NouveauDevoir(M->ServiceT, M->Trimestre1, M->Eleve1, 45600);
  EXPECT_EQ(a, d) << "the copy and the school number their new records alike";
  EnregistrerCopie();
  OuvrirCopie(CopieT);
  EnregistrerCopie();
  EXPECT_EQ(BlocOrigine(LireFichier(CopieT)).Valeurs, BlocOrigine(M->CopieT).Valeurs);

  OuvrirEcole();
  const uint32_t devoirs = NombreDevoirs();
  ASSERT_TRUE(ImporterCopieProfesseur(CopieT));
  EXPECT_EQ(NombreDevoirs(), devoirs + 1);
  ASSERT_EQ(ChercherParIdentifiant(TableDevoirs, d), StatutTrouve);
  EXPECT_EQ(TableDevoirs->Date, 45700);
  // The copy's assignment is a new one, with its grade.
  bool trouve = false;
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    trouve = trouve || (TableDevoirs->Date == 45600 && TableDevoirs->Identifiant != d);
  EXPECT_TRUE(trouve);
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieDontLeProprietaireEstAbsentEstRefusee) {
  // An owner unknown to the copy, and one whose identifier is a record number of the copy
  // without being the identifier of one of its teachers.
  struct Cas {
    const QByteArray* Copie;
    uint16_t Proprietaire;
  };
  std::vector<Cas> cas = {{&M->CopieT, 999}};
  for (const QByteArray* copie : {&M->CopieT, &M->CopieU}) {
    OuvrirCopie(copie == &M->CopieT ? CopieT : CopieU);
    std::set<uint32_t> identifiants;
    for (PremierEnregistrement(TableProfesseurs, 0); StatutTable > 0; EnregistrementSuivant(TableProfesseurs, 0))
      identifiants.insert(TableProfesseurs->Identifiant);
    for (uint16_t n = 2; n <= NombreProfesseurs() && cas.size() < 2; ++n)
      if (identifiants.count(n) == 0) cas.push_back({copie, n});
  }
  ASSERT_EQ(cas.size(), 2u);
  OuvrirEcole();
  const Tables ecole = Instantane();

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Proprietaire);
    QByteArray octets = *c.Copie;
    octets[12] = static_cast<char>(c.Proprietaire & 0xFF);
    octets[13] = static_cast<char>(c.Proprietaire >> 8);
    const QString chemin = Bases + QStringLiteral("/sans proprietaire.tut");
    Ecrire(chemin, octets);

    Fermer();
    Shell.SaisirMotDePasseProfesseur = [] { return true; };
    Interaction.Messages.clear();
    EXPECT_FALSE(OuvrirBase(chemin));
    EXPECT_FALSE(FichierKAL.Charge());
    ASSERT_FALSE(Interaction.Messages.empty());
    EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Chargement Impossible"));

    OuvrirEcole();
    Interaction.Messages.clear();
    EXPECT_FALSE(ImporterCopieProfesseur(chemin));
    EXPECT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_TRUE(MemesTables(Instantane(), ecole));
    VerifierReouverture();
  }
}

TEST_F(CopiesProfesseurs, UneCopieSansLaMatiereDUnServiceEstRefusee) {
  const uint32_t matiere = Identifiant(SectionMatieres, Service(Numero(SectionServices, M->ServiceT)).Matiere);
  Shell.CollecterDonneesProfesseur = [matiere](TypeListesCopie& Listes) {
    CollecterDonneesProfesseurParDefaut(Listes);
    RetirerElement(matiere, Listes[SectionMatieres]);
  };
  AllerAEnregistrement(TableProfesseurs, Numero(SectionProfesseurs, M->ProfT));
  QString nom;
  ASSERT_TRUE(GenererCopieProfesseur(Dossier.path(), nom));
  Shell.CollecterDonneesProfesseur = CollecterDonneesProfesseurParDefaut;
  const Tables ecole = Instantane();

  Interaction.Messages.clear();
  EXPECT_FALSE(ImporterCopieProfesseur(Dossier.path() + u'/' + nom + QStringLiteral(".tut")));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur."));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(MemesTables(Instantane(), ecole));
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, UneCopieTronqueeArreteLImportationEtLaisseLEcoleChargee) {
  // The second teacher's copy brings a comment.
  OuvrirCopie(CopieU);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceU), 1,
                                  Numero(SectionPeriodes, M->Trimestre1), QStringLiteral("Attentif.")));
  EnregistrerCopie();
  // The first one is cut short in its sections.
  const QString coupee = Bases + QStringLiteral("/coupee.tut");
  Ecrire(coupee, M->CopieT.left(M->CopieT.size() - 200));

  OuvrirEcole();
  MarquerBaseModifiee();  // unsaved work at school
  const Tables ecole = Instantane();
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({coupee, CopieU});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Une erreur s'est produite pendant la lecture d'une base professeur."));
  EXPECT_FALSE(EchecChargement);
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_TRUE(MemesTables(Instantane(), ecole));
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "-");

  // Alone, the second copy is merged.
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({CopieU});
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "Attentif.");
  QString dossier;
  LireParametreSession(QStringLiteral("Base importation professeur"), dossier);
  EXPECT_EQ(dossier, Bases + u'/');
  VerifierReouverture();
}

TEST_F(CopiesProfesseurs, PlusieursCopiesDUnProfesseurSeulLaPlusRecenteEstFusionnee) {
  // Two copies of the second teacher: the older one has a comment the newer one lacks.
  OuvrirCopie(CopieU);
  ASSERT_TRUE(AjouterAppreciation(Numero(SectionEleves, M->Eleve1), Numero(SectionServices, M->ServiceU), 1,
                                  Numero(SectionPeriodes, M->Trimestre1), QStringLiteral("Ancienne.")));
  EnregistrerCopie();
  const QString ancienne = Bases + QStringLiteral("/U - Lycée - 01.tut");
  const QString recente = Bases + QStringLiteral("/U - Lycée - 07.tut");
  QFile::rename(CopieU, ancienne);
  Ecrire(recente, M->CopieU);

  OuvrirEcole();
  Interaction.Messages.clear();
  ImporterCopiesProfesseurs({ancienne, recente, CopieT});
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("L'importation de 2 fichiers professeur est terminée !"));
  EXPECT_EQ(Appreciation(M->Eleve1, M->ServiceU, M->Trimestre1), "-");
  VerifierReouverture();
}

}  // namespace
