// The main window's frame: start-up and shut-down with the configuration,
// the parameters dialog, the View commands, the tab of the quantity editor,
// connecting another base, and the hint and help routing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <array>
#include <memory>

#include "app/base_fixture.h"
#include "app/main_form_access.h"
#include "app/recording_platform.h"
#include "base.h"
#include "main/base_session.h"
#include "main/configuration.h"
#include "main/main_form.h"
#include "main/params_form.h"
#include "main/paths.h"
#include "platform/text.h"

namespace tessarin {
namespace {

using testing::actions;
using testing::settings;
using testing::state;
using testing::ui;

const QByteArray kEmptyBase("TDB\x01\x00", 5);

class MainFormTest : public testing::InProgramDirectory {
  protected:
    void TearDown() override {
        form.reset();
        InProgramDirectory::TearDown();
    }

    void writeConfiguration(const Configuration &config) {
        writeFile(inProgram(QStringLiteral("Tessarin.tcf")), encodeConfiguration(config));
    }
    // A configuration that connects the empty base "Data.tob".
    Configuration withBase() {
        writeFile(inProgram(QStringLiteral("Data.tob")), kEmptyBase);
        Configuration config;
        config.baseName = QStringLiteral("Data.tob");
        return config;
    }
    void start() { form = std::make_unique<TMainForm>(); }
    void stop() { form.reset(); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, FirstStartWithoutConfiguration) {
    start();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("Отсутствует файл Tessarin.tcf!"));
    EXPECT_EQ(form->size(), QSize(1007, 628));
    EXPECT_EQ(ui(form).PageControl->currentIndex(), 0);
    EXPECT_FALSE(ui(form).ToolBar->isHidden());
    EXPECT_FALSE(form->statusBar()->isHidden());
    EXPECT_TRUE(actions(form).ToolBarAction->isChecked());
    EXPECT_TRUE(actions(form).StatusAction->isChecked());
    EXPECT_TRUE(actions(form).FormulaAction->isChecked());
    EXPECT_TRUE(form->BaseName().isEmpty());
    EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(1), 378);
    EXPECT_EQ(ui(form).QuantitiesIDGrid->columnWidth(9), 68);
    stop();

    const QByteArray record = readFile(inProgram(QStringLiteral("Tessarin.tcf")));
    ASSERT_EQ(record.size(), 348);
    const auto config = decodeConfiguration(record);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(*config, Configuration{});
    // The empty base was written as the default base beside the program.
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Data.tob"))).left(5), kEmptyBase);
    EXPECT_EQ(platform.messages.size(), 1u);
}

TEST_F(MainFormTest, FirstStartOpensTheHandbookBesideTheProgram) {
    const QByteArray file = toBase(inProgram(QStringLiteral("Data.tob")));
    BaseInit(file.constData());
    ChangeBaseName(file.constData());
    auto *group = static_cast<Group *>(NewObject(okGroup));
    toField(QStringLiteral("Механика"), group->Name, sizeof group->Name);
    ASSERT_EQ(AddToBase(okGroup, group), 0xFF);
    BaseDone();
    ASSERT_EQ(BaseLastResult(), 0);

    start();
    ASSERT_EQ(platform.messages.size(), 1u);  // the missing configuration
    EXPECT_TRUE(form->BaseName().isEmpty());
    ASSERT_EQ(ui(form).ObjectsIDGrid->RowCount(), 1);
    EXPECT_EQ(ui(form).ObjectsIDGrid->CellText(kObjectDescriptionColumn, 0), QStringLiteral("Механика"));
    stop();
    // Written back whole: the handbook is not lost.
    BaseInit(file.constData());
    EXPECT_EQ(BaseLastResult(), 0);
    EXPECT_NE(FindUniqueObject(okGroup, toBase(QStringLiteral("Механика")).constData(), nullptr, nullptr),
              nullptr);
    BaseDone();
}

TEST_F(MainFormTest, RecordWithWrongSignatureIsIgnoredSilently) {
    Configuration config = withBase();
    config.toolBarVisible = false;
    config.width = 1200;
    QByteArray record = encodeConfiguration(config);
    record[5] = 'G';  // "TCONG"
    writeFile(inProgram(QStringLiteral("Tessarin.tcf")), record);
    start();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(ui(form).ToolBar->isHidden());
    EXPECT_EQ(form->width(), 1007);
    EXPECT_TRUE(form->BaseName().isEmpty());
}

TEST_F(MainFormTest, LayoutIsRestoredAndWrittenBack) {
    Configuration config = withBase();
    config.toolBarVisible = false;
    config.statusBarVisible = true;
    config.width = 1100;
    config.height = 700;
    config.activePage = 2;
    config.columnWidths[1] = 222;  // objects list, "Описание"
    config.columnWidths[19] = 99;  // constants, "Единица"
    config.userMode = true;
    config.reportMode = 2;
    writeConfiguration(config);
    start();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(ui(form).ToolBar->isHidden());
    EXPECT_FALSE(actions(form).ToolBarAction->isChecked());
    EXPECT_EQ(form->size(), QSize(1100, 700));
    EXPECT_EQ(ui(form).PageControl->currentIndex(), 2);
    EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(1), 222);
    EXPECT_EQ(ui(form).ConstantsIDGrid->columnWidth(4), 99);
    EXPECT_TRUE(settings(form).UserMode);
    EXPECT_EQ(settings(form).ReportMode, 2);
    EXPECT_EQ(form->BaseName(), QStringLiteral("Data.tob"));
    stop();
    EXPECT_EQ(decodeConfiguration(readFile(inProgram(QStringLiteral("Tessarin.tcf")))), config);
}

