// vespertop_synth: makes the game's sound effects and its music loops from scratch.
//
//   vespertop_synth <sound folder> <output folder>
//
// reads every <sound folder>/<Name>.json and writes <output folder>/<Name>.wav: 16-bit mono PCM at
// 22050 Hz. A file with "layers" is an effect; one with "tracks" is a music loop. The format of
// both is described in tools/synth/README.md. Everything is computed from the numbers in those
// files (the noise comes from our own generator with a fixed seed), so every run writes the same
// bytes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/synth/SoundMeasure.h"

namespace {

using Json = nlohmann::json;

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

int Count(double seconds) {
  return static_cast<int>(std::lround(seconds * kRate));
}

double MidiHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A parameter that moves in time: a constant, a line through breakpoints [[t, v], ...] (held
// beyond its ends), or an exponential approach {"from": a, "to": b, "rate": r}.
class Curve {
 public:
  Curve() = default;
  explicit Curve(double constant) : points_{{0, constant}} {}
  static Curve Read(const Json& j, double fallback) {
    Curve c(fallback);
    if (j.is_null()) return c;
    if (j.is_number()) return Curve(j.get<double>());
    if (j.is_array()) {
      c.points_.clear();
      for (const Json& p : j) c.points_.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
      if (c.points_.empty()) throw std::runtime_error("a curve needs at least one point");
      return c;
    }
    if (j.is_object()) {
      c.exp_ = true;
      c.from_ = j.at("from").get<double>();
      c.to_ = j.at("to").get<double>();
      c.rate_ = j.at("rate").get<double>();
      return c;
    }
    throw std::runtime_error("a curve is a number, a list of [time, value] or {from, to, rate}");
  }
  double At(double t) const {
    if (exp_) return to_ + (from_ - to_) * std::exp(-rate_ * t);
    if (t <= points_.front().first) return points_.front().second;
    for (size_t i = 1; i < points_.size(); ++i) {
      if (t <= points_[i].first) {
        const auto& [t0, v0] = points_[i - 1];
        const auto& [t1, v1] = points_[i];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
      }
    }
    return points_.back().second;
  }

 private:
  std::vector<std::pair<double, double>> points_{{0, 0}};
  bool exp_ = false;
  double from_ = 0, to_ = 0, rate_ = 0;
};

// A small fixed generator for noise: the same seed always gives the same sound.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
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

// A two-pole state-variable filter (the trapezoidal form, stable at any cutoff), retuned per
// sample; gives its low, band and high outputs.
class Svf {
 public:
  void Step(double in, double cutoffHz, double q) {
    const double g = std::tan(kPi * std::clamp(cutoffHz, 10.0, kRate * 0.45) / kRate);
    const double k = 1.0 / std::max(q, 0.3);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low_ = v2;
    band_ = v1;
    high_ = in - k * v1 - v2;
  }
  double low() const { return low_; }
  double band() const { return band_; }
  double high() const { return high_; }

 private:
  double ic1_ = 0, ic2_ = 0;
  double low_ = 0, band_ = 0, high_ = 0;
};

// One sounding part of an effect or one instrument of the music: a tone (a sum of partials on a
// gliding pitch) or filtered noise, under an envelope.
struct Layer {
  enum class Kind { Tone, Noise } kind = Kind::Tone;
  double level = 1;
  Curve freq{440};        // tone: Hz; noise: the filter's cutoff or centre in Hz
  Curve env{1};           // amplitude over the note's time
  double attack = 0.002;  // seconds of linear rise
  double decay = 0;       // exponential fall per second from the start
  double release = 30;    // exponential fall per second once a held note ends
  double tail = 0.5;      // seconds a held note rings after its end (music)
  // Tone: (ratio to the pitch, level, extra decay per second) of each partial.
  std::vector<std::array<double, 3>> partials{{1, 1, 0}};
  std::vector<double> detune{1};           // copies of the tone at these pitch ratios, summed
  double vibratoHz = 0, vibratoCents = 0;  // a pitch wobble
  double tremoloHz = 0, tremoloDepth = 0;  // a level wobble
  // Noise.
  std::string filter = "band";  // "low", "band", "high" or "none"
  double q = 1;
  double density = 1;  // below 1: sparse clicks (crackle) instead of a hiss
  Curve shape{1};      // a second level curve (a swell, a flutter), multiplied in
  uint32_t seed = 1;
  // Effects: the notes of this layer in seconds (one at 0 with the layer's pitch when none).
  struct Note {
    double at = 0, len = 0, hz = 0, level = 1;
  };
  std::vector<Note> notes;
};

std::array<double, 3> Partial(const Json& p) {
  return {p.at(0).get<double>(), p.size() > 1 ? p.at(1).get<double>() : 1.0,
          p.size() > 2 ? p.at(2).get<double>() : 0.0};
}

Layer ReadLayer(const Json& j) {
  Layer l;
  const std::string kind = j.value("kind", "tone");
  if (kind == "noise")
    l.kind = Layer::Kind::Noise;
  else if (kind != "tone")
    throw std::runtime_error("a layer's kind is \"tone\" or \"noise\", not \"" + kind + "\"");
  l.level = j.value("level", 1.0);
  l.freq = Curve::Read(j.contains("freq") ? j["freq"] : Json(),
                       l.kind == Layer::Kind::Noise ? 2000 : 440);
  if (j.contains("midi")) l.freq = Curve(MidiHz(j["midi"].get<double>()));
  l.env = Curve::Read(j.contains("env") ? j["env"] : Json(), 1);
  l.attack = j.value("attack", 0.002);
  l.decay = j.value("decay", 0.0);
  l.release = j.value("release", 30.0);
  l.tail = j.value("tail", 0.5);
  if (j.contains("wave") && j.contains("partials"))
    throw std::runtime_error("a layer has a wave or its own partials, not both");
  if (j.contains("wave")) {
    // Band-limited classic shapes as their harmonic series.
    const std::string wave = j["wave"];
    l.partials.clear();
    for (int k = 1; k <= 24; ++k) {
      if (wave == "sine") {
        l.partials.push_back({1, 1, 0});
        break;
      }
      if (wave == "triangle" && k % 2 == 1)
        l.partials.push_back({double(k), ((k / 2) % 2 ? -1.0 : 1.0) / (k * k), 0});
      else if (wave == "square" && k % 2 == 1)
        l.partials.push_back({double(k), 1.0 / k, 0});
      else if (wave == "saw")
        l.partials.push_back({double(k), 1.0 / k, 0});
      else if (wave != "triangle" && wave != "square" && wave != "saw")
        throw std::runtime_error("unknown wave \"" + wave + "\"");
    }
  }
  if (j.contains("partials")) {
    l.partials.clear();
    for (const Json& p : j["partials"]) l.partials.push_back(Partial(p));
  }
  if (j.contains("detune")) l.detune = j["detune"].get<std::vector<double>>();
  if (j.contains("vibrato")) {
    l.vibratoHz = j["vibrato"].at(0).get<double>();
    l.vibratoCents = j["vibrato"].at(1).get<double>();
  }
  if (j.contains("tremolo")) {
    l.tremoloHz = j["tremolo"].at(0).get<double>();
    l.tremoloDepth = j["tremolo"].at(1).get<double>();
  }
  l.filter = j.value("filter", "band");
  if (l.filter != "low" && l.filter != "band" && l.filter != "high" && l.filter != "none")
    throw std::runtime_error("a noise filter is \"low\", \"band\", \"high\" or \"none\"");
  l.q = j.value("q", 1.0);
  l.density = j.value("density", 1.0);
  l.shape = Curve::Read(j.contains("shape") ? j["shape"] : Json(), 1);
  l.seed = j.value("seed", 1u);
  if (j.contains("notes")) {
    for (const Json& n : j["notes"]) {
      Layer::Note note;
      note.at = n.value("at", 0.0);
      note.len = n.value("len", 0.0);
      note.level = n.value("level", 1.0);
      if (n.contains("midi")) note.hz = MidiHz(n["midi"].get<double>());
      if (n.contains("hz")) note.hz = n["hz"].get<double>();
      l.notes.push_back(note);
    }
  }
  return l;
}

// Adds one note of a layer to `out`: starting at sample `from`, held `held` seconds (0: not held,
// the envelope alone shapes it), at pitch `hz` (0: the layer's own), until `until` seconds of the
// note have passed. With `wrap` the samples past the end come round to the start (a loop).
void RenderNote(Samples& out, const Layer& l, int from, double held, double hz, double level,
                double until, bool wrap, uint32_t salt) {
  const int n = Count(until);
  const double base = l.freq.At(0);
  const double ratio = hz > 0 && base > 0 ? hz / base : 1.0;
  Noise noise(l.seed * 2654435761u + salt);
  Svf svf;
  std::vector<double> phases(l.detune.size() * l.partials.size(), 0.0);
  for (int i = 0; i < n; ++i) {
    const int at = from + i;
    if (!wrap && (at < 0 || at >= static_cast<int>(out.size()))) {
      if (at >= static_cast<int>(out.size())) break;
      continue;
    }
    const double t = static_cast<double>(i) / kRate;
    double amp = level * l.level * l.env.At(t) * l.shape.At(t);
    if (l.attack > 0) amp *= std::min(1.0, t / l.attack);
    if (l.decay > 0) amp *= std::exp(-l.decay * t);
    if (held > 0 && t > held) amp *= std::exp(-l.release * (t - held));
    if (l.tremoloHz > 0) amp *= 1 + l.tremoloDepth * std::sin(2 * kPi * l.tremoloHz * t);
    double v = 0;
    const double f = l.freq.At(t) * ratio;
    if (l.kind == Layer::Kind::Tone) {
      const double vib =
          l.vibratoHz > 0
              ? std::pow(2.0, l.vibratoCents / 1200 * std::sin(2 * kPi * l.vibratoHz * t))
              : 1.0;
      size_t p = 0;
      for (size_t d = 0; d < l.detune.size(); ++d) {
        for (const auto& [r, lv, dec] : l.partials) {
          const double pf = f * vib * l.detune[d] * r;
          phases[p] += 2 * kPi * pf / kRate;
          if (pf < kRate * 0.45)
            v += lv * std::sin(phases[p] + static_cast<double>(p)) * std::exp(-dec * t);
          ++p;
        }
      }
      v /= static_cast<double>(l.detune.size());
    } else {
      double in = noise.Next();
      if (l.density < 1) in = std::abs(in) < l.density ? (in > 0 ? 1.0 : -1.0) : 0.0;
      svf.Step(in, f, l.q);
      v = l.filter == "low"    ? svf.low()
          : l.filter == "high" ? svf.high()
          : l.filter == "band" ? svf.band()
                               : in;
    }
    const size_t idx =
        static_cast<size_t>(((at % static_cast<int>(out.size())) + static_cast<int>(out.size())) %
                            static_cast<int>(out.size()));
    out[idx] += v * amp;
  }
}

// Removes what lies below `hz` (a two-pole high-pass), run twice for a steeper slope.
void HighPass(Samples& s, double hz) {
  for (int pass = 0; pass < 2; ++pass) {
    Svf svf;
    for (double& v : s) {
      svf.Step(v, hz, 0.707);
      v = svf.high();
    }
  }
}

// Soft saturation: the loud moments are rounded off, so the same peak carries more body.
void Drive(Samples& s, double amount) {
  if (amount <= 0) return;
  double m = 0;
  for (double v : s) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  const double norm = std::tanh(amount);
  for (double& v : s) v = std::tanh(amount * v / m) / norm * m;
}

// A short fade at both ends so no effect starts or stops with a click of its own.
void Fade(Samples& s, double inSeconds, double outSeconds) {
  const int in = std::min<int>(Count(inSeconds), static_cast<int>(s.size()));
  const int out = std::min<int>(Count(outSeconds), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[static_cast<size_t>(i)] *= static_cast<double>(i) / in;
  for (int i = 0; i < out; ++i)
    s[s.size() - 1 - static_cast<size_t>(i)] *= static_cast<double>(i) / out;
}

// Scales to the given peak in dBFS, counting the peaks between the samples too (what the mixer's
// resampler draws).
void SetPeak(Samples& s, double dbfs) {
  const double m = soundcheck::TruePeak(s);
  if (m <= 0) return;
  const double target = std::pow(10.0, dbfs / 20.0);
  for (double& v : s) v *= target / m;
}

// The steps every clip ends with: rumble removed, driven, faded, set to its peak.
void Finish(Samples& s, const Json& j, bool loop) {
  if (j.contains("highpass")) HighPass(s, j["highpass"].get<double>());
  Drive(s, j.value("drive", 0.0));
  if (!loop) {
    const Json fade = j.value("fade", Json::array({0.0005, 0.01}));
    Fade(s, fade.at(0).get<double>(), fade.at(1).get<double>());
  }
  SetPeak(s, j.at("peak").get<double>());
}

// An effect: its layers, each sounded once or at each of its notes.
Samples Effect(const Json& j) {
  Samples s(static_cast<size_t>(Count(j.at("length").get<double>())));
  uint32_t salt = 0;
  for (const Json& lj : j.at("layers")) {
    const Layer l = ReadLayer(lj);
    const double start = lj.value("at", 0.0);
    const double len = static_cast<double>(s.size()) / kRate;
    if (l.notes.empty()) {
      RenderNote(s, l, Count(start), 0, 0, 1, len - start, false, ++salt);
      continue;
    }
    for (const Layer::Note& n : l.notes)
      RenderNote(s, l, Count(start + n.at), n.len, n.hz, n.level, len - start - n.at, false,
                 ++salt);
  }
  Finish(s, j, false);
  return s;
}

// A music loop: instruments played by tracks of notes in beats. Notes that ring past the end of
// the loop come round to its start, so the loop joins up without a seam.
Samples Music(const Json& j) {
  const double beat = 60.0 / j.at("tempo").get<double>();
  const double beats = j.at("bars").get<double>() * j.value("beatsPerBar", 4.0);
  Samples s(static_cast<size_t>(Count(beats * beat)));
  std::map<std::string, Layer> instruments;
  for (const auto& [name, lj] : j.at("instruments").items()) instruments[name] = ReadLayer(lj);
  uint32_t salt = 0;
  for (const Json& track : j.at("tracks")) {
    const std::string name = track.at("instrument");
    const auto it = instruments.find(name);
    if (it == instruments.end()) throw std::runtime_error("no instrument \"" + name + "\"");
    const Layer& l = it->second;
    const double level = track.value("level", 1.0);
    const double transpose = track.value("transpose", 0.0);
    const double shift = track.value("shift", 0.0);
    // A pattern repeats every `every` beats through the loop (0: the notes are played once).
    const double every = track.value("every", 0.0);
    const int repeats = every > 0 ? static_cast<int>(std::lround(beats / every)) : 1;
    for (int r = 0; r < repeats; ++r) {
      for (const Json& n : track.at("notes")) {
        const double at = n.at(0).get<double>() + shift + r * every;
        const double held = n.at(1).get<double>() * beat;
        const double hz =
            n.size() > 2 && !n.at(2).is_null() ? MidiHz(n.at(2).get<double>() + transpose) : 0;
        const double v = n.size() > 3 ? n.at(3).get<double>() : 1.0;
        RenderNote(s, l, Count(at * beat), held, hz, level * v, held + l.tail, true, ++salt);
      }
    }
  }
  Finish(s, j, true);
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
  if (argc != 3) {
    std::fprintf(stderr, "usage: vespertop_synth <sound folder> <output folder>\n");
    return 2;
  }
  const std::filesystem::path params = argv[1];
  const std::filesystem::path folder = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(params, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec || files.empty()) {
    std::fprintf(stderr, "vespertop_synth: no sound files in %s\n", params.string().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = file.stem().string();
    Samples s;
    try {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      const Json j = Json::parse(text.str());
      s = j.contains("tracks") ? Music(j) : Effect(j);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vespertop_synth: %s: %s\n", file.string().c_str(), e.what());
      return 1;
    }
    if (!Write(folder, name, s)) return 1;
  }
  return 0;
}
