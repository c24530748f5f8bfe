/*
 * Builds, sorts and reads a work table of services for teachers, classes, groups or a student.
 * CalculerListeServices recreates the table and walks the chosen services; AjouterLigneService
 * makes a row from each, then CompleterListeServices drops rows that should not show and adds the
 * assignment counts. TrierListeServices afterwards fills the two sort keys of each row. Rows store
 * positions in the name indexes rather than record numbers, converted by PositionNom and
 * AllerPositionNom. Nearly all functions act on the list ListeServicesCourante points to, and
 * depend on the current record of TableServices, which helpers move and callers must put back.
 */
#include "KalAffService.h"

#include "KalCalcul.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalCoefficientGeneral.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalSousMatiere.h"
#include "KalSurMatiere.h"
#include "TableInd.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

TypeListeServices* ListeServicesCourante = nullptr;
TypeListeServices ListeServicesEcran;
std::array<std::array<QString, 2>, 6> ColonnesTriServices = {{
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceProfesseur")},
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceMatiere")},
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceMatiere")},
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceMatiere")},
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceMatiere")},
    {QStringLiteral("ColServiceMatiere"), QStringLiteral("ColServiceMatiere")},
}};

// The previous pointer is remembered, so guards can be nested and undo their changes in reverse
// order. The list itself is not owned by the guard.
GardeListeServices::GardeListeServices(TypeListeServices* Liste) : Precedente(ListeServicesCourante) {
  ListeServicesCourante = Liste;
}

GardeListeServices::~GardeListeServices() { ListeServicesCourante = Precedente; }

