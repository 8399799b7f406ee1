// Sprite chains: pushing, unlinking, deleting, and the drawing pass.
#include <GL/gl.h>

#include <cstdlib>

#include "3DSpriteLib/3DSpriteLib.h"
#include "3DSpriteLib/SpriteInternal.h"

namespace spritelib {

// OpenGL multiplies each call onto the right of the current matrix, so vertices are spun first,
// about an axis through the origin of their own coordinates, and shifted afterwards. The motion is
// worked out from the step count and never accumulated: at step 3 a spinStep of 2 gives 6 degrees.
void applyStepMotion(const Sprite* sprite) {
    const float step = static_cast<float>(sprite->step);
    if (sprite->drifting)
        glTranslatef(step * sprite->driftStep[0], step * sprite->driftStep[1],
                     step * sprite->driftStep[2]);
    if (sprite->moving)
        glTranslatef(step * sprite->moveStep[0], step * sprite->moveStep[1],
                     step * sprite->moveStep[2]);
    if (sprite->spinning)
        glRotatef(step * sprite->spinStep, sprite->spinAxis[0], sprite->spinAxis[1],
                  sprite->spinAxis[2]);
}

}  // namespace spritelib

// The sprite must not be in the chain already: pushing the head a second time would make it its
// own successor.
void addSpriteToList(Sprite** head, Sprite* sprite) {
    if (!head) return;
    sprite->next = *head;
    *head = sprite;
}

// Unlinks without freeing and leaves sprite->next as it was. A sprite that is not in the chain
// changes nothing.
void removeSpriteFromList(Sprite** head, Sprite* sprite) {
    Sprite* first = *head;
    if (!first) return;
    if (first == sprite) {
        *head = sprite->next;
        return;
    }
    for (Sprite *before = first, *current = first->next; current;
         before = current, current = current->next) {
        if (current == sprite) {
            before->next = sprite->next;
            return;
        }
    }
}

// The chain's start comes by value, so the caller's own pointer is not cleared and must not be
// followed once freeFlag has freed the sprites.
void deleteSpriteList(Sprite* first, int32_t freeFlag) {
    Sprite* head = first;
    while (head) {
        Sprite* sprite = head;
        Sprite* next = sprite->next;  // taken before the sprite may be freed
        removeSpriteFromList(&head, sprite);
        deleteSprite(sprite, freeFlag);
        head = next;
    }
}

// The arrays go in either case; freeFlag decides only whether the structs go too, here and down
// through frames and children, so it must be 0 for sprites that are not heap blocks of their own.
// The display list is left alone: deleteSpriteDisplayList has to run while the struct still
// exists.
void deleteSprite(Sprite* sprite, int32_t freeFlag) {
    if (sprite->animated) {
        // Deletion reaches the frames through next, while drawSprites steps them by nextFrame. The
        // frames pointer stays set; clearing the flag is what keeps a second call from walking it.
        deleteSpriteList(sprite->frames, freeFlag);
        sprite->animated = 0;
    }
    if (sprite->children) {
        deleteSpriteList(sprite->children, freeFlag);
        sprite->children = nullptr;
    }
    free(sprite->texCoords);
    sprite->texCoords = nullptr;
    free(sprite->baseVertices);
    sprite->baseVertices = nullptr;
    free(sprite->vertices);
    sprite->vertices = nullptr;
    free(sprite->normals);
    sprite->normals = nullptr;
    if (freeFlag) free(sprite);
}

