// Assignments. Section 31 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Dates.h"
#include "Longset.h"
#include "Stockage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#pragma pack(push, 1)
struct TypeDevoir {
  uint32_t Identifiant;
  uint32_t Service;
  TypeDate Date;
  uint16_t Coefficient;
  ChaineCourte<10> Texte;
  uint8_t Remplissage1;
  int16_t Moyenne;
  int16_t EcartHaut;
  int16_t EcartBas;
  uint8_t Supprime;
  uint8_t Verrouille;
  uint8_t Optionnel;
  uint8_t Remplissage2;
};
#pragma pack(pop)
static_assert(sizeof(TypeDevoir) == 40);

extern TypeDevoir* TableDevoirs;
extern TPile PileDevoirs;
extern int32_t& CompteurDevoirs;

void ViderDevoir(TypeDevoir& Enregistrement);
void CreerTableDevoirs();
void DetruireTableDevoirs();
void EmpilerPositionDevoirs();
void DepilerPositionDevoirs();
uint32_t NombreDevoirs();
int64_t TailleDevoirs(int32_t n);
struct ContexteLecture;
void LireTableDevoirs(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableDevoirs(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// ---- What the services and periods use of the assignments ----

// The assignments of the current service: its links (index 3 of the links), then with
// AvecSousServices those of its sub-services and with AvecRattaches those of the services
// attached to it; a group record walks its per-class parts. Each assignment once unless
// SansDedoublonnage. During a call the link and its assignment are current.
bool ParcourirDevoirsDuService(FonctionRappel Rappel, void* Donnees, bool AvecSousServices,
                               const TypeTableauIndices* Professeurs, bool FiltrePeriode, bool SansDedoublonnage,
                               bool AvecRattaches);
uint32_t NombreDevoirsDuService(bool AvecSousServices, bool AvecRattaches, const TypeTableauIndices* Professeurs);
// The current service has an assignment in the current period: itself, its per-class parts
// or its sub-services (where a group's assignments are linked).
bool ServiceADevoirDansPeriode();
// An assignment of the current service, its sub-services or attached services lies in a closed period.
bool ServiceAvecDevoirEnPeriodeCloturee();
// Deletes an assignment with its links and grades (kept with its mark in a teacher's copy).
void SupprimerDevoir(uint32_t Devoir);
// Iterator callback: deletes the current link and, for a service with a class, the grades of
// that class's students in the link's assignment.
bool SupprimerLienDevoir(void* Donnees);

// A class-level service and the period an assignment counts in for its class.
struct PaireServicePeriode {
  uint32_t Service;
  uint32_t Periode;
};

// ---- The current assignment ----
bool AjouterDevoir();
// A new assignment owned by Service, linked to each pair; it stays current.
bool CreerDevoir(uint32_t Service, std::span<const PaireServicePeriode> Liens);
// Each pair's period: the link (assignment, service) takes it, or is created with it when the
// service is a class part of the assignment's service that has none (a class that joined its
// group later); a pair without period is left. False, nothing written, when a pair cannot be
// applied (no such class part, a missing or closed period for a new link), or when the table
// refuses a write.
bool ChangerPeriodesDevoir(uint32_t Devoir, std::span<const PaireServicePeriode> Liens);
void ChangerCoefficientDevoir(uint16_t Coefficient);
// What the assignment sheet enters.
struct ValeursDevoir {
  TypeDate Date;
  uint16_t Coefficient;
  uint8_t Verrouille;
  uint8_t Optionnel;
};
// The same from the sheet's values; refused (false) when one of the periods is closed.
bool CreerDevoir(uint32_t Service, const ValeursDevoir& Valeurs, std::span<const PaireServicePeriode> Liens);
// New values and periods of an assignment, its statistics recomputed, the base marked
// modified; false when it is missing, a period cannot be applied (nothing is then written) or
// the table refuses it. It stays current.
bool ModifierDevoir(uint32_t Devoir, const ValeursDevoir& Valeurs, std::span<const PaireServicePeriode> Liens);
void AjouterStatistiquesDevoir();
// Average and mean gaps from the grades, carried into the teacher's Ecartis sums.
void CalculerStatistiquesDevoir();
void CalculerStatistiquesDevoirNumero(uint32_t Devoir);
// In a merge, the statistics of an assignment whose link the copy changed wait for the copy's
// grades: they are worked out once, with those of the assignments the grades touch.
void AttendreStatistiquesDevoir(uint32_t Devoir);
// The assignments waiting, none left waiting.
TypeTableauIndices PrendreStatistiquesEnAttente();
void CalculerStatistiquesDevoirs();
// The same worked out while a load adds the grades to an empty table: each lot given as it is
// stored (in increasing record number), then Enregistrer at the load's end, which computes them
// as CalculerStatistiquesDevoirs does when the grades read do not tell them.
struct TypeNoteDEleve;
class StatistiquesEnLecture {
 public:
  StatistiquesEnLecture();
  ~StatistiquesEnLecture();
  StatistiquesEnLecture(const StatistiquesEnLecture&) = delete;
  StatistiquesEnLecture& operator=(const StatistiquesEnLecture&) = delete;
  void Lire(const TypeNoteDEleve* Notes, uint32_t Nombre);
  void Enregistrer();

 private:
  struct Etat;
  std::unique_ptr<Etat> Calcul;
};
// True in a process that only checks that a file reads back: the statistics of all assignments,
// which never refuse a file, stay as the file holds them.
extern bool StatistiquesDevoirsOmises;
// Iterator callback of a merge: strips the current assignment of what lies in open periods.
bool RetirerDevoirPeriodesOuvertes(void* Donnees);
// The same for the assignments Devoirs, their grades deleted at once.
void RetirerDevoirsPeriodesOuvertes(const std::vector<uint32_t>& Devoirs);
bool SupprimerLienDevoirPeriodeOuverte(void* Donnees);
// Every assignment in record-number order, marked ones included.
bool ParcourirDevoirs(FonctionRappel Rappel, void* Donnees);
// The student was in the class of one of the assignment's services at its date; that link is current.
bool EleveDansClasseDuDevoir(uint32_t Eleve, uint32_t Devoir);
// The classes each student was in and until when, read from the table once a student, for the
// checks of many grades in turn while the memberships stay as they are.
class ClassesDesEleves {
 public:
  // What MembreDeLaClasseJusquA gives: the student was in the class at that date.
  bool MembreJusquA(uint32_t Eleve, uint32_t Classe, TypeDate Date);

 private:
  struct Appartenance {
    uint32_t Classe;
    TypeDate Fin;
  };
  std::unordered_map<uint32_t, std::vector<Appartenance>> ParEleve;
};
// The links of one assignment to its services' classes, read once: the checks of many of its
// grades in turn ask no more than the student's membership, while its links, their services and
// periods stay as they are.
class LiensClassesDuDevoir {
 public:
  struct Lien {
    uint32_t Numero;  // in TableRelationsDevoirService
    uint32_t Classe;
    uint32_t Periode;
  };
  explicit LiensClassesDuDevoir(uint32_t Devoir);
  uint32_t Devoir() const { return NumeroDevoir; }
  // The link EleveDansClasseDuDevoir makes current, nullptr when it gives false.
  const Lien* LienDeLEleve(uint32_t Eleve) const;
  // The same from the classes of Classes, which read each student's once.
  const Lien* LienDeLEleve(uint32_t Eleve, ClassesDesEleves& Classes) const;
  // Whether one of the links it may give is in a closed period.
  bool UnLienCloture() const;

 private:
  uint32_t NumeroDevoir = 0;
  TypeDate Date = 0;
  std::vector<Lien> Liens;  // in the order of index 2; only those whose service is live
};
// The current assignment has a service without mark; it is left current.
bool DevoirAUnService();
bool ParcourirServicesDuDevoir(FonctionRappel Rappel, void* Donnees);
uint32_t NombreServicesDuDevoir();

uint32_t NombreDevoirsDuServiceEnPeriode(bool AvecSousServices, bool AvecRattaches,
                                         const TypeTableauIndices* Professeurs);
uint32_t NombreDevoirsEleveAvecNote(bool AvecSousServices, bool AvecRattaches, const TypeTableauIndices* Professeurs);
uint32_t NombreDevoirsEleveNote(bool AvecSousServices, bool AvecRattaches);
uint32_t NombreDevoirsEleveAbsent(bool AvecSousServices, bool AvecRattaches);
uint32_t NombreDevoirsEleveDispense(bool AvecSousServices, bool AvecRattaches);
uint32_t NombreDevoirsEleveNonNote(bool AvecSousServices, bool AvecRattaches);

bool ParcourirDevoirsDeLaClasse(FonctionRappel Rappel, void* Donnees, bool SansDedoublonnage);
// A group service's assignment is visited through the group record and again through each part.
bool ParcourirDevoirsDuProfesseur(FonctionRappel Rappel, void* Donnees);
// Iterator callback; data: a TypeTableauIndices to which the current assignment is added, once.
bool NoterDevoirCourant(void* Donnees);
bool AjouterNombreDevoirsDuProfesseur(void* Donnees);

int16_t NoteMaximaleDevoir();
int16_t NoteMinimaleDevoir();
int16_t NoteMedianeDevoir();

// After reading a base opened for conversion (a step of the read's conversions): an assignment without
// owning service takes its linked service's, or goes when it has none; the owning service's
// missing links are created in the first period of the class's scheme.
void ConvertirDevoirsAncienneBase();