namespace {

TPile PileListeServices;

// The stored form of the coefficient 1.00.
constexpr int16_t CoefficientUn = 256;
// Marks a coefficient that no class part has supplied yet. It must differ from -1, which
// CumulerPartieDeClasse uses for general coefficients that disagree.
constexpr int16_t NonCalcule = -2;

bool OrdreDesNoms(void* Table) { return NombreIndexTable(Table) >= 2; }

// Keeps the positions of the tables a row names while it is built or read.
struct GardePositions {
  // TableServices is not among these guards: code that moves it returns to its record by number or
  // relies on a guard held by the caller.
  GardePosition Matieres{EmpilerPositionMatieres, DepilerPositionMatieres};
  GardePosition SousMatieres{EmpilerPositionSousMatieres, DepilerPositionSousMatieres};
  GardePosition Professeurs{EmpilerPositionProfesseurs, DepilerPositionProfesseurs};
  GardePosition Classes{EmpilerPositionClasses, DepilerPositionClasses};
  GardePosition Groupes{EmpilerPositionGroupes, DepilerPositionGroupes};
  GardePosition SurMatieres{EmpilerPositionSurMatieres, DepilerPositionSurMatieres};
};

bool ListePrete() { return ListeServicesCourante != nullptr && ListeServicesCourante->Lignes != nullptr; }

// The subject of a service record: its own, or for a sub-service the subject of its sub-subject.
uint32_t MatiereDuRecord(const TypeService& s) {
  // Matiere has two meanings: a subject number in a full service, a sub-subject number in a
  // sub-service. The second case moves TableSousMatieres, which is why callers hold a
  // GardePositions.
  if (s.EstService != 0) return s.Matiere;
  if (TableSousMatieres == nullptr || s.Matiere == 0) return 0;
  AllerAEnregistrement(TableSousMatieres, s.Matiere);
  return StatutTable == StatutTrouve ? TableSousMatieres->Matiere : 0;
}

// The general coefficient of the current service (1.00 without a record). Keeps the service current.
int16_t CoefficientGeneralCourant() {
  const uint32_t n = NumeroEnregistrement(TableServices);
  int16_t c = CoefficientUn;
  if (TableCoefficientsGeneraux != nullptr && ChercherCoefficientGeneralDuService(0))
    c = TableCoefficientsGeneraux->Coefficient;
  AllerAEnregistrement(TableServices, n);
  return c;
}

// State of one build, passed through the walks' untyped pointer. Profondeur counts the nested
// calls of AjouterLigneDuService now in progress.
struct DonneesAjout {
  int Profondeur = 0;
  bool Recursion = true;
};

// Callback over the class parts of a group service, merging their coefficients into the group's
// row. The first part supplies the values, later ones are compared with them, and the applicable
// flags can only go from true to false.
bool CumulerPartieDeClasse(void* Donnees) {
  TypeLigneService& l = *static_cast<TypeLigneService*>(Donnees);
  // Copied because the queries below may leave another service current; the number n is used to
  // come back after each of them.
  const TypeService p = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  const uint32_t rattachement = ServiceDeRattachement();
  AllerAEnregistrement(TableServices, n);
  // For these parts the coefficient stays applicable only if the part is attached to a service,
  // has no sub-services and its class has services. A sub-service's class part skips this test.
  if (p.EstService != 0 || p.Classe == 0) {
    const uint32_t sous = NombreSousServices();
    AllerAEnregistrement(TableServices, n);
    const uint32_t deSaClasse = NombreServicesDeSaClasse();
    AllerAEnregistrement(TableServices, n);
    l.CoefficientApplicable = l.CoefficientApplicable && rattachement != 0 && sous == 0 && deSaClasse > 0;
  }
  if (l.Coefficient == NonCalcule) l.Coefficient = p.Coefficient;
  // With parts at 256, 256 and 512 the first sets 256, the second agrees and the third clears
  // CoefficientApplicable and raises CoefficientDifferent.
  if (p.Coefficient != l.Coefficient) {
    l.CoefficientApplicable = 0;
    l.CoefficientDifferent = 1;
  }
  l.CoefficientGeneralApplicable = l.CoefficientGeneralApplicable && rattachement == 0;
  const int16_t g = CoefficientGeneralCourant();
  if (l.CoefficientGeneral == NonCalcule) l.CoefficientGeneral = g;
  if (g != l.CoefficientGeneral) {
    // Once set to -1 the value no longer matches a later part: with 256, 512, 256 the second part
    // gives -1 and the third leaves it there.
    l.CoefficientGeneral = -1;
    l.CoefficientGeneralDifferent = 1;
  }
  return false;
}

// Declared ahead because AjouterLigneDuService calls it and is called by it.
bool AjouterLigneService(void* Donnees);

// Adds the row of service record Numero, the current service being restored afterwards.
void AjouterLigneDuService(uint32_t Numero, DonneesAjout& d) {
  const uint32_t courant = NumeroEnregistrement(TableServices);
  AllerAEnregistrement(TableServices, Numero);
  if (StatutTable == StatutTrouve) AjouterLigneService(&d);
  AllerAEnregistrement(TableServices, courant);
}

// Callback that turns the current service into a row: names as index positions, counts,
// coefficients, then the parent service whose names drive the sort. It ends with TableServices
// back on the service it was called for, as the walk and the recursion expect.
bool AjouterLigneService(void* Donnees) {
  DonneesAjout& d = *static_cast<DonneesAjout*>(Donnees);
  TypeListeServices& liste = *ListeServicesCourante;
  const TypeService s = *TableServices;
  const uint32_t n = NumeroEnregistrement(TableServices);
  // An invisible service gets no row, and stops here before it could bring in its parent.
  if (s.Visible == 0 || n == 0) return false;
  GardePositions garde;

  TypeLigneService l;
  // Fields not filled below stay 0, which in a position field means that there is no such name.
  std::memset(static_cast<void*>(&l), 0, sizeof l);
  l.Service = n;
  l.Facultatif = ServiceFacultatif() ? 1 : 0;
  const bool sousService = s.EstService == 0;
  // SousMatiere stays 0 for a full service; CompleterListeServices and TexteMatiereLigne use this
  // to tell the two kinds of row apart.
  if (sousService) l.SousMatiere = PositionNom(TableSousMatieres, s.Matiere);
  l.Matiere = PositionNom(TableMatieres, MatiereDuRecord(s));
  l.Professeur = PositionNom(TableProfesseurs, s.Professeur);
  l.Groupe = PositionNom(TableGroupes, s.Groupe);
  l.Classe = PositionNom(TableClasses, s.Classe);
  // The queries that follow all start from the current service, so each is preceded by a return to
  // n; otherwise it could count for the service the previous query ended on.
  AllerAEnregistrement(TableServices, n);
  l.NombreSousServices = NombreSousServices();
  AllerAEnregistrement(TableServices, n);
  l.NombreServicesRattaches = NombreServicesRattaches();
  AllerAEnregistrement(TableServices, n);
  l.NombreServicesDeSaClasse = NombreServicesDeSaClasse();
  AllerAEnregistrement(TableServices, n);
  l.NombrePartiesRattachees = NombrePartiesRattachees();
  AllerAEnregistrement(TableServices, n);
  l.Rattachement = ServiceDeRattachement();
  AllerAEnregistrement(TableServices, n);
  l.Coefficient = s.Coefficient;
  l.CoefficientGeneral = CoefficientGeneralCourant();

  // Here the row uses its service's own coefficients. The subject coefficient applies to a
  // sub-service, to a service without sub-services that has others attached, or to an attached one
  // without sub-services whose class has services. The general coefficient applies only to a full
  // service attached to nothing.
  if (s.Groupe == 0 || liste.GroupeeParClasse != 0) {
    l.CoefficientApplicable = sousService || (l.NombreSousServices == 0 && l.NombreServicesRattaches > 0) ||
                              (l.Rattachement != 0 && l.NombreSousServices == 0 && l.NombreServicesDeSaClasse > 0);
    l.CoefficientGeneralApplicable = !sousService && l.Rattachement == 0;
  } else if (s.Classe == 0) {
    // A group service outside a list by class takes its coefficients from its class parts, so its
    // own general value is set aside first. A row with both class and group reaches neither
    // branch, and its applicable flags remain 0.
    const int16_t propre = l.CoefficientGeneral;
    l.Coefficient = NonCalcule;
    l.CoefficientGeneral = NonCalcule;
    l.CoefficientApplicable = 1;
    l.CoefficientGeneralApplicable = !sousService;
    ParcourirPartiesDeClasse(CumulerPartieDeClasse, &l);
    AllerAEnregistrement(TableServices, n);
    // Without any class part the subject coefficient is still the marker and must not be
    // displayed; the general one falls back to the service's own value.
    l.CoefficientApplicable = l.CoefficientApplicable && l.Coefficient != NonCalcule;
    if (l.CoefficientGeneral == NonCalcule) l.CoefficientGeneral = propre;
  }

  // The parent is the service attached to if there is one, otherwise the parent of a sub-service.
  // A full service attached to nothing is its own parent, so it sorts next to its sub-services.
  uint32_t parent = n;
  if (l.Rattachement != 0) {
    parent = l.Rattachement;
  } else if (sousService && s.Classe != 0 && s.Groupe != 0) {
    AllerServiceParentDeClasse();
    // When the search fails or stays on the same record, the parent recorded in the service is
    // used instead.
    parent = StatutTable == StatutTrouve && NumeroEnregistrement(TableServices) != n ? NumeroEnregistrement(TableServices)
                                                                                       : s.Parent;
    AllerAEnregistrement(TableServices, n);
  } else if (sousService) {
    parent = s.Parent;
  }
  l.ServiceParent = parent;

  // The parent's names go into the row because the index compares them before the row's own, which
  // keeps a service and its sub-services together.
  AllerAEnregistrement(TableServices, parent);
  if (StatutTable == StatutTrouve) {
    const TypeService p = *TableServices;
    l.MatiereParent = PositionNom(TableMatieres, MatiereDuRecord(p));
    l.SurMatiere = PositionNom(TableSurMatieres, p.SurMatiere);
    l.GroupeParent = PositionNom(TableGroupes, p.Groupe);
    l.ClasseParent = PositionNom(TableClasses, p.Classe);
    l.ProfesseurParent = PositionNom(TableProfesseurs, p.Professeur);
  }
  AllerAEnregistrement(TableServices, n);

  *liste.Lignes = l;
  AjouterEnregistrement(liste.Lignes);  // a row met twice is refused by the unique index

  // A teacher's sub-service brings its parent, and an attached service its target, even when
  // they belong to another teacher. The depth bound keeps a damaged base from looping.
  if (liste.Genre == 2 && d.Recursion && d.Profondeur < 8) {
    uint32_t suivant = 0;
    if (sousService)
      suivant = parent;
    else if (l.Rattachement != 0)
      suivant = l.Rattachement;
    // A service that is its own parent must not start the recursion again.
    if (suivant != 0 && suivant != n) {
      // The same counter serves the whole walk, so it is lowered after the call; otherwise
      // services met later would reach the limit of 8 without being nested.
      ++d.Profondeur;
      AjouterLigneDuService(suivant, d);
      --d.Profondeur;
    }
  }
  AllerAEnregistrement(TableServices, n);
  return false;
}

// The row records in index order; rows are rewritten (and so re-sorted) while walked.
std::vector<uint32_t> NumerosLignes() {
  std::vector<uint32_t> v;
  TypeLigneService* t = ListeServicesCourante->Lignes;
  PremierEnregistrement(t, 1);
  while (StatutTable > 0) {
    v.push_back(NumeroEnregistrement(t));
    EnregistrementSuivant(t, 1);
  }
  return v;
}

// Second pass over the finished rows: decides which remain, marks the main ones and counts their
// assignments. It works from a list of record numbers taken beforehand, since rows are deleted and
// rewritten on the way.
void CompleterListeServices() {
  TypeListeServices& liste = *ListeServicesCourante;
  const TypeTableauIndices* profs = &liste.Professeurs;
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(liste.Lignes, r);
    if (StatutTable != StatutTrouve) continue;
    TypeLigneService& l = *liste.Lignes;
    AllerAEnregistrement(TableServices, l.Service);
    bool garder = true;
    if (liste.GroupeeParClasse != 0) {
      // In a list by class, rows without a class and attached group services are secondary, and
      // stay only when they have no sub-services. Other full services become main rows.
      if (l.Classe == 0 || (l.SousMatiere == 0 && l.Groupe != 0 && l.Rattachement != 0)) {
        garder = l.NombreSousServices == 0;
        l.LignePrincipale = 0;
      } else if (l.SousMatiere == 0) {
        l.LignePrincipale = 1;
      }
    } else if (l.Classe != 0 && l.Groupe != 0) {
      // Elsewhere, a row for one class's part of a group stays only when it is attached and has no
      // sub-services, and never in a list by groups.
      garder = l.Rattachement != 0 && l.NombreSousServices == 0 && liste.Genre != 4;
      l.LignePrincipale = 0;
    } else {
      l.NombreServicesRattaches = 0;
      l.LignePrincipale = l.SousMatiere == 0 ? 1 : 0;
    }
    if (!garder) {
      SupprimerEnregistrement(liste.Lignes);
      continue;
    }
    const bool tout = l.LignePrincipale != 0;
    // The changes made through l exist only in the table's record buffer. They are copied before
    // the counting, then written back once the row has been made current again.
    const TypeLigneService copie = l;
    uint32_t nb = 0;
    if (liste.SansNombreDevoirs == 0) {
      // A student's list counts his assignments with a mark, the general list counts without
      // regard to the period, and the others count within it.
      if (liste.Genre == 5)
        nb = NombreDevoirsEleveAvecNote(tout, tout, profs);
      else if (liste.Genre == 0)
        nb = NombreDevoirsDuService(tout, tout, profs);
      else
        nb = NombreDevoirsDuServiceEnPeriode(tout, tout, profs);
    }
    AllerAEnregistrement(liste.Lignes, r);
    *liste.Lignes = copie;
    liste.Lignes->NombreDevoirs = nb;
    ModifierEnregistrement(liste.Lignes);
  }
}

