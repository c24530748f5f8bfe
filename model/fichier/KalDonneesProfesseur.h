// What a teacher's copy holds: the identifier sets of ListesCopieProfesseur filled for one
// teacher, and the walk over a service and its relatives that the marking of a teacher's own
// data reuses.
#pragma once

struct TypeListesCopie;

// Fills the sets for the teacher of the current teacher record (the block allocated empty).
void CollecterDonneesProfesseur(TypeListesCopie& Listes);
// The current service and its relatives (group service, parent's part, attached service,
// parent): each collected into Listes, or, with no block, marked visible with its class and
// group. The services table's position is kept.
void CollecterServiceEtParents(TypeListesCopie* Listes);
// The work on the current service alone (nothing when it is already in the services' set).
void CollecterService(TypeListesCopie* Listes);
