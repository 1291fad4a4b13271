#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A dynamic value: unset, an Int, a Float or a text.
using Value = std::variant<std::monostate, int32_t, double, std::string>;

inline bool isUnset(const Value& value) { return std::holds_alternative<std::monostate>(value); }

// A growable array indexed from 0. Writing at or past the end grows it;
// reading past the end gives the empty value of T (unset, 0, false or null).
// Nothing removes cells.
template <class T>
class GrowArray {
 public:
  T get(size_t index) const { return index < cells_.size() ? cells_[index] : T{}; }
  void set(size_t index, T value) {
    if (index >= cells_.size()) cells_.resize(index + 1);
    cells_[index] = std::move(value);
  }
  size_t length() const { return cells_.size(); }

 private:
  std::vector<T> cells_;
};

using ValueArray = GrowArray<Value>;
