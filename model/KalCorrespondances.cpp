#include "KalCorrespondances.h"

#include "Comparai.h"
#include "TableInd.h"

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
