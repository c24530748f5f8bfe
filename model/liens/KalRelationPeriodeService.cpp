/*
 * Keeps the per-period settings of each service (rounding, weights of the highest and lowest
 * grade, bonus flag) as links between a period and a service. The table pointer is also the one
 * shared record buffer: a caller fills the key fields, searches or adds, then reads StatutTable
 * and the same buffer, so any other move on the table replaces what was there. Loading and merging
 * fill the table, the Creer and Supprimer functions follow the life of services and periods, and
 * the getters and setters go through ChercherLienPeriodeService. That lookup sends a per-class
 * part to its group service, whose links hold the settings for both.
 */
#include "KalRelationPeriodeService.h"

#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalProfesseur.h"
#include "KalPeriode.h"
#include "KalRelationEleveService.h"
#include "KalService.h"

#include <algorithm>
#include <vector>

#include <cstddef>
#include <cstring>

// Null until the table is created. The functions that can be reached without a base test it first
// and fall back to false, zero or 256.
TypeRelationPeriodeService* TableRelationsPeriodeService = nullptr;
TPile PileRelationsPeriodeService;
// A reference, not a copy: counting here changes slot 28 of the shared array of last identifiers.
int32_t& CompteurRelationsPeriodeService = DerniersIdentifiants.Valeurs[28];

namespace {

// Used when the table is written. The reader resolves the same two fields by hand, so a new
// reference field has to be added in both places.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationPeriodeService, Service), SectionServices},
    {offsetof(TypeRelationPeriodeService, Periode), SectionPeriodes},
};

}  // namespace

// A blank link is not all zeros: both weights start at 256, the value CoefficientNoteHaute and
// CoefficientNoteBasse return when there is no link. A new link therefore behaves like a missing
// one until a setter changes it.
void ViderRelationPeriodeService(TypeRelationPeriodeService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationPeriodeService));
  Enregistrement.PoidsPlusHaute = 256;
  Enregistrement.PoidsPlusBasse = 256;
}

void DetruireTableRelationsPeriodeService() { DetruireTableEntite(TableRelationsPeriodeService); }

// The keys are bound to addresses inside the record buffer, so a search takes its values from
// whatever the buffer's fields hold at that moment.
void CreerTableRelationsPeriodeService() {
  CreerTableEntite(TableRelationsPeriodeService, 3);
  auto* t = TableRelationsPeriodeService;
  // Unique: one link at most for a (period, service) pair. Exact lookups use it, as do walks over
  // the services of one period.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Service, 4, ComparaisonCardinaux);
  // The same fields with the service first, so that the links of one service lie side by side for
  // LiensPar.
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Periode, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsPeriodeService() { EmpilerPositionEntite(TableRelationsPeriodeService, PileRelationsPeriodeService); }

void DepilerPositionRelationsPeriodeService() { DepilerPositionEntite(TableRelationsPeriodeService, PileRelationsPeriodeService); }

uint32_t NombreRelationsPeriodeService() { return NombreEntite(TableRelationsPeriodeService); }

// Widened before the multiplication: at 20 bytes a link, 200,000,000 links make 4,000,000,000
// bytes, which a 32-bit int cannot hold.
int64_t TailleRelationsPeriodeService(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationPeriodeService)); }

