/*
 * Lets a user arrange the subject lines of a class's report card: their order, their groups and
 * what each shows. CalculerPersoBulletin loads the services of the current class into working
 * tables, one line per subject and teacher with its sub-lines, while ServicesDesLignes remembers
 * which services each line stands for. An action changes the lines or the services; PlanOrdrePerso
 * turns the lines' sort order into consecutive places, and AppliquerOrdrePerso writes these into
 * the services. The lines are then usually rebuilt and the class is marked as customised or not.
 * The functions share the current line and StatutTable, so the order of table calls matters.
 */
#include "KalPersoBulletin.h"

#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "TableInd.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

// Null until CreerTablesPerso runs. Each rebuild destroys both tables and creates new ones, so
// record numbers kept from before no longer name the same lines.
TypeLignePersoBulletin* TableLignesPerso = nullptr;
TypeSousLignePersoBulletin* TableSousLignesPerso = nullptr;
// Record number of the class whose layout is copied, 0 when none is chosen.
int32_t ClasseModelePerso = 0;

namespace {

// Compared as an unsigned key it is the largest value, so lines never laid out come after the
// laid-out ones in index 1.
constexpr uint32_t JamaisOrdonnee = 0xFFFFFFFF;

// The services of each line; a line holds its slot (from 1). Kept beside the table, whose
// records are plain bytes.
std::vector<TypeTableauIndices> ServicesDesLignes;

#pragma pack(push, 1)
struct TypeNomPerso {
  // The only key of the temporary name table; a name's position in that unique index is its
  // alphabetical rank.
  ChaineCourte<20> Nom;
};
#pragma pack(pop)

TypeNomPerso* TableNomsPerso = nullptr;

// Record numbers of the working lines, in record order.
std::vector<uint32_t> NumerosLignes() {
  // A snapshot of the numbers: callers change sort keys while they loop, and walking an index at
  // the same time could skip a line or meet it twice.
  std::vector<uint32_t> v;
  if (TableLignesPerso == nullptr) return v;
  PremierEnregistrement(TableLignesPerso, 2);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(TableLignesPerso));
    EnregistrementSuivant(TableLignesPerso, 2);
  }
  // Index 2 gives the subject and teacher order, so the numbers are sorted back.
  std::sort(v.begin(), v.end());
  return v;
}

// Record number of the report-card subject group at a label-index position, 0 when none.
uint32_t SurMatiereDePosition(int32_t Position) {
  // Lines hold a group by its position in the label index, services by its record number. This
  // converts the first into the second and PositionDeSurMatiere goes the other way, with -1 and 0
  // for no group.
  if (TableSurMatieres == nullptr || Position <= 0) return 0;
  GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
  AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(Position));
  return StatutTable > 0 ? NumeroEnregistrement(TableSurMatieres) : 0;
}

int32_t PositionDeSurMatiere(uint32_t SurMatiere) {
  // Read as an unsigned key, -1 puts a line without a group after grouped lines that have the same
  // Ordre and SousOrdre.
  if (TableSurMatieres == nullptr || SurMatiere == 0) return -1;
  GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
  AllerAEnregistrement(TableSurMatieres, SurMatiere);
  return StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableSurMatieres, 2)) : -1;
}

QString LibelleSurMatiere(int32_t Position) {
  if (TableSurMatieres == nullptr || Position <= 0) return QString();
  GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
  AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(Position));
  return StatutTable > 0 ? TableSurMatieres->Libelle.EnQString() : QString();
}

QString LibelleMatiere(int32_t Position) {
  if (TableMatieres == nullptr || Position <= 0) return QString();
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAPosition(TableMatieres, 2, static_cast<uint32_t>(Position));
  return StatutTable > 0 ? TableMatieres->Libelle.EnQString() : QString();
}

// The layout of a line written into one service.
struct Disposition {
  // Rank on the report card, from 1; the lines of one run share it.
  int32_t Ordre;
  // Place inside the run, from 1.
  int32_t SousOrdre;
  // Record number of the group, 0 for none, not the position that the lines hold.
  uint32_t SurMatiere;
  uint8_t Regroupee;
};

void EcrireService(uint32_t Service, const Disposition& d, const TypeLignePersoBulletin& Ligne) {
  ChangerMiseEnPageService(Service, [&](MiseEnPageService& m) {
    // Replaces the whole layout of the service: four values come from the place and three display
    // flags from the line. The initialiser goes by position, so it must follow the field order of
    // MiseEnPageService.
    m = {d.Ordre, d.SousOrdre, d.SurMatiere, d.Regroupee, Ligne.AfficherSousServices, Ligne.AfficherMoyenneDiscipline,
         Ligne.AfficherMoyenneRegroupement};
  });
}

void EcrireServicesLigne(const TypeLignePersoBulletin& Ligne, const Disposition& d) {
  // Slots count from 1; 0 or a slot past the end means that the line has no services, and nothing
  // is written.
  if (Ligne.Services == 0 || Ligne.Services > ServicesDesLignes.size()) return;
  const TypeTableauIndices& services = ServicesDesLignes[Ligne.Services - 1];
  for (uint32_t i = 1; i <= services.Nombre; ++i) EcrireService(services[i], d, Ligne);
}

