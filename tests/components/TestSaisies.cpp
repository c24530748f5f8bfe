#include "Saisies.h"

#include "FicheSaisies.h"

#include "Interaction.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "InteractionScriptee.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {


// Runs the action once the local loop of the edit runs.
void Plus_tard(std::function<void()> Action) { QTimer::singleShot(0, qApp, std::move(Action)); }

// A window with a zone to edit over and a second field to take the focus.
class SaisiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Fenetre = new QWidget;
    Fenetre->resize(400, 300);
    Zone = new QWidget(Fenetre);
    Zone->setGeometry(0, 0, 400, 200);
    Autre = new QLineEdit(Fenetre);
    Autre->setGeometry(0, 250, 100, 24);
    Fenetre->show();
    Fenetre->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Fenetre));
  }
  void TearDown() override {
    delete Fenetre;
    FixerInteraction(nullptr);
  }
  bool Zone_(QString& Texte, bool NonVide = false) {
    return SaisirChampZone(Zone, 0, QRect(10, 10, 120, 22), 20, false, NonVide, true, Texte);
  }

  InteractionScriptee Interaction;
  QPointer<QWidget> Fenetre;
  QWidget* Zone = nullptr;
  QLineEdit* Autre = nullptr;
};

TEST_F(SaisiesTest, EntreeValideEtRendLeTexte) {
  QString Texte = "abc";
  bool EnCours = false, Visible = false;
  Plus_tard([&] {
    EnCours = SaisieEnCours;
    Visible = ChampSimpleEnCours && ChampSimpleEnCours->isVisible() && ChampSimpleEnCours->hasFocus();
    QTest::keyClicks(ChampSimpleEnCours, "xy");
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
  });
  EXPECT_TRUE(Zone_(Texte));
  EXPECT_TRUE(EnCours);
  EXPECT_TRUE(Visible);
  EXPECT_EQ(Texte, "xyabc");  // caret at the start, nothing selected
  EXPECT_FALSE(SaisieEnCours);
  EXPECT_TRUE(ChampSimpleEnCours.isNull());
  EXPECT_EQ(EtatSaisie, SaisieValidee);
  EXPECT_TRUE(Zone->findChildren<TChampsSaisieSimple*>().isEmpty());
}

struct CasFin {
  const char* Nom;
  std::function<void(QWidget* Autre)> Terminer;
  bool Valide;
  uint8_t Etat;
};

