// Families of generic comments: each of one rubric kind, known by its kind and name. The
// table lives for the whole run and is re-created empty before a library is loaded.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeFamilleGenerique {
  uint8_t Type;  // rubric kind, 0 to 8
  ChaineCourte<50> Nom;
  uint8_t FamilleProfesseur;  // created or extended while a teacher was logged in
};
#pragma pack(pop)
static_assert(sizeof(TypeFamilleGenerique) == 53);

extern TypeFamilleGenerique* TableFamillesGeneriques;
extern TPile PileFamillesGeneriques;

void ViderFamilleGenerique(TypeFamilleGenerique& Enregistrement);
void CreerTableFamillesGeneriques();
void DetruireTableFamillesGeneriques();
void EmpilerPositionFamillesGeneriques();
void DepilerPositionFamillesGeneriques();
uint32_t NombreFamillesGeneriques();

// Inserts the buffer; the own flag follows the open base's owner.
bool AjouterFamilleGenerique();
// A new family of that kind, current on success; false when the name exists in the kind
// (letters' case aside). A teacher's family is flagged his.
bool AjouterFamilleGeneriqueNommee(uint8_t Type, const QString& Nom);
// The current family renamed (at most 50 characters); false when the name exists in the kind.
bool RenommerFamilleGeneriqueCourante(const QString& Nom);
bool FamilleGeneriqueEstUtilisee();
// The current family deleted unless it holds comments (false then).
bool SupprimerFamilleGeneriqueCourante();
void PremiereFamilleGeneriqueDuType(uint8_t Type);
void AllerFamilleGenerique(uint32_t n, uint8_t Type);
uint32_t NombreFamillesGeneriquesDuType(uint8_t Type);
uint32_t RangFamilleGenerique(uint8_t Type, uint32_t Enregistrement);

// In the ".app" file. Reading a copy's library (not the user's) maps the file's k-th family
// to the family record that stands for it: PositionsFamilles[k - 1].
void LireFamillesGeneriques(TFluxLecture& Flux, int32_t n, bool BibliothequeUtilisateur, bool Ancienne,
                            std::vector<uint32_t>& PositionsFamilles);
void EcrireFamillesGeneriques(TFluxEcriture& Flux);
