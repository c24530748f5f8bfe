/*
 * Shows the students of the picked service as a sortable grid and lets a teacher type comments
 * into its cells. RafraichirBulletinClient drives the data: it computes the rows, shows the
 * columns the template allows, sizes them, computes again at those widths, then sets row heights
 * and averages. The cell painters hold no data; they move the model to the row being drawn and ask
 * for its text. The model functions take no model argument, so ModeleBulletinClient must point at
 * the form's Modele before they are called. Hiding the view empties the model and gives borrowed
 * panels back before the form is released.
 */
#include "EcnAffBulletinClient.h"

#include "AjustementTexte.h"

#include "EcnAffAppreciationBulletin.h"
#include "EcnAffBulletin.h"
#include "EcnBulletin.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnLstEleveSelection.h"
#include "EcnLstService.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalAffService.h"
#include "KalBulletin.h"
#include "KalEleve.h"
#include "KalMatiere.h"
#include "KalPeriode.h"
#include "KalProfesseur.h"
#include "KalService.h"
#include "KalSousMatiere.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

TFicheBulletinClient* FicheBulletinClient = nullptr;
bool BulletinClientAffiche = false;
QRect RectangleAssistant;
// Height of one text line, not of a whole row: a row takes this times its number of comment lines,
// plus 4. PanelBulletinClientPreResize sets it to 16 in the tallest height class and 14 otherwise.
int32_t HauteurLigneBulletinClient = 14;

namespace {

QString ColAppreciation(int k) { return QStringLiteral("ColAffichageAppreciation") + QString::number(k); }

// Turns a screen class counted from 1 into an index for the four-entry tables below. Values out of
// range are clamped, so 0 gives 0 and 6 gives 3.
int32_t Classe(int32_t c) { return std::clamp(c, 1, 4) - 1; }
constexpr int32_t LargeursPanneau[4] = {240, 400, 670, 820};
constexpr int32_t LargeursEleve[4] = {100, 100, 100, 150};
constexpr int32_t LargeursDevoirs[4] = {100, 100, 50, 50};
constexpr int32_t LargeursMoyenne[4] = {40, 40, 40, 40};

// By the width class: the comment measure's pixel height at the usual resolution, else 6 or 7 points.
void FixerPolice(QFont& f) {
  if (PetitesPolices)
    f.setPixelSize(HauteurPoliceBulletinClient(ClasseLargeurEcran));
  else
    f.setPointSize(std::clamp(ClasseLargeurEcran, 1, 4) == 1 ? 6 : 7);
}

// The average column: as wide as the layout says, and wider when its font needs it, so that the
// widest average (20,00, or an optional one in parentheses) shows whole between the cell's margins.
int32_t LargeurColonneMoyenne(int32_t ClasseLargeur) {
  // ClasseLargeur is the index returned by Classe, from 0 to 3. A text 30 pixels wide needs 36 and
  // keeps the layout's 40; one of 38 pixels widens the column to 44.
  QFont f(QStringLiteral("Arial"));
  FixerPolice(f);
  const QFontMetrics m(f);
  int32_t texte = 0;
  for (const QString& t : {QStringLiteral("00,00"), QStringLiteral("(0,00)")}) texte = std::max(texte, m.horizontalAdvance(t));
  // The two margins Ecrire leaves, one pixel for the rounding of the text's width, and the grid line.
  return std::max(LargeursMoyenne[ClasseLargeur], texte + 2 + 2 + 1 + 1);
}

// The width the rows' names need whole in the names column, drawn bold with Ecrire's margins.
int32_t LargeurNomsClient(TypeBulletinClient& Modele, const QPaintDevice* Support) {
  // With no rows computed the answer is 0, and callers then fall back on the layout's width for
  // the names.
  if (Modele.Lignes == nullptr) return 0;
  // The row and text functions work on the global model, so it is switched to Modele for the walk
  // and put back afterwards.
  TypeBulletinClient* garde = ModeleBulletinClient;
  ModeleBulletinClient = &Modele;
  QFont f(QStringLiteral("Arial"));
  FixerPolice(f);
  f.setBold(true);
  int32_t largeur = 0;
  {
    // The guard lives in its own block so that the row position is restored while Modele is still
    // the current model. Ending it after the switch back would apply the saved position to another
    // model.
    GardePosition position(EmpilerPositionBulletinClient, DepilerPositionBulletinClient);
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n) {
      QString t;
      TexteNomEleveClient(t);
      largeur = std::max(largeur, LargeurTexteLigne(f, Support, t));
    }
  }
  ModeleBulletinClient = garde;
  // The fitting's margin, Ecrire's two margins and the grid line.
  return largeur > 0 ? largeur + 2 + 2 + 2 + 1 : 0;
}

