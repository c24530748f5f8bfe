// The column catalogue: for every list shown or printed, the columns it may have and the
// user's settings of each (offered, shown, rank, widths, titles), kept in the side files.
// Beside it, the column-name tables of the lists, their sort tables and the student list's
// cache of group names.
#pragma once

#include "ChaineCourte.h"
#include "Flux.h"

#include <QString>
#include <QStringList>

#include <cstdint>

enum GroupeColonnes : uint8_t { GroupeEcran = 0, GroupeImpression = 1 };

// Bits of TypeColonne::Drapeaux.
constexpr uint8_t ColonneAutorisee = 1;
constexpr uint8_t ColonneAffichee = 2;
constexpr uint8_t ColonneModifiable = 4;
constexpr uint8_t ColonneCreee = 8;  // set at creation, never read

// List kinds: screen (even, group 0) and print (odd, group 1) of each resource list, the
// fields of the student text import, and the prints of groups and classes with their students.
enum GenreListeColonnes : uint8_t {
  GenreMatieresEcran = 0,
  GenreMatieresImpression = 1,
  GenreProfesseursEcran = 2,
  GenreProfesseursImpression = 3,
  GenreGroupesEcran = 4,
  GenreGroupesImpression = 5,
  GenreClassesEcran = 6,
  GenreClassesImpression = 7,
  GenreElevesEcran = 8,
  GenreElevesImpression = 9,
  GenreElevesImport = 10,
  GenreElevesDesGroupes = 11,
  GenreElevesDesClasses = 12,
};
constexpr uint8_t NombreGenresColonnes = 13;

constexpr int NombreLargeursColonne = 10;
constexpr int IndiceLargeurImpression = 9;
// The widest column a side file may give; a wider one takes its default.
constexpr int32_t LargeurColonneMaximale = 4000;

#pragma pack(push, 1)
// One column of one list; also the record of the side files.
struct TypeColonne {
  uint8_t Groupe;
  uint8_t Genre;
  ChaineCourte<30> Nom;
  uint8_t Drapeaux;
  ChaineCourte<5> TitreCourt;
  ChaineCourte<21> TitreLong;
  uint8_t Remplissage[2];
  int32_t Rang;  // position within the kind, from 1; 0 for the placeholder
  // Screen widths of the width classes 1 to 4, then zeros, then the print width.
  int32_t Largeurs[NombreLargeursColonne];
};

struct TypeLigneTri {
  ChaineCourte<40> CleTri1;
  ChaineCourte<40> CleTri2;
  ChaineCourte<40> CleTri3;
  uint32_t NumeroLigne;  // record number of the listed record
  int32_t ValeurLigne;   // kept by the list for its own use
};

// A student's groups in the student list's cache; Texte is the number of the text in the
// cache's own list of texts.
struct TypeGroupesEleve {
  uint32_t NumeroEleve;
  uint32_t Texte;
};
#pragma pack(pop)
static_assert(sizeof(TypeColonne) == 108);
static_assert(sizeof(TypeLigneTri) == 131);
static_assert(sizeof(TypeGroupesEleve) == 8);

// Indexes: 1 kind then name (unique, case-insensitive), 2 kind then rank, 3 group (ties in
// creation order).
extern TypeColonne* TableColonnes;

