/*
 * Keeps the on-screen list of school subjects in step with the subject table, and lets its cells
 * and commands change that table. RemplirLignes sorts the record numbers into Lignes, and the
 * column painters read each record again when they draw, so a saved change shows after a repaint
 * alone. Cell entries go through the Enregistrer functions, while deletion, equivalence and colour
 * act on the shared selection set of record numbers. MatiereCreation holds the pending values of
 * the creation row: the label is stored there first, and saving the code then creates the subject.
 * Table reads move a shared position and status, hence the position guards around them.
 */
#include "EcnLstMatiere.h"

#include "AjustementTexte.h"

#include "EcnParametre.h"
#include "EcnPrincipal.h"
#include "EcnSelection.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalMetaMatiere.h"
#include "KalProfesseur.h"
#include "KalShell.h"
#include "KalTables.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <vector>

// Its current record doubles as the insert buffer of RemplirLignes; LibererTri destroys the table.
TypeLigneTri* TableTriMatieres = nullptr;
// A reference into the array of sort column names, so assigning to it changes the stored setting
// itself.
ChaineCourte<30>& ColonneTriMatieres = NomsColonnesTri[0];
TypeMatiere MatiereCreation{};
// Last mouse press in the list, compared by EditerEquivalence with the colour square of the edited
// cell.
QPoint PointSouris;
// Set once a colour has been applied, so that the walk down the following rows stays with the
// colour: their squares no longer contain PointSouris.
bool CouleurChoisie = false;

namespace {

constexpr uint8_t Genre = 1;
const QString ColonneCode = QStringLiteral("ColMatiereCode");
const QString ColonneLibelle = QStringLiteral("ColMatiereLibelle");
const QString ColonneEquivalence = QStringLiteral("ColMatiereEquivalence");

// Per width class 1 to 4.
constexpr int32_t LargeursCode[4] = {62, 72, 72, 80};
constexpr int32_t LargeursLibelle[4] = {120, 160, 100, 150};
// Width of the colour square, added to the label width to size the equivalence column: 18 + 120 =
// 138 for the first class.
constexpr int32_t LargeursCarre[4] = {18, 22, 22, 30};
constexpr int32_t TaillesPetites[4] = {8, 8, 8, 9};
constexpr int32_t TaillesGrandes[4] = {6, 7, 7, 7};
// Indexed by the height class less one, unlike the tables above, which follow the width class.
constexpr int32_t HauteursLignes[4] = {16, 17, 18, 19};

int32_t Indice() { return std::clamp<int32_t>(IndiceLargeurEcran, 0, 3); }

// Copies record n into m. Record 0 stands for no subject, and m is left untouched on failure. The
// status and the record are both taken while the guard is alive, because the position is restored
// on return; a caller can therefore use this in the middle of its own walk.
bool LireMatiere(uint32_t n, TypeMatiere& m) {
  if (TableMatieres == nullptr || n == 0) return false;
  GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
  AllerAEnregistrement(TableMatieres, n);
  const bool ok = StatutTable == StatutTrouve;
  if (ok) m = *TableMatieres;
  return ok;
}

// The equivalence's name and colour; false when it does not exist.
bool LireMetaMatiere(uint32_t n, QString& Nom, uint32_t& Couleur) {
  // Nom and Couleur are written on success alone, so a value preset by the caller survives a
  // failed read; AffecterCouleurMatieres relies on this.
  if (TableMetaMatieres == nullptr || n == 0) return false;
  GardePosition garde(EmpilerPositionMetaMatieres, DepilerPositionMetaMatieres);
  AllerAEnregistrement(TableMetaMatieres, n);
  if (StatutTable != StatutTrouve) return false;
  Nom = TableMetaMatieres->Nom.EnQString();
  Couleur = TableMetaMatieres->Couleur;
  return true;
}

void RefuserNom() {
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnLstMatiereNomExistant", "Ce nom est déjà dans la liste."), QString(), GenreAlerte,
                  Boutons({BoutonOK}));
}

uint32_t ChoisirMetaMatiereParListe(QWidget* Ancre) { return ChoisirArticleSelection(true, RectangleEcran(Ancre)); }


// Returns the live set, not a copy: entries are record numbers, counted from 1.
const TypeTableauIndices& Selection() { return DescripteursListesRessources[Genre].Selection; }

