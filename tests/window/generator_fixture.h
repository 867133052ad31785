#pragma once

// A generator window as a new user meets it: its own empty settings folder, scripted dialog
// answers, the window shown and active so that focus moves (and with it the edits' exit
// handlers) work as with a real user. The locale sets the decimal separator the window reads
// and writes.

#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Sets the default locale for a test's lifetime.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : previous_(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

class GeneratorWindow {
public:
    explicit GeneratorWindow(const QLocale& locale = QLocale::c())
        : locale_(locale), window_(std::make_unique<TfrmGenerator>()) {
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    TfrmGenerator& operator*() { return *window_; }
    TfrmGenerator* operator->() { return window_.get(); }
    ChannelPanel& panel(Channel channel) { return window_->panel(channel); }
    ScriptedDialogService& dialogs() { return dialogs_; }
    TempSettingsFolder& settings() { return settings_; }

    template <typename T> T* control(const char* name) {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The control as the user sees it: shown within the window (its group may hide it).
    bool shown(QWidget* control) { return control->isVisibleTo(window_.get()); }

    // Chooses an item of a list with the keyboard, as a user would: each step is the user's
    // choice and runs the list's handler.
    void choose(QComboBox* list, int index) {
        ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
        list->setFocus(Qt::TabFocusReason);
        for (int steps = list->count(); steps > 0 && list->currentIndex() != index; --steps) {
            QTest::keyClick(list, list->currentIndex() > index ? Qt::Key_Up : Qt::Key_Down);
        }
        ASSERT_EQ(list->currentIndex(), index);
    }

    void chooseWave(Channel channel, int index) { choose(panel(channel).waveForm, index); }
    void chooseStereo(bool stereo) { choose(window_->cboChannels, stereo ? 1 : 0); }

    // Clicks a button; a check box or radio button on its indicator, since a click on the
    // empty part of a wide box does not count.
    void click(QAbstractButton* button) {
        const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          box ? QPoint(8, button->height() / 2) : button->rect().center());
    }

    // Types into an edit as a user: click into it, select everything, type; the text stays in
    // the edit with the focus.
    void type(QLineEdit* edit, const QString& text) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, text);
        }
    }

    // Leaves the focused edit for another control of the window, as a click elsewhere does.
    void leave(QLineEdit* edit) {
        QWidget* elsewhere = edit == window_->Duration ? static_cast<QWidget*>(window_->chkSync)
                                                       : static_cast<QWidget*>(window_->Duration);
        elsewhere->setFocus(Qt::MouseFocusReason);
    }

    void typeAndLeave(QLineEdit* edit, const QString& text) {
        type(edit, text);
        leave(edit);
    }

    // A number as this locale writes it: the decimal point of `text` becomes the separator.
    QString local(QString text) const { return text.replace('.', locale_.decimalPoint()); }

private:
    TempSettingsFolder settings_;
    ScriptedDialogService dialogs_;
    QLocale locale_;
    LocaleScope applied_{locale_};
    std::unique_ptr<TfrmGenerator> window_;
};
