/*
 * Walks a folder tree breadth first, shows each match in a sortable list, and opens, renames or
 * deletes the chosen one. RechercherClick completes the pattern and starts RechercheGenerale,
 * which lets events through between folders, so stopping, selecting and painting work during the
 * walk. Every match is stored twice in the same order: as a record of the indexed table
 * TableRechercheFichiers, which supplies the sort orders, and in Trouves, which supplies the
 * displayed values. EnCours blocks a second search and cancelling during a walk, RechercheArretee
 * asks the walk to end, and Reconstruction keeps list filling from being taken for a rename.
 */
#include "EcnRech.h"

#include "Comparai.h"
#include "EcnInactivite.h"
#include "EcnLogo.h"
#include "FicheAuxTextes.h"
#include "Interaction.h"
#include "KalAnnexes.h"
#include "KalFichier.h"
#include "KalShell.h"
#include "Messages.h"
#include "TableInd.h"
#include "Traduc.h"
#include "VekSpeedButton.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

// Serves as both the table's handle and its record buffer: the keys are defined on the addresses
// of its fields, and a record is added by filling those fields first.
TypeFichierTrouve* TableRechercheFichiers = nullptr;

namespace {

// Kept from one call to the next because the release of a dialog is deferred, so the previous one
// may still exist when the search is asked for again.
TRechercheFichiers* FicheRecherche = nullptr;

// Both are stored on column 0 of an item. The visible name can be edited, so the name on disk has
// to be kept apart from it.
constexpr int RoleDossier = Qt::UserRole, RoleNom = Qt::UserRole + 1;

// Folders that are not files: never walked.
bool DossierSysteme(const QString& Chemin) {
  // The slash is added before the prefix test, so "/dev/shm" is excluded but a folder called
  // "/development" is not.
  for (const char* d : {"/proc", "/sys", "/dev"}) {
    const QString s = QString::fromLatin1(d);
    if (Chemin == s || Chemin.startsWith(s + u'/')) return true;
  }
  return false;
}

// Resolves links and relative parts so that two spellings of one file compare equal. The result is
// empty when the path does not exist, and callers must test for that before comparing.
QString Canonique(const QString& Chemin) { return QFileInfo(Chemin).canonicalFilePath(); }

}  // namespace

QString MotifDuGenre(const QString& Motif, int Genre) {
  static const char* const Fins[] = {".kal", ".tut", ".kal.bak", ".kal.tmp", ".bak", ".tmp"};
  // Each ending is cut at its first place in the lower-case pattern, keeping a leading "*" (so
  // that lycee*.kal becomes lycee*.tut); of a pair, the longer first.
  static const std::vector<std::vector<const char*>> Coupes = {
      {"*.kal"}, {"*.kal.bak", "*.bak"}, {"*.kal.tmp", "*.tmp"}, {"*.tut"},
      {".tut"},  {".kal"},               {".kal.bak", ".bak"},   {".kal.tmp", ".tmp"}};
  QString m = Motif;
  // Each group works on what the previous one left. For "lycee*.kal" and kind 1, "*.kal" is found
  // at 5, the text is cut to 6 characters, "lycee*", and ".tut" is added. For "base.kal.bak" and
  // kind 0, the group ".kal" cuts at 4 and the result is "base.kal".
  for (const auto& paire : Coupes) {
    for (const char* fin : paire) {
      const int p = m.toLower().indexOf(QString::fromLatin1(fin));
      if (p >= 0) {
        m.truncate(fin[0] == '*' ? p + 1 : p);
        break;
      }
    }
  }
  // A pattern that was nothing but an ending, such as ".kal", is empty by now and becomes "*". A
  // kind outside 0 to 5 returns the shortened pattern with no ending.
  if (m.isEmpty()) m = QStringLiteral("*");
  if (Genre < 0 || Genre > 5) return m;
  return m + QString::fromLatin1(Fins[Genre]);
}

