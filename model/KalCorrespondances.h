// Correspondence of identifiers while a teacher copy is merged into the open base:
// (section, identifier in the copy) -> identifier in the open base (0 = no counterpart).
#pragma once

#include <QStringList>

#include <cstdint>

#pragma pack(push, 1)
struct TypeCorrespondance {
  uint32_t Table;  // the section of the entity table
  uint32_t AncienIdentifiant;
  uint32_t NouvelIdentifiant;
};
#pragma pack(pop)
static_assert(sizeof(TypeCorrespondance) == 12);

extern TypeCorrespondance* TableCorrespondances;

void CreerTableCorrespondances();
void DetruireTableCorrespondances();
// A second correspondence for the same (table, old identifier) is refused; the first stays.
void AjouterCorrespondance(int32_t Table, uint32_t AncienIdentifiant, uint32_t NouvelIdentifiant);
// True, and the identifier replaced, when a correspondence exists.
bool TraduireIdentifiant(uint32_t& Identifiant, int32_t Table);

// The merge report: services added and deleted, assignments added, a fourth counter, comments
// added and deleted.
struct TypeBilanFusion {
  int32_t ServicesAjoutes = 0;
  int32_t ServicesSupprimes = 0;
  int32_t DevoirsAjoutes = 0;
  int32_t Quatrieme = 0;
  int32_t AppreciationsAjoutees = 0;
  int32_t AppreciationsSupprimees = 0;
  // Records of the copy left out because the open base holds their unique key under no match.
  int32_t EnregistrementsIgnores = 0;
};
extern TypeBilanFusion BilanFusion;

// The import command: examines the copies, keeps each teacher's newest and merges them one
// by one, stopping at the first that fails or is refused.
void ImporterCopiesProfesseurs(const QStringList& Chemins);
