/*
 * Stores holidays as ranges of whole days, both ends included, along with the school-year settings
 * that decide which half-days are worked. Ranges are indexed by last day, so a search for a day
 * starts at the first range ending on it or later. Adding one day lengthens, creates or joins
 * ranges; a calendar page rewrites its 42 days together; moving the year's first day trims the
 * ranges to the new year. These operations share the table's buffer and StatutTable, so numbers
 * and bounds are copied to locals before the table moves. The month functions at the end compute
 * from dates alone.
 */
#include "KalJourFerie.h"

#include "KalAppreciationGenerique.h"
#include "KalEntite.h"
#include "KalFamilleGenerique.h"
#include "KalFichier.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalShell.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#include <algorithm>

TypeJourFerie* TableJoursFeries = nullptr;
TPile PileJoursFeries;
int32_t& CompteurJoursFeries = DerniersIdentifiants.Valeurs[39];

namespace {

// Drops the time of day: 45000.75 becomes 45000, and ranges can be compared as whole days.
TypeDate Jour(TypeDate DateHeure) { return std::floor(DateHeure); }

// Makes the range with that record number current again and gives it new bounds.
bool ModifierBornes(uint32_t Numero, TypeDate Debut, TypeDate Fin) {
  EditionBase edition;
  // Loading the record first keeps its identifier; only the two bounds are replaced.
  AllerAEnregistrement(TableJoursFeries, Numero);
  if (StatutTable <= 0) return false;
  TableJoursFeries->Debut = Debut;
  TableJoursFeries->Fin = Fin;
  ModifierEnregistrement(TableJoursFeries);
  if (StatutTable != StatutAucun) return false;
  edition.Valider();
  return true;
}

// Needs the table to exist. The buffer is cleared first, and the identifier comes from
// AjouterJourFerie.
bool AjouterPlage(TypeDate Debut, TypeDate Fin) {
  ViderJourFerie(*TableJoursFeries);
  TableJoursFeries->Debut = Debut;
  TableJoursFeries->Fin = Fin;
  return AjouterJourFerie();
}

// Ranges that overlap (older data, or ranges entered on the settings screen) become one: the
// cuts and inserts that fit or rebuild the ranges take them as disjoint, and would otherwise
// lose the days of one of them.
void JoindrePlagesChevauchantes() {
  struct Bornes {
    uint32_t Numero;
    TypeDate Debut, Fin;
  };
  // Numbers and bounds are copied out first, because the deletions below would disturb a walk
  // through the table.
  std::vector<Bornes> plages;
  for (PremierEnregistrement(TableJoursFeries, 1); StatutTable > 0; EnregistrementSuivant(TableJoursFeries, 1))
    plages.push_back({NumeroEnregistrement(TableJoursFeries), TableJoursFeries->Debut, TableJoursFeries->Fin});
  // Sorted by first day, a range can overlap only the group being built, so one pass is enough.
  std::sort(plages.begin(), plages.end(), [](const Bornes& a, const Bornes& b) { return a.Debut < b.Debut; });
  for (std::size_t i = 0; i < plages.size();) {
    Bornes gardee = plages[i];
    bool jointe = false;
    std::size_t j = i + 1;
    // Ranges 1-5, 3-9 and 8-12 become 1-12, as the kept end grows to 9 and then reaches the third.
    // Ranges 1-5 and 6-8 only touch and stay apart; joining those is the work of
    // FusionnerJoursFeries.
    for (; j < plages.size() && plages[j].Debut <= gardee.Fin; ++j) {
      // The later range goes first: the kept one may take its last day.
      AllerAEnregistrement(TableJoursFeries, plages[j].Numero);
      if (StatutTable != StatutTrouve) continue;
      SupprimerEnregistrement(TableJoursFeries);
      gardee.Fin = std::max(gardee.Fin, plages[j].Fin);
      jointe = true;
    }
    if (jointe) ModifierBornes(gardee.Numero, gardee.Debut, gardee.Fin);
    i = j;
  }
}

}  // namespace

