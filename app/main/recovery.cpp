#include "main/recovery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "main/paths.h"

namespace tessarin {

namespace {

// Hex digits of the path hash in a copy's name: enough that two bases never
// share a copy.
constexpr int kHashDigits = 16;

const QString kSuffix = QStringLiteral(".tob");

QString suffixFree(const QString &copy) {
    return copy.endsWith(kSuffix) ? copy.chopped(kSuffix.size()) : copy;
}

}  // namespace

QString identityPath(const QString &baseFile) {
    const QFileInfo info(baseFile);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const QString directory = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((directory.isEmpty() ? info.absolutePath() : directory) + u'/' + info.fileName());
}

QString lockFileOf(const QString &baseFile) {
    return identityPath(baseFile) + QStringLiteral(".lock");
}

QString recoveryFileOf(const QString &baseFile) {
    const QString path = identityPath(baseFile);
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    return recoveryDirectory() + u'/' + QFileInfo(path).fileName() + u'-' +
           QString::fromLatin1(hash.left(kHashDigits)) + kSuffix;
}

bool writeRecoveryFile(const QString &copy, const std::string &bytes) {
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QSaveFile file(copy);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const qint64 size = static_cast<qint64>(bytes.size());
    return file.write(bytes.data(), size) == size && file.commit();
}

std::optional<std::string> readRecoveryFile(const QString &copy) {
    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes.toStdString();
}

bool isNewerThanBase(const QString &copy, const QString &baseFile) {
    const QFileInfo copyInfo(copy);
    const QFileInfo baseInfo(baseFile);
    if (!copyInfo.exists()) return false;
    return !baseInfo.exists() || copyInfo.lastModified() > baseInfo.lastModified();
}

QString setAside(const QString &copy) {
    const QString stem =
        suffixFree(copy) + u'-' + QFileInfo(copy).lastModified().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem + kSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = stem + u'-' + QString::number(n) + kSuffix;
    return QFile::rename(copy, aside) ? aside : copy;
}

}  // namespace tessarin
