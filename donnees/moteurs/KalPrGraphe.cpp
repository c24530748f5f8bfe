/*
 * Lists the documents of the graph print, builds the graph data of one document, cuts it into
 * pages and words its titles. Callers set DocumentsGraphe and GenreGraphe, pass the request
 * through FixerDemandeGraphe, then for each document number from 1 call PreparerDocumentGraphe
 * before RepartirGrapheEnPages, which measures the data just built. The state is global, so one
 * document is held at a time and preparing the next replaces it. Table lookups save and restore
 * the current record around each move.
 */
#include "KalPrGraphe.h"

#include <algorithm>
#include <utility>

#include "KalAffService.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalNiveau.h"
#include "KalRelationClasseEleve.h"
#include "Longset.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

int32_t GenreGraphe = 1;
uint8_t DocumentsGraphe = 0;
QString PrefixeTitreGraphe;
QString PoliceGraphe = QStringLiteral("Arial");
// When 0, TitrePageGraphe gives the prefix alone.
uint8_t AjouterIdentiteGraphe = 1;
std::vector<TypeGrapheMatiere> DonneesGrapheImpression;
std::vector<LigneGraphe> PagesGraphe;
int32_t NombrePagesGraphe = 0;

namespace {

// Index of the class list in the request's selections, displayed flags and rows.
constexpr uint8_t ListeDesClasses = 3;

// The print's own service list: the screens' list is left as it is.
TypeListeServices ListeServicesGraphe;

// The documents of the last listing and the choice they were listed for.
std::vector<uint32_t> Documents;
// Compared with DocumentsGraphe to decide on a new listing. It records the choice only, so a
// changed request has to come through FixerDemandeGraphe, which lists again in every case.
uint8_t DocumentsListes = 0;

// The request the documents are listed from.
TDemandeImpression DemandeGraphe;

const TypeTableauIndices& SelectionClasses() { return DemandeGraphe.Selection(ListeDesClasses); }

std::vector<uint32_t> ElevesChoisis() {
  std::vector<uint32_t> v;
  // The selection counts from 1. Zero entries are skipped because 0 means "no document" to the
  // callers of Document.
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) v.push_back(SelectionOrdonneeEleves[i]);
  return v;
}

// Classes in name order.
std::vector<uint32_t> ParNom(std::vector<uint32_t> Classes) {
  if (TableClasses == nullptr) return {};
  // The name position comes first in the pair, so the plain sort gives name order. A class without
  // a position in the name index is dropped.
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (uint32_t c : Classes)
    if (const uint32_t p = PositionNom(TableClasses, c); p != 0) v.emplace_back(p, c);
  std::sort(v.begin(), v.end());
  std::vector<uint32_t> r;
  for (const auto& x : v) r.push_back(x.second);
  return r;
}

std::vector<uint32_t> ClassesChoisiesParNom() {
  const TypeTableauIndices& s = SelectionClasses();
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= s.Nombre; ++i) v.push_back(s[i]);
  return ParNom(std::move(v));
}

// The rows of the class list in display order; the extracted classes by name without the list.
std::vector<uint32_t> ClassesDeLaListe() {
  std::vector<uint32_t> v;
  // The displayed rows are taken as they stand, without the tests on visibility, extraction and
  // name made below.
  if (DemandeGraphe.ListesAffichees[ListeDesClasses]) return DemandeGraphe.LignesListes[ListeDesClasses];
  if (TableClasses == nullptr) return v;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  for (PremierEnregistrement(TableClasses, 2); StatutTable > 0; EnregistrementSuivant(TableClasses, 2))
    if (TableClasses->Visible != 0 && TableClasses->Extraite != 0 && TableClasses->Nom.Longueur != 0)
      v.push_back(NumeroEnregistrement(TableClasses));
  return v;
}

// Donnees must point to a std::vector<uint32_t>, as ElevesDesClasses passes it; the student noted
// is the current record of the table.
bool NoterEleve(void* Donnees) {
  static_cast<std::vector<uint32_t>*>(Donnees)->push_back(NumeroEnregistrement(TableEleves));
  return false;
}

