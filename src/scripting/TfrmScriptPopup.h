#pragma once

// The script window: a small tool window that shows the line a script is executing and offers
// Cancel (close the window; the run ends after the current wait) and Next (end the current wait
// at once; the run ends after the line).

#include <QWidget>

class QLabel;
class QPushButton;

class TfrmScriptPopup : public QWidget {
    Q_OBJECT
public:
    explicit TfrmScriptPopup(QWidget* parent = nullptr);

    QLabel* Label1;       // "Zeile N: command argument"
    QPushButton* Button1; // Cancel
    QPushButton* Button2; // Next

    void Button1Click();
    void Button2Click();

signals:
    // Next was pressed.
    void nextPressed();
    // The window was closed by Cancel or its close box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
