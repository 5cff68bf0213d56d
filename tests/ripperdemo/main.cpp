// Tries the ripper by hand: a generated disc image stands in for the drive and a CDDB
// server of this program's own answers for it. The main window starts as usual, with
// the library of the HOME it is run with; the ripper opens from its menu at once.

#include "app/form1.h"
#include "platform/cd/cddrive.h"
#include "platform/cd/cfreedb.h"
#include "platform/cd/discimage.h"
#include "platform/shell/shell.h"
#include "tests/platform/cd/fakecddbserver.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlow"));
    shell::setProgramFolder(QStringLiteral(VARLOW_PROGRAM_DIR));

    const QTemporaryDir folder;
    const QString cue = folder.path() + QStringLiteral("/demo.cue");
    if (!cd::writeDiscImage(cue, {{20 * 75, true, 330},
                                  {35 * 75, true, 440},
                                  {12 * 75, true, 550},
                                  {28 * 75, true, 660},
                                  {15 * 75, false}}))
        return 1;
    cd::CdDrive::useImages({cue});

    FakeCddbServer server;
    server.reply(QStringLiteral("cddb query"),
                 "200 jazz 3c00e905 Harbour Lights Quartet / Night Crossing\r\n");
    server.reply(QStringLiteral("cddb read"), "210 jazz 3c00e905 CD database entry follows\r\n"
                                              "DTITLE=Harbour Lights Quartet / Night Crossing\r\n"
                                              "DYEAR=2004\r\n"
                                              "TTITLE0=Departure\r\n"
                                              "TTITLE1=Open Water\r\n"
                                              "TTITLE2=Fog Signal\r\n"
                                              "TTITLE3=The Far Shore\r\n"
                                              "TTITLE4=Data\r\n"
                                              ".\r\n");
    cFreeDB::SetDefaultServer(server.address());

    form1& main = forms::get<form1>();
    main.show();
    main.mnurip_Click();
    const int result = QApplication::exec();
    forms::reset();
    return result;
}
