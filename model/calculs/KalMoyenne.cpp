#include "KalMoyenne.h"

#include "KalClasse.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEcartis.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalJourFerie.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalNiveau.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationGroupeClasse.h"
#include "KalRelationGroupeEleve.h"
#include "KalRelationNiveauMetaMatiere.h"
#include "KalRelationPeriodeService.h"
#include "KalRelationProfMetaMatiere.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"

#include "Dates.h"
#include "TableInd.h"
#include "VersionTables.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <utility>

void CreerTableMoyennes(TableMoyennes& Table) { LibererTableMoyennes(Table); }

void LibererTableMoyennes(TableMoyennes& Table) {
  for (LigneMoyenne& l : Table.Lignes) {
    LibererAccumulateur(l.Notes);
    LibererAccumulateur(l.NotesEcartis);
  }
  Table.Lignes.clear();
}

namespace {

// The saved positions of every table the engine moves, restored when it returns.
// The members are pushed in this order and popped in the reverse one.
struct PositionsSauvees {
  GardePosition Services{EmpilerPositionServices, DepilerPositionServices};
  GardePosition Devoirs{EmpilerPositionDevoirs, DepilerPositionDevoirs};
  GardePosition NotesDEleve{EmpilerPositionNotesDEleve, DepilerPositionNotesDEleve};
  GardePosition Eleves{EmpilerPositionEleves, DepilerPositionEleves};
  GardePosition Classes{EmpilerPositionClasses, DepilerPositionClasses};
  GardePosition RelationsPeriodeService{EmpilerPositionRelationsPeriodeService, DepilerPositionRelationsPeriodeService};
  GardePosition CoefficientsGeneraux{EmpilerPositionCoefficientsGeneraux, DepilerPositionCoefficientsGeneraux};
};

// The three accumulators of a mean over students, classes or services.
struct TroisAccumulateurs {
  AccumulateurLocal B, N, E;
  void Ajouter(ValeurNote Brute, ValeurNote Nette, ValeurNote Ecartis, int16_t Coefficient, bool Optionnelle) {
    AjouterNoteAccumulateur(Brute, Coefficient, Optionnelle, B.Acc);
    AjouterNoteAccumulateur(Nette, Coefficient, Optionnelle, N.Acc);
    if (AffichageEcartis != 0) AjouterNoteAccumulateur(Ecartis, Coefficient, Optionnelle, E.Acc);
  }
  // Plain means, no rounding.
  void Moyennes(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) const {
    Brute = MoyenneAccumulateur(B.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    Nette = MoyenneAccumulateur(N.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
    if (AffichageEcartis != 0) Ecartis = MoyenneAccumulateur(E.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  }
};

void NonConcerne(ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  Brute = NoteNonConcernee;
  Nette = NoteNonConcernee;
  if (AffichageEcartis != 0) Ecartis = NoteNonConcernee;
}

// ---- Who is where ----

bool NoterClasses(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableClasses));
  return false;
}

// Each student's classes today by his memberships, in the order ParcourirClassesDeLEleve visits
// them; kept while the memberships, classes and students and the moment asked stay as they were.
class ClassesDuJourRetenues {
 public:
  // The student is current; his classes.
  const std::vector<uint32_t>& Classes(uint32_t Eleve, TypeDate Moment) {
    const uint64_t relations = VersionTable(TableRelationsClasseEleve);
    const uint64_t classes = VersionTable(TableClasses);
    const uint64_t eleves = VersionTable(TableEleves);
    if (relations != VersionRelations || classes != VersionClasses || eleves != VersionEleves || Moment != Quand) {
      VersionRelations = relations;
      VersionClasses = classes;
      VersionEleves = eleves;
      Quand = Moment;
      std::fill(Lues.begin(), Lues.end(), uint8_t{0});
    }
    if (Eleve >= Lues.size()) {
      Lues.resize(Eleve + 1, 0);
      ParEleve.resize(Eleve + 1);
    }
    if (Lues[Eleve] == 0) {
      ParEleve[Eleve].clear();
      ParcourirClassesDeLEleve(NoterClasses, &ParEleve[Eleve], Moment, Moment);
      Lues[Eleve] = 1;
    }
    return ParEleve[Eleve];
  }

 private:
  uint64_t VersionRelations = 0, VersionClasses = 0, VersionEleves = 0;
  TypeDate Quand = 0;
  std::vector<uint8_t> Lues;
  std::vector<std::vector<uint32_t>> ParEleve;
};

ClassesDuJourRetenues& ClassesRetenues() {
  static ClassesDuJourRetenues r;
  return r;
}

// In the class at that moment by his memberships: the rule of SuitService, whatever his
// record's current-class field says; his classes kept for the computation that follows.
bool DansClasseAuMoment(uint32_t Eleve, uint32_t Classe, TypeDate Moment) {
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable != StatutTrouve || Classe == 0 || TableRelationsClasseEleve == nullptr || TableClasses == nullptr)
    return false;
  const std::vector<uint32_t>& classes = ClassesRetenues().Classes(Eleve, Moment);
  return std::find(classes.begin(), classes.end(), Classe) != classes.end();
}

bool NoterClasse(void* Donnees) {
  *static_cast<uint32_t*>(Donnees) = NumeroEnregistrement(TableClasses);
  return true;
}

// The student's class today by his memberships; his record's current class when he has none.
uint32_t ClasseDuJour(uint32_t Eleve, TypeDate Moment) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  uint32_t classe = 0;
  if (StatutTable == StatutTrouve && !ParcourirClassesDeLEleve(NoterClasse, &classe, Moment, Moment))
    classe = TableEleves->Annees[1].Classe;
  return classe;
}

// Whether the student follows the service today, by his memberships (as its students are listed).
bool SuitService(uint32_t Eleve, uint32_t Service, TypeDate Moment) {
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  return StatutTable == StatutTrouve && EleveSuitService(Service, Moment);
}

// The students of a class whose membership ends on or after Debut, up to the whole run of the
// first end date at or after Fin, in (end, student) order.
std::vector<uint32_t> ElevesDeLaClasse(uint32_t Classe, TypeDate Debut, TypeDate Fin) {
  std::vector<std::pair<TypeDate, uint32_t>> appartenances;
  if (TableRelationsClasseEleve != nullptr && Classe != 0) {
    // The class's memberships lie together in index 2, whose first part is the class.
    GardePosition garde(EmpilerPositionRelationsClasseEleve, DepilerPositionRelationsClasseEleve);
    ViderRelationClasseEleve(*TableRelationsClasseEleve);
    TableRelationsClasseEleve->Classe = Classe;
    TableRelationsClasseEleve->Fin = -std::numeric_limits<TypeDate>::infinity();
    for (ChercherCle(TableRelationsClasseEleve, 2); StatutTable > 0 && TableRelationsClasseEleve->Classe == Classe;
         EnregistrementSuivant(TableRelationsClasseEleve, 2)) {
      const TypeRelationClasseEleve& r = *TableRelationsClasseEleve;
      const TypeDate fin = r.Fin;
      if (fin >= Debut) appartenances.emplace_back(fin, uint32_t{r.Eleve});
    }
  }
  std::sort(appartenances.begin(), appartenances.end());
  std::vector<uint32_t> eleves;
  TypeDate gardee = 0;
  for (const auto& [fin, eleve] : appartenances) {
    if (fin != gardee) {
      if (gardee >= Fin) break;
      gardee = fin;
    }
    eleves.push_back(eleve);
  }
  return eleves;
}

