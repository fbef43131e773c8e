// Runs a headless script in this process, as `--headless --script` would, and hands back what it
// wrote: the JSON dumps on `out`, the complaints on `err`. The script must parse.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"

namespace ScriptRun {

inline int Run(const CommandLine& options, const std::string& script, std::string& out,
               std::string& err) {
    std::vector<ScriptRunner::Command> commands;
    std::string error;
    EXPECT_TRUE(ScriptRunner::Parse(script, commands, error)) << error;
    std::ostringstream outStream;
    std::ostringstream errStream;
    int code = 0;
    {
        ScriptRunner runner(options);
        code = runner.Run(commands, outStream, errStream);
    }
    out = outStream.str();
    err = errStream.str();
    return code;
}

}  // namespace ScriptRun
