/*
 * Keeps process-wide state for the program: the registered entry point, the command line and the
 * timer in milliseconds. parseArguments reads "--window-" options from the arguments given earlier
 * to setArguments into a WindowAttributes. It reports each option it cannot apply on standard
 * error and goes on. Flag values take true/false/1/0; sizes and frame rate must be positive whole
 * numbers.
 */
#include "fl/System.h"

#include <iostream>
#include <map>
#include <optional>

#include "fl/Error.h"
#include "fl/Clock.h"
#include "fl/WindowAttributes.h"

namespace fl {

namespace {

// These live at file scope, so every call shares them.
std::string entryName;
System::EntryPoint entryPoint;
std::vector<std::string> commandLine;

std::optional<bool> parseBool(const std::string& value) {
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return std::nullopt;
}

std::optional<int> parseInt(const std::string& value) {
  try {
    size_t used = 0;
    // "12px" gives used 2, not 4, so it is rejected; a non-number or an out-of-range value throws
    // and is rejected too.
    int number = std::stoi(value, &used);
    if (used == value.size()) return number;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Applies one "--window-name=value" option; false when it is not understood.
bool applyWindowOption(const std::string& name, const std::string& value, WindowAttributes& attributes) {
  // Member pointers let one branch set any of these flags.
  static const std::map<std::string, std::optional<bool> WindowAttributes::*> flags = {
      {"fullscreen", &WindowAttributes::fullscreen},
      {"resizable", &WindowAttributes::resizable},
      {"borderless", &WindowAttributes::borderless}};
  static const std::map<std::string, std::optional<int> WindowAttributes::*> numbers = {
      {"width", &WindowAttributes::width}, {"height", &WindowAttributes::height}, {"fps", &WindowAttributes::frameRate}};
  if (auto flag = flags.find(name); flag != flags.end()) {
    auto parsed = parseBool(value);
    if (parsed) attributes.*(flag->second) = *parsed;
    return parsed.has_value();
  }
  if (auto number = numbers.find(name); number != numbers.end()) {
    auto parsed = parseInt(value);
    // Zero and negative values are rejected and reported, leaving the attribute unchanged.
    if (parsed && *parsed > 0) attributes.*(number->second) = *parsed;
    return parsed && *parsed > 0;
  }
  if (name == "vsync") {
    auto parsed = parseBool(value);
    if (parsed) {
      // A default render context is created to hold vsync when none exists yet.
      if (!attributes.context) attributes.context.emplace();
      attributes.context->vsync = *parsed;
    }
    return parsed.has_value();
  }
  return false;
}

}  // namespace

// Microseconds are divided and truncated: 1999 µs gives 1.
int System::getTimer() { return static_cast<int>(Clock::current().nowMicros() / 1000); }

// Exiting throws, so the stack unwinds until a caller catches ExitRequest.
void System::exit(int code) { throw ExitRequest{code}; }

void System::registerEntryPoint(const std::string& name, EntryPoint entry) {
  entryName = name;
  entryPoint = std::move(entry);
}

const std::string& System::entryPointName() { return entryName; }

void System::setArguments(std::vector<std::string> arguments) { commandLine = std::move(arguments); }

void System::parseArguments(WindowAttributes& attributes) {
  const std::string prefix = "--window-";
  for (const auto& argument : commandLine) {
    // rfind at position 0 only matches a prefix.
    if (argument.rfind(prefix, 0) != 0) continue;
    auto equals = argument.find('=');
    // For "--window-width=640", '=' is at 14, so the name is the 5 bytes from 9: "width", and the
    // value is "640".
    std::string name = argument.substr(prefix.size(), equals == std::string::npos ? std::string::npos
                                                                                   : equals - prefix.size());
    // A bare option such as "--window-fullscreen" means true; a bare number option fails to parse
    // and is reported.
    std::string value = equals == std::string::npos ? "true" : argument.substr(equals + 1);
    if (!applyWindowOption(name, value, attributes))
      std::cerr << "Ignoring the unknown or malformed window option " << argument << '\n';
  }
}

}  // namespace fl
