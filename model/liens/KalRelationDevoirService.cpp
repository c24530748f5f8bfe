/*
 * Keeps the table that ties an assignment to a service and a period, one link for each pair of
 * assignment and service. The table is worked through its current record: code fills the key
 * fields, searches or inserts, then reads the outcome in StatutTable. Loading inserts the file's
 * links once their references resolve; a merge instead compares each one with the school's link,
 * picks the target service, rewrites or adds the link, then clears the grades it replaces. A
 * separate conversion spreads the links of old bases over the class parts of a group.
 */
#include "KalRelationDevoirService.h"

#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"

#include <algorithm>
#include <array>
#include <vector>

#include <cstddef>
#include <cstring>

TypeRelationDevoirService* TableRelationsDevoirService = nullptr;
TPile PileRelationsDevoirService;
// A reference into the shared array of last identifiers, not a variable of its own: changing the
// counter changes slot 31 of that array.
int32_t& CompteurRelationsDevoirService = DerniersIdentifiants.Valeurs[31];

namespace {

// The fields that hold an identifier in the file and a record number in memory. The block load
// below converts the same three by hand, so a change to this list has to be made there too.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationDevoirService, Service), SectionServices},
    {offsetof(TypeRelationDevoirService, Devoir), SectionDevoirs},
    {offsetof(TypeRelationDevoirService, Periode), SectionPeriodes},
};

}  // namespace

// A blank link carries period 1, whereas the load drops a link whose period comes out as 0.
void ViderRelationDevoirService(TypeRelationDevoirService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationDevoirService));
  Enregistrement.Periode = 1;
}

void DetruireTableRelationsDevoirService() { DetruireTableEntite(TableRelationsDevoirService); }

void CreerTableRelationsDevoirService() {
  CreerTableEntite(TableRelationsDevoirService, 5);
  auto* t = TableRelationsDevoirService;
  // The unique key: a second link between the same assignment and service is refused whatever its
  // period. Being led by the assignment, it also serves to walk all the links of one assignment.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Devoir, 4, ComparaisonCardinaux);
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Periode, 4, ComparaisonCardinaux);
  DefinirIndex(t, 5, 1, false);
  DefinirCle(t, 5, 1, &t->Periode, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsDevoirService() { EmpilerPositionEntite(TableRelationsDevoirService, PileRelationsDevoirService); }

void DepilerPositionRelationsDevoirService() { DepilerPositionEntite(TableRelationsDevoirService, PileRelationsDevoirService); }

uint32_t NombreRelationsDevoirService() { return NombreEntite(TableRelationsDevoirService); }

int64_t TailleRelationsDevoirService(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationDevoirService)); }

// Gives the record number of the service a merged link should point at, and puts the current
// service back on every return. A service that is 0 or not found comes back unchanged. This is
// more than a lookup, since it may create a sub-service.
uint32_t ServiceDeLienFusionne(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return Service;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  uint32_t resultat = Service;
  if (StatutTable == StatutTrouve && ProfesseurCourant != 0 && TableServices->Professeur != ProfesseurCourant) {
    // The school gave the service to another teacher: the owner's links go to what that change
    // left him, never into the other teacher's records.
    const uint32_t laisse = ServiceLaisseAuProfesseur(Service, ProfesseurCourant);
    // A result of 0 means there is no such service, and the link then stays on the one it had.
    return laisse != 0 ? laisse : Service;
  }
  if (StatutTable == StatutTrouve && TableServices->EstService != 0 && NombreSousServices() > 0) {
    // The school gave the service sub-services after the copy was made.
    const int16_t coefficient = TableServices->Coefficient;
    uint32_t sousMatiere = 0;
    const uint32_t matiere = MatiereDuService();
    if (matiere != 0 && TableMatieres != nullptr) {
      GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
      AllerAEnregistrement(TableMatieres, matiere);
      if (StatutTable == StatutTrouve) {
        // The search by name can add a sub-subject, so the position in that table is guarded as
        // well.
        GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
        sousMatiere = ChercherOuAjouterSousMatiere(TableMatieres->Libelle.EnQString());
      }
    }
    // On success the sub-service is the current record, and its number must be read before the
    // guard restores the old position. On failure, or without a sub-subject, the link keeps the
    // original service.
    if (sousMatiere != 0 && AjouterSousService(Service, sousMatiere, coefficient, false, false))
      resultat = NumeroEnregistrement(TableServices);
  }
  return resultat;
}

