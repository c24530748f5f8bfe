// Test main: the Qt application object lives for the whole run (created in the
// environment's SetUp, so that test discovery needs no display), the locale is pinned and
// the user settings live in a folder of this run, apart from other test programs running
// at the same time. Password blocks use few PBKDF2 iterations (one test checks the real count).
// A test program that links no widgets gets a QGuiApplication instead. Every test, and every
// suite's set-up and tear-down, leaves the settings of that folder as it found them.
#include "Cryptage.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using ApplicationDesTests = QApplication;
#else
#include <QGuiApplication>
using ApplicationDesTests = QGuiApplication;
#endif
#include <QDirIterator>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

int argc = 1;
char nomProgramme[] = "eskolan-tests";
char* argv[] = {nomProgramme, nullptr};

constexpr uint32_t IterationsMotDePasseTests = 16;

QString DossierReglages;

// The settings files of the scratch folder, each with its keys and values.
using ReglagesLus = std::map<QString, std::map<QString, QVariant>>;

// Puts the settings back as they were when each test, and each suite, started.
class ReglagesRemis : public ::testing::EmptyTestEventListener {
 public:
  void OnTestSuiteStart(const ::testing::TestSuite&) override { Pile.push_back(Lire()); }
  void OnTestStart(const ::testing::TestInfo&) override { Pile.push_back(Lire()); }
  void OnTestEnd(const ::testing::TestInfo&) override { Remettre(); }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { Remettre(); }

 private:
  static QStringList Fichiers() {
    QStringList f;
    if (DossierReglages.isEmpty()) return f;
    for (QDirIterator i(DossierReglages, {QStringLiteral("*.conf"), QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories); i.hasNext();)
      f << i.next();
    return f;
  }
  // Read through QSettings, whose cache of each file the program's own settings share.
  static ReglagesLus Lire() {
    ReglagesLus r;
    for (const QString& f : Fichiers()) {
      QSettings s(f, QSettings::IniFormat);
      for (const QString& cle : s.allKeys()) r[f][cle] = s.value(cle);
    }
    return r;
  }
  void Remettre() {
    if (Pile.empty()) return;
    const ReglagesLus avant = std::move(Pile.back());
    Pile.pop_back();
    for (const QString& f : Fichiers()) {
      QSettings s(f, QSettings::IniFormat);
      const auto a = avant.find(f);
      if (a != avant.end() && s.allKeys().size() == static_cast<qsizetype>(a->second.size())) {
        bool pareil = true;
        for (const auto& [cle, valeur] : a->second) pareil = pareil && s.contains(cle) && s.value(cle) == valeur;
        if (pareil) continue;
      }
      s.clear();
      if (a != avant.end())
        for (const auto& [cle, valeur] : a->second) s.setValue(cle, valeur);
      s.sync();
    }
  }
  std::vector<ReglagesLus> Pile;
};

class EnvironnementQt : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    Reglages = std::make_unique<QTemporaryDir>();
    if (Reglages->isValid()) {
      DossierReglages = Reglages->path();
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Reglages->path());
      QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Reglages->path());
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Application = std::make_unique<ApplicationDesTests>(argc, argv);
    QCoreApplication::setOrganizationName("Orvane");
    QCoreApplication::setApplicationName("Eskolan Etablissement Tests");
  }
  void TearDown() override {
    DossierReglages.clear();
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
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReglagesRemis);
  return RUN_ALL_TESTS();
}
