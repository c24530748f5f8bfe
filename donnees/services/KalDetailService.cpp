/*
 * Builds the table of rows that details one service, gives the texts of those rows and applies
 * edits made on them. RemplirDetailService recreates the table and walks the related services,
 * each visit appending a row through AjouterLigneDetail. CompleterDetailService then makes a
 * second pass that sets headings, counts and the editable flags. Tables are shared cursors: a move
 * changes the current record and StatutTable for everyone, so functions hold position guards and
 * go back to their service after calls that may move it. Edits are made on the service tables and
 * do not themselves update the rows already built.
 */
#include "KalDetailService.h"

#include "KalAffService.h"
#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalEntite.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSousMatiere.h"
#include "Comparai.h"
#include "TableInd.h"
#include "Traduc.h"

#include <algorithm>
#include <cstring>

// Nil until RemplirDetailService creates it and again after DetruireDetailService. Dereferencing
// it reads the current row.
TypeLigneDetailService* TableDetailService = nullptr;
TPile PileDetailService;

namespace {

// General coefficient given to a row when the search finds no general coefficient record for its
// service.
constexpr int16_t CoefficientUn = 256;

// The tables a row names keep their positions while it is built or read.
struct GardeTablesDetail {
  GardePosition Services{EmpilerPositionServices, DepilerPositionServices};
  GardePosition Matieres{EmpilerPositionMatieres, DepilerPositionMatieres};
  GardePosition SousMatieres{EmpilerPositionSousMatieres, DepilerPositionSousMatieres};
  GardePosition Professeurs{EmpilerPositionProfesseurs, DepilerPositionProfesseurs};
  GardePosition Classes{EmpilerPositionClasses, DepilerPositionClasses};
  GardePosition Groupes{EmpilerPositionGroupes, DepilerPositionGroupes};
  GardePosition Coefficients{EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux};
};

// Leaves TableServices on the service it found, so callers hold a guard. Number 0 and a nil table
// are refused before any move.
bool AllerService(uint32_t Service) {
  if (TableServices == nullptr || Service == 0) return false;
  AllerAEnregistrement(TableServices, Service);
  return StatutTable == StatutTrouve;
}

// Adapter for the Parcourir functions. The row comes from the current record of TableServices, not
// from the argument.
bool RappelAjouterLigne(void*) {
  AjouterLigneDetail();
  return false;
}

void CreerTableDetail() {
  DetruireDetailService();
  CreerTable(TableDetailService, 0, 1);
  TypeLigneDetailService* t = TableDetailService;
  // The first three keys and the last two are name positions, so comparing numbers sorts by name,
  // and 0 (none) comes first.
  DefinirIndex(t, 1, 6, true);
  DefinirCle(t, 1, 1, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 3, &t->Groupe, 4, ComparaisonCardinaux);
  // The inverse comparison puts a heading (1) before the child rows (0) of the same subject, class
  // and group.
  DefinirCle(t, 1, 4, &t->Entete, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 1, 5, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 6, &t->SousMatiere, 4, ComparaisonCardinaux);
}

}  // namespace

// Class alone gives Classe, class with group gives Partie. Group alone, neither of them, or a
// service that is not found gives Groupe.
ModeDetailService ModeDuService(uint32_t Service) {
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  if (!AllerService(Service)) return ModeDetailService::Groupe;
  const TypeService s = *TableServices;
  if (s.Classe != 0 && s.Groupe != 0) return ModeDetailService::Partie;
  return s.Classe != 0 ? ModeDetailService::Classe : ModeDetailService::Groupe;
}

// Climbs at most one step: a sub-service leads to its parent, while a main service or an unknown
// number is returned unchanged.
uint32_t ServicePrincipalDuDetail(uint32_t Service) {
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  if (!AllerService(Service)) return Service;
  if (TableServices->EstService == 0 && TableServices->Classe != 0 && TableServices->Groupe != 0) {
    AllerServiceParentDeClasse();
    // When the call did not move, the cursor is still on Service and the Parent field is tried
    // next.
    if (NumeroEnregistrement(TableServices) != Service) return NumeroEnregistrement(TableServices);
  }
  if (TableServices->EstService == 0 && TableServices->Parent != 0) return TableServices->Parent;
  return Service;
}