// The students of the classes today, once each, by their position in an index of the students.
std::vector<uint32_t> ElevesDesClasses(const std::vector<uint32_t>& Classes, uint32_t Index) {
  if (TableClasses == nullptr || TableEleves == nullptr) return {};
  std::vector<uint32_t> eleves;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    // The same day serves as both bounds of the walk, so membership is judged on that single date.
    const TypeDate aujourdhui = AujourdhuiAppartenances();
    for (uint32_t c : Classes) {
      AllerAEnregistrement(TableClasses, c);
      if (StatutTable == StatutTrouve) ParcourirElevesDeLaClasse(NoterEleve, &eleves, aujourdhui, aujourdhui);
    }
  }
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  // Pairs of index position and record number. A student met in two classes gives the same pair
  // twice, for example (5, 12) and (5, 12); sorting makes them neighbours and unique keeps one.
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (uint32_t e : eleves) {
    AllerAEnregistrement(TableEleves, e);
    if (StatutTable == StatutTrouve) v.emplace_back(PositionDansIndex(TableEleves, Index), e);
  }
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  std::vector<uint32_t> r;
  for (const auto& x : v) r.push_back(x.second);
  return r;
}

// The two student choices made from classes sort on different indexes, 4 for the selected classes
// and 2 for the listed ones. Choices 0, 6 and 7 have no list of their own and give an empty one.
std::vector<uint32_t> DocumentsDuChoix(uint8_t Choix) {
  switch (Choix) {
    case 1: return ElevesChoisis();
    case 2: return ElevesDesClasses(ClassesChoisiesParNom(), 4);
    case 3: return ElevesDesClasses(ClassesDeLaListe(), 2);
    case 4: return ClassesChoisiesParNom();
    case 5: return ClassesDeLaListe();
    default: return {};
  }
}

bool DocumentEleve() { return DocumentsGraphe >= 1 && DocumentsGraphe <= 3; }
bool DocumentClasse() { return DocumentsGraphe == 4 || DocumentsGraphe == 5; }

void ListerSiBesoin() {
  if (DocumentsListes != DocumentsGraphe) ListerDocumentsGraphe();
}

// Returns 0 for a number outside 1 to the size of the list, which callers read as a document that
// does not exist.
uint32_t Document(int32_t n) {
  ListerSiBesoin();
  return n >= 1 && n <= static_cast<int32_t>(Documents.size()) ? Documents[static_cast<std::size_t>(n - 1)] : 0;
}

bool LireEleve(uint32_t e, QString& Nom, QString& Prenom) {
  if (TableEleves == nullptr) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, e);
  if (StatutTable != StatutTrouve) return false;
  Nom = TableEleves->Nom.EnQString();
  QString complet;
  NomPrenomEleve(complet);
  // The first name is what remains of the full text once the length of the surname is cut off, so
  // NomPrenomEleve must write the surname first and at the same length. With "DUPONT Marie",
  // cutting 6 characters leaves " Marie", trimmed to "Marie".
  Prenom = complet.mid(Nom.size()).trimmed();
  return true;
}

// Returns an empty name when the class cannot be read. Niveau is written only when the level is
// found, so the caller's initial value stays otherwise.
QString NomClasse(uint32_t c, QString* Niveau = nullptr) {
  if (TableClasses == nullptr) return {};
  TypeClasse x;
  {
    GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
    AllerAEnregistrement(TableClasses, c);
    if (StatutTable != StatutTrouve) return {};
    // The record is copied so that the class position can be restored before the level is looked
    // up.
    x = *TableClasses;
  }
  if (Niveau != nullptr && TableNiveaux != nullptr && x.Niveau != 0) {
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    AllerAEnregistrement(TableNiveaux, x.Niveau);
    if (StatutTable == StatutTrouve) *Niveau = TableNiveaux->Nom.EnQString();
  }
  return x.Nom.EnQString();
}

}  // namespace

