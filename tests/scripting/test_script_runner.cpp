// The script interpreter on the null device with scripted dialog answers: what each command
// does, the lines the script window shows, the waits and how Next and Cancel end them, Repeat
// around a run, autostart, and the state every ending leaves behind.
#include "scripting/ScriptCheck.h"
#include "scripting/ScriptRunner.h"
#include "support/TonePresetFile.h"
#include "window/generator_fixture.h"

#include "audio/TAudioOut.h"
#include "storage/Windows1252.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

using Ending = ScriptRunner::Ending;

class Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Memory 1: 1 kHz, memory 2: 2 kHz, short tones; memory 3 repeats when recalled.
        presetPath = folder.filePath("Set A.qlm");
        writeTonePresetFile(presetPath, {{"1000", "0.3"}, {"2000", "0.2"}, {"3000", "0.2", true}});
        QObject::connect(&runner, &ScriptRunner::lineStarted, &runner,
                         [this](int, const QString& label) { labels << label; });
        QObject::connect(&runner, &ScriptRunner::waitStepStarted, &runner, [this](int step) {
            ++stepsTaken;
            if (onStep)
                onStep(step);
        });
    }

    QString writeScript(const QByteArray& text, const char* name = "test.qls") {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    ScriptRunner::Result run(const QByteArray& text) { return runner.Runscript(writeScript(text)); }

    QByteArray play(int memory, const QString& path) const {
        return "play " + QByteArray::number(memory) + ' ' + path.toUtf8() + '\n';
    }
    QByteArray play(int memory) const { return play(memory, presetPath); }

    // After `delayMs` in the current wait, presses a button of the script window.
    void pressLater(QPushButton* button, int delayMs = 10) {
        QTimer::singleShot(delayMs, button, [button] { button->click(); });
    }

    std::vector<QString> messageTexts() {
        std::vector<QString> texts;
        for (const auto& asked : generator.dialogs().asked())
            texts.push_back(asked.text);
        return texts;
    }

    // The state every ending leaves: script window hidden, generator window enabled.
    void expectEndedCleanly() {
        EXPECT_FALSE(runner.popup().isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_FALSE(runner.running());
    }

    QTemporaryDir folder;
    GeneratorWindow generator;
    TfrmGenerator& w = *generator;
    ScriptRunner runner{w};
    QString presetPath;
    QStringList labels;
    int stepsTaken = 0;
    std::function<void(int)> onStep;
};

TEST_F(Scripts, PlayThenDelayThenEnd) {
    bool playedDuringWait = false;
    bool disabledDuringRun = true;
    onStep = [&](int) {
        playedDuringWait = playedDuringWait || w.playing();
        disabledDuringRun = disabledDuringRun && !w.isEnabled() && runner.popup().isVisible();
    };
    const auto result = run(play(1) + "delay 2,5\nend\n");
    EXPECT_EQ(result.ending, Ending::End);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.line, 3);
    // The label is the line number, the command, a blank and the argument, also an empty one.
    EXPECT_EQ(labels, QStringList({"Zeile 1: play 1", "Zeile 2: delay 2,5", "Zeile 3: end "}));
    EXPECT_TRUE(playedDuringWait);
    EXPECT_TRUE(disabledDuringRun);
    // The play waited until the tone had stopped by itself.
    EXPECT_FALSE(w.AudioOut1->Active());
    EXPECT_EQ(w.left().fInit->text(), "1000");
    EXPECT_EQ(w.Memory[1]->text(), "Ton 2");
    EXPECT_TRUE(messageTexts().empty());
    expectEndedCleanly();
}

TEST_F(Scripts, DelayWaitsItsStepsOfATenth) {
    const std::map<QByteArray, int> steps = {{"0", 1},  {"0.05", 1}, {"0,05", 1},
                                             {"-2", 1}, {"0,3", 3},  {"1", 10}};
    for (const auto& [seconds, expected] : steps) {
        stepsTaken = 0;
        const auto result = run("delay " + seconds + "\nend\n");
        EXPECT_EQ(result.ending, Ending::End) << seconds.constData();
        EXPECT_EQ(stepsTaken, expected) << seconds.constData();
    }
}

