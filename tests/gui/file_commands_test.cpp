#include "gui_support.h"
TEST_F(FrameTest, Placeholder2) {}
