// Application start-up: the order of its steps, where the task object is
// placed, the events it dispatches and the asset manifest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>

#include "ApplicationMain.h"
#include "DocumentClass.h"
#include "FontAssets.h"
#include "ManifestResources.h"
#include "fl/Application.h"
#include "fl/Assets.h"
#include "fl/Font.h"
#include "fl/Keyboard.h"
#include "fl/MovieClip.h"
#include "fl/Process.h"
#include "fl/Shape.h"
#include "fl/Sprite.h"
#include "fl/System.h"
#include "fl/Window.h"
#include "fl/WindowAttributes.h"
#include "support/TaskHarness.h"

namespace {

// Runs ApplicationMain::main as the process entry does, with `inLoop` run
// inside the event loop.
int runMain(fl::TestHost& host, std::function<int(fl::Application&)> inLoop,
            std::vector<std::string> arguments = {}) {
  host.onRun = std::move(inLoop);
  return fl::runProcess(host, std::move(arguments), ApplicationMain::main);
}

// A test host that notes, as its error box is shown, the line that the
// termination signal `signal` would print while the box is up: the SDL host
// prepares that line then, and ends the program with it when the signal
// comes (its own tests and an end-to-end test send the signal).
class BoxSignalLineHost : public fl::TestHost {
 public:
  explicit BoxSignalLineHost(int signal) : signal_(signal) {}

  // The base class records the box first; the signal line is read at that very moment, while the
  // box is up, and not after runMain returns.
  void showMessageBox(const std::string& caption, const std::string& text) override {
    TestHost::showMessageBox(caption, text);
    lineAtTheBox = fl::signalReport(signal_);
  }

  // This stays empty unless a box was shown, so a case that expects a line but finds nullopt means
  // no box came up.
  std::optional<std::string> lineAtTheBox;

 private:
  int signal_;
};

}  // namespace

TEST(ApplicationStart, BuildsTheApplicationInOrderAndStartsTheTask) {
  TaskRun run;
  fl::WindowAttributes attributes;
  std::vector<std::pair<std::string, std::string>> meta;
  // The callback copies the window attributes and the meta out while inside the loop, where the
  // Application reference is live.
  int status = runMain(run.host, [&](fl::Application& app) {
    attributes = app.window()->attributes();
    meta = app.meta();
    return 7;
  });
  EXPECT_EQ(status, 7) << "the loop's exit code is the process's";
  EXPECT_EQ(fl::System::entryPointName(), "QELTTask");
  // They are compared as an ordered list of pairs, so both the values and the order of the keys
  // are checked.
  EXPECT_EQ(meta, (std::vector<std::pair<std::string, std::string>>{{"build", "83"},
                                                                     {"company", "QELT Task developers"},
                                                                     {"file", "QELTTask"},
                                                                     {"name", "QELT Task"},
                                                                     {"packageName", "QELTTask"},
                                                                     {"version", "1.03"}}));
  EXPECT_EQ(attributes.fullscreen, true);
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 480);
  EXPECT_EQ(attributes.frameRate, 100);
  EXPECT_EQ(attributes.title, "QELT Task");
  EXPECT_EQ(attributes.resizable, true);
  // No x position is set, so the attributes fix no window place.
  EXPECT_FALSE(attributes.x.has_value());
  ASSERT_TRUE(attributes.context);
  EXPECT_EQ(attributes.context->background, 0xFFFFFF);
  EXPECT_EQ(attributes.context->vsync, false);
  EXPECT_EQ(attributes.context->hardware, true);
  ASSERT_TRUE(ApplicationMain::document());
  EXPECT_EQ(ApplicationMain::document()->stage(), &run.host.stage())
      << "the task object is on the stage of the window";
  // The attributes ask for a width of 800, but full screen gives the stage the screen's width,
  // 1920, which is TaskRun's default host size.
  EXPECT_EQ(run.host.stage().stageWidth(), 1920) << "full screen on the test host's 1920 x 1080 screen";
}

TEST(ApplicationStart, WindowOptionsOnTheCommandLineChangeTheWindow) {
  TaskRun run;
  fl::WindowAttributes attributes;
  // Standard error is captured before the run so the report of the unknown option can be searched
  // afterwards.
  testing::internal::CaptureStderr();
  runMain(
      run.host,
      [&](fl::Application& app) {
        attributes = app.window()->attributes();
        return 0;
      },
      {"--window-fullscreen=false", "--window-width=1024", "--window-fps=60", "--window-bogus=1", "data.txt"});
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(attributes.fullscreen, false);
  EXPECT_EQ(attributes.width, 1024);
  EXPECT_EQ(attributes.frameRate, 60);
  EXPECT_NE(errors.find("--window-bogus=1"), std::string::npos) << "an unknown option is reported";
  // With full screen off, the stage takes the requested 1024 instead of the screen's 1920 (compare
  // the first test).
  EXPECT_EQ(run.host.stage().stageWidth(), 1024) << "a window that is not full screen has its own size";
}

