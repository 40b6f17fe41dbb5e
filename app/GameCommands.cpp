/*
 * Registers the handlers that let an automation client load scenes, run game time, read the state
 * of the engine and the game, and change the save record and the settings. Each handler takes the
 * request as JSON and returns a reply object, and a request it refuses ends in a CommandError.
 * They share one engine and the game's static records, so what one handler changes shows in the
 * replies of the next. The two setters work alike: they copy the live record, read the request
 * into the copy, check it, and only then assign it back.
 */
#include "app/GameCommands.h"

#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Files.h"
#include "Engine/NullPlatform.h"
#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"
#include "Script/Data/SystemSettings.h"
#include "app/AutomationDriver.h"
#include "app/StateSections.h"

namespace vespertop {
namespace {

// The longest stretch one "step" may run: an hour of game time is 216,000 frames.
constexpr double kMaxStepSeconds = 3600;

// Gives null when no save record is loaded, so "state" and "statics" still answer then, while
// "save" and "set_save" refuse.
vt::Json SaveJson() {
  return SystemSaveMain::mySave ? vt::RecordToJson(*SystemSaveMain::mySave) : vt::Json(nullptr);
}

vt::Json ClockJson(vt::Engine& engine) {
  vt::Json j = vt::Json::object();
  j["time"] = engine.time().timeExact();
  j["realtime"] = engine.time().realtimeExact();
  j["frame"] = engine.time().frameCount();
  return j;
}

}  // namespace

// The handlers keep references to the driver and its engine, so both must live for as long as a
// handler can be called.
void RegisterGameCommands(AutomationDriver& driver) {
  vt::Engine& engine = driver.engine();

  driver.Register("load", [&engine](const vt::Json& req) {
    const std::string scene = RequireString(req, "scene");
    // Checked before loading, so an unknown name is answered with an error and the current scene
    // stays.
    if (!engine.scenes().Exists(scene)) throw CommandError("unknown scene \"" + scene + "\"");
    engine.scenes().LoadSceneNow(scene);
    vt::Json reply = vt::Json::object();
    reply["scene"] = engine.scenes().current();
    return reply;
  });

  driver.Register("step", [&engine, &driver](const vt::Json& req) {
    const double seconds = RequireNumber(req, "seconds");
    // The isfinite test is needed for NaN, which would pass both comparisons. Zero is allowed.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxStepSeconds)
      throw CommandError("\"seconds\" must be from 0 to " +
                         std::to_string(static_cast<int>(kMaxStepSeconds)));
    const long frames = driver.platform().Step(engine, seconds);
    // Read after the step, so the reply carries the clock as it stands once the frames have run.
    vt::Json reply = ClockJson(engine);
    reply["frames"] = frames;
    return reply;
  });

  driver.Register("state", [&engine, &driver](const vt::Json&) {
    vt::Json reply = vt::Json::object();
    reply["scene"] = engine.scenes().current();
    const vt::Json clock = ClockJson(engine);
    // Copies the clock's keys into the reply itself, so "time", "realtime" and "frame" stand
    // beside "scene" and not in a nested object.
    for (auto it = clock.begin(); it != clock.end(); ++it) reply[it.key()] = it.value();
    reply["timeScale"] = engine.time().timeScale();
    reply["save"] = SaveJson();
    AppendStateSections(driver, reply);
    return reply;
  });

  driver.Register("statics", [](const vt::Json&) {
    vt::Json reply = vt::Json::object();
    reply["mySave"] = SaveJson();
    reply["Volume"] =
        vt::FieldCodec<decltype(SystemGameData::Volume)>::Write(SystemGameData::Volume);
    reply["RenData"] =
        vt::FieldCodec<decltype(SystemGameData::RenData)>::Write(SystemGameData::RenData);
    return reply;
  });

  driver.Register("log", [&engine](const vt::Json&) {
    // Every line since the previous request that the log still holds, and how many it no longer
    // held (more lines came in between than it keeps).
    vt::Log::NewLines taken = engine.log().TakeNew();
    vt::Json reply = vt::Json::object();
    reply["lines"] = std::move(taken.lines);
    reply["dropped"] = taken.dropped;
    return reply;
  });

  driver.Register("save", [](const vt::Json&) {
    if (!SystemSaveMain::mySave) throw CommandError("no save record is loaded");
    try {
      SystemSaveMain::SaveGameDate();
    } catch (const vt::IoError& e) {
      // Only an IoError becomes a command error here; an exception of another type passes through.
      throw CommandError(std::string("the save failed: ") + e.what());
    }
    vt::Json reply = vt::Json::object();
    reply["path"] = SystemSaveMain::SavePath().string();
    return reply;
  });

  driver.Register("set_save", [](const vt::Json& req) {
    if (!SystemSaveMain::mySave) throw CommandError("no save record is loaded");
    const vt::Json& fields = RequireObject(req, "fields");
    // The request is read into a copy, so a throw from ReadInto or a failed check leaves the live
    // record as it was.
    SaveData changed = *SystemSaveMain::mySave;
    try {
      vt::RecordCodec<SaveData>::ReadInto(fields, changed,
                                          vt::ReadOptions{.ignoreUnknownKeys = false});
    } catch (const vt::FieldError& e) {
      throw CommandError(e.what());
    }
    // An empty string means the record is sound. The change stays in memory: unlike
    // "set_settings", this handler does not write the file, which is left to "save".
    if (std::string problem = SystemSaveMain::CheckInvariants(changed); !problem.empty())
      throw CommandError(problem);
    *SystemSaveMain::mySave = std::move(changed);  // the same record object, changed in place
    vt::Json reply = vt::Json::object();
    reply["save"] = SaveJson();
    return reply;
  });

  // The settings file of our own: every field, and changes to some of them. A change is
  // checked whole (names, kinds, values) before anything is changed, then written to the file.
  driver.Register("settings", [](const vt::Json&) {
    vt::Json reply = vt::Json::object();
    reply["settings"] = vt::RecordToJson(SystemSettings::Get());
    return reply;
  });

  driver.Register("set_settings", [](const vt::Json& req) {
    const vt::Json& fields = RequireObject(req, "fields");
    SettingsData changed = SystemSettings::Get();
    try {
      vt::RecordCodec<SettingsData>::ReadInto(fields, changed,
                                              vt::ReadOptions{.ignoreUnknownKeys = false});
    } catch (const vt::FieldError& e) {
      throw CommandError(e.what());
    }
    if (std::string problem = SystemSettings::CheckValues(changed); !problem.empty())
      throw CommandError(problem);
    SystemSettings::Get() = std::move(changed);
    vt::Json reply = vt::Json::object();
    reply["settings"] = vt::RecordToJson(SystemSettings::Get());
    // The new settings are already in force when Save runs, and its result is only reported, so a
    // failed write does not bring the old ones back.
    reply["written"] = SystemSettings::Save();
    return reply;
  });

  driver.Register("quit", [&driver](const vt::Json&) {
    driver.RequestQuit();
    return vt::Json::object();
  });
}

}  // namespace vespertop
