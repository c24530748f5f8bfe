/*
 * Computes one student's report card into display tables and then supplies the text of each cell.
 * CalculerBulletinEleve recreates the tables, picks the class's template, builds a row per service
 * with its sub-rows, numbers the rows and measures the general comments. The results live in the
 * display that AffichageBulletinCourant points to, and the text functions read its current row, so
 * a row must be made current before they are called. When the display is a print run's model,
 * class averages, extremes and counts are kept there and reused from student to student. The
 * closing functions read, store and delete comments, after checking the user's rights and whether
 * the period is closed.
 */
#include "KalAffBulletin.h"

#include "KalAbsence.h"
#include "KalAffService.h"
#include "KalAppreciation.h"
#include "KalCivilite.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMoyenne.h"
#include "KalNoteDEleve.h"
#include "KalParametresImpression.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "KalTables.h"
#include "TableInd.h"

#include <QFont>
#include <QLocale>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The display being worked on, null when there is none. It is swapped by GardeAffichageBulletin
// and never freed here.
TypeAffichageBulletin* AffichageBulletinCourant = nullptr;
TypeMesuresBulletin MesuresBulletin;

namespace {

// The largest 32-bit value, so that rows without an order sort after the ordered ones.
// NumeroterLignesBulletin also recognises it.
constexpr uint32_t NonOrdonnee = 0xFFFFFFFF;
constexpr uint32_t Argent = 0xC0C0C0;
// A comment is written 2 pixels inside each side of its cell.
constexpr int32_t MargesCellule = 4;

// Options of the report-card print settings, in their order.
enum OptionService { OptionAbs = 0, OptionNonNote, OptionDispense, OptionSansAnnotation, OptionSansDevoir, OptionCoefficientNul };

TypeAffichageBulletin* A() { return AffichageBulletinCourant; }

bool LigneCourante() {
  return A() != nullptr && A()->LignesBulletin != nullptr && NumeroEnregistrement(A()->LignesBulletin) != 0;
}

// Makes sub-row n of the current row current, the row staying current; false when it has none.
bool SousLigneCourante(int32_t n) {
  if (!LigneCourante()) return false;
  const uint32_t ligne = NumeroEnregistrement(A()->LignesBulletin);
  AllerASousLigneBulletin(n, ligne);
  // Stepping through index 2 can run on into the next row's sub-rows, so the owner is compared.
  // The answer is kept in a variable because the next move overwrites StatutTable.
  const bool trouvee = StatutTable > 0 && A()->SousLignesBulletin->NumeroLigne == static_cast<int32_t>(ligne);
  AllerAEnregistrement(A()->LignesBulletin, ligne);
  return trouvee;
}

// Position is a 1-based rank in index 2, not a record number; 0 or less means no subject and gives
// an empty text.
QString LibelleMatiere(int32_t Position) {
  if (TableMatieres == nullptr || Position <= 0) return QString();
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAPosition(TableMatieres, 2, static_cast<uint32_t>(Position));
  return StatutTable > 0 ? TableMatieres->Libelle.EnQString() : QString();
}

QString LibelleSurMatiere(int32_t Position) {
  if (TableSurMatieres == nullptr || Position <= 0) return QString();
  GardePosition garde(EmpilerPositionSurMatieres, DepilerPositionSurMatieres);
  AllerAPosition(TableSurMatieres, 2, static_cast<uint32_t>(Position));
  return StatutTable > 0 ? TableSurMatieres->Libelle.EnQString() : QString();
}

QString TexteNote(ValeurNote Valeur) {
  QString t;
  NoteEnTexte(Valeur, false, t);
  return t;
}

// For a print run's model: the counts of every student of one class in the current service,
// from one walk of its assignments and their grades.
struct CollecteComptes {
  uint32_t Classe;
  std::unordered_map<uint32_t, ComptesDevoirsEleve>* Comptes;
};

// Visits the grades of one assignment through index 1, from the first one until the assignment
// changes, and adds each to its student's counts. Assignments outside the selected period for the
// class are left out.
bool CompterNotesDuDevoir(void* Donnees) {
  auto& c = *static_cast<CollecteComptes*>(Donnees);
  if (TableNotesDEleve == nullptr || !DevoirDansPeriodeSelectionnee(c.Classe)) return false;
  GardePosition garde(EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve);
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
  // A cleared buffer with only the assignment set is the lowest key of that assignment, so the
  // search starts at its first grade.
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Devoir = devoir;
  for (ChercherCle(TableNotesDEleve, 1); StatutTable > 0 && TableNotesDEleve->Devoir == devoir;
       EnregistrementSuivant(TableNotesDEleve, 1)) {
    // The map creates a zeroed entry the first time a student is met. A student with one 12 and
    // one absence ends with AvecNote 2, Notes 1 and Absences 1.
    ComptesDevoirsEleve& e = (*c.Comptes)[TableNotesDEleve->Eleve];
    const ValeurNote note = TableNotesDEleve->Note;
    ++e.AvecNote;
    if (EstNote(note)) ++e.Notes;
    if (note == NoteAbsent) ++e.Absences;
    if (note == NoteDispense) ++e.Dispenses;
    if (note == NoteNonNotee) ++e.NonNotes;
  }
  return false;
}

// The current student's counts in the current service, with its sub-services and attached
// services when Avec; null outside a print run's model.
const ComptesDevoirsEleve* ComptesRetenus(bool Avec) {
  // Null tells NombreDevoirs to count directly, so it is returned only when there is no model,
  // student or service to work with.
  if (A() == nullptr || !A()->ModeleDImpression || TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0 ||
      TableServices == nullptr || NumeroEnregistrement(TableServices) == 0)
    return nullptr;
  // A student without a single grade record has no entry in the map. He gets these zeros and not
  // null, which would start a direct count.
  static const ComptesDevoirsEleve aucun{};
  const uint32_t classe = TableEleves->Annees[1].Classe;
  auto& comptes = A()->ValeursDeClasse.Comptes;
  // The class is part of the key because the walk filters assignments by that class's selected
  // period.
  const auto cle = std::make_tuple(NumeroEnregistrement(TableServices), Avec, classe);
  auto it = comptes.find(cle);
  if (it == comptes.end()) {
    it = comptes.emplace(cle, std::unordered_map<uint32_t, ComptesDevoirsEleve>{}).first;
    CollecteComptes c{classe, &it->second};
    // One walk counts for all the students who have grades, so the next student of the class needs
    // only a lookup.
    ParcourirDevoirsDuService(CompterNotesDuDevoir, &c, Avec, nullptr, false, false, Avec);
  }
  const auto e = it->second.find(NumeroEnregistrement(TableEleves));
  return e != it->second.end() ? &e->second : &aucun;
}

// The current student's assignments in the current service with a grade of that kind.
uint32_t NombreDevoirs(bool Avec, uint32_t ComptesDevoirsEleve::*Champ) {
  // The member pointer names the wanted counter. With a model it is read from the retained counts;
  // otherwise it selects the matching counting function, and the last return serves NonNotes.
  if (const ComptesDevoirsEleve* c = ComptesRetenus(Avec)) return c->*Champ;
  if (Champ == &ComptesDevoirsEleve::AvecNote) return NombreDevoirsEleveAvecNote(Avec, Avec, nullptr);
  if (Champ == &ComptesDevoirsEleve::Notes) return NombreDevoirsEleveNote(Avec, Avec);
  if (Champ == &ComptesDevoirsEleve::Absences) return NombreDevoirsEleveAbsent(Avec, Avec);
  if (Champ == &ComptesDevoirsEleve::Dispenses) return NombreDevoirsEleveDispense(Avec, Avec);
  return NombreDevoirsEleveNonNote(Avec, Avec);
}

bool DevoirsDansPeriode() {
  if (A() == nullptr || !A()->ModeleDImpression || TableServices == nullptr) return ServiceADevoirDansPeriode();
  // The answer depends on the current period as well as the service, so both record numbers form
  // the key, with 0 when there is no period table.
  const auto cle = std::make_pair(NumeroEnregistrement(TableServices), TablePeriodes != nullptr ? NumeroEnregistrement(TablePeriodes) : 0);
  auto& retenus = A()->ValeursDeClasse.DevoirsDansPeriode;
  if (const auto it = retenus.find(cle); it != retenus.end()) return it->second;
  const bool devoirs = ServiceADevoirDansPeriode();
  retenus.emplace(cle, devoirs);
  return devoirs;
}

// Whether a service or sub-service line passes the print settings' options (its own record
// current in TableServices, the student current).
bool LigneRetenue(bool LigneService, ValeurNote Coefficient) {
  // Options lie in pairs, the service's byte first and then the sub-service's: OptionDispense,
  // number 2, is byte 4 for a service and byte 5 for a sub-service.
  const uint8_t* o = ParametresImpressionBulletins.OptionsServices;
  auto option = [&](int j) { return o[2 * j + (LigneService ? 0 : 1)] != 0; };
  const bool drapeau = LigneService;
  bool passe = false;
  const bool devoirs = DevoirsDansPeriode();
  if (option(OptionSansDevoir) && !devoirs) passe = true;
  // Applies when the period has assignments but the student has no grade record in any of them,
  // not even an absence.
  if (!passe && devoirs && option(OptionSansAnnotation) && NombreDevoirs(drapeau, &ComptesDevoirsEleve::AvecNote) == 0)
    passe = true;
  // Grades of sub-services and attached services count here even for a sub-service line, whereas
  // the annotation counts follow the kind of line.
  const bool notee = NombreDevoirs(true, &ComptesDevoirsEleve::Notes) > 0;
  if (!passe && notee) passe = true;
  if (!passe && !notee)
    passe = (option(OptionAbs) && NombreDevoirs(drapeau, &ComptesDevoirsEleve::Absences) > 0) ||
            (option(OptionNonNote) && NombreDevoirs(drapeau, &ComptesDevoirsEleve::NonNotes) > 0) ||
            (option(OptionDispense) && NombreDevoirs(drapeau, &ComptesDevoirsEleve::Dispenses) > 0);
  // The coefficient has the last word: a graded line with coefficient 0 is still left out unless
  // its option is set.
  return passe && (Coefficient != 0 || option(OptionCoefficientNul));
}

// The class's (or the group's) average of a service; the service current.
ValeurNote MoyenneDeClasse(uint32_t Service, bool LigneService, uint32_t PositionGroupe) {
  // With a group position the average is the group's, otherwise that of the current class. A print
  // run stores the result, even an empty one, so the same average isn't computed for each student.
  ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
  const bool groupe = PositionGroupe != 0 && TableGroupes != nullptr;
  // Class 0 goes into the key for a group, so students of different classes in one group share the
  // stored value.
  const uint32_t classe = !groupe && TableClasses != nullptr ? NumeroEnregistrement(TableClasses) : 0;
  const auto cle = std::make_tuple(Service, LigneService, groupe ? PositionGroupe : 0, classe);
  const bool retenues = A() != nullptr && A()->ModeleDImpression;
  if (retenues)
    if (const auto it = A()->ValeursDeClasse.MoyennesClasse.find(cle); it != A()->ValeursDeClasse.MoyennesClasse.end())
      return it->second;
  if (groupe) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    // When the group can't be found, nette keeps NoteSansResultat.
    if (AllerPositionNom(TableGroupes, PositionGroupe)) MoyennesGroupeService(Service, LigneService, LigneService, brute, nette, ecartis);
  } else {
    MoyennesClasseService(Service, LigneService, LigneService, brute, nette, ecartis);
  }
  if (retenues) A()->ValeursDeClasse.MoyennesClasse.emplace(cle, nette);
  return nette;
}

