/*
 * Parses the command line and hands control to exactly one mode, whose result becomes the exit
 * code. Help, version and save transfer finish first, before any locale or random set-up. A
 * headless run follows, and only then do the icon, screenshot and normal modes look for assets and
 * open a window.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/IconRunner.h"
#include "app/SaveTransfer.h"
#include "app/ScreenshotRunner.h"
#include "app/WindowRunner.h"
#include "numbers/ShortScale.h"
#if PLINKWELL_DESKTOP
#include "platform/desktop/DesktopWindow.h"
#endif
#include "platform/engine/Random.h"
#include "platform/render/ProgramCache.h"
#include "platform/save/SaveStore.h"

#if PLINKWELL_DESKTOP
namespace {
// The window's size in points at launch, and the icon's drawing size.
constexpr int DefaultWidth = 540;
constexpr int DefaultHeight = 960;
constexpr int IconRenderSize = 512;
}  // namespace
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = CommandLine::Parse(args, error);
    // A rejected command line exits with 2, while a missing asset directory or window exits with
    // 1.
    if (!options) {
        std::fprintf(stderr, "plinkwell: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (options->isHelp) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (options->isVersion) {
        std::fputs(CommandLine::VersionLine().c_str(), stdout);
        return 0;
    }
    if (options->exportSave || options->importSave) {
        const std::string dataDir = SaveStore::ResolveDataDir(options->dataDir);
        // Export wins when both options are given; the import is then not run.
        return options->exportSave ? SaveTransfer::Export(dataDir, *options->exportSave, std::cerr)
                                   : SaveTransfer::Import(dataDir, *options->importSave, std::cerr);
    }
    // Has to come before UseCurrentLocale, which reads the C library's current numeric locale. A
    // program starts in "C", so without this call the separators would be "," and "." under every
    // user locale.
    std::setlocale(LC_ALL, "");
    ShortScale::UseCurrentLocale();
    // Without a seed option each run starts from seed 1.
    Random::Seed(options->seed.value_or(1));
    // Branches off before the asset lookup, so a headless run needs neither the font nor a window.
    if (options->isHeadless) {
        return HeadlessRunner::Run(*options);
    }
#if PLINKWELL_DESKTOP
    // Without its font the game would draw an empty interface: stop before opening a window.
    const std::optional<std::string> assetDir = DesktopWindow::FindAssetDirectory();
    if (!assetDir) {
        return 1;
    }
    if (options->iconDir) {
        const std::unique_ptr<DesktopWindow> window =
            DesktopWindow::Open(IconRenderSize, IconRenderSize, true);
        return window ? IconRunner::Run(*options->iconDir,
                                        window->MakeBackends(*assetDir, "", false, false))
                      : 1;
    }
    const bool isScreenshot = options->screenshotPath.has_value();
    const auto [width, height] =
        options->windowSize.value_or(std::make_pair(DefaultWidth, DefaultHeight));
    // Owned here until main returns, so the window outlives the runner using the backends it made.
    const std::unique_ptr<DesktopWindow> window = DesktopWindow::Open(width, height, isScreenshot);
    if (!window) {
        return 1;
    }
    const std::string saveDir = SaveStore::ResolveDataDir(options->dataDir);
    // Screenshots stay silent and are not held to the display's rate.
    PlatformBackends backends =
        window->MakeBackends(*assetDir, saveDir, !isScreenshot, !isScreenshot);
    // getenv gives null for an unset variable, and that null is passed on as it is.
    backends.cacheDir = ProgramCache::ResolveDirectory(
        options->dataDir, std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    if (isScreenshot) {
        // The backends are moved into the one runner that is called and must not be used
        // afterwards.
        return ScreenshotRunner::Run(*options, std::move(backends), *options->screenshotPath);
    }
    return WindowRunner::Run(*options, std::move(backends));
#else
    // Reached only in a build without the desktop part, when none of the modes above applied.
    std::fputs("plinkwell: this build has no window; run it with --headless\n", stderr);
    return 2;
#endif
}
