#include "BaseExemple.h"
#include "GenerateurEcole.h"
#include "ShellScripte.h"
#include "KalAnnexes.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalRelationMatiereMEF.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalParametresImpression.h"
#include "KalSousMatiere.h"

#include "Amovible.h"
#include "ParamRegistre.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers the questions in turn (mrOk once the list is used up) and keeps every text.

QByteArray Lire(const QString& Chemin) {
  QFile f(Chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The temporary files of saves left in a folder.
QStringList Temporaires(const QString& Dossier) {
  return QDir(Dossier).entryList({QStringLiteral("SAV.*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The files that saves make beside the bases: temporary files and provisional backups.
QStringList FichiersDeSauvegardes(const QString& Dossier) {
  return QDir(Dossier).entryList({QStringLiteral("*.$$$")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Every table as the base file holds it, for comparing two states of the tables.
std::vector<uint8_t> Instantane() {
  std::vector<uint8_t> octets;
  TFluxEcriture flux(octets);
  for (int32_t s = 1; s <= NombreSections; ++s) DescriptionSection(s).Ecrire(flux, nullptr);
  flux.Vider();
  return octets;
}

// A stored base is readable when its header and sections load into fresh tables.
bool BaseLisible(const QString& Chemin) {
  QByteArray octets = Lire(Chemin);
  if (octets.isEmpty()) return false;
  const bool copie = ModeCopieProfesseur;
  ModeCopieProfesseur = false;
  CreerToutesTables();
  TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
  uint32_t erreurs = 0;
  ContexteLecture contexte;
  contexte.Conversion = ModeConversion;
  bool ok = LireEnteteBase(flux, contexte, true, erreurs) && LireTablesBase(flux, contexte) && flux.Restant() == 0;
  ModeCopieProfesseur = copie;
  return ok;
}

TypeNoteDEleve* ChercherNote(uint32_t Devoir, uint32_t Eleve) {
  TableNotesDEleve->Devoir = Devoir;
  TableNotesDEleve->Eleve = Eleve;
  ChercherCle(TableNotesDEleve, 1);
  return StatutTable == StatutTrouve ? TableNotesDEleve : nullptr;
}

uint32_t NumeroParIdentifiant(int32_t Section, uint32_t Identifiant) {
  uint32_t ref = Identifiant;
  EnregistrementDIdentifiant(ref, Section, ModeCopieProfesseur);
  return ref;
}

// The assignment linked to the service in the period (record numbers), 0 when there is none.
uint32_t DevoirDuLien(uint32_t Service, uint32_t Periode) {
  uint32_t devoir = 0;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0 && devoir == 0;
       EnregistrementSuivant(TableRelationsDevoirService, 0))
    if (TableRelationsDevoirService->Service == Service && TableRelationsDevoirService->Periode == Periode)
      devoir = TableRelationsDevoirService->Devoir;
  return devoir;
}

// A new assignment of the service in the period, with Yann's grade.
uint32_t DevoirNote(uint32_t Service, uint32_t Periode, uint32_t Eleve, int16_t Note) {
  const uint32_t devoir = NoterDevoir(Service, {{Eleve, Note}}, 45610, 256, false, Periode);
  CalculerStatistiquesDevoirNumero(devoir);
  return devoir;
}

// The text of Yann's comment in the service, rubric and period; "-" when there is none.
std::string Appreciation(uint32_t Eleve, uint32_t Service, uint32_t Rubrique, uint32_t Periode) {
  AllerAEnregistrement(TableEleves, Eleve);
  AllerAEnregistrement(TableServices, Service);
  return ChercherAppreciationDuService(Rubrique, Periode) ? TableAppreciations->Texte.EnQString().toStdString() : "-";
}

class CycleBase : public ::testing::Test {
 protected:
  ShellScripte Shell;
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Bases = Dossier.path() + QStringLiteral("/bases");
    Programme = Dossier.path() + QStringLiteral("/programme");
    QDir().mkpath(Bases);
    QDir().mkpath(Programme);
    FixerRepertoireProgramme(Programme);
    InitialiserRegistre(InitialiserVersion, Dossier.path() + QStringLiteral("/reglages.ini"));
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    FichierKAL.FixerCharge(false);
    FichierSauvegarde.FixerModifie(false);
    NomFichierDOS = 0;
  }
  void TearDown() override {
    Shell.PointDArretSauvegarde = nullptr;
    Shell.ChoisirFichierEnregistrement = [](const QString&, const QString&, QString&) { return false; };
    Shell.SaisirMotDePasseProfesseur = [] { return false; };
    Shell.SaisirMotDePasseInitial = [] { return false; };
    Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>(); };
    Shell.ChoisirRepertoireCopies = [](QString&) {};
    Shell.AfficherBilanFusion = [](const QString&, bool& Oui) { Oui = false; };
    ListeRessourceCourante = 0;
    FixerTestAmovible(nullptr);
    FixerInteraction(nullptr);
    FichierKAL.FixerCharge(false);
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    FichierSauvegarde.FixerModifie(false);
    LibererBase();
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    ReinitialiserEtat();
    QFile::setPermissions(Bases, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // A filled school base whose establishment password is the program's, loaded as "Sans_Nom".
  void BaseRemplie() {
    RemplirBaseExemple();
    AjouterDonneesParDefaut();
    AjouterSequencesAbsenceParDefaut();
    ChargeeSansNom();
  }

  // The filled base saved as Lycée.kal, then saved again so that it has a backup.
  void LyceeAvecSauvegarde() {
    BaseRemplie();
    ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
    MarquerBaseModifiee();
    EnregistrerBase();
  }

  // The base in memory given the program's establishment password, loaded as "Sans_Nom".
  void ChargeeSansNom() {
    AllerAEnregistrement(TableProfesseurs, 1);
    LireMotDePasseEtablissement(TableProfesseurs->MotDePasse);
    ModifierEnregistrement(TableProfesseurs);
    FichierKAL.FixerNomFichier(QStringLiteral("Sans_Nom"));
    FichierKAL.FixerRepertoire(QString());
    FichierKAL.FixerCharge(true);
    MarquerBaseModifiee();
  }

  // Saves through "Enregistrer sous" to Nom in the bases' folder.
  bool EnregistrerSous(const QString& Nom) {
    Shell.ChoisirFichierEnregistrement = [this, Nom](const QString&, const QString&, QString& Chemin) {
      Chemin = Bases + u'/' + Nom;
      return true;
    };
    EnregistrerBaseSous();
    return !FichierKAL.Modifie();
  }

  // Each of Noms opens as the base its program made, named after it.
  void OuvrentChacunSaBase(std::initializer_list<QString> Noms) {
    // Made by other programs: the user gives the establishment's password.
    Shell.SaisirMotDePasseInitial = [] { return true; };
    for (const QString& nom : Noms) {
      SCOPED_TRACE(nom.toStdString());
      ASSERT_TRUE(OuvrirBase(Bases + u'/' + nom));
      EXPECT_EQ(NomEtablissement.EnQString(), QFileInfo(nom).completeBaseName());
      LibererBase();
    }
  }

  QTemporaryDir Dossier;
  QString Bases;
  QString Programme;
  InteractionScriptee Interaction;
};

TEST_F(CycleBase, UneNouvelleBaseALeCalendrierEtLeMotifDAbsenceParDefaut) {
  DebutAnneeScolaire = 0;
  std::memset(DemiJourneesOuvrees, 0, sizeof DemiJourneesOuvrees);
  NomEtablissement = "Ancien";
  MasquerAutresProfs = 1;
  ASSERT_TRUE(NouvelleBase());
  const QDate debut = JoursVersDate(DebutAnneeScolaire);
  EXPECT_EQ(debut.dayOfWeek(), 1);
  EXPECT_LE(debut.daysTo(QDate::currentDate()), 6);
  EXPECT_TRUE(EstDemiJourneeOuvree(0, DebutAnneeScolaire));
  EXPECT_FALSE(EstDemiJourneeOuvree(1, DebutAnneeScolaire + 2)) << "mercredi après-midi";
  EXPECT_EQ(NomEtablissement.EnQString(), NomEtablissementParDefaut());
  EXPECT_EQ(MasquerAutresProfs, 0);
  ASSERT_EQ(NombreMotifsDAbsence(), 1u);
  AllerAEnregistrement(TableMotifsDAbsence, 1);
  EXPECT_EQ(TableMotifsDAbsence->Libelle.Vue(), "Aucun");
}

// The settings and comments files that cannot be written when the base closes are told, each
// with its path; the base still closes, and a later close where they can be written says nothing.
TEST_F(CycleBase, LesFichiersAnnexesNonEcritsSontSignalesALaFermeture) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée")));
  // A plain file where the program's folder should be: nothing can be written in it.
  const QString bloque = Dossier.path() + QStringLiteral("/bloque");
  {
    QFile f(bloque);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  FixerRepertoireProgramme(bloque);
  Interaction.Messages.clear();
  ASSERT_TRUE(FermerBase());
  EXPECT_EQ(TableEleves, nullptr);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  const QString message = Interaction.Messages[0];
  EXPECT_TRUE(message.startsWith(QStringLiteral("Ces fichiers n'ont pas pu être enregistrés :"))) << message.toStdString();
  for (const char* fichier : {"/Lycée.cfg (réglages de l'affichage)", "/Lycée.imp (réglages de l'impression)",
                              "/Lycée.app (appréciations génériques)"})
    EXPECT_TRUE(message.contains(bloque + QString::fromUtf8(fichier))) << fichier << "\n" << message.toStdString();
  EXPECT_EQ(Interaction.Genres[0], GenreAlerte);

  FixerRepertoireProgramme(Programme);
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Lycée.kal")));
  Interaction.Messages.clear();
  ASSERT_TRUE(FermerBase());
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_TRUE(QFileInfo::exists(Programme + QStringLiteral("/Lycée.cfg")));
}

TEST_F(CycleBase, UneBaseCreeeRempliePuisEnregistreeSeRouvreALIdentique) {
  NouvelleBase();
  EXPECT_EQ(NombrePeriodes(), 9u);
  EXPECT_EQ(NombreCivilites(), 5u);
  EXPECT_EQ(NombreBulletins(), 1u);
  EXPECT_EQ(NombreSequencesAbsence(), 10u);
  std::vector<uint8_t> vide = Instantane();
  AjouterDonneesParDefaut();
  EXPECT_EQ(Instantane(), vide) << "les lignes par défaut ne s'ajoutent qu'une fois";

  BaseRemplie();
  std::vector<uint8_t> avant = Instantane();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  EXPECT_TRUE(QFileInfo::exists(chemin));
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Lycée.kal"));
  EXPECT_EQ(NomBase, QStringLiteral("Lycée.kal"));
  EXPECT_EQ(NomBaseOrigine.EnQString(), QStringLiteral("Lycée.kal"));
  QString recente;
  LireBaseRecente(1, recente);
  EXPECT_EQ(recente, chemin);
  EXPECT_TRUE(Temporaires(Bases).isEmpty());

  // A second save keeps the first file as the backup.
  QByteArray premier = Lire(chemin);
  MarquerBaseModifiee();
  EnregistrerBase();
  EXPECT_EQ(Lire(Bases + QStringLiteral("/Lycée.kal.bak")), premier);

  ASSERT_TRUE(FermerBase());
  EXPECT_EQ(TableEleves, nullptr);
  EXPECT_TRUE(QFileInfo::exists(Programme + QStringLiteral("/Lycée.cfg")));
  EXPECT_TRUE(QFileInfo::exists(Programme + QStringLiteral("/Lycée.imp")));
  EXPECT_TRUE(QFileInfo::exists(Programme + QStringLiteral("/Lycée.app")));

  ASSERT_TRUE(OuvrirBase(chemin));
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_EQ(Instantane(), avant);
  EXPECT_EQ(IdentifiantBase, 4321);
  EXPECT_TRUE(NomEtablissement == "Lycée Victor Hugo");
}

// The user's column layout is found again after closing and reopening the base, and kept
// through a base put back from its image.
// On a removable medium the previous file is kept in the program's folder, not beside the base,
// and the medium is looked at once per save.
TEST_F(CycleBase, SurUnSupportAmovibleLaSauvegardeGardeLAncienneBaseDansLeDossierDuProgramme) {
  static int examens = 0;
  FixerTestAmovible([](const QString&) {
    ++examens;
    return true;
  });
  NouvelleBase();
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QByteArray premier = Lire(chemin);
  MarquerBaseModifiee();
  examens = 0;
  ASSERT_TRUE(EcrireBase(chemin, false));
  EXPECT_EQ(examens, 1);
  const QString sauvegarde = NomSauvegardeBase(chemin);
  EXPECT_TRUE(sauvegarde.startsWith(Programme + u'/')) << sauvegarde.toStdString();
  EXPECT_EQ(Lire(sauvegarde), premier);
  EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Lycée.kal.bak")));
  // A save that keeps no previous file does not look at the medium.
  examens = 0;
  ASSERT_TRUE(EcrireBase(Bases + QStringLiteral("/Collège.kal"), false));
  ASSERT_TRUE(EcrireBase(chemin, true));
  EXPECT_EQ(examens, 0);
  FixerTestAmovible(nullptr);
}

// On a removable medium whose program folder lies on another file system, the previous file is
// copied there with its permissions, and the save removes what stopped saves left in that folder.
TEST_F(CycleBase, SurUnAutreSystemeDeFichiersLaSauvegardeEstUneCopieEtLesRestesPartent) {
  QTemporaryDir ailleurs(QStringLiteral("/dev/shm/eskolan-XXXXXX"));
  struct stat programme {}, bases {};
  if (!ailleurs.isValid() || ::stat(QFile::encodeName(ailleurs.path()).constData(), &programme) != 0 ||
      ::stat(QFile::encodeName(Bases).constData(), &bases) != 0 || programme.st_dev == bases.st_dev)
    GTEST_SKIP() << "no second file system";
  FixerRepertoireProgramme(ailleurs.path());
  FixerTestAmovible([](const QString&) { return true; });
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  ASSERT_EQ(::chmod(QFile::encodeName(chemin).constData(), 0640), 0);
  const QByteArray premier = Lire(chemin);
  const QString sauvegarde = NomSauvegardeBase(chemin);
  ASSERT_TRUE(sauvegarde.startsWith(ailleurs.path() + u'/'));
  QFile reste(sauvegarde + QStringLiteral(".00000000k7q2x.$$$"));
  ASSERT_TRUE(reste.open(QIODevice::WriteOnly));
  reste.write("reste");
  reste.close();

  MarquerBaseModifiee();
  EnregistrerBase();
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_EQ(Lire(sauvegarde), premier);
  struct stat copie {};
  ASSERT_EQ(::stat(QFile::encodeName(sauvegarde).constData(), &copie), 0);
  EXPECT_EQ(copie.st_mode & 07777, 0640u);
  EXPECT_TRUE(FichiersDeSauvegardes(ailleurs.path()).isEmpty());
  EXPECT_TRUE(FichiersDeSauvegardes(Bases).isEmpty());
  LibererBase();
}

TEST_F(CycleBase, LaDispositionDesColonnesSeRetrouveApresReouverture) {
  ConstruireCatalogueColonnes();
  struct Fin {
    ~Fin() { DetruireCatalogueColonnes(); }
  } fin;
  ASSERT_TRUE(NouvelleBase());
  BaseRemplie();
  AfficherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveClasse"), false);
  FixerRangColonne(GenreElevesEcran, QStringLiteral("ColElevePrenom"), 1);
  FixerRangColonne(GenreElevesEcran, QStringLiteral("ColEleveNom"), 2);
  FixerLargeurEcranColonne(GenreElevesEcran, QStringLiteral("ColEleveNom"), 3, 222);
  AfficherColonneCatalogue(GenreElevesImpression, QStringLiteral("ColEleveLieu"), true);
  auto disposition = [] {
    std::vector<int32_t> d;
    for (auto [genre, nom] : {std::pair{GenreElevesEcran, "ColEleveClasse"}, {GenreElevesEcran, "ColElevePrenom"},
                              {GenreElevesEcran, "ColEleveNom"}, {GenreElevesImpression, "ColEleveLieu"}}) {
      EXPECT_TRUE(ChercherColonneCatalogue(genre, QString::fromLatin1(nom)));
      d.push_back(TableColonnes->Drapeaux & ColonneAffichee);
      d.push_back(TableColonnes->Rang);
      d.push_back(TableColonnes->Largeurs[2]);
    }
    return d;
  };
  const std::vector<int32_t> avant = disposition();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée")));
  ASSERT_TRUE(RestaurerImageBase(ImageBase()));
  EXPECT_EQ(disposition(), avant);
  ASSERT_TRUE(FermerBase());
  ReinitialiserColonnesEcran();
  ReinitialiserColonnesImpression();
  EXPECT_NE(disposition(), avant);
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Lycée.kal")));
  EXPECT_EQ(disposition(), avant);
}

// Every live record of a table as "text", read through its first index.
template <typename T, typename F>
std::vector<QString> Textes(T* Table, F Texte) {
  std::vector<QString> r;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0)) r.push_back(Texte(*Table));
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<QString> SousMatieresDe(const QString& Code) {
  std::vector<QString> r;
  if (!ChercherMatiereParCodeOuLibelle(Code, true)) return r;
  ParcourirSousMatieres(
      [](void* d) {
        static_cast<std::vector<QString>*>(d)->push_back(TableSousMatieres->Libelle.EnQString());
        return false;
      },
      &r);
  return r;
}

TEST_F(CycleBase, MatieresEquivalencesSousMatieresEtNiveauxSeRetrouventApresReouverture) {
  ASSERT_TRUE(NouvelleBase());
  // An equivalence from the settings, renamed, with a colour.
  ASSERT_TRUE(CreerMetaMatiereNommee(QStringLiteral("Scienses")));
  const uint32_t sciences = NumeroEnregistrement(TableMetaMatieres);
  ASSERT_TRUE(RenommerMetaMatiere(sciences, QStringLiteral("Sciences")));
  TypeTableauIndices s;
  InitialiserEnsemble(s);
  AjouterElement(sciences, s);
  ChangerCouleurMetaMatieres(s, 0x00FF8000u);
  ASSERT_TRUE(CreerMetaMatiereNommee(QStringLiteral("Jetable")));
  SupprimerMetaMatiereParNumero(NumeroEnregistrement(TableMetaMatieres));
  // Subjects as the creation row adds them: Physique under Sciences, Histoire with its own.
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle = "Physique";
  TableMatieres->Code = "PHYS";
  TableMatieres->MetaMatiere = sciences;
  ASSERT_TRUE(AjouterMatiere(0x0000FFFFu, true));
  const uint32_t physique = NumeroEnregistrement(TableMatieres);
  ViderMatiere(*TableMatieres);
  TableMatieres->Libelle = "Histoire";
  TableMatieres->Code = "HIST";
  ASSERT_TRUE(AjouterMatiere(0x0000FFFFu, true));
  const uint32_t histoire = NumeroEnregistrement(TableMatieres);
  // Sub-subjects under both, renamed, one deleted under Histoire only.
  ViderEnsemble(s);
  AjouterElement(physique, s);
  AjouterElement(histoire, s);
  ASSERT_TRUE(CreerSousMatiereMatieres(s, QStringLiteral("TP")));
  ASSERT_TRUE(RenommerSousMatiereMatieres(s, QStringLiteral("Oral"), QStringLiteral("Exposé")));
  TypeTableauIndices sous;
  InitialiserEnsemble(sous);
  ViderEnsemble(s);
  AjouterElement(histoire, s);
  SousMatieresNommees(s, QStringLiteral("Ecrit"), sous);
  Interaction.Reponses.push_back(mrYes);
  ASSERT_TRUE(SupprimerSelectionSousMatieres(sous));
  LibererEnsemble(sous);
  LibererEnsemble(s);
  // A class level, renamed, and one deleted.
  ASSERT_TRUE(CreerNiveauNomme(QStringLiteral("TX")));
  ASSERT_TRUE(RenommerNiveau(NumeroEnregistrement(TableNiveaux), QStringLiteral("TS")));
  ASSERT_TRUE(CreerNiveauNomme(QStringLiteral("TZ")));
  SupprimerNiveauNumero(NumeroEnregistrement(TableNiveaux));

  const auto niveaux = Textes(TableNiveaux, [](const TypeNiveau& n) { return n.Nom.EnQString(); });
  const auto equivalences = Textes(TableMetaMatieres, [](const TypeMetaMatiere& m) {
    return m.Nom.EnQString() + u'/' + QString::number(m.Couleur, 16);
  });
  EXPECT_NE(std::find(niveaux.begin(), niveaux.end(), QStringLiteral("TS")), niveaux.end());
  EXPECT_EQ(std::find(niveaux.begin(), niveaux.end(), QStringLiteral("TZ")), niveaux.end());
  EXPECT_NE(std::find(equivalences.begin(), equivalences.end(), QStringLiteral("Sciences/ff8000")), equivalences.end());
  EXPECT_NE(std::find(equivalences.begin(), equivalences.end(), QStringLiteral("Histoire/ffff")), equivalences.end());
  EXPECT_EQ(std::find_if(equivalences.begin(), equivalences.end(),
                         [](const QString& e) { return e.startsWith(QStringLiteral("Jetable")); }),
            equivalences.end());

  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Matières")));
  ASSERT_TRUE(FermerBase());
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Matières.kal")));

  EXPECT_EQ(Textes(TableNiveaux, [](const TypeNiveau& n) { return n.Nom.EnQString(); }), niveaux);
  EXPECT_EQ(Textes(TableMetaMatieres,
                   [](const TypeMetaMatiere& m) { return m.Nom.EnQString() + u'/' + QString::number(m.Couleur, 16); }),
            equivalences);
  EXPECT_EQ(SousMatieresDe(QStringLiteral("PHYS")), (std::vector<QString>{"Ecrit", "Exposé", "TP"}));
  ASSERT_TRUE(ChercherMatiereParCodeOuLibelle(QStringLiteral("PHYS"), true));
  EXPECT_EQ(TableMatieres->Libelle.EnQString(), QStringLiteral("Physique"));
  AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), QStringLiteral("Sciences"));
  EXPECT_EQ(SousMatieresDe(QStringLiteral("HIST")), (std::vector<QString>{"Exposé", "TP"}));
  ASSERT_TRUE(ChercherMatiereParCodeOuLibelle(QStringLiteral("HIST"), true));
  AllerAEnregistrement(TableMetaMatieres, TableMatieres->MetaMatiere);
  EXPECT_EQ(TableMetaMatieres->Nom.EnQString(), QStringLiteral("Histoire"));
}

TEST_F(CycleBase, UnEchecDEnregistrementLaisseToutEnLEtat) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QByteArray surDisque = Lire(chemin);
  const QString recenteAvant = [] {
    QString r;
    LireBaseRecente(1, r);
    return r;
  }();

  struct Cas {
    const char* Nom;
    std::function<void(const QString&)> Empecher;
    std::function<void(const QString&)> Retablir;
  };
  const bool root = ::geteuid() == 0;
  const QString ailleurs = Dossier.path() + QStringLiteral("/ailleurs");
  std::vector<Cas> cas = {
      // The folder is gone (a medium removed): no temporary file can be made there.
      {"temporaire impossible", [&](const QString& D) { QDir().rename(D, ailleurs); },
       [&](const QString& D) { QDir().rename(ailleurs, D); }},
  };
  if (!root)
    cas.push_back({"dossier en lecture seule",
                   [](const QString& D) { QFile::setPermissions(D, QFile::ReadOwner | QFile::ExeOwner); },
                   [](const QString& D) {
                     QFile::setPermissions(D, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                   }});
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Empecher(Bases);
    TableEleves->Nom = "Changé";
    AllerAEnregistrement(TableEleves, 1);
    TableEleves->Nom = "Changé";
    ModifierEnregistrement(TableEleves);
    MarquerBaseModifiee();
    Interaction.Messages.clear();
    Interaction.Reponses = {mrYes};  // "Voulez-vous enregistrer les modifications ?"
    const bool ferme = DemanderEnregistrement();
    const std::vector<QString> messages = Interaction.Messages;

    // "Enregistrer sous" elsewhere that fails changes neither the names nor the recent bases.
    Shell.ChoisirFichierEnregistrement = [this](const QString&, const QString&, QString& Chemin) {
      Chemin = Bases + QStringLiteral("/Autre.kal");
      return true;
    };
    EnregistrerBaseSous();
    c.Retablir(Bases);

    EXPECT_FALSE(ferme) << "la fermeture s'arrête quand rien n'a été écrit";
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("Sauvegarde sur ce lecteur impossible, aprés 5 tentatives !"));
    EXPECT_EQ(Lire(chemin), surDisque);
    EXPECT_TRUE(FichierKAL.Modifie());
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Lycée.kal"));
    EXPECT_EQ(NomBaseOrigine.EnQString(), QStringLiteral("Lycée.kal"));
    EXPECT_FALSE(QFileInfo::exists(chemin + QStringLiteral(".bak")));
    EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Lycée.kal.bak")));
    QString recente;
    LireBaseRecente(1, recente);
    EXPECT_EQ(recente, recenteAvant);
    EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Autre.kal")));
    EXPECT_TRUE(Temporaires(Bases).isEmpty());
  }
}

struct ArretBrutal {};

// No read-back child is left to wait for.
bool SansEnfant() {
  errno = 0;
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(CycleBase, UneSauvegardeInterrompueLaisseUneBaseLisible) {
  const EtapeSauvegarde etapes[] = {EtapeSauvegarde::FichierTemporaireCree, EtapeSauvegarde::FichierTemporaireEcrit,
                                    EtapeSauvegarde::FichierTemporaireSurDisque, EtapeSauvegarde::SauvegardeFaite,
                                    EtapeSauvegarde::BaseRemplacee};
  for (EtapeSauvegarde etape : etapes) {
    SCOPED_TRACE(static_cast<int>(etape));
    QDir(Bases).removeRecursively();
    QDir().mkpath(Bases);
    BaseRemplie();
    ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
    MarquerBaseModifiee();
    EnregistrerBase();  // a first backup exists
    const QString chemin = Bases + QStringLiteral("/Lycée.kal");
    const QByteArray ancien = Lire(chemin);

    PremierEnregistrement(TableNotesDEleve, 1);
    TableNotesDEleve->Note = 1234;
    ModifierEnregistrement(TableNotesDEleve);
    MarquerBaseModifiee();
    Shell.PointDArretSauvegarde = [etape](EtapeSauvegarde e) {
      if (e == etape) throw ArretBrutal{};
    };
    EXPECT_THROW(EnregistrerBase(), ArretBrutal);
    Shell.PointDArretSauvegarde = nullptr;
    EXPECT_TRUE(SansEnfant());

    const QByteArray surDisque = Lire(chemin);
    EXPECT_TRUE(surDisque == ancien || etape == EtapeSauvegarde::BaseRemplacee);
    EXPECT_TRUE(BaseLisible(chemin));
    PremierEnregistrement(TableNotesDEleve, 1);
    EXPECT_EQ(TableNotesDEleve->Note, etape == EtapeSauvegarde::BaseRemplacee ? 1234 : -3);
    EXPECT_TRUE(BaseLisible(Bases + QStringLiteral("/Lycée.kal.bak")));
    LibererBase();
  }
}

// A save stopped once its backup was made leaves the backup as a second name of the base (one
// file); the next save leaves no provisional name beside them, and the base and its backup
// open, each with its own contents.
TEST_F(CycleBase, UneSauvegardeQuiEstUnSecondNomDeLaBaseNeLaissePasDeNomProvisoire) {
  LyceeAvecSauvegarde();
  const QString chemin = Bases + QStringLiteral("/Lycée.kal"), sauvegarde = chemin + QStringLiteral(".bak");
  const auto memeFichier = [&] {
    struct stat base {}, bak {};
    return ::stat(QFile::encodeName(chemin).constData(), &base) == 0 &&
           ::stat(QFile::encodeName(sauvegarde).constData(), &bak) == 0 && base.st_dev == bak.st_dev &&
           base.st_ino == bak.st_ino;
  };
  MarquerBaseModifiee();
  Shell.PointDArretSauvegarde = [](EtapeSauvegarde e) {
    if (e == EtapeSauvegarde::SauvegardeFaite) throw ArretBrutal{};
  };
  EXPECT_THROW(EnregistrerBase(), ArretBrutal);
  Shell.PointDArretSauvegarde = nullptr;
  ASSERT_TRUE(memeFichier());
  ASSERT_TRUE(FichiersDeSauvegardes(Bases).isEmpty()) << FichiersDeSauvegardes(Bases).join(u' ').toStdString();
  const QByteArray ancien = Lire(chemin);

  PremierEnregistrement(TableNotesDEleve, 1);
  TableNotesDEleve->Note = 1234;
  ModifierEnregistrement(TableNotesDEleve);
  MarquerBaseModifiee();
  EnregistrerBase();
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(FichiersDeSauvegardes(Bases).isEmpty()) << FichiersDeSauvegardes(Bases).join(u' ').toStdString();
  EXPECT_FALSE(memeFichier());
  EXPECT_EQ(Lire(sauvegarde), ancien);
  EXPECT_TRUE(BaseLisible(sauvegarde));
  EXPECT_TRUE(BaseLisible(chemin));
  LibererBase();
  ASSERT_TRUE(OuvrirBase(chemin));
  PremierEnregistrement(TableNotesDEleve, 1);
  EXPECT_EQ(TableNotesDEleve->Note, 1234);
  LibererBase();
  ASSERT_TRUE(OuvrirBase(sauvegarde));
  PremierEnregistrement(TableNotesDEleve, 1);
  EXPECT_EQ(TableNotesDEleve->Note, -3);
}

TEST_F(CycleBase, LeMotDePasseDeLEtablissementEstVerifie) {
  BaseRemplie();
  AllerAEnregistrement(TableProfesseurs, 1);
  CoderMotDePasse("secret", TableProfesseurs->MotDePasse);
  ModifierEnregistrement(TableProfesseurs);
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  ASSERT_TRUE(FermerBase());

  int demandes = 0;
  Shell.SaisirMotDePasseInitial = [&demandes] {
    ++demandes;
    return false;
  };
  EXPECT_FALSE(OuvrirBase(chemin));
  EXPECT_EQ(demandes, 1);
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(TableProfesseurs, nullptr);

  Shell.SaisirMotDePasseInitial = [&demandes] {
    ++demandes;
    return true;
  };
  ASSERT_TRUE(OuvrirBase(chemin));
  EXPECT_EQ(demandes, 2);
  AllerAEnregistrement(TableProfesseurs, 1);
  TypeMotDePasseCode programme{};
  LireMotDePasseEtablissement(programme);
  EXPECT_EQ(TableProfesseurs->MotDePasse, programme);
  EXPECT_TRUE(FichierKAL.Modifie());
  LibererBase();

  // The password given at the entry is the base's, under another salt: no question, the base
  // keeps its block and opens unmodified.
  Shell.BlocDuMotDePasseEtablissement = [](const TypeMotDePasseCode& Bloc) {
    return VerifierMotDePasse(std::string_view("secret"), Bloc);
  };
  ASSERT_TRUE(OuvrirBase(chemin));
  Shell.BlocDuMotDePasseEtablissement = nullptr;
  EXPECT_EQ(demandes, 2);
  AllerAEnregistrement(TableProfesseurs, 1);
  EXPECT_TRUE(VerifierMotDePasse(std::string_view("secret"), TableProfesseurs->MotDePasse));
  EXPECT_FALSE(FichierKAL.Modifie());
}

TEST_F(CycleBase, SansNomFichierDUneEnTeteAucunCheminNeSortDuDossier) {
  struct Cas {
    const char* Lu;
    const char* Attendu;
  } cas[] = {
      {"Lycée.kal", "Lycée.kal"}, {"../../etc/passwd", "passwd"}, {"..", ""},
      {"C:\\Bases\\Lycée.kal", "Lycée.kal"}, {"/tmp/x/", ""}, {"a\nb", "ab"},
  };
  for (const Cas& c : cas) EXPECT_EQ(NomFichierSimple(QString::fromUtf8(c.Lu)), QString::fromUtf8(c.Attendu)) << c.Lu;
}

TEST_F(CycleBase, NomsDeBaseEtDeSauvegardeAutomatique) {
  struct Cas {
    const char* Nom;
    const char* Attendu;
  } cas[] = {{"A - B - 12.tut", "A - B.tut"}, {"A.kal", "A.kal"}, {"AB - C.TUT", "AB - C.TUT"},
             {" - 03.tut", " - 03.tut"},     {"T.tut", "T.tut"}};
  for (const Cas& c : cas) EXPECT_EQ(NomBaseSansGeneration(QString::fromUtf8(c.Nom)), QString::fromUtf8(c.Attendu)) << c.Nom;

  FichierKAL.FixerNomFichier(QStringLiteral("Y.tut"));
  FichierKAL.FixerRepertoire(Bases);
  EXPECT_EQ(NomSauvegardeAutomatique(), Bases + QStringLiteral("/Y.kal.tmp"));

  // On a removable medium the automatic saves go to the program's folder, one per base.
  FixerTestAmovible([](const QString&) { return true; });
  FichierKAL.FixerNomFichier(QStringLiteral("X.kal"));
  FichierKAL.FixerRepertoire(QStringLiteral("/media/cle1"));
  QString premiere = NomSauvegardeAutomatique();
  FichierKAL.FixerRepertoire(QStringLiteral("/media/cle2"));
  QString seconde = NomSauvegardeAutomatique();
  EXPECT_TRUE(premiere.startsWith(Programme + u'/')) << premiere.toStdString();
  EXPECT_TRUE(premiere.endsWith(u".kal.tmp"));
  EXPECT_NE(premiere, seconde);
  EXPECT_NE(NomSauvegardeBase(QStringLiteral("/media/cle1/X.kal")), NomSauvegardeBase(QStringLiteral("/media/cle2/X.kal")));
}

TEST_F(CycleBase, LaSauvegardeAutomatiqueNeToucheNiLaBaseNiSonNom) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QByteArray base = Lire(Bases + QStringLiteral("/Lycée.kal"));
  MarquerBaseModifiee();
  SaisieEnCours = true;
  SauvegardeAutomatique();
  EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Lycée.kal.tmp")));
  SaisieEnCours = false;
  SauvegardeAutomatique();
  EXPECT_TRUE(BaseLisible(Bases + QStringLiteral("/Lycée.kal.tmp")));
  EXPECT_EQ(Lire(Bases + QStringLiteral("/Lycée.kal")), base);
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Lycée.kal"));
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_FALSE(FichierSauvegarde.Modifie());
}

TEST_F(CycleBase, LaLigneDeCommandeOuvreLePremierArgumentSansTiret) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  OuvrirBaseLigneCommande({QStringLiteral("-style"), QString(), Bases + QStringLiteral("/Lycée.kal"), QStringLiteral("autre")});
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_EQ(FichierKAL.NomFichier(), QStringLiteral("Lycée.kal"));
}

TEST_F(CycleBase, UneBaseInexistanteOuTronqueeNEstPasChargee) {
  Interaction.Messages.clear();
  EXPECT_FALSE(OuvrirBase(Bases + QStringLiteral("/absente.kal")));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("La base n'existe pas !"));

  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  QFile f(Bases + QStringLiteral("/Lycée.kal"));
  ASSERT_TRUE(f.resize(f.size() - 10));
  EXPECT_FALSE(OuvrirBase(f.fileName()));
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Chargement Impossible"));
}

// What a power cut or a damaged disk leaves of a base file, each refused by the open with its
// reason; nothing is loaded, so nothing can be saved over the backup.
struct FichierAbime {
  const char* Nom;
  std::function<QByteArray(const QByteArray&)> Abimer;  // from the good file
  const char* Raison;                                  // the line under "Chargement Impossible"
};
const FichierAbime FichiersAbimes[] = {
    {"zéros de la taille d'un en-tête", [](const QByteArray&) { return QByteArray(1682, '\0'); },
     "Ce fichier n'est pas une base Eskolan : la version 0.0.0.0 inscrite dans son en-tête n'existe pas."},
    {"zéros", [](const QByteArray& b) { return QByteArray(b.size(), '\0'); },
     "Ce fichier n'est pas une base Eskolan : la version 0.0.0.0 inscrite dans son en-tête n'existe pas."},
    {"version jamais écrite",
     [](QByteArray b) {
       b[4] = 0;  // 0.1.1.3
       return b;
     },
     "Ce fichier n'est pas une base Eskolan : la version 0.1.1.3 inscrite dans son en-tête n'existe pas."},
    {"octets après la fin", [](const QByteArray& b) { return b + QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10); },
     "Le fichier contient 10 octets de plus que la base qu'il décrit."},
};

