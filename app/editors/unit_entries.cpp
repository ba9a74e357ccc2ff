#include "editors/unit_entries.h"

#include <algorithm>
#include <vector>

#include "editors/dimensions.h"
#include "editors/edit_loop.h"
#include "editors/measure_props_form.h"
#include "editors/quantity_props_form.h"
#include "editors/records.h"
#include "main/base_lists.h"
#include "platform/text.h"

namespace tessarin {

namespace {

const QString kNoRoom = QStringLiteral("В базе нет места для новых объектов этого вида");

QString quantityRefusal(const QString &name) {
    return QStringLiteral("Величина с названием \"%1\" уже существует").arg(name);
}

QString measureRefusal(const QString &mark, const QString &name) {
    return QStringLiteral("Единица с обозначением \"%1\" или наименованием \"%2\" уже существует")
        .arg(mark, name);
}

// ---- dimension classes ----

// The stored class of `exponents`; one is made and stored when the base has
// none (`made`).  Null only when the base can hold no more classes.
DimensionClass *classFor(const Exponents &exponents, bool &made) {
    made = false;
    if (DimensionClass *found = findDimensionClass(exponents)) return found;
    Owned<DimensionClass> created = newRecord<DimensionClass>();
    std::copy(exponents.begin(), exponents.end(), created->Exponent);
    if (!addToBase(okDimensionClass, created.get())) return nullptr;
    made = true;
    return created.release();
}

// A class that a quantity no longer refers to goes when nothing else uses
// it and it is not the class the quantity moved to.
void releaseClass(DimensionClass *previous, const DimensionClass *kept) {
    if (previous && previous != kept && !IsObjectUsed(okDimensionClass, previous))
        removeAndFree(okDimensionClass, previous);
}

// Stores the dialog's name and dimension into a stored quantity.
bool changeQuantity(Quantity &quantity, const QuantityProps &dialog) {
    bool made = false;
    DimensionClass *dimension = classFor(dialog.dimension(), made);
    if (!dimension) {
        refuse(kNoRoom);
        return false;
    }
    DimensionClass *previous = quantity.DimensionClass;
    std::copy(std::begin(dialog.workingCopy().Name), std::end(dialog.workingCopy().Name), quantity.Name);
    quantity.DimensionClass = dimension;
    releaseClass(previous, dimension);
    return true;
}

// Offers a new quantity to the base.  The class the caller gave only
// supplied the exponents; a refused quantity gets it back, and a class
// made for it goes again.
bool addQuantity(Quantity &quantity, const QuantityProps &dialog) {
    bool made = false;
    DimensionClass *dimension = classFor(dialog.dimension(), made);
    if (!dimension) {
        refuse(kNoRoom);
        return false;
    }
    DimensionClass *given = quantity.DimensionClass;
    std::copy(std::begin(dialog.workingCopy().Name), std::end(dialog.workingCopy().Name), quantity.Name);
    quantity.DimensionClass = dimension;
    if (addToBase(okQuantity, &quantity)) return true;
    quantity.DimensionClass = given;
    if (made) removeAndFree(okDimensionClass, dimension);
    refuse(quantityRefusal(dialog.name()));
    return false;
}

bool deleteQuantity(Quantity *&quantity) {
    if (!confirmDelete(EditedKind::Quantity, fieldText(quantity->Name))) return false;
    DimensionClass *dimension = quantity->DimensionClass;
    quantity->DimensionClass = nullptr;
    releaseClass(dimension, nullptr);
    removeAndFree(okQuantity, quantity);
    return true;
}

// ---- ties ----

// Ties the measure to the checked quantities of its dialog and unties it
// from the unchecked ones.  A measure that moved to another dimension (a
// composite unit) no longer serves the quantities of the one it left.
void tieQuantities(Measure &measure, const std::vector<MeasureProps::QuantityItem> &listed, bool isNew,
                   bool movedClass) {
    std::vector<Tie *> ties;
    if (!isNew)
        for (void *tie : selectChildren(okMeasure, &measure, okTie)) ties.push_back(static_cast<Tie *>(tie));
    auto tieOf = [&](const Quantity *quantity) {
        auto found = std::find_if(ties.begin(), ties.end(), [&](Tie *t) { return t->Quantity == quantity; });
        return found == ties.end() ? nullptr : *found;
    };
    auto isListed = [&](const Quantity *quantity) {
        return std::any_of(listed.begin(), listed.end(),
                           [&](const MeasureProps::QuantityItem &item) { return item.quantity == quantity; });
    };
    for (const MeasureProps::QuantityItem &item : listed) {
        Tie *tie = tieOf(item.quantity);
        if (item.checked && !tie) {
            Owned<Tie> added = newRecord<Tie>();
            added->Quantity = item.quantity;
            added->Measure = &measure;
            if (addToBase(okTie, added.get())) (void)added.release();
        } else if (!item.checked && tie) {
            removeAndFree(okTie, tie);
        }
    }
    if (movedClass)
        for (Tie *tie : ties)
            if (!isListed(tie->Quantity)) removeAndFree(okTie, tie);
}

void copyMeasureFields(Measure &target, const Measure &working) {
    std::copy(std::begin(working.Mark), std::end(working.Mark), target.Mark);
    std::copy(std::begin(working.Name), std::end(working.Name), target.Name);
    target.Coefficient = working.Coefficient;
    target.DimensionClass = working.DimensionClass;
}

}  // namespace

bool editQuantity(EditMode mode, Quantity *&quantity) {
    if (!quantity) return false;
    if (mode == EditMode::Delete) return deleteQuantity(quantity);
    TQuantityPropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Quantity));
    form.Load(*quantity);
    if (mode == EditMode::Add) form.setAddMode(true);
    return runEditLoop(form, [&] {
        return mode == EditMode::Change ? changeQuantity(*quantity, form.model())
                                        : addQuantity(*quantity, form.model());
    });
}

