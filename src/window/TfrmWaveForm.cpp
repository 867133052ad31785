#include "window/TfrmWaveForm.h"

#include "synthesis/ChannelState.h"
#include "synthesis/Numbers.h"
#include "widgets/SmallControls.h"
#include "window/TfrmGenerator.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <array>
#include <cmath>

namespace {

struct TimePerDivision {
    const char* text;
    float seconds; // single precision, as the table has always held them
};

const std::array<TimePerDivision, 15> TimePerDivisionTable = {{
    {"100µs", 0.0001f},
    {"200µs", 0.0002f},
    {"500µs", 0.0005f},
    {"1ms", 0.001f},
    {"2ms", 0.002f},
    {"5ms", 0.005f},
    {"10ms", 0.01f},
    {"20ms", 0.02f},
    {"50ms", 0.05f},
    {"100ms", 0.1f},
    {"200ms", 0.2f},
    {"500ms", 0.5f},
    {"1s", 1.0f},
    {"2s", 2.0f},
    {"5s", 5.0f},
}};

constexpr int Divisions = 10;
constexpr int LongestReachable = 10; // the track bar's maximum position
constexpr int HighestRate = 384000;
// A screen of the longest time base at the highest rate, and as much again to find a trigger in.
constexpr std::size_t RingFrames = std::size_t(2 * Divisions) * HighestRate / 10;
// Repaints follow the buffers at most this often; the output must not wait for pictures.
constexpr int RefreshMs = 50;

// The left trace is blue-cyan, apart from the grid's green; the right one yellow.
const QColor LeftTrace(0, 200, 255);
const QColor GridGreen(0, 128, 0);
const QColor RightTrace(255, 255, 0);

// A legend entry: the channel's name in its trace's colour on the screen's black.
QLabel* legendLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour,
                    const QRect& place) {
    auto* label = makeControl<QLabel>(parent, name, text, place);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(
        QStringLiteral("background: black; color: %1;").arg(colour.name(QColor::HexRgb)));
    return label;
}

// The screen: the window paints it.
class ScopeScreen : public QWidget {
public:
    ScopeScreen(TfrmWaveForm& scope, QWidget* parent) : QWidget(parent), scope_(scope) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        scope_.pbxScopePaint(painter);
    }

private:
    TfrmWaveForm& scope_;
};

} // namespace

QString TfrmWaveForm::timePerDivisionText(int position) {
    const int at = std::clamp(position, 1, 15) - 1;
    return QString::fromUtf8(TimePerDivisionTable[std::size_t(at)].text);
}

double TfrmWaveForm::timePerDivisionSeconds(int position) {
    const int at = std::clamp(position, 1, 15) - 1;
    return TimePerDivisionTable[std::size_t(at)].seconds;
}

int TfrmWaveForm::zoomFactor(int position) {
    return 1 << (15 - std::clamp(position, 0, 15));
}

double TfrmWaveForm::dbfsPerDivision(int position) {
    // Full scale reaches from the middle line to the top: five divisions at zoom 1.
    return 20.0 * std::log10(2.0 / Divisions / zoomFactor(position));
}

QString TfrmWaveForm::verticalScaleText(int position) {
    return QLocale().toString(dbfsPerDivision(position), 'f', 1) + QStringLiteral("\ndBFS/div");
}

