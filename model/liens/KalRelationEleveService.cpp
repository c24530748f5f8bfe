/*
 * Stores the bonus or malus of a student for a service in a period. An entry holds no service or
 * period itself: it points at a period-service link, so reads and changes first find that link,
 * then search the pair of student and link. Most functions work on the current student, service or
 * entry, and guards restore the positions they move. Walks gather record numbers before calling
 * back, which lets a callback delete or convert the entry it is given. A value of 0 is not stored
 * by a change: it removes the entry.
 */
#include "KalRelationEleveService.h"

#include "KalEleve.h"
#include "KalEntite.h"
#include "KalProfesseur.h"
#include "KalPeriode.h"
#include "KalRelationPeriodeService.h"
#include "KalService.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <cstddef>
#include <cstring>

TypeRelationEleveService* TableRelationsEleveService = nullptr;
TPile PileRelationsEleveService;
// Bound to slot 29 of the shared identifiers, so the loads and insertions below update that array
// directly.
int32_t& CompteurRelationsEleveService = DerniersIdentifiants.Valeurs[29];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationEleveService, Eleve), SectionEleves},
    {offsetof(TypeRelationEleveService, Lien), SectionRelationsPeriodeService},
};

}  // namespace

void ViderRelationEleveService(TypeRelationEleveService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationEleveService));
}

void DetruireTableRelationsEleveService() { DetruireTableEntite(TableRelationsEleveService); }

void CreerTableRelationsEleveService() {
  CreerTableEntite(TableRelationsEleveService, 3);
  auto* t = TableRelationsEleveService;
  // One entry at most for a student and a link. Index 3 holds the same pair led by the link, to
  // list the students of a service and period.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Lien, 4, ComparaisonCardinaux);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Lien, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Eleve, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsEleveService() { EmpilerPositionEntite(TableRelationsEleveService, PileRelationsEleveService); }

void DepilerPositionRelationsEleveService() { DepilerPositionEntite(TableRelationsEleveService, PileRelationsEleveService); }

uint32_t NombreRelationsEleveService() { return NombreEntite(TableRelationsEleveService); }

int64_t TailleRelationsEleveService(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationEleveService)); }