// Built once at start with every list's columns and their defaults; freed at exit.
void ConstruireCatalogueColonnes();
void DetruireCatalogueColonnes();
// Makes the column of that kind and name (cut to 30 characters) current; exact match only.
bool ChercherColonneCatalogue(uint8_t Genre, const QString& Nom);
// Sets (Poser) or clears the given flag bits of the column when it exists.
void ModifierDrapeauxColonne(uint8_t Genre, const QString& Nom, bool Poser, uint8_t Bits);
// Withdraws the columns that may not be offered with the current student-data right; a
// withdrawal lasts until the program ends.
void CreerCatalogueColonnes();
// The titles of every column, translated and cut to their fields.
void NommerCatalogueColonnes();
void ReinitialiserColonnesEcran();
void ReinitialiserColonnesImpression();
uint32_t NombreColonnesCatalogue(int32_t Groupe);
// The records of one group, raw, in creation order.
void EcrireCatalogueColonnes(TFluxEcriture& Flux, int32_t Groupe);
// Reads Nombre records and applies each to the column of the same kind and name: its shown
// bit, rank and widths. A section shorter than announced raises the read error before any
// record is applied. SexeAffiche: the file predates the shown student "Sexe" column.
void LireCatalogueColonnes(TFluxLecture& Flux, int32_t Nombre, bool SexeAffiche = false);

// Changes of a column made from a list or the column editor; nothing when the column is absent.
void FixerRangColonne(uint8_t Genre, const QString& Nom, int32_t Rang);
// Classe: the width class, 1 to 4.
void FixerLargeurEcranColonne(uint8_t Genre, const QString& Nom, int32_t Classe, int32_t Largeur);
void AfficherColonneCatalogue(uint8_t Genre, const QString& Nom, bool Afficher);
// The print width of the column (0 to LargeurColonneMaximale).
void FixerLargeurImpressionColonne(uint8_t Genre, const QString& Nom, int32_t Largeur);
// The named columns take the ranks 1 to n in that order; the kind's other columns follow in
// their former order (the placeholder keeps 0).
void NumeroterColonnesAffichees(uint8_t Genre, const QStringList& Noms);
// Gives the default widths back to the column.
void RetablirLargeursColonne(uint8_t Genre, const QString& Nom);
// The default widths of a column of that kind; false for an unknown column.
bool LargeursParDefaut(uint8_t Genre, const QString& Nom, int32_t (&Largeurs)[NombreLargeursColonne]);
// The column names of a kind's list, placeholder first (empty for an unknown kind).
QStringList NomsColonnesGenre(uint8_t Genre);

// Index of the name in the list's column-name table (exact, case-sensitive, cut to 30
// characters); 0, the placeholder column, for an unknown name.
uint8_t NumeroColonneMatiere(const QString& Nom);
uint8_t NumeroColonneProfesseur(const QString& Nom);
uint8_t NumeroColonneClasse(const QString& Nom);
uint8_t NumeroColonneGroupe(const QString& Nom);
uint8_t NumeroColonneEleve(const QString& Nom);
uint8_t NumeroColonneSelectionEleve(const QString& Nom);
uint8_t NumeroColonneSelectionEleveNaissance(const QString& Nom);
uint8_t NumeroColonneService(const QString& Nom);

// Frees the table when it exists, then creates it empty: index 1 the three keys (ties in
// record-number order), index 2 the record number (unique).
void CreerTableTri(TypeLigneTri*& Table);
void DetruireTableTri(TypeLigneTri*& Table);
// The first 40 characters of the text.
void CleDeTri(const QString& Texte, ChaineCourte<40>& Cle);
// A date text's sort key: year, month, day. "31/12/99" gives "991231"; a four-digit year
// keeps its four digits ("31/12/1999" gives "19991231"); an empty text an empty key.
void CleTriDate(const QString& Texte, ChaineCourte<40>& Cle);

// The student list's cache of the students' groups; index 1 the student's record number.
extern TypeGroupesEleve* CacheGroupesEleves;
// Frees any previous cache and creates it empty.
void CreerCacheGroupesEleves();
void DetruireCacheGroupesEleves();
// Adds a student's groups (names joined by ", "); false when the student is already there.
bool AjouterGroupesEleveCache(uint32_t NumeroEleve, const QString& Groupes);
// Makes the student's record current; false when absent.
bool PositionnerCacheGroupesEleves(uint32_t NumeroEleve);
// The groups of the current cache record (empty without one).
QString GroupesEleveCourant();
