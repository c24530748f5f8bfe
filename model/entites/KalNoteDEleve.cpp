#include "KalNoteDEleve.h"

#include "KalCalcul.h"
#include "KalEleve.h"
#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalPeriode.h"
#include "KalService.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include <cstddef>
#include <algorithm>
#include <cstring>

TypeNoteDEleve* TableNotesDEleve = nullptr;
TPile PileNotesDEleve;

namespace {

// The assignment belongs to the copy's owner: its owning service, or the service of its first
// link when it has none, is his.
bool DevoirDuProprietaire(uint32_t Devoir) {
  if (TableDevoirs == nullptr || TableServices == nullptr || ProfesseurCourant == 0) return false;
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  bool oui = false;
  AllerAEnregistrement(TableDevoirs, Devoir);
  if (StatutTable == StatutTrouve) {
    const uint32_t service = TableDevoirs->Service;
    bool trouve = false;
    if (service != 0) {
      AllerAEnregistrement(TableServices, service);
      trouve = StatutTable == StatutTrouve;
    } else {
      trouve = DevoirAUnService();
    }
    oui = trouve && TableServices->Professeur == ProfesseurCourant;
  }
  return oui;
}

// Nombre grades read from the file, each given to Rendre(Tete, Devoir, Eleve) with its
// assignment and student turned into record numbers (Tete: its first four bytes, the grade);
// a grade's assignment is most often the one before's. Eleve(Ref) gives a student's record
// number. False when Rendre said to stop.
template <class NumeroEleve, class FRendre>
bool ParcourirNotes(const uint8_t* Source, uint32_t Nombre, const RepertoireIdentifiants& Devoirs, NumeroEleve Eleve,
                    FRendre& Rendre) {
  static_assert(offsetof(TypeNoteDEleve, Eleve) == 4 && offsetof(TypeNoteDEleve, Devoir) == 8 &&
                sizeof(TypeNoteDEleve) == 12);
  uint32_t dernierDevoir = 0;
  uint32_t dernierNumero = 0;
  for (uint32_t j = 0; j < Nombre; ++j, Source += sizeof(TypeNoteDEleve)) {
    uint32_t tete, devoir, eleve;
    std::memcpy(&tete, Source, 4);
    std::memcpy(&devoir, Source + offsetof(TypeNoteDEleve, Devoir), 4);
    std::memcpy(&eleve, Source + offsetof(TypeNoteDEleve, Eleve), 4);
    if (j == 0 || devoir != dernierDevoir) {
      dernierDevoir = devoir;
      uint32_t numero = devoir;  // kept apart: the loop's own values stay in registers
      Devoirs.EnregistrementDIdentifiant(numero);
      dernierNumero = numero;
    }
    if (!Rendre(tete, dernierNumero, Eleve(eleve))) return false;
  }
  return true;
}

template <class FRendre>
bool ParcourirLot(const uint8_t* Source, uint32_t Nombre, const RepertoireIdentifiants& Devoirs,
                  const RepertoireIdentifiants& Eleves, FRendre&& Rendre) {
  // Outside a merge the students' identifiers are most often dense: their table is read
  // without a call per grade.
  if (const RepertoireIdentifiants::Table eleves = Eleves.TableDense(); eleves.Numeros != nullptr)
    return ParcourirNotes(Source, Nombre, Devoirs, [eleves](uint32_t Ref) { return eleves.Numero(Ref); }, Rendre);
  return ParcourirNotes(Source, Nombre, Devoirs, [&Eleves](uint32_t Ref) {
    Eleves.EnregistrementDIdentifiant(Ref);
    return Ref;
  }, Rendre);
}

// The same grades as records, into Lot.
void ConvertirLot(const uint8_t* Source, TypeNoteDEleve* Lot, uint32_t Nombre, const RepertoireIdentifiants& Devoirs,
                  const RepertoireIdentifiants& Eleves) {
  auto* r = reinterpret_cast<uint8_t*>(Lot);
  ParcourirLot(Source, Nombre, Devoirs, Eleves, [&r](uint32_t Tete, uint32_t Devoir, uint32_t Eleve) {
    std::memcpy(r, &Tete, 4);
    std::memcpy(r + offsetof(TypeNoteDEleve, Devoir), &Devoir, 4);
    std::memcpy(r + offsetof(TypeNoteDEleve, Eleve), &Eleve, 4);
    r += sizeof(TypeNoteDEleve);
    return true;
  });
}

// A check of the file keeps no grade: keys that come in increasing order are distinct, and no
// later section looks at grades. Each key is compared as it is converted, while the table's
// unique key is the assignment then the student as numbers. False, the stream back where it
// was, when the order does not tell: the grades must then be stored to know.
bool NotesControlees(TFluxLecture& Flux, int32_t n, const RepertoireIdentifiants& Devoirs,
                     const RepertoireIdentifiants& Eleves) {
  uint32_t premier = 0, second = 0;
  if (!CleUniqueDeDeuxCardinaux(TableNotesDEleve, premier, second) || premier != offsetof(TypeNoteDEleve, Devoir) ||
      second != offsetof(TypeNoteDEleve, Eleve))
    return false;
  const std::size_t debut = Flux.Position();
  constexpr uint32_t parLot = 4096;
  uint64_t avant = 0;
  bool premiere = true;
  bool croissantes = true;
  for (int32_t lus = 0; lus < n && croissantes;) {
    const uint32_t k = std::min(parLot, static_cast<uint32_t>(n - lus));
    croissantes = ParcourirLot(Flux.Prendre(static_cast<std::size_t>(k) * sizeof(TypeNoteDEleve)), k, Devoirs, Eleves,
                               [&](uint32_t, uint32_t Devoir, uint32_t Eleve) {
                                 const uint64_t cle = (uint64_t{Devoir} << 32) | Eleve;
                                 const bool apres = premiere || cle > avant;
                                 premiere = false;
                                 avant = cle;
                                 return apres;
                               });
    lus += static_cast<int32_t>(k);
  }
  if (!croissantes) Flux.Revenir(debut);
  return croissantes;
}

}  // namespace

