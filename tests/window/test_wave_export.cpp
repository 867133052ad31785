// The wave export from the generator window's menu: the proposed file name describes the signal
// as the window shows it, a written file holds one pass in the output format, and a cancelled,
// refused or failed export leaves no file behind.
#include "window/generator_fixture.h"

#include "window/TfrmSettings.h"
#include "window/TfrmSweepOptions.h"
#include "window/TfrmWait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Status = quelmar::WaveWriteResult::Status;
constexpr int Sine = 0, WhiteNoise = 4, PinkNoise = 5, DiracPulse = 7;

// The settings the table of proposed names is written for: 5 s, 1000 Hz to 10000 Hz, 0 dBFS,
// crest factor "1.42:1".
void setUpNamedSignal(GeneratorWindow& window, bool stereo, int wave, bool sweep) {
    window.chooseStereo(stereo);
    window->Duration->setText("5");
    for (Channel channel : {Channel::Left, Channel::Right}) {
        ChannelPanel& p = window.panel(channel);
        (sweep ? p.sweep : p.constant)->setChecked(true);
        p.fInit->setText("1000");
        p.fFinal->setText("10000");
        p.amplitude->setText("0");
        p.cboCrestFactor->setCurrentIndex(0);
        if (p.waveForm->isEnabled())
            window.chooseWave(channel, wave);
    }
}

TEST(WaveExport, TheProposedNameDescribesTheSignalAsTheWindowShowsIt) {
    struct Row {
        const char* what;
        bool stereo;
        bool sameAsLeft;
        int wave;
        bool sweep;
        const char* phase;
        QString name;
    };
    const Row rows[] = {
        {"mono sine", false, false, Sine, false, "0", "5s Sinus 1000Hz 0dBFS.wav"},
        {"mono sweep", false, false, Sine, true, "0", "5s Sinus sweep 1000Hz to 10000Hz 0dBFS.wav"},
        {"mono pink noise", false, false, PinkNoise, false, "0",
         "5s Rosa Rauschen(1.42to1) 0dBFS mono.wav"},
        {"mono Dirac pulse", false, false, DiracPulse, false, "0", "5s Diracpuls.wav"},
        {"same as left sweep", true, true, Sine, true, "0",
         "5s Sinus sweep 1000Hz to 10000Hz 0dBFS.wav"},
        {"stereo sines 90 degrees apart", true, false, Sine, false, "90",
         "5s L=Sinus1000Hz 0dBFS; R=Sinus 1000Hz 0dBFS 90 degrees out of phase.wav"},
        {"stereo white noise", true, false, WhiteNoise, false, "0",
         QString::fromUtf8("5s L=Weißes Rausch ; R=Weißes Rausch.wav")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GeneratorWindow window;
        setUpNamedSignal(window, row.stereo, row.wave, row.sweep);
        window->chkAsLeft->setChecked(row.sameAsLeft);
        window->PhaseEdit->setText(row.phase);
        window->Loop->setChecked(true);
        window->SaveWaveFile1Click(); // the save dialog is cancelled
        const auto& asked = window.dialogs().asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, ScriptedDialogService::Kind::SaveFile);
        EXPECT_EQ(QFileInfo(asked[0].initialPath).fileName(), row.name);
        EXPECT_EQ(asked[0].caption, "Signal als Wave-Datei speichern");
        EXPECT_EQ(asked[0].defaultExtension, "wav");
        // Repeat is off only while the file is written.
        EXPECT_TRUE(window->Loop->isChecked());
    }
}

class WaveExportFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QStringList filesLeft() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir_;
};

