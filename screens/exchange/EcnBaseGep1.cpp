/*
 * Builds a new base from a folder of GEP files, and shows in a hand-painted list which files each
 * kind of data needs. A change of folder rebuilds the shared node graph, then the number of rows
 * and their heights. The list moves TableNoeudsGEP through its callbacks and the cell painters
 * read the current record, so positioning has to precede drawing. Painters, Positionner and the
 * mouse handler share one rule: row r stands for node r - FixedRows + 1, which holds because the
 * kinds come first in the graph. The build itself closes the open base, creates another and
 * imports into it.
 */
#include "EcnBaseGep1.h"

#include "AjustementTexte.h"

#include "VCLGraphique.h"
#include "EcnDonnees.h"
#include "EcnInactivite.h"
#include "EcnOnglets.h"
#include "EcnPrincipal.h"
#include "Interaction.h"
#include "KalFichier.h"
#include "KalGEP.h"
#include "KalShell.h"
#include "ParamRegistre.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VCLListeColonnes.h"
#include "VclRepertoires.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Height in pixels of one line of text; a row is this height times the number of files stacked in
// it.
constexpr int HauteurLigneGEP = 20;

// The green tick, white taken as transparent.
QImage DessinerCocheVerte() {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be cleared before the tick is painted on
  // it.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 160, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  QPainterPath chemin;
  chemin.moveTo(3, 8);
  chemin.lineTo(7, 12);
  chemin.lineTo(13, 3);
  p.drawPath(chemin);
  return image;
}

QColor CouleurCible(bool Rouge, bool Gris) {
  // Grey wins over red: a file that is missing for a deselected kind is drawn grey, not red.
  if (Gris) return QColor(128, 128, 128);
  return Rouge ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

}  // namespace

QString RepertoireGEPMemorise() {
  QString dossier;
  LireParametreSession(QStringLiteral("Base GEP"), dossier);
  if (dossier.isEmpty()) return QString();
  const QDir d(dossier);
  if (!d.exists()) return QString();
  // The filter keeps files only, so a subfolder whose name ends in .dbf does not count. The
  // comparison ignores case, so X.DBF is accepted, and the first match ends the search. The
  // callers replace an empty answer with the working directory.
  for (const QString& f : d.entryList(QDir::Files))
    if (f.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) return dossier;
  return QString();
}