void ViderNoteDEleve(TypeNoteDEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeNoteDEleve));
}

void DetruireTableNotesDEleve() { DetruireTableEntite(TableNotesDEleve); }

void CreerTableNotesDEleve() {
  DetruireTableNotesDEleve();
  // No identifier: index 1 is the assignment and the student, one grade for each pair.
  CreerTable(TableNotesDEleve, 0, 2);
  DefinirIndex(TableNotesDEleve, 1, 2, true);
  DefinirCle(TableNotesDEleve, 1, 1, &TableNotesDEleve->Devoir, 4, ComparaisonCardinaux);
  DefinirCle(TableNotesDEleve, 1, 2, &TableNotesDEleve->Eleve, 4, ComparaisonCardinaux);
  DefinirIndex(TableNotesDEleve, 2, 2, false);
  DefinirCle(TableNotesDEleve, 2, 1, &TableNotesDEleve->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(TableNotesDEleve, 2, 2, &TableNotesDEleve->Devoir, 4, ComparaisonCardinaux);
}

void SupprimerNotesDuDevoir(uint32_t Devoir, uint32_t Classe) {
  if (TableNotesDEleve == nullptr || Devoir == 0) return;
  std::vector<uint32_t> notes;
  GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Devoir = Devoir;
  ChercherCle(TableNotesDEleve, 1);
  while (StatutTable > 0 && TableNotesDEleve->Devoir == Devoir) {
    bool garder = false;
    if (Classe != 0) {
      garder = true;
      if (TableEleves != nullptr) {
        GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
        AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
        garder = !(StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == Classe);
      }
    }
    if (!garder) notes.push_back(NumeroEnregistrement(TableNotesDEleve));
    EnregistrementSuivant(TableNotesDEleve, 1);
  }
  for (uint32_t n : notes) {
    AllerAEnregistrement(TableNotesDEleve, n);
    if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableNotesDEleve);
  }
}

void EmpilerPositionNotesDEleve() { EmpilerPositionEntite(TableNotesDEleve, PileNotesDEleve); }

void DepilerPositionNotesDEleve() { DepilerPositionEntite(TableNotesDEleve, PileNotesDEleve); }

uint32_t NombreNotesDEleve() { return NombreEntite(TableNotesDEleve); }