// The lowest and highest student averages of the service.
std::pair<ValeurNote, ValeurNote> ExtremesDuService(uint32_t Service) {
  const bool retenues = A() != nullptr && A()->ModeleDImpression;
  if (retenues)
    if (const auto it = A()->ValeursDeClasse.Extremes.find(Service); it != A()->ValeursDeClasse.Extremes.end())
      return it->second;
  // Only the two net values, nb and nh, are kept; the others are there because the call fills six
  // results.
  ValeurNote bb = 0, bh = 0, nb = NoteSansResultat, nh = NoteSansResultat, eb = 0, eh = 0;
  AllerAEnregistrement(TableServices, Service);
  ExtremesMoyennesService(bb, bh, nb, nh, eb, eh, true, true);
  if (retenues) A()->ValeursDeClasse.Extremes.emplace(Service, std::make_pair(nb, nh));
  return {nb, nh};
}

// The averages and counts of a sub-row; its service current, the student and his class current.
void RemplirMoyennes(TypeSousLigneBulletin& z, uint32_t Service, bool LigneService, uint32_t PositionGroupe, uint8_t Filtre) {
  ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
  MoyennesEleveService(Service, 0, LigneService, LigneService, brute, nette, ecartis);
  // Under filter 1, an average that is an annotation and not a number is blanked unless the
  // settings print annotations.
  if (Filtre == 1 && !EstNote(nette) && ParametresImpressionBulletins.ImprimerAnnotations == 0) nette = NoteSansResultat;
  z.MoyenneEleve = nette;
  z.MoyenneClasse = MoyenneDeClasse(Service, LigneService, PositionGroupe);
  const auto [inf, sup] = ExtremesDuService(Service);
  z.MoyenneInf = inf;
  z.MoyenneSup = sup;
  // The calls in this function can leave another service current, so it is set again before each
  // count and once more for the caller.
  AllerAEnregistrement(TableServices, Service);
  z.NombreDevoirsEvalues = static_cast<int32_t>(NombreDevoirs(true, &ComptesDevoirsEleve::Notes));
  AllerAEnregistrement(TableServices, Service);
  z.NombreDevoirs = static_cast<int32_t>(NombreDevoirs(true, &ComptesDevoirsEleve::AvecNote));
  AllerAEnregistrement(TableServices, Service);
}

// Takes a snapshot of the record numbers in index 1 order. Callers then modify rows, even their
// key fields, without disturbing a walk in progress.
std::vector<uint32_t> LignesDansLOrdre() {
  std::vector<uint32_t> v;
  if (A() == nullptr || A()->LignesBulletin == nullptr) return v;
  PremierEnregistrement(A()->LignesBulletin, 1);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(A()->LignesBulletin));
    EnregistrementSuivant(A()->LignesBulletin, 1);
  }
  return v;
}