QString MotifRecherche(const QString& Motif) {
  return Motif.contains(u'.') ? Motif : Motif + QStringLiteral(".kal");
}

QString TexteTailleFichier(int64_t Octets) {
  if (Octets < 1024) return QString::number(Octets);
  // The division drops the remainder before one is added: 1024 gives 1 + 1, shown as "2 Ko", and
  // so does 2047, while 2048 gives "3 Ko".
  return QString::number(Octets / 1024 + 1) + Traduire("EcnRechKo", QStringLiteral(" Ko"));
}

QString VersionFichierBase(const QString& Chemin) {
  QFile f(Chemin);
  // 68 is the 4 bytes skipped below plus the 64 read after them, so a shorter file is refused
  // before any header byte is used.
  if (!f.open(QIODevice::ReadOnly) || f.size() < 68) return {};
  if (!f.seek(4)) return {};
  const QByteArray entete = f.read(64);
  if (entete.size() < 6) return {};
  // Reads the i-th 16-bit word, low byte first whatever the processor. The bytes 01 00 02 00 03 00
  // at offset 4 of the file give "1.2.3".
  auto mot = [&](int i) { return qFromLittleEndian<quint16>(entete.constData() + 2 * i); };
  return QStringLiteral("%1.%2.%3").arg(mot(0)).arg(mot(1)).arg(mot(2));
}

// Guards deletion and renaming. Paths are compared in canonical form, so reaching a protected file
// through a link or another spelling still counts as a match. With no base loaded, or for a path
// that does not exist, the answer is false.
bool FichierDeLaBaseOuverte(const QString& Chemin) {
  if (!FichierKAL.Charge()) return false;
  const QString cible = Canonique(Chemin);
  if (cible.isEmpty()) return false;
  const QString base = QDir(FichierKAL.Repertoire()).filePath(FichierKAL.NomFichier());
  const QString dossier = QFileInfo(base).absolutePath();
  const QString sans = QFileInfo(base).completeBaseName();
  const QStringList proteges = {base,
                                NomSauvegardeBase(base),
                                dossier + u'/' + sans + QStringLiteral(".kal.bak"),
                                dossier + u'/' + sans + QStringLiteral(".bak"),
                                NomSauvegardeAutomatique(),
                                CheminConfig(),
                                CheminImpression()};
  for (const QString& p : proteges)
    if (!p.isEmpty() && Canonique(p) == cible) return true;
  // A save under way writes there.
  const QFileInfo info(cible);
  // A temporary file is recognised by its name, and only in the folder of the open base; the same
  // name elsewhere does not count.
  return EstTemporaireDeSauvegarde(info.fileName()) && info.absolutePath() == Canonique(dossier);
}

QStringList RacinesRecherche() {
  QStringList r = {QDir::homePath(), QStringLiteral("/")};
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString p = v.rootPath();
    // The home folder and "/" are already in the list and are usually reported among the volumes
    // too, hence the test for duplicates.
    if (!v.isValid() || !v.isReady() || DossierSysteme(p) || r.contains(p)) continue;
    r.append(p);
  }
  return r;
}

// ---- The dialog ----