// The edit result when the entry did not validate: a cancel ends the walk, a refused value keeps the cell.
void SuiteNonValidee(int32_t& Pas, bool& Continuer) {
  // The cancel bit is tested first and wins if both are set; with neither set, Pas and Continuer
  // stay as they came.
  if (EtatSaisie & SaisieAnnulee)
    Continuer = false;
  else if (EtatSaisie & SaisieErreur)
    Pas = 0;
}

}  // namespace

// The operations call both choosers through these variables, so another one can be assigned
// without touching them. A result of 0 from the first, or false from the second, means that
// nothing was chosen.
TChoixMetaMatiere ChoisirMetaMatiereMatieres = ChoisirMetaMatiereParListe;
TChoixCouleur ChoisirCouleurMatieres = ChoisirCouleurPrincipale;

// ---- Operations ----

bool EnregistrerLibelleMatiere(uint32_t Matiere, const QString& Saisi) {
  QString libelle = Saisi;
  if (!AccepterNomSaisi(libelle, QString::fromUtf8("Libellé"))) return false;
  const ChaineCourte<20> ancien = MatiereCreation.Libelle;
  MatiereCreation.Libelle.Affecter(libelle.left(20));
  // Cutting can leave a blank at the end: 19 letters, a blank and another word give 20 characters
  // ending in that blank, and 19 after this second trim.
  MatiereCreation.Libelle.Affecter(MatiereCreation.Libelle.EnQString().trimmed());
  if (Matiere == 0) return true;
  if (ChangerLibelleMatiere(Matiere, libelle)) return true;
  TypeMatiere m;
  // After a refusal the pending label goes back to the one in the table, or to its earlier value
  // if the record cannot be read.
  MatiereCreation.Libelle = LireMatiere(Matiere, m) ? m.Libelle : ancien;
  RefuserNom();
  return false;
}

// With Matiere 0 this is the step that creates the subject, from the label already in
// MatiereCreation and the code just typed. A refused creation returns before ViderMatiere, so the
// pending record is not cleared and the entry can go on from it.
bool EnregistrerCodeMatiere(uint32_t Matiere, const QString& Saisi) {
  QString code = Saisi;
  if (!AccepterNomSaisi(code, QStringLiteral("Code"))) return false;
  const ChaineCourte<6> ancien = MatiereCreation.Code;
  MatiereCreation.Code.Affecter(code.left(6));
  if (Matiere != 0) {
    if (ChangerCodeMatiere(Matiere, code)) return true;
    MatiereCreation.Code = ancien;
    RefuserNom();
    return false;
  }
  bool cree;
  {
    // The inner block ends the guard before the refresh below, which walks the same table.
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    cree = CreerMatiere(MatiereCreation);
  }
  if (!cree) {
    RefuserNom();
    return false;
  }
  if (FicheListeMatieres != nullptr && FicheListeMatieres->Active()) FicheListeMatieres->Rafraichir();
  ViderMatiere(MatiereCreation);
  return true;
}

bool SupprimerMatieresSelectionnees() {
  TypeTableauIndices& s = DescripteursListesRessources[Genre].Selection;
  bool supprime;
  {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    supprime = SupprimerSelectionMatieres(s);
  }
  if (!supprime) return false;
  if (FicheListeMatieres != nullptr && FicheListeMatieres->Active()) {
    // The surviving selection is copied first because s is the live shared set and the list's
    // selection is about to be emptied. Record numbers stay valid when the rows are rebuilt,
    // whereas row numbers would shift after a deletion.
    TypeTableauIndices restants;
    InitialiserEnsemble(restants);
    CopierEnsemble(s, restants);
    FicheListeMatieres->Liste->ViderSelection();
    FicheListeMatieres->Lignes.clear();
    FicheListeMatieres->Rafraichir();
    FicheListeMatieres->RestaurerSelection(restants);
    FicheListeMatieres->SurSelection();
    LibererEnsemble(restants);
  }
  return true;
}

void SelectionnerToutesMatieres() {
  if (FicheListeMatieres == nullptr || !FicheListeMatieres->Active()) return;
  // Rows count from 1, so row i shows Lignes[i - 1].
  for (uint32_t i = 1; i <= FicheListeMatieres->Lignes.size(); ++i) FicheListeMatieres->Liste->SelectionnerLigne(i);
  FicheListeMatieres->SurSelection();
  FicheListeMatieres->Rafraichir();
}

