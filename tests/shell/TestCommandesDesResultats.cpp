// The results: simulations, the class and group averages, Ecartis and the graphs.

#include "MarcheDesCommandes.h"

#include "EcnAffResultatClasseGraphique.h"
#include "EcnAffResultatEcartis.h"
#include "EcnAffResultatGroupeClasse.h"
#include "EcnAffResultatGroupeClasseMoyenne.h"
#include "EcnAffResultatProfesseur.h"
#include "EcnAffResultatProfesseurGraphique.h"
#include "EcnAffResultatProfesseurMoyenne.h"
#include "EcnAffResultatSimulation.h"
#include "EcnAffResultatSimulationDefinition.h"
#include "EcnAffResultatSimulationVisualisation.h"
#include "EcnLstClasse.h"
#include "EcnLstProfesseur.h"
#include "EcnOptionGraphe.h"
#include "EcnResultat.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalCoefficientGeneral.h"
#include "KalProfesseur.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalTables.h"
#include "TableInd.h"
#include "VCLSelection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <set>

using namespace commandes;

namespace {

QString NomClasse(uint32_t Classe) {
  AllerAEnregistrement(TableClasses, Classe);
  return TableClasses->Nom.EnQString();
}
QString NomProfesseur(uint32_t Professeur) {
  AllerAEnregistrement(TableProfesseurs, Professeur);
  return TableProfesseurs->Nom.EnQString();
}
// The students whose class this year is that one.
int ElevesDeLaClasse(uint32_t Classe) {
  int n = 0;
  for (uint32_t e = 1; e <= NumeroMaximalTable(TableEleves); ++e)
    if (EnregistrementStocke(TableEleves, e) != nullptr && ClasseDeLEleve(e) == Classe) ++n;
  return n;
}
// The classes of a teacher's services.
std::set<uint32_t> ClassesDuProfesseur(uint32_t Professeur) {
  std::set<uint32_t> s;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableServices); ++n)
    if (const auto* r = static_cast<const TypeService*>(EnregistrementStocke(TableServices, n));
        r != nullptr && r->Professeur == Professeur && r->Classe != 0)
      s.insert(r->Classe);
  return s;
}
int Lignes(TVekStringList* L) { return L->RowCount() - L->FixedRows(); }


// The teacher list's n-th row (from 0) clicked: that teacher alone highlighted.
uint32_t SurlignerProfesseur(int Rang) {
  TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
  EXPECT_GT(Lignes(l), Rang);
  CliquerLigne(l, l->FixedRows() + Rang);
  EXPECT_EQ(OrdreSelectionProfesseurs.Nombre, 1u);
  return OrdreSelectionProfesseurs.Nombre == 1 ? OrdreSelectionProfesseurs[1] : 0;
}
// The first teacher row from Rang on whose teacher has classes.
uint32_t SurlignerProfesseurAvecClasses(int Rang) {
  TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
  for (int r = Rang; r < Lignes(l); ++r) {
    const uint32_t p = SurlignerProfesseur(r);
    if (!ClassesDuProfesseur(p).empty()) return p;
  }
  ADD_FAILURE() << "aucun professeur avec des classes";
  return 0;
}

// The averages table shows the highlighted class: its title, its count and one row per student.
void VerifierTableauDeLaClasse(uint32_t Classe, const char* Titre) {
  TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PanelTitreMoyenne->Caption(), QString::fromUtf8(Titre) + NomClasse(Classe));
  const int eleves = ElevesDeLaClasse(Classe);
  ASSERT_GT(eleves, 1);
  EXPECT_EQ(f->LabelNomEleve->text(), QStringLiteral("%1 élèves").arg(eleves));
  EXPECT_EQ(Lignes(f->ListeEleves->Liste()), eleves);
  EXPECT_TRUE(f->ListeEleves->Liste()->isVisible());
}

// The class graphs' title for the highlighted class.
QString TitreGraphes() { return FicheAffichageResultatClasseGraphique->LabelTitre->text(); }

void Cliquer(TVekSpeedButton* B) { QTest::mouseClick(B, Qt::LeftButton); }

}  // namespace

