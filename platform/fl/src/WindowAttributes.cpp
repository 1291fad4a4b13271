/*
 * Sets window and render context attributes by name from JSON values. Each record type has a
 * static table from field name to setter, built on first use. A JSON null clears a field and any
 * other value is converted by nlohmann's get. Unknown names and values that do not convert throw
 * an Error naming the record kind and field.
 */
#include "fl/WindowAttributes.h"

#include <functional>
#include <map>

#include "fl/Error.h"

namespace fl {

namespace {

template <class T>
void assign(std::optional<T>& field, const nlohmann::json& value) {
  // JSON null leaves the field unset rather than failing.
  if (value.is_null())
    field.reset();
  else
    field = value.get<T>();
}

template <class Record>
using Setters = std::map<std::string, std::function<void(Record&, const nlohmann::json&)>>;

template <class Record, class T>
std::pair<const std::string, std::function<void(Record&, const nlohmann::json&)>> setter(
    const std::string& name, std::optional<T> Record::*field) {
  // The member pointer is captured, so one lambda shape serves every optional field.
  return {name, [field](Record& record, const nlohmann::json& value) { assign(record.*field, value); }};
}

const Setters<RenderContextAttributes>& contextSetters() {
  using R = RenderContextAttributes;
  // Built once, on the first call.
  static const Setters<R> setters = {
      setter("stencil", &R::stencil),       setter("depth", &R::depth),
      setter("colorDepth", &R::colorDepth), setter("background", &R::background),
      setter("vsync", &R::vsync),           setter("antialiasing", &R::antialiasing),
      setter("type", &R::type),             setter("hardware", &R::hardware)};
  return setters;
}

const Setters<WindowAttributes>& windowSetters() {
  using W = WindowAttributes;
  static const Setters<W> setters = {
      setter("resizable", &W::resizable),
      setter("allowHighDPI", &W::allowHighDPI),
      setter("width", &W::width),
      setter("fullscreen", &W::fullscreen),
      setter("maximized", &W::maximized),
      setter("x", &W::x),
      setter("y", &W::y),
      setter("height", &W::height),
      setter("element", &W::element),
      setter("title", &W::title),
      setter("alwaysOnTop", &W::alwaysOnTop),
      setter("borderless", &W::borderless),
      setter("minimized", &W::minimized),
      setter("frameRate", &W::frameRate),
      setter("hidden", &W::hidden),
      {"parameters", [](W& record, const nlohmann::json& value) { record.parameters = value; }},
      {"context", [](W& record, const nlohmann::json& value) {
         // Null removes the whole context; an object instead merges into it: {vsync: true} then
         // {depth: 24} leaves both set.
         if (value.is_null()) {
           record.context.reset();
           return;
         }
         if (!record.context) record.context.emplace();
         // Each name goes through the context's own table, so an unknown name here throws too;
         // fields set before it stay set.
         for (const auto& [name, fieldValue] : value.items()) record.context->setField(name, fieldValue);
       }}};
  return setters;
}

template <class Record>
void setByName(const Setters<Record>& setters, Record& record, const std::string& kind, const std::string& name,
               const nlohmann::json& value) {
  auto found = setters.find(name);
  // An unknown name throws before the record changes.
  if (found == setters.end()) throw Error(kind + " has no field \"" + name + "\"");
  try {
    found->second(record, value);
  } catch (const nlohmann::json::exception& error) {
    // Conversion errors are rethrown with the field name and the offending value in JSON form.
    throw Error(kind + " field \"" + name + "\" cannot take the value " + value.dump() + ": " + error.what());
  }
}

}  // namespace

bool RenderContextAttributes::hasField(const std::string& name) const { return contextSetters().count(name) > 0; }

void RenderContextAttributes::setField(const std::string& name, const nlohmann::json& value) {
  setByName(contextSetters(), *this, "render context", name, value);
}

bool WindowAttributes::hasField(const std::string& name) const { return windowSetters().count(name) > 0; }

void WindowAttributes::setField(const std::string& name, const nlohmann::json& value) {
  setByName(windowSetters(), *this, "window attributes", name, value);
}

}  // namespace fl
