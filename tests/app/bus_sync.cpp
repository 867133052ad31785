// Switching together: with "Synchronstart" checked, ON, OFF and Pause in one generator reach
// every generator on the session bus whose Title is the product name, this one included, each
// within a bounded wait; and the screen saver is held off while the output plays.
#include "app/GeneratorBus.h"
#include "app/GeneratorServices.h"
#include "app/ScreenSaverInhibitor.h"
#include "audio/TAudioOut.h"
#include "support/GeneratorProcesses.h"
#include "window/generator_fixture.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusContext>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Upper bound in milliseconds for every wait helper and blocking call in these tests; a wait
// returns as soon as its condition holds, so the bound only costs time when a check is going to
// fail.
constexpr int WaitMs = 60000;

// Connects to the session bus under the given connection name, which gives each caller its own
// unique bus name apart from the process's shared connection; each such connection is closed again
// with disconnectFromBus and the same name.
QDBusConnection privateConnection(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// A program that is not a generator but publishes the generator's interface under the
// generator prefix, on a connection of its own.
class ForeignGenerator : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.harwick.Quelmar.Generator")
    Q_PROPERTY(QString Title READ title)
public:
    // Always replies to each Message at once; Never takes the call and leaves the caller waiting
    // until its own timeout.
    enum class Answers { Always, Never };
    // The connection is opened under the service name, so every ForeignGenerator has a separate
    // bus connection; this relies on service_ being declared before connection_, because
    // connection_'s initializer reads service_.
    ForeignGenerator(qint64 number, QString title, Answers answers = Answers::Always)
        : service_(generatorbus::serviceNameFor(number)), connection_(privateConnection(service_)),
          title_(std::move(title)), answers_(answers) {
        // Exports the slots and the Title property at /Generator, so Message can be called and
        // Title read; the object is registered before the name is requested, so the name never
        // appears without an object behind it.
        EXPECT_TRUE(connection_.registerObject("/Generator", this,
                                               QDBusConnection::ExportAllSlots |
                                                   QDBusConnection::ExportAllProperties));
        EXPECT_TRUE(connection_.registerService(service_));
    }
    // Undoes the constructor in reverse: the name is released first, then the object, and finally
    // the named connection is closed.
    ~ForeignGenerator() override {
        connection_.unregisterService(service_);
        connection_.unregisterObject("/Generator");
        QDBusConnection::disconnectFromBus(service_);
    }
    QString title() const { return title_; }
    QString service() const { return service_; }
    // Every msg value taken by Message, in order of arrival; the tests compare it against exact
    // lists, so a repeated or missing call shows.
    QList<uint> received;

public slots:
    // Only the first argument is kept; the other two are ignored.
    void Message(uint msg, uint, int) {
        received << msg;
        // The call is taken and never answered, as by a program that hangs.
        if (answers_ == Answers::Never)
            setDelayedReply(true);
    }

private:
    QString service_;
    QDBusConnection connection_;
    QString title_;
    Answers answers_;
};

// qWaitFor keeps processing events while it polls, which bus replies and timers need in order to
// be delivered; it returns false once WaitMs has passed without the condition holding.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, WaitMs);
}