TEST_F(CycleBase, UnFichierEndommageEstRefuseAvecSaRaison) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QByteArray bon = Lire(chemin);
  // The advice to open the previous version only when there is one, under either of its names.
  const QString conseil = QStringLiteral("\r\nIl est sans doute endommagé : ouvrez plutôt sa version précédente (.bak).");
  const struct {
    const char* Sauvegarde;  // nullptr: none
    bool Conseil;
  } sauvegardes[] = {{nullptr, false}, {"/Lycée.kal.bak", true}, {"/Lycée.bak", true}};
  for (const auto& s : sauvegardes) {
    if (s.Sauvegarde != nullptr) ASSERT_TRUE(QFile::copy(chemin, Bases + QString::fromUtf8(s.Sauvegarde)));
    for (const FichierAbime& c : FichiersAbimes) {
      SCOPED_TRACE(std::string(c.Nom) + (s.Sauvegarde != nullptr ? s.Sauvegarde : " sans sauvegarde"));
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.Abimer(bon));
      f.close();
      Interaction.Messages.clear();
      EXPECT_FALSE(OuvrirBase(chemin));
      ASSERT_EQ(Interaction.Messages.size(), 1u);
      EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Chargement Impossible\r\n") + QString::fromUtf8(c.Raison) +
                                             (s.Conseil ? conseil : QString()));
      EXPECT_FALSE(FichierKAL.Charge());
      EXPECT_EQ(TableEleves, nullptr);
    }
    if (s.Sauvegarde != nullptr) ASSERT_TRUE(QFile::remove(Bases + QString::fromUtf8(s.Sauvegarde)));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bon);
  }
  // The good file still opens.
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bon);
  f.close();
  EXPECT_TRUE(OuvrirBase(chemin));
}

