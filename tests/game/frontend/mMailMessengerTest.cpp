// The feedback mail's URL: every space as %20, no "+", the slash and the line feeds escaped.
#include <gtest/gtest.h>

#include "game/frontend/mMailMessenger.h"

namespace qb {
namespace {

TEST(mMailMessenger, ComposesTheEscapedMailtoUrl) {
    const std::string url = mMailMessenger::mailUrl("team@example.com", "Pixel 7 Pro", "Android 14 a+b");
    EXPECT_EQ(
        url,
        "mailto:team@example.com?subject=FEEDBACK%2FSUGGESTION%20-%20Quillborn&body="
        "Please%20Enter%20your%20message%20here%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify%20This"
        "%0A%0AModel%3A%20Pixel%207%20Pro%0A%0AOS%3A%20Android%2014%20a%2Bb%0A%0A________");
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
}

}  // namespace
}  // namespace qb
