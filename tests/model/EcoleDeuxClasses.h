// Trimester 1. Class A: Yann and Anne, English (S, Martin) and maths (Durand); class B: Maiwenn,
// English of class B (Martin). English is in "Langues", maths in "Sciences".
#pragma once

#include "EcoleDevoirs.h"

class EcoleDeuxClasses : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    auto meta = Zero<TypeMetaMatiere>();
    meta.Identifiant = 81;
    meta.Nom = "Sciences";
    Sciences = Inserer(TableMetaMatieres, meta);
    Maths = MatiereMaths(Sciences);
    Anne = Eleve(103, "Anne", ClasseA);
    Membre(121, ClasseA, Anne);
    Membre(122, ClasseB, Maiwenn);
    MathsA = Service(Durand, Maths, ClasseA, 0);
    AnglaisB = Service(Martin, Anglais, ClasseB, 0);
  }
  void TearDown() override {
    OublierCalendrier();
    Devoirs::TearDown();
  }

  uint32_t Sciences = 0, Maths = 0, Anne = 0, MathsA = 0, AnglaisB = 0;
};
