#include "main/object_state.h"

namespace tessarin {

void ObjectState::showLevel(ObjectRef level, std::vector<ObjectRef> rows) {
    level_ = level.kind == okNone ? ObjectRef{} : level;
    rows_ = std::move(rows);
    kinds_.clear();
    kinds_.reserve(rows_.size());
    for (const ObjectRef &row : rows_) kinds_.emplace(row.record, row.kind);
}

ObjectRef ObjectState::refOf(void *record) const {
    const auto found = record ? kinds_.find(record) : kinds_.end();
    return found == kinds_.end() ? ObjectRef{} : ObjectRef{found->second, record};
}

void ObjectState::setExpression(engine::ExpressionHandle expression) {
    collection_.reset();
    expression_ = std::move(expression);
}

void ObjectState::setCollection(engine::CollectionHandle collection) {
    expression_.reset();
    collection_ = std::move(collection);
}

void ObjectState::dropParsed() {
    expression_.reset();
    collection_.reset();
}

Protocol &ObjectState::newProtocol() {
    protocol_ = std::make_unique<Protocol>();
    return *protocol_;
}

Protocol &ObjectState::protocol() {
    return protocol_ ? *protocol_ : newProtocol();
}

void ObjectState::reset() {
    showLevel({}, {});
    dropParsed();
    resetSplit();
    clearClipboard();
    protocol_.reset();
}

}  // namespace tessarin