TEST(ApplicationStart, ConfigFieldsOverrideWindowAndContextAttributesByName) {
  TaskRun run;
  fl::WindowAttributes attributes;
  // onRun is set directly because ApplicationMain::create is called here with a config, not
  // through runMain.
  run.host.onRun = [&](fl::Application& app) {
    attributes = app.window()->attributes();
    return 0;
  };
  // "noSuchField" names no attribute; only the known fields are expected to take effect.
  nlohmann::json config = {{"width", 640}, {"vsync", true}, {"noSuchField", 1}};
  fl::runProcess(run.host, {}, [&] { ApplicationMain::create(&config); });
  EXPECT_EQ(attributes.width, 640);
  ASSERT_TRUE(attributes.context);
  EXPECT_EQ(attributes.context->vsync, true);
  // The height stays at 480, the value the first test sees, because the config does not name it.
  EXPECT_EQ(attributes.height, 480);
}

TEST(ApplicationStart, TaskGoesIntoChildZeroWhenItIsAContainer) {
  TaskRun run;
  // A Sprite is placed as child 0 before the start; the count that stays at 1 shows that no
  // wrapper clip was added.
  auto holder = std::make_shared<fl::Sprite>();
  run.host.stage().addChild(holder);
  run.start();
  EXPECT_EQ(run.host.stage().numChildren(), 1);
  EXPECT_EQ(run.task().parent(), holder.get());
}

TEST(ApplicationStart, TaskGoesIntoANewMovieClipWhenChildZeroIsNoContainer) {
  // Two cases are tried: an empty stage, and a stage whose child 0 is a Shape, which cannot hold
  // children.
  for (bool withShape : {false, true}) {
    TaskRun run;
    if (withShape) run.host.stage().addChild(std::make_shared<fl::Shape>());
    run.start();
    auto* clip = dynamic_cast<fl::MovieClip*>(run.task().parent());
    ASSERT_NE(clip, nullptr) << (withShape ? "child 0 is a shape" : "no child");
    EXPECT_EQ(clip->parent(), &run.host.stage());
    // In the Shape case the new clip sits beside the shape, which makes 2 children; otherwise
    // there is 1.
    EXPECT_EQ(run.host.stage().numChildren(), withShape ? 2 : 1);
  }
}

TEST(ApplicationStart, FullScreenEventFollowsResizeOnlyWhenFullScreen) {
  for (bool fullScreen : {true, false}) {
    TaskRun run;
    // Full screen is set before the start, so the events dispatched during the start see it.
    run.host.stage().setFullScreen(fullScreen);
    std::vector<std::string> events;
    for (const char* type : {fl::Event::RESIZE, fl::FullScreenEvent::FULL_SCREEN})
      run.host.stage().addEventListener(type, [&](fl::Event& event) {
        auto* full = dynamic_cast<fl::FullScreenEvent*>(&event);
        // The "+" is added only for a FullScreenEvent with both fullScreen and interactive true,
        // so "fullScreen+" checks both flags in one string.
        events.push_back(event.type() + (full && full->fullScreen && full->interactive ? "+" : ""));
      });
    run.start();
    // The order is fixed: resize comes first, and fullScreen follows only on a full-screen stage.
    std::vector<std::string> expected{"resize"};
    if (fullScreen) expected.push_back("fullScreen+");
    EXPECT_EQ(events, expected);
  }
}

TEST(ApplicationStart, AddedToStageRunsInitOnceAfterTheConstructor) {
  TaskRun run;
  run.folder.saveConfiguration();
  // This overwrites the default configuration with ID P7, whose values the fields must then show.
  run.folder.write("data/config.cfg", kConfigHeader + "P7\tKim\t30\tM\tL\t30\t17\tEN\tY");
  Main& task = run.start();
  EXPECT_EQ(task.inputFieldIdCode->text(), "P7") << "init shows what the constructor read";
  EXPECT_EQ(task.inputFieldDisplayWidth->text(), "30");
  EXPECT_EQ(task.inputFieldDisplayHeight->borderColor(), 0xFFFF00u);
  // Lang is column 7 of the config header, counting ID as 0, and 60 + 43 * 7 = 361.
  EXPECT_EQ(task.inputFieldLanguage->y(), 60 + 43 * 7);
  EXPECT_FALSE(task.hasEventListener(fl::Event::ADDED_TO_STAGE)) << "init removed itself";
  // The config is changed and addedToStage is sent again; had init run a second time, the field
  // could no longer be expected to read P7.
  task.config.ID = "changed";
  fl::Event again(fl::Event::ADDED_TO_STAGE);
  task.dispatchEvent(again);
  EXPECT_EQ(task.inputFieldIdCode->text(), "P7") << "a later addedToStage does not reach init";
}

