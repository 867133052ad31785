#pragma once

// The About window: the program's name and version, the maker, and the home page. Modeless; it
// is created once and shown again on request.

#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    static constexpr const char* HomePage = "https://harwick.example/";

    // The name of the language the windows speak ("Deutsch", "English"): the translation of the
    // German name, so it names the language the installed translation really speaks.
    static QString languageName();

    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblLanguage; // the language the windows speak
    QLabel* lblHomePage;
};
