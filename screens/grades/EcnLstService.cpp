/*
 * Shows the services of the current resource list and keeps the selected one in two globals, on
 * which the grade grid is refreshed. The rows are those of the shared ListeServicesEcran, read by
 * position through index 1. A rebuild recalculates and sorts that list, sets the row count, looks
 * for the former service and lays the display out. Each refresh that gets through ends in
 * ChoisirServiceCourantSelection, which sets both globals from the selected row. Showing docks two
 * panels in the host, and hiding empties the shared list and hands the panels back for release.
 */
#include "EcnLstService.h"
#include "VCLAlign.h"

#include "EcnAffNote.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "KalAffService.h"
#include "KalAffServiceDessin.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <algorithm>
#include <vector>

TFicheListeServicesSelection* FicheListeServicesSelection = nullptr;
bool ListeServicesSelectionAffichee = false;
// The service of the selected row, 0 when none; a rebuild uses it to find the row again.
uint32_t ServiceCourantSelection = 0;
// Record number of the selected row inside ListeServicesEcran, 0 when none. Unlike the service
// number it designates a row of the list, so it has to be read again after a rebuild.
uint32_t LigneServiceCourantSelection = 0;

namespace {

// The tables of four are indexed through Classe: fonts and column widths by the screen width
// class, row heights by the screen height class.
constexpr int32_t PolicesPetites[4] = {8, 8, 8, 9};
constexpr int32_t PolicesGrandes[4] = {6, 7, 7, 7};
constexpr int32_t HauteursLignes[4] = {16, 17, 18, 19};
constexpr int32_t LargeursMatiere[4] = {50, 80, 100, 130};
constexpr int32_t LargeursEleve[4] = {40, 60, 80, 100};
constexpr int32_t LargeursProfesseur[4] = {50, 80, 100, 130};
// Room shared equally by subject and student when there is no teacher column: 125 each.
constexpr int32_t LargeurSansProfesseur = 250;

// Screen class to table index, held inside the four entries: 1 gives 0, 4 gives 3, and 0 or 7 give
// 0 and 3.
int32_t Classe(int32_t c) { return std::clamp(c, 1, 4) - 1; }

// The teacher column is left out when one teacher is current and there are fewer than three
// teachers. DefinirColonnes, Placer and the minimum width all rely on this same answer: Placer
// sizes by name the columns that DefinirColonnes added.
bool AvecColonneProfesseur() { return ProfesseurCourant == 0 || NombreProfesseurs() >= 3; }

TypeLigneService* Lignes() { return ListeServicesEcran.Lignes; }

// Makes the row at Position, counted from 1 in display order, the current one. Callers read
// Lignes() right after a true result.
bool AllerLigne(uint32_t Position) {
  if (Lignes() == nullptr) return false;
  AllerAPosition(Lignes(), 1, Position);
  return StatutTable > 0;
}

}  // namespace

