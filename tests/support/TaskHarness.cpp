/*
 * Test scaffolding around a real start of the task. ExperimentFolder copies the sample experiment
 * into a fresh temporary folder and makes it the working directory until it is destroyed. TaskRun
 * sets up the manifest, preloads the listed libraries and places the task on the test host's
 * stage. TrialSession runs that start with a saved trial file and then parses it. The remaining
 * helpers find an object among the task's children, or pad a locale table with the sample's keys.
 */
#include "support/TaskHarness.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "FontAssets.h"
#include "Main.h"
#include "ManifestResources.h"
#include "fl/Application.h"
#include "fl/AssetPreloader.h"

namespace fs = std::filesystem;

// previous_ is taken in the initializer, before the body changes the working directory, so the
// destructor can return to it.
ExperimentFolder::ExperimentFolder() : previous_(fs::current_path()) {
  std::random_device seed;
  // Two random numbers go into the name so that folders of separate runs do not clash.
  root_ = fs::temp_directory_path() / ("qelt-test-" + std::to_string(seed()) + std::to_string(seed()));
  fs::create_directories(root_);
  for (const auto& entry : fs::directory_iterator(SAMPLE_EXPERIMENT))
    fs::copy(entry.path(), root_ / entry.path().filename(), fs::copy_options::recursive);
  fs::current_path(root_);
}

ExperimentFolder::~ExperimentFolder() {
  // The folder is left before it is deleted, and the error_code form of remove_all keeps a failed
  // removal from throwing out of a destructor.
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ExperimentFolder::write(const std::string& relative, const std::string& content) const {
  fs::path file = root_ / relative;
  // Parent folders are made first, so paths such as data/config.cfg can be written even though the
  // copy has no data/ folder.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

std::string ExperimentFolder::read(const std::string& relative) const {
  std::ifstream in(root_ / relative, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool ExperimentFolder::exists(const std::string& relative) const { return fs::exists(root_ / relative); }

void ExperimentFolder::remove(const std::string& relative) const { fs::remove_all(root_ / relative); }

void ExperimentFolder::saveConfiguration(const std::string& trialFile) const {
  write("data/config.cfg", kConfigHeader + "000\tAnon\t18\tF\tR\t29.3\t16.7\tEN\tY");
  write("tfiles/001.tfl", trialFile);
}

void ExperimentFolder::saveConfigurationAfterFirstSession() const {
  saveConfiguration();
  // A trial file for session 002 and an existing data/001.dat make 002 the next session.
  write("tfiles/002.tfl", "1\t-\t-\t-\t-\n1\tfalse\t1\t1\t999\n");
  write("data/001.dat", "an earlier session\n");
}

TaskRun::TaskRun(int stageWidth, int stageHeight) : host(stageWidth, stageHeight) { registerFontAssetClasses(); }

// The order matters: the manifest is set up, the listed libraries are loaded and updated, and only
// then is the task placed on the stage.
Main& TaskRun::start() {
  ManifestResources::init(nullptr);
  fl::AssetPreloader preloader;
  for (const auto& name : *ManifestResources::preloadLibraryNames) preloader.addLibraryName(name);
  preloader.load();
  preloader.update();
  ApplicationMain::start(host.stage());
  return task();
}

Main& TaskRun::task() const { return *ApplicationMain::document(); }

namespace {

Main& startWithTrials(TaskRun& run, const std::string& trials) {
  run.folder.saveConfiguration(trials);
  Main& task = run.start();
  task.parseTFile("001");
  return task;
}

}  // namespace

// run is declared before task in the header, so it is fully built when startWithTrials uses it to
// bind the reference.
TrialSession::TrialSession(const std::string& trials) : task(startWithTrials(run, trials)) {}

void TrialSession::after(int milliseconds) {
  run.host.advance(milliseconds);
  run.host.frame();
}

bool isShown(const Main& task, const std::shared_ptr<fl::DisplayObject>& object) {
  return layerOf(task, object) >= 0;
}

int layerOf(const Main& task, const std::shared_ptr<fl::DisplayObject>& object) {
  const auto& children = task.children();
  auto found = std::find(children.begin(), children.end(), object);
  // The object check makes a null pointer give -1, even when a null entry sits among the children.
  return object && found != children.end() ? static_cast<int>(found - children.begin()) : -1;
}

namespace {

// The texts before the first TAB of each line of `table`, its header's first.
std::vector<std::string> firstCells(const std::string& table) {
  std::vector<std::string> cells;
  std::istringstream lines(table);
  // A line without a TAB keeps all of its text, since find gives npos and substr then takes the
  // rest of the line.
  for (std::string line; std::getline(lines, line);) cells.push_back(line.substr(0, line.find('\t')));
  return cells;
}

}  // namespace

std::string withEveryLocaleKey(const std::string& table) {
  std::string header = table.substr(0, table.find('\n'));
  // The language count is the number of TABs in the header: "key\tEN\tDE" gives 2, so each added
  // row repeats its key twice.
  size_t languages = std::count(header.begin(), header.end(), '\t');
  std::vector<std::string> keys = firstCells(table);
  // A final newline is added if it is missing, so each appended row starts on a line of its own.
  std::string completed = table.empty() || table.back() == '\n' ? table : table + "\n";
  std::ifstream sample(fs::path(SAMPLE_EXPERIMENT) / "locale/locale.txt", std::ios::binary);
  std::vector<std::string> sampleKeys = firstCells(std::string(std::istreambuf_iterator<char>(sample), {}));
  // The loop starts at begin() + 1 to skip the sample's header line.
  for (auto key = sampleKeys.begin() + 1; key != sampleKeys.end(); ++key) {
    if (std::find(keys.begin(), keys.end(), *key) != keys.end()) continue;
    completed += *key;
    for (size_t i = 0; i < languages; ++i) completed += "\t" + *key;
    completed += "\n";
  }
  return completed;
}
