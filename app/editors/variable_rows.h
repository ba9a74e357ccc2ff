// What the formula and complex dialogs ask of the variable list they host:
// build it from their parsed text, rebuild it keeping what was described in
// the dialog, and let it go before the text it remembers is destroyed.  The
// forms hand over their TVarsFrame, tests a VariableList without a screen.
#pragma once

#include "base.h"
#include "solver.h"

namespace tessarin {

class VariableRows {
  public:
    virtual ~VariableRows() = default;
    virtual void build(Expression expression, Formula *source) = 0;
    virtual void build(Collection collection, Complex *source) = 0;
    virtual void rebuildKeeping(Collection collection, Complex *source) = 0;
    virtual void clear() = 0;
};

// The rows of any list with those four operations (VariableList, TVarsFrame).
template <class List>
class RowsOf : public VariableRows {
  public:
    explicit RowsOf(List &list) : list_(list) {}
    void build(Expression expression, Formula *source) override { list_.build(expression, source); }
    void build(Collection collection, Complex *source) override { list_.build(collection, source); }
    void rebuildKeeping(Collection collection, Complex *source) override {
        list_.rebuildKeeping(collection, source);
    }
    void clear() override { list_.clear(); }

  private:
    List &list_;
};

}  // namespace tessarin
