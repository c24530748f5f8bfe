/*
 * Manages assignments: their storage, their links to services with a period each, the averages
 * kept on them and their share of a teacher's weighted sums. Functions work through shared
 * cursors: moving a table's position fills its current record and sets StatutTable, so the status
 * is read right after the call that set it, and GardePosition puts back positions that a lookup or
 * walk moved. Link walks collect record numbers first and reread each one, because a callback may
 * delete records. Statistics come either from one assignment's grades or from a single pass over
 * the whole grade table, during or after a load.
 */
#include "KalDevoir.h"

#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalService.h"
#include "KalGroupe.h"

#include "Interaction.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include <cstddef>
#include <cstring>

TypeDevoir* TableDevoirs = nullptr;
TPile PileDevoirs;
// A reference into the shared array of last identifiers: raising or lowering it changes slot 30
// there, without a copy to keep in step.
int32_t& CompteurDevoirs = DerniersIdentifiants.Valeurs[30];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeDevoir, Texte), 10},
};

// The service is the one field that refers to another section; the same list serves reading, where
// the reference is resolved, and writing.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeDevoir, Service), SectionServices},
};

}  // namespace

void ViderDevoir(TypeDevoir& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeDevoir));
  // The average starts at -2 rather than the 0 left by the memset, so a cleared record does not
  // carry an average of 0.
  Enregistrement.Moyenne = -2;
}

void DetruireTableDevoirs() { DetruireTableEntite(TableDevoirs); }

void CreerTableDevoirs() {
  CreerTableEntite(TableDevoirs, 3);
  auto* t = TableDevoirs;
  // Both indexes begin with the deletion mark, which groups marked assignments apart from live
  // ones. Index 2 then orders them by service and date, index 3 by date alone; a search on either
  // has to fill the mark first.
  DefinirIndex(t, 2, 3, false);
  DefinirCle(t, 2, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 2, 2, &t->Service, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 3, &t->Date, 8, ComparaisonEntiersLongs);
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Supprime, 1, ComparaisonBooleens);
  DefinirCle(t, 3, 2, &t->Date, 8, ComparaisonEntiersLongs);
}

void EmpilerPositionDevoirs() { EmpilerPositionEntite(TableDevoirs, PileDevoirs); }

void DepilerPositionDevoirs() { DepilerPositionEntite(TableDevoirs, PileDevoirs); }

uint32_t NombreDevoirs() { return NombreEntite(TableDevoirs); }

int64_t TailleDevoirs(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeDevoir)); }

namespace {

// The teacher of a service (its record number), 0 when there is none.
uint32_t ProfesseurDuService(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return 0;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  // The teacher is read into a local while the service is current, since the guard puts back the
  // caller's service on return.
  const uint32_t professeur = StatutTable == StatutTrouve ? TableServices->Professeur : 0;
  return professeur;
}

// An assignment of a teacher copy being merged: only the owner's; one the school knew is
// kept under its identifier, a new one is added. DernierAvantFusion is the school's last
// identifier before this section: an assignment added by this merge (an open-period one the
// school gave back, under a new identifier) is never taken for one the copy made.
// The copy's assignment of a service the school has since given to another teacher, where
// that change left the owner nothing: the user is asked whether the merge goes on without
// that service's assignments (once per service); Non stops it (EFusionRefusee).
void ConfirmerServiceCede(uint32_t Service, std::set<uint32_t>& Confirmes) {
  // The service is recorded before anything else, so its second assignment returns here without a
  // question. A service that cannot be found is recorded too, and then passed over in silence.
  if (!Confirmes.insert(Service).second) return;
  QString libelle, lieu;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable != StatutTrouve) return;
    LibelleService(libelle);
    const TypeService s = *TableServices;
    if (s.Classe != 0 && TableClasses != nullptr) {
      GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, s.Classe);
      if (StatutTable == StatutTrouve) lieu = QStringLiteral(" de la classe ") + TableClasses->Nom.EnQString();
    } else if (s.Groupe != 0 && TableGroupes != nullptr) {
      GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, s.Groupe);
      if (StatutTable == StatutTrouve) lieu = QStringLiteral(" du groupe ") + TableGroupes->Nom.EnQString();
    }
  }
  const QString texte = QStringLiteral("Le service « ") + libelle + QStringLiteral(" »") + lieu +
                        QStringLiteral(" a été confié à un autre professeur depuis la génération de la copie : les "
                                       "devoirs de la copie pour ce service ne peuvent pas y être fusionnés.\r\n"
                                       "Voulez-vous poursuivre la fusion sans eux ?");
  // Any answer other than mrYes throws, which ends the merge instead of dropping the assignments
  // without consent.
  if (AfficherMessage(true, texte, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) != mrYes)
    throw EFusionRefusee();
}

// Decides what becomes of one assignment from a copy, whose service reference is already resolved.
// It is ignored, moved to the service left to the teacher, matched with the one already in the
// table, or added under a new identifier. The last two record a correspondence from the old
// identifier to the one in use.
void FusionnerDevoir(TypeDevoir r, uint32_t DernierAvantFusion, std::set<uint32_t>& Confirmes) {
  if (ProfesseurCourant == 0 || r.Supprime != 0) return;
  if (ProfesseurDuService(r.Service) != ProfesseurCourant) {
    // The copy holds only its owner's assignments: this one's service went to another teacher
    // since; it goes to what that change left the owner, never into the other one's service.
    const uint32_t laisse = ServiceLaisseAuProfesseur(r.Service, ProfesseurCourant);
    if (laisse == 0) {
      if (r.Service != 0) ConfirmerServiceCede(r.Service, Confirmes);
      return;
    }
    r.Service = laisse;
  }
  const uint32_t ancien = r.Identifiant;
  // The identifier must be within both counters to count as known. With 120 in the origin counters
  // and 125 before this section, 118 is looked up, while 123 is treated as new even if the table
  // already holds another assignment numbered 123.
  const bool connu = ancien <= static_cast<uint32_t>(DerniersIdentifiantsOrigine[SlotDeSection(SectionDevoirs)]) &&
                     ancien <= DernierAvantFusion;
  if (connu && ChercherParIdentifiant(TableDevoirs, ancien) == StatutTrouve &&
      ProfesseurDuService(TableDevoirs->Service) == ProfesseurCourant) {
    // The stored assignment is kept as it is, without taking the copy's values; mapping the
    // identifier to itself still lets references to it be resolved.
    AjouterCorrespondance(SectionDevoirs, ancien, ancien);
    return;
  }
  *TableDevoirs = r;
  // AjouterDevoir replaces the identifier in the current record, which is why the old one was
  // saved beforehand: the correspondence needs both.
  if (AjouterDevoir()) {
    AjouterCorrespondance(SectionDevoirs, ancien, TableDevoirs->Identifiant);
    ++BilanFusion.DevoirsAjoutes;
  }
}

}  // namespace

// Reads n assignments in one of two ways: by lots written straight into the table when bulk
// loading is on and this is no merge, or one at a time otherwise. Both apply the same corrections,
// and both resolve the service before the assignment is stored.
void LireTableDevoirs(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypeDevoir));
  const bool sansOptionnel = Contexte.AnterieureA(1, 0, 3, 0);
  // Taken before the loop because AjouterDevoir raises the counter during a merge; read later, it
  // would cover the assignments this merge has added.
  const auto dernierAvantFusion = static_cast<uint32_t>(CompteurDevoirs);
  std::set<uint32_t> confirmes;
  const auto corriger = [&](TypeDevoir& r) {
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    // The optional flag came with 1.0.3.0.
    if (sansOptionnel) r.Optionnel = 0;
    // A gap that is no grade becomes 0. Produit reads its value as unsigned, so a gap of -2 left
    // here would enter the teacher's sums as 65534.
    if (!EstNote(r.EcartHaut)) r.EcartHaut = 0;
    if (!EstNote(r.EcartBas)) r.EcartBas = 0;
  };
  if (ChargementEnBloc && !Contexte.Fusion && TableDevoirs != nullptr) {
    // The assignments go in by lots, their services through a directory built once; the first
    // refusal ends the load as it would one assignment at a time, before an unreadable one read
    // after it.
    ChargementTable chargement(TableDevoirs);
    const RepertoireIdentifiants services(SectionServices, false);
    // A negative count becomes 0 here; converted directly, it would turn into a huge unsigned
    // number and the loop would try to read that many records.
    const auto nombre = static_cast<uint32_t>(std::max(n, 0));
    for (uint32_t lus = 0; lus < nombre;) {
      const uint32_t taille = TailleLotSection(lus, nombre - lus);
      const PlaceDeSection<TypeDevoir> place(TableDevoirs, taille);
      TypeDevoir* const lot = place.Enregistrements();
      const auto ajouter = [&](std::size_t Nombre) {
        place.Vider(Nombre);
        if (Nombre == 0) return;
        AjouterEnregistrements(TableDevoirs, lot, static_cast<uint32_t>(Nombre), sizeof(TypeDevoir), nullptr, true);
        VerifierLecture();
      };
      // Counts the records of the lot that are fully corrected and resolved. If record 10 throws,
      // records 0 to 9 are added and the exception goes on; if the read itself throws, the count
      // is still 0 and nothing is added.
      std::size_t prets = 0;
      try {
        Flux.Lire(lot, std::size_t{taille} * sizeof(TypeDevoir));
        for (; prets < taille; ++prets) {
          corriger(lot[prets]);
          services.ChampVersEnregistrement(&lot[prets].Service);
        }
      } catch (...) {
        ajouter(prets);
        throw;
      }
      ajouter(prets);
      lus += taille;
    }
    chargement.Terminer();
    return;
  }
  // Outside a merge the assignments only go in: the indexes that allow it are sorted once.
  std::optional<ChargementTable> chargement;
  // Held in an optional declared outside the loop, so that one loading phase covers all the
  // insertions and is absent during a merge, where FusionnerDevoir has to search the table between
  // additions.
  if (!Contexte.Fusion && TableDevoirs != nullptr) chargement.emplace(TableDevoirs);
  for (int32_t i = 0; i < n; ++i) {
    TypeDevoir r;
    Flux.Lire(&r, sizeof r);
    corriger(r);
    // Must come before FusionnerDevoir, which looks up the teacher of r.Service and so needs a
    // record number of this base, not the file's reference.
    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
    if (Contexte.Fusion)
      FusionnerDevoir(r, dernierAvantFusion, confirmes);
    else
      InsererEnregistrement(TableDevoirs, r);
    VerifierLecture();
  }
  if (chargement) chargement->Terminer();
}

