// Started by the tests as one of two programs saving in one folder: a new base named after the
// establishment given, saved Tours times under Nom in Dossier, each file read back after its
// save. Exit code: the number of saves refused or found holding another base.
#include "KalFichier.h"
#include "KalJourFerie.h"
#include "KalShell.h"

#include "ParamRegistre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 5) return 100;
  const QString dossier = QString::fromLocal8Bit(argv[1]);
  const QString nom = QString::fromLocal8Bit(argv[2]);
  const QString etablissement = QString::fromLocal8Bit(argv[3]);
  const int tours = QString::fromLocal8Bit(argv[4]).toInt();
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
  return fautes;
}