TEST_F(MainFormTest, ViewCommandsShowAndHideTheBars) {
    writeConfiguration(withBase());
    start();
    actions(form).ToolBarAction->trigger();
    EXPECT_TRUE(ui(form).ToolBar->isHidden());
    EXPECT_FALSE(actions(form).ToolBarAction->isChecked());
    actions(form).StatusAction->trigger();
    EXPECT_TRUE(form->statusBar()->isHidden());
    actions(form).ToolBarAction->trigger();
    EXPECT_FALSE(ui(form).ToolBar->isHidden());
    stop();
    const QByteArray record = readFile(inProgram(QStringLiteral("Tessarin.tcf")));
    EXPECT_EQ(record[284], 1);
    EXPECT_EQ(record[285], 0);
}

TEST_F(MainFormTest, EmptyStoredBaseNameConnectsTheDefaultBase) {
    Configuration config = withBase();
    config.baseName.clear();
    writeConfiguration(config);
    start();
    EXPECT_EQ(form->BaseName(), QStringLiteral("Data.tob"));
}

TEST_F(MainFormTest, ParametersDialogChangesOnlyOnOk) {
    struct Case {
        int result;
        bool userMode;
        uint8_t reportMode;
    };
    writeConfiguration(withBase());
    start();
    const Case cases[] = {{QDialog::Rejected, false, 0},
                          {QDialog::Accepted, true, 3},
                          {QDialog::Rejected, true, 3},
                          {QDialog::Accepted, false, 1}};
    for (const Case &c : cases) {
        const bool shownUserMode = settings(form).UserMode;
        const uint8_t shownReportMode = settings(form).ReportMode;
        platform.dialogDrivers.push_back([&](QDialog &dialog) {
            auto *params = qobject_cast<TParamsForm *>(&dialog);
            EXPECT_NE(params, nullptr);
            if (!params) return int(QDialog::Rejected);
            EXPECT_EQ(params->windowTitle(), QStringLiteral("Параметры"));
            auto *userMode = params->findChild<QCheckBox *>(QStringLiteral("UserModeCheckBox"));
            auto *reportModes = params->findChild<QButtonGroup *>(QStringLiteral("ReportViewButtons"));
            EXPECT_EQ(userMode->isChecked(), shownUserMode);
            EXPECT_EQ(reportModes->checkedId(), shownReportMode);
            EXPECT_EQ(params->settings().ReportMode, shownReportMode);
            // The user changes both, then leaves by OK or Cancel.
            userMode->setChecked(!shownUserMode);
            reportModes->button((shownReportMode + 1) % 4)->click();
            if (c.result == QDialog::Accepted) {
                userMode->setChecked(c.userMode);
                reportModes->button(c.reportMode)->click();
            }
            return c.result;
        });
        actions(form).ParamsAction->trigger();
        EXPECT_EQ(settings(form).UserMode, c.userMode);
        EXPECT_EQ(settings(form).ReportMode, c.reportMode);
    }
    EXPECT_TRUE(platform.dialogDrivers.empty());
}

