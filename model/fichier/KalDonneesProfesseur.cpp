/*
 * Works out which records of the open base go into one teacher's copy, by walking from his
 * services to classes, students, subjects, assignments and comments and adding their identifiers
 * to one set per section. The later collection steps test membership in sets filled by the earlier
 * ones, so their order matters. Given no sets, the same service walk marks services, classes and
 * groups visible instead, and the filters at the end read the marks on services and classes to
 * show just the teacher's students and groups. The work goes through the current record of a
 * table, which is why positions are saved around lookups.
 */
#include "KalDonneesProfesseur.h"

#include "KalAppreciation.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEtablissement.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMEF.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseSimulation.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationMatiereEleve.h"
#include "KalRelationMatiereMEF.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"

#include "TableInd.h"

#include <algorithm>
#include <vector>

namespace {

// An iterator callback that runs a lambda on each record and never stops the walk.
template <class F>
FonctionRappel Rappel(F&) {
  // The lambda captures nothing, so it converts to a function pointer. F serves to cast Donnees
  // back, hence the address handed to the walk must be that of the same object passed here.
  return [](void* Donnees) {
    (*static_cast<F*>(Donnees))();
    return false;
  };
}

// The identifier of a record number of a section (0 for 0 or a record that does not exist).
uint32_t Id(uint32_t Numero, int32_t Section) {
  IdentifiantDEnregistrement(Numero, Section);
  return Numero;
}

// Adds an identifier; true when it was not there yet (0 is never added).
bool Ajouter(TypeListesCopie& L, int32_t Section, uint32_t Identifiant) {
  // Callers use the result to go further down just the first time a record is met, which avoids
  // repeated work for shared students and links.
  if (Identifiant == 0) return false;
  return AjouterElement(Identifiant, L[Section]);
}

// A copy of a set's items, safe to walk while the set grows.
std::vector<uint32_t> Elements(const TypeTableauIndices& Ensemble) {
  return std::vector<uint32_t>(Ensemble.Elements.begin(), Ensemble.Elements.begin() + Ensemble.Nombre);
}

bool Contient(TypeListesCopie& L, int32_t Section, uint32_t Identifiant) {
  return Identifiant != 0 && ContientElement(Identifiant, L[Section]);
}

// The records of a student new to the copy: current-year options, schools, MEF.
void CollecterEleve(TypeListesCopie& L) {
  const TypeEleve e = *TableEleves;
  auto option = [&L] {
    if (Ajouter(L, SectionRelationsMatiereEleve, TableRelationsMatiereEleve->Identifiant))
      Ajouter(L, SectionMatieres, Id(TableRelationsMatiereEleve->Matiere, SectionMatieres));
  };
  ParcourirMatieresDeLEleve(Rappel(option), &option, 1);
  GardePosition gardeEtablissements(EmpilerPositionEtablissements, DepilerPositionEtablissements);
  GardePosition gardeMEF(EmpilerPositionMEF, DepilerPositionMEF);
  // These fields hold record numbers, while the sets hold identifiers, hence Id. Zeros and schools
  // named twice are dropped by Ajouter.
  for (uint32_t etablissement : {e.Annees[0].Etablissement, e.Annees[1].Etablissement, e.DernierEtablissement})
    Ajouter(L, SectionEtablissements, Id(etablissement, SectionEtablissements));
  for (uint32_t mef : {e.Annees[0].MEF, e.Annees[1].MEF}) Ajouter(L, SectionMEF, Id(mef, SectionMEF));
}

// The subject brings its equivalence along; steps 8 and 9 of CollecterDonneesProfesseur start from
// the equivalences gathered here.
void AjouterMatiere(TypeListesCopie& L, uint32_t Matiere) {
  Ajouter(L, SectionMatieres, Id(Matiere, SectionMatieres));
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, Matiere);
  if (StatutTable == StatutTrouve && TableMatieres->MetaMatiere != 0)
    Ajouter(L, SectionMetaMatieres, Id(TableMatieres->MetaMatiere, SectionMetaMatieres));
}

