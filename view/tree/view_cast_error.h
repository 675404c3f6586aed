#pragma once
// The error raised when a view's nearest root is not of the type the caller named.

#include <string>
#include <typeinfo>
#include <utility>

namespace zindle {

// The nearest root is not of the type the caller named.
class ViewCastError : public std::bad_cast {
 public:
  explicit ViewCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace zindle
