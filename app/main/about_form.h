// The About box.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tessarin {

// The application title: the main window's caption and the name in the
// About box.  Qt's display name is not used for it, since the desktop would
// append it to every dialog's and message box's caption.
inline QString applicationTitle() {
    return QStringLiteral("Тессарин");
}

class TAboutForm : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *NameLabel, *VersionLabel;
    QPushButton *CloseButton;
};

}  // namespace tessarin
