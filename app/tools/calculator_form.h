// TCalculatorForm: the keypad under a tool bar of copy, paste, help and
// exit, and "=" evaluating the expression through the engine.
#pragma once

#include <QDialog>

class QAction;
class QPushButton;
class QToolBar;

namespace tessarin {

class TButtonPanelFrame;

class TCalculatorForm : public QDialog {
    Q_OBJECT
  public:
    // `clipboardTextLength` is the program's: a copy here sets it, as the
    // main window's copy of a value does.
    explicit TCalculatorForm(int &clipboardTextLength, QWidget *parent = nullptr);

    TButtonPanelFrame *keypad() const { return ButtonPanelFrame; }

    void EqualsButtonClick();
    void CopyActionExecute();
    void PasteActionExecute();
    void HelpActionExecute();
    void ExitActionExecute();

  private:
    int &clipboardTextLength_;
    QToolBar *ToolBar;
    QAction *CopyAction, *PasteAction, *HelpAction, *ExitAction;
    TButtonPanelFrame *ButtonPanelFrame;
    QPushButton *EqualsButton;
};

// Shows the calculator modally.
void RunCalculator(int &clipboardTextLength, QWidget *parent = nullptr);

}  // namespace tessarin
