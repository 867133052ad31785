/*
 * Builds a non-modal tool dialog with a wrapped, centred text line, a progress bar from 0 to 100
 * and a Cancel button, and turns every way of dismissing it into a cancel request. The button's
 * click runs Button1Click, which only raises a flag. showProgress resets the bar to 0, fits the
 * window to its contents, centres it and shows it. setProgress clamps each value into the bar's
 * range. closeEvent raises the same flag and keeps the window open.
 */
#include "window/TfrmWait.h"

#include "storage/ResourceText.h"

#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmWait::TfrmWait(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmWait");
    setWindowTitle(resText(ResId::ProductName));
    setModal(false);
    Label1 = new QLabel(resText(ResId::WaitGenerating), this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    Button1 = new QPushButton(resText(ResId::WaitCancel), this);
    Button1->setObjectName("Button1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    setFixedWidth(320);
    connect(Button1, &QPushButton::clicked, this, &TfrmWait::Button1Click);
}

void TfrmWait::showProgress() {
    setProgress(0);
    // The window must be resized to its contents before frameGeometry is read, or the centring
    // would use the old size.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
}

void TfrmWait::setProgress(int percent) {
    // Out-of-range values are pinned to the ends: 130 shows as 100 and -5 as 0.
    ProgressBar1->setValue(std::clamp(percent, 0, 100));
}

void TfrmWait::closeEvent(QCloseEvent* event) {
    // The window has no close box; a close request from the window system cancels instead.
    Button1Click();
    // Ignoring the event keeps the window shown after the flag is raised.
    event->ignore();
}
