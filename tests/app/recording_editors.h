// Editors that answer instead of the dialogs and record what was asked.  An
// entry asked without an answer set fails the test rather than passing
// silently.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editors/editors.h"

namespace tessarin::testing {

class RecordingEditors : public Editors {
  public:
    RecordingEditors() { setEditors(this); }
    ~RecordingEditors() override { setEditors(nullptr); }
    RecordingEditors(const RecordingEditors &) = delete;
    RecordingEditors &operator=(const RecordingEditors &) = delete;

    // Every entry asked, in order, with the object it was given.
    struct Call {
        std::string entry;
        EditMode mode;
        void *object;
    };
    std::vector<Call> calls;

    // The answers, one per entry.
    std::function<bool(EditMode, Quantity *&)> onEditQuantity;
    std::function<bool(EditMode, Quantity *&, Measure *&)> onEditMeasure;
    std::function<bool(EditMode, Constant *&)> onEditConstant;
    std::function<bool(EditMode, Group *&)> onEditGroup;
    std::function<bool(EditMode, Formula *&, ObjectList *)> onEditFormula;
    std::function<bool(EditMode, Complex *&, ObjectList *, ObjectList *)> onEditComplex;
    std::function<bool(EditMode, Variable *&)> onEditVariable;
    std::function<bool(ObjectKind &)> onChooseObjectType;

    bool EditQuantity(EditMode mode, Quantity *&quantity) override {
        return answer("EditQuantity", mode, quantity, onEditQuantity, mode, quantity);
    }
    bool EditMeasure(EditMode mode, Quantity *&quantity, Measure *&measure) override {
        return answer("EditMeasure", mode, measure, onEditMeasure, mode, quantity, measure);
    }
    bool EditConstant(EditMode mode, Constant *&constant) override {
        return answer("EditConstant", mode, constant, onEditConstant, mode, constant);
    }
    bool EditGroup(EditMode mode, Group *&group) override {
        return answer("EditGroup", mode, group, onEditGroup, mode, group);
    }
    bool EditFormula(EditMode mode, Formula *&formula, ObjectList *variables) override {
        return answer("EditFormula", mode, formula, onEditFormula, mode, formula, variables);
    }
    bool EditComplex(EditMode mode, Complex *&complex, ObjectList *formulas, ObjectList *variables) override {
        return answer("EditComplex", mode, complex, onEditComplex, mode, complex, formulas, variables);
    }
    bool EditVariable(EditMode mode, Variable *&variable) override {
        return answer("EditVariable", mode, variable, onEditVariable, mode, variable);
    }
    bool ChooseObjectType(ObjectKind &kind) override {
        return answer("ChooseObjectType", EditMode::Create, nullptr, onChooseObjectType, kind);
    }

  private:
    template <typename Answer, typename... Args>
    bool answer(const char *entry, EditMode mode, void *object, Answer &answer, Args &&...args) {
        calls.push_back({entry, mode, object});
        if (!answer) {
            ADD_FAILURE() << "unexpected editor: " << entry;
            return false;
        }
        return answer(std::forward<Args>(args)...);
    }
};

}  // namespace tessarin::testing
