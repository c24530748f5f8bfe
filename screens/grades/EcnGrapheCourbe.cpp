/*
 * Computes curves of grades per assignment and shows them in a modal dialog with a legend. The
 * calculation functions build a temporary grade grid and copy its results into two global tables,
 * one of curves and one of assignments, which share the column index. The dialog's drawing
 * callbacks read those tables while it is open. Its constructor and destructor both empty them, so
 * the order is: create the dialog, calculate, call Preparer, then run it. Curve 0 is the class or
 * group average, and the students' curves follow it.
 */
#include "EcnGrapheCourbe.h"

#include "AjustementTexte.h"

#include "EcnInactivite.h"
#include "EcnNomsResultats.h"
#include "EcnLstEleveSelection.h"
#include "EcnOnglets.h"
#include "KalAffNote.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "KalMatiere.h"
#include "KalPeriode.h"
#include "KalService.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>

std::vector<TypeCourbe> TableCourbes;
// Record numbers in TableDevoirs: entry i is the assignment behind Valeurs[i] of the curves.
std::vector<uint32_t> DevoirsCourbes;
TFicheGrapheCourbe* FicheGrapheCourbe = nullptr;

namespace {

// The curves' names as the legend draws them.
TTextesColonne NomsLegende;

// The grade grid of the curves: their own, the screen's one comes back however they end.
class GrilleCourbes {
 public:
  // Redirects the global pointer, so CalculerGrilleNotes and the helpers below work on FContexte
  // for as long as this object lives.
  GrilleCourbes() : FAvant(ContexteGrille) { ContexteGrille = &FContexte; }
  ~GrilleCourbes() {
    // Must come before the pointer is restored, or it would empty the screen's grid instead of
    // this one.
    ViderGrilleNotes();
    ContexteGrille = FAvant;
  }
  // A copy would empty the grid and restore the pointer a second time from its own destructor.
  GrilleCourbes(const GrilleCourbes&) = delete;
  GrilleCourbes& operator=(const GrilleCourbes&) = delete;

 private:
  ContexteGrilleNotes FContexte;
  ContexteGrilleNotes* FAvant;
};

// Kind of resource list, used as an index into DescripteursListesRessources. Whatever is not 4
// counts as 3; ContexteTitre takes 4 to mean groups.
uint8_t GenreListe() { return ListeRessourceCourante == 4 ? 4 : 3; }

// Zero while no column table exists, which also keeps the loops from calling ColonneGrille on a
// null table.
uint32_t NombreColonnesGrille() { return ContexteGrille->Colonnes != nullptr ? NombreEnregistrements(ContexteGrille->Colonnes) : 0; }

// Positions start at 1. The record is returned by value because the table moves on to another one
// later; a position not found gives a zeroed column.
TypeColonneGrilleNotes ColonneGrille(uint32_t i) {
  TypeColonneGrilleNotes c{};
  AllerAPosition(ContexteGrille->Colonnes, 1, i);
  if (StatutTable > 0) c = *ContexteGrille->Colonnes;
  return c;
}

// Average stored with the assignment, not recomputed. The guard puts TableDevoirs back where the
// caller had it, on every return after it.
ValeurNote MoyenneDevoir(uint32_t Devoir) {
  if (TableDevoirs == nullptr) return NoteSansResultat;
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, Devoir);
  return StatutTable == StatutTrouve ? static_cast<ValeurNote>(TableDevoirs->Moyenne) : NoteSansResultat;
}

// The grades of a student's row of the grid, one per column; false without a row.
bool NotesEleveGrille(uint32_t Eleve, std::vector<ValeurNote>& Notes) {
  ContexteGrilleNotes& c = *ContexteGrille;
  if (c.Lignes == nullptr || TableEleves == nullptr) return false;
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  const uint32_t n = NombreColonnesGrille();
  for (PremierEnregistrement(c.Lignes, 1); StatutTable > 0; EnregistrementSuivant(c.Lignes, 1)) {
    const TypeLigneGrilleNotes l = *c.Lignes;
    const uint32_t ligne = NumeroEnregistrement(c.Lignes);
    // The row holds the student's rank in order 3 of TableEleves, not a record number, so the
    // student has to be looked up before the comparison with Eleve.
    AllerAPosition(TableEleves, 3, l.RangEleve);
    // Evaluated now because the next table call overwrites the shared StatutTable.
    const bool lui = StatutTable > 0 && NumeroEnregistrement(TableEleves) == Eleve;
    // Puts the row table back on the row just read, so that EnregistrementSuivant carries on from
    // there.
    AllerAEnregistrement(c.Lignes, ligne);
    if (!lui) continue;
    const AccumulateurNotes& acc = c.Accumulateurs.at(l.Notes);
    Notes.clear();
    // The result has one entry per column even when the accumulator is shorter: with 5 columns and
    // 3 grades, the last two are NoteSansResultat. Index i starts at 0 here, while ColonneGrille
    // counts from 1.
    for (uint32_t i = 0; i < n; ++i) Notes.push_back(i < acc.Longueur ? static_cast<ValeurNote>(acc.Notes[i]) : NoteSansResultat);
    return true;
  }
  return false;
}