// Builds the list panel and the title panel as two separate blocks, since each is docked on its
// own in the host. The columns are not added here: they depend on the resource list and come from
// DefinirColonnes.
TFicheListeServicesSelection::TFicheListeServicesSelection(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheListeServicesSelection"));
  PanelServicesSelection = new TVekPanel(this);
  PanelServicesSelection->setObjectName(QStringLiteral("PanelServicesSelection"));
  PanelServicesSelection->SetColor(clSilver);
  PanelServicesSelection->SetBevelWidth(2);
  PanelListeServicesSelection = new TVekPanel(PanelServicesSelection);
  PanelListeServicesSelection->setObjectName(QStringLiteral("PanelListeServicesSelection"));
  ListeServicesSelection = new TVekSortedStringList(PanelListeServicesSelection);
  ListeServicesSelection->setObjectName(QStringLiteral("ListeServicesSelection"));
  TVekStringList* l = ListeServicesSelection->Liste();
  l->SetVekOptions(0);
  l->SetDefaultRowHeight(19);
  l->setFont(PolicePixels(QStringLiteral("Arial"), 13));

  PanelTitreServicesSelection = new TVekPanel(this);
  PanelTitreServicesSelection->setObjectName(QStringLiteral("PanelTitreServicesSelection"));
  PanelTitreServicesSelection->SetColor(clSilver);
  PanelTitreServicesSelection->resize(PanelTitreServicesSelection->width(), 24);
  TitreSelectionListeServicesSelection = new TVekPanel(PanelTitreServicesSelection);
  TitreSelectionListeServicesSelection->setObjectName(QStringLiteral("TitreSelectionListeServicesSelection"));
  TitreSelectionListeServicesSelection->SetCaption(QStringLiteral("0"));
  TitreSelectionListeServicesSelection->SetColor(clHighlight);
  TitreSelectionListeServicesSelection->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  TitreListeServicesSelection = new TVekPanel(PanelTitreServicesSelection);
  TitreListeServicesSelection->setObjectName(QStringLiteral("TitreListeServicesSelection"));
  // The title takes the colour of the current tab; a tab number above 5 uses entry 0.
  TitreListeServicesSelection->SetColor(DescripteursOnglets[OngletCourant <= 5 ? OngletCourant : 0].Couleur);
  LabelServicesSelection = new QLabel(Traduire("EcnLstServiceServices", QStringLiteral("Services")), TitreListeServicesSelection);
  LabelServicesSelection->setObjectName(QStringLiteral("LabelServicesSelection"));
  LabelServicesSelection->setAlignment(Qt::AlignCenter);
  LabelServicesSelection->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));

  // The list reads the shared service list; its rows are the positions of the display order.
  ListeServicesSelection->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigne(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeServicesSelection->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    if (Lignes() == nullptr) return false;
    EnregistrementSuivant(Lignes(), 1);
    return StatutTable > 0;
  };
  // Pushes the list position, then those of all tables; the restore pops them in the reverse
  // order. Each save needs its restore or the stacks drift.
  ListeServicesSelection->SurSauverPointeurs = [](TVekSortedStringList*) {
    EmpilerPositionListeServices();
    EmpilerPositionsToutesTables();
  };
  ListeServicesSelection->SurRestaurerPointeurs = [](TVekSortedStringList*) {
    DepilerPositionsToutesTables();
    DepilerPositionListeServices();
  };
  ListeServicesSelection->SurAfficherInfos = [](TVekSortedStringList*) {};
  ListeServicesSelection->SurAccederInfoFantome = [](TVekSortedStringList*, int, int) {
    return Traduire("EcnLstService1Service", QStringLiteral("1 service"));
  };
  ListeServicesSelection->SurSelection = [](TVekSortedStringList*) { ChoisirServiceCourantSelection(); };
  ListeServicesSelection->SurParseur = [](TVekSortedStringList*, const QString& Texte) { return ChercherLigneService(Texte); };
}

// Starts by emptying the columns, so it can be called again. The subject comes first; for resource
// lists 2 and 3 the student column precedes the teacher's, otherwise it follows.
void TFicheListeServicesSelection::DefinirColonnes() {
  TVekSortedStringList* l = ListeServicesSelection;
  l->ViderColonnes();
  l->AjouterColonne(QStringLiteral("ColServiceMatiere"), 100, TitreColonneService(QStringLiteral("ColServiceMatiere")), nullptr,
                    DessinerServiceMatiere, nullptr, QString());
  auto eleve = [l] {
    l->AjouterColonne(QStringLiteral("ColServiceEleve"), 80, TitreColonneService(QStringLiteral("ColServiceEleve")), nullptr, DessinerServiceEleve,
                      nullptr, QString());
  };
  auto professeur = [l] {
    if (AvecColonneProfesseur())
      l->AjouterColonne(QStringLiteral("ColServiceProfesseur"), 100,
                        TitreColonneService(QStringLiteral("ColServiceProfesseur")), nullptr,
                        DessinerServiceProfesseur, nullptr, QString());
  };
  if (ListeRessourceCourante == 2 || ListeRessourceCourante == 3) {
    eleve();
    professeur();
  } else {
    professeur();
    eleve();
  }
}

