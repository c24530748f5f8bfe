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

// The copies kept by one import command, one per teacher (unique on the owner); the path is
// an index into CheminsCopiesRetenues.
#pragma pack(push, 1)
struct TypeCopieRetenue {
  uint32_t Proprietaire;
  uint32_t Generation;
  uint32_t Chemin;
};
#pragma pack(pop)
static_assert(sizeof(TypeCopieRetenue) == 12);

extern TypeCopieRetenue* TableCopiesRetenues;
extern QStringList CheminsCopiesRetenues;
void CreerTableCopiesRetenues();
void DetruireTableCopiesRetenues();
// Offers a copy: the first of a teacher is kept; a later one replaces it when its generation
// is greater (with short file names, a copy without counter always wins); ties keep the first.
void RetenirCopie(uint32_t Proprietaire, uint32_t Generation, const QString& Chemin);

// True while one import command handles more than one file: no merge report and no message
// per regenerated copy.
extern bool ImportationMultiple;

// The import command: examines the copies, keeps each teacher's newest and merges them one
// by one, stopping at the first that fails or is refused.
void ImporterCopiesProfesseurs(const QStringList& Chemins);

// After a teacher's copy is opened with the other teachers hidden: the owner's services, and
// those of the classes he is main teacher of, made visible with their classes and groups.
void MarquerDonneesProfesseur();
