// Switching the generator window on, off and into pause on the null device, the playing state it
// shows, the buffers its fill handler renders (end of a signal, Same as Left, a channel off,
// sample formats) and the fill handler's alarms.
#include "support/AudioTestSupport.h"
#include "window/generator_fixture.h"

#include "audio/TAudioOut.h"
#include "widgets/SmallControls.h"
#include "window/TfrmSettings.h"

#include <QSignalSpy>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Upper bound in milliseconds for every wait on the device. It is long enough that a slow machine
// still reaches the playing or stopped state, and a wait that runs out makes its assertion fail
// instead of hanging.
constexpr int WaitMs = 20000;

// The LED colours are compared exactly: green while playing and maroon when stopped, as the first
// test checks.
const QColor Green(0, 128, 0);
const QColor Maroon(128, 0, 0);

// Runs the event loop until the window reports playing. Returns false if WaitMs passes first.
bool waitPlaying(TfrmGenerator& window) {
    return QTest::qWaitFor([&] { return window.playing(); }, WaitMs);
}

// Stopped needs both the window's state and the device's Active flag to be off. This keeps the
// next start from overlapping a device that is still closing.
bool waitStopped(TfrmGenerator& window) {
    return QTest::qWaitFor([&] { return !window.playing() && !window.AudioOut1->Active(); },
                           WaitMs);
}

// The Pause button shows that it is armed through a bold font, so the tests read the font.
bool fontBold(QWidget* control) {
    return control->font().bold();
}

// One buffer the device was given, with the fill handler's answer.
struct Fill {
    // A copy of the buffer, cut to the size the handler left in its size argument.
    std::vector<std::uint8_t> bytes;
    // The handler's return value. The signal test treats a false answer after the priming buffers
    // as the point where playback ends.
    bool answer;
};

// Records what the window's fill handler renders while the device plays.
struct FillRecorder {
    // Replaces the device's fill callback with one that still calls the window's own handler, so
    // playback runs as usual while each buffer is copied. The lambda captures this and the window
    // by reference, so the recorder and the window are kept in scope while the device plays.
    explicit FillRecorder(TfrmGenerator& window) {
        window.AudioOut1->setOnFillBuffer([this, &window](std::uint8_t* buffer, int& size) {
            const bool answer = window.AudioOut1FillBuffer(buffer, size);
            // The copy is taken after the handler returns, so size holds the byte count it
            // reported rather than the size that was asked for.
            fills.push_back({std::vector<std::uint8_t>(buffer, buffer + size), answer});
            return answer;
        });
    }
    std::vector<Fill> fills;
};

// Reads one little-endian signed sample of 2 or 3 bytes. For example, FF FF gives 65535; bit 15 is
// set, so 65535 - 65536 = -1. For 24 bits, 00 00 80 gives 8388608 with bit 23 set, which becomes
// -8388608.
std::int32_t sampleAt(const std::uint8_t* at, int bytes) {
    std::int32_t value = at[0] | (at[1] << 8) | (bytes == 3 ? at[2] << 16 : 0);
    const int bits = bytes * 8;
    // Sign extension by hand, because the bytes were put together as a non-negative value.
    if (value & (1 << (bits - 1))) {
        value -= 1 << bits;
    }
    return value;
}

// A rendered buffer as frames of one or two channels.
struct Frames {
    // Splits interleaved frames into two channel vectors and drops a trailing partial frame. In
    // mono, right is filled with zeros, so both vectors always have the same length. For example,
    // 8192 bytes of 16-bit stereo form 4-byte frames, which gives 2048 frames.
    Frames(const std::vector<std::uint8_t>& bytes, int sampleBytes, int channels) {
        const int frameBytes = sampleBytes * channels;
        for (std::size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            left.push_back(sampleAt(&bytes[at], sampleBytes));
            right.push_back(channels == 2 ? sampleAt(&bytes[at + sampleBytes], sampleBytes) : 0);
        }
    }
    std::vector<std::int32_t> left, right;
};

class Playback : public ::testing::Test {
protected:
    TfrmGenerator& window() { return *generator; }

