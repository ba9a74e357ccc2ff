// The program's edit entries end to end: each dialog driven as a user
// fills it, what the entry stores in the base, what it releases, and what a
// refusal, a cancel or a "Нет" leave behind.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <cstring>
#include <functional>

#include "app/units_fixture.h"
#include "controls/idcontrols.h"
#include "controls/realedit.h"
#include "editors/complex_props_form.h"
#include "editors/dimensions.h"
#include "editors/formula_props_form.h"
#include "editors/tie_frame.h"
#include "main/base_lists.h"
#include "textbase/textform.h"

namespace tessarin::testing {
namespace {

using Driver = std::function<int(QDialog &)>;

// Looks up a control of the dialog by its object name, searching every descendant, not only direct
// children. A missing control is recorded as a non-fatal failure that names the dialog's title,
// and the null pointer is still returned to the caller.
template <class Widget>
Widget *control(QDialog &dialog, const char *name) {
    Widget *found = dialog.findChild<Widget *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name << " in " << dialog.windowTitle().toStdString();
    return found;
}

// As the user types: the text changes, and it was edited.
void type(QDialog &dialog, const char *edit, const QString &text) {
    // Qt emits textEdited only for edits made through the widget, not for setText. So the signal
    // is emitted by hand here, which runs the dialog's handlers for user typing on top of the
    // plain text change.
    auto *line = control<QLineEdit>(dialog, edit);
    line->setText(text);
    emit line->textEdited(text);
}

QString textOf(QDialog &dialog, const char *edit) {
    // Reads the edit's current text, for example to check what a reopened dialog kept from the
    // previous attempt.
    return control<QLineEdit>(dialog, edit)->text();
}

// OK as the user can press it: only when it is enabled.
int pressOK(QDialog &dialog) {
    // A driver can accept only a dialog the user could accept. A disabled OK button fails the test
    // and yields Rejected, so the entry goes down its cancel path instead of storing anything.
    const bool enabled = control<QPushButton>(dialog, "OKButton")->isEnabled();
    EXPECT_TRUE(enabled) << "OK disabled in " << dialog.windowTitle().toStdString();
    return enabled ? QDialog::Accepted : QDialog::Rejected;
}

int cancel(QDialog &) {
    // Leaves the dialog untouched. It matches the Driver signature, so tests queue it directly
    // with drive(cancel).
    return QDialog::Rejected;
}

void setExponents(QDialog &dialog, const Exponents &exponents) {
    // The nine spin boxes in the order of the Exponents array, so exponents[0] goes to DLSpinEdit.
    // Exponents{2} therefore sets DL to 2 and every other box to 0, which is how the tests write
    // the exponents of an area.
    static const char *const names[9] = {"DLSpinEdit", "DMSpinEdit", "DTSpinEdit", "DISpinEdit", "DQSpinEdit",
                                         "DNSpinEdit", "DJSpinEdit", "DRSpinEdit", "DSSpinEdit"};
    for (int i = 0; i < 9; ++i)
        control<QSpinBox>(dialog, names[i])->setValue(exponents[static_cast<size_t>(i)]);
}

// A click on the quantity's mark in the measure dialog's list.
void setServed(QDialog &dialog, Quantity *quantity, bool checked) {
    auto *list = control<TIDCheckListBox>(dialog, "QuantitiesIDCheckListBox");
    // The check list is searched by the record pointer it holds as the row's ID, not by the row's
    // text.
    const int index = list->IndexOfID(quantity);
    // Inside a void helper, ASSERT only returns from this helper; the calling test keeps running
    // with the mark left as it was.
    ASSERT_GE(index, 0);
    list->setChecked(index, checked);
}

void choose(TIDComboBox *list, void *object) {
    // Finds the row whose ID is the given record; a record the list does not offer fails the
    // helper before any selection changes.
    const int index = list->IndexOfID(object);
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which QComboBox sends only for a user's choice. It
    // is emitted by hand so the dialog reacts as it would to a click, for example by refilling
    // dependent lists.
    emit list->activated(index);
}

// The variable dialog over the list's row `mark`, answered by `driver`.
void describe(QDialog &dialog, const char *mark) {
    // Scans column 0 for the mark. When several rows match, the last one stays current. When none
    // matches, the current row is left as it was and the button is still clicked.
    auto *grid = control<TIDGrid>(dialog, "VarsIDGrid");
    for (int row = 0; row < grid->RowCount(); ++row)
        if (grid->CellText(0, row) == QString::fromUtf8(mark)) grid->setCurrentRow(row);
    // The click opens the variable dialog inside this driver's call, so that nested dialog takes
    // the next queued driver.
    control<QPushButton>(dialog, "VarPropsButton")->click();
}

void addRow(QDialog &dialog, const QString &description, const QString &content) {
    // The new row's index is taken as RowCount() - 1, which relies on the add button appending the
    // row at the end of the grid.
    auto *grid = control<TIDGrid>(dialog, "FormulaIDGrid");
    // A grid with 2 rows grows to 3 rows, and the texts go into row 2.
    control<QToolButton>(dialog, "AddSpeedButton")->click();
    const int row = grid->RowCount() - 1;
    grid->SetEditText(ComplexProps::kDescriptionColumn, row, description);
    grid->SetEditText(ComplexProps::kContentColumn, row, content);
}

QStringList rowTexts(QDialog &dialog) {
    // Returns the content column of every row in grid order, so the retry tests can check that a
    // refused attempt kept its rows.
    auto *grid = control<TIDGrid>(dialog, "FormulaIDGrid");
    QStringList texts;
    for (int row = 0; row < grid->RowCount(); ++row)
        texts << grid->CellText(ComplexProps::kContentColumn, row);
    return texts;
}

template <class Record>
Record *made(ObjectKind kind) {
    // NewObject returns an untyped record of the given kind. The caller picks the matching Record
    // type and either hands the record to an entry that stores it or frees it with dispose.
    return static_cast<Record *>(NewObject(kind));
}

template <class Record>
void dispose(Record *record) {
    // DisposeObject takes the address of a pointer. Only this local copy's address is passed, so
    // the caller's variable cannot be changed through the call.
    void *object = record;
    DisposeObject(&object);
}

using Counts = std::array<int, 10>;

Counts counts() {
    // BaseStatistic fills the structure through a pointer to a pointer, so the local pointer is
    // passed by address.
    BaseStatistics statistics{};
    BaseStatistics *area = &statistics;
    BaseStatistic(&area);
    Counts result{};
    // Copies the first ten counters. The helpers below index them by kind - 1, so the first object
    // kind is counted at index 0.
    for (size_t i = 0; i < result.size(); ++i) result[i] = statistics.Count[i];
    return result;
}

int count(ObjectKind kind) {
    // One kind's number of records in the base, read from a fresh statistic on every call.
    return counts()[kind - 1];
}

// Counts with `kind` changed by `delta`.
Counts plus(Counts c, ObjectKind kind, int delta) {
    // The counts are taken by value, so the caller's snapshot stays as it was. Calls can be nested
    // to apply two deltas, for example one more quantity and zero or one more dimension class.
    c[kind - 1] += delta;
    return c;
}

QStringList marksOf(ObjectKind ownerKind, void *owner) {
    QStringList marks;
    // The marks of the variables stored under one owner, which is either a formula or a complex.
    for (void *object : selectChildren(ownerKind, owner, okVariable))
        marks << fieldText(static_cast<Variable *>(object)->Mark);
    // Sorted so that comparisons do not depend on the order in which records are stored.
    marks.sort();
    return marks;
}

QStringList contentsOf(Complex *complex) {
    QStringList texts;
    // Deliberately not sorted: the order in which selectChildren returns the formulas is compared
    // with the grid's row order.
    for (void *object : selectChildren(okComplex, complex, okFormula))
        texts << fieldText(static_cast<Formula *>(object)->Content);
    return texts;
}

// A picture that no record can hold: every byte differs from the one
// before it, far beyond the runs a record has room for.
QString writeStripedImage(const QString &path) {
    // Columns alternate between black and white every 8 pixels: x from 0 to 7 is black, 8 to 15 is
    // white, and so on across all 240 columns. The picture is saved as BMP at the path, and the
    // path is returned so it can be queued as a file-dialog answer.
    QImage image(240, 240, QImage::Format_RGB32);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) image.setPixel(x, y, (x / 8) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    image.save(path, "BMP");
    return path;
}

// The program's own editors over the units base.
class Dispatch : public UnitsOnBase {
  protected:
    void SetUp() override {
        // The base fixture runs first so the units base and its named records exist before the
        // editors are installed.
        UnitsOnBase::SetUp();
        setEditors(nullptr);
    }

