/*
 * Loads and saves the files that go with a base: display settings, print settings and libraries of
 * generic comments. Each starts with a marker word and a 64-byte block holding the version and the
 * counts of what follows, so every writer must keep the order its reader expects. Loading goes
 * through ChargerFichier, which sorts out missing, newer and unreadable files, and the callers
 * then fall back on defaults. Saving goes through SauverFichier, which builds the whole content in
 * memory before it touches the disk.
 */
#include "KalAnnexes.h"

#include "KalAppreciationGenerique.h"
#include "KalColon.h"
#include "KalFamilleGenerique.h"
#include "KalParametresImpression.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include "TableInd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

// Version of the last file read of each kind. LireBloc or the library reader sets it before the
// rest is decoded, and the comparison functions below depend on it.
VersionBase VersionConfigLue = VersionCourante;
VersionBase VersionImpressionLue = VersionCourante;
VersionBase VersionAppreciationsLue = VersionCourante;
bool AssistantSaisieActif = true;

namespace {

// Files of a newer version met during this run: neither read nor overwritten.
QSet<QString>& FichiersProteges() {
  static QSet<QString> fichiers;
  return fichiers;
}

// Protected files are compared by absolute path, so that a relative and a full path to one file
// give the same entry.
QString Absolu(const QString& Chemin) { return QFileInfo(Chemin).absoluteFilePath(); }

// The marker and the 64-byte block; the version read goes to Version. The fourth version
// word exists in every ".app", and in the other files from 1.0.5.0 on.
struct Bloc {
  uint8_t Octets[64];
  int Decalage = 0;  // -2 when the fourth word is missing
  // Positions are those of the layout with four version words. In an older file everything after
  // the third word lies two bytes earlier, so position 8 is read at byte 6.
  uint16_t Mot(int Position) const {
    int p = Position + Decalage;
    return static_cast<uint16_t>(Octets[p] | (Octets[p + 1] << 8));
  }
};

Bloc LireBloc(TFluxLecture& Flux, VersionBase& Version, bool QuatreMotsToujours) {
  Bloc bloc;
  Flux.LireMot();
  Flux.Lire(bloc.Octets, sizeof bloc.Octets);
  Version = {bloc.Mot(0), bloc.Mot(2), bloc.Mot(4), 0};
  if (QuatreMotsToujours || ComparerVersions(Version, 1, 0, 5, 0) >= 0) {
    Version.d = bloc.Mot(6);
  } else {
    bloc.Decalage = -2;
  }
  return bloc;
}

bool PlusRecente(const VersionBase& v) { return ComparerVersions(VersionBase{v.a, v.b, v.c, 0}, 1, 1, 1, 0xFFFF) > 0; }

void EcrireBloc(TFluxEcriture& Flux, std::initializer_list<std::pair<int, uint16_t>> Mots) {
  uint16_t bloc[32] = {VersionCourante.a, VersionCourante.b, VersionCourante.c, VersionCourante.d};
  // Positions are in bytes, as in the readers: 8 fills the fifth word. Words not given stay at
  // zero.
  for (auto [position, valeur] : Mots) bloc[position / 2] = valeur;
  Flux.EcrireMot(0xFFFE);
  for (uint16_t mot : bloc) Flux.EcrireMot(mot);
}

// Reads the whole file; false when it cannot be opened.
bool LireFichier(const QString& Chemin, QByteArray& Octets) {
  QFile fichier(Chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  Octets = fichier.readAll();
  // A read error halfway counts as a failure too, even though Octets then holds the first part.
  return fichier.error() == QFile::NoError;
}

// Illisible covers a file that cannot be opened or read in full as well as one whose content
// raises EReadVekError.
enum class Lecture { Lue, Absente, PlusRecente, Illisible };

// Reads a side file with Lire; an unreadable file is put aside, a newer one remembered.
template <class F>
Lecture ChargerFichier(const QString& Chemin, F&& Lire) {
  if (!QFileInfo::exists(Chemin)) return Lecture::Absente;
  QByteArray octets;
  bool lu = LireFichier(Chemin, octets);
  try {
    if (lu) {
      TFluxLecture flux(reinterpret_cast<const uint8_t*>(octets.constData()), static_cast<std::size_t>(octets.size()));
      // False from Lire means a newer version, not an error: the file stays in place and its path
      // is remembered, so that SauverFichier does not replace it with older content.
      if (Lire(flux)) return Lecture::Lue;
      FichiersProteges().insert(Absolu(Chemin));
      return Lecture::PlusRecente;
    }
  } catch (const EReadVekError&) {
  }
  // Reached when the file could not be read or its content was refused. Lire may already have
  // changed some settings by then, so callers reset them.
  SupprimerFichierAnnexe(Chemin);
  return Lecture::Illisible;
}

// Whether Chemin is a regular file holding exactly Octets.
bool FichierIdentique(const QString& Chemin, const std::vector<uint8_t>& Octets) {
  const QFileInfo info(Chemin);
  if (!info.isFile() || info.size() != static_cast<qint64>(Octets.size())) return false;
  QByteArray present;
  // The size is checked again on the bytes really read, because std::equal goes through as many
  // bytes as Octets holds.
  return LireFichier(Chemin, present) && present.size() == static_cast<qsizetype>(Octets.size()) &&
         std::equal(Octets.begin(), Octets.end(), reinterpret_cast<const uint8_t*>(present.constData()));
}

// Writes through a temporary file renamed over the old one; a failed write leaves the old file.
// A file that already holds those bytes is left as it is. False when the file could not be
// written (a protected file is left alone on purpose).
template <class F>
bool SauverFichier(const QString& Chemin, F&& Ecrire) {
  // Counts as success, so the caller does not report a failure for a file kept on purpose.
  if (FichiersProteges().contains(Absolu(Chemin))) return true;
  std::vector<uint8_t> octets;
  try {
    TFluxEcriture flux(octets);
    Ecrire(flux);
  } catch (const EErreurEcriture&) {
    return false;
  }
  if (FichierIdentique(Chemin, octets)) return true;
  QSaveFile fichier(Chemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  const auto taille = static_cast<qint64>(octets.size());
  if (fichier.write(reinterpret_cast<const char*>(octets.data()), taille) != taille) {
    fichier.cancelWriting();
    return false;
  }
  // The old file is replaced only here; false when the replacement itself fails.
  return fichier.commit();
}

// Only the last extension goes: "notes.v2.dat" gives "notes.v2". A name whose only dot comes first
// is kept whole.
QString SansExtension(const QString& Nom) {
  int point = Nom.lastIndexOf(u'.');
  return point > 0 ? Nom.left(point) : Nom;
}

// Spaces are removed before the cut to eight characters: "Classe de 3A" gives "Classede".
QString NomCourtDOS(const QString& Nom) {
  QString s = Nom;
  s.remove(u' ');
  return s.left(8);
}

QString RemplacerCaracteresInterdits(QString Nom) {
  for (QChar& c : Nom)
    if (QStringLiteral("./:<>?\\|").contains(c)) c = u' ';
  return Nom;
}

// Only the base's simple name is used, not its folder: the settings files lie in the program's
// directory.
QString CheminAnnexe(const QString& Extension) {
  return RepertoireProgramme() + u'/' + NomFichierSimple(SansExtension(NomBase)) + Extension;
}

void CreerDossier(const QString& Dossier) { QDir().mkpath(Dossier); }

// A base never saved has no name: its side files would be named just by their extension.
bool BaseNommee() { return !NomFichierSimple(SansExtension(NomBase)).isEmpty(); }

}  // namespace

bool VersionConfigAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return ComparerVersions(VersionConfigLue, a, b, c, d) < 0; }
bool VersionConfigPosterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return ComparerVersions(VersionConfigLue, a, b, c, d) > 0; }
bool VersionImpressionAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return ComparerVersions(VersionImpressionLue, a, b, c, d) < 0; }
bool VersionImpressionPosterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return ComparerVersions(VersionImpressionLue, a, b, c, d) > 0; }
bool VersionAppreciationsAnterieureA(uint16_t a, uint16_t b, uint16_t c, uint16_t d) { return ComparerVersions(VersionAppreciationsLue, a, b, c, d) < 0; }

