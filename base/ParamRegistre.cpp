/*
 * Reads and writes the program's settings as text under RacineRegistre, through the single
 * Registre object. InitialiserRegistre must come first, since it makes that object and the root;
 * without it, writes are dropped and reads give empty text. Registre->Echec carries the outcome of
 * a read up through LireBaseRecente to its callers, so it has to be consulted before the next
 * access resets it. The two-digit-year window is computed at initialisation and not stored.
 */
#include "ParamRegistre.h"

#include "VclFichi.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

QString RacineRegistre;
std::unique_ptr<TRegistre> Registre;
int FenetreAnneesDeuxChiffres = 50;

namespace {

const QString CleSession = QStringLiteral("Session");
const QString CleFenetrePrincipale = QStringLiteral("Main Window");

void EcrireFenetre(const QString& Nom, const QString& Valeur) {
  if (Registre) Registre->EcrireChaine(RacineRegistre + CleFenetrePrincipale, Nom, Valeur);
}

// False when the value is absent as well as when the key cannot be opened, so callers can keep
// their own default.
bool LireFenetre(const QString& Nom, QString& Valeur) {
  Valeur.clear();
  if (!Registre) return false;
  Registre->LireChaine(RacineRegistre + CleFenetrePrincipale, Nom, Valeur);
  return !Registre->Echec;
}

// The folder part of a path, with its trailing "/" ("" when there is none).
QString DossierDe(const QString& Chemin) { return Chemin.left(Chemin.lastIndexOf(QLatin1Char('/')) + 1); }

// The extension of the file name, from its last "." ("" when there is none).
QString ExtensionDe(const QString& Chemin) {
  int point = Chemin.lastIndexOf(QLatin1Char('.'));
  // A dot counts only after the last "/": "/a.b/base" has no extension, "/a/base.x" has ".x".
  return point > Chemin.lastIndexOf(QLatin1Char('/')) ? Chemin.mid(point) : QString();
}

}  // namespace

void InitialiserVersion(TypeVersion& Version) {
  Version.Nom = QStringLiteral("Eskolan Etablissement");
  Version.Majeure = 1;
  Version.Mineure = 1;
  Version.Revision = 1;
  Version.Construction = 3;
}

void InitialiserRegistre(ProcedureVersion Version, const QString& FichierParametres) {
  Registre = FichierParametres.isEmpty() ? std::make_unique<TRegistre>()
                                         : std::make_unique<TRegistre>(FichierParametres);
  TypeVersion version;
  if (Version) Version(version);
  // Only the major and minor numbers enter the root, so a change of Revision or Construction alone
  // still finds the same settings.
  RacineRegistre = QStringLiteral("Software\\Orvane\\%1\\%2.%3\\")
                       .arg(version.Nom)
                       .arg(version.Majeure)
                       .arg(version.Mineure);
  LireAnneePivot();
}

void LibererRegistre() { Registre.reset(); }

void EcrireParametreSession(const QString& Nom, const QString& Valeur) {
  if (Registre) Registre->EcrireChaine(RacineRegistre + CleSession, Nom, Valeur);
}

void LireParametreSession(const QString& Nom, QString& Valeur) {
  Valeur.clear();
  if (!Registre) return;
  Registre->LireChaine(RacineRegistre + CleSession, Nom, Valeur);
  if (Registre->Echec) Valeur.clear();
}

void LireBaseRecente(int n, QString& Chemin) { LireParametreSession(QStringLiteral("Base %1").arg(n), Chemin); }

void AjouterBaseRecente(const QString& Chemin) {
  if (!Registre) return;
  QString precedente;
  // Each turn writes the previous entry one place lower. Adding C to A, B, C writes A in place 2
  // and B in place 3, stops there because C was found, then puts C first: C, A, B. With five other
  // entries, the fifth is dropped.
  for (int i = 1; i <= 5; ++i) {
    QString courante;
    LireBaseRecente(i, courante);
    // Paths are compared exactly: names differing in case are different files here.
    bool arret = Registre->Echec || courante.isEmpty() || courante == Chemin;
    // Already the most recent: the list stays as it is.
    if (i == 1 && !Registre->Echec && courante == Chemin) return;
    // This write resets Registre->Echec, which is why arret is worked out before it.
    if (i > 1) EcrireParametreSession(QStringLiteral("Base %1").arg(i), precedente);
    if (arret) break;
    precedente = courante;
  }
  EcrireParametreSession(QStringLiteral("Base 1"), Chemin);
}