// Gives for example "Détail du service [subject / group / class / teacher] ", skipping each part
// that is 0 or not found. An unknown service leaves the brackets empty.
QString TitreDetailService(uint32_t Service) {
  GardeTablesDetail garde;
  QString t = Traduire("EcnDetailTitre1", QString::fromUtf8("Détail du service")) + QStringLiteral(" [");
  if (!AllerService(Service)) return t + QStringLiteral("] ");
  const TypeService s = *TableServices;
  QString matiere;
  NomMatiereService(matiere);
  t += matiere;
  if (s.Groupe != 0 && TableGroupes != nullptr) {
    AllerAEnregistrement(TableGroupes, s.Groupe);
    if (StatutTable == StatutTrouve) t += QStringLiteral(" / ") + TableGroupes->Nom.EnQString();
  }
  if (s.Classe != 0 && TableClasses != nullptr) {
    AllerAEnregistrement(TableClasses, s.Classe);
    if (StatutTable == StatutTrouve) t += QStringLiteral(" / ") + TableClasses->Nom.EnQString();
  }
  if (s.Professeur != 0 && TableProfesseurs != nullptr) {
    AllerAEnregistrement(TableProfesseurs, s.Professeur);
    if (StatutTable == StatutTrouve) t += QStringLiteral(" / ") + TableProfesseurs->Nom.EnQString();
  }
  return t + QStringLiteral("] ");
}

void DetruireDetailService() {
  if (TableDetailService != nullptr) DetruireTable(TableDetailService);
  TableDetailService = nullptr;
}

uint32_t NombreLignesDetail() { return TableDetailService == nullptr ? 0 : NombreEnregistrements(TableDetailService); }

// Position runs from 1 to the row count in the order of index 1. It is not the record number that
// CompleterDetailService walks by.
bool AllerLigneDetail(uint32_t Position) {
  if (TableDetailService == nullptr || Position == 0 || Position > NombreLignesDetail()) return false;
  AllerAPosition(TableDetailService, 1, Position);
  return StatutTable > 0;
}

// Appends the current service and, for a main service, its sub-services through the same callback.
// Sub-services have EstService at 0, so the recursion ends there. The result is false on every
// path and says nothing about the insertion.
bool AjouterLigneDetail() {
  if (TableDetailService == nullptr || TableServices == nullptr || NumeroEnregistrement(TableServices) == 0)
    return false;
  bool inseree = false;
  bool service = false;
  {
    // The block ends before the walk below so that TableServices is back on this service when its
    // sub-services are looked up.
    GardeTablesDetail garde;
    const TypeService s = *TableServices;
    const uint32_t n = NumeroEnregistrement(TableServices);
    TypeLigneDetailService l{};
    l.Service = n;
    // In a sub-service, Matiere holds a sub-subject number. The subject itself comes from
    // MatiereDuService, which reads the current service.
    if (s.EstService == 0) l.SousMatiere = PositionNom(TableSousMatieres, s.Matiere);
    AllerAEnregistrement(TableServices, n);
    l.Matiere = PositionNom(TableMatieres, MatiereDuService());
    l.Professeur = PositionNom(TableProfesseurs, s.Professeur);
    l.Groupe = PositionNom(TableGroupes, s.Groupe);
    l.Classe = PositionNom(TableClasses, s.Classe);
    l.Coefficient = s.Coefficient;
    AllerAEnregistrement(TableServices, n);
    l.CoefficientGeneral = CoefficientUn;
    if (TableCoefficientsGeneraux != nullptr && ChercherCoefficientGeneralDuService(0))
      l.CoefficientGeneral = TableCoefficientsGeneraux->Coefficient;
    std::memcpy(static_cast<void*>(TableDetailService), &l, sizeof l);
    AjouterEnregistrement(TableDetailService);
    inseree = StatutTable == StatutTrouve;
    service = s.EstService != 0;
  }
  // A row that was not inserted does not bring in its sub-services.
  if (inseree && service) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    ParcourirSousServices(RappelAjouterLigne, nullptr);
  }
  return false;
}

