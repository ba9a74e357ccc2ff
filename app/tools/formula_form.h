// TFormulaForm: a formula typed with the keypad.  The caller puts the text
// in, and reads it back after OK; nothing is parsed here.
#pragma once

#include <QDialog>

class QPushButton;

namespace tessarin {

class TButtonPanelFrame;

class TFormulaForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFormulaForm(QWidget *parent = nullptr);

    void setFormula(const QString &text);
    QString formula() const;
    TButtonPanelFrame *keypad() const { return ButtonPanelFrame; }

  private:
    TButtonPanelFrame *ButtonPanelFrame;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

// Shows the dialog over `text`; on OK `text` takes what the user typed and
// the answer is true, otherwise `text` stays as it was.
bool RunFormula(QString &text, QWidget *parent = nullptr);

}  // namespace tessarin
