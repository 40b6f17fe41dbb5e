/*
 * Reads WAV files into samples where full scale is 1, and measures their peaks, loudness and
 * spectrum, alone or summed as a mix. Worst lines sounds up by their peaks while MixPlay places
 * them by their start times; both add them into one buffer and measure that with SamplePeak and
 * TruePeak. Nothing is resampled, so the clips of one mix must share a rate. No state is kept
 * between calls, and a mix part only points to its clip, which must outlive the call. Failures
 * come back as an empty or shorter result, with a reason if the caller passed a string for it.
 */
#include "tools/synth/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace soundcheck {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A later failure replaces an earlier one, so after several only the last reason is left.
void Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

// Lowest byte first: 0x22 0x56 gives 0x5622, or 22050. The cast to uint8_t keeps a byte of 0x80 or
// more from spreading its sign over the higher bits. The caller checks that the bytes are there.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}

// In-place radix-2 FFT (the size a power of two).
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the values in bit-reversed order, which the passes below need to work in place. `j`
  // counts from the top bit down: for n = 8 it runs 0, 4, 2, 6, 1, 5, 3, 7. Swapping only when i <
  // j moves each pair once.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into one of `len`, with `wn` stepping
  // through the powers of the root `w`.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * kPi / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wn = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wn *= w;
      }
    }
  }
}

// The three in-between points of every sample step, by a windowed sinc (what a resampler or a
// converter draws between the samples), with the samples themselves: four points a step.
std::vector<double> Oversample4(const std::vector<double>& s) {
  constexpr int kTaps = 16;  // each side
  constexpr int kFactor = 4;
  double kernel[kFactor][2 * kTaps];
  // Row 0 stays unfilled and unread, since the sample itself stands there. For the other rows x is
  // never 0, so the division below holds.
  for (int p = 1; p < kFactor; ++p) {
    const double frac = static_cast<double>(p) / kFactor;
    // From -15 to 16, so that the taps lie evenly around a point between samples 0 and 1 and x
    // stays within the window's 16 on either side.
    for (int k = -kTaps + 1; k <= kTaps; ++k) {
      const double x = frac - k;
      kernel[p][k + kTaps - 1] =
          std::sin(kPi * x) / (kPi * x) * (0.5 + 0.5 * std::cos(kPi * x / kTaps));
    }
  }
  std::vector<double> out;
  out.reserve(s.size() * kFactor);
  const long n = static_cast<long>(s.size());
  for (long i = 0; i < n; ++i) {
    out.push_back(s[static_cast<size_t>(i)]);
    for (int p = 1; p < kFactor; ++p) {
      double v = 0;
      for (int k = -kTaps + 1; k <= kTaps; ++k) {
        const long at = i + k;
        // Beyond either end the clip counts as silence.
        if (at >= 0 && at < n) v += s[static_cast<size_t>(at)] * kernel[p][k + kTaps - 1];
      }
      out.push_back(v);
    }
  }
  return out;
}

}  // namespace

std::optional<Clip> ReadWav(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, "cannot read " + file.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string b = text.str();
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    Fail(error, file.string() + " is not a WAV file");
    return std::nullopt;
  }
  Clip clip;
  clip.name = file.stem().string();
  int channels = 0, bits = 0, format = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    // A chunk that claims more bytes than the file holds ends the search, and the file is reported
    // as having no sound data.
    if (body + size > b.size()) break;
    if (id == "fmt " && size >= 16) {
      format = static_cast<int>(Le(b, body, 2));
      channels = static_cast<int>(Le(b, body + 2, 2));
      clip.rate = static_cast<int>(Le(b, body + 4, 4));
      bits = static_cast<int>(Le(b, body + 14, 2));
    } else if (id == "data") {
      // The format chunk has to come before the data: without it these are still 0 and the file is
      // refused.
      if (format != 1 || channels != 1 || bits != 16) {
        Fail(error, file.string() + " is not 16-bit PCM mono");
        return std::nullopt;
      }
      clip.samples.resize(size / 2);
      // The cast to int16_t restores the sign: 0x8000 becomes -1.0, and 0x7FFF just under 1.
      for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(Le(b, body + 2 * i, 2)) / 32768.0;
      return clip;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  Fail(error, file.string() + " has no sound data");
  return std::nullopt;
}