// Where a section begins in a base file, by the counts of its header.
qsizetype DebutSectionFichier(const QByteArray& b, int32_t Section) {
  int64_t debut = TailleEnteteBase;
  for (int32_t s = 1; s < Section; ++s) {
    int32_t n = 0;
    std::memcpy(&n, b.constData() + 1166 + 4 * (SlotDeSection(s) - 1), 4);
    debut += DescriptionSection(s).Taille(n);
  }
  return static_cast<qsizetype>(debut);
}

// A base file with its second grade given the first one's assignment: as long, refused only by
// the check of its sections.
QByteArray NoteRepetee(QByteArray b) {
  const qsizetype notes = DebutSectionFichier(b, SectionNotesDEleve);
  const qsizetype devoir = offsetof(TypeNoteDEleve, Devoir);
  std::memcpy(b.data() + notes + sizeof(TypeNoteDEleve) + devoir, b.constData() + notes + devoir, 4);
  return b;
}

// Bytes this process has read from files so far.
int64_t OctetsLus() {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& ligne : io.readAll().split('\n'))
    if (ligne.startsWith("rchar:")) return ligne.mid(6).trimmed().toLongLong();
  return -1;
}

// A huge file (a disk image, 1.5 GB of zeros, a base followed by such a hole) is refused by its
// header and the size it announces, with the reason a whole read gives, without being read.
TEST_F(CycleBase, UnTresGrosFichierEstRefuseSansEtreLu) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  const QByteArray bonne = Lire(Bases + QStringLiteral("/Lycée.kal"));
  const int64_t taille = int64_t{3} << 29;  // 1.5 GB, sparse: nothing written
  const struct {
    const char* Nom;
    QByteArray Debut;
    QString Raison;
  } cas[] = {
      {"zéros", QByteArray(),
       QStringLiteral("Ce fichier n'est pas une base Eskolan : la version 0.0.0.0 inscrite dans son en-tête n'existe pas.")},
      {"une base puis des zéros", bonne,
       QStringLiteral("Le fichier contient ") + QString::number(taille - bonne.size()) +
           QStringLiteral(" octets de plus que la base qu'il décrit.")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const QString chemin = Bases + QStringLiteral("/Image.kal");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.Debut);
    ASSERT_TRUE(f.resize(taille));
    f.close();
    Interaction.Messages.clear();
    const int64_t lus = OctetsLus();
    ASSERT_GE(lus, 0);
    EXPECT_FALSE(OuvrirBase(chemin));
    EXPECT_LT(OctetsLus() - lus, 16 << 20);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    // No backup of Image.kal exists: no advice to open one.
    EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Chargement Impossible\r\n") + c.Raison);
    EXPECT_FALSE(FichierKAL.Charge());
    QFile::remove(chemin);
  }
}