TEST_F(Scripts, PauseShowsItsTextUntilOk) {
    const auto result = run("pause\n"
                            "Pause Check the level\n"
                            "pause Hello\n" +
                            play(2) + "pause\nend\n");
    EXPECT_EQ(result.ending, Ending::End);
    EXPECT_EQ(messageTexts(), std::vector<QString>({
                                  "Pause im Skript. Bitte bestätigen Sie mit OK.",
                                  "Check the level",
                                  "Hello ",
                                  // A line's words come from that line alone.
                                  "Pause im Skript. Bitte bestätigen Sie mit OK.",
                              }));
    for (const auto& asked : generator.dialogs().asked())
        EXPECT_EQ(asked.buttons, ButtonsOk);
}

TEST_F(Scripts, AnInvalidLineEndsTheRunWithItsNumber) {
    struct Case {
        QByteArray script;
        int line;
    };
    const Case cases[] = {
        {"rem one\n\nrem never\nend\n", 2},   // an empty line
        {"rem one\nrem two\n", 3},            // the end of the file
        {"", 1},                              // an empty file
        {"rem a\r\nplays 1 x\r\nend\r\n", 2}, // an unknown command
        {"play\t1 x.qlm\nend\n", 1},          // a tab is no blank
    };
    for (const Case& c : cases) {
        generator.dialogs().clear();
        labels.clear();
        const auto result = run(c.script);
        EXPECT_EQ(result.ending, Ending::InvalidCommand) << c.script.constData();
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.line, c.line) << c.script.constData();
        EXPECT_EQ(messageTexts(),
                  std::vector<QString>({"Ungültiger Befehl in Zeile " + QString::number(c.line)}))
            << c.script.constData();
        EXPECT_EQ(labels.size(), c.line) << c.script.constData();
        expectEndedCleanly();
    }
}

TEST_F(Scripts, AMissingPresetFileIsNamedTheRunGoesOnAndEndsAsFailed) {
    const QString missing = folder.filePath("fehlt.qlm");
    const auto result = run("play 1 " + missing.toUtf8() + "\n" + play(2) + "end\n");
    EXPECT_EQ(result.ending, Ending::Failed);
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(result.problem, "preset file '" + missing + "' does not exist");
    EXPECT_EQ(messageTexts(), std::vector<QString>({"DATEI NICHT GEFUNDEN: '" + missing + "'."}));
    EXPECT_EQ(w.left().fInit->text(), "2000");
}

TEST_F(Scripts, AnErrorInARepeatedScriptStopsTheRepeating) {
    const QString missing = folder.filePath("fehlt.qlm");
    const auto result = run("play 1 " + missing.toUtf8() + "\ndelay 0\nrepeat\n");
    EXPECT_EQ(result.ending, Ending::Failed);
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(messageTexts().size(), 1u) << "one message, not one per pass";
    expectEndedCleanly();
}

TEST_F(Scripts, AFileThatIsNoPresetFileEndsTheRunAndPlaysNothing) {
    const QString empty = writeScript("", "leer.qlm");
    const QString noise = writeScript(QByteArray(3000, '\x5A'), "zufall.qlm");
    for (const QString& path : {empty, noise, folder.filePath("test.qls")}) {
        SCOPED_TRACE(path.toStdString());
        generator.dialogs().clear();
        w.left().fInit->setText("5");
        int starts = 0;
        QObject context;
        QObject::connect(w.AudioOut1, &TAudioIO::OnStart, &context, [&] { ++starts; });
        const QByteArray line = "play 1 " + path.toUtf8();
        const auto result = run(line + "\nend\n");
        EXPECT_EQ(result.ending, Ending::Failed);
        EXPECT_EQ(result.line, 1);
        EXPECT_EQ(result.problem, "preset file '" + path + "' is not a preset file");
        EXPECT_EQ(messageTexts(),
                  std::vector<QString>({"Zeile 1: " + QString::fromUtf8(line) +
                                        "\nDie Datei ist keine Preset-Datei. Das Skript wurde "
                                        "beendet."}));
        EXPECT_EQ(starts, 0);
        EXPECT_EQ(w.left().fInit->text(), "5");
        expectEndedCleanly();
    }
}

TEST_F(Scripts, AnOutputThatCannotStartEndsTheRunNamingTheDeviceAndTheCause) {
    w.AudioOut1->setWaveDevice(7); // the null device has one output only
    const auto result = run(play(1) + play(2) + "end\n");
    EXPECT_EQ(result.ending, Ending::Failed);
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(result.problem,
              "output error on device '" + w.WaveDevice->currentText() + "': Invalid device");
    EXPECT_EQ(messageTexts(),
              std::vector<QString>({"Ausgabefehler im Audioadapter: \nInvalid device"}));
    EXPECT_EQ(w.left().fInit->text(), "1000") << "the second line was not run";
    expectEndedCleanly();
}

