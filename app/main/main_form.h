// The main window: the menus, tool bar, status bar and four tabs over the
// object base, and the program's start-up and shut-down.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "base.h"
#include "controls/idcontrols.h"
#include "controls/imagelist.h"
#include "main/base_session.h"
#include "main/commands.h"
#include "main/configuration.h"
#include "main/protocol.h"
#include "solver.h"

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

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Settings of the run.
    QString BaseName() const { return Base.baseName(); }
    bool UserMode = false;
    uint8_t ReportMode = 0;

    // The window's state beyond its lists.
    void *ClipboardObject = nullptr;
    int ClipboardKind = 0;
    Expression CurrentExpression = nullptr;
    bool Transposed = false;
    Collection CurrentCollection = nullptr;
    bool SplitChanged = false;
    std::unique_ptr<Protocol> LastProtocol;

    // Commands.
    QAction *ExitAction, *LoadBaseAction, *AddBaseAction, *StatisticAction, *CutAction, *CopyAction,
        *PasteAction, *FindAction, *ToolBarAction, *StatusAction, *FormulaAction, *MeasureAction,
        *ConstantsAction, *NewAction, *DoubleAction, *ChangeAction, *DeleteAction, *CalcAction, *ReportAction,
        *TaskAction, *QuantityEditAction, *CalculatorAction, *ParamsAction, *HelpAction, *ContextAction,
        *AboutAction;
    QAction *action(const QString &name) const;

    // Window parts.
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
    // The kind pictures of the objects list, indexed by object kind.
    TImageList KindImages;

    // The variable dialog of the editors (mode 3: another unit of the same
    // quantity); true when the user changed the variable's tie.  Until the
    // editors exist nothing is changed.
    std::function<bool(Variable *variable, int mode)> EditVariable = [](Variable *, int) { return false; };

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
    void ShowLevel(int levelKind, void *level, void *select, int selectKind);
    void SelectObject(int kind, void *object);
    void RefreshCommands();
    void ShowObject(int kind, void *object);
    void StatusBarHint(const QString &hint);
    void ShowPicture(const Picture *picture);
    void ClearPicture();

    // Calculation.
    bool CalcFormula();
    bool CalcComplex();
    void ConvertMeasureValues();
    void ChangeVariableUnit(TIDGrid *grid);
    void ShowProtocol(const Protocol &protocol);

    // The object of the current row of the objects list and its kind (the
    // row's kind picture); null and 0 when the list is empty.
    void *currentObject() const;
    int currentObjectKind() const;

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
    void fillVariableRows(TIDGrid *grid, const char *names,
                          const std::function<Variable *(const QByteArray &)> &find);
    void showFormula(Formula *formula);
    void showComplex(Complex *complex);
    // Every formula row shows its stored text again (after a solved form).
    void restoreFormulaTexts();
    // Empties the object clipboard and fills every list from the top, for a
    // base just connected or read back.
    void showNewBase();
    void destroyParsed();

    void centreOnScreen();

    // Calculation (calculation.cpp).
    void calculateOnFormulasPage();
    void solveCurrentFormula();
    Protocol &currentProtocol();

    BaseSession Base;
    // The base name read from the configuration, until the base is open.
    QString pendingBaseName;
    ContextHelp *Help = nullptr;
    // False until FormShow: tab changes made while building the window are
    // not the user's.
    bool Shown = false;
};

}  // namespace tessarin