int64_t TailleNotesDEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeNoteDEleve)); }

// Before 1.0.9.0 a grade is 6 bytes: the grade, then the student's and the assignment's 16-bit identifiers.
void LireTableNotesDEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  bool ancien = Contexte.AnterieureA(1, 0, 9, 0);
  VerifierNombreEnregistrements(Flux, n, ancien ? 6 : sizeof(TypeNoteDEleve));
  TypeTableauIndices touches;
  const RepertoireIdentifiants devoirs(SectionDevoirs, Contexte.Fusion);
  const RepertoireIdentifiants eleves(SectionEleves, Contexte.Fusion);
  if (ChargementEnBloc && !ancien && !Contexte.Conversion && !Contexte.Fusion && TableNotesDEleve != nullptr) {
    if (Contexte.Controle && NotesControlees(Flux, n, devoirs, eleves)) return;
    // Every grade read goes in: by lots filling a storage chunk each, each grade made from the
    // stream where it is stored, the student index sorted once at the end; the first refusal
    // ends the load as it would one grade at a time.
    ChargementTable chargement(TableNotesDEleve);
    // The assignments' statistics worked out from each lot while it is at hand.
    StatistiquesEnLecture statistiques;
    const uint32_t parBloc = EnregistrementsParBlocTable(TableNotesDEleve);
    std::vector<TypeNoteDEleve> lot;
    for (int32_t lus = 0; lus < n;) {
      const uint32_t place = parBloc - NumeroMaximalTable(TableNotesDEleve) % parBloc;
      const uint32_t k = std::min(place, static_cast<uint32_t>(n - lus));
      auto* cible = static_cast<TypeNoteDEleve*>(EmplacementsEnFin(TableNotesDEleve, k));
      if (cible == nullptr) {
        lot.resize(k);
        cible = lot.data();
      }
      ConvertirLot(Flux.Prendre(static_cast<std::size_t>(k) * sizeof(TypeNoteDEleve)), cible, k, devoirs, eleves);
      AjouterEnregistrements(TableNotesDEleve, cible, k, sizeof(TypeNoteDEleve), nullptr, true);
      VerifierLecture();
      statistiques.Lire(cible, k);
      lus += static_cast<int32_t>(k);
    }
    chargement.Terminer();
    statistiques.Enregistrer();
    return;
  }
  // Outside a merge the grades only go in: the student index is sorted once at the end.
  std::optional<ChargementTable> chargement;
  if (!Contexte.Fusion && TableNotesDEleve != nullptr) chargement.emplace(TableNotesDEleve);
  // Only grades are written meanwhile: what a reference or an assignment's classes give is
  // asked once (a grade's assignment is most often the one before's).
  struct Reference {
    uint32_t Numero;
    bool Trouve;
    bool DuProprietaire;
  };
  uint32_t devoirLu = 0;
  std::optional<Reference> devoirTraduit;
  std::unordered_map<uint32_t, Reference> elevesTraduits;
  std::optional<LiensClassesDuDevoir> classes;
  ClassesDesEleves classesDesEleves;
  std::vector<TypeNoteDEleve> fusionnees;
  if (Contexte.Fusion) fusionnees.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    TypeNoteDEleve r{};
    if (ancien) {
      r.Note = Flux.LireEntierCourt();
      r.Eleve = Flux.LireMot();
      r.Devoir = Flux.LireMot();
    } else {
      Flux.Lire(&r, sizeof r);
    }
    if (!devoirTraduit || devoirLu != r.Devoir) {
      devoirLu = r.Devoir;
      const bool trouve = devoirs.ChampVersEnregistrement(&r.Devoir);
      devoirTraduit = Reference{r.Devoir, trouve, Contexte.Fusion && trouve && DevoirDuProprietaire(r.Devoir)};
    }
    r.Devoir = devoirTraduit->Numero;
    if (Contexte.Fusion && !devoirTraduit->DuProprietaire) {
      VerifierLecture();
      continue;
    }
    bool eleve;
    if (Contexte.Fusion) {
      auto [e, nouveau] = elevesTraduits.try_emplace(r.Eleve);
      if (nouveau) {
        uint32_t ref = r.Eleve;
        const bool trouve = eleves.ChampVersEnregistrement(&ref);
        e->second = Reference{ref, trouve, false};
      }
      r.Eleve = e->second.Numero;
      eleve = e->second.Trouve;
    } else {
      eleve = eleves.ChampVersEnregistrement(&r.Eleve);
    }
    if (Contexte.Fusion && !eleve) {
      VerifierLecture();
      continue;
    }
    bool inserer = true;
    if (Contexte.Conversion || Contexte.Fusion) {
      // The student must have been in the class of one of the assignment's services at its
      // date; a merge leaves the grades of closed periods as the school has them.
      if (!classes || classes->Devoir() != r.Devoir) classes.emplace(r.Devoir);
      const LiensClassesDuDevoir::Lien* lien = classes->LienDeLEleve(r.Eleve, classesDesEleves);
      inserer = lien != nullptr;
      if (inserer && Contexte.Fusion) inserer = !PeriodeCloturee(lien->Periode);
    }
    if (inserer && Contexte.Fusion)
      fusionnees.push_back(r);
    else if (inserer)
      InsererEnregistrement(TableNotesDEleve, r);
    if (Contexte.Fusion) AjouterElement(r.Devoir, touches);
    VerifierLecture();
  }
  // A merge's grades go in by student, as the student index keeps them: each goes beside the
  // one before in that index, among the few assignments of the copy in the other.
  std::ranges::stable_sort(fusionnees, [](const TypeNoteDEleve& a, const TypeNoteDEleve& b) {
    return a.Eleve != b.Eleve ? a.Eleve < b.Eleve : a.Devoir < b.Devoir;
  });
  // In one lot; a grade refused as a duplicate is the school's, which gives way to the copy's.
  std::vector<int32_t> statuts(fusionnees.size(), StatutAucun);
  if (!fusionnees.empty())
    AjouterEnregistrements(TableNotesDEleve, fusionnees.data(), static_cast<uint32_t>(fusionnees.size()),
                           sizeof(TypeNoteDEleve), statuts.data(), false);
  int32_t refus = StatutAucun;
  bool ajoutee = false;
  for (std::size_t k = 0; k < fusionnees.size(); ++k) {
    int32_t statut = statuts[k];
    if (statut == StatutDoublon) {
      // Only a grade of an open period gets here, and the school's was to give way to the
      // copy's: the merge takes the copy's value rather than abandoning the school base.
      *TableNotesDEleve = fusionnees[k];
      ChercherCle(TableNotesDEleve, 1);
      statut = StatutTable;
      if (StatutTable == StatutTrouve) {
        TableNotesDEleve->Note = fusionnees[k].Note;
        ModifierEnregistrement(TableNotesDEleve);
        statut = StatutTable;
      }
    }
    if (statut >= 0) ajoutee = true;
    else if (refus >= 0) refus = statut;
  }
  if (ajoutee) MarquerBaseModifiee();
  if (!fusionnees.empty()) {
    StatutTable = refus;
    VerifierLecture();
  }
  if (chargement) chargement->Terminer();
  if (Contexte.Fusion) {
    const TypeTableauIndices attente = PrendreStatistiquesEnAttente();
    for (uint32_t k = 1; k <= attente.Nombre; ++k) AjouterElement(attente[k], touches);
    for (uint32_t k = 1; k <= touches.Nombre; ++k) CalculerStatistiquesDevoirNumero(touches[k]);
  } else {
    CalculerStatistiquesDevoirs();
  }
}

