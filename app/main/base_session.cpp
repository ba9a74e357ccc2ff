#include "main/base_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <cstdio>

#include "base.h"
#include "main/base_image.h"
#include "main/configuration.h"
#include "main/paths.h"
#include "main/recovery.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// BaseLastResult after BaseInit.
constexpr uint16_t kBaseRead = 0;
constexpr uint16_t kBaseNotOpened = 1;
constexpr uint16_t kBaseNotABase = 2;
// BaseLastResult after BaseDone.
constexpr uint16_t kBaseWritten = 0;
constexpr uint16_t kBaseCannotWrite = 3;
constexpr uint16_t kBaseForeignFile = 4;
constexpr uint16_t kBaseWrittenWithoutSomePictures = 5;

void showError(const QString &text) {
    platform().message(MessageKind::Error, text);
}

bool canWrite(const QString &file) {
    const QFileInfo info(file);
    if (info.exists()) return info.isFile() && info.isWritable();
    const QFileInfo directory(info.absolutePath());
    return directory.isDir() && directory.isWritable();
}

// A file of the name the library's writer gives its temporary files
// ("<target>.tmp<pid>-<attempt>", attempts below 100), so that a write over a
// base killed midway leaves nothing the next write does not remove.
QString besideForWriteOver(const QString &target) {
    return target + QStringLiteral(".tmp%1-1000").arg(::getpid());
}

// What tells one state of a file from another.
std::optional<FileStamp> stampOf(const QString &file) {
    struct stat status;
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size,
                     status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
}

// A lock of this very process is one it failed to remove (its folder was
// moved meanwhile): the base library holds one base per process, so no base
// of this process holds it now.
bool heldByThisProcess(const QLockFile &lock) {
    qint64 pid = 0;
    return lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&pid, nullptr, nullptr) &&
           pid == QCoreApplication::applicationPid();
}

// The file the library wrote is whole when it holds at least the signature;
// the library itself has no report of a failed write.
bool writtenCompletely(const QString &file) {
    return QFileInfo(file).size() >= 5;
}

}  // namespace

QString cannotOpenMessage(const QString &file) {
    return QStringLiteral("Невозможно открыть файл \"%1\"").arg(file);
}
QString notABaseMessage(const QString &file) {
    return QStringLiteral("Файл \"%1\" не является базой данных").arg(file);
}
QString cannotCreateMessage(const QString &file) {
    return QStringLiteral("Невозможно создать файл \"%1\"").arg(file);
}

