// The main window's object state in one plain object: the level the objects
// list shows and the typed references of its rows, the parsed current
// formula or complex with the flags of its split, the object clipboard and
// the last protocol.  The window owns one; every handler reads and changes
// it through the calls below, so each rule of the state lives in one place.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "base.h"
#include "engine/engine.h"
#include "main/protocol.h"

namespace tessarin {

// A base object and its kind, a code of the Base library (okGroup, ...).
struct ObjectRef {
    ObjectKind kind = okNone;
    void *record = nullptr;

    explicit operator bool() const { return record != nullptr; }
    template <typename Record>
    Record *as() const {
        return static_cast<Record *>(record);
    }
    bool operator==(const ObjectRef &) const = default;
};

// What the user last cut or copied: a base object of its kind, or, with
// kind okVariable and no record, a variable's value text of `length`
// characters put on the system clipboard.
struct ObjectClipboard {
    ObjectRef object;
    int length = 0;
};

class ObjectState {
  public:
    // ------------------------------------------------ level and current object

    // The level shown (kind okNone for the top level, else a group or a
    // complex) and the objects listed on it, each with its kind.
    void showLevel(ObjectRef level, std::vector<ObjectRef> rows);
    const ObjectRef &level() const { return level_; }
    const std::vector<ObjectRef> &rows() const { return rows_; }
    // The typed reference of a listed record; kind okNone for null or for a
    // record the level does not list.
    ObjectRef refOf(void *record) const;

    // ------------------------------------------------ the parsed current object

    // The current formula parsed (possibly solved for another variable), or
    // the current complex parsed (possibly solved for another split); at
    // most one of the two exists.
    Expression CurrentExpression() const { return expression_.get(); }
    Collection CurrentCollection() const { return collection_.get(); }
    void setExpression(engine::ExpressionHandle expression);
    void setCollection(engine::CollectionHandle collection);
    // Leaves the expression (the units and constants tabs do).
    void dropExpression() { expression_.reset(); }
    void dropParsed();

    // A new object was selected: its lists show its own split again.
    void resetSplit() { Transposed = SplitChanged = false; }
    // The formula shown is solved for another variable than its own result.
    bool Transposed = false;
    // The complex's variables were moved between the lists by the user.
    bool SplitChanged = false;

    // ------------------------------------------------ clipboard and protocol

    ObjectClipboard Clipboard;
    void clearClipboard() { Clipboard = {}; }
    // An object cut or copied; the length of the last copied value stays,
    // since the calculator's copy shares it.
    void copyObject(ObjectRef object) { Clipboard.object = object; }
    // A value text of `length` characters was put on the system clipboard.
    void copyValue(int length) { Clipboard = {{okVariable, nullptr}, length}; }
    // The code the command rule reads: the object's kind, 0 for nothing.
    ObjectKind ClipboardKind() const { return Clipboard.object.kind; }

    // The protocol of the last calculation on the formulas tab, null until one.
    const Protocol *LastProtocol() const { return protocol_.get(); }
    // A new, empty protocol in place of the last one.
    Protocol &newProtocol();
    // The last protocol, made empty first when there is none.
    Protocol &protocol();

    // Everything back to the start: no level rows, nothing parsed, no clipboard,
    // no protocol.
    void reset();

  private:
    ObjectRef level_;
    std::vector<ObjectRef> rows_;
    std::unordered_map<const void *, ObjectKind> kinds_;
    engine::ExpressionHandle expression_;
    engine::CollectionHandle collection_;
    std::unique_ptr<Protocol> protocol_;
};

}  // namespace tessarin
