#include "editors/editors.h"

#include "editors/dialog_editors.h"

namespace tessarin {

namespace {

Editors *installed = nullptr;

Editors &programEditors() {
    static DialogEditors own;
    return own;
}

}  // namespace

Editors &editors() {
    return installed ? *installed : programEditors();
}

void setEditors(Editors *e) {
    installed = e;
}

}  // namespace tessarin
