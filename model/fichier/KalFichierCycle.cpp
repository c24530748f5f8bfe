// Life cycle of the open base: creation, opening with its checks, saving through a
// temporary file with a backup, automatic saving, closing.
#include "KalFichier.h"

#include "KalAnnexes.h"
#include "KalColon.h"
#include "KalCorrespondances.h"
#include "KalDevoir.h"
#include "KalDonneesProfesseur.h"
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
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

const QString PrefixeTemporaire = QStringLiteral("SAV.");
const QString ExtensionTemporaire = QStringLiteral(".$$$");

// The random part of a temporary file's name: a 64-bit number in base 36, always 13 digits.
constexpr std::size_t LongueurHasard = 13;

// A name of Dossier for a temporary file that no other program saving there can choose.
QString NomTemporaire(const QString& Dossier, const QString& Prefixe) {
  const QString hasard = QString::number(QRandomGenerator::system()->generate64(), 36);
  return Dossier + u'/' + Prefixe + hasard.rightJustified(LongueurHasard, u'0') + ExtensionTemporaire;
}

// Whether a file name is one that NomTemporaire gives to a save's temporary file ("SAV.") or,
// when Sauvegarde (a backup's file name) is given, to the provisional name of that backup
// ("<Sauvegarde>."); nothing else is a save's.
bool EstNomTemporaire(std::string_view Nom, std::string_view Sauvegarde) {
  constexpr std::string_view extension = ".$$$";
  if (!Nom.ends_with(extension)) return false;
  Nom.remove_suffix(extension.size());
  if (Nom.size() < LongueurHasard + 1 || Nom[Nom.size() - LongueurHasard - 1] != '.') return false;
  const std::string_view hasard = Nom.substr(Nom.size() - LongueurHasard);
  if (!std::all_of(hasard.begin(), hasard.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
    return false;
  // Above 2^64 - 1 ("3w5e11264sgsf") no number was written.
  if (hasard > std::string_view("3w5e11264sgsf")) return false;
  const std::string_view racine = Nom.substr(0, Nom.size() - LongueurHasard - 1);
  return racine == "SAV" || (!Sauvegarde.empty() && racine == Sauvegarde);
}

enum class Verrou { Pris, Occupe, Impossible };

// A running save holds a lock on each file of its own (its temporary file, the provisional name
// of its backup) for as long as it has it open. The lock goes with the process: a file of the
// kind whose lock is free was left by a save that stopped on the way.
Verrou Verrouiller(int Fd) {
  for (;;) {
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) return Verrou::Pris;
    if (errno != EINTR) return errno == EWOULDBLOCK ? Verrou::Occupe : Verrou::Impossible;
  }
}

// Whether Nom still names the file open on Fd.
bool NommeLeFichier(const QByteArray& Nom, int Fd) {
  struct stat ouvert {}, nomme {};
  return ::fstat(Fd, &ouvert) == 0 && ::lstat(Nom.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev &&
         ouvert.st_ino == nomme.st_ino;
}

bool CopierContenu(int Source, int Cible) {
  std::vector<char> tampon(1 << 20);
  for (;;) {
    const ssize_t lus = ::read(Source, tampon.data(), tampon.size());
    if (lus < 0 && errno == EINTR) continue;
    if (lus <= 0) return lus == 0;
    for (ssize_t ecrits = 0; ecrits < lus;) {
      const ssize_t n = ::write(Cible, tampon.data() + ecrits, static_cast<std::size_t>(lus - ecrits));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      ecrits += n;
    }
  }
}

enum class Duplication { Faite, NomPris, Impossible };

// Gives Original the second name Copie, made for it alone; a copy when the file system has no
// second names. Nothing is removed: a name taken is another program's.
Duplication DupliquerSousNom(const QString& Original, const QString& Copie) {
  // Same file system: a second name for the same file costs nothing.
  if (::link(QFile::encodeName(Original).constData(), QFile::encodeName(Copie).constData()) == 0) return Duplication::Faite;
  if (errno == EEXIST || QFileInfo::exists(Copie)) return Duplication::NomPris;
  return QFile::copy(Original, Copie) && SynchroniserFichier(Copie) ? Duplication::Faite : Duplication::Impossible;
}

// A file of a save's own in Dossier, under a name of its own (two programs may save in one
// folder), locked from before it has that name until it is closed; removed unless put in place.
class FichierTemporaire {
 public:
  // A new empty file, open for writing and reading back.
  FichierTemporaire(const QString& Dossier, const QString& Prefixe) { Creer(Dossier, Prefixe); }
  // Original under a second name, or copied when the file system has no second names (the
  // backup of a base on another medium).
  FichierTemporaire(const QString& Dossier, const QString& Prefixe, const QString& Original) {
    const QByteArray original = QFile::encodeName(Original);
    const int fd = ::open(original.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // Locked first, the file has its second name locked. A lock another holds (the save that
    // put the file in place) keeps cleanups away too; should a cleanup take the name once it is
    // let go, the caller tries another.
    Verrouiller(fd);
    for (int essai = 0; essai < 10; ++essai) {
      const QString chemin = NomTemporaire(Dossier, Prefixe);
      const QByteArray nom = QFile::encodeName(chemin);
      if (::link(original.constData(), nom.constData()) == 0) {
        // Locked through the name it now has too: where a lock taken through one name does not
        // cover another (some network file systems), a cleanup would find this one free.
        const int parLeNom = ::open(nom.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat lie {}, ouvert {};
        if (parLeNom >= 0 && ::fstat(fd, &lie) == 0 && ::fstat(parLeNom, &ouvert) == 0 && lie.st_dev == ouvert.st_dev &&
            lie.st_ino == ouvert.st_ino && Verrouiller(parLeNom) != Verrou::Impossible) {
          Descripteur = fd;
          DescripteurNom = parLeNom;
          Chemin = chemin;
          return;
        }
        // Taken meanwhile: the name is no longer this file's.
        if (parLeNom >= 0) ::close(parLeNom);
        errno = EEXIST;
        continue;
      }
      if (errno != EEXIST) break;
    }
    if (errno == EEXIST || errno == ENOENT) {
      ::close(fd);
      return;
    }
    Creer(Dossier, Prefixe);
    struct stat etat {};
    const bool copie = Descripteur >= 0 && ::fstat(fd, &etat) == 0 && CopierContenu(fd, Descripteur);
    ::close(fd);
    if (copie) ::fchmod(Descripteur, etat.st_mode & 07777);
    if (!copie || ::fsync(Descripteur) != 0) Fermer();
  }
  ~FichierTemporaire() { Fermer(); }
  FichierTemporaire(const FichierTemporaire&) = delete;
  FichierTemporaire& operator=(const FichierTemporaire&) = delete;

  bool Cree() const { return Descripteur >= 0; }
  int Handle() const { return Descripteur; }
  const QString& Nom() const { return Chemin; }
  // Renamed to Cible: it is the base now. On failure errno says why. Cible may already be
  // this file under another name (a save stopped after its backup left the backup as a second
  // name of the base): the rename then changes nothing, and this name goes.
  bool MettreEnPlace(const QString& Cible) {
    if (!Remplacer(Chemin, Cible)) return false;
    const QByteArray nom = QFile::encodeName(Chemin);
    struct stat reste {}, cible {};
    if (::lstat(nom.constData(), &reste) == 0 && ::lstat(QFile::encodeName(Cible).constData(), &cible) == 0 &&
        reste.st_dev == cible.st_dev && reste.st_ino == cible.st_ino)
      ::unlink(nom.constData());
    Chemin.clear();
    return true;
  }

 private:
  int Descripteur = -1;
  int DescripteurNom = -1;  // the same file opened through Chemin, for its lock
  QString Chemin;

  void Creer(const QString& Dossier, const QString& Prefixe) {
    const QByteArray dossier = QFile::encodeName(Dossier);
    bool sansNomDAbord = true;
    for (int essai = 0; essai < 10; ++essai) {
      const QString chemin = NomTemporaire(Dossier, Prefixe);
      const QByteArray nom = QFile::encodeName(chemin);
      // Made without a name, locked, then named: no cleanup finds it unlocked.
      if (sansNomDAbord) {
        const int fd = ::open(dossier.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
          Verrouiller(fd);
          const QByteArray anonyme = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
          if (::linkat(AT_FDCWD, anonyme.constData(), AT_FDCWD, nom.constData(), AT_SYMLINK_FOLLOW) == 0) {
            Descripteur = fd;
            Chemin = chemin;
            return;
          }
          const int erreur = errno;
          ::close(fd);
          if (erreur == EEXIST) continue;
        }
        sansNomDAbord = false;
      }
      // Where the file system cannot, made under its name and locked at once; a cleanup that
      // took it in between removes it, and another name is tried.
      const int fd = ::open(nom.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return;
      }
      const Verrou verrou = Verrouiller(fd);
      if (verrou == Verrou::Occupe || (verrou == Verrou::Pris && !NommeLeFichier(nom, fd))) {
        ::close(fd);
        continue;
      }
      Descripteur = fd;
      Chemin = chemin;
      return;
    }
  }
  void Fermer() {
    if (Descripteur >= 0) ::close(Descripteur);
    if (DescripteurNom >= 0) ::close(DescripteurNom);
    Descripteur = DescripteurNom = -1;
    if (!Chemin.isEmpty()) ::unlink(QFile::encodeName(Chemin).constData());
    Chemin.clear();
  }
};

// Makes Sauvegarde a copy of Original, replacing the old backup in one step.
bool FaireSauvegarde(const QString& Original, const QString& Sauvegarde) {
  const QString dossier = QFileInfo(Sauvegarde).absolutePath();
  const QString prefixe = QFileInfo(Sauvegarde).fileName() + u'.';
  for (int essai = 0; essai < 10; ++essai) {
    FichierTemporaire provisoire(dossier, prefixe, Original);
    if (!provisoire.Cree()) return false;
    Arret(EtapeSauvegarde::SauvegardeProvisoire);
    if (provisoire.MettreEnPlace(Sauvegarde)) {
      SynchroniserDossier(dossier);
      return true;
    }
    // A name held without its lock, which a cleanup took meanwhile: another name.
    if (errno != ENOENT) return false;
  }
  return false;
}

// The damaged files kept beside a base are numbered up to this.
constexpr int NombreFichiersEndommages = 99;

// The name under which the save kept the previous file of the base at Chemin, whose backup is
// Sauvegarde, when it no longer opened: its name with "(endommagé)", numbered from 2.
QString NomFichierEndommage(const QString& Chemin, const QString& Sauvegarde, int Numero) {
  QString racine = QFileInfo(Sauvegarde).fileName();
  racine.chop(NomFichierDOS != 0 ? 4 : 8);  // ".bak", ".kal.bak"
  const QString marque =
      Numero == 1 ? QStringLiteral(" (endommagé)") : QStringLiteral(" (endommagé ") + QString::number(Numero) + u')';
  return QFileInfo(Sauvegarde).absolutePath() + u'/' + racine + marque + Extension(QFileInfo(Chemin).fileName());
}

// Keeps the previous file of a base that no longer opens beside the backup, under the first
// name of NomFichierEndommage not taken. The name given, or empty when it cannot be kept; Plein
// set when the names are all taken.
QString GarderFichierEndommage(const QString& Chemin, const QString& Sauvegarde, bool& Plein) {
  Plein = false;
  const QString dossier = QFileInfo(Sauvegarde).absolutePath();
  for (int n = 1; n <= NombreFichiersEndommages; ++n) {
    const QString nom = NomFichierEndommage(Chemin, Sauvegarde, n);
    const Duplication faite = DupliquerSousNom(Chemin, nom);
    if (faite == Duplication::NomPris) continue;
    if (faite == Duplication::Impossible) return QString();
    SynchroniserDossier(dossier);
    return nom;
  }
  Plein = true;
  return QString();
}

bool EstModeEcritureCopie() { return ModeCopieProfesseur; }

enum class LectureFichier { Lu, Absent, Illisible };

// Well inside the processor's second-level cache.
constexpr std::size_t TailleFenetreLecture = 256 * 1024;

// A regular file open for reading, and the size it had when opened: a device, a pipe or a
// folder is not a base, and reading one would never end or fill the memory.
struct FichierOuvert {
  int Fd = -1;
  std::size_t Taille = 0;
  FichierOuvert() = default;
  FichierOuvert(const FichierOuvert&) = delete;
  FichierOuvert& operator=(const FichierOuvert&) = delete;
  ~FichierOuvert() {
    if (Fd >= 0) ::close(Fd);
  }
};

LectureFichier OuvrirFichierRegulier(const QString& Chemin, FichierOuvert& Fichier) {
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? LectureFichier::Absent : LectureFichier::Illisible;
  struct stat etat {};
  LectureFichier resultat = LectureFichier::Lu;
  if (::fstat(fd, &etat) != 0)
    resultat = LectureFichier::Illisible;
  else if (!S_ISREG(etat.st_mode))
    resultat = LectureFichier::Absent;
  else if (etat.st_size < 0 || etat.st_size > std::numeric_limits<int32_t>::max())
    resultat = LectureFichier::Illisible;
  if (resultat != LectureFichier::Lu) {
    ::close(fd);
    return resultat;
  }
  Fichier.Fd = fd;
  Fichier.Taille = static_cast<std::size_t>(etat.st_size);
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
  // The conversions of an older file edit the tables put in place of the open base's.
  const MarquageSuspendu sansMarquage;
  try {
    const TablesMisesDeCote tables;
    uint32_t erreurs = 0;
    ContexteLecture contexte;
    contexte.Conversion = ModeConversion;
    contexte.Controle = true;
    if (!LireEnteteBase(Flux, contexte, true, erreurs)) return false;
    // A file of an older version is read as the open reads it: converted, from its default
    // periods on.
    if (contexte.AnterieureA(1, 1, 1, 0)) {
      contexte.Conversion = true;
      ExecuterEtapesConversion(EtapesConversion(), MomentConversion::AvantSections, 0, contexte);
    }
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


// Whether a written file reads back as a base, by the reader's own reading of it. The file is
// read a window at a time, each window checked while still in the cache: neither a copy of the
// whole file nor a mapping of it, whose new pages cost more than the copy.
Relecture RelireDescripteur(int Descripteur) {
  struct stat etat {};
  bool lisible = false;
  if (::fstat(Descripteur, &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_size >= 0) {
    std::vector<uint8_t> fenetre(TailleFenetreLecture);
    TFluxLecture flux(Descripteur, static_cast<std::size_t>(etat.st_size), fenetre);
    lisible = BaseRelisible(flux);
  }
  return lisible ? Relecture::Lisible : Relecture::Illisible;
}

// The file the last save put in place, which passed the check: watched from before it was read
// back, so that while nothing has written to it since (no write reported, the same inode, size
// and times) the check it passed holds and is not run again.
class FichierControle {
 public:
  FichierControle() = default;
  FichierControle(const FichierControle&) = delete;
  FichierControle& operator=(const FichierControle&) = delete;

  // Watches a written file from now on, before it is read back.
  void Surveiller(const QString& Chemin) {
    Abandonner(EnCours);
    if (Notifications < 0) Notifications = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (Notifications >= 0) EnCours = ::inotify_add_watch(Notifications, QFile::encodeName(Chemin).constData(), IN_MODIFY);
  }
  // The watched file, open on Descripteur, is the base now, checked in that conversion mode.
  void Retenir(int Descripteur, bool Conversion) {
    Abandonner(Retenu);
    Retenu = std::exchange(EnCours, -1);
    RetenuConversion = Conversion;
    if (Retenu >= 0 && ::fstat(Descripteur, &RetenuEtat) != 0) Abandonner(Retenu);
  }
  // A save that did not put its file in place.
  void Renoncer() { Abandonner(EnCours); }
  // Whether the file open on Descripteur is the retained one, untouched since.
  bool Intact(int Descripteur, bool Conversion) {
    Relever();
    struct stat etat {};
    return Retenu >= 0 && RetenuConversion == Conversion && ::fstat(Descripteur, &etat) == 0 &&
           etat.st_dev == RetenuEtat.st_dev && etat.st_ino == RetenuEtat.st_ino &&
           etat.st_size == RetenuEtat.st_size && etat.st_mtim.tv_sec == RetenuEtat.st_mtim.tv_sec &&
           etat.st_mtim.tv_nsec == RetenuEtat.st_mtim.tv_nsec && etat.st_ctim.tv_sec == RetenuEtat.st_ctim.tv_sec &&
           etat.st_ctim.tv_nsec == RetenuEtat.st_ctim.tv_nsec;
  }

 private:
  int Notifications = -1;
  int EnCours = -1;
  int Retenu = -1;
  bool RetenuConversion = false;
  struct stat RetenuEtat {};

  void Abandonner(int& Surveillance) {
    if (Surveillance < 0) return;
    ::inotify_rm_watch(Notifications, Surveillance);
    Surveillance = -1;
  }
  // Any write reported, a lost report or a watch ended drops the watched file.
  void Relever() {
    alignas(struct inotify_event) char tampon[4096];
    for (;;) {
      const ssize_t n = ::read(Notifications, tampon, sizeof tampon);
      if (n <= 0) return;
      for (ssize_t i = 0; i < n;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(tampon + i);
        if (e->mask & IN_Q_OVERFLOW) {
          Abandonner(Retenu);
          Abandonner(EnCours);
        } else if (e->wd == Retenu) {
          Abandonner(Retenu);
        } else if (e->wd == EnCours) {
          Abandonner(EnCours);
        }
        i += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
      }
    }
  }
};

FichierControle& Controle() {
  static FichierControle controle;
  return controle;
}

Relecture RelireFichier(const QString& Chemin) {
  const int fd = ::open(QFile::encodeName(Chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Relecture::Illisible;
  const Relecture relue = Controle().Intact(fd, ModeConversion) ? Relecture::Lisible : RelireDescripteur(fd);
  ::close(fd);
  return relue;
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
    // The header lost the letters it has not: the open base's own name is no other base.
    if (!origine.isEmpty() && NomFichierDOrigine(origine).compare(FichierKAL.NomFichier(), Qt::CaseInsensitive) != 0)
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
  } catch (const EFusionRefusee&) {
    // The user stopped the merge: the import puts the school base back, with no error told.
    RefusChargement = true;
    FusionInterrompue = true;
    return false;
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
  // The file is read a window at a time, each window used while still in the cache: the
  // records are made from it, with no copy of the whole file in between.
  FichierOuvert Fichier;
  std::vector<uint8_t> Fenetre;
  std::optional<TFluxLecture> Flux;
  ContexteLecture Contexte;
  bool Entete = false;
};

enum class EnteteFichier { Acceptee, Refusee, Illisible };

// The header alone, then the size it announces to the file's: a file that is no base (a disk
// image, a file of zeros) is refused without being read whole. Refused: EchecChargement set,
// the user told as the whole read would tell him.
EnteteFichier ExaminerEnteteFichier(const FichierOuvert& Fichier, ContexteLecture& Contexte) {
  std::vector<uint8_t> entete(std::min<std::size_t>(Fichier.Taille, TailleEnteteBase));
  std::size_t lus = 0;
  while (lus < entete.size()) {
    const ssize_t n = ::pread(Fichier.Fd, entete.data() + lus, entete.size() - lus, static_cast<off_t>(lus));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lus += static_cast<std::size_t>(n);
  }
  if (lus < entete.size()) return EnteteFichier::Illisible;
  TFluxLecture flux(entete);
  uint32_t erreurs = 0;
  if (!LireEnteteBase(flux, Contexte, false, erreurs)) return EnteteFichier::Refusee;
  // A merged copy that its sections do not fill is reported by the import, as a copy cut short.
  const int64_t taille = static_cast<int64_t>(Fichier.Taille);
  const int64_t annoncee = TailleAnnoncee(Contexte);
  if (Contexte.Fusion || annoncee == -1 || annoncee == taille) return EnteteFichier::Acceptee;
  QString texte = Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement Impossible"));
  if (annoncee >= 0 && taille > annoncee)
    texte += Retour + RaisonOctetsEnTrop(static_cast<uint64_t>(taille - annoncee)) + ConseilSauvegardeBase(Contexte.Chemin);
  Alerte(texte);
  EchecChargement = true;
  return EnteteFichier::Refusee;
}

// The read, first half: the file opened once, its header and the size it announces checked,
// then its header read through the window (the version into the context). False when the file cannot be read at all, the user
// told; a header or a size refused leaves EchecChargement set.
bool LireFichierBase(const QString& Chemin, Ouverture& O) {
  O.Contexte.Chemin = Chemin;
  const LectureFichier lecture = OuvrirFichierRegulier(Chemin, O.Fichier);
  if (lecture == LectureFichier::Absent) {
    Alerte(Traduire("KalFichiBaseInexistante", QStringLiteral("La base n'existe pas !")));
    return false;
  }
  const EnteteFichier entete =
      lecture == LectureFichier::Lu ? ExaminerEnteteFichier(O.Fichier, O.Contexte) : EnteteFichier::Illisible;
  if (entete == EnteteFichier::Illisible) {
    Alerte(Traduire("KalFichiChargementImpossible", QStringLiteral("Chargement Impossible")));
    return false;
  }
  if (entete == EnteteFichier::Refusee) {
    O.Entete = false;
    return true;
  }
  O.Fenetre.resize(TailleFenetreLecture);
  O.Flux.emplace(O.Fichier.Fd, O.Fichier.Taille, O.Fenetre);
  uint32_t erreurs = 0;
  O.Entete = LireEnteteBase(*O.Flux, O.Contexte, false, erreurs);
  MessageConversion = O.Entete && (O.Contexte.AnterieureA(1, 1, 1, 0) || ShiftEnfonce());
  ModeConversion = ModeConversion || (MessageConversion && !O.Fusion);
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
    // Blocks are salted: two blocks of one password differ. Two blocks of the empty password
    // match; any other block is checked against the password given at the entry. A match
    // keeps the base's own block.
    if (StatutTable > 0 && base != programme && !(sansMotDePasse(base) && sansMotDePasse(programme)) &&
        !BlocDuMotDePasseEtablissement(base)) {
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
  {
    // The rows every base gets after a read are no change of the user's: a teacher copy is
    // written without the countries and the absence reasons.
    MarquageSuspendu suspendu;
    AjouterDonneesParDefaut();
  }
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

  // A merge brings the teacher's records into a school base that needs no conversion: the
  // repairs of older bases are never run over it.
  ModeConversion = !fusion && ShiftEnfonce();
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
  FusionInterrompue = false;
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

  // The readers hid every class, group and service from a teacher, in his copy too: his own are
  // shown again.
  if (DonneesAutresProfesseursMasquees()) MarquerDonneesProfesseur();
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

bool EstTemporaireDeSauvegarde(const QString& NomFichier) {
  return NomFichier.startsWith(PrefixeTemporaire) && NomFichier.endsWith(ExtensionTemporaire);
}

int NettoyerTemporairesDeSauvegarde(const QString& Dossier, const QString& Sauvegarde) {
  DIR* dossier = ::opendir(QFile::encodeName(Dossier).constData());
  if (dossier == nullptr) return 0;
  const QByteArray sauvegarde = QFile::encodeName(Sauvegarde);
  const int d = ::dirfd(dossier);
  int enleves = 0;
  while (const struct dirent* entree = ::readdir(dossier)) {
    if (!EstNomTemporaire(entree->d_name, std::string_view(sauvegarde.constData(), sauvegarde.size()))) continue;
    const int fd = ::openat(d, entree->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Under its lock, a file that still has its name is no running save's. A save makes its
    // files writable and its user's: a file that is not is someone else's.
    struct stat ouvert {}, nomme {};
    if (::fstat(fd, &ouvert) == 0 && S_ISREG(ouvert.st_mode) && ouvert.st_uid == ::geteuid() &&
        (ouvert.st_mode & S_IWUSR) != 0 && Verrouiller(fd) == Verrou::Pris &&
        ::fstatat(d, entree->d_name, &nomme, AT_SYMLINK_NOFOLLOW) == 0 && nomme.st_dev == ouvert.st_dev &&
        nomme.st_ino == ouvert.st_ino && ::unlinkat(d, entree->d_name, 0) == 0)
      ++enleves;
    ::close(fd);
  }
  ::closedir(dossier);
  return enleves;
}

QString NomSauvegardeBase(const QString& Chemin) { return NomSauvegardeBase(Chemin, EstSurSupportAmovible(Chemin)); }

QString ConseilSauvegardeBase(const QString& Chemin) {
  if (Chemin.isEmpty()) return QString();
  // The header that says which name the backup took may be the damaged part: both are looked for.
  const QFileInfo info(Chemin);
  const bool amovible = EstSurSupportAmovible(Chemin);
  for (const QString& extension : {QStringLiteral(".kal.bak"), QStringLiteral(".bak")}) {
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

  // What saves stopped on the way left there goes before this one adds its own: their
  // temporary files, and this base's provisional backups.
  // (Beside the base is where its backup goes unless its medium is removable; the medium is
  // looked at only when a backup is made.)
  NettoyerTemporairesDeSauvegarde(dossier, QFileInfo(NomSauvegardeBase(chemin, false)).fileName());

  int tentatives = 0;
  bool ecrit = false;
  Relecture relue = Relecture::Illisible;
  std::optional<FichierTemporaire> temporaire;
  while (!ecrit && tentatives < 5) {
    ++tentatives;
    relue = Relecture::Illisible;
    ModeConversion = ShiftEnfonce();
    temporaire.reset();
    temporaire.emplace(dossier, PrefixeTemporaire);
    QFile fichier;
    if (!temporaire->Cree() || !fichier.open(temporaire->Handle(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
      continue;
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
    // The written bytes are read back, from the file written and not by its name, while they
    // go to the disk.
    if (sain && taille == attendu && !EchecChargement) {
      Controle().Surveiller(temporaire->Nom());
      ::sync_file_range(temporaire->Handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
      relue = RelireDescripteur(temporaire->Handle());
    }
    sain = sain && ::fsync(temporaire->Handle()) == 0;
    fichier.close();
    ecrit = sain && fichier.error() == QFile::NoError && taille == attendu;
  }

  // A file that an open would refuse never replaces the base.
  if (ecrit && !EchecChargement && relue == Relecture::Illisible) {
    temporaire.reset();
    NomBaseOrigine = origineAvant;
    Alerte(QStringLiteral("Enregistrement impossible : le fichier écrit ne peut pas être relu.") + Retour +
           QStringLiteral("Le fichier ") + cible.fileName() + QStringLiteral(" n'a pas été modifié."));
    fin();
    return false;
  }

  bool enPlace = false;
  QString endommage;  // where the previous file, which no longer opened, is kept
  QString sauvegardeGardee;
  QString sauvegardePleine;  // the backup beside which every name to keep a damaged file is taken
  if (ecrit && !EchecChargement) {
    Arret(EtapeSauvegarde::FichierTemporaireSurDisque);
    const bool existe = QFileInfo::exists(chemin);
    bool sauvegarde = true;
    if (existe && !copie && !SauvegardeAuto) {
      // The previous file becomes the backup only when it opens, by the check the written file
      // passed: else the backup stays the last good copy, and that file is kept beside it.
      const QString nomSauvegarde = NomSauvegardeBase(chemin);
      const QString dossierSauvegarde = QFileInfo(nomSauvegarde).absolutePath();
      if (dossierSauvegarde != dossier)
        NettoyerTemporairesDeSauvegarde(dossierSauvegarde, QFileInfo(nomSauvegarde).fileName());
      if (RelireFichier(chemin) == Relecture::Lisible) {
        sauvegarde = FaireSauvegarde(chemin, nomSauvegarde);
      } else {
        bool plein = false;
        endommage = GarderFichierEndommage(chemin, nomSauvegarde, plein);
        if (plein) sauvegardePleine = nomSauvegarde;
        sauvegarde = !endommage.isEmpty();
        if (QFileInfo::exists(nomSauvegarde)) sauvegardeGardee = nomSauvegarde;
      }
    }
    Arret(EtapeSauvegarde::SauvegardeFaite);
    if (sauvegarde) {
      if (existe) QFile::setPermissions(temporaire->Nom(), QFile::permissions(chemin));
      enPlace = temporaire->MettreEnPlace(chemin);
      if (enPlace) SynchroniserDossier(dossier);
    }
  }
  if (enPlace && relue == Relecture::Lisible)
    Controle().Retenir(temporaire->Handle(), ModeConversion);
  else
    Controle().Renoncer();
  temporaire.reset();
  if (!enPlace) {
    NomBaseOrigine = origineAvant;
    if (!sauvegardePleine.isEmpty()) {
      // Not the drive's fault: the user makes room among the kept files.
      const QFileInfo premier(NomFichierEndommage(chemin, sauvegardePleine, 1));
      const QFileInfo dernier(NomFichierEndommage(chemin, sauvegardePleine, NombreFichiersEndommages));
      Alerte(QStringLiteral("Enregistrement impossible : le fichier ") + cible.fileName() +
             QStringLiteral(" ne s'ouvre plus et ne peut pas être gardé, car ") +
             QString::number(NombreFichiersEndommages) +
             QStringLiteral(" fichiers endommagés de cette base sont déjà gardés dans le dossier ") +
             premier.absolutePath() + QStringLiteral(" (de « ") + premier.fileName() + QStringLiteral(" » à « ") +
             dernier.fileName() + QStringLiteral(" »).") + Retour +
             QStringLiteral("Supprimez ou déplacez ceux dont vous n'avez plus besoin, puis enregistrez de nouveau.") +
             Retour + QStringLiteral("Le fichier ") + cible.fileName() + QStringLiteral(" n'a pas été modifié."));
    } else {
      Alerte(QStringLiteral("Sauvegarde sur ce lecteur impossible, aprés ") + QString::number(tentatives) +
             QStringLiteral(" tentatives !"));
    }
    fin();
    return false;
  }
  Arret(EtapeSauvegarde::BaseRemplacee);
  if (!endommage.isEmpty()) {
    QString texte = QStringLiteral("Le fichier ") + cible.fileName() +
                    QStringLiteral(" que cet enregistrement remplace ne s'ouvrait plus : il est gardé sous le nom ") +
                    QFileInfo(endommage).fileName() + u'.';
    if (!sauvegardeGardee.isEmpty())
      texte += Retour + QStringLiteral("La sauvegarde ") + QFileInfo(sauvegardeGardee).fileName() +
               QStringLiteral(" n'a pas été remplacée.");
    Alerte(texte);
  }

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
  // A base keeps the name it was opened under, whatever the case of its extension: file names
  // differ by case here, and X.kal beside X.KAL would be another file.
  const bool renommee = nouvelle.toUpper() != extension.toUpper();
  const QString nouveauNom = renommee ? SansExtension(nom) + nouvelle : nom;
  QString cible;
  ConcatenerChemin(cible, FichierKAL.Repertoire(), nouveauNom);
  if (renommee) {
    AfficherMessage(true, QStringLiteral("Le fichier ") + nom + u' ' + QStringLiteral("va être renommer en") + u' ' + nouveauNom,
                    QString(), GenreConfirmation, Boutons({BoutonOK}));
    if (QFileInfo::exists(cible) &&
        AfficherMessage(true, QStringLiteral("Le fichier existe dèjà. Voulez vous l'écraser ?"), QString(), GenreConfirmation,
                        Boutons({BoutonOui, BoutonNon})) != mrYes)
      return;
  }
  if (!EcrireBase(cible, false) || !renommee) return;
  // The recent bases lead to the renamed file, not to the one left as it was.
  AjouterBaseRecente(QFileInfo(cible).absoluteFilePath());
  MettreAJourBasesRecentes();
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
    // The base's display and print settings and the user's comments live beside the program:
    // one that could not be written is told, not lost without a word.
    QStringList perdus;
    if (!SauverConfig()) perdus << CheminConfig() + QStringLiteral(" (réglages de l'affichage)");
    if (!SauverImpression()) perdus << CheminImpression() + QStringLiteral(" (réglages de l'impression)");
    if (!SauverAppreciationsGeneriques(RepertoireProgramme(), true))
      perdus << CheminBibliotheque(RepertoireProgramme(), NomBibliothequeUtilisateur()) + QStringLiteral(" (appréciations génériques)");
    if (!perdus.isEmpty())
      Alerte(QStringLiteral("Ces fichiers n'ont pas pu être enregistrés :\n") + perdus.join(u'\n'));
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

OctetsBruts ImageBase() {
  OctetsBruts octets;
  const bool mode = ModeCopieProfesseur;
  const bool echec = EchecChargement;
  const BlocCompteurs nombres = NombresEnregistrements;
  ModeCopieProfesseur = false;
  // Its size known before, the image is written once, never moved as it grows.
  octets.reserve(static_cast<std::size_t>(TailleBasePrevue()));
  GrandesPages(octets.data(), octets.capacity());
  {
    TFluxEcriture flux(octets);
    EcrireTablesBase(flux);
  }
  ModeCopieProfesseur = mode;
  EchecChargement = echec;
  NombresEnregistrements = nombres;
  return octets;
}

bool RestaurerImageBase(std::span<const uint8_t> Image) {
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
  if (DonneesAutresProfesseursMasquees()) MarquerDonneesProfesseur();
  FichierKAL.FixerCharge(charge);
  FichierKAL.FixerModifie(modifie);
  FichierSauvegarde.FixerModifie(sauvegarde);
  return true;
}

namespace {

// The open base's header as its file would hold it.
OctetsBruts ImageEntete() {
  OctetsBruts octets;
  const bool mode = ModeCopieProfesseur;
  const BlocCompteurs nombres = NombresEnregistrements;
  ModeCopieProfesseur = false;
  {
    TFluxEcriture flux(octets);
    EcrireEnteteBase(flux);
    flux.Vider();
  }
  ModeCopieProfesseur = mode;
  NombresEnregistrements = nombres;
  return octets;
}

// The settings of a header image put back in the open base, which keeps what RestaurerImageBase
// keeps (its owner, its teacher's rights, its current teacher, the counters of its copy).
bool RestaurerEntete(std::span<const uint8_t> Image) {
  if (std::ranges::equal(Image, ImageEntete())) return true;
  const uint32_t professeur = ProfesseurCourant;
  const uint32_t proprietaire = IdentifiantProprietaire;
  const bool copie = EstCopieProfesseur;
  const bool principal = EstProfesseurPrincipal;
  const bool mode = ModeCopieProfesseur;
  const BlocCompteurs nombres = NombresEnregistrements;
  const BlocCompteurs origines = DerniersIdentifiantsOrigine;
  ModeCopieProfesseur = false;
  TFluxLecture flux(Image.data(), Image.size());
  ContexteLecture contexte;
  uint32_t erreurs = 0;
  const bool lu = LireEnteteBase(flux, contexte, true, erreurs);
  ModeCopieProfesseur = mode;
  ProfesseurCourant = professeur;
  IdentifiantProprietaire = proprietaire;
  EstCopieProfesseur = copie;
  EstProfesseurPrincipal = principal;
  NombresEnregistrements = nombres;
  DerniersIdentifiantsOrigine = origines;
  return lu;
}

}  // namespace

GardeBaseImport::GardeBaseImport(EtendueImport Etendue) {
  Ouverte = TableEleves != nullptr;
  if (!Ouverte) return;
  if (Etendue == EtendueImport::Ecritures) {
    Image = ImageEntete();
    for (int32_t t = 1; t <= NombreSections; ++t) Tables[static_cast<std::size_t>(t - 1)] = TamponSection(t);
    Journal = std::make_unique<JournalTables>();
  } else {
    Image = ImageBase();
  }
  Derniers = DerniersIdentifiants;
  Professeur = ProfesseurCourant;
  Chargee = FichierKAL.Charge();
  Modifiee = FichierKAL.Modifie();
  SauvegardeModifiee = FichierSauvegarde.Modifie();
  Nom = FichierKAL.NomFichier();
  Repertoire = FichierKAL.Repertoire();
  NomDeBase = NomBase;
}

void GardeBaseImport::Valider() {
  Validee = true;
  // The changes are kept: the journal ends, handing them to one begun before, if any.
  Journal.reset();
  Image = {};
}

bool GardeBaseImport::Remettre() {
  if (Validee) return true;
  Validee = true;
  try {
    if (!Ouverte) {
      LibererBase();
      return true;
    }
    // A base closed by the import had its side files saved as it closed: they are read again.
    const bool fermee = Chargee && !FichierKAL.Charge();
    if (Journal != nullptr) {
      // Undone record by record; the header's settings put back after.
      // The base's tables must be those the journal followed from the start.
      bool annule = true;
      for (int32_t t = 1; t <= NombreSections; ++t) {
        void* table = TamponSection(t);
        annule = annule && table == Tables[static_cast<std::size_t>(t - 1)] && Journal->Suit(table);
      }
      annule = Journal->Annuler() && annule;
      Journal.reset();
      if (!annule || !RestaurerEntete(Image)) {
        ProfesseurCourant = 0;
        LibererBase();
        EchecChargement = true;
        return false;
      }
      ProfesseurCourant = Professeur;
      DerniersIdentifiants = Derniers;
      EchecChargement = false;
    } else {
      if (TableEleves == nullptr) CreerToutesTables();
      if (!RestaurerImageBase(Image)) return false;
      // The default records the read adds were there: their refused adds took no identifier.
      DerniersIdentifiants = Derniers;
      AjusterDerniersIdentifiants();
    }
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
    return true;
  } catch (const std::exception&) {
    // Out of memory while putting it back: no half base stays open.
    Journal.reset();
    LibererBase();
    EchecChargement = true;
    return false;
  }
}

GardeBaseImport::~GardeBaseImport() { Remettre(); }

bool FichierBaseLisible(const QString& Chemin) {
  return QFileInfo(Chemin).isFile() && RelireFichier(Chemin) == Relecture::Lisible;
}

EnTeteDeBase ExaminerEnTeteDeBase(const uint8_t* Debut, std::size_t Taille, uint64_t TailleFichier) {
  const EtatDeLaBaseOuverte etat;
  const Drapeau copie(ModeCopieProfesseur, false);
  TFluxLecture flux(Debut, static_cast<std::size_t>(std::min<uint64_t>(Taille, TailleFichier)));
  ContexteLecture contexte;
  uint32_t erreurs = 0;
  if (!LireEnteteBase(flux, contexte, true, erreurs)) {
    // Any text can read as a version to come: a newer base also begins as bases do.
    static constexpr uint8_t Marque[] = {0xFF, 0xFF, 0x01, 0x00};
    const bool marquee = Taille >= sizeof Marque && std::memcmp(Debut, Marque, sizeof Marque) == 0;
    return (erreurs & ErreurVersionRecente) != 0 && marquee ? EnTeteDeBase::VersionRecente : EnTeteDeBase::Aucune;
  }
  const int64_t annoncee = TailleAnnoncee(contexte);
  if (annoncee >= 0)
    return static_cast<uint64_t>(annoncee) == TailleFichier ? EnTeteDeBase::Valide : EnTeteDeBase::TailleIncoherente;
  if (annoncee != -1) return EnTeteDeBase::TailleIncoherente;
  // An older layout: none of its records is larger than the current one, nor its header.
  uint64_t plafond = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const int32_t n = NombresEnregistrements[SlotDeSection(s)];
    if (n < 0) return EnTeteDeBase::TailleIncoherente;
    plafond += static_cast<uint64_t>(DescriptionSection(s).Taille(n));
  }
  return TailleFichier <= plafond ? EnTeteDeBase::Valide : EnTeteDeBase::TailleIncoherente;
}
