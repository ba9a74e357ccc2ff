// The variable dialog: one variable's description and unit, or, when the
// variable is taken for the stored constant of its mark, the constant's.
//
// VariableProperties is the dialog without a screen; TVarPropsForm shows
// it.  runVariableDialog is the whole of the variable's edit entry.
#pragma once

#include <QDialog>

#include "editors/editors.h"
#include "editors/records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class TieChoice;
class TTieFrame;

class VariableProperties {
  public:
    // Restricted: only another measure of the same quantity may be chosen.
    void load(const Variable &record, bool restricted);

    const Variable &workingCopy() const { return *working_; }
    // The stored constant of the same mark, or null.
    const Constant *constant() const { return constant_; }
    bool restricted() const { return restricted_; }

    // Cut to the field's 255 characters.
    void setDescription(const QString &text);
    // Checked: the variable is described and measured as the constant.
    void setConstant(bool checked);
    bool constantChecked() const { return constantChecked_; }

    bool constantEnabled() const { return constant_ && !restricted_; }
    bool descriptionEnabled() const { return !restricted_ && !constantChecked_; }
    // A restricted dialog is there to choose another measure, constant or not.
    bool tieEnabled() const { return restricted_ || !constantChecked_; }
    // With the unit measured, both a quantity and a measure must be chosen.
    bool okEnabled(const TieChoice &tie) const;

    // The description and the tie into `record`.
    void applyTo(Variable &record, Tie *selectedTie) const;

  private:
    Owned<Variable> working_ = newRecord<Variable>();
    const Constant *constant_ = nullptr;
    bool restricted_ = false;
    bool constantChecked_ = false;
};

class TVarPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TVarPropsForm(QWidget *parent = nullptr);

    void load(const Variable &record, bool restricted);
    const VariableProperties &properties() const { return properties_; }
    // After OK: the working copy and the tie frame's choice into `record`.
    void applyTo(Variable &record) const;

    void NameLabeledEditChange();
    void ConstantCheckBoxClick();

  private:
    // The controls; each carries its name as its object name too.
    QLabel *MarkLabel;
    QLabel *NameLabel;
    QLineEdit *NameLabeledEdit;
    QCheckBox *ConstantCheckBox;
    TTieFrame *TieFrame;
    QPushButton *OKButton, *CancelButton, *HelpButton;

    void updateControls();

    VariableProperties properties_;
};

// The variable's edit entry: the dialog over `record`, change (2) or
// restricted (3); on OK the record takes the description and the tie.
bool runVariableDialog(EditMode mode, Variable *record);

}  // namespace tessarin
