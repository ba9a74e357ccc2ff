#include "tools/find_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/cp1251validator.h"
#include "controls/idcontrols.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

enum ResultColumn { kKindColumn = 0, kNameColumn = 1, kMarkColumn = 2 };

QLineEdit *labeledEdit(const char *name, const QString &label, QVBoxLayout *into) {
    auto *caption = new QLabel(label);
    caption->setWordWrap(true);
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new Cp1251Validator(edit));
    caption->setBuddy(edit);
    into->addWidget(caption);
    into->addWidget(edit);
    return edit;
}

void setBold(QWidget *widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace

TFindForm::TFindForm(KindSet preset, const TImageList *kindImages, ShowObjectCall showObject, QWidget *parent)
    : QDialog(parent), showObject_(std::move(showObject)) {
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Поиск"));

    // The conditions page.
    ConditionsPage = new QWidget;
    auto *kinds = new QGroupBox(QStringLiteral("Тип объектов:"));
    auto *kindLayout = new QGridLayout(kinds);
    int index = 0;
    for (const FindKindBox &box : findKindBoxes()) {
        auto *check = new QCheckBox(box.caption);
        check->setObjectName(QLatin1String(box.name));
        const ObjectKind kind = box.kind;
        connect(check, &QCheckBox::toggled, this,
                [this, kind](bool checked) { KindCheckBoxClick(kind, checked); });
        kindLayout->addWidget(check, index % 4, index / 4);
        kindBoxes_.push_back(check);
        ++index;
    }
    auto *conditions = new QVBoxLayout(ConditionsPage);
    conditions->addWidget(kinds);
    NameLabeledEdit =
        labeledEdit("NameLabeledEdit",
                    QStringLiteral("Введите часть строки названия или описания (регистр не имеет значения):"),
                    conditions);
    MarkLabeledEdit = labeledEdit(
        "MarkLabeledEdit", QStringLiteral("Введите строку обозначения целиком (регистр имеет значение):"),
        conditions);
    conditions->addStretch();

    // The results page.
    ResultsPage = new QWidget;
    auto *found = new QLabel(QStringLiteral("Найдено объектов:"));
    CountLabel = new QLabel;
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    setBold(CountLabel, true);
    auto *count = new QHBoxLayout;
    count->addWidget(found);
    count->addWidget(CountLabel);
    count->addStretch();
    IDGrid = new TIDGrid;
    IDGrid->setObjectName(QStringLiteral("IDGrid"));
    IDGrid->Cols()[0].setKind(ckPicture);
    IDGrid->Cols().Add(QStringLiteral("Название или описание"));
    IDGrid->Cols().Add(QStringLiteral("Обозначение или формула"));
    IDGrid->setRowCount(0);
    IDGrid->setImageList(kindImages);
    IDGrid->horizontalHeader()->resizeSection(kKindColumn, 24);
    IDGrid->horizontalHeader()->resizeSection(kNameColumn, 300);
    IDGrid->horizontalHeader()->setStretchLastSection(true);
    connect(IDGrid, &TIDGrid::OnDblClick, this, [this] { GotoButtonClick(); });
    GotoButton = new QPushButton(QStringLiteral("Перейти"));
    GotoButton->setObjectName(QStringLiteral("GotoButton"));
    connect(GotoButton, &QPushButton::clicked, this, [this] { GotoButtonClick(); });
    auto *results = new QVBoxLayout(ResultsPage);
    results->addLayout(count);
    results->addWidget(IDGrid);
    auto *go = new QHBoxLayout;
    go->addStretch();
    go->addWidget(GotoButton);
    results->addLayout(go);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(ConditionsPage, QStringLiteral("Условия поиска"));
    PageControl->addTab(ResultsPage, QStringLiteral("Результаты поиска"));

    // Outside the pages.
    FindButton = new QPushButton(QStringLiteral("Поиск"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    setBold(FindButton, true);
    FindButton->setDefault(true);
    connect(FindButton, &QPushButton::clicked, this, [this] { FindButtonClick(); });
    CloseButton = new QPushButton(QStringLiteral("Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    setHelpContext(CloseButton, kCloseButtonContext);
    HelpButton = makeHelpButton(QStringLiteral("Find_Command"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FindButton);
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(620, 440);

    for (const FindKindBox &box : findKindBoxes())
        kindBox(box.kind)->setChecked((preset & kindBit(box.kind)) != 0);
    FindButton->setEnabled(model_.canFind());
    showConditions();
}

bool TFindForm::showsResults() const {
    return PageControl->isTabVisible(PageControl->indexOf(ResultsPage));
}

void TFindForm::setConditions(const QString &name, const QString &mark) {
    NameLabeledEdit->setText(name);
    MarkLabeledEdit->setText(mark);
}

void TFindForm::setKindChecked(ObjectKind kind, bool checked) {
    if (QCheckBox *box = kindBox(kind)) box->setChecked(checked);
}

QString TFindForm::foundCount() const {
    return CountLabel->text();
}

void TFindForm::KindCheckBoxClick(ObjectKind kind, bool checked) {
    model_.setKind(kind, checked);
    FindButton->setEnabled(model_.canFind());
}

void TFindForm::FindButtonClick() {
    if (showsResults()) {
        showConditions();
        return;
    }
    if (!model_.canFind()) return;
    model_.find(NameLabeledEdit->text(), MarkLabeledEdit->text());
    fillResults();
    showResults();
}

void TFindForm::GotoButtonClick() {
    void *object = IDGrid->SelectedID();
    const ObjectKind kind = model_.kindOf(object);
    if (!object || kind == okNone || !showObject_) return;
    showObject_(kind, object);
}

void TFindForm::showResults() {
    PageControl->setTabVisible(PageControl->indexOf(ResultsPage), true);
    PageControl->setCurrentWidget(ResultsPage);
    PageControl->setTabVisible(PageControl->indexOf(ConditionsPage), false);
    FindButton->setText(QStringLiteral("Заново"));
    setHelpContext(FindButton, kFindAgainButtonContext);
    IDGrid->setFocus();
}

void TFindForm::showConditions() {
    PageControl->setTabVisible(PageControl->indexOf(ConditionsPage), true);
    PageControl->setCurrentWidget(ConditionsPage);
    PageControl->setTabVisible(PageControl->indexOf(ResultsPage), false);
    model_.clear();
    IDGrid->setRowCount(0);
    CountLabel->clear();
    FindButton->setText(QStringLiteral("Поиск"));
    setHelpContext(FindButton, kFindButtonContext);
}

void TFindForm::fillResults() {
    const std::vector<FindResult> &results = model_.results();
    IDGrid->setUpdatesEnabled(false);
    IDGrid->setRowCount(static_cast<int>(results.size()));
    for (int row = 0; row < static_cast<int>(results.size()); ++row) {
        const FindResult &result = results[static_cast<size_t>(row)];
        IDGrid->setID(row, result.object);
        IDGrid->setCellImage(kKindColumn, row, result.kind);
        IDGrid->setCellText(kNameColumn, row, result.name);
        IDGrid->setCellText(kMarkColumn, row, result.mark);
    }
    if (!results.empty()) IDGrid->setCurrentRow(0);
    IDGrid->setUpdatesEnabled(true);
    CountLabel->setText(QString::number(results.size()));
}

QCheckBox *TFindForm::kindBox(ObjectKind kind) const {
    const std::span<const FindKindBox> boxes = findKindBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].kind == kind) return kindBoxes_[i];
    return nullptr;
}

void RunFind(KindSet preset, const TImageList *kindImages, ShowObjectCall showObject, QWidget *parent) {
    TFindForm form(preset, kindImages, std::move(showObject), parent);
    centreOnScreen(form);
    platform().runModal(form);
}

}  // namespace tessarin