QString NomEleve(uint32_t Eleve) {
  if (TableEleves == nullptr) return {};
  GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
  AllerAEnregistrement(TableEleves, Eleve);
  // Name and first name, whole: two cousins never read alike.
  QString nom;
  // NomPrenomEleve is given no student number, so the table must already stand on the right
  // record.
  if (StatutTable == StatutTrouve) NomPrenomEleve(nom);
  return nom;
}

// Goes from the service to its subject and on to the label. A missing table or record gives an
// empty text, and both tables return to their earlier positions.
QString LibelleMatiereService(uint32_t Service) {
  if (TableServices == nullptr || TableMatieres == nullptr) return {};
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  if (StatutTable != StatutTrouve) return {};
  const uint32_t m = TableServices->Matiere;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, m);
  return StatutTable == StatutTrouve ? TableMatieres->Libelle.EnQString() : QString();
}

// Slots run from 1 and may hold 0, which does not count: slots 12, 0, 45 make 2 students.
int ElevesChoisis() {
  int n = 0;
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) ++n;
  return n;
}

uint32_t PremierEleve() {
  for (uint32_t i = 1; i <= SelectionOrdonneeEleves.Nombre; ++i)
    if (SelectionOrdonneeEleves[i] != 0) return SelectionOrdonneeEleves[i];
  return 0;
}

// Gathers what the title depends on. Without a resource, as for a single student's curves, the
// list kind decides between group and class and the resource name stays empty.
ContexteTitreCourbes ContexteTitre(const QString& Matiere, const TypeInfosRessource* Ressource) {
  ContexteTitreCourbes c;
  c.Eleves = ElevesChoisis();
  c.Eleve = NomEleve(PremierEleve());
  c.Ressources = static_cast<int>(DescripteursListesRessources[GenreListe()].Selection.Nombre);
  c.Groupe = Ressource != nullptr ? Ressource->PositionGroupe != 0 : GenreListe() == 4;
  c.Ressource = Ressource != nullptr ? Ressource->Nom : QString();
  c.Matiere = Matiere;
  return c;
}

}  // namespace

// Chosen students take precedence over resources, and a resource count of 0 falls in with the
// plural. The two plural texts already end in "en", so the separate joining word is added to the
// singular ones alone.
QString TitreCourbes(const ContexteTitreCourbes& c) {
  const QString en = QLatin1Char(' ') + Traduire("FicheGrapheEn", "en") + QLatin1Char(' ');
  if (c.Eleves == 1) return Traduire("FicheGrapheEvolutionEleve", "Evolution de l'élève") + QLatin1Char(' ') + c.Eleve + en + c.Matiere;
  if (c.Eleves > 1) return Traduire("FicheGrapheEvolutionSelectionEleves", "Evolution des élèves sélectionnés en ") + c.Matiere;
  if (c.Ressources != 1)
    return Traduire("FicheGrapheEvolutionSelectionClasse", "Evolution des classes sélectionnées en ") + c.Matiere;
  if (c.Groupe) return Traduire("FicheGrapheEvolutionGroupe", "Evolution du groupe") + QLatin1Char(' ') + c.Ressource + en + c.Matiere;
  return Traduire("FicheGrapheEvolutionClasse", "Evolution de la classe") + QLatin1Char(' ') + c.Ressource + en + c.Matiere;
}

// Both tables go together because they share the column index.
void ViderCourbes() {
  TableCourbes.clear();
  DevoirsCourbes.clear();
}

