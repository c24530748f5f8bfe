/*
 * Reads and writes the byte streams of the base file. The reader works on a memory block, or on a
 * window over a file that Recharger moves forward when the bytes at hand run out. The writer
 * appends to a block, or gathers bytes in a buffer that Vider sends to the device once it reaches
 * the chunk size.
 */
#include "Flux.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {
// Large writes: the system then keeps the file's pages in large blocks, which costs it less.
constexpr std::size_t TailleTamponPeripherique = 1 << 20;
}

// Puts the position at the end before raising, so Restant() is 0 and a later read fails as well.
void TFluxLecture::FinInattendue() {
  if (Fenetre == nullptr) {
    Courant = Taille;
  } else {
    Origine = Total;
    Taille = Courant = 0;
  }
  throw EReadVekError("Fin de fichier inattendue");
}

void TFluxLecture::Recharger(std::size_t Minimum) {
  if (Fenetre == nullptr || Minimum > Restant()) FinInattendue();
  // Bytes not yet used are dropped and read again at the window's start: with 4090 of 4096 bytes
  // used, a request for 10 reloads from offset 4090.
  Origine += Courant;
  Taille = Courant = 0;
  std::vector<uint8_t>& fenetre = *Fenetre;
  if (fenetre.size() < Minimum) fenetre.resize(Minimum);
  // Taken after the resize, which may have moved the vector's storage.
  Debut = fenetre.data();
  const std::size_t voulus = std::min(fenetre.size(), Restant());
  while (Taille < voulus) {
    const ssize_t n = ::pread(Fichier, fenetre.data() + Taille, voulus - Taille, static_cast<off_t>(Origine + Taille));
    if (n < 0 && errno == EINTR) continue;
    // An error or an early end of file matters only if fewer than Minimum bytes came in.
    if (n <= 0) break;
    Taille += static_cast<std::size_t>(n);
  }
  if (Taille < Minimum) FinInattendue();
}

void TFluxLecture::LireAuDela(void* Destination, std::size_t Longueur) {
  // A memory block always stops here, since its window is the whole stream; the loop below serves
  // files only.
  if (Longueur > Restant()) FinInattendue();
  auto* d = static_cast<uint8_t*>(Destination);
  while (Longueur > 0) {
    if (Courant == Taille) Recharger(1);
    const std::size_t n = std::min(Longueur, Taille - Courant);
    std::memcpy(d, Debut + Courant, n);
    d += n;
    Courant += n;
    Longueur -= n;
  }
}

void TFluxLecture::Sauter(std::size_t Longueur) {
  if (Longueur > Restant()) FinInattendue();
  // Past the window nothing is read: from position 100, skipping 10000 just sets Origine to 10100.
  if (Longueur <= Taille - Courant) {
    Courant += Longueur;
    return;
  }
  // The window is read again from the new position when next needed.
  Origine += Courant + Longueur;
  Taille = Courant = 0;
}

const uint8_t* TFluxLecture::Prendre(std::size_t Longueur) {
  if (Longueur > Taille - Courant) Recharger(Longueur);
  const uint8_t* debut = Debut + Courant;
  Courant += Longueur;
  return debut;
}

void TFluxLecture::Revenir(std::size_t Position) {
  if (Position > this->Position()) throw EReadVekError("Position de lecture invalide");
  if (Position >= Origine) {
    // Still within the window, so moving the cursor is enough; with Origine at 4096, going back to
    // 4100 gives Courant 4.
    Courant = Position - Origine;
  } else {
    Origine = Position;
    Taille = Courant = 0;
  }
}

uint8_t TFluxLecture::LireOctet() {
  uint8_t v;
  Lire(&v, 1);
  return v;
}

uint16_t TFluxLecture::LireMot() {
  uint8_t o[2];
  Lire(o, 2);
  return static_cast<uint16_t>(o[0] | (o[1] << 8));
}

uint32_t TFluxLecture::LireCardinal() {
  uint8_t o[4];
  Lire(o, 4);
  // Each byte is widened before its shift, as a top byte of 0x80 or more would reach the sign bit
  // of an int.
  return static_cast<uint32_t>(o[0]) | (static_cast<uint32_t>(o[1]) << 8) | (static_cast<uint32_t>(o[2]) << 16) |
         (static_cast<uint32_t>(o[3]) << 24);
}

