#pragma once

#include "platform/prompts/scriptedprompter.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <functional>

// A window test: its own program folder and data folder, scripted prompts, and the
// program's "end at once" recorded instead of ending the test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library file that start-up finds or makes.
    QString libraryPath() const;
    // Puts the template library in the data folder, as a first start would.
    void prepareLibrary() const;
    // Adds one track to the data folder's library.
    struct Song {
        QString displayName;
        QString title;
        QString trackNo = QStringLiteral("01");
        QVariant genre = QVariant();
        QString albumArt = QStringLiteral("No Picture");
        QVariant skip = QVariant();
    };
    void addSong(const Song& song) const;
    // Sets one Settings column of the data folder's library, or of the library at `path`.
    void setSetting(const QString& column, const QVariant& value, const QString& path = QString()) const;
    // One Settings column of the data folder's library as text.
    QString setting(const QString& column) const;
    // Runs `step` once the event loop turns, e.g. inside a modal window's loop.
    static void later(std::function<void()> step);
    // Pumps the event loop until `done` or a few seconds have passed.
    static bool waitFor(const std::function<bool()>& done);

    QString programFolder;
    prompts::ScriptedPrompter* prompter = nullptr;
    int ended = 0;
};
