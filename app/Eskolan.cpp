// Eskolan Etablissement: the grade book and report cards of one secondary school.
#include "ApplicationEskolan.h"
#include "Demarrage.h"
#include "PolicesSysteme.h"

int main(int argc, char** argv) {
  PrechargerPolicesSysteme();
  TApplicationEskolan application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Eskolan Etablissement"));
  ChargerTraductionsQt();
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!Demarrer(arguments)) return 0;
  int resultat = QApplication::exec();
  Terminer();
  return resultat;
}
