/*
 * Displays, for the level picked in a combo box, a grid whose rows are the records of
 * TableVerification. LancerVerification runs the check, then TrierColonnes sorts the table,
 * adjusts the number of lines and redraws; the column painters afterwards fetch one record per
 * cell by its position in index 2. Painting therefore depends on the table and the line count
 * staying in step. The level and the sort column live in globals, so a form made again starts from
 * the same choices. AfficherVerificationBulletins makes the form when needed and moves its panel
 * into the host it is given.
 */
#include "EcnVerificationBulletin.h"

#include "AjustementTexte.h"

#include "EcnAffPeriode.h"
#include "EcnInactivite.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalNiveau.h"
#include "KalProfesseur.h"
#include "KalVerificationBulletin.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QPainter>

#include <algorithm>
#include <array>

// Counts combo items from 0, not table positions: LancerVerification adds 2 to reach the level.
int32_t NiveauVerification = 0;
// An index into NomsColonnes, 0 to 12, handed as it is to TrierVerification.
int32_t ColonneTriVerification = 0;
bool VerificationAffichee = false;
TFicheVerificationBulletin* FicheVerificationBulletin = nullptr;

namespace {

// The position in this array is the column number used by the painters, the widths and the sort: 0
// to 2 identify the row, 3 to 11 are three groups of three rubrics, 12 holds the grades. Changing
// the order means changing the arithmetic in DessinerTitre and DessinerDonnee too.
constexpr std::array<const char*, 13> NomsColonnes = {
    "ColVerifProfesseur",           "ColVerifClasse",
    "ColVerifEleve",                "ColVerifAppreciationProfA",
    "ColVerifAppreciationProfB",    "ColVerifAppreciationProfC",
    "ColVerifAppreciationGeneraleA", "ColVerifAppreciationGeneraleB",
    "ColVerifAppreciationGeneraleC", "ColVerifOrientationA",
    "ColVerifOrientationB",         "ColVerifOrientationC",
    "ColVerifNoteManquante"};

// Widths by layout width class 1 to 4.
constexpr int32_t LargeursIdentite[4] = {10, 10, 90, 96};
constexpr int32_t LargeursRubriques[4] = {10, 10, 45, 68};

// Turns the width class into an array index from 0 to 3; a class outside 1 to 4 takes the nearest
// end, so 0 gives 0 and 6 gives 3.
int32_t ClasseLargeur() { return std::clamp(ClasseLargeurEcran, 1, 4) - 1; }
// Column 12 takes the identity width like columns 0 to 2: in width class 3 it gets 90, a rubric
// column 45.
int32_t LargeurColonne(int32_t Colonne) {
  return Colonne >= 3 && Colonne <= 11 ? LargeursRubriques[ClasseLargeur()] : LargeursIdentite[ClasseLargeur()];
}

const QColor Gris(0xE2, 0xE2, 0xE2);

// The mark of a missing rubric, 16 x 16.
const QImage& MarqueManquante() {
  // Drawn on the first call and kept for the rest of the run, so a grid with many missing rubrics
  // does not draw the cross anew for each cell.
  static const QImage image = [] {
    QImage i(16, 16, QImage::Format_ARGB32);
    i.fill(Qt::transparent);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 3));
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
    return i;
  }();
  return image;
}

// The bold flag is set both ways because the font stays on the painter after the call and the next
// text would inherit it.
void Ecrire(QPainter* p, const QRect& R, const QString& T, bool Gras, Qt::Alignment A) {
  QFont f = p->font();
  f.setBold(Gras);
  p->setFont(f);
  p->setPen(Qt::black);
  EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T);
}

