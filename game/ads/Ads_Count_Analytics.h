#pragma once
// Analytics events of the ad layer and the level. Every event name begins with the build's account
// folder name (the downloader's account_name_is) and carries one named integer; the counters that
// make the reports cumulative live in the store.
//
//   Ads_Count_Analytics      on "ads_obj": how many ads of each kind were shown
//   level_Start_analytics    level scene: the first start of each level in sequence
//   level_complete_analytics level scene: completions of the furthest level
//   Level_Fail_Analytics     level scene: failures of levels 1 to 5
#include <string>

#include "engine/core/core.h"

namespace game::ads {

class Get_Data_From_Server;

// The downloader on the object tagged "ads_obj", or null.
Get_Data_From_Server* find_downloader(eng::World& w);
// Sends one event through the platform's analytics service.
void send_analytics(const std::string& name, const std::string& param, int value);

class Ads_Count_Analytics : public eng::Component {
  ENGINE_COMPONENT(Ads_Count_Analytics)
 public:
  eng::Ref<Get_Data_From_Server> server_script;
  void Push_Ad_Data(const std::string& Ad_is);
  static void describe(eng::TypeBuilder<Ads_Count_Analytics>& t);
};

class level_Start_analytics : public eng::Component {
  ENGINE_COMPONENT(level_Start_analytics)
 public:
  eng::Ref<Get_Data_From_Server> server_script;
  void start() override;
  static void describe(eng::TypeBuilder<level_Start_analytics>&) {}
};

class level_complete_analytics : public eng::Component {
  ENGINE_COMPONENT(level_complete_analytics)
 public:
  eng::Ref<Get_Data_From_Server> server_script;
  void start() override;
  void push_level_complete_data(int level_no);
  static void describe(eng::TypeBuilder<level_complete_analytics>& t);
};

class Level_Fail_Analytics : public eng::Component {
  ENGINE_COMPONENT(Level_Fail_Analytics)
 public:
  eng::Ref<Get_Data_From_Server> server_script;
  void start() override;
  static void describe(eng::TypeBuilder<Level_Fail_Analytics>&) {}
};

}  // namespace game::ads
