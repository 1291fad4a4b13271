// The process entry of the program.
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "FontAssets.h"
#include "fl/Process.h"
#include "host/sdl/SdlHost.h"

int main(int argc, char** argv) {
  registerFontAssetClasses();
  fl::SdlHost host;
  return fl::runProcess(host, std::vector<std::string>(argv + 1, argv + argc), ApplicationMain::main);
}
