// Started by the tests as a second instance: exit code 1 when another instance runs.
#include "ExemplaireUnique.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 3) return 2;
  TExemplaireUnique exemplaire(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  return exemplaire.AutreExemplaire() ? 1 : 0;
}
