/*
 * Drives message boxes as a user would, with keys, clicks and the close box, and checks which
 * result comes back. AfficherMessage blocks while its box is up, so a test first queues an action
 * with QuandModal; the action runs inside the box's event loop, records what it sees in local
 * variables and closes the box. Tests of layout and captions use CreerFicheMessage instead, which
 * hands over the form without running it. Others cover the width and font calculations, the
 * callbacks around the display and the route through the installed interaction.
 */
#include "VekMessage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// Runs Action on the modal window once it is up (tries again while it is not yet shown).
void QuandModal(std::function<void(QWidget*)> Action, int Essais = 50) {
  // Has to be queued before the blocking call, since the timer fires once an event loop runs.
  // Action is copied, but whatever it captures by reference must live until the box closes.
  QTimer::singleShot(0, [Action, Essais] {
    // Each retry uses up one of the 50 attempts, so a box that does not appear ends the chain
    // instead of keeping it going for good.
    if (QWidget* w = QApplication::activeModalWidget()) Action(w);
    else if (Essais > 0) QuandModal(Action, Essais - 1);
  });
}

// The order matters: PrintTo uses these values as indexes into its table of names.
enum Geste { Fermer, Echap, Entree };

struct CasResultat {
  EnsembleBoutons Boutons;
  Geste Action;
  bool FermeParLeGeste;  // false: the key does nothing and the box is then closed by its close box
  int32_t Attendu;
};

// GoogleTest finds this by its argument type and uses it to describe the case; without it the raw
// bytes of the struct would be printed.
void PrintTo(const CasResultat& c, std::ostream* os) {
  const char* gestes[] = {"fermer", "echap", "entree"};
  *os << "boutons " << int(c.Boutons) << " " << gestes[c.Action];
}

class ResultatsMessage : public ::testing::TestWithParam<CasResultat> {};

TEST_P(ResultatsMessage, RendLeResultatDuBoutonChoisi) {
  const CasResultat c = GetParam();
  bool ouverteApresGeste = false;
  QuandModal([&](QWidget* w) {
    switch (c.Action) {
      case Fermer: w->close(); break;
      case Echap: QTest::keyClick(w, Qt::Key_Escape); break;
      case Entree: QTest::keyClick(w, Qt::Key_Return); break;
    }
    // Noted before the box is closed below. That second close is needed where the key has no
    // effect, as AfficherMessage would otherwise not return.
    ouverteApresGeste = w->isVisible();
    if (ouverteApresGeste) w->close();
  });
  const int32_t r = AfficherMessage(true, "Voulez-vous enregistrer les modifications ?", "", GenreConfirmation,
                                    c.Boutons, nullptr, nullptr, 0);
  EXPECT_EQ(r, c.Attendu);
  EXPECT_EQ(ouverteApresGeste, !c.FermeParLeGeste);
}

// The close box and Escape give Annuler when it is present; without it, Oui with Non gives Non,
// and OK alone gives OK. Enter gives Oui or OK. With Retenter alone neither key ends the box, and
// the close box gives mrCancel although there is no such button.
INSTANTIATE_TEST_SUITE_P(
    Boites, ResultatsMessage,
    ::testing::Values(CasResultat{Boutons({BoutonOui, BoutonNon}), Fermer, true, mrNo},
                      CasResultat{Boutons({BoutonOui, BoutonNon}), Echap, true, mrNo},
                      CasResultat{Boutons({BoutonOui, BoutonNon}), Entree, true, mrYes},
                      CasResultat{Boutons({BoutonOK}), Fermer, true, mrOk},
                      CasResultat{Boutons({BoutonOK}), Echap, true, mrOk},
                      CasResultat{Boutons({BoutonOK}), Entree, true, mrOk},
                      CasResultat{Boutons({BoutonOui, BoutonAnnuler}), Fermer, true, mrCancel},
                      CasResultat{Boutons({BoutonOui, BoutonAnnuler}), Echap, true, mrCancel},
                      CasResultat{Boutons({BoutonOui, BoutonAnnuler}), Entree, true, mrYes},
                      CasResultat{Boutons({BoutonOK, BoutonAnnuler}), Fermer, true, mrCancel},
                      CasResultat{Boutons({BoutonOK, BoutonAnnuler}), Echap, true, mrCancel},
                      CasResultat{Boutons({BoutonOK, BoutonAnnuler}), Entree, true, mrOk},
                      CasResultat{Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Fermer, true, mrCancel},
                      CasResultat{Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Echap, true, mrCancel},
                      CasResultat{Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Entree, true, mrYes},
                      // The default falls on Annuler, which is absent: Enter does nothing.
                      CasResultat{Boutons({BoutonNon}), Entree, false, mrNo},
                      CasResultat{Boutons({BoutonNon}), Echap, true, mrNo},
                      // No Cancel and no default button among them: only the close box ends it.
                      CasResultat{Boutons({BoutonRetenter}), Echap, false, mrCancel},
                      CasResultat{Boutons({BoutonRetenter}), Entree, false, mrCancel}));