    // Stereo is chosen first because in mono the layout disables the right channel's fields.
    void chooseStereoWith(int leftWave, int rightWave) {
        generator.chooseStereo(true);
        generator.chooseWave(Channel::Left, leftWave);
        generator.chooseWave(Channel::Right, rightWave);
    }

    // Clicks only when the state differs. A click toggles the box, so this reaches the wanted
    // state through the same path a user takes.
    void setChecked(QCheckBox* box, bool checked) {
        if (box->isChecked() != checked) {
            generator.click(box);
        }
    }

    // The output settings dialog of the program, with a rate and quantisation chosen in it.
    std::unique_ptr<TfrmSettings> attachSettings(int fsIndex, int quantIndex) {
        // The dialog is attached to the window before FormCreate, and cboFsListChange runs only
        // after both the rate and the quantisation indices are set. The dialog is returned so that
        // it outlives the playback that uses its choice.
        auto settings = std::make_unique<TfrmSettings>();
        window().attachOutputSettings(settings.get());
        settings->FormCreate();
        settings->cboQuant->setCurrentIndex(quantIndex);
        settings->cboFsList->setCurrentIndex(fsIndex);
        settings->cboFsListChange();
        settings->hide();
        return settings;
    }

    // Renders one buffer of `bytes` as a prepared signal's first buffer.
    std::vector<std::uint8_t> renderFirstBuffer(int bytes) {
        // PrepareSignal starts the signal over, so the buffer holds its first frames. The 0xAA
        // fill would show any byte the handler leaves unwritten, and the size check shows it
        // filled the whole buffer.
        window().PrepareSignal();
        std::vector<std::uint8_t> buffer(std::size_t(bytes), 0xAA);
        int size = bytes;
        EXPECT_TRUE(window().AudioOut1FillBuffer(buffer.data(), size));
        EXPECT_EQ(size, bytes);
        return buffer;
    }

    GeneratorWindow generator;
};

TEST_F(Playback, OnShowsThePlayingStateAndOffRestoresTheControlsTheLayoutHadSet) {
    TfrmGenerator& w = window();
    // The title while stopped, which the ON test expects to get back after OFF.
    EXPECT_EQ(w.windowTitle(), "Quelmar");
    EXPECT_TRUE(w.btnON->isDefault());
    EXPECT_EQ(w.LED->colour(), Maroon);
    // In mono the right channel's fields are disabled by the layout rules.
    ASSERT_FALSE(w.right().fInit->isEnabled());
    ASSERT_FALSE(w.left().bidirectional->isEnabled()); // no Repeat

    generator.click(w.btnON);
    ASSERT_TRUE(waitPlaying(w));
    EXPECT_EQ(w.windowTitle(), "EIN - Quelmar");
    EXPECT_EQ(w.LED->colour(), Green);
    EXPECT_TRUE(w.btnOFF->isDefault());
    EXPECT_FALSE(w.btnON->isDefault());
    // While playing, the controls that fix the signal's layout, the device, the duration and the
    // memories are locked.
    for (QWidget* locked : std::initializer_list<QWidget*>{
             w.cboChannels, w.WaveDevice, w.Duration, w.Loop, w.left().fInit, w.left().fFinal,
             w.left().amplitude, w.left().logarithmic, w.Memory[0], w.Memory[3]}) {
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    }
    // What the fill handler reads at every buffer stays editable.
    EXPECT_TRUE(w.left().waveForm->isEnabled());
    EXPECT_TRUE(w.left().modulationOn->isEnabled());

    generator.click(w.btnOFF);
    ASSERT_TRUE(waitStopped(w));
    EXPECT_EQ(w.windowTitle(), "Quelmar");
    EXPECT_EQ(w.LED->colour(), Maroon);
    EXPECT_TRUE(w.btnON->isDefault());
    EXPECT_TRUE(w.btnON->hasFocus());
    // After OFF these are enabled again. The right channel's fields below stay disabled, so OFF
    // applies the mono layout rules again rather than enabling everything.
    for (QWidget* unlocked : std::initializer_list<QWidget*>{
             w.cboChannels, w.WaveDevice, w.Duration, w.Loop, w.left().fInit, w.left().amplitude,
             w.Memory[0], w.Memory[3]}) {
        EXPECT_TRUE(unlocked->isEnabled()) << unlocked->objectName().toStdString();
    }
    EXPECT_FALSE(w.right().fInit->isEnabled());
    EXPECT_FALSE(w.right().amplitude->isEnabled());
    EXPECT_FALSE(w.left().bidirectional->isEnabled());
    // A plain start and stop raises no dialog.
    EXPECT_TRUE(generator.dialogs().asked().empty());
}