// Outside a merge, an entry is dropped only when its link does not resolve, and its identifier is
// kept. A merge adds conditions on the period, the teacher and the student, and new entries get
// new identifiers.
void LireTableRelationsEleveService(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeRelationEleveService));
  if (ChargementEnBloc && !Contexte.Fusion && TableRelationsEleveService != nullptr) {
    // The links kept go in by lots, their references through directories built once; the
    // first refusal ends the load as it would one link at a time, the counter following the
    // links added before it.
    ChargementTable chargement(TableRelationsEleveService);
    const RepertoireIdentifiants liens(SectionRelationsPeriodeService, false);
    const RepertoireIdentifiants eleves(SectionEleves, false);
    const auto nombre = static_cast<uint32_t>(std::max(n, 0));
    std::vector<TypeRelationEleveService> lot;
    uint32_t ajoutes = 0;
    for (uint32_t lus = 0; lus < nombre;) {
      // A lot read at once, the links kept moved to its front.
      lot.resize(TailleLotSection(ajoutes, nombre - lus));
      Flux.Lire(lot.data(), lot.size() * sizeof(TypeRelationEleveService));
      lus += static_cast<uint32_t>(lot.size());
      std::size_t gardes = 0;
      for (TypeRelationEleveService& r : lot) {
        if (!liens.ChampVersEnregistrement(&r.Lien) || r.Lien == 0) continue;
        // The result is not tested: unlike the link, the student does not decide whether the entry
        // is kept.
        eleves.ChampVersEnregistrement(&r.Eleve);
        // Safe to write in place, since gardes never runs ahead of the entry being read.
        lot[gardes++] = r;
      }
      if (gardes > 0) {
        const uint32_t faits = AjouterEnregistrements(TableRelationsEleveService, lot.data(), static_cast<uint32_t>(gardes),
                                                      sizeof(TypeRelationEleveService), nullptr, true);
        // Only the entries really added raise the counter, to the highest identifier met: from 10,
        // the identifiers 4, 15 and 12 leave it at 15. This precedes the check below, which may
        // end the load.
        for (uint32_t k = 0; k < faits; ++k)
          if (static_cast<uint32_t>(CompteurRelationsEleveService) < lot[k].Identifiant)
            CompteurRelationsEleveService = static_cast<int32_t>(lot[k].Identifiant);
        VerifierLecture();
      }
      VerifierSectionLue();
      ajoutes += static_cast<uint32_t>(gardes);
    }
    chargement.Terminer();
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    TypeRelationEleveService r;
    Flux.Lire(&r, sizeof r);
    // Kept aside because the insertion replaces the identifier, and the pairing at the end needs
    // the old one.
    const uint32_t ancien = r.Identifiant;
    if (!ChampVersEnregistrement(&r.Lien, SectionRelationsPeriodeService, Contexte.Fusion) || r.Lien == 0) continue;
    if (Contexte.Fusion) {
      GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
      AllerAEnregistrement(TableRelationsPeriodeService, r.Lien);
      // A merge changes nothing in a closed period, nor for a service that belongs to another
      // teacher.
      bool garder = StatutTable == StatutTrouve && !PeriodeCloturee(TableRelationsPeriodeService->Periode);
      if (garder) {
        GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
        AllerAEnregistrement(TableServices, TableRelationsPeriodeService->Service);
        garder = StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
      }
      if (!garder) continue;
    }
    const bool eleve = ChampVersEnregistrement(&r.Eleve, SectionEleves, Contexte.Fusion) && r.Eleve != 0;
    if (!Contexte.Fusion) {
      InsererEnregistrement(TableRelationsEleveService, r);
      VerifierLecture();
      // Keeps the counter at or above the loaded identifiers, so that the next insertion does not
      // reuse one.
      if (static_cast<uint32_t>(CompteurRelationsEleveService) < r.Identifiant)
        CompteurRelationsEleveService = static_cast<int32_t>(r.Identifiant);
      continue;
    }
    if (!eleve) continue;
    *TableRelationsEleveService = r;
    if (AjouterRelationEleveService()) {
      AjouterCorrespondance(SectionRelationsEleveService, ancien, TableRelationsEleveService->Identifiant);
    } else {
      // The insertion was refused, so the pair may exist already. The school's entry then keeps
      // its identifier and takes only the copy's value.
      ViderRelationEleveService(*TableRelationsEleveService);
      TableRelationsEleveService->Eleve = r.Eleve;
      TableRelationsEleveService->Lien = r.Lien;
      ChercherCle(TableRelationsEleveService, 2);
      if (StatutTable == StatutTrouve) {
        TableRelationsEleveService->Note = r.Note;
        ModifierEnregistrement(TableRelationsEleveService);
        AjouterCorrespondance(SectionRelationsEleveService, ancien, TableRelationsEleveService->Identifiant);
      }
    }
    if (EchecChargement) VerifierLecture();
  }
}

void EcrireTableRelationsEleveService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsEleveService, PileRelationsEleveService,
                    std::span<const ReferenceChamp>(References));
}

