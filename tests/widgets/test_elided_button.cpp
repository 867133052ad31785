// A button whose caption the user chooses: a long caption loses its end to "…", never both ends,
// and the tooltip always shows it whole above the button's hint.
#include "widgets/ElidedButton.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QHelpEvent>

namespace {

const QString Hint = "Recall Stored Preset (Right-click to Store)";
const QChar Ellipsis(0x2026);

TEST(ElidedButton, ALongCaptionKeepsItsStartAndEndsInAnEllipsis) {
    struct Case {
        const char* caption;
        bool elided;
    };
    const Case cases[] = {
        {"Sinus 1 kHz", false},
        {"Rauschen -20 dBFS, rosa, 1.42:1, beide Kanäle", true},
        {"Sinus 20 Hz – 20 kHz logarithmisch", true},
        {"", false},
    };
    ElidedButton button;
    button.resize(98, 40);
    button.setHint(Hint);
    for (const Case& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        SCOPED_TRACE(c.caption);
        button.setText(caption);
        const QString shown = button.shownText();
        EXPECT_EQ(button.text(), caption);
        EXPECT_EQ(shown.endsWith(Ellipsis), c.elided) << shown.toStdString();
        if (c.elided) {
            EXPECT_TRUE(caption.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_LE(button.fontMetrics().horizontalAdvance(shown), button.width());
        } else {
            EXPECT_EQ(shown, caption);
        }
    }
}

TEST(ElidedButton, TheTooltipShowsTheWholeCaptionAboveTheHint) {
    struct Case {
        const char* caption;
        QString tooltip;
    };
    const Case cases[] = {
        {"Sinus 20 Hz – 20 kHz logarithmisch",
         QString::fromUtf8("Sinus 20 Hz – 20 kHz logarithmisch") + "\n" + Hint},
        {"", Hint}, // while a rename has emptied the caption
    };
    ElidedButton button;
    button.resize(98, 40);
    button.setHint(Hint);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        button.setText(QString::fromUtf8(c.caption));
        // The tooltip is asked for after the caption changed, as the mouse does.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&button, &help);
        EXPECT_EQ(button.toolTip(), c.tooltip);
    }
}

} // namespace