// With the menu's "Wave-Dateien mit Metadaten" checked (as it starts) the file says what it holds
// in front of its samples; unchecked, it has the plain 44-byte header. The samples are the same.
TEST_F(WaveExportFile, OnePassInTheOutputFormatIsWritten) {
    QByteArray samples[2];
    for (const bool metadata : {true, false}) {
        SCOPED_TRACE(metadata ? "with metadata" : "plain");
        GeneratorWindow window;
        QAction* entry = window->menuEntry("WaveMetadata1");
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->isCheckable());
        EXPECT_TRUE(entry->isChecked());
        EXPECT_EQ(entry->text(), QString::fromUtf8("Wave-Dateien mit Metadaten"));
        if (!metadata)
            entry->trigger();
        EXPECT_EQ(entry->isChecked(), metadata);
        window->Duration->setText("1");
        window->Loop->setChecked(true);
        window.dialogs().answerFile(path("Ton.wav"));
        window->SaveWaveFile1Click();

        QFile file(path("Ton.wav"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const qsizetype dataAt = bytes.indexOf("data") + 8;
        ASSERT_EQ(bytes.size(), dataAt + 88200); // 1 s mono 16 bit at 44100 Hz
        EXPECT_EQ(dataAt == 44, !metadata);
        EXPECT_EQ(bytes.left(4), "RIFF");
        const auto le32 = [&bytes](qsizetype at) {
            return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
                   quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
        };
        EXPECT_EQ(le32(4), quint32(bytes.size() - 8));
        EXPECT_EQ(le32(dataAt - 4), 88200u);
        EXPECT_EQ(le32(bytes.indexOf("fmt ") + 12), 44100u);
        // The file calls itself by the proposed name.
        const QByteArray name = window->proposedWaveFileName().chopped(4).toUtf8();
        const qsizetype inam = bytes.indexOf("INAM");
        EXPECT_EQ(inam >= 0, metadata);
        if (metadata) {
            EXPECT_EQ(le32(inam + 4), quint32(name.size() + 1));
            EXPECT_EQ(bytes.mid(inam + 8, name.size() + 1), name + '\0');
        }
        samples[metadata ? 0 : 1] = bytes.mid(dataAt);
        EXPECT_TRUE(window->Loop->isChecked());
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(window->waitWindow()->isVisible());
        EXPECT_EQ(window.dialogs().asked().size(), 1u); // the save dialog only
    }
    EXPECT_EQ(samples[0], samples[1]);
}

TEST_F(WaveExportFile, CancelLeavesNoFile) {
    GeneratorWindow window;
    window->Duration->setText("600");
    // The user presses Cancel as soon as the progress window is there.
    QTimer::singleShot(0, window->waitWindow(), [&window] {
        QTest::mouseClick(window->waitWindow()->Button1, Qt::LeftButton);
    });
    window->PrepareSignal();
    const quelmar::WaveWriteResult result = window->WriteWaveData(path("Lang.wav"));
    EXPECT_EQ(result.status, Status::Cancelled);
    EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
    EXPECT_TRUE(window.dialogs().asked().empty());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(window->waitWindow()->cancelRequested());
}

TEST_F(WaveExportFile, RefusedAndFailedExportsSayWhyAndLeaveNoFile) {
    struct Case {
        const char* what;
        const char* fInitLeft;
        const char* duration;
        const char* target;
        Status status;
        QString message;
    };
    const Case cases[] = {
        {"frequency of 0 Hz", "0", "1", "a.wav", Status::Refused,
         QString::fromUtf8("Die Frequenz des linken Kanals ist ungültig")},
        {"frequency above half the rate", "30000", "1", "b.wav", Status::Refused,
         QString::fromUtf8("Die Frequenz des linken Kanals ist ungültig")},
        // (A file past 4 GiB is written as RF64 now: synthesis_wavefile writes one to a pipe.)
        {"a duration beyond what a pass counts", "1000", "1e15", "c.wav", Status::Refused,
         QString::fromUtf8("Die Dauer \"1e15\" ergibt kein Signal")},
        {"a folder that does not exist", "1000", "1", "missing/d.wav", Status::Failed,
         "Fehler beim Dateizugriff, die Datei kann nicht geschrieben werden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorWindow window;
        window.chooseStereo(true);
        window->Duration->setText(c.duration);
        window->left().fInit->setText(c.fInitLeft);
        window->PrepareSignal();
        const quelmar::WaveWriteResult result = window->WriteWaveData(path(c.target));
        EXPECT_EQ(result.status, c.status);
        ASSERT_EQ(window.dialogs().asked().size(), 1u);
        EXPECT_TRUE(window.dialogs().asked()[0].text.contains(c.message))
            << window.dialogs().asked()[0].text.toStdString();
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(", ").toStdString();
        EXPECT_TRUE(window->isEnabled());
    }
}

TEST_F(WaveExportFile, TheCdQuestionSwitchesToStereo16Bit44100Hz) {
    GeneratorWindow window;
    TfrmSettings settings;
    window->attachOutputSettings(&settings);
    settings.FormCreate(); // a first start: 44100 Hz, mono window
    window.dialogs().answer(DialogResult::Yes);
    window.dialogs().answerFile(QString()); // then the save dialog is cancelled
    window->SaveWaveFile1Click();
    const auto& asked = window.dialogs().asked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].caption, "Hinweis");
    EXPECT_EQ(asked[0].kind, ScriptedDialogService::Kind::CheckedMessage);
    EXPECT_EQ(window->cboChannels->currentIndex(), 1);
    EXPECT_EQ(settings.cboQuant->currentText(), "16");
    EXPECT_EQ(settings.cboFsList->currentText(), "44100");
    EXPECT_EQ(settings.fs(), 44100);

    // In that format the question is not asked again.
    window.dialogs().clear();
    window->SaveWaveFile1Click();
    EXPECT_EQ(window.dialogs().asked().size(), 1u);
}

// The channels of a 16-bit stereo file (44-byte header) as pairs of samples.
std::vector<std::pair<qint16, qint16>> stereoFrames(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The samples are the data chunk's, wherever the metadata puts it.
    const QByteArray whole = file.readAll();
    const qsizetype data = whole.indexOf("data");
    EXPECT_GE(data, 0);
    const auto size =
        qsizetype(quint8(whole[data + 4]) | quint8(whole[data + 5]) << 8 |
                  quint8(whole[data + 6]) << 16 | quint32(quint8(whole[data + 7])) << 24);
    const QByteArray bytes = whole.mid(data + 8, size);
    std::vector<std::pair<qint16, qint16>> frames;
    const auto sample = [&bytes](qsizetype at) {
        return qint16(quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8);
    };
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4)
        frames.emplace_back(sample(at), sample(at + 2));
    return frames;
}