// The most memory this process has held so far, in bytes.
int64_t PicMemoire() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return int64_t{u.ru_maxrss} * 1024;
}

// A header whose counts announce, in one section, exactly the size of a 2 GB file of zeros
// (sparse: nothing written) passes the size check; its records, all alike, are refused at the
// first lot the open reads, before it has read or held more than a few megabytes.
TEST_F(CycleBase, UnEnTeteQuiAnnonceDesMilliersDeMegaOctetsEstRefuseSansLesPrendre) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  const QByteArray entete = Lire(Bases + QStringLiteral("/Lycée.kal")).left(TailleEnteteBase);
  const int64_t taille = int64_t{1} << 31;
  const QString chemin = Bases + QStringLiteral("/Forgee.kal");
  for (const int32_t section : {SectionEleves, SectionDevoirs, SectionNotesDEleve}) {
    SCOPED_TRACE(testing::Message() << "section " << section);
    QByteArray b = entete;
    for (int32_t s = 1; s <= NombreSections; ++s) std::memset(b.data() + 1166 + 4 * (SlotDeSection(s) - 1), 0, 4);
    const auto n = static_cast<int32_t>((taille - TailleEnteteBase) / DescriptionSection(section).Taille(1));
    std::memcpy(b.data() + 1166 + 4 * (SlotDeSection(section) - 1), &n, 4);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    ASSERT_TRUE(f.resize(TailleEnteteBase + DescriptionSection(section).Taille(n)));
    f.close();
    Interaction.Messages.clear();
    const int64_t lus = OctetsLus();
    const int64_t pic = PicMemoire();
    ASSERT_GE(lus, 0);
    EXPECT_FALSE(OuvrirBase(chemin));
    EXPECT_LT(OctetsLus() - lus, 16 << 20);
    EXPECT_LT(PicMemoire() - pic, int64_t{64} << 20);
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Chargement Impossible"));
    EXPECT_FALSE(FichierKAL.Charge());
    QFile::remove(chemin);
  }
}

// The same header for every section in turn, each opened by a program of its own: whatever
// the section, the open refuses the file and neither holds nor reads more than a few tens of
// megabytes of the 2 GB it announces.
TEST_F(CycleBase, UnEnTeteForgeEstRefuseSansLePrendreQuelleQueSoitLaSection) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  const QByteArray entete = Lire(Bases + QStringLiteral("/Lycée.kal")).left(TailleEnteteBase);
  const int64_t taille = int64_t{1} << 31;
  for (int32_t section = 1; section <= NombreSections; ++section) {
    SCOPED_TRACE(testing::Message() << "section " << section);
    QByteArray b = entete;
    for (int32_t s = 1; s <= NombreSections; ++s) std::memset(b.data() + 1166 + 4 * (SlotDeSection(s) - 1), 0, 4);
    const auto n = static_cast<int32_t>((taille - TailleEnteteBase) / DescriptionSection(section).Taille(1));
    std::memcpy(b.data() + 1166 + 4 * (SlotDeSection(section) - 1), &n, 4);
    const QString chemin = Bases + QStringLiteral("/Forgee ") + QString::number(section) + QStringLiteral(".kal");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    ASSERT_TRUE(f.resize(TailleEnteteBase + DescriptionSection(section).Taille(n)));
    f.close();
    QProcess sonde;
    sonde.start(QStringLiteral(SONDE_SAUVEGARDES), {QStringLiteral("--ouvrir"), chemin});
    ASSERT_TRUE(sonde.waitForFinished(120000));
    ASSERT_EQ(sonde.exitCode(), 0) << sonde.readAllStandardError().toStdString();
    const QList<QByteArray> lignes = sonde.readAllStandardOutput().split('\n');
    ASSERT_GE(lignes.size(), 4);
    EXPECT_EQ(lignes[0], "0") << "refusée";
    EXPECT_LT(lignes[1].toLongLong(), 64 << 10) << "kilo-octets de mémoire en plus";
    EXPECT_LT(lignes[2].toLongLong(), int64_t{64} << 20) << "octets lus";
    EXPECT_TRUE(lignes[3].startsWith("Chargement Impossible")) << lignes[3].toStdString();
    QFile::remove(chemin);
  }
}

// A base file damaged on disk while the base is open (a power cut during another program's
// write, a disk fault) is not what the user would want back: the save replaces it but leaves
// the backup, the last good file, as it was, keeps the damaged file beside it under a name that
// says so, and tells the user once. Damaged in its header or in its sections (two grades of one
// student and assignment), full of zeros or empty, it is judged by the check of the saved file.
TEST_F(CycleBase, UnFichierQuiNeSOuvrePlusNeRemplaceJamaisLaSauvegarde) {
  LyceeAvecSauvegarde();
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QString sauvegarde = Bases + QStringLiteral("/Lycée.kal.bak");
  const QString gardee = Bases + QStringLiteral("/Lycée (endommagé).kal");
  ASSERT_TRUE(BaseLisible(sauvegarde));
  const QByteArray bonneSauvegarde = Lire(sauvegarde);
  std::vector<std::pair<const char*, std::function<QByteArray(const QByteArray&)>>> cas;
  for (const FichierAbime& c : FichiersAbimes) cas.emplace_back(c.Nom, c.Abimer);
  cas.emplace_back("vide", [](const QByteArray&) { return QByteArray(); });
  cas.emplace_back("note répétée", NoteRepetee);
  for (const auto& [nom, abimer] : cas) {
    SCOPED_TRACE(nom);
    const QByteArray abime = abimer(Lire(sauvegarde));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(abime);
    f.close();
    AllerAEnregistrement(TableEleves, 1);
    TableEleves->Nom = "Changé";
    ModifierEnregistrement(TableEleves);
    MarquerBaseModifiee();
    Interaction.Messages.clear();
    EnregistrerBase();
    EXPECT_FALSE(FichierKAL.Modifie());
    EXPECT_EQ(Lire(sauvegarde), bonneSauvegarde);
    EXPECT_TRUE(BaseLisible(chemin));
    EXPECT_EQ(Lire(gardee), abime);
    EXPECT_TRUE(QFileInfo::exists(gardee));
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0],
              QStringLiteral("Le fichier Lycée.kal que cet enregistrement remplace ne s'ouvrait plus : il est gardé "
                             "sous le nom Lycée (endommagé).kal.\r\nLa sauvegarde Lycée.kal.bak n'a pas été remplacée."));
    QFile::remove(gardee);
    LibererBase();
    ASSERT_TRUE(OuvrirBase(chemin));
  }
  // A damaged file already kept is not replaced: the next one takes a number.
  QFile::copy(sauvegarde, gardee);
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(QByteArray(100, '\0'));
  f.close();
  MarquerBaseModifiee();
  EnregistrerBase();
  EXPECT_EQ(Lire(gardee), bonneSauvegarde);
  EXPECT_EQ(Lire(Bases + QStringLiteral("/Lycée (endommagé 2).kal")), QByteArray(100, '\0'));

  // A file that opens becomes the backup as before, without a word.
  const QByteArray precedent = Lire(chemin);
  MarquerBaseModifiee();
  Interaction.Messages.clear();
  EnregistrerBase();
  EXPECT_EQ(Lire(sauvegarde), precedent);
  EXPECT_TRUE(Interaction.Messages.empty());
}

// With every name for a damaged file taken beside the base, a save over a base that no longer
// opens tells what keeps it from going on and what to do, and changes nothing; once one of the
// kept files is removed, the same save goes through and keeps the damaged file under that name.
TEST_F(CycleBase, QuatreVingtDixNeufFichiersEndommagesGardesSontNommesDansLeMessage) {
  LyceeAvecSauvegarde();
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QString sauvegarde = Bases + QStringLiteral("/Lycée.kal.bak");
  const QByteArray bonneSauvegarde = Lire(sauvegarde);
  const QByteArray abime(100, '\0');
  auto gardee = [this](int n) {
    return Bases + (n == 1 ? QStringLiteral("/Lycée (endommagé).kal")
                           : QStringLiteral("/Lycée (endommagé %1).kal").arg(n));
  };
  for (int n = 1; n <= 99; ++n) {
    QFile f(gardee(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(n));
  }
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(abime);
  f.close();
  MarquerBaseModifiee();
  Interaction.Messages.clear();
  EnregistrerBase();
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0],
            QStringLiteral("Enregistrement impossible : le fichier Lycée.kal ne s'ouvre plus et ne peut pas être gardé, "
                           "car 99 fichiers endommagés de cette base sont déjà gardés dans le dossier ") +
                Bases +
                QStringLiteral(" (de « Lycée (endommagé).kal » à « Lycée (endommagé 99).kal »).\r\n"
                               "Supprimez ou déplacez ceux dont vous n'avez plus besoin, puis enregistrez de nouveau.\r\n"
                               "Le fichier Lycée.kal n'a pas été modifié."));
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(Lire(chemin), abime);
  EXPECT_EQ(Lire(sauvegarde), bonneSauvegarde);
  EXPECT_EQ(Lire(gardee(57)), QByteArrayLiteral("57"));
  EXPECT_TRUE(Temporaires(Bases).isEmpty());

  QFile::remove(gardee(57));
  Interaction.Messages.clear();
  EnregistrerBase();
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(BaseLisible(chemin));
  EXPECT_EQ(Lire(gardee(57)), abime);
  EXPECT_EQ(Lire(sauvegarde), bonneSauvegarde);
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].contains(QStringLiteral("Lycée (endommagé 57).kal")));
}