TEST_F(MainFormTest, QuantityEditorTabIsShownAlone) {
    writeConfiguration(withBase());
    start();
    QTabWidget *tabs = ui(form).PageControl;
    EXPECT_FALSE(tabs->isTabVisible(3));
    actions(form).QuantityEditAction->trigger();
    EXPECT_EQ(tabs->currentIndex(), 3);
    for (int page = 0; page < 3; ++page) EXPECT_FALSE(tabs->isTabVisible(page)) << page;
    EXPECT_TRUE(tabs->isTabVisible(3));
    for (QAction *command :
         {actions(form).LoadBaseAction, actions(form).AddBaseAction, actions(form).TaskAction,
          actions(form).QuantityEditAction, actions(form).FormulaAction, actions(form).MeasureAction,
          actions(form).ConstantsAction})
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();

    ui(form).CloseBitBtn->click();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(actions(form).MeasureAction->isChecked());
    for (int page = 0; page < 3; ++page) EXPECT_TRUE(tabs->isTabVisible(page)) << page;
    EXPECT_FALSE(tabs->isTabVisible(3));
    EXPECT_TRUE(actions(form).LoadBaseAction->isEnabled());

    actions(form).ConstantsAction->trigger();
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_TRUE(actions(form).ConstantsAction->isChecked());
}

TEST_F(MainFormTest, UserModeHidesTheCommandsThatChangeTheBase) {
    Configuration config = withBase();
    config.userMode = true;
    writeConfiguration(config);
    start();
    for (QAction *command : {actions(form).AddBaseAction, actions(form).CutAction, actions(form).NewAction,
                             actions(form).DoubleAction, actions(form).DeleteAction})
        EXPECT_FALSE(command->isVisible()) << command->objectName().toStdString();
    EXPECT_TRUE(actions(form).CopyAction->isVisible());
    EXPECT_TRUE(actions(form).PasteAction->isVisible());
}

TEST_F(MainFormTest, HintsReachStatusPanelZero) {
    writeConfiguration(withBase());
    start();
    actions(form).CalcAction->showStatusText(ui(form).ObjectsIDGrid);
    EXPECT_EQ(ui(form).StatusPanel0->text(), QStringLiteral("Вычислить по данным значениям"));
    EXPECT_TRUE(ui(form).StatusPanel1->text().isEmpty());
    EXPECT_EQ(ui(form).StatusPanel0->width(), 300);
    EXPECT_EQ(ui(form).StatusPanel1->width(), 50);
}