bool AjouterNoteDEleve() {
  EditionBase edition;
  if (TableNotesDEleve == nullptr) return false;
  AjouterEnregistrement(TableNotesDEleve);
  if (StatutTable != StatutTrouve) return false;
  edition.Valider();
  return true;
}

bool PeriodeDeLaNoteCloturee(uint32_t Eleve, uint32_t Devoir) {
  if (TableRelationsDevoirService == nullptr) return false;
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  bool fermee = false;
  if (EleveDansClasseDuDevoir(Eleve, Devoir)) {
    fermee = PeriodeCloturee(TableRelationsDevoirService->Periode);
  } else {
    PremierEnregistrement(TableRelationsDevoirService, 0);
    while (StatutTable > 0 && !fermee) {
      if (TableRelationsDevoirService->Devoir == Devoir && PeriodeCloturee(TableRelationsDevoirService->Periode))
        fermee = true;
      EnregistrementSuivant(TableRelationsDevoirService, 0);
    }
  }
  return fermee;
}

bool EnregistrerNoteDEleve(uint32_t Eleve, uint32_t Devoir, int16_t Note, bool& Change) {
  Change = false;
  if (TableNotesDEleve == nullptr || TableDevoirs == nullptr) return false;
  {
    GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, Devoir);
    if (StatutTable != StatutTrouve || TableDevoirs->Verrouille != 0) return false;
  }
  if (PeriodeDeLaNoteCloturee(Eleve, Devoir)) return false;
  GardePosition garde(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  bool ok = true;
  if (ChercherNoteDEleve(Devoir, Eleve)) {
    if (Note == NoteSansResultat) {
      bool recalculer = false;
      SupprimerNoteDEleve(recalculer);
      ok = !ChercherNoteDEleve(Devoir, Eleve);
      Change = ok;
    } else if (TableNotesDEleve->Note != Note) {
      TypeNoteDEleve n = *TableNotesDEleve;
      n.Note = Note;
      ok = ModifierEntiteCourante(TableNotesDEleve, n);
      Change = ok;
    }
  } else if (Note != NoteSansResultat) {
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Note = Note;
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = Devoir;
    ok = AjouterNoteDEleve();
    Change = ok;
  }
  return ok;
}

