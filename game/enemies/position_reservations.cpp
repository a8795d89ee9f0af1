/*
 * Hands out random free entries by flag and keeps unserved requests in waiting_. request() tries
 * once and queues on failure; retry() runs the same try_serve() over the queue, so both follow one
 * rule. flags and positions belong to the caller and are matched by index.
 */
#include "game/enemies/position_reservations.h"

#include <algorithm>

namespace game {

bool position_reservations::try_serve(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions,
                                      int& counter, position_requester& who, int held, Answer answer) {
  const int n = static_cast<int>(flags.size());
  // Without a free flag the draw below would never end.
  if (std::find(flags.begin(), flags.end(), false) == flags.end()) return false;
  int i = eng::Random::range(0, n);
  while (flags[static_cast<size_t>(i)]) i = eng::Random::range(0, n);
  counter = i;
  // With flags {1, 0, 1} and entry 0 held, the draw can only give 1, and the flags become {0, 1,
  // 1}.
  if (held >= 0 && held < n) flags[static_cast<size_t>(held)] = false;
  flags[static_cast<size_t>(i)] = true;
  eng::Object* position = static_cast<size_t>(i) < positions.size() ? positions[static_cast<size_t>(i)].get() : nullptr;
  (who.*answer)(position, i);
  return true;
}

void position_reservations::request(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions,
                                    int& counter, position_requester& who, int held, Answer answer) {
  if (flags.empty()) return;
  if (try_serve(flags, positions, counter, who, held, answer)) return;
  auto* life = dynamic_cast<eng::Component*>(&who);
  if (!life) return;
  waiting_.push_back({eng::Ref<eng::Component>(life), &who, held, answer});
}

void position_reservations::retry(std::vector<bool>& flags, const std::vector<eng::Ref<eng::Object>>& positions,
                                  int& counter) {
  // Answers may make new requests; those join the back and wait for the next frame.
  std::vector<Waiting> now;
  now.swap(waiting_);
  std::vector<Waiting> still;
  for (Waiting& w : now) {
    if (!w.life) continue;
    if (!try_serve(flags, positions, counter, *w.who, w.held, w.answer)) still.push_back(w);
  }
  // Unserved requests go ahead of new ones, which keeps the oldest first.
  still.insert(still.end(), waiting_.begin(), waiting_.end());
  waiting_.swap(still);
}

}  // namespace game