void CreerListeServices() {
  ViderListeServices();
  TypeListeServices& liste = *ListeServicesCourante;
  CreerTable(liste.Lignes, 0, 1);
  TypeLigneService* t = liste.Lignes;
  // The order is the two sort keys, the parent's names, the main-row flag, the parent service,
  // then the row's own names. Until TrierListeServices runs, the sort keys are zero or empty in
  // all rows, so the parent's names decide the order.
  DefinirIndex(t, 1, 15, true);
  DefinirCle(t, 1, 1, &t->CleTri1Nombre, 4, ComparaisonEntiers);
  DefinirCle(t, 1, 2, &t->CleTri1Texte, sizeof t->CleTri1Texte, ComparaisonString);
  DefinirCle(t, 1, 3, &t->CleTri2Nombre, 4, ComparaisonEntiers);
  DefinirCle(t, 1, 4, &t->CleTri2Texte, sizeof t->CleTri2Texte, ComparaisonString);
  DefinirCle(t, 1, 5, &t->MatiereParent, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 6, &t->GroupeParent, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 7, &t->ClasseParent, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 8, &t->ProfesseurParent, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 9, &t->LignePrincipale, 1, ComparaisonBooleensInverses);
  DefinirCle(t, 1, 10, &t->ServiceParent, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 11, &t->Matiere, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 12, &t->Classe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 13, &t->Groupe, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 14, &t->Professeur, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 15, &t->SousMatiere, 4, ComparaisonCardinaux);
  InitialiserEnsemble(liste.Professeurs);
}

