/*
 * Keeps the application's metadata, its one window and its asset preloader; createWindow builds
 * the window and hands it to the current host, exec lets that host run the application, and each
 * update drives the preloader.
 */
#include "fl/Application.h"

#include "fl/Host.h"
#include "fl/Window.h"

namespace fl {

Application::Application() = default;

Application::~Application() = default;

// Keys stay unique and keep the order in which they were first set; setting a key again overwrites
// its value in place.
void Application::setMeta(const std::string& key, const std::string& value) {
  for (auto& entry : meta_)
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  meta_.emplace_back(key, value);
}

void Application::createWindow(const WindowAttributes& attributes) {
  window_ = std::make_unique<Window>(attributes);
  Host::current().openWindow(*window_);
}

int Application::exec() { return Host::current().run(*this); }

void Application::update() { preloader_.update(); }

}  // namespace fl