void ViderJourFerie(TypeJourFerie& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypeJourFerie));
}

void DetruireTableJoursFeries() { DetruireTableEntite(TableJoursFeries); }

void CreerTableJoursFeries() {
  CreerTableEntite(TableJoursFeries, 3);
  // Index 3, on the same key as index 2, serves the insertion of single days.
  for (uint32_t i = 2; i <= 3; ++i) {
    // Unique, so two ranges cannot end on the same day: whoever extends a range to another's last
    // day must delete that other one first.
    DefinirIndex(TableJoursFeries, i, 1, true);
    DefinirCle(TableJoursFeries, i, 1, &TableJoursFeries->Fin, sizeof(TypeDate), ComparaisonDates);
  }
}

void EmpilerPositionJoursFeries() { EmpilerPositionEntite(TableJoursFeries, PileJoursFeries); }

void DepilerPositionJoursFeries() { DepilerPositionEntite(TableJoursFeries, PileJoursFeries); }

uint32_t NombreJoursFeries() { return NombreEntite(TableJoursFeries); }

int64_t TailleJoursFeries(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypeJourFerie)); }

void LireTableJoursFeries(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  LireTableEntite(Flux, n, Contexte, TableJoursFeries, SectionJoursFeries, sizeof(TypeJourFerie), ModeFusion::Ignorer, std::span<const ChampChaine>(),
                  LireEnregistrementBrut<TypeJourFerie>,
                  [&](TypeJourFerie&) { return true; });
}

void EcrireTableJoursFeries(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TableJoursFeries, PileJoursFeries, [](TFluxEcriture& F, TypeJourFerie& r) {
    F.Ecrire(&r, sizeof r);
  });
}

TypeDate DebutAnneeScolaire = 0;
TypeDate FinsDePeriodes[5] = {};
uint8_t DemiJourneesOuvrees[14] = {};
ChaineCourte<255> NomEtablissement = {};

std::array<uint8_t, 42> JoursFeriesCalendrier = {};

// The caller fills the bounds in the buffer; the identifier is set here, and the counter goes back
// if the insertion is refused.
bool AjouterJourFerie() {
  EditionBase edition;
  if (TableJoursFeries == nullptr) return false;
  TableJoursFeries->Identifiant = ++CompteurJoursFeries;
  AjouterEnregistrement(TableJoursFeries);
  if (StatutTable != StatutTrouve) {
    --CompteurJoursFeries;
    return false;
  }
  edition.Valider();
  return true;
}

// Works on the nearest range. With 10-12 alone in the table, day 8 makes a range of its own, day 9
// moves the start to 9, day 13 moves the end to 13, and day 11 changes nothing and gives false.
bool AjouterJourFerieDate(TypeDate Date) {
  if (TableJoursFeries == nullptr) return false;
  const TypeDate x = Jour(Date);
  bool change = false;
  ViderJourFerie(*TableJoursFeries);
  TableJoursFeries->Fin = x;
  ChercherCle(TableJoursFeries, 3);
  if (StatutTable > 0) {
    // The first range that ends on x or later.
    if (x + 1 < TableJoursFeries->Debut)
      change = AjouterPlage(x, x);
    else if (x + 1 == TableJoursFeries->Debut)
      change = ModifierBornes(NumeroEnregistrement(TableJoursFeries), x, TableJoursFeries->Fin);
  } else {
    // No range ends on the day or later, so only the last one can touch it, from before.
    DernierEnregistrement(TableJoursFeries, 3);
    if (StatutTable <= 0 || x - 1 > TableJoursFeries->Fin)
      change = AjouterPlage(x, x);
    else if (x - 1 == TableJoursFeries->Fin)
      change = ModifierBornes(NumeroEnregistrement(TableJoursFeries), TableJoursFeries->Debut, x);
  }
  // Only one neighbour was looked at. With 5-8 and 20-22, day 9 is compared with 20-22 and
  // inserted alone; this step then joins it to 5-8.
  if (change) FusionnerJoursFeries();
  return change;
}

