/*
 * Manages the services, that is a subject taught by a teacher to a class, a group or both, and the
 * sub-services below them. A group service has one record for the group and one part for each
 * class, linked through Parent, and creation, change and deletion carry an operation from the
 * group record to its parts. The walks first collect record numbers from an index and then visit
 * them, so callbacks may change or delete records. Table calls share one current record and one
 * status, StatutTable, which is why the code keeps noting a record number and going back to it.
 * Loading resolves references or merges a teacher's copy, and a repair pass then restores the
 * parent links and missing parts.
 */
#include "KalService.h"

#include "KalAppreciation.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalCoefficientGeneral.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereMEF.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalGroupe.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"

#include "Interaction.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

TypeService* TableServices = nullptr;
TPile PileServices;
// The last identifier given, kept among the counters of DerniersIdentifiants; AjouterService
// advances it.
int32_t& CompteurServices = DerniersIdentifiants.Valeurs[27];

namespace {

// Before 1.0.5.0 the visible byte is not stored; before 1.0.2.0 neither are the grouping's
// average and the optional flag.
void LireService(TFluxLecture& Flux, TypeService& r, const ContexteLecture& Contexte) {
  // The defaults come first, so that fields the older layouts do not store keep a sensible value.
  ViderService(r);
  uint8_t brut[sizeof(TypeService)];
  Flux.Lire(brut, sizeof brut);
  if (!Contexte.AnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  auto* o = reinterpret_cast<uint8_t*>(&r);
  std::memcpy(o, brut, 4);
  std::memcpy(o + 4, brut + 4, Contexte.AnterieureA(1, 0, 2, 0) ? 5 : 7);
  std::memcpy(o + 12, brut + 12, 40);
  std::memcpy(o + 52, brut + 52, 2);
}

// Vers(Champ, Section) turns a reference of the record into a record number.
template <class FVers>
bool ResoudreServiceAvec(TypeService& r, const ContexteLecture& Contexte, FVers&& Vers) {
  // Vers stands before && in the next two lines so that it is called even after a failure: the
  // three fields are translated in every case, and only then is the record given up.
  bool garder = Vers(&r.Professeur, SectionProfesseurs);
  garder = Vers(&r.Classe, SectionClasses) && garder;
  garder = Vers(&r.Groupe, SectionGroupes) && garder;
  if (!garder) return false;
  if (r.EstService != 0) {
    // A service without subject is given subject record 1.
    if (r.Matiere == 0) r.Matiere = 1;
    // A copy whose service names a subject the copy does not hold is damaged: merged, the
    // service would have no subject and the base would not open again.
    if (!Vers(&r.Matiere, SectionMatieres) && Contexte.Fusion) throw EReadVekError("Matière absente de la copie");
  } else {
    // In a sub-service, Matiere numbers a sub-subject, not a subject. One that resolves to nothing
    // makes the record useless, so it is dropped. Parent is translated here for sub-services only:
    // a service may be its own parent, which is not known before insertion.
    Vers(&r.Matiere, SectionSousMatieres);
    if (r.Matiere == 0) return false;
    Vers(&r.Parent, SectionServices);
  }
  Vers(&r.RelationMatiereMEF, SectionRelationsMatiereMEF);
  Vers(&r.Rattachement, SectionServices);
  Vers(&r.SurMatiere, SectionSurMatieres);
  // Outside a merge the stored value does not matter: the flag is worked out again from who opens
  // the base. It is 0 only when other teachers are to be hidden and the user entered as a teacher,
  // or a teacher is current in a base that is not a teacher's copy.
  if (!Contexte.Fusion)
    r.Visible = MasquerAutresProfs != 0 && (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur)) ? 0 : 1;
  return true;
}

bool ResoudreService(TypeService& r, const ContexteLecture& Contexte) {
  return ResoudreServiceAvec(r, Contexte, [&](uint32_t* Champ, int32_t Section) {
    return ChampVersEnregistrement(Champ, Section, Contexte.Fusion);
  });
}

// Outside a merge, into an empty table: the services kept go in as one lot. A reference to a
// service finds the services kept before it, and a service's parent the service itself too,
// as when each is inserted in turn; the other references go through directories built once.
// The first refusal ends the load as it would one service at a time.
void LireServicesEnLot(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // Stands until Terminer at the end; an exception on the way leaves before that call.
  ChargementTable chargement(TableServices);
  // One directory for each section the services refer to, built before the loop instead of a table
  // search for each field of each record.
  const std::pair<int32_t, RepertoireIdentifiants> repertoires[] = {
      {SectionProfesseurs, RepertoireIdentifiants(SectionProfesseurs, false)},
      {SectionClasses, RepertoireIdentifiants(SectionClasses, false)},
      {SectionGroupes, RepertoireIdentifiants(SectionGroupes, false)},
      {SectionMatieres, RepertoireIdentifiants(SectionMatieres, false)},
      {SectionSousMatieres, RepertoireIdentifiants(SectionSousMatieres, false)},
      {SectionRelationsMatiereMEF, RepertoireIdentifiants(SectionRelationsMatiereMEF, false)},
      {SectionSurMatieres, RepertoireIdentifiants(SectionSurMatieres, false)},
  };
  // Room for what the file bears out: the count announced is not taken on trust.
  const auto place = static_cast<std::size_t>(std::min<int64_t>(std::max(n, 0), int64_t{1} << 16));
  // Filled as services are kept. If an identifier comes twice, the first record keeps it, since
  // emplace does not replace an entry.
  std::unordered_map<uint32_t, uint32_t> numeros;  // identifier -> record number, services kept so far
  numeros.reserve(place);
  // 0 means no reference and is accepted as it is. An identifier not met yet becomes 0 and is
  // reported as missing, which is why the order of the services in the file matters.
  const auto versService = [&](uint32_t* Champ) {
    uint32_t v = LireCardinalChamp(Champ);
    if (v == 0) return true;
    const auto it = numeros.find(v);
    v = it == numeros.end() ? 0 : it->second;
    EcrireCardinalChamp(Champ, v);
    return v != 0;
  };
  // References to services must go through the local map: the table is still empty while the lot
  // is being built. A section without a directory falls back on the ordinary search.
  const auto vers = [&](uint32_t* Champ, int32_t Section) {
    if (Section == SectionServices) return versService(Champ);
    for (const auto& [section, repertoire] : repertoires)
      if (section == Section) return repertoire.ChampVersEnregistrement(Champ);
    return ChampVersEnregistrement(Champ, Section, false);
  };
  std::vector<TypeService> lot;
  lot.reserve(place);
  for (int32_t i = 0; i < n; ++i) {
    TypeService r;
    LireService(Flux, r, Contexte);
    // A dropped service gets no entry in the map, so later references to it become 0.
    if (!ResoudreServiceAvec(r, Contexte, vers)) {
      if ((i & 1023) == 0) VerifierSectionLue(lot.size());
      continue;
    }
    // Its record number once the services kept before it are in.
    numeros.emplace(r.Identifiant, static_cast<uint32_t>(lot.size() + 1));
    // A service's parent is itself or its group service, known once it is inserted.
    if (r.EstService != 0) versService(&r.Parent);
    // The number given above is the size before this line plus one: the first service kept gets 1,
    // the second 2. This holds because LireTableServices takes this path only for an empty table.
    lot.push_back(r);
  }
  // The insertion is skipped when every service was dropped.
  if (!lot.empty()) {
    AjouterEnregistrements(TableServices, lot.data(), static_cast<uint32_t>(lot.size()), sizeof(TypeService), nullptr, true);
    VerifierLecture();
  }
  chargement.Terminer();
}

// A service's references, in its bytes, turned into identifiers: its subject is a sub-subject's
// in a sub-service.
void IdentifierService(uint8_t* Octets) {
  // The same field refers to one of two sections according to the kind, so the list is rebuilt for
  // each record rather than being a constant.
  const int32_t matiere = Octets[offsetof(TypeService, EstService)] != 0 ? SectionMatieres : SectionSousMatieres;
  const ReferenceChamp references[] = {
      {offsetof(TypeService, Parent), SectionServices},
      {offsetof(TypeService, Rattachement), SectionServices},
      {offsetof(TypeService, Matiere), matiere},
      {offsetof(TypeService, SurMatiere), SectionSurMatieres},
      {offsetof(TypeService, Professeur), SectionProfesseurs},
      {offsetof(TypeService, Classe), SectionClasses},
      {offsetof(TypeService, Groupe), SectionGroupes},
      {offsetof(TypeService, RelationMatiereMEF), SectionRelationsMatiereMEF},
  };
  IdentifierReferences(Octets, references);
}

}  // namespace

void ViderService(TypeService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeService));
  // What a new service is unless told otherwise: a service, not a sub-service, shown, with its
  // average, and a coefficient of 256, which stands for 1.00. Because these are not zero, most
  // searches use Cle() for their key instead.
  Enregistrement.EstService = 1;
  Enregistrement.AfficherMoyenneDiscipline = 1;
  Enregistrement.Visible = 1;
  Enregistrement.Coefficient = 256;
}

void DetruireTableServices() { DetruireTableEntite(TableServices); }

void CreerTableServices() {
  // Indexes 2 to 7 are defined below; the walks name them by number, so a change of keys here must
  // be checked against each CollecterIndex and ChercherCle that uses the index.
  CreerTableEntite(TableServices, 7);
  // Index 2 gives the order of the section: unattached first, services before sub-services,
  // then by parent and identifier, so that a parent is always read before its children.
  DefinirIndex(TableServices, 2, 5, false);
  // Supprime leads this index and the following ones, so the live records come first and a walk
  // that starts with 0 meets the marked ones only after them.
  DefinirCle(TableServices, 2, 1, &TableServices->Supprime, 1, ComparaisonBooleens);
  DefinirCle(TableServices, 2, 2, &TableServices->Rattachement, 4, ComparaisonCardinaux);
  DefinirCle(TableServices, 2, 3, &TableServices->EstService, 1, ComparaisonBooleensInverses);
  DefinirCle(TableServices, 2, 4, &TableServices->Parent, 4, ComparaisonCardinaux);
  DefinirCle(TableServices, 2, 5, &TableServices->Identifiant, 4, ComparaisonCardinaux);
  // Two identical services cannot exist.
  auto* t = TableServices;
  DefinirIndex(t, 3, 6, true);
  // With the mark in the unique key, a deleted sub-service does not stop a live one with the same
  // subject, class, group and teacher from being created. Two marked twins do collide, a case
  // SupprimerService handles.
  DefinirCle(t, 3, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 3, 2, &t->EstService, 1, ComparaisonBooleens);
  DefinirCle(t, 3, 3, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 4, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 5, &t->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 6, &t->Professeur, 4, ComparaisonCardinaux);
  // For the walks over one teacher's services.
  DefinirIndex(t, 4, 2, false);
  DefinirCle(t, 4, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 4, 2, &t->Professeur, 4, ComparaisonCardinaux);
  // Group then class: the group's own record, with class 0, comes before its parts.
  DefinirIndex(t, 5, 3, false);
  DefinirCle(t, 5, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 5, 2, &t->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(t, 5, 3, &t->Classe, 4, ComparaisonCardinaux);
  // Class then group: the class's own services, with group 0, come before its parts of groups.
  DefinirIndex(t, 6, 3, false);
  DefinirCle(t, 6, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 6, 2, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 6, 3, &t->Groupe, 4, ComparaisonCardinaux);
  // Parent then kind: from a group service this finds either its parts (kind 1) or its
  // sub-services (kind 0).
  DefinirIndex(t, 7, 3, false);
  DefinirCle(t, 7, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 7, 2, &t->Parent, 4, ComparaisonCardinaux);
  DefinirCle(t, 7, 3, &t->EstService, 1, ComparaisonBooleens);
}

void EmpilerPositionServices() { EmpilerPositionEntite(TableServices, PileServices); }

void DepilerPositionServices() { DepilerPositionEntite(TableServices, PileServices); }

uint32_t NombreServices() { return NombreEntite(TableServices); }

std::vector<uint32_t> ServicesVivantsDe(uint32_t Classe, uint32_t Groupe) {
  std::vector<uint32_t> services;
  if (TableServices == nullptr) return services;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  // The default kind of 1 set here does not matter: index 5 does not hold it.
  ViderService(*TableServices);
  TableServices->Supprime = 0;
  TableServices->Groupe = Groupe;
  TableServices->Classe = Classe;
  ChercherCle(TableServices, 5);
  // Equal keys lie together in the index, so the first record that differs ends the run. Group 0
  // gives the class's own records, class 0 the group's.
  while (StatutTable > StatutAucun && TableServices->Supprime == 0 && TableServices->Groupe == Groupe &&
         TableServices->Classe == Classe) {
    services.push_back(NumeroEnregistrement(TableServices));
    EnregistrementSuivant(TableServices, 5);
  }
  return services;
}

int64_t TailleServices(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeService)); }

