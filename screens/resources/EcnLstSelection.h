#pragma once

// ---- The label-list dialog: a short list of labels to pick from, laid out by its caller ----

#include "VCLListeTriee.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TFicheListeSelection : public QDialog {
 public:
  explicit TFicheListeSelection(QWidget* Parent = nullptr);

  QPlainTextEdit* MemoCommentaire;
  TVekSortedStringList* ListeSelection;
  QWidget* PanelBoutons;
  QPushButton* BtnValider;
  QPushButton* BtnAnnuler;

  // Set by the caller's set-up routine.
  int32_t NombreLignes = 0;
  std::function<void(TVekSortedStringList*)> SurSelectionAppelant;
  std::function<void()> SurValidation;

  // Rows, height and width from the list, placed at Point.
  void DisposerListeSelection(const QPoint& Point, const QString& Commentaire);
  void ListeSelectionSurSelection();
};

using TPreparationListeSelection = std::function<void(TFicheListeSelection& Fiche)>;

// Shows the dialog set up by Preparation; 1 when closed with "Valider", 2 otherwise (and at once
// without a set-up routine).
int32_t ExecuterListeSelection(const QPoint& Point, const QString& Titre, const QString& Commentaire,
                               const TPreparationListeSelection& Preparation,
                               const std::function<void()>& Validation = {});

// One pick among rows of texts (columns: title and width); the chosen row from 1, or 0.
int32_t ChoisirLigneListeSelection(const QPoint& Point, const QString& Titre,
                                   const std::vector<std::pair<QString, int32_t>>& Colonnes,
                                   const std::vector<QStringList>& Lignes);

inline TFicheListeSelection* FicheListeSelection = nullptr;