// The model row shown on a grid row (index 1 order); false when none.
bool AllerLigneGrille(TVekStringList* L, int32_t ARow) {
  // Header rows have no model row. With one fixed row, grid row 1 becomes model row 1. On success
  // the model stays on that row, which is what the text functions read next.
  if (ARow < L->FixedRows()) return false;
  return AllerLigneBulletinClient(static_cast<uint32_t>(ARow - L->FixedRows() + 1));
}

// Writes one line, centred vertically in R. Marge applies to the left side only, the right margin
// staying at 2; the width computations above count on these margins.
void Ecrire(QPainter* p, const QRect& R, const QString& T, bool Gras, Qt::Alignment A, int Marge = 2,
            Qt::TextElideMode Coupe = Qt::ElideRight) {
  if (T.isEmpty()) return;
  QFont f(QStringLiteral("Arial"));
  FixerPolice(f);
  f.setBold(Gras);
  p->setFont(f);
  p->setPen(Qt::black);
  EcrireTexteAligne(*p, R.adjusted(Marge, 0, -2, 0), static_cast<int>(A | Qt::AlignVCenter | Qt::TextSingleLine), T, Coupe);
}

// The selection tint replaces white only, so a cell given another colour, such as the yellow of
// the assistant, keeps it while its row is selected.
void Fond(QPainter* p, const QRect& R, TListVekDrawState Etat, QColor Couleur = Qt::white) {
  p->fillRect(R, (Etat & gdSelected) != 0 && Couleur == QColor(Qt::white) ? QColor(0xE0, 0xE0, 0xFF) : Couleur);
}

// Takes a function rather than a string: the text is asked for at each paint, so a title follows a
// new language text or rubric label without the columns being rebuilt.
TProcedureDessin Titre(std::function<QString()> Texte) {
  return [Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr) return;
    p->fillRect(R, CouleurQt(clBtnFace));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::black);
    EcrireTexteAligne(*p, R.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, Texte());
  };
}

using TexteLigne = void (*)(QString&);

// Builds a painter for a one-line column. The text sits in a band of HauteurLigneBulletinClient +
// 4 pixels at the top of the cell, so in a row made tall by its comments it stays level with their
// first line.
TProcedureDessin Cellule(TexteLigne Texte, bool Gras, Qt::Alignment A, Qt::TextElideMode Coupe = Qt::ElideRight) {
  return [=](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
    QPainter* p = L->Canvas();
    if (p == nullptr || !AllerLigneGrille(L, ARow)) return;
    Fond(p, R, Etat);
    QString t;
    Texte(t);
    Ecrire(p, QRect(R.left(), R.top(), R.width(), HauteurLigneBulletinClient + 4), t, Gras, A, 2, Coupe);
  };
}

// The current user may edit the comments of the chosen service.
bool ListeModifiable() {
  // Users numbered 0 or 1 pass without a look at the service. Others must be the teacher recorded
  // on the chosen service, and having no service chosen counts as a refusal.
  if (ProfesseurCourant <= 1) return true;
  if (ServiceCourantSelection == 0 || TableServices == nullptr) return false;
  // The lookup moves the current record of TableServices, which other code shares; the guard puts
  // it back on return.
  GardePosition garde(EmpilerPositionServices, DepilerPositionServices);
  AllerAEnregistrement(TableServices, ServiceCourantSelection);
  return StatutTable == StatutTrouve && TableServices->Professeur == ProfesseurCourant;
}

}  // namespace