TfrmWaveForm::TfrmWaveForm(TfrmGenerator& generator)
    : QWidget(&generator, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), generator_(generator) {
    setObjectName("frmWaveForm");
    // Its menu entry's shortcut also closes it again while it has the focus.
    if (QAction* entry = generator.menuEntry("WaveformDisplay1"))
        addAction(entry);
    setWindowTitle(tr("Wellenform"));
    setFixedSize(460, 447);
    // Where no window manager places it, it opens in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    pbxScope = new ScopeScreen(*this, this);
    pbxScope->setObjectName("pbxScope");
    pbxScope->setGeometry(8, 8, 401, 401);
    tbTDiv = makeControl<QSlider>(this, "tbTDiv", {}, QRect(8, 414, 250, 28));
    tbTDiv->setOrientation(Qt::Horizontal);
    tbTDiv->setRange(1, LongestReachable);
    tbTDiv->setValue(3);
    tbTDiv->setTickPosition(QSlider::TicksBelow);
    lbltDiv =
        makeControl<QLabel>(this, "lbltDiv", QStringLiteral("50 ms/div"), QRect(266, 418, 140, 20));
    tbZoom = makeControl<QSlider>(this, "tbZoom", {}, QRect(418, 8, 34, 276));
    tbZoom->setOrientation(Qt::Vertical);
    tbZoom->setRange(0, 15);
    tbZoom->setValue(15);
    tbZoom->setTickPosition(QSlider::TicksLeft);
    lblZoom =
        makeControl<QLabel>(this, "lblZoom", QStringLiteral("1x Zoom"), QRect(412, 288, 46, 34));
    lblZoom->setAlignment(Qt::AlignCenter);
    lblZoom->setWordWrap(true);
    // Below the zoom, what a division of the height is worth; then which trace is which.
    lblVDiv = makeControl<QLabel>(this, "lblVDiv", {}, QRect(410, 326, 50, 34));
    lblVDiv->setAlignment(Qt::AlignCenter);
    QFont small = lblVDiv->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblVDiv->setFont(small);
    lblLeft = legendLabel(this, "lblLeft", tr("Links"), LeftTrace, QRect(412, 366, 46, 18));
    lblRight = legendLabel(this, "lblRight", tr("Rechts"), RightTrace, QRect(412, 388, 46, 18));

    refresh_ = new QTimer(this);
    refresh_->setInterval(RefreshMs);
    connect(refresh_, &QTimer::timeout, this, [this] {
        if (fresh_) {
            fresh_ = false;
            pbxScope->update();
        }
    });

    drawGrid();
    connect(tbTDiv, &QSlider::valueChanged, this, &TfrmWaveForm::tbTDivChange);
    connect(tbZoom, &QSlider::valueChanged, this, &TfrmWaveForm::tbZoomChange);
    connect(&generator_, &TfrmGenerator::outputBufferFilled, this, &TfrmWaveForm::takeFrames);
    tbTDivChange();
    tbZoomChange();
    showLegend();
}

TfrmWaveForm::~TfrmWaveForm() = default;

void TfrmWaveForm::drawGrid() {
    imgPhantomScopeGrid = QImage(pbxScope->size(), QImage::Format_RGB32);
    imgPhantomScopeGrid.fill(Qt::black);
    QPainter painter(&imgPhantomScopeGrid);
    painter.setPen(GridGreen);
    painter.setBrush(Qt::black);
    const float a = float(pbxScope->width()) / Divisions;
    const float c = float(pbxScope->height()) / Divisions;
    for (int i = 0; i < Divisions; ++i) {
        for (int j = 0; j < Divisions; ++j) {
            // Cells share their border lines: each spans one pixel more than a division, and
            // its outline runs along its first and its last pixel.
            const int left = quelmar::Round(a * j);
            const int top = quelmar::Round(c * i);
            const int right = quelmar::Round(a + 1 + a * j);
            const int bottom = quelmar::Round(c + 1 + c * i);
            painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
        }
    }
}

void TfrmWaveForm::tbTDivChange() {
    timeBase_ = timePerDivisionSeconds(tbTDiv->value());
    lbltDiv->setText(timePerDivisionText(tbTDiv->value()) + QStringLiteral("/div"));
    update();
}

void TfrmWaveForm::tbZoomChange() {
    lblZoom->setText(QStringLiteral("%1x Zoom").arg(zoomFactor(tbZoom->value())));
    lblVDiv->setText(verticalScaleText(tbZoom->value()));
    update();
}

void TfrmWaveForm::takeFrames(const std::uint8_t* frames, int bytes) {
    // Hidden, the scope costs the output nothing.
    if (!ring_ || !isVisible() || bytes <= 0)
        return;
    const quelmar::GeneratorValues& values = generator_.generator().values();
    const int bytesPerSample = values.FloatSamples ? 4 : values.MaxSample > 32767 ? 3 : 2;
    ring_->append(frames, std::size_t(bytes), bytesPerSample,
                  values.BytesPerFrame / bytesPerSample);
    recordedFs_ = values.fs;
    fresh_ = true;
    if (lblRight->isHidden() == (ring_->channels() == 2))
        showLegend();
}

