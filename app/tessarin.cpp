// The program's entry: the application titled "Тессарин", its main window,
// and the message loop until that window closes.
#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "main/icons.h"
#include "main/main_form.h"
#include "main/paths.h"
#include "main/termination.h"

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    // Ties the windows to the installed desktop entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("org.tessarin.Tessarin"));
    QApplication::setWindowIcon(tessarin::applicationIcon());
    // Qt's own texts (the file dialogs, the context menus of the edits) in
    // Russian, as the rest of the program; English where the system has no
    // translation installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // Base names without a directory stand for the program's data directory;
    // working there makes the file dialog and the base agree on them.
    QDir::setCurrent(tessarin::dataDirectory());
    tessarin::TerminationWatch termination;
    tessarin::TMainForm form;
    form.show();
    return application.exec();
}
