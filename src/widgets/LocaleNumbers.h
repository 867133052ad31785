#pragma once

// Numbers as the user reads and types them: the core's tolerant reading, general text form and
// clean-up, with the decimal separator of the user's locale (QLocale()).

#include <QString>

#include <optional>

// Both "," and "." count as the decimal mark; nullopt when the text is not a number.
std::optional<double> readUserNumber(const QString& text);

// The general text form (shortest, up to 15 significant digits) with the user's separator.
QString userGeneralText(double value);

// The clean-up of an edit's text when it is left.
QString userCleanup(const QString& text, double minimum, double maximum, int decimals,
                    double standard);