// Renames the file rather than erasing it. The copy put aside earlier is removed first, because
// QFile::rename does not overwrite, so one such copy is kept per file.
void SupprimerFichierAnnexe(const QString& Chemin) {
  QString aCote = Chemin + QStringLiteral(".illisible");
  QFile::remove(aCote);
  QFile::rename(Chemin, aCote);
}

// ---- Display settings ----

QString CheminConfig() { return CheminAnnexe(QStringLiteral(".cfg")); }

// Serves both as the starting point of LireConfig, for what the file does not carry, and as the
// way back after a read that stopped partway.
void InitialiserConfig() {
  MasquerEcartis = false;
  CreerCatalogueColonnes();
  ReinitialiserColonnesEcran();
  AppliquerColonnesListeEleves();
  InitialiserSauvegardeAuto();
  InitialiserOptionsImport();
}

bool LireConfig(TFluxLecture& Flux) {
  InitialiserConfig();
  Bloc bloc = LireBloc(Flux, VersionConfigLue, false);
  if (PlusRecente(VersionConfigLue)) return false;
  bool ancien = VersionConfigAnterieureA(1, 0, 5, 0);
  int32_t colonnes = bloc.Mot(8);
  bool masquer = (bloc.Mot(10) & 0xFF) != 0;
  uint16_t separateur = bloc.Mot(12);
  uint16_t option = bloc.Mot(14);
  bool chronologique = DevoirsEnOrdreChronologique;
  uint16_t moyenneParSousMatiere = MoyenneParSousMatiere;
  if (!ancien) {
    if (!VersionConfigAnterieureA(1, 0, 8, 4) && VersionConfigAnterieureA(1, 0, 10, 0)) {
      moyenneParSousMatiere = bloc.Mot(16);
      chronologique = false;
    } else {
      chronologique = bloc.Mot(16) != 0;
    }
  }
  // The catalogue is read straight into place, unlike the values below, which wait in local
  // variables until the whole file has been read.
  LireCatalogueColonnes(Flux, colonnes, VersionConfigAnterieureA(1, 0, 10, 0));
  bool active = Flux.LireOctet() != 0;
  // Skips the filler byte that EcrireConfig writes after the flag.
  Flux.LireOctet();
  uint16_t intervalle = Flux.LireMot();
  std::array<ChaineCourte<30>, 6> noms = NomsColonnesTri;
  if (!VersionConfigAnterieureA(1, 1, 0, 3))
    for (ChaineCourte<30>& nom : noms) {
      Flux.Lire(&nom, sizeof nom);
      // Raised before any name is applied; ChargerFichier then puts the file aside as unreadable.
      if (!nom.EstValide()) throw EReadVekError("Longueur de chaîne invalide");
    }

  // Everything was read: apply.
  MasquerEcartis = masquer;
  // A separator of 0 means none was stored, and the option that goes with it is then ignored too.
  if (separateur != 0) {
    SeparateurImport = separateur;
    OptionImport = option;
  }
  DevoirsEnOrdreChronologique = chronologique;
  MoyenneParSousMatiere = moyenneParSousMatiere;
  SauvegardeAutoActive = active;
  // Values above 11 are replaced by 2: a stored 40 becomes 2, a stored 11 is kept.
  IntervalleSauvegardeAuto = intervalle <= 11 ? intervalle : 2;
  AppliquerSauvegardeAuto();
  NomsColonnesTri = noms;
  return true;
}

