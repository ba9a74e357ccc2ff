// The task wizard's window "Решение задачи": three steps on one tab control
// over TaskModel, which holds everything the steps decide.
#pragma once

#include <QDialog>
#include <functional>

#include "controls/idcontrols.h"
#include "controls/imagelist.h"
#include "task/task_model.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace tessarin {

class TTaskForm : public QDialog {
    Q_OBJECT

  public:
    explicit TTaskForm(QWidget *parent = nullptr);
    ~TTaskForm() override;

    // The kind pictures and marks of both object lists (not owned).
    void setImageList(const TImageList *images);
    const TaskModel &model() const { return Model; }

    // "Расчёт"; RunTask also runs it for "Готово" when the task is not yet
    // calculated.
    void CalcSpeedButtonClick();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void FormCreate();
    void FormDestroy();
    void ForwardButtonClick();
    void BackButtonClick();
    void FormulesIDGridSetID(int row, void *object);
    void FormulesIDGridClick();
    void LinksIDGridSetID(int row, void *variable);
    void LinksIDGridClick();
    void LinkSpeedButtonClick();
    void VarsIDGridClick();
    void ResultIDGridClick();
    void ToResultSpeedButtonClick();
    void ToVarsSpeedButtonClick();
    void ExcludeSpeedButtonClick();
    void HelpButtonClick();
    void UpdateButtons();

    QWidget *createChooseSheet();
    QWidget *createLinksSheet();
    QWidget *createValuesSheet();
    QLayout *createButtons();
    void showStep();
    void showFormulas();
    void showLinks();
    void showValues();
    void showValueRows(TIDGrid *grid, const std::vector<TaskValueRow> &rows);

    QTabWidget *PageControl;
    TIDGrid *FormulesIDGrid, *LinksIDGrid, *VarsIDGrid, *ResultIDGrid;
    QToolButton *LinkSpeedButton, *ToResultSpeedButton, *ToVarsSpeedButton, *ExcludeSpeedButton,
        *CalcSpeedButton;
    QPushButton *ForwardButton, *BackButton, *CancelButton, *HelpButton;
    TaskModel Model;
};

// Runs the wizard until the user cancels it or a task is solved; a solved
// task's protocol is then shown through `showProtocol`.
void RunTask(QWidget *parent, const TImageList &images,
             const std::function<void(const Protocol &)> &showProtocol);

}  // namespace tessarin
