// "Добавить...": another base file merged into the open base, on real files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "app/base_fixture.h"
#include "app/main_form_access.h"
#include "app/recording_platform.h"
#include "base.h"
#include "main/base_merge.h"
#include "main/base_session.h"
#include "main/configuration.h"
#include "main/main_form.h"
#include "main/paths.h"
#include "platform/text.h"
#include "textbase/textform.h"

namespace tessarin {
namespace {

using testing::actions;
using testing::settings;
using testing::state;
using testing::ui;

using testing::addFormula;
using testing::addGroup;
using testing::addPicture;
using testing::addVariable;

// The program's base is "Data.tob" in its directory.
class BaseMergeTest : public testing::InProgramDirectory {
  protected:
    void TearDown() override {
        session.close();
        InProgramDirectory::TearDown();
    }

    // Writes a base file whose records `fill` adds through the base library.
    void writeBase(const QString &name, const std::function<void()> &fill) {
        BaseInit(toBase(inProgram(QStringLiteral("absent.tob"))).constData());
        fill();
        ChangeBaseName(toBase(inProgram(name)).constData());
        BaseDone();
    }
    // The current base: a group with one formula that has a described variable.
    void writeCurrentBase() {
        writeBase(QStringLiteral("Data.tob"), [] {
            Group *mechanics = addGroup(QStringLiteral("Механика"));
            Formula *force =
                addFormula(QStringLiteral("Второй закон Ньютона"), QStringLiteral("F=m*a"), mechanics);
            addVariable(QStringLiteral("F"), QStringLiteral("сила"), nullptr, force);
        });
    }

    template <typename Record>
    static Record *find(ObjectKind kind, const QString &key, void *first = nullptr, void *second = nullptr) {
        return static_cast<Record *>(FindUniqueObject(kind, toBase(key).constData(), first, second));
    }
    static int countOf(ObjectKind kind) {
        static ObjectList list;
        list.Count = 0;
        ObjectList *objects = &list;
        SelectAll(kind, &objects);
        return list.Count;
    }

    BaseSession session;
};

TEST_F(BaseMergeTest, AddsTheOtherBasesObjectsAndLeavesItsFileAlone) {
    writeCurrentBase();
    writeBase(QStringLiteral("other.tob"), [] {
        // The same group, case folded, with the formula already present and a new one.
        Group *mechanics = addGroup(QStringLiteral("МЕХАНИКА"));
        Formula *force = addFormula(QStringLiteral("другое описание"), QStringLiteral("F=m*a"), mechanics);
        addVariable(QStringLiteral("F"), QStringLiteral("другая сила"), nullptr, force);
        addVariable(QStringLiteral("a"), QStringLiteral("ускорение"), nullptr, force);
        addFormula(QStringLiteral("Импульс"), QStringLiteral("p=m*v"), mechanics, nullptr, addPicture());
        addGroup(QStringLiteral("Оптика"), mechanics);
        addPicture();  // shown by nothing
    });
    const QString other = inProgram(QStringLiteral("other.tob"));
    const QByteArray otherBytes = readFile(other);
    session.open(QStringLiteral("Data.tob"));

    EXPECT_TRUE(addBaseFromFile(session, other));

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(
        platform.messages[0].text,
        QStringLiteral("Добавлено объектов: 4 (групп: 1, формул: 1, описаний переменных: 1, рисунков: 1)\n"
                       "Уже были в базе: 3\n"
                       "Не добавлено рисунков: 1 (они не относятся к добавленным формулам и комплексам)"));
    EXPECT_EQ(readFile(other), otherBytes);

    // What the base held stays as it was; the new objects hang on it.
    auto *mechanics = find<Group>(okGroup, QStringLiteral("механика"));
    ASSERT_NE(mechanics, nullptr);
    EXPECT_EQ(fromBase(mechanics->Name), QStringLiteral("Механика"));
    auto *force = find<Formula>(okFormula, QStringLiteral("F=m*a"), mechanics, nullptr);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(fromBase(force->Description), QStringLiteral("Второй закон Ньютона"));
    auto *described = find<Variable>(okVariable, QStringLiteral("F"), nullptr, force);
    ASSERT_NE(described, nullptr);
    EXPECT_EQ(fromBase(described->Description), QStringLiteral("сила"));
    EXPECT_NE(find<Variable>(okVariable, QStringLiteral("a"), nullptr, force), nullptr);
    auto *momentum = find<Formula>(okFormula, QStringLiteral("p=m*v"), mechanics, nullptr);
    ASSERT_NE(momentum, nullptr);
    EXPECT_NE(momentum->Picture, nullptr);
    auto *optics = find<Group>(okGroup, QStringLiteral("Оптика"));
    ASSERT_NE(optics, nullptr);
    EXPECT_EQ(optics->Parent, mechanics);
    EXPECT_EQ(countOf(okPicture), 1);

    // The merged base is what closing writes.
    const QString merged = QString::fromStdString(textbase::export_base());
    session.close();
    BaseInit(toBase(inProgram(QStringLiteral("Data.tob"))).constData());
    EXPECT_EQ(QString::fromStdString(textbase::export_base()), merged);
    ChangeBaseName(toBase(inProgram(QStringLiteral("reread.tob"))).constData());
    BaseDone();
}

TEST_F(BaseMergeTest, MergingTheSameBaseAgainAddsNothing) {
    writeCurrentBase();
    writeBase(QStringLiteral("other.tob"), [] { addGroup(QStringLiteral("Оптика")); });
    session.open(QStringLiteral("Data.tob"));
    const QString other = inProgram(QStringLiteral("other.tob"));
    ASSERT_TRUE(addBaseFromFile(session, other));
    platform.messages.clear();

    EXPECT_TRUE(addBaseFromFile(session, other));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("Добавлено объектов: 0\nУже были в базе: 1"));
    EXPECT_EQ(countOf(okGroup), 2);
}

TEST_F(BaseMergeTest, AnUnusableFileIsReportedAndChangesNothing) {
    const struct {
        const char *what;
        QByteArray bytes;  // empty: no such file
        QString message;
    } cases[] = {
        {"not a base", QByteArray("not a base at all"),
         QStringLiteral("Файл \"%1\" не является базой данных")},
        {"a broken base", QByteArray("TDB\x01\x00\x09\x00\x01", 8),
         QStringLiteral("Файл \"%1\" не является базой данных")},
        {"missing", QByteArray(), QStringLiteral("Невозможно открыть файл \"%1\"")},
    };
    writeCurrentBase();
    session.open(QStringLiteral("Data.tob"));
    const std::string before = textbase::export_base();
    for (const auto &c : cases) {
        const QString other = inProgram(QStringLiteral("other.tob"));
        QFile::remove(other);
        if (!c.bytes.isEmpty()) writeFile(other, c.bytes);
        platform.messages.clear();

        addBaseFromFile(session, other);

        ASSERT_EQ(platform.messages.size(), 1u) << c.what;
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error) << c.what;
        EXPECT_EQ(platform.messages[0].text, c.message.arg(other)) << c.what;
        EXPECT_EQ(textbase::export_base(), before) << c.what;
        // The other file is never written, and a missing one is not made.
        EXPECT_EQ(readFile(other), c.bytes) << c.what;
        EXPECT_EQ(QFile::exists(other), !c.bytes.isEmpty()) << c.what;
    }
}