void CheminParDefaut(const QString& Extension, const QString& SousDossier, QString& Chemin) {
  QString extension = Extension.startsWith(QLatin1Char('.')) ? Extension : QLatin1Char('.') + Extension;
  LireBaseRecente(1, Chemin);
  // Echec still reflects the read of "Base 1" just above: no recent base means starting from the
  // program's folder.
  if (!Registre || Registre->Echec) {
    QString dossier = RepertoireExecutable();
    if (!dossier.endsWith(QLatin1Char('/'))) dossier += QLatin1Char('/');
    Chemin = dossier + SousDossier + QLatin1Char('*') + extension;
  } else if (ExtensionDe(Chemin).compare(extension, Qt::CaseInsensitive) != 0 && !QFileInfo(Chemin).isFile()) {
    Chemin = DossierDe(Chemin) + QLatin1Char('*') + extension;
  }
  // This check covers all the cases above: a folder that no longer exists, or a path without one,
  // leaves the pattern alone.
  QString dossier = DossierDe(Chemin);
  if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) Chemin = QLatin1Char('*') + extension;
}

void RestaurerFenetrePrincipale(PlacementFenetre& Fenetre, const QRect& Ecran) {
  // Valeur is written only on success, so each bound falls back separately to the window's present
  // one.
  auto lireEntier = [](const QString& Nom, int& Valeur, int Minimum) {
    QString texte;
    if (!LireFenetre(Nom, texte)) return;
    bool ok = false;
    int v = texte.trimmed().toInt(&ok);
    if (ok && v >= Minimum) Valeur = v;
  };
  int gauche = Fenetre.Bornes.left(), haut = Fenetre.Bornes.top();
  int largeur = Fenetre.Bornes.width(), hauteur = Fenetre.Bornes.height();
  constexpr int SansMinimum = std::numeric_limits<int>::min();
  lireEntier(QStringLiteral("Left"), gauche, SansMinimum);
  lireEntier(QStringLiteral("Top"), haut, SansMinimum);
  lireEntier(QStringLiteral("Width"), largeur, 1);
  lireEntier(QStringLiteral("Height"), hauteur, 1);
  if (Ecran.isValid()) {
    // A window saved on a larger screen would leave its buttons out of sight.
    largeur = std::min(largeur, Ecran.width());
    hauteur = std::min(hauteur, Ecran.height());
    // The size is cut first so that the upper limit is not below the lower one, as std::clamp
    // requires. On a screen from 0, 1920 wide, a window 1000 wide stored at 1500 moves to 920.
    gauche = std::clamp(gauche, Ecran.left(), Ecran.left() + Ecran.width() - largeur);
    haut = std::clamp(haut, Ecran.top(), Ecran.top() + Ecran.height() - hauteur);
  }
  Fenetre.Bornes = QRect(gauche, haut, largeur, hauteur);
  QString pleinEcran;
  Fenetre.Maximisee = !(LireFenetre(QStringLiteral("FullSize"), pleinEcran) && pleinEcran == QLatin1String("0"));
}

void SauverFenetrePrincipale(const PlacementFenetre& Fenetre) {
  EcrireFenetre(QStringLiteral("FullSize"), Fenetre.Maximisee ? QStringLiteral("1") : QStringLiteral("0"));
  // Leaving here keeps the stored bounds of the last save made while the window was not maximised.
  if (Fenetre.Maximisee) return;
  EcrireFenetre(QStringLiteral("Top"), QString::number(Fenetre.Bornes.top()));
  EcrireFenetre(QStringLiteral("Left"), QString::number(Fenetre.Bornes.left()));
  EcrireFenetre(QStringLiteral("Height"), QString::number(Fenetre.Bornes.height()));
  EcrireFenetre(QStringLiteral("Width"), QString::number(Fenetre.Bornes.width()));
}

void LireAnneePivot() { LireAnneePivot(QDate::currentDate().year(), AnneeMaxDeuxChiffres); }

void LireAnneePivot(int AnneeCourante, int AnneeMax) {
  FenetreAnneesDeuxChiffres = 50;
  // With 2024 and 2050 the window is 74, and 2024 - 74 puts the pivot at 1950; the pivot is thus
  // AnneeMax - 100 whatever the current year.
  if (AnneeMax > 0) FenetreAnneesDeuxChiffres = AnneeCourante - AnneeMax + 100;
}

// Places the year in the hundred years that start at the pivot. With a pivot of 1950, 50 gives
// 1950, while 49 gives 1949, which is below it and becomes 2049. Years outside 0 to 99 come back
// unchanged.
int AnneeSurQuatreChiffres(int Annee, int AnneeCourante) {
  if (Annee < 0 || Annee >= 100) return Annee;
  int pivot = AnneeCourante - FenetreAnneesDeuxChiffres;
  int annee = pivot / 100 * 100 + Annee;
  if (annee < pivot) annee += 100;
  return annee;
}
