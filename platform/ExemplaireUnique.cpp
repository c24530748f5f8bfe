#include "ExemplaireUnique.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr char MessageActivation[] = "activer\n";
constexpr int DelaiConnexionMs = 1000;
}  // namespace

TExemplaireUnique::TExemplaireUnique(const QString& Nom, const QString& Dossier) {
  QString dossier = Dossier;
  if (dossier.isEmpty()) dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dossier.isEmpty()) dossier = QDir::tempPath();
  QString nom = QFileInfo(Nom).fileName();
  CheminVerrou = QDir(dossier).filePath(nom + ".lock");
  CheminServeur = QDir(dossier).filePath(nom + ".socket");
}

TExemplaireUnique::~TExemplaireUnique() {
  if (Verrou >= 0) ::close(Verrou);
}

bool TExemplaireUnique::AutreExemplaire() {
  // The file stays after the end: only the lock on it counts, and the kernel drops that with
  // the process, whatever way it ends.
  if (Verrou >= 0) ::close(Verrou);
  Verrou = ::open(QFile::encodeName(CheminVerrou).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (Verrou < 0) return false;  // no lock possible: start normally
  if (::flock(Verrou, LOCK_EX | LOCK_NB) == 0) {
    QLocalServer::removeServer(CheminServeur);
    Serveur = std::make_unique<QLocalServer>();
    // In a folder only the user enters (the runtime folder) the socket is already the user's
    // alone; elsewhere Qt makes it so, through a temporary folder it creates and removes.
    constexpr QFile::Permissions Autres = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (QFileInfo(QFileInfo(CheminServeur).absolutePath()).permissions() & Autres)
      Serveur->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(Serveur.get(), &QLocalServer::newConnection, Serveur.get(), [this] {
      while (QLocalSocket* client = Serveur->nextPendingConnection()) {
        QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
          if (client->readAll().startsWith("activer") && SurActivation) SurActivation();
        });
      }
    });
    Serveur->listen(CheminServeur);
    return false;
  }
  const int erreur = errno;
  ::close(Verrou);
  Verrou = -1;
  if (erreur != EWOULDBLOCK) return false;  // no lock possible: start normally

  QLocalSocket socket;
  socket.connectToServer(CheminServeur);
  if (socket.waitForConnected(DelaiConnexionMs)) {
    socket.write(MessageActivation);
    socket.waitForBytesWritten(DelaiConnexionMs);
    socket.disconnectFromServer();
  }
  return true;
}

namespace {
std::unique_ptr<TExemplaireUnique>& ExemplaireProgramme() {
  static std::unique_ptr<TExemplaireUnique> exemplaire;
  return exemplaire;
}
void (*ActivationProgramme)() = nullptr;
}  // namespace

bool ExemplaireUnique(const QString& Nom) {
  QString nom = Nom.isEmpty() ? QCoreApplication::applicationName() : Nom;
  auto& e = ExemplaireProgramme();
  e = std::make_unique<TExemplaireUnique>(nom);
  e->SurActivation = [] {
    if (ActivationProgramme != nullptr) ActivationProgramme();
  };
  bool autre = e->AutreExemplaire();
  if (autre) e.reset();
  return autre;
}

void FixerActivationExemplaire(void (*Activation)()) { ActivationProgramme = Activation; }