TEST_F(MainFormTest, HelpReachesContentsTopicsAndContexts) {
    writeConfiguration(withBase());
    start();
    actions(form).HelpAction->trigger();
    EXPECT_EQ(platform.helpShown, QStringList{QStringLiteral("contents")});

    // A click in what's-this mode, and F1, ask for the control's number.
    struct Case {
        QWidget *widget;
        int context;
    };
    const Case cases[] = {{form.get(), 1},
                          {ui(form).PageControl, 64},
                          {ui(form).ObjectsIDGrid, 57},
                          {ui(form).VarsIDGrid, 52},
                          {ui(form).ResultIDGrid, 53},
                          {ui(form).QuantityIDComboBox, 58},
                          {ui(form).QuantityEditButton, 59},
                          {ui(form).MeasuresIDGrid, 60},
                          {ui(form).ConstantsIDGrid, 61},
                          {ui(form).CloseBitBtn, 62},
                          {ui(form).QuantitiesIDGrid, 63},
                          {ui(form).LevelIDLabel, 64}};
    for (const Case &c : cases) {
        platform.helpShown.clear();
        QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(c.widget, &whatsThis);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(c.widget, &f1);
        const QString expected = QStringLiteral("context:%1").arg(c.context);
        EXPECT_EQ(platform.helpShown, QStringList({expected, expected}))
            << c.widget->objectName().toStdString();
    }

    actions(form).ContextAction->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();

    platform.helpShown.clear();
    TParamsForm params;
    params.findChild<QPushButton *>(QStringLiteral("HelpButton"))->click();
    QHelpEvent onCheckBox(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(params.findChild<QCheckBox *>(QStringLiteral("UserModeCheckBox")), &onCheckBox);
    QHelpEvent onGroup(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(params.findChild<QButtonGroup *>(QStringLiteral("ReportViewButtons"))->button(2),
                            &onGroup);
    EXPECT_EQ(platform.helpShown, QStringList({QStringLiteral("topic:Params_Command"),
                                               QStringLiteral("context:55"), QStringLiteral("context:56")}));
}

// A configuration record put together byte by byte from the record's layout,
// so that what the window reads and writes is checked against the layout
// itself rather than against the program's own encoder.
class HandRecord {
  public:
    HandRecord() : bytes_(348, '\0') { bytes_.replace(1, 6, QByteArray("\x05TCONF", 6)); }
    HandRecord &windowState(int state) { return byte(0, state); }
    HandRecord &baseName(const QByteArray &cp1251) {
        bytes_[7] = static_cast<char>(cp1251.size());
        bytes_.replace(8, cp1251.size(), cp1251);
        nameLength_ = static_cast<int>(cp1251.size());
        return *this;
    }
    HandRecord &activePage(int page) { return byte(263, page); }
    HandRecord &size(int width, int height) { return word(264, width).word(266, height); }
    HandRecord &bars(bool toolBar, bool statusBar) { return byte(284, toolBar).byte(285, statusBar); }
    HandRecord &columnWidth(int index, int width) { return word(286 + 2 * index, width); }
    HandRecord &userMode(bool on) { return byte(346, on); }
    HandRecord &reportMode(int mode) { return byte(347, mode); }

    const QByteArray &bytes() const { return bytes_; }
    // The bytes after the stored name are undefined and not compared.
    bool defined(int offset) const { return offset < 8 + nameLength_ || offset >= 263; }

  private:
    HandRecord &byte(int offset, int value) {
        bytes_[offset] = static_cast<char>(value);
        return *this;
    }
    HandRecord &word(int offset, int value) {
        bytes_[offset] = static_cast<char>(value & 0xFF);
        bytes_[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
        return *this;
    }
    QByteArray bytes_;
    int nameLength_ = 0;
};

const char *fieldAt(int offset) {
    if (offset == 0) return "WindowState";
    if (offset < 7) return "Signature";
    if (offset < 263) return "BaseName";
    if (offset == 263) return "ActivePage";
    if (offset < 266) return "Width";
    if (offset < 268) return "Height";
    if (offset < 284) return "reserved";
    if (offset == 284) return "ToolBarVisible";
    if (offset == 285) return "StatusBarVisible";
    if (offset < 346) return "ColWidths";
    return offset == 346 ? "UserMode" : "ReportMode";
}

void expectSameRecord(const QByteArray &written, const HandRecord &expected) {
    ASSERT_EQ(written.size(), 348);
    for (int offset = 0; offset < 348; ++offset) {
        if (!expected.defined(offset)) continue;
        EXPECT_EQ(static_cast<uint8_t>(written[offset]), static_cast<uint8_t>(expected.bytes()[offset]))
            << "offset " << offset << " (" << fieldAt(offset) << ")";
    }
}

// Each grid with the place of its first width among the thirty and its
// number of columns, in the record's order.
struct WidthGroup {
    const char *grid;
    int first, count;
};
constexpr WidthGroup kWidthGroups[] = {{"ObjectsIDGrid", 0, 3},    {"VarsIDGrid", 3, 4},
                                       {"ResultIDGrid", 7, 4},     {"MeasuresIDGrid", 11, 4},
                                       {"ConstantsIDGrid", 15, 5}, {"QuantitiesIDGrid", 20, 10}};

TEST_F(MainFormTest, EveryColumnWidthReachesItsGridAndComesBackAtItsOffset) {
    writeFile(inProgram(QStringLiteral("Data.tob")), kEmptyBase);
    // Thirty different widths, so that a width given to the wrong column,
    // or a grid read in the wrong order, shows; the wider ones need both
    // bytes of their word.
    auto widthOf = [](int index) { return 41 + 13 * index + (index % 3) * 2; };
    HandRecord record;
    record.windowState(0).baseName("Data.tob").activePage(2).size(1100, 700).bars(true, false);
    record.userMode(true).reportMode(2);
    for (int i = 0; i < 30; ++i) record.columnWidth(i, widthOf(i));
    // What follows the name and the reserved bytes are not read; the
    // reserved bytes are written as zero.
    QByteArray stored = record.bytes();
    for (int offset = 8 + 8; offset < 263; ++offset) stored[offset] = 'x';
    for (int offset = 268; offset < 284; ++offset) stored[offset] = '\x7F';
    writeFile(inProgram(QStringLiteral("Tessarin.tcf")), stored);

    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(platform.messages.empty());
    for (const WidthGroup &group : kWidthGroups) {
        SCOPED_TRACE(group.grid);
        const auto *grid = form->findChild<TIDGrid *>(QString::fromLatin1(group.grid));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Cols().Count(), group.count);
        for (int column = 0; column < group.count; ++column)
            EXPECT_EQ(grid->columnWidth(column), widthOf(group.first + column)) << "column " << column;
    }
    form->close();
    stop();
    expectSameRecord(readFile(inProgram(QStringLiteral("Tessarin.tcf"))), record);
}

// A column stored with no width stays a column of no width, and the user's
// other widths are not shifted by it.
TEST_F(MainFormTest, ZeroColumnWidthsAreKeptAndWrittenBack) {
    writeFile(inProgram(QStringLiteral("Data.tob")), kEmptyBase);
    const std::array<uint16_t, 30> defaults = Configuration{}.columnWidths;
    const int zeroed[] = {0, 2, 3, 14, 19, 29};  // first and last of several grids
    HandRecord record;
    record.baseName("Data.tob").size(1007, 628).bars(true, true);
    for (int i = 0; i < 30; ++i) record.columnWidth(i, defaults[i]);
    for (int i : zeroed) record.columnWidth(i, 0);
    writeFile(inProgram(QStringLiteral("Tessarin.tcf")), record.bytes());

    start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(0), 0);
    EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(1), 378);
    EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(2), 0);
    EXPECT_EQ(ui(form).VarsIDGrid->columnWidth(0), 0);
    EXPECT_EQ(ui(form).QuantitiesIDGrid->columnWidth(9), 0);
    EXPECT_EQ(ui(form).QuantitiesIDGrid->columnWidth(8), 68);
    EXPECT_EQ(ui(form).ObjectsIDGrid->Cols().Count(), 3);
    form->close();
    stop();
    expectSameRecord(readFile(inProgram(QStringLiteral("Tessarin.tcf"))), record);
}

