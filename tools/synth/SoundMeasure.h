#pragma once
// Measuring the game's sound clips after they are made: their peaks (sample and true peak), their
// loudness, how much of their energy lies where a phone's speaker plays, and the loudest moment
// the game's own mix can reach when the music plays under several effects at once.
//
// The game's mix is a plain sum: every sound plays on a channel of its own at its source's volume
// and the channels are added (SDL_mixer), so the sum must stay within full scale or it clips.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace soundcheck {

// A clip read back from its WAV file: mono samples in -1..1.
struct Clip {
  std::string name;  // the file's stem ("ENEMY_Injured")
  int rate = 0;
  std::vector<double> samples;
  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// Reads a 16-bit PCM mono WAV file; nothing (and `error` says why) for anything else.
std::optional<Clip> ReadWav(const std::filesystem::path& file, std::string* error = nullptr);
// Every *.wav of a folder, by name.
std::vector<Clip> ReadFolder(const std::filesystem::path& folder, std::string* error = nullptr);

double Db(double amplitude);  // dBFS of an amplitude (full scale 1); -inf for 0
double SamplePeak(const std::vector<double>& s);
double TruePeak(const std::vector<double>& s);  // the peak between samples too (4x oversampled)
double Rms(const std::vector<double>& s);
// The loudest stretch of `seconds` (its RMS): how loud a short sound is heard, whatever its tail.
double LoudestRms(const Clip& clip, double seconds);
// The share (0..1) of the clip's energy at and above `hz`, from its spectrum.
double ShareAbove(const Clip& clip, double hz);

// A sound in the game's mix: a clip at the volume its source plays it.
struct MixPart {
  const Clip* clip = nullptr;
  double volume = 1;
};

// The loudest moment of the music under `count` different effects started at any times: the
// effects whose peaks (of one sign, at their volumes) add up highest, each started so that its
// peak lands on the music's own peak. No timing of those sounds can sum higher than this.
struct WorstMix {
  std::vector<std::string> effects;  // the effects of that moment, loudest first
  double peak = 0;                   // the mix's sample peak there (full scale 1)
  double truePeak = 0;               // and its true peak
};
WorstMix Worst(const MixPart& music, const std::vector<MixPart>& effects, size_t count);

// A play's sounds as the game started them: each clip from `at` seconds, at its volume; a looping
// one plays on until `until` (or the end). The mix's sample and true peak, and how long it is.
struct Start {
  double at = 0;
  MixPart part;
  bool loop = false;
  double until = -1;
};
struct PlayMix {
  double seconds = 0;
  double peak = 0, truePeak = 0;
  double peakAt = 0;  // seconds into the play
};
PlayMix MixPlay(const std::vector<Start>& starts, double seconds);

// The music sources of the game's prefabs: every AudioSource with "loop" set in the JSON files
// of `prefabFolder` (Resources/Common), as (clip name, volume).
struct MusicSource {
  std::string prefab;  // the prefab's file name
  std::string clip;    // the clip's name ("Music")
  double volume = 1;
};
std::vector<MusicSource> MusicSources(const std::filesystem::path& prefabFolder,
                                      std::string* error = nullptr);

}  // namespace soundcheck
