/*
 * Runs the core tests after setting the character type and file-size signal handling.
 */
#include "core/utf8_locale.h"
#include "carefulwrite/careful_write.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    UseUtf8CharacterType();
    IgnoreFileSizeSignal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
