// The small graded school of the results print tests: class A (Yann, Anne: English with its oral
// part by Martin, maths by Durand), class B (Maiwenn: English by Martin), 1ere C without
// students today; the first trimester chosen, the results area on, the PDF printer. The same on
// a school that adds to it (EcoleHomonymes).
#pragma once

#include "../model/EcoleDeuxClasses.h"
#include "../model/EcoleHomonymes.h"

#include "DemandeDirecte.h"
#include "KalPrChoix.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "EcnOnglets.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalJourFerie.h"
#include "KalMetaMatiere.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"

#include <QTemporaryDir>

#include <map>
#include <vector>

template <class Ecole>
class ResultatsImprimesSur : public Ecole {
 protected:
  void SetUp() override {
    Ecole::SetUp();
    InitialiserParametresImpression();
    this->Noter(this->S, {{this->Yann, 12 * 256}, {this->Anne, 16 * 256}});
    this->Noter(this->S, {{this->Yann, 14 * 256}});
    this->Noter(this->MathsA, {{this->Yann, 8 * 256}});
    this->Noter(this->AnglaisB, {{this->Maiwenn, 15 * 256}});
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    NomEtablissement.Affecter(u"Lycée de l'Essai"_s);
    OngletCourant = OngletResultats;
    ChoixDocuments = ChoixSelection;
    Fichier = Dossier.filePath(u"resultats.pdf"_s);
    ImprimerVersPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    VarianteResultats = 0;
    ChoixDocuments = ChoixSelection;
    InitialiserParametresImpression();
    Ecole::TearDown();
  }

  void Choisir(uint8_t Liste, std::initializer_list<uint32_t> Enregistrements) {
    ListeRessourceCourante = Liste;
    ListeChoisie = Liste;
    for (uint32_t r : Enregistrements) {
      AjouterElement(r, DescripteursListesRessources[Liste].Selection);
      Choisis[Liste].push_back(r);
    }
  }
  // The request of the results area for what Choisir chose, built as the print command fills it.
  TDemandeImpression Demande() const {
    TDemandeImpression d = DemandeDe(OngletResultats, ListeChoisie, {});
    for (uint8_t g = 1; g <= 5; ++g)
      for (uint32_t r : Choisis[g]) AjouterElement(r, d.Selection(g));
    return d;
  }

  // The text of each page.
  QStringList Pages() const {
    QStringList p = TextePdf(Fichier).split(u'\f');
    if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
  }

  QTemporaryDir Dossier;
  QString Fichier;
  uint8_t ListeChoisie = 0;
  std::vector<uint32_t> Choisis[6];
};

using ResultatsImprimes = ResultatsImprimesSur<EcoleDeuxClasses>;
