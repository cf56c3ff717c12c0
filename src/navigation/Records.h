// The player's records per castle, under keys of the game's own beside the progress keys: the
// best total time ("record tempo " + scene name, seconds as text) and the fewest mistakes
// ("record errori " + scene name). The mistakes of the castle being played are counted under
// "errori segrete " + scene name (hearts lost in the dungeon) and "errori stanze " + scene name
// (wrong final answers). The erase of all progress erases them all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace castelli::records {

/// A castle's records, when it has been finished once.
struct Record {
    float seconds = 0.0f;
    int mistakes = 0;
};

std::optional<Record> best(std::string_view sceneName);
/// The mistakes of the run of the castle so far.
int mistakes(std::string_view sceneName);
/// The dungeon of the castle starts afresh: no mistakes yet.
void startCastle(std::string_view sceneName);
/// Hearts lost in the dungeon so far.
void setDungeonMistakes(std::string_view sceneName, int lost);
/// One more wrong final answer.
void addRoomsMistake(std::string_view sceneName);
/// The castle is finished in `seconds`: stores what beats the records. True when one was
/// beaten (the first finish sets both).
bool finish(std::string_view sceneName, float seconds);
/// The line the castle choice shows under the castle's name ("" when there is none).
std::string summary(std::string_view sceneName, bool finished, bool italian);

}  // namespace castelli::records