struct CasTouche {
  EnsembleBoutons Boutons;
  char Lettre;
  int32_t Attendu;
};

TEST(VekMessage, LaLettreSouligneeChoisitSonBouton) {
  // The letters work without Alt and in either case: 'N' is sent as a capital, 'o' and 'r' are
  // not.
  const CasTouche cas[] = {
      {Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), 'o', mrYes},
      {Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), 'N', mrNo},
      {Boutons({BoutonRetenter, BoutonAnnuler}), 'r', mrRetry},
  };
  for (const CasTouche& c : cas) {
    // Capturing c by reference holds because AfficherMessage returns within the same turn of the
    // loop.
    QuandModal([&](QWidget* w) { QTest::keyClick(w, c.Lettre); });
    EXPECT_EQ(AfficherMessage(true, "Message", "", GenreAlerte, c.Boutons, nullptr, nullptr, 0), c.Attendu) << c.Lettre;
  }
}

// Keys as the system hands them over: to the window that has the keyboard, while the box is up
// over a window whose entry field had the focus, and after that window took the keyboard back
// (a click in it). Each kind of box answers Enter, Escape and the underlined letters.
struct CasClavier {
  uint8_t Genre;
  EnsembleBoutons Boutons;
  int Touche;  // a key, or 0 for the letter
  char Lettre;
  int32_t Attendu;
};

// A missing letter is shown as '-', since writing the character 0 would put a null byte in the
// report.
void PrintTo(const CasClavier& c, std::ostream* os) {
  *os << "genre " << int(c.Genre) << " boutons " << int(c.Boutons) << " touche " << c.Touche << " "
      << (c.Lettre ? c.Lettre : '-');
}

class ClavierMessage : public ::testing::TestWithParam<CasClavier> {};

TEST_P(ClavierMessage, LaBoiteRepondAuClavier) {
  const CasClavier c = GetParam();
  QWidget derriere;
  auto* champ = new QLineEdit(&derriere);
  derriere.show();
  derriere.activateWindow();
  champ->setFocus();
  // The window must be active before the box opens, or its field would not hold the keyboard focus
  // that the test starts from.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&derriere));
  bool ouverteApres = false;
  QuandModal([&](QWidget* w) {
    // Asks for the keyboard back while the box is modal; events are processed so that the request
    // can take effect before the focus window is read.
    derriere.activateWindow();
    QCoreApplication::processEvents();
    // The key goes to whichever window has the keyboard, the box or the one behind, and not to w
    // directly. With no such window no key is sent, the box stays open and the check on
    // ouverteApres fails.
    QWindow* clavier = QGuiApplication::focusWindow();
    if (clavier != nullptr) {
      if (c.Touche != 0) QTest::keyClick(clavier, static_cast<Qt::Key>(c.Touche));
      else QTest::keyClick(clavier, c.Lettre);
    }
    ouverteApres = w->isVisible();
    if (ouverteApres) w->close();
  });
  EXPECT_EQ(AfficherMessage(true, "Voulez-vous enregistrer les modifications ?", "", c.Genre, c.Boutons, nullptr,
                            nullptr, 0),
            c.Attendu);
  EXPECT_FALSE(ouverteApres) << "la touche n'a pas fermé la boîte";
  // The key must choose a button without also being typed into the field behind.
  EXPECT_EQ(champ->text(), QString());
}

