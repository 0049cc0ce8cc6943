// Placeholder until the subsystem tests land.
#include <gtest/gtest.h>

#include "gmap.h"
#include "main.h"
#include "support.h"

TEST(Smoke, WorldStarts) {
    tsupport::reset();
    tsupport::startgame();
    // Seven triggers from the map grid plus thirteen placed sprites, the hero among them.
    EXPECT_EQ(gmap::spritelist.size(), 20u);
    recenter();
    paint1();
    flip3x();
    // Start-up and one pass of drawing together present exactly one frame.
    EXPECT_EQ(tsupport::frames, 1);
    EXPECT_EQ(tsupport::readtext(1, 1, 9), "Vantorell");
}
