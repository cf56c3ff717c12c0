// The castelli command: the game in a window, headless scripted runs and the tools.
//
// Every subcommand follows the same four steps: parse the command line, set the process-wide
// services (log, assets, seeds, data directory), run, and return the exit code. Parse errors
// exit 2, like a script error.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "CastelliCommit.h"
#include "app/Autoplay.h"
#include "app/ProvaMotore.h"
#include "bot/MapExplorer.h"
#include "frontend/WindowCommands.h"
#include "maze/MazePrinter.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/script/ScriptRunner.h"
#include "quiz/BankChecker.h"

namespace castelli {
namespace {

// The options every subcommand accepts.
struct CommonOptions {
    // Empty means not given; withEngine then decides between a temporary directory and the default
    // one.
    std::string dataDir;
    // Optional rather than 0 for "none", because 0 is a valid seed.
    std::optional<std::uint32_t> seed;
    std::string assets;
    bool verbose = false;
};

// "1280x720" into width and height; each side between 1 and 16384 pixels.
bool parseSize(const std::string& text, int& width, int& height) {
    // The text is split at the first 'x' and both halves must be used up by stoi. In "1280x720" x
    // is 4, so the halves must use 4 and 8 - 4 - 1 = 3 characters; "12x34x5" fails because stoi
    // stops after 2 of the 4 characters on the right. An empty half or a number too big for int
    // makes stoi throw, which counts as a refusal. `width` and `height` are written only on
    // success, so a caller's defaults survive a bad text.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t usedW = 0;
        std::size_t usedH = 0;
        const int w = std::stoi(text.substr(0, x), &usedW);
        const int h = std::stoi(text.substr(x + 1), &usedH);
        if (usedW != x || usedH != text.size() - x - 1) return false;
        if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// CLI11 reads an empty string as "accepted" and any other as the error to show. Because this check
// runs while the command line is parsed, the later calls of parseSize can ignore its result.
CLI::Validator sizeValidator() {
    return CLI::Validator(
        [](std::string& text) {
            int w = 0;
            int h = 0;
            return parseSize(text, w, h)
                       ? std::string()
                       : "expected WIDTHxHEIGHT (1..16384 pixels each), found '" + text + "'";
        },
        "WxH");
}

// Sets the process-wide services; false (after one message) when the command needs the
// assets and no folder of them serves.
bool applyCommonOptions(const CommonOptions& common, bool needsAssets) {
    setLogVerbose(common.verbose);
    // Seeds the generators before any engine exists, so that what the engine draws while it is
    // built repeats too.
    if (common.seed) Random::seedAll(*common.seed);
    if (!needsAssets) return true;
    // The lookup gets the --assets text even when it is empty, together with the program's own
    // path. It hands back the folder found and the candidates it tried, which the message below
    // lists with their origin so that the user can see where to put the folder.
    const AssetsLookup lookup = findAssetsDir(common.assets, runningExecutable());
    if (lookup.found.empty()) {
        std::cerr << "castelli: no readable assets folder (question banks, pages, rooms); tried:";
        for (const AssetsCandidate& candidate : lookup.tried) {
            std::cerr << "\n  " << candidate.dir.string() << " (" << candidate.origin << ")";
        }
        if (lookup.tried.empty()) std::cerr << " nothing (the program's own path is unknown)";
        std::cerr << "\nname one with --assets DIR or $CASTELLI_ASSETS\n";
        return false;
    }
    setAssetsDir(lookup.found);
    return true;
}

// Makes the engine a command runs on. A scripted run (`scratch`) gets a fresh temporary data
// directory unless --data-dir names one, and the engine test scene "Prova Motore" besides the
// game's scenes; the directory is removed after the engine is gone.
int withEngine(const std::string& dataDirOption, bool scratch,
               const std::function<int(Engine&)>& body) {
    // Must stay declared before `engine`: locals are destroyed in reverse order, so the engine
    // goes first and can still use the directory while it shuts down.
    std::optional<ScratchDataDir> scratchDir;
    // A named directory wins even for a scripted run and is not removed afterwards, because
    // `scratchDir` then stays empty. With neither a name nor `scratch`, setDataDir is not called
    // and the default directory stays in use.
    if (!dataDirOption.empty()) {
        setDataDir(dataDirOption);
    } else if (scratch) {
        scratchDir.emplace();
        // An empty path is how ScratchDataDir shows that it could not make the directory. Stopping
        // here keeps a scripted run from falling back on the player's own saves.
        if (scratchDir->path().empty()) {
            std::cerr << "castelli: cannot make a temporary data directory\n";
            return kScriptError;
        }
        setDataDir(scratchDir->path());
    }
    // On the heap: the web page's frames go on using it after main has given the browser its
    // thread back (the stack under main is reused then).
    const auto engine = std::make_unique<Engine>();
    if (scratch) addProvaMotoreScene(*engine);
    return body(*engine);
}

}  // namespace

// Declares the options, parses, checks what the parser cannot, then runs the one command chosen.
// Each option is bound by reference to a local variable that parsing fills in, so those variables
// must be declared before their option and live until app.parse returns. Without a subcommand,
// control falls through every branch to the window game at the end.
int runCommandLine(int argc, char** argv) {
    CLI::App app{"Cinque Castelli: an educational adventure about five castles of Irpinia",
                 "castelli"};
    app.set_version_flag("--version", std::string("castelli ") + CASTELLI_VERSION + " (commit " +
                                          CASTELLI_COMMIT + ")");
    app.fallthrough();  // common options may also follow the subcommand
    app.require_subcommand(0, 1);

    CommonOptions common;
    app.add_option("--data-dir", common.dataDir,
                   "Folder for preferences and saves (default $XDG_DATA_HOME/cinque-castelli; "
                   "scripts get a fresh temporary one)");
    app.add_option("--seed", common.seed, "Seeds every random generator, for repeatable runs");
    app.add_option("--assets", common.assets,
                   "Folder of question banks, pages and rooms (default $CASTELLI_ASSETS, else "
                   "../share/cinque-castelli beside the program)");
    app.add_flag("--verbose", common.verbose, "Diagnostic log lines on stderr");

    // `castelli` alone plays, so the window options live on the top level as well.
    PlayOptions play;
    // Sizes are kept as text until the command is known, since --size may be given before or after
    // the subcommand; the subcommand's own value wins.
    std::string topSize;
    app.add_flag("--fullscreen", play.fullscreen, "Play full screen");
    app.add_option("--size", topSize, "Window size, e.g. 1280x720")->check(sizeValidator());

    CLI::App* playCommand = app.add_subcommand("play", "The game in a window (the default)");
    std::string playSize;
    // Bound to the same variable as the top-level flag, so `castelli --fullscreen play` and
    // `castelli play --fullscreen` do the same.
    playCommand->add_flag("--fullscreen", play.fullscreen, "Play full screen");
    playCommand->add_option("--size", playSize, "Window size, e.g. 1280x720")
        ->check(sizeValidator());
    playCommand->add_option("--frames", play.frames, "Quit after this many frames (timing runs)")
        ->check(CLI::NonNegativeNumber);
    playCommand->add_option("--script", play.script,
                            "Plays a script's input in the window instead of the player's");
    playCommand->add_option("--frame-log", play.frameLog,
                            "Writes each frame's length and the memory in use to a file");

    CLI::App* runCommand = app.add_subcommand("run",
                                              "A headless scripted session; exit 0 all "
                                              "expectations held, 1 one failed, 2 a script error");
    std::string runScript;
    runCommand->add_option("SCRIPT", runScript, "The script file")->required();

    CLI::App* shotCommand = app.add_subcommand(
        "screenshot", "Runs a script with the renderer and writes its last frame as PNG");
    ScreenshotOptions shot;
    std::string shotSize;
    shotCommand->add_option("SCRIPT", shot.script, "The script file")->required();
    shotCommand->add_option("OUT", shot.output, "The PNG file to write")->required();
    shotCommand->add_option("--size", shotSize, "Frame size, e.g. 1280x720")
        ->check(sizeValidator());

    CLI::App* mazeCommand = app.add_subcommand("maze", "Prints a maze");
    std::string mazeAlgorithm;
    int mazeRows = 0;
    int mazeColumns = 0;
    std::string mazeFormat = "text";
    mazeCommand->add_option("--algorithm", mazeAlgorithm, "Generator name")->required();
    mazeCommand->add_option("--rows", mazeRows, "Rows")->required();
    mazeCommand->add_option("--columns", mazeColumns, "Columns")->required();
    mazeCommand->add_option("--format", mazeFormat, "text or json")
        ->check(CLI::IsMember({"text", "json"}));

    CLI::App* banksCommand = app.add_subcommand(
        "check-banks", "Checks question banks and page texts, with file and line of each fault");
    std::string banksDir;
    // Left empty when DIR is not given, which later makes the checker use the folder that the
    // lookup finds.
    banksCommand->add_option("DIR", banksDir, "Assets folder (default: the one in use)");

    CLI::App* autoplayCommand =
        app.add_subcommand("autoplay", "A bot plays castles to the end and reports their times");
    AutoplayOptions autoplay;
    autoplayCommand->add_option("--castle", autoplay.castle,
                                "The castle's scene name, e.g. \"morra de sanctis\" (default: "
                                "all five)");
    autoplayCommand->add_option("--language", autoplay.language, "IT (the default) or EN")
        ->check(CLI::IsMember({"IT", "EN"}));
    autoplayCommand
        ->add_option("--mistakes", autoplay.play.mistakes,
                     "Wrong answers per castle (default 1): in the dungeon, keeping "
                     "the last heart, and one to the final question")
        ->check(CLI::NonNegativeNumber);
    std::string autoplaySeeds;
    autoplayCommand->add_option("--seeds", autoplaySeeds,
                                "Plays every seed from A to B (\"A..B\"), each on a fresh data "
                                "directory, and ends with a summary");

    CLI::App* exploreCommand = app.add_subcommand(
        "explore", "Walks a castle's dungeon by the map alone until every letter is found");
    std::string exploreCastle = "bisaccia";
    std::string exploreLanguage = "IT";
    exploreCommand->add_option("--castle", exploreCastle, "The castle's scene name (bisaccia)");
    exploreCommand->add_option("--language", exploreLanguage, "IT (the default) or EN")
        ->check(CLI::IsMember({"IT", "EN"}));

    try {
        // CLI11 also throws for --help and --version, with exit code 0. app.exit prints the
        // fitting text and returns the code; any code other than 0 becomes 2, so that CLI11's own
        // error numbers don't reach the shell.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    // No subcommand counts as play. The test is needed because fallthrough lets `castelli maze
    // --size 800x600` reach the top-level option, where it would be accepted and then have no
    // effect.
    const bool windowCommand = app.got_subcommand(playCommand) || app.got_subcommand(shotCommand) ||
                               app.get_subcommands().empty();
    if (!windowCommand && (!topSize.empty() || play.fullscreen)) {
        std::cerr << "castelli: --size and --fullscreen are for play and screenshot only\n";
        return 2;
    }

    // The maze printer reads nothing; the checker reads the folder it is given.
    bool needsAssets = true;
    if (app.got_subcommand(mazeCommand)) needsAssets = false;
    // With a DIR given, the checker works without an installed assets folder; without one it needs
    // the lookup, whose result it reads through assetsDir().
    if (app.got_subcommand(banksCommand) && !banksDir.empty()) needsAssets = false;
    // Has to come before every branch below, as they rely on the log level, seed and assets folder
    // set here.
    if (!applyCommonOptions(common, needsAssets)) return 2;
    const bool playing = app.got_subcommand(playCommand) || app.get_subcommands().empty();
    catchTermination(!playing);

    if (app.got_subcommand(runCommand)) {
        // `true` asks for the temporary data directory and the test scene, so a script neither
        // sees nor changes the player's saves.
        return withEngine(common.dataDir, true,
                          [&](Engine& engine) { return runScriptFile(runScript, engine); });
    }
    if (app.got_subcommand(shotCommand)) {
        const std::string& size = shotSize.empty() ? topSize : shotSize;
        // The validator has already accepted this text, so the result needs no check. With no size
        // given at all, the defaults of ScreenshotOptions stay.
        if (!size.empty()) parseSize(size, shot.width, shot.height);
        // runScreenshot is not passed the engine, but it runs while that engine and its data
        // directory exist.
        return withEngine(common.dataDir, true, [&](Engine&) { return runScreenshot(shot); });
    }
    if (app.got_subcommand(mazeCommand)) {
        // --seed is a common option and optional for the other commands, so the parser cannot
        // require it; the maze command does so by hand.
        if (!common.seed) {
            std::cerr << "castelli maze: --seed is required\n";
            return 2;
        }
        // Runs without withEngine: no engine is built and no data directory is set.
        return printMazeCommand(mazeAlgorithm, mazeRows, mazeColumns, *common.seed, mazeFormat,
                                std::cout, std::cerr);
    }
    if (app.got_subcommand(banksCommand)) {
        // assetsDir() is read only when DIR is empty, which is the case in which
        // applyCommonOptions has looked the folder up and set it.
        return checkBanksCommand(banksDir.empty() ? assetsDir() : std::filesystem::path(banksDir),
                                 std::cout);
    }
    if (app.got_subcommand(autoplayCommand)) {
        if (!autoplaySeeds.empty()) {
            // Parsed here rather than by a validator, and before the first engine is made, so a
            // bad range ends the command with 2 and nothing played.
            autoplay.seeds = parseSeedRange(autoplaySeeds);
            if (!autoplay.seeds) {
                std::cerr << "castelli autoplay: --seeds takes A..B, from a lower to a higher "
                             "seed, not '"
                          << autoplaySeeds << "'\n";
                return 2;
            }
            // One named directory would serve all the seeds, and what one run saved would carry
            // over into the next.
            if (!common.dataDir.empty()) {
                std::cerr << "castelli autoplay: --seeds plays each seed on a fresh data "
                             "directory; leave out --data-dir\n";
                return 2;
            }
        }
        const EngineRun run = [&](std::optional<std::uint32_t> seed,
                                  const std::function<int(Engine&)>& body) {
            // Seeding again before each engine is built makes a seed's run independent of the
            // seeds played before it: seed 7 plays the same alone as within 1..20. Without --seeds
            // there is no value here, and the seeding from --seed, if given, stands.
            if (seed) Random::seedAll(*seed);
            // Called once per seed, and --data-dir is empty whenever there are seeds, so each call
            // makes a new temporary directory and removes it on return.
            return withEngine(common.dataDir, true, body);
        };
        return runAutoplay(autoplay, run, std::cout);
    }

    // The castle and language reach runExplore as typed; the parser has checked the language
    // against IT and EN, but not the castle name.
    if (app.got_subcommand(exploreCommand)) {
        return withEngine(common.dataDir, true, [&](Engine& engine) {
            return runExplore(engine, exploreCastle, exploreLanguage, std::cout);
        });
    }

    // Reached by `play` and by no subcommand at all. In the second case playSize is empty, so the
    // top-level size applies; with neither, PlayOptions keeps its defaults.
    const std::string& size = playSize.empty() ? topSize : playSize;
    if (!size.empty()) parseSize(size, play.width, play.height);
    // A scripted play starts, like `run`, from an empty data directory unless one is named.
    return withEngine(common.dataDir, !play.script.empty(),
                      [&](Engine&) { return runWindowed(play); });
}

}  // namespace castelli

int main(int argc, char** argv) {
    // A write past the file-size limit (ulimit -f) then fails with EFBIG, which the writers
    // report, instead of ending the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    // Called after the signal is set to be ignored, so that this holds for every file the command
    // writes.
    return castelli::runCommandLine(argc, argv);
}