// Joins ranges that follow each other without a gap, one pair per pass: 5-8, 9-9 and 10-12 become
// 5-9 and 10-12, then 5-12.
void FusionnerJoursFeries() {
  if (NombreJoursFeries() < 2) return;
  bool recommencer = true;
  while (recommencer) {
    recommencer = false;
    PremierEnregistrement(TableJoursFeries, 2);
    while (StatutTable > 0) {
      const uint32_t precedent = NumeroEnregistrement(TableJoursFeries);
      const TypeDate debut = TableJoursFeries->Debut;
      const TypeDate fin = TableJoursFeries->Fin;
      EnregistrementSuivant(TableJoursFeries, 2);
      if (StatutTable <= 0) break;
      if (TableJoursFeries->Debut != fin + 1) continue;
      // The later range goes first: the unique index on the last day would refuse the
      // earlier one taking its last day while it exists.
      const TypeDate finSuivant = TableJoursFeries->Fin;
      SupprimerEnregistrement(TableJoursFeries);
      ModifierBornes(precedent, debut, finSuivant);
      // The join changed the index being walked, so the search starts again from the first range,
      // until a pass finds nothing to join.
      recommencer = true;
      break;
    }
  }
}

// Leaves the range found as the current record, which PlageDuJour relies on; callers that must
// keep their position have to save it, as EstJourFerie does.
bool ChercherJourFerie(TypeDate Date) {
  if (TableJoursFeries == nullptr) return false;
  const TypeDate jour = Jour(Date);
  // Ranges made on the settings screen may overlap: the first one ending on the day or
  // later need not hold it.
  ViderJourFerie(*TableJoursFeries);
  TableJoursFeries->Fin = jour;
  ChercherCle(TableJoursFeries, 2);
  // For day 5 with ranges 7-8 and 4-10, the first candidate does not hold the day but the second
  // does.
  while (StatutTable > 0) {
    if (TableJoursFeries->Debut <= jour) return true;
    EnregistrementSuivant(TableJoursFeries, 2);
  }
  // On failure no range stays current, so the last one examined cannot be mistaken for a match.
  AllerAEnregistrement(TableJoursFeries, 0);
  return false;
}

bool EstJourFerie(TypeDate Date) {
  if (NombreJoursFeries() == 0) return false;
  GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
  const bool ferie = ChercherJourFerie(Date);
  return ferie;
}

// Cuts the ranges to the days from DebutAnneeScolaire to 365 days later, both included, and
// deletes those wholly outside. It moves the current record, so the caller guards the position.
void LimiterJoursFeriesAnnee() {
  EditionBase edition;
  if (TableJoursFeries == nullptr) return;
  JoindrePlagesChevauchantes();
  const TypeDate d = DebutAnneeScolaire;
  const TypeDate f = DebutAnneeScolaire + 365;
  PremierEnregistrement(TableJoursFeries, 1);
  while (StatutTable > 0) {
    const uint32_t numero = NumeroEnregistrement(TableJoursFeries);
    const TypeDate debut = TableJoursFeries->Debut;
    const TypeDate fin = TableJoursFeries->Fin;
    if (fin < d || debut > f) {
      SupprimerEnregistrement(TableJoursFeries);
      edition.Valider();
    } else if (debut < d) {
      if (!ModifierBornes(numero, d, fin)) {
        AllerAEnregistrement(TableJoursFeries, numero);
        SupprimerEnregistrement(TableJoursFeries);
      }
    } else if (fin > f) {
      if (!ModifierBornes(numero, debut, f)) {
        // Another range already ends on the year's last day: it takes this one's days.
        ViderJourFerie(*TableJoursFeries);
        TableJoursFeries->Fin = f;
        ChercherCle(TableJoursFeries, 2);
        const uint32_t autre = NumeroEnregistrement(TableJoursFeries);
        const TypeDate debutAutre = TableJoursFeries->Debut;
        AllerAEnregistrement(TableJoursFeries, numero);
        SupprimerEnregistrement(TableJoursFeries);
        edition.Valider();
        if (debut < debutAutre) ModifierBornes(autre, debut, f);
      }
    } else {
      EnregistrementSuivant(TableJoursFeries, 1);
      continue;
    }
    // After a change the walk starts again from the first range; it moves forward only past ranges
    // that already fit.
    PremierEnregistrement(TableJoursFeries, 1);
  }
}

