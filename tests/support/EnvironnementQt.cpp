// Test main: the Qt application object lives for the whole run (created in the
// environment's SetUp, so that test discovery needs no display), the locale is pinned and
// the user settings live in a folder of this run, apart from other test programs running
// at the same time. Password blocks use few PBKDF2 iterations (one test checks the real count).
// A test program that links no widgets gets a QGuiApplication instead.
#include "Cryptage.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using ApplicationDesTests = QApplication;
#else
#include <QGuiApplication>
using ApplicationDesTests = QGuiApplication;
#endif
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

int argc = 1;
char nomProgramme[] = "eskolan-tests";
char* argv[] = {nomProgramme, nullptr};

constexpr uint32_t IterationsMotDePasseTests = 16;

class EnvironnementQt : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    Reglages = std::make_unique<QTemporaryDir>();
    if (Reglages->isValid()) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Reglages->path());
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Reglages->path());
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Application = std::make_unique<ApplicationDesTests>(argc, argv);
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Eskolan Etablissement Tests");
  }
  void TearDown() override {
    Application.reset();
    Reglages.reset();
  }

 private:
  std::unique_ptr<ApplicationDesTests> Application;
  std::unique_ptr<QTemporaryDir> Reglages;
};

}  // namespace

int main(int Argc, char** Argv) {
  FixerIterationsMotDePasse(IterationsMotDePasseTests);
  ::testing::InitGoogleTest(&Argc, Argv);
  ::testing::AddGlobalTestEnvironment(new EnvironnementQt);
  return RUN_ALL_TESTS();
}