TEST_F(MainFormTest, WindowStateIsRestoredAndWrittenBack) {
    writeFile(inProgram(QStringLiteral("Data.tob")), kEmptyBase);
    const struct {
        int stored;
        Qt::WindowState state;
    } cases[] = {{0, Qt::WindowNoState}, {1, Qt::WindowMinimized}, {2, Qt::WindowMaximized}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        HandRecord record;
        record.windowState(c.stored).baseName("Data.tob").size(1100, 700).bars(true, true);
        writeFile(inProgram(QStringLiteral("Tessarin.tcf")), record.bytes());
        start();
        form->show();
        QApplication::processEvents();
        EXPECT_EQ(form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized),
                  Qt::WindowStates(c.state));
        stop();
        const QByteArray written = readFile(inProgram(QStringLiteral("Tessarin.tcf")));
        ASSERT_EQ(written.size(), 348);
        EXPECT_EQ(static_cast<uint8_t>(written[0]), c.stored);
        // A window that is not maximized is written at the size it was given.
        if (c.stored != 2) expectSameRecord(written, record);
    }
}

TEST_F(MainFormTest, QuantityEditorTabComesBackAlone) {
    Configuration config = withBase();
    config.activePage = 3;
    writeConfiguration(config);
    start();
    form->show();
    QTabWidget *tabs = ui(form).PageControl;
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_TRUE(tabs->isTabVisible(3));
    for (int page = 0; page < 3; ++page) EXPECT_FALSE(tabs->isTabVisible(page)) << page;
    for (QAction *command :
         {actions(form).LoadBaseAction, actions(form).AddBaseAction, actions(form).TaskAction,
          actions(form).QuantityEditAction, actions(form).FormulaAction, actions(form).MeasureAction,
          actions(form).ConstantsAction})
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    stop();
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Tessarin.tcf")))[263], 3);

    // Closed by "Закрыть", the editor gives way to the units tab.
    writeConfiguration(config);
    start();
    form->show();
    ui(form).CloseBitBtn->click();
    tabs = ui(form).PageControl;
    EXPECT_EQ(tabs->currentIndex(), 1);
    for (int page = 0; page < 3; ++page) EXPECT_TRUE(tabs->isTabVisible(page)) << page;
    EXPECT_FALSE(tabs->isTabVisible(3));
    EXPECT_TRUE(actions(form).LoadBaseAction->isEnabled());
    stop();
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Tessarin.tcf")))[263], 1);
}

