#include <gtest/gtest.h>

#include "session/pasted_path.h"

namespace {

using ostrel::session::PastedPath;

}  // namespace

TEST(PastedPathTest, PlaceHolder) {
    EXPECT_EQ(PastedPath("\"a\""), "a");
}
