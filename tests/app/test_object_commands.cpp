// The main window's commands that change the base and its clipboard, on a
// small base, with the editors answering in place of the dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <cstring>

#include "app/base_fixture.h"
#include "main/base_lists.h"
#include "main/object_copies.h"

namespace tessarin::testing {
namespace {

// Drives the main window's base-changing commands (new, duplicate, copy, paste, change, delete)
// through their QActions on a small fixture base, with the editors object standing in for the
// dialogs. Each test installs lambdas on editors.onEdit… that play the user's answer and then
// store or refuse the record through EntryStore, while editors.calls records which entries were
// asked. The fixture builds the base in SetUp, then at() or onPage() puts the window on a level or
// tab and calls RefreshCommands so that the actions' enabled states match before a trigger.
// Results are read back through rowObjects(), selectAll/selectChildren, the grids and
// state(form).Clipboard. The last test calls computeCommandStates on hand-built CommandInputs,
// without a window, comparing read-only against writable states.
const std::array<int8_t, 9> kLength = {1, 0, 0, 0, 0, 0, 0, 0, 0};

// Turns a fixed-size base field into a QString so it can be compared with literals.
QString text(const char *field) {
    return fromBase(field);
}

// True when the record is currently stored under that kind; used to prove that a record entered or
// left the base.
bool listed(ObjectKind kind, const void *record) {
    return isStored(kind, record);
}

// The kind of a stored group, complex or formula.
ObjectKind kindOf(const void *object) {
    for (ObjectKind kind : {okGroup, okComplex, okFormula})
        if (listed(kind, object)) return kind;
    return okNone;
}

// Two groups; in the first a formula with a picture and two described
// variables, and a complex with a picture, two formulas and a described
// variable; in the second one formula.  A quantity with two units and a
// constant for the other tabs.
class ObjectCommands : public WindowOnBase {
  protected:
    // The order matters: the dimension class precedes the quantity and measures, ties join the
    // quantity to each measure, and the constant and described variables refer to those ties.
    // refill() runs after every add so the window lists them, and the wait for an active window
    // lets the later setFocus calls decide which grid the commands act on.
    void SetUp() override {
        WindowOnBase::SetUp();
        length = addDimension(kLength);
        distance = addQuantity("Длина", length);
        metre = addMeasure("м", "метр", 1, length);
        kilometre = addMeasure("км", "километр", 1000, length);
        metreTie = addTie(distance, metre);
        kilometreTie = addTie(distance, kilometre);
        earth = addConstant("R", "Радиус Земли", 6371, kilometreTie);
        mechanics = addGroup("Механика");
        optics = addGroup("Оптика");
        // The arguments are name, content, group, complex and picture; a group formula has no
        // complex.
        speed = addFormula("Скорость", "v=s/t", mechanics, nullptr, addPicture());
        // Mark, name, owning complex, owning formula, tie: s belongs to the formula and is
        // described in metres.
        path = addVariable("s", "Путь", nullptr, speed, metreTie);
        // t has no tie, so the formula has one described variable and one bare one.
        addVariable("t", "Время", nullptr, speed);
        motion = addComplex("Движение", mechanics, addPicture());
        addFormula("Сумма", "a=b+c", nullptr, motion);
        addFormula("Удвоение", "b=2*c", nullptr, motion);
        // This variable belongs to the complex itself, not to either of its formulas.
        addVariable("c", "Параметр", motion, nullptr, metreTie);
        lens = addFormula("Линза", "D=1/f", optics);
        refill();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The formulas tab at `level`, `select` current, the focus in `focused`.
    void at(ObjectKind kind, void *level, void *select = nullptr, QWidget *focused = nullptr) {
        // With no selection, kindOf yields okNone, so only the level is shown.
        form->ShowLevel(kind, level, select, kindOf(select));
        (focused ? focused : ui(form).ObjectsIDGrid)->setFocus();
        // QAction::trigger does nothing on a disabled action, so the states are recomputed before
        // any trigger.
        form->RefreshCommands();
    }
    void onPage(QAction *tab) {
        // Triggering a tab action switches the page, which changes what the commands act on.
        tab->trigger();
        form->RefreshCommands();
    }
    // The records behind the object grid rows in order, for before/after comparisons.
    std::vector<void *> rowObjects() const {
        std::vector<void *> objects;
        for (const ObjectRef &row : state(form).rows()) objects.push_back(row.record);
        return objects;
    }
    // The entries asked, by name.
    std::vector<std::string> asked() const {
        std::vector<std::string> names;
        for (const auto &call : editors.calls) names.push_back(call.entry);
        return names;
    }

    // Pointers to records held by the base, set in SetUp; a test that removes one must not use it
    // afterwards.
    DimensionClass *length;
    Quantity *distance;
    Measure *metre, *kilometre;
    Tie *metreTie, *kilometreTie;
    Constant *earth;
    Group *mechanics, *optics;
    Formula *speed, *lens;
    Variable *path;
    Complex *motion;
};

// ---------------------------------------------------------------- create

TEST_F(ObjectCommands, CreateMakesTheKindOfTheLevelAndShowsItCurrent) {
    // One row per level: how the level is shown, what the type chooser answers, and which entries
    // must be asked, in order.
    struct Case {
        const char *what;
        ObjectKind levelKind;
        void *level;
        ObjectKind chosen;  // answered by "Тип объекта" at a group level
        std::vector<std::string> asked;
    };
    // A group at the top level is made without asking the type; at a group level the chooser is
    // asked first; at a complex level a formula is made directly.
    const Case cases[] = {
        {"top level: a group, without asking", okNone, nullptr, okNone, {"EditGroup"}},
        {"group level: the chosen complex",
         okGroup,
         mechanics,
         okComplex,
         {"ChooseObjectType", "EditComplex"}},
        {"group level: the chosen formula", okGroup, optics, okFormula, {"ChooseObjectType", "EditFormula"}},
        {"complex level: a formula of it", okComplex, motion, okNone, {"EditFormula"}},
    };
    // Records the record the entry was handed, so it can be matched against the current object
    // afterwards.
    void *made = nullptr;
    // At the top level a new group has no parent; the entry names it and stores it.
    editors.onEditGroup = [&](EditMode mode, Group *&group) {
        EXPECT_EQ(mode, EditMode::Create);
        EXPECT_EQ(group->Parent, nullptr);
        toField("Новая", group->Name, sizeof group->Name);
        made = group;
        return EntryStore::add(group);
    };
    // A new complex comes without formula or variable lists and inside the shown group; only the
    // mechanics case reaches it.
    editors.onEditComplex = [&](EditMode mode, Complex *&complex, ObjectList *formulas,
                                ObjectList *variables) {
        EXPECT_EQ(mode, EditMode::Create);
        EXPECT_EQ(formulas, nullptr);
        EXPECT_EQ(variables, nullptr);
        EXPECT_EQ(complex->Group, mechanics);
        toField("Новый", complex->Name, sizeof complex->Name);
        made = complex;
        return EntryStore::add(complex);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        editors.calls.clear();
        // The formula entry is set again in each iteration because it captures c and inComplex by
        // reference, and both are made anew in every pass.
        const bool inComplex = c.levelKind == okComplex;
        editors.onEditFormula = [&](EditMode mode, Formula *&formula, ObjectList *variables) {
            EXPECT_EQ(mode, EditMode::Create);
            EXPECT_EQ(variables, nullptr);
            // A formula of a complex belongs to no group.
            EXPECT_EQ(formula->Group, inComplex ? nullptr : c.level);
            EXPECT_EQ(formula->Complex, inComplex ? c.level : nullptr);
            toField("x=2*y", formula->Content, sizeof formula->Content);
            made = formula;
            return EntryStore::add(formula);
        };
        // Asked only at a group level; the other cases check that it was not called through the
        // asked list.
        editors.onChooseObjectType = [&](ObjectKind &kind) {
            kind = c.chosen;
            return true;
        };
        // No row is chosen, so the new record cannot be mistaken for one that was current before.
        at(c.levelKind, c.level);
        actions(form).NewAction->trigger();
        EXPECT_EQ(asked(), c.asked);
        EXPECT_EQ(form->currentObject(), made);
        // The window's reference to the new record carries the kind it is stored under.
        EXPECT_TRUE(listed(state(form).refOf(made).kind, made));
    }
}

// A false answer from the chooser ends the command: no edit entry is asked, the rows stay the same
// and motion stays current.
TEST_F(ObjectCommands, CancellingTheObjectTypeEndsCreateAtOnce) {
    editors.onChooseObjectType = [](ObjectKind &) { return false; };
    at(okGroup, mechanics, motion);
    const std::vector<void *> before = rowObjects();
    actions(form).NewAction->trigger();
    EXPECT_EQ(asked(), std::vector<std::string>({"ChooseObjectType"}));
    EXPECT_EQ(rowObjects(), before);
    EXPECT_EQ(form->currentObject(), motion);
}

// Whatever a command made and the base did not take is freed (the
// sanitizer build fails on a leak); nothing listed changes.
TEST_F(ObjectCommands, ARefusedEntryChangesNoListAndFreesWhatTheCommandMade) {
    // At a group level, create chooses a complex; duplicate follows the source's kind, so both the
    // complex and formula entries are reached.
    editors.onChooseObjectType = [](ObjectKind &kind) {
        kind = okComplex;
        return true;
    };
    editors.onEditComplex = [](EditMode, Complex *&, ObjectList *, ObjectList *) { return false; };
    editors.onEditFormula = [](EditMode, Formula *&, ObjectList *) { return false; };
    editors.onEditGroup = [](EditMode, Group *&) { return false; };
    // The measure entry makes its own record for a duplicate and leaves it
    // unstored after a refusal.
    editors.onEditMeasure = [](EditMode mode, Quantity *&, Measure *&measure) {
        // For a duplicate the entry allocates its own copy and then refuses, so the command must
        // dispose of it; the sanitizer build catches a leak here.
        if (mode == EditMode::Duplicate) measure = static_cast<Measure *>(NewObject(okMeasure));
        return false;
    };
    editors.onEditConstant = [](EditMode, Constant *&) { return false; };
    DimensionClass *started = nullptr;
    // Remembers the class record handed to a new quantity, to check later that it was never
    // stored.
    editors.onEditQuantity = [&](EditMode, Quantity *&quantity) {
        started = quantity->DimensionClass;
        return false;
    };
    struct Case {
        const char *what;
        QAction *tab, *command;
    };
    const auto &a = actions(form);
    const Case cases[] = {
        {"formulas, create", a.FormulaAction, a.NewAction},
        {"formulas, duplicate", a.FormulaAction, a.DoubleAction},
        {"units, create", a.MeasureAction, a.NewAction},
        {"units, duplicate", a.MeasureAction, a.DoubleAction},
        {"constants, create", a.ConstantsAction, a.NewAction},
        {"constants, duplicate", a.ConstantsAction, a.DoubleAction},
        {"quantities, create", a.QuantityEditAction, a.NewAction},
        {"quantities, duplicate", a.QuantityEditAction, a.DoubleAction},
    };
    // Snapshots of every list taken before any command, compared after all cases.
    const std::vector<void *> measures = selectAll(okMeasure), constants = selectAll(okConstant),
                              quantities = selectAll(okQuantity), classes = selectAll(okDimensionClass),
                              pictures = selectAll(okPicture);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        onPage(c.tab);
        // Each command runs twice: on the formulas tab once with motion and once with speed
        // current; on the other tabs with whatever row the grid holds.
        for (void *source : {static_cast<void *>(motion), static_cast<void *>(speed)}) {
            if (c.tab == a.FormulaAction) at(okGroup, mechanics, source);
            // Asserted because triggering a disabled action would be a silent no-op and the test
            // would pass without running the command.
            ASSERT_TRUE(c.command->isEnabled());
            c.command->trigger();
        }
        // Leaves the list tab before the next case opens its own.
        form->CloseBitBtnClick();
    }
    // Mechanics still shows only speed and motion, so no refused record was added.
    EXPECT_EQ(rowObjects().size(), 2u);
    EXPECT_EQ(selectAll(okMeasure), measures);
    EXPECT_EQ(selectAll(okConstant), constants);
    EXPECT_EQ(selectAll(okQuantity), quantities);
    EXPECT_EQ(selectAll(okDimensionClass), classes);
    EXPECT_EQ(selectAll(okPicture), pictures);
    // A new quantity starts from a class record of its own, not a stored one.
    EXPECT_FALSE(listed(okDimensionClass, started));
}

// ---------------------------------------------------------------- copy procedure

TEST_F(ObjectCommands, APastedFormulaBelongsToTheLevelWithItsOwnPictureAndVariables) {
    // Copy stores a reference to the source in the clipboard, not a copy; the copy is made at
    // paste time.
    at(okGroup, mechanics, speed);
    actions(form).CopyAction->trigger();
    ASSERT_EQ(state(form).Clipboard.object, (ObjectRef{okFormula, speed}));

    struct Case {
        const char *what;
        ObjectKind levelKind;
        void *level;
        void *group, *complex;
    };
    const Case cases[] = {
        {"into another group", okGroup, optics, optics, nullptr},
        {"into a complex", okComplex, motion, nullptr, motion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Formula *copy = nullptr;
        // Copies of the variables as handed, taken before the store can change the list.
        std::vector<Variable> handed;
        editors.onEditFormula = [&](EditMode mode, Formula *&formula, ObjectList *variables) {
            EXPECT_EQ(mode, EditMode::Duplicate);
            copy = formula;
            // The null check keeps the loop working if no variable list is handed.
            for (uint16_t i = 0; variables && i < variables->Count; ++i)
                handed.push_back(*static_cast<Variable *>(variables->Items[i]));
            return EntryStore::formula(formula, variables);
        };
        // Nothing is selected at the target level, so the paste depends only on the clipboard.
        at(c.levelKind, c.level, nullptr);
        ASSERT_TRUE(actions(form).PasteAction->isEnabled());
        actions(form).PasteAction->trigger();

        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, speed);
        EXPECT_EQ(copy->Group, c.group);
        EXPECT_EQ(copy->Complex, c.complex);
        EXPECT_EQ(text(copy->Content), "v=s/t");
        EXPECT_EQ(form->currentObject(), copy);
        // s and t are both handed, each already pointing to the copy rather than to speed.
        ASSERT_EQ(handed.size(), 2u);
        for (const Variable &variable : handed) EXPECT_EQ(variable.Formula, copy);
        EXPECT_EQ(selectChildren(okFormula, copy, okVariable).size(), 2u);
        // The source keeps its picture and variables; the copy has its own picture.
        EXPECT_NE(copy->Picture, speed->Picture);
        ASSERT_NE(copy->Picture, nullptr);
        // The picture is a separate record with the same PICTURE_SIZE bytes.
        EXPECT_EQ(std::memcmp(copy->Picture->Bits, speed->Picture->Bits, PICTURE_SIZE), 0);
        EXPECT_EQ(speed->Group, mechanics);
        EXPECT_EQ(selectChildren(okFormula, speed, okVariable).size(), 2u);
        // The clipboard still names the source, so the same formula can be pasted again.
        EXPECT_EQ(state(form).Clipboard.object, (ObjectRef{okFormula, speed}));
    }

    // Pasting the same formula again where it already is: the base refuses
    // it, and nothing of the refused copy stays.
    editors.onEditFormula = [](EditMode, Formula *&formula, ObjectList *variables) {
        return EntryStore::formula(formula, variables);
    };
    // Counts taken so a refused copy that left its picture or variables behind would show as a
    // larger count.
    const size_t pictures = selectAll(okPicture).size(), variables = selectAll(okVariable).size();
    at(okGroup, optics, nullptr);
    const std::vector<void *> before = rowObjects();
    actions(form).PasteAction->trigger();
    EXPECT_EQ(rowObjects(), before);
    EXPECT_EQ(selectAll(okPicture).size(), pictures);
    EXPECT_EQ(selectAll(okVariable).size(), variables);
}

// Lens is current in optics, yet the paste copies the clipboard's complex, not the current row.
TEST_F(ObjectCommands, APastedComplexCopiesTheClipboardsFormulasWhateverRowIsCurrent) {
    at(okGroup, mechanics, motion);
    actions(form).CopyAction->trigger();
    std::vector<QString> formulas;
    std::vector<Complex *> owners;
    QStringList variableMarks;
    Complex *copy = nullptr;
    // Every handed formula already names the new complex as its owner, and so does the complex's
    // own variable.
    editors.onEditComplex = [&](EditMode mode, Complex *&complex, ObjectList *formulaList,
                                ObjectList *variableList) {
        EXPECT_EQ(mode, EditMode::Duplicate);
        copy = complex;
        for (uint16_t i = 0; i < formulaList->Count; ++i) {
            const auto *formula = static_cast<const Formula *>(formulaList->Items[i]);
            formulas.push_back(text(formula->Content));
            owners.push_back(formula->Complex);
        }
        for (uint16_t i = 0; i < variableList->Count; ++i) {
            const auto *variable = static_cast<const Variable *>(variableList->Items[i]);
            variableMarks << text(variable->Mark);
            EXPECT_EQ(variable->Complex, complex);
        }
        return EntryStore::complex(complex, formulaList, variableList);
    };
    at(okGroup, optics, lens);
    actions(form).PasteAction->trigger();

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Group, optics);
    // The formulas arrive in the source's order.
    EXPECT_EQ(formulas, std::vector<QString>({"a=b+c", "b=2*c"}));
    EXPECT_EQ(owners, std::vector<Complex *>({copy, copy}));
    EXPECT_EQ(variableMarks, QStringList({"c"}));
    EXPECT_EQ(form->currentObject(), copy);
    EXPECT_NE(copy->Picture, motion->Picture);
    EXPECT_EQ(selectChildren(okComplex, copy, okFormula).size(), 2u);
    EXPECT_EQ(selectChildren(okComplex, copy, okVariable).size(), 1u);
    // The source complex keeps its two formulas.
    EXPECT_EQ(selectChildren(okComplex, motion, okFormula).size(), 2u);
}

TEST_F(ObjectCommands, DuplicateKeepsTheCopyBesideItsSource) {
    Formula *copy = nullptr;
    editors.onEditFormula = [&](EditMode mode, Formula *&formula, ObjectList *variables) {
        EXPECT_EQ(mode, EditMode::Duplicate);
        copy = formula;
        // The entry alters the description and content before storing the copy.
        toField("Скорость средняя", formula->Description, sizeof formula->Description);
        toField("v=s/t+0", formula->Content, sizeof formula->Content);
        return EntryStore::formula(formula, variables);
    };
    at(okGroup, mechanics, speed);
    actions(form).DoubleAction->trigger();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Group, mechanics);
    EXPECT_EQ(form->currentObject(), copy);
    // Mechanics now shows speed, motion and the copy.
    EXPECT_EQ(rowObjects().size(), 3u);
}

