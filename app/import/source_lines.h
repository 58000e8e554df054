#pragma once

#include <cstddef>
#include <string_view>

namespace orvanta {

// Finds the line of the picked file that a line of the reshaped bank came from.
//
// The auto-formatter never joins or reorders lines: it trims, splits, drops,
// and writes a block's question after a "Q: " of its own. Every line it gives,
// without that prefix, is therefore a piece of the file, and the pieces come
// in file order; one forward search per block finds them all in linear time.
class SourceLines {
public:
    // `file` is the decoded text of the file, with its own line ends.
    explicit SourceLines(std::string_view file);

    // The 1-based file line of the next block, given the first line the reader
    // saw of it. A question that came from a "QUESTION NO:" block is placed on
    // that header's line. Calls must follow the blocks' order.
    std::size_t blockLine(std::string_view firstLine);

private:
    std::size_t find(std::string_view piece, std::size_t from) const;
    bool questionTextAt(std::size_t pos) const;
    std::size_t lineAt(std::size_t pos);
    std::size_t headerBefore(std::size_t pos) const;

    std::string_view file_;
    bool hasCarriageReturns_;
    std::size_t cursor_ = 0;  // where the next search starts
    std::size_t counted_ = 0; // line breaks before `counted_` are in `countedLine_`
    std::size_t countedLine_ = 1;
    std::size_t misses_ = 0;
};

} // namespace orvanta
