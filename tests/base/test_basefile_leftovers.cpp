// A base write killed midway leaves its temporary file beside the target;
// the next write of that target removes such leftovers, and nothing else.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "support.h"

namespace base_test {
namespace {

// A process that has ended and been reaped: its id names no process.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A process that lives until it is killed.
class LiveProcess {
  public:
    LiveProcess() : pid_(::fork()) {
        if (pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~LiveProcess() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_;
};

std::string temporary(const std::string &target, pid_t pid, const std::string &attempt = "0") {
    return target + ".tmp" + std::to_string(pid) + "-" + attempt;
}

// A base big enough that writing it takes a while: groups with long names.
void fillBase(int groups) {
    for (int i = 0; i < groups; ++i) {
        auto *group = static_cast<Group *>(NewObject(okGroup));
        std::snprintf(group->Name, sizeof group->Name, "group %06d of a long base written many times", i);
        AddToBase(okGroup, group);
    }
}

int countGroups() {
    BaseStatistics statistics{};
    BaseStatistics *out = &statistics;
    BaseStatistic(&out);
    return statistics.Count[okGroup - 1];
}

TEST(Leftovers, OnlyTheWritersOwnFilesOfGoneProcessesAreRemoved) {
    TempDir dir;
    write_file("Data.tob", kSignature);
    const pid_t gone = endedProcess();
    LiveProcess alive;
    mkdir(temporary("Data.tob", gone, "7").c_str(), 0755);

    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {temporary("Data.tob", gone), true},
        {temporary("Data.tob", gone, "42"), true},
        {temporary("Data.tob", ::getpid(), "3"), true},  // this process writes one base at a time
        {temporary("Data.tob", alive.pid()), false},     // a writer still at work
        {temporary("Other.tob", gone), false},           // beside another target
        {temporary("Data.tob", gone, "x"), false},       // not the writer's naming
        {"Data.tob.tmp-0", false},
        {"Data.tob.tmp" + std::to_string(gone) + "-", false},
        {"Data.tob.tmp" + std::to_string(gone) + "-0.bak", false},
        {"Data.tob.bak", false},
    };
    for (const Case &c : cases) write_file(c.name, "partial");

    BaseInit("Data.tob");
    ASSERT_EQ(BaseLastResult(), 0);
    BaseDone();
    ASSERT_EQ(BaseLastResult(), 0);

    for (const Case &c : cases) EXPECT_EQ(std::filesystem::exists(c.name), !c.removed) << c.name;
    // A directory of that naming is not the writer's file.
    EXPECT_TRUE(std::filesystem::is_directory(temporary("Data.tob", gone, "7")));
}

TEST(Leftovers, WritersKilledMidwayLeaveNothingAfterTheNextWrite) {
    TempDir dir;
    constexpr int kGroups = 20000;
    BaseInit("absent.tob");
    fillBase(kGroups);
    ChangeBaseName("Data.tob");
    BaseDone();
    ASSERT_EQ(BaseLastResult(), 0);

    // Each writer reads the base and writes it back over and over; it is
    // killed once its temporary file is there, a moment later still, while
    // the file is being written.
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    bool leftSome = false;
    for (int round = 0; round < 45; ++round) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (;;) {
                BaseInit("Data.tob");
                BaseDone();
            }
        }
        const std::string own = "Data.tob.tmp" + std::to_string(writer) + "-";
        const auto writing = [&] {
            for (const std::string &name : dir.files())
                if (name.rfind(own, 0) == 0) return true;
            return false;
        };
        for (int wait = 0; wait < 20000 && !writing(); ++wait) ::usleep(100);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        leftSome = leftSome || dir.files().size() > 1;
    }
    // Without leftovers the test would prove nothing.
    EXPECT_TRUE(leftSome);

    BaseInit("Data.tob");
    ASSERT_EQ(BaseLastResult(), 0);
    EXPECT_EQ(countGroups(), kGroups);
    BaseDone();
    ASSERT_EQ(BaseLastResult(), 0);
    EXPECT_EQ(dir.files(), std::vector<std::string>{"Data.tob"});

    BaseInit("Data.tob");
    EXPECT_EQ(BaseLastResult(), 0);
    EXPECT_EQ(countGroups(), kGroups);
    BaseDone();
}

}  // namespace
}  // namespace base_test
