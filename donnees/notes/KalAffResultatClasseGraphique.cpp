/*
 * Computes the data that the class results graphs plot, from averages of students, services and
 * levels. CalculerGraphes recalculates the current service list, gives its rows new sort keys and
 * hands them in that order to AjouterAuGrapheClasse and, when a single student is selected, to
 * AjouterAEvolution. The column and gap functions then read the finished tables and return
 * pointers into them, which hold only until the next rebuild or clearing. Much of the code works
 * on the current record of shared tables, so position guards and repeated seeks surround the calls
 * that may move them.
 */
#include "KalAffResultatClasseGraphique.h"

#include "KalAffResultat.h"
#include "KalAffService.h"
#include "KalClasse.h"
#include "KalDonneesProfesseur.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalMetaMatiere.h"
#include "KalMoyenne.h"
#include "KalRelationClasseEleve.h"
#include "KalRelationGroupeEleve.h"
#include "KalNiveau.h"
#include "KalPeriode.h"
#include "KalService.h"
#include "Traduc.h"
#include "TableInd.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

// The level averages and the services' distributions kept while a GardeCalculsGraphes lives.
std::unique_ptr<std::map<std::pair<uint32_t, uint32_t>, TypeMoyenneNiveau>> MoyennesNiveauGardees;
// The optional flag is part of the key because it changes the distribution; the stored pair is the
// distribution and the number of students. The period selection is not part of the key.
std::unique_ptr<std::map<std::pair<uint32_t, bool>, std::pair<TypeHistogramme, int32_t>>> RepartitionsGardees;

constexpr TCouleur Palette[7] = {0x0000FFFF, 0x0000FF00, 0x00FF66FF, 0x00FFFF00, 0x0000CCFF, 0x00FF99CC, 0x006666FF};
// Special codes start here; they are never plotted.
constexpr uint16_t PremierCodeSpecial = 0xFFF3;

}  // namespace

// A note holds its whole points times 256 plus its hundredths, so 12.50 is 12 * 256 + 50 = 3122.
// The result is reset first, which means the early returns leave zero bounds behind them.
void HistogrammeMoyennes(TypeHistogramme& Histogramme, bool Facultatif, const AccumulateurNotes& Acc) {
  TypeHistogramme& h = Histogramme;
  h = TypeHistogramme{};
  h.Moyenne = MoyenneAccumulateur(Acc, false, CoefficientUn, CoefficientUn, ArrondiAucun);
  // This return comes before Valeurs gets its buckets, so the vector stays empty here, whereas a
  // set without notes gets 20 zero counts. Code that reads the buckets must allow for both.
  if (Facultatif && EstNote(h.Moyenne) && h.Moyenne < NoteDix) {
    h.Moyenne = NoteSansResultat;
    return;
  }
  h.Valeurs.assign(NombreTranchesHistogramme, 0);
  if (IndiceNoteMaximale(Acc) < 0) return;
  const auto haute = static_cast<uint16_t>(NoteMaximale(Acc));
  const auto basse = static_cast<uint16_t>(NoteMinimale(Acc));
  // The upper bound is rounded up and the lower one down. A highest note of 14.25 is 3609, which
  // gives 14 with 25 left over and so 15; a highest of exactly 14.00 stays 14. A lowest of 7.80
  // gives 7.
  h.PointHaut = static_cast<int16_t>(haute / 256 + (haute % 256 != 0 ? 1 : 0));
  h.PointBas = static_cast<int16_t>(basse / 256);
  // Equal whole values fill the bucket under them: the range shows it (never an empty graph).
  if (h.PointHaut <= h.PointBas) {
    // When every note is 12.00 both bounds are 12, and the range becomes 11 to 12, matching the
    // bucket the notes go into. When every note is 0.00 there is nothing below, so the range
    // becomes 0 to 1.
    if (h.PointHaut > 0)
      h.PointBas = static_cast<int16_t>(h.PointHaut - 1);
    else
      h.PointHaut = 1;
  }
  for (uint16_t i = 0; i < Acc.Longueur; ++i) {
    const uint16_t v = Acc.Notes[i];
    if (v >= PremierCodeSpecial) continue;
    // With a highest note of 14.00, a 12.00 goes into bucket 12 and the 14.00 into bucket 13. If
    // 12.00 is itself the highest, it goes into bucket 11.
    int tranche = v / 256;
    // The top bucket is closed on both sides: a whole highest value goes one bucket down.
    if (v % 256 == 0 && v == haute) --tranche;
    // A highest note of 0.00 has just been moved to bucket -1 and comes back to bucket 0. Values
    // above 20.00 end up in the last bucket.
    tranche = std::clamp(tranche, 0, NombreTranchesHistogramme - 1);
    ++h.Valeurs[static_cast<std::size_t>(tranche)];
    h.MaxValeurs = std::max<uint32_t>(h.MaxValeurs, h.Valeurs[static_cast<std::size_t>(tranche)]);
  }
}

