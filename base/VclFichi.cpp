/*
 * Keeps one file's state and runs its callbacks inside the setters, then gives path helpers that
 * work without that object. Setters with an event store the value first, so a handler reads the
 * new state and setting it again stops there. RepertoireExecutable passes the running program's
 * folder to ChoisirRepertoireExecutable, which decides.
 */
#include "VclFichi.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QCoreApplication>

TFichier::TFichier(QObject* Proprietaire) : QObject(Proprietaire) {}

TFichier::~TFichier() {
  // Silently: the owner may already be half destroyed.
  OnCharge = nullptr;
  OnModifie = nullptr;
  OnNomFichier = nullptr;
  FConsulte = FCharge = FModifie = false;
}

void TFichier::FixerCharge(bool Valeur) {
  if (Valeur == FCharge) return;
  FCharge = Valeur;
  if (OnCharge) OnCharge(this);
  // Last, so an OnCharge handler can still see whether the file being unloaded was modified.
  if (!Valeur) FixerModifie(false);
}

void TFichier::FixerModifie(bool Valeur) {
  if (Valeur == FModifie) return;
  FModifie = Valeur;
  if (OnModifie) OnModifie(this);
}

void TFichier::FixerRepertoire(const QString& Valeur) {
  if (Valeur.size() > 1 && Valeur.endsWith(QLatin1Char('/')))
    FRepertoire = Valeur.left(Valeur.size() - 1);
  else
    FRepertoire = Valeur;
}

void TFichier::FixerNomFichier(const QString& Valeur) {
  if (Valeur == FNomFichier) return;
  FNomFichier = Valeur;
  if (OnNomFichier) OnNomFichier(this);
}

void ConcatenerChemin(QString& Resultat, const QString& Dossier, const QString& Nom) {
  if (Dossier.isEmpty()) {
    Resultat = Nom;
    return;
  }
  // The root "/" becomes empty here, so "/" and "x" give "/x", not "//x".
  QString dossier = Dossier.endsWith(QLatin1Char('/')) ? Dossier.left(Dossier.size() - 1) : Dossier;
  Resultat = dossier + QLatin1Char('/') + Nom;
}

bool CheminExiste(const QString& Chemin) {
  if (Chemin.isEmpty() || Chemin.endsWith(QLatin1Char('/'))) return true;
  QFileInfo info(Chemin);
  // exists() follows links, so a link whose target is gone counts only through isSymLink().
  return info.exists() || info.isSymLink();
}

QString NomFichierPortable(const QString& Texte) {
  QString nom = Texte;
  for (QChar& c : nom)
    if (QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = QLatin1Char('-');
  // Blank runs shrink to one: "a/b  c. ." is now "a-b c. .", and the loop below leaves "a-b c".
  nom = nom.simplified();
  while (nom.endsWith(QLatin1Char('.')) || nom.endsWith(QLatin1Char(' '))) nom.chop(1);
  return nom;
}

QString ChoisirRepertoireExecutable(const QString& DossierProgramme) {
  QFileInfo info(DossierProgramme);
  if (!DossierProgramme.isEmpty() && info.isDir() && info.isWritable()) return QDir::cleanPath(info.absoluteFilePath());
  QString donnees = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(donnees);
  return QDir::cleanPath(donnees);
}

QString RepertoireExecutable() {
  // applicationDirPath() needs an application object; without one, the empty name leads to the
  // data folder.
  return ChoisirRepertoireExecutable(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}
