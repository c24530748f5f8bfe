// Writes small timetable bases (".vek") byte by byte, laid out as the transfer reads them:
// the header, the counts block and the sections, with the record layouts before and from 7.0.0.
#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Assembles a binary timetable base from lists of records, so a test can describe a small file and
// choose the version whose layout it gets. The version numbers steer the header's length, the
// number of counts and the size and offsets of the records. The header comes first, then the
// counts, then the sections in a fixed order that differs from the order of the counts. Links
// refer to other records by plain numbers that are written unchecked.
struct EcrivainVek {
  struct Ressource {
    std::string Nom;
    uint8_t Genre = 0;
    uint32_t V76 = 0;  // teacher: civility; class: level index
    uint32_t V80 = 0;  // class: main teacher resource
    uint32_t Regroupement = 0;
    // Before version 7 this is written only for resources of Genre 4.
    uint32_t Present = 1;
  };
  struct Regroupement {
    std::string Nom;
    uint32_t Classe = 0;
  };
  struct Matiere {
    std::string Code, Libelle;
    uint32_t Couleur = 0;
  };
  struct Cours {
    uint32_t Matiere = 0;
    // Type 0 makes the course record carry a slot grid behind it; other types have none.
    uint8_t Type = 0;
    uint8_t Exclusion = 0;
  };
  struct LienCours {
    uint32_t Ressource, Cours;
    uint8_t Role;
  };
  struct LienRessources {
    uint8_t Genre1;
    uint32_t Ressource1;
    uint8_t Genre2;
    uint32_t Ressource2;
  };

  uint16_t Majeure = 7, Mineure = 0, Revision = 0;
  // These two size each grid: 2 slots on 5 days give 10 slots, hence 80 bytes. Only their low
  // bytes reach the header, so both must stay below 256 to agree with the grids.
  uint16_t CreneauxParJour = 2, Jours = 5;
  std::array<uint8_t, 7> Semaine{1, 1, 1, 1, 1, 0, 0};
  double Debut = 46266;  // 1 September 2026
  std::string Etablissement = "Lycee du Parc";
  std::array<uint8_t, 8> Matins{1, 1, 1, 1, 1, 0, 0, 0};
  std::array<uint8_t, 8> ApresMidis{1, 1, 0, 1, 1, 0, 0, 0};
  std::vector<Ressource> Ressources;
  std::vector<Regroupement> Regroupements;
  std::vector<Matiere> Matieres;
  std::vector<Cours> CoursListe;
  std::vector<LienCours> LiensCours;
  std::vector<LienRessources> LiensRessources;
  std::vector<std::string> Niveaux;
  std::vector<std::string> Motifs;
  std::vector<std::pair<double, double>> JoursFeries;
  // Hostile files: counts written in place of the true ones, length bytes forced.
  std::map<int, uint32_t> ComptesForces;
  // -1 keeps the true lengths; 0 or more replaces the length byte of every level name, while its
  // characters are still copied.
  int LongueurNiveauForcee = -1;

  bool Recente() const { return Majeure >= 7; }
  // Compares major, then minor, then revision: 6.1.1 is below, 6.1.2, 6.2.0 and 7.0.0 are not.
  bool AuMoins612() const {
    if (Majeure != 6) return Majeure > 6;
    if (Mineure != 1) return Mineure > 1;
    return Revision >= 2;
  }
  uint32_t Creneaux() const { return uint32_t(CreneauxParJour) * Jours; }