QString heldElsewhereMessage(const QString &file) {
    return QStringLiteral(
               "База данных \"%1\" открыта другой копией программы.\n"
               "Здесь она открыта только для чтения: изменять её можно в той копии программы")
        .arg(file);
}
QString restoreQuestion(const QString &file, const QDateTime &written) {
    return QStringLiteral(
               "Изменения базы данных \"%1\" не были записаны в её файл при последнем завершении "
               "программы.\nВосстановить их из резервной копии от %2?")
        .arg(file, written.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}
QString keptAsideMessage(const QString &file, const QString &copy) {
    return QStringLiteral("Резервная копия базы данных \"%1\" сохранена в файле \"%2\"").arg(file, copy);
}
QString olderCopyMessage(const QString &file, const QString &copy) {
    return QStringLiteral(
               "Найдена резервная копия базы данных \"%1\", записанная раньше самой базы.\n"
               "Она сохранена в файле \"%2\"")
        .arg(file, copy);
}
QString cannotRestoreMessage(const QString &file, const QString &copy, const QString &reason) {
    return QStringLiteral(
               "Невозможно восстановить базу данных \"%1\" из резервной копии (%3).\n"
               "Резервная копия сохранена в файле \"%2\"")
        .arg(file, copy, reason);
}
QString cannotWriteCopyMessage(const QString &copy) {
    return QStringLiteral(
               "Невозможно записать резервную копию базы данных в файл \"%1\".\n"
               "Изменения будут записаны только в файл базы при её закрытии")
        .arg(copy);
}
QString exitWriteFailedMessage(const QString &file, const QString &copy) {
    return cannotCreateMessage(file) +
           QStringLiteral(
               ".\nИзменения сохранены в резервной копии \"%1\" и будут предложены для "
               "восстановления при следующем запуске программы")
               .arg(copy);
}
QString connectStoppedMessage(const QString &file) {
    return cannotCreateMessage(file) +
           QStringLiteral(
               ".\nДругая база данных не подключена: текущая база остаётся открытой со всеми "
               "изменениями");
}
QString mergeStoppedMessage(const QString &file) {
    return cannotCreateMessage(file) +
           QStringLiteral(".\nДанные не добавлены: текущая база остаётся открытой со всеми изменениями");
}

BaseSession::BaseSession() = default;

BaseSession::~BaseSession() = default;

bool BaseSession::start(const QString &file, bool quietWhenMissing) {
    BaseInit(toBase(file).constData());
    switch (BaseLastResult()) {
        case kBaseRead:
            return true;
        case kBaseNotOpened:
            if (quietWhenMissing && !QFileInfo::exists(file)) {
                // A new base: it is written where it was asked for, not under
                // the library's fallback name in whatever directory is current.
                ChangeBaseName(toBase(file).constData());
                return true;
            }
            showError(cannotOpenMessage(file));
            return false;
        case kBaseNotABase:
            showError(notABaseMessage(file));
            return false;
        default:
            showError(cannotOpenMessage(file));
            return false;
    }
}

void BaseSession::lock(const QString &file) {
    unlock();
    auto held = std::make_unique<QLockFile>(lockFileOf(file));
    // A copy of the program may keep its base open for days: only a lock of
    // a process that is gone is stale.
    held->setStaleLockTime(0);
    if (held->tryLock(0) || (heldByThisProcess(*held) && held->removeStaleLockFile() && held->tryLock(0))) {
        lock_ = std::move(held);
        return;
    }
    // A folder where no lock can be made (a read-only medium) keeps no other
    // copy out either; only a lock that another copy holds makes this one a
    // reader.
    heldElsewhere_ = held->error() == QLockFile::LockFailedError;
}

void BaseSession::unlock() {
    lock_.reset();
    heldElsewhere_ = false;
}

bool BaseSession::attach(const QString &file, bool quietWhenMissing) {
    lock(file);
    if (!start(file, quietWhenMissing)) {
        unlock();
        return false;
    }
    file_ = file;
    knownStamp_ = stampOf(file);
    open_ = true;
    writable_ = true;
    changed_ = recoveryCurrent_ = detached_ = copyReported_ = false;
    if (heldElsewhere_)
        platform().message(MessageKind::Information, heldElsewhereMessage(file));
    else
        offerRecovery();
    return true;
}

void BaseSession::offerRecovery() {
    const QString copy = recoveryFileOf(file_);
    if (!QFileInfo::exists(copy)) return;
    // A copy older than the base may still hold work the base lacks (the
    // base was replaced from elsewhere after a crash): it is kept, not used.
    if (!isNewerThanBase(copy, file_)) {
        platform().message(MessageKind::Information, olderCopyMessage(file_, setAside(copy)));
        return;
    }
    if (!platform().confirm(MessageKind::Hint, restoreQuestion(file_, QFileInfo(copy).lastModified()))) {
        platform().message(MessageKind::Information, keptAsideMessage(file_, setAside(copy)));
        return;
    }
    const std::optional<std::string> image = readRecoveryFile(copy);
    discard();
    if (image && startFromImage(*image)) {
        // The base is what the user last confirmed; it reaches its file at
        // the next write, and the copy stays until then.
        changed_ = recoveryCurrent_ = detached_ = true;
        return;
    }
    discard();
    reopen();
    const QString reason = image ? QStringLiteral("файл повреждён") : QStringLiteral("файл не читается");
    showError(cannotRestoreMessage(file_, setAside(copy), reason));
}

bool BaseSession::startFromImage(const std::string &image) {
    // The library reads a base only from a file.
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("image.tob"));
    const bool written = scratch.isValid() && writeRecoveryFile(file, image);
    BaseInit(written ? toBase(file).constData() : "");
    ChangeBaseName(toBase(file_).constData());
    open_ = true;
    return written && BaseLastResult() == kBaseRead;
}

void BaseSession::discard() {
    // The library always writes its base when closing; an empty stand-in is
    // written into a scratch directory that disappears at once.
    QTemporaryDir scratch;
    ChangeBaseName(toBase(scratch.filePath(QStringLiteral("discarded.tob"))).constData());
    BaseDone();
    open_ = false;
}

void BaseSession::open(const QString &baseName) {
    baseName_ = baseName;
    file_ = baseFileOf(baseName);
    if (!isRepresentable(file_)) {
        showError(cannotOpenMessage(file_));
        BaseInit("");
        writable_ = false;
        open_ = true;
        return;
    }
    if (!attach(file_, true)) {
        writable_ = false;
        open_ = true;
    }
}

void BaseSession::close() {
    if (!open_) return;
    // A failed write is reported by writeAndFree, with where the recovery
    // copy keeps the changes for the next start.
    if (readOnly())
        discard();
    else
        writeAndFree({});
    unlock();
}

void BaseSession::confirmedChange() {
    if (readOnly()) return;
    changed_ = true;
    recoveryCurrent_ = false;
    const QString copy = recoveryFileOf(file_);
    recoveryCurrent_ = writeRecoveryFile(copy, openBaseImage());
    if (!recoveryCurrent_ && !copyReported_) {
        copyReported_ = true;
        showError(cannotWriteCopyMessage(copy));
    }
}

void BaseSession::keepChanges() {
    unsaved_.clear();
    if (!changed_) return;
    unsaved_ = openBaseImage();
    if (!recoveryCurrent_) recoveryCurrent_ = writeRecoveryFile(recoveryFileOf(file_), unsaved_);
}

