// GardeChoixDesEcrans: the screens' choices that outlive a start of the program in one process (list sorts, last views, the grade grid's settings panel), put back when it ends.
#pragma once

#include "EcnAffNote.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnAffResultatSimulation.h"
#include "EcnLstClasse.h"
#include "EcnVerificationBulletin.h"
#include "KalAffResultatSimulationVisualisation.h"
#include "KalAffService.h"
#include "KalShell.h"

// Takes a copy of process-wide screen choices when it is constructed and writes the copies back
// when it is destroyed, so a test may change them freely in between. The copies are made by the
// member initializers and the destructor pairs each one with its variable. A choice added here
// needs both halves, a member initialized from it and an assignment in the destructor. A guard
// that is a local variable also restores when a fatal assertion returns early from the test.
class GardeChoixDesEcrans {
 public:
  GardeChoixDesEcrans() = default;
  ~GardeChoixDesEcrans() {
    NomsColonnesTri = FNomsColonnesTri;
    ColonneTriClasses = FClasses;
    ColonnesTriServices = FServices;
    ColonneTriProfesseur = FProfesseur;
    ColonneTriMoyennes = FMoyennes;
    ColonneTriSimulation = FSimulation;
    ColonneTriVerification = FVerification;
    AfficherParametresGrille = FParametresGrille;
    DerniereVueResultatProfesseur = FVueProfesseur;
    DerniereVueResultatGroupeClasse = FVueGroupeClasse;
    DerniereVueSimulation = FVueSimulation;
  }
  GardeChoixDesEcrans(const GardeChoixDesEcrans&) = delete;
  GardeChoixDesEcrans& operator=(const GardeChoixDesEcrans&) = delete;

 private:
  // The initializers run at construction, so the guard must exist before the test or the started
  // program changes a choice; created later, it would keep and restore the changed value.
  decltype(NomsColonnesTri) FNomsColonnesTri = NomsColonnesTri;
  QString FClasses = ColonneTriClasses;
  decltype(ColonnesTriServices) FServices = ColonnesTriServices;
  QString FProfesseur = ColonneTriProfesseur, FMoyennes = ColonneTriMoyennes, FSimulation = ColonneTriSimulation;
  int32_t FVerification = ColonneTriVerification;
  bool FParametresGrille = AfficherParametresGrille;
  uint8_t FVueProfesseur = DerniereVueResultatProfesseur, FVueGroupeClasse = DerniereVueResultatGroupeClasse,
          FVueSimulation = DerniereVueSimulation;
};