// ---------------------------------------------------------------- the lists tabs

TEST_F(ObjectCommands, UnitsTabCommandsWorkOnTheCurrentQuantity) {
    // The units tab acts on the quantity chosen in its combo box; distance is the only one.
    onPage(actions(form).MeasureAction);
    Measure *made = nullptr;
    editors.onEditMeasure = [&](EditMode mode, Quantity *&quantity, Measure *&measure) {
        EXPECT_EQ(quantity, distance);
        if (mode == EditMode::Create) {
            // A new measure starts with the dimension class of the current quantity.
            EXPECT_EQ(measure->DimensionClass, length);
        }
        if (mode == EditMode::Duplicate) {
            // The entry is given the stored source and makes the new record.
            EXPECT_EQ(measure, kilometre);
            auto *copy = static_cast<Measure *>(NewObject(okMeasure));
            *copy = *measure;
            measure = copy;
        }
        // Different marks and names for the two new measures so both can be stored.
        toField(mode == EditMode::Create ? "см" : "мм", measure->Mark, sizeof measure->Mark);
        toField(mode == EditMode::Create ? "сантиметр" : "миллиметр", measure->Name, sizeof measure->Name);
        made = measure;
        // The measure is stored, then a tie joining it to the quantity.
        if (!EntryStore::add(measure)) return false;
        auto *tie = static_cast<Tie *>(NewObject(okTie));
        tie->Quantity = quantity;
        tie->Measure = measure;
        return EntryStore::add(tie);
    };
    for (QAction *command : {actions(form).NewAction, actions(form).DoubleAction}) {
        SCOPED_TRACE(command->objectName().toStdString());
        // Kilometre is selected before each command so that Duplicate copies it; Create ignores
        // the selection.
        ui(form).MeasuresIDGrid->SelectID(kilometre);
        command->trigger();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ui(form).MeasuresIDGrid->SelectedID(), made);
        EXPECT_TRUE(listed(okMeasure, made));
    }
    // Metre, kilometre, the new centimetre and the copied millimetre.
    EXPECT_EQ(ui(form).MeasuresIDGrid->RowCount(), 4);
    // Duplicating kilometre left the stored source unchanged.
    EXPECT_EQ(text(kilometre->Mark), "км");
}