void EcrireTableDevoirs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableDevoirs, PileDevoirs, std::span<const ReferenceChamp>(References));
}

// ---- What the services and periods use of the assignments ----

namespace {

// Assignments already given to a callback. The set is shared by nested walks, and
// ImbricationDevoirs tells which walk is the outermost and may empty it.
TypeTableauIndices DevoirsVisites;
int32_t ImbricationDevoirs = 0;

// One object goes by reference through the whole recursion over sub-services, attached services
// and class parts, so Resultat carries a callback's stop back through all its levels.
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

// Walks the links of the current service, then recurses through RelaisParcours. A service with a
// class has links of its own, and may have sub-services and attached services; one without a
// class, such as a group service, is walked through its class parts. The caller must guard the
// three tables, since an early return leaves them where the callback put them.
bool ParcourirLiensDuServiceCourant(ArgumentsParcours& a) {
  // A copy, because the current service changes below with the group lookup, the recursion and the
  // callback.
  const TypeService service = *TableServices;
  if (service.Classe != 0) {
    // A null or empty list of teachers lets every teacher through. A refused teacher skips this
    // service's own links but not the walk of its sub-services or attached services.
    const bool professeurAdmis = a.Professeurs == nullptr || a.Professeurs->Nombre == 0 ||
                                 ContientElement(service.Professeur, *a.Professeurs);
    if (professeurAdmis) {
      // The links are collected first: a callback may move or delete the link it is given.
      std::vector<uint32_t> liens;
      ViderRelationDevoirService(*TableRelationsDevoirService);
      const uint32_t numero = NumeroEnregistrement(TableServices);
      TableRelationsDevoirService->Service = numero;
      TableRelationsDevoirService->Periode = 0;
      // Period 0 starts the search at the service's lowest key. There may be no link with exactly
      // that key, so the loop accepts a positive status other than an exact match and checks the
      // service itself.
      ChercherCle(TableRelationsDevoirService, 3);
      while (StatutTable > 0 && TableRelationsDevoirService->Service == numero) {
        liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
        EnregistrementSuivant(TableRelationsDevoirService, 3);
      }
      for (uint32_t l : liens) {
        AllerAEnregistrement(TableRelationsDevoirService, l);
        // The link is read again because an earlier callback may have deleted it or moved it to
        // another service; in both cases it is passed over.
        if (StatutTable != StatutTrouve || TableRelationsDevoirService->Service != numero) continue;
        AllerAEnregistrement(TableDevoirs, TableRelationsDevoirService->Devoir);
        if (StatutTable != StatutTrouve || TableDevoirs->Supprime != 0) continue;
        if (a.FiltrePeriode && !DevoirDansPeriodeSelectionnee(service.Classe)) continue;
        // The owning service follows the link; a walk that only reads writes nothing.
        uint32_t proprietaire = numero;
        // A service with both a class and a group is one class's part of a group service, and the
        // group service owns the assignment. AllerServiceDuGroupe moves the current service, so
        // the walk returns to its own service afterwards.
        if (service.Groupe != 0) {
          AllerAEnregistrement(TableServices, numero);
          if (AllerServiceDuGroupe()) proprietaire = NumeroEnregistrement(TableServices);
          AllerAEnregistrement(TableServices, numero);
        }
        if (TableDevoirs->Service != proprietaire) {
          TableDevoirs->Service = proprietaire;
          ModifierEnregistrement(TableDevoirs);
        }
        AllerAEnregistrement(TableRelationsDevoirService, l);
        // Comes after the filters, so a link refused for its period does not mark its assignment
        // as visited. An assignment linked to two class parts, the first outside the selection and
        // the second inside, is still given once, through the second.
        if (!a.SansDedoublonnage && !AjouterElement(NumeroEnregistrement(TableDevoirs), DevoirsVisites)) continue;
        // The callback finds the service, the link and the assignment current together; the
        // lookups above may have moved the service.
        AllerAEnregistrement(TableServices, numero);
        a.Resultat = a.Rappel(a.Donnees);
        if (a.Resultat) return true;
      }
      AllerAEnregistrement(TableServices, numero);
    }
    if (service.EstService != 0) {
      if (a.AvecSousServices) ParcourirSousServices(RelaisParcours, &a);
      // Attached services are walked only if no callback stopped the walk of the sub-services.
      if (!a.Resultat && a.AvecRattaches) ParcourirServicesRattaches(RelaisParcours, &a);
    }
  } else {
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
  // Only the outermost walk empties the set. A walk started from a callback adds to the same set
  // and passes over the assignments already met, unless it asks for no de-duplication.
  if (!SansDedoublonnage && ImbricationDevoirs == 0) ViderEnsemble(DevoirsVisites);
  ++ImbricationDevoirs;
  ArgumentsParcours a{Rappel, Donnees, AvecSousServices, Professeurs, FiltrePeriode, SansDedoublonnage, AvecRattaches};
  {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService,
                                              DepilerPositionRelationsDevoirService);
    ParcourirLiensDuServiceCourant(a);
  }
  --ImbricationDevoirs;
  if (!SansDedoublonnage && ImbricationDevoirs == 0) ViderEnsemble(DevoirsVisites);
  return a.Resultat;
}

// Counts assignments, not links: de-duplication is on, so one linked to three class parts of a
// group service adds 1. The selected period plays no role here.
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

bool ServiceADevoirDansPeriode() {
  if (TablePeriodes == nullptr) return false;
  uint32_t periode = NumeroEnregistrement(TablePeriodes);
  // De-duplication is off because the test is on the link. An assignment linked to class A in
  // period 1 and class B in period 2 would otherwise be judged on its first link alone, and period
  // 2 could be missed.
  return ParcourirDevoirsDuService(LienDansPeriodeCourante, &periode, true, nullptr, false, true, false);
}

bool ServiceAvecDevoirEnPeriodeCloturee() {
  // Each link is tested here too, for the same reason, and attached services are included, which
  // ServiceADevoirDansPeriode leaves out.
  return ParcourirDevoirsDuService(LienEnPeriodeCloturee, nullptr, true, nullptr, false, true, true);
}

// Deletes the current link together with the grades that the class's students have in the
// assignment. The assignment itself stays. Returning false lets a walk that uses it as its
// callback go on to the next link.
bool SupprimerLienDevoir(void*) {
  if (TableRelationsDevoirService == nullptr) return false;
  // Copied first, because the link's assignment and service are still needed after calls that may
  // move the current link.
  const TypeRelationDevoirService lien = *TableRelationsDevoirService;
  uint32_t classe = 0;
  if (TableServices != nullptr && lien.Service != 0) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, lien.Service);
    if (StatutTable == StatutTrouve) classe = TableServices->Classe;
  }
  // The grades go while the link is still there. A class of 0 is not passed on: SupprimerDevoir
  // uses that value to remove the assignment's remaining grades whatever their class.
  if (classe != 0) SupprimerNotesDuDevoir(lien.Devoir, classe);
  SupprimerEnregistrement(TableRelationsDevoirService);
  return false;
}

