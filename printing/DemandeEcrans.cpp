/*
 * Gathers into one TDemandeImpression what the screens hold at the moment of the call: list rows,
 * selections, sort columns and printing choices. DemandeImpressionEcrans starts from a new
 * request, has the helpers fill the parts that need a walk through rows, takes the rest from
 * globals and ends with PrendreChoixImpression. The helpers append without clearing, so they rely
 * on that new request. A list or table that is null leaves its part empty.
 */
#include "DemandeEcrans.h"

#include "EcnAffDonneeClasse.h"
#include "EcnAffReleve.h"
#include "EcnDonnees.h"
#include "EcnLstClasse.h"
#include "EcnLstEleve.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstGroupe.h"
#include "EcnLstMatiere.h"
#include "EcnLstService.h"
#include "EcnMenus.h"
#include "EcnOnglets.h"
#include "KalAffEleve.h"
#include "KalAffNote.h"
#include "KalAffResultatClasseGraphique.h"
#include "KalAffResultatClasseMoyenne.h"
#include "KalAffResultatProfesseurMoyenne.h"
#include "KalAffResultatSimulationVisualisation.h"
#include "KalAffService.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalPrChoix.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "Stockage.h"
#include "TableInd.h"

namespace {

// These values index ListesAffichees, LignesListes and LignesChoisies. They are not consecutive: 2
// has no name here, though selections are copied for 1 to 5.
enum : uint8_t { ListeMatieres = 1, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

// ListesAffichees tells a missing table from an empty one, as both leave LignesListes empty. The
// walk ends on the global StatutTable, so no other table call may come between a step and its
// test.
void LignesDuTri(TypeLigneTri* Table, uint8_t Liste, TDemandeImpression& Demande) {
  Demande.ListesAffichees[Liste] = Table != nullptr;
  if (Table == nullptr) return;
  TPile pile;
  GardePosition garde(Table, pile);
  for (PremierEnregistrement(Table, 1); StatutTable > 0; EnregistrementSuivant(Table, 1))
    Demande.LignesListes[Liste].push_back(uint32_t{Table->NumeroLigne});
}

void LignesSelectionnees(const TVekSortedStringList* Liste, TypeTableauIndices& Lignes) {
  if (Liste == nullptr) return;
  // Selected rows are numbered from 1, hence the inclusive bound.
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i) AjouterElement(Liste->LigneSelectionnee(i), Lignes);
}

const TVekSortedStringList* ListeDe(const TFicheListeRessource* Fiche) { return Fiche != nullptr ? Fiche->Liste : nullptr; }

void ListeDeChoixEleves(TDemandeImpression& Demande) {
  const TypeTableauIndices& s = SelectionListeElevesSelection;
  // The count is taken as it stands, while a position that leads to no record adds no pupil: with
  // 3 positions of which one fails, this holds 3 and ElevesChoisis gets 2.
  Demande.LignesElevesChoisies = s.Nombre;
  TPile pile;
  GardePosition garde(TableLignesElevesSelection, pile);
  if (TableLignesElevesSelection == nullptr) return;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAPosition(TableLignesElevesSelection, 1, s[i]);
    if (StatutTable > 0) AjouterElementEnFin(TableLignesElevesSelection->NumeroEleve, Demande.ElevesChoisis);
  }
  for (PremierEnregistrement(TableLignesElevesSelection, 1); StatutTable > 0;
       EnregistrementSuivant(TableLignesElevesSelection, 1))
    Demande.ElevesDeLaListe.push_back(uint32_t{TableLignesElevesSelection->NumeroEleve});
}

// The class results shown: their sub-services option, sort and each row's column choices.
void ResultatsClassesAffiches(TDemandeImpression& Demande) {
  ContexteResultatsClasse* ecran = ContexteTableauMoyennes();
  if (ecran == nullptr) return;
  Demande.AvecSousServicesResultats = ecran->Services.AvecSousServices;
  Demande.ColonneTriResultatsClasses = ecran->ColonneTri;
  if (ecran->Lignes == nullptr) return;
  // The row functions below take no screen argument, so the guard on ecran must come before the
  // first of them.
  GardeContexteResultats garde(ecran);
  for (uint32_t p = 1; p <= NombreLignesResultats(); ++p) {
    if (!AllerLigneResultats(p)) continue;
    const uint32_t s = ecran->Lignes->Colonnes;
    // Colonnes is an index into the screen's choices. One past their end is skipped, so a row can
    // be absent from ChoixColonnesResultats.
    if (s < ecran->Choix.size()) Demande.ChoixColonnesResultats.emplace(CleLigneResultats(), ecran->Choix[s]);
  }
}

}  // namespace

