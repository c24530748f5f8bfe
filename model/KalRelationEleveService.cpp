/*
 * Manages the table that attaches an Eleve to a service-period link, with its loading, saving and
 * identifier counter. Lien points to a record of the period-service relation, not to a service
 * directly. Both references are record numbers in memory and identifiers in the file, converted
 * one field at a time instead of through a descriptor array. Only index 1 exists, so no key is
 * defined after creation.
 */
#include "KalRelationEleveService.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationEleveService* TableRelationsEleveService = nullptr;
TPile PileRelationsEleveService;
int32_t& CompteurRelationsEleveService = DerniersIdentifiants.Valeurs[29];

namespace {

}  // namespace

void ViderRelationEleveService(TypeRelationEleveService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationEleveService));
}

void DetruireTableRelationsEleveService() { DetruireTableEntite(TableRelationsEleveService); }

void CreerTableRelationsEleveService() { CreerTableEntite(TableRelationsEleveService, 1); }

void EmpilerPositionRelationsEleveService() { EmpilerPositionEntite(TableRelationsEleveService, PileRelationsEleveService); }

void DepilerPositionRelationsEleveService() { DepilerPositionEntite(TableRelationsEleveService, PileRelationsEleveService); }

uint32_t NombreRelationsEleveService() { return NombreEntite(TableRelationsEleveService); }

int64_t TailleRelationsEleveService(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationEleveService)); }

void LireTableRelationsEleveService(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(
      Flux, n, TableRelationsEleveService, SectionRelationsEleveService, sizeof(TypeRelationEleveService),
      ModeFusion::Generique, std::span<const ChampChaine>(), LireEnregistrementBrut<TypeRelationEleveService>,
      [](TypeRelationEleveService& r) {
        // The result is stored first so that Eleve is converted even when Lien fails; joining the
        // two calls with && would skip the second. Only Lien decides what the loader is told.
        bool lien = ChampVersEnregistrement(&r.Lien, SectionRelationsPeriodeService);
        ChampVersEnregistrement(&r.Eleve, SectionEleves);
        return lien;
      },
      [](const TypeRelationEleveService& r) {
        // Keeps the counter at the highest identifier loaded: from 7, a record numbered 12 raises
        // it to 12, and a later 9 leaves it there. The cast makes the comparison unsigned on both
        // sides.
        if (static_cast<uint32_t>(CompteurRelationsEleveService) < r.Identifiant)
          CompteurRelationsEleveService = static_cast<int32_t>(r.Identifiant);
      });
}

void EcrireTableRelationsEleveService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsEleveService, PileRelationsEleveService,
                    [](TFluxEcriture& F, TypeRelationEleveService& r) {
                      // Both fields must be back to identifiers before the raw bytes of r are
                      // written.
                      ChampVersIdentifiant(&r.Eleve, SectionEleves);
                      ChampVersIdentifiant(&r.Lien, SectionRelationsPeriodeService);
                      F.Ecrire(&r, sizeof r);
                    });
}
