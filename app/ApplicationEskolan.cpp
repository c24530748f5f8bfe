/*
 * Wraps Qt's event delivery in a catch-all: notify passes the base class call as a function to
 * LivrerSansException, which logs an exception's cause before trying to show it.
 */
#include "ApplicationEskolan.h"

#include "Interaction.h"
#include "Traduc.h"

#include <exception>

namespace {

QString CauseCourante() {
  try {
    // Rethrows the exception being handled to sort it by type, so call this only from inside a
    // catch block: with none active, this throw ends the program.
    throw;
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return Traduire("ApplicationErreurInconnue", QStringLiteral("erreur inconnue"));
  }
}

// A message being shown: an error raised meanwhile is only logged.
bool MessageEnCours = false;

}  // namespace

bool LivrerSansException(const std::function<bool()>& Livrer) {
  try {
    return Livrer();
  } catch (...) {
    const QString cause = CauseCourante();
    qCritical("Exception in an event handler: %s", qUtf8Printable(cause));
    if (!MessageEnCours) {
      MessageEnCours = true;
      try {
        AfficherMessage(true,
                        Traduire("ApplicationErreurEvenement",
                                 QStringLiteral("Une erreur a interrompu l'opération en cours :\n%1\n\n"
                                                "Le programme continue et la base ouverte reste ouverte."))
                            .arg(cause),
                        QString(), GenreAlerte, Boutons({BoutonOK}));
      } catch (...) {
        qCritical("The error message could not be shown");
      }
      // Reached even when showing the message throws, since the inner catch absorbs that; a flag
      // left true would keep later errors from being shown.
      MessageEnCours = false;
    }
    return false;
  }
}

bool TApplicationEskolan::notify(QObject* Destinataire, QEvent* Evenement) {
  return LivrerSansException([&] { return QApplication::notify(Destinataire, Evenement); });
}
