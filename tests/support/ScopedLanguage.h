#pragma once

// Makes the windows speak one language for a test and gives German, the language of the texts,
// back at its end. Windows built while it lives take their texts in that language.
//
//   ScopedLanguage english(quelmar::InterfaceLanguage::English);

#include "storage/InterfaceTranslation.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

class ScopedLanguage {
public:
    explicit ScopedLanguage(quelmar::InterfaceLanguage language) {
        EXPECT_TRUE(installInterfaceTranslation(*QCoreApplication::instance(), language))
            << "the translation is not in the program";
    }
    ~ScopedLanguage() {
        installInterfaceTranslation(*QCoreApplication::instance(),
                                    quelmar::InterfaceLanguage::German);
    }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};