// Qt has separate codes for the main Enter key (Key_Return) and the one on the keypad (Key_Enter),
// so both are tried.
INSTANTIATE_TEST_SUITE_P(
    Genres, ClavierMessage,
    ::testing::Values(
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Qt::Key_Escape, 0, mrCancel},
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Qt::Key_Return, 0, mrYes},
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), Qt::Key_Enter, 0, mrYes},
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), 0, 'o', mrYes},
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon, BoutonAnnuler}), 0, 'n', mrNo},
        CasClavier{GenreConfirmation, Boutons({BoutonOui, BoutonNon}), Qt::Key_Escape, 0, mrNo},
        CasClavier{GenreAlerte, Boutons({BoutonOK}), Qt::Key_Return, 0, mrOk},
        CasClavier{GenreAlerte, Boutons({BoutonOK}), Qt::Key_Escape, 0, mrOk},
        CasClavier{GenreAlerte, Boutons({BoutonRetenter, BoutonAnnuler}), 0, 'r', mrRetry},
        CasClavier{GenreConseil, Boutons({BoutonOK, BoutonAnnuler}), Qt::Key_Escape, 0, mrCancel},
        CasClavier{GenreConseil, Boutons({BoutonOK, BoutonAnnuler}), Qt::Key_Return, 0, mrOk},
        CasClavier{GenreInformation, Boutons({BoutonOK}), Qt::Key_Return, 0, mrOk},
        CasClavier{GenreInformation, Boutons({BoutonOui, BoutonAnnuler}), Qt::Key_Escape, 0, mrCancel}));

TEST(VekMessage, AideNeFermePasLaBoite) {
  bool ouverte = false;
  QuandModal([&](QWidget* w) {
    // This is the underlined letter of &Aide. The box has to be still up afterwards, so that Enter
    // can then choose OK.
    QTest::keyClick(w, 'a');
    ouverte = w->isVisible();
    QTest::keyClick(w, Qt::Key_Return);
  });
  EXPECT_EQ(AfficherMessage(true, "Message", "", GenreConseil, Boutons({BoutonOK, BoutonAide}), nullptr, nullptr, 12), mrOk);
  EXPECT_TRUE(ouverte);
}

TEST(VekMessage, SansAffichageRepondOKOuOui) {
  // Compared at the end to show that no window is left behind when the first argument is false.
  const auto fenetres = QApplication::topLevelWidgets().size();
  EXPECT_EQ(AfficherMessage(false, "x", "", GenreConfirmation, Boutons({BoutonOK, BoutonAnnuler}), nullptr, nullptr, 0), mrOk);
  EXPECT_EQ(AfficherMessage(false, "x", "", GenreConfirmation, Boutons({BoutonOui, BoutonNon}), nullptr, nullptr, 0), mrYes);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), fenetres);
}

TEST(VekMessage, GeometrieDeLaBoiteEtOrdreDesBoutons) {
  std::unique_ptr<TVekMessageForm> f(CreerFicheMessage("Confirmez-vous la suppression de cette période ?", "",
                                                       GenreConfirmation,
                                                       Boutons({BoutonOui, BoutonNon, BoutonAnnuler})));
  EXPECT_EQ(f->size(), QSize(494, 231));
  EXPECT_EQ(f->windowTitle(), NomApplication);  // never an empty title bar
  struct Attendu {
    const char* Nom;
    int Gauche;
    const char* Legende;
    int32_t Resultat;
    bool Defaut, Annulation;
  };
  // The buttons are 82 wide and touch each other: 233 + 82 = 315, 315 + 82 = 397, and 397 + 82 =
  // 479 leaves a margin of 15 in the width of 494.
  const Attendu boutons[] = {{"Yes", 233, "&Oui", mrYes, true, false},
                             {"No", 315, "&Non", mrNo, false, false},
                             {"Cancel", 397, "Annuler", mrCancel, false, true}};
  for (const Attendu& a : boutons) {
    auto* b = f->findChild<TVekSpeedButton*>(a.Nom);
    ASSERT_NE(b, nullptr) << a.Nom;
    EXPECT_EQ(b->geometry(), QRect(a.Gauche, 195, 82, 23)) << a.Nom;
    EXPECT_EQ(b->Caption(), QString::fromUtf8(a.Legende));
    EXPECT_EQ(b->ModalResult, a.Resultat);
    EXPECT_EQ(b->Default(), a.Defaut) << a.Nom;
    EXPECT_EQ(b->Cancel, a.Annulation) << a.Nom;
    EXPECT_EQ(b->NumGlyphs(), 2);
    EXPECT_EQ(b->Glyph().size(), QSize(18, 19));
    EXPECT_EQ(b->GlyphTransparentColor(), 0xC3C3C3u);
  }
  // A button that was not asked for is not created at all, rather than hidden.
  EXPECT_EQ(f->findChild<TVekSpeedButton*>("OK"), nullptr);
  auto* message = f->findChild<QLabel*>("Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->geometry(), QRect(96, 40, 377, 113));
  auto* type = f->findChild<QLabel*>("NomType");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->geometry(), QRect(15, 188, 272, 33));
  EXPECT_EQ(type->text(), "Confirmation");
  auto* nomApp = f->findChild<QLabel*>("NomApp");
  ASSERT_NE(nomApp, nullptr);
  EXPECT_EQ(nomApp->pos(), QPoint(10, 2));
  EXPECT_EQ(nomApp->text(), NomApplication);
}