void PreparerSaisieNotes() {
  if (TableNotesDEleve != nullptr) PreparerChangements(TableNotesDEleve);
}

void SupprimerNoteDEleve(bool& Recalculer) {
  EditionBase edition;
  if (TableNotesDEleve == nullptr || NumeroEnregistrement(TableNotesDEleve) == 0) return;
  const uint32_t devoir = TableNotesDEleve->Devoir;
  SupprimerEnregistrement(TableNotesDEleve);
  if (StatutTable < 0) return;
  edition.Valider();
  if (Recalculer) CalculerStatistiquesDevoirNumero(devoir);
}

namespace {

// The grades whose 32-bit field at Decalage holds Valeur, on an index that begins with it.
bool ParcourirNotesPar(uint32_t Index, std::size_t Decalage, uint32_t Valeur, FonctionRappel Rappel, void* Donnees) {
  if (TableNotesDEleve == nullptr || Valeur == 0) return false;
  std::vector<uint32_t> notes;
  GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  ViderNoteDEleve(*TableNotesDEleve);
  auto* champ = reinterpret_cast<uint8_t*>(TableNotesDEleve) + Decalage;
  EcrireCardinalChamp(champ, Valeur);
  ChercherCle(TableNotesDEleve, Index);
  while (StatutTable > 0 && LireCardinalChamp(champ) == Valeur) {
    notes.push_back(NumeroEnregistrement(TableNotesDEleve));
    EnregistrementSuivant(TableNotesDEleve, Index);
  }
  bool resultat = false;
  for (uint32_t k : notes) {
    AllerAEnregistrement(TableNotesDEleve, k);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

bool ParcourirNotesDuDevoir(FonctionRappel Rappel, void* Donnees) {
  if (TableDevoirs == nullptr) return false;
  return ParcourirNotesPar(1, offsetof(TypeNoteDEleve, Devoir), NumeroEnregistrement(TableDevoirs), Rappel, Donnees);
}

bool ParcourirNotesDeLEleve(FonctionRappel Rappel, void* Donnees) {
  if (TableEleves == nullptr) return false;
  return ParcourirNotesPar(2, offsetof(TypeNoteDEleve, Eleve), NumeroEnregistrement(TableEleves), Rappel, Donnees);
}

uint32_t NombreNotesDeLEleve() {
  int32_t n = 0;
  ParcourirNotesDeLEleve(RappelCompteur, &n);
  return static_cast<uint32_t>(n);
}

bool ChercherNoteDEleve(uint32_t Devoir, uint32_t Eleve) {
  if (TableNotesDEleve == nullptr) return false;
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Devoir = Devoir;
  TableNotesDEleve->Eleve = Eleve;
  ChercherCle(TableNotesDEleve, 1);
  return StatutTable == StatutTrouve;
}

void SupprimerNotesDeLEleve(bool& Recalculer) {
  ParcourirNotesDeLEleve([](void* Donnees) {
    SupprimerNoteDEleve(*static_cast<bool*>(Donnees));
    return false;
  }, &Recalculer);
}

// In index-1 order; a teacher copy's set holds record numbers.
namespace {

// Whether the identifiers of the live records (0 for a number not live) rise with their
// record numbers; false without the save's arrays.
bool NumerosDansLOrdreDesIdentifiants(const std::vector<uint32_t>* Identifiants) {
  if (Identifiants == nullptr) return false;
  uint32_t precedent = 0;
  for (const uint32_t id : *Identifiants) {
    if (id == 0) continue;
    if (id <= precedent) return false;
    precedent = id;
  }
  return true;
}

}  // namespace

void EcrireTableNotesDEleve(TFluxEcriture& Flux, const TypeTableauIndices* Numeros) {
  if (TableNotesDEleve == nullptr) return;
  auto ecrire = [&Flux]() {
    TypeNoteDEleve r = *TableNotesDEleve;
    ChampVersIdentifiant(&r.Devoir, SectionDevoirs);
    ChampVersIdentifiant(&r.Eleve, SectionEleves);
    Flux.Ecrire(&r, sizeof r);
  };
  GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  if (Numeros != nullptr) {
    for (uint32_t i = 1; i <= Numeros->Nombre; ++i) {
      AllerAEnregistrement(TableNotesDEleve, (*Numeros)[i]);
      if (StatutTable == StatutTrouve) ecrire();
    }
  } else if (!NumerosDansLOrdreDesIdentifiants(IdentifiantsParNumero(SectionDevoirs)) ||
             !NumerosDansLOrdreDesIdentifiants(IdentifiantsParNumero(SectionEleves))) {
    // Index 1 orders record numbers; the file holds identifiers, in their order. When the
    // numbers do not follow the identifiers (a file read with its students or assignments out
    // of order), the grades are put in the identifiers' order before they are written.
    const std::vector<uint32_t>* devoirs = IdentifiantsParNumero(SectionDevoirs);
    const std::vector<uint32_t>* eleves = IdentifiantsParNumero(SectionEleves);
    std::vector<TypeNoteDEleve> notes;
    notes.reserve(NombreEnregistrements(TableNotesDEleve));
    struct Collecte {
      std::vector<TypeNoteDEleve>& Notes;
      const std::vector<uint32_t>* Devoirs;
      const std::vector<uint32_t>* Eleves;
    } c{notes, devoirs, eleves};
    ParcourirIndexParSuites(TableNotesDEleve, 1, [](void* Donnees, const void* Premier, uint32_t Nombre) {
      Collecte& c = *static_cast<Collecte*>(Donnees);
      const auto* octets = static_cast<const uint8_t*>(Premier);
      for (uint32_t j = 0; j < Nombre; ++j) {
        TypeNoteDEleve r;
        std::memcpy(&r, octets + j * sizeof r, sizeof r);
        // The first through the lookup, for its effects on the two tables, as below.
        if (c.Notes.empty() || c.Devoirs == nullptr || c.Eleves == nullptr) {
          ChampVersIdentifiant(&r.Devoir, SectionDevoirs);
          ChampVersIdentifiant(&r.Eleve, SectionEleves);
        } else {
          r.Devoir = r.Devoir < c.Devoirs->size() ? (*c.Devoirs)[r.Devoir] : 0u;
          r.Eleve = r.Eleve < c.Eleves->size() ? (*c.Eleves)[r.Eleve] : 0u;
        }
        c.Notes.push_back(r);
      }
    }, &c);
    std::sort(notes.begin(), notes.end(), [](const TypeNoteDEleve& a, const TypeNoteDEleve& b) {
      return a.Devoir != b.Devoir ? a.Devoir < b.Devoir : a.Eleve < b.Eleve;
    });
    Flux.Ecrire(notes.data(), notes.size() * sizeof(TypeNoteDEleve));
  } else {
    // In the order of index 1, each grade read where it is stored: the table is not moved.
    // The first grade's references go through ChampVersIdentifiant, whose effects on the
    // two tables are the same for every grade; the others read the save's arrays.
    struct Ecriture {
      TFluxEcriture& Flux;
      const std::vector<uint32_t>* Devoirs;
      const std::vector<uint32_t>* Eleves;
      bool Premier = true;
    } e{Flux, IdentifiantsParNumero(SectionDevoirs), IdentifiantsParNumero(SectionEleves)};
    // Runs of grades laid side by side, sizeof apart (an even size is the stored size).
    static_assert(sizeof(TypeNoteDEleve) % 2 == 0);
    ParcourirIndexParSuites(TableNotesDEleve, 1, [](void* Donnees, const void* Premier, uint32_t Nombre) {
      Ecriture& e = *static_cast<Ecriture*>(Donnees);
      const auto* notes = static_cast<const uint8_t*>(Premier);
      uint8_t* sortie = e.Flux.Reserver(std::size_t{Nombre} * sizeof(TypeNoteDEleve));
      uint32_t j = 0;
      if (e.Premier || e.Devoirs == nullptr || e.Eleves == nullptr) {
        for (; j < Nombre; ++j) {
          TypeNoteDEleve r;
          std::memcpy(&r, notes + j * sizeof r, sizeof r);
          ChampVersIdentifiant(&r.Devoir, SectionDevoirs);
          ChampVersIdentifiant(&r.Eleve, SectionEleves);
          std::memcpy(sortie + j * sizeof r, &r, sizeof r);
          if (e.Devoirs != nullptr && e.Eleves != nullptr) {
            ++j;
            break;
          }
        }
        e.Premier = false;
        if (j == Nombre) return;
      }
      const uint32_t* devoirs = e.Devoirs->data();
      const uint32_t* eleves = e.Eleves->data();
      const std::size_t nombreDevoirs = e.Devoirs->size();
      const std::size_t nombreEleves = e.Eleves->size();
      // Field by field: a whole-record copy read back over two smaller writes would stall.
      constexpr std::size_t champEleve = offsetof(TypeNoteDEleve, Eleve);
      constexpr std::size_t champDevoir = offsetof(TypeNoteDEleve, Devoir);
      static_assert(champEleve == 4 && champDevoir == 8 && sizeof(TypeNoteDEleve) == 12);
      for (; j < Nombre; ++j) {
        const uint8_t* note = notes + j * sizeof(TypeNoteDEleve);
        // Grades read once, from far down the memory hierarchy: the lines ahead asked for early.
        __builtin_prefetch(note + 768);
        uint8_t* ecrite = sortie + j * sizeof(TypeNoteDEleve);
        uint32_t tete, eleve, devoir;
        std::memcpy(&tete, note, sizeof tete);
        std::memcpy(&eleve, note + champEleve, sizeof eleve);
        std::memcpy(&devoir, note + champDevoir, sizeof devoir);
        eleve = eleve < nombreEleves ? eleves[eleve] : 0u;
        devoir = devoir < nombreDevoirs ? devoirs[devoir] : 0u;
        std::memcpy(ecrite, &tete, sizeof tete);
        std::memcpy(ecrite + champEleve, &eleve, sizeof eleve);
        std::memcpy(ecrite + champDevoir, &devoir, sizeof devoir);
      }
    }, &e);
  }
}

// ---- Predicates and counts ----

namespace {

bool NoteDeLEleveCourant() {
  return TableNotesDEleve != nullptr && TableEleves != nullptr && NumeroEnregistrement(TableNotesDEleve) != 0 &&
         TableNotesDEleve->Eleve == NumeroEnregistrement(TableEleves);
}

}  // namespace

bool EstNoteDeLEleve() { return NoteDeLEleveCourant(); }
bool EstNoteNumeriqueDeLEleve() { return NoteDeLEleveCourant() && EstNote(TableNotesDEleve->Note); }
bool EstAbsenceDeLEleve() { return NoteDeLEleveCourant() && TableNotesDEleve->Note == NoteAbsent; }
bool EstDispenseDeLEleve() { return NoteDeLEleveCourant() && TableNotesDEleve->Note == NoteDispense; }
bool EstNonNoteDeLEleve() { return NoteDeLEleveCourant() && TableNotesDEleve->Note == NoteNonNotee; }

namespace {

struct ComptageParents {
  bool PeriodesSelectionnees;
  std::vector<uint32_t> Parents;
};

bool AuMoinsUnDevoir(void*) { return true; }

bool CompterParentAvecDevoirs(void* Donnees) {
  auto& c = *static_cast<ComptageParents*>(Donnees);
  if (!EstServicePrincipal()) return false;
  const uint32_t parent = TableServices->Parent;
  for (uint32_t p : c.Parents)
    if (p == parent) return false;
  if (ParcourirDevoirsDuService(AuMoinsUnDevoir, nullptr, true, nullptr, c.PeriodesSelectionnees, false, false))
    c.Parents.push_back(parent);
  return false;
}

}  // namespace

uint32_t NombreServicesAvecDevoirsDuProfesseur(bool PeriodesSelectionnees) {
  ComptageParents c{PeriodesSelectionnees, {}};
  ParcourirServicesDuProfesseur(CompterParentAvecDevoirs, &c);
  return static_cast<uint32_t>(c.Parents.size());
}

uint32_t NombreServicesAvecDevoirsDuGroupe(bool PeriodesSelectionnees) {
  ComptageParents c{PeriodesSelectionnees, {}};
  ParcourirServicesDuGroupe(CompterParentAvecDevoirs, &c);
  return static_cast<uint32_t>(c.Parents.size());
}

uint32_t NombreServicesAvecDevoirsDeLaClasse(bool PeriodesSelectionnees) {
  ComptageParents c{PeriodesSelectionnees, {}};
  ParcourirServicesDeLaClasse(CompterParentAvecDevoirs, &c, true);
  return static_cast<uint32_t>(c.Parents.size());
}

namespace {

struct ArgumentsEntreDates {
  FonctionRappel Rappel;
  void* Donnees;
  TypeDate Debut, Fin;
};

bool RelaisEntreDates(void* Donnees) {
  auto& a = *static_cast<ArgumentsEntreDates*>(Donnees);
  bool dedans;
  {
    GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, TableNotesDEleve->Devoir);
    dedans = StatutTable == StatutTrouve && TableDevoirs->Date >= a.Debut && TableDevoirs->Date <= a.Fin;
  }
  return dedans && a.Rappel(a.Donnees);
}

}  // namespace

bool ParcourirNotesDeLEleveEntreDates(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin) {
  if (Fin == 0 || TableDevoirs == nullptr) return false;
  ArgumentsEntreDates a{Rappel, Donnees, Debut, Fin};
  return ParcourirNotesDeLEleve(RelaisEntreDates, &a);
}

// ---- Single grades ----

bool SupprimerNoteDeLaClasse(void* Donnees) {
  if (TableNotesDEleve == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableNotesDEleve) == 0) return false;
  const uint32_t classe = *static_cast<const uint32_t*>(Donnees);
  bool dansLaClasse;
  {
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, TableNotesDEleve->Eleve);
    dansLaClasse = StatutTable == StatutTrouve && TableEleves->Annees[1].Classe == classe;
  }
  if (dansLaClasse) {
    bool recalculer = true;
    SupprimerNoteDEleve(recalculer);
  }
  return false;
}

bool SupprimerNotePeriodeOuverte(void* Donnees) {
  if (TableNotesDEleve == nullptr || NumeroEnregistrement(TableNotesDEleve) == 0) return false;
  bool cloturee = false;
  {
    GardePosition gardeLiens(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
    if (EleveDansClasseDuDevoir(TableNotesDEleve->Eleve, TableNotesDEleve->Devoir))
      cloturee = PeriodeCloturee(TableRelationsDevoirService->Periode);
  }
  if (!cloturee) SupprimerNoteDEleve(*static_cast<bool*>(Donnees));
  return false;
}

bool EleveANoteDansDevoir() {
  if (TableDevoirs == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableDevoirs) == 0) return false;
  if (!DevoirDansPeriodeSelectionnee(0)) return false;
  GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  const bool trouve = ChercherNoteDEleve(NumeroEnregistrement(TableDevoirs), NumeroEnregistrement(TableEleves));
  return trouve;
}
