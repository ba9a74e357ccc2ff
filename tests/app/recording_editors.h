// Editors that answer instead of the dialogs and record what was asked.  An
// entry asked without an answer set fails the test rather than passing
// silently.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editors/editors.h"
#include "editors/records.h"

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
    // The variable copies given for a duplicate pass to the dialog's variable
    // list, which frees them when it closes, whatever the answer.
    bool EditFormula(EditMode mode, Formula *&formula, ObjectList *variables) override {
        const bool stored = answer("EditFormula", mode, formula, onEditFormula, mode, formula, variables);
        freeRecords(variables);
        return stored;
    }
    bool EditComplex(EditMode mode, Complex *&complex, ObjectList *formulas, ObjectList *variables) override {
        const bool stored =
            answer("EditComplex", mode, complex, onEditComplex, mode, complex, formulas, variables);
        freeRecords(variables);
        return stored;
    }
    bool EditVariable(EditMode mode, Variable *&variable) override {
        return answer("EditVariable", mode, variable, onEditVariable, mode, variable);
    }
    bool ChooseObjectType(ObjectKind &kind) override {
        return answer("ChooseObjectType", EditMode::Create, nullptr, onChooseObjectType, kind);
    }

    // Frees every record of `list`, as a dialog frees the copies it was given.
    static void freeRecords(ObjectList *list) {
        if (!list) return;
        for (uint16_t i = 0; i < list->Count; ++i) DisposeObject(&list->Items[i]);
        list->Count = 0;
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

// What the real entries leave in the base once the user confirmed, for
// answers that store: the record added, a formula's or complex's picture
// replaced by a stored copy of its own, the formulas of a complex stored
// anew from the list, and a new variable stored for every described copy.
struct EntryStore {
    // The base's answer to the record, as the entry's loop asks it.
    template <class Record>
    static bool add(Record *record) {
        return AddToBase(kKindOf<Record>, record) == 0xFF;
    }
    // A delete answered yes: the object taken out and freed.
    template <class Record>
    static bool remove(Record *&record) {
        void *object = record;
        RemoveFromBase(kKindOf<Record>, &object);
        DisposeObject(&object);
        record = nullptr;
        return true;
    }
    static bool formula(Formula *formula, const ObjectList *variables) {
        if (!add(formula)) return false;
        formula->Picture = storedPicture(formula->Picture);
        storeVariables(variables, nullptr, formula);
        return true;
    }
    static bool complex(Complex *complex, const ObjectList *formulas, const ObjectList *variables) {
        if (!add(complex)) return false;
        complex->Picture = storedPicture(complex->Picture);
        for (uint16_t i = 0; formulas && i < formulas->Count; ++i) {
            const auto *row = static_cast<const Formula *>(formulas->Items[i]);
            auto *member = static_cast<Formula *>(NewObject(okFormula));
            std::copy(std::begin(row->Description), std::end(row->Description), member->Description);
            std::copy(std::begin(row->Content), std::end(row->Content), member->Content);
            member->Complex = complex;
            add(member);
        }
        storeVariables(variables, complex, nullptr);
        return true;
    }

  private:
    // The picture the dialog loaded is freed; a copy of it is stored.
    static Picture *storedPicture(Picture *loaded) {
        if (!loaded) return nullptr;
        auto *copy = static_cast<Picture *>(NewObject(okPicture));
        *copy = *loaded;
        void *old = loaded;
        RemoveFromBase(okPicture, &old);
        DisposeObject(&old);
        add(copy);
        return copy;
    }
    static void storeVariables(const ObjectList *variables, Complex *complex, Formula *formula) {
        for (uint16_t i = 0; variables && i < variables->Count; ++i) {
            const auto *row = static_cast<const Variable *>(variables->Items[i]);
            if (!row->Description[0] && !row->Tie) continue;
            auto *variable = static_cast<Variable *>(NewObject(okVariable));
            *variable = *row;
            variable->Complex = complex;
            variable->Formula = formula;
            add(variable);
        }
    }
};

}  // namespace tessarin::testing