TDemandeImpression DemandeImpressionEcrans() {
  TDemandeImpression d;
  d.Onglet = OngletCourant;
  d.Liste = ListeRessourceCourante;
  for (uint8_t g = 1; g <= 5; ++g) CopierEnsemble(DescripteursListesRessources[g].Selection, d.Selection(g));
  LignesDuTri(TableTriMatieres, ListeMatieres, d);
  LignesDuTri(TableTriClasses, ListeClasses, d);
  LignesDuTri(TableTriEleves, ListeEleves, d);
  // The groups come from a container and not from a pointer that may be null, so they count as
  // shown even when there are none.
  d.ListesAffichees[ListeGroupes] = true;
  for (const LigneTriGroupe& l : TableTriGroupes) d.LignesListes[ListeGroupes].push_back(uint32_t{l.Numero});
  LignesSelectionnees(ListeDe(FicheListeMatieres), d.LignesChoisies[ListeMatieres]);
  LignesSelectionnees(ListeDe(FicheListeClasses), d.LignesChoisies[ListeClasses]);
  LignesSelectionnees(ListeDe(FicheListeEleves), d.LignesChoisies[ListeEleves]);
  LignesSelectionnees(FicheListeGroupes != nullptr ? FicheListeGroupes->ListeGroupes : nullptr,
                      d.LignesChoisies[ListeGroupes]);
  ListeDeChoixEleves(d);
  d.ClassesDansLOrdre = OrdreSelectionClasses;
  CopierEnsemble(SelectionOrdonneeEleves, d.ElevesChoisisDansLOrdre);
  d.ServiceChoisi = ServiceCourantSelection;
  d.VueClasses = VuesDonneeClasse.Courante;
  d.VueGroupes = VuesDonneeGroupe.Courante;
  d.ReleveNotes = ReleveOuvert;
  // 7 stays 7, but 1 becomes 0, as 0 itself does.
  d.ProfesseurPrincipal = ProfesseurCourant > 1 ? ProfesseurCourant : 0;
  d.MasquerAutresClasses = DonneesAutresProfesseursMasquees();
  EtatEcrans e;
  InterfaceEcrans().LireEtatEcrans(e);
  d.Simulations = e.SimulationVisualisation;
  d.ColonneTriGrille = ContexteGrille != nullptr ? ContexteGrille->ColonneTri : 0;
  d.ColonneTriResultatsProfesseur = ResultatsProfesseurEcran.ColonneTri;
  // The simulation view's own sort while it is hidden.
  d.ColonneTriSimulation = ContexteVisualisationSimulationCourant != nullptr ? ContexteVisualisationSimulationCourant->ColonneTri
                                                                             : ContexteSimulation.ColonneTri;
  d.ColonneTriEleves = AffichageEleves.ColonneTri;
  d.NumeroTriEleves = AffichageEleves.NumeroTri;
  d.ColonnesTriServices = ColonnesTriServices;
  ResultatsClassesAffiches(d);
  d.AvecRepartition = AvecRepartition;
  d.AvecMoyenneNiveau = AvecMoyenneNiveau;
  // An address and not a copy: the request sees later changes to ListeServicesEcran.
  d.ListeServicesAffichee = &ListeServicesEcran;
  PrendreChoixImpression(d);
  return d;
}

// Overwrites these three fields and nothing else, so calling it on a filled request renews the
// choices and leaves the lists and selections as they were.
void PrendreChoixImpression(TDemandeImpression& Demande) {
  Demande.Choix = ChoixDocuments;
  Demande.Copies = NombreCopies;
  Demande.AvecServicesSansNote = AvecServicesSansNote;
}