// The file a save just put in place, damaged at once with its size and dates kept, in place or
// by another file put over it, is judged again by the next save: it never becomes the backup.
TEST_F(CycleBase, UnFichierAbimeJusteApresUnEnregistrementEstJugeDeNouveau) {
  LyceeAvecSauvegarde();
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QString sauvegarde = Bases + QStringLiteral("/Lycée.kal.bak");
  const QString gardee = Bases + QStringLiteral("/Lycée (endommagé).kal");
  const QString autre = Bases + QStringLiteral("/Autre.kal");
  auto ecrire = [](const QString& Chemin, const QByteArray& Octets) {
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(Octets), Octets.size());
    f.close();
  };
  struct Cas {
    const char* Nom;
    std::function<void(const QByteArray&)> Poser;
  } cas[] = {
      {"sur place", [&](const QByteArray& b) { ecrire(chemin, b); }},
      {"remplacé", [&](const QByteArray& b) {
         ecrire(autre, b);
         ASSERT_EQ(std::rename(QFile::encodeName(autre).constData(), QFile::encodeName(chemin).constData()), 0);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    MarquerBaseModifiee();
    EnregistrerBase();
    const QByteArray bonneSauvegarde = Lire(sauvegarde);
    const QFileInfo avant(chemin);
    const QDateTime modifie = avant.lastModified();
    const QByteArray abime = NoteRepetee(Lire(chemin));
    c.Poser(abime);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modifie, QFileDevice::FileModificationTime));
    f.close();
    ASSERT_EQ(QFileInfo(chemin).size(), avant.size());
    MarquerBaseModifiee();
    Interaction.Messages.clear();
    EnregistrerBase();
    EXPECT_EQ(Lire(sauvegarde), bonneSauvegarde);
    EXPECT_EQ(Lire(gardee), abime);
    EXPECT_TRUE(BaseLisible(chemin));
    EXPECT_EQ(Interaction.Messages.size(), 1u);
    QFile::remove(gardee);
  }
}

// The written file is read back before it replaces the base: a file an open would refuse
// leaves the base, its backup and the loaded tables as they were.
TEST_F(CycleBase, UnFichierQuiNeSeRelitPasNeRemplaceJamaisLaBase) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QByteArray surDisque = Lire(chemin);
  const int64_t classe = DescriptionSection(SectionClasses).Taille(1);
  struct Cas {
    const char* Nom;
    std::function<void(QByteArray&)> Abimer;
  } cas[] = {
      {"longueur de chaîne d'en-tête", [](QByteArray& b) { b[68] = 41; }},
      {"identifiant en double",
       [&](QByteArray& b) {
         const qsizetype d = DebutSectionFichier(b, SectionClasses);
         for (qsizetype i = 0; i < 4; ++i) b[d + classe + i] = b[d + i];
       }},
      {"nombre d'enregistrements", [](QByteArray& b) { b[1166 + 4 * (SectionEleves - 1)] += 1; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    AllerAEnregistrement(TableEleves, 1);
    TableEleves->Nom = "Changé";
    ModifierEnregistrement(TableEleves);
    MarquerBaseModifiee();
    const std::vector<uint8_t> tables = Instantane();
    Shell.PointDArretSauvegarde = [&](EtapeSauvegarde e) {
      if (e != EtapeSauvegarde::FichierTemporaireEcrit) return;
      const QStringList temporaires = Temporaires(Bases);
      ASSERT_EQ(temporaires.size(), 1);
      QFile f(Bases + u'/' + temporaires.front());
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      QByteArray b = f.readAll();
      c.Abimer(b);
      f.seek(0);
      f.write(b);
    };
    Interaction.Messages.clear();
    EnregistrerBase();
    Shell.PointDArretSauvegarde = nullptr;
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_EQ(Interaction.Messages[0], QStringLiteral("Enregistrement impossible : le fichier écrit ne peut pas être relu.\r\n"
                                                      "Le fichier Lycée.kal n'a pas été modifié."));
    EXPECT_EQ(Lire(chemin), surDisque);
    EXPECT_TRUE(Temporaires(Bases).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Lycée.kal.bak")));
    EXPECT_TRUE(FichierKAL.Modifie());
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(Instantane(), tables);
    EXPECT_EQ(NomBaseOrigine.EnQString(), QStringLiteral("Lycée.kal"));
  }
  // Undamaged, the same save goes through.
  EnregistrerBase();
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(BaseLisible(chemin));
}

// A school base saved after heavy edits (grades deleted all over, then added back into the
// freed numbers in reverse, an assignment deleted with its grades) reads back and replaces the
// file, which opens with the same records; once a save is over, no read-back child is left
// to wait for.
// The links of the formation "SECONDE GENERALE" (flag 2), by subject code; "?" for a subject
// that is gone.
std::vector<QString> MatieresDeLaFormation() {
  std::vector<QString> codes;
  for (PremierEnregistrement(TableRelationsMatiereMEF, 1); StatutTable > 0; EnregistrementSuivant(TableRelationsMatiereMEF, 1)) {
    const uint32_t m = TableRelationsMatiereMEF->Matiere;
    const void* matiere = m != 0 ? EnregistrementStocke(TableMatieres, m) : nullptr;
    codes.push_back(matiere != nullptr ? static_cast<const TypeMatiere*>(matiere)->Code.EnQString() : QStringLiteral("?"));
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

// Two subjects linked to one formation with the same flag, both deleted from the subject list:
// their links go with them, a subject created next inherits none, the base saves through its
// check and opens again. A base that still holds such links (left by an earlier deletion) opens
// without them, and its next save writes none.
TEST_F(CycleBase, UneMatiereSupprimeeEmporteSesLiensAuxFormations) {
  BaseRemplie();
  ASSERT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"ANG"}));
  PremierEnregistrement(TableMEF, 1);
  const uint32_t formation = NumeroEnregistrement(TableMEF);
  auto matiereLiee = [&](const char* Code) {
    TypeMatiere m;
    ViderMatiere(m);
    m.Code.Affecter(QString::fromLatin1(Code));
    m.Libelle.Affecter(QString::fromLatin1(Code));
    EXPECT_TRUE(CreerMatiere(m));
    const uint32_t matiere = NumeroEnregistrement(TableMatieres);
    ViderRelationMatiereMEF(*TableRelationsMatiereMEF);
    TableRelationsMatiereMEF->Matiere = matiere;
    TableRelationsMatiereMEF->MEF = formation;
    TableRelationsMatiereMEF->Drapeau = 2;
    EXPECT_TRUE(AjouterRelationMatiereMEF());
    return matiere;
  };
  for (const bool parLeModele : {true, false}) {
    SCOPED_TRACE(parLeModele ? "supprimées par la liste" : "liens laissés par une suppression ancienne");
    const uint32_t latin = matiereLiee("LAT");
    const uint32_t grec = matiereLiee("GREC");
    ASSERT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"ANG", "GREC", "LAT"}));
    if (parLeModele) {
      TypeTableauIndices selection;
      InitialiserEnsemble(selection);
      AjouterElement(latin, selection);
      AjouterElement(grec, selection);
      Interaction.Reponses = {mrYes};
      ASSERT_TRUE(SupprimerSelectionMatieres(selection));
      LibererEnsemble(selection);
      EXPECT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"ANG"}));
      // The next subject takes a freed record number, not the links.
      TypeMatiere m;
      ViderMatiere(m);
      m.Code = "ESP";
      m.Libelle = "Espagnol";
      ASSERT_TRUE(CreerMatiere(m));
      EXPECT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"ANG"}));
    } else {
      for (const uint32_t matiere : {latin, grec}) {
        AllerAEnregistrement(TableMatieres, matiere);
        SupprimerEnregistrement(TableMatieres);
      }
      ASSERT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"?", "?", "ANG"}));
    }
    Interaction.Messages.clear();
    const QString nom = parLeModele ? QStringLiteral("Formations.kal") : QStringLiteral("Anciens liens.kal");
    ASSERT_TRUE(EnregistrerSous(nom));
    EXPECT_TRUE(Interaction.Messages.empty()) << Interaction.Messages.front().toStdString();
    const QString chemin = Bases + u'/' + nom;
    ASSERT_TRUE(FermerBase());
    ASSERT_TRUE(OuvrirBase(chemin));
    EXPECT_EQ(MatieresDeLaFormation(), (std::vector<QString>{"ANG"}));
    MarquerBaseModifiee();
    EnregistrerBase();
    ASSERT_FALSE(FichierKAL.Modifie());
    const QByteArray octets = Lire(chemin);
    uint32_t liens = 0;
    std::memcpy(&liens, octets.constData() + 1166 + 4 * (SlotDeSection(SectionRelationsMatiereMEF) - 1), 4);
    EXPECT_EQ(liens, 1u);
  }
}

// Two programs save two bases in one folder (a shared folder used from two desks), each many
// times: every save is the program's own, each file opens as its own base, and no temporary
// file is left.
TEST_F(CycleBase, DeuxProgrammesEnregistrantDansUnDossierGardentChacunSaBase) {
  const QString noms[] = {QStringLiteral("Lycée Nord.kal"), QStringLiteral("Lycée Sud.kal")};
  QProcess sondes[2];
  for (int k = 0; k < 2; ++k)
    sondes[k].start(QStringLiteral(SONDE_SAUVEGARDES),
                    {Bases, noms[k], QFileInfo(noms[k]).completeBaseName(), QStringLiteral("40")});
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(noms[k].toStdString());
    ASSERT_TRUE(sondes[k].waitForFinished(120000));
    EXPECT_EQ(sondes[k].exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sondes[k].exitCode(), 0) << sondes[k].readAllStandardError().toStdString();
  }
  EXPECT_TRUE(Temporaires(Bases).isEmpty());
  // Made by other programs: the user gives the establishment's password.
  Shell.SaisirMotDePasseInitial = [] { return true; };
  for (const QString& nom : noms) {
    SCOPED_TRACE(nom.toStdString());
    Interaction.Messages.clear();
    ASSERT_TRUE(OuvrirBase(Bases + u'/' + nom));
    EXPECT_EQ(NomEtablissement.EnQString(), QFileInfo(nom).completeBaseName());
    EXPECT_EQ(NomBaseOrigine.EnQString(), nom);
    LibererBase();
  }
}

// A program saving a new base as Nom in Dossier Tours times; with Etape, its last save stops
// there until a line is written to it.
void LancerSonde(QProcess& Sonde, const QString& Dossier, const QString& Nom, int Tours,
                 std::optional<EtapeSauvegarde> Etape = std::nullopt) {
  QStringList arguments = {Dossier, Nom, QFileInfo(Nom).completeBaseName(), QString::number(Tours)};
  if (Etape) arguments << QString::number(static_cast<int>(*Etape));
  Sonde.start(QStringLiteral(SONDE_SAUVEGARDES), arguments);
}

// Whether the program reached the step where its save stops.
bool AttendreArret(QProcess& Sonde) {
  while (!Sonde.canReadLine())
    if (!Sonde.waitForReadyRead(120000)) return false;
  return Sonde.readLine() == QByteArrayLiteral("arrêt\n");
}


// Three saves killed on the way, each while the others are stopped too (the temporary file just
// made, the temporary file written, the previous file under the backup's provisional name): the
// saves that the others made meanwhile removed none of their files; killed, the files stay until
// the next save in the folder, which leaves none behind; the killed saves replaced no base.
TEST_F(CycleBase, LesFichiersDeSauvegardesTueesPartentALaSauvegardeSuivante) {
  const struct {
    QString Nom;
    EtapeSauvegarde Etape;
  } cas[] = {{QStringLiteral("Lycée Créé.kal"), EtapeSauvegarde::FichierTemporaireCree},
             {QStringLiteral("Lycée Écrit.kal"), EtapeSauvegarde::FichierTemporaireEcrit},
             {QStringLiteral("Lycée Sauvé.kal"), EtapeSauvegarde::SauvegardeProvisoire}};
  QProcess sondes[3];
  for (int k = 0; k < 3; ++k) {
    LancerSonde(sondes[k], Bases, cas[k].Nom, 2, cas[k].Etape);
    ASSERT_TRUE(AttendreArret(sondes[k])) << sondes[k].readAllStandardError().toStdString();
  }
  // The third holds its written temporary file too.
  const QStringList laisses = FichiersDeSauvegardes(Bases);
  ASSERT_EQ(laisses.size(), 4) << laisses.join(u' ').toStdString();
  EXPECT_EQ(laisses.filter(QRegularExpression(QStringLiteral("^SAV\\.[0-9a-z]+\\.\\$\\$\\$$"))).size(), 3);
  EXPECT_EQ(laisses.filter(QRegularExpression(QStringLiteral("^Lycée Sauvé\\.kal\\.bak\\.[0-9a-z]+\\.\\$\\$\\$$"))).size(), 1);
  QByteArray bases[3];
  for (int k = 0; k < 3; ++k) {
    bases[k] = Lire(Bases + u'/' + cas[k].Nom);
    sondes[k].kill();
    ASSERT_TRUE(sondes[k].waitForFinished(120000));
  }
  EXPECT_EQ(FichiersDeSauvegardes(Bases), laisses);

  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  // Another base's provisional backup is left to that base's next save.
  EXPECT_EQ(FichiersDeSauvegardes(Bases), laisses.filter(QStringLiteral("Lycée Sauvé")))
      << FichiersDeSauvegardes(Bases).join(u' ').toStdString();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Lire(Bases + u'/' + cas[k].Nom), bases[k]);
  EXPECT_FALSE(QFileInfo::exists(Bases + QStringLiteral("/Lycée Sauvé.kal.bak")));
  LibererBase();
  OuvrentChacunSaBase({cas[0].Nom, cas[1].Nom, cas[2].Nom});
  QProcess suivante;
  LancerSonde(suivante, Bases, cas[2].Nom, 1);
  ASSERT_TRUE(suivante.waitForFinished(120000));
  EXPECT_EQ(suivante.exitCode(), 0) << suivante.readAllStandardError().toStdString();
  EXPECT_TRUE(FichiersDeSauvegardes(Bases).isEmpty()) << FichiersDeSauvegardes(Bases).join(u' ').toStdString();
}

