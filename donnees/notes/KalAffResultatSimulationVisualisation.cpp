/*
 * Computes, for one class, each student's average per service and his general average under the
 * coefficients of the linked simulations and of the class itself, then serves them as values,
 * texts and a row order. The work is done on the context that
 * ContexteVisualisationSimulationCourant points to, which a GardeContexteSimulation designates for
 * its lifetime. CalculerVisualisationSimulation empties that context, creates the rows, the
 * service list and the columns in this order, then fills the accumulators and the sort keys. A row
 * holds only a slot number into the two accumulator vectors. The accessors for a student read the
 * row last made current, normally through AllerLigneSimulation.
 */
#include "KalAffResultatSimulationVisualisation.h"

#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalMoyenne.h"
#include "KalPeriode.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationClasseSimulation.h"
#include "KalService.h"
#include "KalSimulation.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QLocale>

#include <algorithm>
#include <cstring>

ContexteVisualisationSimulation ContexteSimulation;
ContexteVisualisationSimulation* ContexteVisualisationSimulationCourant = nullptr;
QString ColonneTriSimulation = QStringLiteral("1");

// Remembers the context designated before, so guards can be nested: each destructor puts back what
// its constructor found. The guard doesn't own the context, which must outlive it.
GardeContexteSimulation::GardeContexteSimulation(ContexteVisualisationSimulation* Contexte)
    : Precedent(ContexteVisualisationSimulationCourant) {
  ContexteVisualisationSimulationCourant = Contexte;
}

GardeContexteSimulation::~GardeContexteSimulation() { ContexteVisualisationSimulationCourant = Precedent; }

namespace {

// The largest 32-bit value, so the report card's key comes after every position in the name index.
constexpr uint32_t CleBulletin = 0xFFFFFFFF;
// The whole points of a grade sit above the low byte, so 10.00 is 2560.
constexpr ValeurNote DixPoints = 10 * 256;

// True once a context is designated and its row table exists. After an empty calculation the table
// is null, and the row functions then answer with nothing instead of reading it.
bool Pret() {
  return ContexteVisualisationSimulationCourant != nullptr && ContexteVisualisationSimulationCourant->Lignes != nullptr;
}

// Reads entry i of an accumulator, counted from 1 while the array starts at 0. An index outside
// the entries gives NoteSansResultat, which also covers a student whose accumulators were never
// filled.
ValeurNote Entree(const AccumulateurNotes& a, uint32_t i) {
  return i >= 1 && i <= a.Longueur ? static_cast<ValeurNote>(a.Notes[i - 1]) : NoteSansResultat;
}

// The current row's slot, or -1.
int32_t Emplacement() {
  if (!Pret() || NumeroEnregistrement(ContexteVisualisationSimulationCourant->Lignes) == 0) return -1;
  // The slot is checked against the vector's size because the row is a plain byte record and
  // nothing else ties it to the vectors.
  const uint32_t s = ContexteVisualisationSimulationCourant->Lignes->Emplacement;
  return s < ContexteVisualisationSimulationCourant->MoyennesSimulees.size() ? static_cast<int32_t>(s) : -1;
}

QString Texte(ValeurNote v) {
  QString t;
  NoteEnTexte(v, false, t);
  return t;
}

// The rows' records in an index order.
std::vector<uint32_t> NumerosLignes(uint32_t Index) {
  std::vector<uint32_t> v;
  TypeLigneEleveSimulation* t = ContexteVisualisationSimulationCourant->Lignes;
  PremierEnregistrement(t, Index);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, Index);
  }
  return v;
}

