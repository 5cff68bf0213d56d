// The settings window's library tools: scanning for music, the web cover finder and the
// back-up of the library.
#include "options/Options.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/db/backup.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "windows/coverscan.h"

#include <QDate>
#include <QFileInfo>

void Options::loadscanner() {
    dropChanges();
    tagscan& scanner = forms::get<tagscan>();
    scanner.showScanPage();
    scanner.ShowModal(&forms::get<form1>());
}

void Options::Command5_Click() {
    forms::get<form1>().tagmode = QStringLiteral("TagNew");
    loadscanner();
    forms::Unload(*this);
}

// The settings window stays open beside the cover finder.
void Options::Command4_Click() {
    app::coverscan();
}

QString Options::backupFile(const QString& folder, const QDate& day) {
    return folder + QStringLiteral("/user-backup-of-database-") + day.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(".mdb");
}

// A consistent copy of the library, made while the program keeps it open. It goes into
// the program folder, or beside the library when the program folder cannot be written
// (an installed program); the message names where it went.
void Options::mnubackup_Click() {
    dropChanges();
    const bool besideProgram = QFileInfo(shell::programFolder()).isWritable();
    const QString folder = besideProgram ? shell::programFolder() : QFileInfo(app::dbpathvar).absolutePath();
    const QString target = backupFile(folder, QDate::currentDate());
    QString error;
    if (db::backupLibrary(app::dbpathvar, target, &error))
        prompts::MsgBox((besideProgram ? QStringLiteral("Database backed up to application folder as : ")
                                       : QStringLiteral("Database backed up to data folder as : ")) +
                            target,
                        prompts::vbOKOnly, app::apptitle, this);
    else
        prompts::MsgBox(
            QStringLiteral("Varlow could not back up the database to %1:\n\n%2").arg(target, error),
            prompts::vbExclamation, app::apptitle, this);
    forms::Unload(*this);
}
