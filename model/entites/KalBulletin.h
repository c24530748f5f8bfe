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

// A template name as typed: blanks and tabs removed at both ends.
QString NomBulletinSaisi(const QString& Texte);
// A new template, copy of record 1 ("Standard"), under the typed name; false (nothing added)
// for an empty name or a name in use. The new template is left current.
bool CreerBulletinNomme(const QString& Nom);
// A copy of the current template under the typed name; false as above.
bool DupliquerBulletin(const QString& Nom);
// The current template renamed; false for record 1, an empty name or a name in use (the
// template keeps its name).
bool RenommerBulletin(const QString& Nom);
// Deletes the current template and marks the base modified; false (nothing done) when it is in use.
bool SupprimerBulletinInutilise();

// The rubrics of the current template, each change stored at once (base marked modified on
// success). Conseil false: teacher slots 1..3; true: council slots 1..6 (4..6 orientation).
// A teacher or general rubric (council 1..3) shown or hidden; false, nothing stored, when it
// would hide the last shown rubric of its trio.
bool AfficherRubriqueBulletin(bool Conseil, int32_t Rubrique, bool Affichee);
// An orientation rubric (council 4..6) shown or hidden, its periods emptied; Premiere tells that
// it was ticked while none of the three was.
bool AfficherRubriqueOrientation(int32_t Rubrique, bool Affichee, bool& Premiere);
// A rubric's label, cut to 127 characters.
bool FixerLibelleRubriqueBulletin(bool Conseil, int32_t Rubrique, const QString& Libelle);
// The short labels of an orientation rubric's periods, each with a blank, between parentheses.
QString TextePeriodesRubrique(int32_t Rubrique);
// A byte option of the current template; Marquer false stores it without marking the base.
bool FixerOptionBulletin(uint8_t TypeBulletin::*Champ, uint8_t Valeur, bool Marquer = true);
// The header printed by the current template: the settings' one, or its own name, which starts
// as the establishment's name when none was typed.
bool ChoisirEnTeteBulletin(bool Parametres);
// The signatory's function or the header name, cut to 30; an empty text is refused.
bool FixerTexteBulletin(ChaineCourte<30> TypeBulletin::*Champ, const QString& Texte);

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
