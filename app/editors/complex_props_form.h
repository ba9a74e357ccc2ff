// TComplexPropsForm: the complex dialog, a thin form over ComplexProps with
// the formula grid, the variable list and the picture frame.
#pragma once

#include <QDialog>
#include <vector>

#include "editors/complex_props.h"
#include "editors/vars_frame.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace tessarin {

class TIDGrid;
class TPictureFrame;

class TComplexPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TComplexPropsForm(QWidget *parent = nullptr);

    void Load(Complex &complex);
    // Duplicate mode: the rows become the given formulas', the list's rows
    // are described by the given variable copies.
    void LoadFormulas(const std::vector<const Formula *> &formulas);
    void fillVariables(std::vector<Owned<Variable>> records);

    const ComplexProps &model() const { return model_; }
    ComplexProps &model() { return model_; }
    TVarsFrame &varsFrame() const { return *VarsFrame; }
    const Picture *picture() const;

    // As the formula dialog's: the list built from the formulas as they
    // stand, or its dimensions checked.
    bool readyToStore();

  private:
    void DescriptionLabeledEditChange(const QString &text);
    void FormulaIDGridSetEditText(int column, int row, const QString &text);
    void AddSpeedButtonClick();
    void DeleteSpeedButtonClick();
    void FormulaSpeedButtonClick();
    void VarsButtonClick();
    void showRows();
    void refreshRules();

    TVarsFrame *VarsFrame;
    RowsOf<TVarsFrame> rows_;
    ComplexProps model_;
    QLineEdit *DescriptionLabeledEdit;
    QToolButton *AddSpeedButton, *DeleteSpeedButton, *FormulaSpeedButton;
    TIDGrid *FormulaIDGrid;
    QPushButton *VarsButton;
    TPictureFrame *PictureFrame;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
