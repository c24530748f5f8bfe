/*
 * Creates and frees the nine global working tables of a GEP import and declares the keys by which
 * their rows are found again. CreerTablesGEP passes each pointer to Creer, which drops any former
 * table, makes a new one and declares its first index, then ties each part of the key to a field.
 * DetruireTablesGEP frees them all and leaves each pointer null.
 */
#include "KalTablesGEP.h"

#include "Comparai.h"
#include "TableInd.h"

TypeProfesseurGEP* TableProfesseursGEP = nullptr;
TypeClasseGEP* TableClassesGEP = nullptr;
TypeGroupeGEP* TableGroupesGEP = nullptr;
TypeMatiereGEP* TableMatieresGEP = nullptr;
TypeResponsableGEP* TableResponsablesGEP = nullptr;
TypeNomenclatureGEP* TableNomenclaturesGEP = nullptr;
TypeSituationGEP* TableSituationsGEP = nullptr;
TypeEleveGEP* TableElevesGEP = nullptr;
TypeDevoirGEP* TableDevoirsGEP = nullptr;

namespace {

// The pointer is taken by reference so that the global itself becomes null, not a copy of it.
template <class T>
void Detruire(T*& Table) {
  DetruireTable(Table);
  Table = nullptr;
}

// Index 1 is declared unique with NombreParties parts; the caller must then give each part its
// field. A second index needs its own DefinirIndex call.
template <class T>
void Creer(T*& Table, uint32_t NombreIndex, uint32_t NombreParties) {
  Detruire(Table);
  CreerTable(Table, 0, NombreIndex);
  DefinirIndex(Table, 1, NombreParties, true);
}

}  // namespace

void CreerTablesGEP() {
  Creer(TableProfesseursGEP, 1, 1);
  // Key fields are given by their address in the record the pointer designates, so Creer must have
  // run first.
  DefinirCle(TableProfesseursGEP, 1, 1, &TableProfesseursGEP->NUMIND, sizeof TableProfesseursGEP->NUMIND,
             ComparaisonString);

  Creer(TableClassesGEP, 1, 1);
  DefinirCle(TableClassesGEP, 1, 1, &TableClassesGEP->DIVCOD, sizeof TableClassesGEP->DIVCOD, ComparaisonString);

  Creer(TableGroupesGEP, 1, 1);
  DefinirCle(TableGroupesGEP, 1, 1, &TableGroupesGEP->GROCOD, sizeof TableGroupesGEP->GROCOD, ComparaisonString);

  Creer(TableMatieresGEP, 1, 1);
  DefinirCle(TableMatieresGEP, 1, 1, &TableMatieresGEP->MATIMN, sizeof TableMatieresGEP->MATIMN, ComparaisonString);

  Creer(TableResponsablesGEP, 1, 1);
  DefinirCle(TableResponsablesGEP, 1, 1, &TableResponsablesGEP->ERENO, sizeof TableResponsablesGEP->ERENO,
             ComparaisonString);

  // A Code identifies a row only within its Nature: the same Code under two natures makes two
  // distinct keys.
  Creer(TableNomenclaturesGEP, 1, 2);
  DefinirCle(TableNomenclaturesGEP, 1, 1, &TableNomenclaturesGEP->Nature, sizeof TableNomenclaturesGEP->Nature,
             ComparaisonString);
  DefinirCle(TableNomenclaturesGEP, 1, 2, &TableNomenclaturesGEP->Code, sizeof TableNomenclaturesGEP->Code,
             ComparaisonString);

  Creer(TableSituationsGEP, 1, 1);
  DefinirCle(TableSituationsGEP, 1, 1, &TableSituationsGEP->Code, sizeof TableSituationsGEP->Code, ComparaisonString);

  // Index 1 tells namesakes apart by class; index 2 goes by ELENOET alone.
  Creer(TableElevesGEP, 2, 3);
  DefinirCle(TableElevesGEP, 1, 1, &TableElevesGEP->Nom, sizeof TableElevesGEP->Nom, ComparaisonString);
  DefinirCle(TableElevesGEP, 1, 2, &TableElevesGEP->Prenom, sizeof TableElevesGEP->Prenom, ComparaisonString);
  DefinirCle(TableElevesGEP, 1, 3, &TableElevesGEP->Classe, 4, ComparaisonCardinaux);
  DefinirIndex(TableElevesGEP, 2, 1, true);
  DefinirCle(TableElevesGEP, 2, 1, &TableElevesGEP->ELENOET, 4, ComparaisonCardinaux);

  Creer(TableDevoirsGEP, 1, 4);
  DefinirCle(TableDevoirsGEP, 1, 1, &TableDevoirsGEP->ENCTNO, sizeof TableDevoirsGEP->ENCTNO, ComparaisonString);
  DefinirCle(TableDevoirsGEP, 1, 2, &TableDevoirsGEP->ENPPNO, sizeof TableDevoirsGEP->ENPPNO, ComparaisonString);
  // Class 3 and group 3 share the number 3, so this flag keeps their keys apart.
  DefinirCle(TableDevoirsGEP, 1, 3, &TableDevoirsGEP->PourGroupe, 1, ComparaisonBooleens);
  DefinirCle(TableDevoirsGEP, 1, 4, &TableDevoirsGEP->ClasseOuGroupe, 4, ComparaisonCardinaux);
}

void DetruireTablesGEP() {
  Detruire(TableProfesseursGEP);
  Detruire(TableClassesGEP);
  Detruire(TableGroupesGEP);
  Detruire(TableMatieresGEP);
  Detruire(TableResponsablesGEP);
  Detruire(TableNomenclaturesGEP);
  Detruire(TableSituationsGEP);
  Detruire(TableElevesGEP);
  Detruire(TableDevoirsGEP);
}