void CompleterDetailService(bool ModeClasse) {
  if (TableDetailService == nullptr) return;
  GardeTablesDetail garde;
  // Counted once, so the copies added in the loop do not lengthen it. The walk goes by record
  // number because Entete, changed here, is an index key, and rows would shift under a walk by
  // position.
  const uint32_t n = NombreEnregistrements(TableDetailService);
  for (uint32_t r = 1; r <= n; ++r) {
    AllerAEnregistrement(TableDetailService, r);
    if (StatutTable != StatutTrouve) continue;
    TypeLigneDetailService l = *TableDetailService;
    if (!AllerService(l.Service)) continue;
    const uint32_t s = l.Service;
    // Sub-service rows and rows without a class keep Entete at 0 and no counts; only their
    // coefficient can be changed.
    if (l.SousMatiere != 0 || l.Classe == 0) {
      l.CoefficientModifiable = 1;
    } else if (l.Groupe == 0) {
      l.NombreSousServices = NombreSousServices();
      AllerService(s);
      l.NombreServicesRattaches = NombreServicesRattaches();
      l.Entete = 1;
      // With attached services but no sub-services, the service appears twice: with 0 and 2, for
      // instance, one heading and one child row carrying the same service number.
      if (l.NombreServicesRattaches > 0 && l.NombreSousServices == 0) {
        TypeLigneDetailService copie = l;
        copie.Entete = 0;
        std::memcpy(static_cast<void*>(TableDetailService), &copie, sizeof copie);
        AjouterEnregistrement(TableDetailService);
      }
    } else {
      l.NombreSousServices = NombreSousServices();
      AllerService(s);
      l.NombreServicesDeSaClasse = NombreServicesDeSaClasse();
      AllerService(s);
      l.NombrePartiesRattachees = NombrePartiesRattachees();
      AllerService(s);
      l.Rattachement = ServiceDeRattachement();
      const bool rattache = l.Rattachement != 0;
      // In class mode an attached part that has sub-services loses its own row, while the
      // sub-service rows stay.
      if (ModeClasse && rattache && l.NombreSousServices > 0) {
        AllerAEnregistrement(TableDetailService, r);
        if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableDetailService);
        continue;
      }
      l.Entete = ModeClasse ? 0 : 1;
      // The two flags exclude each other. An attached part with no sub-services, in a class with 2
      // services, gets an editable coefficient; an unattached part to which nothing is attached
      // gets an editable general coefficient.
      l.CoefficientModifiable = rattache && l.NombreSousServices == 0 && l.NombreServicesDeSaClasse > 0;
      l.CoefficientGeneralModifiable = !rattache && l.NombrePartiesRattachees == 0;
    }
    // Adding the copy above moved the table, so row r must be current again before it is
    // overwritten.
    AllerAEnregistrement(TableDetailService, r);
    if (StatutTable != StatutTrouve) continue;
    std::memcpy(static_cast<void*>(TableDetailService), &l, sizeof l);
    ModifierEnregistrement(TableDetailService);
  }
}

// The table is recreated first, so each early return leaves it empty instead of showing the
// previous service's rows. A sub-service also gives an empty table.
void RemplirDetailService(uint32_t Service) {
  CreerTableDetail();
  GardeTablesDetail garde;
  if (!AllerService(Service)) return;
  const TypeService m = *TableServices;
  if (m.EstService == 0) return;
  const bool groupe = m.Groupe != 0 && m.Classe == 0;
  const bool partie = m.Groupe != 0 && m.Classe != 0;
  const uint32_t sous = NombreSousServices();
  AllerService(Service);
  const uint32_t rattaches = NombreServicesRattaches();
  AllerService(Service);
  // A class service with neither sub-services nor attached services has nothing to detail.
  if (!groupe && !partie && sous == 0 && rattaches == 0) return;
  // For a group the rows come from the walk over its class parts; the group service is not added
  // directly.
  if (groupe) {
    ParcourirPartiesDeClasse(RappelAjouterLigne, nullptr);
  } else {
    // AjouterLigneDetail adds the sub-services of the service.
    AjouterLigneDetail();
    AllerService(Service);
    if (rattaches > 0) ParcourirServicesRattaches(RappelAjouterLigne, nullptr);
  }
  // Class mode holds only for a service with a class and no group; parts then become child rows
  // instead of headings.
  CompleterDetailService(m.Classe != 0 && m.Groupe == 0);
}