// Row 0: the group over columns 3-5, 6-8, 9-11, painted whole from each of its columns (the
// cell clips it); row 1: the letter, or the title of columns 0, 1, 2 and 12.
void DessinerTitre(TVekStringList* L, int32_t Colonne, int32_t ARow, QRect& R) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  // In these three tables the first string is the translation key and the second the French text
  // given along with it.
  static const char* const Groupes[3][2] = {{"FicheVerifAppreciationProf", "Appréciations professeurs"},
                                            {"FicheVerifAppreciationGenerale", "Appréciations générales"},
                                            {"FicheVerifOrientations", "Orientations"}};
  static const char* const Lettres[3][2] = {
      {"FicheVerifLettreA", "A"}, {"FicheVerifLettreB", "B"}, {"FicheVerifLettreC", "C"}};
  static const char* const Seules[4][2] = {{"FicheVerifProfesseurs", "Professeurs"},
                                           {"FicheVerifClasses", "Classes"},
                                           {"FicheVerifEleves", "Eléves"},
                                           {"FicheVerifNotes", "Notes"}};
  if (Colonne < 3 || Colonne > 11) {
    // Written in the second row, level with the letters; the first stays blank.
    p->fillRect(R, CouleurQt(clBtnFace));
    // Columns 0 to 2 use their own number in Seules; column 12 takes the fourth entry.
    const int s = Colonne == 12 ? 3 : Colonne;
    if (ARow == 1) Ecrire(p, R, Traduire(Seules[s][0], Seules[s][1]), true, Qt::AlignHCenter);
    return;
  }
  // g is the group and k the place in it: column 7 gives g = 1 and k = 1, the letter B of the
  // general comments.
  const int g = (Colonne - 3) / 3, k = (Colonne - 3) % 3;
  p->fillRect(R, CouleurQt(clBtnFace));
  if (ARow == 1) {
    Ecrire(p, R, Traduire(Lettres[k][0], Lettres[k][1]), true, Qt::AlignHCenter);
    return;
  }
  // The group's whole width, from its first column's left.
  int32_t gauche = R.left(), largeur = 0;
  // Widths are read from the list, so the title follows the columns as they stand. Each one counts
  // 1 pixel more for the gap to the next column: with three columns of 45, the cell at k = 2
  // starts the text 92 pixels to its left, over a width of 138.
  for (int i = 0; i < 3; ++i) {
    const int32_t w = L->LargeurColonneNommee(QString::fromLatin1(NomsColonnes[static_cast<std::size_t>(3 + g * 3 + i)]));
    if (i < k) gauche -= w + 1;
    largeur += w + 1;
  }
  // The text rectangle covers three cells, so without the clip each cell would paint over its
  // neighbours. Saving and restoring keeps the clip from reaching the next cell painted.
  p->save();
  p->setClipRect(R);
  Ecrire(p, QRect(gauche, R.top(), largeur, R.height()), Traduire(Groupes[g][0], Groupes[g][1]), true, Qt::AlignHCenter);
  p->restore();
}

// Makes the record of a grid row current: with two fixed rows, row 2 is position 1. Title rows
// give n below 1 and are refused. The table is left on the new record, and the caller reads it
// from there.
bool AllerLigne(TVekStringList* L, int32_t ARow) {
  if (TableVerification == nullptr) return false;
  const int32_t n = ARow - L->FixedRows() + 1;
  if (n < 1) return false;
  AllerAPosition(TableVerification, 2, static_cast<uint32_t>(n));
  return StatutTable > 0;
}

void DessinerDonnee(TVekStringList* L, int32_t Colonne, int32_t ARow, QRect& R) {
  QPainter* p = L->Canvas();
  if (p == nullptr || !AllerLigne(L, ARow)) return;
  // Works on a copy, so the name lookups below cannot change the values being painted.
  const TypeLigneVerification l = *TableVerification;
  if (Colonne >= 3 && Colonne <= 11) {
    // The orientations sit at the start of Rubriques: columns 9 to 11 read entries 0 to 2, while
    // columns 3 to 8 read the entry of the same number. Column 10 thus reads entry 1.
    const int r = Colonne <= 8 ? Colonne : Colonne - 9;
    // The first flag says the rubric is expected, the second that it is filled in. Grey means not
    // expected, whatever the second flag says; white without a cross means expected and present.
    const bool due = l.Rubriques[r][0] != 0, presente = l.Rubriques[r][1] != 0;
    p->fillRect(R, due ? QColor(Qt::white) : Gris);
    if (due && !presente)
      p->drawImage(R.left() + (R.width() - 16) / 2, R.top() + (R.height() - 16) / 2, MarqueManquante());
    return;
  }
  p->fillRect(R, Qt::white);
  QString t;
  switch (Colonne) {
    case 0:
      if (TableProfesseurs != nullptr) {
        // The guard puts the teacher table back on its former record at the end of the block.
        // StatutTable is shared by the table calls, so it has to be tested right after the move.
        GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
        AllerAPosition(TableProfesseurs, 2, l.Professeur);
        if (StatutTable > 0) t = TableProfesseurs->Nom.EnQString();
      }
      // Added outside the lookup: a class's main teacher whose name is not found still shows the
      // mark alone.
      if (l.ProfesseurPrincipal == 1) t += QStringLiteral(" (PP)");
      break;
    case 1:
      if (TableClasses != nullptr) {
        GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
        AllerAPosition(TableClasses, 2, l.Classe);
        if (StatutTable > 0) t = TableClasses->Nom.EnQString();
      }
      break;
    case 2:
      if (TableEleves != nullptr) {
        GardePosition garde(EmpilerPositionEleves, DepilerPositionEleves);
        AllerAPosition(TableEleves, 2, l.Eleve);
        if (StatutTable > 0) NomPrenomEleve(t);
      }
      break;
    // Reached by column 12, since the rubric columns returned earlier. Zero evaluations show a
    // dash whatever number was expected; 3 out of 5 show 3/5. It returns here because this text is
    // centred and not bold, unlike the names.
    default:
      t = l.NombreEvaluations == 0 ? QStringLiteral("-")
                                   : QString::number(l.NombreEvaluations) + QLatin1Char('/') +
                                         QString::number(l.NombreEvaluationsAttendues);
      Ecrire(p, R, t, false, Qt::AlignHCenter);
      return;
  }
  Ecrire(p, R, t, true, Qt::AlignLeft);
}

}  // namespace

