// The loading screen and the main menu.

#include <GL/glew.h>

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "audio/sfx.h"
#include "platform/asset_tables.h"
#include "shell/menu.h"
#include "platform/system.h"
#include "render/draw2d.h"
#include "render/gfx.h"
#include "render/glow.h"
#include "scripted/script.h"

namespace {

bool loading_drawn = false;          // a loading frame was drawn
uint32_t last_loading_redraw = 0;   // program ticks of the last loading frame

const char* VERSION = "152648_2013-07-30";
const char* const MAIN_ITEMS[5] = {"Play", "Help", "Settings", "Credits", "Quit"};
const char* INTRO = "Harmona Arena Crew presents";
const char* HELP_TEXT =
    "You are visiting Harmona 2013 summer party\nin Valtara Arena, Kesvik.\nThere is a big problem: Visitors have "
    "brought\nvery bright lights and large speakers and are\nreluctant to turn those off.\n\nYour mission is to "
    "help the organizers to get\nall lights and audio switched off before a compo\nstarts so that all visitors can "
    "enjoy the presented\ndemos without distractions.\n\nTo improve your success, Kruvo and ZAP Burger\nhave "
    "open positions where you can work to get\nbetter weapons and money to buy ES. You can\nalso help the "
    "security crew to to wake up\nvisitors sleeping in forbidden areas.\n\nKeys:\nESC     End game or the "
    "current minigame\nL          Show or hide the todo list\nT          Third person view\nP          Fast "
    "forward to the next compo\nWASD Move around\n1 - 5    Change weapon\nClick   Fire the weapon or perform an "
    "action\n";
const char* CREDITS_TEXT =
    "NOXA version %s\nA game by the Harmona Arena Crew\n\nDedicated to the Harmona summer 2013 party\n\n"
    "Credits:\nAino Kettunen: code and graphics\nVeli Saarinen: models, graphics and sounds\n";

// Menu state, reset each time the menu opens.
int menu_screen = MENU_MAIN; // a MenuScreen
double menu_time = 0;        // seconds since the menu opened
double highlight[5];         // 0..1, how far each item slid out
int selected_item = -1;      // item under the pointer at the last frame

Model* menu_logo = nullptr;
Model* menu_snakes[2] = {nullptr, nullptr};
const vec3 SNAKE_POS[2] = {{20, 0, 20}, {-30, 20, 10}};

// Where a screen's items stand: a column hanging from the window's bottom
// right corner, so that it stays in reach whatever the window size. Drawing
// and hit-testing both read it.
struct MenuColumn {
    int count;     // items
    int right;     // the labels start this many pixels left of the right edge
    int bottom;    // the first label's text this many pixels above the bottom
    int spacing;   // pixels from one item to the next
    int rise;      // how far above its text an item starts answering (font size)
};
constexpr MenuColumn MAIN_COLUMN = {5, 250, 460, 100, 40};
constexpr MenuColumn SETTINGS_COLUMN = {3, 350, 280, 50, 20};
// A highlighted label slides this far left; an item answers from
// COLUMN_REACH_LEFT left of its label, over ITEM_ANSWER_PX down from `rise`
// above its text.
const int SLIDE_PX = 20;
const int COLUMN_REACH_LEFT = 50;
const int ITEM_ANSWER_PX = 50;
static_assert(MAIN_COLUMN.count == std::extent<decltype(MAIN_ITEMS)>::value, "a label for every main item");
static_assert(MAIN_COLUMN.count <= std::extent<decltype(highlight)>::value &&
                  SETTINGS_COLUMN.count <= std::extent<decltype(highlight)>::value,
              "a highlight for every item");

const MenuColumn* menu_column(int screen)
{
    if (screen == MENU_MAIN)
        return &MAIN_COLUMN;
    if (screen == MENU_SETTINGS)
        return &SETTINGS_COLUMN;
    return nullptr;
}


// The item under the pointer gets its highlight raised and becomes the
// selected one; the others are lowered.
void update_items(int count, int under, double dt)
{
    selected_item = under;
    for (int i = 0; i < count; i++) {
        if (i == under)
            highlight[i] = std::min(1.0, highlight[i] + 3 * dt);
        else
            highlight[i] = std::max(0.0, highlight[i] - 3 * dt);
    }
}

void draw_items(const Font& font, const char* const* labels, const MenuColumn& column)
{
    int x = screen_width - column.right;
    int y = screen_height - column.bottom;
    for (int i = 0; i < column.count; i++) {
        glLoadIdentity();
        glTranslatef(float(x - SLIDE_PX * highlight[i]), float(y + column.spacing * i), 0);
        if (i == selected_item)
            glColor4f(1, 0.8f, 0.5f, 1);
        else
            glColor4f(1, 1, 1, 1);
        font.draw(labels[i]);
    }
}

void reset_items()
{
    for (double& h : highlight)
        h = 0;
    selected_item = -1;
}

// What a menu event asks for.
enum MenuAction {
    MENU_STAY,   // the menu goes on
    MENU_PLAY,   // a game starts
    MENU_QUIT,   // the program ends
};

// The main screen's items, in MAIN_ITEMS order, and the settings screen's.
enum MainItem { MAIN_PLAY, MAIN_HELP, MAIN_SETTINGS, MAIN_CREDITS, MAIN_QUIT };
enum SettingsItem { SETTINGS_QUALITY, SETTINGS_ANTIALIASING, SETTINGS_BACK };

// The intro lasts this many seconds; Escape or a click skips to its end.
const double INTRO_S = 4;

// Escape goes back to the main screen, skips the intro, or quits.
MenuAction on_escape()
{
    if (menu_screen != MENU_MAIN)
        menu_screen = MENU_MAIN;
    else if (menu_time < INTRO_S)
        menu_time = INTRO_S;
    else
        return MENU_QUIT;
    return MENU_STAY;
}

MenuAction on_main_click()
{
    switch (selected_item) {
    case MAIN_PLAY:
        return MENU_PLAY;
    case MAIN_HELP:
        menu_screen = MENU_HELP;
        break;
    case MAIN_SETTINGS:
        reset_items();
        menu_screen = MENU_SETTINGS;
        break;
    case MAIN_CREDITS:
        menu_screen = MENU_CREDITS;
        break;
    case MAIN_QUIT:
        return MENU_QUIT;
    default:
        break;
    }
    return MENU_STAY;
}

void on_settings_click()
{
    if (selected_item == SETTINGS_QUALITY) {
        quality = (quality + 1) % 3;
    } else if (selected_item == SETTINGS_ANTIALIASING) {
        antialiasing = !antialiasing;
    } else if (selected_item == SETTINGS_BACK) {
        reset_items();
        write_settings();
        menu_screen = MENU_MAIN;
    }
}

// A click skips the intro, picks an item, or leaves a text screen.
MenuAction on_click()
{
    if (menu_time < INTRO_S)
        menu_time = INTRO_S;
    else if (menu_screen == MENU_MAIN)
        return on_main_click();
    else if (menu_screen == MENU_SETTINGS)
        on_settings_click();
    else
        menu_screen = MENU_MAIN;
    return MENU_STAY;
}

MenuAction handle_menu_events()
{
    SDL_Event event;
    while (poll_event(event)) {
        MenuAction action = MENU_STAY;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            action = on_escape();
        else if (event.type == SDL_MOUSEBUTTONDOWN)
            action = on_click();
        if (action != MENU_STAY)
            return action;
    }
    return MENU_STAY;
}

// A block of text centred across the window, its top at y.
void draw_centred_text(const Font& font, const char* text, int y)
{
    glColor4f(1, 1, 1, 1);
    glTranslatef(float(screen_width / 2 - font.width(text) / 2), float(y), 0);
    font.draw(text);
}

// The current screen over the scene (or over black during the intro); the
// item under the pointer at (mx, my) slides out.
void draw_menu_screen(double dt, int mx, int my)
{
    int w = screen_width, h = screen_height;
    if (menu_time < INTRO_S) {
        glColor4f(1, 1, 1, float(std::sin(menu_time * M_PI / INTRO_S)));
        glTranslatef(float(w / 2 - large_font.width(INTRO) / 2), float(h / 2), 0);
        large_font.draw(INTRO);
    } else if (menu_screen == MENU_MAIN) {
        update_items(MAIN_COLUMN.count, menu_item_at(MENU_MAIN, mx, my, w, h), dt);
        draw_items(large_font, MAIN_ITEMS, MAIN_COLUMN);
    } else if (menu_screen == MENU_HELP) {
        draw_centred_text(small_font, HELP_TEXT, h / 2 - 250);
    } else if (menu_screen == MENU_SETTINGS) {
        std::string texts[3] = {settings_item_text(0), settings_item_text(1), settings_item_text(2)};
        const char* labels[3] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
        update_items(SETTINGS_COLUMN.count, menu_item_at(MENU_SETTINGS, mx, my, w, h), dt);
        draw_items(small_font, labels, SETTINGS_COLUMN);
    } else {
        char credits[512];
        std::snprintf(credits, sizeof credits, CREDITS_TEXT, VERSION);
        draw_centred_text(small_font, credits, h / 2);
    }
}

// Every way out of the menu stops its music before the player goes away.
struct LobbyMusic {
    Music music;
    ~LobbyMusic() { music.stop(); }
};

}  // namespace

