/*
 * Lets the user tick teachers, classes and subjects in three parallel lists, then applies the
 * ticks to the assignment list in the mode given by the button pressed. The ticks live in three
 * file-level sets that the dialog's constructor initialises and its destructor frees, so two
 * dialogs must not overlap. A SourceListe ties each list to its table, position stack and set,
 * which lets the same code paint and toggle the three. The closing button sets
 * ModeExtractionDevoirs, and done then marks the assignments and refreshes their list.
 */
#include "EcnExtractionDevoir.h"

#include "EcnDonnees.h"
#include "EcnExtraction.h"
#include "EcnInactivite.h"
#include "EcnLstDevoir.h"
#include "KalClasse.h"
#include "KalLstDevoir.h"
#include "KalMatiere.h"
#include "KalProfesseur.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QPainter>

TypeTableauIndices ProfesseursExtraction;
TypeTableauIndices ClassesExtraction;
TypeTableauIndices MatieresExtraction;
uint8_t ModeExtractionDevoirs = 0;
TFicheExtractionDevoir* FicheExtractionDevoir = nullptr;

namespace {

// A list's table, its pile of positions and its set of ticks.
struct SourceListe {
  // Untyped because the three tables have different record types; the navigation functions used
  // here accept the bare pointer.
  void* Table;
  void (*Empiler)();
  void (*Depiler)();
  // Points at the shared set, so a toggle in SurSelection is what the next Cellule call paints.
  TypeTableauIndices* Coches;
};

// The record of data row Ligne (from 1): position Ligne + 1 of index 2, the reserved first
// record left out; 0 outside.
uint32_t ElementDeLigne(const SourceListe& S, uint32_t Ligne) {
  // With 31 records, rows 1 to 30 are accepted and row 30 reads position 31; row 31 would need
  // position 32 and gives 0.
  if (S.Table == nullptr || Ligne == 0 || Ligne + 1 > NombreEnregistrements(S.Table)) return 0;
  GardePosition garde(S.Empiler, S.Depiler);
  AllerAPosition(S.Table, 2, Ligne + 1);
  return StatutTable > 0 ? NumeroEnregistrement(S.Table) : 0;
}

// Row count that matches ElementDeLigne: 31 records give 30 rows. A table that is null or empty
// gives 0, where a plain subtraction would wrap round to a huge unsigned number.
uint32_t NombreLignes(void* Table) {
  const uint32_t n = Table == nullptr ? 0 : NombreEnregistrements(Table);
  return n > 0 ? n - 1 : 0;
}

// These three build the descriptor anew at each call, so it holds the table pointer of that moment
// and not one kept from when the dialog was built.
SourceListe Professeurs() { return {TableProfesseurs, EmpilerPositionProfesseurs, DepilerPositionProfesseurs, &ProfesseursExtraction}; }
SourceListe Classes() { return {TableClasses, EmpilerPositionClasses, DepilerPositionClasses, &ClassesExtraction}; }
SourceListe Matieres() { return {TableMatieres, EmpilerPositionMatieres, DepilerPositionMatieres, &MatieresExtraction}; }

// Shared painter of the data cells. Texte takes no argument and reads the table's current record,
// so it has to be called after the move to record e and before the guard restores the position.
// Coche is set for the column that carries the tick; it also changes the last argument given to
// DessinerTexteCellule from 3 to 12.
void Cellule(TVekStringList* L, const SourceListe& S, int32_t ARow, QRect& R, TListVekDrawState Etat, bool Coche,
             QString (*Texte)()) {
  QPainter* p = L->Canvas();
  const uint32_t e = ElementDeLigne(S, static_cast<uint32_t>(ARow - L->FixedRows() + 1));
  if (p == nullptr || e == 0) return;
  QString t;
  {
    GardePosition garde(S.Empiler, S.Depiler);
    AllerAEnregistrement(S.Table, e);
    if (StatutTable == StatutTrouve) t = Texte();
  }
  DessinerTexteCellule(L, R, Etat, t, Qt::AlignLeft, clBlack, Coche ? 12 : 3);
  if (Coche && ContientElement(e, *S.Coches)) DessinerCoche(*p, R);
}

TVekSortedStringList* CreerListe(QWidget* Parent, const char* Nom) {
  auto* l = new TVekSortedStringList(Parent);
  l->setObjectName(QString::fromLatin1(Nom));
  l->SetNombreTris(0);
  TVekStringList* i = l->Liste();
  i->SetFixedCols(0);
  i->SetFixedRows(1);
  i->SetDefaultRowHeight(19);
  i->SetVekOptions(0);
  i->setFont(PolicePixels(QStringLiteral("Arial"), 11));
  return l;
}

// The title is captured by value because the returned function is kept by the column and runs long
// after the argument has gone.
TProcedureDessin Titre(const QString& T) {
  return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
}

}  // namespace

