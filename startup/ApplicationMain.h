#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace fl {
class Stage;
}
class DocumentClass;

// The entry into the program: builds the desktop application, runs its event
// loop and, once the assets are loaded, puts the task on the stage.
class ApplicationMain {
 public:
  static void main();
  // Makes sure that the folder holds an experiment and locks it
  // (lockExperimentFolder) before it opens the window or touches a file. `config` may override window and
  // render-context attributes by name; null leaves them as built here.
  // Returns when the event loop has ended.
  static void create(const nlohmann::json* config);
  static void start(fl::Stage& stage);

  // The task object that start created (null before, and again from the
  // next create on); it lives until the program ends.
  static std::shared_ptr<DocumentClass> document();
};
