// The game's tables: the compos, the tools, the upgrade rows and the
// counter items. The rules that read them live in game_compo.cpp,
// game_tools.cpp and game_work.cpp.

#include "game/game.h"

const Compo compos[LEVELS] = {
    {"GameDev", true, 10, 50, 10000},       {"Fast music", false, 10, 50, 10000},
    {"Fast graphics", true, 15, 100, 5000}, {"Oldskool demo", true, 15, 100, 5000},
    {"Music", false, 15, 200, 2000},        {"Graphics", true, 20, 200, 2000},
    {"1k intro", true, 30, 500, 1000},      {"Real wild", true, 30, 500, 1000},
    {"Short film", true, 40, 1000, 500},    {"4k intro", true, 40, 1000, 500},
    {"Demo", true, 50, 1000, 300},
};

const ToolInfo tools[TOOL_COUNT] = {
    {"Flashlight", "flashlight.obj", "flashlight.png"},
    {"Electric Gun", "electricgun.obj", "electricgun.png"},
    {"NOXA Radio", "radio.obj", "radio.png"},
    {"Megaphone", "megaphone.obj", "megaphone.png"},
    {"ES energy drink", "es.obj", "esicon.png"},
};

const UpgradeRow upgrade_rows[UPGRADE_ROWS] = {
    {0, "Flashlight distance", {{"20 m", 300}, {"25 m", 400}, {"35 m", 500}}},
    {0, "Flashlight energy efficiency", {{"Supermarket", 1.0}, {"Amateur", 0.9}, {"Super Green", 0.7}}},
    {1, "Electric Gun charge time", {{"Normal", 20}, {"Faster", 10}, {"Instant", 5}}},
    {1, "Electric Gun battery life", {{"10 shots", 10}, {"12 shots", 8}, {"20 shots", 5}}},
    {2, "NOXA Radio setup time", {{"Normal", 300}, {"Faster", 200}, {"Super fast", 100}}},
    {3, "Megaphone cool off time", {{"Normal", 60}, {"Faster", 45}, {"Super fast", 30}}},
};

const Item items[15] = {
    {"Fedora Burger", "burger1.obj", nullptr},       {"Debian Burger", "burger2.obj", nullptr},
    {"Win Burger", "burger3.obj", nullptr},          {"Mac Burger", "burger4.obj", nullptr},
    {"Coke", "cup.obj", nullptr},                    {"Jaffa", "cup.obj", nullptr},
    {"Beer", "cup.obj", nullptr},                    {"Water", "cup.obj", nullptr},
    {"Fish Pizza", "slice.obj", "fishpizza.obj"},    {"Mushroom Pizza", "slice.obj", "shroompizza.obj"},
    {"Spider Eye Pizza", "slice.obj", "spidereyepizza.obj"},
    {"Pepperoni Pizza", "slice.obj", "pepperonipizza.obj"},
    {"Fries", "fries.obj", nullptr},                 {"Coffee", "coffee.obj", nullptr},
    {"Tray", "tray.obj", nullptr},
};
