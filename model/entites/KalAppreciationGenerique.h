// Generic comments: ready-made sentences of a family, known by their family and text.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct TypeAppreciationGenerique {
  uint32_t Famille;  // the family's record number; in the file its 1-based position
  ChaineCourte<255> Texte;
  uint8_t AppreciationProfesseur;  // created while a teacher was logged in
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypeAppreciationGenerique) == 264);

extern TypeAppreciationGenerique* TableAppreciationsGeneriques;
extern TPile PileAppreciationsGeneriques;

void ViderAppreciationGenerique(TypeAppreciationGenerique& Enregistrement);
void CreerTableAppreciationsGeneriques();
void DetruireTableAppreciationsGeneriques();
void EmpilerPositionAppreciationsGeneriques();
void DepilerPositionAppreciationsGeneriques();
uint32_t NombreAppreciationsGeneriques();
uint32_t NombreAppreciationsGeneriquesPropres();

bool AjouterAppreciationGenerique();
// A new comment in the family, current on success; false when the family holds that text
// (letters' case aside). A teacher's addition makes the family his.
bool AjouterAppreciationGeneriqueTexte(uint32_t Famille, const QString& Texte);
// The current comment's text replaced; false (unchanged) when the family holds it already.
bool ModifierAppreciationGeneriqueCourante(const QString& Texte);
bool AppreciationGeneriqueEstUtilisee();
bool SupprimerAppreciationGeneriqueCourante();
void PremiereAppreciationGeneriqueDeLaFamille(uint32_t Famille);
void AllerAppreciationGenerique(uint32_t Famille, uint32_t n);
uint32_t NombreAppreciationsGeneriquesDeLaFamille(uint32_t Famille);

// The comments that the ".app" file of the open base holds: all, or only the own ones when
// the base has an owner.
uint32_t NombreAppreciationsGeneriquesAEcrire();
void LireAppreciationsGeneriques(TFluxLecture& Flux, int32_t n, bool BibliothequeUtilisateur, bool Ancienne,
                                 const std::vector<uint32_t>& PositionsFamilles);
void EcrireAppreciationsGeneriques(TFluxEcriture& Flux);