void CalculerCourbesService(const ObjetGrapheClasse& Objet) {
  ViderCourbes();
  // The tables are already empty here, so an incomplete object leads to a graph without columns
  // rather than to the previous curves.
  if (Objet.Ressource == nullptr || Objet.Service == nullptr) return;
  // Has to outlive the column and student loops below, which read the grid through ContexteGrille.
  GrilleCourbes grille;
  CalculerGrilleNotes(GenreListe(), Objet.Service->ServiceRacine, DescripteursListesRessources[GenreListe()].Selection, true,
                      true);
  TypeCourbe classe;
  classe.Nom = Objet.Ressource->Nom.left(20);
  classe.Couleur = clBlack;
  for (uint32_t i = 1; i <= NombreColonnesGrille(); ++i) {
    const TypeColonneGrilleNotes c = ColonneGrille(i);
    // This push and the next go in step, which keeps value i and assignment i paired.
    classe.Valeurs.push_back(MoyenneDevoir(c.Devoir));
    DevoirsCourbes.push_back(c.Devoir);
  }
  // Goes in first: SurValeurCourbeFond, SurCouleurColonne and Preparer all rely on index 0 being
  // this curve.
  TableCourbes.push_back(std::move(classe));
  // A student without a row has no curve; the others keep their numbers.
  int32_t k = 0;
  for (const TypeGrapheEleve& e : Objet.Service->Eleves) {
    // Counted before the row is looked for. If the second of three students has no row, the curves
    // at indexes 1 and 2 carry Numero 1 and 3.
    ++k;
    TypeCourbe courbe;
    if (!NotesEleveGrille(e.Eleve, courbe.Valeurs)) continue;
    courbe.Numero = k;
    courbe.Nom = e.Nom;
    courbe.Couleur = e.Couleur;
    TableCourbes.push_back(std::move(courbe));
  }
}

// Follows one student through the periods, laid end to end on the same axis, beside the averages
// of the same assignments. An unknown service leaves the tables empty.
void CalculerCourbesEleve(uint32_t Eleve, uint32_t Service, TCouleur Couleur) {
  ViderCourbes();
  if (TableServices == nullptr) return;
  TypeCourbe classe, eleve;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    if (StatutTable != StatutTrouve) return;
    const TypeService s = *TableServices;
    // A service with a group takes the group's name; otherwise, or when there is no group table,
    // the name comes from its class.
    if (s.Groupe != 0 && TableGroupes != nullptr) {
      GardePosition g(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, s.Groupe);
      if (StatutTable == StatutTrouve) classe.Nom = TableGroupes->Nom.EnQString();
    } else if (TableClasses != nullptr) {
      GardePosition g(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, s.Classe);
      if (StatutTable == StatutTrouve) classe.Nom = TableClasses->Nom.EnQString();
    }
  }
  classe.Couleur = clBlack;
  eleve.Numero = 1;
  eleve.Nom = NomEleve(Eleve);
  eleve.Couleur = Couleur;
  {
    // The guard's block closes before RafraichirSelecteurPeriode, so the selector is refreshed
    // once the guard has ended.
    GardeSelectionPeriode periode;
    // At least one pass, even when the number of periods is 0.
    const int periodes = std::max(1, NombrePeriodesNotation());
    for (int i = 0; i < periodes; ++i) {
      periode.Choisir(i);
      // A new grid for each period, emptied at the end of the pass. Columns and notes must
      // therefore be copied out within it.
      GrilleCourbes grille;
      CalculerGrilleNotes(GenreListe(), Service, DescripteursListesRessources[GenreListe()].Selection, true, true);
      std::vector<ValeurNote> notes;
      const bool suivi = NotesEleveGrille(Eleve, notes);
      for (uint32_t c = 1; c <= NombreColonnesGrille(); ++c) {
        const TypeColonneGrilleNotes col = ColonneGrille(c);
        DevoirsCourbes.push_back(col.Devoir);
        classe.Valeurs.push_back(MoyenneDevoir(col.Devoir));
        // A student without a row in this period gets NoteSansResultat in its columns, so both
        // curves keep the same length and stay aligned with DevoirsCourbes.
        eleve.Valeurs.push_back(suivi && c <= notes.size() ? notes[c - 1] : NoteSansResultat);
      }
      // Running total after each period, which is the index of the next period's first column:
      // periods of 3 and 4 assignments store 3 and 7. The last entry equals the number of columns.
      classe.DebutsPeriodes.push_back(static_cast<int32_t>(classe.Valeurs.size()));
    }
  }
  RafraichirSelecteurPeriode();
  TableCourbes.push_back(std::move(classe));
  TableCourbes.push_back(std::move(eleve));
}

