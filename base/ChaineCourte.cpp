/*
 * Converts text between Windows-1252 bytes and Qt's UTF-16, finds and words refusals for entered
 * text, and changes the case of single bytes. Both directions share Table80, indexed when reading
 * and searched when writing. QStringVersAnsi and CaractereHorsAnsi compose the text and test it
 * with the same helpers, so a text passes the check exactly when its conversion replaces nothing.
 */
#include "ChaineCourte.h"

#include "CaracteresAnsi.h"

#include <QList>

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
    // Where char is signed, 0xE9 would be negative and widen to a wrong code; the cast keeps it at
    // 233.
    auto b = static_cast<uint8_t>(c);
    if (b >= 0x80 && b <= 0x9F)
      r.append(QChar(Table80[b - 0x80]));
    else
      r.append(QChar(static_cast<char16_t>(b)));
  }
  return r;
}

namespace {

// The Windows-1252 byte of a UTF-16 unit, or -1 when it has none.
int OctetAnsi(char16_t u) {
  // These codes equal their bytes. U+0080 to U+009F are left to the table: U+0153 is found at
  // index 28 and gives 0x9C, while U+0080 is absent and gives -1.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (Table80[i] == u) return 0x80 + i;
  return -1;
}

// A cheap test that may answer false for composed text, such as one holding a euro sign; that only
// costs a normalization. Combining accents start at U+0300.
bool Compose(const QString& Texte) {
  for (QChar q : Texte)
    if (q.unicode() >= 0x0300) return false;
  return true;
}

QString Composee(const QString& Texte) {
  // Plain Latin-1 text, the common case, is already composed.
  return Compose(Texte) ? Texte : Texte.normalized(QString::NormalizationForm_C);
}

}  // namespace

std::string QStringVersAnsi(const QString& Texte) {
  const QString t = Composee(Texte);
  std::string r;
  r.reserve(static_cast<std::size_t>(t.size()));
  for (QChar q : t) {
    // Works by UTF-16 unit, so a character made of a surrogate pair becomes two question marks.
    const int octet = OctetAnsi(q.unicode());
    r.push_back(static_cast<char>(octet < 0 ? '?' : octet));
  }
  return r;
}

QString CaractereHorsAnsi(const QString& Texte) {
  const QString t = Composee(Texte);
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (OctetAnsi(t[i].unicode()) >= 0) continue;
    // A character beyond the first plane is two units.
    const bool paire = t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate();
    return t.mid(i, paire ? 2 : 1);
  }
  return QString();
}

QString MessageCaractereHorsAnsi(const QString& Caractere, const QString& Champ) {
  // A combining mark alone is shown on a dotted circle, and its code is given too.
  const char32_t code = Caractere.toUcs4().value(0);
  const QString vu = QChar::category(code) == QChar::Mark_NonSpacing ? QString(QChar(0x25CC)) + Caractere : Caractere;
  // Pads to at least four hexadecimal digits: 0x3A9 reads U+03A9, and 0x1F600 keeps its five.
  const QString numero = QStringLiteral("U+%1").arg(static_cast<uint32_t>(code), 4, 16, QLatin1Char('0')).toUpper();
  QString t = QString::fromUtf8("Le caractère « ") + vu + QStringLiteral(" » (") + numero + QStringLiteral(")");
  if (!Champ.isEmpty()) t += QString::fromUtf8(" du champ « ") + Champ + QString::fromUtf8(" »");
  return t + QString::fromUtf8(" ne peut pas être enregistré dans la base : elle n'a pas ce caractère.");
}

QString NomSaisi(const QString& Texte) {
  const auto blanc = [](QChar c) { return c == u' ' || c == u'\t'; };
  // The second loop stops at d, so a text of blanks only gives an empty string.
  qsizetype d = 0, f = Texte.size();
  while (d < f && blanc(Texte[d])) ++d;
  while (f > d && blanc(Texte[f - 1])) --f;
  return Texte.mid(d, f - d);
}

QString MessageNomVide(const QString& Champ) {
  if (Champ.isEmpty()) return QString::fromUtf8("Le nom ne peut pas être vide !");
  return QString::fromUtf8("Le champ « ") + Champ + QString::fromUtf8(" » ne peut pas être vide !");
}

uint8_t MajusculeAnsi(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // Lower case lies 32 above upper case here, except 0xF7, the division sign, which would become
  // the multiplication sign. 0xFF is left to the switch, as subtracting 32 would give 0xDF, the
  // sharp s.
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
  // Stops at 0xDE because 0xDF, the sharp s, is already lower case; 0xD7 is the multiplication
  // sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}