void ChargerConfig() {
  Lecture l = ChargerFichier(CheminConfig(), [](TFluxLecture& Flux) { return LireConfig(Flux); });
  if (l == Lecture::Illisible || l == Lecture::PlusRecente) {
    InitialiserConfig();
    if (l == Lecture::Illisible) return;
  }
  if (l == Lecture::Absente) InitialiserConfig();
  // LireConfig applied the columns only while they had their defaults, before the catalogue was
  // read, so they are applied again here.
  AppliquerColonnesListeEleves();
}

// The count at position 8 tells the reader how many columns to expect, so it must be taken from
// the same group as the catalogue written next. The word at 16 goes out with its present meaning,
// the chronological order.
void EcrireConfig(TFluxEcriture& Flux) {
  EcrireBloc(Flux, {{8, static_cast<uint16_t>(NombreColonnesCatalogue(GroupeEcran))},
                    {10, static_cast<uint16_t>(MasquerEcartis ? 1 : 0)},
                    {12, SeparateurImport},
                    {14, OptionImport},
                    {16, static_cast<uint16_t>(DevoirsEnOrdreChronologique ? 1 : 0)}});
  EcrireCatalogueColonnes(Flux, GroupeEcran);
  Flux.EcrireOctet(SauvegardeAutoActive ? 1 : 0);
  Flux.EcrireOctet(0);
  Flux.EcrireMot(IntervalleSauvegardeAuto);
  for (const ChaineCourte<30>& nom : NomsColonnesTri) Flux.Ecrire(&nom, sizeof nom);
}

