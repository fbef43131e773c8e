/*
 * Plays a text script against a game that runs without a window. Parse turns the text into
 * commands and checks each one through the command table, so a bad script is refused before any of
 * it runs; Run then carries the commands out in order through the same table and stops at the
 * first failure or at quit. The runner owns the session, an optional bot and the analytics events
 * not yet printed, and the last two live on across a restart. Commands reach the game through
 * process-wide state such as Input, WallClock and the Instance pointers, so the order in which
 * sessions are built and destroyed matters.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/Bot.h"
#include "app/GameSession.h"
#include "app/HeadlessBackends.h"
#include "app/Options.h"
#include "app/WorldMenu.h"
#include "app/WorldStageScript.h"
#include "droplets/WaterDroplet.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Stage.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/json/JsonWriter.h"
#include "platform/notifications/NotificationService.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "shop/ShopAnimationButton.h"
#include "shop/ShopButtonData.h"
#include "shop/ShopEquipmentButton.h"
#include "shop/ShopManager.h"
#include "shop/ShopParent.h"
#include "ui/PopUpScript.h"
#include "ui/UIManager.h"
#include "upgrades/UpgradeManager.h"

namespace {

// Scripts are written by hand; a second of game time should not ask for billions of frames.
constexpr double MaxSeconds = 1.0e7;
// Turns script seconds into frames, so it has to agree with GameSession::HeadlessStep for a wait
// to last as long as it says.
constexpr double FramesPerSecond = 60.0;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ParseNumber(const std::string& text, double& out) {
    // Scripts are machine-read text: '.' is the decimal point whatever the locale.
    return JsonWriter::ParseNumber(text, out);
}

// Digits only, so signs, points and exponents are refused before the number is parsed. The limit
// is 1e7 * 60 = 6e8 frames, which still fits a 32-bit long when the frames command casts it.
bool ParseWhole(const std::string& text, double& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    return ParseNumber(text, out) && out <= MaxSeconds * FramesPerSecond;
}

// Valid JSON for any bytes: game text is UTF-8, but a damaged save could hand back anything.
std::string JsonString(const std::string& text) {
    return JsonWriter::Quote(text);
}

using JsonObject = JsonWriter;

// Gives {3, 7} as [3,7] and an empty list as [], ready to be added as a JSON value.
std::string IntList(const std::vector<int>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text + "]";
}

// A type without a name becomes "Unknown", because building a std::string from the null pointer
// would be undefined.
const char* RewardTypeText(AdRewardType type) {
    const char* name = AdRewardTypeName(type);
    return name != nullptr ? name : "Unknown";
}

// Lists the popups in the fixed order of the table, leaving out those that are null or not shown.
// A text longer than the opening bracket means that an entry is already there, so a comma is due.
std::string ShownPopups(const UIManager& ui) {
    const std::pair<const char*, const PopUpScript*> popups[] = {
        {"missingIncomePopup", ui.missingIncomePopup},
        {"levelCompletePopup", ui.levelCompletePopup},
        {"bonusStagePopup", ui.bonusStagePopup},
    };
    std::string text = "[";
    for (const auto& [name, popup] : popups) {
        if (popup != nullptr && popup->IsShown()) {
            text += (text.size() > 1 ? "," : "") + JsonString(name);
        }
    }
    return text + "]";
}

// The shop's item buttons, the animations then the equipment, each in enumeration order.
std::string ShopItems(const Scene& scene) {
    // The sort key travels with the finished JSON text, because scene order need not be
    // enumeration order.
    std::vector<std::pair<int, std::string>> items;
    for (const auto& object : scene.GetObjects()) {
        const auto* button = object->GetComponent<GenericShopButton>();
        const ShopButtonData* data = button != nullptr ? button->GetShopButtonData() : nullptr;
        // Without a ShopManager every button is passed over and the result is [].
        if (data == nullptr || ShopManager::Instance == nullptr) {
            continue;
        }
        JsonObject item;
        int order = 0;
        if (const auto* a = dynamic_cast<const ShopAnimationButton*>(button)) {
            order = static_cast<int>(a->dropletAnimationType);
            item.Add("name", JsonString(DropletAnimationTypeName(a->dropletAnimationType)));
            item.Add("isInEffect",
                     ShopManager::Instance->CheckShopItemAvailability(a->dropletAnimationType));
        } else if (const auto* e = dynamic_cast<const ShopEquipmentButton*>(button)) {
            // The offset of 100 puts equipment behind the animations, which holds as long as the
            // animation enum values stay below 100. Equipment value 2 sorts as 102.
            order = 100 + static_cast<int>(e->dropletEquipmentType);
            item.Add("name", JsonString(DropletEquipmentTypeName(e->dropletEquipmentType)));
            item.Add("isInEffect",
                     ShopManager::Instance->CheckShopItemAvailability(e->dropletEquipmentType));
        }
        item.Add("isAdMarkerShown",
                 data->adAvailableGO != nullptr && data->adAvailableGO->IsActiveSelf());
        item.Add("isUnlockedMarkerShown",
                 data->unlockedGO != nullptr && data->unlockedGO->IsActiveSelf());
        item.Add("isInteractable",
                 data->shopButton != nullptr && data->shopButton->IsInteractable());
        items.emplace_back(order, item.Close());
    }
    // Pairs compare by order first and by JSON text second, so even equal orders come out the same
    // way on each run.
    std::sort(items.begin(), items.end());
    std::string text = "[";
    for (const auto& [order, item] : items) {
        text += (text.size() > 1 ? "," : "") + item;
    }
    return text + "]";
}

}  // namespace

// One entry per command: how its arguments are checked before anything runs, and how it is
// carried out when its turn comes. Parse and Execute both go through this table only.
struct ScriptRunner::CommandEntry {
    // Compared exactly, so command names are case-sensitive, unlike the arguments of key and buy.
    const char* name;
    // Checks the arguments and fills the parsed numbers; the complaint when they are bad.
    std::string (*check)(Command& command);
    // Returns 0, or the exit code with `problem` set.
    int (*run)(ScriptRunner& runner, const Command& command, RunContext& context);
};

// What a running command can write to and report back. A fresh one is made for each command, so
// neither the quit flag nor the problem text carries over to the next.
struct ScriptRunner::RunContext {
    std::ostream& out;
    // Takes notices that do not stop the script, such as a purchase that could not be made.
    std::ostream& err;
    // Tells Run that the session has already quit and that the remaining commands are to be
    // dropped.
    bool hasQuit = false;
    // Describes a nonzero result, without the line number, which Run puts in front.
    std::string problem;
};

namespace {

// An empty string means the arguments are fine, as for the other checks; Parse adds the line
// number to a complaint.
std::string NoArguments(ScriptRunner::Command& command) {
    return command.args.empty() ? "" : command.name + " takes no argument";
}

// One number of seconds in [0, MaxSeconds], or the complaint.
std::string Seconds(ScriptRunner::Command& command) {
    // The parsed value stays in command.number, so the run step reads it from there and does not
    // parse again.
    if (command.args.size() != 1 || !ParseNumber(command.args[0], command.number) ||
        command.number < 0.0 || command.number > MaxSeconds) {
        return command.name + " takes one number of seconds, 0 or more";
    }
    return "";
}

}  // namespace

// The table is static, so it is built on the first call and the entry pointers that FindCommand
// hands out stay valid. The lambdas capture nothing, which lets them convert to the plain function
// pointers of CommandEntry; whatever they need has to come through their parameters.
const std::vector<ScriptRunner::CommandEntry>& ScriptRunner::Commands() {
    using Context = RunContext;
    static const std::vector<CommandEntry> table = {
        {"wait", &Seconds,
         [](ScriptRunner& runner, const Command& command, Context&) {
             // Rounds to the nearest frame: wait 1.5 runs 90 frames, wait 0.01 is 0.6 and runs
             // one, and wait 0.005 is 0.3 and runs none.
             runner.Frames(std::lround(command.number * FramesPerSecond));
             return 0;
         }},
        {"frames",
         [](Command& command) -> std::string {
             if (command.args.size() != 1 || !ParseWhole(command.args[0], command.number)) {
                 return "frames takes one whole number of frames, 0 or more";
             }
             return "";
         },
         [](ScriptRunner& runner, const Command& command, Context&) {
             runner.Frames(static_cast<long>(command.number));
             return 0;
         }},
        {"tap",
         [](Command& command) -> std::string {
             const auto& args = command.args;
             // Y is kept as the script gives it, measured from the top; the flip happens when the
             // tap runs, with the screen height of that moment.
             if (args.size() != 2 || !ParseNumber(args[0], command.number) ||
                 !ParseNumber(args[1], command.number2) || command.number < 0.0 ||
                 command.number > 1.0 || command.number2 < 0.0 || command.number2 > 1.0) {
                 return "tap takes two numbers from 0 to 1: X Y from the top left";
             }
             return "";
         },
         [](ScriptRunner& runner, const Command& command, Context&) {
             // Screen pixels have their origin at the bottom left.
             const glm::vec2 point{
                 static_cast<float>(command.number) * static_cast<float>(Screen::width),
                 (1.0f - static_cast<float>(command.number2)) * static_cast<float>(Screen::height)};
             // A new finger id for each tap keeps it from being taken for an earlier touch. One
             // frame runs with the finger down and one after the release, so that the game gets to
             // see both; a press and release without a frame between them would both be in place
             // before the next step.
             const int finger = runner.nextFingerId++;
             Input::PressFinger(finger, point);
             runner.Frames(1);
             Input::ReleaseFinger(finger);
             runner.Frames(1);
             return 0;
         }},
        {"key",
         [](Command& command) -> std::string {
             // A wrong number of arguments becomes the empty string, which fails the comparison
             // below, so one complaint covers both mistakes.
             const std::string key = command.args.size() == 1 ? Lower(command.args[0]) : "";
             if (key != "space" && key != "z" && key != "x" && key != "c") {
                 return "key takes one of SPACE, Z, X, C";
             }
             return "";
         },
         [](ScriptRunner& runner, const Command& command, Context&) {
             const std::string key = Lower(command.args[0]);
             // The check let only four names through, so the last branch can stand for C without a
             // test.
             Input::PressKey(key == "space" ? KeyCode::Space
                             : key == "z"   ? KeyCode::Z
                             : key == "x"   ? KeyCode::X
                                            : KeyCode::C);
             // One frame runs so that the press is seen before the next command.
             runner.Frames(1);
             return 0;
         }},
        {"focus",
         [](Command& command) -> std::string {
             if (command.args.size() != 1 ||
                 (command.args[0] != "lost" && command.args[0] != "gained")) {
                 return "focus takes lost or gained";
             }
             return "";
         },
         [](ScriptRunner& runner, const Command& command, Context&) {
             // Sends the change without running a frame, as pause and resume do too, so game time
             // moves only with a later command that runs frames.
             runner.session->GetEngine().SendFocus(command.args[0] == "gained");
             return 0;
         }},
        {"pause", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context&) {
             runner.session->GetEngine().SendPause(true);
             return 0;
         }},
        {"resume", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context&) {
             runner.session->GetEngine().SendPause(false);
             return 0;
         }},
        {"quit", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context& context) {
             // The flag keeps Run from calling Quit on the session a second time.
             runner.session->Quit();
             context.hasQuit = true;
             return 0;
         }},
        {"clock",
         [](Command& command) -> std::string {
             const auto& args = command.args;
             // The sign is required because the number shifts the clock and does not set it, so a
             // bare 60 is refused. Parse reads words with >>, which are not empty, so front() has
             // a character to look at.
             if (args.size() != 1 || (args[0].front() != '+' && args[0].front() != '-') ||
                 !ParseNumber(args[0], command.number) ||
                 std::fabs(command.number) > MaxSeconds * 1000.0) {
                 return "clock takes a signed number of seconds: +S or -S";
             }
             return "";
         },
         [](ScriptRunner&, const Command& command, Context&) {
             WallClock::Advance(command.number);
             return 0;
         }},
        {"restart",
         [](Command& command) -> std::string {
             const auto& args = command.args;
             // The argument may be left out, and number then keeps the default that Command gives
             // it. The limit of 1e10 seconds matches that of clock.
             if (args.size() > 1 || (args.size() == 1 && (!ParseNumber(args[0], command.number) ||
                                                          command.number < 0.0 ||
                                                          command.number > MaxSeconds * 1000.0))) {
                 return "restart takes an optional number of seconds, 0 or more";
             }
             return "";
         },
         [](ScriptRunner& runner, const Command& command, Context&) {
             runner.Restart(command.number);
             return 0;
         }},
        {"dump", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context& context) {
             context.out << Dump(*runner.session) << "\n";
             // Flushed so that a program reading along has the state before the next command runs.
             context.out.flush();
             return 0;
         }},
        {"collect", &NoArguments,
         [](ScriptRunner&, const Command&, Context& context) {
             UIManager* ui = UIManager::Instance;
             // Asking for a reward that is not on offer fails with code 1 and ends the script,
             // unlike buy, which carries on when nothing can be bought.
             if (ui == nullptr || !ui->isLevelCompletePopupOpen) {
                 context.problem = "collect: no level-complete reward is on offer";
                 return 1;
             }
             ui->OnLevelCompleteButtonPressed();
             return 0;
         }},
        {"buy",
         [](Command& command) -> std::string {
             const std::string kind = command.args.size() == 1 ? Lower(command.args[0]) : "";
             if (kind != "speed" && kind != "size" && kind != "income") {
                 return "buy takes one of Speed, Size, Income";
             }
             return "";
         },
         &ScriptRunner::Buy},
        {"press",
         [](Command& command) -> std::string {
             return command.args.size() == 1 ? "" : "press takes one widget name";
         },
         [](ScriptRunner& runner, const Command& command, Context& context) {
             const std::string& widget = command.args[0];
             Scene& scene = runner.session->GetEngine().GetScene();
             // Looked up first so that the two failures can be told apart: a widget that is not on
             // screen, and one that is shown but does not take a press. Both end the script with
             // code 2.
             GameObject* object = UiSystem::Get().FindShownWidget(scene, widget);
             if (object == nullptr) {
                 context.problem = "press " + widget + ": no such widget on screen";
                 return 2;
             }
             if (!UiSystem::Get().PressWidget(scene, widget)) {
                 context.problem =
                     "press " + widget + ": " + object->name + " is shown but cannot be pressed";
                 return 2;
             }
             return 0;
         }},
        {"widgets", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context& context) {
             // Prints one JSON object per line and not an array, so nothing at all comes out when
             // no widget is shown.
             for (const WidgetInfo& widget :
                  UiSystem::Get().ListShownWidgets(runner.session->GetEngine().GetScene())) {
                 JsonObject json;
                 json.Add("name", JsonString(widget.name));
                 json.Add("text", JsonString(widget.text));
                 json.Add("interactable", widget.isInteractable);
                 context.out << json.Close() << "\n";
             }
             context.out.flush();
             return 0;
         }},
        {"events", &NoArguments,
         [](ScriptRunner& runner, const Command&, Context& context) {
             // Fetches the newest events behind those already saved from earlier sessions, so the
             // lines come out in the order they were gathered. Clearing the list afterwards keeps
             // an event from being printed twice.
             runner.GatherEvents();
             for (const std::string& line : runner.untakenEvents) {
                 context.out << line << "\n";
             }
             runner.untakenEvents.clear();
             context.out.flush();
             return 0;
         }},
        {"notifications", &NoArguments,
         [](ScriptRunner&, const Command&, Context& context) {
             for (const PendingNotification& pending : NotificationService::Get().Pending()) {
                 JsonObject json;
                 json.Add("id", JsonString(pending.id));
                 json.Add("title", JsonString(pending.title));
                 json.Add("body", JsonString(pending.body));
                 json.Add("fireTime", JsonString(AnalyticsService::FormatUtc(pending.fireTime)));
                 context.out << json.Close() << "\n";
             }
             context.out.flush();
             return 0;
         }},
        {"bot", &Seconds,
         [](ScriptRunner& runner, const Command& command, Context&) {
             // Made at the first bot command and kept, so a later one goes on with the same bot
             // and what it remembers.
             if (!runner.bot) {
                 runner.bot = std::make_unique<Bot>();
             }
             runner.bot->Play(*runner.session, std::lround(command.number * FramesPerSecond));
             return 0;
         }},
    };
    return table;
}

// Returns null for an unknown name, which Parse reports as a complaint and Execute as code 2.
const ScriptRunner::CommandEntry* ScriptRunner::FindCommand(const std::string& name) {
    for (const CommandEntry& entry : Commands()) {
        if (name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

// Appends to commands and stops at the first bad line. The commands before that line are then
// already in the list, so a caller has to go by the return value and not by what the list holds.
bool ScriptRunner::Parse(const std::string& text, std::vector<Command>& commands,
                         std::string& error) {
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        // The comment sign counts anywhere in the line, so "wait 2 # settle" becomes "wait 2", and
        // no argument can contain one.
        const std::size_t hash = raw.find('#');
        if (hash != std::string::npos) {
            raw.erase(hash);
        }
        std::istringstream words(raw);
        Command command;
        // Blank and comment lines are counted too, so the number in a message matches the script
        // text.
        command.line = lineNumber;
        if (!(words >> command.name)) {
            continue;
        }
        std::string word;
        while (words >> word) {
            command.args.push_back(word);
        }
        const CommandEntry* entry = FindCommand(command.name);
        // The check also fills the numbers of the command, so it has to come before the command is
        // moved into the list.
        const std::string complaint =
            entry != nullptr ? entry->check(command) : "unknown command '" + command.name + "'";
        if (!complaint.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + complaint;
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

ScriptRunner::ScriptRunner(const CommandLine& launchOptions) : options(launchOptions) {
    // Pinned, so that only the script moves the clock and a replay pays the same offline earnings.
    WallClock::Set(WallClock::Now());
    // Built after the clock is pinned, so the game already finds the fixed time when it starts.
    session = std::make_unique<GameSession>(options, HeadlessBackends::Make(options));
}

// The bot goes first, as it plays on the session. The session goes while the clock is still
// pinned, so that anything it does on the way out sees script time. The clock is released last
// because it is shared by the whole process.
ScriptRunner::~ScriptRunner() {
    bot.reset();
    session.reset();
    WallClock::Reset();
}

// A count of 0 runs nothing, so "wait 0" and "frames 0" are valid and leave the game as it is.
void ScriptRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) {
        session->Frame(GameSession::HeadlessStep);
    }
}

// Takes the events out of the service and keeps their JSON text in the runner, where a restart
// does not touch them.
void ScriptRunner::GatherEvents() {
    for (const AnalyticsEvent& event : AnalyticsService::Get().TakeRecentEvents()) {
        untakenEvents.push_back(event.json);
    }
}

// Acts out closing the game and opening it again later. The clock moves while no session exists,
// so after "restart 3600" the new game starts one hour after the old one quit.
void ScriptRunner::Restart(double seconds) {
    session->Quit();
    // Comes after Quit, so that events raised by quitting are gathered too, and before the old
    // session goes.
    GatherEvents();
    if (bot) {
        // The bot lives on but drops its memory while the scene it played in still exists.
        bot->Forget();
    }
    // The old session has to be gone first. Assigning the new one straight over it would build the
    // second game while the first still lives, and both would share state such as Time, Input and
    // the Instance pointers.
    session.reset();
    WallClock::Advance(seconds);
    session = std::make_unique<GameSession>(options, HeadlessBackends::Make(options));
    // The relaunched game has loaded its save only once its first frame has run, so a dump right
    // after the restart shows the loaded game.
    Frames(1);
}

// Returns 0 when the script ends or quits, otherwise the code of the failing command. The session
// has quit on each of these ways out, either here or through the quit command.
int ScriptRunner::Run(const std::vector<Command>& commands, std::ostream& out, std::ostream& err) {
    for (const Command& command : commands) {
        bool hasQuit = false;
        std::string problem;
        const int code = Execute(command, out, err, hasQuit, problem);
        if (code != 0) {
            err << "plinkwell: script line " << command.line << ": " << problem << "\n";
            session->Quit();
            return code;
        }
        if (hasQuit) {
            return 0;
        }
    }
    session->Quit();
    return 0;
}

// Looks the command up by name again, so a command that did not come from Parse can still be
// refused here. Its arguments are not checked again, though: the run functions index args and read
// the numbers on trust that check has passed.
int ScriptRunner::Execute(const Command& command, std::ostream& out, std::ostream& err,
                          bool& hasQuit, std::string& problem) {
    const CommandEntry* entry = FindCommand(command.name);
    if (entry == nullptr) {
        problem = "unknown command '" + command.name + "'";
        return 2;
    }
    RunContext context{out, err, false, {}};
    const int code = entry->run(*this, command, context);
    hasQuit = context.hasQuit;
    problem = context.problem;
    return code;
}

// Buys one upgrade under the conditions its button would set. A completed stage or too little
// money is a normal state of play, so it leaves a notice on err and returns 0, and the script goes
// on. Only a scene without the managers gives code 1.
int ScriptRunner::Buy(ScriptRunner&, const Command& command, RunContext& context) {
    UpgradeManager* upgrades = UpgradeManager::Instance;
    GameplayManager* gameplay = GameplayManager::Instance;
    if (upgrades == nullptr || gameplay == nullptr) {
        context.problem = "buy: no upgrades in this scene";
        return 1;
    }
    const std::string kind = Lower(command.args[0]);
    // The check allows just three kinds, so whatever is neither speed nor size is income, here and
    // in the purchase below.
    const float price = kind == "speed"  ? upgrades->nextSpawnRateCost
                        : kind == "size" ? upgrades->nextDropletSizeCost
                                         : upgrades->nextIncomeCost;
    // The buttons are put away once the stage is complete.
    if (gameplay->isLevelComplete) {
        context.err << "plinkwell: script line " << command.line << ": buy " << command.args[0]
                    << ": the stage is complete; nothing bought\n";
        return 0;
    }
    // The button only takes a press while the money covers the price.
    if (gameplay->money < price) {
        context.err << "plinkwell: script line " << command.line << ": buy " << command.args[0]
                    << ": not enough money (" << JsonWriter::Number(gameplay->money) << " of "
                    << JsonWriter::Number(price) << "); nothing bought\n";
        return 0;
    }
    // Money equal to the price is enough: 50 of 50 gets here, 49 does not. Nothing is subtracted
    // in this function, so charging the price and setting the next one are left to UpgradeManager.
    if (kind == "speed") {
        upgrades->UpgradeSpawnRate(false);
    } else if (kind == "size") {
        upgrades->UpgradeDropletSize(false);
    } else {
        upgrades->UpgradeIncome(false);
    }
    return 0;
}

// Describes the game as one JSON object without running a frame, so it shows the state the last
// step left. A manager, menu or options object that is absent leaves out its keys altogether, so a
// reader has to expect missing keys as well as values.
std::string ScriptRunner::Dump(GameSession& session) {
    JsonObject json;
    json.Add("frame", Time::frameCount);
    json.Add("time", Time::time);
    json.Add("timeScale", Time::timeScale);
    const GameplayManager* gm = GameplayManager::Instance;
    if (gm != nullptr) {
        json.Add("money", gm->money);
        json.Add("currentStageNum", gm->currentStageNum);
        json.Add("stageCount", gm->stages.size());
        // Without an active stage the name is empty and the goal and reward are 0, so these keys
        // stay present as long as the GameplayManager exists.
        json.Add(
            "stageName",
            JsonString(gm->activeStage != nullptr ? gm->activeStage->GetGameObject().name : ""));
        json.Add("isBonusStage", gm->IsBonusLevelActive());
        json.Add("currentWaterLevel", gm->currentWaterLevel);
        json.Add("waterLevelGoal",
                 gm->activeStage != nullptr ? gm->activeStage->waterLevelGoal : 0.0f);
        json.Add("levelReward", gm->activeStage != nullptr ? gm->activeStage->levelReward : 0.0f);
        json.Add("isLevelComplete", gm->isLevelComplete);
        json.Add("speedMultiplier", gm->speedMultiplier);
        json.Add("currentSpawnRate", gm->currentSpawnRate);
        json.Add("currentDropletSize", gm->currentDropletSize);
        json.Add("currentIncome", gm->currentIncome);
        json.Add("doubleMoneyRemaining", gm->doubleMoneyRemaining);
        json.Add("numDoubleMoneyShown", gm->numDoubleMoneyShown);
        json.Add("bonusDropletNum", gm->bonusDropletNum);
        json.Add("bonusStagePlacements", IntList(gm->bonusStagePlacements));
        json.Add("hasCompletedTutorial", gm->hasCompletedTutorial);
        json.Add("currentMissingMoney", gm->currentMissingMoney);
        json.Add("levelDuration", gm->levelDuration);
        json.Add("speedBonusTimeRemaining", gm->speedBonusTimeRemaining);
        json.Add("freeUpgradeAvailable", gm->freeUpgradeAvailable);
    }
    if (const UpgradeManager* um = UpgradeManager::Instance) {
        json.Add("currentSpawnRateLevel", um->currentSpawnRateLevel);
        json.Add("currentDropletSizeLevel", um->currentDropletSizeLevel);
        json.Add("currentIncomeLevel", um->currentIncomeLevel);
        json.Add("nextSpawnRateCost", um->nextSpawnRateCost);
        json.Add("nextDropletSizeCost", um->nextDropletSizeCost);
        json.Add("nextIncomeCost", um->nextIncomeCost);
    }
    if (const UIManager* ui = UIManager::Instance) {
        json.Add("adRewardType", JsonString(RewardTypeText(ui->adRewardType)));
        json.Add("popups", ShownPopups(*ui));
        json.Add("isLevelCompletePopupOpen", ui->isLevelCompletePopupOpen);
        json.Add("isWelcomeBackPopupOpen", ui->isWelcomeBackPopupOpen);
        json.Add("isBonusStagePopupOpen", ui->isBonusStagePopupOpen);
    }
    if (const WorldMenu* menu = WorldMenu::Instance) {
        json.Add("isWorldMapOpen", menu->IsOpen());
        std::string slots = "[";
        // A null slot still gets an entry, with its flags all false, so the position in the array
        // matches the stage number. Each flag tests the pointer first for that reason.
        for (std::size_t i = 0; i < menu->worldStages.size(); ++i) {
            const WorldStageScript* slot = menu->worldStages[i];
            JsonObject item;
            item.Add("stage", i);
            item.Add("isShown", slot != nullptr && slot->GetGameObject().IsActiveSelf());
            item.Add("isPictureShown", slot != nullptr && slot->IsPictureShown());
            item.Add("isCurrent", slot != nullptr && slot->IsCurrent());
            item.Add("isLocked", slot != nullptr && slot->IsLocked());
            item.Add("isHidden", slot != nullptr && slot->IsHidden());
            if (i > 0) {
                slots += ',';
            }
            slots += item.Close();
        }
        json.Add("worldMapSlots", slots + "]");
    }
    // Found by object name and then by component; a miss on either one leaves out the whole group
    // of option keys.
    const GameObject* optionsObject = session.GetEngine().GetScene().Find("Options");
    if (const Options* o =
            optionsObject != nullptr ? optionsObject->GetComponent<Options>() : nullptr) {
        json.Add("isMusicMuted", o->isMusicMuted);
        json.Add("isSoundMuted", o->isSoundMuted);
        json.Add("isOption3Disabled", o->isOption3Disabled);
        json.Add("isOption4Disabled", o->isOption4Disabled);
        json.Add("isVibrationsDisabled", o->isVibrationsDisabled);
        json.Add("isLoopingDisabled", o->isLoopingDisabled);
        json.Add("isOptionsOpen", o->IsOpen());
    }
    json.Add("playingTrack", JsonString(AudioManager::Get().CurrentSongClipName()));
    json.Add("isTrackLooping", AudioManager::Get().IsSongLooping());
    bool isShopOpen = false;
    for (const auto& object : session.GetEngine().GetScene().GetObjects()) {
        const ShopParent* shopParent = object->GetComponent<ShopParent>();
        // One open shop parent is enough, and once one has been found the later ones are no longer
        // asked.
        isShopOpen = isShopOpen || (shopParent != nullptr && shopParent->IsShopOpen());
    }
    json.Add("isShopOpen", isShopOpen);
    json.Add("shopItems", ShopItems(session.GetEngine().GetScene()));
    const ReviewPrompt& review = ReviewPrompt::Get();
    json.Add("isReviewDialogShown", review.IsDialogShown());
    const std::optional<int> reviewAnswer = review.SavedAnswer();
    // The text goes in as raw JSON, without JsonString, so an answer of 3 appears as the number 3
    // and no saved answer as null, not as the quoted word.
    json.Add("reviewAnswer", reviewAnswer ? std::to_string(*reviewAnswer) : std::string("null"));
    std::size_t activeDroplets = 0;
    for (const auto& object : session.GetEngine().GetScene().GetObjects()) {
        const WaterDroplet* droplet = object->GetComponent<WaterDroplet>();
        // Droplets that are inactive or disabled stay in the scene's object list, so the component
        // alone is not enough to count one.
        if (droplet != nullptr && droplet->IsActiveAndEnabled()) {
            ++activeDroplets;
        }
    }
    json.Add("activeDroplets", activeDroplets);
    std::string special = "[";
    // A static function of Bot, so the list is there even when the script has used no bot command.
    for (const Bot::SpecialDroplet& droplet :
         Bot::SpecialDropletsOut(session.GetEngine().GetScene())) {
        JsonObject item;
        item.Add("bonusDropletType", JsonString(Bot::TypeName(droplet.type)));
        item.Add("x", droplet.x);
        item.Add("y", droplet.y);
        if (special.size() > 1) {
            special += ',';
        }
        special += item.Close();
    }
    json.Add("specialDroplets", special + "]");
    return json.Close();
}
