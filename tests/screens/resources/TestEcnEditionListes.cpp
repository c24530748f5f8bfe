#include "EcnEditionListes.h"

#include "../../model/EcoleDevoirs.h"

#include "EcnInactivite.h"
#include "EcnLstEleve.h"
#include "EcnLstMatiere.h"
#include "EcnOnglets.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "KalColon.h"
#include "KalEntiteSelection.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The catalogue as a new base leaves it, the list of that kind shown in area 1.
class EditionListes : public Devoirs {
 protected:
  void SetUp() override {
    ConstruireCatalogueColonnes();
    Devoirs::SetUp();  // names, withdraws and resets the catalogue with the new tables
    FicheListeMatieres = new TFicheListeMatieres;
    InstallerListeMatieres();
    FicheListeEleves = new TFicheListeEleves;
    InstallerListeEleves();
    for (int l : {1, 5}) {
      DescripteursListesRessources[l].Liste = ZoneListeRessource(l)->Liste();
      InitialiserEnsemble(DescripteursListesRessources[l].Selection);
    }
    OngletCourant = OngletRessources;
    ClasseLargeurEcran = 2;
    Hote.resize(700, 400);
  }
  void TearDown() override {
    FermerListeRessource();
    for (int l : {1, 5}) {
      LibererEnsemble(DescripteursListesRessources[l].Selection);
      DescripteursListesRessources[l] = DescripteurListeRessource{};
    }
    delete FicheListeEleves;
    FicheListeEleves = nullptr;
    delete FicheListeMatieres;
    FicheListeMatieres = nullptr;
    OngletCourant = 0;
    ClasseLargeurEcran = 1;
    ListeRessourceCourante = 0;
    ColonneTriMatieres.Affecter(QString());
    Devoirs::TearDown();
    DetruireCatalogueColonnes();
  }
  void Ouvrir(uint8_t Liste) { PermuterListeRessource(Liste, &Hote, 0); }

  // The long titles of one side of the dual list, in its order.
  static QStringList Titres(const TypeTableauIndices& Elements) {
    QStringList t;
    for (uint32_t i = 1; i <= Elements.Nombre; ++i) {
      AllerAEnregistrement(TableColonnes, Elements[i]);
      t << TableColonnes->TitreLong.EnQString();
    }
    return t;
  }
  static void Selectionner(TVekSelection* s, TVekStringList* l, std::initializer_list<uint32_t> Lignes) {
    l->ViderSelection();
    for (uint32_t r : Lignes) l->SelectionnerLigne(r);
    s->Actualiser();
  }
  static TypeColonne Colonne(uint8_t Genre, const char* Nom) {
    EXPECT_TRUE(ChercherColonneCatalogue(Genre, QString::fromLatin1(Nom))) << Nom;
    return *TableColonnes;
  }
  // The names of the shown columns of a list, in display order.
  static QStringList Affichees(TVekSortedStringList* Liste) {
    QStringList n;
    for (int32_t p = 1; p <= Liste->Liste()->ColCount(); ++p)
      if (const int32_t c = Liste->NumeroColonneAffichee(p); c > 0) n << Liste->NomColonne(c);
    return n;
  }
  TVekPanel Hote;
};

TEST_F(EditionListes, LesColonnesDesElevesCacheesEtAffichees) {
  Ouvrir(5);
  ASSERT_EQ(ListeRessourceCourante, 5);
  EXPECT_TRUE(FicheListeEleves->SButtonEditerColonnesEleves->isVisibleTo(FicheListeEleves->PanelTitre));
  TFicheEditionDesListes f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Personnalisation des listes"));
  EXPECT_EQ(f.TitreEditionListe->text(), QStringLiteral("Liste des élèves"));
  TVekSelection* s = f.VekSelectionColonnes;
  EXPECT_EQ(Titres(s->ElementsDestination),
            (QStringList{"Nom", "Prénom", "Né(e) le", "Sexe", "Classe", "Majeur", "Numéro national", "Formation",
                         "Groupes", "Options"}));
  EXPECT_EQ(s->ElementsOrigine.Nombre, 10u);  // offered but hidden; the withdrawn ones are in neither list
  EXPECT_FALSE(Titres(s->ElementsOrigine).contains(QStringLiteral("Pupille")));

  // "< Aucune": the four protected columns stay shown.
  s->Aucun();
  EXPECT_EQ(Titres(s->ElementsDestination), (QStringList{"Nom", "Prénom", "Né(e) le", "Sexe"}));
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveClasse").Drapeaux & ColonneAffichee, 0);
  EXPECT_EQ(Affichees(FicheListeEleves->Liste),
            (QStringList{"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe"}));
  // Moving "Nom" out alone is refused too.
  Selectionner(s, s->ListeDestination, {1});
  s->Enlever();
  EXPECT_EQ(s->ElementsDestination.Nombre, 4u);

  // "Classe" shown again, at its rank.
  const int32_t ligne = static_cast<int32_t>(Titres(s->ElementsOrigine).indexOf(QStringLiteral("Classe"))) + 1;
  ASSERT_GT(ligne, 0);
  Selectionner(s, s->ListeOrigine, {static_cast<uint32_t>(ligne)});
  s->Ajouter();
  EXPECT_EQ(Titres(s->ElementsDestination), (QStringList{"Nom", "Prénom", "Né(e) le", "Sexe", "Classe"}));
  EXPECT_EQ(Affichees(FicheListeEleves->Liste),
            (QStringList{"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe", "ColEleveClasse"}));

  // The up arrow on "Classe": shown ranks 1 to n in the new order, and the list follows.
  Selectionner(s, s->ListeDestination, {5});
  s->Monter();
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveClasse").Rang, 4);
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveSexe").Rang, 5);
  Selectionner(s, s->ListeDestination, {1});
  s->Descendre();
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColElevePrenom").Rang, 1);
  EXPECT_EQ(Colonne(GenreElevesEcran, "ColEleveNom").Rang, 2);
  EXPECT_GT(Colonne(GenreElevesEcran, "ColEleveMajeur").Rang, 5);  // hidden ones after
  const QStringList ordre = {"ColElevePrenom", "ColEleveNom", "ColEleveNaissance", "ColEleveClasse", "ColEleveSexe"};
  EXPECT_EQ(Affichees(FicheListeEleves->Liste), ordre);
  f.RemplirColonnesEdition();
  EXPECT_EQ(Titres(s->ElementsDestination), (QStringList{"Prénom", "Nom", "Né(e) le", "Classe", "Sexe"}));

  // Settings read from a side file reach the shown list.
  AfficherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveClasse"), false);
  ZoneListeRessource(5)->AppliquerColonnes();
  EXPECT_FALSE(FicheListeEleves->Liste->ColonneNommeeAffichee(QStringLiteral("ColEleveClasse")));
  AfficherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveClasse"), true);

  // The layout survives the list's next activation.
  FermerListeRessource();
  Ouvrir(5);
  EXPECT_EQ(Affichees(FicheListeEleves->Liste), ordre);

  // Elsewhere than in area 1 the list keeps its three columns, whatever the catalogue says.
  AfficherColonneCatalogue(GenreElevesEcran, QStringLiteral("ColEleveClasse"), false);
  FermerListeRessource();
  OngletCourant = OngletNotes;
  Ouvrir(5);
  EXPECT_EQ(Affichees(FicheListeEleves->Liste), (QStringList{"ColEleveNom", "ColElevePrenom", "ColEleveClasse"}));
  EXPECT_FALSE(FicheListeEleves->SButtonEditerColonnesEleves->isVisibleTo(FicheListeEleves->PanelTitre));
}

