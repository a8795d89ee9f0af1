// Named messages: number conversion to the receiver's declared type, several receivers on one
// object, inactive objects, the "has no receiver" line, and sending up the hierarchy.
#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using eng::MessageOptions;

// One argument with the value expected by each kind of receiver; both are checked in the same
// send.
struct Conversion {
  const char* name;
  eng::Value argument;
  int as_int;
  float as_float;
};

// Conversion to int drops the fraction: -2.7 becomes -2, where rounding down would give -3, and
// -0.5 becomes 0. The float receiver gets the value unchanged.
const Conversion kConversions[] = {
    {"int", eng::arg(5), 5, 5.f},
    {"large int", eng::arg(10000), 10000, 10000.f},
    {"negative float truncates toward zero", eng::arg(-2.7f), -2, -2.7f},
    {"positive float truncates toward zero", eng::arg(2.99f), 2, 2.99f},
    {"small negative float", eng::arg(-0.5f), 0, -0.5f},
    {"double", eng::arg(1.5), 1, 1.5f},
};

class MessageConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(MessageConversion, ReachesIntegerAndFloatReceiversOfOneObject) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& o = w.create("target");
  auto* i = o.add_component<IntReceiver>();
  auto* f = o.add_component<FloatReceiver>();
  // Starts capturing after the setup, so the empty log checked at the end speaks for the send
  // alone: a numeric conversion is not worth a message.
  eng::log::Capture log;
  EXPECT_TRUE(o.send_message("damage_is", GetParam().argument));
  // Comparing whole vectors also proves that the message arrived exactly once.
  EXPECT_EQ(i->got, std::vector<int>{GetParam().as_int});
  EXPECT_EQ(f->got, std::vector<float>{GetParam().as_float});
  EXPECT_EQ(log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Core, MessageConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(Messages, EveryComponentWithTheOperationReceivesItEnabledOrNot) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& o = w.create("target");
  o.add_component<IntReceiver>()->journal = &j;
  o.add_component<Probe>("probe", &j);  // no damage_is: skipped
  auto* second = o.add_component<IntReceiver>();
  second->label = "i2";
  second->journal = &j;
  second->set_enabled(false);
  o.add_component<FloatReceiver>()->journal = &j;
  // Drops the lines the Probe wrote while it was being added, leaving only those from the send.
  // The expected order is the order in which the components were added.
  j.lines.clear();
  o.send_message("damage_is", eng::arg(3));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"i.int=3", "i2.int=3", "f.float=3"}));
}

TEST(Messages, AMismatchedArgumentIsReportedAndNotDelivered) {
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& o = w.create("target");
  auto* i = o.add_component<IntReceiver>();
  eng::log::Capture log;
  // A string does not convert to int, so damage_is is not called at all, not even with 0.
  o.send_message("damage_is", eng::arg("ten"));
  EXPECT_TRUE(i->got.empty());
  EXPECT_TRUE(log.contains("message 'damage_is' to IntReceiver on 'target': argument is a string")) << log.text();
}

// delivered is both the expected return value of send_message and whether the receiver was called.
struct ReceiverCase {
  const char* name;
  bool has_receiver;
  bool active;
  MessageOptions option;
  bool delivered;
  bool logs_no_receiver;
};

// Delivery needs a receiver and an active object. The log line appears only when nothing was
// delivered and a receiver was required, so an inactive object with a receiver is reported as if
// it had none.
const ReceiverCase kReceiverCases[] = {
    {"receiver, required", true, true, MessageOptions::RequireReceiver, true, false},
    {"receiver, not required", true, true, MessageOptions::DontRequireReceiver, true, false},
    {"no receiver, required", false, true, MessageOptions::RequireReceiver, false, true},
    {"no receiver, not required", false, true, MessageOptions::DontRequireReceiver, false, false},
    {"inactive object, required", true, false, MessageOptions::RequireReceiver, false, true},
    {"inactive object, not required", true, false, MessageOptions::DontRequireReceiver, false, false},
};

class MessageReceivers : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(MessageReceivers, DeliveryAndTheNoReceiverLine) {
  const ReceiverCase& c = GetParam();
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& parent = w.create("parent");
  eng::Object& o = w.create("target", &parent);
  IntReceiver* r = c.has_receiver ? o.add_component<IntReceiver>() : nullptr;
  // Gives the object a component in the cases without a receiver too, so they test a missing
  // operation and not an empty object.
  o.add_component<Probe>();
  // Inactive through its parent: "active in the scene" looks at the ancestors too.
  if (!c.active) parent.set_active(false);
  eng::log::Capture log;
  EXPECT_EQ(o.send_message("damage_is", eng::arg(1), c.option), c.delivered);
  if (r) {
    EXPECT_EQ(r->got.size(), c.delivered ? 1u : 0u);
  }
  EXPECT_EQ(log.contains("message 'damage_is' to 'parent/target' has no receiver"), c.logs_no_receiver)
      << log.text();
}

INSTANTIATE_TEST_SUITE_P(Core, MessageReceivers, ::testing::ValuesIn(kReceiverCases),
                         [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST(Messages, UpwardsVisitsTheObjectThenEachAncestor) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& root = w.create("root");
  eng::Object& mid = w.create("mid", &root);
  eng::Object& leaf = w.create("leaf", &mid);
  eng::Object& sibling = w.create("sibling", &mid);
  // Mixing int and float receivers along the chain shows that the argument is converted afresh for
  // each one: -2.7 arrives as -2, then -2.7, then -2.
  auto add = [&j](eng::Object& o, const char* label, bool as_float) {
    if (as_float) {
      auto* f = o.add_component<FloatReceiver>();
      f->label = label;
      f->journal = &j;
    } else {
      auto* i = o.add_component<IntReceiver>();
      i->label = label;
      i->journal = &j;
    }
  };
  add(root, "root", false);
  add(mid, "mid", true);
  add(leaf, "leaf", false);
  add(sibling, "sibling", false);
  // The sibling has a receiver too but is no ancestor of leaf, so no line of its own is expected.
  leaf.send_message_upwards("damage_is", eng::arg(-2.7f));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"leaf.int=-2", "mid.float=-2.7", "root.int=-2"}));

  j.lines.clear();
  eng::log::Capture log;
  // This makes leaf inactive through its parent while root stays active. Nothing may arrive even
  // at root, and the send reports no receiver.
  mid.set_active(false);
  EXPECT_FALSE(leaf.send_message_upwards("damage_is", eng::arg(1)));
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(log.contains("has no receiver"));
}

TEST(Messages, BroadcastReachesActiveDescendantsInHierarchyOrder) {
  Journal j;
  eng::World w(SNIPER_ASSET_DIR);
  eng::Object& root = w.create("root");
  eng::Object& a = w.create("a", &root);
  eng::Object& a1 = w.create("a1", &a);
  eng::Object& b = w.create("b", &root);
  for (eng::Object* o : {&root, &a, &a1, &b}) {
    auto* i = o->add_component<IntReceiver>();
    i->label = o->name();
    i->journal = &j;
  }
  // Takes a1 out along with a, though a1 itself was never switched off. The root's own receiver is
  // part of the broadcast and comes first.
  a.set_active(false);
  root.broadcast_message("damage_is", eng::arg(4));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"root.int=4", "b.int=4"}));
}

}  // namespace
}  // namespace core_test
