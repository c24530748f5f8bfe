/*
 * Stores the grading periods (trimesters, semesters, annual and free ones) and decides which of
 * them the current selection accepts. The selection is global state: a mode, a current period
 * number and a choice per notation type, read by the acceptance tests and by the functions giving
 * the start and end dates. Those dates come from FinsDePeriodes, where slots 0 to 2 end the
 * trimesters and 3 and 4 the semesters. Several functions rely on the numbers the default periods
 * take when inserted in order into an empty table, so that order matters. Searches overwrite the
 * table's buffer, hence the position guards around them.
 */
#include "KalPeriode.h"

#include "KalAppreciation.h"
#include "KalDevoir.h"
#include "KalEntite.h"
#include "KalJourFerie.h"
#include "KalRelationDevoirService.h"
#include "KalRelationPeriodeService.h"
#include "KalService.h"

#include "Traduc.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include <QDate>

TypePeriode* TablePeriodes = nullptr;
TPile PilePeriodes;
int32_t& CompteurPeriodes = DerniersIdentifiants.Valeurs[26];

namespace {

constexpr ChampChaine Chaines[] = {
    {offsetof(TypePeriode, Nom), 20},
};

}  // namespace

void ViderPeriode(TypePeriode& Enregistrement) {
  std::memset(static_cast<void*>(&Enregistrement), 0, sizeof(TypePeriode));
}

void DetruireTablePeriodes() { DetruireTableEntite(TablePeriodes); }

// The third argument of DefinirIndex is the number of key parts defined after it. Index 3 puts the
// free periods first and index 5 puts them last, by name within each group; NombrePeriodesLibres
// depends on the order of index 3.
void CreerTablePeriodes() {
  CreerTableEntite(TablePeriodes, 5);
  DefinirIndex(TablePeriodes, 2, 1, true);
  DefinirCle(TablePeriodes, 2, 1, &TablePeriodes->Nom, sizeof(TablePeriodes->Nom), ComparaisonString);
  auto* t = TablePeriodes;
  DefinirIndex(t, 3, 2, false);
  DefinirCle(t, 3, 1, &t->Libre, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 3, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirIndex(t, 4, 1, false);
  // This key covers two bytes starting at TypeNotation; ChercherCleePeriode fills both
  // TypeNotation and Rang before it searches here.
  DefinirCle(t, 4, 1, &t->TypeNotation, 2, ComparaisonCaracteres);
  DefinirIndex(t, 5, 2, false);
  DefinirCle(t, 5, 1, &t->Libre, 1, ComparaisonBooleens);
  DefinirCle(t, 5, 2, &t->Nom, sizeof t->Nom, ComparaisonString);
}

void EmpilerPositionPeriodes() { EmpilerPositionEntite(TablePeriodes, PilePeriodes); }

void DepilerPositionPeriodes() { DepilerPositionEntite(TablePeriodes, PilePeriodes); }

uint32_t NombrePeriodes() { return NombreEntite(TablePeriodes); }

int64_t TaillePeriodes(int32_t n) { return static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(TypePeriode)); }

void LireTablePeriodes(TFluxLecture& Flux, int32_t n, const ContexteLecture& Contexte) {
  VerifierNombreEnregistrements(Flux, n, sizeof(TypePeriode));
  for (int32_t i = 0; i < n; ++i) {
    TypePeriode r;
    Flux.Lire(&r, sizeof r);
    VerifierChaines(r, std::span<const ChampChaine>(Chaines));
    // A merge inserts no period: each number read is mapped to itself, so the records that refer
    // to it keep the same period number.
    if (Contexte.Fusion) {
      AjouterCorrespondance(SectionPeriodes, r.Identifiant, r.Identifiant);
      continue;
    }
    InsererEnregistrement(TablePeriodes, r);
    if (StatutTable >= 0) continue;
    // A period already there (a default row) takes the closed flag of the one read; the load goes on.
    std::memcpy(&TablePeriodes->Nom, &r.Nom, sizeof r.Nom);
    // The refused record is looked up by name, not by identifier, because index 2 is keyed on Nom.
    ChercherCle(TablePeriodes, 2);
    if (StatutTable == StatutTrouve) {
      TablePeriodes->Cloturee = r.Cloturee;
      ModifierEnregistrement(TablePeriodes);
    }
    // A file of such periods beyond what the base holds is not a base.
    VerifierSectionLue();
  }
}

