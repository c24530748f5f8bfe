// A small dBase III writer for test fixtures: a header, the field descriptors, records with
// their deletion flags and texts in code page 850, and, on request, the defects of a broken
// file (header fields overridden, the file cut short).
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds a dBase III file in memory from field descriptions and rows of text, then writes it to
// disk. Fields are declared first, rows are added in field order, and the bytes are laid out as
// header, descriptors, records and end marker. Rows stay in UTF-8 until then, when each value is
// converted, cut or padded to its field's width. The optional defects change only the announced
// header values or the final length, so the records themselves keep their true layout.
struct ChampFixture {
  std::string Nom;
  char Type = 'C';
  uint8_t Longueur = 10;
};

struct EcrivainDBase {
  std::vector<ChampFixture> Champs;
  struct Ligne {
    char Drapeau;
    std::vector<std::string> Valeurs;  // UTF-8, written in code page 850
  };
  std::vector<Ligne> Lignes;

  // Defects on request.
  std::optional<int32_t> NombreAnnonce;
  // Goes into the header only: the descriptors and records still take their true places, so the
  // announced length can disagree with them.
  std::optional<uint16_t> LongueurEnTete;
  std::optional<uint16_t> LongueurEnregistrement;
  std::optional<std::size_t> CouperA;  // the file's length in bytes

  EcrivainDBase() = default;
  explicit EcrivainDBase(std::vector<ChampFixture> c) : Champs(std::move(c)) {}

  // Values match the fields by position: missing ones are written as blanks and surplus ones are
  // ignored. Returning the object allows chained calls.
  EcrivainDBase& Ajouter(std::vector<std::string> Valeurs, char Drapeau = ' ') {
    Lignes.push_back({Drapeau, std::move(Valeurs)});
    return *this;
  }

  // The code page 850 bytes of a UTF-8 text (the French letters; other bytes as they are).
  static std::string Oem(const std::string& Utf8) {
    static const std::pair<const char*, char> Table[] = {
        {"é", '\x82'}, {"è", '\x8A'}, {"ê", '\x88'}, {"ë", '\x89'}, {"à", '\x85'}, {"â", '\x83'},
        {"ç", '\x87'}, {"î", '\x8C'}, {"ï", '\x8B'}, {"ô", '\x93'}, {"ù", '\x97'}, {"û", '\x96'},
        {"É", '\x90'}, {"È", '\xD4'}, {"À", '\xB7'}, {"Ô", '\xE2'}, {"Ç", '\x80'}};
    std::string r;
    // Matches whole UTF-8 sequences at i, so é (two bytes) becomes the single byte 82 hex. A
    // letter not in the table is copied byte by byte and keeps its UTF-8 length.
    for (std::size_t i = 0; i < Utf8.size();) {
      bool fait = false;
      for (auto [u, o] : Table) {
        const std::string s(u);
        if (Utf8.compare(i, s.size(), s) == 0) {
          r += o;
          i += s.size();
          fait = true;
          break;
        }
      }
      if (!fait) r += Utf8[i++];
    }
    return r;
  }

  std::vector<uint8_t> Octets() const {
    // Starts at 1 for the deletion flag before the fields: widths 10 and 5 give records of 16
    // bytes.
    uint16_t longueur = 1;
    for (const ChampFixture& c : Champs) longueur = static_cast<uint16_t>(longueur + c.Longueur);
    // 32 bytes of header, 32 per field and the 0D terminator: two fields give 97.
    const uint16_t entete = static_cast<uint16_t>(32 + 32 * Champs.size() + 1);
    std::vector<uint8_t> o(32, 0);
    o[0] = 0x03;
    o[1] = 124; o[2] = 9; o[3] = 1;
    const int32_t n = NombreAnnonce.value_or(static_cast<int32_t>(Lignes.size()));
    for (int i = 0; i < 4; ++i) o[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    const uint16_t e = LongueurEnTete.value_or(entete), l = LongueurEnregistrement.value_or(longueur);
    o[8] = static_cast<uint8_t>(e); o[9] = static_cast<uint8_t>(e >> 8);
    o[10] = static_cast<uint8_t>(l); o[11] = static_cast<uint8_t>(l >> 8);
    for (const ChampFixture& c : Champs) {
      uint8_t d[32] = {};
      for (std::size_t i = 0; i < c.Nom.size() && i < 11; ++i) d[i] = static_cast<uint8_t>(c.Nom[i]);
      d[11] = static_cast<uint8_t>(c.Type);
      d[16] = c.Longueur;
      o.insert(o.end(), d, d + 32);
    }
    o.push_back(0x0D);
    for (const Ligne& ligne : Lignes) {
      o.push_back(static_cast<uint8_t>(ligne.Drapeau));
      for (std::size_t i = 0; i < Champs.size(); ++i) {
        // Converted before it is measured, since the width counts code page 850 bytes, not UTF-8
        // ones.
        std::string v = i < ligne.Valeurs.size() ? Oem(ligne.Valeurs[i]) : std::string();
        const std::size_t taille = Champs[i].Longueur;
        if (v.size() > taille) v.resize(taille);
        const std::string blancs(taille - v.size(), ' ');
        // Numbers are aligned right and other types left: 42 in a numeric field of width 5 gets
        // three blanks before it.
        v = Champs[i].Type == 'N' ? blancs + v : v + blancs;
        o.insert(o.end(), v.begin(), v.end());
      }
    }
    o.push_back(0x1A);
    // Applied last, so the cut may fall anywhere, even in the header; a value past the end changes
    // nothing.
    if (CouperA && *CouperA < o.size()) o.resize(*CouperA);
    return o;
  }

  bool Ecrire(const QString& Chemin) const {
    QFile f(Chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const std::vector<uint8_t> o = Octets();
    return f.write(reinterpret_cast<const char*>(o.data()), static_cast<qint64>(o.size())) ==
           static_cast<qint64>(o.size());
  }
};