std::vector<uint32_t> ElevesDuGroupe(uint32_t Groupe) {
  std::vector<uint32_t> eleves;
  if (TableRelationsGroupeEleve == nullptr || Groupe == 0) return eleves;
  GardePosition garde(EmpilerPositionRelationsGroupeEleve, DepilerPositionRelationsGroupeEleve);
  std::memset(static_cast<void*>(TableRelationsGroupeEleve), 0, sizeof(TypeRelationGroupeEleve));
  TableRelationsGroupeEleve->Groupe = Groupe;
  ChercherCle(TableRelationsGroupeEleve, 2);
  while (StatutTable > 0 && TableRelationsGroupeEleve->Groupe == Groupe) {
    eleves.push_back(TableRelationsGroupeEleve->Eleve);
    EnregistrementSuivant(TableRelationsGroupeEleve, 2);
  }
  return eleves;
}

// The students of the current service: its class today, its group, or the group's members
// who are in the part's class at that moment.
std::vector<uint32_t> ElevesDuService(TypeDate Moment) {
  const TypeService s = *TableServices;
  if (s.Groupe == 0) return ElevesDeLaClasse(s.Classe, Moment, Moment);
  std::vector<uint32_t> eleves = ElevesDuGroupe(s.Groupe);
  if (s.Classe != 0) {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    std::erase_if(eleves, [&](uint32_t e) { return !DansClasseAuMoment(e, s.Classe, Moment); });
  }
  return eleves;
}