void EcrireTablePeriodes(TFluxEcriture& Flux, const TypeTableauIndices* Identifiants) {
  EcrireTableEntite(Flux, Identifiants, TablePeriodes, PilePeriodes, [](TFluxEcriture& F, TypePeriode& r) {
    F.Ecrire(&r, sizeof r);
  });
}

// Indexed by notation type. For trimesters and semesters the value is the rank plus 2, so 2 means
// the first one and 3 the second.
int32_t PeriodeChoisieParType[5] = {0, 2, 2, 1, 0};
TypeDate DebutPeriodeAffichee = 0;
TypeDate FinPeriodeAffichee = 0;

// The caller fills the buffer first, except Identifiant, which is overwritten here. On refusal the
// counter steps back, so no identifier is used up. The service links come last because they need
// the number of the inserted record.
bool AjouterPeriode() {
  EditionBase edition;
  if (TablePeriodes == nullptr) return false;
  TablePeriodes->Identifiant = static_cast<uint32_t>(++CompteurPeriodes);
  AjouterEnregistrement(TablePeriodes);
  if (StatutTable != StatutTrouve) {
    --CompteurPeriodes;
    return false;
  }
  edition.Valider();
  CreerLiensServicesDeLaPeriode(NumeroEnregistrement(TablePeriodes));
  return true;
}

void AjouterPeriodesParDefaut() {
  if (TablePeriodes == nullptr) return;
  struct Defaut {
    const char* Cle;
    const char* Nom;
    uint8_t Type, Rang, Libre;
  };
  // On an empty table this order gives 1 to 3 to the trimesters, 4 and 5 to the semesters, 6 to
  // the annual period and 7 to 9 to the free ones. PremierePeriodeDuType, PeriodeCouranteDuType
  // and Accepter use such numbers as constants, so new defaults belong at the end.
  static const Defaut defauts[] = {
      {"KalPeriodeTrimestre1", "Trimestre1", 1, 0, 0},   {"KalPeriodeTrimestre2", "Trimestre2", 1, 1, 0},
      {"KalPeriodeTrimestre3", "Trimestre3", 1, 2, 0},   {"KalPeriodeSemestre1", "Semestre1", 2, 0, 0},
      {"KalPeriodeSemestre2", "Semestre2", 2, 1, 0},     {"KalPeriodeAnnuelle", "Annuelle", 3, 0, 0},
      {"KalPeriodeBacBlanc", "Bac blanc", 0, 0, 1},      {"KalPeriodeBrevetBlanc", "Brevet blanc", 0, 0, 1},
      {"KalPeriodeHorsPeriode", "Hors période", 0, 0, 1},
  };
  for (const Defaut& d : defauts) {
    // Clearing before each row keeps fields of the previous one, or of the record that was
    // current, from leaking into the new period.
    ViderPeriode(*TablePeriodes);
    TablePeriodes->Nom.Affecter(Traduire(d.Cle, QString::fromUtf8(d.Nom)));
    TablePeriodes->TypeNotation = d.Type;
    TablePeriodes->Rang = d.Rang;
    TablePeriodes->Libre = d.Libre;
    AjouterPeriode();
  }
}

void CompleterPeriodesAncienneBase() {
  int32_t compteur = CompteurPeriodes;
  // Numbering restarts for the default rows only; the saved counter is put back afterwards, so
  // periods created later carry on from the old value.
  CompteurPeriodes = 0;
  AjouterPeriodesParDefaut();
  CompteurPeriodes = compteur;
}

// ---- Period selection ----

uint8_t ModeSelectionPeriode = 2;
// A record number in the periods table, not an identifier or a rank; it is looked up with
// AllerAEnregistrement.
int32_t PeriodeCourante = 1;
uint8_t TypeNotationCourant = 1;
// Set when AdapterPeriodeALaNotation drops mode 1 or 2 to mode 0; the value kept next to it allows
// the return.
bool ModeSelectionPeriodeMemorise = false;
uint8_t ModeSelectionPeriodeMemoriseValeur = 2;

namespace {
TSelecteurPeriode SelecteurParDefaut;
TSelecteurPeriode* SelecteurCourant = &SelecteurParDefaut;
}  // namespace

