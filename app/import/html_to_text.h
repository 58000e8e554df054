#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Plain text of an HTML fragment as question banks hold it: tags dropped,
// entities decoded, runs of white space made one space, <br> a line break and
// block elements (<p>, <div>, <li>, headings, table rows) on lines of their own.
// The content of <script> and <style> and comments is dropped. Entities are
// decoded after white space is folded, so "&#32;" and "&#10;" stay as written.
std::string htmlToText(std::string_view html);

// The file names that <img src="@@PLUGINFILE@@/..."> elements of the fragment
// refer to, percent-decoded, in order.
std::vector<std::string> pluginFileImages(std::string_view html);

// Appends the text with &, <, > and " as references, fit for XML and HTML
// character data and attribute values. The characters XML 1.0 cannot hold
// (controls other than tab and line ends) become U+FFFD.
void appendEscapedMarkup(std::string& out, std::string_view text);

// HTML whose htmlToText is `text` again: special characters escaped, line breaks
// as <br>, and the white space that folding would lose as character references.
std::string textToHtml(std::string_view text);

} // namespace orvanta
