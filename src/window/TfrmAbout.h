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

    QLabel* lblProductName;
    QLabel* lblVersion;
    QLabel* lblHomePage;
};
