/*
 * Pins htmlToText, textToHtml and pluginFileImages with plain pairs of input and expected output.
 * The first table fixes how tags, entities, whitespace and block elements become text; the second
 * requires the text written by textToHtml to read back unchanged; the last fixes which image
 * sources count as embedded files.
 */
#include "app/import/html_to_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

struct HtmlCase {
    const char* html;
    const char* text;
};

TEST(HtmlToText, TagsDroppedEntitiesDecodedLineBreaksKept) {
    // Worked edges: numeric references to 0, to a surrogate or above U+10FFFF become U+FFFD;
    // unknown entities, or ones without their semicolon, stay literal; whitespace runs fold to one
    // space while each <br> gives a newline, so two in a row leave an empty line; script, style
    // and comment contents are dropped even when they hold tags.
    const HtmlCase cases[] = {
        {"<p>Which <b>topology</b>?</p>", "Which topology?"},
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"a<br>b<br/><BR />c", "a\nb\n\nc"},
        {"<div>x</div>\n\n<div>y</div>", "x\ny"},
        {"<ul><li>first</li><li>second</li></ul>", "first\nsecond"},
        {"  spaced \n\t out  ", "spaced out"},
        {"line <br>  next", "line\nnext"},
        {"&lt;b&gt; &amp; &quot;q&quot; &apos;s&apos;", "<b> & \"q\" 's'"},
        {"&#65;&#x42;&#X43; caf&#233;", "ABC caf\u00E9"},
        {"&#0; &#xD800; &#1114112;", "\uFFFD \uFFFD \uFFFD"},
        {"a&nbsp;b &mdash; c&hellip;", "a b \u2014 c\u2026"},
        {"&unknown; &amp &#xZZ;", "&unknown; &amp &#xZZ;"},
        {"soft&shy;hyphen", "softhyphen"},
        {"x < y and y > z", "x < y and y > z"},
        {"<img src=\"a.png\" alt=\"a > b\">after", "after"},
        {"<script>if (a < b) { s = '</p>'; }</script>shown", "shown"},
        {"<style>p { color: red }</style>shown", "shown"},
        {"<!-- <p>hidden</p> -->shown", "shown"},
        {"<p>unclosed <b", "unclosed"},
        {"", ""},
    };
    for (const HtmlCase& c : cases) {
        EXPECT_EQ(htmlToText(c.html), c.text) << c.html;
    }
}

TEST(HtmlToText, TextWrittenAsHtmlReadsBackTheSame) {
    // The round trip has to keep what whitespace folding would otherwise lose: doubled, leading
    // and trailing spaces, blank lines, tabs and control characters.
    const char* texts[] = {
        "plain",
        "two  spaces",
        "line one\nline two",
        "\nstarts with a break",
        "ends with a break\n",
        "x\n\n\ny",
        "tab\there",
        "<tag> & \"quoted\" &amp;",
        " leading and trailing ",
        "space \n around \n breaks",
        "control\x01char",
        "caf\u00E9 \u2014 \u4E2D\u6587",
    };
    for (const char* text : texts) {
        EXPECT_EQ(htmlToText(textToHtml(text)), text) << textToHtml(text);
    }
}

TEST(HtmlToText, PluginFileImagesAreFoundByTheirDecodedNames) {
    // Only img sources starting with @@PLUGINFILE@@/ are kept, in document order, with any query
    // removed, %20 and &amp; decoded, and tag and attribute names in any case; links and outside
    // images are left out.
    EXPECT_THAT(pluginFileImages("<p><img src=\"@@PLUGINFILE@@/office%20plan.png\" alt=\"\"></p>"
                                 "<IMG SRC='@@PLUGINFILE@@/ring.png?time=1'>"
                                 "<img src=\"https://example.org/outside.png\">"
                                 "<a href=\"@@PLUGINFILE@@/notes.pdf\">notes</a>"
                                 "<img alt=\"x\" src=\"@@PLUGINFILE@@/a&amp;b.gif\">"),
                ::testing::ElementsAre("office plan.png", "ring.png", "a&b.gif"));
}

} // namespace
} // namespace orvanta
