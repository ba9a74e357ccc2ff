// TFindForm: the conditions page (kinds, name part, mark) and the results
// page, one showing at a time; "Перейти" and a double click show the
// current result on the main window while this window stays open.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "tools/find.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tessarin {

class TIDGrid;
class TImageList;

// The main window's ShowObject.
using ShowObjectCall = std::function<void(ObjectKind kind, void *object)>;

class TFindForm : public QDialog {
    Q_OBJECT
  public:
    TFindForm(KindSet preset, const TImageList *kindImages, ShowObjectCall showObject,
              QWidget *parent = nullptr);

    const FindModel &model() const { return model_; }
    bool showsResults() const;

    // Typed conditions, as the edits hold them.
    void setConditions(const QString &name, const QString &mark);
    void setKindChecked(ObjectKind kind, bool checked);

    void FindButtonClick();
    void GotoButtonClick();

    // The results grid and the count shown above it.
    const TIDGrid *resultsGrid() const { return IDGrid; }
    QString foundCount() const;

  private:
    void KindCheckBoxClick(ObjectKind kind, bool checked);
    void showResults();
    void showConditions();
    void fillResults();
    QCheckBox *kindBox(ObjectKind kind) const;

    FindModel model_;
    ShowObjectCall showObject_;
    QTabWidget *PageControl;
    QWidget *ConditionsPage, *ResultsPage;
    std::vector<QCheckBox *> kindBoxes_;
    QLineEdit *NameLabeledEdit, *MarkLabeledEdit;
    QLabel *CountLabel;
    TIDGrid *IDGrid;
    QPushButton *GotoButton, *FindButton, *CloseButton, *HelpButton;
};

// Shows the find window modally with the kinds of `preset` checked.
void RunFind(KindSet preset, const TImageList *kindImages, ShowObjectCall showObject,
             QWidget *parent = nullptr);

}  // namespace tessarin