namespace {

// A record of a teacher copy being merged (its references already translated).
void FusionnerService(TypeService r, uint32_t Ancien, const ContexteLecture& Contexte) {
  // The parent of a sub-service was translated with the other references; that of a service was
  // left as an identifier.
  if (r.EstService != 0) ChampVersEnregistrement(&r.Parent, SectionServices, Contexte.Fusion);
  // Only the copy's owner may bring changes. For the services of other teachers the merge just
  // notes which record answers to the copy's identifier, so that later sections can find it.
  const bool proprietaire = r.Professeur == ProfesseurCourant;
  bool meme = false;
  uint32_t trouve = 0;
  if (ChercherParIdentifiant(TableServices, Ancien) == StatutTrouve) {
    trouve = NumeroEnregistrement(TableServices);
    // The identifier alone is not enough: since the copy was made, the record may have received
    // another teacher or subject.
    meme = TableServices->Professeur == r.Professeur && TableServices->Matiere == r.Matiere;
  }
  if (meme && proprietaire) {
    // Deleted in the copy, so deleted here as well, with what hangs on it. No correspondence is
    // left for it.
    if (r.Supprime != 0) {
      SupprimerService();
      ++BilanFusion.ServicesSupprimes;
      return;
    }
    AjouterCorrespondance(SectionServices, Ancien, TableServices->Identifiant);
    if (r.EstService == 0) {
      const TypeService trouvee = *TableServices;
      // The copy's content replaces that of the base, except for its place: identifier, parent,
      // attachment and visibility stay those of the base.
      r.Identifiant = trouvee.Identifiant;
      r.Parent = trouvee.Parent;
      r.Rattachement = trouvee.Rattachement;
      r.Visible = trouvee.Visible;
      *TableServices = r;
      ModifierEnregistrement(TableServices);
      // A refused write leaves the copy's values in the buffer; going back to the record reloads
      // the stored ones.
      if (StatutTable != StatutAucun) AllerAEnregistrement(TableServices, trouve);
    } else {
      // The copy's entries in open periods come later in the file.
      ParcourirBonusMalusDuService(SupprimerBonusMalusPeriodesOuvertes, nullptr);
    }
    return;
  }
  // Another teacher's service, unchanged: the correspondence is noted and nothing is written.
  if (meme) {
    AjouterCorrespondance(SectionServices, Ancien, TableServices->Identifiant);
    return;
  }
  // Deleted in the copy and without the same record here: there is nothing to do.
  if (r.Supprime != 0) return;
  if (proprietaire && trouve != 0 && TableServices->Matiere == r.Matiere && TableServices->EstService == r.EstService &&
      TableServices->Classe == r.Classe && TableServices->Groupe == r.Groupe) {
    // The school gave the owner's record to another teacher after the copy was made: it stays
    // the only one of its subject; what the copy brings for it goes where that change left the
    // owner (ServiceLaisseAuProfesseur).
    AjouterCorrespondance(SectionServices, Ancien, TableServices->Identifiant);
    return;
  }
  // Another teacher's service that the base no longer has in that form is not brought back; its
  // identifier leads to 0.
  if (!proprietaire) {
    AjouterCorrespondance(SectionServices, Ancien, 0);
    return;
  }
  // From here on the record is the owner's and has no match by identifier: it is looked up by
  // content or created.
  r.Visible = 1;
  bool existe = false;
  bool present = false;
  // Looks on the unique index for a live record of the same kind, subject, class, group and
  // teacher, and leaves the table on it.
  auto chercher = [&r] {
    TypeService c = r;
    c.Supprime = 0;
    *TableServices = c;
    ChercherCle(TableServices, 3);
    return StatutTable == StatutTrouve;
  };
  if (r.Classe != 0 && r.Groupe != 0) {
    // Its group service made it; a part whose class has left the group has no counterpart.
    existe = present = chercher();
  } else if (r.EstService == 0) {
    if (r.Parent != 0 && !ServiceDuProfesseur(r.Parent, r.Professeur)) {
      // Under a service now another teacher's, a new sub-service would be his: the copy's goes
      // where that change left the owner (the assignments' merge asks when nowhere).
      const uint32_t laisse = ServiceLaisseAuProfesseur(r.Parent, r.Professeur);
      AllerAEnregistrement(TableServices, laisse != 0 ? laisse : r.Parent);
      AjouterCorrespondance(SectionServices, Ancien, TableServices->Identifiant);
      return;
    }
    // The two flags let the insertion go ahead when the service already has assignments, and send
    // those to a sub-service named like the subject rather than to the new one.
    present = r.Parent != 0 && AjouterSousService(r.Parent, r.Matiere, r.Coefficient, true, true);
  } else {
    *TableServices = r;
    // AjouterService reads the other fields from the buffer. A refusal may mean that the service
    // exists already, in which case the search finds it and it does not count as added.
    present = AjouterService(r.Classe, r.Groupe);
    if (!present) existe = present = chercher();
  }
  // Relies on the table still being on the record found or created above.
  AjouterCorrespondance(SectionServices, Ancien, present ? TableServices->Identifiant : 0);
  if (present && !existe) ++BilanFusion.ServicesAjoutes;
}

}  // namespace

void LireTableServices(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeService));
  // The lot needs an empty table, because it works out record numbers by counting from 1, and no
  // merge, because a merge compares record by record.
  if (ChargementEnBloc && !Contexte.Fusion && TableServices != nullptr && NumeroMaximalTable(TableServices) == 0) {
    LireServicesEnLot(Flux, n, Contexte);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    TypeService r;
    LireService(Flux, r, Contexte);
    // Taken before the merge below, which may give the service another identifier.
    const uint32_t ancien = r.Identifiant;
    if (!Contexte.Fusion) {
      if (ResoudreService(r, Contexte)) {
        InsererEnregistrement(TableServices, r);
        if (StatutTable == StatutTrouve && r.EstService != 0) {
          // A service's parent is itself or its group service, known once it is inserted.
          uint32_t parent = r.Parent;
          EnregistrementDIdentifiant(parent, SectionServices, Contexte.Fusion);
          TableServices->Parent = parent;
          ModifierEnregistrement(TableServices);
        }
      }
      VerifierLecture();
      continue;
    }
    // What cannot be resolved still gets a correspondence, to 0, so that later references in the
    // copy to this service are known to lead nowhere.
    if (!ResoudreService(r, Contexte)) {
      AjouterCorrespondance(SectionServices, ancien, 0);
    } else {
      GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
      FusionnerService(r, ancien, Contexte);
    }
    if (EchecChargement) VerifierLecture();
  }
}