// Three ways in: by lots, link by link outside a merge, and a merge that compares each link with
// the one the base already has. In all three a link whose service or period cannot be resolved, or
// whose period is 0, is dropped.
void LireTableRelationsPeriodeService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeRelationPeriodeService));
  if (ChargementEnBloc && !Contexte.Fusion && TableRelationsPeriodeService != nullptr) {
    // The links kept go in by lots, their references through directories built once: the
    // links come by service, their unique (period, service) key is sorted once a lot; the first
    // refusal ends the load as it would one link at a time.
    ChargementTable chargement(TableRelationsPeriodeService);
    const RepertoireIdentifiants services(SectionServices, false);
    const RepertoireIdentifiants periodes(SectionPeriodes, false);
    // A negative count becomes 0 before the unsigned conversion; -1 would otherwise turn into
    // 4294967295 links to read.
    const auto nombre = static_cast<uint32_t>(std::max(n, 0));
    std::vector<TypeRelationPeriodeService> lot;
    uint32_t ajoutes = 0;
    for (uint32_t lus = 0; lus < nombre;) {
      // A lot read at once, the links kept moved to its front.
      lot.resize(TailleLotSection(ajoutes, nombre - lus));
      Flux.Lire(lot.data(), lot.size() * sizeof(TypeRelationPeriodeService));
      lus += static_cast<uint32_t>(lot.size());
      std::size_t gardes = 0;
      // Compacts in place: gardes never passes the link being read, so only links already examined
      // are overwritten. With four links and the second refused, the first, third and fourth end
      // at 0, 1 and 2, and gardes is 3.
      for (TypeRelationPeriodeService& r : lot)
        if (services.ChampVersEnregistrement(&r.Service) && periodes.ChampVersEnregistrement(&r.Periode) && r.Periode != 0)
          lot[gardes++] = r;
      if (gardes > 0) {
        AjouterEnregistrements(TableRelationsPeriodeService, lot.data(), static_cast<uint32_t>(gardes),
                               sizeof(TypeRelationPeriodeService), nullptr, true);
        VerifierLecture();
      }
      VerifierSectionLue();
      ajoutes += static_cast<uint32_t>(gardes);
    }
    chargement.Terminer();
    return;
  }
  // Outside a merge the links only go in: the indexes that allow it are sorted once.
  std::optional<ChargementTable> chargement;
  // The merge gets no deferred load, because it searches index 2 for each link and must find those
  // added just before.
  if (!Contexte.Fusion && TableRelationsPeriodeService != nullptr) chargement.emplace(TableRelationsPeriodeService);
  for (int32_t i = 0; i < n; ++i) {
    TypeRelationPeriodeService r;
    Flux.Lire(&r, sizeof r);
    // The identifier the link had in the file, kept because r.Identifiant may be replaced below
    // and the correspondence needs both.
    const uint32_t ancien = r.Identifiant;
    if (!ChampVersEnregistrement(&r.Service, SectionServices, Contexte.Fusion)) continue;
    if (Contexte.Fusion) {
      // Only the owner's services; the others stay as the school has them.
      GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, r.Service);
      // Evaluated while the service is still current; the guard puts the previous service back at
      // the end of the block.
      const bool proprietaire = StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
      if (!proprietaire) continue;
    }
    if (!ChampVersEnregistrement(&r.Periode, SectionPeriodes, Contexte.Fusion) || r.Periode == 0) continue;
    if (!Contexte.Fusion) {
      InsererEnregistrement(TableRelationsPeriodeService, r);
      VerifierLecture();
      continue;
    }
    // Closed periods are final: their settings stay as the school has them.
    const bool close = PeriodeCloturee(r.Periode);
    // The search uses the shared buffer, while the link read stays apart in r. Clearing first
    // leaves nothing of the previous record in it.
    ViderRelationPeriodeService(*TableRelationsPeriodeService);
    TableRelationsPeriodeService->Periode = r.Periode;
    TableRelationsPeriodeService->Service = r.Service;
    ChercherCle(TableRelationsPeriodeService, 2);
    if (StatutTable == StatutTrouve) {
      const uint32_t trouve = TableRelationsPeriodeService->Identifiant;
      if (!close) {
        // The base's identifier wins over the file's, since the whole record is about to be
        // overwritten. If the file says 7 and the base 41, the link stays 41 and takes only the
        // settings.
        r.Identifiant = trouve;
        *TableRelationsPeriodeService = r;
        ModifierEnregistrement(TableRelationsPeriodeService);
      }
      // Recorded for a closed period too: its settings do not change, but the old identifier still
      // leads to the existing link. A link that is absent from a closed period is neither added
      // nor recorded.
      AjouterCorrespondance(SectionRelationsPeriodeService, ancien, trouve);
    } else if (!close) {
      // The settings go into the buffer before the add, because AjouterRelationPeriodeService
      // writes only the two keys and a new identifier and stores the rest as it finds it.
      const TypeRelationPeriodeService copie = r;
      *TableRelationsPeriodeService = copie;
      if (AjouterRelationPeriodeService(copie.Periode, copie.Service))
        AjouterCorrespondance(SectionRelationsPeriodeService, ancien, TableRelationsPeriodeService->Identifiant);
    }
    if (EchecChargement) VerifierLecture();
  }
  if (chargement) chargement->Terminer();
}

void EcrireTableRelationsPeriodeService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsPeriodeService, PileRelationsPeriodeService, std::span<const ReferenceChamp>(References));
}

