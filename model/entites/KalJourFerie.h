// Closed days, as ranges of whole days. Section 40 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#pragma pack(push, 1)
struct TypeJourFerie {
  int32_t Identifiant;
  TypeDate Debut;
  TypeDate Fin;  // inclusive
};
#pragma pack(pop)
static_assert(sizeof(TypeJourFerie) == 20);

extern TypeJourFerie* TableJoursFeries;
extern TPile PileJoursFeries;
extern int32_t& CompteurJoursFeries;

void ViderJourFerie(TypeJourFerie& Enregistrement);
void CreerTableJoursFeries();
void DetruireTableJoursFeries();
void EmpilerPositionJoursFeries();
void DepilerPositionJoursFeries();
uint32_t NombreJoursFeries();
int64_t TailleJoursFeries(int32_t n);
struct ContexteLecture;
void LireTableJoursFeries(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableJoursFeries(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer with the next identifier; false (counter as it was) when refused.
bool AjouterJourFerie();
// Closes one day, joining it to the ranges around it; true when the table changed.
bool AjouterJourFerieDate(TypeDate Date);
// Joins the ranges that follow each other without a gap.
void FusionnerJoursFeries();
// Makes current the range that holds the day; false, with no current range, when none does.
bool ChercherJourFerie(TypeDate Date);
// Whether a range holds the day of the date; the current range is kept.
bool EstJourFerie(TypeDate Date);
// Fits the ranges to the school year [DebutAnneeScolaire, DebutAnneeScolaire + 365].
void LimiterJoursFeriesAnnee();

// Calendar settings stored in the base header.
extern TypeDate DebutAnneeScolaire;
extern TypeDate FinsDePeriodes[5];  // trimesters 1 to 3, semesters 1 and 2
extern uint8_t DemiJourneesOuvrees[14];  // Monday to Sunday: morning, afternoon
extern ChaineCourte<255> NomEtablissement;

// Whether that half (0 morning, any other value afternoon) of the date is worked this school year.
bool EstDemiJourneeOuvree(uint8_t ApresMidi, TypeDate DateHeure);
// Monday to Friday mornings, Monday, Tuesday, Thursday and Friday afternoons.
void InitialiserDemiJournees();
// The defaults of every base-wide setting (a new base, the program's start).
void InitialiserParametresBase();
// The default establishment name.
QString NomEtablissementParDefaut();

// The texts of the settings screen's closed-day list: the current range's first day (grid
// column 0) or last day (other columns) as a short date, and the titles "Férié du" and " au ".
QString TexteCelluleJourFerie(uint32_t Colonne);
QString TexteTitreJourFerie(uint32_t Colonne);

// The settings screen's calendar grid: its first Monday shown (the shell interface's
// PremierLundiGrille) and its 42 closed-day marks, filled by MarquerJoursFeriesCalendrier.
extern std::array<uint8_t, 42> JoursFeriesCalendrier;
void MarquerJoursFeriesCalendrier();

// ---- Changes made on the settings screen; each marks the base modified ----

// The establishment's name, cut to 255 characters.
void ModifierNomEtablissement(const QString& Nom);
// A new first day of the school year (its time dropped): the period ends back to their defaults
// and the closed days fitted to the new year.
void ModifierPremierJourAnnee(TypeDate Date);
// The first day alone, the periods' dates recomputed, the holidays left as they are.
void FixerDebutAnneeScolaire(TypeDate Date);
// The weekly pattern of worked half-days (Monday morning first).
void ModifierDemiJourneesOuvrees(const uint8_t (&Demi)[14]);
// Deletes the closed-day range of that record.
void SupprimerJourFerie(uint32_t Numero);
// Rebuilds the ranges of the 42 days from Premier from their marks (1: closed); the ranges
// that cross the window's edges are cut at them, and joined again to a marked edge day.
void ReconstruireJoursFeries(TypeDate Premier, const std::array<uint8_t, 42>& Marques);

// The calendar grid's month tabs: months from the first day's month to that of the 365th day.
int32_t NombreMoisCalendrier(TypeDate PremierJour);
// The tab of today's month, within the tabs.
int32_t MoisCalendrierInitial(TypeDate PremierJour, TypeDate Aujourdhui);
// The month tab shown (0: the first day's month); -1 until the calendar is first shown.
extern int32_t MoisCalendrierCourant;
// The Monday on or before the 1st of that tab's month (the first day's month for tab 0 or less).
TypeDate PremierLundiDuMois(TypeDate PremierJour, int32_t Mois);
