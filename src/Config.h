#pragma once

#include <optional>
#include <string>

inline const std::string kConfigPath = "data/config.cfg";
// The header line of data/config.cfg, for the default file and the rewrite.
inline const std::string kConfigHeaderLine = "ID\tNick\tAge\tSex\tHand\tWtCM\tHtCM\tLang\tChecked\n";

// The hands that the finger check knows, by their exact text: "R" and "L".
bool isKnownHand(const std::optional<std::string>& hand);

// The participant and the display, from data/config.cfg; the two scales are
// computed at start-up.
struct Config {
  std::optional<std::string> ID;
  std::optional<std::string> sessions;     // nothing fills it
  std::optional<std::string> RTCriterion;  // nothing fills it
  std::optional<std::string> nickname;
  std::optional<std::string> age;
  std::optional<std::string> sex;
  std::optional<std::string> hand;
  double displayWidthCM = 0;
  double displayHeightCM = 0;
  double scaleHt = 0;  // pixels per centimetre, down
  double scaleWt = 0;  // pixels per centimetre, across
  std::optional<std::string> language;
  std::optional<std::string> checked;
};