TFicheBasesGEP1::TFicheBasesGEP1(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FicheBasesGEP1"));
  setWindowTitle(Utf8("Importation d'une base GEP"));
  setAutoFillBackground(true);
  QPalette argent = palette();
  argent.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(argent);
  // Child widgets inherit the dialog's font, so the labels and buttons created below are bold
  // without setting it one by one.
  QFont gras(QStringLiteral("Arial"));
  gras.setBold(true);
  setFont(gras);

  LabelTrouveBase = new QLabel(this);
  LabelChoixDonnees = new QLabel(this);
  LabelFichiersManquants = new QLabel(this);
  QPalette rouge = LabelFichiersManquants->palette();
  rouge.setColor(QPalette::WindowText, Qt::red);
  LabelFichiersManquants->setPalette(rouge);
  LabelLecteurs = new QLabel(Utf8("Lecteurs :"), this);
  DriveComboBoxLecteurs = new TDriveComboBox(this);
  LabelChoixRepertoire = new QLabel(this);
  DirectoryListBoxRepertoires = new TDirectoryListBox(this);
  LabelRepertoireCourant = new QLabel(this);
  PanelListe = new QFrame(this);
  ListFichiers = new TVekStringList(PanelListe);
  ListFichiers->setObjectName(QStringLiteral("ListFichiers"));
  LabelBaseGep = new QLabel(this);
  PanelBase = new QFrame(this);
  PanelBase->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Needed for the frame to paint the white set in its palette just below; the two labels inside
  // do the same for their own backgrounds.
  PanelBase->setAutoFillBackground(true);
  QPalette blanc = PanelBase->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  PanelBase->setPalette(blanc);
  LabelBaseTrouvee = new QLabel(Utf8("BASE TROUVEE COMPLETE"), PanelBase);
  LabelBaseTrouvee->setAutoFillBackground(true);
  QPalette cyan = LabelBaseTrouvee->palette();
  cyan.setColor(QPalette::Window, CouleurQt(0x00FFFF80));
  LabelBaseTrouvee->setPalette(cyan);
  LabelBasePartielle = new QLabel(Utf8("BASE TROUVEE INCOMPLETE"), PanelBase);
  LabelBasePartielle->setAutoFillBackground(true);
  QPalette alerte = LabelBasePartielle->palette();
  alerte.setColor(QPalette::Window, Qt::red);
  alerte.setColor(QPalette::WindowText, Qt::white);
  LabelBasePartielle->setPalette(alerte);
  for (QLabel* l : {LabelBaseTrouvee, LabelBasePartielle}) l->setAlignment(Qt::AlignCenter);
  BoutonCharger = new QPushButton(Utf8("OK"), this);
  BtnAnnuler = new QPushButton(Utf8("Annuler"), this);

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(LabelTrouveBase);
  auto* choix = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(LabelLecteurs);
  gauche->addWidget(DriveComboBoxLecteurs);
  gauche->addWidget(LabelChoixRepertoire);
  gauche->addWidget(DirectoryListBoxRepertoires);
  gauche->addWidget(LabelRepertoireCourant);
  choix->addLayout(gauche, 1);
  auto* base = new QVBoxLayout;
  base->addWidget(LabelBaseGep);
  auto* etiquettes = new QVBoxLayout(PanelBase);
  etiquettes->addWidget(LabelBaseTrouvee);
  etiquettes->addWidget(LabelBasePartielle);
  base->addWidget(PanelBase);
  base->addStretch();
  choix->addLayout(base, 1);
  principal->addLayout(choix);
  principal->addWidget(LabelChoixDonnees);
  auto* liste = new QVBoxLayout(PanelListe);
  liste->setContentsMargins(0, 0, 0, 0);
  liste->addWidget(ListFichiers);
  principal->addWidget(PanelListe, 1);
  principal->addWidget(LabelFichiersManquants);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch();
  boutons->addWidget(BoutonCharger);
  boutons->addWidget(BtnAnnuler);
  principal->addLayout(boutons);
  resize(680, 640);

  // Same loop as in the other import dialog: the drive box sets the folder, and the folder list's
  // change realigns the drive box and rebuilds the graph.
  DirectoryListBoxRepertoires->OnChange = [this] { DirectoryListBoxRepertoiresChange(); };
  DriveComboBoxLecteurs->OnChange = [this](const QString& Racine) { DirectoryListBoxRepertoires->SetDirectory(Racine); };
  connect(BoutonCharger, &QPushButton::clicked, this, [this] { BoutonChargerClick(); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnulerClick(); });
  // Has to come after the widgets are created, because it configures ListFichiers and fills in
  // labels made above.
  FormCreate();
}

TFicheBasesGEP1::~TFicheBasesGEP1() {
  FormDestroy();
  if (FicheBasesGEP1 == this) FicheBasesGEP1 = nullptr;
}

