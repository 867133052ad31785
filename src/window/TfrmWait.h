#pragma once

// The progress window of the wave export: a small tool window without border buttons, centred on
// the screen, with a line of text, a progress bar from 0 to 100 and a Cancel button (also
// Escape). One instance lives for the whole run; Cancel only raises a flag that the export polls
// while it processes pending events.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWait(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;

    void Button1Click() { cancelRequested_ = true; }
    bool cancelRequested() const { return cancelRequested_; }
    void clearCancelRequest() { cancelRequested_ = false; }

    // Shows the window without blocking, centred on the primary screen, at 0 %.
    void showProgress();
    void setProgress(int percent);

protected:
    // Escape presses Cancel; the window itself is closed only by the export.
    void reject() override { Button1Click(); }
    void closeEvent(QCloseEvent* event) override;

private:
    bool cancelRequested_ = false;
};
