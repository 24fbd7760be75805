#pragma once
// The analytics events the game sends through TavroSdk::Track (always at Level_0), their property names and
// the fixed property values. "game_day" is the clock's game day and "life_day" the number of days played.

namespace mm::analytics {

// --- events ---
namespace event {
inline constexpr const char* Load = "Load";                // load_start; or load_end + load_time
inline constexpr const char* Load_check = "Load_check";    // part, load_time
inline constexpr const char* Game = "Game";                // game_action, game_day, life_day (...)
inline constexpr const char* Currency = "Currency";        // currency_action, currency_num, currency_type ...
inline constexpr const char* UI = "UI";                    // scene, ui_action ...
inline constexpr const char* vu_rewardAd = "vu_rewardAd";  // scene
inline constexpr const char* Guide = "Guide";              // step, game_day, life_day
inline constexpr const char* Rack = "Rack";                // rack_id, rack_action, rack_type, rack_location
inline constexpr const char* Game_error = "Game_error";    // version, time, message, track
}  // namespace event

// --- property names ---
namespace key {
inline constexpr const char* load_start = "load_start";
inline constexpr const char* load_end = "load_end";
// Seconds since the application started (Load), or seconds a manager took (Load_check).
inline constexpr const char* load_time = "load_time";
inline constexpr const char* part = "part";
inline constexpr const char* game_action = "game_action";
inline constexpr const char* game_day = "game_day";
inline constexpr const char* life_day = "life_day";
inline constexpr const char* shop_level = "shop_level";
inline constexpr const char* upgrade_time = "upgrade_time";
inline constexpr const char* currency_action = "currency_action";
inline constexpr const char* currency_num = "currency_num";
inline constexpr const char* currency_type = "currency_type";
inline constexpr const char* scene = "scene";
inline constexpr const char* message = "message";
inline constexpr const char* ui_action = "ui_action";
inline constexpr const char* item_name = "item_name";
inline constexpr const char* item_num = "item_num";
inline constexpr const char* task_type = "task_type";
inline constexpr const char* task_id = "task_id";
inline constexpr const char* step = "step";
inline constexpr const char* rack_id = "rack_id";
inline constexpr const char* rack_action = "rack_action";
inline constexpr const char* rack_type = "rack_type";
// "X:" + x + ";Y:" + y + ";Z:" + z, each with two decimals.
inline constexpr const char* rack_location = "rack_location";
inline constexpr const char* version = "version";
// Unix seconds as text.
inline constexpr const char* time = "time";
inline constexpr const char* track = "track";
}  // namespace key

// --- property values ---
namespace value {
// game_action
inline constexpr const char* open = "open";
inline constexpr const char* close = "close";
inline constexpr const char* move = "move";
inline constexpr const char* level_up = "level_up";
inline constexpr const char* buy = "buy";
inline constexpr const char* cash = "cash";
inline constexpr const char* end_day = "end_day";
// currency_action and currency_type
inline constexpr const char* get = "get";
inline constexpr const char* use = "use";
inline constexpr const char* money = "money";
inline constexpr const char* energy = "energy";
// ui_action and scene
inline constexpr const char* show = "show";
inline constexpr const char* hide = "hide";
inline constexpr const char* click_product = "click_product";
inline constexpr const char* click_license = "click_license";
inline constexpr const char* click_server = "click_server";
inline constexpr const char* click_buy = "click_buy";
inline constexpr const char* click_complete = "click_complete";
inline constexpr const char* shop_panel = "shop_panel";
inline constexpr const char* task_panel = "task_panel";
// vu_rewardAd scenes of the game's own rewarded videos
inline constexpr const char* add_speed = "add_speed";
inline constexpr const char* get_money = "get_money";
inline constexpr const char* get_energy = "get_energy";
// rack_action
inline constexpr const char* init = "init";
inline constexpr const char* load = "load";
// The version sent with Game_error.
inline constexpr const char* Game_error_version = "1.0.11";
// The value Load and Load_check send for load_start and load_end.
inline constexpr int flag = 1;
}  // namespace value

}  // namespace mm::analytics
