// Furnishing rules that need neither the pack nor GL: which desks carry a
// snake lamp, and which item of the game's item table each counter shelf
// place sells, the model it shows and where it stands.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "arena/layout.h"
#include "game/game.h"

namespace {

// ---- snake lamps ----

// The machines by kind mod 7: two laptops, two PCs, two monitors and the
// chassis. A lamp stands on top of a PC (11 and 8 units up) or of the second
// monitor (7 up); the others have no room for one.
TEST(SnakeLamps, OnlyTallMachinesHaveRoom)
{
    const double heights[7] = {-1, -1, 11, 8, -1, 7, -1};
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 12, 1000, RAND_LIMIT}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(lamp_height(kind), heights[kind % 7]);
        if (heights[kind % 7] < 0) {
            EXPECT_FALSE(gets_snake_lamp(kind, 0));
        }
    }
}

// A tall machine carries a lamp when the desk's draw is below 0.1: one in
// ten of them over evenly spread draws.
TEST(SnakeLamps, OneTallMachineInTen)
{
    for (int kind = 0; kind < 7; kind++) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        const bool tall = lamp_height(kind) > 0;
        for (double r : {0.0, 0.05, 0.0999, 0.1, 0.1001, 0.2, 0.5, 0.9, 0.95, 1.0}) {
            EXPECT_EQ(gets_snake_lamp(kind, r), tall && r < 0.1) << "draw " << r;
        }
        int lamps = 0;
        for (int k = 0; k < 1000; k++)
            lamps += gets_snake_lamp(kind, (k + 0.5) / 1000);
        EXPECT_EQ(lamps, tall ? 100 : 0);
    }
}

// ---- counter shelves ----

bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a shelf place shows: its own model, or else its item's.
std::string shown_model(const layout::ShelfSpot& s)
{
    return s.model ? s.model : items[s.item].model;
}

// The shelf places in the order they are put out, each with the name of the
// item it sells in the game's item table and the model it shows.
struct Expected {
    const char* place;
    const char* sells;
    const char* model;
    layout::Spot pos;
    layout::Spot facing;
};

std::vector<Expected> expected_shelves()
{
    const char* burgers[4][2] = {{"Fedora Burger", "burger1.obj"},
                                 {"Debian Burger", "burger2.obj"},
                                 {"Win Burger", "burger3.obj"},
                                 {"Mac Burger", "burger4.obj"}};
    const char* drinks[4] = {"Coke", "Jaffa", "Beer", "Water"};
    const char* pizzas[4] = {"Fish Pizza", "Mushroom Pizza", "Spider Eye Pizza", "Pepperoni Pizza"};
    std::vector<Expected> out;
    for (int b = 0; b < 4; b++)
        for (int n = 0; n < 3; n++)
            out.push_back({"burger shelf", burgers[b][0], burgers[b][1],
                           {float(-739 + b + 5 * n), float(-124 + 2 * n), float(-176 - 8 * b)}, {2, 1, 0}});
    out.push_back({"burger tray", "Tray", "tray.obj", {-740, -129, -135}, {1, 0, 0}});
    out.push_back({"burger grill", "Fries", "friespile.obj", {-760, -132, -250}, {1, 0, 0}});
    for (int d = 0; d < 4; d++)
        out.push_back({"burger tap", drinks[d], "tap.obj", {-738, -124, float(-165 + 3 * d)}, {1, 0, 0}});
    for (int p = 0; p < 2; p++)
        out.push_back({"pizza slice", pizzas[p], "slice.obj", {float(-313 - 17 * p), -127, float(-517 + 3 * p)},
                       {0, 1, 5}});
    for (int p = 2; p < 4; p++)
        out.push_back({"pizza slice", pizzas[p], "slice.obj",
                       {float(-367 - 17 * (p - 2)), -127, float(-508 + 3 * (p - 2))}, {0, 1, 5}});
    out.push_back({"pizza tray", "Tray", "tray.obj", {-410, -133, -500}, {1, 0, 0}});
    for (int d = 0; d < 4; d++)
        out.push_back({"pizza tap", drinks[d], "tap.obj", {float(-345 - 3 * d), -127, -512}, {1, 0, 0}});
    out.push_back({"coffee", "Coffee", "kahvi.obj", {-292, -131, -572}, {1, 0, 0}});
    return out;
}