// The cleanup before a save takes only what a save of this program makes: a temporary file
// ("SAV.", 13 base-36 digits) or this base's provisional backup, its user's and writable, and no
// running save's. Every other file of the folder stays, whatever its name looks like.
TEST_F(CycleBase, LeNettoyageNEnleveQueLesFichiersDesSauvegardes) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  enum Genre { Fichier, LectureSeule, Repertoire, Lien };
  const struct {
    const char* Nom;
    Genre Type;
    bool Enleve;
  } cas[] = {
      {"SAV.0123456789abc.$$$", Fichier, true},
      {"SAV.3w5e11264sgsf.$$$", Fichier, true},
      {"Lycée.kal.bak.00000000k7q2x.$$$", Fichier, true},
      {"SAV.abc.$$$", Fichier, false},                      // shorter than a save writes
      {"SAV.0123456789abcd.$$$", Fichier, false},           // longer
      {"SAV.3w5e11264sgsg.$$$", Fichier, false},            // above any 64-bit number
      {"SAV.0123456789ABC.$$$", Fichier, false},            // capitals
      {"SAV.0123456789ab-.$$$", Fichier, false},
      {"sav.0123456789abc.$$$", Fichier, false},
      {"XSAV.0123456789abc.$$$", Fichier, false},
      {"notes.bak.2024.$$$", Fichier, false},               // a user's file
      {"notes.bak.0123456789abc.$$$", Fichier, false},
      {"Lycée.bak.0123456789abc.$$$", Fichier, false},      // not this base's backup name
      {"Lycée Nord.kal.bak.0123456789abc.$$$", Fichier, false},  // another base's
      {"Lycée.kal.bak.2024.$$$", Fichier, false},
      {"Lycée.kal.bak.0123456789abc.$$", Fichier, false},
      {"Lycée.kal.0123456789abc.$$$", Fichier, false},
      {"SAV.000000000000r.$$$", LectureSeule, false},
      {"Lycée.kal.bak.000000000000r.$$$", LectureSeule, false},
      {"SAV.00000000000d1.$$$", Repertoire, false},
      {"SAV.00000000000l1.$$$", Lien, false},
  };
  const QString cible = Bases + QStringLiteral("/cible du lien");
  {
    QFile f(cible);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("cible");
  }
  for (const auto& c : cas) {
    const QString chemin = Bases + u'/' + QString::fromUtf8(c.Nom);
    if (c.Type == Repertoire) {
      ASSERT_TRUE(QDir().mkdir(chemin));
    } else if (c.Type == Lien) {
      ASSERT_TRUE(QFile::link(cible, chemin));
    } else {
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("reste");
      f.close();
      if (c.Type == LectureSeule) {
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
      }
    }
  }
  MarquerBaseModifiee();
  EnregistrerBase();
  ASSERT_FALSE(FichierKAL.Modifie());
  for (const auto& c : cas)
    EXPECT_EQ(QFileInfo::exists(Bases + u'/' + QString::fromUtf8(c.Nom)) || QFileInfo(Bases + u'/' + QString::fromUtf8(c.Nom)).isSymLink(),
              !c.Enleve)
        << c.Nom;
  EXPECT_TRUE(QFileInfo(cible).isFile());
  // The names a save gives itself are of that shape: the files a stopped save leaves are taken.
  QStringList laisses;
  Shell.PointDArretSauvegarde = [&](EtapeSauvegarde Etape) {
    if (Etape == EtapeSauvegarde::SauvegardeProvisoire)
      laisses = QDir(Bases).entryList({QStringLiteral("SAV.*.$$$"), QStringLiteral("Lycée.kal.bak.*.$$$")}, QDir::Files);
  };
  MarquerBaseModifiee();
  EnregistrerBase();
  Shell.PointDArretSauvegarde = nullptr;
  ASSERT_FALSE(FichierKAL.Modifie());
  const QRegularExpression forme(QStringLiteral("^(SAV|Lycée\\.kal\\.bak)\\.[0-9a-z]{13}\\.\\$\\$\\$$"));
  // Those of the save running then, the files left above aside.
  laisses.removeIf([&cas](const QString& Nom) {
    return std::any_of(std::begin(cas), std::end(cas), [&Nom](const auto& c) { return Nom == QString::fromUtf8(c.Nom); });
  });
  EXPECT_EQ(laisses.size(), 2) << laisses.join(u' ').toStdString();
  EXPECT_EQ(laisses.filter(forme).size(), 2) << laisses.join(u' ').toStdString();
  LibererBase();
}

// Two programs save their bases in one folder many times while a third cleans the folder of
// saves' leftovers over and over, and a fourth is stopped in the middle of its save: every save
// is its program's own, the cleaning removes nothing, and the stopped save, let go, puts its
// base in place.
TEST_F(CycleBase, UnNettoyageNEnleveRienDesSauvegardesEnCours) {
  const QString arretee = QStringLiteral("Lycée Est.kal");
  QProcess sondeArretee;
  LancerSonde(sondeArretee, Bases, arretee, 2, EtapeSauvegarde::FichierTemporaireEcrit);
  ASSERT_TRUE(AttendreArret(sondeArretee)) << sondeArretee.readAllStandardError().toStdString();
  const QStringList enCours = FichiersDeSauvegardes(Bases);
  ASSERT_EQ(enCours.size(), 1);

  QProcess nettoyage;
  nettoyage.start(QStringLiteral(SONDE_SAUVEGARDES), {QStringLiteral("--nettoyer"), Bases});
  ASSERT_TRUE(nettoyage.waitForStarted());
  const QString noms[] = {QStringLiteral("Lycée Nord.kal"), QStringLiteral("Lycée Sud.kal")};
  QProcess sondes[2];
  for (int k = 0; k < 2; ++k) LancerSonde(sondes[k], Bases, noms[k], 20);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(noms[k].toStdString());
    ASSERT_TRUE(sondes[k].waitForFinished(120000));
    EXPECT_EQ(sondes[k].exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sondes[k].exitCode(), 0) << sondes[k].readAllStandardError().toStdString();
  }
  nettoyage.write("fin\n");
  ASSERT_TRUE(nettoyage.waitForFinished(120000));
  EXPECT_EQ(nettoyage.readAllStandardOutput(), QByteArrayLiteral("0\n"));
  EXPECT_EQ(NettoyerTemporairesDeSauvegarde(Bases), 0);
  EXPECT_EQ(FichiersDeSauvegardes(Bases), enCours);

  sondeArretee.write("\n");
  ASSERT_TRUE(sondeArretee.waitForFinished(120000));
  EXPECT_EQ(sondeArretee.exitCode(), 0) << sondeArretee.readAllStandardError().toStdString();
  EXPECT_TRUE(FichiersDeSauvegardes(Bases).isEmpty());
  OuvrentChacunSaBase({noms[0], noms[1], arretee});
}

TEST_F(CycleBase, UneBaseTresRemanieeSEnregistreEtSeRouvre) {
  GenererEcole(ParametresEcole{50, 7});
  ChargeeSansNom();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  EXPECT_TRUE(SansEnfant());
  const std::vector<TypeNoteDEleve> retirees = RemanierNotes();
  ASSERT_GT(retirees.size(), 600u);
  SupprimerDevoir(retirees[5].Devoir);
  const uint32_t notes = NombreEnregistrements(TableNotesDEleve);
  const uint32_t devoirs = NombreEnregistrements(TableDevoirs);
  MarquerBaseModifiee();
  Interaction.Messages.clear();
  EnregistrerBase();
  EXPECT_TRUE(Interaction.Messages.empty());
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(SansEnfant());
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  ASSERT_TRUE(FermerBase());
  ASSERT_TRUE(OuvrirBase(chemin));
  EXPECT_EQ(NombreEnregistrements(TableNotesDEleve), notes);
  EXPECT_EQ(NombreEnregistrements(TableDevoirs), devoirs);
}

// Old or damaged files whose last-id counters lag behind their records: once opened, new
// records get identifiers of their own, and the base saved then opens again as it was.
TEST_F(CycleBase, UneBaseAuxCompteursEnRetardSOuvreSEnrichitEtSeRouvre) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  const QByteArray valide = Lire(chemin);
  struct Cas {
    const char* Nom;
    int32_t Compteur;
    bool SeulementPeriodes;
    bool Conversion;
  } cas[] = {
      {"compteurs à zéro", 0, false, false},
      {"compteurs en dessous des identifiants", 1, false, false},
      {"conversion d'une base au compteur des périodes nul", 0, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    {
      QByteArray b = valide;
      // Block 2 (the last-id counters) is what a load keeps.
      for (int32_t slot = 1; slot <= NombreSections; ++slot) {
        if (c.SeulementPeriodes && slot != SectionPeriodes) continue;
        const int32_t v = c.Compteur;
        std::memcpy(b.data() + 1338 + 4 * (slot - 1), &v, 4);
      }
      QFile f(chemin);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(b);
    }
    Shell.ShiftEnfonce = [&c] { return c.Conversion; };
    const bool ouverte = OuvrirBase(chemin);
    Shell.ShiftEnfonce = [] { return false; };
    ASSERT_TRUE(ouverte);
    EXPECT_GE(CompteurPeriodes, 9);
    for (int i = 0; i < 3; ++i) {
      ViderJourFerie(*TableJoursFeries);
      TableJoursFeries->Debut = TableJoursFeries->Fin = 45600 + 2 * i;
      EXPECT_TRUE(AjouterJourFerie()) << i;
    }
    ViderPeriode(*TablePeriodes);
    TablePeriodes->Nom = "Oral blanc";
    TablePeriodes->Libre = 1;
    EXPECT_TRUE(AjouterPeriode());
    EXPECT_TRUE(AjouterCivilite(QStringLiteral("Dr")));
    const std::vector<uint8_t> apres = Instantane();
    MarquerBaseModifiee();
    EnregistrerBase();
    ASSERT_FALSE(FichierKAL.Modifie());
    ASSERT_TRUE(FermerBase());
    ASSERT_TRUE(OuvrirBase(chemin));
    EXPECT_EQ(Instantane(), apres);
    ASSERT_TRUE(FermerBase());
  }
}

// A path that is not a regular file is refused at once, without reading it.
TEST_F(CycleBase, SeulUnFichierOrdinaireSOuvreCommeBase) {
  const QString tube = Bases + QStringLiteral("/tube.kal");
  ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
  const QString dossier = Bases + QStringLiteral("/dossier.kal");
  QDir().mkpath(dossier);
  const QString chemins[] = {QStringLiteral("/dev/zero"), QStringLiteral("/dev/null"), tube, dossier};
  for (const QString& chemin : chemins) {
    SCOPED_TRACE(chemin.toStdString());
    Interaction.Messages.clear();
    EXPECT_FALSE(OuvrirBase(chemin));
    ASSERT_EQ(Interaction.Messages.size(), 1u);
    EXPECT_TRUE(Interaction.Messages[0] == QStringLiteral("La base n'existe pas !") ||
                Interaction.Messages[0] == QStringLiteral("Chargement Impossible"))
        << Interaction.Messages[0].toStdString();
    EXPECT_FALSE(FichierKAL.Charge());
  }
  // The command line takes any path.
  Interaction.Messages.clear();
  OuvrirBaseLigneCommande({tube});
  EXPECT_FALSE(FichierKAL.Charge());
  EXPECT_EQ(Interaction.Messages.size(), 1u);
}