TFicheExtractionDevoir::TFicheExtractionDevoir(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheExtractionDevoir"));
  setWindowTitle(Traduire("FicheExtractionDevoirTitre", "Extraction des devoirs"));
  resize(600, 400);
  setFont(PolicePixels(QStringLiteral("Arial"), 12));
  InitialiserEnsemble(ProfesseursExtraction);
  InitialiserEnsemble(ClassesExtraction);
  InitialiserEnsemble(MatieresExtraction);
  // Cancel is the starting mode, so closing the dialog without pressing a button leaves no mode
  // from an earlier use.
  ModeExtractionDevoirs = 0;
  const char* fenetres[3] = {"PanelFenetreProfesseurs", "PanelFenetreClasse", "PanelFenetreMatieres"};
  TVekPanel* titres[3];
  TVekSortedStringList* listes[3];
  const char* nomsTitres[3] = {"PanelTitreProfesseur", "PanelTitreClasse", "PanelTitreMatiere"};
  const char* nomsListes[3] = {"ListeProfesseurs", "ListeClasses", "ListeMatieres"};
  for (int i = 0; i < 3; ++i) {
    auto* f = new TVekPanel(this);
    f->setObjectName(QString::fromLatin1(fenetres[i]));
    f->SetColor(clYellow);
    f->SetBevelInner(bvLowered);
    // Panels are 192 wide with a step of 198: they start at 6, 204 and 402, and the last ends at
    // 594 in a window 600 wide.
    f->setGeometry(6 + i * 198, 6, 192, 340);
    titres[i] = new TVekPanel(f);
    titres[i]->setObjectName(QString::fromLatin1(nomsTitres[i]));
    titres[i]->SetColor(clYellow);
    titres[i]->SetBevelOuter(bvNone);
    titres[i]->setFont(PolicePixels(QStringLiteral("Arial"), 12, true));
    titres[i]->setGeometry(2, 2, 188, 20);
    listes[i] = CreerListe(f, nomsListes[i]);
    listes[i]->setGeometry(2, 24, 188, 314);
  }
  PanelTitreProfesseur = titres[0];
  PanelTitreClasse = titres[1];
  PanelTitreMatiere = titres[2];
  ListeProfesseurs = listes[0];
  ListeClasses = listes[1];
  ListeMatieres = listes[2];
  const struct {
    // A reference to the member pointer: the assignment at the end of the loop fills BtnAnnuler
    // and the other three members, which hold no usable value before that.
    QPushButton*& Bouton;
    const char* Nom;
    const char* Cle;
    const char* Legende;
    int Tag;
  } boutons[4] = {
      {BtnAnnuler, "BtnAnnuler", "FicheExtractionDevoirAnnuler", "Annuler", 0},
      {BtnAjouter, "BtnAjouter", "FicheExtractionDevoirAjouter", "Ajouter dans la liste", 1},
      {BtnEnlever, "BtnEnlever", "FicheExtractionDevoirEnlever", "Enlever de la liste", 2},
      {BtnRemplacer, "BtnRemplacer", "FicheExtractionDevoirRemplacer", "Remplacer dans la liste", 3},
  };
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = new QPushButton(Traduire(boutons[i].Cle, boutons[i].Legende), this);
    b->setObjectName(QString::fromLatin1(boutons[i].Nom));
    // The mode travels with the button as a property and is read back in BtnExtractionClick.
    b->setProperty("Tag", boutons[i].Tag);
    QFont g = b->font();
    g.setBold(true);
    b->setFont(g);
    b->setGeometry(6 + i * 148, 360, 140, 25);
    connect(b, &QPushButton::clicked, this, [this, b] { BtnExtractionClick(b); });
    boutons[i].Bouton = b;
  }
  BtnAnnuler->setFocus();
  // Needs the three lists, and the titles after it need the three panels, so both calls come after
  // the loop results have been copied into the members.
  InitialiserListesDonnees();
  ActualiserTitresListesRessource();
}

TFicheExtractionDevoir::~TFicheExtractionDevoir() {
  LibererEnsemble(ProfesseursExtraction);
  LibererEnsemble(ClassesExtraction);
  LibererEnsemble(MatieresExtraction);
}