bool EstDemiJourneeOuvree(uint8_t ApresMidi, TypeDate DateHeure) {
  if (DateHeure < DebutAnneeScolaire || DateHeure > DebutAnneeScolaire + 365) return false;
  const QDate date = JoursVersDate(Jour(DateHeure));
  if (!date.isValid()) return false;
  // Monday is pair 0, Sunday pair 6.
  const int paire = date.dayOfWeek() - 1;
  // Two entries per day, morning then afternoon: Wednesday afternoon is 2 * 2 + 1 = 5.
  if (DemiJourneesOuvrees[2 * paire + (ApresMidi != 0 ? 1 : 0)] == 0) return false;
  return !EstJourFerie(DateHeure);
}

void InitialiserDemiJournees() {
  // Pairs from Monday to Sunday: full days except Wednesday, worked in the morning only, and a
  // free Saturday and Sunday.
  static constexpr uint8_t semaine[14] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  std::memcpy(DemiJourneesOuvrees, semaine, sizeof DemiJourneesOuvrees);
}

QString NomEtablissementParDefaut() { return QString(); }

void InitialiserParametresBase() {
  NomEtablissement.Affecter(NomEtablissementParDefaut());
  const QDate aujourdhui = QDate::currentDate();
  // Goes back to the Monday of the current week: on a Thursday, day 4, three days are taken off.
  // It is set before the year's text and the period dates are worked out.
  DebutAnneeScolaire = DateVersJours(aujourdhui.addDays(1 - aujourdhui.dayOfWeek()));
  QString annee;
  TexteAnneeScolaire(annee);
  AnneeScolaire.Affecter(annee.left(12));
  CalculerDatesPeriodes();
  InitialiserProfesseurCourant();
  InitialiserDemiJournees();
  InitialiserSauvegardeAuto();
  InitialiserEnTeteDocuments();
  InitialiserSelectionPeriode();
  InitialiserModesConsultation();
  CreerTableFamillesGeneriques();
  CreerTableAppreciationsGeneriques();
  MasquerAutresProfs = 0;
  AutoriserImprBulletin = 0;
  AutoriserEditionOrientation = 0;
  NomFichierDOS = 0;
}

// Fills the 42 cells, six weeks from the first Monday shown. These are the marks' layout that
// ReconstruireJoursFeries expects.
void MarquerJoursFeriesCalendrier() {
  const TypeDate lundi = InterfaceShell().PremierLundiGrille();
  for (std::size_t i = 0; i < JoursFeriesCalendrier.size(); ++i)
    JoursFeriesCalendrier[i] = EstJourFerie(lundi + static_cast<TypeDate>(i)) ? 1 : 0;
}

QString TexteCelluleJourFerie(uint32_t Colonne) {
  // No current range gives an empty cell; column 0 shows the first day, any other column the last.
  if (TableJoursFeries == nullptr || NumeroEnregistrement(TableJoursFeries) == 0) return QString();
  const QDate jour = JoursVersDate(Colonne == 0 ? TableJoursFeries->Debut : TableJoursFeries->Fin);
  return jour.isValid() ? QLocale().toString(jour, QLocale::ShortFormat) : QString();
}

QString TexteTitreJourFerie(uint32_t Colonne) {
  return Colonne == 0 ? QStringLiteral("Férié du") : QStringLiteral(" au ");
}

