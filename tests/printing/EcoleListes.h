// The small school of the list print tests, the catalogue as a new base leaves it and the
// PDF printer.
#pragma once

#include "EcnPrLst.h"
#include "EcoleServices.h"
#include "KalPrChoix.h"
#include "KalPrLst.h"
#include "MoteurEssai.h"
#include "OutilsPdf.h"

#include "EcnOnglets.h"
#include "KalAffEleve.h"
#include "KalColon.h"
#include "KalParametresImpression.h"

#include <gtest/gtest.h>

// Three classes (1ere C empty today, 2nde A with Yann and Anna, 2nde B with Maïwenn), the
// catalogue as a new base leaves it, and the PDF printer.
class ListesImprimees : public ::testing::Test, public EcoleServices {
 protected:
  void SetUp() override {
    FixerInteraction(&Interaction);
    ConstruireCatalogueColonnes();
    Creer();
    NommerCatalogueColonnes();
    CreerCatalogueColonnes();
    ReinitialiserColonnesImpression();
    InitialiserParametresImpression();
    Anna = Eleve(103, "Anna", ClasseA);
    // The accented first names in the base's own encoding.
    Renommer(Maiwenn, u"Maïwenn"_s);
    Renommer(Loic, u"Loïc"_s);
    Membre(300, ClasseA, Yann);
    Membre(301, ClasseA, Anna);
    Membre(302, ClasseB, Maiwenn);
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    NomEtablissement.Affecter(QString(u"Lycée de l'Essai"_s));
    OngletCourant = OngletRessources;
    ChoixDocuments = ChoixTout;
    LargeurReference = 461;
    Fichier = Dossier.filePath(u"liste.pdf"_s);
    ImprimerVersPdf(Fichier);
    ReglerSelonBoutonImpression(1);
  }
  void TearDown() override {
    for (auto& d : DescripteursListesRessources) LibererEnsemble(d.Selection);
    OngletCourant = 0;
    ListeRessourceCourante = 0;
    VarianteListes = 0;
    ChoixDocuments = ChoixSelection;
    LargeurReference = 600;
    AffichageEleves.ColonneTri.Affecter(QString());
    InitialiserParametresImpression();
    DetruireToutesTables();
    DetruireCatalogueColonnes();
    FixerInteraction(nullptr);
    ReinitialiserEtat();
  }
  static void Renommer(uint32_t E, const QString& Prenom) {
    AllerAEnregistrement(TableEleves, E);
    TableEleves->Prenoms.Affecter(Prenom);
    ModifierEnregistrement(TableEleves);
  }
  uint32_t EleveNomme(uint32_t Id, const char* Nom, const char* Prenom, uint32_t Classe) {
    const uint32_t e = Eleve(Id, Prenom, Classe);
    AllerAEnregistrement(TableEleves, e);
    TableEleves->Nom = Nom;
    ModifierEnregistrement(TableEleves);
    return e;
  }
  // Exactly these columns of the kind printed, in this order.
  static void Imprimees(uint8_t Genre, const QStringList& Noms) {
    for (const QString& n : NomsColonnesGenre(Genre)) AfficherColonneCatalogue(Genre, n, Noms.contains(n));
    NumeroterColonnesAffichees(Genre, Noms);
  }
  QStringList Pages() const { return TextePdf(Fichier).split(u'\f', Qt::SkipEmptyParts); }

  InteractionReponses Interaction;
  QTemporaryDir Dossier;
  QString Fichier;
  uint32_t Anna = 0;
};

