#pragma once

#include "tests/support/uitest.h"

#include <QImage>
#include <QString>

class Options;
class QAction;
class QMenu;
class form1;

// A settings-window test: a library of three albums, the main window started on it, and
// the settings window opened from it as "Settings" opens it.
class OptionsTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    form1& main() const;
    Options& open() const;
    // The entry of `menu` (or of one of its submenus) with this caption.
    static QAction* entry(const QMenu* menu, const QString& caption);
    // A picture file as an image, to compare with what a control shows.
    static QImage picture(const QString& path);
    static QImage shown(const class QLabel* image);
};
