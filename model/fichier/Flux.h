// Byte streams of the base file: a reader over a bounded block of bytes and a writer to a
// byte block or a device. Every integer is encoded little-endian; a read past the end
// raises EReadVekError instead of touching memory outside the block.
#pragma once

#include <QIODevice>

#include <bit>
#include <cstdint>
#include <cstring>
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

// The device refused a write (disk full, medium removed).
class EErreurEcriture : public std::runtime_error {
 public:
  explicit EErreurEcriture(const std::string& Message) : std::runtime_error(Message) {}
};

class TFluxLecture {
 public:
  TFluxLecture(const uint8_t* Donnees, std::size_t Taille) : Debut(Donnees), Taille(Taille) {}
  explicit TFluxLecture(const std::vector<uint8_t>& Donnees) : TFluxLecture(Donnees.data(), Donnees.size()) {}

  std::size_t Position() const { return Courant; }
  std::size_t Restant() const { return Taille - Courant; }

  void Lire(void* Destination, std::size_t Longueur);
  void Sauter(std::size_t Longueur);

  uint8_t LireOctet();
  uint16_t LireMot();
  int16_t LireEntierCourt() { return static_cast<int16_t>(LireMot()); }
  uint32_t LireCardinal();
  int32_t LireEntier() { return static_cast<int32_t>(LireCardinal()); }
  double LireReel();

 private:
  const uint8_t* Debut;
  std::size_t Taille;
  std::size_t Courant = 0;
};

class TFluxEcriture {
 public:
  // Into a byte block (appended).
  explicit TFluxEcriture(std::vector<uint8_t>& Bloc) : Bloc(&Bloc) {}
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
  QIODevice* Peripherique = nullptr;
  // Room for Longueur bytes at the end of the buffer's filled part.
  uint8_t* PlaceDansTampon(std::size_t Longueur);

  // Device writes go out in chunks: the buffer's first Rempli bytes. It keeps its size, so that
  // the room a reservation takes is not cleared first.
  std::vector<uint8_t> Tampon;
  std::size_t Rempli = 0;
  uint64_t Total = 0;
};
