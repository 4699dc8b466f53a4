#pragma once

#include <stdexcept>
#include <string>

// The one error the core raises on input of the wrong shape (an unknown form name, a malformed
// array, ...). Callers that read files or user input catch it; nothing in the core aborts.
class InvalidArgument : public std::invalid_argument
{
public:
    explicit InvalidArgument(const std::string& message) : std::invalid_argument(message) {}
};