// Builds the widgets only. The grid has no columns until DefinirColonnes runs, and
// AfficherBulletinClient docks PanelBulletinClient in the host while the form stays its owner of
// record for the clean-up.
TFicheBulletinClient::TFicheBulletinClient(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheBulletinClient"));
  PanelBulletinClient = PanneauBulletin(this, "PanelBulletinClient");
  PanelBulletinClient->SetBevelOuter(bvNone);
  PanelTitreBulletinClient = PanneauBulletin(PanelBulletinClient, "PanelTitreBulletinClient");
  PanelTitreBulletinClient->SetColor(clWhite);
  {
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    PanelTitreBulletinClient->setFont(f);
  }
  PanelListeEleve = PanneauBulletin(PanelBulletinClient, "PanelListeEleve");
  ListeBulletinClient = new TVekSortedStringList(PanelListeEleve);
  ListeBulletinClient->setObjectName(QStringLiteral("ListeBulletinClient"));
  ListeBulletinClient->SetNombreTris(1);
  TVekStringList* L = ListeBulletinClient->Liste();
  L->SetFixedCols(0);
  L->SetFixedRows(1);
  L->SetVekOptions(AvecModification);
  L->SetScrollBars(ssVertical);
  // Without tracking, Qt reports mouse moves only while a button is held, and the cursor change in
  // OnMouseMove would not follow a plain hover.
  L->setMouseTracking(true);
  L->viewport()->setMouseTracking(true);
  MemoClient = new QPlainTextEdit(PanelBulletinClient);
  MemoClient->setObjectName(QStringLiteral("MemoClient"));
  MemoClient->hide();
  PanelMoyenne = PanneauBulletin(PanelBulletinClient, "PanelMoyenne");
  LabelMoyenne = EtiquetteBulletin(PanelMoyenne, "LabelMoyenne", Traduire("EcnAffBulletinClientMoyenneGenerale", "Moyenne générale"), 11);
  Panel1 = PanneauBulletin(PanelMoyenne, "Panel1");
  PanelMoyenneInf = PanneauBulletin(PanelBulletinClient, "PanelMoyenneInf");
  LabelMoyenneInf = EtiquetteBulletin(PanelMoyenneInf, "LabelMoyenneInf", Traduire("EcnAffBulletinClientMoyenneBasse", "Moyenne la plus basse"), 11);
  Panel3 = PanneauBulletin(PanelMoyenneInf, "Panel3");
  PanelMoyenneSup = PanneauBulletin(PanelBulletinClient, "PanelMoyenneSup");
  LabelMoyenneSup = EtiquetteBulletin(PanelMoyenneSup, "LabelMoyenneSup", Traduire("EcnAffBulletinClientMoyenneHaute", "Moyenne la plus haute"), 11);
  Panel5 = PanneauBulletin(PanelMoyenneSup, "Panel5");

  ListeBulletinClient->SurTrierColonnes = [this](TVekSortedStringList*, TypeTrisChanges) { TrierColonnes(); };
  ListeBulletinClient->SurSelection = [](TVekSortedStringList* Liste) {
    if (Liste->NombreLignesSelectionnees() == 0 || FicheListeElevesSelection == nullptr || !ListeElevesSelectionAffichee) return;
    GardePosition garde(EmpilerPositionBulletinClient, DepilerPositionBulletinClient);
    if (!AllerLigneBulletinClient(Liste->LigneSelectionnee(1)) || TableEleves == nullptr) return;
    GardePosition gardeEleves(EmpilerPositionEleves, DepilerPositionEleves);
    AllerAPosition(TableEleves, 2, ModeleBulletinClient->Lignes->PositionEleve);
    if (StatutTable <= 0) return;
    const uint32_t eleve = NumeroEnregistrement(TableEleves);
    const std::vector<uint32_t> eleves = ElevesListeSelection();
    const auto it = std::find(eleves.begin(), eleves.end(), eleve);
    TVekSortedStringList* s = FicheListeElevesSelection->ListeElevesSelection;
    s->ViderSelection();
    if (it != eleves.end()) {
      s->SelectionnerLigne(static_cast<uint32_t>(it - eleves.begin()) + 1);
      s->MontrerSelection();
    }
  };
  L->OnMouseMove = [](TVekCustomList* Sender, TShiftState, int X, int Y) {
    auto* l = static_cast<TVekStringList*>(Sender);
    int32_t c = -1, r = -1;
    l->MouseToCell(X, Y, c, r);
    // Columns from NombreColonnesFixes on are the comments. The forbidden cursor shows there,
    // below the header, when the user may not edit the service; elsewhere the normal cursor
    // returns.
    const bool interdit = c >= NombreColonnesFixes && r >= l->FixedRows() && !ListeModifiable();
    if (interdit)
      l->viewport()->setCursor(Qt::ForbiddenCursor);
    else
      l->viewport()->unsetCursor();
  };
  PanelBulletinClient->OnPreResize = [this](TVekCustomPanel*) { PanelBulletinClientPreResize(); };
}

TFicheBulletinClient::~TFicheBulletinClient() {
  // ViderBulletinClient empties whichever model is current, so this form's own is made current
  // first. If it already was, the global ends as null, because Modele is about to be destroyed and
  // the pointer would dangle.
  TypeBulletinClient* precedent = ModeleBulletinClient;
  ModeleBulletinClient = &Modele;
  ViderBulletinClient();
  ModeleBulletinClient = precedent == &Modele ? nullptr : precedent;
}

bool TFicheBulletinClient::eventFilter(QObject* Objet, QEvent* Evenement) { return QWidget::eventFilter(Objet, Evenement); }

