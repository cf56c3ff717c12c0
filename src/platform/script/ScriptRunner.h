// The script runner: plays a checked script on an engine, headless, one frame of 1/60 s at a
// time, and reports every failed expectation.
//
//     Engine engine;
//     int code = runScriptFile("tests/scripts/menu.cst", engine);   // 0, 1 or 2
//
// Time runs only in `wait` and `frames` (and a `load`, which happens at once between frames).
// Input lines (`press`, `key`, `tap`, `drag`) queue device input for the coming frames, as a
// finger or a key would, so their effect is seen after the next frame: `press X` then
// `frames 1`. `press` first checks that a finger at the button's centre would reach it: the
// object exists, is active in the hierarchy, its button is enabled and interactable, and nothing
// drawn above covers it. Coordinates of `tap` and `drag` are on the 1920 x 1080 reference
// canvas, origin bottom-left, y up.
//
// Output: a failed expectation prints "SCRIPT:LINE: expected ..., found ..." and the run goes
// on; a script error prints "SCRIPT:LINE: message" and ends the run. The exit code is 0 when
// every expectation held, 1 when one failed, 2 on a script error.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/script/ScriptParser.h"

namespace castelli {

class Engine;

/// Exit codes of a scripted run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptFailed = 1;
inline constexpr int kScriptError = 2;
/// A script file larger than this is refused (the longest of ours is a few kilobytes).
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

/// How a run reports and what it does between frames.
struct ScriptRunOptions {
    std::ostream* out = nullptr;  ///< `dump` without a file (null: std::cout)
    std::ostream* err = nullptr;  ///< failures and errors (null: std::cerr)
    /// Called after every frame the script runs (the renderer draws here); may be empty.
    std::function<void(Engine&)> afterFrame;
};

class ScriptRunner {
  public:
    /// A runner for `engine`; `scriptName` starts every message ("menu.cst:12: ...").
    ScriptRunner(Engine& engine, std::string scriptName, ScriptRunOptions options = {});

    /// Runs the commands in order; kScriptPassed, kScriptFailed or kScriptError. A script
    /// with syntax errors reports all of them and runs nothing.
    int run(const ParsedScript& script);

    /// Failed expectations so far.
    int failures() const { return failures_; }

  private:
    // Each returns false after reporting a script error.
    bool execute(const ScriptCommand& command);
    bool runLoad(const ScriptCommand& command);
    bool runPress(const ScriptCommand& command);
    bool runCall(const ScriptCommand& command);
    bool runDrag(const ScriptCommand& command);
    bool runDump(const ScriptCommand& command);
    bool runExpectState(const ScriptCommand& command);
    void runFrames(long count);

    bool error(const ScriptCommand& command, const std::string& message);
    void expect(const ScriptCommand& command, bool held, const std::string& expected,
                const std::string& found);
    std::ostream& out() const;
    std::ostream& err() const;

    Engine& engine_;
    std::string scriptName_;
    ScriptRunOptions options_;
    int failures_ = 0;
    int nextFinger_ = 0;
};

/// Checks and runs a script text on `engine`; `scriptName` starts every message.
int runScriptText(std::string_view text, std::string_view scriptName, Engine& engine,
                  const ScriptRunOptions& options = {});
/// Reads, checks and runs the script file `path` (named in messages as given); a file that
/// cannot be read is a script error.
int runScriptFile(const std::filesystem::path& path, Engine& engine,
                  const ScriptRunOptions& options = {});

/// A fresh empty directory under the system's temporary folder, removed with everything in it
/// when this goes away: the data directory of a scripted run that names none.
class ScratchDataDir {
  public:
    ScratchDataDir();
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    /// The directory; empty if it could not be made.
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace castelli
