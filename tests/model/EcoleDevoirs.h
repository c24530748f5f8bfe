// A service of Martin in class A, Yann a member of that class, and a helper that makes a graded assignment.
#pragma once

#include "EcoleServices.h"

#include "KalAppreciation.h"
#include "KalCalcul.h"
#include "KalShell.h"

#include <gtest/gtest.h>

#include <map>
#include <span>

class Devoirs : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    Creer();
    auto rce = Zero<TypeRelationClasseEleve>();
    rce.Identifiant = 120;
    rce.Classe = ClasseA;
    rce.Eleve = Yann;
    rce.Fin = FinAppartenanceOuverte;
    Inserer(TableRelationsClasseEleve, rce);
    S = Service(Martin, Anglais, ClasseA, 0);
  }
  void TearDown() override {
    DetruireToutesTables();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  // A new assignment of the service in that period, with Yann's grade.
  uint32_t NouveauDevoir(uint32_t Periode, int16_t Note) {
    const PaireServicePeriode lien{S, Periode};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(S, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Yann;
    TableNotesDEleve->Devoir = d;
    EXPECT_TRUE(AjouterNoteDEleve());
    CalculerStatistiquesDevoirNumero(d);
    return d;
  }
  // A new assignment of Service in period 1 with these grades by student; 0 when it is refused.
  static uint32_t Noter(uint32_t Service, const std::map<uint32_t, ValeurNote>& Notes) {
    return NoterDevoir(Service, Notes);
  }
  static int16_t Note(uint32_t Devoir, uint32_t Eleve) {
    return ChercherNoteDEleve(Devoir, Eleve) ? TableNotesDEleve->Note : int16_t{-99};
  }
  uint32_t S = 0;
  InteractionReponses Interaction;
};

