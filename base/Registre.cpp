/*
 * Stores and reads text values under backslash-separated paths, through QSettings on the user's
 * settings or on an INI file when one was given. Each call splits the path, opens its own
 * QSettings inside the group and closes it on return. Echec and Message are reset at the start of
 * each call, so they describe the latest one only.
 */
#include "Registre.h"

#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

// "Software\<organisation>\<application>\<group...>": the two names and the group path.
struct CleRegistre {
  QString Organisation;
  QString Application;
  QString Groupe;
};

// "Software\A\B\1.1\Session" gives organisation A, application B and group "1.1/Session". False
// when the first part is not "Software", in any case, or when fewer than three parts remain.
bool DecomposerCle(const QString& Chemin, CleRegistre& Cle) {
  QString chemin = Chemin;
  chemin.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Skipping empty parts makes a trailing or doubled backslash harmless.
  QStringList parties = chemin.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parties.size() < 3 || parties[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) != 0) return false;
  Cle.Organisation = parties[1];
  Cle.Application = parties[2];
  Cle.Groupe = parties.mid(3).join(QLatin1Char('/'));
  return true;
}

}  // namespace

TRegistre::TRegistre() = default;

TRegistre::TRegistre(const QString& Fichier) : FichierParametres(Fichier) {}

namespace {
// With a file, the organisation and application are not used: only the group separates the values
// there. Null when QSettings reports an error on opening.
std::unique_ptr<QSettings> OuvrirCle(const QString& Fichier, const CleRegistre& Cle) {
  std::unique_ptr<QSettings> reglages =
      Fichier.isEmpty() ? std::make_unique<QSettings>(QSettings::UserScope, Cle.Organisation, Cle.Application)
                        : std::make_unique<QSettings>(Fichier, QSettings::IniFormat);
  if (reglages->status() != QSettings::NoError) return nullptr;
  if (!Cle.Groupe.isEmpty()) reglages->beginGroup(Cle.Groupe);
  return reglages;
}
}  // namespace

void TRegistre::EcrireChaine(const QString& Chemin, const QString& Nom, const QString& Valeur) {
  Echec = false;
  Message.clear();
  CleRegistre cle;
  std::unique_ptr<QSettings> reglages;
  if (!DecomposerCle(Chemin, cle) || !(reglages = OuvrirCle(FichierParametres, cle))) {
    Echec = true;
    Message = QStringLiteral("Clé inaccessible : ") + Chemin;
    return;
  }
  // A value already stored is not written again: the file, its lock and its flush to the disk
  // are spared.
  const QVariant ancienne = reglages->value(Nom);
  // The type is tested as well because an absent value converts to empty text: without it, a first
  // write of an empty Valeur would be taken as already stored.
  if (ancienne.typeId() == QMetaType::QString && ancienne.toString() == Valeur) return;
  reglages->setValue(Nom, Valeur);
  // Writing out now lets status() report a failure to this caller, rather than leaving it to the
  // destructor.
  reglages->sync();
  if (reglages->status() != QSettings::NoError) {
    Echec = true;
    Message = QStringLiteral("Écriture impossible : ") + Chemin + QLatin1Char('\\') + Nom;
  }
}

void TRegistre::LireChaine(const QString& Chemin, const QString& Nom, QString& Valeur) {
  Valeur.clear();
  Echec = false;
  Message.clear();
  CleRegistre cle;
  std::unique_ptr<QSettings> reglages;
  if (!DecomposerCle(Chemin, cle) || !(reglages = OuvrirCle(FichierParametres, cle))) {
    Echec = true;
    Message = QStringLiteral("Clé inaccessible : ") + Chemin;
    return;
  }
  // Tells an absent value from one stored empty: both leave Valeur empty, but only the absent one
  // sets Echec.
  if (!reglages->contains(Nom)) {
    Echec = true;
    Message = QStringLiteral("Valeur absente : ") + Chemin + QLatin1Char('\\') + Nom;
    return;
  }
  Valeur = reglages->value(Nom).toString();
}
