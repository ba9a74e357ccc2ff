#include "main/base_lists.h"

#include <memory>

#include "platform/text.h"
#include "solver.h"

namespace tessarin {

namespace {

ObjectList &sharedList() {
    static const auto list = std::make_unique<ObjectList>();
    return *list;
}

std::vector<void *> copied(const ObjectList &list) {
    return std::vector<void *>(list.Items, list.Items + list.Count);
}

}  // namespace

std::vector<void *> selectAll(ObjectKind kind) {
    ObjectList *list = &sharedList();
    SelectAll(kind, &list);
    return copied(*list);
}

std::vector<void *> selectChildren(ObjectKind parentKind, void *parent, ObjectKind childKind) {
    ObjectList *list = &sharedList();
    SelectChildren(parentKind, parent, childKind, &list);
    return copied(*list);
}

QString objectPath(ObjectKind kind, void *object) {
    // The library writes at most 65,535 characters and the zero byte.
    char *out = textBuffer();
    out[0] = 0;
    ObjectPath(kind, object, &out);
    return textBufferText();
}

char *textBuffer() {
    static const auto buffer = std::make_unique<char[]>(SOLVER_TEXT_BUFFER);
    return buffer.get();
}

char *resultTextBuffer() {
    static const auto buffer = std::make_unique<char[]>(SOLVER_TEXT_BUFFER);
    return buffer.get();
}

QString textBufferText() {
    return fromBase(textBuffer(), SOLVER_TEXT_BUFFER);
}

}  // namespace tessarin
