#include "shell/hand_over.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/workspace_lock.h"
#include "app/private_folder.h"
#include "app/workspace.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// Room for the path of a socket (sun_path), with a margin.
constexpr qsizetype kSocketPathRoom = 100;
constexpr int kConnectMs = 2000;
constexpr int kBusyAfterMs = 60 * 1000;
// A request is one line, read into memory whole: a longer one is refused
// once this much of it is there, so no client can make the window grow
// without end (a letter over its own limit is refused before it is sent).
constexpr qint64 kRequestLimit = 64 * 1024 * 1024;
// A handed-over import may take long; the window answers busy after a
// minute of waiting, so a reply comes well within this.
constexpr int kReplyMs = 30 * 60 * 1000;

QJsonArray Array(const QStringList& lines) { return QJsonArray::fromStringList(lines); }

QStringList Lines(const QJsonValue& value) {
  QStringList lines;
  for (const QJsonValue& v : value.toArray()) lines << v.toString();
  return lines;
}

// Reads one line (a JSON object) from the socket.
std::optional<QJsonObject> ReadMessage(QLocalSocket& socket, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!socket.canReadLine()) {
    if (deadline.hasExpired()) return std::nullopt;
    const bool more = socket.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
    if (!more && socket.state() != QLocalSocket::ConnectedState && !socket.canReadLine()) return std::nullopt;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(socket.readLine());
  if (!doc.isObject()) return std::nullopt;
  return doc.object();
}

void WriteMessage(QLocalSocket& socket, const QJsonObject& message) {
  socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
  socket.flush();
}

}  // namespace

QStringList HandOverSocketNames(const Workspace& workspace) {
  const auto fits = [](const QString& path) { return QFile::encodeName(path).size() <= kSocketPathRoom; };
  const QString inWorkspace = workspace.ProgramFolder() + QStringLiteral("Zunt.socket");
  if (fits(inWorkspace)) return {inWorkspace};
  const QByteArray hash =
      QCryptographicHash::hash(workspace.ProgramFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  const QString name = QStringLiteral("/zunt-") + QString::fromLatin1(hash) + QStringLiteral(".socket");
  QStringList names;
  for (const QString& folder : PrivateRuntimeFolders())
    if (fits(folder + name)) names << folder + name;
  return names;
}

void RemoveLeftSockets(const Workspace& workspace) {
  for (const QString& name : HandOverSocketNames(workspace)) QLocalServer::removeServer(name);
}

std::optional<int> HandOver(const Workspace& workspace, const QString& verb, const QStringList& rest,
                            Console& console) {
  for (const QString& name : HandOverSocketNames(workspace)) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs)) continue;
    WriteMessage(socket, {{QStringLiteral("verb"), verb}, {QStringLiteral("arguments"), Array(rest)}});
    const auto reply = ReadMessage(socket, kReplyMs);
    if (!reply) return std::nullopt;
    for (const QString& line : Lines(reply->value(QStringLiteral("out")))) console.Out(line);
    for (const QString& line : Lines(reply->value(QStringLiteral("err")))) console.Err(line);
    return reply->value(QStringLiteral("status")).toInt(1);
  }
  return std::nullopt;
}

struct VerbServer::Request {
  QPointer<QLocalSocket> socket;
  QString verb;
  QStringList rest;
  QElapsedTimer waiting;
};

VerbServer::VerbServer(Session& session, const Workspace& workspace, QObject* parent)
    : QObject(parent), session_(session), workspace_(workspace), timer_(new QTimer(this)) {
  timer_->setInterval(200);
  connect(timer_, &QTimer::timeout, this, &VerbServer::ServeNext);
}

VerbServer::~VerbServer() {
  qDeleteAll(queue_);
  for (QLocalServer* server : servers_) server->close();
}

bool VerbServer::Listen() {
  for (const QString& name : HandOverSocketNames(workspace_)) {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, [this, server] { Accept(server); });
    // The window holds the workspace lock, so a socket left there is stale.
    QLocalServer::removeServer(name);
    if (server->listen(name)) {
      servers_ << server;
    } else {
      delete server;
    }
  }
  return !servers_.isEmpty();
}

void VerbServer::Accept(QLocalServer* server) {
  while (QLocalSocket* socket = server->nextPendingConnection()) {
    socket->setReadBufferSize(kRequestLimit);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
  }
}

void VerbServer::Read(QLocalSocket* socket) {
  if (!socket->canReadLine()) {
    if (socket->bytesAvailable() < kRequestLimit) return;
    socket->disconnect(this);
    WriteMessage(*socket, {{QStringLiteral("status"), 1},
                           {QStringLiteral("out"), QJsonArray()},
                           {QStringLiteral("err"), Array({QStringLiteral("Команда, переданная окну, больше %1 МБ — "
                                                                          "не выполнена")
                                                              .arg(kRequestLimit / (1024 * 1024))})}});
    // The rest is read and dropped, so a sender still writing gets on to
    // the answer instead of a broken connection; it ends when the sender goes.
    const auto drop = [socket] { socket->skip(socket->bytesAvailable()); };
    connect(socket, &QLocalSocket::readyRead, socket, drop);
    drop();
    return;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(socket->readLine());
  auto* request = new Request{socket, doc.object().value(QStringLiteral("verb")).toString(),
                              Lines(doc.object().value(QStringLiteral("arguments"))), {}};
  request->waiting.start();
  queue_ << request;
  ServeNext();
}

void VerbServer::ServeNext() {
  while (!queue_.isEmpty()) {
    Request* request = queue_.first();
    if (!request->socket) {  // the command line gave up
      delete queue_.takeFirst();
      continue;
    }
    KeptConsole console;
    int status = kWorkspaceBusyStatus;
    if (!session_.CommandRunning()) {
      status = RunHandedOverVerb(session_, request->verb, request->rest, console);
    } else if (request->waiting.elapsed() >= kBusyAfterMs) {
      console.Err(WorkspaceBusyText());
    } else {
      timer_->start();
      return;
    }
    queue_.removeFirst();
    WriteMessage(*request->socket, {{QStringLiteral("status"), status},
                                    {QStringLiteral("out"), Array(console.out)},
                                    {QStringLiteral("err"), Array(console.err)}});
    request->socket->disconnectFromServer();
    delete request;
  }
  timer_->stop();
}

}  // namespace zunt