// Adds the line of a service row of the list, or the service to the line of its subject and
// teacher; that line is left current.
void AjouterLigneService(const TypeLigneService& Rang, uint32_t NumeroRang, uint8_t AfficherEnseignants) {
  AllerAEnregistrement(TableServices, Rang.Service);
  if (StatutTable != StatutTrouve) return;
  const TypeService s = *TableServices;
  TypeLignePersoBulletin l;
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  // A service with Ordre 0 or less was never laid out: 3 stays 3, while 0 becomes 0xFFFFFFFF and
  // sorts last.
  l.Ordre = s.Ordre > 0 ? static_cast<uint32_t>(s.Ordre) : JamaisOrdonnee;
  l.SousOrdre = s.SousOrdre > 0 ? s.SousOrdre : 1;
  l.PositionSurMatiere = PositionDeSurMatiere(s.SurMatiere);
  l.PositionMatiere = static_cast<int32_t>(Rang.Matiere);
  l.Professeur = static_cast<int32_t>(s.Professeur);
  l.Regroupee = s.Regroupee;
  l.AfficherSousServices = s.AfficherSousServices;
  l.AfficherMoyenneDiscipline = s.AfficherMoyenneDiscipline;
  l.AfficherMoyenneRegroupement = s.AfficherMoyenneRegroupement;
  l.AfficherEnseignants = AfficherEnseignants;
  l.NombreSousLignes = 0;
  l.LignesProfesseurs = 1;
  l.LignesMatieres = 1;
  l.ProfesseursDifferents = 0;
  // One line for the subject and one more when teachers are shown, so 1 or 2 before any sub-line
  // is counted.
  l.NombreLignes = AfficherEnseignants + 1;
  // The slot the next push will fill. The push happens only once the record is accepted, so a
  // refused line uses up no slot.
  l.Services = static_cast<uint32_t>(ServicesDesLignes.size() + 1);
  *TableLignesPerso = l;
  AjouterEnregistrement(TableLignesPerso);
  if (StatutTable != StatutTrouve) {
    // The same subject and teacher: a class service and a group's part for the class.
    *TableLignesPerso = l;
    ChercherCle(TableLignesPerso, 2);
    if (StatutTable == StatutTrouve && TableLignesPerso->Services >= 1 && TableLignesPerso->Services <= ServicesDesLignes.size())
      AjouterElementEnFin(Rang.Service, ServicesDesLignes[TableLignesPerso->Services - 1]);
    return;
  }
  const uint32_t ligne = NumeroEnregistrement(TableLignesPerso);
  TypeTableauIndices services;
  InitialiserEnsemble(services);
  AjouterElementEnFin(Rang.Service, services);
  ServicesDesLignes.push_back(std::move(services));
  TypeSousLignePersoBulletin z;
  std::memset(static_cast<void*>(&z), 0, sizeof z);
  // CleSousLigne stays 0 from the memset, which puts this sub-line first among those of its line.
  z.NumeroLigne = static_cast<int32_t>(ligne);
  z.NumeroLigneService = static_cast<int32_t>(NumeroRang);
  z.PositionMatiere = l.PositionMatiere;
  z.Professeur = l.Professeur;
  z.PositionGroupe = static_cast<int32_t>(Rang.Groupe);
  *TableSousLignesPerso = z;
  AjouterEnregistrement(TableSousLignesPerso);
  // The sub-rows that follow in the list attach to the current line, so this line must be current
  // on return.
  AllerAEnregistrement(TableLignesPerso, ligne);
}

void AjouterSousLigne(const TypeLigneService& Rang, uint32_t NumeroRang) {
  // Attaches to whichever line is current, which is why the main row must have been handled just
  // before.
  if (TableLignesPerso == nullptr || NumeroEnregistrement(TableLignesPerso) == 0) return;
  const uint32_t ligne = NumeroEnregistrement(TableLignesPerso);
  uint32_t professeur = 0;
  AllerAEnregistrement(TableServices, Rang.Service);
  if (StatutTable == StatutTrouve) professeur = TableServices->Professeur;
  TypeSousLignePersoBulletin z;
  std::memset(static_cast<void*>(&z), 0, sizeof z);
  z.NumeroLigne = static_cast<int32_t>(ligne);
  z.NumeroLigneService = static_cast<int32_t>(NumeroRang);
  z.EstSousMatiere = Rang.SousMatiere != 0 ? 1 : 0;
  // The position refers to the sub-subject table or to the subject table; EstSousMatiere tells
  // which one, and TexteSousMatierePerso relies on it.
  z.PositionMatiere = static_cast<int32_t>(Rang.SousMatiere != 0 ? Rang.SousMatiere : Rang.Matiere);
  z.CleSousLigne = z.PositionMatiere;
  z.Professeur = static_cast<int32_t>(professeur);
  z.PositionGroupe = static_cast<int32_t>(Rang.Groupe);
  *TableSousLignesPerso = z;
  AjouterEnregistrement(TableSousLignesPerso);
  AllerAEnregistrement(TableLignesPerso, ligne);
  TypeLignePersoBulletin l = *TableLignesPerso;
  l.LignesMatieres += 1;
  // The flag is 0 or 1, so a sub-line adds height only when the line shows its sub-services. The
  // lines for differing teachers are added once all sub-lines are known.
  l.NombreLignes += l.AfficherSousServices;
  if (static_cast<int32_t>(professeur) != l.Professeur) l.ProfesseursDifferents = 1;
  *TableLignesPerso = l;
  ModifierEnregistrement(TableLignesPerso);
}

// Sub-lines of a line, line 0 included.
int32_t CompterSousLignes(uint32_t Ligne) {
  int32_t n = 0;
  std::memset(static_cast<void*>(TableSousLignesPerso), 0, sizeof(TypeSousLignePersoBulletin));
  TableSousLignesPerso->NumeroLigne = static_cast<int32_t>(Ligne);
  ChercherCle(TableSousLignesPerso, 2);
  while (StatutTable > 0 && TableSousLignesPerso->NumeroLigne == static_cast<int32_t>(Ligne)) {
    ++n;
    EnregistrementSuivant(TableSousLignesPerso, 2);
  }
  return n;
}

void CreerTableNomsPerso() {
  CreerTable(TableNomsPerso, 0, 1);
  // Unique, so lines with the same name share one entry and therefore one rank.
  DefinirIndex(TableNomsPerso, 1, 1, true);
  DefinirCle(TableNomsPerso, 1, 1, &TableNomsPerso->Nom, sizeof TableNomsPerso->Nom, ComparaisonString);
}

void DetruireTableNomsPerso() {
  if (TableNomsPerso != nullptr) DetruireTable(TableNomsPerso);
  TableNomsPerso = nullptr;
}

// The name that places a line in the default order: its group's label, else its subject's.
QString NomOrdrePerso(const TypeLignePersoBulletin& l) {
  return l.PositionSurMatiere > 0 ? LibelleSurMatiere(l.PositionSurMatiere) : LibelleMatiere(l.PositionMatiere);
}

bool LignePersoCourante() { return TableLignesPerso != nullptr && NumeroEnregistrement(TableLignesPerso) != 0; }

// Makes sub-line n of the current line current; false when it has none.
bool SousLigneCourante(int32_t n) {
  if (!LignePersoCourante()) return false;
  const uint32_t ligne = NumeroEnregistrement(TableLignesPerso);
  AllerASousLignePerso(n, ligne);
  // Going n steps on can run into the sub-lines of the next line, so the owner is checked too. The
  // result is taken before the line is made current again, since that call changes StatutTable.
  const bool trouvee = StatutTable > 0 && TableSousLignesPerso->NumeroLigne == static_cast<int32_t>(ligne);
  AllerAEnregistrement(TableLignesPerso, ligne);
  return trouvee;
}

}  // namespace