// The other generator runs as a separate process, and 0 means it could not be started; the two
// fake generators differ only in Title, so "Quelmar Pro" must receive nothing, showing the title
// has to match exactly rather than by prefix.
TEST(SyncSwitching, OnOffAndPauseReachEveryGeneratorWithTheProductTitle) {
    GeneratorProcesses processes;
    const qint64 other = processes.start();
    ASSERT_NE(other, 0);
    GeneratorWindow generator;
    TfrmGenerator& sender = *generator;
    GeneratorBusService bus(sender);
    ASSERT_TRUE(bus.published());
    ForeignGenerator sameTitle(4000000001, "Quelmar");
    ForeignGenerator otherTitle(4000000002, "Quelmar Pro");
    // The box is checked before any click, because the broadcast depends on it.
    sender.chkSync->setChecked(true);

    sender.btnONClick();
    // The sender is one of the generators reached ("this one included"), so it must play as well.
    EXPECT_TRUE(waitFor([&] { return sender.playing(); }));
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(other, true));
    // ON reaches the same-title fake exactly once, as the value 1024.
    EXPECT_EQ(sameTitle.received, QList<uint>{1024});
    EXPECT_TRUE(otherTitle.received.isEmpty());

    // One paused, one playing: a synchronised Pause swaps them.
    ASSERT_TRUE(GeneratorProcesses::send(other, 1026));
    // Sending 1026 straight to the other process pauses only that one, while the sender keeps
    // playing.
    ASSERT_TRUE(GeneratorProcesses::paused(other));
    // A synchronised Pause toggles each generator, so the paused one resumes and the playing one
    // pauses.
    sender.btnPauseClick();
    EXPECT_TRUE(sender.AudioOut1->Paused());
    EXPECT_FALSE(GeneratorProcesses::paused(other));
    EXPECT_TRUE(GeneratorProcesses::playing(other));

    sender.btnOFFClick();
    EXPECT_TRUE(waitFor([&] { return !sender.playing(); }));
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(other, false));
    // The fake's list accumulates in click order: ON 1024, Pause 1026, OFF 1025.
    EXPECT_EQ(sameTitle.received, (QList<uint>{1024, 1026, 1025}));
    EXPECT_TRUE(otherTitle.received.isEmpty());

    // Without the box, the switch stays with this generator.
    sender.chkSync->setChecked(false);
    // With the box unchecked, ON stays local: the other process stays off and the fake still holds
    // exactly three messages.
    sender.btnONClick();
    EXPECT_TRUE(waitFor([&] { return sender.playing(); }));
    EXPECT_FALSE(GeneratorProcesses::playing(other));
    EXPECT_EQ(sameTitle.received.size(), 3);
    sender.btnOFFClick();
}

// sendToGenerators asks both services with a 300 ms bound, and the report sorts them by whether
// they replied within it; the empty fifth and sixth arguments mean no own window takes part.
TEST(SyncSwitching, AGeneratorThatNeverAnswersOnlyDelaysTheOthers) {
    ForeignGenerator silent(4000000011, "Quelmar", ForeignGenerator::Answers::Never);
    ForeignGenerator answering(4000000012, "Quelmar");
    const QDBusConnection bus = QDBusConnection::sessionBus();

    const generatorbus::SendReport report =
        generatorbus::sendToGenerators(bus, {silent.service(), answering.service()}, 1027, 1, 0, {},
                                       {}, std::chrono::milliseconds(300));
    EXPECT_EQ(report.unanswered, QStringList{silent.service()});
    EXPECT_EQ(report.answered, QStringList{answering.service()});
    // The silent generator is still called once, even though its reply never comes.
    EXPECT_EQ(silent.received, QList<uint>{1027});
    EXPECT_EQ(answering.received, QList<uint>{1027});

    // The window's own broadcast goes on past it to a real generator.
    GeneratorProcesses processes;
    const qint64 other = processes.start();
    ASSERT_NE(other, 0);
    GeneratorWindow generator;
    GeneratorBusService service(*generator);
    generator->chkSync->setChecked(true);
    generator->btnONClick();
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(other, true));
    EXPECT_TRUE(waitFor([&] { return generator->playing(); }));
    EXPECT_EQ(silent.received, (QList<uint>{1027, 1024}));
    generator->btnOFFClick();
}

