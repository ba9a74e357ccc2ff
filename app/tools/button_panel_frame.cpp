#include "tools/button_panel_frame.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessarin {

namespace {

size_t slot(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

TButtonPanelFrame::TButtonPanelFrame(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ButtonPanelFrame"));
    Edit = new QLineEdit;
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMaxLength(kMaxExpressionLength);

    auto *keys = new QGridLayout;
    keys->setSpacing(3);
    for (const KeyDescription &description : keypadKeys()) {
        auto *button = new QToolButton;
        button->setObjectName(QLatin1String(description.name));
        button->setText(QLatin1String(description.caption));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumSize(48, 28);
        button->setFocusPolicy(Qt::NoFocus);  // typing stays in the edit
        if (isModeKey(description.key)) button->setCheckable(true);
        const Key key = description.key;
        connect(button, &QToolButton::clicked, this, [this, key] { Press(key); });
        keys->addWidget(button, description.row, description.column);
        buttons_[slot(key)] = button;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Edit);
    layout->addLayout(keys);
}

QString TButtonPanelFrame::Text() const {
    return Edit->text();
}

void TButtonPanelFrame::setText(const QString &text) {
    Edit->setText(text.left(kMaxExpressionLength));
    Edit->end(false);
}

void TButtonPanelFrame::Press(Key key) {
    if (const uint8_t bit = modeBit(key)) {
        mode_ ^= bit;
        buttons_[slot(key)]->setChecked((mode_ & bit) != 0);
        refreshCaptions();
        return;
    }
    setText(pressKey(Edit->text(), key, mode_));
}

QAbstractButton *TButtonPanelFrame::button(Key key) const {
    return buttons_[slot(key)];
}

void TButtonPanelFrame::refreshCaptions() {
    for (const KeyDescription &description : keypadKeys())
        if (isFunctionKey(description.key))
            buttons_[slot(description.key)]->setText(keyCaption(description.key, mode_));
}

}  // namespace tessarin
