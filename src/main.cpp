#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SaveTransfer.h"
#include "numbers/ShortScale.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Random.h"
#include "platform/save/SaveStore.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = CommandLine::Parse(args, error);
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
        return options->exportSave ? SaveTransfer::Export(dataDir, *options->exportSave, std::cerr)
                                   : SaveTransfer::Import(dataDir, *options->importSave, std::cerr);
    }
    std::setlocale(LC_ALL, "");
    ShortScale::UseCurrentLocale();
    Random::Seed(options->seed.value_or(1));
    if (options->iconDir) {
        return DesktopApp::RenderIcon(*options->iconDir);
    }
    if (!options->isHeadless) {
        return DesktopApp::Run(*options);
    }
    return HeadlessRunner::Run(*options);
}
