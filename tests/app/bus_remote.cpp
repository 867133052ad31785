// A generator driven from outside over the session bus: messages sent with dbus-send act on the
// controls as the window's own messages do, the read-back shows each result, the start and stop
// are signalled, and quelmar --send reaches none, one or all generators with its exit status.
#include "support/GeneratorProcesses.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>

#include <optional>
#include <ostream>

namespace {

// Writes a QVariant as its toString text, which is the form gtest uses when it picks up this
// PrintTo overload for a failure message.
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << value.toString().toStdString();
}

// dbus-send, as a user's script would call it; true when the generator answered.
bool dbusSend(qint64 pid, uint msg, uint wParam, int lParam) {
    // The three arguments are typed uint32, uint32 and int32. --print-reply makes dbus-send wait
    // for the answer, so exit code 0 means the call returned without an error.
    QProcess send;
    send.start("dbus-send",
               {"--session", "--print-reply", "--dest=" + GeneratorProcesses::serviceOf(pid),
                "/Generator", "org.harwick.Quelmar.Generator.Message",
                "uint32:" + QString::number(msg), "uint32:" + QString::number(wParam),
                "int32:" + QString::number(lParam)});
    // A dbus-send that does not finish within 30 s, or that crashes, counts as unanswered.
    return send.waitForFinished(30000) && send.exitStatus() == QProcess::NormalExit &&
           send.exitCode() == 0;
}

// wParam and lParam default to 0, so {1024} is message 1024 with both parameters zero.
struct Sent {
    uint msg;
    uint wParam = 0;
    int lParam = 0;
};

// The messages in before set up the state. They only have to be answered; their effect is not
// checked.
struct RemoteCase {
    const char* name;
    std::vector<Sent> before;
    Sent message;
    // Read-back values the message must lead to; none: the read-back must not change at all.
    QVariantMap expect;
};

// All cases run in order on one generator, so later cases rely on earlier ones. 1026 pauses only
// after 1024 has started, and the refused 1031 with 0 needs the output playing. The final 1025
// gives the single stop the recorder expects. The expected 9.5 for 950 reads wParam in hundredths.
const RemoteCase RemoteCases[] = {
    {"1031 with 950 sets the left start frequency to 9.5", {}, {1031, 950}, {{"fInitLeft", "9.5"}}},
    {"1038 with code 2: stereo, left off, right on",
     {},
     {1038, 2},
     {{"cboChannels", 1}, {"Lefttick", false}, {"RightTick", true}}},
    {"1039 while mono changes nothing", {{1038, 0}}, {1039, 90}, {}},
    {"1039 in stereo with both channels on sets the phase",
     {{1038, 3}},
     {1039, 90},
     {{"PhaseEdit", "90"}}},
    {"1048 with 2 does nothing", {}, {1048, 2, 1}, {}},
    {"1048 recalling memory 7 does nothing", {}, {1048, 0, 7}, {}},
    {"1044 with a function the list does not have does nothing", {}, {1044, 9, -1}, {}},
    {"1024 starts", {}, {1024}, {{"Playing", true}, {"Paused", false}}},
    {"1026 pauses", {}, {1026}, {{"Playing", true}, {"Paused", true}}},
    {"1026 again resumes", {}, {1026}, {{"Playing", true}, {"Paused", false}}},
    {"1031 with 0 while playing is refused", {}, {1031, 0}, {}},
    {"1040 with 2^32 - 1 is -1 dBFS", {}, {1040, 0xFFFFFFFFu}, {{"AmplitudeLeft", "-1"}}},
    {"1040 above full scale is refused", {}, {1040, 20}, {}},
    {"1042 with a period of 0 is refused", {}, {1042, 0, 0}, {}},
    {"1025 stops", {}, {1025}, {{"Playing", false}}},
};

// Records the generator's start and stop signals.
class PlayingRecorder : public QObject {
    Q_OBJECT
public:
    // Each PlayingChanged argument, in the order the signals arrived.
    QList<bool> changes;
public slots:
    void changed(bool playing) { changes << playing; }
};

