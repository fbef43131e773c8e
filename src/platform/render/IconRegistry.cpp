/*
 * Keeps one process-wide table of drawing functions by name, which DrawIcon looks up and runs.
 */
#include "platform/render/IconRegistry.h"

#include <map>
#include <utility>

namespace {
std::map<std::string, IconRegistry::Drawing>& Drawings() {
    // Built on the first call, so a registration made while another file's statics are still being
    // set up finds a live table.
    static std::map<std::string, IconRegistry::Drawing> drawings;
    return drawings;
}
}  // namespace

void IconRegistry::Register(const std::string& name, Drawing drawing) {
    Drawings()[name] = std::move(drawing);
}

bool IconRegistry::Has(const std::string& name) {
    return Drawings().count(name) != 0;
}

bool IconRegistry::DrawIcon(VectorDrawList& out, const std::string& name, glm::vec2 center,
                            float size, glm::vec4 color) {
    const auto found = Drawings().find(name);
    if (found == Drawings().end()) {
        return false;
    }
    found->second(out, center, size, color);
    return true;
}

void IconRegistry::Clear() {
    Drawings().clear();
}
