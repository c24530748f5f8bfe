/*
 * Shows the grades of the selected service as a grid of students by assignments, with averages, a
 * class row and a panel of settings, and takes the grades, bonuses and weights typed into it.
 * RafraichirGrilleNotes computes the model in ContexteEcran, then rebuilds columns, options and
 * layout in that order. The drawing and entry callbacks work on the current record of shared
 * tables, so code that moves one checks StatutTable and often restores the position through a
 * guard. An edit is saved first, then the averages that depend on it are recomputed and redrawn.
 */
#include "EcnAffNote.h"
#include "VCLAlign.h"

#include "EcnDevoir.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalGroupe.h"
#include "KalNoteDEleve.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalRelationDevoirService.h"
#include "KalRelationEleveService.h"
#include "KalRelationPeriodeService.h"
#include "KalSaisie.h"
#include "KalService.h"
#include "KalShell.h"
#include "KalTables.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLGraphique.h"
#include "Writetxt.h"
#include "AjustementTexte.h"
#include "Stockage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPolygon>
#include <QStyle>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// A non-null pointer does not mean the screen is open: FermerGrilleNotes passes its address to
// LibererFicheDifferee instead of deleting the form itself. GrilleOuverte is the test for an open
// screen.
TFicheAffichageNote* FicheAffichageNote = nullptr;
// Kept outside the form, so the choice outlives a close: the constructor presses the matching
// arrow button and RafraichirGrilleNotes passes the value to CalculerGrilleNotes.
bool OrdreChronologique = false;
bool AfficherParametresGrille = false;

namespace {

// Tested again after an entry field returns, because the screen can be closed or rebuilt while the
// field is running.
bool GrilleOuverte = false;
// The model of the screen, attached to the grid model while the screen is open.
ContexteGrilleNotes ContexteEcran;

// Indexed by ClasseLargeurEcran, clamped to 1..4, minus 1: class 3 gives 600 pixels.
// RetaillerGrilleNotes still narrows the result to what the host leaves.
constexpr int32_t LargeursPanelNote[4] = {240, 400, 600, 750};
constexpr int32_t LargeurNom = 120, LargeurDevoir = 40;
constexpr int HauteurLigne = 19;
// The date, subject and coefficient rows. Student positions count from 1 below them, so grid row 3
// is position 1 and grid row 7 is position 5; the conversions in this code write it as row -
// FixedRows + 1.
constexpr int LignesFixes = 3;
constexpr int HauteurEnteteTri = 20;
constexpr int HauteurOptions = 64;
constexpr int HauteurMessage = 30;
constexpr int HauteurStatut = 18;
constexpr int HauteurMoyennes = 25;
constexpr TCouleur GrisClair = 0xE1E1E1;
constexpr TCouleur FondMoyennesClasse = 0xDFBFFF;

// Columns are found again by these names, not by their place: the kept sort, the header panels and
// the bonus column's visibility all look them up, so hiding a column does not upset them.
const QString ColNom = QStringLiteral("NomEleve");
const QString ColMoyNette = QStringLiteral("MoyNetteEleve");
const QString ColMoyBrute = QStringLiteral("MoyBruteEleve");
const QString ColBonus = QStringLiteral("BONUS");
const QString ColClasseNette = QStringLiteral("MoyenneNette");
const QString ColClasseBrute = QStringLiteral("MoyenneBrute");
// Assignment column n of the model is the list's column 4 + n, named after its number.
constexpr int32_t PremiereColonneDevoir = 4;

void Alerter(const QString& Message) {
  AfficherMessage(true, Message, QString(), GenreAlerte, Boutons({BoutonOK}));
}

// The row typed in is the one highlighted, whichever way the walk came to it.
// The grid row last given the marks of the row being typed in.
int32_t LigneSurlignee = -1;

void SurlignerLigneSaisie(TVekStringList* Liste, int32_t Ligne) {
  // Only the rows whose marks change are redrawn.
  std::vector<int32_t> redessiner{LigneSurlignee, Ligne};
  // The rows marked until now are collected before ViderSelection forgets them; otherwise their
  // old highlight would stay on screen.
  for (uint32_t i = 1; i <= Liste->NombreLignesSelectionnees(); ++i)
    redessiner.push_back(Liste->FixedRows() + static_cast<int32_t>(Liste->LigneSelectionnee(i)) - 1);
  Liste->ViderSelection();
  // Selection indices count data rows from 1: with 3 fixed rows, grid row 5 is selected as 3. The
  // loop above makes the reverse conversion, 3 + 3 - 1 = 5.
  Liste->SelectionnerLigne(static_cast<uint32_t>(Ligne - Liste->FixedRows() + 1));
  LigneSurlignee = Ligne;
  std::sort(redessiner.begin(), redessiner.end());
  // A row both marked before and marked now is redrawn once. The bounds test below drops the
  // initial -1 and rows that a rebuild has since removed.
  redessiner.erase(std::unique(redessiner.begin(), redessiner.end()), redessiner.end());
  for (int32_t r : redessiner)
    if (r >= Liste->FixedRows() && r < Liste->RowCount()) Liste->InvalidateRow(r);
}

// Why the current student's grey cell takes no grade.
QString MessageEleveNonConcerne() {
  QString nom;
  // Works on the current record of TableEleves, so the caller must have placed it on the right
  // student first.
  NomPrenomEleve(nom);
  return Traduire("EcnAffNoteEleveNonConcerne", QString::fromUtf8("%1 n'est pas concerné par ce devoir.")).arg(nom);
}

// An edit in progress ends before anything rebuilds the grid under it.
void AnnulerEditionGrille() {
  AnnulerEditionEnCours();
}

// The gate before reading the model: the screen may be open while its tables are still null. The
// two counts below then give 0, so loops over rows or columns do nothing.
bool ModelePret() { return GrilleOuverte && ContexteEcran.Lignes != nullptr && ContexteEcran.Colonnes != nullptr; }

uint32_t NombreLignesModele() { return ModelePret() ? NombreEnregistrements(ContexteEcran.Lignes) : 0; }
uint32_t NombreColonnesModele() { return ModelePret() ? NombreEnregistrements(ContexteEcran.Colonnes) : 0; }

// The row at a display position (1-based) made current, with its student.
bool AllerLigneAffichee(uint32_t Position) {
  if (!ModelePret() || Position == 0) return false;
  // Index 2 of the rows follows the displayed order, index 1 the student's rank. A row holds that
  // rank, a position in index 3 of TableEleves, so reaching the student takes a second move. On
  // success both tables stay on the row, which the drawing and entry code counts on.
  AllerAPosition(ContexteEcran.Lignes, 2, Position);
  if (StatutTable <= 0) return false;
  AllerAPosition(TableEleves, 3, ContexteEcran.Lignes->RangEleve);
  return StatutTable > 0;
}

// Copies the column record out, so the caller keeps its assignment and service when the table
// moves on. The move itself is not undone. Number 0 is refused, so the result of ColonneGrille can
// be passed straight in.
bool LireColonneModele(uint32_t n, TypeColonneGrilleNotes& Colonne) {
  if (!ModelePret() || n == 0) return false;
  AllerAPosition(ContexteEcran.Colonnes, 1, n);
  if (StatutTable <= 0) return false;
  Colonne = *ContexteEcran.Colonnes;
  return true;
}

// The model column shown at a display column of a list (0 when it is no assignment column).
uint32_t ColonneModele(const TVekStringList* Liste, int32_t ACol, int32_t Premiere) {
  // ACol counts displayed columns from 0, the list's numbers count from 1 and include hidden ones.
  // With the bonus hidden, ACol 3 is the fourth column shown, which is list column 5, so 5 - 4
  // gives model column 1.
  const int32_t numero = Liste->NumeroColonneAffichee(ACol + 1);
  return numero > Premiere ? static_cast<uint32_t>(numero - Premiere) : 0;
}

uint32_t ColonneGrille(const TVekStringList* Liste, int32_t ACol) {
  return ColonneModele(Liste, ACol, PremiereColonneDevoir);
}

// Two conditions must hold: the model has a bonus available and the service's own setting takes it
// into account. The guard puts TableServices back where it was on both ways out after the move.
bool ColonneBonusAffichee() {
  if (!ModelePret() || ContexteEcran.BonusDisponible == 0 || ServiceCourantSelection == 0) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, ServiceCourantSelection);
  return StatutTable == StatutTrouve && BonusMalusService();
}

// Reads the row made current beforehand. Model columns count from 1 and the array from 0, so
// column 1 is Notes[0]; a number outside the row's length reads as no result rather than past the
// end.
ValeurNote EntreeLigne(uint32_t n) {
  const AccumulateurNotes& a = NotesLigneGrille();
  return n >= 1 && n <= a.Longueur ? static_cast<ValeurNote>(a.Notes[n - 1]) : NoteSansResultat;
}

// Saved row positions of the grid, with the entity tables, around the list's walks.
std::vector<std::pair<TypeLigneGrilleNotes*, uint32_t>> PileLignes;

// Must be paired with one RestaurerPointeurs, last saved first restored. The table's address is
// kept beside the record number so that the restore can tell whether the model has been replaced
// meanwhile.
void SauverPointeurs() {
  EmpilerPositionsToutesTables();
  PileLignes.emplace_back(ContexteEcran.Lignes, ContexteEcran.Lignes != nullptr ? NumeroEnregistrement(ContexteEcran.Lignes) : 0);
}

void RestaurerPointeurs() {
  if (!PileLignes.empty()) {
    const auto [table, numero] = PileLignes.back();
    PileLignes.pop_back();
    // A record number means nothing in another table, so a row is restored only when the saved
    // table is still the model's. Number 0 says there was no current row to return to.
    if (table != nullptr && table == ContexteEcran.Lignes && numero != 0) AllerAEnregistrement(table, numero);
  }
  // Done even when the row could not be restored, to keep both stacks in step.
  DepilerPositionsToutesTables();
}

// The current student's row made current again (the grid may have been rebuilt meanwhile).
bool RetrouverLigneEleve(uint32_t Eleve) {
  if (!ModelePret()) return false;
  bool existe;
  uint32_t rang;
  {
    GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAEnregistrement(TableEleves, Eleve);
    existe = StatutTable == StatutTrouve;
    // The rank is worked out while the student is current; at the end of the block the guard puts
    // TableEleves back where the caller had it.
    rang = existe ? PositionDansIndex(TableEleves, 3) : 0;
  }
  if (!existe) return false;
  // The record buffer doubles as the search key: it is cleared so that no value of the former row
  // remains, given the rank, then searched by index 1. On failure the former row is no longer in
  // the buffer, so callers must test the result.
  std::memset(ContexteEcran.Lignes, 0, sizeof *ContexteEcran.Lignes);
  ContexteEcran.Lignes->RangEleve = rang;
  ChercherCle(ContexteEcran.Lignes, 1);
  return StatutTable == StatutTrouve;
}

