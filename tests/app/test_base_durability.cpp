// No confirmed edit is lost: one writer per base (a second copy of the
// program opens it read-only and never writes it), the recovery copy that a
// crash leaves and the next start offers back, and a failed write that stops
// a connection or a merge and keeps the work for the next start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "app/base_fixture.h"
#include "base.h"
#include "main/base_image.h"
#include "main/base_merge.h"
#include "main/base_session.h"
#include "main/recovery.h"
#include "platform/text.h"
#include "textbase/textform.h"

namespace tessarin {
namespace {

using testing::addConstant;
using testing::addDimension;
using testing::addFormula;
using testing::addGroup;
using testing::addMeasure;
using testing::addPicture;
using testing::addQuantity;
using testing::addTie;
using testing::addVariable;

// The open base in the text form: two bases are the same when these are.
QString baseText() {
    return QString::fromStdString(textbase::export_base());
}

// The base in `file` in the text form; no base may be open.
QString exportOfFile(const QString &file) {
    BaseInit(toBase(file).constData());
    const QString text = BaseLastResult() == 0 ? baseText() : QString();
    QTemporaryDir scratch;
    ChangeBaseName(toBase(scratch.filePath(QStringLiteral("read.tob"))).constData());
    BaseDone();
    return text;
}

// Another copy of the program: a child process that runs `work` on a
// session of its own, tells the parent it is done and waits until the parent
// lets it close its base and end, or kills it.
class OtherCopy {
  public:
    explicit OtherCopy(const std::function<void(BaseSession &)> &work) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            BaseSession session;
            work(session);
            char byte = 1;
            if (::write(ready_[1], &byte, 1) != 1 || ::read(go_[0], &byte, 1) != 1) ::_exit(2);
            session.close();
            ::_exit(0);
        }
        char byte;
        ready = pid_ > 0 && ::read(ready_[0], &byte, 1) == 1;
    }
    ~OtherCopy() {
        if (pid_ > 0) kill();
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]})
            if (fd >= 0) ::close(fd);
    }
    // Lets the copy close its base and end; true when it ended well.
    bool finish() {
        char byte = 1;
        if (::write(go_[1], &byte, 1) != 1) return false;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Ends the copy as a crash or a power cut would.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    bool ready = false;

  private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

class DurableBaseTest : public testing::InProgramDirectory {
  protected:
    void TearDown() override {
        session.close();
        InProgramDirectory::TearDown();
    }

    QString base() const { return inProgram(QStringLiteral("Data.tob")); }

    // Writes a base file whose records `fill` adds through the base library.
    void writeBase(const QString &file, const std::function<void()> &fill) {
        BaseInit(toBase(inProgram(QStringLiteral("absent.tob"))).constData());
        fill();
        ChangeBaseName(toBase(file).constData());
        BaseDone();
        ASSERT_EQ(BaseLastResult(), 0);
    }
    // The base a session starts on: one group with one formula.
    void writeFirstBase(const QString &file) {
        writeBase(file, [] {
            addFormula(QStringLiteral("Второй закон Ньютона"), QStringLiteral("F=m*a"),
                       addGroup(QStringLiteral("Механика")));
        });
    }

    // An edit of every kind, as the editors make them.
    static void addEveryKind() {
        Group *optics = addGroup(QStringLiteral("Оптика"));
        Picture *lens = addPicture();
        Formula *lensFormula =
            addFormula(QStringLiteral("Формула линзы"), QStringLiteral("1/f=1/a+1/b"), optics, nullptr, lens);
        DimensionClass *length = addDimension({1, 0, 0, 0, 0, 0, 0, 0, 0});
        Quantity *distance = addQuantity(QStringLiteral("Расстояние"), length);
        Measure *metre = addMeasure(QStringLiteral("м"), QStringLiteral("метр"), 1, length);
        addMeasure(QStringLiteral("дюйм"), QStringLiteral("дюйм"), 0.0254L, length);
        Tie *tie = addTie(distance, metre);
        addVariable(QStringLiteral("f"), QStringLiteral("фокусное расстояние"), nullptr, lensFormula, tie);
        addConstant(QStringLiteral("l0"), QStringLiteral("Длина отрезка"), 0.1L, tie);
    }
    static void editEveryKind(BaseSession &session) {
        addEveryKind();
        session.confirmedChange();
    }

    QStringList asideCopies() const {
        const QFileInfo copy(recoveryFileOf(base()));
        QStringList names = copy.dir().entryList(QDir::Files);
        names.removeAll(copy.fileName());
        return names;
    }

    BaseSession session;
};

TEST_F(DurableBaseTest, ASecondCopyOpensTheBaseReadOnlyAndNeverWritesIt) {
    writeFirstBase(base());
    const QString other = inProgram(QStringLiteral("other.tob"));
    writeBase(other, [] { addGroup(QStringLiteral("Другая")); });

    OtherCopy first([](BaseSession &own) {
        own.open(QStringLiteral("Data.tob"));
        addGroup(QStringLiteral("Правка первой копии"));
        own.confirmedChange();
    });
    ASSERT_TRUE(first.ready);
    const QByteArray baseBytes = readFile(base());
    const QByteArray firstCopy = readFile(recoveryFileOf(base()));
    ASSERT_FALSE(firstCopy.isEmpty());

    session.open(QStringLiteral("Data.tob"));
    EXPECT_TRUE(session.readOnly());
    EXPECT_TRUE(session.heldElsewhere());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(platform.messages[0].text, heldElsewhereMessage(base()));
    // The first copy's recovery copy is its own: nothing is offered here.
    EXPECT_TRUE(platform.confirmations.empty());
    EXPECT_TRUE(baseText().contains(QStringLiteral("Механика")));

    // Nothing here reaches the file or the first copy's recovery copy.
    session.confirmedChange();
    EXPECT_FALSE(addBaseFromFile(session, other));
    ASSERT_EQ(platform.messages.size(), 2u);
    EXPECT_EQ(platform.messages[1].text, readOnlyMergeMessage(base()));
    // Another base and back: the held one is left unwritten, and is
    // read-only again.
    EXPECT_EQ(session.connect(other, other), BaseSession::Connection::Connected);
    EXPECT_FALSE(session.readOnly());
    EXPECT_EQ(session.connect(base(), QStringLiteral("Data.tob")), BaseSession::Connection::Connected);
    EXPECT_TRUE(session.readOnly());
    EXPECT_EQ(platform.messages.back().text, heldElsewhereMessage(base()));
    session.close();
    EXPECT_EQ(readFile(base()), baseBytes);
    EXPECT_EQ(readFile(recoveryFileOf(base())), firstCopy);

    // The first copy's edit survives, and its clean close took its copy away.
    ASSERT_TRUE(first.finish());
    EXPECT_FALSE(QFileInfo::exists(recoveryFileOf(base())));
    platform.messages.clear();
    session.open(QStringLiteral("Data.tob"));
    EXPECT_FALSE(session.readOnly());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(baseText().contains(QStringLiteral("Правка первой копии")));
}

// The copy that a crash leaves: the first copy edits and is killed.
class RecoveryTest : public DurableBaseTest {
  protected:
    void SetUp() override {
        DurableBaseTest::SetUp();
        writeFirstBase(base());
        session.open(QStringLiteral("Data.tob"));
        original = baseText();
        session.close();
        const QString expectedFile = inProgram(QStringLiteral("confirmed.json"));
        OtherCopy crashed([&](BaseSession &own) {
            own.open(QStringLiteral("Data.tob"));
            editEveryKind(own);
            writeFile(expectedFile, baseText().toUtf8());
        });
        ASSERT_TRUE(crashed.ready);
        crashed.kill();
        confirmed = QString::fromUtf8(readFile(expectedFile));
        ASSERT_NE(confirmed, original);
        copy = recoveryFileOf(base());
        ASSERT_TRUE(QFileInfo::exists(copy));
        written = QFileInfo(copy).lastModified();
        copyBytes = readFile(copy);
    }

    QString original, confirmed, copy;
    QByteArray copyBytes;
    QDateTime written;
};

TEST_F(RecoveryTest, RestoringGivesTheBaseExactlyAsConfirmed) {
    platform.confirmAnswers = {true};
    session.open(QStringLiteral("Data.tob"));

    // The killed copy's lock was stale: this copy may write.
    EXPECT_FALSE(session.readOnly());
    ASSERT_EQ(platform.confirmations.size(), 1u);
    EXPECT_EQ(platform.confirmations[0].text, restoreQuestion(base(), written));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(baseText(), confirmed);
    EXPECT_TRUE(QFileInfo::exists(copy));

    // Written at the clean close, which then drops the copy.
    session.close();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(asideCopies().isEmpty());
    session.open(QStringLiteral("Data.tob"));
    EXPECT_EQ(platform.confirmations.size(), 1u);
    EXPECT_EQ(baseText(), confirmed);
    EXPECT_EQ(QDir(program.path()).entryList({QStringLiteral("Data.tob.tmp*")}, QDir::Files), QStringList());
}

TEST_F(RecoveryTest, DecliningKeepsTheCopyAsideAndSaysWhere) {
    platform.confirmAnswers = {false};
    session.open(QStringLiteral("Data.tob"));

    EXPECT_EQ(baseText(), original);
    EXPECT_FALSE(QFileInfo::exists(copy));
    const QStringList aside = asideCopies();
    ASSERT_EQ(aside.size(), 1);
    const QString asideFile = QFileInfo(copy).dir().filePath(aside[0]);
    EXPECT_EQ(readFile(asideFile), copyBytes);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(platform.messages[0].text, keptAsideMessage(base(), asideFile));

    // New work has a copy of its own; the one set aside stays.
    addGroup(QStringLiteral("Новая работа"));
    session.confirmedChange();
    EXPECT_TRUE(QFileInfo::exists(copy));
    session.close();
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The copy set aside is a base of its own, as the user confirmed it.
    EXPECT_EQ(exportOfFile(asideFile), confirmed);
}

TEST_F(RecoveryTest, ACopyOlderThanItsBaseIsKeptAsideWithoutAsking) {
    // The base was replaced after the crash (from a backup, say).
    QFile baseFile(base());
    ASSERT_TRUE(baseFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(baseFile.setFileTime(written.addSecs(60), QFileDevice::FileModificationTime));
    baseFile.close();

    session.open(QStringLiteral("Data.tob"));
    EXPECT_TRUE(platform.confirmations.empty());
    EXPECT_EQ(baseText(), original);
    const QStringList aside = asideCopies();
    ASSERT_EQ(aside.size(), 1);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, olderCopyMessage(base(), QFileInfo(copy).dir().filePath(aside[0])));
}

TEST_F(DurableBaseTest, EveryBaseHasACopyOfItsOwnUnderEachOfItsNames) {
    QTemporaryDir second;
    ASSERT_TRUE(second.isValid());
    const QString other = second.filePath(QStringLiteral("Data.tob"));
    writeFirstBase(base());
    ASSERT_TRUE(QFile::link(base(), inProgram(QStringLiteral("link.tob"))));
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("sub")));
    EXPECT_NE(recoveryFileOf(base()), recoveryFileOf(other));
    EXPECT_EQ(recoveryFileOf(base()), recoveryFileOf(inProgram(QStringLiteral("./link.tob"))));
    EXPECT_EQ(lockFileOf(base()), lockFileOf(inProgram(QStringLiteral("sub/../Data.tob"))));

    // A merge is a confirmed change too.
    const QString added = inProgram(QStringLiteral("added.tob"));
    writeBase(added, [] { addGroup(QStringLiteral("Добавленная")); });
    session.open(QStringLiteral("Data.tob"));
    EXPECT_TRUE(addBaseFromFile(session, added));
    const QString merged = baseText();
    const QString kept = inProgram(QStringLiteral("kept.tob"));
    ASSERT_TRUE(QFile::copy(recoveryFileOf(base()), kept));
    session.close();
    EXPECT_EQ(exportOfFile(kept), merged);
}

