// The column-name tables of the resource lists and the lists' sort tables: a list turns the
// column under its sort cursor into a criterion number and orders its rows through a table.
#pragma once

#include "ChaineCourte.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeLigneTri {
  ChaineCourte<40> CleTri1;
  ChaineCourte<40> CleTri2;
  ChaineCourte<40> CleTri3;
  uint32_t NumeroLigne;  // record number of the listed record
  int32_t ValeurLigne;   // kept by the list for its own use
};
#pragma pack(pop)
static_assert(sizeof(TypeLigneTri) == 131);

// Index of the name in the list's column-name table (exact, case-sensitive, cut to 30
// characters); 0, the placeholder column, for an unknown name.
uint8_t NumeroColonneMatiere(const QString& Nom);
uint8_t NumeroColonneClasse(const QString& Nom);
uint8_t NumeroColonneGroupe(const QString& Nom);

// Frees the table when it exists, then creates it empty: index 1 the three keys (ties in
// record-number order), index 2 the record number (unique).
void CreerTableTri(TypeLigneTri*& Table);
void DetruireTableTri(TypeLigneTri*& Table);
// The first 40 characters of the text.
void CleDeTri(const QString& Texte, ChaineCourte<40>& Cle);