bool SauverConfig() {
  // Nothing to write is not a failure: the base gets its settings file once it has a name.
  if (!BaseNommee()) return true;
  CreerDossier(RepertoireProgramme());
  return SauverFichier(CheminConfig(), [](TFluxEcriture& Flux) { EcrireConfig(Flux); });
}

// ---- Print settings ----

QString CheminImpression() { return CheminAnnexe(QStringLiteral(".imp")); }

bool LireImpression(TFluxLecture& Flux) {
  InitialiserParametresImpression();
  Bloc bloc = LireBloc(Flux, VersionImpressionLue, false);
  if (VersionImpressionPosterieureA(1, 1, 1, 3)) return false;
  int32_t colonnes = bloc.Mot(8);
  int32_t reglages = bloc.Mot(10);
  LireCatalogueColonnes(Flux, colonnes);
  // Each record at the size of the file's version, so that the printers' setups follow.
  LireParametresImpression(Flux);
  ChargerReglages(Flux, reglages);
  AppliquerReglagesImprimantes();
  return true;
}

void ChargerImpression() {
  Lecture l = ChargerFichier(CheminImpression(), [](TFluxLecture& Flux) { return LireImpression(Flux); });
  // A missing, newer or unreadable file leads to the same defaults, columns included, which also
  // clears whatever a failed read had begun to load.
  if (l != Lecture::Lue) {
    InitialiserParametresImpression();
    ReinitialiserColonnesImpression();
  }
}

void EcrireImpression(TFluxEcriture& Flux) {
  // Must come first: the number of setups written in the block is the size of the list gathered
  // here.
  RecueillirReglagesImprimantes();
  EcrireBloc(Flux, {{8, static_cast<uint16_t>(NombreColonnesCatalogue(GroupeImpression))},
                    {10, static_cast<uint16_t>(ReglagesImprimantes.size())}});
  EcrireCatalogueColonnes(Flux, GroupeImpression);
  EcrireParametresImpression(Flux);
  SauverReglages(Flux);
}

bool SauverImpression() {
  if (!BaseNommee()) return true;
  CreerDossier(RepertoireProgramme());
  return SauverFichier(CheminImpression(), [](TFluxEcriture& Flux) { EcrireImpression(Flux); });
}

// ---- Libraries of generic comments ----

QString CheminBibliotheque(const QString& Dossier, const QString& Nom) { return Dossier + u'/' + Nom + QStringLiteral(".app"); }

QString NomBibliothequeUtilisateur() {
  if (ProfesseurCourant == 0 || TableProfesseurs == nullptr) {
    QString nom = NomFichierSimple(NomBase);
    // In short-name mode the cut comes before the extension is removed: "Classe 3.dat" becomes
    // "Classe3.", then "Classe3".
    return SansExtension(NomFichierDOS != 0 ? NomCourtDOS(nom) : nom);
  }
  // Reading the teacher's name moves the table's current record; the guard puts it back on return.
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  QString nom;
  if (NomFichierDOS != 0) {
    QString court;
    NomFichierProfesseur(true, court);
    nom = court.trimmed();
  } else {
    nom = RemplacerCaracteresInterdits(TableProfesseurs->Nom.EnQString() + u'_' + TableProfesseurs->Prenom.EnQString());
  }
  return NomFichierSimple(nom);
}

QString NomBibliothequeCopie() {
  QString nom = NomFichierSimple(NomBaseOrigine.EnQString());
  const QString tronc = SansExtension(nom);
  // Only the stem goes through NomFichierDOrigine; the extension is put back so that the
  // short-name cut sees the same form of name as for the user's library.
  nom = NomFichierDOrigine(tronc) + nom.mid(tronc.size());
  return SansExtension(NomFichierDOS != 0 ? NomCourtDOS(nom) : nom);
}

