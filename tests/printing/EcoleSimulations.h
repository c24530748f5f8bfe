// The small school of the simulation print tests: 2nde A with Yann, Anne and Erwan graded in
// English (Martin) and maths (Durand) in trimester 1, the simulations "Alpha" (English 1.50, no
// maths coefficient) and "Delta" (English 2, maths 1) linked to it, and the PDF printer.
#pragma once

#include "EcoleDevoirs.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "EcnOnglets.h"
#include "KalAffResultatSimulationVisualisation.h"
#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalParametresImpression.h"
#include "KalPrChoix.h"
#include "KalRelationClasseSimulation.h"
#include "KalSimulation.h"

#include <map>

// The simulations of the selection in the RESULTATS area's class list, printed to the PDF file
// by the print button.
inline void PreparerImpressionSimulations(const QString& Fichier) {
  InitialiserParametresImpression();
  for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
  OngletCourant = OngletResultats;
  ListeRessourceCourante = 3;
  VarianteSimulations = 3;
  ChoixDocuments = ChoixSelection;
  ImprimerVersPdf(Fichier);
  ReglerSelonBoutonImpression(1);
}

// What PreparerImpressionSimulations set, put back.
inline void OublierImpressionSimulations() {
  for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
  OngletCourant = 0;
  ListeRessourceCourante = 0;
  VarianteSimulations = 0;
  ChoixDocuments = ChoixSelection;
  InitialiserParametresImpression();
}

class SimulationsImprimees : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    Maths = MatiereMaths(Langues);
    Anne = Eleve(103, "Anne", ClasseA);
    Membre(121, ClasseA, Anne);
    Erwan = Eleve(104, "Erwan", ClasseA);
    Membre(122, ClasseA, Erwan);
    const uint32_t maths = Service(Durand, Maths, ClasseA, 0);
    Noter(S, {{Yann, N(12)}, {Anne, N(16)}, {Erwan, N(10)}});
    Noter(maths, {{Yann, N(8)}, {Anne, N(14)}, {Erwan, N(10)}});
    Alpha = Simulation("Alpha", N(1, 50), 0);
    Delta = Simulation("Delta", N(2), N(1));
    Fichier = Dossier.filePath(u"simulations.pdf"_s);
    PreparerImpressionSimulations(Fichier);
  }
  void TearDown() override {
    OublierImpressionSimulations();
    OublierCalendrier();
    Devoirs::TearDown();
  }

  static constexpr ValeurNote N(int Points, int Centiemes = 0) {
    return static_cast<ValeurNote>(Points * 256 + Centiemes);
  }
  // A simulation linked to 2nde A with its English and maths coefficients (0: none stored).
  uint32_t Simulation(const char* Nom, int16_t CoefAnglais, int16_t CoefMaths) {
    ViderSimulation(*TableSimulations);
    TableSimulations->Nom = Nom;
    EXPECT_TRUE(AjouterSimulation());
    const uint32_t s = NumeroEnregistrement(TableSimulations);
    EXPECT_TRUE(AjouterRelationClasseSimulation(ClasseA, s));
    for (const auto& [matiere, valeur] : {std::pair{Anglais, CoefAnglais}, std::pair{Maths, CoefMaths}}) {
      if (valeur == 0) continue;
      ViderCoefficientGeneral(*TableCoefficientsGeneraux);
      TableCoefficientsGeneraux->Coefficient = valeur;
      EXPECT_TRUE(AjouterCoefficientGeneral(matiere, s, 0));
    }
    return s;
  }
  QStringList Pages() const { return TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts); }

  QTemporaryDir Dossier;
  QString Fichier;
  uint32_t Maths = 0, Anne = 0, Erwan = 0, Alpha = 0, Delta = 0;
};
