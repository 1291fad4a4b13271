/*
 * Sets named fields of window and render-context attribute records from JSON values, builds a
 * window with its stage, runs an asset preloader's loading once, and hands the application to the
 * current host. Each record type's setField looks the name up in a static table of setters built
 * on first use and shared with hasField. A null value clears an optional field, and any other
 * value is converted by nlohmann::json. Unknown names and failed conversions become an Error
 * naming the record kind, field and value.
 */
#include "fl/Application.h"

#include <map>

#include "fl/Assets.h"
#include "fl/Error.h"
#include "fl/Host.h"

namespace fl {

namespace {

template <class T>
void assign(std::optional<T>& field, const nlohmann::json& value) {
  // A JSON null unsets the field; any other value must convert to T, or get throws a json
  // exception that setByName rewraps.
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
  // The lambda captures only the member pointer, so one table entry serves every record of the
  // type.
  return {name, [field](Record& record, const nlohmann::json& value) { assign(record.*field, value); }};
}

const Setters<RenderContextAttributes>& contextSetters() {
  using R = RenderContextAttributes;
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
         // Null drops the whole context; an object is applied entry by entry onto the current
         // context, created if absent, so unnamed fields keep their values: {"vsync": false}
         // leaves an earlier background as it was.
         if (value.is_null()) {
           record.context.reset();
           return;
         }
         if (!record.context) record.context.emplace();
         for (const auto& [name, fieldValue] : value.items()) record.context->setField(name, fieldValue);
       }}};
  return setters;
}

template <class Record>
void setByName(const Setters<Record>& setters, Record& record, const std::string& kind, const std::string& name,
               const nlohmann::json& value) {
  auto found = setters.find(name);
  // An unknown name throws before the record is touched.
  if (found == setters.end()) throw Error(kind + " has no field \"" + name + "\"");
  try {
    found->second(record, value);
  } catch (const nlohmann::json::exception& error) {
    // Only json exceptions are rewrapped; an Error from a nested context field passes through with
    // its own message.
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

Window::Window(WindowAttributes attributes)
    : attributes_(std::move(attributes)),
      stage_(std::make_shared<Stage>(attributes_.width.value_or(800), attributes_.height.value_or(480))) {
  stage_->setFullScreen(attributes_.fullscreen.value_or(false));
}

void AssetPreloader::addLibrary(std::shared_ptr<AssetLibrary> library) { libraries_.push_back(std::move(library)); }

void AssetPreloader::addLibraryName(const std::string& name) { libraryNames_.push_back(name); }

void AssetPreloader::load() { requested_ = true; }

void AssetPreloader::update() {
  // The work runs at most once, and only after load() asked for it; every other call returns at
  // once.
  if (!requested_ || done_) return;
  // Set before loading, so a library that throws is not retried on a later update.
  done_ = true;
  std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> named;
  // All sizes are summed first so progress counts against the whole set: with libraries of 3 and 5
  // assets, the second reporting 2 loaded dispatches 5 of 8.
  int total = 0;
  for (const auto& name : libraryNames_) {
    auto path = Assets::libraryPaths.find(name);
    if (path == Assets::libraryPaths.end()) throw Error("asset library \"" + name + "\" has no manifest path");
    named.emplace_back(name, AssetLibrary::fromManifest(path->second, Assets::defaultRootPath));
    total += named.back().second->size();
  }
  int loadedBefore = 0;
  for (const auto& [name, library] : named) {
    library->load([&](int loaded, int) { onProgress.dispatch(loadedBefore + loaded, total); });
    loadedBefore += library->size();
    // Each library is registered under its name only after its own load returns.
    Assets::registerLibrary(name, library);
  }
  onComplete.dispatch();
}

void Preloader::update(int, int) {}

void Preloader::start() { onComplete.dispatch(); }

void Application::setMeta(const std::string& key, const std::string& value) {
  // An existing key is overwritten in place, so keys stay unique and keep their first insertion
  // order.
  for (auto& entry : meta_)
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  meta_.emplace_back(key, value);
}

void Application::createWindow(const WindowAttributes& attributes) {
  window_ = std::make_unique<Window>(attributes);
  // Any earlier window is replaced; the host is given the new one by reference.
  Host::current().openWindow(*window_);
}

int Application::exec() { return Host::current().run(*this); }

void Application::update() { preloader_.update(); }

}  // namespace fl