// Takes the level from the current service, then looks in the kept averages before seeking the
// level's record. Only a level that was found is stored, so a failed search is made again at the
// next call.
void MoyenneNiveauDuService(uint32_t Equivalence, TypeMoyenneNiveau& Niveau) {
  Niveau = TypeMoyenneNiveau{};
  if (TableServices == nullptr || TableNiveaux == nullptr || NumeroEnregistrement(TableServices) == 0) return;
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  GardePosition gardeNiveaux(EmpilerPositionNiveaux, DepilerPositionNiveaux);
  const uint32_t niveau = NiveauDuService();
  if (niveau == 0) return;
  if (MoyennesNiveauGardees) {
    const auto i = MoyennesNiveauGardees->find({niveau, Equivalence});
    if (i != MoyennesNiveauGardees->end()) {
      Niveau = i->second;
      return;
    }
  }
  AllerAEnregistrement(TableNiveaux, niveau);
  if (StatutTable != StatutTrouve) return;
  Niveau.Niveau = niveau;
  Niveau.Nom = TableNiveaux->Nom.EnQString().left(6);
  ValeurNote b = NoteSansResultat, n = NoteSansResultat, e = NoteSansResultat;
  // The level is not passed as an argument: the record sought above must still be current at this
  // call. Of the three averages only the net one is kept.
  MoyennesNiveauMatiere(Equivalence, 0, b, n, e);
  Niveau.Moyenne = n;
  if (MoyennesNiveauGardees) MoyennesNiveauGardees->emplace(std::pair{niveau, Equivalence}, Niveau);
}

// Guards may be nested. The first finds no map, creates both and becomes their owner; an inner one
// finds them in place, shares them and leaves them alone when it ends.
GardeCalculsGraphes::GardeCalculsGraphes() : FProprietaire(!MoyennesNiveauGardees) {
  if (!FProprietaire) return;
  MoyennesNiveauGardees = std::make_unique<std::map<std::pair<uint32_t, uint32_t>, TypeMoyenneNiveau>>();
  RepartitionsGardees = std::make_unique<std::map<std::pair<uint32_t, bool>, std::pair<TypeHistogramme, int32_t>>>();
}

GardeCalculsGraphes::~GardeCalculsGraphes() {
  if (!FProprietaire) return;
  MoyennesNiveauGardees.reset();
  RepartitionsGardees.reset();
}

// Slots count from 1 and the colours repeat after seven: slot 8 gives (8 - 1) % 7 = 0, the colour
// of slot 1. A resource without a slot gets that colour too.
TCouleur CouleurEmplacementGraphe(uint32_t Emplacement) {
  return Emplacement == 0 ? Palette[0] : Palette[(Emplacement - 1) % 7];
}

// ---------------------------------------------------------------------------------------------
// The class graphs' table.

std::vector<TypeGrapheMatiere> TableGrapheMatieres;
uint8_t AvecRepartition = 1, AvecMoyenneClasse = 1, AvecMoyenneNiveau = 1;
std::vector<TypeGrapheEvolution> TableGrapheEvolution;

// Indice counts from 0 while the default text counts from 1, so index 1 gives "Trimestre2". An
// index outside the notation type's periods gives an empty text.
QString TexteTitrePeriode(int Indice) {
  if (TypeNotationCourant == 1 && Indice >= 0 && Indice < 3) {
    static const char* const Cles[3] = {"KalAffResultatClasseGraphiqueT1", "KalAffResultatClasseGraphiqueT2",
                                        "KalAffResultatClasseGraphiqueT3"};
    return Traduire(Cles[Indice], QStringLiteral("Trimestre%1").arg(Indice + 1));
  }
  if (TypeNotationCourant == 2 && Indice >= 0 && Indice < 2) {
    static const char* const Cles[2] = {"KalAffResultatClasseGraphiqueS1", "KalAffResultatClasseGraphiqueS2"};
    return Traduire(Cles[Indice], QStringLiteral("Semestre%1").arg(Indice + 1));
  }
  return {};
}