// Writes a grade (NoteSansResultat deletes it); false, after an alert, when the base refused.
bool EnregistrerNote(uint32_t Eleve, uint32_t Devoir, ValeurNote Note, bool& Change) {
  const bool ok = EnregistrerNoteDEleve(Eleve, Devoir, Note, Change);
  if (!ok) Alerter(Traduire("EcnAffNoteEchecNote", "La note n'a pas pu être enregistrée."));
  return ok;
}

// After a grade or bonus change of a student: his row from the base.
void RecalculerLigneEleve(uint32_t Eleve) {
  // CalculerLigneGrilleNotes is given the service but not the student: it works on the current
  // row, which must be found first. A student with no row in the grid is left alone.
  if (RetrouverLigneEleve(Eleve)) CalculerLigneGrilleNotes(ServiceCourantSelection);
}

// --- Drawing ---

QPainter* Pinceau(TVekStringList* Liste) { return Liste == nullptr ? nullptr : Liste->Canvas(); }

// DT_NOPREFIX keeps an ampersand in a name or a subject as written, where it would otherwise
// underline the next letter.
constexpr uint16_t Droite_ = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Gauche_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr uint16_t Centre_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// Paints the plain header cells of the fixed columns, which the panels placed by
// DisposerGrilleNotes then cover, and the class row's empty bonus cell.
void Remplir(TVekStringList* Liste, QRect& R, TListVekDrawState) {
  QPainter* p = Pinceau(Liste);
  if (p != nullptr) p->fillRect(R, CouleurQt(clBtnFace));
}

// DessinerNom draws and LargeurNomsGrille measures with this same font and margin. Changing one
// side alone would make the name column too narrow or too wide for its names.
QFont PoliceNom() { return PolicePoints(QStringLiteral("Arial"), 9, true); }
constexpr int32_t MargeNom = 2;

void DessinerNom(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Pinceau(Liste);
  // The row number is ignored: the name comes from the current student, which SurAccederAuPremier
  // and SurAvancer set up for the row being drawn.
  if (p == nullptr || !ModelePret()) return;
  const bool choisie = (Etat & gdSelected) != 0;
  p->setFont(PoliceNom());
  p->setBrush(CouleurQt(choisie ? clHighlight : clBtnFace));
  p->setPen(CouleurQt(choisie ? clWhite : clBlack));
  EcrireTexteCellule(*p, R, MargeNom, 2, TexteNomEleveGrille(), Gauche_, CoupeNom);
}

// The width of the widest name of the rows, as DessinerNom writes it on the device.
int32_t LargeurNomsGrille(const QPaintDevice* Support) {
  if (!ModelePret()) return 0;
  QStringList noms;
  {
    // The loop makes every row current in turn, so the rows and the entity tables are saved around
    // it.
    GardePosition garde(SauverPointeurs, RestaurerPointeurs);
    for (uint32_t i = 1; i <= NombreLignesModele(); ++i)
      if (AllerLigneAffichee(i)) noms << TexteNomEleveGrille();
  }
  return LargeurNecessaire(PoliceNom(), Support, noms, 2 * MargeNom);
}

void DessinerMoyenne(TVekStringList* Liste, QRect& R, const QString& Valeur) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr) return;
  QFont f = Liste->font();
  f.setBold(true);
  p->setFont(f);
  p->setBrush(CouleurQt(GrisClair));
  // A value written in brackets is shown in grey, here as in DessinerNote.
  p->setPen(CouleurQt(Valeur.startsWith(QLatin1Char('(')) ? clGray : clBlack));
  EcrireTexteCellule(*p, R, 3, 2, Valeur, Droite_);
}

// Marks a selected row with a one-pixel line above and below instead of a fill, since the
// background of a grade cell already carries a meaning. Called after the text, so the lines stay
// on top.
void LignesSelection(QPainter& p, const QRect& R, TListVekDrawState Etat) {
  if (!(Etat & gdSelected)) return;
  p.fillRect(QRect(R.left(), R.top(), R.width(), 1), Qt::black);
  p.fillRect(QRect(R.left(), R.bottom(), R.width(), 1), Qt::black);
}

void DessinerBonus(TVekStringList* Liste, int32_t, int32_t, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr || !ModelePret()) return;
  p->setFont(Liste->font());
  p->setBrush(CouleurQt(clWhite));
  p->setPen(CouleurQt(clBlack));
  EcrireTexteCellule(*p, R, 3, 2, TexteBonusEleve(), Droite_);
  LignesSelection(*p, R, Etat);
}

void DessinerNote(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState Etat) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr || !ModelePret()) return;
  const uint32_t n = ColonneGrille(Liste, ACol);
  if (n == 0) return;
  const QString texte = TexteNoteGrille(n);
  TCouleur fond = clWhite;
  // White is the background of a cell with text. An empty one is light grey when the student is
  // not concerned by the assignment, and darker grey for the other empty entries.
  if (texte.isEmpty()) fond = EntreeLigne(n) == NoteNonConcernee ? GrisClair : clGray;
  p->setFont(Liste->font());
  p->setBrush(CouleurQt(fond));
  p->setPen(CouleurQt(texte.startsWith(QLatin1Char('(')) ? clGray : clBlack));
  EcrireTexteCellule(*p, R, 3, 2, texte, Droite_);
  LignesSelection(*p, R, Etat);
}

// The three header rows of an assignment column: date, subject, coefficient.
void DessinerTitreDevoir(TVekStringList* Liste, int32_t ACol, int32_t ARow, QRect& R, TListVekDrawState) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr) return;
  TypeColonneGrilleNotes col{};
  // A column that is not an assignment, or whose record cannot be read, is painted as plain
  // header.
  if (!LireColonneModele(ColonneGrille(Liste, ACol), col)) {
    p->fillRect(R, CouleurQt(clBtnFace));
    return;
  }
  GardePosition gardeDevoirs(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  GardePosition gardeServices(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableDevoirs, col.Devoir);
  // StatutTable holds the result of the latest move, whatever the table, so the lock and the
  // coefficient are taken before the move to TableServices overwrites it. A missing assignment
  // reads as unlocked with a coefficient of one.
  const bool verrouille = StatutTable == StatutTrouve && TableDevoirs->Verrouille != 0;
  const uint16_t coefficient = StatutTable == StatutTrouve ? TableDevoirs->Coefficient : CoefficientUn;
  AllerAEnregistrement(TableServices, col.Service);
  // A record whose EstService is 0 is treated as a sub-service: its headers are in italics and its
  // subject in a smaller size.
  const bool sousService = StatutTable == StatutTrouve && TableServices->EstService == 0;
  QFont f = Liste->font();
  f.setItalic(sousService);
  p->setFont(f);
  p->setBrush(CouleurQt(clWhite));
  switch (ARow) {
    case 0: {
      // The column is made current again because TexteDateDevoirGrille takes no argument and
      // relies on the table's position.
      AllerAPosition(ContexteEcran.Colonnes, 1, ColonneGrille(Liste, ACol));
      p->setPen(CouleurQt(verrouille ? clRed : clBlack));
      EcrireTexteCellule(*p, R, 1, 2, TexteDateDevoirGrille(), Centre_);
      break;
    }
    case 1: {
      QString matiere;
      uint32_t couleur = clBlack;
      AllerAEnregistrement(TableServices, col.Service);
      if (StatutTable == StatutTrouve) {
        NomMatiereService(matiere);
        // Positioned again after the name lookup, so that CouleurService reads this service
        // wherever NomMatiereService left the table.
        AllerAEnregistrement(TableServices, col.Service);
        couleur = CouleurService();
      }
      if (sousService) f.setPointSize(8);
      p->setFont(f);
      p->setPen(CouleurQt(clBlack));
      EcrireTexteCellule(*p, R, 0, 2, matiere, Centre_);
      // The frame in the service's colour, 2 pixels thick on each side, comes after the text so
      // that the cell's background does not cover it.
      p->fillRect(QRect(R.left(), R.top(), R.width(), 2), CouleurQt(couleur));
      p->fillRect(QRect(R.left(), Bas(R) - 2, R.width(), 2), CouleurQt(couleur));
      p->fillRect(QRect(R.left(), R.top(), 2, R.height()), CouleurQt(couleur));
      p->fillRect(QRect(Droite(R) - 2, R.top(), 2, R.height()), CouleurQt(couleur));
      break;
    }
    default: {
      f.setPointSize(8);
      p->setFont(f);
      p->setPen(CouleurQt(clBlack));
      EcrireTexteCellule(*p, R, 1, 2, TexteCoefficientCourt(coefficient), Centre_);
      break;
    }
  }
}

void DessinerMoyenneClasse(TVekStringList* Liste, QRect& R, const QString& Valeur) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr) return;
  QFont f = Liste->font();
  f.setBold(true);
  p->setFont(f);
  p->setBrush(CouleurQt(FondMoyennesClasse));
  p->setPen(CouleurQt(clRed));
  EcrireTexteCellule(*p, R, 3, 2, Valeur, Droite_);
}

void DessinerMoyenneDevoir(TVekStringList* Liste, int32_t ACol, int32_t, QRect& R, TListVekDrawState) {
  QPainter* p = Pinceau(Liste);
  if (p == nullptr) return;
  // The class row has three columns before its assignments, hence 3 and not ColonneGrille's 4:
  // list column 4 gives 4 - 3 = 1, the first assignment.
  const QString texte = ModelePret() ? TexteMoyenneDevoir(ColonneModele(Liste, ACol, 3)) : QString();
  p->setFont(Liste->font());
  p->setBrush(CouleurQt(texte.isEmpty() ? clGray : clWhite));
  p->setPen(CouleurQt(clBlack));
  EcrireTexteCellule(*p, R, 3, 2, texte, Droite_);
}

// A small triangle pointing right (chronological) or left.
QImage GlypheFleche(bool VersLaDroite) {
  QImage image(10, 10, QImage::Format_RGB32);
  // The buttons' transparent colour.
  image.fill(CouleurQt(clOlive));
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(CouleurQt(clNavy));
  const QPolygon triangle = VersLaDroite ? QPolygon({QPoint(2, 1), QPoint(8, 5), QPoint(2, 9)})
                                         : QPolygon({QPoint(8, 1), QPoint(2, 5), QPoint(8, 9)});
  p.drawPolygon(triangle);
  return image;
}

QImage GlypheOutil() {
  QImage image(12, 10, QImage::Format_RGB32);
  image.fill(CouleurQt(clOlive));
  QPainter p(&image);
  // Three bars 2 pixels high starting at 1, 4 and 7, which leaves one clear line between them.
  for (int y : {1, 4, 7}) p.fillRect(QRect(1, y, 10, 2), CouleurQt(clNavy));
  return image;
}