std::vector<Clip> ReadFolder(const std::filesystem::path& folder, std::string* error) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  if (ec) Fail(error, "cannot list " + folder.string());
  // A directory is listed in no fixed order; sorting makes the result the same on every run.
  std::sort(files.begin(), files.end());
  std::vector<Clip> clips;
  // A file that cannot be read is left out and the rest are still returned.
  for (const auto& f : files)
    if (auto clip = ReadWav(f, error)) clips.push_back(std::move(*clip));
  return clips;
}

double Db(double amplitude) {
  return amplitude > 0 ? 20 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double SamplePeak(const std::vector<double>& s) {
  double m = 0;
  for (double v : s) m = std::max(m, std::abs(v));
  return m;
}

double TruePeak(const std::vector<double>& s) {
  return SamplePeak(Oversample4(s));
}

double Rms(const std::vector<double>& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (double v : s) sum += v * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

double LoudestRms(const Clip& clip, double seconds) {
  const size_t n = std::max<size_t>(1, static_cast<size_t>(seconds * clip.rate));
  const std::vector<double>& s = clip.samples;
  // A clip no longer than the window is averaged over its own length, not padded with silence.
  if (s.size() <= n) return Rms(s);
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A running sum: the new sample's square comes in and the one leaving the window goes out.
    // With n = 3, at i = 3 sample 0 leaves and the sum covers 1 to 3.
    sum += s[i] * s[i];
    if (i >= n) sum -= s[i - n] * s[i - n];
    if (i + 1 >= n) best = std::max(best, sum);
  }
  return std::sqrt(std::max(best, 0.0) / static_cast<double>(n));
}

double ShareAbove(const Clip& clip, double hz) {
  // Fft needs a power of two, so the clip is padded with zeros: 5000 samples become 8192.
  size_t n = 1;
  while (n < clip.samples.size()) n <<= 1;
  std::vector<std::complex<double>> a(n);
  for (size_t i = 0; i < clip.samples.size(); ++i) a[i] = clip.samples[i];
  Fft(a);
  double all = 0, above = 0;
  // Bin 0 is the constant offset and is left out; the bins past n / 2 mirror these. Bin k lies at
  // k * rate / n Hz: at 22050 Hz with n = 8192, the first one counted for 1000 Hz is bin 372.
  for (size_t k = 1; k <= n / 2; ++k) {
    const double e = std::norm(a[k]);
    all += e;
    if (static_cast<double>(k) * clip.rate / static_cast<double>(n) >= hz) above += e;
  }
  return all > 0 ? above / all : 0;
}

WorstMix Worst(const MixPart& music, const std::vector<MixPart>& effects, size_t count) {
  WorstMix worst;
  // Upward and downward peaks may pick different effects, so both signs are tried and the higher
  // mix is kept.
  for (const double sign : {1.0, -1.0}) {
    // Where each sound reaches its peak of this sign, and how high (at its volume).
    struct Peak {
      const MixPart* part;
      size_t at;
      double value;
    };
    auto peakOf = [sign](const MixPart& p) {
      Peak best{&p, 0, 0};
      for (size_t i = 0; i < p.clip->samples.size(); ++i) {
        const double v = sign * p.clip->samples[i] * p.volume;
        if (v > best.value) best = {&p, i, v};
      }
      return best;
    };
    std::vector<Peak> peaks;
    for (const MixPart& e : effects)
      if (e.clip) peaks.push_back(peakOf(e));
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak& x, const Peak& y) { return x.value > y.value; });
    if (peaks.size() > count) peaks.resize(count);

    // The mix itself, around the moment all those peaks meet (the music's peak).
    const Peak m = music.clip ? peakOf(music) : Peak{nullptr, 0, 0};
    // `before` is the room needed ahead of the shared moment, `after` the room from it on. Music
    // peaking at 100 of 1000 samples and an effect at 300 of 400 give 300 and 900: the effect
    // starts at 0, the music at 200.
    size_t before = m.at, after = music.clip ? music.clip->samples.size() - m.at : 1;
    for (const Peak& p : peaks) {
      before = std::max(before, p.at);
      after = std::max(after, p.part->clip->samples.size() - p.at);
    }
    std::vector<double> mix(before + after, 0.0);
    auto add = [&](const MixPart& part, size_t peakAt) {
      const size_t from = before - peakAt;
      for (size_t i = 0; i < part.clip->samples.size(); ++i)
        mix[from + i] += part.clip->samples[i] * part.volume;
    };
    if (music.clip) add(music, m.at);
    for (const Peak& p : peaks) add(*p.part, p.at);
    const double peak = SamplePeak(mix);
    if (peak > worst.peak || worst.effects.empty()) {
      worst.peak = peak;
      // The true peak of the mix near that moment (a second on each side is plenty).
      const size_t rate = music.clip ? static_cast<size_t>(music.clip->rate) : 22050;
      // Both indexes are unsigned, so the comparison keeps `lo` from wrapping below zero.
      const size_t lo = before > rate ? before - rate : 0;
      const size_t hi = std::min(mix.size(), before + rate);
      worst.truePeak = TruePeak(std::vector<double>(mix.begin() + static_cast<long>(lo),
                                                    mix.begin() + static_cast<long>(hi)));
      worst.effects.clear();
      for (const Peak& p : peaks) worst.effects.push_back(p.part->clip->name);
    }
  }
  return worst;
}