// False means nothing was selected or chosen; EditerEquivalence takes it as the end of the walk.
bool AffecterEquivalenceMatieres(QWidget* Ancre) {
  if (Selection().Nombre == 0) return false;
  const uint32_t meta = ChoisirMetaMatiereMatieres(Ancre);
  if (meta == 0) return false;
  AppliquerMetaMatiereMatieres(Selection(), meta);
  if (FicheListeMatieres != nullptr) FicheListeMatieres->Liste->Invalidate();
  return true;
}

bool AffecterCouleurMatieres() {
  if (Selection().Nombre == 0) return false;
  uint32_t couleur = 0x0000FFFFu;
  TypeMatiere m;
  QString nom;
  // The chooser starts from the colour of the first selected subject's equivalence; if either read
  // fails, the preset colour stays.
  if (LireMatiere(Selection()[1], m)) LireMetaMatiere(m.MetaMatiere, nom, couleur);
  if (!ChoisirCouleurMatieres(couleur)) return false;
  AppliquerCouleurMatieres(Selection(), couleur);
  if (FicheListeMatieres != nullptr) FicheListeMatieres->Liste->Invalidate();
  return true;
}

// ---- The form ----

TFicheListeMatieres::TFicheListeMatieres(QWidget* Parent) : TFicheListeRessource(Genre, QStringLiteral("Matieres"), Parent) {
  Liste->SurSuppression = [](TVekSortedStringList*) { SupprimerMatieresSelectionnees(); };
  Liste->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierLesMatieres(); };
  Liste->SurParseur = [this](TVekSortedStringList*, const QString& Texte) {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    // The search flag is true when the list is sorted by code. The record found is read before the
    // guard restores the position, and a subject that is in the table but not listed also gives
    // -1.
    if (!ChercherMatiereParCodeOuLibelle(Texte, ColonneTriMatieres.EnQString() == ColonneCode)) return -1;
    const int32_t l = LigneEnregistrement(NumeroEnregistrement(TableMatieres));
    return l > 0 ? l : -1;
  };
  Liste->SurAccederInfoFantome = [this](TVekSortedStringList* L, int, int) {
    TypeMatiere m;
    if (L->NombreLignesSelectionnees() == 0 ||
        !LireMatiere(EnregistrementLigne(static_cast<int32_t>(L->LigneSelectionnee(1))), m))
      return QString();
    return m.Libelle.EnQString();
  };
  Liste->OnMouseDown = [](TVekSortedStringList*, TMouseButton, TShiftState, int X, int Y) {
    PointSouris = QPoint(X, Y);
    // A click decides again between the equivalence and its colour.
    CouleurChoisie = false;
  };
}

QString TFicheListeMatieres::TexteTitre() const {
  // Counts the listed rows, so subjects left out by RemplirLignes are not included.
  return Traduire("EcnLstMatiereMatieres", "Matières") + QStringLiteral(" : ") + QString::number(Lignes.size());
}