int NombrePeriodesNotation() { return TypeNotationCourant == 1 ? 3 : TypeNotationCourant == 2 ? 2 : 0; }

// Saves the three globals that Choisir overwrites. The notation type is remembered with them, so
// the destructor writes the choice back into the entry it was read from even if the current type
// has changed. The modulo keeps that entry between 0 and 4.
GardeSelectionPeriode::GardeSelectionPeriode()
    : FMode(ModeSelectionPeriode), FType(TypeNotationCourant), FChoix(PeriodeChoisieParType[TypeNotationCourant % 5]),
      FCourante(PeriodeCourante) {}

GardeSelectionPeriode::~GardeSelectionPeriode() {
  ModeSelectionPeriode = FMode;
  PeriodeChoisieParType[FType % 5] = FChoix;
  PeriodeCourante = FCourante;
}

// The stored choice is shifted by 2 except for type 3: index 0 is stored as 2 for trimesters.
// PeriodeCourante is worked out last, once the mode and the choice are in place.
void GardeSelectionPeriode::Choisir(int Indice) {
  ModeSelectionPeriode = 2;
  PeriodeChoisieParType[FType % 5] = FType == 3 ? Indice : Indice + 2;
  PeriodeCourante = PeriodeCouranteDuType(FType);
}

namespace {

// The largest 32-bit signed value, so that no colour slot can sort after a group.
constexpr int32_t CleGroupe = 2147483647;

// Table and OrdreClasses are borrowed from the caller. Eleves is either empty, meaning the graph
// is about classes, or holds at least one real student; CalculerGraphes ensures this, and
// AjouterAuGrapheClasse tells the two cases apart by it.
struct ContexteGraphe {
  std::vector<TypeGrapheMatiere>* Table;  // the table built
  const std::vector<uint32_t>* OrdreClasses;
  std::vector<uint32_t> Eleves;  // the selected students in slot order, 0 for a free slot
  uint32_t Niveau = 0;  // the level shared by the selected classes
};

// Slots are returned from 1 because 0 means not found. Number 0 is refused explicitly, otherwise
// it would match a free place in the list.
uint32_t Emplacement(uint32_t Numero, const std::vector<uint32_t>& Ordre) {
  for (std::size_t i = 0; i < Ordre.size(); ++i)
    if (Ordre[i] == Numero && Numero != 0) return static_cast<uint32_t>(i + 1);
  return 0;
}

// Only notes the record number; the work on each student is done after the walk, when moving the
// tables can no longer disturb it.
bool NoterEleveGraphe(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableEleves));
  return false;
}

// The students of the row's group, or of its class today.
std::vector<uint32_t> ElevesDeLaLigne(const TypeService& Service) {
  std::vector<uint32_t> v;
  // The group takes precedence when the service carries both a group and a class. A record that is
  // not found leaves the list empty.
  if (Service.Groupe != 0 && TableGroupes != nullptr) {
    GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
    AllerAEnregistrement(TableGroupes, Service.Groupe);
    if (StatutTable == StatutTrouve) ParcourirElevesVusDuGroupe(NoterEleveGraphe, &v);
  } else if (Service.Classe != 0 && TableClasses != nullptr) {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, Service.Classe);
    const TypeDate aujourdhui = AujourdhuiAppartenances();
    if (StatutTable == StatutTrouve) ParcourirElevesVusDeLaClasse(NoterEleveGraphe, &v, aujourdhui, aujourdhui);
  }
  return v;
}

// The same limit as PremierCodeSpecial, since above 0xFFF2 means from 0xFFF3 on. The cast makes
// the comparison unsigned.
bool SansMoyenne(ValeurNote Valeur) { return static_cast<uint16_t>(Valeur) > 0xFFF2; }

// One usable service is enough to make the subject non-empty. With students selected, that same
// service must also have an average for at least one of them; the two conditions may not be met by
// different services.
bool MatiereVide(const TypeGrapheMatiere& m, bool AvecEleves) {
  for (const TypeInfosRessource& r : m.Ressources)
    for (const TypeInfosMatiere& x : r.Matieres)
      for (const TypeGrapheService& s : x.Services)
        if (!SansMoyenne(s.Histogramme.Moyenne) &&
            (!AvecEleves || std::any_of(s.Eleves.begin(), s.Eleves.end(),
                                        [](const TypeGrapheEleve& e) { return !SansMoyenne(e.Moyenne); })))
          return false;
  return true;
}