QString NomClasse(uint32_t Position) {
  return AllerPositionNom(TableClasses, Position) ? TableClasses->Nom.EnQString() : QString();
}

QString NomGroupe(uint32_t Position) {
  return AllerPositionNom(TableGroupes, Position) ? TableGroupes->Nom.EnQString() : QString();
}

// Class 3A and group LATIN give "3A > LATIN", or "LATIN < 3A" when Inverse is true. If one name is
// missing the other stands alone, without a separator.
QString TexteClasseGroupe(uint32_t Classe, uint32_t Groupe, bool Inverse) {
  const QString c = NomClasse(Classe);
  const QString g = NomGroupe(Groupe);
  if (c.isEmpty()) return g;
  if (g.isEmpty()) return c;
  return Inverse ? g + QStringLiteral(" < ") + c : c + QStringLiteral(" > ") + g;
}

// Key n of a row, computed on its parent service.
void CleTriService(uint8_t Numero, const TypeLigneService& Ligne, int32_t& Nombre, ChaineCourte<40>& Texte) {
  // The index compares the number before the text. Text columns leave this lowest value in all
  // rows so that the text decides; numeric columns replace it and leave the text empty.
  Nombre = INT32_MIN;
  Texte.Affecter(std::string_view());
  // This moves TableServices without putting it back; TrierListeServices holds the guard for the
  // whole sort.
  AllerAEnregistrement(TableServices, Ligne.ServiceParent);
  if (StatutTable != StatutTrouve) return;
  const TypeService p = *TableServices;
  GardePositions garde;
  switch (Numero) {
    case 0:
    case 1: {
      const uint32_t m = MatiereDuRecord(p);
      if (TableMatieres != nullptr && m != 0) {
        AllerAEnregistrement(TableMatieres, m);
        if (StatutTable == StatutTrouve) Texte.Affecter(TableMatieres->Libelle.Vue());
      }
      break;
    }
    case 2:
      Texte.Affecter(TexteClasseGroupe(Ligne.ClasseParent, Ligne.GroupeParent, ListeRessourceCourante == 4));
      break;
    case 3:
      if (TableProfesseurs != nullptr && p.Professeur != 0) {
        AllerAEnregistrement(TableProfesseurs, p.Professeur);
        if (StatutTable == StatutTrouve) {
          QString t;
          LibelleProfesseur(false, true, t);
          Texte.Affecter(t);
        }
      }
      break;
    case 4:
      // Subtracting from the maximum reverses an ascending sort, so optional services come first.
      // The numeric columns below use the same method to put larger values first.
      Nombre = INT32_MAX - (ServiceFacultatif() ? 1 : 0);
      break;
    case 5:
      // Coefficient 512 gives 2147483135 and 256 gives 2147483391, so 512 comes first. Reading the
      // 16 bits as unsigned keeps the subtracted value from 0 to 65535, and the result cannot
      // overflow.
      Nombre = INT32_MAX - static_cast<int32_t>(static_cast<uint16_t>(p.Coefficient));
      break;
    case 6:
      // Counted on the parent service, which is current here, not taken from the row's
      // NombreDevoirs, so sub-services get the same key as their parent.
      Nombre = INT32_MAX - static_cast<int32_t>(NombreDevoirsDuService(true, true, &ListeServicesCourante->Professeurs));
      break;
    case 7:
      Nombre = INT32_MAX - CoefficientGeneralCourant();
      break;
    default:
      break;
  }
}