TRechercheFichiers::TRechercheFichiers(QWidget* Parent) : QDialog(Parent) {
  setObjectName("RechercheFichiers");
  resize(624, 440);
  Icones = new QFileIconProvider;
  auto* groupe = new QGroupBox(QStringLiteral(" Recherche de fichiers "), this);
  groupe->setGeometry(8, 4, 608, 78);
  auto* labelNom = new QLabel(QStringLiteral("Nom :"), groupe);
  labelNom->setGeometry(10, 22, 110, 18);
  auto* labelDans = new QLabel(QStringLiteral("Rechercher dans :"), groupe);
  labelDans->setGeometry(10, 48, 110, 18);
  ComboRech = new QComboBox(groupe);
  ComboRech->setGeometry(124, 20, 300, 22);
  // The order of these entries is the contract with MotifDuGenre: the combo's index, 0 to 5, is
  // passed to it as the kind, so both lists must change together.
  for (int i = 1; i <= 6; ++i) {
    static const char* const Genres[] = {"*.kal (bases ESKOLAN)", "*.tut (bases Tutorin)",
                                         "*.kal.bak (copies de secours)", "*.kal.tmp (sauvegardes automatiques)",
                                         "*.bak (copies de secours)", "*.tmp (sauvegardes automatiques)"};
    ComboRech->addItem(Traduire("EcnRechComboRech" + std::to_string(i), QString::fromUtf8(Genres[i - 1])));
  }
  // The name covers the combo's text area.
  EditNom = new QLineEdit(QStringLiteral("*.kal"), groupe);
  EditNom->setFrame(false);
  // Narrower than the combo by 22 pixels so that the arrow on the right stays visible and
  // clickable.
  EditNom->setGeometry(126, 22, 278, 18);
  Lecteur = new QComboBox(groupe);
  Lecteur->setGeometry(124, 46, 300, 22);
  Lecteur->addItems(RacinesRecherche());
  Rechercher = new QPushButton(QStringLiteral("Rec&hercher"), groupe);
  Rechercher->setGeometry(440, 18, 156, 26);
  Arreter = new QPushButton(QStringLiteral("Arr&êter"), groupe);
  Arreter->setGeometry(440, 46, 156, 26);
  Arreter->setEnabled(false);
  PanelTrouve = new QLabel(this);
  PanelTrouve->setGeometry(8, 86, 608, 20);
  PanelTrouve->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelTrouve->setAutoFillBackground(true);
  PanelTrouve->setStyleSheet(QStringLiteral("background: yellow"));
  ListeRecherche = new QTreeWidget(this);
  ListeRecherche->setGeometry(8, 110, 608, 286);
  ListeRecherche->setRootIsDecorated(false);
  ListeRecherche->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListeRecherche->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  ListeRecherche->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Dans le dossier"), QStringLiteral("Taille"),
                                   QStringLiteral("Modifié")});
  ListeRecherche->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  ListeRecherche->setIconSize(QSize(16, 16));
  ListeRecherche->installEventFilter(this);
  ListeRecherche->header()->setSectionsClickable(true);
  OuvrirFichier = new TVekSpeedButton(this);
  OuvrirFichier->setObjectName(QStringLiteral("OuvrirFichier"));
  OuvrirFichier->SetCaption(QStringLiteral("Ouvrir le fichier sélectionné"));
  OuvrirFichier->SetCaptionAlignment(taCenter);
  OuvrirFichier->setGeometry(8, 404, 240, 28);
  OuvrirFichier->setEnabled(false);
  Annuler = new QPushButton(QStringLiteral("Annuler"), this);
  Annuler->setGeometry(536, 404, 80, 28);
  // Wider for its texts: the count and the list across the whole width, the button on the right.
  ElargirAuxTextes(this);
  EditNom->setGeometry(ComboRech->x() + 2, ComboRech->y() + 2, ComboRech->width() - 22, ComboRech->height() - 4);
  // The geometry above is laid out for a width of 624. Whatever ElargirAuxTextes added is passed
  // on to the count, the list and the cancel button; this must come before the size is fixed and
  // the columns are measured.
  const int plus = width() - 624;
  for (QWidget* w : {static_cast<QWidget*>(PanelTrouve), static_cast<QWidget*>(ListeRecherche)}) w->resize(w->width() + plus, w->height());
  Annuler->move(Annuler->x() + plus, Annuler->y());
  setFixedSize(size());
  // 195 sets aside the 70 and 105 pixels of the last two columns plus 20 to spare. The rest is
  // shared one third to the name and two thirds to the folder.
  const int reste = ListeRecherche->width() - 2 * ListeRecherche->frameWidth() - 195;
  ListeRecherche->setColumnWidth(0, reste / 3);
  ListeRecherche->setColumnWidth(1, reste * 2 / 3);
  ListeRecherche->setColumnWidth(2, 70);
  ListeRecherche->setColumnWidth(3, 105);

  connect(Rechercher, &QPushButton::clicked, this, [this] { RechercherClick(); });
  connect(Arreter, &QPushButton::clicked, this, [this] { ArreterClick(); });
  connect(Annuler, &QPushButton::clicked, this, [this] { reject(); });
  // activated fires only when the user picks an entry, even the one already shown, so choosing the
  // same kind again restores its ending after the name was edited by hand.
  connect(ComboRech, &QComboBox::activated, this, [this](int i) { ComboRechChange(i); });
  connect(EditNom, &QLineEdit::textChanged, this, [this] { EditNomChange(); });
  connect(Lecteur, &QComboBox::currentIndexChanged, this, [this] { LecteurChange(); });
  connect(ListeRecherche, &QTreeWidget::itemSelectionChanged, this, [this] { ListeRechercheClick(); });
  connect(ListeRecherche, &QTreeWidget::itemDoubleClicked, this, [this] { OuvrirFichierClick(); });
  // Only column 0 can mean a rename; edits to the other columns' text are not acted on.
  connect(ListeRecherche, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) {
    if (c == 0) ListeRechercheEdited(i);
  });
  connect(ListeRecherche->header(), &QHeaderView::sectionClicked, this,
          [this](int c) { ListeRechercheColumnClick(c); });
  OuvrirFichier->OnClick = [this](TVekSpeedButton*) { OuvrirFichierClick(); };
  AfficheLeTitre();
  const QRect ecran = screen() != nullptr ? screen()->availableGeometry() : QRect();
  if (ecran.isValid()) move(ecran.center() - rect().center());
}