void TfrmWaveForm::pbxScopePaint(QPainter& painter) {
    painter.drawImage(0, 0, imgPhantomScopeGrid);
    drawTraces(painter);
}

void TfrmWaveForm::drawTraces(QPainter& painter) {
    if (!ring_ || ring_->size() < 2 || recordedFs_ <= 0)
        return;
    const int width = pbxScope->width();
    // Ten divisions span the width.
    const auto frames =
        std::size_t(std::max(1, quelmar::Round(Divisions * timeBase_ * recordedFs_)));
    const double pixelsPerFrame = (width - 1) / (Divisions * timeBase_ * recordedFs_);
    const std::size_t held = ring_->size();
    // The trigger: the newest rising zero crossing of the left channel that still has a whole
    // screen of frames after it, looked for over one screen at most. Without one the newest
    // frames run free.
    std::size_t first = held > frames + 1 ? held - frames - 1 : 0;
    double offset = 0.0; // where the crossing lies between frame `first` and the next
    const std::size_t latest = held > frames + 1 ? held - frames - 1 : 0;
    const std::size_t earliest = latest > frames ? latest - frames : 0;
    for (std::size_t at = latest; at > earliest; --at) {
        const float before = ring_->at(0, at - 1);
        const float after = ring_->at(0, at);
        if (before < 0.0f && after >= 0.0f) {
            first = at - 1;
            offset = before / (before - after);
            break;
        }
    }
    painter.setClipRect(pbxScope->rect());
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::size_t count = std::min(frames + 2, held - first);
    if (ring_->channels() == 2)
        drawTrace(painter, 1, first, offset, count, pixelsPerFrame, RightTrace);
    drawTrace(painter, 0, first, offset, count, pixelsPerFrame, LeftTrace);
}

void TfrmWaveForm::showLegend() {
    // The channels of the picture; before there is one, those the generator would play.
    const bool stereo = ring_ && ring_->size() > 0 ? ring_->channels() == 2 : generator_.isStereo();
    lblRight->setVisible(stereo);
}

void TfrmWaveForm::drawTrace(QPainter& painter, int channel, std::size_t first, double offset,
                             std::size_t frames, double pixelsPerFrame, const QColor& colour) {
    const int centre = pbxScope->height() / 2;
    const double gain = zoomFactor(tbZoom->value()) * double(centre);
    const auto y = [&](std::size_t index) {
        return centre - double(ring_->at(channel, index)) * gain;
    };
    QPolygonF trace;
    if (pixelsPerFrame >= 1.0) {
        trace.reserve(qsizetype(frames));
        for (std::size_t k = 0; k < frames; ++k)
            trace.append(QPointF((double(k) - offset) * pixelsPerFrame, y(first + k)));
    } else {
        // More frames than pixels: each column shows the span of its frames, as a scope's
        // beam would.
        const int columns = pbxScope->width();
        trace.reserve(qsizetype(columns) * 4);
        std::size_t k = 0;
        for (int column = 0; column < columns && k < frames; ++column) {
            const double start = y(first + k);
            double low = start;
            double high = start;
            double last = start;
            for (; k < frames && (double(k) - offset) * pixelsPerFrame < column + 1; ++k) {
                last = y(first + k);
                low = std::min(low, last);
                high = std::max(high, last);
            }
            trace << QPointF(column, start) << QPointF(column, low) << QPointF(column, high)
                  << QPointF(column, last);
        }
    }
    painter.setPen(colour);
    painter.drawPolyline(trace);
}

QImage TfrmWaveForm::screenImage() {
    QImage image(pbxScope->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    pbxScopePaint(painter);
    return image;
}

void TfrmWaveForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!ring_)
        ring_ = std::make_unique<quelmar::ScopeRing>(RingFrames);
    refresh_->start();
    showLegend();
}

void TfrmWaveForm::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    refresh_->stop();
}

void TfrmWaveForm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (QAction* entry = generator_.menuEntry("WaveformDisplay1"))
        entry->setChecked(false);
}
