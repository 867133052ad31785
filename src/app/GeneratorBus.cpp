#include "app/GeneratorBus.h"

#include "storage/ResourceText.h"
#include "window/GeneratorReadBack.h"
#include "window/TfrmGenerator.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace generatorbus {

namespace {

// One call that waits at most until the deadline; the event loop runs meanwhile without the
// user's input, so calls to this process (another generator's broadcast) are answered and the
// output keeps being fed.
std::optional<QDBusMessage> callBefore(const QDBusConnection& bus, const QDBusMessage& call,
                                       const QDeadlineTimer& deadline) {
    const qint64 remaining = deadline.remainingTime();
    if (remaining <= 0)
        return std::nullopt;
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, int(remaining)));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QDBusMessage reply = watcher.reply();
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

std::optional<QString> titleOf(const QDBusConnection& bus, const QString& service,
                               const QDeadlineTimer& deadline) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << Interface << QStringLiteral("Title");
    const auto reply = callBefore(bus, get, deadline);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply->arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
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
    const QString productName = resText(ResId::ProductName);
    bool ownHandled = false;
    for (const QString& service : candidates) {
        if (handleOwn && service == ownService) {
            if (!ownHandled)
                handleOwn();
            ownHandled = true;
            report.answered << service;
            continue;
        }
        const QDeadlineTimer deadline(bound);
        const std::optional<QString> title = titleOf(bus, service, deadline);
        if (!title) {
            report.unanswered << service;
            continue;
        }
        if (*title != productName)
            continue;
        QDBusMessage call = QDBusMessage::createMethodCall(service, ObjectPath, Interface,
                                                           QStringLiteral("Message"));
        call << uint(msg) << uint(wParam) << int(lParam);
        if (callBefore(bus, call, deadline))
            report.answered << service;
        else
            report.unanswered << service;
    }
    if (handleOwn && !ownHandled) {
        handleOwn();
        report.answered << ownService;
    }
    return report;
}

} // namespace generatorbus

GeneratorBusAdaptor::GeneratorBusAdaptor(QObject* object, TfrmGenerator& generator,
                                         std::function<bool()> holdsHotKey)
    : QDBusAbstractAdaptor(object), generator_(generator), holdsHotKey_(std::move(holdsHotKey)) {
    connect(&generator, &TfrmGenerator::playingChanged, this, &GeneratorBusAdaptor::PlayingChanged);
}

QString GeneratorBusAdaptor::title() const {
    return resText(ResId::ProductName);
}

void GeneratorBusAdaptor::Message(uint msg, uint wParam, int lParam) {
    generator_.WndProc(msg, wParam, lParam);
}

QVariantMap GeneratorBusAdaptor::State() {
    QVariantMap state = generatorReadBack(generator_);
    state.insert(QStringLiteral("HotKey"), holdsHotKey_ && holdsHotKey_());
    return state;
}

GeneratorBusService::GeneratorBusService(TfrmGenerator& generator,
                                         std::function<bool()> holdsHotKey, QDBusConnection bus)
    : generator_(generator), bus_(std::move(bus)),
      serviceName_(generatorbus::serviceNameFor(QCoreApplication::applicationPid())) {
    new GeneratorBusAdaptor(&object_, generator, std::move(holdsHotKey));
    generator_.syncBroadcaster = [this](std::uint32_t msg) { broadcast(msg); };
    if (!bus_.isConnected())
        return;
    published_ =
        bus_.registerObject(generatorbus::ObjectPath, &object_, QDBusConnection::ExportAdaptors) &&
        bus_.registerService(serviceName_);
}

GeneratorBusService::~GeneratorBusService() {
    generator_.syncBroadcaster = nullptr;
    if (bus_.isConnected()) {
        bus_.unregisterService(serviceName_);
        bus_.unregisterObject(generatorbus::ObjectPath);
    }
}

void GeneratorBusService::broadcast(std::uint32_t msg) {
    const auto handleOwn = [this, msg] { generator_.WndProc(msg, 0, 0); };
    generatorbus::sendToGenerators(bus_, generatorbus::candidateServices(bus_), msg, 0, 0,
                                   serviceName_, handleOwn);
}
