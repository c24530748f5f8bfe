/*
 * Tests a student's absence page docked in a host panel: entering an absence through its creation
 * row, its size, a refused date and the teacher's view. The creation walk opens date and list
 * dialogs one after the other and returns only at its end, so a Dialogues object holding the
 * answers in order must exist before SaisirLigneCreation is called. The student comes from the
 * selection of resource list 5, and the messages are collected by the scripted interaction.
 */
#include "EcnAffAbsence.h"

#include "../../model/EcoleAbsences.h"
#include "EcnChoixDate.h"
#include "EcnInactivite.h"
#include "EcnLstSelection.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnSequence.h"
#include "InteractionScriptee.h"
#include "KalAffAbsence.h"
#include "KalFichier.h"
#include "KalProfesseur.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// Answers the date and list dialogs of a walk in turn, as they open.
class Dialogues {
 public:
  using Reponse = std::function<void()>;
  // Polls every 5 ms from within the event loops of the dialogs. Ouverts counts the answered
  // dialogs only: once the answers run out, a further dialog is neither counted nor closed.
  explicit Dialogues(std::deque<Reponse> Reponses) : FReponses(std::move(Reponses)) {
    QObject::connect(&FPilote, &QTimer::timeout, [this] {
      QWidget* d = nullptr;
      if (FicheChoixDate != nullptr && FicheChoixDate->isVisible()) d = FicheChoixDate;
      // Tested second, so the list dialog wins if both are visible.
      if (FicheListeSelection != nullptr && FicheListeSelection->isVisible()) d = FicheListeSelection;
      // A dialog shown again after closing is a new question.
      if (d == nullptr) FDernier = nullptr;
      // A dialog stays visible over several ticks; comparing with the last one answered keeps it
      // from using up the next answer.
      if (d == nullptr || d == FDernier.data() || FReponses.empty()) return;
      FDernier = d;
      ++Ouverts;
      // Taken out of the queue before it runs: the answer may let events through, and a nested
      // tick must find the next answer at the front.
      Reponse r = std::move(FReponses.front());
      FReponses.pop_front();
      r();
    });
    FPilote.start(5);
  }
  int Ouverts = 0;

 private:
  std::deque<Reponse> FReponses;
  QTimer FPilote;
  // Becomes null when the dialog is destroyed, so a new dialog allocated at the same address is
  // not taken for the old one.
  QPointer<QWidget> FDernier;
};

// The global dialog is read when the answer runs, not when the queue is built, since it may not
// exist yet.
Dialogues::Reponse Date(QDate d) {
  return [d] {
    FicheChoixDate->Calendrier->setSelectedDate(d);
    FicheChoixDate->BtnOk->click();
  };
}

// Titre, when given, receives the window title before the click that closes the dialog; it must
// outlive the walk.
Dialogues::Reponse Ligne(uint32_t l, QString* Titre = nullptr) {
  return [l, Titre] {
    if (Titre != nullptr) *Titre = FicheListeSelection->windowTitle();
    // As a click: that row alone (the dialog may open on another one).
    FicheListeSelection->ListeSelection->ViderSelection();
    FicheListeSelection->ListeSelection->SelectionnerLigne(l);
    FicheListeSelection->ListeSelection->Liste()->NotifierSelection();
    FicheListeSelection->BtnValider->click();
  };
}

Dialogues::Reponse Annuler() {
  return [] { FicheListeSelection->BtnAnnuler->click(); };
}

class PageAbsences : public ::testing::Test, public EcoleAbsences {
 protected:
  InteractionScriptee Interaction;
  TVekPanel Hote;

  void SetUp() override {
    ProfesseurCourant = 0;
    Creer();
    FixerInteraction(&Interaction);
    FixerMarquageBase([] {});
    ListeRessourceCourante = 5;
    ViderEnsemble(DescripteursListesRessources[5].Selection);
    AjouterElement(Yann, DescripteursListesRessources[5].Selection);
    Hote.resize(640, 400);
  }
  // The page goes first, then the forms whose release was deferred, and the tables last. The
  // interaction is detached because it is a member of this fixture and dies with it.
  void TearDown() override {
    MasquerAbsencesEleve();
    LibererFichesDifferees();
    EffacerActionDifferee();
    DescripteursListesRessources[5] = DescripteurListeRessource{};
    ListeRessourceCourante = 0;
    ProfesseurCourant = 0;
    FixerMarquageBase(nullptr);
    FixerInteraction(nullptr);
    DetruireToutesTables();
    ReinitialiserEtat();
  }
  static TFicheAbsencesEleve* Fiche() { return FicheAbsencesEleve; }
};

