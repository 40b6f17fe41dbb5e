// vespertop_synth: makes the game's sound effects and its music loop from scratch.
//
//   vespertop_synth <output folder>
//
// writes <output folder>/<Name>.wav for every effect the game plays by name and for the music
// loop "Music": 16-bit mono PCM at 22050 Hz. Everything is computed from fixed numbers (the noise
// comes from our own generator with a fixed seed), so every run writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

int Count(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

// A small fixed generator for noise: the same seed always gives the same sound.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  // Uniform in [-1, 1].
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// A two-pole resonant band-pass (state-variable filter), retuned per sample if asked.
class BandPass {
 public:
  double Step(double in, double centreHz, double q) {
    const double f = 2.0 * std::sin(kPi * std::min(centreHz, kRate * 0.24) / kRate);
    const double damp = 1.0 / q;
    low_ += f * band_;
    const double high = in - low_ - damp * band_;
    band_ += f * high;
    return band_;
  }
  double low() const { return low_; }

 private:
  double low_ = 0, band_ = 0;
};

// One-pole low-pass.
class LowPass {
 public:
  double Step(double in, double cutoffHz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    y_ += a * (in - y_);
    return y_;
  }

 private:
  double y_ = 0;
};

// A short fade at both ends so no effect starts or stops with a click of its own.
void Fade(Samples& s, double inSeconds, double outSeconds) {
  const int in = std::min<int>(Count(inSeconds), static_cast<int>(s.size()));
  const int out = std::min<int>(Count(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

// Scales to the given peak (0..1).
void Normalise(Samples& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (double& v : s) v *= peak / m;
}

// ---- The effects ----

// A light, dry tick for buttons: a quickly damped 2.2 kHz ping over a tiny noise transient.
Samples Click() {
  Samples s(Count(0.05));
  Noise noise(11);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * kPi * (2200 - 6000 * t) / kRate;
    const double ping = std::sin(phase) * std::exp(-t * 90);
    const double tick = noise.Next() * std::exp(-t * 600);
    s[i] = 0.8 * ping + 0.5 * tick;
  }
  Fade(s, 0.0005, 0.005);
  Normalise(s, 0.7);
  return s;
}

// A sheet of paper turning: band-passed noise whose centre sweeps up and back, swelling and
// fading over a fifth of a second.
Samples PaperSwish() {
  Samples s(Count(0.22));
  Noise noise(23);
  BandPass bp;
  const double len = static_cast<double>(s.size()) / kRate;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double x = t / len;
    const double centre = 1200 + 3800 * std::sin(kPi * x);
    const double env = std::pow(std::sin(kPi * std::pow(x, 0.6)), 2.0);
    // A little flutter, as paper never moves smoothly.
    const double flutter = 0.75 + 0.25 * std::sin(2 * kPi * 38 * t);
    s[i] = bp.Step(noise.Next(), centre, 1.4) * env * flutter;
  }
  Fade(s, 0.002, 0.01);
  Normalise(s, 0.6);
  return s;
}

// A tile popping off the board: a round "bloop" falling from 880 to 330 Hz with its octave,
// over a soft pluck of noise.
Samples TilePop() {
  Samples s(Count(0.14));
  Noise noise(37);
  LowPass lp;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double freq = 330 + 550 * std::exp(-t * 35);
    phase += 2 * kPi * freq / kRate;
    const double env = std::exp(-t * 28) * std::min(1.0, t / 0.003);
    const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase);
    const double pluck = lp.Step(noise.Next(), 3000) * std::exp(-t * 200);
    s[i] = env * tone + 0.6 * pluck;
  }
  Fade(s, 0.0005, 0.01);
  Normalise(s, 0.75);
  return s;
}

// A blow landing on an enemy: a low falling thump under a dull burst of noise.
Samples Hit() {
  Samples s(Count(0.22));
  Noise noise(41);
  LowPass lp;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double freq = 55 + 110 * std::exp(-t * 25);
    phase += 2 * kPi * freq / kRate;
    const double thump = std::sin(phase) * std::exp(-t * 16);
    const double crunch =
        lp.Step(noise.Next(), 1800 - 1400 * std::min(1.0, t * 8)) * std::exp(-t * 30);
    s[i] = 1.0 * thump + 1.6 * crunch;
  }
  Fade(s, 0.0005, 0.02);
  Normalise(s, 0.85);
  return s;
}

