// The student list, resource list 5: every student of the base. In area 1 up to twenty columns
// chosen through the column catalogue, two sort cursors, a creation row and in-place editing of
// name, first names, class, birth date and sex; elsewhere name, first names and class under one
// sort cursor. Its selection is the students' selection of the whole program. The form is
// resident and lends its panels.
#pragma once

#include "EcnDonnees.h"
#include "KalColon.h"
#include "KalEleve.h"
#include "KalTextesListes.h"
#include "VekSpeedButton.h"

#include <QString>

#include <cstdint>
#include <vector>

// A row to list: the student's record number, and the value the list keeps for its own use.
struct RangeeEleve {
  uint32_t Numero;
  int32_t Valeur;
};

class TFicheListeEleves : public TFicheListeRessource {
 public:
  explicit TFicheListeEleves(QWidget* Parent = nullptr);
  ~TFicheListeEleves() override;
  // Opens the column editor (head of establishment, area 1).
  TVekSpeedButton* SButtonEditerColonnesEleves;
  void Retailler() override;
  // NoterSelectionEleves.
  void SurSelection() override;
  // Keys of every sort record from the columns under the cursors, the rows in their order.
  void TrierLesEleves();

  // The column operations of the in-place editing (the list's Editer events).
  void ModifierNomEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void ModifierPrenomEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void ModifierClasseEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void ModifierNaissanceEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void ModifierSexeEleve(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);

 protected:
  void DefinirColonnes() override;
  void RemplirLignes() override;
  void LibererTri() override;
  QString TexteTitre() const override;
  bool AvecSelecteurPeriode() const override { return true; }
  // The columns chosen through the catalogue are the master list's, in area 1.
  bool AvecCatalogue() const override;
  // The name, first-name and class columns widened, in that order, to their texts as far as the
  // room of the list goes.
  void AjusterLargeurs() override;

 private:
  // Whether the column is under a sort cursor; then the list is rebuilt at the end of a walk.
  bool TrieSur(const QString& Colonne) const;
  void RafraichirSiTrie(const QString& Colonne, int32_t ARow, bool Continuer);
  // The sort table loaded from these rows (their keys are set from the cursors' columns).
  void ChargerLesEleves(const std::vector<RangeeEleve>& Rangees);
  bool FRemplissage = false;
};

inline TFicheListeEleves* FicheListeEleves = nullptr;

// A copy of the first selected student, or of the student being created; cleared when none.
extern TypeEleve EleveCourant;
// One sort record per student while the list is active (index 1: the keys; 2: record number).
extern TypeLigneTri* TableTriEleves;
// The columns under the two sort cursors (kept with the display settings); empty means
// "ColEleveNom" and "ColElevePrenom".
extern ChaineCourte<30>& ColonneTriEleves1;
extern ChaineCourte<30>& ColonneTriEleves2;

// Registers resource list 5 (at start-up, once the form exists), with its menu commands.
void InstallerListeEleves();

void RafraichirListeEleves();
void NoterSelectionEleves();
// Asks, deletes the selected students the user agrees to, selects again those kept.
void SupprimerElevesSelectionnes();
void SelectionnerTousEleves();
// The selection set becomes a copy of Ensemble; the list's visible selection is emptied.
void RemplacerSelectionEleves(const TypeTableauIndices& Ensemble);
void ViderSelectionEleves();
// Makes current, in TableEleves, the student of the n-th selected row (from 1) of the student
// list on screen: the students of the selected classes or groups when shown, else this list
// (its selection set while it is not active). False when there is no such row.
bool PositionnerEleveLigne(int32_t n);

// The sort key of column Numero (NumeroColonneEleve) for the current student; false for a
// column without key.
bool CleTriEleve(uint8_t Numero, ChaineCourte<40>& Cle);

