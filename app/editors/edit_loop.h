// What every edit entry shares: the dialog's caption, the loop that shows
// the dialog again after a refusal with what the user typed, the question
// before a delete, and taking records out of the base and freeing them.
#pragma once

#include <QString>
#include <functional>

#include "base.h"
#include "editors/editors.h"

class QDialog;

namespace tessarin {

// The object kinds as the captions and questions name them ("величину",
// "единицу", ...).
enum class EditedKind { Quantity, Measure, Constant, Group, Formula, Complex };

// The mode word and the kind word: "Создать величину", "Изменить формулу".
QString editCaption(EditMode mode, EditedKind kind);

// Shows `dialog` until `store` succeeds or the user closes it without OK.
// `store` runs after each OK; it says false after telling the user why the
// result cannot be stored (or when the dialog must be shown again for another
// reason), and the dialog comes back as the user left it.  True when the last
// OK was stored.
bool runEditLoop(QDialog &dialog, const std::function<bool()> &store);

// A refusal: an error box with `text`.
void refuse(const QString &text);

// "Вы хотите удалить величину "%s"?" and the like for `name`; true for
// "Да".  No is the default answer.
bool confirmDelete(EditedKind kind, const QString &name);

// Takes `object` (and what hangs on it) out of the base and frees it; null
// does nothing.
void removeAndFree(ObjectKind kind, void *object);
template <class Record>
void removeAndFree(ObjectKind kind, Record *&record) {
    removeAndFree(kind, static_cast<void *>(record));
    record = nullptr;
}

// AddToBase as a truth value.
inline bool addToBase(ObjectKind kind, void *object) {
    return AddToBase(kind, object) == 0xFF;
}

}  // namespace tessarin