void DetruireTablesPerso() {
  if (TableLignesPerso != nullptr) DetruireTable(TableLignesPerso);
  if (TableSousLignesPerso != nullptr) DetruireTable(TableSousLignesPerso);
  TableLignesPerso = nullptr;
  TableSousLignesPerso = nullptr;
  // Each set is released before the vector drops it, and both go together with the lines whose
  // slots refer to them.
  for (TypeTableauIndices& s : ServicesDesLignes) LibererEnsemble(s);
  ServicesDesLignes.clear();
}

void CreerTablesPerso() {
  DetruireTablesPerso();
  CreerTable(TableLignesPerso, 0, 3);
  TypeLignePersoBulletin* l = TableLignesPerso;
  // Index 1 is the order on the report card. Subject and teacher end the key so that lines with
  // equal places stay distinct.
  DefinirIndex(l, 1, 5, true);
  DefinirCle(l, 1, 1, &l->Ordre, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 2, &l->SousOrdre, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 3, &l->PositionSurMatiere, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 4, &l->PositionMatiere, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 5, &l->Professeur, 4, ComparaisonCardinaux);
  // At most one line per subject and teacher. AjouterLigneService counts on the refusal of a
  // second one to merge services.
  DefinirIndex(l, 2, 2, true);
  DefinirCle(l, 2, 1, &l->PositionMatiere, 4, ComparaisonCardinaux);
  DefinirCle(l, 2, 2, &l->Professeur, 4, ComparaisonCardinaux);
  // Not unique: gathers the lines of a subject whatever the teacher, for copying a model.
  DefinirIndex(l, 3, 1, false);
  DefinirCle(l, 3, 1, &l->PositionMatiere, 4, ComparaisonCardinaux);

  CreerTable(TableSousLignesPerso, 0, 2);
  TypeSousLignePersoBulletin* s = TableSousLignesPerso;
  DefinirIndex(s, 1, 3, true);
  DefinirCle(s, 1, 1, &s->NumeroLigne, 4, ComparaisonCardinaux);
  DefinirCle(s, 1, 2, &s->NumeroLigneService, 4, ComparaisonCardinaux);
  DefinirCle(s, 1, 3, &s->PositionMatiere, 4, ComparaisonCardinaux);
  DefinirIndex(s, 2, 2, false);
  DefinirCle(s, 2, 1, &s->NumeroLigne, 4, ComparaisonCardinaux);
  DefinirCle(s, 2, 2, &s->CleSousLigne, 4, ComparaisonCardinaux);
}

const TypeTableauIndices& ServicesLignePerso() {
  // Shared empty answer for a missing line, so that a reference can be returned in every case. A
  // reference to a real set lasts only until the lines are rebuilt.
  static const TypeTableauIndices Aucun;
  if (!LignePersoCourante()) return Aucun;
  const uint32_t slot = TableLignesPerso->Services;
  return slot >= 1 && slot <= ServicesDesLignes.size() ? ServicesDesLignes[slot - 1] : Aucun;
}

void CalculerPersoBulletin() {
  // Done before the tests, so without a current class the result is empty tables and not those of
  // the class before.
  CreerTablesPerso();
  if (TableClasses == nullptr || TableServices == nullptr) return;
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  if (classe == 0) return;
  // Taken from the current template, so callers position the class's template first; without one,
  // teachers are not shown.
  const uint8_t enseignants = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? TableBulletins->AfficherEnseignants : 0;

  TypeListeServices liste;
  // The class's services are computed into a local list, which leaves the list in use elsewhere as
  // it was.
  GardeListeServices gardeListe(&liste);
  TypeTableauIndices classes;
  AjouterElement(classe, classes);
  CalculerListeServices(3, classes);
  if (liste.Lignes != nullptr) {
    PremierEnregistrement(liste.Lignes, 1);
    while (StatutTable > 0) {
      // A main row opens a line and the others join the line opened last, so the list must give
      // each main row before its sub-rows.
      const TypeLigneService rang = *liste.Lignes;
      const uint32_t numero = NumeroEnregistrement(liste.Lignes);
      if (rang.LignePrincipale != 0)
        AjouterLigneService(rang, numero, enseignants);
      else
        AjouterSousLigne(rang, numero);
      AllerAEnregistrement(liste.Lignes, numero);
      EnregistrementSuivant(liste.Lignes, 1);
    }
  }
  ViderListeServices();

  for (uint32_t r : NumerosLignes()) {
    const int32_t sousLignes = CompterSousLignes(r) - 1;
    AllerAEnregistrement(TableLignesPerso, r);
    TypeLignePersoBulletin l = *TableLignesPerso;
    l.NombreSousLignes = std::max(sousLignes, 0);
    // When a sub-line has another teacher, each sub-line gets a teacher line of its own. With
    // teachers and sub-services shown and two sub-lines, the height is 2 + 2 while adding them,
    // then 2 x 1 x 1 more, so 6.
    if (l.ProfesseursDifferents != 0) {
      l.LignesProfesseurs += l.NombreSousLignes;
      l.NombreLignes += l.NombreSousLignes * l.AfficherEnseignants * l.AfficherSousServices;
    }
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  }
}

namespace {

// The place AppliquerOrdrePerso gives each line, in index 1 order.
struct PlaceLigne {
  // Record number of the line in the current build.
  uint32_t Ligne;
  Disposition Place;
};

std::vector<PlaceLigne> PlanOrdrePerso() {
  // The whole plan is made before anything is written, because a new Ordre moves a line in the
  // very index walked here. Ranks come out consecutive: lines at 2, 5/1 and 5/3, the last two in
  // one group, are planned at 1/1, 2/1 and 2/2.
  std::vector<PlaceLigne> plan;
  if (TableLignesPerso == nullptr) return plan;
  int32_t a = 0;
  PremierEnregistrement(TableLignesPerso, 1);
  while (StatutTable > 0) {
    ++a;
    const TypeLignePersoBulletin premiere = *TableLignesPerso;
    const bool enGroupe = premiere.PositionSurMatiere > 0;
    // A line neither laid out nor grouped is a run by itself; it must not join the others that
    // share 0xFFFFFFFF.
    if (premiere.Ordre == JamaisOrdonnee && !enGroupe) {
      plan.push_back({NumeroEnregistrement(TableLignesPerso), {a, 1, 0, 0}});
      EnregistrementSuivant(TableLignesPerso, 1);
      continue;
    }
    // A run: the lines of one group never laid out, or the lines of one old order.
    int32_t k = 0;
    while (StatutTable > 0) {
      const TypeLignePersoBulletin l = *TableLignesPerso;
      if (k > 0) {
        const bool suite = premiere.Ordre == JamaisOrdonnee
                               ? l.Ordre == JamaisOrdonnee && l.PositionSurMatiere == premiere.PositionSurMatiere
                               : l.Ordre == premiere.Ordre;
        // Leaves without stepping on, so the outer loop starts the next run with this line.
        if (!suite) break;
      }
      ++k;
      // A group laid out for the first time is marked as grouped; lines laid out before keep their
      // own mark.
      const uint8_t regroupee = premiere.Ordre == JamaisOrdonnee ? 1 : l.Regroupee;
      const Disposition place{a, k, SurMatiereDePosition(l.PositionSurMatiere), regroupee};
      plan.push_back({NumeroEnregistrement(TableLignesPerso), place});
      EnregistrementSuivant(TableLignesPerso, 1);
      // A laid-out line without a group closes its run, so two ungrouped lines that both have
      // Ordre 4 get separate consecutive ranks.
      if (premiere.Ordre != JamaisOrdonnee && l.PositionSurMatiere <= 0) break;
    }
  }
  return plan;
}

// The layout the lines stand for, each line named by its subject and teacher, with the display
// flags each service would get.
using Mise = std::tuple<int32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t>;

std::vector<Mise> MiseEnPageLignes() {
  std::vector<Mise> v;
  // Serves to compare the layout before and after an action: two equal vectors mean that writing
  // the services would change nothing, and the write is skipped.
  for (const PlaceLigne& p : PlanOrdrePerso()) {
    AllerAEnregistrement(TableLignesPerso, p.Ligne);
    const TypeLignePersoBulletin l = *TableLignesPerso;
    v.emplace_back(l.PositionMatiere, l.Professeur, p.Place.Ordre, p.Place.SousOrdre, p.Place.SurMatiere,
                   p.Place.Regroupee, l.AfficherSousServices, l.AfficherMoyenneDiscipline,
                   l.AfficherMoyenneRegroupement);
  }
  return v;
}

}  // namespace

