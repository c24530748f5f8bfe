// Started by the tests as one of the programs saving in one folder: a new base named after the
// establishment given, saved Tours times under Nom in Dossier, each file read back after its
// save. Exit code: the number of saves refused or found holding another base.
// With a step number after Tours, the last save stops at that step: the program writes
// "arrêt" and goes on when a line (or the end) comes on its input, unless it is killed first.
// "--nettoyer Dossier": cleans the folder of saves' leftovers over and over until a line (or the
// end) comes on its input, then writes the number of files removed.
// "--ouvrir Chemin": opens the base at Chemin and writes whether it opened (1 or 0), how much
// the process's peak memory grew meanwhile in kilobytes, the bytes it read from files, then
// the messages shown, one a line.
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalShell.h"

#include "Interaction.h"

#include "ParamRegistre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <poll.h>
#include <sys/resource.h>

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

class InteractionNotee : public TInteraction {
 public:
  QStringList Messages;
  int32_t AfficherMessage(bool, const QString& Message, const QString&, uint8_t, EnsembleBoutons, int32_t) override {
    Messages << Message;
    return mrOk;
  }
  void Patienter(const QString&, const std::function<void()>& Operation) override { Operation(); }
  void Patienter2(const QString&, const std::function<void()>& Operation) override { Operation(); }
};

long PicMemoireKo() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

int Ouvrir(const QString& Chemin) {
  const QString programme = QFileInfo(Chemin).absolutePath() + QStringLiteral("/programme ouverture");
  QDir().mkpath(programme);
  FixerRepertoireProgramme(programme);
  InitialiserRegistre(InitialiserVersion, programme + QStringLiteral("/reglages.ini"));
  InteractionNotee interaction;
  FixerInteraction(&interaction);
  const long avant = PicMemoireKo();
  const bool ouverte = OuvrirBase(Chemin);
  const long apres = PicMemoireKo();
  long long lus = -1;
  QFile io(QStringLiteral("/proc/self/io"));
  if (io.open(QIODevice::ReadOnly))
    for (const QByteArray& ligne : io.readAll().split('\n'))
      if (ligne.startsWith("rchar:")) lus = ligne.mid(6).trimmed().toLongLong();
  std::printf("%d\n%ld\n%lld\n", ouverte ? 1 : 0, apres - avant, lus);
  for (const QString& m : interaction.Messages) std::printf("%s\n", m.toUtf8().constData());
  std::fflush(stdout);
  LibererBase();
  FixerInteraction(nullptr);
  LibererRegistre();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--nettoyer") return Nettoyer(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && QByteArray(argv[1]) == "--ouvrir") return Ouvrir(QString::fromLocal8Bit(argv[2]));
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
    const OctetsBruts image = ImageBase();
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
