#include "rules/GameModel.h"

namespace {
// Lists are released iteratively: a rule set may hold very long ones.
template <typename T>
void releaseList(T*& head) {
    while (head) {
        T* next = head->next;
        delete head;
        head = next;
    }
}
}  // namespace

void GameInfo::clearEventQueue() { releaseList(eventQueue); }

GameInfo::~GameInfo() {
    clearEventQueue();
    for (GameEvent* e = supportedEvents; e; e = e->next) releaseList(e->actions);
    releaseList(supportedEvents);
    releaseList(supportedUserEvents);
    releaseList(completionCriteria);
    releaseList(variables);
}
