#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/UiBatchOrder.h"

namespace mm::render {
namespace {

// A widget with a texture over a screen rectangle; `name` tells them apart in the order.
struct Widget {
    const char* name;
    std::uint32_t texture;
    glm::vec4 screen;
};

std::vector<std::string> Order(const std::vector<Widget>& widgets, int* draws = nullptr) {
    std::vector<UiPiece> pieces;
    for (std::size_t i = 0; i < widgets.size(); ++i)
        pieces.push_back({widgets[i].texture, false, {}, static_cast<int>(i), 1, widgets[i].screen, 0, 0});
    OrderUiPieces(pieces);
    std::vector<std::string> names;
    int runs = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        names.push_back(widgets[static_cast<std::size_t>(pieces[i].first)].name);
        if (i == 0 || !pieces[i].SameBatch(pieces[i - 1])) ++runs;
    }
    if (draws) *draws = runs;
    return names;
}

// Labels side by side: background (texture 1), logo (2), price (3), each over the one before it.
TEST(UiBatchOrder, LabelsThatDoNotOverlapTakeOneDrawPerTexture) {
    std::vector<Widget> labels;
    const char* names[3][3] = {
        {"bg0", "logo0", "price0"}, {"bg1", "logo1", "price1"}, {"bg2", "logo2", "price2"}};
    for (int l = 0; l < 3; ++l) {
        const float x = static_cast<float>(l) * 10.0f;
        labels.push_back({names[l][0], 1, {x, 0, x + 8, 4}});
        labels.push_back({names[l][1], 2, {x + 1, 1, x + 3, 3}});
        labels.push_back({names[l][2], 3, {x + 4, 1, x + 7, 3}});
    }
    int draws = 0;
    EXPECT_EQ(Order(labels, &draws), (std::vector<std::string>{"bg0", "bg1", "bg2", "logo0", "logo1", "logo2",
                                                               "price0", "price1", "price2"}));
    EXPECT_EQ(draws, 3);
}

TEST(UiBatchOrder, WidgetsThatOverlapKeepTheirOrder) {
    // The second label lies partly over the first: its background must cover the first one's price.
    int draws = 0;
    EXPECT_EQ(Order({{"bgA", 1, {0, 0, 8, 4}},
                     {"priceA", 3, {4, 1, 7, 3}},
                     {"bgB", 1, {6, 0, 14, 4}},
                     {"priceB", 3, {10, 1, 13, 3}}},
                    &draws),
              (std::vector<std::string>{"bgA", "priceA", "bgB", "priceB"}));
    EXPECT_EQ(draws, 4);
    // Same texture over the same texture: one draw, in the given order.
    EXPECT_EQ(Order({{"under", 1, {0, 0, 4, 4}}, {"over", 1, {2, 2, 6, 6}}}, &draws),
              (std::vector<std::string>{"under", "over"}));
    EXPECT_EQ(draws, 1);
    // A widget reaching over everything (behind the eye) splits the groups on either side of it.
    EXPECT_EQ(
        Order({{"a", 1, {0, 0, 1, 1}}, {"all", 2, {-1e30f, -1e30f, 1e30f, 1e30f}}, {"b", 1, {5, 5, 6, 6}}},
              &draws),
        (std::vector<std::string>{"a", "all", "b"}));
    EXPECT_EQ(draws, 3);
}

}  // namespace
}  // namespace mm::render
