// tollivar: the game in a desktop window, or a screenshot of a scenario's last frame.
#include "DesktopApp.h"

#include "SaveCommands.h"
#include "engine/FilePreferenceBackend.h"
#include "engine/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Tollivar, the money-throwing game."};
    desktop::DesktopOptions options;
    std::string save, screenshot, scenario, size;
    app.add_flag("--dev", options.developerMode,
                 "Developer mode: Space passes a step, Right a level, Up jumps on");
    app.add_option("--save", save, "The save file (default: the player's data folder)");
    app.add_option("--time-url", options.timeUrl,
                   "The network clock's server (default: the game's server on this machine, port 8080)");
    app.add_flag("--cursor", options.showCursor, "Draw a hand that follows the mouse (for recorded videos)");
    app.add_option("--screenshot", screenshot,
                   "With --scenario: play it with no display and write the last frame here (PNG)");
    app.add_option("--scenario", scenario, "The scenario file the screenshot plays");
    std::string record;
    app.add_option("--record", record,
                   "Write the session into this file as it is played: a scenario that tollivar-sim replays "
                   "exactly");
    app.add_option("--size", size, "The screenshot's size, WIDTHxHEIGHT (default 1080x1920)");
    std::string exportFile, importFile;
    app.add_option("--export", exportFile, "Write the saved game's export string to this file and quit");
    app.add_option("--import", importFile,
                   "Load the export string in this file as the saved game (a restore point is kept first), "
                   "then play");
    bool verbose = false;
    app.add_flag("--verbose", verbose, "Print the game's info lines too (by default only its errors)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    engine::Log::SetVerbose(verbose);
    if (!save.empty()) {
        options.savePath = save;
    }
    if (!record.empty()) {
        options.recordPath = record;
    }
    const auto savePath = [&] { return options.savePath ? *options.savePath : engine::DefaultSavePath(); };
    if (!importFile.empty()) {
        // On the command line the player asked already: no question, but a restore point first.
        const int status = sim::ImportSave(savePath(), importFile, std::cin, std::cout, std::cerr);
        if (status != 0) {
            return status;
        }
    }
    if (!exportFile.empty()) {
        std::ofstream file(exportFile, std::ios::binary);
        const int status = sim::ExportSave(savePath(), file, std::cerr);
        file.flush();
        if (!file) {
            std::cerr << exportFile << ": cannot be written\n";
            return 1;
        }
        return status;
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char x = 0;
        if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 ||
            w > 8192 || h > 8192) {
            std::cerr << "--size: \"" << size << "\" is not WIDTHxHEIGHT between 16 and 8192\n";
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    if (!screenshot.empty() || !scenario.empty()) {
        if (screenshot.empty() || scenario.empty()) {
            std::cerr << "--screenshot and --scenario go together\n";
            return 2;
        }
        options.screenshot = screenshot;
        options.scenario = scenario;
        return desktop::RunScreenshot(options);
    }
    return desktop::RunWindow(options);
}
