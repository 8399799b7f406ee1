// The best-score screen: the background, twenty models flying out of the centre, the list.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "TarnelAppDelegate.h"
#include "presentation/Drawing.h"
#include "presentation/ViewScale.h"

namespace {

// The array spriteList is filled up to this count but moved from end to end, so the count must
// equal the array's length, or entries without a model would be dereferenced.
constexpr int kFlyingModels = 20;
constexpr size_t kLinesShown = 20;

// A random colour component: (random() mod 101) times the given step.
float randomComponent(float step) {
    // The remainder runs from 0 to 100, so a step of 0.005 gives 0 to 0.5 and a step of 0.01 gives
    // 0 to 1.
    return static_cast<float>(random() % 101) * step;
}

void launchFirstTime(Sprite* s, int index) {
    calcBoundingBox(s, 1);
    scaleSprite(s, 25, 25, 25);
    s->spriteID = 100 + index;
    s->color[3] = 1.0f;
    s->colored = 1;
    s->color[0] = randomComponent(0.005f);
    s->color[1] = randomComponent(0.005f);
    s->color[2] = randomComponent(0.005f);
    setSpritePosition(s, winWidth / 2, winHeight / 2, 0, 1);
    // Sideways speed is 0.4 to 5.395 units a step, so no first flight stays on the centre line;
    // the coin tosses below pick the direction on each axis. Depth speed is 2 to 6 and keeps its
    // sign.
    s->moveStep[0] = static_cast<float>(random() % 1000) * 0.005f + 0.4f;
    s->moveStep[1] = static_cast<float>(random() % 1000) * 0.005f + 0.4f;
    s->moveStep[2] = static_cast<float>(random() % 5 + 2);
    if (random() & 1) s->moveStep[0] = -s->moveStep[0];
    if (random() & 1) s->moveStep[1] = -s->moveStep[1];
}

// Each model grows by 1 % a frame about its centre and flies on; past the far plane or after
// 150 frames it starts again from the centre with a new flight and colour.
void moveFlyingModel(Sprite* s) {
    // The factor compounds in the vertices themselves: 150 calls make a model about 4.4 times as
    // large, which is why a new flight has to restore them.
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        s->vertices[i].x *= 1.01f;
        s->vertices[i].y *= 1.01f;
        s->vertices[i].z *= 1.01f;
    }
    // The place is worked out afresh from the step count, not added up: at step 10 a moveStep of 2
    // puts the model 20 units from its saved position.
    const float step = static_cast<float>(s->step);
    setSpritePosition(s, step * s->moveStep[0] + s->savedPosition.x,
                      step * s->moveStep[1] + s->savedPosition.y,
                      step * s->moveStep[2] + s->savedPosition.z, 0);
    // From z 0, a depth speed of 6 passes 500 at step 84, while a speed of 2 has only come to 300
    // by step 150, so the step limit ends the slow flights.
    if (s->position.z > 500 || s->step > 150) {
        if (s->vertexCount > 0)
            memcpy(s->vertices, s->baseVertices, s->vertexCount * sizeof(Vector3));
        setSpritePosition(s, winWidth / 2, winHeight / 2, 0, 1);
        // Later flights take -5 to 4 sideways, where 0 on both axes means straight along z; the
        // depth speed of 1 to 5 is never 0.
        s->moveStep[0] = static_cast<float>(random() % 10 - 5);
        s->moveStep[1] = static_cast<float>(random() % 10 - 5);
        s->moveStep[2] = static_cast<float>(random() % 5 + 1);
        s->color[0] = randomComponent(0.01f);
        s->color[1] = randomComponent(0.01f);
        s->color[2] = randomComponent(0.01f);
        // Left above 150, the count would start the flight over on the next call.
        s->step = 0;
    }
}

// A missing or non-integer score shows as 0000. Index 0 with score 42 gives "#1:   0042    " and
// then the date; ranks below 10 get two more spaces after the colon.
std::string scoreLine(size_t i, const plist::Value& entry, const std::string& date) {
    const plist::Value* score = entry.find("Score");
    const int64_t value = score && score->isInteger() ? score->asInteger() : 0;
    char head[64];
    snprintf(head, sizeof head, i < 9 ? "#%zu:   %04" PRId64 "    " : "#%zu: %04" PRId64 "    ",
             i + 1, value);
    return head + date + "\n";
}

}  // namespace

