/*
 * Keeps the table of classes and moves it between the base file and memory. Reading converts older
 * layouts, resolves the references to template, level and main teacher, then recomputes what the
 * current user may see. Writing turns the references back for the file. ViderClasse supplies the
 * defaults, which also fill fields absent from older files.
 */
#include "KalClasse.h"

#include "KalEntite.h"
#include "KalProfesseur.h"

#include <cstddef>
#include <cstring>

TypeClasse* TableClasses = nullptr;
TPile PileClasses;
int32_t& CompteurClasses = DerniersIdentifiants.Valeurs[4];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypeClasse, Nom), 16},
};

constexpr ReferenceChamp References[] = {
    {offsetof(TypeClasse, Bulletin), SectionBulletins},
    {offsetof(TypeClasse, Niveau), SectionNiveaux},
    {offsetof(TypeClasse, ProfesseurPrincipal), SectionProfesseurs},
};

// Before 1.0.5.0 the name starts at +5 and the notation type is at +22 (no visible flag);
// before 1.0.4.0 the record ends at +40 (no council dates).
void LireClasse(TFluxLecture& Flux, TypeClasse& r) {
  // The defaults come first because an older record has no Visible byte: it keeps the 1 set here.
  ViderClasse(r);
  if (!VersionBaseAnterieureA(1, 0, 5, 0)) {
    Flux.Lire(&r, sizeof r);
    return;
  }
  // Zeroed so that a 40-byte record, which stops before the council dates, gives three dates of 0.
  uint8_t brut[sizeof(TypeClasse)] = {};
  Flux.Lire(brut, VersionBaseAnterieureA(1, 0, 4, 0) ? 40 : 64);
  std::memcpy(&r.Identifiant, brut, 4);
  r.Extraite = brut[4];
  // The name takes 17 bytes, 5 to 21, just before the notation type at 22. In memory both sit one
  // byte further, after Visible.
  std::memcpy(&r.Nom, brut + 5, sizeof r.Nom);
  r.TypeNotation = brut[22];
  std::memcpy(&r.Bulletin, brut + 24, 4);
  std::memcpy(&r.Niveau, brut + 28, 4);
  std::memcpy(&r.ProfesseurPrincipal, brut + 32, 4);
  r.MiseEnPagePropre = brut[36];
  std::memcpy(&r.DatesConseil, brut + 40, sizeof r.DatesConseil);
}

}  // namespace

void ViderClasse(TypeClasse& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeClasse));
  Enregistrement.Extraite = 1;
  Enregistrement.Visible = 1;
  Enregistrement.TypeNotation = TypeNotationParDefaut;
  // Record 1 of the templates.
  Enregistrement.Bulletin = 1;
}

void DetruireTableClasses() { DetruireTableEntite(TableClasses); }

void CreerTableClasses() { CreerTableEntite(TableClasses, 1); }

void EmpilerPositionClasses() { EmpilerPositionEntite(TableClasses, PileClasses); }

void DepilerPositionClasses() { DepilerPositionEntite(TableClasses, PileClasses); }

uint32_t NombreClasses() { return NombreEntite(TableClasses); }

int64_t TailleClasses(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeClasse)); }

void LireTableClasses(TFluxLecture& Flux, int32_t n) {
  LireTableEntite(Flux, n, TableClasses, SectionClasses, sizeof(TypeClasse), ModeFusion::Generique, std::span<const ChampChaine>(Chaines), LireClasse,
                  [](TypeClasse& r) {
                    // Must precede the main-teacher test below, which compares the resolved value.
                    // The result is ignored: a class with an unresolved reference is still
                    // accepted.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References));
                    if (ProfesseurCourant != 0 || EntreeEnseignant) r.Extraite = 1;
                    // The value from the file is replaced at each load. A class is hidden when
                    // MasquerAutresProfs is set, its name is not empty, and either
                    // EntreeEnseignant holds or a teacher is current outside a teacher's copy. The
                    // reserved record 1, with its empty name, thus stays visible.
                    r.Visible = MasquerAutresProfs != 0 && r.Nom.Longueur != 0 &&
                                        (EntreeEnseignant || (ProfesseurCourant != 0 && !EstCopieProfesseur))
                                    ? 0
                                    : 1;
                    // Raises the flag as soon as one class matches; nothing here lowers it.
                    if (EstCopieProfesseur && r.ProfesseurPrincipal == ProfesseurCourant) EstProfesseurPrincipal = true;
                    return true;
                  });
}

void EcrireTableClasses(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  // A partial write in teacher-copy mode marks the written classes as extracted, whatever their
  // own flag.
  bool copie = Identifiants != nullptr && ModeCopieProfesseur;
  EcrireTableEntite(Flux, Identifiants, TableClasses, PileClasses, [copie](TFluxEcriture& F, TypeClasse& r) {
    IdentifierReferences(r, std::span<const ReferenceChamp>(References));
    if (copie) r.Extraite = 1;
    F.Ecrire(&r, sizeof r);
  });
}

uint8_t TypeNotationParDefaut = 1;
