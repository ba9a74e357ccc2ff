#include "main/base_lists.h"

#include <memory>

#include "engine/engine.h"
#include "platform/text.h"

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
    return fromBase(engine::outputText([&](char **out) { ObjectPath(kind, object, out); }));
}

}  // namespace tessarin