// A dialog's line field refuses, typed or pasted, a character the base cannot hold, naming it and
// the field; a combining accent typed after its letter is composed.
TEST_F(SaisiesTest, CaracteresHorsDuJeuDeLaBaseRefuses) {
  RefuserCaracteresHorsAnsi(Autre, QStringLiteral("Ligne 1"));
  Autre->setFocus();
  QTest::keyClicks(Autre, QStringLiteral("Le"));
  QTest::sendKeyEvent(QTest::Click, Autre, Qt::Key_unknown, QString(QChar(0x0301)), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Click, Autre, Qt::Key_unknown, QString::fromUtf8("Ł"), Qt::NoModifier);
  QApplication::clipboard()->setText(QString::fromUtf8("ø Œ"));
  QTest::keyClick(Autre, Qt::Key_V, Qt::ControlModifier);
  QApplication::clipboard()->setText(QString::fromUtf8("ǿ"));
  QTest::keyClick(Autre, Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(Autre->text(), QString::fromUtf8("Léø Œ"));
  ASSERT_EQ(Interaction.Messages.size(), 2u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Le caractère « Ł » (U+0141) du champ « Ligne 1 »")));
  EXPECT_TRUE(Interaction.Messages[1].startsWith(QString::fromUtf8("Le caractère « ǿ » (U+01FF) du champ « Ligne 1 »")));
}

TEST_F(SaisiesTest, FinsDeLaSaisieSimple) {
  const CasFin Cas[] = {
      {"Echap", [](QWidget*) { QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape); }, false, SaisieAnnulee},
      {"Entree", [](QWidget*) { QTest::keyClick(ChampSimpleEnCours, Qt::Key_Enter); }, true, SaisieValidee},
      {"Tabulation", [](QWidget*) { QTest::keyClick(ChampSimpleEnCours, Qt::Key_Tab); }, false, SaisieAnnulee},
      {"PerteDeFocus", [](QWidget* a) { a->setFocus(Qt::MouseFocusReason); }, false, SaisieAnnulee},
      {"TerminerValide", [](QWidget*) { Terminer(ChampSimpleEnCours, true); }, true, SaisieValidee},
      {"TerminerAnnule", [](QWidget*) { Terminer(ChampSimpleEnCours, false); }, false, SaisieAnnulee},
  };
  for (const CasFin& c : Cas) {
    QString Texte = "abc";
    Plus_tard([&] {
      QTest::keyClick(ChampSimpleEnCours, 'z');
      c.Terminer(Autre);
    });
    EXPECT_EQ(Zone_(Texte), c.Valide) << c.Nom;
    EXPECT_EQ(Texte, c.Valide ? "zabc" : "abc") << c.Nom;
    EXPECT_EQ(EtatSaisie, c.Etat) << c.Nom;
  }
}

TEST_F(SaisiesTest, NonVideRefuseEntreeSurUnTexteVide) {
  QString Texte;
  uint8_t ApresEntree = 99;
  bool Terminee = false;
  Plus_tard([&] {
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    QTimer::singleShot(0, qApp, [&] {
      ApresEntree = EtatSaisie;
      // Ending from outside with validation is refused the same way.
      Terminer(ChampSimpleEnCours, true);
      Terminee = true;
    });
  });
  EXPECT_FALSE(Zone_(Texte, true));
  EXPECT_TRUE(Terminee);
  EXPECT_EQ(ApresEntree, 0);
  EXPECT_EQ(EtatSaisie, SaisieAnnulee);
}

TEST_F(SaisiesTest, UneSecondeSaisieDuMemeGenreEstRefusee) {
  QString Texte = "abc", Second = "second";
  bool Refusee = false;
  Plus_tard([&] {
    Refusee = !SaisirChampZone(Zone, 0, QRect(10, 40, 100, 22), 20, false, false, true, Second);
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
  });
  EXPECT_TRUE(Zone_(Texte));
  EXPECT_TRUE(Refusee);
  EXPECT_EQ(Second, "second");
}

TEST_F(SaisiesTest, LaFenetreNeSeFermePasPendantLaSaisie) {
  QString Texte = "abc";
  bool Fermee = true;
  Plus_tard([&] {
    Fermee = Fenetre->close();
    QTest::keyClick(ChampSimpleEnCours, Qt::Key_Escape);
  });
  EXPECT_FALSE(Zone_(Texte));
  EXPECT_FALSE(Fermee);
  EXPECT_TRUE(Fenetre->isVisible());
  EXPECT_TRUE(Fenetre->close());  // and again once the edit is over
}

TEST_F(SaisiesTest, ProprietaireLibereSousLaSaisie) {
  QString Texte = "abc";
  Plus_tard([&] { delete Fenetre; });
  EXPECT_FALSE(Zone_(Texte));
  EXPECT_EQ(Texte, "abc");
  EXPECT_FALSE(SaisieEnCours);
  EXPECT_TRUE(ChampSimpleEnCours.isNull());
}

TEST_F(SaisiesTest, UneExceptionTermineLaSaisieEnErreur) {
  QString Texte = "abc";
  Plus_tard([] { throw std::runtime_error("Valeur incorrecte"); });
  EXPECT_FALSE(Zone_(Texte));
  EXPECT_TRUE(EtatSaisie & SaisieErreur);
  EXPECT_EQ(Texte, "abc");
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], "Valeur incorrecte");
}

TEST_F(SaisiesTest, LeControleurEstSurLaFicheDesSaisies) {
  EXPECT_NE(ControleurSaisies(), nullptr);
  TFicheSaisies Fiche;
  FicheSaisies = &Fiche;
  TControleurSaisie* c = ControleurSaisies();
  EXPECT_EQ(c->parent(), &Fiche);
  EXPECT_EQ(ControleurSaisies(), c);
  FicheSaisies = nullptr;
}

