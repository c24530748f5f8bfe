// Periods. Section 27 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <functional>

#pragma pack(push, 1)
struct TypePeriode {
  uint32_t Identifiant;
  ChaineCourte<20> Nom;
  uint8_t TypeNotation;
  uint8_t Rang;
  uint8_t Libre;
  uint8_t Cloturee;
  uint8_t Remplissage[3];
};
#pragma pack(pop)
static_assert(sizeof(TypePeriode) == 32);

extern TypePeriode* TablePeriodes;
extern TPile PilePeriodes;
extern int32_t& CompteurPeriodes;

void ViderPeriode(TypePeriode& Enregistrement);
void CreerTablePeriodes();
void DetruireTablePeriodes();
void EmpilerPositionPeriodes();
void DepilerPositionPeriodes();
uint32_t NombrePeriodes();
int64_t TaillePeriodes(int32_t n);
struct ContexteLecture;
void LireTablePeriodes(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTablePeriodes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// The period chosen in the period selector for each notation type 0 to 4.
extern int32_t PeriodeChoisieParType[5];
extern TypeDate DebutPeriodeAffichee;
extern TypeDate FinPeriodeAffichee;

// Inserts the buffer with the next identifier; false (counter as it was) when refused.
bool AjouterPeriode();
// The nine default periods (identifiers 1 to 9 in a new base); the ones present are kept.
void AjouterPeriodesParDefaut();
// Before the sections of an old base, or of a conversion: the defaults with the counter at 0.
void CompleterPeriodesAncienneBase();

// ---- Period selection shared by the grade, result and report-card screens ----

// 0 all assignments, 1 the whole year, 2 one period, 3 a date window, 4 one special period.
extern uint8_t ModeSelectionPeriode;
extern int32_t PeriodeCourante;  // record number; 0 = none
extern uint8_t TypeNotationCourant;
extern bool ModeSelectionPeriodeMemorise;
extern uint8_t ModeSelectionPeriodeMemoriseValeur;
void InitialiserSelectionPeriode();

// The period selector, as the screens install it (default: none).
class TSelecteurPeriode {
 public:
  virtual ~TSelecteurPeriode() = default;
  virtual bool Existe() { return false; }
  virtual uint8_t TypeNotation() { return 0; }
  virtual void FixerTypeNotation(uint8_t Type) {}
  virtual void Rafraichir() {}
};
// The installed selector; nullptr puts back the default.
void FixerSelecteurPeriode(TSelecteurPeriode* Selecteur);
bool SelecteurPeriodeExiste();
uint8_t TypeNotationSelecteur();
void FixerTypeNotationSelecteur(uint8_t Type);
void RafraichirSelecteurPeriode();

bool PeriodeEstUtilisee();
void SupprimerPeriode();
bool ParcourirPeriodes(FonctionRappel Rappel, void* Donnees);
uint32_t NombrePeriodesLibres();
bool PeriodeCloturee(uint32_t Periode);
void LibelleTypeNotation(uint8_t Type, QString& Texte);
int32_t PeriodeCouranteDuType(uint8_t Type);
int32_t PremierePeriodeDuType(uint8_t Type);
int32_t NumeroConseilDePeriode(int32_t Periode);
// The current period record against the selection (the current assignment and its link for modes 3 and 4).
bool PeriodeAcceptee();
bool PeriodeAccepteeParNumero(uint32_t Periode);
// One of the current assignment's links (to a service of that class when it is not 0) passes the selection.
bool DevoirDansPeriodeSelectionnee(uint32_t Classe);
TypeDate DebutPeriodeSelectionnee();
TypeDate FinPeriodeSelectionnee();
// The (type, rank) key of the period of that type containing the date; false outside the year.
bool CleePeriodeALaDate(uint8_t Type, TypeDate Date, uint16_t& Cle);
bool ConvertirPeriode(uint32_t& Periode, uint8_t Type, TypeDate Date);
void AdapterPeriodeALaNotation(uint8_t Type);
void CalculerDatesPeriodes();

// ---- Changes made on the settings screen ----

// Sets one period end (0 to 2: trimesters, 3 and 4: semesters; time dropped), pushing the
// others of its calendar one day away so that the ends stay strictly increasing; marks the base.
void ModifierFinPeriode(uint8_t Indice, TypeDate Date);
// Opens or closes the period of that record; marks the base modified.
void InverserCloturePeriode(uint32_t Periode);
// Renames a free period (trimmed; empty refused); false for a calendar period or a label taken.
bool RenommerPeriodeLibre(uint32_t Periode, const QString& Nom);
// Adds a free period with that label (trimmed), its other fields from the period Modele (0:
// none); false, nothing added, for an empty label or one taken. The new period is current.
bool CreerPeriodeLibre(const QString& Nom, uint32_t Modele);