TEST_F(ObjectCommands, AQuantityCommandShowsTheUnitsOfTheQuantityTheUnitsTabNames) {
    // A class whose exponents differ from length's, so the duplicate can be switched away from it.
    DimensionClass *mass = addDimension({0, 1, 0, 0, 0, 0, 0, 0, 0});
    DimensionClass *started = nullptr;
    editors.onEditQuantity = [&](EditMode mode, Quantity *&quantity) {
        started = quantity->DimensionClass;
        // The duplicate starts from the source's exponents in a record of its own.
        EXPECT_EQ(mode, EditMode::Duplicate);
        EXPECT_NE(started, length);
        // Compares all nine exponents byte for byte.
        EXPECT_EQ(std::memcmp(started->Exponent, length->Exponent, 9), 0);
        toField("Масса", quantity->Name, sizeof quantity->Name);
        quantity->DimensionClass = mass;
        return EntryStore::add(quantity);
    };
    onPage(actions(form).QuantityEditAction);
    ui(form).QuantitiesIDGrid->SelectID(distance);
    actions(form).DoubleAction->trigger();
    // The stored duplicate becomes the selected row of the quantities grid.
    auto *added = static_cast<Quantity *>(ui(form).QuantitiesIDGrid->SelectedID());
    ASSERT_NE(added, distance);
    EXPECT_EQ(text(added->Name), "Масса");
    EXPECT_EQ(distance->DimensionClass, length);
    EXPECT_FALSE(listed(okDimensionClass, started));
    // After closing, the units tab's combo names the new quantity, which has no ties and so no
    // unit rows.
    form->CloseBitBtnClick();
    EXPECT_EQ(ui(form).QuantityIDComboBox->SelectedID(), added);
    EXPECT_EQ(ui(form).MeasuresIDGrid->RowCount(), 0);
}

