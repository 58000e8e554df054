#pragma once

#include <stdexcept>

namespace orvanta {

// A document that cannot be read as an exam. The message says which key held
// what, so that a user can mend the file.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvanta
