// Opens a base once in a fresh process, then ends: the first open a user meets.
//   OuvertureBase <base> <dossier du programme> [plancher]
// With "plancher", the same program reads the same file's sections into plain arrays instead.
// The exit code is 0 when the base was opened (or its sections read).
#include "KalFichier.h"
#include "KalShell.h"
#include "KalTables.h"

#include "ParamRegistre.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <vector>

namespace {

// Each section's records as the file holds them.
bool LireSectionsBrutes(const QString& Chemin) {
  QFile fichier(Chemin);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const QByteArray octets = fichier.readAll();
  const auto* p = reinterpret_cast<const uint8_t*>(octets.constData());
  if (octets.size() < TailleEnteteBase) return false;
  std::vector<std::vector<uint8_t>> sections(NombreSections + 1);
  std::size_t debut = TailleEnteteBase;
  for (int32_t s = 1; s <= NombreSections; ++s) {
    int32_t n = 0;
    std::memcpy(&n, p + 1166 + 4 * (SlotDeSection(s) - 1), 4);
    const auto taille = static_cast<std::size_t>(DescriptionSection(s).Taille(n));
    if (debut + taille > static_cast<std::size_t>(octets.size())) return false;
    sections[static_cast<std::size_t>(s)].assign(p + debut, p + debut + taille);
    debut += taille;
  }
  return debut == static_cast<std::size_t>(octets.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Eskolan Etablissement Bench"));
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 3) return 2;
  const QString& base = arguments[1];
  const QString& dossier = arguments[2];
  FixerRepertoireProgramme(dossier);
  InitialiserRegistre(InitialiserVersion, dossier + QStringLiteral("/reglages.ini"));
  if (arguments.size() > 3 && arguments[3] == u"plancher") return LireSectionsBrutes(base) ? 0 : 1;
  return OuvrirBase(base) ? 0 : 1;
}