double TFluxLecture::LireReel() {
  uint8_t o[8];
  Lire(o, 8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | o[i];
  return std::bit_cast<double>(bits);
}

// An exception must not leave a destructor, so a refused last chunk goes unreported here; call
// Vider first to receive it.
TFluxEcriture::~TFluxEcriture() {
  try {
    Vider();
  } catch (const EErreurEcriture&) {
    // The caller checks the written size.
  }
}

// Growing moves the buffer, so a pointer returned earlier no longer holds. With less than one
// chunk waiting, a piece of up to 1 MiB fits in the minimum size of 2 MiB.
uint8_t* TFluxEcriture::PlaceDansTampon(std::size_t Longueur) {
  if (TailleTampon - Rempli < Longueur) {
    // Not cleared: every byte is written before it is sent.
    const std::size_t taille = std::max(2 * TailleTamponPeripherique, Rempli + Longueur);
    std::unique_ptr<uint8_t[]> nouveau(new uint8_t[taille]);
    if (Rempli > 0) std::memcpy(nouveau.get(), Tampon.get(), Rempli);
    Tampon = std::move(nouveau);
    TailleTampon = taille;
  }
  uint8_t* place = Tampon.get() + Rempli;
  Rempli += Longueur;
  return place;
}

void TFluxEcriture::Ecrire(const void* Source, std::size_t Longueur) {
  const auto* o = static_cast<const uint8_t*>(Source);
  if (Bloc != nullptr) {
    Bloc->insert(Bloc->end(), o, o + Longueur);
  } else if (BlocBrut != nullptr) {
    BlocBrut->insert(BlocBrut->end(), o, o + Longueur);
  } else {
    if (Longueur > 0) std::memcpy(PlaceDansTampon(Longueur), o, Longueur);
    if (Rempli >= TailleTamponPeripherique) Vider();
  }
  Total += Longueur;
}

uint8_t* TFluxEcriture::Reserver(std::size_t Longueur) {
  if (Bloc != nullptr) {
    const std::size_t debut = Bloc->size();
    Bloc->resize(debut + Longueur);
    Total += Longueur;
    return Bloc->data() + debut;
  }
  if (BlocBrut != nullptr) {
    const std::size_t debut = BlocBrut->size();
    BlocBrut->resize(debut + Longueur);
    Total += Longueur;
    return BlocBrut->data() + debut;
  }
  // What an earlier reservation left at the chunk's size goes out first, now that it is filled.
  if (Rempli >= TailleTamponPeripherique) Vider();
  // No flush can follow, because the caller has yet to fill these bytes; the buffer may stay above
  // the chunk size until the next call.
  uint8_t* place = PlaceDansTampon(Longueur);
  Total += Longueur;
  return place;
}

void TFluxEcriture::EcrireZeros(std::size_t Longueur) {
  static const uint8_t zeros[256] = {};
  while (Longueur > 0) {
    std::size_t n = Longueur < sizeof zeros ? Longueur : sizeof zeros;
    Ecrire(zeros, n);
    Longueur -= n;
  }
}

void TFluxEcriture::EcrireMot(uint16_t Valeur) {
  uint8_t o[2] = {static_cast<uint8_t>(Valeur), static_cast<uint8_t>(Valeur >> 8)};
  Ecrire(o, 2);
}

void TFluxEcriture::EcrireCardinal(uint32_t Valeur) {
  uint8_t o[4];
  for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>(Valeur >> (8 * i));
  Ecrire(o, 4);
}

void TFluxEcriture::EcrireReel(double Valeur) {
  uint64_t bits = std::bit_cast<uint64_t>(Valeur);
  uint8_t o[8];
  for (int i = 0; i < 8; ++i) o[i] = static_cast<uint8_t>(bits >> (8 * i));
  Ecrire(o, 8);
}

void TFluxEcriture::Vider() {
  if (Peripherique == nullptr || Rempli == 0) return;
  const qint64 ecrits = Peripherique->write(reinterpret_cast<const char*>(Tampon.get()), static_cast<qint64>(Rempli));
  const bool complet = ecrits == static_cast<qint64>(Rempli);
  // Emptied before the exception, otherwise the destructor would send the failed chunk a second
  // time.
  Rempli = 0;  // the room kept for the next chunk
  if (!complet) throw EErreurEcriture("Ecriture impossible");
}