bool AjouterEleveSimulation(void*) {
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  QString nom;
  NomPrenomEleve(nom);
  TypeLigneEleveSimulation& l = *c.Lignes;
  // The record is cleared first, so Meilleure and CleTri start at 0 until the averages and the
  // sort fill them.
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.Nom.Affecter(nom);
  l.Eleve = NumeroEnregistrement(TableEleves);
  // The next free slot is the present size of the vectors. With 4 rows already added the new one
  // gets slot 4, which becomes valid when the vectors grow below.
  l.Emplacement = static_cast<uint32_t>(c.MoyennesSimulees.size());
  // Namesakes keep a row each: the unique index goes on with the record number.
  AjouterEnregistrement(c.Lignes);
  // Both vectors grow together, and only when the row was really added. A refused row therefore
  // leaves no unused slot, and the next one takes the same number.
  if (StatutTable == StatutTrouve) {
    c.MoyennesSimulees.emplace_back();
    c.MoyennesServices.emplace_back();
    InitialiserAccumulateur(c.MoyennesSimulees.back());
    InitialiserAccumulateur(c.MoyennesServices.back());
  }
  return false;
}

// The subject of a service row's service, 0 when unknown.
uint32_t MatiereLigne(uint32_t Ligne) {
  TypeLigneServiceResultat* t = ContexteVisualisationSimulationCourant->Services.Lignes;
  AllerAEnregistrement(t, Ligne);
  if (StatutTable != StatutTrouve || TableServices == nullptr) return 0;
  // The service number is copied out of the row before TableServices is moved. The guard then puts
  // the services table back where the caller had it.
  const uint32_t service = t->Service;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, service);
  return StatutTable == StatutTrouve ? TableServices->Matiere : 0;
}

// Looks for a coefficient by subject, simulation and class through the given index. The record is
// emptied before the key fields are set, so no value left from an earlier record takes part in the
// search. Subject 0 and a failed search both give Defaut.
int16_t CoefficientTrouve(uint32_t Index, uint32_t Matiere, uint32_t Simulation, uint32_t Classe, int16_t Defaut) {
  if (TableCoefficientsGeneraux == nullptr || Matiere == 0) return Defaut;
  GardePosition garde(EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux);
  ViderCoefficientGeneral(*TableCoefficientsGeneraux);
  TableCoefficientsGeneraux->Matiere = Matiere;
  TableCoefficientsGeneraux->Simulation = Simulation;
  TableCoefficientsGeneraux->Classe = Classe;
  ChercherCle(TableCoefficientsGeneraux, Index);
  return StatutTable == StatutTrouve ? TableCoefficientsGeneraux->Coefficient : Defaut;
}

// Adds a column with one coefficient per subject, in the order of the service rows, so that
// Coefficients[i] belongs to LignesServices[i]. A subject without a coefficient counts 0 in a
// simulation, but CoefficientUn under the class's own coefficients.
void AjouterColonneSimulation(uint32_t Simulation, uint32_t Cle, const std::vector<uint32_t>& Matieres) {
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  TypeColonneSimulation colonne;
  colonne.Cle = Cle;
  colonne.Simulation = Simulation;
  for (uint32_t m : Matieres)
    colonne.Coefficients.push_back(Simulation != 0 ? CoefficientTrouve(3, m, Simulation, 0, 0)
                                                   : CoefficientTrouve(6, m, 0, c.Classe, static_cast<int16_t>(CoefficientUn)));
  c.Colonnes.push_back(std::move(colonne));
}

// One flag per service row in list order. A row that can't be read still adds false, otherwise the
// later flags would shift onto the wrong services.
std::vector<bool> Facultatifs() {
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  std::vector<bool> v;
  for (uint32_t l : c.LignesServices) {
    AllerAEnregistrement(c.Services.Lignes, l);
    v.push_back(StatutTable == StatutTrouve && c.Services.Lignes->Facultatif != 0);
  }
  return v;
}