// The equivalence of a service-list row's subject; 0 when it has none.
uint32_t EquivalenceLigne(const TypeLigneService& Ligne) {
  if (TableMatieres == nullptr) return 0;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  return AllerPositionNom(TableMatieres, Ligne.Matiere) ? TableMatieres->MetaMatiere : 0;
}

// The current row of the service list, its service current, into the table.
void AjouterAuGrapheClasse(const TypeLigneService& Ligne, const ContexteGraphe& c) {
  // The row goes down four levels, equivalence, class or group, subject text and service, and each
  // missing one is created on the way. The service and its number are copied first because the
  // calls below may move TableServices.
  const TypeService service = *TableServices;
  const uint32_t numero = NumeroEnregistrement(TableServices);
  const bool facultatif = Ligne.Facultatif != 0;
  const uint32_t equivalence = EquivalenceLigne(Ligne);
  std::vector<TypeGrapheMatiere>& table = *c.Table;
  auto m = std::find_if(table.begin(), table.end(),
                        [equivalence](const TypeGrapheMatiere& x) { return x.Equivalence == equivalence; });
  if (m == table.end()) {
    TypeGrapheMatiere nouveau;
    nouveau.Equivalence = equivalence;
    CouleurNomMetaMatiere(equivalence, nouveau.Couleur, nouveau.Nom);
    MoyenneNiveauDuService(equivalence, nouveau.Niveau);
    // The texts built further down take no service argument and rely on the current one, hence
    // this return to the row's service after the calls for the colour and the level average.
    AllerAEnregistrement(TableServices, numero);
    // Visibility and order are looked up per level, and level 1 stands in when the selected
    // classes give none.
    const uint32_t niveau = c.Niveau != 0 ? c.Niveau : 1;
    nouveau.Affichee = EquivalenceVisibleNiveau(equivalence, niveau) ? 1 : 0;
    nouveau.Ordre = OrdreEquivalenceNiveau(equivalence, niveau);
    table.push_back(std::move(nouveau));
    m = table.end() - 1;
  }
  const bool avecEleves = !c.Eleves.empty();
  // The class or group entry.
  auto r = std::find_if(m->Ressources.begin(), m->Ressources.end(), [&Ligne](const TypeInfosRessource& x) {
    // A row with both a group and a class is matched by its group alone. A row with neither
    // matches no entry.
    return Ligne.Groupe != 0 ? x.PositionGroupe == Ligne.Groupe : Ligne.Classe != 0 && x.PositionClasse == Ligne.Classe;
  });
  TypeInfosRessource nouvelleRessource;
  const bool ressourceNouvelle = r == m->Ressources.end();
  if (ressourceNouvelle) {
    TexteServiceEleve(false, nouvelleRessource.Nom);
    nouvelleRessource.PositionGroupe = Ligne.Groupe;
    nouvelleRessource.PositionClasse = Ligne.Groupe != 0 ? 0 : Ligne.Classe;
    nouvelleRessource.Couleur = Ligne.Groupe != 0 ? CouleurGroupeGraphe
                                                  : CouleurEmplacementGraphe(Emplacement(service.Classe, *c.OrdreClasses));
  }
  // The reference leads either to the entry already in the table or to the one being prepared, so
  // the code below fills both alike. Nothing is added to Ressources before the end, which keeps
  // the found iterator valid.
  TypeInfosRessource& ressource = ressourceNouvelle ? nouvelleRessource : *r;
  QString texte, court;
  TexteServiceMatiere(texte);
  TexteServiceMatiereCourt(court);
  AllerAEnregistrement(TableServices, numero);
  // Subjects are matched by their full text, not by record, so services whose texts are equal
  // share one entry.
  auto x = std::find_if(ressource.Matieres.begin(), ressource.Matieres.end(),
                        [&texte](const TypeInfosMatiere& y) { return y.Texte == texte; });
  TypeInfosMatiere nouvelleMatiere;
  const bool matiereNouvelle = x == ressource.Matieres.end();
  if (matiereNouvelle) {
    nouvelleMatiere.Texte = texte;
    nouvelleMatiere.TexteCourt = court;
  }
  TypeInfosMatiere& matiere = matiereNouvelle ? nouvelleMatiere : *x;
  // A service without a parent is its own root; otherwise the parent is. If service 15 has 12 as
  // its parent, both lead to root 12 and count as one in the test below.
  const uint32_t racine = service.EstService != 0 && service.Parent == 0 ? numero : service.Parent;
  // A group service is entered once, however many of its per-class parts the list holds.
  const bool deja = std::any_of(matiere.Services.begin(), matiere.Services.end(),
                                [racine](const TypeGrapheService& s) { return s.ServiceRacine == racine; });
  if (!deja) {
    TypeGrapheService s;
    s.ServiceRacine = racine;
    const std::pair<uint32_t, bool> cle{numero, facultatif};
    if (RepartitionsGardees && RepartitionsGardees->contains(cle)) {
      const auto& gardee = RepartitionsGardees->at(cle);
      s.Histogramme = gardee.first;
      s.NombreEleves = gardee.second;
    } else {
      const std::vector<uint32_t> eleves = ElevesDeLaLigne(service);
      AllerAEnregistrement(TableServices, numero);
      std::vector<MoyennesDEleve> moyennes;
      MoyennesElevesService(numero, 0, true, true, eleves, moyennes);
      AccumulateurLocal acc;
      // Each student's net average enters with the same coefficient, so the service's average is a
      // plain mean over students.
      for (const MoyennesDEleve& e : moyennes) AjouterNoteAccumulateur(e.Nette, CoefficientUn, facultatif, acc.Acc);
      HistogrammeMoyennes(s.Histogramme, facultatif, acc.Acc);
      // Counts the students on the list, including those who have no average and so appear in no
      // bucket.
      s.NombreEleves = static_cast<int32_t>(eleves.size());
      if (RepartitionsGardees) RepartitionsGardees->emplace(cle, std::pair{s.Histogramme, s.NombreEleves});
    }
    // A service without an average is not stored. The duplicate test does not know it either, so a
    // later row with the same root is tried again.
    if (!SansMoyenne(s.Histogramme.Moyenne)) {
      if (avecEleves) {
        GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
        const TypeDate aujourdhui = AujourdhuiAppartenances();
        // The colour follows the place in the list, free places included: in {45, 0, 78} student
        // 78 keeps the colour of slot 3 although only two students are drawn.
        for (std::size_t i = 0; i < c.Eleves.size(); ++i) {
          const uint32_t e = c.Eleves[i];
          if (e == 0) continue;
          AllerAEnregistrement(TableEleves, e);
          if (StatutTable != StatutTrouve || !EleveSuitService(racine, aujourdhui)) continue;
          // The attendance test may have moved the student table, and both the name and the
          // average below are those of the current student.
          AllerAEnregistrement(TableEleves, e);
          TypeGrapheEleve g;
          QString nom;
          NomPrenomEleve(nom);
          g.Nom = nom;
          g.Couleur = CouleurEmplacementGraphe(static_cast<uint32_t>(i + 1));
          g.Eleve = e;
          ValeurNote b = NoteSansResultat, n = NoteSansResultat, x2 = NoteSansResultat;
          MoyennesEleveService(numero, 0, true, true, b, n, x2);
          // The rule applied to the service's distribution holds for the student as well: 9.50 in
          // an optional service counts as no result. The student is still added, without an
          // average.
          if (facultatif && EstNote(n) && n < NoteDix) n = NoteSansResultat;
          g.Moyenne = n;
          s.Eleves.push_back(std::move(g));
        }
      }
      matiere.Services.push_back(std::move(s));
    }
  }
  AllerAEnregistrement(TableServices, numero);
  // The subject must be added before the next line: a new class or group is kept only if it holds
  // a subject, and adding it first would lose the one just built. Entries that received no service
  // are dropped here.
  if (matiereNouvelle && !nouvelleMatiere.Services.empty()) ressource.Matieres.push_back(std::move(nouvelleMatiere));
  if (ressourceNouvelle && !nouvelleRessource.Matieres.empty()) m->Ressources.push_back(std::move(nouvelleRessource));
  // Worked out again after each row, since a later row may bring the first usable average to a
  // subject that was empty so far.
  m->Vide = m->Ressources.empty() || MatiereVide(*m, avecEleves) ? 1 : 0;
}

