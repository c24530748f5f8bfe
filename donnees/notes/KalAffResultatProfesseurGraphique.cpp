/*
 * Builds a tree of subject equivalences, levels, teachers and services, each service carrying the
 * distribution of its students' net averages, and serves it as flat graph columns and objects.
 * CalculerGraphesProfesseurs rewrites and re-sorts the rows of the service list, passes the main
 * rows one by one to AjouterService, then indexes the non-empty subjects in Colonnes. The
 * accessors go through that index, so they depend on the last calculation. The engine tables work
 * on a current record, which is why positions are saved and set again around lookups.
 */
#include "KalAffResultatProfesseurGraphique.h"

#include "KalAffService.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalMoyenne.h"
#include "KalProfesseur.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalService.h"
#include "TableInd.h"

#include <algorithm>

// Subjects stay here even when none of their services has a mean; their Vide flag is then 1 and
// they get no column.
std::vector<TypeGrapheProfesseursMatiere> TableGrapheProfesseurs;

namespace {

// The columns: (record, level entry) over the non-empty records, non-empty first in the order met.
struct Colonne {
  std::size_t Matiere;
  std::size_t Niveau;
};
// Positions rather than pointers, valid only for the present content of TableGrapheProfesseurs.
// With three subjects of 2 levels, none (empty) and 3 levels, there are five columns, and column 2
// is {2, 0}.
std::vector<Colonne> Colonnes;

// Means are compared as unsigned 16-bit values: from this code up, the value counts as no mean.
constexpr uint16_t PremierCodeSpecial = 0xFFF3;

// Gives the 1-based place of the teacher, the first one if repeated, or 0 when not listed. The
// result serves both as sort key and as colour place.
uint32_t EmplacementProfesseur(uint32_t Professeur, const TypeTableauIndices& Ordre) {
  for (uint32_t i = 1; i <= Ordre.Nombre; ++i)
    if (Ordre[i] == Professeur) return i;
  return 0;
}

struct Eleves {
  std::vector<uint32_t> Numeros;
};

bool NoterEleve(void* Donnees) {
  static_cast<Eleves*>(Donnees)->Numeros.push_back(NumeroEnregistrement(TableEleves));
  return false;
}

// The service entry of the current service: its students' net averages and their distribution;
// false when it has no mean.
bool ConstruireService(TypeInfosService& Info) {
  // Copied because the calls below can move the current record of TableServices, while the
  // subject, group and class are still needed.
  const TypeService s = *TableServices;
  const uint32_t numero = NumeroEnregistrement(TableServices);
  Info = TypeInfosService{};
  Info.Service = numero;
  const bool facultatif = ServiceFacultatif();
  AllerAEnregistrement(TableServices, numero);
  if (TableMatieres != nullptr && s.EstService != 0) {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, s.Matiere);
    if (StatutTable == StatutTrouve) Info.Libelle = TableMatieres->Libelle.EnQString();
  }
  Eleves eleves;
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  // The group takes precedence: a service with both a group and a class is measured on the group's
  // students.
  if (s.Groupe != 0 && TableGroupes != nullptr) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, s.Groupe);
    if (StatutTable == StatutTrouve) {
      Info.NomRessource = TableGroupes->Nom.EnQString();
      Info.Groupe = true;
      ParcourirElevesVusDuGroupe(NoterEleve, &eleves);
    }
  } else if (s.Classe != 0 && TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, s.Classe);
    if (StatutTable == StatutTrouve) {
      Info.NomRessource = TableClasses->Nom.EnQString();
      ParcourirElevesVusDeLaClasse(NoterEleve, &eleves, 0, AujourdhuiAppartenances());
    }
  }
  AllerAEnregistrement(TableServices, numero);
  std::vector<MoyennesDEleve> moyennes;
  MoyennesElevesService(numero, 0, true, true, eleves.Numeros, moyennes);
  AccumulateurLocal acc;
  // Every student weighs the same, whatever the number of grades behind the average.
  for (const MoyennesDEleve& m : moyennes) AjouterNoteAccumulateur(m.Nette, CoefficientUn, facultatif, acc.Acc);
  HistogrammeMoyennes(Info.Histogramme, false, acc.Acc);
  AllerAEnregistrement(TableServices, numero);
  // Info is filled in either case; the result only tells the caller whether to keep it.
  return static_cast<uint16_t>(Info.Histogramme.Moyenne) < PremierCodeSpecial;
}

