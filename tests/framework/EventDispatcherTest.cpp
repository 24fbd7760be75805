/*
 * Checks how listeners are registered, called and removed through two static registries:
 * EventDispatcher with typed argument lists and MessageCenter with a single std::any. Handlers
 * write short texts into the fixture's journal, so one comparison of that vector shows which of
 * them ran, in what order and with which arguments. Both registries outlive a test, so the fixture
 * empties them before and after each one. A lambda is registered with an address that serves as
 * its identity, and a later removal has to present the same address. Wrong argument types raise
 * EventTypeMismatch to the caller, while other exceptions thrown inside a listener stay within the
 * delivery.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/EventDispatcher.h"
#include "framework/GameTool.h"
#include "framework/InforData.h"
#include "framework/MessageCenter.h"
#include "host/Log.h"

namespace mm {
namespace {

// A screen-like listener: member handlers registered with this object.
struct Screen {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void OnShowTips(const std::string& key) { journal->push_back(name + ":" + key); }
    void OnPrice(int id, float price) {
        journal->push_back(name + ":" + std::to_string(id) + "=" + std::to_string(price));
    }
    void OnDay(int day) { journal->push_back(name + ":day" + std::to_string(day)); }
    void OnDayFloat(float day) { journal->push_back(name + ":dayf" + std::to_string(day)); }
    // A const member with a by-value parameter: registration has to accept this form as well as
    // the non-const handlers above.
    void OnData(InforData d) const {
        journal->push_back(name + ":data" + std::to_string(static_cast<int>(d.type)));
    }
};

// Free functions have no object to carry a journal pointer, so they reach the current test's
// journal through this one. SetUp sets it again because every test gets a new fixture object.
std::vector<std::string>* g_freeJournal = nullptr;
void FreeOnClear() {
    g_freeJournal->push_back("free");
}
void FreeOnAny(const std::any& value) {
    g_freeJournal->push_back("any" + std::to_string(std::any_cast<int>(value)));
}

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventDispatcher::Cleanup();
        MessageCenter::RemoveAllMessageListener();
        g_freeJournal = &journal;
        a.journal = &journal;
        b.journal = &journal;
    }
    // Listeners point to a and b or capture the journal, so they have to go before the fixture is
    // destroyed. The log switch is static and is put back here even when a test stops early at an
    // ASSERT.
    void TearDown() override {
        EventDispatcher::Cleanup();
        MessageCenter::RemoveAllMessageListener();
        GameTool::needDebugLogShow = false;
    }

    std::vector<std::string> journal;
    Screen a{nullptr, "a"};
    Screen b{nullptr, "b"};
};

TEST_F(EventDispatcherTest, TriggeringAnEventNobodyListensToDoesNothing) {
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string("tips.x")));
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox));
    EXPECT_FALSE(EventDispatcher::Controller().ContainsEvent(E_MessageType::ShowTips));
    EXPECT_TRUE(EventDispatcher::DicMessageType().empty());
}

TEST_F(EventDispatcherTest, ListenersRunInRegistrationOrderWithTheirArguments) {
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, &a, &Screen::OnPrice);
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, &b, &Screen::OnPrice);
    // The fixture's address serves as the lambda's owner. The sum 7 + 2.5 = 9.5 shows that both
    // arguments arrive as numbers, and std::to_string prints it with six decimals.
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, this, [&](int id, float p) {
        journal.push_back("lambda" + std::to_string(id + p));
    });
    EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, 7, 2.5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:7=2.500000", "b:7=2.500000", "lambda9.500000"}));
}

TEST_F(EventDispatcherTest, CarriesZeroToFourArgumentsOfAnyType) {
    std::string seen;
    // Its address, not its value, identifies the owner of the lambdas, and one token can serve for
    // several events.
    const int token = 0;
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &FreeOnClear);
    EventDispatcher::AddListener(E_MessageType::OnPlayerDataChange, &a, &Screen::OnData);
    EventDispatcher::AddListener(
        E_MessageType::OnUpgradeLicence, &token,
        [&](int level, const std::string& kind) { seen += kind + std::to_string(level); });
    EventDispatcher::AddListener(E_MessageType::OnLoadingScene, &token, [&](bool x, char c, double d) {
        seen += std::string(x ? "T" : "F") + c + std::to_string(static_cast<int>(d));
    });
    // The reference parameters match the plain values passed to TriggerEvent below, so const and &
    // play no part in comparing argument types.
    EventDispatcher::AddListener(E_MessageType::CheckHouseItemOutBound, &token,
                                 [&](int w, int x, const std::string& y, const InforData& z) {
                                     seen += std::to_string(w + x) + y + std::to_string(z.value);
                                 });
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EventDispatcher::TriggerEvent(E_MessageType::OnPlayerDataChange, InforData{E_InforDataType::Exp, 0.5f});
    EventDispatcher::TriggerEvent(E_MessageType::OnUpgradeLicence, 3, std::string("space"));
    EventDispatcher::TriggerEvent(E_MessageType::OnLoadingScene, true, 'q', 4.0);
    EventDispatcher::TriggerEvent(E_MessageType::CheckHouseItemOutBound, 1, 2, std::string("-"),
                                  InforData{E_InforDataType::Money, 1.0f});
    EXPECT_EQ(journal, (std::vector<std::string>{"free", "a:data3"}));
    // The pieces in trigger order: "space3", then "Tq4", then 1 + 2 = 3 followed by "-" and
    // "1.000000".
    EXPECT_EQ(seen, "space3Tq43-1.000000");
}

TEST_F(EventDispatcherTest, TextArgumentsOfAnyStringTypeReachStringListeners) {
    EventDispatcher::AddListener(E_MessageType::ShowTips, &a, &Screen::OnShowTips);
    // This registration succeeds although a std::string handler started the entry, so both text
    // types count as one argument type.
    EventDispatcher::AddListener(E_MessageType::ShowTips, &b, [&](std::string_view key) {
        journal.push_back("view:" + std::string(key));
    });
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, "tips.层已满");
    EventDispatcher::TriggerEvent(E_MessageType::ShowTips, std::string_view("tips.订单确认"));
    EXPECT_EQ(journal, (std::vector<std::string>{"a:tips.层已满", "view:tips.层已满", "a:tips.订单确认",
                                                 "view:tips.订单确认"}));
}

TEST_F(EventDispatcherTest, AListenerThatRemovesItselfIsStillCalledInThatDeliveryOnly) {
    // A delivery has to survive a change to the list it walks. In the first trigger remover counts
    // to 1 and unregisters itself, yet the listener behind it must not be skipped; the second
    // trigger reaches just that one, so after ends at 2.
    struct SelfRemover {
        int calls = 0;
        void OnClear() {
            ++calls;
            EventDispatcher::RemoveListener(E_MessageType::ClearAllEmptyBox, this, &SelfRemover::OnClear);
        }
    } remover;
    int after = 0;
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &remover, &SelfRemover::OnClear);
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &after, [&] { ++after; });
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after, 2);
}

TEST_F(EventDispatcherTest, AListenerAddedDuringDeliveryRunsFromTheNextTrigger) {
    int late = 0;
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &journal, [&] {
        journal.push_back("first");
        // Each run of the outer listener registers another copy. The copy from the first trigger
        // runs in the second and makes late 1; the copy added during the second has to wait, or
        // late would be 2.
        EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &late, [&] { ++late; });
    });
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EXPECT_EQ(late, 0);
    EventDispatcher::TriggerEvent(E_MessageType::ClearAllEmptyBox);
    EXPECT_EQ(late, 1);
}

TEST_F(EventDispatcherTest, TheSameHandlerTwiceRunsTwiceAndOneRemovalLeavesOne) {
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &b, &Screen::OnDay);
    // The handler of a now stands on both sides of b, so the order left after a removal tells
    // which copy went: dropping the first would leave b, a.
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:day1", "b:day1", "a:day1"}));

    // Removal takes the last occurrence: a and b remain, in that order.
    EventDispatcher::RemoveListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    journal.clear();
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:day0", "b:day0"}));
    EXPECT_EQ(EventDispatcher::DicMessageType().at(E_MessageType::OneDayChange).size(), 2u);
}

TEST_F(EventDispatcherTest, HandlersAreEqualOnlyWhenTheSameFunctionIsBoundToTheSameObject) {
    // Both tokens hold 0, so nothing but their addresses can tell them apart.
    const int tokenA = 0;
    const int tokenB = 0;
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &tokenA,
                                 [&](int) { journal.push_back("tokenA"); });
    // Not registered: another object, another token, a free function. Nothing changes.
    EventDispatcher::RemoveListener(E_MessageType::OneDayChange, &b, &Screen::OnDay);
    // A lambda cannot be written again for comparison, so removal goes by its token. With no
    // handler to deduce from, the argument list has to be given as <int>, the one the entry has.
    EventDispatcher::RemoveListener<int>(E_MessageType::OneDayChange, &tokenB);
    EXPECT_EQ(EventDispatcher::DicMessageType().at(E_MessageType::OneDayChange).size(), 2u);

    EventDispatcher::RemoveListener<int>(E_MessageType::OneDayChange, &tokenA);
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:day5"}));
}

// An entry goes away with its last listener, so ContainsEvent also answers whether anyone listens.
// MessageCenter differs and keeps empty lists, as its own test below shows.
TEST_F(EventDispatcherTest, RemovingTheLastListenerRemovesTheEntry) {
    EventDispatcher::AddListener(E_MessageType::ClearAllEmptyBox, &FreeOnClear);
    EventDispatcher::AddListener(E_MessageType::ShowTips, &a, &Screen::OnShowTips);
    EXPECT_TRUE(EventDispatcher::Controller().ContainsEvent(E_MessageType::ClearAllEmptyBox));
    EventDispatcher::RemoveListener(E_MessageType::ClearAllEmptyBox, &FreeOnClear);
    EXPECT_FALSE(EventDispatcher::Controller().ContainsEvent(E_MessageType::ClearAllEmptyBox));
    EXPECT_TRUE(EventDispatcher::Controller().ContainsEvent(E_MessageType::ShowTips));
    // Removing from an event without entry does nothing.
    EXPECT_NO_THROW(EventDispatcher::RemoveListener(E_MessageType::ClearAllEmptyBox, &FreeOnClear));
    EventDispatcher::Cleanup();
    EXPECT_TRUE(EventDispatcher::DicMessageType().empty());
}

// The first listener fixes the argument types of an entry, here a single int, and later calls are
// held to them. A refused call must leave the list as it was, which the size of 1 and the final
// trigger confirm.
TEST_F(EventDispatcherTest, AddingOrRemovingWithOtherArgumentTypesFailsAndLeavesTheListeners) {
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    try {
        EventDispatcher::AddListener(E_MessageType::OneDayChange, &b, &Screen::OnDayFloat);
        FAIL() << "no mismatch raised";
    } catch (const EventTypeMismatch& e) {
        EXPECT_NE(std::string(e.what()).find("AddListener OneDayChange error"), std::string::npos)
            << e.what();
    }
    // A wrong signature is reported as a mismatch, even for a registered object. A handler with
    // the right types that is merely not registered is passed over silently instead.
    EXPECT_THROW(EventDispatcher::RemoveListener(E_MessageType::OneDayChange, &a, &Screen::OnDayFloat),
                 EventTypeMismatch);
    ASSERT_EQ(EventDispatcher::DicMessageType().at(E_MessageType::OneDayChange).size(), 1u);
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:day2"}));
    // Once the entry is gone, any argument list may start it again.
    EventDispatcher::RemoveListener(E_MessageType::OneDayChange, &a, &Screen::OnDay);
    EXPECT_NO_THROW(EventDispatcher::AddListener(E_MessageType::OneDayChange, &b, &Screen::OnDayFloat));
}

// Types have to match exactly in number, order and kind: the literal 2.5 is a double and is
// refused where the handlers take float, with no implicit conversion. The message names the event,
// which helps to find the wrong call.
TEST_F(EventDispatcherTest, TriggeringWithOtherArgumentTypesRaisesTheMismatchNamingTheEvent) {
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, &a, &Screen::OnPrice);
    EventDispatcher::AddListener(E_MessageType::UpdateProductPrice, &b, &Screen::OnPrice);
    const std::string expected = "TriggerEvent UpdateProductPrice error: types of parameters are not match.";
    struct Case {
        const char* name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {"one int", [] { EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, 1001); }},
        {"no arguments", [] { EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice); }},
        {"double price", [] { EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, 1001, 2.5); }},
        {"swapped", [] { EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, 2.5f, 1001); }},
        {"extra", [] { EventDispatcher::TriggerEvent(E_MessageType::UpdateProductPrice, 1, 2.5f, 3); }},
    };
    for (const Case& c : cases) {
        try {
            c.trigger();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run; FAIL
            // would leave the test.
            ADD_FAILURE() << c.name << ": no mismatch raised";
        } catch (const EventTypeMismatch& e) {
            EXPECT_EQ(e.what(), expected) << c.name;
        }
    }
    // The types are checked before delivery: not even the first listener may have run for a
    // refused call.
    EXPECT_TRUE(journal.empty());
    // Naming the argument types converts at the call.
    EventDispatcher::TriggerEvent<int, float>(E_MessageType::UpdateProductPrice, 1001, 2.5);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(EventDispatcherTest, TheMismatchNamesEventsWithChineseIdentifiersToo) {
    EventDispatcher::AddListener(E_MessageType::顾客结账完毕, &FreeOnClear);
    EXPECT_EQ(MessageTypeName(E_MessageType::顾客结账完毕), "顾客结账完毕");
    try {
        EventDispatcher::TriggerEvent(E_MessageType::顾客结账完毕, 1);
        FAIL();
    } catch (const EventTypeMismatch& e) {
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(e.what(), "TriggerEvent 顾客结账完毕 error: types of parameters are not match.");
    }
    // A value without an enumerator is shown as its number, so naming an event does not fail.
    EXPECT_EQ(MessageTypeName(static_cast<E_MessageType>(42)), "42");
}

TEST_F(EventDispatcherTest, AFailingListenerIsLoggedWhileTheSwitchIsOnAndTheOthersStillRun) {
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    EventDispatcher::AddListener(E_MessageType::SwitchActive, &journal, [&](bool) {
        journal.push_back("before");
        throw std::runtime_error("shelf missing");
    });
    EventDispatcher::AddListener(E_MessageType::SwitchActive, &lines,
                                 [&](bool open) { journal.push_back(open ? "after:open" : "after:closed"); });
    // Both triggers make the first listener throw, but only this one runs with the switch on, so a
    // single log line is expected. With the switch off the exception is dropped without a line,
    // and the second listener runs either way.
    GameTool::needDebugLogShow = true;
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(E_MessageType::SwitchActive, true));
    GameTool::needDebugLogShow = false;
    EXPECT_NO_THROW(EventDispatcher::TriggerEvent(E_MessageType::SwitchActive, false));
    Log::RemoveListener(id);
    EXPECT_EQ(journal, (std::vector<std::string>{"before", "after:open", "before", "after:closed"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("SwitchActive"), std::string::npos);
    EXPECT_NE(lines[0].find("shelf missing"), std::string::npos);
}

TEST_F(EventDispatcherTest, ListenersMayTriggerEventsWhichAreDeliveredDepthFirst) {
    // The nested trigger completes inside this listener and is not queued: a gets the tip before
    // "day-done", and b receives the day after that. A queue would put the tip behind b's entry.
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &journal, [&](int day) {
        journal.push_back("day" + std::to_string(day));
        EventDispatcher::TriggerEvent(E_MessageType::ShowTips, "tips.新的一天");
        journal.push_back("day-done");
    });
    EventDispatcher::AddListener(E_MessageType::ShowTips, &a, &Screen::OnShowTips);
    EventDispatcher::AddListener(E_MessageType::OneDayChange, &b, &Screen::OnDay);
    EventDispatcher::TriggerEvent(E_MessageType::OneDayChange, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"day1", "a:tips.新的一天", "day-done", "b:day1"}));
}

// --- MessageCenter ---

TEST_F(EventDispatcherTest, MessageCenterDeliversOneValueAndKeepsEmptyEntries) {
    MessageCenter::SendMessage(E_MessageType::ShowTips, std::any(1));  // nobody: nothing
    struct Receiver {
        std::vector<std::string>* journal;
        void OnValue(const std::any& v) { journal->push_back("member" + std::any_cast<std::string>(v)); }
    } receiver{&journal};
    MessageCenter::AddMessageListener(E_MessageType::ShowTips, &receiver, &Receiver::OnValue);
    MessageCenter::AddMessageListener(E_MessageType::ShowTips, &journal, [&](const std::any& v) {
        journal.push_back(std::any_cast<std::string>(v));
    });
    // Sender and receiver have to agree on the exact type inside the any. A bare literal would be
    // stored as const char*, and the casts to std::string would throw.
    MessageCenter::SendMessage(E_MessageType::ShowTips, std::string("x"));
    EXPECT_EQ(journal, (std::vector<std::string>{"memberx", "x"}));

    MessageCenter::RemoveMessageListener(E_MessageType::ShowTips, &receiver, &Receiver::OnValue);
    MessageCenter::RemoveMessageListener(E_MessageType::ShowTips, &journal);
    // Unlike in EventDispatcher, the entry stays after its last callback is removed. The ASSERT
    // guards the at() call below, which would throw without an entry.
    ASSERT_TRUE(MessageCenter::DicMessageType().contains(E_MessageType::ShowTips));
    EXPECT_TRUE(MessageCenter::DicMessageType().at(E_MessageType::ShowTips).empty());

    // Added twice and removed once, so one copy is left and the value 3 gives a single "any3".
    MessageCenter::AddMessageListener(E_MessageType::SetValueInfo, &FreeOnAny);
    MessageCenter::AddMessageListener(E_MessageType::SetValueInfo, &FreeOnAny);
    MessageCenter::RemoveMessageListener(E_MessageType::SetValueInfo, &FreeOnAny);
    journal.clear();
    MessageCenter::SendMessage(E_MessageType::SetValueInfo, std::any(3));
    EXPECT_EQ(journal, (std::vector<std::string>{"any3"}));
    // Drops the whole entry with its remaining callback, whereas ShowTips keeps its empty one
    // until RemoveAllMessageListener clears the map.
    MessageCenter::RemoveAllListenerByMessage(E_MessageType::SetValueInfo);
    EXPECT_FALSE(MessageCenter::DicMessageType().contains(E_MessageType::SetValueInfo));
    MessageCenter::RemoveAllMessageListener();
    EXPECT_TRUE(MessageCenter::DicMessageType().empty());
}

TEST_F(EventDispatcherTest, MessageCenterGoesOnAfterAFailingCallback) {
    // This callback expects text but gets the int 8, so any_cast throws before push_back runs and
    // no entry is left. The exception does not reach the sender, and FreeOnAny still records the
    // value.
    MessageCenter::AddMessageListener(E_MessageType::SetValueInfo, &journal, [&](const std::any& v) {
        journal.push_back(std::any_cast<std::string>(v));
    });
    MessageCenter::AddMessageListener(E_MessageType::SetValueInfo, &FreeOnAny);
    MessageCenter::SendMessage(E_MessageType::SetValueInfo, std::any(8));  // the first callback's cast fails
    EXPECT_EQ(journal, (std::vector<std::string>{"any8"}));
}

}  // namespace
}  // namespace mm