TFicheGrapheCourbe::TFicheGrapheCourbe(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheGrapheCourbe"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(793, 576);
  // The calculation has to come after construction, since anything computed earlier is lost here.
  ViderCourbes();
  GrapheCourbe = new TVekGrapheCourbe(this);
  GrapheCourbe->setObjectName(QStringLiteral("GrapheCourbe"));
  GrapheCourbe->setGeometry(2, 8, 790, 530);
  GrapheCourbe->SetMargeGauche(20);
  GrapheCourbe->SetMargeBasse(20);
  GrapheCourbe->SetLargeurColonneDefaut(50);
  GrapheCourbe->SetMinLargeurColonne(15);
  GrapheCourbe->SetMaxColonnesVisibles(51);
  GrapheCourbe->SetHauteurLigne(25);
  GrapheCourbe->SetMinHauteurLigne(15);
  GrapheCourbe->SetMaxLignesVisibles(34);
  GrapheCourbe->SetNombreLignes(20);
  GrapheCourbe->SetNombreColonnes(0);
  // These callbacks capture nothing and read the global tables when the graph asks, so each one
  // checks its index first.
  GrapheCourbe->SurCouleurCourbe = [](QObject*, uint32_t k) {
    return k < TableCourbes.size() ? TableCourbes[k].Couleur : clBlack;
  };
  GrapheCourbe->SurValeurCourbe = [](QObject*, uint32_t k, int i) {
    // The explicit uint16_t matches the cast below: a lambda whose return type is deduced needs
    // the same type from every return.
    if (k >= TableCourbes.size() || i < 0 || i >= static_cast<int>(TableCourbes[k].Valeurs.size())) return uint16_t{0xFFFE};
    return static_cast<uint16_t>(TableCourbes[k].Valeurs[static_cast<std::size_t>(i)]);
  };
  GrapheCourbe->SurValeurCourbeFond = [](QObject*, int i) {
    if (TableCourbes.empty() || i < 0 || i >= static_cast<int>(TableCourbes[0].Valeurs.size())) return uint16_t{0xFFFE};
    return static_cast<uint16_t>(TableCourbes[0].Valeurs[static_cast<std::size_t>(i)]);
  };
  // Grades run downwards from the top: row 0 reads 20 and row 20 reads 0.
  GrapheCourbe->SurTitreLigne = [](QObject*, int r) { return QString::number(20 - r); };
  // Day and month of the column's assignment, or an empty title when the index or the record does
  // not exist.
  GrapheCourbe->SurTitreColSup = [](QObject*, int i, int) {
    if (i < 0 || i >= static_cast<int>(DevoirsCourbes.size()) || TableDevoirs == nullptr) return QString();
    GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
    AllerAEnregistrement(TableDevoirs, DevoirsCourbes[static_cast<std::size_t>(i)]);
    if (StatutTable != StatutTrouve) return QString();
    return JoursVersDate(TableDevoirs->Date).toString(QStringLiteral("dd/MM"));
  };
  GrapheCourbe->SurCouleurColonne = [](QObject*, int i) {
    // Columns listed in DebutsPeriodes get their own colour. CalculerCourbesService leaves that
    // list empty, so its graph has one colour throughout.
    const bool debut = !TableCourbes.empty() && std::find(TableCourbes[0].DebutsPeriodes.begin(),
                                                          TableCourbes[0].DebutsPeriodes.end(), i) != TableCourbes[0].DebutsPeriodes.end();
    return debut ? TCouleur{0x000000FF} : TCouleur{0x00C0C0C0};
  };
  ListeLegende = new TVekStringList(this);
  ListeLegende->setObjectName(QStringLiteral("ListeLegende"));
  ListeLegende->SetColor(clSilver);
  ListeLegende->SetBorderStyle(bsNone);
  ListeLegende->SetDefaultRowHeight(18);
  ListeLegende->SetScrollBars(ssHorizontal);
  // On hover, a curve's whole name.
  BullesCellules(ListeLegende, [this](int32_t c, int32_t) -> QString {
    // The displayed column's name is the curve's index as text, set by Preparer, so the right
    // curve is found without relying on the column's place.
    const int k = ListeLegende->NomColonneAffichee(c + 1).toInt();
    return k >= 0 && k < static_cast<int>(TableCourbes.size()) ? TableCourbes[static_cast<std::size_t>(k)].Nom : QString();
  });
  BtnFermer = new QPushButton(Traduire("EcnGrapheCourbeBtnFermer", "Fermer"), this);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->setGeometry(700, 545, 80, 25);
  BtnFermer->setDefault(true);
  QObject::connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFicheGrapheCourbe::~TFicheGrapheCourbe() { ViderCourbes(); }

void TFicheGrapheCourbe::Preparer(const QString& Titre) {
  setWindowTitle(Titre);
  // Either table being empty means no columns at all.
  const int n = DevoirsCourbes.empty() || TableCourbes.empty() ? 0 : static_cast<int>(TableCourbes[0].Valeurs.size());
  // The background curve is switched on when at least one student is chosen.
  GrapheCourbe->AvecCourbeFond = ElevesChoisis() > 0 ? 1 : 0;
  GrapheCourbe->SetNombreLignes(20);
  GrapheCourbe->SetLignesVisibles(20);
  GrapheCourbe->SetNombreColonnes(n);
  GrapheCourbe->SetMaxColonnesVisibles(std::max(1, n));
  GrapheCourbe->FixerNombreCourbes(static_cast<int32_t>(TableCourbes.size()));
  // The legend: one column per curve, as wide as the room left of the button allows.
  const int place = std::max(0, BtnFermer->x() - 10);
  // Never below 1, as it divides the width that follows.
  const int courbes = std::max<int>(1, static_cast<int>(TableCourbes.size()));
  // The button stands at 700, so 690 pixels are available: 3 curves get 120 each, 10 curves get
  // 69.
  const int w = std::min(120, place / courbes);
  QStringList noms;
  for (const TypeCourbe& c : TableCourbes) noms << c.Nom;
  // Sets the full list of names before any cell is drawn, because the drawing procedure asks
  // NomsLegende to fit each one.
  NomsLegende.Fixer(noms);
  ListeLegende->ViderColonnes();
  for (std::size_t k = 0; k < TableCourbes.size(); ++k) {
    // k is captured by value because the procedure runs at paint time, long after the loop; the
    // bound is checked again since the table may have changed by then.
    TProcedureDessin dessin = [k](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      if (k >= TableCourbes.size() || L->Canvas() == nullptr) return;
      QPainter& p = *L->Canvas();
      p.save();
      p.fillRect(R, CouleurQt(clSilver));
      // A 16 pixel colour square, centred in height: an 18 pixel row leaves 1 above and 1 below.
      // The text starts at 22, just clear of it.
      p.fillRect(QRect(R.left() + 2, R.top() + (R.height() - 16) / 2, 16, 16), CouleurQt(TableCourbes[k].Couleur));
      p.setPen(Qt::black);
      const QRect zone = R.adjusted(22, 0, 0, 0);
      QFont f = p.font();
      const QString nom = NomsLegende.Ajuste(f, p.device(), TableCourbes[k].Nom, zone.width());
      p.setFont(f);
      EcrireTexteAligne(p, zone, Qt::AlignVCenter | Qt::AlignLeft, nom);
      p.restore();
    };
    // The index serves as the column's name, which the hover text reads back.
    ListeLegende->AjouterColonne(QString::number(k), w, {}, {}, dessin, {}, QString());
  }
  ListeLegende->ReconstruireColonnes();
  ListeLegende->SetFixedRows(0);
  ListeLegende->SetRowCount(1);
  ListeLegende->setGeometry(2, 540, std::min(courbes * w, place), 36);
}

void AfficherCourbesService(const ObjetGrapheClasse& Objet) {
  if (Objet.Matiere == nullptr) return;
  // A former dialog still awaiting its deferred release is deleted now. Its destructor empties the
  // curve tables, so running later it would wipe the curves about to be computed.
  if (FicheGrapheCourbe != nullptr && AnnulerLiberationFiche(FicheGrapheCourbe)) {
    delete FicheGrapheCourbe;
    FicheGrapheCourbe = nullptr;
  }
  FicheGrapheCourbe = new TFicheGrapheCourbe;
  CalculerCourbesService(Objet);
  // Runs after the calculation because it sizes the graph and legend from the filled tables. The
  // subject is cut to 20 characters for the title.
  FicheGrapheCourbe->Preparer(TitreCourbes(ContexteTitre(Objet.Matiere->Texte.left(20), Objet.Ressource)));
  FicheGrapheCourbe->exec();
  // exec has returned, but the object is handed over for a later release instead of being deleted
  // on the spot.
  LibererFicheDifferee(FicheGrapheCourbe, &FicheGrapheCourbe);
}

void AfficherCourbesEleve(uint32_t Eleve, uint32_t Service, TCouleur Couleur) {
  // Same early deletion as in AfficherCourbesService, for the same reason.
  if (FicheGrapheCourbe != nullptr && AnnulerLiberationFiche(FicheGrapheCourbe)) {
    delete FicheGrapheCourbe;
    FicheGrapheCourbe = nullptr;
  }
  FicheGrapheCourbe = new TFicheGrapheCourbe;
  const QString matiere = LibelleMatiereService(Service);
  CalculerCourbesEleve(Eleve, Service, Couleur);
  // No resource is passed, so the title rests on the selected students and the list kind; Eleve
  // itself does not enter into it.
  FicheGrapheCourbe->Preparer(TitreCourbes(ContexteTitre(matiere, nullptr)));
  FicheGrapheCourbe->exec();
  LibererFicheDifferee(FicheGrapheCourbe, &FicheGrapheCourbe);
}