TEST_F(Playback, OnWhilePlayingAndOffWhileStoppedChangeNothing) {
    TfrmGenerator& w = window();
    // Records the device's notifications, so a repeated ON can be shown to start it only once.
    NotificationLog log(*w.AudioOut1);
    // OFF while stopped only moves focus to ON and logs nothing.
    generator.click(w.btnOFF);
    flushPostedEvents();
    EXPECT_TRUE(w.btnON->hasFocus());
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(w.windowTitle(), "Quelmar");

    generator.click(w.btnON);
    ASSERT_TRUE(waitPlaying(w));
    // A second ON, both by click and by calling the handler directly, must leave exactly one
    // "start" in the log.
    generator.click(w.btnON);
    w.btnONClick();
    flushPostedEvents();
    EXPECT_EQ(log.events, QStringList({"start"}));
    EXPECT_TRUE(w.AudioOut1->Active());
    EXPECT_TRUE(generator.dialogs().asked().empty());
    w.btnOFFClick();
    ASSERT_TRUE(waitStopped(w));
}

TEST_F(Playback, PauseArmedWhileStoppedStartsPausedAndOffResetsIt) {
    TfrmGenerator& w = window();
    // Pause can be armed while stopped, and the device reports Paused at once.
    generator.click(w.btnPause);
    EXPECT_TRUE(fontBold(w.btnPause));
    EXPECT_TRUE(w.AudioOut1->Paused());

    generator.click(w.btnON);
    ASSERT_TRUE(waitPlaying(w));
    // The start keeps the armed pause, so no buffer is processed yet.
    EXPECT_TRUE(w.AudioOut1->Paused());
    EXPECT_TRUE(fontBold(w.btnPause));

    generator.click(w.btnPause); // resumes
    EXPECT_FALSE(fontBold(w.btnPause));
    // After resuming, the device begins to consume buffers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.AudioOut1->ProcessedBuffers() > 0; }, WaitMs));

    generator.click(w.btnPause);
    EXPECT_TRUE(fontBold(w.btnPause));
    // OFF clears the pause both on the button and on the device.
    generator.click(w.btnOFF);
    ASSERT_TRUE(waitStopped(w));
    EXPECT_FALSE(fontBold(w.btnPause));
    EXPECT_FALSE(w.AudioOut1->Paused());

    // Armed again while stopped, then OFF: the next start plays at once.
    generator.click(w.btnPause);
    generator.click(w.btnOFF);
    EXPECT_FALSE(fontBold(w.btnPause));
    EXPECT_FALSE(w.AudioOut1->Paused());
    generator.click(w.btnON);
    ASSERT_TRUE(waitPlaying(w));
    EXPECT_FALSE(w.AudioOut1->Paused());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.AudioOut1->ProcessedBuffers() > 0; }, WaitMs));
    w.btnOFFClick();
    ASSERT_TRUE(waitStopped(w));
}

TEST_F(Playback, StereoAt24BitsOpensSixByteFramesInWholeFrameBuffers) {
    TfrmGenerator& w = window();
    const auto settings = attachSettings(/*44100 Hz*/ 3, /*24 bits*/ 1);
    generator.chooseStereo(true);
    w.btnONClick();
    ASSERT_TRUE(waitPlaying(w));
    EXPECT_EQ(w.AudioOut1->Quantization(), 24);
    EXPECT_TRUE(w.AudioOut1->Stereo());
    EXPECT_EQ(w.AudioOut1->FrameRate(), 44100);
    // At 24 bits a sample takes 3 bytes, so a stereo frame takes 6. The peak is 2^23 - 1 =
    // 8388607.
    EXPECT_EQ(w.generator().values().BytesPerFrame, 6);
    EXPECT_EQ(w.generator().values().MaxSample, 8388607);
    EXPECT_EQ(w.AudioOut1->BufferSize(), 8190); // 8192 bytes rounded down to 1365 frames
    w.btnOFFClick();
    ASSERT_TRUE(waitStopped(w));
}

