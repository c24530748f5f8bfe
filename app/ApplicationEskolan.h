// The program's application object: no exception thrown by an event handler reaches Qt's
// event loop (it would end the program with the user's work open); it is logged and shown,
// and the open base stays as it is.
#pragma once

#include <QApplication>

#include <functional>

class TApplicationEskolan : public QApplication {
 public:
  TApplicationEskolan(int& Argc, char** Argv) : QApplication(Argc, Argv) {}
  bool notify(QObject* Destinataire, QEvent* Evenement) override;
};

// Delivers an event through Livrer; an exception that leaves it is logged and shown, and the
// event counts as not handled.
bool LivrerSansException(const std::function<bool()>& Livrer);
