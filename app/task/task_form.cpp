#include "task/task_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "main/solver_messages.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

const QString kHelpTopic = QStringLiteral("Task_Command");

enum FormulesColumn {
    kFormulaKindColumn = 0,
    kFormulaMarkColumn = 1,
    kFormulaDescriptionColumn = 2,
    kFormulaTextColumn = 3
};
enum LinksColumn {
    kLinkMarkColumn = 0,
    kLinkDescriptionColumn = 1,
    kLinkNameColumn = 2,
    kLinkOwnerColumn = 3,
    kLinkFormulaColumn = 4
};
enum ValuesColumn {
    kValueNameColumn = 0,
    kValueDescriptionColumn = 1,
    kValueColumn = 2,
    kValueUnitColumn = 3
};

// Each grid row keeps the index of its model row here, so that sorting by a
// header click never mixes rows up.
constexpr int kIndexDataColumn = 1;

struct ColumnInfo {
    QString caption;
    TColKind kind = ckString;
    bool edited = false;
    int width = 24;  // a picture column's width
};

TIDGrid *makeGrid(const QString &name, const std::vector<ColumnInfo> &columns, int helpContext) {
    auto *grid = new TIDGrid;
    grid->setObjectName(name);
    grid->Cols().Clear();
    for (const ColumnInfo &column : columns) grid->Cols().Add(column.caption, column.kind, column.edited);
    for (size_t column = 0; column < columns.size(); ++column)
        grid->setColumnWidth(static_cast<int>(column), columns[column].width);
    grid->setRowCount(0);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    setHelpContext(grid, helpContext);
    return grid;
}

std::vector<ColumnInfo> valueColumns(bool valueEdited) {
    return {{QStringLiteral("Переменная"), ckString, false, 80},
            {QStringLiteral("Описание"), ckString, false, 130},
            {QStringLiteral("Значение"), ckString, valueEdited, 100},
            {QStringLiteral("Единица"), ckString, false, 60}};
}

QPushButton *makePushButton(const QString &name, const QString &caption, int helpContext) {
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    setHelpContext(button, helpContext);
    return button;
}

QLabel *captionLabel(const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QWidget *sheet(const QString &name, QLayout *layout) {
    auto *page = new QWidget;
    page->setObjectName(name);
    page->setLayout(layout);
    return page;
}

void setModelRow(TIDGrid *grid, int row, size_t index) {
    grid->setCellData(kIndexDataColumn, row, reinterpret_cast<void *>(static_cast<uintptr_t>(index + 1)));
}

// The model row of a grid row; -1 for none.
int modelRow(const TIDGrid *grid, int row) {
    if (row < 0 || row >= grid->RowCount()) return -1;
    return static_cast<int>(reinterpret_cast<uintptr_t>(grid->CellData(kIndexDataColumn, row))) - 1;
}

int markImage(bool chosen) {
    return chosen ? kChosenMark : kNotChosenMark;
}

}  // namespace

