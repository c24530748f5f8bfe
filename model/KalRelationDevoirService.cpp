/*
 * Manages the table that ties a Devoir to a Service and a Periode, from creation through loading
 * and saving to release. The global table pointer is also the current record buffer, so its fields
 * double as search keys. In memory the three references hold record numbers; in the file they hold
 * identifiers, and the read and write callbacks convert between the two. Creation has to come
 * before any key definition, because keys are given as addresses inside that buffer.
 */
#include "KalRelationDevoirService.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeRelationDevoirService* TableRelationsDevoirService = nullptr;
TPile PileRelationsDevoirService;
int32_t& CompteurRelationsDevoirService = DerniersIdentifiants.Valeurs[31];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationDevoirService, Service), SectionServices},
    {offsetof(TypeRelationDevoirService, Devoir), SectionDevoirs},
    {offsetof(TypeRelationDevoirService, Periode), SectionPeriodes},
};

}  // namespace

void ViderRelationDevoirService(TypeRelationDevoirService& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationDevoirService));
  // Has to follow the memset, which would put the field back to 0; a cleared record therefore
  // starts on period 1.
  Enregistrement.Periode = 1;
}

void DetruireTableRelationsDevoirService() { DetruireTableEntite(TableRelationsDevoirService); }

void CreerTableRelationsDevoirService() {
  CreerTableEntite(TableRelationsDevoirService, 5);
  auto* t = TableRelationsDevoirService;
  // The 5 requested above covers index 1, given no keys here, and indexes 2 to 5. Index 2 sorts by
  // Devoir then Service, index 3 the other way round: (Devoir 1, Service 9) comes before (Devoir
  // 2, Service 4) in index 2 and after it in index 3.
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

void LireTableRelationsDevoirService(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableRelationsDevoirService, SectionRelationsDevoirService, sizeof(TypeRelationDevoirService), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationDevoirService>,
                  [](TypeRelationDevoirService& r) {
                    // The outcome of resolving all three references is handed back to the loader.
                    return ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                  });
}

void EcrireTableRelationsDevoirService(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsDevoirService, PileRelationsDevoirService, [](TFluxEcriture& F, TypeRelationDevoirService& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