namespace {

// The links whose field at Decalage holds Valeur, on an index that begins with it; collected.
std::vector<uint32_t> LiensPar(uint32_t Index, std::size_t Decalage, uint32_t Valeur) {
  std::vector<uint32_t> liens;
  if (TableRelationsPeriodeService == nullptr || Valeur == 0) return liens;
  // Clearing puts 0 in the second key, so the search starts ahead of the value's first link. On
  // index 3 with service 12 it looks for (12, 0), walks (12, 1) and (12, 4), and stops at (15, 1).
  ViderRelationPeriodeService(*TableRelationsPeriodeService);
  // Points into the record buffer, so it shows the field of whichever link is current as the walk
  // advances.
  auto* champ = reinterpret_cast<uint8_t*>(TableRelationsPeriodeService) + Decalage;
  EcrireCardinalChamp(champ, Valeur);
  ChercherCle(TableRelationsPeriodeService, Index);
  // Any positive status is accepted, not just an exact match, because the key searched has 0 as
  // its second half. The comparison of the field is what ends the walk.
  while (StatutTable > 0 && LireCardinalChamp(champ) == Valeur) {
    liens.push_back(NumeroEnregistrement(TableRelationsPeriodeService));
    EnregistrementSuivant(TableRelationsPeriodeService, Index);
  }
  return liens;
}

// Takes record numbers gathered beforehand, so deleting one link does not disturb the walk that
// found it.
void SupprimerLiens(const std::vector<uint32_t>& Liens) {
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  for (uint32_t l : Liens) {
    AllerAEnregistrement(TableRelationsPeriodeService, l);
    if (StatutTable != StatutTrouve) continue;
    // The students' bonus entries go first, while the link they depend on still exists and is
    // current.
    ParcourirElevesDuServicePeriode(SupprimerBonusMalusEleve, nullptr);
    // The walk over the students may have moved the table, so the link is made current again
    // before the delete.
    AllerAEnregistrement(TableRelationsPeriodeService, l);
    SupprimerEnregistrement(TableRelationsPeriodeService);
  }
}

bool AjouterLienPeriodeCourante(void* Donnees) {
  const uint32_t service = *static_cast<uint32_t*>(Donnees);
  // Without this each new link would inherit the settings left in the buffer. If the pair already
  // exists, the unique index refuses the add and the existing link keeps its settings.
  ViderRelationPeriodeService(*TableRelationsPeriodeService);
  AjouterRelationPeriodeService(NumeroEnregistrement(TablePeriodes), service);
  return false;
}

bool AjouterLienServiceCourant(void* Donnees) {
  const uint32_t periode = *static_cast<uint32_t*>(Donnees);
  // A service with both a class and a group is a part of a group service. It gets no link of its
  // own, since lookups go to the group's.
  if (TableServices->Classe != 0 && TableServices->Groupe != 0) return false;
  ViderRelationPeriodeService(*TableRelationsPeriodeService);
  AjouterRelationPeriodeService(periode, NumeroEnregistrement(TableServices));
  return false;
}

// The current service, or its group service for a per-class part.
uint32_t ServiceDesLiens(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return 0;
  // Only the number leaves this function: the guard restores the caller's current service after
  // the move to the group service.
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  uint32_t s = 0;
  if (StatutTable == StatutTrouve) {
    AllerServiceDuGroupe();
    s = NumeroEnregistrement(TableServices);
  }
  return s;
}

// Applies one setter to the current period, graded or not, then to the other periods without a
// grade in the service. With periods 1, 2 and 3, the current one 2 and grades in 1, links 2 and 3
// change and 1 is kept. Does nothing without a current service or period.
template <class FChamp>
void FixerPourService(FChamp&& Fixer) {
  EditionBase edition;
  if (PeriodeCourante == 0 || TableServices == nullptr || TablePeriodes == nullptr || TableRelationsPeriodeService == nullptr)
    return;
  const uint32_t service = NumeroEnregistrement(TableServices);
  if (service == 0) return;
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  auto fixer = [&](uint32_t Periode) {
    // A period without a link is skipped, not given one. The edition is validated only once a link
    // has really been rewritten.
    if (!ChercherLienPeriodeService(Periode, service)) return;
    Fixer(*TableRelationsPeriodeService);
    ModifierEnregistrement(TableRelationsPeriodeService);
    edition.Valider();
  };
  fixer(static_cast<uint32_t>(PeriodeCourante));
  // Carried to every period that has no grade yet in the service; graded periods keep theirs.
  {
    GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    // Listed in full before any change, because the loop below moves the period table itself.
    std::vector<uint32_t> periodes;
    PremierEnregistrement(TablePeriodes, 0);
    while (StatutTable > 0) {
      periodes.push_back(NumeroEnregistrement(TablePeriodes));
      EnregistrementSuivant(TablePeriodes, 0);
    }
    for (uint32_t p : periodes) {
      if (p == static_cast<uint32_t>(PeriodeCourante)) continue;
      // ServiceADevoirDansPeriode takes no argument and works on the current records, so both
      // tables are positioned again for each period.
      AllerAEnregistrement(TablePeriodes, p);
      AllerAEnregistrement(TableServices, service);
      if (!ServiceADevoirDansPeriode()) fixer(p);
    }
  }
  // The service table has no guard here; the caller's service is made current again by hand.
  AllerAEnregistrement(TableServices, service);
}

}  // namespace