// The current student's service averages, then his simulated averages built from them.
void CalculerMoyennesEleve(uint32_t Ligne, const std::vector<bool>& Facultatif) {
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  AllerAEnregistrement(c.Lignes, Ligne);
  const uint32_t s = c.Lignes->Emplacement;
  AllerAEnregistrement(TableEleves, c.Lignes->Eleve);
  if (StatutTable != StatutTrouve) return;
  AccumulateurNotes& services = c.MoyennesServices[s];
  AccumulateurNotes& simulees = c.MoyennesSimulees[s];
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    // A note is added for every service, even without a result, because service i is later read
    // back as entry i.
    for (uint32_t l : c.LignesServices) {
      AllerAEnregistrement(c.Services.Lignes, l);
      ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
      MoyennesEleveService(c.Services.Lignes->Service, 0, true, true, b, n, e);
      AjouterNoteAccumulateur(n, static_cast<int16_t>(CoefficientUn), false, services);
    }
  }
  uint16_t meilleure = 0;
  // The service averages are weighted again for each column. With averages 12 and 8, coefficients
  // 1 and 1 give 10, while 3 and 1 give 11. The results are appended in column order, so column n
  // is entry n.
  for (const TypeColonneSimulation& colonne : c.Colonnes) {
    AccumulateurLocal a;
    for (std::size_t i = 0; i < c.LignesServices.size(); ++i)
      AjouterNoteAccumulateur(Entree(services, static_cast<uint32_t>(i + 1)), colonne.Coefficients[i], Facultatif[i], a.Acc);
    const ValeurNote v = MoyenneAccumulateur(a.Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun);
    AjouterNoteAccumulateur(v, static_cast<int16_t>(CoefficientUn), false, simulees);
    // The report card takes no part in the best average. The values are compared as unsigned
    // words, the same form in which MeilleureMoyenneSimulee looks for them.
    if (colonne.Cle != CleBulletin) meilleure = std::max(meilleure, static_cast<uint16_t>(v));
  }
  // The row is made current again before the write, so the result goes to this student whatever
  // the calls above did to the table's position.
  AllerAEnregistrement(c.Lignes, Ligne);
  c.Lignes->Meilleure = meilleure;
  ModifierEnregistrement(c.Lignes);
}

