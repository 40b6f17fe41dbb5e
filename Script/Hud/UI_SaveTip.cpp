/*
 * Polls the save system's latest notice each frame and keeps the strip up inside that notice's own
 * time window, so a component made by a new scene joins a window already running.
 */
#include "Script/Hud/UI_SaveTip.h"

#include "Engine/Engine.h"
#include "Engine/Node.h"
#include "Engine/Text.h"
#include "Engine/TypeRegistry.h"

std::string UI_SaveTip::TextFor(SystemSaveMain::NoticeKind kind) {
  switch (kind) {
    case SystemSaveMain::NoticeKind::WriteFailed:
      return "无法存档：进度先留在内存，下次存档时写入";
    case SystemSaveMain::NoticeKind::Refused:
      return "存档文件读不出来，为保护它暂不存档";
    case SystemSaveMain::NoticeKind::WrittenAgain:
      return "存档已写入";
    case SystemSaveMain::NoticeKind::None:
      break;
  }
  return "";
}

void UI_SaveTip::Update() {
  const SystemSaveMain::Notice& notice = SystemSaveMain::notice();
  const double now = engine().time().realtimeExact();
  const bool up = notice.kind != SystemSaveMain::NoticeKind::None && now >= notice.realtime &&
                  now < notice.realtime + ShowTime;
  // The serial tells a new notice from the one already written, so a second event replaces the
  // text even while the strip is up.
  if (up && notice.serial != serial_) {
    serial_ = notice.serial;
    if (vt::Text* line = Txt.get()) line->text = TextFor(notice.kind);
  }
  // The panel is touched on a change only; the starting -1 equals neither 0 nor 1, so the first
  // frame sets it whatever state the scene left.
  if (static_cast<int>(up) == shown_) return;
  shown_ = up ? 1 : 0;
  if (vt::Node* panel = Panel.get()) panel->SetActive(up);
}

void UI_SaveTip::Register(vt::TypeRegistry& registry) {
  registry.Add<UI_SaveTip>("UI_SaveTip")
      .Field("Panel", &UI_SaveTip::Panel)
      .Field("Txt", &UI_SaveTip::Txt)
      .Field("ShowTime", &UI_SaveTip::ShowTime);
}
