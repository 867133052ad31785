#include "window/TfrmFreqSlider.h"

#include "synthesis/Numbers.h"
#include "widgets/EditExitFilter.h"
#include "widgets/LocaleNumbers.h"
#include "widgets/SmallControls.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr int BuiltWidth = 480;
constexpr int Margin = 15; // between the track bars or the upper edit and the right edge

// A bound as the bound edits read it: "." is the only decimal mark, and only finite numbers
// count.
std::optional<double> boundValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QSlider* makeTrackBar(QWidget* parent, const char* name, int top) {
    auto* bar = makeControl<QSlider>(parent, QString::fromLatin1(name), {},
                                     QRect(4, top, BuiltWidth - Margin, 28));
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(100, 4000);
    bar->setValue(1000);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

} // namespace

double TfrmFreqSlider::frequencyAt(int position) {
    return 2.0 * std::pow(10.0, position / 1000.0);
}

int TfrmFreqSlider::positionOf(double hertz) {
    return quelmar::Round(1000.0 * std::log10(hertz / 2.0));
}

double TfrmFreqSlider::roundedFrequency(int position, double multiple) {
    const double f = frequencyAt(position);
    const double steps = f / multiple;
    if (!std::isfinite(steps)) // a multiple so small that nothing is left to round
        return f;
    // nearbyint rounds in the default mode, to the nearest with ties to even.
    return std::nearbyint(steps) * multiple;
}

TfrmFreqSlider::TfrmFreqSlider(TfrmGenerator& generator)
    : QWidget(&generator, Qt::Tool), generator_(generator) {
    setObjectName("frmFreqSlider");
    // Its menu entry's shortcut also closes it again while it has the focus.
    if (QAction* entry = generator.menuEntry("FreqSlider1"))
        addAction(entry);
    setWindowTitle(QStringLiteral("Constant Tone Frequency"));
    Label1 = makeControl<QLabel>(this, "Label1", "Left/mono channel", QRect(8, 6, 200, 18));
    FreqSliderLeft = makeTrackBar(this, "FreqSliderLeft", 24);
    Label2 = makeControl<QLabel>(this, "Label2", "Right channel", QRect(8, 56, 200, 18));
    FreqSliderRight = makeTrackBar(this, "FreqSliderRight", 74);
    Label5 = makeControl<QLabel>(this, "Label5", tr("Untere Frequenz"), QRect(8, 108, 120, 18));
    MinFreqEdit = makeControl<QLineEdit>(this, "MinFreqEdit", "2", QRect(8, 126, 80, 24));
    lblUpper = makeControl<QLabel>(this, "lblUpper", tr("Obere Frequenz"), QRect(0, 108, 120, 18));
    MaxFreqEdit = makeControl<QLineEdit>(this, "MaxFreqEdit", {}, QRect(0, 126, 80, 24));
    Label3 =
        makeControl<QLabel>(this, "Label3", "Round to nearest multiple of", QRect(8, 164, 200, 18));
    txtRound = makeControl<QLineEdit>(this, "txtRound", "1", QRect(0, 160, 60, 24));
    Label4 = makeControl<QLabel>(this, "Label4", "Hertz", QRect(0, 164, 100, 18));
    lblUpper->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    updateTicks();

    // Run-time texts. The rounding line is laid out for them, so the German words fit.
    setWindowTitle(tr("Frequenzregler"));
    Label1->setText(tr("Mono/Linker Kanal"));
    Label2->setText(tr("Rechter Kanal"));
    Label3->setText(tr("Auf nächstes Vielfaches von"));
    Label4->setText(tr("Hertz runden."));
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, lblUpper})
        label->resize(label->sizeHint().width(), label->height());
    txtRound->move(Label3->geometry().right() + 6, txtRound->y());
    Label4->move(txtRound->geometry().right() + 6, Label4->y());

    // The height is fixed; the width may grow, never below what the rounding line needs.
    const int clientHeight = Label3->y() + Label3->height() + 10;
    setFixedHeight(clientHeight);
    setMinimumWidth(std::max(Label4->x() + Label3->width() + 10,
                             Label5->geometry().right() + 20 + lblUpper->width() + Margin));
    resize(std::max(BuiltWidth, minimumWidth()), clientHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    connect(FreqSliderLeft, &QSlider::valueChanged, this, &TfrmFreqSlider::FreqSliderLeftChange);
    connect(FreqSliderRight, &QSlider::valueChanged, this, &TfrmFreqSlider::FreqSliderRightChange);
    FreqSliderLeft->installEventFilter(this);
    FreqSliderRight->installEventFilter(this);
    EditExitFilter::bind(MinFreqEdit, [this] { MinFreqEditExit(); });
    EditExitFilter::bind(MaxFreqEdit, [this] { MaxFreqEditExit(); });
    EditExitFilter::bind(txtRound, [this] { txtRoundExit(); });
    // Enter leaves the edit for the left track bar, so its exit handler runs.
    for (QLineEdit* edit : {MinFreqEdit, MaxFreqEdit, txtRound})
        connect(edit, &QLineEdit::returnPressed, this,
                [this] { FreqSliderLeft->setFocus(Qt::OtherFocusReason); });

    // The right track bar works only when the right channel is independent of the left.
    FreqSliderRight->setEnabled(generator_.rightChannelIndependent());
    connect(&generator_, &TfrmGenerator::rightChannelIndependenceChanged, FreqSliderRight,
            &QWidget::setEnabled);
    connect(&generator_, &TfrmGenerator::startFrequencyAccepted, this,
            [this](Channel channel, double hertz) {
                followStartFrequency(static_cast<int>(channel), hertz);
            });
    FormResize();
}

