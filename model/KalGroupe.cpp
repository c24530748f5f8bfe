#include "KalGroupe.h"

#include "KalEntite.h"
#include "KalClasse.h"
#include "KalProfesseur.h"

#include <cstddef>
#include <cstring>

TypeGroupe* TableGroupes = nullptr;
TPile PileGroupes;
int32_t& CompteurGroupes = DerniersIdentifiants.Valeurs[5];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeGroupe, Nom), 16},
};

// Before 1.0.5.0 the notation type is at +22 and there is no visible flag.
void LireGroupe(TFluxLecture& Flux, TypeGroupe& r) {
  ViderGroupe(r);
  uint8_t brut[sizeof(TypeGroupe)];
  Flux.Lire(brut, sizeof brut);
  if (!VersionBaseAnterieureA(1, 0, 5, 0)) {
    std::memcpy(static_cast<void*>(&r), brut, sizeof r);
    return;
  }
  std::memcpy(&r.Identifiant, brut, 4);
  std::memcpy(&r.Nom, brut + 4, sizeof r.Nom);
  r.Extrait = brut[21];
  r.TypeNotation = brut[22];
}

}  // namespace

void ViderGroupe(TypeGroupe& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeGroupe));
  Enregistrement.Extrait = 1;
  Enregistrement.Visible = 1;
  Enregistrement.TypeNotation = TypeNotationParDefaut;
}

void DetruireTableGroupes() { DetruireTableEntite(TableGroupes); }

void CreerTableGroupes() { CreerTableEntite(TableGroupes, 1); }

void EmpilerPositionGroupes() { EmpilerPositionEntite(TableGroupes, PileGroupes); }

void DepilerPositionGroupes() { DepilerPositionEntite(TableGroupes, PileGroupes); }

uint32_t NombreGroupes() { return NombreEntite(TableGroupes); }

int64_t TailleGroupes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeGroupe)); }

void LireTableGroupes(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableGroupes, SectionGroupes, sizeof(TypeGroupe), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireGroupe,
                  [](TypeGroupe& r) {
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extrait = 1;
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    return true;
                  });
}

void EcrireTableGroupes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableGroupes, PileGroupes, [copie](TFluxEcriture& F, TypeGroupe& r) {
    if (copie) r.Extrait = 1;
    F.Ecrire(&r, sizeof r);
  });
}