namespace {

// Lists the record numbers of the entries whose field at Decalage equals Valeur. That field must
// be the first key of Index, or equal values would not follow one another. A value of 0 gives an
// empty list.
std::vector<uint32_t> EntreesPar(uint32_t Index, std::size_t Decalage, uint32_t Valeur) {
  std::vector<uint32_t> entrees;
  if (TableRelationsEleveService == nullptr || Valeur == 0) return entrees;
  // Clearing leaves the second key at 0, so the search lands ahead of all entries having that
  // first key.
  ViderRelationEleveService(*TableRelationsEleveService);
  auto* champ = reinterpret_cast<uint8_t*>(TableRelationsEleveService) + Decalage;
  EcrireCardinalChamp(champ, Valeur);
  ChercherCle(TableRelationsEleveService, Index);
  // champ points into the table's own record, so each move to the next entry changes what is
  // compared here.
  while (StatutTable > 0 && LireCardinalChamp(champ) == Valeur) {
    entrees.push_back(NumeroEnregistrement(TableRelationsEleveService));
    EnregistrementSuivant(TableRelationsEleveService, Index);
  }
  return entrees;
}

// The link of the current entry: its period and service.
bool LienDeLEntree(uint32_t& Periode, uint32_t& Service) {
  // Leaves both outputs untouched in this case, which is why callers set them to 0 beforehand.
  if (TableRelationsPeriodeService == nullptr) return false;
  GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
  AllerAEnregistrement(TableRelationsPeriodeService, TableRelationsEleveService->Lien);
  bool trouve = StatutTable == StatutTrouve;
  Periode = trouve ? TableRelationsPeriodeService->Periode : 0;
  Service = trouve ? TableRelationsPeriodeService->Service : 0;
  return trouve;
}

}  // namespace

// The caller fills the student, link and value in the current record beforehand; only the
// identifier is set here. A refused insertion gives the number back.
bool AjouterRelationEleveService() {
  EditionBase edition;
  if (TableRelationsEleveService == nullptr) return false;
  TableRelationsEleveService->Identifiant = static_cast<uint32_t>(++CompteurRelationsEleveService);
  AjouterEnregistrement(TableRelationsEleveService);
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsEleveService;
    return false;
  }
  edition.Valider();
  return true;
}

// The value is not a parameter: it is taken from the Note the caller left in the current record.
// Without a link for that period and service, nothing is added.
void AjouterBonusMalusEleve(uint32_t Eleve, uint32_t Service, uint32_t Periode) {
  if (TableRelationsEleveService == nullptr || TableRelationsPeriodeService == nullptr) return;
  // Saved before the link is searched and put back afterwards, so the caller's Note reaches the
  // insertion whatever the search does.
  const TypeRelationEleveService tampon = *TableRelationsEleveService;
  bool lien;
  uint32_t l;
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    lien = ChercherLienPeriodeService(Periode, Service);
    // Read inside the block, because the guard restores the former link when the block ends.
    l = NumeroEnregistrement(TableRelationsPeriodeService);
  }
  if (!lien) return;
  *TableRelationsEleveService = tampon;
  TableRelationsEleveService->Eleve = Eleve;
  TableRelationsEleveService->Lien = l;
  AjouterRelationEleveService();
}

// Works on the current student and service, and returns false when there is nothing to change.
// With 5 stored, 5 returns false, 3 rewrites the entry and 0 deletes it; with nothing stored, 0
// returns false.
bool ChangerBonusMalusEleve(int16_t Note, uint32_t Periode) {
  EditionBase edition;
  if (TableRelationsEleveService == nullptr || TableEleves == nullptr || TableServices == nullptr) return false;
  const uint32_t service = NumeroEnregistrement(TableServices);
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  bool lien;
  uint32_t l;
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    lien = ChercherLienPeriodeService(Periode, service);
    l = NumeroEnregistrement(TableRelationsPeriodeService);
  }
  if (!lien) return false;
  ViderRelationEleveService(*TableRelationsEleveService);
  TableRelationsEleveService->Eleve = eleve;
  TableRelationsEleveService->Lien = l;
  ChercherCle(TableRelationsEleveService, 2);
  if (StatutTable == StatutTrouve) {
    if (TableRelationsEleveService->Note == Note) return false;
    if (Note != 0) {
      TableRelationsEleveService->Note = Note;
      ModifierEnregistrement(TableRelationsEleveService);
    } else {
      SupprimerEnregistrement(TableRelationsEleveService);
    }
    edition.Valider();
    return true;
  }
  if (Note == 0) return false;
  // The failed search left its keys in the record, so it is cleared and given only the value that
  // AjouterBonusMalusEleve picks up.
  ViderRelationEleveService(*TableRelationsEleveService);
  TableRelationsEleveService->Note = Note;
  AjouterBonusMalusEleve(eleve, service, Periode);
  return true;
}