std::vector<uint32_t> Trier(std::vector<uint32_t> v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// The students of the list whose record is live, in its order.
std::vector<uint32_t> ElevesVivants(std::vector<uint32_t> Eleves) {
  std::erase_if(Eleves, [](uint32_t e) {
    AllerAEnregistrement(TableEleves, e);
    return StatutTable != StatutTrouve;
  });
  return Eleves;
}

// ---- One student in one service ----

bool AjouterServiceCourant(void* Donnees) {
  AjouterElement(NumeroEnregistrement(TableServices), *static_cast<TypeTableauIndices*>(Donnees));
  return false;
}

bool AjouterRattacheEtSousServices(void* Donnees) {
  AjouterServiceCourant(Donnees);
  ParcourirSousServices(AjouterServiceCourant, Donnees);
  return false;
}

// The acceptance of each period by the selection, asked once per computation: in the modes
// that look only at the period record (0 to 2) it is the same for every assignment.
class PeriodesAcceptees {
 public:
  bool Accepte(uint32_t Periode) {
    if (ModeSelectionPeriode > 2 || Periode >= Taille) return PeriodeAccepteeParNumero(Periode);
    if (Etat[Periode] == 0) Etat[Periode] = PeriodeAccepteeParNumero(Periode) ? 1 : 2;
    return Etat[Periode] == 1;
  }

 private:
  static constexpr uint32_t Taille = 32;
  uint8_t Etat[Taille] = {};
};

// The student's grades met in assignment order: after one search on the student's index,
// the next assignments' grades lie a few steps further on; a step back or a long gap
// searches again. The grade found is the current one.
class CurseurNotes {
 public:
  explicit CurseurNotes(uint32_t Eleve) : Eleve(Eleve) {}

  bool Chercher(uint32_t Devoir) {
    if (Position != 0 && Devoir >= Dernier) {
      AllerAPosition(TableNotesDEleve, 2, Position);
      for (int pas = 0; pas < PasMax && StatutTable > 0 && TableNotesDEleve->Eleve == Eleve; ++pas) {
        if (TableNotesDEleve->Devoir >= Devoir) {
          Position = PositionDansIndex(TableNotesDEleve, 2);
          Dernier = Devoir;
          return TableNotesDEleve->Devoir == Devoir;
        }
        EnregistrementSuivant(TableNotesDEleve, 2);
      }
    }
    ViderNoteDEleve(*TableNotesDEleve);
    TableNotesDEleve->Eleve = Eleve;
    TableNotesDEleve->Devoir = Devoir;
    Position = ChercherCle(TableNotesDEleve, 2);
    Dernier = Devoir;
    return StatutTable > 0 && TableNotesDEleve->Eleve == Eleve && TableNotesDEleve->Devoir == Devoir;
  }

 private:
  static constexpr int PasMax = 8;
  uint32_t Eleve;
  uint32_t Position = 0;  // in index 2, where the last search or step stopped
  uint32_t Dernier = 0;   // the assignment last asked for
};

// The weight of an assignment's grade in a row: with the row averaging by sub-subject, the
// assignment's coefficient times the row's.
int16_t CoefficientDansLigne(const LigneMoyenne& Ligne, int16_t Coefficient) {
  if (Ligne.ParSousMatiere == 0) return Coefficient;
  return static_cast<int16_t>(
      MultiplierValeurs(static_cast<uint16_t>(Coefficient), static_cast<uint16_t>(Ligne.Coefficient)));
}

struct DonneesLigne {
  LigneMoyenne* Ligne;
  uint32_t Eleve;
  uint32_t Classe;
  PeriodesAcceptees* Periodes;
  CurseurNotes* Notes;
};

// The assignment has no link but the current one (the walk's own link).
bool LienUnique(uint32_t Devoir, uint32_t Lien) {
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Devoir = Devoir;
  ChercherCle(TableRelationsDevoirService, 2);
  bool unique = StatutTable > 0 && NumeroEnregistrement(TableRelationsDevoirService) == Lien;
  if (unique) {
    EnregistrementSuivant(TableRelationsDevoirService, 2);
    unique = StatutTable <= 0 || TableRelationsDevoirService->Devoir != Devoir;
  }
  AllerAEnregistrement(TableRelationsDevoirService, Lien);
  return unique;
}

// The assignment lies in the selection for the student's class: the walk's link, a link of
// the student's class, is tried first; the assignment's other links only when it has some.
bool DevoirRetenu(DonneesLigne& d) {
  const uint32_t lien = NumeroEnregistrement(TableRelationsDevoirService);
  // During the walk the link's service is current.
  const bool memeClasse = TableServices->Supprime == 0 && (d.Classe == 0 || TableServices->Classe == d.Classe);
  if (memeClasse && d.Periodes->Accepte(TableRelationsDevoirService->Periode)) return true;
  if (LienUnique(NumeroEnregistrement(TableDevoirs), lien)) return false;
  return DevoirDansPeriodeSelectionnee(d.Classe);
}

// The current assignment, retained, joins the row with the student's grade in it.
void AjouterNoteDuDevoir(DonneesLigne& d) {
  if (!d.Notes->Chercher(NumeroEnregistrement(TableDevoirs))) return;
  const ValeurNote note = TableNotesDEleve->Note;
  const int16_t coefficient = CoefficientDansLigne(*d.Ligne, static_cast<int16_t>(TableDevoirs->Coefficient));
  const bool optionnel = TableDevoirs->Optionnel != 0;
  AjouterNoteAccumulateur(note, coefficient, optionnel, d.Ligne->Notes);
  if (AffichageEcartis != 0) AjouterNoteAccumulateur(NoteEcartis(note), coefficient, optionnel, d.Ligne->NotesEcartis);
}

bool AccumulerDevoir(void* Donnees) {
  auto& d = *static_cast<DonneesLigne*>(Donnees);
  if (DevoirRetenu(d)) AjouterNoteDuDevoir(d);
  return false;
}

struct LienLu {
  uint32_t Position, Devoir, Periode;  // the link's position in index 3
};

// The subject the current service counts under: its own, its sub-subject's, or that of the
// service it is attached to.
uint32_t MatiereDeLigne(const TypeService& s) {
  uint32_t cible = s.Rattachement;
  if (cible == 0 && s.EstService == 0 && s.Parent != 0) {
    AllerAEnregistrement(TableServices, s.Parent);
    if (StatutTable == StatutTrouve) cible = TableServices->Rattachement;
  }
  if (cible != 0) {
    AllerAEnregistrement(TableServices, cible);
    if (StatutTable == StatutTrouve) return TableServices->Matiere;
  }
  return 0;
}

// The current period's link of a service, read once for the computation.
struct LienPeriodeLu {
  bool Trouve = false;
  uint32_t Numero = 0;
  TypeRelationPeriodeService Lien{};
};

LienPeriodeLu LireLienPeriodeCourante(uint32_t Service) {
  LienPeriodeLu l;
  if (ChercherLienPeriodeCouranteService(Service)) {
    l.Trouve = true;
    l.Numero = NumeroEnregistrement(TableRelationsPeriodeService);
    l.Lien = *TableRelationsPeriodeService;
  }
  return l;
}

// An accumulator made empty again, its storage kept.
void Recommencer(AccumulateurNotes& Acc) {
  if (Acc.Capacite == 0) {
    InitialiserAccumulateur(Acc);
    return;
  }
  Acc.NombreNormales = 0;
  Acc.NombreOptionnelles = 0;
  Acc.Longueur = 0;
}

// The working storage of one student's computation, kept between computations so that an
// average allocates nothing once warm; a computation inside another takes its own.
struct Brouillon {
  TypeTableauIndices Services;
  TableMoyennes Table;
  std::size_t Lignes = 0;  // rows of Table in use
  AccumulateurNotes B, N, E;
  std::vector<LienLu> Liens;

  Brouillon() { InitialiserEnsemble(Services); }
  ~Brouillon() {
    LibererTableMoyennes(Table);
    LibererEnsemble(Services);
  }
};

// Working storage lent for one computation and given back after it, so that storage made
// once serves the computations that follow; a computation inside another borrows its own.
template <class T>
class Pret {
 public:
  Pret() {
    auto& r = Reserve();
    if (r.empty()) {
      B = std::make_unique<T>();
    } else {
      B = std::move(r.back());
      r.pop_back();
    }
  }
  ~Pret() { Reserve().push_back(std::move(B)); }
  Pret(const Pret&) = delete;
  Pret& operator=(const Pret&) = delete;
  T& operator*() const { return *B; }

 private:
  static std::vector<std::unique_ptr<T>>& Reserve() {
    static std::vector<std::unique_ptr<T>> r;
    return r;
  }
  std::unique_ptr<T> B;
};

class BrouillonPrete : public Pret<Brouillon> {
 public:
  BrouillonPrete() {
    Brouillon& b = **this;
    b.Lignes = 0;
    ViderEnsemble(b.Services);
  }
};

// The row of the service among the first EnUsage rows, made when missing (a row beyond them is
// used again, its storage kept). Lien: the service's link, already read, or nil.
LigneMoyenne& LigneParmi(std::vector<LigneMoyenne>& Lignes, std::size_t& EnUsage, uint32_t Service,
                         const LienPeriodeLu* Lien) {
  AllerAEnregistrement(TableServices, Service);
  const TypeService s = *TableServices;
  uint32_t matiere = s.EstService != 0 ? s.Matiere : MatiereDuService();
  const uint32_t sousMatiere = s.EstService != 0 ? 0 : s.Matiere;
  if (s.Rattachement != 0 || s.EstService == 0) {
    if (uint32_t m = MatiereDeLigne(s); m != 0) matiere = m;
    AllerAEnregistrement(TableServices, Service);
  }
  for (std::size_t i = 0; i < EnUsage; ++i) {
    LigneMoyenne& l = Lignes[i];
    if (l.Matiere == matiere && l.SousMatiere == sousMatiere && l.Groupe == s.Groupe) return l;
  }
  if (EnUsage == Lignes.size()) Lignes.emplace_back();
  LigneMoyenne& l = Lignes[EnUsage++];
  l.Matiere = matiere;
  l.SousMatiere = sousMatiere;
  l.Groupe = s.Groupe;
  l.ParSousMatiere = MoyenneParSousMatiere != 0 ? 1 : 0;
  l.Coefficient = s.Coefficient;
  l.Nette = NoteSansResultat;
  l.Brute = NoteSansResultat;
  l.Ecartis = NoteSansResultat;
  // The record's settings for the current period (256 each without them).
  const LienPeriodeLu lu = Lien != nullptr ? *Lien : LireLienPeriodeCourante(Service);
  if (lu.Trouve) {
    l.PoidsPlusHaute = lu.Lien.PoidsPlusHaute;
    l.PoidsPlusBasse = lu.Lien.PoidsPlusBasse;
  } else {
    l.PoidsPlusHaute = CoefficientUn;
    l.PoidsPlusBasse = CoefficientUn;
  }
  l.Arrondi = 0;
  Recommencer(l.Notes);
  if (AffichageEcartis != 0) Recommencer(l.NotesEcartis);
  return l;
}

// The row of the service in the computation's rows. Lien: the main service's link, already
// read, when Service is the main service.
LigneMoyenne& LigneDuBrouillon(Brouillon& Table, uint32_t Service, const LienPeriodeLu* Lien) {
  return LigneParmi(Table.Table.Lignes, Table.Lignes, Service, Lien);
}

// The service (current), then its sub-services and the services attached to it.
void ListerServices(uint32_t Service, bool AvecSousServices, bool AvecRattaches, TypeTableauIndices& Services) {
  AjouterElement(Service, Services);
  if (AvecSousServices) ParcourirSousServices(AjouterServiceCourant, &Services);
  if (AvecRattaches)
    ParcourirServicesRattaches(AvecSousServices ? AjouterRattacheEtSousServices : AjouterServiceCourant, &Services);
}

// The student's result from his rows: main-service rows pool their grades, sub-subject rows
// count by their own average.
void CombinerLignes(LigneMoyenne* Lignes, std::size_t NombreLignes, AccumulateurNotes& b, AccumulateurNotes& n,
                    AccumulateurNotes& e, uint8_t Arrondi, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  const bool ecartis = AffichageEcartis != 0;
  // Pooling rows of which one at most has grades: the result is that row's own, which merged
  // alone into empty accumulators is itself.
  if (!ecartis) {
    LigneMoyenne* seule = nullptr;
    std::size_t i = 0;
    for (; i < NombreLignes && Lignes[i].ParSousMatiere == 0; ++i) {
      if (Lignes[i].Notes.Longueur == 0) continue;
      if (seule != nullptr) break;
      seule = &Lignes[i];
    }
    if (i == NombreLignes) {
      if (seule == nullptr) {
        Brute = Nette = NoteSansResultat;
        return;
      }
      PondererExtremes(seule->Notes, static_cast<uint16_t>(seule->PoidsPlusHaute),
                       static_cast<uint16_t>(seule->PoidsPlusBasse));
      Brute = MoyenneAccumulateur(seule->Notes, false, CoefficientUn, CoefficientUn, ArrondiAucun);
      Nette = MoyenneAccumulateur(seule->Notes, true, CoefficientUn, CoefficientUn, Arrondi);
      return;
    }
  }
  Recommencer(b);
  Recommencer(n);
  Recommencer(e);
  for (std::size_t i = 0; i < NombreLignes; ++i) {
    LigneMoyenne& l = Lignes[i];
    const uint16_t haute = static_cast<uint16_t>(l.PoidsPlusHaute);
    const uint16_t basse = static_cast<uint16_t>(l.PoidsPlusBasse);
    if (l.ParSousMatiere == 0) {
      PondererExtremes(l.Notes, haute, basse);
      FusionnerAccumulateurs(l.Notes, b);
      FusionnerAccumulateurs(l.Notes, n);
      if (ecartis) {
        PondererExtremes(l.NotesEcartis, haute, basse);
        FusionnerAccumulateurs(l.NotesEcartis, e);
      }
    } else {
      l.Brute = MoyenneAccumulateur(l.Notes, false, CoefficientUn, CoefficientUn, ArrondiAucun);
      l.Nette = MoyenneAccumulateur(l.Notes, true, haute, basse, ArrondiAucun);
      AjouterNoteAccumulateur(l.Brute, CoefficientUn, false, b);
      AjouterNoteAccumulateur(l.Nette, l.Coefficient, false, n);
      if (ecartis) {
        l.Ecartis = MoyenneAccumulateur(l.NotesEcartis, true, haute, basse, ArrondiAucun);
        AjouterNoteAccumulateur(l.Ecartis, l.Coefficient, false, e);
      }
    }
  }
  Brute = MoyenneAccumulateur(b, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  Nette = MoyenneAccumulateur(n, true, CoefficientUn, CoefficientUn, Arrondi);
  if (ecartis) Ecartis = MoyenneAccumulateur(e, true, CoefficientUn, CoefficientUn, ArrondiAucun);
}

// ---- Several students in one service ----

// The working storage of a computation over several students, kept between computations.
struct BrouillonEleves {
  std::vector<TableMoyennes> Rangs;   // each student's rows, laid out as the computation's rows
  std::vector<uint32_t> Classes;      // each student's class today
  std::vector<uint32_t> RangClasse;   // each student's class as a rank in ClassesVues
  std::vector<uint32_t> ClassesVues;  // the students' classes, each once
  std::vector<uint8_t> Retenu;        // by rank in ClassesVues: the assignment counts for that class
  std::vector<uint32_t> Ordre;        // the students who follow the service, by record number
  std::vector<uint32_t> Suivent;      // those of Ordre who follow the record walked
  std::vector<std::pair<uint32_t, uint32_t>> ServicesLignes;  // each record walked and its row
  std::vector<int16_t> Bonus;           // each student's bonus or malus

  ~BrouillonEleves() {
    for (TableMoyennes& t : Rangs) LibererTableMoyennes(t);
  }
};

// For a service record of a class: whether the student follows it and his class, the answers
// of SuitService and ClasseDuJour; the student is current after.
bool SuitServiceDeClasse(uint32_t Eleve, const TypeService& Service, TypeDate Maintenant, uint32_t& Classe) {
  if (Eleve == 0) return false;
  AllerAEnregistrement(TableEleves, Eleve);
  if (StatutTable != StatutTrouve) return false;
  static const std::vector<uint32_t> aucune;
  const std::vector<uint32_t>& classes = TableRelationsClasseEleve != nullptr && TableClasses != nullptr
                                             ? ClassesRetenues().Classes(Eleve, Maintenant)
                                             : aucune;
  Classe = classes.empty() ? TableEleves->Annees[1].Classe : classes.front();
  if (Service.Groupe != 0 && (TableRelationsGroupeEleve == nullptr || !EleveDansGroupe(Service.Groupe))) return false;
  return std::find(classes.begin(), classes.end(), Service.Classe) != classes.end();
}

// Each student's bonus or malus in the service for the current period, as BonusMalusDuLien
// gives it: one walk of the link's records.
void BonusMalusDesEleves(const LienPeriodeLu& Lien, const uint32_t* Eleves, const std::vector<uint32_t>& Ordre,
                         std::vector<int16_t>& Bonus) {
  if (PeriodeCourante == 0 || TableRelationsEleveService == nullptr || !Lien.Trouve || Lien.Lien.BonusMalus == 0 ||
      Ordre.empty())
    return;
  GardePosition garde(EmpilerPositionRelationsEleveService, DepilerPositionRelationsEleveService);
  ViderRelationEleveService(*TableRelationsEleveService);
  TableRelationsEleveService->Lien = Lien.Numero;
  TableRelationsEleveService->Eleve = Eleves[Ordre.front()];
  ChercherCle(TableRelationsEleveService, 3);
  std::size_t j = 0;
  while (j < Ordre.size() && StatutTable > 0 && TableRelationsEleveService->Lien == Lien.Numero) {
    const uint32_t eleve = TableRelationsEleveService->Eleve;
    while (j < Ordre.size() && Eleves[Ordre[j]] < eleve) ++j;
    for (; j < Ordre.size() && Eleves[Ordre[j]] == eleve; ++j) Bonus[Ordre[j]] = TableRelationsEleveService->Note;
    EnregistrementSuivant(TableRelationsEleveService, 3);
  }
}

void AjouterNonConcerne(LigneMoyenne& Ligne) {
  AjouterNoteAccumulateur(NoteNonConcernee, CoefficientUn, false, Ligne.Notes);
  if (AffichageEcartis != 0) AjouterNoteAccumulateur(NoteNonConcernee, CoefficientUn, false, Ligne.NotesEcartis);
}

// The position in index 1 of the first grade at or after (Devoir, Eleve): read on from Depuis,
// before which every key is smaller, when it lies within a batch from there; else searched.
template <std::size_t Taille>
uint32_t PositionNote(uint32_t Depuis, uint32_t Devoir, uint32_t Eleve, std::array<const void*, Taille>& Lus) {
  if (Depuis != 0) {
    const uint32_t n = EnregistrementsDansIndex(TableNotesDEleve, 1, Depuis, Lus.data(), static_cast<uint32_t>(Taille));
    if (n == 0) return Depuis;
    for (uint32_t k = 0; k < n; ++k) {
      TypeNoteDEleve lue;
      std::memcpy(&lue, Lus[k], sizeof lue);
      if (lue.Devoir > Devoir || (lue.Devoir == Devoir && lue.Eleve >= Eleve)) return Depuis + k;
    }
  }
  ViderNoteDEleve(*TableNotesDEleve);
  TableNotesDEleve->Devoir = Devoir;
  TableNotesDEleve->Eleve = Eleve;
  return ChercherCle(TableNotesDEleve, 1);
}

// The assignments of a class-level record (the current service) for the students of G.Suivent,
// as AccumulerDevoirsDuServiceDeClasse gives them to each: the links read once, whether an
// assignment counts decided once per class, its grades read where they are stored in one walk
// of index 1.
void AccumulerDevoirsDuServiceDeClasseEleves(BrouillonEleves& G, const uint32_t* Eleves, uint32_t Ligne,
                                             PeriodesAcceptees& Periodes, std::vector<LienLu>& Liens) {
  constexpr uint32_t TailleLot = 64;
  std::array<const void*, TailleLot> lus;
  const uint32_t service = NumeroEnregistrement(TableServices);
  const TypeService s = *TableServices;
  Liens.clear();
  GardePosition garde(EmpilerPositionRelationsDevoirService, DepilerPositionRelationsDevoirService);
  ViderRelationDevoirService(*TableRelationsDevoirService);
  TableRelationsDevoirService->Service = service;
  for (uint32_t position = ChercherCle(TableRelationsDevoirService, 3), n = TailleLot; n == TailleLot; position += n) {
    n = EnregistrementsDansIndex(TableRelationsDevoirService, 3, position, lus.data(), TailleLot);
    for (uint32_t k = 0; k < n; ++k) {
      TypeRelationDevoirService r;
      std::memcpy(&r, lus[k], sizeof r);
      if (r.Service != service) {
        n = 0;
        break;
      }
      Liens.push_back({position + k, r.Devoir, r.Periode});
    }
  }
  const bool parPeriode = ModeSelectionPeriode <= 2;
  const bool ecartis = AffichageEcartis != 0;
  const std::size_t nombre = G.Suivent.size();
  uint32_t suite = 0;  // in index 1, where the last assignment's grades were left
  for (const LienLu& l : Liens) {
    // The assignment read where it is stored; made current, with the link, only for the rules
    // that read them there.
    TypeDevoir devoir{};
    bool devoirLu = false;
    bool devoirVivant = false;
    bool devoirCourant = false;
    const auto rendreCourants = [&] {
      if (!devoirCourant) AllerAEnregistrement(TableDevoirs, l.Devoir);
      devoirCourant = true;
      AllerAEnregistrement(TableRelationsDevoirService, NumeroAPositionIndex(TableRelationsDevoirService, 3, l.Position));
    };
    bool retenu = false;
    std::fill(G.Retenu.begin(), G.Retenu.end(), uint8_t{0});
    for (std::size_t k = 0; k < G.ClassesVues.size(); ++k) {
      const uint32_t classe = G.ClassesVues[k];
      const bool saClasse = s.Supprime == 0 && s.Classe == classe;
      if (parPeriode && saClasse && !Periodes.Accepte(l.Periode)) continue;
      if (!devoirLu) {
        const void* stocke = EnregistrementStocke(TableDevoirs, l.Devoir);
        if (stocke != nullptr) std::memcpy(&devoir, stocke, sizeof devoir);
        devoirVivant = stocke != nullptr && devoir.Supprime == 0;
        devoirLu = true;
      }
      if (!devoirVivant) break;
      if (parPeriode && saClasse) {
        // DevoirRetenu's first rule: the record's own class, its period accepted.
        G.Retenu[k] = 1;
      } else {
        rendreCourants();
        DonneesLigne d{nullptr, 0, classe, &Periodes, nullptr};
        G.Retenu[k] = DevoirRetenu(d) ? 1 : 0;
      }
      retenu = retenu || G.Retenu[k] != 0;
    }
    if (!retenu) continue;
    // The Ecartis grade reads the current assignment.
    if (ecartis) rendreCourants();
    const int16_t coefficientDevoir = static_cast<int16_t>(devoir.Coefficient);
    const bool optionnel = devoir.Optionnel != 0;
    // The assignment's grades by student, in student order: index 1 read on from where the
    // previous assignment's grades ended when they lie a few records further, else searched.
    std::size_t j = 0;
    while (j < nombre && G.Retenu[G.RangClasse[G.Suivent[j]]] == 0) ++j;
    if (j == nombre) continue;
    uint32_t position = PositionNote(suite, l.Devoir, Eleves[G.Suivent[j]], lus);
    for (uint32_t n = 1; n != 0 && j < nombre;) {
      n = EnregistrementsDansIndex(TableNotesDEleve, 1, position, lus.data(),
                                   static_cast<uint32_t>(std::clamp<std::size_t>(nombre - j, 8, TailleLot)));
      for (uint32_t k = 0; k < n && j < nombre; ++k, ++position) {
        TypeNoteDEleve lue;
        std::memcpy(&lue, lus[k], sizeof lue);
        if (lue.Devoir != l.Devoir) {
          j = nombre;
          break;
        }
        while (j < nombre && Eleves[G.Suivent[j]] < lue.Eleve) ++j;
        for (; j < nombre && Eleves[G.Suivent[j]] == lue.Eleve; ++j) {
          const uint32_t i = G.Suivent[j];
          if (G.Retenu[G.RangClasse[i]] == 0) continue;
          LigneMoyenne& ligne = G.Rangs[i].Lignes[Ligne];
          const int16_t coefficient = CoefficientDansLigne(ligne, coefficientDevoir);
          AjouterNoteAccumulateur(lue.Note, coefficient, optionnel, ligne.Notes);
          if (ecartis) AjouterNoteAccumulateur(NoteEcartis(lue.Note), coefficient, optionnel, ligne.NotesEcartis);
        }
      }
    }
    // Every grade before it belongs to this assignment or an earlier one.
    suite = position;
  }
}

// Each student's averages in a service at that moment, from one walk of the service's records,
// links and grades; the positions are the caller's to restore.
void CalculerElevesService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                           const uint32_t* Eleves, std::size_t NombreEleves, MoyennesDEleve* Moyennes,
                           TypeDate Moment) {
  Pret<BrouillonEleves> pret;
  BrouillonEleves& g = *pret;
  g.Classes.assign(NombreEleves, 0);
  g.RangClasse.assign(NombreEleves, 0);
  g.Ordre.clear();
  g.ClassesVues.clear();
  AllerAEnregistrement(TableServices, Service);
  const bool deClasse = StatutTable == StatutTrouve && TableServices->Classe != 0;
  const TypeService service = *TableServices;
  for (std::size_t i = 0; i < NombreEleves; ++i) {
    MoyennesDEleve& m = Moyennes[i];
    bool suit = false;
    if (deClasse)
      suit = SuitServiceDeClasse(Eleves[i], service, Moment, g.Classes[i]);
    else if (Eleves[i] != 0 && SuitService(Eleves[i], Service, Moment))
      suit = true, g.Classes[i] = ClasseDuJour(Eleves[i], Moment);
    if (!suit) {
      NonConcerne(m.Brute, m.Nette, m.Ecartis);
      continue;
    }
    g.Ordre.push_back(static_cast<uint32_t>(i));
    if (std::find(g.ClassesVues.begin(), g.ClassesVues.end(), g.Classes[i]) == g.ClassesVues.end())
      g.ClassesVues.push_back(g.Classes[i]);
    g.RangClasse[i] = static_cast<uint32_t>(
        std::find(g.ClassesVues.begin(), g.ClassesVues.end(), g.Classes[i]) - g.ClassesVues.begin());
  }
  if (g.Ordre.empty()) return;
  std::stable_sort(g.Ordre.begin(), g.Ordre.end(), [&](uint32_t a, uint32_t b) { return Eleves[a] < Eleves[b]; });
  g.Retenu.assign(g.ClassesVues.size(), 0);

  AllerAEnregistrement(TableServices, Service);
  const LienPeriodeLu lien = LireLienPeriodeCourante(Service);
  const uint8_t arrondi = EstServicePrincipal() && lien.Trouve ? lien.Lien.Arrondi : uint8_t{0};

  // The rows, made once: they depend on the records, not on the student.
  BrouillonPrete brouillon;
  Brouillon& table = *brouillon;
  ListerServices(Service, AvecSousServices, AvecRattaches, table.Services);
  g.ServicesLignes.clear();
  for (uint32_t k = 1; k <= table.Services.Nombre; ++k) {
    const uint32_t s = table.Services[k];
    AllerAEnregistrement(TableServices, s);
    if (StatutTable != StatutTrouve) continue;
    if (Professeur != 0 && TableServices->Professeur != Professeur) continue;
    const LigneMoyenne& ligne = LigneDuBrouillon(table, s, s == Service ? &lien : nullptr);
    g.ServicesLignes.emplace_back(s, static_cast<uint32_t>(&ligne - table.Table.Lignes.data()));
  }
  const bool ecartis = AffichageEcartis != 0;
  if (g.Rangs.size() < NombreEleves) g.Rangs.resize(NombreEleves);
  for (uint32_t i : g.Ordre) {
    std::vector<LigneMoyenne>& lignes = g.Rangs[i].Lignes;
    if (lignes.size() < table.Lignes) lignes.resize(table.Lignes);
    for (std::size_t r = 0; r < table.Lignes; ++r) {
      const LigneMoyenne& modele = table.Table.Lignes[r];
      LigneMoyenne& l = lignes[r];
      l.Matiere = modele.Matiere;
      l.SousMatiere = modele.SousMatiere;
      l.Groupe = modele.Groupe;
      l.ParSousMatiere = modele.ParSousMatiere;
      l.Coefficient = modele.Coefficient;
      l.PoidsPlusHaute = modele.PoidsPlusHaute;
      l.PoidsPlusBasse = modele.PoidsPlusBasse;
      l.Arrondi = modele.Arrondi;
      l.Nette = l.Brute = l.Ecartis = NoteSansResultat;
      Recommencer(l.Notes);
      if (ecartis) Recommencer(l.NotesEcartis);
    }
  }

  PeriodesAcceptees periodes;
  for (const auto& [s, r] : g.ServicesLignes) {
    AllerAEnregistrement(TableServices, s);
    const TypeService enregistrement = *TableServices;
    // A record of the service's class and group has the service's students; another record of a
    // class is followed by the classes already found for each student (the rule of SuitService).
    const bool memesEleves =
        s == Service || (deClasse && enregistrement.Classe == service.Classe && enregistrement.Groupe == service.Groupe);
    g.Suivent.clear();
    for (uint32_t i : g.Ordre) {
      uint32_t classe = 0;
      if (memesEleves || (enregistrement.Classe != 0 ? SuitServiceDeClasse(Eleves[i], enregistrement, Moment, classe)
                                                     : SuitService(Eleves[i], s, Moment)))
        g.Suivent.push_back(i);
      else
        AjouterNonConcerne(g.Rangs[i].Lignes[r]);
    }
    if (g.Suivent.empty()) continue;
    AllerAEnregistrement(TableServices, s);
    if (enregistrement.Classe != 0) {
      AccumulerDevoirsDuServiceDeClasseEleves(g, Eleves, r, periodes, table.Liens);
      continue;
    }
    for (uint32_t i : g.Suivent) {
      CurseurNotes notes(Eleves[i]);
      DonneesLigne d{&g.Rangs[i].Lignes[r], Eleves[i], g.Classes[i], &periodes, &notes};
      AllerAEnregistrement(TableServices, s);
      ParcourirDevoirsDuService(AccumulerDevoir, &d, false, nullptr, false, false, false);
    }
  }

  g.Bonus.assign(NombreEleves, 0);
  BonusMalusDesEleves(lien, Eleves, g.Ordre, g.Bonus);
  for (uint32_t i : g.Ordre) {
    MoyennesDEleve& m = Moyennes[i];
    CombinerLignes(g.Rangs[i].Lignes.data(), table.Lignes, table.B, table.N, table.E, arrondi, m.Brute, m.Nette,
                   m.Ecartis);
    m.Nette = AppliquerBonusMalus(m.Nette, g.Bonus[i]);
  }
  AllerAEnregistrement(TableServices, Service);
}

bool TablesPretes() {
  return TableServices != nullptr && TableEleves != nullptr && TableDevoirs != nullptr && TableNotesDEleve != nullptr &&
         TableRelationsDevoirService != nullptr;
}

// ---- The averages of one refresh ----

// "Today" for the averages: the clock is read once for a refresh of the screens, which ask
// their averages one student at a time. A refresh lasts a second at most, by the monotonic
// clock (no time-zone look-up); a test's fixed clock is read each time.
TypeDate MomentDuRafraichissement() {
  using Horloge = std::chrono::steady_clock;
  static Horloge::time_point lu;
  static TypeDate moment = 0;
  static bool valide = false;
  if (!HorlogeDuSysteme()) return Maintenant();
  const Horloge::time_point t = Horloge::now();
  if (!valide || t - lu >= std::chrono::seconds(1)) {
    moment = Maintenant();
    lu = t;
    valide = true;
  }
  return moment;
}

// The latest change of the tables the averages read (their records, memberships, settings and
// Ecartis statistics): versions come from one counter. While no table at all has changed since
// the last look, the answer is the same without looking at each.
uint64_t VersionDesTables() {
  static uint64_t vue = 0, version = 0;
  static bool lue = false;
  const uint64_t derniere = DerniereVersionTables();
  if (lue && derniere == vue) return version;
  const void* const tables[] = {TableServices, TableDevoirs, TableNotesDEleve, TableRelationsDevoirService,
                                TablePeriodes, TableRelationsPeriodeService, TableRelationsEleveService, TableEleves,
                                TableRelationsClasseEleve, TableClasses, TableNiveaux, TableGroupes,
                                TableRelationsGroupeEleve, TableRelationsGroupeClasse, TableMatieres,
                                TableSousMatieres, TableSurMatieres, TableMetaMatieres,
                                TableRelationsNiveauMetaMatiere, TableRelationsProfMetaMatiere, TableProfesseurs,
                                TableCoefficientsGeneraux};
  uint64_t v = 0;
  for (const void* t : tables)
    if (t != nullptr) v = std::max(v, VersionTable(const_cast<void*>(t)));
  vue = derniere;
  version = v;
  lue = true;
  return v;
}

// What a student's averages depend on beside the records: the moment and the settings.
struct EtatDesMoyennes {
  uint64_t Version = 0;
  TypeDate Moment = 0;
  uint16_t ParSousMatiere = 0, Ecartis = 0, ModeEcartis = 0, EcartHaut = 0, EcartBas = 0;
  uint8_t ModeSelection = 0, TypeNotation = 0;
  int32_t Periode = 0;
  std::array<int32_t, 5> PeriodesParType{};
  TypeDate DebutAffichee = 0, FinAffichee = 0, DebutAnnee = 0;
  std::array<TypeDate, 5> FinsPeriodes{};
  bool operator==(const EtatDesMoyennes&) const = default;
};

EtatDesMoyennes EtatCourant(TypeDate Moment) {
  EtatDesMoyennes e;
  e.Version = VersionDesTables();
  e.Moment = Moment;
  e.ParSousMatiere = MoyenneParSousMatiere;
  e.Ecartis = AffichageEcartis;
  e.ModeEcartis = ModeEcartis;
  e.EcartHaut = EcartHaut;
  e.EcartBas = EcartBas;
  e.ModeSelection = ModeSelectionPeriode;
  e.TypeNotation = TypeNotationCourant;
  e.Periode = PeriodeCourante;
  std::copy(std::begin(PeriodeChoisieParType), std::end(PeriodeChoisieParType), e.PeriodesParType.begin());
  e.DebutAffichee = DebutPeriodeAffichee;
  e.FinAffichee = FinPeriodeAffichee;
  e.DebutAnnee = DebutAnneeScolaire;
  std::copy(std::begin(FinsDePeriodes), std::end(FinsDePeriodes), e.FinsPeriodes.begin());
  return e;
}

// The averages of the students of a service, worked out together.
struct MoyennesDUnService {
  uint32_t Service = 0, Professeur = 0;
  bool AvecSousServices = false, AvecRattaches = false;
  std::vector<uint32_t> Eleves;  // ascending
  std::vector<MoyennesDEleve> Moyennes;
};

// The live students of the current service at that moment, ascending. A class's list serves
// its other services as long as no table changes.
std::vector<uint32_t> ElevesDuServiceTries(TypeDate Moment) {
  struct Liste {
    uint32_t Classe = 0;
    TypeDate Moment = 0;
    uint64_t Version = 0;
    std::vector<uint32_t> Eleves;
  };
  static Liste gardee;
  const TypeService& s = *TableServices;
  if (s.Groupe != 0 || s.Classe == 0) return ElevesVivants(Trier(ElevesDuService(Moment)));
  const uint64_t version = DerniereVersionTables();
  if (gardee.Classe != s.Classe || gardee.Moment != Moment || gardee.Version != version) {
    const uint32_t classe = s.Classe;
    gardee.Eleves = ElevesVivants(Trier(ElevesDuService(Moment)));
    gardee.Classe = classe;
    gardee.Moment = Moment;
    gardee.Version = version;
  }
  return gardee.Eleves;
}

// A student's averages in a service: those of the service's students are worked out together
// the first time one of them is asked, and kept while the records, the settings and the moment
// stay as they were; another student's alone.
MoyennesDEleve MoyennesRetenues(uint32_t Eleve, uint32_t Service, uint32_t Professeur, bool AvecSousServices,
                                bool AvecRattaches, TypeDate Moment) {
  static constexpr std::size_t MaximumServices = 256;
  static EtatDesMoyennes etat;
  static std::vector<MoyennesDUnService> retenues;
  const EtatDesMoyennes courant = EtatCourant(Moment);
  if (!(courant == etat) || retenues.size() >= MaximumServices) {
    retenues.clear();
    etat = courant;
  }
  // The services of the student asked last lie at the end.
  auto it = std::find_if(retenues.rbegin(), retenues.rend(), [&](const MoyennesDUnService& m) {
    return m.Service == Service && m.Professeur == Professeur && m.AvecSousServices == AvecSousServices &&
           m.AvecRattaches == AvecRattaches;
  });
  if (it == retenues.rend()) {
    PositionsSauvees positions;
    MoyennesDUnService m{Service, Professeur, AvecSousServices, AvecRattaches, {}, {}};
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable == StatutTrouve) m.Eleves = ElevesDuServiceTries(Moment);
    m.Moyennes.resize(m.Eleves.size());
    CalculerElevesService(Service, Professeur, AvecSousServices, AvecRattaches, m.Eleves.data(), m.Eleves.size(),
                          m.Moyennes.data(), Moment);
    retenues.push_back(std::move(m));
    it = retenues.rbegin();
  }
  const auto p = std::lower_bound(it->Eleves.begin(), it->Eleves.end(), Eleve);
  if (p != it->Eleves.end() && *p == Eleve) return it->Moyennes[static_cast<std::size_t>(p - it->Eleves.begin())];
  PositionsSauvees positions;
  MoyennesDEleve m;
  CalculerElevesService(Service, Professeur, AvecSousServices, AvecRattaches, &Eleve, 1, &m, Moment);
  return m;
}

