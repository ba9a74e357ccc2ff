#include "editors/edit_loop.h"

#include <QDialog>

#include "dialogs/dialog_kit.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

QString modeWord(EditMode mode) {
    switch (mode) {
        case EditMode::Create:
            return QStringLiteral("Создать ");
        case EditMode::Duplicate:
            return QStringLiteral("Дублировать ");
        case EditMode::Change:
            return QStringLiteral("Изменить ");
        case EditMode::Add:
            return QStringLiteral("Добавить ");
        case EditMode::Delete:
            return QStringLiteral("Удалить ");
    }
    return {};
}

QString kindWord(EditedKind kind) {
    switch (kind) {
        case EditedKind::Quantity:
            return QStringLiteral("величину");
        case EditedKind::Measure:
            return QStringLiteral("единицу");
        case EditedKind::Constant:
            return QStringLiteral("константу");
        case EditedKind::Group:
            return QStringLiteral("группу");
        case EditedKind::Formula:
            return QStringLiteral("формулу");
        case EditedKind::Complex:
            return QStringLiteral("комплекс");
    }
    return {};
}

}  // namespace

QString editCaption(EditMode mode, EditedKind kind) {
    return modeWord(mode) + kindWord(kind);
}

bool runEditLoop(QDialog &dialog, const std::function<bool()> &store) {
    focusFirstField(dialog);
    while (platform().runModal(dialog) == QDialog::Accepted)
        if (store()) return true;
    return false;
}

void refuse(const QString &text) {
    platform().message(MessageKind::Error, text);
}

bool confirmDelete(EditedKind kind, const QString &name) {
    return platform().ask(modeWord(EditMode::Delete) + kindWord(kind),
                          QStringLiteral("Вы хотите удалить %1 \"%2\"?").arg(kindWord(kind), name));
}

void removeAndFree(ObjectKind kind, void *object) {
    if (!object) return;
    RemoveFromBase(kind, &object);
    DisposeObject(&object);
}

}  // namespace tessarin