TEST_F(Scripts, RepeatLoopsUntilNext) {
    int plays = 0;
    QObject::connect(&runner, &ScriptRunner::lineStarted, &runner, [&](int, const QString& label) {
        if (label == "Zeile 2: play 2" && ++plays == 3)
            pressLater(runner.popup().Button2, 30);
    });
    const auto result = run("rem loop\n" + play(2) + "repeat\n");
    EXPECT_EQ(result.ending, Ending::Next);
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(labels.mid(0, 4), QStringList({"Zeile 1: rem loop", "Zeile 2: play 2",
                                             "Zeile 3: repeat ", "Zeile 1: rem loop"}));
    // Next ended the third tone's wait; the run ended after that line.
    EXPECT_EQ(labels.last(), "Zeile 2: play 2");
    EXPECT_EQ(plays, 3);
    expectEndedCleanly();
}

TEST_F(Scripts, CancelLetsTheCurrentWaitRunOutThenEnds) {
    int plays = 0;
    bool enabledAfterCancel = false;
    bool stillWaitingAfterCancel = false;
    QObject::connect(&runner, &ScriptRunner::lineStarted, &runner, [&](int, const QString& label) {
        if (label == "Zeile 2: play 2" && ++plays == 2)
            pressLater(runner.popup().Button1, 30);
    });
    onStep = [&](int) {
        if (plays == 2 && !runner.popup().isVisible()) {
            enabledAfterCancel = w.isEnabled();
            stillWaitingAfterCancel = true;
        }
    };
    const auto result = run("rem loop\n" + play(2) + "repeat\n");
    EXPECT_EQ(result.ending, Ending::Cancel);
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(stillWaitingAfterCancel);
    EXPECT_TRUE(enabledAfterCancel);
    // The tone was not cut short: the wait lasted until it stopped by itself.
    EXPECT_FALSE(w.AudioOut1->Active());
    expectEndedCleanly();
}

TEST_F(Scripts, NextEndsALongDelayAtOnce) {
    onStep = [&](int step) {
        if (step == 3)
            pressLater(runner.popup().Button2);
    };
    const auto result = run("delay 10\npause never shown\nend\n");
    EXPECT_EQ(result.ending, Ending::Next);
    EXPECT_EQ(result.line, 1);
    // The step in which Next was pressed was the last of the hundred.
    EXPECT_EQ(stepsTaken, 3);
    EXPECT_TRUE(messageTexts().empty());
    expectEndedCleanly();
}

TEST_F(Scripts, RepeatCheckedBeforeTheRunIsUncheckedByPlayAndCheckedAgainAfter) {
    w.Loop->setChecked(true);
    bool checkedDuringPlay = false;
    onStep = [&](int) { checkedDuringPlay = checkedDuringPlay || w.Loop->isChecked(); };
    // Memory 3 is stored with Repeat on: play plays it once nevertheless.
    const auto result = run(play(3) + "end\n");
    EXPECT_EQ(result.ending, Ending::End);
    EXPECT_FALSE(checkedDuringPlay);
    EXPECT_FALSE(w.AudioOut1->Active());
    EXPECT_TRUE(w.Loop->isChecked());
}

TEST_F(Scripts, AutostartStartsTheToneBeforeRepeatIsUnchecked) {
    for (const bool autostart : {true, false}) {
        w.PresetRecallAutostart1->setChecked(autostart);
        // Whether the output was already running when play unchecked Repeat.
        std::optional<bool> activeAtUncheck;
        const auto watch =
            QObject::connect(w.Loop, &QCheckBox::toggled, &runner, [&](bool checked) {
                if (!checked && runner.running() && !activeAtUncheck)
                    activeAtUncheck = w.AudioOut1->Active();
            });
        bool played = false;
        onStep = [&](int) { played = played || w.playing(); };
        const auto result = run(play(3) + "end\n");
        QObject::disconnect(watch);
        EXPECT_EQ(result.ending, Ending::End) << autostart;
        ASSERT_TRUE(activeAtUncheck.has_value()) << autostart;
        EXPECT_EQ(*activeAtUncheck, autostart);
        // Either way the tone of the repeating memory played once and stopped by itself.
        EXPECT_TRUE(played) << autostart;
        EXPECT_FALSE(w.AudioOut1->Active()) << autostart;
    }
}