// The in-place field over a list cell, from a column's edit procedure of a modification walk.
class SaisiesListeTest : public SaisiesTest {
 protected:
  void SetUp() override {
    SaisiesTest::SetUp();
    Liste = new TVekStringList(Zone);
    Liste->SetBorderStyle(bsNone);
    Liste->SetFixedCols(0);
    Liste->SetVekOptions(AvecModification);
    Liste->setGeometry(0, 0, 400, 200);
    Valeurs.assign(20, "v");
    Liste->AjouterColonne("Nom", 150, {}, {}, {},
                          [this](TVekStringList* l, int32_t c, int32_t r, int32_t&, bool& Continuer) {
                            QString t = Valeurs[static_cast<std::size_t>(r - 1)];
                            if (SaisirChampCellule(l, 0, c, r, 30, false, false, t))
                              Valeurs[static_cast<std::size_t>(r - 1)] = t;
                            Continuer = false;
                          },
                          {});
    Liste->FixerNombreLignes(20, 0);
    Liste->show();
  }
  TVekStringList* Liste = nullptr;
  std::vector<QString> Valeurs;
};

TEST_F(SaisiesListeTest, UnClicSurLaListeValideLeChampSimple) {
  QRect Place;
  Plus_tard([&] {
    Place = ChampSimpleEnCours->geometry();
    QTest::keyClick(ChampSimpleEnCours, 'w');
    QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, QPoint(300, 150));
  });
  QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, Liste->CellRect(0, 2).center());
  QTest::mouseDClick(Liste->viewport(), Qt::LeftButton, {}, Liste->CellRect(0, 2).center());
  EXPECT_EQ(Valeurs[1], "wv");
  const QRect Cellule = Liste->CellRect(0, 2);
  EXPECT_EQ(Place, QRect(Cellule.topLeft(), QSize(Cellule.width() - 1, Cellule.height() - 1)));
  EXPECT_FALSE(SaisieEnCours);
}

TEST_F(SaisiesListeTest, TexteValideEnSortieSelonSesReglages) {
  struct Cas {
    bool ValiderEnSortie, NonVide;
    const char* Initial;
    bool Vider;
    bool Valide;
  } Tous[] = {
      {true, false, "abc", true, true},    // an emptied text validated on leaving
      {false, false, "abc", false, true},  // a text still there validated
      {false, false, "abc", true, false},  // an empty one cancelled
      {true, true, "abc", true, false},
  };
  for (const Cas& c : Tous) {
    QString Texte = c.Initial;
    Plus_tard([&] {
      if (c.Vider) TexteEnCours->clear();
      Autre->setFocus(Qt::MouseFocusReason);
    });
    EXPECT_EQ(SaisirTexteCellule(Liste, 0, 3, 100, c.NonVide, c.ValiderEnSortie, Texte), c.Valide);
    EXPECT_EQ(Texte, c.Valide && c.Vider ? QString() : QString(c.Initial));
  }
}

TEST_F(SaisiesListeTest, TexteEchapEtEntree) {
  QString Texte = "abc";
  Plus_tard([&] {
    TexteEnCours->moveCursor(QTextCursor::End);
    QTest::keyClicks(TexteEnCours, "de");
    QTest::keyClick(TexteEnCours, Qt::Key_Escape);
  });
  EXPECT_FALSE(SaisirTexteCellule(Liste, 0, 1, 100, false, false, Texte));
  EXPECT_EQ(Texte, "abc");
  Plus_tard([&] {
    TexteEnCours->moveCursor(QTextCursor::End);
    QTest::keyClicks(TexteEnCours, "de");
    QTest::keyClick(TexteEnCours, Qt::Key_Return);
  });
  EXPECT_TRUE(SaisirTexteCellule(Liste, 0, 1, 4, false, false, Texte));
  EXPECT_EQ(Texte, "abcd");  // held to the maximum length
}

// The comment text refuses a character the base cannot hold and keeps the rest; the message
// does not end the entry.
TEST_F(SaisiesListeTest, TexteRefuseUnCaractereHorsDuJeuDeLaBase) {
  QString Texte = "Bien";
  Plus_tard([&] {
    TexteEnCours->moveCursor(QTextCursor::End);
    for (const char* c : {"ž", "ł", "!"})
      QTest::sendKeyEvent(QTest::Click, TexteEnCours, Qt::Key_unknown, QString::fromUtf8(c), Qt::NoModifier);
    QCoreApplication::processEvents();
    QTest::keyClick(TexteEnCours, Qt::Key_Return);
  });
  EXPECT_TRUE(SaisirTexteCellule(Liste, 0, 1, 100, false, false, Texte));
  EXPECT_EQ(Texte, QString::fromUtf8("Bienž!"));
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_TRUE(Interaction.Messages[0].startsWith(QString::fromUtf8("Le caractère « ł » (U+0142) ne peut pas"))) << Interaction.Messages[0].toStdString();
}