// Null brings the default selector back, so SelecteurCourant is never null and the wrappers below
// need no test. The pointer is kept but not owned: a caller must replace its selector here before
// destroying it.
void FixerSelecteurPeriode(TSelecteurPeriode* Selecteur) { SelecteurCourant = Selecteur ? Selecteur : &SelecteurParDefaut; }
bool SelecteurPeriodeExiste() { return SelecteurCourant->Existe(); }
uint8_t TypeNotationSelecteur() { return SelecteurCourant->TypeNotation(); }
void FixerTypeNotationSelecteur(uint8_t Type) { SelecteurCourant->FixerTypeNotation(Type); }
void RafraichirSelecteurPeriode() { SelecteurCourant->Rafraichir(); }

// Repeats the initial values of the globals above; a change to one set must be made in the other.
void InitialiserSelectionPeriode() {
  ModeSelectionPeriode = 2;
  PeriodeCourante = 1;
  PeriodeChoisieParType[0] = 0;
  PeriodeChoisieParType[1] = 2;
  PeriodeChoisieParType[2] = 2;
  PeriodeChoisieParType[3] = 1;
  PeriodeChoisieParType[4] = 0;
  TypeNotationCourant = 1;
  ModeSelectionPeriodeMemorise = false;
  ModeSelectionPeriodeMemoriseValeur = 2;
}

namespace {

// The first record of an index whose key field at Decalage holds Valeur.
bool ExisteDans(void* Table, uint32_t Index, std::size_t Taille, std::size_t Decalage, uint32_t Valeur) {
  if (Table == nullptr || Valeur == 0) return false;
  // Zeroing the other key fields makes the search start before any record holding Valeur. It also
  // destroys the table's buffer, which is why the callers hold a position guard.
  std::memset(Table, 0, Taille);
  auto* champ = static_cast<uint8_t*>(Table) + Decalage;
  EcrireCardinalChamp(champ, Valeur);
  ChercherCle(Table, Index);
  // A positive status can also mean that the search stopped on a later key, so the field itself is
  // compared again.
  return StatutTable > 0 && LireCardinalChamp(champ) == Valeur;
}

}  // namespace

// Looks for an assignment link first and for an appreciation only when there is none. Both
// searches use an index 5 led by the period, so one lookup per table is enough.
bool PeriodeEstUtilisee() {
  if (TablePeriodes == nullptr) return false;
  const uint32_t p = NumeroEnregistrement(TablePeriodes);
  bool utilisee = false;
  if (TableRelationsDevoirService != nullptr) {
    GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
    utilisee = ExisteDans(TableRelationsDevoirService, 5, sizeof(TypeRelationDevoirService),
                          offsetof(TypeRelationDevoirService, Periode), p);
  }
  if (!utilisee && TableAppreciations != nullptr) {
    GardePosition gardeAppreciations(EmpilerPositionAppreciations, DepilerPositionAppreciations);
    utilisee = ExisteDans(TableAppreciations, 5, sizeof(TypeAppreciation), offsetof(TypeAppreciation, Periode), p);
  }
  return utilisee;
}

void SupprimerPeriode() {
  EditionBase edition;
  if (TablePeriodes == nullptr) return;
  const uint32_t p = NumeroEnregistrement(TablePeriodes);
  if (p == 0) return;
  if (TableRelationsDevoirService != nullptr) {
    // The link numbers are gathered before anything is deleted, since a deletion during the walk
    // would disturb the position on index 5.
    std::vector<uint32_t> liens;
    GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
    ViderRelationDevoirService(*TableRelationsDevoirService);
    TableRelationsDevoirService->Periode = p;
    ChercherCle(TableRelationsDevoirService, 5);
    while (StatutTable > 0 && TableRelationsDevoirService->Periode == p) {
      liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
      EnregistrementSuivant(TableRelationsDevoirService, 5);
    }
    for (uint32_t l : liens) {
      AllerAEnregistrement(TableRelationsDevoirService, l);
      // Deletes the link made current just above; a link that has gone in the meantime is skipped
      // by the status test.
      if (StatutTable == StatutTrouve) SupprimerLienDevoir(nullptr);
    }
  }
  SupprimerLiensServicesDeLaPeriode(p);
  // The walk over the appreciations takes no period argument and works from the current one, so
  // the period is made current again first. It is repositioned once more after the walk, because
  // the deletion acts on the current record.
  AllerAEnregistrement(TablePeriodes, p);
  ParcourirAppreciationsDeLaPeriode(SupprimerAppreciation, nullptr);
  AllerAEnregistrement(TablePeriodes, p);
  SupprimerEnregistrement(TablePeriodes);
  edition.Valider();
}