void AppliquerOrdrePerso() {
  // Writes the services only. The working lines keep their old keys until NumeroterLignesPerso or
  // a rebuild.
  if (TableLignesPerso == nullptr || TableServices == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  for (const PlaceLigne& p : PlanOrdrePerso()) {
    AllerAEnregistrement(TableLignesPerso, p.Ligne);
    EcrireServicesLigne(*TableLignesPerso, p.Place);
  }
}

void NumeroterLignesPerso() {
  if (TableLignesPerso == nullptr) return;
  // Gives the lines the same places AppliquerOrdrePerso would write, without touching the
  // services. Changing keys inside the loop is harmless because the plan is already complete.
  for (const PlaceLigne& p : PlanOrdrePerso()) {
    AllerAEnregistrement(TableLignesPerso, p.Ligne);
    TypeLignePersoBulletin l = *TableLignesPerso;
    l.Ordre = static_cast<uint32_t>(p.Place.Ordre);
    l.SousOrdre = p.Place.SousOrdre;
    l.Regroupee = p.Place.Regroupee;
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  }
}

namespace {

// The default order given to the lines, the services left as they are.
void OrdreParDefautLignesPerso() {
  // Works in two passes: all names go into the table first, since a name's rank is known only when
  // the last one is in.
  if (TableLignesPerso == nullptr) return;
  const std::vector<uint32_t> lignes = NumerosLignes();
  DetruireTableNomsPerso();
  CreerTableNomsPerso();
  for (uint32_t r : lignes) {
    AllerAEnregistrement(TableLignesPerso, r);
    TableNomsPerso->Nom.Affecter(NomOrdrePerso(*TableLignesPerso));
    AjouterEnregistrement(TableNomsPerso);  // a name met again is refused
  }
  int32_t compteur = 0;
  for (uint32_t r : lignes) {
    AllerAEnregistrement(TableLignesPerso, r);
    TypeLignePersoBulletin l = *TableLignesPerso;
    TableNomsPerso->Nom.Affecter(NomOrdrePerso(l));
    ChercherCle(TableNomsPerso, 1);
    // Lines of one name share a rank: Anglais, Maths and Maths get 1, 2 and 2.
    l.Ordre = StatutTable == StatutTrouve ? PositionDansIndex(TableNomsPerso, 1) : JamaisOrdonnee;
    // The counter rises over grouped lines in record order and returns to 1 at an ungrouped one:
    // grouped, grouped, ungrouped, grouped gives 1, 2, 1, 2. Gaps do no harm, as PlanOrdrePerso
    // numbers each run from 1 again.
    if (l.PositionSurMatiere > 0) {
      ++compteur;
    } else {
      compteur = 1;
    }
    l.SousOrdre = compteur;
    AllerAEnregistrement(TableLignesPerso, r);
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  }
  DetruireTableNomsPerso();
}

}  // namespace

void OrdreParDefautPerso() {
  if (TableLignesPerso == nullptr) return;
  // Only ranks and places change: groups and display flags stay as the lines have them and are
  // written along.
  OrdreParDefautLignesPerso();
  AppliquerOrdrePerso();
}

void CopierModelePerso() {
  if (TableLignesPerso == nullptr || TableClasses == nullptr || TableServices == nullptr) return;
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  std::vector<uint32_t> copiees;
  {
    TypeListeServices liste;
    GardeListeServices gardeListe(&liste);
    TypeTableauIndices classes;
    AjouterElement(static_cast<uint32_t>(ClasseModelePerso), classes);
    CalculerListeServices(3, classes);
    std::vector<TypeLigneService> rangs;
    if (liste.Lignes != nullptr) {
      PremierEnregistrement(liste.Lignes, 1);
      while (StatutTable > 0) {
        // Only main rows carry a layout to copy. They are copied out so that the list can be
        // emptied before the work on the lines.
        if (liste.Lignes->LignePrincipale != 0) rangs.push_back(*liste.Lignes);
        EnregistrementSuivant(liste.Lignes, 1);
      }
    }
    ViderListeServices();
    for (const TypeLigneService& rang : rangs) {
      AllerAEnregistrement(TableServices, rang.Service);
      if (StatutTable != StatutTrouve) continue;
      const TypeService s = *TableServices;
      // The numbers are collected first because the changes below move the line table away from
      // this walk.
      std::vector<uint32_t> memeMatiere;
      std::memset(static_cast<void*>(TableLignesPerso), 0, sizeof(TypeLignePersoBulletin));
      TableLignesPerso->PositionMatiere = static_cast<int32_t>(rang.Matiere);
      ChercherCle(TableLignesPerso, 3);
      while (StatutTable > 0 && TableLignesPerso->PositionMatiere == static_cast<int32_t>(rang.Matiere)) {
        memeMatiere.push_back(NumeroEnregistrement(TableLignesPerso));
        EnregistrementSuivant(TableLignesPerso, 3);
      }
      // Matched by subject alone, so each teacher's line of that subject takes the model's layout.
      // If the model has several services of the subject, the last one handled decides.
      for (uint32_t r : memeMatiere) {
        AllerAEnregistrement(TableLignesPerso, r);
        TypeLignePersoBulletin l = *TableLignesPerso;
        // A model service never laid out leaves the line never laid out, as when the lines are built.
        l.Ordre = s.Ordre > 0 ? static_cast<uint32_t>(s.Ordre) : JamaisOrdonnee;
        l.SousOrdre = s.SousOrdre > 0 ? s.SousOrdre : 1;
        l.PositionSurMatiere = PositionDeSurMatiere(s.SurMatiere);
        l.Regroupee = s.Regroupee;
        l.AfficherSousServices = s.AfficherSousServices;
        l.AfficherMoyenneDiscipline = s.AfficherMoyenneDiscipline;
        l.AfficherMoyenneRegroupement = s.AfficherMoyenneRegroupement;
        const int32_t ae = l.AfficherEnseignants, ass = l.AfficherSousServices;
        // The height is worked out again because the copied flag may show or hide sub-services.
        // With teachers shown, three subject lines and three teacher lines, it is (3 - 1) + 1 + (3
        // - 1) + 1 = 6 when shown and 2 when hidden.
        l.NombreLignes = (l.LignesMatieres - 1) * ass + ae + (l.LignesProfesseurs - ae) * ass * ae + 1;
        AllerAEnregistrement(TableLignesPerso, r);
        *TableLignesPerso = l;
        ModifierEnregistrement(TableLignesPerso);
        copiees.push_back(r);
      }
    }
  }
  for (uint32_t r : NumerosLignes()) {
    // Lines whose subject the model lacks go to the end as never laid out; their group and display
    // flags stay.
    if (std::find(copiees.begin(), copiees.end(), r) != copiees.end()) continue;
    AllerAEnregistrement(TableLignesPerso, r);
    TableLignesPerso->Ordre = JamaisOrdonnee;
    TableLignesPerso->SousOrdre = 1;
    ModifierEnregistrement(TableLignesPerso);
  }
}

void CalculerClassePersonnalisee() {
  if (TableLignesPerso == nullptr || TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return;
  // Compares the working lines with what the default order would give and stores the answer on the
  // class. The lines should have been numbered, since an Ordre of 0xFFFFFFFF matches no rank and
  // counts as customised.
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  TypeTableauIndices matieres;
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(TableLignesPerso, r);
    AjouterElement(static_cast<uint32_t>(TableLignesPerso->PositionMatiere), matieres);
  }
  // The default order gives the lines of a subject taught by several teachers either the
  // subject's rank (before renumbering) or consecutive ranks, teachers in their index order.
  bool personnalisee = false;
  uint32_t decalage = 0;
  const TypeLignePersoBulletin* precedente = nullptr;
  TypeLignePersoBulletin memoire{};
  PremierEnregistrement(TableLignesPerso, 1);
  while (StatutTable > 0 && !personnalisee) {
    const TypeLignePersoBulletin& l = *TableLignesPerso;
    const uint32_t rang = PositionDansEnsemble(static_cast<uint32_t>(l.PositionMatiere), matieres);
    const bool memeMatiere = precedente != nullptr && precedente->PositionMatiere == l.PositionMatiere;
    // Counts the extra ranks taken by teachers of one subject. With subject 1 taught by two
    // teachers at ranks 1 and 2, subject 2 is expected at 2 + 1 = 3; if both teachers share rank
    // 1, it is expected at 2.
    if (memeMatiere && l.Ordre != precedente->Ordre) {
      ++decalage;
      personnalisee = static_cast<uint32_t>(l.Professeur) <= static_cast<uint32_t>(precedente->Professeur);
    }
    // One difference is enough: an unexpected rank, a place past the first, a group, or
    // sub-services shown.
    personnalisee = personnalisee || l.Ordre != rang + decalage || l.SousOrdre > 1 ||
                    (l.SousOrdre == 1 && l.PositionSurMatiere > 0) || l.AfficherSousServices != 0;
    // The line is a reference into the table's buffer, which the next step overwrites, so the
    // previous line is kept as a copy.
    memoire = l;
    precedente = &memoire;
    EnregistrementSuivant(TableLignesPerso, 1);
  }
  LibererEnsemble(matieres);
  FixerClassePersonnalisee(classe, personnalisee);
}

bool SurMatierePresentePerso(int32_t Position) {
  if (TableLignesPerso == nullptr) return false;
  // The search leaves the last line it looked at current and does not go back to the former one.
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(TableLignesPerso, r);
    if (TableLignesPerso->PositionSurMatiere == Position) return true;
  }
  return false;
}

