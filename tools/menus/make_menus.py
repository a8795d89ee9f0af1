#!/usr/bin/env python3
"""Writes the menu content: the start-up scene, the main menu scene, the loading panel and the
level's menu panels (consumables shop, prompts), as JSON under assets/.

Prices, pack sizes, upgrade steps and the store addresses are content and live here, in one table
each, so that the economy can be read (and tuned) at a glance:

  a first win pays about 80 to 150 coins in the early levels (kills x 3..5, doubled, plus head
  shots), so the second rifle (600) is in reach around level 6 to 8, and its three bars of four
  steps each (2300 coins in all) are bought by about level 25.

Run from the repository root:  python3 tools/menus/make_menus.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ASSETS = os.path.join(ROOT, "assets")

# ---- content tables ----
WEAPONS = [  # number, name, price (0: owned from the start)
    (1, "SNIPER RIFLE", 0),
    (2, "SEMI-AUTO RIFLE", 600),
    (3, "HUNTING RIFLE", 1800),
    (4, "MACHINE GUN", 3500),
]
# Price of reaching level i at index i (levels start at 1; five levels fill a bar).
UPGRADE_PRICES = {
    1: [0, 0, 80, 120, 160, 200],
    2: [0, 0, 60, 90, 120, 180],
    3: [0, 0, 120, 180, 240, 320],
    4: [0, 0, 180, 260, 340, 450],
}
UPGRADE_FINAL = 5
STATS = [("clipsize", "CLIP SIZE"), ("damage", "DAMAGE"), ("stability", "STABILITY")]
PACKS = {  # tab: (store method, caption, [(items, price), ...])
    1: ("buy_medic_pack", "MEDICAL KITS", [(2, 40), (5, 90)]),
    2: ("buy_air_strike_pack", "AIR STRIKES", [(1, 60), (3, 150)]),
    3: ("buy_rocket_pack", "ROCKETS", [(2, 40), (5, 90)]),
}
# Language n is the document at position n of the text table (assets/lang); each button shows the
# language's own name, as it stands in every language.
LANGUAGES = ["English", "Français", "Русский", "中文", "العربية"]
RIGHT_TO_LEFT = {"العربية"}
LEVEL_BUTTONS = 40
LEVELS_PER_PAGE = 10
LINKS = {
    "plate_form": 0,
    "android_app_page": "https://play.google.com/store/apps/details?id=",
    "android_developer_page": "https://play.google.com/store/apps/developer?id=Kestrava+Studio",
    "amazon_app_page": "https://www.amazon.com/gp/mas/dl/android?p=",
    "amazon_developer_page": "https://www.amazon.com/s?i=mobile-apps&rh=p_4%3AKestrava+Studio",
    "ios_app_page": "https://apps.apple.com/app/id",
    "ios_rate_app": "0000000000",
    "ios_more_app": "0000000000",
    "privacy_page": "https://kestrava.example.org/privacy",
}

# ---- colours ----
BG = [0.06, 0.08, 0.07, 1]
PANEL = [0.1, 0.13, 0.11, 0.96]
BUTTON = [0.18, 0.26, 0.18, 0.95]
ACCENT = [0.75, 0.55, 0.15, 0.95]
GREY = [0.3, 0.3, 0.3, 0.9]
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.85, 0.3, 1]
DIM = [0, 0, 0, 0.7]


# ---- building blocks ----
def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchor_min": list(anchor), "anchor_max": list(anchor_max or anchor),
            "pivot": list(pivot), "anchored_position": list(pos), "size_delta": list(size)}


def full():
    return rect(anchor=(0, 0), anchor_max=(1, 1))


def image(color, **extra):
    d = {"type": "Image", "color": color}
    d.update(extra)
    return d


def text(s, size=24, color=WHITE, align=4, translated=True):
    """A label; one with a word in it goes through the language texts unless `translated` is off
    (names shown as they stand, or texts the game writes at run time)."""
    d = {"type": "Text", "text": s, "font_size": size, "alignment": align, "color": color, "wrap": False}
    if not translated:
        d["__as_written"] = True
    return d


TRANSLATED = {"type": "Langauge_Changer_UI_Text"}  # the label's text is its key in the language documents


def with_translation(components):
    out = []
    for c in components:
        out.append(c)
        if c.get("type") == "Text":
            as_written = c.pop("__as_written", False)
            if not as_written and any(ch.isalpha() for ch in c["text"]):
                out.append(dict(TRANSLATED))
    return out


def obj(name, components=None, children=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if components:
        o["components"] = with_translation(components)
    if children:
        o["children"] = children
    return o


def label(name, s, pos, size=(400, 50), font=24, color=WHITE, align=4, extra=None):
    return obj(name, [rect(pos, size), text(s, font, color, align)] + (extra or []))


def call(target, op, component=None, arg=None):
    c = {"target": target, "op": op}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, caption, pos, size, calls, color=BUTTON, font=24, children=None, active=True, extra=None):
    kids = [obj("caption", [full(), text(caption, font)])] if caption is not None else []
    return obj(name, [rect(pos, size), image(color), {"type": "Button", "on_click": calls}] + (extra or []),
               kids + (children or []), active)


def panel(name, children, active=False, components=None, tag=None):
    return obj(name, [full()] + (components or []), children, active, tag)


def dimmed(name, inner, size=(760, 440), active=False, components=None, tag=None):
    """A prompt: a dim layer over the screen with a box in the middle."""
    return panel(name, [obj("dim", [full(), image(DIM)]), obj("box", [rect((0, 0), size), image(PANEL)], inner)],
                 active, components, tag)


def coins_label(pos=(-40, -40), anchor=(1, 1), pivot=(1, 1)):
    return obj("coins", [rect(pos, (300, 56), anchor, pivot=pivot), image([0, 0, 0, 0.5])], [
        obj("caption", [rect((14, 0), (120, 56), (0, 0.5), pivot=(0, 0.5)), text("COINS", 22, GOLD, 3)]),
        obj("value", [rect((-14, 0), (160, 56), (1, 0.5), pivot=(1, 0.5)), text("0", 28, WHITE, 5),
                      {"type": "show_values", "kind": 0}]),
    ])


def text_table():
    """The language texts' manager: the first scene's one is kept, a later scene's copy gives way."""
    return obj("Language_Changer_Manager", [{"type": "Language_Changer_Manager"}])


