// TButtonPanelFrame: the keypad over its edit.  Which text a key appends
// and what it reads in each mode is keypad.h's; the frame only shows the
// keys and applies them.
#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

#include "tools/keypad.h"

class QAbstractButton;
class QLineEdit;

namespace tessarin {

class TButtonPanelFrame : public QFrame {
    Q_OBJECT
  public:
    explicit TButtonPanelFrame(QWidget *parent = nullptr);

    QString Text() const;
    // Replaces the expression, cut to the longest one, caret at its end.
    void setText(const QString &text);
    uint8_t Mode() const { return mode_; }

    // What a click on the key does.
    void Press(Key key);
    QAbstractButton *button(Key key) const;
    QLineEdit *edit() const { return Edit; }

  private:
    void refreshCaptions();

    QLineEdit *Edit;
    std::array<QAbstractButton *, 32> buttons_{};
    uint8_t mode_ = 0;
};

}  // namespace tessarin
