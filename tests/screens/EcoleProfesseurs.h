// Trimester 1: two teachers' services in three classes of two levels, for the teacher results.
#pragma once

#include "../model/EcoleDeuxClasses.h"

#include "KalMoyenne.h"

#include <map>

constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }
// A field of a packed record, copied: the assertions bind references.
inline ValeurNote V(ValeurNote Valeur) { return Valeur; }

// Trimester 1. Martin teaches English in 2nde A (Yann, Anne) and 2nde B (Maiwenn) and in 1ere C
// (Loic); Durand teaches maths ("Sciences") in 2nde A.
class EcoleProfesseurs : public EcoleDeuxClasses {
 protected:
  void SetUp() override {
    EcoleDeuxClasses::SetUp();
    Membre(123, ClasseC, Loic);
    AnglaisC = Service(Martin, Anglais, ClasseC, 0);
  }

  static uint32_t Professeur(uint32_t Id, const char* Nom, const char* Prenom) {
    auto p = Zero<TypeProfesseur>();
    p.Identifiant = Id;
    p.Nom = Nom;
    p.Prenom = Prenom;
    return Inserer(TableProfesseurs, p);
  }

  uint32_t AnglaisC = 0;
};
