#include "window/TfrmFrequencyDisplay.h"

#include "model/WaveFunctions.h"
#include "storage/ResourceText.h"
#include "synthesis/ChannelState.h"
#include "synthesis/Numbers.h"
#include "window/TfrmGenerator.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cmath>
#include <numbers>

namespace {

constexpr int BuiltHeight = 60;

int screenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1920;
}

} // namespace

QString TfrmFrequencyDisplay::displayText(bool stereo, std::optional<int> leftHertz,
                                          std::optional<int> rightHertz) {
    const auto text = [](std::optional<int> hertz) {
        return hertz ? QStringLiteral("%1 Hz").arg(*hertz) : QString(QChar(0x2014));
    };
    if (!stereo)
        return text(leftHertz);
    return QStringLiteral("L:%1 R:%2").arg(text(leftHertz), text(rightHertz));
}

int TfrmFrequencyDisplay::currentHertz(const quelmar::ChannelState& channel,
                                       const quelmar::GeneratorValues& values) {
    const double hertz = values.fs * channel.PhaseIncrement / (values.c * 2.0 * std::numbers::pi);
    return std::isfinite(hertz) ? quelmar::Round(hertz) : 0;
}

TfrmFrequencyDisplay::TfrmFrequencyDisplay(TfrmGenerator& generator)
    : QWidget(&generator, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint),
      generator_(generator) {
    setObjectName("frmFrequencyDisplay");
    // Its menu entry's shortcut also closes it again while it has the focus.
    if (QAction* entry = generator.menuEntry("FrequencyDisplay1"))
        addAction(entry);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0, 255, 0));
    setPalette(colours);
    setAutoFillBackground(true);

    lblDisplay = new QLabel(this);
    lblDisplay->setObjectName("lblDisplay");
    lblDisplay->setAlignment(Qt::AlignCenter);
    QFont digits(QStringLiteral("Courier New"));
    digits.setStyleHint(QFont::TypeWriter);
    digits.setFixedPitch(true);
    lblDisplay->setFont(digits);

    setWindowTitle(tr("Frequenz"));
    resize(6 * BuiltHeight, BuiltHeight);
    // Creation: the run-time caption and the screen as the widest the display may grow.
    setWindowTitle(resText(ResId::CaptionFrequency));
    setMaximumWidth(screenWidth());
    // Where no window manager places it, it opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    // The frequency handlers and the channel-mode layout announce new frequencies; the fill
    // handler announces every buffer, so a sweep is followed as it plays.
    connect(&generator_, &TfrmGenerator::frequenciesChanged, this, [this] {
        updateDisplay();
        FormResize();
    });
    connect(&generator_, &TfrmGenerator::outputBufferStarting, this,
            [this] { updateDisplay(Source::Rendering); });
    updateDisplay();
    FormResize();
}

void TfrmFrequencyDisplay::updateDisplay(Source source) {
    const quelmar::GeneratorValues& values = generator_.generator().values();
    const bool stereo = generator_.isStereo();
    // While the oscillators run, their present frequency (a sweep moves it, a new constant
    // frequency glides to its target); while they rest, the frequency the next start plays.
    const bool running = source == Source::Rendering || generator_.outputActive();
    const auto hertz = [&](Channel channel) -> std::optional<int> {
        const quelmar::WaveFunctionRow* row =
            quelmar::waveFunctionRow(generator_.model().channel(channel).waveForm);
        if (row == nullptr || row->fields == quelmar::WaveFields::Noise ||
            row->fields == quelmar::WaveFields::Mls || row->fields == quelmar::WaveFields::None ||
            row->fields == quelmar::WaveFields::Periodic)
            return std::nullopt;
        quelmar::ChannelState state = generator_.state(channel);
        // At rest, the start frequency: what a constant tone or the next sweep begins with, not
        // where the last sweep or glide left the oscillator.
        if (!running)
            state.PhaseIncrement = 2.0 * std::numbers::pi * state.StartNorm;
        return currentHertz(state, values);
    };
    const std::optional<int> left = hertz(Channel::Left);
    // With Same as Left the right channel plays the left one's signal.
    const std::optional<int> right =
        generator_.rightChannelIndependent() ? hertz(Channel::Right) : left;
    // Called for every output buffer: the text is built only when it changes.
    if (stereo == shownStereo_ && left == shownLeft_ && right == shownRight_)
        return;
    shownStereo_ = stereo;
    shownLeft_ = left;
    shownRight_ = right;
    lblDisplay->setText(displayText(stereo, left, right));
    if (lblDisplay->text().size() != fittedLength_)
        fitFont();
}

void TfrmFrequencyDisplay::fitFont() {
    // The character cell fills the height; a text longer than the width allows (five-digit
    // frequencies in Stereo) gets smaller digits instead of being cut off.
    const int height = std::max(1, this->height());
    QFont font = lblDisplay->font();
    font.setPixelSize(height);
    const QFontMetricsF metrics(font);
    const QString text = lblDisplay->text();
    double scale = height / std::max(1.0, metrics.height());
    if (!text.isEmpty())
        scale = std::min(scale, width() / std::max(1.0, metrics.horizontalAdvance(text)));
    font.setPixelSize(std::max(1, int(std::floor(height * std::min(scale, 1.0)))));
    lblDisplay->setFont(font);
    fittedLength_ = text.size();
}

void TfrmFrequencyDisplay::FormResize() {
    const int factor = generator_.isStereo() ? 12 : 6;
    setMaximumHeight(std::max(1, screenWidth() / factor));
    const int height = this->height();
    if (width() != factor * height)
        resize(factor * height, height); // a width beyond the screen stops at its maximum
    lblDisplay->setGeometry(rect());
    fitFont();
}

void TfrmFrequencyDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmFrequencyDisplay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormResize();
}

void TfrmFrequencyDisplay::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (QAction* entry = generator_.menuEntry("FrequencyDisplay1"))
        entry->setChecked(false);
}