// In index-2 order; a teacher copy's set holds positions in index 2.
void EcrireTableServices(TFluxEcriture& Flux, const TypeTableauIndices* Positions) {
  if (TableServices == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  if (Positions != nullptr) {
    for (uint32_t i = 1; i <= Positions->Nombre; ++i) {
      AllerAPosition(TableServices, 2, (*Positions)[i]);
      // A position that leads to no record is passed over.
      if (StatutTable <= 0) continue;
      // A copy is converted, because the record in the table must keep its record numbers.
      TypeService r = *TableServices;
      IdentifierService(reinterpret_cast<uint8_t*>(&r));
      Flux.Ecrire(&r, sizeof r);
    }
  } else {
    // In the order of index 2, each service read where it is stored: the table is not moved,
    // and the guard leaves it as a walk by moves would.
    const IdentifiantsFiges figes;
    ParcourirIndexParLots(TableServices, 2, [](void* Donnees, const void* const* Services, uint32_t Nombre) {
      EcrireLotEnregistrements<TypeService>(*static_cast<TFluxEcriture*>(Donnees), Services, Nombre, IdentifierService);
    }, &Flux);
  }
}

// ---- Walks ----

namespace {

// The identifier goes with the record number so that a visit can tell whether the number still
// designates the same record.
struct Visite {
  uint32_t Numero;
  uint32_t Identifiant;
};
using ListeVisites = std::vector<Visite>;

// Three forms of record exist: class alone, group alone, and both, the last being the part of a
// group record for one class.
bool EstPartie(const TypeService& r) { return r.Classe != 0 && r.Groupe != 0; }
bool EstGroupe(const TypeService& r) { return r.Classe == 0 && r.Groupe != 0; }

void Noter(ListeVisites& Liste) { Liste.push_back({NumeroEnregistrement(TableServices), TableServices->Identifiant}); }

// From the key Cle on an index, the records while Garder holds.
template <class FGarder>
void CollecterIndex(ListeVisites& Liste, uint32_t Index, const TypeService& Cle, FGarder&& Garder) {
  *TableServices = Cle;
  // The search lands on the key or on the next one after it. The walk ends at the first record
  // Garder refuses, so Garder must describe a run without gaps in that index.
  ChercherCle(TableServices, Index);
  while (StatutTable > 0 && Garder(*TableServices)) {
    Noter(Liste);
    EnregistrementSuivant(TableServices, Index);
  }
}

// For conditions without an index: reads the whole table in record-number order and filters.
// Unless Garder tests Supprime, marked records are included.
template <class FGarder>
void CollecterTout(ListeVisites& Liste, FGarder&& Garder) {
  PremierEnregistrement(TableServices, 0);
  while (StatutTable > 0) {
    if (Garder(*TableServices)) Noter(Liste);
    EnregistrementSuivant(TableServices, 0);
  }
}

// Visits collected records that are still there: a callback may change or delete any record.
bool Visiter(const ListeVisites& Liste, FonctionRappel Rappel, void* Donnees) {
  bool resultat = false;
  for (const Visite& v : Liste) {
    AllerAEnregistrement(TableServices, v.Numero);
    // An earlier callback may have deleted this record, as when deleting a group service takes its
    // parts along.
    if (StatutTable != StatutTrouve || TableServices->Identifiant != v.Identifiant) continue;
    resultat = Rappel(Donnees);
    // The first true ends the walk and becomes its result.
    if (resultat) break;
  }
  return resultat;
}

// An all-zero key, so that the fields not set sort lowest and the search starts at the beginning
// of the run. ViderService would not do, as it sets the kind to 1.
TypeService Cle() {
  TypeService c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  return c;
}

// The frame of the walks: the list is complete before the first callback runs, so what callbacks
// insert is not visited, and the guard gives the caller back his position.
template <class FCollecter>
bool Parcourir(FonctionRappel Rappel, void* Donnees, FCollecter&& Collecter) {
  if (TableServices == nullptr) return false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  ListeVisites liste;
  Collecter(liste);
  bool resultat = Visiter(liste, Rappel, Donnees);
  return resultat;
}

// The records that hang on r with the kind Genre (index 7), r itself left out.
void CollecterEnfants(ListeVisites& Liste, uint32_t r, uint8_t Genre) {
  TypeService c = Cle();
  c.Parent = r;
  c.EstService = Genre;
  CollecterIndex(Liste, 7, c, [&](const TypeService& s) { return s.Parent == r && s.EstService == Genre; });
  // A service of a class or group is its own parent and would otherwise appear among its children.
  std::erase_if(Liste, [r](const Visite& v) { return v.Numero == r; });
}

// The classes a group service spreads over: the group's classes for a service, the classes
// of its parent's parts for a sub-service. Moves the service table.
std::vector<uint32_t> ClassesDesParties(const TypeService& Service) {
  std::vector<uint32_t> classes;
  if (Service.EstService != 0) {
    // The classes are copied out of the index set into a plain vector that the caller can go
    // through while the tables move.
    TypeTableauIndices k;
    CollecterClassesDuGroupe(Service.Groupe, k);
    for (uint32_t i = 1; i <= k.Nombre; ++i) classes.push_back(k[i]);
    return classes;
  }
  // Following the parent's parts gives a sub-service a part exactly where its service has one.
  ListeVisites parties;
  CollecterEnfants(parties, Service.Parent, 1);
  for (const Visite& v : parties) {
    AllerAEnregistrement(TableServices, v.Numero);
    if (StatutTable == StatutTrouve && TableServices->Classe != 0) classes.push_back(TableServices->Classe);
  }
  return classes;
}

void CollecterSousServices(ListeVisites& Liste) {
  const TypeService r = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  if (r.EstService == 0) return;
  // A part has no sub-services of its own. For group service G with parts A and B, and sub-service
  // S with parts SA and SB, part A goes up to G, down to S, and keeps SA, whose class is the same.
  if (EstPartie(r) && r.Parent != n) {
    // A per-class part: the parts for its class of the group service's sub-services.
    ListeVisites groupes;
    CollecterEnfants(groupes, r.Parent, 0);
    for (const Visite& g : groupes) {
      ListeVisites parties;
      CollecterEnfants(parties, g.Numero, 0);
      for (const Visite& p : parties) {
        AllerAEnregistrement(TableServices, p.Numero);
        if (StatutTable == StatutTrouve && TableServices->Classe == r.Classe) Liste.push_back(p);
      }
    }
    return;
  }
  CollecterEnfants(Liste, n, 0);
}

void CollecterParties(ListeVisites& Liste) {
  const uint32_t n = NumeroEnregistrement(TableServices);
  // Asking for the record's own kind separates the parts from the sub-services, since both have
  // the group service as parent.
  CollecterEnfants(Liste, n, TableServices->EstService);
}

uint32_t Compter(bool (*Iterateur)(FonctionRappel, void*)) {
  int32_t n = 0;
  // Counting runs the full walk with a counting callback, so the count follows the same rules as
  // the walk and costs as much.
  Iterateur(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

}  // namespace

bool ParcourirServices(FonctionRappel Rappel, void* Donnees) {
  // No test at all: sub-services, parts and marked records are visited too.
  return Parcourir(Rappel, Donnees, [](ListeVisites& l) { CollecterTout(l, [](const TypeService&) { return true; }); });
}

bool ParcourirServicesDuProfesseur(FonctionRappel Rappel, void* Donnees) {
  if (TableProfesseurs == nullptr) return false;
  const uint32_t p = NumeroEnregistrement(TableProfesseurs);
  return Parcourir(Rappel, Donnees, [p](ListeVisites& l) {
    TypeService c = Cle();
    c.Professeur = p;
    CollecterIndex(l, 4, c, [p](const TypeService& s) { return s.Supprime == 0 && s.Professeur == p; });
  });
}

bool ParcourirServicesDuGroupe(FonctionRappel Rappel, void* Donnees) {
  if (TableGroupes == nullptr) return false;
  const uint32_t g = NumeroEnregistrement(TableGroupes);
  if (g == 0) return false;
  return Parcourir(Rappel, Donnees, [g](ListeVisites& l) {
    TypeService c = Cle();
    c.Groupe = g;
    // Takes the group's own record and its parts for the classes.
    CollecterIndex(l, 5, c, [g](const TypeService& s) { return s.Supprime == 0 && s.Groupe == g; });
  });
}

bool ParcourirServicesDeLaClasse(FonctionRappel Rappel, void* Donnees, bool AvecGroupes) {
  if (TableClasses == nullptr) return false;
  const uint32_t k = NumeroEnregistrement(TableClasses);
  if (k == 0) return false;
  return Parcourir(Rappel, Donnees, [k, AvecGroupes](ListeVisites& l) {
    TypeService c = Cle();
    c.Classe = k;
    // Without the groups, the walk can stop at the first record that has one, because index 6 puts
    // group 0 first within a class.
    CollecterIndex(l, 6, c, [k, AvecGroupes](const TypeService& s) {
      return s.Supprime == 0 && s.Classe == k && (AvecGroupes || s.Groupe == 0);
    });
  });
}

bool ParcourirServicesDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableEleves == nullptr) return false;
  const uint32_t k = TableEleves->Annees[1].Classe;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (k == 0 || e == 0) return false;
  return Parcourir(Rappel, Donnees, [k, e](ListeVisites& l) {
    TypeService c = Cle();
    c.Classe = k;
    // First the services of the whole class; the groups add only the parts made for the student's
    // own class, not the group records.
    CollecterIndex(l, 6, c, [k](const TypeService& s) { return s.Supprime == 0 && s.Classe == k && s.Groupe == 0; });
    if (TableRelationsGroupeEleve == nullptr) return;
    // The groups are noted first, and the guard's block is closed before the service searches
    // begin, so that the relation table is back in place by then.
    std::vector<uint32_t> groupes;
    {
      GardePosition gardeRelationsGroupeEleve(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
      std::memset(static_cast<void*>(TableRelationsGroupeEleve), 0, sizeof(TypeRelationGroupeEleve));
      TableRelationsGroupeEleve->Eleve = e;
      ChercherCle(TableRelationsGroupeEleve, 3);
      while (StatutTable > 0 && TableRelationsGroupeEleve->Eleve == e) {
        groupes.push_back(TableRelationsGroupeEleve->Groupe);
        EnregistrementSuivant(TableRelationsGroupeEleve, 3);
      }
    }
    for (uint32_t g : groupes) {
      c = Cle();
      c.Groupe = g;
      c.Classe = k;
      CollecterIndex(l, 5, c, [g, k](const TypeService& s) { return s.Supprime == 0 && s.Groupe == g && s.Classe == k; });
    }
  });
}

bool ParcourirServicesDeSaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableServices == nullptr || TableServices->Classe == 0) return false;
  // Read before Parcourir, whose collection overwrites the buffer of the current service.
  const uint32_t k = TableServices->Classe;
  return Parcourir(Rappel, Donnees, [k](ListeVisites& l) {
    TypeService c = Cle();
    c.Classe = k;
    CollecterIndex(l, 6, c, [k](const TypeService& s) { return s.Supprime == 0 && s.Classe == k && s.Groupe == 0; });
    // Index 6 does not hold the kind, so the sub-services are taken out afterwards. Moving the
    // table here is allowed: the guard in Parcourir is in force.
    std::erase_if(l, [](const Visite& v) {
      AllerAEnregistrement(TableServices, v.Numero);
      return TableServices->EstService == 0;
    });
  });
}

bool ParcourirServicesRattaches(FonctionRappel Rappel, void* Donnees) {
  if (TableServices == nullptr) return false;
  const uint32_t r = NumeroEnregistrement(TableServices);
  if (r == 0) return false;
  return Parcourir(Rappel, Donnees, [r](ListeVisites& l) {
    TypeService c = Cle();
    c.Rattachement = r;
    // Index 2 sorts services before sub-services. With kind 0 in the key, the search would start
    // behind the services that are wanted.
    c.EstService = 1;
    CollecterIndex(l, 2, c, [r](const TypeService& s) { return s.Supprime == 0 && s.Rattachement == r; });
  });
}

bool ParcourirSousServices(FonctionRappel Rappel, void* Donnees) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  // The collector starts from the current record, so the caller must be on the service whose
  // sub-services he wants.
  return Parcourir(Rappel, Donnees, CollecterSousServices);
}

bool ParcourirPartiesDeClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  return Parcourir(Rappel, Donnees, CollecterParties);
}

bool ParcourirServicesDeLaSurMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableSurMatieres == nullptr) return false;
  const uint32_t m = NumeroEnregistrement(TableSurMatieres);
  if (m == 0) return false;
  return Parcourir(Rappel, Donnees, [m](ListeVisites& l) { CollecterTout(l, [m](const TypeService& s) { return s.SurMatiere == m; }); });
}

bool ParcourirServicesDeLaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableMatieres == nullptr) return false;
  const uint32_t m = NumeroEnregistrement(TableMatieres);
  if (m == 0) return false;
  return Parcourir(Rappel, Donnees, [m](ListeVisites& l) {
    // The kind must be tested, as a sub-subject can have the same number as this subject in its
    // own table.
    CollecterTout(l, [m](const TypeService& s) { return s.EstService != 0 && s.Matiere == m; });
  });
}

bool ParcourirSousServicesDeLaSousMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableSousMatieres == nullptr) return false;
  const uint32_t m = NumeroEnregistrement(TableSousMatieres);
  if (m == 0) return false;
  return Parcourir(Rappel, Donnees, [m](ListeVisites& l) {
    CollecterTout(l, [m](const TypeService& s) { return s.EstService == 0 && s.Matiere == m; });
  });
}

bool ParcourirServicesDeLaRelationMatiereMEF(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsMatiereMEF == nullptr) return false;
  const uint32_t m = NumeroEnregistrement(TableRelationsMatiereMEF);
  if (m == 0) return false;
  return Parcourir(Rappel, Donnees, [m](ListeVisites& l) {
    CollecterTout(l, [m](const TypeService& s) { return s.RelationMatiereMEF == m; });
  });
}