// Four silent fakes and one answering fake share a 1000 ms bound; sendToGenerators asks them in
// the order of services, with "own" and handleOwn standing for the calling window.
TEST(SyncSwitching, ManyGeneratorsThatNeverAnswerShareOneBound) {
    constexpr auto bound = std::chrono::milliseconds(1000);
    std::vector<std::unique_ptr<ForeignGenerator>> silent;
    QStringList services;
    // The numbers 4000000021 to 4000000024 give four silent generators.
    for (qint64 number = 4000000021; number < 4000000025; ++number) {
        silent.push_back(std::make_unique<ForeignGenerator>(number, "Quelmar",
                                                            ForeignGenerator::Answers::Never));
        services << silent.back()->service();
    }
    ForeignGenerator answering(4000000029, "Quelmar");
    services << answering.service();
    // The own window is handled before any other generator has been asked.
    int askedBeforeOwn = -1;
    // Counts the messages that any fake has already received at the moment the own window is
    // handled; 0 shows the own window goes first.
    const auto handleOwn = [&] {
        askedBeforeOwn = int(answering.received.size());
        for (const auto& generator : silent)
            askedBeforeOwn += int(generator->received.size());
    };
    QElapsedTimer clock;
    clock.start();
    const generatorbus::SendReport report = generatorbus::sendToGenerators(
        QDBusConnection::sessionBus(), services, 1025, 0, 0, "own", handleOwn, bound);
    // Measures the whole call: with the silent fakes waited for together it takes about one bound,
    // and one after another it would take at least four.
    const auto elapsed = std::chrono::milliseconds(clock.elapsed());
    EXPECT_EQ(askedBeforeOwn, 0);
    EXPECT_EQ(report.answered, (QStringList{"own", answering.service()}));
    // The unanswered list keeps the order of services, so it equals the first four entries.
    EXPECT_EQ(report.unanswered, services.mid(0, 4));
    // Each silent fake received exactly one 1025, so no call is repeated after the bound runs out.
    for (const auto& generator : silent)
        EXPECT_EQ(generator->received, QList<uint>{1025});
    // Asked one after the other, four silent generators would take four bounds.
    EXPECT_LT(elapsed, 3 * bound) << "the silent generators were waited for one by one";
}

// The caller uses a connection of its own and reaches the window's service through the name built
// from this process's id.
TEST(BusCallers, AnotherUsersCallIsRefusedWithAnAccessError) {
    GeneratorWindow generator;
    QDBusConnection caller = privateConnection("other-user");
    const QString service = generatorbus::serviceNameFor(QCoreApplication::applicationPid());
    const auto call = [&](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, generatorbus::ObjectPath,
                                                              generatorbus::Interface, method);
        message.setArguments(arguments);
        // BlockWithGui keeps this thread's event loop running during the call, which the service
        // needs, since it answers in this same process and thread.
        return caller.call(message, QDBus::BlockWithGui, WaitMs);
    };
    {
        // A generator of another user: the bus names this test's user as the caller.
        GeneratorBusService bus(*generator, {}, QDBusConnection::sessionBus(), currentUser() + 1);
        // The fourth argument makes the service believe it belongs to another user, so the calls
        // from this test's user must come back as AccessDenied errors, for Message and for State
        // alike.
        ASSERT_TRUE(bus.published());
        for (const auto& [method, arguments] :
             {std::pair<QString, QVariantList>{"Message", {1024u, 0u, 0}},
              std::pair<QString, QVariantList>{"State", {}}}) {
            const QDBusMessage reply = call(method, arguments);
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << method.toStdString();
            EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.AccessDenied")
                << method.toStdString();
        }
        // Lets anything a refused Message might have queued run before checking that nothing
        // plays.
        QCoreApplication::processEvents();
        EXPECT_FALSE(generator->playing());
        EXPECT_FALSE(generator->AudioOut1->Active());
    }
    // The own user's call is obeyed.
    GeneratorBusService bus(*generator);
    ASSERT_TRUE(bus.published());
    EXPECT_EQ(call("Message", {1024u, 0u, 0}).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitFor([&] { return generator->playing(); }));
    generator->btnOFFClick();
    // Closes the named caller connection opened at the start of the test.
    QDBusConnection::disconnectFromBus("other-user");
}

