// Subject equivalences. Section 7 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>

#pragma pack(push, 1)
struct TypeMetaMatiere {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  // With packing at 1 the gap must be spelled out: 4 + 21 + 3 puts Couleur at offset 28.
  uint8_t Remplissage[3];
  uint32_t Couleur;
};
#pragma pack(pop)
// Stops the build when a field change would shift the stored format.
static_assert(sizeof(TypeMetaMatiere) == 32);

extern TypeMetaMatiere* TableMetaMatieres;
extern TPile PileMetaMatieres;
extern int32_t& CompteurMetaMatieres;

void ViderMetaMatiere(TypeMetaMatiere& Enregistrement);
void CreerTableMetaMatieres();
void DetruireTableMetaMatieres();
void EmpilerPositionMetaMatieres();
void DepilerPositionMetaMatieres();
uint32_t NombreMetaMatieres();
int64_t TailleMetaMatieres(int32_t n);
void LireTableMetaMatieres(TFluxLecture& Flux, int32_t n);
void EcrireTableMetaMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);