// Without an establishment account every reading of the establishment password gives a new
// block of the empty password: a base without password keeps its own and is not modified.
TEST_F(CycleBase, UneBaseRouverteGardeSesModelesEtSesReglagesDImpression) {
  BaseRemplie();
  const uint32_t modeles = NombreBulletins();
  ViderBulletin(*TableBulletins);
  ASSERT_TRUE(AjouterBulletin(QStringLiteral("Collège")));
  ParametresImpressionBulletins.MargeHaut[3] = 7;
  ParametresImpressionListes.Portrait[4] = 0;
  ParametresImpressionAppreciations.MargeBas[0] = 4;
  const QString chemin = Bases + QStringLiteral("/Lycée.kal");
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée")));
  ASSERT_TRUE(FermerBase());
  InitialiserParametresImpression();

  ASSERT_TRUE(OuvrirBase(chemin));
  EXPECT_EQ(NombreBulletins(), modeles + 1);
  ViderBulletin(*TableBulletins);
  TableBulletins->Nom.Affecter(QStringLiteral("Collège"));
  ChercherCle(TableBulletins, 2);
  EXPECT_EQ(StatutTable, StatutTrouve);
  EXPECT_EQ(ParametresImpressionBulletins.MargeHaut[3], 7);
  EXPECT_EQ(ParametresImpressionListes.Portrait[4], 0);
  EXPECT_EQ(ParametresImpressionAppreciations.MargeBas[0], 0) << "jamais enregistré";
}

TEST_F(CycleBase, UneBaseSansMotDePasseSOuvreEtSeFermeSansQuestion) {
  const auto lectureAvant = Shell.LireMotDePasseEtablissement;
  Shell.LireMotDePasseEtablissement = [](TypeMotDePasseCode& b) { CoderMotDePasse(MotDePasseVide, b); };
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  int demandes = 0;
  Shell.SaisirMotDePasseInitial = [&demandes] {
    ++demandes;
    return true;
  };
  Interaction.Messages.clear();
  const bool ouverte = OuvrirBase(Bases + QStringLiteral("/Lycée.kal"));
  Shell.LireMotDePasseEtablissement = lectureAvant;
  ASSERT_TRUE(ouverte);
  EXPECT_EQ(demandes, 0);
  EXPECT_FALSE(FichierKAL.Modifie());
  EXPECT_TRUE(FermerBase());
  EXPECT_TRUE(Interaction.Messages.empty());
}

TEST_F(CycleBase, UneNouvelleBaseApresUneBaseOuverteALEnTeteEtLesModesParDefaut) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ASSERT_TRUE(FermerBase());
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Lycée.kal")));
  ASSERT_EQ(EnTeteDocuments[620], 7);
  ASSERT_TRUE(FermerBase());
  ASSERT_TRUE(NouvelleBase());
  const auto& e = EnTeteDocuments;
  auto mot = [&e](std::size_t i) { return e[i] | (e[i + 1] << 8) | (e[i + 2] << 16) | (e[i + 3] << 24); };
  auto ligne = [&e](std::size_t n) { return std::string(reinterpret_cast<const char*>(&e[215 + 51 * n + 1]), e[215 + 51 * n]); };
  EXPECT_EQ(e[0], 1);
  EXPECT_EQ(e[1], 0) << "pas de logo";
  EXPECT_EQ(mot(204), 133);
  EXPECT_EQ(mot(208), 84);
  EXPECT_EQ(e[212], 1);
  EXPECT_EQ(e[213], 1);
  EXPECT_EQ(e[214], 1);
  // No sample text: the first line is the new base's name (none yet), the others empty.
  for (std::size_t n = 0; n < 5; ++n) EXPECT_EQ(ligne(n), "") << n;
  const int tailles[5] = {12, 12, 10, 9, 12}, styles[5] = {2, 2, 0, 1, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(e[470 + i], 1);
    EXPECT_EQ(e[578 + 2 * i] | (e[579 + 2 * i] << 8), tailles[i]);
    EXPECT_EQ(e[588 + 2 * i] | (e[589 + 2 * i] << 8), styles[i]);
  }
  EXPECT_EQ(e[620], 0);
  // Both consultation modes start without password.
  for (const TypeModeConsultation& m : ModesConsultation) EXPECT_TRUE(VerifierMotDePasse(MotDePasseVide, m.MotDePasse));
  EXPECT_EQ(ModesConsultation[0].Droits.Ecartis, 1);
  EXPECT_EQ(ModesConsultation[1].Droits.Ecartis, 0);
}

// The check that a file opens, before a restore keeps it, reads a base of an older version as
// the open reads it, converted: grades of students in none of the classes, which the conversion
// drops by the thousand, make both refuse the file.
TEST_F(CycleBase, LeControleDUneBaseAncienneLaLitCommeLOuverture) {
  GenererEcole(ParametresEcole{200});
  while (NombreRelationsClasseEleve() > 0) {
    PremierEnregistrement(TableRelationsClasseEleve, 1);
    SupprimerEnregistrement(TableRelationsClasseEleve);
  }
  std::vector<uint8_t> octets;
  {
    TFluxEcriture flux(octets);
    EcrireTablesBase(flux);
  }
  LibererBase();
  const QString courante = Bases + QStringLiteral("/courante.kal"), ancienne = Bases + QStringLiteral("/ancienne.kal");
  const auto ecrire = [](const QString& Chemin, const std::vector<uint8_t>& Octets) {
    QFile f(Chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(Octets.data()), static_cast<qint64>(Octets.size()));
  };
  ecrire(courante, octets);
  // 1.1.0.3: the header of printed documents 4 bytes shorter.
  octets[8] = 0;
  octets[10] = 3;
  octets.erase(octets.begin() + 1099, octets.begin() + 1103);
  ecrire(ancienne, octets);
  EXPECT_TRUE(FichierBaseLisible(courante));
  EXPECT_FALSE(FichierBaseLisible(ancienne));
  EXPECT_TRUE(OuvrirBase(courante));
  EXPECT_FALSE(OuvrirBase(ancienne));
}

// Bases older than 1.1.0.3 did not keep the Ecartis statistics: they are rebuilt after the load.
TEST_F(CycleBase, LesStatistiquesEcartisDUneBaseAncienneSontRecalculees) {
  const VersionBase versions[] = {{1, 1, 0, 2}, VersionCourante};
  for (const VersionBase& v : versions) {
    SCOPED_TRACE(v.c);
    BaseRemplie();
    while (NombreRelationsProfMetaMatiere() > 0) {
      PremierEnregistrement(TableRelationsProfMetaMatiere, 1);
      SupprimerEnregistrement(TableRelationsProfMetaMatiere);
    }
    ApresLectureBase(ContexteLecture{v});
    if (ComparerVersions(v, 1, 1, 0, 3) < 0)
      EXPECT_GT(NombreRelationsProfMetaMatiere(), 0u);
    else
      EXPECT_EQ(NombreRelationsProfMetaMatiere(), 0u);
    LibererBase();
  }
}

// ---- Teacher copies ----

TEST_F(CycleBase, UneCopieProfesseurGenereeExamineeEtReimporteeRapporteSaNote) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  const QString copies = Dossier.path() + QStringLiteral("/copies");
  QDir().mkpath(copies);
  ListeRessourceCourante = 2;
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>{1}; };
  Shell.ChoisirRepertoireCopies = [copies](QString& D) { D = copies; };
  GenererCopiesProfesseurs();
  GenererCopiesProfesseurs();
  const QStringList tut = QDir(copies).entryList({QStringLiteral("*.tut")}, QDir::Files);
  ASSERT_EQ(tut, QStringList{QStringLiteral("Martin - Lycée - 02.tut")});
  EXPECT_TRUE(QFileInfo::exists(copies + QStringLiteral("/Lycée.app")));
  EXPECT_EQ(Interaction.Messages.back(), QStringLiteral("Génération de la copie effectuée avec succès !"));
  const QString copie = copies + u'/' + tut[0];

  // Examining changes nothing of the open base.
  EchecChargement = false;
  const ChaineCourte<40> origine = NomBaseOrigine;
  const BlocCompteurs origines = DerniersIdentifiantsOrigine;
  InfoCopieProfesseur info;
  uint32_t erreurs = 99;
  ExaminerCopieProfesseur(copie, info, erreurs);
  EXPECT_EQ(erreurs, 0u);
  EXPECT_EQ(info.Proprietaire, 41u);
  EXPECT_EQ(info.Generation, 2u);
  EXPECT_EQ(ProfesseurCourant, 0u);
  EXPECT_EQ(IdentifiantProprietaire, 0u);
  EXPECT_FALSE(EstCopieProfesseur);
  EXPECT_FALSE(EchecChargement);
  EXPECT_TRUE(NomBaseOrigine == origine.Vue());
  EXPECT_EQ(DerniersIdentifiantsOrigine.Valeurs, origines.Valeurs);
  ExaminerCopieProfesseur(copies + QStringLiteral("/absente.tut"), info, erreurs);
  EXPECT_EQ(erreurs, ErreurCopieAbsente);

  // The teacher changes a grade in his copy.
  MarquerBaseModifiee();
  EnregistrerBase();
  ASSERT_TRUE(FermerBase());
  Shell.SaisirMotDePasseProfesseur = [] { return true; };
  ASSERT_TRUE(OuvrirBase(copie));
  EXPECT_TRUE(EstCopieProfesseur);
  EXPECT_EQ(IdentifiantProprietaire, 41u);
  TypeNoteDEleve* note = ChercherNote(NumeroParIdentifiant(SectionDevoirs, 312), NumeroParIdentifiant(SectionEleves, 232));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Note, 3840);
  note->Note = 4000;
  ModifierEnregistrement(TableNotesDEleve);
  MarquerBaseModifiee();
  EnregistrerBase();
  ASSERT_FALSE(FichierKAL.Modifie());
  ASSERT_TRUE(FermerBase());

  // Back at school.
  ProfesseurCourant = 0;
  EntreeEnseignant = false;
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Lycée.kal")));
  const uint32_t notesAvant = NombreNotesDEleve();
  Interaction.Messages.clear();
  ImporterCopieProfesseur(copie);
  EXPECT_FALSE(EchecChargement);
  EXPECT_TRUE(FichierKAL.Charge());
  EXPECT_TRUE(FichierKAL.Modifie());
  EXPECT_EQ(ProfesseurCourant, 0u);
  EXPECT_EQ(NombreNotesDEleve(), notesAvant);
  // The assignment comes back from the copy under a new identifier, still linked to the sub-service.
  note = ChercherNote(DevoirDuLien(NumeroParIdentifiant(SectionServices, 282), NumeroParIdentifiant(SectionPeriodes, 1)),
                      NumeroParIdentifiant(SectionEleves, 232));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Note, 4000);
}

