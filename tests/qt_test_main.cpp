// Test entry for everything above the synthesis core: a QApplication (offscreen in tests) must
// exist before any widget, timer or event loop is used.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
