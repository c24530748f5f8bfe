#include "KalPrChoix.h"

#include "EcnOnglets.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "KalShell.h"
#include "Stockage.h"
#include "TableInd.h"

uint8_t ChoixDocuments = ChoixSelection;
int32_t NombreCopies = 1;
uint8_t AvecServicesSansNote = 1;

uint32_t NombreElevesChoisis = 0;
uint8_t VueClasses = 1;
uint8_t VueGroupes = 1;
bool VueReleveNotes = false;

void ReinitialiserChoixDocuments() {
  ChoixDocuments = ChoixSelection;
  NombreCopies = 1;
}

namespace {

enum : uint8_t { ListeMatieres = 1, ListeProfesseurs = 2, ListeClasses = 3, ListeGroupes = 4, ListeEleves = 5 };

uint32_t Selectionnes(uint8_t Liste) {
  return Liste <= 5 ? DescripteursListesRessources[Liste].Selection.Nombre : 0;
}

// A table's records less its reserved first one.
template <class T>
uint32_t SansLePremier(T* Table) {
  const uint32_t n = NombreEntite(Table);
  return n > 0 ? n - 1 : 0;
}

// The students of today of the selected classes (Tous: of every class after the reserved one).
uint32_t ElevesDesClasses(bool Tous) {
  if (TableClasses == nullptr) return 0;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
      if (NumeroEnregistrement(TableClasses) != 1) n += NombreElevesDeLaClasse();
    return n;
  }
  const TypeTableauIndices& s = DescripteursListesRessources[ListeClasses].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableClasses, s[i]);
    if (StatutTable == StatutTrouve) n += NombreElevesDeLaClasse();
  }
  return n;
}

uint32_t ElevesDesGroupes(bool Tous) {
  if (TableGroupes == nullptr) return 0;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  uint32_t n = 0;
  if (Tous) {
    for (PremierEnregistrement(TableGroupes, 0); StatutTable > 0; EnregistrementSuivant(TableGroupes, 0))
      if (NumeroEnregistrement(TableGroupes) != 1) n += NombreElevesDuGroupe();
    return n;
  }
  const TypeTableauIndices& s = DescripteursListesRessources[ListeGroupes].Selection;
  for (uint32_t i = 1; i <= s.Nombre; ++i) {
    AllerAEnregistrement(TableGroupes, s[i]);
    if (StatutTable == StatutTrouve) n += NombreElevesDuGroupe();
  }
  return n;
}

// Records after the reserved first one that have at least one service.
template <class T>
uint32_t AvecServices(T* Table, void (*Empiler)(), void (*Depiler)(), uint32_t (*NombreServicesCourant)()) {
  if (Table == nullptr || TableServices == nullptr) return 0;
  GardePosition garde(Empiler, Depiler);
  uint32_t n = 0;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    if (NumeroEnregistrement(Table) != 1 && NombreServicesCourant() > 0) ++n;
  return n;
}

uint32_t ServicesDeLaClasse() { return NombreServicesDeLaClasse(false); }

uint32_t ParChoix(uint8_t Choix, uint32_t Selection, uint32_t Extraction, uint32_t Tout) {
  switch (Choix) {
    case ChoixSelection: return Selection;
    case ChoixExtraction: return Extraction;
    case ChoixTout: return Tout;
    default: return 0;
  }
}

}  // namespace

