// Started by the tests as one of the programs saving in one folder: a new base named after the
// establishment given, saved Tours times under Nom in Dossier, each file read back after its
// save. Exit code: the number of saves refused or found holding another base.
// With a step number after Tours, the last save stops at that step: the program writes
// "arrêt" and goes on when a line (or the end) comes on its input, unless it is killed first.
// "--nettoyer Dossier": cleans the folder of saves' leftovers over and over until a line (or the
// end) comes on its input, then writes the number of files removed.
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalShell.h"

#include "ParamRegistre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <poll.h>

namespace {

class ShellSonde : public TInterfaceShell {
 public:
  int Arret = -1;
  bool DerniereSauvegarde = false;
  void PointDArretSauvegarde(EtapeSauvegarde Etape) override {
    if (!DerniereSauvegarde || static_cast<int>(Etape) != Arret) return;
    std::fputs("arrêt\n", stdout);
    std::fflush(stdout);
    char ligne[16];
    if (std::fgets(ligne, sizeof ligne, stdin) == nullptr) return;
  }
};

int Nettoyer(const QString& Dossier) {
  int enleves = 0;
  pollfd entree{0, POLLIN, 0};
  do
    enleves += NettoyerTemporairesDeSauvegarde(Dossier);
  while (::poll(&entree, 1, 1) == 0);
  std::printf("%d\n", enleves);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--nettoyer") return Nettoyer(QString::fromLocal8Bit(argv[2]));
  if (argc < 5) return 100;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  const QString nom = QString::fromLocal8Bit(argv[2]);
  const QString etablissement = QString::fromLocal8Bit(argv[3]);
  const int tours = QString::fromLocal8Bit(argv[4]).toInt();
  ShellSonde shell;
  if (argc > 5) shell.Arret = QString::fromLocal8Bit(argv[5]).toInt();
  FixerInterfaceShell(&shell);
  const QString programme = dossier + QStringLiteral("/programme ") + nom;
  QDir().mkpath(programme);
  FixerRepertoireProgramme(programme);
  InitialiserRegistre(InitialiserVersion, programme + QStringLiteral("/reglages.ini"));
  if (!NouvelleBase()) return 101;
  NomEtablissement.Affecter(etablissement);
  ChargerNouvelleBase(nom, dossier);
  const QString chemin = dossier + u'/' + nom;
  int fautes = 0;
  for (int t = 0; t < tours; ++t) {
    shell.DerniereSauvegarde = t == tours - 1;
    MarquerBaseModifiee();
    if (!EcrireBase(chemin, false)) {
      std::fprintf(stderr, "tour %d : enregistrement refusé\n", t);
      ++fautes;
      continue;
    }
    QFile fichier(chemin);
    const std::vector<uint8_t> image = ImageBase();
    const QByteArray octets = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    if (octets != QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()))) {
      std::fprintf(stderr, "tour %d : le fichier ne tient pas la base enregistrée\n", t);
      ++fautes;
    }
  }
  LibererBase();
  LibererRegistre();
  FixerInterfaceShell(nullptr);
  return fautes;
}