// A blow on armour: inharmonic metal partials ringing out, with a sharp strike at the start.
Samples ArmourClank() {
  Samples s(Count(0.4));
  Noise noise(53);
  BandPass bp;
  const double partials[] = {410, 1063, 1597, 2389, 3217};
  const double decays[] = {9, 12, 15, 20, 26};
  const double levels[] = {1.0, 0.8, 0.6, 0.45, 0.3};
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double ring = 0;
    for (int k = 0; k < 5; ++k)
      ring += levels[k] * std::sin(2 * kPi * partials[k] * t + k) * std::exp(-t * decays[k]);
    const double strike = bp.Step(noise.Next(), 4200, 2.0) * std::exp(-t * 140);
    s[i] = 0.5 * ring + 1.2 * strike;
  }
  Fade(s, 0.0005, 0.03);
  Normalise(s, 0.75);
  return s;
}

// The rattle of a dragged row: four dry wooden knocks in quick succession, each a little
// different in pitch, "ka-ka-ka-ka".
Samples Rattle() {
  Samples s(Count(0.26));
  Noise noise(67);
  const double starts[] = {0.0, 0.055, 0.115, 0.17};
  const double pitches[] = {1500, 1320, 1420, 1250};
  for (int k = 0; k < 4; ++k) {
    BandPass bp;
    const int from = Count(starts[k]);
    for (int i = from; i < static_cast<int>(s.size()); ++i) {
      const double t = static_cast<double>(i - from) / kRate;
      const double env = std::exp(-t * 70);
      if (env < 1e-4) break;
      const double knock =
          bp.Step(noise.Next(), pitches[k], 6.0) + 0.4 * std::sin(2 * kPi * pitches[k] * 0.5 * t);
      s[i] += knock * env * (1.0 - 0.12 * k);
    }
  }
  Fade(s, 0.0005, 0.01);
  Normalise(s, 0.65);
  return s;
}

// ---- The music ----

