// Trimester 1: two teachers' services in three classes of two levels, for the teacher results.
#pragma once

#include "../model/EcoleDevoirs.h"

#include "KalMoyenne.h"

#include <map>

constexpr ValeurNote N(int Points, int Centiemes = 0) { return static_cast<ValeurNote>(Points * 256 + Centiemes); }
// A field of a packed record, copied: the assertions bind references.
inline ValeurNote V(ValeurNote Valeur) { return Valeur; }

// Trimester 1. Martin teaches English in 2nde A (Yann, Anne) and 2nde B (Maiwenn) and in 1ere C
// (Loic); Durand teaches maths ("Sciences") in 2nde A.
class EcoleProfesseurs : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    auto meta = Zero<TypeMetaMatiere>();
    meta.Identifiant = 81;
    meta.Nom = "Sciences";
    Sciences = Inserer(TableMetaMatieres, meta);
    auto m = Zero<TypeMatiere>();
    m.Identifiant = 91;
    m.Code = "MAT";
    m.Libelle = "Maths";
    m.MetaMatiere = Sciences;
    Maths = Inserer(TableMatieres, m);
    Anne = Eleve(103, "Anne", ClasseA);
    Membre(121, ClasseA, Anne);
    Membre(122, ClasseB, Maiwenn);
    Membre(123, ClasseC, Loic);
    MathsA = Service(Durand, Maths, ClasseA, 0);
    AnglaisB = Service(Martin, Anglais, ClasseB, 0);
    AnglaisC = Service(Martin, Anglais, ClasseC, 0);
  }
  void TearDown() override {
    OublierCalendrier();
    Devoirs::TearDown();
  }

  static void Membre(uint32_t Id, uint32_t Classe, uint32_t Eleve) {
    auto r = Zero<TypeRelationClasseEleve>();
    r.Identifiant = Id;
    r.Classe = Classe;
    r.Eleve = Eleve;
    r.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, r);
  }

  static uint32_t Professeur(uint32_t Id, const char* Nom, const char* Prenom) {
    auto p = Zero<TypeProfesseur>();
    p.Identifiant = Id;
    p.Nom = Nom;
    p.Prenom = Prenom;
    return Inserer(TableProfesseurs, p);
  }

  void Noter(uint32_t Service, std::map<uint32_t, ValeurNote> Notes) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    ASSERT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    for (const auto& [eleve, note] : Notes) {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Note = note;
      TableNotesDEleve->Eleve = eleve;
      TableNotesDEleve->Devoir = d;
      ASSERT_TRUE(AjouterNoteDEleve());
    }
  }

  uint32_t Sciences = 0, Maths = 0, Anne = 0, MathsA = 0, AnglaisB = 0, AnglaisC = 0;
};
