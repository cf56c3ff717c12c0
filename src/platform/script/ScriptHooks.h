// What the script commands `touch` and `answer` do: game code that knows the player's body and
// the open question sets these; the runner reports a script error while one is missing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace castelli {

/// Moves the player's body into the trigger volume of the first active object named `target`
/// (or, for "tag:T", the first active object tagged T); "" when done, else why it could not.
using TouchHandler = std::function<std::string(std::string_view target)>;
/// Presses an answer button of the open question that the bank marks right (`right` true) or
/// wrong; "" when done, else why it could not (no question open, no wrong answer, ...).
using AnswerHandler = std::function<std::string(bool right)>;

/// Sets the handler of `touch NAME`; an empty function removes it.
void setTouchHandler(TouchHandler handler);
/// The handler of `touch NAME`, empty while none is set.
const TouchHandler& touchHandler();
/// Sets the handler of `answer right|wrong`; an empty function removes it.
void setAnswerHandler(AnswerHandler handler);
/// The handler of `answer right|wrong`, empty while none is set.
const AnswerHandler& answerHandler();

}  // namespace castelli
