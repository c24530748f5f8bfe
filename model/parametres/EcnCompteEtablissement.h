// The establishment account: a small table of accounts kept outside the bases, read once at
// start-up, whose record keyed "SPR" holds the establishment password.
#pragma once

#include "ChaineCourte.h"
#include "Cryptage.h"
#include "Flux.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeCompteEtablissement {
  ChaineCourte<32> Nom;
  ChaineCourte<3> Cle;
  uint8_t Genre;
  TypeMotDePasseCode MotDePasse;
};
#pragma pack(pop)
static_assert(sizeof(TypeCompteEtablissement) == 54);

extern TypeCompteEtablissement* CompteEtablissement;

// Key of the establishment account.
inline constexpr std::string_view CleCompteEtablissement = "SPR";

void CreerTableComptes();
void DetruireTableComptes();
// Reads n records; keyless records are ignored; an empty table then gets the default account.
void LireTableComptes(TFluxLecture& Source, int32_t n);
void EcrireTableComptes(TFluxEcriture& Destination);
// The scrambled password of the "SPR" account (the no-password value's when there is none).
void LireMotDePasseEtablissementCompte(TypeMotDePasseCode& Bloc);
// Makes the "SPR" account current; false when there is none.
bool AllerCompteEtablissement();
// Stores a new establishment password's block in the "SPR" account and writes the table back;
// false, the account as it was, when there is none or the record or the file is refused.
bool ChangerMotDePasseEtablissement(const TypeMotDePasseCode& Bloc);

// The establishment password the head of establishment gave at the entry (or set since), kept
// for the run: blocks are salted, so a base's block made under the same password on another
// installation is recognised only by the password itself. Empty is the no-password value.
void RetenirMotDePasseEntree(std::string_view MotDePasse);
// No establishment password is known (a teacher's entry, or none yet).
void OublierMotDePasseEntree();
// The block holds the password given at the entry; false when none is known.
bool BlocDuMotDePasseEntree(const TypeMotDePasseCode& Bloc);

// The account file in the program's folder.
QString NomFichierComptes();
// Reads the account file at start-up. A first start (no file was ever written at that place)
// gets the default account, written at once. A file that has gone missing or cannot be read is
// reported and leaves no establishment account: the head of establishment cannot enter.
void ChargerComptes();
// Writes the table back, atomically and readable by its owner only; false (reported) on failure.
bool SauverComptes();