// ---------------------------------------------------------------- change and delete

TEST_F(ObjectCommands, ChangeEditsTheCurrentObjectInPlace) {
    // In Change mode the entry edits the record it is handed and returns true without storing
    // anything new.
    editors.onEditFormula = [](EditMode mode, Formula *&formula, ObjectList *variables) {
        EXPECT_EQ(mode, EditMode::Change);
        EXPECT_EQ(variables, nullptr);
        toField("Скорость равномерная", formula->Description, sizeof formula->Description);
        return true;
    };
    at(okGroup, mechanics, speed);
    actions(form).ChangeAction->trigger();
    EXPECT_EQ(form->currentObject(), speed);
    // The grid row is refreshed from the edited record.
    EXPECT_EQ(
        ui(form).ObjectsIDGrid->CellText(kObjectDescriptionColumn, ui(form).ObjectsIDGrid->CurrentRow()),
        "Скорость равномерная");

    // Earth is the only constant, so it is the current row once the constants tab opens.
    editors.onEditConstant = [this](EditMode mode, Constant *&constant) {
        EXPECT_EQ(mode, EditMode::Change);
        EXPECT_EQ(constant, earth);
        constant->Value = 6400;
        return true;
    };
    onPage(actions(form).ConstantsAction);
    actions(form).ChangeAction->trigger();
    EXPECT_EQ(ui(form).ConstantsIDGrid->CellText(kConstantValueColumn, 0), "6400");
}