  static void Mot(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
  static void Cardinal(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  }
  static void Reel(QByteArray& b, double d) {
    char o[8];
    std::memcpy(o, &d, 8);
    b.append(o, 8);
  }
  static void Zeros(QByteArray& b, int n) { b.append(QByteArray(n, '\0')); }
  // An empty section's bytes; a forced huge count writes no records (the file is then short).
  static void Section(QByteArray& b, uint32_t n, int Taille) {
    // Multiplied in 64 bits so that a huge forced count cannot wrap round to a small size. A count
    // of 3 with records of 48 bytes writes 144 zeros; a product of 1 MiB or more writes nothing.
    const uint64_t octets = uint64_t(n) * uint64_t(Taille);
    if (octets < (1u << 20)) Zeros(b, int(octets));
  }
  // Overwrites four bytes in place, low byte first; the record must already reach o + 4.
  static void PoserCardinal(QByteArray& r, int o, uint32_t v) {
    for (int i = 0; i < 4; ++i) r[o + i] = char((v >> (8 * i)) & 0xFF);
  }
  // A length byte at o, then the characters. The copy stops at the end of the record, not of the
  // field, so a long text runs into the following fields: a subject code has room for 6 characters
  // before the label at offset 7.
  static void PoserChaine(QByteArray& r, int o, const std::string& t, int Longueur = -1) {
    r[o] = char(Longueur >= 0 ? Longueur : int(t.size()));
    for (std::size_t i = 0; i < t.size() && o + 1 + int(i) < r.size(); ++i) r[o + 1 + int(i)] = t[i];
  }
  void Grille(QByteArray& b) const { Zeros(b, int(Creneaux() * 8)); }

  // Gives 706 bytes before version 7 and 710 from it on, because of the four extra zeros below.
  QByteArray Entete() const {
    QByteArray b;
    Mot(b, 0xFFFF);
    Mot(b, 0);
    QByteArray bloc(64, '\0');
    bloc[0] = char(Majeure), bloc[2] = char(Mineure), bloc[4] = char(Revision);
    bloc[8] = char(CreneauxParJour), bloc[10] = char(Jours);
    b.append(bloc);
    Zeros(b, 256);
    Zeros(b, 4);
    if (Recente()) Zeros(b, 4);
    Zeros(b, 16);
    for (uint8_t j : Semaine) b.append(char(j));
    Reel(b, Debut);
    QByteArray nom(256, '\0');
    PoserChaine(nom, 0, Etablissement);
    b.append(nom);
    for (uint8_t m : Matins) b.append(char(m));
    for (uint8_t a : ApresMidis) b.append(char(a));
    Zeros(b, 4 + 52 + 2 + 2 + 4 + 7 + 4);
    return b;
  }

  QByteArray Octets() const {
    QByteArray b = Entete();
    // How many counts the version stores; those beyond are neither written nor given a section.
    const int nombre = Recente() ? 47 : AuMoins612() ? 33 : 32;
    std::array<uint32_t, 47> c{};
    c[0] = uint32_t(Ressources.size());
    c[11] = uint32_t(Regroupements.size());
    c[1] = uint32_t(Matieres.size());
    c[2] = uint32_t(CoursListe.size());
    c[3] = uint32_t(LiensCours.size());
    c[4] = uint32_t(LiensRessources.size());
    c[13] = uint32_t(Niveaux.size());
    c[16] = uint32_t(Motifs.size());
    c[22] = uint32_t(JoursFeries.size());
    // Comes after the true sizes so that the forced values win. Keys must lie from 0 to 46.
    // Sections filled from lists still write their real records, whereas the zero-filled ones
    // follow the forced count.
    for (auto [k, v] : ComptesForces) c[std::size_t(k)] = v;
    for (int i = 0; i < nombre; ++i) Cardinal(b, c[std::size_t(i)]);
    Zeros(b, 28 + 1 + 64 + 60);
    const bool r = Recente();
    for (const Ressource& x : Ressources) {
      QByteArray e(r ? 144 : 104, '\0');
      if (r) {
        PoserChaine(e, 0, x.Nom);
        PoserCardinal(e, 32, x.Regroupement);
        PoserCardinal(e, 60, x.Present);
        e[72] = char(x.Genre);
        PoserCardinal(e, 76, x.V76);
        PoserCardinal(e, 80, x.V80);
      } else {
        PoserChaine(e, 0, x.Nom);
        PoserCardinal(e, 20, x.Regroupement);
        e[56] = char(x.Genre);
        // In the older layout Genre 4 has Present at 60, which moves V76 to 64 and leaves no place
        // for V80; the other genres have V76 at 60 and V80 at 64.
        if (x.Genre == 4) {
          PoserCardinal(e, 60, x.Present);
          PoserCardinal(e, 64, x.V76);
        } else {
          PoserCardinal(e, 60, x.V76);
          PoserCardinal(e, 64, x.V80);
        }
      }
      b.append(e);
      // The grid follows its own resource directly: with the default version and slots, each
      // resource takes 144 + 80 = 224 bytes.
      Grille(b);
    }
    for (const Regroupement& x : Regroupements) {
      QByteArray e(24, '\0');
      PoserChaine(e, 0, x.Nom);
      PoserCardinal(e, 16, x.Classe);
      b.append(e);
    }
    for (const Matiere& x : Matieres) {
      QByteArray e(r ? 84 : 64, '\0');
      PoserChaine(e, 0, x.Code);
      PoserChaine(e, 7, x.Libelle);
      PoserCardinal(e, r ? 48 : 28, x.Couleur);
      b.append(e);
    }
    Section(b, c[23], 48);
    for (const Cours& x : CoursListe) {
      QByteArray e(r ? 172 : 168, '\0');
      e[0] = char(x.Type);
      e[r ? 137 : 133] = char(x.Exclusion);
      PoserCardinal(e, r ? 148 : 144, x.Matiere);
      b.append(e);
      if (x.Type == 0) Grille(b);
    }
    for (const LienCours& x : LiensCours) {
      QByteArray e(44, '\0');
      PoserCardinal(e, 0, x.Ressource);
      PoserCardinal(e, 4, x.Cours);
      e[12] = char(x.Role);
      b.append(e);
    }
    for (const LienRessources& x : LiensRessources) {
      QByteArray e(r ? 84 : 60, '\0');
      e[5] = char(x.Genre1);
      PoserCardinal(e, 8, x.Ressource1);
      e[r ? 43 : 29] = char(x.Genre2);
      PoserCardinal(e, r ? 44 : 32, x.Ressource2);
      b.append(e);
    }
    // Sections 8 to 15 (counts 7, 8, 9, 21, 10, 12, 6, 20): empty unless forced.
    const int tailles8[][3] = {{7, 12, 12}, {8, 40, 48}, {9, 4, 4}, {21, 31, 31}, {10, 12, 12}, {12, 20, 24}, {6, 22, 22}, {20, 10, 10}};
    // Each row holds a count's index, then the record size before version 7 and from it on.
    // Forcing count 8 to 2 thus writes 80 or 96 zeros.
    for (auto& t : tailles8) Section(b, c[std::size_t(t[0])], r ? t[2] : t[1]);
    for (const std::string& n : Niveaux) {
      // Room for the length byte and three characters; a forced length of 200 announces far more
      // than the record holds.
      QByteArray e(4, '\0');
      PoserChaine(e, 0, n, LongueurNiveauForcee);
      b.append(e);
    }
    Section(b, c[14], 8);
    Section(b, c[15], 24);
    for (const std::string& m : Motifs) {
      QByteArray e(32, '\0');
      PoserChaine(e, 5, m);
      b.append(e);
    }
    Section(b, c[17], 20);
    Section(b, c[18], 8);
    Section(b, c[19], 12);
    for (auto [d, f] : JoursFeries) {
      Reel(b, d);
      Reel(b, f);
    }
    Section(b, c[24], 48);
    Section(b, c[25], AuMoins612() ? 72 : 68);
    const int reste[] = {16, 28, 12, 16, 8, 12, 21, 32, 8, 84, 56, 8, 21, 40, 20, 8, 12, 12, 16, 8, 8};
    // The sizes belong to counts 26 to 46: 47 counts use all 21, 33 counts the first 7 and 32
    // counts the first 6.
    for (int i = 0; i < 21; ++i)
      if (26 + i < nombre) Section(b, c[std::size_t(26 + i)], reste[i]);
    return b;
  }
};
