// The in-place entry field of grades and coefficients, and what the rest of the program asks
// of a running edit: whether one runs, and cancelling it.
#pragma once

#include "KalCalcul.h"
#include "VCLEdit.h"

#include <QRect>

#include <cstdint>

class TChampsSaisieNoteOuCoefficient : public TVekEdit {
 public:
  // Mode 0: grades (special grades allowed); 1: coefficients.
  TChampsSaisieNoteOuCoefficient(QWidget* Proprietaire, int Bordure, uint8_t Mode, double Minimum, double Maximum);

  uint8_t ModeCoefficient;

  // How the running entry ended; 0 while it runs.
  enum : uint8_t { Terminee = 1, Annulee = 2, Invalide = 4, ValideeParTouche = 8 };
  static uint8_t EtatSaisie;

  // The range check of the field's exit.
  void DoExit();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool TexteSpecial() const;
};

// The field of the running entry, or nullptr.
extern TChampsSaisieNoteOuCoefficient* ChampSaisieNote;

bool SaisirNoteZone(QWidget* Liste, const QRect& Rectangle, bool AutoSelect, int Bordure, ValeurNote Minimum,
                    ValeurNote Maximum, ValeurNote& Note);
bool SaisirCoefficientZone(QWidget* Controle, const QRect& Rectangle, bool AutoSelect, int Bordure, uint16_t Minimum,
                           uint16_t Maximum, uint16_t& Coefficient);

bool EditionEnCoursSaisie();
bool AnnulerEditionEnCoursSaisie();
// Gives the shell these two answers.
void InstallerEditionEnCours();

// "La valeur doit être comprise entre  min et max."
QString MessageHorsLimites(double Minimum, double Maximum);

// Refusals for a service or sub-service (record number) with an assignment graded in a
// closed period; the service screens show them instead of opening the edit.
void SignalerFacultatifVerrouille(uint32_t Service);
void SignalerRattachementVerrouille(uint32_t Service);
void SignalerCoefficientVerrouille(uint32_t Service);
