// Test main: the Qt application object lives for the whole run (created in the
// environment's SetUp, so that test discovery needs no display), and the locale is pinned.
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

int argc = 1;
char nomProgramme[] = "eskolan-tests";
char* argv[] = {nomProgramme, nullptr};

class EnvironnementQt : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Application = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Eskolan Etablissement Tests");
  }
  void TearDown() override { Application.reset(); }

 private:
  std::unique_ptr<QApplication> Application;
};

}  // namespace

int main(int Argc, char** Argv) {
  ::testing::InitGoogleTest(&Argc, Argv);
  ::testing::AddGlobalTestEnvironment(new EnvironnementQt);
  return RUN_ALL_TESTS();
}