TVekPanel* PanneauEntete(QWidget* Parent, const char* Nom, const QString& Titre) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  // The titles of the narrow average columns wrap on two lines.
  auto* l = new QLabel(Titre, p);
  // The title is a child label because the panel's caption is not used here; PlacerTitreEntete
  // later finds it as a direct child and stretches it inside the border.
  l->setObjectName(p->objectName() + QStringLiteral("Titre"));
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  l->setFont(p->font());
  return p;
}

void PlacerTitreEntete(TVekPanel* Panneau) {
  for (QLabel* l : Panneau->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    l->setGeometry(Panneau->rect().adjusted(1, 1, -1, -1));
}

QLabel* Etiquette(QWidget* Parent, const QString& Titre) {
  auto* l = new QLabel(Titre, Parent);
  l->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  return l;
}

// Tag is the rounding code of the service: a box is shown ticked when its Tag equals
// TypeArrondiService, and a click stores the Tag through FixerArrondiService. Code 0 belongs to no
// box and is stored when the ticked one is cleared.
QCheckBox* CaseArrondi(QWidget* Parent, const char* Nom, const QString& Titre, int Tag) {
  auto* c = new QCheckBox(Titre, Parent);
  c->setObjectName(QString::fromLatin1(Nom));
  c->setProperty("Tag", Tag);
  c->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  return c;
}

TVekPanel* PanneauCoefficient(QWidget* Parent, const char* Nom) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  p->SetColor(clWhite);
  p->SetBevelOuter(bvLowered);
  p->SetAlignment(taRightJustify);
  p->SetCaption(QStringLiteral("1,00"));
  return p;
}

}  // namespace

// Builds the one-row list under the grid and ties its horizontal scroll to the grid's. Eleves and
// Synchronisation are captured by reference, so both must outlive the returned list; the form
// passes its own members. The caller still has to add the columns.
TVekStringList* CreerLigneMoyennes(QWidget* Parent, int32_t HauteurLigne, TVekSortedStringList* const& Eleves,
                                   bool& Synchronisation) {
  auto* moyennes = new TVekStringList(Parent);
  moyennes->setObjectName(QStringLiteral("ListeMoyennes"));
  moyennes->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  moyennes->SetVekOptions(SansSelection);
  moyennes->SetDefaultRowHeight(HauteurLigne);
  moyennes->SetFixedRows(0);
  moyennes->SetRowCount(1);
  moyennes->SetScrollBars(ssHorizontal);
  moyennes->OnTopLeftChanged = [moyennes, &Eleves, &Synchronisation](TVekCustomList*) {
    // Moving the other list's left column fires its own callback, which would come back here. The
    // shared flag, also tested by the grid's callback, stops that loop.
    if (Synchronisation || Eleves == nullptr) return;
    Synchronisation = true;
    TVekStringList* e = Eleves->Liste();
    // Left columns are matched by their distance from the fixed ones, as the two lists fix
    // different numbers of columns. With 3 fixed here and 4 in the grid, left column 5 becomes 5 -
    // 3 + 4 = 6.
    const int32_t x = moyennes->LeftCol() - moyennes->FixedCols() + e->FixedCols();
    if (x >= e->FixedCols() && x < e->ColCount()) e->SetLeftCol(x);
    Eleves->Invalidate();
    Synchronisation = false;
  };
  return moyennes;
}

// ---------------------------------------------------------------------------------------------
// Shared answers

bool AutoriseService(uint32_t Service) {
  // A ProfesseurCourant of 0 or 1 may change every service; a higher number may change a service
  // only when it is that service's teacher. No service, or one that is not found, is refused to
  // such a teacher. The position of TableServices is preserved.
  if (ProfesseurCourant <= 1) return true;
  if (Service == 0 || TableServices == nullptr) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, Service);
  return StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
}

// Tells a heading line, which groups sub-services or attached services, from one that takes
// assignments itself. On a heading the creation button stays disabled and the weights are not
// offered.
bool LigneDeTitreSelection() {
  if (ServiceCourantSelection == 0 || TableServices == nullptr || !LigneCouranteSelectionPrincipale()) return false;
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, ServiceCourantSelection);
  if (StatutTable != StatutTrouve) return false;
  if (NombreSousServices() > 0) return true;
  // The count of sub-services may have moved the table, so the service is made current again
  // before its attached services are counted.
  AllerAEnregistrement(TableServices, ServiceCourantSelection);
  return NombreServicesRattaches() > 0;
}

QString TexteNombreEleves(uint32_t Nombre) {
  if (Nombre == 1) return Traduire("EcnAffNote1Eleve", QString::fromUtf8("1 élève"));
  return QString::number(Nombre) + QLatin1Char(' ') + Traduire("EcnAffNoteEleves", QString::fromUtf8("élèves"));
}

// Without a service, gives a prompt that depends on the kind of list; a service that is not found
// gives an empty title. Not a pure text function: for a group it also calls
// AdapterPeriodeALaNotation, so calling it can affect the period selector.
QString TitreGrilleNotes(uint32_t Service, uint8_t Genre, bool SelectionFaite, int32_t ClasseLargeur) {
  if (Service == 0 || TableServices == nullptr) {
    if (SelectionFaite) return Traduire("EcnAffNoteTitreSelectionnezService", QStringLiteral("Sélectionnez un service"));
    switch (Genre) {
      case 1: return Traduire("EcnAffNoteSelectionnerMatiere", QString::fromUtf8("Sélectionnez une matière"));
      case 2: return Traduire("EcnAffNoteSelectionnerProfesseur", QString::fromUtf8("Sélectionnez un professeur"));
      case 3: return Traduire("EcnAffNoteSelectionnerClasse", QString::fromUtf8("Sélectionnez une classe"));
      case 4: return Traduire("EcnAffNoteSelectionnerGroupe", QString::fromUtf8("Sélectionnez un groupe"));
      default: return QString();
    }
  }
  TypeService s;
  bool trouve;
  {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, Service);
    // Both the record and the status are copied inside the block, before the guard's restore moves
    // the table again.
    s = *TableServices;
    trouve = StatutTable == StatutTrouve;
  }
  if (!trouve) return QString();
  QString titre;
  const bool court = ClasseLargeur < 4;
  // Titled as a group only when no class is set. A service with both, such as group 4 and class 2,
  // is the part of a group within one class and takes the class title.
  if (s.Groupe != 0 && s.Classe == 0) {
    QString nom;
    bool groupeTrouve = false;
    uint8_t notation = 0;
    if (TableGroupes != nullptr) {
      GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
      AllerAEnregistrement(TableGroupes, s.Groupe);
      groupeTrouve = StatutTable == StatutTrouve;
      if (groupeTrouve) {
        nom = TableGroupes->Nom.EnQString();
        notation = TableGroupes->TypeNotation;
      }
    }
    // The grades shown follow the group's periods, so does the selector.
    if (groupeTrouve) AdapterPeriodeALaNotation(notation);
    titre = court ? QStringLiteral("Groupe ")
                  : Traduire("EcnAffNoteTitreGroupe", QString::fromUtf8("Notes des élèves du groupe "));
    titre += nom;
  } else {
    QString nom;
    if (TableClasses != nullptr) {
      GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
      AllerAEnregistrement(TableClasses, s.Classe);
      if (StatutTable == StatutTrouve) nom = TableClasses->Nom.EnQString();
    }
    titre = court ? QStringLiteral("Classe ")
                  : Traduire("EcnAffNoteTitreClasse", QString::fromUtf8("Notes des élèves de la classe "));
    titre += nom;
  }
  // In the list by class the title does not yet say who teaches, so the teacher is added in
  // brackets.
  if (Genre == 3) {
    QString prof;
    LibelleProfesseurParId(s.Professeur, false, true, prof);
    titre += QStringLiteral(" (") + prof.trimmed() + QLatin1Char(')');
  }
  return titre;
}

// ---------------------------------------------------------------------------------------------
// The form

