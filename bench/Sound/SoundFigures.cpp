// vespertop_sound_figures: the figures of the game's sound as it is mixed in play.
//
//   vespertop_sound_figures <generated Resources/Sound folder> <Resources/Common folder> [PLAY]
//
// Prints every clip's length, sample peak, true peak, loudness (RMS over the clip, and over its
// loudest tenth of a second as the game's mix plays it) and the share of its energy
// above 300 Hz (where a phone's speaker plays) and below 150 Hz (which it cannot), then, for each
// music loop at the volume its prefab plays it, the loudest moment it can reach under any four
// effects at once. Effects play at full volume on sources of their own (the sound manager's
// sources keep the default volume of 1). With PLAY, a file of the sounds a play started, one
// "<seconds> Sound/<Name>" a line (bench/Sound/play-mix.py writes it), it also mixes that play
// as the game did and prints its peak. Exit status 1 when a clip peaks above -3 dBFS or a mix
// reaches full scale.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/synth/SoundMeasure.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: vespertop_sound_figures <sound folder> <prefab folder> [play sounds]\n");
    return 2;
  }
  std::string error;
  const std::vector<soundcheck::Clip> clips = soundcheck::ReadFolder(argv[1], &error);
  if (clips.empty()) {
    std::fprintf(stderr, "vespertop_sound_figures: no clips (%s)\n", error.c_str());
    return 2;
  }
  const std::vector<soundcheck::MusicSource> music = soundcheck::MusicSources(argv[2], &error);
  std::map<std::string, const soundcheck::Clip*> byName;
  for (const auto& c : clips) byName[c.name] = &c;
  std::map<std::string, double> isMusic;  // the music clips, and the volume each plays at
  for (const auto& m : music) isMusic[m.clip] = m.volume;

  bool fine = true;
  std::printf("%-22s %7s %8s %8s %8s %8s %7s %7s\n", "clip", "seconds", "peak dB", "true dB",
              "rms dB", "loud dB", ">300Hz", "<150Hz");
  for (const auto& c : clips) {
    const double peak = soundcheck::SamplePeak(c.samples);
    const double truePeak = soundcheck::TruePeak(c.samples);
    const double volume = isMusic.count(c.name) ? isMusic[c.name] : 1.0;
    std::printf("%-22s %7.2f %8.2f %8.2f %8.2f %8.2f %6.1f%% %6.1f%%%s\n", c.name.c_str(),
                c.seconds(), soundcheck::Db(peak), soundcheck::Db(truePeak),
                soundcheck::Db(soundcheck::Rms(c.samples)),
                soundcheck::Db(soundcheck::LoudestRms(c, 0.1) * volume),
                100 * soundcheck::ShareAbove(c, 300), 100 * (1 - soundcheck::ShareAbove(c, 150)),
                isMusic.count(c.name) ? "  (music)" : "");
    if (soundcheck::Db(truePeak) > -3) fine = false;
  }

  std::vector<soundcheck::MixPart> effects;
  for (const auto& c : clips)
    if (!isMusic.count(c.name)) effects.push_back({&c, 1.0});
  for (const auto& m : music) {
    const auto it = byName.find(m.clip);
    if (it == byName.end()) {
      std::printf("\n%s plays \"%s\", which was not made\n", m.prefab.c_str(), m.clip.c_str());
      fine = false;
      continue;
    }
    const soundcheck::WorstMix w = soundcheck::Worst({it->second, m.volume}, effects, 4);
    std::printf(
        "\n%s at volume %.2f (its peak in the mix %.2f dBFS) under the loudest four effects",
        m.clip.c_str(), m.volume,
        soundcheck::Db(soundcheck::SamplePeak(it->second->samples) * m.volume));
    for (size_t i = 0; i < w.effects.size(); ++i)
      std::printf("%s%s", i ? ", " : " (", w.effects[i].c_str());
    std::printf("):\n  worst mix: peak %.2f dBFS, true peak %.2f dBFS, headroom %.2f dB\n",
                soundcheck::Db(w.peak), soundcheck::Db(w.truePeak), -soundcheck::Db(w.truePeak));
    if (w.truePeak >= 1.0) fine = false;
  }
  if (argc == 4) {
    std::ifstream in(argv[3]);
    std::vector<soundcheck::Start> starts;
    double end = 0;
    int unknown = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      double at = 0;
      std::string path;
      if (!(words >> at >> path)) continue;
      const std::string name = path.rfind("Sound/", 0) == 0 ? path.substr(6) : path;
      const auto it = byName.find(name);
      if (it == byName.end()) {
        ++unknown;
        continue;
      }
      const bool loop = isMusic.count(name) > 0;
      // A music plays until the next one starts (the scene changed).
      if (loop)
        for (auto& s : starts)
          if (s.loop && s.until < 0) s.until = at;
      starts.push_back({at, {it->second, loop ? isMusic[name] : 1.0}, loop});
      end = std::max(end, at + it->second->seconds());
    }
    const soundcheck::PlayMix mix = soundcheck::MixPlay(starts, end);
    std::printf(
        "\nA play of %.0f s with %zu sounds started (%d not made): peak %.2f dBFS at %.1f s, "
        "true peak %.2f dBFS\n",
        mix.seconds, starts.size(), unknown, soundcheck::Db(mix.peak), mix.peakAt,
        soundcheck::Db(mix.truePeak));
    if (mix.truePeak >= 1.0 || unknown > 0) fine = false;
  }
  return fine ? 0 : 1;
}