TEST_F(BaseMergeTest, ABaseThatCannotBeWrittenBackIsNotMergedInto) {
    // The program stands an empty base in for a file that is not a base and
    // never writes it, so it could not be read back after the merge.
    writeFile(inProgram(QStringLiteral("Data.tob")), "not a base");
    writeBase(QStringLiteral("other.tob"), [] { addGroup(QStringLiteral("Оптика")); });
    session.open(QStringLiteral("Data.tob"));
    platform.messages.clear();

    EXPECT_FALSE(addBaseFromFile(session, inProgram(QStringLiteral("other.tob"))));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("Невозможно создать файл \"%1\"").arg(inProgram(QStringLiteral("Data.tob"))));
    EXPECT_EQ(countOf(okGroup), 0);
    session.close();
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Data.tob"))), QByteArray("not a base"));
}

TEST_F(BaseMergeTest, ABaseTheTextFormCannotHoldIsRefusedWhole) {
    writeCurrentBase();
    // Two groups of one name: the base file can hold them, the identity rules
    // cannot tell them apart, so merging would lose one.
    writeBase(QStringLiteral("other.tob"), [] {
        addGroup(QStringLiteral("Оптика"));
        auto *twin = testing::newRecord<Group>(okGroup);
        toField(QStringLiteral("Оптика"), twin->Name, sizeof twin->Name);
        Group *first = find<Group>(okGroup, QStringLiteral("Оптика"));
        toField(QStringLiteral("Другая"), first->Name, sizeof first->Name);
        ASSERT_EQ(AddToBase(okGroup, twin), 0xFF);
        toField(QStringLiteral("Оптика"), first->Name, sizeof first->Name);  // edited in place
    });
    session.open(QStringLiteral("Data.tob"));
    const std::string before = textbase::export_base();
    const QString other = inProgram(QStringLiteral("other.tob"));

    EXPECT_TRUE(addBaseFromFile(session, other));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(platform.messages[0].text.startsWith(
        QStringLiteral("Файл \"%1\" содержит объекты, которые нельзя добавить без потерь (").arg(other)))
        << platform.messages[0].text.toStdString();
    EXPECT_EQ(textbase::export_base(), before);
}

// The command in the window: the chosen file is merged and every list is
// filled again from the top, since the open base was read back.
TEST_F(BaseMergeTest, TheCommandShowsTheMergedBaseFromTheTop) {
    writeCurrentBase();
    writeBase(QStringLiteral("other.tob"), [] { addGroup(QStringLiteral("Оптика")); });
    Configuration config;
    config.baseName = QStringLiteral("Data.tob");
    writeFile(inProgram(QStringLiteral("Tessarin.tcf")), encodeConfiguration(config));
    {
        TMainForm form;
        form.show();
        ui(form).ObjectsIDGrid->setCurrentRow(0);
        form.IntoSpeedButtonClick();
        ASSERT_EQ(ui(form).LevelIDLabel->IDKind, okGroup);

        platform.fileAnswers.push_back(QString());  // cancelled: nothing happens
        actions(form).AddBaseAction->trigger();
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(ui(form).LevelIDLabel->IDKind, okGroup);

        platform.fileAnswers.push_back(inProgram(QStringLiteral("other.tob")));
        actions(form).AddBaseAction->trigger();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, QStringLiteral("Добавлено объектов: 1 (групп: 1)"));
        EXPECT_EQ(ui(form).LevelIDLabel->IDKind, 0);
        QStringList groups;
        for (int row = 0; row < ui(form).ObjectsIDGrid->RowCount(); ++row)
            groups << ui(form).ObjectsIDGrid->CellText(kObjectDescriptionColumn, row);
        EXPECT_EQ(groups, QStringList({QStringLiteral("Механика"), QStringLiteral("Оптика")}));
        EXPECT_EQ(QDir::currentPath(), QDir(program.path()).absolutePath());
    }
    session.open(QStringLiteral("Data.tob"));
    EXPECT_EQ(countOf(okGroup), 2);
}

}  // namespace
}  // namespace tessarin