void BasculerSousServicesPerso() {
  if (!LignePersoCourante() || TableServices == nullptr) return;
  GrouperEcritures([] {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    const uint32_t ligne = NumeroEnregistrement(TableLignesPerso);
    TypeLignePersoBulletin l = *TableLignesPerso;
    const bool masquer = l.AfficherSousServices != 0;
    l.AfficherSousServices = masquer ? 0 : 1;
    // Taken while the line is still current, because ServicesLignePerso answers for the current
    // line.
    const TypeTableauIndices services = ServicesLignePerso();
    for (uint32_t i = 1; i <= services.Nombre; ++i)
      ChangerMiseEnPageService(services[i], [&](MiseEnPageService& m) {
        m.AfficherSousServices = l.AfficherSousServices;
        // With the sub-services hidden, the subject average has to show. In the services the flag
        // goes to the first one only; the others keep theirs.
        if (masquer && i == 1) m.AfficherMoyenneDiscipline = 1;
      });
    if (masquer) l.AfficherMoyenneDiscipline = 1;
    const int32_t ae = l.AfficherEnseignants;
    // With teachers shown, three subject lines and three teacher lines, showing gives 1 + (3 + 2 -
    // 1) + 1 = 6 lines and hiding gives 2.
    l.NombreLignes = ae + l.AfficherSousServices * (l.LignesMatieres + ae * (l.LignesProfesseurs - ae) - 1) + 1;
    AllerAEnregistrement(TableLignesPerso, ligne);
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  });
}

void AllerASousLignePerso(int32_t n, uint32_t Ligne) {
  if (TableSousLignesPerso == nullptr) return;
  std::memset(static_cast<void*>(TableSousLignesPerso), 0, sizeof(TypeSousLignePersoBulletin));
  TableSousLignesPerso->NumeroLigne = static_cast<int32_t>(Ligne);
  ChercherCle(TableSousLignesPerso, 2);
  // n = 0 stays on the main service. Too large an n ends past the last sub-line or on one of
  // another line, so callers check StatutTable and NumeroLigne.
  for (int32_t i = 0; i < n && StatutTable > 0; ++i) EnregistrementSuivant(TableSousLignesPerso, 2);
}

