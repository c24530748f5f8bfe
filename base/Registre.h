// The registry object: per-user string values under a key path such as
// "Software\Orvane\Eskolan Etablissement\1.1\Session", kept with QSettings
// (organisation "Orvane", application "Eskolan Etablissement", group "1.1/Session").
#pragma once

#include <QString>

class TRegistre {
 public:
  // The user's settings.
  TRegistre();
  // An INI file in place of the user's settings (tests, scratch locations).
  explicit TRegistre(const QString& FichierParametres);

  // Clears Echec; sets it when the key cannot be opened or the value cannot be written.
  void EcrireChaine(const QString& Chemin, const QString& Nom, const QString& Valeur);
  // Valeur := empty; clears Echec; sets it when the key or the value is missing or unreadable.
  void LireChaine(const QString& Chemin, const QString& Nom, QString& Valeur);

  bool Echec = false;
  QString Message;  // what failed last

 private:
  QString FichierParametres;
};