// The current row of the service list, its service current, into the evolution of the student.
void AjouterAEvolution(const TypeLigneService& Ligne, uint32_t Eleve, uint32_t Niveau) {
  const TypeService service = *TableServices;
  const uint32_t numero = NumeroEnregistrement(TableServices);
  const bool facultatif = Ligne.Facultatif != 0;
  const uint32_t equivalence = EquivalenceLigne(Ligne);
  auto m = std::find_if(TableGrapheEvolution.begin(), TableGrapheEvolution.end(),
                        [equivalence](const TypeGrapheEvolution& x) { return x.Equivalence == equivalence; });
  if (m == TableGrapheEvolution.end()) {
    TypeGrapheEvolution nouveau;
    nouveau.Equivalence = equivalence;
    CouleurNomMetaMatiere(equivalence, nouveau.Couleur, nouveau.Nom);
    nouveau.Affichee = EquivalenceVisibleNiveau(equivalence, Niveau) ? 1 : 0;
    nouveau.Ordre = OrdreEquivalenceNiveau(equivalence, Niveau);
    TableGrapheEvolution.push_back(std::move(nouveau));
    m = TableGrapheEvolution.end() - 1;
  }
  TypeInfosServiceEleve e;
  e.ServiceRacine = service.EstService != 0 && service.Parent == 0 ? numero : service.Parent;
  // The label comes from the root service's subject, so a sub-service bears the name of its
  // parent's. This moves TableServices, which the period loop puts back on the row's own service.
  AllerAEnregistrement(TableServices, e.ServiceRacine);
  if (StatutTable == StatutTrouve && TableMatieres != nullptr) {
    const uint32_t matiere = TableServices->Matiere;
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    AllerAEnregistrement(TableMatieres, matiere);
    if (StatutTable == StatutTrouve) e.Libelle = TableMatieres->Libelle.EnQString();
  }
  {
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    // The guard lives in this inner block so that the user's period selection is restored as soon
    // as the loop ends, before the rest of the row is handled.
    GardeSelectionPeriode periode;
    for (int i = 0; i < NombrePeriodesNotation(); ++i) {
      periode.Choisir(i);
      TypeMoyennePeriode p;
      // Every period gets an entry, even without an average, so the index in Periodes is the
      // period's index for each service.
      p.Titre = TexteTitrePeriode(i).left(20);
      // The average below takes its student from the current record, so the student and the
      // service are sought again at each turn, after the period has been switched.
      AllerAEnregistrement(TableEleves, Eleve);
      AllerAEnregistrement(TableServices, numero);
      if (StatutTable == StatutTrouve) {
        ValeurNote b = NoteSansResultat, n = NoteSansResultat, x = NoteSansResultat;
        MoyennesEleveService(numero, 0, true, true, b, n, x);
        if (facultatif && EstNote(n) && n < NoteDix) n = NoteSansResultat;
        p.Moyenne = n;
      }
      e.Periodes.push_back(std::move(p));
    }
  }
  AllerAEnregistrement(TableServices, numero);
  m->Services.push_back(std::move(e));
  // A single average in one period of one service is enough to show the subject.
  m->Vide = std::all_of(m->Services.begin(), m->Services.end(), [](const TypeInfosServiceEleve& s) {
    return std::all_of(s.Periodes.begin(), s.Periodes.end(), [](const TypeMoyennePeriode& p) { return SansMoyenne(p.Moyenne); });
  }) ? 1 : 0;
}

}  // namespace