// ---- Lists of a student's services ----

int16_t CoefficientGeneralDuServiceCourant() {
  if (TableCoefficientsGeneraux == nullptr) return CoefficientUn;
  return ChercherCoefficientGeneralDuService(0) ? TableCoefficientsGeneraux->Coefficient : int16_t{CoefficientUn};
}

void CalculerEleveServices(const TypeTableauIndices& Services, uint32_t Professeur, TypeDate Moment,
                           ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  NonConcerne(Brute, Nette, Ecartis);
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  if (Services.Nombre == 0) return;
  TroisAccumulateurs acc;
  for (uint32_t i = 1; i <= Services.Nombre; ++i) {
    const uint32_t s = Services[i];
    AllerAEnregistrement(TableServices, s);
    if (StatutTable != StatutTrouve || TableServices->EstService == 0) continue;
    const bool optionnel = ServiceFacultatif();
    MoyennesDEleve m;
    if (eleve == 0)
      NonConcerne(m.Brute, m.Nette, m.Ecartis);
    else
      m = MoyennesRetenues(eleve, s, Professeur, true, true, Moment);
    AllerAEnregistrement(TableServices, s);
    AjouterNoteAccumulateur(m.Brute, CoefficientUn, optionnel, acc.B.Acc);
    AjouterNoteAccumulateur(m.Nette, CoefficientGeneralDuServiceCourant(), optionnel, acc.N.Acc);
    if (AffichageEcartis != 0) AjouterNoteAccumulateur(m.Ecartis, CoefficientUn, optionnel, acc.E.Acc);
  }
  Brute = MoyenneAccumulateur(acc.B.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  Nette = MoyenneAccumulateur(acc.N.Acc, true, CoefficientUn, CoefficientUn, ArrondiAucun);
  if (AffichageEcartis != 0) Ecartis = MoyenneAccumulateur(acc.E.Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
}

bool AjouterServicePrincipal(void* Donnees) {
  if (EstServicePrincipal()) AjouterServiceCourant(Donnees);
  return false;
}

struct DonneesMatiere {
  uint32_t MetaMatiere;
  uint32_t Professeur;
  bool Trouve = false;
};

bool ProfesseurCorrespond(void* Donnees) {
  auto& d = *static_cast<DonneesMatiere*>(Donnees);
  d.Trouve = TableServices->Professeur == d.Professeur;
  return d.Trouve;
}

bool RattacheOuSousServiceDuProfesseur(void* Donnees) {
  if (ProfesseurCorrespond(Donnees)) return true;
  return ParcourirSousServices(ProfesseurCorrespond, Donnees);
}

// The current service counts in the equivalence's averages (with the teacher filter).
bool ServiceDeLaMatiere(uint32_t MetaMatiere, uint32_t Professeur) {
  if (!EstServicePrincipal() || MetaMatiereDuService() != MetaMatiere) return false;
  if (Professeur == 0 || TableServices->Professeur == Professeur) return true;
  DonneesMatiere d{MetaMatiere, Professeur};
  if (ParcourirSousServices(ProfesseurCorrespond, &d)) return true;
  return ParcourirServicesRattaches(RattacheOuSousServiceDuProfesseur, &d);
}

struct DonneesListeMatiere {
  uint32_t MetaMatiere;
  uint32_t Professeur;
  TypeTableauIndices* Services;
};

bool AjouterServiceDeLaMatiere(void* Donnees) {
  auto& d = *static_cast<DonneesListeMatiere*>(Donnees);
  if (ServiceDeLaMatiere(d.MetaMatiere, d.Professeur)) AjouterServiceCourant(d.Services);
  return false;
}

bool ServiceDeLaMatiereTrouve(void* Donnees) {
  auto& d = *static_cast<DonneesListeMatiere*>(Donnees);
  return ServiceDeLaMatiere(d.MetaMatiere, d.Professeur);
}

void CalculerEleveMatiere(uint32_t MetaMatiere, uint32_t Professeur, TypeDate Moment, ValeurNote& Brute,
                          ValeurNote& Nette, ValeurNote& Ecartis) {
  TypeTableauIndices services;
  DonneesListeMatiere d{MetaMatiere, Professeur, &services};
  ParcourirServicesDeLEleve(AjouterServiceDeLaMatiere, &d);
  CalculerEleveServices(services, Professeur, Moment, Brute, Nette, Ecartis);
}

void CalculerGeneralesEleve(uint32_t Professeur, TypeDate Moment, ValeurNote& Brute, ValeurNote& Nette,
                            ValeurNote& Ecartis) {
  TypeTableauIndices services;
  ParcourirServicesDeLEleve(AjouterServicePrincipal, &services);
  CalculerEleveServices(services, Professeur, Moment, Brute, Nette, Ecartis);
}

// Class and group means of a service over a list of students.
void MoyennesSurEleves(const std::vector<uint32_t>& Eleves, uint32_t Service, bool AvecSousServices,
                       bool AvecRattaches, TypeDate Moment, ValeurNote& Brute, ValeurNote& Nette,
                       ValeurNote& Ecartis) {
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) {
    NonConcerne(Brute, Nette, Ecartis);
    return;
  }
  const bool optionnel = ServiceFacultatif();
  const std::vector<uint32_t> eleves = ElevesVivants(Trier(Eleves));
  std::vector<MoyennesDEleve> moyennes(eleves.size());
  CalculerElevesService(Service, 0, AvecSousServices, AvecRattaches, eleves.data(), eleves.size(), moyennes.data(),
                        Moment);
  TroisAccumulateurs acc;
  for (const MoyennesDEleve& m : moyennes) acc.Ajouter(m.Brute, m.Nette, m.Ecartis, CoefficientUn, optionnel);
  acc.Moyennes(Brute, Nette, Ecartis);
}

std::vector<uint32_t> ElevesDeLaClasseAujourdhui(uint32_t Classe, TypeDate Moment) {
  return Trier(ElevesDeLaClasse(Classe, Moment, Moment));
}

bool ClasseAServiceDeLaMatiere(uint32_t MetaMatiere, uint32_t Professeur) {
  DonneesListeMatiere d{MetaMatiere, Professeur, nullptr};
  return ParcourirServicesDeLaClasse(ServiceDeLaMatiereTrouve, &d, true);
}

void CalculerClasseMatiere(uint32_t MetaMatiere, uint32_t Professeur, TypeDate Moment, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  NonConcerne(Brute, Nette, Ecartis);
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  if (classe == 0 || !ClasseAServiceDeLaMatiere(MetaMatiere, Professeur)) return;
  const std::vector<uint32_t> eleves = ElevesDeLaClasseAujourdhui(classe, Moment);
  if (eleves.empty()) return;
  TroisAccumulateurs acc;
  for (uint32_t e : eleves) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerEleveMatiere(MetaMatiere, Professeur, Moment, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

}  // namespace

LigneMoyenne& LigneDuService(TableMoyennes& Table, uint32_t Service) {
  std::size_t enUsage = Table.Lignes.size();
  return LigneParmi(Table.Lignes, enUsage, Service, nullptr);
}

void AjouterNoteLigne(LigneMoyenne& Ligne, ValeurNote Note, int16_t Coefficient, bool Optionnelle) {
  AjouterNoteAccumulateur(Note, CoefficientDansLigne(Ligne, Coefficient), Optionnelle, Ligne.Notes);
}

void MoyennesDesLignes(TableMoyennes& Table, uint8_t Arrondi, ValeurNote& Brute, ValeurNote& Nette) {
  AccumulateurLocal b, n, e;
  ValeurNote ecartis = NoteSansResultat;
  CombinerLignes(Table.Lignes.data(), Table.Lignes.size(), b.Acc, n.Acc, e.Acc, Arrondi, Brute, Nette, ecartis);
}

void MoyennesEleveService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                          ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  const uint32_t eleve = TablesPretes() ? NumeroEnregistrement(TableEleves) : 0;
  if (eleve == 0) return NonConcerne(Brute, Nette, Ecartis);
  const MoyennesDEleve m =
      MoyennesRetenues(eleve, Service, Professeur, AvecSousServices, AvecRattaches, MomentDuRafraichissement());
  Brute = m.Brute;
  Nette = m.Nette;
  if (AffichageEcartis != 0) Ecartis = m.Ecartis;
}

void MoyennesElevesService(uint32_t Service, uint32_t Professeur, bool AvecSousServices, bool AvecRattaches,
                           const std::vector<uint32_t>& Eleves, std::vector<MoyennesDEleve>& Moyennes) {
  Moyennes.assign(Eleves.size(), MoyennesDEleve{});
  if (!TablesPretes()) {
    for (MoyennesDEleve& m : Moyennes) NonConcerne(m.Brute, m.Nette, m.Ecartis);
    return;
  }
  PositionsSauvees positions;
  CalculerElevesService(Service, Professeur, AvecSousServices, AvecRattaches, Eleves.data(), Eleves.size(),
                        Moyennes.data(), MomentDuRafraichissement());
}

void MoyennesEleveServices(const TypeTableauIndices& Services, uint32_t Professeur, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerEleveServices(Services, Professeur, MomentDuRafraichissement(), Brute, Nette, Ecartis);
}

void MoyennesGeneralesEleve(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerGeneralesEleve(Professeur, MomentDuRafraichissement(), Brute, Nette, Ecartis);
}

void MoyennesEleveMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                          ValeurNote& Ecartis) {
  if (!TablesPretes()) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerEleveMatiere(MetaMatiere, Professeur, MomentDuRafraichissement(), Brute, Nette, Ecartis);
}