bool Vide(const TypeGrapheProfesseursMatiere& m) {
  for (const TypeNiveauProfesseurs& n : m.Niveaux)
    for (const TypeProfesseurServices& p : n.Professeurs)
      for (const TypeInfosService& s : p.Services)
        if (static_cast<uint16_t>(s.Histogramme.Moyenne) < PremierCodeSpecial) return false;
  return true;
}

// Adds the current service (a main service) of a teacher to the table.
void AjouterService(uint32_t Equivalence, uint32_t Professeur, TCouleur Couleur) {
  auto m = std::find_if(TableGrapheProfesseurs.begin(), TableGrapheProfesseurs.end(),
                        [Equivalence](const TypeGrapheProfesseursMatiere& x) { return x.Equivalence == Equivalence; });
  if (m == TableGrapheProfesseurs.end()) {
    TypeGrapheProfesseursMatiere nouveau;
    nouveau.Equivalence = Equivalence;
    CouleurNomMetaMatiere(Equivalence, nouveau.Couleur, nouveau.Nom);
    TableGrapheProfesseurs.push_back(std::move(nouveau));
    // push_back may reallocate the vector and invalidate m, so it is taken again from the end.
    m = TableGrapheProfesseurs.end() - 1;
  }
  const uint32_t niveau = NiveauDuService();
  auto n = std::find_if(m->Niveaux.begin(), m->Niveaux.end(),
                        [niveau](const TypeNiveauProfesseurs& x) { return x.Niveau.Niveau == niveau; });
  // A new level is prepared aside and attached at the end only if it received a teacher, so no
  // level without services enters the tree.
  TypeNiveauProfesseurs nouveauNiveau;
  const bool niveauNouveau = n == m->Niveaux.end();
  if (niveauNouveau) MoyenneNiveauDuService(Equivalence, nouveauNiveau.Niveau);
  TypeNiveauProfesseurs& entree = niveauNouveau ? nouveauNiveau : *n;
  auto p = std::find_if(entree.Professeurs.begin(), entree.Professeurs.end(),
                        [Professeur](const TypeProfesseurServices& x) { return x.Professeur == Professeur; });
  TypeInfosService info;
  const bool moyenne = ConstruireService(info);
  if (p != entree.Professeurs.end()) {
    // A group service met through several of its per-class parts is entered once.
    const bool deja = std::any_of(p->Services.begin(), p->Services.end(),
                                  [&info](const TypeInfosService& x) { return x.Service == info.Service; });
    if (moyenne && !deja) p->Services.push_back(std::move(info));
  } else if (moyenne) {
    // A teacher is entered with a first service that has a mean, so the Services list of an entry
    // is never empty.
    TypeProfesseurServices professeur;
    professeur.Professeur = Professeur;
    professeur.Couleur = Couleur;
    professeur.Services.push_back(std::move(info));
    entree.Professeurs.push_back(std::move(professeur));
  }
  if (niveauNouveau && !nouveauNiveau.Professeurs.empty()) m->Niveaux.push_back(std::move(nouveauNiveau));
  m->Vide = Vide(*m) ? 1 : 0;
}

}  // namespace

// Both go together, since the columns hold positions in the table.
void ViderGraphesProfesseurs() {
  TableGrapheProfesseurs.clear();
  Colonnes.clear();
}

