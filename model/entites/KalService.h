// Services and sub-services. Section 28 of the base file.
#pragma once

#include "Flux.h"

#include "ChaineCourte.h"
#include "Longset.h"
#include "Stockage.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#pragma pack(push, 1)
struct TypeService {
  uint32_t Identifiant;
  uint8_t EstService;  // 1 service, 0 sub-service
  uint8_t Supprime;    // deleted in a teacher copy
  uint8_t Regroupee;   // in a report-card subject group
  uint8_t AfficherSousServices;
  uint8_t AfficherMoyenneDiscipline;
  uint8_t AfficherMoyenneRegroupement;
  uint8_t Optionnel;
  uint8_t Visible;
  uint32_t Parent;
  uint32_t Rattachement;
  uint32_t SurMatiere;
  uint32_t Matiere;  // subject of a service, sub-subject of a sub-service
  uint32_t Professeur;
  uint32_t Classe;
  uint32_t Groupe;
  uint32_t RelationMatiereMEF;
  int32_t Ordre;      // line on the report card, 0 = never laid out
  int32_t SousOrdre;  // rank within its report-card subject group
  int16_t Coefficient;
  uint8_t Remplissage[2];
};
#pragma pack(pop)
static_assert(sizeof(TypeService) == 56);

extern TypeService* TableServices;
extern TPile PileServices;
extern int32_t& CompteurServices;

void ViderService(TypeService& Enregistrement);
void CreerTableServices();
void DetruireTableServices();
void EmpilerPositionServices();
void DepilerPositionServices();
uint32_t NombreServices();
// The live services of a class and a group (0 for none), record numbers in key order.
std::vector<uint32_t> ServicesVivantsDe(uint32_t Classe, uint32_t Groupe);
int64_t TailleServices(int32_t n);
struct ContexteLecture;
void LireTableServices(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte);
void EcrireTableServices(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants);

// ---- Creation and change (on the current service record) ----

// Inserts the buffer for that class and/or group, with the per-class parts of a group record,
// the teacher and level statistics records and the period links.
bool AjouterService(uint32_t Classe, uint32_t Groupe);
// Creates or finds a sub-service of a service; its assignments move into it (or, with
// Conserver, into a sub-service named like the subject) when Autoriser allows it.
bool AjouterSousService(uint32_t Service, uint32_t SousMatiere, int16_t Coefficient, bool Conserver, bool Autoriser);
// A new teacher for the current service; with Dupliquer a change that fails is undone.
bool ChangerProfesseurService(uint32_t Professeur, bool Dupliquer);
// Attaches the current per-class part to a service, or detaches it with 0.
bool RattacherService(uint32_t Cible);

// The report-card layout of a service: its line and rank, its subject group, what its line shows.
struct MiseEnPageService {
  int32_t Ordre;
  int32_t SousOrdre;
  uint32_t SurMatiere;
  uint8_t Regroupee;
  uint8_t AfficherSousServices;
  uint8_t AfficherMoyenneDiscipline;
  uint8_t AfficherMoyenneRegroupement;
};
// Changer changes the layout of service Service (record number); it is written when it changed.
// False when the service is missing or the table refuses the write (the record unchanged). The
// service is left current. The base is not marked here: a change commits the edit in progress, so
// that a layout action marks it once for all its writes, and only when one changed something.
bool ChangerMiseEnPageService(uint32_t Service, const std::function<void(MiseEnPageService&)>& Changer);

