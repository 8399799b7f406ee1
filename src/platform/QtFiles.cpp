// The toolkit's files on Qt: the game's folder, the compiled-in resources, reading files.
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/Files.h"
#include "platform/QtToolkit.h"

namespace platform {

std::vector<std::string> QtToolkit::galleryFiles() const {
    return ruleSetFilesIn(galleryFolder());
}

std::string QtToolkit::applicationFolder() const {
    return filesFolderPath();
}

FilesFolder QtToolkit::applicationFolderDecision() const {
    return filesFolder();
}

// Static, since the const applicationFolder calls it; this and applicationFolderDecision both read
// filesFolder(), so path and decision agree.
std::string QtToolkit::filesFolderPath() {
    return filesFolder().path;
}

std::string QtToolkit::resourcePath(const std::string& name, const std::string& type) const {
    // The ":/" prefix selects Qt's compiled-in resources: name "a" and type "png" give ":/a.png".
    const QString path = QStringLiteral(":/") + QString::fromStdString(name + "." + type);
    // A directory or a missing resource gives "", which fileExists reports as absent.
    return QFileInfo(path).isFile() ? path.toStdString() : std::string();
}

bool QtToolkit::fileExists(const std::string& path) const {
    if (path.empty()) return false;
    // Compiled-in resources are not on the disk, so stat could not find them.
    if (isResourcePath(path)) return QFileInfo::exists(QString::fromStdString(path));
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;  // the path's bytes, whatever their encoding
}

bool QtToolkit::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    if (!isResourcePath(path)) return readFileBytes(path, out);
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading fails; without this check a partial read would
    // pass for the whole file. On failure here, out keeps its old contents.
    if (f.error() != QFileDevice::NoError) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace platform
