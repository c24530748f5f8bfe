/*
 * Forwards the message box and the two wait calls to one current implementation, held as a
 * borrowed pointer that is never null. Until FixerInteraction installs another, the built-in one
 * shows nothing and runs the operation before returning. An installed object is not deleted here,
 * so it must be replaced before it is destroyed.
 */
#include "Interaction.h"

namespace {

class TInteractionParDefaut : public TInteraction {
 public:
  int32_t AfficherMessage(bool, const QString&, const QString&, uint8_t, EnsembleBoutons, int32_t) override {
    return mrNone;
  }
  void Patienter(const QString&, const std::function<void()>& Operation) override {
    // Calling an empty std::function would throw, hence the test.
    if (Operation) Operation();
  }
  void Patienter2(const QString&, const std::function<void()>& Operation) override {
    if (Operation) Operation();
  }
};

TInteractionParDefaut ParDefaut;
TInteraction* Courante = &ParDefaut;

}  // namespace

bool SaisieEnCours = false;

void FixerInteraction(TInteraction* Interaction) { Courante = Interaction ? Interaction : &ParDefaut; }

TInteraction* InteractionCourante() { return Courante; }

int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                        EnsembleBoutons Boutons, int32_t ContexteAide) {
  return Courante->AfficherMessage(Afficher, Message, Titre, Genre, Boutons, ContexteAide);
}

void Patienter(const QString& Message, const std::function<void()>& Operation) {
  Courante->Patienter(Message, Operation);
}

void Patienter2(const QString& Message, const std::function<void()>& Operation) {
  Courante->Patienter2(Message, Operation);
}
