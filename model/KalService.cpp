/*
 * Loads, links and saves services and sub-services, which share one record type told apart by
 * EstService. References are identifiers in the file and record numbers in memory: ResoudreService
 * converts them on loading and IdentifierService converts them back on writing. The section
 * follows index 2, so a sub-service finds its parent already loaded, whereas a service's own
 * parent is settled only after its insertion.
 */
#include "KalService.h"

#include "KalEntite.h"
#include "KalProfesseur.h"

#include <cstddef>
#include <cstring>

TypeService* TableServices = nullptr;
TPile PileServices;
// An alias of one slot of the shared array of last identifiers: changing either changes the other.
int32_t& CompteurServices = DerniersIdentifiants.Valeurs[27];

namespace {

// Before 1.0.5.0 the visible byte is not stored; before 1.0.2.0 neither are the grouping's
// average and the optional flag.
void LireService(TFluxLecture& Flux, TypeService& r) {
  // Defaults come first, so that fields an older base does not store keep them, for example
  // Visible at 1.
  ViderService(r);
  uint8_t brut[sizeof(TypeService)];
  Flux.Lire(brut, sizeof brut);
  if (!VersionBaseAnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  auto* o = reinterpret_cast<uint8_t*>(&r);
  std::memcpy(o, brut, 4);
  // From offset 4, 5 bytes end at AfficherMoyenneMatiere; 7 bytes also take
  // AfficherMoyenneGroupement and Optionnel. Visible, at offset 11, is left alone in both cases.
  std::memcpy(o + 4, brut + 4, VersionBaseAnterieureA(1, 0, 2, 0) ? 5 : 7);
  // The ten 32-bit fields from Parent to RangGroupement, then the coefficient at offset 52.
  std::memcpy(o + 12, brut + 12, 40);
  std::memcpy(o + 52, brut + 52, 2);
}

bool ResoudreService(TypeService& r) {
  bool garder = ChampVersEnregistrement(&r.Professeur, SectionProfesseurs);
  // The call stands before the && so that it runs even when an earlier reference has failed.
  garder = ChampVersEnregistrement(&r.Classe, SectionClasses) && garder;
  garder = ChampVersEnregistrement(&r.Groupe, SectionGroupes) && garder;
  if (!garder) return false;
  if (r.EstService != 0) {
    // A service without a subject takes identifier 1, which is then converted like any other.
    if (r.Matiere == 0) r.Matiere = 1;
    ChampVersEnregistrement(&r.Matiere, SectionMatieres);
  } else {
    ChampVersEnregistrement(&r.Matiere, SectionSousMatieres);
    if (r.Matiere == 0) return false;
    // Only a sub-service's parent is converted here; a service may be its own parent and is not in
    // the table yet.
    ChampVersEnregistrement(&r.Parent, SectionServices);
  }
  ChampVersEnregistrement(&r.RelationMatiereMEF, SectionRelationsMatiereMEF);
  ChampVersEnregistrement(&r.Rattachement, SectionServices);
  ChampVersEnregistrement(&r.SurMatiere, SectionSurMatieres);
  // Except in teacher copy mode, the stored visibility is replaced. A service is hidden only when
  // MasquerAutresProfs is set and either EntreeEnseignant is true or a teacher is current outside
  // a teacher copy.
  if (!ModeCopieProfesseur)
    r.Visible = MasquerAutresProfs != 0 && (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur)) ? 0 : 1;
  return true;
}

// Converts r in place, so callers pass a copy: the table's record must keep its record numbers.
void IdentifierService(TFluxEcriture& Flux, TypeService& r) {
  ChampVersIdentifiant(&r.Parent, SectionServices);
  ChampVersIdentifiant(&r.Rattachement, SectionServices);
  ChampVersIdentifiant(&r.Matiere, r.EstService != 0 ? SectionMatieres : SectionSousMatieres);
  ChampVersIdentifiant(&r.SurMatiere, SectionSurMatieres);
  ChampVersIdentifiant(&r.Professeur, SectionProfesseurs);
  ChampVersIdentifiant(&r.Classe, SectionClasses);
  ChampVersIdentifiant(&r.Groupe, SectionGroupes);
  ChampVersIdentifiant(&r.RelationMatiereMEF, SectionRelationsMatiereMEF);
  Flux.Ecrire(&r, sizeof r);
}

}  // namespace

void ViderService(TypeService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeService));
  Enregistrement.EstService = 1;
  Enregistrement.AfficherMoyenneMatiere = 1;
  Enregistrement.Visible = 1;
  // 256 is 1.00, with whole points in the high byte and hundredths in the low byte.
  Enregistrement.Coefficient = 256;
}

void DetruireTableServices() { DetruireTableEntite(TableServices); }

void CreerTableServices() {
  CreerTableEntite(TableServices, 2);
  // Index 2 gives the order of the section: unattached first, services before sub-services,
  // then by parent and identifier, so that a parent is always read before its children.
  DefinirIndex(TableServices, 2, 5, false);
  DefinirCle(TableServices, 2, 1, &TableServices->Supprime, 1, ComparaisonBooleens);
  DefinirCle(TableServices, 2, 2, &TableServices->Rattachement, 4, ComparaisonCardinaux);
  // The inverted comparison puts EstService 1 ahead of 0, which places services before their
  // sub-services.
  DefinirCle(TableServices, 2, 3, &TableServices->EstService, 1, ComparaisonBooleensInverses);
  DefinirCle(TableServices, 2, 4, &TableServices->Parent, 4, ComparaisonCardinaux);
  DefinirCle(TableServices, 2, 5, &TableServices->Identifiant, 4, ComparaisonCardinaux);
}

void EmpilerPositionServices() { EmpilerPositionEntite(TableServices, PileServices); }

void DepilerPositionServices() { DepilerPositionEntite(TableServices, PileServices); }

uint32_t NombreServices() { return NombreEntite(TableServices); }

int64_t TailleServices(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeService)); }

void LireTableServices(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableServices, SectionServices, sizeof(TypeService), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireService, ResoudreService, [](const TypeService& r) {
                    if (r.EstService == 0) return;
                    // A service's parent is itself or its group service, known once it is inserted.
                    uint32_t parent = r.Parent;
                    // r.Parent still holds the identifier from the file; the record number found
                    // replaces it in the inserted record.
                    EnregistrementDIdentifiant(parent, SectionServices);
                    TableServices->Parent = parent;
                    ModifierEnregistrement(TableServices);
                  });
}

// In index-2 order; a teacher copy's set holds positions in index 2.
void EcrireTableServices(TFluxEcriture& Flux, const TypeTableauIndices* Positions) {
  if (TableServices == nullptr) return;
  EmpilerPositionServices();
  try {
    if (Positions != nullptr) {
      for (uint32_t i = 1; i <= Positions->Nombre; ++i) {
        AllerAPosition(TableServices, 2, (*Positions)[i]);
        // A position that yields no record is skipped, and the remaining positions are still
        // written.
        if (StatutTable <= 0) continue;
        TypeService r = *TableServices;
        IdentifierService(Flux, r);
      }
    } else {
      PremierEnregistrement(TableServices, 2);
      while (StatutTable > 0) {
        TypeService r = *TableServices;
        IdentifierService(Flux, r);
        EnregistrementSuivant(TableServices, 2);
      }
    }
  } catch (...) {
    DepilerPositionServices();
    throw;
  }
  DepilerPositionServices();
}