// A termination signal ends the loop as a close of the window does (the
// window loses the focus); the host tells the application which signal it
// was, and the loop's status (128 + the signal, the event loop's own tests
// check it) becomes the process's. Start-up adds one line on stderr that
// names what the signal interrupted; a close of the window adds none.
// Session 001 has its data file already, so the next one is 002.
TEST(ApplicationStart, AnEndingSignalIsReportedWithTheSessionItInterrupted) {
  const struct {
    const char* when;
    int enterPresses;  // from the power screen on
    std::optional<int> signal;
    std::string line;  // the last line on stderr; "" for none
  } cases[] = {
      {"on the power screen", 0, SIGTERM, "Ended by SIGTERM: no session had started, so no data file was made\n"},
      {"on the volume test", 1, SIGHUP, "Ended by SIGHUP: no session had started, so no data file was made\n"},
      {"once the session started",
       2,
       SIGINT,
       "Ended by SIGINT: session 002 was interrupted; data/002.dat holds its lines recorded until then\n"},
      {"a closed window once the session started", 2, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    TaskRun run;
    // With session 001 already saved, the next start works on session 002.
    run.folder.saveConfigurationAfterFirstSession();
    testing::internal::CaptureStderr();
    runMain(run.host, [&](fl::Application& app) {
      // Each press draws one frame, then presses ENTER: 0 presses stay on the power screen, 1
      // reaches the volume test, and 2 start the session.
      for (int press = 0; press < c.enterPresses; ++press) {
        run.host.frame();
        run.host.key(fl::Keyboard::ENTER);
      }
      run.host.loseFocus();
      // Without a signal, the run ends as a closed window does, with status 0.
      if (!c.signal) return 0;
      app.setEndingSignal(*c.signal);
      // The loop's status is 128 plus the signal's number, which the application is told just
      // before.
      return 128 + *c.signal;
    });
    std::string errors = testing::internal::GetCapturedStderr();
    if (c.line.empty())
      EXPECT_THAT(errors, testing::Not(testing::HasSubstr("Ended by"))) << c.when;
    else
      EXPECT_THAT(errors, testing::EndsWith(c.line)) << c.when;
    // data/002.dat is expected only when the session started, with a signal or with a closed
    // window.
    EXPECT_EQ(run.folder.exists("data/002.dat"), c.enterPresses == 2) << c.when;
  }
}

// The line that a termination signal prints while the error box is up is the
// one that the rule which the program sets at its start gives as the box is
// shown: it names the session that the error interrupted.
TEST(ErrorReport, TheLineForASignalAtTheErrorBoxNamesTheSessionThatTheErrorInterrupted) {
  const struct {
    const char* when;
    int enterPresses;  // from the power screen on, before the error
    int signal;
    std::string line;
  } cases[] = {
      {"on the volume test", 1, SIGTERM, "Ended by SIGTERM: no session had started, so no data file was made\n"},
      {"once the session started",
       2,
       SIGINT,
       "Ended by SIGINT: session 002 was interrupted; data/002.dat holds its lines recorded until then\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    // The rule is cleared before each case so that one left by the previous case cannot produce
    // the line.
    fl::setSignalReport(nullptr);  // the program's own, set again by this start
    BoxSignalLineHost host(c.signal);
    ExperimentFolder folder;
    // No TaskRun is used here, so the font classes are registered by hand, as TaskRun's
    // constructor does.
    registerFontAssetClasses();
    folder.saveConfigurationAfterFirstSession();
    testing::internal::CaptureStdout();
    int status = runMain(host, [&](fl::Application&) -> int {
      for (int press = 0; press < c.enterPresses; ++press) {
        host.frame();
        host.key(fl::Keyboard::ENTER);
      }
      // The error is thrown inside the loop, after the presses have reached the state named by the
      // case.
      throw fl::Error("a failure");
    });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, -1);
    EXPECT_EQ(host.messageBoxes.size(), 1u);
    // This compares the optional with the expected line, so a missing box fails as well.
    EXPECT_EQ(host.lineAtTheBox, c.line);
  }
}

TEST(ErrorReport, AnEscapedErrorIsReportedWithItsCallStackAndExitCodeMinusOne) {
  fl::TestHost host;
  testing::internal::CaptureStdout();
  // The error is thrown straight from the entry function, with no application built.
  int status = fl::runProcess(host, {}, [] { throw fl::Error("cannot open locale/locale.txt for reading"); });
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, -1);
  // rfind with position 0 is a test of how the text begins: the output must start with "Called
  // from ".
  EXPECT_EQ(printed.rfind("Called from ", 0), 0u) << printed;
  ASSERT_EQ(host.messageBoxes.size(), 1u);
  EXPECT_EQ(host.messageBoxes[0].first, "Error");
  EXPECT_EQ(host.messageBoxes[0].second, "cannot open locale/locale.txt for reading");
}