bool ParcourirServicesDeLaRelationProfMetaMatiere(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsProfMetaMatiere == nullptr || NumeroEnregistrement(TableRelationsProfMetaMatiere) == 0) return false;
  // A copy, because the callbacks may move the relation table.
  const TypeRelationProfMetaMatiere lien = *TableRelationsProfMetaMatiere;
  return Parcourir(Rappel, Donnees, [&lien](ListeVisites& l) {
    TypeService c = Cle();
    c.Professeur = lien.Professeur;
    CollecterIndex(l, 4, c, [&lien](const TypeService& s) { return s.Supprime == 0 && s.Professeur == lien.Professeur; });
    // Neither the level nor the equivalence is stored in the service. Both are worked out for each
    // service of the teacher, and those that differ are dropped.
    std::erase_if(l, [&lien](const Visite& v) {
      AllerAEnregistrement(TableServices, v.Numero);
      return NiveauDuService() != lien.Niveau || MetaMatiereDuService() != lien.MetaMatiere;
    });
  });
}

bool AppelerServiceEtSousServices(void* Donnees) {
  auto& d = *static_cast<DonneesServiceEtSousServices*>(Donnees);
  // The service comes before its sub-services, and a true from the callback at the service itself
  // keeps the sub-services from being visited.
  if (d.Rappel(d.Donnees)) return true;
  return d.AvecSousServices && ParcourirSousServices(d.Rappel, d.Donnees);
}

uint32_t NombreSousServices() { return Compter(ParcourirSousServices); }
uint32_t NombreServicesRattaches() { return Compter(ParcourirServicesRattaches); }
uint32_t NombreServicesDeSaClasse() { return Compter(ParcourirServicesDeSaClasse); }
uint32_t NombreServicesDuProfesseur() { return Compter(ParcourirServicesDuProfesseur); }
uint32_t NombreServicesDuGroupe() { return Compter(ParcourirServicesDuGroupe); }
uint32_t NombreServicesDeLaClasse(bool AvecGroupes) {
  int32_t n = 0;
  ParcourirServicesDeLaClasse(RappelCompteur, &n, AvecGroupes);
  return static_cast<uint32_t>(n);
}

namespace {

bool MaxLignes(void* Donnees) {
  auto& m = *static_cast<uint32_t*>(Donnees);
  // For one service, its sub-services plus the services attached to it: 2 and 3 count as 5.
  // Returning false lets the walk see the remaining services.
  m = std::max(m, NombreSousServices() + NombreServicesRattaches());
  return false;
}

}  // namespace

uint32_t NombreMaxSousServicesDeLEleve() {
  uint32_t m = 0;
  ParcourirServicesDeLEleve(MaxLignes, &m);
  return m;
}

// ---- Queries ----

uint32_t MatiereDuService() {
  if (TableServices == nullptr) return 0;
  // A service names its subject directly; a sub-service reaches it through its sub-subject.
  if (TableServices->EstService != 0) return TableServices->Matiere;
  if (TableSousMatieres == nullptr) return 0;
  GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  AllerAEnregistrement(TableSousMatieres, TableServices->Matiere);
  // Copied into a variable while the table is on the record; the guard moves it back on return.
  uint32_t m = StatutTable == StatutTrouve ? TableSousMatieres->Matiere : 0;
  return m;
}

uint32_t MetaMatiereDuService() {
  // Works for sub-services too, since MatiereDuService has already gone up to the subject. 0
  // stands for any missing step.
  const uint32_t m = MatiereDuService();
  if (m == 0 || TableMatieres == nullptr) return 0;
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, m);
  uint32_t meta = StatutTable == StatutTrouve ? TableMatieres->MetaMatiere : 0;
  return meta;
}

namespace {

uint32_t NiveauDeClasse(uint32_t Classe) {
  if (Classe == 0 || TableClasses == nullptr) return 0;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  uint32_t n = StatutTable == StatutTrouve ? TableClasses->Niveau : 0;
  return n;
}

}  // namespace

uint32_t NiveauDuService() {
  if (TableServices == nullptr) return 0;
  // A class record takes the level of its class. A group has one only when its classes agree.
  if (TableServices->Classe != 0) return NiveauDeClasse(TableServices->Classe);
  if (TableServices->Groupe == 0) return 0;
  TypeTableauIndices classes;
  CollecterClassesDuGroupe(TableServices->Groupe, classes);
  uint32_t niveau = 0;
  for (uint32_t i = 1; i <= classes.Nombre; ++i) {
    uint32_t n = NiveauDeClasse(classes[i]);
    // The first class sets the level and the others must repeat it: levels 3 and 3 give 3, 3 and 4
    // give 0. A group without classes also gives 0.
    if (i == 1)
      niveau = n;
    else if (n != niveau)
      return 0;
  }
  return niveau;
}

bool AllerServiceDuGroupe() {
  if (TableServices == nullptr || !EstPartie(*TableServices)) return false;
  const uint32_t r = NumeroEnregistrement(TableServices);
  // The key of the group record is that of the part with class 0, so subject, teacher and kind
  // must agree. It works for a service's part and for a sub-service's. On failure the table is put
  // back on the part.
  TypeService c = *TableServices;
  c.Supprime = 0;
  c.Classe = 0;
  *TableServices = c;
  ChercherCle(TableServices, 3);
  if (StatutTable == StatutTrouve) return true;
  AllerAEnregistrement(TableServices, r);
  return false;
}

void AllerServiceParentDeClasse() {
  if (TableServices == nullptr) return;
  const TypeService r = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  // Anything but the part of a sub-service is left where it is.
  if (r.EstService != 0 || !EstPartie(r)) return;
  AllerAEnregistrement(TableServices, r.Parent);  // the group sub-service
  if (StatutTable == StatutTrouve) AllerAEnregistrement(TableServices, TableServices->Parent);  // the group service
  if (StatutTable == StatutTrouve) {
    // The part sought has the group service's key with the class put in, so its teacher is that of
    // the group service, who need not be the sub-service's.
    TypeService c = *TableServices;
    c.Supprime = 0;
    c.Classe = r.Classe;
    *TableServices = c;
    ChercherCle(TableServices, 3);
    if (StatutTable == StatutTrouve) return;
  }
  // A link is missing somewhere: the table goes back to where it was, still on a sub-service,
  // which is how EstServiceRattache recognises the failure.
  AllerAEnregistrement(TableServices, n);
}

namespace {

bool PartieRattachee(void* Donnees) {
  // Stops the walk at the first attached part and hands its target over through Donnees.
  if (TableServices->Rattachement == 0) return false;
  *static_cast<uint32_t*>(Donnees) = TableServices->Rattachement;
  return true;
}

bool CompterPartieRattachee(void* Donnees) {
  if (TableServices->Rattachement != 0) ++*static_cast<uint32_t*>(Donnees);
  return false;
}

}  // namespace

bool EstServiceRattache(uint32_t* Cible) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  uint32_t cible = 0;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  const TypeService r = *TableServices;
  // Attachment is recorded on services, so a sub-service is first replaced by its service: the one
  // for the same class if it is a part, otherwise its parent.
  bool racine = true;
  if (r.EstService == 0) {
    if (EstPartie(r)) {
      AllerServiceParentDeClasse();
      racine = TableServices->EstService != 0;
    } else {
      AllerAEnregistrement(TableServices, r.Parent);
      racine = StatutTable == StatutTrouve;
    }
  }
  if (racine) {
    // A group service has no attachment of its own but counts as attached when a part is: with
    // parts at 0 and 25, the target is 25.
    if (TableServices->Rattachement != 0)
      cible = TableServices->Rattachement;
    else
      ParcourirPartiesDeClasse(PartieRattachee, &cible);
  }
  // The target is written even when the answer is false, and is then 0. The early return at the
  // top leaves it untouched.
  if (Cible != nullptr) *Cible = cible;
  return cible != 0;
}

uint32_t ServiceDeRattachement() {
  uint32_t cible = 0;
  EstServiceRattache(&cible);
  return cible;
}

bool AllerServiceDeRattachement() {
  uint32_t cible = 0;
  if (!EstServiceRattache(&cible)) return false;
  // On success the table stays on the target; EstServiceRattache itself had restored the position.
  AllerAEnregistrement(TableServices, cible);
  return true;
}

uint32_t NombrePartiesRattachees() {
  // Anything but a group service gives 0, so the result can be compared with the number of its
  // parts.
  if (TableServices == nullptr || !EstGroupe(*TableServices) || TableServices->EstService == 0) return 0;
  uint32_t n = 0;
  ParcourirPartiesDeClasse(CompterPartieRattachee, &n);
  return n;
}

bool EstServicePrincipal() {
  if (TableServices == nullptr || TableServices->EstService == 0) return false;
  // A service without a group is principal without further search; one with a group is so unless
  // it is attached.
  return TableServices->Groupe == 0 || !EstServiceRattache(nullptr);
}

bool ServiceFacultatif() {
  if (TableServices == nullptr) return false;
  const TypeService r = *TableServices;
  // The flag is read from the service it depends on: the one it is attached to first, else the
  // parent of a sub-service. Only one step is followed, and a record that cannot be reached leaves
  // the service's own flag to decide.
  uint32_t autre = r.Rattachement != 0 ? r.Rattachement : r.EstService == 0 ? r.Parent : 0;
  if (autre == 0) return r.Optionnel != 0;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, autre);
  bool f = StatutTable == StatutTrouve ? TableServices->Optionnel != 0 : r.Optionnel != 0;
  return f;
}

bool ServiceModifiable(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return true;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  // A service that does not exist forbids nothing. Otherwise an assignment in a closed period
  // blocks the change.
  bool modifiable = StatutTable != StatutTrouve || !ServiceAvecDevoirEnPeriodeCloturee();
  return modifiable;
}

bool ServiceDuProfesseur(uint32_t Service, uint32_t Professeur) {
  if (TableServices == nullptr || Service == 0) return false;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  bool oui = StatutTable == StatutTrouve && TableServices->Professeur == Professeur;
  return oui;
}

uint32_t ServiceLaisseAuProfesseur(uint32_t Service, uint32_t Professeur) {
  if (TableServices == nullptr || Service == 0 || Professeur == 0) return 0;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  // The question only makes sense for a service that now belongs to someone else.
  if (StatutTable != StatutTrouve || TableServices->EstService == 0 || TableServices->Professeur == Professeur) return 0;
  const TypeService s = *TableServices;
  // The sub-services hang on the group service, so a part is searched from its parent and the
  // class is applied at the end.
  const bool partie = EstPartie(s) && s.Parent != Service;
  const uint32_t racine = partie ? s.Parent : Service;
  AllerAEnregistrement(TableServices, racine);
  if (StatutTable != StatutTrouve) return 0;
  QString matiere;
  NomMatiereService(matiere);
  // His sub-services there: the one named like the subject is the change's; otherwise only
  // one of his own says where he goes.
  ListeVisites sous;
  CollecterEnfants(sous, racine, 0);
  uint32_t choisi = 0, siens = 0;
  for (const Visite& v : sous) {
    AllerAEnregistrement(TableServices, v.Numero);
    if (StatutTable != StatutTrouve || TableServices->Professeur != Professeur) continue;
    ++siens;
    QString nom;
    NomMatiereService(nom);
    if (nom == matiere) {
      choisi = v.Numero;
      break;
    }
  }
  // Without a match by name, a single sub-service of his is unambiguous; two or more are not and
  // give 0. Only their number was kept, so a second pass finds the record.
  if (choisi == 0 && siens == 1) {
    for (const Visite& v : sous) {
      AllerAEnregistrement(TableServices, v.Numero);
      if (StatutTable == StatutTrouve && TableServices->Professeur == Professeur) choisi = v.Numero;
    }
  }
  // For a class service or a group service the sub-service found is the answer itself.
  if (choisi == 0 || !partie) return choisi;
  // A per-class part: the part of that sub-service for the same class.
  ListeVisites parties;
  CollecterEnfants(parties, choisi, 0);
  for (const Visite& v : parties) {
    AllerAEnregistrement(TableServices, v.Numero);
    if (StatutTable == StatutTrouve && TableServices->Classe == s.Classe) return v.Numero;
  }
  return 0;
}

