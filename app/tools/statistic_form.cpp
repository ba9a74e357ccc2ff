#include "tools/statistic_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "platform/platform.h"
#include "tools/statistic.h"

namespace tessarin {

namespace {

constexpr int kCaptionWidth = 318, kCountWidth = 107, kRowHeight = 17;

}  // namespace

TStatisticForm::TStatisticForm(const QString &baseName, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatisticForm"));
    setWindowTitle(QStringLiteral("Статистика"));

    BaseStaticText = new QLabel(baseName);
    BaseStaticText->setObjectName(QStringLiteral("BaseStaticText"));
    QFont bold = BaseStaticText->font();
    bold.setBold(true);
    BaseStaticText->setFont(bold);
    BaseStaticText->setTextFormat(Qt::PlainText);
    auto *base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("Текущая база: ")));
    base->addWidget(BaseStaticText, 1);

    StringGrid = new QTableWidget(kStatisticRows, 2);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    CloseButton = new QPushButton(QStringLiteral("&Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    setHelpContext(CloseButton, kCloseButtonContext);
    HelpButton = makeHelpButton(QStringLiteral("Statistic_Command"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(base);
    layout->addWidget(new QLabel(QStringLiteral("На текущий момент в базе данных:")));
    layout->addWidget(StringGrid);
    layout->addLayout(buttons);
    fillTable();
    fitTable();
    setFixedSize(sizeHint());
}

QString TStatisticForm::cellText(int row, int column) const {
    const QTableWidgetItem *item = StringGrid->item(row, column);
    return item ? item->text() : QString();
}

QString TStatisticForm::baseNameShown() const {
    return BaseStaticText->text();
}

void TStatisticForm::fillTable() {
    const auto rows = baseStatisticRows();
    for (int row = 0; row < kStatisticRows; ++row) {
        const StatisticRow &line = rows[static_cast<size_t>(row)];
        auto *caption = new QTableWidgetItem(line.caption);
        auto *count = new QTableWidgetItem(line.count);
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The heading row reads as the table's fixed row.
        if (row == 0)
            for (QTableWidgetItem *item : {caption, count}) item->setBackground(palette().button());
        StringGrid->setItem(row, 0, caption);
        StringGrid->setItem(row, 1, count);
    }
}

// The table's widths, unless a caption needs more in the screen's font.
void TStatisticForm::fitTable() {
    for (const auto &[column, width] : {std::pair{0, kCaptionWidth}, std::pair{1, kCountWidth}}) {
        StringGrid->resizeColumnToContents(column);
        StringGrid->setColumnWidth(column, std::max(width, StringGrid->columnWidth(column) + 8));
    }
    const int frame = 2 * StringGrid->frameWidth();
    StringGrid->setFixedSize(StringGrid->columnWidth(0) + StringGrid->columnWidth(1) + frame,
                             kStatisticRows * kRowHeight + frame);
}

void RunStatistics(const QString &baseName, QWidget *parent) {
    TStatisticForm form(baseName, parent);
    centreOnScreen(form);
    platform().runModal(form);
}

}  // namespace tessarin
