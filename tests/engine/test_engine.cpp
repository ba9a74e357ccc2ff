// The engine layer: each call answers with the code of that very call, texts
// and name lists come back whole, and handles are owned.
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

TEST(Engine, ParsesCalculatesAndReadsValues) {
    Result<ExpressionHandle> parsed = parse("y=2*x+1");
    ASSERT_TRUE(parsed.ok());
    const VariableSplit split = variableSplit(parsed.value.get());
    EXPECT_EQ(split.sources, std::vector<std::string>{"x"});
    EXPECT_EQ(split.results, std::vector<std::string>{"y"});
    EXPECT_EQ(setVariable(parsed.value.get(), "x", "3"), 0);
    Result<ExpressionHandle> calculated = calculate(parsed.value.get());
    ASSERT_TRUE(calculated.ok());
    EXPECT_EQ(value(calculated.value.get(), "y"), "7");
    EXPECT_EQ(value(calculated.value.get(), "z"), "");
}

// A failure is the code of the failing call, and the next call that
// succeeds answers 0 even where the library would leave the old code.
TEST(Engine, EveryCallAnswersForItself) {
    const Result<ExpressionHandle> broken = parse("y=(x");
    EXPECT_FALSE(broken.ok());
    EXPECT_FALSE(message(broken.code).empty());

    Result<ExpressionHandle> parsed = parse("y=x/z");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(setVariable(parsed.value.get(), "z", "0"), 0);
    EXPECT_EQ(setVariable(parsed.value.get(), "x", "1"), 0);
    const Result<ExpressionHandle> failed = calculate(parsed.value.get());
    EXPECT_EQ(failed.code, 29);  // division by zero
    EXPECT_FALSE(message(failed.code).empty());
    // Solving sets the register only when it fails.
    Result<ExpressionHandle> fresh = parse("y=x/z");
    ASSERT_TRUE(fresh.ok());
    EXPECT_FALSE(calculate(parsed.value.get()).ok());
    const Result<ExpressionHandle> solved = transpose(fresh.value.get(), "x");
    ASSERT_TRUE(solved.ok());
    EXPECT_EQ(text(solved.value.get()), "x=y*z");
    EXPECT_FALSE(transpose(fresh.value.get(), "q").ok());
    EXPECT_TRUE(message(0).empty());
    EXPECT_TRUE(message(47).empty());
}

TEST(Engine, SolvesSystemsWithTheirDerivation) {
    Result<CollectionHandle> system = parseCollection({"a=b+1", "c=2*a"});
    ASSERT_TRUE(system.ok());
    EXPECT_EQ(size(system.value.get()), 2);
    EXPECT_EQ(text(member(system.value.get(), 1)), "c=2*a");
    Result<Solved> solved = transpose(system.value.get(), {"c"}, {"b"});
    ASSERT_TRUE(solved.ok()) << solved.code;
    EXPECT_FALSE(solved.value.derivation.empty());
    EXPECT_EQ(setVariable(solved.value.collection.get(), "c", "10"), 0);
    Result<CollectionHandle> calculated = calculate(solved.value.collection.get());
    ASSERT_TRUE(calculated.ok());
    EXPECT_EQ(value(calculated.value.get(), "b"), "4");

    // A member taken out outlives its collection and joins another.
    CollectionHandle other = newCollection();
    ExpressionHandle taken = take(system.value.get(), 0);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(text(taken.get()), "a=b+1");
    EXPECT_EQ(size(system.value.get()), 1);
    EXPECT_EQ(take(system.value.get(), 1), nullptr);
    system.value.reset();
    add(other.get(), std::move(taken));
    EXPECT_EQ(text(member(other.get(), 0)), "a=b+1");

    const Result<CollectionHandle> refused = parseCollection({"a=b", "c=(("});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.value, nullptr);
}

TEST(Engine, ComparesDimensions) {
    const Dimension speed{{1, 0, -1}}, length{{1}};
    EXPECT_TRUE(equalDimensions(speed, Dimension{{1, 0, -1}}));
    EXPECT_FALSE(equalDimensions(speed, length));
    EXPECT_TRUE(equalDimensions(Dimension{}, Dimension{}));
}

// The dimensions told, the analysis, and what it deduced, for a formula and
// for a system (read from the first member that has the variable).
TEST(Engine, ChecksDimensionsAndReadsWhatTheyDeduce) {
    const Dimension length{{1}}, time{{0, 0, 1}}, zero{};
    Result<ExpressionHandle> formula = parse("v=s/t");
    ASSERT_TRUE(formula.ok());
    setVariableDimension(formula.value.get(), "s", length);
    setVariableDimension(formula.value.get(), "t", time);
    EXPECT_EQ(checkDimensions(formula.value.get()), 0);
    const Dimension speed = variableDimension(formula.value.get(), "v");
    EXPECT_EQ(speed.Exponent[0], 1);
    EXPECT_EQ(speed.Exponent[2], -1);
    const Dimension absent = variableDimension(formula.value.get(), "q");
    EXPECT_TRUE(IsEqualDimensions(&zero, &absent));

    Result<CollectionHandle> system = parseCollection({"a=b+c", "b=a"});
    ASSERT_TRUE(system.ok());
    setVariableDimension(system.value.get(), "b", length);
    setVariableDimension(system.value.get(), "c", time);
    EXPECT_EQ(checkDimensions(system.value.get()), 37);
    setVariableDimension(system.value.get(), "c", length);
    EXPECT_EQ(variableDimension(system.value.get(), "c").Exponent[0], 1);
}

// Outputs are bounded by the 64 KiB area and copied out whole.
TEST(Engine, LongTextsComeBackWhole) {
    std::string sum = "y=x0";
    for (int i = 1; i < 3000; ++i) sum += "+x" + std::to_string(i);
    Result<ExpressionHandle> parsed = parse(sum);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(variables(parsed.value.get()).size(), 3001u);
    EXPECT_EQ(text(parsed.value.get()), sum);
}

TEST(Engine, ReadsAndWritesNumbers) {
    EXPECT_EQ(valueText(2.5L), "2.5");
    const Result<long double> read = textValue("1.5e3");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value, 1500.0L);
    EXPECT_FALSE(textValue("abc").ok());
    EXPECT_TRUE(textValue("2").ok());  // the failure before does not linger
}

TEST(Engine, FormsCompositeUnits) {
    Result<CompositionHandle> unit = parseComposition("кг*м/с2");
    ASSERT_TRUE(unit.ok());
    EXPECT_FALSE(compositionMark(unit.value.get()).empty());
    EXPECT_FALSE(prefixes().empty());
}

// A factor left empty is a unit of empty mark, which the measure dialog
// reports as not found; dropping it would accept кг* as a composite of кг.
TEST(Engine, CompositeUnitListKeepsAnEmptyFactor) {
    const struct {
        const char *mark;
        std::vector<std::string> units;
    } cases[] = {
        {"кг*м/с", {"кг", "м", "с"}},
        {"кг*", {"кг", ""}},
        {"*м", {"", "м"}},
        {"м/", {"м", ""}},
    };
    for (const auto &c : cases) {
        Result<CompositionHandle> unit = parseComposition(c.mark);
        ASSERT_TRUE(unit.ok()) << c.mark;
        EXPECT_EQ(compositionUnits(unit.value.get()), c.units) << c.mark;
    }
    EXPECT_EQ(prefixes().size(), 16u);
    EXPECT_EQ(prefixes().front(), "дека");
}

}  // namespace
}  // namespace engine