void MoyennesClasseService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  const uint32_t classe = NumeroEnregistrement(TableClasses);
  AllerAEnregistrement(TableServices, Service);
  const std::vector<uint32_t> eleves = ElevesDeLaClasse(classe, DebutPeriodeSelectionnee(), FinPeriodeSelectionnee());
  MoyennesSurEleves(eleves, Service, AvecSousServices, AvecRattaches, MomentDuRafraichissement(), Brute, Nette,
                    Ecartis);
}

void MoyennesGroupeService(uint32_t Service, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                           ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableGroupes == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  const std::vector<uint32_t> eleves = ElevesDuGroupe(NumeroEnregistrement(TableGroupes));
  MoyennesSurEleves(eleves, Service, AvecSousServices, AvecRattaches, MomentDuRafraichissement(), Brute, Nette,
                    Ecartis);
}

void MoyennesService(uint32_t Professeur, bool AvecSousServices, bool AvecRattaches, ValeurNote& Brute,
                     ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || NumeroEnregistrement(TableServices) == 0) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  const uint32_t service = NumeroEnregistrement(TableServices);
  const TypeDate moment = MomentDuRafraichissement();
  const std::vector<uint32_t> eleves = ElevesVivants(ElevesDuService(moment));
  std::vector<MoyennesDEleve> moyennes(eleves.size());
  CalculerElevesService(service, Professeur, AvecSousServices, AvecRattaches, eleves.data(), eleves.size(),
                        moyennes.data(), moment);
  TroisAccumulateurs acc;
  for (const MoyennesDEleve& m : moyennes) acc.Ajouter(m.Brute, m.Nette, m.Ecartis, CoefficientUn, false);
  acc.Moyennes(Brute, Nette, Ecartis);
}

