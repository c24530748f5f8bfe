// Zip archives of one base file, over libzip: archiving a file under its own name, listing
// an archive's members and extracting one member, by its index, to a path the caller chose.
// A member's name is never used as a path. Progress is reported in percent.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using ProgressionZip = std::function<void(int Pourcentage)>;

struct MembreZip {
  QString Nom;
  uint64_t Taille = 0;
  bool Repertoire = false;
  bool Lien = false;  // a symbolic link (its text is the path it points to)
  bool Chiffre = false;
};

// The French text of one of the zip library's error codes.
QString TexteErreurZip(int Code);

// Writes Archive holding Fichier under its file name only. The archive is written under a
// provisional name and replaces an existing one only when complete and on the disk; what an
// archiving stopped on the way left there goes first. False, with Erreur, on failure.
bool CompacterFichierZip(const QString& Archive, const QString& Fichier, const ProgressionZip& Progression,
                         QString& Erreur);

// The members of Archive, in their order. False, with Erreur, when it cannot be read.
bool LireMembresZip(const QString& Archive, std::vector<MembreZip>& Membres, QString& Erreur);

// The member kept from an archive of Nombre members: the second of two, else the first; -1 for none.
int MembreZipAExtraire(int Nombre);

// The largest member restored: far more than any base (a school's is a few megabytes), so
// that an archive announcing more is refused before anything is written.
constexpr uint64_t TailleMaximaleMembreZip = uint64_t{256} << 20;

// The refusal of a restore for want of room: the member's name, the bytes it needs and the
// bytes free where it would go.
QString TextePlaceInsuffisante(const QString& Nom, uint64_t Necessaires, uint64_t Libres);

// The bytes free in the file system of Dossier; -1 when it cannot be known.
int64_t OctetsLibresDisque(const QString& Dossier);

// How an extraction ended: the member written; refused (a member that cannot be restored, a
// damaged one); or its target not written for want of room (the free space, a write refused).
enum class ExtractionZip { Faite, Refusee, PlaceInsuffisante };

// An archive open for reading: its directory read once, then its members read and extracted
// by their index without reading it again.
class ArchiveZipLue {
 public:
  ArchiveZipLue();
  ~ArchiveZipLue();
  ArchiveZipLue(const ArchiveZipLue&) = delete;
  ArchiveZipLue& operator=(const ArchiveZipLue&) = delete;

  // False, with Erreur, when it cannot be read.
  bool Ouvrir(const QString& Archive, QString& Erreur);
  const std::vector<MembreZip>& Membres() const { return ListeMembres; }
  // The first Taille bytes of member Index, fewer for a shorter member; false for a member
  // that cannot be restored or read.
  bool LireDebut(int Index, std::size_t Taille, QByteArray& Octets);
  // Member Index to Cible, as ExtraireMembreZip.
  ExtractionZip Extraire(int Index, const QString& Cible, const ProgressionZip& Progression, QString& Erreur);
  // Member Index written to Sortie, open for writing under a name in Cible's folder, with the
  // same checks; Cible is the name the messages give. On failure Sortie holds what was written.
  ExtractionZip Extraire(int Index, QIODevice& Sortie, const QString& Cible, const ProgressionZip& Progression,
                         QString& Erreur);

 private:
  struct Zip;
  std::unique_ptr<Zip> Ouverte;
  QString Chemin;
  std::vector<MembreZip> ListeMembres;
};

// Writes member Index of Archive to Cible through a temporary file in Cible's folder, renamed
// when complete. A folder, a link or an encrypted member, a member announcing more than
// TailleMaximaleMembreZip or than the free space, a damaged member: false, with Erreur, and
// Cible as it was.
bool ExtraireMembreZip(const QString& Archive, int Index, const QString& Cible, const ProgressionZip& Progression,
                       QString& Erreur);
