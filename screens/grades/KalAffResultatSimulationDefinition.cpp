/*
 * Names new and copied simulations by trial: each candidate name is put in the table's record
 * buffer, and the first one that the add or the copy accepts is kept. Both functions leave through
 * 0 when the candidates run out.
 */
#include "KalAffResultatSimulationDefinition.h"

#include "KalSimulation.h"
#include "Stockage.h"
#include "TableInd.h"
#include "Traduc.h"

namespace {

// Past this the cut names repeat: the search stops.
constexpr int32_t DernierNumero = 99999;

void NommerTampon(const QString& Nom) {
  ViderSimulation(*TableSimulations);
  TableSimulations->Nom.Affecter(Nom.left(12));
}

}  // namespace

uint32_t CreerSimulationNumerotee() {
  if (TableSimulations == nullptr) return 0;
  const QString prefixe = Traduire("EcnAffResultatSimulation", QStringLiteral("Simul"));
  for (int32_t n = 1; n <= DernierNumero; ++n) {
    NommerTampon(prefixe + u' ' + QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')));
    if (AjouterSimulation()) return NumeroEnregistrement(TableSimulations);
  }
  return 0;
}

uint32_t DupliquerSimulationNommee(uint32_t Source) {
  if (TableSimulations == nullptr || Source == 0) return 0;
  AllerAEnregistrement(TableSimulations, Source);
  if (StatutTable != StatutTrouve) return 0;
  // The name is read before the loop because NommerTampon clears the buffer that holds it.
  QString base = TableSimulations->Nom.EnQString();
  // Ten characters plus a blank and a letter make 12, so the cut in NommerTampon never removes the
  // letter.
  if (base.size() + 2 > 12) base = base.left(10);
  for (char16_t lettre = u'a'; lettre <= u'z'; ++lettre) {
    NommerTampon(base + u' ' + QChar(lettre));
    if (DupliquerSimulation(Source)) return NumeroEnregistrement(TableSimulations);
  }
  return 0;
}
