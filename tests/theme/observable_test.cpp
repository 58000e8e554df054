/*
 * Checks the Observable value holder: set notifies subscribers only when the value changes, and
 * unsubscribe takes effect at once, even mid-notification. A subscriber added during a
 * notification waits for the next change, and a listener that sets a new value leaves every later
 * listener with the newest one.
 */
#include "app/theme/observable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Observable, TellsSubscribersAboutChangesOnly) {
    Observable<std::string> name{"normal"};
    std::vector<std::string> first;
    std::vector<std::string> second;
    name.subscribe([&](const std::string& v) { first.push_back(v); });
    const auto secondId = name.subscribe([&](const std::string& v) { second.push_back(v); });

    // Setting the value it already holds must notify nobody.
    name.set("normal");
    EXPECT_THAT(first, IsEmpty());

    name.set("pink");
    name.unsubscribe(secondId);
    name.set("turquoise");
    name.set("turquoise");

    EXPECT_EQ(name.value(), "turquoise");
    EXPECT_THAT(first, ElementsAre("pink", "turquoise"));
    EXPECT_THAT(second, ElementsAre("pink"));
}

TEST(Observable, SubscribersMayComeAndGoDuringANotification) {
    Observable<std::string> name{"normal"};
    std::vector<std::string> calls;
    // Both ids start at zero and are captured by reference, so the first listener sees the ids
    // assigned below by the time set runs.
    Observable<std::string>::Subscription self = 0;
    Observable<std::string>::Subscription victim = 0;

    // Rebuilding the application drops old observers and adds new ones while the
    // change is still being delivered.
    self = name.subscribe([&](const std::string& v) {
        calls.push_back("self " + v);
        name.unsubscribe(self);
        name.unsubscribe(victim);
        name.subscribe([&](const std::string& w) { calls.push_back("late " + w); });
    });
    victim = name.subscribe([&](const std::string& v) { calls.push_back("victim " + v); });

    name.set("pink");
    // victim was unsubscribed before its turn and the late subscriber was added during delivery,
    // so neither hears "pink".
    EXPECT_THAT(calls, ElementsAre("self pink"));

    name.set("orangeBlue");
    EXPECT_THAT(calls, ElementsAre("self pink", "late orangeBlue"));
}

TEST(Observable, ListenerThatChangesTheValueAgainLeavesEveryoneOnTheLatest) {
    Observable<std::string> name{"normal"};
    std::string seenByLast;
    name.subscribe([&](const std::string& v) {
        if (v == "pink") {
            name.set("turquoise");
        }
    });
    name.subscribe([&](const std::string& v) { seenByLast = v; });

    name.set("pink");
    EXPECT_EQ(name.value(), "turquoise");
    EXPECT_EQ(seenByLast, "turquoise");
}

} // namespace
} // namespace orvanta
