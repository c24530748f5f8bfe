#include "EcnChoixDate.h"

#include "EcnInactivite.h"
#include "InteractionScriptee.h"
#include "VekPanel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ChoixDate, PlaceDansLaFenetrePrincipale) {
  const QRect principale(100, 50, 800, 600);  // right edge 900, bottom 650
  const QSize taille(218, 281);
  struct Cas {
    QPoint Point, Attendu;
  };
  const Cas cas[] = {
      {{300, 200}, {300, 200}},
      {{850, 620}, {682, 369}},  // near the bottom-right corner: shifted up and left
      {{850, 100}, {682, 100}},
      {{120, 640}, {120, 369}},
  };
  for (const Cas& c : cas) EXPECT_EQ(PositionChoixDate(c.Point, principale, taille), c.Attendu) << c.Point.x();
}

// Runs ChoisirDate while Action acts on the dialog once it shows.
bool Choisir(TypeDate& Date, TypeDate Min, const std::function<void(TFicheChoixDate&)>& Action) {
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    if (FicheChoixDate == nullptr || !FicheChoixDate->isVisible()) return;
    pilote.stop();
    Action(*FicheChoixDate);
  });
  pilote.start(20);
  const bool ok = ChoisirDate(QStringLiteral("Date du conseil"), QPoint(10, 10), Date, Min, 0);
  LibererFichesDifferees();
  return ok;
}

TEST(ChoixDate, OkAucuneDateEtAnnuler) {
  const TypeDate depart = DateVersJours(QDate(2026, 12, 10));
  TypeDate date = depart;
  QString titre;
  EXPECT_TRUE(Choisir(date, 0, [&](TFicheChoixDate& f) {
    titre = f.windowTitle();
    EXPECT_EQ(f.Calendrier->selectedDate(), QDate(2026, 12, 10));
    f.Calendrier->setSelectedDate(QDate(2026, 12, 17));
    f.BtnOk->click();
  }));
  EXPECT_EQ(titre, "Date du conseil");
  EXPECT_EQ(date, DateVersJours(QDate(2026, 12, 17)));

  EXPECT_TRUE(Choisir(date, 0, [](TFicheChoixDate& f) {
    QTest::mouseClick(f.PanelAucune, Qt::LeftButton, {}, QPoint(5, 5));
  }));
  EXPECT_EQ(date, 0);

  date = depart;
  EXPECT_FALSE(Choisir(date, 0, [](TFicheChoixDate& f) { f.BtnCancel->click(); }));
  EXPECT_EQ(date, depart);
}

TEST(ChoixDate, PasAvantLaDateMinimale) {
  TypeDate date = DateVersJours(QDate(2026, 12, 10));
  EXPECT_TRUE(Choisir(date, DateVersJours(QDate(2026, 12, 5)), [](TFicheChoixDate& f) {
    f.Calendrier->setSelectedDate(QDate(2026, 12, 1));
    f.BtnOk->click();
  }));
  EXPECT_EQ(date, DateVersJours(QDate(2026, 12, 5)));  // the earlier day cannot be chosen
}

// A date already before the earliest one (an absence of last year) is shown as it is: OK
// does not move it to the earliest day but refuses it with a message; a day of the year is
// then taken, or Annuler leaves the date as it was.
TEST(ChoixDate, UneDateAvantLeMinimumNEstPasDeplacee) {
  InteractionScriptee interaction;
  FixerInteraction(&interaction);
  const TypeDate avant = DateVersJours(QDate(2026, 12, 1)), minimum = DateVersJours(QDate(2026, 12, 5));
  const QString refus = QStringLiteral("La date choisie (") + QLocale().toString(QDate(2026, 12, 1), QLocale::ShortFormat) +
                        QStringLiteral(") est antérieure au premier jour possible (") +
                        QLocale().toString(QDate(2026, 12, 5), QLocale::ShortFormat) + QStringLiteral(").");
  TypeDate date = avant;
  QDate montree;
  bool resteOuvert = false;
  EXPECT_FALSE(Choisir(date, minimum, [&](TFicheChoixDate& f) {
    montree = f.Calendrier->selectedDate();
    f.BtnOk->click();
    resteOuvert = f.isVisible();
    f.BtnCancel->click();
  }));
  EXPECT_EQ(montree, QDate(2026, 12, 1));
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(interaction.Messages, std::vector<QString>{refus});
  EXPECT_EQ(date, avant);

  EXPECT_TRUE(Choisir(date, minimum, [](TFicheChoixDate& f) {
    f.Calendrier->setSelectedDate(QDate(2026, 12, 8));
    f.BtnOk->click();
  }));
  EXPECT_EQ(date, DateVersJours(QDate(2026, 12, 8)));
  FixerInteraction(nullptr);
}

}  // namespace
