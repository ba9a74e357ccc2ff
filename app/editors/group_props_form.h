// The group dialog: a group's name.
#pragma once

#include <QDialog>

#include "editors/records.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class GroupProperties {
  public:
    // Name and parent.
    void load(const Group &record);
    const Group &workingCopy() const { return *working_; }
    // Cut to the field's 63 characters.
    void setName(const QString &text);
    bool okEnabled() const { return working_->Name[0] != '\0'; }

  private:
    Owned<Group> working_ = newRecord<Group>();
};

class TGroupPropsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TGroupPropsForm(QWidget *parent = nullptr);

    void load(const Group &record);
    // Read by the group's entry after OK.
    const Group &workingCopy() const { return properties_.workingCopy(); }

    void NameLabeledEditChange();

  private:
    // The controls; each carries its name as its object name too.
    QLabel *NameLabel;
    QLineEdit *NameLabeledEdit;
    QPushButton *OKButton, *CancelButton, *HelpButton;

    GroupProperties properties_;
};

}  // namespace tessarin
