// The measure dialog's model: a working copy of the measure (mark, name,
// coefficient, dimension class), the quantities of its dimension with the
// ones it serves checked, and, while "С&оставная единица" is checked, the
// parsed composite unit.
//
// The rules that enable the buttons are evaluated at the moments the user
// edits a field, clicks the quantity list or the composite box, not on every
// change: right after loading, OK stays disabled until the user acts.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base.h"
#include "editors/composite_unit.h"
#include "editors/dimensions.h"
#include "editors/records.h"

namespace tessarin {

class MeasureProps {
  public:
    // Runs the quantity dialog in add mode over a new quantity whose class
    // gives the wanted exponents; true when the quantity was named and stored.
    using AddQuantity = std::function<bool(Quantity *&quantity)>;

    struct QuantityItem {
        Quantity *quantity;
        bool checked;
    };

    explicit MeasureProps(AddQuantity addQuantity = {});
    ~MeasureProps();

    // The measure (stored, or a new record): its fields, the quantities of
    // its class and, checked, those it is tied to.  A new record's
    // coefficient of 0 shows as 1.
    void Load(const Measure &measure);
    // Create mode: the list becomes the quantities of `quantity`'s class,
    // `quantity` checked.
    void LoadQuantity(Quantity *quantity);
    // Add mode: the measure is made for `quantity`, which stays checked; the
    // list and "Отмена" are disabled.
    void LoadForAdd(Quantity *quantity);

    QString mark() const;
    QString name() const;
    long double coefficient() const { return working_->Coefficient; }
    // Each edit writes into the working copy (cut to 127 and 255
    // characters) and evaluates the rules.
    void setMark(const QString &mark);
    void setName(const QString &name);
    void setCoefficient(long double coefficient);

    const std::vector<QuantityItem> &quantities() const { return quantities_; }
    // Changes each time the list is refilled (not when marks change).
    int quantitiesGeneration() const { return generation_; }
    // A click on the list's item for `quantity`.
    void setChecked(Quantity *quantity, bool checked);

    bool compound() const { return composite_ != nullptr; }
    // A click on "С&оставная единица": checking runs the composite check,
    // which may show messages and the quantity dialog; unchecking drops the
    // composite unit.  The result is whether the box stays checked.
    bool setCompound(bool checked);
    // The composite unit kept for "С&войства..."; null when unchecked.
    CompositeUnit *composite() const { return composite_.get(); }
    // OK of the composite-unit dialog: its mark, name and coefficient.
    void takeComposite(const QString &mark, const QString &name, long double coefficient);

    bool OKEnabled() const { return okEnabled_; }
    bool CompoundEnabled() const { return compoundEnabled_; }
    bool PropertiesEnabled() const { return compound(); }
    bool QuantitiesEnabled() const { return !addMode_; }
    bool CancelEnabled() const { return !addMode_; }

    // What the edit entry stores: mark, name, coefficient and class.
    const Measure &workingCopy() const { return *working_; }
    const Exponents &dimension() const { return dimension_; }

  private:
    void evaluateRules();
    void fillQuantities(DimensionClass *dimension, bool checked);
    bool checkComposite();
    bool findComponents(CompositeUnit &unit, QByteArray &information) const;
    DimensionClass *classOfComposite(const CompositeUnit &unit, const QString &typedMark);

    AddQuantity addQuantity_;
    Owned<Measure> working_;
    Exponents dimension_{};
    std::vector<QuantityItem> quantities_;
    int generation_ = 0;
    std::unique_ptr<CompositeUnit> composite_;
    bool okEnabled_ = false;
    bool compoundEnabled_ = false;
    bool addMode_ = false;
};

// The entry that tells the composition what the measure `measure` is:
// "mark=name=coefficient=L,M,T,I,Q,N,J,R,S" in Windows-1251.
QByteArray unitInformation(const Measure &measure);

}  // namespace tessarin
