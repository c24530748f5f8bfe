/*
 * Shows the list of report card templates beside two columns of controls that edit the selected
 * one. The current record of TableBulletins is the shared state: list callbacks and handlers move
 * it by row, and the edit routines work on whichever record is current, so a handler makes the
 * selected template current before it writes. A click goes through eventFilter to a stored action,
 * which changes the record and then calls AfficherModele to read it back into the controls.
 * AfficherModelesBulletins builds the form and lends its panel to the host;
 * MasquerModelesBulletins saves the selection, takes the panel back and releases the form later.
 * Geometry runs from the outer panel down through the PreResize methods.
 */
#include "EcnModelesBulletins.h"

#include "AjustementTexte.h"
#include "EtiquetteAjustee.h"

#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnVide.h"
#include "Interaction.h"
#include "KalBulletin.h"
#include "Saisies.h"
#include "TableInd.h"
#include "Traduc.h"
#include "EcnSelectPeriodeBulletin.h"
#include "KalFichier.h"
#include "VCLAlign.h"
#include "VCLGraphique.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TFicheAffichageModelesBulletins* FicheAffichageModelesBulletins = nullptr;
// A row in name order counted from 1, not a record number; 0 means no selection. Saved when the
// screen is hidden and used again when it is next shown.
uint32_t ModeleSelectionne = 1;

namespace {

// True between showing and hiding. The form pointer cannot tell this, because the form may still
// exist for a while after hiding, until its deferred release.
bool ModelesAffiches = false;
// The margin of the area's screens.
constexpr int Marge = 5;
// Title row and creation row.
constexpr int32_t LignesFixes = 2;
// Shared by the list cell entry and the duplication entry, so that both ask for names of the same
// length.
constexpr uint16_t LongueurNom = 8;
// Width kept at the right of a numbered zone for its picture button.
constexpr int MargeBoutonZone = 20;

// The template at a data row (name order), left current; false when none.
bool AllerModele(uint32_t Ligne) {
  // Ligne is unsigned, so the two tests cover rows above the data as well. With two fixed rows,
  // grid row 1 gives 0 and grid row 0 gives -1, which becomes 4294967295 and exceeds the count.
  if (TableBulletins == nullptr || Ligne < 1 || Ligne > NombreBulletins()) return false;
  // Moves the current record for all users of the table. A caller that needs the earlier position
  // must save it first.
  AllerAPosition(TableBulletins, 2, Ligne);
  return StatutTable > 0;
}

void AvertirDoublon() {
  QApplication::beep();
  AfficherMessage(true, Traduire("EcnModelesBulletinCeNomEstDejaDansLaListe", "Ce nom est déjà dans la liste."), QString(),
                  GenreAlerte, Boutons({BoutonOK}));
}

}  // namespace

// Creates the controls without filling them from a template; that happens when the selection is
// applied after the panel is anchored in its host.
TFicheAffichageModelesBulletins::TFicheAffichageModelesBulletins(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FicheAffichageModelesBulletins"));
  PanelModeles = new TVekPanel(this);
  PanelModeles->setObjectName(QStringLiteral("PanelModeles"));
  PanelModeles->SetBevelOuter(bvNone);
  PanelModeles->OnPreResize = [this](TVekCustomPanel*) { PanelModelesPreResize(); };

  PanelTitreModeles = new TVekPanel(PanelModeles);
  PanelTitreModeles->setObjectName(QStringLiteral("PanelTitreModeles"));
  PanelTitreModeles->SetCaption(Traduire("EcnModelesBulletinsModeles", "Modèles de bulletins"));
  // The colour is read once here. It still follows the current tab because the form is built anew
  // each time the screen is shown.
  PanelTitreModeles->SetColor(DescripteursOnglets[OngletCourant].Couleur);

  PanelFenetreListe = new TVekPanel(PanelModeles);
  PanelFenetreListe->setObjectName(QStringLiteral("PanelFenetreListe"));
  PanelFenetreListe->SetBevelOuter(bvNone);
  ListeModeles = new TVekStringList(PanelFenetreListe);
  ListeModeles->setObjectName(QStringLiteral("ListeModeles"));
  // Row access moves the table's current record, so the list is given this matched pair to push
  // the position and pop it again.
  ListeModeles->SurSauverPointeurs = [](TVekCustomList*) { EmpilerPositionBulletins(); };
  ListeModeles->SurRestaurerPointeurs = [](TVekCustomList*) { DepilerPositionBulletins(); };
  ListeModeles->SurAccederAuPremier = [](TVekCustomList* L, TListCoord c) {
    // Grid row to data row: with two fixed rows, grid row 2 is 2 - 2 + 1 = 1, the first template.
    return AllerModele(static_cast<uint32_t>(c.Y - L->FixedRows() + 1));
  };
  // Moving on needs no step of its own: each row is reached by its absolute position, so the same
  // function serves both.
  ListeModeles->SurAvancer = ListeModeles->SurAccederAuPremier;
  ListeModeles->SurSelection = [this](TVekCustomList*) { ListeModelesSurSelection(); };
  ListeModeles->SurSuppression = [this](TVekCustomList*) { ListeModelesSurSuppression(); };
  ListeModeles->SurAccederInfoFantome = [](TVekCustomList* L, int, int ARow) {
    return AllerModele(static_cast<uint32_t>(ARow - L->FixedRows() + 1)) ? TableBulletins->Nom.EnQString() : QString();
  };
  // The first template keeps its name.
  ListeModeles->SurRequeteModification = [](TVekCustomList* L, TListCoord c) {
    // The test is on the record number, not the row. The list is in name order, so record 1 can
    // stand on any row and a row test would protect the wrong template.
    return AllerModele(static_cast<uint32_t>(c.Y - L->FixedRows() + 1)) && NumeroEnregistrement(TableBulletins) >= 2;
  };
  DefinirColonnes();

  VekPanelParam1 = new TVekPanel(PanelModeles);
  VekPanelParam1->setObjectName(QStringLiteral("VekPanelParam1"));
  BtnCreer = new TVekSpeedButton(VekPanelParam1);
  BtnCreer->setObjectName(QStringLiteral("BtnCreer"));
  BtnCreer->SetCaption(Traduire("EcnModelesBulletinsDupliquer", "<< Dupliquer une maquette "));
  BtnCreer->setGeometry(8, 8, 170, 24);
  BtnCreer->OnClick = [this](TVekSpeedButton*) { BtnCreerClick(); };
  VekPanelParam2 = new TVekPanel(PanelModeles);
  VekPanelParam2->setObjectName(QStringLiteral("VekPanelParam2"));
  // The zones come before AfficherPeriodes, which writes into the period labels created here.
  CreerZones();
  AfficherPeriodes();
}

