// The resident group list (resource list 4), which lends its panels to the areas: each group's
// name, the classes of its students, its size and its notation type, sorted by one column;
// groups are created, renamed and deleted by the head of establishment.
#pragma once

#include "KalTextesListes.h"

#include "ChaineCourte.h"
#include "KalGroupe.h"
#include "Longset.h"
#include "EcnOnglets.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class TFicheListeGroupes : public QWidget {
 public:
  explicit TFicheListeGroupes(QWidget* Parent = nullptr);

  std::unique_ptr<TZoneEcran> ZoneListe;

  TVekPanel* PanelTitreGroupes;
  TVekPanel* TitreSelectionListeGroupes;
  TVekPanel* TitreListeGroupes;
  QLabel* LabelGroupes;
  TVekPanel* PanelPeriode;
  TVekPanel* PanelFenetreGroupes;
  TVekPanel* PanelListeGroupes;
  TVekSortedStringList* ListeGroupes;
  bool SelecteurPeriodeAffiche = false;

  // Columns for the current area.
  void DefinirColonnes();
  // "Groupes : [rows / ]groups" and the count of selected rows.
  void MettreAJourTitres();
  // Sorts the rows by the sort column, then by name, keeping the selection.
  void TrierLesGroupes();
};

inline TFicheListeGroupes* FicheListeGroupes = nullptr;

// One row of the sort table: the sort key, the name, the group's record number and its size.
struct LigneTriGroupe {
  QString Cle1;
  QString Cle2;
  uint32_t Numero = 0;
  uint32_t Effectif = 0;
};
extern std::vector<LigneTriGroupe> TableTriGroupes;
// The sort column of the list (kept with the display settings); empty means "ColGroupeNom".
extern ChaineCourte<30>& ColonneTriGroupes;
// The creation row's record: a copy of the current group after each selection change.
extern TypeGroupe GroupeCreation;

// Registers the list (kind 4) with the dispatcher for as long as its form lives.
void InstallerListeGroupes();

void ActiverListeGroupes(TVekPanel* Hote, uint8_t Argument);
void DesactiverListeGroupes();
void RafraichirListeGroupes();
void SauverSelectionGroupes(TypeTableauIndices& Ensemble);
void RestaurerSelectionGroupes(const TypeTableauIndices& Ensemble);
void ChoisirGroupesSelectionnes();
void SelectionnerTousGroupes();
void SupprimerGroupesSelectionnes();
void RetaillerListeGroupes();
// Unless the groups are the current resource list, their selection set becomes the groups of
// the selected students of the student list on screen.
void SelectionnerGroupesDesEleves();

// Builds the sort table from the listed groups and sorts it by the column of that catalogue
// name (the name when unknown).
void RemplirTableTriGroupes(const QString& Colonne);
// What the entry of the name cell does: a new group from GroupeCreation on the creation row,
// else the current group renamed. The name is trimmed; blanks only, or a duplicate, is refused
// with its beep and message.
bool EnregistrerNomGroupe(bool Creation, const QString& Nom);