PlayMix MixPlay(const std::vector<Start>& starts, double seconds) {
  PlayMix out;
  out.seconds = seconds;
  int rate = 0;
  for (const Start& s : starts)
    if (s.part.clip) rate = s.part.clip->rate;
  if (rate <= 0 || seconds <= 0) return out;
  std::vector<double> mix(static_cast<size_t>(seconds * rate), 0.0);
  for (const Start& s : starts) {
    const std::vector<double>& clip = s.part.clip->samples;
    if (clip.empty()) continue;
    // A start before 0 is moved to 0, and the clip still plays from its first sample.
    const size_t from = static_cast<size_t>(std::max(0.0, s.at) * rate);
    // An end below 0 means the end of the mix. An end that is set cuts a one-shot sound too, not
    // only a loop.
    const size_t to =
        s.until >= 0 ? std::min(mix.size(), static_cast<size_t>(s.until * rate)) : mix.size();
    for (size_t i = from, k = 0; i < to; ++i, ++k) {
      if (k == clip.size()) {
        if (!s.loop) break;
        k = 0;
      }
      mix[i] += clip[k] * s.part.volume;
    }
  }
  size_t at = 0;
  for (size_t i = 0; i < mix.size(); ++i)
    if (std::abs(mix[i]) > out.peak) {
      out.peak = std::abs(mix[i]);
      at = i;
    }
  out.peakAt = static_cast<double>(at) / rate;
  out.truePeak = TruePeak(mix);
  return out;
}

std::vector<MusicSource> MusicSources(const std::filesystem::path& prefabFolder,
                                      std::string* error) {
  std::vector<MusicSource> out;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(prefabFolder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) Fail(error, "cannot list " + prefabFolder.string());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a file that is not JSON comes back as discarded and is passed
    // over without an error.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.contains("components")) continue;
    for (const auto& c : j["components"]) {
      if (c.value("type", "") != "AudioSource" || !c.contains("fields")) continue;
      const auto& fields = c["fields"];
      if (!fields.value("loop", false)) continue;
      std::string clip = fields.value("clip", "");
      // "Sound/Music" becomes "Music", the form Clip::name has, so the two can be matched.
      if (clip.rfind("Sound/", 0) == 0) clip = clip.substr(6);
      out.push_back({f.filename().string(), clip, fields.value("volume", 1.0)});
    }
  }
  return out;
}

}  // namespace soundcheck
