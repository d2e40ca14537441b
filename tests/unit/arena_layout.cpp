#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "arena/arena.h"
#include "game/game.h"
#include "game_support.h"
#include "support/capture.h"
#include "support/gl_context.h"

namespace {

// Builds the arena into the (unloaded) worlds and empties it again after the test.
class ArenaLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        NOXA_REQUIRE_GL();
        if (!open_built_pack())
            GTEST_SKIP() << "no built pack";
        load_game_sounds();
        load_game_models();
        reset_game_state();
        seed_rand(1234);
        CapturedStdout captured;
        build_arena(game().arena, desk_switch_on);
        m_out = captured.text();
    }
    void TearDown() override
    {
        // A test that skipped before making its game state has none to tidy.
        if (!has_game())
            return;
        stop_all_audio();
        arena_world.remove_all_objects();
        outer_world.remove_all_objects();
        game().arena.clear();
    }
    std::string m_out;
};

}  // namespace

TEST_F(ArenaLayout, Counts)
{
    EXPECT_EQ(game().arena.desks.size(), 747u);
    EXPECT_NE(m_out.find("747 desks\n"), std::string::npos);
    EXPECT_EQ(game().arena.oldskool_desks.size(), 40u);
    EXPECT_EQ(game().arena.ring_desks.size(), 72u);
    EXPECT_EQ(game().arena.shelf_items.size(), 28u);
    int speakers = 0, tables = 0;
    for (const Desk& d : game().arena.desks) {
        speakers += d.speaker.m_model != nullptr;
        tables += d.table.m_model != nullptr;
        // Every speaker desk plays its music from the start.
        if (d.speaker.m_model) {
            EXPECT_TRUE(d.music.playing());
        }
    }
    EXPECT_GE(speakers, 1);
    EXPECT_LE(speakers, 10);
    EXPECT_EQ(speakers, tables);
}

TEST_F(ArenaLayout, FirstFloorRowPositions)
{
    // The first record is the cylinder; then the row at (-280, -194, -265).
    auto it = game().arena.desks.begin();
    EXPECT_EQ(it->machine.m_model, get_model("cylinder.obj"));
    ++it;
    for (int i = 0; i < 8; i++, ++it) {
        EXPECT_FLOAT_EQ(it->pos.x, -280 + 10 * i);
        EXPECT_FLOAT_EQ(it->pos.y, -194);
        EXPECT_FLOAT_EQ(it->pos.z, -265);
        // A seated visitor sits 10 in front of the machine and 11 lower.
        if (it->person.m_model) {
            float side = std::cos(it->yaw) > 0 ? 10.0f : -10.0f;
            EXPECT_NEAR(it->person.m_pos.z, -265 + side, 1e-3);
            EXPECT_NEAR(it->person.m_pos.y, -205, 1e-3);
        }
    }
}

TEST_F(ArenaLayout, LampsOnlyOnTallMachines)
{
    for (const Desk& d : game().arena.desks) {
        if (!d.lamp.m_model)
            continue;
        const Model* m = d.machine.m_model;
        EXPECT_TRUE(m == get_model("pc.obj") || m == get_model("pc2.obj") || m == get_model("monitor2.obj"));
        if (m == get_model("pc.obj")) {
            EXPECT_NEAR(d.lamp.m_pos.y - d.pos.y, 11, 1e-4);
        }
    }
    for (const Desk& d : game().arena.ring_desks)
        EXPECT_EQ(d.lamp.m_model, nullptr);
}

// About one tall machine of the hall in ten carries a lamp, on its top. The
// seed is fixed, so the count is too; the bounds say what it means.
TEST_F(ArenaLayout, AboutOneTallMachineInTenCarriesALamp)
{
    int tall = 0, lamps = 0;
    for (const Desk& d : game().arena.desks) {
        if (d.machine.m_model == get_model("cylinder.obj"))
            continue;
        const bool has_room = lamp_height(d.kind) > 0;
        tall += has_room;
        if (!d.lamp.m_model)
            continue;
        lamps++;
        EXPECT_TRUE(has_room);
        EXPECT_NEAR(d.lamp.m_pos.y - d.pos.y, lamp_height(d.kind), 1e-4);
    }
    ASSERT_GT(tall, 250);   // three kinds of seven among 746 game().arena.desks
    const double share = double(lamps) / tall;
    EXPECT_GT(share, 0.06) << lamps << " lamps on " << tall << " tall machines";
    EXPECT_LT(share, 0.14) << lamps << " lamps on " << tall << " tall machines";
}

// Each shelf object sells the item of its place in the layout and shows the
// place's model, or else that item's model of the item table.
TEST_F(ArenaLayout, ShelfItemsSellWhatTheirPlacesSell)
{
    const std::vector<layout::ShelfSpot> spots = layout::shelf_spots();
    ASSERT_EQ(game().arena.shelf_items.size(), spots.size());
    auto it = game().arena.shelf_items.begin();
    for (size_t i = 0; i < spots.size(); i++, ++it) {
        const layout::ShelfSpot& s = spots[i];
        SCOPED_TRACE(testing::Message() << "place " << i << " (" << s.name << ")");
        EXPECT_EQ(it->item, s.item);
        EXPECT_EQ(it->obj.m_model, get_model(s.model ? s.model : items[s.item].model));
        EXPECT_EQ(it->obj.m_pos.x, s.pos.x);
        EXPECT_EQ(it->obj.m_pos.y, s.pos.y);
        EXPECT_EQ(it->obj.m_pos.z, s.pos.z);
        EXPECT_EQ(it->obj.world(), &outer_world);
    }
}

TEST_F(ArenaLayout, AmigaGuyAtTheFirstOldskoolDesk)
{
    const Desk& first = game().arena.oldskool_desks.front();
    EXPECT_EQ(first.person.m_model, get_model("amigaguy"));
    EXPECT_FLOAT_EQ(first.pos.x, -430);
    EXPECT_FLOAT_EQ(first.pos.z, 505);
    EXPECT_EQ(first.person.world(), &outer_world);
}

TEST(ArenaRows, CurvedRowTurnsByCurveOverCount)
{
    NOXA_REQUIRE_GL();
    if (!open_built_pack())
        GTEST_SKIP() << "no built pack";
    load_game_sounds();
    load_game_models();
    Arena arena;
    std::vector<Desk*> speaker_spots;
    place_desk_row(arena, 10, false, {0, 0, 0}, M_PI / 4, -M_PI / 4, &speaker_spots);
    EXPECT_TRUE(speaker_spots.empty());   // no crowd row, no speaker spot
    ASSERT_EQ(arena.desks.size(), 10u);
    auto it = arena.desks.begin();
    for (int i = 0; i < 10; i++, ++it)
        EXPECT_NEAR(it->yaw, M_PI / 4 - i * M_PI / 40, 1e-5);
    for (Desk& d : arena.desks) {
        EXPECT_EQ(d.person.m_model, nullptr);   // not a crowd row
        EXPECT_EQ(d.speaker.m_model, nullptr);
    }
}