// Called again while the timer exists, this swaps the list and the highlighted row and keeps the
// timer.
void TarnelAppDelegate::displayScores(const plist::Value& scores, int32_t highlight) {
    finishMoveAnimation();  // the board is not on screen
    currHighlight = highlight;
    scoresOnScreen = scores;
    if (!scoresTimer) {
        // The callback captures this, so the delegate must outlive the timer.
        scoresTimer = toolkit.scheduleRepeatingTimer(
            0.033, [this](platform::Timer& timer) { scoresTimerFired(&timer); });
    }
    scoresTimerFired(scoresTimer.get());
}

void TarnelAppDelegate::scoresTimerFired(platform::Timer*) {
    if (!gameWindow || !gameWindow->glView().makeCurrent()) return;
    // Static, so that entries refers to a living array when there is no list; the heading and the
    // closing line are then drawn without rows.
    static const plist::Array noEntries;
    const plist::Array& entries =
        scoresOnScreen && scoresOnScreen->isArray() ? scoresOnScreen->asArray() : noEntries;

    presentation::measurePixelScale();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (bgTexture != 0) {
        presentation::drawBackground(bgTexture, bgTextureWidth, bgTextureHeight, 0);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    presentation::drawBackgroundMargins(gameWindow->glView(), bgTexture, bgTextureWidth,
                                        bgTextureHeight, winWidth, winHeight, 0);

    // Loaded on the first frame and kept, the models are chained through next so that one
    // drawSprites call takes the whole chain.
    if (!spriteList[0]) {
        for (int i = 0; i < kFlyingModels; ++i) {
            spriteList[i] = presentation::loadPieceModel();
            launchFirstTime(spriteList[i], i);
            if (i > 0) spriteList[i - 1]->next = spriteList[i];
        }
    }
    glEnable(GL_LIGHTING);
    drawSprites(spriteList[0]);
    // Moved after drawing, so the new places show in the next frame.
    for (Sprite* s : spriteList) moveFlyingModel(s);
    glDisable(GL_LIGHTING);

    const float left = winWidth / 2 - 120;
    glColor4f(1, 1, 1, 1);
    presentation::drawText(left, winHeight - 30, "Best Scores:");
    const size_t shown = std::min(entries.size(), kLinesShown);
    for (size_t i = 0; i < shown; ++i) {
        const plist::Value& entry = entries[i];
        const plist::Value* date = entry.find("Date");
        const std::string when = date && date->isDate()
                                     ? toolkit.formatDate(date->asDate(), "MMM dd, yyyy HH:mm")
                                     : std::string();
        // Compared as signed numbers, so a negative highlight matches no row.
        if (static_cast<int64_t>(i) == currHighlight)
            glColor4f(0.75f, 0, 0.75f, 1);
        else
            glColor4f(0.5f, 0, 0.5f, 1);
        // Row 0 lies 70 units below the top and row 19 lies 450 below it.
        presentation::drawText(left, winHeight - (i + 2) * 20.0f - 30, scoreLine(i, entry, when));
    }
    glColor4f(1, 1, 1, 1);
    presentation::drawText(left, winHeight - (shown + 3) * 20.0f - 30,
                           "(press 'esc' to play again)");

    glFlush();
    gameWindow->glView().flushBuffer();
}

// While scoresTimer is set the score screen wins over the board, and the redraw also moves its
// models on by one frame.
void TarnelAppDelegate::windowExposed() {
    // The best-score screen while it runs, else the board of the running game: the frame drawn
    // last still holds (the frame cache knows when it does not), so it is shown again whole
    // and only what changed meanwhile is drawn anew.
    frames.shownAgain();
    wakeEventTimer();
    if (scoresTimer)
        scoresTimerFired(scoresTimer.get());
    else if (gameInfo)
        drawBoard();
}
