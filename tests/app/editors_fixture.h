// The editors over a small base built in the test: an empty base in a
// scratch directory, records added through the base library, an engine
// started, and edit entries that answer as the test says.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <string>
#include <vector>

#include "app/base_fixture.h"
#include "app/recording_editors.h"
#include "app/recording_platform.h"
#include "base.h"
#include "editors/records.h"
#include "engine/engine.h"
#include "solver.h"

namespace tessarin::testing {

// The modes in which `entry` ("EditQuantity", ...) was asked, in order.
inline std::vector<EditMode> modesOf(const RecordingEditors &editors, const std::string &entry) {
    std::vector<EditMode> modes;
    for (const RecordingEditors::Call &call : editors.calls)
        if (call.entry == entry) modes.push_back(call.mode);
    return modes;
}

// The control of `parent` named `name`, at any depth.
template <class Widget>
Widget *child(const QWidget &parent, const char *name) {
    Widget *found = parent.findChild<Widget *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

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
    RecordingEditors entries;
};

// A parsed formula text that the test owns.
struct Parsed {
    explicit Parsed(const char *text) : parsed(engine::parse(text)) {}
    engine::Result<engine::ExpressionHandle> parsed;
    const Expression expression = parsed.value.get();
};

// A parsed system of formulas.
inline engine::CollectionHandle system(const std::vector<std::string> &texts) {
    engine::Result<engine::CollectionHandle> parsed = engine::parseCollection(texts);
    EXPECT_TRUE(parsed.ok());
    return std::move(parsed.value);
}

}  // namespace tessarin::testing