// The clipboard never names an object that left the base.
TEST_F(ObjectCommands, DeletingTheClipboardsObjectOrWhatHoldsItEmptiesTheClipboard) {
    // Each delete asks the kind's entry, which here removes the record from the base.
    editors.onEditFormula = [](EditMode, Formula *&formula, ObjectList *) {
        return EntryStore::remove(formula);
    };
    editors.onEditGroup = [](EditMode, Group *&group) { return EntryStore::remove(group); };
    editors.onEditComplex = [](EditMode, Complex *&complex, ObjectList *, ObjectList *) {
        return EntryStore::remove(complex);
    };
    // Lenses sits inside optics and thin inside lenses, so deleting optics removes thin two levels
    // down.
    Group *lenses = addGroup("Линзы", optics);
    Formula *thin = addFormula("Тонкая линза", "1/f=1/a+1/b", lenses);
    Formula *member = static_cast<Formula *>(selectChildren(okComplex, motion, okFormula)[0]);
    struct Case {
        const char *what;
        ObjectRef copied;
        ObjectKind levelKind;
        void *level, *deleted;
        bool kept;
    };
    // The cases run in order on the same base: speed, motion, lens, mechanics and optics are
    // deleted in turn, and kept tells whether the clipboard should still name its object.
    const Case cases[] = {
        {"another object", {okFormula, lens}, okGroup, mechanics, speed, true},
        {"the complex holding it", {okFormula, member}, okGroup, mechanics, motion, false},
        {"the object itself", {okFormula, lens}, okGroup, optics, lens, false},
        {"another group", {okGroup, optics}, okNone, nullptr, mechanics, true},
        {"a group two levels above", {okFormula, thin}, okNone, nullptr, optics, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the clipboard directly, without the Copy command.
        state(form).copyObject(c.copied);
        at(c.levelKind, c.level, c.deleted);
        ASSERT_TRUE(actions(form).DeleteAction->isEnabled());
        actions(form).DeleteAction->trigger();
        // The deleted record is no longer stored under any kind.
        EXPECT_EQ(kindOf(c.deleted), okNone);
        EXPECT_EQ(bool(state(form).Clipboard.object), c.kept);
        // The first row is current.
        EXPECT_EQ(ui(form).ObjectsIDGrid->CurrentRow(), ui(form).ObjectsIDGrid->RowCount() > 0 ? 0 : -1);
    }
    // With the clipboard empty, Paste is off even at a level that could take a group.
    at(okNone, nullptr);
    EXPECT_FALSE(actions(form).PasteAction->isEnabled());
}

TEST_F(ObjectCommands, AChangedComplexDropsItsFormulaFromTheClipboard) {
    // Motion's first formula goes into the clipboard.
    Formula *member = static_cast<Formula *>(selectChildren(okComplex, motion, okFormula)[0]);
    state(form).copyObject({okFormula, member});
    // The entry stores a changed complex's formulas anew.
    editors.onEditComplex = [](EditMode, Complex *&complex, ObjectList *, ObjectList *) {
        // Each formula is removed and disposed, so a clipboard still naming one would point at
        // freed memory.
        for (void *formula : selectChildren(okComplex, complex, okFormula)) {
            RemoveFromBase(okFormula, &formula);
            DisposeObject(&formula);
        }
        return true;
    };
    at(okGroup, mechanics, motion);
    actions(form).ChangeAction->trigger();
    EXPECT_FALSE(state(form).Clipboard.object);
}

// ---------------------------------------------------------------- values

TEST_F(ObjectCommands, AValuePastesCutToTheLengthItWasCopiedWith) {
    // The focus in the source grid makes the commands act on values instead of objects.
    at(okGroup, mechanics, speed, ui(form).VarsIDGrid);
    const int sRow = 0, tRow = 1;  // the sources s and t of v=s/t
    ASSERT_EQ(ui(form).VarsIDGrid->ID(sRow), path);
    // A value of 15 characters; copying records that length along with the text.
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, sRow, "123456789012345");
    ui(form).VarsIDGrid->setCurrentRow(sRow);
    form->RefreshCommands();
    actions(form).CopyAction->trigger();
    EXPECT_EQ(platform.clipboard, "123456789012345");
    EXPECT_EQ(state(form).ClipboardKind(), okVariable);
    EXPECT_EQ(state(form).Clipboard.length, 15);

    // Another program puts a longer text there.
    platform.clipboard = "9876543210987654321";
    ui(form).VarsIDGrid->setCurrentRow(tRow);
    form->RefreshCommands();
    ASSERT_TRUE(actions(form).PasteAction->isEnabled());
    actions(form).PasteAction->trigger();
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, tRow), "987654321098765");

    // An empty clipboard pastes an empty value over the previous one.
    platform.clipboard.clear();
    actions(form).PasteAction->trigger();
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, tRow), "");

    // A value goes nowhere but into the source grid, and not into a row that
    // shows a constant.
    ui(form).ResultIDGrid->setFocus();
    form->RefreshCommands();
    EXPECT_FALSE(actions(form).PasteAction->isEnabled());
    ui(form).VarsIDGrid->setFocus();
    // A row that is not editable, as for a constant, takes no value either.
    ui(form).VarsIDGrid->setRowEdited(tRow, false);
    form->RefreshCommands();
    EXPECT_FALSE(actions(form).PasteAction->isEnabled());
}