void TFicheExtractionDevoir::InitialiserListesDonnees() {
  // Two columns of 86 share the 172 that the other lists give to one column. The tick is drawn in
  // the name column alone, though a click toggles the whole row.
  ListeProfesseurs->AjouterColonne(
      QStringLiteral("1"), 86, Titre(Traduire("EcnExtractionDevoirNom", "Nom")), nullptr,
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        Cellule(L, Professeurs(), ARow, R, Etat, true, [] { return TableProfesseurs->Nom.EnQString(); });
      },
      nullptr, QString());
  ListeProfesseurs->AjouterColonne(
      QStringLiteral("2"), 86, Titre(Traduire("EcnExtractionDevoirPrenom", "Prénom")), nullptr,
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        Cellule(L, Professeurs(), ARow, R, Etat, false, [] { return TableProfesseurs->Prenom.EnQString(); });
      },
      nullptr, QString());
  ListeClasses->AjouterColonne(
      QStringLiteral("1"), 172, Titre(Traduire("EcnExtractionDevoirNom", "Nom")), nullptr,
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        Cellule(L, Classes(), ARow, R, Etat, true, [] { return TableClasses->Nom.EnQString(); });
      },
      nullptr, QString());
  ListeMatieres->AjouterColonne(
      QStringLiteral("1"), 172, Titre(Traduire("EcnExtractionDevoirLibelle", "Libellé")), nullptr,
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        Cellule(L, Matieres(), ARow, R, Etat, true, [] { return TableMatieres->Libelle.EnQString(); });
      },
      nullptr, QString());
  const std::pair<TVekSortedStringList*, void*> listes[3] = {
      {ListeProfesseurs, TableProfesseurs}, {ListeClasses, TableClasses}, {ListeMatieres, TableMatieres}};
  for (const auto& [l, t] : listes) {
    l->Liste()->ReconstruireColonnes();
    l->FixerNombreLignes(static_cast<int32_t>(NombreLignes(t)), 0);
    // One handler serves the three lists; it recognises the list by comparing the pointer it
    // receives.
    l->SurSelection = [this](TVekSortedStringList* L) { SurSelection(L); };
  }
}

void TFicheExtractionDevoir::ActualiserTitresListesRessource() {
  auto titre = [](const char* Cle, const char* Defaut, const TypeTableauIndices& Coches, void* Table) {
    // Three ticks in a table of 31 records give "Professeurs : 3/30", the reserved record being
    // left out of the total.
    return Traduire(Cle, Defaut) + QString::number(Coches.Nombre) + QLatin1Char('/') + QString::number(NombreLignes(Table));
  };
  PanelTitreProfesseur->SetCaption(
      titre("FicheExtractionDevoirProfesseurs", "Professeurs : ", ProfesseursExtraction, TableProfesseurs));
  PanelTitreClasse->SetCaption(titre("FicheExtractionDevoirClasses", "Classes : ", ClassesExtraction, TableClasses));
  PanelTitreMatiere->SetCaption(titre("FicheExtractionDevoirMatiere", "Matières : ", MatieresExtraction, TableMatieres));
}

void TFicheExtractionDevoir::SurSelection(TVekSortedStringList* Liste) {
  if (Liste->NombreLignesSelectionnees() == 0) return;
  // A list that is neither the teachers' nor the classes' is taken to be the subjects'; a fourth
  // list would need its own case here.
  const SourceListe s = Liste == ListeProfesseurs ? Professeurs() : Liste == ListeClasses ? Classes() : Matieres();
  const uint32_t e = ElementDeLigne(s, Liste->LigneSelectionnee(1));
  // The removal doubles as the membership test: if it fails, the element was not ticked and is
  // added.
  if (e != 0 && !RetirerElement(e, *s.Coches)) AjouterElement(e, *s.Coches);
  Liste->ViderSelection();
  ActualiserTitresListesRessource();
  Liste->Liste()->InvaliderListe();
}

void TFicheExtractionDevoir::BtnExtractionClick(QPushButton* Bouton) {
  // Stored before done is called, because done reads the mode to decide what to mark.
  ModeExtractionDevoirs = static_cast<uint8_t>(Bouton->property("Tag").toInt());
  done(ModeExtractionDevoirs == 0 ? QDialog::Rejected : QDialog::Accepted);
}

void TFicheExtractionDevoir::done(int r) {
  // The marking happens before the base class closes the dialog, while the sets are still filled.
  // A cancel skips it and leaves the assignment list as it was.
  if (r == QDialog::Accepted) {
    MarquerDevoirsExtraction(ModeExtractionDevoirs, ProfesseursExtraction, ClassesExtraction, MatieresExtraction);
    RafraichirListeDevoirs();
  }
  QDialog::done(r);
}

void AfficherExtractionDevoirs() {
  // The earlier dialog must be destroyed before the new one is built: its destructor frees the
  // same file-level sets that the new constructor initialises, and in the other order it would
  // free those of the new dialog.
  if (FicheExtractionDevoir != nullptr && AnnulerLiberationFiche(FicheExtractionDevoir)) {
    delete FicheExtractionDevoir;
    FicheExtractionDevoir = nullptr;
  }
  FicheExtractionDevoir = new TFicheExtractionDevoir;
  FicheExtractionDevoir->exec();
  LibererFicheDifferee(FicheExtractionDevoir, &FicheExtractionDevoir);
}