void TFicheBasesGEP1::FormCreate() {
  // Drawn once and kept in the dialog; the painter of the first column reuses it for each ticked
  // row.
  CocheVerte = DessinerCocheVerte();
  TVekStringList* l = ListFichiers;
  l->SetFixedRows(1);
  l->SetFixedCols(0);
  l->SetDefaultRowHeight(HauteurLigneGEP);
  l->SetScrollBars(ssVertical);
  l->SetVekOptions(AvecModification);
  l->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);

  // Makes a header painter for one title. The lambda keeps the two pointers and not copies of the
  // text, so Cle and Texte must outlive the list, as string literals do. The translation is looked
  // up again at each drawing.
  auto titre = [](const char* Cle, const char* Texte) {
    return [Cle, Texte](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
      QPainter* p = L->Canvas();
      if (p == nullptr) return;
      QFont f = p->font();
      f.setBold(true);
      p->setFont(f);
      p->setPen(Qt::black);
      EcrireTexteAligne(*p, R, Qt::AlignCenter, Traduire(Cle, Utf8(Texte)));
    };
  };
  // Turns a list row into a node number, or 0 when the row has none. With one fixed row, row 0
  // gives 0 and row 1 gives node 1. The sign is tested before the cast, otherwise a negative
  // number would become a huge unsigned one. It does not move TableNoeudsGEP: the painters rely on
  // the list's callbacks for that.
  auto noeud = [](TVekStringList* L, int32_t ARow) -> uint32_t {
    const int32_t n = ARow - L->FixedRows() + 1;
    return n >= 1 && static_cast<uint32_t>(n) <= NombreNoeudsGEP() ? static_cast<uint32_t>(n) : 0;
  };
  auto coche = [this, noeud](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    // A flag of 1 marks a selected kind; with another value the cell stays empty.
    if (p == nullptr || noeud(L, ARow) == 0 || TableNoeudsGEP->Drapeau != 1) return;
    // Centres the 16-pixel tick: in a cell 25 pixels wide it starts (25 - 16) / 2 = 4 pixels from
    // the left.
    p->drawImage(QPoint(R.left() + (R.width() - CocheVerte.width()) / 2, R.top() + (R.height() - CocheVerte.height()) / 2),
                 CocheVerte);
  };
  auto nom = [noeud](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
    QPainter* p = L->Canvas();
    if (p == nullptr || noeud(L, ARow) == 0) return;
    // The kind's name follows the same colours as its files: grey unless the flag is 1, otherwise
    // red when something is missing and black when not.
    p->setPen(CouleurCible(EstManquant(), TableNoeudsGEP->Drapeau != 1));
    EcrireTexteAligne(*p, R.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, TableNoeudsGEP->Nom.EnQString());
  };
  // Makes the painter of one file column, for the required files or for the complementary ones.
  // Both columns take their entries from CiblesGEP and differ in the entries kept and in the test
  // for red.
  auto cibles = [noeud](bool Obligatoires) {
    return [noeud, Obligatoires](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState) {
      QPainter* p = L->Canvas();
      const uint32_t n = noeud(L, ARow);
      if (p == nullptr || n == 0) return;
      const bool gris = TableNoeudsGEP->Drapeau != 1;
      std::vector<CibleGEP> liste;
      for (const CibleGEP& c : CiblesGEP(n))
        if (c.Obligatoire == Obligatoires) liste.push_back(c);
      // Leaving here also protects the division by the number of entries just below.
      if (liste.empty()) return;
      // The entries share the row's height equally. In a row of 60 pixels sized for 3 required
      // files, each of those gets 20 pixels, while a single complementary file gets the full 60
      // and is centred in it.
      const int h = R.height() / static_cast<int>(liste.size());
      QFont normal = p->font();
      normal.setBold(false);
      QFont gras = normal;
      gras.setBold(true);
      for (std::size_t i = 0; i < liste.size(); ++i) {
        const CibleGEP& c = liste[i];
        // A required entry is red when marked missing. A complementary one is judged by its
        // nature: a file by its presence, and an entry that is not a file by its availability.
        const bool rouge = Obligatoires ? c.Manquant : !(c.EstFichier ? c.Present : c.Disponible);
        p->setPen(CouleurCible(rouge, gris));
        QRect ligne(R.left() + 4, R.top() + static_cast<int>(i) * h, R.width() - 4, h);
        // The first entry stands alone and the following ones start with a plus sign, so two
        // entries A and B read "A" and then "+B". The trailing space keeps the name apart from the
        // description.
        const QString texte = (i == 0 ? QString() : QStringLiteral("+")) + c.Nom + QLatin1Char(' ');
        p->setFont(gras);
        EcrireTexteAligne(*p, ligne, Qt::AlignLeft | Qt::AlignVCenter, texte);
        if (Obligatoires && !c.Description.isEmpty()) {
          // Measured in the bold font because the name was drawn in it; with the normal font's
          // width the description could overlap the end of the name.
          const int largeur = QFontMetrics(gras).horizontalAdvance(texte);
          p->setFont(normal);
          EcrireTexteAligne(*p, ligne.adjusted(largeur, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, c.Description);
        }
      }
      p->setFont(normal);
    };
  };
  // The key "1" is also what ListFichiersMouseDown compares with to recognise the tick column, so
  // the two must change together.
  l->AjouterColonne(QStringLiteral("1"), 25, titre("EcnLstFichierGep", " "), {}, coche, {}, QString());
  l->AjouterColonne(QStringLiteral("2"), 130, titre("EcnLstFichierDonnée", "Données "), {}, nom, {}, QString());
  l->AjouterColonne(QStringLiteral("3"), 270, titre("EcnLstFichierObligatoire", "Fichiers obligatoires "), {},
                    cibles(true), {}, QString());
  l->AjouterColonne(QStringLiteral("4"), 200, titre("EcnLstFichierComplémentaire", "Fichiers complémentaires "), {},
                    cibles(false), {}, QString());

  // These callbacks keep the shared tables on the row the list is dealing with; without them each
  // painter would read the same record whatever its row.
  l->SurAccederAuPremier = [this](TVekCustomList*, TListCoord c) { return ListFichiersSurAccederAuPremier(c); };
  l->SurAvancer = [this](TVekCustomList*, TListCoord c) { return ListFichiersSurAvancer(c); };
  l->SurSelection = [this](TVekCustomList*) { ListFichiersSurSelection(); };
  // Saving and restoring go in pairs around the list's own moves, so that the tables come back to
  // the record they were on.
  l->SurSauverPointeurs = [this](TVekCustomList*) { ListFichiersSurSauverPointeurs(); };
  l->SurRestaurerPointeurs = [this](TVekCustomList*) { ListFichiersSurRestaurerPointeurs(); };
  // Editing a cell is refused; a kind is changed by the left click handled below.
  l->SurRequeteModification = [](TVekCustomList*, TListCoord) { return false; };
  l->OnMouseDown = [this](TVekCustomList*, TMouseButton Bouton, TShiftState, int X, int Y) {
    if (Bouton == mbLeft) ListFichiersMouseDown(X, Y);
  };

  LabelChoixDonnees->setText(Traduire("EcnBaseGep1LabelChoixDonnees", Utf8("Choix des données à récupérer et fichiers GEP nécessaires.")));
  LabelFichiersManquants->setText(Traduire("EcnBaseGep1LabelFichiersManquants", Utf8("Les fichiers manquant sont signalés en rouge.")));
  LabelBaseGep->setText(Traduire("EcnBaseGep1LabelBaseGep", Utf8("BASE GEP:")));
  LabelTrouveBase->setText(Traduire("EcnBaseGep1LabelTrouveBase", Utf8("TROUVER LA BASE GEP :")));
  LabelChoixRepertoire->setText(Traduire("EcnBaseGep1LabelChoixRepertoire", Utf8("Choix du répertoire")));
}