void ModifierNomEtablissement(const QString& Nom) {
  EditionBase edition;
  ChaineCourte<255> nom;
  // Cut before the comparison, so a name that differs only after 255 characters counts as
  // unchanged.
  nom.Affecter(Nom.left(255));
  if (nom.Vue() == NomEtablissement.Vue()) return;
  // The old name is kept before it is overwritten, because the heading's update needs it.
  const QString ancien = NomEtablissement.EnQString();
  NomEtablissement = nom;
  SuivreNomEtablissementEnTete(ancien);
  edition.Valider();
}

// Sets the date and recomputes the periods but leaves the holidays alone; ModifierPremierJourAnnee
// also trims them.
void FixerDebutAnneeScolaire(TypeDate Date) {
  EditionBase edition;
  DebutAnneeScolaire = Jour(Date);
  CalculerDatesPeriodes();
  edition.Valider();
}

void ModifierPremierJourAnnee(TypeDate Date) {
  EditionBase edition;
  FixerDebutAnneeScolaire(Date);
  if (TableJoursFeries != nullptr) {
    GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
    LimiterJoursFeriesAnnee();
  }
  edition.Valider();
}

void ModifierDemiJourneesOuvrees(const uint8_t (&Demi)[14]) {
  EditionBase edition;
  // Identical settings return before the edit is validated.
  if (std::memcmp(DemiJourneesOuvrees, Demi, sizeof DemiJourneesOuvrees) == 0) return;
  std::memcpy(DemiJourneesOuvrees, Demi, sizeof DemiJourneesOuvrees);
  edition.Valider();
}

// Numero is the record number, not the Identifiant field; 0 means no record.
void SupprimerJourFerie(uint32_t Numero) {
  EditionBase edition;
  if (TableJoursFeries == nullptr || Numero == 0) return;
  AllerAEnregistrement(TableJoursFeries, Numero);
  if (StatutTable != StatutTrouve) return;
  SupprimerEnregistrement(TableJoursFeries);
  edition.Valider();
}

namespace {

// A copy of a range, which stays valid while the table moves or changes.
struct Plage {
  uint32_t Numero;
  TypeDate Debut, Fin;
};

// The range holding the day, if any (the first found).
bool PlageDuJour(TypeDate Date, Plage& P) {
  if (!ChercherJourFerie(Date)) return false;
  P = {NumeroEnregistrement(TableJoursFeries), TableJoursFeries->Debut, TableJoursFeries->Fin};
  return true;
}

}  // namespace