def main_camera():
    return obj("MainCamera", [
        {"type": "AudioListener"},
        {"type": "AudioSource", "play_on_awake": False},
        {"type": "AudioPause", "isMusic": False},
        {"type": "play_fx", "click_sound": "sounds/ui_click.ogg", "play_sound": "sounds/ui_play.ogg",
         "buy_sound": "sounds/ui_buy.ogg", "next_sound": "sounds/ui_next.ogg", "lock_sound": "sounds/ui_lock.ogg"},
    ], tag="MainCamera")


# ---- the loading panel (every scene change inside the game) ----
def loading_panel_template():
    blips = [obj(f"blip_{i}", [rect((-210 + i * 70, -60), (50, 16)), image(GOLD)], active=False) for i in range(7)]
    return obj("loading_panel", [full(), image(BG), {
        "type": "loading_text",
        "blips": [f"blips/blip_{i}" for i in range(7)],
        "loading_string": "dots",
        "percentage_loaded": "percentage",
    }], [
        label("title", "LOADING", (0, 80), (600, 80), 54),
        label("percentage", "0%", (0, 10), (300, 60), 36, GOLD),
        label("dots", "...", (150, 80), (80, 80), 54, WHITE, 3),
        obj("blips", [full()], blips),
    ], active=False)


def loading_panel_entry(parent):
    """The loading panel written out in a scene (its paths from the scene's root)."""
    doc = json.loads(json.dumps(loading_panel_template()))
    for c in doc["components"]:
        if c["type"] == "loading_text":
            for k in ("loading_string", "percentage_loaded"):
                c[k] = f"{parent}/loading_panel/{c[k]}"
            c["blips"] = [f"{parent}/loading_panel/{b}" for b in c["blips"]]
    return doc


# ---- the consumables shop ----
def shop_panel(root_path):
    me = root_path + "/store_panel"
    tabs, pages, highlights = [], [None], [None]
    for tab, (method, caption, packs) in PACKS.items():
        x = -300 + (tab - 1) * 300
        tabs.append(button(f"tab_{tab}", caption, (x, 180), (280, 64),
                           [call(me, "button_item_clicked", "store_selection", tab)], font=22,
                           children=[obj("selected", [rect((0, -36), (280, 8)), image(GOLD)], active=False)]))
        highlights.append(f"{me}/tab_{tab}/selected")
        items = []
        for i, (n, price) in enumerate(packs):
            path = f"{me}/page_{tab}/pack_{i}"
            items.append(button(f"pack_{i}", None, (-180 + i * 360, 0), (320, 200),
                                [call(me, method, "store_selection", {"object": path})], children=[
                                    label("amount", f"{n} x {caption}", (0, 50), (300, 50), 22),
                                    label("price", str(price), (0, -30), (200, 50), 30, GOLD),
                                    label("coins", "COINS", (0, -70), (200, 30), 18, GOLD),
                                ], extra=[{"type": "purchase_meta", "text_label": f"{path}/price",
                                           "number_of_items": n, "price": price}]))
        pages.append(f"{me}/page_{tab}")
        tabs.append(obj(f"page_{tab}", [rect((0, -40), (900, 260))], items, active=False))
    counts = obj("owned", [rect((0, -230), (900, 40))], [
        label("medic", "", (-300, 0), (200, 40), 22, WHITE, 4, [{"type": "show_values", "kind": 2}]),
        label("air", "", (0, 0), (200, 40), 22, WHITE, 4, [{"type": "show_values", "kind": 3}]),
        label("rocket", "", (300, 0), (200, 40), 22, WHITE, 4, [{"type": "show_values", "kind": 4}]),
    ])
    return panel("store_panel", [
        obj("dim", [full(), image(DIM)]),
        obj("box", [rect((0, 0), (1000, 600)), image(PANEL)]),
        label("title", "SHOP", (0, 260), (600, 60), 40),
        *tabs, counts,
        coins_label((-150, -70)),
        button("back", "BACK", (420, -260), (160, 56), [call(me, "back_pressed", "store_selection")]),
    ], components=[{"type": "store_selection", "nec_panel": root_path + "/nec_panel",
                    "store_item": pages, "store_item_button": highlights}], tag="store")