    // Queues a driver. Each dialog an entry shows takes the next driver in order, so a test queues
    // one driver per expected dialog, including nested dialogs and dialogs reopened after a
    // refusal.
    void drive(Driver driver) { platform.dialogDrivers.push_back(std::move(driver)); }
    // The driver's checks run inside the entry; the title says which dialog.
    Driver titled(const char *title, Driver then) {
        // The title pointer and the wrapped driver are captured by value. The title must therefore
        // be a literal that outlives the queued call.
        return [title, then](QDialog &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title));
            return then(dialog);
        };
    }
    std::vector<Shown> errors() const {
        // platform.messages also records non-error messages, such as the dimension check's report,
        // so only Error messages are kept here.
        std::vector<Shown> shown;
        for (const Shown &message : platform.messages)
            if (message.kind == MessageKind::Error) shown.push_back(message);
        return shown;
    }
    static QString only(const std::vector<Shown> &messages) {
        // With no message, an empty string is returned so the comparison fails and shows the
        // expected text, rather than reading from an empty vector.
        EXPECT_EQ(messages.size(), 1u);
        return messages.empty() ? QString() : messages.front().text;
    }
};

// ---------------------------------------------------------------- quantities

TEST_F(Dispatch, NewQuantityIsFiledUnderTheStoredClassOfItsExponents) {
    // The first case's exponents are those of the fixture's length class, so the quantity is filed
    // under that stored record. The second case has no stored class, so the entry must make one.
    // With Объём the counts grow by one quantity and one class; with Ширина by one quantity only.
    const struct {
        const char *name;
        Exponents exponents;
        bool existing;  // the exponents of length; otherwise a class is made
    } cases[] = {
        {"Ширина", {1, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"Объём", {3, 0, 0, 0, 0, 0, 0, 0, 0}, false},
    };
    for (const auto &c : cases) {
        const Counts before = counts();
        // The given record exists only to carry exponents into the dialog. The entry must switch
        // the quantity to a stored class and leave this record unchanged.
        auto given = tessarin::newRecord<DimensionClass>();
        auto *quantity = made<Quantity>(okQuantity);
        quantity->DimensionClass = given.get();
        drive(titled("Создать величину", [&](QDialog &dialog) {
            type(dialog, "NameLabeledEdit", QString::fromUtf8(c.name));
            setExponents(dialog, c.exponents);
            return pressOK(dialog);
        }));
        // ASSERT inside the loop ends the whole test, so a failed case skips the cases after it.
        ASSERT_TRUE(editors().EditQuantity(EditMode::Create, quantity)) << c.name;
        EXPECT_EQ(fieldText(quantity->Name), QString::fromUtf8(c.name));
        ASSERT_NE(quantity->DimensionClass, given.get()) << "the caller's record only gave the exponents";
        EXPECT_EQ(exponentsOf(quantity->DimensionClass), c.exponents);
        EXPECT_EQ(exponentsOf(given.get()), Exponents{}) << "the caller's record is left as it was";
        if (c.existing) {
            EXPECT_EQ(quantity->DimensionClass, length);
        }
        // Holds for both cases: quantities +1, and dimension classes +1 for Объём or +0 for
        // Ширина.
        EXPECT_EQ(counts(), plus(plus(before, okQuantity, 1), okDimensionClass, c.existing ? 0 : 1))
            << c.name;
    }
}

TEST_F(Dispatch, ChangedQuantityReleasesItsPreviousClassOnlyWhenNothingUsesIt) {
    // An Exponents value such as {4} sets only the first exponent and leaves the other eight at
    // zero. Each case uses its own vector so that classes made by earlier cases do not interfere;
    // {1} is the stored length class. The previous class survives only when it is unchanged or a
    // measure still uses it.
    const struct {
        const char *what;
        Exponents before, after;
        bool measureShares;  // a measure of the previous class
        bool previousStays;
    } cases[] = {
        {"renamed only", {4}, {4}, false, true},
        {"moved to a new vector", {5}, {6}, false, false},
        {"moved to an existing class", {7}, {1}, false, false},
        {"moved while a measure keeps the class", {8}, {9}, true, true},
    };
    for (const auto &c : cases) {
        DimensionClass *previous = addDimension(c.before);
        Quantity *quantity = addQuantity(QString::fromUtf8(c.what), previous);
        // A measure of the previous class keeps that class alive after the quantity moves away
        // from it.
        if (c.measureShares) addMeasure(QString::fromUtf8(c.what), QStringLiteral("единица"), 1, previous);
        drive(titled("Изменить величину", [&](QDialog &dialog) {
            EXPECT_EQ(textOf(dialog, "NameLabeledEdit"), QString::fromUtf8(c.what));
            // The name is changed in every case, so the renamed-only case goes through the entry's
            // change path without changing its exponents.
            type(dialog, "NameLabeledEdit", QString::fromUtf8(c.what) + QStringLiteral(" (новое)"));
            setExponents(dialog, c.after);
            return pressOK(dialog);
        }));
        ASSERT_TRUE(editors().EditQuantity(EditMode::Change, quantity)) << c.what;
        EXPECT_EQ(fieldText(quantity->Name), QString::fromUtf8(c.what) + QStringLiteral(" (новое)"));
        // findDimensionClass returns the stored class for the new vector, whether the entry made
        // it or reused it.
        EXPECT_EQ(quantity->DimensionClass, findDimensionClass(c.after)) << c.what;
        EXPECT_EQ(findDimensionClass(c.before) != nullptr, c.previousStays) << c.what;
        // Only in the renamed-only case must the quantity keep the very same class record.
        if (c.previousStays && c.before == c.after) {
            EXPECT_EQ(quantity->DimensionClass, previous) << c.what;
        }
    }
}

TEST_F(Dispatch, RefusedQuantityKeepsTheDialogAndLeavesNothingBehind) {
    // The fixture already stores a quantity named Длина. Typing it in capitals must still be
    // refused, because the name check ignores case.
    const Counts before = counts();
    auto given = tessarin::newRecord<DimensionClass>();
    auto *quantity = made<Quantity>(okQuantity);
    quantity->DimensionClass = given.get();
    drive([](QDialog &dialog) {
        type(dialog, "NameLabeledEdit", QStringLiteral("ДЛИНА"));  // Длина, folded
        // A vector that no stored class has, so the refused attempt would have needed a class of
        // its own.
        setExponents(dialog, {2, 0, 0, 0, 0, 0, 0, 0, 1});
        return pressOK(dialog);
    });
    // After the refusal the dialog opens again with the user's name and exponents kept. This
    // second driver checks them and then gives up.
    drive([](QDialog &dialog) {
        EXPECT_EQ(textOf(dialog, "NameLabeledEdit"), QStringLiteral("ДЛИНА"));
        EXPECT_EQ(control<QSpinBox>(dialog, "DSSpinEdit")->value(), 1);
        return cancel(dialog);
    });
    EXPECT_FALSE(editors().EditQuantity(EditMode::Create, quantity));
    EXPECT_EQ(only(errors()), QStringLiteral("Величина с названием \"ДЛИНА\" уже существует"));
    // Equal counts mean neither the quantity nor any class made for {2,0,...,0,1} stayed in the
    // base.
    EXPECT_EQ(counts(), before) << "the class made for the refused quantity went with it";
    EXPECT_EQ(quantity->DimensionClass, given.get());
    // The refused quantity was never stored, so the test frees it.
    dispose(quantity);
}

// ---------------------------------------------------------------- measures

TEST_F(Dispatch, NewMeasureServesTheQuantityItWasMadeFor) {
    auto *measure = made<Measure>(okMeasure);
    // Setting the measure's class to distance's class gives the new unit the dimension of the
    // quantity it is made for.
    measure->DimensionClass = distance->DimensionClass;
    drive(titled("Создать единицу", [](QDialog &dialog) {
        const QWidget *focused = dialog.focusWidget();
        EXPECT_EQ(focused ? focused->objectName() : QString(), "MarkLabeledEdit")
            << "typing starts in the first field";
        // Exactly one quantity starts out checked. The ties checked below show that it is distance
        // and not lengthQuantity, even though both share the length class.
        EXPECT_EQ(control<TIDCheckListBox>(dialog, "QuantitiesIDCheckListBox")->CheckedCount(), 1);
        type(dialog, "MarkLabeledEdit", QStringLiteral("мм"));
        type(dialog, "NameLabeledEdit", QStringLiteral("миллиметр"));
        // The coefficient is set without emitting any signal.
        control<TRealEdit>(dialog, "CoefficientRealEdit")->setText(QStringLiteral("0.001"));
        return pressOK(dialog);
    }));
    ASSERT_TRUE(editors().EditMeasure(EditMode::Create, distance, measure));
    // The mark is looked up in the base's encoding, obtained with toBase.
    EXPECT_EQ(FindUniqueObject(okMeasure, toBase(QStringLiteral("мм")).constData(), nullptr, nullptr),
              measure);
    EXPECT_NEAR(double(measure->Coefficient), 0.001, 1e-15);
    EXPECT_NE(findTie(distance, measure), nullptr);
    // No tie to lengthQuantity: the new unit serves only the quantity that was checked, not every
    // quantity of its class.
    EXPECT_EQ(findTie(lengthQuantity, measure), nullptr);
}

TEST_F(Dispatch, UncheckingAQuantityRemovesExactlyThatTie) {
    // In the fixture metre is tied to both lengthQuantity and distance. The constant is measured
    // in the distance tie that is about to be removed.
    Tie *kept = findTie(lengthQuantity, metre);
    Constant *constant =
        addConstant(QStringLiteral("d0"), QStringLiteral("Шаг"), 2, findTie(distance, metre));
    const Counts before = counts();
    drive(titled("Изменить единицу", [this](QDialog &dialog) {
        setServed(dialog, distance, false);
        return pressOK(dialog);
    }));
    ASSERT_TRUE(editors().EditMeasure(EditMode::Change, lengthQuantity, metre));
    EXPECT_EQ(findTie(distance, metre), nullptr);
    EXPECT_EQ(findTie(lengthQuantity, metre), kept);
    // Exactly one tie fewer, and no other kind of record changes.
    EXPECT_EQ(counts(), plus(before, okTie, -1));
    // Removing the tie also clears the constant's reference to it.
    EXPECT_EQ(constant->Tie, nullptr) << "a constant measured in the removed tie has no unit";
}

TEST_F(Dispatch, DuplicatedMeasureIsANewRecordAndTheSourceStaysAsItWas) {
    Measure *source = metre;
    // The first OK keeps the source's mark м and name метр, so the duplicate is refused.
    // Unchecking distance here must survive the reopening of the dialog.
    drive(titled("Дублировать единицу", [this](QDialog &dialog) {
        setServed(dialog, distance, false);
        return pressOK(dialog);
    }));
    // The reopened dialog still shows the source's mark. The user gives the copy a mark and name
    // of its own.
    drive([](QDialog &dialog) {
        EXPECT_EQ(textOf(dialog, "MarkLabeledEdit"), QStringLiteral("м"));
        type(dialog, "MarkLabeledEdit", QStringLiteral("дм"));
        type(dialog, "NameLabeledEdit", QStringLiteral("дециметр"));
        return pressOK(dialog);
    });
    // measure is passed by reference: on success the entry replaces it with the new record, and
    // the source record is not edited.
    Measure *measure = source;
    ASSERT_TRUE(editors().EditMeasure(EditMode::Duplicate, lengthQuantity, measure));
    EXPECT_EQ(only(errors()),
              QStringLiteral("Единица с обозначением \"м\" или наименованием \"метр\" уже существует"));
    ASSERT_NE(measure, source);
    EXPECT_STREQ(source->Mark, toBase(QStringLiteral("м")).constData());
    EXPECT_NE(findTie(distance, source), nullptr) << "the source keeps its ties";
    EXPECT_NE(findTie(lengthQuantity, source), nullptr);
    // The copy is tied only to what stayed checked: lengthQuantity, not distance.
    EXPECT_NE(findTie(lengthQuantity, measure), nullptr) << "the copy is tied as checked";
    EXPECT_EQ(findTie(distance, measure), nullptr);
    EXPECT_EQ(measure->DimensionClass, length);

    // Given up after a refusal: no copy in the base, the caller's reference unchanged.
    const Counts before = counts();
    // Same start as before: refused for the repeated mark, then cancelled on the reopened dialog.
    drive([this](QDialog &dialog) {
        setServed(dialog, distance, false);
        return pressOK(dialog);
    });
    drive(cancel);
    measure = source;
    EXPECT_FALSE(editors().EditMeasure(EditMode::Duplicate, lengthQuantity, measure));
    // On failure the caller's reference still points to the source, and equal counts show that no
    // half-made copy stayed in the base.
    EXPECT_EQ(measure, source);
    EXPECT_EQ(counts(), before);
}

TEST_F(Dispatch, MeasureDuplicatedUnderAQuantityOfAnotherDimensionServesThatQuantity) {
    // Duplicated under massQuantity: the copy takes the class of the quantity the entry is called
    // with and is tied only to that quantity, while metre stays in the length class.
    Measure *measure = metre;
    drive([](QDialog &dialog) {
        EXPECT_EQ(control<TIDCheckListBox>(dialog, "QuantitiesIDCheckListBox")->CheckedCount(), 1);
        type(dialog, "MarkLabeledEdit", QStringLiteral("т"));
        type(dialog, "NameLabeledEdit", QStringLiteral("тонна"));
        control<TRealEdit>(dialog, "CoefficientRealEdit")->setText(QStringLiteral("1000"));
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditMeasure(EditMode::Duplicate, massQuantity, measure));
    ASSERT_NE(measure, metre);
    EXPECT_EQ(measure->DimensionClass, mass);
    EXPECT_NE(findTie(massQuantity, measure), nullptr);
    EXPECT_EQ(findTie(lengthQuantity, measure), nullptr);
    EXPECT_EQ(metre->DimensionClass, length) << "the source stays a unit of length";
}

TEST_F(Dispatch, MeasureMovedToItsCompositeDimensionServesOnlyThatDimension) {
    // A measure filed under length and tied to a length quantity. Its mark is then changed to a
    // composite expression with CompoundCheckBox set.
    Measure *measure = addMeasure(QStringLiteral("Дж"), QStringLiteral("джоуль"), 1, length);
    addTie(lengthQuantity, measure);
    drive([](QDialog &dialog) {
        type(dialog, "MarkLabeledEdit", QStringLiteral("кг*м^2/с^2"));
        control<QCheckBox>(dialog, "CompoundCheckBox")->click();
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditMeasure(EditMode::Change, lengthQuantity, measure));
    // The mark's composite dimension moves the measure to the fixture's energy class. The measure
    // is then tied to both quantities of that class, work and heat.
    EXPECT_EQ(measure->DimensionClass, energy);
    EXPECT_NE(findTie(work, measure), nullptr);
    EXPECT_NE(findTie(heat, measure), nullptr);
    EXPECT_EQ(findTie(lengthQuantity, measure), nullptr) << "no tie to a quantity of the dimension it left";
    // length still exists, although this measure left it and no other measure here was added to
    // it.
    EXPECT_EQ(findDimensionClass(exponentsOf(length)), length) << "a measure never releases a class";
}

// ---------------------------------------------------------------- constants and groups

TEST_F(Dispatch, ConstantIsStoredWithItsUnitAndARepeatedMarkIsRefused) {
    auto *constant = made<Constant>(okConstant);
    // A full create: mark, name, value, rated flag, then quantity and unit. The unit choice sets
    // the constant's tie to the quantity–unit pair.
    drive(titled("Создать константу", [this](QDialog &dialog) {
        type(dialog, "MarkLabeledEdit", QStringLiteral("l0"));
        type(dialog, "NameLabeledEdit", QStringLiteral("Длина волны"));
        control<TRealEdit>(dialog, "ValueRealEdit")->setText(QStringLiteral("2.5"));
        control<QCheckBox>(dialog, "RatedCheckBox")->click();
        choose(control<TIDComboBox>(dialog, "QuantitiesIDComboBox"), lengthQuantity);
        choose(control<TIDComboBox>(dialog, "MeasuresIDComboBox"), kilometre);
        return pressOK(dialog);
    }));
    ASSERT_TRUE(editors().EditConstant(EditMode::Create, constant));
    EXPECT_EQ(findConstant("l0"), constant);
    EXPECT_EQ(constant->Tie, findTie(lengthQuantity, kilometre));
    // Exact comparison: 2.5 is exactly representable as a double.
    EXPECT_EQ(double(constant->Value), 2.5);

    // A field-by-field copy that keeps the mark and name of the stored constant, so its duplicate
    // is refused on the first OK.
    auto *copy = tessarin::copyOf(*constant).release();
    drive(titled("Дублировать константу", pressOK));
    drive([](QDialog &dialog) {
        EXPECT_EQ(textOf(dialog, "NameLabeledEdit"), QStringLiteral("Длина волны"));
        return cancel(dialog);
    });
    const Counts before = counts();
    // Refused and then cancelled: false is returned and the counts are unchanged. The copy was
    // never stored, so the test frees it.
    EXPECT_FALSE(editors().EditConstant(EditMode::Duplicate, copy));
    EXPECT_EQ(
        only(errors()),
        QStringLiteral("Константа с обозначением \"l0\" или наименованием \"Длина волны\" уже существует"));
    EXPECT_EQ(counts(), before);
    dispose(copy);
}

TEST_F(Dispatch, GroupNamesAreUniqueOnCreateButAChangeIsMadeInPlace) {
    // Группа names are compared without case, so ОПТИКА collides with the stored Оптика. The retry
    // under the same dialog succeeds with a new name.
    Group *top = addGroup(QStringLiteral("Механика"));
    Group *other = addGroup(QStringLiteral("Оптика"));
    auto *group = made<Group>(okGroup);
    group->Parent = top;
    drive(titled("Создать группу", [](QDialog &dialog) {
        type(dialog, "NameLabeledEdit", QStringLiteral("ОПТИКА"));
        return pressOK(dialog);
    }));
    drive([](QDialog &dialog) {
        EXPECT_EQ(textOf(dialog, "NameLabeledEdit"), QStringLiteral("ОПТИКА"));
        type(dialog, "NameLabeledEdit", QStringLiteral("Кинематика"));
        return pressOK(dialog);
    });
    // The entry returns true although the first OK was refused: only the final outcome counts.
    ASSERT_TRUE(editors().EditGroup(EditMode::Create, group));
    EXPECT_EQ(only(errors()), QStringLiteral("Группа с названием \"ОПТИКА\" уже существует"));
    EXPECT_EQ(group->Parent, top);
    // The group is found by its name in lowercase, so this lookup also ignores the case of
    // Cyrillic letters.
    EXPECT_EQ(FindUniqueObject(okGroup, toBase(QStringLiteral("кинематика")).constData(), nullptr, nullptr),
              group);

    drive(titled("Изменить группу", [](QDialog &dialog) {
        type(dialog, "NameLabeledEdit", QStringLiteral("Волны"));
        return pressOK(dialog);
    }));
    // In Change mode the group record itself is renamed; the count shows that no new group was
    // added. There are three groups: top, other and the one created above.
    ASSERT_TRUE(editors().EditGroup(EditMode::Change, other));
    EXPECT_EQ(fieldText(other->Name), QStringLiteral("Волны"));
    EXPECT_EQ(count(okGroup), 3);
}

// ---------------------------------------------------------------- formulas

TEST_F(Dispatch, NewFormulaStoresItsDescribedVariablesAndAChangeStoresTheOthers) {
    Group *group = addGroup(QStringLiteral("Кинематика"));
    // An unstored formula placed in a group, as the main window prepares it for creation.
    auto *formula = made<Formula>(okFormula);
    formula->Group = group;
    drive(titled("Создать формулу", [](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Скорость"));
        type(dialog, "ContentLabeledEdit", QStringLiteral("v=s/t"));
        // Builds the variable list from the content v=s/t. Only v is then described through the
        // nested variable dialog queued next.
        control<QPushButton>(dialog, "VarsButton")->click();
        describe(dialog, "v");
        return pressOK(dialog);
    }));
    drive(titled("Изменить переменную", [](QDialog &dialog) {
        type(dialog, "NameLabeledEdit", QStringLiteral("Скорость тела"));
        return pressOK(dialog);
    }));
    ASSERT_TRUE(editors().EditFormula(EditMode::Create, formula, nullptr));
    EXPECT_EQ(FindUniqueObject(okFormula, "v=s/t", group, nullptr), formula);
    // On create only the described variable is stored, even though s and t appear in the text.
    EXPECT_EQ(marksOf(okFormula, formula), QStringList({"v"}));
    auto *v = static_cast<Variable *>(FindUniqueObject(okVariable, "v", nullptr, formula));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(fieldText(v->Description), QStringLiteral("Скорость тела"));
    // The dimension check runs once, at OK, over the list built in the dialog.
    ASSERT_EQ(platform.messages.size(), 1u) << "a list built before OK is checked at OK";

    drive(titled("Изменить формулу", pressOK));
    ASSERT_TRUE(editors().EditFormula(EditMode::Change, formula, nullptr));
    // On change every variable of the text is stored. The described v keeps its record and
    // description.
    EXPECT_EQ(marksOf(okFormula, formula), QStringList({"s", "t", "v"}));
    EXPECT_EQ(FindUniqueObject(okVariable, "v", nullptr, formula), v)
        << "the stored description is overwritten";
    EXPECT_EQ(fieldText(v->Description), QStringLiteral("Скорость тела"));
    // Change adds one more dimension check, over the list built when the dialog loaded, so two
    // messages are recorded in total and both carry the report text.
    ASSERT_EQ(platform.messages.size(), 2u) << "so is a list built on loading";
    for (const Shown &message : platform.messages)
        EXPECT_EQ(message.text, QStringLiteral("Размерности проверены. Замечаний нет"));
}

TEST_F(Dispatch, VariableGoneFromTheTextLosesItsDescription) {
    Group *group = addGroup(QStringLiteral("Кинематика"));
    // A stored formula with descriptions for s and v. The change below drops s from the text and
    // adds a and t.
    Formula *formula = addFormula(QStringLiteral("Скорость"), QStringLiteral("v=s/t"), group);
    addVariable(QStringLiteral("s"), QStringLiteral("Путь"), nullptr, formula,
                findTie(lengthQuantity, metre));
    addVariable(QStringLiteral("v"), QStringLiteral("Скорость"), nullptr, formula);
    const int variables = count(okVariable);
    drive([](QDialog &dialog) {
        type(dialog, "ContentLabeledEdit", QStringLiteral("v=a*t"));
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditFormula(EditMode::Change, formula, nullptr));
    EXPECT_EQ(marksOf(okFormula, formula), QStringList({"a", "t", "v"}));
    EXPECT_EQ(FindUniqueObject(okVariable, "s", nullptr, formula), nullptr);
    // Worked: s goes (-1) and a and t are added (+2). v keeps its record.
    EXPECT_EQ(count(okVariable), variables - 1 + 2);
}

TEST_F(Dispatch, DuplicatedFormulaIsRefusedInItsGroupAndStoredInAnother) {
    Group *group = addGroup(QStringLiteral("Кинематика"));
    Group *other = addGroup(QStringLiteral("Динамика"));
    Formula *source =
        addFormula(QStringLiteral("Скорость"), QStringLiteral("v=s/t"), group, nullptr, addPicture());
    addVariable(QStringLiteral("s"), QStringLiteral("Путь"), nullptr, source);

    // The copy procedure of the main window: a full copy, its own picture,
    // copies of the described variables.
    auto duplicate = [&](Group *into, Picture *&picture) {
        // Imitates the main window's copy. The picture copy is written back through the reference,
        // so the caller can check it and free it.
        Formula *copy = tessarin::copyOf(*source).release();
        copy->Group = into;
        picture = tessarin::copyOf(*source->Picture).release();
        copy->Picture = picture;
        auto variables = std::make_unique<ObjectList>();
        Variable *s =
            tessarin::copyOf(*static_cast<Variable *>(FindUniqueObject(okVariable, "s", nullptr, source)))
                .release();
        s->Formula = copy;
        // The list is filled through Items[Count++], which stores s at index 0 and sets Count to
        // 1.
        variables->Items[variables->Count++] = s;
        return std::make_pair(copy, std::move(variables));
    };

    // The exported text of the whole base is the measure that nothing changed.
    const std::string before = textbase::export_base();
    Picture *given = nullptr;
    auto [copy, variables] = duplicate(group, given);
    drive(titled("Дублировать формулу", pressOK));
    drive([](QDialog &dialog) {
        EXPECT_EQ(textOf(dialog, "ContentLabeledEdit"), QStringLiteral("v=s/t"));
        return cancel(dialog);
    });
    // The copy stays in the source's group, where v=s/t already exists, so the first OK is refused
    // and the reopened dialog is cancelled.
    EXPECT_FALSE(editors().EditFormula(EditMode::Duplicate, copy, variables.get()));
    EXPECT_EQ(only(errors()), QStringLiteral("Формула \"v=s/t\" уже есть в данной группе"));
    EXPECT_EQ(textbase::export_base(), before);
    // On failure the picture copy is handed back to the caller, while the variable copies are
    // taken from the list, which is left with Count 0.
    EXPECT_EQ(copy->Picture, given) << "the caller's picture copy is back, for the caller to free";
    EXPECT_EQ(variables->Count, 0) << "the variable copies went to the dialog";
    dispose(copy->Picture);
    dispose(copy);

    // Placed in another group the same content is accepted. given now holds the second picture
    // copy.
    auto [placed, placedVariables] = duplicate(other, given);
    drive(pressOK);
    ASSERT_TRUE(editors().EditFormula(EditMode::Duplicate, placed, placedVariables.get()));
    EXPECT_EQ(placed->Group, other);
    ASSERT_NE(placed->Picture, nullptr);
    EXPECT_NE(placed->Picture, source->Picture);
    // The stored picture is a separate record with the same PICTURE_SIZE bytes as the source's.
    EXPECT_EQ(std::memcmp(placed->Picture->Bits, source->Picture->Bits, PICTURE_SIZE), 0);
    auto *s = static_cast<Variable *>(FindUniqueObject(okVariable, "s", nullptr, placed));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(fieldText(s->Description), QStringLiteral("Путь"));
    // Two pictures: the source's and the duplicate's.
    EXPECT_EQ(count(okPicture), 2);
}

TEST_F(Dispatch, IllustrationIsReplacedOrClearedAndOneTooDetailedIsRefused) {
    // Pressing OK unchanged replaces the stored picture with the stored copy of the dialog's
    // picture. The count shows that the previous record was freed rather than kept beside it.
    Formula *formula =
        addFormula(QStringLiteral("Скорость"), QStringLiteral("v=s/t"), nullptr, nullptr, addPicture());
    drive(pressOK);
    ASSERT_TRUE(editors().EditFormula(EditMode::Change, formula, nullptr));
    ASSERT_NE(formula->Picture, nullptr);
    EXPECT_EQ(formula->Picture->Bits[0], 1) << "the stored copy of the dialog's picture";
    EXPECT_EQ(count(okPicture), 1) << "the previous picture went";

    drive([](QDialog &dialog) {
        // Clearing the illustration leaves the formula with no picture and the base with no
        // picture record.
        control<QPushButton>(dialog, "ClearPictureButton")->click();
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditFormula(EditMode::Change, formula, nullptr));
    EXPECT_EQ(formula->Picture, nullptr);
    EXPECT_EQ(count(okPicture), 0);

    const std::string before = textbase::export_base();
    // The queued path answers the file dialog opened by LoadPictureButton.
    platform.fileAnswers.push_back(writeStripedImage(dir.filePath(QStringLiteral("striped.bmp"))));
    drive([](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Скорость в полосу"));
        control<QPushButton>(dialog, "LoadPictureButton")->click();
        return pressOK(dialog);
    });
    // After the refusal the dialog reopens, and the cancel leaves the base exactly as exported
    // before, including the description typed in the refused attempt.
    drive(cancel);
    EXPECT_FALSE(editors().EditFormula(EditMode::Change, formula, nullptr));
    EXPECT_EQ(only(errors()), QStringLiteral("Иллюстрация слишком сложна, чтобы сохранить её в базе\r\n"
                                             "Упростите рисунок или очистите иллюстрацию"));
    EXPECT_EQ(textbase::export_base(), before);
}

// ---------------------------------------------------------------- complexes

class ComplexDispatch : public Dispatch {
  protected:
    void SetUp() override {
        // Every complex test needs a stored group to hold the complex, so one is added after the
        // base is set up.
        Dispatch::SetUp();
        group = addGroup(QStringLiteral("Механика"));
    }
    // A complex the main window makes for "Создать...".
    Complex *newComplex() {
        // Unstored; the entry either stores it or leaves it for the test to free.
        auto *complex = made<Complex>(okComplex);
        complex->Group = group;
        return complex;
    }
    Group *group = nullptr;
};

TEST_F(ComplexDispatch, FormulaTwiceIsRefusedAndACancelLeavesTheBaseAsItWas) {
    const std::string before = textbase::export_base();
    Complex *complex = newComplex();
    // A 20×20 black BMP is written to the queued path before the dialog asks for a file.
    platform.fileAnswers.push_back(dir.filePath(QStringLiteral("small.bmp")));
    QImage small(20, 20, QImage::Format_RGB32);
    small.fill(Qt::black);
    small.save(platform.fileAnswers.back(), "BMP");
    // Two rows with the same content are refused. The second driver presses OK again on the kept
    // rows and is refused again, and the third driver cancels.
    drive(titled("Создать комплекс", [](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Движение"));
        addRow(dialog, QStringLiteral("Путь"), QStringLiteral("s=v*t"));
        addRow(dialog, QStringLiteral("Путь ещё раз"), QStringLiteral("s=v*t"));
        control<QPushButton>(dialog, "LoadPictureButton")->click();
        return pressOK(dialog);
    }));
    drive([](QDialog &dialog) {
        EXPECT_EQ(rowTexts(dialog), QStringList({"s=v*t", "s=v*t"}));
        return pressOK(dialog);  // the same again: refused again
    });
    drive(cancel);
    EXPECT_FALSE(editors().EditComplex(EditMode::Create, complex, nullptr, nullptr));
    const std::vector<Shown> refusals = errors();
    // Two errors, both about the repeated formula. The second attempt is not reported as a
    // duplicate complex, so the first attempt stored nothing.
    ASSERT_EQ(refusals.size(), 2u) << "the retry is not refused as a second complex of that name";
    for (const Shown &refusal : refusals)
        EXPECT_EQ(refusal.text, QStringLiteral("Формула \"s=v*t\" уже есть в данном комплексе"));
    EXPECT_EQ(textbase::export_base(), before);
    // The loaded picture did not stay on the cancelled complex.
    EXPECT_EQ(complex->Picture, nullptr);
    dispose(complex);
}

TEST_F(ComplexDispatch, RetryAfterARefusedFormulaStoresOneComplexWithItsFormulasInGridOrder) {
    Complex *complex = newComplex();
    drive([](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Движение"));
        addRow(dialog, QStringLiteral("Путь"), QStringLiteral("s=v*t"));
        addRow(dialog, QStringLiteral("Скорость"), QStringLiteral("v=a*t"));
        // Row 3, counting from 0, repeats v=a*t and is refused. S=v*t differs from s=v*t only by a
        // Latin capital, and that is accepted.
        addRow(dialog, QStringLiteral("Повтор"), QStringLiteral("S=v*t"));  // Latin capitals are not folded
        addRow(dialog, QStringLiteral("Повтор"), QStringLiteral("v=a*t"));
        return pressOK(dialog);
    });
    drive([](QDialog &dialog) {
        // On the reopened dialog row 3 gets new content, then F is described through the nested
        // dialog answered by the third driver.
        control<TIDGrid>(dialog, "FormulaIDGrid")
            ->SetEditText(ComplexProps::kContentColumn, 3, QStringLiteral("a=F/m"));
        control<QPushButton>(dialog, "VarsButton")->click();
        describe(dialog, "F");
        return pressOK(dialog);
    });
    drive([](QDialog &dialog) {
        type(dialog, "NameLabeledEdit", QStringLiteral("Сила"));
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditComplex(EditMode::Create, complex, nullptr, nullptr));
    EXPECT_EQ(only(errors()), QStringLiteral("Формула \"v=a*t\" уже есть в данном комплексе"));
    EXPECT_EQ(FindUniqueObject(okComplex, toBase(QStringLiteral("движение")).constData(), group, nullptr),
              complex);
    // One complex, although OK was pressed twice.
    EXPECT_EQ(count(okComplex), 1);
    // The formulas are stored in the order of the grid's rows, including the row edited on the
    // retry.
    EXPECT_EQ(contentsOf(complex), QStringList({"s=v*t", "v=a*t", "S=v*t", "a=F/m"}));
    EXPECT_EQ(count(okFormula), 4) << "no formula of the refused attempt stayed";
    EXPECT_EQ(marksOf(okComplex, complex), QStringList({"F"}))
        << "a new complex keeps only described variables";
}

TEST_F(ComplexDispatch, ChangeRecreatesTheFormulasAndARefusalThenCancelKeepsThePreviousOnes) {
    Picture *picture = addPicture();
    // A stored complex with two formulas and a described variable a.
    Complex *complex = addComplex(QStringLiteral("Движение"), group, picture);
    Formula *first = addFormula(QStringLiteral("Путь"), QStringLiteral("s=v*t"), nullptr, complex);
    Formula *second = addFormula(QStringLiteral("Скорость"), QStringLiteral("v=a*t"), nullptr, complex);
    addVariable(QStringLiteral("a"), QStringLiteral("Ускорение"), complex, nullptr);

    const std::string before = textbase::export_base();
    drive(titled("Изменить комплекс", [](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Другое имя"));
        addRow(dialog, QStringLiteral("Повтор"), QStringLiteral("s=v*t"));
        return pressOK(dialog);
    }));
    drive(cancel);
    EXPECT_FALSE(editors().EditComplex(EditMode::Change, complex, nullptr, nullptr));
    EXPECT_EQ(only(errors()), QStringLiteral("Формула \"s=v*t\" уже есть в данном комплексе"));
    // Refused and then cancelled: the exported base, the formula records and their order, and the
    // picture all stay as they were.
    EXPECT_EQ(textbase::export_base(), before);
    EXPECT_EQ(selectChildren(okComplex, complex, okFormula), (std::vector<void *>{first, second}));
    EXPECT_EQ(complex->Picture, picture);

    drive([](QDialog &dialog) {
        auto *grid = control<TIDGrid>(dialog, "FormulaIDGrid");
        // Removes row 0 (s=v*t) and appends a new path formula.
        grid->setCurrentRow(0);
        control<QToolButton>(dialog, "DeleteSpeedButton")->click();
        addRow(dialog, QStringLiteral("Путь"), QStringLiteral("s=a*t*t/2"));
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditComplex(EditMode::Change, complex, nullptr, nullptr));
    // The stored formulas follow the grid after the deletion: the remaining v=a*t and then the new
    // row.
    EXPECT_EQ(contentsOf(complex), QStringList({"v=a*t", "s=a*t*t/2"}));
    EXPECT_EQ(count(okFormula), 2);
    // On change every variable of the formulas is stored, not only the described a.
    EXPECT_EQ(marksOf(okComplex, complex), QStringList({"a", "s", "t", "v"}))
        << "a change stores every variable";
}

TEST_F(ComplexDispatch, DuplicateCopiesFormulasAndVariablesAndIsRefusedUnderTheSameName) {
    Complex *source = addComplex(QStringLiteral("Движение"), group, addPicture());
    addFormula(QStringLiteral("Путь"), QStringLiteral("s=v*t"), nullptr, source);
    addFormula(QStringLiteral("Скорость"), QStringLiteral("v=a*t"), nullptr, source);
    addVariable(QStringLiteral("s"), QStringLiteral("Путь"), source, nullptr);

    // The test builds the copy as a caller would: the complex, its own picture, and copies of
    // every formula and variable in the lists the entry takes.
    Complex *copy = tessarin::copyOf(*source).release();
    Picture *given = tessarin::copyOf(*source->Picture).release();
    copy->Picture = given;
    auto formulas = std::make_unique<ObjectList>();
    auto variables = std::make_unique<ObjectList>();
    // The formula copies stay owned by this vector, while the list holds raw pointers to them.
    std::vector<Owned<Formula>> formulaCopies;
    for (void *object : selectChildren(okComplex, source, okFormula)) {
        formulaCopies.push_back(tessarin::copyOf(*static_cast<Formula *>(object)));
        formulaCopies.back()->Complex = copy;
        formulas->Items[formulas->Count++] = formulaCopies.back().get();
    }
    for (void *object : selectChildren(okComplex, source, okVariable)) {
        Variable *variable = tessarin::copyOf(*static_cast<Variable *>(object)).release();
        variable->Complex = copy;
        variables->Items[variables->Count++] = variable;
    }
    // The first OK keeps the source's description in the same group and is refused. The second
    // renames the copy.
    drive(titled("Дублировать комплекс", [](QDialog &dialog) {
        EXPECT_EQ(rowTexts(dialog), QStringList({"s=v*t", "v=a*t"}));
        return pressOK(dialog);
    }));
    drive([](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Движение (копия)"));
        return pressOK(dialog);
    });
    ASSERT_TRUE(editors().EditComplex(EditMode::Duplicate, copy, formulas.get(), variables.get()));
    EXPECT_EQ(only(errors()), QStringLiteral("Комплекс \"Движение\" уже есть в данной группе"));
    EXPECT_EQ(contentsOf(copy), QStringList({"s=v*t", "v=a*t"}));
    EXPECT_EQ(contentsOf(source), QStringList({"s=v*t", "v=a*t"}));
    ASSERT_NE(copy->Picture, nullptr);
    EXPECT_NE(copy->Picture, source->Picture);
    auto *s = static_cast<Variable *>(FindUniqueObject(okVariable, "s", copy, nullptr));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(fieldText(s->Description), QStringLiteral("Путь"));
    // Four formulas: the source's two and the copy's two. Two pictures for the same reason.
    EXPECT_EQ(count(okFormula), 4);
    EXPECT_EQ(count(okPicture), 2);
}

// ---------------------------------------------------------------- variables and the kind choice

TEST_F(Dispatch, VariableEntryChangesTheRecordOnlyOnOK) {
    // An unstored variable with mark s, measured in the length–metre tie.
    auto variable = tessarin::newRecord<Variable>();
    toField(QStringLiteral("s"), variable->Mark, sizeof variable->Mark);
    variable->Tie = findTie(lengthQuantity, metre);
    Variable *record = variable.get();

    drive(titled("Изменить переменную", [this](QDialog &dialog) {
        // In Add mode the quantity is fixed by the tie and cannot be changed; only the unit can be
        // chosen.
        EXPECT_FALSE(control<TIDComboBox>(dialog, "QuantitiesIDComboBox")->isEnabled());
        choose(control<TIDComboBox>(dialog, "MeasuresIDComboBox"), kilometre);
        return pressOK(dialog);
    }));
    // OK in Add mode writes the new tie into the record.
    EXPECT_TRUE(editors().EditVariable(EditMode::Add, record));
    EXPECT_EQ(record->Tie, findTie(lengthQuantity, kilometre));

    drive([this](QDialog &dialog) {
        choose(control<TIDComboBox>(dialog, "MeasuresIDComboBox"), metre);
        return cancel(dialog);
    });
    // A cancel in Change mode leaves the tie chosen before, even though the user picked metre in
    // the dialog.
    EXPECT_FALSE(editors().EditVariable(EditMode::Change, record));
    EXPECT_EQ(record->Tie, findTie(lengthQuantity, kilometre));

    // Create mode shows no dialog, so no driver is queued, and it returns false.
    EXPECT_FALSE(editors().EditVariable(EditMode::Create, record)) << "no dialog for other modes";
}

TEST_F(Dispatch, ObjectTypeIsTheChosenItemAndNothingOnCancel) {
    const struct {
        // item -1 keeps the preselected first button; otherwise that button is clicked, taking
        // buttons in the order findChildren returns them.
        int item;  // -1: the preselected one
        int result;
        ObjectKind kind;
    } cases[] = {
        {-1, QDialog::Accepted, okGroup},
        {1, QDialog::Accepted, okComplex},
        {2, QDialog::Accepted, okFormula},
        {2, QDialog::Rejected, okNone},
    };
    for (const auto &c : cases) {
        drive(titled("Тип объекта", [&c](QDialog &dialog) {
            auto *group = control<TIDRadioGroup>(dialog, "ObjectTypeRadioGroup");
            EXPECT_EQ(group->title(), QStringLiteral("Выбор типа объекта"));
            EXPECT_EQ(group->Items(), QStringList({"Группа", "Комплекс", "Формула"}));
            EXPECT_EQ(group->ItemIndex(), 0);
            if (c.item >= 0) {
                auto buttons = group->findChildren<QAbstractButton *>();
                buttons[c.item]->click();
            }
            return c.result == QDialog::Accepted ? pressOK(dialog) : cancel(dialog);
        }));
        ObjectKind kind = okNone;
        // Returns true only when the dialog is accepted. On cancel, kind is still okNone.
        EXPECT_EQ(editors().ChooseObjectType(kind), c.kind != okNone);
        EXPECT_EQ(kind, c.kind) << c.item;
    }
}

// A variable whose deduced dimension no quantity has: the user names a
// quantity and a unit in add mode, and both are stored with their class
// and tie.
TEST_F(Dispatch, DimensionWithoutQuantityIsNamedThroughTheAddModeEntries) {
    // An unstored formula S=x*y. x and y are described as metres, and the dimension check finds no
    // quantity for S's area dimension.
    auto *formula = made<Formula>(okFormula);
    formula->Group = addGroup(QStringLiteral("Кинематика"));
    drive([](QDialog &dialog) {
        type(dialog, "DescriptionLabeledEdit", QStringLiteral("Площадь"));
        type(dialog, "ContentLabeledEdit", QStringLiteral("S=x*y"));
        control<QPushButton>(dialog, "VarsButton")->click();
        for (const char *mark : {"x", "y"}) describe(dialog, mark);
        control<QPushButton>(dialog, "DimensionsButton")->click();
        return pressOK(dialog);
    });
    // One variable dialog each for x and y, in the order describe opened them.
    for (int i = 0; i < 2; ++i)
        drive([this](QDialog &dialog) {
            control<QCheckBox>(dialog, "RatedCheckBox")->click();
            choose(control<TIDComboBox>(dialog, "QuantitiesIDComboBox"), lengthQuantity);
            choose(control<TIDComboBox>(dialog, "MeasuresIDComboBox"), metre);
            return pressOK(dialog);
        });
    // The add-mode quantity dialog arrives with the deduced exponents locked: DL is 2 and cannot
    // be edited.
    drive(titled("Добавить величину", [](QDialog &dialog) {
        EXPECT_FALSE(control<QSpinBox>(dialog, "DLSpinEdit")->isEnabled());
        EXPECT_EQ(control<QSpinBox>(dialog, "DLSpinEdit")->value(), 2);
        type(dialog, "NameLabeledEdit", QStringLiteral("Площадь"));
        return pressOK(dialog);
    }));
    // Next comes the add-mode unit dialog for the new quantity.
    drive(titled("Добавить единицу", [](QDialog &dialog) {
        type(dialog, "MarkLabeledEdit", QStringLiteral("м^2"));
        type(dialog, "NameLabeledEdit", QStringLiteral("квадратный метр"));
        return pressOK(dialog);
    }));
    ASSERT_TRUE(editors().EditFormula(EditMode::Create, formula, nullptr));
    auto *area = static_cast<Quantity *>(
        FindUniqueObject(okQuantity, toBase(QStringLiteral("Площадь")).constData(), nullptr, nullptr));
    ASSERT_NE(area, nullptr);
    // Exponents{2} is the area vector from the dialog, and the quantity is filed under its stored
    // class.
    EXPECT_EQ(area->DimensionClass, findDimensionClass(Exponents{2}));
    auto *squareMetre = static_cast<Measure *>(
        FindUniqueObject(okMeasure, toBase(QStringLiteral("м^2")).constData(), nullptr, nullptr));
    ASSERT_NE(squareMetre, nullptr);
    EXPECT_EQ(squareMetre->DimensionClass, area->DimensionClass);
    auto *S = static_cast<Variable *>(FindUniqueObject(okVariable, "S", nullptr, formula));
    ASSERT_NE(S, nullptr);
    // S is measured in the tie between the new quantity and the new unit.
    EXPECT_EQ(S->Tie, findTie(area, squareMetre));
}

// ---------------------------------------------------------------- delete

TEST_F(Dispatch, DeleteAsksFirstAndNoChangesNothing) {
    // The cases run in order on the same base, so later deletions see the effect of earlier ones.
    // For example, the group is deleted after its formula and complex are gone.
    Group *group = addGroup(QStringLiteral("Механика"));
    Complex *complex = addComplex(QStringLiteral("Движение"), group, addPicture());
    addFormula(QStringLiteral("Путь"), QStringLiteral("s=v*t"), nullptr, complex);
    Formula *formula =
        addFormula(QStringLiteral("Скорость"), QStringLiteral("v=s/t"), group, nullptr, addPicture());
    addVariable(QStringLiteral("v"), QStringLiteral("Скорость"), nullptr, formula);
    Constant *constant = addConstant(QStringLiteral("c"), QStringLiteral("Скорость света"), 3e8, nullptr);
    DimensionClass *volume = addDimension(3);
    Quantity *alone = addQuantity(QStringLiteral("Объём"), volume);
    Quantity *none = nullptr;

    const struct {
        const char *question;
        std::function<bool()> remove;
        // Each entry takes its record by reference and sets it to null once the record is deleted.
        std::function<bool()> gone;  // after "Да"
    } cases[] = {
        {"Вы хотите удалить формулу \"Скорость\"?",
         [&] { return editors().EditFormula(EditMode::Delete, formula, nullptr); },
         [&] { return formula == nullptr && count(okVariable) == 0 && count(okPicture) == 1; }},
        {"Вы хотите удалить комплекс \"Движение\"?",
         [&] { return editors().EditComplex(EditMode::Delete, complex, nullptr, nullptr); },
         [&] { return complex == nullptr && count(okFormula) == 0 && count(okPicture) == 0; }},
        {"Вы хотите удалить группу \"Механика\"?",
         [&] { return editors().EditGroup(EditMode::Delete, group); },
         [&] { return group == nullptr && count(okGroup) == 0; }},
        {"Вы хотите удалить константу \"Скорость света\"?",
         [&] { return editors().EditConstant(EditMode::Delete, constant); },
         [&] { return constant == nullptr && count(okConstant) == 0; }},
        {"Вы хотите удалить единицу \"километр\"?",
         [&] { return editors().EditMeasure(EditMode::Delete, none, kilometre); },
         [&] {
             // Deleting kilometre keeps the other unit's tie and the length class.
             return kilometre == nullptr && findTie(lengthQuantity, metre) &&
                    findDimensionClass(Exponents{1});
         }},
        {"Вы хотите удалить величину \"Объём\"?",
         [&] { return editors().EditQuantity(EditMode::Delete, alone); },
         [&] { return alone == nullptr && !findDimensionClass(Exponents{3}); }},
        {"Вы хотите удалить величину \"Расстояние\"?",
         [&] { return editors().EditQuantity(EditMode::Delete, distance); },
         [&] { return distance == nullptr && findDimensionClass(Exponents{1}) == length; }},
    };
    for (const auto &c : cases) {
        const std::string before = textbase::export_base();
        // The first answer is "Нет": the entry must return false and leave the exported base
        // unchanged.
        platform.confirmAnswers.push_back(false);
        EXPECT_FALSE(c.remove()) << c.question;
        EXPECT_EQ(textbase::export_base(), before) << c.question;
        platform.confirmAnswers.push_back(true);
        EXPECT_TRUE(c.remove()) << c.question;
        EXPECT_TRUE(c.gone()) << c.question;
        // Two confirmations per case, one for each answer; the list is cleared at the end of each
        // case.
        ASSERT_EQ(platform.confirmations.size(), 2u);
        // The box is captioned with what it deletes: "Удалить константу".
        const QString question = QString::fromUtf8(c.question);
        for (const Shown &asked : platform.confirmations) {
            EXPECT_EQ(asked.text, question);
            // The caption is "Удалить" plus word 3 of the question. In "Вы хотите удалить формулу
            // …" the words 0 to 3 are Вы, хотите, удалить, формулу, which gives "Удалить формулу".
            EXPECT_EQ(asked.caption, QStringLiteral("Удалить ") + question.section(u' ', 3, 3));
        }
        platform.confirmations.clear();
    }
}

}  // namespace
}  // namespace tessarin::testing