// Needs a display and a current student. A first pass creates rows and sub-rows from the services
// list; a second adds the teacher lines and, on screen, the room for comments. The guard on the
// first line restores the positions of the tables.
void CalculerLignesBulletin(uint8_t Filtre) {
  TypeAffichageBulletin& a = *A();
  GardePosition garde(EmpilerPositionsToutesTables, DepilerPositionsToutesTables);
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  if (eleve == 0 || TableServices == nullptr) return;
  const TypeBulletin modele = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? *TableBulletins : TypeBulletin{};

  TypeListeServices locale;
  // Uses the services list already in place if there is one, otherwise a local list for the length
  // of this call.
  GardeListeServices gardeListe(ListeServicesCourante != nullptr ? ListeServicesCourante : &locale);
  TypeTableauIndices eleves;
  AjouterElement(eleve, eleves);
  // The rows' assignment counts are the services screen's; a print run does without them.
  const uint8_t sansNombres = ListeServicesCourante->SansNombreDevoirs;
  if (a.ModeleDImpression) ListeServicesCourante->SansNombreDevoirs = 1;
  CalculerListeServices(5, eleves);
  ListeServicesCourante->SansNombreDevoirs = sansNombres;
  LibererEnsemble(eleves);
  // The lines are copied out because the loop below calls functions that move through many tables,
  // and the list is emptied before the end.
  std::vector<std::pair<uint32_t, TypeLigneService>> rangs;
  if (ListeServicesCourante->Lignes != nullptr) {
    PremierEnregistrement(ListeServicesCourante->Lignes, 1);
    while (StatutTable > 0) {
      rangs.emplace_back(NumeroEnregistrement(ListeServicesCourante->Lignes), *ListeServicesCourante->Lignes);
      EnregistrementSuivant(ListeServicesCourante->Lignes, 1);
    }
  }

  uint32_t ligne = 0;  // the row of the last service line, 0 when not added
  bool serviceRetenu = false;
  uint32_t professeurService = 0;
  int32_t compteur = 0;
  // A service line comes before its sub-service lines; ligne, serviceRetenu and professeurService
  // carry what the sub-lines need to know about it.
  for (const auto& [numero, rang] : rangs) {
    AllerAEnregistrement(TableEleves, eleve);
    AllerAEnregistrement(TableServices, rang.Service);
    if (StatutTable != StatutTrouve) continue;
    const TypeService s = *TableServices;
    if (rang.LignePrincipale != 0) {
      // A negative general coefficient stands for none given, and the service line then counts
      // with coefficient one.
      const ValeurNote coefficient = rang.CoefficientGeneral >= 0 ? rang.CoefficientGeneral : static_cast<ValeurNote>(CoefficientUn);
      // Decided on screen too: a line the printing leaves out shows in silver.
      serviceRetenu = LigneRetenue(true, coefficient);
      AllerAEnregistrement(TableServices, rang.Service);
      // Reset before the line can be skipped: the sub-lines of a service that was left out find 0
      // and are skipped too.
      ligne = 0;
      compteur = 0;
      // Filter 0 keeps the line and lets HorsImpression mark it; any other filter drops it.
      if (Filtre != 0 && !serviceRetenu) continue;
      TypeLigneBulletin l;
      // Fields not assigned below must read as zero, among them ProfesseursDifferents and
      // NombreSousLignes, which the sub-lines update later.
      std::memset(static_cast<void*>(&l), 0, sizeof l);
      l.Service = static_cast<int32_t>(rang.Service);
      // An order of 0 or less means unordered and sorts last; a missing sub-order becomes 1.
      l.Ordre = s.Ordre > 0 ? static_cast<uint32_t>(s.Ordre) : NonOrdonnee;
      l.SousOrdre = s.SousOrdre > 0 ? s.SousOrdre : 1;
      l.Regroupee = s.Regroupee;
      l.AfficherSousServices = s.AfficherSousServices;
      l.AfficherMoyenneDiscipline = s.AfficherMoyenneDiscipline;
      if (s.SurMatiere != 0) {
        l.PositionSurMatiere = static_cast<int32_t>(PositionNom(TableSurMatieres, s.SurMatiere));
        l.AfficherMoyenneRegroupement = s.AfficherMoyenneRegroupement;
      }
      l.PositionMatiere = static_cast<int32_t>(rang.Matiere);
      l.LignesMatieres = 1;
      l.AfficherEnseignants = modele.AfficherEnseignants;
      l.LignesProfesseurs = l.AfficherEnseignants;
      // One line for the subject, plus one for the teacher when teachers are shown.
      l.NombreLignes = l.AfficherEnseignants + 1;
      l.AfficherMoyennesInfSup = modele.AfficherMoyennesInfSup;
      l.AfficherNombreDevoirs = modele.AfficherNombreDevoirs;
      l.AfficherMoyenneGenerale = modele.AfficherMoyenneGenerale;
      l.AfficherCoefficients = modele.AfficherCoefficients;
      l.Facultatif = rang.Facultatif;
      professeurService = s.Professeur;
      *a.LignesBulletin = l;
      AjouterEnregistrement(a.LignesBulletin);
      // If the row isn't added, ligne is still 0, so no sub-row can point to it.
      if (StatutTable != StatutTrouve) continue;
      ligne = NumeroEnregistrement(a.LignesBulletin);
      TypeSousLigneBulletin z;
      std::memset(static_cast<void*>(&z), 0, sizeof z);
      // CleSousLigne stays 0 from the clearing, which places this sub-row first in index 2: it is
      // sub-row 0, the service itself.
      z.NumeroLigne = static_cast<int32_t>(ligne);
      z.NumeroLigneService = static_cast<int32_t>(numero);
      z.PositionMatiere = l.PositionMatiere;
      z.Professeur = static_cast<int32_t>(s.Professeur);
      z.Coefficient = coefficient;
      z.HorsImpression = serviceRetenu ? 0 : 1;
      RemplirMoyennes(z, rang.Service, true, rang.Groupe, Filtre);
      *a.SousLignesBulletin = z;
      AjouterEnregistrement(a.SousLignesBulletin);
      continue;
    }
    if (ligne == 0) continue;
    const ValeurNote coefficient = rang.Coefficient;
    const bool retenu = LigneRetenue(false, coefficient);
    AllerAEnregistrement(TableServices, rang.Service);
    // With a filter, a sub-line needs both its own approval and its service's; without one, the
    // same test only sets HorsImpression.
    if (Filtre != 0 && !(serviceRetenu && retenu)) continue;
    ++compteur;
    TypeSousLigneBulletin z;
    std::memset(static_cast<void*>(&z), 0, sizeof z);
    z.NumeroLigne = static_cast<int32_t>(ligne);
    z.NumeroLigneService = static_cast<int32_t>(numero);
    // The flag tells later readers which table PositionMatiere ranks in: TableSousMatieres when it
    // is 1, TableMatieres when it is 0.
    z.EstSousMatiere = rang.SousMatiere != 0 ? 1 : 0;
    z.PositionMatiere = static_cast<int32_t>(rang.SousMatiere != 0 ? rang.SousMatiere : rang.Matiere);
    // Orders the sub-rows by the rank of their subject, after sub-row 0.
    z.CleSousLigne = z.PositionMatiere;
    z.Professeur = static_cast<int32_t>(s.Professeur);
    z.Coefficient = coefficient;
    z.HorsImpression = serviceRetenu && retenu ? 0 : 1;
    RemplirMoyennes(z, rang.Service, false, rang.Groupe, Filtre);
    *a.SousLignesBulletin = z;
    AjouterEnregistrement(a.SousLignesBulletin);
    AllerAEnregistrement(a.LignesBulletin, ligne);
    // The row is copied, changed and written back, so that the line counts grow with each sub-row
    // kept. AfficherSousServices serves as the number of lines to add, 0 when sub-services are
    // hidden.
    TypeLigneBulletin l = *a.LignesBulletin;
    l.LignesMatieres += l.AfficherSousServices;
    l.NombreLignes += l.AfficherSousServices;
    if (s.Professeur != professeurService) l.ProfesseursDifferents = 1;
    l.NombreSousLignes = compteur;
    *a.LignesBulletin = l;
    ModifierEnregistrement(a.LignesBulletin);
  }
  ViderListeServices();

  AllerAEnregistrement(TableEleves, eleve);
  // Teacher lines have to wait for this pass, because whether the teachers differ is known only
  // after the last sub-row.
  for (uint32_t r : LignesDansLOrdre()) {
    AllerAEnregistrement(a.LignesBulletin, r);
    TypeLigneBulletin l = *a.LignesBulletin;
    if (l.ProfesseursDifferents != 0) {
      // With sub-services and teachers both shown and 3 sub-rows, 3 lines are added: 2 for the
      // service, 3 subjects and 3 teachers make 8.
      const int32_t plus = l.AfficherSousServices * l.NombreSousLignes * l.AfficherEnseignants;
      l.LignesProfesseurs += plus;
      l.NombreLignes += plus;
    }
    // CalculerLignesAppreciationsBulletin looks up the comments of the current service, so the
    // row's service must be current.
    AllerAEnregistrement(TableServices, static_cast<uint32_t>(l.Service));
    *a.LignesBulletin = l;
    ModifierEnregistrement(a.LignesBulletin);
    // A print run's model does without comment wrapping here, so its rows keep the height of their
    // subjects and teachers.
    if (a.ModeleDImpression) continue;
    AllerAEnregistrement(a.LignesBulletin, r);
    l.NombreLignes = CalculerLignesAppreciationsBulletin(l.NombreLignes);
    AllerAEnregistrement(a.LignesBulletin, r);
    *a.LignesBulletin = l;
    ModifierEnregistrement(a.LignesBulletin);
  }
}

