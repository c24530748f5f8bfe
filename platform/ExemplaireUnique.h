// Single instance: a lock held on a file in the user's runtime folder marks the running
// instance, and a local socket beside it carries a second start's request to raise the window.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

class TExemplaireUnique {
 public:
  // Dossier: where the lock and the socket live (the user's runtime folder when empty).
  TExemplaireUnique(const QString& Nom, const QString& Dossier = QString());
  ~TExemplaireUnique();

  // True when another instance holds the lock: it has been asked to raise its window.
  // False otherwise, also when no lock can be made at all; this instance is then the running one.
  bool AutreExemplaire();

  // Called in the running instance when a second start asks it to come to the front.
  std::function<void()> SurActivation;

 private:
  QString CheminVerrou, CheminServeur;
  // The lock goes with the descriptor, also when the process dies.
  int Verrou = -1;
  std::unique_ptr<QLocalServer> Serveur;
};

// The program's own test, run first at start-up: Nom defaults to the file-name part of the
// application's name. The lock stays held for the life of the process.
bool ExemplaireUnique(const QString& Nom = QString());
// What the running instance does when a second start asks it to come to the front.
void FixerActivationExemplaire(void (*Activation)());
