#include "scripting/TfrmScriptPopup.h"

#include "storage/ResourceText.h"
#include "widgets/HelpTopics.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TfrmScriptPopup::TfrmScriptPopup(QWidget* parent)
    : QWidget(parent, Qt::Tool), Label1(new QLabel(this)),
      Button1(new QPushButton(tr("Abbrechen"), this)),
      Button2(new QPushButton(tr("Weiter"), this)) {
    setObjectName(QStringLiteral("frmScriptPopup"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    setFixedSize(292, 122);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(8, 24, 276, 40);
    Button1->setGeometry(24, 80, 100, 28);
    Button2->setGeometry(168, 80, 100, 28);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmScriptPopup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmScriptPopup::Button2Click);
    setWindowTitle(resText(ResId::ScriptWindowCaption));
}

void TfrmScriptPopup::Button1Click() {
    close();
}

void TfrmScriptPopup::Button2Click() {
    emit nextPressed();
    hide();
}

void TfrmScriptPopup::showEvent(QShowEvent* event) {
    setWindowTitle(resText(ResId::ScriptWindowCaption));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}

void TfrmScriptPopup::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void TfrmScriptPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        openHelpTopic(HelpScripts);
        return;
    }
    QWidget::keyPressEvent(event);
}