// Mask of the current period in a rubric's Periodes. A negative period is taken as 0, and a bit
// outside 0 to 15 gives an empty mask, which hides the rubrics tested against it.
uint32_t BitDePeriode() {
  const int bit = BitPeriodeBulletin(static_cast<uint32_t>(std::max(PeriodeCourante, 0)));
  return bit >= 0 && bit < 16 ? 1u << bit : 0u;
}

// Whether the current user is the main teacher of the current student's class.
bool ProfesseurPrincipalDeLEleve() {
  // Users 0 and 1 are not ordinary teachers, so the question is asked only above 1.
  return ProfesseurCourant > 1 && TableEleves != nullptr &&
         EstProfPrincipalDeLEleve(ProfesseurCourant, NumeroEnregistrement(TableEleves));
}

}  // namespace

// Makes a display current for one scope. The previous one is remembered, so guards can be nested
// as long as they end in reverse order; the display itself isn't owned.
GardeAffichageBulletin::GardeAffichageBulletin(TypeAffichageBulletin* Affichage) : Precedent(AffichageBulletinCourant) {
  AffichageBulletinCourant = Affichage;
}
GardeAffichageBulletin::~GardeAffichageBulletin() { AffichageBulletinCourant = Precedent; }

LargeursBulletin CalculerLargeursBulletin(int32_t ClasseLargeur) {
  static constexpr int32_t Panneaux[4] = {240, 400, 670, 820};
  static constexpr int32_t Matieres[4] = {100, 100, 110, 110};
  static constexpr int32_t Espaces[4] = {120, 120, 290, 430};
  static constexpr int32_t Rubriques[4] = {120, 120, 160, 160};
  static constexpr int32_t Textes[4] = {120, 120, 477, 630};
  // A width class outside 1 to 4 is brought to the nearest one, then made zero-based for the
  // tables above.
  const int c = std::clamp(ClasseLargeur, 1, 4) - 1;
  LargeursBulletin l;
  l.Panneau = Panneaux[c];
  l.Matiere = Matieres[c];
  l.Numerique = 40;
  l.Rubrique = Rubriques[c];
  l.Texte = Textes[c];
  const TypeBulletin* b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? TableBulletins : nullptr;
  // The comments receive the width of each hidden numeric column. In class 3 with extremes,
  // coefficients and counts hidden, 290 + 80 + 40 + 40 gives 450, or 225 for each of two shown
  // rubrics.
  int32_t espace = Espaces[c];
  if (b == nullptr || b->AfficherMoyennesInfSup == 0) espace += 2 * l.Numerique;
  if (b == nullptr || b->AfficherCoefficients == 0) espace += l.Numerique;
  if (b == nullptr || b->AfficherNombreDevoirs == 0) espace += l.Numerique;
  int32_t n = 0;
  const int32_t rubriques = b != nullptr ? std::clamp(b->NombreRubriquesProfesseurs, 0, 3) : 0;
  for (int k = 0; k < rubriques; ++k)
    if (b->RubriquesProfesseurs[k].Affichee == 1) ++n;
  // No rubric shown: no comment column, and nothing divided by that count.
  if (n > 0) {
    // The shares are rounded, so their sum can differ from the space by a pixel: 290 over three
    // rubrics gives 97 each.
    const int32_t part = static_cast<int32_t>(std::nearbyint(static_cast<double>(espace) / n));
    for (int k = 0; k < rubriques; ++k)
      if (b->RubriquesProfesseurs[k].Affichee == 1) l.Appreciations[static_cast<std::size_t>(k)] = part;
  }
  return l;
}

int32_t HauteurLigneBulletin(int32_t Classe) { return Classe >= 4 ? 16 : 14; }

namespace {

QStringList CouperTexte(const QString& Texte, int32_t Largeur, int32_t HauteurPolice) {
  QStringList lignes;
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(std::max(HauteurPolice, 1));
  // Paragraphs as the edit shows them: each line break starts a new line.
  const QStringList paragraphes = QString(Texte).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
  for (const QString& p : paragraphes) {
    // An empty paragraph has no text to lay out but still takes a line, which keeps the blank
    // lines of the comment.
    if (p.isEmpty()) {
      lignes << QString();
      continue;
    }
    QTextLayout mise(p, police);
    QTextOption option;
    // Breaks between words, and inside a word only when it is wider than the cell.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.beginLayout();
    for (;;) {
      QTextLine l = mise.createLine();
      if (!l.isValid()) break;
      l.setLineWidth(std::max(Largeur, 1));
    }
    mise.endLayout();
    for (int i = 0; i < mise.lineCount(); ++i) {
      const QTextLine l = mise.lineAt(i);
      // Each laid-out line becomes a string of its own, without the spaces left at its ends by the
      // break.
      lignes << p.mid(l.textStart(), l.textLength()).trimmed();
    }
  }
  return lignes;
}

}  // namespace

QStringList CouperTexteBulletin(const QString& Texte, int32_t Largeur, int32_t HauteurPolice) {
  // An empty text gives no line at all, while CouperTexte would return one empty line.
  if (Texte.isEmpty()) return {};
  // A text is laid out once for a width and a height: the cards of a class repeat their comments.
  static QHash<QString, QStringList> coupes;
  // The two numbers come first and the text last, so a separator inside the text can't make two
  // different requests share a key.
  const QString cle = QString::number(Largeur) + u'|' + QString::number(HauteurPolice) + u'|' + Texte;
  if (const auto it = coupes.constFind(cle); it != coupes.constEnd()) return *it;
  // The store has a ceiling: past 20000 entries it is emptied whole and fills up again with use.
  if (coupes.size() > 20000) coupes.clear();
  const QStringList lignes = CouperTexte(Texte, Largeur, HauteurPolice);
  coupes.insert(cle, lignes);
  return lignes;
}

// The two line maps are keyed by record numbers of these tables, so they are emptied together:
// kept lines would attach themselves to new rows with the same numbers.
void ViderAffichageBulletin() {
  TypeAffichageBulletin* a = A();
  if (a == nullptr) return;
  if (a->LignesBulletin != nullptr) DetruireTable(a->LignesBulletin);
  if (a->AppreciationsGeneralesBulletin != nullptr) DetruireTable(a->AppreciationsGeneralesBulletin);
  if (a->SousLignesBulletin != nullptr) DetruireTable(a->SousLignesBulletin);
  a->LignesBulletin = nullptr;
  a->AppreciationsGeneralesBulletin = nullptr;
  a->SousLignesBulletin = nullptr;
  a->LignesAppreciations.clear();
  a->LignesTexte.clear();
}

