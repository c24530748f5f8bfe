// Report-card templates. Section 3 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeRubriqueBulletin {
  ChaineCourte<127> Libelle;
  uint8_t Affichee;
  uint16_t Periodes;  // bit n: period bit n
};
#pragma pack(pop)
static_assert(sizeof(TypeRubriqueBulletin) == 131);

#pragma pack(push, 1)
struct TypeBulletin {
  int32_t Identifiant;
  ChaineCourte<8> Nom;
  uint8_t Remplissage1[3];
  int32_t NombreRubriquesProfesseurs;
  TypeRubriqueBulletin RubriquesProfesseurs[3];
  uint8_t Remplissage2[3];
  int32_t NombreRubriquesGenerales;
  int32_t NombreRubriquesOrientation;
  TypeRubriqueBulletin RubriquesConseil[6];
  uint8_t AfficherMoyennesInfSup;
  uint8_t AfficherNombreDevoirs;
  uint8_t AfficherEnseignants;
  uint8_t AfficherMoyenneGenerale;
  uint8_t AfficherCoefficients;
  uint8_t AfficherSignataire;
  uint8_t AfficherEffectif;
  uint8_t AfficherRedoublant;
  uint8_t AfficherAbsences;
  uint8_t AfficherNaissance;
  uint8_t ImprimerAdresseResponsable;
  uint8_t EnTeteDesParametres;
  uint8_t Portrait;
  uint8_t AfficherProfesseurPrincipal;
  uint8_t AfficherDate;
  uint8_t AfficherDateConseil;
  ChaineCourte<30> FonctionSignataire;
  ChaineCourte<30> NomEnTete;
};
#pragma pack(pop)
static_assert(sizeof(TypeBulletin) == 1288);

extern TypeBulletin* TableBulletins;
extern TPile PileBulletins;
extern int32_t& CompteurBulletins;

void ViderBulletin(TypeBulletin& Enregistrement);
void CreerTableBulletins();
void DetruireTableBulletins();
void EmpilerPositionBulletins();
void DepilerPositionBulletins();
uint32_t NombreBulletins();
int64_t TailleBulletins(int32_t n);
struct ContexteLecture;
void LireTableBulletins(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableBulletins(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer under the name (cut to 8) with the next identifier; false (counter as it
// was) when a template of that name exists.
bool AjouterBulletin(const QString& Nom);
// The default template "Standard", unless one of that name exists.
void AjouterBulletinsParDefaut();
// The current template is record 1 or the template of some class.
bool BulletinUtilise();
// Deletes the current template without a question; 0.
int32_t SupprimerBulletin();

// Bits of a rubric's Periodes: 0, 4 and 7 head the trimester, semester and continuous schemes.
constexpr int NombreBitsPeriodesBulletin = 9;
// The labels of bit 0..8: short ("T1") in the template editor, long ("Trimestre1") in the period dialog.
QString LibelleCourtPeriodeBulletin(int Bit);
QString LibelleLongPeriodeBulletin(int Bit);
// The bit of a period (record number in TablePeriodes): 8 for a free period, else by
// TypeNotationCourant and the period's index in its scheme (1-3 trimesters, 5-6 semesters, else 8).
int BitPeriodeBulletin(uint32_t Periode);

// The zone (council slot 1..6) of the current template shown in the period of bit Bit or not;
// the template record updated and the base marked modified. False for a heading bit (0, 4, 7),
// a slot out of range or no current template.
bool BasculerPeriodeRubriqueBulletin(int32_t Rubrique, int Bit);
