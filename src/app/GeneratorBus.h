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
// The session bus admits only the same user; nothing here listens on a network socket.
// Broadcasts find the generators by the service prefix and their Title, and call each with a
// bounded wait, so a generator that does not answer cannot hold the others.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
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
// How long one generator may take to answer a broadcast before it goes on to the next.
inline constexpr std::chrono::milliseconds AnswerBound{1000};

QString serviceNameFor(qint64 pid);

// The services with the generator prefix, in the order the bus lists them; `pid`, when given,
// narrows them to that process's service.
QStringList candidateServices(const QDBusConnection& bus, std::optional<qint64> pid = {});

struct SendReport {
    QStringList answered;   // generators that took the message
    QStringList unanswered; // generators that gave an error or no answer within the bound
};

// Sends one message to each candidate whose Title is the product name, one after another. One
// candidate costs at most the bound, reading its Title included, so one that never answers
// delays the rest by no more than that. `handleOwn`, when given, stands for the service
// `ownService`: that generator is this process, handled directly in its place in the order (or
// last when the bus does not list it). While waiting, bus calls to this process and timers are
// still served; the user's input waits.
SendReport sendToGenerators(const QDBusConnection& bus, const QStringList& candidates,
                            std::uint32_t msg, std::uint32_t wParam, std::int32_t lParam,
                            const QString& ownService = {},
                            const std::function<void()>& handleOwn = {},
                            std::chrono::milliseconds bound = AnswerBound);

} // namespace generatorbus

// The interface as the bus sees it; its parent is the object registered at /Generator.
class GeneratorBusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harwick.Quelmar.Generator")
    Q_PROPERTY(QString Title READ title)
public:
    GeneratorBusAdaptor(QObject* object, TfrmGenerator& generator,
                        std::function<bool()> holdsHotKey);
    QString title() const;

public slots:
    void Message(uint msg, uint wParam, int lParam);
    QVariantMap State();

signals:
    void PlayingChanged(bool playing);

private:
    TfrmGenerator& generator_;
    std::function<bool()> holdsHotKey_;
};

// Publishes one generator window on a bus for its lifetime and gives the window its broadcast.
class GeneratorBusService {
public:
    // `holdsHotKey` says whether this process holds the system-wide hot key, for the read-back.
    explicit GeneratorBusService(TfrmGenerator& generator, std::function<bool()> holdsHotKey = {},
                                 QDBusConnection bus = QDBusConnection::sessionBus());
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
    QObject object_;
    bool published_ = false;
};
