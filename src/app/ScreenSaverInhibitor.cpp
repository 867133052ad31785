/*
 * Turns reports of the signal playing into Inhibit and UnInhibit calls on the desktop's
 * screen-saver service. playingChanged records the state, sends Inhibit asynchronously when
 * playing starts, and otherwise calls release, which sends UnInhibit with the cookie the service
 * returned. playing_, asking_ and cookie_ are shared between the call and its reply handler. The
 * handler checks playing_ again, so a stop that arrives while Inhibit is pending still undoes the
 * inhibit. The destructor also releases.
 */
#include "app/ScreenSaverInhibitor.h"

#include "storage/ResourceText.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(std::function<bool()> wanted, QDBusConnection bus,
                                           QObject* parent)
    : QObject(parent), wanted_(std::move(wanted)), bus_(std::move(bus)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

void ScreenSaverInhibitor::playingChanged(bool playing) {
    playing_ = playing;
    if (!playing) {
        release();
        return;
    }
    // The cookie_ and asking_ checks keep repeated start reports from sending a second Inhibit.
    // wanted_ is consulted only after the cheaper checks pass.
    if (cookie_ || asking_ || !bus_.isConnected() || !wanted_())
        return;
    QDBusMessage inhibit =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    inhibit << resText(ResId::ProductName) << QStringLiteral("Ein Testsignal wird ausgegeben");
    // Asked without waiting: a desktop without the service must not hold the start.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(inhibit), this);
    asking_ = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        asking_ = false;
        const QDBusPendingReply<uint> reply = *w;
        // On an error reply cookie_ stays empty, so inhibiting() stays false and release does
        // nothing.
        if (reply.isError())
            return;
        cookie_ = reply.value();
        // The output stopped while the answer was on its way.
        if (!playing_)
            release();
    });
}

void ScreenSaverInhibitor::release() {
    // While an Inhibit call is still pending there is no cookie yet, so a stop is handled later in
    // the reply handler.
    if (!cookie_)
        return;
    QDBusMessage uninhibit =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    uninhibit << *cookie_;
    // NoBlock sends without waiting for an answer. The cookie is dropped whatever the service
    // replies.
    bus_.call(uninhibit, QDBus::NoBlock);
    cookie_.reset();
}
