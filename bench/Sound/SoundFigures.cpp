// vespertop_sound_figures: the figures of the game's sound as it is mixed in play.
//
//   vespertop_sound_figures <generated Resources/Sound folder> <Resources/Common folder>
//
// Prints every clip's length, sample peak, true peak, loudness (RMS over the clip, and over its
// loudest tenth of a second as the game's mix plays it) and the share of its energy
// above 300 Hz (where a phone's speaker plays) and below 150 Hz (which it cannot), then, for each
// music loop at the volume its prefab plays it, the loudest moment it can reach under any four
// effects at once. Effects play at full volume on sources of their own (the sound manager's
// sources keep the default volume of 1). Exit status 1 when a clip peaks above -3 dBFS or a mix
// reaches full scale.

#include <cstdio>
#include <map>
#include <string>

#include "tools/synth/SoundMeasure.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vespertop_sound_figures <sound folder> <prefab folder>\n");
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
  return fine ? 0 : 1;
}
