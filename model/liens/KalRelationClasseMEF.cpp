/*
 * Links classes to MEF records and answers questions in both directions. Each direction has its
 * own index, and a search starts by clearing the shared record buffer and filling in only the
 * known side. The zero left on the other side sorts first, so the search lands on the first
 * matching link. Lookups and walks save the table position and put it back; adding and deleting do
 * not.
 */
#include "KalRelationClasseMEF.h"

#include "KalClasse.h"
#include "KalEntiteSelection.h"
#include "KalMEF.h"

#include <cstddef>
#include <cstring>

// Null until the table is created, which the lookups, walks and changes below test first. Its
// fields are the current link and also the search key.
TypeRelationClasseMEF* TableRelationsClasseMEF = nullptr;
TPile PileRelationsClasseMEF;
// The last identifier given out, in slot 13 for section 14.
int32_t& CompteurRelationsClasseMEF = DerniersIdentifiants.Valeurs[13];

namespace {

constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseMEF, Classe), SectionClasses},
    {offsetof(TypeRelationClasseMEF, MEF), SectionMEF},
};

}  // namespace

void ViderRelationClasseMEF(TypeRelationClasseMEF& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseMEF));
}

void DetruireTableRelationsClasseMEF() { DetruireTableEntite(TableRelationsClasseMEF); }

void CreerTableRelationsClasseMEF() {
  CreerTableEntite(TableRelationsClasseMEF, 3);
  auto* t = TableRelationsClasseMEF;
  // Class first: the links of a class are contiguous, in order of MEF record number. MEFDeLaClasse
  // depends on that order for its choice.
  DefinirIndex(t, 2, 2, true);
  DefinirCle(t, 2, 1, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->MEF, 4, ComparaisonCardinaux);
  // The same pair reversed, for ParcourirClassesDuMEF.
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->MEF, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Classe, 4, ComparaisonCardinaux);
}

void EmpilerPositionRelationsClasseMEF() { EmpilerPositionEntite(TableRelationsClasseMEF, PileRelationsClasseMEF); }

void DepilerPositionRelationsClasseMEF() { DepilerPositionEntite(TableRelationsClasseMEF, PileRelationsClasseMEF); }

uint32_t NombreRelationsClasseMEF() { return NombreEntite(TableRelationsClasseMEF); }

// Computed in 64 bits, so a large count from a file does not overflow the product.
int64_t TailleRelationsClasseMEF(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseMEF)); }

void LireTableRelationsClasseMEF(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableRelationsClasseMEF, SectionRelationsClasseMEF, sizeof(TypeRelationClasseMEF), ModeFusion::Generique, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeRelationClasseMEF>,
                  [&](TypeRelationClasseMEF& r) {
                    // Resolved first, since the test needs the class number of this base. Outside
                    // a merge a link is kept even with class 0, and a MEF of 0 does not drop a
                    // link in either case.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    // A merged link whose class is unknown here is dropped.
                    return !Contexte.Fusion || r.Classe != 0;
                  });
}

void EcrireTableRelationsClasseMEF(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseMEF, PileRelationsClasseMEF, std::span<const ReferenceChamp>(References));
}

bool AjouterRelationClasseMEF(uint32_t Classe, uint32_t MEF) {
  if (TableRelationsClasseMEF == nullptr) return false;
  // Writes into the shared buffer without saving the position, so a caller that still needs the
  // current link must save it beforehand.
  TableRelationsClasseMEF->Classe = Classe;
  TableRelationsClasseMEF->MEF = MEF;
  return AjouterEntite(TableRelationsClasseMEF, CompteurRelationsClasseMEF);
}

uint32_t MEFDeLaClasse(uint32_t Classe) {
  if (TableRelationsClasseMEF == nullptr || Classe == 0) return 0;
  GardePosition gardeRelationsClasseMEF(EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF);
  ViderRelationClasseMEF(*TableRelationsClasseMEF);
  TableRelationsClasseMEF->Classe = Classe;
  ChercherCle(TableRelationsClasseMEF, 2);
  // The search may stop on the next class, hence the second test. With links (4, 9), (4, 12) and
  // (6, 2), class 4 gives 9, while class 5 reaches (6, 2) and gives 0.
  const uint32_t f = StatutTable > 0 && TableRelationsClasseMEF->Classe == Classe ? TableRelationsClasseMEF->MEF : 0;
  return f;
}

bool ParcourirMEFDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsClasseMEF == nullptr || TableClasses == nullptr || TableMEF == nullptr) return false;
  // The number is copied because the end-of-walk test must not depend on the class that is current
  // later, when a callback may have moved that table.
  const uint32_t c = NumeroEnregistrement(TableClasses);
  if (c == 0) return false;
  GardePosition gardeRelationsClasseMEF(EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF);
  GardePosition gardeMEF(EmpilerPositionMEF, DepilerPositionMEF);
  ViderRelationClasseMEF(*TableRelationsClasseMEF);
  TableRelationsClasseMEF->Classe = c;
  // Starts from the key in the buffer and goes on while the class matches. The last function makes
  // the MEF of each link current for the callback.
  const bool r = ParcourirIndex(TableRelationsClasseMEF, 2, [c](const TypeRelationClasseMEF& l) { return l.Classe == c; },
                                Rappel, Donnees, [] { AllerAEnregistrement(TableMEF, TableRelationsClasseMEF->MEF); });
  return r;
}

bool ParcourirClassesDuMEF(FonctionRappel Rappel, void* Donnees) {
  if (TableRelationsClasseMEF == nullptr || TableClasses == nullptr || TableMEF == nullptr) return false;
  const uint32_t f = NumeroEnregistrement(TableMEF);
  if (f == 0) return false;
  GardePosition gardeRelationsClasseMEF(EmpilerPositionRelationsClasseMEF, DepilerPositionRelationsClasseMEF);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  ViderRelationClasseMEF(*TableRelationsClasseMEF);
  // Mirror of the walk above: the MEF is fixed, index 3 is followed and the table of classes
  // moves, so that is the one saved.
  TableRelationsClasseMEF->MEF = f;
  const bool r = ParcourirIndex(TableRelationsClasseMEF, 3, [f](const TypeRelationClasseMEF& l) { return l.MEF == f; },
                                Rappel, Donnees, [] { AllerAEnregistrement(TableClasses, TableRelationsClasseMEF->Classe); });
  return r;
}

// Returns false whether or not a link was deleted, so a walk using it as callback goes on to the
// end. With no current link it changes nothing.
bool SupprimerRelationClasseMEFCourante(void*) {
  EditionBase edition;
  if (TableRelationsClasseMEF != nullptr && NumeroEnregistrement(TableRelationsClasseMEF) != 0) {
    SupprimerEnregistrement(TableRelationsClasseMEF);
    edition.Valider();
  }
  return false;
}