void CreerTablesAffichageBulletin() {
  TypeAffichageBulletin* a = A();
  if (a == nullptr) return;
  ViderAffichageBulletin();
  CreerTable(a->LignesBulletin, 0, 2);
  TypeLigneBulletin* l = a->LignesBulletin;
  // Unique on five fields, the last being the service, so services with the same order and subject
  // keep separate rows.
  DefinirIndex(l, 1, 5, true);
  DefinirCle(l, 1, 1, &l->Ordre, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 2, &l->SousOrdre, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 3, &l->PositionSurMatiere, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 4, &l->PositionMatiere, 4, ComparaisonCardinaux);
  DefinirCle(l, 1, 5, &l->Service, 4, ComparaisonCardinaux);
  // Shorter and not unique: TexteSurMatiereBulletin uses it to walk the rows that share an order.
  DefinirIndex(l, 2, 2, false);
  DefinirCle(l, 2, 1, &l->Ordre, 4, ComparaisonCardinaux);
  DefinirCle(l, 2, 2, &l->SousOrdre, 4, ComparaisonCardinaux);

  CreerTable(a->SousLignesBulletin, 0, 2);
  TypeSousLigneBulletin* s = a->SousLignesBulletin;
  DefinirIndex(s, 1, 3, true);
  DefinirCle(s, 1, 1, &s->NumeroLigne, 4, ComparaisonCardinaux);
  DefinirCle(s, 1, 2, &s->NumeroLigneService, 4, ComparaisonCardinaux);
  DefinirCle(s, 1, 3, &s->PositionMatiere, 4, ComparaisonCardinaux);
  // Used to reach a sub-row by its rank; the unique index above it only prevents the same services
  // line from being added twice.
  DefinirIndex(s, 2, 2, false);
  DefinirCle(s, 2, 1, &s->NumeroLigne, 4, ComparaisonCardinaux);
  DefinirCle(s, 2, 2, &s->CleSousLigne, 4, ComparaisonCardinaux);

  CreerTable(a->AppreciationsGeneralesBulletin, 0, 1);
  TypeAppreciationGeneraleBulletin* g = a->AppreciationsGeneralesBulletin;
  DefinirIndex(g, 1, 1, true);
  DefinirCle(g, 1, 1, &g->Rubrique, 4, ComparaisonCardinaux);
}

void CalculerColonnesBulletin() {
  TypeAffichageBulletin* a = A();
  if (a == nullptr) return;
  const TypeBulletin* b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? TableBulletins : nullptr;
  // Subject, student average and class average are shown whatever the template; without a template
  // they are the only columns.
  uint16_t c = ColonneMatiere | ColonneMoyenneEleve | ColonneMoyenneClasse;
  if (b != nullptr) {
    if (b->AfficherCoefficients != 0) c |= ColonneCoefficient;
    if (b->AfficherNombreDevoirs != 0) c |= ColonneNombreDevoirs;
    if (b->AfficherMoyennesInfSup != 0) c |= ColonneMoyenneInf | ColonneMoyenneSup;
    // The bits of the comment columns follow one another from ColonneAppreciation1, so rubric 3
    // sets that bit shifted by two.
    for (int k = 0; k < std::clamp(b->NombreRubriquesProfesseurs, 0, 3); ++k)
      if (b->RubriquesProfesseurs[k].Affichee == 1) c |= static_cast<uint16_t>(ColonneAppreciation1 << k);
  }
  a->ColonnesBulletin = c;
}

bool CalculerBulletinEleve(uint8_t Filtre) {
  TypeAffichageBulletin* a = A();
  if (a == nullptr) return false;
  // The tables are rebuilt before the student is checked, so a false return for lack of a student
  // leaves an empty card and not the previous one.
  CreerTablesAffichageBulletin();
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return false;
  const uint32_t classe = TableEleves->Annees[1].Classe;
  // Stays zeroed when the class isn't found: no template number, no main teacher and no council
  // dates.
  TypeClasse c{};
  if (TableClasses != nullptr && classe != 0) {
    AllerAEnregistrement(TableClasses, classe);
    if (StatutTable == StatutTrouve) c = *TableClasses;
  }
  if (TableBulletins != nullptr) {
    bool trouve = false;
    if (c.Bulletin != 0) {
      AllerAEnregistrement(TableBulletins, c.Bulletin);
      trouve = StatutTable == StatutTrouve;
    }
    // Falls back on the first template of index 2. The chosen template stays current, and the
    // column, width and count functions read it from there.
    if (!trouve) PremierEnregistrement(TableBulletins, 2);
  }
  const TypeBulletin b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? *TableBulletins : TypeBulletin{};
  CalculerColonnesBulletin();
  const uint32_t bit = BitDePeriode();
  for (int k = 0; k < 3; ++k) a->RubriquesProfesseurs[k] = b.RubriquesProfesseurs[k];
  // The six slots hold the general rubrics first, then the orientation ones, which also need the
  // bit of the period. With 4 general rubrics, slots 0 to 3 are copied as they are and slots 4 and
  // 5 are tested.
  for (int k = 0; k < 6; ++k) {
    a->RubriquesConseil[k] = b.RubriquesConseil[k];
    if (k >= std::clamp(b.NombreRubriquesGenerales, 0, 6))
      a->RubriquesConseil[k].Affichee = b.RubriquesConseil[k].Affichee == 1 && (b.RubriquesConseil[k].Periodes & bit) != 0 ? 1 : 0;
  }
  // Set before the rows are computed, because LongueurMaxAppreciation takes its limit from this
  // count when the comments are wrapped.
  a->NombreRubriquesProfesseursAffichees = NombreRubriquesProfesseursAffichees();
  a->NombreRubriquesGeneralesAffichees = NombreRubriquesGeneralesAffichees();
  a->NombreRubriquesOrientationAffichees = NombreRubriquesOrientationAffichees();
  a->AfficherSignataire = b.AfficherSignataire;
  a->AfficherEffectif = b.AfficherEffectif;
  a->AfficherRedoublant = b.AfficherRedoublant;
  // Absences, and the guardian's address below, need both the template's consent and user 0.
  a->AfficherAbsences = b.AfficherAbsences != 0 && ProfesseurCourant == 0 ? 1 : 0;
  a->AfficherNaissance = b.AfficherNaissance;
  a->ImprimerAdresseResponsable = b.ImprimerAdresseResponsable != 0 && ProfesseurCourant == 0 ? 1 : 0;
  a->EnTeteDesParametres = b.EnTeteDesParametres;
  a->Portrait = b.Portrait;
  a->AfficherProfesseurPrincipal = b.AfficherProfesseurPrincipal;
  a->AfficherDate = b.AfficherDate;
  const int32_t conseil = PeriodeCourante > 0 ? NumeroConseilDePeriode(PeriodeCourante) : 0;
  a->AfficherDateConseil = b.AfficherDateConseil != 0 && conseil > 0 ? 1 : 0;
  a->FonctionSignataire = b.FonctionSignataire;
  a->NomEnTete = b.NomEnTete;
  a->ProfesseurPrincipal = static_cast<int32_t>(c.ProfesseurPrincipal);
  a->DateConseil = conseil >= 1 && conseil <= 3 ? c.DatesConseil[conseil - 1] : 0;
  // Rows come before their numbering, which sorts and regroups them. The comment lines are keyed
  // by record number, so renumbering doesn't detach them.
  CalculerLignesBulletin(Filtre);
  NumeroterLignesBulletin();
  return CalculerAppreciationsGeneralesBulletin();
}

