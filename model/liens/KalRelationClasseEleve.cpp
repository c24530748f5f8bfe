/*
 * Records which student was in which class and until when, and moves students between classes. A
 * membership stores no start date: it is worked out from the end of the same student's previous
 * one. A move goes from ChangerClasseEleve to FermerAppartenanceClasse, which closes or deletes
 * the old membership, inserts the new one and then updates the student record. The walks first
 * collect record numbers, then visit them, so callbacks may change the table. The table pointer is
 * the current record, the search key and the insert buffer at once, so position guards surround
 * most work that must not disturb a caller.
 */
#include "KalRelationClasseEleve.h"

#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalEntite.h"
#include "KalNoteDEleve.h"
#include "KalProfesseur.h"
#include "KalRelationClasseMEF.h"
#include "KalRelationGroupeEleve.h"

#include <QDateTime>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

TypeRelationClasseEleve* TableRelationsClasseEleve = nullptr;
TPile PileRelationsClasseEleve;
// The last identifier given out; slot 25 belongs to this table alone, as its section 26 does.
int32_t& CompteurRelationsClasseEleve = DerniersIdentifiants.Valeurs[25];

namespace {

// Fields that hold record numbers of other tables. Reading and writing share this list, so a new
// reference field has to be added here to be translated both ways.
constexpr ReferenceChamp References[] = {
    {offsetof(TypeRelationClasseEleve, Eleve), SectionEleves},
    {offsetof(TypeRelationClasseEleve, Classe), SectionClasses},
};

}  // namespace

// A cleared record is a running membership, not an all-zero one: FermerAppartenanceClasse inserts
// the new class without setting Fin and relies on this.
void ViderRelationClasseEleve(TypeRelationClasseEleve& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeRelationClasseEleve));
  Enregistrement.Fin = FinAppartenanceOuverte;
}

void DetruireTableRelationsClasseEleve() { DetruireTableEntite(TableRelationsClasseEleve); }

void CreerTableRelationsClasseEleve() {
  CreerTableEntite(TableRelationsClasseEleve, 4);
  auto* t = TableRelationsClasseEleve;
  // Class, end date, student: the members of a class lie in order of end date, which is what
  // ParcourirElevesDeLaClasse walks.
  DefinirIndex(t, 2, 3, true);
  DefinirCle(t, 2, 1, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 2, 2, &t->Fin, 8, ComparaisonDates);
  DefinirCle(t, 2, 3, &t->Eleve, 4, ComparaisonCardinaux);
  // Student, end date, class: a student's history in order of time. DebutAppartenance depends on
  // the neighbour in this order being the previous membership.
  DefinirIndex(t, 3, 3, false);
  DefinirCle(t, 3, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 3, 2, &t->Fin, 8, ComparaisonDates);
  DefinirCle(t, 3, 3, &t->Classe, 4, ComparaisonCardinaux);
  // Student, class, end date: finds the membership of one student in one known class that ends on
  // or after a given day.
  DefinirIndex(t, 4, 3, false);
  DefinirCle(t, 4, 1, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 2, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 4, 3, &t->Fin, 8, ComparaisonDates);
}

void EmpilerPositionRelationsClasseEleve() { EmpilerPositionEntite(TableRelationsClasseEleve, PileRelationsClasseEleve); }

void DepilerPositionRelationsClasseEleve() { DepilerPositionEntite(TableRelationsClasseEleve, PileRelationsClasseEleve); }

uint32_t NombreRelationsClasseEleve() { return NombreEntite(TableRelationsClasseEleve); }

// The count is widened before the product, as 200,000,000 records of 20 bytes make 4,000,000,000,
// too much for 32 bits.
int64_t TailleRelationsClasseEleve(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeRelationClasseEleve)); }