// The students come first, because both kinds of class average are built from their accumulators.
// A class average takes the students' averages with equal weight; it isn't recomputed from the
// class's service averages.
void CalculerMoyennesClasseSimulation() {
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  const std::vector<bool> facultatif = Facultatifs();
  const std::vector<uint32_t> lignes = NumerosLignes(1);
  for (uint32_t r : lignes) CalculerMoyennesEleve(r, facultatif);
  for (std::size_t i = 0; i < c.LignesServices.size(); ++i) {
    AccumulateurLocal a;
    for (uint32_t r : lignes) {
      AllerAEnregistrement(c.Lignes, r);
      AjouterNoteAccumulateur(Entree(c.MoyennesServices[c.Lignes->Emplacement], static_cast<uint32_t>(i + 1)),
                              static_cast<int16_t>(CoefficientUn), facultatif[i], a.Acc);
    }
    AllerAEnregistrement(c.Services.Lignes, c.LignesServices[i]);
    c.Services.Lignes->MoyenneColonne = MoyenneAccumulateur(a.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    ModifierEnregistrement(c.Services.Lignes);
  }
  for (std::size_t n = 0; n < c.Colonnes.size(); ++n) {
    AccumulateurLocal a;
    for (uint32_t r : lignes) {
      AllerAEnregistrement(c.Lignes, r);
      AjouterNoteAccumulateur(Entree(c.MoyennesSimulees[c.Lignes->Emplacement], static_cast<uint32_t>(n + 1)),
                              static_cast<int16_t>(CoefficientUn), false, a.Acc);
    }
    c.Colonnes[n].MoyenneClasse = MoyenneAccumulateur(a.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  }
}

}  // namespace

// Brings the context back to its empty state but leaves it designated. The accumulators are
// released before the vectors are cleared, as their slots are the only access to them. Calling it
// again on an empty context does nothing harmful to the row table, whose pointer is null by then.
void ViderVisualisationSimulation() {
  if (ContexteVisualisationSimulationCourant == nullptr) return;
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  for (AccumulateurNotes& a : c.MoyennesSimulees) LibererAccumulateur(a);
  for (AccumulateurNotes& a : c.MoyennesServices) LibererAccumulateur(a);
  c.MoyennesSimulees.clear();
  c.MoyennesServices.clear();
  if (c.Lignes != nullptr) DetruireTable(c.Lignes);
  c.Lignes = nullptr;
  {
    // ViderLignesServices takes no argument, so the context's own service rows are designated for
    // the time of the call.
    GardeLignesServices garde(&c.Services);
    ViderLignesServices();
  }
  c.Colonnes.clear();
  c.LignesServices.clear();
  c.ColonneTri = 0;
  c.Classe = 0;
}

void CalculerVisualisationSimulation(const TypeTableauIndices& Classes) {
  if (ContexteVisualisationSimulationCourant == nullptr) return;
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  // Emptying resets the sort column to 0, so the user's choice is carried over the rebuild.
  const int32_t tri = c.ColonneTri;
  ViderVisualisationSimulation();
  c.ColonneTri = tri;
  if (Classes.Nombre == 0 || TableClasses == nullptr || TableEleves == nullptr) return;
  CreerTable(c.Lignes, 0, 2);
  TypeLigneEleveSimulation* t = c.Lignes;
  // Index 1 is unique on name and student number. Index 2 is the display order: the sort key
  // first, then the name and the number to settle equal keys.
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 1, 2, &t->Eleve, 4, ComparaisonCardinaux);
  DefinirIndex(t, 2, 3, false);
  DefinirCle(t, 2, 1, &t->CleTri, 4, ComparaisonEntiers);
  DefinirCle(t, 2, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 3, &t->Eleve, 4, ComparaisonCardinaux);

  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  // Only the first class of the set is used; sets count from 1. If it isn't found, the row table
  // exists but stays empty and there are no columns.
  AllerAEnregistrement(TableClasses, Classes[1]);
  if (StatutTable != StatutTrouve) return;
  c.Classe = Classes[1];
  ParcourirElevesVusDeLaClasse(AjouterEleveSimulation, nullptr, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());

  // The service rows of the class, without their sub-services.
  {
    GardeLignesServices garde(&c.Services);
    c.Services.AvecSousServices = 0;
    c.Services.ParEquivalence = 0;
    TypeTableauIndices classe;
    InitialiserEnsemble(classe);
    AjouterElementEnFin(c.Classe, classe);
    CalculerLignesServices(3, classe);
    LibererEnsemble(classe);
  }
  std::vector<uint32_t> matieres;
  if (TypeLigneServiceResultat* s = c.Services.Lignes; s != nullptr) {
    // Record numbers are gathered in a first pass, since MatiereLigne moves the current row of
    // this same table and would break the walk.
    PremierEnregistrement(s, 1);
    while (StatutTable > 0) {
      c.LignesServices.push_back(NumeroEnregistrement(s));
      EnregistrementSuivant(s, 1);
    }
    for (uint32_t l : c.LignesServices) matieres.push_back(MatiereLigne(l));
  }

  // A column per linked simulation in name order, then the report card.
  std::vector<std::pair<uint32_t, uint32_t>> simulations;  // (name position, record)
  // The class is made current again for the walk over its simulations, as the calculations since
  // the first read may have moved the table.
  AllerAEnregistrement(TableClasses, c.Classe);
  // The lambda captures nothing so that it can be passed as a plain function, and the list reaches
  // it through the untyped pointer. Pairs compare by their first member, so the sort below gives
  // name order.
  ParcourirSimulationsDeLaClasse(
      [](void* p) {
        static_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(p)->emplace_back(PositionDansIndex(TableSimulations, 2),
                                                                                  NumeroEnregistrement(TableSimulations));
        return false;
      },
      &simulations);
  std::sort(simulations.begin(), simulations.end());
  for (const auto& [position, simulation] : simulations) AjouterColonneSimulation(simulation, position, matieres);
  // The report card must be added last: MeilleureMoyenneSimulee excludes it by its place, not by
  // its key.
  AjouterColonneSimulation(0, CleBulletin, matieres);

  CalculerMoyennesClasseSimulation();
  TrierVisualisationSimulation();
}

