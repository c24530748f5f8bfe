// The program itself, started on a generated school, for the benchmarks that time a user's
// gesture from the menu to the painted screen through its main window. The school of a size is
// generated and written once, in a folder of the run, and the program started on it as the
// head of establishment; asking for another size ends that program and starts it on the other.
#pragma once

#include "Bancs.h"
#include "Demarrage.h"
#include "EcnMenus.h"
#include "EcnMotDePasse.h"
#include "EcnPrincipal.h"
#include "GenerateurEcole.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "TableInd.h"
#include "VekMessage.h"
#include "VCLListeColonnes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

class ProgrammeEcole {
 public:
  ProgrammeEcole() {
    // Settings, lock and bases in the run's folder, as at a first start.
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      const QString chemin = FDossier.filePath(QString::fromLatin1(v));
      QDir().mkpath(chemin);
      QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      setenv(v, QFile::encodeName(chemin).constData(), 1);
    }
    FixerRepertoireProgramme(FDossier.path());
  }
  ~ProgrammeEcole() { Arreter(); }
  ProgrammeEcole(const ProgrammeEcole&) = delete;
  ProgrammeEcole& operator=(const ProgrammeEcole&) = delete;

  // The program shown on the school of Eleves students (25 a class). False when it did not start.
  bool Ouvrir(uint32_t Eleves, bool ClassesParNiveau = false) {
    if (Eleves == FEleves && EcranPrincipal != nullptr) return true;
    Arreter();
    const QString chemin = FDossier.filePath(QStringLiteral("Ecole%1.kal").arg(Eleves));
    if (!QFile::exists(chemin)) {
      ParametresEcole p{Eleves, 1};
      p.ClassesParNiveau = ClassesParNiveau;
      GenererEcole(p);
      // Every class and teacher extracted, as after "Extraire": the lists show them all.
      for (void* table : {static_cast<void*>(TableClasses), static_cast<void*>(TableProfesseurs)})
        for (uint32_t n = 1; n <= NumeroMaximalTable(table); ++n) {
          if (EnregistrementStocke(table, n) == nullptr) continue;
          AllerAEnregistrement(table, n);
          if (table == TableClasses) {
            TableClasses->Visible = 1;
            TableClasses->Extraite = 1;
          } else {
            TableProfesseurs->Extrait = 1;
          }
          ModifierEnregistrement(table);
        }
      const bool ecrite = EcrireBase(chemin, false);
      LibererBase();
      FichierKAL.FixerCharge(false);
      if (!ecrite) return false;
    }
    const std::unique_ptr<QTimer> reponses(Repondre());
    if (!Demarrer({chemin})) return false;
    FEleves = Eleves;
    EcranPrincipal->showNormal();
    EcranPrincipal->resize(1280, 1024);
    Attendre();
    return true;
  }

  // A menu command as the user gives it, up to the screen painted and the idle pass.
  static void Menu(const char* Element) {
    QAction* a = FicheMenus->Element(QString::fromLatin1(Element));
    if (a == nullptr || !a->isEnabled()) std::abort();
    a->trigger();
    Peindre();
  }
  // The main window's width changed, up to the screen painted.
  static void Largeur(int Pixels) {
    EcranPrincipal->resize(Pixels, EcranPrincipal->height());
    Peindre();
  }
  // The events the gesture posted (layout, resize, paint) handled, then the idle pass.
  static void Peindre() {
    QApplication::processEvents();
    QApplication::processEvents();
    FicheMenus->GererInactivite();
  }
  // A click on a row of a list, as the user gives it.
  static void Cliquer(TVekStringList* L, int32_t Ligne) {
    L->SetTopRow(std::max(L->FixedRows(), std::min(Ligne, L->RowCount() - 1)));
    const QPointF p(10, L->CellRect(0, Ligne).top() + 5);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, p, L->viewport()->mapToGlobal(p), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(L->viewport(), &e);
    }
    Peindre();
  }
  // A combo box's item chosen with the keyboard: Down or Up until it shows.
  static void Choisir(QComboBox* Boite, const QString& Texte) {
    Boite->setFocus(Qt::OtherFocusReason);
    const int cible = Boite->findText(Texte);
    for (int i = 0; i < Boite->count() && cible >= 0 && Boite->currentIndex() != cible; ++i) {
      QKeyEvent e(QEvent::KeyPress, Boite->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
      QApplication::sendEvent(Boite, &e);
    }
    Peindre();
  }
  static void Attendre() {
    QEventLoop boucle;
    QTimer::singleShot(20, &boucle, &QEventLoop::quit);
    boucle.exec();
  }

 private:
  void Arreter() {
    if (EcranPrincipal == nullptr) return;
    const std::unique_ptr<QTimer> reponses(Repondre());
    EcranPrincipal->close();
    Terminer();
    FEleves = 0;
  }
  // Answers the windows that open at a start and an end: the head of establishment enters, a
  // message is closed.
  static QTimer* Repondre() {
    auto* minuterie = new QTimer;
    minuterie->setInterval(5);
    QObject::connect(minuterie, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      if (auto* f = dynamic_cast<TFicheMotDePasse*>(modal)) {
        if (f->TypeDialogue == 1) {
          f->RadioChef->click();
          f->BtnOkClick();
        } else {
          f->BtnCancel->click();
        }
      } else if (auto* m = dynamic_cast<TVekMessageForm*>(modal)) {
        static_cast<QDialog*>(m)->reject();
      }
    });
    minuterie->start();
    return minuterie;
  }

  QTemporaryDir FDossier;
  uint32_t FEleves = 0;
};
