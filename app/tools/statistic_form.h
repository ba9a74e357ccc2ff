// TStatisticForm: how many objects of each kind the open base holds.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tessarin {

class TStatisticForm : public QDialog {
    Q_OBJECT
  public:
    explicit TStatisticForm(const QString &baseName, QWidget *parent = nullptr);

    // The table's text at a row and column (0 captions, 1 counts).
    QString cellText(int row, int column) const;
    QString baseNameShown() const;

  private:
    void fillTable();
    void fitTable();

    QLabel *BaseStaticText;
    QTableWidget *StringGrid;
    QPushButton *CloseButton, *HelpButton;
};

// Shows the counts of the open base, named `baseName`, modally.
void RunStatistics(const QString &baseName, QWidget *parent = nullptr);

}  // namespace tessarin