TRechercheFichiers::~TRechercheFichiers() {
  // A QFileIconProvider is not a QObject, so no parent releases it.
  delete Icones;
  if (TableRechercheFichiers != nullptr) DetruireTable(TableRechercheFichiers);
  TableRechercheFichiers = nullptr;
}

void TRechercheFichiers::reject() {
  // Closing during the walk would free what it fills.
  if (!EnCours) QDialog::reject();
}

void TRechercheFichiers::AfficheLeTitre() {
  TitreRecherche = QDir(Lecteur->currentText()).filePath(EditNom->text());
  setWindowTitle(Traduire("EcnRechCaption", QStringLiteral("Rechercher : Fichiers nommés ")) + TitreRecherche);
}

void TRechercheFichiers::ComboRechChange(int Index) {
  OuvrirFichier->setEnabled(false);
  // If the text changes, setText triggers EditNomChange, which refreshes the title and the search
  // button.
  EditNom->setText(MotifDuGenre(EditNom->text(), Index));
}

void TRechercheFichiers::EditNomChange() {
  OuvrirFichier->setEnabled(false);
  Rechercher->setEnabled(!EditNom->text().isEmpty() && !EnCours);
  AfficheLeTitre();
}

// Puts the search back in the title, where ListeRechercheClick may have written the selected file,
// and disables opening. It also runs when the root folder changes and when the list loses the
// focus.
void TRechercheFichiers::EditNomClick() {
  AfficheLeTitre();
  OuvrirFichier->setEnabled(false);
}

void TRechercheFichiers::LecteurChange() { EditNomClick(); }

// Only raises the flag. The walk tests it after its next round of events, so a folder being read
// is finished first.
void TRechercheFichiers::ArreterClick() {
  OuvrirFichier->setEnabled(false);
  RechercheArretee = true;
}

void TRechercheFichiers::RechercherClick() {
  if (EnCours || EditNom->text().isEmpty()) return;
  const QString motif = MotifRecherche(EditNom->text());
  // RechercheVek takes its pattern from the field, not from a parameter, so the completed one must
  // be written back: "lycee" becomes "lycee.kal" here.
  if (motif != EditNom->text()) EditNom->setText(motif);
  Arreter->setEnabled(true);
  Annuler->setEnabled(false);
  RechercheArretee = false;
  OuvrirFichier->setEnabled(false);
  RechercheGenerale(Lecteur->currentText());
}