void MoyennesGeneralesClasse(uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette, ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  TroisAccumulateurs acc;
  const TypeDate moment = MomentDuRafraichissement();
  for (uint32_t e : ElevesDeLaClasseAujourdhui(NumeroEnregistrement(TableClasses), moment)) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable != StatutTrouve) continue;
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerGeneralesEleve(Professeur, moment, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

void MoyennesClasseMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis) {
  if (!TablesPretes() || TableClasses == nullptr) return NonConcerne(Brute, Nette, Ecartis);
  PositionsSauvees positions;
  CalculerClasseMatiere(MetaMatiere, Professeur, MomentDuRafraichissement(), Brute, Nette, Ecartis);
}

void MoyennesNiveauMatiere(uint32_t MetaMatiere, uint32_t Professeur, ValeurNote& Brute, ValeurNote& Nette,
                           ValeurNote& Ecartis) {
  NonConcerne(Brute, Nette, Ecartis);
  if (!TablesPretes() || TableClasses == nullptr || TableNiveaux == nullptr) return;
  const uint32_t niveau = NumeroEnregistrement(TableNiveaux);
  if (niveau == 0) return;
  PositionsSauvees positions;
  // The reserved class record (empty name) belongs to no level's list.
  std::vector<uint32_t> classes;
  for (PremierEnregistrement(TableClasses, 0); StatutTable > 0; EnregistrementSuivant(TableClasses, 0))
    if (TableClasses->Niveau == niveau && TableClasses->Nom.Taille() != 0)
      classes.push_back(NumeroEnregistrement(TableClasses));
  if (classes.empty()) return;
  const TypeDate moment = MomentDuRafraichissement();
  TroisAccumulateurs acc;
  for (uint32_t k : classes) {
    AllerAEnregistrement(TableClasses, k);
    ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
    CalculerClasseMatiere(MetaMatiere, Professeur, moment, b, n, x);
    acc.Ajouter(b, n, x, CoefficientUn, false);
  }
  acc.Moyennes(Brute, Nette, Ecartis);
}

