// The program's per-user settings: the version from which the settings root is made, the
// session values (recent bases, last folders), the main window's placement and the
// two-digit-year window.
#pragma once

#include "Registre.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

struct TypeVersion {
  QString Nom;  // the product edition
  int32_t Majeure = 0;
  int32_t Mineure = 0;
  int32_t Revision = 0;
  int32_t Construction = 0;
};
void InitialiserVersion(TypeVersion& Version);
using ProcedureVersion = void (*)(TypeVersion&);

// "Software\Orvane\Eskolan Etablissement\1.1\", built by InitialiserRegistre.
extern QString RacineRegistre;
// The one registry object, made by InitialiserRegistre.
extern std::unique_ptr<TRegistre> Registre;

// FichierParametres: an INI file in place of the user's settings (tests); empty for the user's.
void InitialiserRegistre(ProcedureVersion Version, const QString& FichierParametres = QString());
void LibererRegistre();

void EcrireParametreSession(const QString& Nom, const QString& Valeur);
void LireParametreSession(const QString& Nom, QString& Valeur);  // empty when missing

// "Base 1" (newest) to "Base 5"; Registre->Echec tells whether the value existed.
void LireBaseRecente(int n, QString& Chemin);
// Puts the path at the top of the recent list, moving the entries above its old place
// (or above the first empty one) down by one.
void AjouterBaseRecente(const QString& Chemin);
// The starting path of a file dialog: the most recent base, its folder with "*" + extension,
// the program's folder with the subfolder and "*" + extension, or "*" + extension alone.
void CheminParDefaut(const QString& Extension, const QString& SousDossier, QString& Chemin);

// What the settings need of the main window.
struct PlacementFenetre {
  QRect Bornes;
  bool Maximisee = false;
};
// From the present bounds, each stored bound replaces its own; maximised unless "FullSize" is "0".
// A stored value that is not an integer, or a width or height below 1, is passed over. Given the
// screen's free area, the bounds are then cut to its size and moved inside it.
void RestaurerFenetrePrincipale(PlacementFenetre& Fenetre, const QRect& Ecran = QRect());
void SauverFenetrePrincipale(const PlacementFenetre& Fenetre);

// Two-digit years: the number of years before the current year from which a two-digit
// year is placed in the century.
extern int FenetreAnneesDeuxChiffres;
// Stands for the desktop's "latest year of a two-digit year" setting, which Linux does not
// have: two-digit years read as 1950 to 2049, as ChaineEnDate reads them.
constexpr int AnneeMaxDeuxChiffres = 2050;
// Window := 50, then AnneeCourante - AnneeMax + 100 when a latest year is given (above 0).
void LireAnneePivot();
void LireAnneePivot(int AnneeCourante, int AnneeMax);
// The four-digit year of a two-digit year under the current window.
int AnneeSurQuatreChiffres(int Annee, int AnneeCourante);