// The single column is described by callbacks: its title, its cell in the creation row, its cell
// in a data row, and the editing of a name.
void TFicheAffichageModelesBulletins::DefinirColonnes() {
  TVekStringList* l = ListeModeles;
  l->ViderColonnes();
  const int32_t col = l->AjouterColonne(
      QStringLiteral("1"), 140,
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        DessinerTitreColonne(L, R, Traduire("EcnModelesBulletinsNom", "Nom"));
      },
      [](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        // While a name is being typed for a new template the cell is plain white; otherwise it
        // shows the creation mark.
        if (L->OperationEnCours() != OperationCreation)
          DessinerCreationColonne(L, R, QString());
        else if (QPainter* p = L->Canvas())
          p->fillRect(R, Qt::white);
      },
      [](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        // A row without a template draws nothing, which covers a repaint made before the row count
        // is brought up to date.
        if (AllerModele(static_cast<uint32_t>(ARow - L->FixedRows() + 1)))
          DessinerTexteCellule(L, R, Etat, TableBulletins->Nom.EnQString(), Qt::AlignLeft);
      },
      [this](TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas, bool& Continuer) {
        EditerNom(L, ACol, ARow, Pas, Continuer);
      },
      QString());
  l->FixerOrdreSaisie(col, 1);
  l->ReconstruireColonnes();
  // The row conversions subtract this count, so it must stay equal to the title row plus the
  // creation row.
  l->SetFixedRows(LignesFixes);
  l->SetVekOptions(AvecCreation | AvecSuppression | AvecModification);
}

// Serves both the creation row and the renaming of an existing row; the operation in progress
// decides which. A cancelled entry or an empty name changes nothing and shows no message.
void TFicheAffichageModelesBulletins::EditerNom(TVekStringList* L, int32_t ACol, int32_t ARow, int32_t& Pas,
                                                bool& Continuer) {
  // Both outputs are set before the first return, so each way out gives the caller the same
  // answer: no step and no continuation.
  Continuer = false;
  Pas = 0;
  const bool creation = L->OperationEnCours() == OperationCreation;
  QString texte;
  if (!creation) {
    // Record 1 is refused here as well as in SurRequeteModification, so the rule holds even if
    // editing is reached another way.
    if (!AllerModele(static_cast<uint32_t>(ARow - L->FixedRows() + 1)) || NumeroEnregistrement(TableBulletins) < 2) return;
    texte = TableBulletins->Nom.EnQString();
  }
  // The record number is kept because the current record may have moved by the time the entry
  // ends. A creation has no record yet, hence 0.
  const uint32_t modele = creation ? 0 : NumeroEnregistrement(TableBulletins);
  if (!SaisirChampCellule(L, 0, ACol, ARow, LongueurNom, true, false, texte)) return;
  if (NomBulletinSaisi(texte).isEmpty()) return;
  bool fait;
  {
    // The list's selection stays on the template it showed.
    GardePosition garde(EmpilerPositionBulletins, DepilerPositionBulletins);
    if (creation) {
      fait = CreerBulletinNomme(texte);
    } else {
      // Returns by record number rather than by row, so the rename reaches the template whose name
      // was shown. If the record is no longer found, the rename is skipped.
      AllerAEnregistrement(TableBulletins, modele);
      fait = StatutTable == StatutTrouve && RenommerBulletin(texte);
    }
  }
  // The guard's block has ended, so the earlier position is restored before the message box opens.
  if (!fait) AvertirDoublon();
  // Needed after a rename too: the count is unchanged, but the new name can move the template to
  // another row.
  CompterModelesBulletins();
}

// The first panel also holds BtnCreer, so without a selection duplication is disabled too: it
// would have no source template.
void TFicheAffichageModelesBulletins::ActiverParametres(bool Actifs) {
  VekPanelParam1->SetEnabled(Actifs);
  VekPanelParam2->SetEnabled(Actifs);
}

// Without a selection the controls keep the values of the last template shown, but disabled. With
// one, the template is made current before AfficherModele reads it.
void TFicheAffichageModelesBulletins::ListeModelesSurSelection() {
  if (ListeModeles->NombreLignesSelectionnees() == 0) {
    ActiverParametres(false);
    return;
  }
  ActiverParametres(true);
  if (AllerModele(ListeModeles->LigneSelectionnee(1))) AfficherModele();
}