void TFicheBasesGEP1::FormDestroy() { CocheVerte = QImage(); }

void TFicheBasesGEP1::FormActivate() { AjusterLignesFichiersGEP(); }

void TFicheBasesGEP1::showEvent(QShowEvent* Event) {
  // The base class handles the event first. A show event can come more than once for a dialog, and
  // repeating the height computation gives the same result for the same graph.
  QDialog::showEvent(Event);
  FormActivate();
}

void TFicheBasesGEP1::DirectoryListBoxRepertoiresChange() {
  LabelRepertoireCourant->setText(DirectoryListBoxRepertoires->Directory());
  // The drive box has to follow when the folder was changed from the list or by the Preparer
  // function and not from the drive box.
  DriveComboBoxLecteurs->Actualiser(DirectoryListBoxRepertoires->Directory());
  MettreAJourLaFicheSelonRepertoireCourant();
}

void TFicheBasesGEP1::MettreAJourLaFicheSelonRepertoireCourant() {
  ConstruireGrapheGEP(DirectoryListBoxRepertoires->Directory());
  // Unlike the absences import, an incomplete folder can still be used. With some files present
  // but an incomplete graph, the red label shows and the button is enabled; with no file present,
  // the red label shows and the button is disabled.
  if (NombreNoeudsGEP() > 0 && FichiersGEPPresents > 0) {
    const bool complete = GrapheGEPComplet();
    LabelBaseTrouvee->setVisible(complete);
    LabelBasePartielle->setVisible(!complete);
    BoutonCharger->setEnabled(true);
  } else {
    LabelBaseTrouvee->setVisible(false);
    LabelBasePartielle->setVisible(true);
    BoutonCharger->setEnabled(false);
  }
  // One row per data kind: the kinds are the first nodes.
  uint32_t genres = 0;
  // Counts nodes up to the first one that is a file. If nodes 1 to 5 are kinds and node 6 is a
  // file, the list gets 5 rows. The loop moves the table's current record, so later code must
  // position it again before reading it.
  for (uint32_t i = 1; i <= NombreNoeudsGEP(); ++i) {
    AllerAEnregistrement(TableNoeudsGEP, i);
    if (TableNoeudsGEP->EstFichier) break;
    ++genres;
  }
  // The row count is fixed before the heights, since AjusterLignesFichiersGEP goes through the
  // rows that exist at that moment.
  ListFichiers->FixerNombreLignes(static_cast<int32_t>(genres), 0);
  ListFichiers->InvaliderListe();
  AjusterLignesFichiersGEP();
  // Put back to zero once read, so this folder's count is not left behind for the next
  // examination.
  FichiersGEPPresents = 0;
}