void TFicheListeMatieres::DefinirColonnes() {
  const int32_t i = Indice();
  Liste->ViderColonnes();
  auto titre = [](const QString& T) -> TProcedureDessin {
    // The title is captured by value because painting happens long after DefinirColonnes has
    // returned.
    return [T](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) { DessinerTitreColonne(L, R, T); };
  };
  auto donnee = [this](bool Code) -> TProcedureDessin {
    return [this, Code](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
      TypeMatiere m;
      if (!LireMatiere(EnregistrementLigne(LigneDonnee(ARow)), m)) return;
      DessinerTexteCellule(L, R, Etat, Code ? m.Code.EnQString() : m.Libelle.EnQString(), Qt::AlignLeft);
    };
  };
  auto enCreation = [](TVekStringList* L, QRect& R, const QString& T) {
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    p->fillRect(R, Qt::white);
    p->setPen(Qt::black);
    EcrireTexteAligne(*p, R.adjusted(5, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, T);
  };
  auto edition = [this](int32_t Quoi) -> TProcedureEdition {
    return [this, Quoi](TVekStringList*, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
      if (Quoi == 1)
        EditerCode(ACol, ARow, Pas, Continuer);
      else if (Quoi == 2)
        EditerLibelle(ACol, ARow, Pas, Continuer);
      else
        EditerEquivalence(ACol, ARow, Pas, Continuer);
    };
  };
  // Teacher numbers above 1 get empty edit procedures, and the list as a whole is locked further
  // down.
  const bool modifiable = ProfesseurCourant <= 1;
  const int32_t code = Liste->AjouterColonne(
      ColonneCode, LargeursCode[i], titre(Traduire("KalColonCodeLong", "Code")),
      [enCreation](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        if (L->OperationEnCours() == OperationCreation) enCreation(L, R, MatiereCreation.Code.EnQString());
      },
      donnee(true), modifiable ? edition(1) : TProcedureEdition{}, QString());
  const int32_t libelle = Liste->AjouterColonne(
      ColonneLibelle, LargeursLibelle[i], titre(Traduire("KalColonLibelleLong", "Libellé")),
      [enCreation](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        if (L->OperationEnCours() == OperationCreation)
          enCreation(L, R, MatiereCreation.Libelle.EnQString());
        else
          DessinerCreationColonne(L, R, Traduire("EcnLstMatiereNouveau", "Nouveau"));
      },
      donnee(false), modifiable ? edition(2) : TProcedureEdition{}, QString());
  const int32_t carre = LargeursCarre[i];
  auto equivalence = [carre](TVekStringList* L, QRect& R, TListVekDrawState Etat, uint32_t Meta, bool Fond) {
    QString nom;
    uint32_t couleur = 0;
    if (!LireMetaMatiere(Meta, nom, couleur)) return;
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    const bool choisie = (Etat & gdSelected) != 0;
    if (Fond) p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
    // With a square width of 18 and a row 16 high, the square is 14 by 12, set 2 pixels in, and
    // the name starts at 18 + 5 = 23. The max keeps very low rows from giving a negative size.
    const QRect c(R.left() + 2, R.top() + 2, std::max(0, carre - 4), std::max(0, R.height() - 4));
    p->fillRect(c, CouleurQt(couleur));
    p->setPen(choisie ? QColor(Qt::white) : QColor(Qt::black));
    EcrireTexteAligne(*p, R.adjusted(carre + 5, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, nom);
  };
  const int32_t equiv = Liste->AjouterColonne(
      ColonneEquivalence, carre + LargeursLibelle[i], titre(Traduire("KalColonEquivalenceLong", "Equivalence")),
      [equivalence](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
        if (L->OperationEnCours() == OperationCreation) equivalence(L, R, Etat, MatiereCreation.MetaMatiere, true);
      },
      [this, equivalence](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        TypeMatiere m;
        if (LireMatiere(EnregistrementLigne(LigneDonnee(ARow)), m)) equivalence(L, R, Etat, m.MetaMatiere, true);
      },
      modifiable ? edition(3) : TProcedureEdition{}, QString());
  // The entry order differs from the column order: the label must come before the code, since the
  // code is proposed from it and saving the code creates the subject.
  Liste->FixerOrdreSaisie(libelle, 1);
  Liste->FixerOrdreSaisie(code, 2);
  Liste->FixerOrdreSaisie(equiv, 3);
  Liste->Liste()->ReconstruireColonnes();
  AppliquerTailles();
  if (ProfesseurCourant > 1)
    InterdireEditionListe(Liste);
  else
    AutoriserEditionListe(Liste);
  Liste->Liste()->SetVekOptions(static_cast<TVekOptions>(Liste->Liste()->VekOptions() | AvecMultiSelec));
  const QString tri = ColonneTriMatieres.EnQString();
  // A stored name that matches no column falls back to the code.
  Liste->PlacerTri(1, !tri.isEmpty() && Liste->NumeroColonne(tri) > 0 ? tri : ColonneCode);
}

void TFicheListeMatieres::LibererTri() { DetruireTableTri(TableTriMatieres); }

// Works in two passes: it collects the record numbers under a guard, then fills the sort table and
// reads it back in key order.
void TFicheListeMatieres::RemplirLignes() {
  CreerTableTri(TableTriMatieres);
  std::vector<uint32_t> matieres;
  if (TableMatieres != nullptr) {
    GardePosition garde(EmpilerPositionMatieres, DepilerPositionMatieres);
    PremierEnregistrement(TableMatieres, 1);
    // The first position is the reserved blank subject.
    if (StatutTable > 0) EnregistrementSuivant(TableMatieres, 1);
    while (StatutTable > 0) {
      QString nom;
      uint32_t couleur = 0;
      // Number and equivalence are taken before LireMetaMatiere, which overwrites StatutTable.
      // EnregistrementSuivant must remain the last call of the loop, so that the loop test sees
      // its status.
      const uint32_t n = NumeroEnregistrement(TableMatieres);
      const uint32_t meta = TableMatieres->MetaMatiere;
      // A subject whose equivalence cannot be read is not listed.
      if (LireMetaMatiere(meta, nom, couleur)) matieres.push_back(n);
      EnregistrementSuivant(TableMatieres, 1);
    }
  }
  const QString colonne = Liste->ColonneTri(1);
  if (!colonne.isEmpty()) ColonneTriMatieres.Affecter(colonne);
  if (ColonneTriMatieres.Longueur == 0) ColonneTriMatieres.Affecter(ColonneCode);
  // 2 sorts by label and 3 by the equivalence's name; other values keep the code as first key.
  const uint8_t critere = NumeroColonneMatiere(ColonneTriMatieres.EnQString());
  for (uint32_t n : matieres) {
    TypeMatiere m;
    if (!LireMatiere(n, m)) continue;
    // The same buffer serves each insert, so the previous row's values are wiped first.
    std::memset(static_cast<void*>(TableTriMatieres), 0, sizeof(TypeLigneTri));
    TableTriMatieres->NumeroLigne = n;
    QString cle = m.Code.EnQString();
    if (critere == 2) {
      cle = m.Libelle.EnQString();
    } else if (critere == 3) {
      uint32_t couleur = 0;
      LireMetaMatiere(m.MetaMatiere, cle, couleur);
    }
    CleDeTri(cle, TableTriMatieres->CleTri1);
    // The code separates equal first keys: two subjects of one equivalence, coded ANG and ESP,
    // come out in that order.
    CleDeTri(m.Code.EnQString(), TableTriMatieres->CleTri2);
    AjouterEnregistrement(TableTriMatieres);
  }
  Lignes.clear();
  PremierEnregistrement(TableTriMatieres, 1);
  while (StatutTable > 0) {
    Lignes.push_back(uint32_t{TableTriMatieres->NumeroLigne});
    EnregistrementSuivant(TableTriMatieres, 1);
  }
}

void TFicheListeMatieres::TrierLesMatieres() {
  RemplirLignesSelectionGardee();
  Liste->Invalidate();
}

void TFicheListeMatieres::SurSelection() {
  TFicheListeRessource::SurSelection();
  // Cleared first, so that an empty selection or a failed read leaves no values of an earlier
  // subject for the creation row.
  ViderMatiere(MatiereCreation);
  const TypeTableauIndices& s = Selection();
  TypeMatiere m;
  if (s.Nombre > 0 && LireMatiere(EnregistrementLigne(static_cast<int32_t>(Liste->LigneSelectionnee(1))), m))
    MatiereCreation = m;
}

void TFicheListeMatieres::AppliquerTailles() {
  const int32_t i = Indice();
  Liste->FixerLargeurColonneNommee(ColonneCode, LargeursCode[i]);
  Liste->FixerLargeurColonneNommee(ColonneLibelle, LargeursLibelle[i]);
  Liste->FixerLargeurColonneNommee(ColonneEquivalence, LargeursCarre[i] + LargeursLibelle[i]);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(PetitesPolices ? TaillesPetites[i] : TaillesGrandes[i]);
  Liste->Liste()->setFont(f);
  // Class 3 gives index 2, a height of 18; classes outside 1 to 4 take the nearest end.
  Liste->Liste()->SetDefaultRowHeight(HauteursLignes[std::clamp<int32_t>(ClasseHauteurEcran, 1, 4) - 1]);
}

void TFicheListeMatieres::Retailler() {
  if (!FActive || ListeRessourceCourante != GenreListe) return;
  AppliquerTailles();
  TFicheListeRessource::Retailler();
}

void TFicheListeMatieres::ApresEdition(const QString& Colonne, int32_t ARow, bool Continuer) {
  TVekStringList* l = Liste->Liste();
  // Refreshing sorts the rows again, which would move them under a walk still in progress. It
  // therefore waits for the last row or the end of the walk, and is needed only if the edited
  // column is the sort column.
  const bool fin = !Continuer || ARow >= l->RowCount() - 1;
  if (fin && ColonneTriMatieres.EnQString() == Colonne && l->OperationEnCours() != OperationCreation)
    Rafraichir();
  else
    l->InvalidateRow(ARow);
}

// On the creation row this succeeds with Matiere 0 and leaves m unfilled, so callers must test for
// creation before using m. A failed read ends the walk.
bool TFicheListeMatieres::LireMatiereEditee(int32_t ARow, uint32_t& Matiere, TypeMatiere& m, bool& Continuer) {
  Matiere = 0;
  if (Liste->Liste()->OperationEnCours() == OperationCreation) return true;
  Matiere = EnregistrementLigne(LigneDonnee(ARow));
  if (LireMatiere(Matiere, m)) return true;
  Continuer = false;
  return false;
}

void TFicheListeMatieres::EditerLibelle(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const bool creation = l->OperationEnCours() == OperationCreation;
  uint32_t matiere = 0;
  TypeMatiere m;
  if (!LireMatiereEditee(ARow, matiere, m, Continuer)) return;
  QString texte = creation ? MatiereCreation.Libelle.EnQString() : m.Libelle.EnQString();
  if (!SaisirChampCellule(l, 0, ACol, ARow, 20, !creation, true, texte)) {
    SuiteNonValidee(Pas, Continuer);
  } else if (!EnregistrerLibelleMatiere(matiere, texte)) {
    Pas = 0;
  }
  ApresEdition(ColonneLibelle, ARow, Continuer);
}

void TFicheListeMatieres::EditerCode(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  const bool creation = l->OperationEnCours() == OperationCreation;
  uint32_t matiere = 0;
  TypeMatiere m;
  if (!LireMatiereEditee(ARow, matiere, m, Continuer)) return;
  // A new subject gets a code proposed from its pending label, an existing one its own code.
  QString texte = creation ? CodeProposeMatiere(MatiereCreation.Libelle.EnQString()) : m.Code.EnQString();
  if (!SaisirChampCellule(l, 0, ACol, ARow, 6, true, true, texte)) {
    SuiteNonValidee(Pas, Continuer);
    // The first teacher goes on after a cancelled code.
    if (ProfesseurCourant == 1 && (EtatSaisie & SaisieAnnulee) != 0) Continuer = true;
  } else if (!EnregistrerCodeMatiere(matiere, texte)) {
    Pas = 0;
  }
  ApresEdition(ColonneCode, ARow, Continuer);
}

void TFicheListeMatieres::EditerEquivalence(int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
  TVekStringList* l = Liste->Liste();
  if (l->OperationEnCours() == OperationCreation) return;
  const QRect cellule = l->CellRect(ACol, ARow);
  const QRect carre(cellule.left(), cellule.top(), LargeursCarre[Indice()], cellule.height());
  bool applique;
  // A press inside the square picks the colour, elsewhere the equivalence. Either change applies
  // to the whole selection, not just to row ARow.
  if (carre.contains(PointSouris) || CouleurChoisie) {
    applique = AffecterCouleurMatieres();
    CouleurChoisie = applique;
  } else {
    applique = AffecterEquivalenceMatieres(Liste);
  }
  if (!applique) Continuer = false;
  Pas = 1;
  ApresEdition(ColonneEquivalence, ARow, Continuer);
}

void InstallerListeMatieres() {
  if (FicheListeMatieres == nullptr) return;
  FicheListeMatieres->Inscrire();
  TZoneEcran& z = *FicheListeMatieres->ZoneListe;
  z.AjouterCommande("CmdSupprimerSelection", [] { SupprimerMatieresSelectionnees(); });
  z.AjouterCommande("CmdToutSelectionner", [] { SelectionnerToutesMatieres(); });
  // The form pointer is read again when the command runs, not captured at installation.
  z.AjouterCommande("CmdAffecterMetaMatiere",
                    [] { AffecterEquivalenceMatieres(FicheListeMatieres != nullptr ? FicheListeMatieres->Liste : nullptr); });
  z.AjouterCommande("Affecterunecouleur1", [] { AffecterCouleurMatieres(); });
}