// Works on the current link, which the caller must have selected. It does nothing in a closed
// period or when the service does not belong to the current teacher.
void NettoyerLienFusionne() {
  if (TableRelationsDevoirService == nullptr || TableServices == nullptr) return;
  // Copied so that the values used below do not depend on where later calls leave the table.
  const TypeRelationDevoirService lien = *TableRelationsDevoirService;
  if (PeriodeCloturee(lien.Periode)) return;
  bool proprietaire;
  uint32_t classe;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, lien.Service);
    proprietaire = StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
    classe = proprietaire ? TableServices->Classe : 0;
  }
  if (!proprietaire) return;
  // The copy's grades for that class come with the grades section, and the statistics after them.
  if (classe != 0) SupprimerNotesDuDevoir(lien.Devoir, classe);
  // Also reached when the service has no class: no grade is deleted then, but the assignment is
  // still registered for its statistics.
  AttendreStatistiquesDevoir(lien.Devoir);
}

namespace {

// Takes the link by value because its service and identifier are rewritten on the way. Each
// outcome that ends on a link in the table pairs the copy's identifier with that link's.
void FusionnerRelationDevoirService(TypeRelationDevoirService r) {
  EditionBase edition;
  const uint32_t ancien = r.Identifiant;
  const uint32_t service = ServiceDeLienFusionne(r.Service);
  // The school's link is the one to the copy's service, or to where it went since.
  bool trouvee = false;
  // The copy's own service is tried first and the redirected one second; both are the same number
  // when nothing was redirected.
  for (uint32_t s : {r.Service, service}) {
    if (trouvee) break;
    TableRelationsDevoirService->Devoir = r.Devoir;
    TableRelationsDevoirService->Service = s;
    ChercherCle(TableRelationsDevoirService, 2);
    trouvee = StatutTable == StatutTrouve;
  }
  // From here the link carries the target service. If the copy's link is on service 12 and the
  // target is 40, a school link found on 12 is moved to 40 by the rewrite below.
  r.Service = service;
  // A closed period is final: the school's link in it stays, and the copy puts none into it.
  if (trouvee && TableRelationsDevoirService->Periode != r.Periode &&
      (PeriodeCloturee(TableRelationsDevoirService->Periode) || PeriodeCloturee(r.Periode))) {
    AjouterCorrespondance(SectionRelationsDevoirService, ancien, TableRelationsDevoirService->Identifiant);
    return;
  }
  if (!trouvee && PeriodeCloturee(r.Periode)) return;
  if (trouvee) {
    const uint32_t trouve = NumeroEnregistrement(TableRelationsDevoirService);
    const uint32_t identifiant = TableRelationsDevoirService->Identifiant;
    AllerAEnregistrement(TableRelationsDevoirService, trouve);
    // The school's identifier survives the overwrite: copy link 7 matched with school link 3 is
    // stored as 3, and 7 is paired with 3.
    r.Identifiant = identifiant;
    *TableRelationsDevoirService = r;
    ModifierEnregistrement(TableRelationsDevoirService);
    if (StatutTable >= 0) edition.Valider();
    AjouterCorrespondance(SectionRelationsDevoirService, ancien, identifiant);
    // The cleaning reads the current link, so the rewritten record is selected again first.
    AllerAEnregistrement(TableRelationsDevoirService, trouve);
    NettoyerLienFusionne();
  } else {
    if (AjouterRelationDevoirService(r.Devoir, r.Service, r.Periode)) {
      AjouterCorrespondance(SectionRelationsDevoirService, ancien, TableRelationsDevoirService->Identifiant);
      NettoyerLienFusionne();
    }
  }
}

}  // namespace