struct DonneesChangerMatiere {
  uint32_t Matiere;
  bool Succes = true;
};
// Iterator callbacks; each also changes the per-class parts of a group record.
bool ChangerMatiereService(void* Donnees);              // DonneesChangerMatiere*
bool ChangerCoefficientService(void* Donnees);          // int16_t*
bool ChangerFacultatifService(void* Donnees);           // uint8_t*
bool ChangerSurMatiereService(void* Donnees);           // uint32_t*
bool ChangerRelationMatiereMEFService(void* Donnees);   // uint32_t*
bool ChangerCoefficientGeneralService(void* Donnees);   // int16_t*
// Iterator callback: deletes the current record with everything that hangs on it.
bool SupprimerService(void* Donnees = nullptr);
// Confirmed deletion of selected services (record numbers); the selection keeps what remains.
bool SupprimerSelectionServices(TypeTableauIndices& Selection);
// A new service of a subject and teacher for a class or a group (record numbers), marked in
// the base; false when an identical one exists.
bool CreerService(uint32_t Matiere, uint32_t Professeur, uint32_t Classe, uint32_t Groupe);
// The deletion asked from the services screen's menu: the services of its selected rows
// (record numbers), with the questions of SupprimerSelectionServices.
bool SupprimerServicesSelectionnes(TypeTableauIndices& Selection);
// Iterator callback of the assignments walk: moves the current assignment link to the target service (uint32_t*).
bool DeplacerDevoirVersService(void* Donnees);

// ---- Queries ----

uint32_t MatiereDuService();
uint32_t MetaMatiereDuService();
uint32_t NiveauDuService();
bool AllerServiceDuGroupe();
void AllerServiceParentDeClasse();
bool EstServiceRattache(uint32_t* Cible);
uint32_t ServiceDeRattachement();
bool AllerServiceDeRattachement();
uint32_t NombrePartiesRattachees();
bool EstServicePrincipal();
bool ServiceFacultatif();
bool ServiceModifiable(uint32_t Service);
bool ServiceDuProfesseur(uint32_t Service, uint32_t Professeur);
// For a service or per-class part that the school gave to another teacher than Professeur:
// the sub-service (or its part for the same class) the change left to Professeur, the one
// named like the subject first; 0 when he has none there, or the record is his.
uint32_t ServiceLaisseAuProfesseur(uint32_t Service, uint32_t Professeur);
bool ServiceConcerneProfesseur(uint32_t Professeur);
bool DernierServiceDuProfesseurPourMetaMatiere();
void NomMatiereService(QString& Texte);
void NomCourtMatiereService(QString& Texte);
uint32_t CouleurService();
struct TypeChaineEtCouleur {
  QString Chaine;
  uint32_t Couleur = 0;
};
void ChaineEtCouleurService(TypeChaineEtCouleur& Chaine);
void LibelleService(QString& Texte);
bool ServiceADesDevoirs();

// ---- Iterators: a true callback result stops; a callback may change or delete any record ----

bool ParcourirServices(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDuProfesseur(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDuGroupe(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaClasse(FonctionRappel Rappel, void* Donnees, bool AvecGroupes);
bool ParcourirServicesDeLEleve(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeSaClasse(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesRattaches(FonctionRappel Rappel, void* Donnees);
bool ParcourirSousServices(FonctionRappel Rappel, void* Donnees);
bool ParcourirPartiesDeClasse(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaSurMatiere(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaMatiere(FonctionRappel Rappel, void* Donnees);
bool ParcourirSousServicesDeLaSousMatiere(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaRelationMatiereMEF(FonctionRappel Rappel, void* Donnees);
bool ParcourirServicesDeLaRelationProfMetaMatiere(FonctionRappel Rappel, void* Donnees);
// Data of AppelerServiceEtSousServices: the wrapped callback, its data, and whether the sub-services follow.
struct DonneesServiceEtSousServices {
  FonctionRappel Rappel;
  void* Donnees;
  bool AvecSousServices;
};
bool AppelerServiceEtSousServices(void* Donnees);

uint32_t NombreSousServices();
uint32_t NombreServicesRattaches();
uint32_t NombreServicesDeSaClasse();
uint32_t NombreServicesDuProfesseur();
uint32_t NombreServicesDuGroupe();
uint32_t NombreServicesDeLaClasse(bool AvecGroupes);
uint32_t NombreMaxSousServicesDeLEleve();

// The repairs after loading a base opened for conversion (a merge is one; a step of the
// read's conversions): parents, per-class parts, identifiers.
void CorrigerServicesApresLecture();
// After reading a base before 1.0.5.0 (or opened for conversion): every service's period links.
void CompleterLiensPeriodesServices();
