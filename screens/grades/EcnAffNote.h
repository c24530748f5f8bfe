// The grade-entry screen of the NOTES area, docked beside the resource list and the service
// pick list: the grid of the chosen service's students by assignments, typed in place, with
// the class row, the service's options for the period and the assignment dialog's doors.
#pragma once

#include "KalAffNote.h"
#include "VCLListeTriee.h"
#include "VekPanel.h"
#include "VekSpeedButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdint>

class TFicheAffichageNote : public QWidget {
 public:
  explicit TFicheAffichageNote(QWidget* Parent = nullptr);
  ~TFicheAffichageNote() override;

  TVekPanel* PanelNote;
  TVekPanel* PanelTitre;
  QPushButton* BtnCreer;
  TVekPanel* PanelTitreNote;
  TVekSpeedButton* BtnOrdreChronologique;
  TVekSpeedButton* BtnOrdreChronologiqueInverse;
  TVekSpeedButton* BtnOutil;
  TVekPanel* PanelGrilleNote;
  TVekSortedStringList* ListeEleves;
  TVekPanel* PanelNomEleve;
  QLabel* LabelNomEleve;
  TVekPanel* PanelMoyNette;
  TVekPanel* PanelMoyBrute;
  TVekPanel* PanelBonus;
  TVekStringList* ListeMoyennes;
  TVekPanel* PanelMoyenneClasse;
  TVekPanel* StatusBarInfos;
  TVekPanel* PanelOptions;
  TVekPanel* PanelActiverBonus;
  QCheckBox* CheckBoxBonus;
  TVekPanel* PanelArrondir;
  QLabel* LabelArrondir;
  QCheckBox* CheckBoxArrondiDixieme;
  QCheckBox* CheckBoxArrondiDemi;
  QCheckBox* CheckBoxArrondiPoint;
  TVekPanel* PanelPonderer;
  QLabel* LabelPonderer;
  QLabel* LabelNoteHaute;
  TVekPanel* PanelCoeffHaute;
  QLabel* LabelNoteBasse;
  TVekPanel* PanelCoeffBasse;
  TVekPanel* PanelMessage;
  QLabel* SBMessage;

  void DefinirColonnesGrilleNotes();
  void DefinirColonnesMoyennesClasse();
  void AjusterOptionsGrilleNotes();
  void DisposerGrilleNotes();
  // The class row and the grid rows redrawn after a change of figures.
  void RepeindreGrille();
  // After one cell's change: its row (the student's averages and the cell) and, in the class
  // row, the class averages and those of the model's assignment column Colonne (0: none).
  void RepeindreLigne(int32_t Ligne, uint32_t Colonne);

  // Events of the form.
  void BtnCreerClick();
  void BtnOrdreChronologiqueClick(TVekSpeedButton* Bouton);
  void BtnOutilClick();
  void PanelCoeffHauteClick();
  void PanelCoeffBasseClick();
  void CheckBoxArrondiMouseUp(QCheckBox* Case);
  void CheckBoxBonusMouseUp();
  void ListeElevesMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void ListeElevesMouseMove(int X, int Y);
  void ListeElevesSurSelection();
  void ListeElevesSurTrierColonnes();

  // The in-place edits of a grade and of a bonus cell (list, display column, grid row).
  void SaisirNoteCellule(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);
  void SaisirBonusCellule(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer);

 protected:
  bool eventFilter(QObject* Objet, QEvent* Evenement) override;

 private:
  void SaisirCoefficientPanneau(TVekPanel* Panneau, bool Haute);
  void DisposerOptions();
  bool FSynchronisation = false;
  // The width the name column needs to write every student's name whole.
  int32_t FLargeurNoms = 0;
};

extern TFicheAffichageNote* FicheAffichageNote;
// The screen's order of the assignments and its options panel, kept while the program runs.
extern bool OrdreChronologique;
extern bool AfficherParametresGrille;

void OuvrirGrilleNotes(TVekPanel* Hote);
void FermerGrilleNotes();
void RafraichirGrilleNotes();
void RetaillerGrilleNotes();

// The title for the chosen service (0: none) on the tab of resource list kind Genre.
QString TitreGrilleNotes(uint32_t Service, uint8_t Genre, bool SelectionFaite, int32_t ClasseLargeur);
// "1 élève", "n élèves".
QString TexteNombreEleves(uint32_t Nombre);
// The current teacher may change what belongs to the service: the head (0), the school's
// record (1) or the service's own teacher. A sub-service belongs to its own teacher.
bool AutoriseService(uint32_t Service);
// The chosen row of the pick list is a main row whose service has sub-services or attached services.
bool LigneDeTitreSelection();

// The one-row averages grid under a students grid; scrolled sideways, it takes the students
// grid with it.
TVekStringList* CreerLigneMoyennes(QWidget* Parent, int32_t HauteurLigne, TVekSortedStringList* const& Eleves,
                                   bool& Synchronisation);
