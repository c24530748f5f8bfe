// Byte streams of the base file: a reader over a bounded block of bytes and a writer to a
// byte block or a device. Every integer is encoded little-endian; a read past the end
// raises EReadVekError instead of touching memory outside the block.
#pragma once

#include "Memoire.h"

#include <QIODevice>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "records are stored as their in-memory bytes: the host must be little-endian");

// A base (or one of its sections) cannot be read.
class EReadVekError : public std::runtime_error {
 public:
  explicit EReadVekError(const std::string& Message) : std::runtime_error(Message) {}
};

// The user stopped a merge at one of its questions: the open base is put back as it was.
class EFusionRefusee : public EReadVekError {
 public:
  EFusionRefusee() : EReadVekError("Fusion refusée") {}
};

// The device refused a write (disk full, medium removed).
class EErreurEcriture : public std::runtime_error {
 public:
  explicit EErreurEcriture(const std::string& Message) : std::runtime_error(Message) {}
};

class TFluxLecture {
 public:
  TFluxLecture(const uint8_t* Donnees, std::size_t Taille) : Debut(Donnees), Taille(Taille), Total(Taille) {}
  explicit TFluxLecture(const std::vector<uint8_t>& Donnees) : TFluxLecture(Donnees.data(), Donnees.size()) {}
  // The first Taille bytes of an open file, read a window's size at a time into Fenetre, so
  // that the bytes are used while still in the cache; a file shorter than Taille is a read
  // past the end.
  TFluxLecture(int Fichier, std::size_t Taille, std::vector<uint8_t>& Fenetre)
      : Debut(Fenetre.data()), Total(Taille), Fichier(Fichier), Fenetre(&Fenetre) {}

  std::size_t Position() const { return Origine + Courant; }
  std::size_t Restant() const { return Total - Position(); }

  void Lire(void* Destination, std::size_t Longueur) {
    if (Longueur > Taille - Courant) return LireAuDela(Destination, Longueur);
    if (Longueur > 0) std::memcpy(Destination, Debut + Courant, Longueur);
    Courant += Longueur;
  }
  void Sauter(std::size_t Longueur);
  // The next Longueur bytes where they lie, read; valid until the next call.
  const uint8_t* Prendre(std::size_t Longueur);
  // Back to a position already read, to read from it again.
  void Revenir(std::size_t Position);

  uint8_t LireOctet();
  uint16_t LireMot();
  int16_t LireEntierCourt() { return static_cast<int16_t>(LireMot()); }
  uint32_t LireCardinal();
  int32_t LireEntier() { return static_cast<int32_t>(LireCardinal()); }
  double LireReel();

 private:
  // Debut holds the Taille bytes from Origine on, read up to Courant.
  const uint8_t* Debut;
  std::size_t Taille = 0;
  std::size_t Courant = 0;
  std::size_t Origine = 0;
  std::size_t Total;
  int Fichier = -1;
  std::vector<uint8_t>* Fenetre = nullptr;

  void LireAuDela(void* Destination, std::size_t Longueur);
  [[noreturn]] void FinInattendue();
  // The window from the current position on, holding at least Minimum bytes.
  void Recharger(std::size_t Minimum);
};

// Bytes written whole, as a base image: the room a reservation takes is not zeroed first.
using OctetsBruts = std::vector<uint8_t, SansMiseAZero<uint8_t>>;

class TFluxEcriture {
 public:
  // Into a byte block (appended).
  explicit TFluxEcriture(std::vector<uint8_t>& Bloc) : Bloc(&Bloc) {}
  explicit TFluxEcriture(OctetsBruts& Bloc) : BlocBrut(&Bloc) {}
  // Onto an open device; a refused or short write raises EErreurEcriture.
  explicit TFluxEcriture(QIODevice& Peripherique) : Peripherique(&Peripherique) {}
  ~TFluxEcriture();
  TFluxEcriture(const TFluxEcriture&) = delete;
  TFluxEcriture& operator=(const TFluxEcriture&) = delete;

  void Ecrire(const void* Source, std::size_t Longueur);
  void EcrireZeros(std::size_t Longueur);
  void EcrireOctet(uint8_t Valeur) { Ecrire(&Valeur, 1); }
  void EcrireMot(uint16_t Valeur);
  void EcrireEntierCourt(int16_t Valeur) { EcrireMot(static_cast<uint16_t>(Valeur)); }
  void EcrireCardinal(uint32_t Valeur);
  void EcrireEntier(int32_t Valeur) { EcrireCardinal(static_cast<uint32_t>(Valeur)); }
  void EcrireReel(double Valeur);
  // Room for Longueur bytes at the end of the stream, which the caller fills before any other
  // call: written as if given to Ecrire.
  uint8_t* Reserver(std::size_t Longueur);

  // Sends what is buffered to the device.
  void Vider();
  uint64_t Ecrits() const { return Total; }

 private:
  std::vector<uint8_t>* Bloc = nullptr;
  OctetsBruts* BlocBrut = nullptr;
  QIODevice* Peripherique = nullptr;
  // Room for Longueur bytes at the end of the buffer's filled part.
  uint8_t* PlaceDansTampon(std::size_t Longueur);

  // Device writes go out in chunks: the buffer's first Rempli bytes. It keeps its size, so that
  // the room a reservation takes is not cleared first.
  std::unique_ptr<uint8_t[]> Tampon;
  std::size_t TailleTampon = 0;
  std::size_t Rempli = 0;
  uint64_t Total = 0;
};