namespace {

// The links of an assignment (index 2), as record numbers.
std::vector<uint32_t> LiensDuDevoir(uint32_t Devoir) {
  std::vector<uint32_t> liens;
  if (TableRelationsDevoirService == nullptr) return liens;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  TableRelationsDevoirService->Service = 0;
  ChercherCle(TableRelationsDevoirService, 2);
  while (StatutTable > 0 && TableRelationsDevoirService->Devoir == Devoir) {
    liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
    EnregistrementSuivant(TableRelationsDevoirService, 2);
  }
  return liens;
}

// The assignment Devoir is current: its mark set, kept in a teacher's copy, removed otherwise.
void MarquerOuEnleverDevoir(uint32_t Devoir) {
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable != StatutTrouve) return;
  TableDevoirs->Supprime = 1;
  // Marking is kept only when the current teacher's number is at least 2, ModeCopieProfesseur is
  // off and the write succeeds. In the other cases, a failed write included, the record is read
  // again and really deleted.
  bool garder = ProfesseurCourant >= 2 && !ModeCopieProfesseur;
  if (garder) {
    ModifierEnregistrement(TableDevoirs);
    garder = StatutTable == StatutAucun;
  }
  if (!garder) {
    AllerAEnregistrement(TableDevoirs, Devoir);
    SupprimerEnregistrement(TableDevoirs);
  }
}

// A membership of the student in the class that ends on or after the date (index 4: student,
// class, end). Not the membership in force at the date: a later one in the class counts too.
bool MembreDeLaClasseJusquA(uint32_t Eleve, uint32_t Classe, TypeDate Date) {
  if (TableRelationsClasseEleve == nullptr) return false;
  GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  ViderRelationClasseEleve(*TableRelationsClasseEleve);
  TableRelationsClasseEleve->Eleve = Eleve;
  TableRelationsClasseEleve->Classe = Classe;
  TableRelationsClasseEleve->Fin = Date;
  ChercherCle(TableRelationsClasseEleve, 4);
  // The search may stop on a later key, so student, class and end are checked again. For a date of
  // 15 December, a membership that ended on 30 November is passed and one ending on 30 June is
  // found.
  const bool trouve = StatutTable > 0 && TableRelationsClasseEleve->Eleve == Eleve &&
                      TableRelationsClasseEleve->Classe == Classe && TableRelationsClasseEleve->Fin >= Date;
  return trouve;
}

// The value is taken as unsigned, so a negative one would become a large product. Callers
// therefore check with EstNote that the average is a grade before they weight it and its gaps.
ValeurNoteLongue Produit(int16_t Valeur, uint16_t Coefficient) {
  return MultiplierValeurs(static_cast<uint16_t>(Valeur), Coefficient);
}

}  // namespace

// Adds the current buffer under the next identifier; the caller fills the other fields first. On
// failure the counter goes back down, so the identifier is not lost, and the edition is not
// validated.
bool AjouterDevoir() {
  EditionBase edition;
  if (TableDevoirs == nullptr) return false;
  ++CompteurDevoirs;
  TableDevoirs->Identifiant = static_cast<uint32_t>(CompteurDevoirs);
  AjouterEnregistrement(TableDevoirs);
  if (StatutTable != StatutTrouve) {
    --CompteurDevoirs;
    return false;
  }
  edition.Valider();
  return true;
}

// Adds the buffer that the caller has filled, one link per pair, and then the assignment's share
// of the teacher's sums. On success the new assignment is current. A null service is stored as it
// is.
bool CreerDevoir(uint32_t Service, std::span<const PaireServicePeriode> Liens) {
  EditionBase edition;
  if (TableDevoirs == nullptr) return false;
  // A class's part of a group service: the assignment is owned by the group service, as the
  // walks of its links make it.
  if (TableServices != nullptr && Service != 0) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    // AllerServiceDuGroupe comes last in the condition because it moves the current service: the
    // number read next is then the group service's.
    if (StatutTable == StatutTrouve && TableServices->Classe != 0 && TableServices->Groupe != 0 && AllerServiceDuGroupe())
      Service = NumeroEnregistrement(TableServices);
  }
  TableDevoirs->Service = Service;
  if (!AjouterDevoir()) return false;
  // Kept because adding links moves the cursors; it is also the value the links store as their
  // assignment.
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
  for (const PaireServicePeriode& p : Liens) {
    ViderRelationDevoirService(*TableRelationsDevoirService);
    AjouterRelationDevoirService(devoir, p.Service, p.Periode);
  }
  // The statistics work on the current assignment, so it is made current before them, and again
  // afterwards for the caller.
  AllerAEnregistrement(TableDevoirs, devoir);
  AjouterStatistiquesDevoir();
  AllerAEnregistrement(TableDevoirs, devoir);
  edition.Valider();
  return true;
}

bool CreerDevoir(uint32_t Service, const ValeursDevoir& Valeurs, std::span<const PaireServicePeriode> Liens) {
  if (TableDevoirs == nullptr) return false;
  // No assignment is created in a closed period.
  for (const PaireServicePeriode& p : Liens)
    if (p.Periode != 0 && PeriodeCloturee(p.Periode)) return false;
  // Clears what an earlier record left in the buffer and sets the average to -2, so that only the
  // four values given here and the service are carried into the new assignment.
  ViderDevoir(*TableDevoirs);
  TableDevoirs->Date = Valeurs.Date;
  TableDevoirs->Coefficient = Valeurs.Coefficient;
  TableDevoirs->Verrouille = Valeurs.Verrouille;
  TableDevoirs->Optionnel = Valeurs.Optionnel;
  return CreerDevoir(Service, Liens);
}

namespace {

// The link (assignment, service), made current; false when there is none.
bool AllerLienDevoir(uint32_t Devoir, uint32_t Service) {
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  TableRelationsDevoirService->Service = Service;
  ChercherCle(TableRelationsDevoirService, 2);
  return StatutTable == StatutTrouve;
}

// A service the assignment may be linked to: its owning service when that has a class, or a
// per-class part of it (a class that joined the group after the assignment was made).
bool ServiceLiableAuDevoir(uint32_t Devoir, uint32_t Service) {
  if (TableServices == nullptr || TableDevoirs == nullptr) return false;
  uint32_t proprietaire;
  {
    GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable != StatutTrouve) return false;
    proprietaire = TableDevoirs->Service;
  }
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve || TableServices->Supprime != 0 || TableServices->Classe == 0) return false;
  if (Service == proprietaire) return true;
  // The order matters: AllerServiceDuGroupe replaces the current service with the group's, and
  // only then does the number compared with the owner stand for the group service.
  return TableServices->Groupe != 0 && AllerServiceDuGroupe() && NumeroEnregistrement(TableServices) == proprietaire;
}

// Every pair can be applied: a period chosen for a service without a link gives it one, in an
// existing period that is not closed.
bool PeriodesDevoirApplicables(uint32_t Devoir, std::span<const PaireServicePeriode> Liens) {
  if (TableRelationsDevoirService == nullptr) return false;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  for (const PaireServicePeriode& p : Liens) {
    if (p.Periode == 0 || AllerLienDevoir(Devoir, p.Service)) continue;
    if (!ServiceLiableAuDevoir(Devoir, p.Service) || PeriodeCloturee(p.Periode)) return false;
    GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    AllerAEnregistrement(TablePeriodes, p.Periode);
    if (StatutTable != StatutTrouve) return false;
  }
  return true;
}

}  // namespace

// Changes an assignment's values and the periods of its links, then recalculates its statistics.
// It returns false both for a refusal before writing and when a link could not be changed; in the
// second case the new values are already stored.
bool ModifierDevoir(uint32_t Devoir, const ValeursDevoir& Valeurs, std::span<const PaireServicePeriode> Liens) {
  if (TableDevoirs == nullptr) return false;
  EditionBase edition;
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable != StatutTrouve) return false;
  // Refused before anything is written.
  if (!PeriodesDevoirApplicables(Devoir, Liens)) return false;
  AllerAEnregistrement(TableDevoirs, Devoir);
  // Done before the copy below, and by its own function, because the teacher's sums hold the share
  // weighted by the old coefficient. A copy taken earlier would put the old coefficient back when
  // it is written.
  ChangerCoefficientDevoir(Valeurs.Coefficient);
  TypeDevoir d = *TableDevoirs;
  d.Date = Valeurs.Date;
  d.Verrouille = Valeurs.Verrouille;
  d.Optionnel = Valeurs.Optionnel;
  if (!ModifierEntiteCourante(TableDevoirs, d)) return false;
  const bool periodes = ChangerPeriodesDevoir(Devoir, Liens);
  AllerAEnregistrement(TableDevoirs, Devoir);
  CalculerStatistiquesDevoir();
  return periodes;
}

// Applies each pair: period 0 is skipped, a missing link is created, and a link already in that
// period is left alone. A failure on one pair does not stop the following ones; it only makes the
// result false.
bool ChangerPeriodesDevoir(uint32_t Devoir, std::span<const PaireServicePeriode> Liens) {
  EditionBase edition;
  if (TableRelationsDevoirService == nullptr || !PeriodesDevoirApplicables(Devoir, Liens)) return false;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  bool applique = true;
  for (const PaireServicePeriode& p : Liens) {
    if (p.Periode == 0) continue;
    if (!AllerLienDevoir(Devoir, p.Service)) {
      ViderRelationDevoirService(*TableRelationsDevoirService);
      // The call stands on the left of the && so that it runs even after an earlier pair has
      // failed.
      applique = AjouterRelationDevoirService(Devoir, p.Service, p.Periode) && applique;
      continue;
    }
    if (TableRelationsDevoirService->Periode == p.Periode) continue;
    TableRelationsDevoirService->Periode = p.Periode;
    ModifierEnregistrement(TableRelationsDevoirService);
    if (StatutTable < 0) {
      applique = false;
      continue;
    }
    edition.Valider();
  }
  return applique;
}

