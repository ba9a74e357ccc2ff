// The protocol window: the lines of one solution, read-only, with saving
// into a text file.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessarin {

class TReportForm : public QDialog {
    Q_OBJECT

  public:
    explicit TReportForm(QWidget *parent = nullptr);

    // Replaces the shown text by `lines`, one per line.
    void setLines(const QStringList &lines);

    QPlainTextEdit *Memo;
    QToolButton *SaveSpeedButton;
    QPushButton *CloseButton, *HelpButton;

    void FormCreate();
    void SaveSpeedButtonClick();
    void HelpButtonClick();
};

}  // namespace tessarin
