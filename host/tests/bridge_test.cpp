/*
 * Drives Bridge::dispatch with a fixed key and origin. It covers which operations are accepted,
 * how callers, keys and messages are refused, how missing and throwing handlers answer, and the
 * shape of make_bridge_key.
 */
#include <gtest/gtest.h>

#include "bridge.hpp"

using namespace brinel;
using nlohmann::json;

namespace {

// called separates "no reply" from a reply; ok and value hold what the reply gave.
struct Outcome {
    bool called = false;
    bool ok = false;
    json value;
};

// The reply lambda writes to o by reference, and o is read after dispatch returns, so these tests
// expect the reply to arrive during dispatch. A second reply fails the test, and emitted events
// are ignored.
Outcome call(const Bridge& bridge, const Bridge::Caller& caller, const std::string& message) {
    Outcome o;
    bridge.dispatch(caller, message, [&](bool ok, const json& v) {
        EXPECT_FALSE(o.called) << "replied twice";
        o = {true, ok, v};
    }, [](const json&) {});
    return o;
}

// A caller from the expected origin with the second field true. The refusal cases show that false
// is rejected with "main frame".
const Bridge::Caller kMain{"brinel://localhost", true};

}  // namespace

class BridgeTest : public ::testing::Test {
protected:
    Bridge bridge{"k3y", "brinel://localhost"};
    void SetUp() override {
        // Each allowed operation gets a handler that echoes its op and args. set_handler must
        // accept it.
        for (auto op : bridge_op::kAll)
            ASSERT_TRUE(bridge.set_handler(op, [op](const json& args, Bridge::Reply r, Bridge::Emit) {
                r(true, json{{"op", op}, {"args", args}});
            }));
    }
};

TEST_F(BridgeTest, AcceptsExactlyTheThreeOperations) {
    for (auto op : bridge_op::kAll) {
        const auto o = call(bridge, kMain, json{{"key", "k3y"}, {"op", op}, {"args", {{"timeout", 5}}}}.dump());
        ASSERT_TRUE(o.called);
        EXPECT_TRUE(o.ok) << op;
        EXPECT_EQ(o.value["op"], op);
        EXPECT_EQ(o.value["args"]["timeout"], 5);
    }
    // Names are matched exactly, including case: "UPDATE.CHECK" is refused. An unknown name can
    // neither be dispatched nor given a handler.
    for (const char* op : {"fs.write", "shell.open", "update.install", "", "UPDATE.CHECK", "app.exit"}) {
        const auto o = call(bridge, kMain, json{{"key", "k3y"}, {"op", op}}.dump());
        ASSERT_TRUE(o.called);
        EXPECT_FALSE(o.ok) << op;
        EXPECT_EQ(o.value, "bridge: unknown operation");
        EXPECT_FALSE(bridge.set_handler(op, [](auto&&...) {})) << op;
    }
}

// The key must match exactly: a case change, an extra character, a missing key and a non-string
// key are all refused. The origin is compared whole, so a ".evil" suffix fails. A message must be
// a JSON object with an op.
TEST_F(BridgeTest, RefusesWrongCallersKeysAndMessages) {
    const std::string good = json{{"key", "k3y"}, {"op", "app.restart"}}.dump();
    const struct {
        Bridge::Caller caller;
        std::string message;
        std::string error;
    } cases[] = {
        {{"brinel://localhost", false}, good, "main frame"},
        {{"http://127.0.0.1:8000", true}, good, "origin"},
        {{"brinel://localhost.evil", true}, good, "origin"},
        {kMain, json{{"key", "k3Y"}, {"op", "app.restart"}}.dump(), "invalid key"},
        {kMain, json{{"key", "k3y0"}, {"op", "app.restart"}}.dump(), "invalid key"},
        {kMain, json{{"op", "app.restart"}}.dump(), "invalid key"},
        {kMain, json{{"key", 7}, {"op", "app.restart"}}.dump(), "invalid key"},
        {kMain, "{not json", "malformed"},
        {kMain, "[1,2]", "malformed"},
        {kMain, json{{"key", "k3y"}}.dump(), "unknown operation"},
    };
    for (const auto& c : cases) {
        const auto o = call(bridge, c.caller, c.message);
        ASSERT_TRUE(o.called) << c.message;
        EXPECT_FALSE(o.ok) << c.message;
        EXPECT_NE(o.value.get<std::string>().find(c.error), std::string::npos) << o.value;
    }
}

// An allowed operation with no handler still replies, with ok false.
TEST(Bridge, AllowedOperationWithoutHandlerAnswersAnError) {
    Bridge bridge("k", "brinel://localhost");
    const auto o = call(bridge, kMain, json{{"key", "k"}, {"op", "update.check"}}.dump());
    ASSERT_TRUE(o.called);
    EXPECT_FALSE(o.ok);
}

// The handler's exception message comes back prefixed with "bridge: ".
TEST(Bridge, HandlerExceptionBecomesAnErrorReply) {
    Bridge bridge("k", "brinel://localhost");
    bridge.set_handler("app.restart", [](auto&&...) { throw std::runtime_error("boom"); });
    const auto o = call(bridge, kMain, json{{"key", "k"}, {"op", "app.restart"}}.dump());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.value, "bridge: boom");
}

// 64 characters long, and two calls give different keys.
TEST(Bridge, KeysAreFreshAndLong) {
    const auto a = make_bridge_key(), b = make_bridge_key();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
}
