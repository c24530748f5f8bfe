/*
 * Stores the telephone contacts of students in a table with a single index and moves them to and
 * from the base file. Each contact refers to a student by identifier in the file and by record
 * number in memory, so students must be loaded first for the link to be found.
 */
#include "KalTelephoneEleve.h"

#include "KalEntite.h"

#include <cstddef>
#include <cstring>

TypeTelephoneEleve* TableTelephonesEleve = nullptr;
TPile PileTelephonesEleve;
int32_t& CompteurTelephonesEleve = DerniersIdentifiants.Valeurs[23];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeTelephoneEleve, Identite), 45},
    {offsetof(TypeTelephoneEleve, TelephonePersonnel), 20},
    {offsetof(TypeTelephoneEleve, TelephoneProfessionnel), 20},
};

// The one reference of the record. Reading and writing share this entry, which keeps the two
// conversions matched.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeTelephoneEleve, Eleve), SectionEleves},
};

}  // namespace

void ViderTelephoneEleve(TypeTelephoneEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeTelephoneEleve));
}

void DetruireTableTelephonesEleve() { DetruireTableEntite(TableTelephonesEleve); }

void CreerTableTelephonesEleve() { CreerTableEntite(TableTelephonesEleve, 1); }

void EmpilerPositionTelephonesEleve() { EmpilerPositionEntite(TableTelephonesEleve, PileTelephonesEleve); }

void DepilerPositionTelephonesEleve() { DepilerPositionEntite(TableTelephonesEleve, PileTelephonesEleve); }

uint32_t NombreTelephonesEleve() { return NombreEntite(TableTelephonesEleve); }

int64_t TailleTelephonesEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeTelephoneEleve)); }

void LireTableTelephonesEleve(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableTelephonesEleve, SectionTelephonesEleve, sizeof(TypeTelephoneEleve), ModeFusion::Ignorer, std::span<const ChampChaine>(Chaines),
                  LireEnregistrementBrut<TypeTelephoneEleve>,
                  [](TypeTelephoneEleve& r) {
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    // A contact whose student was not found has 0 here and is refused, so none is
                    // loaded without a student.
                    return r.Eleve != 0;
                  });
}

void EcrireTableTelephonesEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableTelephonesEleve, PileTelephonesEleve, [](TFluxEcriture& F, TypeTelephoneEleve& r) {
    // The student's record number becomes an identifier again before the bytes are written.
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    F.Ecrire(&r, sizeof r);
  });
}