TEST_F(ObjectCommands, UserModeLeavesOnlyTheValueAndUnitCommands) {
    // In user mode the object commands are hidden and Change is off on the objects grid.
    settings(form).UserMode = true;
    at(okGroup, mechanics, speed);
    for (QAction *command : {actions(form).CutAction, actions(form).NewAction, actions(form).DoubleAction,
                             actions(form).DeleteAction})
        EXPECT_FALSE(command->isVisible()) << command->objectName().toStdString();
    EXPECT_FALSE(actions(form).ChangeAction->isEnabled());
    // A hidden command does nothing even when called.
    form->NewActionExecute();
    form->DeleteActionExecute();
    EXPECT_TRUE(editors.calls.empty());

    // Change on a variable row picks another unit of its quantity.
    const int sRow = 0;
    ui(form).VarsIDGrid->setFocus();
    ui(form).VarsIDGrid->setCurrentRow(sRow);
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, sRow, "5");
    form->RefreshCommands();
    ASSERT_EQ(ui(form).VarsIDGrid->SelectedID(), path);
    editors.onEditVariable = [this](EditMode mode, Variable *&variable) {
        EXPECT_EQ(mode, EditMode::Add);
        variable->Tie = kilometreTie;
        return true;
    };
    ASSERT_TRUE(actions(form).ChangeAction->isEnabled());
    actions(form).ChangeAction->trigger();
    EXPECT_EQ(asked(), std::vector<std::string>({"EditVariable"}));
    // The value is converted to the new unit: 5 metres at factor 1, divided by kilometre's factor
    // 1000, gives 0.005.
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, sRow), "0.005");
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableUnitColumn, sRow), "км");
    EXPECT_TRUE(actions(form).CopyAction->isEnabled());
}

