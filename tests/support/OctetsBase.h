// The open base saved by the program's own save, read back as bytes, and two saved bases
// compared with their first difference named by offset and section.
#pragma once

#include "KalFichier.h"
#include "KalTables.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

inline QByteArray EnregistrerOctetsBase(const QString& Chemin) {
  EXPECT_TRUE(EcrireBase(Chemin, false)) << Chemin.toStdString();
  QFile f(Chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Where a byte of a saved base lies: the header or a section and its record.
inline std::string PositionDansBase(const QByteArray& Octets, qsizetype Decalage) {
  const std::string position = "décalage " + std::to_string(Decalage);
  if (Decalage < TailleEnteteBase || Octets.size() < TailleEnteteBase) return position + " (en-tête)";
  BlocCompteurs nombres;
  std::memcpy(&nombres, Octets.constData() + TailleEnteteBase - 3 * sizeof nombres, sizeof nombres);
  int64_t debut = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    const int64_t taille = DescriptionSection(s).Taille(nombres[SlotDeSection(s)]);
    if (Decalage < debut + taille)
      return position + " (section " + std::to_string(s) + ", enregistrement " +
             std::to_string((Decalage - debut) / DescriptionSection(s).TailleEnregistrement + 1) + ")";
    debut += taille;
  }
  return position + " (après la dernière section)";
}

inline ::testing::AssertionResult OctetsEgaux(const char*, const char*, const QByteArray& Obtenu,
                                              const QByteArray& Attendu) {
  const qsizetype commun = std::min(Obtenu.size(), Attendu.size());
  for (qsizetype i = 0; i < commun; ++i)
    if (Obtenu[i] != Attendu[i])
      return ::testing::AssertionFailure() << "première différence au " << PositionDansBase(Attendu, i);
  if (Obtenu.size() != Attendu.size())
    return ::testing::AssertionFailure() << "tailles " << Obtenu.size() << " et " << Attendu.size()
                                         << ", première différence au " << PositionDansBase(Attendu, commun);
  return ::testing::AssertionSuccess();
}
#define EXPECT_OCTETS_EGAUX(Obtenu, Attendu) EXPECT_PRED_FORMAT2(OctetsEgaux, Obtenu, Attendu)