namespace {

bool DuProfesseur(void* Donnees) { return TableServices->Professeur == *static_cast<uint32_t*>(Donnees); }

}  // namespace

bool ServiceConcerneProfesseur(uint32_t Professeur) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  if (TableServices->Professeur == Professeur) return true;
  // The walks take the address of the parameter, which lives until they return. The attached
  // services are looked at only for a service without a group.
  if (ParcourirSousServices(DuProfesseur, &Professeur)) return true;
  return TableServices->Groupe == 0 && ParcourirServicesRattaches(DuProfesseur, &Professeur);
}

bool DernierServiceDuProfesseurPourMetaMatiere() {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  const uint32_t p = TableServices->Professeur;
  const uint32_t niveau = NiveauDuService();
  const uint32_t meta = MetaMatiereDuService();
  // The service itself is among those counted, so 1 means that no other is left. It must therefore
  // be asked before the deletion, and counting stops at 2, which already settles it.
  uint32_t n = 0;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  ListeVisites l;
  TypeService c = Cle();
  c.Professeur = p;
  CollecterIndex(l, 4, c, [p](const TypeService& s) { return s.Supprime == 0 && s.Professeur == p; });
  for (const Visite& v : l) {
    AllerAEnregistrement(TableServices, v.Numero);
    // The service table moves from one service to the next, and both functions read the one that
    // is current. n grows only when level and equivalence both agree.
    if (NiveauDuService() == niveau && MetaMatiereDuService() == meta && ++n >= 2) break;
  }
  return n < 2;
}

void NomMatiereService(QString& Texte) {
  // Cleared first, so that a missing table or record gives an empty text and not the caller's
  // former one.
  Texte.clear();
  if (TableServices == nullptr) return;
  if (TableServices->EstService != 0) {
    if (TableMatieres == nullptr) return;
    GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, TableServices->Matiere);
    if (StatutTable == StatutTrouve) Texte = TableMatieres->Libelle.EnQString();
  } else {
    if (TableSousMatieres == nullptr) return;
    GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    AllerAEnregistrement(TableSousMatieres, TableServices->Matiere);
    if (StatutTable == StatutTrouve) Texte = TableSousMatieres->Libelle.EnQString();
  }
}

void NomCourtMatiereService(QString& Texte) {
  // A sub-service has no short form and takes its full name.
  if (TableServices == nullptr || TableServices->EstService == 0 || TableMatieres == nullptr) {
    NomMatiereService(Texte);
    return;
  }
  Texte.clear();
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, TableServices->Matiere);
  if (StatutTable == StatutTrouve)
    Texte = TableMatieres->Code.Longueur != 0 ? TableMatieres->Code.EnQString() : TableMatieres->Libelle.EnQString();
}

uint32_t CouleurService() {
  const uint32_t meta = MetaMatiereDuService();
  if (meta == 0 || TableMetaMatieres == nullptr) return 0;
  GardePosition gardeMetaMatieres(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, meta);
  uint32_t couleur = StatutTable == StatutTrouve ? TableMetaMatieres->Couleur : 0;
  return couleur;
}

void ChaineEtCouleurService(TypeChaineEtCouleur& Chaine) {
  NomCourtMatiereService(Chaine.Chaine);
  Chaine.Couleur = CouleurService();
}

void LibelleService(QString& Texte) {
  NomMatiereService(Texte);
  QString professeur;
  if (TableServices != nullptr && TableServices->Professeur != 0)
    LibelleProfesseurParId(TableServices->Professeur, false, false, professeur);
  // The separator is added even without a teacher.
  Texte += QStringLiteral(" / ") + professeur;
}

bool ServiceADesDevoirs() {
  return ParcourirDevoirsDuService(RappelExistence, nullptr, true, nullptr, false, true, false);
}

// ---- Creation and change ----

namespace {

// A sub-subject of the current record's subject named like that subject.
uint32_t SousMatiereCommeLaMatiere() {
  const uint32_t m = MatiereDuService();
  if (m == 0 || TableMatieres == nullptr) return 0;
  // The subject is made current before its sub-subject is looked for, as
  // DonnerSousMatiereCorrection does too. The inner guard keeps the position in the sub-subjects
  // although one may be added.
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, m);
  uint32_t sm = 0;
  if (StatutTable == StatutTrouve) {
    GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    sm = ChercherOuAjouterSousMatiere(TableMatieres->Libelle.EnQString());
  }
  return sm;
}

// The sub-service of service c with that sub-subject, coefficient and teacher: found on index 3
// or created. 0 when it can be neither.
uint32_t SousServiceDe(uint32_t c, uint32_t SousMatiere, int16_t Coefficient, uint32_t Professeur) {
  AllerAEnregistrement(TableServices, c);
  if (StatutTable != StatutTrouve) return 0;
  // Starting from the service's own record gives the sub-service the same class and group.
  // Identifier, mark and attachment must not be inherited.
  TypeService t = *TableServices;
  t.Identifiant = 0;
  t.Supprime = 0;
  t.EstService = 0;
  t.Parent = c;
  t.Rattachement = 0;
  t.Coefficient = Coefficient;
  t.Matiere = SousMatiere;
  t.Professeur = Professeur;
  *TableServices = t;
  ChercherCle(TableServices, 3);
  // The coefficient is not part of index 3: a sub-service that exists is returned with its own
  // coefficient. The search has overwritten the buffer, so it is filled again before the
  // insertion.
  if (StatutTable == StatutTrouve) return NumeroEnregistrement(TableServices);
  *TableServices = t;
  return AjouterService(t.Classe, t.Groupe) ? NumeroEnregistrement(TableServices) : 0;
}

void DeplacerDevoirsDe(uint32_t Source, uint32_t Cible) {
  // The walk takes the assignments of the current service, so the source has to be current. The
  // callback finds the target through the pointer.
  AllerAEnregistrement(TableServices, Source);
  if (StatutTable == StatutTrouve)
    ParcourirDevoirsDuService(DeplacerDevoirVersService, &Cible, false, nullptr, false, true, false);
}

}  // namespace

bool AjouterService(uint32_t Classe, uint32_t Groupe) {
  EditionBase edition;
  if (TableServices == nullptr) return false;
  // The caller has filled the other fields in the buffer. True leaves the table on the new record,
  // which SousServiceDe and the merge rely on.
  TableServices->Classe = Classe;
  TableServices->Groupe = Groupe;
  TableServices->Identifiant = static_cast<uint32_t>(++CompteurServices);
  AjouterEnregistrement(TableServices);
  if (StatutTable != StatutTrouve) {
    // The identifier was not used, so the counter goes back: 41 becomes 42 for the attempt and 41
    // again after a refusal.
    --CompteurServices;
    return false;
  }
  const uint32_t r = NumeroEnregistrement(TableServices);
  // A service of a class or a group is its own parent, and its number is known only now. A part or
  // a sub-service keeps the parent the caller put in the buffer.
  if (TableServices->EstService != 0 && (Classe == 0 || Groupe == 0)) {
    TableServices->Parent = r;
    ModifierEnregistrement(TableServices);
  }
  // The calls below fill the buffer with other records, so the new one is kept here as the model
  // for its parts.
  const TypeService tampon = *TableServices;
  // A group record gets one part for each class: two classes make three records. The recursion
  // stops there, because a part has a class and does not enter this block.
  if (Classe == 0 && Groupe != 0) {
    const std::vector<uint32_t> classes = ClassesDesParties(tampon);
    // A part refused as a duplicate stays missing without failing the whole.
    for (uint32_t k : classes) {
      *TableServices = tampon;
      TableServices->Parent = r;
      AjouterService(k, Groupe);
    }
  }
  // The record is current again for its own links, whatever the parts made current.
  AllerAEnregistrement(TableServices, r);
  // The teacher, equivalence and level are linked once: the link is looked for first and created
  // only if absent. SupprimerService removes it with the last service that needs it.
  if (tampon.Professeur != 0 && TableRelationsProfMetaMatiere != nullptr) {
    const uint32_t meta = MetaMatiereDuService();
    const uint32_t niveau = NiveauDuService();
    GardePosition gardeRelationsProfMetaMatiere(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
    if (!ChercherRelationProfMetaMatiere(tampon.Professeur, meta, niveau)) {
      ViderRelationProfMetaMatiere(*TableRelationsProfMetaMatiere);
      AjouterRelationProfMetaMatiere(tampon.Professeur, meta, niveau);
    }
  }
  // A group record has no class and is left out here; the link by level comes from its parts as
  // each is inserted.
  if (Classe != 0 && TableRelationsNiveauMetaMatiere != nullptr) {
    GardePosition gardeRelationsNiveauMetaMatiere(EmpilerPositionRelationsNiveauMetaMatiere, DepilerPositionRelationsNiveauMetaMatiere);
    if (!ChercherRelationNiveauMetaMatiereDuService()) {
      const uint32_t niveau = NiveauDuService();
      const uint32_t meta = MetaMatiereDuService();
      ViderRelationNiveauMetaMatiere(*TableRelationsNiveauMetaMatiere);
      AjouterRelationNiveauMetaMatiere(niveau, meta);
    }
  }
  // Parts get no period links of their own.
  if (!EstPartie(tampon)) CreerLiensPeriodesDuService(r);
  // The links above may have moved the table.
  AllerAEnregistrement(TableServices, r);
  edition.Valider();
  return true;
}

bool AjouterSousService(uint32_t Service, uint32_t SousMatiere, int16_t Coefficient, bool Conserver, bool Autoriser) {
  if (TableServices == nullptr) return false;
  EditionBase edition;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return false;
  // Sub-services are created on the group service, from where AjouterService spreads them over the
  // classes.
  if (EstPartie(*TableServices)) AllerServiceDuGroupe();
  const uint32_t c = NumeroEnregistrement(TableServices);
  const TypeService service = *TableServices;
  const uint32_t n = NombreDevoirsDuService(false, false, nullptr);
  // Existing assignments would have to move, so without leave to do so nothing is created.
  if (n > 0 && !Autoriser) return false;
  const uint32_t s = SousServiceDe(c, SousMatiere, Coefficient, service.Professeur);
  if (s == 0) return false;
  if (n > 0) {
    // Assignments do not stay on a service that gains a sub-service. They go to the new one or,
    // with Conserver, to one named like the subject. If that one cannot be had, the new one takes
    // them after all.
    uint32_t cible = s;
    if (Conserver) {
      AllerAEnregistrement(TableServices, c);
      const uint32_t sm = SousMatiereCommeLaMatiere();
      const uint32_t defaut = sm != 0 ? SousServiceDe(c, sm, Coefficient, service.Professeur) : 0;
      if (defaut != 0) cible = defaut;
    }
    DeplacerDevoirsDe(c, cible);
    edition.Valider();
  }
  // The caller finds the requested sub-service current, not the one that received the assignments.
  AllerAEnregistrement(TableServices, s);
  return true;
}

bool DeplacerDevoirVersService(void* Donnees) {
  if (TableRelationsDevoirService == nullptr || TableServices == nullptr) return false;
  // Noted because the searches below may move the link table before the link is rewritten.
  const uint32_t lien = NumeroEnregistrement(TableRelationsDevoirService);
  const uint32_t cible = *static_cast<uint32_t*>(Donnees);
  uint32_t service = 0;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    // The class comes from the service the link has now; it decides which part of a group target
    // takes the link.
    uint32_t classe = 0;
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (StatutTable == StatutTrouve) classe = TableServices->Classe;
    AllerAEnregistrement(TableServices, cible);
    if (StatutTable == StatutTrouve) {
      const TypeService t = *TableServices;
      // The assignment itself names the class service or group service, while the link names the
      // part. For a class service both are the same record.
      if (!EstPartie(t)) {
        service = cible;
        if (TableDevoirs != nullptr) {
          GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
          AllerAEnregistrement(TableDevoirs, TableRelationsDevoirService->Devoir);
          if (StatutTable == StatutTrouve) {
            TableDevoirs->Service = cible;
            ModifierEnregistrement(TableDevoirs);
          }
        }
      }
      if (EstGroupe(t)) {
        // A group record's assignments are linked to its part for the class.
        TypeService c = t;
        c.Supprime = 0;
        c.Classe = classe;
        *TableServices = c;
        ChercherCle(TableServices, 3);
        // The parent is checked, as a record with that key could belong to another group record.
        service = StatutTable == StatutTrouve && TableServices->Parent == cible ? NumeroEnregistrement(TableServices) : 0;
      }
    }
  }
  // When the target is itself a part, or has no part for the class, the link stays as it is.
  if (service != 0) {
    AllerAEnregistrement(TableRelationsDevoirService, lien);
    TableRelationsDevoirService->Service = service;
    ModifierEnregistrement(TableRelationsDevoirService);
  }
  return false;
}