// Three ways in: by blocks, one by one, or one by one with a merge. In each of them a link is kept
// only if its service, assignment and period all resolve to a record number other than 0.
void LireTableRelationsDevoirService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeRelationDevoirService));
  // Nothing left waiting by a merge that stopped before its grades.
  if (Contexte.Fusion) PrendreStatistiquesEnAttente();
  if (ChargementEnBloc && !Contexte.Fusion && TableRelationsDevoirService != nullptr) {
    // The section read by lots, the links kept moved to a lot's front and added together, their
    // references through directories built once; the first refusal ends the load as it would
    // one link at a time.
    ChargementTable chargement(TableRelationsDevoirService);
    const RepertoireIdentifiants services(SectionServices, false);
    const RepertoireIdentifiants devoirs(SectionDevoirs, false);
    const RepertoireIdentifiants periodes(SectionPeriodes, false);
    // A negative count becomes 0, so that the unsigned loop does not run at all.
    const auto nombre = static_cast<uint32_t>(std::max(n, 0));
    uint32_t ajoutes = 0;
    for (uint32_t lus = 0; lus < nombre;) {
      const uint32_t taille = TailleLotSection(ajoutes, nombre - lus);
      const PlaceDeSection<TypeRelationDevoirService> place(TableRelationsDevoirService, taille);
      TypeRelationDevoirService* const lot = place.Enregistrements();
      std::size_t gardes = 0;
      try {
        Flux.Lire(lot, std::size_t{taille} * sizeof(TypeRelationDevoirService));
      } catch (...) {
        // The lot was read straight into the table's own space, so a failed read must empty that
        // space before the error goes on.
        place.Vider(0);
        throw;
      }
      for (std::size_t k = 0; k < taille; ++k) {
        TypeRelationDevoirService r = lot[k];
        const bool service = services.ChampVersEnregistrement(&r.Service);
        const bool devoir = devoirs.ChampVersEnregistrement(&r.Devoir);
        const bool periode = periodes.ChampVersEnregistrement(&r.Periode);
        // The kept links are packed at the front. With three links and the second refused, the
        // third goes to position 1 and gardes ends at 2. As gardes never passes k, no unread link
        // is overwritten.
        if (service && devoir && periode && r.Service != 0 && r.Devoir != 0 && r.Periode != 0) lot[gardes++] = r;
      }
      place.Vider(gardes);
      if (gardes > 0) {
        AjouterEnregistrements(TableRelationsDevoirService, lot, static_cast<uint32_t>(gardes),
                               sizeof(TypeRelationDevoirService), nullptr, true);
        VerifierLecture();
      }
      // Counts the links read, not those kept, so a lot that is refused entirely still moves the
      // loop forward.
      lus += taille;
      VerifierSectionLue();
      ajoutes += static_cast<uint32_t>(gardes);
    }
    chargement.Terminer();
    return;
  }
  // Outside a merge the links only go in: the indexes that allow it are sorted once.
  std::optional<ChargementTable> chargement;
  if (!Contexte.Fusion && TableRelationsDevoirService != nullptr) chargement.emplace(TableRelationsDevoirService);
  for (int32_t i = 0; i < n; ++i) {
    TypeRelationDevoirService r;
    Flux.Lire(&r, sizeof r);
    if (ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte) && r.Service != 0 && r.Devoir != 0 &&
        r.Periode != 0) {
      if (Contexte.Fusion)
        FusionnerRelationDevoirService(r);
      else
        InsererEnregistrement(TableRelationsDevoirService, r);
    }
    VerifierLecture();
  }
  if (chargement) chargement->Terminer();
}

void EcrireTableRelationsDevoirService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsDevoirService, PileRelationsDevoirService, std::span<const ReferenceChamp>(References));
}

// On success the new link is the current record, which the merge relies on to read its identifier.
bool AjouterRelationDevoirService(uint32_t Devoir, uint32_t Service, uint32_t Periode) {
  EditionBase edition;
  if (TableRelationsDevoirService == nullptr) return false;
  TableRelationsDevoirService->Devoir = Devoir;
  TableRelationsDevoirService->Service = Service;
  TableRelationsDevoirService->Periode = Periode;
  // The number is taken before the insertion and given back on refusal: from 41 the link tries 42,
  // and a duplicate pair brings the counter back to 41.
  ++CompteurRelationsDevoirService;
  TableRelationsDevoirService->Identifiant = static_cast<uint32_t>(CompteurRelationsDevoirService);
  AjouterEnregistrement(TableRelationsDevoirService);
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsDevoirService;
    return false;
  }
  edition.Valider();
  return true;
}

