#include "Amovible.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

bool (*TestInstalle)(const QString&) = nullptr;

// The nearest existing folder of a path, so that a file about to be created is judged by its folder.
QString DossierExistant(const QString& Chemin) {
  QFileInfo info(Chemin);
  QString dossier = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  while (!dossier.isEmpty() && !QFileInfo::exists(dossier)) {
    QString parent = QFileInfo(dossier).absolutePath();
    if (parent == dossier) break;
    dossier = parent;
  }
  return dossier;
}

}  // namespace

QString PeripheriqueParent(const QString& Peripherique) {
  static const QRegularExpression avecP(QStringLiteral("^((?:mmcblk|nvme\\d+n|loop|md)\\d+)p\\d+$"));
  static const QRegularExpression chiffres(QStringLiteral("^([a-z]+)\\d+$"));
  QRegularExpressionMatch m = avecP.match(Peripherique);
  if (m.hasMatch()) return m.captured(1);
  if (Peripherique.startsWith(u"mmcblk") || Peripherique.startsWith(u"nvme") || Peripherique.startsWith(u"loop"))
    return Peripherique;
  m = chiffres.match(Peripherique);
  return m.hasMatch() ? m.captured(1) : Peripherique;
}

bool EstSurSupportAmovible(const QString& Chemin) {
  if (Chemin.isEmpty()) return false;
  if (TestInstalle != nullptr) return TestInstalle(Chemin);
  const QString dossier = DossierExistant(Chemin);
  // Most often the folder's device is a block device the system lists by number: its flag, or
  // for a partition its disk's, is read without going through the mount table.
  struct stat etat {};
  if (::stat(QFile::encodeName(dossier).constData(), &etat) == 0 && major(etat.st_dev) != 0) {
    const QString bloc = QStringLiteral("/sys/dev/block/%1:%2/").arg(major(etat.st_dev)).arg(minor(etat.st_dev));
    QFile drapeau(bloc + (QFileInfo::exists(bloc + QStringLiteral("partition")) ? QStringLiteral("../removable")
                                                                                    : QStringLiteral("removable")));
    if (drapeau.open(QIODevice::ReadOnly)) return drapeau.read(1) == "1";
  }
  QStorageInfo montage(dossier);
  if (!montage.isValid()) return false;
  QString peripherique = QString::fromUtf8(montage.device());
  if (!peripherique.startsWith(u"/dev/")) return false;  // tmpfs, network shares, overlays
  // Follow /dev/disk/by-* and mapper links to the kernel's name.
  peripherique = QFileInfo(peripherique).canonicalFilePath();
  QString nom = QFileInfo(peripherique).fileName();
  QFile drapeau(QStringLiteral("/sys/block/") + PeripheriqueParent(nom) + QStringLiteral("/removable"));
  if (!drapeau.open(QIODevice::ReadOnly)) return false;
  return drapeau.read(1) == "1";
}

void FixerTestAmovible(bool (*Test)(const QString&)) { TestInstalle = Test; }