// ---------------------------------------------------------------- the rule

TEST(ObjectCommandStates, AReadOnlyBaseKeepsOnlyTheCommandsThatDoNotChangeIt) {
    // computeCommandStates is called directly, so no window or base is involved.
    struct Case {
        const char *what;
        CommandInputs in;
    };
    // Inputs for the formulas page: one row in each grid, a current formula at a group level, and
    // a clipboard of the given kind.
    const auto formulas = [](FormulaFocus focus, ObjectKind clipboard) {
        CommandInputs in;
        in.focus = focus;
        in.objectRows = 1;
        in.currentKind = okFormula;
        in.objectsHaveCurrentObject = true;
        in.levelKind = okGroup;
        in.sourceRows = 1;
        in.sourceCurrentHasVariable = true;
        in.sourceCurrentEditable = true;
        in.resultRows = 1;
        in.resultCurrentHasVariable = true;
        in.clipboardKind = clipboard;
        return in;
    };
    // Inputs for a list page; page 1 is units, 2 constants, 3 quantities, each with a clipboard of
    // its own kind.
    const auto grid = [](int page) {
        CommandInputs in;
        in.page = page;
        in.gridHasRows = in.gridHasCurrentObject = in.quantitySelected = true;
        in.clipboardKind = page == 1 ? okMeasure : page == 2 ? okConstant : okQuantity;
        return in;
    };
    const Case cases[] = {
        {"objects list", formulas(FormulaFocus::Objects, okFormula)},
        {"source grid", formulas(FormulaFocus::Source, okVariable)},
        {"result grid", formulas(FormulaFocus::Result, okVariable)},
        {"units", grid(1)},
        {"constants", grid(2)},
        {"quantities", grid(3)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CommandInputs readOnly = c.in;
        readOnly.readOnly = true;
        // The same inputs computed twice, differing only in readOnly.
        const CommandStates writable = computeCommandStates(c.in), locked = computeCommandStates(readOnly);
        // Page 0 is the formulas page; there only the objects focus counts as working on objects.
        const bool onObjects = c.in.page != 0 || c.in.focus == FormulaFocus::Objects;
        // What changes the base is off; what it was before stays otherwise.
        EXPECT_FALSE(locked.newEnabled || locked.doubleEnabled || locked.deleteEnabled || locked.cutEnabled);
        EXPECT_FALSE(locked.addBaseEnabled);
        // Change and paste stay as before on the value grids, since editing a value does not
        // change the base.
        EXPECT_EQ(locked.changeEnabled, onObjects ? false : writable.changeEnabled);
        EXPECT_EQ(locked.pasteEnabled, onObjects ? false : writable.pasteEnabled);
        EXPECT_EQ(locked.copyEnabled, writable.copyEnabled);
        EXPECT_EQ(locked.calcEnabled, writable.calcEnabled);
        // Add-base is on when writable on every page but quantities, so the check that it is off
        // when locked means something there.
        EXPECT_TRUE(writable.addBaseEnabled || c.in.page == 3);
    }
}

}  // namespace
}  // namespace tessarin::testing
