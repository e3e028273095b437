#pragma once
// A writing verb run from the command line while a window holds the
// workspace is handed over to that window through a local socket in the
// workspace (only the user can reach it), carried out there, and its output,
// messages and exit status sent back, so a mail filter can file a report
// while the player works.
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace zunt {

class Console;
class Session;
class Workspace;

// The socket's names: "Zunt.socket" in the workspace; when that path is too
// long for a socket, one named after the workspace in each folder of the
// user's alone (app/private_folder.h) where it fits, so a mail filter run
// without the session's runtime folder meets the window all the same.
QStringList HandOverSocketNames(const Workspace& workspace);

// Removes the sockets a killed window left; only while this copy holds the
// workspace, so no window listens on them.
void RemoveLeftSockets(const Workspace& workspace);

// The command-line side: the verb's exit status once the window carried it
// out (its output and messages on the console), or nothing when no window
// answers.
std::optional<int> HandOver(const Workspace& workspace, const QString& verb, const QStringList& rest,
                            Console& console);

// The window's side: takes the verbs handed over and runs each once no
// command of the window is running (a question of the player's may be
// open); a verb that waits longer than a minute is answered as busy.
class VerbServer : public QObject {
 public:
  VerbServer(Session& session, const Workspace& workspace, QObject* parent = nullptr);
  ~VerbServer() override;
  // False when no socket can be made; verbs then find the workspace busy.
  bool Listen();

 private:
  struct Request;
  void Accept(QLocalServer* server);
  void Read(QLocalSocket* socket);
  void ServeNext();
  Session& session_;
  const Workspace& workspace_;
  QList<QLocalServer*> servers_;
  QTimer* timer_;
  QList<Request*> queue_;
};

}  // namespace zunt
