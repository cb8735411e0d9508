#pragma once
// The scene vocabulary as Markdown: every registered component type with its fields (kind and
// default, in declaration order) and its operations. Kept as docs/components.md.
#include <string>

namespace qb {

class Registry;

class ComponentDocs {
public:
    static std::string markdown(const Registry& registry);
};

}  // namespace qb