// The numbers are collected first, so a callback may delete or change its period without upsetting
// the walk. Periods that have disappeared are skipped, and a callback returning true stops the
// walk and becomes the result.
bool ParcourirPeriodes(FonctionRappel Rappel, void* Donnees) {
  if (TablePeriodes == nullptr) return false;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  std::vector<uint32_t> periodes;
  PremierEnregistrement(TablePeriodes, 0);
  while (StatutTable > 0) {
    periodes.push_back(NumeroEnregistrement(TablePeriodes));
    EnregistrementSuivant(TablePeriodes, 0);
  }
  bool resultat = false;
  for (uint32_t p : periodes) {
    AllerAEnregistrement(TablePeriodes, p);
    if (StatutTable != StatutTrouve) continue;
    resultat = Rappel(Donnees);
    if (resultat) break;
  }
  return resultat;
}

uint32_t NombrePeriodesLibres() {
  if (TablePeriodes == nullptr) return 0;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  // The total is the answer when no fixed period is met. Otherwise the first fixed one in index 3
  // follows the free ones: at position 4, there are 4 - 1 = 3 free periods.
  uint32_t n = NombreEnregistrements(TablePeriodes);
  PremierEnregistrement(TablePeriodes, 3);
  while (StatutTable > 0) {
    if (TablePeriodes->Libre == 0) {
      n = PositionDansIndex(TablePeriodes, 3) - 1;
      break;
    }
    EnregistrementSuivant(TablePeriodes, 3);
  }
  return n;
}

// Period 0, a missing period and a missing table all count as open.
bool PeriodeCloturee(uint32_t Periode) {
  if (TablePeriodes == nullptr || Periode == 0) return false;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, Periode);
  bool close = StatutTable == StatutTrouve && TablePeriodes->Cloturee != 0;
  return close;
}

void LibelleTypeNotation(uint8_t Type, QString& Texte) {
  // The top bit is masked off, so 129 reads as type 1. For an unknown type Texte keeps what it
  // held.
  switch (Type & 127) {
    case 0: Texte = Traduire("KalPeriodeIndetermine", QStringLiteral("Indéterminée")); break;
    case 1: Texte = Traduire("KalPeriodeTrimestrielle", QStringLiteral("Trimestrielle")); break;
    case 2: Texte = Traduire("KalPeriodeSemestrielle", QStringLiteral("Semestrielle")); break;
    case 3: Texte = Traduire("KalPeriodeContinue", QStringLiteral("Continue")); break;
    case 4: Texte = Traduire("KalPeriodeMultiple", QStringLiteral("Multiple")); break;
    default: break;
  }
}

// Turns the choice of a type into a period number. A trimester choice of 3 gives 3 - 1 = 2, the
// second trimester; a semester choice of 3 gives 3 + 2 = 5, the second semester. Mode 4 names its
// period directly, whatever the type.
int32_t PeriodeCouranteDuType(uint8_t Type) {
  if (ModeSelectionPeriode == 4) return PeriodeCourante;
  switch (Type) {
    case 1: return PeriodeChoisieParType[1] - 1;
    case 2: return PeriodeChoisieParType[2] + 2;
    case 3: return 6;
    default: return 0;
  }
}

int32_t PremierePeriodeDuType(uint8_t Type) { return Type == 2 ? 4 : Type == 3 ? 6 : 1; }

// The remainder restarts the count every three values: 0, 3 and 6 give 1, 4 gives 2 and 5 gives 3.
// Outside 0 to 6 the result is 0.
int32_t NumeroConseilDePeriode(int32_t Periode) { return Periode >= 0 && Periode <= 6 ? Periode % 3 + 1 : 0; }

namespace {

// Mode 0 takes every period, mode 1 those with a notation type and mode 2 the chosen rank. Modes 3
// and 4 do not look at p at all: they test the date of the current assignment or the period of the
// current link, so the caller must have positioned those tables. Any other mode refuses.
bool Accepter(const TypePeriode& p) {
  switch (ModeSelectionPeriode) {
    case 0: return true;
    case 1: return p.TypeNotation != 0;
    case 2:
      if (p.Libre != 0) return false;
      // The rank is compared with the choice of the current type, not with the period's own type:
      // a choice of 3 accepts rank 1 for a trimester or a semester. The modulo keeps the index
      // inside the five choices.
      if (p.TypeNotation == 1 || p.TypeNotation == 2)
        return p.Rang + 2 == PeriodeChoisieParType[TypeNotationCourant % 5];
      return p.TypeNotation == 3 && PeriodeCourante == 6;
    case 3:
      return TableDevoirs != nullptr && TableDevoirs->Date >= DebutPeriodeAffichee && TableDevoirs->Date <= FinPeriodeAffichee;
    case 4:
      return TableRelationsDevoirService != nullptr &&
             TableRelationsDevoirService->Periode == static_cast<uint32_t>(PeriodeCourante);
    default: return false;
  }
}

}  // namespace

