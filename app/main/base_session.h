// The life of the connected base seen from the program: opening it, closing
// it, and switching to another file, with the rule that nothing the user has
// is lost: a file that is not a base is never overwritten, and a base that
// cannot be written is not closed for another one.
#pragma once

#include <QString>
#include <functional>

namespace tessarin {

// The program's messages about base files.
QString cannotOpenMessage(const QString &file);
QString notABaseMessage(const QString &file);
QString cannotCreateMessage(const QString &file);

class BaseSession {
  public:
    // Opens the base of `baseName` (empty: the default base).  A file that
    // is missing starts an empty base there; one that exists but cannot be
    // opened, or is not a base, is reported and is never written to.
    void open(const QString &baseName);
    // Writes the base to its file and frees it; a failed write is reported.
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
    // connected with the same objects.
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
    // (it was then read back).
    OtherRead readOther(const QString &file, const std::function<void()> &read);

    // Called after every change the user confirmed (an editor's entry that
    // stored something, a paste, a merge), so that the change survives a
    // crash of the program.
    void confirmedChange() {}
    // Another copy of the program writes this base: nothing may change it
    // here, and it is never written from here.
    bool readOnly() const { return false; }

    const QString &baseName() const { return baseName_; }
    bool isOpen() const { return open_; }

  private:
    // Starts the base library on `file`; false, with the reason shown, when
    // `file` exists but could not be read as a base.
    bool start(const QString &file, bool quietWhenMissing);
    // Frees the open base without writing it over its file.
    void discard();
    // Writes the base to its file and frees it; false, with the reason
    // shown, when the file was not written.
    bool writeAndFree();
    // Reads the base of file_ again after it was freed.
    void reopen();

    QString baseName_;
    QString file_;
    bool open_ = false;
    bool writable_ = true;  // false for an empty base standing in for a bad file
};

}  // namespace tessarin