TEST_F(SaisiesListeTest, TexteEnBasDeListeFaitDefilerLaListe) {
  const int32_t Derniere = Liste->Geometrie().DerniereLigne;
  const int32_t Haut = Liste->TopRow();
  int32_t HautPendant = -1;
  QRect Place;
  QString Texte = "abc";
  Plus_tard([&] {
    HautPendant = Liste->TopRow();
    Place = TexteEnCours->geometry();
    QTest::keyClick(TexteEnCours, Qt::Key_Escape);
  });
  SaisirTexteCellule(Liste, 0, Derniere, 200, false, false, Texte);
  EXPECT_GT(HautPendant, Haut);
  EXPECT_EQ(Place.height() + 1, HauteurTexte(Liste->font(), 200, 150));
  // It fits, or the cell has come up to the first scrolling row.
  const bool Tient = Place.top() + Place.height() <= Liste->viewport()->height();
  EXPECT_TRUE(Tient || Place.top() <= Liste->RowHeights(0) + 1) << Place.top() << " " << Place.height();
}

TEST(Saisies, HauteurDuTexte) {
  QFont f = PolicePixels("Arial", -11);
  const int w = QFontMetrics(f).horizontalAdvance("w");
  // One line per full column of "w", plus one; halves go to the even count.
  EXPECT_EQ(HauteurTexte(f, 10, 10 * w), (11 + 2) * 2);
  EXPECT_EQ(HauteurTexte(f, 5, 2 * w), (11 + 2) * (2 + 1));  // 2.5 rounds to 2
  EXPECT_EQ(HauteurTexte(f, 10, 0), (11 + 2) * (10 * w + 1));
}

TEST_F(SaisiesTest, DateEntreeEchapEtPerteDeFocus) {
  const TypeDate Initiale = DateVersJours(QDate(2024, 3, 10));
  TypeDate d = Initiale;
  Plus_tard([&] {
    DateEnCours->setDate(QDate(2024, 3, 12));
    QTest::keyClick(DateEnCours, Qt::Key_Return);
  });
  EXPECT_TRUE(SaisirDateZone(Zone, QRect(10, 10, 120, 22), false, 0, 0, false, d));
  EXPECT_DOUBLE_EQ(d, Initiale + 2);
  Plus_tard([&] {
    DateEnCours->setDate(QDate(2024, 3, 20));
    QTest::keyClick(DateEnCours, Qt::Key_Escape);
  });
  EXPECT_FALSE(SaisirDateZone(Zone, QRect(10, 10, 120, 22), false, 0, 0, false, d));
  EXPECT_DOUBLE_EQ(d, Initiale + 2);
  Plus_tard([&] {
    DateEnCours->setDate(QDate(2024, 3, 20));
    Autre->setFocus(Qt::MouseFocusReason);
  });
  EXPECT_FALSE(SaisirDateZone(Zone, QRect(10, 10, 120, 22), false, 0, 0, false, d));
  EXPECT_DOUBLE_EQ(d, Initiale + 2);
}

TEST_F(SaisiesTest, DateBornesEtCalendrier) {
  TypeDate d = DateVersJours(QDate(2024, 3, 10));
  QDate Min, Max;
  Plus_tard([&] {
    Min = DateEnCours->minimumDate();
    Max = DateEnCours->maximumDate();
    QWidget* Calendrier = DateEnCours->calendarWidget()->window();
    DateEnCours->calendarWidget()->setSelectedDate(QDate(2024, 3, 15));
    DateEnCours->setDate(QDate(2024, 3, 15));
    Calendrier->show();
    Calendrier->hide();
  });
  EXPECT_TRUE(SaisirDateZone(Zone, QRect(10, 10, 120, 22), false, DateVersJours(QDate(2024, 1, 1)),
                             DateVersJours(QDate(2024, 6, 30)), true, d));
  EXPECT_EQ(Min, QDate(2024, 1, 1));
  EXPECT_EQ(Max, QDate(2024, 6, 30));
  EXPECT_DOUBLE_EQ(d, DateVersJours(QDate(2024, 3, 15)));
  EXPECT_EQ(EtatSaisie, SaisieValidee);
}

}  // namespace