bool PeriodeAcceptee() { return TablePeriodes != nullptr && Accepter(*TablePeriodes); }

bool PeriodeAccepteeParNumero(uint32_t Periode) {
  if (TablePeriodes == nullptr) return false;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, Periode);
  bool accepte = Accepter(*TablePeriodes);
  return accepte;
}

// True as soon as one link of the current assignment leads to a service that is not deleted,
// belongs to Classe (0 for any class) and has an accepted period.
bool DevoirDansPeriodeSelectionnee(uint32_t Classe) {
  if (TableDevoirs == nullptr || TableRelationsDevoirService == nullptr || TableServices == nullptr) return false;
  const uint32_t devoir = NumeroEnregistrement(TableDevoirs);
  if (devoir == 0) return false;
  GardePosition gardeRelationsDevoirService(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  std::vector<uint32_t> liens;
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = devoir;
  // Service 0 sorts before real services, so the search lands on the first link of the assignment.
  TableRelationsDevoirService->Service = 0;
  ChercherCle(TableRelationsDevoirService, 2);
  while (StatutTable > 0 && TableRelationsDevoirService->Devoir == devoir) {
    liens.push_back(NumeroEnregistrement(TableRelationsDevoirService));
    EnregistrementSuivant(TableRelationsDevoirService, 2);
  }
  bool accepte = false;
  for (uint32_t l : liens) {
    // The link has to be current when its period is tested, because mode 4 reads the period from
    // it.
    AllerAEnregistrement(TableRelationsDevoirService, l);
    AllerAEnregistrement(TableServices, TableRelationsDevoirService->Service);
    if (StatutTable != StatutTrouve || TableServices->Supprime != 0) continue;
    if (Classe != 0 && TableServices->Classe != Classe) continue;
    if (PeriodeAccepteeParNumero(TableRelationsDevoirService->Periode)) {
      accepte = true;
      break;
    }
  }
  return accepte;
}

namespace {

// Type and rank of the current period of the selection.
bool PeriodeSelectionnee(TypePeriode& p) {
  if (TablePeriodes == nullptr || PeriodeCourante == 0) return false;
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, static_cast<uint32_t>(PeriodeCourante));
  bool trouve = StatutTable == StatutTrouve;
  // Copied out because the guard restores the previous record when the function returns.
  if (trouve) p = *TablePeriodes;
  return trouve;
}

TypeDate Aujourdhui() { return std::floor(Maintenant()); }

}  // namespace

TypeDate DebutPeriodeSelectionnee() {
  TypePeriode p;
  switch (ModeSelectionPeriode) {
    case 2:
      if (!PeriodeSelectionnee(p)) return DebutAnneeScolaire;
      if (p.Libre != 0 || p.TypeNotation == 0) return Aujourdhui();
      // A period starts the day after the one before it ends: trimester rank 1 uses slot 0 and
      // rank 2 slot 1, and higher ranks stay on slot 1. Rank 0 starts with the school year.
      if (p.TypeNotation == 1) return p.Rang == 0 ? DebutAnneeScolaire : FinsDePeriodes[p.Rang - 1 < 2 ? p.Rang - 1 : 1] + 1;
      if (p.TypeNotation == 2) return p.Rang == 0 ? DebutAnneeScolaire : FinsDePeriodes[3] + 1;
      return DebutAnneeScolaire;
    case 3: return DebutPeriodeAffichee;
    default: return DebutAnneeScolaire;
  }
}

TypeDate FinPeriodeSelectionnee() {
  TypePeriode p;
  switch (ModeSelectionPeriode) {
    case 2:
      if (!PeriodeSelectionnee(p)) return DebutAnneeScolaire + 365;
      if (p.Libre != 0 || p.TypeNotation == 0) return Aujourdhui();
      // Ranks above 2 are held to the third trimester's end, so the index stays within the
      // trimester slots.
      if (p.TypeNotation == 1) return FinsDePeriodes[p.Rang < 3 ? p.Rang : 2];
      if (p.TypeNotation == 2) return FinsDePeriodes[p.Rang == 0 ? 3 : 4];
      return DebutAnneeScolaire + 365;
    case 3: return FinPeriodeAffichee;
    default: return DebutAnneeScolaire + 365;
  }
}

