#pragma once
// The banner slot: the promotion banner covers it from the request until a network banner is on
// screen, and both go on Hide_Banner. A singleton on the persistent object "Banner Manager".
#include "engine/core/core.h"
#include "engine/ui/ui_event.h"

namespace game::ads {

class BannerManager : public eng::Component {
  ENGINE_COMPONENT(BannerManager)
 public:
  static constexpr const char* kHostName = "Banner Manager";
  static BannerManager& Instance();
  static inline eng::ui::UiEvent<> On_Show_Custom_Banner;
  static inline eng::ui::UiEvent<> On_Hide_Custom_Banner;

  void Show_Banner();
  void Hide_Banner();
  void TurnCustomBannerOn();
  void TurnCustomBannerOff();
  static void describe(eng::TypeBuilder<BannerManager>& t);

 private:
  eng::Routine watch_for_network_banner();
  eng::RoutineHandle watch_;
};

}  // namespace game::ads
