#include "DemandeImpression.h"

namespace {

TInterfaceApercu ApercuParDefaut;
TInterfaceApercu* ApercuInstalle = &ApercuParDefaut;
TInterfaceAttenteImpression AttenteParDefaut;
TInterfaceAttenteImpression* AttenteInstallee = &AttenteParDefaut;

}  // namespace

const TypeTableauIndices& TDemandeImpression::Selection(uint8_t Genre) const { return Selections[Genre <= 5 ? Genre : 0]; }
TypeTableauIndices& TDemandeImpression::Selection(uint8_t Genre) { return Selections[Genre <= 5 ? Genre : 0]; }

void FixerInterfaceApercu(TInterfaceApercu* Interface) { ApercuInstalle = Interface ? Interface : &ApercuParDefaut; }
TInterfaceApercu& InterfaceApercu() { return *ApercuInstalle; }

void FixerInterfaceAttenteImpression(TInterfaceAttenteImpression* Interface) {
  AttenteInstallee = Interface ? Interface : &AttenteParDefaut;
}
TInterfaceAttenteImpression& InterfaceAttenteImpression() { return *AttenteInstallee; }

void PatienterImpression(const QString& Texte, const std::function<void()>& Moteur) {
  InterfaceAttenteImpression().Executer(Texte, Moteur);
}
