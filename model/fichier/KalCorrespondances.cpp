/*
 * Keeps two in-memory indexed tables for merging teacher copies into the open base, one
 * translating old identifiers into new ones and one listing the copies retained by the running
 * command. An import goes in two passes: the files are examined before the first merge, so a
 * teacher's older copy is dropped without having touched the base. Both tables are used through
 * their record buffer, filled before a search and read after it, with the outcome in the global
 * StatutTable. The last function marks what a teacher may see, using the service walk that also
 * collects copies.
 */
#include "KalCorrespondances.h"

#include "KalDonneesProfesseur.h"
#include "KalFichier.h"
#include "KalClasse.h"
#include "KalProfesseur.h"
#include "KalService.h"

#include "Comparai.h"
#include "Interaction.h"
#include "ParamRegistre.h"
#include "Stockage.h"
#include "TableInd.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

TypeCorrespondance* TableCorrespondances = nullptr;

void DetruireTableCorrespondances() {
  if (TableCorrespondances != nullptr) {
    DetruireTable(TableCorrespondances);
    TableCorrespondances = nullptr;
  }
}

void CreerTableCorrespondances() {
  DetruireTableCorrespondances();
  CreerTable(TableCorrespondances, 0, 1);
  // The section comes first in the key and the old identifier second, so the same number can
  // appear in two sections with different counterparts.
  DefinirIndex(TableCorrespondances, 1, 2, true);
  DefinirCle(TableCorrespondances, 1, 1, &TableCorrespondances->Table, 4, ComparaisonCardinaux);
  DefinirCle(TableCorrespondances, 1, 2, &TableCorrespondances->AncienIdentifiant, 4, ComparaisonCardinaux);
}

void AjouterCorrespondance(int32_t Table, uint32_t AncienIdentifiant, uint32_t NouvelIdentifiant) {
  if (TableCorrespondances == nullptr) return;
  TableCorrespondances->Table = static_cast<uint32_t>(Table);
  TableCorrespondances->AncienIdentifiant = AncienIdentifiant;
  TableCorrespondances->NouvelIdentifiant = NouvelIdentifiant;
  AjouterEnregistrement(TableCorrespondances);
}

// Identifiant changes only on success: with (section 3, 17) -> 42 stored, 17 becomes 42, while 17
// looked up in another section stays 17 and gives false. A stored 0 also gives true, so callers
// must test the identifier as well as the result.
bool TraduireIdentifiant(uint32_t& Identifiant, int32_t Table) {
  if (TableCorrespondances == nullptr) return false;
  TableCorrespondances->Table = static_cast<uint32_t>(Table);
  TableCorrespondances->AncienIdentifiant = Identifiant;
  ChercherCle(TableCorrespondances, 1);
  if (StatutTable != StatutTrouve) return false;
  Identifiant = TableCorrespondances->NouvelIdentifiant;
  return true;
}

TypeBilanFusion BilanFusion;

TypeCopieRetenue* TableCopiesRetenues = nullptr;
QStringList CheminsCopiesRetenues;
bool ImportationMultiple = false;

void CreerTableCopiesRetenues() {
  DetruireTableCopiesRetenues();
  CreerTable(TableCopiesRetenues, 0, 1);
  DefinirIndex(TableCopiesRetenues, 1, 1, true);
  DefinirCle(TableCopiesRetenues, 1, 1, &TableCopiesRetenues->Proprietaire, 4, ComparaisonCardinaux);
}

void DetruireTableCopiesRetenues() {
  if (TableCopiesRetenues != nullptr) {
    DetruireTable(TableCopiesRetenues);
    TableCopiesRetenues = nullptr;
  }
  CheminsCopiesRetenues.clear();
}

void RetenirCopie(uint32_t Proprietaire, uint32_t Generation, const QString& Chemin) {
  if (TableCopiesRetenues == nullptr) return;
  TableCopiesRetenues->Proprietaire = Proprietaire;
  ChercherCle(TableCopiesRetenues, 1);
  if (StatutTable != StatutTrouve) {
    TableCopiesRetenues->Proprietaire = Proprietaire;
    TableCopiesRetenues->Generation = Generation;
    // Taken before the append, the size is the index the path is about to get: 2 for the third
    // path.
    TableCopiesRetenues->Chemin = static_cast<uint32_t>(CheminsCopiesRetenues.size());
    CheminsCopiesRetenues.append(Chemin);
    AjouterEnregistrement(TableCopiesRetenues);
    return;
  }
  // With long names a kept 3 gives way to 5 but not to another 3. With short names the comparison
  // is overridden: a kept 0 is not replaced by 4, and an offered 0 replaces a kept 4.
  const uint32_t retenue = TableCopiesRetenues->Generation;
  bool remplacer = Generation > retenue;
  // Short names carry no counter: a copy without one is the one to keep.
  if (NomFichierDOS != 0 && retenue == 0) remplacer = false;
  if (NomFichierDOS != 0 && Generation == 0) remplacer = true;
  if (!remplacer) return;
  TableCopiesRetenues->Generation = Generation;
  // The path takes the slot of the one it replaces, so the record's index stays valid and the
  // other records' indexes do not shift.
  CheminsCopiesRetenues[static_cast<qsizetype>(TableCopiesRetenues->Chemin)] = Chemin;
  ModifierEnregistrement(TableCopiesRetenues);
}