// Writes a key into each row according to ColonneTri; index 2 then yields the order. It can be
// called alone after a change of sort column, as the averages aren't recomputed. The current row
// is kept.
void TrierVisualisationSimulation() {
  if (!Pret()) return;
  ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  const uint32_t courante = NumeroEnregistrement(c.Lignes);
  const int32_t colonnes = static_cast<int32_t>(c.Colonnes.size());
  for (uint32_t r : NumerosLignes(1)) {
    AllerAEnregistrement(c.Lignes, r);
    const uint32_t s = c.Lignes->Emplacement;
    int32_t cle = 0;
    if (c.ColonneTri <= 0) {
      const uint32_t eleve = c.Lignes->Eleve;
      AllerAEnregistrement(TableEleves, eleve);
      // In list order the key is the student's position in index 4 of the students' table. A
      // student who isn't found gets 0 and comes first.
      cle = StatutTable == StatutTrouve ? static_cast<int32_t>(PositionDansIndex(TableEleves, 4)) : 0;
      AllerAEnregistrement(c.Lignes, r);
    } else if (c.ColonneTri <= colonnes) {
      // Subtracting puts high averages first in an ascending index: 15.00 is 3840 and gives 61695,
      // while 12.00 is 3072 and gives 62463.
      cle = 65535 - static_cast<uint16_t>(Entree(c.MoyennesSimulees[s], static_cast<uint32_t>(c.ColonneTri)));
    } else {
      // Service columns are numbered after the average columns: with 3 of those, sort column 5
      // means service 2.
      const ValeurNote v = Entree(c.MoyennesServices[s], static_cast<uint32_t>(c.ColonneTri - colonnes));
      // Starting from 65534 leaves 65535 to NoteNonConcernee alone, so those students come after
      // all the others.
      cle = v == NoteNonConcernee ? 65535 : 65534 - static_cast<uint16_t>(v);
    }
    c.Lignes->CleTri = cle;
    ModifierEnregistrement(c.Lignes);
  }
  if (courante != 0) AllerAEnregistrement(c.Lignes, courante);
}

uint32_t NombreLignesSimulation() {
  return Pret() ? NombreEnregistrements(ContexteVisualisationSimulationCourant->Lignes) : 0;
}

// Position counts from 1 in index 2, the display order. The row stays current for the functions
// that read a student's cells.
bool AllerLigneSimulation(uint32_t Position) {
  if (!Pret() || Position == 0 || Position > NombreLignesSimulation()) return false;
  AllerAPosition(ContexteVisualisationSimulationCourant->Lignes, 2, Position);
  return StatutTable > 0;
}

uint32_t NombreColonnesSimulation() {
  const ContexteVisualisationSimulation* c = ContexteVisualisationSimulationCourant;
  return c != nullptr ? static_cast<uint32_t>(c->Colonnes.size()) : 0;
}

uint32_t NombreServicesSimulation() {
  const ContexteVisualisationSimulation* c = ContexteVisualisationSimulationCourant;
  return c != nullptr ? static_cast<uint32_t>(c->LignesServices.size()) : 0;
}

QString NomColonneSimulation(uint32_t n) {
  if (n == 0 || n > NombreColonnesSimulation()) return {};
  const TypeColonneSimulation& colonne = ContexteVisualisationSimulationCourant->Colonnes[n - 1];
  // Simulation 0 marks the report card, which has a translated title instead of a record. A
  // simulation that is no longer found gives an empty name.
  if (colonne.Simulation == 0 || TableSimulations == nullptr)
    return Traduire("EcnAffResultatBulletin", QStringLiteral("Bulletin"));
  GardePosition garde(EmpilerPositionSimulations, DepilerPositionSimulations);
  AllerAEnregistrement(TableSimulations, colonne.Simulation);
  return StatutTable == StatutTrouve ? TableSimulations->Nom.EnQString() : QString();
}

