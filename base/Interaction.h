// The message box and the wait windows as the units without widgets see them:
// components/ installs the real windows, tests install a scripted stand-in.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

enum GenreMessage : uint8_t { GenreAlerte = 0, GenreConfirmation = 1, GenreConseil = 2, GenreInformation = 3 };

// A set over the buttons 0 to 5, bit n for button n, created left to right in that order.
using EnsembleBoutons = uint8_t;
enum BoutonMessage : uint8_t { BoutonOui = 0, BoutonNon = 1, BoutonOK = 2, BoutonAnnuler = 3, BoutonRetenter = 4, BoutonAide = 5 };
constexpr EnsembleBoutons Boutons(std::initializer_list<BoutonMessage> Liste) {
  EnsembleBoutons e = 0;
  for (BoutonMessage b : Liste) e = static_cast<EnsembleBoutons>(e | (1u << b));
  return e;
}

// Modal results.
enum : int32_t { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TInteraction {
 public:
  virtual ~TInteraction() = default;
  virtual int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                                  EnsembleBoutons Boutons, int32_t ContexteAide) = 0;
  virtual void Patienter(const QString& Message, const std::function<void()>& Operation) = 0;
  virtual void Patienter2(const QString& Message, const std::function<void()>& Operation) = 0;
};

// The installed implementation; nullptr puts back the default, which shows nothing, answers
// mrNone and runs the operations directly.
void FixerInteraction(TInteraction* Interaction);
TInteraction* InteractionCourante();

int32_t AfficherMessage(bool Afficher, const QString& Message, const QString& Titre, uint8_t Genre,
                        EnsembleBoutons Boutons, int32_t ContexteAide = 0);
void Patienter(const QString& Message, const std::function<void()>& Operation);
void Patienter2(const QString& Message, const std::function<void()>& Operation);

// An in-place cell editor is running: set by the editors, read by the units that must
// not act during an edit (the automatic save among them).
extern bool SaisieEnCours;
