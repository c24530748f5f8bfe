/*
 * Asks the user for one day in a modal calendar. ChoisirDate makes a new form, places it, gives it
 * the limits and the starting day, runs it, and copies DateChoisie back to the caller only when
 * the form was accepted. OK passes through BtnOkClick, which checks the limits and may keep the
 * form open, while the "Aucune date" panel accepts 0 without that check. The form is held in the
 * global FicheChoixDate until its deferred release.
 */
#include "EcnChoixDate.h"

#include "AjustementTexte.h"
#include "EcnAffAbsence.h"
#include "EcnInactivite.h"
#include "EcnPrincipal.h"
#include "Interaction.h"
#include "Saisies.h"
#include "VekPanel.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace {

// A panel that acts as a button.
class TPanneauBouton : public TVekPanel {
 public:
  using TVekPanel::TVekPanel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The button must be released inside the panel, so dragging off it before letting go cancels
    // the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick();
  }
};

// The weekday names of the calendar's header in a font that writes them whole in a day's
// column (the text margins of a cell left out): lowered down to the floor, then one letter.
void AjusterJoursCalendrier(QCalendarWidget* Calendrier) {
  // The width is read here, so the calendar must have its final geometry before the call. With the
  // 217 pixels set below, a column leaves 217 / 7 - 8 = 23 pixels for the name.
  const int colonne = Calendrier->width() / 7 - 8;
  QFont police = Calendrier->font();
  const QLocale langue = Calendrier->locale();
  QString plusLong;
  for (int j = 1; j <= 7; ++j) {
    const QString nom = langue.dayName(j, QLocale::ShortFormat);
    if (QFontMetrics(police).horizontalAdvance(nom) > QFontMetrics(police).horizontalAdvance(plusLong)) plusLong = nom;
  }
  // The widest name decides for all seven. If the text comes back changed, it did not fit even in
  // the reduced font, and the header turns to single letters.
  const QString ajuste = AjusterTexteLigne(police, nullptr, plusLong, colonne);
  QTextCharFormat format = Calendrier->headerTextFormat();
  format.setFont(police);
  Calendrier->setHeaderTextFormat(format);
  Calendrier->setHorizontalHeaderFormat(ajuste == plusLong ? QCalendarWidget::ShortDayNames
                                                           : QCalendarWidget::SingleLetterDayNames);
}

}  // namespace

TFicheChoixDate::TFicheChoixDate(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FicheChoixDate"));
  setWindowTitle(QStringLiteral("Choix de la date"));
  setFixedSize(212, 255);
  auto* aucune = new TPanneauBouton(this);
  aucune->setObjectName(QStringLiteral("PanelAucune"));
  aucune->SetCaption(QStringLiteral("Aucune date"));
  aucune->setGeometry(54, 8, 105, 25);
  aucune->OnClick = [this] { PanelAucuneClick(); };
  PanelAucune = aucune;
  Calendrier = new QCalendarWidget(this);
  Calendrier->setObjectName(QStringLiteral("Calendrier"));
  Calendrier->setGeometry(0, 40, 217, 177);
  Calendrier->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  AjusterJoursCalendrier(Calendrier);
  BtnOk = new QPushButton(QStringLiteral("OK"), this);
  BtnOk->setGeometry(52, 224, 75, 25);
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Annuler"), this);
  BtnCancel->setGeometry(132, 224, 75, 25);
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // An absence always needs a date: no "Aucune date" while the absences page is shown.
  if (AbsencesEleveAffichee) {
    // The calendar takes the place of the hidden panel, 40 pixels higher, and the buttons follow
    // by the same amount (224 - 40 = 184).
    PanelAucune->hide();
    Calendrier->move(0, 0);
    BtnOk->move(BtnOk->x(), 184);
    BtnCancel->move(BtnCancel->x(), 184);
    setFixedSize(width(), 242);
    EtatSaisie = 0;
  }
}