void CalculerGraphesProfesseurs(const TypeTableauIndices& Selection, const TypeTableauIndices& Ordre) {
  // Done before the early returns, so that a calculation that cannot run leaves no columns of the
  // previous one.
  ViderGraphesProfesseurs();
  if (ListeServicesCourante == nullptr || TableServices == nullptr) return;
  CalculerListeServices(2, Selection);
  TypeLigneService* t = ListeServicesCourante->Lignes;
  if (t == nullptr) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  // Order keys: the teacher's place; a per-class part stands for its group service.
  std::vector<uint32_t> numeros;
  // The record numbers are gathered first, so the walk is over before the loop below moves around
  // the table and rewrites its rows.
  for (PremierEnregistrement(t, 0); StatutTable > 0; EnregistrementSuivant(t, 0)) numeros.push_back(NumeroEnregistrement(t));
  for (uint32_t r : numeros) {
    AllerAEnregistrement(t, r);
    TypeLigneService l = *t;
    AllerAEnregistrement(TableServices, l.Service);
    if (StatutTable != StatutTrouve) continue;
    l.CleTri1Nombre = static_cast<int32_t>(EmplacementProfesseur(TableServices->Professeur, Ordre));
    // For example, a row with class 12 and group 5 whose service has parent 40 becomes a row of
    // service 40 without class. Several parts of a group then give several rows for service 40,
    // which AjouterService enters once.
    if (l.Classe != 0 && l.Groupe != 0 && TableServices->EstService != 0 && TableServices->Parent != 0) {
      l.Service = TableServices->Parent;
      l.Classe = 0;
    }
    // The row is made current again before it is overwritten, as the lookups came in between.
    AllerAEnregistrement(t, r);
    *t = l;
    ModifierEnregistrement(t);
  }
  // Read through index 1 only once all the keys are rewritten. This order decides the order of
  // subjects, levels, teachers and services in the graph. The rows are copied because the next
  // loop moves the current records.
  std::vector<TypeLigneService> lignes;
  for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1))
    if (t->SousMatiere == 0) lignes.push_back(*t);
  for (const TypeLigneService& l : lignes) {
    AllerAEnregistrement(TableServices, l.Service);
    if (StatutTable != StatutTrouve) continue;
    const uint32_t professeur = TableServices->Professeur;
    // Services whose subject is not found are gathered under equivalence 0.
    uint32_t equivalence = 0;
    if (TableMatieres != nullptr) {
      GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
      AllerAEnregistrement(TableMatieres, TableServices->Matiere);
      if (StatutTable == StatutTrouve) equivalence = TableMatieres->MetaMatiere;
    }
    AllerAEnregistrement(TableServices, l.Service);
    // The colour comes from the teacher's place in Ordre, so a teacher keeps it from one column to
    // the next.
    AjouterService(equivalence, professeur, CouleurEmplacementGraphe(EmplacementProfesseur(professeur, Ordre)));
  }
  // Empty records give no column.
  for (std::size_t m = 0; m < TableGrapheProfesseurs.size(); ++m)
    if (TableGrapheProfesseurs[m].Vide == 0)
      for (std::size_t n = 0; n < TableGrapheProfesseurs[m].Niveaux.size(); ++n) Colonnes.push_back({m, n});
}

int NombreColonnesGrapheProfesseurs() { return static_cast<int>(Colonnes.size()); }

// Columns count from 0; outside the range the result is null. The pointer holds until the table is
// next cleared or recalculated.
const TypeGrapheProfesseursMatiere* MatiereColonneProfesseurs(int Colonne) {
  if (Colonne < 0 || Colonne >= NombreColonnesGrapheProfesseurs()) return nullptr;
  return &TableGrapheProfesseurs[Colonnes[static_cast<std::size_t>(Colonne)].Matiere];
}

// The range check is left to MatiereColonneProfesseurs: Colonnes is indexed only once a subject
// came back.
const TypeNiveauProfesseurs* NiveauColonneProfesseurs(int Colonne) {
  const TypeGrapheProfesseursMatiere* m = MatiereColonneProfesseurs(Colonne);
  return m != nullptr ? &m->Niveaux[Colonnes[static_cast<std::size_t>(Colonne)].Niveau] : nullptr;
}

int NombreObjetsColonneProfesseurs(int Colonne) {
  const TypeNiveauProfesseurs* n = NiveauColonneProfesseurs(Colonne);
  int total = 0;
  if (n != nullptr)
    for (const TypeProfesseurServices& p : n->Professeurs) total += static_cast<int>(p.Services.size());
  return total;
}

// Objects are numbered from 0 across the teachers of the column. With teachers of 2 and 3
// services, object 3 passes the first teacher, becomes 1, and gives the second service of the
// second teacher. Past the last service, an empty object is returned.
ObjetGrapheProfesseur ObjetColonneProfesseurs(int Colonne, int Objet) {
  const TypeNiveauProfesseurs* n = NiveauColonneProfesseurs(Colonne);
  if (n == nullptr || Objet < 0) return {};
  for (const TypeProfesseurServices& p : n->Professeurs) {
    if (Objet < static_cast<int>(p.Services.size())) return {&p, &p.Services[static_cast<std::size_t>(Objet)]};
    Objet -= static_cast<int>(p.Services.size());
  }
  return {};
}