TTaskForm::TTaskForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TaskForm"));
    setWindowTitle(QStringLiteral("Решение задачи"));
    setWindowFlag(Qt::WindowContextHelpButtonHint);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(createChooseSheet(), QStringLiteral("Выбор исходных формул. Шаг 1 из 3"));
    PageControl->addTab(createLinksSheet(), QStringLiteral("Соответствие переменных. Шаг 2 из 3"));
    PageControl->addTab(createValuesSheet(), QStringLiteral("Значения переменных. Шаг 3 из 3"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(createButtons());

    connect(FormulesIDGrid, &TIDGrid::OnSetID, this, &TTaskForm::FormulesIDGridSetID);
    connect(FormulesIDGrid, &TIDGrid::OnClick, this, &TTaskForm::FormulesIDGridClick);
    connect(LinksIDGrid, &TIDGrid::OnSetID, this, &TTaskForm::LinksIDGridSetID);
    connect(LinksIDGrid, &TIDGrid::OnClick, this, &TTaskForm::LinksIDGridClick);
    connect(VarsIDGrid, &TIDGrid::OnClick, this, &TTaskForm::VarsIDGridClick);
    connect(ResultIDGrid, &TIDGrid::OnClick, this, &TTaskForm::ResultIDGridClick);
    connect(VarsIDGrid, &TIDGrid::OnSetEditText, this, [this](int column, int row, const QString &text) {
        if (column == kValueColumn) Model.setSourceValue(modelRow(VarsIDGrid, row), text);
    });
    connect(LinkSpeedButton, &QToolButton::clicked, this, &TTaskForm::LinkSpeedButtonClick);
    connect(ToResultSpeedButton, &QToolButton::clicked, this, &TTaskForm::ToResultSpeedButtonClick);
    connect(ToVarsSpeedButton, &QToolButton::clicked, this, &TTaskForm::ToVarsSpeedButtonClick);
    connect(ExcludeSpeedButton, &QToolButton::clicked, this, &TTaskForm::ExcludeSpeedButtonClick);
    connect(CalcSpeedButton, &QToolButton::clicked, this, &TTaskForm::CalcSpeedButtonClick);
    connect(ForwardButton, &QPushButton::clicked, this, &TTaskForm::ForwardButtonClick);
    connect(BackButton, &QPushButton::clicked, this, &TTaskForm::BackButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

TTaskForm::~TTaskForm() {
    FormDestroy();
}

QWidget *TTaskForm::createChooseSheet() {
    FormulesIDGrid = makeGrid(QStringLiteral("FormulesIDGrid"),
                              {{QString(), ckPicture},
                               {QString(), ckPicture},
                               {QStringLiteral("Описание"), ckString, false, 380},
                               {QStringLiteral("Формула"), ckString, false, 260}},
                              kTaskFormulasContext);
    auto *layout = new QVBoxLayout;
    layout->addWidget(captionLabel(QStringLiteral("Исходные формулы и комплексы:"), FormulesIDGrid));
    layout->addWidget(FormulesIDGrid, 1);
    return sheet(QStringLiteral("ChooseTabSheet"), layout);
}

QWidget *TTaskForm::createLinksSheet() {
    LinksIDGrid = makeGrid(QStringLiteral("LinksIDGrid"),
                           {{QString(), ckPicture},
                            {QStringLiteral("Описание переменной"), ckString, false, 200},
                            {QStringLiteral("Имя переменной"), ckString, false, 110},
                            {QStringLiteral("Описание формулы или комплекса"), ckString, false, 240},
                            {QStringLiteral("Формула"), ckString, false, 120}},
                           kTaskLinksContext);
    LinkSpeedButton = makeGlyphButton(QStringLiteral("LinkSpeedButton"),
                                 QStringLiteral("Связать выбранные переменные"), QStringLiteral("≡"));
    auto *top = new QHBoxLayout;
    top->addWidget(captionLabel(QStringLiteral("Переменные и их местонахождение:"), LinksIDGrid), 1);
    top->addWidget(LinkSpeedButton);
    auto *layout = new QVBoxLayout;
    layout->addLayout(top);
    layout->addWidget(LinksIDGrid, 1);
    return sheet(QStringLiteral("LinksTabSheet"), layout);
}

QWidget *TTaskForm::createValuesSheet() {
    VarsIDGrid = makeGrid(QStringLiteral("VarsIDGrid"), valueColumns(true), kSourceGridContext);
    ResultIDGrid = makeGrid(QStringLiteral("ResultIDGrid"), valueColumns(false), kResultGridContext);
    ToResultSpeedButton =
        makeGlyphButton(QStringLiteral("ToResultSpeedButton"), QStringLiteral("Сделать переменную результирующей"),
                   QStringLiteral("→"));
    ToVarsSpeedButton = makeGlyphButton(QStringLiteral("ToVarsSpeedButton"),
                                   QStringLiteral("Сделать переменную исходной"), QStringLiteral("←"));
    ExcludeSpeedButton = makeGlyphButton(QStringLiteral("ExcludeSpeedButton"),
                                    QStringLiteral("Исключить из расчёта"), QStringLiteral("×"));
    CalcSpeedButton =
        makeGlyphButton(QStringLiteral("CalcSpeedButton"), QStringLiteral("Расчёт"), QStringLiteral("="));

    auto *source = new QVBoxLayout;
    source->addWidget(captionLabel(QStringLiteral("Исходные данные:"), VarsIDGrid));
    source->addWidget(VarsIDGrid, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QToolButton *button : {ToResultSpeedButton, ToVarsSpeedButton, ExcludeSpeedButton, CalcSpeedButton})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *result = new QVBoxLayout;
    result->addWidget(captionLabel(QStringLiteral("Результат:"), ResultIDGrid));
    result->addWidget(ResultIDGrid, 1);
    auto *layout = new QHBoxLayout;
    layout->addLayout(source, 1);
    layout->addLayout(buttons);
    layout->addLayout(result, 1);
    return sheet(QStringLiteral("ValuesTabSheet"), layout);
}

QLayout *TTaskForm::createButtons() {
    ForwardButton =
        makePushButton(QStringLiteral("ForwardButton"), QStringLiteral("Далее >>"), kForwardButtonContext);
    ForwardButton->setDefault(true);
    BackButton = makePushButton(QStringLiteral("BackButton"), QStringLiteral("Назад <<"), kBackButtonContext);
    CancelButton =
        makePushButton(QStringLiteral("CancelButton"), QStringLiteral("О&тмена"), kCancelButtonContext);
    // The kit's button opens the wizard's help topic (HelpButtonClick).
    HelpButton = makeHelpButton(kHelpTopic, this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {ForwardButton, BackButton, CancelButton, HelpButton})
        buttons->addWidget(button);
    buttons->addStretch();
    return buttons;
}

void TTaskForm::setImageList(const TImageList *images) {
    FormulesIDGrid->setImageList(images);
    LinksIDGrid->setImageList(images);
}

// ---------------------------------------------------------------- steps

void TTaskForm::FormCreate() {
    // Help needs no file of its own: the application's context filter serves
    // every window through the numbers set on its controls.
    resize(862, 466);
    centreOnScreen(*this);
    Model.FormCreate();
    showStep();
    showFormulas();
    UpdateButtons();
}

void TTaskForm::FormDestroy() {
    VarsIDGrid->setRowCount(0);
    ResultIDGrid->setRowCount(0);
    LinksIDGrid->setRowCount(0);
    Model.FormDestroy();
}

void TTaskForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A dialog with an owner is put over the owner as it is shown; this one
    // stands in the middle of the screen, every time it is shown again.
    centreOnScreen(*this);
}

void TTaskForm::showStep() {
    const int current = Model.step() - 1;
    // The current tab first, so that the tab control never has none to show.
    PageControl->setTabVisible(current, true);
    PageControl->setCurrentIndex(current);
    for (int index = 0; index < PageControl->count(); ++index)
        if (index != current) PageControl->setTabVisible(index, false);
}

void TTaskForm::ForwardButtonClick() {
    if (Model.forward()) {
        accept();
        return;
    }
    showStep();
    if (Model.step() == kLinkStep) showLinks();
    if (Model.step() == kValuesStep) showValues();
    UpdateButtons();
}

void TTaskForm::BackButtonClick() {
    Model.back();
    showStep();
    if (Model.step() == kChooseStep) LinksIDGrid->setRowCount(0);
    if (Model.step() == kLinkStep) showValues();
    UpdateButtons();
}

void TTaskForm::UpdateButtons() {
    ForwardButton->setEnabled(Model.forwardEnabled());
    ForwardButton->setText(Model.forwardCaption());
    setHelpContext(ForwardButton, Model.forwardHelpContext());
    BackButton->setEnabled(Model.backEnabled());
    LinkSpeedButton->setEnabled(Model.linkEnabled());
    ToVarsSpeedButton->setEnabled(Model.toSourcesEnabled());
    ExcludeSpeedButton->setEnabled(Model.excludeEnabled());
}

void TTaskForm::HelpButtonClick() {
    platform().helpTopic(kHelpTopic);
}

// ---------------------------------------------------------------- step 1

void TTaskForm::showFormulas() {
    const auto &rows = Model.formulas();
    FormulesIDGrid->setRowCount(static_cast<int>(rows.size()));
    for (size_t index = 0; index < rows.size(); ++index) {
        const int row = static_cast<int>(index);
        setModelRow(FormulesIDGrid, row, index);
        FormulesIDGrid->setID(row, rows[index].object);
    }
}

void TTaskForm::FormulesIDGridSetID(int row, void *) {
    const int index = modelRow(FormulesIDGrid, row);
    if (index < 0) return;
    const TaskFormulaRow &formula = Model.formulas()[static_cast<size_t>(index)];
    FormulesIDGrid->setCellImage(kFormulaKindColumn, row, formula.kind);
    FormulesIDGrid->setCellImage(kFormulaMarkColumn, row, markImage(formula.chosen));
    FormulesIDGrid->setCellText(kFormulaDescriptionColumn, row, formula.description);
    FormulesIDGrid->setCellText(kFormulaTextColumn, row, formula.formula);
}

void TTaskForm::FormulesIDGridClick() {
    if (FormulesIDGrid->CurrentColumn() != kFormulaMarkColumn) return;
    const int row = FormulesIDGrid->CurrentRow();
    const int index = modelRow(FormulesIDGrid, row);
    if (index < 0) return;
    Model.toggleFormula(index);
    FormulesIDGrid->setCellImage(kFormulaMarkColumn, row,
                                 markImage(Model.formulas()[static_cast<size_t>(index)].chosen));
    FormulesIDGrid->viewport()->update();
    UpdateButtons();
}

// ---------------------------------------------------------------- step 2

void TTaskForm::showLinks() {
    const auto &rows = Model.links();
    LinksIDGrid->setRowCount(static_cast<int>(rows.size()));
    for (size_t index = 0; index < rows.size(); ++index) {
        const int row = static_cast<int>(index);
        setModelRow(LinksIDGrid, row, index);
        LinksIDGrid->setID(row, rows[index].variable);
    }
    LinksIDGrid->viewport()->update();
}

void TTaskForm::LinksIDGridSetID(int row, void *) {
    const int index = modelRow(LinksIDGrid, row);
    if (index < 0) return;
    const TaskLinkRow &link = Model.links()[static_cast<size_t>(index)];
    LinksIDGrid->setCellImage(kLinkMarkColumn, row, markImage(link.chosen));
    LinksIDGrid->setCellText(kLinkDescriptionColumn, row, link.variableDescription);
    LinksIDGrid->setCellText(kLinkNameColumn, row, link.taskName);
    LinksIDGrid->setCellText(kLinkOwnerColumn, row, link.ownerDescription);
    LinksIDGrid->setCellText(kLinkFormulaColumn, row, link.formula);
}

void TTaskForm::LinksIDGridClick() {
    if (LinksIDGrid->CurrentColumn() != kLinkMarkColumn) return;
    const int row = LinksIDGrid->CurrentRow();
    const int index = modelRow(LinksIDGrid, row);
    if (index < 0) return;
    Model.toggleLink(index);
    LinksIDGrid->setCellImage(kLinkMarkColumn, row,
                              markImage(Model.links()[static_cast<size_t>(index)].chosen));
    LinksIDGrid->viewport()->update();
    UpdateButtons();
}

void TTaskForm::LinkSpeedButtonClick() {
    const std::optional<QString> refusal = Model.link();
    // The marks changed either way: those examined before a refusal are gone.
    for (int row = 0; row < LinksIDGrid->RowCount(); ++row) LinksIDGridSetID(row, LinksIDGrid->ID(row));
    LinksIDGrid->viewport()->update();
    if (refusal) platform().message(MessageKind::Error, *refusal);
    UpdateButtons();
}

// ---------------------------------------------------------------- step 3

void TTaskForm::showValueRows(TIDGrid *grid, const std::vector<TaskValueRow> &rows) {
    const int current = grid->CurrentRow();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t index = 0; index < rows.size(); ++index) {
        const int row = static_cast<int>(index);
        const TaskValueRow &value = rows[index];
        setModelRow(grid, row, index);
        grid->setID(row, value.variable);
        grid->setCellText(kValueNameColumn, row, value.texts.name);
        grid->setCellText(kValueDescriptionColumn, row, value.texts.description);
        grid->setCellText(kValueColumn, row, value.texts.value);
        grid->setCellText(kValueUnitColumn, row, value.texts.unit);
        grid->setRowEdited(row, value.editable);
    }
    if (grid->RowCount() > 0) grid->setCurrentRow(std::clamp(current, 0, grid->RowCount() - 1));
    grid->viewport()->update();
}

void TTaskForm::showValues() {
    showValueRows(VarsIDGrid, Model.sources());
    showValueRows(ResultIDGrid, Model.results());
}

void TTaskForm::VarsIDGridClick() {
    UpdateButtons();
}

void TTaskForm::ResultIDGridClick() {
    UpdateButtons();
}

void TTaskForm::ToResultSpeedButtonClick() {
    Model.toResult(modelRow(VarsIDGrid, VarsIDGrid->CurrentRow()));
    showValues();
    UpdateButtons();
}

void TTaskForm::ToVarsSpeedButtonClick() {
    Model.toSources(modelRow(ResultIDGrid, ResultIDGrid->CurrentRow()));
    showValues();
    UpdateButtons();
}

void TTaskForm::ExcludeSpeedButtonClick() {
    Model.exclude(modelRow(ResultIDGrid, ResultIDGrid->CurrentRow()));
    showValues();
    UpdateButtons();
}

void TTaskForm::CalcSpeedButtonClick() {
    const uint16_t code = Model.calculate();
    if (code == TaskModel::kNumericFailure)
        platform().message(MessageKind::Error, Model.numericFailure());
    else if (code != 0)
        ShowSolverError(code);
    showValueRows(ResultIDGrid, Model.results());
    UpdateButtons();
}

// ---------------------------------------------------------------- the run

void RunTask(QWidget *parent, const TImageList &images,
             const std::function<void(const Protocol &)> &showProtocol) {
    TTaskForm form(parent);
    form.setImageList(&images);
    // "Готово" after a failed calculation brings the wizard back as it was.
    while (platform().runModal(form) == QDialog::Accepted) {
        if (!form.model().Calculated()) form.CalcSpeedButtonClick();
        if (form.model().Calculated()) {
            showProtocol(*form.model().TaskProtocol());
            return;
        }
    }
}

}  // namespace tessarin