// Adds a new assignment's average and gaps to its teacher's sums, each weighted by the
// coefficient, and the coefficient to its own sum. An assignment whose average is no grade adds
// nothing, not even its coefficient, so it does not weigh on the mean.
void AjouterStatistiquesDevoir() {
  if (TableDevoirs == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return;
  const TypeDevoir d = *TableDevoirs;
  GardePosition garde(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
  if (ChercherStatistiquesDuDevoir(true) && EstNote(d.Moyenne)) {
    auto& s = *TableRelationsProfMetaMatiere;
    s.SommeMoyennes = AjouterSommes(s.SommeMoyennes, Produit(d.Moyenne, d.Coefficient));
    s.SommeEcartsHaut = AjouterSommes(s.SommeEcartsHaut, Produit(d.EcartHaut, d.Coefficient));
    s.SommeEcartsBas = AjouterSommes(s.SommeEcartsBas, Produit(d.EcartBas, d.Coefficient));
    s.SommeCoefficients = AjouterSommes(s.SommeCoefficients, d.Coefficient);
    ModifierEnregistrement(TableRelationsProfMetaMatiere);
  }
}

namespace {

bool AccumulerNote(void* Donnees) {
  // Passes on whether the assignment is optional, which AccumulerNoteSimple leaves out for the
  // extremes and the median.
  AjouterNoteAccumulateur(TableNotesDEleve->Note, 256, TableDevoirs->Optionnel != 0, *static_cast<AccumulateurNotes*>(Donnees));
  return false;
}

// The current assignment's average and mean gaps stored, and its share of its teacher's sums.
void EnregistrerStatistiquesDevoir(ValeurNote Moyenne, ValeurNote EcartHaut, ValeurNote EcartBas);

}  // namespace

// Gathers the current assignment's grades in an accumulator, takes the average, then the mean gaps
// from that average. Without a numeric average the gaps stay 0. The accumulator must be released
// after EcartsMoyens, which still reads it.
void CalculerStatistiquesDevoir() {
  if (TableDevoirs == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return;
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  ParcourirNotesDuDevoir(AccumulerNote, &acc);
  const ValeurNote moyenne = MoyenneAccumulateur(acc, false, 256, 256, 0);
  ValeurNote haut = 0, bas = 0;
  if (EstNote(moyenne)) EcartsMoyens(acc, haut, bas, moyenne, 0);
  LibererAccumulateur(acc);
  EnregistrerStatistiquesDevoir(moyenne, haut, bas);
}

namespace {

// Stores the new figures on the current assignment and passes the difference on to the teacher's
// sums. Four cases follow: a first average, an assignment alone in the sums, a replaced average,
// and an average that disappears.
void EnregistrerStatistiquesDevoir(ValeurNote Moyenne, ValeurNote EcartHaut, ValeurNote EcartBas) {
  const TypeDevoir ancien = *TableDevoirs;
  TypeDevoir nouveau = ancien;
  nouveau.Moyenne = Moyenne;
  nouveau.EcartHaut = EcartHaut;
  nouveau.EcartBas = EcartBas;
  const bool change = nouveau.Moyenne != ancien.Moyenne || nouveau.EcartHaut != ancien.EcartHaut ||
                      nouveau.EcartBas != ancien.EcartBas;
  // Nothing is written when the three figures are the same, so recalculating an unchanged
  // assignment costs no store and leaves the teacher's sums alone.
  if (!change) return;
  *TableDevoirs = nouveau;
  ModifierEnregistrement(TableDevoirs);
  const bool ancienNote = EstNote(ancien.Moyenne);
  const bool nouveauNote = EstNote(nouveau.Moyenne);
  if (!ancienNote && !nouveauNote) return;
  GardePosition garde(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
  if (ChercherStatistiquesDuDevoir(true)) {
    auto& s = *TableRelationsProfMetaMatiere;
    const uint16_t c = nouveau.Coefficient;
    uint32_t* sommes[3] = {&s.SommeMoyennes, &s.SommeEcartsHaut, &s.SommeEcartsBas};
    const int16_t anciennes[3] = {ancien.Moyenne, ancien.EcartHaut, ancien.EcartBas};
    const int16_t nouvelles[3] = {nouveau.Moyenne, nouveau.EcartHaut, nouveau.EcartBas};
    // No share was counted before, so nothing is taken out: the new one is added along with its
    // coefficient.
    if (!ancienNote) {
      for (int k = 0; k < 3; ++k) *sommes[k] = AjouterSommes(*sommes[k], Produit(nouvelles[k], c));
      s.SommeCoefficients = AjouterSommes(s.SommeCoefficients, c);
    } else if (s.SommeCoefficients == c) {
      for (int k = 0; k < 3; ++k) *sommes[k] = nouveauNote ? Produit(nouvelles[k], c) : 0;
      if (!nouveauNote) s.SommeCoefficients = 0;
    } else if (nouveauNote) {
      // The coefficient sum stays as it is, since the assignment counted before and still counts;
      // only its old share is exchanged for the new one.
      for (int k = 0; k < 3; ++k)
        *sommes[k] = AjouterSommes(EcartSommes(*sommes[k], Produit(anciennes[k], c)), Produit(nouvelles[k], c));
    } else {
      for (int k = 0; k < 3; ++k) *sommes[k] = EcartSommes(*sommes[k], Produit(anciennes[k], c));
      // Stops at 0 rather than wrapping round: if the sum holds 300 and the coefficient is 500,
      // the result is 0.
      s.SommeCoefficients = s.SommeCoefficients >= c ? EcartSommes(s.SommeCoefficients, c) : 0;
    }
    ModifierEnregistrement(TableRelationsProfMetaMatiere);
  }
}

}  // namespace

namespace {
TypeTableauIndices StatistiquesEnAttente;
}  // namespace

void AttendreStatistiquesDevoir(uint32_t Devoir) { AjouterElement(Devoir, StatistiquesEnAttente); }

// Hands over the waiting assignments and leaves an empty set behind, so those added while the
// caller works through the result wait for the next call.
TypeTableauIndices PrendreStatistiquesEnAttente() { return std::exchange(StatistiquesEnAttente, {}); }

// The variant for callers holding only a number: the current assignment is put back afterwards,
// and a number without a record is ignored.
void CalculerStatistiquesDevoirNumero(uint32_t Devoir) {
  if (TableDevoirs == nullptr) return;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable == StatutTrouve) CalculerStatistiquesDevoir();
}

namespace {

// An assignment's statistics, worked out before any is stored.
struct StatistiquesDevoir {
  uint32_t Numero = 0;
  bool Optionnel = false;
  ValeurNote Moyenne = 0, EcartHaut = 0, EcartBas = 0;
};

// Each assignment's statistics (Devoirs in increasing number) from its grades, given an
// assignment at a time in increasing number, in the order of the assignment index; an
// assignment without a grade gets those of none.
class StatistiquesParDevoir {
 public:
  // Keeps a reference to the vector and writes the results into it, so the vector must outlive
  // this object and must be sorted by number.
  explicit StatistiquesParDevoir(std::vector<StatistiquesDevoir>& Devoirs) : Devoirs(Devoirs) {}
  // Devoir's grades; those of a number that is no live assignment are left out.
  void Noter(uint32_t Devoir, std::span<const ValeurNote> Notes) {
    while (Suivant < Devoirs.size() && Devoirs[Suivant].Numero < Devoir) Calculer(Devoirs[Suivant++], {});
    // Suivant only moves forward. With assignments 3, 5 and 8, grades for 5 first give 3 the
    // figures of an empty list, then fill 5; grades given next for 6 match nothing and are
    // dropped, while 8 waits.
    if (Suivant < Devoirs.size() && Devoirs[Suivant].Numero == Devoir) Calculer(Devoirs[Suivant++], Notes);
  }
  void Finir() {
    while (Suivant < Devoirs.size()) Calculer(Devoirs[Suivant++], {});
  }

 private:
  static void Calculer(StatistiquesDevoir& s, std::span<const ValeurNote> Notes) {
    MoyenneEtEcartsNotes(Notes, s.Optionnel, s.Moyenne, s.EcartHaut, s.EcartBas);
  }
  std::vector<StatistiquesDevoir>& Devoirs;
  std::size_t Suivant = 0;
};

// The statistics from the grades as they are stored, when they are all live and stored in the
// order of the assignment index, as a load leaves them: their (assignment, student) keys rise
// from record to record. Given the stored grades a run at a time, in increasing number; false
// from the first key that does not rise (a first key of 0, a grade of no assignment, goes the
// other way too: it gives the same).
class NotesRangees {
 public:
  explicit NotesRangees(std::vector<StatistiquesDevoir>& Devoirs) : Statistiques(Devoirs) {}

  // Nombre grades laid side by side from Adresse, the next ones in storage.
  bool Lire(const uint8_t* Adresse, uint32_t Nombre) {
    // Once a key has failed to rise, later runs are refused too: the figures already worked out
    // are incomplete and must not be used.
    if (!Croissantes) return false;
    Lues += Nombre;
    const uint8_t* const fin = Adresse + static_cast<std::size_t>(Nombre) * sizeof(TypeNoteDEleve);
    // Room for the whole run: no check per grade.
    if (Ecrites + Nombre > Notes.size()) Notes.resize(std::max<std::size_t>(Ecrites + Nombre, 2 * Notes.size()));
    // Taken after the resize, which may move the buffer.
    ValeurNote* const debut = Notes.data();
    while (Adresse != fin) {
      // The grades of the current assignment that follow, in a loop without a call.
      ValeurNote* ecrit = debut + Ecrites;
      uint32_t devoir = Courant;
      for (; Adresse != fin; Adresse += sizeof(TypeNoteDEleve)) {
        ValeurNote note;
        uint32_t eleve;
        // The fields are copied out with memcpy because the address points into raw storage, where
        // they need not be aligned.
        std::memcpy(&note, Adresse + offsetof(TypeNoteDEleve, Note), sizeof note);
        std::memcpy(&eleve, Adresse + offsetof(TypeNoteDEleve, Eleve), sizeof eleve);
        std::memcpy(&devoir, Adresse + offsetof(TypeNoteDEleve, Devoir), sizeof devoir);
        // The assignment fills the upper 32 bits and the student the lower ones, so a single
        // comparison orders the pairs: (3, 7) comes before (3, 9), which comes before (4, 1).
        const uint64_t cle = (static_cast<uint64_t>(devoir) << 32) | eleve;
        // An equal key is refused as well, so a duplicate grade ends this method. Precedente
        // starts at 0, which is how a first key of 0 is refused.
        if (cle <= Precedente) return Croissantes = false;
        // Leaves before Precedente is updated. The same grade is read again for the next
        // assignment, and its key would then be refused as equal to itself.
        if (devoir != Courant) break;
        Precedente = cle;
        *ecrit++ = note;
      }
      Ecrites = static_cast<std::size_t>(ecrit - debut);
      if (Adresse == fin) break;
      // The grade at Adresse, read again next, is the first of another assignment.
      Statistiques.Noter(Courant, std::span<const ValeurNote>(debut, Ecrites));
      // The buffer is reused from its start for the next assignment. The first change leaves
      // assignment 0 with no grades, and Noter ignores that, since no record has number 0.
      Ecrites = 0;
      Courant = devoir;
    }
    return true;
  }

  // The statistics of every assignment, when the grades read were the table's, all rising.
  bool Finir() {
    // The count read must equal both the number of grades and the highest record number. With 500
    // grades read and a highest number of 503, three numbers are unused, so the storage is not the
    // unbroken run this method relies on.
    if (!Croissantes || Lues != NombreEnregistrements(TableNotesDEleve) ||
        NumeroMaximalTable(TableNotesDEleve) != Lues)
      return false;
    // The last assignment's grades are still waiting in the buffer, since no later key came to
    // close it; after them, assignments beyond it get the figures of none.
    Statistiques.Noter(Courant, std::span<const ValeurNote>(Notes.data(), Ecrites));
    Statistiques.Finir();
    return true;
  }

 private:
  StatistiquesParDevoir Statistiques;
  std::vector<ValeurNote> Notes;  // the current assignment's, from the start
  std::size_t Ecrites = 0;
  uint32_t Courant = 0;
  uint64_t Precedente = 0;
  uint32_t Lues = 0;
  bool Croissantes = true;
};

// The same from one walk of the grades where they are stored, chunk by chunk.
bool StatistiquesDesNotesRangees(std::vector<StatistiquesDevoir>& Devoirs) {
  const uint32_t nombre = NombreEnregistrements(TableNotesDEleve);
  // Equal numbers mean no gap between records, and the size check makes it valid to step through
  // the raw memory by sizeof(TypeNoteDEleve).
  if (NumeroMaximalTable(TableNotesDEleve) != nombre ||
      TailleEnregistrementTable(TableNotesDEleve) != static_cast<int32_t>(sizeof(TypeNoteDEleve)))
    return false;
  const uint32_t parBloc = EnregistrementsParBlocTable(TableNotesDEleve);
  NotesRangees rangees(Devoirs);
  // With 1000 records per chunk and 2500 grades, the runs start at 1, 1001 and 2001 and hold 1000,
  // 1000 and 500 records.
  for (uint32_t premier = 1; premier <= nombre; premier += parBloc) {
    // Record numbers are positions: within a chunk, records follow each other.
    const uint32_t dansBloc = std::min(parBloc, nombre - premier + 1);
    if (!rangees.Lire(static_cast<const uint8_t*>(EnregistrementStocke(TableNotesDEleve, premier)), dansBloc))
      return false;
  }
  return rangees.Finir();
}

// The statistics from one walk of the grades on their assignment index, 256 at a time.
void StatistiquesParLIndex(std::vector<StatistiquesDevoir>& Devoirs) {
  const uint32_t nombre = NombreEnregistrements(TableNotesDEleve);
  StatistiquesParDevoir statistiques(Devoirs);
  std::vector<ValeurNote> notes;
  uint32_t courant = 0;
  std::array<const void*, 256> lot;
  for (uint32_t position = 1; position <= nombre;) {
    const uint32_t lus =
        EnregistrementsDansIndex(TableNotesDEleve, 1, position, lot.data(), static_cast<uint32_t>(lot.size()));
    // Without this stop, an index giving fewer grades than counted would keep the loop on the same
    // position for ever.
    if (lus == 0) break;
    position += lus;
    for (uint32_t k = 0; k < lus; ++k) {
      TypeNoteDEleve note;
      std::memcpy(&note, lot[k], sizeof note);
      if (note.Devoir != courant) {
        statistiques.Noter(courant, notes);
        notes.clear();
        courant = note.Devoir;
      }
      notes.push_back(note.Note);
    }
  }
  // The last group has no following assignment to close it, so it is handed over after the loop.
  statistiques.Noter(courant, notes);
  statistiques.Finir();
}

// The live assignments in record order, read where they are stored.
std::vector<StatistiquesDevoir> DevoirsStockes() {
  // The order of this vector matters twice: StatistiquesParDevoir needs rising numbers, and
  // EnregistrerStatistiquesDevoirs matches its entries with the stored assignments by position.
  std::vector<StatistiquesDevoir> devoirs;
  devoirs.reserve(NombreEnregistrements(TableDevoirs));
  PourChaqueStocke(TableDevoirs, [&](uint32_t Numero, const uint8_t* Adresse) {
    uint8_t optionnel;
    std::memcpy(&optionnel, Adresse + offsetof(TypeDevoir, Optionnel), sizeof optionnel);
    devoirs.push_back({Numero, optionnel != 0});
  });
  return devoirs;
}

// Statistics of Devoirs (DevoirsStockes) stored for those that change.
void EnregistrerStatistiquesDevoirs(const std::vector<StatistiquesDevoir>& Devoirs);

}  // namespace

// While it is set, CalculerStatistiquesDevoirs returns at once and a new StatistiquesEnLecture
// starts no calculation, so the stored figures stay as they were.
bool StatistiquesDevoirsOmises = false;

// Rangees refers to Devoirs in the same object, so Devoirs is declared first and the whole stays
// at one address behind a pointer.
struct StatistiquesEnLecture::Etat {
  std::vector<StatistiquesDevoir> Devoirs = DevoirsStockes();
  NotesRangees Rangees{Devoirs};
};

// Works out the statistics while the grades are being read. It starts only on a grade table with
// no record and no number used, because the result holds only if every stored grade passes through
// Lire. The assignments are listed here, so they have to be loaded before.
StatistiquesEnLecture::StatistiquesEnLecture() {
  if (TableDevoirs != nullptr && TableNotesDEleve != nullptr && !StatistiquesDevoirsOmises &&
      NombreEnregistrements(TableNotesDEleve) == 0 && NumeroMaximalTable(TableNotesDEleve) == 0)
    Calcul = std::make_unique<Etat>();
}

StatistiquesEnLecture::~StatistiquesEnLecture() = default;

void StatistiquesEnLecture::Lire(const TypeNoteDEleve* Notes, uint32_t Nombre) {
  // At the first refusal the state is dropped; later runs are then ignored, and Enregistrer makes
  // the full calculation instead.
  if (Calcul != nullptr && !Calcul->Rangees.Lire(reinterpret_cast<const uint8_t*>(Notes), Nombre)) Calcul.reset();
}

void StatistiquesEnLecture::Enregistrer() {
  // Finir also compares the grades read with the table, so a grade that was read but not stored
  // leads to the full calculation too.
  if (Calcul == nullptr || !Calcul->Rangees.Finir()) {
    CalculerStatistiquesDevoirs();
    return;
  }
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  EnregistrerStatistiquesDevoirs(Calcul->Devoirs);
}

namespace {

// Needs the same live assignments, in the same order, as when the vector was built: entry i is
// compared with the i-th one stored. Changes are listed first and written afterwards, so the table
// is not modified during the walk over its storage.
void EnregistrerStatistiquesDevoirs(const std::vector<StatistiquesDevoir>& Devoirs) {
  // Only an assignment whose statistics change is moved to, and stored.
  std::vector<std::size_t> changes;
  std::size_t i = 0;
  PourChaqueStocke(TableDevoirs, [&](uint32_t, const uint8_t* Adresse) {
    TypeDevoir d;
    std::memcpy(&d, Adresse, sizeof d);
    const StatistiquesDevoir& s = Devoirs[i];
    if (d.Moyenne != s.Moyenne || d.EcartHaut != s.EcartHaut || d.EcartBas != s.EcartBas) changes.push_back(i);
    ++i;
  });
  for (std::size_t k : changes) {
    const StatistiquesDevoir& s = Devoirs[k];
    AllerAEnregistrement(TableDevoirs, s.Numero);
    if (StatutTable == StatutTrouve) EnregistrerStatistiquesDevoir(s.Moyenne, s.EcartHaut, s.EcartBas);
  }
}

}  // namespace

void CalculerStatistiquesDevoirs() {
  if (TableDevoirs == nullptr || StatistiquesDevoirsOmises) return;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  std::vector<StatistiquesDevoir> devoirs = DevoirsStockes();
  // Without a grade table neither single-pass method can run, so each assignment goes through the
  // ordinary calculation.
  if (TableNotesDEleve == nullptr) {
    for (const StatistiquesDevoir& s : devoirs) {
      AllerAEnregistrement(TableDevoirs, s.Numero);
      if (StatutTable == StatutTrouve) CalculerStatistiquesDevoir();
    }
    return;
  }
  GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  // When the first method gives up part way, some entries are already filled. The second starts
  // again from the first assignment and overwrites every entry, so nothing of the failed attempt
  // remains.
  if (!StatistiquesDesNotesRangees(devoirs)) StatistiquesParLIndex(devoirs);
  EnregistrerStatistiquesDevoirs(devoirs);
}

// Changes the current assignment's coefficient and its weight in the teacher's sums. The two must
// move together: later calculations take out the old share using the stored coefficient, and would
// remove the wrong amount if the sums had not followed.
void ChangerCoefficientDevoir(uint16_t Coefficient) {
  EditionBase edition;
  if (TableDevoirs == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return;
  const TypeDevoir d = *TableDevoirs;
  const uint16_t c = d.Coefficient;
  if (Coefficient == c) return;
  bool aNote = false;
  // The callback returns true on the first grade, which ends the walk: only the presence of a
  // grade matters.
  ParcourirNotesDuDevoir([](void* Donnees) { return *static_cast<bool*>(Donnees) = true; }, &aNote);
  {
    GardePosition garde(EmpilerPositionRelationsProfMetaMatiere, DepilerPositionRelationsProfMetaMatiere);
    if (aNote && EstNote(d.Moyenne) && ChercherStatistiquesDuDevoir(false)) {
      auto& s = *TableRelationsProfMetaMatiere;
      uint32_t* sommes[3] = {&s.SommeMoyennes, &s.SommeEcartsHaut, &s.SommeEcartsBas};
      const int16_t valeurs[3] = {d.Moyenne, d.EcartHaut, d.EcartBas};
      // As the only weight in the sums, the share is simply rewritten. Otherwise the old share is
      // exchanged for the new one: a coefficient sum of 5 going from 2 to 3 for this assignment
      // becomes 6.
      if (s.SommeCoefficients == c) {
        for (int k = 0; k < 3; ++k) *sommes[k] = Produit(valeurs[k], Coefficient);
        s.SommeCoefficients = Coefficient;
      } else {
        for (int k = 0; k < 3; ++k)
          *sommes[k] = AjouterSommes(EcartSommes(*sommes[k], Produit(valeurs[k], c)), Produit(valeurs[k], Coefficient));
        s.SommeCoefficients = AjouterSommes(EcartSommes(s.SommeCoefficients, c), Coefficient);
      }
      ModifierEnregistrement(TableRelationsProfMetaMatiere);
    }
  }
  TableDevoirs->Coefficient = Coefficient;
  ModifierEnregistrement(TableDevoirs);
  edition.Valider();
}

// Deletes in dependency order: each link with its class's grades, then the grades left over, for
// instance those of students in no linked class, and last the assignment, which is removed or only
// marked. An unknown number changes nothing.
void SupprimerDevoir(uint32_t Devoir) {
  EditionBase edition;
  if (TableDevoirs == nullptr || Devoir == 0) return;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable == StatutTrouve) {
    for (uint32_t l : LiensDuDevoir(Devoir)) {
      AllerAEnregistrement(TableRelationsDevoirService, l);
      if (StatutTable == StatutTrouve) SupprimerLienDevoir(nullptr);
    }
    SupprimerNotesDuDevoir(Devoir, 0);
    MarquerOuEnleverDevoir(Devoir);
    edition.Valider();
  }
}

bool SupprimerLienDevoirPeriodeOuverte(void* Donnees) {
  if (TableRelationsDevoirService == nullptr || PeriodeCloturee(TableRelationsDevoirService->Periode)) return false;
  return SupprimerLienDevoir(Donnees);
}

// Callback form for a single assignment: the current one is passed as a list of one, and false
// lets the walk go on.
bool RetirerDevoirPeriodesOuvertes(void*) {
  if (TableDevoirs == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return false;
  RetirerDevoirsPeriodesOuvertes({NumeroEnregistrement(TableDevoirs)});
  return false;
}

// Removes what the assignments hold in open periods, in two passes. The first chooses the grades
// to delete while all links still exist; the second deletes open links, then either removes the
// assignment or recalculates it. With class A's link closed and class B's open, A's link and
// grades stay and B's go.
void RetirerDevoirsPeriodesOuvertes(const std::vector<uint32_t>& Devoirs) {
  EditionBase edition;
  if (TableDevoirs == nullptr || TableNotesDEleve == nullptr) return;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  // The grades first, all of them at once: each one needs the link of its student's class to
  // know its period, and an assignment's links and grades decide nothing of another's.
  std::vector<uint32_t> retirees;
  std::vector<uint8_t> toutesRetirees(Devoirs.size(), 1);  // no grade of the assignment is left
  {
    GardePosition gardeNotesDEleve(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
    for (std::size_t d = 0; d < Devoirs.size(); ++d) {
      const uint32_t devoir = Devoirs[d];
      if (EnregistrementStocke(TableDevoirs, devoir) == nullptr) continue;
      std::vector<uint32_t> notes;
      ViderNoteDEleve(*TableNotesDEleve);
      TableNotesDEleve->Devoir = devoir;
      ChercherCle(TableNotesDEleve, 1);
      while (StatutTable > 0 && TableNotesDEleve->Devoir == devoir) {
        notes.push_back(NumeroEnregistrement(TableNotesDEleve));
        EnregistrementSuivant(TableNotesDEleve, 1);
      }
      // Without a link in a closed period every grade goes, whatever its student's class.
      const LiensClassesDuDevoir classes(devoir);
      if (!classes.UnLienCloture()) {
        retirees.insert(retirees.end(), notes.begin(), notes.end());
        continue;
      }
      for (uint32_t n : notes) {
        const auto* note = static_cast<const TypeNoteDEleve*>(EnregistrementStocke(TableNotesDEleve, n));
        if (note == nullptr) continue;
        const LiensClassesDuDevoir::Lien* lien = classes.LienDeLEleve(note->Eleve);
        // A grade stays only if its student's class is linked in a closed period. A student
        // without a matching link has no period to protect the grade, so it is removed.
        if (lien != nullptr && PeriodeCloturee(lien->Periode))
          toutesRetirees[d] = 0;
        else
          retirees.push_back(n);
      }
    }
    // Done in one call after the choice is complete, so no grade disappears while the index is
    // still being walked.
    SupprimerEnregistrements(TableNotesDEleve, retirees);
  }
  for (std::size_t d = 0; d < Devoirs.size(); ++d) {
    const uint32_t devoir = Devoirs[d];
    AllerAEnregistrement(TableDevoirs, devoir);
    if (StatutTable != StatutTrouve) continue;
    std::vector<uint32_t> liens = LiensDuDevoir(devoir);
    uint32_t restants = 0;
    {
      GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService,
                                                DepilerPositionRelationsDevoirService);
      for (uint32_t l : liens) {
        AllerAEnregistrement(TableRelationsDevoirService, l);
        if (StatutTable != StatutTrouve) continue;
        if (PeriodeCloturee(TableRelationsDevoirService->Periode))
          ++restants;
        else
          SupprimerEnregistrement(TableRelationsDevoirService);
      }
    }
    // Without a link left the assignment has no service, so its remaining grades and the record go
    // too. Otherwise its average must be recalculated, since grades may have been removed.
    if (restants == 0) {
      if (!toutesRetirees[d]) SupprimerNotesDuDevoir(devoir, 0);
      MarquerOuEnleverDevoir(devoir);
    } else {
      CalculerStatistiquesDevoirNumero(devoir);
    }
  }
  edition.Valider();
}

namespace {

// Visits every record of a table in record-number order; the numbers are collected first,
// so the callback may delete records (one deleted meanwhile is passed over).
bool ParcourirEnOrdreDeNumero(void* Table, FonctionRappel Rappel, void* Donnees) {
  std::vector<uint32_t> numeros;
  for (PremierEnregistrement(Table, 0); StatutTable > 0; EnregistrementSuivant(Table, 0))
    numeros.push_back(NumeroEnregistrement(Table));
  for (uint32_t n : numeros) {
    AllerAEnregistrement(Table, n);
    if (StatutTable == StatutTrouve && Rappel(Donnees)) return true;
  }
  return false;
}

}  // namespace

// Assignments marked as deleted are visited as well, since the mark is not tested here; a callback
// that wants live ones has to test Supprime.
bool ParcourirDevoirs(FonctionRappel Rappel, void* Donnees) {
  if (TableDevoirs == nullptr) return false;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  const bool resultat = ParcourirEnOrdreDeNumero(TableDevoirs, Rappel, Donnees);
  return resultat;
}

// Takes a snapshot of the date and of the links that lead to a live service with a class. An
// unknown assignment leaves the list empty. Later changes to links or services are not seen.
LiensClassesDuDevoir::LiensClassesDuDevoir(uint32_t Devoir) : NumeroDevoir(Devoir) {
  if (TableDevoirs == nullptr || TableRelationsDevoirService == nullptr || TableServices == nullptr) return;
  {
    GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable != StatutTrouve) return;
    Date = TableDevoirs->Date;
  }
  GardePosition gardeLiens(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t l : LiensDuDevoir(Devoir)) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t periode = TableRelationsDevoirService->Periode;
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (StatutTable != StatutTrouve || TableServices->Supprime != 0 || TableServices->Classe == 0) continue;
    Liens.push_back({l, TableServices->Classe, periode});
  }
}

// The first link whose class the student belongs to wins, in the order in which the links were
// collected. The pointer leads into this object and must not be used after it is gone.
const LiensClassesDuDevoir::Lien* LiensClassesDuDevoir::LienDeLEleve(uint32_t Eleve) const {
  for (const Lien& l : Liens)
    if (MembreDeLaClasseJusquA(Eleve, l.Classe, Date)) return &l;
  return nullptr;
}

// Gives the same answer through memberships kept in memory, which saves an index search per grade
// when many grades are examined.
const LiensClassesDuDevoir::Lien* LiensClassesDuDevoir::LienDeLEleve(uint32_t Eleve, ClassesDesEleves& Classes) const {
  for (const Lien& l : Liens)
    if (Classes.MembreJusquA(Eleve, l.Classe, Date)) return &l;
  return nullptr;
}

bool ClassesDesEleves::MembreJusquA(uint32_t Eleve, uint32_t Classe, TypeDate Date) {
  // The student's memberships are read at the first request and then kept, an empty list included.
  // Changes made to them afterwards are not seen by this object.
  auto [e, nouveau] = ParEleve.try_emplace(Eleve);
  if (nouveau && TableRelationsClasseEleve != nullptr) {
    GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
    ViderRelationClasseEleve(*TableRelationsClasseEleve);
    TableRelationsClasseEleve->Eleve = Eleve;
    // Minus infinity is below every end date, so the search cannot start after one of the
    // student's memberships.
    TableRelationsClasseEleve->Fin = -std::numeric_limits<TypeDate>::infinity();
    for (ChercherCle(TableRelationsClasseEleve, 4); StatutTable > 0 && TableRelationsClasseEleve->Eleve == Eleve;
         EnregistrementSuivant(TableRelationsClasseEleve, 4))
      e->second.push_back({TableRelationsClasseEleve->Classe, TableRelationsClasseEleve->Fin});
  }
  // The first membership of that class not ended before the date is the one the search finds.
  return std::ranges::any_of(e->second, [&](const Appartenance& a) { return a.Classe == Classe && a.Fin >= Date; });
}

bool LiensClassesDuDevoir::UnLienCloture() const {
  return std::ranges::any_of(Liens, [](const Lien& l) { return PeriodeCloturee(l.Periode); });
}

bool EleveDansClasseDuDevoir(uint32_t Eleve, uint32_t Devoir) {
  const LiensClassesDuDevoir liens(Devoir);
  const LiensClassesDuDevoir::Lien* lien = liens.LienDeLEleve(Eleve);
  if (lien == nullptr) return false;
  // On success the link is left current for the caller. On failure the current link is the one
  // from before the call, since the lookups put their positions back.
  AllerAEnregistrement(TableRelationsDevoirService, lien->Numero);
  return true;
}

bool DevoirAUnService() {
  if (TableDevoirs == nullptr || TableServices == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return false;
  bool trouve = false;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  for (uint32_t l : LiensDuDevoir(NumeroEnregistrement(TableDevoirs))) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t s = TableRelationsDevoirService->Service;
    {
      GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, s);
      trouve = StatutTable == StatutTrouve && TableServices->Supprime == 0;
    }
    if (trouve) {
      // The inner guard has just put the old service back, so the one found is made current again:
      // callers such as ConvertirDevoir read it after a true result.
      AllerAEnregistrement(TableServices, s);
      break;
    }
  }
  return trouve;
}

// Each live service is made current along with its link before the callback runs. Links to missing
// or deleted services are passed over, and true from the callback ends the walk.
bool ParcourirServicesDuDevoir(FonctionRappel Rappel, void* Donnees) {
  if (TableDevoirs == nullptr || TableServices == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return false;
  bool resultat = false;
  GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService,
                                            DepilerPositionRelationsDevoirService);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t l : LiensDuDevoir(NumeroEnregistrement(TableDevoirs))) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (StatutTable != StatutTrouve || TableServices->Supprime != 0) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

uint32_t NombreServicesDuDevoir() {
  int32_t n = 0;
  ParcourirServicesDuDevoir(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

// ---- Counts of a service's assignments ----

uint32_t NombreDevoirsDuServiceEnPeriode(bool AvecSousServices, bool AvecRattaches,
                                         const TypeTableauIndices* Professeurs) {
  int32_t n = 0;
  ParcourirDevoirsDuService(RappelCompteur, &n, AvecSousServices, Professeurs, true, false, AvecRattaches);
  return static_cast<uint32_t>(n);
}

namespace {

struct ComptageEleve {
  bool (*Predicat)();
  int32_t Nombre = 0;
};

// The assignment passes the selection for the student's class and the student's grade in it fits.
bool CompterDevoirDeLEleve(void* Donnees) {
  auto& c = *static_cast<ComptageEleve*>(Donnees);
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return false;
  if (!DevoirDansPeriodeSelectionnee(TableEleves->Annees[1].Classe)) return false;
  bool oui;
  {
    GardePosition garde(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
    // The predicate takes no argument and reads the current grade, so it must run after the search
    // has found one and before the guard puts the position back. A student without a grade is not
    // counted.
    oui = ChercherNoteDEleve(NumeroEnregistrement(TableDevoirs), NumeroEnregistrement(TableEleves)) && c.Predicat();
  }
  if (oui) ++c.Nombre;
  return false;
}

uint32_t NombreDevoirsEleve(bool (*Predicat)(), bool AvecSousServices, bool AvecRattaches,
                            const TypeTableauIndices* Professeurs) {
  ComptageEleve c{Predicat};
  ParcourirDevoirsDuService(CompterDevoirDeLEleve, &c, AvecSousServices, Professeurs, false, false, AvecRattaches);
  return static_cast<uint32_t>(c.Nombre);
}

}  // namespace

uint32_t NombreDevoirsEleveAvecNote(bool AvecSousServices, bool AvecRattaches, const TypeTableauIndices* Professeurs) {
  return NombreDevoirsEleve(EstNoteDeLEleve, AvecSousServices, AvecRattaches, Professeurs);
}
uint32_t NombreDevoirsEleveNote(bool AvecSousServices, bool AvecRattaches) {
  return NombreDevoirsEleve(EstNoteNumeriqueDeLEleve, AvecSousServices, AvecRattaches, nullptr);
}
uint32_t NombreDevoirsEleveAbsent(bool AvecSousServices, bool AvecRattaches) {
  return NombreDevoirsEleve(EstAbsenceDeLEleve, AvecSousServices, AvecRattaches, nullptr);
}
uint32_t NombreDevoirsEleveDispense(bool AvecSousServices, bool AvecRattaches) {
  return NombreDevoirsEleve(EstDispenseDeLEleve, AvecSousServices, AvecRattaches, nullptr);
}
uint32_t NombreDevoirsEleveNonNote(bool AvecSousServices, bool AvecRattaches) {
  return NombreDevoirsEleve(EstNonNoteDeLEleve, AvecSousServices, AvecRattaches, nullptr);
}

// ---- Walks over classes, teachers, periods and links ----

namespace {

struct ArgumentsRelais {
  FonctionRappel Rappel;
  void* Donnees;
  bool SansDedoublonnage;
};

// Each record's walk is a walk of its own: de-duplication holds only within it.
bool DevoirsDuServiceCourant(void* Donnees) {
  const auto& a = *static_cast<const ArgumentsRelais*>(Donnees);
  return ParcourirDevoirsDuService(a.Rappel, a.Donnees, false, nullptr, false, a.SansDedoublonnage, false);
}

// The links whose key part at Decalage equals Valeur on that index, collected first so a callback may delete its link.
bool ParcourirLiensPar(int32_t Index, std::size_t Decalage, uint32_t Valeur, FonctionRappel Rappel, void* Donnees) {
  std::vector<uint32_t> liens;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  // Cleared before the value is copied in, so when Decalage designates the period itself the copy
  // comes last and is not erased.
  TableRelationsDevoirService->Periode = 0;
  std::memcpy(reinterpret_cast<char*>(TableRelationsDevoirService) + Decalage, &Valeur, sizeof Valeur);
  ChercherCle(TableRelationsDevoirService, Index);
  while (StatutTable > 0) {
    uint32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const char*>(TableRelationsDevoirService) + Decalage, sizeof v);
    // A positive status may stand for a later key, so the field is compared again; the walk ends
    // at the first link with another value. This works only if that field comes first in the
    // index.
    if (v != Valeur) break;
    liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
    EnregistrementSuivant(TableRelationsDevoirService, Index);
  }
  bool resultat = false;
  for (uint32_t l : liens) {
    AllerAEnregistrement(TableRelationsDevoirService, l);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

// De-duplication works within one service only, so an assignment linked to two services of the
// class reaches the callback twice, whatever the flag.
bool ParcourirDevoirsDeLaClasse(FonctionRappel Rappel, void* Donnees, bool SansDedoublonnage) {
  ArgumentsRelais a{Rappel, Donnees, SansDedoublonnage};
  return ParcourirServicesDeLaClasse(DevoirsDuServiceCourant, &a, true);
}

bool ParcourirDevoirsDuProfesseur(FonctionRappel Rappel, void* Donnees) {
  ArgumentsRelais a{Rappel, Donnees, false};
  return ParcourirServicesDuProfesseur(DevoirsDuServiceCourant, &a);
}

bool NoterDevoirCourant(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableDevoirs), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

// Callback for a walk of services: adds the service's own assignments to the int32_t total if its
// teacher is the current one. Sub-services and attached services are left out of this count.
bool AjouterNombreDevoirsDuProfesseur(void* Donnees) {
  if (TableServices == nullptr || TableProfesseurs == nullptr) return false;
  if (TableServices->Professeur == NumeroEnregistrement(TableProfesseurs))
    *static_cast<int32_t*>(Donnees) += static_cast<int32_t>(NombreDevoirsDuService(false, false, nullptr));
  return false;
}

bool ParcourirLiensDeLaPeriode(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsDevoirService == nullptr || TablePeriodes == nullptr || TableServices == nullptr) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  const bool resultat = ParcourirLiensPar(5, offsetof(TypeRelationDevoirService, Periode),
                                          NumeroEnregistrement(TablePeriodes), Rappel, Donnees);
  return resultat;
}

bool ParcourirLiens(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsDevoirService == nullptr) return false;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  const bool resultat = ParcourirEnOrdreDeNumero(TableRelationsDevoirService, Rappel, Donnees);
  return resultat;
}

// ---- Extremes and median of an assignment's grades ----

namespace {

bool AccumulerNoteSimple(void* Donnees) {
  AjouterNoteAccumulateur(TableNotesDEleve->Note, 256, false, *static_cast<AccumulateurNotes*>(Donnees));
  return false;
}

// The figure is taken before the accumulator is released, since it is read from the grades held
// there.
ValeurNote NoteDuDevoir(ValeurNote (*Extraire)(const AccumulateurNotes&)) {
  AccumulateurNotes acc;
  InitialiserAccumulateur(acc);
  ParcourirNotesDuDevoir(AccumulerNoteSimple, &acc);
  const ValeurNote resultat = Extraire(acc);
  LibererAccumulateur(acc);
  return resultat;
}

}  // namespace

int16_t NoteMaximaleDevoir() { return NoteDuDevoir(NoteMaximale); }
int16_t NoteMinimaleDevoir() { return NoteDuDevoir(NoteMinimale); }
int16_t NoteMedianeDevoir() { return NoteDuDevoir(NoteMediane); }

// Callback for a walk of links: Donnees points to the one-byte type handed to ConvertirPeriode.
// The assignment's date helps the choice and is 0 when the assignment is missing. The link is
// written only when the conversion reports a period.
bool ConvertirPeriodeLien(void* Donnees) {
  EditionBase edition;
  if (TableRelationsDevoirService == nullptr || NumeroEnregistrement(TableRelationsDevoirService) == 0) return false;
  TypeDate date = 0;
  {
    GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, TableRelationsDevoirService->Devoir);
    if (StatutTable == StatutTrouve) date = TableDevoirs->Date;
  }
  uint32_t periode = TableRelationsDevoirService->Periode;
  if (ConvertirPeriode(periode, *static_cast<const uint8_t*>(Donnees), date)) {
    TableRelationsDevoirService->Periode = periode;
    ModifierEnregistrement(TableRelationsDevoirService);
    edition.Valider();
  }
  return false;
}

// ---- Older layouts ----

namespace {

bool CollecterPartie(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableServices));
  return false;
}

// The link (assignment, service) with the first period of the class's scheme, when missing.
void CompleterLienDevoir(uint32_t Devoir, uint32_t Service) {
  uint32_t classe;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    classe = StatutTable == StatutTrouve ? TableServices->Classe : 0;
  }
  // A service without a class gets no link, since the period comes from the class. If the class
  // record is missing, type 0 is used.
  if (classe == 0) return;
  uint8_t type = 0;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, classe);
    if (StatutTable == StatutTrouve) type = TableClasses->TypeNotation;
  }
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  TableRelationsDevoirService->Service = Service;
  ChercherCle(TableRelationsDevoirService, 2);
  if (StatutTable != StatutTrouve)
    AjouterRelationDevoirService(Devoir, Service, static_cast<uint32_t>(PremierePeriodeDuType(type)));
}