TEST_F(EditionListes, LesMatieresSuiventLeDialogue) {
  Ouvrir(1);
  TVekSortedStringList* l = FicheListeMatieres->Liste;
  // Widths of width class 2 from the catalogue.
  EXPECT_EQ(l->LargeurColonneNommee(QStringLiteral("ColMatiereCode")), 72);
  EXPECT_EQ(l->LargeurColonneNommee(QStringLiteral("ColMatiereLibelle")), 105);

  TFicheEditionDesListes f;
  EXPECT_EQ(f.TitreEditionListe->text(), QStringLiteral("Liste des Matières"));
  TVekSelection* s = f.VekSelectionColonnes;
  EXPECT_EQ(Titres(s->ElementsDestination), (QStringList{"Code", "Libellé", "Equivalence"}));
  Selectionner(s, s->ListeDestination, {3});
  s->Enlever();
  EXPECT_EQ(Affichees(l), (QStringList{"ColMatiereCode", "ColMatiereLibelle"}));
  EXPECT_EQ(Colonne(GenreMatieresEcran, "ColMatiereEquivalence").Drapeaux & ColonneAffichee, 0);

  // A width the user set, then the default widths at once.
  l->Liste()->SetColWidths(0, 150);
  EXPECT_EQ(Colonne(GenreMatieresEcran, "ColMatiereCode").Largeurs[1], 150);
  f.LargeursParDefaut->click();
  EXPECT_EQ(l->LargeurColonneNommee(QStringLiteral("ColMatiereCode")), 72);
  EXPECT_EQ(Colonne(GenreMatieresEcran, "ColMatiereCode").Largeurs[1], 72);

  // A column moved by the user writes every column's rank back.
  l->DeplacerColonneNommee(QStringLiteral("ColMatiereLibelle"), 1);
  l->OnColumnMoved(l, 1, 0);
  EXPECT_EQ(Colonne(GenreMatieresEcran, "ColMatiereLibelle").Rang, 1);
  EXPECT_EQ(Colonne(GenreMatieresEcran, "ColMatiereCode").Rang, 2);
  FermerListeRessource();
  Ouvrir(1);
  EXPECT_EQ(Affichees(l), (QStringList{"ColMatiereLibelle", "ColMatiereCode"}));
  f.BtnFermer->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

// The student list's button opens the dialog modally; closed, it waits for the idle release.
TEST_F(EditionListes, LeBoutonDeLaListeDesElevesOuvreLeDialogue) {
  Ouvrir(5);
  QString titre;
  QTimer pilote;
  QObject::connect(&pilote, &QTimer::timeout, [&] {
    auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (f == nullptr) return;
    titre = f->windowTitle();
    f->findChild<QPushButton*>(QStringLiteral("BtnFermer"))->click();
  });
  pilote.start(10);
  TVekSpeedButton* b = FicheListeEleves->SButtonEditerColonnesEleves;
  b->OnClick(b);
  pilote.stop();
  EXPECT_EQ(titre, QStringLiteral("Personnalisation des listes"));
  EXPECT_EQ(NombreFichesALiberer(), 1);
  LibererFichesDifferees();
  EXPECT_EQ(NombreFichesALiberer(), 0);
}

}  // namespace
