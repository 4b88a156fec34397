#include "SimCommandLine.h"

#include "LevelChart.h"
#include "SaveCommands.h"
#include "ScenarioPlayer.h"
#include "SimulatedPlay.h"

#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <fstream>
#include <iostream>
#include <ostream>

namespace sim {

namespace {

// The whole text has to be digits: "12x", "-1", a leading space and a number above 64 bits all
// fail. A failed call may still have changed seed ("12x" leaves 12), so the caller must not go on
// with it.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, seed);
    return ec == std::errc() && end == last && !text.empty();
}

struct Common {
    std::string savePath;
    std::string seedText;
    bool echoLog = false;
    bool verbose = false;
};

// CLI11 writes into these fields while parsing, so common must live until parse has returned. The
// seed is taken as text so that ParseSeed can judge it and a message of our own can name the
// range.
void AddCommon(CLI::App& command, Common& common) {
    command.add_option("--save", common.savePath, "Keep the saved game in this file (default: in memory)");
    command.add_option("--seed", common.seedText,
                       "Seed of the game's random numbers (default: " + std::to_string(kDefaultSeed) + ")");
    command.add_flag("--log", common.echoLog, "Also print the game's errors on stderr");
    command.add_flag("--verbose", common.verbose, "Print the game's info lines too (with or without --log)");
}

struct PlayArguments {
    std::vector<std::string> profiles;
    std::optional<double> hours;
    std::string csvPath;
    std::string svgPath;
    std::string dataDir;
};

std::string ProfileHelp() {
    std::string help = "A simulated player, repeatable:";
    for (const Profile& profile : AllProfiles()) {
        help += "\n  " + profile.name + ": " + profile.summary + " (" + std::to_string(profile.defaultHours) +
                " hours by default)";
    }
    return help;
}

// Writes a file the command line asked for; false after saying why on `err`.
template <class Write> bool WriteFile(const std::string& path, std::ostream& err, Write write) {
    // Binary mode keeps line ends as written on platforms that would otherwise translate them.
    std::ofstream file(path, std::ios::binary);
    if (file) {
        write(file);
        // Pushes buffered data out now, so that a late write error shows in the stream state
        // tested below. That one test covers a failed open as well.
        file.flush();
    }
    if (!file) {
        err << path << ": cannot be written\n";
        return false;
    }
    return true;
}

int RunPlay(const PlayArguments& args, const Common& common, std::uint64_t seed, const ScenesFromData& scenes,
            std::ostream& out, std::ostream& err) {
    // Each profile is a separate play with the same save path, so several of them would share one
    // file.
    if (!common.savePath.empty() && args.profiles.size() > 1) {
        err << "--save keeps one saved game: give one --profile with it\n";
        return kExitMalformed;
    }
    std::vector<PlayRecord> records;
    for (const std::string& name : args.profiles) {
        PlayRequest request;
        // The dereference relies on the IsMember check in AddPlay, which lets only names from
        // AllProfiles through.
        request.profile = *ProfileNamed(name);
        request.hours = args.hours.value_or(request.profile.defaultHours);
        request.seed = seed;
        request.registerScenes = scenes(args.dataDir);
        if (!common.savePath.empty()) {
            request.savePath = common.savePath;
        }
        std::variant<PlayRecord, std::string> played = PlaySimulated(request);
        if (const auto* problem = std::get_if<std::string>(&played)) {
            err << "play " << name << ": " << *problem << "\n";
            // The first play that fails ends the run: tables already printed stay, but no CSV or
            // SVG file is written.
            return kExitFailed;
        }
        records.push_back(std::move(std::get<PlayRecord>(played)));
        // Written from the stored record, because played has been moved from by now.
        WriteTable(records.back(), out);
    }
    if (!args.csvPath.empty() &&
        !WriteFile(args.csvPath, err, [&](std::ostream& o) { WriteCsv(records, o); })) {
        return kExitFailed;
    }
    if (!args.svgPath.empty() &&
        !WriteFile(args.svgPath, err, [&](std::ostream& o) { WriteLevelChart(records, o); })) {
        return kExitFailed;
    }
    return kExitPassed;
}

void AddPlay(CLI::App& app, PlayArguments& args, Common& common) {
    CLI::App* play = app.add_subcommand(
        "play", "Plays the game as a simulated player, session after session, and prints one line per level "
                "reached; exit status 0 when it played, 1 when the game could not be played");
    std::vector<std::string> names;
    for (const Profile& profile : AllProfiles()) {
        names.push_back(profile.name);
    }
    play->add_option("--profile", args.profiles, ProfileHelp())->required()->check(CLI::IsMember(names));
    // Both checks are needed: Range alone would accept 0, and PositiveNumber alone has no upper
    // limit. The longest play is 24 * 365 = 8760 hours.
    play->add_option("--hours", args.hours, "Hours of wall-clock time to play, time away included")
        ->check(CLI::PositiveNumber)
        ->check(CLI::Range(0.0, 24.0 * 365));
    play->add_option("--csv", args.csvPath, "Also write the table to this file as comma-separated values");
    play->add_option("--svg", args.svgPath,
                     "Also draw level against hours, one chart a profile, in this file");
    play->add_option("--data", args.dataDir,
                     "Build the scene from this data folder (default: the game's own)")
        ->check(CLI::ExistingDirectory);
    AddCommon(*play, common);
}

struct SaveArguments {
    std::string savePath;
    std::string source;
    int index = 0;
    CLI::App* exportCommand = nullptr;
    CLI::App* importCommand = nullptr;
    CLI::App* pointsCommand = nullptr;
    CLI::App* restoreCommand = nullptr;
};

CLI::App* AddSave(CLI::App& app, SaveArguments& args) {
    CLI::App* save = app.add_subcommand("save", "The saved game: export, import, restore points");
    save->require_subcommand(1);
    args.exportCommand = save->add_subcommand("export", "Prints the export string of the saved game");
    args.importCommand = save->add_subcommand(
        "import", "Checks an export string and makes it the saved game, after keeping a restore point; exit "
                  "status 2 with the reason when it is refused, the save untouched");
    args.importCommand->add_option("FILE", args.source, "A file holding the string, or - for standard input")
        ->required();
    args.pointsCommand = save->add_subcommand("points", "Lists the restore points, newest first");
    args.restoreCommand = save->add_subcommand(
        "restore", "Makes restore point N (as `points` numbers them) the saved game, after keeping one");
    args.restoreCommand->add_option("N", args.index, "The restore point's number")->required();
    for (CLI::App* command :
         {args.exportCommand, args.importCommand, args.pointsCommand, args.restoreCommand}) {
        command->add_option("--save", args.savePath, "The save file")->required();
    }
    return save;
}

int RunSave(const SaveArguments& args, std::ostream& out, std::ostream& err) {
    engine::Log::SetEcho(false);
    if (args.exportCommand->parsed()) {
        return ExportSave(args.savePath, out, err);
    }
    if (args.importCommand->parsed()) {
        return ImportSave(args.savePath, args.source, std::cin, out, err);
    }
    if (args.pointsCommand->parsed()) {
        return ListRestorePoints(args.savePath, out, err);
    }
    return LoadRestorePoint(args.savePath, args.index, out, err);
}

} // namespace

