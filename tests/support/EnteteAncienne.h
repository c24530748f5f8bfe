// A base's header in an older layout, byte by byte: the version given, the establishment
// "Collège", no record counted.
#pragma once

#include "ChaineCourte.h"
#include "Flux.h"
#include "KalTables.h"

#include <QString>

#include <cstdint>
#include <vector>

// Writes the header field by field into a byte vector, the given version deciding which fields are
// present and how long some of them are. Where a field lands depends on what was written before
// it, so the order of the writes is the layout itself.
inline std::vector<uint8_t> ConstruireEnteteAncienne(const uint16_t (&v)[4]) {
  const ContexteLecture version{{v[0], v[1], v[2], v[3]}};
  bool troisMots = version.AnterieureA(1, 0, 5, 0);
  std::vector<uint8_t> o;
  TFluxEcriture f(o);
  f.EcrireMot(0x1234);  // any value is accepted here
  f.EcrireMot(0);
  uint16_t bloc[32] = {};
  int k = 0;
  for (int i = 0; i < (troisMots ? 3 : 4); ++i) bloc[k++] = v[i];
  bloc[k++] = 0;     // owner
  bloc[k++] = 777;   // IdentifiantBase
  bloc[k++] = 1;     // ModeEcartis
  bloc[k++] = 5;     // EcartHaut
  bloc[k++] = 6;     // EcartBas
  bloc[k++] = 1;     // AutoriserImprBulletin
  bloc[k++] = 1;     // NomFichierDOS
  if (!troisMots) bloc[k++] = 1;  // MasquerAutresProfs
  if (!version.AnterieureA(1, 0, 10, 0)) {
    bloc[k++] = 1;
    bloc[k++] = 1;
  }
  for (uint16_t m : bloc) f.EcrireMot(m);
  ChaineCourte<40> origine{};
  origine = "Origine.kal";
  f.Ecrire(&origine, sizeof origine);
  f.EcrireZeros(16);
  f.EcrireReel(44805);  // 1 September 2022
  f.EcrireZeros(16 + 40);
  f.EcrireZeros(14);
  ChaineCourte<255> nom{};
  nom.Affecter(QStringLiteral("Collège"));
  f.Ecrire(&nom, sizeof nom);
  f.EcrireZeros(20);
  std::vector<uint8_t> document(624, 0x11);
  f.Ecrire(document.data(), version.AnterieureA(1, 1, 1, 0) ? 620 : 624);
  if (!version.AnterieureA(1, 0, 7, 0)) f.EcrireZeros(50);
  if (!version.AnterieureA(1, 1, 0, 3)) {
    ChaineCourte<12> annee{};
    annee = "2022-2023";
    f.Ecrire(&annee, sizeof annee);
  }
  int32_t compteurs = version.AnterieureA(1, 0, 4, 0) ? 41 : version.AnterieureA(1, 0, 7, 0) ? 42 : 43;
  // The first block is all zeros; the others number their counters so that a misplaced read shows:
  // with 43 counters, 101 to 143, then 201 to 243.
  for (int bloc3 = 0; bloc3 < 3; ++bloc3)
    for (int32_t i = 1; i <= compteurs; ++i) f.EcrireEntier(bloc3 == 0 ? 0 : 100 * bloc3 + i);
  return o;
}