TEST_F(Playback, StereoFloatOpensEightByteFramesOfTheSignalsValues) {
    TfrmGenerator& w = window();
    const auto settings = attachSettings(/*44100 Hz*/ 3, /*32 float*/ 2);
    generator.chooseStereo(true);
    generator.chooseWave(Channel::Left, 1); // a square: every value is the level's peak
    generator.chooseWave(Channel::Right, 1);
    w.btnONClick();
    ASSERT_TRUE(waitPlaying(w));
    EXPECT_EQ(w.AudioOut1->Quantization(), 32);
    EXPECT_TRUE(w.generator().values().FloatSamples);
    EXPECT_EQ(w.generator().values().BytesPerFrame, 8);
    // 8192 bytes is already a whole number of 8-byte frames (1024 frames), so no rounding happens.
    EXPECT_EQ(w.AudioOut1->BufferSize(), 8192);
    w.btnOFFClick();
    ASSERT_TRUE(waitStopped(w));

    // Rendered after the device has stopped, by calling the handler directly.
    const std::vector<std::uint8_t> buffer = renderFirstBuffer(8192);
    const double peaks[] = {w.generator().channel(Channel::Left).Gain,
                            w.generator().channel(Channel::Right).Gain};
    // A zero gain would let the float check below pass on silence.
    ASSERT_GT(peaks[0], 0.0);
    // Each 4-byte float is rebuilt from little-endian bytes. The sample index at/4 alternates
    // between left (even) and right (odd); for example, at = 12 is sample 3, which is right. fabs
    // is used because a square swings between plus and minus the peak.
    for (std::size_t at = 0; at < buffer.size(); at += 4) {
        std::uint32_t bits = 0;
        for (int b = 3; b >= 0; --b)
            bits = bits << 8 | buffer[at + std::size_t(b)];
        ASSERT_EQ(std::fabs(std::bit_cast<float>(bits)), static_cast<float>(peaks[at / 4 % 2]))
            << at;
    }
}