// Base widths are set first, then widened into the available room, and only then is the total
// measured, since both panels are placed from it. HauteurListe must be up to date, which
// RetaillerListeServicesSelection sees to.
void TFicheListeServicesSelection::Placer() {
  const int32_t w = Classe(ClasseLargeurEcran), h = Classe(ClasseHauteurEcran);
  TVekStringList* l = ListeServicesSelection->Liste();
  QFont f = l->font();
  f.setPointSize(PetitesPolices ? PolicesPetites[w] : PolicesGrandes[w]);
  l->setFont(f);
  l->SetDefaultRowHeight(HauteursLignes[h]);
  // The titles wrap on two lines.
  l->SetRowHeights(0, 2 * HauteursLignes[h]);
  if (AvecColonneProfesseur()) {
    ListeServicesSelection->FixerLargeurColonneNommee(QStringLiteral("ColServiceMatiere"), LargeursMatiere[w]);
    ListeServicesSelection->FixerLargeurColonneNommee(QStringLiteral("ColServiceEleve"), LargeursEleve[w]);
    ListeServicesSelection->FixerLargeurColonneNommee(QStringLiteral("ColServiceProfesseur"), LargeursProfesseur[w]);
  } else {
    ListeServicesSelection->FixerLargeurColonneNommee(QStringLiteral("ColServiceMatiere"), LargeurSansProfesseur / 2);
    ListeServicesSelection->FixerLargeurColonneNommee(QStringLiteral("ColServiceEleve"), LargeurSansProfesseur / 2);
  }
  QWidget* hote = PanelServicesSelection->parentWidget();
  // The columns' room: with the scroll bar the list ends short of the view on its right.
  const int32_t permise =
      std::max(0, (LargeurLibreListe > 0 ? LargeurLibreListe : (hote != nullptr ? hote->width() - 10 : 0)) - LargeurDefilement);
  // The room is LargeurLibreListe when it is set, otherwise the host's width less 10, and in both
  // cases less the scroll bar. With 400 free and a bar of 16, the columns may take 384.
  ElargirColonnesServices(l, permise);
  const int32_t largeur = std::min(permise, ListeServicesSelection->LargeurTotale());
  const int32_t haut = HauteurListe + 15;
  // The title covers the columns and the scroll bar. It is 20 high and the list starts 25 below
  // its top, which leaves a gap of 5.
  PanelTitreServicesSelection->setGeometry(5, haut, std::max(0, largeur + LargeurDefilement), 20);
  if (largeur <= 0) {
    PanelServicesSelection->setGeometry(5, haut + 25, 0, 0);
  } else {
    // The 40 is the offset of 15 plus the 25 above, so the panel ends exactly at HauteurUtile.
    // With HauteurUtile at 610 and HauteurListe at 200, it starts at 240 and is 370 high.
    PanelServicesSelection->setGeometry(5, haut + 25, PanelTitreServicesSelection->width(),
                                        std::max(0, HauteurUtile - HauteurListe - 40));
  }
  // The inner panel is kept inside the bevel on all four sides, so that it does not cover the
  // border.
  const int b = PanelServicesSelection->BevelWidth();
  PanelListeServicesSelection->setGeometry(b, b, std::max(0, PanelServicesSelection->width() - 2 * b),
                                           std::max(0, PanelServicesSelection->height() - 2 * b));
  ListeServicesSelection->setGeometry(PanelListeServicesSelection->rect());
  // isHidden is true only for a widget hidden itself, so the 40 for the counter are kept even
  // while its parents are not shown yet.
  const int t = TitreSelectionListeServicesSelection->isHidden() ? 0 : 40;
  TitreSelectionListeServicesSelection->setGeometry(0, 0, t, PanelTitreServicesSelection->height());
  TitreListeServicesSelection->setGeometry(t, 0, std::max(0, PanelTitreServicesSelection->width() - t),
                                           PanelTitreServicesSelection->height());
  LabelServicesSelection->setGeometry(TitreListeServicesSelection->rect());
}

