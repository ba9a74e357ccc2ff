// The frame the formula and complex dialogs share: their fields with the
// "Список переменных" button beneath them and the picture beside, the
// variable list below, then OK, "Отмена" and "Справка".
#pragma once

#include <QString>

#include "dialogs/dialog_kit.h"

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace tessarin {

class TPictureFrame;
class TVarsFrame;

struct ObjectDialogParts {
    QPushButton *VarsButton;
    TPictureFrame *PictureFrame;
    DialogButtons buttons;
};

// Lays `fields` and `vars` out on `dialog`.  `fieldsStretch` keeps the fields
// at the top when none of them grows (the formula's edits; a complex's
// formula grid takes the room itself).
ObjectDialogParts layOutObjectDialog(QDialog &dialog, QVBoxLayout *fields, TVarsFrame *vars,
                                     const QString &helpTopic, bool fieldsStretch);

}  // namespace tessarin