// Returns whether the value read back equals the one asked for, while Change tells whether
// something was modified. Asking for 0 where nothing is stored gives true with Change false.
bool EnregistrerBonusMalusEleve(uint32_t Eleve, uint32_t Service, uint32_t Periode, int16_t Note, bool& Change) {
  EditionBase edition;
  Change = false;
  if (Periode == 0 || PeriodeCloturee(Periode) || TableEleves == nullptr || TableServices == nullptr) return false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable != StatutTrouve) return false;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return false;
  Change = ChangerBonusMalusEleve(Note, Periode);
  // The reading below depends on the current service, so it is selected again after the change.
  AllerAEnregistrement(TableServices, Service);
  const bool ok = BonusMalusEleve(Periode) == Note;
  // The edition is validated only if the value reads back as asked, so a change that did not take
  // effect is not confirmed here.
  if (ok && Change) edition.Valider();
  return ok;
}

// Returns 0 for a missing entry, a missing link and a link whose BonusMalus is off alike, so the
// caller cannot tell these apart. A stored value is thus ignored while the link has the option
// off.
int16_t BonusMalusEleve(uint32_t Periode) {
  if (Periode == 0 || TableRelationsEleveService == nullptr || TableEleves == nullptr || TableServices == nullptr) return 0;
  bool lien;
  uint32_t l;
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    lien = ChercherLienPeriodeService(Periode, NumeroEnregistrement(TableServices)) &&
           TableRelationsPeriodeService->BonusMalus != 0;
    l = NumeroEnregistrement(TableRelationsPeriodeService);
  }
  if (!lien) return 0;
  // Must come before the clearing, which overwrites the current entry with search keys.
  GardePosition gardeRelationsEleveService(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  ViderRelationEleveService(*TableRelationsEleveService);
  TableRelationsEleveService->Eleve = NumeroEnregistrement(TableEleves);
  TableRelationsEleveService->Lien = l;
  ChercherCle(TableRelationsEleveService, 2);
  const int16_t note = StatutTable == StatutTrouve ? TableRelationsEleveService->Note : int16_t{0};
  return note;
}

