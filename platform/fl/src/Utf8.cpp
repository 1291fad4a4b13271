/*
 * Gives the offset of the first invalid UTF-8 byte, using GLib's validator, or nullopt.
 */
#include "fl/Utf8.h"

#include <glib.h>

namespace fl {

std::optional<size_t> firstInvalidUtf8Byte(std::string_view text) {
  const gchar* end = nullptr;
  if (g_utf8_validate_len(text.data(), text.size(), &end)) return std::nullopt;
  return static_cast<size_t>(end - text.data());
}

}  // namespace fl