namespace {

// ChangerProfesseurService calls itself for sub-services. The depth tells the outermost call,
// which alone empties the two lists, undoes a failure and validates the edit.
int32_t ImbricationProfesseur = 0;
TypeTableauIndices ServicesCrees;
std::vector<std::pair<uint32_t, uint32_t>> ServicesChanges;  // record, old teacher

// Gives the record and its per-class parts the teacher; false at the first write refused.
bool DonnerProfesseur(uint32_t r, uint32_t Professeur) {
  AllerAEnregistrement(TableServices, r);
  // The record comes first, then its parts, so that they share one teacher.
  ListeVisites liste{{r, TableServices->Identifiant}};
  ListeVisites parties;
  CollecterEnfants(parties, r, TableServices->EstService);
  liste.insert(liste.end(), parties.begin(), parties.end());
  for (const Visite& v : liste) {
    AllerAEnregistrement(TableServices, v.Numero);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t ancien = TableServices->Professeur;
    if (ancien == Professeur) continue;
    TableServices->Professeur = Professeur;
    ModifierEnregistrement(TableServices);
    // A refusal, for instance because the new teacher already has the same service, ends the work
    // halfway. What was written is in ServicesChanges, which is extended only after a write that
    // succeeded.
    if (StatutTable != StatutAucun) return false;
    ServicesChanges.emplace_back(v.Numero, ancien);
  }
  return true;
}

}  // namespace

bool ChangerProfesseurService(uint32_t Professeur, bool Dupliquer) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  const TypeService r = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  // A part follows its group service and cannot change alone; a service must keep a teacher.
  if (Professeur == 0 || (EstPartie(r) && r.Parent != n)) return false;
  EditionBase edition;
  if (ImbricationProfesseur == 0) {
    ViderEnsemble(ServicesCrees);
    ServicesChanges.clear();
  }
  ++ImbricationProfesseur;
  bool resultat;
  if (r.EstService != 0 && NombreSousServices() > 0) {
    ListeVisites sous;
    CollecterEnfants(sous, n, 0);
    bool reussi = true;
    for (const Visite& v : sous) {
      AllerAEnregistrement(TableServices, v.Numero);
      // A sub-service led by a third teacher is left alone: only those of the old teacher pass to
      // the new one.
      if (StatutTable != StatutTrouve || TableServices->Professeur != r.Professeur) continue;
      if (!ChangerProfesseurService(Professeur, Dupliquer)) {
        reussi = false;
        break;
      }
    }
    // The service changes after its sub-services. With Dupliquer the first failure stops
    // everything and leads to the undoing below; without it the failures are passed over and the
    // result is true.
    if (reussi || !Dupliquer) reussi = DonnerProfesseur(n, Professeur) && reussi;
    resultat = reussi || !Dupliquer;
  } else if (r.EstService != 0) {
    // A service without sub-services passes on as a whole. If it has assignments, it is then split
    // into two sub-services named like the subject, one for each teacher.
    bool reussi = DonnerProfesseur(n, Professeur);
    AllerAEnregistrement(TableServices, n);
    if (reussi && NombreDevoirsDuService(false, false, nullptr) > 0) {
      // The old teacher keeps the grades in a sub-service of his own.
      const uint32_t sm = SousMatiereCommeLaMatiere();
      uint32_t nouveau = 0, ancien = 0;
      if (sm != 0) {
        nouveau = SousServiceDe(n, sm, r.Coefficient, Professeur);
        // Noted for the undoing, together with the next one.
        if (nouveau != 0) AjouterElement(nouveau, ServicesCrees);
        ancien = SousServiceDe(n, sm, r.Coefficient, r.Professeur);
        if (ancien != 0) {
          AjouterElement(ancien, ServicesCrees);
          DeplacerDevoirsDe(n, ancien);
        }
      }
      reussi = nouveau != 0 && ancien != 0;
    }
    resultat = reussi || !Dupliquer;
  } else {
    // A sub-service with assignments stays with its teacher. With Dupliquer the new teacher gets a
    // twin of it, and without Dupliquer nothing changes and the result is true.
    if (NombreDevoirsDuService(false, false, nullptr) > 0) {
      resultat = true;
      if (Dupliquer) {
        TypeService copie = r;
        copie.Identifiant = 0;
        copie.Professeur = Professeur;
        *TableServices = copie;
        resultat = AjouterService(r.Classe, r.Groupe);
        if (resultat) AjouterElement(NumeroEnregistrement(TableServices), ServicesCrees);
      }
    } else {
      // Without assignments there is nothing for the old teacher to keep, so the record itself
      // changes hands.
      resultat = DonnerProfesseur(n, Professeur) || !Dupliquer;
    }
  }
  --ImbricationProfesseur;
  if (ImbricationProfesseur == 0) {
    if (!resultat) {
      // The changes are undone from the last to the first, then the records created are deleted.
      // The teachers come first, so that the services have their old owner again when
      // SupprimerService looks at the links.
      for (auto it = ServicesChanges.rbegin(); it != ServicesChanges.rend(); ++it) {
        AllerAEnregistrement(TableServices, it->first);
        if (StatutTable != StatutTrouve) continue;
        TableServices->Professeur = it->second;
        ModifierEnregistrement(TableServices);
      }
      for (uint32_t i = ServicesCrees.Nombre; i >= 1; --i) {
        AllerAEnregistrement(TableServices, ServicesCrees[i]);
        if (StatutTable == StatutTrouve) SupprimerService();
      }
    }
    ViderEnsemble(ServicesCrees);
    ServicesChanges.clear();
    if (resultat) edition.Valider();
  }
  AllerAEnregistrement(TableServices, n);
  return resultat;
}

bool ChangerMiseEnPageService(uint32_t Service, const std::function<void(MiseEnPageService&)>& Changer) {
  if (TableServices == nullptr || Service == 0) return false;
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return false;
  // Changer receives only the layout fields, taken from a copy, so it cannot alter anything else
  // in the service. It must leave the service table where it is: the comparison and the write
  // below use the current record.
  TypeService s = *TableServices;
  MiseEnPageService m{s.Ordre, s.SousOrdre, s.SurMatiere, s.Regroupee, s.AfficherSousServices, s.AfficherMoyenneDiscipline,
                      s.AfficherMoyenneRegroupement};
  Changer(m);
  s.Ordre = m.Ordre;
  s.SousOrdre = m.SousOrdre;
  s.SurMatiere = m.SurMatiere;
  s.Regroupee = m.Regroupee;
  s.AfficherSousServices = m.AfficherSousServices;
  s.AfficherMoyenneDiscipline = m.AfficherMoyenneDiscipline;
  s.AfficherMoyenneRegroupement = m.AfficherMoyenneRegroupement;
  // Nothing changed: success without a write and without marking an edit.
  if (std::memcmp(&s, static_cast<const void*>(TableServices), sizeof s) == 0) return true;
  std::memcpy(static_cast<void*>(TableServices), &s, sizeof s);
  ModifierEnregistrement(TableServices);
  if (StatutTable >= 0) {
    ValiderEditionEnCours();
    return true;
  }
  AllerAEnregistrement(TableServices, Service);  // the buffer back to the stored record
  return false;
}

bool RattacherService(uint32_t Cible) {
  EditionBase edition;
  if (TableServices == nullptr) return false;
  const uint32_t n = NumeroEnregistrement(TableServices);
  const TypeService r = *TableServices;
  // Only the part of a group service for one class can be attached; a group record, a class
  // service or a sub-service is refused.
  if (r.EstService == 0 || !EstPartie(r) || r.Parent == n) return false;
  if (Cible != 0) {
    AllerAEnregistrement(TableServices, Cible);
    // A target that already has sub-services needs no preparation. Target 0 skips this block and
    // detaches.
    if (StatutTable == StatutTrouve && NombreSousServices() == 0) {
      // The target's own grades go into a sub-service first.
      const TypeService t = *TableServices;
      const uint32_t sm = SousMatiereCommeLaMatiere();
      const uint32_t s = sm != 0 ? SousServiceDe(Cible, sm, t.Coefficient, t.Professeur) : 0;
      if (s != 0) DeplacerDevoirsDe(Cible, s);
    }
  }
  // The preparation of the target moved the table, so the part is made current again before it is
  // written.
  AllerAEnregistrement(TableServices, n);
  TableServices->Rattachement = Cible;
  ModifierEnregistrement(TableServices);
  edition.Valider();
  return true;
}

