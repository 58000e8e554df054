#include "app/theme/app_theme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AppTheme, NameChoosesSeedAndPageBackground) {
    struct Case {
        std::string name;
        std::string_view theme;
        std::uint32_t seed;
        std::uint32_t background;
    };
    const Case cases[] = {
        {"normal", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"pink", "pink", 0xFFE91E63, 0xFFFFEEF6},
        {"turquoise", "turquoise", 0xFF00AFAF, 0xFFE6FFFB},
        {"orangeBlue", "orangeBlue", 0xFF2563EB, 0xFFFFF3E0},
        // Names compare exactly; anything else is the normal theme.
        {"", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"Pink", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"orangeblue", "normal", 0xFF2563EB, 0xFFEFF3F8},
        {"pink ", "normal", 0xFF2563EB, 0xFFEFF3F8},
    };
    for (const Case& c : cases) {
        const AppTheme& theme = examTheme(c.name);
        EXPECT_EQ(theme.name, c.theme) << '"' << c.name << '"';
        EXPECT_EQ(theme.seedColor, c.seed) << '"' << c.name << '"';
        EXPECT_EQ(theme.pageBackground, c.background) << '"' << c.name << '"';
    }
}

TEST(AppTheme, ColorSchemeIsGeneratedFromTheThemeSeed) {
    EXPECT_EQ(themeColorScheme("pink"), ColorScheme::lightFromSeed(0xFFE91E63));
    EXPECT_EQ(themeColorScheme("turquoise"), ColorScheme::lightFromSeed(0xFF00AFAF));
    EXPECT_EQ(themeColorScheme("unknown"), themeColorScheme("normal"));
    // Same seed, so only the page background tells these two apart.
    EXPECT_EQ(themeColorScheme("orangeBlue"), themeColorScheme("normal"));
    EXPECT_NE(themeColorScheme("pink").primary, themeColorScheme("normal").primary);
}

TEST(AppThemeName, StartsAsNormal) {
    EXPECT_EQ(appThemeName().value(), "normal");
}

TEST(AppThemeName, TellsSubscribersAboutChangesOnly) {
    Observable<std::string> name{"normal"};
    std::vector<std::string> first;
    std::vector<std::string> second;
    name.subscribe([&](const std::string& v) { first.push_back(v); });
    const auto secondId = name.subscribe([&](const std::string& v) { second.push_back(v); });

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

TEST(AppThemeName, SubscribersMayComeAndGoDuringANotification) {
    Observable<std::string> name{"normal"};
    std::vector<std::string> calls;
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
    EXPECT_THAT(calls, ElementsAre("self pink"));

    name.set("orangeBlue");
    EXPECT_THAT(calls, ElementsAre("self pink", "late orangeBlue"));
}

TEST(AppThemeName, ListenerThatChangesTheValueAgainLeavesEveryoneOnTheLatest) {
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