void TFicheAffichageModelesBulletins::ListeModelesSurSuppression() {
  // LigneSelectionnee counts data rows from 1, so its result goes to AllerModele without the fixed
  // row conversion the callbacks need.
  if (ListeModeles->NombreLignesSelectionnees() == 0 || !AllerModele(ListeModeles->LigneSelectionnee(1))) return;
  // Takes no template: it answers for the record that AllerModele has just made current. The same
  // holds for the deletion below.
  if (BulletinUtilise()) {
    AfficherMessage(true,
                    Traduire("EcnModelesBulletinSuppressionImpossible", "Suppression impossible : \rCette maquette est utilisée.")
                        .replace(u'\r', u'\n'),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
  } else if (AfficherMessage(true,
                             Traduire("EcnModelesBulletinsSuppressionConfirme", "Voulez-vous vraiment supprimer cette maquette ?"),
                             QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) == mrYes) {
    SupprimerBulletinInutilise();
    // After the deletion the same row would designate the next template in name order, or none if
    // the last was removed, so the selection is dropped.
    ListeModeles->ViderSelection();
  }
  CompterModelesBulletins();
}

// Copies the selected template under a typed name. The entry field lies over the first data row of
// the list, since grid row LignesFixes comes just after the two fixed ones.
void TFicheAffichageModelesBulletins::BtnCreerClick() {
  if (EditionEnCours()) return;
  // Stays disabled while the name is typed, so a second click cannot open another entry. No return
  // lies between here and the line that enables it again.
  BtnCreer->setEnabled(false);
  const QRect r = ListeModeles->CellRect(0, LignesFixes);
  QString texte = Traduire("EcnModelesBulletinsSansNom", "Sans nom");
  const bool valide = SaisirChampZone(ListeModeles, 0, r, LongueurNom, true, true, true, texte);
  // The selection is read after the entry, not before, and the row is made current last, because
  // DupliquerBulletin receives only the new name and copies from the current record.
  if (valide && ListeModeles->NombreLignesSelectionnees() > 0 && AllerModele(ListeModeles->LigneSelectionnee(1))) {
    // A name in use adds nothing and says nothing.
    DupliquerBulletin(texte);
    CompterModelesBulletins();
  }
  BtnCreer->setEnabled(true);
}

// Shares the width in 28ths, 5 for the list, 9 and 14 for the two columns, after 8 pixels of gaps.
// With W = 848 they get 150, 270 and 420; the columns start at 156 and 428, and 428 + 420 = 848.
// Integer division may leave a pixel or two free at the right.
void TFicheAffichageModelesBulletins::PanelModelesPreResize() {
  const int W = PanelModeles->width(), H = PanelModeles->height();
  PanelTitreModeles->setGeometry(2, 0, std::max(0, W - 2), 20);
  // The 28 pixels are the 20 of the title and a gap of 8, the same 28 at which the three panels
  // start.
  const int hauteur = std::max(0, H - 28);
  const int largeurListe = std::max(0, (5 * W - 40) / 28);
  PanelFenetreListe->setGeometry(2, 28, largeurListe, hauteur);
  ListeModeles->setGeometry(0, 0, largeurListe, hauteur);
  const int x1 = 2 + largeurListe + 4, l1 = std::max(0, (9 * W - 72) / 28);
  // Setting the size of the two columns leads to their own PreResize methods, which place the
  // controls inside.
  VekPanelParam1->setGeometry(x1, 28, l1, hauteur);
  VekPanelParam2->setGeometry(x1 + l1 + 2, 28, std::max(0, (7 * W - 56) / 14), hauteur);
  static constexpr int LargeursColonne[4] = {100, 100, 135, 175};
  // The width class is clamped before it is used as an index: class 0 takes 100, class 3 takes
  // 135, and anything above 4 takes 175.
  ListeModeles->FixerLargeurColonne(1, LargeursColonne[std::clamp(ClasseLargeurEcran, 1, 4) - 1]);
}

// To be called after each change to the set of templates or their names. Does nothing while the
// form does not exist, so callers need not test for it.
void CompterModelesBulletins() {
  TFicheAffichageModelesBulletins* f = FicheAffichageModelesBulletins;
  if (f == nullptr) return;
  f->ListeModeles->FixerNombreLignes(static_cast<int32_t>(NombreBulletins()), 0);
  // The rows are redrawn even when the count is the same, since a rename changes texts and order
  // without changing it.
  f->ListeModeles->InvaliderListe();
}

void AfficherModelesBulletins(QWidget* Hote) {
  // A second call while the screen is shown changes nothing.
  if (ModelesAffiches) return;
  // A form hidden shortly before may still await its release. Once that release is cancelled the
  // delete falls to this code, and it must come before the pointer is given the new form.
  if (FicheAffichageModelesBulletins != nullptr && AnnulerLiberationFiche(FicheAffichageModelesBulletins)) {
    delete FicheAffichageModelesBulletins;
    FicheAffichageModelesBulletins = nullptr;
  }
  ModelesAffiches = true;
  // Created without a parent: just its panel goes into the host, and the form itself is never
  // shown here.
  FicheAffichageModelesBulletins = new TFicheAffichageModelesBulletins;
  TFicheAffichageModelesBulletins* f = FicheAffichageModelesBulletins;
  AncrerDansHote(f->PanelModeles, Hote);
  f->PanelModeles->show();
  // The rows must exist before one of them can be selected.
  CompterModelesBulletins();
  f->ListeModeles->ViderSelection();
  // The saved row may no longer exist. With row 5 saved and 4 templates left, nothing is selected
  // and the columns end up disabled.
  if (ModeleSelectionne != 0 && ModeleSelectionne <= NombreBulletins()) f->ListeModeles->SelectionnerLigne(ModeleSelectionne);
  // Called directly so that the state is also applied when no row was selected.
  f->ListeModelesSurSelection();
  RetaillerModelesBulletins();
}

void MasquerModelesBulletins() {
  TFicheAffichageModelesBulletins* f = FicheAffichageModelesBulletins;
  if (!ModelesAffiches || f == nullptr) return;
  // Read before the form is released, since the selection lives in its list.
  ModeleSelectionne = f->ListeModeles->NombreLignesSelectionnees() > 0 ? f->ListeModeles->LigneSelectionnee(1) : 0;
  f->PanelModeles->hide();
  // The panel goes back under its form so that Qt destroys it with the form; left in the host, it
  // would belong to the host.
  f->PanelModeles->setParent(f);
  ModelesAffiches = false;
  // The release is deferred, so the form outlives this call. The pointer's address goes with it,
  // and AfficherModelesBulletins deals with a form still waiting.
  LibererFicheDifferee(FicheAffichageModelesBulletins, &FicheAffichageModelesBulletins);
}

void RetaillerModelesBulletins() {
  TFicheAffichageModelesBulletins* f = FicheAffichageModelesBulletins;
  if (!ModelesAffiches || f == nullptr) return;
  f->PanelModeles->setGeometry(Marge, Marge, std::max(0, LargeurClient - Marge), std::max(0, HauteurUtile - Marge));
  // The layout is run explicitly so that it does not depend on setGeometry having changed the
  // size.
  f->PanelModelesPreResize();
}

// The template editor's zones.

LignesZones LignesColonneParam1(int Hauteur) {
  // z is the height of a row with a box and t that of a line of text; both start from their
  // defaults and shrink to fit the column.
  LignesZones l;
  // The sum estimates the height used by VekPanelParam1PreResize and must follow any change to
  // that layout. At the floors it is 18 * 12 + 9 * 16 + 148 = 508, so a height of 508 or less ends
  // on 16 and 12. The loop ends because each turn lowers at least one value still above its floor.
  while (18 * l.t + 9 * l.z + 148 >= Hauteur && (l.z > 16 || l.t > 12)) {
    l.z = std::max(16, l.z - 1);
    l.t = std::max(12, l.t - 1);
  }
  return l;
}

LignesZones LignesColonneParam2(int Hauteur) {
  LignesZones l;
  // Keeps the controls to about a quarter of the column so that the preview gets the rest. The 8 z
  // are the seven header options on one column plus the address row, the tallest case. At the
  // floors the sum is 36 + 128 + 53 = 217, so any height below 872 gives 16 and 12.
  while (3 * l.t + 8 * l.z + 53 >= Hauteur / 4 && (l.z > 16 || l.t > 12)) {
    l.z = std::max(16, l.z - 1);
    l.t = std::max(12, l.t - 1);
  }
  return l;
}

namespace {

// The selected template made current again: a handler may follow a repaint that moved it.
bool ModeleChoisi() {
  // False when there is no form, no selection, or no template at the selected row. On success the
  // current record has moved, which is what the handlers rely on before they write.
  TFicheAffichageModelesBulletins* f = FicheAffichageModelesBulletins;
  return f != nullptr && f->ListeModeles->NombreLignesSelectionnees() > 0 && AllerModele(f->ListeModeles->LigneSelectionnee(1));
}

TVekPanel* Zone(QWidget* Parent, const char* Nom) {
  auto* p = new TVekPanel(Parent);
  p->setObjectName(QString::fromLatin1(Nom));
  return p;
}

// The picture of a zone's button: its number in a small frame.
QImage ImageZone(int Numero) {
  QImage image(14, 14, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.setBrush(QColor(0xFF, 0xFF, 0xE0));
  // A one-pixel pen draws the outline one pixel beyond the given width and height, so 13 fills the
  // image of 14.
  p.drawRect(0, 0, 13, 13);
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  EcrireTexteAligne(p, QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(Numero));
  return image;
}

// A page drawn small: the header, the address block when printed, the grid of subjects.
QPixmap ImageApercu(bool Portrait, bool Adresse) {
  const int w = Portrait ? 84 : 119, h = Portrait ? 119 : 84;
  QPixmap image(w, h);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawRect(0, 0, w - 1, h - 1);
  p.fillRect(4, 4, w / 3, 10, QColor(0x80, 0x80, 0x80));
  if (Adresse) p.drawRect(w / 2, 6, w / 2 - 6, 14);
  // The grid lies between the header and the footer bar. In portrait it runs from 26 to 105, with
  // lines from 32 to 104, thirteen in all; in landscape it stops at 70 and has seven.
  const int haut = 26, bas = h - 14;
  p.drawRect(4, haut, w - 9, bas - haut);
  for (int y = haut + 6; y < bas; y += 6) p.drawLine(4, y, w - 5, y);
  p.drawLine(w / 3, haut, w / 3, bas);
  p.fillRect(4, h - 10, w / 2, 5, QColor(0xC0, 0xC0, 0xC0));
  return image;
}

// The order must match the Colonnes labels in CreerZones: one index links the label, the box and
// the field, both when reading and when writing. Moving an entry here alone would tie a box to
// another option.
uint8_t TypeBulletin::* const ChampsColonnes[5] = {&TypeBulletin::AfficherEnseignants, &TypeBulletin::AfficherMoyenneGenerale,
                                                  &TypeBulletin::AfficherCoefficients, &TypeBulletin::AfficherNombreDevoirs,
                                                  &TypeBulletin::AfficherMoyennesInfSup};
// Same rule as above, with the Entete labels and the OptionsEntete boxes.
uint8_t TypeBulletin::* const ChampsEntete[7] = {&TypeBulletin::AfficherNaissance,   &TypeBulletin::AfficherRedoublant,
                                                &TypeBulletin::AfficherAbsences,    &TypeBulletin::AfficherEffectif,
                                                &TypeBulletin::AfficherDate,        &TypeBulletin::AfficherProfesseurPrincipal,
                                                &TypeBulletin::AfficherDateConseil};

}  // namespace

// Makes a box that does not toggle itself: eventFilter takes its clicks and runs Action with the
// wanted state, and the tick changes when AfficherModele reads the record.
QCheckBox* TFicheAffichageModelesBulletins::Case(QWidget* Parent, const QString& Texte, std::function<void(bool)> Action) {
  auto* c = new QCheckBox(Texte, Parent);
  // Without focus the space bar cannot toggle the box, which would bypass the filter and leave the
  // tick different from the record.
  c->setFocusPolicy(Qt::NoFocus);
  c->installEventFilter(this);
  ActionsCases[c] = std::move(Action);
  return c;
}

bool TFicheAffichageModelesBulletins::eventFilter(QObject* Objet, QEvent* Evenement) {
  const QEvent::Type genre = Evenement->type();
  if (auto a = ActionsCases.find(Objet); a != ActionsCases.end()) {
    // Qt sends the second press of a quick pair as a double click, so both types count as a press;
    // otherwise two quick clicks would change the option once.
    if (genre == QEvent::MouseButtonPress || genre == QEvent::MouseButtonDblClick) {
      const auto* m = static_cast<QMouseEvent*>(Evenement);
      auto* bouton = qobject_cast<QAbstractButton*>(Objet);
      // The action receives the opposite of the displayed state: an unticked box passes true, the
      // field becomes 1, and the redisplay adds the tick. If the change is refused, the redisplay
      // leaves the box as it was.
      if (m->button() == Qt::LeftButton && bouton != nullptr && ModeleChoisi()) a->second(!bouton->isChecked());
      // The press is consumed for the other mouse buttons and without a template too, so the
      // widget's own toggling does not start.
      return true;
    }
    if (genre == QEvent::MouseButtonRelease) return true;
  }
  if (genre == QEvent::MouseButtonDblClick) {
    if (auto d = DoubleClics.find(Objet); d != DoubleClics.end()) {
      // Without a chosen template the double click is consumed and opens no entry.
      if (ModeleChoisi()) d->second();
      return true;
    }
  }
  return QWidget::eventFilter(Objet, Evenement);
}

// Builds one trio of rubrics, each with its box and its label, editable by double click. Premier
// is the number of the first: 1 for the teachers' and general trios, 4 for orientation, whose
// rubrics are thus 4, 5 and 6 of the council.
void TFicheAffichageModelesBulletins::LigneRubriques(std::array<LigneRubrique, 3>& Lignes, TVekPanel* Zone, bool Conseil,
                                                     int32_t Premier) {
  static const char* const Lettres[3] = {"A", "B", "C"};
  for (int32_t i = 0; i < 3; ++i) {
    LigneRubrique& l = Lignes[static_cast<std::size_t>(i)];
    const int32_t n = Premier + i;
    // The general council rubrics are marked 1 to 3; the teachers' and orientation ones A to C.
    const QString lettre = Conseil && Premier == 1 ? QString::number(i + 1) : QString::fromLatin1(Lettres[i]);
    l.Case = Case(Zone, lettre, [this, Conseil, n](bool Coche) { CaseRubrique(Conseil, n, Coche); });
    l.Libelle = new TVekPanel(Zone);
    l.Libelle->SetBevelOuter(bvLowered);
    l.Libelle->installEventFilter(this);
    // The panel pointer and the number are captured by value, because l and n end with this turn
    // of the loop while the action runs much later.
    DoubleClics[l.Libelle] = [this, p = l.Libelle, Conseil, n] { EditerLibelle(p, Conseil, n); };
    // Orientation alone has periods. AfficherModele and the layout test these two pointers for
    // null, so the same code handles all three trios.
    if (Premier == 4) {
      l.Bouton = new TVekSpeedButton(Zone);
      l.Bouton->SetCaption(QStringLiteral("..."));
      l.Bouton->OnClick = [this, n](TVekSpeedButton*) {
        if (!ModeleChoisi()) return;
        // Set before the opening, since OuvrirPeriodesOrientation takes no argument to say which
        // rubric is meant.
        RubriqueOrientationEditee = n;
        OuvrirPeriodesOrientation();
      };
      l.Periodes = new QLabel(Zone);
    }
  }
}

void TFicheAffichageModelesBulletins::CreerZones() {
  // Returns the label so that the caller can name it. The layout methods look the titles up by
  // that name, so a name changed here must be changed there too, or the title is no longer placed.
  auto titre = [](QWidget* Parent, const char* Cle, const char* Texte) {
    auto* l = new QLabel(Traduire(Cle, Texte), Parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };
  // Column 1: zones 3 to 6.
  titre(VekPanelParam1, "EcnModelesBulletinsZone3", "3. Notes et observations des professeurs")->setObjectName("LabelZone3");
  VekPanelObservations = Zone(VekPanelParam1, "VekPanelObservations");
  // This caption and the next one have no name: the layout takes them as the first and second
  // labels of the panel. Another label added before or between them would shift those positions.
  new QLabel(Traduire("EcnModelesBulletinsObservations", "Observations des professeurs"), VekPanelObservations);
  LigneRubriques(RubriquesProfesseurs, VekPanelObservations, false, 1);
  new QLabel(Traduire("EcnModelesBulletinsParametres", "Choisissez les rubriques à afficher : "), VekPanelObservations);
  static const char* const Colonnes[5][2] = {{"EcnModelesBulletinsEnseignants", "les enseignants"},
                                             {"EcnModelesBulletinsMoyenne", "la moyenne générale"},
                                             {"EcnModelesBulletinsCoefficients", "les coefficients"},
                                             {"EcnModelesBulletinsNbDevoirs", "le nombre de notes"},
                                             {"EcnModelesBulletinsMoyInfSup", "les moyennes sup et inf"}};
  // The index is captured by value, so each box keeps its own entry of ChampsColonnes.
  for (std::size_t i = 0; i < 5; ++i)
    OptionsColonnes[i] = Case(VekPanelObservations, Traduire(Colonnes[i][0], Colonnes[i][1]), [this, i](bool Coche) {
      // A click on a column option is a change of the base.
      FixerOptionBulletin(ChampsColonnes[i], Coche ? 1 : 0, true);
      AfficherModele();
    });
  titre(VekPanelParam1, "EcnModelesBulletinsZone4", "4. Appréciations du conseil de classe")->setObjectName("LabelZone4");
  VekPanelApprConseil = Zone(VekPanelParam1, "VekPanelApprConseil");
  LigneRubriques(RubriquesGenerales, VekPanelApprConseil, true, 1);
  titre(VekPanelParam1, "EcnModelesBulletinsZone5", "5. Orientation")->setObjectName("LabelZone5");
  VekPanelOrientation = Zone(VekPanelParam1, "VekPanelOrientation");
  LigneRubriques(RubriquesOrientation, VekPanelOrientation, true, 4);
  titre(VekPanelParam1, "EcnModelesBulletinsZone6", "6. Fonction du signataire")->setObjectName("LabelZone6");
  VekPanelResponsable = Zone(VekPanelParam1, "VekPanelResponsable");
  CheckBoxResponsable = Case(VekPanelResponsable, QString(), [this](bool Coche) {
    FixerOptionBulletin(&TypeBulletin::AfficherSignataire, Coche ? 1 : 0);
    AfficherModele();
  });
  VekPanelResp1 = new TVekPanel(VekPanelResponsable);
  VekPanelResp1->SetBevelOuter(bvLowered);
  VekPanelResp1->installEventFilter(this);
  DoubleClics[VekPanelResp1] = [this] { EditerTexte(VekPanelResp1, &TypeBulletin::FonctionSignataire); };
  // Hooked up once all the controls of the column exist, because the layout uses them without
  // testing for null.
  VekPanelParam1->OnPreResize = [this](TVekCustomPanel*) { VekPanelParam1PreResize(); };

  // Column 2: zones 1 and 2, the header options, the page.
  titre(VekPanelParam2, "EcnModelesBulletinsZone1", "1. En-tête établissement")->setObjectName("LabelZone1");
  VekPanelEnteteEts = Zone(VekPanelParam2, "VekPanelEnteteEts");
  RadioButtonEnTete = new QRadioButton(Traduire("EcnModelesBulletinsEnTete", "En-tête défini dans les paramètres"), VekPanelEnteteEts);
  RadioButtonNom = new QRadioButton(Traduire("EcnModelesBulletinsNom2", "Nom"), VekPanelEnteteEts);
  for (QRadioButton* r : {RadioButtonEnTete, RadioButtonNom}) {
    r->setFocusPolicy(Qt::NoFocus);
    // Exclusivity is turned off because AfficherModele sets both buttons itself, from the single
    // field EnTeteDesParametres.
    r->setAutoExclusive(false);
    r->installEventFilter(this);
    ActionsCases[r] = [this, r](bool Coche) {
      // Only the button that is not checked switches the header.
      if (!Coche) return;
      ChoisirEnTeteBulletin(r == RadioButtonEnTete);
      AfficherModele();
    };
  }
  VekPanelNom = new TVekPanel(VekPanelEnteteEts);
  VekPanelNom->SetBevelOuter(bvLowered);
  VekPanelNom->installEventFilter(this);
  DoubleClics[VekPanelNom] = [this] { EditerTexte(VekPanelNom, &TypeBulletin::NomEnTete); };
  titre(VekPanelParam2, "EcnModelesBulletinsEnteteEleve", "Options d'en-tête")->setObjectName("LabelEnteteEleve");
  VekPanelEnteteEleve = Zone(VekPanelParam2, "VekPanelEnteteEleve");
  static const char* const Entete[7][2] = {{"EcnModelesBulletinsNaissance", "Né(e) le"},
                                           {"EcnModelesBulletinsRedoublant", "Redoublant"},
                                           {"EcnModelesBulletinsAbsences", "Absences"},
                                           {"EcnModelesBulletinsEffectif", "Effectif"},
                                           {"EcnModelesBulletinsDate", "Date"},
                                           {"EcnModelesBulletinsProf", "Professeur principal"},
                                           {"EcnModelesBulletinsDateConseil", "Conseil de classe"}};
  for (std::size_t i = 0; i < 7; ++i)
    OptionsEntete[i] = Case(VekPanelEnteteEleve, Traduire(Entete[i][0], Entete[i][1]), [this, i](bool Coche) {
      FixerOptionBulletin(ChampsEntete[i], Coche ? 1 : 0);
      AfficherModele();
    });
  CheckBoxRetards = new QCheckBox(Traduire("EcnModelesBulletinsRetards", "Retards"), VekPanelEnteteEleve);
  CheckBoxRetards->setObjectName(QStringLiteral("CheckBoxRetards"));
  CheckBoxRetards->hide();
  titre(VekPanelParam2, "EcnModelesBulletinsZone2", "2. Adresse d'envoi")->setObjectName("LabelZone2");
  PanelAdresseEnvoi = Zone(VekPanelParam2, "PanelAdresseEnvoi");
  CheckBoxAdresseEnvoi = Case(PanelAdresseEnvoi, Traduire("EcnModelesBulletinsAdresse", "Imprimer l'adresse du responsable"),
                              [this](bool Coche) {
                                FixerOptionBulletin(&TypeBulletin::ImprimerAdresseResponsable, Coche ? 1 : 0);
                                AfficherModele();
                              });
  titre(VekPanelParam2, "EcnModelesBulletinsPage", "Orientation de la page")->setObjectName("LabelPage");
  PanelPage = Zone(VekPanelParam2, "PanelPage");
  SpeedButton1 = new TVekSpeedButton(PanelPage);
  SpeedButton1->SetCaption(Traduire("EcnModelesBulletinsPortrait", "Portrait"));
  SpeedButton2 = new TVekSpeedButton(PanelPage);
  SpeedButton2->SetCaption(Traduire("EcnModelesBulletinsPaysage", "Paysage"));
  // Sharing a group makes the two buttons exclusive. AfficherModele presses one of them and counts
  // on the group to release the other.
  SpeedButton1->SetGroupIndex(2);
  SpeedButton2->SetGroupIndex(2);
  SpeedButton1->OnClick = [this](TVekSpeedButton*) {
    if (ModeleChoisi()) FixerPortrait();
  };
  SpeedButton2->OnClick = [this](TVekSpeedButton*) {
    if (ModeleChoisi()) FixerPaysage();
  };
  VekPanelApercu = Zone(VekPanelParam2, "VekPanelApercu");
  PanelFormat = Zone(VekPanelApercu, "PanelFormat");
  PanelFormat->SetBevelOuter(bvNone);
  // The index carries two choices: 0 and 1 are portrait, 2 and 3 landscape, and even ones have the
  // address. The drawing below and the visibility test in AfficherModele both depend on this
  // order.
  static const char* const Noms[4] = {"ImagePortraitAvecAdresse", "ImagePortraitSansAdresse", "ImagePaysageAvecAdresse",
                                      "ImagePaysageSansAdresse"};
  for (std::size_t i = 0; i < 4; ++i) {
    Apercus[i] = new QLabel(PanelFormat);
    Apercus[i]->setObjectName(QString::fromLatin1(Noms[i]));
    Apercus[i]->setPixmap(ImageApercu(i < 2, i % 2 == 0));
    Apercus[i]->setScaledContents(true);
    Apercus[i]->hide();
  }
  VekPanelApercu->OnPreResize = [this](TVekCustomPanel*) { VekPanelApercuPreResize(); };
  // The order gives the numbers: position 0 becomes zone 1, and so on to 6. It must agree with the
  // numbers written in the titles.
  const std::array<TVekPanel*, 6> zones = {VekPanelEnteteEts,    PanelAdresseEnvoi,   VekPanelObservations,
                                           VekPanelApprConseil, VekPanelOrientation, VekPanelResponsable};
  for (std::size_t i = 0; i < zones.size(); ++i) {
    auto* b = new TVekSpeedButton(zones[i]);
    b->setObjectName(QStringLiteral("BoutonZone%1").arg(i + 1));
    b->SetGlyph(ImageZone(static_cast<int>(i + 1)));
    b->resize(18, 18);
    BoutonsZones[i] = b;
    // Keeps the button at the right edge: in a zone 300 wide it goes to 300 - 18 - 2 = 280, within
    // the 20 pixels reserved by MargeBoutonZone.
    zones[i]->OnPreResize = [b](TVekCustomPanel* p) { b->move(std::max(0, p->width() - b->width() - 2), 2); };
  }
  SelectionLogo = new QFileDialog(this, QString(), QString(), Traduire("EcnModelesBulletinsFiltreLogo", "Bitmaps (*.bmp)"));
  SelectionLogo->setObjectName(QStringLiteral("SelectionLogo"));
  SelectionLogo->setFileMode(QFileDialog::ExistingFile);
  SelectionLogo->setAcceptMode(QFileDialog::AcceptOpen);
  // Set last for the same reason as in the first column: the layout reaches options, page buttons
  // and preview, which must all exist.
  VekPanelParam2->OnPreResize = [this](TVekCustomPanel*) { VekPanelParam2PreResize(); };
}

void TFicheAffichageModelesBulletins::CaseRubrique(bool Conseil, int32_t Rubrique, bool Coche) {
  // Council rubrics from 4 up are the orientation ones and follow their own path, since they also
  // have periods.
  if (Conseil && Rubrique >= 4) {
    bool premiere = false;
    AfficherRubriqueOrientation(Rubrique, Coche, premiere);
    // The new tick is displayed before the periods window opens, because that window holds up the
    // rest of the method.
    AfficherModele();
    // AfficherRubriqueOrientation raises this flag through its reference argument; the periods are
    // then asked for at once, without a click on the rubric's button.
    if (premiere) {
      RubriqueOrientationEditee = Rubrique;
      OuvrirPeriodesOrientation();
    }
    return;
  }
  // Hiding the last shown rubric of a trio is refused: the box keeps its tick.
  AfficherRubriqueBulletin(Conseil, Rubrique, Coche);
  AfficherModele();
}

// Edits the label in place, starting from the caption shown. If another entry is open or this one
// is cancelled, the record is left alone.
void TFicheAffichageModelesBulletins::EditerLibelle(TVekPanel* Panneau, bool Conseil, int32_t Rubrique) {
  if (EditionEnCours()) return;
  QString texte = Panneau->Caption();
  if (!SaisirChampZone(Panneau, 0, Panneau->rect(), 131, true, true, false, texte)) return;
  // The template is made current again because the entry may have let the list repaint and move
  // the record. The second call does the same for the redisplay, which thus does not depend on
  // where the write left the table.
  if (ModeleChoisi()) FixerLibelleRubriqueBulletin(Conseil, Rubrique, texte);
  if (ModeleChoisi()) AfficherModele();
}

// The member pointer names the field, so one method serves both the signatory's function and the
// header name.
void TFicheAffichageModelesBulletins::EditerTexte(TVekPanel* Panneau, ChaineCourte<30> TypeBulletin::*Champ) {
  if (EditionEnCours()) return;
  QString texte = Panneau->Caption();
  // The limit of 30 is the one in the field's type, ChaineCourte<30>, and must change with it.
  if (!SaisirChampZone(Panneau, 0, Panneau->rect(), 30, true, true, false, texte)) return;
  if (ModeleChoisi()) FixerTexteBulletin(Champ, texte);
  if (ModeleChoisi()) AfficherModele();
}

void TFicheAffichageModelesBulletins::OuvrirPeriodesOrientation() {
  {
    // The window has its own block, so it is destroyed before the period texts are read again.
    TFichePeriodeBulletin f(this);
    f.exec();
  }
  if (ModeleChoisi()) AfficherPeriodes();
}

// Copies the current record into the controls. The actions hang on mouse events and not on Qt's
// toggle signals, so setting a tick here does not write back to the record.
void TFicheAffichageModelesBulletins::AfficherModele() {
  if (TableBulletins == nullptr || NumeroEnregistrement(TableBulletins) == 0) return;
  // Works on a copy, so the values read from it stay those of one template even if a repaint moves
  // the current record meanwhile.
  const TypeBulletin b = *TableBulletins;
  auto rubriques = [](std::array<LigneRubrique, 3>& Lignes, const TypeRubriqueBulletin* r) {
    for (std::size_t i = 0; i < 3; ++i) {
      const bool montree = r[i].Affichee != 0;
      Lignes[i].Case->setChecked(montree);
      Lignes[i].Libelle->SetCaption(r[i].Libelle.EnQString());
      Lignes[i].Libelle->SetEnabled(montree);
      if (Lignes[i].Bouton != nullptr) Lignes[i].Bouton->setEnabled(montree);
    }
  };
  rubriques(RubriquesProfesseurs, b.RubriquesProfesseurs);
  rubriques(RubriquesGenerales, b.RubriquesConseil);
  // The council array holds both trios: elements 0 to 2 are the general rubrics, 3 to 5 the
  // orientation rubrics numbered 4 to 6.
  rubriques(RubriquesOrientation, b.RubriquesConseil + 3);
  for (std::size_t i = 0; i < 5; ++i) OptionsColonnes[i]->setChecked(b.*ChampsColonnes[i] != 0);
  for (std::size_t i = 0; i < 7; ++i) OptionsEntete[i]->setChecked(b.*ChampsEntete[i] != 0);
  CheckBoxResponsable->setChecked(b.AfficherSignataire != 0);
  VekPanelResp1->SetCaption(b.FonctionSignataire.EnQString());
  VekPanelResp1->SetEnabled(b.AfficherSignataire != 0);
  RadioButtonEnTete->setChecked(b.EnTeteDesParametres != 0);
  RadioButtonNom->setChecked(b.EnTeteDesParametres == 0);
  VekPanelNom->SetCaption(b.NomEnTete.EnQString());
  // The name can be edited only when it is the header in use, so it is enabled exactly when
  // RadioButtonNom is checked.
  VekPanelNom->SetEnabled(b.EnTeteDesParametres == 0);
  CheckBoxAdresseEnvoi->setChecked(b.ImprimerAdresseResponsable != 0);
  // Showing a template writes nothing: the page buttons and the preview only.
  (b.Portrait == 1 ? SpeedButton1 : SpeedButton2)->SetDown(true);
  // Exactly one picture passes both tests. In landscape with the address, index 2 is the one that
  // is not below 2 and is even.
  for (std::size_t i = 0; i < 4; ++i)
    Apercus[i]->setVisible((i < 2) == (b.Portrait == 1) && (i % 2 == 0) == (b.ImprimerAdresseResponsable != 0));
  // The frame depends on the orientation, so it is computed again even though the panel kept its
  // size.
  VekPanelApercuPreResize();
  AfficherPeriodes();
}

// The text is asked for by rubric number alone, 4 to 6, without naming a template, so the handlers
// make the selected template current first.
void TFicheAffichageModelesBulletins::AfficherPeriodes() {
  for (int32_t i = 0; i < 3; ++i) {
    QLabel* l = RubriquesOrientation[static_cast<std::size_t>(i)].Periodes;
    if (l != nullptr) l->setText(TextePeriodesRubrique(4 + i));
  }
}

// Like FixerPaysage, writes to the current record, so the caller checks ModeleChoisi first. The
// redisplay then changes the pressed button and the preview.
void TFicheAffichageModelesBulletins::FixerPortrait() {
  FixerOptionBulletin(&TypeBulletin::Portrait, 1);
  AfficherModele();
}

void TFicheAffichageModelesBulletins::FixerPaysage() {
  FixerOptionBulletin(&TypeBulletin::Portrait, 0);
  AfficherModele();
}

void TFicheAffichageModelesBulletins::VekPanelApercuPreResize() {
  const int W = VekPanelApercu->width(), H = VekPanelApercu->height();
  // Without a current record the landscape frame is used.
  const bool portrait = TableBulletins != nullptr && NumeroEnregistrement(TableBulletins) != 0 && TableBulletins->Portrait == 1;
  if (portrait)
    PanelFormat->setGeometry(W / 8, 0, W - 2 * (W / 8), H);
  else
    PanelFormat->setGeometry(0, H / 8, W, H - 2 * (H / 8));
  // The hidden pictures are sized too, so a change of address option can show another one without
  // a new layout.
  for (QLabel* a : Apercus) a->setGeometry(0, 0, PanelFormat->width(), PanelFormat->height());
}

void TFicheAffichageModelesBulletins::VekPanelParam1PreResize() {
  const int W = VekPanelParam1->width();
  const LignesZones l = LignesColonneParam1(VekPanelParam1->height());
  const int z = l.z, t = l.t;
  BtnCreer->setGeometry(8, 4, std::min(200, W - 16), 2 * t);
  int y = 4 + 2 * t + 6;
  // Places a title and its zone, then moves y below them. Since y is shared, the order of the
  // calls is the order on screen. With t = 12, a title at 40 puts its zone at 55.
  auto zone = [&](const char* Label, TVekPanel* Zone, int Hauteur) {
    if (auto* e = VekPanelParam1->findChild<QLabel*>(QString::fromLatin1(Label), Qt::FindDirectChildrenOnly))
      e->setGeometry(4, y, W - 8, t);
    y += t + 3;
    Zone->setGeometry(4, y, W - 8, Hauteur);
    y += Hauteur + 6;
  };
  // The right edge of each zone keeps room for its picture button.
  const int largeur = W - 8 - MargeBoutonZone;
  auto ligne = [&](LigneRubrique& r, int Y) {
    r.Case->setGeometry(6, Y, 34, z);
    // The label ends sooner when the row has a button. With a usable width of 290 it runs from 48
    // to 256, and the button takes 260 to 284; without a button it runs to 284.
    const int x = 6 + 34 + 8, fin = r.Bouton != nullptr ? largeur - 34 : largeur - 6;
    r.Libelle->setGeometry(x, Y + 1, std::max(0, fin - x), z - 2);
    if (r.Bouton != nullptr) r.Bouton->setGeometry(largeur - 30, Y + 1, 24, z - 2);
    if (r.Periodes != nullptr) r.Periodes->setGeometry(x, Y + z, std::max(0, fin - x), t);
  };
  // Seven text lines are the two captions and the five column options; the three z are the
  // rubrics. A row added to the zone must be added to this height.
  zone("LabelZone3", VekPanelObservations, 7 * t + 3 * z + 24);
  {
    const auto etiquettes = VekPanelObservations->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    int Y = 3;
    if (!etiquettes.isEmpty()) etiquettes[0]->setGeometry(6, Y, largeur - 12, t);
    Y += t + 3;
    for (LigneRubrique& r : RubriquesProfesseurs) ligne(r, Y), Y += z;
    Y += 3;
    if (etiquettes.size() > 1) etiquettes[1]->setGeometry(6, Y, largeur - 12, t);
    Y += t + 3;
    for (QCheckBox* c : OptionsColonnes) c->setGeometry(20, Y, largeur - 26, t), Y += t;
  }
  zone("LabelZone4", VekPanelApprConseil, 3 * z + 12);
  for (std::size_t i = 0; i < 3; ++i) ligne(RubriquesGenerales[i], 6 + static_cast<int>(i) * z);
  zone("LabelZone5", VekPanelOrientation, 3 * t + 3 * z + 24);
  // The step is larger than in the other trios because each rubric has its line of periods
  // underneath.
  for (std::size_t i = 0; i < 3; ++i) ligne(RubriquesOrientation[i], 6 + static_cast<int>(i) * (z + t + 3));
  zone("LabelZone6", VekPanelResponsable, z + 6);
  CheckBoxResponsable->setGeometry(6, 3, 34, z);
  VekPanelResp1->setGeometry(48, 4, std::max(0, largeur - 54), z - 2);
}

void TFicheAffichageModelesBulletins::VekPanelParam2PreResize() {
  const int W = VekPanelParam2->width(), H = VekPanelParam2->height();
  const LignesZones l = LignesColonneParam2(H);
  const int z = l.z, t = l.t;
  const int gauche = W * 21 / 40, droite = W * 19 / 40;
  auto etiquette = [&](const char* Nom, int x, int y, int w) {
    if (auto* e = VekPanelParam2->findChild<QLabel*>(QString::fromLatin1(Nom), Qt::FindDirectChildrenOnly)) {
      e->setGeometry(x, y, w, t);
      AjusterEtiquette(e);
    }
  };
  int y = 4;
  etiquette("LabelZone1", 4, y, gauche - 8);
  etiquette("LabelEnteteEleve", gauche + 2, y, droite - 6);
  y += t + 3;
  // The header options go on two columns, each as wide as its texts, or on one when the two
  // would not both be whole.
  const int place = droite - 6;
  int besoins[2] = {0, 0};
  // Options 0 to 3 count for the first column and 4 to 6 for the second; each column keeps its
  // widest text.
  for (std::size_t i = 0; i < 7; ++i)
    besoins[i / 4] = std::max(besoins[i / 4], OptionsEntete[i]->sizeHint().width());
  // The 16 pixels are the margins used below: 12 before the second column, counting from the first
  // text's width, and 4 after it. With W = 400 the place is 184, so needs of 90 and 80 make 186
  // and the options go on one column of seven rows.
  const bool deuxColonnes = besoins[0] + besoins[1] + 16 <= place;
  const int rangs = deuxColonnes ? 4 : 7;
  VekPanelEnteteEts->setGeometry(4, y, gauche - 8, 4 * z + 6);
  VekPanelEnteteEleve->setGeometry(gauche + 2, y, place, rangs * z + 6);
  RadioButtonEnTete->setGeometry(6, 3, std::max(0, gauche - 20 - MargeBoutonZone), z);
  RadioButtonNom->setGeometry(6, 3 + z, std::max(0, gauche - 20 - MargeBoutonZone), z);
  VekPanelNom->setGeometry(24, 3 + 2 * z + 2, std::max(0, gauche - 40), z - 2);
  for (std::size_t i = 0; i < 7; ++i) {
    const int colonne = deuxColonnes ? static_cast<int>(i) / 4 : 0;
    const int rang = deuxColonnes ? static_cast<int>(i) % 4 : static_cast<int>(i);
    const int x = colonne == 0 ? 4 : besoins[0] + 12;
    const int largeur = deuxColonnes && colonne == 0 ? besoins[0] + 4 : place - x - 4;
    OptionsEntete[i]->setGeometry(x, 3 + rang * z, std::max(0, largeur), z);
  }
  // Moves down by the rows of the options, not the four of the header zone, so the next zones
  // clear the options even when they take seven rows.
  y += rangs * z + 6 + 6;
  etiquette("LabelZone2", 4, y, gauche - 8);
  etiquette("LabelPage", gauche + 2, y, droite - 6);
  y += t + 3;
  PanelAdresseEnvoi->setGeometry(4, y, gauche - 8, z + t);
  CheckBoxAdresseEnvoi->setGeometry(6, 2, std::max(0, gauche - 20 - MargeBoutonZone), z + t - 4);
  PanelPage->setGeometry(gauche + 2, y, droite - 6, z + t);
  SpeedButton1->setGeometry(4, 2, (droite - 14) / 2, z + t - 4);
  SpeedButton2->setGeometry(8 + (droite - 14) / 2, 2, (droite - 14) / 2, z + t - 4);
  y += z + t + 6;
  // The preview takes whatever height remains, or none when the controls already fill the column.
  VekPanelApercu->setGeometry(4, y, W - 8, std::max(0, H - y - 4));
}

// Refreshes the period texts alone, from outside the form. Without a form or a selected template
// it does nothing.
void AfficherPeriodesOrientation() {
  if (FicheAffichageModelesBulletins != nullptr && ModeleChoisi()) FicheAffichageModelesBulletins->AfficherPeriodes();
}