// The order matters: the columns must exist before the sort cursor is placed on one of them, and
// the combo is filled before its signal is connected. The check comes last because it ends in
// TrierColonnes, which reads the sort cursor.
TFicheVerificationBulletin::TFicheVerificationBulletin(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheVerificationBulletin"));
  PanelVerificationBulletin = new TVekPanel(this);
  PanelVerificationBulletin->setObjectName(QStringLiteral("PanelVerificationBulletin"));
  PanelVerificationBulletin->SetBevelOuter(bvNone);
  PanelPeriode = new TVekPanel(PanelVerificationBulletin);
  PanelPeriode->setObjectName(QStringLiteral("PanelPeriode"));
  ComboNiveau = new QComboBox(PanelVerificationBulletin);
  ComboNiveau->setObjectName(QStringLiteral("ComboNiveau"));
  PanelFenetreVerification = new TVekPanel(PanelVerificationBulletin);
  PanelFenetreVerification->setObjectName(QStringLiteral("PanelFenetreVerification"));
  ListeVerification = new TVekSortedStringList(PanelFenetreVerification);
  ListeVerification->setObjectName(QStringLiteral("ListeVerification"));
  ListeVerification->SetNombreTris(1);
  TVekStringList* l = ListeVerification->Liste();
  l->SetFixedCols(0);
  l->SetFixedRows(2);
  l->SetVekOptions(0);
  l->SetScrollBars(ssBoth);
  DefinirColonnes();
  // The clamp keeps a stored number outside 0 to 12 from reading past the array of names.
  ListeVerification->PlacerTri(1, QString::fromLatin1(NomsColonnes[static_cast<std::size_t>(std::clamp(ColonneTriVerification, 0, 12))]));
  ListeVerification->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierColonnes(); };
  // AllerLigne moves the current record of TableVerification and does not put it back; these two
  // callbacks give the list the means to save and restore that position.
  ListeVerification->SurSauverPointeurs = [](TVekSortedStringList*) { EmpilerPositionVerification(); };
  ListeVerification->SurRestaurerPointeurs = [](TVekSortedStringList*) { DepilerPositionVerification(); };
  AfficherSelecteurPeriode(PanelPeriode, true);
  RemplirNiveaux();
  QObject::connect(ComboNiveau, &QComboBox::currentIndexChanged, this, [this](int) { ComboNiveauChange(); });
  PanelVerificationBulletin->OnPreResize = [this](TVekCustomPanel*) { PanelVerificationBulletinPreResize(); };
  LancerVerification();
}

// The check's table lives no longer than the form that displays it.
TFicheVerificationBulletin::~TFicheVerificationBulletin() { DetruireTableVerification(); }

// Empties the list first, so a second call does not double the columns. The painters capture c by
// value because they run long after the loop, and they ignore the column number passed by the
// list.
void TFicheVerificationBulletin::DefinirColonnes() {
  ListeVerification->ViderColonnes();
  for (int32_t c = 0; c < 13; ++c)
    ListeVerification->AjouterColonne(
        QString::fromLatin1(NomsColonnes[static_cast<std::size_t>(c)]), LargeurColonne(c),
        [c](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) { DessinerTitre(L, c, ARow, R); },
        nullptr, [c](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) { DessinerDonnee(L, c, ARow, R); },
        nullptr, QString());
  ListeVerification->Liste()->ReconstruireColonnes();
}

