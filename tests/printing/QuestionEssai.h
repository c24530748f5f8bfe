// The PDF file question, scripted: what was proposed, and the answer (empty: cancelled).
#pragma once

#include "SortieImpression.h"

#include <QString>

#include <utility>
#include <vector>

struct QuestionScriptee : TQuestionFichierImpression {
  std::vector<std::pair<QString, QString>> Posees;  // folder and name proposed
  QString Reponse;
  bool ChoisirFichierPdf(const QString& Dossier, const QString& Nom, QString& Chemin) override {
    Posees.emplace_back(Dossier, Nom);
    Chemin = Reponse;
    return !Reponse.isEmpty();
  }
};

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// The program's own save dialog, answered as a user does: Chemin typed over the proposed name,
// then its save button clicked. What the dialog proposed is kept.
class RepondreDialoguePdf {
 public:
  explicit RepondreDialoguePdf(const QString& Chemin) {
    InstallerQuestionFichierImpression();
    QObject::connect(&FMinuterie, &QTimer::timeout, [this, Chemin] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      FMinuterie.stop();
      Propose = d->selectedFiles().value(0);
      auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* boutons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (nom == nullptr || boutons == nullptr) {
        d->reject();
        return;
      }
      nom->setFocus();
      nom->selectAll();
      QTest::keyClicks(nom, Chemin);
      for (QAbstractButton* b : boutons->buttons())
        if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole) QTest::mouseClick(b, Qt::LeftButton);
    });
    FMinuterie.start(5);
  }
  ~RepondreDialoguePdf() { FixerQuestionFichierImpression(nullptr); }
  RepondreDialoguePdf(const RepondreDialoguePdf&) = delete;
  RepondreDialoguePdf& operator=(const RepondreDialoguePdf&) = delete;
  QString Propose;

 private:
  QTimer FMinuterie;
};
