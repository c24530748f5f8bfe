// A new base with values in every referential table, a guardian record using a category and a
// family situation, and a student using every other value: for the tests of deletions that
// clear references and of merges that leave these tables alone.
#pragma once

#include "BaseExemple.h"
#include "Fusion.h"

#include <gtest/gtest.h>

// Builds a base in which each referential value is referred to by a guardian or student record, so
// a test can delete or merge and then look at what the references became. SetUp adds the
// referenced records first, because their record numbers are what later records store. Tests read
// the student back through LeEleve and reach the numbers through the public members.
class EcoleReferentiels : public ::testing::Test {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ReinitialiserEtat();
    // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(NouvelleBase());
    Categorie = Valeur(0, "Cadre");
    Regime = Valeur(2, "Externe");
    Statut = Valeur(3, "Scolaire");
    Autre = Valeur(1, "Divers");
    auto eta = Zero<TypeEtablissement>();
    eta.Sigle = "CLG";
    eta.Nom = "Jules Ferry";
    eta.Lieu = "29200 Brest";
    *TableEtablissements = eta;
    ASSERT_TRUE(AjouterEtablissement());
    // Reads the number of the table's current record, so it comes right after the addition.
    Etablissement = NumeroEnregistrement(TableEtablissements);
    auto dep = Zero<TypeDepartement>();
    dep.Code = "29";
    dep.Nom = "Finistere";
    *TableDepartements = dep;
    ASSERT_TRUE(AjouterDepartement());
    auto pays = Zero<TypePays>();
    pays.Code = "216";
    pays.Nom = "Espagne";
    pays.Nationalite = "Espagnole";
    *TablePays = pays;
    ASSERT_TRUE(AjouterPays());
    Espagne = NumeroEnregistrement(TablePays);
    auto lieu = Zero<TypeLieu>();
    lieu.Nom = "Brest";
    lieu.Departement = NumeroEnregistrement(TableDepartements);
    lieu.Pays = Espagne;
    *TableLieux = lieu;
    ASSERT_TRUE(AjouterLieu());
    Brest = NumeroEnregistrement(TableLieux);
    auto sit = Zero<TypeSituation>();
    sit.Code = "M";
    sit.Libelle = "Marie";
    *TableSituations = sit;
    ASSERT_TRUE(AjouterSituation());
    Situation = NumeroEnregistrement(TableSituations);
    auto resp = Zero<TypeResponsable>();
    // Every guardian in the record gets the same values, so clearing a reference has to reach each
    // of them.
    for (auto& p : resp.Parties) {
      p.Categorie = Categorie;
      p.Situation = Situation;
    }
    *TableResponsables = resp;
    ASSERT_TRUE(AjouterResponsable());
    Famille = NumeroEnregistrement(TableResponsables);
    auto e = Zero<TypeEleve>();
    e.Identifiant = 300;
    e.Nom = "Le Gall";
    e.Nationalite = Espagne;
    e.LieuNaissance = Brest;
    e.Annees[0].Regime = Regime;
    e.Annees[1].Regime = Regime;
    e.Statut = Statut;
    e.ValeurResponsable1 = Autre;
    e.ValeurResponsable2 = Autre;
    e.DernierEtablissement = Etablissement;
    // Only the first year refers to the establishment, whereas both years carry the regime.
    e.Annees[0].Etablissement = Etablissement;
    e.Responsable = Famille;
    Eleve = Inserer(TableEleves, e);
  }
  void TearDown() override {
    // Interaction is a member of the fixture, so its pointer is withdrawn before the object goes
    // away.
    FixerInteraction(nullptr);
    DetruireTableCorrespondances();
    DetruireToutesTables();
    ReinitialiserEtat();
  }

  static uint32_t Valeur(uint8_t Genre, const char* Libelle) {
    ViderEnumeration(*TableEnumerations);
    TableEnumerations->Genre = Genre;
    TableEnumerations->Libelle = Libelle;
    // 0 stands for a refused addition.
    return AjouterEnumeration() ? NumeroEnregistrement(TableEnumerations) : 0;
  }

  TypeEleve LeEleve() const {
    // Moves the current record of TableEleves, although the method is const; the caller gets a
    // copy.
    AllerAEnregistrement(TableEleves, Eleve);
    return *TableEleves;
  }

 public:
  InteractionScriptee Interaction;
  uint32_t Categorie = 0, Regime = 0, Statut = 0, Autre = 0, Etablissement = 0, Espagne = 0, Brest = 0;
  uint32_t Situation = 0, Famille = 0, Eleve = 0;
};

