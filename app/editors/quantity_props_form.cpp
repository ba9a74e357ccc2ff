#include "editors/quantity_props_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "editors/labeled_edit.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

struct ExponentControl {
    const char *name;
    const char *caption;
};

// Storage order: L, M, T, I, Q, N, J, R, S.
constexpr std::array<ExponentControl, 9> kExponentControls = {{
    {"DLSpinEdit", "Длина (L):"},
    {"DMSpinEdit", "Масса (M):"},
    {"DTSpinEdit", "Время (T):"},
    {"DISpinEdit", "Сила тока (I):"},
    {"DQSpinEdit", "Температура (Q):"},
    {"DNSpinEdit", "Количество вещества (N):"},
    {"DJSpinEdit", "Сила света (J):"},
    {"DRSpinEdit", "Плоский угол (R):"},
    {"DSSpinEdit", "Телесный угол (S):"},
}};

}  // namespace

TQuantityPropsForm::TQuantityPropsForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QuantityPropsForm"));
    setHelpContext(this, kQuantityDialogContext);
    auto *layout = new QVBoxLayout(this);
    NameLabeledEdit = addLabeledEdit(layout, QStringLiteral("Название:"), QStringLiteral("NameLabeledEdit"),
                                     sizeof(Quantity::Name) - 1);
    connect(NameLabeledEdit, &QLineEdit::textChanged, this, &TQuantityPropsForm::NameLabeledEditChange);

    auto *box = new QGroupBox(QStringLiteral("Размерность:"));
    auto *exponents = new QFormLayout(box);
    for (size_t i = 0; i < kExponentControls.size(); ++i) {
        auto *spin = new QSpinBox;
        spin->setObjectName(QLatin1String(kExponentControls[i].name));
        spin->setRange(QuantityProps::kMinExponent, QuantityProps::kMaxExponent);
        const int index = static_cast<int>(i);
        connect(spin, &QSpinBox::valueChanged, this,
                [this, index](int value) { model_.setExponent(index, value); });
        exponents->addRow(QString::fromUtf8(kExponentControls[i].caption), spin);
        spinEdits_[i] = spin;
    }
    layout->addWidget(box);

    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("QuantityEditor_Command"));
    layout->addLayout(buttons.row);
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;
    CancelButton->setText(QStringLiteral("&Отмена"));
    refreshRules();
}

void TQuantityPropsForm::Load(const Quantity &quantity) {
    model_.Load(quantity);
    const QSignalBlocker quiet(NameLabeledEdit);
    NameLabeledEdit->setText(model_.name());
    for (size_t i = 0; i < spinEdits_.size(); ++i) {
        const QSignalBlocker quietSpin(spinEdits_[i]);
        spinEdits_[i]->setValue(model_.exponent(static_cast<int>(i)));
    }
    refreshRules();
}

void TQuantityPropsForm::setAddMode(bool addMode) {
    model_.setAddMode(addMode);
    Qt::WindowFlags flags = windowFlags();
    if (addMode)
        flags = (flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint);
    setWindowFlags(flags);
    refreshRules();
}

void TQuantityPropsForm::reject() {
    if (model_.CancelEnabled()) QDialog::reject();
}

void TQuantityPropsForm::NameLabeledEditChange(const QString &text) {
    model_.setName(text);
    refreshRules();
}

void TQuantityPropsForm::refreshRules() {
    OKButton->setEnabled(model_.OKEnabled());
    CancelButton->setEnabled(model_.CancelEnabled());
    for (QSpinBox *spin : spinEdits_) spin->setEnabled(model_.ExponentsEnabled());
}

}  // namespace tessarin