QStringList TRechercheFichiers::SousDossiers(const QString& Dossier) {
  QStringList r;
  // Links are not followed: a link to a parent folder would never end.
  const QFileInfoList l = QDir(Dossier).entryInfoList(
      QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& i : l) {
    const QString p = i.absoluteFilePath();
    // Filtering the children is enough to keep a walk from "/" out of the system folders, since
    // nothing below them is then queued.
    if (!DossierSysteme(p)) r.append(p);
  }
  return r;
}

// Starts from an empty table and list, then walks one level at a time: List1 and List2 take turns
// as the level being read and the one being collected. With folders a and b under the root and c
// inside a, List1 is {a, b}, List2 becomes {c}, List1 then comes back empty and the loop ends.
void TRechercheFichiers::RechercheGenerale(const QString& Racine) {
  if (TableRechercheFichiers != nullptr) DetruireTable(TableRechercheFichiers);
  TableRechercheFichiers = nullptr;
  CreerTable(TableRechercheFichiers, 0, 4, "TableRechercheFichiers");
  TypeFichierTrouve* t = TableRechercheFichiers;
  // Index numbers follow the list's columns plus one, which ListeRechercheColumnClick relies on.
  for (uint32_t i = 1; i <= 4; ++i) DefinirIndex(t, i, 1, false);
  DefinirCle(t, 1, 1, &t->Nom, sizeof t->Nom, ComparaisonString);
  DefinirCle(t, 2, 1, &t->Dossier, sizeof t->Dossier, ComparaisonString);
  DefinirCle(t, 3, 1, &t->Taille, 4, ComparaisonEntiers);
  DefinirCle(t, 4, 1, &t->Date, 4, ComparaisonEntiers);
  // Must be emptied together with the table, or record numbers would no longer match positions in
  // Trouves.
  Trouves.clear();
  ListeRecherche->clear();
  FichiersTrouves = 0;
  DossiersParcourus = 0;
  EnCours = true;
  Rechercher->setEnabled(false);
  // Keeps the list in name order while matches arrive, and restores this order after a column
  // click in an earlier search switched it off.
  ListeRecherche->setSortingEnabled(true);
  ListeRecherche->sortByColumn(0, Qt::AscendingOrder);

  const QPointer<TRechercheFichiers> garde(this);
  QSet<QString> vus;  // a folder mounted twice is walked once
  auto parcourir = [&](QStringList& Source, QStringList& Cible) {
    Cible.clear();
    const QStringList dossiers = Source;  // the events handled below may reach the dialog
    for (const QString& d : dossiers) {
      // Lets clicks and repainting through. The dialog may be gone or the stop requested when it
      // returns, so both are tested before any member is used again.
      TraiterMessagesEnAttente();
      if (garde.isNull() || RechercheArretee) return false;
      const QString c = Canonique(d);
      if (c.isEmpty() || vus.contains(c)) continue;
      vus.insert(c);
      // Subfolders are queued before the folder's own files are listed; they are read in the next
      // round.
      Cible.append(SousDossiers(d));
      RechercheVek(d);
    }
    return true;
  };
  const QString racine = QDir(Racine).absolutePath();
  List1 = SousDossiers(racine);
  // The root is handled outside the lambda, so it is marked here by hand; otherwise a second mount
  // of it further down would be walked again.
  vus.insert(Canonique(racine));
  RechercheVek(racine);
  while (!List1.isEmpty()) {
    // The order of the two tests matters: when the lambda returns false the dialog may no longer
    // exist, and the short circuit then keeps List2 from being touched.
    if (!parcourir(List1, List2) || List2.isEmpty()) break;
    if (!parcourir(List2, List1)) break;
  }
  // From here on members are used again, so a destroyed dialog must leave first.
  if (garde.isNull()) return;
  EnCours = false;
  Annuler->setEnabled(true);
  Rechercher->setEnabled(!EditNom->text().isEmpty());
  Arreter->setEnabled(false);
  // A walk that runs to its end already shows its final count, written by the last RechercheVek.
  if (RechercheArretee) MontrerCompte(true);
}

