/*
 * Builds the About dialog in one grid: the application icon spanning the first three rows, the
 * title in bold at one and a half times the label's font size, a fixed subtitle and a version row,
 * with a centered Close button across both columns beneath.
 */
#include "main/about_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "main/icons.h"

namespace tessarin {

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));

    auto *icon = new QLabel;
    icon->setPixmap(applicationIcon().pixmap(32, 32));
    NameLabel = new QLabel(applicationTitle());
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    QFont large = NameLabel->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.5);
    NameLabel->setFont(large);
    VersionLabel = new QLabel(QStringLiteral("1.0"));
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    CloseButton = new QPushButton(QStringLiteral("Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    // Close is the default button and accepts the dialog, so Enter dismisses it as well.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *version = new QHBoxLayout;
    version->addWidget(new QLabel(QStringLiteral("Версия: ")));
    version->addWidget(VersionLabel);
    version->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(NameLabel, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Справочник инженерных расчётов")), 1, 1);
    layout->addLayout(version, 2, 1);
    layout->addWidget(CloseButton, 3, 0, 1, 2, Qt::AlignCenter);
    // Fixed to the size hint only after every widget is in the grid, so the dialog cannot be
    // resized.
    setFixedSize(sizeHint());
}

}  // namespace tessarin