namespace {

// Calls back for each listed entry until one call returns true, and passes that on. The list was
// made beforehand, so an entry deleted meanwhile is simply not found and skipped.
bool Visiter(const std::vector<uint32_t>& Entrees, FonctionRappel Rappel, void* Donnees, bool AvecEleve) {
  bool resultat = false;
  // Optional, so that the students' position is saved and restored only when this walk moves it.
  std::optional<GardePosition> gardeEleves;
  if (AvecEleve) gardeEleves.emplace(EmpilerPositionEleves, DepilerPositionEleves);
  for (uint32_t e : Entrees) {
    AllerAEnregistrement(TableRelationsEleveService, e);
    if (StatutTable != StatutTrouve) continue;
    if (AvecEleve) AllerAEnregistrement(TableEleves, TableRelationsEleveService->Eleve);
    // Selected again after the student, so that the callback starts with the entry as the current
    // record.
    AllerAEnregistrement(TableRelationsEleveService, e);
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirBonusMalusDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsEleveService == nullptr || TableEleves == nullptr) return false;
  GardePosition gardeRelationsEleveService(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  auto entrees = EntreesPar(2, offsetof(TypeRelationEleveService, Eleve), NumeroEnregistrement(TableEleves));
  bool resultat = Visiter(entrees, Rappel, Donnees, false);
  return resultat;
}

// Starts from the current period-service link and makes each student current along with the entry,
// if the student table exists.
bool ParcourirElevesDuServicePeriode(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsEleveService == nullptr || TableRelationsPeriodeService == nullptr) return false;
  GardePosition gardeRelationsEleveService(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  auto entrees = EntreesPar(3, offsetof(TypeRelationEleveService, Lien), NumeroEnregistrement(TableRelationsPeriodeService));
  bool resultat = Visiter(entrees, Rappel, Donnees, TableEleves != nullptr);
  return resultat;
}

namespace {

// Carries the caller's callback and data through the single pointer that the walk over periods
// hands on.
struct Relais {
  FonctionRappel Rappel;
  void* Donnees;
};

// Returns the inner result, so a callback that stops the walk over students asks the outer one to
// stop too.
bool RelaisEleves(void* Donnees) {
  auto& r = *static_cast<Relais*>(Donnees);
  return ParcourirElevesDuServicePeriode(r.Rappel, r.Donnees);
}

}  // namespace

bool ParcourirBonusMalusDuService(FonctionRappel Rappel, void* Donnees) {
  Relais r{Rappel, Donnees};
  return ParcourirPeriodesDuService(RelaisEleves, &r);
}

// A walk callback: it returns false so that the walk goes on after the deletion. Number 0 means no
// current entry, and nothing is deleted.
bool SupprimerBonusMalusEleve(void*) {
  if (TableRelationsEleveService != nullptr && NumeroEnregistrement(TableRelationsEleveService) != 0)
    SupprimerEnregistrement(TableRelationsEleveService);
  return false;
}

// An entry whose link is not found is kept, because its period cannot be known.
bool SupprimerBonusMalusPeriodesOuvertes(void*) {
  uint32_t periode = 0, service = 0;
  if (LienDeLEntree(periode, service) && !PeriodeCloturee(periode)) SupprimerBonusMalusEleve(nullptr);
  return false;
}

// Donnees points to the conversion type as one byte. The type and the entry's period select a
// rule; without one, the entry stays as it is.
bool ConvertirBonusMalusEleve(void* Donnees) {
  const uint8_t type = *static_cast<uint8_t*>(Donnees);
  uint32_t p = 0, s = 0;
  if (!LienDeLEntree(p, s)) return false;
  struct Regle {
    uint8_t Type;
    uint32_t Periode;
    uint32_t Deplacer;  // 0: delete
    uint32_t Copies[2];
  };
  // In each rule, the entry moves to period Deplacer and is copied to the periods in Copies, where
  // 0 is an empty place. For type 1, an entry of period 6 moves to 1 and is copied to 2 and 3; for
  // type 2, one of period 3 is deleted.
  static constexpr Regle Regles[] = {
      {1, 4, 1, {0, 0}}, {1, 5, 2, {3, 0}}, {1, 6, 1, {2, 3}}, {2, 1, 4, {0, 0}}, {2, 2, 5, {0, 0}}, {2, 3, 0, {0, 0}},
      {2, 6, 4, {5, 0}}, {3, 1, 6, {0, 0}}, {3, 4, 6, {0, 0}}, {3, 2, 0, {0, 0}}, {3, 3, 0, {0, 0}}, {3, 5, 0, {0, 0}},
  };
  const Regle* regle = nullptr;
  for (const Regle& r : Regles)
    if (r.Type == type && r.Periode == p) regle = &r;
  if (regle == nullptr) return false;
  const uint32_t entree = NumeroEnregistrement(TableRelationsEleveService);
  // The copies below clear the current record, so the student and value are taken from this one.
  const TypeRelationEleveService e = *TableRelationsEleveService;
  if (regle->Deplacer == 0) {
    SupprimerBonusMalusEleve(nullptr);
    return false;
  }
  {
    GardePosition gardeRelationsPeriodeService(EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService);
    // If the service has no link for the target period, the entry keeps the link it had.
    if (ChercherLienPeriodeService(regle->Deplacer, s)) {
      const uint32_t l = NumeroEnregistrement(TableRelationsPeriodeService);
      AllerAEnregistrement(TableRelationsEleveService, entree);
      TableRelationsEleveService->Lien = l;
      ModifierEnregistrement(TableRelationsEleveService);
    }
  }
  GardePosition gardeRelationsEleveService(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  for (uint32_t q : regle->Copies) {
    if (q == 0) continue;
    ViderRelationEleveService(*TableRelationsEleveService);
    // Set just before the call because AjouterBonusMalusEleve reads the value from the current
    // record.
    TableRelationsEleveService->Note = e.Note;
    AjouterBonusMalusEleve(e.Eleve, s, q);
  }
  return false;
}