// A teacher's students of a group are its members whose current class holds one of his parts of
// the group (a group service's part in one class); Sienne tells whether the part in a class is his.
template <class F>
bool MembreDeSesParties(const TypeEleve& Eleve, F&& Sienne) {
  // A student without a current class belongs to no part, and Sienne is not called for him.
  return Eleve.Annees[1].Classe != 0 && Sienne(Eleve.Annees[1].Classe);
}

// The group memberships of the group's students of the part in Classe.
void CollecterMembresDuGroupe(TypeListesCopie& L, uint32_t Groupe, uint32_t Classe) {
  std::vector<std::pair<uint32_t, uint32_t>> membres;  // (membership identifier, student)
  {
    GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
    // The emptied buffer with just the group set makes the search land on the group's first entry
    // in index 2. An inexact match is accepted, so the loop itself checks the group and stops at
    // the first entry of another.
    ViderRelationGroupeEleve(*TableRelationsGroupeEleve);
    TableRelationsGroupeEleve->Groupe = Groupe;
    ChercherCle(TableRelationsGroupeEleve, 2);
    while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == Groupe) {
      membres.emplace_back(TableRelationsGroupeEleve->Identifiant, TableRelationsGroupeEleve->Eleve);
      EnregistrementSuivant(TableRelationsGroupeEleve, 2);
    }
  }
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  for (const auto& [relation, eleve] : membres) {
    AllerAEnregistrement(TableEleves, eleve);
    if (StatutTable != StatutTrouve || !MembreDeSesParties(*TableEleves, [Classe](uint32_t c) { return c == Classe; }))
      continue;
    // The membership is added even when the student is already known; his own records are
    // collected the first time only.
    if (Ajouter(L, SectionRelationsGroupeEleve, relation) && Ajouter(L, SectionEleves, TableEleves->Identifiant))
      CollecterEleve(L);
  }
}

// A part of the group in the class, not deleted, that the marking left visible.
bool PartieVisible(uint32_t Groupe, uint32_t Classe) {
  if (TableServices == nullptr) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t s : ServicesVivantsDe(Classe, Groupe)) {
    AllerAEnregistrement(TableServices, s);
    if (StatutTable == StatutTrouve && TableServices->Visible != 0) return true;
  }
  return false;
}

struct ElevesVus {
  FonctionRappel Rappel;
  void* Donnees;
  uint32_t Groupe;
};

// A hidden student gives false, which means go on; for a seen one the caller's callback decides,
// so it can still stop the walk.
bool SiEleveVu(void* Donnees) {
  const auto& d = *static_cast<ElevesVus*>(Donnees);
  return EleveDuGroupeAuProfesseur(d.Groupe) && d.Rappel(d.Donnees);
}

// Without a block: the current service, its class and its group made visible.
void MarquerService() {
  const TypeService s = *TableServices;
  TableServices->Visible = 1;
  ModifierEnregistrement(TableServices);
  // The class must be marked too, since TElevesVus skips the classes left hidden.
  if (s.Classe != 0) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, s.Classe);
    if (StatutTable == StatutTrouve) {
      TableClasses->Visible = 1;
      ModifierEnregistrement(TableClasses);
    }
  }
  if (s.Groupe != 0) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, s.Groupe);
    if (StatutTable == StatutTrouve) {
      TableGroupes->Visible = 1;
      ModifierEnregistrement(TableGroupes);
    }
  }
}

// Attachments read from a file may form a loop: the walk goes no deeper than this.
constexpr int ProfondeurMaximale = 32;
// Counts the nested calls of CollecterServiceEtParents; it is back to 0 once the outermost call
// returns.
int Profondeur = 0;

}  // namespace

