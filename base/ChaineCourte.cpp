#include "ChaineCourte.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; the five unassigned bytes keep their C1 control code.
constexpr char16_t Table80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString AnsiVersQString(std::string_view Texte) {
  QString r;
  r.reserve(static_cast<qsizetype>(Texte.size()));
  for (char c : Texte) {
    auto b = static_cast<uint8_t>(c);
    if (b >= 0x80 && b <= 0x9F)
      r.append(QChar(Table80[b - 0x80]));
    else
      r.append(QChar(static_cast<char16_t>(b)));
  }
  return r;
}

std::string QStringVersAnsi(const QString& Texte) {
  std::string r;
  r.reserve(static_cast<std::size_t>(Texte.size()));
  for (QChar q : Texte) {
    char16_t u = q.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      r.push_back(static_cast<char>(u));
      continue;
    }
    char octet = '?';
    for (int i = 0; i < 32; ++i)
      if (Table80[i] == u) {
        octet = static_cast<char>(0x80 + i);
        break;
      }
    r.push_back(octet);
  }
  return r;
}

uint8_t MajusculeAnsi(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

uint8_t MinusculeAnsi(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}