// The prefix is stored, not computed with each title: call this again after changing
// DocumentsGraphe or GenreGraphe and before TitrePageGraphe. Choice 0 leaves the former prefix,
// and the two comparisons ignore the kind of graph.
void ChoisirPrefixeTitreGraphe() {
  const uint8_t d = DocumentsGraphe;
  if (d == 0) return;
  if (d == 6) {
    PrefixeTitreGraphe = Traduire("KalPrGrapheMoyennesComparéesDesClasses", "Moyennes comparées des classes : ");
    return;
  }
  if (d == 7) {
    PrefixeTitreGraphe = Traduire("KalPrGrapheMoyennesComparéesDesEleves", "Moyennes comparées des élèves : ");
    return;
  }
  const bool eleves = d <= 3;
  switch (GenreGraphe) {
    case 1:
      PrefixeTitreGraphe =
          eleves ? Traduire("KalPrGrapheHistogrammeDesMoyennesEleve", "Histogramme des moyennes de ")
                 : Traduire("KalPrGrapheHistogrammeDesMoyennesClasse", "Histogramme des moyennes de la classe : ");
      break;
    case 2:
      PrefixeTitreGraphe = eleves ? Traduire("KalPrGrapheProfilDeLEleve", "Profil de l'élève ")
                                  : Traduire("KalPrGrapheProfilDeClasse", "Profil de la classe : ");
      break;
    case 3:
      PrefixeTitreGraphe = eleves ? Traduire("KalPrGrapheEcartDesMoyennesEleve", "Ecart des moyennes : ")
                                  : Traduire("KalPrGrapheEcartDesMoyennesClasse", "Ecart avec la moyenne du niveau : ");
      break;
    default: PrefixeTitreGraphe = Traduire("KalPrGrapheMoyennesDe", "Moyennes de ");
  }
}

void FixerDemandeGraphe(const TDemandeImpression& Demande) {
  DemandeGraphe = Demande;
  ListerDocumentsGraphe();
}

void ListerDocumentsGraphe() {
  Documents = DocumentsDuChoix(DocumentsGraphe);
  DocumentsListes = DocumentsGraphe;
}

// Works out the list afresh without touching the kept one, so a choice other than the current one
// can be counted. A comparison counts as one document however many classes or students it
// compares.
int32_t NombreDocumentsDuChoix(uint8_t Choix) {
  if (Choix == 6 || Choix == 7) return 1;
  return static_cast<int32_t>(DocumentsDuChoix(Choix).size());
}

bool DocumentGrapheExiste(int32_t n) {
  // The kept list is empty for a comparison, so its single document is recognised by number
  // instead.
  if (DocumentsGraphe == 6 || DocumentsGraphe == 7) return n == 1;
  return Document(n) != 0;
}

void TitrePageGraphe(int32_t n, QString& T) {
  T = PrefixeTitreGraphe;
  if (AjouterIdentiteGraphe == 0 || !DocumentGrapheExiste(n)) return;
  if (DocumentEleve()) {
    QString nom, prenom;
    if (!LireEleve(Document(n), nom, prenom)) return;
    T += prenom + QLatin1Char(' ') + nom;
    if (GenreGraphe == 3) {
      // A deviation title also names a class: the first of the selected ones in name order.
      const std::vector<uint32_t> classes = ClassesChoisiesParNom();
      if (!classes.empty()) T += QStringLiteral(" / ") + NomClasse(classes.front());
    }
  } else if (DocumentClasse()) {
    QString niveau;
    const QString nom = NomClasse(Document(n), &niveau);
    // For deviations the class and its level are added only when no student is selected, as in "6A
    // / niveau 6e"; with a selected student the prefix stands alone.
    if (GenreGraphe != 3)
      T += nom;
    else if (ElevesChoisis().empty())
      T += nom + QStringLiteral(" / niveau ") + niveau;
  } else if (DocumentsGraphe == 6) {
    QStringList noms;
    for (uint32_t c : ClassesChoisiesParNom()) noms << NomClasse(c);
    T += noms.join(QStringLiteral(", "));
  } else if (DocumentsGraphe == 7) {
    QStringList noms;
    for (uint32_t e : ElevesChoisis()) {
      QString nom, prenom;
      // A comparison shows surnames only, and a student whose record cannot be read is left out.
      if (LireEleve(e, nom, prenom)) noms << nom;
    }
    T += noms.join(QStringLiteral(", "));
  }
}

