#pragma once

// The generator on the session bus. Each generator process publishes the service
// org.harwick.Quelmar.p<PID> with the object /Generator and the interface
// org.harwick.Quelmar.Generator:
//   Message(u msg, u wParam, i lParam)   one numbered message, handled before the call returns
//   State() -> a{sv}                      the controls the messages set, by control name, and
//                                         "Playing" / "Paused" (window/GeneratorReadBack.h),
//                                         "HotKey": whether Ctrl+Insert toggles this generator
//   signal PlayingChanged(b playing)      the output started or stopped
//   property Title (s, read-only)        the product name, by which generators know each other
// The session bus admits only the same user, but a bus may admit others (a system-wide or shared
// bus): Message and State answer only callers of the generator's own user, as the bus names the
// caller's user id, and refuse others with org.freedesktop.DBus.Error.AccessDenied. Nothing here
// listens on a network socket. Broadcasts find the generators by the service prefix and their
// Title, and call them all at once within one bounded wait, so a generator that does not answer
// cannot hold the others.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class TfrmGenerator;

namespace generatorbus {

inline const QString ServicePrefix = QStringLiteral("org.harwick.Quelmar.p");
inline const QString ObjectPath = QStringLiteral("/Generator");
inline const QString Interface = QStringLiteral("org.harwick.Quelmar.Generator");
// How long a broadcast waits for the generators' answers, all of them together.
inline constexpr std::chrono::milliseconds AnswerBound{1000};

QString serviceNameFor(qint64 pid);

// The services with the generator prefix, in the order the bus lists them; `pid`, when given,
// narrows them to that process's service.
QStringList candidateServices(const QDBusConnection& bus, std::optional<qint64> pid = {});

struct SendReport {
    QStringList answered;   // generators that took the message
    QStringList unanswered; // generators that gave an error or no answer within the bound
};

// Sends one message to each candidate whose Title is the product name. All candidates are asked
// for their Title at once, then all that carry the product name get the message at once; the
// whole takes at most the bound, so generators that never answer delay the rest by no more than
// that, however many they are. `handleOwn`, when given, stands for the service `ownService`:
// that generator is this process, handled directly and first, before any other is asked. While
// waiting, bus calls to this process and timers are still served; the user's input waits.
SendReport sendToGenerators(const QDBusConnection& bus, const QStringList& candidates,
                            std::uint32_t msg, std::uint32_t wParam, std::int32_t lParam,
                            const QString& ownService = {},
                            const std::function<void()>& handleOwn = {},
                            std::chrono::milliseconds bound = AnswerBound);

} // namespace generatorbus

// The user this process runs as.
uint currentUser();

// The object registered at /Generator. The bus connection tells it about the call being
// delivered to its adaptor (who calls), as it does for every object that is a QDBusContext.
class GeneratorBusObject : public QObject, public QDBusContext {
    Q_OBJECT
};

// The interface as the bus sees it; its parent is the object registered at /Generator. `user`
// is the only user whose callers it answers.
class GeneratorBusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harwick.Quelmar.Generator")
    Q_PROPERTY(QString Title READ title)
public:
    GeneratorBusAdaptor(GeneratorBusObject* object, TfrmGenerator& generator,
                        std::function<bool()> holdsHotKey, uint user = currentUser());
    QString title() const;

public slots:
    void Message(uint msg, uint wParam, int lParam);
    QVariantMap State();

signals:
    void PlayingChanged(bool playing);

private:
    // False, after sending the caller an access error, when the caller is another user's.
    bool callerIsOwnUser();

    TfrmGenerator& generator_;
    std::function<bool()> holdsHotKey_;
    uint user_;
};

// Publishes one generator window on a bus for its lifetime and gives the window its broadcast.
class GeneratorBusService {
public:
    // `holdsHotKey` says whether this process holds the system-wide hot key, for the read-back.
    // `user` is the user whose programs it answers (this process's user).
    explicit GeneratorBusService(TfrmGenerator& generator, std::function<bool()> holdsHotKey = {},
                                 QDBusConnection bus = QDBusConnection::sessionBus(),
                                 uint user = currentUser());
    ~GeneratorBusService();
    GeneratorBusService(const GeneratorBusService&) = delete;
    GeneratorBusService& operator=(const GeneratorBusService&) = delete;

    // False without a session bus or when the name could not be taken; the window then works
    // alone and its broadcasts reach only itself.
    bool published() const { return published_; }
    QString serviceName() const { return serviceName_; }
    // Sends the command to every generator, this window included (handled directly).
    void broadcast(std::uint32_t msg);

private:
    TfrmGenerator& generator_;
    QDBusConnection bus_;
    QString serviceName_;
    GeneratorBusObject object_;
    bool published_ = false;
};