void TFicheBulletinClient::DefinirColonnes() {
  ListeBulletinClient->ViderColonnes();
  // For another resource list the grid is left with no columns, which is why the sizing and
  // refresh code tests NombreColonnes first.
  if (ListeRessourceCourante != 3) return;
  // The names "1", "2" and "3" are also the sort choices: TrierColonnes converts them to numbers
  // and the sizing code finds columns by them. Renaming one means changing those places too.
  ListeBulletinClient->AjouterColonne(QStringLiteral("1"), 120, Titre([] { return Traduire("EcnAffBulletinClientEleve", "Elève"); }),
                                      nullptr, Cellule(TexteNomEleveClient, true, Qt::AlignLeft, CoupeNom), nullptr, QString());
  ListeBulletinClient->AjouterColonne(QStringLiteral("2"), 120,
                                      Titre([] { return Traduire("EcnAffBulletinClientNbDevoirs", "Dev."); }), nullptr,
                                      Cellule(TexteNombreDevoirsClient, false, Qt::AlignRight), nullptr, QString());
  ListeBulletinClient->AjouterColonne(QStringLiteral("3"), 50, Titre([] { return Traduire("EcnAffBulletinClientMoyenne", "Moy"); }),
                                      nullptr, Cellule(TexteMoyenneEleveClient, false, Qt::AlignRight), nullptr, QString());
  // The three comment columns are created whatever the template says; RafraichirBulletinClient
  // then shows or hides them by name.
  for (int k = 1; k <= 3; ++k) {
    ListeBulletinClient->AjouterColonne(
        ColAppreciation(k), 100,
        Titre([this, k] { return TitreAppreciation(k); }), nullptr,
        [k](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
          QPainter* p = L->Canvas();
          if (p == nullptr || !AllerLigneGrille(L, ARow)) return;
          // The cell being filled through the assistant is recognised by its top left corner
          // alone, compared with the rectangle EditerAppreciation stored.
          const bool assistant = !RectangleAssistant.isEmpty() && RectangleAssistant.topLeft() == R.topLeft();
          Fond(p, R, Etat, assistant ? QColor(Qt::yellow) : QColor(Qt::white));
          const int n = NombreLignesAppreciationClient(k);
          int haut = R.top();
          // Line i ends at i times the line height plus 2, and the next starts there. With a
          // height of 14, the first line covers 0 to 16 and the second 16 to 30, within a two-line
          // row of 32.
          for (int i = 1; i <= n; ++i) {
            QString t;
            TexteLigneAppreciationClient(k, i, t);
            const int bas = R.top() + i * HauteurLigneBulletinClient + 2;
            Ecrire(p, QRect(R.left(), haut, R.width(), bas - haut), t, false, Qt::AlignLeft, 4);
            haut = bas;
          }
        },
        [this, k](TVekStringList*, int32_t ACol, int32_t ARow, int32_t&, bool& Continuer) {
          EditerAppreciation(k, ACol, ARow, Continuer);
        },
        QString());
  }
  ListeBulletinClient->Liste()->ReconstruireColonnes();
  // The last sort choice is kept outside the form, so a newly built form opens with the same
  // order.
  ListeBulletinClient->PlacerTri(1, QString::number(ColonneTriBulletinClient));
}

QString TFicheBulletinClient::TitreAppreciation(int k) const {
  static const char* const Obs[3] = {"Obs A : ", "Obs B : ", "Obs C : "};
  if (k < 1 || k > 3) return QString();
  return QString::fromLatin1(Obs[k - 1]) + LibellesRubriques[static_cast<std::size_t>(k - 1)];
}

// The title bar carries the instruction to the user while the grid and averages are hidden; the
// next successful refresh shows them again.
void TFicheBulletinClient::MasquerListe(const QString& Texte) {
  for (QWidget* w : std::initializer_list<QWidget*>{PanelListeEleve, PanelMoyenne, PanelMoyenneInf, PanelMoyenneSup}) w->hide();
  PanelTitreBulletinClient->SetCaption(Texte);
}

void TFicheBulletinClient::FixerHauteursLignes() {
  TVekStringList* L = ListeBulletinClient->Liste();
  TypeBulletinClient* garde = ModeleBulletinClient;
  ModeleBulletinClient = &Modele;
  {
    // Measuring the rows moves the model's current row. The guard's block closes before the global
    // model is switched back, so the position returns to the right model.
    GardePosition position(EmpilerPositionBulletinClient, DepilerPositionBulletinClient);
    const uint32_t n = NombreLignesBulletinClient();
    ListeBulletinClient->FixerNombreLignes(static_cast<int32_t>(n), 0);
    L->SetRowHeights(0, HauteurLigneBulletinClient);
    // Model rows count from 1 and grid rows from 0 with the header first, so model row 1 lands on
    // grid row FixedRows. A row with 3 comment lines at height 14 is 46 pixels tall.
    for (uint32_t i = 1; i <= n; ++i)
      if (AllerLigneBulletinClient(i))
        L->SetRowHeights(static_cast<int32_t>(i) - 1 + L->FixedRows(),
                         static_cast<int32_t>(Modele.Lignes->NombreLignes) * HauteurLigneBulletinClient + 4);
  }
  L->InvaliderListe();
  ModeleBulletinClient = garde;
}