int16_t CoefficientColonneSimulation(uint32_t n, uint32_t Service) {
  if (n == 0 || n > NombreColonnesSimulation()) return 0;
  const std::vector<int16_t>& v = ContexteVisualisationSimulationCourant->Colonnes[n - 1].Coefficients;
  return Service >= 1 && Service <= v.size() ? v[Service - 1] : int16_t{0};
}

// Moves the current row of the service table, and the text functions below count on that to read
// its fields.
bool AllerServiceSimulation(uint32_t i) {
  if (i == 0 || i > NombreServicesSimulation()) return false;
  const ContexteVisualisationSimulation& c = *ContexteVisualisationSimulationCourant;
  AllerAEnregistrement(c.Services.Lignes, c.LignesServices[i - 1]);
  return StatutTable == StatutTrouve;
}

ValeurNote MoyenneSimuleeEleve(uint32_t n) {
  const int32_t s = Emplacement();
  return s < 0 ? NoteSansResultat : Entree(ContexteVisualisationSimulationCourant->MoyennesSimulees[s], n);
}

ValeurNote MoyenneServiceEleve(uint32_t i) {
  const int32_t s = Emplacement();
  return s < 0 ? NoteSansResultat : Entree(ContexteVisualisationSimulationCourant->MoyennesServices[s], i);
}

bool MeilleureMoyenneSimulee(uint32_t n) {
  // The report card is the last column; a code is never marked.
  if (Emplacement() < 0 || n == 0 || n >= NombreColonnesSimulation()) return false;
  const ValeurNote v = MoyenneSimuleeEleve(n);
  const uint16_t meilleure = ContexteVisualisationSimulationCourant->Lignes->Meilleure;
  return meilleure != 0 && EstNote(v) && static_cast<uint16_t>(v) == meilleure;
}

QString TexteMoyenneClasseSimulation(uint32_t n) {
  if (n == 0 || n > NombreColonnesSimulation()) return {};
  return Texte(ContexteVisualisationSimulationCourant->Colonnes[n - 1].MoyenneClasse);
}

QString TexteMoyenneClasseService(uint32_t i) {
  if (!AllerServiceSimulation(i)) return {};
  return Texte(ContexteVisualisationSimulationCourant->Services.Lignes->MoyenneColonne);
}

QString TexteMoyenneServiceEleve(uint32_t i) {
  const ValeurNote v = MoyenneServiceEleve(i);
  QString t = Texte(v);
  // Only a non-empty text is put in parentheses. An optional service at 9.00 is 2304, below 2560,
  // and gets them; at 10.00 it doesn't.
  if (!t.isEmpty() && AllerServiceSimulation(i) &&
      ContexteVisualisationSimulationCourant->Services.Lignes->Facultatif != 0 &&
      static_cast<uint16_t>(v) < DixPoints)
    t = u'(' + t + u')';
  return t;
}

QString TexteMoyenneSimuleeEleve(uint32_t n) { return Texte(MoyenneSimuleeEleve(n)); }

// The high byte holds the units and the low byte the hundredths: 1.50 is 256 + 50 = 306, which
// splits into 1 and 50. The sign is taken off first, so that the split works on the magnitude.
QString TexteCoefficientSimulation(int16_t Coefficient) {
  const bool negatif = Coefficient < 0;
  const uint32_t v = static_cast<uint32_t>(negatif ? -static_cast<int32_t>(Coefficient) : Coefficient);
  QString texte = QString::number(v >> 8);
  // Padding to two digits keeps 1.05 apart from 1.5. Final zeros are then dropped: "50" becomes
  // "5", and "00" becomes empty, so 2.00 shows as "2" without a separator.
  QString centiemes = QString::number(v & 0xFF).rightJustified(2, u'0');
  while (centiemes.endsWith(u'0')) centiemes.chop(1);
  if (!centiemes.isEmpty()) texte += QLocale().decimalPoint() + centiemes;
  return negatif && texte != QStringLiteral("0") ? u'-' + texte : texte;
}