// The sub-subject's label of the current row, else its subject's label (or code when Court).
void TexteMatiereLigne(bool Court, QString& Texte) {
  Texte.clear();
  if (!ListePrete()) return;
  const TypeLigneService& l = *ListeServicesCourante->Lignes;
  GardePositions garde;
  if (l.SousMatiere != 0) {
    if (AllerPositionNom(TableSousMatieres, l.SousMatiere)) Texte = TableSousMatieres->Libelle.EnQString();
  } else if (AllerPositionNom(TableMatieres, l.Matiere)) {
    Texte = Court ? TableMatieres->Code.EnQString() : TableMatieres->Libelle.EnQString();
  }
}

}  // namespace

// ---- Name order of the entity tables (index 2); a table without it orders by record number ----

uint32_t PositionNom(void* Table, uint32_t Numero) {
  if (Table == nullptr || Numero == 0) return 0;
  // The value is then a record number instead of an index position; AllerPositionNom makes the
  // same test, so the two functions remain inverse to each other.
  if (!OrdreDesNoms(Table)) return Numero;
  AllerAEnregistrement(Table, Numero);
  return StatutTable == StatutTrouve ? PositionDansIndex(Table, 2) : 0;
}

bool AllerPositionNom(void* Table, uint32_t Position) {
  if (Table == nullptr || Position == 0) return false;
  if (OrdreDesNoms(Table))
    AllerAPosition(Table, 2, Position);
  else
    AllerAEnregistrement(Table, Position);
  return StatutTable > 0;
}