void CreerBibliothequeVide() {
  CreerTableAppreciationsGeneriques();
  CreerTableFamillesGeneriques();
  AssistantSaisieActif = true;
}

// With BibliothequeUtilisateur the library in memory is emptied and replaced; without it the
// file's content is added to what is there. The version always has four words here, so no position
// is shifted.
bool LireFichierAppreciationsGeneriques(TFluxLecture& Flux, bool BibliothequeUtilisateur) {
  Flux.LireMot();
  if (BibliothequeUtilisateur) CreerBibliothequeVide();
  uint8_t octets[64];
  Flux.Lire(octets, sizeof octets);
  auto mot = [&octets](int p) { return static_cast<uint16_t>(octets[p] | (octets[p + 1] << 8)); };
  VersionAppreciationsLue = {mot(0), mot(2), mot(4), mot(6)};
  if (PlusRecente(VersionAppreciationsLue)) return false;
  bool ancienne = VersionAppreciationsAnterieureA(1, 1, 0, 3);
  std::vector<uint32_t> positions;
  // The families come first because they fill positions, which the comments read next are given
  // along with their own count.
  LireFamillesGeneriques(Flux, mot(8), BibliothequeUtilisateur, ancienne, positions);
  LireAppreciationsGeneriques(Flux, mot(10), BibliothequeUtilisateur, ancienne, positions);
  // A copy's library brings its comments; the assistant stays as its user set it.
  if (BibliothequeUtilisateur) AssistantSaisieActif = mot(12) == 1;
  return true;
}

// Families are written before comments, as the reader needs them in that order. The second count
// is that of the comments to be written, which must agree with what EcrireAppreciationsGeneriques
// sends.
void EcrireFichierAppreciationsGeneriques(TFluxEcriture& Flux, bool) {
  EcrireBloc(Flux, {{8, static_cast<uint16_t>(NombreFamillesGeneriques())},
                    {10, static_cast<uint16_t>(NombreAppreciationsGeneriquesAEcrire())},
                    {12, static_cast<uint16_t>(AssistantSaisieActif ? 1 : 0)}});
  EcrireFamillesGeneriques(Flux);
  EcrireAppreciationsGeneriques(Flux);
}

void ChargerAppreciationsGeneriques(const QString& Dossier) {
  Lecture l = ChargerFichier(CheminBibliotheque(Dossier, NomBibliothequeUtilisateur()),
                             [](TFluxLecture& Flux) { return LireFichierAppreciationsGeneriques(Flux, true); });
  // A read that fails may leave a library half filled, so anything but a full read starts again
  // from an empty one.
  if (l != Lecture::Lue) CreerBibliothequeVide();
}

// The outcome is not used: when the copy has no library file, nothing is added and the user's own
// stays as it was.
void ChargerAppreciationsGeneriquesBase(const QString& Dossier) {
  QString nom = NomBibliothequeCopie();
  if (nom.isEmpty()) return;
  ChargerFichier(CheminBibliotheque(Dossier, nom),
                 [](TFluxLecture& Flux) { return LireFichierAppreciationsGeneriques(Flux, false); });
}

bool SauverAppreciationsGeneriques(const QString& Dossier, bool BibliothequeUtilisateur) {
  // Only the user's own library has its folder created; for the other kind the folder has to
  // exist, or the save returns false.
  if (BibliothequeUtilisateur) CreerDossier(Dossier);
  QString nom;
  if (BibliothequeUtilisateur) {
    nom = NomBibliothequeUtilisateur();
  } else {
    nom = NomFichierSimple(NomBase);
    nom = SansExtension(NomFichierDOS != 0 ? NomCourtDOS(nom) : nom);
  }
  // Without a name the file would be called just ".app", so nothing is written and the save counts
  // as done.
  if (nom.isEmpty()) return true;
  return SauverFichier(CheminBibliotheque(Dossier, nom), [BibliothequeUtilisateur](TFluxEcriture& Flux) {
    EcrireFichierAppreciationsGeneriques(Flux, BibliothequeUtilisateur);
  });
}
