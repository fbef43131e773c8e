// Drives a headless game from a script, one command a line ('#' starts a comment):
//
//   wait S            S seconds of game time, in 1/60 s frames
//   frames N          N frames
//   tap X Y           a touch at the normalised screen point (0..1 from the top left); it begins
//                     in one frame and ends in the next, so a tap takes two frames
//   key SPACE|Z|X|C   a key pressed for one frame
//   focus lost|gained, pause, resume
//   quit              the application quits (every owner saves); the run ends there
//   clock +S | -S     moves the UTC wall clock
//   restart [S]       quits as a player would, moves the wall clock S seconds on (0 by default)
//                     and launches again on the same data directory, running the relaunched
//                     game's first frame (it loads its save there)
//   collect           collects the open level-complete reward, as its button does
//   buy Speed|Size|Income   buys one level when the money covers it, as the upgrade button does
//   dump              prints the game state as one JSON line on stdout
//   press NAME        clicks the shown widget whose object is named NAME ("Parent/NAME" narrows
//                     it); one that is not interactable takes the click to no effect, as it would
//                     from a player; no such widget on screen stops the run with exit 2
//   widgets           one JSON line per shown widget: name, text, interactable
//   events            one JSON line per analytics event recorded since the last `events`
//   notifications     one JSON line per pending reminder: id, title, body, fireTime
//   bot S             plays S seconds of game time as a reasonable player (see Bot)
//
// The whole script is checked before anything runs: an unknown command or a bad argument is
// reported with its line number on stderr and the run exits 2. A command that cannot be carried
// out when its turn comes stops the run with its line number: exit 2 for a widget that is not on
// screen, exit 1 otherwise (collect with no reward on offer). The end of the script quits the
// application and exits 0. The wall clock is pinned at launch, so only clock and restart move it
// and a replayed script computes the same offline earnings.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"

class Bot;
class GameSession;

class ScriptRunner {
public:
    struct Command {
        int line = 0;
        std::string name;
        std::vector<std::string> args;
        double number = 0.0;   // the parsed numeric argument (seconds, frames, x)
        double number2 = 0.0;  // y of a tap
    };

    // Checks every line. On a fault returns false with error "line N: ...".
    static bool Parse(const std::string& text, std::vector<Command>& commands, std::string& error);

    explicit ScriptRunner(const CommandLine& options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the commands, writing dumps to `out` and problems to `err`; returns the exit code.
    int Run(const std::vector<Command>& commands, std::ostream& out, std::ostream& err);

    // The game state as one JSON object (no newline).
    static std::string Dump(GameSession& session);

private:
    struct CommandEntry;
    struct RunContext;
    static const std::vector<CommandEntry>& Commands();
    static const CommandEntry* FindCommand(const std::string& name);
    static int Buy(ScriptRunner& runner, const Command& command, RunContext& context);

    // Returns 0, or the exit code with `problem` set when the command could not be carried out.
    int Execute(const Command& command, std::ostream& out, std::ostream& err, bool& hasQuit,
                std::string& problem);
    void Frames(long count);
    void Restart(double seconds);
    // Takes the session's new analytics events into `untakenEvents`.
    void GatherEvents();

    CommandLine options;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Bot> bot;
    // Events recorded and not yet printed; they outlive a restart's new analytics service.
    std::vector<std::string> untakenEvents;
    int nextFingerId = 1;
};