def nec_panel(root_path):
    me = root_path + "/nec_panel"
    return dimmed("nec_panel", [
        label("message", "NOT ENOUGH COINS", (0, 80), (700, 60), 36),
        label("hint", "Win levels to earn more coins.", (0, 10), (700, 40), 24),
        button("ok", "OK", (0, -120), (200, 64), [call(me, "ok_pressed", "nec_selection")]),
    ], (700, 360), components=[{"type": "nec_selection"}])


# ---- the game's own promotion interstitial (stands in when no ad network has one) ----
def promo_canvas():
    """A canvas of its own above the display, the start panel and the level's prompts."""
    canvas = json.loads(PROMO_CANVAS)

    def translate_labels(o):
        if any(c.get("type") == "Text" for c in o.get("components", [])):
            o["components"].append(dict(TRANSLATED))
        for ch in o.get("children", []):
            translate_labels(ch)

    translate_labels(canvas)
    return canvas


PROMO_CANVAS = r'''{"name": "promo_canvas", "components": [{"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5, "sort_order": 25}], "children": [{"name": "custom_interstitial", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "anchored_position": [0, 0], "size_delta": [0, 0]}, {"type": "Custom_Interstitial", "inst_bg": "promo_canvas/custom_interstitial/inst_bg", "inst_images": ["sprites/promo/house_promo.png"]}], "children": [{"name": "inst_bg", "active": false, "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "anchored_position": [0, 0], "size_delta": [0, 0]}, {"type": "Image"}, {"type": "Button", "on_click": [{"target": "promo_canvas/custom_interstitial", "component": "Custom_Interstitial", "op": "open_game"}]}], "children": [{"name": "close_button", "components": [{"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1], "anchored_position": [-16, -16], "size_delta": [72, 72]}, {"type": "Image", "color": [0.15, 0.15, 0.15, 0.9]}, {"type": "Button", "on_click": [{"target": "promo_canvas/custom_interstitial", "component": "Custom_Interstitial", "op": "UI_Close_btn"}]}], "children": [{"name": "caption", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "anchored_position": [0, 0], "size_delta": [0, 0]}, {"type": "Text", "text": "X", "font_size": 24, "alignment": 4, "color": [1, 1, 1, 1], "wrap": false}]}]}, {"name": "privacy_button", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0], "anchored_position": [16, 16], "size_delta": [240, 44]}, {"type": "Image", "color": [0, 0, 0, 0.6]}, {"type": "Button", "on_click": [{"target": "promo_canvas/custom_interstitial", "component": "Custom_Interstitial", "op": "open_privacy"}]}], "children": [{"name": "caption", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "anchored_position": [0, 0], "size_delta": [0, 0]}, {"type": "Text", "text": "PRIVACY", "font_size": 24, "alignment": 4, "color": [1, 1, 1, 1], "wrap": false}]}]}]}]}]}'''


# ---- the cross-promotion surfaces of the menus (fed by the downloader on "ads_obj") ----
PULSE_CLIP = {"comment": "A gentle pulse for animated promotion buttons. Made by tools/menus/make_menus.py.",
              "name": "promo_pulse", "length": 1.2, "wrap": "loop",
              "tracks": [{"path": "", "scale": [[0, 1, 1, 1], [0.6, 1.07, 1.07, 1], [1.2, 1, 1, 1]]}]}


