// The start-up the program's model gets, for the benchmarks that start the model without its
// windows: the program's folder and settings, the establishment account read (a first start
// writes the default one), and the shell's answer for the establishment password taken from
// that account, as the program's shell gives it.
#pragma once

#include "EcnCompteEtablissement.h"
#include "KalShell.h"

#include "ParamRegistre.h"

#include <QString>

class TShellCompteEtablissement : public TInterfaceShell {
 public:
  void LireMotDePasseEtablissement(TypeMotDePasseCode& Bloc) override { LireMotDePasseEtablissementCompte(Bloc); }
};

inline void DemarrerModele(const QString& Dossier) {
  static TShellCompteEtablissement shell;
  FixerRepertoireProgramme(Dossier);
  InitialiserRegistre(InitialiserVersion, Dossier + QStringLiteral("/reglages.ini"));
  ChargerComptes();
  FixerInterfaceShell(&shell);
}
