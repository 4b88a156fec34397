#include "SimCommandLine.h"

#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <ostream>

namespace sim {

namespace {

bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, seed);
    return ec == std::errc() && end == last && !text.empty();
}

} // namespace

int RunSimCommandLine(int argc, const char* const* argv, const SceneRegistrar& registerScenes,
                      std::ostream& out, std::ostream& err) {
    CLI::App app{"Plays the game without a window: scenario files for tests, bug reports and balance "
                 "checks."};
    app.require_subcommand(1);
    CLI::App* scenario = app.add_subcommand(
        "scenario", "Plays scenario files, one command a line; exit status 0 when every expectation "
                    "held, 1 when one failed or a command could not run, 2 for a malformed file");
    std::vector<std::string> files;
    std::string savePath;
    std::string seedText;
    bool echoLog = false;
    std::string timeUrl;
    scenario->add_option("FILE", files, "Scenario files, played in turn")->required();
    scenario->add_option("--save", savePath, "Keep the saved game in this file (default: in memory)");
    scenario->add_option("--seed", seedText,
                         "Seed of the game's random numbers (default: " + std::to_string(kDefaultSeed) + ")");
    scenario->add_flag("--log", echoLog, "Also print the game's log on stderr");
    scenario->add_option("--time-url", timeUrl,
                         "Ask this time server with the real HTTP client (default: `device time` answers)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error, out, err);
        return status == 0 ? kExitPassed : kExitMalformed;
    }

    PlayOptions options;
    options.registerScenes = registerScenes;
    options.timeUrl = timeUrl;
    if (!seedText.empty() && !ParseSeed(seedText, options.seed)) {
        err << "--seed: \"" << seedText << "\" is not a whole number from 0 to 18446744073709551615\n";
        return kExitMalformed;
    }
    if (!savePath.empty()) {
        options.savePath = savePath;
    }
    engine::Log::SetEcho(echoLog);
    std::vector<std::filesystem::path> paths(files.begin(), files.end());
    return RunScenarioFiles(paths, options, out).ExitStatus();
}

} // namespace sim
