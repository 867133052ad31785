/*
 * Publishes one generator window on a D-Bus connection and sends numbered messages to all
 * generators over it. sendToGenerators asks every candidate service for its Title property at once
 * and waits for the answers with waitForAll. It then sends Message only to the services whose
 * title is the product name, and waits again under the same deadline; the outcome is sorted into a
 * SendReport. GeneratorBusAdaptor serves incoming Message and State calls only after
 * callerIsOwnUser has checked the caller's user id. GeneratorBusService registers the object and
 * the pid-named service, installs its broadcast as the window's syncBroadcaster, and undoes both
 * in its destructor.
 */
#include "app/GeneratorBus.h"

#include "storage/ResourceText.h"
#include "window/GeneratorReadBack.h"
#include "window/TfrmGenerator.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

namespace generatorbus {

namespace {

// Calls under way at once, each to one generator.
using Calls = std::vector<std::pair<QString, QDBusPendingCall>>;

// Waits until every call has its answer or the deadline has passed; the event loop runs
// meanwhile without the user's input, so calls to this process (another generator's broadcast)
// are answered and the output keeps being fed.
void waitForAll(const Calls& calls, const QDeadlineTimer& deadline) {
    QEventLoop loop;
    // Counts only calls that are still unfinished, so `open` reaches zero just when the last of
    // them reports.
    int open = 0;
    // Declared after `loop` and `open`, so the watchers and their connections are destroyed first
    // and the lambdas never touch dead locals.
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> watchers;
    for (const auto& [service, call] : calls) {
        if (call.isFinished())
            continue;
        ++open;
        watchers.push_back(std::make_unique<QDBusPendingCallWatcher>(call));
        QObject::connect(watchers.back().get(), &QDBusPendingCallWatcher::finished, &loop,
                         [&open, &loop] {
                             if (--open == 0)
                                 loop.quit();
                         });
    }
    // Nothing left to wait for, or no time left, so the loop is not run at all.
    if (open == 0 || deadline.hasExpired())
        return;
    // Quits the loop when the deadline passes; a negative remaining time becomes a zero-delay
    // timer.
    QTimer::singleShot(std::max<qint64>(deadline.remainingTime(), 0), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The timeout handed to asyncCall: at least 1 and at most int's maximum, so 1500 ms left gives
// 1500 and an expired deadline gives 1.
int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::clamp<qint64>(deadline.remainingTime(), 1, std::numeric_limits<int>::max()));
}

// Properties.Get wraps the value in a D-Bus variant, hence the QDBusVariant unwrap; unfinished
// calls, error replies, empty replies and non-string values all give nullopt.
std::optional<QString> titleOf(const QDBusPendingCall& call) {
    if (!call.isFinished())
        return std::nullopt;
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// An error reply, such as AccessDenied from callerIsOwnUser, counts as not answered.
bool answered(const QDBusPendingCall& call) {
    return call.isFinished() && call.reply().type() == QDBusMessage::ReplyMessage;
}

} // namespace

QString serviceNameFor(qint64 pid) {
    return ServicePrefix + QString::number(pid);
}

QStringList candidateServices(const QDBusConnection& bus, std::optional<qint64> pid) {
    QStringList found;
    if (!bus.isConnected() || bus.interface() == nullptr)
        return found;
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        // With `pid`, only the exact name matches; without it, every prefixed name matches, this
        // process's own included.
        if (pid ? name == serviceNameFor(*pid) : name.startsWith(ServicePrefix))
            found << name;
    }
    return found;
}

SendReport sendToGenerators(const QDBusConnection& bus, const QStringList& candidates,
                            std::uint32_t msg, std::uint32_t wParam, std::int32_t lParam,
                            const QString& ownService, const std::function<void()>& handleOwn,
                            std::chrono::milliseconds bound) {
    SendReport report;
    // The own window switches at once, before any other generator is asked.
    if (handleOwn) {
        handleOwn();
        report.answered << ownService;
    }
    // All generators are asked at once and waited for together within the one bound, so one
    // that never answers delays the others by that bound at most, however many there are.
    const QDeadlineTimer deadline(bound);
    Calls titles;
    for (const QString& service : candidates) {
        // The own service is skipped only when handleOwn stands for it; otherwise it is asked over
        // the bus like any other.
        if (handleOwn && service == ownService)
            continue;
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << Interface << QStringLiteral("Title");
        // Each call's timeout is whatever remains when it is sent, so calls sent later get
        // slightly shorter ones.
        titles.emplace_back(service, bus.asyncCall(get, remainingMs(deadline)));
    }
    waitForAll(titles, deadline);
    const QString productName = resText(ResId::ProductName);
    Calls messages;
    for (const auto& [service, call] : titles) {
        const std::optional<QString> title = titleOf(call);
        if (!title) {
            report.unanswered << service;
            continue;
        }
        // A different title is neither answered nor unanswered; that service is simply left out of
        // the report.
        if (*title != productName)
            continue;
        QDBusMessage message = QDBusMessage::createMethodCall(service, ObjectPath, Interface,
                                                              QStringLiteral("Message"));
        // The casts fix the D-Bus signature as u, u, i, matching the Message slot.
        message << uint(msg) << uint(wParam) << int(lParam);
        messages.emplace_back(service, bus.asyncCall(message, remainingMs(deadline)));
    }
    if (!deadline.hasExpired())
        waitForAll(messages, deadline);
    for (const auto& [service, call] : messages)
        (answered(call) ? report.answered : report.unanswered) << service;
    return report;
}

} // namespace generatorbus

