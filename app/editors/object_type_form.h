// "Тип объекта": what "Создать..." makes inside a group - a group, a
// complex or a formula.
//
// ObjectTypeChoice is the dialog without a screen; TObjectTypeForm shows it.
#pragma once

#include <QDialog>
#include <QStringList>

#include "base.h"

class QPushButton;

namespace tessarin {

class TIDRadioGroup;

class ObjectTypeChoice {
  public:
    // The items of "Выбор типа объекта", in order.
    static QStringList items();

    int index() const { return index_; }
    // Out of range chooses nothing.
    void setIndex(int index);
    // okGroup, okComplex or okFormula (item index + 1); okNone when nothing
    // is chosen.
    ObjectKind kind() const;

  private:
    int index_ = 0;  // the first item is preselected
};

class TObjectTypeForm : public QDialog {
    Q_OBJECT
  public:
    explicit TObjectTypeForm(QWidget *parent = nullptr);

    const ObjectTypeChoice &choice() const { return choice_; }

    void ObjectTypeRadioGroupClick();

  private:
    // The controls; each carries its name as its object name too.
    TIDRadioGroup *ObjectTypeRadioGroup;
    QPushButton *OKButton, *CancelButton, *HelpButton;

    ObjectTypeChoice choice_;
};

}  // namespace tessarin