TFicheAffichageNote::TFicheAffichageNote(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageNote"));
  // PanelNote holds the whole screen and is what gets docked in the host; the form itself stays
  // out of sight as the owner of the callbacks and members.
  PanelNote = new TVekPanel(this);
  PanelNote->setObjectName(QStringLiteral("PanelNote"));
  PanelNote->SetBevelOuter(bvNone);
  PanelNote->OnPreResize = [this](TVekCustomPanel*) { DisposerGrilleNotes(); };

  PanelTitre = new TVekPanel(PanelNote);
  PanelTitre->setObjectName(QStringLiteral("PanelTitre"));
  PanelTitre->SetBevelOuter(bvNone);
  BtnCreer = new QPushButton(Traduire("EcnNotesBtnCreer", QString::fromUtf8("Créer un devoir")), PanelTitre);
  BtnCreer->setObjectName(QStringLiteral("BtnCreer"));
  BtnCreer->setEnabled(false);
  BtnCreer->setFont(PolicePixels(QStringLiteral("Arial"), 11));
  QObject::connect(BtnCreer, &QPushButton::clicked, this, [this] { BtnCreerClick(); });
  PanelTitreNote = new TVekPanel(PanelTitre);
  PanelTitreNote->setObjectName(QStringLiteral("PanelTitreNote"));
  PanelTitreNote->setFont(PolicePixels(QStringLiteral("Arial"), 13, true));
  PanelTitreNote->SetBevelOuter(bvNone);
  BtnOrdreChronologique = new TVekSpeedButton(PanelTitre);
  BtnOrdreChronologique->setObjectName(QStringLiteral("BtnOrdreChronologique"));
  // Tag 1 is chronological and Tag 0 reversed; BtnOrdreChronologiqueClick reads the direction from
  // it, so both buttons share one handler.
  BtnOrdreChronologique->setProperty("Tag", 1);
  BtnOrdreChronologique->setToolTip(Traduire("EcnNotesAfficherOrdreChrono", "Affichage des devoirs par ordre chronologique"));
  BtnOrdreChronologique->SetGlyph(GlypheFleche(true));
  BtnOrdreChronologiqueInverse = new TVekSpeedButton(PanelTitre);
  BtnOrdreChronologiqueInverse->setObjectName(QStringLiteral("BtnOrdreChronologiqueInverse"));
  BtnOrdreChronologiqueInverse->setProperty("Tag", 0);
  BtnOrdreChronologiqueInverse->setToolTip(
      Traduire("EcnNotesAfficherOrdreNonChrono", "Affichage des devoirs par ordre chronologique inversé"));
  BtnOrdreChronologiqueInverse->SetGlyph(GlypheFleche(false));
  BtnOrdreChronologique->SetGroupIndex(1);
  BtnOrdreChronologiqueInverse->SetGroupIndex(1);
  (OrdreChronologique ? BtnOrdreChronologique : BtnOrdreChronologiqueInverse)->SetDown(true);
  BtnOrdreChronologique->OnClick = [this](TVekSpeedButton* b) { BtnOrdreChronologiqueClick(b); };
  BtnOrdreChronologiqueInverse->OnClick = [this](TVekSpeedButton* b) { BtnOrdreChronologiqueClick(b); };
  BtnOutil = new TVekSpeedButton(PanelTitre);
  BtnOutil->setObjectName(QStringLiteral("BtnOutil"));
  BtnOutil->setToolTip(Traduire("EcnNotesAfficherParam", "Affichage des paramètres"));
  BtnOutil->SetGlyph(GlypheOutil());
  BtnOutil->SetGroupIndex(2);
  // The button is alone in its group, so it must be allowed to come up again: a click then toggles
  // the options panel. The two arrows of group 1 lack this, and one of them stays down.
  BtnOutil->SetAllowAllUp(true);
  BtnOutil->SetDown(AfficherParametresGrille);
  BtnOutil->OnClick = [this](TVekSpeedButton*) { BtnOutilClick(); };

  PanelGrilleNote = new TVekPanel(PanelNote);
  PanelGrilleNote->setObjectName(QStringLiteral("PanelGrilleNote"));
  PanelGrilleNote->SetBevelOuter(bvNone);

  ListeEleves = new TVekSortedStringList(PanelGrilleNote);
  ListeEleves->setObjectName(QStringLiteral("ListeEleves"));
  ListeEleves->SetNombreTris(1);
  TVekStringList* l = ListeEleves->Liste();
  l->setFont(PolicePoints(QStringLiteral("Arial"), 9));
  l->SetVekOptions(AvecModification);
  l->SetDefaultRowHeight(HauteurLigne);
  // The row count goes first so that the three fixed rows fit, with one data row beyond them even
  // before a model exists.
  l->SetRowCount(LignesFixes + 1);
  l->SetFixedRows(LignesFixes);
  l->SetScrollBars(ssVertical);
  // The next four callbacks let the list walk the model: save positions, go to the row at a
  // coordinate, step to the next one, restore. While a row is walked its student is current too,
  // which the cell callbacks rely on.
  ListeEleves->SurSauverPointeurs = [](TVekSortedStringList*) { SauverPointeurs(); };
  ListeEleves->SurRestaurerPointeurs = [](TVekSortedStringList*) { RestaurerPointeurs(); };
  ListeEleves->SurAccederAuPremier = [](TVekSortedStringList* s, TListCoord c) {
    return AllerLigneAffichee(static_cast<uint32_t>(c.Y - s->Liste()->FixedRows() + 1));
  };
  ListeEleves->SurAvancer = [](TVekSortedStringList*, TListCoord) {
    if (!ModelePret()) return false;
    // Steps in the displayed order, index 2, the same as AllerLigneAffichee uses. Another index
    // would pair names and grades with the wrong lines of the screen.
    EnregistrementSuivant(ContexteEcran.Lignes, 2);
    if (StatutTable <= 0) return false;
    AllerAPosition(TableEleves, 3, ContexteEcran.Lignes->RangEleve);
    return StatutTable > 0;
  };
  ListeEleves->SurSelection = [this](TVekSortedStringList*) { ListeElevesSurSelection(); };
  ListeEleves->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { ListeElevesSurTrierColonnes(); };
  ListeEleves->OnMouseDown = [this](TVekSortedStringList*, TMouseButton b, TShiftState s, int x, int y) {
    ListeElevesMouseDown(b, s, x, y);
  };
  ListeEleves->OnMouseMove = [this](TVekSortedStringList*, TShiftState, int x, int y) { ListeElevesMouseMove(x, y); };
  ListeEleves->OnMouseLeave = [this](TVekSortedStringList*) { StatusBarInfos->SetCaption(QString()); };
  ListeEleves->OnTopLeftChanged = [this](TVekSortedStringList*) {
    if (FSynchronisation) return;
    FSynchronisation = true;
    // The reverse of the conversion in CreerLigneMoyennes: with 4 fixed columns here and 3 in the
    // class row, left column 6 becomes 6 - 4 + 3 = 5. A column outside the class row's range is
    // ignored.
    const int32_t x = ListeEleves->Liste()->LeftCol() - ListeEleves->Liste()->FixedCols() + ListeMoyennes->FixedCols();
    if (x >= ListeMoyennes->FixedCols() && x < ListeMoyennes->ColCount()) ListeMoyennes->SetLeftCol(x);
    FSynchronisation = false;
  };

  PanelNomEleve = new TVekPanel(PanelGrilleNote);
  PanelNomEleve->setObjectName(QStringLiteral("PanelNomEleve"));
  LabelNomEleve = new QLabel(PanelNomEleve);
  LabelNomEleve->setObjectName(QStringLiteral("LabelNomEleve"));
  LabelNomEleve->setAlignment(Qt::AlignCenter);
  LabelNomEleve->setFont(PolicePoints(QStringLiteral("Arial"), 9, true));
  PanelMoyNette = PanneauEntete(PanelGrilleNote, "PanelMoyNette", Traduire("EcnNotesMoyenneNette", "Moyenne nette"));
  PanelMoyBrute = PanneauEntete(PanelGrilleNote, "PanelMoyBrute", Traduire("EcnNotesMoyenneBrute", "Moyenne brute"));
  PanelBonus = PanneauEntete(PanelGrilleNote, "PanelBonus", Traduire("EcnNotesBonusMalus", "Bonus/ Malus"));

  ListeMoyennes = CreerLigneMoyennes(PanelGrilleNote, HauteurLigne, ListeEleves, FSynchronisation);
  PanelMoyenneClasse = new TVekPanel(PanelGrilleNote);
  PanelMoyenneClasse->setObjectName(QStringLiteral("PanelMoyenneClasse"));
  PanelMoyenneClasse->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelMoyenneClasse->SetCaption(Traduire("EcnAffNoteMoyenneClasse", "Moy. de la classe : "));
  PanelMoyenneClasse->SetAlignment(taRightJustify);
  StatusBarInfos = new TVekPanel(PanelGrilleNote);
  StatusBarInfos->setObjectName(QStringLiteral("StatusBarInfos"));
  StatusBarInfos->SetBevelOuter(bvLowered);
  StatusBarInfos->SetAlignment(taLeftJustify);

  PanelOptions = new TVekPanel(PanelNote);
  PanelOptions->setObjectName(QStringLiteral("PanelOptions"));
  PanelOptions->OnPreResize = [this](TVekCustomPanel*) { DisposerOptions(); };
  PanelActiverBonus = new TVekPanel(PanelOptions);
  PanelActiverBonus->setObjectName(QStringLiteral("PanelActiverBonus"));
  CheckBoxBonus = new QCheckBox(Traduire("EcnNotesBonus", "Tenir compte des bonus"), PanelActiverBonus);
  CheckBoxBonus->setObjectName(QStringLiteral("CheckBoxBonus"));
  CheckBoxBonus->setFont(PolicePoints(QStringLiteral("Arial"), 8));
  QObject::connect(CheckBoxBonus, &QCheckBox::clicked, this, [this] { CheckBoxBonusMouseUp(); });
  PanelArrondir = new TVekPanel(PanelOptions);
  PanelArrondir->setObjectName(QStringLiteral("PanelArrondir"));
  LabelArrondir = Etiquette(PanelArrondir, Traduire("EcnNotesArrondir", "Arrondir :"));
  CheckBoxArrondiDixieme =
      CaseArrondi(PanelArrondir, "CheckBoxArrondiDixieme", Traduire("EcnNotesAuDixiemePointSup", "au 1/10 point supérieur"), 3);
  CheckBoxArrondiDemi =
      CaseArrondi(PanelArrondir, "CheckBoxArrondiDemi", Traduire("EcnNotesAuDemiPointSup", "au 1/2 point supérieur"), 1);
  CheckBoxArrondiPoint = CaseArrondi(PanelArrondir, "CheckBoxArrondiPoint", Traduire("EcnNotesAuPointSup", "au point supérieur"), 2);
  // The clicked signal comes from the user and not from setChecked, so AjusterOptionsGrilleNotes
  // can tick these boxes and CheckBoxBonus to show the stored settings without writing them back.
  for (QCheckBox* c : {CheckBoxArrondiDixieme, CheckBoxArrondiDemi, CheckBoxArrondiPoint})
    QObject::connect(c, &QCheckBox::clicked, this, [this, c] { CheckBoxArrondiMouseUp(c); });
  PanelPonderer = new TVekPanel(PanelOptions);
  PanelPonderer->setObjectName(QStringLiteral("PanelPonderer"));
  LabelPonderer = Etiquette(PanelPonderer, Traduire("EcnNotesPonderer", "Pondérer la note :"));
  LabelNoteHaute = Etiquette(PanelPonderer, Traduire("EcnNotesNoteHaute", "la plus haute"));
  PanelCoeffHaute = PanneauCoefficient(PanelPonderer, "PanelCoeffHaute");
  LabelNoteBasse = Etiquette(PanelPonderer, Traduire("EcnNotesNoteBasse", "la plus basse"));
  PanelCoeffBasse = PanneauCoefficient(PanelPonderer, "PanelCoeffBasse");
  // The weights are shown in plain panels with no click signal of their own; eventFilter turns a
  // left press on either into a click.
  PanelCoeffHaute->installEventFilter(this);
  PanelCoeffBasse->installEventFilter(this);

  PanelMessage = new TVekPanel(PanelNote);
  PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
  SBMessage = new QLabel(PanelMessage);
  SBMessage->setObjectName(QStringLiteral("SBMessage"));
  SBMessage->setAlignment(Qt::AlignCenter);
  SBMessage->setWordWrap(true);
  SBMessage->setFont(PolicePoints(QStringLiteral("Arial"), 8, true));
  PanelOptions->hide();
  PanelMessage->hide();
}

TFicheAffichageNote::~TFicheAffichageNote() {
  // The model's rows die with the screen, unless a newer form shows them already.
  if (GrilleOuverte && FicheAffichageNote != this) return;
  // ViderGrilleNotes works on the attached context, so ContexteEcran is attached for the call and
  // the former one put back. After a normal close nothing is attached any more, which is why it
  // cannot be assumed here.
  ContexteGrilleNotes* avant = ContexteGrille;
  ContexteGrille = &ContexteEcran;
  ViderGrilleNotes();
  ContexteGrille = avant;
}

bool TFicheAffichageNote::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Evenement->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(Evenement)->button() == Qt::LeftButton) {
    if (Objet == PanelCoeffHaute) {
      // Returning true consumes the press, so the panel does not handle it again after the entry
      // field has run.
      PanelCoeffHauteClick();
      return true;
    }
    if (Objet == PanelCoeffBasse) {
      PanelCoeffBasseClick();
      return true;
    }
  }
  return QWidget::eventFilter(Objet, Evenement);
}