// Sets column widths before any geometry, because the grid's width and the place of the averages
// under it are derived from the columns.
void TFicheBulletinClient::PanelBulletinClientPreResize() {
  MemoClient->hide();
  const int32_t c = Classe(ClasseLargeurEcran);
  HauteurLigneBulletinClient = Classe(ClasseHauteurEcran) == 3 ? 16 : 14;
  // The model's measures want the class counted from 1, whereas c is an index from 0.
  MesuresBulletinClient.ClasseLargeur = c + 1;
  if (ListeBulletinClient->NombreColonnes() > 0) {
    // The names whole where the panel has room: wider than its width class, the panel gives
    // the names what it has more.
    const int32_t noms = LargeurNomsClient(Modele, ListeBulletinClient->Liste()->viewport());
    // Example for the second width class, with a panel of 430 against 400: plus is 30, so names
    // needing 150 get 130, and names needing 90 keep the minimum of 100.
    const int32_t plus = std::max(0, PanelBulletinClient->width() - LargeursPanneau[c]);
    ListeBulletinClient->FixerLargeurColonneNommee(QStringLiteral("1"), std::max(LargeursEleve[c], std::min(noms, LargeursEleve[c] + plus)));
    ListeBulletinClient->FixerLargeurColonneNommee(QStringLiteral("2"), LargeursDevoirs[c]);
    ListeBulletinClient->FixerLargeurColonneNommee(QStringLiteral("3"), LargeurColonneMoyenne(c));
    // The comment space is shared evenly between the displayed rubrics. The minimum of 1 avoids a
    // division by zero when none is displayed.
    const int32_t n = std::max(NombreRubriquesProfesseursAffichees(), 1);
    const int32_t largeur = static_cast<int32_t>(std::nearbyint(static_cast<double>(LargeurAppreciationsClient(c + 1)) / n));
    for (int k = 1; k <= 3; ++k) {
      ListeBulletinClient->FixerLargeurColonneNommee(ColAppreciation(k), largeur);
      // The model cuts comments at these recorded widths, so text computed before this point may
      // be cut for older ones; RafraichirBulletinClient computes again for that reason.
      MesuresBulletinClient.LargeursColonnes[static_cast<std::size_t>(k - 1)] = largeur;
    }
  }
  const int32_t largeur = PanelBulletinClient->width(), hauteur = PanelBulletinClient->height();
  PanelTitreBulletinClient->setGeometry(0, 0, largeur, 20);
  // Room for the vertical scroll bar is added to the columns, so that it does not cover the last
  // one.
  const int32_t liste = ListeBulletinClient->LargeurTotale() + LargeurDefilement + 4;
  // The 16 pixels are the gaps: 8 above the grid, 4 between it and the averages, 4 below. In a
  // panel 500 high the grid runs from 28 to 470 and the averages from 474 to 496.
  PanelListeEleve->setGeometry(4, 28, liste, std::max(0, hauteur - 20 - 22 - 16));
  ListeBulletinClient->setGeometry(0, 0, PanelListeEleve->width(), PanelListeEleve->height());
  TVekStringList* L = ListeBulletinClient->Liste();
  const int32_t y = PanelListeEleve->y() + PanelListeEleve->height() + 4;
  // Column positions are relative to the grid; adding its left edge of 4 gives panel coordinates.
  const int32_t x2 = 4 + L->XColonneNommee(QStringLiteral("2")), x3 = 4 + L->XColonneNommee(QStringLiteral("3"));
  const int32_t l3 = ListeBulletinClient->LargeurColonneNommee(QStringLiteral("3"));
  // The label runs left under the names when the assignments' column is narrower than it.
  const int32_t texte = LabelMoyenne->fontMetrics().horizontalAdvance(LabelMoyenne->text()) + 2 * LabelMoyenne->margin() + 6;
  // With x2 at 204, x3 at 254 and a label needing 110, the strip starts at 144 instead of 204.
  // Panel1 is then placed at x3 - x1, which keeps the value exactly under the average column.
  const int32_t x1 = std::max(4, std::min(x2, x3 - texte));
  PanelMoyenne->setGeometry(x1, y, std::max(0, x3 + l3 - x1), 22);
  LabelMoyenne->setGeometry(2, 0, std::max(0, x3 - x1 - 2), 22);
  Panel1->setGeometry(x3 - x1, 0, l3, 22);
  PanelMoyenneInf->setGeometry(PanelMoyenne->x() + PanelMoyenne->width() + 4, y, 180, 22);
  PanelMoyenneSup->setGeometry(PanelMoyenneInf->x() + 184, y, 180, 22);
  for (auto [label, valeur] : {std::pair{LabelMoyenneInf, Panel3}, std::pair{LabelMoyenneSup, Panel5}}) {
    label->setGeometry(2, 0, 130, 22);
    valeur->setGeometry(132, 0, 48, 22);
  }
}

