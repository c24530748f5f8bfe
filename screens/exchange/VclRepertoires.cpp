/*
 * Fills a folder list and a volume combo from the file system and reports the user's choices
 * through OnChange callbacks. Opening a row goes through Ouvrir to SetDirectory, which checks the
 * folder, rebuilds the rows and then calls OnChange. The combo reads the mounted volumes again on
 * each Actualiser, with its own callback held back meanwhile.
 */
#include "VclRepertoires.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>

#include <algorithm>

TDirectoryListBox::TDirectoryListBox(QWidget* Parent) : QListWidget(Parent) {
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { Ouvrir(i); });
}

bool TDirectoryListBox::SetDirectory(const QString& Chemin) {
  const QFileInfo info(Chemin);
  if (Chemin.isEmpty() || !info.isDir()) return false;
  FDirectory = QDir::cleanPath(info.absoluteFilePath());
  Remplir();
  if (OnChange) OnChange();
  return true;
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* Event) {
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && currentItem() != nullptr) {
    Ouvrir(currentItem());
    return;
  }
  QListWidget::keyPressEvent(Event);
}

void TDirectoryListBox::Ouvrir(QListWidgetItem* Item) {
  if (Item == nullptr) return;
  // The path is copied out before SetDirectory, whose refill clears the list and deletes Item.
  // Opening the folder already current does nothing, so OnChange is not called.
  const QString chemin = Item->data(Qt::UserRole).toString();
  if (chemin != FDirectory) SetDirectory(chemin);
}

void TDirectoryListBox::Remplir() {
  clear();
  // The ancestors from the root, each one step further in.
  QStringList chemins;
  for (QDir d(FDirectory);;) {
    chemins.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  // Each level indents by two spaces: for /home/ana the rows are /, then home after 2 spaces, ana
  // after 4, and the sub-folders of ana after 6.
  int niveau = 0;
  QListWidgetItem* courant = nullptr;
  for (const QString& c : chemins) {
    const QString nom = QDir(c).isRoot() ? c : QFileInfo(c).fileName();
    auto* item = new QListWidgetItem(QString(niveau * 2, QLatin1Char(' ')) + nom, this);
    item->setData(Qt::UserRole, c);
    courant = item;
    ++niveau;
  }
  QStringList sous = QDir(FDirectory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& s : sous) {
    auto* item = new QListWidgetItem(QString(niveau * 2, QLatin1Char(' ')) + s, this);
    item->setData(Qt::UserRole, QDir(FDirectory).absoluteFilePath(s));
  }
  setCurrentItem(courant);
}

TDriveComboBox::TDriveComboBox(QWidget* Parent) : QComboBox(Parent) {
  connect(this, &QComboBox::activated, this, [this](int i) {
    if (!FMiseAJour && OnChange && i >= 0) OnChange(itemData(i).toString());
  });
}

void TDriveComboBox::Actualiser(const QString& Chemin) {
  FMiseAJour = true;
  clear();
  QStringList racines;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady()) racines << v.rootPath();
  racines.removeDuplicates();
  std::sort(racines.begin(), racines.end());
  for (const QString& r : racines) addItem(r, r);
  // The longest root that holds the folder.
  const QString chemin = QDir::cleanPath(Chemin);
  int choisi = -1;
  qsizetype longueur = -1;
  for (int i = 0; i < count(); ++i) {
    const QString r = itemData(i).toString();
    // The root / is tested apart, since adding a slash would make it //, which does not start
    // /home. The added slash keeps /mnt/a from claiming /mnt/ab; among matches such as / and
    // /home, the longer wins.
    const bool contient = r == QStringLiteral("/") || chemin == r || chemin.startsWith(r + QLatin1Char('/'));
    if (contient && r.size() > longueur) {
      choisi = i;
      longueur = r.size();
    }
  }
  setCurrentIndex(choisi);
  FMiseAJour = false;
}

QString TDriveComboBox::Drive() const { return currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString(); }
