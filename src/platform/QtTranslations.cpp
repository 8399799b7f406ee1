#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace platform {

std::string installTranslations(QCoreApplication& app) {
    return installTranslations(app, QLocale::system().uiLanguages());
}

std::string installTranslations(QCoreApplication& app, const QStringList& languages) {
    for (QString language : languages) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // The texts are written in English: a player who lists it first reads them so.
        if (language == QLatin1String("C") || language == QLatin1String("POSIX") ||
            language.startsWith(QLatin1String("en")))
            return {};
        auto* own = new QTranslator(&app);
        // "tarnel_de_DE" falls back to "tarnel_de" by itself.
        if (!own->load(QStringLiteral("tarnel_") + language,
                       QString::fromLatin1(kTranslationsFolder)) ||
            own->isEmpty()) {
            delete own;
            continue;
        }
        app.installTranslator(own);
        // Qt's own texts (the file dialogs, the buttons, the keys' names), when installed.
        auto* qt = new QTranslator(&app);
        if (qt->load(QStringLiteral("qtbase_") + language,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(qt);
        else
            delete qt;
        return own->language().toStdString();
    }
    return {};
}

}  // namespace platform
