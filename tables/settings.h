#pragma once

#include <QString>

// The SQL texts on table `Settings`, each exactly as the program runs it. The row itself
// is read and written through tables/settingsrow.h.
namespace settings {

QString row();              // "SELECT * from Settings": the scanner, the ripper, start-up
QString rowAtScreenFit();   // "SELECT * from settings"
QString rowAtShutDown();    // "SELECT  * FROM Settings"
QString rowOfOptions();     // "SELECT * From Settings": the settings window's data control
QString thumbsColumns();    // the columns the main window applies
QString backgroundColumn(); // "SELECT val5 from Settings": the getting-started window
QString startModeColumn();  // "SELECT v14 FROM Settings": the settings window's start mode

// Full rescan: the table copied from the library file `file` into the rebuilt one.
QString copyFrom(const QString& file);

} // namespace settings