namespace {

struct Touche {
  int Cle;
  Qt::KeyboardModifiers Modificateurs;
  QString Texte;
};

// A press and its release, sent as the keyboard sends them: what the field does not take goes
// on to its parents.
void Envoyer(QWidget* w, const Touche& t) {
  QKeyEvent appui(QEvent::KeyPress, t.Cle, t.Modificateurs, t.Texte);
  QApplication::sendEvent(w, &appui);
  if (!w) return;
  QKeyEvent relache(QEvent::KeyRelease, t.Cle, t.Modificateurs, t.Texte);
  QApplication::sendEvent(w, &relache);
}

}  // namespace

// Capitals, and the digits of a French keyboard's top row, are typed with Shift: the field over a
// list that has rows keeps them, and the list below never takes the focus back.
TEST_F(SaisiesListeTest, LesTouchesAvecModificateursRestentDansLeChamp) {
  const Qt::KeyboardModifiers Maj = Qt::ShiftModifier, Aucun = Qt::NoModifier;
  const struct Cas {
    const char* Nom;
    std::vector<Touche> Touches;
    QString Attendu;
  } Tous[] = {
      {"Anne", {{Qt::Key_Shift, Maj, ""}, {Qt::Key_A, Maj, "A"}, {Qt::Key_N, Aucun, "n"}, {Qt::Key_N, Aucun, "n"},
                {Qt::Key_E, Aucun, "e"}}, "Anne"},
      {"6B", {{Qt::Key_Shift, Maj, ""}, {Qt::Key_6, Maj, "6"}, {Qt::Key_B, Maj, "B"}}, "6B"},
      {"15", {{Qt::Key_Shift, Maj, ""}, {Qt::Key_1, Maj, "1"}, {Qt::Key_5, Maj, "5"}}, "15"},
      {"Ctrl, Alt, arrows", {{Qt::Key_Control, Qt::ControlModifier, ""}, {Qt::Key_Alt, Qt::AltModifier, ""},
                             {Qt::Key_Down, Aucun, ""}, {Qt::Key_PageDown, Aucun, ""}, {Qt::Key_X, Aucun, "x"}}, "x"},
  };
  for (const Cas& c : Tous) {
    Valeurs[2] = "v";
    bool Ouvert = false;
    Plus_tard([&] {
      ChampSimpleEnCours->clear();
      for (const Touche& t : c.Touches) Envoyer(ChampSimpleEnCours, t);
      Ouvert = ChampSimpleEnCours && ChampSimpleEnCours->isVisible() && ChampSimpleEnCours->hasFocus();
      if (ChampSimpleEnCours) Envoyer(ChampSimpleEnCours, {Qt::Key_Return, Aucun, "\r"});
    });
    Liste->ModifierLigne({0, 3});
    EXPECT_TRUE(Ouvert) << c.Nom;
    EXPECT_EQ(Valeurs[2], c.Attendu) << c.Nom;
    EXPECT_FALSE(SaisieEnCours);
  }
}

TEST(BoucleSaisie, SeTermineProprementQuandSonChampEstDetruit) {
  QWidget Fenetre;
  QPointer<QLineEdit> Champ = new QLineEdit(&Fenetre);
  Fenetre.show();
  {
    TBoucleSaisie Boucle(Champ);
    QTimer::singleShot(0, qApp, [&] { delete Champ.data(); });
    EXPECT_EQ(Boucle.Executer({}), TBoucleSaisie::FinChampDetruit);
    EXPECT_TRUE(Champ.isNull());
  }
  // No guard is left behind on the window.
  EXPECT_TRUE(Fenetre.close());
}

TEST(BoucleSaisie, FinDemandeeMasquageEtException) {
  QWidget Fenetre;
  auto* Champ = new QLineEdit(&Fenetre);
  Fenetre.show();
  {
    TBoucleSaisie Boucle(Champ);
    Boucle.Terminer();  // before the run: it ends at once
    EXPECT_EQ(Boucle.Executer({}), TBoucleSaisie::FinDemandee);
  }
  {
    TBoucleSaisie Boucle(Champ, true);
    QTimer::singleShot(0, qApp, [&] { Fenetre.hide(); });
    EXPECT_EQ(Boucle.Executer({}), TBoucleSaisie::FinChampMasque);
  }
  Fenetre.show();
  {
    TBoucleSaisie Boucle(Champ);
    QString Vu;
    QTimer::singleShot(0, qApp, [] { throw std::runtime_error("panne"); });
    EXPECT_EQ(Boucle.Executer([&] {
      try {
        throw;
      } catch (const std::exception& e) {
        Vu = QString::fromUtf8(e.what());
      }
    }),
              TBoucleSaisie::FinException);
    EXPECT_EQ(Vu, "panne");
  }
}

