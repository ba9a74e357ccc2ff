// TMeasurePropsForm: the measure dialog, a thin form over MeasureProps.  The
// composite-unit dialog opens from "С&войства..."; the quantity dialog (add
// mode) through the editors interface.
#pragma once

#include <QDialog>

#include "editors/measure_props.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class TIDCheckListBox;
class TRealEdit;

class TMeasurePropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TMeasurePropsForm(QWidget *parent = nullptr);

    void Load(const Measure &measure);
    void LoadQuantity(Quantity *quantity);
    void LoadForAdd(Quantity *quantity);

    const MeasureProps &model() const { return model_; }

    // Escape and the title bar's close do nothing in add mode.
    void reject() override;

  private:
    void MarkLabeledEditChange(const QString &text);
    void NameLabeledEditChange(const QString &text);
    void CoefficientRealEditChange();
    void CompoundCheckBoxClick(bool checked);
    void CompoundButtonClick();
    void QuantitiesIDCheckListBoxClickCheck(int index);
    void QuantitiesIDCheckListBoxAddID(int index, void *quantity);

    void showFields();
    void showQuantities();
    void refreshRules();

    MeasureProps model_;
    int shownGeneration_ = -1;
    bool filling_ = false;
    QLineEdit *MarkLabeledEdit, *NameLabeledEdit;
    TRealEdit *CoefficientRealEdit;
    QCheckBox *CompoundCheckBox;
    QPushButton *CompoundButton;
    QLabel *QuantitiesLabel;
    TIDCheckListBox *QuantitiesIDCheckListBox;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
