// The life of the connected base seen from the program: opening it, closing
// it, and switching to another file, with the rule that nothing the user has
// is lost: a file that is not a base is never overwritten, and a base that
// cannot be written is not closed for another one.
#pragma once

#include <sys/types.h>

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLockFile;

namespace tessarin {

// What tells one state of a file from another.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

// The program's messages about base files.
QString cannotOpenMessage(const QString &file);
QString notABaseMessage(const QString &file);
QString cannotCreateMessage(const QString &file);

// The program's messages about the lock and the recovery copy.
QString heldElsewhereMessage(const QString &file);
QString restoreQuestion(const QString &file, const QDateTime &written);
QString keptAsideMessage(const QString &file, const QString &copy);
QString olderCopyMessage(const QString &file, const QString &copy);
QString cannotRestoreMessage(const QString &file, const QString &copy, const QString &reason);
QString cannotWriteCopyMessage(const QString &copy);
QString exitWriteFailedMessage(const QString &file, const QString &copy);
QString connectStoppedMessage(const QString &file);
QString mergeStoppedMessage(const QString &file);

// One writer per base: while a base is open here, its lock file (beside it)
// says so, and another copy of the program opens that base read-only.
class BaseSession {
  public:
    BaseSession();
    ~BaseSession();
    BaseSession(const BaseSession &) = delete;
    BaseSession &operator=(const BaseSession &) = delete;

    // Opens the base of `baseName` (empty: the default base).  A file that
    // is missing starts an empty base there; one that exists but cannot be
    // opened, or is not a base, is reported and is never written to.  A base
    // that another copy of the program holds opens read-only, with a
    // message; a recovery copy newer than the base is offered back.
    void open(const QString &baseName);
    // Writes the base to its file and frees it; a failed write is reported,
    // and the recovery copy of the changes is left for the next start.
    void close();
    enum class Connection {
        Connected,  // the base in `file` is open
        Refused,    // nothing was touched: the current base stays as it was
        // `file` was not a usable base: the current base, just written, was
        // read back from its file, so every record pointer held from before
        // is stale
        ReadBack,
    };
    // Replaces the open base by the one in `file`, stored as `baseName`.
    // Unless connected, the reason is shown and the current base stays
    // connected with the same objects.  A current base that cannot be
    // written refuses the connection: it is back as it was, also when the
    // write failed midway (then `ReadBack`: the library had freed it, and it
    // was read back from the image taken before the write).
    Connection connect(const QString &file, const QString &baseName);
    // What readOther did.
    struct OtherRead {
        bool read = false;  // `read` ran on the other base
        // This base was freed and read back: every record pointer held from
        // before is stale.
        bool reopened = false;
    };
    // Lets `read` see the base in `file` while this one is kept safe: this
    // base is written to its file and freed, `file` is opened in its place,
    // `read` runs on it, it is freed without being written, and this base is
    // read back from its file.  When this base cannot be written first or
    // `file` is not a usable base, the reason is shown and `read` does not
    // run.  This base is open again in every case, also when `read` throws
    // (it was then read back) or its write failed midway (it was then read
    // back from its recovery copy).  A read-only base is not written: it is
    // read back as the other copy of the program last wrote it.
    OtherRead readOther(const QString &file, const std::function<void()> &read);

    // Called after every change the user confirmed (an editor's entry that
    // stored something, a paste, a merge): the whole base is written to its
    // recovery copy, so that the change survives a crash of the program.
    // Does nothing for a read-only base.
    void confirmedChange();
    // Nothing may change this base here, and it is never written from here:
    // another copy of the program holds it, or it stands in for a file that
    // is not a usable base.
    bool readOnly() const { return open_ && (heldElsewhere_ || !writable_); }
    // Another running copy of the program holds this base.
    bool heldElsewhere() const { return open_ && heldElsewhere_; }

    const QString &baseName() const { return baseName_; }
    bool isOpen() const { return open_; }
    // The file of the open base.
    const QString &file() const { return file_; }

  private:
    // Starts the base library on `file`; false, with the reason shown, when
    // `file` exists but could not be read as a base.
    bool start(const QString &file, bool quietWhenMissing);
    // Takes the lock of `file` and opens it as this session's base; false
    // (the lock released, an empty stand-in open) as start().
    bool attach(const QString &file, bool quietWhenMissing);
    void lock(const QString &file);
    void unlock();
    // Offers the recovery copy of the base just opened back.
    void offerRecovery();
    // Opens the base held in `image` (the bytes of a base file) as the base
    // of file_; false when they are not a base (an empty base is open then).
    bool startFromImage(const std::string &image);
    // Frees the open base without writing it over its file.
    void discard();
    // Writes the base to its file and frees it; false, with `whenFailed`
    // (or the reason) shown, when the file was not written.  The changes are
    // then in `unsaved_` (and in the recovery copy) for readBackUnsaved().
    bool writeAndFree(const QString &whenFailed);
    // The write of a base that was not read from file_ (a restored recovery
    // copy, or the base read back after a failed write): the library writes
    // only over what it read, so the base goes to a file beside it that is
    // then renamed over it, if file_ is still as this session last saw it.
    uint16_t writeOver();
    // Reads the base of file_ again after it was freed.
    void reopen();
    // After a failed write: the base as it was before it, from the changes
    // kept (or from its file when it had none).
    void readBackUnsaved();
    void removeRecoveryCopy();
    // Keeps the recovery copy current before a write that may fail.
    void keepChanges();

    QString baseName_;
    QString file_;
    bool open_ = false;
    bool writable_ = true;  // false for an empty base standing in for a bad file
    std::unique_ptr<QLockFile> lock_;
    bool heldElsewhere_ = false;
    bool changed_ = false;          // confirmed changes since the base was read or written
    bool recoveryCurrent_ = false;  // the recovery copy holds the base as it is
    bool detached_ = false;         // the base was not read from its file: a recovery copy, or read back
                                    // after a failed write
    std::optional<FileStamp> knownStamp_;  // file_ as this session last read or wrote it
    bool copyReported_ = false;            // a failed write of the recovery copy was reported once
    std::string unsaved_;                  // the text form of the base whose write failed
};

}  // namespace tessarin
