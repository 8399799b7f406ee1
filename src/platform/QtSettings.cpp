// The player's settings in the desktop's configuration folder (tarnel/tarnel.conf under
// XDG_CONFIG_HOME, else ~/.config), an INI file kept by QSettings.
#include <QSettings>
#include <QStandardPaths>

#include "platform/QtToolkit.h"
#include "platform/QtToolkitInternal.h"

namespace platform {

// One store for the whole process, built on the first call, so a value set by one caller is seen
// at once by the others.
QSettings& settingsStore() {
    // Under XDG_CONFIG_HOME when it is set, else ~/.config.
    static QSettings settings(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/tarnel/tarnel.conf"),
        QSettings::IniFormat);
    return settings;
}

namespace {
QSettings& store() {
    return settingsStore();
}

// An empty result means no error has been met.
std::string problemOf(QSettings::Status status) {
    switch (status) {
        case QSettings::NoError:
            return {};
        case QSettings::AccessError:
            return "it cannot be opened";
        case QSettings::FormatError:
            return "it is not a settings file";
    }
    return "it cannot be read";
}
}  // namespace

std::optional<std::string> QtToolkit::setting(const std::string& key) const {
    QSettings& s = store();
    // After an error a key reads as unset, even one the store holds in memory.
    if (s.status() != QSettings::NoError) return {};
    const QVariant value = s.value(QString::fromStdString(key));
    // A missing key gives an invalid QVariant, so a value stored as an empty string still comes
    // back as a string, not as nothing.
    if (!value.isValid()) return {};
    return value.toString().toStdString();
}

std::string QtToolkit::setSetting(const std::string& key, const std::string& value) {
    QSettings& s = store();
    s.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // Writes now instead of later from the event loop, so that the status below already reflects
    // this write.
    s.sync();
    if (s.status() == QSettings::AccessError) return "it cannot be written";
    return {};
}

std::string QtToolkit::settingsProblem() const {
    return problemOf(store().status());
}

std::string QtToolkit::settingsLocation() const {
    return store().fileName().toStdString();
}

}  // namespace platform