void ViderListeServices() {
  if (ListeServicesCourante == nullptr) return;
  TypeListeServices& liste = *ListeServicesCourante;
  if (liste.Lignes != nullptr) DetruireTable(liste.Lignes);
  // A null pointer is what ListePrete tests, so the text and count functions answer empty or zero
  // until the table is rebuilt.
  liste.Lignes = nullptr;
  LibererEnsemble(liste.Professeurs);
}

void CalculerListeServices(uint8_t Genre, const TypeTableauIndices& Identifiants) {
  if (ListeServicesCourante == nullptr) return;
  // The selection may be the list's own teacher set, which the rebuild frees.
  std::vector<uint32_t> ids(Identifiants.Elements.begin(),
                            Identifiants.Elements.begin() + std::min<std::size_t>(Identifiants.Nombre, Identifiants.Elements.size()));
  CreerListeServices();
  TypeListeServices& liste = *ListeServicesCourante;
  // Set before the test on TableServices, so a list left empty for lack of services still counts
  // as calculated.
  liste.Calculee = 1;
  liste.Genre = Genre;
  liste.GroupeeParClasse = 0;
  if (TableServices == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  DonneesAjout d;
  switch (Genre) {
    case 2:
      if (TableProfesseurs == nullptr) break;
      // The chosen teachers are kept in the list, as the assignment counts and the sort by
      // assignments use this set later.
      for (uint32_t p : ids) AjouterElementEnFin(p, liste.Professeurs);
      {
        GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
        for (uint32_t p : ids) {
          AllerAEnregistrement(TableProfesseurs, p);
          if (StatutTable == StatutTrouve) ParcourirServicesDuProfesseur(AjouterLigneService, &d);
        }
      }
      break;
    case 3:
      // Must be set before the walk, because AjouterLigneService reads it to choose how
      // coefficients are worked out.
      liste.GroupeeParClasse = 1;
      if (TableClasses == nullptr) break;
      for (uint32_t c : ids) {
        AllerAEnregistrement(TableClasses, c);
        if (StatutTable == StatutTrouve) ParcourirServicesDeLaClasse(AjouterLigneService, &d, true);
      }
      break;
    case 4:
      if (TableGroupes == nullptr) break;
      for (uint32_t g : ids) {
        AllerAEnregistrement(TableGroupes, g);
        if (StatutTable == StatutTrouve) ParcourirServicesDuGroupe(AjouterLigneService, &d);
      }
      break;
    case 5:
      liste.GroupeeParClasse = 1;
      if (TableEleves == nullptr) break;
      // The last student stays current: the assignment counts are his.
      for (uint32_t e : ids) {
        AllerAEnregistrement(TableEleves, e);
        if (StatutTable == StatutTrouve) ParcourirServicesDeLEleve(AjouterLigneService, &d);
      }
      break;
    default:
      if (TableProfesseurs == nullptr) break;
      GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
      // Teacher 1 sees the services found under record 1. For any other current teacher, all
      // records from 2 up are gathered first, so that the walk through the index is over before
      // services are added, and are then taken in record number order.
      if (ProfesseurCourant == 1) {
        AllerAEnregistrement(TableProfesseurs, 1);
        if (StatutTable == StatutTrouve) ParcourirServicesDuProfesseur(AjouterLigneService, &d);
      } else {
        std::vector<uint32_t> profs;
        PremierEnregistrement(TableProfesseurs, 1);
        while (StatutTable > 0) {
          if (NumeroEnregistrement(TableProfesseurs) >= 2) profs.push_back(NumeroEnregistrement(TableProfesseurs));
          EnregistrementSuivant(TableProfesseurs, 1);
        }
        std::sort(profs.begin(), profs.end());
        for (uint32_t p : profs) {
          AllerAEnregistrement(TableProfesseurs, p);
          ParcourirServicesDuProfesseur(AjouterLigneService, &d);
        }
      }
      break;
  }
  // Called after the switch, when TableServices is still guarded but the teacher guards opened in
  // the cases have already been released.
  CompleterListeServices();
}

void TrierListeServices(const QString& Colonne1, const QString& Colonne2) {
  if (!ListePrete()) return;
  QString c1 = Colonne1.left(30), c2 = Colonne2.left(30);
  // If either column is missing, both are replaced, so a single given column is not kept.
  if (c1.isEmpty() || c2.isEmpty()) {
    c1 = QStringLiteral("ColServiceMatiere");
    c2 = QStringLiteral("ColServiceEleve");
  }
  TypeListeServices& liste = *ListeServicesCourante;
  liste.ColonneTri1.Affecter(c1);
  liste.ColonneTri2.Affecter(c2);
  const uint8_t n1 = NumeroColonneService(c1), n2 = NumeroColonneService(c2);
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  for (uint32_t r : NumerosLignes()) {
    AllerAEnregistrement(liste.Lignes, r);
    if (StatutTable != StatutTrouve) continue;
    TypeLigneService l = *liste.Lignes;
    int32_t k1 = 0, k2 = 0;  // the row is packed: no reference to its integers
    // The same copy is read and written in this call. That works because CleTriService takes only
    // the parent's service, class and group from it, not the sort keys.
    CleTriService(n1, l, k1, l.CleTri1Texte);
    CleTriService(n2, l, k2, l.CleTri2Texte);
    l.CleTri1Nombre = k1;
    l.CleTri2Nombre = k2;
    AllerAEnregistrement(liste.Lignes, r);
    *liste.Lignes = l;
    ModifierEnregistrement(liste.Lignes);
  }
}

void EmpilerPositionListeServices() {
  // A 0 is pushed when there is no list, so that each push still has its matching pop.
  PileListeServices.Empiler(ListePrete() ? static_cast<int32_t>(NumeroEnregistrement(ListeServicesCourante->Lignes)) : 0);
}

void DepilerPositionListeServices() {
  // The value is popped even if the list has since been destroyed; otherwise the next pop would
  // receive the wrong row number.
  const int32_t r = PileListeServices.Depiler();
  if (ListePrete() && r > 0) AllerAEnregistrement(ListeServicesCourante->Lignes, static_cast<uint32_t>(r));
}

uint32_t NombreLignesServices() { return ListePrete() ? NombreEnregistrements(ListeServicesCourante->Lignes) : 0; }

int32_t ChercherLigneService(const QString& Texte) {
  TypeListeServices& liste = ListeServicesEcran;
  if (liste.Lignes == nullptr) return -1;
  const uint8_t n = NumeroColonneService(liste.ColonneTri1.EnQString());
  // Only columns 1 to 3 are sorted by text, so a typed text can be searched in no other.
  if (n < 1 || n > 3) return -1;
  TypeLigneService* t = liste.Lignes;
  if (NombreEnregistrements(t) == 0) return -1;
  const uint32_t courant = NumeroEnregistrement(t);
  // Every row of a text sort carries the lowest number: set it also when no row is current.
  t->CleTri1Nombre = INT32_MIN;
  // This overwrites the key in the table's current record buffer without storing it. The text is
  // cut to the 40 characters the key holds.
  t->CleTri1Texte.Affecter(Texte.left(40));
  ChercherCle(t, 1);
  // If the search ends on no row, the last one is taken, so a list with rows still gives a place
  // to scroll to.
  if (StatutTable <= 0) DernierEnregistrement(t, 1);
  const int32_t position = StatutTable > 0 ? static_cast<int32_t>(PositionDansIndex(t, 1)) : -1;
  // Reading the former row again also replaces the search text left in the buffer.
  if (courant != 0)
    AllerAEnregistrement(t, courant);
  return position;
}

// Converts the row's teacher position back to a record number, read before the guard restores
// TableProfesseurs. A row without a teacher gives 0.
uint32_t ProfesseurLigneService() {
  if (!ListePrete() || TableProfesseurs == nullptr) return 0;
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  const uint32_t p =
      AllerPositionNom(TableProfesseurs, ListeServicesCourante->Lignes->Professeur) ? NumeroEnregistrement(TableProfesseurs) : 0;
  return p;
}

void TexteServiceMatiere(QString& Texte) { TexteMatiereLigne(false, Texte); }

void TexteServiceMatiereCourt(QString& Texte) { TexteMatiereLigne(true, Texte); }

void TexteServiceEleve(bool Inverse, QString& Texte) {
  Texte.clear();
  if (!ListePrete()) return;
  GardePositions garde;
  // The cell shows the row's own class and group, whereas the sort key of this column is made from
  // the parent's.
  Texte = TexteClasseGroupe(ListeServicesCourante->Lignes->Classe, ListeServicesCourante->Lignes->Groupe, Inverse);
}

void TexteServiceProfesseur(QString& Texte) {
  Texte.clear();
  if (!ListePrete()) return;
  GardePositions garde;
  if (AllerPositionNom(TableProfesseurs, ListeServicesCourante->Lignes->Professeur))
    Texte = TableProfesseurs->Nom.EnQString() + QLatin1Char(' ') + TableProfesseurs->Prenom.EnQString();
}

void TexteServiceCoefficientMatiere(const TypeLigneService& Ligne, QString& Texte) {
  // A group whose class parts disagree has had CoefficientApplicable cleared, so its cell is blank
  // here, while differing general coefficients are shown as "#".
  Texte = Ligne.CoefficientApplicable != 0 ? TexteCoefficient(static_cast<uint16_t>(Ligne.Coefficient)) : QString();
}

void TexteServiceNombreDevoirs(const TypeLigneService& Ligne, QString& Texte) {
  Texte = Ligne.NombreDevoirs != 0 ? QString::number(Ligne.NombreDevoirs) : QString();
}

void TexteServiceCoefficientGeneral(const TypeLigneService& Ligne, QString& Texte) {
  // The order of the tests matters: a blank wins over "#", and the differing case must be caught
  // before formatting, since the stored -1 would become 65535 as an unsigned value.
  if (Ligne.CoefficientGeneralApplicable == 0)
    Texte.clear();
  else if (Ligne.CoefficientGeneralDifferent != 0)
    Texte = QStringLiteral("#");
  else
    Texte = TexteCoefficient(static_cast<uint16_t>(Ligne.CoefficientGeneral));
}
