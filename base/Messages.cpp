#include "Messages.h"

#include <QCoreApplication>

void TraiterMessagesEnAttente(void*, int, int) {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}
