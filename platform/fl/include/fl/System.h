#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace fl {

struct WindowAttributes;

class System {
 public:
  using EntryPoint = std::function<void(const nlohmann::json* config)>;

  // Milliseconds since the application started.
  static int getTimer();
  // Ends the application with `code`: unwinds to the event loop or the
  // process entry, which end with it.
  [[noreturn]] static void exit(int code);

  static void registerEntryPoint(const std::string& name, EntryPoint entry);
  static const std::string& entryPointName();

  // The command line, without the program name, as the process entry got it.
  static void setArguments(std::vector<std::string> arguments);
  // Applies the "--window-" options of the command line to `attributes`:
  // --window-fullscreen=B, --window-width=N, --window-height=N,
  // --window-resizable=B, --window-borderless=B, --window-vsync=B,
  // --window-fps=N. An unknown or malformed one is reported on stderr.
  static void parseArguments(WindowAttributes& attributes);
};

}  // namespace fl
