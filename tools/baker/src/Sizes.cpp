// The size table. Every size is in design points; images are drawn at 2x, so a 45 x 45
// ball frame is 90 x 90 pixels. "Width scale" below is fScaleX x fScaleRetina, the scale
// the game gives most sprites, so at that scale a frame shows at its design size on a
// 480-point-wide screen. Sizes follow from where and how big the game shows each picture.
#include "Sizes.h"

#include <fnmatch.h>

#include <stdexcept>
#include <vector>

namespace baker {
namespace {

// Tells how large a named picture is, in design points. A constant table pairs name patterns with
// a width, a height and the reason for them, and sizeOf searches it twice: first for a row that
// spells the name exactly, then for the first row whose wildcards fit. The search returns just the
// two numbers; the reason is there for whoever edits the row. A name that fits no row is an error,
// not a default size, so a new picture needs its row before its size can be asked for. Nothing
// changes the table after it is built.
struct Row {
    const char* pattern;
    double w, h;
    const char* why;
};

// Patterns must cover the whole name, folder and extension included, and upper and lower case
// differ. A question mark stands for exactly one character, so bar?.png takes bar1.png but not
// bar.png, which has its own row. A star may stand for nothing: character1_body*.png also takes
// character1_body.png, while character1_ear?*.png needs at least one character after ear.
// bt?_level_small.png gives the open and the locked button one size, so swapping them moves
// nothing. When two wildcard rows fit the same name, the upper one wins, so put the narrower
// first.
const std::vector<Row> kTable = {
    // ---- balls (atlas "bubble") ----
    {"bubble_*.png", 45, 45,
     "ball diameter is 45 x fScaleX and balls are drawn at the width scale; a cat sits at (22.5, 22.5), the "
     "ball's centre"},
    {"hint?.png", 14, 14, "aiming dots 30 points apart along the aim line"},
    {"boss.png", 100, 100,
     "sits on row 0, column 5 and is hit within one ball diameter of its centre; about two balls wide"},
    {"boss_cover.png", 100, 100, "shield over the boss, shown at 1.2x, pulsing to 0.9"},
    {"cat_small.png", 44, 44,
     "a badge on the lower right of a 45-point ball (child at the ball's centre), clear of its symbol"},

    // ---- top bar (atlas "top") ----
    {"top_info_pad.png", 480, 40,
     "full width (x 1.02) hanging from the top; the labels at H - 14 sit on its centre line, 0.85 x 40 / 2 = "
     "17 below its top"},
    {"coin.png", 36, 36, "29 points at k 0.8 at x = 20 in the top bar; 22 at 0.6 on a package button"},
    {"top_cat_pad.png", 200, 36,
     "spans the cat icon (x 140) to the cat total (x 220): 200 x 0.8 x 0.75 = 120 points"},
    {"icon_cat.png", 34, 32, "cat counter icon at k 0.9 at x 140"},
    {"slash.png", 14, 26, "between rescued and total labels, k 0.8"},
    {"top_progress_pad.png", 178, 24,
     "at k 0.9 centred at x 320 it spans 240..400, so the stars at 320/360/400 mark 50/75/100 % of the bar"},
    {"top_progress_timer.png", 178, 24,
     "the score bar, anchored at the pad's left edge with the same 0.9 scale"},
    {"txt_good_?.png", 240, 72, "praise words, shown at k 0.8 (0.1 x 10 x 0.8), centred at x >= 165"},
    {"txt_combo.png", 180, 60, "'Combo' word over the 'x N' label 50 points below"},

    // ---- play screen pieces (atlas "common1") ----
    {"top_ball_pad.png", 480, 140,
     "ceiling panel hanging above row 0 (anchor bottom centre); the board may sink 150 points, so it must "
     "reach the top bar from there"},
    {"top_ball_pad1.png", 480, 140, "boss-level ceiling; hearts at panel-local y 49, x 225..305"},
    {"hart1.png", 36, 32, "boss life hearts 40-50 points apart on the ceiling panel"},
    {"hart2.png", 36, 32, "lost heart, same place"},
    {"level_select_top.png", 480, 90,
     "bottom bar shown upside down at y scale 0.8: 72 points covers the item pad (buttons at y 34, 62 high)"},
    {"item_pad.png", 62, 62, "item buttons 68 points apart at y 34"},
    {"item_pad_select.png", 62, 62, "the chosen cat's favourite item button"},
    {"lock.png", 30, 36, "over a locked item's icon"},
    {"icon_check.png", 40, 40, "guide mark at k 0.5 under item 1; check on a cat's body"},
    {"arrow1.png", 54, 54,
     "swap arrows turning around the next ball at k 1.4 (radius about 27 points round a 22.5-point ball); "
     "arrowheads reach 27 points from the centre"},
    {"dead_line.png", 480, 12, "warning line across the screen"},
    {"star.png", 100, 100, "stars on the score bar at k 0.22..0.32 (22-32 points) and big in dialogs"},
    {"star_bg.png", 100, 100, "empty star behind each star"},
    {"boss_alarm_pad.png", 340, 90, "slides in 350 points from the right; text at x 100, boss ball at x 270"},
    {"txt_boss_alarm.png", 150, 44, "alarm words at 1.2x centred at pad x 100"},
    {"ball_boss.png", 45, 45, "boss face ball at 1.5x on the alarm pad"},
    {"cat_falldown.png", 44, 44, "a freed cat tumbling down to the shooter"},
    {"ready_go.png", 360, 140, "centre of the screen at 1.2 / 0.96"},

    // ---- effects (atlas "common1", drawn in the effects batch) ----
    {"effect_1.png", 60, 60, "coin and heart sparkle, ends at k 0.8"},
    {"effect_2.png", 110, 110, "rays turning behind the boss ball (1.5 x 45 = 67) and behind the new cat"},
    {"effect_3.png", 80, 80, "power glow around the 62-point item button; ball burst at 0.7 (56 points)"},
    {"effect_4.png", 60, 40, "brush stroke sweeping along a row, 0.8 then 3x wide"},
    {"effect_5.png", 64, 64,
     "frontier pulse round a level button on the map, growing 0.9 -> 2.0 wide while it fades"},
    {"effect_6.png", 60, 60, "burst ring, 0.3 growing to 0.81"},
    {"effect_7.png", 66, 66, "power ring round the 62-point item button (radial progress)"},
    {"effect_8.png", 64, 64, "highlight round a 45-point ball at 0.72; spreading ring"},

    // ---- cached animations (atlas "animation1") ----
    {"bomb_effect*.png", 90, 90, "played at 2.5x: 225 points covers the two rings of balls around a bomb"},
    {"water_ball_effect*.png", 60, 60, "splash over a recoloured ball at 0.9x"},
    {"lightning_effect?.png", 480, 70, "across the screen at the width scale, y scale 0.6"},
    {"light_removecolor?.png", 40, 128, "beam anchored at its bottom centre, stretched by distance / 128"},

    // ---- dialogs of level play (atlases "common2", "button") ----
    {"item?.png", 170, 72,
     "item name and description at 1.4x centred at (270, 200) on the 480-wide buy panel"},
    {"btn_itembuy.png", 78, 88,
     "four package buttons 107 points apart at 1.3x; amount at 0.6 h over the price at 0.38 h, "
     "tall enough that the two lines clear each other; start-dialog rows 80 points apart at 0.86x"},
    {"btn_dlg_close.png", 44, 44, "close button in the corner of a panel"},
    {"btn_game_pause.png", 46, 44, "top right corner, anchor (1, 1)"},
    {"btn_saveme_add.png", 300, 96, "save-me continue button at (0.55, 0.65) of the 420 x 440 panel"},
    {"btn_saveme_skip.png", 300, 96, "save-me skip button at (0.55, 0.32)"},
    {"dlg_top_frame.png", 320, 90, "ribbon centred on a panel's top edge, title at 0.6 of its height"},
    {"title_saveme.png", 230, 56, "title on the ribbon"},
    {"dlg_bottom_frame.png", 120, 90, "snowy corner ornaments at the bottom of a panel"},
    {"top_left_bar_bg.png", 150, 70, "holly garland in the top left corner"},
    {"top_left_bar.png", 120, 56, "candy-cane ribbon in the corners"},
    {"top_right_bar.png", 130, 64, "garland in the top right corner"},
    {"bottom_left_bar.png", 120, 60, "snow drift in the bottom left corner"},
    {"help_character?.png", 260, 260, "the newly selectable cat, uniform scale at 0.6 H"},
    {"txt_help3.png", 360, 60, "caption 160 points below the new cat"},

    // ---- cats (atlas "character"); positions inside the puppet fix these ----
    // cat 1: arms at (25, 83) / (94, 83) -> body 120 wide; head at 0.85 h on top of arms at 83
    {"character1_body*.png", 120, 100, "arms at x 25 / 94, head at (0.48 w, 0.85 h)"},
    {"character1_head*.png", 176, 120, "eyes at (58 / 119, 60), ears at (58 / 117, 88)"},
    {"character1_cry.png", 176, 120, "same as the head"},
    {"character1_ear?*.png", 56, 66, "pivot (0.8 / 0.2, 0.5) at the head's upper side"},
    {"character1_eye?*.png", 34, 38, "61 points apart"},
    {"character1_arm?*.png", 66, 66,
     "shoulder pivot (0.8 / 0.2, 0.8) with room for the round shoulder round it"},
    {"character1_tail*.png", 70, 84, "root pivot (0.8, 0.3) at (0.08 w, 0.6 h)"},
    // cat 2: arms at (15 / 50, 85) and head at 0.35 w -> a 93-wide body sitting side-on
    {"character2_body*.png", 93, 100, "chest 65 wide between the arms, haunch to the right"},
    {"character2_head*.png", 156, 128, "eyes at (49 / 104, 85), ears at (35 / 120, 104)"},
    {"character2_cry.png", 156, 128, "same as the head"},
    {"character2_ear?*.png", 56, 66, "pivot (0.7 / 0.3, 0.35)"},
    {"character2_eye?*.png", 36, 40, "55 points apart"},
    {"character2_arm?*.png", 158, 54, "pivot (0.92 / 0.08, 0.72); the frame holds the whole round shoulder"},
    {"character2_tail*.png", 70, 84, "root pivot (0.8, 0.3)"},
    // cat 3: arms at (32 / 89, 90) -> body 121 wide
    {"character3_body*.png", 121, 106, "arms at x 32 / 89, head at 0.85 h"},
    {"character3_head*.png", 148, 104, "eyes at (40 / 104, 52), ears at (45 / 104, 88)"},
    {"character3_cry.png", 148, 104, "same as the head"},
    {"character3_ear?*.png", 52, 60, "pivot (0.76 / 0.24, 0.4)"},
    {"character3_eye?*.png", 34, 38, "64 points apart"},
    {"character3_arm?*.png", 110, 56, "pivot (0.88 / 0.12, 0.76); the frame holds the whole round shoulder"},
    {"character3_tail*.png", 70, 84, "root pivot (0.8, 0.3)"},
    // cat 4: arms at (25 / 90, 76) -> body 115 wide; head sunk to 0.7 h, cap centre at (80, 174)
    {"character4_body*.png", 115, 105, "arms at x 25 / 90, head at 0.7 h"},
    {"character4_head*.png", 170, 160,
     "eyes at (55 / 115, 110), ears at (34 / 135, 136); a scarf fills the lower part"},
    {"character4_cry.png", 170, 160, "same as the head"},
    {"character4_cap*.png", 150, 84, "beanie centred at (80, 174) on the head"},
    {"character4_ear?*.png", 50, 58, "pivot (0.75 / 0.25, 0.58), poking out under the beanie"},
    {"character4_eye?*.png", 34, 38, "60 points apart"},
    {"character4_arm?*.png", 132, 88, "pivot (0.9 / 0.1, 0.85); the frame holds the whole round shoulder"},
    {"character4_tail*.png", 64, 90, "root pivot (0.9, 0.12) at (0.18 w, 0.35 h)"},
    // cat 5: arms at (12 / 63, 65) -> a 75-wide kitten body; cap at (80, 118), its tip behind at (29, 135)
    {"character5_body*.png", 75, 90, "arms at x 12 / 63, head at 0.7 h"},
    {"character5_head*.png", 154, 130,
     "eyes at (46 / 108, 64), left ear at (45, 95); the right ear is hidden under the cap"},
    {"character5_cry.png", 154, 130, "same as the head"},
    {"character5_cap_back*.png", 64, 70, "the cap's floppy tip behind the head at (29, 135)"},
    {"character5_cap.png", 150, 86, "winter hat centred at (80, 118), covering the right ear"},
    {"character5_cap_Mask.png", 150, 86, "silhouette of the hat"},
    {"character5_ear?*.png", 52, 60, "pivot (0.63 / 0.37, 0.45)"},
    {"character5_eye?*.png", 36, 40, "62 points apart"},
    {"character5_arm?*.png", 72, 50, "pivot (0.83 / 0.17, 0.7); the frame holds the whole round shoulder"},
    {"character5_tail*.png", 70, 84, "root pivot (0.8, 0.3)"},
    {"character_cry??.png", 24, 44, "tears just under the eyes, running down the cheek"},

    // ---- splash, loading, start menu (files and atlas "button") ----
    {"loading/loading-bg.png", 480, 800, "stretched over the window; also the exit dialog's dimmer"},
    {"loading/logo.png", 400, 240, "the maker's mark at 0.6 H of the splash, stretched with the window"},
    {"loading/loading.png", 260, 64,
     "'Loading' at 0.35 H of the splash and in the middle of the loading screen"},
    {"background/bg_start.png", 480, 800, "start menu background over the whole window"},
    {"background/title.png", 440, 230, "game title at 0.8 H, breathing 0.95 / 1.05"},
    {"btn_play.png", 210, 96, "play button at 0.54 H, pulsing 0.93 / 1.07"},
    {"btn_sound.png", 82, 83, "music and sound toggles (on) in the bottom row, 10 points apart"},
    {"btd_sound.png", 82, 83, "the toggles off; the icon sits on top of it"},
    {"icon_btn_music.png", 48, 48, "note on a toggle, centred at (41, 41.5) of an 82 x 83 plate"},
    {"icon_btn_sound.png", 48, 48, "speaker on a toggle, same place"},
    {"common/rate.png", 82, 83, "rate button in the bottom row"},
    {"common/facebook.png", 82, 83, "share button in the bottom row"},
    {"common/corvid_icon.png", 96, 96, "promotion button 160 points below Play"},
    {"common/yes.png", 160, 66, "exit dialog: 100 points left of the 420-wide panel's centre"},
    {"common/no.png", 160, 66, "exit dialog: 100 points right of the centre"},
    {"common/more_games.png", 250, 66, "exit dialog: 60 points above the panel's bottom"},
    {"rateme/rate-panel.png", 380, 380, "rate dialog panel; answers at x 190, y 190 / 120 / 50 (y up)"},
    {"rateme/ratenow.png", 270, 60, "answer buttons 70 points apart"},
    {"rateme/remind-me.png", 270, 60, "answer buttons 70 points apart"},
    {"rateme/dontaskagain.png", 270, 60, "answer buttons 70 points apart"},

    // ---- level map (files and atlas "button") ----
    {"background/Map_?.png", 480, 800, "map pages, each stretched to one window"},
    {"background/mask2.png", 480, 800,
     "fog over the first locked screen, scaled like the window (design size)"},
    {"background/mask3.png", 480, 800, "fog over the screens above it"},
    {"comming_soon.png", 300, 130, "sign 0.2 H below the top of the map, scaled by fScaleN"},
    {"bt?_level_small.png", 58, 62,
     "level buttons down to 75 points apart; the number label sits at (0.45 w, 0.79 h), y up"},
    {"bt?_level_yellow.png", 74, 78, "every eighth level; its stars are twice as big"},
    {"avatar.png", 52, 68, "pin standing on the frontier button (anchor bottom centre), bobbing 12 points"},
    {"level_select_mid.png", 140, 38, "plates behind the coin count (x 0.22) and the star count (x 0.62)"},
    {"btn_plus.png", 34, 34, "free-coin button at x 0.35, at the coin plate's right end"},
    {"btn_return.png", 70, 70, "back to the start menu at (0.1, 0.18)"},
    {"btn_shop.png", 72, 72, "top right at (0.9, 0.95)"},
    {"btn_daily_mission.png", 74, 74, "at (0.9, 0.85)"},
    {"btn_spin.png", 74, 74, "at (0.1, 0.81)"},
    {"btn_challenge.png", 74, 74, "at (0.9, 0.2), made invisible"},
    {"red_mark.png", 30, 30, "badge at (0.7, 0.7) of a button with a 0.5-scale number"},

    // ---- start dialog (atlases "common2", "button") ----
    {"tab_level.png", 200, 60,
     "tab on the panel's top edge at 0.3 W; the level number label at (0.7 w, 0.75 h), y up"},
    {"tab_challenge.png", 200, 60, "the same tab for the challenge"},
    {"btn_start.png", 230, 80, "start button 0.9 of its height above the panel's bottom"},
    {"txt_btn_start.png", 150, 50, "word on the start button"},
    {"btn_dlg_lr.png", 46, 76,
     "carousel arrows at the stage's left and right edges (the right one mirrored)"},
    {"background/bg_select_character.png", 420, 288,
     "the cats' stage at 0.25 of the panel's height above the centre, shown at 0.8 of its height"},
    {"background/play_mask.png", 420, 560,
     "carousel mask centred on the screen; cats stand at 0.6 ch, the window covers the stage"},
    {"title?.png", 260, 56, "cat name at (270, 190) on the cat, shown at 0.65"},
    {"bottom_title?.png", 280, 48, "the cat's power at (270, 130) on the cat"},
    {"unlock_text.png", 280, 70, "the unlocking level label at (0.325 w, 0.85 h), y up"},
    {"btn_buy1.png", 240, 64, "coin at 0.15 w, price at 0.43 w, caption at 0.77 w"},
    {"txt_btn_buy.png", 90, 40, "caption at 0.77 w of the buy button, 0.71 w of the OK button"},
    {"txt_btn_levelup.png", 84, 40, "same place; narrow enough to clear a three-digit price at 0.41 w"},

    // ---- pause, success and fail dialogs ----
    {"background/bg_gameover.png", 400, 370,
     "panel at the centre: pause buttons on its middle, success restart at -130, fail buttons at -90"},
    {"cat_success.png", 200, 200, "cat on the panel's top edge (anchor bottom), its feet behind the stars"},
    {"cat_fail.png", 150, 120, "crying cat standing 58 points above the panel's centre, under its top"},
    {"btn_home.png", 90, 90, "round buttons 120 points apart"},
    {"btn_restart.png", 90, 90, "round buttons 120 points apart"},
    {"btn_next.png", 90, 90, "round buttons 120 points apart"},
    {"btn_circle.png", 82, 83, "pause toggles at 0.8, icon at (41, 41.5)"},
    {"btd_circle.png", 82, 83, "the toggles off"},
    {"eff_success_1.png", 150, 150, "confetti beside the cat (anchor bottom right, and mirrored)"},
    {"txt_success_1.png", 200, 60, "'Best' over the best label 15 points below its centre"},
    {"txt_success_2.png", 150, 60,
     "'Score' over the score label 13 points below; clear of the buttons at +-120"},
    {"txt_fail_2.png", 300, 56, "headline 25 points above the panel's centre"},
    {"txt_fail_1.png", 320, 36, "line 30 points below the centre"},

    // ---- daily missions ----
    {"title_dailybonus.png", 230, 56, "title on the ribbon at the panel's top"},
    {"background/daily_mask.png", 420, 540,
     "mission list mask; rows from 0.75 ch down, 105 points apart, so four show at a time"},
    {"btn_board.png", 400, 100, "a mission row or a shop pack row"},
    {"daily_?.png", 236, 48, "the mission's goal at (0.43 w, 0.65 h) of the row, shown at 0.9"},
    {"daily_amount.png", 96, 30, "'Prize' at (0.27 w, 0.3 h), x scale 0.8, before the coin at 0.41 w"},
    {"btn_buy.png", 130, 56,
     "go button of a mission (0.75) and buy button of a pack; labels white and yellow"},
    {"daily_ok.png", 80, 36, "'Go!' on the go button at 1.2"},
    {"daily_complete.png", 130, 80, "collect button of a done mission at 0.75"},
    {"money_1.png", 80, 64, "coin prize; amount label at (0.8 w, 0.25 h)"},
    {"money_4.png", 96, 80, "the big coin prize; amount label at (0.9 w, 0.3 h)"},

    // ---- spin machine ----
    {"title_spin.png", 230, 56, "title on the ribbon"},
    {"background/bg_spin.png", 386, 400, "the wheel's stand; the wheel sits at (193, 200), y up"},
    {"spin_pad.png", 340, 340, "the wheel: nine 40-degree sectors, turned about its centre"},
    {"spin_point.png", 70, 130, "needle whose hub is 37 points below its centre, over the wheel's centre"},
    {"btn_dlg_ok.png", 210, 84,
     "spin button (coin at (35, 42), price at (87, 56), word at (162, 42)); OK and buy buttons"},
    {"spin_get_btn_txt.png", 90, 44, "'Spin' at (162, 42) of the button"},
    {"txt_btn_free.png", 180, 48, "'Free Spin!' centred at (105, 42)"},
    {"txt_btn_ok.png", 100, 48, "'OK' centred on the OK button"},

    // ---- shop ----
    {"background/dlg_bg_mask.png", 420, 560, "the shop's content mask inside the 460 x 580 panel"},
    {"btn_tab.png", 100, 56, "tabs 101 points apart on the panel's top edge"},
    {"bts_tab.png", 100, 56, "the chosen tab"},
    {"pTitle?.png", 90, 36, "tab words"},
    {"bar.png", 220, 34, "the cat's level bar at 0.27 ch"},
    {"bar?.png", 220, 34, "levels 1 to 3"},
    {"raise_text.png", 320, 40, "caption under the bar at 0.8"},
    {"machine?.png", 200, 120, "the pack that rises after a purchase"},
    {"purchase_character.png", 230, 56, "title on the notice's ribbon"},
    {"purchase_character_text.png", 340, 80, "notice text at 0.65 h; coin and price below at 0.45 h"},

    // ---- challenge offer ----
    {"unlimit_text.png", 340, 150, "message in the middle of the offer panel"},

    // ---- files ----
    {"background/bg_game.png", 480, 800, "stretched over the whole window"},
    {"background/snow.png", 16, 16, "snow particle texture, drawn at 6-30 points"},
    {"background/mask.png", 60, 100, "dimmer stretched over the window"},
    {"background/bg_buyitem.png", 480, 262,
     "buy panel: close button at (453, 243), packages at y 90, slides up 270 points"},
    {"background/bg_contact.png", 420, 440, "save-me panel at 0.8x, buttons at fractions of its size"},
    {"background/dlg_bg.png", 460, 580,
     "large dialog panel, uniform scale at the screen centre; short enough that the ribbon on its top "
     "edge clears the map's top bar, tall enough to hold the 560-high content masks"},
    {"background/effect_rotate.png", 400, 400, "light rays turning behind the new cat"},
    {"common/ballcount_pad.png", 64, 32,
     "40 points below the next ball (whose bottom is 22.5 below it); label 6 points above its centre"},
    {"common/btn_freeCoin.png", 840, 1100,
     "the free-coin card: 336 x 440 at 0.4 on the 460 x 620 panel in play, 420 x 550 at 0.5 in the shop"},
    {"common/btn_freeCoin_pressed.png", 840, 1100, "pressed look of the same"},
};

} // namespace

// Takes the name as the table writes it: a bare name such as star.png, or one with its folder,
// such as background/mask.png. Leaving out the folder or the extension ends in the exception. The
// result is in design points, without the doubling to pixels, so 45 x 45 for a ball means 90 x 90
// pixels. As an example, bubble_36.png equals no row's text, so the first loop finds nothing; the
// second stops at bubble_*.png and returns 45 x 45. bubble_36_mask.png gets the same size by the
// same way.
Size sizeOf(const std::string& name)
{
    // Compares the text of the pattern literally, so wildcards mean nothing here. Because this
    // loop finishes before any wildcard is tried, an exact row beats a wildcard row wherever the
    // two stand. A row for bubble_36.png added at the very end of the table would still override
    // bubble_*.png for that one ball. If one name had two exact rows, the upper would be used and
    // the lower never reached. Merging the two loops would make the result depend on the order of
    // the rows.
    for (const Row& r : kTable)
        if (name == r.pattern) return {r.w, r.h};
    // fnmatch returns 0 for a match and something else for no match or an error, so the test has
    // to be against 0. With no flags set, a star can also run across a slash; a pattern that
    // should stay within one folder has to spell that folder out, as background/Map_?.png does.
    // Square brackets and backslashes are special in patterns too, so a file name containing them
    // needs escaping in its row. The search ends at the first fit: btd_level_yellow.png gives 74 x
    // 78 from the bt?_level_yellow.png row.
    for (const Row& r : kTable)
        if (fnmatch(r.pattern, name.c_str(), 0) == 0) return {r.w, r.h};
    // Reached only when both loops found nothing, which also covers an empty name, since no
    // pattern in the table fits one. The message carries the name that was asked for, so a
    // misspelt name or a forgotten row can be told from the error text alone. There is no fallback
    // size on purpose of the result: callers get a real size or an exception, never zeros that
    // would flow on into scales and positions. A caller that wants to carry on past an unknown
    // picture has to catch std::runtime_error itself.
    throw std::runtime_error("no size in the size table for " + name);
}

} // namespace baker
