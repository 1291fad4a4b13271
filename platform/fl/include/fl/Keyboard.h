/*
 * Defines the integer key codes that keyboard events carry, with a compile-time test of whether a
 * code is one of them. isKeyCode walks a fixed table of inclusive runs of consecutive codes, so
 * the constants and the table must change together. A new code that falls outside every run would
 * be reported as no key code. Gaps between runs, such as 10 to 12 or 127 to 143, are codes that no
 * key gives.
 */
#pragma once

namespace fl {

// The classic display-list key codes that KeyboardEvent::keyCode carries.
// Letters have their capital's code whatever the shift state; a key without
// a code of its own is UNKNOWN.
struct Keyboard {
  // Lies in no run of isKeyCode, so isKeyCode(UNKNOWN) is false.
  static constexpr int UNKNOWN = 0;
  static constexpr int BACKSPACE = 8;
  static constexpr int TAB = 9;
  static constexpr int ENTER = 13;
  static constexpr int SHIFT = 16;
  static constexpr int CONTROL = 17;
  static constexpr int ALTERNATE = 18;
  static constexpr int PAUSE = 19;
  static constexpr int CAPS_LOCK = 20;
  static constexpr int ESCAPE = 27;
  static constexpr int SPACE = 32;
  static constexpr int PAGE_UP = 33;
  static constexpr int PAGE_DOWN = 34;
  static constexpr int END = 35;
  static constexpr int HOME = 36;
  static constexpr int LEFT = 37;
  static constexpr int UP = 38;
  static constexpr int RIGHT = 39;
  static constexpr int DOWN = 40;
  static constexpr int PRINT_SCREEN = 44;
  static constexpr int INSERT = 45;
  static constexpr int DELETE = 46;
  static constexpr int NUMBER_0 = 48;
  static constexpr int NUMBER_1 = 49;
  static constexpr int NUMBER_2 = 50;
  static constexpr int NUMBER_3 = 51;
  static constexpr int NUMBER_4 = 52;
  static constexpr int NUMBER_5 = 53;
  static constexpr int NUMBER_6 = 54;
  static constexpr int NUMBER_7 = 55;
  static constexpr int NUMBER_8 = 56;
  static constexpr int NUMBER_9 = 57;
  // The letters run from 65 to 90 without a gap, and SUPER_LEFT, SUPER_RIGHT and MENU follow Z
  // directly, which lets a single run from A to MENU cover them all.
  static constexpr int A = 65;
  static constexpr int B = 66;
  static constexpr int C = 67;
  static constexpr int D = 68;
  static constexpr int E = 69;
  static constexpr int F = 70;
  static constexpr int G = 71;
  static constexpr int H = 72;
  static constexpr int I = 73;
  static constexpr int J = 74;
  static constexpr int K = 75;
  static constexpr int L = 76;
  static constexpr int M = 77;
  static constexpr int N = 78;
  static constexpr int O = 79;
  static constexpr int P = 80;
  static constexpr int Q = 81;
  static constexpr int R = 82;
  static constexpr int S = 83;
  static constexpr int T = 84;
  static constexpr int U = 85;
  static constexpr int V = 86;
  static constexpr int W = 87;
  static constexpr int X = 88;
  static constexpr int Y = 89;
  static constexpr int Z = 90;
  static constexpr int SUPER_LEFT = 91;
  static constexpr int SUPER_RIGHT = 92;
  static constexpr int MENU = 93;
  static constexpr int NUMPAD_0 = 96;
  static constexpr int NUMPAD_1 = 97;
  static constexpr int NUMPAD_2 = 98;
  static constexpr int NUMPAD_3 = 99;
  static constexpr int NUMPAD_4 = 100;
  static constexpr int NUMPAD_5 = 101;
  static constexpr int NUMPAD_6 = 102;
  static constexpr int NUMPAD_7 = 103;
  static constexpr int NUMPAD_8 = 104;
  static constexpr int NUMPAD_9 = 105;
  static constexpr int NUMPAD_MULTIPLY = 106;
  static constexpr int NUMPAD_ADD = 107;
  // 108 has no constant, so isKeyCode ends one run at NUMPAD_ADD and starts the next here.
  static constexpr int NUMPAD_SUBTRACT = 109;
  static constexpr int NUMPAD_DECIMAL = 110;
  static constexpr int NUMPAD_DIVIDE = 111;
  static constexpr int F1 = 112;
  static constexpr int F2 = 113;
  static constexpr int F3 = 114;
  static constexpr int F4 = 115;
  static constexpr int F5 = 116;
  static constexpr int F6 = 117;
  static constexpr int F7 = 118;
  static constexpr int F8 = 119;
  static constexpr int F9 = 120;
  static constexpr int F10 = 121;
  static constexpr int F11 = 122;
  static constexpr int F12 = 123;
  static constexpr int F13 = 124;
  static constexpr int F14 = 125;
  static constexpr int F15 = 126;
  // Codes 127 to 143 have no constant, so NUM_LOCK and SCROLL_LOCK form a run of their own.
  static constexpr int NUM_LOCK = 144;
  static constexpr int SCROLL_LOCK = 145;
  static constexpr int SEMICOLON = 186;
  static constexpr int EQUAL = 187;
  static constexpr int COMMA = 188;
  static constexpr int MINUS = 189;
  static constexpr int PERIOD = 190;
  static constexpr int SLASH = 191;
  static constexpr int BACKQUOTE = 192;
  static constexpr int LEFT_BRACKET = 219;
  static constexpr int BACKSLASH = 220;
  static constexpr int RIGHT_BRACKET = 221;
  static constexpr int QUOTE = 222;
  static constexpr int ISO_BACKSLASH = 226;  // the key beside left Shift on ISO keyboards

  // Whether a key gives `code`: the codes above, which are all that keyCode
  // carries besides UNKNOWN.
  static constexpr bool isKeyCode(int code) {
    // Both ends are inclusive, so a lone code is written as a run from itself to itself, as ENTER
    // is.
    struct Run {
      int first;
      int last;
    };
    // The runs go in ascending order and together cover every constant above except UNKNOWN.
    // Adding a constant outside them means widening a run or adding one here.
    constexpr Run kRuns[] = {{BACKSPACE, TAB},        {ENTER, ENTER},
                             {SHIFT, CAPS_LOCK},      {ESCAPE, ESCAPE},
                             {SPACE, DOWN},           {PRINT_SCREEN, DELETE},
                             {NUMBER_0, NUMBER_9},    {A, MENU},
                             {NUMPAD_0, NUMPAD_ADD},  {NUMPAD_SUBTRACT, F15},
                             {NUM_LOCK, SCROLL_LOCK}, {SEMICOLON, BACKQUOTE},
                             {LEFT_BRACKET, QUOTE},   {ISO_BACKSLASH, ISO_BACKSLASH}};
    // Linear scan that returns true at the first run holding the code. For example, 70 (F) falls
    // within A..MENU (65..93) and gives true, while 108 lies between NUMPAD_ADD (107) and
    // NUMPAD_SUBTRACT (109) and gives false.
    for (const Run& run : kRuns)
      if (code >= run.first && code <= run.last) return true;
    // Reached for negative codes, codes below 8 or above 226, and codes in the gaps between runs.
    return false;
  }
};

}  // namespace fl
