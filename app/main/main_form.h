// The main window: the menus, tool bar, status bar and four tabs over the
// object base, and the program's start-up and shut-down.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

#include "base.h"
#include "controls/idcontrols.h"
#include "controls/imagelist.h"
#include "main/base_session.h"
#include "main/commands.h"
#include "main/configuration.h"
#include "main/object_state.h"
#include "main/params_model.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace tessarin {

class ContextHelp;

// Tabs of the window.
enum MainPage { kFormulasPage = 0, kMeasuresPage = 1, kConstantsPage = 2, kQuantitiesPage = 3 };

// Columns of the grids.
enum ObjectsColumn { kObjectKindColumn = 0, kObjectDescriptionColumn = 1, kObjectFormulaColumn = 2 };
enum VariableColumn {
    kVariableNameColumn = 0,
    kVariableDescriptionColumn = 1,
    kVariableValueColumn = 2,
    kVariableUnitColumn = 3
};
enum MeasureColumn {
    kMeasureNameColumn = 0,
    kMeasureMarkColumn = 1,
    kMeasureCoefficientColumn = 2,
    kMeasureValueColumn = 3
};
enum ConstantColumn {
    kConstantNameColumn = 0,
    kConstantMarkColumn = 1,
    kConstantValueColumn = 2,
    kConstantQuantityColumn = 3,
    kConstantMeasureColumn = 4
};

// The window's commands, by the names of its command table.
struct MainFormCommands {
    QAction *ExitAction, *LoadBaseAction, *AddBaseAction, *StatisticAction, *CutAction, *CopyAction,
        *PasteAction, *FindAction, *ToolBarAction, *StatusAction, *FormulaAction, *MeasureAction,
        *ConstantsAction, *NewAction, *DoubleAction, *ChangeAction, *DeleteAction, *CalcAction, *ReportAction,
        *TaskAction, *QuantityEditAction, *CalculatorAction, *ParamsAction, *HelpAction, *ContextAction,
        *AboutAction;
};

// The window's parts, tab by tab.
struct MainFormControls {
    QToolBar *ToolBar;
    QLabel *StatusPanel0, *StatusPanel1;
    QMenu *PopupMenu;
    QTabWidget *PageControl;
    // Tab 0.
    QToolButton *IntoSpeedButton, *LevelUpSpeedButton, *TopLevelSpeedButton;
    TIDLabel *LevelIDLabel;
    TIDGrid *ObjectsIDGrid;
    QLabel *PictureImage;
    TIDGrid *VarsIDGrid, *ResultIDGrid;
    QToolButton *ToResultSpeedButton, *ToVarsSpeedButton, *ExcludeSpeedButton;
    // Tab 1.
    TIDComboBox *QuantityIDComboBox;
    QPushButton *QuantityEditButton;
    TIDGrid *MeasuresIDGrid;
    // Tab 2.
    TIDGrid *ConstantsIDGrid;
    // Tab 3.
    QPushButton *CloseBitBtn;
    TIDGrid *QuantitiesIDGrid;
};

// The window keeps its commands, parts and state to itself; tests and
// benchmarks reach them through MainFormProbe (main/main_form_probe.h).
class TMainForm : public QMainWindow, private MainFormCommands, private MainFormControls {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    QString BaseName() const { return Base.baseName(); }
    QAction *action(const QString &name) const;

    // The configuration as the window stands now.
    Configuration currentConfiguration() const;
    // What the commands depend on, read from the window.
    CommandInputs commandInputs() const;

    // Steps of the window.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ReadConfiguration();
    void WriteConfiguration();
    void applyConfiguration(const Configuration &config);
    void EditParams();
    void ShowAbout();
    void FillQuantities(void *select);
    void FillMeasures(void *quantity, void *select);
    void FillConstants(void *select);
    void ShowLevel(ObjectKind levelKind, void *level, void *select, ObjectKind selectKind);
    void SelectObject(ObjectKind kind, void *object);
    void RefreshCommands();
    void ShowObject(ObjectKind kind, void *object);
    void StatusBarHint(const QString &hint);
    void ShowPicture(const Picture *picture);
    void ClearPicture();

    // Calculation.
    bool CalcFormula();
    bool CalcComplex();
    void ConvertMeasureValues();
    // True when the user chose another unit, which the variable now keeps.
    bool ChangeVariableUnit(TIDGrid *grid);
    void ShowProtocol(const Protocol &protocol);

    // The object of the current row of the objects list with its kind; an
    // empty reference when the list is empty.
    ObjectRef currentRef() const;
    void *currentObject() const { return currentRef().record; }
    ObjectKind currentObjectKind() const { return currentRef().kind; }

