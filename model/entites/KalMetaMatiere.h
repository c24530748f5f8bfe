// Subject equivalences. Section 7 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeMetaMatiere {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  uint8_t Remplissage[3];
  uint32_t Couleur;
};
#pragma pack(pop)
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
struct ContexteLecture;
void LireTableMetaMatieres(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableMetaMatieres(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The pattern's insertion; a new equivalence is also linked to level record 1.
bool AjouterMetaMatiere();
// A subject is attached to the current equivalence (or to record Enregistrement).
bool MetaMatiereEstUtilisee();
bool MetaMatiereEstUtiliseeParNumero(uint32_t Enregistrement);
// The colour and name of equivalence record Enregistrement; false, both untouched, for 0 or a
// missing record. The table keeps its position.
bool CouleurNomMetaMatiere(uint32_t Enregistrement, uint32_t& Couleur, QString& Nom);
// Detaches its subjects, deletes its level links, then the record.
void SupprimerMetaMatiere();
void SupprimerMetaMatiereParNumero(uint32_t Enregistrement);
// Every equivalence that no subject uses, in identifier order.
void SupprimerMetaMatieresInutilisees();
bool SupprimerSelectionMetaMatieres(TypeTableauIndices& Selection);

uint32_t CouleurMetaMatiere();
void NomMetaMatiere(QString& Nom);
struct TypeChaineEtCouleur;
void ChaineEtCouleurMetaMatiere(TypeChaineEtCouleur& Chaine);

// The settings' list: a new equivalence (default colour), or one renamed; the label loses its
// outer blanks and is cut to 20 characters. False for an empty label or one already there (case ignored).
bool CreerMetaMatiereNommee(const QString& Nom);
bool RenommerMetaMatiere(uint32_t Enregistrement, const QString& Nom);
// The colour stored in each equivalence; marks the base modified.
void ChangerCouleurMetaMatieres(const TypeTableauIndices& Selection, uint32_t Couleur);