// Rebuilds the grid's columns from the model, which must already be computed, then sorts it and
// sets the row count. Column numbers change with the assignments, so code must look them up again
// afterwards. DisposerGrilleNotes has to follow, since the widths and the fixed columns may
// differ.
void TFicheAffichageNote::DefinirColonnesGrilleNotes() {
  TVekSortedStringList* l = ListeEleves;
  // Read before ViderColonnes, which removes the columns the sort refers to.
  const QString triAvant = l->ColonneTri(1);
  const bool bonus = ColonneBonusAffichee();
  const bool autorise = ServiceCourantSelection != 0 && AutoriseService(ServiceCourantSelection);
  const uint32_t colonnes = NombreColonnesModele();
  auto titreFixe = [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState E) { Remplir(L, R, E); };
  l->ViderColonnes();
  l->AjouterColonne(ColNom, LargeurNom, titreFixe, nullptr, DessinerNom, nullptr, QString());
  l->AjouterColonne(ColMoyNette, 50, titreFixe, nullptr,
                    [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                      if (ModelePret()) DessinerMoyenne(L, R, TexteMoyenneNetteEleve());
                    },
                    nullptr, QString());
  l->AjouterColonne(ColMoyBrute, 50, titreFixe, nullptr,
                    [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                      if (ModelePret()) DessinerMoyenne(L, R, TexteMoyenneBruteEleve());
                    },
                    nullptr, QString());
  // Stays empty when the teacher may not change the service, and the column is then added without
  // an entry procedure.
  TProcedureEdition editerBonus;
  if (autorise)
    editerBonus = [this](TVekStringList* L, int32_t c, int32_t r, int32_t& Pas, bool& Continuer) {
      SaisirBonusCellule(L, c, r, Pas, Continuer);
    };
  l->AjouterColonne(ColBonus, 50, titreFixe, nullptr, DessinerBonus, editerBonus, QString());
  for (uint32_t n = 1; n <= colonnes; ++n) {
    TypeColonneGrilleNotes col{};
    // Each column by the teacher of its own service: a heading row never opens another's grades.
    TProcedureEdition editer;
    if (LireColonneModele(n, col) && AutoriseService(col.Service))
      editer = [this](TVekStringList* L, int32_t c, int32_t r, int32_t& Pas, bool& Continuer) {
        SaisirNoteCellule(L, c, r, Pas, Continuer);
      };
    l->AjouterColonne(QString::number(PremiereColonneDevoir + static_cast<int32_t>(n)), LargeurDevoir, DessinerTitreDevoir, nullptr,
                      DessinerNote, editer, QString());
  }
  // The bonus column is added in all cases and merely hidden, so that assignment n remains list
  // column 4 + n.
  l->AfficherColonneNommee(ColBonus, bonus);
  TVekStringList* liste = l->Liste();
  // The name, the averages and the bonus when shown do not scroll. The cap leaves at least one
  // column that does: with a ColCount of 3 and no bonus, 2 are fixed instead of 3.
  liste->SetFixedCols(std::min(bonus ? 4 : 3, liste->ColCount() - 1));
  for (int32_t r = 0; r < LignesFixes; ++r) liste->SetRowHeights(r, HauteurLigne);
  const uint32_t lignes = NombreLignesModele();
  // Measured once per rebuild, as it walks every student. DisposerGrilleNotes, which runs on each
  // resize, uses the stored value.
  FLargeurNoms = LargeurNomsGrille(liste->viewport());
  l->setVisible(lignes > 0);
  // The former sort is kept by name while its column still exists and is shown, else the names are
  // used. A sort on column "7", the third assignment, falls back to the names when the new service
  // has a single assignment.
  const QString tri = l->NumeroColonne(triAvant) > 0 && l->ColonneNommeeAffichee(triAvant) ? triAvant : ColNom;
  l->PlacerTri(1, tri);
  // The model counts sort columns from 0 and the list from 1: the name, list column 1, becomes 0.
  // The floor covers a column that is not found. Must be set before TrierGrilleNotes reads it.
  ContexteEcran.ColonneTri = std::max(0, l->NumeroColonne(l->ColonneTri(1)) - 1);
  if (GrilleOuverte) TrierGrilleNotes();
  l->ViderSelection();
  l->FixerNombreLignes(static_cast<int32_t>(lignes), 2);
  l->Invalidate();
}

// Mirrors the grid's columns without the name. Bonus visibility and assignments must match those
// of DefinirColonnesGrilleNotes, or the averages would stand under the wrong assignments and the
// shared scroll would drift.
void TFicheAffichageNote::DefinirColonnesMoyennesClasse() {
  TVekStringList* l = ListeMoyennes;
  const bool bonus = ColonneBonusAffichee();
  const uint32_t colonnes = NombreColonnesModele();
  l->ViderColonnes();
  l->AjouterColonne(ColClasseNette, 50, nullptr, nullptr,
                    [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                      DessinerMoyenneClasse(L, R, ModelePret() ? TexteMoyenneNetteClasse() : QString());
                    },
                    nullptr, QString());
  l->AjouterColonne(ColClasseBrute, 50, nullptr, nullptr,
                    [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
                      DessinerMoyenneClasse(L, R, ModelePret() ? TexteMoyenneBruteClasse() : QString());
                    },
                    nullptr, QString());
  // Empty in the class row; it exists to keep the assignment averages aligned when the grid shows
  // its bonus column.
  l->AjouterColonne(ColBonus, 50, nullptr, nullptr,
                    [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState E) { Remplir(L, R, E); }, nullptr,
                    QString());
  // Named from "4" on, one less than in the grid. The width of 40 equals LargeurDevoir, which
  // keeps each average under its own assignment.
  for (uint32_t n = 1; n <= colonnes; ++n)
    l->AjouterColonne(QString::number(3 + static_cast<int32_t>(n)), 40, nullptr, nullptr, DessinerMoyenneDevoir, nullptr,
                      QString());
  l->AfficherColonneNommee(ColBonus, bonus);
  l->SetFixedCols(std::min(bonus ? 3 : 2, l->ColCount() - 1));
  l->FixerNombreLignes(1, 0);
  l->viewport()->update();
}

// Decides from the rights, the period and the kind of service which settings are shown, enabled
// and filled in, and which message explains a refusal. DisposerGrilleNotes must run afterwards
// when visibility may have changed, because it reserves height according to the panels hidden
// here.
void TFicheAffichageNote::AjusterOptionsGrilleNotes() {
  PanelMessage->hide();
  PanelOptions->hide();
  const uint32_t service = ServiceCourantSelection;
  bool trouve = false;
  if (service != 0 && LigneServiceCourantSelection != 0 && TableServices != nullptr) {
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, service);
    trouve = StatutTable == StatutTrouve;
  }
  // Without a usable service the headers and setting groups are hidden too, since the last
  // service's values would otherwise stay on screen.
  if (!trouve) {
    for (QWidget* w : std::initializer_list<QWidget*>{PanelNomEleve, PanelMoyNette, PanelMoyBrute, PanelBonus,
                                                       PanelMoyenneClasse, PanelActiverBonus, PanelArrondir, PanelPonderer})
      w->hide();
    SBMessage->clear();
    return;
  }
  const bool autorise = AutoriseService(service);
  const bool periode = PeriodeCourante != 0;
  const bool titre = LigneDeTitreSelection();
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, service);
  // Copied because the questions asked below may move TableServices; the group and class must be
  // those of the selected service.
  const TypeService s = *TableServices;
  const bool principal = EstServicePrincipal();
  // Rounding and bonus belong to a main service, the weights to a line that is not a heading. A
  // main service with sub-services therefore shows the first group but not the second.
  const bool arrondiPermis = autorise && periode && principal;
  const bool ponderationPermise = autorise && periode && !titre;
  // Group and class both set: one class's share of a group. Its settings are shown disabled, and
  // the message sends the user to the entry by group.
  const bool partieDeGroupe = s.Groupe != 0 && s.Classe != 0;
  // No period counts as locked, and the test comes first so that PeriodeCloturee is not asked
  // about period 0.
  const bool periodeVerrouillee = !periode || PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante));
  PanelArrondir->setVisible(arrondiPermis);
  PanelPonderer->setVisible(ponderationPermise);
  PanelActiverBonus->setVisible(arrondiPermis && !(partieDeGroupe && ClasseLargeurEcran < 4));
  PanelBonus->setVisible(ColonneBonusAffichee());
  PanelMoyenneClasse->setVisible(NombreColonnesModele() > 0);
  PanelNomEleve->show();
  PanelMoyNette->show();
  PanelMoyBrute->show();

  QString message;
  const bool options = AfficherParametresGrille;
  // One message at most, the first that applies. For an authorised teacher the heading hint shows
  // even with the options closed, while the missing period, the locked period and the group share
  // are mentioned only when the options are open.
  if ((!ponderationPermise && !arrondiPermis) || partieDeGroupe || periodeVerrouillee) {
    if (autorise) {
      if (!periode && options)
        message = Traduire("EcnAffNoteMauvaisePeriode", "Choisissez une période pour modifier les paramètres");
      else if (titre)
        message = Traduire("EcnAffNoteServicePere", "sélectionnez un sous-service");
      else if (periodeVerrouillee && options)
        message = Traduire("EcnAffNoteServiceVerrouille", "Les paramètres de ce service sont verrouillés");
      else if (partieDeGroupe && options)
        message = Traduire("EcnAffNoteServicePartie",
                        "Allez dans 'Saisie par groupe' pour pouvoir créer un devoir ou modifier les paramètres de ce service");
    } else {
      message = options ? Traduire("EcnAffNoteMauvaisProf", "Vous n'êtes pas autorisé à modifier les paramètres de ce service")
                        : Traduire("EcnAffNoteMauvaisProf", "Vous n'êtes pas autorisé à créer un devoir dans ce service");
    }
  }

  uint8_t arrondi = 0;
  bool bonus = false;
  AllerAEnregistrement(TableServices, service);
  if (principal) {
    arrondi = TypeArrondiService();
    // Made current again after TypeArrondiService, as for each setting read below: these readers
    // take no service and depend on the table's position.
    AllerAEnregistrement(TableServices, service);
    bonus = BonusMalusService();
  }
  // At most one box matches the stored code. A service that is not a main one clears all three.
  for (QCheckBox* c : {CheckBoxArrondiDixieme, CheckBoxArrondiDemi, CheckBoxArrondiPoint})
    c->setChecked(principal && c->property("Tag").toInt() == arrondi);
  CheckBoxBonus->setChecked(bonus);
  // Both texts stay empty on a heading, which has no weights of its own to show.
  QString haute, basse;
  if (!titre) {
    AllerAEnregistrement(TableServices, service);
    ValeurEnTexte(static_cast<uint16_t>(CoefficientNoteHaute()), false, haute);
    AllerAEnregistrement(TableServices, service);
    ValeurEnTexte(static_cast<uint16_t>(CoefficientNoteBasse()), false, basse);
  }
  PanelCoeffHaute->SetCaption(haute);
  PanelCoeffBasse->SetCaption(basse);

  SBMessage->setText(message);
  const bool actives = !partieDeGroupe && !periodeVerrouillee;
  PanelOptions->setEnabled(actives);
  PanelMessage->setEnabled(actives);
  PanelMessage->setVisible(!message.isEmpty());
  // When nothing may be set and a message says why, the message alone is shown. An unauthorised
  // teacher who opens the options thus sees the refusal and no panel of settings.
  PanelOptions->setVisible(options && (ponderationPermise || arrondiPermis || message.isEmpty()));
}