// Signals are blocked while the items change; otherwise clearing and refilling the combo would
// start a check once its signal is connected.
void TFicheVerificationBulletin::RemplirNiveaux() {
  const QSignalBlocker bloque(ComboNiveau);
  ComboNiveau->clear();
  if (TableNiveaux != nullptr) {
    GardePosition garde(EmpilerPositionNiveaux, DepilerPositionNiveaux);
    PremierEnregistrement(TableNiveaux, 2);
    // Steps over the first record of index 2, so item 0 of the combo is position 2 in that index.
    // The + 2 in LancerVerification relies on this.
    if (StatutTable > 0) EnregistrementSuivant(TableNiveaux, 2);
    while (StatutTable > 0) {
      ComboNiveau->addItem(TableNiveaux->Nom.EnQString());
      EnregistrementSuivant(TableNiveaux, 2);
    }
  }
  // With an empty combo the index is -1, Qt's value for no selection.
  ComboNiveau->setCurrentIndex(NiveauVerification >= 0 && NiveauVerification < ComboNiveau->count() ? NiveauVerification
                                                                                                       : (ComboNiveau->count() > 0 ? 0 : -1));
}

// Runs the check for the chosen level, then sorts and counts. TrierColonnes must follow each
// check, because the number of records may have changed.
void TFicheVerificationBulletin::LancerVerification() {
  // Hidden during the check, so the grid does not paint rows from a table that is changing.
  PanelFenetreVerification->hide();
  Patienter(Traduire("FicheVerifPatienter", "Vérification en cours ..."),
            [] { VerifierBulletinsDuNiveau(static_cast<uint32_t>(NiveauVerification + 2)); });
  PanelFenetreVerification->show();
  TrierColonnes();
}

void TFicheVerificationBulletin::ComboNiveauChange() {
  const int32_t i = ComboNiveau->currentIndex();
  // Choosing the level already in use does not run the check again.
  if (i == NiveauVerification) return;
  NiveauVerification = i;
  LancerVerification();
}

// Translates the column name under sort cursor 1 into its number, remembers it and sorts by it. A
// name that is not in NomsColonnes leaves the previous sort column in force. It serves both the
// list's sort callback and the end of a check.
void TFicheVerificationBulletin::TrierColonnes() {
  const QString nom = ListeVerification->ColonneTri(1);
  const auto it = std::find_if(NomsColonnes.begin(), NomsColonnes.end(), [&nom](const char* n) { return nom == QLatin1String(n); });
  if (it != NomsColonnes.end()) ColonneTriVerification = static_cast<int32_t>(it - NomsColonnes.begin());
  TrierVerification(ColonneTriVerification);
  const int32_t n = TableVerification == nullptr ? 0 : static_cast<int32_t>(NombreEnregistrements(TableVerification));
  ListeVerification->FixerNombreLignes(n, 0);
  ListeVerification->Liste()->InvaliderListe();
}

// Sets the widths again for the current width class, then splits the top strip in two: at a width
// of 800 the period panel takes 392 pixels from 4, and the combo starts at 404. The lower bounds
// of 0 keep a very small host from giving negative sizes.
void TFicheVerificationBulletin::PanelVerificationBulletinPreResize() {
  for (int32_t c = 0; c < 13; ++c)
    ListeVerification->FixerLargeurColonneNommee(QString::fromLatin1(NomsColonnes[static_cast<std::size_t>(c)]), LargeurColonne(c));
  const int32_t w = PanelVerificationBulletin->width(), h = PanelVerificationBulletin->height();
  PanelPeriode->setGeometry(4, 4, std::max(0, w / 2 - 8), 30);
  ComboNiveau->setGeometry(w / 2 + 4, 6, 160, 25);
  PanelFenetreVerification->setGeometry(4, 40, std::max(0, w - 8), std::max(0, h - 44));
  ListeVerification->setGeometry(0, 0, PanelFenetreVerification->width(), PanelFenetreVerification->height());
}

void AfficherVerificationBulletins(TVekPanel* Hote) {
  if (Hote == nullptr) return;
  if (!VerificationAffichee || FicheVerificationBulletin == nullptr) {
    VerificationAffichee = true;
    // A form left from an earlier display is deleted at once if its deferred release can be
    // cancelled, before the pointer is replaced.
    if (FicheVerificationBulletin != nullptr && AnnulerLiberationFiche(FicheVerificationBulletin)) {
      delete FicheVerificationBulletin;
      FicheVerificationBulletin = nullptr;
    }
    FicheVerificationBulletin = new TFicheVerificationBulletin;
  }
  TVekPanel* p = FicheVerificationBulletin->PanelVerificationBulletin;
  // The view stays once made: a new area's host takes the panel back (the previous host gave it
  // back to the form when it was freed).
  if (p->parentWidget() == Hote) return;
  AncrerDansHote(p, Hote);
  FixerAlign(p, alClient);
  p->show();
  // Lays the children out at once for the size of the new host, without waiting for a resize.
  FicheVerificationBulletin->PanelVerificationBulletinPreResize();
}