namespace {

bool CollecterServiceCourant(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

// Returns 0 for a service that is not found. The guard lets it be called in the middle of a search
// without moving the current service.
uint32_t ClasseDuService(uint32_t Service) {
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  const uint32_t classe = StatutTable == StatutTrouve ? TableServices->Classe : 0;
  return classe;
}

// The links of an assignment to the per-class parts of one group sub-service: the first link
// stays, each other one goes to a part of its class other than the first, each part once.
void RepartirLiensDuDevoir(uint32_t Devoir, uint32_t SousServiceDuGroupe) {
  std::vector<uint32_t> parties;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, SousServiceDuGroupe);
    if (StatutTable == StatutTrouve) ParcourirPartiesDeClasse(CollecterServiceCourant, &parties);
  }
  // Parts are ordered by record number and the lowest is set aside, for the link that stays where
  // it is.
  std::sort(parties.begin(), parties.end());
  if (!parties.empty()) parties.erase(parties.begin());
  struct Lien {
    uint32_t Identifiant;
    uint32_t Numero;
  };
  std::vector<Lien> liens;
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  // Service 0 sorts before any real one, so the search lands on the assignment's first link
  // without an exact match. That is why the loop tests for a positive status and the assignment,
  // not for StatutTrouve.
  TableRelationsDevoirService->Service = 0;
  ChercherCle(TableRelationsDevoirService, 2);
  while (StatutTable > 0 && TableRelationsDevoirService->Devoir == Devoir) {
    liens.push_back({TableRelationsDevoirService->Identifiant, NumeroEnregistrement(TableRelationsDevoirService)});
    EnregistrementSuivant(TableRelationsDevoirService, 2);
  }
  // The list is complete before any link changes, because changing Service moves the link within
  // the index just walked. The link with the lowest identifier is the one that stays.
  std::sort(liens.begin(), liens.end(), [](const Lien& a, const Lien& b) { return a.Identifiant < b.Identifiant; });
  if (!liens.empty()) liens.erase(liens.begin());
  for (const Lien& l : liens) {
    AllerAEnregistrement(TableRelationsDevoirService, l.Numero);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t classe = ClasseDuService(TableRelationsDevoirService->Service);
    auto partie = std::find_if(parties.begin(), parties.end(), [classe](uint32_t p) { return ClasseDuService(p) == classe; });
    if (partie == parties.end()) continue;
    const uint32_t cible = *partie;
    // The part is used up even if the link already points at it, so no later link can receive it.
    // With parts 11 and 12 left, a link of the class of 12 takes 12, and the next can only take
    // 11, if its class matches.
    parties.erase(partie);
    if (TableRelationsDevoirService->Service == cible) continue;
    TableRelationsDevoirService->Service = cible;
    ModifierEnregistrement(TableRelationsDevoirService);
  }
}

}  // namespace

void ConvertirLiensAncienneBase() {
  if (TableRelationsDevoirService == nullptr || TableServices == nullptr) return;
  GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  // Record numbers are gathered first because the spreading below moves the current link and
  // rewrites records.
  std::vector<uint32_t> liens;
  for (PremierEnregistrement(TableRelationsDevoirService, 0); StatutTable > 0;
       EnregistrementSuivant(TableRelationsDevoirService, 0))
    liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
  TypeTableauIndices faits;
  for (uint32_t l : liens) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t devoir = TableRelationsDevoirService->Devoir;
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (StatutTable != StatutTrouve) continue;
    const TypeService partie = *TableServices;
    // Only a sub-service having both a class and a group counts as a class part.
    if (partie.EstService != 0 || partie.Classe == 0 || partie.Groupe == 0) continue;
    if (!AllerServiceDuGroupe()) continue;
    // An assignment is handled once, at its first link that leads to a group's service; one call
    // already covers all its links.
    if (!AjouterElement(devoir, faits)) continue;
    RepartirLiensDuDevoir(devoir, NumeroEnregistrement(TableServices));
  }
}
