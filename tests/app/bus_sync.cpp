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

#include <atomic>
#include <chrono>

namespace {

constexpr int WaitMs = 60000;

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
    enum class Answers { Always, Never };
    ForeignGenerator(qint64 number, QString title, Answers answers = Answers::Always)
        : service_(generatorbus::serviceNameFor(number)), connection_(privateConnection(service_)),
          title_(std::move(title)), answers_(answers) {
        EXPECT_TRUE(connection_.registerObject("/Generator", this,
                                               QDBusConnection::ExportAllSlots |
                                                   QDBusConnection::ExportAllProperties));
        EXPECT_TRUE(connection_.registerService(service_));
    }
    ~ForeignGenerator() override {
        connection_.unregisterService(service_);
        connection_.unregisterObject("/Generator");
        QDBusConnection::disconnectFromBus(service_);
    }
    QString title() const { return title_; }
    QString service() const { return service_; }
    QList<uint> received;

public slots:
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

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, WaitMs);
}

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
    sender.chkSync->setChecked(true);

    sender.btnONClick();
    EXPECT_TRUE(waitFor([&] { return sender.playing(); }));
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(other, true));
    EXPECT_EQ(sameTitle.received, QList<uint>{1024});
    EXPECT_TRUE(otherTitle.received.isEmpty());

    // One paused, one playing: a synchronised Pause swaps them.
    ASSERT_TRUE(GeneratorProcesses::send(other, 1026));
    ASSERT_TRUE(GeneratorProcesses::paused(other));
    sender.btnPauseClick();
    EXPECT_TRUE(sender.AudioOut1->Paused());
    EXPECT_FALSE(GeneratorProcesses::paused(other));
    EXPECT_TRUE(GeneratorProcesses::playing(other));

    sender.btnOFFClick();
    EXPECT_TRUE(waitFor([&] { return !sender.playing(); }));
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(other, false));
    EXPECT_EQ(sameTitle.received, (QList<uint>{1024, 1026, 1025}));
    EXPECT_TRUE(otherTitle.received.isEmpty());

    // Without the box, the switch stays with this generator.
    sender.chkSync->setChecked(false);
    sender.btnONClick();
    EXPECT_TRUE(waitFor([&] { return sender.playing(); }));
    EXPECT_FALSE(GeneratorProcesses::playing(other));
    EXPECT_EQ(sameTitle.received.size(), 3);
    sender.btnOFFClick();
}

TEST(SyncSwitching, AGeneratorThatNeverAnswersOnlyDelaysTheOthers) {
    ForeignGenerator silent(4000000011, "Quelmar", ForeignGenerator::Answers::Never);
    ForeignGenerator answering(4000000012, "Quelmar");
    const QDBusConnection bus = QDBusConnection::sessionBus();

    const generatorbus::SendReport report =
        generatorbus::sendToGenerators(bus, {silent.service(), answering.service()}, 1027, 1, 0, {},
                                       {}, std::chrono::milliseconds(300));
    EXPECT_EQ(report.unanswered, QStringList{silent.service()});
    EXPECT_EQ(report.answered, QStringList{answering.service()});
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
    QList<uint> held; // cookies handed out and not given back
    int inhibits = 0;

public slots:
    uint Inhibit(const QString&, const QString&) {
        ++inhibits;
        held << 7000u + uint(inhibits);
        return held.last();
    }
    void UnInhibit(uint cookie) { held.removeOne(cookie); }

private:
    QDBusConnection connection_;
};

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