int32_t NombreSousLignesPerso() { return LignePersoCourante() ? TableLignesPerso->NombreSousLignes : 0; }

void TexteSurMatierePerso(QString& Texte) {
  Texte = LignePersoCourante() ? LibelleSurMatiere(TableLignesPerso->PositionSurMatiere) : QString();
}

void TexteMatierePerso(QString& Texte) {
  Texte = LignePersoCourante() ? LibelleMatiere(TableLignesPerso->PositionMatiere) : QString();
}

void TexteGroupePerso(QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(0) || TableGroupes == nullptr || TableSousLignesPerso->PositionGroupe <= 0) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAPosition(TableGroupes, 2, static_cast<uint32_t>(TableSousLignesPerso->PositionGroupe));
  if (StatutTable > 0) Texte = TableGroupes->Nom.EnQString() + u' ';
}

void TexteSousMatierePerso(int32_t n, QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(n)) return;
  const TypeSousLignePersoBulletin z = *TableSousLignesPerso;
  // PositionMatiere is a position in the subject table unless the sub-line is a sub-subject, so
  // the flag chooses the table to read.
  if (z.EstSousMatiere == 0 || TableSousMatieres == nullptr) {
    Texte = LibelleMatiere(z.PositionMatiere);
    return;
  }
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  AllerAPosition(TableSousMatieres, 2, static_cast<uint32_t>(z.PositionMatiere));
  if (StatutTable > 0) Texte = TableSousMatieres->Libelle.EnQString();
}

void TexteGroupeSousLignePerso(int32_t n, QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(n)) return;
  const TypeSousLignePersoBulletin z = *TableSousLignesPerso;
  // A sub-subject line shows no group; only a sub-line that is a subject in a group does.
  if (z.EstSousMatiere != 0 || z.PositionGroupe <= 0 || TableGroupes == nullptr) return;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAPosition(TableGroupes, 2, static_cast<uint32_t>(z.PositionGroupe));
  if (StatutTable > 0) Texte = TableGroupes->Nom.EnQString();
}

void TexteProfesseurPerso(int32_t n, QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(n) || TableProfesseurs == nullptr || TableSousLignesPerso->Professeur <= 0) return;
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  // The teacher is held by record number, while subjects and groups are held by index position.
  AllerAEnregistrement(TableProfesseurs, static_cast<uint32_t>(TableSousLignesPerso->Professeur));
  if (StatutTable != StatutTrouve) return;
  const TypeProfesseur p = *TableProfesseurs;
  QString civilite;
  if (TableCivilites != nullptr && p.Civilite != 0) {
    GardePosition gardeCivilites(EmpilerPositionCivilites, DepilerPositionCivilites);
    AllerAEnregistrement(TableCivilites, p.Civilite);
    if (StatutTable == StatutTrouve) civilite = TableCivilites->Libelle.EnQString();
  }
  // The title with its space takes at most 21 characters and the whole text at most 37, so a long
  // name is cut at its end.
  Texte = ((civilite + u' ').left(21) + p.Nom.EnQString()).left(37);
}

// The actions of the layout screen.

namespace {

TypeLignePersoBulletin LignePerso(uint32_t Ligne) {
  // Leaves the line current and its status in StatutTable, which callers test before they change
  // the copy returned here.
  AllerAEnregistrement(TableLignesPerso, Ligne);
  return *TableLignesPerso;
}

const TypeTableauIndices* ServicesDeLigne(const TypeLignePersoBulletin& l) {
  // Points into ServicesDesLignes, so it must not be kept across a rebuild of the lines.
  return l.Services >= 1 && l.Services <= ServicesDesLignes.size() ? &ServicesDesLignes[l.Services - 1] : nullptr;
}

// Ordre and SousOrdre written into every service of a line.
void EcrirePlace(uint32_t Ligne, int32_t Ordre, int32_t SousOrdre) {
  const TypeTableauIndices* services = ServicesDeLigne(LignePerso(Ligne));
  if (services == nullptr) return;
  for (uint32_t i = 1; i <= services->Nombre; ++i)
    ChangerMiseEnPageService((*services)[i], [&](MiseEnPageService& m) {
      // Only the two place fields change, so the group and the display flags already in the
      // service stay, unlike with EcrireService.
      m.Ordre = Ordre;
      m.SousOrdre = SousOrdre;
    });
}

// Applies the lines' new keys when they change the layout Avant, then as after every change of
// groups.
void TerminerRegroupement(const std::vector<Mise>& Avant, bool MoyenneRegroupement) {
  GrouperEcritures([&Avant, MoyenneRegroupement] {
    // Avant must have been taken before the lines were changed. The services are written first,
    // since the rebuild reads the lines back from them, and the customised mark comes last because
    // it is judged on the rebuilt, numbered lines.
    if (MiseEnPageLignes() != Avant) AppliquerOrdrePerso();
    FixerMoyenneRegroupementPerso(MoyenneRegroupement);
    ActualiserPersoBulletin();
    CalculerClassePersonnalisee();
  });
}

}  // namespace

void AllerBulletinClassePerso() {
  // Must run before CalculerPersoBulletin, which reads from the current template whether teachers
  // are shown.
  if (TableBulletins == nullptr) return;
  bool trouve = false;
  if (TableClasses != nullptr && NumeroEnregistrement(TableClasses) != 0 && TableClasses->Bulletin != 0) {
    AllerAEnregistrement(TableBulletins, TableClasses->Bulletin);
    trouve = StatutTable == StatutTrouve;
  }
  if (!trouve) PremierEnregistrement(TableBulletins, 2);
}

void ActualiserPersoBulletin() {
  // The rebuild replaces the tables, so selections held by record number must be carried over with
  // CleLignePerso and LigneDeClePerso.
  CalculerPersoBulletin();
  // Lines never laid out would keep 0xFFFFFFFF: a group made next would be split by them.
  NumeroterLignesPerso();
}

std::vector<uint32_t> LignesPersoEnOrdre() {
  std::vector<uint32_t> v;
  if (TableLignesPerso == nullptr) return v;
  // A snapshot in report-card order, which callers can loop over while they change the lines.
  PremierEnregistrement(TableLignesPerso, 1);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(TableLignesPerso));
    EnregistrementSuivant(TableLignesPerso, 1);
  }
  return v;
}