// While an entry runs, a key that is a command's shortcut goes to the command, which cancels the
// entry, even when the platform binds it to a motion in a line field (Ctrl+E, the end of the line
// on X11, Ctrl+Left, the word before, everywhere); the clipboard and select-all keys stay the
// field's, and the entry goes on.
TEST_F(SaisiesTest, LesTouchesDesCommandesVontAuxCommandes) {
  struct Cas {
    const char* Nom;
    int Touche;
    bool Commande;
  } cas[] = {{"Ctrl+E", Qt::Key_E, true},     {"Ctrl+Gauche", Qt::Key_Left, true}, {"Ctrl+D", Qt::Key_D, true},
             {"Ctrl+A", Qt::Key_A, false},    {"Ctrl+C", Qt::Key_C, false},       {"Ctrl+X", Qt::Key_X, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QAction commande(Fenetre);
    commande.setShortcut(QKeySequence(static_cast<int>(Qt::ControlModifier) | c.Touche));
    Fenetre->addAction(&commande);
    int declenchee = 0;
    QObject::connect(&commande, &QAction::triggered, [&] {
      ++declenchee;
      AnnulerSaisieEnCours();
    });
    QString texte = QStringLiteral("avant");
    bool enCours = false;
    Plus_tard([&] {
      QTest::keyClick(ChampSimpleEnCours, static_cast<Qt::Key>(c.Touche), Qt::ControlModifier);
      enCours = ChampSimpleEnCours != nullptr && ChampSimpleEnCours->Etat == 0;
      if (enCours) QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
    });
    EXPECT_EQ(Zone_(texte), !c.Commande);
    EXPECT_EQ(declenchee, c.Commande ? 1 : 0);
    EXPECT_EQ(enCours, !c.Commande);
    Fenetre->removeAction(&commande);
  }
}

namespace {

// A window with a zone to edit over, a validating button and a plain one, both taking the focus
// on a click; each button counts its clicks.
class SaisiesBoutonsTest : public SaisiesTest {
 protected:
  void SetUp() override {
    SaisiesTest::SetUp();
    Valider = new QPushButton(QStringLiteral("Valider"), Fenetre);
    Valider->setGeometry(120, 250, 80, 24);
    MarquerBoutonValidation(Valider);
    Simple = new QPushButton(QStringLiteral("Annuler"), Fenetre);
    Simple->setGeometry(220, 250, 80, 24);
    for (QPushButton* b : {Valider, Simple}) {
      b->setFocusPolicy(Qt::StrongFocus);
      b->show();
      QObject::connect(b, &QPushButton::clicked, [this, b] { ++Clics[b == Valider ? 0 : 1]; });
    }
  }
  QPushButton* Valider = nullptr;
  QPushButton* Simple = nullptr;
  int Clics[2] = {};
};

// Typed, then a click with the focus it takes: the validating button has the text validated and
// then clicked; any other button leaves the field by its rule (cancelled), then is clicked; a
// field that may not stay empty is left by its rule too.
TEST_F(SaisiesBoutonsTest, SeulLeBoutonQuiValideGardeLeTexteTape) {
  struct Cas {
    const char* Nom;
    bool BoutonValidant;
    bool NonVide;
    QString Tape;
    bool Validee;
  } cas[] = {{"bouton qui valide", true, false, QStringLiteral("abc"), true},
             {"autre bouton", false, false, QStringLiteral("abc"), false},
             {"vide refusé par le champ", true, true, QString(), false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Clics[0] = Clics[1] = 0;
    QPushButton* bouton = c.BoutonValidant ? Valider : Simple;
    QString texte = QStringLiteral("avant");
    Plus_tard([&] {
      ASSERT_EQ(QApplication::focusWidget(), ChampSimpleEnCours.data());
      ChampSimpleEnCours->selectAll();
      if (c.Tape.isEmpty())
        QTest::keyClick(ChampSimpleEnCours, Qt::Key_Delete);
      else
        QTest::keyClicks(ChampSimpleEnCours, c.Tape);
      QTest::mouseClick(bouton, Qt::LeftButton);
    });
    EXPECT_EQ(Zone_(texte, c.NonVide), c.Validee);
    EXPECT_EQ(texte, c.Validee ? c.Tape : QStringLiteral("avant"));
    QTest::qWait(20);
    EXPECT_EQ(Clics[c.BoutonValidant ? 0 : 1], 1);
    EXPECT_EQ(Clics[c.BoutonValidant ? 1 : 0], 0);
  }
}

// Only a real click on the validating button (press and release on it), or Space on it once it
// holds the focus, validates the entry and then runs the button. A right-click, or a press slid
// off before its release, leaves the entry running and the button unclicked; the focus going
// back to the field goes on with the entry, elsewhere it leaves by the field's rule.
TEST_F(SaisiesBoutonsTest, SeulUnVraiClicOuLEspaceValidentPuisCliquent) {
  const QPoint dehors(-40, 12);
  struct Cas {
    const char* Nom;
    std::function<void(QPushButton*, QWidget*)> Geste;
    std::function<void(QPushButton*, QWidget*)> Suite;
    bool Validee;
    QString Texte;
    int Clics;
  } cas[] = {
      {"clic droit puis Espace",
       [](QPushButton* Valider, QWidget*) { QTest::mouseClick(Valider, Qt::RightButton); },
       [](QPushButton* Valider, QWidget*) { QTest::keyClick(Valider, Qt::Key_Space); }, true, QStringLiteral("abc"), 1},
      {"appui glissé hors du bouton puis Espace",
       [&](QPushButton* Valider, QWidget*) {
         QTest::mousePress(Valider, Qt::LeftButton);
         QTest::mouseMove(Valider, dehors);
         QTest::mouseRelease(Valider, Qt::LeftButton, {}, dehors);
       },
       [](QPushButton* Valider, QWidget*) { QTest::keyClick(Valider, Qt::Key_Space); }, true, QStringLiteral("abc"), 1},
      {"appui glissé, retour au champ, Entrée",
       [&](QPushButton* Valider, QWidget*) {
         QTest::mousePress(Valider, Qt::LeftButton);
         QTest::mouseRelease(Valider, Qt::LeftButton, {}, dehors);
       },
       [](QPushButton*, QWidget*) {
         QTest::mouseClick(ChampSimpleEnCours, Qt::LeftButton);
         QTest::keyClicks(ChampSimpleEnCours, QStringLiteral("d"));
         QTest::keyClick(ChampSimpleEnCours, Qt::Key_Return);
       },
       true, QStringLiteral("abcd"), 0},
      {"clic droit puis clic sur un autre champ",
       [](QPushButton* Valider, QWidget*) { QTest::mouseClick(Valider, Qt::RightButton); },
       [](QPushButton*, QWidget* Autre) { QTest::mouseClick(Autre, Qt::LeftButton); }, false, QStringLiteral("avant"), 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Clics[0] = Clics[1] = 0;
    QString texte = QStringLiteral("avant");
    bool enCours = false;
    int clicsPendant = -1;
    Plus_tard([&] {
      ASSERT_EQ(QApplication::focusWidget(), ChampSimpleEnCours.data());
      ChampSimpleEnCours->selectAll();
      QTest::keyClicks(ChampSimpleEnCours, QStringLiteral("abc"));
      c.Geste(Valider, Autre);
      QTest::qWait(20);
      enCours = ChampSimpleEnCours != nullptr && ChampSimpleEnCours->isVisible();
      clicsPendant = Clics[0];
      c.Suite(Valider, Autre);
    });
    // An entry left running fails the case instead of holding the test.
    QTimer garde;
    garde.setSingleShot(true);
    QObject::connect(&garde, &QTimer::timeout, [] { AnnulerSaisieEnCours(); });
    garde.start(3000);
    EXPECT_EQ(Zone_(texte), c.Validee);
    EXPECT_TRUE(garde.isActive());
    EXPECT_TRUE(enCours);
    EXPECT_EQ(clicsPendant, 0);
    EXPECT_EQ(texte, c.Texte);
    QTest::qWait(20);
    EXPECT_EQ(Clics[0], c.Clics);
    EXPECT_EQ(Clics[1], 0);
  }
}

}  // namespace
