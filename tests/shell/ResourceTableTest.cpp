#include <gtest/gtest.h>

#include <string>

#include "shell/ResourceTable.h"

using namespace Resources;

// The panel and the record play sounds by item name ("button16", "Arrow",
// "chimes"); pictures are found the same way.
TEST(ResourceTable, ItemsAreFoundByTheirExactNames)
{
    for (std::size_t i = 0; i < soundCount; ++i) {
        const auto id = findSound(sounds[i].item);
        ASSERT_TRUE(id) << sounds[i].item;
        EXPECT_EQ(sound(*id).item, sounds[i].item);
    }
    for (std::size_t i = 0; i < pictureCount; ++i) {
        const auto id = findPicture(pictures[i].item);
        ASSERT_TRUE(id) << pictures[i].item;
        EXPECT_EQ(picture(*id).item, pictures[i].item);
    }
    EXPECT_EQ(findSound("button16"), SoundId::button16);
    EXPECT_EQ(findSound("chimes"), SoundId::chimes);

    // A file name, another case, a picture's name or nothing finds no sound.
    for (const std::string name : {"", "button-16.wav", "Button16", "chimes ", "batterygreen"})
        EXPECT_FALSE(findSound(name)) << name;
    EXPECT_FALSE(findPicture("button16"));
}
