/*
 * Hands hand-built SDL events to an SdlInputFeed and checks what the static Input state then
 * shows. A test passes events in through Feed, calls Step so that they take effect, and only then
 * reads Input. The window is 640x360 points on 1280x720 pixels, so the expected positions reveal
 * both the scale of two and the change from a top-left to a lower-left origin. Input belongs to no
 * single test, so the fixture clears it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <SDL_events.h>
#include <SDL_touch.h>

#include "host/Input.h"
#include "host/window/SdlInputFeed.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

constexpr glm::vec2 Points{640.0f, 360.0f};   // window size in points
constexpr glm::vec2 Pixels{1280.0f, 720.0f};  // drawable size (a 2x high-DPI screen)

class SdlInputFeedTest : public test::EngineFixture {
protected:
    // The base fixture comes up first and goes down last, so both calls to Clear run while it is
    // up.
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Clear();
    }
    void TearDown() override {
        Input::Clear();
        EngineFixture::TearDown();
    }
    void Feed(const SDL_Event& e) { feed.Handle(e, Points, Pixels); }
    // SDL_Event is a union, so only the member that matches the type may be filled in. Each type
    // other than motion is built as a left-button event. A position is in window points, counted
    // from the upper left.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse positions, which
    // are in points.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = static_cast<Uint8>(repeat);
        return e;
    }
    SdlInputFeed feed;
};

TEST_F(SdlInputFeedTest, TheMouseIsTouchZeroInPixelsFromTheLowerLeft) {
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200.0f);
    // 60 points below the top are 120 pixels, which leaves 600 pixels up from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 720.0f - 120.0f);
    Feed(Mouse(SDL_MOUSEMOTION, 110, 60));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Ten points to the right are 20 pixels: deltas are scaled like positions.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 20.0f);
    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 60));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays visible for one step so that the game can see it end; the next step
    // removes it.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Moving without a button held is no touch.
    Feed(Mouse(SDL_MOUSEMOTION, 10, 10));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputFeedTest, TouchesKeepTheirOwnIdsAndAreNotDoubledByMouseEmulation) {
    Feed(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    // The point (160, 180) is 0.25 x 640 and 0.5 x 360, the spot of finger 7001. Only the
    // SDL_TOUCH_MOUSEID mark tells it from a real click, and without that check the count below
    // would be 3.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID));  // SDL's copy of the same touch
    Feed(Finger(SDL_FINGERDOWN, 7002, 0.75f, 0.25f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // 0.75 x 1280 = 960 across, and 720 - 0.25 x 720 = 540 up from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 960.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 540.0f);
    Feed(Finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
    Step();
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // The remaining finger is now first in the list but keeps id 1: an index is not an id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The freed id is the next one given out.
    Feed(Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // Searches the whole list, as the place of the new touch in it is not part of what is checked.
    bool sawZero = false;
    for (const Touch& t : Input::touches())
        sawZero = sawZero || t.fingerId == 0;
    EXPECT_TRUE(sawZero);
    // Motion of an unknown finger is ignored.
    EXPECT_FALSE(feed.Handle(Finger(SDL_FINGERMOTION, 9999, 0.5f, 0.5f), Points, Pixels));
}

TEST_F(SdlInputFeedTest, KeysDriveTheAxesAndEscapeIsBack) {
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));  // auto-repeat: no second press
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::BackPressed());
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Step();
    EXPECT_TRUE(Input::BackPressed());
    // Escape is still down here, yet BackPressed holds for one step only.
    Step();
    EXPECT_FALSE(Input::BackPressed());
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    Step();
    EXPECT_TRUE(Input::BackPressed());
}

TEST_F(SdlInputFeedTest, LosingFocusDropsEveryTouchAndKey) {
    Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    Step();
    // One step after the focus loss is enough to empty the touch list, while a lifted finger needs
    // two because its end is reported first.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // The finger lifted after the focus came back is unknown by then and ignored.
    EXPECT_FALSE(feed.Handle(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Points, Pixels));
}

}  // namespace
}  // namespace mm
