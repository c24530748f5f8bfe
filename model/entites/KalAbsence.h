// Absences of the students, the rules that keep one student's absences tidy, and their
// durations in half-days. Section 43 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>

#pragma pack(push, 1)
struct TypeAbsence {
  int32_t Identifiant;
  int32_t Eleve;
  int32_t Motif;  // record number of the reason in memory, its identifier in the file
  TypeDate Debut;
  TypeDate Fin;
  float Duree;  // half-days
};
#pragma pack(pop)
static_assert(sizeof(TypeAbsence) == 32);

extern TypeAbsence* TableAbsences;
extern TPile PileAbsences;
extern int32_t& CompteurAbsences;

void ViderAbsence(TypeAbsence& Enregistrement);
void CreerTableAbsences();
void DetruireTableAbsences();
void EmpilerPositionAbsences();
void DepilerPositionAbsences();
uint32_t NombreAbsences();
int64_t TailleAbsences(int32_t n);
struct ContexteLecture;
void LireTableAbsences(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableAbsences(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// Inserts the buffer with the next identifier; false (counter as it was) when refused.
bool AjouterAbsence();

// After an import that rebuilt the absences from a table set aside: each absence equal to one
// of that table (student, reason, start, end, duration) takes back its identifier, and the
// counter goes back as far as the identifiers left allow, so that importing the same absences
// again changes nothing.
void ReprendreIdentifiantsAbsences(TypeAbsence* Anciennes, int32_t CompteurAvant);

// Deletes the current absence (callback form: false, the walk goes on).
bool SupprimerAbsence(void* Donnees = nullptr);
void SupprimerAbsenceNumero(uint32_t Numero);
// Every absence of the current student, of the current reason.
void SupprimerAbsencesEleve();
void SupprimerAbsencesDeMotif();

// The last day that stands for "no end" in the walks of a student's absences.
constexpr TypeDate DateMaximaleAbsences = 4294967295.0;
// The current student's absences that lie in [Premier, Dernier] (days): those starting in it,
// then those starting before it and ending in it or after it. Stops when a callback returns
// true; the callback may delete the absence it is called with.
bool ParcourirAbsencesEleve(FonctionRappel Rappel, void* Donnees, TypeDate Premier, TypeDate Dernier);
// The absences of the reason table's current record.
bool ParcourirAbsencesDeMotif(FonctionRappel Rappel, void* Donnees);
// Whether that student is absent at that moment; the table stays on the absence found.
bool EstAbsentA(uint32_t Eleve, TypeDate DateHeure);

// Cuts [Debut, Fin] out of the current student's absences.
void DecouperAbsences(TypeDate Debut, TypeDate Fin);
// A new absence of the current student over [Debut, Fin], cut out of the older ones and
// joined to its neighbours of the same reason.
bool AjouterAbsenceEleve(uint32_t Motif, TypeDate Debut, TypeDate Fin, float Duree);
// Joins the current student's absences of the same reason that touch or overlap.
void FusionnerAbsencesEleve();
// The duration to store for a new absence, given the absences it overlaps (deleted when asked).
float AbsencesChevauchantes(TypeAbsence Absence, bool Supprimer);
// The same over another absence table (one set aside); without a table, the absence's own duration.
float AbsencesChevauchantes(TypeAbsence* Table, TypeAbsence Absence, bool Supprimer);
// A typed duration: "." or "," as the separator; -1 when it is not a number.
float LireDuree(const QString& Texte);

// ---- Durations in half-days ----

// The slot time covered between the times of day of Debut and Fin.
TypeDate DureeCouverte(TypeDate Debut, TypeDate Fin);
float DureeAbsence(const TypeAbsence& Absence);
float DureeAbsenceCourante();
// The current student's stored durations over [Premier, Dernier], absences sticking out of the
// selected period counted in proportion.
float DureeAbsencesEleve(TypeDate Premier, TypeDate Dernier);
