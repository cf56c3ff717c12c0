/*
 * Holds one touch handler and one answer handler for the whole process; each setter replaces what
 * its getter returns by reference.
 */
#include "platform/script/ScriptHooks.h"

namespace castelli {
namespace {

// Built on the first call, so it is ready even during static initialisation.
TouchHandler& touchSlot() {
    static TouchHandler handler;
    return handler;
}

AnswerHandler& answerSlot() {
    static AnswerHandler handler;
    return handler;
}

}  // namespace

void setTouchHandler(TouchHandler handler) {
    touchSlot() = std::move(handler);
}
const TouchHandler& touchHandler() {
    return touchSlot();
}
void setAnswerHandler(AnswerHandler handler) {
    answerSlot() = std::move(handler);
}
const AnswerHandler& answerHandler() {
    return answerSlot();
}

}  // namespace castelli