    // Handlers.
    void ExitActionExecute();
    void LoadBaseActionExecute();
    void AddBaseActionExecute();
    void StatisticActionExecute();
    void CutActionExecute();
    void CopyActionExecute();
    void PasteActionExecute();
    void FindActionExecute();
    void ToolBarActionExecute();
    void StatusActionExecute();
    void FormulaActionExecute();
    void MeasureActionExecute();
    void ConstantsActionExecute();
    void NewActionExecute();
    void DoubleActionExecute();
    void ChangeActionExecute();
    void DeleteActionExecute();
    void CalcActionExecute();
    void ReportActionExecute();
    void TaskActionExecute();
    void QuantityEditActionExecute();
    void CalculatorActionExecute();
    void ParamsActionExecute();
    void HelpActionExecute();
    void ContextActionExecute();
    void AboutActionExecute();
    void PageControlChange();
    void FormResize();
    void IntoSpeedButtonClick();
    void LevelUpSpeedButtonClick();
    void TopLevelSpeedButtonClick();
    void ObjectsIDGridClick();
    void ObjectsIDGridDblClick();
    void VarsIDGridClick();
    void ResultIDGridClick();
    void QuantityIDComboBoxChange();
    void CloseBitBtnClick();
    void ToResultSpeedButtonClick();
    void ToVarsSpeedButtonClick();
    void ExcludeSpeedButtonClick();
    void CopyToClipboard();
    void QuantityIDComboBoxAddID(int index, void *quantity);
    void QuantitiesIDGridSetID(int row, void *quantity);
    void MeasuresIDGridSetID(int row, void *measure);
    void ConstantsIDGridSetID(int row, void *constant);
    void VarsIDGridSetID(int row, void *variable);
    void ResultIDGridSetID(int row, void *variable);

  protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createStatusBar();
    QWidget *createFormulasPage();
    QWidget *createMeasuresPage();
    QWidget *createConstantsPage();
    QWidget *createQuantitiesPage();
    void connectHandlers();
    // Runs a handler and then recomputes the commands.
    template <typename Handler>
    void bind(QAction *action, Handler handler);
    void switchToPage(int page);
    void checkPageCommand(int page);
    void applyCommandStates(const CommandStates &states);
    std::array<TIDGrid *, 6> columnGrids() const;
    // Fills a variable grid with one row per name, each row carrying the
    // variable `find` gives for the name.
    void fillVariableRows(TIDGrid *grid, const std::vector<std::string> &names,
                          const std::function<Variable *(const std::string &)> &find);
    void showFormula(Formula *formula);
    void showComplex(Complex *complex);
    // Every formula row shows its stored text again (after a solved form).
    void restoreFormulaTexts();
    // Empties the object clipboard and fills every list from the top, for a
    // base just connected or read back.
    void showNewBase();

    // Calculation (calculation.cpp).
    void calculateOnFormulasPage();
    void solveCurrentFormula();
    // A result the engine cannot isolate, found as a number.
    bool calcFormulaNumerically(const Formula &formula, const QString &shown);
    bool calcComplexNumerically(Complex *complex);

    // Object commands (object_commands.cpp).  Each returns true when the
    // entry it called stored what the user confirmed.
    bool createOnPage(int page);
    bool createMeasure();
    bool createConstant();
    bool createQuantity();
    bool createOnLevel();
    bool duplicateOnPage(int page, ObjectRef source, bool intoLevel);
    bool duplicateMeasure(Measure *source);
    bool duplicateConstant(const Constant &source);
    bool duplicateQuantity(const Quantity &source);
    bool duplicateOnLevel(ObjectRef source, bool intoLevel);
    bool changeOnPage(const CommandInputs &in);
    bool changeOnLevel(ObjectRef object);
    bool deleteOnPage(int page);
    bool deleteOnLevel(ObjectRef object);
    void pasteValue();
    // The quantities listed anew, `select` current, and the units of the
    // quantity the units tab then shows.
    void showQuantities(Quantity *select);
    // The current level listed anew with `select` current.
    void showOnLevel(void *select, ObjectKind kind);
    // The object of the current row of a tab's list.
    ObjectRef currentOnPage(int page) const;
    // Empties the clipboard when its object is no longer in the base.
    void forgetRemovedClipboard();

    friend struct MainFormProbe;
    ObjectState State;
    RunSettings Settings;
    // The kind pictures of the objects list, indexed by object kind.
    TImageList KindImages;
    BaseSession Base;
    // The base name read from the configuration, until the base is open.
    QString pendingBaseName;
    ContextHelp *Help = nullptr;
    // False until FormShow: tab changes made while building the window are
    // not the user's.
    bool Shown = false;
};

}  // namespace tessarin