void drawSprites(Sprite* first) {
    glMatrixMode(GL_MODELVIEW);
    for (Sprite* s = first; s;) {
        glPushMatrix();
        Sprite* owner = nullptr;
        // The current frame stands in for its owner: the motion, flags, vertices and children used
        // below are the frame's. An animated sprite therefore needs a currentFrame.
        if (s->animated) {
            owner = s;
            s = owner->currentFrame;
        }

        spritelib::applyStepMotion(s);

        if (s->textured) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, s->texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }

        if (!s->hidden) {
            glBegin(s->primitive);
            // Without its own colour a sprite takes whatever colour is current, such as that of
            // the sprite drawn before it.
            if (s->colored) glColor4fv(s->color);
            for (uint32_t i = 0; i < s->vertexCount; ++i) {
                if (s->textured) glTexCoord3fv(&s->texCoords[i].x);
                glNormal3fv(&s->normals[i].x);
                glVertex3fv(&s->vertices[i].x);
            }
            glEnd();
        }

        // Children ride on this sprite's per-step transform.
        if (s->children) drawSprites(s->children);

        // Keep position and box in step with what was just drawn.
        if (s->moving || s->spinning || s->drifting) {
            // Has to be read before the pop, while this sprite's motion is still on the stack. The
            // start is the saved values, not the last results, because the matrix already holds
            // the whole motion up to this step. The flag 1 transposes OpenGL's column order into
            // the row order of the product.
            Matrix4 modelview;
            glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
            s->position = s->savedPosition;
            vectorTransform(&modelview, &s->position, 1);
            s->boxMin = s->savedBoxMin;
            s->boxMax = s->savedBoxMax;
            vectorTransform(&modelview, &s->boxMin, 1);
            vectorTransform(&modelview, &s->boxMax, 1);
        }

        // Wrapping, never undefined, however long a sprite lives.
        const uint32_t step = static_cast<uint32_t>(s->step);
        s->step = static_cast<int32_t>(s->countDown ? step - 1u : step + 1u);

        if (owner) {
            // All frames share one step count, so the motion carries on when the next frame takes
            // over. After the last frame the first follows.
            for (Sprite* frame = owner->frames; frame; frame = frame->nextFrame)
                frame->step = s->step;
            owner->currentFrame = s->nextFrame ? s->nextFrame : owner->frames;
            // The walk goes on from the owner, since the frame's next belongs to another chain.
            s = owner;
        }

        glPopMatrix();
        glDisable(GL_TEXTURE_2D);
        s = s->next;
    }
}

namespace {

// Inside glNewList the values are copied into the list, so later changes to the arrays do not show
// until it is compiled again. Missing texture coordinates or normals are skipped.
void emitVertices(const Sprite* s) {
    glBegin(s->primitive);
    for (uint32_t i = 0; i < s->vertexCount; ++i) {
        if (s->textured && s->texCoords) glTexCoord3fv(&s->texCoords[i].x);
        if (s->normals) glNormal3fv(&s->normals[i].x);
        glVertex3fv(&s->vertices[i].x);
    }
    glEnd();
}

}  // namespace

// The first call measures and compiles the sprite; later calls only shift it. With a measured
// centre of 2 and x = 10, the list moves by 8. Texture, colour and hidden are read at each call
// and may change freely, but the step motion, frames and children play no part here.
void drawSpriteListAt(Sprite* sprite, float x, float y, float z) {
    if (!sprite->displayList) {
        Vector4 lo, hi;
        spritelib::vertexBox(sprite, lo, hi);
        sprite->listCentre = spritelib::vertexBoxCentre(lo, hi);
        // A result of 0 means no list was made; the next call measures and tries again.
        sprite->displayList = glGenLists(1);
        if (sprite->displayList) {
            glNewList(sprite->displayList, GL_COMPILE);
            emitVertices(sprite);
            glEndList();
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The same offsets as placing the vertices themselves would add to each of them.
    glTranslatef(x - sprite->listCentre.x, y - sprite->listCentre.y, z - sprite->listCentre.z);
    if (sprite->textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, sprite->texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    if (!sprite->hidden) {
        if (sprite->colored) glColor4fv(sprite->color);
        if (sprite->displayList)
            glCallList(sprite->displayList);
        else
            emitVertices(sprite);  // no list to be had: drawn as it is
    }
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

// Needed after a change to the vertices, normals or texture coordinates: the zeroed name makes the
// next drawSpriteListAt measure and compile afresh.
void deleteSpriteDisplayList(Sprite* sprite) {
    if (!sprite || !sprite->displayList) return;
    glDeleteLists(sprite->displayList, 1);
    sprite->displayList = 0;
}