int RunSimCommandLine(int argc, const char* const* argv, const ScenesFromData& scenes, std::ostream& out,
                      std::ostream& err) {
    CLI::App app{"Plays the game without a window: scenario files for tests, bug reports and balance "
                 "checks."};
    app.require_subcommand(1);
    CLI::App* scenario = app.add_subcommand(
        "scenario", "Plays scenario files, one command a line; exit status 0 when every expectation "
                    "held, 1 when one failed or a command could not run, 2 for a malformed file");
    std::vector<std::string> files;
    Common common;
    std::string timeUrl;
    scenario->add_option("FILE", files, "Scenario files, played in turn")->required();
    AddCommon(*scenario, common);
    scenario->add_option("--time-url", timeUrl,
                         "Ask this time server with the real HTTP client (default: `device time` answers)");
    PlayArguments playArgs;
    AddPlay(app, playArgs, common);
    SaveArguments saveArgs;
    CLI::App* saveCommand = AddSave(app, saveArgs);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error, out, err);
        return status == 0 ? kExitPassed : kExitMalformed;
    }

    if (saveCommand->parsed()) {
        return RunSave(saveArgs, out, err);
    }
    std::uint64_t seed = kDefaultSeed;
    if (!common.seedText.empty() && !ParseSeed(common.seedText, seed)) {
        err << "--seed: \"" << common.seedText << "\" is not a whole number from 0 to 18446744073709551615\n";
        return kExitMalformed;
    }
    engine::Log::SetEcho(common.echoLog || common.verbose);
    engine::Log::SetVerbose(common.verbose);
    if (!scenario->parsed()) {
        return RunPlay(playArgs, common, seed, scenes, out, err);
    }
    PlayOptions options;
    options.registerScenes = scenes({});
    options.timeUrl = timeUrl;
    options.seed = seed;
    if (!common.savePath.empty()) {
        options.savePath = common.savePath;
    }
    std::vector<std::filesystem::path> paths(files.begin(), files.end());
    return RunScenarioFiles(paths, options, out).ExitStatus();
}

} // namespace sim