void TRechercheFichiers::RechercheVek(const QString& Dossier) {
  // Links are left out here as well, so a linked file is listed only where it really lies. The
  // count advances even for a folder without matches.
  const QFileInfoList l = QDir(Dossier).entryInfoList(
      {EditNom->text()}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
      QDir::Name);
  for (const QFileInfo& i : l) AjouterUnFichierALaListe(Dossier, i.fileName());
  ++DossiersParcourus;
  MontrerCompte(false);
}

void TRechercheFichiers::MontrerCompte(bool Fin) {
  PanelTrouve->setText(QString::number(FichiersTrouves) +
                       Traduire("EcnRechFichiersTrouves", QStringLiteral(" fichier(s) trouvés sur ")) +
                       QString::number(DossiersParcourus) +
                       (Fin ? Traduire("EcnRechDossiersParcourusStop",
                                       QStringLiteral(" dossiers parcourus (recherche stoppée...)"))
                            : Traduire("EcnRechDossiersParcourus", QStringLiteral(" dossiers parcourus."))));
}

// Builds one row, both during the walk and when the list is rebuilt in another order. The texts
// are for display; later operations find the file through the two roles.
void TRechercheFichiers::AjouterElement(const Trouve& t) {
  auto* item = new QTreeWidgetItem;
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  item->setText(0, t.Nom);
  item->setText(1, t.Dossier);
  item->setText(2, TexteTailleFichier(t.Taille));
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  item->setText(3, QLocale().toString(QDateTime::fromSecsSinceEpoch(t.Date), QLocale::ShortFormat));
  item->setData(0, RoleDossier, t.Dossier);
  item->setData(0, RoleNom, t.Nom);
  item->setIcon(0, Icones->icon(QFileInfo(QDir(t.Dossier).filePath(t.Nom))));
  // The former value is put back rather than false, because ListeRechercheColumnClick calls this
  // with the flag already raised and needs it to stay so until its loop ends.
  const bool r = Reconstruction;
  Reconstruction = true;
  ListeRecherche->addTopLevelItem(item);
  Reconstruction = r;
}

void TRechercheFichiers::AjouterUnFichierALaListe(const QString& Dossier, const QString& Nom) {
  const QFileInfo info(QDir(Dossier).filePath(Nom));
  Trouve t{Nom, Dossier, info.size(), info.lastModified().toSecsSinceEpoch()};
  AjouterElement(t);
  ++FichiersTrouves;
  MontrerCompte(false);
  // The same buffer serves for every record, so it is cleared to leave nothing of the previous,
  // possibly longer, name in it.
  std::memset(static_cast<void*>(TableRechercheFichiers), 0, sizeof(TypeFichierTrouve));
  TableRechercheFichiers->Nom.Affecter(Nom);
  TableRechercheFichiers->Dossier.Affecter(Dossier);
  // The table holds 32-bit numbers. A file of 3,000,000,000 bytes is indexed as 2,147,483,647, yet
  // its full size is displayed because the row is built from the 64-bit value in t.
  TableRechercheFichiers->Taille = static_cast<int32_t>(std::clamp<int64_t>(t.Taille, 0, INT32_MAX));
  TableRechercheFichiers->Date = static_cast<int32_t>(std::clamp<qint64>(t.Date, INT32_MIN, INT32_MAX));
  AjouterEnregistrement(TableRechercheFichiers);
  // Must stay paired with AjouterEnregistrement above: one record, one element, in the same order.
  Trouves.push_back(t);
}