// Rows hold name positions taken at filling time. Adding, removing or renaming a record in those
// tables can shift them, so the rows must be rebuilt before their texts are read again.
QString NomMatiereLigneDetail(const TypeLigneDetailService& Ligne) {
  GardeTablesDetail garde;
  if (Ligne.SousMatiere != 0 && AllerPositionNom(TableSousMatieres, Ligne.SousMatiere))
    return TableSousMatieres->Libelle.EnQString();
  if (AllerPositionNom(TableMatieres, Ligne.Matiere)) return TableMatieres->Libelle.EnQString();
  return {};
}

// In class mode a part reads "class > group"; otherwise the group is left out.
QString NomClasseLigneDetail(const TypeLigneDetailService& Ligne, bool ModeClasse) {
  GardeTablesDetail garde;
  QString t;
  if (AllerPositionNom(TableClasses, Ligne.Classe)) t = TableClasses->Nom.EnQString();
  if (ModeClasse && Ligne.Groupe != 0 && AllerPositionNom(TableGroupes, Ligne.Groupe))
    t += QStringLiteral(" > ") + TableGroupes->Nom.EnQString();
  return t;
}

QString NomProfesseurLigneDetail(const TypeLigneDetailService& Ligne) {
  GardeTablesDetail garde;
  if (!AllerPositionNom(TableProfesseurs, Ligne.Professeur)) return {};
  return TableProfesseurs->Nom.EnQString() + QLatin1Char(' ') + TableProfesseurs->Prenom.EnQString();
}

// Looks the attachment up again from the service instead of using the row's Rattachement field.
// Sub-services and unattached services give an empty text.
QString NomRattachementLigneDetail(const TypeLigneDetailService& Ligne) {
  GardeTablesDetail garde;
  if (!AllerService(Ligne.Service) || TableServices->EstService == 0) return {};
  const uint32_t cible = ServiceDeRattachement();
  if (cible == 0 || !AllerService(cible)) return {};
  QString t;
  LibelleService(t);
  return t;
}

bool ChangerCoefficientDetail(uint32_t Service, int16_t Coefficient) {
  if (!ServiceModifiable(Service)) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  if (!AllerService(Service)) return false;
  return ChangerEntiteCourante(TableServices, [Coefficient](TypeService& s) { s.Coefficient = Coefficient; });
}

// True means that the service was modifiable and found; the outcome of the change call is not
// reported.
bool ChangerCoefficientGeneralDetail(uint32_t Service, int16_t Coefficient) {
  if (!ServiceModifiable(Service)) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  if (!AllerService(Service)) return false;
  int16_t c = Coefficient;
  ChangerCoefficientGeneralService(&c);
  return true;
}

// A Cible of 0 skips the list check and is passed on to RattacherService as it is.
bool RattacherLigneDetail(uint32_t Service, uint32_t Cible) {
  if (!ServiceModifiable(Service)) return false;
  // Only a service of the part's own class may receive it.
  if (Cible != 0) {
    const std::vector<uint32_t> possibles = ServicesDeRattachement(Service);
    if (std::find(possibles.begin(), possibles.end(), Cible) == possibles.end()) return false;
  }
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  if (!AllerService(Service)) return false;
  return RattacherService(Cible);
}

namespace {

// Keeps main services without a group. Donnees must point to the exact vector type used by
// ServicesDeRattachement, since the cast is unchecked.
bool NoterServiceDeClasse(void* Donnees) {
  auto& v = *static_cast<std::vector<std::pair<QString, uint32_t>>*>(Donnees);
  if (TableServices->EstService != 0 && TableServices->Groupe == 0) {
    QString t;
    LibelleService(t);
    v.emplace_back(t, NumeroEnregistrement(TableServices));
  }
  return false;
}

}  // namespace

// Empty when Partie is not found or has no class. Labels "maths" (12) and "Anglais" (7) give 7,
// 12, as case is ignored; equal labels keep the order of the walk.
std::vector<uint32_t> ServicesDeRattachement(uint32_t Partie) {
  std::vector<std::pair<QString, uint32_t>> v;
  {
    GardeTablesDetail garde;
    if (AllerService(Partie) && TableServices->Classe != 0) ParcourirServicesDeSaClasse(NoterServiceDeClasse, &v);
  }
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  std::vector<uint32_t> r;
  for (const auto& e : v) r.push_back(e.second);
  return r;
}