TEST_F(CycleBase, UneCopieFusionneeRemplaceLesPeriodesOuvertesEtLaisseLesPeriodesCloturees) {
  BaseRemplie();
  {
    const uint32_t y = NumeroParIdentifiant(SectionEleves, 232);
    const uint32_t s = NumeroParIdentifiant(SectionServices, 281);
    const uint32_t o = NumeroParIdentifiant(SectionPeriodes, 1);
    const uint32_t c = NumeroParIdentifiant(SectionPeriodes, 7);
    ASSERT_TRUE(PeriodeCloturee(c));
    ASSERT_FALSE(PeriodeCloturee(o));
    DevoirNote(s, c, y, 2400);
    // Loïc, also in the class, has a grade the copy deletes.
    auto ele = Zero<TypeEleve>();
    ele.Identifiant = 233;
    ele.Nom = "Le Gall";
    ele.Prenoms.Affecter(QString::fromUtf8("Loïc"));
    ele.Annees[1].Classe = NumeroParIdentifiant(SectionClasses, 51);
    const uint32_t loic = Inserer(TableEleves, ele);
    auto app = Zero<TypeRelationClasseEleve>();
    app.Identifiant = 262;
    app.Classe = ele.Annees[1].Classe;
    app.Eleve = loic;
    app.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, app);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = 1600;
    TableNotesDEleve->Eleve = loic;
    TableNotesDEleve->Devoir = DevoirDuLien(NumeroParIdentifiant(SectionServices, 282), o);
    ASSERT_TRUE(AjouterNoteDEleve());
    ASSERT_TRUE(AjouterAppreciation(y, s, 2, c, QStringLiteral("Clos.")));
    ASSERT_TRUE(AjouterAppreciation(y, s, 1, o, QString::fromUtf8("À effacer.")));
  }
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ListeRessourceCourante = 2;
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>{1}; };
  Shell.ChoisirRepertoireCopies = [this](QString& D) { D = Bases; };
  GenererCopiesProfesseurs();
  const QString copie = Bases + QStringLiteral("/Martin - Lycée - 01.tut");
  ASSERT_TRUE(QFileInfo::exists(copie));
  EnregistrerBase();
  ASSERT_TRUE(FermerBase());

  // The teacher's work in his copy.
  Shell.SaisirMotDePasseProfesseur = [] { return true; };
  ASSERT_TRUE(OuvrirBase(copie));
  {
    const uint32_t s = NumeroParIdentifiant(SectionServices, 281);
    const uint32_t ss = NumeroParIdentifiant(SectionServices, 282);
    const uint32_t y = NumeroParIdentifiant(SectionEleves, 232);
    const uint32_t o = NumeroParIdentifiant(SectionPeriodes, 1);
    const uint32_t c = NumeroParIdentifiant(SectionPeriodes, 7);
    ASSERT_NE(ss, 0u);
    // Changed, deleted and added in the open period.
    TypeNoteDEleve* note = ChercherNote(DevoirDuLien(ss, o), y);
    ASSERT_NE(note, nullptr);
    note->Note = 4000;
    ModifierEnregistrement(TableNotesDEleve);
    ASSERT_NE(ChercherNote(DevoirDuLien(ss, o), NumeroParIdentifiant(SectionEleves, 233)), nullptr);
    bool recalculer = true;
    SupprimerNoteDEleve(recalculer);
    SupprimerDevoir(DevoirDuLien(s, o));
    DevoirNote(s, o, y, 3000);
    ASSERT_NE(Appreciation(y, s, 2, o), "-");
    TableAppreciations->Texte.Affecter(QString::fromUtf8("Progrès nets."));
    ModifierEnregistrement(TableAppreciations);
    ASSERT_NE(Appreciation(y, s, 1, o), "-");
    // As a copy keeps a comment deleted there, for the merge to delete it at school.
    TableAppreciations->Supprimee = 1;
    ModifierEnregistrement(TableAppreciations);
    ASSERT_TRUE(AjouterAppreciation(y, s, 3, o, QStringLiteral("Nouveau.")));
    // Changed in the closed period: the school ignores it.
    note = ChercherNote(DevoirDuLien(s, c), y);
    ASSERT_NE(note, nullptr);
    note->Note = 100;
    ModifierEnregistrement(TableNotesDEleve);
    ASSERT_NE(Appreciation(y, s, 2, c), "-");
    TableAppreciations->Texte.Affecter(QString::fromUtf8("Changé."));
    ModifierEnregistrement(TableAppreciations);
  }
  MarquerBaseModifiee();
  EnregistrerBase();
  ASSERT_TRUE(FermerBase());

  ProfesseurCourant = 0;
  EntreeEnseignant = false;
  ASSERT_TRUE(OuvrirBase(Bases + QStringLiteral("/Lycée.kal")));
  ImporterCopieProfesseur(copie);
  ASSERT_FALSE(EchecChargement);
  EXPECT_TRUE(FichierKAL.Modifie());

  // Record numbers change with a reload.
  const uint32_t yann = NumeroParIdentifiant(SectionEleves, 232);
  const uint32_t service = NumeroParIdentifiant(SectionServices, 281);
  const uint32_t sousService = NumeroParIdentifiant(SectionServices, 282);
  const uint32_t ouverte = NumeroParIdentifiant(SectionPeriodes, 1);
  const uint32_t close = NumeroParIdentifiant(SectionPeriodes, 7);
  // Open period: as the copy has it.
  EXPECT_NE(ChercherParIdentifiant(TableDevoirs, 311), StatutTrouve);
  const uint32_t change = DevoirDuLien(sousService, ouverte);
  ASSERT_NE(change, 0u);
  ASSERT_NE(ChercherNote(change, yann), nullptr);
  EXPECT_EQ(TableNotesDEleve->Note, 4000);
  EXPECT_EQ(ChercherNote(change, NumeroParIdentifiant(SectionEleves, 233)), nullptr);
  const uint32_t ajoute = DevoirDuLien(service, ouverte);
  ASSERT_NE(ajoute, 0u);
  ASSERT_NE(ChercherNote(ajoute, yann), nullptr);
  EXPECT_EQ(TableNotesDEleve->Note, 3000);
  AllerAEnregistrement(TableDevoirs, ajoute);
  EXPECT_EQ(TableDevoirs->Moyenne, 3000);
  EXPECT_EQ(Appreciation(yann, service, 2, ouverte), "Progrès nets.");
  EXPECT_EQ(Appreciation(yann, service, 1, ouverte), "-");
  EXPECT_EQ(Appreciation(yann, service, 3, ouverte), "Nouveau.");
  // Closed period: as the school had it.
  const uint32_t clos = DevoirDuLien(service, close);
  ASSERT_NE(clos, 0u);
  ASSERT_NE(ChercherNote(clos, yann), nullptr);
  EXPECT_EQ(TableNotesDEleve->Note, 2400);
  EXPECT_EQ(Appreciation(yann, service, 2, close), "Clos.");
  // Three assignments, one grade each, and nothing more.
  EXPECT_EQ(NombreDevoirs(), 3u);
  EXPECT_EQ(NombreRelationsDevoirService(), 3u);
  EXPECT_EQ(NombreNotesDEleve(), 3u);
}

TEST_F(CycleBase, UneCopieRefuseeLaisseLaBaseOuverteEtInchangee) {
  BaseRemplie();
  ASSERT_TRUE(EnregistrerSous(QStringLiteral("Lycée.kal")));
  ListeRessourceCourante = 2;
  Shell.ProfesseursSelectionnes = [] { return std::vector<uint32_t>{1}; };
  Shell.ChoisirRepertoireCopies = [this](QString& D) { D = Bases; };
  GenererCopiesProfesseurs();
  const QString copie = Bases + QStringLiteral("/Martin - Lycée - 01.tut");
  ASSERT_TRUE(QFileInfo::exists(copie));
  const QByteArray octets = Lire(copie);

  auto ecrire = [&](const QString& Nom, std::function<void(QByteArray&)> Changer) {
    QByteArray b = octets;
    Changer(b);
    QFile f(Bases + u'/' + Nom);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    return f.fileName();
  };
  struct Cas {
    QString Fichier;
    uint32_t Erreur;
    const char* Texte;
  };
  std::vector<Cas> cas = {
      {ecrire(QStringLiteral("autre.tut"),
              [](QByteArray& b) {
                b[14] = 0x12;  // IdentifiantBase
                b[15] = 0x34;
                b[68] = 8;  // NomBaseOrigine "Autre.kal"
                std::memcpy(b.data() + 69, "Autre.ka", 8);
              }),
       ErreurCopieAutreBase,
       "Chargement impossible !\r\nLe fichier 'autre.tut' n'a pas été initialement généré depuis cette base\r\n(mais "
       "depuis la base 'Autre.ka')"},
      {ecrire(QStringLiteral("enseignant.tut"), [](QByteArray& b) { b[12] = 1; b[13] = 0; }), ErreurCopieVersionEnseignant,
       "Chargement impossible !\r\nLe fichier 'enseignant.tut' n'est pas issu d'une copie professeur : il s'agit d'une base "
       "créée par une version enseignant."},
      {ecrire(QStringLiteral("recente.tut"), [](QByteArray& b) { b[8] = 2; }), ErreurCopieVersionRecente, nullptr},
  };
  const std::vector<uint8_t> tables = Instantane();
  const ChaineCourte<40> origine = NomBaseOrigine;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Fichier.toStdString());
    InfoCopieProfesseur info;
    uint32_t erreurs = 0;
    ExaminerCopieProfesseur(c.Fichier, info, erreurs);
    EXPECT_EQ(erreurs, c.Erreur);
    Interaction.Messages.clear();
    ImporterCopieProfesseur(c.Fichier);
    if (c.Texte != nullptr) {
      ASSERT_FALSE(Interaction.Messages.empty());
      EXPECT_EQ(Interaction.Messages.front(), QString::fromUtf8(c.Texte));
    }
    EXPECT_TRUE(RefusChargement);
    EXPECT_FALSE(EchecChargement);
    EXPECT_TRUE(FichierKAL.Charge());
    EXPECT_EQ(Instantane(), tables);
    EXPECT_EQ(ProfesseurCourant, 0u);
    EXPECT_EQ(IdentifiantProprietaire, 0u);
    EXPECT_TRUE(NomBaseOrigine == origine.Vue());
  }
}

// A school of a real size (2,000 students in 80 classes, their 432,000 grades and their
// first-trimester comments), generated once for the suite and written by the base writer.
class EcoleDeDeuxMilleEleves : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ReinitialiserEtat();
    Ecole = GenererEcole(ParametresEcole{2000, 11, true});
    std::vector<uint8_t> octets;
    TFluxEcriture flux(octets);
    EcrireTablesBase(flux);
    Octets = QByteArray(reinterpret_cast<const char*>(octets.data()), static_cast<qsizetype>(octets.size()));
    LibererBase();
    ReinitialiserEtat();
  }
  static void TearDownTestSuite() {
    Octets.clear();
    Ecole = {};
  }
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Programme = Dossier.path() + QStringLiteral("/programme");
    QDir().mkpath(Programme);
    FixerRepertoireProgramme(Programme);
    InitialiserRegistre(InitialiserVersion, Dossier.path() + QStringLiteral("/reglages.ini"));
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    // The base was not made with this program's establishment password: the user gives it.
    Shell.SaisirMotDePasseInitial = [] { return true; };
  }
  void TearDown() override {
    FixerInteraction(nullptr);
    LibererBase();
    FichierKAL.FixerNomFichier(QString());
    FichierKAL.FixerRepertoire(QString());
    LibererRegistre();
    FixerRepertoireProgramme(QString());
    ReinitialiserEtat();
  }

  static inline EcoleGeneree Ecole;
  static inline QByteArray Octets;
  ShellScripte Shell;
  QTemporaryDir Dossier;
  QString Programme;
  InteractionScriptee Interaction;
};

TEST_F(EcoleDeDeuxMilleEleves, LEcoleSOuvreEntiere) {
  const QString chemin = Dossier.filePath(QStringLiteral("Lycée.kal"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(Octets), Octets.size());
  f.close();
  ASSERT_TRUE(OuvrirBase(chemin)) << (Interaction.Messages.empty() ? std::string() : Interaction.Messages[0].toStdString());
  EXPECT_EQ(NombreEleves(), 2000u);
  EXPECT_EQ(NombreNotesDEleve(), Ecole.NombreNotes);
  EXPECT_EQ(Ecole.NombreNotes, 2000u * 12 * 18);
}

// Each section in turn is given a count that covers the whole rest of a 2 GB file (sparse: the
// base's own bytes, then a hole): the sections before it are the school's, so the base holds
// some 450,000 records by the time the section is read. The open refuses the file having read
// no more than the base's own bytes and a few megabytes, whatever the records before.
TEST_F(EcoleDeDeuxMilleEleves, UnEnTeteForgeDeChaqueSectionEstRefuseSansLireLeFichier) {
  const int64_t taille = int64_t{1} << 31;
  const QString chemin = Dossier.filePath(QStringLiteral("Forgée.kal"));
  for (int32_t section = 1; section <= NombreSections; ++section) {
    SCOPED_TRACE(testing::Message() << "section " << section);
    QByteArray b = Octets;
    const qsizetype debut = DebutSectionFichier(b, section);
    for (int32_t s = section + 1; s <= NombreSections; ++s) std::memset(b.data() + 1166 + 4 * (SlotDeSection(s) - 1), 0, 4);
    const auto n = static_cast<int32_t>((taille - debut) / DescriptionSection(section).Taille(1));
    std::memcpy(b.data() + 1166 + 4 * (SlotDeSection(section) - 1), &n, 4);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(b), b.size());
    ASSERT_TRUE(f.resize(debut + DescriptionSection(section).Taille(n)));
    f.close();
    Interaction.Messages.clear();
    const int64_t lus = OctetsLus();
    ASSERT_GE(lus, 0);
    EXPECT_FALSE(OuvrirBase(chemin));
    EXPECT_LT(OctetsLus() - lus, Octets.size() + (int64_t{48} << 20)) << "octets lus";
    ASSERT_FALSE(Interaction.Messages.empty());
    EXPECT_TRUE(Interaction.Messages[0].startsWith(QStringLiteral("Chargement Impossible")))
        << Interaction.Messages[0].toStdString();
    EXPECT_FALSE(FichierKAL.Charge());
  }
}

TEST_F(CycleBase, NumeroDeGeneration) {
  struct Cas {
    const char* Chemin;
    uint32_t Numero;
  } cas[] = {{"/x/Prof - Base - 07.tut", 7}, {"Prof.tut", 0}, {"P - B - 123456789012.tut", 12345678}, {"P - B - 3", 3}};
  for (const Cas& c : cas) EXPECT_EQ(NumeroGeneration(QString::fromUtf8(c.Chemin)), c.Numero) << c.Chemin;
}

}  // namespace
