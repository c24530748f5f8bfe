// The graph print's fixtures: the small school of the teacher results with graded services,
// selections of classes and students as the lists on screen leave them, and records of graph
// data made by hand for the page tests.
#pragma once

#include <initializer_list>

#include "../screens/EcoleProfesseurs.h"
#include "EcnAffResultatClasseGraphique.h"
#include "EcnLstClasse.h"
#include "EcnOnglets.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "DemandeEcrans.h"
#include "KalPrGraphe.h"

// Every graph print global back to its start value.
inline void OublierGraphesImprimes() {
  LibererDonneesGrapheImpression();
  LibererPagesGraphe();
  ViderListeServicesGraphe();
  GenreGraphe = 1;
  DocumentsGraphe = 0;
  ListerDocumentsGraphe();
  PrefixeTitreGraphe.clear();
  PoliceGraphe = QStringLiteral("Arial");
  AjouterIdentiteGraphe = 1;
  AvecRepartition = AvecMoyenneClasse = AvecMoyenneNiveau = 1;
}

// English in 2nde A (Yann 12, Anne 16), 2nde B (Maiwenn 9) and 1ere C (Loic 15); maths in 2nde
// A (Yann 8, Anne 10). Every class extracted and shown in the class list.
class GraphesImprimes : public EcoleProfesseurs {
 protected:
  void SetUp() override {
    EcoleProfesseurs::SetUp();
    for (uint32_t c : {ClasseA, ClasseB, ClasseC}) {
      AllerAEnregistrement(TableClasses, c);
      TableClasses->Extraite = 1;
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
    Noter(S, {{Yann, N(12)}, {Anne, N(16)}});
    Noter(AnglaisB, {{Maiwenn, N(9)}});
    Noter(AnglaisC, {{Loic, N(15)}});
    Noter(MathsA, {{Yann, N(8)}, {Anne, N(10)}});
  }
  void TearDown() override {
    Choisir({}, {});
    OublierGraphesImprimes();
    EcoleProfesseurs::TearDown();
  }

  // Classes in the order picked, students in their slots.
  static void Choisir(std::initializer_list<uint32_t> Classes, std::initializer_list<uint32_t> Eleves) {
    TypeTableauIndices& s = DescripteursListesRessources[3].Selection;
    ViderEnsemble(s);
    OrdreSelectionClasses.clear();
    for (uint32_t c : Classes) {
      AjouterElement(c, s);
      OrdreSelectionClasses.push_back(c);
    }
    ViderEnsemble(SelectionOrdonneeEleves);
    for (uint32_t e : Eleves) AjouterElementEnFin(e, SelectionOrdonneeEleves);
    FixerDemandeGraphe(DemandeImpressionEcrans());
  }
  // The same handed to the engine as its request, no screen involved; the students stay in
  // their slots of the model's ordered selection.
  static void ChoisirDemande(std::initializer_list<uint32_t> Classes, std::initializer_list<uint32_t> Eleves) {
    TDemandeImpression d;
    for (uint32_t c : Classes) {
      AjouterElement(c, d.Selection(3));
      d.ClassesDansLOrdre.push_back(c);
    }
    ViderEnsemble(SelectionOrdonneeEleves);
    for (uint32_t e : Eleves) {
      AjouterElementEnFin(e, SelectionOrdonneeEleves);
      AjouterElementEnFin(e, d.ElevesChoisisDansLOrdre);
    }
    FixerDemandeGraphe(d);
  }

  static void Documents(uint8_t Choix) {
    DocumentsGraphe = Choix;
    ListerDocumentsGraphe();
    ChoisirPrefixeTitreGraphe();
  }
};

// A record of graph data: one class resource, one subject per entry, each entry its value with
// its student values (none: a class entry).
struct EntreeEssai {
  ValeurNote Valeur;
  std::vector<ValeurNote> Eleves;
};

inline TypeGrapheMatiere GrapheEssai(const QString& Nom, TCouleur Couleur, ValeurNote Niveau,
                                     std::initializer_list<EntreeEssai> Entrees, int32_t Ordre = 0) {
  TypeGrapheMatiere g;
  g.Vide = 0;
  g.Affichee = 1;
  g.Ordre = Ordre;
  g.Nom = Nom;
  g.Couleur = Couleur;
  g.Niveau.Nom = QStringLiteral("2nde");
  g.Niveau.Moyenne = Niveau;
  TypeInfosRessource r;
  r.Nom = QStringLiteral("2nde A");
  r.Couleur = 0x0000FFFF;
  r.PositionClasse = 1;
  int k = 0;
  for (const EntreeEssai& e : Entrees) {
    TypeInfosMatiere m;
    m.Texte = QStringLiteral("%1 %2").arg(Nom).arg(++k);
    m.TexteCourt = QStringLiteral("M%1").arg(k);
    TypeGrapheService s;
    s.Histogramme.Moyenne = e.Valeur;
    s.Histogramme.Valeurs.assign(NombreTranchesHistogramme, 0);
    if (static_cast<uint16_t>(e.Valeur) < 0xFFF3) {
      const int16_t point = static_cast<int16_t>(static_cast<uint16_t>(e.Valeur) / 256);
      s.Histogramme.PointBas = point;
      s.Histogramme.PointHaut = static_cast<int16_t>(point + 1);
      s.Histogramme.Valeurs[static_cast<std::size_t>(std::min<int>(point, 19))] = 3;
      s.Histogramme.MaxValeurs = 3;
    }
    int slot = 0;
    for (ValeurNote v : e.Eleves) {
      TypeGrapheEleve l;
      l.Nom = QStringLiteral("Eleve %1").arg(++slot);
      l.Couleur = CouleurEmplacementGraphe(static_cast<uint32_t>(slot));
      l.Moyenne = v;
      s.Eleves.push_back(l);
    }
    m.Services.push_back(std::move(s));
    r.Matieres.push_back(std::move(m));
  }
  g.Ressources.push_back(std::move(r));
  return g;
}
