// TQuantityPropsForm: the quantity dialog, a thin form over QuantityProps.
#pragma once

#include <QDialog>
#include <array>

#include "editors/quantity_props.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tessarin {

class TQuantityPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TQuantityPropsForm(QWidget *parent = nullptr);

    void Load(const Quantity &quantity);
    // The quantity dialog in add mode: only the name can be given, and there
    // is no way out but OK.
    void setAddMode(bool addMode);

    const QuantityProps &model() const { return model_; }

    // Escape and the title bar's close do nothing in add mode.
    void reject() override;

  private:
    void NameLabeledEditChange(const QString &text);
    void refreshRules();

    QuantityProps model_;
    QLineEdit *NameLabeledEdit;
    // DLSpinEdit ... DSSpinEdit, in storage order.
    std::array<QSpinBox *, 9> spinEdits_{};
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
