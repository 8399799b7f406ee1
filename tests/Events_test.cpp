// The event queue and the dispatch of actions: scores, lines printed, events queued inside
// a drain, the game-started event, messages, and no second drain from inside an alert.
#include <gtest/gtest.h>

#include "EngineFixtures.h"

using namespace enginetest;

namespace {

struct EventsTest : EngineFixture {
    // Queues a copy of the rule set's event of that type, as the game's own code does.
    void queue(uint32_t type) { ASSERT_TRUE(game.queueEventOfType(type)); }
    std::string drain() {
        // GoogleTest allows one stdout capture at a time, so drain() must not be called while
        // another capture is open, for instance from an alert handler that runs inside a drain.
        testing::internal::CaptureStdout();
        game.processEvents(nullptr);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(EventsTest, ScoreArithmeticWrapsModulo64Bits) {
    struct Case {
        const char* what;
        uint32_t type;
        int32_t amount;
        uint64_t variable, score, multiplier;
        uint64_t wantScore, wantMultiplier;
        bool asksFrame;  // the score shows: a frame is asked for (and drawn by the tick)
    };
    // 2^63 + 1: four times it is 2^65 + 4, which leaves 4 in 64 bits. Both wrapping product cases
    // rest on this.
    const uint64_t big = 0x8000000000000001ull;
    // The amount is signed and the totals are unsigned. "Below 0 wraps" adds -3 * 2 = -6 to 0,
    // which is 2^64 - 6, written ~5. "Variable times multiplier" gives 1 + 7 * 10 = 71.
    const Case cases[] = {
        {"add to score", ActionAddToScore, 5, 0, 10, 3, 25, 3, true},
        {"amount 0 only redraws", ActionAddToScore, 0, 0, 10, 3, 10, 3, true},
        {"negative amount lowers", ActionAddToScore, -3, 0, 10, 2, 4, 2, true},
        {"below 0 wraps", ActionAddToScore, -3, 0, 0, 2, ~uint64_t{5}, 2, true},
        {"product keeps its low 64 bits", ActionAddToScore, 4, 0, 0, big, 4, big, true},
        {"multiplier", ActionAddToMultiplier, 9, 0, 0, 1, 0, 10, false},
        {"multiplier wraps", ActionAddToMultiplier, -2, 0, 0, 1, 0, ~uint64_t{0}, false},
        {"variable times multiplier", ActionAddVariableToScore, 0, 7, 1, 10, 71, 10, true},
        {"variable product wraps", ActionAddVariableToScore, 0, big, 0, 4, 4, 4, true},
    };
    for (const Case& c : cases) {
        // A fresh rule set for each case: otherwise the event and variable 4 of the case before
        // would still be there when the next ones are added.
        game.gameInfo = makeGame(3, 3);
        addVariable(*game.gameInfo, 4, c.variable);
        addEvent(*game.gameInfo, 1, EventGameOver, {action(1, c.type, c.amount, 0, 4)});
        game.gameInfo->score = c.score;
        game.gameInfo->scoreMultiplier = c.multiplier;
        // The rule set's own event is handed straight to processEvent, so neither the queue nor a
        // tick takes part and a change in the redraw count could only come from the action itself.
        GameEvent* event = game.isEventSupported(EventGameOver);
        const uint64_t before = redraws();
        const uint64_t asks = game.frames.asks();
        testing::internal::CaptureStdout();
        game.processEvent(event);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(game.gameInfo->score, c.wantScore) << c.what;
        EXPECT_EQ(game.gameInfo->scoreMultiplier, c.wantMultiplier) << c.what;
        // Only whether the count of asks moved is compared, not by how much, so an action may ask
        // more than once.
        EXPECT_EQ(game.frames.asks() != asks, c.asksFrame) << c.what;
        EXPECT_EQ(redraws(), before) << c.what << ": the event's frame is drawn once, after it";
    }
}

TEST_F(EventsTest, EveryActionPrintsItsLineAndUnknownTypesDoNotStopTheRest) {
    addVariable(*game.gameInfo, 1, 5);
    // Types 3 and 18 print their action line without the "unknown" line, unlike 0, 24, 25, 28 and
    // 0xFFFFFFFF. The order of actions 8 and 11 matters: the multiplier goes from 1 to 2 first, so
    // variable 1 then adds 5 * 2 = 10 to the score.
    addEvent(*game.gameInfo, 7, EventSelectionRemoved,
             {action(1, 0), action(2, 24), action(3, 25), action(4, 28), action(5, 0xFFFFFFFFu),
              action(6, 3), action(7, 18), action(8, ActionAddToMultiplier, 1),
              action(9, ActionAddVariableToScore, 0, 0, 2),       // no such variable
              action(10, ActionGetRemainingPieceCount, 0, 0, 0),  // 0 names none
              action(11, ActionAddVariableToScore, 0, 0, 1)});
    setBoard(game, {"AB.", "...", "..C"});
    queue(EventSelectionRemoved);
    EXPECT_EQ(drain(),
              "processing event 7\naction 1\nunknown action specified.\naction 2\nunknown action "
              "specified.\naction 3\nunknown action specified.\naction 4\nunknown action "
              "specified.\naction 5\nunknown action specified.\naction 6\naction 7\naction "
              "8\naction 9\naction 10\naction 11\n");
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 2u);
    EXPECT_EQ(game.gameInfo->score, 10u);
    // Action 10 counts pieces into variable 0. Had it fallen back to an existing variable, this 5
    // would have become the board's 3 pieces.
    EXPECT_EQ(game.getVariable(1)->value, 5u);
    EXPECT_EQ(game.gameInfo->eventQueue, nullptr);
}

TEST_F(EventsTest, EventQueuedInsideADrainRunsInTheSameTickAfterTheRest) {
    addUserEvent(*game.gameInfo, 1, UserSelectColorRegion, 0, 2);
    addCriterion(*game.gameInfo, 1, CompletionNoMovesLeft);
    // On the board below no two equal pieces touch, so action 4 finds the game complete and queues
    // the game-over event behind event 5, which is already waiting.
    addEvent(*game.gameInfo, 2, EventSelectionRemoved,
             {action(4, ActionCheckForGameCompletion), action(6, ActionAddToScore, 1)});
    addEvent(*game.gameInfo, 3, EventGameOver, {action(10, ActionAddToMultiplier, 9)});
    addEvent(*game.gameInfo, 5, 99, {});  // an event with no actions
    setBoard(game, {"AB.", "BA.", "..."});
    queue(EventSelectionRemoved);
    queue(99);
    EXPECT_EQ(drain(),
              "processing event 2\naction 4\naction 6\nprocessing event 5\nprocessing event "
              "3\naction 10\n");
    // Action 6 ran while the multiplier was still 1, giving 1 * 1. Had the game-over event run in
    // the middle of event 2, the multiplier would already have been 10 and the score 10.
    EXPECT_EQ(game.gameInfo->score, 1u);
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 10u);
    EXPECT_EQ(game.gameInfo->eventQueue, nullptr);
}

TEST_F(EventsTest, GameStartedEventReplacesTheQueueOnce) {
    addEvent(*game.gameInfo, 2, EventSelectionRemoved, {action(6, ActionAddToScore, 1)});
    // Amount 0 leaves the score alone, so a score other than 0 afterwards would mean that a
    // waiting selection event had run.
    addEvent(*game.gameInfo, 1, EventGameStarted, {action(2, ActionAddToScore, 0)});
    setBoard(game, {"AAA", "AAA", "AAA"});
    queue(EventSelectionRemoved);
    queue(EventSelectionRemoved);
    // Set after the two events are queued, because the test is about what the flag does to a queue
    // that already holds something.
    game.gameStarted = 1;
    EXPECT_EQ(drain(), "processing event 1\naction 2\n");
    EXPECT_EQ(game.gameStarted, 0);
    EXPECT_EQ(game.gameInfo->score, 0u);
    EXPECT_EQ(drain(), "") << "announced once";

    // Without a game-started event nothing is queued, the flag still clears, and what was
    // waiting stays.
    game.gameInfo = makeGame(3, 3);
    addEvent(*game.gameInfo, 2, EventSelectionRemoved, {action(6, ActionAddToScore, 1)});
    setBoard(game, {"AAA", "AAA", "AAA"});
    queue(EventSelectionRemoved);
    game.gameStarted = 1;
    EXPECT_EQ(drain(), "processing event 2\naction 6\n");
    EXPECT_EQ(game.gameStarted, 0);
}

TEST_F(EventsTest, TheTickRedrawsUnlessPausedAndADrainAtOnceLeavesTheFrameToIt) {
    setBoard(game, {"A"});
    // The callback is empty because the timer never has to fire here: it only gives processEvents
    // a timer that is not null.
    const auto tickTimer = toolkit.scheduleRepeatingTimer(0.033, [](platform::Timer&) {});
    const auto tick = [&] {
        testing::internal::CaptureStdout();
        game.processEvents(tickTimer.get());
        testing::internal::GetCapturedStdout();
    };
    uint64_t before = redraws();
    drain();
    EXPECT_EQ(redraws(), before) << "a drain run at once by input or a command";
    // The drain drew nothing but left a frame due, and the tick that follows draws it exactly
    // once.
    EXPECT_TRUE(game.frames.due());
    tick();
    EXPECT_EQ(redraws() - before, 1u);
    // Asks for a new frame, so that the paused tick has something to draw and its unchanged count
    // shows the pause at work.
    game.frameChanged();
    game.gamePaused = 1;
    before = redraws();
    tick();
    EXPECT_EQ(redraws(), before);
}

TEST_F(EventsTest, AGameOverEventRunsOncePerBoardEvenWhenItQueuesItselfAgain) {
    // A game over that checks for completion again: on a board with no move left, it queues
    // itself once more on every run.
    game.gameInfo = makeGame(1, 1);
    GameAction* message = action(5, ActionShowMessage);
    message->message = "Over";
    addEvent(*game.gameInfo, 3, EventGameOver, {message, action(4, ActionCheckForGameCompletion)});
    setBoard(game, {"A"});
    queue(EventGameOver);
    EXPECT_EQ(drain(), "processing event 3\naction 5\naction 4\n");
    EXPECT_EQ(toolkit.alerts.size(), 1u);
    EXPECT_EQ(game.gameInfo->eventQueue, nullptr);
    // The next board's game ends again.
    game.forgetMoves();
    queue(EventGameOver);
    EXPECT_EQ(drain(), "processing event 3\naction 5\naction 4\n");
    EXPECT_EQ(toolkit.alerts.size(), 2u);
}

TEST_F(EventsTest, MessagesAreShownAsPlainTextAndNoDrainStartsInsideTheAlert) {
    GameAction* show = action(5, ActionShowMessage);
    // Conversion specifiers, a backslash followed by n, and a tag: text that would change, or read
    // arguments that do not exist, if it were used as a format string or as markup.
    show->message = "100% sure: %s %d %n\\n <b>";
    // Has no message text, yet still raises an alert, with an empty string.
    GameAction* silent = action(6, ActionShowMessage);
    addEvent(*game.gameInfo, 2, EventSelectionRemoved,
             {show, silent, action(7, ActionAddToMultiplier, 1)});
    setBoard(game, {"A"});
    queue(EventSelectionRemoved);

    int innerTicks = 0;
    uint64_t redrawsAtAlert = 0;
    // Runs inside the drain, for both alerts, so redrawsAtAlert keeps the count seen at the second
    // one. processEvents is called directly because drain()'s capture is still open.
    toolkit.onAlert = [&](const platform::RecordedAlert&) {
        redrawsAtAlert = redraws();
        // A timer firing inside the modal loop: the drain must not start again.
        game.processEvents(nullptr);
        innerTicks += toolkit.tick();
    };
    const uint64_t before = redraws();
    EXPECT_EQ(drain(), "processing event 2\naction 5\naction 6\naction 7\n");
    ASSERT_EQ(toolkit.alerts.size(), 2u);
    EXPECT_EQ(toolkit.alerts[0].title, " ");
    EXPECT_EQ(toolkit.alerts[0].message, "100% sure: %s %d %n\\n <b>");
    EXPECT_EQ(toolkit.alerts[0].button, "OK");
    EXPECT_EQ(toolkit.alerts[1].message, "");
    EXPECT_EQ(innerTicks, 0);
    // One redraw for each of the two messages. Without a redraw before the alert, the player would
    // read the message over an outdated board.
    EXPECT_EQ(redrawsAtAlert, before + 2) << "the board is drawn before each message";
    EXPECT_EQ(game.gameInfo->scoreMultiplier, 2u) << "the event ran once";
}

TEST_F(EventsTest, RemainingPieceCount) {
    // Starts at 99 so that a count added to the old value, or never stored, would show.
    GameVariable* v = addVariable(*game.gameInfo, 3, 99);
    setBoard(game, {"A.B", "...", "ccD"});
    game.performActionGetRemainingPieceCount(v);
    EXPECT_EQ(v->value, 5u);
    setBoard(game, {"...", "...", "..."});
    game.performActionGetRemainingPieceCount(v);
    EXPECT_EQ(v->value, 0u);
    // Nothing is compared: the call passes by returning, since an action may name a variable that
    // does not exist.
    game.performActionGetRemainingPieceCount(nullptr);
}

}  // namespace
