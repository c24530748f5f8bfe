#pragma once

// ---- The label-list dialog: a short list of labels to pick from, and to create, rename or
// delete at the same time; laid out by its caller's set-up routine ----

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

  // Set by the caller's set-up routine (columns and options go on the list itself).
  int32_t NombreLignes = 0;
  int32_t LigneInitiale = 0;  // the data row selected when the dialog shows (0: none)
  std::function<bool(TVekSortedStringList*, TListCoord)> SurAccederAuPremierAppelant;
  std::function<bool(TVekSortedStringList*, TListCoord)> SurAvancerAppelant;
  std::function<void(TVekSortedStringList*)> SurSelectionAppelant;
  std::function<void(TVekSortedStringList*)> SurSuppressionAppelant;
  std::function<void(TVekSortedStringList*)> SurSauverPointeursAppelant;
  std::function<void(TVekSortedStringList*)> SurRestaurerPointeursAppelant;
  std::function<QString(TVekSortedStringList*, int, int)> SurAccederInfoFantomeAppelant;
  std::function<void()> SurValidation;

  // Rows, height and width from the list, placed at Point.
  void DisposerListeSelection(const QPoint& Point, const QString& Commentaire);
  // Sets the rows again after the caller changed their number.
  void FixerLignes();

  // Handlers of the list's events, handed on to the caller's callbacks.
  void ListeSelectionSurSelection();
  bool ListeSelectionSurAccederAuPremier(TListCoord Cellule);
  bool SurAvancer(TListCoord Cellule);
  void SurSauverPointeurs();
  void SurRestaurerPointeurs();
  QString SurAccederInfoFantome(int Colonne, int Ligne);
  int SurParseur(const QString& Texte);
  void SurSuppression();
  void ListeSelectionKeyDown(int& Touche);
  void FormShow();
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

// The editor of the report-card subject groups; true when closed with "Valider", the chosen
// group then being the current record of TableSurMatieres.
bool EditerSurMatieres();
// What an entry of a group's label does: a new group on the creation row, else the current group
// renamed. A label already taken is refused (beep and message); true when stored.
bool EnregistrerLibelleSurMatiere(bool Creation, const QString& Libelle);
// Deletes the current group unless a service uses it (then the refusal); true when deleted.
bool SupprimerSurMatiereCourante();

inline TFicheListeSelection* FicheListeSelection = nullptr;

// The drawing of the dialogs' lists, shared by the set-up routines of other units: a bold
// black centred title, the navy "Nouveau" of the creation row, a plain left-aligned cell.
TProcedureDessin DessinTitreListeSelection(const QString& Titre);
TProcedureDessin DessinCreationListeSelection(const QString& Texte);
void EcrireCelluleListeSelection(TVekStringList* L, const QRect& R, const QString& Texte);
