// The generator window at 384 kHz with the default buffers (4 x 8192 bytes, about 14 ms of
// 24-bit stereo) plays a steady sine for 10 s through PortAudio into a private PulseAudio server
// (tests/support/with-pulseaudio): the recording of the sink's monitor has no gap, and the
// window counted none.
#include "support/AudioTestSupport.h"
#include "window/generator_fixture.h"

#include "window/TfrmSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int WaitMs = 30000;

TEST(PlayingWithoutGaps, At384kHzWithTheDefaultBuffers) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    GeneratorWindow generator;
    TfrmGenerator& w = *generator;
    TfrmSettings settings;
    w.attachOutputSettings(&settings);
    settings.FormCreate();
    settings.cboQuant->setCurrentIndex(settings.cboQuant->findText("24"));
    settings.cboFsList->setCurrentIndex(settings.cboFsList->findText("384000"));
    settings.cboFsListChange();
    settings.hide();
    ASSERT_EQ(settings.outputSettings().fs, 384000);
    w.activateWindow();
    generator.chooseStereo(true);
    generator.typeAndLeave(w.left().fInit, "1000");
    generator.typeAndLeave(w.left().amplitude, "-6");
    generator.click(w.Loop);

    const QString wav = folder.filePath("384k.wav");
    QProcess recorder;
    recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder.start("parec", {"--latency-msec=50", "--rate=44100", "--channels=2", "--format=s16le",
                             "-d", QString::fromLocal8Bit(qgetenv("QUELMAR_SINK")) + ".monitor",
                             "--file-format=wav", wav});
    ASSERT_TRUE(recorder.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(wav).size() > 8192; }, WaitMs))
        << "parec does not record the monitor";

    generator.click(w.btnON);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.playing(); }, WaitMs));
    EXPECT_EQ(w.AudioOut1->FrameRate(), 384000);
    EXPECT_EQ(w.AudioOut1->NumBuffers(), 4);
    EXPECT_EQ(w.AudioOut1->BufferSize(), 8190);
    QTest::qWait(10000);
    EXPECT_TRUE(w.playing());
    generator.click(w.btnOFF);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.playing(); }, WaitMs));
    QTest::qWait(300); // the monitor hands out its last chunk
    recorder.terminate();
    ASSERT_TRUE(recorder.waitForFinished(5000));

    QProcess finder;
    finder.start(QString::fromLocal8Bit(qgetenv("QUELMAR_TEST_SUPPORT")) + "/find_gaps.py", {wav});
    ASSERT_TRUE(finder.waitForFinished(60000));
    ASSERT_EQ(finder.exitCode(), 0) << finder.readAllStandardError().toStdString();
    const QJsonObject found = QJsonDocument::fromJson(finder.readAllStandardOutput()).object();
    std::cout << "gaps found: " << QJsonDocument(found).toJson(QJsonDocument::Compact).toStdString()
              << ", counted: " << w.dropouts() << '\n';
    EXPECT_GT(found["seconds"].toDouble(), 9.5);
    EXPECT_NEAR(found["frequency"].toDouble(), 1000.0, 1.0);
    EXPECT_EQ(found["gaps"].toInt(), 0)
        << "at " << QJsonDocument(found["at"].toArray()).toJson().toStdString();
    // The window counts what the recording shows, no more and no less.
    EXPECT_EQ(w.dropouts(), found["gaps"].toInt());
    EXPECT_FALSE(generator.shown(w.lblDropouts));
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

} // namespace