def promo_banner(root):
    """The promotion banner in the bottom banner slot: shown while a banner is asked for and no network
    banner is on screen, rotating the downloaded entries; nothing shows before one has arrived."""
    b = f"{root}/custom_banner"
    return obj("custom_banner", [full(), {"type": "custom_banner_timer", "banner_obj": f"{b}/banner_obj",
                                          "icon": f"{b}/banner_obj/icon", "game_name": f"{b}/banner_obj/game_name"}], [
        obj("banner_obj", [rect((0, 0), (728, 90), (0.5, 0), pivot=(0.5, 0)), image([0.08, 0.08, 0.1, 0.95]),
                           {"type": "Button", "on_click": [call(b, "open_link", "custom_banner_timer")]}], [
            obj("icon", [rect((8, 0), (80, 80), (0, 0.5), pivot=(0, 0.5)), image(WHITE, raycast_target=False)]),
            obj("game_name", [rect((50, 0), (-120, 0), (0, 0), (1, 1)), text("", 30, translated=False)]),
            obj("install", [rect((-10, 0), (130, 56), (1, 0.5), pivot=(1, 0.5)),
                            image([0.1, 0.55, 0.2, 1], raycast_target=False)],
                [obj("caption", [full(), text("INSTALL", 22)])]),
        ], active=False),
    ])


def promo_icon(root, pos):
    """A promotion icon: a card with a downloaded game's picture and name, changing every 3 s; hidden
    offline and until an entry has arrived."""
    p = f"{root}/promo_icon"
    return obj("promo_icon", [rect(pos, (220, 250)), {"type": "native_icon_ad", "tile": f"{p}/tile",
                                                      "icon": f"{p}/tile/icon", "game_name": f"{p}/tile/name"}], [
        obj("tile", [full(), image(PANEL), {"type": "Button", "on_click": [call(p, "open_link", "native_icon_ad")]}], [
            obj("icon", [rect((0, 25), (180, 180)), image(WHITE, raycast_target=False)]),
            obj("name", [rect((0, 18), (210, 40), (0.5, 0), pivot=(0.5, 0)), text("", 22, GOLD, translated=False)]),
        ], active=False),
    ])


def top_new_games(root, pos):
    """The pulsing top-new-games button: a downloaded game's store page, or the maker's games page.
    Its animation guard keeps the pulse running whenever no promotion interstitial is up."""
    p = f"{root}/top_new_games"
    return button("top_new_games", "TOP NEW GAMES", pos, (220, 90), [call(p, "open_top_new_game", "Top_new_games")],
                  ACCENT, 22, extra=[{"type": "Top_new_games"},
                                     {"type": "ClipAnimation", "clips": ["anim/promo_pulse"], "clip": "anim/promo_pulse",
                                      "play_automatically": True, "animate_off_screen": True},
                                     {"type": "check"}])


