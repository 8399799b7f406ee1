// The running game: settings from a rule set, the board, the score, and the lists of events,
// actions, user events, completion criteria and variables that drive play.
// Lists are singly linked through `next` and were built by pushing at the head, so they run
// in the reverse of the rule set's arrays; every lookup takes the first match from the head.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A game's best-score table keeps this many places.
constexpr int32_t kRankedPlaces = 20;

enum EventType : uint32_t {
    EventGameStarted = 8,
    EventGameOver = 11,
    EventSelectionRemoved = 12,
};

enum ActionType : uint32_t {
    ActionAddToScore = 1,
    ActionAddToMultiplier = 2,
    ActionCollapseInDirection = 8,
    ActionCollapseEmptyRows = 19,
    ActionCollapseFullRows = 20,
    ActionCheckForGameCompletion = 21,
    ActionCheckBestScores = 22,
    ActionShowMessage = 23,
    ActionAddVariableToScore = 26,
    ActionGetRemainingPieceCount = 27,
};

enum UserEventType : uint32_t {
    UserMoveLauncher = 1,
    UserRotateSelection = 2,
    UserSwapAdjacent = 3,
    UserSelectColorRegion = 4,
    UserSelectShapeRegion = 5,
    UserMoveRow = 6,
    UserMoveColumn = 7,
    UserFire = 8,
    UserRemoveSelection = 9,
    UserSelectPattern = 10,
};

enum CompletionType : uint32_t {
    CompletionNoMovesLeft = 7,
};

enum Direction : int32_t {
    DirectionDown = 2,
    DirectionLeft = 3,
};

struct BoardPiece {
    float red = 0, green = 0, blue = 0;
    uint8_t color = 0;
    uint8_t shape = 0;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t pieceID = 0;  // 0: the cell is empty
    uint8_t selected = 0;
};

struct GameAction {
    uint32_t actionID = 0;
    uint32_t actionType = 0;
    uint32_t reserved1 = 0;
    int32_t amount = 0;
    int32_t direction = 0;
    int32_t reserved2 = 0;
    void* reserved3 = nullptr;
    uint32_t reserved4 = 0;
    uint8_t reserved5 = 0;
    uint8_t reserved6 = 0;
    uint32_t reserved7 = 0;
    uint32_t variableID = 0;
    uint32_t lowerIsBetter = 0;
    std::optional<std::string> message;  // none when the rule set gives none
    GameAction* next = nullptr;
};

// In supportedEvents an event owns its action list; a queued copy in eventQueue shares the
// list of the event it was copied from and owns nothing.
struct GameEvent {
    uint32_t eventID = 0;
    uint32_t eventType = 0;
    GameAction* actions = nullptr;
    GameEvent* next = nullptr;
};

struct UserEvent {
    uint32_t userEventID = 0;
    uint32_t userEventType = 0;
    int8_t character = 0;  // 0: no key
    uint32_t minimumPieces = 0;
    UserEvent* next = nullptr;
};

struct CompletionCriterion {
    uint32_t completionID = 0;
    uint32_t completionType = 0;
    uint32_t completionValue = 0;
    CompletionCriterion* next = nullptr;
};

struct GameVariable {
    uint32_t variableID = 0;
    uint64_t value = 0;
    GameVariable* next = nullptr;
};

struct BoardSpec {
    uint8_t boardHeight = 0;
    uint8_t boardWidth = 0;
    uint8_t reserved = 0;
    uint8_t hasLauncher = 0;
    // Column by column: the cell at column x, row y is element x * boardHeight + y.
    // Empty until the board setup builds it.
    std::vector<BoardPiece> pieces;
};

struct PieceSpec {
    uint8_t numColors = 0;
    uint8_t numShapes = 0;
    uint8_t colorsMatchShapes = 0;
    uint8_t squareShapes = 0;
};

struct SetupSpec {
    uint8_t setupRandomFill = 0;
    uint8_t holesAllowed = 0;
    uint8_t reserved1 = 0;
    uint32_t reserved2 = 0;
    uint32_t reserved3 = 0;
    void* reserved4 = nullptr;
};

// Owns its board, every list record, the action lists of its supported events and the queued
// copies in eventQueue. Releasing it releases all of them.
struct GameInfo {
    BoardSpec boardSpec;
    PieceSpec pieceSpec;
    SetupSpec setupSpec;
    uint64_t score = 0;
    uint64_t scoreMultiplier = 0;
    std::string gameName;
    std::string gameDescriptionText;
    void* reserved = nullptr;
    GameEvent* eventQueue = nullptr;
    GameEvent* supportedEvents = nullptr;
    UserEvent* supportedUserEvents = nullptr;
    CompletionCriterion* completionCriteria = nullptr;
    GameVariable* variables = nullptr;

    GameInfo() = default;
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;
    ~GameInfo();

    // Releases every queued copy (not the action lists they share).
    void clearEventQueue();
};