void TFicheBulletinClient::TrierColonnes() {
  TCurseurTri* curseur = ListeBulletinClient->Curseur(1);
  if (curseur == nullptr) return;
  QString nom = ListeBulletinClient->ColonneTri(1);
  // Comments have no order of their own, so the sort mark is moved back to the average column and
  // the keys below follow it.
  if (ListeBulletinClient->NumeroColonne(nom) > 2) {
    nom = QStringLiteral("3");
    ListeBulletinClient->PlacerTri(1, nom);
  }
  // A name that is not a number converts to 0 and is clamped to 1, the sort by name.
  ColonneTriBulletinClient = std::clamp(nom.toInt(), 1, 3);
  TypeBulletinClient* garde = ModeleBulletinClient;
  ModeleBulletinClient = &Modele;
  if (Modele.Lignes != nullptr) {
    // The record numbers are collected before any row is changed, so saving new sort keys cannot
    // disturb the walk.
    std::vector<uint32_t> lignes;
    PremierEnregistrement(Modele.Lignes, 0);
    while (StatutTable > 0) {
      lignes.push_back(NumeroEnregistrement(Modele.Lignes));
      EnregistrementSuivant(Modele.Lignes, 0);
    }
    for (uint32_t r : lignes) {
      AllerAEnregistrement(Modele.Lignes, r);
      // The key is computed from the current row, hence the move to the record just before.
      Modele.Lignes->CleTri = CleTriBulletinClient(nom);
      ModifierEnregistrement(Modele.Lignes);
    }
  }
  ModeleBulletinClient = garde;
  // Heights belong to grid positions, not to students: once the order changes, they must be set
  // again.
  FixerHauteursLignes();
}