bool CleePeriodeALaDate(uint8_t Type, TypeDate Date, uint16_t& Cle) {
  // The school year is taken as 365 days, last bound excluded. Outside it Cle is left as it was.
  if (Date < DebutAnneeScolaire || Date >= DebutAnneeScolaire + 365) return false;
  uint8_t rang = 0;
  if (Type == 1)
    rang = Date <= FinsDePeriodes[0] ? 0 : Date <= FinsDePeriodes[1] ? 1 : 2;
  else if (Type == 2)
    rang = Date <= FinsDePeriodes[3] ? 0 : 1;
  // Type goes in the low byte and rank in the high one: the second semester gives 2 + 256 = 258.
  // End dates are inclusive, so a date equal to the first semester's end still has rank 0.
  Cle = static_cast<uint16_t>(Type | (rang << 8));
  return true;
}

namespace {

// The first period at or after the key on index 4 whose type is the key's.
bool ChercherCleePeriode(uint16_t Cle, uint32_t& Periode) {
  GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  ViderPeriode(*TablePeriodes);
  TablePeriodes->TypeNotation = static_cast<uint8_t>(Cle & 0xFF);
  TablePeriodes->Rang = static_cast<uint8_t>(Cle >> 8);
  ChercherCle(TablePeriodes, 4);
  bool trouve = StatutTable > 0 && TablePeriodes->TypeNotation == static_cast<uint8_t>(Cle & 0xFF);
  // Written only on success, which lets ConvertirPeriode try a second key with the caller's period
  // still intact.
  if (trouve) Periode = NumeroEnregistrement(TablePeriodes);
  return trouve;
}

}  // namespace