TEST_F(PageAbsences, UneAbsenceSaisieParLaMarcheDeCreation) {
  Absence(Yann, Aucun, A(3, 8), A(3, 13), 1.0f);
  AfficherAbsencesEleve(&Hote);
  Hote.show();
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_EQ(Fiche()->LabelTitreAbsences->text(), QStringLiteral("Liste des absences de Le Gall Yann"));
  TVekStringList* l = Fiche()->ListeAbsences;
  // Two fixed rows, the header and the creation row, plus the one absence recorded above.
  EXPECT_EQ(l->RowCount(), 2 + 1);
  QString debut, fin, motif;
  // One answer for each step of the walk: start date, first sequence, end date, last sequence,
  // reason.
  Dialogues d({Date(QDate(2024, 9, 3)), Ligne(1, &debut), Date(QDate(2024, 9, 3)), Ligne(4, &fin),
               Ligne(2, &motif)});
  l->SaisirLigneCreation({1, 1});
  EXPECT_EQ(d.Ouverts, 5);
  EXPECT_EQ(debut, QString::fromUtf8("Début d'absence: première séquence"));
  EXPECT_EQ(fin, QString::fromUtf8("Fin d'absence: dernière séquence"));
  EXPECT_EQ(motif, QStringLiteral("Motif de l'absence (Code GEP)"));
  const auto v = AbsencesDe(Yann);
  // The new absence comes first because it is earlier: 3 September with rows 1 and 4 gives A(1, 8)
  // to A(1, 12), ahead of the existing one that starts at A(3, 8).
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(TypeDate{v[0].Debut}, A(1, 8));
  EXPECT_EQ(TypeDate{v[0].Fin}, A(1, 12));
  EXPECT_EQ(int32_t{v[0].Motif}, static_cast<int32_t>(Maladie));
  EXPECT_EQ(l->RowCount(), 2 + 2);
  Hote.grab().save(QStringLiteral("/tmp/page-absences.png"));
}

// The record's page is sized before the page docks into it: the page takes that size at once,
// so that the list shows its creation row.
TEST_F(PageAbsences, LaPagePrendLaTailleDeSonHoteDesQuElleYEstPlacee) {
  Hote.show();
  AfficherAbsencesEleve(&Hote);
  ASSERT_NE(Fiche(), nullptr);
  EXPECT_EQ(Fiche()->PanelAffichageAbsences->size(), Hote.size());
  TVekStringList* l = Fiche()->ListeAbsences;
  // The creation row is the last fixed row, index FixedRows() - 1; its bottom edge must lie inside
  // the list.
  EXPECT_GT(l->height(), l->CellRect(0, l->FixedRows() - 1).bottom());
}

// The calendar starts on the first day of the year: only a day past its end can be refused.
TEST_F(PageAbsences, UneDateHorsDeLAnneeEstRefuseeEtLaMarcheResteSurLaCellule) {
  AfficherAbsencesEleve(&Hote);
  Hote.show();
  // The first date is refused with a message, the second is accepted, and the list of sequences
  // that follows is cancelled: three dialogs, one message.
  Dialogues d({Date(QDate(2025, 9, 2)), Date(QDate(2024, 9, 2)), Annuler()});
  Fiche()->ListeAbsences->SaisirLigneCreation({1, 1});
  EXPECT_EQ(d.Ouverts, 3) << "la date refusée est redemandée, puis la séquence";
  ASSERT_EQ(Interaction.Messages.size(), 1u);
  EXPECT_EQ(Interaction.Messages[0], QStringLiteral("02/09/2025 n'est pas une date valide"));
  EXPECT_TRUE(AbsencesDe(Yann).empty()) << "la séquence annulée arrête la marche";
  ASSERT_TRUE(AllerRangSequenceAbsence(1));
  EXPECT_EQ(SequenceChoisie, 1);
}

TEST_F(PageAbsences, UnEnseignantNAPasDeLigneDeCreation) {
  ProfesseurCourant = 2;
  Absence(Yann, Aucun, A(3, 8), A(3, 13), 1.0f);
  AfficherAbsencesEleve(&Hote);
  TVekStringList* l = Fiche()->ListeAbsences;
  // Only the header stays fixed for a teacher; the existing absence is still listed, hence 1 + 1
  // rows below.
  EXPECT_EQ(l->FixedRows(), 1);
  EXPECT_EQ(l->VekOptions() & (AvecCreation | AvecSuppression | AvecModification), 0);
  EXPECT_EQ(l->RowCount(), 1 + 1);
}

}  // namespace
