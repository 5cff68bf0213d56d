/*
 * Shows the main window, runs the event loop, then calls forms::reset before returning the loop's
 * exit code.
 */
#include "app/form1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlow"));
    form1& main = forms::get<form1>();
    main.show();
    const int result = QApplication::exec();
    forms::reset();
    return result;
}
