/*
 * Sets up the settings-window fixture, a library of three one-song albums, and helpers to reach
 * the main and settings windows, find menu entries by caption and read pictures in one format;
 * teardown empties the app look globals.
 */
#include "tests/options/optionstest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "options/Options.h"
#include "platform/forms/controls.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

void OptionsTest::SetUp() {
    UiTest::SetUp();
    prepareLibrary();
    // Three albums give three album-name slots, which the look tests index 0 to 2.
    for (const char* album : {"Abba - Gold", "Bach - Suites", "Cream - Wheels"})
        addSong({QString::fromLatin1(album), QStringLiteral("One")});
    // jukeedit is set here and again in TearDown, so a test that clears it cannot affect the next.
    app::jukeedit = true;
}

void OptionsTest::TearDown() {
    UiTest::TearDown();
    // These globals outlive the windows, so each test's values are emptied.
    for (QString* global : {&app::panelcolour, &app::textcolour, &app::backcolour, &app::bgimagepath,
                            &app::skinpath, &app::rippicpath})
        global->clear();
    app::jukeedit = true;
}

form1& OptionsTest::main() const {
    return forms::get<form1>();
}

Options& OptionsTest::open() const {
    // The main window is created first, so it exists before the settings window loads.
    main();
    Options& options = forms::get<Options>();
    options.open();
    return options;
}

// Depth-first: each action is matched before its submenu is searched, so the first caption in menu
// order wins; nullptr when none match.
QAction* OptionsTest::entry(const QMenu* menu, const QString& caption) {
    for (QAction* action : menu->actions()) {
        if (action->text() == caption) return action;
        if (action->menu())
            if (QAction* found = entry(action->menu(), caption)) return found;
    }
    return nullptr;
}

QImage OptionsTest::picture(const QString& path) {
    const auto loaded = forms::LoadImage(path);
    // Both helpers convert to premultiplied ARGB32, so a file and a pixmap compare by pixels; an
    // unreadable file gives a null QImage.
    return loaded ? loaded->convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

QImage OptionsTest::shown(const QLabel* image) {
    return image->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
