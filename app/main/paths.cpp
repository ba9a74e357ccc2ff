#include "main/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "main/configuration.h"

// Where the shipped files lie relative to the installed executable; the
// build passes the path its install rules use.
#ifndef TESSARIN_SHIPPED_RELATIVE
#define TESSARIN_SHIPPED_RELATIVE "../share/tessarin"
#endif

namespace tessarin {

namespace {

QString &programDirectoryOverride() {
    static QString directory;
    return directory;
}

bool isWritableDirectory(const QString &directory) {
    const QFileInfo info(directory);
    return info.isDir() && info.isWritable();
}

QString userDirectory() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return location.isEmpty() ? QString() : location + QStringLiteral("/Tessarin");
}

// Starts `file` of the data directory as a copy of the shipped file `name`
// when the data directory is not the shipped one and `file` is not there
// yet; a file the user already has is never replaced.
void startFromShipped(const QString &file, const QString &name) {
    if (QFileInfo(dataDirectory()) == QFileInfo(shippedDirectory()) || QFileInfo::exists(file)) return;
    const QString shipped = shippedDirectory() + u'/' + name;
    // The copy must be writable: installed files are read-only, and both the
    // base library and the configuration writer write the file back.
    if (QFile::copy(shipped, file))
        QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner | QFile::ReadOwner);
}

}  // namespace

QString programDirectory() {
    if (!programDirectoryOverride().isEmpty()) return programDirectoryOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramDirectory(const QString &directory) {
    programDirectoryOverride() = directory;
}

QString shippedDirectory() {
    const QString program = programDirectory();
    const QString installed = QDir::cleanPath(program + QStringLiteral("/" TESSARIN_SHIPPED_RELATIVE));
    return QFileInfo(installed).isDir() ? installed : program;
}

QString dataDirectory() {
    const QString program = programDirectory();
    const bool installed = QFileInfo(shippedDirectory()) != QFileInfo(program);
    if (!installed && isWritableDirectory(program)) return program;
    const QString user = userDirectory();
    if (user.isEmpty()) return program;
    QDir().mkpath(user);
    return user;
}

QString configurationPath() {
    const QString name = QString::fromLatin1(kConfigFileName);
    const QString file = dataDirectory() + u'/' + name;
    startFromShipped(file, name);
    return file;
}

QString recoveryDirectory() {
    const QString data = dataDirectory();
    QString directory = data + QStringLiteral("/Recovery");
    if (QFileInfo(data) != QFileInfo(programDirectory())) {
        const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (!user.isEmpty()) directory = user + QStringLiteral("/Tessarin/Recovery");
    }
    return directory;
}

bool hasDirectory(const QString &name) {
    return name.contains(u'/') || name.contains(u'\\');
}

QString baseFileOf(const QString &baseName) {
    if (hasDirectory(baseName)) return baseName;
    const QString defaultName = QString::fromLatin1(kDefaultBaseName);
    const QString name = baseName.isEmpty() ? defaultName : baseName;
    const QString file = dataDirectory() + u'/' + name;
    if (name == defaultName) startFromShipped(file, name);
    return file;
}

}  // namespace tessarin