TEST(RemoteControl, MessagesSentFromOutsideShowInTheReadBack) {
    GeneratorProcesses generators;
    const qint64 pid = generators.start();
    ASSERT_NE(pid, 0);

    PlayingRecorder recorder;
    // The subscription is made before any message is sent, so the start signal cannot be missed.
    // The SLOT string needs the Q_OBJECT class and the moc file included at the end.
    ASSERT_TRUE(QDBusConnection::sessionBus().connect(
        GeneratorProcesses::serviceOf(pid), "/Generator", "org.harwick.Quelmar.Generator",
        "PlayingChanged", &recorder, SLOT(changed(bool))));

    for (const RemoteCase& c : RemoteCases) {
        SCOPED_TRACE(c.name);
        // An unanswered setup message aborts the whole test, because each later case depends on
        // this state.
        for (const Sent& s : c.before)
            ASSERT_TRUE(dbusSend(pid, s.msg, s.wParam, s.lParam));
        // The snapshot is taken after the setup messages, so only the message under test is
        // judged.
        const QVariantMap before = GeneratorProcesses::state(pid);
        ASSERT_TRUE(dbusSend(pid, c.message.msg, c.message.wParam, c.message.lParam));
        // With nothing expected, the whole read-back map must stay equal. Any field that changes
        // fails the case.
        if (c.expect.isEmpty()) {
            EXPECT_EQ(GeneratorProcesses::state(pid), before);
            continue;
        }
        // Starting and stopping are reported by the device a moment after the call returns.
        const auto matches = [&] {
            const QVariantMap now = GeneratorProcesses::state(pid);
            for (auto it = c.expect.begin(); it != c.expect.end(); ++it)
                if (now.value(it.key()) != it.value())
                    return false;
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(matches, GeneratorProcesses::ReadyMs))
            << "the read-back did not reach the expected values in time";
        // The values are compared again after the wait, so a failure names each key that is still
        // wrong.
        const QVariantMap after = GeneratorProcesses::state(pid);
        for (auto it = c.expect.begin(); it != c.expect.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return recorder.changes.size() >= 2; }, GeneratorProcesses::ReadyMs))
        << "the start and the stop were not both signalled in time";
    // Exactly one true and one false: the pause and the resume must not emit PlayingChanged.
    EXPECT_EQ(recorder.changes, (QList<bool>{true, false}));
}

TEST(RemoteControl, AFrequencyArrivesWithTheUsersDecimalSeparator) {
    GeneratorProcesses generators;
    // Under a German locale the same 950 must read back with a decimal comma, as 9,5.
    const qint64 pid = generators.start("offscreen", {"LC_ALL=de_DE.UTF-8"});
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(dbusSend(pid, 1031, 950, 0));
    EXPECT_EQ(GeneratorProcesses::state(pid).value("fInitLeft"), "9,5");
}

TEST(RemoteControl, TheInterfaceDescribesItself) {
    GeneratorProcesses generators;
    const qint64 pid = generators.start();
    ASSERT_NE(pid, 0);
    QProcess introspect;
    // busctl lists the interface's methods, properties and signals. The test looks for four member
    // names and the quoted text Quelmar somewhere in that listing.
    introspect.start("busctl", {"--user", "introspect", GeneratorProcesses::serviceOf(pid),
                                "/Generator", "org.harwick.Quelmar.Generator"});
    ASSERT_TRUE(introspect.waitForFinished(30000));
    const QString text = QString::fromUtf8(introspect.readAllStandardOutput());
    for (const char* member : {".Message", ".State", ".PlayingChanged", ".Title"})
        EXPECT_TRUE(text.contains(member)) << member << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("\"Quelmar\"")) << text.toStdString();
}

struct SendRun {
    int exitCode = -1;
    QString error;
};

// Returns exit code -1 and an empty error text when the run does not finish within 60 s or does
// not end normally.
SendRun quelmarSend(const QStringList& arguments) {
    QProcess send;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Turns off leak detection, so a sanitizer build's leak report cannot change the exit status.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // A message needs no display: none is offered.
    env.remove("DISPLAY");
    // Removing the platform choice as well makes --send work without any display set up.
    env.remove("QT_QPA_PLATFORM");
    send.setProcessEnvironment(env);
    send.start(GeneratorProcesses::program(), arguments);
    if (!send.waitForFinished(60000))
        return {};
    return {send.exitStatus() == QProcess::NormalExit ? send.exitCode() : -1,
            QString::fromLocal8Bit(send.readAllStandardError())};
}