std::vector<uint32_t> LignesDeMemeOrdrePerso(const std::vector<uint32_t>& Lignes) {
  std::vector<uint32_t> ordres, v;
  // Extends a selection to whole runs: choosing the line at 3/2 also returns 3/1 and 3/3. The
  // lines must be numbered first, as those never laid out share one Ordre and would be taken
  // together.
  for (uint32_t r : Lignes) ordres.push_back(LignePerso(r).Ordre);
  for (uint32_t r : LignesPersoEnOrdre())
    if (std::find(ordres.begin(), ordres.end(), LignePerso(r).Ordre) != ordres.end()) v.push_back(r);
  return v;
}

std::pair<int32_t, int32_t> CleLignePerso(uint32_t Ligne) {
  if (TableLignesPerso == nullptr || Ligne == 0) return {0, 0};
  const TypeLignePersoBulletin l = LignePerso(Ligne);
  // Subject and teacher identify a line in any build for the same class, which its record number
  // does not; {0, 0} stands for no line.
  return StatutTable == StatutTrouve ? std::pair{l.PositionMatiere, l.Professeur} : std::pair{0, 0};
}

uint32_t LigneDeClePerso(std::pair<int32_t, int32_t> Cle) {
  if (TableLignesPerso == nullptr) return 0;
  std::memset(static_cast<void*>(TableLignesPerso), 0, sizeof(TypeLignePersoBulletin));
  TableLignesPerso->PositionMatiere = Cle.first;
  TableLignesPerso->Professeur = Cle.second;
  // Index 2 is unique on this pair, so at most one line answers; it is left current.
  ChercherCle(TableLignesPerso, 2);
  return StatutTable == StatutTrouve ? NumeroEnregistrement(TableLignesPerso) : 0;
}

void RegrouperLignesPerso(const std::vector<uint32_t>& Lignes, int32_t PositionSurMatiere, bool MoyenneRegroupement) {
  if (TableLignesPerso == nullptr || TableServices == nullptr || Lignes.empty() || PositionSurMatiere <= 0) return;
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  const std::vector<Mise> avant = MiseEnPageLignes();
  // The group's last line in the class, when it has one: the lines follow it.
  uint32_t a = JamaisOrdonnee;
  int32_t b = 0;
  for (uint32_t r : LignesPersoEnOrdre()) {
    if (std::find(Lignes.begin(), Lignes.end(), r) != Lignes.end()) continue;
    const TypeLignePersoBulletin l = LignePerso(r);
    if (l.PositionSurMatiere != PositionSurMatiere) continue;
    // Lines come in report-card order, so the last match is the group's end. If that is 4/2, two
    // added lines get 4/3 and 4/4. The chosen lines were skipped above, as they are about to be
    // placed again.
    a = l.Ordre;
    b = l.SousOrdre;
  }
  int32_t i = 0;
  for (uint32_t r : Lignes) {
    TypeLignePersoBulletin l = LignePerso(r);
    if (StatutTable != StatutTrouve) continue;
    l.Ordre = a;
    // Counted only for lines that exist, so a missing number leaves no gap.
    l.SousOrdre = b + ++i;
    l.PositionSurMatiere = PositionSurMatiere;
    l.Regroupee = 1;
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  }
  TerminerRegroupement(avant, MoyenneRegroupement);
}

void DissocierLignesPerso(const std::vector<uint32_t>& Lignes, bool MoyenneRegroupement) {
  if (TableLignesPerso == nullptr || TableServices == nullptr || Lignes.empty()) return;
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  const std::vector<Mise> avant = MiseEnPageLignes();
  for (uint32_t r : Lignes) {
    TypeLignePersoBulletin l = LignePerso(r);
    if (StatutTable != StatutTrouve) continue;
    // Without a rank or a group, each line becomes a run of its own at the end of the report card.
    l.Ordre = JamaisOrdonnee;
    l.SousOrdre = 1;
    l.PositionSurMatiere = -1;
    l.Regroupee = 0;
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  }
  TerminerRegroupement(avant, MoyenneRegroupement);
}

bool DeplacerLignesPerso(const std::vector<uint32_t>& Lignes, bool Haut) {
  if (TableLignesPerso == nullptr || TableServices == nullptr || Lignes.empty()) return false;
  bool deplace = false;
  GrouperEcritures([&] {
    GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
    // Gives each run an Ordre of its own; lines sharing 0xFFFFFFFF could not be swapped one run at
    // a time.
    NumeroterLignesPerso();
    const std::vector<uint32_t> ordre = LignesPersoEnOrdre();
    std::vector<std::size_t> rangs;
    for (uint32_t r : Lignes) {
      const auto it = std::find(ordre.begin(), ordre.end(), r);
      if (it != ordre.end()) rangs.push_back(static_cast<std::size_t>(it - ordre.begin()));
    }
    if (rangs.empty()) return;
    std::sort(rangs.begin(), rangs.end());
    // A selection that touches the first line cannot go up, nor one that touches the last line
    // down; nothing is written then.
    if (Haut ? rangs.front() == 0 : rangs.back() + 1 == ordre.size()) return;
    // The first chosen line decides the run that moves.
    const TypeLignePersoBulletin premiere = LignePerso(ordre[rangs.front()]);
    std::vector<uint32_t> suite;  // the lines of the selection's Ordre, in order
    for (uint32_t r : ordre)
      if (LignePerso(r).Ordre == premiere.Ordre) suite.push_back(r);

    // Part of a group moves inside the group; a whole group or an ungrouped line moves as a run.
    if (premiere.PositionSurMatiere > 0 && rangs.size() < suite.size()) {
      // Inside the group: each chosen line swaps with its free neighbour, from the side it moves to.
      std::vector<char> choisie(suite.size());
      for (std::size_t k = 0; k < suite.size(); ++k)
        choisie[k] = std::find(Lignes.begin(), Lignes.end(), suite[k]) != Lignes.end();
      const std::size_t n = suite.size();
      for (std::size_t j = 1; j < n; ++j) {
        // Starting from the side moved to keeps neighbouring chosen lines together: in A B C D
        // with B and C going up, B passes A, then C passes A, giving B C A D. A chosen line
        // blocked by another chosen one stays put.
        const std::size_t k = Haut ? j : n - 1 - j;  // the chosen line
        const std::size_t voisine = Haut ? k - 1 : k + 1;
        if (!choisie[k] || choisie[voisine]) continue;
        std::swap(suite[k], suite[voisine]);
        std::swap(choisie[k], choisie[voisine]);
        deplace = true;
      }
      // The class's whole layout is written with the move: services never laid out get their place.
      if (deplace) AppliquerOrdrePerso();
      // Comes after AppliquerOrdrePerso, which writes the old places because the working lines
      // have not changed.
      if (deplace)
        for (std::size_t k = 0; k < n; ++k) EcrirePlace(suite[k], static_cast<int32_t>(premiere.Ordre), static_cast<int32_t>(k + 1));
    } else {
      // The selection's run and the run beside it swap their Ordre.
      const uint32_t voisin = LignePerso(ordre[Haut ? rangs.front() - 1 : rangs.back() + 1]).Ordre;
      // The neighbour belongs to the same run, so there is nothing to swap with.
      if (voisin == premiere.Ordre) return;
      AppliquerOrdrePerso();
      for (uint32_t r : ordre) {
        const TypeLignePersoBulletin l = LignePerso(r);
        if (l.Ordre == premiere.Ordre)
          EcrirePlace(r, static_cast<int32_t>(voisin), l.SousOrdre);
        else if (l.Ordre == voisin)
          EcrirePlace(r, static_cast<int32_t>(premiere.Ordre), l.SousOrdre);
      }
      deplace = true;
    }
    if (!deplace) return;
    // The move was made in the services only, so the lines are loaded again from them. Record
    // numbers given by the caller are then out of date.
    CalculerPersoBulletin();
    CalculerClassePersonnalisee();
  });
  return deplace;
}

