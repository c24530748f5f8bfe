// The working tables of a GEP import: what the record callbacks keep of the export's codes
// (NUMIND, DIVCOD, ELENOET...) to resolve the references of the files read after them.
#pragma once

#include "ChaineCourte.h"
#include "KalResponsable.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeProfesseurGEP {
  ChaineCourte<16> Nom;     // AINOMU
  ChaineCourte<16> Prenom;  // AIPREN
  ChaineCourte<10> NUMIND;
};
struct TypeClasseGEP {
  ChaineCourte<16> DIVCOD;
};
struct TypeGroupeGEP {
  ChaineCourte<16> GROCOD;
};
struct TypeMatiereGEP {
  ChaineCourte<6> MATIMN;
  ChaineCourte<20> Libelle;  // MATILC
};
struct TypeContactGEP {
  ChaineCourte<20> Personne;    // ERENPi
  ChaineCourte<13> Telephone;   // EREPPi
  ChaineCourte<13> Telephone2;  // EREEPi
};
struct TypeResponsableGEP {
  ChaineCourte<5> ERENO;
  TypeContactGEP Contacts[3];
  TypeResponsable Responsable;
};
struct TypeNomenclatureGEP {
  ChaineCourte<2> Nature;  // TABNAT
  ChaineCourte<2> Code;    // TABCOD
  uint32_t Enumeration;
};
struct TypeSituationGEP {
  ChaineCourte<1> Code;  // SIT_COD
  uint32_t Situation;
};
struct TypeEleveGEP {
  ChaineCourte<20> Nom;
  ChaineCourte<20> Prenom;
  uint32_t Eleve;
  uint32_t ELENOET;
  uint32_t Classe;  // mode 4: the base's class; otherwise the row of TableClassesGEP
};
struct TypeDevoirGEP {
  ChaineCourte<4> ENCTNO;
  ChaineCourte<3> ENPPNO;
  uint8_t PourGroupe;
  uint32_t ClasseOuGroupe;
  uint32_t Devoir;
};
#pragma pack(pop)
static_assert(sizeof(TypeProfesseurGEP) == 45);
static_assert(sizeof(TypeClasseGEP) == 17);
static_assert(sizeof(TypeMatiereGEP) == 28);
static_assert(sizeof(TypeContactGEP) == 49);
static_assert(sizeof(TypeResponsableGEP) == 6 + 3 * 49 + 320);
static_assert(sizeof(TypeNomenclatureGEP) == 10);
static_assert(sizeof(TypeSituationGEP) == 6);
static_assert(sizeof(TypeEleveGEP) == 54);
static_assert(sizeof(TypeDevoirGEP) == 18);

extern TypeProfesseurGEP* TableProfesseursGEP;
extern TypeClasseGEP* TableClassesGEP;
extern TypeGroupeGEP* TableGroupesGEP;
extern TypeMatiereGEP* TableMatieresGEP;
extern TypeResponsableGEP* TableResponsablesGEP;
extern TypeNomenclatureGEP* TableNomenclaturesGEP;
extern TypeSituationGEP* TableSituationsGEP;
extern TypeEleveGEP* TableElevesGEP;
extern TypeDevoirGEP* TableDevoirsGEP;

// Frees any working table and creates the nine empty.
void CreerTablesGEP();
// Frees the nine tables (each handle null); also run at program end.
void DetruireTablesGEP();