uint currentUser() {
    return uint(::getuid());
}

GeneratorBusAdaptor::GeneratorBusAdaptor(GeneratorBusObject* object, TfrmGenerator& generator,
                                         std::function<bool()> holdsHotKey, uint user)
    : QDBusAbstractAdaptor(object), generator_(generator), holdsHotKey_(std::move(holdsHotKey)),
      user_(user) {
    connect(&generator, &TfrmGenerator::playingChanged, this, &GeneratorBusAdaptor::PlayingChanged);
}

QString GeneratorBusAdaptor::title() const {
    return resText(ResId::ProductName);
}

bool GeneratorBusAdaptor::callerIsOwnUser() {
    // The call's context is kept by the object the adaptor belongs to.
    auto* call = static_cast<GeneratorBusObject*>(parent());
    if (!call->calledFromDBus())
        return true;
    // The bus knows who is calling; a bus that other users may reach (a system-wide or shared
    // one) must not let them switch or read this user's generator.
    const QDBusConnectionInterface* busInterface = call->connection().interface();
    // The bus reports the user id behind the sender's name; without a bus interface the reply is
    // invalid and the caller is refused.
    const QDBusReply<uint> caller = busInterface != nullptr
                                        ? busInterface->serviceUid(call->message().service())
                                        : QDBusReply<uint>();
    if (caller.isValid() && caller.value() == user_)
        return true;
    // Makes QtDBus send this error to the caller in place of the slot's return value.
    call->sendErrorReply(QDBusError::AccessDenied,
                         QStringLiteral("This generator answers only its own user's programs"));
    return false;
}

void GeneratorBusAdaptor::Message(uint msg, uint wParam, int lParam) {
    if (!callerIsOwnUser())
        return;
    generator_.WndProc(msg, wParam, lParam);
}

QVariantMap GeneratorBusAdaptor::State() {
    if (!callerIsOwnUser())
        return {};
    QVariantMap state = generatorReadBack(generator_);
    // False when no callback was given.
    state.insert(QStringLiteral("HotKey"), holdsHotKey_ && holdsHotKey_());
    return state;
}

GeneratorBusService::GeneratorBusService(TfrmGenerator& generator,
                                         std::function<bool()> holdsHotKey, QDBusConnection bus,
                                         uint user)
    : generator_(generator), bus_(std::move(bus)),
      serviceName_(generatorbus::serviceNameFor(QCoreApplication::applicationPid())) {
    // Parented to object_, which owns it and deletes it.
    new GeneratorBusAdaptor(&object_, generator, std::move(holdsHotKey), user);
    // Set even without a bus, so a broadcast still reaches this window through handleOwn.
    generator_.syncBroadcaster = [this](std::uint32_t msg) { broadcast(msg); };
    if (!bus_.isConnected())
        return;
    // True only when both the object and the service name were registered.
    published_ =
        bus_.registerObject(generatorbus::ObjectPath, &object_, QDBusConnection::ExportAdaptors) &&
        bus_.registerService(serviceName_);
}

GeneratorBusService::~GeneratorBusService() {
    // Cleared first, so the window can no longer call into this service while it is being
    // destroyed.
    generator_.syncBroadcaster = nullptr;
    if (bus_.isConnected()) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(generatorbus::ObjectPath);
    }
}

void GeneratorBusService::broadcast(std::uint32_t msg) {
    // Delivers the same message, with zero wParam and lParam, that the other generators receive
    // over the bus.
    const auto handleOwn = [this, msg] { generator_.WndProc(msg, 0, 0); };
    // The candidates are listed again for each broadcast, so generators started later are
    // included.
    generatorbus::sendToGenerators(bus_, generatorbus::candidateServices(bus_), msg, 0, 0,
                                   serviceName_, handleOwn);
}
