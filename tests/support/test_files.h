#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvanta {

// The bytes of a file the tests read, such as a fixture; a missing file fails
// the test and reads as empty.
inline std::string readTestFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

} // namespace orvanta