void NumeroterLignesBulletin() {
  TypeAffichageBulletin* a = A();
  if (a == nullptr || a->LignesBulletin == nullptr) return;
  const std::vector<uint32_t> lignes = LignesDansLOrdre();
  if (lignes.empty()) return;
  AllerAEnregistrement(a->LignesBulletin, lignes.front());
  // The first row has the smallest order; if even that one is unordered, none has an order and the
  // rows stay as they are.
  if (a->LignesBulletin->Ordre == NonOrdonnee) return;
  // Read the order first: renumbering moves the rows in index 1.
  std::vector<TypeLigneBulletin> copies;
  for (uint32_t r : lignes) {
    AllerAEnregistrement(a->LignesBulletin, r);
    copies.push_back(*a->LignesBulletin);
  }
  uint32_t groupe = 0;
  int32_t rang = 0;
  // Closes the gaps: orders 3, 3, 7 become 1, 1, 2 with sub-orders 1, 2, 1. The comparison uses
  // the copies, since rows already written carry their new numbers. Unordered rows form the last
  // group.
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    if (i == 0 || copies[i].Ordre != copies[i - 1].Ordre) {
      ++groupe;
      rang = 0;
    }
    ++rang;
    AllerAEnregistrement(a->LignesBulletin, lignes[i]);
    a->LignesBulletin->Ordre = groupe;
    a->LignesBulletin->SousOrdre = rang;
    ModifierEnregistrement(a->LignesBulletin);
  }
}

// Wraps the current row's comments, keeps their lines for painting, and returns the larger of
// Lignes and the longest comment: 2 with a comment of 5 lines gives 5. The row's service and the
// student must be current.
int32_t CalculerLignesAppreciationsBulletin(int32_t Lignes) {
  TypeAffichageBulletin* a = A();
  if (!LigneCourante()) return Lignes;
  const uint32_t ligne = NumeroEnregistrement(a->LignesBulletin);
  const int32_t police = MesuresBulletin.ClasseLargeur >= 4 ? 16 : 14;
  const LargeursBulletin largeurs = CalculerLargeursBulletin(MesuresBulletin.ClasseLargeur);
  std::array<QStringList, 3>& listes = a->LignesAppreciations[ligne];
  const int32_t rubriques =
      TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? std::clamp(TableBulletins->NombreRubriquesProfesseurs, 0, 3) : 0;
  // Emptied first, so a comment that has been deleted or is no longer found leaves no old lines
  // behind.
  for (int k = 1; k <= 3; ++k) listes[static_cast<std::size_t>(k - 1)].clear();
  for (int k = 1; k <= rubriques; ++k) {
    if (!ChercherAppreciationDuService(static_cast<uint32_t>(k), static_cast<uint32_t>(std::max(PeriodeCourante, 0)))) continue;
    const QString texte = TableAppreciations->Texte.EnQString().left(LongueurMaxAppreciation());
    // A hidden rubric keeps its lines for the printing at the shown rubrics' width.
    int32_t largeur = largeurs.Appreciations[static_cast<std::size_t>(k - 1)];
    if (largeur == 0) largeur = *std::max_element(largeurs.Appreciations.begin(), largeurs.Appreciations.end());
    // No rubric is shown at all, so there is no width to wrap to.
    if (largeur == 0) continue;
    listes[static_cast<std::size_t>(k - 1)] = CouperTexteBulletin(texte, largeur - MargesCellule, police);
    Lignes = std::max(Lignes, static_cast<int32_t>(listes[static_cast<std::size_t>(k - 1)].size()));
  }
  AllerAEnregistrement(a->LignesBulletin, ligne);
  return Lignes;
}

// Recomputes a row's height after its comment has changed. The base is rebuilt from the subject
// and teacher counts, not from NombreLignes, so the row can shrink as well as grow.
void RecalculerLigneBulletin() {
  TypeAffichageBulletin* a = A();
  if (!LigneCourante() || TableServices == nullptr) return;
  const uint32_t ligne = NumeroEnregistrement(a->LignesBulletin);
  TypeLigneBulletin l = *a->LignesBulletin;
  const int32_t ae = l.AfficherEnseignants;
  // With teachers shown and two sub-rows taught by others, LignesMatieres and LignesProfesseurs
  // are both 3: 1 + (3 + 2 - 1) + 1 = 6. When sub-services are hidden, the middle term vanishes.
  const int32_t base = ae + l.AfficherSousServices * (l.LignesMatieres + ae * (l.LignesProfesseurs - ae) - 1) + 1;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, static_cast<uint32_t>(l.Service));
    AllerAEnregistrement(a->LignesBulletin, ligne);
    l.NombreLignes = CalculerLignesAppreciationsBulletin(base);
  }
  AllerAEnregistrement(a->LignesBulletin, ligne);
  *a->LignesBulletin = l;
  ModifierEnregistrement(a->LignesBulletin);
}

// Returns the height in pixels and, if asked, the wrapped lines. An empty or missing comment still
// takes one line.
int32_t MesurerAppreciationGeneraleBulletin(int32_t Rubrique, QStringList* Lignes) {
  const LargeursBulletin largeurs = CalculerLargeursBulletin(MesuresBulletin.ClasseLargeur);
  const int32_t police = MesuresBulletin.ClasseLargeur >= 4 ? 16 : 14;
  QStringList lignes;
  if (TableAppreciations != nullptr && TableEleves != nullptr && NumeroEnregistrement(TableEleves) != 0 &&
      ChercherAppreciationGenerale(static_cast<uint32_t>(Rubrique), static_cast<uint32_t>(std::max(PeriodeCourante, 0))))
    lignes = CouperTexteBulletin(TableAppreciations->Texte.EnQString(), largeurs.Texte - MargesCellule, police);
  // Three lines of 14 pixels give 3 * 14 + 4 = 46; no text gives 18.
  const int32_t hauteur = std::max<int32_t>(static_cast<int32_t>(lignes.size()), 1) * HauteurLigneBulletin(MesuresBulletin.ClasseHauteur) + 4;
  if (Lignes != nullptr) *Lignes = lignes;
  return hauteur;
}

bool CalculerAppreciationsGeneralesBulletin() {
  TypeAffichageBulletin* a = A();
  if (a == nullptr || a->AppreciationsGeneralesBulletin == nullptr) return false;
  const TypeBulletin b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? *TableBulletins : TypeBulletin{};
  const int32_t generales = std::clamp(b.NombreRubriquesGenerales, 0, 6);
  // General and orientation rubrics share six slots, the general ones being served first: 5
  // general and 3 orientation leave room for one.
  const int32_t orientation = std::clamp(b.NombreRubriquesOrientation, 0, 6 - generales);
  for (int32_t i = 1; i <= generales + orientation; ++i) {
    // The display's copy is tested and not the template, because it already takes the period into
    // account for orientation rubrics.
    if (a->RubriquesConseil[i - 1].Affichee != 1) continue;
    QStringList lignes;
    TypeAppreciationGeneraleBulletin e{};
    e.Rubrique = i;
    e.Hauteur = MesurerAppreciationGeneraleBulletin(i, &lignes);
    *a->AppreciationsGeneralesBulletin = e;
    AjouterEnregistrement(a->AppreciationsGeneralesBulletin);
    // The lines are stored under the new record's number, so only once the record has been added.
    if (StatutTable == StatutTrouve) a->LignesTexte[NumeroEnregistrement(a->AppreciationsGeneralesBulletin)] = lignes;
  }
  return true;
}

// Goes to the row's first sub-row in index 2, then n steps further. It doesn't check that the
// record reached still belongs to the row; SousLigneCourante does.
void AllerASousLigneBulletin(int32_t n, uint32_t Ligne) {
  if (A() == nullptr || A()->SousLignesBulletin == nullptr) return;
  TypeSousLigneBulletin* s = A()->SousLignesBulletin;
  std::memset(static_cast<void*>(s), 0, sizeof(TypeSousLigneBulletin));
  s->NumeroLigne = static_cast<int32_t>(Ligne);
  ChercherCle(s, 2);
  for (int32_t i = 0; i < n && StatutTable > 0; ++i) EnregistrementSuivant(s, 2);
}

