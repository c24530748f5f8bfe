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