bool BasculerMoyenneDisciplinePerso() {
  // Refused while sub-services are hidden, since hiding them turns the subject average on.
  if (!LignePersoCourante() || TableServices == nullptr || TableLignesPerso->AfficherSousServices == 0) return false;
  GrouperEcritures([] {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    const uint32_t ligne = NumeroEnregistrement(TableLignesPerso);
    TypeLignePersoBulletin l = *TableLignesPerso;
    l.AfficherMoyenneDiscipline = l.AfficherMoyenneDiscipline != 0 ? 0 : 1;
    // All services of the line get the flag here, whereas hiding the sub-services sets it on the
    // first one only.
    if (const TypeTableauIndices* services = ServicesDeLigne(l))
      for (uint32_t i = 1; i <= services->Nombre; ++i)
        ChangerMiseEnPageService((*services)[i],
                                 [&](MiseEnPageService& m) { m.AfficherMoyenneDiscipline = l.AfficherMoyenneDiscipline; });
    AllerAEnregistrement(TableLignesPerso, ligne);
    *TableLignesPerso = l;
    ModifierEnregistrement(TableLignesPerso);
  });
  return true;
}

bool SousMatieresLignePerso() {
  if (!LignePersoCourante() || TableMatieres == nullptr || TableSousMatieres == nullptr) return false;
  const int32_t position = TableLignesPerso->PositionMatiere;
  if (position <= 0) return false;
  // Sub-subjects refer to their subject by record number, so the line's index position is
  // converted first.
  uint32_t matiere = 0;
  {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAPosition(TableMatieres, 2, static_cast<uint32_t>(position));
    if (StatutTable > 0) matiere = NumeroEnregistrement(TableMatieres);
  }
  if (matiere == 0) return false;
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  std::memset(static_cast<void*>(TableSousMatieres), 0, sizeof(TypeSousMatiere));
  TableSousMatieres->Matiere = matiere;
  ChercherCle(TableSousMatieres, 2);
  // The search may stop on the entry of another subject, so the record found is checked, and a
  // deleted sub-subject does not count.
  return StatutTable > 0 && TableSousMatieres->Supprimee == 0 && TableSousMatieres->Matiere == matiere;
}

void FixerMoyenneRegroupementPerso(bool Afficher) {
  if (TableLignesPerso == nullptr || TableServices == nullptr) return;
  // The choice is one for the whole class but is stored in each service, so the services of all
  // lines are written.
  GrouperEcritures([Afficher] {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    for (const TypeTableauIndices& services : ServicesDesLignes)
      for (uint32_t i = 1; i <= services.Nombre; ++i)
        ChangerMiseEnPageService(services[i],
                                 [Afficher](MiseEnPageService& m) { m.AfficherMoyenneRegroupement = Afficher ? 1 : 0; });
  });
  // The lines follow, so that a layout written next keeps the choice.
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(TableLignesPerso, r);
    TableLignesPerso->AfficherMoyenneRegroupement = Afficher ? 1 : 0;
    ModifierEnregistrement(TableLignesPerso);
  }
}

bool MoyenneRegroupementPerso() {
  if (TableServices == nullptr) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  // Reads the services and not the lines; a single service with the flag is enough.
  for (const TypeTableauIndices& services : ServicesDesLignes)
    for (uint32_t i = 1; i <= services.Nombre; ++i) {
      AllerAEnregistrement(TableServices, services[i]);
      if (StatutTable == StatutTrouve && TableServices->AfficherMoyenneRegroupement != 0) return true;
    }
  return false;
}

void OrdreParDefautClassePerso() {
  if (TableLignesPerso == nullptr || TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return;
  GrouperEcritures([] {
    GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
    // A class already shown in the default order keeps its services as they are.
    const std::vector<Mise> avant = MiseEnPageLignes();
    OrdreParDefautLignesPerso();
    if (MiseEnPageLignes() != avant) AppliquerOrdrePerso();
    FixerMoyenneRegroupementPerso(false);
    ActualiserPersoBulletin();
    // Set directly, because CalculerClassePersonnalisee would count a class that still has groups
    // as customised.
    FixerClassePersonnalisee(NumeroEnregistrement(TableClasses), false);
  });
}

void CopierModeleSurClassesPerso(const TypeTableauIndices& Classes) {
  if (TableClasses == nullptr || TableServices == nullptr || ClasseModelePerso <= 0) return;
  GrouperEcritures([&Classes] {
    // The loop moves the class and the template, so both are remembered here and put back after
    // it.
    const uint32_t courante = NumeroEnregistrement(TableClasses);
    const uint32_t bulletin = TableBulletins != nullptr ? NumeroEnregistrement(TableBulletins) : 0;
    for (uint32_t i = 1; i <= Classes.Nombre; ++i) {
      AllerAEnregistrement(TableClasses, Classes[i]);
      if (StatutTable != StatutTrouve) continue;
      // For each class the order is fixed: its template, its lines, the model's layout laid over
      // them, the write to the services, then the customised mark.
      AllerBulletinClassePerso();
      CalculerPersoBulletin();
      CopierModelePerso();
      AppliquerOrdrePerso();
      CalculerClassePersonnalisee();
    }
    if (courante != 0) AllerAEnregistrement(TableClasses, courante);
    if (bulletin != 0) AllerAEnregistrement(TableBulletins, bulletin);
    // The working tables still hold the last class of the loop, so they are rebuilt for the class
    // that was current before.
    ActualiserPersoBulletin();
  });
}
