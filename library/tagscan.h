#pragma once

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;

// The scanner window: one window for every library task, each task on a panel of its
// own placed at the window's top-left corner.
class tagscan : public forms::Form {
    Q_OBJECT
public:
    tagscan();

    // The task panels.
    QWidget* Picture3 = nullptr; // tag editor
    QWidget* genrebox = nullptr; // album genre
    QWidget* Picture4 = nullptr; // the scan page
    QWidget* Picture5 = nullptr; // rename album
    QWidget* Picture6 = nullptr; // delete album or song
    QWidget* Picture7 = nullptr; // add music
    QWidget* Frame4 = nullptr;   // cover art

    // The scan page.
    QWidget* Picture9 = nullptr;
    QLineEdit* textpath = nullptr; // the folder to scan
    QPushButton* Command8 = nullptr; // "Done"

    void Command8_Click();
};