// Places everything from the panel's size, the model's row count and the visibility already
// decided. It runs on each resize and changes no data, so it can be called again freely. The order
// inside matters: grid height, name width, total width, then what hangs on the grid's final place.
void TFicheAffichageNote::DisposerGrilleNotes() {
  const int w = PanelNote->width(), h = PanelNote->height();
  PanelTitre->setGeometry(5, 0, std::max(0, w - 10), 20);
  const int lt = PanelTitre->width();
  constexpr int b = 20;
  BtnCreer->setGeometry(0, 0, 110, 20);
  // Placed from the right edge: with a title bar of 400 pixels the options button is at 380, the
  // reversed arrow at 356 and the chronological one at 336, which leaves the title 226 pixels from
  // 110 on.
  BtnOutil->setGeometry(std::max(0, lt - b), 0, b, 20);
  BtnOrdreChronologiqueInverse->setGeometry(std::max(0, lt - 2 * b - 4), 0, b, 20);
  BtnOrdreChronologique->setGeometry(std::max(0, lt - 3 * b - 4), 0, b, 20);
  PanelTitreNote->setGeometry(110, 0, std::max(0, BtnOrdreChronologique->x() - 110), 20);

  int bas = h;
  // isHidden looks at the panel's own state. isVisible would be false for both panels while
  // PanelNote itself is hidden, as it is during the opening, and their height would not be
  // reserved.
  if (!PanelMessage->isHidden()) {
    bas -= HauteurMessage;
    PanelMessage->setGeometry(0, bas, w, HauteurMessage);
    SBMessage->setGeometry(PanelMessage->rect().adjusted(2, 2, -2, -2));
  }
  const bool options = !PanelOptions->isHidden();
  // With a height of 600 and both panels shown, the message starts at 570 and the grid gets 570 -
  // 23 - 64 = 483; the options then fill 506 to 570.
  const int hGrille = std::max(0, bas - 23 - (options ? HauteurOptions : 0));
  PanelGrilleNote->setGeometry(0, 23, w, hGrille);
  if (options) {
    PanelOptions->setGeometry(0, 23 + hGrille, w, HauteurOptions);
    DisposerOptions();
  }

  // The grid fits its rows unless the panel is too short, leaving room for the class row.
  const int pw = PanelGrilleNote->width(), ph = std::max(0, PanelGrilleNote->height() - HauteurStatut);
  StatusBarInfos->setGeometry(0, ph, pw, HauteurStatut);
  TVekStringList* l = ListeEleves->Liste();
  const int lh = l->ListLineWidth();
  const int pas = HauteurLigne + lh;
  const int lignes = static_cast<int>(NombreLignesModele());
  const int fixe = HauteurEnteteTri + 4 + lh;
  // With 1-pixel lines a row takes 20 pixels and the rest 25, so 25 students need (25 + 3) * 20 +
  // 25 = 585.
  int hauteur = (lignes + LignesFixes) * pas + fixe;
  const int maxH = ph - 44;
  bool defile = false;
  if (hauteur > maxH) {
    // The height is cut to whole rows: if maxH is 421, (421 - 25) / 20 gives 19 rows, 3 of them
    // headers, and a height of 405. The minimum of 4 keeps one student row even in a very short
    // panel.
    const int n = std::max(LignesFixes + 1, (maxH - fixe) / pas);
    hauteur = n * pas + fixe;
    defile = true;
  }
  // The name column takes the width its names need, as far as the panel leaves room beside the
  // other fixed columns and one assignment column.
  {
    const int32_t n = l->NumeroColonne(ColNom);
    int32_t autres = (NombreColonnesModele() > 0 ? LargeurDevoir + lh : 0) + 5 + (defile ? LargeurDefilement : 0);
    // The fixed columns are summed with the name column included, which is taken out again below
    // before the free room is computed.
    for (int32_t i = 0; i < l->FixedCols(); ++i) autres += l->ColWidths(i) + lh;
    if (n > 0) {
      autres -= l->LargeurColonne(n);
      // Never below LargeurNom, else the smaller of need and room. Names needing 210 with room for
      // 180 get 180; with room for 90 they still get 120.
      l->FixerLargeurColonne(n, std::max(LargeurNom, std::min(FLargeurNoms, pw - 6 - autres)));
    }
  }
  // Summed after the name column has its final width. The grid stops after its last column, or 6
  // pixels short of the panel when the columns do not fit.
  int largeur = 5 + (defile ? LargeurDefilement : 0);
  for (int32_t i = 0; i < l->ColCount(); ++i) largeur += l->ColWidths(i) + lh;
  largeur = std::max(0, std::min(largeur, pw - 6));
  ListeEleves->setGeometry(3, 3, largeur, hauteur);
  ListeEleves->Disposer();

  // The header panels over the three fixed rows of the fixed columns.
  const QPoint origine = l->viewport()->mapTo(PanelGrilleNote, QPoint(0, 0));
  const int hTitres = LignesFixes * pas - lh;
  auto placer = [&](TVekPanel* Panneau, const QString& Colonne) {
    const int32_t n = l->NumeroColonne(Colonne);
    // A hidden column, such as an unused bonus, has no cell to cover; its panel is left where it
    // was.
    if (n <= 0 || !l->ColonneAffichee(n)) return;
    const QRect r = l->CellRect(l->PositionAffichee(n) - 1, 0);
    Panneau->setGeometry(origine.x() + r.x(), origine.y() + r.y(), l->LargeurColonne(n), hTitres);
    // Brought in front of the list, which would otherwise hide it.
    Panneau->raise();
  };
  placer(PanelNomEleve, ColNom);
  placer(PanelMoyNette, ColMoyNette);
  placer(PanelMoyBrute, ColMoyBrute);
  placer(PanelBonus, ColBonus);
  LabelNomEleve->setGeometry(PanelNomEleve->rect());
  for (TVekPanel* p : {PanelMoyNette, PanelMoyBrute, PanelBonus}) PlacerTitreEntete(p);

  // The class row under the grid, its assignment columns under the grid's.
  const int yMoyennes = 3 + hauteur + 2;
  const int largeurNom = l->LargeurColonneNommee(ColNom);
  PanelMoyenneClasse->setGeometry(3, yMoyennes, largeurNom + 3, HauteurMoyennes);
  // Shifts the class row so that its first average starts at the same x as the grid's net average,
  // whatever the width of the name column.
  const int xMoyennes = 3 + l->XColonneNommee(ColMoyNette) - ListeMoyennes->XColonneNommee(ColClasseNette);
  int largeurMoyennes = 5;
  for (int32_t i = 0; i < ListeMoyennes->ColCount(); ++i) largeurMoyennes += ListeMoyennes->ColWidths(i) + lh;
  // The room up to the grid's right edge, less the grid's vertical scroll bar. A grid 500 wide
  // with the class row at 124 and no bar leaves 3 + 500 - 124 = 379.
  const int place = std::max(0, 3 + largeur - xMoyennes - (defile ? LargeurDefilement : 0));
  const bool barre = largeurMoyennes > place;
  const int barreHauteur = ListeMoyennes->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListeMoyennes);
  // A horizontal bar adds its own height to the list instead of covering its single row.
  ListeMoyennes->setGeometry(xMoyennes, yMoyennes, std::min(largeurMoyennes, place),
                             HauteurMoyennes + (barre ? barreHauteur : 0));
  ListeMoyennes->SetScrollBars(barre ? ssHorizontal : ssNone);
  ListeMoyennes->setVisible(!PanelMoyenneClasse->isHidden());
}

// The three groups of options left to right, each the panel's full height.
void TFicheAffichageNote::DisposerOptions() {
  int x = 2;
  const int hg = std::max(0, PanelOptions->height() - 4);
  // A hidden group takes no room, so the following ones move left: the weights start at 2 when
  // alone, and at 2 + 152 + 217 = 371 when all three groups are shown.
  if (!PanelActiverBonus->isHidden()) {
    PanelActiverBonus->setGeometry(x, 2, 150, hg);
    CheckBoxBonus->setGeometry(5, (hg - 20) / 2, 140, 20);
    x += 152;
  }
  if (!PanelArrondir->isHidden()) {
    PanelArrondir->setGeometry(x, 2, 215, hg);
    LabelArrondir->setGeometry(5, 2, 60, 14);
    CheckBoxArrondiDixieme->setGeometry(60, 2, 152, 18);
    CheckBoxArrondiDemi->setGeometry(60, 20, 152, 18);
    CheckBoxArrondiPoint->setGeometry(60, 38, 152, 18);
    x += 217;
  }
  if (!PanelPonderer->isHidden()) {
    PanelPonderer->setGeometry(x, 2, 170, hg);
    LabelPonderer->setGeometry(5, 2, 160, 14);
    LabelNoteHaute->setGeometry(5, 19, 90, 16);
    PanelCoeffHaute->setGeometry(100, 18, 50, 18);
    LabelNoteBasse->setGeometry(5, 39, 90, 16);
    PanelCoeffBasse->setGeometry(100, 38, 50, 18);
  }
}

void TFicheAffichageNote::RepeindreGrille() {
  ListeEleves->Invalidate();
  ListeEleves->Liste()->viewport()->update();
  ListeMoyennes->viewport()->update();
}