uint16_t BaseSession::writeOver() {
    const QString target = identityPath(file_);
    // Only over the file as this session last saw it: one replaced meanwhile
    // is not this base's to overwrite.
    if (stampOf(target) != knownStamp_) {
        discard();
        return kBaseForeignFile;
    }
    const QString beside = besideForWriteOver(target);
    QFile::remove(beside);
    ChangeBaseName(toBase(beside).constData());
    BaseDone();
    const uint16_t result = BaseLastResult();
    if (result != kBaseWritten && result != kBaseWrittenWithoutSomePictures) return result;
    if (QFileInfo::exists(target)) QFile::setPermissions(beside, QFile::permissions(target));
    if (!writtenCompletely(beside) ||
        std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(beside);
        return kBaseCannotWrite;
    }
    return result;
}

bool BaseSession::writeAndFree(const QString &whenFailed) {
    keepChanges();
    uint16_t result;
    if (detached_) {
        result = writeOver();
    } else {
        // A name without directory stands for the data directory, whatever
        // directory has become current meanwhile.
        if (!hasDirectory(baseName_)) ChangeBaseName(toBase(file_).constData());
        BaseDone();
        result = BaseLastResult();
    }
    open_ = false;
    // A refused write leaves the previous file whole, so its size alone
    // does not tell.
    const bool written =
        (result == kBaseWritten || result == kBaseWrittenWithoutSomePictures) && writtenCompletely(file_);
    if (written) {
        removeRecoveryCopy();
        unsaved_.clear();
        changed_ = recoveryCurrent_ = detached_ = false;
        return true;
    }
    if (!whenFailed.isEmpty()) {
        showError(whenFailed);
    } else if (changed_ && recoveryCurrent_) {
        // Written anew, the copy is newer than whatever the failed write left
        // in the base's place, so the next start offers it back.
        if (!unsaved_.empty()) writeRecoveryFile(recoveryFileOf(file_), unsaved_);
        showError(exitWriteFailedMessage(file_, recoveryFileOf(file_)));
    } else {
        showError(cannotCreateMessage(file_));
    }
    return false;
}

void BaseSession::removeRecoveryCopy() {
    QFile::remove(recoveryFileOf(file_));
}

void BaseSession::reopen() {
    knownStamp_ = stampOf(file_);
    BaseInit(toBase(file_).constData());
    if (BaseLastResult() == kBaseNotOpened && !QFileInfo::exists(file_))
        ChangeBaseName(toBase(file_).constData());
    open_ = true;
}

void BaseSession::readBackUnsaved() {
    if (unsaved_.empty()) {
        reopen();
        return;
    }
    // The base is no longer what the library read from its file; it is
    // written over the file as this session last saw it.
    if (startFromImage(unsaved_)) {
        detached_ = true;
    } else {
        // The image read back what was written a moment ago; this cannot
        // fail short of room for a scratch file, and the recovery copy still
        // holds the work.
        discard();
        reopen();
    }
    unsaved_.clear();
}

BaseSession::Connection BaseSession::connect(const QString &file, const QString &baseName) {
    if (!isRepresentable(file) || !fitsConfiguration(baseName)) {
        showError(cannotOpenMessage(file));
        return Connection::Refused;
    }
    if (open_ && !readOnly() && !canWrite(file_)) {
        showError(connectStoppedMessage(file_));
        return Connection::Refused;
    }
    if (open_) {
        if (readOnly()) {
            discard();
        } else if (!writeAndFree(connectStoppedMessage(file_))) {
            readBackUnsaved();
            return Connection::ReadBack;
        }
    }
    const QString previous = file_;
    if (attach(file, false)) {
        baseName_ = baseName;
        return Connection::Connected;
    }
    // Back to the base that was connected: it has just been written, so
    // reading it again gives the same objects.
    discard();
    lock(previous);
    reopen();
    if (heldElsewhere_) platform().message(MessageKind::Information, heldElsewhereMessage(file_));
    return Connection::ReadBack;
}

BaseSession::OtherRead BaseSession::readOther(const QString &file, const std::function<void()> &read) {
    if (!open_) return {};
    if (!isRepresentable(file)) {
        showError(cannotOpenMessage(file));
        return {};
    }
    // An empty stand-in for a bad file is never written, so it could not be
    // read back.
    if (!writable_) {
        showError(cannotCreateMessage(file_));
        return {};
    }
    if (!heldElsewhere_ && !canWrite(file_)) {
        showError(mergeStoppedMessage(file_));
        return {};
    }
    if (heldElsewhere_) {
        discard();
    } else if (!writeAndFree(mergeStoppedMessage(file_))) {
        readBackUnsaved();
        return {false, true};
    }
    const bool usable = start(file, false);
    if (usable) {
        try {
            read();
        } catch (...) {
            discard();
            reopen();
            throw;
        }
    }
    discard();
    reopen();
    return {usable, true};
}

}  // namespace tessarin
