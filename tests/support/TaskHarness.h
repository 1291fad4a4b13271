#pragma once

#include <filesystem>
#include <string>

#include "TestHost.h"

#include "fl/DisplayObject.h"
#include "fl/Keyboard.h"

class Main;

// The header line of data/config.cfg, as the files are expected to hold it.
inline const std::string kConfigHeader = "ID\tNick\tAge\tSex\tHand\tWtCM\tHtCM\tLang\tChecked\n";

// The default key map's key codes by response button; entry 0 is not used.
constexpr int kButtonKey[] = {0, fl::Keyboard::F, fl::Keyboard::T, fl::Keyboard::Y, fl::Keyboard::J};

// The locale table `table`, then a row for every key of the sample's table
// that it lacks, whose text in each language is the key itself: a start needs
// each text that the task shows.
std::string withEveryLocaleKey(const std::string& table);

// A temporary folder that is the working directory while it exists, filled
// from the sample experiment (pictures, sounds, fonts, manifest, locale
// table, archived trial files); nothing of data/ or tfiles/ yet.
class ExperimentFolder {
 public:
  ExperimentFolder();
  ~ExperimentFolder();
  ExperimentFolder(const ExperimentFolder&) = delete;
  ExperimentFolder& operator=(const ExperimentFolder&) = delete;

  const std::filesystem::path& path() const { return root_; }
  void write(const std::string& relative, const std::string& content) const;
  std::string read(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  void remove(const std::string& relative) const;

  // A saved configuration (default values, Checked "Y") and a first trial
  // file, so that a start shows the power screen.
  void saveConfiguration(const std::string& trialFile = "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n") const;
  // The saved configuration after session 001, whose data file is there: a
  // start shows the power screen of session 002, which has a trial file.
  void saveConfigurationAfterFirstSession() const;

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// The task as the application starts it, on the test host: the asset root
// and manifest set up, the library "default" loaded, then DocumentClass
// placed on the stage.
class TaskRun {
 public:
  explicit TaskRun(int stageWidth = 1920, int stageHeight = 1080);

  Main& start();
  Main& task() const;

  fl::TestHost host;
  ExperimentFolder folder;
};

// Whether `object` is a child of the task; its place among the task's
// children (0 the bottom), or -1 when it is not one.
bool isShown(const Main& task, const std::shared_ptr<fl::DisplayObject>& object);
int layerOf(const Main& task, const std::shared_ptr<fl::DisplayObject>& object);

// A started task that has read `trials` as its session's trial file, put by
// each test into the state it exercises.
struct TrialSession {
  explicit TrialSession(const std::string& trials);

  double seconds() const { return run.host.nowMilliseconds() / 1000.0; }
  // Moves the clock on, then draws one frame.
  void after(int milliseconds);
  // A press of the key of response button `button`.
  void press(int button) { run.host.key(kButtonKey[button]); }
  bool shows(const std::shared_ptr<fl::DisplayObject>& object) const { return isShown(task, object); }
  int layerOf(const std::shared_ptr<fl::DisplayObject>& object) const { return ::layerOf(task, object); }

  TaskRun run;
  Main& task;
};