// Stores the buffer as it stands, with only the keys and identifier set here, so the caller must
// clear it or fill in the settings first.
bool AjouterRelationPeriodeService(uint32_t Periode, uint32_t Service) {
  EditionBase edition;
  if (TableRelationsPeriodeService == nullptr) return false;
  TableRelationsPeriodeService->Periode = Periode;
  TableRelationsPeriodeService->Service = Service;
  TableRelationsPeriodeService->Identifiant = static_cast<uint32_t>(++CompteurRelationsPeriodeService);
  AjouterEnregistrement(TableRelationsPeriodeService);
  // A refused add, such as a duplicate pair, gives its number back: a counter at 57 goes to 58,
  // then returns to 57.
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsPeriodeService;
    return false;
  }
  edition.Valider();
  return true;
}

void CreerLiensPeriodesDuService(uint32_t Service) {
  if (TableRelationsPeriodeService == nullptr || TableServices == nullptr || Service == 0) return;
  bool partie;
  {
    // The block ends the guard before the walk over the periods starts; only the answer is kept.
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    partie = StatutTable == StatutTrouve && TableServices->Classe != 0 && TableServices->Groupe != 0;
  }
  if (partie) return;
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  ParcourirPeriodes(AjouterLienPeriodeCourante, &Service);
}

void CreerLiensServicesDeLaPeriode(uint32_t Periode) {
  if (TableRelationsPeriodeService == nullptr || TableServices == nullptr || Periode == 0) return;
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  ParcourirServices(AjouterLienServiceCourant, &Periode);
}

// The number is used as given, without going to the group service: removing a per-class part must
// not remove the links its group still uses.
void SupprimerLiensPeriodesDuService(uint32_t Service) {
  if (TableRelationsPeriodeService == nullptr) return;
  std::vector<uint32_t> liens;
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    liens = LiensPar(3, offsetof(TypeRelationPeriodeService, Service), Service);
  }
  SupprimerLiens(liens);
}

void SupprimerLiensServicesDeLaPeriode(uint32_t Periode) {
  if (TableRelationsPeriodeService == nullptr) return;
  // Gathered under a guard of its own, so the caller's position is back before SupprimerLiens
  // saves it again.
  std::vector<uint32_t> liens;
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    liens = LiensPar(2, offsetof(TypeRelationPeriodeService, Periode), Periode);
  }
  SupprimerLiens(liens);
}

// Read the settings from the table buffer only after true, and before anything else moves the
// table. The search itself saves no position, so a caller that needs the previous link must guard
// it.
bool ChercherLienPeriodeService(uint32_t Periode, uint32_t Service) {
  if (TableRelationsPeriodeService == nullptr || Periode == 0) return false;
  const uint32_t s = ServiceDesLiens(Service);
  if (s == 0) return false;
  ViderRelationPeriodeService(*TableRelationsPeriodeService);
  TableRelationsPeriodeService->Periode = Periode;
  TableRelationsPeriodeService->Service = s;
  ChercherCle(TableRelationsPeriodeService, 2);
  return StatutTable == StatutTrouve;
}

bool ChercherLienPeriodeCouranteService(uint32_t Service) {
  return PeriodeCourante != 0 && ChercherLienPeriodeService(static_cast<uint32_t>(PeriodeCourante), Service);
}

