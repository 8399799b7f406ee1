// The model's lookups and the event queue append. Every lookup walks its list from the head
// and takes the first match, so the entry that stood later in the rule set's array wins.
#include "TarnelAppDelegate.h"

GameEvent* TarnelAppDelegate::isEventSupported(int32_t eventType) {
    if (!gameInfo) return nullptr;
    for (GameEvent* e = gameInfo->supportedEvents; e; e = e->next)
        if (e->eventType == static_cast<uint32_t>(eventType)) return e;
    return nullptr;
}

UserEvent* TarnelAppDelegate::isUserEventSupported(uint32_t userEventType) {
    if (!gameInfo) return nullptr;
    for (UserEvent* u = gameInfo->supportedUserEvents; u; u = u->next)
        if (u->userEventType == userEventType) return u;
    return nullptr;
}

UserEvent* TarnelAppDelegate::charIsUserAction(int8_t character) {
    if (!gameInfo) return nullptr;
    for (UserEvent* u = gameInfo->supportedUserEvents; u; u = u->next)
        if (u->character == character) return u;
    return nullptr;
}

UserEvent* TarnelAppDelegate::mouseUpIsUserAction() {
    return isUserEventSupported(UserSelectColorRegion);
}

// Nothing is bound to pressing the button: a region is chosen on release.
UserEvent* TarnelAppDelegate::mouseDownIsUserAction() {
    return nullptr;
}

GameVariable* TarnelAppDelegate::getVariable(int32_t variableID) {
    if (variableID == 0 || !gameInfo) return nullptr;
    for (GameVariable* v = gameInfo->variables; v; v = v->next)
        if (v->variableID == static_cast<uint32_t>(variableID)) return v;
    return nullptr;
}

void TarnelAppDelegate::addEventToQueue(GameEvent* event) {
    if (!event) return;
    if (!gameInfo) {
        // The queue takes ownership; with no game there is no queue to hold it.
        delete event;
        return;
    }
    GameEvent** tail = &gameInfo->eventQueue;
    while (*tail) tail = &(*tail)->next;
    *tail = event;
    wakeEventTimer();
}

bool TarnelAppDelegate::queueEventOfType(uint32_t eventType) {
    const GameEvent* supported = isEventSupported(static_cast<int32_t>(eventType));
    if (!supported) return false;
    // A queued copy shares the supported event's action list; it owns nothing.
    auto* copy =
        new GameEvent{supported->eventID, supported->eventType, supported->actions, nullptr};
    addEventToQueue(copy);
    return true;
}