// Without Repeat every frame of the pass is heard, then the output ends by itself: for a signal
// shorter than the device's ring and for one that spans many buffers, in both frame formats.
TEST_F(Playback, SignalWithoutRepeatIsHeardWholeThenStopsByItself) {
    struct Case {
        const char* duration;
        bool stereo;
        int quantIndex;
        // Frames at 44100 Hz equal the duration times 44100: 0.1 s gives 4410, 2 s gives 88200 and
        // 0.5 s gives 22050.
        std::int64_t frames; // at 44100 Hz
    };
    const Case cases[] = {
        {"0.1", true, 0, 4410},
        {"2", true, 0, 88200},
        {"0.5", false, 1, 22050},
    };
    TfrmGenerator& w = window();
    // Rate index 3 is 44100 Hz, and quantisation index 0 is 16 bits; each case sets its own
    // quantisation below.
    const auto settings = attachSettings(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        settings->cboQuant->setCurrentIndex(c.quantIndex);
        generator.chooseStereo(c.stereo);
        // Square waves never pass through zero, so every signal frame is non-zero.
        generator.chooseWave(Channel::Left, 1);
        if (c.stereo) {
            generator.chooseWave(Channel::Right, 1);
        }
        // Typing and leaving the field commits the duration the way a user would.
        generator.typeAndLeave(w.Duration, c.duration);
        // A fresh recorder for each case takes over the fill callback, so its fills start empty.
        FillRecorder recorder(w);
        w.btnONClick();
        ASSERT_TRUE(waitPlaying(w));
        // No OFF is issued, so the stop must come from the end of the signal.
        ASSERT_TRUE(waitStopped(w)) << "the signal did not end by itself";
        EXPECT_TRUE(generator.dialogs().asked().empty());

        // Index 0 gives 16-bit samples and index 1 gives 24-bit samples.
        const int sampleBytes = c.quantIndex == 0 ? 2 : 3;
        const int numBuffers = w.AudioOut1->NumBuffers();
        std::int64_t signalFrames = 0;
        std::size_t heard = 0;
        // Only left samples are counted. A square never passes through zero, so a zero frame is
        // padding after the signal's end.
        for (std::size_t i = 0; i < recorder.fills.size(); ++i) {
            // Every priming buffer is played; after that only the buffers answered true.
            if (int(i) >= numBuffers && !recorder.fills[i].answer) {
                break;
            }
            ++heard;
            const Frames frames(recorder.fills[i].bytes, sampleBytes, c.stereo ? 2 : 1);
            for (std::size_t f = 0; f < frames.left.size(); ++f) {
                signalFrames += frames.left[f] != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(signalFrames, c.frames);
        // After the first refusal nothing more is played.
        ASSERT_LT(heard, recorder.fills.size());
        for (std::size_t i = heard; i < recorder.fills.size(); ++i) {
            EXPECT_FALSE(recorder.fills[i].answer) << "fill " << i;
        }
    }
}

TEST_F(Playback, SameAsLeftGivesIdenticalChannelsAndAChannelOffIsSilent) {
    struct Case {
        const char* name;
        int leftWave;
        bool sameAsLeft;
        bool rightOn;
    };
    const Case cases[] = {
        {"Same as Left with white noise", 4, true, true},
        {"Same as Left with a square", 1, true, true},
        {"right channel off", 1, false, false},
    };
    TfrmGenerator& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        generator.chooseStereo(true);
        // The window carries its state from the previous case, so Same as Left is switched off and
        // the right channel on before the case's own settings are applied.
        setChecked(w.chkAsLeft, false);
        setChecked(w.right().tick, true);
        chooseStereoWith(c.leftWave, 0);
        setChecked(w.chkAsLeft, c.sameAsLeft);
        setChecked(w.right().tick, c.rightOn);
        const Frames frames(renderFirstBuffer(8192), 2, 2);
        // 8192 bytes of 16-bit stereo is 2048 frames.
        ASSERT_EQ(frames.left.size(), 2048u);
        int leftSilent = 0;
        for (std::size_t f = 0; f < frames.left.size(); ++f) {
            leftSilent += frames.left[f] == 0 ? 1 : 0;
            ASSERT_EQ(frames.right[f], c.rightOn ? frames.left[f] : 0) << "frame " << f;
        }
        // Fewer than 10 silent left samples proves the left channel carries signal. Otherwise the
        // equality with the right channel could hold on silence. With white noise, equal channels
        // show that the right channel copies the left rather than making its own noise.
        EXPECT_LT(leftSilent, 10);
    }
}

TEST_F(Playback, AlarmsStopTheOutputWithTheirMessageAndTheNextStartWorks) {
    enum class Alarm { HandshakeLost, FillStillRunning };
    struct Case {
        Alarm alarm;
        ScriptedDialogService::Kind kind; // the handshake's message may be suppressed
        const char* cause;
    };
    const Case cases[] = {
        {Alarm::HandshakeLost, ScriptedDialogService::Kind::CheckedMessage, "Bestätigung"},
        {Alarm::FillStillRunning, ScriptedDialogService::Kind::Message, "bevor der vorige"},
    };
    TfrmGenerator& w = window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        // Each case counts only its own dialogs.
        generator.dialogs().clear();
        w.btnONClick();
        ASSERT_TRUE(waitPlaying(w));
        if (c.alarm == Alarm::HandshakeLost) {
            // Each alarm is forced by setting the state the fill handler checks before it renders.
            w.PerformanceHandshake = false;
        } else {
            w.FillBusy = true;
        }
        std::vector<std::uint8_t> buffer(std::size_t(w.AudioOut1->BufferSize()));
        int size = int(buffer.size());
        // The handler refuses the buffer and the device is already closed when it returns.
        // FillBusy is cleared so that the next start is not blocked.
        EXPECT_FALSE(w.AudioOut1FillBuffer(buffer.data(), size));
        EXPECT_FALSE(w.AudioOut1->WaveDeviceOpen());
        EXPECT_FALSE(w.FillBusy);
        ASSERT_EQ(generator.dialogs().asked().size(), 1u);
        const auto& asked = generator.dialogs().asked()[0];
        EXPECT_EQ(asked.kind, c.kind);
        EXPECT_EQ(asked.caption, "Information");
        EXPECT_TRUE(asked.text.startsWith("Performanceproblem, Details finden Sie in der Hilfe"))
            << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(c.cause)) << asked.text.toStdString();
        ASSERT_TRUE(waitStopped(w));

        // The next start works: more than two buffers are processed.
        w.btnONClick();
        ASSERT_TRUE(waitPlaying(w));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.AudioOut1->ProcessedBuffers() > 2; }, WaitMs));
        EXPECT_TRUE(w.AudioOut1->Active());
        w.btnOFFClick();
        ASSERT_TRUE(waitStopped(w));
    }
}