uint8_t TypeArrondiService() {
  // Only a principal service has a rounding of its own; for the others the answer is 0 without a
  // search.
  if (TableServices == nullptr || !EstServicePrincipal()) return 0;
  return ChercherLienPeriodeCouranteService(NumeroEnregistrement(TableServices)) ? TableRelationsPeriodeService->Arrondi : 0;
}

// The fallback must stay equal to the default set by ViderRelationPeriodeService, or a missing
// link and a blank one would give different results.
int16_t CoefficientNoteHaute() {
  if (TableServices == nullptr) return 256;
  return ChercherLienPeriodeCouranteService(NumeroEnregistrement(TableServices)) ? TableRelationsPeriodeService->PoidsPlusHaute
                                                                                 : int16_t{256};
}

int16_t CoefficientNoteBasse() {
  if (TableServices == nullptr) return 256;
  return ChercherLienPeriodeCouranteService(NumeroEnregistrement(TableServices)) ? TableRelationsPeriodeService->PoidsPlusBasse
                                                                                 : int16_t{256};
}

bool BonusMalusService() {
  if (TableServices == nullptr) return false;
  // The order matters: the flag is read from the buffer only once the search has put the right
  // link there.
  return ChercherLienPeriodeCouranteService(NumeroEnregistrement(TableServices)) && TableRelationsPeriodeService->BonusMalus != 0;
}

// Shaped as a callback so that ChangerReglageService can run it on a chosen service. The result is
// false whether or not a link was changed.
bool FixerArrondiService(void* Donnees) {
  const uint8_t v = *static_cast<uint8_t*>(Donnees);
  FixerPourService([v](TypeRelationPeriodeService& l) { l.Arrondi = v; });
  return false;
}

bool FixerCoefficientNoteHaute(void* Donnees) {
  const int16_t v = *static_cast<int16_t*>(Donnees);
  FixerPourService([v](TypeRelationPeriodeService& l) { l.PoidsPlusHaute = v; });
  return false;
}

bool FixerCoefficientNoteBasse(void* Donnees) {
  const int16_t v = *static_cast<int16_t*>(Donnees);
  FixerPourService([v](TypeRelationPeriodeService& l) { l.PoidsPlusBasse = v; });
  return false;
}

bool FixerBonusMalusService(void* Donnees) {
  const uint8_t v = *static_cast<uint8_t*>(Donnees);
  FixerPourService([v](TypeRelationPeriodeService& l) { l.BonusMalus = v; });
  return false;
}

// True means that the setter was run, not that a link changed: its result is ignored and the base
// is marked modified in either case.
bool ChangerReglageService(uint32_t Service, FonctionRappel Fixer, void* Donnees) {
  EditionBase edition;
  if (TableServices == nullptr || PeriodeCourante == 0 || PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante)))
    return false;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable != StatutTrouve) return false;
    // The setters work on the current service, so this call has to stay inside the guarded block,
    // after the move.
    Fixer(Donnees);
  }
  edition.Valider();
  return true;
}

// Runs the callback with each link and its period current, and stops at the first true. For a
// per-class part the links walked are those of its group service; with no current service the list
// is empty.
bool ParcourirPeriodesDuService(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsPeriodeService == nullptr || TableServices == nullptr || TablePeriodes == nullptr) return false;
  const uint32_t s = ServiceDesLiens(NumeroEnregistrement(TableServices));
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  auto liens = LiensPar(3, offsetof(TypeRelationPeriodeService, Service), s);
  bool resultat = false;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  for (uint32_t l : liens) {
    AllerAEnregistrement(TableRelationsPeriodeService, l);
    // The callback may have deleted links still in the list; those are skipped.
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(TablePeriodes, TableRelationsPeriodeService->Periode);
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

// The mirror walk, on index 2: each link and its service are current during the callback, while
// the period table is left alone. Parts do not appear under their own number if their links were
// never created.
bool ParcourirServicesDeLaPeriode(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsPeriodeService == nullptr || TableServices == nullptr || TablePeriodes == nullptr) return false;
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  auto liens = LiensPar(2, offsetof(TypeRelationPeriodeService, Periode), NumeroEnregistrement(TablePeriodes));
  bool resultat = false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t l : liens) {
    AllerAEnregistrement(TableRelationsPeriodeService, l);
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(TableServices, TableRelationsPeriodeService->Service);
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}
