#include "KalAffAppreciationBulletin.h"

#include "KalAppreciation.h"
#include "KalBulletin.h"
#include "KalClasse.h"
#include "KalEleve.h"
#include "KalPeriode.h"
#include "KalService.h"
#include "TableInd.h"

#include <algorithm>

TypePointProgression* TablePointsProgression = nullptr;
TypeCaseAppreciation* TableCasesAppreciation = nullptr;

void CreerTablePointsProgression() {
  DetruireTablePointsProgression();
  CreerTable(TablePointsProgression, 0, 2);
  TypePointProgression* t = TablePointsProgression;
  DefinirIndex(t, 1, 2, false);
  DefinirCle(t, 1, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Date, sizeof(TypeDate), ComparaisonDates);
  DefinirIndex(t, 2, 1, false);
  DefinirCle(t, 2, 1, &t->Date, sizeof(TypeDate), ComparaisonDates);
}

void DetruireTablePointsProgression() {
  if (TablePointsProgression != nullptr) DetruireTable(TablePointsProgression);
  TablePointsProgression = nullptr;
}

void CreerTableCasesAppreciation() {
  DetruireTableCasesAppreciation();
  CreerTable(TableCasesAppreciation, 0, 1);
  TypeCaseAppreciation* t = TableCasesAppreciation;
  DefinirIndex(t, 1, 2, true);
  DefinirCle(t, 1, 1, &t->Periode, 4, ComparaisonCardinaux);
  DefinirCle(t, 1, 2, &t->Colonne, 1, ComparaisonCaracteres);
}

void DetruireTableCasesAppreciation() {
  if (TableCasesAppreciation != nullptr) DetruireTable(TableCasesAppreciation);
  TableCasesAppreciation = nullptr;
}

PeriodesSchema PeriodesDuSchema(uint8_t TypeNotation) {
  switch (TypeNotation) {
    case 1:
      return {1, 3};
    case 2:
      return {4, 5};
    case 3:
      return {6, 6};
    default:
      return {0, 0};
  }
}

uint32_t IndicePeriodeDevoir(uint32_t Periode) {
  if (Periode >= 1 && Periode <= 3) return Periode;
  return Periode == 5 ? 2 : 1;
}

bool AllerPointPeriode(uint32_t i) {
  if (TablePointsProgression == nullptr) return false;
  *TablePointsProgression = TypePointProgression{};
  TablePointsProgression->Periode = i;
  TablePointsProgression->Date = 0;
  ChercherCle(TablePointsProgression, 1);
  return StatutTable == StatutTrouve;
}

uint32_t NombreDevoirsPeriode(uint32_t i) {
  if (!AllerPointPeriode(i)) return 0;
  uint32_t n = 0;
  EnregistrementSuivant(TablePointsProgression, 1);
  while (StatutTable > 0 && TablePointsProgression->Periode == i && TablePointsProgression->Date > 0) {
    ++n;
    EnregistrementSuivant(TablePointsProgression, 1);
  }
  return n;
}

void CalculerCasesAppreciation() {
  CreerTableCasesAppreciation();
  if (TableServices == nullptr || NumeroEnregistrement(TableServices) == 0 || TableEleves == nullptr || TableBulletins == nullptr)
    return;
  const uint32_t eleve = NumeroEnregistrement(TableEleves);
  const TypeService service = *TableServices;
  const uint32_t porteur = service.EstService == 0 && service.Parent != 0 ? service.Parent : NumeroEnregistrement(TableServices);
  // The class's template, else the first in name order.
  bool modele = false;
  if (TableClasses != nullptr && NumeroEnregistrement(TableClasses) != 0 && TableClasses->Bulletin != 0) {
    AllerAEnregistrement(TableBulletins, TableClasses->Bulletin);
    modele = StatutTable == StatutTrouve;
  }
  if (!modele) PremierEnregistrement(TableBulletins, 2);
  if (StatutTable <= 0) return;
  const TypeBulletin b = *TableBulletins;
  const PeriodesSchema s = PeriodesDuSchema(TypeNotationCourant);
  GardePosition garde(EmpilerPositionAppreciations, DepilerPositionAppreciations);
  for (uint32_t p = s.Premiere; p <= s.Derniere; ++p)
    for (int k = 1; k <= std::clamp<int>(b.NombreRubriquesProfesseurs, 0, 3); ++k) {
      if (b.RubriquesProfesseurs[k - 1].Affichee != 1) continue;
      uint32_t trouvee = 0;
      if (TableAppreciations != nullptr) {
        ViderAppreciation(*TableAppreciations);
        TableAppreciations->Eleve = eleve;
        TableAppreciations->Service = porteur;
        TableAppreciations->Periode = p;
        TableAppreciations->Rubrique = static_cast<uint32_t>(k);
        ChercherCle(TableAppreciations, 2);
        if (StatutTable == StatutTrouve) trouvee = NumeroEnregistrement(TableAppreciations);
      }
      *TableCasesAppreciation = TypeCaseAppreciation{p, trouvee, static_cast<uint8_t>(k - 1)};
      AjouterEnregistrement(TableCasesAppreciation);
    }
}