TEST_F(Playback, RefusedDeviceShowsTheAdapterErrorAndStaysStopped) {
    TfrmGenerator& w = window();
    // Device index 7 does not exist, so opening it fails.
    w.AudioOut1->setWaveDevice(7); // the null device has one output only
    generator.click(w.btnON);
    // The error dialog is raised during the click itself, before any posted events run.
    ASSERT_EQ(generator.dialogs().asked().size(), 1u);
    EXPECT_EQ(generator.dialogs().asked()[0].text,
              "Ausgabefehler im Audioadapter: \nInvalid device");
    flushPostedEvents();
    EXPECT_FALSE(w.AudioOut1->Active());
    EXPECT_FALSE(w.playing());
    // After the failure, focus rests on OFF.
    EXPECT_TRUE(w.btnOFF->hasFocus());
}

TEST_F(Playback, ExitWhilePlayingStopsTheOutputAndClosesTheWindow) {
    TfrmGenerator& w = window();
    w.btnONClick();
    ASSERT_TRUE(waitPlaying(w));
    w.Exit1Click();
    // The device is closed by the time Exit1Click returns.
    EXPECT_FALSE(w.AudioOut1->WaveDeviceOpen());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Playback, AResetWhilePlayingStopsTheOutputBeforeTheLevelsChange) {
    TfrmGenerator& w = window();
    FillRecorder recorder(w);
    // -20 dB on the left channel keeps every sample near a tenth of full scale until the reset.
    w.left().amplitude->setText("-20");
    w.btnONClick();
    ASSERT_TRUE(waitPlaying(w));
    // At least two buffers are filled before the reset, so the reset lands during real playback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.fills.size() >= 2; }, WaitMs));
    w.rESETTOdEFAULT1Click();
    // The device is closed synchronously, before the reset raises the level to 0 dB.
    EXPECT_FALSE(w.AudioOut1->WaveDeviceOpen()) << "closed before the reset went on";
    flushPostedEvents();
    EXPECT_FALSE(w.playing());
    EXPECT_EQ(w.left().amplitude->text(), "0") << "the reset did run";
    // Whatever the device still asked for after the reset, nothing louder than -20 dBFS.
    const std::size_t before = recorder.fills.size();
    // Gives the device time to ask for more buffers if it still would.
    QTest::qWait(300);
    // -20 dBFS is 10^(-20/20) = 0.1 of full scale. 32767 * 0.1 = 3276.7, which truncates to 3276,
    // plus 2 for rounding gives 3278. A buffer rendered at the reset's 0 dB would exceed this.
    const std::int32_t limit = std::int32_t(32767 * 0.1) + 2;
    for (std::size_t at = 0; at < recorder.fills.size(); ++at) {
        // The default output is 16-bit mono.
        const Frames frames(recorder.fills[at].bytes, 2, 1);
        for (std::int32_t sample : frames.left)
            ASSERT_LE(std::abs(sample), limit) << "buffer " << at << " of " << before;
    }
}

} // namespace
