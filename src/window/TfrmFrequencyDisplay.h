#pragma once

// The frequency display: the current frequency of each channel in large lime digits on black,
// readable from across the room. It follows sweeps once per output buffer and shows the nominal
// frequency, without the output's frequency correction. The user sizes it by its height; the
// width follows (six times the height in Mono, twelve in Stereo), never wider than the screen.

#include <QWidget>

#include <optional>

class QLabel;
class TfrmGenerator;
namespace quelmar {
struct ChannelState;
struct GeneratorValues;
} // namespace quelmar

class TfrmFrequencyDisplay : public QWidget {
    Q_OBJECT
public:
    // A tool window of the generator window, created hidden; its text follows the generator
    // from now on, shown or not.
    explicit TfrmFrequencyDisplay(TfrmGenerator& generator);

    // The text for the channel mode: "1000 Hz" in Mono, "L:1000 Hz R:1500 Hz" in Stereo; a
    // channel whose signal has no frequency (noise, MLS, silence) shows a dash.
    static QString displayText(bool stereo, std::optional<int> leftHertz,
                               std::optional<int> rightHertz);
    // A channel's present oscillator frequency in whole hertz (ties to even), before the
    // frequency correction.
    static int currentHertz(const quelmar::ChannelState& channel,
                            const quelmar::GeneratorValues& values);

    QLabel* lblDisplay;

    // Writes the text from the generator's present frequencies: those of the running
    // oscillators at the start of a buffer, else those a start would play.
    enum class Source { FrequencyHandler, Rendering };
    void updateDisplay(Source source = Source::FrequencyHandler);
    // Fits the digits to the height and the width to the channel mode.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close box unchecks the menu entry.
    void closeEvent(QCloseEvent* event) override;

private:
    void fitFont();

    TfrmGenerator& generator_;
    std::optional<int> shownLeft_ = -1;
    std::optional<int> shownRight_ = -1;
    bool shownStereo_ = false;
    qsizetype fittedLength_ = -1;
};