# ---- the start-up scene ----
def start_up_scene():
    canvas = "start_canvas"
    return {"comment": "The start-up scene: first-run values, consent, the main menu loaded in the background "
                       "behind a 5 s loading bar. Made by tools/menus/make_menus.py.",
            "objects": [text_table(), main_camera(),
                        # The persistent ad object: release-date gate, promotion download, ad counts.
                        obj("ads_obj", [{"type": "read_date"}, {"type": "Get_Data_From_Server"},
                                        {"type": "Ads_Count_Analytics"}]),
                        obj(canvas, [
                {"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5},
                {"type": "preloadingscene", "loading_panel": f"{canvas}/loading_panel", "dialog": f"{canvas}/dialog",
                 "date_checker": "ads_obj", "default_coins": 10, "can_show_direct_rate_us": False},
            ], [
                obj("background", [full(), image(BG)]),
                label("title", "SNIPER", (0, 120), (900, 120), 96, GOLD),
                label("subtitle", "SHOOTING", (0, 40), (900, 60), 40),
                dimmed("dialog", [
                    label("message", "Allow personalised ads?", (0, 60), (700, 60), 32),
                    button("yes", "YES", (-140, -80), (220, 64),
                           [call(canvas, "yes_consent", "preloadingscene", True)]),
                    button("no", "NO", (140, -80), (220, 64), [call(canvas, "yes_consent", "preloadingscene", False)]),
                ], (760, 360)),
                obj("loading_panel", [rect((0, -160), (700, 40)), image([0, 0, 0, 0.6]),
                                      {"type": "fake_loading", "timeToLoad": 5.0,
                                       "buttonToLoad": f"{canvas}/loading_panel/bar",
                                       "preloadingscene_script": canvas}], [
                    obj("bar", [full(), image(GOLD)]),
                    label("caption", "LOADING...", (0, 50), (400, 40), 26),
                ], active=False),
            ])]}


# ---- the main menu scene ----
def main_menu_scene():
    R = "menu_canvas"
    mm = R  # main_menu_1 lives on the canvas
    click = lambda op, arg=None: call(mm, op, "main_menu_1", arg)

    main_panel = panel("main_menu_panel", [
        label("title", "SNIPER", (0, 250), (900, 110), 90, GOLD),
        label("subtitle", "SHOOTING", (0, 180), (900, 50), 34),
        button("play", "PLAY", (0, 70), (360, 90), [click("play_btn_presssed")], ACCENT, 40),
        button("weapons", "WEAPONS", (-200, -50), (300, 70), [click("weapon_button_pressed")]),
        button("shop", "SHOP", (200, -50), (300, 70), [click("store_open", 1)]),
        button("settings", "SETTINGS", (-200, -140), (300, 70), [click("setting_btn_pressed")]),
        button("language", "LANGUAGE", (200, -140), (300, 70), [click("language_change")]),
        button("rate", "", (-390, -260), (230, 60), [], font=20, extra=[
            {"type": "rate_us_check", "text": f"{R}/main_menu_panel/rate/caption"}]),
        button("more_games", "MORE GAMES", (-130, -260), (230, 60), [click("more_game_pressed")], font=20),
        button("share", "SHARE", (130, -260), (230, 60), [click("ShareUsPressed")], font=20),
        button("privacy", "PRIVACY", (390, -260), (230, 60), [click("privacy")], font=20),
        button("exit", "EXIT", (-560, 300), (120, 56), [click("exit")], GREY, 22),
        coins_label(),
        top_new_games(f"{R}/main_menu_panel", (-500, 40)),
        promo_icon(f"{R}/main_menu_panel", (500, 20)),
    ], active=True)

    lang_buttons, markers = [], []
    for i, name in enumerate(LANGUAGES):
        n = i + 1
        path = f"{R}/languages_panel/language_{n}"
        caption = text(name, 24, translated=False)
        if name in RIGHT_TO_LEFT:
            caption["right_to_left"] = True
        lang_buttons.append(button(f"language_{n}", None, (0, 170 - i * 85), (420, 70), [
            click("language_button_pressed", n),
            click("language_has_been_changed", {"object": f"{path}/selected"}),
        ], children=[obj("caption", [full(), caption]),
                     obj("selected", [rect((180, 0), (24, 24)), image(GOLD)], active=False)]))
        markers.append(f"{path}/selected")
    languages = panel("languages_panel", [
        obj("bg", [full(), image(BG)]),
        label("title", "SELECT LANGUAGE", (0, 290), (900, 70), 44),
        *lang_buttons,
    ])

    def slider(name, caption, y, component):
        path = f"{R}/setting_menu_panel/{name}"
        return obj(name, [rect((80, y), (520, 40)), image([0.2, 0.2, 0.2, 1]),
                          {"type": "Slider", "value": 0.5, "fill_rect": f"{path}/fill",
                           "handle_rect": f"{path}/handle",
                           "on_value_changed": [call(path, "on_slider_change", component)]},
                          {"type": component, "sen_slider": path}], [
            obj("fill", [rect(anchor=(0, 0), anchor_max=(0.5, 1)), image(GOLD)]),
            obj("handle", [rect((0, 0), (30, 60), (0.5, 0.5), (0.5, 1)), image(WHITE)]),
            obj("caption", [rect((-320, 0), (260, 40), (0.5, 0.5)), text(caption, 26, WHITE, 5)]),
        ])

    settings = panel("setting_menu_panel", [
        obj("bg", [full(), image(BG)]),
        label("title", "SETTINGS", (0, 280), (900, 70), 48),
        slider("sensitivity", "SENSITIVITY", 120, "sensitivity_value"),
        slider("effects", "EFFECTS", 20, "sound_value"),
        slider("music", "MUSIC", -80, "music_value"),
        button("shop", "SHOP", (-150, -225), (240, 64), [click("store_open", 1)]),
        button("back", "BACK", (150, -225), (240, 64), [click("back_of_setting_pressed")]),
    ])

    # Level selection: three missions, 40 level buttons on four pages of ten.
    LS = f"{R}/level_selection_panel"
    missions = []
    for m in range(3):
        missions.append(obj(f"mission_{m + 1}", [rect((-300 + m * 300, 230), (280, 60))], [
            obj("unlocked", [full(), image(ACCENT)], [obj("caption", [full(), text(f"MISSION {m + 1}", 24)])]),
            obj("locked", [full(), image(GREY)], [obj("caption", [full(), text("LOCKED", 24, [0.7, 0.7, 0.7, 1])])],
                active=False),
        ]))
    pages = []
    unlocked, locked, rings = [None], [None], [None]
    for p in range(LEVEL_BUTTONS // LEVELS_PER_PAGE):
        buttons = []
        for j in range(LEVELS_PER_PAGE):
            k = p * LEVELS_PER_PAGE + j + 1
            x = -400 + (j % 5) * 200
            y = 60 - (j // 5) * 170
            base = f"{LS}/pages/page_{p + 1}/level_{k}"
            buttons.append(obj(f"level_{k}", [rect((x, y), (150, 150))], [
                obj("ring", [rect((0, 0), (176, 176)), image(GOLD)], active=False),
                button("open", str(k), (0, 0), (150, 150), [click("level_btn_pressed", k)], BUTTON, 48),
                button("locked", None, (0, 0), (150, 150), [click("play_lock_sound")], GREY, children=[
                    obj("number", [rect((0, 20), (150, 60)), text(str(k), 40, [0.6, 0.6, 0.6, 1])]),
                    obj("lock", [rect((0, -35), (150, 40)), text("LOCKED", 20, [0.8, 0.8, 0.8, 1])]),
                ]),
            ]))
            unlocked.append(f"{base}/open")
            locked.append(f"{base}/locked")
            rings.append(f"{base}/ring")
        pages.append(obj(f"page_{p + 1}", [full()], buttons, active=False))
    level_sel = panel("level_selection_panel", [
        obj("bg", [full(), image(BG)]),
        label("title", "SELECT LEVEL", (0, 310), (900, 60), 44),
        obj("missions", [full(), {"type": "mission_sel_locking",
                                  "mission_locked": [f"{LS}/missions/mission_{m + 1}/locked" for m in range(3)],
                                  "mission_unlocked": [f"{LS}/missions/mission_{m + 1}/unlocked" for m in range(3)]}],
            missions),
        obj("pages", [full(), {"type": "level_next_controller", "panels": [None] + [f"{LS}/pages/page_{p + 1}" for p in range(len(pages))],
                               "how_many_level_in_one_panel": LEVELS_PER_PAGE}], pages),
        button("previous", "<", (-580, -20), (80, 120), [call(f"{LS}/pages", "pre_btn_click", "level_next_controller")],
               font=48),
        button("next", ">", (580, -20), (80, 120), [call(f"{LS}/pages", "next_btn_click", "level_next_controller")],
               font=48),
        button("back", "BACK", (-520, -300), (180, 60), [click("back_of_level_selection_pressed")]),
        coins_label(),
    ], components=[{"type": "level_selection_locking", "unlocked_levels": unlocked, "locked_levels": locked,
                    "rotate_c1": rings}])

    # The weapon store.
    WS = f"{R}/Weapon_Selection"
    ws = lambda op, arg=None: call(WS, op, "weapon_selection", arg)
    displays, upgrades = [], []
    for n, name, price in WEAPONS:
        d = f"{WS}/weapon_button/gun_{n}"
        displays.append(obj(f"gun_{n}", [rect((0, 40), (700, 380)), image(PANEL),
                                         {"type": "guns", "this_weapon_no": n, "locked_obj": f"{d}/locked",
                                          "unlocked_obj": f"{d}/unlocked"},
                                         {"type": "equip_weapon_buttons", "equip_btn_obj": f"{d}/unlocked/equip",
                                          "equiped_btn_obj": f"{d}/unlocked/equipped",
                                          "play_button": f"{d}/unlocked/play"}], [
            label("name", name, (0, 140), (660, 60), 40, GOLD),
            label("number", f"WEAPON {n} OF {len(WEAPONS)}", (0, 90), (660, 40), 22),
            # The weapon's picture, drawn from its model by tools/sprites/make_weapon_pictures.py.
            obj("picture", [rect((0, 12), (560, 120)), image(WHITE, sprite=f"sprites/weapons/weapon_{n}.png")]),
            obj("locked", [full()], [
                label("price", str(price), (-60, -80), (200, 56), 36, GOLD),
                label("coins", "COINS", (80, -80), (120, 56), 22, GOLD),
                button("buy", "BUY", (0, -150), (240, 64), [ws("buy_weapon", {"object": f"{d}/locked/price"})],
                       ACCENT),
            ], active=price > 0),
            obj("unlocked", [full()], [
                button("equip", "EQUIP", (0, -150), (240, 64), [call(d, "btn_equip", "equip_weapon_buttons")]),
                obj("equipped", [rect((0, -80), (300, 50)), text("EQUIPPED", 28, GOLD)]),
                button("play", "PLAY", (0, -150), (240, 64), [ws("next_pressed")], ACCENT, 32),
            ], active=price == 0),
            button("upgrade", "UPGRADE", (-250, -150), (180, 56), [ws("upgrade_weapon", n)], font=20),
            button("try", "TRY", (250, -150), (180, 56), [ws("Test_Weapon", n)], font=20),
        ], active=n == 1))
        bars = []
        for i, (stat, caption) in enumerate(STATS):
            b = f"{WS}/upgrade_panel/upgrade_gun_{n}/{stat}"
            bars.append(obj(stat, [rect((0, 90 - i * 110), (800, 90)),
                                   {"type": "inventory", "inventory_name": stat, "weapon_number": n,
                                    "initial_value": 1, "final_value": UPGRADE_FINAL,
                                    "upgrade_price_text": f"{b}/price", "upgrade_btn": f"{b}/upgrade",
                                    "not_enough_coinobj": f"{WS}/not_enough", "bar_image": f"{b}/bar",
                                    "upgrade_prices": UPGRADE_PRICES[n]}], [
                obj("caption", [rect((-295, 0), (210, 50)), text(caption, 24, WHITE, 3)]),
                obj("bar_bg", [rect((-40, 0), (300, 30)), image([0.2, 0.2, 0.2, 1])]),
                obj("bar", [rect((-40, 0), (300, 30)), image(GOLD, fill_method=1, fill_amount=0.2)]),
                obj("price", [rect((190, 0), (120, 50)), text("", 26, GOLD)]),
                button("upgrade", "+", (320, 0), (80, 70), [call(b, "upgrade_pressed", "inventory")], ACCENT, 36),
            ]))
        upgrades.append(obj(f"upgrade_gun_{n}", [full()], [label("name", name, (0, 200), (700, 60), 36, GOLD)] + bars,
                            active=False))
    weapon_store = panel("Weapon_Selection", [
        obj("bg", [full(), image(BG)]),
        label("title", "WEAPONS", (0, 310), (900, 60), 44),
        obj("weapon_button", [full()], displays + [
            button("previous", "<", (-450, 40), (80, 120), [ws("prev_weapon_btn_click")], font=48),
            button("next", ">", (450, 40), (80, 120), [ws("next_weapon_btn_click")], font=48),
        ]),
        obj("upgrade_panel", [full()], upgrades + [
            button("back", "BACK", (-520, -220), (180, 60), [ws("back_of_upgrade")]),
        ], active=False),
        button("back", "BACK", (-520, -300), (180, 60), [ws("back_pressed")]),
        button("shop", "SHOP", (520, -300), (180, 60), [click("store_open", 1)]),
        coins_label(),
        dimmed("not_enough", [
            label("message", "NOT ENOUGH COINS", (0, 40), (700, 60), 36),
            button("ok", "OK", (0, -80), (200, 64), [call(f"{WS}/not_enough", "set_active", arg=False)]),
        ], (700, 300)),
    ], components=[{"type": "weapon_selection", "guns": [None] + [f"{WS}/weapon_button/gun_{n}" for n, _, _ in WEAPONS],
                    "loading_panel": f"{R}/loading_panel", "not_enough_coinobj": f"{WS}/not_enough",
                    "level_sel_panel": f"{R}/level_selection_panel", "store_panel": f"{R}/store_panel",
                    "weapon_button": f"{WS}/weapon_button", "upgrade_panel": f"{WS}/upgrade_panel",
                    "upgrade_guns": [None] + [f"{WS}/upgrade_panel/upgrade_gun_{n}" for n, _, _ in WEAPONS]}])

    exit_prompt = dimmed("rate_us_panel", [
        label("message", "Leaving so soon?", (0, 120), (700, 60), 36),
        label("hint", "If you enjoy the game, rate it on the store.", (0, 60), (700, 40), 24),
        button("rate", "RATE US", (-220, -80), (200, 64), [call(f"{R}/rate_us_panel", "rate_us_pressed", "rate_us_panel")]),
        button("quit", "QUIT", (0, -80), (200, 64), [click("exit_rate")], GREY),
        button("stay", "STAY", (220, -80), (200, 64), [call(f"{R}/rate_us_panel", "set_active", arg=False)]),
    ], components=[{"type": "rate_us_panel"}])
    want_to_rate = dimmed("want_to_rate", [
        label("message", "Do you like this game?", (0, 60), (700, 60), 36),
        button("yes", "YES", (-140, -80), (220, 64), [click("yes_or_no", 1)]),
        button("no", "NO", (140, -80), (220, 64), [click("yes_or_no", 0)]),
    ], (700, 360))
    share = dimmed("ShareUsPanel", [
        label("message", "Share the game with your friends", (0, 60), (700, 60), 32),
        button("share", "SHARE", (-140, -80), (220, 64), [click("share_game")]),
        button("close", "CLOSE", (140, -80), (220, 64), [click("CloseSharePanelMainMenu")]),
    ], (700, 360))
    toast = obj("share_toast", [rect((0, 60), (600, 60), (0.5, 0)), image([0, 0, 0, 0.8])],
                [obj("caption", [full(), text("Copied to the clipboard", 26)])], active=False)

    canvas = obj(R, [
        {"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5},
        dict({"type": "links"}, **LINKS),
        {"type": "Share", "toast": f"{R}/share_toast"},
        {"type": "main_menu_1", "languages": markers, "loading_panel": f"{R}/loading_panel",
         "level_selection_panel": LS, "setting_menu_panel": f"{R}/setting_menu_panel",
         "main_menu_panel": f"{R}/main_menu_panel", "Weapon_Selection": WS, "rate_us_panel": f"{R}/rate_us_panel",
         "want_to_rate": f"{R}/want_to_rate", "store_panel": f"{R}/store_panel", "nec_panel": f"{R}/nec_panel",
         "languages_panel": f"{R}/languages_panel", "ShareUsPanel": f"{R}/ShareUsPanel"},
    ], [
        obj("background", [full(), image(BG)]),
        main_panel, languages, settings, level_sel, weapon_store,
        promo_banner(R),
        shop_panel(R), nec_panel(R), exit_prompt, want_to_rate, share, toast,
        loading_panel_entry(R),
    ])
    music = {"name": "menu_music", "template": "templates/ingame_music"}
    return {"comment": "The main menu: main panel, languages, settings, level selection (three missions, 40 levels "
                       "on four pages), weapon store with upgrades, consumables shop and prompts. Made by "
                       "tools/menus/make_menus.py.",
            "objects": [text_table(), main_camera(), music, canvas, promo_canvas()]}


# ---- the level's menu panels (shop, loading, prompts), added to the level scene ----
def level_panels():
    R = "level_panels"
    gui = "ingamegui"
    g = lambda op, arg=None: call(gui, op, "InGameGUI", arg)
    return obj(R, [
        {"type": "Canvas", "reference_resolution": [1280, 720], "match_width_or_height": 0.5, "sort_order": 20},
        dict({"type": "links"}, **LINKS),
        {"type": "Share", "toast": f"{R}/share_toast"},
    ], [
        shop_panel(R), nec_panel(R),
        dimmed("rate_us_check_panel", [
            label("message", "Do you like this game?", (0, 60), (700, 60), 36),
            button("yes", "YES", (-140, -80), (220, 64), [g("yes_or_no", 1)]),
            button("no", "NO", (140, -80), (220, 64), [g("yes_or_no", 0)]),
        ], (700, 360)),
        dimmed("rate_us_panel", [
            label("message", "Rate us on the store", (0, 60), (700, 60), 36),
            button("rate", "RATE", (-140, -80), (220, 64),
                   [call(f"{R}/rate_us_panel", "rate_us_ingame_pressed", "rate_us_panel")]),
            button("close", "CLOSE", (140, -80), (220, 64),
                   [call(f"{R}/rate_us_panel", "close_ingame_pressed", "rate_us_panel")]),
        ], (700, 360), components=[{"type": "rate_us_panel"}]),
        dimmed("share_us_panel", [
            label("message", "Share the game and get 100 coins", (0, 60), (700, 60), 32),
            button("share", "SHARE", (-140, -80), (220, 64), [g("share_game")]),
            button("close", "CLOSE", (140, -80), (220, 64), [g("share_close_btn")]),
        ], (700, 360)),
        dimmed("share_added_coins", [
            label("message", "100 coins added", (0, 40), (700, 60), 36, GOLD),
            button("ok", "OK", (0, -80), (200, 64), [g("ok_pressed_share_added_coins")]),
        ], (700, 300)),
        obj("share_toast", [rect((0, 60), (600, 60), (0.5, 0)), image([0, 0, 0, 0.8])],
            [obj("caption", [full(), text("Copied to the clipboard", 26)])], active=False),
        loading_panel_entry(R),
    ])


def write(rel, doc):
    # One object per line would triple the file; the generator is the readable form.
    text_ = json.dumps(doc, ensure_ascii=False)
    path = os.path.join(ASSETS, rel)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_ + "\n")
    print("wrote", rel)


def level_dumps(v, ind=0):
    """The level generator's layout (assets/levels/make_levels.py): one key per line, lists of plain
    values on one line, so that both generators write the level scene the same way."""
    pad, inner = " " * ind, " " * (ind + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = ['%s"%s": %s' % (inner, k, level_dumps(x, ind + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(inner + level_dumps(x, ind + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def patch_level_scene():
    """Puts the level's menu panels into the level scene and wires the display to them."""
    path = os.path.join(ASSETS, "scenes", "assult_scene.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    objs = [o for o in doc["objects"] if o.get("name") not in ("level_panels", "promo_canvas")]
    objs.append(level_panels())
    objs.append(promo_canvas())
    for o in objs:
        if o.get("name") == "ingamegui":
            ov = o.setdefault("overrides", {})
            ov["InGameGUI"] = {
                "store_panel": "level_panels/store_panel",
                "loading_obj": "level_panels/loading_panel",
                "rate_us_panel": "level_panels/rate_us_panel",
                "rate_us_check_panel": "level_panels/rate_us_check_panel",
                "share_us_panel": "level_panels/share_us_panel",
                "share_added_coins": "level_panels/share_added_coins",
            }
    doc["objects"] = objs
    with open(path, "w", encoding="utf-8") as f:
        f.write(level_dumps(doc) + "\n")
    print("patched scenes/assult_scene.json")


if __name__ == "__main__":
    write("anim/promo_pulse.json", PULSE_CLIP)
    write("templates/loading_panel.json", loading_panel_template())
    write("scenes/start_up.json", start_up_scene())
    write("scenes/main_menu.json", main_menu_scene())
    patch_level_scene()
