// TUnitsPropsForm: the composite-unit dialog ("Составная единица"), a thin
// form over UnitsProps.  It borrows the measure dialog's composite unit.
#pragma once

#include <QDialog>

#include "editors/units_props.h"

class QLineEdit;
class QPushButton;

namespace tessarin {

class TIDComboBox;
class TIDRadioGroup;
class TRealEdit;

class TUnitsPropsForm : public QDialog {
    Q_OBJECT
  public:
    TUnitsPropsForm(CompositeUnit *unit, const QString &mark, const QString &name, long double coefficient,
                    QWidget *parent = nullptr);

    const UnitsProps &model() const { return model_; }

  private:
    void UnitsIDComboBoxChange();
    void PrefixesIDRadioGroupClick();
    void showFields();

    UnitsProps model_;
    QLineEdit *MarkLabeledEdit, *NameLabeledEdit;
    TRealEdit *CoefficientRealEdit;
    TIDComboBox *UnitsIDComboBox;
    TIDRadioGroup *PrefixesIDRadioGroup;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
