// Published events of the controls: std::function members. An unset request handler
// answers true, an unset notification is skipped, and no exception leaves a handler
// (it would cross the Qt event loop).
#pragma once

#include <QtGlobal>

#include <exception>
#include <functional>

// Reports an exception caught in an event handler.
inline void SignalerExceptionEvenement(const char* Contexte) {
  try {
    throw;
  } catch (const std::exception& e) {
    qWarning("%s: %s", Contexte, e.what());
  } catch (...) {
    qWarning("%s: unknown exception", Contexte);
  }
}

// Fires a notification or cursor event when it is set.
template <typename... Args, typename... Valeurs>
void Declencher(const std::function<void(Args...)>& Evenement, Valeurs&&... v) {
  if (!Evenement) return;
  try {
    Evenement(std::forward<Valeurs>(v)...);
  } catch (...) {
    SignalerExceptionEvenement("event handler");
  }
}

// Asks a request handler; unset means granted, a handler that throws refuses.
template <typename... Args, typename... Valeurs>
bool Demander(const std::function<bool(Args...)>& Requete, Valeurs&&... v) {
  if (!Requete) return true;
  try {
    return Requete(std::forward<Valeurs>(v)...);
  } catch (...) {
    SignalerExceptionEvenement("request handler");
    return false;
  }
}