// The larger of the table width and the measured width counts for each column; without a form the
// measures are 0 and the tables decide. In class 4 with the teacher column, measures of 150 and 90
// give 150 + 100 = 250 plus the scroll bar. The teacher column itself adds nothing to this
// minimum.
int32_t LargeurMinimaleListeServicesSelection() {
  const int32_t w = Classe(ClasseLargeurEcran);
  const auto [matiere, eleve] = FicheListeServicesSelection != nullptr
                                    ? LargeursMatiereEtEleveServices(FicheListeServicesSelection->ListeServicesSelection->Liste())
                                    : std::pair<int32_t, int32_t>{0, 0};
  if (!AvecColonneProfesseur()) return std::max(LargeurSansProfesseur, matiere + eleve) + LargeurDefilement;
  return std::max(LargeursMatiere[w], matiere) + std::max(LargeursEleve[w], eleve) + LargeurDefilement;
}

void AfficherListeServicesSelection(TVekPanel* Hote) {
  if (ListeServicesSelectionAffichee || Hote == nullptr) return;
  // A form still waiting for its deferred release is deleted now if the release can be cancelled,
  // before the pointer is reused.
  if (AnnulerLiberationFiche(FicheListeServicesSelection)) delete FicheListeServicesSelection;
  FicheListeServicesSelection = nullptr;
  // The flag and the form pointer must both be set before the refresh below, which does nothing
  // without them.
  ListeServicesSelectionAffichee = true;
  auto* f = new TFicheListeServicesSelection;
  FicheListeServicesSelection = f;
  // Kept hidden until the rows and sizes are in place, then shown at the end.
  f->PanelServicesSelection->hide();
  AncrerDansHote(f->PanelServicesSelection, Hote);
  AncrerDansHote(f->PanelTitreServicesSelection, Hote);
  f->PanelTitreServicesSelection->show();
  ListeServicesCourante = &ListeServicesEcran;
  f->DefinirColonnes();
  RafraichirListeServicesSelection(true);
  f->PanelServicesSelection->show();
}

void MasquerListeServicesSelection() {
  if (!ListeServicesSelectionAffichee) return;
  TFicheListeServicesSelection* f = FicheListeServicesSelection;
  if (f != nullptr) {
    f->PanelServicesSelection->hide();
    f->PanelTitreServicesSelection->hide();
  }
  {
    // The block closes the guard before ListeServicesCourante is set to null.
    GardeListeServices garde(&ListeServicesEcran);
    ViderListeServices();
  }
  ListeServicesCourante = nullptr;
  if (f != nullptr) {
    // Both panels go back to the form, which then takes them along when it is released, instead of
    // leaving them in the host.
    f->PanelServicesSelection->setParent(f);
    f->PanelTitreServicesSelection->setParent(f);
    LibererFicheDifferee(f, &FicheListeServicesSelection);
  }
  ListeServicesSelectionAffichee = false;
}

