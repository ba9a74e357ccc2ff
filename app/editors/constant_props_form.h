// The constant dialog: a constant's mark, name, value and the unit the
// value is given in.
#pragma once

#include <QDialog>

#include "editors/records.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class TieChoice;
class TRealEdit;
class TTieFrame;

class ConstantProperties {
  public:
    void load(const Constant &record);
    const Constant &workingCopy() const { return *working_; }
    // Cut to the fields' 25 and 127 characters.
    void setMark(const QString &text);
    void setName(const QString &text);
    void setValue(long double value) { working_->Value = value; }
    // Mark and name given and, when the value is measured, a quantity and a
    // measure chosen.
    bool okEnabled(const TieChoice &tie) const;

  private:
    Owned<Constant> working_ = newRecord<Constant>();
};

class TConstantPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TConstantPropsForm(QWidget *parent = nullptr);

    void load(const Constant &record);
    // Read by the constant's entry after OK: the mark, name and value, and
    // the tie the value is measured in (null for none).
    const Constant &workingCopy() const { return properties_.workingCopy(); }
    Tie *selectedTie() const;

    void MarkLabeledEditChange();
    void NameLabeledEditChange();
    void ValueRealEditChange();

  private:
    // The controls; each carries its name as its object name too.
    QLabel *MarkLabel, *NameLabel, *ValueLabel;
    QLineEdit *MarkLabeledEdit, *NameLabeledEdit;
    TRealEdit *ValueRealEdit;
    TTieFrame *TieFrame;
    QPushButton *OKButton, *CancelButton, *HelpButton;

    void updateOK();

    ConstantProperties properties_;
};

}  // namespace tessarin