void LireTableRelationsClasseEleve(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  // The students are read where they are stored; the table is put back once.
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  LireTableEntiteEnLot(Flux, n, Contexte, TableRelationsClasseEleve, SectionRelationsClasseEleve, sizeof(TypeRelationClasseEleve),
                  ModeFusion::Generique, std::span<const ChampChaine>(), LireEnregistrementBrut<TypeRelationClasseEleve>,
                  [&](TypeRelationClasseEleve& r) {
                    // References come first, because the tests below compare record numbers of
                    // this base, not those of the file.
                    ResoudreReferences(r, std::span<const ReferenceChamp>(References), Contexte);
                    // Without this test a link with no class would match a student who has none,
                    // since both hold 0.
                    if (r.Classe == 0) return false;
                    // Only the memberships of the student's current class are kept.
                    const auto* eleve = TableEleves == nullptr ? nullptr
                                                               : static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, r.Eleve));
                    // A membership whose student is not found is dropped too, so the students must
                    // be loaded, with their class, before this table.
                    return eleve != nullptr && eleve->Annees[1].Classe == r.Classe;
                  });
}

void EcrireTableRelationsClasseEleve(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableRelationsClasseEleve, PileRelationsClasseEleve, std::span<const ReferenceChamp>(References));
}

namespace {

TypeDate MaintenantFixe = 0;

// The start of the current membership: the end of the student's previous one on index 3.
TypeDate DebutAppartenance() {
  // Copied because stepping to the neighbour overwrites the buffer. With memberships of one
  // student ending at 100 and 250, the second starts at 100 and the first at 0, as the record
  // before it is another student's or does not exist.
  const TypeRelationClasseEleve m = *TableRelationsClasseEleve;
  const uint32_t n = NumeroEnregistrement(TableRelationsClasseEleve);
  TypeDate debut = 0;
  PositionDansIndex(TableRelationsClasseEleve, 3);
  EnregistrementPrecedent(TableRelationsClasseEleve, 3);
  if (StatutTable > 0 && TableRelationsClasseEleve->Eleve == m.Eleve) debut = TableRelationsClasseEleve->Fin;
  // Goes back to the starting record, so callers can go on using the current membership.
  AllerAEnregistrement(TableRelationsClasseEleve, n);
  return debut;
}

// Returns false so that the walk over the grades goes on after each deletion.
bool SupprimerNoteRecalculee(void*) {
  bool recalculer = true;
  SupprimerNoteDEleve(recalculer);
  return false;
}

struct Appartenance {
  uint32_t Numero;
  uint32_t Cible;  // the student or the class it designates
};

// From the key on the index, while the leading reference is Valeur: every membership ending
// from the key's date on, up to the whole group of the first end date at or after Fin.
std::vector<Appartenance> CollecterFenetre(uint32_t Index, uint32_t Valeur, TypeDate Fin, bool ParClasse) {
  // Example for a student with end dates 100, 200 and open: the window 90 to 150 collects 100,
  // then 200 because 100 is still below 150, and stops at the open one because 200 has reached it.
  // The window 120 to 150 collects only 200.
  std::vector<Appartenance> liste;
  TypeDate gardee = 0;
  while (StatutTable > 0) {
    const TypeRelationClasseEleve& r = *TableRelationsClasseEleve;
    if ((ParClasse ? r.Classe : r.Eleve) != Valeur) break;
    // The limit is tested only when the end date changes, so records sharing one end date are
    // taken together or not at all.
    if (r.Fin != gardee) {
      if (gardee >= Fin) break;
      gardee = r.Fin;
    }
    liste.push_back({NumeroEnregistrement(TableRelationsClasseEleve), ParClasse ? r.Eleve : r.Classe});
    EnregistrementSuivant(TableRelationsClasseEleve, Index);
  }
  return liste;
}

// Revisits the collected memberships by number and makes the target of each current before the
// callback. A membership or target that no longer exists is skipped. The first callback to return
// true ends the walk, and that value is the result; an empty list gives false.
template <class T>
bool VisiterFenetre(const std::vector<Appartenance>& Liste, T* Table, FonctionRappel Rappel, void* Donnees) {
  bool resultat = false;
  for (const Appartenance& a : Liste) {
    AllerAEnregistrement(TableRelationsClasseEleve, a.Numero);
    if (StatutTable != StatutTrouve) continue;
    AllerAEnregistrement(Table, a.Cible);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

}  // namespace

TypeDate MaintenantAppartenances() {
  if (MaintenantFixe != 0) return MaintenantFixe;
  const QDateTime maintenant = QDateTime::currentDateTime();
  // The whole part is the day and the fraction the time: 06:00 is 21,600,000 ms, or 0.25. The
  // divisor is a double, as an integer division would lose the time.
  return DateVersJours(maintenant.date()) + maintenant.time().msecsSinceStartOfDay() / 86400000.0;
}

TypeDate AujourdhuiAppartenances() { return std::floor(MaintenantAppartenances()); }

void FixerMaintenantAppartenances(TypeDate Moment) { MaintenantFixe = Moment; }

bool AjouterRelationClasseEleve() {
  if (TableRelationsClasseEleve == nullptr) return false;
  TableRelationsClasseEleve->Identifiant = static_cast<uint32_t>(++CompteurRelationsClasseEleve);
  AjouterEnregistrement(TableRelationsClasseEleve);
  // StatutTable keeps the outcome of the insert, and FermerAppartenanceClasse reads it afterwards
  // to tell a duplicate from another failure.
  if (StatutTable != StatutTrouve) {
    --CompteurRelationsClasseEleve;
    return false;
  }
  return true;
}

bool FermerAppartenanceClasse(uint32_t NouvelleClasse, TypeDate Date) {
  if (TableEleves == nullptr || TableRelationsClasseEleve == nullptr) return false;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (e == 0) return false;
  const uint32_t actuelle = TableEleves->Annees[1].Classe;
  // Tested before anything is written, so a refusal leaves both tables unchanged. A student
  // without a class passes even if he has grades.
  if (actuelle != 0 && TableNotesDEleve != nullptr && NombreNotesDeLEleve() > 0) return false;
  const TypeDate aujourdhui = AujourdhuiAppartenances();
  GardePosition gardeRelationsClasseEleve(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  if (actuelle != 0) {
    // The key is student, class and today's midnight on index 4, which leads to the first
    // membership in that class ending today or later. The search may stop on a neighbouring key,
    // hence the comparisons after it.
    ViderRelationClasseEleve(*TableRelationsClasseEleve);
    TableRelationsClasseEleve->Eleve = e;
    TableRelationsClasseEleve->Classe = actuelle;
    TableRelationsClasseEleve->Fin = aujourdhui;
    ChercherCle(TableRelationsClasseEleve, 4);
    if (StatutTable > 0 && TableRelationsClasseEleve->Eleve == e && TableRelationsClasseEleve->Classe == actuelle &&
        aujourdhui <= TableRelationsClasseEleve->Fin) {
      const uint32_t a = NumeroEnregistrement(TableRelationsClasseEleve);
      TableRelationsClasseEleve->Fin = Date;
      ModifierEnregistrement(TableRelationsClasseEleve);
      // Fin is part of the keys, so the record is reached again by number before its predecessor
      // is looked up.
      AllerAEnregistrement(TableRelationsClasseEleve, a);
      const TypeDate debut = DebutAppartenance();
      // The lower bound is the next double above the start, so a grade dated exactly at the start
      // does not count for this membership.
      const bool notesApres =
          TableNotesDEleve != nullptr &&
          ParcourirNotesDeLEleveEntreDates(RappelExistence, nullptr, std::nextafter(debut, std::numeric_limits<double>::infinity()),
                                           FinAppartenanceOuverte);
      AllerAEnregistrement(TableEleves, e);
      // A closed membership stays in the history only if a grade falls after its start; otherwise
      // it is removed.
      if (!notesApres) SupprimerAppartenanceNumero(a);
    }
  }
  bool resultat = true;
  bool doublon = false;
  if (NouvelleClasse != 0) {
    // Clearing also resets Fin to the open date, so the key used above does not leak into the new
    // membership.
    ViderRelationClasseEleve(*TableRelationsClasseEleve);
    TableRelationsClasseEleve->Classe = NouvelleClasse;
    TableRelationsClasseEleve->Eleve = e;
    resultat = AjouterRelationClasseEleve();
    doublon = !resultat && StatutTable == StatutDoublon;
  }
  // If the insert is refused as a duplicate and the student has no class, his record is still set
  // to the class, though the result stays false. With NouvelleClasse 0 nothing is inserted and the
  // class and MEF both become 0.
  if (resultat || (doublon && actuelle == 0)) {
    AllerAEnregistrement(TableEleves, e);
    TableEleves->Annees[1].Classe = NouvelleClasse;
    TableEleves->Annees[1].MEF = MEFDeLaClasse(NouvelleClasse);
    ModifierEnregistrement(TableEleves);
    AllerAEnregistrement(TableEleves, e);
    // Runs once the student record holds the new class, and is given the old one, which can no
    // longer be read from it.
    if (NouvelleClasse != actuelle) SuivreClasseDansLesGroupes(actuelle);
  }
  return resultat;
}

bool ChangerClasseEleve(uint32_t Eleve, uint32_t Classe, bool Force) {
  EditionBase edition;
  if (TableEleves == nullptr) return true;
  bool resultat = true;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable == StatutTrouve) {
    const uint32_t actuelle = TableEleves->Annees[1].Classe;
    if (actuelle == 0 || TableNotesDEleve == nullptr || NombreNotesDeLEleve() == 0) {
      // Force matters when the class is unchanged: the membership is then closed and a new one
      // started. Without it, asking for the present class does nothing and returns true.
      if (Classe == 0)
        RetirerEleveDeSaClasse();
      else if (Force || Classe != actuelle)
        resultat = FermerAppartenanceClasse(Classe, MaintenantAppartenances());
      edition.Valider();
    }
  }
  return resultat;
}

bool MettreEleveDansClasseCourante() {
  if (TableEleves == nullptr || TableClasses == nullptr) return false;
  // If no class is current its number is 0, which ChangerClasseEleve takes as an order to leave
  // the class.
  return ChangerClasseEleve(NumeroEnregistrement(TableEleves), NumeroEnregistrement(TableClasses), false);
}

// The result of the move is dropped and false returned, so one refused student does not stop the
// walk over the others.
bool MettreEleveCourantDansClasse(void* Donnees) {
  ChangerClasseEleve(NumeroEnregistrement(TableEleves), *static_cast<const uint32_t*>(Donnees), false);
  return false;
}

void SupprimerAppartenance() {
  if (TableRelationsClasseEleve == nullptr) return;
  const uint32_t n = NumeroEnregistrement(TableRelationsClasseEleve);
  if (n == 0) return;
  const TypeRelationClasseEleve m = *TableRelationsClasseEleve;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  if (TableClasses != nullptr) AllerAEnregistrement(TableClasses, m.Classe);
  // The start has to be read while the membership and its predecessor are still in place. It
  // bounds the grades to delete.
  const TypeDate debut = DebutAppartenance();
  if (TableEleves != nullptr && TableNotesDEleve != nullptr) {
    AllerAEnregistrement(TableEleves, m.Eleve);
    if (StatutTable == StatutTrouve) ParcourirNotesDeLEleveEntreDates(SupprimerNoteRecalculee, nullptr, debut, m.Fin);
  }
  // Deleting grades may have moved the table, so the membership is found again by number before it
  // is removed.
  AllerAEnregistrement(TableRelationsClasseEleve, n);
  if (StatutTable == StatutTrouve) SupprimerEnregistrement(TableRelationsClasseEleve);
}

// SupprimerAppartenance does not save the position in the memberships, so a caller working on
// another membership should come through here.
void SupprimerAppartenanceNumero(uint32_t Enregistrement) {
  if (TableRelationsClasseEleve == nullptr) return;
  GardePosition gardeRelationsClasseEleve(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  AllerAEnregistrement(TableRelationsClasseEleve, Enregistrement);
  if (StatutTable == StatutTrouve) SupprimerAppartenance();
}

bool ParcourirElevesDeLaClasse(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin) {
  if (TableClasses == nullptr || TableEleves == nullptr || TableRelationsClasseEleve == nullptr) return false;
  const uint32_t k = NumeroEnregistrement(TableClasses);
  if (k == 0) return false;
  GardePosition gardeRelationsClasseEleve(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  ViderRelationClasseEleve(*TableRelationsClasseEleve);
  TableRelationsClasseEleve->Classe = k;
  TableRelationsClasseEleve->Fin = Debut;
  // Student 0 sorts before real record numbers, so the search starts at the first membership of
  // the group ending at Debut.
  TableRelationsClasseEleve->Eleve = 0;
  ChercherCle(TableRelationsClasseEleve, 2);
  const bool resultat = VisiterFenetre(CollecterFenetre(2, k, Fin, true), TableEleves, Rappel, Donnees);
  return resultat;
}

uint32_t NombreElevesDeLaClasse() {
  int32_t n = 0;
  // The window is a single day, so the first group of end dates from today on is counted. When no
  // closed membership ends today or later, that group is the running ones, which share the date
  // 2^63.
  const TypeDate aujourdhui = AujourdhuiAppartenances();
  ParcourirElevesDeLaClasse(RappelCompteur, &n, aujourdhui, aujourdhui);
  return static_cast<uint32_t>(n);
}

bool ParcourirClassesDeLEleve(FonctionRappel Rappel, void* Donnees, TypeDate Debut, TypeDate Fin) {
  if (TableClasses == nullptr || TableEleves == nullptr || TableRelationsClasseEleve == nullptr) return false;
  const uint32_t e = NumeroEnregistrement(TableEleves);
  if (e == 0) return false;
  GardePosition gardeRelationsClasseEleve(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  ViderRelationClasseEleve(*TableRelationsClasseEleve);
  TableRelationsClasseEleve->Eleve = e;
  TableRelationsClasseEleve->Fin = Debut;
  // Class 0 plays the part that student 0 plays in ParcourirElevesDeLaClasse, here on index 3.
  TableRelationsClasseEleve->Classe = 0;
  ChercherCle(TableRelationsClasseEleve, 3);
  const bool resultat = VisiterFenetre(CollecterFenetre(3, e, Fin, false), TableClasses, Rappel, Donnees);
  return resultat;
}

namespace {

// True stops the walk, so the result of the walk itself tells whether the class was met.
bool EstLaClasse(void* Donnees) { return NumeroEnregistrement(TableClasses) == *static_cast<const uint32_t*>(Donnees); }

bool AjouterElevesDeLaClasse(void* Donnees) {
  *static_cast<uint32_t*>(Donnees) += NombreElevesDeLaClasse();
  return false;
}

}  // namespace

bool EleveDansClasseALaDate(uint32_t Classe, TypeDate Date) {
  if (Classe == 0) return false;
  // With class 5 until 100 and class 7 still running, date 80 or 100 gives class 5 and date 120
  // gives class 7.
  return ParcourirClassesDeLEleve(EstLaClasse, &Classe, Date, Date);
}

uint32_t NombreElevesDesClassesDuProfesseurCourant() {
  if (TableProfesseurs == nullptr || ProfesseurCourant == 0) return 0;
  // The total is a sum over classes, so a student found in two of them counts twice.
  uint32_t n = 0;
  GardePosition gardeProfesseurs(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  if (StatutTable == StatutTrouve) ParcourirClassesDuProfPrincipal(AjouterElevesDeLaClasse, &n);
  return n;
}
