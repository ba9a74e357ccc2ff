// Where a built and an installed program keep their files, and how a new
// user's configuration and handbook start.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "main/configuration.h"
#include "main/paths.h"

namespace tessarin {
namespace {

QByteArray contentsOf(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &file, const QByteArray &contents) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

// A program folder and a user's home of their own: the user's configuration
// directory is where XDG_CONFIG_HOME points.
class PathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")).toLocal8Bit());
    }
    void TearDown() override {
        setProgramDirectory({});
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    QString userDirectory() const { return root.filePath(QStringLiteral("home/.config/Tessarin")); }

    // usr/bin and usr/share/tessarin with a handbook and, optionally, a
    // default configuration, both read-only as a package installs them.
    QString install(bool withConfiguration) {
        const QString bin = root.filePath(QStringLiteral("usr/bin"));
        const QString shipped = root.filePath(QStringLiteral("usr/share/tessarin"));
        QDir().mkpath(bin);
        QDir().mkpath(shipped);
        writeFile(shipped + QStringLiteral("/Data.tob"), "handbook");
        if (withConfiguration) writeFile(shipped + QStringLiteral("/Tessarin.tcf"), encodeConfiguration({}));
        for (const QString &name : QDir(shipped).entryList(QDir::Files))
            QFile::setPermissions(shipped + u'/' + name,
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        setProgramDirectory(bin);
        return shipped;
    }

    QTemporaryDir root;
    QByteArray savedConfigHome;
};

TEST_F(PathsTest, BuiltProgramKeepsItsFilesBesideItself) {
    const QString program = root.filePath(QStringLiteral("build/app"));
    QDir().mkpath(program);
    setProgramDirectory(program);
    EXPECT_EQ(shippedDirectory(), program);
    EXPECT_EQ(dataDirectory(), program);
    EXPECT_EQ(configurationPath(), program + QStringLiteral("/Tessarin.tcf"));
    EXPECT_EQ(baseFileOf({}), program + QStringLiteral("/Data.tob"));
    // Nothing is copied into a build: a missing configuration stays missing
    // and the program says so.
    EXPECT_FALSE(QFileInfo::exists(configurationPath()));
    EXPECT_FALSE(QFileInfo::exists(userDirectory()));
}

TEST_F(PathsTest, InstalledProgramStartsTheUserFromWhatItShips) {
    const QString shipped = install(true);
    EXPECT_EQ(QFileInfo(shippedDirectory()).canonicalFilePath(), QFileInfo(shipped).canonicalFilePath());
    EXPECT_EQ(dataDirectory(), userDirectory());

    const QString config = configurationPath();
    EXPECT_EQ(config, userDirectory() + QStringLiteral("/Tessarin.tcf"));
    EXPECT_EQ(contentsOf(config), encodeConfiguration({}));
    for (const QString &name : {QString(), QStringLiteral("Data.tob")}) {
        const QString base = baseFileOf(name);
        EXPECT_EQ(base, userDirectory() + QStringLiteral("/Data.tob"));
        EXPECT_EQ(contentsOf(base), "handbook");
    }
    // The copies are the user's to write back, though the shipped files are
    // read-only.
    EXPECT_TRUE(QFileInfo(config).isWritable());
    EXPECT_TRUE(QFileInfo(baseFileOf({})).isWritable());
    // Another bare name is a base of the user's folder, not a shipped one.
    EXPECT_EQ(baseFileOf(QStringLiteral("b.tob")), userDirectory() + QStringLiteral("/b.tob"));
    EXPECT_FALSE(QFileInfo::exists(userDirectory() + QStringLiteral("/b.tob")));
}

TEST_F(PathsTest, UserFilesAreNeverReplacedByShippedOnes) {
    install(true);
    QDir().mkpath(userDirectory());
    writeFile(userDirectory() + QStringLiteral("/Tessarin.tcf"), "mine");
    writeFile(userDirectory() + QStringLiteral("/Data.tob"), "my base");
    EXPECT_EQ(contentsOf(configurationPath()), "mine");
    EXPECT_EQ(contentsOf(baseFileOf({})), "my base");
}

TEST_F(PathsTest, InstallWithoutDefaultConfigurationLeavesItMissing) {
    install(false);
    EXPECT_FALSE(QFileInfo::exists(configurationPath()));
    EXPECT_EQ(readConfigurationFile(configurationPath()).status, ConfigStatus::FileMissing);
    EXPECT_TRUE(QFileInfo::exists(baseFileOf({})));
}

TEST(DefaultConfiguration, IsTheDesignDefaultsWithTheHandbook) {
    const ConfigReading shipped = readConfigurationFile(QStringLiteral(TESSARIN_DEFAULT_CONFIGURATION));
    ASSERT_EQ(shipped.status, ConfigStatus::Read);
    Configuration expected;
    expected.baseName = QStringLiteral("Data.tob");
    EXPECT_EQ(shipped.config, expected);
    // The build's own copy, which a run of the program may since have changed.
    EXPECT_EQ(readConfigurationFile(QStringLiteral(TESSARIN_BUILD_CONFIGURATION)).status, ConfigStatus::Read);
}

}  // namespace
}  // namespace tessarin