// Silver marks a sub-row that printing would leave out; 0, black, is the answer otherwise,
// including when the sub-row doesn't exist.
uint32_t CouleurSousLigneBulletin(int32_t n) {
  return SousLigneCourante(n) && A()->SousLignesBulletin->HorsImpression != 0 ? Argent : 0;
}

QString LibelleRubriqueProfesseur(int32_t k) {
  if (A() == nullptr || k < 1 || k > 3) return QString();
  return A()->RubriquesProfesseurs[k - 1].Libelle.EnQString();
}

int32_t NombreRubriquesProfesseursAffichees() {
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0) return 0;
  int32_t n = 0;
  // The count is clamped to the array's three slots, whatever the template record says.
  for (int k = 0; k < std::clamp(TableBulletins->NombreRubriquesProfesseurs, 0, 3); ++k)
    if (TableBulletins->RubriquesProfesseurs[k].Affichee == 1) ++n;
  return n;
}

int32_t NombreRubriquesGeneralesAffichees() {
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0) return 0;
  int32_t n = 0;
  for (int k = 0; k < std::clamp(TableBulletins->NombreRubriquesGenerales, 0, 6); ++k)
    if (TableBulletins->RubriquesConseil[k].Affichee == 1) ++n;
  return n;
}

int32_t NombreRubriquesOrientationAffichees() {
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0) return 0;
  const int32_t generales = std::clamp(TableBulletins->NombreRubriquesGenerales, 0, 6);
  const int32_t orientation = std::clamp(TableBulletins->NombreRubriquesOrientation, 0, 6 - generales);
  const uint32_t bit = BitDePeriode();
  int32_t n = 0;
  // Orientation rubrics start right after the general ones and count only if their mask includes
  // the current period.
  for (int k = generales; k < generales + orientation; ++k)
    if (TableBulletins->RubriquesConseil[k].Affichee == 1 && (TableBulletins->RubriquesConseil[k].Periodes & bit) != 0) ++n;
  return n;
}

int32_t LongueurMaxAppreciation() {
  // The display's own count is preferred, the current template's serving only when no display is
  // set. More rubrics mean narrower columns, hence the shorter limits.
  const int32_t n = A() != nullptr ? A()->NombreRubriquesProfesseursAffichees : NombreRubriquesProfesseursAffichees();
  return n == 2 ? 210 : n == 3 ? 180 : 255;
}

int32_t LongueurMaxAppreciationGenerale(int32_t Rubrique) {
  if (Rubrique == 1 || Rubrique == 2) return 127;
  if (Rubrique == 3) {
    int32_t n = 0;
    if (A() != nullptr)
      for (int k = 0; k < 2; ++k)
        if (A()->RubriquesConseil[k].Affichee == 1) ++n;
    // Each of the first two rubrics shown takes a tenth off, in whole numbers: one leaves 255 - 25
    // = 230, two leave 255 - 51 = 204.
    return 255 - (n * 255) / 10;
  }
  if (Rubrique == 4 || Rubrique == 5) return 115;
  return 255;
}

void TexteMatiereBulletin(QString& Texte) {
  Texte.clear();
  if (SousLigneCourante(0)) Texte = LibelleMatiere(A()->SousLignesBulletin->PositionMatiere);
}

void TexteSousMatiereBulletin(int32_t n, QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(n)) return;
  const TypeSousLigneBulletin z = *A()->SousLignesBulletin;
  // The sub-row's position ranks in TableMatieres unless EstSousMatiere is set, so the flag must
  // be tested before choosing the table.
  if (z.EstSousMatiere == 0 || TableSousMatieres == nullptr) {
    Texte = LibelleMatiere(z.PositionMatiere);
    return;
  }
  GardePosition garde(EmpilerPositionSousMatieres, DepilerPositionSousMatieres);
  AllerAPosition(TableSousMatieres, 2, static_cast<uint32_t>(z.PositionMatiere));
  if (StatutTable > 0) Texte = TableSousMatieres->Libelle.EnQString();
}

namespace {

// The optional case: the row is optional and its student average is below 10.00.
bool FacultatifSousLaMoyenne() {
  if (!LigneCourante() || A()->LignesBulletin->Facultatif == 0 || !SousLigneCourante(0)) return false;
  // Compared as unsigned: a missing average, -2, becomes 65534 and isn't taken for one below ten.
  return static_cast<uint16_t>(A()->SousLignesBulletin->MoyenneEleve) < static_cast<uint16_t>(NoteDix);
}

enum ChampMoyenne { ChampClasse, ChampInf, ChampSup };

void TexteValeur(int32_t n, ChampMoyenne Champ, QString& Texte) {
  Texte.clear();
  // The optional test moves to sub-row 0, so it has to run before sub-row n is made current. When
  // it holds, the class figures stay blank on each sub-row.
  if (FacultatifSousLaMoyenne() || !SousLigneCourante(n)) return;
  const TypeSousLigneBulletin& z = *A()->SousLignesBulletin;
  Texte = TexteNote(Champ == ChampClasse ? z.MoyenneClasse : Champ == ChampInf ? z.MoyenneInf : z.MoyenneSup);
}

}  // namespace

void TexteMoyenneEleveBulletin(int32_t n, QString& Texte) {
  Texte.clear();
  if (FacultatifSousLaMoyenne()) {
    // An optional subject below ten shows the student's average in brackets on the main sub-row,
    // and nothing on the others.
    if (n == 0 && SousLigneCourante(0)) Texte = u'(' + TexteNote(A()->SousLignesBulletin->MoyenneEleve) + u')';
    return;
  }
  if (SousLigneCourante(n)) Texte = TexteNote(A()->SousLignesBulletin->MoyenneEleve);
}

void TexteMoyenneClasseBulletin(int32_t n, QString& Texte) { TexteValeur(n, ChampClasse, Texte); }
void TexteMoyenneInfBulletin(int32_t n, QString& Texte) { TexteValeur(n, ChampInf, Texte); }
void TexteMoyenneSupBulletin(int32_t n, QString& Texte) { TexteValeur(n, ChampSup, Texte); }

void TexteCoeffBulletin(int32_t n, QString& Texte) {
  Texte.clear();
  if (SousLigneCourante(n)) ValeurEnTexte(static_cast<uint16_t>(A()->SousLignesBulletin->Coefficient), false, Texte);
}

void TexteNbDevoirsBulletin(int32_t n, QString& Texte) {
  Texte.clear();
  // Blank when the student has no grade record; otherwise graded over recorded, such as 3/4 when
  // one of four is an absence.
  if (!SousLigneCourante(n) || A()->SousLignesBulletin->NombreDevoirs == 0) return;
  Texte = QString::number(A()->SousLignesBulletin->NombreDevoirsEvalues) + u'/' + QString::number(A()->SousLignesBulletin->NombreDevoirs);
}

void TexteProfesseurBulletin(int32_t n, QString& Texte) {
  Texte.clear();
  if (!SousLigneCourante(n) || TableProfesseurs == nullptr || A()->SousLignesBulletin->Professeur <= 0) return;
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, static_cast<uint32_t>(A()->SousLignesBulletin->Professeur));
  if (StatutTable != StatutTrouve) return;
  const TypeProfesseur p = *TableProfesseurs;
  QString civilite;
  if (TableCivilites != nullptr && p.Civilite != 0) {
    GardePosition gardeCivilites(EmpilerPositionCivilites, DepilerPositionCivilites);
    AllerAEnregistrement(TableCivilites, p.Civilite);
    if (StatutTable == StatutTrouve) civilite = TableCivilites->Libelle.EnQString();
  }
  // The title and its space are limited to 21 characters, then the whole with the name to 37.
  Texte = ((civilite + u' ').left(21) + p.Nom.EnQString()).left(37);
}