// Brings one live assignment to the present form: a live owning service, then one link per class
// concerned. Existing links are kept with their period; only missing ones are added.
void ConvertirDevoir(uint32_t Devoir) {
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable != StatutTrouve || TableDevoirs->Supprime != 0) return;
  uint32_t proprietaire = TableDevoirs->Service;
  bool existe = false;
  if (proprietaire != 0) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, proprietaire);
    existe = StatutTable == StatutTrouve && TableServices->Supprime == 0;
  }
  // The recorded owner is missing or deleted, so a live linked service takes its place, or its
  // group service when that one is a class part. With no live service at all, the assignment is
  // deleted.
  if (!existe) {
    bool lie;
    {
      GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
      lie = DevoirAUnService();
      if (lie) {
        if (TableServices->Classe != 0 && TableServices->Groupe != 0) AllerServiceDuGroupe();
        proprietaire = NumeroEnregistrement(TableServices);
      }
    }
    if (!lie) {
      SupprimerDevoir(Devoir);
      return;
    }
    AllerAEnregistrement(TableDevoirs, Devoir);
    TableDevoirs->Service = proprietaire;
    ModifierEnregistrement(TableDevoirs);
  }
  std::vector<uint32_t> services;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, proprietaire);
    if (StatutTable == StatutTrouve) {
      // An owner with a class needs one link, to itself. A group service has none, so its class
      // parts are collected and each receives its own.
      if (TableServices->Classe != 0)
        services.push_back(proprietaire);
      else
        ParcourirPartiesDeClasse(CollecterPartie, &services);
    }
  }
  for (uint32_t s : services) CompleterLienDevoir(Devoir, s);
}

}  // namespace

void ConvertirDevoirsAncienneBase() {
  if (TableDevoirs == nullptr || TableServices == nullptr || TableRelationsDevoirService == nullptr)
    return;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  std::vector<uint32_t> devoirs;
  // The numbers are gathered before any conversion, because ConvertirDevoir may delete the
  // assignment it is given and moves the current position.
  for (PremierEnregistrement(TableDevoirs, 0); StatutTable > 0; EnregistrementSuivant(TableDevoirs, 0))
    devoirs.push_back(NumeroEnregistrement(TableDevoirs));
  for (uint32_t d : devoirs) ConvertirDevoir(d);
}