namespace {

// Applies Changer to the current record and, for a group record, to each of its per-class parts.
template <class FChanger>
bool ChangerAvecParties(FChanger&& Changer) {
  EditionBase edition;
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  const uint32_t n = NumeroEnregistrement(TableServices);
  // The parts repeat the fields of their group record, so a change has to reach them too. The list
  // is made before the first write, which could move records in the indexes.
  ListeVisites liste{{n, TableServices->Identifiant}};
  if (EstGroupe(*TableServices)) {
    ListeVisites parties;
    CollecterEnfants(parties, n, TableServices->EstService);
    liste.insert(liste.end(), parties.begin(), parties.end());
  }
  bool reussi = true;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    for (const Visite& v : liste) {
      AllerAEnregistrement(TableServices, v.Numero);
      if (StatutTable != StatutTrouve) continue;
      Changer(*TableServices);
      ModifierEnregistrement(TableServices);
      // A refusal does not stop the others: the remaining records are still changed and the caller
      // is told by false.
      if (StatutTable != StatutAucun) reussi = false;
    }
  }
  edition.Valider();
  return reussi;
}

}  // namespace

bool ChangerMatiereService(void* Donnees) {
  auto& d = *static_cast<DonneesChangerMatiere*>(Donnees);
  // The callback must return false to let the walk go on, so failure is reported in the data.
  // Succes is only ever lowered here: the caller sets it to true beforehand.
  if (!ChangerAvecParties([&d](TypeService& s) { s.Matiere = d.Matiere; })) d.Succes = false;
  return false;
}

bool ChangerCoefficientService(void* Donnees) {
  const int16_t c = *static_cast<int16_t*>(Donnees);
  // The outcome is not passed on: the walk continues whether or not a record refused the value.
  ChangerAvecParties([c](TypeService& s) { s.Coefficient = c; });
  return false;
}

bool ChangerFacultatifService(void* Donnees) {
  const uint8_t f = *static_cast<uint8_t*>(Donnees);
  ChangerAvecParties([f](TypeService& s) { s.Optionnel = f; });
  return false;
}

bool ChangerSurMatiereService(void* Donnees) {
  const uint32_t m = *static_cast<uint32_t*>(Donnees);
  ChangerAvecParties([m](TypeService& s) { s.SurMatiere = m; });
  return false;
}

bool ChangerRelationMatiereMEFService(void* Donnees) {
  EditionBase edition;
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  // Unlike the changes above, this one touches the current record alone and does not go on to the
  // parts.
  TableServices->RelationMatiereMEF = *static_cast<uint32_t*>(Donnees);
  ModifierEnregistrement(TableServices);
  edition.Valider();
  return false;
}

bool ChangerCoefficientGeneralService(void* Donnees) {
  EditionBase edition;
  if (TableServices == nullptr || TableCoefficientsGeneraux == nullptr || NumeroEnregistrement(TableServices) == 0)
    return false;
  const int16_t coefficient = *static_cast<int16_t*>(Donnees);
  if (TableServices->Classe == 0) {
    // The coefficient is kept for a class, so a group record hands the value to its parts. These
    // have a class, which ends the recursion.
    if (TableServices->Groupe != 0) ParcourirPartiesDeClasse(ChangerCoefficientGeneralService, Donnees);
    return false;
  }
  GardePosition gardeCoefficientsGeneraux(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  if (ChercherCoefficientGeneralDuService(0)) {
    // 1.00 is never stored.
    if (coefficient == 256) {
      SupprimerEnregistrement(TableCoefficientsGeneraux);
    } else {
      TableCoefficientsGeneraux->Coefficient = coefficient;
      ModifierEnregistrement(TableCoefficientsGeneraux);
    }
    edition.Valider();
  } else if (coefficient != 256) {
    // A new row is needed only for a value other than 256. Setting 512 where there is none adds a
    // row, and setting 256 there does nothing.
    const uint32_t matiere = MatiereDuService();
    ViderCoefficientGeneral(*TableCoefficientsGeneraux);
    TableCoefficientsGeneraux->Coefficient = coefficient;
    AjouterCoefficientGeneral(matiere, 0, TableServices->Classe);
  }
  return false;
}

// ---- Deletion ----

namespace {

bool Detacher(void*) {
  // Callback form of the detachment; the part visited is current.
  RattacherService(0);
  return false;
}

// Another live record of the equivalence at that level.
bool AutreServiceAuNiveau(uint32_t r, uint32_t Niveau, uint32_t Meta) {
  ListeVisites l;
  // Group records are left out because the link by level is made for class records only. The list
  // comes first, since the two functions below need the service they examine to be current.
  CollecterTout(l, [r](const TypeService& s) { return s.Supprime == 0 && s.Classe != 0; });
  for (const Visite& v : l) {
    // The record about to be deleted does not count as another one.
    if (v.Numero == r) continue;
    AllerAEnregistrement(TableServices, v.Numero);
    if (NiveauDuService() == Niveau && MetaMatiereDuService() == Meta) return true;
  }
  return false;
}

}  // namespace

bool SupprimerService(void*) {
  EditionBase edition;
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return false;
  // The number and a copy of the record are kept for the whole deletion: each step below moves the
  // table, so each begins by going back to r.
  const uint32_t r = NumeroEnregistrement(TableServices);
  const TypeService service = *TableServices;
  // A group record's assignments are linked to its parts only: noted before the parts go, so
  // that they are deleted whole rather than left without any link.
  TypeTableauIndices devoirsDuGroupe;
  if (EstGroupe(service) && TableDevoirs != nullptr && TableRelationsDevoirService != nullptr)
    ParcourirDevoirsDuService(NoterDevoirCourant, &devoirsDuGroupe, true, nullptr, false, true, false);
  AllerAEnregistrement(TableServices, r);
  // The sub-services go first, while the service they hang on can still be read. Each goes through
  // this same function and takes its parts and assignments along.
  ParcourirSousServices(SupprimerService, nullptr);
  AllerAEnregistrement(TableServices, r);
  if (EstGroupe(service)) ParcourirPartiesDeClasse(SupprimerService, nullptr);
  AllerAEnregistrement(TableServices, r);
  // Parts of group services may be attached to this one; their reference is set to 0 so that it
  // does not point at a record that is gone.
  if (service.Groupe == 0) ParcourirServicesRattaches(Detacher, nullptr);
  AllerAEnregistrement(TableServices, r);

  if (TableRelationsDevoirService != nullptr && TableDevoirs != nullptr) {
    // A part loses only its own links, since an assignment of the group may still serve other
    // classes. They are listed before the first is removed, because a removal would disturb the
    // walk on the index.
    if (EstPartie(service)) {
      std::vector<uint32_t> liens;
      GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
      ViderRelationDevoirService(*TableRelationsDevoirService);
      TableRelationsDevoirService->Service = r;
      ChercherCle(TableRelationsDevoirService, 3);
      while (StatutTable > 0 && TableRelationsDevoirService->Service == r) {
        liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
        EnregistrementSuivant(TableRelationsDevoirService, 3);
      }
      for (uint32_t l : liens) {
        AllerAEnregistrement(TableRelationsDevoirService, l);
        if (StatutTable == StatutTrouve) SupprimerLienDevoir(nullptr);
      }
    } else {
      // A class service or group record takes its assignments with it. The list noted before the
      // parts went is completed with those still linked to the record.
      TypeTableauIndices devoirs = devoirsDuGroupe;
      ParcourirDevoirsDuService(NoterDevoirCourant, &devoirs, true, nullptr, false, true, false);
      for (uint32_t i = 1; i <= devoirs.Nombre; ++i) SupprimerDevoir(devoirs[i]);
    }
  }
  AllerAEnregistrement(TableServices, r);
  ParcourirAppreciationsDuService(SupprimerAppreciation, nullptr);
  AllerAEnregistrement(TableServices, r);
  SupprimerLiensPeriodesDuService(r);

  AllerAEnregistrement(TableServices, r);
  // The link with the teacher goes only with his last service of that equivalence and level. The
  // record must still be in the table, as the count includes it.
  if (service.Professeur != 0 && TableRelationsProfMetaMatiere != nullptr && DernierServiceDuProfesseurPourMetaMatiere()) {
    const uint32_t meta = MetaMatiereDuService();
    const uint32_t niveau = NiveauDuService();
    if (ChercherRelationProfMetaMatiere(service.Professeur, meta, niveau)) SupprimerEnregistrement(TableRelationsProfMetaMatiere);
  }
  AllerAEnregistrement(TableServices, r);
  if (service.Classe != 0 && TableRelationsNiveauMetaMatiere != nullptr) {
    const uint32_t niveau = NiveauDuService();
    const uint32_t meta = MetaMatiereDuService();
    // The same for the link by level, which other teachers' services may also need. The search for
    // them moves the table, hence the return to r.
    if (!AutreServiceAuNiveau(r, niveau, meta)) {
      AllerAEnregistrement(TableServices, r);
      if (ChercherRelationNiveauMetaMatiereDuService()) SupprimerEnregistrement(TableRelationsNiveauMetaMatiere);
    }
  }

  AllerAEnregistrement(TableServices, r);
  if (StatutTable != StatutTrouve) return false;
  // A sub-service deleted in a teacher's copy stays marked for the merge; a merge itself, or a
  // mark that the unique index refuses, removes it.
  bool garder = service.EstService == 0 && ProfesseurCourant > 1 && !ModeCopieProfesseur;
  if (garder) {
    TableServices->Supprime = 1;
    ModifierEnregistrement(TableServices);
    // If the mark was refused, the buffer still holds it; going back to r reloads the stored
    // record, which is then really deleted.
    garder = StatutTable == StatutAucun;
    AllerAEnregistrement(TableServices, r);
  }
  if (!garder) SupprimerEnregistrement(TableServices);
  edition.Valider();
  return false;
}

bool CreerService(uint32_t Matiere, uint32_t Professeur, uint32_t Classe, uint32_t Groupe) {
  EditionBase edition;
  // A service needs a subject, a teacher, and a class or a group.
  if (TableServices == nullptr || Matiere == 0 || Professeur == 0 || (Classe == 0 && Groupe == 0)) return false;
  // The buffer starts from the defaults, and AjouterService completes it with class, group and
  // identifier.
  ViderService(*TableServices);
  TableServices->Matiere = Matiere;
  TableServices->Professeur = Professeur;
  if (!AjouterService(Classe, Groupe)) return false;
  edition.Valider();
  return true;
}

bool SupprimerServicesSelectionnes(TypeTableauIndices& Selection) { return SupprimerSelectionServices(Selection); }

bool SupprimerSelectionServices(TypeTableauIndices& Selection) {
  EditionBase edition;
  if (Selection.Nombre == 0 || TableServices == nullptr) return false;
  TypeTableauIndices autres, pourProfesseur, avecDevoirs, parties;
  ListeVisites supprimables;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    for (uint32_t i = 1; i <= Selection.Nombre; ++i) {
      const uint32_t n = Selection[i];
      AllerAEnregistrement(TableServices, n);
      if (StatutTable != StatutTrouve) continue;
      const TypeService s = *TableServices;
      // The order of the tests decides the group: for a teacher, first the records of others, then
      // his own services, as he may delete sub-services only. Next come records with assignments,
      // then the parts, which go only with their group record.
      if (ProfesseurCourant > 1 && s.Professeur != ProfesseurCourant)
        AjouterElement(n, autres);
      else if (ProfesseurCourant > 1 && s.EstService != 0)
        AjouterElement(n, pourProfesseur);
      else if (ServiceADesDevoirs())
        AjouterElement(n, avecDevoirs);
      else if (EstPartie(s))
        AjouterElement(n, parties);
      else
        supprimables.push_back({n, s.Identifiant});
    }
  }

  QString message;
  // Parts left aside are not mentioned in the message, though they stay in the selection.
  if (autres.Nombre + pourProfesseur.Nombre + avecDevoirs.Nombre > 0) {
    message = ProfesseurCourant <= 1 ? QStringLiteral("Seuls les services ") : QStringLiteral("Seuls les sous-services ");
    if (avecDevoirs.Nombre > 0) message += QStringLiteral("sans devoir ");
    if (autres.Nombre > 0) {
      QString professeur;
      LibelleProfesseurParId(ProfesseurCourant, false, false, professeur);
      message += QStringLiteral("du professeur '") + professeur + QStringLiteral("' ");
    }
    message += QStringLiteral("peuvent être supprimés !");
    if (!supprimables.empty()) message += QStringLiteral("\r\nVoulez-vous continuer ?");
  } else {
    message = QStringLiteral("Voulez-vous supprimer la sélection ?");
  }
  // With nothing to delete there is only the message, and the selection stays as it was. The same
  // holds when the user declines.
  if (supprimables.empty()) {
    AfficherMessage(true, message, QString(), GenreAlerte, Boutons({BoutonOK}));
    return false;
  }
  if (AfficherMessage(true, message, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonAnnuler})) != mrYes)
    return false;
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    for (const Visite& v : supprimables) {
      // Deleting a service takes its sub-services and parts along: they may be gone already.
      AllerAEnregistrement(TableServices, v.Numero);
      if (StatutTable == StatutTrouve && TableServices->Identifiant == v.Identifiant) SupprimerService();
    }
  }
  edition.Valider();
  // The selection is rebuilt from the four groups set aside, so it shows what was kept. Records
  // that no longer existed are absent from it.
  ViderEnsemble(Selection);
  FusionnerEnsembles(autres, Selection);
  FusionnerEnsembles(pourProfesseur, Selection);
  FusionnerEnsembles(avecDevoirs, Selection);
  FusionnerEnsembles(parties, Selection);
  return true;
}

