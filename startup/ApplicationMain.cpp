#include "ApplicationMain.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

#include "DocumentClass.h"
#include "FolderLock.h"
#include "ManifestResources.h"
#include "fl/Application.h"
#include "fl/Error.h"
#include "fl/MovieClip.h"
#include "fl/Preloader.h"
#include "fl/Process.h"
#include "fl/RenderContextAttributes.h"
#include "fl/Stage.h"
#include "fl/System.h"
#include "fl/Window.h"
#include "fl/WindowAttributes.h"

namespace {

std::shared_ptr<DocumentClass> taskObject;

fl::WindowAttributes windowAttributes() {
  fl::WindowAttributes window;
  window.resizable = true;
  window.allowHighDPI = false;
  window.width = 800;
  window.fullscreen = true;
  window.maximized = false;
  window.height = 480;
  window.title = "QELT Task";
  window.alwaysOnTop = false;
  window.borderless = false;
  window.minimized = false;
  window.frameRate = 100;
  window.hidden = false;
  window.parameters = nlohmann::json::object();
  fl::RenderContextAttributes context;
  context.stencil = true;
  context.depth = true;
  context.colorDepth = 32;
  context.background = 0xFFFFFF;
  context.vsync = false;
  context.antialiasing = 0;
  context.hardware = true;
  window.context = context;
  return window;
}

// Fields of `config` override the same-named window or render-context
// attributes; other names are ignored.
void applyConfig(const nlohmann::json& config, fl::WindowAttributes& window) {
  if (!config.is_object()) return;
  for (const auto& [name, value] : config.items()) {
    if (window.hasField(name))
      window.setField(name, value);
    else if (window.context->hasField(name))
      window.context->setField(name, value);
  }
}

// The session starts with Enter on the volume test; a pause keeps the state
// that it interrupted.
bool sessionStarted(const Main& task) {
  State state = task.currentState == State::Paused ? task.resumeState : task.currentState;
  return state != State::ConfigScreen && state != State::PowerScreen && state != State::VolumeTest;
}

std::string signalName(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation ? std::string("SIG") + abbreviation : "signal " + std::to_string(signal);
}

// The line on stderr after a termination signal ended the program, whether
// it ended the event loop or came while the error box was up: it names the
// session that the signal interrupted and its data file, or says that none
// had started.
std::string endingSignalLine(int signal) {
  std::string line = "Ended by " + signalName(signal) + ": ";
  if (taskObject && sessionStarted(*taskObject))
    return line + "session " + taskObject->sessionStr + " was interrupted; data/" + taskObject->sessionStr +
           ".dat holds its lines recorded until then\n";
  return line + "no session had started, so no data file was made\n";
}

void syncStartedSession() {
  if (taskObject && sessionStarted(*taskObject)) taskObject->syncSessionFiles();
}

// Forces what a started session wrote to disk where the end of the program
// is told otherwise (by the error `told` that ended the event loop, or by the
// signal's line): a failure goes to stderr, unless it is `told` again (a rest
// that could not force the files ended the loop).
void syncStartedSessionBeside(const std::optional<std::string>& told = std::nullopt) {
  try {
    syncStartedSession();
  } catch (const fl::Error& error) {
    if (error.what() != told) std::cerr << "Error: " << error.what() << '\n';
  }
}

// Forces what a started session wrote to disk once the event loop has ended,
// however it ended: by the closing screen, a closed window, a termination
// signal or an error. Each failure is reported once: an error that ended the
// loop stays the one reported, and after a signal that ended it the signal's
// line and status still follow.
int runEventLoop(fl::Application& app) {
  int code;
  try {
    code = app.exec();
  } catch (const std::exception& error) {
    syncStartedSessionBeside(error.what());
    throw;
  } catch (...) {
    syncStartedSessionBeside();
    throw;
  }
  if (app.endingSignal())
    syncStartedSessionBeside();
  else
    syncStartedSession();
  return code;
}

}  // namespace

void ApplicationMain::main() {
  fl::System::registerEntryPoint("QELTTask", &ApplicationMain::create);
  create(nullptr);
}

// A start in a folder that holds no experiment, or that another copy keeps
// out of its folder, ends before it opens its window or touches a file; a
// signal at its error box has its line. A start in this process again (as
// tests make) lets the earlier task go, so that line never names a session of
// another start.
void ApplicationMain::create(const nlohmann::json* config) {
  taskObject.reset();
  fl::setSignalReport(endingSignalLine);
  ManifestResources::init(config);
  ManifestResources::requireExperiment();
  lockExperimentFolder();
  fl::Application app;
  app.setMeta("build", "83");
  app.setMeta("company", "QELT Task developers");
  app.setMeta("file", "QELTTask");
  app.setMeta("name", "QELT Task");
  app.setMeta("packageName", "QELTTask");
  app.setMeta("version", "1.03");
  fl::WindowAttributes attributes = windowAttributes();
  if (!app.window()) {
    if (config) applyConfig(*config, attributes);
    fl::System::parseArguments(attributes);
  }
  app.createWindow(attributes);
  fl::Preloader preloader;
  app.preloader().onProgress.add([&preloader](int loaded, int total) { preloader.update(loaded, total); });
  app.preloader().onComplete.add([&preloader] { preloader.start(); });
  fl::Stage& stage = app.window()->stage();
  preloader.onComplete.add([&stage] { ApplicationMain::start(stage); });
  for (const auto& library : *ManifestResources::preloadLibraries) app.preloader().addLibrary(library);
  for (const auto& name : *ManifestResources::preloadLibraryNames) app.preloader().addLibraryName(name);
  app.preloader().load();
  int code = runEventLoop(app);
  if (auto signal = app.endingSignal()) std::cerr << endingSignalLine(*signal);
  fl::System::exit(code);
}

void ApplicationMain::start(fl::Stage& stage) {
  try {
    auto current = std::dynamic_pointer_cast<fl::DisplayObjectContainer>(stage.getChildAt(0));
    if (!current) {
      current = std::make_shared<fl::MovieClip>();
      stage.addChild(current);
    }
    taskObject = std::make_shared<DocumentClass>(*current);
    fl::Event resize(fl::Event::RESIZE, false, false);
    stage.dispatchEvent(resize);
    if (stage.fullScreen()) {
      fl::FullScreenEvent fullScreen(fl::FullScreenEvent::FULL_SCREEN, false, false, true, true);
      stage.dispatchEvent(fullScreen);
    }
  } catch (const fl::ExitRequest&) {
    throw;
  } catch (...) {
    stage.handleError(std::current_exception());
  }
}

std::shared_ptr<DocumentClass> ApplicationMain::document() { return taskObject; }