namespace {

// The question for a copy the examination refused; true to go on with the other files.
bool ConfirmerCopieRefusee(const QString& Chemin, uint32_t Erreurs) {
  // Several error bits can be set at once; the first test that matches picks the one message
  // shown, and the last branch takes whatever is left.
  QString ligne;
  if ((Erreurs & ErreurCopieAbsente) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' n'existe plus");
  else if ((Erreurs & ErreurCopieVersionRecente) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' est issue d'une version du logiciel plus récente !");
  else if ((Erreurs & ErreurCopieVersionEnseignant) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' n'a pas été généré par le logiciel Eskolan !");
  else if ((Erreurs & ErreurCopieAutreBase) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' ne provient pas de la base actuelle !");
  else
    ligne = QStringLiteral("Le professeur du fichier '") + Chemin + QStringLiteral("' n'existe pas actuellement dans la base !");
  return AfficherMessage(true, ligne + QStringLiteral("\r\nVoulez-vous continuer avec les fichiers restants ?"), QString(),
                         GenreAlerte, Boutons({BoutonOui, BoutonNon})) == mrYes;
}

// Examines each file in list order into TableCopiesRetenues; false when the user said "Non".
bool ExaminerCopiesProfesseurs(const QStringList& Chemins) {
  for (const QString& chemin : Chemins) {
    InfoCopieProfesseur info;
    uint32_t erreurs = 0;
    ExaminerCopieProfesseur(chemin, info, erreurs);
    // A copy of another teacher is refused by the merge itself, with its own message.
    if ((erreurs & ~static_cast<uint32_t>(ErreurCopieAutreProfesseur)) != 0) {
      // Yes skips this file alone. No ends the examination, and the caller then merges nothing,
      // not even the copies already kept.
      if (ConfirmerCopieRefusee(chemin, erreurs)) continue;
      return false;
    }
    RetenirCopie(info.Proprietaire, info.Generation, chemin);
  }
  return true;
}

// Merges the kept copies in record order; false after a copy that failed or was refused.
bool FusionnerCopiesRetenues(uint32_t& Nombre) {
  Nombre = 0;
  // The paths are listed before the first merge, so the walk does not depend on the cursor or on
  // StatutTable staying unchanged while a copy is imported.
  std::vector<QString> chemins;
  PremierEnregistrement(TableCopiesRetenues, 0);
  while (StatutTable > 0) {
    chemins.push_back(CheminsCopiesRetenues.value(static_cast<qsizetype>(TableCopiesRetenues->Chemin)));
    EnregistrementSuivant(TableCopiesRetenues, 0);
  }
  Nombre = static_cast<uint32_t>(chemins.size());
  for (const QString& chemin : chemins)
    if (!ImporterCopieProfesseur(chemin)) return false;
  return true;
}

}  // namespace

void ImporterCopiesProfesseurs(const QStringList& Chemins) {
  if (Chemins.isEmpty()) return;
  EcrireParametreSession(QStringLiteral("Base importation professeur"), QFileInfo(Chemins.first()).absolutePath() + u'/');
  CreerTableCopiesRetenues();
  ImportationMultiple = Chemins.size() > 1;
  RegenererParDefaut = false;
  uint32_t nombre = 0;
  // The order of the conditions is the order of the work: examine, check that something was kept,
  // merge, then report. A failure at one stage skips the rest, and the cleanup below still runs.
  if (ExaminerCopiesProfesseurs(Chemins) && NombreEnregistrements(TableCopiesRetenues) > 0 &&
      FusionnerCopiesRetenues(nombre) && ImportationMultiple)
    AfficherMessage(true,
                    QStringLiteral("L'importation de ") + QString::number(nombre) +
                        QStringLiteral(" fichiers professeur est terminée !"),
                    QString(), GenreInformation, Boutons({BoutonOK}));
  ImportationMultiple = false;
  DetruireTableCopiesRetenues();
}

void MarquerDonneesProfesseur() {
  if (TableProfesseurs == nullptr || TableServices == nullptr) return;
  GardePosition garde(EmpilerPositionProfesseurs, DepilerPositionProfesseurs);
  AllerAEnregistrement(TableProfesseurs, ProfesseurCourant);
  if (StatutTable != StatutTrouve) return;
  // The null list turns the collection walk into a marking walk: the services met, their classes
  // and groups get Visible = 1 and no identifier is gathered.
  auto marquer = [] { CollecterServiceEtParents(nullptr); };
  auto relais = [](void* D) {
    (*static_cast<decltype(marquer)*>(D))();
    return false;
  };
  ParcourirServicesDuProfesseur(relais, &marquer);
  auto serviceEtSousServices = [&] {
    CollecterServiceEtParents(nullptr);
    ParcourirSousServices(relais, &marquer);
  };
  auto classe = [&] {
    ParcourirServicesDeLaClasse(
        [](void* D) {
          (*static_cast<decltype(serviceEtSousServices)*>(D))();
          return false;
        },
        &serviceEtSousServices, true);
  };
  ParcourirClassesDuProfPrincipal(
      [](void* D) {
        (*static_cast<decltype(classe)*>(D))();
        return false;
      },
      &classe);
}
