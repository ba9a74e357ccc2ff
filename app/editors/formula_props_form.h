// TFormulaPropsForm: the formula dialog, a thin form over FormulaProps with
// the variable list and the picture frame.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/formula_props.h"
#include "editors/vars_frame.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessarin {

class TPictureFrame;

class TFormulaPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFormulaPropsForm(QWidget *parent = nullptr);

    void Load(Formula &formula);
    // Duplicate mode: the given variable copies describe the list's rows.
    void fillVariables(std::vector<Owned<Variable>> records);

    const FormulaProps &model() const { return model_; }
    FormulaProps &model() { return model_; }
    TVarsFrame &varsFrame() const { return *VarsFrame; }
    // The illustration to store; null for none.
    const Picture *picture() const;

    // Whether what the dialog holds may be stored after OK: a list not
    // built since the text last changed is built (a text that does not
    // parse has its message and is not ready); a list built before has its
    // dimensions checked unless they were.
    bool readyToStore();

  private:
    void DescriptionLabeledEditChange(const QString &text);
    void ContentLabeledEditChange(const QString &text);
    void FormulaSpeedButtonClick();
    void VarsButtonClick();
    void refreshRules();

    TVarsFrame *VarsFrame;
    RowsOf<TVarsFrame> rows_;
    FormulaProps model_;
    QLineEdit *DescriptionLabeledEdit, *ContentLabeledEdit;
    QToolButton *FormulaSpeedButton;
    QPushButton *VarsButton;
    TPictureFrame *PictureFrame;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