// The recovery copy's image is byte for byte what the library itself writes
// when the base closes, also for what only in-place edits can make.
TEST_F(DurableBaseTest, TheImageIsWhatTheLibraryWrites) {
    struct Case {
        const char *what;
        std::function<void()> fill;
    };
    const Case cases[] = {
        {"an empty base", [] {}},
        {"every kind", addEveryKind},
        {"a ring of group parents and a picture no record can hold",
         [] {
             Group *top = addGroup(QStringLiteral("Верх"));
             Group *middle = addGroup(QStringLiteral("Середина"), top);
             Group *low = addGroup(QStringLiteral("Низ"), middle);
             addGroup(QStringLiteral("Под кольцом"), low);
             top->Parent = low;  // edited in place
             Picture *drawn = addPicture();
             addFormula(QStringLiteral("Рисунок"), QStringLiteral("x=y"), middle, nullptr, drawn);
             for (int i = 0; i < PICTURE_SIZE; ++i)
                 drawn->Bits[i] = static_cast<uint8_t>(i % 2 ? 0x55 : 0xAA);
             addPicture();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BaseInit(toBase(inProgram(QStringLiteral("absent.tob"))).constData());
        c.fill();
        const std::string image = openBaseImage();
        const QString written = inProgram(QStringLiteral("written.tob"));
        QFile::remove(written);
        ChangeBaseName(toBase(written).constData());
        BaseDone();
        ASSERT_EQ(BaseLastResult(), std::string_view(c.what).starts_with("a ring") ? 5 : 0);
        EXPECT_EQ(readFile(written).toStdString(), image);
    }
}

// A write that fails for any user, root included.
struct Failure {
    const char *what;
    // Breaks the base's place after it was opened.
    std::function<void(const QString &folder, const QString &file)> breakIt;
    // Puts it back as it was, but for what the failure changed.
    std::function<void(const QString &folder)> mend;
};

const Failure kFailures[] = {
    {"the base file replaced by another one (the write is refused after the base was freed)",
     [](const QString &, const QString &file) {
         QFile::remove(file);
         QFile replacement(file);
         if (replacement.open(QIODevice::WriteOnly)) replacement.write(QByteArray("TDB\x01\x00", 5));
     },
     [](const QString &) {}},
    {"the base's folder replaced by a file (refused before anything is freed)",
     [](const QString &folder, const QString &) {
         QDir().rename(folder, folder + QStringLiteral(".moved"));
         QFile blocker(folder);
         if (blocker.open(QIODevice::WriteOnly)) blocker.write("not a folder");
     },
     [](const QString &folder) {
         QFile::remove(folder);
         QDir().rename(folder + QStringLiteral(".moved"), folder);
     }},
};

TEST_F(DurableBaseTest, AFailedWriteStopsConnectingAndMergingAndKeepsTheWork) {
    const QString other = inProgram(QStringLiteral("other.tob"));
    writeBase(other, [] { addGroup(QStringLiteral("Другая")); });
    for (const Failure &failure : kFailures) {
        SCOPED_TRACE(failure.what);
        const QString folder = inProgram(QStringLiteral("bases"));
        const QString file = folder + QStringLiteral("/Data.tob");
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFirstBase(file);
        platform.messages.clear();

        session.open(file);
        editEveryKind(session);
        const QString edited = baseText();
        failure.breakIt(folder, file);
        const QByteArray inPlace = readFile(file);

        // Neither another base nor a merge: the edited base stays, whole.
        EXPECT_NE(session.connect(other, other), BaseSession::Connection::Connected);
        EXPECT_EQ(session.baseName(), file);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, connectStoppedMessage(file));
        EXPECT_EQ(baseText(), edited);
        EXPECT_FALSE(mergeBaseFile(session, other).merged);
        ASSERT_EQ(platform.messages.size(), 2u);
        EXPECT_EQ(platform.messages[1].text, mergeStoppedMessage(file));
        EXPECT_EQ(baseText(), edited);

        // The exit says so and leaves the copy; nothing is written in place.
        const QString copy = recoveryFileOf(file);
        session.close();
        ASSERT_EQ(platform.messages.size(), 3u);
        EXPECT_EQ(platform.messages[2].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[2].text, exitWriteFailedMessage(file, copy));
        EXPECT_EQ(exportOfFile(copy), edited);
        EXPECT_EQ(readFile(file), inPlace);

        // The next start gets the work back and writes it.
        failure.mend(folder);
        platform.confirmAnswers = {true};
        session.open(file);
        EXPECT_EQ(platform.confirmations.size(), 1u);
        EXPECT_EQ(baseText(), edited);
        session.close();
        session.open(file);
        EXPECT_EQ(baseText(), edited);
        EXPECT_FALSE(QFileInfo::exists(copy));
        session.close();

        platform.confirmations.clear();
        platform.messages.clear();
        QDir(folder).removeRecursively();
    }
}

}  // namespace
}  // namespace tessarin