void TfrmFreqSlider::attachOutputSettings(TfrmSettings* settings) {
    connect(settings, &TfrmSettings::samplingRateChanged, this, &TfrmFreqSlider::setMaximumForRate);
}

void TfrmFreqSlider::updateTicks() {
    // Tick marks at the two ends only.
    for (QSlider* bar : {FreqSliderLeft, FreqSliderRight})
        bar->setTickInterval(std::max(1, bar->maximum() - bar->minimum()));
}

void TfrmFreqSlider::setMaximumForRate(int fs) {
    // The position of fs / 2, from fs div 4, so the scale's factor 2 stays whole.
    const int maximum = quelmar::Round(1000.0 * std::log10(double(fs / 4)));
    FreqSliderLeft->setMaximum(maximum);
    FreqSliderRight->setMaximum(maximum);
    updateTicks();
    MaxFreqEdit->setText(QString::number(fs / 2));
}

double TfrmFreqSlider::roundingMultiple() {
    const std::optional<double> multiple = readUserNumber(txtRound->text());
    if (!multiple || !std::isfinite(*multiple) || !(*multiple > 0)) {
        // Nothing to divide by: the track bars round to whole hertz, and the edit says so.
        txtRound->setText(QStringLiteral("1"));
        return 1.0;
    }
    return *multiple;
}

void TfrmFreqSlider::writeFrequency(QSlider* slider) {
    const double hertz = roundedFrequency(slider->value(), roundingMultiple());
    QLineEdit* edit =
        generator_.panel(slider == FreqSliderLeft ? Channel::Left : Channel::Right).fInit;
    writing_ = true;
    edit->setText(userGeneralText(hertz));
    writing_ = false;
}

// Only the user's moves count: a track bar has the focus while it is dragged, clicked or moved
// with the keyboard.
void TfrmFreqSlider::FreqSliderLeftChange() {
    if (FreqSliderLeft->hasFocus())
        writeFrequency(FreqSliderLeft);
}

void TfrmFreqSlider::FreqSliderRightChange() {
    if (FreqSliderRight->hasFocus() || FreqSliderLeft->hasFocus())
        writeFrequency(FreqSliderRight);
}

