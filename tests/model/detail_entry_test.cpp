#include "app/model/detail_entry.h"
#include "app/text/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

DetailEntry namedDragEntry() {
    DetailEntry e;
    e.number = 2;
    e.type = "dragdrop";
    e.question = "Match";
    e.selectedMap = {{"S2", "T1"}};
    e.correctMap = {{"S1", "T1"}, {"S2", "T2"}};
    e.regionNames.sources = {{"S1", "IP"}, {"S2", "MAC \"address\""}};
    e.regionNames.targets = {{"T1", "Network"}};
    return e;
}

TEST(DetailEntryRegionNames, WrittenLastAndReadBack) {
    const DetailEntry entry = namedDragEntry();
    const std::string line = entry.toLine();
    // The keys every line had keep their order; the names come after them.
    EXPECT_EQ(line, R"({"number":2,"type":"dragdrop","status":"wrong","question":"Match",)"
                    R"("selectedMap":{"S2":"T1"},"correctMap":{"S1":"T1","S2":"T2"},)"
                    R"("explanation":"","regionNames":{"sources":{"S1":"IP",)"
                    R"("S2":"MAC \"address\""},"targets":{"T1":"Network"}}})");
    const std::vector<DetailLine> lines = readDetailLines(line);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_TRUE(lines[0].object.has_value());
    EXPECT_EQ(readRegionNames(*lines[0].object), entry.regionNames);

    // Only targets named: both lists are written, the empty one as {}.
    DetailEntry targetsOnly = namedDragEntry();
    targetsOnly.regionNames.sources.clear();
    const Json written = parseJson(targetsOnly.toLine());
    EXPECT_EQ(written["regionNames"]["sources"], Json::object());
    EXPECT_EQ(readRegionNames(written), targetsOnly.regionNames);
}

TEST(DetailEntryRegionNames, LinesWithoutNamesStayAsTheyWereAndReadAsNone) {
    DetailEntry unnamed = namedDragEntry();
    unnamed.regionNames = {};
    EXPECT_EQ(unnamed.toLine().find("regionNames"), std::string::npos);

    // A line from before regions had names, and lines holding something else there.
    for (const char* line : {
             R"({"number":1,"type":"dragdrop","status":"correct","question":"Q",)"
             R"("selectedMap":{"S1":"T1"},"correctMap":{"S1":"T1"},"explanation":""})",
             R"({"type":"dragdrop","regionNames":null})",
             R"({"type":"dragdrop","regionNames":["IP"]})",
             R"({"type":"dragdrop","regionNames":{"sources":"IP","targets":[1]}})",
         }) {
        EXPECT_TRUE(readRegionNames(parseJson(line)).empty()) << line;
    }
    // Names that are not texts are skipped, the others kept.
    const RegionNames mixed = readRegionNames(
        parseJson(R"({"regionNames":{"sources":{"S1":5,"S2":"IP"},"targets":{"T1":null}}})"));
    EXPECT_EQ(mixed.sources, (LabelMap{{"S2", "IP"}}));
    EXPECT_TRUE(mixed.targets.empty());
}

} // namespace
} // namespace orvanta