// Rebuilds the list by following the table's index for that column. The view's own sorting
// compares the displayed text, which would place "10 Ko" before "9 Ko"; the index on the size
// compares numbers. The view's sorting is switched off first, or it would rearrange the rows as
// they are added.
void TRechercheFichiers::ListeRechercheColumnClick(int Colonne) {
  if (TableRechercheFichiers == nullptr || Colonne < 0 || Colonne > 3) return;
  OuvrirFichier->setEnabled(false);
  ListeRecherche->setSortingEnabled(false);
  Reconstruction = true;
  ListeRecherche->clear();
  PremierEnregistrement(TableRechercheFichiers, static_cast<uint32_t>(Colonne + 1));
  while (StatutTable > 0) {
    const uint32_t n = NumeroEnregistrement(TableRechercheFichiers);
    // Record numbers start at 1, so record 1 is read from Trouves[0]; a number outside the vector
    // is passed over.
    if (n >= 1 && n <= Trouves.size()) AjouterElement(Trouves[n - 1]);
    EnregistrementSuivant(TableRechercheFichiers, static_cast<uint32_t>(Colonne + 1));
  }
  Reconstruction = false;
}

// Built from the stored name rather than the visible one, so it still leads to the file on disk
// while a new name is being typed or confirmed.
QString TRechercheFichiers::CheminElement(const QTreeWidgetItem* Item) {
  return QDir(Item->data(0, RoleDossier).toString()).filePath(Item->data(0, RoleNom).toString());
}

void TRechercheFichiers::ListeRechercheClick() {
  const QList<QTreeWidgetItem*> s = ListeRecherche->selectedItems();
  if (s.isEmpty()) return;
  // Selecting a row during a walk also stops it, so that the selected file can be acted on.
  RechercheArretee = true;
  const QString chemin = CheminElement(s.first());
  const QString bas = chemin.toLower();
  // Tested in lower case, so "BASE.KAL" can be opened like "base.kal".
  const bool ouvrable =
      bas.contains(QLatin1String(".kal")) || bas.contains(QLatin1String(".bak")) || bas.contains(QLatin1String(".tmp"));
  OuvrirFichier->setEnabled(ouvrable);
  if (!ouvrable) return;
  const QFileInfo info(chemin);
  // An empty file has no version to read and leaves the title unchanged.
  if (info.size() <= 0) return;
  QString legende = QStringLiteral("Sélection : ") + chemin;
  const QString version = VersionFichierBase(chemin);
  if (!version.isEmpty()) legende += QStringLiteral(" Version ") + version;
  setWindowTitle(legende);
}

void TRechercheFichiers::OuvrirFichierClick() {
  const QList<QTreeWidgetItem*> s = ListeRecherche->selectedItems();
  // A double click arrives here without passing through the button, so the button's state is
  // tested to refuse files that ListeRechercheClick did not accept.
  if (s.isEmpty() || !OuvrirFichier->isEnabled()) return;
  OuvrirBase(CheminElement(s.first()));
  // The dialog closes only when a base is loaded after the attempt; otherwise it stays open for
  // another choice.
  if (FichierKAL.Charge()) {
    MasquerFicheLogo();
    accept();
  }
}

namespace {
const QString MessageBaseOuverte() {
  return QStringLiteral("Ce fichier appartient à la base ouverte : il ne peut être ni supprimé ni renommé.");
}
}  // namespace

void TRechercheFichiers::SupprimerSelection() {
  const QList<QTreeWidgetItem*> s = ListeRecherche->selectedItems();
  if (s.isEmpty()) return;
  QTreeWidgetItem* item = s.first();
  const QString chemin = CheminElement(item);
  // Tested before the question, so the user is not asked to confirm something that will be
  // refused.
  if (FichierDeLaBaseOuverte(chemin)) {
    AfficherMessage(true, MessageBaseOuverte(), QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  const QString question =
      Traduire("EcnRechEcraser", QStringLiteral("Désirez-vous vraiment écraser le fichier")) + u'\n' + chemin;
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) != mrYes) return;
  // The file is removed outright, not moved to a wastebasket. The row goes only if the removal
  // succeeded.
  if (QFile::remove(chemin)) delete item;
  if (ListeRecherche->selectedItems().isEmpty()) OuvrirFichier->setEnabled(false);
}

