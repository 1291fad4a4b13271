// The process entry of the program.
#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "FontAssets.h"
#include "fl/Host.h"
#include "fl/Process.h"

// The font classes are registered by name before the host exists; arguments after the program name
// go to ApplicationMain::main.
int main(int argc, char** argv) {
  registerFontAssetClasses();
  auto host = fl::createDesktopHost();
  return fl::runProcess(*host, std::vector<std::string>(argv + 1, argv + argc), ApplicationMain::main);
}
