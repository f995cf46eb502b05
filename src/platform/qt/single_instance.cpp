// SPDX-License-Identifier: MIT
#include "platform/qt/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace kestrelle::platform::qt {

namespace {

// Lets the first start on a display listen on a local socket, and later ones pass it their files.
// claim() checks the folder, takes a lock, and tries handOver(); only when nobody listens does it
// make an instance and listen. The sender writes the greeting, the file names and an end mark,
// then waits for the short answer. In the running program take() collects those bytes for each
// connection until filesOf() finds a whole message, answers, and passes the files to handed_.
constexpr char kGreeting[] = "kestrelle-open 1\n";
constexpr char kTaken[] = "ok\n";
constexpr int kAnswerMs = 5000;  // a running program answers between two events
constexpr qsizetype kLongestMessage = 1 << 20;
constexpr mode_t kOwnerOnly = S_IRWXU;

// Only NoneListening lets claim() go on to listen; NoAnswer makes it refuse, leaving the socket
// path untouched.
enum class HandOver { Taken, NoneListening, NoAnswer };

SingleInstance::Claim refused(std::string why) {
    SingleInstance::Claim claim;
    claim.refusal = std::move(why);
    return claim;
}

// Why the folder may not hold the socket; empty when it may. Made when missing; never a link,
// never another user's, never one that others may write.
std::string whyFolderRefused(const QByteArray& folder) {
    // Only the last folder of the path is made. One that exists already is no error here, but has
    // to pass the checks below.
    if (::mkdir(folder.constData(), kOwnerOnly) != 0 && errno != EEXIST) {
        return folder.toStdString() + ": " + std::strerror(errno);
    }
    // The checks and the change of mode go through this descriptor, so they concern one and the
    // same folder even if the path is renamed meanwhile.
    const int descriptor =
        ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return folder.toStdString() + ": " + std::strerror(errno);
    struct stat status {};
    std::string why;
    // A folder of this user's with mode 0755 is tightened to 0700, while one with 0775 is refused.
    if (::fstat(descriptor, &status) != 0) {
        why = folder.toStdString() + ": " + std::strerror(errno);
    } else if (status.st_uid != ::geteuid()) {
        why = "the folder " + folder.toStdString() + " is owned by another user";
    } else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "the folder " + folder.toStdString() + " is writable by others";
    } else if ((status.st_mode & ~S_IFMT) != kOwnerOnly && ::fchmod(descriptor, kOwnerOnly) != 0) {
        why = folder.toStdString() + ": " + std::strerror(errno);
    }
    ::close(descriptor);
    return why;
}

// The other end of a connected socket is this user's.
bool peerIsThisUser(qintptr descriptor) {
    // The kernel supplies these credentials, not the peer. A failed query counts as another user.
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) ==
               0 &&
           peer.uid == ::geteuid();
}

// Held while a start decides whether to hand over or to listen, so that two starts at once
// never both listen, nor one remove the socket the other just made.
class DecidingLock {
public:
    explicit DecidingLock(const QByteArray& path)
        : descriptor_(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                             S_IRUSR | S_IWUSR)) {
        // Waits until another start lets go of the lock. The lock file is never removed: two
        // starts could otherwise hold locks on different files of the same name.
        if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
    }
    ~DecidingLock() {
        // Closing the descriptor releases the lock.
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    DecidingLock(const DecidingLock&) = delete;
    DecidingLock& operator=(const DecidingLock&) = delete;

private:
    int descriptor_;
};

// Each name ends in a NUL and one more NUL ends the list: "/a" and "/b" become the greeting, then
// "/a\0/b\0\0". Without files, a single NUL follows the greeting.
QByteArray messageOf(const std::vector<std::string>& files) {
    QByteArray message(kGreeting);
    for (const std::string& file : files) {
        message.append(file.data(), static_cast<qsizetype>(file.size()));
        message.append('\0');
    }
    message.append('\0');
    return message;
}

// The files of a whole message; none while it is still coming, or when it is no message.
std::optional<std::vector<std::string>> filesOf(const QByteArray& message, bool& broken) {
    const QByteArray greeting(kGreeting);
    // Compares only as much as has come: "kest" matches the greeting's first four bytes and waits
    // for more, while "kesx" is broken at once.
    if (!message.startsWith(greeting.left(message.size()))) broken = true;
    if (broken || message.size() < greeting.size()) return std::nullopt;
    std::vector<std::string> files;
    qsizetype start = greeting.size();
    for (;;) {
        const qsizetype end = message.indexOf('\0', start);
        if (end < 0) return std::nullopt;
        // A NUL right where a name would start is the end mark.
        if (end == start) return files;
        files.emplace_back(message.constData() + start, static_cast<std::size_t>(end - start));
        start = end + 1;
    }
}

