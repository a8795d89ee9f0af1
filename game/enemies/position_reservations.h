#pragma once
// The reservation rule the wandering and firing registries share: a random free position, the
// requester's previous one given up only after the draw (so it is never handed back the spot it
// is leaving), and requests that find every position taken waiting, one try per frame, until a
// flag clears. The answer is a call back into the requester.
#include <vector>

#include "engine/core/core.h"

namespace game {

// What a soldier that asks a registry for positions implements (the navigating soldier).
class position_requester {
 public:
  virtual ~position_requester() = default;
  // The wandering registry's answer.
  virtual void set_next_firing_pos(eng::Object* position, int index) {}
  // The firing registry's answer.
  virtual void set_next_firing_pos_for_firing(eng::Object* position, int index) {}
};

class position_reservations {
 public:
  using Answer = void (position_requester::*)(eng::Object*, int);

  // Answers now when some position is free; otherwise keeps the request for later frames. A
  // registry without positions answers nothing.
  void request(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions, int& counter,
               position_requester& who, int held, Answer answer);
  // One try for every waiting request, oldest first.
  void retry(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions, int& counter);
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    eng::Ref<eng::Component> life;  // the requester; a request of one that is gone is dropped
    position_requester* who;
    int held;
    Answer answer;
  };
  static bool try_serve(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions,
                        int& counter, position_requester& who, int held, Answer answer);

  std::vector<Waiting> waiting_;
};

}  // namespace game
