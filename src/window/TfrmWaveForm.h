#pragma once

// The waveform scope: a 10 × 10 division screen with a time-per-division selector and a
// vertical zoom, showing the samples that really went to the output. The fill handler hands
// each rendered buffer over while the scope is shown; the scope keeps the latest frames in a
// fixed ring and draws from there, so nothing is rendered twice and the running pass is never
// moved. The trace triggers on a rising zero crossing of the left channel, so a steady tone
// stands still; the left channel is blue-cyan, the right one (in Stereo) yellow, as a legend
// beside the screen says, below the worth of a division in dBFS. When the output stops the last
// picture stays. The time base and the zoom are kept in the stored settings.

#ifndef Q_MOC_RUN
#include "synthesis/ScopeRing.h"
#endif

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QPainter;
class QSlider;
class QTimer;
class TfrmGenerator;

class TfrmWaveForm : public QWidget {
    Q_OBJECT
public:
    // A tool window of the generator window, created hidden.
    explicit TfrmWaveForm(TfrmGenerator& generator);
    ~TfrmWaveForm() override;

    // The time-per-division table, by track-bar position 1 to 15 (the track bar reaches 10).
    static QString timePerDivisionText(int position);
    static double timePerDivisionSeconds(int position);
    // The vertical zoom factor at a position of tbZoom: 2^(15 - position).
    static int zoomFactor(int position);
    // What one of the ten divisions of the height is worth at a position of tbZoom, in dBFS
    // (-14.0 at zoom 1), and as the window writes it ("-14,0", a line break, "dBFS/div" in a
    // German locale).
    static double dbfsPerDivision(int position);
    static QString verticalScaleText(int position);

    QWidget* pbxScope;
    QSlider* tbTDiv;
    QLabel* lbltDiv;
    QSlider* tbZoom;
    QLabel* lblZoom;
    QLabel* lblVDiv; // what a division of the height is worth in dBFS
    QLabel* lblLeft; // the legend: each channel's name in its trace's colour
    QLabel* lblRight;
    // The grid, drawn once at creation and copied under every trace.
    QImage imgPhantomScopeGrid;

    double timeBase() const { return timeBase_; }
    void tbTDivChange();
    void tbZoomChange();
    // Paints the screen: grid, then the trace of the latest frames.
    void pbxScopePaint(QPainter& painter);
    // The screen as it is painted now, for a look at its pixels.
    QImage screenImage();

    // Takes the frames of a rendered output buffer (connected to the fill handler).
    void takeFrames(const std::uint8_t* frames, int bytes);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The close box unchecks the menu entry.
    void closeEvent(QCloseEvent* event) override;

private:
    void drawGrid();
    void drawTraces(QPainter& painter);
    // The right channel's legend entry shows while the picture (or the generator) is stereo.
    void showLegend();
    void drawTrace(QPainter& painter, int channel, std::size_t first, double offset,
                   std::size_t frames, double pixelsPerFrame, const QColor& colour);

    TfrmGenerator& generator_;
    double timeBase_ = 0.0005;
    std::unique_ptr<quelmar::ScopeRing> ring_; // made when the scope is first shown
    int recordedFs_ = 0;                       // the rate of the frames in the ring
    bool fresh_ = false;                       // frames arrived since the last repaint
    QTimer* refresh_;
};
