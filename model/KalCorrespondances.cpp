/*
 * Merges teacher copies into the open base and keeps the map from a copy's identifiers to those of
 * the base. The import runs in two passes: the first examines the chosen files and retains one per
 * teacher, the second merges the retained files in order. Nothing is merged until the first pass
 * has ended, so giving up during it leaves the base untouched by the merge. The map must be
 * created before correspondences are added or looked up; without it, additions are dropped and
 * lookups fail.
 */
#include "KalCorrespondances.h"

#include "KalFichier.h"

#include "Comparai.h"
#include "Interaction.h"
#include "ParamRegistre.h"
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
  // Section and old identifier together form the unique key, since the same identifier number may
  // occur in several sections.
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

// The search key is placed in the record buffer, and a hit loads the new identifier there. With
// (23, 12) mapped to 40, an identifier of 12 in section 23 becomes 40. On false the identifier is
// left as it was; true with a result of 0 means the record is known but has no counterpart.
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

namespace {

struct CopieRetenue {
  uint32_t Proprietaire = 0;
  uint32_t Generation = 0;
  QString Chemin;
};

// The question for a copy the examination refused; true to go on with the other files.
bool ConfirmerCopieRefusee(const QString& Chemin, uint32_t Erreurs) {
  QString ligne;
  // Several error bits may be set at once; the first match in this order picks the single reason
  // shown.
  if ((Erreurs & ErreurCopieAbsente) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' n'existe plus");
  else if ((Erreurs & ErreurCopieVersionRecente) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' est issue d'une version du logiciel plus récente !");
  else if ((Erreurs & ErreurCopieVersionEnseignant) != 0)
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' n'a pas été généré par le logiciel Eskolan !");
  else
    ligne = QStringLiteral("Le fichier '") + Chemin + QStringLiteral("' ne provient pas de la base actuelle !");
  return AfficherMessage(true, ligne + QStringLiteral("\r\nVoulez-vous continuer avec les fichiers restants ?"), QString(),
                         GenreAlerte, Boutons({BoutonOui, BoutonNon})) == mrYes;
}

}  // namespace

void ImporterCopiesProfesseurs(const QStringList& Chemins) {
  if (Chemins.isEmpty()) return;
  EcrireParametreSession(QStringLiteral("Base importation professeur"), QFileInfo(Chemins.first()).absolutePath() + u'/');
  // Based on the number of files chosen, not retained: two copies of one teacher still give a
  // silent merge and a closing message, which then counts 1.
  const bool multiple = Chemins.size() > 1;

  // The newest copy of each teacher, in the order each teacher first appears.
  std::vector<CopieRetenue> retenues;
  for (const QString& chemin : Chemins) {
    InfoCopieProfesseur info;
    uint32_t erreurs = 0;
    ExaminerCopieProfesseur(chemin, info, erreurs);
    // A copy of another teacher is refused by the merge itself, with its own message.
    if ((erreurs & ~static_cast<uint32_t>(ErreurCopieAutreProfesseur)) != 0) {
      if (ConfirmerCopieRefusee(chemin, erreurs)) continue;
      // Answering no abandons the whole import, including the copies already retained.
      return;
    }
    auto meme = std::find_if(retenues.begin(), retenues.end(),
                             [&info](const CopieRetenue& c) { return c.Proprietaire == info.Proprietaire; });
    if (meme == retenues.end()) {
      retenues.push_back({info.Proprietaire, info.Generation, chemin});
      continue;
    }
    // Strictly greater, so of two copies with equal counters the first one stays.
    bool remplacer = info.Generation > meme->Generation;
    // Short names carry no counter: a copy without one is the one to keep.
    if (NomFichierDOS != 0 && meme->Generation == 0) remplacer = false;
    // This test comes last and therefore wins: with short names, a kept 7 gives way to a new 0, a
    // kept 0 resists a new 7, and of two zeros the later file is taken.
    if (NomFichierDOS != 0 && info.Generation == 0) remplacer = true;
    if (remplacer) {
      // Updated in place, so the teacher keeps the rank of the first file seen.
      meme->Generation = info.Generation;
      meme->Chemin = chemin;
    }
  }
  if (retenues.empty()) return;

  FusionSilencieuse = multiple;
  bool toutes = true;
  for (const CopieRetenue& c : retenues) {
    if (!ImporterCopieProfesseur(c.Chemin)) {
      toutes = false;
      break;
    }
  }
  // Reset after a failed merge too, since the loop leaves by break and not by return.
  FusionSilencieuse = false;
  if (toutes && multiple)
    AfficherMessage(true,
                    QStringLiteral("L'importation de ") + QString::number(retenues.size()) +
                        QStringLiteral(" fichiers professeur est terminée !"),
                    QString(), GenreInformation, Boutons({BoutonOK}));
}
