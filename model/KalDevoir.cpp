/*
 * Keeps the table of assignments, walks the assignments of a service and deletes assignments with
 * their links and marks. The walk starts from the current service, goes through its links and, on
 * request, on to sub-services and attached services, handing each accepted link to a callback
 * until one returns true. Callbacks take no record argument: they read the current records of the
 * tables, so the code repositions the tables before each call. A shared set of visited assignments
 * prevents repeats across nested walks.
 */
#include "KalDevoir.h"

#include "KalEntite.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"

#include <vector>

#include <cstddef>
#include <cstring>

TypeDevoir* TableDevoirs = nullptr;
TPile PileDevoirs;
// Slot 30 belongs to section 31: slots count from 0, sections from 1.
int32_t& CompteurDevoirs = DerniersIdentifiants.Valeurs[30];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeDevoir, Texte), 10},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeDevoir, Service), SectionServices},
};

}  // namespace

void ViderDevoir(TypeDevoir& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeDevoir));
  // A blank record carries -2 here, which keeps it distinct from an average of 0.
  Enregistrement.Moyenne = -2;
}

void DetruireTableDevoirs() { DetruireTableEntite(TableDevoirs); }

void CreerTableDevoirs() { CreerTableEntite(TableDevoirs, 1); }

void EmpilerPositionDevoirs() { EmpilerPositionEntite(TableDevoirs, PileDevoirs); }

void DepilerPositionDevoirs() { DepilerPositionEntite(TableDevoirs, PileDevoirs); }

uint32_t NombreDevoirs() { return NombreEntite(TableDevoirs); }

// Computed in 64 bits: 60,000,000 records of 40 bytes make 2,400,000,000, beyond a signed 32-bit
// integer.
int64_t TailleDevoirs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeDevoir)); }

void LireTableDevoirs(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableDevoirs, SectionDevoirs, sizeof(TypeDevoir), ModeFusion::Generique, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeDevoir>, [](TypeDevoir& r) {
                    // The optional flag came with 1.0.3.0.
                    if (VersionBaseAnterieureA(1, 0, 3, 0)) r.Optionnel = 0;
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    return true;
                  });
}

