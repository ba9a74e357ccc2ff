// The protocol window: the lines of one solution, read-only, with saving
// into a text file; beside them the same lines typeset as a document, to
// print or save as PDF.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QTabWidget;
class QTextBrowser;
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
    // The text form and the typeset document, one tab each; the document is
    // what "Печать..." and "Сохранить как PDF..." give.
    QTabWidget *ViewTabs;
    QTextBrowser *DocumentView;
    QToolButton *PrintSpeedButton, *PdfSpeedButton;
    QPushButton *CloseButton, *HelpButton;

    void FormCreate();
    void SaveSpeedButtonClick();
    void PrintSpeedButtonClick();
    void PdfSpeedButtonClick();
    void HelpButtonClick();

  private:
    // The name chosen in the save dialog, with `extension` added when none
    // was typed and the replacing of such a file confirmed; empty when the
    // user cancelled.
    QString chosenFileName(const QString &caption, const QString &filter, const QString &suggested,
                           const QString &extension);
};

}  // namespace tessarin