void ViderGraphesClasse() {
  TableGrapheMatieres.clear();
  TableGrapheEvolution.clear();
}

namespace {

// Builds Table, and with AvecEvolution the evolution of one chosen student.
void CalculerGraphes(const TypeTableauIndices& Classes, const std::vector<uint32_t>& OrdreClasses,
                     const TypeTableauIndices& Eleves, std::vector<TypeGrapheMatiere>& Table, bool AvecEvolution) {
  if (ListeServicesCourante == nullptr || TableServices == nullptr) return;
  ContexteGraphe c{&Table, &OrdreClasses, {}, 0};
  TypeTableauIndices ids;
  InitialiserEnsemble(ids);
  for (uint32_t i = 1; i <= Eleves.Nombre; ++i) {
    // Free places go into c.Eleves to keep the colours in place, while ids receives only real
    // students for the service list.
    c.Eleves.push_back(Eleves[i]);
    if (Eleves[i] != 0) AjouterElement(Eleves[i], ids);
  }
  // If all places are free the list is emptied, and the graph falls back to the classes.
  if (ids.Nombre == 0) c.Eleves.clear();
  const bool evolution = AvecEvolution && (TypeNotationCourant == 1 || TypeNotationCourant == 2);
  // The evolution is followed only when exactly one student remains and the notation type is
  // divided into trimesters or semesters.
  const uint32_t seul = evolution && ids.Nombre == 1 ? ids[1] : 0;
  c.Niveau = NiveauDesClassesSelectionnees(Classes);
  GardePosition gardeClasses(EmpilerPositionClasses, DepilerPositionClasses);
  GardePosition gardeEquivalences(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  GardePosition gardeMatieres(EmpilerPositionMatieres, DepilerPositionMatieres);
  GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  // With students the list is made for them, under kind 5; otherwise it is made for the classes,
  // under kind 3.
  CalculerListeServices(ids.Nombre > 0 ? 5 : 3, ids.Nombre > 0 ? ids : Classes);
  LibererEnsemble(ids);
  TypeLigneService* t = ListeServicesCourante->Lignes;
  if (t == nullptr) return;
  // Order keys: the class's colour slot, groups last; a per-class part stands for its group service.
  std::vector<uint32_t> numeros;
  // The record numbers are collected first because the loop seeks and rewrites rows in the same
  // table, which would upset a walk in progress.
  for (PremierEnregistrement(t, 0); StatutTable > 0; EnregistrementSuivant(t, 0)) numeros.push_back(NumeroEnregistrement(t));
  for (uint32_t r : numeros) {
    AllerAEnregistrement(t, r);
    TypeLigneService l = *t;
    AllerAEnregistrement(TableServices, l.Service);
    if (StatutTable != StatutTrouve) continue;
    const TypeService s = *TableServices;
    // A class in colour slot 2 gets key 2, and a class absent from OrdreClasses gets 0.
    l.CleTri1Nombre = l.Groupe != 0 ? CleGroupe : static_cast<int32_t>(Emplacement(s.Classe, OrdreClasses));
    // The parts of a group service are all turned into their parent, with no class. They then lead
    // to one root, which AjouterAuGrapheClasse enters once.
    if (l.Classe != 0 && l.Groupe != 0 && s.EstService != 0 && s.Parent != 0) {
      l.Service = s.Parent;
      l.Classe = 0;
    }
    // The changes were made on a copy. The row is made current again before the copy is written
    // over it, so that the update reaches this record.
    AllerAEnregistrement(t, r);
    *t = l;
    ModifierEnregistrement(t);
  }
  // This second pass follows index 1, which reflects the new keys, and so fixes the order in which
  // entries are created in the graph table.
  std::vector<uint32_t> ordre;
  for (PremierEnregistrement(t, 1); StatutTable > 0; EnregistrementSuivant(t, 1)) ordre.push_back(NumeroEnregistrement(t));
  for (uint32_t r : ordre) {
    AllerAEnregistrement(t, r);
    const TypeLigneService l = *t;
    AllerAEnregistrement(TableServices, l.Service);
    if (StatutTable != StatutTrouve) continue;
    AjouterAuGrapheClasse(l, c);
    if (seul != 0) {
      AllerAEnregistrement(TableServices, l.Service);
      AjouterAEvolution(l, seul, c.Niveau != 0 ? c.Niveau : 1);
    }
  }
}

}  // namespace

void CalculerGraphesClasse(const TypeTableauIndices& Classes, const std::vector<uint32_t>& OrdreClasses,
                           const TypeTableauIndices& Eleves) {
  ViderGraphesClasse();
  CalculerGraphes(Classes, OrdreClasses, Eleves, TableGrapheMatieres, true);
}

// Only the graph table is separate from the screen's: the list behind ListeServicesCourante is
// recalculated and given new keys here as well.
void CalculerGraphesDocument(const TypeTableauIndices& Classes, const std::vector<uint32_t>& OrdreClasses,
                             const TypeTableauIndices& Eleves, std::vector<TypeGrapheMatiere>& Table) {
  Table.clear();
  CalculerGraphes(Classes, OrdreClasses, Eleves, Table, false);
}

std::vector<const TypeGrapheMatiere*> ColonnesGrapheClasse() { return ColonnesGrapheClasse(TableGrapheMatieres); }

// The pointers lead into Table and are lost when it is rebuilt or cleared. Records with equal
// Ordre stay in the order they were met.
std::vector<const TypeGrapheMatiere*> ColonnesGrapheClasse(const std::vector<TypeGrapheMatiere>& Table) {
  std::vector<const TypeGrapheMatiere*> v;
  for (const TypeGrapheMatiere& m : Table)
    if (m.Affichee != 0 && m.Vide == 0) v.push_back(&m);
  std::stable_sort(v.begin(), v.end(), [](const TypeGrapheMatiere* a, const TypeGrapheMatiere* b) { return a->Ordre < b->Ordre; });
  return v;
}

int NombreColonnesGraphe() { return static_cast<int>(ColonnesGrapheClasse().size()); }

std::vector<const TypeGrapheEvolution*> ColonnesGrapheEvolution() {
  std::vector<const TypeGrapheEvolution*> v;
  for (const TypeGrapheEvolution& m : TableGrapheEvolution)
    if (m.Affichee != 0 && m.Vide == 0) v.push_back(&m);
  std::stable_sort(v.begin(), v.end(), [](const TypeGrapheEvolution* a, const TypeGrapheEvolution* b) { return a->Ordre < b->Ordre; });
  return v;
}

int NombreColonnesEvolution() { return static_cast<int>(ColonnesGrapheEvolution().size()); }

namespace {

// Flattens a column's nested entries into one numbered list, rebuilt at each call. The nesting
// order fixes the object numbers, so NombreObjetsColonneGraphe and ObjetColonneGraphe agree as
// long as the table is unchanged.
std::vector<ObjetGrapheClasse> ObjetsColonne(int Colonne) {
  std::vector<ObjetGrapheClasse> v;
  const std::vector<const TypeGrapheMatiere*> colonnes = ColonnesGrapheClasse();
  if (Colonne < 0 || Colonne >= static_cast<int>(colonnes.size())) return v;
  const TypeGrapheMatiere* g = colonnes[static_cast<std::size_t>(Colonne)];
  for (const TypeInfosRessource& r : g->Ressources)
    for (const TypeInfosMatiere& m : r.Matieres)
      for (const TypeGrapheService& s : m.Services) v.push_back({&r, &m, &s, g});
  return v;
}

}  // namespace

int NombreObjetsColonneGraphe(int Colonne) { return static_cast<int>(ObjetsColonne(Colonne).size()); }

// An object number out of range gives an object whose four pointers are null, so callers have to
// test before following them.
ObjetGrapheClasse ObjetColonneGraphe(int Colonne, int Objet) {
  const std::vector<ObjetGrapheClasse> v = ObjetsColonne(Colonne);
  return Objet >= 0 && Objet < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(Objet)] : ObjetGrapheClasse{};
}