TEST(SendOption, BadArgumentsEndWithStatus2AndSayWhy) {
    struct Bad {
        QStringList arguments;
        const char* says;
    };
    // 4294967296 is 2^32, one above the largest uint32, and 2147483648 is 2^31, one above the
    // largest int32. --to 0 is rejected the same way as a missing id.
    const Bad bads[] = {
        {{"--send"}, "--send needs a message number"},
        {{"--send", "on"}, "message number on is not a number"},
        {{"--send", "1031", "4294967296"}, "WPARAM 4294967296"},
        {{"--send", "1042", "1", "2147483648"}, "LPARAM 2147483648"},
        {{"--send", "1024", "0", "0", "0"}, "0 does not go with --send"},
        {{"--send", "1024", "--to"}, "--to needs one process id"},
        {{"--send", "1024", "--to", "0"}, "--to needs one process id"},
        {{"--to", "12"}, "--to belongs to --send"},
        {{"--send", "1024", "/nosplash"}, "WPARAM /nosplash is not a number"},
        {{"--send", "1024", "--version"}, "--version does not go with --send"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.arguments.join(' ').toStdString());
        const SendRun run = quelmarSend(bad.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.error.contains(bad.says)) << run.error.toStdString();
    }
}

// Without --to a message reaches every running generator. --to picks one. Exit code 1 means no
// generator was reached.
TEST(SendOption, ReachesNoneOneOrAllGenerators) {
    GeneratorProcesses generators;
    EXPECT_EQ(quelmarSend({"--send", "1024"}).exitCode, 1) << "no generator runs yet";

    const qint64 first = generators.start();
    ASSERT_NE(first, 0);
    EXPECT_EQ(quelmarSend({"--send", "1031", "12345"}).exitCode, 0);
    EXPECT_EQ(GeneratorProcesses::state(first).value("fInitLeft"), "123.45");

    const qint64 second = generators.start();
    ASSERT_NE(second, 0);
    // A level below 0 dBFS may be written as it is meant.
    EXPECT_EQ(quelmarSend({"--send", "1040", "-6"}).exitCode, 0);
    for (qint64 pid : {first, second})
        EXPECT_EQ(GeneratorProcesses::state(pid).value("AmplitudeLeft"), "-6") << pid;

    EXPECT_EQ(quelmarSend({"--send", "1040", "-12", "--to", QString::number(second)}).exitCode, 0);
    EXPECT_EQ(GeneratorProcesses::state(first).value("AmplitudeLeft"), "-6");
    EXPECT_EQ(GeneratorProcesses::state(second).value("AmplitudeLeft"), "-12");

    // Process id 1 is no generator. The first one still not playing shows that the 1024 reached
    // nobody else.
    const SendRun nobody = quelmarSend({"--send", "1024", "--to", "1"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.error.contains("no generator runs with process id 1"));
    EXPECT_FALSE(GeneratorProcesses::playing(first));

    EXPECT_EQ(quelmarSend({"--send", "1024"}).exitCode, 0);
    for (qint64 pid : {first, second})
        EXPECT_TRUE(GeneratorProcesses::waitPlaying(pid, true)) << pid;
    EXPECT_EQ(quelmarSend({"--send", "1025"}).exitCode, 0);
    for (qint64 pid : {first, second})
        EXPECT_TRUE(GeneratorProcesses::waitPlaying(pid, false)) << pid;
}

// The real program picks the language of its windows from the message locale, and --lang
// overrides it for one run; the read-back names the language as the About window does.
TEST(RemoteControl, TheWindowsSpeakTheLanguageOfTheLocaleOrOfLang) {
    struct Case {
        QStringList environment;
        QStringList options;
        const char* language;
    };
    // The C locale names no language and gives Deutsch. Emptying LC_ALL and LC_MESSAGES leaves
    // LANG to decide, and --lang en wins over a German LANG.
    const Case cases[] = {
        {{"LC_ALL=C"}, {}, "Deutsch"},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"}, {}, "Deutsch"},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, {}, "English"},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"}, {"--lang", "en"}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.environment + c.options).join(' ').toStdString());
        GeneratorProcesses generators;
        // Each case starts its own offscreen generator, so the language is picked again at
        // start-up.
        const qint64 pid = generators.start(QStringLiteral("offscreen"), c.environment, c.options);
        ASSERT_NE(pid, 0);
        EXPECT_EQ(GeneratorProcesses::state(pid).value("Language").toString(), c.language);
    }
}

} // namespace

#include "bus_remote.moc"
