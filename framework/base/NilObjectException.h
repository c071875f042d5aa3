#pragma once

#include <stdexcept>
#include <string>

namespace fw {

// Raised whenever a nil object reference is used.
class NilObjectException : public std::runtime_error {
public:
    NilObjectException() : std::runtime_error("NilObjectException: a nil object reference was used") {}
    explicit NilObjectException(const std::string& what)
        : std::runtime_error("NilObjectException: " + what) {}
};

}  // namespace fw