// With Reconstruire false the rows are left alone: only the current service is read again from the
// selection and the grid refreshed.
void RafraichirListeServicesSelection(bool Reconstruire) {
  if (!ListeServicesSelectionAffichee || FicheListeServicesSelection == nullptr) return;
  TVekSortedStringList* l = FicheListeServicesSelection->ListeServicesSelection;
  if (Reconstruire) {
    l->ViderSelection();
    {
      GardeListeServices garde(&ListeServicesEcran);
      // A resource list number above 5 uses entry 0, which keeps the index inside the descriptors.
      const uint8_t genre = ListeRessourceCourante <= 5 ? ListeRessourceCourante : 0;
      CalculerListeServices(genre, DescripteursListesRessources[genre].Selection);
      TrierListeServices(QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceBidon"));
      // On this tab only the rows with LignePrincipale set remain. The others are first collected
      // by record number and deleted after the walk, because deleting the current record would
      // disturb the step to the next one.
      if (OngletCourant == OngletBulletins && Lignes() != nullptr) {
        std::vector<uint32_t> enfants;
        PremierEnregistrement(Lignes(), 1);
        while (StatutTable > 0) {
          if (Lignes()->LignePrincipale == 0) enfants.push_back(NumeroEnregistrement(Lignes()));
          EnregistrementSuivant(Lignes(), 1);
        }
        for (uint32_t r : enfants) {
          AllerAEnregistrement(Lignes(), r);
          if (StatutTable == StatutTrouve) SupprimerEnregistrement(Lignes());
        }
      }
    }
    // Counted after the deletions, so that the row count and the number in the title match what is
    // left.
    const uint32_t n = Lignes() != nullptr ? NombreEnregistrements(Lignes()) : 0;
    l->FixerNombreLignes(static_cast<int32_t>(n), 2);
    FicheListeServicesSelection->TitreSelectionListeServicesSelection->SetCaption(QString::number(n));
    // The position advances with the walk through index 1 and so equals the list line. The first
    // row carrying the service is selected; if none does, nothing is selected and the final call
    // resets both globals to 0.
    if (ServiceCourantSelection != 0 && Lignes() != nullptr) {
      uint32_t position = 1;
      PremierEnregistrement(Lignes(), 1);
      while (StatutTable > 0) {
        if (Lignes()->Service == ServiceCourantSelection) {
          l->SelectionnerLigne(position);
          l->MontrerSelection();
          break;
        }
        ++position;
        EnregistrementSuivant(Lignes(), 1);
      }
    }
    RetaillerAffichage();
  }
  ChoisirServiceCourantSelection();
}

// A third of the usable height less 10: 610 gives 200. It is set before Placer, which reads it for
// every vertical position.
void RetaillerListeServicesSelection() {
  if (!ListeServicesSelectionAffichee || FicheListeServicesSelection == nullptr) return;
  HauteurListe = (HauteurUtile - 10) / 3;
  FicheListeServicesSelection->Placer();
}

void ChoisirServiceCourantSelection() {
  TVekSortedStringList* l =
      FicheListeServicesSelection != nullptr && ListeServicesSelectionAffichee ? FicheListeServicesSelection->ListeServicesSelection
                                                                               : nullptr;
  // AllerLigne comes last in the test because it also makes the selected row current, and the two
  // lines below read that record.
  if (l != nullptr && l->NombreLignesSelectionnees() > 0 && AllerLigne(l->LigneSelectionnee(1))) {
    LigneServiceCourantSelection = NumeroEnregistrement(Lignes());
    ServiceCourantSelection = Lignes()->Service;
  } else {
    LigneServiceCourantSelection = 0;
    ServiceCourantSelection = 0;
  }
  // Runs in both cases and after the globals are set, so the grid is also refreshed when nothing
  // is selected.
  RafraichirGrilleNotes();
}

// Moves the shared list to the selected row. A record number that is no longer found gives false.
bool LigneCouranteSelectionPrincipale() {
  if (LigneServiceCourantSelection == 0 || Lignes() == nullptr) return false;
  AllerAEnregistrement(Lignes(), LigneServiceCourantSelection);
  return StatutTable == StatutTrouve && Lignes()->LignePrincipale != 0;
}

// Resets the globals only: the line selected in the list and the grid stay as they are until the
// next ChoisirServiceCourantSelection.
void OublierServiceCourantSelection() {
  ServiceCourantSelection = 0;
  LigneServiceCourantSelection = 0;
}
