// Starts as the program does, up to its main window's first paint, then ends: the start a user
// waits for.   DemarrageFenetre [plancher]
// With "plancher", the same program shows instead an empty window of the main window's first
// size, shown the same way. When the window's first paint begins, the time since
// DEMARRAGE_DEBUT_NS (the starter's monotonic clock at the start, in nanoseconds) is written on
// standard output in seconds; both end soon after that paint, without tearing anything down.
#include "ApplicationEskolan.h"
#include "Demarrage.h"
#include "EcnPrincipal.h"
#include "PolicesSysteme.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

namespace {

// Ends the process once the window has been painted, the paint and its flush done.
class PremierAffichage : public QObject {
 public:
  explicit PremierAffichage(std::function<const QObject*()> Fenetre) : Fenetre(std::move(Fenetre)) {}
  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() == QEvent::Paint && !Vu && Objet == Fenetre()) {
      Vu = true;
      timespec t{};
      clock_gettime(CLOCK_MONOTONIC, &t);
      const char* debut = std::getenv("DEMARRAGE_DEBUT_NS");
      const double ecoule = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9 -
                            (debut != nullptr ? std::strtod(debut, nullptr) * 1e-9 : 0.0);
      std::printf("%.9f\n", ecoule);
      std::fflush(stdout);
      QTimer::singleShot(0, [] { std::_Exit(0); });
    }
    return false;
  }

 private:
  std::function<const QObject*()> Fenetre;
  bool Vu = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool plancher = argc > 1 && std::strcmp(argv[1], "plancher") == 0;
  if (!plancher) PrechargerPolicesSysteme();
  TApplicationEskolan application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Eskolan Etablissement"));
  if (plancher) {
    QWidget fenetre;
    PremierAffichage filtre([&fenetre] { return &fenetre; });
    application.installEventFilter(&filtre);
    const QScreen* ecran = QGuiApplication::primaryScreen();
    // Shown as the main window is at a first start: at the start size, maximised. Where the
    // platform maximises a window by itself (offscreen), both are first painted maximised.
    fenetre.resize(TailleFenetreDepart(ecran != nullptr ? ecran->availableGeometry() : QRect()));
    fenetre.showMaximized();
    QApplication::exec();
    return 1;
  }
  PremierAffichage filtre([] { return EcranPrincipal; });
  application.installEventFilter(&filtre);
  ChargerTraductionsQt();
  QStringList arguments = QCoreApplication::arguments();
  arguments.removeFirst();
  if (!Demarrer(arguments)) return 1;
  QApplication::exec();
  return 1;
}