void TFicheBasesGEP1::AjusterLignesFichiersGEP() {
  TVekStringList* l = ListFichiers;
  for (int32_t r = l->FixedRows(); r < l->RowCount(); ++r) {
    const uint32_t n = static_cast<uint32_t>(r - l->FixedRows() + 1);
    // The two file columns sit side by side, so the longer one decides the height. With 3 required
    // files and 1 complementary file, the row is 3 x 20 = 60 pixels high. The 1 in the maximum
    // keeps a kind without files at 20 pixels instead of zero.
    int obligatoires = 0, optionnels = 0;
    for (const CibleGEP& c : CiblesGEP(n)) (c.Obligatoire ? obligatoires : optionnels) += 1;
    l->SetRowHeights(r, HauteurLigneGEP * std::max({obligatoires, optionnels, 1}));
  }
}

void TFicheBasesGEP1::Positionner(int32_t Ligne) {
  // Works on a signed number so that a header row, or a row of -1, falls below 1 and is rejected
  // by the test that follows, leaving both tables where they were.
  const int32_t n = Ligne - ListFichiers->FixedRows() + 1;
  if (TableNoeudsGEP == nullptr || n < 1 || static_cast<uint32_t>(n) > NombreNoeudsGEP()) return;
  AllerAEnregistrement(TableNoeudsGEP, static_cast<uint32_t>(n));
  // The link table goes to the record with the same number when it has one; when it is shorter, it
  // keeps its position.
  if (TableLiensGEP != nullptr && static_cast<uint32_t>(n) <= NombreEnregistrements(TableLiensGEP))
    AllerAEnregistrement(TableLiensGEP, static_cast<uint32_t>(n));
}

bool TFicheBasesGEP1::ListFichiersSurAccederAuPremier(TListCoord Cellule) {
  Positionner(Cellule.Y);
  return true;
}

bool TFicheBasesGEP1::ListFichiersSurAvancer(TListCoord Cellule) {
  Positionner(Cellule.Y);
  return true;
}

void TFicheBasesGEP1::ListFichiersSurSelection() { Positionner(ListFichiers->Current().Y); }

void TFicheBasesGEP1::ListFichiersSurSauverPointeurs() {
  // Each table has its own stack, and a null table pushes nothing. Nested saves are possible as
  // long as each one is matched by one restore.
  if (TableNoeudsGEP != nullptr) PileNoeudsGEP.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableNoeudsGEP)));
  if (TableLiensGEP != nullptr) PileLiensGEP.Empiler(static_cast<int32_t>(NumeroEnregistrement(TableLiensGEP)));
}

