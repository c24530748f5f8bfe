// Doubly linked list of pointers; the list does not own the data. Positions are 1-based.
#pragma once

// Nodes and list are plain structures: a null Precedent or Suivant marks an end, and the list
// keeps its two ends but no count, so NombreNoeuds has to walk it.
struct TypeNoeud {
  void* Donnee = nullptr;
  TypeNoeud* Suivant = nullptr;
  TypeNoeud* Precedent = nullptr;
};

struct TypeListe {
  TypeNoeud* Tete = nullptr;
  TypeNoeud* Queue = nullptr;
};

TypeListe* CreerListe();
void DetruireListe(TypeListe*& Liste);
TypeNoeud* CreerNoeud();
// The node is deleted even when it is in no list; only the unlinking depends on Liste.
void DetruireNoeud(TypeNoeud* Noeud, TypeListe* Liste);
bool ListeContientNoeud(const TypeNoeud* Noeud, const TypeListe* Liste);
void DetacherNoeud(TypeNoeud* Noeud, TypeListe* Liste);
void InsererNoeud(TypeNoeud* Noeud, int Position, TypeListe* Liste);
// The node comes back unlinked and is the caller's to destroy; null when Position is below 1 or
// past the end.
TypeNoeud* ExtraireNoeud(int Position, TypeListe* Liste);
int RangNoeud(const TypeNoeud* Noeud, const TypeListe* Liste);
TypeNoeud* NiemeNoeud(int Position, const TypeListe* Liste);
int NombreNoeuds(const TypeListe* Liste);