void TexteLigneAppreciationBulletin(int32_t k, int32_t i, QString& Texte) {
  Texte.clear();
  if (!LigneCourante() || k < 1 || k > 3 || i < 1) return;
  const auto it = A()->LignesAppreciations.find(NumeroEnregistrement(A()->LignesBulletin));
  if (it == A()->LignesAppreciations.end()) return;
  const QStringList& l = it->second[static_cast<std::size_t>(k - 1)];
  // Lines are numbered from 1. A row can be taller than its comment, and the lines past the end
  // stay empty.
  if (i <= l.size()) Texte = l[i - 1];
}

// Gives the heading of a group of subjects, with the student's average over the group when the row
// asks for it. The walk moves the row table, so the starting row is noted first and made current
// again.
void TexteSurMatiereBulletin(QString& Texte) {
  Texte.clear();
  if (!LigneCourante()) return;
  TypeLigneBulletin* t = A()->LignesBulletin;
  const uint32_t courante = NumeroEnregistrement(t);
  const TypeLigneBulletin l = *t;
  const QString libelle = LibelleSurMatiere(l.PositionSurMatiere);
  if (l.AfficherMoyenneRegroupement == 0) {
    Texte = libelle;
    return;
  }
  AccumulateurLocal acc;
  std::vector<uint32_t> lignes;
  // The table's buffer becomes the search key, which is why the row was copied above. A group
  // starts at sub-order 1, the number NumeroterLignesBulletin gives its first row.
  std::memset(static_cast<void*>(t), 0, sizeof(TypeLigneBulletin));
  t->Ordre = l.Ordre;
  t->SousOrdre = 1;
  ChercherCle(t, 2);
  while (StatutTable > 0 && t->Ordre == l.Ordre) {
    // Rows may share an order without sharing the grouping subject, so only matching ones are
    // kept.
    if (t->PositionSurMatiere == l.PositionSurMatiere) lignes.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, 2);
  }
  // Done after the walk, since SousLigneCourante moves the row table and would disturb the
  // stepping.
  for (uint32_t r : lignes) {
    AllerAEnregistrement(t, r);
    if (!SousLigneCourante(0)) continue;
    AjouterNoteAccumulateur(A()->SousLignesBulletin->MoyenneEleve, A()->SousLignesBulletin->Coefficient, false, acc.Acc);
  }
  AllerAEnregistrement(t, courante);
  const ValeurNote moyenne = MoyenneAccumulateur(acc.Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun);
  // Label and space are cut to 13 characters, so the average that follows isn't pushed out by a
  // long name.
  Texte = (libelle + u' ').left(13) + TexteNote(moyenne);
}

// Reads the lines of whichever general comment record is current; number 0 means none is.
void TexteLigneAppreciationGeneraleBulletin(int32_t i, QString& Texte) {
  Texte.clear();
  if (A() == nullptr || A()->AppreciationsGeneralesBulletin == nullptr || i < 1) return;
  const uint32_t e = NumeroEnregistrement(A()->AppreciationsGeneralesBulletin);
  const auto it = A()->LignesTexte.find(e);
  if (e == 0 || it == A()->LignesTexte.end()) return;
  if (i <= it->second.size()) Texte = it->second[i - 1];
}

void TexteMoyenneGeneraleEleveBulletin(QString& Texte) {
  Texte.clear();
  if (A() == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return;
  ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
  MoyennesGeneralesEleve(0, brute, nette, ecartis);
  // The average is also left in the display for other readers, so this call does more than produce
  // text.
  A()->MoyenneGeneraleEleve = nette;
  Texte = TexteNote(nette);
}

void TexteMoyenneGeneraleClasseBulletin(QString& Texte) {
  Texte.clear();
  if (A() == nullptr || TableClasses == nullptr || NumeroEnregistrement(TableClasses) == 0) return;
  ValeurNote brute = 0, nette = NoteSansResultat, ecartis = 0;
  MoyennesGeneralesClasse(0, brute, nette, ecartis);
  A()->MoyenneGeneraleClasse = nette;
  Texte = TexteNote(nette);
}

void TexteAbsencesBulletin(QString& Texte) {
  Texte.clear();
  if (TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return;
  // Covers the selected period's first to last day; the result is written with one decimal in the
  // default locale's style.
  const float duree = DureeAbsencesEleve(DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());
  Texte = QLocale().toString(static_cast<double>(duree), 'f', 1);
}

// ---- Typing ----

bool SaisieAppreciationsProfesseursAutorisee() { return ProfesseurCourant == 0 || ProfesseurPrincipalDeLEleve(); }

// Stricter than for teachers' comments: the main teacher also needs the setting
// AutoriserEditionOrientation.
bool SaisieAppreciationsConseilAutorisee() {
  return ProfesseurCourant == 0 || (ProfesseurPrincipalDeLEleve() && AutoriserEditionOrientation != 0);
}

QString AppreciationBulletin(uint32_t Service, uint32_t Rubrique) {
  if (TableAppreciations == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0) return QString();
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  // Service 0 asks for a general comment, which needs no current service; for any other the
  // service is made current before the search.
  if (Service == 0) return ChercherAppreciationGenerale(Rubrique, periode) ? TableAppreciations->Texte.EnQString() : QString();
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return QString();
  return ChercherAppreciationDuService(Rubrique, periode) ? TableAppreciations->Texte.EnQString() : QString();
}

// Translates the outcome of a write for the callers of both comment views. A value without its own
// case ends as refused, never as a success.
ResultatAppreciationBulletin ResultatBulletinDeLEcriture(ResultatEcritureAppreciation Ecriture) {
  switch (Ecriture) {
    case AppreciationEcrite:
      return AppreciationEnregistree;
    case AppreciationIdentique:
      return AppreciationInchangee;
    case AppreciationNonEcrite:
      break;
  }
  return AppreciationRefusee;
}

ResultatAppreciationBulletin EnregistrerAppreciationBulletin(uint32_t Service, uint32_t Rubrique, const QString& Texte,
                                                             int32_t Limite) {
  if (TableAppreciations == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0)
    return AppreciationNonAutorisee;
  // Service 0 designates a council comment and follows the council's rule; a service number
  // follows the teachers' rule.
  if (!(Service != 0 ? SaisieAppreciationsProfesseursAutorisee() : SaisieAppreciationsConseilAutorisee()))
    return AppreciationNonAutorisee;
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  if (PeriodeCloturee(periode)) return AppreciationPeriodeCloturee;
  // Checks that the service exists before anything is written; the guard restores the position at
  // the end of the block.
  if (Service != 0) {
    GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable != StatutTrouve) return AppreciationNonAutorisee;
  }
  // A negative limit becomes 0, because QString::left returns the whole text for a negative count.
  const int32_t limite = std::max(Limite, 0);
  return ResultatBulletinDeLEcriture(
      EnregistrerAppreciation(NumeroEnregistrement(TableEleves), Service, Rubrique, periode, Texte.left(limite), limite));
}

ResultatAppreciationBulletin SupprimerAppreciationsServiceBulletin(uint32_t Service) {
  if (TableAppreciations == nullptr || TableEleves == nullptr || NumeroEnregistrement(TableEleves) == 0)
    return AppreciationNonAutorisee;
  if (!SaisieAppreciationsProfesseursAutorisee()) return AppreciationNonAutorisee;
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  if (PeriodeCloturee(periode)) return AppreciationPeriodeCloturee;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  // SupprimerAppreciationsDuService is given only the period, so the service must be current. The
  // two guards restore the positions after the deletion.
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return AppreciationNonAutorisee;
  // False means there was nothing to delete, which is reported as unchanged and not as a refusal.
  if (!SupprimerAppreciationsDuService(periode)) return AppreciationInchangee;
  return AppreciationEnregistree;
}