// Both limits are rounded down to whole days, so a limit with a time part admits its entire day:
// with DateMin 45000.75, day 45000 is accepted. A refusal returns before accept(), which leaves
// the dialog open for another choice.
void TFicheChoixDate::BtnOkClick() {
  const TypeDate choisie = DateVersJours(Calendrier->selectedDate());
  const auto texte = [](TypeDate Jour) { return QLocale().toString(JoursVersDate(std::floor(Jour)), QLocale::ShortFormat); };
  QString refus;
  if (DateMin > 0 && choisie < std::floor(DateMin))
    refus = QStringLiteral("La date choisie (") + texte(choisie) + QStringLiteral(") est antérieure au premier jour possible (") +
            texte(DateMin) + QStringLiteral(").");
  else if (DateMax > 0 && choisie > std::floor(DateMax))
    refus = QStringLiteral("La date choisie (") + texte(choisie) + QStringLiteral(") est postérieure au dernier jour possible (") +
            texte(DateMax) + QStringLiteral(").");
  if (!refus.isEmpty()) {
    AfficherMessage(true, refus, QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  DateChoisie = choisie;
  accept();
}

void TFicheChoixDate::PanelAucuneClick() {
  DateChoisie = 0;
  accept();
}

// The corner only ever moves up or left from Point. With a main window at top 0 and 600 high and a
// dialog 255 high, a click at 500 gives min(500, 345) = 345. The edges are computed as top +
// height because QRect::bottom() is one pixel less.
QPoint PositionChoixDate(const QPoint& Point, const QRect& Principale, const QSize& Taille) {
  const int haut = std::min(Point.y(), Principale.top() + Principale.height() - Taille.height());
  const int gauche = std::min(Point.x(), Principale.left() + Principale.width() - Taille.width());
  return {gauche, haut};
}

bool ChoisirDate(const QString& Titre, const QPoint& Point, TypeDate& Date, TypeDate DateMin, TypeDate DateMax) {
  EffacerActionDifferee();
  // A form left from an earlier call may still await its deferred release; once that is cancelled
  // it is deleted here, before the pointer takes the new form.
  if (FicheChoixDate != nullptr && AnnulerLiberationFiche(FicheChoixDate)) delete FicheChoixDate;
  FicheChoixDate = new TFicheChoixDate;
  TFicheChoixDate& fiche = *FicheChoixDate;
  if (!Titre.isEmpty()) fiche.setWindowTitle(Titre);
  // Without a main window, a 4000 by 4000 area stands in for it.
  const QRect principale = EcranPrincipal != nullptr ? EcranPrincipal->frameGeometry() : QRect(QPoint(0, 0), QSize(4000, 4000));
  // Before the first show, the frame size may not include the window's borders yet, so the larger
  // of the two sizes is used.
  fiche.move(PositionChoixDate(Point, principale, fiche.frameGeometry().size().expandedTo(fiche.size())));
  fiche.DateMin = DateMin;
  fiche.DateMax = DateMax;
  // The calendar would move a date outside its bounds onto them: such a date is shown as it
  // is, and OK refuses it.
  const bool horsBornes = Date > 0 && ((DateMin > 0 && std::floor(Date) < std::floor(DateMin)) ||
                                       (DateMax > 0 && std::floor(Date) > std::floor(DateMax)));
  if (DateMin > 0 && !horsBornes) fiche.Calendrier->setMinimumDate(JoursVersDate(std::floor(DateMin)));
  if (DateMax > 0 && !horsBornes) fiche.Calendrier->setMaximumDate(JoursVersDate(std::floor(DateMax)));
  const QDate donnee = JoursVersDate(std::floor(Date));
  // Without a given date the calendar keeps its own starting day, which is today or the nearest
  // limit set above.
  if (Date > 0 && donnee.isValid()) fiche.Calendrier->setSelectedDate(donnee);
  fiche.DateChoisie = DateVersJours(fiche.Calendrier->selectedDate());
  const bool ok = fiche.exec() == QDialog::Accepted;
  // After a cancel the caller's Date keeps its value. DateChoisie is read before the form is
  // handed over for release.
  if (ok) Date = fiche.DateChoisie;
  LibererFicheDifferee(FicheChoixDate, &FicheChoixDate);
  return ok;
}
