// Opens a base in a fresh process, then times what a user does next and waits for:
//   TravailApresOuverture <base> <dossier du programme> note
//     the first grade of a student who arrived during the year, typed after the open, then his
//     second one, after the preparation the grid's display makes: "<1re s> <2e s> <préparation s>";
//   TravailApresOuverture <base> <dossier du programme> import
//     a save of the base to a scratch file, then a one-line text import of a new student into
//     it (the import first guards the whole base): "<import s> <sauvegarde s> 0".
// Each on the system clock, written on standard output. The exit code is 0 when all was done.
#include "DemarrageModele.h"
#include "Lancement.h"

#include "KalClasse.h"
#include "KalColon.h"
#include "KalDevoir.h"
#include "KalEleve.h"
#include "KalFichier.h"
#include "KalImportASCII.h"
#include "KalNoteDEleve.h"
#include "KalTables.h"

#include "TableInd.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>

namespace {

// A student who arrives in the first student's class during the year, and two assignments of
// that class: his cells are empty. False when there are none.
bool CellulesVides(uint32_t& Eleve, uint32_t (&Devoirs)[2]) {
  uint32_t premier = 1;
  while (premier <= NumeroMaximalTable(TableEleves) && EnregistrementStocke(TableEleves, premier) == nullptr) ++premier;
  const auto* modele = static_cast<const TypeEleve*>(EnregistrementStocke(TableEleves, premier));
  if (modele == nullptr) return false;
  int trouves = 0;
  for (uint32_t d = 1; d <= NumeroMaximalTable(TableDevoirs) && trouves < 2; ++d)
    if (EnregistrementStocke(TableDevoirs, d) != nullptr && EleveDansClasseDuDevoir(premier, d)) Devoirs[trouves++] = d;
  TypeEleve r = *modele;
  r.Nom.Affecter(QStringLiteral("NOUVEAU"));
  r.Prenoms.Affecter(QStringLiteral("Arrivé"));
  if (trouves < 2 || !AjouterEleve(r, r.Annees[1].Classe)) return false;
  Eleve = NumeroEnregistrement(TableEleves);
  return true;
}

bool Noter(double (&Temps)[3]) {
  uint32_t eleve = 0, devoirs[2] = {};
  if (!CellulesVides(eleve, devoirs)) return false;
  // The grid of his class shown, where the grades are typed.
  const double debut = TempsMonotone();
  PreparerSaisieNotes();
  Temps[2] = TempsMonotone() - debut;
  for (int k = 0; k < 2; ++k) {
    bool change = false;
    const double depart = TempsMonotone();
    const bool ok = EnregistrerNoteDEleve(eleve, devoirs[k], static_cast<int16_t>(1200 + 100 * k), change);
    Temps[k] = TempsMonotone() - depart;
    if (!ok || !change) return false;
  }
  return true;
}

bool Importer(const QString& Dossier, double (&Temps)[3]) {
  const QStringList champs = {"ColEleveNom", "ColElevePrenom", "ColEleveNaissance", "ColEleveSexe", "ColEleveClasse"};
  // The columns the import dialog shows, as a user chose them.
  if (TableColonnes == nullptr) ConstruireCatalogueColonnes();
  for (const QString& n : NomsColonnesGenre(GenreElevesImport))
    ModifierDrapeauxColonne(GenreElevesImport, n, champs.contains(n), ColonneAffichee);
  NumeroterColonnesAffichees(GenreElevesImport, champs);
  QString classe;
  for (uint32_t n = 1; n <= NumeroMaximalTable(TableClasses) && classe.isEmpty(); ++n)
    if (const auto* c = static_cast<const TypeClasse*>(EnregistrementStocke(TableClasses, n))) classe = c->Nom.EnQString();
  double debut = TempsMonotone();
  if (!EcrireBase(Dossier + QStringLiteral("/copie.kal"), false)) return false;
  Temps[1] = TempsMonotone() - debut;
  const QString ligne = QStringLiteral("NOUVELLE;Élève;03/04/2010;F;") + classe + QStringLiteral("\r\n");
  debut = TempsMonotone();
  QStringList nonFaites;
  const int32_t faites = ImporterTexte(ligne, ImportEleves, u';', false, {}, &nonFaites);
  Temps[0] = TempsMonotone() - debut;
  if (faites != 1) std::fprintf(stderr, "%s\n", qPrintable(nonFaites.join(u'\n')));
  return faites == 1;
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
  const bool fait = arguments[3] == u"note" ? Noter(temps) : Importer(dossier, temps);
  if (!fait) std::fprintf(stderr, "TravailApresOuverture : %s non fait\n", qPrintable(arguments[3]));
  std::printf("%.9f %.9f %.9f\n", temps[0], temps[1], temps[2]);
  std::fflush(stdout);
  return fait ? 0 : 1;
}
