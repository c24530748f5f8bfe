// Opens a base in a fresh process, then times what a user does next and waits for, and then a
// save of the base to a scratch file (the floor the benchmarks compare it with):
//   TravailApresOuverture <base> <dossier du programme> import
//     a one-line text import of a new student (the import guards the base as it writes):
//     "<import s> <sauvegarde s> 0";
//   TravailApresOuverture <base> <dossier du programme> fusion <copie>
//     one teacher's copy of that base merged into it: "<fusion s> <sauvegarde s> <octets de la copie>";
//   TravailApresOuverture <base> <dossier du programme> grille
//     ten students arrive during the year in the first student's class, then the grade grid of
//     one of its services is shown as the grade-entry screen shows it (its rows, its statistics,
//     the grades table readied for typing): "<affichage s> <sauvegarde s> <lignes>";
//   TravailApresOuverture <base> <dossier du programme> note
//     a student arrives in that class, then his first grade is typed into one of his empty
//     cells without the grid shown, then his second one: "<1re s> <sauvegarde s> <2e s>".
// Each on the system clock, written on standard output. The exit code is 0 when all was done.
#include "DemarrageModele.h"
#include "Lancement.h"

#include "KalAffNote.h"
#include "KalClasse.h"
#include "KalColon.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalImportASCII.h"
#include "KalNoteDEleve.h"
#include "KalService.h"
#include "KalTables.h"

#include "TableInd.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>

namespace {

// The first student's record, nullptr when there is none.
const TypeEleve* PremierEleve(uint32_t& Numero) {
  Numero = 1;
  while (Numero <= NumeroMaximalTable(TableEleves) && EnregistrementStocke(TableEleves, Numero) == nullptr) ++Numero;
  return static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, Numero));
}

// Nombre students who arrive in the first student's class during the year, and two assignments
// of that class: their cells are empty. Eleve: the last one. False when there are none.
bool Arrivees(uint32_t Nombre, uint32_t& Eleve, uint32_t (&Devoirs)[2]) {
  uint32_t premier = 0;
  const TypeEleve* modele = PremierEleve(premier);
  if (modele == nullptr) return false;
  int trouves = 0;
  for (uint32_t d = 1; d <= NumeroMaximalTable(TableDevoirs) && trouves < 2; ++d)
    if (EnregistrementStocke(TableDevoirs, d) != nullptr && EleveDansClasseDuDevoir(premier, d)) Devoirs[trouves++] = d;
  if (trouves < 2) return false;
  TypeEleve r = *modele;
  for (uint32_t k = 0; k < Nombre; ++k) {
    r.Nom.Affecter(QStringLiteral("NOUVEAU%1").arg(k + 1));
    r.Prenoms.Affecter(QStringLiteral("Arrivé"));
    if (!AjouterEleve(r, r.Annees[1].Classe)) return false;
  }
  Eleve = NumeroEnregistrement(TableEleves);
  return true;
}

bool Sauver(const QString& Dossier, double& Temps) {
  const double debut = TempsMonotone();
  const bool ecrite = EcrireBase(Dossier + QStringLiteral("/copie.kal"), false);
  Temps = TempsMonotone() - debut;
  return ecrite;
}

bool Noter(double (&Temps)[3]) {
  uint32_t eleve = 0, devoirs[2] = {};
  if (!Arrivees(1, eleve, devoirs)) return false;
  double* temps[2] = {&Temps[0], &Temps[2]};
  for (int k = 0; k < 2; ++k) {
    bool change = false;
    const double depart = TempsMonotone();
    const bool ok = EnregistrerNoteDEleve(eleve, devoirs[k], static_cast<int16_t>(1200 + 100 * k), change);
    *temps[k] = TempsMonotone() - depart;
    if (!ok || !change) return false;
  }
  return true;
}

bool AfficherGrille(double (&Temps)[3]) {
  uint32_t eleve = 0, devoirs[2] = {};
  if (!Arrivees(10, eleve, devoirs)) return false;
  const auto* devoir = static_cast<const TypeDevoir*>(EnregistrementStocke(TableDevoirs, devoirs[0]));
  const auto* service = static_cast<const TypeService*>(EnregistrementStocke(TableServices, devoir->Service));
  if (service == nullptr) return false;
  TypeTableauIndices classe;
  InitialiserEnsemble(classe);
  AjouterElement(service->Classe, classe);
  ContexteGrilleNotes contexte;
  GardeContexteGrille garde(&contexte);
  // As the grade-entry screen refreshes its grid for the service picked.
  const double debut = TempsMonotone();
  CalculerGrilleNotes(3, devoir->Service, classe, true, true);
  PreparerSaisieNotes();
  CalculerStatistiquesGrilleNotes();
  Temps[0] = TempsMonotone() - debut;
  Temps[2] = contexte.Lignes != nullptr ? NombreEnregistrements(contexte.Lignes) : 0;
  ViderGrilleNotes();
  LibererEnsemble(classe);
  return Temps[2] > 0;
}

bool Importer(double (&Temps)[3]) {
  const QStringList champs = {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe", "ColEleveClasse"};
  // The columns the import dialog shows, as a user chose them.
  if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  for (const QString& n : NomsColonnesGenre(GenreElevesImport))
    ModifierDrapeauxColonne(GenreElevesImport, n, champs.contains(n), ColonneAffichee);
  NumeroterColonnesAffichees(GenreElevesImport, champs);
  QString classe;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableClasses) && classe.isEmpty(); ++n)
    if (const auto* c = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, n))) classe = c->Nom.EnQString();
  const QString ligne = QStringLiteral("NOUVELLE;Élève;03/04/2010;F;") + classe + QStringLiteral("\r\n");
  const double debut = TempsMonotone();
  QStringList nonFaites;
  const int32_t faites = ImporterTexte(ligne, ImportEleves, u';', false, {}, &nonFaites);
  Temps[0] = TempsMonotone() - debut;
  if (faites != 1) std::fprintf(stderr, "%s\n", qPrintable(nonFaites.join(u'\n')));
  return faites == 1;
}

bool Fusionner(const QString& Copie, double (&Temps)[3]) {
  Temps[2] = static_cast<double>(QFile(Copie).size());
  const double debut = TempsMonotone();
  const bool fusionnee = ImporterCopieProfesseur(Copie);
  Temps[0] = TempsMonotone() - debut;
  return fusionnee && !EchecChargement;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Eskolan Etablissement Bench"));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4) return 2;
  const QString& dossier = arguments[2];
  DemarrerModele(dossier);
  if (!OuvrirBase(arguments[1])) {
    std::fprintf(stderr, "TravailApresOuverture : base non ouverte\n");
    return 1;
  }
  double temps[3] = {};
  const QString& mode = arguments[3];
  bool fait = mode == u"note"     ? Noter(temps)
              : mode == u"grille" ? AfficherGrille(temps)
              : mode == u"fusion" ? arguments.size() > 4 && Fusionner(arguments[4], temps)
                                  : Importer(temps);
  fait = fait && Sauver(dossier, temps[1]);
  if (!fait) std::fprintf(stderr, "TravailApresOuverture : %s non fait\n", qPrintable(mode));
  std::printf("%.9f %.9f %.9f\n", temps[0], temps[1], temps[2]);
  std::fflush(stdout);
  return fait ? 0 : 1;
}