TEST_F(MainFormTest, ShortRecordIsIgnoredSilently) {
    HandRecord record;
    record.windowState(2).baseName("Data.tob").activePage(2).size(1200, 800).bars(false, false);
    record.userMode(true).reportMode(3);
    for (int i = 0; i < 30; ++i) record.columnWidth(i, 55);
    writeFile(inProgram(QStringLiteral("Data.tob")), kEmptyBase);
    for (int length : {347, 200, 7, 1, 0}) {
        SCOPED_TRACE(length);
        writeFile(inProgram(QStringLiteral("Tessarin.tcf")), record.bytes().left(length));
        platform.messages.clear();
        start();
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(form->size(), QSize(1007, 628));
        EXPECT_EQ(form->windowState() & Qt::WindowMaximized, Qt::WindowStates());
        EXPECT_EQ(ui(form).PageControl->currentIndex(), 0);
        EXPECT_FALSE(ui(form).ToolBar->isHidden());
        EXPECT_FALSE(form->statusBar()->isHidden());
        EXPECT_TRUE(actions(form).ToolBarAction->isChecked());
        EXPECT_EQ(ui(form).ObjectsIDGrid->columnWidth(1), 378);
        EXPECT_FALSE(settings(form).UserMode);
        EXPECT_EQ(settings(form).ReportMode, 0);
        EXPECT_TRUE(form->BaseName().isEmpty());
        stop();
        // A whole record of the defaults takes its place.
        const QByteArray written = readFile(inProgram(QStringLiteral("Tessarin.tcf")));
        ASSERT_EQ(written.size(), 348);
        EXPECT_EQ(decodeConfiguration(written), Configuration{});
    }
}

// Hints of the tool bar, the level buttons and the menus, as the pointer
// passes over them.
class HintTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        writeConfiguration(withBase());
        start();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ui(form).StatusPanel0->clear();
    }
    QString hint() const { return ui(form).StatusPanel0->text(); }
};

TEST_F(HintTest, ToolButtonsShowTheirHintWhileThePointerIsOverThem) {
    struct Case {
        QWidget *button;
        QString hint;
    };
    const Case cases[] = {
        {ui(form).ToolBar->widgetForAction(actions(form).FindAction),
         QStringLiteral("Поиск объектов в базе данных")},
        {ui(form).ToolBar->widgetForAction(actions(form).CalculatorAction),
         QStringLiteral("Универсальный калькулятор")},
        {ui(form).ToolBar->widgetForAction(actions(form).ContextAction),
         QStringLiteral("Контекстная справка")},
        {ui(form).TopLevelSpeedButton, QStringLiteral("На верхний уровень")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        ASSERT_NE(c.button, nullptr);
        ASSERT_TRUE(c.button->isVisible());
        QTest::mouseMove(c.button, c.button->rect().center());
        EXPECT_EQ(hint(), c.hint);
        // Off the button, into the tab: the hint goes.
        QTest::mouseMove(ui(form).PageControl,
                         QPoint(ui(form).PageControl->width() / 2, ui(form).PageControl->height() - 5));
        EXPECT_TRUE(hint().isEmpty()) << hint().toStdString();
    }
}

TEST_F(HintTest, MenuItemsShowTheirHintWhenHighlighted) {
    QMenu *view = nullptr;
    for (QAction *entry : form->menuBar()->actions())
        if (entry->text() == QStringLiteral("&Вид")) view = entry->menu();
    ASSERT_NE(view, nullptr);

    // The pointer over the menu bar's entry.
    const QPoint at = form->menuBar()->actionGeometry(view->menuAction()).center();
    QMouseEvent move(QEvent::MouseMove, at, form->menuBar()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form->menuBar(), &move);
    EXPECT_EQ(hint(), QStringLiteral("Настройки интерфейса программы"));

    // Its items, highlighted one after another.
    form->menuBar()->setActiveAction(view->menuAction());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->setActiveAction(actions(form).StatusAction);
    EXPECT_EQ(hint(), QStringLiteral("Показывает/скрывает панель строку статуса"));
    QTest::keyClick(view, Qt::Key_Down);  // past the separator
    EXPECT_EQ(view->activeAction(), actions(form).FormulaAction);
    EXPECT_EQ(hint(), QStringLiteral("Вкладка с формулами и комплексами"));
    view->close();
}

// Connecting another base.
class ConnectBaseTest : public MainFormTest {
  protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        writeConfiguration(withBase());
        start();
    }
    QString connect(const QString &file) {
        platform.fileAnswers.push_back(file);
        actions(form).LoadBaseAction->trigger();
        return form->BaseName();
    }
    QTemporaryDir elsewhere;
};