TEST(VekMessage, BoutonsSansFeuEtNomsDesGenres) {
  const char* noms[] = {"Alerte", "Confirmation", "Conseil", "Information"};
  // The genres are numbered 0 to 3 in the order of noms, so g serves both as genre and as index.
  for (uint8_t g = 0; g < 4; ++g) {
    std::unique_ptr<TVekMessageForm> f(CreerFicheMessage("m", "", g, Boutons({BoutonRetenter, BoutonAide})));
    EXPECT_EQ(f->findChild<QLabel*>("NomType")->text(), noms[g]);
    auto* r = f->findChild<TVekSpeedButton*>("Retry");
    auto* a = f->findChild<TVekSpeedButton*>("Help");
    ASSERT_TRUE(r && a);
    // Two buttons end at the same right margin of 15: 494 - 164 - 15 = 315.
    EXPECT_EQ(r->geometry().x(), 494 - 2 * 82 - 15);
    EXPECT_TRUE(r->Glyph().isNull());
    EXPECT_EQ(r->CaptionAlign(), baCenter);
    // Aide carries no modal result, in keeping with the box staying open when it is chosen.
    EXPECT_EQ(a->ModalResult, 0);
    EXPECT_EQ(a->Caption(), "&Aide");
    // White captions on the dark alert and confirmation pictures only.
    EXPECT_EQ(r->palette().color(QPalette::WindowText) == QColor(Qt::white), g <= GenreConfirmation) << int(g);
  }
}

// A message taller than its place scrolls there, whole: the scroll bar clicked as a user does
// brings its last line into view; the box keeps its size, and a short message stays a plain
// label in its place.
TEST(VekMessage, UnLongMessageDefileEntierDansSaPlace) {
  QStringList lignes;
  // The call to arg replaces both %1 marks with the same number. With the heading the text has 41
  // lines, too many for a place 113 pixels high.
  for (int i = 1; i <= 40; ++i) lignes << QString::fromUtf8("- ELEVE%1 Prénom : numéro GEP %1 dans la base").arg(i);
  const QString texte = QString::fromUtf8("Importation GEP : 40 élèves :\n") + lignes.join(u'\n');
  std::unique_ptr<TVekMessageForm> f(CreerFicheMessage(texte, "", GenreInformation, Boutons({BoutonOK})));
  EXPECT_EQ(f->size(), QSize(494, 231));
  auto* zone = f->findChild<QScrollArea*>("DefilementMessage");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->geometry(), QRect(96, 40, 377, 113));
  auto* message = f->findChild<QLabel*>("Message");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(zone->widget(), message);
  EXPECT_EQ(message->text(), texte);
  f->show();
  // Lets the pending layout requests run before the sizes are measured.
  QCoreApplication::sendPostedEvents();
  // These two checks show that no text is cut: the label is as high as its wrapped text needs and
  // no wider than the visible part.
  EXPECT_GE(message->height(), message->heightForWidth(message->width()));
  EXPECT_LE(message->width(), zone->viewport()->width());
  QScrollBar* barre = zone->verticalScrollBar();
  // A maximum of 0 would mean there is nothing to scroll, and the clicks below would prove
  // nothing.
  ASSERT_GT(barre->maximum(), 0);
  // The bar's down arrow, at its bottom.
  for (int i = 0; i < 200 && barre->value() < barre->maximum(); ++i)
    QTest::mouseClick(barre, Qt::LeftButton, {}, QPoint(barre->width() / 2, barre->height() - 3));
  EXPECT_EQ(barre->value(), barre->maximum());
  // The label's position is relative to the viewport, so equal bottoms mean that its last line is
  // in view.
  EXPECT_EQ(message->geometry().bottom(), zone->viewport()->rect().bottom());

  std::unique_ptr<TVekMessageForm> court(CreerFicheMessage("Court", "", GenreInformation, Boutons({BoutonOK})));
  EXPECT_EQ(court->findChild<QScrollArea*>(), nullptr);
  EXPECT_EQ(court->findChild<QLabel*>("Message")->geometry(), QRect(96, 40, 377, 113));
}