void TFicheBasesGEP1::ListFichiersSurRestaurerPointeurs() {
  // The test for an empty stack makes a restore without a matching save do nothing.
  if (TableLiensGEP != nullptr && PileLiensGEP.PileNonVide())
    AllerAEnregistrement(TableLiensGEP, static_cast<uint32_t>(PileLiensGEP.Depiler()));
  if (TableNoeudsGEP != nullptr && PileNoeudsGEP.PileNonVide())
    AllerAEnregistrement(TableNoeudsGEP, static_cast<uint32_t>(PileNoeudsGEP.Depiler()));
}

void TFicheBasesGEP1::ListFichiersMouseDown(int X, int Y) {
  // Preset to -1 so that a point for which no cell is filled in fails the row test below.
  int32_t col = -1, ligne = -1;
  ListFichiers->MouseToCell(X, Y, col, ligne);
  // Clicks on the header row or below the last row are ignored, so the subtraction that gives the
  // kind's number yields at least 1.
  if (ligne < ListFichiers->FixedRows() || ligne >= ListFichiers->RowCount()) return;
  // The column is recognised by its key and not by its index, so only a click on the tick column
  // toggles a kind.
  if (ListFichiers->ColonneEnX(X) != QStringLiteral("1")) return;
  BasculerSelectionGenreGEP(static_cast<uint32_t>(ligne - ListFichiers->FixedRows() + 1));
  // The kind's flag changes the tick and the colours in the other columns too, so the list is
  // redrawn and not just the clicked cell.
  ListFichiers->InvaliderListe();
}

void TFicheBasesGEP1::TransfererBaseGEP() {
  // The open base must be closed before another is created. If either step answers false, the
  // method returns without importing and without changing the remembered folder.
  if (!FermerBase()) return;
  if (!NouvelleBase()) return;
  EchecChargement = false;
  const QString dossier = DirectoryListBoxRepertoires->Directory();
  // Stored before the import so that the choice survives an import that throws.
  EcrireParametreSession(QStringLiteral("Base GEP"), dossier);
  Patienter2(Utf8("Lecture des fichiers GEP"), [] { ImporterDonneesGEP(); });
  // From here on the import has returned without an exception; when it throws, these steps are
  // skipped and BoutonChargerClick takes over.
  InterfaceEcrans().MasquerFicheLogo();
  ChargerNouvelleBase(QStringLiteral("Sans_Nom"));
  AfficherOngletDonnees(EcranPrincipal, 0);
}

void TFicheBasesGEP1::BoutonChargerClick() {
  try {
    TransfererBaseGEP();
  } catch (const std::exception& e) {
    // The previous base was closed and the new one is half built: no base stays open.
    LibererBase();
    // The exception's text is decoded as UTF-8, so the import code has to build its messages in
    // that encoding for accents to come out right.
    AfficherMessage(true, QString::fromUtf8(e.what()), QString(), GenreAlerte, Boutons({BoutonOK}));
  }
  // Released in a deferred way because done still runs on this object afterwards. The dialog
  // closes with mrOk on the error path as well.
  LibererFicheDifferee(this, &FicheBasesGEP1);
  done(mrOk);
}

void TFicheBasesGEP1::BtnAnnulerClick() {
  LibererFicheDifferee(this, &FicheBasesGEP1);
  done(mrCancel);
}

void PreparerConstructionBaseGEP(TFicheBasesGEP1* Fiche) {
  if (Fiche == nullptr) return;
  // The mode is set before SetDirectory, so that a graph built in answer to the new folder is
  // built for a whole base and not for a mode left by the other dialog.
  ModeImportGEP = ImportGEPBase;
  Fiche->setWindowTitle(Utf8("Construire une base à partir de GEP"));
  Fiche->BoutonCharger->setText(Utf8("Construire"));
  const QString memorise = RepertoireGEPMemorise();
  Fiche->DirectoryListBoxRepertoires->SetDirectory(memorise.isEmpty() ? QDir::currentPath() : memorise);
}

void AfficherConstructionBaseGEP(TFicheBasesGEP1* Fiche) {
  if (Fiche == nullptr) return;
  PreparerConstructionBaseGEP(Fiche);
  // The buttons have handed the dialog over for release by the time exec returns, so Fiche must
  // not be used after this call.
  Fiche->exec();
}
