// The parameters dialog: the user mode and when the protocol opens by
// itself.  A thin form over ParamsModel: settings in, settings out.
#pragma once

#include <QDialog>

#include "main/params_model.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

namespace tessarin {

class TParamsForm : public QDialog {
    Q_OBJECT

  public:
    explicit TParamsForm(QWidget *parent = nullptr);

    void setSettings(const RunSettings &settings);
    RunSettings settings() const { return Model.settings(); }

    void HelpButtonClick();

  private:
    void showModel();

    ParamsModel Model;
    QCheckBox *UserModeCheckBox;
    QGroupBox *ReportViewRadioGroup;
    QButtonGroup *ReportViewButtons;
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

}  // namespace tessarin