// Redraws what one saved entry can change: the student's row, the two class averages and the
// average of the assignment. Colonne is the model column, or 0 after a bonus, which touches no
// assignment average.
void TFicheAffichageNote::RepeindreLigne(int32_t Ligne, uint32_t Colonne) {
  TVekStringList* l = ListeEleves->Liste();
  if (Ligne >= l->FixedRows() && Ligne < l->RowCount()) l->InvalidateRow(Ligne);
  TVekStringList* m = ListeMoyennes;
  // Model column 2 is column 5 of the class row. The list number is then turned into a display
  // position, which differs once the bonus column is hidden.
  const int32_t colonneDevoir = Colonne > 0 ? 3 + static_cast<int32_t>(Colonne) : 0;
  for (int32_t c : {m->NumeroColonne(ColClasseNette), m->NumeroColonne(ColClasseBrute), colonneDevoir}) {
    const int32_t position = c > 0 ? m->PositionAffichee(c) : 0;
    if (position > 0 && m->RowCount() > 0) m->InvaliderCellule(position - 1, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Events

void TFicheAffichageNote::BtnCreerClick() {
  AnnulerEditionGrille();
  if (ServiceCourantSelection == 0) return;
  AfficherCreationDevoir();
}

void TFicheAffichageNote::BtnOrdreChronologiqueClick(TVekSpeedButton* Bouton) {
  AnnulerEditionGrille();
  if (Bouton == nullptr) return;
  const bool chronologique = Bouton->property("Tag").toInt() > 0;
  (chronologique ? BtnOrdreChronologique : BtnOrdreChronologiqueInverse)->SetDown(true);
  // The button is pressed again before this return, so a click on the order already in use leaves
  // it down without a rebuild.
  if (chronologique == OrdreChronologique) return;
  OrdreChronologique = chronologique;
  if (OngletCourant == OngletNotes)
    RafraichirAffichage(false, 0);
  else
    RafraichirGrilleNotes();
}

void TFicheAffichageNote::BtnOutilClick() {
  AnnulerEditionGrille();
  AfficherParametresGrille = BtnOutil->Down();
  // Visibility first, layout second: the grid gives up or regains the 64 pixels of the options
  // panel according to what was just decided.
  AjusterOptionsGrilleNotes();
  DisposerGrilleNotes();
}

// Runs the entry field over one of the two weight panels and stores the result in the service.
// Haute picks both the value read and the setter, so the two must stay matched. Nothing opens on a
// heading, without a period, in a closed period or for a teacher without the right.
void TFicheAffichageNote::SaisirCoefficientPanneau(TVekPanel* Panneau, bool Haute) {
  AnnulerEditionGrille();
  const uint32_t service = ServiceCourantSelection;
  if (service == 0 || PeriodeCourante == 0 || !AutoriseService(service) || LigneDeTitreSelection() ||
      PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante)))
    return;
  uint16_t coefficient = CoefficientUn;
  {
    // In a block of its own, so that the table's position is restored before the field runs rather
    // than held during it.
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    AllerAEnregistrement(TableServices, service);
    if (StatutTable != StatutTrouve) return;
    coefficient = static_cast<uint16_t>(Haute ? CoefficientNoteHaute() : CoefficientNoteBasse());
  }
  // The field may run long enough for the user to leave the screen or pick another service. The
  // value is then dropped, since it was meant for the service read at the start.
  if (SaisirCoefficientZone(Panneau, Panneau->rect(), true, Panneau->BevelWidth(), 0, 99 * 256, coefficient) &&
      GrilleOuverte && ServiceCourantSelection == service) {
    // The upper limit, 99 * 256 = 25344, still fits in an int16_t, so the conversion loses
    // nothing.
    auto poids = static_cast<int16_t>(coefficient);
    if (ChangerReglageService(service, Haute ? FixerCoefficientNoteHaute : FixerCoefficientNoteBasse, &poids)) {
      RecalculerMoyennesGrille(service);
      RepeindreGrille();
    }
  }
  // Done after a cancelled or refused entry as well, so that the panels show what is stored.
  if (GrilleOuverte) AjusterOptionsGrilleNotes();
}

void TFicheAffichageNote::PanelCoeffHauteClick() { SaisirCoefficientPanneau(PanelCoeffHaute, true); }
void TFicheAffichageNote::PanelCoeffBasseClick() { SaisirCoefficientPanneau(PanelCoeffBasse, false); }

void TFicheAffichageNote::CheckBoxArrondiMouseUp(QCheckBox* Case) {
  AnnulerEditionGrille();
  const uint32_t service = ServiceCourantSelection;
  if (Case == nullptr || service == 0 || PeriodeCourante == 0 || !AutoriseService(service) ||
      PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante)))
    return;
  // The three boxes exclude one another but, unlike radio buttons, the ticked one can be cleared,
  // which leaves none ticked and stores 0.
  for (QCheckBox* c : {CheckBoxArrondiDixieme, CheckBoxArrondiDemi, CheckBoxArrondiPoint})
    if (c != Case) c->setChecked(false);
  uint8_t arrondi = Case->isChecked() ? static_cast<uint8_t>(Case->property("Tag").toInt()) : 0;
  if (!ChangerReglageService(service, FixerArrondiService, &arrondi)) return;
  RecalculerMoyennesGrille(service);
  AjusterOptionsGrilleNotes();
  RepeindreGrille();
}

void TFicheAffichageNote::CheckBoxBonusMouseUp() {
  AnnulerEditionGrille();
  const uint32_t service = ServiceCourantSelection;
  if (service == 0 || PeriodeCourante == 0 || !AutoriseService(service) ||
      PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante)))
    return;
  uint8_t bonus = CheckBoxBonus->isChecked() ? 1 : 0;
  if (!ChangerReglageService(service, FixerBonusMalusService, &bonus)) return;
  // Turning the bonus on or off adds or removes a column in both lists, so they are rebuilt and
  // laid out again, after the averages are recomputed. Without a bonus in the model the averages
  // and columns do not depend on the setting, and nothing is redrawn.
  if (ContexteEcran.BonusDisponible != 0) {
    RecalculerMoyennesGrille(service);
    DefinirColonnesGrilleNotes();
    DefinirColonnesMoyennesClasse();
    AjusterOptionsGrilleNotes();
    DisposerGrilleNotes();
    RepeindreGrille();
  }
}

// A single click on a data cell explains a grey cell in the status bar, or clears the former
// message. A double click there drops the selection left by the entry, and on an assignment's
// header it opens that assignment.
void TFicheAffichageNote::ListeElevesMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft || !ModelePret()) return;
  TVekStringList* l = ListeEleves->Liste();
  int32_t c = -1, r = -1;
  l->MouseToCell(X, Y, c, r);
  // A click on a grey cell says whose it is and why it takes no grade.
  if (r >= l->FixedRows() && c >= l->FixedCols() && !(Shift & ssDouble)) {
    const uint32_t n = ColonneGrille(l, c);
    QString message;
    {
      // The click must not move the current row, which other code may be using. The guard's block
      // ends once the text has been built from the student.
      GardePosition garde(SauverPointeurs, RestaurerPointeurs);
      if (n > 0 && AllerLigneAffichee(static_cast<uint32_t>(r - l->FixedRows() + 1)) && EntreeLigne(n) == NoteNonConcernee)
        message = MessageEleveNonConcerne();
    }
    StatusBarInfos->SetCaption(message);
    return;
  }
  if (!(Shift & ssDouble)) return;
  // The walk a double-click on a data cell ran is over: the grid keeps no lasting selection.
  if (r >= l->FixedRows()) {
    ListeEleves->ViderSelection();
    l->viewport()->update();
    return;
  }
  if (r < 0 || r >= l->FixedRows() || c < l->FixedCols()) return;
  TypeColonneGrilleNotes col{};
  // The fixed columns are already excluded; this also refuses a column that has no record in the
  // model.
  if (!LireColonneModele(ColonneGrille(l, c), col)) return;
  AnnulerEditionGrille();
  // No guard here, on purpose of the call below: AfficherDevoir takes no argument, so the
  // assignment has to remain current.
  AllerAEnregistrement(TableDevoirs, col.Devoir);
  if (StatutTable != StatutTrouve) return;
  AfficherDevoir();
}

void TFicheAffichageNote::ListeElevesMouseMove(int X, int Y) {
  TVekStringList* l = ListeEleves->Liste();
  int32_t c = -1, r = -1;
  l->MouseToCell(X, Y, c, r);
  QCursor curseur(Qt::ArrowCursor);
  if (ModelePret() && r >= 0 && c >= 0) {
    const uint32_t n = ColonneGrille(l, c);
    TypeColonneGrilleNotes col{};
    if (r < l->FixedRows()) {
      // The bonus is a fixed column, so it is recognised by its number and not by its place. It
      // has no assignment, n is 0, and the right asked for is that of the selected service; an
      // assignment uses the right of its own service.
      if (n > 0 && LireColonneModele(n, col)) curseur = CurseurListe(1);
    } else if (c >= l->FixedCols() || l->NumeroColonneAffichee(c + 1) == l->NumeroColonne(ColBonus)) {
      const bool autorise = n > 0 ? LireColonneModele(n, col) && AutoriseService(col.Service)
                                  : AutoriseService(ServiceCourantSelection);
      if (!autorise) curseur = QCursor(Qt::ForbiddenCursor);
    }
  }
  l->viewport()->setCursor(curseur);
}

void TFicheAffichageNote::ListeElevesSurSelection() {
  TVekSortedStringList* l = ListeEleves;
  // Only a selection of exactly one row names a student to make current; an empty or multiple one
  // changes nothing.
  if (l->NombreLignesSelectionnees() != 1) return;
  AllerLigneAffichee(l->LigneSelectionnee(1));
  // The row being typed in keeps its marks while the walk runs.
  if (!EditionListeEnCours) l->ViderSelection();
}

void TFicheAffichageNote::ListeElevesSurTrierColonnes() {
  // A new order would move another student under a running walk.
  AnnulerEditionGrille();
  ContexteEcran.ColonneTri = std::max(0, ListeEleves->NumeroColonne(ListeEleves->ColonneTri(1)) - 1);
  TrierGrilleNotes();
  RepeindreGrille();
}