HandOver handOver(const QString& socketPath, const std::vector<std::string>& files) {
    struct stat status {};
    const QByteArray path = QFile::encodeName(socketPath);
    // lstat does not follow a link, so a link at this path is no socket and gives NoAnswer.
    if (::lstat(path.constData(), &status) != 0) return HandOver::NoneListening;
    if (!S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid()) return HandOver::NoAnswer;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kAnswerMs)) {
        // A refused connection means that the socket file is there but nobody listens on it;
        // claim() may then remove it.
        return socket.error() == QLocalSocket::ServerNotFoundError ||
                       socket.error() == QLocalSocket::ConnectionRefusedError
                   ? HandOver::NoneListening
                   : HandOver::NoAnswer;
    }
    if (!peerIsThisUser(socket.socketDescriptor())) return HandOver::NoAnswer;
    socket.write(messageOf(files));
    QByteArray answer;
    // The answer may come in pieces, and each wait has its own time limit. A timeout or a closed
    // connection ends the loop with the answer incomplete.
    while (answer.size() < qsizetype(sizeof kTaken - 1) && socket.waitForReadyRead(kAnswerMs)) {
        answer += socket.readAll();
    }
    return answer == kTaken ? HandOver::Taken : HandOver::NoAnswer;
}

// The display's name as a file name: bytes beyond letters, digits, ".", "_" and "-" escaped.
QString fileNameOf(const QByteArray& display) {
    // Escaping "/" keeps the name within one folder; ":0" becomes "%3A0".
    return QString::fromLatin1(display.toPercentEncoding(QByteArray(), QByteArray(), '%'));
}

}  // namespace

QString SingleInstance::socketPathForThisDisplay() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    // The Wayland display comes before the X one when both are set, and the platform's name stands
    // in when neither is.
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qgetenv("DISPLAY");
    if (display.isEmpty()) display = QGuiApplication::platformName().toUtf8();
    return QDir(runtime).filePath(QStringLiteral("kestrelle/") + fileNameOf(display));
}

SingleInstance::Claim SingleInstance::claim(const QString& socketPath,
                                            const std::vector<std::string>& files,
                                            std::function<void(std::vector<std::string>)> handed) {
    const QByteArray folder = QFile::encodeName(QFileInfo(socketPath).absolutePath());
    if (std::string why = whyFolderRefused(folder); !why.empty()) return refused(why);
    // Held until claim() returns, so listening has begun, or failed, before another start looks
    // for the socket.
    const DecidingLock deciding(QFile::encodeName(socketPath) + ".lock");
    switch (handOver(socketPath, files)) {
        case HandOver::Taken: {
            Claim handed;
            handed.handedOver = true;
            return handed;
        }
        case HandOver::NoAnswer:
            return refused("the program running on this display does not answer");
        case HandOver::NoneListening:
            break;
    }
    // Left by a program that ended without removing it.
    QLocalServer::removeServer(socketPath);
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SingleInstance> instance(new SingleInstance(std::move(handed)));
    if (!instance->server_.listen(socketPath)) {
        return refused(instance->server_.errorString().toStdString());
    }
    Claim listening;
    listening.instance = std::move(instance);
    return listening;
}

SingleInstance::SingleInstance(std::function<void(std::vector<std::string>)> handed)
    : handed_(std::move(handed)) {
    // The access option has to be set before listen(), which creates the socket with it.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { take(); });
}

SingleInstance::~SingleInstance() {
    // Members go in reverse order, handed_ before server_, so the server stops listening while
    // handed_ still exists.
    server_.close();
}

// Each start that connects is read on its own, with a bound on its size and its time.
void SingleInstance::take() {
    // One signal may find several connections waiting; a later signal that finds none does
    // nothing.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Connected before the peer is checked, so that an aborted socket is deleted too.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        // The limit runs from the connection on, however steadily bytes arrive. With the socket as
        // context, the timer does nothing once the socket is deleted.
        QTimer::singleShot(kAnswerMs, socket, [socket] { socket->abort(); });
        // Shared with the handler, so the bytes last from one readyRead to the next and go with
        // the connection.
        auto message = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, message] {
            *message += socket->readAll();
            bool broken = message->size() > kLongestMessage;
            std::optional<std::vector<std::string>> files = filesOf(*message, broken);
            if (broken) {
                socket->abort();
            } else if (files) {
                // Answered before handed_ runs, so the other start need not wait for the files to
                // be opened.
                socket->write(kTaken);
                socket->flush();
                socket->disconnectFromServer();
                handed_(std::move(*files));
            }
        });
    }
}

}  // namespace kestrelle::platform::qt