TEST_F(WaveExportFile, TheCdSwitchOfAMonoSignalPutsItOnBothChannels) {
    struct Case {
        const char* what;
        bool stereo;
        bool channelsEqual;
    };
    // A stereo signal that is merely in another format keeps its own right channel.
    const Case cases[] = {{"mono", false, true}, {"stereo at 48000 Hz", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratorWindow window;
        TfrmSettings settings;
        window->attachOutputSettings(&settings);
        settings.FormCreate();
        if (c.stereo) {
            settings.cboFsList->setCurrentText("48000");
            settings.cboFsListChange();
        }
        window.chooseStereo(c.stereo);
        window->Duration->setText("0.1");
        // The right panel, hidden in mono, holds a tone of its own.
        window->right().fInit->setText("1000");
        window->right().amplitude->setText("0");
        window->left().fInit->setText("441");
        window->left().amplitude->setText("-6");
        window.chooseWave(Channel::Left, 1); // square
        window.dialogs().answer(DialogResult::Yes);
        const QString target = path(c.stereo ? "stereo.wav" : "mono.wav");
        window.dialogs().answerFile(target);
        window->SaveWaveFile1Click();
        ASSERT_EQ(settings.fs(), 44100);
        const auto frames = stereoFrames(target);
        ASSERT_EQ(frames.size(), 4410u);
        const auto differing = std::count_if(frames.begin(), frames.end(),
                                             [](const auto& f) { return f.first != f.second; });
        if (c.channelsEqual) {
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_GT(differing, 0);
        }
        EXPECT_NE(frames[10].first, 0);
    }
}

} // namespace

// The sweep for measurements from the window: the synchronised box beside the logarithmic one,
// the pass's values in a small dialog, the JSON description beside a shaped sweep's file, and
// the inverse filter from the file menu, refused with a message for a sweep that is not
// synchronised.
TEST_F(WaveExportFile, TheSweepForMeasurementsAndItsInverseFilter) {
    GeneratorWindow window;
    window->Duration->setText("1");
    ChannelPanel& left = window->left();
    left.sweep->setChecked(true);
    left.fInit->setText("20");
    left.fFinal->setText("20000");
    left.logarithmic->setChecked(true);
    EXPECT_TRUE(left.syncSweep->isVisible());
    EXPECT_EQ(left.syncSweep->text(), "Synchron");

    // Not synchronised yet: the entry says why and asks for no file.
    QAction* inverse = window->menuEntry("SaveInverseFilter1");
    ASSERT_NE(inverse, nullptr);
    inverse->trigger();
    ASSERT_EQ(window.dialogs().asked().size(), 1u);
    EXPECT_TRUE(window.dialogs().asked()[0].text.contains("synchronisierten"))
        << window.dialogs().asked()[0].text.toStdString();
    EXPECT_TRUE(filesLeft().isEmpty());

    left.syncSweep->setChecked(true);
    EXPECT_EQ(window->model().channel(Channel::Left).syncSweep, true);
    QTest::mouseClick(left.sweepOptions, Qt::LeftButton);
    auto* options = window->findChild<TfrmSweepOptions*>("frmSweepOptions");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->SweepFadeIn->text(), "0");
    options->SweepFadeOut->setText("-3"); // refused: nothing below 0
    options->accept();
    EXPECT_EQ(window.dialogs().asked().size(), 2u);
    EXPECT_TRUE(options->isVisible());
    options->SweepFadeOut->setText("10");
    options->SweepSilenceBefore->setText("20");
    options->SweepMarker->setCurrentIndex(1);
    options->accept();
    EXPECT_FALSE(options->isVisible());
    EXPECT_EQ(window->model().wide().sweepFadeOut, "10");
    EXPECT_EQ(window->model().wide().sweepMarker, 1);

    window.dialogs().answerFile(path("Sweep.wav"));
    window->SaveWaveFile1Click();
    window.dialogs().answerFile(path("Invers.wav"));
    inverse->trigger();
    EXPECT_EQ(window.dialogs().asked().size(), 4u);
    QStringList files = filesLeft();
    files.sort();
    EXPECT_EQ(files, QStringList({"Invers.wav", "Sweep.json", "Sweep.wav"}));
    QFile json(path("Sweep.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_TRUE(json.readAll().contains("\"silenceBeforeMs\": 20,"));
    QFile filter(path("Invers.wav"));
    ASSERT_TRUE(filter.open(QIODevice::ReadOnly));
    const QByteArray bytes = filter.readAll();
    EXPECT_EQ(quint8(bytes[bytes.indexOf("fmt ") + 8]), 3u); // IEEE float
}