TEST_F(Scripts, AnObsoleteFileIsRefusedTheBankPlaysAndTheRunEndsAsFailed) {
    QFile old(folder.filePath("alt.qlm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("QLM Preset File V3.2\r\nwhatever\r\n");
    old.close();
    const auto result = run(play(1) + "play 2 " + old.fileName().toUtf8() + "\nend\n");
    EXPECT_EQ(result.ending, Ending::Failed);
    EXPECT_EQ(result.line, 2);
    EXPECT_EQ(messageTexts(),
              std::vector<QString>({"Veraltetes Dateiformat, leider nicht lesbar."}));
    // Memory 2 of the bank the first line loaded.
    EXPECT_EQ(w.left().fInit->text(), "2000");
}

TEST_F(Scripts, ScriptsAreReadAsWindows1252OrUtf8AndPathsFromTheCurrentFolder) {
    const QString umlautName = QString::fromUtf8("Messung ä.qlm");
    writeTonePresetFile(folder.filePath(umlautName), {{"1500", "0.1"}});
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const std::string latin = quelmar::windows1252::fromUtf8("PLAY 1 Messung ä.qlm\nEND\n");
    const QByteArray scripts[] = {
        QByteArray::fromStdString(latin),
        QByteArray("PLAY 1 Messung \xC3\xA4.qlm\r\nEnd\r\n"),
        QByteArray("\xEF\xBB\xBFplay 1 Messung \xC3\xA4.qlm\nend\n"),
    };
    for (const QByteArray& script : scripts) {
        w.left().fInit->setText("1");
        const auto result = run(script);
        EXPECT_EQ(result.ending, Ending::End);
        EXPECT_EQ(w.left().fInit->text(), "1500");
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(Scripts, FaultsEndTheRunWithAMessageNamingLineTextAndCause) {
    w.Loop->setChecked(true);
    struct Case {
        QByteArray script;
        Ending ending;
        QString message;
    };
    const QString missing = folder.filePath("kein Skript.qls");
    const Case cases[] = {
        {"play x " + presetPath.toUtf8() + "\nend\n", Ending::Failed,
         "Zeile 1: play x " + presetPath +
             "\nDie Speichernummer \"x\" ist keine ganze Zahl. Das Skript wurde beendet."},
        {"rem\nplay 2,5 " + presetPath.toUtf8() + "\nend\n", Ending::Failed,
         "Zeile 2: play 2,5 " + presetPath +
             "\nDie Speichernummer \"2,5\" ist keine ganze Zahl. Das Skript wurde beendet."},
        {"play 5 " + presetPath.toUtf8() + "\nend\n", Ending::Failed,
         "Zeile 1: play 5 " + presetPath +
             "\nDie Speichernummer 5 liegt nicht zwischen 1 und 4. Das Skript wurde beendet."},
        {"play 0 " + presetPath.toUtf8() + "\nend\n", Ending::Failed,
         "Zeile 1: play 0 " + presetPath +
             "\nDie Speichernummer 0 liegt nicht zwischen 1 und 4. Das Skript wurde beendet."},
        {"delay zwei Sekunden\nend\n", Ending::Failed,
         "Zeile 1: delay zwei Sekunden\nDie Wartezeit \"zwei\" ist keine Zahl. Das Skript wurde "
         "beendet."},
    };
    for (const Case& c : cases) {
        generator.dialogs().clear();
        const auto result = run(c.script);
        EXPECT_EQ(result.ending, c.ending) << c.script.constData();
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(result.problem.isEmpty());
        EXPECT_EQ(messageTexts(), std::vector<QString>({c.message}));
        EXPECT_TRUE(w.Loop->isChecked());
        expectEndedCleanly();
    }

    generator.dialogs().clear();
    const auto result = runner.Runscript(missing);
    EXPECT_EQ(result.ending, Ending::FileNotOpened);
    EXPECT_EQ(messageTexts(),
              std::vector<QString>({"Die Skriptdatei \"" + missing +
                                    "\" kann nicht geöffnet werden: No such file or directory"}));
    EXPECT_TRUE(w.Loop->isChecked());
    expectEndedCleanly();
}

TEST_F(Scripts, APresetFileThatCannotBeReadEndsTheRun) {
    // A current header with too few bytes for its four memories.
    QFile cut(folder.filePath("kurz.qlm"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QByteArray("\x14QLM Preset File V4.1") + QByteArray(100, '\0'));
    cut.close();
    w.left().fInit->setText("5");
    const auto result = run("play 1 " + cut.fileName().toUtf8() + "\n" + play(1) + "end\n");
    EXPECT_EQ(result.ending, Ending::Failed);
    EXPECT_EQ(result.line, 1);
    // The load names what is wrong with the file, the run what it could not do.
    ASSERT_EQ(messageTexts().size(), 2u);
    EXPECT_TRUE(messageTexts()[0].startsWith("Die Preset-Datei ist unvollständig"));
    EXPECT_EQ(messageTexts()[1], "Zeile 1: play 1 " + cut.fileName() +
                                     "\nDie Preset-Datei konnte nicht gelesen werden. Das Skript "
                                     "wurde beendet.");
    EXPECT_EQ(w.left().fInit->text(), "5");
    expectEndedCleanly();
}

TEST_F(Scripts, TheMenuEntryStopsTheOutputAsksForAScriptAndRunsIt) {
    runner.attachToGenerator();
    QAction* entry = w.menuEntry("RunScript1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "&Skript ausführen");
    EXPECT_EQ(entry->shortcut(), QKeySequence("Ctrl+R"));

    w.Loop->setChecked(true);
    w.btnON->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, 10000));
    generator.dialogs().answerFile(writeScript(play(1) + "end\n"));
    bool disabled = false;
    onStep = [&](int) { disabled = disabled || !w.isEnabled(); };
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(generator.dialogs().asked().size(), 1u);
    const auto& asked = generator.dialogs().asked()[0];
    EXPECT_EQ(asked.kind, ScriptedDialogService::Kind::OpenFile);
    EXPECT_EQ(asked.caption, "QLM Skript öffnen");
    EXPECT_EQ(asked.filter, "QLM-Skript (*.qls);;Alle Dateien (*)");
    EXPECT_EQ(labels, QStringList({"Zeile 1: play 1", "Zeile 2: end "}));
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(w.Loop->isChecked());
    expectEndedCleanly();

    // Cancelled: nothing runs, and the output stopped all the same.
    w.btnON->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, 10000));
    labels.clear();
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(w.AudioOut1->Active());
    EXPECT_TRUE(labels.isEmpty());
}

TEST_F(Scripts, ASecondRunWhileOneLastsIsRefused) {
    std::optional<ScriptRunner::Result> second;
    onStep = [&](int step) {
        if (step == 1)
            second = runner.Runscript(writeScript("end\n", "second.qls"));
    };
    const auto result = run("delay 0\nend\n");
    EXPECT_EQ(result.ending, Ending::End);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->ending, Ending::Failed);
    expectEndedCleanly();
}

// The check and a run read every line alike: a run fails exactly where the check names its
// first problem, in the same words.
TEST_F(Scripts, TheCheckAndTheRunNeverDisagree) {
    const QString fifo = folder.filePath("rohr.qlm");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString foreign = writeScript("RIFF....WAVE", "fremd.qlm");
    const QByteArray longPath = "/" + QByteArray(1 << 20, 'p');
    const QByteArray longDelay = QByteArray(1 << 20, 'x');
    const QByteArray cases[] = {
        play(1) + "end\n",
        "play  1 " + presetPath.toUtf8() + "\nend\n", // two blanks: the rest is "1 path"
        play(1),                                      // no end
        "rem\n\nend\n",
        "play 1 " + folder.path().toUtf8() + "\nend\n", // a folder
        "play 1 " + fifo.toUtf8() + "\nend\n",
        "play 2 " + foreign.toUtf8() + "\nend\n",
        "play 5 " + presetPath.toUtf8() + "\nend\n",
        "delay 0,1\ndelay zwei\nend\n",
        "spiel 1\nend\n",
        "play 1 " + longPath + "\nend\n",
        "delay " + longDelay + "\nend\n",
        QByteArray("delay 1\0002\nend\n", 14),
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.left(60).toStdString());
        generator.dialogs().clear();
        const QString script = writeScript(text);
        const ScriptCheckReport report = checkScript(script);
        const auto result = runner.Runscript(script);
        ASSERT_EQ(result.succeeded(), report.problems.empty()) << result.problem.toStdString();
        if (report.problems.empty())
            continue;
        EXPECT_EQ(result.line, report.problems[0].line);
        EXPECT_EQ(result.problem, report.problems[0].text);
        // Shown shortened, with its length: no message and no problem as long as the line.
        EXPECT_LT(result.problem.size(), 400);
        for (const QString& message : messageTexts())
            EXPECT_LT(message.size(), 1000);
        expectEndedCleanly();
    }
}

} // namespace
