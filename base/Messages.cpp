/*
 * Lets Qt handle its pending events, with or without user input, and does nothing when no
 * application object exists.
 */
#include "Messages.h"

#include <QCoreApplication>

void TraiterMessagesEnAttente(void*, int, int) {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void TraiterMessagesHorsSaisie() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
