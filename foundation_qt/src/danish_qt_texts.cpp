/*
 * Makes a Qt application Danish by setting the default locale and loading Qt's own translations
 * for its non-native dialogs.
 */
#include "kursvang/foundation_qt/danish_qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kursvang {

bool InstallDanishQtTexts(QCoreApplication& app) {
    // The desktop's dialogs speak the machine's language; Qt's own are
    // translated below.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    const QLocale danish(QLocale::Danish, QLocale::Denmark);
    QLocale::setDefault(danish);
    auto* translator = new QTranslator(&app);
    // Finds a file such as qtbase_da.qm.
    if (!translator->load(danish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        // The dialog attribute and Danish default locale stay set even when this returns false.
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kursvang