// A gentle loop in the major pentatonic scale: a soft bell-like melody over a slow bass and a
// pad. Notes that ring past the end of the loop wrap round to its start, so the loop joins up
// without a seam.
Samples MusicLoop() {
  constexpr double kBeat = 60.0 / 84.0;  // 84 beats a minute
  constexpr int kBars = 8;
  const double len = kBars * 4 * kBeat;
  Samples s(Count(len));

  auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // Adds one note (start in beats, length in beats), wrapping round the loop's end.
  auto note = [&](double startBeat, double beats, int midi, double level,
                  const std::function<double(double, double, double)>& voice) {
    const double f = hz(midi);
    const int from = Count(startBeat * kBeat);
    const int n = Count(beats * kBeat + 1.2);  // a tail to ring out
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v = voice(t, f, beats * kBeat) * level;
      s[static_cast<size_t>(from + i) % s.size()] += v;
    }
  };
  // A soft bell: sine with a little octave and fifth above, struck and decaying.
  auto bell = [](double t, double f, double) {
    const double attack = std::min(1.0, t / 0.01);
    return attack * std::exp(-t * 2.6) *
           (std::sin(2 * kPi * f * t) + 0.25 * std::sin(4 * kPi * f * t) * std::exp(-t * 4) +
            0.08 * std::sin(6 * kPi * f * t) * std::exp(-t * 6));
  };
  // A round bass: sine and a touch of its octave, held for the note and released.
  auto bass = [](double t, double f, double held) {
    const double attack = std::min(1.0, t / 0.03);
    const double release = t < held ? 1.0 : std::exp(-(t - held) * 8);
    return attack * release * std::exp(-t * 0.6) *
           (std::sin(2 * kPi * f * t) + 0.2 * std::sin(4 * kPi * f * t));
  };
  // A pad: two slightly detuned sines swelling in and out.
  auto pad = [](double t, double f, double held) {
    const double swell = std::min(1.0, t / 0.6);
    const double release = t < held ? 1.0 : std::exp(-(t - held) * 3);
    return swell * release *
           (std::sin(2 * kPi * f * 1.002 * t) + std::sin(2 * kPi * f * 0.998 * t)) * 0.5;
  };

  // The chords, one per bar: C, A minor, F (sounded as its pentatonic notes), G.
  const int roots[kBars] = {48, 45, 41, 43, 48, 45, 43, 48};
  const int padNotes[kBars][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 62, 67},
                                  {60, 64, 67}, {57, 60, 64}, {55, 62, 67}, {60, 64, 67}};
  for (int bar = 0; bar < kBars; ++bar) {
    note(bar * 4, 2, roots[bar], 0.35, bass);
    note(bar * 4 + 2, 2, roots[bar] + 7, 0.28, bass);
    for (int k = 0; k < 3; ++k) note(bar * 4, 4, padNotes[bar][k], 0.07, pad);
  }

  // The melody: (beat, length, note) on C D E G A, in two four-bar phrases, the second an answer
  // to the first.
  struct N {
    double beat, beats;
    int midi;
  };
  const N melody[] = {
      {0, 1, 72},      {1, 0.5, 74},  {1.5, 0.5, 76},  {2, 1.5, 79},    {3.5, 0.5, 76},
      {4, 1, 76},      {5, 1, 72},    {6, 2, 69},      {8, 1, 69},      {9, 0.5, 72},
      {9.5, 0.5, 74},  {10, 1.5, 76}, {11.5, 0.5, 74}, {12, 1, 72},     {13, 1, 74},
      {14, 2, 67},     {16, 1, 72},   {17, 0.5, 74},   {17.5, 0.5, 76}, {18, 1.5, 79},
      {19.5, 0.5, 81}, {20, 1, 79},   {21, 1, 76},     {22, 2, 74},     {24, 1, 76},
      {25, 1, 74},     {26, 1, 72},   {27, 1, 69},     {28, 1.5, 67},   {29.5, 0.5, 69},
      {30, 2, 72},
  };
  for (const N& m : melody) note(m.beat, m.beats, m.midi, 0.22, bell);
  // A quiet echo of the melody an octave up, one beat and a half later.
  for (const N& m : melody) note(m.beat + 1.5, m.beats, m.midi + 12, 0.05, bell);

  Normalise(s, 0.5);
  return s;
}

// ---- Output ----

void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Wav(const Samples& s) {
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::string out;
  out += "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVE";
  out += "fmt ";
  PutLe(out, 16, 4);         // format chunk size
  PutLe(out, 1, 2);          // PCM
  PutLe(out, 1, 2);          // mono
  PutLe(out, kRate, 4);      // sample rate
  PutLe(out, kRate * 2, 4);  // bytes a second
  PutLe(out, 2, 2);          // bytes a frame
  PutLe(out, 16, 2);         // bits a sample
  out += "data";
  PutLe(out, dataBytes, 4);
  for (double v : s) {
    const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    PutLe(out, static_cast<uint32_t>(static_cast<int32_t>(q)) & 0xFFFF, 2);
  }
  return out;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Samples& s) {
  const std::filesystem::path path = folder / (name + ".wav");
  const std::filesystem::path temp = folder / (name + ".wav.tmp");
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    const std::string bytes = Wav(s);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "vespertop_synth: cannot write %s\n", temp.string().c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "vespertop_synth: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vespertop_synth <output folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct Item {
    const char* name;
    Samples (*make)();
  };
  const Item items[] = {
      {"CLICK", Click},       {"CLICK_Paper", PaperSwish},          {"TILE_Delete", TilePop},
      {"ENEMY_Injured", Hit}, {"ENEMY_InjuredArmour", ArmourClank}, {"KaKaKa", Rattle},
      {"Music", MusicLoop},
  };
  for (const Item& item : items)
    if (!Write(folder, item.name, item.make())) return 1;
  return 0;
}
