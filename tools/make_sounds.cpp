// Writes the sounds of the sample experiment into the folder named on the
// command line: 16-bit PCM mono WAV files at 44100 Hz, made from sine tones.
// The output is the same, byte for byte, on every run.
//
//   make_sounds <audio-folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPeak = 0.5;  // -6 dBFS
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// Frequency of the note `semitones` above A4 (440 Hz).
double note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

// A tone of `seconds` whose value at time t (from its start) is wave(t).
Samples tone(double seconds, const std::function<double(double)>& wave) {
  Samples out(samplesFor(seconds));
  for (size_t i = 0; i < out.size(); ++i) out[i] = wave(static_cast<double>(i) / kRate);
  return out;
}

// Sum of harmonics of `frequency`: weights[k] is the weight of harmonic k + 1.
double harmonics(double frequency, double t, const std::vector<double>& weights) {
  double value = 0;
  for (size_t k = 0; k < weights.size(); ++k) value += weights[k] * std::sin(kTwoPi * frequency * (k + 1) * t);
  return value;
}

// Raised-cosine fade in over `in` seconds and fade out over `out` seconds.
void fade(Samples& samples, double in, double out) {
  const int n = static_cast<int>(samples.size());
  const int fadeIn = std::min(samplesFor(in), n);
  const int fadeOut = std::min(samplesFor(out), n);
  for (int i = 0; i < fadeIn; ++i) samples[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
  for (int i = 0; i < fadeOut; ++i) samples[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeOut);
}

// Adds `part` into `mix` starting at `at` seconds, growing `mix` as needed.
void mixIn(Samples& mix, const Samples& part, double at) {
  const size_t start = samplesFor(at);
  if (mix.size() < start + part.size()) mix.resize(start + part.size(), 0.0);
  for (size_t i = 0; i < part.size(); ++i) mix[start + i] += part[i];
}

// Scales the samples so that the loudest one is at kPeak.
void normalize(Samples& samples) {
  double loudest = 0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0)
    for (double& s : samples) s *= kPeak / loudest;
}

// A short plain beep.
Samples beep(double frequency, double seconds) {
  Samples s = tone(seconds, [&](double t) { return std::sin(kTwoPi * frequency * t); });
  fade(s, 0.005, 0.005);
  return s;
}

// A plucked, bell-like note: a few harmonics with a decaying envelope.
Samples pluck(double frequency, double seconds, double decay) {
  Samples s = tone(seconds, [&](double t) {
    return std::exp(-t / decay) * harmonics(frequency, t, {1.0, 0.45, 0.2, 0.08});
  });
  fade(s, 0.005, 0.015);
  return s;
}

// A low, rough buzz: two slightly detuned square-like waves (odd harmonics).
Samples buzzer() {
  const std::vector<double> odd = {1.0, 0, 1.0 / 3, 0, 1.0 / 5, 0, 1.0 / 7, 0, 1.0 / 9, 0, 1.0 / 11};
  Samples s = tone(0.3, [&](double t) { return harmonics(110.0, t, odd) + 0.8 * harmonics(116.5, t, odd); });
  fade(s, 0.01, 0.03);
  return s;
}

// Two quick steps up, as when a coin is picked up; the phase runs on
// across the step so that it does not click.
Samples coin() {
  const double first = note(14);   // B5
  const double second = note(19);  // E6
  const double step = 0.07;
  Samples s = tone(0.25, [&](double t) {
    const double phase = t < step ? first * t : first * step + second * (t - step);
    const double envelope = t < step ? 1.0 : std::exp(-(t - step) / 0.08);
    return envelope * (std::sin(kTwoPi * phase) + 0.25 * std::sin(3 * kTwoPi * phase));
  });
  fade(s, 0.004, 0.02);
  return s;
}

// A rising major arpeggio whose last note rings on.
Samples fanfare() {
  Samples s;
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const double length = i < 3 ? 0.2 : 0.33;
    mixIn(s, pluck(note(notes[i]), length, i < 3 ? 0.12 : 0.14), 0.09 * i);
  }
  s.resize(samplesFor(0.6), 0.0);
  fade(s, 0.0, 0.02);
  return s;
}

// Two bell notes, high then low.
Samples chime() {
  Samples s;
  mixIn(s, pluck(note(10), 0.4, 0.12), 0.0);  // G5
  mixIn(s, pluck(note(7), 0.24, 0.1), 0.16);   // E5
  s.resize(samplesFor(0.4), 0.0);
  fade(s, 0.0, 0.02);
  return s;
}

void put16(std::ofstream& out, uint16_t value) {
  const char bytes[] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value) {
  put16(out, static_cast<uint16_t>(value & 0xffff));
  put16(out, static_cast<uint16_t>(value >> 16));
}

void writeWav(const std::filesystem::path& path, Samples samples) {
  normalize(samples);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  put32(out, 16);         // size of the format chunk
  put16(out, 1);          // PCM
  put16(out, 1);          // mono
  put32(out, kRate);      // samples per second
  put32(out, kRate * 2);  // bytes per second
  put16(out, 2);          // bytes per sample frame
  put16(out, 16);         // bits per sample
  out.write("data", 4);
  put32(out, dataBytes);
  for (double s : samples) {
    const long value = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sounds <audio-folder>\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, Samples samples) { writeWav(folder / name, std::move(samples)); };

    write("beep.wav", beep(1000.0, 0.1));
    write("beep1.wav", beep(880.0, 0.08));
    write("beep2.wav", beep(880.0, 0.08));
    write("beep3.wav", beep(880.0, 0.08));
    write("beep4.wav", beep(1320.0, 0.08));  // the target moment: a fifth higher
    write("buzzer.wav", buzzer());
    // The streak tones climb the C major scale from C5 to C6.
    const int scale[] = {3, 5, 7, 8, 10, 12, 14, 15};
    for (int i = 0; i < 8; ++i) write("orch" + std::to_string(i + 1) + ".wav", pluck(note(scale[i]), 0.15, 0.06));
    write("newPB.wav", fanfare());
    write("taskchange.wav", chime());
    write("coin.wav", coin());
  } catch (const std::exception& error) {
    std::cerr << "make_sounds: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