std::vector<ObjetGrapheClasse> ColonnesEcartGraphe() {
  std::vector<ObjetGrapheClasse> v;
  for (const TypeGrapheMatiere* m : ColonnesGrapheClasse())
    for (const TypeInfosRessource& r : m->Ressources)
      for (const TypeInfosMatiere& x : r.Matieres)
        for (const TypeGrapheService& s : x.Services)
          if (s.Eleves.empty() || static_cast<uint16_t>(s.Eleves.front().Moyenne) < PremierCodeSpecial) v.push_back({&r, &x, &s, m});
  return v;
}

int EcartMaximalGraphe() { return EcartMaximalGraphe(TableGrapheMatieres); }

int EcartMaximalGraphe(const std::vector<TypeGrapheMatiere>& Table) {
  int dessus = 0, dessous = 0;
  auto noter = [&dessus, &dessous](ValeurNote Valeur, ValeurNote Reference) {
    if (SansMoyenne(Valeur) || SansMoyenne(Reference)) return;
    // Both notes are turned into hundredths first, because their raw form counts 256 per point.
    // For 12.50 against 10.75 this gives 1250 - 1075 = 175, hence 1 whole point; the raw
    // difference, 3122 - 2635 = 487, would mean nothing.
    const int ecart = static_cast<uint16_t>(Valeur) / 256 * 100 + static_cast<uint16_t>(Valeur) % 256 -
                      (static_cast<uint16_t>(Reference) / 256 * 100 + static_cast<uint16_t>(Reference) % 256);
    if (ecart >= 0)
      dessus = std::max(dessus, ecart / 100);
    else
      dessous = std::max(dessous, -ecart / 100);
  };
  for (const TypeGrapheMatiere* m : ColonnesGrapheClasse(Table))
    for (const TypeInfosRessource& r : m->Ressources)
      for (const TypeInfosMatiere& x : r.Matieres)
        for (const TypeGrapheService& s : x.Services) {
          // Without students a service's average is measured against its level's; with students,
          // each one is measured against the service's average.
          if (s.Eleves.empty())
            noter(s.Histogramme.Moyenne, m->Niveau.Moyenne);
          else
            for (const TypeGrapheEleve& e : s.Eleves) noter(e.Moyenne, s.Histogramme.Moyenne);
        }
  // The larger side counts for both: 1 point above and 3 below give 2 * 3 + 4 = 10 rows.
  return 2 * std::max(dessus, dessous) + 4;
}
