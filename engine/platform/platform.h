#pragma once
// The platform layer in one include: what the game asks of the device. A cheat sheet:
//
//   eng::set_prefs(eng::PrefsStore::open(eng::default_data_dir("sniper") / "prefs.db"));
//   int coins = eng::prefs().get_int("total_coins");      // reads from memory: every frame is fine
//   eng::prefs().set_int(eng::key("weapon_", 3, "_damage"), 2);           // committed on return
//   eng::prefs().write_group([&] { /* coins and the bought item */ });    // all or nothing
//
//   eng::Input& in = eng::Input::of(world);               // touches with finger ids and phases,
//   for (const eng::Touch& t : in.touches()) ...          //   "Mouse X"/"Mouse Y", keys, screen
//   in.set_keep_awake(true);
//
//   auto req = eng::WebRequest::get(world, url);          // libcurl on a worker thread; answered
//   co_await req;  req->ok(); req->text();                //   on the main thread in a later frame
//   eng::WebRequest::get_image(world, url) ... req->image();
//   eng::open_url("https://...");                         // http, https and store pages only
//   eng::device::network_reachable(); eng::device::package_id();  // device facts
//   eng::device::development_build();
//
//   eng::Window window("Sniper", 1280, 720);              // the desktop/phone window; its events
//   window.pump_events(world);                            //   become touches and keys
#include "engine/platform/data_dir.h"
#include "engine/platform/device_info.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/scripted_input.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/web_request.h"
#include "engine/platform/web_system.h"
#include "engine/platform/window.h"