// Periode is both input and result. A date inside the school year decides first; failing that, the
// rank of the old period is translated, and on failure Periode is unchanged.
bool ConvertirPeriode(uint32_t& Periode, uint8_t Type, TypeDate Date) {
  if (TablePeriodes == nullptr) return false;
  uint16_t cle = 0;
  if (Date > 0 && CleePeriodeALaDate(Type, Date, cle) && ChercherCleePeriode(cle, Periode)) return true;
  TypePeriode p;
  ViderPeriode(p);
  {
    GardePosition gardePeriodes(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    AllerAEnregistrement(TablePeriodes, Periode);
    if (StatutTable == StatutTrouve) p = *TablePeriodes;
  }
  uint8_t rang = 0;
  // Trimester ranks 0 and 1 fall in the first semester and rank 2 in the second. Back the other
  // way, the second semester becomes the third trimester and the first one the first. Other pairs
  // take rank 0.
  if (p.TypeNotation == 1 && Type == 2)
    rang = p.Rang < 2 ? 0 : 1;
  else if (p.TypeNotation == 2 && Type == 1)
    rang = p.Rang == 1 ? 2 : 0;
  return ChercherCleePeriode(static_cast<uint16_t>(Type | (rang << 8)), Periode);
}

void AdapterPeriodeALaNotation(uint8_t Type) {
  // Types 0 and 4 name no single series of periods, so modes 1 and 2 give way to mode 0, which
  // accepts everything. The mode is remembered so that a call with type 1, 2 or 3 can bring it
  // back.
  if ((Type == 0 || Type == 4) && (ModeSelectionPeriode == 1 || ModeSelectionPeriode == 2)) {
    ModeSelectionPeriodeMemorise = true;
    ModeSelectionPeriodeMemoriseValeur = ModeSelectionPeriode;
    ModeSelectionPeriode = 0;
    RafraichirSelecteurPeriode();
    return;
  }
  if (ModeSelectionPeriodeMemorise)
    ModeSelectionPeriode = ModeSelectionPeriodeMemoriseValeur;
  else if (Type == 0 || Type == 4)
    Type = TypeNotationCourant;
  TypeNotationCourant = Type;
  if (SelecteurPeriodeExiste()) {
    // Even with an unchanged type the selector is refreshed, since the mode may just have been
    // restored.
    if (TypeNotationSelecteur() != Type)
      FixerTypeNotationSelecteur(Type);
    else
      RafraichirSelecteurPeriode();
  }
}

// Every date is an offset from DebutAnneeScolaire, which must therefore be set first. Any end
// dates entered by hand are replaced.
void CalculerDatesPeriodes() {
  DebutPeriodeAffichee = DebutAnneeScolaire;
  FinPeriodeAffichee = DebutAnneeScolaire + 364;
  FinsDePeriodes[0] = DebutAnneeScolaire + 91;
  FinsDePeriodes[1] = DebutAnneeScolaire + 182;
  FinsDePeriodes[2] = DebutAnneeScolaire + 273;
  FinsDePeriodes[3] = DebutAnneeScolaire + 182;
  FinsDePeriodes[4] = DebutAnneeScolaire + 364;
}

// The date just given wins, and its neighbours move by as little as needed to keep the ends
// strictly increasing, trimesters and semesters apart. With ends 91, 182 and 273, setting slot 0
// to 300 gives 300, 301 and 302; setting it to 200 gives 200, 201 and 273.
void ModifierFinPeriode(uint8_t Indice, TypeDate Date) {
  EditionBase edition;
  if (Indice > 4) return;
  TypeDate* f = FinsDePeriodes;
  const TypeDate d = std::floor(Date);
  f[Indice] = d;
  switch (Indice) {
    case 0:
      // Slot 1 is settled before slot 2 is compared with it; the reverse order would test against
      // the old value.
      if (f[1] <= f[0]) f[1] = f[0] + 1;
      if (f[2] <= f[1]) f[2] = f[1] + 1;
      break;
    case 1:
      if (f[0] >= f[1]) f[0] = f[1] - 1;
      if (f[2] <= f[1]) f[2] = f[1] + 1;
      break;
    case 2:
      // Here the correction runs backwards, from slot 2 down to slot 0, for the same reason.
      if (f[1] >= f[2]) f[1] = f[2] - 1;
      if (f[0] >= f[1]) f[0] = f[1] - 1;
      break;
    case 3:
      if (f[4] <= f[3]) f[4] = f[3] + 1;
      break;
    default:
      if (f[3] >= f[4]) f[3] = f[4] - 1;
      break;
  }
  edition.Valider();
}

void InverserCloturePeriode(uint32_t Periode) {
  EditionBase edition;
  if (TablePeriodes == nullptr || Periode == 0) return;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, Periode);
  if (StatutTable != StatutTrouve) return;
  TablePeriodes->Cloturee = TablePeriodes->Cloturee != 0 ? 0 : 1;
  ModifierEnregistrement(TablePeriodes);
  edition.Valider();
}

bool RenommerPeriodeLibre(uint32_t Periode, const QString& Nom) {
  EditionBase edition;
  const QString nom = Nom.trimmed();
  if (TablePeriodes == nullptr || Periode == 0 || nom.isEmpty()) return false;
  GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
  AllerAEnregistrement(TablePeriodes, Periode);
  // Fixed periods keep their names; only a period marked Libre can be renamed.
  if (StatutTable != StatutTrouve || TablePeriodes->Libre == 0) return false;
  TablePeriodes->Nom.Affecter(nom.left(20));
  ModifierEnregistrement(TablePeriodes);
  // A successful change is recognised by StatutAucun, unlike an insertion, which AjouterPeriode
  // checks against StatutTrouve.
  if (StatutTable != StatutAucun) return false;
  edition.Valider();
  return true;
}

bool CreerPeriodeLibre(const QString& Nom, uint32_t Modele) {
  const QString nom = Nom.trimmed();
  if (TablePeriodes == nullptr || nom.isEmpty()) return false;
  TypePeriode r;
  ViderPeriode(r);
  if (Modele != 0) {
    GardePosition garde(EmpilerPositionPeriodes, DepilerPositionPeriodes);
    AllerAEnregistrement(TablePeriodes, Modele);
    // The model goes through a local copy because the guard restores the table's previous record
    // at the end of this block. A missing model leaves r blank and the creation goes on.
    if (StatutTable == StatutTrouve) r = *TablePeriodes;
  }
  r.Nom.Affecter(nom.left(20));
  r.Libre = 1;
  // The buffer is filled only now, after the guard is gone, and AjouterPeriode then replaces the
  // identifier taken from the model. Type, rank and closed flag are inherited.
  std::memcpy(static_cast<void*>(TablePeriodes), &r, sizeof r);
  return AjouterPeriode();
}
