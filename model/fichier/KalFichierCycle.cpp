// Life cycle of the open base: creation, opening with its checks, saving through a
// temporary file with a backup, automatic saving, closing.
#include "KalFichier.h"

#include "KalAnnexes.h"
#include "KalColon.h"
#include "KalCorrespondances.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalJourFerie.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalRelationDevoirService.h"
#include "KalRelationGroupeClasse.h"
#include "KalSequenceAbsence.h"
#include "KalService.h"
#include "KalShell.h"

#include "Amovible.h"
#include "Interaction.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MessageConversion = false;

namespace {

const QString SansNom = QStringLiteral("Sans_Nom");
const QString Retour = QStringLiteral("\r\n");

void Alerte(const QString& Texte) { AfficherMessage(true, Texte, QString(), GenreAlerte, Boutons({BoutonOK})); }

void Arret(EtapeSauvegarde Etape) {
  InterfaceShell().PointDArretSauvegarde(Etape);
}

QString SansExtension(const QString& Nom) {
  int point = Nom.lastIndexOf(u'.');
  return point > 0 ? Nom.left(point) : Nom;
}

QString Extension(const QString& Nom) {
  int point = Nom.lastIndexOf(u'.');
  return point > 0 ? Nom.mid(point) : QString();
}

// A file name of the program's folder that tells two bases of the same name apart.
QString NomDansRepertoireProgramme(const QString& Chemin, const QString& NouvelleExtension) {
  QFileInfo info(Chemin);
  QByteArray empreinte = QCryptographicHash::hash(info.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
  return RepertoireProgramme() + u'/' + SansExtension(info.fileName()) + QStringLiteral(" (") +
         QString::fromLatin1(empreinte) + u')' + NouvelleExtension;
}

bool SynchroniserFichier(const QString& Chemin) {
  int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void SynchroniserDossier(const QString& Dossier) {
  int fd = ::open(QFile::encodeName(Dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Replaces Cible by Source in one step: Cible is the old file or the new one, never neither.
bool Remplacer(const QString& Source, const QString& Cible) {
  return std::rename(QFile::encodeName(Source).constData(), QFile::encodeName(Cible).constData()) == 0;
}

// Makes Sauvegarde a copy of Original, replacing the old backup in one step.
bool FaireSauvegarde(const QString& Original, const QString& Sauvegarde) {
  QString provisoire = Sauvegarde + QStringLiteral(".$$$");
  QFile::remove(provisoire);
  // Same file system: a second name for the same file costs nothing.
  bool fait = ::link(QFile::encodeName(Original).constData(), QFile::encodeName(provisoire).constData()) == 0;
  if (!fait) {
    fait = QFile::copy(Original, provisoire) && SynchroniserFichier(provisoire);
  }
  if (!fait || !Remplacer(provisoire, Sauvegarde)) {
    QFile::remove(provisoire);
    return false;
  }
  SynchroniserDossier(QFileInfo(Sauvegarde).absolutePath());
  return true;
}

bool EstModeEcritureCopie() { return ModeCopieProfesseur; }

enum class LectureFichier { Lu, Absent, Illisible };

// The whole content of a regular file, never more than the size it had when opened: a device,
// a pipe or a folder is not a base, and reading one would never end or fill the memory.
LectureFichier LireFichierRegulier(const QString& Chemin, QByteArray& Octets) {
  Octets.clear();
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? LectureFichier::Absent : LectureFichier::Illisible;
  struct stat etat {};
  LectureFichier resultat = LectureFichier::Illisible;
  if (::fstat(fd, &etat) != 0) {
    resultat = LectureFichier::Illisible;
  } else if (!S_ISREG(etat.st_mode)) {
    resultat = LectureFichier::Absent;
  } else if (etat.st_size < 0 || etat.st_size > std::numeric_limits<int32_t>::max()) {
    resultat = LectureFichier::Illisible;
  } else {
    // A file larger than the free memory is refused, not a crash.
    QByteArray octets;
    try {
      octets.resize(static_cast<qsizetype>(etat.st_size));
    } catch (const std::bad_alloc&) {
      ::close(fd);
      return LectureFichier::Illisible;
    }
    qsizetype lus = 0;
    while (lus < octets.size()) {
      const ssize_t n = ::read(fd, octets.data() + lus, static_cast<std::size_t>(octets.size() - lus));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      lus += n;
    }
    if (lus == octets.size()) {
      Octets = std::move(octets);
      resultat = LectureFichier::Lu;
    }
  }
  ::close(fd);
  return resultat;
}

// The file name proposed as the origin of a school base.
void FixerNomBaseOrigine(const QString& NomFichier) {
  NomBaseOrigine.Affecter(NomFichier == SansNom ? QString() : NomFichier.left(40));
}

// Header values that a refused merge or an examination must leave as they were.
struct EtatEntete {
  uint32_t Professeur = ProfesseurCourant;
  uint32_t Proprietaire = IdentifiantProprietaire;
  bool Copie = EstCopieProfesseur;
  bool Principal = EstProfesseurPrincipal;
  ChaineCourte<40> Origine = NomBaseOrigine;
  uint16_t BaseCopie = IdentifiantBaseCopie;
  BlocCompteurs Nombres = NombresEnregistrements;
  BlocCompteurs Origines = DerniersIdentifiantsOrigine;
  bool Echec = EchecChargement;
  void Restaurer() const {
    ProfesseurCourant = Professeur;
    IdentifiantProprietaire = Proprietaire;
    EstCopieProfesseur = Copie;
    EstProfesseurPrincipal = Principal;
    NomBaseOrigine = Origine;
    IdentifiantBaseCopie = BaseCopie;
    NombresEnregistrements = Nombres;
    DerniersIdentifiantsOrigine = Origines;
  }
};

// What reading a base's header and sections sets beside the tables; a read that only checks a
// file puts it back.
class EtatDeLaBaseOuverte {
 public:
  EtatDeLaBaseOuverte() {
    std::memcpy(Fins, FinsDePeriodes, sizeof Fins);
    std::memcpy(DemiJournees, DemiJourneesOuvrees, sizeof DemiJournees);
    std::memcpy(Choisies, PeriodeChoisieParType, sizeof Choisies);
  }
  ~EtatDeLaBaseOuverte() {
    Entete.Restaurer();
    BaseMonoProfesseur = MonoProfesseur;
    IdentifiantBase = Base;
    ModeEcartis = Ecartis;
    EcartHaut = Haut;
    EcartBas = Bas;
    AutoriserImprBulletin = ImprBulletin;
    NomFichierDOS = Dos;
    MasquerAutresProfs = Masquer;
    MoyenneParSousMatiere = SousMatiere;
    AutoriserEditionOrientation = Orientation;
    DebutAnneeScolaire = DebutAnnee;
    DebutPeriodeAffichee = DebutAffichee;
    FinPeriodeAffichee = FinAffichee;
    std::memcpy(FinsDePeriodes, Fins, sizeof Fins);
    std::memcpy(DemiJourneesOuvrees, DemiJournees, sizeof DemiJournees);
    std::memcpy(PeriodeChoisieParType, Choisies, sizeof Choisies);
    NomEtablissement = Etablissement;
    EnTeteDocuments = Documents;
    ModesConsultation = Modes;
    AnneeScolaire = Annee;
    DerniersIdentifiants = Derniers;
    EchecChargement = Entete.Echec;
    StatutTable = Statut;
  }
  EtatDeLaBaseOuverte(const EtatDeLaBaseOuverte&) = delete;
  EtatDeLaBaseOuverte& operator=(const EtatDeLaBaseOuverte&) = delete;

 private:
  EtatEntete Entete;
  bool MonoProfesseur = BaseMonoProfesseur;
  uint16_t Base = IdentifiantBase;
  uint16_t Ecartis = ModeEcartis;
  uint16_t Haut = EcartHaut;
  uint16_t Bas = EcartBas;
  uint16_t ImprBulletin = AutoriserImprBulletin;
  uint16_t Dos = NomFichierDOS;
  uint16_t Masquer = MasquerAutresProfs;
  uint16_t SousMatiere = MoyenneParSousMatiere;
  uint16_t Orientation = AutoriserEditionOrientation;
  TypeDate DebutAnnee = DebutAnneeScolaire;
  TypeDate DebutAffichee = DebutPeriodeAffichee;
  TypeDate FinAffichee = FinPeriodeAffichee;
  TypeDate Fins[5];
  uint8_t DemiJournees[14];
  int32_t Choisies[5];
  ChaineCourte<255> Etablissement = NomEtablissement;
  std::array<uint8_t, TailleEnTeteDocuments> Documents = EnTeteDocuments;
  std::array<TypeModeConsultation, 2> Modes = ModesConsultation;
  ChaineCourte<12> Annee = AnneeScolaire;
  BlocCompteurs Derniers = DerniersIdentifiants;
  int32_t Statut = StatutTable;
};

// Sets a flag for a scope, then puts back its value.
class Drapeau {
 public:
  Drapeau(bool& Valeur, bool Nouvelle) : Valeur(Valeur), Avant(Valeur) { Valeur = Nouvelle; }
  ~Drapeau() { Valeur = Avant; }
  Drapeau(const Drapeau&) = delete;
  Drapeau& operator=(const Drapeau&) = delete;

 private:
  bool& Valeur;
  bool Avant;
};

}  // namespace

bool BaseRelisible(TFluxLecture& Flux) {
  const EtatDeLaBaseOuverte etat;
  // Indexes that cannot refuse a record are left unbuilt, and the statistics, which cannot
  // refuse a file, are not computed.
  const Drapeau index(IndexALaDemande, true);
  const Drapeau statistiques(StatistiquesDevoirsOmises, true);
  const Drapeau copie(ModeCopieProfesseur, false);
  try {
    const TablesMisesDeCote tables;
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    contexte.Conversion = ModeConversion;
    contexte.Controle = true;
    if (!LireEnteteBase(Flux, contexte, true, erreurs)) return false;
    LireSectionsBase(Flux, contexte);
    return Flux.Restant() == 0;
  } catch (...) {
    return false;
  }
}

bool BaseRelisible(const uint8_t* Octets, std::size_t Taille) {
  TFluxLecture flux(Octets, Taille);
  return BaseRelisible(flux);
}

namespace {

enum class Relecture { Lisible, Illisible };

// Well inside the processor's second-level cache.
constexpr std::size_t TailleFenetreRelecture = 256 * 1024;

// Whether a written file reads back as a base, by the reader's own reading of it. The file is
// read a window at a time, each window checked while still in the cache: neither a copy of the
// whole file nor a mapping of it, whose new pages cost more than the copy.
Relecture RelireFichier(const QString& Chemin) {
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Relecture::Illisible;
  struct stat etat {};
  bool lisible = false;
  if (::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size >= 0) {
    std::vector<uint8_t> fenetre(TailleFenetreRelecture);
    TFluxLecture flux(fd, static_cast<std::size_t>(etat.st_size), fenetre);
    lisible = BaseRelisible(flux);
  }
  ::close(fd);
  return lisible ? Relecture::Lisible : Relecture::Illisible;
}

// Whether the file may take the place of the backup: it opens as a base as far as its header
// tells (a version a release wrote; for a current one, the size its counts give). The previous
// file of a base is the user's last good copy only when it opens.
bool FichierDeBaseIntact(const QString& Chemin) {
  QFile fichier(Chemin);
  if (!QFileInfo(Chemin).isFile() || !fichier.open(QIODevice::ReadOnly)) return false;
  const int64_t taille = fichier.size();
  const QByteArray entete = fichier.read(TailleEnteteBase);
  const EtatEntete avant;
  const ChaineCourte<12> annee = AnneeScolaire;
  TFluxLecture flux(reinterpret_cast<const uint8_t*>(entete.constData()), static_cast<std::size_t>(entete.size()));
  ContexteLecture contexte;
  contexte.Fusion = true;  // the open base keeps its settings
  uint32_t erreurs = 0;
  bool intact = LireEnteteBase(flux, contexte, true, erreurs);
  if (intact && !contexte.AnterieureA(VersionCourante.a, VersionCourante.b, VersionCourante.c, VersionCourante.d)) {
    int64_t attendue = TailleEnteteBase;
    for (int32_t s = 1; s <= NombreSections && intact; ++s) {
      const int32_t n = NombresEnregistrements[SlotDeSection(s)];
      intact = n >= 0;
      if (intact) attendue += DescriptionSection(s).Taille(n);
    }
    intact = intact && attendue == taille;
  }
  avant.Restaurer();
  EchecChargement = avant.Echec;
  AnneeScolaire = annee;
  return intact;
}

// The merge checks of a copy's header; an empty text when it is accepted.
QString RefusDeCopie(const QString& NomFichier, uint32_t b, uint32_t c) {
  QString raison;
  if (IdentifiantProprietaire == 1) {
    raison = Traduire("KalFichierNestPasIssu", QStringLiteral("n'est pas issu d'une copie professeur : il s'agit d'une "
                                                              "base créée par une version enseignant."));
  } else if (IdentifiantBaseCopie != IdentifiantBase) {
    raison = Traduire("KalFichierPasGenere", QStringLiteral("n'a pas été initialement généré depuis cette base"));
    QString origine = NomBaseOrigine.EnQString();
    if (!origine.isEmpty() && origine.compare(FichierKAL.NomFichier(), Qt::CaseInsensitive) != 0)
      raison += Retour + Traduire("KalFichierMaisDepuis", QStringLiteral("(mais depuis la base")) + QStringLiteral(" '") +
                origine + QStringLiteral("')");
  } else if (b > 1 && c != IdentifiantProprietaire) {
    QString libelle;
    LibelleProfesseurParId(b, true, false, libelle);
    raison = Traduire("KalFichierNAppartientPasA", QStringLiteral("n'appartient pas à ")) + libelle + u'.';
  }
  if (raison.isEmpty()) return raison;
  return Traduire("KalFichierChargementImpossible", QStringLiteral("Chargement impossible !")) + Retour +
         Traduire("KalFichierLeFichier", QStringLiteral("Le fichier")) + QStringLiteral(" '") + NomFichier +
         QStringLiteral("' ") + raison;
}

// The sections and the passes after them; false, with the base unloaded and the user told,
// when the base cannot be read.
bool LireBaseComplete(TFluxLecture& Flux, const ContexteLecture& Contexte) {
  try {
    ExecuterEtapesConversion(EtapesConversion(), MomentConversion::AvantSections, 0, Contexte);
    LireSectionsBase(Flux, Contexte);
    VerifierFinBase(Flux);
    if (!Contexte.Fusion) AjusterDerniersIdentifiants();
    ApresLectureBase(Contexte);
    return true;
  } catch (const std::exception& e) {
    // EReadVekError, and the few other failures of a damaged file: nothing half-read stays.
    // A copy being merged is reported by the import, which puts the school base back.
    if (!Contexte.Fusion) {
      QString texte = Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement Impossible"));
      if (dynamic_cast<const EBaseEndommagee*>(&e) != nullptr)
        texte += Retour + QString::fromUtf8(e.what()) + ConseilSauvegardeBase(Contexte.Chemin);
      Alerte(texte);
      LibererBase();
    }
    EchecChargement = true;
    return false;
  }
}

// One open under way: what its steps share.
struct Ouverture {
  bool Fusion = false;
  QString NomFichier;
  uint32_t b = 0;  // the current teacher's record, and his identifier
  uint32_t c = 0;
  QByteArray Octets;
  std::optional<TFluxLecture> Flux;
  ContexteLecture Contexte;
  bool Entete = false;
};

// The read, first half: the whole file, then its header (the version into the context). False
// when the file cannot be read at all, the user told; a header that cannot be read leaves
// EchecChargement set.
bool LireFichierBase(const QString& Chemin, Ouverture& O) {
  const LectureFichier lecture = LireFichierRegulier(Chemin, O.Octets);
  if (lecture != LectureFichier::Lu) {
    if (lecture == LectureFichier::Absent)
      Alerte(Traduire("KalFichiBaseInexistante", QStringLiteral("La base n'existe pas !")));
    else
      Alerte(Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement Impossible")));
    return false;
  }
  O.Flux.emplace(reinterpret_cast<const uint8_t*>(O.Octets.constData()), static_cast<std::size_t>(O.Octets.size()));
  O.Contexte.Chemin = Chemin;
  uint32_t erreurs = 0;
  O.Entete = LireEnteteBase(*O.Flux, O.Contexte, false, erreurs);
  MessageConversion = O.Entete && (O.Contexte.AnterieureA(1, 1, 1, 0) || ShiftEnfonce());
  ModeConversion = ModeConversion || MessageConversion;
  O.Contexte.Conversion = ModeConversion;
  return true;
}

// The merge check: true when the copy's header is accepted; a refusal is told.
bool VerifierCopie(const Ouverture& O) {
  QString refus = O.Entete ? RefusDeCopie(O.NomFichier, O.b, O.c) : QString();
  if (!O.Entete || !refus.isEmpty()) {
    if (!refus.isEmpty()) Alerte(refus);
    return false;
  }
  return true;
}

// The read, second half: the sections and the passes after them, under the wait window.
void LireContenuBase(Ouverture& O) {
  if (!EchecChargement && !RefusChargement) {
    if (O.Fusion) InitialiserBilanFusion();
    const QString& nomFichier = O.NomFichier;
    const VersionBase& lue = O.Contexte.Version;
    QString texte;
    if (MessageConversion) {
      texte = QStringLiteral("Conversion de la base ") + nomFichier + QStringLiteral(" de ") +
              QString::number(lue.a) + u'.' + QString::number(lue.b) + u'.' + QString::number(lue.c) +
              QStringLiteral(" en ") + QString::number(VersionCourante.a) + u'.' + QString::number(VersionCourante.b) +
              u'.' + QString::number(VersionCourante.c);
    } else {
      texte = Traduire("KalFichiLectureBase", QStringLiteral("Lecture de la base")) + u' ' + nomFichier;
    }
    TFluxLecture& flux = *O.Flux;
    const ContexteLecture& contexte = O.Contexte;
    Patienter(texte, [&flux, &contexte] { LireBaseComplete(flux, contexte); });
  }
}

// The login: the establishment password of a school base, then the teacher's.
void ConnecterUtilisateur(bool fusion) {
  // Establishment password of a school base.
  if (!EchecChargement && !RefusChargement && ProfesseurCourant == 0 && TableProfesseurs != nullptr) {
    TypeMotDePasseCode programme{};
    LireMotDePasseEtablissement(programme);
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    AllerAEnregistrement(TableProfesseurs, 1);
    auto sansMotDePasse = [](const TypeMotDePasseCode& Bloc) {
      return Bloc == TypeMotDePasseCode{} || VerifierMotDePasse(MotDePasseVide, Bloc);
    };
    const TypeMotDePasseCode base = TableProfesseurs->MotDePasse;
    // Two blocks of the empty password differ by their salt only: the base keeps its own.
    if (StatutTable > 0 && base != programme && !(sansMotDePasse(base) && sansMotDePasse(programme))) {
      if (!sansMotDePasse(base) && !SaisirMotDePasseInitial()) {
        EchecChargement = true;
      } else {
        TableProfesseurs->MotDePasse = programme;
        ModifierEnregistrement(TableProfesseurs);
        MarquerBaseModifiee();
      }
    }
  }

  // Teacher login.
  if (!fusion && !EchecChargement && !RefusChargement && (EntreeEnseignant || ProfesseurCourant != 0)) {
    if (!SaisirMotDePasseProfesseur())
      EchecChargement = true;
    else if (!EstCopieProfesseur)
      EstProfesseurPrincipal = EstProfesseurPrincipalDUneClasse(ProfesseurCourant);
  }
}

}  // namespace

QString NomFichierSimple(const QString& Nom) {
  QString n = Nom;
  n.replace(u'\\', u'/');
  n = n.section(u'/', -1);
  n.removeIf([](QChar c) { return c.unicode() < 0x20; });
  if (n == u"." || n == u"..") return QString();
  return n;
}

void InitialiserEnteteBase() {
  IdentifiantBase = static_cast<uint16_t>(QRandomGenerator::global()->bounded(65535));
  NomBaseOrigine = ChaineCourte<40>{};
  EchecChargement = false;
  ModeCopieProfesseur = false;
  EstCopieProfesseur = false;
}

bool NouvelleBase() {
  if (EntreeEnseignant) return false;
  CreerToutesTables();
  InitialiserParametresImpression();
  AjouterDonneesParDefaut();
  AjouterSequencesAbsenceParDefaut();
  InitialiserEnteteBase();
  // The calendar and option defaults; the base has no owner.
  InitialiserParametresBase();
  IdentifiantProprietaire = 0;
  return true;
}

void ChargerNouvelleBase(const QString& Nom, const QString& Repertoire) {
  EditionBase edition;
  FichierKAL.FixerCharge(true);
  if (!Repertoire.isEmpty()) FichierKAL.FixerRepertoire(Repertoire);
  FichierKAL.FixerNomFichier(Nom);
  edition.Valider();
}

void ApresLectureBase(const ContexteLecture& Contexte) {
  AjouterDonneesParDefaut();
  ExecuterEtapesConversion(EtapesConversion(), MomentConversion::ApresLecture, 0, Contexte);
}

bool OuvrirBase(const QString& Chemin) {
  const bool fusion = ModeCopieProfesseur;
  QFileInfo info(Chemin);
  const QString nomFichier = info.fileName();
  if (!info.exists() || !info.isFile()) {
    Alerte(Traduire("KalFichiBaseInexistante", QStringLiteral("La base n'existe pas !")));
    if (fusion) RefusChargement = true;
    return false;
  }
  if (!fusion && !FermerBase()) return false;

  ModeConversion = ShiftEnfonce() || fusion;
  if (!fusion) CreerToutesTables();
  EntreeEnseignant = EntreeEnseignant || ProfesseurCourant != 0;
  const uint32_t b = ProfesseurCourant;
  uint32_t c = b;
  if (b != 0) {
    GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    IdentifiantDEnregistrement(c, SectionProfesseurs);
  }
  EstProfesseurPrincipal = false;
  const bool sauvegardeAuto = SauvegardeAutoActive;
  SauvegardeAutoActive = false;
  AppliquerSauvegardeAuto();
  auto finFusion = [&] {
    // A merge does not reread the side files: the automatic save is as it was.
    SauvegardeAutoActive = sauvegardeAuto;
    AppliquerSauvegardeAuto();
  };

  const EtatEntete avant;
  EchecChargement = false;
  RefusChargement = false;
  Ouverture ouverture;
  ouverture.Fusion = fusion;
  ouverture.NomFichier = nomFichier;
  ouverture.b = b;
  ouverture.c = c;
  ouverture.Contexte.Fusion = fusion;
  if (!LireFichierBase(Chemin, ouverture)) {
    if (fusion) {
      avant.Restaurer();
      RefusChargement = true;
      finFusion();
    } else {
      EchecChargement = true;
      LibererBase();
    }
    return false;
  }

  // A copy refused by its header leaves the open base as it was.
  if (fusion && !VerifierCopie(ouverture)) {
    avant.Restaurer();
    EchecChargement = false;
    RefusChargement = true;
    finFusion();
    return false;
  }

  LireContenuBase(ouverture);
  ConnecterUtilisateur(fusion);

  if (EchecChargement || RefusChargement) {
    if (fusion) {
      finFusion();
    } else {
      LibererBase();
    }
    return false;
  }

  if (fusion) {
    if (!ImportationMultiple) AfficherBilanFusion(nomFichier, RegenererCopie);
    finFusion();
    return true;
  }

  if (MasquerAutresProfs != 0 && ProfesseurCourant > 1 && !EstCopieProfesseur) MarquerDonneesProfesseur();
  FichierKAL.FixerNomFichier(nomFichier);
  FichierKAL.FixerRepertoire(info.absolutePath());
  FichierKAL.FixerCharge(true);
  NomBase = NomBaseSansGeneration(nomFichier);
  ChargerImpression();
  ChargerConfig();
  ChargerAppreciationsGeneriques(RepertoireProgramme());
  if (ProfesseurCourant != 0) ChargerAppreciationsGeneriquesBase(info.absolutePath());
  AjouterBaseRecente(info.absoluteFilePath());
  MettreAJourBasesRecentes();
  return true;
}

void OuvrirBaseLigneCommande(const QStringList& Arguments) {
  for (const QString& a : Arguments) {
    if (a.isEmpty() || a.startsWith(u'-')) continue;
    OuvrirBase(QFileInfo(a).absoluteFilePath());
    return;
  }
}

namespace {

QString NomSauvegardeBase(const QString& Chemin, bool Amovible) {
  const QString extension = NomFichierDOS != 0 ? QStringLiteral(".bak") : QStringLiteral(".kal.bak");
  if (Amovible) return NomDansRepertoireProgramme(Chemin, extension);
  QFileInfo info(Chemin);
  return info.absolutePath() + u'/' + SansExtension(info.fileName()) + extension;
}

}  // namespace

QString NomSauvegardeBase(const QString& Chemin) { return NomSauvegardeBase(Chemin, EstSurSupportAmovible(Chemin)); }

QString ConseilSauvegardeBase(const QString& Chemin) {
  if (Chemin.isEmpty()) return QString();
  // The header that says which name the backup took may be the damaged part: both are looked for.
  const QFileInfo info(Chemin);
  const bool amovible = EstSurSupportAmovible(Chemin);
  for (const QString extension : {QStringLiteral(".kal.bak"), QStringLiteral(".bak")}) {
    const QString nom = amovible ? NomDansRepertoireProgramme(Chemin, extension)
                                 : info.absolutePath() + u'/' + SansExtension(info.fileName()) + extension;
    if (QFileInfo(nom).isFile())
      return QStringLiteral("\r\nIl est sans doute endommagé : ouvrez plutôt sa version précédente (.bak).");
  }
  return QString();
}

QString NomSauvegardeAutomatique() {
  QString nom = FichierKAL.NomFichier();
  QString dossier = FichierKAL.Repertoire();
  // A base never saved has no folder of its own.
  if (dossier.isEmpty()) return RepertoireProgramme() + u'/' + SansExtension(nom) + QStringLiteral(".kal.tmp");
  QString chemin;
  ConcatenerChemin(chemin, dossier, nom);
  if (EstSurSupportAmovible(chemin)) return NomDansRepertoireProgramme(chemin, QStringLiteral(".kal.tmp"));
  return dossier + u'/' + SansExtension(nom) + QStringLiteral(".kal.tmp");
}

bool EcrireBase(const QString& Chemin, bool SauvegardeAuto) {
  const bool copie = EstModeEcritureCopie();
  if (copie) {
    InitialiserListesCopie(ListesCopieProfesseur);
    InterfaceShell().CollecterDonneesProfesseur(*ListesCopieProfesseur);
  }
  auto fin = [copie] {
    if (copie)
      LibererListesCopie(ListesCopieProfesseur);
    else
      MettreAJourTitre();
  };
  if (ProfesseurCourant == 1) EstCopieProfesseur = true;
  const int64_t attendu = TailleBasePrevue();

  QFileInfo cible(Chemin);
  const QString dossier = cible.absolutePath();
  const QString chemin = cible.absoluteFilePath();
  const QString temporaire = dossier + QStringLiteral("/SAV.$$$");

  // The medium is looked at only by the saves that depend on it: a teacher's copy asks for its
  // disk, a save over a base keeps the previous file where the medium says.
  RefusChargement = false;
  if (copie && EstSurSupportAmovible(chemin)) {
    QString libelle;
    LibelleProfesseur(true, false, libelle);
    for (;;) {
      if (AfficherMessage(true, QStringLiteral("Veuillez introduire la disquette de ") + libelle + u'.', QString(),
                          GenreConfirmation, Boutons({BoutonOK, BoutonAnnuler})) != mrCancel)
        break;
      if (AfficherMessage(true, QStringLiteral("Voulez-vous vraiment interrompre la génération des copies professeurs ?"),
                          QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
        RefusChargement = true;
        break;
      }
    }
  }
  if (RefusChargement) {
    fin();
    return false;
  }

  // The header names the file it is written as; a failed save leaves the name as it was.
  const ChaineCourte<40> origineAvant = NomBaseOrigine;
  if (ProfesseurCourant == 0) FixerNomBaseOrigine(copie || SauvegardeAuto ? FichierKAL.NomFichier() : cible.fileName());

  int tentatives = 0;
  bool ecrit = false;
  Relecture relue = Relecture::Illisible;
  while (!ecrit && tentatives < 5) {
    ++tentatives;
    relue = Relecture::Illisible;
    ModeConversion = ShiftEnfonce();
    QFile fichier(temporaire);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
    Arret(EtapeSauvegarde::FichierTemporaireCree);
    auto ecrire = [&fichier] {
      TFluxEcriture flux(fichier);
      EcrireTablesBase(flux);
    };
    if (copie || (SauvegardeAuto && !ApplicationActive())) {
      ecrire();
    } else {
      QString texte = SauvegardeAuto ? QStringLiteral("Sauvegarde de la base") : QStringLiteral("Ecriture de la base");
      Patienter(texte + u' ' + chemin, ecrire);
    }
    bool sain = fichier.flush() && fichier.error() == QFile::NoError;
    const int64_t taille = fichier.size();
    Arret(EtapeSauvegarde::FichierTemporaireEcrit);
    // The written bytes are read back while they go to the disk.
    if (sain && taille == attendu && !EchecChargement) {
      ::sync_file_range(fichier.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
      relue = RelireFichier(temporaire);
    }
    sain = sain && ::fsync(fichier.handle()) == 0;
    fichier.close();
    ecrit = sain && fichier.error() == QFile::NoError && taille == attendu;
  }

  // A file that an open would refuse never replaces the base.
  if (ecrit && !EchecChargement && relue == Relecture::Illisible) {
    QFile::remove(temporaire);
    NomBaseOrigine = origineAvant;
    Alerte(QStringLiteral("Enregistrement impossible : le fichier écrit ne peut pas être relu.") + Retour +
           QStringLiteral("Le fichier ") + cible.fileName() + QStringLiteral(" n'a pas été modifié."));
    fin();
    return false;
  }

  bool enPlace = false;
  if (ecrit && !EchecChargement) {
    Arret(EtapeSauvegarde::FichierTemporaireSurDisque);
    const bool existe = QFileInfo::exists(chemin);
    bool sauvegarde = true;
    if (existe && !copie && !SauvegardeAuto && FichierDeBaseIntact(chemin))
      sauvegarde = FaireSauvegarde(chemin, NomSauvegardeBase(chemin));
    Arret(EtapeSauvegarde::SauvegardeFaite);
    if (sauvegarde) {
      if (existe) QFile::setPermissions(temporaire, QFile::permissions(chemin));
      enPlace = Remplacer(temporaire, chemin);
      if (enPlace) SynchroniserDossier(dossier);
    }
  }
  if (!enPlace) {
    QFile::remove(temporaire);
    NomBaseOrigine = origineAvant;
    Alerte(QStringLiteral("Sauvegarde sur ce lecteur impossible, aprés ") + QString::number(tentatives) +
           QStringLiteral(" tentatives !"));
    fin();
    return false;
  }
  Arret(EtapeSauvegarde::BaseRemplacee);

  if (copie) {
    // The teacher's older copies go once the new one is in place.
    // A literal match: the same name with two digits in place of "??", so that a character of a
    // teacher's name is never taken for a wildcard.
    // The pattern comes from the name just written, not from NomBaseOrigine, which this save
    // may have changed since the name was made.
    const QString extension = QStringLiteral(".tut");
    QString prefixe = cible.fileName();
    if (prefixe.endsWith(extension)) prefixe.chop(extension.size());
    const qsizetype tiret = prefixe.lastIndexOf(QStringLiteral(" - "));
    const bool compteur = NomFichierDOS == 0 && tiret >= 0;
    if (compteur) prefixe = prefixe.left(tiret + 3);
    const QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
    for (const QString& nom : noms) {
      if (nom == cible.fileName() || nom.size() != prefixe.size() + (compteur ? 2 : 0) + extension.size()) continue;
      if (!nom.startsWith(prefixe) || !nom.endsWith(extension)) continue;
      const qsizetype i = prefixe.size();
      if (compteur && !(nom[i].unicode() >= u'0' && nom[i].unicode() <= u'9' && nom[i + 1].unicode() >= u'0' &&
                        nom[i + 1].unicode() <= u'9'))
        continue;
      QFile::remove(dossier + u'/' + nom);
    }
  } else if (SauvegardeAuto) {
    FichierSauvegarde.FixerNomFichier(cible.fileName());
    FichierSauvegarde.FixerRepertoire(dossier);
  } else {
    FichierKAL.FixerNomFichier(cible.fileName());
    FichierKAL.FixerRepertoire(dossier);
    NomBase = NomBaseSansGeneration(cible.fileName());
    FichierKAL.FixerModifie(false);
    FichierKAL.FixerCharge(true);
    FichierSauvegarde.FixerModifie(false);
  }
  fin();
  return true;
}

void EnregistrerBase() {
  if (!FichierKAL.Modifie()) return;
  const QString nom = FichierKAL.NomFichier();
  if (nom == SansNom || nom.isEmpty()) {
    EnregistrerBaseSous();
    return;
  }
  const QString extension = Extension(nom);
  const QString nouvelle = extension.toUpper() == u".TUT" ? QStringLiteral(".tut") : QStringLiteral(".kal");
  const QString nouveauNom = SansExtension(nom) + nouvelle;
  QString cible;
  ConcatenerChemin(cible, FichierKAL.Repertoire(), nouveauNom);
  if (nouvelle.toUpper() != extension.toUpper()) {
    AfficherMessage(true, QStringLiteral("Le fichier ") + nom + u' ' + QStringLiteral("va être renommer en") + u' ' + nouveauNom,
                    QString(), GenreConfirmation, Boutons({BoutonOK}));
    if (QFileInfo::exists(cible) &&
        AfficherMessage(true, QStringLiteral("Le fichier existe dèjà. Voulez vous l'écraser ?"), QString(), GenreConfirmation,
                        Boutons({BoutonOui, BoutonNon})) != mrYes)
      return;
  }
  EcrireBase(cible, false);
}

void EnregistrerBaseSous() {
  QString chemin;
  if (!ChoisirFichierEnregistrement(FichierKAL.Repertoire(), SansExtension(FichierKAL.NomFichier()) + QStringLiteral(".kal"),
                                    chemin) ||
      chemin.isEmpty())
    return;
  QFileInfo info(chemin);
  if (Extension(info.fileName()).isEmpty()) chemin += QStringLiteral(".kal");
  if (QFileInfo::exists(chemin) &&
      AfficherMessage(true, QStringLiteral("Le fichier existe déjà. Voulez vous l'écraser ?"), QString(), GenreConfirmation,
                      Boutons({BoutonOui, BoutonNon})) != mrYes)
    return;
  if (!EcrireBase(chemin, false)) return;
  AjouterBaseRecente(QFileInfo(chemin).absoluteFilePath());
  MettreAJourBasesRecentes();
  FichierKAL.FixerRepertoire(info.absolutePath());
}

void SauvegardeAutomatique() {
  if (!FichierKAL.Modifie() || !FichierSauvegarde.Modifie() || SaisieEnCours) return;
  if (EcrireBase(NomSauvegardeAutomatique(), true)) FichierSauvegarde.FixerModifie(false);
}

bool DemanderEnregistrement() {
  if (EchecChargement || !FichierKAL.Modifie() || FichierKAL.Consulte()) return true;
  int32_t reponse = AfficherMessage(true, QStringLiteral("Voulez-vous enregistrer les modifications ?"), QString(),
                                    GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}));
  if (reponse == mrNo) return true;
  if (reponse != mrYes) return false;
  EnregistrerBase();
  // Closing goes on only once the base is really on disk.
  return !FichierKAL.Modifie();
}

bool FermerBase() {
  if (!DemanderEnregistrement()) return false;
  if (FichierKAL.Charge()) {
    SauverConfig();
    SauverImpression();
    SauverAppreciationsGeneriques(RepertoireProgramme(), true);
  }
  LibererBase();
  return true;
}

void LibererBase() {
  FichierKAL.FixerCharge(false);
  // Tables freed, nothing left to save: a half-built base (a failed import) may have marked them.
  FichierKAL.FixerModifie(false);
  FichierSauvegarde.FixerModifie(false);
  MettreAJourTitre();
  DetruireToutesTables();
}

QString NomBaseSansGeneration(const QString& Nom) {
  if (!Nom.endsWith(u".tut")) return Nom;
  QString base = Nom.left(Nom.size() - 4);
  qsizetype i = base.lastIndexOf(QStringLiteral(" - "));
  if (i <= 0) return Nom;
  return base.left(i) + QStringLiteral(".tut");
}

std::vector<uint8_t> ImageBase() {
  std::vector<uint8_t> octets;
  const bool mode = ModeCopieProfesseur;
  const bool echec = EchecChargement;
  const BlocCompteurs nombres = NombresEnregistrements;
  ModeCopieProfesseur = false;
  {
    TFluxEcriture flux(octets);
    EcrireTablesBase(flux);
  }
  ModeCopieProfesseur = mode;
  EchecChargement = echec;
  NombresEnregistrements = nombres;
  return octets;
}

bool RestaurerImageBase(const std::vector<uint8_t>& Image) {
  // What the image's header would change and the open base keeps; the current teacher by
  // his identifier, as record numbers change.
  uint32_t professeur = ProfesseurCourant;
  if (professeur != 0) IdentifiantDEnregistrement(professeur, SectionProfesseurs);
  const uint32_t proprietaire = IdentifiantProprietaire;
  const bool copie = EstCopieProfesseur;
  const bool principal = EstProfesseurPrincipal;
  const bool mode = ModeCopieProfesseur;
  const bool conversion = ModeConversion;
  const bool charge = FichierKAL.Charge();
  const bool modifie = FichierKAL.Modifie();
  const bool sauvegarde = FichierSauvegarde.Modifie();
  const BlocCompteurs origines = DerniersIdentifiantsOrigine;

  ModeCopieProfesseur = false;
  ModeConversion = false;
  EchecChargement = false;
  // The base stays open: its columns keep the user's layout through the new tables.
  std::vector<uint8_t> colonnes;
  {
    TFluxEcriture f(colonnes);
    EcrireCatalogueColonnes(f, GroupeEcran);
    EcrireCatalogueColonnes(f, GroupeImpression);
    f.Vider();
  }
  CreerToutesTables();
  TFluxLecture relues(colonnes);
  LireCatalogueColonnes(relues, static_cast<int32_t>(colonnes.size() / sizeof(TypeColonne)));
  TFluxLecture flux(Image.data(), Image.size());
  uint32_t erreurs = 0;
  bool lu = false;
  ContexteLecture contexte;
  try {
    lu = LireEnteteBase(flux, contexte, true, erreurs);
    if (lu) {
      LireSectionsBase(flux, contexte);
      ApresLectureBase(contexte);
    }
  } catch (const std::exception&) {
    lu = false;
  }
  ModeCopieProfesseur = mode;
  ModeConversion = conversion;
  IdentifiantProprietaire = proprietaire;
  EstCopieProfesseur = copie;
  EstProfesseurPrincipal = principal;
  DerniersIdentifiantsOrigine = origines;
  if (!lu) {
    ProfesseurCourant = 0;
    LibererBase();
    EchecChargement = true;
    return false;
  }
  EnregistrementDIdentifiant(professeur, SectionProfesseurs, ModeCopieProfesseur);
  ProfesseurCourant = professeur;
  if (MasquerAutresProfs != 0 && ProfesseurCourant > 1 && !EstCopieProfesseur) MarquerDonneesProfesseur();
  FichierKAL.FixerCharge(charge);
  FichierKAL.FixerModifie(modifie);
  FichierSauvegarde.FixerModifie(sauvegarde);
  return true;
}

GardeBaseImport::GardeBaseImport() {
  Ouverte = TableEleves != nullptr;
  if (!Ouverte) return;
  Image = ImageBase();
  Derniers = DerniersIdentifiants;
  Chargee = FichierKAL.Charge();
  Modifiee = FichierKAL.Modifie();
  SauvegardeModifiee = FichierSauvegarde.Modifie();
  Nom = FichierKAL.NomFichier();
  Repertoire = FichierKAL.Repertoire();
  NomDeBase = NomBase;
}

GardeBaseImport::~GardeBaseImport() {
  if (Validee) return;
  try {
    if (!Ouverte) {
      LibererBase();
      return;
    }
    // A base closed by the import had its side files saved as it closed: they are read again.
    const bool fermee = Chargee && !FichierKAL.Charge();
    if (TableEleves == nullptr) CreerToutesTables();
    if (!RestaurerImageBase(Image)) return;
    // The default records the read adds were there: their refused adds took no identifier.
    DerniersIdentifiants = Derniers;
    AjusterDerniersIdentifiants();
    FichierKAL.FixerRepertoire(Repertoire);
    FichierKAL.FixerNomFichier(Nom);
    FichierKAL.FixerCharge(Chargee);
    FichierKAL.FixerModifie(Modifiee);
    FichierSauvegarde.FixerModifie(SauvegardeModifiee);
    NomBase = NomDeBase;
    if (fermee) {
      ChargerImpression();
      ChargerConfig();
      ChargerAppreciationsGeneriques(RepertoireProgramme());
    }
    MettreAJourTitre();
  } catch (const std::exception&) {
    // Out of memory while putting it back: no half base stays open.
    LibererBase();
  }
}
