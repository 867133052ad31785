#pragma once

// The frequency slider: one track bar per channel on a logarithmic scale between a lower and an
// upper frequency. Moving a track bar writes the frequency, rounded to a chosen multiple, into
// that channel's start-frequency edit of the generator window, whose change handler retunes a
// running output at once, so the tone follows the slider while it is dragged.
//
// A position p stands for 2 × 10^(p / 1000) Hz: 1000 positions make a decade, position 1000 is
// 20 Hz and 4000 is 20 kHz. Both track bars share their minimum and maximum.

#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;
class TfrmGenerator;
class TfrmSettings;

class TfrmFreqSlider : public QWidget {
    Q_OBJECT
public:
    // A tool window of the generator window, created hidden and centred on the screen.
    explicit TfrmFreqSlider(TfrmGenerator& generator);

    // Follows the output settings: a new sampling rate sets both maxima and the upper edit.
    void attachOutputSettings(TfrmSettings* settings);

    // The scale, both ways.
    static double frequencyAt(int position);
    static int positionOf(double hertz);
    // The frequency a track bar at `position` writes with the rounding multiple `multiple`:
    // the nearest multiple, ties to the even one. The multiple must be positive.
    static double roundedFrequency(int position, double multiple);

    QSlider* FreqSliderLeft;
    QSlider* FreqSliderRight;
    QLabel* Label1; // above the left track bar
    QLabel* Label2; // above the right track bar
    QLabel* Label5; // lower frequency
    QLineEdit* MinFreqEdit;
    QLabel* lblUpper;
    QLineEdit* MaxFreqEdit;
    QLabel* Label3; // before the rounding multiple
    QLineEdit* txtRound;
    QLabel* Label4; // after it

    void FreqSliderLeftChange();
    void FreqSliderRightChange();
    void MinFreqEditExit();
    void MaxFreqEditExit();
    void txtRoundExit();
    void FormResize();
    // Sets both maxima to the position of fs / 2 and the upper edit to fs div 2 (the menu's
    // opening and a new sampling rate).
    void setMaximumForRate(int fs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The close box unchecks the menu entry.
    void closeEvent(QCloseEvent* event) override;

private:
    void writeFrequency(QSlider* slider);
    void followStartFrequency(int channel, double hertz);
    // The rounding multiple in force; an unusable one (no number, 0, negative) counts as 1
    // and the edit shows "1".
    double roundingMultiple();
    void updateTicks();

    TfrmGenerator& generator_;
    bool writing_ = false; // our own write into a start frequency is under way
};
