#include "demo_content.h"

// Placeholder until the track lists, title tables and themes arrive.
std::string WriteDemoContent(const std::filesystem::path&, const std::vector<DemoGame>&) {
    return "";
}