TEST_F(CommandesDesEcrans, LesResultatsEtLesGraphes) {
  ASSERT_NO_FATAL_FAILURE(Lancer({}));
  static uint32_t professeur = 0, classe = 0;
  const std::vector<Commande> commandes = {
      // ---- Professeurs ----
      {"Résultats › Professeurs, Tableau de moyennes", {},
       [](Marche&) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsProfesseursMoyennes"));
         ASSERT_NE(FicheResultats, nullptr);
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 0);
         ASSERT_NE(FicheListeProfesseurs, nullptr);
         EXPECT_TRUE(FicheListeProfesseurs->ListeProfesseurs->isVisible());
       },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 1);
         ASSERT_NE(FicheAffichageResultatProfesseurMoyenne, nullptr);
         EXPECT_TRUE(FicheAffichageResultatProfesseurMoyenne->PanelAffichageResultatProfesseurMoyenne->isVisible());
       }},
      {"Résultats › Professeurs, professeur surligné", {},
       [](Marche& m) { m.Cible = professeur = SurlignerProfesseurAvecClasses(0); },
       [](Marche& m) {
         TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
         const QString titre = f->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.startsWith(QStringLiteral("Résultats du professeur : ")) &&
                     titre.contains(NomProfesseur(m.Cible).trimmed()))
             << titre.toStdString();
         EXPECT_EQ(f->LabelGenreRessource->text(), QStringLiteral("Classe"));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), static_cast<int>(ClassesDuProfesseur(m.Cible).size()));
       }},
      {"Résultats › Professeurs, un autre professeur surligné", {},
       [](Marche& m) {
         TVekStringList* l = FicheListeProfesseurs->ListeProfesseurs->Liste();
         int rang = 0;
         for (; rang < Lignes(l); ++rang) {
           AllerAPosition(TableProfesseurs, 3, static_cast<uint32_t>(rang + 1));
           if (StatutTable > 0 && NumeroEnregistrement(TableProfesseurs) == professeur) break;
         }
         m.Cible = SurlignerProfesseurAvecClasses(rang + 1);
         ASSERT_NE(m.Cible, professeur);
       },
       [](Marche& m) {
         TFicheAffichageResultatProfesseurMoyenne* f = FicheAffichageResultatProfesseurMoyenne;
         EXPECT_TRUE(f->PanelTitreMoyenne->Caption().contains(NomProfesseur(m.Cible).trimmed()))
             << f->PanelTitreMoyenne->Caption().toStdString();
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), static_cast<int>(ClassesDuProfesseur(m.Cible).size()));
         professeur = m.Cible;
       }},
      {"Résultats › Professeurs, Graphiques", {},
       [](Marche&) {
         ASSERT_NE(FicheAffichageResultatProfesseur, nullptr);
         Cliquer(FicheAffichageResultatProfesseur->BtnAffResultatGraphique);
       },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 2);
         ASSERT_NE(FicheAffichageResultatProfesseurGraphique, nullptr);
         EXPECT_TRUE(FicheAffichageResultatProfesseurGraphique->PanelAffichageResultatProfesseurGraphique->isVisible());
         EXPECT_TRUE(FicheAffichageResultatProfesseur->BtnAffResultatGraphique->Down());
         EXPECT_FALSE(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne->Down());
         const QString titre = FicheAffichageResultatProfesseurGraphique->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.startsWith(QStringLiteral("Graphiques des moyennes des classes de ")) &&
                     titre.contains(NomProfesseur(professeur).trimmed()))
             << titre.toStdString();
       }},
      {"Résultats › Professeurs, Graphiques d'un autre professeur", {},
       [](Marche& m) { m.Cible = SurlignerProfesseur(0); },
       [](Marche& m) {
         const QString titre = FicheAffichageResultatProfesseurGraphique->PanelTitreMoyenne->Caption();
         EXPECT_TRUE(titre.contains(NomProfesseur(m.Cible).trimmed())) << titre.toStdString();
       }},
      {"Résultats › Professeurs, Tableau des moyennes", {},
       [](Marche&) { Cliquer(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne); },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 1);
         ASSERT_NE(FicheAffichageResultatProfesseurMoyenne, nullptr);
         EXPECT_TRUE(FicheAffichageResultatProfesseurMoyenne->PanelAffichageResultatProfesseurMoyenne->isVisible());
         EXPECT_TRUE(FicheAffichageResultatProfesseur->BtnAffResultatMoyenne->Down());
       }},
      {"Résultats › Professeurs, Graphes du menu", {},
       [](Marche&) { ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsProfesseursGraphes")); },
       [](Marche&) {
         EXPECT_EQ(VueResultatProfesseur, 2);
         EXPECT_TRUE(FicheAffichageResultatProfesseur->BtnAffResultatGraphique->Down());
       }},
      // ---- Classes: the averages table ----
      {"Résultats › Classes, Tableau de moyennes, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsClassesMoyennes"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 1);
         EXPECT_EQ(VueResultatGroupeClasse, 1);
         m.Cible = classe = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) { VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe "); }},
      {"Résultats › Classes, une autre classe surlignée", {},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) { VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe "); }},
      {"Résultats › Classes, Affichage des sous-services", {},
       [](Marche& m) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         ASSERT_TRUE(f->CBOptions->isVisible() && f->CBOptions->isEnabled());
         m.Verifie = f->CBOptions->isChecked() ? 1 : 0;
         QTest::mouseClick(f->CBOptions, Qt::LeftButton, {}, QPoint(6, f->CBOptions->height() / 2));
       },
       [](Marche& m) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         EXPECT_NE(f->CBOptions->isChecked() ? 1u : 0u, m.Verifie);
         ASSERT_NE(ContexteTableauMoyennes(), nullptr);
         EXPECT_EQ(ContexteTableauMoyennes()->Services.AvecSousServices != 0, f->CBOptions->isChecked());
         // Given back as it was for the next rows.
         QTest::mouseClick(f->CBOptions, Qt::LeftButton, {}, QPoint(6, f->CBOptions->height() / 2));
         EXPECT_EQ(f->CBOptions->isChecked() ? 1u : 0u, m.Verifie);
       }},
      {"Résultats › Classes, Paramètres des moyennes", {},
       [](Marche&) {
         TFicheAffichageResultatGroupeClasseMoyenne* f = FicheAffichageResultatGroupeClasseMoyenne;
         ASSERT_TRUE(f->BtnParam->isVisible() && f->BtnParam->isEnabled());
         Cliquer(f->BtnParam);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
       }},
      // ---- Classes: the graphs ----
      {"Résultats › Classes, Graphiques", {},
       [](Marche& m) {
         m.Cible = DeuxiemeClasse();
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique);
       },
       [](Marche& m) {
         EXPECT_EQ(VueResultatGroupeClasse, 2);
         ASSERT_NE(FicheAffichageResultatClasseGraphique, nullptr);
         EXPECT_TRUE(FicheAffichageResultatClasseGraphique->PanelAffichageResultatClasseGraphique->isVisible());
         EXPECT_TRUE(FicheAffichageResultatGroupeClasse->BtnAffResultatGraphique->Down());
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible));
       }},
      {"Résultats › Classes, Graphiques d'une autre classe", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) { EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible)); }},
      {"Résultats › Graphiques, Ajouter le profil", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_TRUE(FicheAffichageResultatClasseGraphique->BtnPlus[1]->isEnabled());
         Cliquer(FicheAffichageResultatClasseGraphique->BtnPlus[1]);
       },
       [](Marche& m) {
         ASSERT_EQ(NombreGraphesAffiches, 2);
         EXPECT_EQ(GraphesAffiches[1], GenreProfil);
         EXPECT_TRUE(FicheAffichageResultatClasseGraphique->GrapheSecteur->isVisible());
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Graphes des moyennes de la classe ") + NomClasse(m.Cible));
       }},
      {"Résultats › Graphiques, Enlever l'histogramme", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         Cliquer(FicheAffichageResultatClasseGraphique->BtnMoins[0]);
       },
       [](Marche& m) {
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreProfil);
         EXPECT_FALSE(FicheAffichageResultatClasseGraphique->GrapheBarre->isVisible());
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Profil de la classe ") + NomClasse(m.Cible));
       }},
      {"Résultats › Graphiques, Ecart des moyennes", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_TRUE(FicheAffichageResultatClasseGraphique->BtnGraphes[2]->isEnabled());
         Cliquer(FicheAffichageResultatClasseGraphique->BtnGraphes[2]);
       },
       [](Marche& m) {
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreEcart);
         EXPECT_TRUE(FicheAffichageResultatClasseGraphique->GrapheBloc->isVisible());
         EXPECT_TRUE(TitreGraphes().startsWith(QStringLiteral("Ecart avec la moyenne du niveau : ") + NomClasse(m.Cible)))
             << TitreGraphes().toStdString();
       }},
      {"Résultats › Graphiques, Histogramme des moyennes", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         Cliquer(FicheAffichageResultatClasseGraphique->BtnGraphes[0]);
       },
       [](Marche& m) {
         ASSERT_EQ(NombreGraphesAffiches, 1);
         EXPECT_EQ(GraphesAffiches[0], GenreHistogramme);
         EXPECT_TRUE(FicheAffichageResultatClasseGraphique->GrapheBarre->isVisible());
         EXPECT_EQ(TitreGraphes(), QStringLiteral("Histogramme des moyennes : ") + NomClasse(m.Cible));
       }},
      {"Résultats › Graphiques, Paramètres des graphiques", {},
       [](Marche& m) {
         m.Dialogue = [](QDialog* d) {
           auto* f = dynamic_cast<TFicheOptionGraphe*>(d);
           if (f == nullptr) return d->reject();
           EXPECT_EQ(f->windowTitle(), QStringLiteral("Paramètres des graphiques"));
           EXPECT_TRUE(f->GroupOptions->isVisible());
           EXPECT_TRUE(f->CheckBoxMoyenneNiveau->isVisible());
           QTest::mouseClick(f->BtnFermer, Qt::LeftButton);
         };
         Cliquer(FicheAffichageResultatClasseGraphique->BtnParam);
       },
       [](Marche& m) {
         EXPECT_EQ(m.DialoguesVus, 1);
         EXPECT_FALSE(FicheAffichageResultatClasseGraphique->BtnParam->Down());
       }},
      {"Résultats › Classes, Tableau des moyennes", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         Cliquer(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne);
       },
       [](Marche& m) {
         EXPECT_EQ(VueResultatGroupeClasse, 1);
         EXPECT_TRUE(FicheAffichageResultatGroupeClasse->BtnAffResultatMoyenne->Down());
         VerifierTableauDeLaClasse(m.Cible, "Moyenne des élèves de la classe ");
       }},
      // ---- Simulations ----
      {"Résultats › Simulations, Visualisation, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsSimulations"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 2);
         ASSERT_NE(FicheAffichageResultatSimulation, nullptr);
         Cliquer(FicheAffichageResultatSimulation->BtnAffResultatVisualisation);
         ASSERT_EQ(VueSimulationCourante, 1);
         m.Cible = DeuxiemeClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) {
         TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
         ASSERT_NE(f, nullptr);
         EXPECT_TRUE(FicheAffichageResultatSimulation->BtnAffResultatVisualisation->Down());
         EXPECT_EQ(f->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe ") + NomClasse(m.Cible));
         const int eleves = ElevesDeLaClasse(m.Cible);
         EXPECT_EQ(f->LabelNomEleve->text(), QStringLiteral("%1 élèves").arg(eleves));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), eleves);
       }},
      {"Résultats › Simulations, Visualisation d'une autre classe", {},
       [](Marche& m) {
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) {
         TFicheAffichageResultatSimulationVisualisation* f = FicheAffichageResultatSimulationVisualisation;
         EXPECT_EQ(f->PanelTitreNote->Caption(), QStringLiteral("Simulations pour la classe ") + NomClasse(m.Cible));
         EXPECT_EQ(Lignes(f->ListeEleves->Liste()), ElevesDeLaClasse(m.Cible));
       }},
      {"Résultats › Simulations, Edition des simulations", {},
       [](Marche&) { Cliquer(FicheAffichageResultatSimulation->BtnAffResultatDefinition); },
       [](Marche&) {
         EXPECT_EQ(VueSimulationCourante, 2);
         ASSERT_NE(FicheAffichageResultatSimulationDefinition, nullptr);
         EXPECT_TRUE(FicheAffichageResultatSimulationDefinition->PanelAffichageResultatSimulationDefinition->isVisible());
         EXPECT_TRUE(FicheAffichageResultatSimulation->BtnAffResultatDefinition->Down());
         EXPECT_FALSE(FicheAffichageResultatSimulation->BtnAffResultatVisualisation->Down());
       }},
      // ---- Ecartis ----
      {"Résultats › Ecartis, classe surlignée", {},
       [](Marche& m) {
         ASSERT_NO_FATAL_FAILURE(Menu("MenuAfficherResultatsEcartis"));
         EXPECT_EQ(FicheResultats->OngletResultats->currentIndex(), 3);
         ASSERT_NE(FicheAffichageResultatEcartis, nullptr);
         m.Cible = PremiereClasse();
         ASSERT_NO_FATAL_FAILURE(Surligner(FicheListeClasses, m.Cible));
       },
       [](Marche& m) {
         VerifierTableauDeLaClasse(m.Cible, "Simulations avec Ecartis pour la classe ");
         EXPECT_TRUE(FicheAffichageResultatEcartis->RadioEcartisNiveau->isEnabled());
       }},
  };
  Parcourir(commandes, interaction);
}