// The address points at a socket that does not exist, so the service is not published, and a
// checked sync box must still switch this window alone.
TEST(SyncSwitching, WithoutABusTheSwitchReachesThisGeneratorAlone) {
    GeneratorWindow generator;
    QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                         QStringLiteral("none"));
    GeneratorBusService service(*generator, {}, none);
    EXPECT_FALSE(service.published());
    generator->chkSync->setChecked(true);
    generator->btnONClick();
    EXPECT_TRUE(waitFor([&] { return generator->playing(); }));
    generator->btnOFFClick();
    EXPECT_TRUE(waitFor([&] { return !generator->playing(); }));
}

// The desktop's screen-saver service, as far as the program uses it.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Publishes org.freedesktop.ScreenSaver on a connection of its own; registering the name fails
    // if another owner already holds it, and the failure is recorded with EXPECT.
    FakeScreenSaver() : connection_(privateConnection("screensaver")) {
        EXPECT_TRUE(connection_.registerObject("/org/freedesktop/ScreenSaver", this,
                                               QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(connection_.registerService("org.freedesktop.ScreenSaver"));
    }
    ~FakeScreenSaver() override {
        connection_.unregisterService("org.freedesktop.ScreenSaver");
        connection_.unregisterObject("/org/freedesktop/ScreenSaver");
        QDBusConnection::disconnectFromBus("screensaver");
    }
    // A cookie stays here from Inhibit until UnInhibit returns it, so an empty list means nothing
    // is held.
    QList<uint> held; // cookies handed out and not given back
    // Counts Inhibit calls, including those whose cookie has since been returned.
    int inhibits = 0;

public slots:
    // Each cookie is 7000 plus the call count, so the first is 7001 and no two are equal; both
    // text arguments are ignored.
    uint Inhibit(const QString&, const QString&) {
        ++inhibits;
        held << 7000u + uint(inhibits);
        return held.last();
    }
    // Removes one matching cookie; an unknown cookie leaves the list as it was.
    void UnInhibit(uint cookie) { held.removeOne(cookie); }

private:
    QDBusConnection connection_;
};

// GeneratorServices connects the window's playing state to the inhibitor: ON must hold exactly one
// cookie, OFF must return it, and only one Inhibit call is made in total.
TEST(ScreenSaver, HeldOffWhilePlayingWhenTheOptionIsOn) {
    FakeScreenSaver screenSaver;
    GeneratorWindow generator;
    GeneratorServices services(*generator); // the option is on by default
    generator->btnONClick();
    EXPECT_TRUE(waitFor([&] { return screenSaver.held.size() == 1; }));
    generator->btnOFFClick();
    EXPECT_TRUE(waitFor([&] { return screenSaver.held.isEmpty(); }));
    EXPECT_EQ(screenSaver.inhibits, 1);
}

// The first inhibitor's option function returns false, so starting to play asks nothing; the fake
// is destroyed at the end of the block, and the second inhibitor's request must end, leaving it
// not inhibiting.
TEST(ScreenSaver, LeftAloneWhenTheOptionIsOffOrNoServiceAnswers) {
    {
        FakeScreenSaver screenSaver;
        ScreenSaverInhibitor inhibitor([] { return false; });
        inhibitor.playingChanged(true);
        EXPECT_FALSE(inhibitor.asking()) << "the service is asked only when the option is on";
        inhibitor.playingChanged(false);
        EXPECT_EQ(screenSaver.inhibits, 0);
    }
    ScreenSaverInhibitor alone([] { return true; });
    alone.playingChanged(true);
    EXPECT_TRUE(alone.asking());
    EXPECT_TRUE(waitFor([&] { return !alone.asking(); }));
    EXPECT_FALSE(alone.inhibiting());
    alone.playingChanged(false);
    EXPECT_FALSE(alone.inhibiting());
}

} // namespace

#include "bus_sync.moc"