// ---- Repairs after loading ----

namespace {

bool CompleterLiensPeriodes(void*) {
  CreerLiensPeriodesDuService(NumeroEnregistrement(TableServices));
  return false;
}

// Gives the current record a "Correction" sub-subject of the subject Matiere, the first number that writes.
void DonnerSousMatiereCorrection(uint32_t r, uint32_t Matiere) {
  if (TableMatieres == nullptr) return;
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, Matiere);
  // The unique index may refuse a number already used for the same class, group and teacher, and
  // the next is then tried: Correction1, Correction2 and so on up to 999. The subject is made
  // current again in each round because the status and the tables have moved.
  for (int k = 1; k < 1000 && StatutTable >= 0; ++k) {
    AllerAEnregistrement(TableMatieres, Matiere);
    const uint32_t sm = ChercherOuAjouterSousMatiere(QStringLiteral("Correction") + QString::number(k));
    if (sm == 0) break;
    AllerAEnregistrement(TableServices, r);
    TableServices->Matiere = sm;
    ModifierEnregistrement(TableServices);
    if (StatutTable == StatutAucun) break;
  }
}

// The services (+4 = 1) of that subject, class and group on index 3: the one with the teacher, else the first.
uint32_t ServicePour(uint32_t Matiere, uint32_t Classe, uint32_t Groupe, uint32_t Professeur) {
  TypeService c = Cle();
  c.EstService = 1;
  c.Matiere = Matiere;
  c.Classe = Classe;
  c.Groupe = Groupe;
  ListeVisites l;
  // The teacher is the last key of index 3, so the services of all teachers for this subject,
  // class and group lie together.
  CollecterIndex(l, 3, c, [&](const TypeService& s) {
    return s.Supprime == 0 && s.EstService == 1 && s.Matiere == Matiere && s.Classe == Classe && s.Groupe == Groupe;
  });
  uint32_t premier = 0;
  for (const Visite& v : l) {
    AllerAEnregistrement(TableServices, v.Numero);
    // An exact match ends the search; the first record found serves only as a substitute.
    if (TableServices->Professeur == Professeur) return v.Numero;
    if (premier == 0) premier = v.Numero;
  }
  return premier;
}

void Supprimer(uint32_t r) {
  AllerAEnregistrement(TableServices, r);
  if (StatutTable == StatutTrouve) SupprimerService();
}

}  // namespace

void CorrigerServicesApresLecture() {
  if (TableServices == nullptr) return;
  TypeTableauIndices groupes;
  ListeVisites tous;
  // The list is fixed before the repairs, which insert and delete. A record deleted meanwhile is
  // recognised by its identifier and passed over.
  CollecterTout(tous, [](const TypeService&) { return true; });
  for (const Visite& v : tous) {
    const uint32_t n = v.Numero;
    AllerAEnregistrement(TableServices, n);
    if (StatutTable != StatutTrouve || TableServices->Identifiant != v.Identifiant) continue;
    CreerLiensPeriodesDuService(n);
    AllerAEnregistrement(TableServices, n);
    TypeService r = *TableServices;

    // A part without a parent is turned into a group record. Reading it back shows whether the
    // write was accepted; if an equal group record exists, this one is superfluous and is deleted.
    if (EstPartie(r) && r.Parent == 0) {
      TableServices->Classe = 0;
      ModifierEnregistrement(TableServices);
      AllerAEnregistrement(TableServices, n);
      if (TableServices->Classe != 0) {
        SupprimerService();
        continue;
      }
      r = *TableServices;
    }
    // Noted for the last loop, which gives group records the parts they lack.
    if (r.Groupe != 0) AjouterElement(n, groupes);
    // A service without a parent becomes its own.
    if (r.EstService != 0 && r.Parent == 0) {
      TableServices->Parent = n;
      ModifierEnregistrement(TableServices);
    } else if (r.EstService == 0 && r.Parent == 0) {
      // A sub-service without a parent is given the live service with the same subject, class,
      // group and teacher. If there is none, it keeps 0 and is deleted further down.
      const uint32_t matiere = MatiereDuService();
      TypeService c = r;
      c.Supprime = 0;
      c.EstService = 1;
      c.Matiere = matiere;
      *TableServices = c;
      ChercherCle(TableServices, 3);
      const uint32_t parent = StatutTable == StatutTrouve ? NumeroEnregistrement(TableServices) : 0;
      AllerAEnregistrement(TableServices, n);
      if (parent != 0) {
        TableServices->Parent = parent;
        ModifierEnregistrement(TableServices);
      }
    }
    AllerAEnregistrement(TableServices, n);
    r = *TableServices;

    // p stays all zero when the parent cannot be read, and its identifier then tells that it is
    // absent.
    TypeService p = Cle();
    if (r.Parent != 0) {
      AllerAEnregistrement(TableServices, r.Parent);
      if (StatutTable == StatutTrouve) p = *TableServices;
      AllerAEnregistrement(TableServices, n);
    }
    const bool parentPresent = p.Identifiant != 0;
    if (EstPartie(r) && r.Parent != n) {
      // A part that agrees with its group record is kept only while its class still belongs to the
      // group. Otherwise it is deleted and the group record goes on the list to be completed.
      if (parentPresent && r.Matiere == p.Matiere && r.Groupe == p.Groupe) {
        TypeTableauIndices classes;
        CollecterClassesDuGroupe(r.Groupe, classes);
        if (!ContientElement(r.Classe, classes)) {
          RetirerElement(n, groupes);
          AjouterElement(r.Parent, groupes);
          Supprimer(n);
          continue;
        }
      } else {
        // The parent is missing or does not match, so the group record is searched for with the
        // part's own key and class 0. A part without any group record is deleted.
        TypeService c = r;
        c.Supprime = 0;
        c.Classe = 0;
        *TableServices = c;
        ChercherCle(TableServices, 3);
        const uint32_t parent = StatutTable == StatutTrouve ? NumeroEnregistrement(TableServices) : 0;
        if (parent == 0) {
          RetirerElement(n, groupes);
          Supprimer(n);
          continue;
        }
        p = *TableServices;
        AllerAEnregistrement(TableServices, n);
        TableServices->Parent = parent;
        ModifierEnregistrement(TableServices);
      }
    } else if (parentPresent && r.Classe == p.Classe && r.Groupe == p.Groupe) {
      AllerAEnregistrement(TableServices, n);
      const uint32_t matiere = MatiereDuService();
      // The parent has the right class and group, but the sub-service's subject is not the
      // parent's: it receives a sub-subject made for the parent's subject.
      if (r.Parent != n && matiere != p.Matiere) DonnerSousMatiereCorrection(n, p.Matiere);
    } else {
      uint32_t parent = 0;
      // The parent named is absent or belongs to another class or group. A service of the right
      // subject is looked for, the same teacher's first, and failing that one is created from the
      // sub-service.
      if (r.Parent != 0) {
        AllerAEnregistrement(TableServices, n);
        const uint32_t matiere = MatiereDuService();
        parent = ServicePour(matiere, r.Classe, r.Groupe, r.Professeur);
        if (parent == 0) {
          TypeService nouveau = r;
          nouveau.Identifiant = 0;
          nouveau.EstService = 1;
          nouveau.Matiere = matiere;
          nouveau.Parent = 0;
          nouveau.Rattachement = 0;
          *TableServices = nouveau;
          if (AjouterService(r.Classe, r.Groupe)) parent = NumeroEnregistrement(TableServices);
        }
      }
      // No service can carry it, so the record is removed, and from the list of groups as well.
      if (parent == 0) {
        RetirerElement(n, groupes);
        Supprimer(n);
        continue;
      }
      AllerAEnregistrement(TableServices, parent);
      p = *TableServices;
      AllerAEnregistrement(TableServices, n);
      TableServices->Parent = parent;
      ModifierEnregistrement(TableServices);
    }

    AllerAEnregistrement(TableServices, n);
    // A child numbered below its parent gets a new identifier: with child 12, parent 40 and the
    // counter at 57, the child becomes 58.
    if (StatutTable == StatutTrouve && TableServices->Parent != n && p.Identifiant != 0 &&
        TableServices->Identifiant < p.Identifiant) {
      // The writer's order puts a parent before its children.
      TableServices->Identifiant = static_cast<uint32_t>(++CompteurServices);
      ModifierEnregistrement(TableServices);
    }
  }

  for (uint32_t i = 1; i <= groupes.Nombre; ++i) {
    const uint32_t g = groupes[i];
    AllerAEnregistrement(TableServices, g);
    // The list also holds parts; only the group records are completed.
    if (StatutTable != StatutTrouve || !EstGroupe(*TableServices)) continue;
    const TypeService tampon = *TableServices;
    const std::vector<uint32_t> classes = ClassesDesParties(tampon);
    for (uint32_t k : classes) {
      // A part that exists is refused as a duplicate.
      *TableServices = tampon;
      TableServices->Identifiant = 0;
      // AjouterService leaves the parent of a part alone, so it must be set here.
      TableServices->Parent = g;
      AjouterService(k, tampon.Groupe);
    }
  }
}

void CompleterLiensPeriodesServices() {
  if (TableServices == nullptr) return;
  // Goes over the whole table, as CorrigerServicesApresLecture also does, but only for the period
  // links.
  ParcourirServices(CompleterLiensPeriodes, nullptr);
}
