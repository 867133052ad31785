/*
 * Thin adapters from QString to the core's std::string number routines. Each one passes
 * userDecimalSeparator(), so reading, formatting and clean-up all use the same separator. Text
 * crosses the boundary as UTF-8 through toStdString and fromStdString.
 */
#include "widgets/LocaleNumbers.h"

#include "audio/OutputSettings.h"
#include "synthesis/Cleanup.h"
#include "synthesis/Numbers.h"

std::optional<double> readUserNumber(const QString& text) {
    return quelmar::IntlStrToFloat(text.toStdString(), userDecimalSeparator());
}

QString userGeneralText(double value) {
    return QString::fromStdString(quelmar::FloatToGeneralText(value, userDecimalSeparator()));
}

QString userCleanup(const QString& text, double minimum, double maximum, int decimals,
                    double standard) {
    return QString::fromStdString(quelmar::Cleanup(text.toStdString(), minimum, maximum, decimals,
                                                   standard, userDecimalSeparator()));
}