void ExtremesMoyennesService(ValeurNote& BruteBasse, ValeurNote& BruteHaute, ValeurNote& NetteBasse,
                             ValeurNote& NetteHaute, ValeurNote& EcartisBasse, ValeurNote& EcartisHaute,
                             bool AvecSousServices, bool AvecRattaches) {
  BruteBasse = BruteHaute = NetteBasse = NetteHaute = NoteNonConcernee;
  if (AffichageEcartis != 0) EcartisBasse = EcartisHaute = NoteNonConcernee;
  if (!TablesPretes() || NumeroEnregistrement(TableServices) == 0) return;
  PositionsSauvees positions;
  const uint32_t service = NumeroEnregistrement(TableServices);
  const bool optionnel = ServiceFacultatif();
  const TypeDate moment = MomentDuRafraichissement();
  const std::vector<uint32_t> eleves = ElevesVivants(ElevesDuService(moment));
  std::vector<MoyennesDEleve> moyennes(eleves.size());
  CalculerElevesService(service, 0, AvecSousServices, AvecRattaches, eleves.data(), eleves.size(), moyennes.data(),
                        moment);
  TroisAccumulateurs acc;
  for (const MoyennesDEleve& m : moyennes) acc.Ajouter(m.Brute, m.Nette, m.Ecartis, 0, optionnel);
  // A real highest average of 0.00 stays 0.00: only the absence of any average gives -1.
  const auto extremes = [](const AccumulateurNotes& a, ValeurNote& Basse, ValeurNote& Haute) {
    Basse = NoteMinimale(a);
    Haute = IndiceNoteMaximale(a) < 0 ? NoteNonConcernee : NoteMaximale(a);
  };
  extremes(acc.B.Acc, BruteBasse, BruteHaute);
  extremes(acc.N.Acc, NetteBasse, NetteHaute);
  if (AffichageEcartis != 0) extremes(acc.E.Acc, EcartisBasse, EcartisHaute);
}
