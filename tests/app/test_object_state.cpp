// The main window's object state on its own: typed rows, one parsed object
// at a time, the clipboard and the protocol.
#include <gtest/gtest.h>

#include "main/object_state.h"

namespace tessarin {
namespace {

TEST(ObjectState, KnowsTheKindOfEveryListedRecordOnly) {
    int group = 0, complex = 0, formula = 0, stranger = 0;
    ObjectState state;
    state.showLevel({okGroup, &group}, {{okComplex, &complex}, {okFormula, &formula}});
    EXPECT_EQ(state.level(), (ObjectRef{okGroup, &group}));
    EXPECT_EQ(state.refOf(&complex), (ObjectRef{okComplex, &complex}));
    EXPECT_EQ(state.refOf(&formula).kind, okFormula);
    EXPECT_EQ(state.refOf(&stranger), ObjectRef{});
    EXPECT_EQ(state.refOf(nullptr), ObjectRef{});

    // The top level has no object, whatever is passed for it.
    state.showLevel({okNone, &group}, {{okGroup, &group}});
    EXPECT_EQ(state.level(), ObjectRef{});
    EXPECT_EQ(state.refOf(&complex), ObjectRef{});
    EXPECT_EQ(state.refOf(&group).kind, okGroup);
}

TEST(ObjectState, HoldsOneParsedObjectAtATime) {
    ObjectState state;
    state.setExpression(engine::parse("y=2*x").value);
    ASSERT_NE(state.CurrentExpression(), nullptr);
    state.setCollection(engine::parseCollection({"a=b", "c=a"}).value);
    EXPECT_EQ(state.CurrentExpression(), nullptr);
    ASSERT_NE(state.CurrentCollection(), nullptr);
    state.setExpression(engine::parse("y=x").value);
    EXPECT_EQ(state.CurrentCollection(), nullptr);
    state.dropExpression();
    EXPECT_EQ(state.CurrentExpression(), nullptr);
}

TEST(ObjectState, ResetLeavesNothingBehind) {
    int group = 0;
    ObjectState state;
    state.showLevel({okGroup, &group}, {{okGroup, &group}});
    state.setExpression(engine::parse("y=x").value);
    state.Transposed = state.SplitChanged = true;
    state.Clipboard = {{okGroup, &group}, 0};
    state.protocol().Answer = QStringLiteral("y = 1");
    EXPECT_EQ(state.ClipboardKind(), okGroup);
    EXPECT_EQ(&state.protocol(), state.LastProtocol());
    EXPECT_TRUE(state.newProtocol().Answer.isEmpty());

    state.reset();
    EXPECT_EQ(state.level(), ObjectRef{});
    EXPECT_TRUE(state.rows().empty());
    EXPECT_EQ(state.CurrentExpression(), nullptr);
    EXPECT_FALSE(state.Transposed || state.SplitChanged);
    EXPECT_EQ(state.ClipboardKind(), okNone);
    EXPECT_EQ(state.LastProtocol(), nullptr);
}

}  // namespace
}  // namespace tessarin