QString NomDocumentGraphe(int32_t n) {
  if (!DocumentGrapheExiste(n)) return {};
  if (DocumentClasse()) return NomClasse(Document(n));
  if (!DocumentEleve() || TableEleves == nullptr) return {};
  const uint32_t e = Document(n);
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, e);
  if (StatutTable != StatutTrouve) return {};
  return AvecDistinctionEleve(NomCourtEleve(*TableEleves), e);
}

void TitreCourtGraphe(int32_t n, QString& T) {
  T.clear();
  if (!DocumentGrapheExiste(n)) return;
  if (DocumentEleve()) {
    QString nom, prenom;
    // The limit applies to the surname, not to the whole title: with the French prefix of 13
    // characters the title reaches 46 at most.
    if (LireEleve(Document(n), nom, prenom)) T = Traduire("KalPrGrapheResultatsDe", "Résultats de ") + nom.left(33);
  } else if (DocumentClasse()) {
    T = Traduire("KalPrGrapheResultatsDeLa", "Résultats de la ") + NomClasse(Document(n)).left(32);
  } else if (DocumentsGraphe == 6) {
    T = Traduire("KalPrGrapheComparaisonClasses", "Comparaison classes");
  } else if (DocumentsGraphe == 7) {
    T = Traduire("KalPrGrapheComparaisonEleves", "Comparaison élèves");
  }
}

int32_t PreparerDocumentGraphe(int32_t n) {
  // Cleared before the existence test, so a missing document leaves no data of the previous one
  // behind.
  LibererDonneesGrapheImpression();
  if (!DocumentGrapheExiste(n)) return 0;
  TypeTableauIndices classes, eleves;
  std::vector<uint32_t> ordre;
  if (DocumentEleve()) {
    // The level of the selected classes decides the subjects shown, as on screen.
    CopierEnsemble(SelectionClasses(), classes);
    ordre = DemandeGraphe.ClassesDansLOrdre;
    AjouterElementEnFin(Document(n), eleves);
  } else if (DocumentClasse()) {
    // A class document is computed for its own class alone, and the student set stays empty.
    AjouterElement(Document(n), classes);
    ordre = {Document(n)};
  } else if (DocumentsGraphe == 6) {
    CopierEnsemble(SelectionClasses(), classes);
    ordre = DemandeGraphe.ClassesDansLOrdre;
  } else {
    CopierEnsemble(SelectionClasses(), classes);
    ordre = DemandeGraphe.ClassesDansLOrdre;
    CopierEnsemble(SelectionOrdonneeEleves, eleves);
  }
  {
    // The guard puts the print's list in place of the screens' for the calculation only, and its
    // scope ends before the records are counted.
    GardeListeServices liste(&ListeServicesGraphe);
    CalculerGraphesDocument(classes, ordre, eleves, DonneesGrapheImpression);
  }
  return static_cast<int32_t>(EnregistrementsGraphe().size());
}

// These point to records, not copies: do not keep them past the next PreparerDocumentGraphe or
// LibererDonneesGrapheImpression, which clear the data.
std::vector<const TypeGrapheMatiere*> EnregistrementsGraphe() { return ColonnesGrapheClasse(DonneesGrapheImpression); }

int32_t LargeurGroupeGraphe(const TypeGrapheMatiere& g, int32_t a) {
  int32_t l = DemandeGraphe.AvecMoyenneNiveau != 0 ? 20 : 0;
  for (const TypeInfosRessource& r : g.Ressources)
    for (const TypeInfosMatiere& m : r.Matieres)
      for (const TypeGrapheService& s : m.Services) {
        if (DemandeGraphe.AvecRepartition != 0) l += 2 * a + 1;
        // An entry without students still takes one bar. With a = 30, the level and distribution
        // options on and one entry, the width is 20 + 61 + 31 = 112; with three students it is 20
        // + 61 + 93 = 174.
        l += s.Eleves.empty() ? a + 1 : (a + 1) * static_cast<int32_t>(s.Eleves.size());
      }
  return l;
}