// Called by the list for each cell of an entry walk: checks that the grade may be changed, runs
// the field, saves, then refreshes what depends on it. Pas tells the list how far to move and
// Continuer whether to go on. The refusals set Continuer to false, except for a student passed
// over in mid-walk.
void TFicheAffichageNote::SaisirNoteCellule(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas,
                                            bool& Continuer) {
  using T = TChampsSaisieNoteOuCoefficient;
  const uint32_t n = ColonneGrille(Liste, ACol);
  TypeColonneGrilleNotes col{};
  // A field already open blocks a second one. The row is made current here, and the student and
  // grade read below depend on it.
  if (ChampSaisieNote != nullptr || !LireColonneModele(n, col) ||
      !AllerLigneAffichee(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) {
    Continuer = false;
    return;
  }
  // What the entry needs is copied: the grid may be rebuilt while the field runs.
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const ValeurNote entree = EntreeLigne(n);
  if (!AutoriseService(col.Service)) {
    Continuer = false;
    return;
  }
  GardePosition garde(EmpilerPositionDevoirs, DepilerPositionDevoirs);
  AllerAEnregistrement(TableDevoirs, col.Devoir);
  if (StatutTable != StatutTrouve) {
    Continuer = false;
    return;
  }
  // Checked before the field opens, so that the user does not type a grade that would be refused.
  // The alert also ends the walk, as the rest of this column is locked too.
  if (TableDevoirs->Verrouille != 0) {
    Alerter(Traduire("EcnAffNoteDevoirVerrouille", "Vous ne pouvez pas modifier la note car le devoir est verrouillé !"));
    Continuer = false;
    return;
  }
  // A student not concerned, before any period is looked at: Entrée walking down the column
  // passes over him; the cell opened on him opens no field and says why.
  if (entree == NoteNonConcernee) {
    if (Liste->PremiereCelluleParcours()) {
      // The message reads the current student, so he is made current again first.
      AllerAEnregistrement(TableEleves, eleve);
      const QString message = MessageEleveNonConcerne();
      StatusBarInfos->SetCaption(message);
      Alerter(message);
      Continuer = false;
    }
    // Pas and Continuer are left as the list set them, which lets a walk under way move on to the
    // next cell.
    return;
  }
  if (PeriodeDeLaNoteCloturee(eleve, col.Devoir)) {
    Alerter(Traduire("EcnAffNotePeriodeCloturee", "Vous ne pouvez pas modifier cette note car sa période est cloturée !"));
    Continuer = false;
    return;
  }
  // Starts from the present grade and is changed in place by the field, so entree keeps the value
  // found at the start.
  ValeurNote note = entree;
  SurlignerLigneSaisie(Liste, ARow);
  const bool valide = SaisirNoteZone(Liste->viewport(), Liste->CellRect(ACol, ARow), true, 0, 0, NotePlafond, note);
  // EtatSaisie is a static shared by all entry fields; it is copied at once, before later work
  // could change it.
  const uint8_t etat = T::EtatSaisie;
  if (valide && GrilleOuverte) {
    bool change = false;
    // An unchanged grade costs no recalculation. After a change the order goes from the student's
    // row to the assignment's figures and then to the class averages, and the redraw comes last,
    // when the values are ready.
    if (EnregistrerNote(eleve, col.Devoir, note, change) && change) {
      RecalculerLigneEleve(eleve);
      // CalculerStatistiquesDevoir works on the current assignment, which the recalculation of the
      // row may have moved away from.
      AllerAEnregistrement(TableDevoirs, col.Devoir);
      if (StatutTable == StatutTrouve) CalculerStatistiquesDevoir();
      CalculerStatistiquesGrilleNotes();
      RepeindreLigne(ARow, n);
    }
  }
  // A refused value gives a step of 0 with the walk going on, so the same cell is opened again. A
  // valid one moves on by 1, and a cancelled field or a closed screen ends the walk.
  Pas = (etat & T::Invalide) ? 0 : 1;
  Continuer = !(etat & T::Annulee) && GrilleOuverte;
}

// The same course as SaisirNoteCellule, but a bonus belongs to a student, a service and a period
// rather than to an assignment. A period must therefore be chosen and open, which is checked
// before anything else.
void TFicheAffichageNote::SaisirBonusCellule(TVekStringList* Liste, int32_t ACol, int32_t ARow, int32_t& Pas,
                                             bool& Continuer) {
  using T = TChampsSaisieNoteOuCoefficient;
  const uint32_t service = ServiceCourantSelection;
  if (PeriodeCourante == 0 || PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante))) {
    Alerter(Traduire("EcnAffNoteBonusNonModifiable", "Vous ne pouvez pas modifier un bonus pour la période actuelle !"));
    Continuer = false;
    return;
  }
  if (ChampSaisieNote != nullptr || service == 0 || !AutoriseService(service) ||
      !AllerLigneAffichee(static_cast<uint32_t>(ARow - Liste->FixedRows() + 1))) {
    Continuer = false;
    return;
  }
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const auto periode = static_cast<uint32_t>(PeriodeCourante);
  // Read from the row made current just above. The student, service and period are copied as well,
  // as the field may outlast the present selection.
  ValeurNote bonus = ContexteEcran.Lignes->BonusMalus;
  const ValeurNote minimum = ReelEnNote(-20.0);
  SurlignerLigneSaisie(Liste, ARow);
  bool valide =
      SaisirNoteZone(Liste->viewport(), Liste->CellRect(ACol, ARow), true, 0, minimum, NotePlafond, bonus, false);
  if (valide && (bonus == NoteAbsent || bonus == NoteDispense || bonus == NoteNonNotee)) {
    // A bonus is a number: the special grades are refused as out of range.
    T::EtatSaisie |= T::Invalide;
    Alerter(MessageHorsLimites(-20.0, 20.0));
    valide = false;
  }
  // Copied after the check of the special grades, so that their refusal counts: the step is then 0
  // and the cell opens again.
  const uint8_t etat = T::EtatSaisie;
  if (valide && GrilleOuverte && ServiceCourantSelection == service) {
    // An emptied field means no bonus and is stored as 0, where an emptied grade would be deleted.
    const int16_t valeur = bonus == NoteSansResultat ? int16_t{0} : bonus;
    GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
    bool change;
    const bool ok = EnregistrerBonusMalusEleve(eleve, service, periode, valeur, change);
    AllerAEnregistrement(TableServices, service);
    if (!ok) {
      Alerter(Traduire("EcnAffNoteEchecBonus", "Le bonus n'a pas pu être enregistré."));
    } else if (change) {
      RecalculerLigneEleve(eleve);
      CalculerStatistiquesGrilleNotes();
      // Column 0: a bonus changes the student's row and the class averages, but no assignment
      // average.
      RepeindreLigne(ARow, 0);
    }
  }
  Pas = (etat & T::Invalide) ? 0 : 1;
  Continuer = !(etat & T::Annulee) && GrilleOuverte;
}

// ---------------------------------------------------------------------------------------------
// Life of the screen

void OuvrirGrilleNotes(TVekPanel* Hote) {
  if (GrilleOuverte || Hote == nullptr) return;
  // A form closed earlier may still await its release. It is deleted before the pointer is reused
  // and before the new model is computed, since its destructor empties ContexteEcran, which the
  // new form shares.
  if (AnnulerLiberationFiche(FicheAffichageNote)) delete FicheAffichageNote;
  FicheAffichageNote = new TFicheAffichageNote;
  GrilleOuverte = true;
  ContexteGrille = &ContexteEcran;
  // The content is computed before docking, and the panel stays hidden until it is anchored, so
  // the user does not see it empty or in the wrong place.
  RafraichirGrilleNotes();
  FicheAffichageNote->PanelNote->hide();
  AncrerDansHote(FicheAffichageNote->PanelNote, Hote);
  AfficherListeServicesSelection(Hote);
  FicheAffichageNote->PanelNote->show();
  // Comes last because the width depends on the host and on the lists docked beside the panel,
  // which must be in place.
  RetaillerGrilleNotes();
}

void FermerGrilleNotes() {
  if (!GrilleOuverte) return;
  // The running entry is ended while its grid still exists. ViderGrilleNotes then needs the
  // context still attached, so the flag and the pointer are reset after it.
  AnnulerEditionGrille();
  TFicheAffichageNote* f = FicheAffichageNote;
  if (f != nullptr) f->PanelNote->hide();
  ViderGrilleNotes();
  GrilleOuverte = false;
  ContexteGrille = nullptr;
  MasquerListeServicesSelection();
  if (f != nullptr) {
    // Taken back from the host, so that the panel is destroyed with the form and does not remain
    // among the host's children.
    f->PanelNote->setParent(f);
    LibererFicheDifferee(f, &FicheAffichageNote);
  }
}

// The full rebuild after a change of service, period or order. It does nothing while the screen is
// closed, so callers need not check. A running entry is cancelled first, because the rows and
// columns under it are about to be replaced.
void RafraichirGrilleNotes() {
  if (!GrilleOuverte || FicheAffichageNote == nullptr) return;
  AnnulerEditionGrille();
  TFicheAffichageNote* f = FicheAffichageNote;
  ContexteGrille = &ContexteEcran;
  // A list kind above 5 is read as 0, which keeps the index within the descriptors used here.
  const uint8_t genre = ListeRessourceCourante <= 5 ? ListeRessourceCourante : 0;
  const TypeTableauIndices& ids = DescripteursListesRessources[genre].Selection;
  const bool selection = ids.Nombre > 0;
  const bool ligne = ServiceCourantSelection != 0 && LigneServiceCourantSelection != 0 && TableServices != nullptr;
  bool creer = false;
  if (ligne) {
    const uint32_t service = ServiceCourantSelection;
    const bool principale = LigneCouranteSelectionPrincipale();
    CalculerGrilleNotes(genre, service, ids, principale, OrdreChronologique);
    f->PanelTitreNote->SetCaption(TitreGrilleNotes(service, genre, selection, ClasseLargeurEcran));
    f->LabelNomEleve->setText(TexteNombreEleves(NombreLignesModele()));
    // Unlike in AjusterOptionsGrilleNotes, having no period does not count as closed: an
    // assignment can be created with none selected, while the settings stay locked.
    const bool periodeOuverte = PeriodeCourante <= 0 || !PeriodeCloturee(static_cast<uint32_t>(PeriodeCourante));
    creer = AutoriseService(service) && periodeOuverte && !LigneDeTitreSelection();
    if (creer) PreparerSaisieNotes();
    CalculerStatistiquesGrilleNotes();
  } else {
    TypeTableauIndices vide;
    // Computes with service 0 and an empty selection, so that the rows of the service shown before
    // do not remain.
    CalculerGrilleNotes(genre, 0, vide, false, OrdreChronologique);
    f->PanelTitreNote->SetCaption(TitreGrilleNotes(0, genre, selection, ClasseLargeurEcran));
    f->LabelNomEleve->setText(TexteNombreEleves(0));
  }
  f->BtnCreer->setEnabled(creer);
  (OrdreChronologique ? f->BtnOrdreChronologique : f->BtnOrdreChronologiqueInverse)->SetDown(true);
  // Columns first, as they fix the widths and the sort; then the options, whose visibility sets
  // the height left; then the layout, which needs both; and the redraw last.
  f->DefinirColonnesGrilleNotes();
  f->DefinirColonnesMoyennesClasse();
  f->AjusterOptionsGrilleNotes();
  f->DisposerGrilleNotes();
  f->RepeindreGrille();
}

void RetaillerGrilleNotes() {
  if (!GrilleOuverte || FicheAffichageNote == nullptr) return;
  TVekPanel* panneau = FicheAffichageNote->PanelNote;
  QWidget* hote = panneau->parentWidget();
  if (hote == nullptr) return;
  RetaillerListeServicesSelection();
  // Right of the lists docked in the host beside it: the resource list and the pick list. The
  // resource list's title row spans the client width above the panel and does not count.
  constexpr int Haut = 30;
  int gauche = 0;
  for (QWidget* w : hote->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != panneau && w->isVisibleTo(hote) && w->geometry().bottom() >= Haut)
      gauche = std::max(gauche, w->geometry().right() + 1);
  // A class outside 1..4 takes the nearest entry: 0 gives 240 and 6 gives 750.
  const int largeur = LargeursPanelNote[std::clamp(ClasseLargeurEcran, 1, 4) - 1];
  // The panel never runs past its host: the grid scrolls and the message wraps within it.
  const int reste = hote->width() > gauche + 10 ? hote->width() - gauche - 10 : largeur;
  panneau->setGeometry(gauche + 10, Haut, std::min(largeur, reste), std::max(0, hote->height() - Haut));
  // Records the width wanted, not the one obtained: 760 in the example above, although the panel
  // was cut to 590.
  LargeurZoneDroite = largeur + 10;
  FicheAffichageNote->DisposerGrilleNotes();
  // The docked resource list takes the width this screen leaves it.
  RetaillerListeRessource();
}