// Replaces the holidays of the 42 days from Premier by the marks, in four steps: cut the ranges
// that cross an edge, delete those inside, insert one range per run of marks, then join with the
// neighbours at both edges. Ranges outside the window keep their days.
void ReconstruireJoursFeries(TypeDate Premier, const std::array<uint8_t, 42>& Marques) {
  if (TableJoursFeries == nullptr) return;
  GardePosition garde(EmpilerPositionJoursFeries, DepilerPositionJoursFeries);
  JoindrePlagesChevauchantes();
  const TypeDate w0 = Jour(Premier), w1 = w0 + 41;
  Plage p;
  // A range that enters the window from before is cut at the day before it; its part
  // beyond the window, if any, becomes a range of its own.
  if (PlageDuJour(w0 - 1, p) && p.Fin >= w0) {
    ModifierBornes(p.Numero, p.Debut, w0 - 1);
    if (p.Fin > w1) AjouterPlage(w1 + 1, p.Fin);
  }
  // A range that leaves the window after it starts on the day after it.
  if (PlageDuJour(w1 + 1, p) && p.Debut <= w1) ModifierBornes(p.Numero, w1 + 1, p.Fin);
  // After the cuts, a range starting in the window also ends in it, so testing the first day
  // suffices. Numbers are listed before the deletions, which would upset the walk.
  std::vector<uint32_t> dedans;
  for (PremierEnregistrement(TableJoursFeries, 1); StatutTable > 0; EnregistrementSuivant(TableJoursFeries, 1))
    if (TableJoursFeries->Debut >= w0 && TableJoursFeries->Debut <= w1) dedans.push_back(NumeroEnregistrement(TableJoursFeries));
  for (uint32_t n : dedans) SupprimerJourFerie(n);
  for (std::size_t i = 0; i < Marques.size();) {
    if (Marques[i] == 0) {
      ++i;
      continue;
    }
    // i is the first and j the last day of a run: marks 0, 1, 1, 0, 1 give the ranges w0+1 to w0+2
    // and w0+4 alone.
    std::size_t j = i;
    while (j + 1 < Marques.size() && Marques[j + 1] != 0) ++j;
    AjouterPlage(w0 + static_cast<TypeDate>(i), w0 + static_cast<TypeDate>(j));
    i = j + 1;
  }
  // Joined again at the edges: the range inside takes the one outside.
  Plage avant, premier;
  // 95-99 and a new 100-103 become 95-103. The range inside is deleted first, as both would
  // otherwise end on the same day.
  if (Marques.front() != 0 && PlageDuJour(w0 - 1, avant) && PlageDuJour(w0, premier) && avant.Numero != premier.Numero) {
    SupprimerJourFerie(premier.Numero);
    ModifierBornes(avant.Numero, avant.Debut, premier.Fin);
  }
  Plage dernier, apres;
  // Looked up again after the left edge: if all 42 days are marked, the range holding w1 may
  // already begin before the window, and it then takes the one after too.
  if (Marques.back() != 0 && PlageDuJour(w1, dernier) && PlageDuJour(w1 + 1, apres) && dernier.Numero != apres.Numero) {
    SupprimerJourFerie(apres.Numero);
    ModifierBornes(dernier.Numero, dernier.Debut, apres.Fin);
  }
}

int32_t MoisCalendrierCourant = -1;

int32_t NombreMoisCalendrier(TypeDate PremierJour) {
  // The last day is 364 days after the first, and both months count. A year from 1 September 2024
  // ends on 31 August 2025 and gives 12; one from 2 September ends on 1 September and gives 13.
  const QDate d = JoursVersDate(Jour(PremierJour)), f = JoursVersDate(Jour(PremierJour) + 364);
  if (!d.isValid() || !f.isValid()) return 12;
  return (f.year() - d.year()) * 12 + f.month() - d.month() + 1;
}

// Gives the month to show first, counted from 0: with a year from 2 September 2024, 15 January
// 2025 gives 1 - 9 + 12 = 4. Days before the year give 0, and those 365 days or more after its
// start give the last month.
int32_t MoisCalendrierInitial(TypeDate PremierJour, TypeDate Aujourdhui) {
  const QDate d = JoursVersDate(Jour(PremierJour)), a = JoursVersDate(Jour(Aujourdhui));
  const int32_t dernier = NombreMoisCalendrier(PremierJour) - 1;
  if (!d.isValid() || !a.isValid() || a.year() < d.year()) return 0;
  if (Jour(Aujourdhui) >= Jour(PremierJour) + 365) return dernier;
  const int32_t mois = a.month() - d.month() + 12 * (a.year() - d.year());
  return std::clamp(mois, 0, dernier);
}

TypeDate PremierLundiDuMois(TypeDate PremierJour, int32_t Mois) {
  QDate d = JoursVersDate(Jour(PremierJour));
  if (!d.isValid()) return Jour(PremierJour);
  // Starting from the 1st keeps addMonths from having to shorten a date such as the 31st; a
  // negative month counts as 0.
  d = QDate(d.year(), d.month(), 1).addMonths(std::max(Mois, 0));
  // The grid's first Monday may fall in the month before: 1 October 2024 is a Tuesday, so the
  // result is 30 September.
  return DateVersJours(d.addDays(1 - d.dayOfWeek()));
}