// Called after the cell already shows the new text. The old name comes from RoleNom, and the
// checks run in order: file of the open base, valid name, confirmation, then the rename itself.
// Each of these three refusals puts the old name back.
void TRechercheFichiers::ListeRechercheEdited(QTreeWidgetItem* Item) {
  if (Reconstruction || Item == nullptr) return;
  const QString ancien = Item->data(0, RoleNom).toString();
  const QString nouveau = Item->text(0);
  if (nouveau == ancien) return;
  const QString dossier = Item->data(0, RoleDossier).toString();
  const QString ancienChemin = QDir(dossier).filePath(ancien);
  const QString nouveauChemin = QDir(dossier).filePath(nouveau);
  // Signals are blocked so that restoring the text does not report another edit of the same cell.
  auto remettre = [&] {
    const QSignalBlocker b(ListeRecherche);
    Item->setText(0, ancien);
  };
  if (FichierDeLaBaseOuverte(ancienChemin)) {
    remettre();
    AfficherMessage(true, MessageBaseOuverte(), QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  // A slash would move the file to another folder instead of renaming it, and "." and ".." stand
  // for folders.
  if (nouveau.trimmed().isEmpty() || nouveau.contains(u'/') || nouveau == QLatin1String(".") ||
      nouveau == QLatin1String("..")) {
    remettre();
    AfficherMessage(true, QStringLiteral("Nom de fichier incorrect : ") + nouveau, QString(), GenreAlerte,
                    Boutons({BoutonOK}));
    return;
  }
  const QString question = Traduire("EcnRechRenommer", QStringLiteral("Désirez-vous vraiment remplacer le nom du fichier")) +
                           u'\n' + ancienChemin + Traduire("EcnRechPar", QStringLiteral(" par ")) + u'\n' +
                           nouveauChemin;
  if (AfficherMessage(true, question, QString(), GenreConfirmation, Boutons({BoutonOui, BoutonNon})) != mrYes) {
    remettre();
    return;
  }
  // A rename never replaces a file.
  if (QFileInfo::exists(nouveauChemin) || !QFile::rename(ancienChemin, nouveauChemin)) {
    AfficherMessage(true, Traduire("EcnRechErreurRenommage", QStringLiteral("Erreur de renommage de fichier")),
                    QString(), GenreAlerte, Boutons({BoutonOK}));
    return;
  }
  const QSignalBlocker b(ListeRecherche);
  // Brings the stored name into line with the disk, so that CheminElement finds the renamed file
  // for opening, deletion or the next rename.
  Item->setData(0, RoleNom, nouveau);
}

bool TRechercheFichiers::eventFilter(QObject* Objet, QEvent* Evenement) {
  if (Objet == ListeRecherche) {
    // While a name is edited, the keys go to the editor, not to the list.
    if (Evenement->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evenement)->key() == Qt::Key_Delete) {
      SupprimerSelection();
      return true;
    }
    // Leaving the list for another control of the dialog; a question or a menu opened over
    // the dialog leaves the selection as it stands.
    if (Evenement->type() == QEvent::FocusOut) {
      const Qt::FocusReason raison = static_cast<QFocusEvent*>(Evenement)->reason();
      // Opening depends on the selection still being in force, so it is disabled here. The open
      // button does not take the focus; if it did, clicking it would come through here and disable
      // it before the click took effect.
      if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) EditNomClick();
    }
  }
  return QDialog::eventFilter(Objet, Evenement);
}

void AfficherRechercheFichiers() {
  // When a pending release is called off, the earlier dialog is deleted before the new one is
  // built. Its destructor frees the global table, which would otherwise happen while the new
  // dialog is using it.
  if (AnnulerLiberationFiche(FicheRecherche)) {
    delete FicheRecherche;
    FicheRecherche = nullptr;
  }
  FicheRecherche = new TRechercheFichiers;
  FicheRecherche->exec();
  LibererFicheDifferee(FicheRecherche, &FicheRecherche);
}