TEST(ErrorReport, AMissingAssetEndsTheStartWithAnErrorNamingIt) {
  TaskRun run;
  // One picture the manifest lists is removed, so loading the assets fails before the loop.
  run.folder.remove("img/3.svg");
  testing::internal::CaptureStdout();
  int status = runMain(run.host, [](fl::Application&) { return 0; });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, -1);
  ASSERT_EQ(run.host.messageBoxes.size(), 1u);
  EXPECT_NE(run.host.messageBoxes[0].second.find("img/3.svg"), std::string::npos) << run.host.messageBoxes[0].second;
}

TEST(ErrorReport, AnErrorInTheTaskConstructorGoesThroughTheStageToTheReport) {
  TaskRun run;
  run.folder.remove("locale/locale.txt");
  bool offered = false;
  // The listener goes on the stage before the start, to see the error pass through it.
  run.host.stage().addEventListener(fl::Event::UNCAUGHT_ERROR, [&](fl::Event&) { offered = true; });
  testing::internal::CaptureStdout();
  // start() runs inside runProcess, so an error from the task's constructor reaches the process's
  // report.
  int status = fl::runProcess(run.host, {}, [&] { run.start(); });
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(offered);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(run.host.messageBoxes.size(), 1u);
  EXPECT_NE(run.host.messageBoxes[0].second.find("locale/locale.txt"), std::string::npos);
}

TEST(ManifestResources, WithoutConfigTheRootIsTheWorkingFolder) {
  fl::TestHost host;
  ManifestResources::init(nullptr);
  EXPECT_EQ(ManifestResources::rootPath, "./");
  // The root "./" is joined with "manifest/default.json" to give the library path.
  EXPECT_EQ(fl::Assets::defaultRootPath, "./");
  EXPECT_EQ(fl::Assets::libraryPaths["default"], "./manifest/default.json");
  // Nothing is preloaded yet; only the name "default" is queued for loading.
  EXPECT_TRUE(ManifestResources::preloadLibraries->empty());
  EXPECT_EQ(*ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
}

TEST(ManifestResources, ARootPathInTheConfigIsJoinedWithoutASeparator) {
  fl::TestHost host;
  nlohmann::json config = {{"rootPath", "/opt/exp/"}};
  ManifestResources::init(&config);
  // The root is joined with "manifest/default.json" as is, so the slash between them has to come
  // from the config.
  EXPECT_EQ(fl::Assets::libraryPaths["default"], "/opt/exp/manifest/default.json");
  std::vector<std::string> fontFiles;
  for (const auto& font : fl::Font::registeredFonts()) {
    EXPECT_EQ(font->name, "Helvetica World");
    fontFiles.push_back(font->fontPath);
  }
  // Each of the three font paths is placed under the configured root.
  EXPECT_EQ(fontFiles, (std::vector<std::string>{"/opt/exp/assets/helvetica.ttf", "/opt/exp/assets/img/helvetica.ttf",
                                                 "/opt/exp/img/helvetica.ttf"}));
}

TEST(ManifestResources, AnAlreadyLoadedLibraryIsTakenInstead) {
  TaskRun run;
  auto library = fl::AssetLibrary::fromManifest("manifest/default.json", "./");
  // The library is registered before init, which should then take it as it is.
  fl::Assets::registerLibrary("default", library);
  ManifestResources::init(nullptr);
  ASSERT_EQ(ManifestResources::preloadLibraries->size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraries->front(), library);
  // With the library already held, no name is left queued for loading.
  EXPECT_TRUE(ManifestResources::preloadLibraryNames->empty());
}

TEST(FontAssets, AllSixClassesAreKnownByTheirFrameworkNames) {
  registerFontAssetClasses();
  // The six names are the three font paths, each with and without the OPENFL form.
  for (const char* name : {"__ASSET__assets_helvetica_ttf", "__ASSET__assets_img_helvetica_ttf", "__ASSET__img_helvetica_ttf",
                           "__ASSET__OPENFL__assets_helvetica_ttf", "__ASSET__OPENFL__assets_img_helvetica_ttf",
                           "__ASSET__OPENFL__img_helvetica_ttf"}) {
    // A null result here would mean the name is unknown to the class registry.
    auto font = fl::FontClasses::create(name);
    ASSERT_TRUE(font) << name;
    EXPECT_EQ(font->name, "Helvetica World");
  }
}
