// The editors over a small base built in the test: an empty base in a
// scratch directory, records added through the base library, an engine
// started, and edit entries that answer as the test says.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "app/base_fixture.h"
#include "app/recording_platform.h"
#include "base.h"
#include "editors/edit_entries.h"
#include "editors/records.h"
#include "solver.h"

namespace tessarin::testing {

// Entries that record their calls; unanswered calls fail the test.
class RecordingEntries : public EditEntries {
  public:
    std::function<bool(Quantity *&)> onQuantity;
    std::function<bool(Quantity *, Measure *&)> onMeasure;
    std::function<bool(Variable *)> onVariable;
    std::vector<EditMode> quantityModes, measureModes, variableModes;

    bool EditQuantity(EditMode mode, Quantity *&quantity) override {
        quantityModes.push_back(mode);
        if (!onQuantity) {
            ADD_FAILURE() << "unexpected quantity dialog";
            return false;
        }
        return onQuantity(quantity);
    }
    bool EditMeasure(EditMode mode, Quantity *quantity, Measure *&measure) override {
        measureModes.push_back(mode);
        if (!onMeasure) {
            ADD_FAILURE() << "unexpected measure dialog";
            return false;
        }
        return onMeasure(quantity, measure);
    }
    bool EditVariable(EditMode mode, Variable *variable) override {
        variableModes.push_back(mode);
        if (!onVariable) {
            ADD_FAILURE() << "unexpected variable dialog";
            return false;
        }
        return onVariable(variable);
    }
};

// Dimensions written as the nine exponents L, M, T, ...
inline DimensionClass *addDimension(int l, int m = 0, int t = 0) {
    return addDimension(std::array<int8_t, 9>{int8_t(l), int8_t(m), int8_t(t), 0, 0, 0, 0, 0, 0});
}

// A quantity with one unit of coefficient 1, tied to it.
struct Unit {
    Quantity *quantity;
    Measure *measure;
    Tie *tie;
};
inline Unit addUnit(const QString &quantity, const QString &mark, DimensionClass *dimension,
                    long double coefficient = 1.0L) {
    Quantity *q = addQuantity(quantity, dimension);
    Measure *m = addMeasure(mark, mark + QStringLiteral(" (единица)"), coefficient, dimension);
    return {q, m, addTie(q, m)};
}

class EditorsOnBase : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        BaseInit(toBase(dir.filePath(QStringLiteral("Data.tob"))).constData());
        SolverInit();
    }
    void TearDown() override {
        SolverDone();
        BaseDone();
    }

    QTemporaryDir dir;
    RecordingPlatform platform;
    RecordingEntries entries;
};

// A parsed formula text that the test owns.
struct Parsed {
    explicit Parsed(const char *text) : expression(CreateExpression(text)) {}
    ~Parsed() { DestroyExpression(expression); }
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;
    Expression expression;
};

}  // namespace tessarin::testing
