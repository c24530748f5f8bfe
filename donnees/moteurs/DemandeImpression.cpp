/*
 * Answers an engine's questions about a print request and runs the engine under the wait window.
 * The filters look up a class or group record and check it against the request's limits, letting
 * everything through when the request sets none. Two pointers hold the installed preview and wait
 * interfaces; they are never null, since a null argument puts back the built-in object.
 */
#include "DemandeImpression.h"

#include "Kalprutl.h"

#include "KalClasse.h"
#include "KalEleve.h"
#include "KalGroupe.h"
#include "Stockage.h"
#include "TableInd.h"

namespace {

TInterfaceApercu ApercuParDefaut;
TInterfaceApercu* ApercuInstalle = &ApercuParDefaut;
TInterfaceAttenteImpression AttenteParDefaut;
TInterfaceAttenteImpression* AttenteInstallee = &AttenteParDefaut;

}  // namespace

std::array<std::array<QString, 2>, 6> TriServicesInitial() {
  std::array<std::array<QString, 2>, 6> t;
  for (std::array<QString, 2>& g : t) g.fill(QStringLiteral("ColServiceMatiere"));
  // The only cell of the twelve that differs: [0][1] is the teacher column, [3][1] stays the
  // subject column.
  t[0][1] = QStringLiteral("ColServiceProfesseur");
  return t;
}

// A Genre above 5 falls back on slot 0, so Selection(7) and Selection(0) are the same table, for
// writing too.
const TypeTableauIndices& TDemandeImpression::Selection(uint8_t Genre) const { return Selections[Genre <= 5 ? Genre : 0]; }
TypeTableauIndices& TDemandeImpression::Selection(uint8_t Genre) { return Selections[Genre <= 5 ? Genre : 0]; }

bool ClasseImprimable(const TDemandeImpression& Demande, uint32_t Classe) {
  if (Demande.ProfesseurPrincipal == 0) return true;
  if (TableClasses == nullptr || Classe == 0) return false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  return StatutTable == StatutTrouve && TableClasses->ProfesseurPrincipal == Demande.ProfesseurPrincipal;
}

bool ClasseVisible(const TDemandeImpression& Demande, uint32_t Classe) {
  if (!Demande.MasquerAutresClasses) return true;
  if (TableClasses == nullptr || Classe == 0) return false;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  AllerAEnregistrement(TableClasses, Classe);
  return StatutTable == StatutTrouve && TableClasses->Visible != 0;
}

bool GroupeVisible(const TDemandeImpression& Demande, uint32_t Groupe) {
  if (!Demande.MasquerAutresClasses) return true;
  if (TableGroupes == nullptr || Groupe == 0) return false;
  GardePosition garde(EmpilerPositionGroupes, DepilerPositionGroupes);
  AllerAEnregistrement(TableGroupes, Groupe);
  return StatutTable == StatutTrouve && TableGroupes->Visible != 0;
}

TElevesVus ElevesVisibles(const TDemandeImpression& Demande) { return TElevesVus(Demande.MasquerAutresClasses); }

void FixerInterfaceApercu(TInterfaceApercu* Interface) { ApercuInstalle = Interface ? Interface : &ApercuParDefaut; }
TInterfaceApercu& InterfaceApercu() { return *ApercuInstalle; }

void FixerInterfaceAttenteImpression(TInterfaceAttenteImpression* Interface) {
  AttenteInstallee = Interface ? Interface : &AttenteParDefaut;
}
TInterfaceAttenteImpression& InterfaceAttenteImpression() { return *AttenteInstallee; }

void PatienterImpression(const QString& Texte, const std::function<void()>& Moteur, int32_t Copies) {
  // The lambda holds Moteur by reference, so Executer must have finished running it by the time it
  // returns.
  InterfaceAttenteImpression().Executer(Texte, [&Moteur, Copies] {
    ImprimerCopies(Copies, Moteur);
    if (InterfaceAttenteImpression().Interrompu()) ImpressionInterrompue = 1;
  });
}
