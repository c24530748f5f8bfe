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

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeView>

// The program's own save dialog, answered as a user does: Chemin typed over the proposed name,
// then saved. What the dialog proposed is kept.
class RepondreDialoguePdf {
 public:
  explicit RepondreDialoguePdf(const QString& Chemin) {
    InstallerQuestionFichierImpression();
    QObject::connect(&FMinuterie, &QTimer::timeout, [this, Chemin] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (d == nullptr || !d->isVisible()) return;
      FMinuterie.stop();
      Propose = d->selectedFiles().value(0);
      if (auto* vue = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QHeaderView* h = vue->header();
        ColonnesEntieres = h->length() <= vue->viewport()->width();
        for (int i = 0; i < h->count(); ++i)
          if (!h->isSectionHidden(i) && h->sectionSize(i) < h->sectionSizeHint(i)) ColonnesEntieres = false;
      }
      auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (nom == nullptr) {
        d->reject();
        return;
      }
      nom->setFocus();
      nom->selectAll();
      QTest::keyClicks(nom, Chemin);
      QTest::qWait(100);
      if (QCompleter* c = nom->completer(); c != nullptr && c->popup() != nullptr && c->popup()->isVisible())
        QTest::keyClick(c->popup(), Qt::Key_Escape);
      QTest::keyClick(nom, Qt::Key_Return);
      // Offscreen the key does not reach Qt's own "Enregistrer": its action then.
      QPointer<QFileDialog> ouvert(d);
      if (d->isVisible()) static_cast<QDialog*>(d)->accept();
      // A dialog that refused the answer is closed, so the test goes on and fails.
      QPointer<QFileDialog> garde(ouvert);
      QTimer::singleShot(2000, [garde, this] {
        if (garde.isNull() || !garde->isVisible()) return;
        Refuse = garde->directory().path() + u'|' + garde->selectedFiles().join(u'|');
        garde->reject();
      });
    });
    FMinuterie.start(5);
  }
  ~RepondreDialoguePdf() { FixerQuestionFichierImpression(nullptr); }
  RepondreDialoguePdf(const RepondreDialoguePdf&) = delete;
  RepondreDialoguePdf& operator=(const RepondreDialoguePdf&) = delete;
  QString Propose;
  // Every column title of the detailed view had its whole width.
  bool ColonnesEntieres = false;
  // What the dialog showed when it kept the answer (its folder and selection).
  QString Refuse;

 private:
  QTimer FMinuterie;
};
