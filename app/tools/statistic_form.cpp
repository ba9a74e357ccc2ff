#include "tools/statistic_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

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
    StringGrid->setColumnWidth(0, kCaptionWidth);
    StringGrid->setColumnWidth(1, kCountWidth);
    StringGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    StringGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * StringGrid->frameWidth();
    StringGrid->setFixedSize(kCaptionWidth + kCountWidth + frame, kStatisticRows * kRowHeight + frame);

    CloseButton = new QPushButton(QStringLiteral("&Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    HelpButton = new QPushButton(QStringLiteral("Справка"));
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("На текущий момент в базе данных:")));
    layout->addWidget(StringGrid);
    layout->addLayout(base);
    layout->addLayout(buttons);
    fillTable();
    setFixedSize(sizeHint());
}

QString TStatisticForm::cellText(int row, int column) const {
    const QTableWidgetItem *item = StringGrid->item(row, column);
    return item ? item->text() : QString();
}

QString TStatisticForm::baseNameShown() const {
    return BaseStaticText->text();
}

void TStatisticForm::HelpButtonClick() {
    platform().helpTopic(QStringLiteral("Statistic_Command"));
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

void RunStatistics(const QString &baseName, QWidget *parent) {
    TStatisticForm form(baseName, parent);
    platform().runModal(form);
}

}  // namespace tessarin