TEST(VekMessage, MessageRetreciQuandLaDerniereLigneSeraitCourte) {
  // 400 mod 377 = 23, which is under 75, so the last line would be short and the width drops by 75
  // to 302. An exact fit counts as short too: 377 mod 377 = 0.
  EXPECT_EQ(LargeurMessageAjustee(400, 2, 377), 302);
  EXPECT_EQ(LargeurMessageAjustee(400, 1, 377), 377);
  EXPECT_EQ(LargeurMessageAjustee(300, 3, 377), 377);
  EXPECT_EQ(LargeurMessageAjustee(377, 2, 377), 302);
  // 2000 mod 377 = 115 >= 75: left as it is.
  EXPECT_EQ(LargeurMessageAjustee(2000, 2, 377), 377);
}

TEST(VekMessage, FacteurDePoliceSelonLaResolution) {
  EXPECT_FLOAT_EQ(FacteurPoliceDpi(96), 1.0f);
  // Not the plain ratio 96 / 120 = 0.8: 19/24 is about 0.792.
  EXPECT_FLOAT_EQ(FacteurPoliceDpi(120), 19.0f / 24.0f);
  const float f120 = FacteurPoliceDpi(120);
  EXPECT_EQ(PointsEchelle(12, f120), 10);  // 9.5 goes to the even neighbour
  EXPECT_EQ(PointsEchelle(24, f120), 19);
  EXPECT_EQ(PointsEchelle(12, 1.0f), 12);
  EXPECT_EQ(PointsEchelle(5, 0.5f), 2);  // 2.5 -> 2, where qRound would give 3
}

TEST(VekMessage, RappelsAutourDeLAffichageMemeSurException) {
  int avant = 0, apres = 0;
  TVekMessageForm* vue = nullptr;
  QuandModal([](QWidget* w) { w->close(); });
  AfficherMessage(
      true, "m", "", GenreInformation, Boutons({BoutonOK}),
      [&](TVekMessageForm* f) { ++avant; vue = f; },
      [&](TVekMessageForm* f) { ++apres; EXPECT_EQ(f, vue); }, 7);
  EXPECT_EQ(avant, 1);
  EXPECT_EQ(apres, 1);

  apres = 0;
  // No QuandModal is armed here: the first callback throws before the box is shown, so nothing has
  // to close it. The second callback must still run, and the exception must reach the caller.
  EXPECT_THROW(AfficherMessage(
                   true, "m", "", GenreInformation, Boutons({BoutonOK}),
                   [](TVekMessageForm*) { throw std::runtime_error("avant"); }, [&](TVekMessageForm*) { ++apres; }, 0),
               std::runtime_error);
  EXPECT_EQ(apres, 1);
  // A box left modal would block input in the tests that follow.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// While the box is up, keys sent to the window behind it (a grid's entry field that kept the
// focus) do not reach it; the box answers its own keys and says which program speaks.
TEST(VekMessage, LesTouchesNAtteignentPasLaFenetreDerriere) {
  QWidget derriere;
  auto* champ = new QLineEdit(&derriere);
  derriere.show();
  champ->setFocus();
  QString titre;
  QuandModal([&](QWidget* w) {
    titre = w->windowTitle();
    // Sent straight to the field, whichever window is active; a character let through would show
    // in champ->text().
    QTest::keyClick(champ, Qt::Key_1, Qt::ShiftModifier);
    QTest::keyClick(champ, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Return);
  });
  EXPECT_EQ(AfficherMessage(true, "Refus", "", GenreAlerte, Boutons({BoutonOK}), nullptr, nullptr, 0), mrOk);
  EXPECT_EQ(titre, NomApplication);
  EXPECT_FALSE(titre.isEmpty());
  EXPECT_EQ(champ->text(), QString());
  QTest::keyClicks(champ, "3");  // once the box is gone, the keys reach the field again
  EXPECT_EQ(champ->text(), QStringLiteral("3"));
}

TEST(VekMessage, InteractionInstalleeMontreLaVraieBoite) {
  InstallerInteractionGraphique();
  QuandModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
  const int32_t r = ::AfficherMessage(true, "Question", "", GenreConfirmation, Boutons({BoutonOui, BoutonNon}));
  // Removed before the check, so that later tests do not find it installed even if this one fails.
  FixerInteraction(nullptr);
  EXPECT_EQ(r, mrYes);
}

}  // namespace