// Adds the current service with what it refers to, or marks it when Listes is null. The set of
// services also serves as the record of work done: a service already in it returns at once, so a
// parent reached from several sub-services is handled once.
void CollecterService(TypeListesCopie* Listes) {
  EditionBase edition;
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return;
  if (Listes == nullptr) {
    MarquerService();
    return;
  }
  TypeListesCopie& L = *Listes;
  // Services are noted by their position in index 2, not by identifier, so this set cannot be
  // tested through Id as the student or subject sets are.
  const uint32_t position = PositionDansIndex(TableServices, 2);
  if (!AjouterElement(position, L[SectionServices])) return;
  TypeService s = *TableServices;
  {
    // The guards end with this block, so these tables are back at their places before the walks
    // below start from the service.
    GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
    GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
    GardePosition gardeGroupes(EmpilerPositionGroupes, DepilerPositionGroupes);
    GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
    GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    GardePosition gardeSurMatieres(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
    GardePosition gardeMEF(EmpilerPositionMEF, DepilerPositionMEF);
    GardePosition gardeMatiereMEF(EmpilerPositionRelationsMatiereMEF, DepilerPositionRelationsMatiereMEF);

    Ajouter(L, SectionProfesseurs, Id(s.Professeur, SectionProfesseurs));
    if (s.Classe != 0) {
      AllerAEnregistrement(TableClasses, s.Classe);
      if (StatutTable == StatutTrouve) {
        const TypeClasse k = *TableClasses;
        Ajouter(L, SectionClasses, k.Identifiant);
        Ajouter(L, SectionProfesseurs, Id(k.ProfesseurPrincipal, SectionProfesseurs));
        Ajouter(L, SectionNiveaux, Id(k.Niveau, SectionNiveaux));
        Ajouter(L, SectionBulletins, Id(k.Bulletin, SectionBulletins));
        auto eleve = [&L] {
          // When a second service of the same class comes, the class links are already in the set
          // and nothing more is collected for its students.
          if (Ajouter(L, SectionRelationsClasseEleve, TableRelationsClasseEleve->Identifiant) &&
              Ajouter(L, SectionEleves, TableEleves->Identifiant))
            CollecterEleve(L);
        };
        ParcourirElevesDuJourDeLaClasse(Rappel(eleve), &eleve);
      }
    }
    if (s.Groupe != 0) {
      Ajouter(L, SectionGroupes, Id(s.Groupe, SectionGroupes));
      // A group service without a class brings the group but no members; these come with its parts
      // in the classes.
      if (s.Classe != 0) CollecterMembresDuGroupe(L, s.Groupe, s.Classe);
    }
    // Matiere numbers a subject for a service and a sub-subject otherwise, so EstService decides
    // which section it is looked up in.
    if (s.EstService != 0) {
      if (s.Matiere == 0 && ChercherParIdentifiant(TableMatieres, 1) == StatutTrouve) {
        // A service without subject takes the reserved subject, in the open base too.
        s.Matiere = NumeroEnregistrement(TableMatieres);
        // The copy s and the table's buffer both get the number: the first feeds AjouterMatiere,
        // the second is written back. This is the one change collecting makes to the service,
        // hence the validation here alone.
        TableServices->Matiere = s.Matiere;
        ModifierEnregistrement(TableServices);
        edition.Valider();
      }
      AjouterMatiere(L, s.Matiere);
    } else {
      Ajouter(L, SectionSousMatieres, Id(s.Matiere, SectionSousMatieres));
    }
    if (s.SurMatiere != 0) Ajouter(L, SectionSurMatieres, Id(s.SurMatiere, SectionSurMatieres));
    if (s.RelationMatiereMEF != 0) {
      AllerAEnregistrement(TableRelationsMatiereMEF, s.RelationMatiereMEF);
      if (StatutTable == StatutTrouve) {
        const TypeRelationMatiereMEF lien = *TableRelationsMatiereMEF;
        Ajouter(L, SectionRelationsMatiereMEF, lien.Identifiant);
        AjouterMatiere(L, lien.Matiere);
        Ajouter(L, SectionMEF, Id(lien.MEF, SectionMEF));
      }
    }
  }
  if (s.Classe != 0) {
    auto devoir = [&L] {
      if (Ajouter(L, SectionRelationsDevoirService, TableRelationsDevoirService->Identifiant))
        Ajouter(L, SectionDevoirs, TableDevoirs->Identifiant);
    };
    // Every period's assignments: the copy does not depend on the period shown.
    ParcourirDevoirsDuService(Rappel(devoir), &devoir, false, nullptr, false, false, false);
  }
  auto periode = [&L] {
    if (!Ajouter(L, SectionRelationsPeriodeService, TableRelationsPeriodeService->Identifiant)) return;
    const uint32_t lien = NumeroEnregistrement(TableRelationsPeriodeService);
    GardePosition garde(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
    ViderRelationEleveService(*TableRelationsEleveService);
    TableRelationsEleveService->Lien = lien;
    ChercherCle(TableRelationsEleveService, 3);
    while (StatutTable > 0 && TableRelationsEleveService->Lien == lien) {
      // The students must already be in their set, filled from the class and the group above;
      // entries of other students would point to nobody in the copy.
      if (Contient(L, SectionEleves, Id(TableRelationsEleveService->Eleve, SectionEleves)))
        Ajouter(L, SectionRelationsEleveService, TableRelationsEleveService->Identifiant);
      EnregistrementSuivant(TableRelationsEleveService, 3);
    }
  };
  ParcourirPeriodesDuService(Rappel(periode), &periode);
  auto appreciation = [&L] { Ajouter(L, SectionAppreciations, TableAppreciations->Identifiant); };
  ParcourirAppreciationsDuService(Rappel(appreciation), &appreciation);
}

// Collects the current service and those it depends on. For a sub-service that is a group's part
// in a class, the order is: itself, the group's service, the service its class parent is attached
// to, that class parent, then the class parent's own Parent. Without both a class and a group, a
// sub-service takes its Parent and a service stops after itself. The cursor is put back at the
// end.
void CollecterServiceEtParents(TypeListesCopie* Listes) {
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0) return;
  if (Profondeur >= ProfondeurMaximale) return;
  ++Profondeur;
  struct Sortie {
    ~Sortie() { --Profondeur; }
  } sortie;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  const TypeService s = *TableServices;
  const uint32_t numero = NumeroEnregistrement(TableServices);
  CollecterService(Listes);
  if (s.Classe != 0 && s.Groupe != 0) {
    if (AllerServiceDuGroupe()) CollecterService(Listes);
    // AllerServiceDuGroupe may have moved the cursor, and the attachment is read from this service
    // or from its class parent.
    AllerAEnregistrement(TableServices, numero);
    if (s.EstService == 0) AllerServiceParentDeClasse();
    const uint32_t rattachement = TableServices->Rattachement;
    // A service attached to itself is skipped here. A longer loop, A to B to A, is cut by the
    // depth limit, since the sets prevent duplicates but not the recursion.
    if (rattachement != 0 && rattachement != NumeroEnregistrement(TableServices)) {
      // When s is a sub-service, this brings the cursor back to its class parent, which the steps
      // after the block read.
      GardePosition gardeRattache(EmpilerPositionServices, DepilerPositionServices);
      AllerAEnregistrement(TableServices, rattachement);
      if (StatutTable == StatutTrouve) CollecterServiceEtParents(Listes);
    }
    if (s.EstService != 0) return;
    CollecterService(Listes);
  } else if (s.EstService != 0) {
    return;
  }
  const uint32_t parent = TableServices->Parent;
  if (parent == 0) return;
  AllerAEnregistrement(TableServices, parent);
  if (StatutTable == StatutTrouve) CollecterService(Listes);
}

void CollecterDonneesProfesseur(TypeListesCopie& Listes) {
  if (TableProfesseurs == nullptr || NumeroEnregistrement(TableProfesseurs) == 0) return;
  TypeListesCopie& L = Listes;
  const uint32_t professeur = NumeroEnregistrement(TableProfesseurs);
  // 1. The reserved records, so that the copy once opened keeps its owner's own record.
  for (int32_t section : {SectionProfesseurs, SectionClasses, SectionGroupes, SectionMatieres, SectionNiveaux}) {
    void* table = TamponSection(section);
    if (table == nullptr) continue;
    const uint32_t courant = NumeroEnregistrement(table);
    if (ChercherParIdentifiant(table, 1) == StatutTrouve) Ajouter(L, section, 1);
    // Without the way back, the teachers' table would stay on the reserved record and step 3 would
    // add it in place of the chosen teacher.
    AllerAEnregistrement(table, courant);
  }
  // 2. Every civility, in first-index order.
  if (TableCivilites != nullptr) {
    GardePosition garde(EmpilerPositionCivilites, DepilerPositionCivilites);
    PremierEnregistrement(TableCivilites, 1);
    while (StatutTable > 0) {
      Ajouter(L, SectionCivilites, TableCivilites->Identifiant);
      EnregistrementSuivant(TableCivilites, 1);
    }
  }
  // 3. The teacher.
  Ajouter(L, SectionProfesseurs, TableProfesseurs->Identifiant);
  // 4. His services.
  auto service = [&L] { CollecterServiceEtParents(&L); };
  ParcourirServicesDuProfesseur(Rappel(service), &service);
  // 5. The classes of which he is the main teacher: every service of the class, with its sub-services.
  auto serviceEtSousServices = [&L, &service] {
    // CollecterServiceEtParents leaves the cursor where it was, so the sub-services walked next
    // are those of this service.
    CollecterServiceEtParents(&L);
    ParcourirSousServices(Rappel(service), &service);
  };
  auto classe = [&serviceEtSousServices] {
    ParcourirServicesDeLaClasse(Rappel(serviceEtSousServices), &serviceEtSousServices, true);
  };
  ParcourirClassesDuProfPrincipal(Rappel(classe), &classe);

  // 6. The sub-subjects of the subjects.
  if (TableSousMatieres != nullptr && TableMatieres != nullptr) {
    GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
    GardePosition gardeSousMatieres(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
    PremierEnregistrement(TableSousMatieres, 0);
    while (StatutTable > 0) {
      // Subjects come in through services and student options among others, so this must run after
      // steps 4 and 5 have completed the set.
      if (Contient(L, SectionMatieres, Id(TableSousMatieres->Matiere, SectionMatieres)))
        Ajouter(L, SectionSousMatieres, TableSousMatieres->Identifiant);
      EnregistrementSuivant(TableSousMatieres, 0);
    }
  }
  // 7. The grades of the assignments whose student is in the copy.
  if (TableDevoirs != nullptr && TableNotesDEleve != nullptr) {
    GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    GardePosition gardeNotes(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
    for (uint32_t d : Elements(L[SectionDevoirs])) {
      // The set holds identifiers, while the walk needs a current record; an assignment that is
      // not found is passed over.
      if (ChercherParIdentifiant(TableDevoirs, d) != StatutTrouve) continue;
      auto note = [&L] {
        if (Contient(L, SectionEleves, Id(TableNotesDEleve->Eleve, SectionEleves)))
          Ajouter(L, SectionNotesDEleve, NumeroEnregistrement(TableNotesDEleve));
      };
      ParcourirNotesDuDevoir(Rappel(note), &note);
    }
  }
  // 8. The teacher's equivalence links whose equivalence and level are in the copy.
  auto lienProfesseur = [&L] {
    const TypeRelationProfMetaMatiere r = *TableRelationsProfMetaMatiere;
    // Both ends must be present, or the link would refer to a record absent from the copy.
    if (Contient(L, SectionMetaMatieres, Id(r.MetaMatiere, SectionMetaMatieres)) &&
        Contient(L, SectionNiveaux, Id(r.Niveau, SectionNiveaux)))
      Ajouter(L, SectionRelationsProfMetaMatiere, r.Identifiant);
  };
  ParcourirMetaMatieresDuProfesseur(Rappel(lienProfesseur), &lienProfesseur);
  // 9. The level links of the equivalences, for the levels in the copy.
  if (TableMetaMatieres != nullptr) {
    GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
    for (uint32_t m : Elements(L[SectionMetaMatieres])) {
      if (ChercherParIdentifiant(TableMetaMatieres, m) != StatutTrouve) continue;
      auto lienNiveau = [&L] {
        if (Contient(L, SectionNiveaux, Id(TableRelationsNiveauMetaMatiere->Niveau, SectionNiveaux)))
          Ajouter(L, SectionRelationsNiveauMetaMatiere, TableRelationsNiveauMetaMatiere->Identifiant);
      };
      ParcourirNiveauxDeLaMetaMatiere(Rappel(lienNiveau), &lienNiveau);
    }
  }
  // 10. For each class: general coefficients, the main teacher's simulations, general comments.
  if (TableClasses != nullptr) {
    GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
    const TypeDate aujourdhui = AujourdhuiAppartenances();
    for (uint32_t c : Elements(L[SectionClasses])) {
      // A class with an empty name is passed over, as it is in TElevesVus.
      if (ChercherParIdentifiant(TableClasses, c) != StatutTrouve || TableClasses->Nom.Taille() == 0) continue;
      auto coefficient = [&L] {
        if (Contient(L, SectionMatieres, Id(TableCoefficientsGeneraux->Matiere, SectionMatieres)))
          Ajouter(L, SectionCoefficientsGeneraux, TableCoefficientsGeneraux->Identifiant);
      };
      ParcourirCoefficientsGenerauxDeLaClasse(Rappel(coefficient), &coefficient);
      // ProfesseurPrincipal is a record number, so it is compared with the teacher's number and
      // not with his identifier.
      if (TableClasses->ProfesseurPrincipal == professeur) {
        auto simulation = [&L, &coefficient] {
          if (!Ajouter(L, SectionRelationsClasseSimulation, TableRelationsClasseSimulation->Identifiant)) return;
          if (!Ajouter(L, SectionSimulations, TableSimulations->Identifiant)) return;
          ParcourirCoefficientsGenerauxDeLaSimulation(Rappel(coefficient), &coefficient);
        };
        ParcourirSimulationsDeLaClasse(Rappel(simulation), &simulation);
      }
      auto eleve = [&L] {
        auto generale = [&L] { Ajouter(L, SectionAppreciations, TableAppreciations->Identifiant); };
        ParcourirAppreciationsGeneralesDeLEleve(Rappel(generale), &generale);
      };
      ParcourirElevesDeLaClasse(Rappel(eleve), &eleve, aujourdhui, aujourdhui);
    }
  }
}

// Needs both the option and a current teacher numbered above 1: with ProfesseurCourant at 0 or 1
// nothing is hidden.
bool DonneesAutresProfesseursMasquees() { return MasquerAutresProfs != 0 && ProfesseurCourant > 1; }

// Tests the current student: his present class must hold a visible part of the group. The answer
// depends on the marking having been done before.
bool EleveDuGroupeAuProfesseur(uint32_t Groupe) {
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return false;
  return MembreDeSesParties(*TableEleves, [Groupe](uint32_t c) { return PartieVisible(Groupe, c); });
}

bool ParcourirElevesVusDuGroupe(FonctionRappel Rappel, void* Donnees, bool Masquer) {
  if (!Masquer) return ParcourirElevesDuGroupe(Rappel, Donnees);
  if (TableGroupes == nullptr) return false;
  ElevesVus d{Rappel, Donnees, NumeroEnregistrement(TableGroupes)};
  return ParcourirElevesDuGroupe(SiEleveVu, &d);
}

uint32_t NombreElevesVusDuGroupe(bool Masquer) {
  int32_t n = 0;
  ParcourirElevesVusDuGroupe(RappelCompteur, &n, Masquer);
  return static_cast<uint32_t>(n);
}

bool ParcourirElevesDuJourDeLaClasse(FonctionRappel Rappel, void* Donnees) {
  // Start and end are the same day, so a student whose membership ended before today is left out.
  const TypeDate aujourdhui = AujourdhuiAppartenances();
  return ParcourirElevesDeLaClasse(Rappel, Donnees, aujourdhui, aujourdhui);
}

// Lists once the students of the visible, named classes, for quick tests afterwards. Without
// masking the list stays empty and Contient accepts everyone; with masking and a table missing it
// stays empty and Contient accepts no one.
TElevesVus::TElevesVus(bool Masquer) : FMasquer(Masquer) {
  if (!FMasquer || TableClasses == nullptr || TableEleves == nullptr) return;
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  auto eleve = [this] { FEleves.push_back(NumeroEnregistrement(TableEleves)); };
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0)) {
    if (TableClasses->Visible == 0 || TableClasses->Nom.Longueur == 0) continue;
    // The student walk may move the class cursor; the guard puts it back so the loop's next step
    // starts from this class.
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    ParcourirElevesDuJourDeLaClasse(Rappel(eleve), &eleve);
  }
  // A student of two classes is met twice: 12, 5, 12 becomes 5, 12. Contient needs the sorted
  // order for its binary search, and Nombre relies on the absence of duplicates.
  std::sort(FEleves.begin(), FEleves.end());
  FEleves.erase(std::unique(FEleves.begin(), FEleves.end()), FEleves.end());
}

bool TElevesVus::Contient(uint32_t Eleve) const {
  return !FMasquer || std::binary_search(FEleves.begin(), FEleves.end(), Eleve);
}

bool TElevesVus::ContientCourant() const {
  return TableEleves != nullptr && NumeroEnregistrement(TableEleves) != 0 && Contient(NumeroEnregistrement(TableEleves));
}

uint32_t TElevesVus::Nombre() const { return FMasquer ? static_cast<uint32_t>(FEleves.size()) : NombreEleves(); }

// Builds a new TElevesVus for one answer; to test many students, keep one object and call
// Contient.
bool EleveVu(uint32_t Eleve) { return TElevesVus().Contient(Eleve); }

namespace {

struct ElevesVusDeLaClasse {
  FonctionRappel Rappel;
  void* Donnees;
  // Held by reference, so the caller's TElevesVus must outlive the walk, as it does in
  // ParcourirElevesVusDeLaClasse.
  const TElevesVus& Vus;
};

bool SiEleveVuDeLaClasse(void* Donnees) {
  const auto& d = *static_cast<ElevesVusDeLaClasse*>(Donnees);
  return d.Vus.ContientCourant() && d.Rappel(d.Donnees);
}

}  // namespace

bool ParcourirElevesVusDeLaClasse(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin, const TElevesVus& Vus) {
  if (!Vus.Masque()) return ParcourirElevesDeLaClasse(Rappel, Donnees, Debut, Fin);
  ElevesVusDeLaClasse d{Rappel, Donnees, Vus};
  return ParcourirElevesDeLaClasse(SiEleveVuDeLaClasse, &d, Debut, Fin);
}

namespace {

struct GroupesVus {
  FonctionRappel Rappel;
  void* Donnees;
};

// The group comes from the walk, but the student tested is the current one of TableEleves, so the
// callback must leave him current for the groups that follow.
bool SiGroupeVu(void* Donnees) {
  const auto& d = *static_cast<GroupesVus*>(Donnees);
  return EleveDuGroupeAuProfesseur(NumeroEnregistrement(TableGroupes)) && d.Rappel(d.Donnees);
}

}  // namespace

bool ParcourirGroupesVusDeLEleve(FonctionRappel Rappel, void* Donnees, bool Masquer) {
  if (!Masquer) return ParcourirGroupesDeLEleve(Rappel, Donnees);
  GroupesVus d{Rappel, Donnees};
  return ParcourirGroupesDeLEleve(SiGroupeVu, &d);
}
