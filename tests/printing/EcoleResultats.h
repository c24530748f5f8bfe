// The small graded school of the results print tests: class A (Yann, Anne: English with its oral
// part by Martin, maths by Durand), class B (Maiwenn: English by Martin), 1ere C without
// students today; the first trimester chosen, the results area on, the PDF printer.
#pragma once

#include "../model/EcoleDevoirs.h"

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

class ResultatsImprimes : public Devoirs {
 protected:
  void SetUp() override {
    Devoirs::SetUp();
    ChoisirPremierTrimestre();
    InitialiserParametresImpression();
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
    MathsA = Service(Durand, Maths, ClasseA, 0);
    AnglaisB = Service(Martin, Anglais, ClasseB, 0);
    Noter(S, {{Yann, 12 * 256}, {Anne, 16 * 256}});
    Noter(S, {{Yann, 14 * 256}});
    Noter(MathsA, {{Yann, 8 * 256}});
    Noter(AnglaisB, {{Maiwenn, 15 * 256}});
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

  static void Noter(uint32_t Service, std::map<uint32_t, int16_t> Notes) {
    const PaireServicePeriode lien{Service, 1};
    ViderDevoir(*TableDevoirs);
    TableDevoirs->Date = 45600;
    TableDevoirs->Coefficient = 256;
    EXPECT_TRUE(CreerDevoir(Service, std::span<const PaireServicePeriode>(&lien, 1)));
    const uint32_t d = NumeroEnregistrement(TableDevoirs);
    for (const auto& [eleve, note] : Notes) {
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Note = note;
      TableNotesDEleve->Eleve = eleve;
      TableNotesDEleve->Devoir = d;
      EXPECT_TRUE(AjouterNoteDEleve());
    }
  }

  void Choisir(uint8_t Liste, std::initializer_list<uint32_t> Enregistrements) {
    ListeRessourceCourante = Liste;
    for (uint32_t r : Enregistrements) AjouterElement(r, DescripteursListesRessources[Liste].Selection);
  }

  // The text of each page.
  QStringList Pages() const {
    QStringList p = TextePdf(Fichier).split(u'\f');
    if (!p.isEmpty() && p.last().trimmed().isEmpty()) p.removeLast();
    return p;
  }

  uint32_t Sciences = 0, Maths = 0, Anne = 0, MathsA = 0, AnglaisB = 0;
  QTemporaryDir Dossier;
  QString Fichier;
};
