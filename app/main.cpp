// main.cpp -- bounce-bastion: builds the game (one composition root for every way in) and runs
// its frames, in a window or headless on a virtual clock for tests and demos.
#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/demo_entry.h"
#include "app/game_root.h"
#include "app/lesson_shots_entry.h"
#include "app/match_entry.h"
#include "app/reminder_entry.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/launch_options.h"
#include "engine/cli/command_line.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"

namespace {

using Ombrel::App::DisplayKind;
using Ombrel::App::GameRoot;
using Ombrel::App::GameRootOptions;

constexpr const char* kApplicationName = "bounce-bastion";
constexpr const char* kLogFileName = "bounce-bastion.log";

// Set by the signal handler and read by RunGame between frames; it is atomic because a signal can
// arrive at any point in a frame.
std::atomic<bool> gStopRequested{false};

// Does no more than set the flag, since little else is allowed in a signal handler. RunGame
// finishes its frame, prints its closing line and returns normally.
void RequestStop(int) {
    gStopRequested = true;
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    // The Linux link to the running binary gives its real place whatever the working directory is.
    // If it cannot be read, argv[0] is resolved against the working directory instead.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

struct WindowFlags {
    std::vector<int> size;  // W H
    std::string layoutReport;
};

int RunGame(const Ombrel::Controllers::LaunchOptions& options, const WindowFlags& window) {
    GameRootOptions o;
    o.launch = options;
    o.display = options.headless ? DisplayKind::Offscreen : DisplayKind::Window;
    // Without --window-size the vector is empty and the root keeps its default size.
    if (window.size.size() == 2) {
        o.windowWidth = window.size[0];
        o.windowHeight = window.size[1];
    }
    o.layoutReport = window.layoutReport;
    GameRoot root(o);
    // Without a frame count the game runs until it quits or a signal comes. The count is tested
    // before each frame, so a count of 100 stops with Frames() at 100.
    while (!gStopRequested && !root.QuitRequested() &&
           (!options.frames || root.Frames() < *options.frames))
        root.Frame();

    // There may be no machine yet, for instance after a very short run; the line below then prints
    // "none" and an empty history.
    const auto* machine = root.Machine();
    std::string history;
    if (machine) {
        for (int id : machine->StateHistory())
            history += (history.empty() ? "" : ", ") + machine->StateName(id);
    }
    std::printf("bounce-bastion: ran %d frames; state %s; history [%s]\n", root.Frames(),
                machine ? machine->StateName(machine->CurrentStateId()).c_str() : "none",
                history.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // Development entries register their own flags here (each in its own file of app/) and take
    // over after parsing when asked for.
    Ombrel::App::MatchEntryOptions match;
    WindowFlags window;
    Ombrel::App::ReminderEntryOptions reminders;
    Ombrel::App::LessonShotsOptions lessonShots;
    // Captures the option structs by reference, because parsing writes into them. They have to be
    // declared before this and outlive the parse.
    auto developmentFlags = [&match, &window, &reminders,
                             &lessonShots](engine::cli::CommandLine& app) {
        Ombrel::App::AddMatchFlags(app, match);
        Ombrel::App::AddLessonShotsFlags(app, lessonShots);
        Ombrel::App::AddReminderFlags(app, reminders);
        app.AddOption("--window-size", window.size, "Window size in pixels")
            .Expected(2)
            .TypeName("W H")
            .Range(64, 8192);
        app.AddOption("--layout-report", window.layoutReport,
                      "Keep a JSON file of where the match is drawn in the window (tests)");
    };
    auto parsed = Ombrel::Controllers::ParseLaunchOptions(
        args, ExecutableFolder(argv[0]) / Ombrel::Controllers::DEFAULT_SETTINGS_FILE_NAME,
        developmentFlags);
    // A set exit code means the program ends here. Code 0 prints its message to stdout, any other
    // code to stderr.
    if (parsed.exitCode) {
        std::fprintf(*parsed.exitCode == 0 ? stdout : stderr, "%s\n", parsed.message.c_str());
        return *parsed.exitCode;
    }
    Ombrel::Controllers::LaunchOptions options = parsed.options;
    if (options.demo)
        options.headless = true;

    // The name and the override come before the log is opened, because the log's path is built
    // from DataFolder().
    engine::Folders::SetApplicationName(kApplicationName);
    if (options.dataDir)
        engine::Folders::SetDataFolderOverride(*options.dataDir);
    engine::Log::OpenFile(engine::Folders::DataFolder() / kLogFileName);
    if (options.settingsFile)
        engine::Log::Info("Settings read from " + options.settingsFile->string());

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Tells SDL that the program has its own main; this must be done before SDL is initialised.
    SDL_SetMainReady();
    int code = 0;
    try {
        // The first entry that matches wins: reminders, demo, lesson pictures, match, then the
        // normal game. With both --lesson-shots and --match given, only the lessons run.
        if (reminders.enabled)
            code = Ombrel::App::RunReminderDelivery(reminders, options);
        else if (options.demo)
            code = Ombrel::App::RunDemo(options);
        else if (!lessonShots.folder.empty())
            code = Ombrel::App::RunLessonShots(lessonShots, options);
        else if (match.enabled)
            code = Ombrel::App::RunMatch(match, options);
        else
            code = RunGame(options, window);
    } catch (const Ombrel::App::GameRootError& e) {
        engine::Log::Error(std::string("bounce-bastion: ") + e.what());
        code = 1;
    }
    // Reached after an error as well, and by then the root RunGame held is gone.
    engine::Log::CloseFile();
    return code;
}