// Refuses quickly when the row cannot be edited, says so when the period is closed, then gets a
// text from the assistant or the cell editor and stores it. A cancelled entry leaves the comment
// as it was.
void TFicheBulletinClient::EditerAppreciation(int32_t k, int32_t ACol, int32_t ARow, bool& Continuer) {
  Continuer = false;
  TVekStringList* L = ListeBulletinClient->Liste();
  if (!AllerLigneGrille(L, ARow) || Modele.Lignes->Modifiable == 0) return;
  const uint32_t periode = static_cast<uint32_t>(std::max(PeriodeCourante, 0));
  if (PeriodeCloturee(periode)) {
    QApplication::beep();
    AfficherMessage(true, Traduire("EcnAffBulletinClientPeriodeCloturee", "Saisie impossible: la période est clôturée."), QString(),
                    GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  // Row and service are noted before the entry starts. Painting cells goes through
  // AllerLigneGrille, which moves the model's current row, so the row must be found again before
  // saving.
  const uint32_t ligne = NumeroEnregistrement(Modele.Lignes);
  const uint32_t service = ServiceCourantSelection;
  const int32_t limite = LongueurMaxAppreciationClient();
  QString texte = AppreciationClient(service, k);
  bool valide = false;
  if (AssistantSaisieActif) {
    // Set before the assistant opens so that the repainted cell shows yellow, and emptied as soon
    // as it returns; InvaliderListe further down then removes the colour.
    RectangleAssistant = L->CellRect(ACol, ARow);
    L->InvaliderCellule(ACol, ARow);
    QString eleve;
    TexteNomEleveClient(eleve);
    const ResultatAssistant r = LancerAssistantAppreciation(k, texte, nullptr, L, eleve);
    RectangleAssistant = QRect();
    // AssistantSaisir means the user prefers to type, so the cell editor opens. AssistantValide
    // accepts the text already in texte, and another result counts as a cancel.
    if (r == AssistantSaisir)
      valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
    else
      valide = r == AssistantValide;
  } else {
    valide = SaisirTexteCellule(L, ACol, ARow, static_cast<uint16_t>(limite), false, true, texte);
  }
  L->InvaliderListe();
  if (!valide) return;
  AllerAEnregistrement(Modele.Lignes, ligne);
  // The list walks no further: one cell, one entry.
  EnregistrerAppreciationClient(service, k, texte);
  // The new text may wrap to a different number of lines, which changes its row's height.
  FixerHauteursLignes();
}

void AfficherBulletinClient(TVekPanel* Hote) {
  // One student at a time: the per-student view instead.
  if (ModeAffichageAppreciations == 2) {
    if (!BulletinClientAffiche) AfficherSaisieAppreciations(Hote);
    return;
  }
  if (BulletinClientAffiche || SaisieAppreciationsAffichee || Hote == nullptr) return;
  // A form hidden shortly before may still be waiting for its deferred release. When that release
  // can be cancelled, the form is deleted here, before the global pointer is reused.
  if (FicheBulletinClient != nullptr && AnnulerLiberationFiche(FicheBulletinClient)) {
    delete FicheBulletinClient;
    FicheBulletinClient = nullptr;
  }
  // Set this early because RetaillerBulletinClient and RafraichirBulletinClient do nothing while
  // it is false.
  BulletinClientAffiche = true;
  FicheBulletinClient = new TFicheBulletinClient;
  TFicheBulletinClient* f = FicheBulletinClient;
  f->DefinirColonnes();
  AncrerDansHote(f->PanelBulletinClient, Hote);
  // The container's view buttons go into the same host.
  if (FicheBulletins != nullptr) AncrerDansHote(FicheBulletins->PanelBoutonsBulletin, Hote);
  ModeleBulletinClient = &f->Modele;
  AfficherListeServicesSelection(Hote);
  // A pick in the service list redraws this view too.
  if (FicheListeServicesSelection != nullptr) {
    TVekSortedStringList* s = FicheListeServicesSelection->ListeServicesSelection;
    // The handler already in place is kept and runs first. The added call needs no removal when
    // this view closes, since RafraichirBulletinClient returns at once when the view is not shown.
    auto precedent = s->SurSelection;
    s->SurSelection = [precedent](TVekSortedStringList* Liste) {
      if (precedent) precedent(Liste);
      RafraichirBulletinClient();
    };
  }
  f->PanelBulletinClient->show();
  if (FicheBulletins != nullptr) FicheBulletins->PanelBoutonsBulletin->show();
  RetaillerBulletinClient();
  RafraichirBulletinClient();
}

void MasquerBulletinClient() {
  // Comes before the test below because in the one-student mode that view is open while
  // BulletinClientAffiche is false.
  MasquerSaisieAppreciations();
  TFicheBulletinClient* f = FicheBulletinClient;
  if (!BulletinClientAffiche || f == nullptr) return;
  // The button panel belongs to FicheBulletins and is only lent to the host. Left there, it would
  // be deleted with the host, as Qt parents delete their children.
  if (FicheBulletins != nullptr && FicheBulletins->PanelBoutonsBulletin->parentWidget() != FicheBulletins) {
    FicheBulletins->PanelBoutonsBulletin->hide();
    FicheBulletins->PanelBoutonsBulletin->setParent(FicheBulletins);
  }
  f->PanelBulletinClient->hide();
  // Must precede the reset of the global, through which the model to empty is found.
  ViderBulletinClient();
  ModeleBulletinClient = nullptr;
  MasquerListeServicesSelection();
  // Back under the form, the panel is destroyed with it rather than staying in the host.
  f->PanelBulletinClient->setParent(f);
  BulletinClientAffiche = false;
  LibererFicheDifferee(FicheBulletinClient, &FicheBulletinClient);
}

namespace {

// The panel's width: its width class's, wider when the names need it, by what the lists on its
// left do not need to tell their services apart.
int32_t LargeurPanneauBulletinClient(TFicheBulletinClient* f, const QWidget* Hote) {
  const int32_t c = Classe(ClasseLargeurEcran);
  // Grows the panel by the smaller of what the names lack and what the host can spare. With a base
  // of 400, a host of 1000 and lists needing 300, 280 is spare: names lacking 50 give 450, names
  // lacking 350 give 680.
  const int32_t manque = std::max(0, LargeurNomsClient(f->Modele, f->ListeBulletinClient->Liste()->viewport()) - LargeursEleve[c]);
  const int32_t libre = std::max(0, Hote->width() - LargeursPanneau[c] - 20 - LargeurMinimaleListeServicesSelection());
  return LargeursPanneau[c] + std::min(manque, libre);
}

// The panel at the right of its host, the lists on its left given the rest, then its columns.
void PlacerPanneauBulletinClient(TFicheBulletinClient* f) {
  QWidget* hote = f->PanelBulletinClient->parentWidget();
  if (hote == nullptr) return;
  const int32_t largeur = LargeurPanneauBulletinClient(f, hote);
  AppliquerRegleDisposition(largeur);
  RetaillerListeServicesSelection();
  RetaillerListeRessource();
  f->PanelBulletinClient->setGeometry(std::max(0, hote->width() - largeur), 30, largeur, std::max(0, hote->height() - 30));
  // Called directly because the columns can need new widths even when the panel's geometry has not
  // changed.
  f->PanelBulletinClientPreResize();
}

}  // namespace

void RetaillerBulletinClient() {
  TFicheBulletinClient* f = FicheBulletinClient;
  if (!BulletinClientAffiche || f == nullptr) return;
  PlacerPanneauBulletinClient(f);
}

void RafraichirBulletinClient() {
  TFicheBulletinClient* f = FicheBulletinClient;
  if (!BulletinClientAffiche || f == nullptr) return;
  // The two cases that follow replace the grid with an instruction: first a class must be
  // selected, then a service.
  if (ListeRessourceCourante == 3 && DescripteursListesRessources[3].Selection.Nombre == 0) {
    f->MasquerListe(Traduire("EcnAffBulletinClientSelectionnez", "Sélectionnez une classe"));
    return;
  }
  if (ServiceCourantSelection == 0 || ListeServicesEcran.Lignes == nullptr || LigneServiceCourantSelection == 0) {
    f->MasquerListe(Traduire("EcnAffBulletinClientTitreSelectionnezService", "Sélectionnez un service"));
    return;
  }
  GardeListeServices gardeListe(&ListeServicesEcran);
  AllerAEnregistrement(ListeServicesEcran.Lignes, LigneServiceCourantSelection);
  if (StatutTable != StatutTrouve) return;
  // Copied, because later calls move the current row of the service list while the service number
  // is still needed for the second computation.
  const TypeLigneService rangee = *ListeServicesEcran.Lignes;
  ModeleBulletinClient = &f->Modele;
  // This first pass supplies the names that decide the panel's width and makes the template
  // current; its comment lines are still cut at the previous widths.
  CalculerBulletinClient(rangee.Service, static_cast<uint32_t>(std::max(PeriodeCourante, 0)));
  for (QWidget* w : std::initializer_list<QWidget*>{f->PanelListeEleve, f->PanelMoyenne, f->PanelMoyenneInf, f->PanelMoyenneSup})
    w->show();
  // The template of the service's class is current now.
  const TypeBulletin b = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 ? *TableBulletins : TypeBulletin{};
  // Kept in the form because the column titles are read from here at paint time, when another
  // template may be current.
  for (std::size_t k = 0; k < 3; ++k) f->LibellesRubriques[k] = b.RubriquesProfesseurs[k].Libelle.EnQString();
  // A comment column shows only if the template has that rubric and marks it displayed. With two
  // rubrics, the second having Affichee at 0, only the first column remains.
  if (f->ListeBulletinClient->NombreColonnes() > 0)
    for (int k = 1; k <= 3; ++k)
      f->ListeBulletinClient->AfficherColonneNommee(ColAppreciation(k),
                                                    k <= b.NombreRubriquesProfesseurs && b.RubriquesProfesseurs[k - 1].Affichee == 1);
  // The lists beside are placed again only when the names change the panel's width.
  const QWidget* hote = f->PanelBulletinClient->parentWidget();
  if (hote != nullptr && LargeurPanneauBulletinClient(f, hote) != f->PanelBulletinClient->width())
    PlacerPanneauBulletinClient(f);
  else
    f->PanelBulletinClientPreResize();
  // The widths may have changed: cut again at the shown widths.
  CalculerBulletinClient(rangee.Service, static_cast<uint32_t>(std::max(PeriodeCourante, 0)));
  // Follows the second computation, since the row heights depend on the line counts it produced.
  f->FixerHauteursLignes();
  QString t;
  // The average texts are read from the current service row, so the list is placed on it again
  // after the computations above.
  AllerAEnregistrement(ListeServicesEcran.Lignes, LigneServiceCourantSelection);
  TexteMoyenneServiceClient(t);
  f->Panel1->SetCaption(t);
  TexteMoyenneBasseClient(t);
  f->Panel3->SetCaption(t);
  TexteMoyenneHauteClient(t);
  f->Panel5->SetCaption(t);
  // The row holds name-order positions: the sub-subject's label for a sub-service, else the subject's.
  QString nom;
  AllerAEnregistrement(ListeServicesEcran.Lignes, LigneServiceCourantSelection);
  TexteServiceMatiere(nom);
  f->PanelTitreBulletinClient->SetCaption(Traduire("EcnAffBulletinClientTitreService", "Appréciations pour le service  ") + nom);
  f->ListeBulletinClient->ViderSelection();
  // Selects the student picked in the docked list, if the service has that student. Both sides are
  // compared as positions in index 2 of TableEleves, the reverse of the path taken by
  // SurSelection.
  if (FicheListeElevesSelection != nullptr && ListeElevesSelectionAffichee &&
      FicheListeElevesSelection->ListeElevesSelection->NombreLignesSelectionnees() > 0 && PositionnerEleveSelection(1)) {
    const uint32_t position = PositionDansIndex(TableEleves, 2);
    GardePosition garde(EmpilerPositionBulletinClient, DepilerPositionBulletinClient);
    for (uint32_t n = 1; AllerLigneBulletinClient(n); ++n)
      if (f->Modele.Lignes->PositionEleve == position) {
        f->ListeBulletinClient->SelectionnerLigne(n);
        break;
      }
  }
}
