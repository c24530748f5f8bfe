// Fixed-capacity record strings: a length byte then up to N Windows-1252 bytes,
// laid out byte for byte as they are stored in base files.
#pragma once

#include <QString>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Windows-1252 bytes <-> QString; used only at the screen and print boundary.
QString AnsiVersQString(std::string_view Texte);
std::string QStringVersAnsi(const QString& Texte);

// Windows-1252 upper and lower case of one byte, as the system maps them
// (accented letters included).
uint8_t MajusculeAnsi(uint8_t Caractere);
uint8_t MinusculeAnsi(uint8_t Caractere);

#pragma pack(push, 1)
template <std::size_t N>
struct ChaineCourte {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");
  uint8_t Longueur;
  char Caracteres[N];

  static constexpr std::size_t Capacite = N;

  // The stored length, bounded by the capacity (a corrupt length byte never reads past the field).
  std::size_t Taille() const { return Longueur <= N ? Longueur : N; }
  std::string_view Vue() const { return std::string_view(Caracteres, Taille()); }
  std::string Texte() const { return std::string(Vue()); }
  QString EnQString() const { return AnsiVersQString(Vue()); }

  // Stores a Windows-1252 text, cut to the capacity; the unused bytes are zeroed.
  void Affecter(std::string_view Texte) {
    std::size_t n = Texte.size() < N ? Texte.size() : N;
    std::memset(Caracteres, 0, N);
    if (n > 0) std::memcpy(Caracteres, Texte.data(), n);
    Longueur = static_cast<uint8_t>(n);
  }
  void Affecter(const QString& Texte) { Affecter(QStringVersAnsi(Texte)); }
  ChaineCourte& operator=(std::string_view Texte) { Affecter(Texte); return *this; }

  bool EstValide() const { return Longueur <= N; }
  bool operator==(std::string_view Texte) const { return Vue() == Texte; }
};
#pragma pack(pop)