uint32_t NombreDocumentsAImprimer(uint8_t Choix) {
  const uint8_t liste = ListeRessourceCourante;
  switch (OngletCourant) {
    case OngletRessources:
      switch (liste) {
        case ListeMatieres:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreMatieresExtraites() : 0,
                          Choix == 2 ? SansLePremier(TableMatieres) : 0);
        case ListeProfesseurs:
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? CompterProfesseursExtraits() : 0,
                          Choix == 2 ? SansLePremier(TableProfesseurs) : 0);
        case ListeGroupes:
          if (VueGroupes == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesGroupes(false) : 0,
                            Choix == 2 ? ElevesDesGroupes(true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreGroupesExtraits() : 0,
                          Choix == 2 ? SansLePremier(TableGroupes) : 0);
        case ListeClasses:
          if (VueClasses == 2)
            return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(false) : 0,
                            Choix == 2 ? ElevesDesClasses(true) : 0);
          return ParChoix(Choix, Selectionnes(liste), Choix == 1 ? NombreClassesExtraites() : 0,
                          Choix == 2 ? SansLePremier(TableClasses) : 0);
        case ListeEleves:
          return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), NombreEntite(TableEleves));
        default:
          return 0;
      }
    case OngletServices: {
      uint32_t tout = 0;
      if (Choix == 2) {
        if (liste == ListeProfesseurs)
          tout = AvecServices(TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                              NombreServicesDuProfesseur);
        else if (liste == ListeGroupes)
          tout = AvecServices(TableGroupes, EmpilerPositionGroupes, DepilerPositionGroupes, NombreServicesDuGroupe);
        else if (liste == ListeClasses)
          tout = AvecServices(TableClasses, EmpilerPositionClasses, DepilerPositionClasses, ServicesDeLaClasse);
      }
      if (liste == ListeProfesseurs || liste == ListeGroupes || liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), tout);
      return 0;
    }
    case OngletNotes:
      if (VueReleveNotes)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(false) : 0,
                        Choix == 2 ? ElevesDesClasses(true) : 0);
      return 0;
    case OngletResultats:
      if (liste == ListeProfesseurs)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), SansLePremier(TableProfesseurs));
      if (liste == ListeClasses)
        return ParChoix(Choix, Selectionnes(liste) > 0 ? 1 : 0, Choix == 1 ? ElevesDesClasses(false) : 0,
                        SansLePremier(TableClasses));
      return 0;
    case OngletBulletins:
      if (liste == 0 || liste == ListeClasses)
        return ParChoix(Choix, NombreElevesChoisis, Choix == 1 ? ElevesDesClasses(false) : 0,
                        Choix == 2 ? ElevesDesClasses(true) : 0);
      if (liste == ListeEleves)
        return ParChoix(Choix, Selectionnes(liste), Selectionnes(liste), NombreEntite(TableEleves));
      return 0;
    default:
      return 0;
  }
}

bool AucuneMatiere() { return NombreEntite(TableMatieres) <= 1; }

namespace {

template <class T, class Extrait>
bool EnsembleAImprimer(T* Table, uint8_t Liste, void (*Empiler)(), void (*Depiler)(), Extrait EstExtrait,
                       TypeTableauIndices& Ensemble) {
  ViderEnsemble(Ensemble);
  if (Table == nullptr) return false;
  GardePosition garde(Empiler, Depiler);
  if (ChoixDocuments == ChoixSelection) {
    const TypeTableauIndices& s = DescripteursListesRessources[Liste].Selection;
    for (uint32_t i = 1; i <= s.Nombre; ++i) {
      AllerAEnregistrement(Table, s[i]);
      if (StatutTable == StatutTrouve) AjouterElementEnFin(PositionDansIndex(Table, 2), Ensemble);
    }
  } else {
    PremierEnregistrement(Table, 2);
    // The first record of the index is the reserved one.
    if (StatutTable > 0) EnregistrementSuivant(Table, 2);
    for (; StatutTable > 0; EnregistrementSuivant(Table, 2))
      if (ChoixDocuments != ChoixExtraction || EstExtrait(*Table))
        AjouterElementEnFin(PositionDansIndex(Table, 2), Ensemble);
  }
  return Ensemble.Nombre > 0;
}

}  // namespace

bool EnsembleProfesseursAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableProfesseurs, ListeProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs,
                           [](const TypeProfesseur& p) { return p.Extrait != 0; }, Ensemble);
}

bool EnsembleClassesAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableClasses, ListeClasses, EmpilerPositionClasses, DepilerPositionClasses,
                           [](const TypeClasse& c) { return c.Extraite != 0; }, Ensemble);
}

bool EnsembleGroupesAImprimer(TypeTableauIndices& Ensemble) {
  return EnsembleAImprimer(TableGroupes, ListeGroupes, EmpilerPositionGroupes, DepilerPositionGroupes,
                           [](const TypeGroupe& g) { return g.Extrait != 0; }, Ensemble);
}