TEST_F(ConnectBaseTest, NameIsBareOnlyInTheWorkingDirectory) {
    writeFile(inProgram(QStringLiteral("b.tob")), kEmptyBase);
    writeFile(elsewhere.filePath(QStringLiteral("c.tob")), kEmptyBase);
    EXPECT_EQ(connect(inProgram(QStringLiteral("b.tob"))), QStringLiteral("b.tob"));
    EXPECT_EQ(connect(elsewhere.filePath(QStringLiteral("c.tob"))),
              QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("c.tob"))));
    EXPECT_EQ(QDir::currentPath(), QDir(program.path()).absolutePath());
    EXPECT_TRUE(platform.messages.empty());
    ASSERT_EQ(platform.fileDialogs.size(), 2u);
    EXPECT_EQ(platform.fileDialogs[0].caption, QStringLiteral("Загрузить базу"));
    EXPECT_EQ(platform.fileDialogs[0].filter, QStringLiteral("Базы данных|*.tob"));
    EXPECT_EQ(platform.fileDialogs[0].helpContext, 1001);

    // Cancelling the dialog changes nothing.
    EXPECT_EQ(connect(QString()), QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("c.tob"))));
    stop();
    EXPECT_EQ(decodeConfiguration(readFile(inProgram(QStringLiteral("Tessarin.tcf"))))->baseName,
              QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("c.tob"))));
}

TEST_F(ConnectBaseTest, BareBaseIsWrittenBesideTheProgramWhateverTheWorkingDirectory) {
    QFile::remove(inProgram(QStringLiteral("Data.tob")));
    writeFile(elsewhere.filePath(QStringLiteral("c.tob")), kEmptyBase);
    QDir::setCurrent(elsewhere.path());
    // A bare name would stand for the program's directory, not this one.
    EXPECT_EQ(connect(elsewhere.filePath(QStringLiteral("c.tob"))),
              QDir::toNativeSeparators(elsewhere.filePath(QStringLiteral("c.tob"))));
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Data.tob"))).left(5), kEmptyBase);
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("Data.tob"))));
}

TEST_F(ConnectBaseTest, UnusableFilesAreReportedAndLoseNothing) {
    const QString notABase = elsewhere.filePath(QStringLiteral("notes.tob"));
    const QByteArray notes("These are my notes, not a base.");
    writeFile(notABase, notes);
    const QString missing = elsewhere.filePath(QStringLiteral("missing.tob"));
    const QString tooLong = elsewhere.filePath(QString(260, u'д') + QStringLiteral(".tob"));

    struct Case {
        QString file;
        QString message;
    };
    const Case cases[] = {{notABase, notABaseMessage(notABase)},
                          {missing, cannotOpenMessage(missing)},
                          {tooLong, cannotOpenMessage(tooLong)}};
    for (const Case &c : cases) {
        platform.messages.clear();
        EXPECT_EQ(connect(c.file), QStringLiteral("Data.tob"));
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[0].text, c.message);
    }
    stop();
    EXPECT_EQ(readFile(notABase), notes);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(readFile(inProgram(QStringLiteral("Data.tob"))).left(5), kEmptyBase);
}

TEST_F(MainFormTest, StartingOnAFileThatIsNotABaseNeverOverwritesIt) {
    const QByteArray notes("notes");
    writeFile(inProgram(QStringLiteral("notes.tob")), notes);
    Configuration config;
    config.baseName = QStringLiteral("notes.tob");
    writeConfiguration(config);
    start();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, notABaseMessage(inProgram(QStringLiteral("notes.tob"))));
    stop();
    EXPECT_EQ(readFile(inProgram(QStringLiteral("notes.tob"))), notes);
    EXPECT_EQ(decodeConfiguration(readFile(inProgram(QStringLiteral("Tessarin.tcf"))))->baseName,
              QStringLiteral("notes.tob"));
}

}  // namespace
}  // namespace tessarin