bool editMeasure(EditMode mode, Quantity *&quantity, Measure *&measure) {
    if (!measure) return false;
    if (mode == EditMode::Delete) {
        if (!confirmDelete(EditedKind::Measure, fieldText(measure->Name))) return false;
        removeAndFree(okMeasure, measure);
        return true;
    }
    TMeasurePropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Measure));
    // A unit pasted under a quantity of another dimension becomes a unit of
    // that quantity: it starts from the source's texts, in the quantity's
    // dimension class, serving the quantity, as a new unit would.
    Measure source = *measure;
    const bool moved = mode == EditMode::Duplicate && quantity && quantity->DimensionClass &&
                       quantity->DimensionClass != measure->DimensionClass;
    if (moved) source.DimensionClass = quantity->DimensionClass;
    // The stored record itself is loaded otherwise: its ties check the
    // quantities it serves.
    form.Load(moved ? source : *measure);
    if (mode == EditMode::Create || moved) form.LoadQuantity(quantity);
    if (mode == EditMode::Add) form.LoadForAdd(quantity);

    // A duplicate is a new record; the source stays as it is.
    Owned<Measure> duplicate;
    if (mode == EditMode::Duplicate) duplicate = newRecord<Measure>();
    Measure &target = duplicate ? *duplicate : *measure;
    const DimensionClass *previousClass = measure->DimensionClass;
    const bool change = mode == EditMode::Change;
    const bool stored = runEditLoop(form, [&] {
        const MeasureProps &dialog = form.model();
        copyMeasureFields(target, dialog.workingCopy());
        if (change || addToBase(okMeasure, &target)) return true;
        refuse(measureRefusal(dialog.mark(), dialog.name()));
        return false;
    });
    if (!stored) return false;
    if (duplicate) measure = duplicate.release();
    tieQuantities(target, form.model().quantities(), !change,
                  change && target.DimensionClass != previousClass);
    return true;
}

}  // namespace tessarin