TEST(CounterShelves, EachPlaceSellsItsItem)
{
    const std::vector<layout::ShelfSpot> spots = layout::shelf_spots();
    const std::vector<Expected> want = expected_shelves();
    ASSERT_EQ(spots.size(), want.size());
    for (size_t i = 0; i < spots.size(); i++) {
        const layout::ShelfSpot& s = spots[i];
        const Expected& w = want[i];
        SCOPED_TRACE(testing::Message() << "place " << i << " (" << w.place << ")");
        EXPECT_STREQ(s.name, w.place);
        ASSERT_GE(s.item, 0);
        ASSERT_LT(s.item, int(sizeof items / sizeof items[0]));
        EXPECT_STREQ(items[s.item].name, w.sells);
        EXPECT_EQ(shown_model(s), w.model);
        EXPECT_EQ(s.pos.x, w.pos.x);
        EXPECT_EQ(s.pos.y, w.pos.y);
        EXPECT_EQ(s.pos.z, w.pos.z);
        EXPECT_EQ(s.facing.x, w.facing.x);
        EXPECT_EQ(s.facing.y, w.facing.y);
        EXPECT_EQ(s.facing.z, w.facing.z);
    }
}

// What a place shows matches what it sells: a burger or a pizza slice shows
// the item itself, a tap pours a drink (an item served in a cup), the tray
// place gives the tray, the grill fries and the coffee pot coffee.
TEST(CounterShelves, WhatAPlaceShowsIsWhatItSells)
{
    for (const layout::ShelfSpot& s : layout::shelf_spots()) {
        SCOPED_TRACE(testing::Message() << s.name << " selling item " << s.item);
        const Item& item = items[s.item];
        const std::string shown = shown_model(s);
        if (std::strcmp(s.name, "burger shelf") == 0) {
            EXPECT_TRUE(ends_with(item.name, " Burger"));
            EXPECT_EQ(shown, item.model);
        } else if (std::strcmp(s.name, "pizza slice") == 0) {
            EXPECT_TRUE(ends_with(item.name, " Pizza"));
            EXPECT_NE(item.pizza_model, nullptr);
            EXPECT_EQ(shown, item.model);
        } else if (shown == "tap.obj") {
            EXPECT_STREQ(item.model, "cup.obj");
        } else if (shown == "tray.obj") {
            EXPECT_EQ(s.item, ITEM_TRAY);
        } else if (shown == "friespile.obj") {
            EXPECT_EQ(s.item, ITEM_FRIES);
        } else if (shown == "kahvi.obj") {
            EXPECT_EQ(s.item, ITEM_COFFEE);
        } else {
            ADD_FAILURE() << "a place showing " << shown;
        }
    }
}

// Every item an order can ask for at a counter (the tray, one of the
// counter's four dishes, one of the four drinks, its side dish) is on a
// shelf of that counter, and nothing else is.
TEST(CounterShelves, EachCounterSellsWhatItsOrdersAskFor)
{
    std::set<int> burger, pizza;
    for (const layout::ShelfSpot& s : layout::shelf_spots())
        (std::strncmp(s.name, "burger", 6) == 0 ? burger : pizza).insert(s.item);
    std::set<int> burger_order = {ITEM_TRAY, ITEM_FRIES}, pizza_order = {ITEM_TRAY, ITEM_COFFEE};
    for (int k = 0; k < 4; k++) {
        burger_order.insert({ITEM_FIRST_BURGER + k, ITEM_FIRST_DRINK + k});
        pizza_order.insert({ITEM_FIRST_PIZZA + k, ITEM_FIRST_DRINK + k});
    }
    EXPECT_EQ(burger, burger_order);
    EXPECT_EQ(pizza, pizza_order);
}

}  // namespace
