#pragma once

// The start-up picture: a borderless 557 x 321 window centred on the screen whose white pixels
// show the desktop. It fades in while the generator window exists already, waits a little (a
// click on the picture ends the wait), and fades out once the slower windows are created. While
// it fades and waits, pending events are processed, so the windows created before it react.

#include <QWidget>

class QLabel;

class TfrmStartSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int Width = 557;
    static constexpr int Height = 321;
    static constexpr int FadeSteps = 15;
    static constexpr int FadeStepMs = 20;
    static constexpr int WaitPasses = 7;
    static constexpr int WaitPassMs = 50;

    explicit TfrmStartSplash(QWidget* parent = nullptr);

    // Shows the window and raises its opacity to 16, 32, ... 240 of 255.
    void fadeIn();
    // Clears the close request and waits until the picture is clicked or the passes have run.
    // Returns the number of passes that ran.
    int waitForClick();
    // Lowers the opacity to 240, 224, ... 16 of 255, then hides the window.
    void fadeOut();

    void imgSplashClick();
    // The close request: 0 while waiting, 1 once the picture was clicked.
    int tag() const { return tag_; }

    QLabel* imgSplash;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fadeTo(int alpha);

    int tag_ = 0;
};

// Waits about `milliseconds` on the user-interface thread while pending events are processed.
void waitStep(int milliseconds);
