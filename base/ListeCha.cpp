/*
 * Builds and edits a doubly linked list whose nodes are allocated apart from it and linked in by
 * position. Rank, membership and position lookups walk from Tete, so even detaching a known node
 * costs a pass over the list. ExtraireNoeud hands the node back still allocated, while
 * DetruireNoeud deletes it; neither touches Donnee.
 */
#include "ListeCha.h"

TypeListe* CreerListe() { return new TypeListe; }

// Destroying the head moves Tete to the next node, which is what ends the loop. The caller's
// pointer is then nulled, so a second call does nothing.
void DetruireListe(TypeListe*& Liste) {
  if (Liste == nullptr) return;
  while (Liste->Tete != nullptr) DetruireNoeud(Liste->Tete, Liste);
  delete Liste;
  Liste = nullptr;
}

TypeNoeud* CreerNoeud() { return new TypeNoeud; }

void DetruireNoeud(TypeNoeud* Noeud, TypeListe* Liste) {
  if (Noeud == nullptr) return;
  DetacherNoeud(Noeud, Liste);
  delete Noeud;
}

bool ListeContientNoeud(const TypeNoeud* Noeud, const TypeListe* Liste) {
  return RangNoeud(Noeud, Liste) > 0;
}

void DetacherNoeud(TypeNoeud* Noeud, TypeListe* Liste) {
  // A node that is not in this list keeps its links, and a null Liste also stops here because its
  // rank is 0.
  if (Noeud == nullptr || !ListeContientNoeud(Noeud, Liste)) return;
  if (Noeud->Precedent) Noeud->Precedent->Suivant = Noeud->Suivant;
  if (Noeud->Suivant) Noeud->Suivant->Precedent = Noeud->Precedent;
  if (Liste->Tete == Noeud) Liste->Tete = Noeud->Suivant;
  if (Liste->Queue == Noeud) Liste->Queue = Noeud->Precedent;
  Noeud->Suivant = Noeud->Precedent = nullptr;
}

// With nodes A and B, position 1 or less puts the new node before A, 2 between them, 3 or more
// after B. The node must not be linked already: its old neighbours are not updated.
void InsererNoeud(TypeNoeud* Noeud, int Position, TypeListe* Liste) {
  if (Noeud == nullptr || Liste == nullptr) return;
  if (Position <= 1 || Liste->Tete == nullptr) {
    Noeud->Precedent = nullptr;
    Noeud->Suivant = Liste->Tete;
    if (Liste->Tete) Liste->Tete->Precedent = Noeud;
    Liste->Tete = Noeud;
    if (Liste->Queue == nullptr) Liste->Queue = Noeud;
    return;
  }
  TypeNoeud* apres = NiemeNoeud(Position, Liste);
  if (apres == nullptr) {
    Noeud->Precedent = Liste->Queue;
    Noeud->Suivant = nullptr;
    Liste->Queue->Suivant = Noeud;
    Liste->Queue = Noeud;
    return;
  }
  Noeud->Suivant = apres;
  Noeud->Precedent = apres->Precedent;
  // Position is at least 2 here, so apres is not the head and has a predecessor.
  apres->Precedent->Suivant = Noeud;
  apres->Precedent = Noeud;
}

TypeNoeud* ExtraireNoeud(int Position, TypeListe* Liste) {
  TypeNoeud* n = NiemeNoeud(Position, Liste);
  DetacherNoeud(n, Liste);
  return n;
}

int RangNoeud(const TypeNoeud* Noeud, const TypeListe* Liste) {
  if (Noeud == nullptr || Liste == nullptr) return 0;
  int rang = 1;
  for (const TypeNoeud* n = Liste->Tete; n != nullptr; n = n->Suivant, ++rang)
    if (n == Noeud) return rang;
  return 0;
}

TypeNoeud* NiemeNoeud(int Position, const TypeListe* Liste) {
  if (Liste == nullptr || Position < 1) return nullptr;
  TypeNoeud* n = Liste->Tete;
  for (int i = 1; n != nullptr && i < Position; ++i) n = n->Suivant;
  return n;
}

int NombreNoeuds(const TypeListe* Liste) {
  int n = 0;
  if (Liste)
    for (const TypeNoeud* p = Liste->Tete; p != nullptr; p = p->Suivant) ++n;
  return n;
}
