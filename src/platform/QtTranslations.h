// The player's language: the game's own translation and Qt's, chosen from the system locale.
#pragma once

#include <QStringList>
#include <string>

class QCoreApplication;

namespace platform {

// Installs into `app` the translation of the first of the player's languages (LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG, as the system locale lists them) that the game has, with Qt's
// own for its dialogs where the system has it. English, or a language listed before any the
// game has, stays English. Returns the language installed ("de", "fr"), "" for English.
std::string installTranslations(QCoreApplication& app);
// The same for the languages given, in the player's order ("de-DE", "fr", ...).
std::string installTranslations(QCoreApplication& app, const QStringList& languages);

// The folder of the game's compiled-in translations (a resource path).
inline constexpr const char* kTranslationsFolder = ":/i18n";

}  // namespace platform