// There is at least one page, even without records; the spider profile keeps that one page with no
// widths on it.
void RepartirGrapheEnPages() {
  LibererPagesGraphe();
  PagesGraphe.emplace_back();
  NombrePagesGraphe = 1;
  auto placer = [](int32_t Largeur, bool NouvellePagePossible) {
    LigneGraphe* p = &PagesGraphe.back();
    // The first item of a page is placed whatever its width, so one wider than the page cannot
    // open page after page. Two groups of 112 end at 10 + 112 = 122 and then 234.
    if (p->Nombre == 0) {
      p->Utilisee = MargeGrapheX + Largeur;
    } else if (p->Utilisee + Largeur > LargeurPageRapport) {
      // Where no new page is allowed, an item that does not fit is neither counted nor recorded.
      if (!NouvellePagePossible) return;
      PagesGraphe.emplace_back();
      ++NombrePagesGraphe;
      // Taken again because emplace_back may move the pages in memory and leave the earlier
      // pointer dangling.
      p = &PagesGraphe.back();
      p->Utilisee = MargeGrapheX + Largeur;
    } else {
      p->Utilisee += Largeur;
    }
    ++p->Nombre;
    p->Largeurs.push_back(Largeur);
    p->BordsDroits.push_back(p->Utilisee);
  };
  if (GenreGraphe == 1) {
    for (const TypeGrapheMatiere* g : EnregistrementsGraphe()) placer(LargeurGroupeGraphe(*g, 30), true);
  } else if (GenreGraphe == 3) {
    for (const TypeGrapheMatiere* g : EnregistrementsGraphe())
      for (const TypeInfosRessource& r : g->Ressources)
        for (std::size_t m = 0; m < r.Matieres.size(); ++m) placer(LargeurSlotEcart, false);
  }
}

// Entries are numbered across the whole data, through records, resources, subjects and services in
// turn; the page number is not used. If the first subject has two services they are 0 and 1, and
// the next subject starts at 2. The pointers put in Entree aim into the graph data and last only
// as long as it does.
bool EntreeGrapheDePage(int32_t i, int32_t, ObjetGrapheClasse& Entree) {
  int32_t k = 0;
  for (const TypeGrapheMatiere* g : EnregistrementsGraphe())
    for (const TypeInfosRessource& r : g->Ressources)
      for (const TypeInfosMatiere& m : r.Matieres)
        for (const TypeGrapheService& s : m.Services)
          if (k++ == i) {
            Entree = {&r, &m, &s, g};
            return true;
          }
  Entree = {};
  return false;
}

// Clears the pages and their count together, as the two must agree.
void LibererPagesGraphe() {
  PagesGraphe.clear();
  NombrePagesGraphe = 0;
}

void LibererDonneesGrapheImpression() { DonneesGrapheImpression.clear(); }

void ViderListeServicesGraphe() {
  // ViderListeServices takes no argument and works on the list in force, so the guard must come
  // first or another list would be emptied.
  GardeListeServices liste(&ListeServicesGraphe);
  ViderListeServices();
}

std::unique_ptr<TQuickRep> CreerRapportGraphe() { return std::make_unique<TQuickRep>(); }

// The font is read from PoliceGraphe at the time of the call, so set it before creating the
// elements. The text size is left to the caller.
TQRLabel* CreerLibelleGraphe(TQRBand& Bande) {
  TQRLabel* l = Bande.Ajouter<TQRLabel>();
  l->Transparent = true;
  l->WordWrap = false;
  l->SetPolice(PoliceGraphe);
  return l;
}

TQRLabel* CreerLibelleVerticalGraphe(TQRBand& Bande) {
  TQRLabel* l = Bande.Ajouter<TQRLabel>();
  // Turned a quarter circle to read vertically, with a fixed size of 8.
  l->Angle = 90;
  l->Transparent = true;
  l->Taille = 8;
  l->SetPolice(PoliceGraphe);
  return l;
}