int menu_item_at(int screen, int x, int y, int width, int height)
{
    const MenuColumn* column = menu_column(screen);
    if (!column || x < width - column->right - COLUMN_REACH_LEFT)
        return -1;
    // Each item answers from a little above its text.
    int top = height - column->bottom - column->rise;
    for (int i = 0; i < column->count; i++)
        if (top + column->spacing * i <= y && y < top + column->spacing * i + ITEM_ANSWER_PX)
            return i;
    return -1;
}

std::string settings_item_text(int item)
{
    char text[64];
    if (item == 0)
        std::snprintf(text, sizeof text, "Quality level: %d", quality + 1);
    else if (item == 1)
        std::snprintf(text, sizeof text, "Antialiasing (needs restart): %s", antialiasing ? "yes" : "no");
    else
        return "Back to main menu";
    return text;
}

void draw_menu_scene(int flags)
{
    if (!menu_logo) {
        menu_logo = get_model("logo.obj");
        menu_snakes[0] = get_model("snake.obj");
        menu_snakes[1] = get_model("snake2.obj");
        for (Model* m : menu_snakes)
            if (Material* light = m->get_material("Light"))
                light->emission = 0.3;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(screen_width) / screen_height, 1, 1500);
    gluLookAt(50, 0, 60, 10, 10, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
    GLState state;
    state.enable(GL_CULL_FACE);
    state.enable(GL_DEPTH_TEST);
    bool on[2] = {std::sin(10 * menu_time) > -0.8, std::sin(3 * menu_time) > -0.8};
    if (flags & 1) {
        begin_rendering(0, flags, {0, 0, 0});
    } else {
        size_t n = 0;
        for (int i = 0; i < 2; i++)
            if (on[i])
                n += menu_snakes[i]->emissive_batches().size();
        begin_rendering(n, flags, {0, 0, 0});
        int slot = 0;
        for (int i = 0; i < 2; i++) {
            if (!on[i])
                continue;
            for (const auto& b : menu_snakes[i]->emissive_batches())
                set_light(slot++, b.center + SNAKE_POS[i], b.material->diffuse, b.material->emission);
        }
    }
    for (int i = 0; i < 2; i++) {
        glLoadIdentity();
        glTranslatef(SNAKE_POS[i].x, SNAKE_POS[i].y, SNAKE_POS[i].z);
        menu_snakes[i]->render(flags | (on[i] ? 8 : 0), 0, {0, 0, 0, 1});
    }
    glLoadIdentity();
    menu_logo->render(flags, 0, {0, 0, 0, 1});
    end_rendering();
}

bool main_menu()
{
    LobbyMusic lobby;
    lobby.music.play("lobby.ogg", true, 1);
    menu_screen = MENU_MAIN;
    menu_time = 0;
    uint32_t last = get_ticks();
    SDL_ShowCursor(1);
    reset_items();
    for (;;) {
        // 1. Events: a choice that leaves the menu ends it here.
        MenuAction action = handle_menu_events();
        if (action != MENU_STAY) {
            stop_all_audio();
            return action == MENU_PLAY;
        }
        // 2. The clock, at most a tenth of a second a frame.
        uint32_t now = get_ticks();
        double dt = (now - last) / 1000.0;
        dt = std::max(0.0, std::min(0.1, dt));
        last = now;
        menu_time += dt;
        // 3. The frame: the scene once the intro is over, then the screen.
        int mx, my;
        get_mouse_state(&mx, &my);
        if (menu_time > INTRO_S)
            draw_with_glow(quality, draw_menu_scene);
        else
            glClear(GL_COLOR_BUFFER_BIT);
        begin_overlay(screen_width, screen_height);
        draw_menu_screen(dt, mx, my);
        end_frame();
        if (!script_active())
            SDL_Delay(10);
    }
}

bool loading_step(int step)
{
    uint32_t now = get_ticks();
    if (loading_drawn && now - last_loading_redraw < 10)
        return true;
    loading_drawn = true;
    last_loading_redraw = now;
    SDL_Event event;
    while (poll_event(event))
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            return false;
    glClear(GL_COLOR_BUFFER_BIT);
    begin_overlay(screen_width, screen_height);
    char text[64];
    std::snprintf(text, sizeof text, "Loading: %d %%", step * 100 / LOADING_STEPS);
    glColor4f(1, 1, 1, 1);
    glTranslatef(float(screen_width / 2 - small_font.width(text) / 2), float(screen_height / 2), 0);
    small_font.draw(text);
    end_frame();
    return true;
}
