// The in-place entry field of grades and coefficients, and what the rest of the program asks
// of a running edit: whether one runs, and cancelling it.
#pragma once

#include "KalCalcul.h"
#include "Saisies.h"
#include "VCLEdit.h"

#include <QPointer>
#include <QRect>

#include <cstdint>

class TChampsSaisieNoteOuCoefficient : public TVekEdit {
 public:
  // Mode 0: grades (special grades allowed); 1: coefficients.
  TChampsSaisieNoteOuCoefficient(QWidget* Proprietaire, int Bordure, uint8_t Mode, double Minimum, double Maximum);

  uint8_t ModeCoefficient;
  // In grade mode: whether the special grades' letters are taken.
  bool NotesSpeciales = true;

  // How an entry ended: a set of these flags, empty while it runs.
  enum : uint8_t { Terminee = 1, Annulee = 2, Invalide = 4, ValideeParTouche = 8 };
  // This field's entry; it ends the run of the field as soon as it is not empty.
  uint8_t Etat = 0;
  // The state of the last entry that ended, which the callers read.
  static uint8_t EtatSaisie;
  TBoucleSaisie* Boucle = nullptr;
  void Signaler(uint8_t Bits);

  // The range check of the field's exit; a character that is no part of a grade or coefficient
  // typed since the text was last whole is refused there too, with its own message.
  void DoExit();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool TexteSpecial() const;
  // Whether a typed character is one the field takes (the special grades' letters, space, digits,
  // separators, and a sign when the minimum is negative).
  bool CaractereAdmis(QChar c) const;
  // Whether c goes on spelling the special grade shown ("abs" typed in full gives "Abs").
  bool SuiteTexteSpecial(QChar c);
  void ChangerSigne(QChar Signe);
  // The first refused character since the text was last whole; null when none.
  QChar FCaractereRefuse;
  // What was typed of the special grade shown, from its letter on.
  QString FFrappeSpeciale;
};

// The field of the running entry, or null.
extern QPointer<TChampsSaisieNoteOuCoefficient> ChampSaisieNote;

// Places the field over the rectangle: width and height less 1, a 2-pixel left text margin, focus.
void PositionnerChampSaisie(TChampsSaisieNoteOuCoefficient* Champ, const QRect& Rectangle);
// The handler of an exception raised while an entry runs (called inside the catch block): marks
// the entry refused and shows the failure.
void SurExceptionSaisie(TChampsSaisieNoteOuCoefficient* Champ);

// Without NotesSpeciales the letters of the special grades are refused (a bonus is a number).
bool SaisirNoteZone(QWidget* Liste, const QRect& Rectangle, bool AutoSelect, int Bordure, ValeurNote Minimum,
                    ValeurNote Maximum, ValeurNote& Note, bool NotesSpeciales = true);
bool SaisirCoefficientZone(QWidget* Controle, const QRect& Rectangle, bool AutoSelect, int Bordure, uint16_t Minimum,
                           uint16_t Maximum, uint16_t& Coefficient);

// The shell's EditionEnCours and AnnulerEditionEnCours (through the program's screen interface).
bool EditionEnCoursSaisie();
bool AnnulerEditionEnCoursSaisie();
// The shell's TerminerEditionEnCours: the running entry ended as Entrée ends it; false when the
// value typed is refused (its message shown), the entry then going on.
bool TerminerEditionEnCoursSaisie();

// "La valeur doit être comprise entre  min et max."
QString MessageHorsLimites(double Minimum, double Maximum);
// The refusal of a character the field does not take: the character, and what the field takes
// (a number of the range, and in a grade field the letters of the special grades).
QString MessageCaractereRefuse(QChar Caractere, bool Note, double Minimum, double Maximum);

// Refusals for a service or sub-service (record number) with an assignment graded in a
// closed period; the service screens show them instead of opening the edit.
void SignalerFacultatifVerrouille(uint32_t Service);
void SignalerRattachementVerrouille(uint32_t Service);
void SignalerCoefficientVerrouille(uint32_t Service);