// A start frequency set elsewhere (typed, recalled, sent by another program) moves the track bar
// to it without writing back, so the next drag starts where the tone is.
void TfrmFreqSlider::followStartFrequency(int channel, double hertz) {
    if (writing_ || !(hertz > 0) || !std::isfinite(hertz))
        return;
    QSlider* bar = channel == static_cast<int>(Channel::Left) ? FreqSliderLeft : FreqSliderRight;
    if (bar->isSliderDown())
        return;
    const QSignalBlocker quiet(bar);
    bar->setValue(positionOf(hertz));
}

void TfrmFreqSlider::MinFreqEditExit() {
    if (MinFreqEdit->text().isEmpty())
        return;
    const std::optional<double> lower = boundValue(MinFreqEdit->text());
    const std::optional<double> upper = boundValue(MaxFreqEdit->text());
    // An upper bound that is no number cannot confirm the lower one: refused like any other.
    if (lower && upper && *lower > 0 && *upper > *lower) {
        const int minimum = positionOf(*lower);
        FreqSliderLeft->setMinimum(minimum);
        FreqSliderRight->setMinimum(minimum);
        updateTicks();
        for (Channel channel : quelmar::kChannels) {
            QLineEdit* start = generator_.panel(channel).fInit;
            const std::optional<double> current = readUserNumber(start->text());
            if (current && *current < *lower)
                start->setText(userGeneralText(*lower));
        }
        return;
    }
    MinFreqEdit->setText(QString::number(quelmar::Round(frequencyAt(FreqSliderLeft->minimum()))));
}

void TfrmFreqSlider::MaxFreqEditExit() {
    if (MaxFreqEdit->text().isEmpty())
        return;
    const std::optional<double> upper = boundValue(MaxFreqEdit->text());
    const std::optional<double> lower = boundValue(MinFreqEdit->text());
    const double nyquist = generator_.currentOutputSettings().fs / 2.0;
    if (upper && lower && *upper < nyquist && *lower < *upper) {
        const int maximum = positionOf(*upper);
        FreqSliderLeft->setMaximum(maximum);
        FreqSliderRight->setMaximum(maximum);
        updateTicks();
        for (Channel channel : quelmar::kChannels) {
            QLineEdit* start = generator_.panel(channel).fInit;
            const std::optional<double> current = readUserNumber(start->text());
            if (current && *current > *upper)
                start->setText(userGeneralText(*upper));
        }
        return;
    }
    MaxFreqEdit->setText(QString::number(quelmar::Round(frequencyAt(FreqSliderLeft->maximum()))));
}

void TfrmFreqSlider::txtRoundExit() {
    const std::optional<double> multiple = readUserNumber(txtRound->text());
    if (!multiple || !std::isfinite(*multiple) || !(*multiple > 0)) {
        txtRound->setText(QStringLiteral("1"));
        return;
    }
    txtRound->setText(userGeneralText(*multiple));
}

void TfrmFreqSlider::FormResize() {
    const int width = this->width();
    FreqSliderLeft->resize(width - Margin, FreqSliderLeft->height());
    FreqSliderRight->resize(width - Margin, FreqSliderRight->height());
    MaxFreqEdit->move(width - MaxFreqEdit->width() - Margin, MaxFreqEdit->y());
    lblUpper->move(width - lblUpper->width() - Margin, lblUpper->y());
}

bool TfrmFreqSlider::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (press || release) {
        ChannelPanel& panel =
            generator_.panel(watched == FreqSliderLeft ? Channel::Left : Channel::Right);
        if (press)
            panel.constant->setChecked(true); // runs the constant/sweep layout
        // Yellow marks the edit the track bar is writing into while the button is down.
        QPalette colours = panel.fInit->palette();
        colours.setColor(QPalette::Base, press ? QColor(Qt::yellow)
                                               : QGuiApplication::palette().color(QPalette::Base));
        panel.fInit->setPalette(colours);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmFreqSlider::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmFreqSlider::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormResize();
}

void TfrmFreqSlider::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (QAction* entry = generator_.menuEntry("FreqSlider1"))
        entry->setChecked(false);
}