void EcrireTableDevoirs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableDevoirs, PileDevoirs, [](TFluxEcriture& F, TypeDevoir& r) {
    // Must precede the write, because the record's bytes go out exactly as they stand.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}

// ---- What the services and periods use of the assignments ----

namespace {

// Record numbers already given to a callback. Nested walks share this set, and it is emptied only
// when the nesting count is 0.
TypeTableauIndices DevoirsVisites;
int32_t ImbricationDevoirs = 0;

// Carries the walk's options through the void pointer of the service iterators, so that every
// level of the recursion shares one set of options and one result.
struct ArgumentsParcours {
  FonctionRappel Rappel;
  void* Donnees;
  bool AvecSousServices;
  const TypeTableauIndices* Professeurs;
  bool FiltrePeriode;
  bool SansDedoublonnage;
  bool AvecRattaches;
  bool Resultat = false;
};

bool ParcourirLiensDuServiceCourant(ArgumentsParcours& a);

bool RelaisParcours(void* Donnees) { return ParcourirLiensDuServiceCourant(*static_cast<ArgumentsParcours*>(Donnees)); }

bool ParcourirLiensDuServiceCourant(ArgumentsParcours& a) {
  // A copy, because the callbacks and the nested walks may move the services table while these
  // fields are still needed.
  const TypeService service = *TableServices;
  if (service.Classe != 0) {
    // A null or empty teacher set admits everyone. A teacher who is not admitted hides only this
    // service's own links; its sub-services are still walked.
    const bool professeurAdmis = a.Professeurs == nullptr || a.Professeurs->Nombre == 0 ||
                                 ContientElement(service.Professeur, *a.Professeurs);
    if (professeurAdmis) {
      // The links are collected first: a callback may move or delete the link it is given.
      std::vector<uint32_t> liens;
      ViderRelationDevoirService(*TableRelationsDevoirService);
      const uint32_t numero = NumeroEnregistrement(TableServices);
      TableRelationsDevoirService->Service = numero;
      // Period 0 starts the search at the low end of the service's links; the loop ends at the
      // first link of another service.
      TableRelationsDevoirService->Periode = 0;
      ChercherCle(TableRelationsDevoirService, 3);
      while (StatutTable > 0 && TableRelationsDevoirService->Service == numero) {
        liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
        EnregistrementSuivant(TableRelationsDevoirService, 3);
      }
      for (uint32_t l : liens) {
        AllerAEnregistrement(TableRelationsDevoirService, l);
        // An earlier callback may have deleted this link or moved it to another service since the
        // list was built.
        if (StatutTable != StatutTrouve || TableRelationsDevoirService->Service != numero) continue;
        AllerAEnregistrement(TableDevoirs, TableRelationsDevoirService->Devoir);
        if (StatutTable != StatutTrouve || TableDevoirs->Supprime != 0) continue;
        if (a.FiltrePeriode && !DevoirDansPeriodeSelectionnee(service.Classe)) continue;
        // Callbacks such as SupprimerLienDevoir act on the current link, so it is selected again
        // after the period check.
        AllerAEnregistrement(TableRelationsDevoirService, l);
        // Marked as visited only after the filters, so an assignment rejected through one link can
        // still be reported through another.
        if (!a.SansDedoublonnage && !AjouterElement(NumeroEnregistrement(TableDevoirs), DevoirsVisites)) continue;
        AllerAEnregistrement(TableServices, numero);
        a.Resultat = a.Rappel(a.Donnees);
        if (a.Resultat) return true;
      }
      // The iterators below start from the current service, which a callback may have changed.
      AllerAEnregistrement(TableServices, numero);
    }
    if (service.EstService != 0) {
      if (a.AvecSousServices) ParcourirSousServices(RelaisParcours, &a);
      if (!a.Resultat && a.AvecRattaches) ParcourirServicesRattaches(RelaisParcours, &a);
    }
  } else {
    // With no class of its own, the record has no links read here; the walk goes straight to the
    // parts of classes.
    ParcourirPartiesDeClasse(RelaisParcours, &a);
  }
  return a.Resultat;
}

}  // namespace

bool ParcourirDevoirsDuService(FonctionRappel Rappel, void* Donnees, bool AvecSousServices,
                               const TypeTableauIndices* Professeurs, bool FiltrePeriode, bool SansDedoublonnage,
                               bool AvecRattaches) {
  if (TableServices == nullptr || TableDevoirs == nullptr || TableRelationsDevoirService == nullptr) return false;
  if (NumeroEnregistrement(TableServices) == 0) return false;
  // An inner walk must not empty the set, or the outer one would report assignments a second time.
  if (!SansDedoublonnage && ImbricationDevoirs == 0) ViderEnsemble(DevoirsVisites);
  ++ImbricationDevoirs;
  EmpilerPositionServices();
  EmpilerPositionDevoirs();
  EmpilerPositionRelationsDevoirService();
  ArgumentsParcours a{Rappel, Donnees, AvecSousServices, Professeurs, FiltrePeriode, SansDedoublonnage, AvecRattaches};
  ParcourirLiensDuServiceCourant(a);
  // Positions are restored in the reverse order of saving, also when a callback stopped the walk
  // early.
  DepilerPositionRelationsDevoirService();
  DepilerPositionDevoirs();
  DepilerPositionServices();
  --ImbricationDevoirs;
  if (!SansDedoublonnage && ImbricationDevoirs == 0) ViderEnsemble(DevoirsVisites);
  return a.Resultat;
}

// Duplicates are dropped, so an assignment linked to both a service and its sub-service counts
// once. Called from inside another walk that drops duplicates, it leaves out the assignments that
// walk has already visited.
uint32_t NombreDevoirsDuService(bool AvecSousServices, bool AvecRattaches, const TypeTableauIndices* Professeurs) {
  int32_t n = 0;
  ParcourirDevoirsDuService(RappelCompteur, &n, AvecSousServices, Professeurs, false, false, AvecRattaches);
  return static_cast<uint32_t>(n);
}

namespace {

bool LienDansPeriodeCourante(void* Donnees) {
  return TableRelationsDevoirService->Periode == *static_cast<const uint32_t*>(Donnees);
}

bool LienEnPeriodeCloturee(void*) { return PeriodeCloturee(TableRelationsDevoirService->Periode); }

}  // namespace

// Duplicates are kept on purpose: the period belongs to the link, and an assignment whose first
// link is in period 1 may have a second in period 2. Stops at the first link in the current
// period.
bool ServiceADevoirDansPeriode() {
  if (TablePeriodes == nullptr) return false;
  uint32_t periode = NumeroEnregistrement(TablePeriodes);
  return ParcourirDevoirsDuService(LienDansPeriodeCourante, &periode, true, nullptr, false, true, false);
}

// Tests each link for the same reason as ServiceADevoirDansPeriode, but also looks at attached
// services.
bool ServiceAvecDevoirEnPeriodeCloturee() {
  return ParcourirDevoirsDuService(LienEnPeriodeCloturee, nullptr, true, nullptr, false, true, true);
}

// Deletes the current link, after the marks of the assignment for the class of the linked service.
// It has the callback signature and always returns false, so a walk using it goes on to the next
// link. If the service is not found or has no class, only the link goes.
bool SupprimerLienDevoir(void*) {
  if (TableRelationsDevoirService == nullptr) return false;
  const TypeRelationDevoirService lien = *TableRelationsDevoirService;
  uint32_t classe = 0;
  if (TableServices != nullptr && lien.Service != 0) {
    EmpilerPositionServices();
    AllerAEnregistrement(TableServices, lien.Service);
    if (StatutTable == StatutTrouve) classe = TableServices->Classe;
    DepilerPositionServices();
  }
  if (classe != 0) SupprimerNotesDuDevoir(lien.Devoir, classe);
  SupprimerEnregistrement(TableRelationsDevoirService);
  return false;
}

// Removes the links first, then the remaining marks, then the assignment itself. The links are
// listed before any is deleted, because deleting while following the index would lose the place.
// An unknown number changes nothing and does not mark the base as modified.
void SupprimerDevoir(uint32_t Devoir) {
  if (TableDevoirs == nullptr || Devoir == 0) return;
  EmpilerPositionDevoirs();
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable == StatutTrouve) {
    if (TableRelationsDevoirService != nullptr) {
      EmpilerPositionRelationsDevoirService();
      std::vector<uint32_t> liens;
      ViderRelationDevoirService(*TableRelationsDevoirService);
      TableRelationsDevoirService->Devoir = Devoir;
      TableRelationsDevoirService->Service = 0;
      ChercherCle(TableRelationsDevoirService, 2);
      while (StatutTable > 0 && TableRelationsDevoirService->Devoir == Devoir) {
        liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
        EnregistrementSuivant(TableRelationsDevoirService, 2);
      }
      for (uint32_t l : liens) {
        AllerAEnregistrement(TableRelationsDevoirService, l);
        if (StatutTable == StatutTrouve) SupprimerLienDevoir(nullptr);
      }
      DepilerPositionRelationsDevoirService();
    }
    SupprimerNotesDuDevoir(Devoir, 0);
    AllerAEnregistrement(TableDevoirs, Devoir);
    TableDevoirs->Supprime = 1;
    // In this case the record stays in the table flagged as deleted, and the walks skip it.
    // Otherwise, or if saving the flag fails, the record is physically removed.
    bool garder = ProfesseurCourant >= 2 && !ModeCopieProfesseur;
    if (garder) {
      ModifierEnregistrement(TableDevoirs);
      garder = StatutTable == StatutAucun;
    }
    if (!garder) {
      AllerAEnregistrement(TableDevoirs, Devoir);
      SupprimerEnregistrement(TableDevoirs);
    }
    MarquerBaseModifiee();
  }
  DepilerPositionDevoirs();
}
